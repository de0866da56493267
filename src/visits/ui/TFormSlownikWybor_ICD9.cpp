// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
// The dictionary dialog's ICD-9 tab, the favourites of both lists and the maintenance commands (add, edit,
// delete, CSV export, the risk factors of a work post).
#include "visits/ui/TFormSlownikWybor.h"

#include "data/db/DbConnection.h"
#include "data/slowniki/ICD9List.h"
#include "data/db/MirovelBazaModule.h"
#include "data/util/Pliki.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/slowniki/Slowniki.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiFormularzy.h"
#include "shell/StronyWWW.h"
#include "shell/ui/Okna.h"
#include "visits/EksportSlownika.h"
#include "visits/SlownikiWbudowane.h"
#include "visits/Ulubione.h"
#include "visits/ui/TFormSlownikEdycja.h"

#include <QtCore/QFileInfo>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QVBoxLayout>

namespace {

// NowaPozycja compares Klucz with this text: under this key, in kind 6, each line of the name
// becomes an entry of its own.
const QString kBadaniaLab = QStringLiteral("BADANIA_LABORATORYJNE");

// The text before the first blank of a chosen "code name" text, trimmed.
QString KodZTekstu(const QString& tekst)
{
    // "A12 Nazwa badania" gives "A12"; a text without a blank is returned whole, and one that
    // starts with a blank gives an empty code.
    const qsizetype spacja = tekst.indexOf(QLatin1Char(' '));
    return (spacja < 0 ? tekst : tekst.left(spacja)).trimmed();
}

}  // namespace

// The code list is virtual: it asks the dialog for the texts of the rows on screen only, over the visible
// positions the last filter left in the ICD-9 list.
class ModelKodowICD9 : public QAbstractTableModel {
public:
    // The dialog is also the QObject parent, so it owns the model. The icon is fetched once here,
    // not for each painted cell.
    explicit ModelKodowICD9(TFormSlownikWybor& okno)
        : QAbstractTableModel(&okno), m_okno(okno), m_ikona(TFormSlownikWybor::IkonaWyboru())
    {
    }
    // A valid parent would be a cell, and cells of a flat table have no children, hence zero.
    int rowCount(const QModelIndex& p) const override { return p.isValid() ? 0 : m_okno.IloscWidocznychICD9(); }
    int columnCount(const QModelIndex& p) const override { return p.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex& i, int rola) const override
    {
        if (!i.isValid())
            return {};
        switch (rola) {
        case Qt::DisplayRole: return m_okno.ListViewKodyData(i.row(), i.column());
        case Qt::DecorationRole:
            // Index 0 means the row is among the chosen ones; -1 leaves it without an icon.
            if (i.column() == 0 && m_okno.ListViewKodyGetImageIndex(i.row()) == 0)
                return m_ikona;
            return {};
        // The colour is looked up by the code in column 0 whichever column is painted, so both
        // cells of a favourite get the same colour.
        case Qt::ForegroundRole: return m_okno.ListViewWizytyCustomDrawItem(m_okno.ListViewKodyData(i.row(), 0));
        default: return {};
        }
    }
    QVariant headerData(int s, Qt::Orientation o, int rola) const override
    {
        if (o != Qt::Horizontal || rola != Qt::DisplayRole)
            return {};
        return s == 0 ? QStringLiteral("Kod") : QStringLiteral("Nazwa");
    }
    // The rows live in the dialog's ICD-9 list, so an empty reset is enough to make the view ask
    // for the count and texts again. It also drops the view's selection and current row; use
    // Przemaluj when only icons or colours changed.
    void Przeladuj()
    {
        beginResetModel();
        endResetModel();
    }
    // Keeps the selection and scroll position, because only the icon and colour roles are reported
    // as changed. With no rows there is no valid index to report, so nothing is emitted.
    void Przemaluj()
    {
        const int n = rowCount({});
        if (n > 0)
            emit dataChanged(index(0, 0), index(n - 1, 1), {Qt::DecorationRole, Qt::ForegroundRole});
    }

private:
    TFormSlownikWybor& m_okno;
    QIcon m_ikona;
};

// TabSheetICD9, SpeedButtonUlubione and PageControl1 must exist before this runs: the first
// receives the layout and the other two are connected at the end. The model is created before the
// view that shows it.
void TFormSlownikWybor::ZbudujZakladkeICD9()
{
    auto* uklad = new QVBoxLayout(TabSheetICD9);
    auto* gora = new QHBoxLayout;
    gora->addWidget(new QLabel(QStringLiteral("Nazwa i/lub kod")));
    AdvEditNazwa = new QLineEdit;
    AdvEditNazwa->setObjectName(QStringLiteral("AdvEditNazwa"));
    gora->addWidget(AdvEditNazwa, 1);
    Button6 = new QPushButton(QStringLiteral("Pokaż"));
    Button6->setObjectName(QStringLiteral("Button6"));
    // Qt can let Enter press an auto-default button of a dialog; on this tab Enter belongs to the
    // search field and the list.
    Button6->setAutoDefault(false);
    gora->addWidget(Button6);
    ButtonUsun = new QPushButton(QStringLiteral("X"));
    ButtonUsun->setObjectName(QStringLiteral("ButtonUsun"));
    ButtonUsun->setAutoDefault(false);
    ButtonUsun->setFixedWidth(ButtonUsun->fontMetrics().horizontalAdvance(QStringLiteral("XX")) + 16);
    gora->addWidget(ButtonUsun);
    CheckBoxIcd9 = new QCheckBox(QStringLiteral("Ulubione"));
    CheckBoxIcd9->setObjectName(QStringLiteral("CheckBoxIcd9"));
    gora->addWidget(CheckBoxIcd9);
    uklad->addLayout(gora);

    m_modelICD9 = new ModelKodowICD9(*this);
    ListViewKody = new QTableView;
    ListViewKody->setObjectName(QStringLiteral("ListViewKody"));
    ListViewKody->setModel(m_modelICD9);
    ListViewKody->setShowGrid(true);
    ListViewKody->setSelectionMode(QAbstractItemView::SingleSelection);
    ListViewKody->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListViewKody->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListViewKody->setWordWrap(false);
    ListViewKody->verticalHeader()->hide();
    // Equal, fixed row heights spare the view from measuring rows, which suits a list that fetches
    // texts only for what is on screen.
    ListViewKody->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ListViewKody->verticalHeader()->setDefaultSectionSize(ListViewKody->fontMetrics().height() + 6);
    ListViewKody->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ListViewKody->horizontalHeader()->resizeSection(0, 150);
    ListViewKody->horizontalHeader()->resizeSection(1, 700);
    LabelPustaListaICD9 = new QLabel;
    LabelPustaListaICD9->setObjectName(QStringLiteral("LabelPustaListaICD9"));
    // The label later repeats what the user typed in the search field, so any markup in it must be
    // shown literally.
    LabelPustaListaICD9->setTextFormat(Qt::PlainText);
    LabelPustaListaICD9->setWordWrap(true);
    LabelPustaListaICD9->setText(OpisPustejListyICD9());
    LabelPustaListaICD9->hide();
    uklad->addWidget(LabelPustaListaICD9);
    uklad->addWidget(ListViewKody, 1);

    auto* dol = new QHBoxLayout;
    SpeedButtonUsunZaznaczone = new QPushButton(QStringLiteral("Usuń wszystkie zaznaczenia"));
    SpeedButtonUsunZaznaczone->setObjectName(QStringLiteral("SpeedButtonUsunZaznaczone"));
    SpeedButtonUsunZaznaczone->setAutoDefault(false);
    // Shown by ListViewKodyClick once several entries may be chosen and at least one is.
    SpeedButtonUsunZaznaczone->setVisible(false);
    dol->addWidget(SpeedButtonUsunZaznaczone);
    dol->addStretch(1);
    SpeedButtonUlubioneICD9Menu = new QPushButton(QStringLiteral("Ulubione"));
    SpeedButtonUlubioneICD9Menu->setObjectName(QStringLiteral("SpeedButtonUlubioneICD9Menu"));
    SpeedButtonUlubioneICD9Menu->setAutoDefault(false);
    dol->addWidget(SpeedButtonUlubioneICD9Menu);
    ButtonWybierzSlownik2 = new QPushButton(QStringLiteral("Wybierz"));
    ButtonWybierzSlownik2->setObjectName(QStringLiteral("ButtonWybierzSlownik2"));
    ButtonWybierzSlownik2->setAutoDefault(false);
    QFont pogrubiona = ButtonWybierzSlownik2->font();
    pogrubiona.setBold(true);
    ButtonWybierzSlownik2->setFont(pogrubiona);
    dol->addWidget(ButtonWybierzSlownik2);
    Button3 = new QPushButton(QStringLiteral("Zamknij"));
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setAutoDefault(false);
    dol->addWidget(Button3);
    uklad->addLayout(dol);

    PopupMenuUlubione = new QMenu(this);
    PopupMenuUlubione->setObjectName(QStringLiteral("PopupMenuUlubione"));
    PopupMenuUlubioneICD9 = new QMenu(this);
    PopupMenuUlubioneICD9->setObjectName(QStringLiteral("PopupMenuUlubioneICD9"));
    // A text starting with "-" becomes a separator. The menu handlers recognise an action by its
    // exact text, so a caption changed here has to be changed in Usuulubione1Click or
    // MenuItemDeleteAllUlubioneICD9Click as well, or the command does nothing.
    auto wypelnij = [](QMenu* m, std::initializer_list<const char*> pozycje) {
        for (const char* t : pozycje) {
            if (t[0] == '-')
                m->addSeparator();
            else
                m->addAction(QString::fromUtf8(t));
        }
    };
    wypelnij(PopupMenuUlubione,
             {"Dodaj do ulubionych", "Usuń z ulubionych", "-", "Wyczyść zaznaczenie", "-", "Usuń ulubione"});
    wypelnij(PopupMenuUlubioneICD9, {"Dodaj do ulubionych", "Usuń z ulubionych", "-", "Usuń ulubione"});

    connect(Button6, &QPushButton::clicked, this, [this] { PokazZawartoscSlownika(Button6); });
    connect(ButtonUsun, &QPushButton::clicked, this, [this] { PokazZawartoscSlownika(ButtonUsun); });
    // The clicked signal comes only from the user, so setting the box from code does not filter
    // the list again.
    connect(CheckBoxIcd9, &QCheckBox::clicked, this, [this] { PokazZawartoscSlownika(CheckBoxIcd9); });
    connect(ListViewKody, &QTableView::clicked, this, &TFormSlownikWybor::ListViewKodyClick);
    connect(ListViewKody, &QTableView::doubleClicked, this, &TFormSlownikWybor::ListViewKodyDblClick);
    connect(SpeedButtonUsunZaznaczone, &QPushButton::clicked, this,
            &TFormSlownikWybor::SpeedButtonUsunZaznaczoneClick);
    connect(SpeedButtonUlubioneICD9Menu, &QPushButton::clicked, this,
            &TFormSlownikWybor::SpeedButtonUlubioneICD9MenuClick);
    connect(ButtonWybierzSlownik2, &QPushButton::clicked, this, &TFormSlownikWybor::ICD9Wybierz);
    connect(Button3, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(SpeedButtonUlubione, &QPushButton::clicked, this, &TFormSlownikWybor::SpeedButtonUlubioneMenuClick);
    connect(PopupMenuUlubione, &QMenu::triggered, this, &TFormSlownikWybor::Usuulubione1Click);
    connect(PopupMenuUlubioneICD9, &QMenu::triggered, this, &TFormSlownikWybor::MenuItemDeleteAllUlubioneICD9Click);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TFormSlownikWybor::PageControl1Change);
    AdvEditNazwa->installEventFilter(this);
    ListViewKody->installEventFilter(this);
}

// Connects the maintenance buttons and sets the two callbacks. Both callbacks capture this dialog
// and ignore their argument, so they must not be called after the dialog is gone.
void TFormSlownikWybor::PodlaczPolecenia()
{
    // True marks a press of the button, which starts with an empty name; DodajDoSlownika passes
    // false to have the names picked on the ICD-9 tab filled in.
    connect(BitBtnDodaj, &QPushButton::clicked, this, [this] { NowaPozycja(true); });
    connect(BitBtnEdytuj, &QPushButton::clicked, this, &TFormSlownikWybor::Edycja);
    connect(BitBtnUsun, &QPushButton::clicked, this, &TFormSlownikWybor::BitBtnUsunClick);
    connect(BitBtnEksport, &QPushButton::clicked, this, &TFormSlownikWybor::BitBtnEksportClick);
    connect(ButtonCzynnikiZagrozenia, &QPushButton::clicked, this, &TFormSlownikWybor::ButtonCzynnikiZagrozeniaClick);
    CzytajUlubione = [this](mir::SlownikWybor&) { WczytajZapiszUlubione(false); };
    WbudowaneWypelnienia = [this](mir::SlownikWybor&) {
        if (!MirDM)
            return false;
        // A built-in list is written whole or not at all.
        mir::DbTransaction t(MirDM->ADOBazaMirovel);
        try {
            // The function gets the key and the present number of entries, and stores each row
            // through the lambda, as kind 6 and for the current work post.
            const bool zapisano = mir::WypelnijSlownikWbudowany(
                Klucz, SlownikOpisowFormularza.Ilosc(), mir::KomunikatyLubOkienne(m_komunikaty),
                [this](const SL_Item& it) { ZapiszPozycjeSlownika(*MirDM, it, 6, IdStanowiska); });
            QString blad;
            // Commit is reached only after a true result; a false result or a DbError leaves
            // without it. A failed commit is reported and turned into false, so the caller gets
            // true only for a list that was stored.
            if (zapisano && !t.Commit(&blad)) {
                mir::KomunikatyLubOkienne(m_komunikaty).Pokaz(blad);
                return false;
            }
            return zapisano;
        } catch (const mir::DbError& b) {
            mir::KomunikatyLubOkienne(m_komunikaty).Pokaz(QString::fromUtf8(b.what()));
            return false;
        }
    };
}

// ---------------------------------------------------------------------------------------------------------
// The ICD-9 tab

int TFormSlownikWybor::IloscWidocznychICD9() const { return ListaICD9.IloscWidocznych(); }

// The index counts the rows left by the last filter, not the whole list, so it is valid only until
// the next Filtruj.
ICD9Item TFormSlownikWybor::PozycjaWidocznaICD9(int i) const { return ListaICD9.Widoczna(i); }

// This text identifies a choice in WybraneICD9, so marking, toggling and splitting depend on its
// form: code, one blank, name. Code "A12" and name "Nazwa" give "A12 Nazwa". If both are empty the
// result is empty, which ListViewKodyClick takes as nothing to choose.
QString TFormSlownikWybor::KodINazwaICD9(const ICD9Item& it)
{
    if (it.kod.isEmpty() && it.nazwa.isEmpty())
        return QString();
    return it.kod + QLatin1Char(' ') + it.nazwa;
}

// Filters the list by the search text and the favourites box, then refreshes the table and the
// label for an empty list. The sender matters only when it is ButtonUsun; other callers, among
// them PageControl1Change with a null pointer, simply filter again with the present settings.
void TFormSlownikWybor::PokazZawartoscSlownika(QObject* nadawca)
{
    // Clearing comes before the filter reads the field. The favourites box is left as it is and
    // still applies.
    if (nadawca == ButtonUsun)
        AdvEditNazwa->clear();
    // A null pointer in place of the favourites means the box is not ticked.
    ListaICD9.Filtruj(TrybDodawaniaICD9, AdvEditNazwa->text(), CheckBoxIcd9->isChecked() ? &Ulubione : nullptr);
    // The model reads the filtered list directly, so its reset has to follow the filter at once;
    // otherwise the view would keep the old row count.
    m_modelICD9->Przeladuj();
    // An empty list says whether no list is loaded or the search found nothing in it.
    const bool brakListy = ListaICD9.Ilosc() == 0;
    const bool nicNieZnaleziono = !brakListy && ListaICD9.IloscWidocznych() == 0;
    if (brakListy) {
        LabelPustaListaICD9->setText(OpisPustejListyICD9());
    } else if (nicNieZnaleziono) {
        // Trimmed for the message only; the filter above got the text as typed. With " ekg " and
        // the favourites box ticked, the label reads "Nie znaleziono procedur ICD-9 pasujących do:
        // ekg (wśród ulubionych)."
        const QString filtr = AdvEditNazwa->text().trimmed();
        QString tekst = filtr.isEmpty() ? QStringLiteral("Brak procedur ICD-9 do pokazania")
                                        : QStringLiteral("Nie znaleziono procedur ICD-9 pasujących do: ") + filtr;
        if (CheckBoxIcd9->isChecked())
            tekst += QStringLiteral(" (wśród ulubionych)");
        LabelPustaListaICD9->setText(tekst + QLatin1Char('.'));
    }
    LabelPustaListaICD9->setVisible(brakListy || nicNieZnaleziono);
}

QString TFormSlownikWybor::ListViewKodyData(int wiersz, int kolumna) const
{
    // A row beyond the filtered list gives an empty text, so the list is not read out of range if
    // a view asks with an outdated row.
    if (wiersz < 0 || wiersz >= IloscWidocznychICD9())
        return QString();
    const ICD9Item it = PozycjaWidocznaICD9(wiersz);
    return kolumna == 0 ? it.kod : it.nazwa;
}

// The choice is matched by its text, not by row number, so the marks stay with their procedures
// when the filter changes the rows.
int TFormSlownikWybor::ListViewKodyGetImageIndex(int wiersz) const
{
    if (wiersz < 0 || wiersz >= IloscWidocznychICD9())
        return -1;
    return WybraneICD9.contains(KodINazwaICD9(PozycjaWidocznaICD9(wiersz)), Qt::CaseInsensitive) ? 0 : -1;
}

// The current index can stay on a row that is no longer selected, for example after clearSelection
// in ListViewKodyKeyDown. Both conditions are therefore checked, and -1 means no usable row.
int TFormSlownikWybor::WierszKodow() const
{
    const QModelIndex i = ListViewKody->selectionModel()->currentIndex();
    return i.isValid() && ListViewKody->selectionModel()->isRowSelected(i.row(), {}) ? i.row() : -1;
}

// Records the choice. In single-choice mode the clicked row replaces the previous one and fills
// the result fields; otherwise a click adds the row or, if it is already chosen, takes it out.
void TFormSlownikWybor::ListViewKodyClick()
{
    const int wiersz = WierszKodow();
    if (wiersz < 0)
        return;
    const ICD9Item it = PozycjaWidocznaICD9(wiersz);
    const QString tekst = KodINazwaICD9(it);
    if (tekst.isEmpty())
        return;
    if (JedenWybor) {
        // Clicking the same row again keeps it chosen, since this mode replaces and does not
        // toggle.
        WybraneICD9 = QStringList{tekst};
        WybranaNazwa = it.nazwa;
        WybranyKodProcedury = it.kod;
        // Only the name and code are taken from an ICD-9 entry; the other results are reset so
        // that values of an earlier choice do not travel along with it.
        WybranaStawkaVat = QStringLiteral("0");
        WybranaCena = 0;
        WybranyCzas = 0;
        WybranePunkty = 0;
    } else {
        bool byl = false;
        // The comparison ignores case just as ListViewKodyGetImageIndex does, so a row shown as
        // marked is also the one found here. Leaving the loop right after removeAt makes the
        // shifted positions harmless.
        for (qsizetype i = 0; i < WybraneICD9.size(); ++i)
            if (WybraneICD9.at(i).compare(tekst, Qt::CaseInsensitive) == 0) {
                WybraneICD9.removeAt(i);
                byl = true;
                break;
            }
        if (!byl)
            WybraneICD9.append(tekst);
    }
    // A repaint, not a reset: a reset would lose the selected row the user is working on.
    m_modelICD9->Przemaluj();
    const QString ile = QString::number(WybraneICD9.size());
    // With two entries chosen in multiple-choice mode the captions read "Wyczyść zaznaczenia (2)"
    // and "Wybierz (2)".
    SpeedButtonUsunZaznaczone->setText(QStringLiteral("Wyczyść zaznaczenia (") + ile + QLatin1Char(')'));
    ButtonWybierzSlownik2->setText(JedenWybor ? QStringLiteral("Wybierz")
                                              : QStringLiteral("Wybierz (") + ile + QLatin1Char(')'));
    SpeedButtonUsunZaznaczone->setVisible(!JedenWybor && !WybraneICD9.isEmpty());
}

// Returns true for a key it has used up. Enter works like a click: with multiple choice it toggles
// the row and the dialog stays open, with single choice it also finishes the choice.
bool TFormSlownikWybor::ListViewKodyKeyDown(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        ListViewKodyClick();
        if (JedenWybor)
            ICD9Wybierz();
        return true;
    }
    // Up on the first row goes back to the search field. The selection is cleared so that no row
    // looks active, and WierszKodow then gives -1.
    if (e->key() == Qt::Key_Up && PageControl1->currentWidget() == TabSheetICD9 && WierszKodow() == 0) {
        ListViewKody->selectionModel()->clearSelection();
        AdvEditNazwa->setFocus(Qt::ShortcutFocusReason);
        // A line edit that gets focus for the shortcut reason selects its whole text. Removing
        // that selection and moving the caret to the end lets the next key add to the text, not
        // replace it.
        AdvEditNazwa->deselect();
        AdvEditNazwa->setCursorPosition(int(AdvEditNazwa->text().size()));
        return true;
    }
    return false;
}

bool TFormSlownikWybor::AdvEditNazwaKeyDown(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Typing alone does not filter; the search runs on Enter or through the buttons and the
        // favourites box.
        PokazZawartoscSlownika(AdvEditNazwa);
        return true;
    }
    if (e->key() == Qt::Key_Down && PageControl1->currentWidget() == TabSheetICD9) {
        ListViewKody->setFocus(Qt::ShortcutFocusReason);
        return true;
    }
    return false;
}

// The first click of the pair has already gone through ListViewKodyClick, so the choice is
// recorded by now.
void TFormSlownikWybor::ListViewKodyDblClick() { ICD9Wybierz(); }

void TFormSlownikWybor::SpeedButtonUsunZaznaczoneClick()
{
    WybraneICD9.clear();
    m_modelICD9->Przemaluj();
}

// In the adding mode the chosen procedures become a draft for a new dictionary entry and the
// dialog stays open. Otherwise the dialog closes, with mrOk only if something was chosen.
void TFormSlownikWybor::ICD9Wybierz()
{
    if (TrybDodawaniaICD9) {
        DodajDoSlownika();
        return;
    }
    done(WybraneICD9.isEmpty() ? mrCancel : mrOk);
}

void TFormSlownikWybor::DodajDoSlownika()
{
    if (WybraneICD9.isEmpty())
        return;
    NoweNazwy.clear();
    for (const QString& t : WybraneICD9) {
        // Takes what follows the first blank: "A12 Nazwa badania" gives "Nazwa badania", cut to
        // 1000 characters. A text without a blank gives an empty name. This relies on codes
        // containing no blank.
        const qsizetype spacja = t.indexOf(QLatin1Char(' '));
        NoweNazwy << (spacja < 0 ? QString() : t.mid(spacja + 1)).left(1000);
    }
    // The tab is switched first, so PageControl1Change has brought PanelDol back before the edit
    // window opens.
    PageControl1->setCurrentWidget(TabSheetSlownik);
    NowaPozycja(false);
}

void TFormSlownikWybor::PageControl1Change()
{
    const bool icd9 = PageControl1->currentWidget() == TabSheetICD9;
    // The ICD-9 tab has its own row of buttons, so the common bottom panel is hidden there.
    // Filtering again on entry also takes in favourites changed on the other tab.
    PanelDol->setVisible(!icd9);
    if (icd9)
        PokazZawartoscSlownika(nullptr);
}

// ---------------------------------------------------------------------------------------------------------
// Favourites

void TFormSlownikWybor::WczytajZapiszUlubione(bool zapis)
{
    // Cleared before the path is known, so a dictionary without a favourites file starts empty and
    // does not keep the favourites of the one shown before.
    if (!zapis)
        Ulubione.clear();
    // The path depends on the dictionary kind and the work post settings, so these fields must be
    // set before this is called. An empty path means there is nothing to read or write.
    const QString plik = mir::PlikUlubionych(mir::Foldery().FolderDanych, Rodzaj, SlownikiNaStanowisko, IdStanowiska);
    if (plik.isEmpty())
        return;
    // A missing file or a refused write leaves the list in memory as it is, without a word.
    if (zapis)
        mir::ZapiszUlubione(plik, Ulubione);
    else
        Ulubione = mir::CzytajUlubione(plik);
}

// Favourites are compared without regard to case; for ICD-9 rows the argument is the code alone.
// Other rows take the palette's text colour and so follow the desktop theme.
QColor TFormSlownikWybor::ListViewWizytyCustomDrawItem(const QString& podpis) const
{
    if (Ulubione.contains(podpis, Qt::CaseInsensitive))
        return QColor(Qt::darkGreen);
    return palette().color(QPalette::WindowText);
}

void TFormSlownikWybor::PrzemalujListy()
{
    ListViewWizyty->viewport()->update();
    m_modelICD9->Przemaluj();
    ListViewKody->viewport()->update();
}

void TFormSlownikWybor::SpeedButtonUlubioneMenuClick()
{
    // The popup opens at the button's lower left corner and does not wait; the chosen command
    // arrives later through the menu's triggered signal.
    PopupMenuUlubione->popup(SpeedButtonUlubione->mapToGlobal(SpeedButtonUlubione->rect().bottomLeft()));
}

void TFormSlownikWybor::SpeedButtonUlubioneICD9MenuClick()
{
    PopupMenuUlubioneICD9->popup(
        SpeedButtonUlubioneICD9Menu->mapToGlobal(SpeedButtonUlubioneICD9Menu->rect().bottomLeft()));
}

// Serves the whole favourites menu of the first list, not only the deletion, and tells the
// commands apart by their captions. Adding and removing act on the entries in Wybrane, not on the
// highlighted row.
void TFormSlownikWybor::Usuulubione1Click(QAction* pozycja)
{
    const QString t = pozycja ? pozycja->text() : QString();
    if (t == QStringLiteral("Dodaj do ulubionych")) {
        for (const QString& k : Wybrane)
            mir::DodajDoUlubionych(Ulubione, k);
    } else if (t == QStringLiteral("Usuń z ulubionych")) {
        for (const QString& k : Wybrane)
            mir::UsunZUlubionych(Ulubione, k);
    } else if (t == QStringLiteral("Wyczyść zaznaczenie")) {
        // Clearing the marks leaves the favourites alone, so it returns before the save.
        SpeedButtonUsunZaznaczeniaClick();
        return;
    } else if (t == QStringLiteral("Usuń ulubione")) {
        Ulubione.clear();
    } else {
        return;
    }
    // Only commands that act on the favourites get here, so an emptied list is written to the file
    // as well.
    WczytajZapiszUlubione(true);
    PrzemalujListy();
}

// The ICD-9 counterpart of Usuulubione1Click, sharing the same Ulubione list and file.
void TFormSlownikWybor::MenuItemDeleteAllUlubioneICD9Click(QAction* pozycja)
{
    const QString t = pozycja ? pozycja->text() : QString();
    if (t == QStringLiteral("Dodaj do ulubionych")) {
        // Favourites hold the bare code, while WybraneICD9 holds "code name": "A12 Nazwa" is
        // stored as "A12", the same value the model passes when it asks for a row's colour.
        for (const QString& w : WybraneICD9)
            mir::DodajDoUlubionych(Ulubione, KodZTekstu(w));
    } else if (t == QStringLiteral("Usuń z ulubionych")) {
        for (const QString& w : WybraneICD9)
            mir::UsunZUlubionych(Ulubione, KodZTekstu(w));
    } else if (t == QStringLiteral("Usuń ulubione")) {
        Ulubione.clear();
    } else {
        return;
    }
    WczytajZapiszUlubione(true);
    PrzemalujListy();
}

// ---------------------------------------------------------------------------------------------------------
// Maintenance

SL_Item TFormSlownikWybor::ZnajdzWgId(const SL_SlownikList& lista, int id)
{
    // The first entry with the id wins. A miss returns a default entry, and Edycja tests the
    // result for id -1.
    for (int i = 0; i < lista.Ilosc(); ++i)
        if (lista.Element(i).id == id)
            return lista.Element(i);
    return SL_Item();
}

SL_Item TFormSlownikWybor::PozycjaWgId(int rodzaj, int id)
{
    // Only kinds 1 to 6 are looked up; any other kind gives the same result as an id that was not
    // found.
    if (rodzaj < 1 || rodzaj > 6)
        return SL_Item();
    const SL_SlownikList* l = SlownikRodzaju(rodzaj);
    return l ? ZnajdzWgId(*l, id) : SL_Item();
}

// For an edited entry pokazany is the entry as the dialog showed it; NowaPozycja leaves it out. A
// database error is reported here and not passed on, so the callers go on to refresh the list in
// either case.
void TFormSlownikWybor::ZapiszPozycje(const SL_Item& wpis, const SL_Item* pokazany)
{
    if (!MirDM)
        return;
    try {
        ZapiszPozycjeSlownika(*MirDM, wpis, Rodzaj, IdStanowiska, pokazany);
    } catch (const mir::DbError& b) {
        mir::KomunikatyLubOkienne(m_komunikaty).Pokaz(QString::fromUtf8(b.what()));
    }
}

// Changes wpis only when the edit window is accepted; after a cancel the caller's entry is
// untouched and false is returned.
bool TFormSlownikWybor::EdytujWOknie(SL_Item& wpis)
{
    TFormSlownikEdycja& e = Okno<TFormSlownikEdycja>();
    e.Przygotuj(wpis, Grupy, Rodzaj, Klucz);
    if (e.ShowModal() != TFormSlownikEdycja::mrOk)
        return false;
    wpis = e.Pozycja;
    if (Rodzaj == 6)
        wpis.kod = Klucz;  // the rows of a form dictionary carry their key
    return true;
}

// Sets the dictionary again with the present title, kind and choice mode; only the group and the
// row to keep differ between callers.
void TFormSlownikWybor::Odswiez(const QString& grupa, int zachowaj)
{
    UstawSlownik(Tytul, Rodzaj, WybierzWidoczny, grupa, zachowaj, JedenWybor);
}

void TFormSlownikWybor::NowaPozycja(bool zNadawca)
{
    SL_Item wpis;
    // An id of -1 marks an entry that is not stored yet.
    wpis.id = -1;
    wpis.grupa = Grupa;
    wpis.kolor = 0xFFFFFF;
    wpis.cena = 0;
    wpis.cena_gr = 0;
    const bool badania = Rodzaj == 6 && Klucz == kBadaniaLab;
    // Names picked on the ICD-9 tab are offered one per line. They are used up at once, so they do
    // not return in a later entry even if this one is cancelled.
    if (!zNadawca && badania) {
        wpis.nazwa = NoweNazwy.join(QLatin1Char('\n'));
        NoweNazwy.clear();
    }
    if (!EdytujWOknie(wpis))
        return;
    if (badania) {
        // One laboratory test per line.
        QString nazwy = wpis.nazwa;
        // Unifies line ends: "A\r\nB\rC" becomes "A\nB\nC", which gives three tests. The pair is
        // replaced first, so it does not turn into two breaks.
        nazwy.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        for (const QString& linia : nazwy.split(QLatin1Char('\n'))) {
            if (linia.trimmed().isEmpty())
                continue;
            // Each test is a copy of the accepted entry and differs only in its name. Blank lines
            // are skipped, so a text of blank lines writes nothing.
            SL_Item jeden = wpis;
            jeden.nazwa = linia.trimmed();
            ZapiszPozycje(jeden);
        }
    } else {
        ZapiszPozycje(wpis);
    }
    // Shows the group picked in the edit window, which may differ from the one open before.
    Odswiez(wpis.grupa, 100);
}

void TFormSlownikWybor::Edycja()
{
    const int wiersz = WierszListy();
    if (wiersz < 0 || wiersz >= int(Wiersze.size()))
        return;
    // Looked up again by id, because the displayed row may belong to an entry that is no longer in
    // the dictionary.
    SL_Item wpis = PozycjaWgId(Rodzaj, Wiersze[size_t(wiersz)].id);
    if (wpis.id == -1) {
        mir::KomunikatyLubOkienne(m_komunikaty).Pokaz(QStringLiteral("Pozycja jest już usunięta. Odśwież dane!"));
        return;
    }
    // The list was read a while ago: the save writes only what the user changed from what the dialog showed.
    const SL_Item pokazany = wpis;
    if (!EdytujWOknie(wpis))
        return;
    ZapiszPozycje(wpis, &pokazany);
    Odswiez(Grupa, WierszGrupy);
}

void TFormSlownikWybor::BitBtnUsunClick()
{
    const int wiersz = WierszListy();
    if (wiersz < 0 || wiersz >= int(Wiersze.size()))
        return;
    if (MirDM)
        UsunPozycjeSlownika(*MirDM, Wiersze[size_t(wiersz)].id, Rodzaj);
    // The refresh comes before the current row is set, because the old row number no longer fits
    // the reloaded rows. If rows remain, the first one becomes current and is scrolled into view.
    Odswiez(Grupa, WierszGrupy);
    if (!Wiersze.empty()) {
        BiezacyWiersz = 0;
        PokazWiersze();
        ListViewWizyty->scrollTo(ListViewWizyty->model()->index(0, 0));
    }
}

void TFormSlownikWybor::BitBtnEksportClick()
{
    QString plik;
    // When this callback is set it supplies the path and no file dialog opens. From either source
    // an empty path means the user gave up.
    if (WyborPlikuEksportu) {
        plik = WyborPlikuEksportu();
    } else {
        QFileDialog d(this, QStringLiteral("Eksport słownika do pliku CSV (format MS Excel)"));
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setNameFilter(QStringLiteral("Pliki CSV (*.csv)"));
        d.setDefaultSuffix(QStringLiteral("csv"));
        if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty())
            plik = d.selectedFiles().first();
    }
    if (plik.isEmpty())
        return;
    // Column 0 is the caption and column k takes teksty at k - 1, so three columns give the
    // caption, text 0 and text 1. A missing text becomes an empty field, which keeps the lines
    // equally wide.
    const int kolumny = ListViewWizyty->model()->columnCount();
    QList<QStringList> wiersze;
    wiersze.reserve(qsizetype(Wiersze.size()));
    for (const mir::WierszSlownika& w : Wiersze) {
        QStringList pola{w.podpis};
        for (int k = 1; k < kolumny; ++k)
            pola << w.teksty.value(k - 1);
        wiersze << pola;
    }
    QString blad;
    if (!mir::ZapiszCSVSlownika(plik, wiersze, &blad))
        mir::KomunikatyLubOkienne(m_komunikaty).Pokaz(blad);
}

void TFormSlownikWybor::ButtonCzynnikiZagrozeniaClick()
{
    const int wiersz = WierszListy();
    if (wiersz < 0 || wiersz >= int(Wiersze.size()))
        return;
    // The window is reached through the registry of form services, so formularze has to be
    // registered before this button is used.
    UslugiFormularzy* f = RejestrUslug().formularze;
    uslugi::TFormCzynnikiZagrozenia& c = f->FormCzynnikiZagrozenia();
    // The factors for the selected row's caption are read before the window is shown, since
    // ShowModal returns only after it closes.
    c.WczytajCzynniki(Wiersze[size_t(wiersz)].podpis,
                      mir::DolaczDoFolderu(FolderProgramu(), QStringLiteral("czynnikiStanowiskowe.txt")));
    c.ShowModal();
}
