// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
#include "forms/ui/TFormSkierowanieRezonans.h"

#include <QtCore/QCollator>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

#include "data/util/TekstRozdzielany.h"
#include "forms/HistoriaFormularza.h"
#include "forms/ui/FormularzWpisuOkna.h"
#include "forms/ui/KalendarzPodreczny.h"
#include "forms/ui/TFormMedycynaPracy_Wspolne.h"
#include "forms/ui/TFormSkierowanieTK.h"

using namespace medycyna;

namespace rezonans {

// Builds the MR referral dialog in two tabs, general data and a safety questionnaire, and keeps
// what was typed for the next run. The constructor creates the controls, loads the histories and
// makes a first grid; from then on FormActivate fits the dialog to Wariant, rebuilding the grid
// when OdswiezAnkiete is set. An opener therefore sets Wariant and OdswiezAnkiete before
// activation, directly or through the adapter from Wpis(). WyczyscFormularz turns the lines of the
// variant's hidden memo into grid rows, using RozbierzPytanie to decide which cells each line
// gets. ButtonZapiszClick stores the histories and closes with OK, and the destructor writes the
// addressee again if it still differs from the saved one.
QStringList ListaAnkiety(int wariant)
{
    // Gives 38 rows for 32 numbered questions: a line whose number is a blank continues the
    // question above it.
    if (wariant == 1)
        return {
            // Three fields: the answer takes the rest of the row. Question 26 has five, so it also
            // gets the label "który miesiąc" and a second answer cell, while question 29 has two
            // and becomes a heading without an answer.
            QStringLiteral("\"1.\";\"rozrusznik serca\";\"L\""),
            QStringLiteral("\"2.\";\"klipsy na tętniaku\";\"L\""),
            QStringLiteral("\"3.\";\"pompę insulinowa\";\"L\""),
            QStringLiteral("\"4.\";\"inne urządzenia podające leki\";\"L\""),
            QStringLiteral("\"5.\";\"klamry stymulujące wzrost kości\";\"L\""),
            QStringLiteral("\"6.\";\"neurostymulator\";\"L\""),
            QStringLiteral("\"7.\";\"biostymulator\";\"L\""),
            QStringLiteral("\"8.\";\"wewnętrzny aparat słuchowy lub plastyka kosteczek słuchowych\";\"L\""),
            QStringLiteral("\"9.\";\"wszczep ślimaka\";\"L\""),
            QStringLiteral("\"10.\";\"spirala Gianturco lub inna embolizująca\";\"L\""),
            QStringLiteral("\"11.\";\"klipsy naczyniowe\";\"L\""),
            QStringLiteral("\"12.\";\"sztuczna zastawka\";\"L\""),
            QStringLiteral("\"13.\";\"filtr żyły głównej\";\"L\""),
            QStringLiteral("\"14.\";\"proteza oczna\";\"L\""),
            QStringLiteral("\"15.\";\"odłamki metalowe , kule\";\"L\""),
            QStringLiteral("\"16.\";\"szyny metalowe\";\"L\""),
            QStringLiteral("\"17.\";\"tatuaż, makijaż\";\"L\""),
            QStringLiteral("\"18.\";\"proteza zębowa\";\"L\""),
            QStringLiteral("\"19.\";\"inne metalowe wszczepy\";\"L\""),
            QStringLiteral("\"20.\";\"zastawka komorowo – żylna - otrzewnowa\";\"L\""),
            QStringLiteral("\"21.\";\"protezy kończyn metalowe\";\"L\""),
            QStringLiteral("\"22.\";\"metalowe wszczepy ortopedyczne\";\"L\""),
            QStringLiteral("\"23.\";\"przebyte zabiegi operacyjne\";\"L\""),
            QStringLiteral("\"24.\";\"praca zawodowa związana z odpryskami  metalu\";\"L\""),
            QStringLiteral("\"25.\";\"uszkodzenie oka przez metal\";\"L\""),
            QStringLiteral("\"26.\";\"czy jest Pani w ciąży\";\"L\";\"który miesiąc\";\"T\""),
            QStringLiteral("\" \";\"              możliwa ciąża\";\"L\""),
            QStringLiteral("\"27.\";\"menopauza\";\"L\";\"od kiedy\";\"T\""),
            QStringLiteral("\"28.\";\"choroby  krwi\";\"T\""),
            QStringLiteral("\"29.\";\"w razie badania jamy ustnej:\""),
            QStringLiteral("\" \";\"co spożyto w ciągu ostatnich 4 godzin\";\"T\""),
            QStringLiteral("\"30.\";\"alergia na śr. cien.\";\"T\""),
            QStringLiteral("\"31.\";\"poprzednie badania:\""),
            QStringLiteral("\" \";\"              RTG\";\"L\""),
            QStringLiteral("\" \";\"              USG\";\"L\""),
            QStringLiteral("\" \";\"              TK\";\"L\""),
            QStringLiteral("\" \";\"              inne\";\"T\""),
            QStringLiteral("\"32.\";\"czy cierpi na klaustrofobię\";\"L\""),
        };
    // 24 rows of three fields each, so this list has no headings and no second answers. The last
    // one has an empty question and a text answer, which leaves a free line for remarks.
    return {
        QStringLiteral("\"1.\";\"rozrusznik serca\";\"L\""),
        QStringLiteral("\"2.\";\"klipsy naczyniowe\";\"L\""),
        QStringLiteral("\"3.\";\"pompę insulinowa\";\"L\""),
        QStringLiteral("\"4.\";\"inne urządzenia podające leki\";\"L\""),
        QStringLiteral("\"5.\";\"metalowe wszczepy (ortopedyczne i inne)\";\"L\""),
        QStringLiteral("\"6.\";\"neuro lub biostymulator\";\"L\""),
        QStringLiteral("\"7.\";\"spirala embolizująca\";\"L\""),
        QStringLiteral("\"8.\";\"sztuczna zastawka\";\"L\""),
        QStringLiteral("\"9.\";\"filtr żyły głównej\";\"L\""),
        QStringLiteral("\"10.\";\"wewnętrzny aparat słuchowy lub plastyka kosteczek słuchowych\";\"L\""),
        QStringLiteral("\"11.\";\"wszczep ślimaka\";\"L\""),
        QStringLiteral("\"12.\";\"proteza oczna\";\"L\""),
        QStringLiteral("\"13.\";\"odłamki metalowe , kule\";\"L\""),
        QStringLiteral("\"14.\";\"proteza zębowa\";\"L\""),
        QStringLiteral("\"15.\";\"zastawka komorowo – żylna - otrzewnowa\";\"L\""),
        QStringLiteral("\"16.\";\"protezy kończyn metalowe\";\"L\""),
        QStringLiteral("\"17.\";\"przebyte zabiegi operacyjne\";\"L\""),
        QStringLiteral("\"18.\";\"uszkodzenie oka przez metal\";\"L\""),
        QStringLiteral("\"19.\";\"możliwa ciąża\";\"L\""),
        QStringLiteral("\"20.\";\"spirala wewnątrzmaciczna\";\"L\""),
        QStringLiteral("\"21.\";\"niewydolność nerek\";\"L\""),
        QStringLiteral("\"22.\";\"alergia na  środki kontrastowe, leki i inne\";\"T\""),
        QStringLiteral("\"23.\";\"czy cierpi na klaustrofobię\";\"L\""),
        QStringLiteral("\"24.\";\"\";\"T\""),
    };
}

// Splits at the semicolons and takes the quotes as field marks. TakNie() compares the third field
// with a bare L, so a quote left in the field would turn a yes/no question into a text one.
PytanieAnkiety RozbierzPytanie(const QString& linia)
{
    return {mir::RozdzielTekst(linia, QLatin1Char(';'), false, QLatin1Char('"'))};
}

// The order matters: KomorkaTakNie uses the position as the button id and checks position 1 for
// "nie".
QStringList OpcjeTakNie() { return {QStringLiteral("tak    "), QStringLiteral("nie")}; }

}  // namespace rezonans

namespace {

// Part of the key under which the histories are found, together with a control's object name;
// changing it would detach the dialog from the files already written.
const QString kFormularz = QStringLiteral("FormSkierowanieRezonans");

// Widths of number, question, answer, second label and second answer. WyczyscFormularz reads five
// entries, so this array and its setColumnCount(5) have to change together.
constexpr int kSzerokosciKolumn[] = {30, 250, 150, 100, 100};

QComboBox* Edytowalna(const char* nazwa, const QStringList& pozycje = {})
{
    QComboBox* c = Lista(nazwa, pozycje);
    c->setEditable(true);
    // Enter in the edit must not add an item by itself: additions to the remembered lists go
    // through DodajDoListy, which also sorts and saves them.
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

// The items of a sorted list in Polish alphabetical order; the typed text stays.
void Posortuj(QComboBox* lista)
{
    // The items are copied out first, because the list is emptied and refilled below.
    QStringList pozycje;
    for (int i = 0; i < lista->count(); ++i)
        pozycje << lista->itemText(i);
    // Comparing by character code would put "Łódź" after "Zamość"; the Polish collator places it
    // between "Lublin" and "Malbork".
    QCollator porzadek{QLocale(QLocale::Polish)};
    std::stable_sort(pozycje.begin(), pozycje.end(), porzadek);
    // Has to be read before clear(), which empties the edit as well.
    const QString tekst = lista->currentText();
    // Keeps the passing states, an emptied list and then a first item made current, from reaching
    // slots connected to the list.
    const QSignalBlocker blokada(lista);
    lista->clear();
    lista->addItems(pozycje);
    // Filling an empty list makes its first item current and copies it into the edit, so the typed
    // text is put back last.
    lista->setEditText(tekst);
}

// The items in their present order, without the text being typed in the edit. DodajDoListy uses it
// both to look for a new entry and to save the list.
QStringList Pozycje(const QComboBox* lista)
{
    QStringList p;
    for (int i = 0; i < lista->count(); ++i)
        p << lista->itemText(i);
    return p;
}

QTableWidgetItem* Komorka(const QString& tekst, bool edytowalna)
{
    auto* it = new QTableWidgetItem(tekst);
    // A new table item is editable by default, so the flags are set outright; otherwise the user
    // could overwrite the numbers and questions.
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (edytowalna)
        f |= Qt::ItemIsEditable;
    it->setFlags(f);
    // The item has no owner until setItem hands it to the table.
    return it;
}

// The two options of a yes/no answer side by side; none checked until one is clicked (or `nie` asked for).
QWidget* KomorkaTakNie(bool nie)
{
    // Created without a parent: setCellWidget gives it to the table, which deletes it when the row
    // goes.
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(4, 0, 4, 0);
    // One group for each cell, so that a choice in one row leaves the other rows alone. As a child
    // of the cell it is deleted together with it.
    auto* grupa = new QButtonGroup(w);
    const QStringList opcje = rezonans::OpcjeTakNie();
    for (int i = 0; i < opcje.size(); ++i) {
        auto* r = new QRadioButton(opcje.at(i), w);
        grupa->addButton(r, i);
        l->addWidget(r);
        // Position 1 is "nie". Without `nie` neither button is checked, which keeps an unanswered
        // question apart from a denied one.
        if (nie && i == 1)
            r->setChecked(true);
    }
    l->addStretch(1);
    return w;
}

}  // namespace

TFormSkierowanieRezonans::TFormSkierowanieRezonans(QWidget* parent, const QString& folder)
    : OknoWpisu(parent), folder_(folder)
{
    setObjectName(QStringLiteral("FormSkierowanieRezonans"));
    setWindowTitle(QStringLiteral("Skierowanie na badanie za pomocą rezonansu magnetycznego"));
    auto* glowny = new QVBoxLayout(this);
    PageControl1 = Nazwany(new QTabWidget(this), "PageControl1");
    glowny->addWidget(PageControl1, 1);

    // "  Dane ogólne  "
    auto* ogolne = new QWidget;
    auto* lo = new QVBoxLayout(ogolne);
    Pacjent = skierowania::UtworzPanelPacjenta(ogolne, QStringLiteral("Nazwisko i imię"), "wiek", QStringLiteral("wiek"));
    // The cast is unchecked: UtworzPanelPacjenta has to give the group a QGridLayout. Sex, weight
    // and height go into columns 4 to 6 of its first row.
    auto* siatka = static_cast<QGridLayout*>(Pacjent.Grupa->layout());
    plec = Edytowalna("plec", {QStringLiteral("żeńska"), QStringLiteral("męska")});
    waga = Edycja("waga");
    wzrost = Edycja("wzrost");
    siatka->addWidget(ZPodpisem(QStringLiteral("płeć"), plec), 0, 4);
    siatka->addWidget(ZPodpisem(QStringLiteral("waga"), waga), 0, 5);
    auto* wzrostZPodpisem = ZPodpisem(QStringLiteral("wzrost"), wzrost);
    siatka->addWidget(wzrostZPodpisem, 0, 6);
    lo->addWidget(Pacjent.Grupa);

    auto* kolumny = new QHBoxLayout;
    lo->addLayout(kolumny, 1);
    auto* lewa = new QVBoxLayout;
    auto* prawa = new QVBoxLayout;
    prawa->setSpacing(4);
    kolumny->addLayout(lewa, 2);
    kolumny->addLayout(prawa, 3);

    MemoSkierowanieDo = Memo("MemoSkierowanieDo", 110);
    MemoSkierowanieDo->setProperty("Tag", 10);
    SpeedButton5 = skierowania::PrzyciskSlownika("SpeedButton5");
    lewa->addWidget(ZPodpisem(QStringLiteral("Skierowanie do"), skierowania::ZPrzyciskiem(MemoSkierowanieDo, SpeedButton5)));
    lewa->addStretch(1);

    // The variant's own lists share their places: the hidden variant's collapse, so that "ambulatoryjny" and
    // the panel under it follow the last list shown, 4 pixels apart.
    auto pole = [&](QWidget* kontrolka, const QString& podpis) {
        auto* w = ZPodpisem(podpis, kontrolka);
        // Remembers the box that holds both caption and control, so that FormActivate can hide the
        // two together. It is stored as a QObject pointer and cast back to a widget when read.
        kontrolka->setProperty("opakowanie", QVariant::fromValue<QObject*>(w));
        prawa->addWidget(w);
    };
    oddzialkierujacy = Edytowalna("oddzialkierujacy");
    AdvComboBoxRMRodzaj = Edytowalna("AdvComboBoxRMRodzaj", {QStringLiteral("angio-NMR"), QStringLiteral("ogólne")});
    lekarzkierujacy = Edytowalna("lekarzkierujacy");
    AdvComboBoxRMOkolice = Edytowalna(
        "AdvComboBoxRMOkolice",
        {QStringLiteral("głowa bez kontrastu"), QStringLiteral("głowa z kontrastem"),
         QStringLiteral("głowa z oceną kąta mostowo-móżdżkowego"), QStringLiteral("głowa z oceną tylnego dołu czaszki"),
         QStringLiteral("kręgosłup lędźwiowo-krzyżowy"), QStringLiteral("kręgosłup piersiowy"),
         QStringLiteral("kręgosłup szyjny"), QStringLiteral("przysadka mózgowa"), QStringLiteral("stawy barkowe"),
         QStringLiteral("stawy biodrowe"), QStringLiteral("stawy kolanowe"), QStringLiteral("stawy krzyżowo-biodrowe")});
    // The list has 12 items, more than the 10 that Qt shows by default, so the higher limit lets
    // it open without scrolling.
    AdvComboBoxRMOkolice->setMaxVisibleItems(20);
    rodzajbadania = Edytowalna("rodzajbadania");
    pacjentzoddzialu = Edytowalna("pacjentzoddzialu");
    // The empty third item lets the user take an answer back from the list.
    ambulatoryjny = Edytowalna("ambulatoryjny", {QStringLiteral("TAK"), QStringLiteral("NIE"), QString()});
    // The order of these calls is the order on the screen. With the other variant's fields hidden,
    // variant 1 reads department, doctor, examination, in-patient department, ambulatory; variant
    // 2 reads kind, region, ambulatory.
    pole(oddzialkierujacy, QStringLiteral("Oddział kierujący"));
    pole(AdvComboBoxRMRodzaj, QStringLiteral("Rodzaj badania"));
    pole(lekarzkierujacy, QStringLiteral("Lekarz kierujący"));
    pole(AdvComboBoxRMOkolice, QStringLiteral("Okolice"));
    pole(rodzajbadania, QStringLiteral("Rodzaj badania / okolice ciała"));
    pole(pacjentzoddzialu, QStringLiteral("Pacjent z oddziału"));
    pole(ambulatoryjny, QStringLiteral("ambulatoryjny"));
    // The height sits in the patient's group and did not pass through pole(), so its box is
    // recorded by hand; without it the caption would stay when FormActivate hides the edit for
    // variant 2.
    wzrost->setProperty("opakowanie", QVariant::fromValue<QObject*>(wzrostZPodpisem));

    Panel7 = Nazwany(new QWidget, "Panel7");
    auto* p7 = new QGridLayout(Panel7);
    p7->setContentsMargins(0, 0, 0, 0);
    Rozpoznanie = Memo("Rozpoznanie", 64);
    historiachoroby = Memo("historiachoroby", 64);
    p7->addWidget(ZPodpisem(QStringLiteral("Rozpoznanie"), Rozpoznanie), 0, 0);
    p7->addWidget(ZPodpisem(QStringLiteral("Skrót historii choroby"), historiachoroby), 0, 1);
    AdvComboBoxBadanie = Edytowalna("AdvComboBoxBadanie", {QStringLiteral("pierwsze"), QStringLiteral("kontrolne")});
    auto* badanie = ZPodpisem(QStringLiteral("Badanie"), AdvComboBoxBadanie);
    // Panel7 serves both variants, but this field belongs to variant 2, so its box is recorded for
    // FormActivate.
    AdvComboBoxBadanie->setProperty("opakowanie", QVariant::fromValue<QObject*>(badanie));
    p7->addWidget(badanie, 1, 0);
    AdvDateTimePickerData = Edycja("AdvDateTimePickerData");
    AdvDateTimePickerData->setPlaceholderText(QStringLiteral("dd-mm-rrrr"));
    SpeedButton1 = Nazwany(new QToolButton, "SpeedButton1");
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton1->setToolTip(QStringLiteral("Kalendarz"));
    auto* data = ZPodpisem(QStringLiteral("Data poprzedniego badania"),
                           skierowania::ZPrzyciskiem(AdvDateTimePickerData, SpeedButton1));
    // This box holds the caption, the date edit and the calendar button; PokazDate hides it as a
    // whole.
    AdvDateTimePickerData->setProperty("opakowanie", QVariant::fromValue<QObject*>(data));
    p7->addWidget(data, 1, 1);
    prawa->addWidget(Panel7);
    prawa->addStretch(1);
    PageControl1->addTab(ogolne, QStringLiteral("  Dane ogólne  "));

    // " Ankieta "
    auto* ankieta = new QWidget;
    auto* la = new QVBoxLayout(ankieta);
    AdvStringGrid1 = Nazwany(new QTableWidget(ankieta), "AdvStringGrid1");
    AdvStringGrid1->horizontalHeader()->hide();
    AdvStringGrid1->verticalHeader()->hide();
    AdvStringGrid1->setWordWrap(true);
    la->addWidget(AdvStringGrid1, 1);
    auto* przyciskiAnkiety = new QHBoxLayout;
    Button2 = Nazwany(new QPushButton(QStringLiteral("Wyczyść formularz")), "Button2");
    Button3 = Nazwany(new QPushButton(QStringLiteral("Ustaw wszystko na NIE")), "Button3");
    // In a dialog a focused push button with auto-default takes over the Enter key. Switching it
    // off leaves Enter to "Drukuj dokument", so that a key press does not wipe the answers.
    for (QPushButton* b : {Button2, Button3})
        b->setAutoDefault(false);
    przyciskiAnkiety->addWidget(Button2);
    przyciskiAnkiety->addWidget(Button3);
    przyciskiAnkiety->addStretch(1);
    la->addLayout(przyciskiAnkiety);
    MemoAnkieta1 = Memo("MemoAnkieta1");
    MemoAnkieta2 = Memo("MemoAnkieta2");
    // The hidden memos are what WyczyscFormularz reads, one question per line. Their content, not
    // ListaAnkiety, decides the grid from here on.
    MemoAnkieta1->setPlainText(rezonans::ListaAnkiety(1).join(QLatin1Char('\n')));
    MemoAnkieta2->setPlainText(rezonans::ListaAnkiety(2).join(QLatin1Char('\n')));
    for (QPlainTextEdit* m : {MemoAnkieta1, MemoAnkieta2}) {
        // The memos are in no layout, so the parent is set by hand; it owns them and deletes them
        // with the tab.
        m->setParent(ankieta);
        m->hide();
    }
    PageControl1->addTab(ankieta, QStringLiteral(" Ankieta "));

    QWidget* przyciski = skierowania::UtworzPrzyciski(this, [this] { ButtonZapiszClick(); });
    Button4 = Nazwany(new QPushButton(QStringLiteral("Przejdź do ankiety >>")), "Button4");
    Button4->setAutoDefault(false);
    // Position 0 puts the button left of the printing and closing ones. The cast relies on
    // UtworzPrzyciski laying its panel out with a QHBoxLayout.
    static_cast<QHBoxLayout*>(przyciski->layout())->insertWidget(0, Button4);
    glowny->addWidget(przyciski);
    resize(900, 640);

    // Index 1 is the questionnaire, the second tab added above; a tab inserted before it would
    // need a new number here.
    connect(Button4, &QPushButton::clicked, this, [this] { PageControl1->setCurrentIndex(1); });
    // Leaves every question unanswered, whereas Button3 below sets each yes/no question to "nie".
    // Both rebuild the grid, so typed answers are lost either way.
    connect(Button2, &QPushButton::clicked, this, [this] { WyczyscFormularz(false); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton5, &QToolButton::clicked, this, [this] {
        skierowania::WstawZeSlownika(QStringLiteral("RM_NAZWA"), QStringLiteral("Pracownie RM"), MemoSkierowanieDo);
    });
    // Reacts to typed text as well as to a picked item, since the list is editable.
    connect(AdvComboBoxBadanie, &QComboBox::currentTextChanged, this, [this] { PokazDate(); });

    // The histories of the last runs; a missing or unreadable file leaves the control as it was.
    const QStringList adresat = mir::HistoriaFormularza(kFormularz, QStringLiteral("MemoSkierowanieDo"), folder_).Wczytaj();
    if (!adresat.isEmpty()) {
        MemoSkierowanieDo->setPlainText(adresat.join(QLatin1Char('\n')));
        // Remembered as the saved state, so that an untouched addressee is not written again. When
        // nothing was read it stays empty and the first save writes the file.
        zapisanyAdresat_ = adresat;
    }
    for (QComboBox* lista : ListyHistorii()) {
        const QStringList pozycje = mir::HistoriaFormularza(kFormularz, lista->objectName(), folder_).Wczytaj();
        if (pozycje.isEmpty())
            continue;
        lista->addItems(pozycje);
        Posortuj(lista);
        // Filling the empty list made its first item current, and Posortuj preserved that text.
        // Clearing it lets the dialog open with a blank field and the history still in the list.
        lista->setEditText(QString());
    }

    // Wariant is still 0 here, so this first grid comes from the ambulatory list with every yes/no
    // answer on "nie". An opener that needs another list or no answers sets OdswiezAnkiete.
    WyczyscFormularz(true);
    FormActivate();
}

// The controls still exist in this body, because the child widgets are deleted later by the base
// class; the addressee can therefore be read from its memo.
TFormSkierowanieRezonans::~TFormSkierowanieRezonans() { ZapiszHistorie(); }

QList<QComboBox*> TFormSkierowanieRezonans::ListyHistorii() const
{
    // Both the loading in the constructor and the saving in ButtonZapiszClick walk this list, so a
    // field added here gets a history in both directions. Its object name becomes part of the
    // file's key.
    return {oddzialkierujacy, lekarzkierujacy, rodzajbadania, pacjentzoddzialu};
}

void TFormSkierowanieRezonans::showEvent(QShowEvent* e)
{
    // Runs before the base class handles the event, so the variant's fields are in place when the
    // dialog appears.
    FormActivate();
    OknoWpisu::showEvent(e);
}

void TFormSkierowanieRezonans::WyczyscFormularz(bool nie)
{
    // Variant 1 takes the first memo, any other value, 0 included, the second. Empty lines are
    // skipped because a line without fields would count as a heading and add a blank row.
    const QStringList linie =
        (Wariant == 1 ? MemoAnkieta1 : MemoAnkieta2)->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QTableWidget* g = AdvStringGrid1;
    // Headings and long answers stand in different rows in the two lists, so the old spans go
    // before the new ones are set.
    g->clearSpans();
    // Going down to zero rows deletes the items and the radio buttons, and every answer with them.
    // Setting the new count straight away would keep the old cells when the count is the same.
    g->setRowCount(0);
    g->setColumnCount(5);
    g->setRowCount(int(linie.size()));
    for (int k = 0; k < 5; ++k)
        g->setColumnWidth(k, kSzerokosciKolumn[k]);
    g->verticalHeader()->setDefaultSectionSize(35);
    for (int r = 0; r < linie.size(); ++r) {
        const rezonans::PytanieAnkiety p = rezonans::RozbierzPytanie(linie.at(r));
        // value() gives an empty text for a field the line does not have, so a short line leaves
        // an empty cell.
        g->setItem(r, 0, Komorka(p.Pola.value(0), false));
        g->setItem(r, 1, Komorka(p.Pola.value(1), false));
        if (p.Naglowek()) {
            // A heading spreads over columns 1 to 4 and gets no answer cell, as with "w razie
            // badania jamy ustnej:".
            g->setSpan(r, 1, 1, 4);
            continue;
        }
        // "L" puts the two radio buttons in the cell; any other kind gives an editable text cell.
        // The `nie` argument has no effect on text answers, which start empty in both cases.
        if (p.TakNie())
            g->setCellWidget(r, 2, KomorkaTakNie(nie));
        else
            g->setItem(r, 2, Komorka(QString(), true));
        // Three fields mean no second label, so the answer covers columns 2 to 4.
        if (p.OdpowiedzDoKonca()) {
            g->setSpan(r, 2, 1, 3);
        } else {
            // With five fields, as in "menopauza", column 3 shows "od kiedy" and column 4 takes
            // the typed text. The fifth field is not read: the second answer is text in any case.
            g->setItem(r, 3, Komorka(p.Pola.value(3), false));
            g->setItem(r, 4, Komorka(QString(), true));
        }
    }
}

void TFormSkierowanieRezonans::FormActivate()
{
    // The flag is used up by one rebuild. An opener's "FormActivate" and the following showEvent
    // both come through here, and without the reset the second call would erase answers filled in
    // between.
    if (OdswiezAnkiete) {
        WyczyscFormularz(false);
        OdswiezAnkiete = false;
    }
    // With Wariant still 0 both are false, and the fields of both variants stay hidden.
    const bool w1 = Wariant == 1, w2 = Wariant == 2;
    auto pokaz = [](QWidget* kontrolka, bool widoczna) {
        kontrolka->setVisible(widoczna);
        // Hiding the box removes the caption and closes the gap in the layout; hiding the control
        // alone would leave its caption standing.
        if (auto* w = qobject_cast<QWidget*>(kontrolka->property("opakowanie").value<QObject*>()))
            w->setVisible(widoczna);
    };
    for (QWidget* k : {static_cast<QWidget*>(AdvComboBoxRMRodzaj), static_cast<QWidget*>(AdvComboBoxRMOkolice),
                       static_cast<QWidget*>(AdvComboBoxBadanie)})
        pokaz(k, w2);
    // The dictionary button goes on its own: the addressee beside it is used by both variants, so
    // the shared box must stay visible.
    SpeedButton5->setVisible(w2);
    for (QWidget* k : {static_cast<QWidget*>(oddzialkierujacy), static_cast<QWidget*>(lekarzkierujacy),
                       static_cast<QWidget*>(rodzajbadania), static_cast<QWidget*>(pacjentzoddzialu),
                       static_cast<QWidget*>(wzrost)})
        pokaz(k, w1);
    // Comes after the variant's fields because the date depends on the variant and on the text of
    // "Badanie" together.
    PokazDate();
}

void TFormSkierowanieRezonans::PokazDate()
{
    // In variant 1 the date is hidden whatever "Badanie" contains, since that field is hidden too.
    // The rule for the text is shared with the CT dialog.
    const bool data = Wariant == 2 && skierowania::PokazDatePoprzedniego(AdvComboBoxBadanie->currentText());
    AdvDateTimePickerData->setVisible(data);
    SpeedButton1->setVisible(data);
    if (auto* w = qobject_cast<QWidget*>(AdvDateTimePickerData->property("opakowanie").value<QObject*>()))
        w->setVisible(data);
}

void TFormSkierowanieRezonans::SpeedButton1Click() { mir::PokazKalendarzPodreczny(AdvDateTimePickerData); }

void TFormSkierowanieRezonans::DodajDoListy(QComboBox* lista)
{
    QStringList pozycje = Pozycje(lista);
    mir::ZasadaHistorii zasada;
    zasada.PustyWpis = true;
    // False means that the entry was not added; the list and its file then stay as they are.
    if (!mir::DodajDoHistorii(pozycje, lista->currentText(), zasada))
        return;
    // On an empty list addItem makes the new item current and changes the edit, so the typed text
    // is kept and put back at the end.
    const QString tekst = lista->currentText();
    // Relies on DodajDoHistorii appending the entry at the end of `pozycje`. With "Chirurgia" and
    // "Ortopedia" in the list and "Neurologia" typed, the last element is "Neurologia", and
    // Posortuj then moves it to the middle.
    lista->addItem(pozycje.last());
    Posortuj(lista);
    lista->setEditText(tekst);
    // Written at once, so that a crash before exit keeps what was added.
    mir::HistoriaFormularza(kFormularz, lista->objectName(), folder_).Zapisz(Pozycje(lista));
}

void TFormSkierowanieRezonans::ButtonZapiszClick()
{
    for (QComboBox* lista : ListyHistorii())
        DodajDoListy(lista);
    // Splits at the same character that joined the lines on loading, and keeps empty lines, so an
    // unchanged text compares equal to the saved one.
    const QStringList adresat = MemoSkierowanieDo->toPlainText().split(QLatin1Char('\n'));
    // The saved state moves on only after a successful write. If the write fails, the difference
    // remains and ZapiszHistorie tries again when the dialog is destroyed.
    if (adresat != zapisanyAdresat_
        && mir::HistoriaFormularza(kFormularz, QStringLiteral("MemoSkierowanieDo"), folder_).Zapisz(adresat))
        zapisanyAdresat_ = adresat;
    // Closes with OK even when a history could not be written; the referral does not depend on it.
    done(mrOk);
}

void TFormSkierowanieRezonans::ZapiszHistorie()
{
    const mir::HistoriaFormularza historia(kFormularz, QStringLiteral("MemoSkierowanieDo"), folder_);
    // Without a file path there is nowhere to write, so the memo is not even compared.
    if (historia.Plik().isEmpty())
        return;
    const QStringList adresat = MemoSkierowanieDo->toPlainText().split(QLatin1Char('\n'));
    if (adresat != zapisanyAdresat_ && historia.Zapisz(adresat))
        zapisanyAdresat_ = adresat;
    // The four lists were written at each addition.
}

FormularzWpisuOkna& TFormSkierowanieRezonans::Wpis()
{
    // Made on first use and kept, so the operations and marks are registered once. The dialog owns
    // the adapter, which is why the lambdas may hold `this`.
    if (!wpis_) {
        wpis_ = skierowania::NowyWpis(this, [this] { FormActivate(); });
        wpis_->DodajOperacje(QStringLiteral("WyczyscFormularz"), [this](const QVariantList& a) {
            // A call without arguments gives an invalid value, which converts to false: the
            // questionnaire is then rebuilt unanswered.
            WyczyscFormularz(a.value(0).toBool());
            return QVariant();
        });
        wpis_->DodajOperacje(QStringLiteral("Button3Click"), [this](const QVariantList&) {
            Button3Click();
            return QVariant();
        });
        // The mark is just stored and handed back here; no code of this dialog acts on it.
        wpis_->DodajZnacznik(
            QStringLiteral("ZachowajDaneKliniczne"), [this](const QVariant& v) { ZachowajDaneKliniczne = v.toBool(); },
            [this] { return QVariant(ZachowajDaneKliniczne); });
        // Changing the variant alone redraws nothing. With Wariant 2, OdswiezAnkiete true and then
        // "FormActivate", the grid gets its 24 ambulatory rows without answers and the flag
        // returns to false.
        wpis_->DodajZnacznik(
            QStringLiteral("Wariant"), [this](const QVariant& v) { Wariant = v.toInt(); }, [this] { return QVariant(Wariant); });
        wpis_->DodajZnacznik(
            QStringLiteral("OdswiezAnkiete"), [this](const QVariant& v) { OdswiezAnkiete = v.toBool(); },
            [this] { return QVariant(OdswiezAnkiete); });
    }
    return *wpis_;
}

#include "moc_TFormSkierowanieRezonans.cpp"
