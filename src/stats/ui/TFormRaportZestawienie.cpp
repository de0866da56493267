/*
 * Builds the visit-reports dialog in code and does what its main button asks for.
 * UstawRodzajRaportu sets the mode in Tryb and shows the options that belong to it, so it and
 * UstawStanowisko come before ShowModal. BitBtn2Click checks the dates and stores the period; in
 * mode 2 it then closes with 1 and the caller collects Wynik, while in the other modes the window
 * stays open and either writes an HTML page of visits or hands the ordered examinations to the
 * print form. Zakres turns the controls into the range that both reports use.
 */
#include "stats/ui/TFormRaportZestawienie.h"

#include "data/util/OtworzZapisanyPlik.h"
#include "data/util/Pliki.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/stanowiska/Stanowiska.h"
#include "data/widgets/OknoPracy.h"
#include "data/widgets/TWaitCursor.h"
#include "print/TFormCreateWydruk.h"
#include "shell/Ustawienia.h"
#include "shell/ui/Okna.h"
#include "shell/ui/UstawieniaProgramu.h"
#include "stats/ui/KontrolkiRaportow.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

namespace st = mir::statystyki;
using st::Kalendarz;
using st::Opcja;
using st::Pole;

// The control pointers have no initial values in the class, so each one is created here before
// UstawWidocznosc runs at the end. That call touches nearly all the options and both layouts, and
// would follow a bad pointer if it were moved up. The parents given here own the controls, so
// there is no destructor to write.
TFormRaportZestawienie::TFormRaportZestawienie(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormRaportZestawienie"));
    setWindowTitle(QStringLiteral("Zestawienia wizyt"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::CustomizeWindowHint);

    GroupBox1 = new QGroupBox(QStringLiteral("   Zakres wydruku     "), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    const QDate dzis = QDate::currentDate();
    // The proposed period is the whole current month. Its end is found by going a month forward
    // and a day back, which copes with every month length: from 15-02-2024 the first is 01-02, a
    // month later is 01-03, and the day before that is 29-02.
    const QDate pierwszy(dzis.year(), dzis.month(), 1);
    CheckBoxDataPoczatkowa = Pole("CheckBoxDataPoczatkowa", QStringLiteral("Data początkowa"), GroupBox1, true);
    DateTimePicker1 = Kalendarz("DateTimePicker1", pierwszy, GroupBox1);
    CheckBoxDataKoncowa = Pole("CheckBoxDataKoncowa", QStringLiteral("Data końcowa"), GroupBox1, true);
    DateTimePicker2 = Kalendarz("DateTimePicker2", pierwszy.addMonths(1).addDays(-1), GroupBox1);
    CheckBoxZbiorcze = Pole("CheckBoxZbiorcze",
                            QStringLiteral("Zestawienie zbiorcze (obejmuje wizyty ze wszystkich stanowisk)"), GroupBox1);
    CheckBoxSorotwanie = Pole("CheckBoxSorotwanie", QStringLiteral("Sortuj według daty wizyty [rosnąco]"), GroupBox1, true);
    CheckBoxDolaczOpisPacjenta =
        Pole("CheckBoxDolaczOpisPacjenta",
             QStringLiteral("Dołącz dane pacjenta (opis, uczulenia, rozpoznania, przebyte choroby)"), GroupBox1);
    CheckBoxRecepty = Pole("CheckBoxRecepty", QStringLiteral("Dołącz informację z pól Recepta"), GroupBox1);
    CheckBoxPokazNumerKartyPacjenta =
        Pole("CheckBoxPokazNumerKartyPacjenta", QStringLiteral("Pokaż numer karty pacjenta"), GroupBox1);
    CheckBoxDodajPodpisLekarzaPoKazdejWizycie = Pole("CheckBoxDodajPodpisLekarzaPoKazdejWizycie",
                                                     QStringLiteral("Wstaw podpis lekarza po każdej wizycie"), GroupBox1);
    LabelPodpisLekarzaInfo =
        new QLabel(QStringLiteral("(uzupełnij pole [Podpis lekarza] na karcie Stanowisko -> Wydruki)"), GroupBox1);
    LabelPodpisLekarzaInfo->setObjectName(QStringLiteral("LabelPodpisLekarzaInfo"));
    LabelPodpisLekarzaInfo->setTextFormat(Qt::PlainText);

    PanelRodzajuRaportu = new QWidget(GroupBox1);
    PanelRodzajuRaportu->setObjectName(QStringLiteral("PanelRodzajuRaportu"));
    // Two groups, because all five radio buttons share one parent and Qt would otherwise allow a
    // single tick among them. The first group chooses between visits and ordered examinations, the
    // second how the visits are grouped, and one button of each is ticked at the start.
    grupaRodzaju_ = new QButtonGroup(this);
    grupaRaportu_ = new QButtonGroup(this);
    RadioButtonZestawienieWizyt =
        Opcja("RadioButtonZestawienieWizyt", QStringLiteral("Zestawienie wizyt"), PanelRodzajuRaportu, grupaRodzaju_);
    RB_Bezgrupowania = Opcja("RB_Bezgrupowania", QStringLiteral("Zestawienie wizyt pacjentów"), PanelRodzajuRaportu,
                             grupaRaportu_);
    RB_Dzienne = Opcja("RB_Dzienne", QStringLiteral("Dzienne zestawienie wizyt"), PanelRodzajuRaportu, grupaRaportu_);
    RB_Miesieczne =
        Opcja("RB_Miesieczne", QStringLiteral("Miesięczne zestawienie wizyt"), PanelRodzajuRaportu, grupaRaportu_);
    RadioButton2 = Opcja("RadioButton2", QStringLiteral("Wydruk zleconych badań"), PanelRodzajuRaportu, grupaRodzaju_);
    RadioButtonZestawienieWizyt->setChecked(true);
    RB_Bezgrupowania->setChecked(true);
    auto* panel = new QVBoxLayout(PanelRodzajuRaportu);
    panel->setContentsMargins(0, 4, 0, 0);
    panel->addWidget(RadioButtonZestawienieWizyt);
    for (QRadioButton* r : {RB_Bezgrupowania, RB_Dzienne, RB_Miesieczne}) {
        auto* wciecie = new QHBoxLayout;
        wciecie->addSpacing(20);
        wciecie->addWidget(r);
        panel->addLayout(wciecie);
    }
    panel->addWidget(RadioButton2);

    auto* daty = new QGridLayout;
    daty->addWidget(CheckBoxDataPoczatkowa, 0, 0);
    daty->addWidget(DateTimePicker1, 0, 1);
    daty->addWidget(CheckBoxDataKoncowa, 1, 0);
    daty->addWidget(DateTimePicker2, 1, 1);
    // The empty third column takes the spare width, so the pickers stay next to their boxes.
    daty->setColumnStretch(2, 1);
    auto* grupa = new QVBoxLayout(GroupBox1);
    grupa->addLayout(daty);
    for (QWidget* w : std::initializer_list<QWidget*>{CheckBoxZbiorcze, CheckBoxSorotwanie, CheckBoxDolaczOpisPacjenta,
                                                      CheckBoxRecepty, CheckBoxPokazNumerKartyPacjenta,
                                                      CheckBoxDodajPodpisLekarzaPoKazdejWizycie, LabelPodpisLekarzaInfo})
        grupa->addWidget(w);
    grupa->addStretch();
    grupa->addWidget(PanelRodzajuRaportu);

    Button2 = new QPushButton(QStringLiteral("Generuj zestawienie"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setDefault(true);
    Button1 = new QPushButton(QStringLiteral("Zamknij"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // In a QDialog a focused button takes over the default role unless this is off, and Enter
    // would then close the window instead of generating.
    Button1->setAutoDefault(false);
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(Button2);
    przyciski->addWidget(Button1);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(GroupBox1, 1);
    uklad->addLayout(przyciski);

    UstawWidocznosc(false, false, false);
    // The clicked signal comes from the user's action and not from setChecked, so code that ticks
    // a box itself has to call UstawDatePickery afterwards.
    connect(CheckBoxDataPoczatkowa, &QCheckBox::clicked, this, &TFormRaportZestawienie::UstawDatePickery);
    connect(CheckBoxDataKoncowa, &QCheckBox::clicked, this, &TFormRaportZestawienie::UstawDatePickery);
    connect(Button2, &QPushButton::clicked, this, &TFormRaportZestawienie::BitBtn2Click);
    connect(Button1, &QPushButton::clicked, this, [this] { done(2); });
}

mir::PytaniaIKomunikaty& TFormRaportZestawienie::K() { return mir::KomunikatyLubOkienne(Komunikaty); }

// Shows the three sets of options independently and fits the window to what is left. Hidden
// widgets take no room in a Qt layout, so the size has to be worked out again after each change of
// visibility.
void TFormRaportZestawienie::UstawWidocznosc(bool zbiorcze, bool opcjeKarty, bool rodzajRaportu)
{
    CheckBoxZbiorcze->setVisible(zbiorcze);
    for (QWidget* w : std::initializer_list<QWidget*>{CheckBoxSorotwanie, CheckBoxDolaczOpisPacjenta, CheckBoxRecepty,
                                                      CheckBoxPokazNumerKartyPacjenta,
                                                      CheckBoxDodajPodpisLekarzaPoKazdejWizycie})
        w->setVisible(opcjeKarty);
    LabelPodpisLekarzaInfo->setVisible(opcjeKarty);
    PanelRodzajuRaportu->setVisible(rodzajRaportu);
    // Its usual size, grown where the program's font and the shown options need more: nothing is cut.
    GroupBox1->layout()->invalidate();
    // The inner layout is settled before the outer one, since the window's size hint is built from
    // the hint of the group box.
    GroupBox1->layout()->activate();
    GroupBox1->updateGeometry();
    layout()->invalidate();
    layout()->activate();
    // Width and height are each the largest of the hint, the minimum and 467 x 404. A hint of 430
    // x 520, for example, gives a window of 467 x 520, which the user cannot resize.
    setFixedSize(layout()->totalSizeHint().expandedTo(layout()->totalMinimumSize()).expandedTo(QSize(467, 404)));
}

// Mode 1 offers the visit reports, 2 the patient card, 3 the ordered examinations. Another number
// is still stored in Tryb, but hides all the options and leaves the title as it was.
void TFormRaportZestawienie::UstawRodzajRaportu(int rodzaj)
{
    Tryb = rodzaj;
    switch (rodzaj) {
    case 1:
        setWindowTitle(QStringLiteral("Zestawienie wizyt"));
        UstawWidocznosc(true, false, true);
        break;
    case 2:
        setWindowTitle(QStringLiteral("Wydruk karty pacjenta"));
        UstawWidocznosc(false, true, false);
        break;
    case 3:
        setWindowTitle(QStringLiteral("Wydruk zleconych badań"));
        // The panel with this choice is hidden in mode 3, and BitBtn2Click looks at the radio
        // buttons rather than at Tryb, so the choice is made here.
        RadioButton2->setChecked(true);
        UstawWidocznosc(false, false, false);
        break;
    default:
        UstawWidocznosc(false, false, false);
        break;
    }
}

int TFormRaportZestawienie::ShowModal()
{
    // Closing by the title bar ends exec with 0 and "Zamknij" with 2; both reach the caller as 2.
    // The 1 comes from done(1) in mode 2.
    return exec() == 1 ? 1 : 2;
}

// The period and the sort order are those stored by the last accepted press of the button, while
// the four options are read from their boxes at the time of the call. The result is meant to be
// read after ShowModal has returned 1.
WynikRaportuZestawienie TFormRaportZestawienie::Wynik() const
{
    WynikRaportuZestawienie w;
    w.DataOd = DataOd;
    w.DataDo = DataDo;
    w.Rosnaco = SortujRosnaco;
    w.Opcje.DanePacjenta = CheckBoxDolaczOpisPacjenta->isChecked();
    w.Opcje.Recepty = CheckBoxRecepty->isChecked();
    w.Opcje.PokazNumerKarty = CheckBoxPokazNumerKartyPacjenta->isChecked();
    w.Opcje.PodpisPoKazdejWizycie = CheckBoxDodajPodpisLekarzaPoKazdejWizycie->isChecked();
    return w;
}

void TFormRaportZestawienie::UstawDatePickery()
{
    DateTimePicker1->setEnabled(CheckBoxDataPoczatkowa->isChecked());
    DateTimePicker2->setEnabled(CheckBoxDataKoncowa->isChecked());
}

// An unticked box gives an invalid date, whatever its disabled picker still shows. The controls
// are read anew on each call.
mir::statystyki::ZakresRaportu TFormRaportZestawienie::Zakres() const
{
    st::ZakresRaportu z;
    z.DataOd = CheckBoxDataPoczatkowa->isChecked() ? DateTimePicker1->date() : QDate();
    z.DataDo = CheckBoxDataKoncowa->isChecked() ? DateTimePicker2->date() : QDate();
    z.Zbiorcze = CheckBoxZbiorcze->isChecked();
    z.IdStanowiska = IdStanowiska;
    return z;
}

void TFormRaportZestawienie::BitBtn2Click()
{
    // The dates are compared only when both limits are in use. Equal dates pass, so 05-03 to 05-03
    // is a period of one day.
    if (CheckBoxDataPoczatkowa->isChecked() && CheckBoxDataKoncowa->isChecked()
        && DateTimePicker2->date() < DateTimePicker1->date()) {
        K().Pokaz(QStringLiteral("Data końcowa musi być późniejsza od daty początkowej"));
        return;
    }
    // Stored after the check, so a refused period leaves the earlier DataOd and DataDo untouched.
    const st::ZakresRaportu zakres = Zakres();
    DataOd = zakres.DataOd;
    DataDo = zakres.DataDo;
    // The patient card is not printed here: the dialog closes and its caller does the rest from
    // Wynik. The other modes leave the window open for a further report.
    if (Tryb == 2) {
        SortujRosnaco = CheckBoxSorotwanie->isChecked();
        done(1);
        return;
    }
    if (RadioButtonZestawienieWizyt->isChecked())
        RaportyWizyt();
    else
        ZleconeBadania();
}

// Gets the table from TabelaRaportu, wraps it in a page with the heading, title, period and
// footer, saves the page and opens it. Each step that fails ends the method, so a page that was
// not written is not opened.
void TFormRaportZestawienie::RaportyWizyt()
{
    const st::ZakresRaportu zakres = Zakres();
    st::RodzajRaportuWizyt rodzaj = st::RodzajRaportuWizyt::Lista;
    if (RB_Dzienne->isChecked())
        rodzaj = st::RodzajRaportuWizyt::Dzienny;
    else if (RB_Miesieczne->isChecked())
        rodzaj = st::RodzajRaportuWizyt::Miesieczny;
    QString tabela;
    st::WynikRaportu wynik;
    {
        // The cursor and the work window last until the end of this block, so both are gone before
        // the messages below appear.
        TWaitCursor czekaj;
        // Years of an office's visits are read and sorted for seconds: the user may stop it.
        mir::OknoPracy praca(QStringLiteral("Trwa przygotowanie zestawienia. Proszę czekać..."));
        // The function receives the number of positions and passes the user's yes or no back to
        // TabelaRaportu.
        wynik = st::TabelaRaportu(rodzaj, zakres, tabela, [this](int liczba) {
            return K().ZapytajTak(QStringLiteral("Uwaga"), QStringLiteral("Raport będzie zawierał [%1] pozycji!\nCzy kontynuować?")
                                                               .arg(liczba));
        });
    }
    if (wynik == st::WynikRaportu::Blad) {
        K().Pokaz(QStringLiteral("Nie można utworzyć raportu!"));
        return;
    }
    // A stopped report ends without a message, unlike a failed one.
    if (wynik == st::WynikRaportu::Przerwany)
        return;
    TFormUstawienia& ustawienia = Okno<TFormUstawienia>();
    const QString strona = st::StronaRaportu(
        ustawienia.PodajNaglowek(), Ust.PozycjaNaglowek, st::TytulRaportu(rodzaj),
        st::TekstOkresu(zakres, ListaWszystkichStanowisk.Nazwa(IdStanowiska, false)), tabela, ustawienia.PodajStopke());
    // The name is fixed, so each report goes to the same file in the data folder.
    const QString plik = mir::DolaczDoFolderu(mir::Foldery().FolderDanych, QStringLiteral("raport.html"));
    QString blad;
    if (!st::ZapiszStroneRaportu(plik, strona, &blad)) {
        K().Pokaz(blad);
        return;
    }
    mir::OtworzZapisanyPlik(plik);
}

void TFormRaportZestawienie::ZleconeBadania()
{
    // The print form comes from outside this dialog and may hold the contents of another printout.
    // Its heading, footer and pictures are therefore set each time, and the pictures are emptied
    // because this report has none.
    TFormCreateWydruk& f = ::FormCreateWydruk();
    TFormUstawienia& ustawienia = Okno<TFormUstawienia>();
    f.ListaNaglowek = ustawienia.LinieNaglowka();
    f.ListaStopka = ustawienia.LinieStopki();
    f.ListaZdjec.clear();
    // The period is read when this function runs, not when it is passed on. It holds the form by
    // reference, so the form has to exist until then.
    uslugi::WydrukujZestawienie(f, [this, &f] {
        st::PrzygotujZestawienieZleconychBadan(f, st::ZapytanieZleconychBadan(Zakres()), Ust.NazwaPole1);
    }, false);
}

#include "moc_TFormRaportZestawienie.cpp"
