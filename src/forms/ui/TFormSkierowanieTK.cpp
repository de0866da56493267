// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
#include "forms/ui/TFormSkierowanieTK.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "forms/HistoriaFormularza.h"
#include "forms/ui/FormularzWpisuOkna.h"
#include "forms/ui/KalendarzPodreczny.h"
#include "forms/ui/KontrolkiPoNazwie.h"
#include "forms/ui/TFormMedycynaPracy_Wspolne.h"

using namespace medycyna;

namespace skierowania {

// Builds two CT referral dialogs, one for a hospital and one for ambulatory patients, on a shared
// patient group and two columns of fields. The hospital dialog remembers its addressee: the
// constructor reads it from a history file, and ZapiszHistorie writes it back on printing and on
// destruction if it changed. The ambulatory dialog has no history; instead PokazPola shows or
// hides fields that depend on other answers, after each change and on every activation. Callers
// can drive both through the adapter that Wpis() creates on first use, and the ambulatory one also
// by control name.
QStringList DomyslnyAdresatTK()
{
    return {QStringLiteral("Pracowni Tomografii Komputerowej"), QStringLiteral("Szpitala Specjalistycznego ..."),
            QStringLiteral("..-... ..............., ul. ..............."), QStringLiteral("tel. ..............")};
}

}  // namespace skierowania

namespace {

// The empty third item lets the user withdraw an answer, so a question can also be left open on
// the referral.
QStringList TakNie() { return {QStringLiteral("TAK"), QStringLiteral("NIE"), QString()}; }

// An editable drop-down: an item is picked or any text typed, and the text is what prints.
QComboBox* Edytowalna(const char* nazwa, const QStringList& pozycje)
{
    QComboBox* c = Lista(nazwa, pozycje);
    c->setEditable(true);
    // Enter must not add the typed text to the list, which is meant to keep the items given here.
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

// A caption over a field; the caption wraps when the column is narrow.
QWidget* Pod(const QString& podpis, QWidget* pole, QLabel** etykieta = nullptr)
{
    QWidget* w = ZPodpisem(podpis, pole);
    // Looks up the caption label inside the box made by ZPodpisem. Through `etykieta` the caller
    // gets hold of it, which PokazPola needs to hide a caption together with its field.
    if (auto* l = w->findChild<QLabel*>()) {
        l->setWordWrap(true);
        if (etykieta)
            *etykieta = l;
    }
    return w;
}

using skierowania::ZPrzyciskiem;

// The two columns under the patient's group.
std::pair<QVBoxLayout*, QVBoxLayout*> DwieKolumny(QVBoxLayout* glowny)
{
    auto* kolumny = new QHBoxLayout;
    // The layout belongs to `glowny` from here on. The two columns have equal stretch and share
    // the width evenly.
    glowny->addLayout(kolumny, 1);
    auto* lewa = new QVBoxLayout;
    auto* prawa = new QVBoxLayout;
    kolumny->addLayout(lewa, 1);
    kolumny->addLayout(prawa, 1);
    return {lewa, prawa};
}

// The mark the visit window sets after filling the clinical fields.
void DodajZachowanie(FormularzWpisuOkna& wpis, bool& zachowaj)
{
    // Both lambdas keep a reference to `zachowaj`, so it has to live as long as the adapter. The
    // callers pass a member of the dialog that owns the adapter; a local variable would not do.
    wpis.DodajZnacznik(
        QStringLiteral("ZachowajDaneKliniczne"), [&zachowaj](const QVariant& v) { zachowaj = v.toBool(); },
        [&zachowaj] { return QVariant(zachowaj); });
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Hospital CT referral

TFormSkierowanieTK::TFormSkierowanieTK(QWidget* parent, const QString& folder) : OknoWpisu(parent), folder_(folder)
{
    setObjectName(QStringLiteral("FormSkierowanieTK"));
    setWindowTitle(QStringLiteral("Skierowanie TK"));
    auto* glowny = new QVBoxLayout(this);
    Pacjent = skierowania::UtworzPanelPacjenta(this, QStringLiteral("Nazwisko i imię"), "DataUrodzenia",
                                                QStringLiteral("Data urodzenia"));
    // The cast is unchecked and holds as long as UtworzPanelPacjenta gives the group a
    // QGridLayout. The two edits go into its third row: the occupation over columns 0 to 2, the
    // history number in column 3.
    auto* siatka = static_cast<QGridLayout*>(Pacjent.Grupa->layout());
    Zawod = Edycja("Zawod");
    NrHistoriiHoroby = Edycja("NrHistoriiHoroby");
    siatka->addWidget(ZPodpisem(QStringLiteral("Zawód"), Zawod), 2, 0, 1, 3);
    siatka->addWidget(ZPodpisem(QStringLiteral("Nr historii choroby"), NrHistoriiHoroby), 2, 3);
    glowny->addWidget(Pacjent.Grupa);

    // The left column takes the addressee and the examination, the right one the clinical data.
    // Each ends with a stretch, so the fields stay at the top when the window grows.
    const auto [lewa, prawa] = DwieKolumny(glowny);

    MemoSkierowanieDo = Memo("MemoSkierowanieDo", 80);
    lewa->addWidget(Pod(QStringLiteral("Skierowanie do"), MemoSkierowanieDo));
    BadanieTK = Edytowalna("BadanieTK",
                           {QStringLiteral("głowy"), QStringLiteral("przysadki mózgowej"), QStringLiteral("kręgosłupa"),
                            QStringLiteral("szyi"), QStringLiteral("oczodołów"), QStringLiteral("kości skroniowych"),
                            QStringLiteral("zatok bocznych nosa (w płaszczyźnie czołowej)"),
                            QStringLiteral("zatok bocznych nosa (w płaszczyźnie poprzecznej)"),
                            QStringLiteral("jamy brzusznej"), QStringLiteral("miednicy małej")});
    lewa->addWidget(Pod(QStringLiteral("Badanie TK"), BadanieTK));
    Poziomy = Edycja("Poziomy");
    lewa->addWidget(Pod(QStringLiteral("Poziomy"), Poziomy));
    KonicznoscLekarza = Edytowalna("KonicznoscLekarza", TakNie());
    lewa->addWidget(Pod(QStringLiteral("Czy istnieje konieczność obecności lekarza kierującego w trakcie transportu do "
                                       "Pracowni i przy badaniu TK"),
                        KonicznoscLekarza));
    lewa->addStretch(1);

    DaneKliniczne = Memo("DaneKliniczne", 90);
    prawa->addWidget(Pod(QStringLiteral("Dane kliniczne, informacje o innych badaniach, wykonywanych wcześniej"),
                         DaneKliniczne));
    Rozpoznanie = Memo("Rozpoznanie", 70);
    prawa->addWidget(Pod(QStringLiteral("Rozpoznanie, co badanie ma wyjaśnić"), Rozpoznanie));
    Uczulenie = Edytowalna("Uczulenie", TakNie());
    prawa->addWidget(Pod(QStringLiteral("Uczulenie na środki jodowe"), Uczulenie));
    Nadczynnosc = Edytowalna("Nadczynnosc", TakNie());
    prawa->addWidget(Pod(QStringLiteral("Nadczynność tarczycy"), Nadczynnosc));
    // No TAK/NIE here: the items name two kinds of renal failure, and anything else is typed in.
    WydolnoscNerek = Edytowalna("WydolnoscNerek", {QStringLiteral("Przewlekła niewydolność nerek"),
                                                    QStringLiteral("Ostra niewydolność nerek")});
    prawa->addWidget(Pod(QStringLiteral("Wydolność nerek"), WydolnoscNerek));
    prawa->addStretch(1);

    glowny->addWidget(skierowania::UtworzPrzyciski(this, [this] { ButtonZapiszClick(); }));
    resize(820, 600);

    // The addressee of the last run, or the placeholder address before there is one.
    MemoSkierowanieDo->setPlainText(skierowania::DomyslnyAdresatTK().join(QLatin1Char('\n')));
    const mir::HistoriaFormularza historia(QStringLiteral("FormSkierowanieTK"), QStringLiteral("MemoSkierowanieDo"),
                                           folder_);
    const QStringList linie = historia.Wczytaj();
    // With no history the placeholder stays and `zapisane_` stays empty. The four placeholder
    // lines then differ from it, so the first save writes the memo even if nobody edited it.
    if (!linie.isEmpty()) {
        MemoSkierowanieDo->setPlainText(linie.join(QLatin1Char('\n')));
        // What was read counts as saved, so closing the dialog without touching the addressee
        // writes nothing.
        zapisane_ = linie;
    }
}

// The memo can still be read in this body, since the child widgets are deleted later by the base
// class. This covers an addressee edited without printing.
TFormSkierowanieTK::~TFormSkierowanieTK() { ZapiszHistorie(); }

void TFormSkierowanieTK::ZapiszHistorie()
{
    const mir::HistoriaFormularza historia(QStringLiteral("FormSkierowanieTK"), QStringLiteral("MemoSkierowanieDo"),
                                           folder_);
    // An empty path means there is no file to write to.
    if (historia.Plik().isEmpty())
        return;
    // The reverse of the join used on loading. Empty lines are kept, so an untouched addressee
    // gives back exactly the lines that were read.
    const QStringList linie = MemoSkierowanieDo->toPlainText().split(QLatin1Char('\n'));
    // Unchanged since the file was read or written: nothing to write.
    if (linie == zapisane_)
        return;
    // Updated after a successful write only, so a failed one is tried again on the next printing
    // or on destruction.
    if (historia.Zapisz(linie))
        zapisane_ = linie;
}

void TFormSkierowanieTK::ButtonZapiszClick()
{
    // The addressee of every printed referral is kept at once, not only at exit.
    ZapiszHistorie();
    // Reached whether or not the history could be written; a failed write does not hold the
    // referral back.
    done(mrOk);
}

FormularzWpisuOkna& TFormSkierowanieTK::Wpis()
{
    if (!wpis_) {
        // No preparing step is passed: this dialog has no fields that depend on others, so its
        // state needs no refresh before it is shown.
        wpis_ = skierowania::NowyWpis(this, nullptr);
        DodajZachowanie(*wpis_, ZachowajDaneKliniczne);
    }
    return *wpis_;
}

// ---------------------------------------------------------------------------------------------------------
// Ambulatory CT referral

TFormSkierowanieTK2::TFormSkierowanieTK2(QWidget* parent) : OknoWpisu(parent)
{
    setObjectName(QStringLiteral("FormSkierowanieTK2"));
    setWindowTitle(QStringLiteral("Skierowanie TK [tryb ambulatoryjny]"));
    auto* glowny = new QVBoxLayout(this);
    Pacjent = skierowania::UtworzPanelPacjenta(this, QStringLiteral("Nazwisko i imię"), "DataUrodzenia",
                                                QStringLiteral("Data urodzenia"));
    Zawod = Edycja("Zawod");
    // The occupation spans four columns, one more than in the hospital dialog, as there is no
    // history number beside it.
    static_cast<QGridLayout*>(Pacjent.Grupa->layout())->addWidget(ZPodpisem(QStringLiteral("Zawód"), Zawod), 2, 0, 1, 4);
    glowny->addWidget(Pacjent.Grupa);

    const auto [lewa, prawa] = DwieKolumny(glowny);

    MemoSkierowanieDo = Memo("MemoSkierowanieDo", 70);
    MemoSkierowanieDo->setProperty("Tag", 10);
    SpeedButton5 = skierowania::PrzyciskSlownika("SpeedButton5");
    lewa->addWidget(Pod(QStringLiteral("Skierowanie do"), ZPrzyciskiem(MemoSkierowanieDo, SpeedButton5)));
    auto* rzad = new QGridLayout;
    lewa->addLayout(rzad);
    BadanieTK = Edytowalna("BadanieTK", {QStringLiteral("głowa"), QStringLiteral("głowa z oceną tylnego dołu czaszki"),
                                         QStringLiteral("głowa z oceną kąta mostowo-móżdżkowego"),
                                         QStringLiteral("przysadka mózgowa"), QStringLiteral("kręgosłup")});
    rzad->addWidget(Pod(QStringLiteral("Badanie TK"), BadanieTK), 0, 0);
    Poziomy = Edycja("Poziomy");
    // The caption is kept because PokazPola hides it with the edit, depending on the examination
    // chosen.
    rzad->addWidget(Pod(QStringLiteral("Poziomy"), Poziomy, &LabelPoziomy), 0, 1);
    AdvComboBoxRodzjaBadania =
        Edytowalna("AdvComboBoxRodzjaBadania", {QStringLiteral("ogólne"), QStringLiteral("angio-TK"), QStringLiteral("HRCT")});
    rzad->addWidget(Pod(QStringLiteral("Rodzaj badania"), AdvComboBoxRodzjaBadania), 1, 0);
    AdvComboBoxTrybBadania = Edytowalna("AdvComboBoxTrybBadania", {QStringLiteral("planowy"), QStringLiteral("pilny")});
    rzad->addWidget(Pod(QStringLiteral("Tryb badania"), AdvComboBoxTrybBadania), 1, 1);
    AdvComboBoxBadanie = Edytowalna("AdvComboBoxBadanie", {QStringLiteral("pierwsze"), QStringLiteral("kontrolne")});
    rzad->addWidget(Pod(QStringLiteral("Badanie"), AdvComboBoxBadanie), 2, 0);
    AdvDateTimePickerData = Edycja("AdvDateTimePickerData");
    AdvDateTimePickerData->setPlaceholderText(QStringLiteral("dd-mm-rrrr"));
    // The sample text has 11 characters, one more than a date such as 01-02-2024, and 12 pixels
    // are added for the frame and margins. The date stays readable beside its button in a narrow
    // column.
    AdvDateTimePickerData->setMinimumWidth(AdvDateTimePickerData->fontMetrics().horizontalAdvance(QStringLiteral("00-00-00000")) + 12);
    SpeedButton1 = Nazwany(new QToolButton, "SpeedButton1");
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton1->setToolTip(QStringLiteral("Kalendarz"));
    // The caption is kept in LabelData: PokazPola hides the edit, the button and the caption one
    // by one, not the box around them.
    rzad->addWidget(Pod(QStringLiteral("Data poprzedniego badania"), ZPrzyciskiem(AdvDateTimePickerData, SpeedButton1),
                        &LabelData),
                    2, 1);
    // Equal stretch for both grid columns, so the width is shared evenly between the fields on the
    // left and on the right.
    rzad->setColumnStretch(0, 1);
    rzad->setColumnStretch(1, 1);
    CheckBoxPacjentAmbulatoryjny = Pole("CheckBoxPacjentAmbulatoryjny", QStringLiteral("Pacjent ambulatoryjny"));
    lewa->addWidget(CheckBoxPacjentAmbulatoryjny);
    CheckBoxAnkieta = Pole("CheckBoxAnkieta", QStringLiteral("Wypełnij ankietę"));
    lewa->addWidget(CheckBoxAnkieta);
    lewa->addStretch(1);

    DaneKliniczne = Memo("DaneKliniczne", 80);
    prawa->addWidget(Pod(QStringLiteral("Dane kliniczne, informacje o innych badaniach, wykonywanych wcześniej"),
                         DaneKliniczne));
    Rozpoznanie = Memo("Rozpoznanie", 60);
    prawa->addWidget(Pod(QStringLiteral("Rozpoznanie, co badanie ma wyjaśnić"), Rozpoznanie));

    PanelAnkieta = Nazwany(new QGroupBox(QStringLiteral("Ankieta")), "PanelAnkieta");
    auto* ankieta = new QVBoxLayout(PanelAnkieta);
    // The order counts: PokazPola takes index 0 as "Tak". These lists are not made editable, so
    // the index is enough to tell the answer.
    const QStringList takNie = {QStringLiteral("Tak"), QStringLiteral("Nie")};
    // A question over its answer, and "jakie" with its edit beside the answer.
    auto pytanie = [&](const QString& tekst, QComboBox*& odpowiedz, const char* nazwa, QLineEdit*& jakie,
                       const char* nazwaJakie, QLabel*& etykieta) {
        auto* e = new QLabel(tekst);
        e->setWordWrap(true);
        ankieta->addWidget(e);
        auto* rzadOdpowiedzi = new QHBoxLayout;
        odpowiedz = Lista(nazwa, takNie);
        jakie = Edycja(nazwaJakie);
        etykieta = new QLabel(QStringLiteral("jakie"));
        etykieta->setBuddy(jakie);
        rzadOdpowiedzi->addWidget(odpowiedz);
        rzadOdpowiedzi->addWidget(etykieta);
        rzadOdpowiedzi->addWidget(jakie, 1);
        ankieta->addLayout(rzadOdpowiedzi);
    };
    pytanie(QStringLiteral("Czy wcześniej podawano pacjentowi środki cieniujące?"), ComboBoxPodanoSrodki,
            "ComboBoxPodanoSrodki", ComboBoxPodanoSrodkiJakie, "ComboBoxPodanoSrodkiJakie", LabelPodanoSrodkiJakie);
    pytanie(QStringLiteral("Czy wystąpiły powikłania?"), ComboBoxPowiklania, "ComboBoxPowiklania",
            ComboBoxPowiklaniaJakie, "ComboBoxPowiklaniaJakie", LabelPowiklaniaJakie);
    MemoPrzeciwwskazania = Memo("MemoPrzeciwwskazania", 50);
    SpeedButton2 = skierowania::PrzyciskSlownika("SpeedButton2");
    ankieta->addWidget(Pod(QStringLiteral("Przeciwwskazania do podania środków cieniujących:"),
                           ZPrzyciskiem(MemoPrzeciwwskazania, SpeedButton2)));
    // Index 1 is "Nie", so neither question opens with its "jakie" edit. This is set before the
    // signals are connected; the PokazPola call at the end of the constructor applies it.
    ComboBoxPodanoSrodki->setCurrentIndex(1);
    ComboBoxPowiklania->setCurrentIndex(1);
    prawa->addWidget(PanelAnkieta);
    // Hidden until "Wypełnij ankietę" is ticked; FormActivate applies the same rule to a box
    // ticked by the opener.
    PanelAnkieta->hide();
    prawa->addStretch(1);

    glowny->addWidget(skierowania::UtworzPrzyciski(this, [this] { ButtonZapiszClick(); }));
    resize(940, 660);

    // Each of these four fields decides whether another one is shown. The text signal also covers
    // typing in the two editable lists.
    for (QComboBox* c : {BadanieTK, AdvComboBoxBadanie, ComboBoxPodanoSrodki, ComboBoxPowiklania})
        connect(c, &QComboBox::currentTextChanged, this, [this] { PokazPola(); });
    // clicked comes from the user and not from setChecked, so a tick set by code does not show the
    // panel here; FormActivate brings it into line.
    connect(CheckBoxAnkieta, &QCheckBox::clicked, this, [this] { PanelAnkieta->setVisible(CheckBoxAnkieta->isChecked()); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton5, &QToolButton::clicked, this, [this] {
        skierowania::WstawZeSlownika(QStringLiteral("TK_NAZWA"), QStringLiteral("Pracownie TK"), MemoSkierowanieDo);
    });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] {
        skierowania::WstawZeSlownika(QStringLiteral("TK_PRZECIWWSKAZANIA"),
                                     QStringLiteral("Przeciwwskazania do podania środków cieniujących"),
                                     MemoPrzeciwwskazania);
    });
    // Gives the dependent fields their first state, as no signal has fired since the connections
    // were made.
    PokazPola();
}

TFormSkierowanieTK2::~TFormSkierowanieTK2() = default;

void TFormSkierowanieTK2::showEvent(QShowEvent* e)
{
    // Runs before the base class handles the event, so values filled in by the opener already
    // decide which fields are seen when the window appears.
    FormActivate();
    OknoWpisu::showEvent(e);
}

void TFormSkierowanieTK2::PokazPola()
{
    // Decided by the text, not the index, because the examination may be typed freely.
    const bool poziomy = skierowania::PokazPoziomy(BadanieTK->currentText());
    Poziomy->setHidden(!poziomy);
    LabelPoziomy->setHidden(!poziomy);
    const bool data = skierowania::PokazDatePoprzedniego(AdvComboBoxBadanie->currentText());
    // Hiding a field does not clear it: a date typed earlier is still in the edit and comes back
    // when the field is shown again.
    AdvDateTimePickerData->setHidden(!data);
    SpeedButton1->setHidden(!data);
    LabelData->setHidden(!data);
    // Index 0 is "Tak". With nothing selected the index is -1, which hides the "jakie" edit just
    // as "Nie" does.
    const bool srodki = ComboBoxPodanoSrodki->currentIndex() == 0;
    ComboBoxPodanoSrodkiJakie->setHidden(!srodki);
    LabelPodanoSrodkiJakie->setHidden(!srodki);
    // The second question is judged on its own: its edit may be shown even when the first answer
    // is "Nie".
    const bool powiklania = ComboBoxPowiklania->currentIndex() == 0;
    ComboBoxPowiklaniaJakie->setHidden(!powiklania);
    LabelPowiklaniaJakie->setHidden(!powiklania);
}

void TFormSkierowanieTK2::FormActivate()
{
    // Safe to repeat, as it changes visibility alone and leaves the entered values as they are.
    PokazPola();
    // Needed besides the click handler: a box ticked from code emits no clicked signal, and the
    // panel would otherwise stay hidden.
    PanelAnkieta->setVisible(CheckBoxAnkieta->isChecked());
}

// Nothing is stored before closing, since this dialog keeps no history of its addressee.
void TFormSkierowanieTK2::ButtonZapiszClick() { done(mrOk); }

void TFormSkierowanieTK2::SpeedButton1Click() { mir::PokazKalendarzPodreczny(AdvDateTimePickerData); }

// `kontrolka` is the object name given in the constructor, such as "Poziomy". Renaming a control
// there breaks callers that use this method, although the code still compiles.
bool TFormSkierowanieTK2::UstawTekst(const QString& kontrolka, const QString& tekst)
{
    return mir::UstawTekstKontrolki(this, kontrolka, tekst);
}

// After ticking "CheckBoxAnkieta" from code, call FormActivate or show the dialog: the panel
// follows the user's clicks and the activation.
bool TFormSkierowanieTK2::UstawZaznaczenie(const QString& kontrolka, bool zaznaczona)
{
    return mir::UstawZaznaczenieKontrolki(this, kontrolka, zaznaczona);
}

// Indexes count from 0: for "ComboBoxPowiklania" 0 is "Tak" and 1 is "Nie".
bool TFormSkierowanieTK2::UstawIndeks(const QString& kontrolka, int indeks)
{
    return mir::UstawIndeksKontrolki(this, kontrolka, indeks);
}

uslugi::MigawkaFormularza TFormSkierowanieTK2::Migawka() const { return mir::MigawkaOkna(this); }

FormularzWpisuOkna& TFormSkierowanieTK2::Wpis()
{
    if (!wpis_) {
        // Unlike in the hospital dialog, a preparing step is passed. A caller that has filled in
        // the fields runs it to bring the dependent ones up to date before showing the window.
        wpis_ = skierowania::NowyWpis(this, [this] { FormActivate(); });
        DodajZachowanie(*wpis_, ZachowajDaneKliniczne);
    }
    return *wpis_;
}

#include "moc_TFormSkierowanieTK.cpp"
