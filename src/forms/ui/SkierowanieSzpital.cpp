// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
#include "forms/ui/SkierowanieSzpital.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/slowniki/Slowniki.h"
#include "data/util/Teksty.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiFormularzy.h"
#include "data/uslugi/UslugiWizyt.h"
#include "forms/HistoriaFormularza.h"
#include "forms/WyborICD10.h"
#include "forms/ui/FormularzWpisuOkna.h"
#include "forms/ui/KalendarzPodreczny.h"
#include "forms/ui/KontrolkiPoNazwie.h"
#include "forms/ui/TFormMedycynaPracy_Wspolne.h"
#include "forms/ui/TFormSkierowanie.h"
#include "shell/Ustawienia.h"

using namespace medycyna;

namespace {

// Dictionary kind that SpeedButtonSlownikLekowClick hands to UstawSlownik.
constexpr int kRodzajLekow = 4;
// The answer of the dictionary's ShowModal that counts as accepted; a different value leaves the
// drugs untouched.
constexpr int kOk = 1;

// The stored list is identified by the form name together with the box's object name. The box must
// therefore be named before this is called, and renaming a box separates it from the entries
// already kept for it.
mir::HistoriaFormularza Historia(const QComboBox* c)
{
    return mir::HistoriaFormularza(QStringLiteral("FormSkierowanieSzpital"), c->objectName());
}

// Builds an editable box filled from its own stored list. Naming comes first because Historia
// reads the object name.
QComboBox* ZHistoria(const char* nazwa)
{
    auto* c = Nazwany(new QComboBox, nazwa);
    c->setProperty("vclClass", QStringLiteral("TAdvComboBox"));
    c->setEditable(true);
    // Stops Qt from adding the typed text on Enter; new entries come in through DodajDoListy when
    // the form is confirmed.
    c->setInsertPolicy(QComboBox::NoInsert);
    // A list that cannot be read leaves the box empty.
    c->addItems(Historia(c).Wczytaj());
    // Qt makes the first item current when items enter an empty box, so the selection is removed
    // to show the user an empty field instead of an old entry.
    c->setCurrentIndex(-1);
    return c;
}

// The trimmed text joins the box's list when it is new, and the list is written at once, so that a
// crash later never loses the entry; a list that cannot be written stays as it was on disk.
void DodajDoListy(QComboBox* c)
{
    // The rule helper works on a plain string list, so the box's items are copied out, extended
    // there, and the one new entry is carried back to the box.
    QStringList lista;
    for (int i = 0; i < c->count(); ++i)
        lista << c->itemText(i);
    mir::ZasadaHistorii zasada;
    // Letter case counts in the comparison, so two spellings that differ in case are different
    // entries.
    zasada.Wielkosc = Qt::CaseSensitive;
    if (!mir::DodajDoHistorii(lista, c->currentText(), zasada))
        return;
    // Adding an item to a box that was empty makes it current and overwrites the edit text. The
    // typed text is remembered and put back, so KopiujWartosci, which runs afterwards, finds what
    // the user entered.
    const QString tekst = c->currentText();
    // Relies on the helper placing the accepted entry at the end of the list.
    c->addItem(lista.last());
    c->setEditText(tekst);
    Historia(c).Zapisz(lista);
}

// The page of a memo, under its caption when it has one, with its dictionary button on its right.
QWidget* Strona(const QString& podpis, QPlainTextEdit* memo, QToolButton* przycisk, QToolButton* drugi = nullptr)
{
    // The page and its children start without parents; the layouts adopt the children, and the tab
    // widget adopts the page in addTab.
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    if (!podpis.isEmpty()) {
        auto* etykieta = new QLabel(podpis);
        etykieta->setBuddy(memo);
        l->addWidget(etykieta);
    }
    auto* rzad = new QHBoxLayout;
    rzad->setSpacing(2);
    rzad->addWidget(memo, 1);
    auto* przyciski = new QVBoxLayout;
    przyciski->addWidget(przycisk);
    if (drugi)
        przyciski->addWidget(drugi);
    // The stretch keeps one or two buttons at the top edge of the memo, however tall the page
    // grows.
    przyciski->addStretch(1);
    rzad->addLayout(przyciski);
    l->addLayout(rzad, 1);
    return w;
}

// The memo starts at 110 pixels and may grow: lifting the maximum height lets it take the free
// space of its tab when the window is enlarged.
QPlainTextEdit* MemoStrony(const char* nazwa)
{
    auto* m = Memo(nazwa, 110);
    m->setMinimumHeight(110);
    m->setMaximumHeight(QWIDGETSIZE_MAX);
    return m;
}

// The visit window fills the dialog's controls by name and hands it the prescription's drugs.
class SzpitalZWizyty : public uslugi::TFormSkierowanieSzpital {
public:
    // Holds a plain reference to the form. The form owns this adapter through wizyta_, so the
    // reference stays valid for the adapter's whole life.
    explicit SzpitalZWizyty(::TFormSkierowanieSzpital& f) : f_(f) {}
    void UstawTekstRecept(const QString& tekst) override { f_.TekstRecept = tekst; }
    // The key is the object name of a control, so the names given in the form's constructor are
    // part of the contract with the visit window.
    bool UstawTekst(const QString& k, const QString& t) override { return mir::UstawTekstKontrolki(&f_, k, t); }
    bool UstawZaznaczenie(const QString& k, bool z) override { return mir::UstawZaznaczenieKontrolki(&f_, k, z); }
    bool UstawIndeks(const QString& k, int i) override { return mir::UstawIndeksKontrolki(&f_, k, i); }
    // Returns a copy of the result fields. They receive the current entries in ButtonZapiszClick,
    // so the snapshot is meaningful after the dialog has closed with OK.
    uslugi::MigawkaFormularza Migawka() const override { return f_.Wartosci; }

private:
    ::TFormSkierowanieSzpital& f_;
};

}  // namespace

namespace szpital {

// The compact form folds the lines from left to right. For the lines "A", "" and "B" the result
// goes from "A" through "A" to "A; B", because an empty side brings no separator.
QString TekstRozpoznania(const QString& memo, bool zwarty)
{
    if (!zwarty)
        return memo.trimmed();
    QString wynik;
    // The carriage return is removed from a copy of each line, so text with Windows line ends does
    // not carry it into the joined result.
    for (const QString& linia : memo.split(QLatin1Char('\n')))
        wynik = PolaczTeksty(wynik, QStringLiteral("; "), QString(linia).remove(QLatin1Char('\r')));
    return wynik;
}

// The inner join's result is the left side of the outer one. "Lek", "30 tabl." and "1x1" give
// "Lek, 30 tabl., S. 1x1"; with no package the result is "Lek, S. 1x1".
QString LiniaLeku(const QString& nazwa, const QString& opakowanie, const QString& dawkowanie)
{
    return PolaczTeksty(PolaczTeksty(nazwa, QStringLiteral(", "), opakowanie), QStringLiteral(", S. "), dawkowanie);
}

}  // namespace szpital

// Builds the patient panel, the hospital group, four tabs, the options and the buttons from top to
// bottom, then connects the signals. Saved settings are not applied here but in FormActivate,
// since the same window can be prepared and shown again.
TFormSkierowanieSzpital::TFormSkierowanieSzpital(QWidget* parent) : OknoDokumentuLekarskiego(parent)
{
    setObjectName(QStringLiteral("FormSkierowanieSzpital"));
    setWindowTitle(QStringLiteral("Skierowanie do szpitala"));
    auto* glowny = new QVBoxLayout(this);

    const skierowania::PanelPacjenta pacjent =
        skierowania::UtworzPanelPacjenta(this, QStringLiteral("Imię i nazwisko"), "AdvEditLiczbaLat",
                                         QStringLiteral("Liczba lat"));
    // The shared helper creates the patient controls; the members merely point at them, so that
    // they can be reached like the form's own.
    AdvEditPacjentPacjentNazwa = pacjent.Nazwa;
    AdvEditPacjentPESEL = pacjent.Pesel;
    AdvEditPacjentPacjentAdres = pacjent.Adres;
    AdvEditNazwaTELEFON = pacjent.Telefon;
    AdvEditLiczbaLat = pacjent.Wiek;
    glowny->addWidget(pacjent.Grupa);

    auto* szpital = Nazwany(new QGroupBox(QStringLiteral("  Szpital  "), this), "GroupBoxSzpital");
    auto* gs = new QGridLayout(szpital);
    AdvComboBoxDo = Lista("AdvComboBoxDo", {QStringLiteral("szpitala"), QStringLiteral("szpitala klinicznego"),
                                            QStringLiteral("instytutu")});
    AdvComboBoxDo->setCurrentIndex(0);
    AdvComboBoxNazwa = ZHistoria("AdvComboBoxNazwa");
    AdvComboBoxAdres = ZHistoria("AdvComboBoxAdres");
    AdvComboBoxNazwaOddzialu = ZHistoria("AdvComboBoxNazwaOddzialu");
    AdvDateTimePickerData = Edycja("AdvDateTimePickerData");
    AdvDateTimePickerData->setPlaceholderText(QStringLiteral("dd-mm-rrrr"));
    SpeedButton1 = skierowania::PrzyciskSlownika("SpeedButton1");
    SpeedButton1->setToolTip(QStringLiteral("Kalendarz"));
    gs->addWidget(ZPodpisem(QStringLiteral("Do"), AdvComboBoxDo), 0, 0);
    gs->addWidget(ZPodpisem(QStringLiteral("Nazwa"), AdvComboBoxNazwa), 0, 1, 1, 2);
    gs->addWidget(ZPodpisem(QStringLiteral("Adres"), AdvComboBoxAdres), 1, 0, 1, 3);
    gs->addWidget(ZPodpisem(QStringLiteral("Nazwa oddziału"), AdvComboBoxNazwaOddzialu), 2, 0, 1, 2);
    gs->addWidget(ZPodpisem(QStringLiteral("Termin przyjęcia"),
                            skierowania::ZPrzyciskiem(AdvDateTimePickerData, SpeedButton1)),
                  2, 2);
    gs->setColumnStretch(0, 1);
    gs->setColumnStretch(1, 2);
    gs->setColumnStretch(2, 1);
    glowny->addWidget(szpital);

    Strony = Nazwany(new QTabWidget(this), "PageControl1");
    MemoRozpoznanie = MemoStrony("MemoRozpoznanie");
    MemoRozpoznanieKod = Edycja("MemoRozpoznanieKod");
    SpeedButton5 = skierowania::PrzyciskSlownika("SpeedButton5");
    SpeedButton5->setToolTip(QStringLiteral("Słownik rozpoznań"));
    {
        auto* w = Strona(QStringLiteral("Rozpoznanie"), MemoRozpoznanie, SpeedButton5);
        auto* kod = new QHBoxLayout;
        auto* etykieta = new QLabel(QStringLiteral("Kod ICD 10"));
        etykieta->setBuddy(MemoRozpoznanieKod);
        kod->addWidget(etykieta);
        kod->addWidget(MemoRozpoznanieKod, 1);
        // The cast holds because Strona gives its page a QVBoxLayout. The code row then lands
        // below the memo; changing the layout type in Strona would break this line.
        static_cast<QVBoxLayout*>(w->layout())->addLayout(kod);
        Strony->addTab(w, QStringLiteral(" Rozpoznanie podstawowe "));
    }
    MemoChoroby = MemoStrony("MemoChoroby");
    SpeedButton2 = skierowania::PrzyciskSlownika("SpeedButton2");
    SpeedButton2->setToolTip(QStringLiteral("Słownik chorób"));
    Strony->addTab(Strona(QStringLiteral("Choroby"), MemoChoroby, SpeedButton2),
                   QStringLiteral("Choroby współistniejące"));
    MemoUzasadnienie = MemoStrony("MemoUzasadnienie");
    SpeedButton3 = skierowania::PrzyciskSlownika("SpeedButton3");
    SpeedButton3->setToolTip(QStringLiteral("Słownik uzasadnień pobytu w szpitalu"));
    // An empty caption makes Strona leave out the label, as the tab's title already names the
    // memo.
    Strony->addTab(Strona(QString(), MemoUzasadnienie, SpeedButton3),
                   QStringLiteral("Uzasadnienie"));
    MemoLeki = MemoStrony("MemoLeki");
    SpeedButtonSlownikLekow = skierowania::PrzyciskSlownika("SpeedButtonSlownikLekow");
    SpeedButtonSlownikLekow->setToolTip(QStringLiteral("Słownik leków"));
    // Shown or hidden by FormActivate, depending on whether a prescription text was supplied.
    SpeedButtonLekiFromRecepta = Nazwany(new QToolButton, "SpeedButtonLekiFromRecepta");
    SpeedButtonLekiFromRecepta->setText(QStringLiteral("Rp"));
    SpeedButtonLekiFromRecepta->setToolTip(QStringLiteral("Wstaw leki z recepty danej wizyty"));
    Strony->addTab(Strona(QString(), MemoLeki, SpeedButtonSlownikLekow, SpeedButtonLekiFromRecepta),
                   QStringLiteral("Pobierane leki"));
    glowny->addWidget(Strony, 1);

    CheckBoxInfoDlaLekarzaDrugaStrona =
        Pole("CheckBoxInfoDlaLekarzaDrugaStrona", QStringLiteral("Informacja dla lekarza na drugiej stronie"));
    CheckBoxOdstepy = Pole("CheckBoxOdstepy", QStringLiteral("Wydruk zwarty"));
    auto* opcje = new QHBoxLayout;
    opcje->addWidget(CheckBoxInfoDlaLekarzaDrugaStrona);
    opcje->addWidget(CheckBoxOdstepy);
    opcje->addStretch(1);
    glowny->addLayout(opcje);

    // The helper receives the confirming action as a callback, so pressing its button ends in
    // ButtonZapiszClick.
    glowny->addWidget(skierowania::UtworzPrzyciski(this, [this] { ButtonZapiszClick(); }));
    resize(680, 600);

    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    connect(SpeedButton5, &QToolButton::clicked, this, [this] { SpeedButton5Click(); });
    connect(SpeedButtonSlownikLekow, &QToolButton::clicked, this, [this] { SpeedButtonSlownikLekowClick(); });
    connect(SpeedButtonLekiFromRecepta, &QToolButton::clicked, this, [this] { lekiLastRecepta(); });
}

// Defined here rather than in the header, where the type held by wizyta_ is merely declared;
// destroying the unique_ptr needs the complete type.
TFormSkierowanieSzpital::~TFormSkierowanieSzpital() = default;

// Qt also sends a show event when a minimised window is restored. FormActivate checks its own
// flag, so such repeats change nothing.
void TFormSkierowanieSzpital::showEvent(QShowEvent* e)
{
    OknoDokumentuLekarskiego::showEvent(e);
    FormActivate();
}

void TFormSkierowanieSzpital::FormActivate()
{
    // The opener raises the flag before a showing; without it the user's current choices and page
    // are left alone.
    if (!PierwszaAktywacja)
        return;
    CheckBoxInfoDlaLekarzaDrugaStrona->setChecked(Ust.InformacjaDrugaStrona);
    CheckBoxOdstepy->setChecked(Ust.WydrukZwarty);
    Strony->setCurrentIndex(0);
    // Visibility is decided once per preparation, so TekstRecept has to be set before the window
    // is shown. Text assigned later would not bring the button out.
    SpeedButtonLekiFromRecepta->setVisible(!TekstRecept.isEmpty());
    PierwszaAktywacja = false;
}

void TFormSkierowanieSzpital::done(int wynik)
{
    // Both states go into the settings before the base class ends the dialog, and FormActivate
    // reads them back at the next prepared showing. ButtonZapiszClick comes through here too.
    Ust.InformacjaDrugaStrona = CheckBoxInfoDlaLekarzaDrugaStrona->isChecked();
    Ust.WydrukZwarty = CheckBoxOdstepy->isChecked();
    OknoDokumentuLekarskiego::done(wynik);
}

void TFormSkierowanieSzpital::ButtonZapiszClick()
{
    // The lists are extended before the values are copied, while the boxes still hold the typed
    // text.
    for (QComboBox* c : {AdvComboBoxNazwa, AdvComboBoxAdres, AdvComboBoxNazwaOddzialu})
        DodajDoListy(c);
    // Must run before the memo entries below are assigned, so that the prepared texts are the ones
    // left under those keys.
    KopiujWartosci();
    // The builder reads the result fields under the names of the controls they come from.
    Wartosci.Teksty[QStringLiteral("MemoRozpoznanie")] =
        szpital::TekstRozpoznania(MemoRozpoznanie->toPlainText(), CheckBoxOdstepy->isChecked());
    // These memos lose blank space at both ends but keep their inner line breaks, even when the
    // compact printout is ticked; joining lines applies to the diagnosis alone.
    for (QPlainTextEdit* m : {MemoChoroby, MemoUzasadnienie, MemoLeki})
        Wartosci.Teksty[m->objectName()] = m->toPlainText().trimmed();
    // Comes last, because the opener may read Wartosci as soon as the dialog ends.
    done(mrOk);
}

void TFormSkierowanieSzpital::SpeedButton1Click() { mir::PokazKalendarzPodreczny(AdvDateTimePickerData); }

// The present codes are passed in as the starting selection. Codes and names have separate flags,
// so a field whose flag is not set keeps its text.
void TFormSkierowanieSzpital::SpeedButton5Click()
{
    const mir::WynikICD10 w = mir::WybierzICD10(mir::WariantICD10::SkierowanieSzpitalne, MemoRozpoznanieKod->text());
    if (w.UstawKody)
        MemoRozpoznanieKod->setText(w.Kody);
    // Replaces the whole diagnosis, including text typed by hand, unlike the drug dictionary,
    // which appends.
    if (w.UstawNazwy)
        MemoRozpoznanie->setPlainText(w.Nazwy);
}

void TFormSkierowanieSzpital::SpeedButton2Click()
{
    skierowania::WstawZeSlownika(QStringLiteral("ZOSZ_CHOROBY"), QStringLiteral("Słownik chorób"), MemoChoroby);
}

void TFormSkierowanieSzpital::SpeedButton3Click()
{
    skierowania::WstawZeSlownika(QStringLiteral("SZPITAL_UZASADNIENIE"),
                                 QStringLiteral("Słownik uzasadnień pobytu w szpitalu"), MemoUzasadnienie);
}

// The dictionary window is configured first, then shown, and its result is read only after
// acceptance.
void TFormSkierowanieSzpital::SpeedButtonSlownikLekowClick()
{
    UslugiWizyt* wizyty = RejestrUslug().wizyty;
    uslugi::TFormSlownikWybor& s = wizyty->FormSlownikWybor();
    s.UstawSlownik(QStringLiteral("Słownik leków"), kRodzajLekow, true, QString(), 0, false);
    if (s.ShowModal() != kOk)
        return;
    const uslugi::WynikSlownika w = s.Wynik();
    // Names, packages and dosages are parallel lists sharing one index. A blank name is skipped
    // without shifting that index, so later drugs keep their own package and dosage.
    for (int i = 0; i < w.Wybrane.size(); ++i) {
        if (w.Wybrane.at(i).trimmed().isEmpty())
            continue;
        // value(i) gives an empty string beyond the end of a shorter list, and LiniaLeku then
        // drops that part with its separator.
        MemoLeki->appendPlainText(
            szpital::LiniaLeku(w.Wybrane.at(i), w.WybraneOpakowania.value(i), w.WybraneDawkowania.value(i)));
    }
}

// The prescription text is kept after use, so each further click appends it again.
void TFormSkierowanieSzpital::lekiLastRecepta() { MemoLeki->appendPlainText(TekstRecept); }

// Registers a setter and a getter for each value that is not held in a control. The lambdas
// capture this form, so they may be called only while it exists.
void TFormSkierowanieSzpital::DodajDoWpisu(FormularzWpisuOkna& wpis)
{
    // toInt gives 0 for a value that is not a number, which differs from the initial -1.
    wpis.DodajZnacznik(
        QStringLiteral("Stanowisko"), [this](const QVariant& v) { IdStanowiska = v.toInt(); },
        [this] { return QVariant(IdStanowiska); });
    wpis.DodajZnacznik(
        QStringLiteral("TekstRecept"), [this](const QVariant& v) { TekstRecept = v.toString(); },
        [this] { return QVariant(TekstRecept); });
    // Writing true here prepares the window: the next FormActivate restores the check boxes, the
    // first tab and the prescription button.
    wpis.DodajZnacznik(
        QStringLiteral("Przygotowany"), [this](const QVariant& v) { PierwszaAktywacja = v.toBool(); },
        [this] { return QVariant(PierwszaAktywacja); });
}

// The adapter is created on first use and then reused. The returned reference is valid as long as
// the form and must not be deleted by the caller.
uslugi::TFormSkierowanieSzpital& TFormSkierowanieSzpital::Wizyta()
{
    if (!wizyta_)
        wizyta_ = std::make_unique<SzpitalZWizyty>(*this);
    return *wizyta_;
}

#include "moc_SkierowanieSzpital.cpp"
