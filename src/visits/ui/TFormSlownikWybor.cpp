// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
#include "visits/ui/TFormSlownikWybor.h"

#include "data/slowniki/ICD10.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/slowniki/Slowniki.h"
#include "shell/Ustawienia.h"
#include "visits/PlikiPomocnicze.h"

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QVBoxLayout>

namespace {

// Drives the dictionary dialog: it builds the controls, shows in them the state kept by
// mir::SlownikWybor, and turns clicks, keys and typing into calls on that state. A caller prepares
// a kind through UstawSlownik, which fills the controls; ShowModal then fits tabs, buttons and
// columns to that kind before the user sees them. A search or a group change travels from control
// to state and back through PokazStan or PokazWiersze. While those refill the controls,
// m_pokazywanie is true, so that the signals they raise are not taken for user input. Closing goes
// through done, which stops a pending search and keeps the column widths.
const QString kBadaniaLab = QStringLiteral("BADANIA_LABORATORYJNE");

struct Kolumna {
    QString tytul;
    Qt::Alignment wyrownanie = Qt::AlignLeft;
    int szerokosc = 100;
};

// Drawn in code, so no image resource is needed. QPixmap requires a running GUI application, so
// the icon must be made on demand, as the model's constructor does, and not as a file-level
// constant.
QIcon IkonaZaznaczenia()
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(0, 128, 0), 2.5));
    g.drawPolyline(QPolygonF({QPointF(3, 8), QPointF(7, 12), QPointF(13, 4)}));
    return QIcon(p);
}

// Which set of remembered widths a kind uses; -1 for the kinds that remember none.
int ZestawSzerokosci(int rodzaj)
{
    switch (rodzaj) {
    case 1: return 0;
    case 4: return 1;
    case 5: return 2;
    // Callers must test for -1 before indexing SzerokosciKolumn: cast to size_t it would point far
    // outside the array.
    default: return -1;
    }
}

}  // namespace

// The entry list's rows are the dialog's own state; the model only presents them.
class ModelSlownika : public QAbstractTableModel {
public:
    // Rows and dialog are held by reference, never copied, so both must outlive the model's use.
    // The const_cast serves only to make the dialog the QObject parent, which then deletes the
    // model.
    ModelSlownika(const std::vector<mir::WierszSlownika>& wiersze, const TFormSlownikWybor& okno)
        : QAbstractTableModel(const_cast<TFormSlownikWybor*>(&okno)), m_wiersze(wiersze), m_okno(okno),
          m_ikona(IkonaZaznaczenia())
    {
    }
    int rowCount(const QModelIndex& p) const override { return p.isValid() ? 0 : int(m_wiersze.size()); }
    int columnCount(const QModelIndex& p) const override { return p.isValid() ? 0 : int(m_kolumny.size()); }
    QVariant data(const QModelIndex& i, int rola) const override
    {
        // The vector can shrink before the view has been told, so the row is checked against its
        // present size and not against the last reset.
        if (!i.isValid() || i.row() >= int(m_wiersze.size()))
            return {};
        const mir::WierszSlownika& w = m_wiersze[size_t(i.row())];
        switch (rola) {
        // Column 0 is the caption and column n reads teksty[n - 1]: for kind 1, "Cena" is column 3
        // and comes from teksty[2]. value() gives an empty string when an entry carries fewer
        // texts than there are columns.
        case Qt::DisplayRole: return i.column() == 0 ? w.podpis : w.teksty.value(i.column() - 1);
        case Qt::DecorationRole:
            if (i.column() == 0 && w.zaznaczony)
                return m_ikona;
            return {};
        case Qt::TextAlignmentRole:
            return int(m_kolumny.value(i.column()).wyrownanie | Qt::AlignVCenter);
        case Qt::ForegroundRole: return m_okno.ListViewWizytyCustomDrawItem(w.podpis);
        default: return {};
        }
    }
    QVariant headerData(int s, Qt::Orientation o, int rola) const override
    {
        if (o != Qt::Horizontal || s >= m_kolumny.size())
            return {};
        if (rola == Qt::DisplayRole)
            return m_kolumny.at(s).tytul;
        if (rola == Qt::TextAlignmentRole)
            return int(m_kolumny.at(s).wyrownanie | Qt::AlignVCenter);
        return {};
    }
    // Swaps the column set inside a reset, because the number of columns may change. The reset
    // also drops the view's current row and selection, so the caller has to restore them with
    // PokazWiersze where they matter.
    void Przeladuj(const QList<Kolumna>& kolumny)
    {
        beginResetModel();
        m_kolumny = kolumny;
        endResetModel();
    }
    // Needed after each change to the row vector made behind the model's back: the model sends no
    // insert or remove signals of its own, and the view would go on using the old row count.
    void Przeladuj()
    {
        beginResetModel();
        endResetModel();
    }
    // Repaints the check marks without a reset, so selection and scroll position stay. It fits
    // only when the rows themselves are unchanged. An empty list is skipped because the last row
    // would be -1, which is no valid index.
    void OdswiezZaznaczenia()
    {
        if (!m_wiersze.empty())
            emit dataChanged(index(0, 0), index(int(m_wiersze.size()) - 1, 0), {Qt::DecorationRole});
    }
    const QList<Kolumna>& Kolumny() const { return m_kolumny; }

private:
    const std::vector<mir::WierszSlownika>& m_wiersze;
    const TFormSlownikWybor& m_okno;
    QList<Kolumna> m_kolumny;
    QIcon m_ikona;
};

TFormSlownikWybor::TFormSlownikWybor(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormSlownikWybor"));
    setWindowTitle(QStringLiteral("Wybór ze słownika"));
    // No fixed minimum: the layout's own keeps the search options whole when the history panel opens.
    resize(920, 600);

    auto* glowny = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    glowny->addWidget(PageControl1);

    TabSheetSlownik = new QWidget;
    TabSheetSlownik->setObjectName(QStringLiteral("TabSheetSlownik"));
    TabSheetICD9 = new QWidget;
    TabSheetICD9->setObjectName(QStringLiteral("TabSheetICD9"));
    // The first tab starts without a caption; PokazStan gives it the title of the prepared
    // dictionary.
    PageControl1->addTab(TabSheetSlownik, QString());
    PageControl1->addTab(TabSheetICD9, QStringLiteral("Słownik ICD-9"));

    auto* zakladka = new QHBoxLayout(TabSheetSlownik);
    auto* lewa = new QVBoxLayout;
    lewa->addWidget(new QLabel(QStringLiteral("Grupy")));
    ListBoxGrupy = new QListWidget;
    ListBoxGrupy->setObjectName(QStringLiteral("ListBoxGrupy"));
    ListBoxGrupy->setFixedWidth(190);
    lewa->addWidget(ListBoxGrupy);
    zakladka->addLayout(lewa);

    auto* srodek = new QVBoxLayout;
    srodek->addWidget(new QLabel(QStringLiteral("Szukaj w polu nazwa i/lub kod")));
    auto* szukanie = new QHBoxLayout;
    AdvEditSzukaj = new QLineEdit;
    AdvEditSzukaj->setObjectName(QStringLiteral("AdvEditSzukaj"));
    // The search options beside it take their full width; the typed text must stay readable all the same.
    AdvEditSzukaj->setMinimumWidth(140);
    szukanie->addWidget(AdvEditSzukaj, 1);
    Button2 = new QPushButton(QStringLiteral("Szukaj"));
    Button2->setObjectName(QStringLiteral("Button2"));
    // In a QDialog, Enter presses an auto-default button. With that turned off here and on the
    // other buttons below, Enter in the search box does not set off a command.
    Button2->setAutoDefault(false);
    szukanie->addWidget(Button2);
    CheckBoxOpcjaSzukania = new QCheckBox(QStringLiteral("Szukaj w zawartości"));
    CheckBoxOpcjaSzukania->setObjectName(QStringLiteral("CheckBoxOpcjaSzukania"));
    szukanie->addWidget(CheckBoxOpcjaSzukania);
    CheckBoxUlubione = new QCheckBox(QStringLiteral("Ulubione"));
    CheckBoxUlubione->setObjectName(QStringLiteral("CheckBoxUlubione"));
    szukanie->addWidget(CheckBoxUlubione);
    srodek->addLayout(szukanie);

    m_model = new ModelSlownika(Wiersze, *this);
    ListViewWizyty = new QTreeView;
    ListViewWizyty->setObjectName(QStringLiteral("ListViewWizyty"));
    ListViewWizyty->setModel(m_model);
    ListViewWizyty->setRootIsDecorated(false);
    ListViewWizyty->setUniformRowHeights(true);
    ListViewWizyty->setItemsExpandable(false);
    ListViewWizyty->setAllColumnsShowFocus(true);
    ListViewWizyty->setSelectionMode(QAbstractItemView::SingleSelection);
    ListViewWizyty->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListViewWizyty->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With stretching on, the last column would ignore the width set by Kolumny, and FormClose
    // would remember the stretched size instead.
    ListViewWizyty->header()->setStretchLastSection(false);
    LabelPustaLista = new QLabel;
    LabelPustaLista->setObjectName(QStringLiteral("LabelPustaLista"));
    LabelPustaLista->setTextFormat(Qt::PlainText);
    LabelPustaLista->setWordWrap(true);
    LabelPustaLista->setText(OpisPustejListyICD10());
    LabelPustaLista->hide();
    srodek->addWidget(LabelPustaLista);
    srodek->addWidget(ListViewWizyty, 1);
    zakladka->addLayout(srodek, 1);

    PanelButtony = new QWidget;
    PanelButtony->setObjectName(QStringLiteral("PanelButtony"));
    auto* panel = new QVBoxLayout(PanelButtony);
    panel->setContentsMargins(0, 0, 0, 0);
    // Creates one button of the side panel and stores it in the member passed by reference. The
    // call order is the order on screen, and the object name is kept equal to the member's name.
    auto przycisk = [&](QPushButton*& b, const char* nazwa, const QString& tekst, const QString& podpowiedz) {
        b = new QPushButton(tekst);
        b->setObjectName(QString::fromLatin1(nazwa));
        b->setAutoDefault(false);
        if (!podpowiedz.isEmpty())
            b->setToolTip(podpowiedz);
        panel->addWidget(b);
    };
    przycisk(SpeedButtonUsunZaznaczenia, "SpeedButtonUsunZaznaczenia", QStringLiteral("Usuń wszystkie zaznaczenia"),
             QString());
    przycisk(BitBtnDodaj, "BitBtnDodaj", QStringLiteral("Dodaj"), QStringLiteral("Dodaj  nową pozycję"));
    przycisk(BitBtnEdytuj, "BitBtnEdytuj", QStringLiteral("Edytuj"), QStringLiteral("Edytuj"));
    przycisk(BitBtnUsun, "BitBtnUsun", QStringLiteral("Usuń"), QStringLiteral("Usuń"));
    przycisk(BitBtnEksport, "BitBtnEksport", QStringLiteral("Eksportuj do CSV"), QStringLiteral("Eksportuj do CSV"));
    przycisk(ButtonCzynnikiZagrozenia, "ButtonCzynnikiZagrozenia", QStringLiteral("Edytuj czynniki zagrożenia ..."),
             QString());
    panel->addStretch(1);
    zakladka->addWidget(PanelButtony);
    UtworzPanelHistorii(zakladka);

    PanelDol = new QWidget;
    PanelDol->setObjectName(QStringLiteral("PanelDol"));
    auto* dol = new QHBoxLayout(PanelDol);
    dol->setContentsMargins(0, 0, 0, 0);
    CheckBoxSelectWithCtrl = new QCheckBox(QStringLiteral("Zaznaczanie wielu pozycji z klawiszem CTRL"));
    CheckBoxSelectWithCtrl->setObjectName(QStringLiteral("CheckBoxSelectWithCtrl"));
    dol->addWidget(CheckBoxSelectWithCtrl);
    dol->addStretch(1);
    SpeedButtonUlubione = new QPushButton(QStringLiteral("Ulubione"));
    SpeedButtonUlubione->setObjectName(QStringLiteral("SpeedButtonUlubione"));
    SpeedButtonUlubione->setAutoDefault(false);
    dol->addWidget(SpeedButtonUlubione);
    ButtonWybierz = new QPushButton(QStringLiteral("Wybierz"));
    ButtonWybierz->setObjectName(QStringLiteral("ButtonWybierz"));
    QFont pogrubiona = ButtonWybierz->font();
    pogrubiona.setBold(true);
    ButtonWybierz->setFont(pogrubiona);
    ButtonWybierz->setAutoDefault(false);
    dol->addWidget(ButtonWybierz);
    Button1 = new QPushButton(QStringLiteral("Zamknij"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAutoDefault(false);
    dol->addWidget(Button1);
    glowny->addWidget(PanelDol);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Single-shot, and restarted by each change of the text, so a search runs 300 ms after the
    // last one. Keys at 0, 100 and 200 ms give a single search at about 500 ms.
    Timer1->setSingleShot(true);
    Timer1->setInterval(300);

    connect(Timer1, &QTimer::timeout, this, &TFormSlownikWybor::Timer1Timer);
    connect(AdvEditSzukaj, &QLineEdit::textChanged, this, &TFormSlownikWybor::ZmianaDanych);
    connect(Button2, &QPushButton::clicked, this, &TFormSlownikWybor::Button2Click);
    // The signal is clicked, not toggled: setChecked in PokazStan does not emit it, so showing the
    // state cannot start another search.
    connect(CheckBoxOpcjaSzukania, &QCheckBox::clicked, this, &TFormSlownikWybor::Button2Click);
    connect(CheckBoxUlubione, &QCheckBox::clicked, this, &TFormSlownikWybor::Button2Click);
    connect(ListBoxGrupy, &QListWidget::itemClicked, this, [this] { ListBoxGrupyClick(true); });
    connect(ListViewWizyty, &QTreeView::clicked, this, [this](const QModelIndex& i) {
        ListViewWizytyClick(i.row(), QApplication::keyboardModifiers() & Qt::ControlModifier);
    });
    connect(ListViewWizyty, &QTreeView::doubleClicked, this, &TFormSlownikWybor::Wybierz);
    // Must come after setModel, which gives the view its selection model. The handler keeps
    // BiezacyWiersz in step with the arrow keys too. During a refill it has to stay silent, or the
    // reset would overwrite the very row that PokazWiersze is about to restore.
    connect(ListViewWizyty->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& i) {
                if (!m_pokazywanie)
                    BiezacyWiersz = i.isValid() ? i.row() : -1;
            });
    connect(SpeedButtonUsunZaznaczenia, &QPushButton::clicked, this,
            &TFormSlownikWybor::SpeedButtonUsunZaznaczeniaClick);
    connect(CheckBoxSelectWithCtrl, &QCheckBox::clicked, this, &TFormSlownikWybor::CheckBoxSelectWithCtrlClick);
    connect(ButtonWybierz, &QPushButton::clicked, this, &TFormSlownikWybor::Wybierz);
    connect(Button1, &QPushButton::clicked, this, [this] { done(mrCancel); });
    AdvEditSzukaj->installEventFilter(this);
    ListViewWizyty->installEventFilter(this);
    ZbudujZakladkeICD9();
    PodlaczPolecenia();
}

TFormSlownikWybor::~TFormSlownikWybor() = default;

QIcon TFormSlownikWybor::IkonaWyboru() { return IkonaZaznaczenia(); }

// ---------------------------------------------------------------------------------------------------------
// Preparation and showing

void TFormSlownikWybor::UstawSlownik(const QString& tytul, int rodzaj, const QString& klucz, bool)
{
    // Only a form dictionary (kind 6) takes the key, stored before the preparation below; for
    // other kinds the previous Klucz stays. The last argument is ignored, and the preparation is
    // always made with choosing turned off.
    if (rodzaj == 6)
        Klucz = klucz;
    UstawSlownik(tytul, rodzaj, false, QString(), 0, false);
}

// The qualified call prepares the state in the base class; without the qualifier this method would
// call itself. The controls are filled afterwards, from the finished state.
void TFormSlownikWybor::UstawSlownik(const QString& tytul, int rodzaj, bool wybor, const QString& grupa,
                                     int zachowaj, bool jeden)
{
    mir::SlownikWybor::UstawSlownik(tytul, rodzaj, wybor, grupa, zachowaj, jeden);
    PokazStan();
}

// exec shows the window, which leads through showEvent to FormActivate, and returns the value that
// done passed on: mrOk or mrCancel.
int TFormSlownikWybor::ShowModal() { return exec(); }

void TFormSlownikWybor::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TFormSlownikWybor::closeEvent(QCloseEvent* e) { QDialog::closeEvent(e); }

// The timer is stopped first so that a search still waiting cannot run on a closed dialog. The
// widths are saved while Rodzaj and the columns still belong to this use. Escape and the window's
// close button arrive as Rejected, which is 0, and are turned into mrCancel, which is 2, so
// callers meet one cancel value.
void TFormSlownikWybor::done(int r)
{
    Timer1->stop();
    FormClose();
    QDialog::done(r == QDialog::Rejected ? mrCancel : r);
}

void TFormSlownikWybor::PokazStan()
{
    // The flag is a plain bool, not a counter, and Kolumny clears it before returning. Any filling
    // that raises signals must therefore stand before that call; PokazWiersze sets the flag again
    // for itself.
    m_pokazywanie = true;
    PageControl1->setTabText(PageControl1->indexOf(TabSheetSlownik), Tytul);
    ListBoxGrupy->clear();
    ListBoxGrupy->addItems(ListaGrup);
    // A row outside the list is left alone, and then no group is current after the clear above.
    if (WierszGrupy >= 0 && WierszGrupy < ListBoxGrupy->count())
        ListBoxGrupy->setCurrentRow(WierszGrupy);
    // The comparison protects the caret: setText moves it to the end, which would disturb someone
    // correcting the middle of the word when the timed search refreshes the controls.
    if (AdvEditSzukaj->text() != TekstSzukania)
        AdvEditSzukaj->setText(TekstSzukania);
    CheckBoxOpcjaSzukania->setChecked(SzukajWZawartosci);
    CheckBoxUlubione->setChecked(TylkoUlubione);
    PanelButtony->setVisible(PanelPrzyciskowWidoczny);
    for (QPushButton* b : {BitBtnDodaj, BitBtnEdytuj, BitBtnUsun, BitBtnEksport})
        b->setVisible(PrawoEdycji);
    SpeedButtonUsunZaznaczenia->setVisible(UsunZaznaczeniaWidoczne);
    ButtonWybierz->setVisible(WybierzWidoczny);
    // The hint depends on the loaded ICD-10 cache being empty, not on the visible rows, so a
    // search that finds nothing does not bring it up.
    LabelPustaLista->setVisible(Rodzaj == 5 && SlownikRozpoznan.Ilosc() == 0);
    Kolumny();
    m_pokazywanie = false;
    PokazWiersze();
}

// The reset forgets the current row, so it is set again from BiezacyWiersz. A number outside the
// rows, such as -1 or one left from a longer list, clears the selection instead.
void TFormSlownikWybor::PokazWiersze()
{
    m_pokazywanie = true;
    m_model->Przeladuj();
    if (BiezacyWiersz >= 0 && BiezacyWiersz < int(Wiersze.size())) {
        const QModelIndex i = m_model->index(BiezacyWiersz, 0);
        ListViewWizyty->selectionModel()->setCurrentIndex(
            i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    } else {
        ListViewWizyty->selectionModel()->clearSelection();
    }
    m_pokazywanie = false;
}

// Works out the columns of the current kind, lays the remembered widths over the defaults and
// applies them to the header. It runs at preparation, at activation and once more after the first
// layout, so it must be repeatable without disturbing the rows.
void TFormSlownikWybor::Kolumny()
{
    // At the first showing the layout has not yet given the list its width.
    if (isVisible() && layout())
        layout()->activate();
    // The name column takes what the fixed ones leave. For kind 1 in a list 800 wide it gets 800 -
    // 295 = 505, the others take 290, and 5 pixels stay free. The floor of 400 keeps the sums
    // positive before the list has its real width.
    const int w = std::max(ListViewWizyty->viewport()->width(), 400);
    QList<Kolumna> k;
    const Qt::Alignment prawo = Qt::AlignRight;
    switch (Rodzaj) {
    case 1:
        k = {{QStringLiteral("Nazwa"), Qt::AlignLeft, w - 295}, {QStringLiteral("Kod"), prawo, 110},
             {QStringLiteral("L. pkt."), prawo, 50},           {QStringLiteral("Cena"), prawo, 50},
             {QStringLiteral("VAT"), prawo, 40},               {QStringLiteral("Czas"), prawo, 40}};
        break;
    case 4:
        k = {{QStringLiteral("Nazwa"), Qt::AlignLeft, w - 393},
             {QStringLiteral("Opakowanie"), prawo, 83},
             {QStringLiteral("Dawkowanie"), prawo, 85},
             {QStringLiteral("Odpłatność"), prawo, 65},
             {QStringLiteral("Uwagi"), Qt::AlignLeft, 130}};
        break;
    case 5:
        k = {{QStringLiteral("Kod ICD-10"), Qt::AlignLeft, 90}, {QStringLiteral("Nazwa"), Qt::AlignLeft, w - 110}};
        break;
    default: k = {{QStringLiteral("Nazwa"), Qt::AlignLeft, w - 5}}; break;
    }
    const int zestaw = ZestawSzerokosci(Rodzaj);
    // A set whose first width is -1 counts as not yet remembered and leaves all defaults. Within a
    // set, zero or negative widths are passed over one by one. The limit of 10 matches the one in
    // FormClose.
    if (zestaw >= 0 && SzerokosciKolumn[size_t(zestaw)][0] != -1)
        for (int i = 0; i < k.size() && i < 10; ++i)
            if (SzerokosciKolumn[size_t(zestaw)][size_t(i)] > 0)
                k[i].szerokosc = SzerokosciKolumn[size_t(zestaw)][size_t(i)];
    m_pokazywanie = true;
    auto tytuly = [](const QList<Kolumna>& l) {
        QStringList t;
        for (const Kolumna& x : l)
            t << x.tytul;
        return t;
    };
    // The model is reset only when the titles differ, since a reset loses the selection. A second
    // call for the same kind, like the delayed one in FormActivate, changes widths alone.
    if (tytuly(k) != tytuly(m_model->Kolumny()))
        m_model->Przeladuj(k);
    // The lower limit keeps a column visible and possible to grab: for kind 4 at the smallest
    // width the name would get 400 - 393 = 7 pixels, and is raised to 30.
    for (int i = 0; i < k.size(); ++i)
        ListViewWizyty->header()->resizeSection(i, std::max(k.at(i).szerokosc, 30));
    m_pokazywanie = false;
}

void TFormSlownikWybor::FormActivate()
{
    CheckBoxSelectWithCtrl->setChecked(Ust.SelectWithCtrl);
    // Kind 100 shows the ICD-9 tab alone, the laboratory-test dictionary shows both tabs, and all
    // other kinds show the dictionary tab alone.
    const bool icd9 = Rodzaj == 100 || (Rodzaj == 6 && Klucz == kBadaniaLab);
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheetICD9), icd9);
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheetSlownik), Rodzaj != 100);
    PageControl1->setCurrentWidget(Rodzaj == 100 ? TabSheetICD9 : TabSheetSlownik);
    SpeedButtonUlubione->setVisible(Rodzaj == 5);
    CheckBoxUlubione->setVisible(Rodzaj == 5);
    Kolumny();
    // The list gets its final width once the shown dialog has been laid out; the widths follow it then.
    QTimer::singleShot(0, this, [this] {
        // The call comes from the event loop, by which time the dialog may already have been
        // closed again.
        if (isVisible())
            Kolumny();
    });
    PokazWiersze();
    CheckBoxSelectWithCtrl->setVisible(Rodzaj > 1);
    ButtonCzynnikiZagrozenia->setVisible(Rodzaj == 6 && Klucz == QLatin1String("SL_STANOWISKA_PRACY"));
    ButtonWybierz->setText(Rodzaj == 6 && Klucz == kBadaniaLab && TrybGrup ? QStringLiteral("Wybierz grupę")
                                                                          : QStringLiteral("Wybierz"));
    if (icd9) {
        // The laboratory-test dictionary keeps its ICD-9 favourites in its own file: read that file, so
        // that what the tab writes back is never another kind's list.
        WczytajZapiszUlubione(false);
        // The preparation emptied the choice: the captions start afresh, saying where a confirmed code goes.
        ButtonWybierzSlownik2->setText(TrybDodawaniaICD9 ? QStringLiteral("Dodaj do własnego słownika")
                                                         : QStringLiteral("Wybierz"));
        SpeedButtonUsunZaznaczone->setVisible(false);
        if (Rodzaj == 100)
            PokazZawartoscSlownika(nullptr);
    }
    // An empty list sends the focus to the search box, a filled one to the list, ready for the
    // arrow keys and Enter. Kind 100 is left out because its dictionary tab is hidden. The cast
    // gives both branches a common pointer type.
    if (Rodzaj != 100)
        (Wiersze.empty() ? static_cast<QWidget*>(AdvEditSzukaj) : ListViewWizyty)->setFocus();
}

// Stores the widths that Kolumny reads back at the next use of the same kind, including those the
// user dragged. It relies on Rodzaj still naming the kind whose columns are in the header.
void TFormSlownikWybor::FormClose()
{
    const int zestaw = ZestawSzerokosci(Rodzaj);
    if (zestaw < 0)
        return;
    const int n = std::min(m_model->columnCount({}), 10);
    for (int i = 0; i < n; ++i)
        SzerokosciKolumn[size_t(zestaw)][size_t(i)] = ListViewWizyty->header()->sectionSize(i);
}

// ---------------------------------------------------------------------------------------------------------
// Groups, search, choosing

void TFormSlownikWybor::ListBoxGrupyClick(bool odUzytkownika)
{
    WierszGrupy = ListBoxGrupy->currentRow();
    Listuj(odUzytkownika);
    // Listing a group may change the search text in the state, so the box is brought into line
    // under the flag; otherwise textChanged would start the timer and search again. Only the rows
    // are redrawn afterwards, and the group list being clicked is not rebuilt.
    m_pokazywanie = true;
    if (AdvEditSzukaj->text() != TekstSzukania)
        AdvEditSzukaj->setText(TekstSzukania);
    m_pokazywanie = false;
    PokazWiersze();
}

// Gives -1 unless the current row is selected as well. Qt keeps the two apart: clearSelection
// leaves the current index in place, and such a row must not be taken for a choice.
int TFormSlownikWybor::WierszListy() const
{
    const QModelIndex i = ListViewWizyty->selectionModel()->currentIndex();
    return i.isValid() && ListViewWizyty->selectionModel()->isRowSelected(i.row(), {}) ? i.row() : -1;
}

// Kliknij changes the marks in the state according to Ctrl and the user's setting; the rows stay
// the same, so refreshing the icons is enough.
void TFormSlownikWybor::ListViewWizytyClick(int wiersz, bool ctrl)
{
    Kliknij(wiersz, ctrl, Ust.SelectWithCtrl);
    m_model->OdswiezZaznaczenia();
}

// Enter on the list works as a click on the current row followed by confirming. With no row
// selected nothing happens and the dialog stays open.
void TFormSlownikWybor::ListViewWizytyKeyDown(QKeyEvent* e)
{
    const int wiersz = WierszListy();
    if (wiersz < 0)
        return;
    ListViewWizytyClick(wiersz, e->modifiers() & Qt::ControlModifier);
    Wybierz();
}

void TFormSlownikWybor::Wybierz()
{
    if (!WybierzWidoczny) {
        Edycja();  // maintenance: the double click edits the entry
        return;
    }
    // Takes the row from the view at the last moment, because the choice in the base class works
    // on the state. When that choice returns false, the dialog still closes, but with mrCancel.
    BiezacyWiersz = WierszListy();
    done(mir::SlownikWybor::Wybierz() ? mrOk : mrCancel);
}

void TFormSlownikWybor::Button2Click()
{
    // The controls must be read before PokazStan, which writes the state back into them and would
    // undo what the user has just set. The button, both check boxes and the timer share this one
    // path.
    TekstSzukania = AdvEditSzukaj->text();
    SzukajWZawartosci = CheckBoxOpcjaSzukania->isChecked();
    TylkoUlubione = CheckBoxUlubione->isChecked();
    Szukaj();
    PokazStan();
}

void TFormSlownikWybor::ZmianaDanych()
{
    // Without this check, filling the box from the state would start the timer, whose search
    // refills the controls.
    if (m_pokazywanie)
        return;
    // The state takes the text at once, not only when the timer fires, so a refresh in between
    // does not put the older text back over what was typed.
    TekstSzukania = AdvEditSzukaj->text();
    Timer1->start();
}

void TFormSlownikWybor::Timer1Timer()
{
    Timer1->stop();
    ++LiczbaWyszukan;
    Button2Click();
}

void TFormSlownikWybor::SpeedButtonUsunZaznaczeniaClick()
{
    UsunZaznaczenia();
    m_model->OdswiezZaznaczenia();
}

// The setting takes effect with the next click in the list, as ListViewWizytyClick reads Ust each
// time.
void TFormSlownikWybor::CheckBoxSelectWithCtrlClick() { Ust.SelectWithCtrl = CheckBoxSelectWithCtrl->isChecked(); }

bool TFormSlownikWybor::FormShortCut(QKeyEvent* e)
{
    QWidget* aktywna = QApplication::focusWidget();
    // Down in the search box moves to the list, but only when there are rows to land on. Returning
    // true consumes the key, so this press does not also move the current row.
    if (e->key() == Qt::Key_Down && aktywna == AdvEditSzukaj) {
        if (!ListViewWizyty->hasFocus() && ListViewWizyty->isEnabled() && ListViewWizyty->isVisible()
            && ListViewWizyty->focusPolicy() != Qt::NoFocus && !Wiersze.empty()) {
            ListViewWizyty->setFocus(Qt::ShortcutFocusReason);
            return true;
        }
    } else if (e->key() == Qt::Key_Up && aktywna == ListViewWizyty) {
        // Up leaves the list only from its first row. On row 3, for example, the result is false
        // and the view handles the key itself, going to row 2.
        if (!AdvEditSzukaj->hasFocus() && AdvEditSzukaj->isEnabled() && AdvEditSzukaj->isVisible()
            && WierszListy() == 0) {
            AdvEditSzukaj->setFocus(Qt::ShortcutFocusReason);
            return true;
        }
    }
    return false;
}

bool TFormSlownikWybor::eventFilter(QObject* o, QEvent* e)
{
    // Returning true keeps the key from the widget. The shortcuts are tried first; Enter on the
    // list is then caught here, before the view or the dialog can give it a meaning of their own.
    if (e->type() == QEvent::KeyPress && (o == AdvEditSzukaj || o == ListViewWizyty)) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (FormShortCut(k))
            return true;
        if (o == ListViewWizyty && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            ListViewWizytyKeyDown(k);
            return true;
        }
    }
    // The ICD-9 tab's handlers decide by their result whether the key is consumed; on false it
    // goes on to the usual handling.
    if (e->type() == QEvent::KeyPress && o == AdvEditNazwa && AdvEditNazwaKeyDown(static_cast<QKeyEvent*>(e)))
        return true;
    if (e->type() == QEvent::KeyPress && o == ListViewKody && ListViewKodyKeyDown(static_cast<QKeyEvent*>(e)))
        return true;
    return QDialog::eventFilter(o, e);
}

// ---------------------------------------------------------------------------------------------------------
// Form dictionaries and controls

bool TFormSlownikWybor::WczytajICD10(bool)
{
    // The data module empties the cache before and clears its mark after a whole load; the message comes once
    // per load.
    switch (mir::WczytajICD10ObokOkna(PlikICD10(), SlownikRozpoznan)) {
    case mir::OdczytListyICD10::Wczytana:
        return true;
    // A missing file counts as a finished load: the user gets the message and the result is true.
    // Only an interrupted read returns false.
    case mir::OdczytListyICD10::Brak:
        mir::KomunikatyLubOkienne(m_komunikaty).Pokaz(KomunikatBrakICD10());
        return true;
    case mir::OdczytListyICD10::Przerwana:
        break;
    }
    return false;
}

void TFormSlownikWybor::WypelnijListe(QStringList& lista, const QString& klucz)
{
    lista = NazwySlownika(klucz);
}

void TFormSlownikWybor::WstawZeSlownika(const QString& klucz, const QString& tytul, QWidget* kontrolka, bool jeden)
{
    // The key is set directly because the six-argument UstawSlownik does not carry one. Without a
    // target control the dialog is prepared for maintenance, with choosing off, and nothing is
    // written afterwards.
    Klucz = klucz;
    JedenWybor = jeden;
    UstawSlownik(tytul, 6, kontrolka != nullptr, QString(), 0, jeden);
    // Cleared before showing, so after a cancel, an empty choice or an unsupported control the
    // caller finds false.
    Wstawiono = false;
    const int wynik = ShowModal();
    if (!kontrolka || wynik != mrOk)
        return;
    ZapiszDoKontrolki(kontrolka);
}

void TFormSlownikWybor::ZapiszDoKontrolki(QWidget* kontrolka)
{
    // An empty confirmed choice would empty the caller's field (or a tag-10 memo): nothing is written.
    if (!kontrolka || !WyborNiepusty())
        return;
    // For the laboratory-test dictionary nothing goes into the control; Wstawiono alone reports
    // that a choice was confirmed.
    if (Klucz == kBadaniaLab) {
        Wstawiono = true;
        return;
    }
    // The vclClass property, not the Qt type alone, selects the way of writing. A control without
    // a known class, or whose Qt type does not match it, stays untouched and Wstawiono stays
    // false.
    const QString klasa = kontrolka->property("vclClass").toString();
    if (klasa == QLatin1String("TMemo")) {
        auto* plain = qobject_cast<QPlainTextEdit*>(kontrolka);
        auto* rich = qobject_cast<QTextEdit*>(kontrolka);
        if (!plain && !rich)
            return;
        // Tag 10 marks a memo whose old text gives way to the choice. Other memos keep their text
        // and get the choice at the caret, except for the key tested below, which replaces
        // everything.
        if (kontrolka->property("Tag").toInt() == 10)
            plain ? plain->clear() : rich->clear();
        const QString tekst = TekstDoKontrolki(klasa, QString());
        if (Klucz == QLatin1String("SL_UWAGI_LEKARZA"))
            plain ? plain->setPlainText(tekst) : rich->setPlainText(tekst);
        else
            WstawDoMemo(tekst, kontrolka);
        Wstawiono = true;
    } else if (klasa == QLatin1String("TLabeledEdit") || klasa == QLatin1String("TAdvEdit")) {
        if (auto* e = qobject_cast<QLineEdit*>(kontrolka)) {
            // Only single-line fields hand over their present text, so the result can take it into
            // account; memos and combo boxes pass an empty string.
            e->setText(TekstDoKontrolki(klasa, e->text()));
            Wstawiono = true;
        }
    } else if (klasa == QLatin1String("TComboBox") || klasa == QLatin1String("TAdvComboBox")) {
        if (auto* c = qobject_cast<QComboBox*>(kontrolka)) {
            const QString tekst = TekstDoKontrolki(klasa, QString());
            // A combo box that is not editable can only select an entry it already has; when none
            // carries this text, Qt leaves the selection as it was.
            c->isEditable() ? c->setEditText(tekst) : c->setCurrentText(tekst);
            Wstawiono = true;
        }
    }
}

void TFormSlownikWybor::WstawDoMemo(const QString& tekst, QWidget* memo)
{
    auto* plain = qobject_cast<QPlainTextEdit*>(memo);
    auto* rich = qobject_cast<QTextEdit*>(memo);
    if (!plain && !rich)
        return;
    QString wstawka = tekst;
    // The editors count a line break as one position. "a\r\nb" would be four characters here but
    // three in the document, and the caret computed below would land too far on.
    wstawka.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QTextCursor c = plain ? plain->textCursor() : rich->textCursor();
    const QString calosc = plain ? plain->toPlainText() : rich->toPlainText();
    const int p = c.position();
    const mir::WstawienieDoMemo w =
        mir::WstawPrzyKursorze(calosc, p, wstawka, Ust.UstawKursorZaWklejanyTekst, QStringLiteral("\n"));
    // Dropping the selection makes this an insertion: text the user had marked is kept. The
    // position is then set back to p, the one the computation used.
    c.clearSelection();
    c.setPosition(p);
    c.insertText(w.wstawka);
    c.setPosition(w.kursor);
    // textCursor() returned a copy, so the new caret position shows only after the cursor is
    // handed back to the editor.
    plain ? plain->setTextCursor(c) : rich->setTextCursor(c);
}

#include "moc_TFormSlownikWybor.cpp"
