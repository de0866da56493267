/*
 * Lists medical visits to be reported to the P1 platform and sends, resets or archives the chosen
 * ones. WczytajListe reads the visits the filters allow from SQLite into ModelListyZM, whose rows
 * carry a node with the visit, patient and station ids that the button handlers read back. Sending
 * goes through JedenNaRaz and WyslijZdarzenie to the session m_sesja, which SprawdzStanowiskoZM
 * fills from the station's settings. Events are processed while a send runs, so the flags Zajety
 * and TrwaWysylanie hold the handlers back. Call UstawStanowisko before ShowModal and read Wynik
 * after it.
 */
#include "ehealth/ui/TFormZM.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtGui/QFont>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QVBoxLayout>

#include <sqlcipher/sqlite3.h>

#include <algorithm>

#include "data/db/MirovelBazaModule.h"
#include "data/db/TADOQuery.h"
#include "data/raport/RaportForm.h"
#include "data/stanowiska/Stanowiska.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiPacjentow.h"
#include "data/util/DataCzas.h"
#include "data/util/Kolory.h"
#include "data/util/Pliki.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "ehealth/SesjaZM.h"
#include "shell/Certyfikat.h"
#include "shell/Ustawienia.h"
#include "shell/ui/Okna.h"
#include "shell/ui/Stanowisko.h"
#include "visits/PrzekazaniaProgramom.h"

namespace {

// Shared by the SQL count in LiczbaZdarzenDoWyslania and by RodzajRaportowany, so the pending
// count and the list leave out the same kinds of visit. Both look for it anywhere in the text and
// with case respected.
const QString kNieDotyczy = QStringLiteral("nie dotyczy");

// The columns' widths; a wider text widens its column (SzerokosciKolumn).
// Together within the list's width in the window's first size, so the last column shows whole.
const int kSzerokosci[9] = {0, 40, 90, 170, 90, 170, 90, 160, 90};

// The values index kSzerokosci, Wiersz::Kolumny and the header texts in headerData, so a new
// column must be put at the same place in each of them, and the 9 in columnCount, headerData and
// the loops must change with it.
enum Kolumna { KolPusta, KolLp, KolStatus, KolStanowisko, KolData, KolNazwa, KolTyp, KolPacjent, KolPlatnik };

/// "dd-MM-yyyy" of a stored date ("yyyy-MM-dd ..."); another form is read as the program reads dates.
QString DzienWizyty(const QString& zapis)
{
    // Cut by position, without parsing, because it runs for each listed row: "2031-02-07 08:15"
    // gives "07", "02" and "2031", joined as "07-02-2031". Just the two dashes and the length are
    // tested, not the digits.
    if (zapis.size() >= 10 && zapis.at(4) == QLatin1Char('-') && zapis.at(7) == QLatin1Char('-'))
        return zapis.mid(8, 2) + QLatin1Char('-') + zapis.mid(5, 2) + QLatin1Char('-') + zapis.left(4);
    return mir::TekstNaDataCzas(zapis).toString(QStringLiteral("dd-MM-yyyy"));
}

/// Whether a visit of this kind is reported at all: an empty kind is.
bool RodzajRaportowany(const QString& rodzaj) { return !rodzaj.contains(kNieDotyczy); }

// A station that is not in the list counts as one that does not report, so its visits are left out
// of the pending count.
bool StacjaRaportuje(int idStanowiska)
{
    const std::optional<MirStanowisko> st = ListaWszystkichStanowisk.Znajdz(idStanowiska);
    return st && st->ZMRaportuj;
}

// The report view's grid lines: QTreeView draws none of its own.
class DelegatSiatki : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The cell is painted first, as its background would otherwise cover the lines. Drawing just
    // the right and bottom edges gives neighbouring cells one line between them instead of two.
    // The painter is shared with the other cells, so its pen is put back.
    void paint(QPainter* p, const QStyleOptionViewItem& opcje, const QModelIndex& indeks) const override
    {
        QStyledItemDelegate::paint(p, opcje, indeks);
        p->save();
        p->setPen(QColor(0xC0, 0xC0, 0xC0));
        p->drawLine(opcje.rect.topRight(), opcje.rect.bottomRight());
        p->drawLine(opcje.rect.bottomLeft(), opcje.rect.bottomRight());
        p->restore();
    }
};

// One counter of the waiting animation for the whole program.
int& LicznikAnimacji()
{
    // Lives as long as the program, so PokazPostep steps on from where its last call left off; a
    // call with start set puts it back to 0.
    static int licznik = 0;
    return licznik;
}

}  // namespace

// ---- the list model --------------------------------------------------------------------------------------

int ModelListyZM::rowCount(const QModelIndex& rodzic) const
{
    // The model is flat: a valid parent is a row, and a row has no children. Without this test the
    // tree view would find the whole list again under each row.
    return rodzic.isValid() ? 0 : static_cast<int>(m_wiersze.size());
}

int ModelListyZM::columnCount(const QModelIndex& rodzic) const { return rodzic.isValid() ? 0 : 9; }

QVariant ModelListyZM::data(const QModelIndex& indeks, int rola) const
{
    // The row is checked because the view may still ask with an index made before the list was
    // replaced by a shorter one.
    if (!indeks.isValid() || indeks.row() >= static_cast<int>(m_wiersze.size()))
        return {};
    const Wiersz& w = m_wiersze[static_cast<size_t>(indeks.row())];
    if (rola == Qt::DisplayRole)
        return w.Kolumny[indeks.column()];
    if (rola == Qt::BackgroundRole || rola == Qt::ForegroundRole) {
        QColor tlo, tekst;
        // The colours depend on the row's place and on the status text kept in its node. A row
        // without a node gives an empty status and so keeps the default text colour.
        TFormZM::ListViewZMAdvancedCustomDrawItem(indeks.row(), w.Wezel ? w.Wezel->tekst1 : QString(), tlo, tekst);
        return rola == Qt::BackgroundRole ? tlo : tekst;
    }
    return {};
}

QVariant ModelListyZM::headerData(int sekcja, Qt::Orientation orientacja, int rola) const
{
    static const char* const kNaglowki[9] = {"",        "LP", "Status",  "Stanowisko/Lekarz", "Data wizyty",
                                             "Nazwa wizyty", "Typ", "Pacjent", "Płatnik"};
    if (orientacja != Qt::Horizontal || rola != Qt::DisplayRole || sekcja < 0 || sekcja >= 9)
        return {};
    return QString::fromUtf8(kNaglowki[sekcja]);
}

Qt::ItemFlags ModelListyZM::flags(const QModelIndex& indeks) const
{
    return indeks.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// Replaces the whole list inside a model reset. The reset drops the view's selection without a
// selection signal, so the caller has to select a row again and refresh the buttons, as
// WczytajListe does. Node pointers taken from Wezel must not be kept across this call.
void ModelListyZM::Ustaw(std::vector<Wiersz> wiersze)
{
    beginResetModel();
    m_wiersze = std::move(wiersze);
    endResetModel();
}

// The row and column are not checked here; the caller must keep them within Wiersze() and the nine
// columns.
const QString& ModelListyZM::Tekst(int wiersz, int kolumna) const
{
    return m_wiersze[static_cast<size_t>(wiersz)].Kolumny[kolumna];
}

// Accepts any row number, also the -1 that ZaznaczonyWiersz returns when nothing is selected, and
// answers null for it. The row helpers rely on this and turn null into -1 or false.
const _NodeItem* ModelListyZM::Wezel(int wiersz) const
{
    if (wiersz < 0 || wiersz >= static_cast<int>(m_wiersze.size()))
        return nullptr;
    return m_wiersze[static_cast<size_t>(wiersz)].Wezel.get();
}

// ---- the window ------------------------------------------------------------------------------------------

TFormZM::TFormZM(QWidget* parent) : QDialog(parent), m_sesja(std::make_unique<mir::SesjaZM>(*this))
{
    setObjectName(QStringLiteral("TFormZM"));
    setWindowTitle(QStringLiteral("ZM"));
    Zbuduj();
    // Set after Zbuduj, which creates the label. PokazPostep writes through this pointer without
    // testing it, so whoever points it at another label must keep it valid.
    EtykietaPostepu = LabelProgrss;
    m_sesja->FolderKopii = QStringLiteral("d:\\");
}

// Defined here and not in the header because the unique_ptr members need the complete types to
// delete what they hold.
TFormZM::~TFormZM() = default;

// Builds the widgets in code and connects them at the end, once they exist. The settings in Ust
// are read here a single time, for the notes page and the token template, so a later change of
// them does not reach an already built window.
void TFormZM::Zbuduj()
{
    auto* glowny = new QVBoxLayout(this);
    glowny->setContentsMargins(0, 0, 0, 0);
    AdvSplitter1 = new QSplitter(Qt::Vertical, this);
    AdvSplitter1->setObjectName(QStringLiteral("AdvSplitter1"));
    AdvSplitter1->setChildrenCollapsible(false);
    glowny->addWidget(AdvSplitter1);

    PanelGorny = new QWidget(AdvSplitter1);
    PanelGorny->setObjectName(QStringLiteral("PanelGorny"));
    PanelGorny->setMinimumHeight(360);
    auto* ukladGorny = new QVBoxLayout(PanelGorny);
    ukladGorny->setContentsMargins(0, 0, 0, 0);
    PageControl = new QTabWidget(PanelGorny);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    ukladGorny->addWidget(PageControl);

    MemoLog = new QPlainTextEdit(AdvSplitter1);
    MemoLog->setObjectName(QStringLiteral("MemoLog"));
    MemoLog->setReadOnly(true);
    // A long line (an answer's text, a cause of failure) wraps, so it is read without scrolling sideways.
    MemoLog->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    MemoLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoLog->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(16);
    MemoLog->setFont(tahoma);
    AdvSplitter1->addWidget(PanelGorny);
    AdvSplitter1->addWidget(MemoLog);
    AdvSplitter1->setStretchFactor(0, 1);
    // The log shows at least eight lines: the splitter refuses to make it smaller.
    MemoLog->setMinimumHeight(8 * QFontMetrics(tahoma).lineSpacing() + 2 * MemoLog->frameWidth() + 4);

    // "Lista zdarzeń do eksportu"
    TabSheetBadania = new QWidget;
    TabSheetBadania->setObjectName(QStringLiteral("TabSheetBadania"));
    auto* ukladListy = new QVBoxLayout(TabSheetBadania);
    auto* filtry = new QHBoxLayout;
    filtry->addWidget(new QLabel(QStringLiteral("Z okresu"), TabSheetBadania));
    AdvComboBoxData = new QComboBox(TabSheetBadania);
    AdvComboBoxData->setObjectName(QStringLiteral("AdvComboBoxData"));
    AdvComboBoxData->addItems({QStringLiteral("dzisiaj"), QStringLiteral("ostatnie 3 dni"),
                               QStringLiteral("ostatnie 7 dni"), QStringLiteral("ostatnie 30 dni")});
    AdvComboBoxData->setCurrentIndex(2);
    filtry->addWidget(AdvComboBoxData);
    filtry->addWidget(new QLabel(QStringLiteral("Stanowisko"), TabSheetBadania));
    AdvComboBoxStanowiska = new QComboBox(TabSheetBadania);
    AdvComboBoxStanowiska->setObjectName(QStringLiteral("AdvComboBoxStanowiska"));
    AdvComboBoxStanowiska->setMinimumWidth(180);
    AdvComboBoxStanowiska->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    filtry->addWidget(AdvComboBoxStanowiska);
    // Captures filtry by reference: when the variable is pointed at a second layout further down,
    // the boxes made after that land on the second line, although the lambda stays the same.
    auto pole = [&](const char* nazwa, const QString& tekst, bool zaznaczone) {
        auto* c = new QCheckBox(tekst, TabSheetBadania);
        c->setObjectName(QString::fromLatin1(nazwa));
        c->setChecked(zaznaczone);
        filtry->addWidget(c);
        return c;
    };
    filtry->addStretch(1);
    Button9 = new QPushButton(QStringLiteral("Odśwież listę"), TabSheetBadania);
    Button9->setObjectName(QStringLiteral("Button9"));
    filtry->addWidget(Button9);
    ukladListy->addLayout(filtry);
    // The status boxes on a line of their own: with the combos they would not fit the window's width.
    filtry = new QHBoxLayout;
    CheckBoxNowe = pole("CheckBoxNowe", QStringLiteral("Nowe"), true);
    CheckBoxZmienione = pole("CheckBoxZmienione", QStringLiteral("Zmienione i do usunięcia"), true);
    CheckBoxWyslane = pole("CheckBoxWyslane", QStringLiteral("Wysłane"), false);
    CheckBoxUsuniete = pole("CheckBoxUsuniete", QStringLiteral("Usunięte"), false);
    CheckBoxArchiwum = pole("CheckBoxArchiwum", QStringLiteral("Archiwum"), false);
    CheckBoxRozszerzonyLog = pole("CheckBoxRozszerzonyLog", QStringLiteral("Rozszerzony log"), false);
    AdvOfficeCheckBoxRunV1 = pole("AdvOfficeCheckBoxRunV1", QStringLiteral("Wersja 2"), true);
    filtry->addStretch(1);
    ukladListy->addLayout(filtry);

    ListViewZM = new QTreeView(TabSheetBadania);
    ListViewZM->setObjectName(QStringLiteral("ListViewZM"));
    ModelZM = new ModelListyZM(ListViewZM);
    ListViewZM->setModel(ModelZM);
    ListViewZM->setRootIsDecorated(false);
    ListViewZM->setItemsExpandable(false);
    ListViewZM->setUniformRowHeights(true);
    ListViewZM->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListViewZM->setSelectionMode(QAbstractItemView::SingleSelection);
    ListViewZM->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListViewZM->setItemDelegate(new DelegatSiatki(ListViewZM));
    {
        QPalette p = ListViewZM->palette();
        p.setColor(QPalette::Base, KolorQt(clInfoBk));
        ListViewZM->setPalette(p);
    }
    // Lets column 0, whose width is 0, shrink to nothing; with the style's usual minimum it would
    // show as an empty strip.
    ListViewZM->header()->setMinimumSectionSize(0);
    ListViewZM->header()->setStretchLastSection(true);
    for (int i = 0; i < 9; ++i)
        ListViewZM->setColumnWidth(i, kSzerokosci[i]);
    ukladListy->addWidget(ListViewZM, 1);
    LabelPustaLista = new QLabel(TabSheetBadania);
    LabelPustaLista->setObjectName(QStringLiteral("LabelPustaLista"));
    LabelPustaLista->setTextFormat(Qt::PlainText);
    LabelPustaLista->setVisible(false);
    ukladListy->addWidget(LabelPustaLista);

    auto* przyciski = new QHBoxLayout;
    auto przycisk = [&](const char* nazwa, const QString& tekst) {
        auto* b = new QPushButton(tekst, TabSheetBadania);
        b->setObjectName(QString::fromLatin1(nazwa));
        przyciski->addWidget(b);
        return b;
    };
    ButtonEditStan = przycisk("ButtonEditStan", QStringLiteral("Edycja stanowiska"));
    ButtonEditPacjent = przycisk("ButtonEditPacjent", QStringLiteral("Edycja pacjenta"));
    ButtonWizyta = przycisk("ButtonWizyta", QStringLiteral("Idź do wizyty"));
    AdvProgressWysylka = new QProgressBar(TabSheetBadania);
    AdvProgressWysylka->setObjectName(QStringLiteral("AdvProgressWysylka"));
    AdvProgressWysylka->setVisible(false);
    przyciski->addWidget(AdvProgressWysylka);
    ButtonPrzerwij = przycisk("ButtonPrzerwij", QStringLiteral("Przerwij"));
    ButtonPrzerwij->setVisible(false);
    LabelProgrss = new QLabel(TabSheetBadania);
    LabelProgrss->setObjectName(QStringLiteral("LabelProgrss"));
    QFont courier(QStringLiteral("Courier New"));
    courier.setPixelSize(19);
    LabelProgrss->setFont(courier);
    LabelProgrss->setAlignment(Qt::AlignCenter);
    przyciski->addWidget(LabelProgrss, 1);
    ButtonSendAll = przycisk("ButtonSendAll", QStringLiteral("Wyślij wszystkie"));
    ButtonSendOne = przycisk("ButtonSendOne", QStringLiteral("Wyślij zaznaczoną"));
    ButtonSendReset = przycisk("ButtonSendReset", QStringLiteral("Resetuj status"));
    ButtonArchiwum = przycisk("ButtonArchiwum", QStringLiteral("Przenieś do archiwum"));
    ukladListy->addLayout(przyciski);
    PageControl->addTab(TabSheetBadania, QStringLiteral("Lista zdarzeń do eksportu"));

    // "Uwagi"
    TabSheetUwagi = new QWidget;
    TabSheetUwagi->setObjectName(QStringLiteral("TabSheetUwagi"));
    auto* ukladUwag = new QVBoxLayout(TabSheetUwagi);
    LabelUwagi = new QLabel(TabSheetUwagi);
    LabelUwagi->setObjectName(QStringLiteral("LabelUwagi"));
    LabelUwagi->setTextFormat(Qt::RichText);
    LabelUwagi->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LabelUwagi->setWordWrap(true);
    LabelUwagi->setText(TekstUwagZM(Ust.AdresZmian, Ust.AdresInstrukcji));
    // The label does not open links by itself; it just reports the click, and the address is
    // opened here with the window's own message handler.
    connect(LabelUwagi, &QLabel::linkActivated, this,
            [this](const QString& adres) { mir::OtworzStroneWWW(adres, Komunikaty); });
    ukladUwag->addWidget(LabelUwagi, 1);
    PageControl->addTab(TabSheetUwagi, QStringLiteral("Uwagi"));

    // "EDM": the SAML token test.
    TabSheetEDM = new QWidget;
    TabSheetEDM->setObjectName(QStringLiteral("TabSheetEDM"));
    auto* ukladEDM = new QVBoxLayout(TabSheetEDM);
    MemoGenTokenSAML = new QPlainTextEdit(TabSheetEDM);
    MemoGenTokenSAML->setObjectName(QStringLiteral("MemoGenTokenSAML"));
    MemoGenTokenSAML->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoGenTokenSAML->setPlainText(mir::SzablonTokenuSAML(Ust.HostIntegracyjny.trimmed()));
    ukladEDM->addWidget(MemoGenTokenSAML, 1);
    auto* przyciskiEDM = new QHBoxLayout;
    CheckBoxPodmiot = new QCheckBox(QStringLiteral("Podmiot"), TabSheetEDM);
    CheckBoxPodmiot->setObjectName(QStringLiteral("CheckBoxPodmiot"));
    przyciskiEDM->addWidget(CheckBoxPodmiot);
    przyciskiEDM->addStretch(1);
    Button10 = new QPushButton(QStringLiteral("Get token"), TabSheetEDM);
    Button10->setObjectName(QStringLiteral("Button10"));
    przyciskiEDM->addWidget(Button10);
    ukladEDM->addLayout(przyciskiEDM);
    PageControl->addTab(TabSheetEDM, QStringLiteral("EDM"));
    connect(Button10, &QPushButton::clicked, this, &TFormZM::Button10Click);

    // The two heights add up to the window's first height: 520 + 84 = 604. The column widths add
    // up to 900, which leaves room in the 984 of the width for the frame and the scroll bar.
    AdvSplitter1->setSizes({520, 84});
    resize(984, 604);

    connect(Button9, &QPushButton::clicked, this, &TFormZM::Button9Click);
    // The signal activated comes from the user's choice alone, not from setCurrentIndex or from
    // filling the combo. That lets loadListaStanowisk rebuild the stations without starting a
    // reload for each change; clicked on the status boxes works the same way.
    connect(AdvComboBoxData, qOverload<int>(&QComboBox::activated), this, &TFormZM::Button9Click);
    connect(AdvComboBoxStanowiska, qOverload<int>(&QComboBox::activated), this, &TFormZM::Button9Click);
    for (QCheckBox* c : {CheckBoxNowe, CheckBoxZmienione, CheckBoxWyslane, CheckBoxUsuniete, CheckBoxArchiwum})
        connect(c, &QCheckBox::clicked, this, &TFormZM::Button9Click);
    // The selection model exists only after setModel, and another setModel would replace it and
    // lose this connection.
    connect(ListViewZM->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TFormZM::ListViewZMSelectItem);
    connect(ButtonEditStan, &QPushButton::clicked, this, &TFormZM::ButtonEditStanClick);
    connect(ButtonEditPacjent, &QPushButton::clicked, this, &TFormZM::edycjaDanychPacjenta);
    connect(ButtonWizyta, &QPushButton::clicked, this, &TFormZM::ButtonWizytaClick);
    connect(ButtonPrzerwij, &QPushButton::clicked, this, &TFormZM::ButtonPrzerwijClick);
    connect(ButtonSendAll, &QPushButton::clicked, this, &TFormZM::wyslijwszystkie);
    connect(ButtonSendOne, &QPushButton::clicked, this, &TFormZM::ButtonSendOneClick);
    connect(ButtonSendReset, &QPushButton::clicked, this, &TFormZM::ButtonSendResetClick);
    connect(ButtonArchiwum, &QPushButton::clicked, this, &TFormZM::PrzeniesDoArchiwum);
}

QString TekstUwagZM(const QString& adresZmian, const QString& adresInstrukcji)
{
    // Makes one line of the notes page; a blank address leaves the text without a link. The
    // address is escaped both as the href and as the visible text. Both values go into one arg
    // call, which fills the places in a single pass, so a percent sequence inside the address is
    // not taken for a place to fill.
    auto wiersz = [](const QString& tekst, const QString& adres) {
        QString html = tekst.toHtmlEscaped();
        if (!adres.trimmed().isEmpty())
            html += QStringLiteral(" <a href=\"%1\">%2</a>")
                        .arg(adres.trimmed().toHtmlEscaped(), adres.trimmed().toHtmlEscaped());
        return html;
    };
    return wiersz(QStringLiteral("Zmiany wprowadzone w poszczególnych wersjach programu:"), adresZmian)
        + QStringLiteral("<br><br>") + wiersz(QStringLiteral("Aktualna instrukcja:"), adresInstrukcji);
}

// A valid Dzisiaj takes the place of the system clock, which fixes the day from which both the
// list and the pending count reckon their periods.
QDate TFormZM::DataDzisiaj() const { return Dzisiaj.isValid() ? Dzisiaj : QDate::currentDate(); }

void TFormZM::Komunikat(const QString& tekst) { mir::KomunikatyLubOkienne(Komunikaty).Pokaz(tekst); }

// ---- services --------------------------------------------------------------------------------------------

void TFormZM::UstawStanowisko(bool tylkoStanowisko, int idStanowiska)
{
    // Takes effect when the window is next initialised: Inicjuj fills the station combo by these
    // two fields, and WczytajListe narrows the query by them.
    TylkoStanowisko = tylkoStanowisko;
    IdStanowiska = idStanowiska;
    OtworzWizyte = false;
    ButtonWizyta->setEnabled(tylkoStanowisko);
}

void TFormZM::UstawKopieRobocze(bool kopie, const QString& folder)
{
    m_sesja->KopieRobocze = kopie;
    m_sesja->FolderKopii = folder;
}

int TFormZM::ShowModal()
{
    // The choice of the last showing must not open a visit after this one.
    OtworzWizyte = false;
    IdPacjentaDoOtwarcia = -1;
    IdWizytyDoOtwarcia = -1;
    // Makes the coming activation run Inicjuj again, so each showing starts with an empty log and
    // with stations and visits read anew, though the window object is reused.
    Zainicjowany = false;
    return Okna::PokazModalnie(*this);
}

// The ids are given out just when the user chose to go to a visit; otherwise they are -1, whatever
// the fields hold.
WynikFormZM TFormZM::Wynik() const
{
    WynikFormZM w;
    w.IdzDoWizyty = OtworzWizyte;
    w.IdPacjenta = OtworzWizyte ? IdPacjentaDoOtwarcia : -1;
    w.IdWizyty = OtworzWizyte ? IdWizytyDoOtwarcia : -1;
    return w;
}

QString TFormZM::WaznoscCertyfikatu(const QString& plik, const QString& haslo, const QString& etykieta, int dni,
                                    bool ostrzezenie)
{
    return mir::WaznoscCertyfikatu(nullptr, plik, haslo, etykieta, dni, ostrzezenie);
}

// Counts the pending visits without the window's list or filters: the period is fixed at 30 days
// back and the statuses are 0, 2 and 3, as in CzyDoWyslania. It returns 0 also when there is no
// connection or the query fails, so 0 does not prove that nothing is waiting.
int TFormZM::LiczbaZdarzenDoWyslania()
{
    if (!MirDM || !MirDM->ADOBazaMirovel.Connected())
        return 0;
    // One pass over the date index: the pending visits of each station, counted by SQLite; the stations'
    // reporting flags come from the lists in memory.
    QString sql = QStringLiteral(
        "select idstanowisko, count(*) from wizyty where datawizyty > ? and ZMStatus in (0, 2, 3) "
        "and instr(coalesce(ZMTypZdarzenia, ''), ?) = 0");
    // The values follow the order of the question marks: the date, then the excluded kind, then
    // the station if one is set. The coalesce in the query turns a missing kind into an empty
    // text, which is counted, just as RodzajRaportowany accepts an empty kind.
    QVariantList p{DataDzisiaj().addDays(-30).startOfDay(), kNieDotyczy};
    if (TylkoStanowisko) {
        sql += QStringLiteral(" and idstanowisko = ?");
        p << IdStanowiska;
    }
    sql += QStringLiteral(" group by idstanowisko");
    mir::TADOQuery q(&MirDM->ADOBazaMirovel);
    if (!TMirDM::Wykonaj(q, sql, true, p))
        return 0;
    int n = 0;
    try {
        for (q.First(); !q.Eof(); q.Next())
            if (StacjaRaportuje(q.Fields(0).AsInteger()))
                n += q.Fields(1).AsInteger();
    } catch (const std::exception&) {
        return 0;
    }
    return n;
}

// ---- log and waiting label -------------------------------------------------------------------------------

void TFormZM::DodajDoLogu(const QString& rodzaj, const QString& tekst, const QString& szczegoly)
{
    // Line ends are brought to a single newline first, because messages come with "\r\n" at the
    // start or inside them and would otherwise break differently in the log.
    auto dopisz = [this](QString linia) {
        linia.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        linia.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        MemoLog->appendPlainText(linia);
    };
    // Entries of this kind are dropped before anything else is looked at, so even an empty text
    // sent with it does not clear the log.
    if (rodzaj == QLatin1String("XML"))
        return;
    if (rodzaj == QLatin1String("DATA")) {
        dopisz(QStringLiteral("DATA_BEGIN"));
        dopisz(szczegoly);
        dopisz(QStringLiteral("DATA_END"));
        return;
    }
    // An empty text is the order to clear the log, which Inicjuj uses with three empty strings.
    // The DATA branch stands before this test, so a DATA block may come with an empty text and is
    // still written.
    if (tekst.isEmpty()) {
        MemoLog->clear();
        return;
    }
    if (szczegoly.isEmpty())
        dopisz(rodzaj + QLatin1Char('=') + tekst);
    else
        dopisz(rodzaj + QLatin1Char('=') + tekst + QStringLiteral(": ") + szczegoly);
}

// One step of the waiting animation. A start call writes the text, sets the counter to 0 and
// returns without processing events. Later calls draw one, two or three dots, or clear the label,
// and then let events run so that the change is seen during a long send.
void TFormZM::PokazPostep(bool start, bool wyczysc, const QString& tekst)
{
    int& licznik = LicznikAnimacji();
    if (start) {
        licznik = 0;
        EtykietaPostepu->setText(tekst + QStringLiteral("    "));
        return;
    }
    if (wyczysc) {
        EtykietaPostepu->clear();
    } else {
        if (licznik == 1)
            EtykietaPostepu->setText(tekst + QStringLiteral(".   "));
        else if (licznik == 2)
            EtykietaPostepu->setText(tekst + QStringLiteral(". . "));
        else if (licznik == 3)
            EtykietaPostepu->setText(tekst + QStringLiteral(". . ."));
        // After a start the counter runs 0, 1, 2, 3, 1, 2, 3 and so on. At 0 no text is drawn, so
        // the first step leaves the starting text in place and the dots begin with the second.
        licznik = licznik >= 3 ? 1 : licznik + 1;
    }
    Pompuj();
}

bool TFormZM::Wersja2() const { return AdvOfficeCheckBoxRunV1->isChecked(); }

bool TFormZM::RozszerzonyLog() const { return CheckBoxRozszerzonyLog->isChecked(); }

// Clicks are handled inside this call, while the code that called it is still in the middle of its
// work. This is why the handlers test Zajety and TrwaWysylanie themselves.
void TFormZM::Pompuj() { QCoreApplication::processEvents(); }

// ---- the list --------------------------------------------------------------------------------------------

QString TFormZM::NazwaStatusu(int status)
{
    switch (status) {
    case 0: return QStringLiteral("Nowa");
    case 1: return QStringLiteral("Wysłana");
    case 2: return QStringLiteral("Zmodyfikowana");
    case 3: return QStringLiteral("Do usunięcia");
    case 10: return QStringLiteral("Usunięta");
    case 100: return QStringLiteral("Archiwum");
    // The three in-progress statuses share one text because the user treats them alike: the visit
    // is checked on the platform and then released with Reset. WczytajListe asks for the same
    // three values.
    case mir::kZMWToku:
    case mir::kZMWToku + 2:
    case mir::kZMWToku + 3: return QStringLiteral("Wysyłana lub wynik nieznany - sprawdź w P1");
    default: return QStringLiteral("? [") + QString::number(status) + QLatin1Char(']');
    }
}

QString TFormZM::KonwertujNaAnsi(const QString& tekst) { return mir::KonwertujNaAnsi(tekst); }

// WczytajListe passes false because it keeps repainting off until the new rows are in; with true,
// this call would turn repainting on again too early and the empty list would flash.
void TFormZM::WyczyscListe(bool aktualizacja)
{
    if (aktualizacja)
        ListViewZM->setUpdatesEnabled(false);
    ModelZM->Ustaw({});
    if (aktualizacja)
        ListViewZM->setUpdatesEnabled(true);
}

// Without a fixed station, item 0 stands for all of them and has no id, which is why WczytajListe
// narrows the query only for an index above 0. With a fixed station the combo holds just that one,
// even if it does not report, and is locked. A station that is not found leaves the combo empty
// with index -1.
bool TFormZM::loadListaStanowisk()
{
    AdvComboBoxStanowiska->clear();
    const QString spacja = QStringLiteral(" ");
    if (!TylkoStanowisko) {
        AdvComboBoxStanowiska->addItem(QStringLiteral("[Wszystkie]"));
        for (int i = 0; i < ListaStanowisk.Ilosc(); ++i) {
            const MirStanowisko st = ListaStanowisk.Pozycja(i);
            if (st.ZMRaportuj)
                AdvComboBoxStanowiska->addItem(st.NAZWA + spacja + st.NAZWA_LEKARZA, st.IDST);
        }
    } else if (const std::optional<MirStanowisko> st = ListaStanowisk.Znajdz(IdStanowiska)) {
        AdvComboBoxStanowiska->addItem(st->NAZWA + spacja + st->NAZWA_LEKARZA, st->IDST);
    }
    AdvComboBoxStanowiska->setCurrentIndex(AdvComboBoxStanowiska->count() > 0 ? 0 : -1);
    AdvComboBoxStanowiska->setEnabled(!TylkoStanowisko);
    return true;
}

// Runs once per showing; later activations return at the first test. The stations must be loaded
// before the combo is filled and the list read, as both take names and the reporting flag from the
// lists in memory.
void TFormZM::Inicjuj()
{
    if (Zainicjowany)
        return;
    TrwaWysylanie = false;
    DodajDoLogu(QString(), QString(), QString());
    WyczyscListe(true);
    if (MirDM)
        WczytajStanowiska(*MirDM, true);
    if (!loadListaStanowisk())
        Komunikat(QStringLiteral("Error: loadListaStanowisk"));
    Zainicjowany = true;
    WczytajListe(-1);
}

// Tells two causes apart: no station in question has reporting switched on, so no filter could
// help, or the filters simply match nothing. The loop stops at the first reporting station.
QString TFormZM::TekstPustejListy() const
{
    bool raportuje = false;
    if (TylkoStanowisko) {
        raportuje = StacjaRaportuje(IdStanowiska);
    } else {
        for (int i = 0; i < ListaWszystkichStanowisk.Ilosc() && !raportuje; ++i)
            raportuje = ListaWszystkichStanowisk.Pozycja(i).ZMRaportuj;
    }
    if (!raportuje)
        return QStringLiteral("Lista jest pusta: %1 nie raportuje zdarzeń do P1 (opis stanowiska, karta \"Zdarzenia "
                              "Medyczne\").")
            .arg(TylkoStanowisko ? QStringLiteral("to stanowisko") : QStringLiteral("żadne stanowisko"));
    return QStringLiteral("Lista jest pusta: brak zdarzeń z wybranego okresu i stanowisk o zaznaczonych statusach.");
}

// Reads the visits for the current filters, replaces the model's rows, then sets the selection,
// the empty-list text, the count on the send button and the button states, in that order. idWizyty
// is the visit to select again after the reload; -1 stands for none.
void TFormZM::WczytajListe(int idWizyty)
{
    ListViewZM->setUpdatesEnabled(false);
    WyczyscListe(false);
    // Indexed by the period combo. The preset index 2 gives 8, so on the 20th of a month the list
    // begins after midnight of the 12th. A combo without a choice has index -1 and gives 0 days.
    static const int kDni[4] = {1, 4, 8, 30};
    const int okres = AdvComboBoxData->currentIndex();
    const int dni = okres >= 0 && okres < 4 ? kDni[okres] : 0;
    const QDateTime start = DataDzisiaj().addDays(-dni).startOfDay();

    // The status boxes narrow the query itself: only the statuses that would be listed are read.
    QList<int> statusy;
    if (CheckBoxNowe->isChecked())
        statusy << 0;
    // A visit another station is sending, or whose send ended without an answer, is shown with the changed
    // ones: the user checks it on the platform and gives it back to the list with Reset.
    if (CheckBoxZmienione->isChecked())
        statusy << 2 << 3 << mir::kZMWToku << mir::kZMWToku + 2 << mir::kZMWToku + 3;
    if (CheckBoxUsuniete->isChecked())
        statusy << 10;
    if (CheckBoxWyslane->isChecked())
        statusy << 1;
    if (CheckBoxArchiwum->isChecked())
        statusy << 100;

    std::vector<ModelListyZM::Wiersz> wiersze;
    int doWyslania = 0;
    int wybrany = -1;
    // With no status box ticked the query is skipped, as its list of statuses would be empty; the
    // list then simply comes out empty.
    if (MirDM && MirDM->ADOBazaMirovel.Connected() && !statusy.isEmpty()) {
        QString sql = QStringLiteral(
            "select w.IDWIZYTY, w.IDKARTYWIZYTY, w.ZMStatus, w.idstanowisko, w.DATAWIZYTY, w.NazwaWizyty, "
            "w.ZMTypZdarzenia, k.nazwisko, k.imie, w.ZMPayor, w.ZMNFZOddzial "
            "from wizyty w join kartoteka k on w.IDKARTYWIZYTY = k.IDKARTY where w.datawizyty > ?");
        // The order here is the order of the question marks, and the binding below depends on it:
        // the date is first and is bound as text, the rest are whole numbers. With the two preset
        // boxes there are 6 statuses, so the date is parameter 1, the statuses are 2 to 7 and the
        // station is 8.
        QVariantList p{start};
        QStringList znaki;
        for (int s : statusy) {
            znaki << QStringLiteral("?");
            p << s;
        }
        sql += QStringLiteral(" and w.ZMStatus in (") + znaki.join(QLatin1Char(',')) + QLatin1Char(')');
        int stacja = -1;
        if (TylkoStanowisko)
            stacja = IdStanowiska;
        else if (AdvComboBoxStanowiska->currentIndex() > 0)
            stacja = AdvComboBoxStanowiska->currentData().toInt();
        if (TylkoStanowisko || AdvComboBoxStanowiska->currentIndex() > 0) {
            sql += QStringLiteral(" and w.idstanowisko = ?");
            p << stacja;
        }
        sql += QStringLiteral(" order by w.datawizyty asc, w.IDWIZYTY desc");
        // Read straight from SQLite: the list may hold thousands of rows, and the cursor's per-row values
        // would cost more than the rows themselves.
        mir::DbConnection& db = MirDM->ADOBazaMirovel;
        sqlite3_stmt* surowe = nullptr;
        const QByteArray sql8 = sql.toUtf8();
        if (sqlite3_prepare_v2(db.Handle(), sql8.constData(), int(sql8.size()), &surowe, nullptr) == SQLITE_OK) {
            // Frees the statement on each way out of the block, also when an exception is thrown
            // while the rows are being built.
            std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> st(surowe, &sqlite3_finalize);
            const QByteArray start8 = mir::DataCzasNaIso(start).toUtf8();
            sqlite3_bind_text(st.get(), 1, start8.constData(), int(start8.size()), SQLITE_TRANSIENT);
            for (int i = 1; i < p.size(); ++i)
                sqlite3_bind_int(st.get(), i + 1, p[i].toInt());
            // A NULL column gives an empty text, since SQLite then returns a null pointer with a
            // length of 0. The text is copied into the QString, which matters because SQLite's
            // buffer lasts only until the next step.
            auto tekst = [&](int k) {
                return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), k)),
                                         sqlite3_column_bytes(st.get(), k));
            };
            // Each station is looked up once and the answer kept, also when it was not found, so
            // thousands of visits of a few stations cost just a few lookups.
            QHash<int, std::optional<MirStanowisko>> stacje;
            const QString spacja = QStringLiteral(" ");
            int wynik = SQLITE_ROW;
            while ((wynik = sqlite3_step(st.get())) == SQLITE_ROW) {
                const int status = sqlite3_column_int(st.get(), 2);
                if (!statusy.contains(status))
                    continue;
                const int idSt = sqlite3_column_int(st.get(), 3);
                auto it = stacje.find(idSt);
                if (it == stacje.end())
                    it = stacje.insert(idSt, ListaWszystkichStanowisk.Znajdz(idSt));
                const QString rodzaj = tekst(6);
                // The station's flag and the visit's kind are tested here and not in the query. A
                // row dropped at this point takes no running number and is not counted for
                // sending, so the numbers in the list have no gaps.
                if (!*it || !(*it)->ZMRaportuj || !RodzajRaportowany(rodzaj))
                    continue;
                // Must name the same statuses as CzyDoWyslania: this count is shown on the send
                // button, while the other decides what the button really sends.
                if (status == 0 || status == 2 || status == 3)
                    ++doWyslania;
                const int idW = sqlite3_column_int(st.get(), 0);
                const int idP = sqlite3_column_int(st.get(), 1);
                ModelListyZM::Wiersz w;
                w.Kolumny[KolLp] = QString::number(static_cast<int>(wiersze.size()) + 1);
                w.Kolumny[KolStatus] = NazwaStatusu(status);
                w.Kolumny[KolStanowisko] = (*it)->NAZWA + spacja + (*it)->NAZWA_LEKARZA;
                w.Kolumny[KolData] = DzienWizyty(tekst(4));
                w.Kolumny[KolNazwa] = tekst(5);
                w.Kolumny[KolTyp] = rodzaj;
                w.Kolumny[KolPacjent] = tekst(7) + spacja + tekst(8);
                const int platnik = sqlite3_column_int(st.get(), 9);
                w.Kolumny[KolPlatnik] = platnik == 0 || platnik == 1 ? QStringLiteral("Pacjent")
                                                                     : QStringLiteral("NFZ ") + tekst(10);
                // The node is what the handlers work from. The row helpers read it back as liczba1
                // for the visit, liczba2 for the patient, liczba3 for the station, tekst1 for the
                // status number and tekst2 for the kind, so the order of these arguments matters.
                w.Wezel = UtworzNodeItem(idW, idP, QString::number(status), rodzaj, idSt);
                // The size before push_back is the index this row is about to get. The test on
                // wybrany keeps the first match.
                if (idW == idWizyty && wybrany < 0)
                    wybrany = static_cast<int>(wiersze.size());
                wiersze.push_back(std::move(w));
            }
            // If reading stops for a reason other than the end of the rows, what was read so far
            // is thrown away, so that a part of the list is not shown, or sent, as if it were the
            // whole.
            if (wynik != SQLITE_DONE) {
                wiersze.clear();
                doWyslania = 0;
                wybrany = -1;
            }
        }
    }
    ModelZM->Ustaw(std::move(wiersze));
    SzerokosciKolumn();
    ListViewZM->setUpdatesEnabled(true);
    // The visit asked for may have left the list, for instance after a send gave it a status whose
    // box is not ticked. The first row is then selected, so the buttons have something to work on.
    if (wybrany < 0 && ModelZM->Wiersze() > 0)
        wybrany = 0;
    if (wybrany >= 0) {
        const QModelIndex i = ModelZM->index(wybrany, KolLp);
        ListViewZM->selectionModel()->setCurrentIndex(
            i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        ListViewZM->scrollTo(i);
    }
    // An empty list says why: nothing of the filter's, or no station sends anything at all.
    LabelPustaLista->setVisible(ModelZM->Wiersze() == 0);
    if (ModelZM->Wiersze() == 0)
        LabelPustaLista->setText(TekstPustejListy());
    // Set before UstawPrzyciski, which enables the send-all button by this number. That call is
    // needed even if the list is empty, because clearing the model gives no selection signal.
    m_doWyslania = doWyslania;
    ButtonSendAll->setText(doWyslania < 1 ? QStringLiteral("Wyślij wszystkie")
                                          : QStringLiteral("Wyślij wszystkie [") + QString::number(doWyslania)
                                                + QLatin1Char(']'));
    UstawPrzyciski();
}

// Must run after the new rows are in the model, as it reads their texts from there. Column 0 is
// left out and keeps its width of 0.
void TFormZM::SzerokosciKolumn()
{
    // Texts are not cut: a column is as wide as its longest text (by characters: measuring every text of a
    // long list would cost more than reading it), never narrower than its width.
    const QFontMetrics m(ListViewZM->font());
    // Room for the margin on both sides of the text plus 8 pixels. With a style margin of 2 that
    // is 2 * 2 + 8 = 12.
    const int margines = 2 * ListViewZM->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, ListViewZM) + 8;
    for (int k = 1; k < 9; ++k) {
        QString najdluzszy;
        for (int w = 0; w < ModelZM->Wiersze(); ++w) {
            const QString& t = ModelZM->Tekst(w, k);
            if (t.size() > najdluzszy.size())
                najdluzszy = t;
        }
        // The widest of three wins. With a base width of 90, a longest text of 230 pixels plus a
        // margin of 12, and a header needing 60, the column becomes 242; with short texts it stays
        // at 90.
        ListViewZM->setColumnWidth(k, std::max({kSzerokosci[k], m.horizontalAdvance(najdluzszy) + margines,
                                                ListViewZM->header()->sectionSizeHint(k)}));
    }
}

int TFormZM::ZaznaczonyWiersz() const
{
    const QModelIndexList wybrane = ListViewZM->selectionModel()->selectedRows();
    return wybrane.isEmpty() ? -1 : wybrane.first().row();
}

// The one place that decides which controls work. Call it after a change of Zajety, TrwaWysylanie,
// the selection or m_doWyslania. With no row selected the number is -1 and the row buttons go off.
// ButtonPrzerwij is left out on purpose of the locking: it has to stay usable during a send, and
// the send handlers show and hide it.
void TFormZM::UstawPrzyciski()
{
    const int w = ZaznaczonyWiersz();
    const bool wolny = !Zajety && !TrwaWysylanie;
    ButtonSendOne->setEnabled(wolny && CzyDoWyslania(w));
    ButtonEditStan->setEnabled(wolny && w >= 0);
    ButtonEditPacjent->setEnabled(wolny && w >= 0);
    ButtonWizyta->setEnabled(wolny && TylkoStanowisko && w >= 0);
    ButtonSendReset->setEnabled(wolny && CzyDoResetu(w));
    ButtonArchiwum->setEnabled(wolny && CzyDoWyslania(w));
    ButtonSendAll->setEnabled(wolny && m_doWyslania > 0);
    Button9->setEnabled(wolny);
    Button10->setEnabled(wolny);
    AdvComboBoxData->setEnabled(wolny);
    AdvComboBoxStanowiska->setEnabled(wolny && !TylkoStanowisko);
    for (QCheckBox* c : {CheckBoxNowe, CheckBoxZmienione, CheckBoxWyslane, CheckBoxUsuniete, CheckBoxArchiwum})
        c->setEnabled(wolny);
}

// The status as it was when the list was read, not as it is in the database now. This and the next
// three helpers return -1 for a row that does not exist.
int TFormZM::StatusWiersza(int wiersz) const
{
    const _NodeItem* n = ModelZM->Wezel(wiersz);
    return n ? n->tekst1.toInt() : -1;
}

int TFormZM::StanowiskoWiersza(int wiersz) const
{
    const _NodeItem* n = ModelZM->Wezel(wiersz);
    return n ? n->liczba3 : -1;
}

int TFormZM::WizytaWiersza(int wiersz) const
{
    const _NodeItem* n = ModelZM->Wezel(wiersz);
    return n ? n->liczba1 : -1;
}

int TFormZM::PacjentWiersza(int wiersz) const
{
    const _NodeItem* n = ModelZM->Wezel(wiersz);
    return n ? n->liczba2 : -1;
}

// Decides both what may be sent and what may be archived: status 0, 2 or 3 and a kind that is
// reported. It works from the node, so it needs no query.
bool TFormZM::CzyDoWyslania(int wiersz) const
{
    const _NodeItem* n = ModelZM->Wezel(wiersz);
    if (!n || !RodzajRaportowany(n->tekst2))
        return false;
    const int s = n->tekst1.toInt();
    return s == 0 || s == 2 || s == 3;
}

// Reset is offered for a new visit, an archived one and one left in a sending status, for which
// StatusPrzedWysylaniem gives a number of 0 or more. For a visit with status 0 it still has work
// to do, as it also resets the visit's procedures.
bool TFormZM::CzyDoResetu(int wiersz) const
{
    const _NodeItem* n = ModelZM->Wezel(wiersz);
    if (!n || !RodzajRaportowany(n->tekst2))
        return false;
    const int s = n->tekst1.toInt();
    return s == 0 || s == 100 || mir::StatusPrzedWysylaniem(s) >= 0;
}

// ---- handlers --------------------------------------------------------------------------------------------

void TFormZM::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormActivate();
}

// Activates the form again when the window regains focus. This is skipped while Zajety is set: a
// message closed in the middle of a send would otherwise switch the page under the running work.
void TFormZM::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && !Zajety)
        FormActivate();
}

void TFormZM::closeEvent(QCloseEvent* e)
{
    FormClose();
    QDialog::closeEvent(e);
}

// Runs at showing and at later activations, and brings the list page to the front each time. On
// the first showing it can come twice, which does no harm because Inicjuj lets just the first call
// through.
void TFormZM::FormActivate()
{
    PageControl->setTabVisible(PageControl->indexOf(TabSheetEDM), true);
    PageControl->setCurrentWidget(TabSheetBadania);
    Inicjuj();
    UstawPrzyciski();
}

void TFormZM::FormClose() {}

// The shared slot of the refresh button, both combos and the five filter boxes. The selection is
// not kept: after a change of filter the first row is selected.
void TFormZM::Button9Click()
{
    if (TrwaWysylanie || Zajety)
        return;
    WczytajListe(-1);
}

void TFormZM::ListViewZMSelectItem() { UstawPrzyciski(); }

// Static, as the model calls it without a window. Even and odd rows get different backgrounds; the
// text turns red for status "10" and green for "1". The status comes as text, exactly as the node
// stores it.
void TFormZM::ListViewZMAdvancedCustomDrawItem(int wiersz, const QString& status, QColor& tlo, QColor& tekst)
{
    TColor kolor = 0;
    TekstNaKolor(wiersz % 2 == 0 ? QStringLiteral("0x00E1FFFF") : QStringLiteral("0x00FDFFFF"), kolor);
    tlo = KolorQt(kolor);
    tekst = KolorQt(clWindowText);
    if (status == QLatin1String("10"))
        tekst = KolorQt(clRed);
    else if (status == QLatin1String("1"))
        tekst = KolorQt(clGreen);
}

bool TFormZM::AdvSplitter1CanResize(int nowyRozmiar) { return nowyRozmiar > 40; }

// The ids are taken from the row before the editor opens, because the reload afterwards replaces
// the nodes. The station's record is fetched first, and if that fails the editor does not open.
void TFormZM::ButtonEditStanClick()
{
    const int w = ZaznaczonyWiersz();
    if (w < 0 || TrwaWysylanie || Zajety || !MirDM)
        return;
    const int idSt = StanowiskoWiersza(w);
    const int idW = WizytaWiersza(w);
    if (!TMirDM::Wykonaj(MirDM->ADOQueryStanowiska, QStringLiteral("select * from STANOWISKA where IDST = ?"),
                         true, {idSt}))
        return;
    TFormStanowisko& edytor = Okno<TFormStanowisko>();
    edytor.Otworz(false);
    if (edytor.exec() == QDialog::Accepted) {
        // The stations are read again before the visits, since the list takes the station's name
        // and its reporting flag from memory and would otherwise show the old ones.
        WczytajStanowiska(*MirDM, true);
        WczytajListe(idW);
    }
}

void TFormZM::edycjaDanychPacjenta()
{
    const int w = ZaznaczonyWiersz();
    UslugiPacjentow* pacjenci = RejestrUslug().pacjenci;
    if (w < 0 || TrwaWysylanie || Zajety || !MirDM || !pacjenci)
        return;
    const int idW = WizytaWiersza(w);
    // A cursor of the window's own: the office window's patient list stays as it is.
    if (!m_pacjent)
        m_pacjent = std::make_unique<mir::TADOQuery>(&MirDM->ADOBazaMirovel);
    else
        m_pacjent->SetConnection(&MirDM->ADOBazaMirovel);
    // The query is a member, created at first use and then only given the current connection
    // again. The patient form receives it by reference, so it has to outlive the call that shows
    // the form.
    if (!TMirDM::Wykonaj(*m_pacjent, QStringLiteral("select * from kartoteka where IDKARTY = ?"), true,
                         {PacjentWiersza(w)}))
        return;
    uslugi::TFormOsoba& osoba = pacjenci->FormOsoba();
    osoba.Przygotuj(false, *m_pacjent);
    if (osoba.Pokaz(-1) == 1)
        WczytajListe(idW);
}

// The ids are stored before accept ends the modal loop, because the caller reads them through
// Wynik as soon as ShowModal returns.
void TFormZM::ButtonWizytaClick()
{
    const int w = ZaznaczonyWiersz();
    if (w < 0 || TrwaWysylanie || Zajety)
        return;
    IdPacjentaDoOtwarcia = PacjentWiersza(w);
    IdWizytyDoOtwarcia = WizytaWiersza(w);
    OtworzWizyte = true;
    accept();
}

// ---- sending, reset and archive ---------------------------------------------------------------------------

bool TFormZM::JedenNaRaz(const std::function<void()>& akcja)
{
    // A second action is refused and not queued; the caller learns it from the false result. The
    // flag guards against clicks handled while the running action processes events, not against
    // other threads.
    if (Zajety)
        return false;
    Zajety = true;
    UstawPrzyciski();
    try {
        akcja();
    } catch (...) {
        // An exception is passed on, but the window is released first; otherwise its buttons would
        // stay disabled. The flag has to fall before UstawPrzyciski, which reads it.
        Zajety = false;
        UstawPrzyciski();
        throw;
    }
    Zajety = false;
    UstawPrzyciski();
    return true;
}

// Sends one visit and passes on the result. The callers take 1 as done, -1 as a reason to stop the
// whole run, other values as a failure of this visit, and after 0 a single send does not reload
// the list. A function set in WysylaniePodmienione takes the place of the session.
int TFormZM::WyslijZdarzenie(int idWizyty, int idPacjenta, int status)
{
    // Cleared before each send, so that the flag of an earlier visit does not make wyslijwszystkie
    // count this one as archived.
    BladREGWER3776 = false;
    if (WysylaniePodmienione)
        return WysylaniePodmienione(idWizyty, idPacjenta, status);
    const int wynik = m_sesja->WyslijZdarzenie(idWizyty, idPacjenta, status);
    BladREGWER3776 = m_sesja->BladREGWER3776;
    return wynik;
}

// Sends the selected visit. The ids and the status are read from the row before the list is
// reloaded, and the reload selects the same visit again if it is still listed. The row cannot
// change in between, as Zajety blocks the other handlers.
void TFormZM::ButtonSendOneClick()
{
    const int w = ZaznaczonyWiersz();
    if (w < 0 || TrwaWysylanie || Zajety)
        return;
    JedenNaRaz([&] {
        MemoLog->clear();
        const int idW = WizytaWiersza(w);
        const int idP = PacjentWiersza(w);
        if (idW == -1 || idP == -1)
            return;
        m_przerwijWysylanie = false;
        ButtonPrzerwij->setVisible(true);
        const int wynik = WyslijZdarzenie(idW, idP, StatusWiersza(w));
        if (wynik != 0)
            WczytajListe(idW);
        ButtonPrzerwij->setVisible(false);
        m_przerwijWysylanie = false;
    });
    ButtonPrzerwij->setVisible(false);
    m_przerwijWysylanie = false;
}

// Goes through the rows of the list as loaded and sends those CzyDoWyslania accepts. The list is
// not reloaded during the loop, so the row numbers hold; the statuses are those read before the
// run began.
void TFormZM::wyslijwszystkie()
{
    if (TrwaWysylanie || Zajety)
        return;
    // Clears the state of the run however the action ends, also by an exception. Its destructor
    // runs when the action returns, so before the last UstawPrzyciski in JedenNaRaz, which then
    // finds both flags down and enables the buttons again.
    struct Koniec {
        TFormZM* o;
        ~Koniec()
        {
            o->TrwaWysylanie = false;
            o->m_przerwijWysylanie = false;
            o->AdvProgressWysylka->setVisible(false);
            o->ButtonPrzerwij->setVisible(false);
        }
    };
    JedenNaRaz([this] {
        Koniec koniec{this};
        m_przerwijWysylanie = false;
        TrwaWysylanie = true;
        int wyslano = 0, bledy = 0, archiwum = 0, ostatnia = -1;
        AdvProgressWysylka->setMaximum(ModelZM->Wiersze());
        AdvProgressWysylka->setValue(1);
        AdvProgressWysylka->setVisible(true);
        ButtonPrzerwij->setVisible(true);
        MemoLog->clear();
        for (int i = 0; i < ModelZM->Wiersze(); ++i) {
            if (CzyDoWyslania(i)) {
                const int idW = WizytaWiersza(i);
                const int idP = PacjentWiersza(i);
                ostatnia = idW;
                DodajDoLogu(QStringLiteral("INFO"), QStringLiteral("\r\nZdarzenie numer "), QString::number(i + 1));
                const int wynik = WyslijZdarzenie(idW, idP, StatusWiersza(i));
                // A result of 1 with the flag set is counted as moved to the archive and not as
                // sent. After -1 the loop ends at once, while another failure is counted and the
                // next visit gets its turn.
                if (wynik == 1) {
                    if (BladREGWER3776)
                        ++archiwum;
                    else
                        ++wyslano;
                } else if (wynik == -1) {
                    ++bledy;
                    break;
                } else {
                    ++bledy;
                }
            }
            // The bar starts at 1 and shows the row coming next, capped at the last: with 5 rows
            // it goes 2, 3, 4, 5 and stays at 5 after the fifth. The interrupt flag is read after
            // this, so the visit in hand is finished first and the totals are still logged.
            AdvProgressWysylka->setValue(qMin(i + 2, AdvProgressWysylka->maximum()));
            if (m_przerwijWysylanie)
                break;
        }
        DodajDoLogu(QStringLiteral("INFO"), QStringLiteral("\r\nWysłano pozycji"), QString::number(wyslano));
        DodajDoLogu(QStringLiteral("INFO"), QStringLiteral("\r\nLiczba wizyt z błędem"), QString::number(bledy));
        DodajDoLogu(QStringLiteral("INFO"), QStringLiteral("\r\nPrzeniesiono do archiwum"), QString::number(archiwum));
        if (wyslano + archiwum > 0) {
            // The list may be reloaded only once the send has ended its hold on the window.
            TrwaWysylanie = false;
            WczytajListe(ostatnia);
        }
    });
}

void TFormZM::Button10Click()
{
    if (TrwaWysylanie || Zajety)
        return;
    // The test shares the exchange's station identity and client with the sends: it runs as one of them.
    JedenNaRaz([this] {
        m_przerwijWysylanie = false;
        m_sesja->TestTokenuSAML(CheckBoxPodmiot->isChecked() ? 6 : 2, MemoGenTokenSAML->toPlainText());
    });
}

// Asks the run to stop; wyslijwszystkie looks at the flag between visits. The message is logged
// once, as further clicks return at the first test until the flag is cleared again.
void TFormZM::ButtonPrzerwijClick()
{
    if (m_przerwijWysylanie)
        return;
    DodajDoLogu(QStringLiteral("INFO"), QStringLiteral("Przerwano wysyłanie ZM"),
                QStringLiteral("Trwa zatrzymywanie procesu wysyłania ZM"));
    // Set before the events are processed: a second click while they run must not log again.
    m_przerwijWysylanie = true;
    QCoreApplication::processEvents();
}

// The statement must have exactly one question mark, which gets the visit's id. Without an open
// connection nothing is done and the caller is not told.
void TFormZM::WykonajAktualizacje(const QString& sql, int idWizyty)
{
    if (MirDM && MirDM->ADOBazaMirovel.Connected())
        MirDM->ADOBazaMirovel.Exec(sql, {idWizyty});
}

// Has two paths: a visit left in a sending status returns to the status it had before, and nothing
// else is touched; another resettable visit goes to 0 together with its procedures, so that it is
// sent from the beginning. Both end with a reload that tries to keep the visit selected.
void TFormZM::ButtonSendResetClick()
{
    const int w = ZaznaczonyWiersz();
    if (w < 0 || TrwaWysylanie || Zajety || !CzyDoResetu(w))
        return;
    const int idW = WizytaWiersza(w);
    // The last condition of the update compares the status in the database with the one in the
    // list. If another station has changed it in the meantime, no row matches and the newer status
    // stays; the reload then shows it.
    if (const int przed = mir::StatusPrzedWysylaniem(StatusWiersza(w)); przed >= 0) {
        // A send whose outcome was not known, looked at by the user: the visit goes back to what it was sent
        // from, unless its status changed since the list was read.
        if (MirDM && MirDM->ADOBazaMirovel.Connected())
            MirDM->ADOBazaMirovel.Exec(QStringLiteral("update wizyty set ZMStatus=? where idwizyty=? and ZMStatus=?"),
                                       {przed, idW, StatusWiersza(w)});
        WczytajListe(idW);
        return;
    }
    // The visit keeps its platform ids: its next send updates the Encounter the platform already has.
    WykonajAktualizacje(QStringLiteral("update wizyty set ZMStatus=0 where idwizyty=?"), idW);
    // Unlike the visit, its procedures lose their platform id and version along with the status,
    // so they no longer refer to what was sent before. Those with status 3 or 10 are left out of
    // this step.
    WykonajAktualizacje(QStringLiteral("update procedury set ZMStatus=0, ZMRefID='', ZMVersion='' where "
                                       "ID_PROC_WIZYTA=? and (ZMStatus=2 or ZMStatus=0 or ZMStatus=1)"),
                        idW);
    // A procedure waiting for deletion is not brought back as new but marked with 10. This and the
    // step before touch different statuses, so neither changes the rows of the other.
    WykonajAktualizacje(QStringLiteral("update procedury set ZMStatus=10 where ZMStatus=3 AND ID_PROC_WIZYTA=?"), idW);
    WczytajListe(idW);
}

// Takes the same visits as sending does, those with status 0, 2 or 3. With 100 the visit is no
// longer sent; CzyDoResetu accepts 100, so Reset can bring it back as new.
void TFormZM::PrzeniesDoArchiwum()
{
    const int w = ZaznaczonyWiersz();
    if (w < 0 || TrwaWysylanie || Zajety || !CzyDoWyslania(w))
        return;
    const int idW = WizytaWiersza(w);
    // The archived visit keeps its link to the platform's Encounter.
    WykonajAktualizacje(QStringLiteral("update wizyty set ZMStatus=100 where idwizyty=?"), idW);
    WczytajListe(idW);
}

// ---- station settings ------------------------------------------------------------------------------------

QString SprawdzStanowiskoZM(const MirStanowisko& st, mir::SesjaZM& s, const QString& plikProgramu)
{
    // Reads one value from the station's settings text. The function as a whole copies the
    // settings into the session while it checks them and returns the first problem found, or an
    // empty text if there is none. After a problem the session may hold a mix of this station's
    // values and earlier ones, so the caller must not send with it.
    auto u = [&](const char* klucz, const QString& domyslna = QString()) {
        return mir::WartoscUstawienia(st.ZMUstawienia, QString::fromLatin1(klucz), domyslna);
    };
    // Just the value "1" chooses the integration host; a missing or different value means the
    // production one. The message about a missing host follows the same choice and points to the
    // matching field.
    const bool integracyjna = u("ZMPlatforma") == QLatin1String("1");
    s.HostPlatformy = integracyjna ? Ust.HostIntegracyjny.trimmed() : Ust.HostProdukcyjny.trimmed();
    s.AdresPlatformy = QStringLiteral("https://") + s.HostPlatformy;
    s.Domena = Ust.Domena.trimmed();
    s.Siec.plikCA = Ust.PlikCA;
    if (s.HostPlatformy.isEmpty())
        return QStringLiteral("Nie ustawiono adresu platformy P1. ")
               + mir::MiejsceUstawienia(mir::KartaP1, integracyjna ? mir::PoleHostaP1Integracyjnego : mir::PoleHostaP1);
    if (!mir::PoprawnyHost(s.HostPlatformy))
        return mir::KomunikatHostaP1(s.HostPlatformy);
    if (s.Domena.isEmpty())
        return QStringLiteral("Nie ustawiono domeny platformy P1. ")
               + mir::MiejsceUstawienia(mir::KartaP1, mir::PoleDomenyP1);

    // A text that is not a number becomes 0, which the checks below report as an issuer type that
    // was not chosen.
    s.Podmiot.TypWystawcy = u("ZMWystawca", QStringLiteral("0")).trimmed().toInt();
    s.Podmiot.KsiegaRejestrowa = u("ZMKsiegaRejestrowa");
    s.Podmiot.KodMiejsca = u("ZMKodMiejsca");
    s.Podmiot.OIDPodmiotu = u("ZMOID");
    const QString izba = u("ZMIzba");
    // The setting holds the identifier and a description parted by a dash, and the part before the
    // first dash is kept: "12 - abc" gives "12". Without a dash the result is empty, which stops
    // the check for issuer type 1 and is accepted for the others.
    const int myslnik = izba.indexOf(QLatin1Char('-'));
    s.Podmiot.OIDIzby = myslnik >= 0 ? izba.left(myslnik).trimmed() : QString();
    s.PlikTLS = u("ZMTLS");
    s.HasloTLS = u("ZMPassTLS");
    s.PlikWSS = u("ZMWSS");
    s.HasloWSS = u("ZMPassWSS");
    const QString zawod = u("ZMZaMedNumer").trimmed();
    s.Pracownik.KodZawodu = zawod.isEmpty() ? QStringLiteral("11") : zawod;

    auto brak = [&](const QString& plik) {
        // The stored name is first turned into a path with the help of the program's own path. A
        // folder of that name counts as missing too. Just the presence of the file is tested here;
        // neither the file nor its password is opened or tried.
        const QString sciezka = mir::SciezkaCertyfikatu(plik, plikProgramu);
        return !QFileInfo(sciezka).isFile();
    };
    QString blad;
    // The order decides which message the user gets, as one problem is reported at a time. An
    // empty file name is tested before the file's existence, so that "not chosen" and "not found"
    // remain separate messages. The chamber number is asked for with issuer type 1 alone.
    if (s.Podmiot.TypWystawcy == 1 && s.Podmiot.OIDIzby.isEmpty())
        blad = QStringLiteral("Nie wybrano numeru izby lekarskiej dla praktyki!");
    else if (s.Podmiot.TypWystawcy <= 0)
        blad = QStringLiteral("Nie wybrano typu podmiotu!");
    else if (s.Podmiot.KsiegaRejestrowa.isEmpty())
        blad = QStringLiteral("Nie podano numeru księgi rejestrowej!");
    else if (s.Podmiot.KodMiejsca.isEmpty())
        blad = QStringLiteral("Nie podano kodu miejsca/jednostki lub komórki!");
    else if (s.Podmiot.OIDPodmiotu.isEmpty())
        blad = QStringLiteral("Nie podano numeru OID nadanego przez system P1!");
    else if (s.PlikTLS.isEmpty())
        blad = QStringLiteral("Nie wskazano pliku z certyfikatem TLS!");
    else if (s.HasloTLS.isEmpty())
        blad = QStringLiteral("Nie podano hasła dla certyfikatu TLS!");
    else if (brak(s.PlikTLS))
        blad = QStringLiteral("Brak pliku z certyfikatem TLS: [") + s.PlikTLS + QStringLiteral("]!");
    else if (s.PlikWSS.isEmpty())
        blad = QStringLiteral("Nie wskazano pliku z certyfikatem WSS!");
    else if (brak(s.PlikWSS))
        blad = QStringLiteral("Brak pliku z certyfikatem WSS: [") + s.PlikWSS + QStringLiteral("]!");
    else if (s.HasloWSS.isEmpty())
        blad = QStringLiteral("Nie podano hasła dla certyfikatu WSS!");
    else if (st.ZMNumerPWZ.isEmpty())
        blad = QStringLiteral("Nie podano numeru PWZ lekarza!");
    else if (st.NAZWA_LEKARZA.isEmpty())
        blad = QStringLiteral("Nie podano imienia i nazwiska lekarza!");
    if (blad.isEmpty())
        return {};
    return blad + QStringLiteral("\r\nBrak wymaganych danych dla stanowiska: [") + st.NAZWA
        + QStringLiteral("]\r\nWejdź do modułu Konfiguracja a następnie przejdź do edycji tego stanowiska i na "
                         "karcie [Zdarzenia Medyczne] uzupełnij brakujące dane.");
}

// Fills the session as a side effect of the check and shows the problem in a message. An unknown
// station gives false without a message; WczytajDaneStanowiska tests for that first and logs it
// itself.
bool TFormZM::SprawdzUstawieniaStanowiska(int idStanowiska)
{
    const std::optional<MirStanowisko> st = ListaWszystkichStanowisk.Znajdz(idStanowiska);
    if (!st)
        return false;
    const QString blad = SprawdzStanowiskoZM(*st, *m_sesja, QCoreApplication::applicationFilePath());
    if (blad.isEmpty())
        return true;
    Komunikat(blad);
    return false;
}

// Prepares the session for one station: first the settings and their check, then the doctor's
// data. On false the session must not be used for sending, as it may be filled just in part.
bool TFormZM::WczytajDaneStanowiska(int idStanowiska)
{
    const std::optional<MirStanowisko> st = ListaWszystkichStanowisk.Znajdz(idStanowiska);
    if (!st) {
        DodajDoLogu(QString(), QStringLiteral("Brak danych stanowiska ID:"), QString::number(idStanowiska));
        return false;
    }
    if (!SprawdzUstawieniaStanowiska(idStanowiska))
        return false;
    // Set after the check has passed, which ensures that the licence number and the name are not
    // empty. The doctor's full name is kept as one text and goes whole into Nazwisko; Imie is
    // cleared so that no first name from an earlier use stays beside it.
    m_sesja->Pracownik.NumerPWZ = st->ZMNumerPWZ;
    m_sesja->Pracownik.GrupaPWZ = st->ZMNumerPWZGrupa;
    m_sesja->Pracownik.Nazwisko = st->NAZWA_LEKARZA;
    m_sesja->Pracownik.Imie.clear();
    return true;
}
