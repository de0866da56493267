// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
#include "patients/ui/TFormWizyty.h"

#include "data/widgets/DataSetModel.h"
#include "data/slowniki/ICD9List.h"
#include "data/widgets/Kontrolki.h"
#include "data/db/MirovelBazaModule.h"
#include "data/slowniki/Slowniki.h"
#include "data/stanowiska/Stanowiska.h"
#include "data/widgets/EtykietaHtml.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiEZdrowia.h"
#include "data/uslugi/UslugiPodpisu.h"
#include "data/uslugi/UslugiWydrukow.h"
#include "data/ui/Upytanie.h"
#include "patients/ListaPacjentow.h"
#include "patients/UsuwaniePacjenta.h"
#include "patients/WyszukiwaniePacjentow.h"
#include "patients/ui/TFormWizyty_Wspolne.h"
#include "shell/Globalne.h"
#include "shell/KomunikatyStartu.h"
#include "shell/Ustawienia.h"
#include "shell/ui/Okna.h"

#include <QtCore/QSettings>
#include <QtCore/QSignalBlocker>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtCore/QIdentityProxyModel>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>

#include <algorithm>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

/// The patient grid's model: the cursor's fields, with the street shown with its house number and a
/// patient-form description shown as its sections.
class ModelListyPacjentow : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // These are positions in the lists that PolaListy() and UstawSiatke() give to the source
    // model: counting from 0, "ulica" is the ninth entry, so 8, "NOTATKI" is 9 and "ulicanumer" is
    // 12. A field added or moved before them shifts the numbers, and these constants must follow.
    static constexpr int KolumnaUlicy = 8, KolumnaOpisu = 9, KolumnaNumeru = 12;

    // The source value comes through the base class and is changed for the display role alone;
    // other roles pass through untouched, so editing or sorting code that reads them gets the raw
    // field. The tooltip calls this same method again for the display role, which is how it gets
    // the joined street or the description's sections instead of the raw text.
    QVariant data(const QModelIndex& i, int rola) const override
    {
        // The hint is the cell's text as shown, made safe for the tooltip only at the end.
        if (rola == Qt::ToolTipRole)
            return TekstZwykly(data(i, Qt::DisplayRole).toString());
        const QVariant v = QIdentityProxyModel::data(i, rola);
        if (rola != Qt::DisplayRole || !i.isValid())
            return v;
        // The house number sits in a column the grid hides. Hiding a column is the view's affair,
        // so the model still supplies its value for the same row here.
        if (i.column() == KolumnaUlicy)
            return TekstUlicyPacjenta(v.toString(),
                                      QIdentityProxyModel::data(index(i.row(), KolumnaNumeru), rola).toString());
        if (i.column() == KolumnaOpisu)
            return TekstOpisuPacjenta(v.toString());
        return v;
    }
};

namespace {

// The order matters as much as the texts: the combo box is filled from this table and its index
// goes straight into the search criteria as the field, then gets compared with constants such as
// PoleDanePodstawowe. A new entry in the middle would make the later choices search the wrong
// field. The texts are UTF-8 and must be read with fromUtf8.
const char* const kPolaWyszukiwania[] = {"Dane podstawowe", "Nazwisko", "Imię", "PESEL", "ZOZ", "Karta",
                                          "Miejscowość", "Ulica", "ICD-10", "Numer telefonu", "Opis pacjenta",
                                          "Adres e-mail", "Jednostka kierująca"};

// Hands back the same pointer with its own type, so a widget can be created, named and assigned to
// its member in one expression. The name is read as Latin-1, which is enough for identifiers
// without Polish letters; the pointer must not be null.
template <class T>
T* Nazwany(T* w, const char* nazwa)
{
    w->setObjectName(QString::fromLatin1(nazwa));
    return w;
}

// The menu creates the action and owns it, so the members that keep these pointers must not delete
// them, and they are valid as long as the menu is.
QAction* Pozycja(QMenu* menu, const char* nazwa, const QString& tekst)
{
    QAction* a = menu->addAction(tekst);
    a->setObjectName(QString::fromLatin1(nazwa));
    return a;
}

// The parent owns the button. A layout that takes the button later only places it, so the object
// passed here should be the widget that layout stands on.
QPushButton* Przycisk(QWidget* rodzic, const char* nazwa, const QString& tekst)
{
    return Nazwany(new QPushButton(tekst, rodzic), nazwa);
}

QLabel* Etykieta(QWidget* rodzic, const char* nazwa, const QString& tekst)
{
    return Nazwany(new QLabel(tekst, rodzic), nazwa);
}

/// Sets a flag for the lifetime of the guard.
struct Flaga {
    // The destructor sets the flag to false and does not bring back an earlier value. Two guards
    // on the same flag must therefore not be nested: the inner one would clear it while the outer
    // still counts on it. The flag itself has to outlive the guard, as it is held by reference.
    explicit Flaga(bool& f) : f_(f) { f_ = true; }
    ~Flaga() { f_ = false; }
    bool& f_;
};

}  // namespace

// The order of the steps is fixed by what they use. The menu bar must exist before
// UtworzKontrolki() puts it into the layout, and the two tables before UstawSiatke() gives them
// models.
TFormWizyty::TFormWizyty(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormWizyty"));
    setWindowTitle(QStringLiteral("Mirovel lekarski"));
    setWindowFlags(Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    UtworzMenu();
    UtworzKontrolki();
    UstawSiatke();
    PodlaczOknoWizyty();
    PodlaczPanel();
    PolaczMenu();
    PolaczPesel();
    PolaczImport();
    // Either search panel can stand in the same place.
    AdvGroupBoxWysz2->hide();
    Odswiezanie = false;
    Aktywowano = false;
    DopasujDoEkranu(this, QSize(1280, 720));
    if (WersjaIrlandzka)
        UstawWersjeIrlandzka();
    // The filter sits on the application, so eventFilter() sees the keys of other windows too, not
    // just those of this one. It goes on last, when the edit fields it compares the receiver with
    // have been created.
    qApp->installEventFilter(this);
}

// The application object outlives this window, so the filter is taken off before the base
// destructors start to destroy the child widgets, which still send events at that time.
TFormWizyty::~TFormWizyty()
{
    qApp->removeEventFilter(this);
}

// Construction ---------------------------------------------------------------------------------------

void TFormWizyty::UtworzMenu()
{
    // Each entry goes to a member under the same object name, so the code that connects it, shows
    // it or hides it by the station's rights can reach it. Entries hidden right after they are
    // made still exist and may be used through their members.
    MainMenu1 = Nazwany(new QMenuBar(this), "MainMenu1");
    Plik1 = Nazwany(MainMenu1->addMenu(QStringLiteral("Plik")), "Plik1");
    Aktualizuj1 = Pozycja(Plik1, "Aktualizuj1", QStringLiteral("Aktualizuj zdjęcia"));
    Aktualizuj1->setVisible(false);
    Ustawieniaprogramu1 = Pozycja(Plik1, "Ustawieniaprogramu1", QStringLiteral("Ustawienia programu ..."));
    Ustawieniadrukarki1 = Pozycja(Plik1, "Ustawieniadrukarki1", QStringLiteral("Ustawienia drukarki ..."));
    Slowniki1 = Nazwany(Plik1->addMenu(QStringLiteral("Słowniki")), "Slowniki1");
    Sowniknazwwizyt1 = Pozycja(Slowniki1, "Sowniknazwwizyt1", QStringLiteral("Nazwy wizyt i procedur"));
    Sownikzal1 = Pozycja(Slowniki1, "Sownikzal1", QStringLiteral("Zalecenia"));
    Leki1 = Pozycja(Slowniki1, "Leki1", QStringLiteral("Leki"));
    Opisy1 = Pozycja(Slowniki1, "Opisy1", QStringLiteral("Opisy"));
    Rozpoznanie1 = Pozycja(Slowniki1, "Rozpoznanie1", QStringLiteral("Rozpoznania"));
    Rozpoznaniakliniczne1 = Pozycja(Slowniki1, "Rozpoznaniakliniczne1", QStringLiteral("Rozpoznania kliniczne"));
    Szablonyopisw1 = Pozycja(Plik1, "Szablonyopisw1", QStringLiteral("Szablony opisów ..."));
    Plik1->addSeparator();
    Odwiepoczeniezbazdanych1 =
        Pozycja(Plik1, "Odwiepoczeniezbazdanych1", QStringLiteral("Odśwież połączenie z bazą danych..."));
    Plik1->addSeparator();
    ImportzCSV1 = Pozycja(Plik1, "ImportzCSV1", QStringLiteral("Import z CSV..."));
    ImportzMDB1 = Pozycja(Plik1, "ImportzMDB1", QStringLiteral("Import z MDB"));
    ImportzMDB1->setVisible(false);
    ImportujplikiPDF1 = Pozycja(Plik1, "ImportujplikiPDF1", QStringLiteral("Importuj pliki PDF..."));
    Usuwszystkichzaimportowanychpacjentw1 = Pozycja(Plik1, "Usuwszystkichzaimportowanychpacjentw1",
                                                    QStringLiteral("Usuń wszystkich zaimportowanych pacjentów"));
    Plik1->addSeparator();
    Zamknij1 = Pozycja(Plik1, "Zamknij1", QStringLiteral("Zamknij"));
    AnkietaSignOnTabTest1 = Pozycja(Plik1, "AnkietaSignOnTabTest1", QStringLiteral("Ankieta SignOnTabTest"));
    AnkietaSignOnTabTest1->setVisible(false);

    Narzedzia1 = Nazwany(MainMenu1->addMenu(QStringLiteral("Narzędzia")), "Narzedzia1");
    PowtorzonePesel1 =
        Nazwany(Narzedzia1->addMenu(QStringLiteral("Powtórzone numery PESEL")), "PowtorzonePesel1");
    ListapowtrzonychnumerwPESEL2 = Pozycja(PowtorzonePesel1, "ListapowtrzonychnumerwPESEL2",
                                           QStringLiteral("Lista powtórzonych numerów PESEL"));
    ListapowtrzonychnumerwPESEL1 = Pozycja(PowtorzonePesel1, "ListapowtrzonychnumerwPESEL1",
                                           QStringLiteral("Lista powtórzonych numerów PESEL [PDF]"));
    ZcaldowybranegopacjentainnychpacjentwotymsamymnumerzePESEL1 =
        Pozycja(PowtorzonePesel1, "ZcaldowybranegopacjentainnychpacjentwotymsamymnumerzePESEL1",
                QStringLiteral("Scal do wybranego pacjenta innych pacjentów o tym samym numerze PESEL"));

    Wynikibadan1 = Nazwany(MainMenu1->addMenu(QStringLiteral("Wyniki badań")), "Wynikibadan1");
    Ewidencjawynikw1 = Pozycja(Wynikibadan1, "Ewidencjawynikw1", QStringLiteral("Ewidencja wyników ..."));

    Raportyizestawienia1 = Nazwany(MainMenu1->addMenu(QStringLiteral("Wydruki")), "Raportyizestawienia1");
    Zestawieniewizyt1 = Pozycja(Raportyizestawienia1, "Zestawieniewizyt1", QStringLiteral("Zestawienie wizyt ..."));
    Wydrukzleconychbada1 =
        Pozycja(Raportyizestawienia1, "Wydrukzleconychbada1", QStringLiteral("Wydruk zleconych badań ..."));
    Raportyizestawienia1->addSeparator();
    h1 = Pozycja(Raportyizestawienia1, "h1", QStringLiteral("Lista pacjentów, którzy mieli wizytę ponad rok temu"));
    Listapacjentwktrzymieliwizytponaddwalatatemu1 =
        Pozycja(Raportyizestawienia1, "Listapacjentwktrzymieliwizytponaddwalatatemu1",
                QStringLiteral("Lista pacjentów, którzy mieli wizytę ponad dwa lata temu"));
    Raportyizestawienia1->addSeparator();
    Zestawienieporadzarok20221 = Pozycja(Raportyizestawienia1, "Zestawienieporadzarok20221",
                                         QStringLiteral("Zestawienie porad za rok 2025 - (GUS  ZD-3)"));
    EksportCSV1 = Nazwany(Raportyizestawienia1->addMenu(QStringLiteral("Eksport listy pacjentów do CSV")),
                          "EksportCSV1");
    ImiNazwiskoRozpozanaOpispacjenta1 = Pozycja(EksportCSV1, "ImiNazwiskoRozpozanaOpispacjenta1",
                                                QStringLiteral("ID, Imię, Nazwisko, Rozpoznanie, Opis pacjenta"));

    Rejestracja1 = Nazwany(MainMenu1->addMenu(QStringLiteral("Rejestracja")), "Rejestracja1");
    Pokarejestracj1 = Pozycja(Rejestracja1, "Pokarejestracj1", QStringLiteral("Pokaż moduł rejestracji"));
    Pokalistpacjentwzrejestracji1 = Pozycja(Rejestracja1, "Pokalistpacjentwzrejestracji1",
                                            QStringLiteral("Pokaż listę pacjentów z rejestracji"));
    Pokalistpacjentwzrejestracjizdalnej1 = Pozycja(Rejestracja1, "Pokalistpacjentwzrejestracjizdalnej1",
                                                   QStringLiteral("Pokaż listę pacjentów z rejestracji zdalnej"));

    KartaStalegoKlienta1 =
        Nazwany(MainMenu1->addMenu(QStringLiteral("Karta stałego klienta")), "KartaStalegoKlienta1");
    Obsuga1 = Pozycja(KartaStalegoKlienta1, "Obsuga1", QStringLiteral("Obsługa ..."));
    Zestawieniekart1 = Pozycja(KartaStalegoKlienta1, "Zestawieniekart1", QStringLiteral("Zestawienie kart ..."));

    Pomoc1 = Nazwany(MainMenu1->addMenu(QStringLiteral("Pomoc")), "Pomoc1");
    Instrukacjaobsugi1 = Pozycja(Pomoc1, "Instrukacjaobsugi1", QStringLiteral("Pomoc techniczna"));

    // The printouts pop-up menu; the items that serve only the visit window stay in that window.
    PopupMenu1 = Nazwany(new QMenu(this), "PopupMenu1");
    MPDrukujOpis = Pozycja(PopupMenu1, "MPDrukujOpis", QStringLiteral("Opis"));
    MPPodgladOpisu = Pozycja(PopupMenu1, "MPPodgladOpisu", QStringLiteral("Podgląd opisu"));
    MPDrukujRecepte = Pozycja(PopupMenu1, "MPDrukujRecepte", QStringLiteral("Recepta"));
    MPDrukujZalecenia = Pozycja(PopupMenu1, "MPDrukujZalecenia", QStringLiteral("Zalecenia"));
    MPDrukujKarte = Pozycja(PopupMenu1, "MPDrukujKarte", QStringLiteral("Karta pacjenta"));
    Listownik1 = Pozycja(PopupMenu1, "Listownik1", QStringLiteral("Papier firmowy "));
    Szkicownik1 = Pozycja(PopupMenu1, "Szkicownik1", QStringLiteral("Szkicownik"));
    UtworzMenuDokumentow();

    // The new-visit menu.
    AdvPopupMenu1 = Nazwany(new QMenu(this), "AdvPopupMenu1");
    Wybierz1 = Pozycja(AdvPopupMenu1, "Wybierz1", QStringLiteral("Wizyta ogólna (typ 1)"));
    Wizytaoglna1 = Pozycja(AdvPopupMenu1, "Wizytaoglna1", QStringLiteral("Wizyta ogólna (typ 2)"));
    Wizytaginekologicznopoonicza1 = Pozycja(AdvPopupMenu1, "Wizytaginekologicznopoonicza1",
                                            QStringLiteral("Wizyta ginekologiczno-położnicza"));
    WizytaKosmetyczna1 = Pozycja(AdvPopupMenu1, "WizytaKosmetyczna1", QStringLiteral("Wizyta kosmetyczna"));
    Szablon11 = Nazwany(AdvPopupMenu1->addMenu(QStringLiteral("Wybierz szablon")), "Szablon11");
    // This member is the separator line itself, an action like the others; the command that opens
    // the templates is Edytujszablony2 below it. Connecting a handler to Edytujszablony1 would
    // give the user nothing to click.
    Edytujszablony1 = AdvPopupMenu1->addSeparator();
    Edytujszablony1->setObjectName(QStringLiteral("Edytujszablony1"));
    Edytujszablony2 = Pozycja(AdvPopupMenu1, "Edytujszablony2", QStringLiteral("Edytuj/Dodaj szablony ..."));
    TELEKONSULTACJAMEDYCZNA1 = Pozycja(AdvPopupMenu1, "TELEKONSULTACJAMEDYCZNA1",
                                       QStringLiteral("Dodaj szablon: Telekonsultacja medyczna"));

    PolaczEksportIImport();
    // Closing from the menu takes the same way as the title bar's button: close(), then
    // closeEvent(), then reject(), which asks FormCloseQuery(). A handler that hid the window
    // directly would skip the question and the saving of the column widths.
    connect(Zamknij1, &QAction::triggered, this, &TFormWizyty::Zamknij1Click);
    connect(Listownik1, &QAction::triggered, this, &TFormWizyty::Listownik1Click);
    connect(Szkicownik1, &QAction::triggered, this, &TFormWizyty::Szkicownik1Click);
}

// Builds the widgets first and connects them at the end, so values set while building, such as the
// combo box's first entry, start no search. The initial state set here (disabled dates, hidden
// panels) is then brought up to date by Ustaw(), UstawPrawaStanowiska() and FormActivate().
void TFormWizyty::UtworzKontrolki()
{
    auto* glowny = new QVBoxLayout(this);
    glowny->setContentsMargins(4, 2, 4, 4);
    glowny->setSpacing(4);
    glowny->setMenuBar(MainMenu1);
    // On a low screen the body scrolls, so that the menu stays in view and no command is cut off.
    auto* przewijanie = Nazwany(new QScrollArea(this), "ScrollBoxGabinet");
    przewijanie->setWidgetResizable(true);
    przewijanie->setFrameShape(QFrame::NoFrame);
    // The splitter is created without a parent, because setWidget() below makes the scroll area
    // its owner.
    auto* podzial = Nazwany(new QSplitter(Qt::Vertical), "Splitter1");
    przewijanie->setWidget(podzial);
    glowny->addWidget(przewijanie);

    // Upper half: the patient list with the search panel and the patient commands beside it.
    auto* gora = Nazwany(new QWidget(podzial), "PanelPacjenci");
    auto* goraUklad = new QHBoxLayout(gora);
    goraUklad->setContentsMargins(0, 0, 0, 0);
    DBAdvGrid1 = Nazwany(new QTableView(gora), "DBAdvGrid1");
    goraUklad->addWidget(DBAdvGrid1, 1);
    auto* bok = Nazwany(new QWidget(gora), "PanelWyszukiwania");
    bok->setFixedWidth(340);
    auto* bokUklad = new QVBoxLayout(bok);
    bokUklad->setContentsMargins(0, 0, 0, 0);
    goraUklad->addWidget(bok);

    AdvGroupBoxWyszukiwanie1 = Nazwany(new QGroupBox(QStringLiteral(" Wyszukiwanie "), bok), "AdvGroupBoxWyszukiwanie1");
    auto* w1 = new QGridLayout(AdvGroupBoxWyszukiwanie1);
    w1->setContentsMargins(7, 6, 7, 6);
    AdvEditSzukaj = Nazwany(new QLineEdit(AdvGroupBoxWyszukiwanie1), "AdvEditSzukaj");
    AdvComboBox1 = Nazwany(new QComboBox(AdvGroupBoxWyszukiwanie1), "AdvComboBox1");
    for (const char* p : kPolaWyszukiwania)
        AdvComboBox1->addItem(QString::fromUtf8(p));
    // The drop-down opens tall enough for this number of entries, which spares the user from
    // scrolling as long as it keeps up with the table of search fields.
    AdvComboBox1->setMaxVisibleItems(LiczbaPolPacjenta);
    AdvComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    SpeedButtonFiltrWyszukajHint = Nazwany(new QToolButton(AdvGroupBoxWyszukiwanie1), "SpeedButtonFiltrWyszukajHint");
    SpeedButtonFiltrWyszukajHint->setText(QStringLiteral("?"));
    SpeedButton1 = Przycisk(AdvGroupBoxWyszukiwanie1, "SpeedButton1", QStringLiteral("Odśwież"));
    CheckBoxDataWizyty = Nazwany(new QCheckBox(QStringLiteral("Wizyta w okresie"), AdvGroupBoxWyszukiwanie1), "CheckBoxDataWizyty");
    CheckBoxDataRezerwacji =
        Nazwany(new QCheckBox(QStringLiteral("Rezer. w okresie"), AdvGroupBoxWyszukiwanie1), "CheckBoxDataRezerwacji");
    LabelOd = Etykieta(AdvGroupBoxWyszukiwanie1, "LabelOd", QStringLiteral("od"));
    LabelDo = Etykieta(AdvGroupBoxWyszukiwanie1, "LabelDo", QStringLiteral("do"));
    DateTimePickerDataOd = Nazwany(new QDateEdit(QDate::currentDate(), AdvGroupBoxWyszukiwanie1), "DateTimePickerDataOd");
    DateTimePickerDataDo = Nazwany(new QDateEdit(QDate::currentDate(), AdvGroupBoxWyszukiwanie1), "DateTimePickerDataDo");
    for (QDateEdit* d : {DateTimePickerDataOd, DateTimePickerDataDo}) {
        d->setCalendarPopup(true);
        // The sample text has eleven characters, one digit more than a date in the format
        // dd-MM-yyyy, and another 36 pixels are added, so the date stays whole beside the
        // drop-down arrow whatever font is in use.
        d->setMinimumWidth(d->fontMetrics().horizontalAdvance(QStringLiteral("00-00-00000")) + 36);
        d->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
        // The dates and their labels start disabled because neither period box is ticked yet;
        // Szukaj() enables them as soon as one of the two is.
        d->setEnabled(false);
    }
    LabelOd->setEnabled(false);
    LabelDo->setEnabled(false);
    CheckBoxArchiwum = Nazwany(new QCheckBox(QStringLiteral("Pokaż archiwum"), AdvGroupBoxWyszukiwanie1), "CheckBoxArchiwum");
    CheckBoxKredyt = Nazwany(new QCheckBox(QStringLiteral("Kredyt > 0"), AdvGroupBoxWyszukiwanie1), "CheckBoxKredyt");
    LabelLiczba = Etykieta(AdvGroupBoxWyszukiwanie1, "LabelLiczba", QStringLiteral("Liczba pacjentów: "));
    w1->addWidget(Etykieta(AdvGroupBoxWyszukiwanie1, "LabelSzukaj", QStringLiteral("Szukaj")), 0, 0);
    w1->addWidget(AdvEditSzukaj, 0, 1, 1, 3);
    w1->addWidget(Etykieta(AdvGroupBoxWyszukiwanie1, "LabelWPolu", QStringLiteral("w polu")), 1, 0);
    w1->addWidget(AdvComboBox1, 1, 1, 1, 2);
    w1->addWidget(SpeedButtonFiltrWyszukajHint, 1, 3);
    w1->addWidget(CheckBoxDataWizyty, 2, 0, 1, 2);
    w1->addWidget(CheckBoxDataRezerwacji, 2, 2, 1, 2);
    w1->addWidget(LabelOd, 3, 0);
    w1->addWidget(DateTimePickerDataOd, 3, 1);
    w1->addWidget(LabelDo, 3, 2, Qt::AlignRight);
    w1->addWidget(DateTimePickerDataDo, 3, 3);
    w1->addWidget(CheckBoxArchiwum, 4, 0, 1, 2);
    w1->addWidget(CheckBoxKredyt, 4, 2, 1, 2);
    w1->addWidget(LabelLiczba, 5, 0, 1, 2);
    w1->addWidget(SpeedButton1, 5, 2, 1, 2);
    w1->setColumnStretch(1, 1);
    w1->setColumnStretch(3, 1);
    bokUklad->addWidget(AdvGroupBoxWyszukiwanie1);

    // This second search panel is placed in the same column as the first. Both are always created,
    // and FormActivate() shows exactly one of them by the station's right to the patient list.
    AdvGroupBoxWysz2 = Nazwany(new QGroupBox(QStringLiteral("  Wyszukiwanie pacjentów  "), bok), "AdvGroupBoxWysz2");
    auto* w2 = new QGridLayout(AdvGroupBoxWysz2);
    w2->setContentsMargins(7, 6, 7, 6);
    AdvEditSzuk2Imie = Nazwany(new QLineEdit(AdvGroupBoxWysz2), "AdvEditSzuk2Imie");
    AdvEditSzuk2Naz = Nazwany(new QLineEdit(AdvGroupBoxWysz2), "AdvEditSzuk2Naz");
    AdvEditWyszuk2Pesel = Nazwany(new QLineEdit(AdvGroupBoxWysz2), "AdvEditWyszuk2Pesel");
    SpeedButton2 = Przycisk(AdvGroupBoxWysz2, "SpeedButton2", QStringLiteral("Wyszukaj"));
    w2->addWidget(Etykieta(AdvGroupBoxWysz2, "LabelSzuk2Imie", QStringLiteral("Imię")), 0, 0);
    w2->addWidget(AdvEditSzuk2Imie, 0, 1);
    w2->addWidget(Etykieta(AdvGroupBoxWysz2, "LabelSzuk2Naz", QStringLiteral("Nazwisko")), 1, 0);
    w2->addWidget(AdvEditSzuk2Naz, 1, 1);
    w2->addWidget(Etykieta(AdvGroupBoxWysz2, "LabelLub", QStringLiteral("-------------------------- lub --------------------")),
                  2, 0, 1, 2, Qt::AlignHCenter);
    w2->addWidget(Etykieta(AdvGroupBoxWysz2, "LabelSzuk2Pesel", QStringLiteral("PESEL")), 3, 0);
    w2->addWidget(AdvEditWyszuk2Pesel, 3, 1);
    w2->addWidget(SpeedButton2, 4, 1);
    bokUklad->addWidget(AdvGroupBoxWysz2);

    GroupBoxPacjenci = Nazwany(new QGroupBox(QStringLiteral(" Pacjenci "), bok), "GroupBoxPacjenci");
    auto* w3 = new QGridLayout(GroupBoxPacjenci);
    Button1 = Przycisk(GroupBoxPacjenci, "Button1", QStringLiteral("Nowy pacjent"));
    ButtonEdytujPacjenta = Przycisk(GroupBoxPacjenci, "ButtonEdytujPacjenta", QStringLiteral("Edytuj"));
    ButtonUsunPacjent = Przycisk(GroupBoxPacjenci, "ButtonUsunPacjent", QStringLiteral("Usuń"));
    Button3 = Przycisk(GroupBoxPacjenci, "Button3", QStringLiteral("wybierz z rejestracji"));
    w3->addWidget(Button1, 0, 0);
    w3->addWidget(ButtonEdytujPacjenta, 0, 1);
    w3->addWidget(ButtonUsunPacjent, 1, 0);
    w3->addWidget(Button3, 1, 1);
    bokUklad->addWidget(GroupBoxPacjenci);
    bokUklad->addStretch(1);

    // Lower half: the patient header, the visits and their buttons, the photos and documents.
    auto* dol = Nazwany(new QWidget(podzial), "PanelWizyty");
    auto* dolUklad = new QVBoxLayout(dol);
    dolUklad->setContentsMargins(0, 0, 0, 0);
    dolUklad->setSpacing(3);
    Panel10 = Etykieta(dol, "Panel10", QStringLiteral("Pacjent"));
    QFont gruby = Panel10->font();
    gruby.setBold(true);
    gruby.setPointSizeF(gruby.pointSizeF() * 1.2);
    Panel10->setFont(gruby);
    Panel10->setFrameShape(QFrame::StyledPanel);
    Panel10->setMinimumHeight(26);
    // The header label carries a layout of its own, so the credit note lies on top of it. The
    // stretch in front pushes the note to the right edge, away from the text that the label draws
    // from the left.
    auto* p10 = new QHBoxLayout(Panel10);
    p10->setContentsMargins(4, 0, 4, 0);
    p10->addStretch(1);
    PanelKredyt = Etykieta(Panel10, "PanelKredyt", QString());
    PanelKredyt->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    PanelKredyt->hide();
    p10->addWidget(PanelKredyt);
    dolUklad->addWidget(Panel10);
    LabelOpis = Etykieta(dol, "LabelOpis", QStringLiteral("  Liczba wizyt:"));
    dolUklad->addWidget(LabelOpis);

    auto* wiersz = new QHBoxLayout;
    dolUklad->addLayout(wiersz, 1);
    AdvPanel3 = Nazwany(new QGroupBox(QStringLiteral("Wizyty pacjenta"), dol), "AdvPanel3");
    auto* w4 = new QGridLayout(AdvPanel3);
    w4->setContentsMargins(4, 4, 4, 4);
    DBGrid2 = Nazwany(new QTableView(AdvPanel3), "DBGrid2");
    // The visits table takes rows 0 to 4 of the first column, beside the details of the visit in
    // the second. Row 5 is kept for the chosen reservation and row 6 for the buttons, both across
    // the two columns, so the table can grow without moving them apart.
    w4->addWidget(DBGrid2, 0, 0, 5, 1);
    Label1 = Etykieta(AdvPanel3, "Label1", QStringLiteral("Wizyta w dniu:  "));
    DBText1 = Etykieta(AdvPanel3, "DBText1", QString());
    DBText2 = Etykieta(AdvPanel3, "DBText2", QString());
    LabelStanowisko = Etykieta(AdvPanel3, "LabelStanowisko", QStringLiteral("Stanowisko: "));
    LabelWizytaStatus = Etykieta(AdvPanel3, "LabelWizytaStatus", QString());
    MemoDane = Nazwany(new QPlainTextEdit(AdvPanel3), "MemoDane");
    MemoDane->setReadOnly(true);
    auto* naglowekWizyty = new QHBoxLayout;
    naglowekWizyty->addWidget(Label1);
    naglowekWizyty->addWidget(DBText2);
    naglowekWizyty->addWidget(DBText1, 1);
    w4->addLayout(naglowekWizyty, 0, 1);
    w4->addWidget(LabelStanowisko, 1, 1);
    w4->addWidget(LabelWizytaStatus, 2, 1);
    w4->addWidget(MemoDane, 3, 1, 2, 1);
    w4->setColumnStretch(0, 2);
    w4->setColumnStretch(1, 3);

    PanelWybranaRezerwacja = Nazwany(new QWidget(AdvPanel3), "PanelWybranaRezerwacja");
    auto* rez = new QHBoxLayout(PanelWybranaRezerwacja);
    rez->setContentsMargins(0, 0, 0, 0);
    LabelTypRezerwacji = Etykieta(PanelWybranaRezerwacja, "LabelTypRezerwacji", QString());
    Button4 = Przycisk(PanelWybranaRezerwacja, "Button4", QStringLiteral("x"));
    Button5 = Przycisk(PanelWybranaRezerwacja, "Button5", QStringLiteral("?"));
    rez->addWidget(LabelTypRezerwacji, 1);
    rez->addWidget(Button4);
    rez->addWidget(Button5);
    // Hidden until a reservation is chosen; a hidden widget takes no room in the grid, so row 5
    // collapses. FormActivate() hides it again together with the reservation's data.
    PanelWybranaRezerwacja->hide();
    w4->addWidget(PanelWybranaRezerwacja, 5, 0, 1, 2);

    auto* przyciski = new QGridLayout;
    ButtonNowaWizyta = Przycisk(AdvPanel3, "ButtonNowaWizyta", QStringLiteral("Nowa wizyta"));
    ButtonedytujWizyta = Przycisk(AdvPanel3, "ButtonedytujWizyta", QStringLiteral("Edytuj wizytę"));
    ButtonUsunWizyta = Przycisk(AdvPanel3, "ButtonUsunWizyta", QStringLiteral("Usuń"));
    ButtonDrukujWizyta = Przycisk(AdvPanel3, "ButtonDrukujWizyta", QStringLiteral("Drukuj opis"));
    ButtonPodglad = Przycisk(AdvPanel3, "ButtonPodglad", QStringLiteral("Podgląd opisu"));
    ButtonDrukujRecepta = Przycisk(AdvPanel3, "ButtonDrukujRecepta", QStringLiteral("Drukuj receptę"));
    ButtonInneWydruki = Przycisk(AdvPanel3, "ButtonInneWydruki", QStringLiteral("Inne wydruki"));
    ButtonSendZM = Przycisk(AdvPanel3, "ButtonSendZM", QStringLiteral("Zdarzenia Med."));
    CheckBoxDrukujZdjecia = Nazwany(new QCheckBox(QStringLiteral("Dołącz zdjęcia"), AdvPanel3), "CheckBoxDrukujZdjecia");
    // Two test buttons of the design; never shown (one of them would empty the database without a question).
    ButtonGenVizyty = Przycisk(AdvPanel3, "ButtonGenVizyty", QStringLiteral("gen tem wizyty"));
    ButtonDelWizyty = Przycisk(AdvPanel3, "ButtonDelWizyty", QStringLiteral("del wizyty"));
    ButtonGenVizyty->hide();
    ButtonDelWizyty->hide();
    przyciski->addWidget(ButtonNowaWizyta, 0, 0);
    przyciski->addWidget(ButtonedytujWizyta, 0, 1);
    przyciski->addWidget(ButtonUsunWizyta, 0, 2);
    przyciski->addWidget(ButtonDrukujWizyta, 1, 0);
    przyciski->addWidget(ButtonPodglad, 1, 1);
    przyciski->addWidget(ButtonDrukujRecepta, 1, 2);
    przyciski->addWidget(ButtonInneWydruki, 2, 0);
    przyciski->addWidget(CheckBoxDrukujZdjecia, 2, 1);
    przyciski->addWidget(ButtonSendZM, 2, 2);
    w4->addLayout(przyciski, 6, 0, 1, 2);
    wiersz->addWidget(AdvPanel3, 3);

    auto* zakladki = Nazwany(new QWidget(dol), "PanelZdjecia");
    auto* zk = new QVBoxLayout(zakladki);
    zk->setContentsMargins(0, 0, 0, 0);
    PageControl1 = Nazwany(new QTabWidget(zakladki), "PageControl1");
    // The two pages are created without a parent, as addTab() below hands them to the tab widget.
    TabSheetZdjecia = Nazwany(new QWidget, "TabSheetZdjecia");
    TabSheetDokumenty = Nazwany(new QWidget, "TabSheetDokumenty");
    // Each tuple pairs a page with the address of the member that will hold its list, so one loop
    // sets up both lists alike and assigns ListViewPliki and ListViewDokumenty through the
    // pointer. Before this loop has run, neither member may be used; their signals are connected
    // further down.
    for (auto [zakladka, lista, nazwa] : {std::tuple{TabSheetZdjecia, &ListViewPliki, "ListViewPliki"},
                                          std::tuple{TabSheetDokumenty, &ListViewDokumenty, "ListViewDokumenty"}}) {
        auto* l = new QVBoxLayout(zakladka);
        l->setContentsMargins(2, 2, 2, 2);
        *lista = Nazwany(new QTreeWidget(zakladka), nazwa);
        (*lista)->setHeaderHidden(true);
        (*lista)->setColumnCount(3);
        (*lista)->setRootIsDecorated(false);
        (*lista)->setColumnWidth(0, 1);
        (*lista)->setColumnWidth(1, 90);
        l->addWidget(*lista);
    }
    PageControl1->addTab(TabSheetZdjecia, QStringLiteral("Zdjęcia"));
    PageControl1->addTab(TabSheetDokumenty, QStringLiteral("Dokumenty"));
    zk->addWidget(PageControl1, 1);
    auto* podZakladkami = new QHBoxLayout;
    CheckBoxWszystkie = Nazwany(new QCheckBox(QStringLiteral("Pokaż z wszystkich wizyt"), zakladki), "CheckBoxWszystkie");
    ButtonPowieksz = Przycisk(zakladki, "ButtonPowieksz", QStringLiteral("Powiększ"));
    ButtonPowieksz->setEnabled(false);
    podZakladkami->addWidget(CheckBoxWszystkie, 1);
    podZakladkami->addWidget(ButtonPowieksz);
    zk->addLayout(podZakladkami);
    wiersz->addWidget(zakladki, 2);
    // A widget created with the splitter as its parent becomes its next pane, so index 0 is the
    // patient half and index 1 the visit half, in the order they were created. Spare height is
    // shared between them at 3 to 2.
    podzial->setStretchFactor(0, 3);
    podzial->setStretchFactor(1, 2);

    // Handlers.
    // Over many patients counting a search costs far more than its first screen: typing shows the list at
    // every letter, the count once the typing pauses.
    m_liczbaPoPrzerwie = new QTimer(this);
    m_liczbaPoPrzerwie->setSingleShot(true);
    // Starting a timer that already runs begins its wait again. Letters typed at 0, 200 and 400 ms
    // thus give a single count at about 700 ms, while the list itself has been reopened three
    // times.
    m_liczbaPoPrzerwie->setInterval(300);
    connect(m_liczbaPoPrzerwie, &QTimer::timeout, this, &TFormWizyty::PokazLiczbe);
    // Each control passes itself to Szukaj(), which decides by it: a period box switches the other
    // one off, and the text field puts the count off until typing pauses. A null pointer has a
    // different meaning there and must not be passed for a user's action.
    connect(AdvEditSzukaj, &QLineEdit::textChanged, this, [this] { Szukaj(AdvEditSzukaj); });
    connect(AdvComboBox1, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { Szukaj(AdvComboBox1); });
    connect(DateTimePickerDataOd, &QDateEdit::dateChanged, this, [this] { Szukaj(DateTimePickerDataOd); });
    connect(DateTimePickerDataDo, &QDateEdit::dateChanged, this, [this] { Szukaj(DateTimePickerDataDo); });
    // The toggled signal comes also when the program changes a box, unlike clicked. That is why
    // Szukaj() has to lock itself while it unticks the other period box.
    for (QCheckBox* c : {CheckBoxDataWizyty, CheckBoxDataRezerwacji, CheckBoxArchiwum, CheckBoxKredyt})
        connect(c, &QCheckBox::toggled, this, [this, c] { Szukaj(c); });
    connect(SpeedButton1, &QPushButton::clicked, this, &TFormWizyty::AdvEditSzukajChange);
    connect(SpeedButton2, &QPushButton::clicked, this, &TFormWizyty::WyszukajPacjentow2);
    connect(SpeedButtonFiltrWyszukajHint, &QToolButton::clicked, this, &TFormWizyty::SpeedButtonFiltrWyszukajHintClick);
    connect(Button1, &QPushButton::clicked, this, &TFormWizyty::Button1Click);
    connect(ButtonEdytujPacjenta, &QPushButton::clicked, this, &TFormWizyty::EdycjaPacjenta);
    connect(ButtonUsunPacjent, &QPushButton::clicked, this, &TFormWizyty::ButtonUsunPacjentClick);
    connect(CheckBoxDrukujZdjecia, &QCheckBox::clicked, this, &TFormWizyty::CheckBoxDrukujZdjeciaClick);
    connect(ButtonInneWydruki, &QPushButton::clicked, this, &TFormWizyty::ButtonInneWydrukiClick);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TFormWizyty::PageControl1Change);
    connect(CheckBoxWszystkie, &QCheckBox::clicked, this, &TFormWizyty::CheckBoxWszystkieClick);
    connect(ButtonPowieksz, &QPushButton::clicked, this, &TFormWizyty::ThumbnailList1DblClick);
    PolaczWydruki();
    for (QTreeWidget* l : {ListViewPliki, ListViewDokumenty}) {
        connect(l, &QTreeWidget::itemSelectionChanged, this, &TFormWizyty::ListViewPlikiSelectItem);
        connect(l, &QTreeWidget::itemDoubleClicked, this, &TFormWizyty::ThumbnailList1DblClick);
    }
}

// The one list of the grid's fields, by column. The headings and the widths in UstawSiatke() and
// the column constants of ModelListyPacjentow follow the same order, and a click on a heading
// looks its sort field up here. The empty name at position 0 is a column without a field, which
// DBAdvGrid1ClickSort() does not sort by.
QStringList TFormWizyty::PolaListy()
{
    return {QString(),           QStringLiteral("KARTA"),     QStringLiteral("ubez_rodzaj"), QStringLiteral("NAZWISKO"),
            QStringLiteral("IMIE"), QStringLiteral("PESEL"),  QStringLiteral("TELEFON"),     QStringLiteral("ADRES"),
            QStringLiteral("ulica"), QStringLiteral("NOTATKI"), QStringLiteral("Dataurodzenia"), QStringLiteral("GRUPA"),
            QStringLiteral("ulicanumer"), QStringLiteral("LekarzProwadzacy")};
}

// Puts the models between the database cursors and the two tables and ties the tables' current row
// to the cursor in both directions. Without a data module the models get a null data set, so the
// window can still be built.
void TFormWizyty::UstawSiatke()
{
    TMirDM* dm = MirDM;
    auto* zrodlo = new mir::DataSetModel(dm ? &dm->ADOQPacjenci : nullptr, this);
    zrodlo->SetColumns(PolaListy(), {QString(), QStringLiteral("Nr karty"), QStringLiteral("Ubezpieczenie"),
                                     QStringLiteral("Nazwisko"), QStringLiteral("Imię"), QStringLiteral("PESEL"),
                                     QStringLiteral("Telefon"), QStringLiteral("Adres"), QStringLiteral("Ulica"),
                                     QStringLiteral("Opis"), QStringLiteral("Data ur."), QStringLiteral("ZOZ"),
                                     QStringLiteral(" "), QStringLiteral("Jed. kier.")});
    m_model = new ModelListyPacjentow(this);
    // An identity proxy keeps the source's row and column numbers, so below a row from the table
    // can go to the source model, and the other way round, without mapping.
    m_model->setSourceModel(zrodlo);
    DBAdvGrid1->setModel(m_model);
    DBAdvGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBAdvGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBAdvGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBAdvGrid1->verticalHeader()->setDefaultSectionSize(20);
    DBAdvGrid1->verticalHeader()->hide();
    QHeaderView* h = DBAdvGrid1->horizontalHeader();
    h->setSectionsClickable(true);
    h->setSortIndicatorShown(false);
    h->setHighlightSections(false);
    // One width per field of PolaListy(), fourteen in all. The house number's is 0, and that
    // column is hidden right after the loop besides.
    static const int kSzerokosci[] = {12, 70, 90, 120, 90, 95, 90, 110, 130, 160, 75, 80, 0, 90};
    for (int i = 0; i < int(std::size(kSzerokosci)); ++i)
        h->resizeSection(i, kSzerokosci[i]);
    DBAdvGrid1->setColumnHidden(ModelListyPacjentow::KolumnaNumeru, true);
    {
        QSettings s(QStringLiteral("Vantiro"), QStringLiteral("Mirovel"));
        s.beginGroup(QStringLiteral("LISTA_PACJENTOW"));
        const QByteArray stan = s.value(QStringLiteral("Kolumny")).toByteArray();
        // The saved layout is applied after the default widths, so it takes precedence over them.
        // When nothing has been saved yet the value is empty and the defaults stay.
        if (!stan.isEmpty())
            h->restoreState(stan);
    }
    connect(h, &QHeaderView::sectionClicked, this, &TFormWizyty::DBAdvGrid1ClickSort);
    // The cursor moved, so the table follows. The comparison of rows ends the circle: setting the
    // current index makes the connection below set the cursor's row, and without the check each
    // side could keep answering the other.
    connect(zrodlo, &mir::DataSetModel::currentRowChanged, this, [this](int w) {
        // The column the user stands in is kept, except for the narrow first one: column 5 stays
        // 5, while 0, or the -1 of a table with no current cell, becomes 1.
        if (w >= 0 && DBAdvGrid1->currentIndex().row() != w)
            DBAdvGrid1->setCurrentIndex(m_model->index(w, qMax(1, DBAdvGrid1->currentIndex().column())));
    });
    // The opposite direction: the user's row moves the cursor. It must be connected after
    // setModel(), because the view gets a new selection model there and a connection to the former
    // one would stay silent.
    connect(DBAdvGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [zrodlo](const QModelIndex& i) {
                if (i.isValid())
                    zrodlo->SetCurrentRow(i.row());
            });
    // The handler counts data rows from 1, so a double click in the first row, 0 in the model,
    // arrives as 1 and passes its test for a row above 0.
    connect(DBAdvGrid1, &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { DBAdvGrid1DblClickCell(i.row() + 1, i.column()); });

    m_modelWizyt = new mir::DataSetModel(dm ? &dm->ADOQueryWizyty : nullptr, this);
    m_modelWizyt->SetColumns({QStringLiteral("datawizyty"), QStringLiteral("NazwaWizyty")},
                             {QStringLiteral("   Data wizyty"), QStringLiteral("   Nazwa wizyty")});
    DBGrid2->setModel(m_modelWizyt);
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid2->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid2->verticalHeader()->hide();
    DBGrid2->verticalHeader()->setDefaultSectionSize(20);
    // A visit stored with its hour shows it too: the date column takes the widest such text whole.
    DBGrid2->horizontalHeader()->resizeSection(
        0, std::max(100, DBGrid2->fontMetrics().horizontalAdvance(QStringLiteral("00-00-0000 00:00:00")) + 16));
    DBGrid2->horizontalHeader()->setStretchLastSection(true);
    // The same two-way link as for the patients, with its own check against an endless exchange.
    // This model stands directly under the table, with no proxy between them.
    connect(m_modelWizyt, &mir::DataSetModel::currentRowChanged, this, [this](int w) {
        if (w >= 0 && DBGrid2->currentIndex().row() != w)
            DBGrid2->setCurrentIndex(m_modelWizyt->index(w, 0));
    });
    connect(DBGrid2->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        if (i.isValid())
            m_modelWizyt->SetCurrentRow(i.row());
    });
    // When the visit cursor moves, the patient panel and then the photos and documents are brought
    // up to date, whatever moved it. Without a data module there is no such signal to connect to.
    if (dm)
        connect(dm, &TMirDM::WizytyPrzewiniete, this, [this] {
            OdswiezPanelPacjenta();
            OdswiezZdjeciaIDokumenty();
        });
}

// Before the showing -----------------------------------------------------------------------------------

void TFormWizyty::Ustaw(const UstawieniaFormWizyty& u)
{
    setWindowState(u.Zmaksymalizowane ? Qt::WindowMaximized : Qt::WindowNoState);
    FolderDokumentow = u.FolderDokumentow;
    // Setting the values must not start a search for each of them, so the three controls are
    // silent until the method returns. What their signals would have done has to be done here by
    // hand, hence the visibility of the hint button below.
    const QSignalBlocker b1(AdvComboBox1), b2(DateTimePickerDataOd), b3(DateTimePickerDataDo);
    // A stored index is accepted only within the list: with thirteen entries 12 is kept, while 13
    // or -1 falls back to 0, the basic data.
    AdvComboBox1->setCurrentIndex(u.IndeksWyszukiwania >= 0 && u.IndeksWyszukiwania < AdvComboBox1->count()
                                      ? u.IndeksWyszukiwania
                                      : 0);
    SpeedButtonFiltrWyszukajHint->setVisible(AdvComboBox1->currentIndex() == PoleDanePodstawowe);
    DateTimePickerDataOd->setDate(u.DataOd.isValid() ? u.DataOd : QDate::currentDate());
    DateTimePickerDataDo->setDate(u.DataDo.isValid() ? u.DataDo : QDate::currentDate());
    IdStanowiska = u.IdStanowiska;
}

void TFormWizyty::UstawPrawaStanowiska()
{
    // Makes the next showing run the whole of FormActivate() again, since the station may have
    // changed. IdStanowiska must therefore be set, as Ustaw() does, before this method is called.
    Aktywowano = false;
    UwagiWizytyWidoczne = true;
    if (const std::optional<MirStanowisko> st = ListaWszystkichStanowisk.Znajdz(IdStanowiska)) {
        // An operator's station loses the medical side: opening a new visit, deleting, printouts,
        // the visit's text and the related menu entries. These are set to shown or hidden each
        // time, so a change from an operator to a doctor brings them back. For a station missing
        // from the list the block is skipped and the widgets keep their former state.
        const bool lekarz = !st->CzyOperatora();
        for (QWidget* w : std::initializer_list<QWidget*>{ButtonNowaWizyta, ButtonUsunWizyta, MemoDane,
                                                          ButtonDrukujRecepta, ButtonInneWydruki, ButtonPodglad,
                                                          ButtonDrukujWizyta})
            w->setVisible(lekarz);
        for (QAction* a : {Raportyizestawienia1->menuAction(), Ustawieniaprogramu1, MPDrukujRecepte, MPDrukujOpis,
                           MPPodgladOpisu, MPDrukujKarte})
            a->setVisible(lekarz);
        UwagiWizytyWidoczne = lekarz;
        Button3->setVisible(st->CzyLekarskie());
        // isHidden() tells what was set for the button itself. isVisible() would be false for
        // every child as long as the window is not on the screen, and this method belongs before
        // the showing, so the box would always disappear.
        CheckBoxDrukujZdjecia->setVisible(!ButtonPodglad->isHidden());
    }
    // The section layout is read for the current station on each call, even when the station is
    // not in the list, and then passed on.
    SekcjeWizyty = CzytajUkladSekcji(PlikSekcji, IdStanowiska);
    PrzekazUkladSekcji();
}

int TFormWizyty::ShowModal()
{
    return Okna::PokazModalnie(*this);
}

void TFormWizyty::UstawWersjeIrlandzka()
{
    // Only the displayed words change. The entries keep their positions, so the index still
    // selects the same search field, and the query learns about this variant from the criteria's
    // WersjaIrlandzka.
    AdvComboBox1->setItemText(PoleNazwisko, QStringLiteral("Surname"));
    AdvComboBox1->setItemText(PoleImie, QStringLiteral("Name"));
    AdvComboBox1->setItemText(PolePesel, QStringLiteral("D.O.B."));
}

// Activation -------------------------------------------------------------------------------------------

void TFormWizyty::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // While this flag is set, PokazLiczbeListy() does not count at once but leaves it until after
    // the first painting. The showing event may come again, for example after the window was
    // minimised; FormActivate() then returns early.
    Flaga f(m_wPokazaniu);
    FormActivate();
}

void TFormWizyty::paintEvent(QPaintEvent* e)
{
    QDialog::paintEvent(e);
    // The children paint after the window itself and the whole frame goes to the screen in this same pass:
    // the count waits until the loop's next turn.
    if (m_liczbaPoNamalowaniu)
        QTimer::singleShot(0, this, [this] {
            // Several paintings may queue several of these calls before the first one runs, and a
            // letter typed meanwhile hands the count over to the pause timer. Testing the flag
            // again lets just one count go through, as PokazLiczbe() clears it. If the window was
            // hidden in the meantime the flag stays set for the next painting.
            if (m_liczbaPoNamalowaniu && isVisible())
                PokazLiczbe();
        });
}

// Prepares the window for the station once after each UstawPrawaStanowiska(): picks the search
// panel, opens the list, clears the chosen reservation, and sets up printing, diagnoses and the
// event counter. Later showings only release the search lock and return.
void TFormWizyty::FormActivate()
{
    BlokadaWyszukiwania = false;
    if (Aktywowano)
        return;
    Aktywowano = true;
    const std::optional<MirStanowisko> st = ListaWszystkichStanowisk.Znajdz(IdStanowiska);
    // A station the list does not hold gets no more than the reduced search.
    BezListyPacjentow = !st || !st->PrawoListaPacjentow();
    AdvGroupBoxWysz2->setVisible(BezListyPacjentow);
    AdvGroupBoxWyszukiwanie1->setVisible(!BezListyPacjentow);
    ButtonSendZM->setEnabled(st && st->ZMRaportuj && !st->CzyOperatora());
    const int policzono = m_policzono;  // a search below shows its own count
    if (BezListyPacjentow) {
        // The texts are emptied first, so nothing typed before the last activation stays in view
        // or narrows the list. WyszukajPacjentow2() acts only in the reduced mode, which is why
        // BezListyPacjentow is decided above this point.
        AdvEditSzuk2Imie->clear();
        AdvEditSzuk2Naz->clear();
        AdvEditWyszuk2Pesel->clear();
        WyszukajPacjentow2();
    } else {
        // The refresh button stands in as the sender. It makes this an ordinary search by the
        // fields of the panel, not the showing of one particular person that a null sender would
        // ask for.
        Szukaj(SpeedButton1);
    }
    // Asking about visibility relative to this window gives the right answer even while it is just
    // being shown. In the reduced mode the field's panel is hidden, so it does not take the focus.
    if (AdvEditSzukaj->isVisibleTo(this) && AdvEditSzukaj->isEnabled())
        AdvEditSzukaj->setFocus();
    IdPacjentaRezerwacji = -1;
    IdWybranejRezerwacji = -1;
    OpisRezerwacji.clear();
    PanelWybranaRezerwacja->hide();
    setWindowTitle(NazwaProgramu + QStringLiteral(" [ ") + ListaWszystkichStanowisk.Nazwa(IdStanowiska, false) +
                   QStringLiteral(" ]"));
    // If the search above has already counted, the counter has moved, say from 7 to 8, and a
    // second count is saved. During the showing the count was only put off, so the numbers are
    // still equal; asking again then merely marks the same postponed count once more.
    if (MirDM && MirDM->ADOQPacjenci.Active() && !BezListyPacjentow && m_policzono == policzono) {
        Flaga f(Odswiezanie);
        PokazLiczbeListy();
    }
    {
        const QSignalBlocker b(CheckBoxDrukujZdjecia);
        CheckBoxDrukujZdjecia->setChecked(Ust.DrukujZdjecia);
    }
    // The printing service must be registered before the window is first activated, as the pointer
    // is used at once. The station is passed before the description style.
    UslugiWydrukow* w = RejestrUslug().wydruki;
    w->FormCreateWydruk().UstawStanowisko(IdStanowiska);
    w->FormCreateWydruk().UstawStylOpisu();
    if (MirDM) {
        SlownikRozpoznan.PrzeladujSlownik = true;
        WczytajSlownikRozpoznan(*MirDM, IdStanowiska, Komunikaty);
    }
    OdswiezLicznikZdarzen();
    WczytajICD9();
}

void TFormWizyty::OdswiezLicznikZdarzen()
{
    // Zero is set first, so the closing question never works with a number from the former
    // station. The station is then passed to the events form before it is asked for its count.
    // With 3 events waiting the button reads "Zdarzenia Med. [3]"; with none it has the plain
    // text.
    LiczbaZdarzen = 0;
    UslugiEZdrowia* e = RejestrUslug().ezdrowie;
    e->FormZM().UstawStanowisko(true, IdStanowiska);
    LiczbaZdarzen = e->FormZM().LiczbaZdarzenDoWyslania();
    ButtonSendZM->setText(LiczbaZdarzen <= 0 ? QStringLiteral("Zdarzenia Med.")
                                             : QStringLiteral("Zdarzenia Med. [%1]").arg(LiczbaZdarzen));
}

void TFormWizyty::WczytajICD9()
{
    // The landed loader reads the file only while the list is empty; a failed read is tried again next time.
    // Beside this thread: a large file would hold the window at every start.
    ::WczytajICD9ObokOkna(PlikICD9(), ListaICD9);
}

// Search -----------------------------------------------------------------------------------------------

void TFormWizyty::AdvEditSzukajChange()
{
    // Called directly and not by a signal, this method has no sender, and the button is put in its
    // place. Null must not go on from here, since Szukaj() takes it as an order to show the person
    // in IdPacjentaDoPokazania.
    Szukaj(sender() ? sender() : SpeedButton1);
}

// Gathers the criteria from the panel, has them turned into a query and opens the list. A sender
// means the user searches; a null sender means the program wants a given person shown, so the
// criteria are replaced at the end. Nothing happens in the reduced mode, while the lock is set, or
// without a data module.
void TFormWizyty::Szukaj(QObject* nadawca)
{
    if (BezListyPacjentow || BlokadaWyszukiwania || !MirDM)
        return;
    const bool okres = CheckBoxDataWizyty->isChecked() || CheckBoxDataRezerwacji->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{DateTimePickerDataOd, DateTimePickerDataDo, LabelOd, LabelDo})
        w->setEnabled(okres);
    // The two periods exclude each other and the box just ticked wins. Unticking the other one
    // emits its signal, which calls this method again; the lock makes that inner call return at
    // once, so one click gives one search. It must happen before the criteria read the boxes
    // below.
    if (nadawca == CheckBoxDataRezerwacji && CheckBoxDataRezerwacji->isChecked()) {
        Flaga f(BlokadaWyszukiwania);
        CheckBoxDataWizyty->setChecked(false);
    } else if (nadawca == CheckBoxDataWizyty && CheckBoxDataWizyty->isChecked()) {
        Flaga f(BlokadaWyszukiwania);
        CheckBoxDataRezerwacji->setChecked(false);
    }
    TMirDM& dm = *MirDM;
    dm.ADOQPacjenci.Close();
    // A search by the user drops the link to the reservation's patient. A call from the program
    // leaves it as it is.
    if (nadawca)
        IdPacjentaRezerwacji = -1;

    KryteriaPacjentow k;
    k.Tekst = AdvEditSzukaj->text();
    k.Pole = AdvComboBox1->currentIndex();
    // The chosen field is kept in the settings with each search, including those the program
    // starts.
    Ust.FiltrWizyty2 = k.Pole;
    SpeedButtonFiltrWyszukajHint->setVisible(k.Pole == PoleDanePodstawowe);
    k.Archiwum = CheckBoxArchiwum->isChecked();
    k.Kredyt = CheckBoxKredyt->isChecked();
    k.OkresWizyty = CheckBoxDataWizyty->isChecked();
    k.OkresRezerwacji = CheckBoxDataRezerwacji->isChecked();
    k.DataOd = DateTimePickerDataOd->date();
    k.DataDo = DateTimePickerDataDo->date();
    // The group filter depends on whether visits are searched by period, so it is built after the
    // boxes have been settled and read.
    k.FiltrGrupy = ListaStanowisk.FiltrSQLGrupy(IdStanowiska, k.OkresWizyty);
    k.WersjaIrlandzka = WersjaIrlandzka;
    // Empty until the user first clicks a heading. The default is stored in the member, so the
    // single-patient query below uses the same order.
    if (SortowanieSQL.isEmpty())
        SortowanieSQL = DomyslneSortowaniePacjentow();
    k.Sortowanie = SortowanieSQL;
    ZapytaniePacjentow z = ZapytanieWyszukiwania(k);
    // IdPacjentaDoPokazania decides here: -100 looks the person up by the reservation's surname
    // and first name, another number except -1 shows the patient with that identifier, and -1
    // leaves the ordinary search built above.
    if (!nadawca) {
        if (IdPacjentaDoPokazania == -100)
            z = ZapytanieOsobyRezerwacji(RezNazwisko, RezImie);
        else if (IdPacjentaDoPokazania != -1)
            z = ZapytaniePacjenta(IdPacjentaDoPokazania, SortowanieSQL);
    }
    // Only typing puts the count off; a changed box, date or field is a single action, and its
    // count is not made to wait for the pause.
    OtworzListe(z, true, nadawca == AdvEditSzukaj);
}

// The common end of both searches. It reopens the patient cursor with the given query and keeps
// the matching count query, so that a count made later, after a pause or a painting, still belongs
// to the list on the screen.
void TFormWizyty::OtworzListe(const ZapytaniePacjentow& z, bool odswiezPanel, bool liczbaPoPrzerwie)
{
    TMirDM& dm = *MirDM;
    {
        // The flag covers the closing and reopening of the cursor, when it passes through states
        // that are not the user's choice. The block ends before the panel is refreshed, so that
        // refresh runs with the flag cleared.
        Flaga f(Odswiezanie);
        dm.ADOQPacjenci.Close();
        dm.ADOQPacjenci.SetSQL(z.Sql());
        dm.ADOQPacjenci.SetParams(z.Parametry);
        dm.ADOQPacjenci.Open();
        m_sqlListy = z.Sql();
        m_sqlLiczby = z.SqlLiczby();
        // The list and its count share the same parameters, so the two statements have to be
        // stored together with them; changing one without the others would count a different set
        // of patients.
        m_parametryLiczby = z.Parametry;
        if (liczbaPoPrzerwie) {
            m_liczbaPoNamalowaniu = false;  // the pause's count will count this list
            LabelLiczba->setText(QStringLiteral("Liczba pacjentów: "));
            m_liczbaPoPrzerwie->start();
        } else {
            PokazLiczbeListy();
        }
    }
    if (odswiezPanel)
        OdswiezPanelPacjenta();
}

void TFormWizyty::PokazLiczbeListy()
{
    // Outside the showing event there is no first painting to wait for, so the number is read at
    // once.
    if (!m_wPokazaniu) {
        PokazLiczbe();
        return;
    }
    // The count reads every active patient: on the connection the module has just opened that is most of
    // the time the window would take to appear (an index on the flag alone would make it cheap, but would
    // take the list's own plan, see UtworzIndeksArchiwum). The window is painted first, without a number
    // until the count is read; what is counted then is the list shown at that moment, on the list's own
    // connection, whose cache it fills for the searches that follow.
    m_liczbaPoPrzerwie->stop();
    m_liczbaPoNamalowaniu = true;
    LabelLiczba->setText(QStringLiteral("Liczba pacjentów: "));
    // Requests a painting even if nothing else in the window needs one. The postponed count starts
    // from paintEvent(), so without this it could stay blank until something else caused a
    // repaint.
    update();
}

void TFormWizyty::PokazLiczbe()
{
    m_liczbaPoPrzerwie->stop();  // whoever counts now counts the list shown
    m_liczbaPoNamalowaniu = false;
    if (!MirDM)
        return;
    // Counts the attempts, a failed one included, so FormActivate() can tell by comparison whether
    // the number was read since it began.
    ++m_policzono;
    bool ok = false;
    const QVariant n = MirDM->ADOBazaMirovel.Scalar(m_sqlLiczby, m_parametryLiczby, &ok);
    // A failed query leaves the place after the label blank, which differs from a true 0 for a
    // search that found nobody.
    LabelLiczba->setText(QStringLiteral("Liczba pacjentów: ") + (ok ? QString::number(n.toInt()) : QString()));
}

void TFormWizyty::WyszukajPacjentow2()
{
    // The mirror of the test in Szukaj(): of the two searches only the one belonging to the
    // visible panel acts, so a signal from the other cannot replace the list.
    if (!BezListyPacjentow || !MirDM)
        return;
    MirDM->ADOQPacjenci.Close();
    const ZapytaniePacjentow z =
        ZapytanieWyszukiwaniaOgraniczonego(AdvEditWyszuk2Pesel->text(), AdvEditSzuk2Imie->text(), AdvEditSzuk2Naz->text());
    OtworzListe(z);
}

void TFormWizyty::SpeedButtonFiltrWyszukajHintClick()
{
    K().Pokaz(QStringLiteral("Wyszukiwanie w polu [Dane podstawowe] obejmuje wyszukiwanie jednoczesne w polach:\r\n"
                             "PESEL, Imię, Nazwisko, Data urodzenia, Miejscowość, Ulica, Telefon.\r\n\r\n"
                             "Przykład: wpisanie \"Anna Nowak Kraków\" znajdzie Annę Nowak mieszkającą w Krakowie.\r\n"
                             "Kolejność fraz nie ma znaczenia."));
}

// Because the filter is on the application, a branch for a field must compare the receiver, as the
// Enter branches do. Ctrl+F5 makes no such comparison and so works from other windows of the
// program too. Returning true stops the key there.
bool TFormWizyty::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_F5 && (k->modifiers() & Qt::ControlModifier))
            return ApplicationEvents1ShortCut();
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // Enter starts the search when the trimmed number has 11 characters. A shorter one does
        // nothing, yet the key is still consumed: passed on, it would reach the dialog, which
        // presses its default button. The search button carries no such length test.
        if (enter && o == AdvEditWyszuk2Pesel) {
            if (AdvEditWyszuk2Pesel->text().trimmed().size() == 11)
                WyszukajPacjentow2();
            return true;
        }
        // Both names need at least two characters after trimming, whichever of the fields has the
        // focus: "Anna" with "No" searches, "Anna" with "N" does not. The key is consumed in both
        // cases.
        if (enter && (o == AdvEditSzuk2Imie || o == AdvEditSzuk2Naz)) {
            if (AdvEditSzuk2Imie->text().trimmed().size() >= 2 && AdvEditSzuk2Naz->text().trimmed().size() > 1)
                WyszukajPacjentow2();
            return true;
        }
        if (enter && o == AdvEditSzukaj)
            return true;  // Enter in the search text must not close the window
    }
    return QDialog::eventFilter(o, e);
}

bool TFormWizyty::ApplicationEvents1ShortCut()
{
    // Opens the signing window only when it is not already shown and has a task waiting. The
    // result is true regardless, so Ctrl+F5 goes no further than the filter.
    uslugi::TFormSignTab& s = RejestrUslug().podpisy->FormSignTab();
    if (!s.Widoczne() && s.JestAktywneZadanie())
        s.ShowModal();
    return true;
}

// Patient list -----------------------------------------------------------------------------------------

void TFormWizyty::DBAdvGrid1ClickSort(int kolumna)
{
    // value() returns an empty text for an index outside the list, so such a column and the
    // nameless first one are both ignored here.
    const QString pole = PolaListy().value(kolumna);
    if (pole.isEmpty())
        return;
    SortowanieSQL = wizyty_okno::SortowanieKliknieciem(DBAdvGrid1->horizontalHeader(), kolumna, pole,
                                                       m_kolumnaSortowania, m_malejaco);
    Szukaj(SpeedButton1);
}

QString wizyty_okno::SortowanieKliknieciem(QHeaderView* naglowek, int kolumna, const QString& pole,
                                           int& kolumnaSortowania, bool& malejaco)
{
    // The direction must be worked out before the column is remembered. A first click on column 3
    // sorts ascending, a second one descending, a third ascending again; a click on column 4 then
    // starts from ascending. Both values belong to the caller, so each grid keeps its own state.
    malejaco = kolumna == kolumnaSortowania ? !malejaco : false;
    kolumnaSortowania = kolumna;
    naglowek->setSortIndicatorShown(true);
    naglowek->setSortIndicator(kolumna, malejaco ? Qt::DescendingOrder : Qt::AscendingOrder);
    return SortowanieWgPola(pole, malejaco);
}

void TFormWizyty::DBAdvGrid1DblClickCell(int wiersz, int kolumna)
{
    // Row 0 stands for the heading and column -1 for no cell, so neither opens the form. The
    // cursor is already on the clicked row, because the row change moved it before the double
    // click came.
    if (wiersz > 0 && kolumna != -1 && MirDM && MirDM->ADOQPacjenci.Active() && !MirDM->ADOQPacjenci.IsEmpty())
        EdycjaPacjenta();
}

void TFormWizyty::Button1Click()
{
    // sender() is set when the button's signal brought us here and null when the program calls the
    // method directly. That difference alone decides whether NowyPacjent() may fill the form from
    // a reservation.
    NowyPacjent(sender() != nullptr);
}

uslugi::TFormOsoba* TFormWizyty::FormularzOsoby()
{
    // Null means there is no data module. Callers test the result and may then use *MirDM without
    // a test of their own, so this check must stay.
    if (!MirDM)
        return nullptr;
    return &RejestrUslug().pacjenci->FormOsoba();
}

void TFormWizyty::NowyPacjent(bool zNadawca)
{
    uslugi::TFormOsoba* osoba = FormularzOsoby();
    if (!osoba)
        return;
    TMirDM& dm = *MirDM;
    osoba->Przygotuj(true, dm.ADOQPacjenci);
    // The form is filled from the reservation only when the program opened it and the
    // reservation's patient is marked -100. A click on the button gives an empty form even if
    // reservation data remain. Przygotuj() comes first, so the values are put into a form already
    // set for a new patient.
    if (!zNadawca && IdPacjentaRezerwacji == -100) {
        uslugi::DaneWstepneOsoby d;
        d.Nazwisko = RezNazwisko;
        d.Imie = RezImie;
        d.Miejscowosc = RezMiejscowosc;
        d.Telefon = RezTelefon;
        d.Email = RezEmail;
        osoba->Wypelnij(d);
    }
    // Any result other than 1 leaves the list and the reservation as they were, so the reservation
    // can still be used for another try.
    if (osoba->Pokaz(-1) != 1)
        return;
    IdPacjentaRezerwacji = -1;
    const uslugi::WynikFormOsoba w = osoba->Wynik();
    if (w.IdIstniejacejOsoby != -1) {
        // Nothing was saved: the list shows only the patient who already has that PESEL.
        IdPacjentaDoPokazania = w.IdIstniejacejOsoby;
        // The null sender makes Szukaj() use the identifier set just above instead of the panel's
        // criteria.
        Szukaj(nullptr);
    } else {
        Flaga f(Odswiezanie);
        // The count is read again with the statement of the list on the screen; the list is not
        // reopened here.
        PokazLiczbe();
    }
    OdswiezPanelPacjenta();
    // The usual next step after choosing a person is a visit. An operator's station has the button
    // hidden, and the focus then stays where it was.
    if (ButtonNowaWizyta->isVisible() && ButtonNowaWizyta->isEnabled())
        ButtonNowaWizyta->setFocus();
}

void TFormWizyty::EdycjaPacjenta()
{
    // The form works on the cursor's current row, so the cursor has to be open and hold at least
    // one patient.
    if (!MirDM || !MirDM->ADOQPacjenci.Active() || MirDM->ADOQPacjenci.IsEmpty())
        return;
    uslugi::TFormOsoba* osoba = FormularzOsoby();
    if (!osoba)
        return;
    osoba->Przygotuj(false, MirDM->ADOQPacjenci);
    if (osoba->Pokaz(-1) == 1)
        OdswiezPanelPacjenta();
}

void TFormWizyty::ButtonUsunPacjentClick()
{
    if (!MirDM || !MirDM->ADOQPacjenci.Active() || MirDM->ADOQPacjenci.IsEmpty())
        return;
    TMirDM& dm = *MirDM;
    const QString pytanie = QStringLiteral("Czy chcesz usunąć wybranego pacjenta?");
    // A supplied ZapytajUsun answers in place of the question window; without one the window is
    // shown. Anything but agreement ends here with nothing changed.
    if (!(ZapytajUsun ? ZapytajUsun(pytanie) : Okno<TFormPytanie>().Zapytaj(pytanie)))
        return;
    // The identifier and the position are read before the deletion, while the cursor still stands
    // on this patient; after the new reading the same position belongs to somebody else.
    const int id = dm.ADOQPacjenci.FieldByName(QStringLiteral("IDKARTY")).AsInteger();
    const int wiersz = dm.ADOQPacjenci.RecNo();
    // An empty text means the patient was deleted. Otherwise the reason is shown and the list, the
    // count and the current row are left alone.
    const QString blad = KomunikatUsuwaniaPacjenta(UsunPacjenta(dm.ADOBazaMirovel, id));
    if (!blad.isEmpty()) {
        K().Pokaz(blad);
        return;
    }
    // The same list again, without the deleted row, near the place it stood.
    {
        Flaga f(Odswiezanie);
        // The deletion goes through the connection and not through this cursor, so the list has to
        // be read again to lose the row.
        dm.ADOQPacjenci.Requery();
        PokazLiczbe();
        // Positions count from 1, and the row above the deleted one becomes current: after
        // deleting row 5 it is row 4, after deleting row 1 it is row 1 again. An empty list has no
        // row to stand on and is skipped.
        if (!dm.ADOQPacjenci.IsEmpty())
            dm.ADOQPacjenci.SetRecNo(qMax(1, wiersz - 1));
    }
    OdswiezPanelPacjenta();
}

void TFormWizyty::CheckBoxDrukujZdjeciaClick()
{
    // The choice goes into the shared settings, and FormActivate() puts it back into the box at
    // the next activation.
    Ust.DrukujZdjecia = CheckBoxDrukujZdjecia->isChecked();
}

void TFormWizyty::ButtonInneWydrukiClick()
{
    // The point is the button's lower left corner in its own coordinates, turned into screen
    // coordinates as popup() expects, so the menu opens just under the button.
    PopupMenu1->popup(ButtonInneWydruki->mapToGlobal(QPoint(0, ButtonInneWydruki->height())));
}

// Closing ----------------------------------------------------------------------------------------------

bool TFormWizyty::FormCloseQuery()
{
    uslugi::TFormSignTab& s = RejestrUslug().podpisy->FormSignTab();
    // A signing task still waiting refuses the closing and brings up its window instead. The user
    // has to ask for the closing again once that window is dealt with.
    if (!s.Widoczne() && s.JestAktywneZadanie()) {
        s.ShowModal();
        return false;
    }
    // The number is the one from the last OdswiezLicznikZdarzen(), not read anew. With nothing to
    // send the window closes without a question.
    if (LiczbaZdarzen > 0)
        return K().ZapytajTak(QStringLiteral("Uwaga"), QStringLiteral("UWAGA! Liczba zdarzeń medycznych do wysłania [") +
                                                           QString::number(LiczbaZdarzen) +
                                                           QStringLiteral("]\r\n\r\nCzy zamknąć Mirovel?"));
    return true;
}

void TFormWizyty::Zamknij1Click()
{
    close();
}

void TFormWizyty::closeEvent(QCloseEvent* e)
{
    // For a visible window the base method calls reject(), and if the window is still visible
    // afterwards it ignores the event. A refusal in FormCloseQuery() therefore keeps the window
    // open without any code here.
    QDialog::closeEvent(e);
}

void TFormWizyty::reject()
{
    // The ways of closing meet here, so the question is asked in this one place. The column widths
    // are saved once the closing is agreed, while the table still exists.
    if (!FormCloseQuery())
        return;
    ZapiszSzerokosci();
    QDialog::reject();
}

void TFormWizyty::keyPressEvent(QKeyEvent* e)
{
    // Escape does not close the office window.
    if (e->key() == Qt::Key_Escape) {
        // The base class would answer Escape with reject(). Returning here also keeps the key from
        // FormShortCut().
        e->accept();
        return;
    }
    // The window's own shortcuts see the key first, and the dialog's usual handling follows
    // whatever they did with it.
    FormShortCut(e);
    QDialog::keyPressEvent(e);
}

// Organisation, application, group and key must be the same as in UstawSiatke(), which reads this
// value when the window is built; otherwise the saved widths would not be found.
void TFormWizyty::ZapiszSzerokosci()
{
    QSettings s(QStringLiteral("Vantiro"), QStringLiteral("Mirovel"));
    s.beginGroup(QStringLiteral("LISTA_PACJENTOW"));
    s.setValue(QStringLiteral("Kolumny"), DBAdvGrid1->horizontalHeader()->saveState());
}

// Helpers ----------------------------------------------------------------------------------------------

mir::PytaniaIKomunikaty& TFormWizyty::K()
{
    // Messages go to the object set from outside, if there is one, and otherwise to the common
    // one. Code of this window should ask through K() and not use Komunikaty directly, as that
    // pointer may be null.
    return Komunikaty ? *Komunikaty : mir::KomunikatyStartu();
}


#include "moc_TFormWizyty.cpp"
