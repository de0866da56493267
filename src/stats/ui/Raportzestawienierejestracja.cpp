// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
#include "stats/ui/Raportzestawienierejestracja.h"

#include "data/db/MirovelBazaModule.h"
#include "data/stanowiska/Stanowiska.h"
#include "data/stanowiska/WartosciBazy.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiPacjentow.h"
#include "data/widgets/Kontrolki.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/widgets/OknoPracy.h"
#include "data/widgets/TWaitCursor.h"
#include "print/TFormCreateWydruk.h"
#include "shell/StronyWWW.h"
#include "shell/ui/Okna.h"
#include "shell/ui/UstawieniaProgramu.h"
#include "stats/EksportyCSV.h"
#include "stats/ui/KontrolkiRaportow.h"

#include <QtCore/QEvent>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

namespace st = mir::statystyki;
using st::Kalendarz;
using st::Opcja;
using st::Pole;

namespace {

// Hands back the pointer it was given in its own type W, so a control can be created, named and
// assigned in one expression. The name is read as Latin-1, so names outside that set would come
// out garbled.
template <typename W>
W* Nazwany(W* w, const char* nazwa)
{
    w->setObjectName(QString::fromLatin1(nazwa));
    return w;
}

// Filling an empty box makes Qt select its first entry, so a list made here starts at index 0 and
// callers that want another entry set it afterwards. With no entries, as for ComboBoxStanowisko,
// the index stays -1 until the list is loaded.
QComboBox* Lista(const char* nazwa, const QStringList& pozycje, QWidget* rodzic)
{
    auto* c = Nazwany(new QComboBox(rodzic), nazwa);
    c->addItems(pozycje);
    return c;
}

// Shifts a control right by ile pixels to show that it belongs to the option above it. The layout
// is created without a parent: the caller has to add it to another layout, which then owns it.
QHBoxLayout* Wciecie(QWidget* w, int ile = 20)
{
    auto* h = new QHBoxLayout;
    h->addSpacing(ile);
    h->addWidget(w, 1);
    return h;
}

}  // namespace

// Builds the controls, lays them out, connects them and last of all sets mode 1, which needs every
// control to exist already. Controls get their parent at creation, so Qt deletes them with the
// dialog.
TFormRaportZestawienieRejestracja::TFormRaportZestawienieRejestracja(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormRaportZestawienieRejestracja"));
    setWindowTitle(QStringLiteral("Zestawienie rezerwacji"));
    // CustomizeWindowHint drops the default title bar buttons, so just those listed here appear: a
    // title and a close button. The dialog also stays above the program's other windows.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint);

    GroupBox1 = Nazwany(new QGroupBox(QStringLiteral("Zakres wydruku"), this), "GroupBox1");
    const QDate dzis = QDate::currentDate();
    // The period starts as the whole current month. Its last day is found by going one month on
    // and one day back, which copes with any month length: in February 2024, 1 February becomes 1
    // March and then 29 February.
    const QDate pierwszy(dzis.year(), dzis.month(), 1);
    CheckBoxDataPoczatkowa = Pole("CheckBoxDataPoczatkowa", QStringLiteral("Data początkowa"), GroupBox1, true);
    DateTimePicker1 = Kalendarz("DateTimePicker1", pierwszy, GroupBox1);
    CheckBoxDataKoncowa = Pole("CheckBoxDataKoncowa", QStringLiteral("Data końcowa"), GroupBox1, true);
    DateTimePicker2 = Kalendarz("DateTimePicker2", pierwszy.addMonths(1).addDays(-1), GroupBox1);
    CheckBoxStatus = Pole("CheckBoxStatus", QStringLiteral("Tylko wybrany status"), GroupBox1, true);
    ComboBoxStatus = Lista("ComboBoxStatus",
                           {QStringLiteral("Nowa"), QStringLiteral("Oczekuje na wizytę"), QStringLiteral("Zakończona"),
                            QStringLiteral("Zapłacona")},
                           GroupBox1);
    // Index 2 is "Zakończona". Kontrolki passes on this position and not the text, so reordering
    // the entries would change the status a given choice stands for.
    ComboBoxStatus->setCurrentIndex(2);
    CheckBoxStanowisko = Pole("CheckBoxStanowisko", QStringLiteral("Tylko wybrane stanowisko"), GroupBox1, true);
    // Left empty here: WczytajListeStanowisk fills it each time the mode is set, storing the
    // station's id beside its name.
    ComboBoxStanowisko = Lista("ComboBoxStanowisko", {}, GroupBox1);
    ComboBoxStanowisko->setMaxVisibleItems(15);
    CheckBoxPacjent = Pole("CheckBoxPacjent", QStringLiteral("Wybrany pacjent"), GroupBox1);
    EditPacjent = Nazwany(new QLineEdit(GroupBox1), "EditPacjent");
    // The patient is chosen from the list of persons and cannot be typed, since the report goes by
    // IdPacjenta and free text would have no id behind it. The event filter makes a double click
    // open the same choice as ButtonWybierz.
    EditPacjent->setReadOnly(true);
    EditPacjent->installEventFilter(this);
    ButtonWybierz = Nazwany(new QPushButton(QStringLiteral("Wybierz"), GroupBox1), "ButtonWybierz");
    // Push buttons in a QDialog are auto-default, so a focused one would answer Enter. This is
    // turned off on the other buttons to leave Enter to BitBtn2.
    ButtonWybierz->setAutoDefault(false);
    LabelICD10 = Nazwany(new QLabel(QStringLiteral("Wizyty z rozpoznaniem ICD-10"), GroupBox1), "LabelICD10");
    EditICD10 = Nazwany(new QLineEdit(GroupBox1), "EditICD10");
    CheckBoxGrupujStanowiska =
        Pole("CheckBoxGrupujStanowiska", QStringLiteral("grupuj zestawienie wg. stanowiska"), GroupBox1);
    // CheckBoxStanowisko starts ticked, and grouping by station makes no sense for a single one.
    // UstawDatePickery keeps the two in step from then on.
    CheckBoxGrupujStanowiska->setEnabled(false);
    CheckBoxPominPuste = Pole("CheckBoxPominPuste", QStringLiteral("usuń z zestawienia puste grupy"), GroupBox1);
    CheckBoxGrupujJednostki =
        Pole("CheckBoxGrupujJednostki", QStringLiteral("grupuj zestawienie wg. jednostki kierującej"), GroupBox1);

    auto* siatka = new QGridLayout(GroupBox1);
    siatka->addWidget(CheckBoxDataPoczatkowa, 0, 0);
    siatka->addWidget(DateTimePicker1, 0, 1);
    siatka->addWidget(CheckBoxDataKoncowa, 1, 0);
    siatka->addWidget(DateTimePicker2, 1, 1);
    siatka->addWidget(CheckBoxStatus, 2, 0);
    siatka->addWidget(ComboBoxStatus, 2, 1, 1, 2);
    siatka->addWidget(CheckBoxStanowisko, 3, 0);
    siatka->addWidget(ComboBoxStanowisko, 3, 1, 1, 2);
    siatka->addWidget(CheckBoxPacjent, 4, 0);
    siatka->addWidget(EditPacjent, 4, 1, 1, 2);
    siatka->addWidget(ButtonWybierz, 4, 3);
    siatka->addWidget(LabelICD10, 5, 0);
    siatka->addWidget(EditICD10, 5, 1, 1, 2);
    siatka->addWidget(CheckBoxGrupujStanowiska, 6, 0, 1, 4);
    siatka->addWidget(CheckBoxPominPuste, 7, 0, 1, 4);
    siatka->addWidget(CheckBoxGrupujJednostki, 8, 0, 1, 4);
    // Column 2 takes the spare width. The lists and text fields span columns 1 and 2 and so grow
    // with it, while the date pickers sit in column 1 alone and keep their size.
    siatka->setColumnStretch(2, 1);

    EditTytul = Nazwany(new QLineEdit(this), "EditTytul");
    auto* etykietaTytulu = new QLabel(QStringLiteral("Tytuł zestawienia"), this);
    etykietaTytulu->setBuddy(EditTytul);

    PanelRodzaju = Nazwany(new QWidget(this), "PanelRodzaju");
    // The radio buttons of both sets share the parent PanelRodzaju, and Qt would treat them as one
    // exclusive set. Two groups let a kind of report and a grouping field be checked at the same
    // time.
    grupaRodzaju_ = new QButtonGroup(this);
    grupaPol_ = new QButtonGroup(this);
    RadioLista = Opcja("RadioLista", QStringLiteral("Zestawienie w postaci listy"), PanelRodzaju, grupaRodzaju_);
    RadioZbiorcze = Opcja("RadioZbiorcze", QStringLiteral("Zestawienie zbiorcze grupowanie według pola"), PanelRodzaju,
                          grupaRodzaju_);
    RadioProcedury = Opcja("RadioProcedury",
                           QStringLiteral("Zestawienie zbiorcze grupowanie według  wykonanych procedur (+ lista pacjentów)"),
                           PanelRodzaju, grupaRodzaju_);
    RadioCzasLeczenia = Opcja("RadioCzasLeczenia", QStringLiteral("Zestawienie czasu leczenia pacjentów wg kodów ICD10"),
                              PanelRodzaju, grupaRodzaju_);
    RadioLista->setChecked(true);
    // Its index goes into the report settings as UkladRezerwacji, so the order of these texts is
    // part of their meaning. The same holds for ComboBoxUkladWizyt and UkladWizyt below.
    ComboBoxUkladRezerwacji = Lista("ComboBoxUkladRezerwacji",
                                    {QStringLiteral("Data, Nazwisko i imię, Nazwa usługi, Cena"),
                                     QStringLiteral("Data, Nazwisko i imię /adres/, Nazwa usługi, Cena"),
                                     QStringLiteral("Data, Nazwisko i imię /dane kontaktowe/, Nazwa usługi, Cena"),
                                     QStringLiteral("Data, PESEL, Nazwisko i imię, Nazwa usługi, Cena"),
                                     QStringLiteral("Data, PESEL, Nazwisko i imię /adres/, Nazwa usługi, Cena"),
                                     QStringLiteral("Data, PESEL, Nazwisko i imię /dane kontaktowe/, Nazwa usługi, Cena"),
                                     QStringLiteral("Data, Godzina, PESEL, Nazwisko i imię /adres/, Usługa, Wykonał")},
                                    PanelRodzaju);
    ComboBoxUkladWizyt = Lista(
        "ComboBoxUkladWizyt",
        {QStringLiteral("Data  ,  Nazwa wizyty    , Cena"),
         QStringLiteral("Data  ,PESEL,  Nazwisko i imię             ,  Nazwa wizyty              , Cena"),
         QStringLiteral("Data  ,PESEL,  Nazwisko i imię /adres/,  Nazwa wizyty /ICD10/ , Cena"),
         QStringLiteral("Data  ,PESEL,  Nazwisko i imię /adres/,  Nazwa wizyty /ICD10/ , Nazwisko i imię lekarza"),
         QStringLiteral("Data  , Nazwa procedury , Cena"),
         QStringLiteral("Data  ,PESEL,  Nazwisko i imię            ,   Nazwa procedury            , Cena"),
         QStringLiteral("Data  ,PESEL,  Nazwisko i imię /adres/,  Nazwa procedury /ICD9/ , Cena"),
         QStringLiteral("Data  ,PESEL,  Nazwisko i imię /adres/,  Nazwa procedury /ICD9/ , Nazwisko i imię lekarza")},
        PanelRodzaju);
    ComboBoxUkladWizyt->setCurrentIndex(2);
    auto* etykietaUkladu = new QLabel(QStringLiteral("Rodzaj zestawienia"), PanelRodzaju);
    CheckBoxNrKarty = Pole("CheckBoxNrKarty", QStringLiteral("Dodaj pod nazwiskiem osoby Nr karty"), PanelRodzaju);
    CheckBoxJednostka =
        Pole("CheckBoxJednostka", QStringLiteral("Dodaj pod nazwiskiem osoby Jed. kierującą"), PanelRodzaju);
    CheckBoxEwus = Pole("CheckBoxEwus",
                        QStringLiteral("Dodaj pod numerem PESEL Identyfikator weryfikacji  z systemu eWUŚ"), PanelRodzaju);
    RadioPolePesel = Opcja("RadioPolePesel", QStringLiteral("nazwisko i imię + PESEL"), PanelRodzaju, grupaPol_);
    RadioPoleNazwisko = Opcja("RadioPoleNazwisko", QStringLiteral("nazwisko i imię"), PanelRodzaju, grupaPol_);
    RadioPoleNazwa = Opcja("RadioPoleNazwa", QStringLiteral("nazwa wizyty"), PanelRodzaju, grupaPol_);
    RadioPoleJednostka = Opcja("RadioPoleJednostka", QStringLiteral("jednostka kierująca"), PanelRodzaju, grupaPol_);
    RadioPoleData = Opcja("RadioPoleData", QStringLiteral("data wizyty"), PanelRodzaju, grupaPol_);
    RadioPoleMiesiac = Opcja("RadioPoleMiesiac", QStringLiteral("miesiąc wizyty"), PanelRodzaju, grupaPol_);
    // These ids are what checkedId returns and Kontrolki passes on as KodPola. They do not follow
    // the order on screen, where the first button has 7 and the second 2. A button without an id
    // set here would get a negative one from Qt.
    grupaPol_->setId(RadioPolePesel, 7);
    grupaPol_->setId(RadioPoleNazwisko, 2);
    grupaPol_->setId(RadioPoleNazwa, 3);
    grupaPol_->setId(RadioPoleJednostka, 6);
    grupaPol_->setId(RadioPoleData, 4);
    grupaPol_->setId(RadioPoleMiesiac, 5);
    RadioPolePesel->setChecked(true);
    // The fields matter just for the collective report, so they stay grey until RadioZbiorcze is
    // chosen; CheckBoxGrupowanieClick does the switching.
    for (QAbstractButton* b : grupaPol_->buttons())
        b->setEnabled(false);

    auto* panel = new QVBoxLayout(PanelRodzaju);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addWidget(RadioLista);
    auto* uklady = new QHBoxLayout;
    uklady->addSpacing(20);
    uklady->addWidget(etykietaUkladu);
    // Both lists share this row and the mode shows one of them: ComboBoxUkladWizyt in mode 3,
    // ComboBoxUkladRezerwacji in the others.
    uklady->addWidget(ComboBoxUkladRezerwacji, 1);
    uklady->addWidget(ComboBoxUkladWizyt, 1);
    panel->addLayout(uklady);
    for (QWidget* w : std::initializer_list<QWidget*>{CheckBoxNrKarty, CheckBoxJednostka, CheckBoxEwus})
        panel->addLayout(Wciecie(w));
    panel->addWidget(RadioZbiorcze);
    auto* pola = new QGridLayout;
    pola->setContentsMargins(20, 0, 0, 0);
    const QRadioButton* kolejnosc[] = {RadioPolePesel, RadioPoleNazwisko, RadioPoleNazwa,
                                       RadioPoleJednostka, RadioPoleData, RadioPoleMiesiac};
    // Two rows of three, filled from the left: RadioPoleData at index 4 lands in row 1, column 1.
    for (int i = 0; i < 6; ++i)
        pola->addWidget(const_cast<QRadioButton*>(kolejnosc[i]), i / 3, i % 3);
    panel->addLayout(pola);
    panel->addWidget(RadioProcedury);
    panel->addWidget(RadioCzasLeczenia);

    PanelNFZ = Nazwany(new QWidget(this), "PanelNFZ");
    CheckBoxNFZ = Pole("CheckBoxNFZ", QStringLiteral("Wydruk dla NFZ"), PanelNFZ, true);
    LabelNumerRecepty = Nazwany(new QLabel(QStringLiteral("Numer pierwszej recepty"), PanelNFZ), "LabelNumerRecepty");
    EditNumerRecepty = Nazwany(new QLineEdit(PanelNFZ), "EditNumerRecepty");
    LabelCyfry = Nazwany(new QLabel(QStringLiteral("(22 cyfr)"), PanelNFZ), "LabelCyfry");
    auto* nfz = new QHBoxLayout(PanelNFZ);
    nfz->setContentsMargins(0, 0, 0, 0);
    nfz->addWidget(CheckBoxNFZ);
    nfz->addWidget(LabelNumerRecepty);
    nfz->addWidget(EditNumerRecepty, 1);
    nfz->addWidget(LabelCyfry);
    LabelNumerRecepty->hide();
    EditNumerRecepty->hide();
    LabelCyfry->hide();
    // Shown by UstawRodzajRaportu in mode 4, where it takes the place of PanelRodzaju.
    PanelNFZ->hide();

    ButtonCSV = Nazwany(new QPushButton(QStringLiteral("Eksport do CSV"), this), "ButtonCSV");
    ButtonCSV->setAutoDefault(false);
    BitBtn2 = Nazwany(new QPushButton(QStringLiteral("Generuj zestawienie"), this), "BitBtn2");
    BitBtn2->setDefault(true);
    ButtonZamknij = Nazwany(new QPushButton(QStringLiteral("Zamknij"), this), "ButtonZamknij");
    ButtonZamknij->setAutoDefault(false);
    auto* przyciski = new QHBoxLayout;
    przyciski->addWidget(ButtonCSV);
    przyciski->addStretch();
    przyciski->addWidget(BitBtn2);
    przyciski->addWidget(ButtonZamknij);

    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(GroupBox1);
    auto* tytul = new QHBoxLayout;
    tytul->addWidget(etykietaTytulu);
    tytul->addWidget(EditTytul, 1);
    uklad->addLayout(tytul);
    uklad->addWidget(PanelRodzaju);
    uklad->addWidget(PanelNFZ);
    // Dopasuj never makes the dialog smaller than 794 by 582, so there may be spare height. The
    // stretch takes it and keeps the panels together at the top and the buttons at the bottom.
    uklad->addStretch();
    uklad->addLayout(przyciski);

    // The connections here use clicked, which Qt emits when the user presses a control but not
    // when code calls setChecked. Code that changes these boxes therefore has to call
    // UstawDatePickery itself, as UstawRodzajRaportu does, and slots that change each other's
    // boxes cannot set off a loop.
    for (QCheckBox* c : {CheckBoxDataPoczatkowa, CheckBoxDataKoncowa, CheckBoxStatus, CheckBoxStanowisko})
        connect(c, &QCheckBox::clicked, this, &TFormRaportZestawienieRejestracja::UstawDatePickery);
    for (QAbstractButton* b : grupaRodzaju_->buttons() + grupaPol_->buttons())
        connect(b, &QAbstractButton::clicked, this, &TFormRaportZestawienieRejestracja::CheckBoxGrupowanieClick);
    connect(CheckBoxGrupujStanowiska, &QCheckBox::clicked, this, &TFormRaportZestawienieRejestracja::grupujWgStanowiska);
    connect(CheckBoxGrupujJednostki, &QCheckBox::clicked, this,
            &TFormRaportZestawienieRejestracja::grupujWgJednostkiKierujacej);
    connect(CheckBoxPacjent, &QCheckBox::clicked, this, &TFormRaportZestawienieRejestracja::CheckWybierzPacjenta);
    connect(ButtonWybierz, &QPushButton::clicked, this, &TFormRaportZestawienieRejestracja::ButtonWybierzZmienClick);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormRaportZestawienieRejestracja::BitBtn2Click);
    connect(ButtonCSV, &QPushButton::clicked, this, &TFormRaportZestawienieRejestracja::ButtonCSVClick);
    // Closes with 2, the value ShowModal also gives for Escape.
    connect(ButtonZamknij, &QPushButton::clicked, this, [this] { done(2); });

    // Puts the dialog into a complete, consistent state before anyone else sets a mode. With false
    // as the second argument the database setting is not read.
    UstawRodzajRaportu(1, false);
}

// Messages from this class go through here. Komunikaty is looked up at each call, so a change to
// it takes effect from the next message.
mir::PytaniaIKomunikaty& TFormRaportZestawienieRejestracja::K() { return mir::KomunikatyLubOkienne(Komunikaty); }

// Run after every mode change and again at showing, because both alter the size the controls need.
// The size is the largest of the layout's hint, its minimum and 794 by 582, taken separately for
// width and height: a hint of 820 by 560 gives 820 by 582. It is then fixed, so the user cannot
// resize the window.
void TFormRaportZestawienieRejestracja::Dopasuj()
{
    // Every nested layout forgets the hints it kept from before the mode changed what is shown.
    for (QLayout* l : findChildren<QLayout*>())
        l->invalidate();
    layout()->invalidate();
    layout()->activate();
    // Its usual size, grown where the program's font needs more: nothing is cut.
    setFixedSize(layout()->totalSizeHint().expandedTo(layout()->totalMinimumSize()).expandedTo(QSize(794, 582)));
}

// Can be called again on the same dialog, so it resets what an earlier mode may have left behind.
// The order matters: visibility first, then the station list and the dates, then the two slots
// that derive enabled states and the CSV button from all that, and the size last.
void TFormRaportZestawienieRejestracja::UstawRodzajRaportu(int tryb, bool ograniczony)
{
    // The restriction needs three things: the caller asks for it, there is a database module, and
    // its value 320 is "T". A missing value reads as an empty string and means no restriction.
    Ograniczony = ograniczony && MirDM
        && CzytajWartosc(*MirDM, 320, QString()) == QLatin1String("T");
    Tryb = tryb;
    const bool wizyty = tryb == 3;
    for (QWidget* w : std::initializer_list<QWidget*>{RadioProcedury, RadioCzasLeczenia, RadioPoleJednostka,
                                                      RadioPolePesel, EditICD10, LabelICD10, ComboBoxUkladWizyt,
                                                      CheckBoxEwus, CheckBoxGrupujJednostki})
        w->setVisible(wizyty);
    // Kontrolki reads hidden controls as well, so a diagnosis or a grouping left from mode 3 would
    // go on filtering a report in which the user can no longer see it.
    if (!wizyty) {
        EditICD10->clear();
        CheckBoxGrupujJednostki->setChecked(false);
    }
    // RadioPolePesel and RadioPoleJednostka are hidden outside mode 3, so the choice goes back to
    // a field that is not tied to that mode. This happens on every call, and replaces the choice
    // made in the constructor.
    RadioPoleNazwisko->setChecked(true);
    // The same for the kind of report: the two kinds known just to visits give way to the plain
    // list, while RadioZbiorcze is kept.
    if (!wizyty && (RadioProcedury->isChecked() || RadioCzasLeczenia->isChecked()))
        RadioLista->setChecked(true);
    switch (tryb) {
    case 1:
    case 4: setWindowTitle(QStringLiteral("Zestawienie rezerwacji")); break;
    case 2: setWindowTitle(QStringLiteral("Wydruk karty pacjenta")); break;
    case 3: setWindowTitle(QStringLiteral("Zestawienie wizyt")); break;
    default: break;
    }
    CheckBoxStatus->setVisible(!wizyty);
    ComboBoxStatus->setVisible(!wizyty);
    ComboBoxUkladRezerwacji->setVisible(!wizyty);
    PanelRodzaju->setVisible(tryb != 4);
    PanelNFZ->setVisible(tryb == 4);
    CheckBoxGrupujStanowiska->setVisible(tryb != 4);
    // Dropping empty groups has a meaning if at least one grouping can be chosen, so in mode 4 the
    // box disappears. isHidden is asked and not isVisible, which is false for every control while
    // the dialog itself is not on screen. The two boxes must have been set before this line.
    CheckBoxPominPuste->setVisible(!CheckBoxGrupujJednostki->isHidden() || !CheckBoxGrupujStanowiska->isHidden());
    WczytajListeStanowisk();
    // This mode opens on a single day with no status filter. The program's own date Dzisiaj is
    // preferred and the computer's clock is used if it is not valid. It has to precede
    // UstawDatePickery, which greys the status list according to the box cleared here.
    if (tryb == 4) {
        const QDate dzis = Dzisiaj.isValid() ? Dzisiaj : QDate::currentDate();
        DateTimePicker1->setDate(dzis);
        DateTimePicker2->setDate(dzis);
        CheckBoxStatus->setChecked(false);
    }
    UstawDatePickery();
    CheckBoxGrupowanieClick();
    Dopasuj();
}

// Rebuilds the list from ListaStanowisk, refreshing that first when there is a database module.
// The first entry whose id equals IdStanowiska is preselected.
void TFormRaportZestawienieRejestracja::WczytajListeStanowisk()
{
    if (MirDM)
        WczytajStanowiska(*MirDM, false);
    ComboBoxStanowisko->clear();
    int wybrana = -1;
    for (int i = 0; i < ListaStanowisk.Ilosc(); ++i) {
        const MirStanowisko s = ListaStanowisk.Pozycja(i);
        ComboBoxStanowisko->addItem(s.NAZWA, s.IDST);
        if (wybrana < 0 && s.IDST == IdStanowiska)
            wybrana = i;
    }
    // Set even when nothing matched: adding the first entry made Qt select it, and -1 undoes that.
    // Otherwise the report could be limited to a station nobody picked.
    ComboBoxStanowisko->setCurrentIndex(wybrana);
}

// Reduces the dialog's result to two values: 1 stays 1 and everything else, such as 0 from Escape
// or 2 from ButtonZamknij, becomes 2.
int TFormRaportZestawienieRejestracja::ShowModal()
{
    return exec() == 1 ? 1 : 2;
}

void TFormRaportZestawienieRejestracja::showEvent(QShowEvent* e)
{
    // The controls are polished now, in the style and font they are shown in: their hints are final.
    Dopasuj();
    QDialog::showEvent(e);
    // The mode and the controls may have been set long before the window appears, so the CSV
    // button is decided anew at each showing.
    FormActivate();
}

bool TFormRaportZestawienieRejestracja::eventFilter(QObject* obiekt, QEvent* zdarzenie)
{
    // Returning true ends the event here, so the field does not also select a word on the double
    // click. Other events go on to the base class untouched.
    if (obiekt == EditPacjent && zdarzenie->type() == QEvent::MouseButtonDblClick) {
        ButtonWybierzZmienClick();
        return true;
    }
    return QDialog::eventFilter(obiekt, zdarzenie);
}

// Takes a copy of the controls' state as plain values, so the checks and report builders work
// without touching a widget. Later clicks do not change a copy already taken. Visibility of the
// grouping boxes is passed separately from their ticks, because a hidden box can still be ticked.
mir::statystyki::KontrolkiZestawienia TFormRaportZestawienieRejestracja::Kontrolki() const
{
    st::KontrolkiZestawienia k;
    k.Tryb = Tryb;
    k.Ograniczony = Ograniczony;
    k.DataOdZaznaczona = CheckBoxDataPoczatkowa->isChecked();
    k.DataDoZaznaczona = CheckBoxDataKoncowa->isChecked();
    k.DataOd = DateTimePicker1->date();
    k.DataDo = DateTimePicker2->date();
    k.TylkoStatus = CheckBoxStatus->isChecked();
    k.PozycjaStatusu = ComboBoxStatus->currentIndex();
    k.TylkoStanowisko = CheckBoxStanowisko->isChecked();
    // With nothing selected currentData is empty and toInt would give 0, which could be taken for
    // an id; -1 says plainly that there is no station.
    k.IdWybranegoStanowiska =
        ComboBoxStanowisko->currentIndex() < 0 ? -1 : ComboBoxStanowisko->currentData().toInt();
    k.GrupujStanowiskaWidoczne = !CheckBoxGrupujStanowiska->isHidden();
    k.GrupujStanowiska = CheckBoxGrupujStanowiska->isChecked();
    k.GrupujJednostkiWidoczne = !CheckBoxGrupujJednostki->isHidden();
    k.GrupujJednostki = CheckBoxGrupujJednostki->isChecked();
    k.PominPuste = CheckBoxPominPuste->isChecked();
    // When none of these three is checked, Rodzaj keeps the value it was created with.
    if (RadioZbiorcze->isChecked())
        k.Rodzaj = st::RodzajZestawienia::Zbiorcze;
    else if (RadioProcedury->isChecked())
        k.Rodzaj = st::RodzajZestawienia::Procedury;
    else if (RadioCzasLeczenia->isChecked())
        k.Rodzaj = st::RodzajZestawienia::CzasLeczenia;
    k.KodPola = grupaPol_->checkedId();
    k.UkladRezerwacji = ComboBoxUkladRezerwacji->currentIndex();
    k.UkladWizyt = ComboBoxUkladWizyt->currentIndex();
    k.Ewus = CheckBoxEwus->isChecked();
    k.NrKarty = CheckBoxNrKarty->isChecked();
    k.JednostkaKierujaca = CheckBoxJednostka->isChecked();
    k.Icd10 = EditICD10->text();
    k.Tytul = EditTytul->text();
    // The patient comes from the members set by ButtonWybierzZmienClick, not from the text in
    // EditPacjent, which is there to be read by the user.
    k.IdPacjenta = IdPacjenta;
    k.NazwaPacjenta = NazwaPacjenta;
    k.DlaNfz = CheckBoxNFZ->isChecked();
    k.PierwszyNumer = EditNumerRecepty->text();
    return k;
}

void TFormRaportZestawienieRejestracja::FormActivate()
{
    ButtonCSV->setVisible(st::EksportCSVWidoczny(Kontrolki()));
}

// Serves both radio groups. The CSV button is re-evaluated here because not every kind of report
// has an export.
void TFormRaportZestawienieRejestracja::CheckBoxGrupowanieClick()
{
    for (QAbstractButton* b : grupaPol_->buttons())
        b->setEnabled(RadioZbiorcze->isChecked());
    ButtonCSV->setVisible(st::EksportCSVWidoczny(Kontrolki()));
}

// Greys each value whose box is not ticked; the value itself is kept and comes back when the box
// is ticked again.
void TFormRaportZestawienieRejestracja::UstawDatePickery()
{
    DateTimePicker1->setEnabled(CheckBoxDataPoczatkowa->isChecked());
    DateTimePicker2->setEnabled(CheckBoxDataKoncowa->isChecked());
    ComboBoxStatus->setEnabled(CheckBoxStatus->isChecked());
    ComboBoxStanowisko->setEnabled(CheckBoxStanowisko->isChecked());
    // One chosen station and grouping by station exclude each other, and the chosen station wins:
    // the grouping is cleared as well as greyed. It is not restored when the station box is
    // unticked, just made available again.
    if (CheckBoxStanowisko->isChecked())
        CheckBoxGrupujStanowiska->setChecked(false);
    CheckBoxGrupujStanowiska->setEnabled(!CheckBoxStanowisko->isChecked());
}

// With its counterpart below it keeps at most one grouping ticked, the last one clicked. They are
// not radio buttons because both may be off.
void TFormRaportZestawienieRejestracja::grupujWgStanowiska()
{
    if (CheckBoxGrupujStanowiska->isChecked())
        CheckBoxGrupujJednostki->setChecked(false);
}

void TFormRaportZestawienieRejestracja::grupujWgJednostkiKierujacej()
{
    if (CheckBoxGrupujJednostki->isChecked())
        CheckBoxGrupujStanowiska->setChecked(false);
}

// Reached from ButtonWybierz and from a double click on the patient field. It needs the registry's
// pacjenci to be set by then, as the pointer is used straight away.
void TFormRaportZestawienieRejestracja::ButtonWybierzZmienClick()
{
    UslugiPacjentow* p = RejestrUslug().pacjenci;
    uslugi::TFormBazaOsob& osoby = p->FormBazaOsob();
    osoby.Przygotuj(-1, true);
    osoby.ShowModal();
    // A negative id means no person was chosen; the patient picked earlier, if any, then stays as
    // it was.
    if (osoby.IdWybranejOsoby() < 0)
        return;
    NazwaPacjenta = osoby.NazwaWybranejOsoby().trimmed();
    IdPacjenta = osoby.IdWybranejOsoby();
    EditPacjent->setText(NazwaPacjenta);
    // Picking a person implies the filter, so the user need not tick it. Set from code, it does
    // not call CheckWybierzPacjenta.
    CheckBoxPacjent->setChecked(true);
}

void TFormRaportZestawienieRejestracja::CheckWybierzPacjenta()
{
    // Ticking the box chooses nobody by itself. Unticking forgets the patient altogether, so
    // ticking it again does not bring the old one back.
    if (CheckBoxPacjent->isChecked())
        return;
    IdPacjenta = -1;
    NazwaPacjenta.clear();
    EditPacjent->clear();
}

// The common gate of printing and export. SprawdzZestawienie returns an error text, empty when the
// settings are usable, and fills in the period. On failure the text is shown and z, DataOd and
// DataDo stay unchanged, so callers may use z just when this returns true.
bool TFormRaportZestawienieRejestracja::Sprawdz(mir::statystyki::ZadanieZestawienia& z)
{
    const st::KontrolkiZestawienia k = Kontrolki();
    QDate od, do_;
    const QString blad = st::SprawdzZestawienie(k, Dzisiaj.isValid() ? Dzisiaj : QDate::currentDate(), od, do_);
    if (!blad.isEmpty()) {
        K().Pokaz(blad);
        return false;
    }
    DataOd = od;
    DataDo = do_;
    z = st::ZadanieZKontrolek(k, od, do_);
    return true;
}

void TFormRaportZestawienieRejestracja::BitBtn2Click()
{
    st::ZadanieZestawienia z;
    if (Sprawdz(z))
        Drukuj(z);
}

void TFormRaportZestawienieRejestracja::ButtonCSVClick()
{
    st::ZadanieZestawienia z;
    if (Sprawdz(z))
        EksportCSV(z);
}

void TFormRaportZestawienieRejestracja::Drukuj(const mir::statystyki::ZadanieZestawienia& z)
{
    const st::KontrolkiZestawienia k = Kontrolki();
    const st::Budowniczy b = st::BudowniczyZestawienia(k);
    // When Generuj is set it takes over completely: it receives the chosen builder and the
    // request, and the print form is not touched.
    if (Generuj) {
        Generuj(b, z);
        return;
    }
    TFormCreateWydruk& f = ::FormCreateWydruk();
    TFormUstawienia& ustawienia = Okno<TFormUstawienia>();
    // The header and footer lines are taken from the settings at each printout, so a change there
    // shows in the next one. The picture list is emptied so that none from an earlier document is
    // carried over.
    f.ListaNaglowek = ustawienia.LinieNaglowka();
    f.ListaStopka = ustawienia.LinieStopki();
    f.ListaZdjec.clear();
    if (b == st::Budowniczy::Recepty) {
        // The statement for the payer has no content here: saying so beats previewing an empty page.
        f.PrzygotujZestawienieRecept(z.Od, z.Do, z.ZakresStanowisk, z.Status, k.DlaNfz, k.PierwszyNumer, z.IdPacjenta);
        // The payer's table is laid on portrait pages, whatever the document before it was.
        f.Strona.Pozioma = false;
        f.UstawLewyMargines(20);
        K().Pokaz(QStringLiteral("Brak danych do wydruku."));
        return;
    }
    // The builder is passed as a function for WydrukujZestawienie to run. f and z are captured by
    // reference and z belongs to the caller, so the function must not be kept and run after Drukuj
    // returns.
    uslugi::WydrukujZestawienie(f, [&f, b, &z] {
        switch (b) {
        case st::Budowniczy::CzasLeczenia: st::PrzygotujZestawienieCzasuLeczenia(f, z); break;
        case st::Budowniczy::Procedury: st::PrzygotujZestawienieProcedur(f, z); break;
        case st::Budowniczy::Wizyty: st::PrzygotujZestawienieWizyt(f, z); break;
        // Recepty was dealt with above, so what is left for this branch is the reservations
        // report.
        default: st::PrzygotujZestawienieRezerwacji(f, z); break;
        }
    }, true);
}

void TFormRaportZestawienieRejestracja::EksportCSV(const mir::statystyki::ZadanieZestawienia& zadanie)
{
    const st::KontrolkiZestawienia k = Kontrolki();
    std::function<bool(st::OdbiorcaLiniiCSV&)> eksport;
    // A copy, because the export changes the status or title and the caller's request is constant.
    // Each lambda below copies z in turn at the moment it is created, so such changes have to come
    // before it.
    st::ZadanieZestawienia z = zadanie;
    if (k.Rodzaj == st::RodzajZestawienia::Lista) {
        // Mode 1 exports reservations; a list in any other mode goes to the visits export.
        if (k.Tryb == 1) {
            z.Status = -1;  // the export lists every status
            eksport = [z](st::OdbiorcaLiniiCSV& l) { return st::EksportujRezerwacjeDoCSV(z, l); };
        } else {
            eksport = [z](st::OdbiorcaLiniiCSV& l) { return st::EksportujWizytyDoCSV(z, l); };
        }
    } else if (k.Rodzaj == st::RodzajZestawienia::CzasLeczenia) {
        z.Tytul.clear();
        eksport = [z](st::OdbiorcaLiniiCSV& l) { return st::PrzygotujZestawienieCzasuLeczenia(z, l); };
    } else {
        // The collective and procedure reports have no export here, so it ends before the user is
        // asked for a file.
        return;
    }
    const QString plik = WybierzPlikEksportuCSV(this, PlikEksportuCSV);
    // No file name means there is nowhere to write, so the export ends without a message and
    // before any row is read.
    if (plik.isEmpty())
        return;
    QString blad;
    bool zapisany = false;
    {
        // The rows are read in parts beside this thread, which turns the wait window meanwhile: "Przerwij" there
        // stops the export and keeps whatever file was there before.
        mir::OknoPracy praca(QStringLiteral("Trwa przygotowanie zestawienia. Proszę czekać..."));
        zapisany = st::ZapiszCSV(plik, eksport, &blad);
        // Asked before the result is looked at: the user who stopped the export knows it, and
        // should not get an error message for it.
        if (praca.Przerwano())
            return;
    }
    // The wait window was closed at the end of the block above, so it does not stand beside the
    // message. The error shown is the text ZapiszCSV was given blad to fill.
    if (!zapisany) {
        K().Pokaz(blad);
        return;
    }
    K().Pokaz(QStringLiteral("Eksport został wykonany do pliku: [") + plik + QStringLiteral("]"));
}

#include "moc_Raportzestawienierejestracja.cpp"
