/*
 * Manages an ordered list of tools, each a name and a path, with the tree widget as the only
 * working copy. Wczytaj fills it during construction, and FormDestroy writes the whole list back
 * once, at the latest from the destructor, so closing the window does not discard changes. Adding
 * and editing go through Edytuj, which opens the entry editor. The selected row drives the
 * buttons, and operations that change the number or order of rows refresh them through
 * ListViewToolsSelectItem.
 */
#include "shell/ui/Koniguratornarzedzi.h"

#include "data/ui/Upytanie.h"
#include "shell/Narzedzia.h"
#include "shell/ui/Konfiguratortoolsedit.h"
#include "shell/ui/Okna.h"

#include <QtCore/QSettings>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

// The ustawienia argument is a factory, called once for reading and again for writing; when it is
// empty, mir::UstawieniaNarzedzi supplies the store.
TFormKonfiguratorNarzedzi::TFormKonfiguratorNarzedzi(std::function<std::unique_ptr<QSettings>()> ustawienia,
                                                     QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), m_ustawienia(std::move(ustawienia))
{
    setObjectName(QStringLiteral("FormKonfiguratorNarzedzi"));
    setWindowTitle(QStringLiteral("Konfigurator narzędzi"));
    setModal(true);

    auto* uklad = new QHBoxLayout(this);
    auto* lewa = new QVBoxLayout;
    Label1 = new QLabel(QStringLiteral("Narzędzia"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ListViewTools = new QTreeWidget(this);
    ListViewTools->setObjectName(QStringLiteral("ListViewTools"));
    ListViewTools->setColumnCount(2);
    ListViewTools->setHeaderLabels({QStringLiteral("Nazwa"), QString()});
    // The hidden column carries each tool's path, so a row holds its complete entry and no
    // parallel list has to be kept in step.
    ListViewTools->setColumnHidden(1, true);
    ListViewTools->setColumnWidth(0, 250);
    ListViewTools->setRootIsDecorated(false);
    ListViewTools->setItemsExpandable(false);
    ListViewTools->setSelectionMode(QAbstractItemView::SingleSelection);
    ListViewTools->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListViewTools->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Label1->setBuddy(ListViewTools);
    lewa->addWidget(Label1);
    lewa->addWidget(ListViewTools);
    uklad->addLayout(lewa, 1);

    auto* panel = new QVBoxLayout;
    const auto przycisk = [this](const char* nazwa, const QString& tekst) {
        auto* b = new QPushButton(tekst, this);
        b->setObjectName(QString::fromLatin1(nazwa));
        b->setAutoDefault(false);
        return b;
    };
    const auto strzalka = [this](const char* nazwa, Qt::ArrowType kierunek, const QString& podpowiedz) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(nazwa));
        b->setArrowType(kierunek);
        b->setToolTip(podpowiedz);
        return b;
    };
    BitBtnDodaj = przycisk("BitBtnDodaj", QStringLiteral("Dodaj ..."));
    BitBtnEdytuj = przycisk("BitBtnEdytuj", QStringLiteral("Edytuj"));
    BitBtnUsun = przycisk("BitBtnUsun", QStringLiteral("Usuń"));
    SpeedButtonGora = strzalka("SpeedButtonGora", Qt::UpArrow, QStringLiteral("Przesuń w górę"));
    SpeedButtonDol = strzalka("SpeedButtonDol", Qt::DownArrow, QStringLiteral("Przesuń w dół"));
    BitBtn4 = przycisk("BitBtn4", QStringLiteral("Zamknij"));
    panel->addWidget(BitBtnDodaj);
    panel->addWidget(BitBtnEdytuj);
    panel->addWidget(BitBtnUsun);
    auto* strzalki = new QHBoxLayout;
    strzalki->addWidget(SpeedButtonGora);
    strzalki->addWidget(SpeedButtonDol);
    strzalki->addStretch(1);
    panel->addLayout(strzalki);
    panel->addStretch(1);
    panel->addWidget(BitBtn4);
    uklad->addLayout(panel);

    // Nothing is selected at the start, so the buttons that need a row begin disabled.
    for (QWidget* w : {static_cast<QWidget*>(BitBtnEdytuj), static_cast<QWidget*>(BitBtnUsun),
                       static_cast<QWidget*>(SpeedButtonGora), static_cast<QWidget*>(SpeedButtonDol)})
        w->setEnabled(false);

    connect(BitBtnDodaj, &QPushButton::clicked, this, &TFormKonfiguratorNarzedzi::BitBtnDodajClick);
    connect(BitBtnEdytuj, &QPushButton::clicked, this, &TFormKonfiguratorNarzedzi::BitBtnEdytujClick);
    connect(BitBtnUsun, &QPushButton::clicked, this, &TFormKonfiguratorNarzedzi::BitBtnUsunClick);
    connect(BitBtn4, &QPushButton::clicked, this, &TFormKonfiguratorNarzedzi::BitBtn4Click);
    connect(SpeedButtonGora, &QToolButton::clicked, this, &TFormKonfiguratorNarzedzi::SpeedButtonGoraClick);
    connect(SpeedButtonDol, &QToolButton::clicked, this, &TFormKonfiguratorNarzedzi::SpeedButtonDolClick);
    connect(ListViewTools, &QTreeWidget::itemSelectionChanged, this,
            &TFormKonfiguratorNarzedzi::ListViewToolsSelectItem);
    // The signal's item and column are dropped; the handler works on the selected row, just as the
    // button does.
    connect(ListViewTools, &QTreeWidget::itemDoubleClicked, this, &TFormKonfiguratorNarzedzi::BitBtnEdytujClick);

    setFixedSize(401, 263);
    // Has to come after ListViewTools is created, because rows are added to it directly.
    Wczytaj();
}

// Runs before the base class deletes the child widgets, so the rows can still be read for saving.
TFormKonfiguratorNarzedzi::~TFormKonfiguratorNarzedzi()
{
    FormDestroy();
}

// Adds the rows in stored order. With no store the list simply stays empty.
void TFormKonfiguratorNarzedzi::Wczytaj()
{
    try {
        std::unique_ptr<QSettings> s = m_ustawienia ? m_ustawienia() : mir::UstawieniaNarzedzi();
        if (!s)
            return;
        const QList<mir::Narzedzie> lista = mir::CzytajNarzedzia(*s);
        for (const mir::Narzedzie& n : lista)
            ListViewTools->addTopLevelItem(NowyElement(n.Nazwa, n.Sciezka));
    } catch (...) {
        // The store is never reported on: the window works with what was read.
    }
}

// Can be called before destruction; the later call from the destructor then does nothing.
void TFormKonfiguratorNarzedzi::FormDestroy()
{
    if (m_zapisano)
        return;
    // Set before the attempt, so a save that fails or finds no store is not tried again.
    m_zapisano = true;
    // Exceptions must stop here: one leaving the destructor would end the program.
    try {
        std::unique_ptr<QSettings> s = m_ustawienia ? m_ustawienia() : mir::UstawieniaNarzedzi();
        if (!s)
            return;
        QList<mir::Narzedzie> lista;
        // The order of the rows is the order saved, which is how moves made with the arrows
        // persist.
        for (int i = 0; i < ListViewTools->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* it = ListViewTools->topLevelItem(i);
            lista.append({it->text(0), it->text(1)});
        }
        mir::ZapiszNarzedzia(*s, lista);
    } catch (...) {
    }
}

// The item has no owner until the caller puts it into the tree, which then deletes it.
QTreeWidgetItem* TFormKonfiguratorNarzedzi::NowyElement(const QString& nazwa, const QString& sciezka) const
{
    auto* it = new QTreeWidgetItem;
    it->setText(0, nazwa);
    it->setText(1, sciezka);
    it->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return it;
}

// Single selection mode allows at most one row, so the first is the only one; null means nothing
// is selected.
QTreeWidgetItem* TFormKonfiguratorNarzedzi::Wybrany() const
{
    const QList<QTreeWidgetItem*> wybrane = ListViewTools->selectedItems();
    return wybrane.isEmpty() ? nullptr : wybrane.first();
}

// Passes the values in and out through its parameters. With the built-in editor they change only
// when true is returned, and a set EdytujWpis replaces that editor entirely.
bool TFormKonfiguratorNarzedzi::Edytuj(QString& nazwa, QString& sciezka)
{
    if (EdytujWpis)
        return EdytujWpis(nazwa, sciezka);
    TFormEdycjaNarzedzia& e = Okno<TFormEdycjaNarzedzia>();
    e.Nazwa = nazwa;
    e.Sciezka = sciezka;
    e.exec();
    // The decision rests on Zapisano, not on the result of exec.
    if (!e.Zapisano)
        return false;
    nazwa = e.Nazwa;
    sciezka = e.Sciezka;
    return true;
}

// A new tool goes to the end of the list. The refresh is needed even though the selection stays: a
// selected last row now has one below it, so it can move down.
void TFormKonfiguratorNarzedzi::BitBtnDodajClick()
{
    QString nazwa, sciezka;
    if (Edytuj(nazwa, sciezka))
        ListViewTools->addTopLevelItem(NowyElement(nazwa, sciezka));
    ListViewToolsSelectItem();
}

// Changes the texts in place, so position and selection stay and the buttons need no refresh.
void TFormKonfiguratorNarzedzi::BitBtnEdytujClick()
{
    QTreeWidgetItem* it = Wybrany();
    if (!it)
        return;
    QString nazwa = it->text(0), sciezka = it->text(1);
    if (Edytuj(nazwa, sciezka)) {
        it->setText(0, nazwa);
        it->setText(1, sciezka);
    }
}

// Asks first, through the Zapytaj callback when one is set, otherwise in the question window.
void TFormKonfiguratorNarzedzi::BitBtnUsunClick()
{
    QTreeWidgetItem* it = Wybrany();
    if (!it)
        return;
    const QString pytanie = QStringLiteral("Czy chcesz usunąć wybrany element?");
    const bool tak = Zapytaj ? Zapytaj(pytanie) : Okno<TFormPytanie>().Zapytaj(pytanie);
    if (!tak)
        return;
    // Deleting the item also removes it from the tree; the refresh afterwards adapts the buttons
    // to the remaining rows.
    delete it;
    ListViewToolsSelectItem();
}

void TFormKonfiguratorNarzedzi::BitBtn4Click()
{
    reject();
}

// Moves the selected row by oIle places and does nothing when the target lies outside the list: in
// a list of three, row 2 moved by 1 would reach 3 and stays put.
void TFormKonfiguratorNarzedzi::Przesun(int oIle)
{
    QTreeWidgetItem* it = Wybrany();
    if (!it)
        return;
    const int i = ListViewTools->indexOfTopLevelItem(it);
    const int cel = i + oIle;
    if (cel < 0 || cel >= ListViewTools->topLevelItemCount())
        return;
    // The texts are copied before the old item is deleted, since it must not be used after that.
    QTreeWidgetItem* kopia = NowyElement(it->text(0), it->text(1));
    delete ListViewTools->takeTopLevelItem(i);
    // With the old row gone, cel is already the final position: moving row 1 of three down leaves
    // two rows, and inserting at 2 puts it last.
    ListViewTools->insertTopLevelItem(cel, kopia);
    // Selecting the copy lets repeated arrow clicks carry the same tool further.
    ListViewTools->setCurrentItem(kopia);
    kopia->setSelected(true);
    ListViewTools->setFocus();
    ListViewToolsSelectItem();
}

void TFormKonfiguratorNarzedzi::SpeedButtonGoraClick()
{
    Przesun(-1);
}

void TFormKonfiguratorNarzedzi::SpeedButtonDolClick()
{
    Przesun(1);
}

// Editing and deleting need a selected row; the arrows also need a neighbour on their side. With
// three rows, row 0 can only go down and row 1 both ways; a single row cannot move.
void TFormKonfiguratorNarzedzi::ListViewToolsSelectItem()
{
    QTreeWidgetItem* it = Wybrany();
    const int i = it ? ListViewTools->indexOfTopLevelItem(it) : -1;
    BitBtnEdytuj->setEnabled(it != nullptr);
    BitBtnUsun->setEnabled(it != nullptr);
    SpeedButtonGora->setEnabled(it && i > 0);
    SpeedButtonDol->setEnabled(it && i < ListViewTools->topLevelItemCount() - 1);
}

#include "moc_Koniguratornarzedzi.cpp"
