// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
#include "forms/ui/TFormSkierowanie.h"

#include <QtCore/QEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/slowniki/Slowniki.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiWizyt.h"
#include "forms/WyborICD10.h"
#include "forms/ui/FormularzWpisuOkna.h"
#include "forms/ui/KontrolkiPoNazwie.h"
#include "forms/ui/TFormMedycynaPracy_Wspolne.h"
#include "shell/Ustawienia.h"

using namespace medycyna;

namespace skierowania {

// Builds the patient group as a child of okno and returns pointers to its parts; the caller still
// has to put Grupa into its own layout. The object name and the caption of the age field come from
// the caller, while the other fields have fixed names. The grid has four columns: the name spans
// two of them beside PESEL and age, and the address spans three beside the telephone.
PanelPacjenta UtworzPanelPacjenta(QWidget* okno, const QString& etykietaNazwy, const char* wiek,
                                  const QString& etykietaWieku)
{
    PanelPacjenta p;
    p.Grupa = Nazwany(new QGroupBox(QStringLiteral("  Dane pacjenta  "), okno), "GroupBoxPacjent");
    auto* g = new QGridLayout(p.Grupa);
    p.Nazwa = Edycja("AdvEditPacjentPacjentNazwa");
    p.Pesel = Edycja("AdvEditPacjentPESEL");
    p.Wiek = Edycja(wiek);
    p.Adres = Edycja("AdvEditPacjentPacjentAdres");
    p.Telefon = Edycja("AdvEditNazwaTELEFON");
    g->addWidget(ZPodpisem(etykietaNazwy, p.Nazwa), 0, 0, 1, 2);
    g->addWidget(ZPodpisem(QStringLiteral("PESEL"), p.Pesel), 0, 2);
    g->addWidget(ZPodpisem(etykietaWieku, p.Wiek), 0, 3);
    g->addWidget(ZPodpisem(QStringLiteral("Adres zamieszkania"), p.Adres), 1, 0, 1, 3);
    g->addWidget(ZPodpisem(QStringLiteral("Telefon"), p.Telefon), 1, 3);
    // The stretches add up to 5. The name covers columns 0 and 1 and so gets about three fifths of
    // the width, the address covers columns 0 to 2 and gets about four fifths, and the remaining
    // fields get one fifth each.
    g->setColumnStretch(0, 2);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(2, 1);
    g->setColumnStretch(3, 1);
    return p;
}

// Creates the bottom row with the print and close buttons. The window is the context of both
// connections, so a callback that captures the window is disconnected when the window is
// destroyed. Closing goes through reject and never runs drukuj.
QWidget* UtworzPrzyciski(OknoWpisu* okno, std::function<void()> drukuj)
{
    auto* panel = Nazwany(new QWidget(okno), "PanelPrzyciski");
    auto* l = new QHBoxLayout(panel);
    l->setContentsMargins(0, 0, 0, 0);
    auto* zapisz = Nazwany(new QPushButton(QStringLiteral("Drukuj dokument"), panel), "ButtonZapisz");
    auto* zamknij = Nazwany(new QPushButton(QStringLiteral("Zamknij"), panel), "Button1");
    // Enter in a single-line field therefore prints. The close button has autoDefault off, so it
    // does not take over the default role when it gets the focus.
    zapisz->setDefault(true);
    zapisz->setAutoDefault(true);
    zamknij->setAutoDefault(false);
    l->addStretch(1);
    l->addWidget(zapisz);
    l->addWidget(zamknij);
    QObject::connect(zapisz, &QPushButton::clicked, okno, std::move(drukuj));
    QObject::connect(zamknij, &QPushButton::clicked, okno, &OknoWpisu::reject);
    return panel;
}

// The button is created without a parent; it gets one when ZPrzyciskiem puts it into a layout. The
// tooltip is a general one that the caller may replace.
QToolButton* PrzyciskSlownika(const char* nazwa)
{
    auto* b = Nazwany(new QToolButton, nazwa);
    b->setText(QStringLiteral("..."));
    b->setToolTip(QStringLiteral("Słownik"));
    return b;
}

// Wraps a field and its dictionary button in one widget, so that the pair fills a single cell or
// row of the outer layout. Both become children of the wrapper. A null przycisk is allowed and
// leaves the field alone in the wrapper.
QWidget* ZPrzyciskiem(QWidget* pole, QToolButton* przycisk)
{
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    l->addWidget(pole, 1);
    // Top alignment keeps the button at its own height beside the first lines of a tall memo.
    if (przycisk)
        l->addWidget(przycisk, 0, Qt::AlignTop);
    return w;
}

// Creates the window's entry form and, when aktywuj is not empty, registers it as the operation
// FormActivate, which returns an empty QVariant. The callback is copied into the operation, but
// what it captures is not kept alive by that: with a captured window pointer the form must not be
// used after the window is gone.
std::unique_ptr<FormularzWpisuOkna> NowyWpis(OknoWpisu* okno, std::function<void()> aktywuj)
{
    auto wpis = std::make_unique<FormularzWpisuOkna>(okno);
    if (aktywuj)
        wpis->DodajOperacje(QStringLiteral("FormActivate"), [aktywuj](const QVariantList&) {
            aktywuj();
            return QVariant();
        });
    return wpis;
}

// Hands the control to the shared dictionary window, which is reached through the visit service.
// That service must be registered before a dictionary button is used, as its pointer is followed
// directly.
void WstawZeSlownika(const QString& klucz, const QString& tytul, QWidget* kontrolka)
{
    RejestrUslug().wizyty->FormSlownikWybor().WstawZeSlownika(klucz, tytul, kontrolka, false);
}

}  // namespace skierowania

namespace {

using skierowania::PrzyciskSlownika;
using skierowania::ZPrzyciskiem;

QStringList UkladyWydruku()
{
    return {QStringLiteral("Ustawienia #1"), QStringLiteral("Ustawienia #2"), QStringLiteral("Ustawienia #3")};
}

// The fixed-layout option and its layout choice, shown only while the option is on.
QWidget* OpcjaRecepty(QCheckBox*& pole, QComboBox*& uklad)
{
    // Both reference parameters are outputs: the caller's member pointers are set here.
    // FormActivate uses those members, so it may run only after this call.
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    pole = Pole("CheckBoxDrukRecepta", QStringLiteral("Drukuj jak receptę"));
    uklad = Lista("AdvComboBoxUstawieniaWydruku", UkladyWydruku());
    uklad->setCurrentIndex(0);
    l->addWidget(pole);
    l->addWidget(uklad);
    l->addStretch(1);
    return w;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Referral to a diagnostic laboratory or a specialist clinic

TFormSkierowanie::TFormSkierowanie(QWidget* parent) : OknoWpisu(parent)
{
    // The rows for both kinds of referral are built once, and FormActivate later shows those that
    // fit Tryb. Signals are connected after the controls exist, and the first FormActivate comes
    // last because it touches nearly all of them.
    setObjectName(QStringLiteral("FormSkierowanie"));
    setWindowTitle(QStringLiteral("Skierowanie"));
    auto* glowny = new QVBoxLayout(this);
    Pacjent = skierowania::UtworzPanelPacjenta(this, QStringLiteral("Imię i nazwisko"), "AdvEditLiczbaLat",
                                                QStringLiteral("Liczba lat"));
    glowny->addWidget(Pacjent.Grupa);

    auto* g = new QGridLayout;
    glowny->addLayout(g, 1);
    int w = 0;
    // Adds one captioned row. The label reads w and the field then advances it, so both land in
    // the same row: the first call uses row 0 twice and leaves w at 1.
    auto wiersz = [&](QLabel* etykieta, QWidget* pole) {
        g->addWidget(etykieta, w, 0, Qt::AlignTop | Qt::AlignLeft);
        g->addWidget(pole, w++, 1);
    };
    LabelNazwa = Nazwany(new QLabel(QStringLiteral("Nazwa pracowni")), "LabelNazwa");
    AdvEditNazwaPoradniPracowni = Edycja("AdvEditNazwaPoradniPracowni");
    SpeedButton1 = PrzyciskSlownika("SpeedButton1");
    wiersz(LabelNazwa, ZPrzyciskiem(AdvEditNazwaPoradniPracowni, SpeedButton1));

    LabelRodzajBadania = Nazwany(new QLabel(QStringLiteral("Rodzaj badania")), "LabelRodzajBadania");
    AdvEditRodzajBadania = Edycja("AdvEditRodzajBadania");
    SpeedButton2 = PrzyciskSlownika("SpeedButton2");
    wiersz(LabelRodzajBadania, ZPrzyciskiem(AdvEditRodzajBadania, SpeedButton2));

    LabelProsba = Nazwany(new QLabel(QStringLiteral("Prośba o")), "LabelProsba");
    AdvComboBoxRodzjaPorady = Lista("AdvComboBoxRodzjaPorady", {QStringLiteral("poradę specjalistyczną"),
                                                                 QStringLiteral("objęcie leczeniem specjalistycznym")});
    wiersz(LabelProsba, AdvComboBoxRodzjaPorady);

    MemoRozpoznanie = Memo("MemoRozpoznanie", 52);
    SpeedButton5 = PrzyciskSlownika("SpeedButton5");
    SpeedButton5->setToolTip(QStringLiteral("Słownik rozpoznań"));
    wiersz(new QLabel(QStringLiteral("Rozpoznanie")), ZPrzyciskiem(MemoRozpoznanie, SpeedButton5));
    MemoRozpoznanieKod = Edycja("MemoRozpoznanieKod");
    wiersz(new QLabel(QStringLiteral("Kod ICD 10")), MemoRozpoznanieKod);

    LabelCel = Nazwany(new QLabel(QStringLiteral("Cel badania (uzasadnienie)")), "LabelCel");
    MemoCel = Memo("MemoCel", 52);
    SpeedButton4 = PrzyciskSlownika("SpeedButton4");
    wiersz(LabelCel, ZPrzyciskiem(MemoCel, SpeedButton4));
    MemoBadaniaWykonane = Memo("MemoBadaniaWykonane", 52);
    wiersz(new QLabel(QStringLiteral("Badania dotychczas wykonane")), ZPrzyciskiem(MemoBadaniaWykonane, nullptr));
    MemoSkierPRacPorUwagi = Memo("MemoSkierPRacPorUwagi", 52);
    SpeedButton3 = PrzyciskSlownika("SpeedButton3");
    wiersz(new QLabel(QStringLiteral("Uwagi")), ZPrzyciskiem(MemoSkierPRacPorUwagi, SpeedButton3));
    // Eight captioned rows precede this one, so the option lands in row 8, in the field column
    // only.
    g->addWidget(OpcjaRecepty(CheckBoxDrukRecepta, AdvComboBoxUstawieniaWydruku), w++, 1);
    g->setColumnStretch(1, 1);

    glowny->addWidget(skierowania::UtworzPrzyciski(this, [this] { ButtonZapiszClick(); }));
    resize(640, 600);

    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] {
        skierowania::WstawZeSlownika(QStringLiteral("SL_SK_RODZAJ_BADANIA"), QStringLiteral("Rodzaj badania"),
                                     AdvEditRodzajBadania);
    });
    connect(SpeedButton4, &QToolButton::clicked, this, [this] {
        skierowania::WstawZeSlownika(QStringLiteral("SL_CEL_BADANIA"), QStringLiteral("Cel badania"), MemoCel);
    });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] {
        skierowania::WstawZeSlownika(QStringLiteral("SL_PRACOWNI_PORADNIA_UWAGI"),
                                     QStringLiteral("Uwagi do skierowania"), MemoSkierPRacPorUwagi);
    });
    connect(SpeedButton5, &QToolButton::clicked, this, [this] { SpeedButton5Click(); });
    // Bound to clicked and not to toggled: setChecked in FormActivate does not emit clicked, so
    // only a user's action writes the setting back.
    connect(CheckBoxDrukRecepta, &QCheckBox::clicked, this, [this] { CheckBoxDrukReceptaClick(); });
    // Tryb still has its initial value here. Whoever changes it later has to call FormActivate
    // again, or the captions and rows stay those of the earlier kind.
    FormActivate();
}

TFormSkierowanie::~TFormSkierowanie() = default;

// Adapts the window to Tryb and resets part of it. The value 2 means a specialist clinic and any
// other value a diagnostic laboratory. Each call discards the typed name, kind of test, earlier
// tests and remarks, so these must be filled in afterwards; the diagnosis, its code, the purpose
// and the patient's data are left alone.
void TFormSkierowanie::FormActivate()
{
    const bool pracownia = Tryb != 2;
    setWindowTitle(pracownia ? QStringLiteral("Skierowanie do pracowni diagnostycznej")
                             : QStringLiteral("Skierowanie do poradni specjalistycznej"));
    LabelNazwa->setText(pracownia ? QStringLiteral("Nazwa pracowni") : QStringLiteral("Nazwa poradni"));
    // The label, the field and its button are hidden one by one, since the wrapper that holds the
    // last two is not kept in a member.
    LabelRodzajBadania->setHidden(!pracownia);
    AdvEditRodzajBadania->setHidden(!pracownia);
    SpeedButton2->setHidden(!pracownia);
    LabelProsba->setHidden(pracownia);
    AdvComboBoxRodzjaPorady->setHidden(pracownia);
    LabelCel->setText(pracownia ? QStringLiteral("Cel badania (uzasadnienie)") : QStringLiteral("Cel porady (uzasadnienie)"));
    MemoBadaniaWykonane->clear();
    AdvEditNazwaPoradniPracowni->clear();
    AdvEditRodzajBadania->clear();
    MemoSkierPRacPorUwagi->clear();
    AdvComboBoxRodzjaPorady->setCurrentIndex(0);
    CheckBoxDrukRecepta->setChecked(Ust.SkierowaniaDrukRecepta);
    // Set here as well as in the click handler, because setChecked above does not trigger that
    // handler.
    AdvComboBoxUstawieniaWydruku->setHidden(!CheckBoxDrukRecepta->isChecked());
}

// Builds the printout texts from a snapshot of the window and only then closes it. After mrOk the
// caller finds the result in Teksty and UstawienieWydruku; leaving by the close button does not
// touch either.
void TFormSkierowanie::ButtonZapiszClick()
{
    Teksty = mir::druk::TekstySkierowaniaPracownia(Tryb, mir::MigawkaOkna(this));
    UstawienieWydruku = Teksty.UstawienieWydruku;
    done(mrOk);
}

// The choice goes into the program settings object at once, so it holds for the next referral even
// if this one is closed without printing.
void TFormSkierowanie::CheckBoxDrukReceptaClick()
{
    Ust.SkierowaniaDrukRecepta = CheckBoxDrukRecepta->isChecked();
    AdvComboBoxUstawieniaWydruku->setHidden(!CheckBoxDrukRecepta->isChecked());
}

// Both kinds of referral share one name field, so Tryb selects the dictionary. The test matches
// FormActivate: only 2 opens the list of clinics.
void TFormSkierowanie::SpeedButton1Click()
{
    if (Tryb == 2)
        skierowania::WstawZeSlownika(QStringLiteral("SL_NAZWA_PORADNI"), QStringLiteral("Nazwa poradni specjalistycznej"),
                                     AdvEditNazwaPoradniPracowni);
    else
        skierowania::WstawZeSlownika(QStringLiteral("SL_NAZWA_PRACOWNI"), QStringLiteral("Nazwa pracowni diagnostycznej"),
                                     AdvEditNazwaPoradniPracowni);
}

// Opens the ICD-10 choice with the codes now in the field. When it is not accepted, the method
// returns before anything changes. Otherwise names and codes are both replaced as a whole, which
// keeps them in step but also drops a diagnosis typed by hand.
void TFormSkierowanie::SpeedButton5Click()
{
    QStringList kody;
    if (!mir::OtworzSlownikICD10(mir::WariantICD10::Skierowanie, MemoRozpoznanieKod->text(), &kody))
        return;
    // An OK with nothing chosen takes the diagnosis away with its codes.
    const mir::WynikICD10 w = mir::WynikWyboruICD10(mir::WariantICD10::Skierowanie, kody, SlownikRozpoznan);
    MemoRozpoznanie->setPlainText(w.Nazwy);
    MemoRozpoznanieKod->setText(w.Kody);
}

// Creates the entry form on first use and returns the same object afterwards. Writing the Tryb
// marker changes only the member; the window follows when the FormActivate operation is run after
// it.
FormularzWpisuOkna& TFormSkierowanie::Wpis()
{
    if (!wpis_) {
        wpis_ = skierowania::NowyWpis(this, [this] { FormActivate(); });
        wpis_->DodajZnacznik(
            QStringLiteral("Tryb"), [this](const QVariant& v) { Tryb = v.toInt(); }, [this] { return QVariant(Tryb); });
        // Given a getter but no setter, as the value is produced by ButtonZapiszClick.
        wpis_->DodajZnacznik(QStringLiteral("UstawienieWydruku"), nullptr, [this] { return QVariant(UstawienieWydruku); });
    }
    return *wpis_;
}

// ---------------------------------------------------------------------------------------------------------
// Referral to a laboratory

TFormSkierowanieLaboratorium::TFormSkierowanieLaboratorium(QWidget* parent) : OknoWpisu(parent)
{
    setObjectName(QStringLiteral("FormSkierowanieLaboratorium"));
    setWindowTitle(QStringLiteral("Skierowanie do laboratorium"));
    auto* glowny = new QVBoxLayout(this);
    Pacjent = skierowania::UtworzPanelPacjenta(this, QStringLiteral("Imię i nazwisko"), "AdvEditLiczbaLat",
                                                QStringLiteral("Liczba lat"));
    glowny->addWidget(Pacjent.Grupa);

    // In this window MemoRozpoznanie holds the laboratory's name and MemoCel the list of tests, as
    // the captions show, unlike the fields of the same names in TFormSkierowanie.
    MemoRozpoznanie = Memo("MemoRozpoznanie", 70);
    SpeedButton5 = PrzyciskSlownika("SpeedButton5");
    glowny->addWidget(new QLabel(QStringLiteral("Nazwa laboratorium:")));
    glowny->addWidget(ZPrzyciskiem(MemoRozpoznanie, SpeedButton5));
    MemoCel = Memo("MemoCel", 160);
    // The list of tests takes whatever height the dialog has to spare.
    MemoCel->setMinimumHeight(120);
    // QWIDGETSIZE_MAX is Qt's value for no upper limit. Without it a maximum height set earlier
    // would stop the memo from growing.
    MemoCel->setMaximumHeight(QWIDGETSIZE_MAX);
    SpeedButton1 = PrzyciskSlownika("SpeedButton1");
    glowny->addWidget(new QLabel(QStringLiteral("Lista badań:")));
    // The only row with a stretch factor in this layout, so extra height goes here and not to the
    // rows around it.
    glowny->addWidget(ZPrzyciskiem(MemoCel, SpeedButton1), 1);
    glowny->addWidget(OpcjaRecepty(CheckBoxDrukRecepta, AdvComboBoxUstawieniaWydruku));
    glowny->addWidget(skierowania::UtworzPrzyciski(this, [this] { ButtonZapiszClick(); }));
    resize(600, 520);

    auto laboratoria = [this] {
        skierowania::WstawZeSlownika(QStringLiteral("LAB_NAZWA"), QStringLiteral("Laboratoria"), MemoRozpoznanie);
    };
    auto badania = [this] {
        skierowania::WstawZeSlownika(QStringLiteral("LAB_BADANIA"), QStringLiteral("Badania laboratoryjne"), MemoCel);
    };
    connect(SpeedButton5, &QToolButton::clicked, this, laboratoria);
    connect(SpeedButton1, &QToolButton::clicked, this, badania);
    // The filter sits on the viewport because a QPlainTextEdit receives its mouse events there and
    // not on the outer widget.
    MemoRozpoznanie->viewport()->installEventFilter(this);
    MemoCel->viewport()->installEventFilter(this);
    connect(CheckBoxDrukRecepta, &QCheckBox::clicked, this, [this] { CheckBoxDrukReceptaClick(); });
    FormActivate();
}

TFormSkierowanieLaboratorium::~TFormSkierowanieLaboratorium() = default;

// Refreshes the print option before each showing, so a setting changed since the window was built
// is picked up. FormActivate clears no text in this class, so what was typed survives hiding and
// showing again.
void TFormSkierowanieLaboratorium::showEvent(QShowEvent* e)
{
    FormActivate();
    OknoWpisu::showEvent(e);
}

// A double click in either memo acts as a click on its dictionary button, so both ways run the
// same handler. Returning true keeps the event from the memo, which would otherwise select the
// word under the cursor. All other events go on to the base class.
bool TFormSkierowanieLaboratorium::eventFilter(QObject* obiekt, QEvent* zdarzenie)
{
    if (zdarzenie->type() == QEvent::MouseButtonDblClick) {
        if (obiekt == MemoRozpoznanie->viewport()) {
            SpeedButton5->click();
            return true;
        }
        if (obiekt == MemoCel->viewport()) {
            SpeedButton1->click();
            return true;
        }
    }
    return OknoWpisu::eventFilter(obiekt, zdarzenie);
}

void TFormSkierowanieLaboratorium::FormActivate()
{
    CheckBoxDrukRecepta->setChecked(Ust.SkierowaniaLabDrukRecepta);
    AdvComboBoxUstawieniaWydruku->setHidden(!CheckBoxDrukRecepta->isChecked());
}

// Works like its namesake in TFormSkierowanie, but the texts depend on the snapshot alone, as this
// window has no Tryb.
void TFormSkierowanieLaboratorium::ButtonZapiszClick()
{
    Teksty = mir::druk::TekstySkierowaniaLaboratorium(mir::MigawkaOkna(this));
    UstawienieWydruku = Teksty.UstawienieWydruku;
    done(mrOk);
}

// Laboratory referrals have a setting of their own, so a change here leaves the option of
// TFormSkierowanie as it was.
void TFormSkierowanieLaboratorium::CheckBoxDrukReceptaClick()
{
    Ust.SkierowaniaLabDrukRecepta = CheckBoxDrukRecepta->isChecked();
    AdvComboBoxUstawieniaWydruku->setHidden(!CheckBoxDrukRecepta->isChecked());
}

// Built on first use and then reused. Its callbacks capture this window, so the form is tied to
// the window's lifetime.
FormularzWpisuOkna& TFormSkierowanieLaboratorium::Wpis()
{
    if (!wpis_) {
        wpis_ = skierowania::NowyWpis(this, [this] { FormActivate(); });
        wpis_->DodajZnacznik(QStringLiteral("UstawienieWydruku"), nullptr, [this] { return QVariant(UstawienieWydruku); });
    }
    return *wpis_;
}

#include "moc_TFormSkierowanie.cpp"
