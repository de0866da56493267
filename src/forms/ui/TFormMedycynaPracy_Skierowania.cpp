// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
// The occupational-medicine dialog's tabs of the employer's referral with the post's risk factors, the
// health-state certificate, the psychiatric-hospital referral and the physiotherapy referral.
#include "forms/ui/TFormMedycynaPracy.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

#include "data/raport/OpisyPol.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/raport/RaportForm.h"
#include "forms/CzynnikiStanowiskowe.h"
#include "forms/WyborICD10.h"
#include "forms/ui/TFormMedycynaPracy_Wspolne.h"

using namespace medycyna;

namespace {

// Builds four tabs of the dialog, and holds their resets and button handlers. Each UtworzZakladke
// function creates its widgets, keeps most of them in member pointers and returns a page without a
// parent, which the caller must place. The resets and handlers use those pointers unchecked, so
// the tabs have to be built first. Numbers set as the "Tag" property tie a field to its entry in a
// handler's array or branch. The physiotherapy tab alone is also written to a report form and read
// back from one, by matching item names.
QScrollArea* Przewijana(const char* nazwa, QVBoxLayout** kolumna)
{
    auto* s = Nazwany(new QScrollArea, nazwa);
    // Lets the inner widget follow the viewport's width; otherwise it would stay at its own
    // preferred size and the panels would not stretch.
    s->setWidgetResizable(true);
    auto* wnetrze = new QWidget;
    *kolumna = new QVBoxLayout(wnetrze);
    // The scroll area takes ownership of the inner widget here. Its layout is already installed,
    // which is the order Qt asks for, and rows added to the column later still enlarge the
    // scrolled content.
    s->setWidget(wnetrze);
    return s;
}

// Appends a titled box to the column. Its inner layout is a QVBoxLayout, and the static_casts of
// p->layout() in the tab functions rely on that. Without nazwa the object name stays empty.
QGroupBox* Panel(const QString& tytul, QVBoxLayout* kolumna, const char* nazwa = nullptr)
{
    auto* g = new QGroupBox(tytul);
    if (nazwa)
        g->setObjectName(QString::fromLatin1(nazwa));
    // Constructing the layout with the box as its parent installs it, so the pointer need not be
    // kept; callers reach it through layout().
    new QVBoxLayout(g);
    kolumna->addWidget(g);
    return g;
}

// The last entry, "-", is a choice the user can make. It differs from index -1, which
// ResetujSzpital sets and which shows nothing at all.
QStringList Zgody() { return {QStringLiteral("za zgodą"), QStringLiteral("bez zgody"), QStringLiteral("-")}; }

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Construction

QWidget* TFormMedycynaPracy::UtworzZakladkeSkierowania()
{
    // Created without a parent. Widgets added to its layout become its children, so whoever takes
    // the page also takes them.
    auto* strona = new QWidget;
    auto* s = new QGridLayout(strona);
    AdvComboBoxSkierowanieTyp = Lista("AdvComboBoxSkierowanieTyp", RodzajeBadania());
    s->addWidget(ZPodpisem(QStringLiteral("Rodzaj badania"), AdvComboBoxSkierowanieTyp), 0, 0);
    MemoSKMP = Memo("MemoSKMP", 40);
    s->addWidget(ZPodpisem(QStringLiteral("Zakład pracy"), ZeSlownikiem(MemoSKMP, "SpeedButton11", "SL_MIEJSCA_PRACY",
                                                                          QStringLiteral("Miejsca pracy"))),
                 1, 0, 1, 2);
    MemoSKDzial = Edycja("MemoSKDzial");
    s->addWidget(ZPodpisem(QStringLiteral("Dział"), ZeSlownikiem(MemoSKDzial, "SpeedButton12", "SL_DZIAL_PRACY",
                                                                   QStringLiteral("słownik Działów"))),
                 2, 0);
    AdvEditSKStan = Edycja("AdvEditSKStan");
    s->addWidget(ZPodpisem(QStringLiteral("Stanowisko"),
                           ZeSlownikiem(AdvEditSKStan, "SpeedButton13", "SL_STANOWISKA_PRACY",
                                        QStringLiteral("Stanowiska pracy"))),
                 2, 1);
    QVBoxLayout* kolumna = nullptr;
    ScrollBox1 = Przewijana("ScrollBox1", &kolumna);
    // The result is kept in Czynniki because ResetujSkierowanie and SpeedButton14Click both pass
    // it to PokazCzynniki to refill the panel.
    Czynniki = mir::ZbudujPanelCzynnikow(ScrollBox1->widget(), kolumna, true);
    kolumna->addStretch();
    // Spans columns 0 and 1, which leaves column 2 of the same row for SpeedButton14.
    s->addWidget(ScrollBox1, 3, 0, 1, 2);
    SpeedButton14 = Nazwany(new QPushButton(QStringLiteral("Pobierz dane ze słownika")), "SpeedButton14");
    SpeedButton14->setToolTip(QStringLiteral("Pobierz dane ze słownika"));
    // Push buttons in a dialog are auto-default, so Enter pressed in a line edit could click this
    // one and overwrite the factors already set.
    SpeedButton14->setAutoDefault(false);
    s->addWidget(SpeedButton14, 3, 2, Qt::AlignTop);
    // Row 3 takes the spare height, so the factor list grows with the window while the fields
    // above keep theirs.
    s->setRowStretch(3, 1);
    connect(SpeedButton14, &QPushButton::clicked, this, &TFormMedycynaPracy::SpeedButton14Click);
    return strona;
}

// Fills one scrolled column with boxes, mostly through the local memo helper. Its tags run from 1
// to 7 in the order of the array in SpeedButton15Click; the button names do not follow the tags,
// as tag 4 goes with SpeedButton19.
QWidget* TFormMedycynaPracy::UtworzZakladkeZaswiadczenia()
{
    auto* strona = new QWidget;
    auto* l = new QVBoxLayout(strona);
    QVBoxLayout* kolumna = nullptr;
    ScrollBox2 = Przewijana("ScrollBox2", &kolumna);
    l->addWidget(ScrollBox2);
    // Each memo and its button carry the memo's number, which picks its dictionary.
    const auto memo = [this](QGroupBox* panel, const char* nazwa, int tag, const char* przycisk, const char* klucz,
                             const QString& tytul, const QString& podpis = {}) {
        auto* m = Memo(nazwa, 52);
        // Must agree with the array in SpeedButton15Click: tag 4 on MemoZSZWBP stands for entry 3
        // there. Renumbering one side alone would open the dictionary for another memo.
        m->setProperty("Tag", tag);
        QWidget* w = ZeSlownikiem(m, przycisk, klucz, tytul);
        // Without podpis the box title serves as the caption and the field goes in directly.
        panel->layout()->addWidget(podpis.isEmpty() ? w : ZPodpisem(podpis, w));
        return m;
    };
    // p is reused for box after box. The earlier ones stay alive because the column's widget owns
    // them.
    QGroupBox* p = Panel(QStringLiteral("Rozpoznanie:"), kolumna);
    MemoZSZCP = memo(p, "MemoZSZCP", 1, "SpeedButton15", "ZOSZ_CHOROBY", QStringLiteral("Słownik chorób"),
                     QStringLiteral("Choroba podstawowa"));
    MemoZSZCW = memo(p, "MemoZSZCW", 2, "SpeedButton16", "ZOSZ_CHOROBY", QStringLiteral("Słownik chorób"),
                     QStringLiteral("Choroby współistniejące"));
    p = Panel(QStringLiteral("Opis przebiegu choroby i dotychczasowego leczenia:"), kolumna);
    MemoZSZOP = memo(p, "MemoZSZOP", 3, "SpeedButton17", "ZOSZ_OPIS", QStringLiteral("Słownik opisów przebiegu choroby"));
    // Unlike the other boxes of this tab, this one is kept in a member and given an object name,
    // so it can be reached by itself after the tab is built.
    AdvPanelWynikiBadanPomocniczych =
        Panel(QStringLiteral("Wyniki badań pomocniczych [tylko KRUS]"), kolumna, "AdvPanelWynikiBadanPomocniczych");
    MemoZSZWBP = memo(AdvPanelWynikiBadanPomocniczych, "MemoZSZWBP", 4, "SpeedButton19", "ZOSZ_WYNIKI",
                      QStringLiteral("Słownik wyników badań pomocniczych"));
    p = Panel(QStringLiteral("Rokowania:"), kolumna);
    MemoZSZOW = memo(p, "MemoZSZOW", 5, "SpeedButton21", "ZOSZ_OCENA", QStringLiteral("Słownik oceny wyników leczenia"));
    p = Panel(QStringLiteral("Zdolność do obycia podróży na badanie lekarskie przez lekarza orzecznika:"), kolumna);
    RBZSZZD = Radio("RBZSZZD", QStringLiteral("zdolny(a)"));
    RBZSZNZ = Radio("RBZSZNZ", QStringLiteral("niezdolny(a) do odbycia podróży"));
    // The button group makes the pair exclusive, whatever other radio buttons share their parent.
    // It belongs to the dialog, so it lasts as long as the buttons are in use.
    Grupa(this, {RBZSZZD, RBZSZNZ});
    {
        auto* rzad = new QHBoxLayout;
        rzad->addWidget(RBZSZZD);
        rzad->addWidget(RBZSZNZ);
        rzad->addStretch();
        // QLayout itself has no addLayout, hence the cast; it holds because Panel installed a
        // QVBoxLayout.
        static_cast<QVBoxLayout*>(p->layout())->addLayout(rzad);
    }
    // This label, MemoZSZNZ and SpeedButton20 form the reason for being unfit to travel, and
    // RBZSZZDClick shows or hides the three together.
    Label14 = Nazwany(Etykieta(QStringLiteral("z powodu: ")), "Label14");
    p->layout()->addWidget(Label14);
    MemoZSZNZ = memo(p, "MemoZSZNZ", 6, "SpeedButton20", "ZOSZ_NIEZDOLNOSC", QStringLiteral("Słownik powodów niezdolności"));
    // The helper returns only the memo, so the button is looked up by name. This works only once
    // the row is inside ScrollBox2, and the name must equal the one passed above: a null result
    // would be dereferenced in RBZSZZDClick.
    SpeedButton20 = ScrollBox2->findChild<QToolButton*>(QStringLiteral("SpeedButton20"));
    // Changing the choice makes both buttons emit toggled, so the handler may run twice. That does
    // no harm, because it reads the current state and not the signal's argument. Neither button is
    // checked yet, so the reason fields are not hidden until the handler first runs, for example
    // from ResetujZaswiadczenie.
    for (QRadioButton* r : {RBZSZZD, RBZSZNZ})
        connect(r, &QRadioButton::toggled, this, &TFormMedycynaPracy::RBZSZZDClick);
    p = Panel(QStringLiteral("Załączniki:"), kolumna);
    MemoZSZZA = memo(p, "MemoZSZZA", 7, "SpeedButton23", "ZOSZ_ZALACZNIKI", QStringLiteral("Słownik załączników"));
    {
        auto* rzad = new QHBoxLayout;
        AdvEditLiczbaZalacznikowZus = Edycja("AdvEditLiczbaZalacznikowZus");
        auto* e = Etykieta(QStringLiteral("Liczba załączników"));
        e->setBuddy(AdvEditLiczbaZalacznikowZus);
        // This caption stands beside its field and is not made by ZPodpisem, so the pair is
        // recorded here to let the label be found from the field.
        etykiety_.insert(AdvEditLiczbaZalacznikowZus, e);
        rzad->addWidget(e);
        rzad->addWidget(AdvEditLiczbaZalacznikowZus);
        rzad->addStretch();
        static_cast<QVBoxLayout*>(p->layout())->addLayout(rzad);
    }
    kolumna->addStretch();
    return strona;
}

// Fills the scrolled column with three boxes. The tags used are 1, 2 and 6, matching the branches
// of MemoNazwaSzpitalDblClick, so they are not consecutive and do not index an array.
QWidget* TFormMedycynaPracy::UtworzZakladkeSzpitala()
{
    auto* strona = new QWidget;
    auto* l = new QVBoxLayout(strona);
    QVBoxLayout* kolumna = nullptr;
    ScrollBox3 = Przewijana("ScrollBox3", &kolumna);
    l->addWidget(ScrollBox3);
    QGroupBox* p = Panel(QStringLiteral("Ogólne:"), kolumna);
    MemoNazwaSzpital = Memo("MemoNazwaSzpital", 52);
    MemoNazwaSzpital->setProperty("Tag", 1);
    p->layout()->addWidget(ZPodpisem(QStringLiteral("Nazwa i adres"),
                                     ZeSlownikiem(MemoNazwaSzpital, "SpeedButton22", "SDS_NAZWY_SZPITALI",
                                                  QStringLiteral("Słownik szpitali"))));
    auto* siatka = new QGridLayout;
    AdvComboBoxZgodaBadanej = Lista("AdvComboBoxZgodaBadanej", Zgody());
    AdvComboBoxZgodaPrzedstawiciel = Lista("AdvComboBoxZgodaPrzedstawiciel", Zgody());
    AdvComboBoxPlec = Lista("AdvComboBoxPlec", {QStringLiteral("Pani"), QStringLiteral("Pan"), QStringLiteral("-")});
    // ResetujSzpital finds "brak danych" by its text. If the entry is reworded here alone,
    // findText returns -1 and the list goes blank instead.
    AdvComboBoxUbezwasnowolniona = Lista(
        "AdvComboBoxUbezwasnowolniona",
        {QStringLiteral("nie jest ubezwłasnowolniona częściowo"), QStringLiteral("nie jest ubezwłasnowolniona całkowicie"),
         QStringLiteral("jest ubezwłasnowolniona częściowo"), QStringLiteral("jest ubezwłasnowolniona całkowicie"),
         QStringLiteral("brak danych")});
    siatka->addWidget(ZPodpisem(QStringLiteral("Zgoda osoby badanej"), AdvComboBoxZgodaBadanej), 0, 0);
    siatka->addWidget(ZPodpisem(QStringLiteral("Zgoda przedstawiciela ustawowego"), AdvComboBoxZgodaPrzedstawiciel), 0, 1);
    siatka->addWidget(ZPodpisem(QStringLiteral("Płeć osoby kierowanej"), AdvComboBoxPlec), 1, 0);
    siatka->addWidget(ZPodpisem(QStringLiteral("Ubezwłasnowolnienie"), AdvComboBoxUbezwasnowolniona), 1, 1);
    AdvEditOpiekun = Edycja("AdvEditOpiekun");
    siatka->addWidget(ZPodpisem(QStringLiteral("Osoba sprawująca opiekę"), AdvEditOpiekun), 2, 0, 1, 2);
    AdvEditPrzedstawiciel = Edycja("AdvEditPrzedstawiciel");
    {
        // The address hint has to share the row with the edit, so both go into a plain widget that
        // ZPodpisem can take as one field. The stretch of 1 gives the edit the remaining width.
        auto* w = new QWidget;
        auto* rzad = new QHBoxLayout(w);
        rzad->setContentsMargins(0, 0, 0, 0);
        rzad->addWidget(AdvEditPrzedstawiciel, 1);
        rzad->addWidget(Etykieta(QStringLiteral("(imię i nazwisko, adres)")));
        siatka->addWidget(ZPodpisem(QStringLiteral("Przedstawiciel ustawowy"), w), 3, 0, 1, 2);
    }
    static_cast<QVBoxLayout*>(p->layout())->addLayout(siatka);

    p = Panel(QStringLiteral("Rozpoznanie"), kolumna);
    MemoRozpoznanieWstepne = Memo("MemoRozpoznanieWstepne", 52);
    MemoRozpoznanieWstepne->setProperty("Tag", 6);
    {
        // This row is put together by hand and not with ZeSlownikiem, because its button opens the
        // ICD-10 chooser and not a text dictionary.
        auto* w = new QWidget;
        auto* rzad = new QHBoxLayout(w);
        rzad->setContentsMargins(0, 0, 0, 0);
        rzad->setSpacing(2);
        rzad->addWidget(MemoRozpoznanieWstepne, 1);
        auto* b = Nazwany(new QToolButton, "SpeedButton29");
        b->setText(QStringLiteral("..."));
        b->setToolTip(QStringLiteral("Słownik rozpoznań"));
        b->setProperty("Tag", 6);
        rzad->addWidget(b, 0, Qt::AlignTop);
        // The number is passed as a literal, so the click does not depend on the button's "Tag"
        // property; 6 selects the ICD-10 branch of the handler.
        connect(b, &QToolButton::clicked, this, [this] { MemoNazwaSzpitalDblClick(6); });
        // Mouse events of a QPlainTextEdit arrive at its viewport, so a filter installed on the
        // memo itself would miss a double click.
        MemoRozpoznanieWstepne->viewport()->installEventFilter(this);
        p->layout()->addWidget(w);
    }
    p = Panel(QStringLiteral("Inne informacje uzasadniające"), kolumna);
    MemoInformacjeUzasadniajace = Memo("MemoInformacjeUzasadniajace", 70);
    MemoInformacjeUzasadniajace->setProperty("Tag", 2);
    p->layout()->addWidget(ZeSlownikiem(MemoInformacjeUzasadniajace, "SpeedButton28", "SDS_WYWIAD",
                                        QStringLiteral("Informacja uzupełniająca")));
    kolumna->addStretch();
    return strona;
}

// Lays out a grid of three columns. Full-width rows span all three; in the treatment rows the
// treatment takes columns 0 and 1 and the body area takes column 2.
QWidget* TFormMedycynaPracy::UtworzZakladkeFizjo()
{
    auto* strona = new QWidget;
    auto* s = new QGridLayout(strona);
    MemoRozpoznanie = Memo("MemoRozpoznanie", 60);
    s->addWidget(ZPodpisem(QStringLiteral("Rozpoznanie"), MemoRozpoznanie), 0, 0, 1, 3);
    // A single-line QLineEdit despite its name, which is why the rest of the code uses text() and
    // setText() on it and not the plain-text calls of a memo.
    MemoRozpoznanieKod = Edycja("MemoRozpoznanieKod");
    SpeedButton32 = Nazwany(new QToolButton, "SpeedButton32");
    SpeedButton32->setText(QStringLiteral("..."));
    SpeedButton32->setToolTip(QStringLiteral("Słownik rozpoznań"));
    {
        auto* w = new QWidget;
        auto* rzad = new QHBoxLayout(w);
        rzad->setContentsMargins(0, 0, 0, 0);
        rzad->setSpacing(2);
        rzad->addWidget(MemoRozpoznanieKod, 1);
        rzad->addWidget(SpeedButton32);
        s->addWidget(ZPodpisem(QStringLiteral("Kod ICD 10"), w), 1, 0, 1, 3);
    }
    connect(SpeedButton32, &QToolButton::clicked, this, &TFormMedycynaPracy::SpeedButton32Click);
    CelZabiegow = Lista("CelZabiegow", {QStringLiteral("złagodzenie dolegliwości bólowych"),
                                        QStringLiteral("usprawnianie ruchowe")});
    // The purpose may be free text. ResetujFizjo also needs this, since setEditText works only on
    // an editable list.
    CelZabiegow->setEditable(true);
    s->addWidget(ZPodpisem(QStringLiteral("Cel zabiegów (określenie dysfunkcji)"), CelZabiegow), 2, 0, 1, 3);
    // These arrays hold the addresses of the member pointers, so the assignments in the loop below
    // fill the members themselves.
    QLineEdit** zabiegi[] = {&AdvEditRodzjaZabiegu1, &AdvEditRodzjaZabiegu2, &AdvEditRodzjaZabiegu3};
    QLineEdit** okolice[] = {&AdvEditOkolice1, &AdvEditOkolice2, &AdvEditOkolice3};
    const char* nazwyZabiegow[] = {"AdvEditRodzjaZabiegu1", "AdvEditRodzjaZabiegu2", "AdvEditRodzjaZabiegu3"};
    const char* nazwyOkolic[] = {"AdvEditOkolice1", "AdvEditOkolice2", "AdvEditOkolice3"};
    const char* przyciskiZabiegow[] = {"SpeedButton33", "SpeedButton34", "SpeedButton35"};
    const char* przyciskiOkolic[] = {"SpeedButton36", "SpeedButton37", "SpeedButton38"};
    // Each pass builds one row with two fields. For i = 1 the caption starts with "2)", the row is
    // 4, the tags are 2 and 5 and the buttons are SpeedButton34 and SpeedButton37. Tags 1 to 3 and
    // 4 to 6 follow the array in SpeedButton33Click.
    for (int i = 0; i < 3; ++i) {
        *zabiegi[i] = Edycja(nazwyZabiegow[i]);
        (*zabiegi[i])->setProperty("Tag", i + 1);
        *okolice[i] = Edycja(nazwyOkolic[i]);
        (*okolice[i])->setProperty("Tag", i + 4);
        s->addWidget(ZPodpisem(QStringLiteral("%1)            Rodzaj zabiegu ").arg(i + 1),
                               ZeSlownikiem(*zabiegi[i], przyciskiZabiegow[i], "SL_RODZAJ_ZABIEGU",
                                            QStringLiteral("Rodzaj zabiegu"), false)),
                     3 + i, 0, 1, 2);
        s->addWidget(ZPodpisem(QStringLiteral("Okolice"), ZeSlownikiem(*okolice[i], przyciskiOkolic[i],
                                                                        "SL_MIEJSCE_ZABIEGU",
                                                                        QStringLiteral("Miejsce zabiegu"), false)),
                     3 + i, 2);
    }
    // The three-part format is only explained to the user; ZapiszSkierowanieFizjo stores the text
    // as typed and does not split it.
    s->addWidget(Etykieta(QStringLiteral("Rodzaj zabiegu składa się z 3 grup rozdzielonych średnikiem.")), 6, 0, 1, 3);
    s->addWidget(Etykieta(QStringLiteral("Nazwa zabiegu  ; Ilość powtórzeń ; Parametry")), 7, 0, 1, 3);
    s->setColumnStretch(0, 2);
    s->setColumnStretch(2, 1);
    // Row 8 holds nothing and absorbs the spare height, which keeps the rows above together at the
    // top.
    s->setRowStretch(8, 1);
    return strona;
}

// ---------------------------------------------------------------------------------------------------------
// Resets

void TFormMedycynaPracy::ResetujSkierowanie()
{
    // Index -1 leaves the list blank, so the user has to choose a type; a freshly filled list
    // would otherwise stand on its first entry.
    AdvComboBoxSkierowanieTyp->setCurrentIndex(-1);
    MemoSKMP->clear();
    MemoSKDzial->clear();
    AdvEditSKStan->clear();
    // A default-constructed set goes through the same call as a loaded one, so the whole panel
    // returns to that type's defaults.
    mir::PokazCzynniki(Czynniki, mir::CzynnikiStanowiska{});
}

void TFormMedycynaPracy::ResetujZaswiadczenie()
{
    for (QPlainTextEdit* m : {MemoZSZCP, MemoZSZCW, MemoZSZOP, MemoZSZWBP, MemoZSZOW, MemoZSZNZ, MemoZSZZA})
        m->clear();
    // Checking this button first unchecks the other through the group. The order matters: Qt
    // refuses to uncheck the checked button of an exclusive group directly.
    RBZSZZD->setChecked(true);
    RBZSZNZ->setChecked(false);
    // Called explicitly because setChecked emits no signal when the state does not change, and the
    // reason fields must be hidden in that case too.
    RBZSZZDClick();
    AdvEditLiczbaZalacznikowZus->clear();
    // AdvEditPanstwo is not created with this tab's widgets, yet it is used here, so it too must
    // exist before the first reset.
    AdvEditPanstwo->clear();
}

void TFormMedycynaPracy::ResetujSzpital()
{
    MemoNazwaSzpital->clear();
    // These three lists become blank, whereas the legal-status list below returns to an entry of
    // its own.
    for (QComboBox* c : {AdvComboBoxZgodaBadanej, AdvComboBoxZgodaPrzedstawiciel, AdvComboBoxPlec})
        c->setCurrentIndex(-1);
    // Reset with the rest, so the previous patient's status never prints on the next referral.
    AdvComboBoxUbezwasnowolniona->setCurrentIndex(AdvComboBoxUbezwasnowolniona->findText(QStringLiteral("brak danych")));
    for (QLineEdit* e : {AdvEditOpiekun, AdvEditPrzedstawiciel})
        e->clear();
    MemoRozpoznanieWstepne->clear();
    MemoInformacjeUzasadniajace->clear();
}

// Works in two steps: it first puts every field but a kept diagnosis into its empty or default
// state, then, if zZapisanego is set, overwrites all of them from the shared report form.
// ZachowajRozpoznanie_ therefore matters only without a saved report, since the second step
// replaces the diagnosis anyway.
void TFormMedycynaPracy::ResetujFizjo(bool zZapisanego)
{
    if (!ZachowajRozpoznanie_) {
        MemoRozpoznanie->clear();
        MemoRozpoznanieKod->clear();
    }
    // The same text as the first entry of CelZabiegow. It is set as edit text, so any wording
    // typed earlier is replaced.
    CelZabiegow->setEditText(QStringLiteral("złagodzenie dolegliwości bólowych"));
    for (QLineEdit* e : {AdvEditRodzjaZabiegu1, AdvEditRodzjaZabiegu2, AdvEditRodzjaZabiegu3, AdvEditOkolice1,
                         AdvEditOkolice2, AdvEditOkolice3})
        e->clear();
    if (!zZapisanego)
        return;
    // The form is global and is read as it stands now, so it must already hold the wanted referral
    // when zZapisanego is true.
    const mir::RaportForm& r = mir::gRaportForm;
    CelZabiegow->setEditText(mir::OpisWartosciPola(r, QStringLiteral("Cel zabiegu")));
    QLineEdit* const zabiegi[] = {AdvEditRodzjaZabiegu1, AdvEditRodzjaZabiegu2, AdvEditRodzjaZabiegu3};
    QLineEdit* const okolice[] = {AdvEditOkolice1, AdvEditOkolice2, AdvEditOkolice3};
    for (int i = 0; i < 3; ++i) {
        // For i = 0 this reads "Zabieg 1" and "Okolice 1". The names must stay identical to those
        // written by ZapiszSkierowanieFizjo, or a saved referral would not come back into its
        // fields.
        zabiegi[i]->setText(mir::OpisWartosciPola(r, QStringLiteral("Zabieg %1").arg(i + 1)));
        okolice[i]->setText(mir::OpisWartosciPola(r, QStringLiteral("Okolice %1").arg(i + 1)));
    }
    MemoRozpoznanie->setPlainText(mir::OpisWartosciPola(r, QStringLiteral("ROZPOZNANIE")));
    MemoRozpoznanieKod->setText(mir::OpisWartosciPola(r, QStringLiteral("ROZPOZNANIEICD10")));
}

// Appends nine items to the form in a fixed order: purpose, three treatments, three areas,
// diagnosis, code. Empty fields are passed on as well. ResetujFizjo reads the items back by these
// names, so a renamed item must be changed in both places.
void TFormMedycynaPracy::ZapiszSkierowanieFizjo(mir::RaportForm& form) const
{
    mir::DodajPozycjeRaportu(form, QStringLiteral("Cel zabiegu"), CelZabiegow->currentText());
    const QLineEdit* const zabiegi[] = {AdvEditRodzjaZabiegu1, AdvEditRodzjaZabiegu2, AdvEditRodzjaZabiegu3};
    const QLineEdit* const okolice[] = {AdvEditOkolice1, AdvEditOkolice2, AdvEditOkolice3};
    for (int i = 0; i < 3; ++i)
        mir::DodajPozycjeRaportu(form, QStringLiteral("Zabieg %1").arg(i + 1), zabiegi[i]->text());
    // A second loop keeps the three treatments together ahead of the areas; one joint loop would
    // interleave them in the form.
    for (int i = 0; i < 3; ++i)
        mir::DodajPozycjeRaportu(form, QStringLiteral("Okolice %1").arg(i + 1), okolice[i]->text());
    mir::DodajPozycjeRaportu(form, QStringLiteral("ROZPOZNANIE"), MemoRozpoznanie->toPlainText());
    mir::DodajPozycjeRaportu(form, QStringLiteral("ROZPOZNANIEICD10"), MemoRozpoznanieKod->text());
}

// ---------------------------------------------------------------------------------------------------------
// Handlers

QString TFormMedycynaPracy::PlikCzynnikowStanowiska() const
{
    // A path set in PlikCzynnikow takes precedence; when it is empty the common file is used.
    return PlikCzynnikow.isEmpty() ? mir::PlikCzynnikowStanowiskowych() : PlikCzynnikow;
}

// Loads the risk factors defined for the position typed in AdvEditSKStan and shows them, replacing
// whatever the panel held.
void TFormMedycynaPracy::SpeedButton14Click()
{
    mir::PytaniaIKomunikaty& k = mir::KomunikatyLubOkienne(Komunikaty);
    const QString stanowisko = AdvEditSKStan->text();
    // Stops before anything is read, so the factors on the panel stay as they were.
    if (stanowisko.isEmpty()) {
        k.Pokaz(QStringLiteral("Wypełnij pole [Stanowisko]"));
        return;
    }
    const mir::CzynnikiStanowiska c = mir::WczytajCzynnikiStanowiska(PlikCzynnikowStanowiska(), stanowisko);
    if (!c.Zdefiniowane)
        k.Pokaz(QStringLiteral("Nie zdefiniowano czynników dla stanowiska: ") + stanowisko +
                QStringLiteral("\n\nPobrane zostaną domyślne wartości."));
    // Runs for an undefined position as well: c then carries the default values the message has
    // just announced. The warning comes before the panel changes, the confirmation after it.
    mir::PokazCzynniki(Czynniki, c);
    if (c.Zdefiniowane)
        k.Pokaz(QStringLiteral("Ustawiono wartości czynników zgodnie z opisem stanowiska: ") + stanowisko);
}

void TFormMedycynaPracy::SpeedButton13Click() { OtworzSlownik(AdvEditSKStan); }

void TFormMedycynaPracy::RBZSZZDClick()
{
    // Only this button is read, so the reason fields are also hidden when neither button is
    // checked. Hiding does not clear MemoZSZNZ, so a text typed there survives switching back and
    // forth.
    const bool niezdolny = RBZSZNZ->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(Label14), static_cast<QWidget*>(MemoZSZNZ),
                       static_cast<QWidget*>(SpeedButton20)})
        w->setVisible(niezdolny);
}

void TFormMedycynaPracy::SpeedButton15Click(int tag)
{
    QPlainTextEdit* const memo[] = {MemoZSZCP, MemoZSZCW, MemoZSZOP, MemoZSZWBP, MemoZSZOW, MemoZSZNZ, MemoZSZZA};
    // Tags start at 1 and the array at 0, so tag 3 opens the dictionary for memo[2], MemoZSZOP.
    // Any number outside 1 to 7 is ignored and never reaches the array.
    if (tag >= 1 && tag <= 7)
        OtworzSlownik(memo[tag - 1]);
}

// Takes the field's tag; a number other than 1, 2 or 6 does nothing.
void TFormMedycynaPracy::MemoNazwaSzpitalDblClick(int tag)
{
    if (tag == 1)
        OtworzSlownik(MemoNazwaSzpital);
    else if (tag == 2)
        OtworzSlownik(MemoInformacjeUzasadniajace);
    else if (tag == 6) {
        // The chooser starts with no codes given, as this tab has no code field. Only the names
        // are taken from the result, and they replace the whole memo.
        const mir::WynikICD10 w = mir::WybierzICD10(mir::WariantICD10::MedycynaPracy7, QString());
        if (w.Wybrano && w.UstawNazwy)
            MemoRozpoznanieWstepne->setPlainText(w.Nazwy);
    }
}

void TFormMedycynaPracy::SpeedButton32Click()
{
    // The current code is handed to the chooser, unlike in the hospital tab. Cancelling leaves
    // both the code and the diagnosis untouched.
    const mir::WynikICD10 w = mir::WybierzICD10(mir::WariantICD10::MedycynaPracy9, MemoRozpoznanieKod->text());
    if (!w.Wybrano)
        return;
    // Code and name have separate flags, so a choice may change one field and leave the other as
    // typed.
    if (w.UstawKody)
        MemoRozpoznanieKod->setText(w.Kody);
    if (w.UstawNazwy)
        MemoRozpoznanie->setPlainText(w.Nazwy);
}

void TFormMedycynaPracy::SpeedButton33Click(int tag)
{
    QLineEdit* const pola[] = {AdvEditRodzjaZabiegu1, AdvEditRodzjaZabiegu2, AdvEditRodzjaZabiegu3,
                               AdvEditOkolice1,       AdvEditOkolice2,       AdvEditOkolice3};
    // Tags 1 to 3 are the treatments and 4 to 6 the areas: tag 5 gives pola[4], AdvEditOkolice2.
    // Other numbers are ignored.
    if (tag >= 1 && tag <= 6)
        OtworzSlownik(pola[tag - 1]);
}
