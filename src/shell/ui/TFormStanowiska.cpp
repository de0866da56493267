/*
 * Builds the configuration window in code and carries values between its controls and the database
 * behind MirDM. The constructor makes the tab pages and wires their signals but loads nothing:
 * Przygotuj has to run before the window is used, to fill the pages and open the station list.
 * That list is the query MirDM->ADOQueryStanowiska, and the station commands act on its current
 * record, while filter and sort changes meet in ZmianaFiltru, which rebuilds and reopens it. The
 * value pages are saved through ZapiszStrone, with PokazaneWartosci, the values as last loaded,
 * passed along beside the new ones. Several dialogs can be replaced by function members, which are
 * tried before the real window.
 */
#include "shell/ui/TFormStanowiska.h"

#include "patients/ImportCSV.h"
#include "shell/UruchomienieModulu.h"
#include "visits/PlikiPomocnicze.h"
#include "data/db/TADOQuery.h"

#include <QtCore/QDir>
#include <QtCore/QEventLoop>

#include "data/widgets/OknoPracy.h"
#include <QtCore/QSignalBlocker>
#include <QtGui/QIntValidator>
#include <QtGui/QShowEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <thread>

#include "data/schema/AktualizacjaBazy.h"
#include "data/widgets/DataSetModel.h"
#include "data/db/DbConnection.h"
#include "data/widgets/Kontrolki.h"
#include "data/db/MirovelBazaModule.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/slowniki/Slowniki.h"
#include "data/widgets/TWaitCursor.h"
#include "data/util/UTILStrStrList.h"
#include "data/stanowiska/WartosciBazy.h"
#include "data/ui/Upytanie.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiPacjentow.h"
#include "data/uslugi/UslugiPodpisu.h"
#include "data/uslugi/UslugiWizyt.h"
#include "shell/EksportCSV.h"
#include "stats/EksportTabeliCSV.h"
#include "shell/Konfiguracja.h"
#include "shell/StronyWWW.h"
#include "shell/ui/Okna.h"
#include "shell/ui/PasswordDlg.h"
#include "shell/ui/Stanowisko.h"

namespace {

// Leaves out archived patients. importCSV runs it on the patient query when the import ends, so
// the text has to stay the same selection the rest of the program expects there.
const QString kPacjenciBezArchiwum = QStringLiteral("select * from kartoteka where archiwum=0 order by nazwisko, imie");
const QString kBladSzczegoly = QStringLiteral("\r\n\r\nBłąd:\r\n");

// Sets the object name and returns the same pointer with its own type, so a widget can be created,
// named and stored in one expression. Ownership stays with the parent given at construction. The
// name is read as Latin-1, one byte for a character, so it must not hold Polish letters.
template <class T>
T* Nazwij(T* w, const char* nazwa)
{
    w->setObjectName(QLatin1String(nazwa));
    return w;
}

QPushButton* Przycisk(const QString& tekst, const char* nazwa, QWidget* rodzic)
{
    return Nazwij(new QPushButton(tekst, rodzic), nazwa);
}

QCheckBox* Znacznik(const QString& tekst, const char* nazwa, QWidget* rodzic)
{
    return Nazwij(new QCheckBox(tekst, rodzic), nazwa);
}

QLineEdit* Pole(const char* nazwa, QWidget* rodzic)
{
    return Nazwij(new QLineEdit(rodzic), nazwa);
}

}  // namespace

// The pages are created without a parent; addTab hands each one to the tab widget, which owns it
// from then on. The order of the addTab calls is the order of the tabs, while later code finds a
// page by its pointer through indexOf, so tabs can be moved without touching FormActivate.
TFormStanowiska::TFormStanowiska(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormStanowiska"));
    setWindowTitle(QStringLiteral("Konfiguracja programu"));
    resize(900, 620);

    auto* uklad = new QVBoxLayout(this);
    AdvOfficePager1 = Nazwij(new QTabWidget(this), "AdvOfficePager1");
    uklad->addWidget(AdvOfficePager1);
    AdvOfficePageStanowiska = ZbudujStanowiska();
    AdvOfficePageUstawienia = ZbudujUstawienia();
    AdvOfficePageRezerwacje = ZbudujRezerwacje();
    AdvOfficePageKarta = ZbudujKarte();
    AdvOfficePageAdministracja = ZbudujAdministracje();
    AdvOfficePager1->addTab(AdvOfficePageStanowiska, QStringLiteral("  Stanowiska   "));
    AdvOfficePager1->addTab(AdvOfficePageUstawienia, QStringLiteral("  Ustawienia  "));
    AdvOfficePager1->addTab(AdvOfficePageRezerwacje, QStringLiteral("Rezerwacje on-line (Selvaro)"));
    AdvOfficePager1->addTab(AdvOfficePageKarta, QStringLiteral("Karta stałego klienta"));
    AdvOfficePager1->addTab(AdvOfficePageAdministracja, QStringLiteral("Administracja"));
}

TFormStanowiska::~TFormStanowiska() = default;

// ---------------------------------------------------------------------------------------------------------
// Building the pages

QWidget* TFormStanowiska::ZbudujStanowiska()
{
    auto* strona = Nazwij(new QWidget, "AdvOfficePageStanowiska");
    auto* uklad = new QVBoxLayout(strona);

    auto* filtr = new QHBoxLayout;
    filtr->addWidget(new QLabel(QStringLiteral("Nazwa stanowiska"), strona));
    AdvOfficeComboBoxNAZWA = Nazwij(new QComboBox(strona), "AdvOfficeComboBoxNAZWA");
    AdvOfficeComboBoxNAZWA->setEditable(true);
    // What is typed here is a filter text read by ZmianaFiltru, not a new entry; without NoInsert,
    // Enter would add it to the drop-down list.
    AdvOfficeComboBoxNAZWA->setInsertPolicy(QComboBox::NoInsert);
    AdvOfficeComboBoxNAZWA->setMinimumWidth(220);
    filtr->addWidget(AdvOfficeComboBoxNAZWA);
    AdvOfficeComboBoxStatus = Nazwij(new QComboBox(strona), "AdvOfficeComboBoxStatus");
    // ZmianaFiltru casts the chosen index straight to mir::StatusStanowisk, so the order of these
    // items has to match the values of that enumeration. The items go in before the signal is
    // connected below, so filling the box does not run the query.
    AdvOfficeComboBoxStatus->addItems(mir::PozycjeStatusuStanowisk());
    filtr->addWidget(AdvOfficeComboBoxStatus);
    AdvGlowButton5 = Przycisk(QStringLiteral("Usuń filtr"), "AdvGlowButton5", strona);
    AdvGlowButton5->setToolTip(QStringLiteral("Usuń filtr"));
    filtr->addWidget(AdvGlowButton5);
    AdvGlowButton2 = Przycisk(QStringLiteral("Wybierz funkcję ..."), "AdvGlowButton2", strona);
    filtr->addWidget(AdvGlowButton2);
    filtr->addStretch();
    uklad->addLayout(filtr);

    auto* polecenia = new QHBoxLayout;
    AdvGlowButtonDodaj = Przycisk(QStringLiteral("Dodaj"), "AdvGlowButtonDodaj", strona);
    AdvGlowButtonEdytuj = Przycisk(QStringLiteral("Edytuj"), "AdvGlowButtonEdytuj", strona);
    AdvGlowButtonUsun = Przycisk(QStringLiteral("Usuń"), "AdvGlowButtonUsun", strona);
    AdvGlowButtonWybierz = Przycisk(QStringLiteral("Wybierz"), "AdvGlowButtonWybierz", strona);
    // Shown by Przygotuj when the window is opened for choosing a station.
    AdvGlowButtonWybierz->setVisible(false);
    for (QPushButton* b : {AdvGlowButtonDodaj, AdvGlowButtonEdytuj, AdvGlowButtonUsun, AdvGlowButtonWybierz})
        polecenia->addWidget(b);
    polecenia->addStretch();
    uklad->addLayout(polecenia);

    DBAdvGridNabywcy = Nazwij(new QTableView(strona), "DBAdvGridNabywcy");
    DBAdvGridNabywcy->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBAdvGridNabywcy->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are not edited in place: a double click is taken by DBAdvGridNabywcyDblClickCell, and
    // changes to a station go through the editor opened by OtworzEdytor.
    DBAdvGridNabywcy->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBAdvGridNabywcy->setContextMenuPolicy(Qt::CustomContextMenu);
    DBAdvGridNabywcy->verticalHeader()->setDefaultSectionSize(22);
    DBAdvGridNabywcy->verticalHeader()->setFixedWidth(14);  // the narrow indicator column
    DBAdvGridNabywcy->horizontalHeader()->setSectionsClickable(true);
    DBAdvGridNabywcy->horizontalHeader()->setStretchLastSection(true);
    // The window may be built while MirDM is still null. The model then starts without a data set,
    // and Przygotuj attaches it later.
    m_model = new mir::DataSetModel(MirDM ? &MirDM->ADOQueryStanowiska : nullptr, this);
    // The columns have to be set before the width loop below, which asks the model for their count
    // and captions.
    m_model->SetColumns(mir::PolaListyStanowisk(), mir::TytulyListyStanowisk());
    DBAdvGridNabywcy->setModel(m_model);
    // Every caption whole (with room for the sort arrow); the name gets the most room.
    {
        QHeaderView* naglowek = DBAdvGridNabywcy->horizontalHeader();
        const int szerokosci[] = {50, 260, 140};
        // Room beside the caption: the header margin on both sides plus 20 pixels. With a margin
        // of 4 this is 28, so a caption 30 pixels wide in the first column needs 58 and wins over
        // the listed 50, while in the second column the listed 260 stays.
        const int zapas = 2 * naglowek->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, naglowek) + 20;
        // Bounded by both the model and the array, so a column added to the list without a width
        // here keeps its default size and nothing is read past the end of szerokosci. The last
        // column is stretched by the header in any case.
        for (int i = 0; i < m_model->columnCount() && i < int(std::size(szerokosci)); ++i) {
            const QString tytul = m_model->headerData(i, Qt::Horizontal).toString();
            naglowek->resizeSection(i, std::max(szerokosci[i], naglowek->fontMetrics().horizontalAdvance(tytul) + zapas));
        }
    }
    uklad->addWidget(DBAdvGridNabywcy, 1);

    PopupMenu1 = Nazwij(new QMenu(this), "PopupMenu1");
    Dodaj1 = PopupMenu1->addAction(QStringLiteral("Dodaj ..."));
    Edytuj1 = PopupMenu1->addAction(QStringLiteral("Edytuj ..."));
    Usun1 = PopupMenu1->addAction(QStringLiteral("Usuń"));
    PopupMenu1->addSeparator();
    Edytujlistusug1 = PopupMenu1->addAction(QStringLiteral("Słownik nazw wizyt ..."));
    PopupMenu1->addSeparator();
    MenuPrzypiszZUsunietych =
        PopupMenu1->addAction(QStringLiteral("Przypisz wszystkie wizyty z usuniętych stanowisk do tego stanowiska ..."));
    Przypiszwszystkiewizytydotegostanowiska1 =
        PopupMenu1->addAction(QStringLiteral("Przypisz wszystkie wizyty do tego stanowiska ..."));
    Przypiszwszystkiesownikidotegostanowiska1 =
        PopupMenu1->addAction(QStringLiteral("Przypisz wszystkie wpisy w słownikach do tego stanowiska ..."));
    PopupMenu1->addSeparator();
    UstawZmiehasodostpudomoduu1 = PopupMenu1->addAction(QStringLiteral("Ustaw / Zmień hasło dostępu do modułu"));
    Dodaj1->setObjectName(QStringLiteral("Dodaj1"));
    Edytuj1->setObjectName(QStringLiteral("Edytuj1"));
    Usun1->setObjectName(QStringLiteral("Usun1"));
    Edytujlistusug1->setObjectName(QStringLiteral("Edytujlistusug1"));
    MenuPrzypiszZUsunietych->setObjectName(QStringLiteral("MenuPrzypiszZUsunietych"));
    Przypiszwszystkiewizytydotegostanowiska1->setObjectName(QStringLiteral("Przypiszwszystkiewizytydotegostanowiska1"));
    Przypiszwszystkiesownikidotegostanowiska1->setObjectName(QStringLiteral("Przypiszwszystkiesownikidotegostanowiska1"));
    UstawZmiehasodostpudomoduu1->setObjectName(QStringLiteral("UstawZmiehasodostpudomoduu1"));

    // The signal comes with each change of the text, so the list is queried again at each
    // keystroke. The slot takes no argument, which lets the status box below share it although its
    // signal carries an int.
    connect(AdvOfficeComboBoxNAZWA, &QComboBox::editTextChanged, this, &TFormStanowiska::AdvOfficeComboBoxNAZWAChange);
    // qOverload names the int form of the signal, which Qt 5 also has with a text argument;
    // without it the address would be ambiguous there.
    connect(AdvOfficeComboBoxStatus, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &TFormStanowiska::AdvOfficeComboBoxNAZWAChange);
    connect(AdvGlowButton5, &QPushButton::clicked, this, &TFormStanowiska::AdvGlowButton5Click);
    connect(AdvGlowButton2, &QPushButton::clicked, this, &TFormStanowiska::AdvGlowButton2Click);
    connect(AdvGlowButtonDodaj, &QPushButton::clicked, this, &TFormStanowiska::DodajTowar);
    connect(AdvGlowButtonEdytuj, &QPushButton::clicked, this, &TFormStanowiska::EdytujTowar);
    connect(AdvGlowButtonUsun, &QPushButton::clicked, this, &TFormStanowiska::UsunTowarZListy);
    connect(AdvGlowButtonWybierz, &QPushButton::clicked, this, &TFormStanowiska::WybierzClick);
    connect(Dodaj1, &QAction::triggered, this, &TFormStanowiska::DodajTowar);
    connect(Edytuj1, &QAction::triggered, this, &TFormStanowiska::EdytujTowar);
    connect(Usun1, &QAction::triggered, this, &TFormStanowiska::UsunTowarZListy);
    connect(Edytujlistusug1, &QAction::triggered, this, &TFormStanowiska::Edytujlistusug1Click);
    connect(MenuPrzypiszZUsunietych, &QAction::triggered, this, &TFormStanowiska::MenuPrzypiszZUsunietychClick);
    connect(Przypiszwszystkiewizytydotegostanowiska1, &QAction::triggered, this,
            &TFormStanowiska::Przypiszwszystkiewizytydotegostanowiska1Click);
    connect(Przypiszwszystkiesownikidotegostanowiska1, &QAction::triggered, this,
            &TFormStanowiska::Przypiszwszystkiesownikidotegostanowiska1Click);
    connect(UstawZmiehasodostpudomoduu1, &QAction::triggered, this, &TFormStanowiska::UstawZmiehasodostpudomoduu1Click);
    // For a scroll area such as the table the position comes in viewport coordinates. Mapping it
    // from the table itself would shift the menu by the height of the header and the width of the
    // indicator column.
    connect(DBAdvGridNabywcy, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(DBAdvGridNabywcy->viewport()->mapToGlobal(p)); });
    // The index of the clicked cell is dropped: the handler works with the data set's current
    // record, as the buttons and the menu do.
    connect(DBAdvGridNabywcy, &QAbstractItemView::doubleClicked, this, &TFormStanowiska::DBAdvGridNabywcyDblClickCell);
    connect(DBAdvGridNabywcy->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TFormStanowiska::NaglowekKlikniety);
    m_model->PolaczZWidokiem(DBAdvGridNabywcy);
    return strona;
}

QWidget* TFormStanowiska::ZbudujUstawienia()
{
    auto* strona = Nazwij(new QWidget, "AdvOfficePageUstawienia");
    auto* uklad = new QVBoxLayout(strona);

    GroupBoxWidocznosc = Nazwij(new QGroupBox(QStringLiteral("   Widoczność wizyt z innych stanowisk   "), strona),
                                "GroupBoxWidocznosc");
    auto* grupa = new QVBoxLayout(GroupBoxWidocznosc);
    AdvOfficeRadioButtonWszystkie = Nazwij(new QRadioButton(QStringLiteral("pokazuj wszystkie wizyty"), GroupBoxWidocznosc),
                                           "AdvOfficeRadioButtonWszystkie");
    AdvOfficeRadioButtonGrupa = Nazwij(
        new QRadioButton(QStringLiteral("Na wybranym stanowisku pokaż tylko wizyty z tego stanowiska oraz z tych, które są "
                                        "tego samego typu (np. tylko ginekologicznych)"),
                         GroupBoxWidocznosc),
        "AdvOfficeRadioButtonGrupa");
    // Radio buttons with a common parent exclude each other, so checking this one is enough to
    // define the pair until WypelnijStrony sets the stored choice.
    AdvOfficeRadioButtonWszystkie->setChecked(true);
    grupa->addWidget(AdvOfficeRadioButtonWszystkie);
    grupa->addWidget(AdvOfficeRadioButtonGrupa);
    uklad->addWidget(GroupBoxWidocznosc);

    // Each visible check box of this page is tied to one field of mir::StronaUstawien in two
    // places: WypelnijStrony sets it and AdvGlowButton6Click reads it back. A new option needs
    // both, or a save would write a value the user never saw.
    AdvOfficeCheckBoxEdycjaDanychWizyty =
        Znacznik(QStringLiteral("Pozwól na edycję danych (zwolnienia, procedury) z poprzednich wizyt"),
                 "AdvOfficeCheckBoxEdycjaDanychWizyty", strona);
    AdvOfficeCheckBoxBlokadaEdycja =
        Znacznik(QStringLiteral("Zablokuj możliwość edycji wizyty po 2 godzinach od daty jej wprowadzenia"),
                 "AdvOfficeCheckBoxBlokadaEdycja", strona);
    AdvOfficeCheckBoxSlowniki = Znacznik(QStringLiteral("Każde stanowisko ma swoje własne zestawy słowników"),
                                         "AdvOfficeCheckBoxSlowniki", strona);
    AdvOfficeCheckBoxOgraniczWydruk =
        Znacznik(QStringLiteral("Zablokuj możliwość tworzenia zestawień w module Rezerwacji za okres większy niż 31 dni i "
                                "sprzed 65 dni "),
                 "AdvOfficeCheckBoxOgraniczWydruk", strona);
    AdvOfficeCheckBoxNazwaWizytyWylaczEdycje =
        Znacznik(QStringLiteral("Dane wizyty - Wyłącz możliwość edycji nazwy wizyty [nazwa wizyty może być tylko wybrana "
                                "ze słownika]"),
                 "AdvOfficeCheckBoxNazwaWizytyWylaczEdycje", strona);
    AdvOfficeCheckBoxJednostkaKierujacaWylaczEdycje =
        Znacznik(QStringLiteral("Dane wizyty - Wyłącz możliwość edycji jednostki kierującej "),
                 "AdvOfficeCheckBoxJednostkaKierujacaWylaczEdycje", strona);
    AdvOfficeCheckBoxDostepDoModuluRejestracjaBezLogowwania =
        Znacznik(QStringLiteral("Dostęp do modułu Rejestracja bez logowania"),
                 "AdvOfficeCheckBoxDostepDoModuluRejestracjaBezLogowwania", strona);
    AdvOfficeCheckBoxAllowDoublePesel =
        Znacznik(QStringLiteral("Dane pacjenta - pozwól na duplikaty numerów PESEL podczas edycji (dzięki czemu można "
                                "scalić pacjentów)"),
                 "AdvOfficeCheckBoxAllowDoublePesel", strona);
    AdvOfficeCheckBoxAktualizujStatusRezerwacji =
        Znacznik(QStringLiteral("Aktualizuj status rezerwacji po utworzeniu wizyty"),
                 "AdvOfficeCheckBoxAktualizujStatusRezerwacji", strona);
    AdvOfficeCheckBoxUsuwajZalaczniki =
        Znacznik(QStringLiteral("Pozwalaj na usuwanie wszystkich wpisów w dokumentacji zewnętrznej"),
                 "AdvOfficeCheckBoxUsuwajZalaczniki", strona);
    AdvOfficeCheckBoxSlownikKonfiguracja =
        Znacznik(QStringLiteral("Słownik nazw wizyt dostępny tylko z modułu Konfiguracja"),
                 "AdvOfficeCheckBoxSlownikKonfiguracja", strona);
    AdvOfficeCheckBoxSlownikKonfiguracja->setVisible(false);
    for (QCheckBox* c :
         {AdvOfficeCheckBoxEdycjaDanychWizyty, AdvOfficeCheckBoxBlokadaEdycja, AdvOfficeCheckBoxSlowniki,
          AdvOfficeCheckBoxOgraniczWydruk, AdvOfficeCheckBoxNazwaWizytyWylaczEdycje,
          AdvOfficeCheckBoxJednostkaKierujacaWylaczEdycje, AdvOfficeCheckBoxDostepDoModuluRejestracjaBezLogowwania,
          AdvOfficeCheckBoxAllowDoublePesel, AdvOfficeCheckBoxAktualizujStatusRezerwacji,
          AdvOfficeCheckBoxUsuwajZalaczniki, AdvOfficeCheckBoxSlownikKonfiguracja})
        uklad->addWidget(c);

    auto* przyciski = new QHBoxLayout;
    AdvGlowButton6 = Przycisk(QStringLiteral("Zapisz zmiany"), "AdvGlowButton6", strona);
    AdvGlowButtonHaslo =
        Przycisk(QStringLiteral("Zmień hasło dostępu do modułu Konfiguracja ..."), "AdvGlowButtonHaslo", strona);
    przyciski->addWidget(AdvGlowButton6);
    przyciski->addWidget(AdvGlowButtonHaslo);
    przyciski->addStretch();
    uklad->addLayout(przyciski);
    uklad->addStretch();

    connect(AdvGlowButton6, &QPushButton::clicked, this, &TFormStanowiska::AdvGlowButton6Click);
    // The same slot serves the menu entry on the station page. It changes the configuration
    // password and does not depend on the station selected in the list.
    connect(AdvGlowButtonHaslo, &QPushButton::clicked, this, &TFormStanowiska::UstawZmiehasodostpudomoduu1Click);
    return strona;
}

QWidget* TFormStanowiska::ZbudujRezerwacje()
{
    auto* strona = Nazwij(new QWidget, "AdvOfficePageRezerwacje");
    auto* uklad = new QVBoxLayout(strona);
    auto* formularz = new QFormLayout;
    AdvEditUlica = Pole("AdvEditUlica", strona);
    AdvEditKod = Pole("AdvEditKod", strona);
    AdvEditMSC = Pole("AdvEditMSC", strona);
    AdvEditTelefon = Pole("AdvEditTelefon", strona);
    AdvEditTelRez = Pole("AdvEditTelRez", strona);
    AdvEditMail = Pole("AdvEditMail", strona);
    AdvEditWWW = Pole("AdvEditWWW", strona);
    MemoNazwa = Nazwij(new QPlainTextEdit(strona), "MemoNazwa");
    MemoNazwa->setMaximumHeight(70);
    AdvEditLogin = Pole("AdvEditLogin", strona);
    AdvEditHaslo = Pole("AdvEditHaslo", strona);
    // Only the display is masked. text() still returns the full password, and that is what
    // AdvGlowButton9Click saves.
    AdvEditHaslo->setEchoMode(QLineEdit::Password);
    formularz->addRow(QStringLiteral("Ulica"), AdvEditUlica);
    formularz->addRow(QStringLiteral("Kod"), AdvEditKod);
    formularz->addRow(QStringLiteral("Miejscowość"), AdvEditMSC);
    formularz->addRow(QStringLiteral("Telefon"), AdvEditTelefon);
    formularz->addRow(QStringLiteral("Rejestracja"), AdvEditTelRez);
    formularz->addRow(QStringLiteral("E-mail"), AdvEditMail);
    formularz->addRow(QStringLiteral("Strona WWW"), AdvEditWWW);
    formularz->addRow(QStringLiteral("Nazwa mirovelu"), MemoNazwa);
    formularz->addRow(QStringLiteral("Login"), AdvEditLogin);
    formularz->addRow(QStringLiteral("Hasło"), AdvEditHaslo);
    AdvComboBoxTygodnie = Nazwij(new QComboBox(strona), "AdvComboBoxTygodnie");
    // The stored value is the text of the item and not its position. The position matters in one
    // case: WypelnijStrony falls back to index 1, here 8, when the stored text is not in the list,
    // so an item put in front would change that default.
    AdvComboBoxTygodnie->addItems({QStringLiteral("4"), QStringLiteral("8"), QStringLiteral("12"), QStringLiteral("16"),
                                   QStringLiteral("20"), QStringLiteral("24"), QStringLiteral("28")});
    formularz->addRow(QStringLiteral("Tygodnie"), AdvComboBoxTygodnie);
    AdvEditHasloWymiany = Pole("AdvEditHasloWymiany", strona);
    AdvEditHasloWymiany->setEchoMode(QLineEdit::Password);
    formularz->addRow(QStringLiteral("Hasło wymiany grafików"), AdvEditHasloWymiany);
    uklad->addLayout(formularz);

    AdvOfficeCheckBoxGrupuj = Znacznik(QStringLiteral("Grupuj stanowiska według typu"), "AdvOfficeCheckBoxGrupuj", strona);
    // Hidden, yet still filled by WypelnijStrony and read by AdvGlowButton9Click, so a save of
    // this page carries the stored setting along instead of clearing it.
    AdvOfficeCheckBoxGrupuj->setVisible(false);
    AdvOfficeCheckBoxTylkoUsers =
        Znacznik(QStringLiteral("Rezerwacje mogą być dokonywane tylko przez zarejestrowanych użytkowników"),
                 "AdvOfficeCheckBoxTylkoUsers", strona);
    AdvOfficeCheckBoxBlokujTermin = Znacznik(QStringLiteral("Blokuj na grafiku terminy potwierdzonych rezerwacji"),
                                             "AdvOfficeCheckBoxBlokujTermin", strona);
    uklad->addWidget(AdvOfficeCheckBoxGrupuj);
    uklad->addWidget(AdvOfficeCheckBoxTylkoUsers);
    uklad->addWidget(AdvOfficeCheckBoxBlokujTermin);

    // Stored under 500 and 510 and shown here, but nothing of the program uses them.
    AdvEditClientID = Pole("AdvEditClientID", strona);
    AdvEditSecretID = Pole("AdvEditSecretID", strona);
    AdvEditClientID->setVisible(false);
    AdvEditSecretID->setVisible(false);

    auto* przyciski = new QHBoxLayout;
    AdvGlowButton9 = Przycisk(QStringLiteral("Zapisz zmiany"), "AdvGlowButton9", strona);
    przyciski->addWidget(AdvGlowButton9);
    // These open nothing yet: the portal's texts are edited on the portal itself.
    for (const QString& t : {QStringLiteral("Opis mirovelu ..."), QStringLiteral("Nagłówek mirovelu ..."),
                             QStringLiteral("Sprawdź połączenie"),
                             QStringLiteral("Treść przy rezerwacji przez użytkowników ...")}) {
        auto* b = new QPushButton(t, strona);
        b->setEnabled(false);
        przyciski->addWidget(b);
    }
    przyciski->addStretch();
    uklad->addLayout(przyciski);
    uklad->addStretch();

    connect(AdvGlowButton9, &QPushButton::clicked, this, &TFormStanowiska::AdvGlowButton9Click);
    return strona;
}

QWidget* TFormStanowiska::ZbudujKarte()
{
    auto* strona = Nazwij(new QWidget, "AdvOfficePageKarta");
    auto* uklad = new QVBoxLayout(strona);
    auto* punkty = new QHBoxLayout;
    punkty->addWidget(new QLabel(QStringLiteral("Liczba punktów za wydaną 1 PLN"), strona));
    AdvEditLiczbaPunktow = Pole("AdvEditLiczbaPunktow", strona);
    // The validator limits typing to 0 to 999999 but lets the edit be left empty, so
    // ZapiszZmianyKarta still has the text checked before it writes. It belongs to the edit and
    // goes with it.
    AdvEditLiczbaPunktow->setValidator(new QIntValidator(0, 999999, AdvEditLiczbaPunktow));
    AdvEditLiczbaPunktow->setMaximumWidth(100);
    punkty->addWidget(AdvEditLiczbaPunktow);
    punkty->addStretch();
    uklad->addLayout(punkty);

    auto* progi = Nazwij(new QGroupBox(QStringLiteral("   Progi rabatowe   "), strona), "GroupBoxProgi");
    auto* ukladProgow = new QVBoxLayout(progi);
    // Column 0 is the discount and column 1 the points. WypelnijStrony, DopiszWierszProgow and
    // ZapiszZmianyKarta address the cells by these numbers, so the order cannot be changed here
    // alone.
    ValueListEditorProgi = Nazwij(new QTableWidget(0, 2, progi), "ValueListEditorProgi");
    ValueListEditorProgi->setHorizontalHeaderLabels({QStringLiteral("Rabat"), QStringLiteral("Punkty")});
    ValueListEditorProgi->horizontalHeader()->setStretchLastSection(true);
    ukladProgow->addWidget(ValueListEditorProgi);
    uklad->addWidget(progi, 1);

    auto* przyciski = new QHBoxLayout;
    AdvGlowButtonZapiszKarta = Przycisk(QStringLiteral("Zapisz zmiany"), "AdvGlowButtonZapiszKarta", strona);
    AdvGlowButton14 = Przycisk(QStringLiteral("Obsługa karty"), "AdvGlowButton14", strona);
    przyciski->addWidget(AdvGlowButtonZapiszKarta);
    przyciski->addWidget(AdvGlowButton14);
    przyciski->addStretch();
    uklad->addLayout(przyciski);

    connect(AdvGlowButtonZapiszKarta, &QPushButton::clicked, this, &TFormStanowiska::ZapiszZmianyKarta);
    connect(AdvGlowButton14, &QPushButton::clicked, this, &TFormStanowiska::AdvGlowButton14Click);
    // The editor always ends with one empty row to type a new threshold into.
    connect(ValueListEditorProgi, &QTableWidget::cellChanged, this, [this](int wiersz, int) {
        // Only a change in the last row can use up the empty one. With four rows, an edit in row 1
        // does nothing here, while an edit in row 3 asks DopiszWierszProgow for a new row, which
        // it adds only if row 3 now holds some text.
        if (wiersz == ValueListEditorProgi->rowCount() - 1)
            DopiszWierszProgow();
    });
    return strona;
}

QWidget* TFormStanowiska::ZbudujAdministracje()
{
    auto* strona = Nazwij(new QWidget, "AdvOfficePageAdministracja");
    auto* uklad = new QVBoxLayout(strona);

    auto* funkcje = Nazwij(new QGroupBox(QStringLiteral("  Funkcje administracyjne   "), strona), "GroupBoxFunkcje");
    auto* f = new QHBoxLayout(funkcje);
    AdvGlowButton15 = Przycisk(QStringLiteral("Eksport pacjentów do CSV"), "AdvGlowButton15", funkcje);
    // Both export buttons call AdvGlowButton15Click, which tells them apart by the tag of the
    // sender. EksportujDoCSV takes 2 as the patients and other values as the visits.
    UstawTag(AdvGlowButton15, 2);
    AdvGlowButton16 = Przycisk(QStringLiteral("Eksport wizyt do CSV"), "AdvGlowButton16", funkcje);
    UstawTag(AdvGlowButton16, 1);
    AdvGlowButtonImport = Przycisk(QStringLiteral("Import pacjentów i wizyt z CSV"), "AdvGlowButtonImport", funkcje);
    f->addWidget(AdvGlowButton15);
    f->addWidget(AdvGlowButton16);
    f->addWidget(AdvGlowButtonImport);
    uklad->addWidget(funkcje);

    auto* pliki = Nazwij(new QGroupBox(QStringLiteral("  Pliki pomocnicze  "), strona), "GroupBoxPlikiPomocnicze");
    auto* pp = new QHBoxLayout(pliki);
    ButtonPlikICD10 = Przycisk(QStringLiteral("Wczytaj bazę ICD-10..."), "ButtonPlikICD10", pliki);
    ButtonPlikICD9 = Przycisk(QStringLiteral("Wczytaj bazę ICD-9..."), "ButtonPlikICD9", pliki);
    ButtonPlikPisowni = Przycisk(QStringLiteral("Wczytaj słownik pisowni..."), "ButtonPlikPisowni", pliki);
    pp->addWidget(ButtonPlikICD10);
    pp->addWidget(ButtonPlikICD9);
    pp->addWidget(ButtonPlikPisowni);
    uklad->addWidget(pliki);

    auto* rejestracja = Nazwij(new QGroupBox(QStringLiteral("  Rejestracja  "), strona), "GroupBoxRejestracja");
    auto* r = new QHBoxLayout(rejestracja);
    AdvGlowButton17 = Przycisk(QStringLiteral("Usuń wpisy z rejestracji sprzed roku"), "AdvGlowButton17", rejestracja);
    r->addWidget(AdvGlowButton17);
    r->addStretch();
    uklad->addWidget(rejestracja);

    auto* podpis = Nazwij(new QGroupBox(QStringLiteral(" SignOnTab "), strona), "GroupBoxSignOnTab");
    auto* p = new QFormLayout(podpis);
    AdvEditSignSerwer = Pole("AdvEditSignSerwer", podpis);
    AdvEditSignClientID = Pole("AdvEditSignClientID", podpis);
    AdvEditSignClientSecret = Pole("AdvEditSignClientSecret", podpis);
    AdvEditSignClientSecret->setEchoMode(QLineEdit::Password);
    AdvEditSignOnTabX = Pole("AdvEditSignOnTabX", podpis);
    AdvEditSignOnTabY = Pole("AdvEditSignOnTabY", podpis);
    AdvComboBoxPodpisBiometryczny = Nazwij(new QComboBox(podpis), "AdvComboBoxPodpisBiometryczny");
    // The position of the chosen item, 0 to 2, is what the settings keep, so items must not be
    // reordered, and a new one belongs at the end. Position 1 is also the fallback in
    // WypelnijStrony.
    AdvComboBoxPodpisBiometryczny->addItems({QStringLiteral("nie (można podpisać palcem)"),
                                             QStringLiteral("tak/nie (można podpisać piórem lub palcem)"),
                                             QStringLiteral("tak (można podpisać tylko piórem)")});
    AdvGlowButtonSprawszZapisz = Przycisk(QStringLiteral("Zapisz"), "AdvGlowButtonSprawszZapisz", podpis);
    p->addRow(QStringLiteral("Serwer SignOnTab"), AdvEditSignSerwer);
    p->addRow(QStringLiteral("Client ID"), AdvEditSignClientID);
    p->addRow(QStringLiteral("Client Secret"), AdvEditSignClientSecret);
    p->addRow(QStringLiteral("Przesunięcie elementów X"), AdvEditSignOnTabX);
    p->addRow(QStringLiteral("Przesunięcie elementów Y"), AdvEditSignOnTabY);
    p->addRow(QStringLiteral("Podpis biometryczny"), AdvComboBoxPodpisBiometryczny);
    p->addRow(QString(), AdvGlowButtonSprawszZapisz);
    uklad->addWidget(podpis);

    auto* inne = new QHBoxLayout;
    AdvGlowButton18 = Przycisk(QStringLiteral("Utwórz indeksy w BD"), "AdvGlowButton18", strona);
    AdvGlowButtonRozpoznanie =
        Przycisk(QStringLiteral("Aktualizuj pole Rozpoznanie na podstawie Listy rozpoznań danej wizyty"),
                 "AdvGlowButtonRozpoznanie", strona);
    inne->addWidget(AdvGlowButton18);
    inne->addWidget(AdvGlowButtonRozpoznanie);
    inne->addStretch();
    uklad->addLayout(inne);

    GroupBoxInfakt = Nazwij(new QGroupBox(QStringLiteral("Faktura inFakt - API"), strona), "GroupBoxInfakt");
    auto* i = new QFormLayout(GroupBoxInfakt);
    AdvEditInfaktToken = Pole("AdvEditInfaktToken", GroupBoxInfakt);
    AdvEditInfaktSerwer = Pole("AdvEditInfaktSerwer", GroupBoxInfakt);
    AdvGlowButtonInfakt = Przycisk(QStringLiteral("Zapisz"), "AdvGlowButtonInfakt", GroupBoxInfakt);
    i->addRow(QStringLiteral("Token"), AdvEditInfaktToken);
    i->addRow(QStringLiteral("Server API"), AdvEditInfaktSerwer);
    i->addRow(QString(), AdvGlowButtonInfakt);
    GroupBoxInfakt->setVisible(false);
    uklad->addWidget(GroupBoxInfakt);
    uklad->addStretch();

    connect(AdvGlowButton15, &QPushButton::clicked, this, &TFormStanowiska::AdvGlowButton15Click);
    connect(AdvGlowButton16, &QPushButton::clicked, this, &TFormStanowiska::AdvGlowButton15Click);
    connect(AdvGlowButtonImport, &QPushButton::clicked, this, &TFormStanowiska::importCSV);
    // The kind travels as an int because WczytajPlikPomocniczy takes one and compares it with the
    // Rodzaj of each listed file. The three buttons differ in nothing else.
    connect(ButtonPlikICD10, &QPushButton::clicked, this,
            [this] { WczytajPlikPomocniczy(int(mir::RodzajPlikuPomocniczego::ICD10)); });
    connect(ButtonPlikICD9, &QPushButton::clicked, this,
            [this] { WczytajPlikPomocniczy(int(mir::RodzajPlikuPomocniczego::ICD9)); });
    connect(ButtonPlikPisowni, &QPushButton::clicked, this,
            [this] { WczytajPlikPomocniczy(int(mir::RodzajPlikuPomocniczego::Pisownia)); });
    connect(AdvGlowButton17, &QPushButton::clicked, this, &TFormStanowiska::AdvGlowButton17Click);
    connect(AdvGlowButtonSprawszZapisz, &QPushButton::clicked, this, &TFormStanowiska::AdvGlowButtonSprawszZapiszClick);
    connect(AdvGlowButton18, &QPushButton::clicked, this, &TFormStanowiska::AdvGlowButton18Click);
    connect(AdvGlowButtonRozpoznanie, &QPushButton::clicked, this, &TFormStanowiska::AktualizujpoleRejestracja);
    connect(AdvGlowButtonInfakt, &QPushButton::clicked, this, &TFormStanowiska::ZapiszInfakt);
    // textChanged also comes when the program itself sets a text, so filling the page enables the
    // save button just as typing does. Przygotuj therefore disables it again after WypelnijStrony.
    for (QLineEdit* e : {AdvEditSignSerwer, AdvEditSignClientID, AdvEditSignClientSecret, AdvEditSignOnTabX,
                         AdvEditSignOnTabY, AdvEditInfaktToken, AdvEditInfaktSerwer})
        connect(e, &QLineEdit::textChanged, this, &TFormStanowiska::AdvEditSignSerwerChange);
    connect(AdvComboBoxPodpisBiometryczny, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &TFormStanowiska::AdvEditSignSerwerChange);
    return strona;
}

// ---------------------------------------------------------------------------------------------------------
// Preparing and showing

void TFormStanowiska::Przygotuj(int idStanowiska, bool trybWyboru)
{
    Q_UNUSED(idStanowiska);
    // Prepares the one window object for another use: an old busy flag would make ZmianaFiltru
    // below return at once, and the choosing mode has to be set each time because the window may
    // have been opened for plain configuration before.
    m_zajety = false;
    m_trybWyboru = trybWyboru;
    AdvGlowButtonWybierz->setVisible(trybWyboru);
    setWindowTitle(QStringLiteral("Konfiguracja programu"));
    // Covers a window built before MirDM existed, or one whose model still points to another
    // query. When the data set is already the right one the model is left alone.
    if (MirDM && m_model->DataSet() != &MirDM->ADOQueryStanowiska)
        m_model->SetDataSet(&MirDM->ADOQueryStanowiska);
    // The three steps depend on their order: filling the pages fires the change signals that
    // enable the signature save button, so it is disabled after the filling. The list comes last
    // and opens with the filter text, status and sort order left from the previous use, since none
    // of them is reset here.
    WypelnijStrony();
    AdvGlowButtonSprawszZapisz->setEnabled(false);
    ZmianaFiltru();
}

// Choosing a station ends the window with mrYes, set in WybierzClick. Nothing is loaded by this
// call itself, so Przygotuj has to come before it.
int TFormStanowiska::ShowModal() { return Okna::PokazModalnie(*this); }

void TFormStanowiska::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Those must not reset the tabs; only a show asked for by the program does.
    if (!e->spontaneous())
        FormActivate();
}

void TFormStanowiska::FormActivate()
{
    // Makes the card and settings tabs and the four menu actions visible at each show by the
    // program. Code that wants one of them hidden has to hide it after this point, or the next
    // show brings it back.
    AdvOfficePager1->setTabVisible(AdvOfficePager1->indexOf(AdvOfficePageKarta), true);
    AdvOfficePager1->setTabVisible(AdvOfficePager1->indexOf(AdvOfficePageUstawienia), true);
    for (QAction* a : {MenuPrzypiszZUsunietych, Przypiszwszystkiewizytydotegostanowiska1,
                       Przypiszwszystkiesownikidotegostanowiska1, Edytujlistusug1})
        a->setVisible(true);
}

void TFormStanowiska::WypelnijStrony()
{
    if (!MirDM)
        return;
    // All pages are filled from this one reading, and the same object feeds PokazaneWartosci at
    // the end, so the values on the screen and the values a save compares against cannot come from
    // two different moments.
    const mir::WartosciKonfiguracji w = mir::CzytajWartosciKonfiguracji(MirDM->ADOBazaMirovel);

    const mir::StronaUstawien& u = w.Ustawienia;
    // Both calls are needed. In an exclusive group the checked button cannot be unchecked
    // directly, so for a stored false the first line has no effect and the second moves the mark
    // by checking the other button. For a stored true the first line does the work.
    AdvOfficeRadioButtonWszystkie->setChecked(u.WszystkieWizyty);
    AdvOfficeRadioButtonGrupa->setChecked(!u.WszystkieWizyty);
    AdvOfficeCheckBoxEdycjaDanychWizyty->setChecked(u.EdycjaDanychWizyty);
    AdvOfficeCheckBoxBlokadaEdycja->setChecked(u.BlokadaEdycji);
    AdvOfficeCheckBoxSlowniki->setChecked(u.Slowniki);
    AdvOfficeCheckBoxOgraniczWydruk->setChecked(u.OgraniczWydruk);
    AdvOfficeCheckBoxNazwaWizytyWylaczEdycje->setChecked(u.NazwaWizytyWylaczEdycje);
    AdvOfficeCheckBoxJednostkaKierujacaWylaczEdycje->setChecked(u.JednostkaKierujacaWylaczEdycje);
    AdvOfficeCheckBoxDostepDoModuluRejestracjaBezLogowwania->setChecked(u.RejestracjaBezLogowania);
    AdvOfficeCheckBoxAllowDoublePesel->setChecked(u.PozwolDuplikatyPesel);
    AdvOfficeCheckBoxAktualizujStatusRezerwacji->setChecked(u.AktualizujStatusRezerwacji);
    AdvOfficeCheckBoxUsuwajZalaczniki->setChecked(u.UsuwajZalaczniki);

    const mir::StronaRezerwacji& r = w.Rezerwacje;
    AdvEditUlica->setText(r.Ulica);
    AdvEditKod->setText(r.Kod);
    AdvEditMSC->setText(r.Miejscowosc);
    AdvEditTelefon->setText(r.Telefon);
    AdvEditTelRez->setText(r.TelefonRejestracji);
    AdvEditMail->setText(r.Mail);
    AdvEditWWW->setText(r.Www);
    MemoNazwa->setPlainText(r.Nazwa);
    AdvEditLogin->setText(r.Login);
    AdvEditHaslo->setText(r.Haslo);
    AdvOfficeCheckBoxGrupuj->setChecked(r.Grupuj);
    AdvOfficeCheckBoxTylkoUsers->setChecked(r.TylkoUzytkownicy);
    AdvOfficeCheckBoxBlokujTermin->setChecked(r.BlokujTermin);
    // An exact match only: a stored 12 is found at index 2, while a stored 6 or an empty value
    // gives -1 and falls back to index 1, which shows 8.
    const int tydzien = AdvComboBoxTygodnie->findText(r.Tygodnie, Qt::MatchExactly);
    AdvComboBoxTygodnie->setCurrentIndex(tydzien >= 0 ? tydzien : 1);
    AdvEditHasloWymiany->setText(r.HasloWymiany);
    AdvEditClientID->setText(r.ClientId);
    AdvEditSecretID->setText(r.ClientSecret);

    AdvEditLiczbaPunktow->setText(QString::number(mir::LiczbaPunktowNaStronie(w.Karta.LiczbaPunktow)));
    {
        // setItem emits cellChanged, and the handler would add its empty row as soon as the first
        // threshold was set. The next threshold would then land behind that empty row, leaving a
        // gap in the middle. The inner block ends the blocking before the signals are needed
        // again.
        const QSignalBlocker blokada(ValueListEditorProgi);
        // Removes the rows of the previous filling, the empty last one included; without it each
        // opening would append the thresholds once more.
        ValueListEditorProgi->setRowCount(0);
        for (const auto& [rabat, punkty] : mir::ProgiZTekstu(w.Karta.Progi)) {
            const int n = ValueListEditorProgi->rowCount();
            ValueListEditorProgi->insertRow(n);
            ValueListEditorProgi->setItem(n, 0, new QTableWidgetItem(rabat));
            ValueListEditorProgi->setItem(n, 1, new QTableWidgetItem(punkty));
        }
    }
    // Adds the row for typing. With no stored thresholds the table had no rows and now has this
    // one.
    DopiszWierszProgow();

    const mir::StronaPodpisu& p = w.Podpis;
    AdvEditSignSerwer->setText(p.Serwer);
    AdvEditSignClientID->setText(p.ClientId);
    AdvEditSignClientSecret->setText(p.ClientSecret);
    AdvEditSignOnTabX->setText(p.PrzesuniecieX);
    AdvEditSignOnTabY->setText(p.PrzesuniecieY);
    bool ok = false;
    // A text that is no number leaves ok false, and a number outside the list is refused by the
    // range test. So 2 selects the third item, while 3, -1 or an empty text select index 1.
    const int tryb = p.TrybBiometrii.trimmed().toInt(&ok);
    AdvComboBoxPodpisBiometryczny->setCurrentIndex(ok && tryb >= 0 && tryb < AdvComboBoxPodpisBiometryczny->count() ? tryb : 1);

    // What a save measures the user's edits against: the pages as shown, the lists' choices included.
    PokazaneWartosci = mir::TekstyStronUstawien(w);
    // insert replaces the entry under the same key with what the list really shows. For a stored 6
    // that is 8, so the fallback chosen above counts as shown and not as an edit made by the user.
    PokazaneWartosci.pokazane.insert(270, AdvComboBoxTygodnie->currentText());
    // The index is kept as text, the form the other entries are compared in, and it is taken after
    // the fallback for the same reason as the weeks.
    PokazaneWartosci.pokazane.insert(630, QString::number(AdvComboBoxPodpisBiometryczny->currentIndex()));
}

bool TFormStanowiska::ZapiszStrone(const std::function<bool()>& zapis)
{
    // Runs the writer at once and returns true only when it reports success. A plain false gives
    // the general message, and a write conflict brings its own text. Other exceptions are not
    // caught and reach the caller. In neither failure are the controls reloaded, so the typed
    // values stay in place.
    try {
        if (zapis())
            return true;
        Pokaz(QStringLiteral("Wystąpił błąd podczas zapisu ustawień. Zmiany nie zostały zapisane."));
    } catch (const mir::KonfliktZapisu& e) {
        // The page keeps what was typed; saving again applies it.
        Pokaz(QString::fromUtf8(e.what()));
    }
    return false;
}

void TFormStanowiska::DopiszWierszProgow()
{
    // Inserting the row sets its two cells, and each would emit cellChanged for the last row and
    // call this method again.
    const QSignalBlocker blokada(ValueListEditorProgi);
    const int n = ValueListEditorProgi->rowCount();
    if (n > 0) {
        const QTableWidgetItem* a = ValueListEditorProgi->item(n - 1, 0);
        const QTableWidgetItem* b = ValueListEditorProgi->item(n - 1, 1);
        // A cell never filled has no item at all, so a null pointer counts as empty just as an
        // empty text does. The row is still free only if both cells are: with 10 in the discount
        // and nothing in the points it is in use, and another row follows.
        if ((!a || a->text().isEmpty()) && (!b || b->text().isEmpty()))
            return;
    }
    // Row n is one past the old last row, so it becomes the new last one. The table takes
    // ownership of the two items.
    ValueListEditorProgi->insertRow(n);
    ValueListEditorProgi->setItem(n, 0, new QTableWidgetItem);
    ValueListEditorProgi->setItem(n, 1, new QTableWidgetItem);
}

// ---------------------------------------------------------------------------------------------------------
// Messages

void TFormStanowiska::Pokaz(const QString& tekst) { mir::KomunikatyLubOkienne(Komunikaty).Pokaz(tekst); }

// Asks before deleting a station and before the bulk assignments. Pytanie, when set, answers
// instead of the window, so code driving the form without a user has to set it before calling
// those commands.
bool TFormStanowiska::Zapytaj(const QString& tekst)
{
    if (Pytanie)
        return Pytanie(tekst);
    return Okno<TFormPytanie>().Zapytaj(tekst);
}

bool TFormStanowiska::ZapytajUwaga(const QString& tekst)
{
    // Goes through Komunikaty, the same channel as Pokaz, and not through Pytanie. Replacing one
    // of the two does not silence the questions of the other.
    return mir::KomunikatyLubOkienne(Komunikaty).ZapytajTak(QStringLiteral("Uwaga"), tekst);
}

// ---------------------------------------------------------------------------------------------------------
// Station list

bool TFormStanowiska::ListaPusta()
{
    // The order of the tests matters: each one makes the next call possible. A result of false
    // also tells the caller that MirDM is not null and the query is open, which the station
    // commands rely on when they use both without testing again. A query that failed to open
    // counts as empty, so those commands return at once.
    return !MirDM || !MirDM->ADOQueryStanowiska.Active() || MirDM->ADOQueryStanowiska.IsEmpty();
}

// Returns -1 when the field cannot be read, for example from a closed query. A null MirDM is not
// covered by the catch, so callers test it first, directly or through ListaPusta.
int TFormStanowiska::BiezaceIdst()
{
    try {
        return MirDM->ADOQueryStanowiska.FieldByName(QStringLiteral("IDST")).AsInteger();
    } catch (const std::exception&) {
        return -1;
    }
}

// Used for the text of the questions. A failed reading gives an empty name, and as in BiezaceIdst
// the caller must have made sure that MirDM exists.
QString TFormStanowiska::BiezacaNazwa()
{
    try {
        return MirDM->ADOQueryStanowiska.FieldByName(QStringLiteral("NAZWA")).AsString();
    } catch (const std::exception&) {
        return {};
    }
}

// The one place that turns the filter boxes and the stored sort order into a query. Reopening does
// not bring the cursor back to its earlier record, so callers that need the same station keep its
// id and call Locate afterwards.
void TFormStanowiska::ZmianaFiltru()
{
    // m_zajety is set while AdvGlowButton5Click changes several filter controls, and the changes
    // must not be queried one by one.
    if (m_zajety || !MirDM)
        return;
    QVariantList parametry;
    // The statement and its parameters are produced by the same call and have to be used together,
    // which is why both are set again below. An index of -1, a status box with nothing selected,
    // is raised to 0, the first status.
    const QString sql = mir::ZapytanieStanowisk(AdvOfficeComboBoxNAZWA->currentText(),
                                                mir::StatusStanowisk(qMax(0, AdvOfficeComboBoxStatus->currentIndex())),
                                                m_sortowanie, parametry);
    mir::TADOQuery& q = MirDM->ADOQueryStanowiska;
    try {
        // The query is closed before its statement and parameters are replaced, and opened only
        // when both are in place.
        q.Close();
        q.SetSQL(sql);
        q.SetParams(parametry);
        q.Open();
    } catch (const std::exception&) {
        // The list stays empty; the statement is the program's own and fails only with the database.
    }
}

void TFormStanowiska::AdvOfficeComboBoxNAZWAChange() { ZmianaFiltru(); }

void TFormStanowiska::AdvGlowButton5Click()
{
    // Clearing the text and resetting the status each emit a signal synchronously, and each would
    // run the query. The flag swallows them, and the single call at the end reads both controls in
    // their final state.
    m_zajety = true;
    AdvOfficeComboBoxNAZWA->setEditText(QString());
    AdvOfficeComboBoxStatus->setCurrentIndex(0);
    m_zajety = false;
    ZmianaFiltru();
}

void TFormStanowiska::AdvGlowButton2Click()
{
    // The point is the lower left corner of the button, so the menu opens under it like a
    // drop-down list. It is the same menu as on a right click in the grid.
    PopupMenu1->popup(AdvGlowButton2->mapToGlobal(QPoint(0, AdvGlowButton2->height())));
}

// The direction comes from the last sort that took effect. The first click on a sortable column 1
// sorts ascending, the second finds the same column with m_sortMalejaco false and sorts
// descending, the third ascending again. A click on a different column starts with ascending.
void TFormStanowiska::NaglowekKlikniety(int kolumna)
{
    // A second click on the same title turns the order round.
    const bool malejaco = kolumna == m_sortKolumna ? !m_sortMalejaco : false;
    DBAdvGridNabywcy->horizontalHeader()->setSortIndicatorShown(true);
    DBAdvGridNabywcy->horizontalHeader()->setSortIndicator(kolumna, malejaco ? Qt::DescendingOrder : Qt::AscendingOrder);
    DBAdvGridNabywcyClickSort(kolumna, malejaco);
}

void TFormStanowiska::DBAdvGridNabywcyClickSort(int kolumna, bool malejaco)
{
    // An empty text means the column offers no order. The method then returns before touching the
    // stored state, so the query keeps its present sorting and the next click is still judged
    // against the last real sort.
    const QString sortowanie = mir::SortowanieStanowisk(kolumna, malejaco);
    if (sortowanie.isEmpty())
        return;
    m_sortKolumna = kolumna;
    m_sortMalejaco = malejaco;
    // Stored and not only applied, because ZmianaFiltru builds the statement anew at each filter
    // change and would otherwise lose the order.
    m_sortowanie = sortowanie;
    ZmianaFiltru();
}

// In choosing mode a double click means the same as Wybierz, otherwise it opens the editor. The
// mode is the one given to the last Przygotuj.
void TFormStanowiska::DBAdvGridNabywcyDblClickCell()
{
    if (m_trybWyboru)
        WybierzClick();
    else
        EdytujTowar();
}

void TFormStanowiska::WybierzClick()
{
    if (ListaPusta())
        return;
    // The station is not copied anywhere: the caller finds it as the current record of the station
    // query. On an empty list the window stays open, so mrYes implies that a record was there.
    done(mrYes);
}

bool TFormStanowiska::OtworzEdytor(bool nowy)
{
    // The replacement takes the place of the whole editor, and its result has the same weight:
    // false makes DodajTowar remove the station it has just added.
    if (EdytorStanowiska)
        return EdytorStanowiska();
    TFormStanowisko& edytor = Okno<TFormStanowisko>();
    edytor.Otworz(nowy);
    return edytor.exec() == QDialog::Accepted;
}

void TFormStanowiska::DodajTowar()
{
    if (!MirDM)
        return;
    mir::TADOQuery& q = MirDM->ADOQueryStanowiska;
    // Insert needs an open data set, and the list may be closed after a query that failed.
    if (!q.Active())
        ZmianaFiltru();
    int idst = -1;
    try {
        // The row is written before the editor opens, because the editor's immediate writes need
        // the id of an existing station. The price is that a cancelled editor has to be followed
        // by the removal further down.
        q.Insert();
        q.FieldByName(QStringLiteral("NAZWA")).SetAsString(QStringLiteral("Nowe Stanowisko"));
        q.Post();
        // The id is not assigned here, so it is read only after Post.
        idst = BiezaceIdst();
    } catch (const std::exception& e) {
        // Takes the data set out of the unfinished insert. An exception from Cancel itself is
        // swallowed so that the message below still reports the first error, the one that explains
        // why the station was not added.
        try {
            q.Cancel();
        } catch (const std::exception&) {
        }
        Pokaz(QStringLiteral("Nie można dodać stanowiska.") + kBladSzczegoly + QString::fromUtf8(e.what()));
        return;
    }
    if (OtworzEdytor(true)) {
        // The editor may have left the cursor elsewhere, so the new station is made current again.
        // The filter is not run again on this path, which would hide a name that does not match
        // it.
        q.Locate(QStringLiteral("IDST"), idst, false, false);
        return;
    }
    // Not confirmed: the row and whatever the editor wrote at once for it (working periods, colours) go.
    QString blad;
    // Becomes true only through a successful Commit. Each other way out of the block, be it a
    // transaction that did not start, a failed step or an exception, leaves it false and leads to
    // the fallback.
    bool usuniete = false;
    {
        mir::DbTransaction tr(MirDM->ADOBazaMirovel);
        try {
            // The conditions run from left to right: transaction open, dependent data removed,
            // cursor placed on the new station. Without the Locate, Delete would take whatever row
            // the cursor stands on, possibly another station.
            if (tr.Started() && mir::UsunDaneStanowiska(MirDM->ADOBazaMirovel, idst, &blad)
                && q.Locate(QStringLiteral("IDST"), idst, false, false)) {
                q.Delete();
                usuniete = tr.Commit(&blad);
            }
        } catch (const std::exception& e) {
            blad = QString::fromUtf8(e.what());
        }
    }
    if (!usuniete) {
        // The cursor could not take the row away: remove it by its id and read the list again.
        if (!mir::UsunStanowisko(MirDM->ADOBazaMirovel, idst, &blad))
            Pokaz(QStringLiteral("Nie można usunąć dodanego stanowiska.") + kBladSzczegoly + blad);
        // The list is read again whether or not the fallback succeeded, so it shows what the
        // database really holds.
        ZmianaFiltru();
    }
}

void TFormStanowiska::EdytujTowar()
{
    if (ListaPusta())
        return;
    // Kept before the editor opens, since ZmianaFiltru reopens the query and the position is lost.
    // If the new name no longer fits the filter, Locate finds nothing and the station is simply
    // not in the list. A cancelled editor leaves the list as it was.
    const int idst = BiezaceIdst();
    if (OtworzEdytor()) {
        ZmianaFiltru();
        MirDM->ADOQueryStanowiska.Locate(QStringLiteral("IDST"), idst, false, false);
    }
}

void TFormStanowiska::UsunTowarZListy()
{
    if (ListaPusta())
        return;
    if (!Zapytaj(QStringLiteral("Czy chcesz usunąć wybrane stanowisko?")))
        return;
    // Remembered for the failure path, where the list is read again and the cursor has to return
    // to this station.
    const int idst = BiezaceIdst();
    mir::TADOQuery& q = MirDM->ADOQueryStanowiska;
    QString blad;
    bool usuniete = false;
    {
        mir::DbTransaction tr(MirDM->ADOBazaMirovel);
        try {
            // The dependent data and the station row go in one transaction, the dependent data
            // first. If Delete throws, Commit is not reached and usuniete stays false.
            if (tr.Started() && mir::UsunDaneStanowiska(MirDM->ADOBazaMirovel, idst, &blad)) {
                q.Delete();
                usuniete = tr.Commit(&blad);
            }
        } catch (const std::exception& e) {
            blad = QString::fromUtf8(e.what());
        }
        // When the transaction could not be started, nothing above was tried and blad is still
        // empty, so the reason is taken from the connection.
        if (!tr.Started())
            blad = MirDM->ADOBazaMirovel.LastError();
    }
    if (!usuniete) {
        // The row may already be gone from the data set while the commit failed, so the list is
        // read again to show it, and the cursor returns to it. After a success neither is needed,
        // because q.Delete has removed the row from the open list.
        Pokaz(QStringLiteral("Nie można usunąć stanowiska.") + kBladSzczegoly + blad);
        ZmianaFiltru();
        q.Locate(QStringLiteral("IDST"), idst, false, false);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Popup menu

void TFormStanowiska::Edytujlistusug1Click()
{
    if (ListaPusta())
        return;
    // Set before the window opens, so that the dictionary is loaded anew for the station chosen
    // here.
    SlownikWizyt.PrzeladujSlownik = true;
    uslugi::TFormSlownikWybor& slownik = RejestrUslug().wizyty->FormSlownikWybor();
    slownik.UstawIdStanowiska(BiezaceIdst());
    slownik.UstawEdycjaDozwolona(true);
    // Permission to edit is given for this one showing. The destructor withdraws it on each way
    // out, an exception from the calls below included; a plain call after ShowModal would be
    // skipped then, and the next user of the same window could edit.
    struct Wyczysc {
        uslugi::TFormSlownikWybor& s;
        ~Wyczysc() { s.UstawEdycjaDozwolona(false); }
    } wyczysc{slownik};
    // The window is fully set up, station, permission and dictionary, before ShowModal, which
    // returns only when the user has closed it.
    slownik.UstawSlownik(QStringLiteral("Słownik nazw wizyt oraz procedur"), 1, QString(), false);
    slownik.ShowModal();
}

// The common part of the three bulk assignments: the question, the work and the report. The work
// gets the connection, the station's id and a place for the error text. It returns the number of
// changed rows or a negative number on failure, so 0 is a success in which nothing had to be
// changed.
void TFormStanowiska::Przypisz(const QString& pytanie, int (*praca)(mir::DbConnection&, int, QString*))
{
    if (ListaPusta())
        return;
    if (!Zapytaj(pytanie))
        return;
    QString blad;
    const int n = praca(MirDM->ADOBazaMirovel, BiezaceIdst(), &blad);
    if (n < 0)
        Pokaz(QStringLiteral("Wystąpił błąd. Nic nie zostało zmienione.") + kBladSzczegoly + blad);
    else
        Pokaz(QStringLiteral("Liczba zmienionych wpisów: ") + QString::number(n));
}

void TFormStanowiska::Przypiszwszystkiewizytydotegostanowiska1Click()
{
    // Przypisz makes the same test, but its arguments are evaluated first, and BiezacaNazwa uses
    // MirDM without checking it. The two methods below test the list here for the same reason.
    if (ListaPusta())
        return;
    Przypisz(QStringLiteral("Czy chcesz przypisać wszystkie wizyty do stanowiska [") + BiezacaNazwa()
                 + QStringLiteral("]?"),
             &mir::PrzypiszWszystkieWizyty);
}

void TFormStanowiska::MenuPrzypiszZUsunietychClick()
{
    if (ListaPusta())
        return;
    Przypisz(QStringLiteral("Czy chcesz przypisać wszystkie wizyty z usuniętych stanowisk\n do stanowiska [")
                 + BiezacaNazwa() + QStringLiteral("]?"),
             &mir::PrzypiszWizytyZUsunietych);
}

void TFormStanowiska::Przypiszwszystkiesownikidotegostanowiska1Click()
{
    if (ListaPusta())
        return;
    Przypisz(QStringLiteral("Czy chcesz przypisać wszystkie wpisy w słownikach [rozpoznania, zalecenia itp.] do "
                            "stanowiska [")
                 + BiezacaNazwa() + QStringLiteral("]?"),
             &mir::PrzypiszSlowniki);
}

void TFormStanowiska::UstawZmiehasodostpudomoduu1Click()
{
    if (!MirDM)
        return;
    QString stare, nowe;
    bool zmien = false;
    // The replacement fills both texts and returns whether the user went through with the change.
    // The real dialog reports the same three things through its members after it closes.
    if (ZmianaHasla) {
        zmien = ZmianaHasla(stare, nowe);
    } else {
        TPasswordDlg& dlg = Okno<TPasswordDlg>();
        dlg.ShowModal();
        zmien = dlg.Zmieniono;
        stare = dlg.StareHaslo;
        nowe = dlg.NoweHaslo;
    }
    if (!zmien)
        return;
    // The old password is checked and the new one stored in this one call. Any result other than
    // Poprawne ends in the same message, so a wrong old password is not told apart from a failed
    // write.
    if (SprawdzHasloKonfiguracji(*MirDM, stare, nowe, false) == WynikHasla::Poprawne)
        Pokaz(QStringLiteral("Hasło zostało zmienione!"));
    else
        Pokaz(QStringLiteral("Wystąpił błąd podczas zmiany hasła!"));
}

// ---------------------------------------------------------------------------------------------------------
// Value pages

void TFormStanowiska::AdvGlowButton6Click()
{
    if (!MirDM)
        return;
    mir::StronaUstawien s;
    // One button is enough, as the other is its opposite.
    s.WszystkieWizyty = AdvOfficeRadioButtonWszystkie->isChecked();
    s.EdycjaDanychWizyty = AdvOfficeCheckBoxEdycjaDanychWizyty->isChecked();
    s.BlokadaEdycji = AdvOfficeCheckBoxBlokadaEdycja->isChecked();
    s.Slowniki = AdvOfficeCheckBoxSlowniki->isChecked();
    s.OgraniczWydruk = AdvOfficeCheckBoxOgraniczWydruk->isChecked();
    s.NazwaWizytyWylaczEdycje = AdvOfficeCheckBoxNazwaWizytyWylaczEdycje->isChecked();
    s.JednostkaKierujacaWylaczEdycje = AdvOfficeCheckBoxJednostkaKierujacaWylaczEdycje->isChecked();
    s.RejestracjaBezLogowania = AdvOfficeCheckBoxDostepDoModuluRejestracjaBezLogowwania->isChecked();
    s.PozwolDuplikatyPesel = AdvOfficeCheckBoxAllowDoublePesel->isChecked();
    s.AktualizujStatusRezerwacji = AdvOfficeCheckBoxAktualizujStatusRezerwacji->isChecked();
    s.UsuwajZalaczniki = AdvOfficeCheckBoxUsuwajZalaczniki->isChecked();
    // The writer gets the values as loaded beside the new ones, which lets it find out what the
    // user changed on the page. The lambda runs before ZapiszStrone returns, so capturing the
    // local s by reference is sound.
    ZapiszStrone([&] { return mir::ZapiszStroneUstawien(MirDM->ADOBazaMirovel, s, PokazaneWartosci); });
    // Called after a failed save too. It gets the connection and not s, so values that were typed
    // but not saved do not pass through it.
    mir::OdswiezWartosciGlobalne(MirDM->ADOBazaMirovel);
}

void TFormStanowiska::AdvGlowButton9Click()
{
    if (!MirDM)
        return;
    mir::StronaRezerwacji s;
    s.Ulica = AdvEditUlica->text();
    s.Kod = AdvEditKod->text();
    s.Miejscowosc = AdvEditMSC->text();
    s.Telefon = AdvEditTelefon->text();
    s.TelefonRejestracji = AdvEditTelRez->text();
    s.Mail = AdvEditMail->text();
    s.Www = AdvEditWWW->text();
    // Plain text keeps the line breaks of a name written in several lines.
    s.Nazwa = MemoNazwa->toPlainText();
    s.Login = AdvEditLogin->text();
    s.Haslo = AdvEditHaslo->text();
    s.Grupuj = AdvOfficeCheckBoxGrupuj->isChecked();
    s.TylkoUzytkownicy = AdvOfficeCheckBoxTylkoUsers->isChecked();
    s.BlokujTermin = AdvOfficeCheckBoxBlokujTermin->isChecked();
    // The text of the item is saved, matching the search by text in WypelnijStrony. If the stored
    // value was unknown, the list shows the fallback and that is what is sent.
    s.Tygodnie = AdvComboBoxTygodnie->currentText();
    s.HasloWymiany = AdvEditHasloWymiany->text();
    ZapiszStrone([&] { return mir::ZapiszStroneRezerwacji(MirDM->ADOBazaMirovel, s, PokazaneWartosci); });
}

void TFormStanowiska::ZapiszZmianyKarta()
{
    if (!MirDM)
        return;
    QList<QPair<QString, QString>> progi;
    const int n = ValueListEditorProgi->rowCount();
    // A missing cell is read as an empty text. An empty row in the middle is not skipped: it goes
    // into progi and is left to the check below, and only the last row may be empty without
    // consequence. Rows of 5 and 100, 10 and 300, and an empty last one give two pairs.
    for (int w = 0; w < n; ++w) {
        const QTableWidgetItem* a = ValueListEditorProgi->item(w, 0);
        const QTableWidgetItem* b = ValueListEditorProgi->item(w, 1);
        const QString rabat = a ? a->text() : QString();
        const QString punkty = b ? b->text() : QString();
        // The editor's last empty row is where a new threshold would be typed, not a threshold.
        if (w == n - 1 && rabat.isEmpty() && punkty.isEmpty())
            break;
        progi.append({rabat, punkty});
    }
    // An empty result means the page is valid. The check comes before the first write, so a
    // refused page changes nothing in the database, and the typed values stay for correction.
    const QString blad = mir::SprawdzStroneKarty(AdvEditLiczbaPunktow->text(), progi);
    if (!blad.isEmpty()) {
        Pokaz(blad);
        return;
    }
    // Each threshold becomes one line with the discount before the equals sign and the points
    // after it, so the pairs above turn into 5=100 and 10=300. ZiTekstu order matters:
    // WypelnijStrony reads discount first as well.
    QStringList linie;
    for (const auto& [rabat, punkty] : progi)
        linie << rabat + QLatin1Char('=') + punkty;
    ZapiszStrone([&] {
        return mir::ZapiszStroneKarty(MirDM->ADOBazaMirovel, AdvEditLiczbaPunktow->text(), linie, PokazaneWartosci);
    });
}

void TFormStanowiska::AdvGlowButton14Click()
{
    uslugi::TFormKartaStalego& karta = RejestrUslug().pacjenci->FormKartaStalego();
    karta.UstawZWizyty(false);
    // No patient is chosen on this page, hence -1 and an empty name. The setters come before
    // ShowModal, which blocks until the window is closed.
    karta.UstawPacjenta(-1, QString(), true);
    karta.UstawPrzyciski();
    karta.ShowModal();
}

// ---------------------------------------------------------------------------------------------------------
// Administration page

void TFormStanowiska::AdvGlowButton15Click() { EksportujDoCSV(Tag(sender())); }

void TFormStanowiska::EksportujDoCSV(int tag)
{
    if (!MirDM)
        return;
    // The chosen file format as a position counted from 1, the form WariantEksportuCSV is called
    // with. It stays 1, the first format, unless the choice of file changes it.
    int wpis = 1;
    QString plik;
    if (WyborPlikuCSV) {
        plik = WyborPlikuCSV(wpis);
    } else {
        QFileDialog dlg(this, QStringLiteral("Eksport danych do pliku CSV"));
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        // A name typed without an extension gets this one.
        dlg.setDefaultSuffix(QStringLiteral("csv"));
        QStringList filtry;
        // The dialog gives back the chosen filter as the full text it was set with, so the list
        // with the added pattern is kept for the search below. Choosing the third filter gives
        // indexOf 2 and wpis 3.
        for (const QString& f : mir::FiltryEksportuCSV())
            filtry << f + QStringLiteral(" (*.csv)");
        dlg.setNameFilters(filtry);
        if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty()) {
            plik = dlg.selectedFiles().first();
            wpis = int(filtry.indexOf(dlg.selectedNameFilter())) + 1;
        }
    }
    // Covers a cancelled dialog and a replacement that returns no file alike.
    if (plik.isEmpty())
        return;
    const mir::TabelaCSV tabela = tag == 2 ? mir::TabelaCSV::Pacjenci : mir::TabelaCSV::Wizyty;
    const mir::WariantCSV wariant = mir::WariantEksportuCSV(wpis);

    // The rows are read in parts beside this thread, which writes them and turns the wait window meanwhile
    // ("Przerwij" there stops the export and keeps whatever file was there before).
    mir::WynikEksportuCSV wynik;
    {
        // The wait window lives only in this block, so it is gone before the result is shown.
        mir::OknoPracy praca(QStringLiteral("Trwa eksport danych. Proszę czekać..."));
        try {
            wynik = mir::statystyki::EksportujTabeleCSV(MirDM->ADOBazaMirovel, tabela, plik, wariant);
        } catch (const std::exception& e) {
            // An exception is turned into the same result as a reported failure, so the messages
            // below need to look at one object only.
            wynik.Sukces = false;
            wynik.Blad = QString::fromUtf8(e.what());
        }
        // Tested before the result, because a stopped export is the user's own wish and should
        // bring up no error message.
        if (praca.Przerwano())
            return;
    }

    // The empty table is tested first, as it is a success too and would otherwise get the general
    // message. The error text in wynik is used only in the last branch.
    if (wynik.Sukces && wynik.Wiersze == 0)
        Pokaz(QStringLiteral("Operacja została zakończona. Tabela nie zawiera danych: plik zawiera tylko wiersz z "
                             "nazwami kolumn."));
    else if (wynik.Sukces)
        Pokaz(QStringLiteral("Operacja została zakończona. Plik został utworzony."));
    else
        Pokaz(QStringLiteral("Wystąpił błąd podczas eksportu. Plik nie został utworzony.") + kBladSzczegoly + wynik.Blad);
}

void TFormStanowiska::importCSV()
{
    if (!MirDM)
        return;
    // The import sees archived patients too; afterwards the patient list is the usual one again.
    struct Przywroc {
        // The destructor runs when the method ends, also after an exception, so the patient query
        // cannot be left with the import's wider selection. The object has to be created before
        // the import is opened.
        mir::TADOQuery& q;
        ~Przywroc() { TMirDM::Wykonaj(q, kPacjenciBezArchiwum, true); }
    } przywroc{MirDM->ADOQPacjenci};
    mir::import::OtworzImportCSV(*MirDM, RejestrUslug().pacjenci->FormImportCSV());
}

void TFormStanowiska::WczytajPlikPomocniczy(int rodzaj)
{
    // The same files, questions and checks as at a launch; the spelling package only where the system has
    // no Polish dictionary of its own, as there.
    for (const mir::PlikPomocniczy& p : mir::PlikiPomocnicze()) {
        if (int(p.Rodzaj) != rodzaj)
            continue;
        // The loader calls the function below when it wants a path. The function holds p by
        // reference, which is valid only while this loop runs, so it must not be stored for later.
        // Both the replacement and the real dialog give an empty path when nothing was chosen.
        mir::WczytajPlikPomocniczyZDysku(
            p,
            [this, &p] {
                const QString tytul = QStringLiteral("Wskaż plik: ") + p.Nazwa;
                const QString filtr = mir::FiltrPlikuPomocniczego(p.Rodzaj);
                return WybierzPlik ? WybierzPlik(tytul, filtr)
                                   : QFileDialog::getOpenFileName(this, tytul, QDir::homePath(), filtr);
            },
            mir::KomunikatyLubOkienne(Komunikaty));
        // One file belongs to a kind, so the search ends here, whatever the outcome of the
        // loading. The message after the loop is reached only when the list has no file of the
        // requested kind.
        return;
    }
    Pokaz(QStringLiteral("Program używa słownika pisowni zainstalowanego w systemie."));
}

void TFormStanowiska::AdvGlowButton17Click()
{
    if (!MirDM)
        return;
    // The user confirms twice: here the intention, and below the actual number of entries, which
    // is counted only after the first answer.
    if (!ZapytajUwaga(QStringLiteral("Czy chcesz usunąć wpisy sprzed roku z modułu Rejestracja?\nPozostaną wpisy tylko "
                                     "z ostatniego roku.\n\nUwaga! Dane o wizytach nie zostaną usunięte.")))
        return;
    // Computed once and used for both the count and the deletion. Taking the date twice could
    // remove other entries than those announced if midnight passed while the question was open.
    const QDate granica = mir::GranicaStarychRezerwacji(QDate::currentDate());
    const int liczba = mir::LiczbaStarychRezerwacji(MirDM->ADOBazaMirovel, granica);
    if (liczba < 0)
        return;
    // With nothing to remove the second question is left out.
    if (liczba == 0) {
        Pokaz(QStringLiteral("Brak wpisów do usunięcia!"));
        return;
    }
    if (!ZapytajUwaga(QStringLiteral("Liczba wpisów do usunięcia: [") + QString::number(liczba)
                      + QStringLiteral("]. Czy chcesz je usunąć?")))
        return;
    if (mir::UsunStareRezerwacje(MirDM->ADOBazaMirovel, granica) >= 0)
        Pokaz(QStringLiteral("Wpisy zostały usunięte."));
}

void TFormStanowiska::AdvEditSignSerwerChange() { AdvGlowButtonSprawszZapisz->setEnabled(true); }

void TFormStanowiska::AdvGlowButtonSprawszZapiszClick()
{
    if (!MirDM)
        return;
    // Spaces around a copied address or key are removed once, so the connection attempt and the
    // saved account use the same texts.
    const QString serwer = AdvEditSignSerwer->text().trimmed();
    const QString id = AdvEditSignClientID->text().trimmed();
    const QString sekret = AdvEditSignClientSecret->text().trimmed();
    UTILStrStrList lista;
    bool pobrane = false;
    uslugi::TFormSignTab& sign = RejestrUslug().podpisy->FormSignTab();
    // Server and account are handed over before PobierzUrzadzenia, which works with them. They
    // come from the controls and not from the database, so the account is tried as typed, before
    // it is saved.
    sign.UstawSerwer(serwer, id, sekret);
    sign.UstawUzytkownika(QString(), QString());
    pobrane = sign.PobierzUrzadzenia(lista);
    // The account is saved whether or not the list could be fetched, so a server that does not
    // answer at the moment does not cost the user what was typed. The remaining settings of the
    // group follow in a second save.
    bool zapisane = ZapiszStrone([&] {
        return mir::ZapiszKontoPodpisu(MirDM->ADOBazaMirovel, serwer, id, sekret, PokazaneWartosci);
    });
    if (pobrane) {
        Pokaz(mir::TekstUzytkownikowPodpisu(lista));
        // Disabled only when the list was fetched; otherwise the button stays ready for another
        // attempt.
        AdvGlowButtonSprawszZapisz->setEnabled(false);
    }
    // The new save stands before the && and the earlier result after it. Turned round, a failed
    // account save would cut the expression short and the offsets and the pen setting would not be
    // written at all. zapisane ends true only if both saves succeeded.
    zapisane = ZapiszStrone([&] {
                   return mir::ZapiszUstawieniaPodpisu(MirDM->ADOBazaMirovel,
                                                       AdvComboBoxPodpisBiometryczny->currentIndex(),
                                                       AdvEditSignOnTabX->text(), AdvEditSignOnTabY->text(),
                                                       PokazaneWartosci);
               })
        && zapisane;
    // Comes last to overrule the disabling above: with the list fetched, the account saved and the
    // settings refused, the button was switched off and has to be usable again.
    if (!zapisane)
        AdvGlowButtonSprawszZapisz->setEnabled(true);
}

void TFormStanowiska::AdvGlowButton18Click()
{
    if (!MirDM)
        return;
    // Holds the names of the indexes that could not be created; an empty list means success. The
    // inner block ends the wait cursor before the message appears.
    QStringList nieudane;
    {
        TWaitCursor kursor;
        nieudane = OdbudujIndeksy(*MirDM);
    }
    if (nieudane.isEmpty())
        Pokaz(QStringLiteral("Indeksy zostały założone."));
    else
        Pokaz(QStringLiteral("Nie udało się założyć indeksów: ") + nieudane.join(QStringLiteral(", ")));
}

void TFormStanowiska::AktualizujpoleRejestracja()
{
    if (!MirDM)
        return;
    QString blad;
    // Declared outside the block because the block exists only to limit the wait cursor. It
    // receives its value there in each case, a negative number for a failure and otherwise the
    // number of updated entries, where 0 is a valid result.
    int n;
    {
        TWaitCursor kursor;
        n = mir::UzupelnijRozpoznania(MirDM->ADOBazaMirovel, &blad);
    }
    if (n < 0)
        Pokaz(QStringLiteral("Wystąpił błąd podczas aktualizacji pola Rozpoznanie. Nic nie zostało zmienione.")
              + kBladSzczegoly + blad);
    else
        Pokaz(QStringLiteral("Operacja została wykonana.\n\nLiczba aktualizacji: ") + QString::number(n));
}

void TFormStanowiska::ZapiszInfakt()
{
    // The invoicing service's group is hidden and keeps nothing.
}

#include "moc_TFormStanowiska.cpp"
