// The visit window's laboratory results: the patient's groups of tests of all visits, one open group at a
// time in the test grid, groups and tests added from the laboratory dictionary, and the printed summary.
#include "visits/ui/TFormDaneWizyty.h"

#include "data/util/DataCzas.h"
#include "data/widgets/Kontrolki.h"
#include "data/db/MirovelBazaModule.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/slowniki/RekordyPacjenta.h"
#include "data/db/TADOQuery.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiWizyt.h"
#include "data/uslugi/UslugiWydrukow.h"
#include "shell/StronyWWW.h"
#include "shell/UruchomienieModulu.h"
#include "visits/GrupaBadan.h"
#include "visits/Procedury.h"
#include "visits/Zwolnienia.h"

#include <QtCore/QSignalBlocker>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTreeWidget>

namespace {

// Columns of the group list. Only LbData and LbNazwa are shown; the hidden ones carry the row's
// id, stored result text, day number and visit id as text, so the handlers can work from a row
// alone. LbKolumn is the number of columns and must stay last, because it sizes each row and ends
// the loops over columns.
enum KolumnaGrup { LbPusta, LbData, LbNazwa, LbId, LbWartosc, LbDzien, LbIdWizyty, LbKolumn };

const QString kTytulLab = QStringLiteral("Badania lab.");
const QString kSlownikLab = QStringLiteral("BADANIA_LABORATORYJNE");
const QString kTytulSlownika = QStringLiteral("Grupy badań laboratoryjnych");

/// The laboratory dictionary in adding mode: whole groups (`grupy`) or single tests.
uslugi::WynikSlownika WybierzZeSlownikaLab(UslugiWizyt& w, bool grupy, QWidget* rodzic)
{
    // The dictionary form is reached by reference, so the modes set here outlive the call. The
    // adding mode is therefore switched off again before the result is handed back, while the
    // group mode is simply set anew on each call.
    uslugi::TFormSlownikWybor& s = w.FormSlownikWybor();
    s.UstawTrybGrup(grupy);
    s.UstawTrybDodawaniaICD9(true);
    s.WstawZeSlownika(kSlownikLab, kTytulSlownika, rodzic, false);
    s.UstawTrybDodawaniaICD9(false);
    return s.Wynik();
}
// Used when a save fails and OdmowaZapisuGrupy holds no more specific reason to show.
const QString kBladZapisu =
    QStringLiteral("Wystąpił błąd podczas zapisywania danych do bazy!\n\nWpisz wyniki badań laboratoryjnych ponownie.");

// Goes by the selection, not by the tree's current item, which can exist without being selected.
// The list allows a single selection, so the first item is the selected one; null means no
// selection.
QTreeWidgetItem* Zaznaczona(QTreeWidget* lista)
{
    const QList<QTreeWidgetItem*> w = lista->selectedItems();
    return w.isEmpty() ? nullptr : w.first();
}

// Ids are compared as text, the form in which the LbId cells hold them. Null is returned when the
// group is not listed, so the callers test the result.
QTreeWidgetItem* GrupaOId(QTreeWidget* lista, int id)
{
    for (int i = 0; i < lista->topLevelItemCount(); ++i)
        if (lista->topLevelItem(i)->text(LbId) == QString::number(id))
            return lista->topLevelItem(i);
    return nullptr;
}

// A table cell that was never given an item has a null item; it is read as empty text.
QString TekstKomorki(const QTableWidget* t, int w, int k)
{
    const QTableWidgetItem* it = t->item(w, k);
    return it ? it->text() : QString();
}

}  // namespace

// Builds the page around ButtonBadanieLabZapisz, which must already exist, and does nothing if the
// page has no vertical layout. The signals are connected last, so that setting up the controls
// does not run handlers on a half-built page.
void TFormDaneWizyty::UtworzStroneBadanLab()
{
    QWidget* s = AdvOfficePageBadaniaLab;
    auto* l = qobject_cast<QVBoxLayout*>(s->layout());
    if (!l)
        return;
    // The page is laid out anew: the list with its buttons on the left, the open group on the right.
    while (QLayoutItem* i = l->takeAt(0)) {
        // Deleting a layout item frees the item and not the widget it placed, so controls already
        // on the page survive and can be placed again. Nested layouts are emptied one level deep.
        if (QLayout* w = i->layout())
            while (QLayoutItem* j = w->takeAt(0))
                delete j;
        delete i;
    }
    auto* poziomy = new QHBoxLayout;
    l->addLayout(poziomy, 1);

    auto* lewa = new QVBoxLayout;
    ListViewBadaLabLista = new QTreeWidget(s);
    ListViewBadaLabLista->setObjectName(QStringLiteral("ListViewBadaLabLista"));
    ListViewBadaLabLista->setColumnCount(LbKolumn);
    ListViewBadaLabLista->setHeaderLabels({QString(), QStringLiteral("Data"), QStringLiteral("Grupa badań")});
    ListViewBadaLabLista->headerItem()->setTextAlignment(LbData, Qt::AlignRight | Qt::AlignVCenter);
    ListViewBadaLabLista->setColumnHidden(LbPusta, true);
    ListViewBadaLabLista->setColumnWidth(LbData, 130);
    ListViewBadaLabLista->setColumnWidth(LbNazwa, 240);
    for (int k = LbId; k < LbKolumn; ++k)
        ListViewBadaLabLista->setColumnHidden(k, true);
    ListViewBadaLabLista->setRootIsDecorated(false);
    ListViewBadaLabLista->setSelectionMode(QAbstractItemView::SingleSelection);
    ListViewBadaLabLista->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListViewBadaLabLista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lewa->addWidget(ListViewBadaLabLista, 1);
    auto* przyciskiListy = new QHBoxLayout;
    ButtonBadanieLabDodaj = PrzyciskBezEnter(s, "ButtonBadanieLabDodaj", QStringLiteral("Dodaj"));
    ButtonBadanieLabUsun = PrzyciskBezEnter(s, "ButtonBadanieLabUsun", QStringLiteral("Usuń"));
    ButtonDrukujBadaniaLab = PrzyciskBezEnter(s, "ButtonDrukujBadaniaLab", QStringLiteral("Drukuj"));
    przyciskiListy->addWidget(ButtonBadanieLabDodaj);
    przyciskiListy->addWidget(ButtonBadanieLabUsun);
    przyciskiListy->addStretch(1);
    przyciskiListy->addWidget(ButtonDrukujBadaniaLab);
    lewa->addLayout(przyciskiListy);
    poziomy->addLayout(lewa, 2);

    GroupBoxGrupaBadan = new QGroupBox(QStringLiteral("Wybierz grupę badań"), s);
    GroupBoxGrupaBadan->setObjectName(QStringLiteral("GroupBoxGrupaBadan"));
    auto* prawa = new QVBoxLayout(GroupBoxGrupaBadan);
    PanelDanychGrupy = new QWidget(GroupBoxGrupaBadan);
    PanelDanychGrupy->setObjectName(QStringLiteral("PanelDanychGrupy"));
    auto* dane = new QHBoxLayout(PanelDanychGrupy);
    dane->setContentsMargins(0, 0, 0, 0);
    DateTimePickerDataGrupyBadan = new QDateEdit(PanelDanychGrupy);
    DateTimePickerDataGrupyBadan->setObjectName(QStringLiteral("DateTimePickerDataGrupyBadan"));
    DateTimePickerDataGrupyBadan->setCalendarPopup(true);
    DateTimePickerDataGrupyBadan->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    AdvEditGrupa = new QLineEdit(PanelDanychGrupy);
    AdvEditGrupa->setObjectName(QStringLiteral("AdvEditGrupa"));
    dane->addWidget(new QLabel(QStringLiteral("Data:"), PanelDanychGrupy));
    dane->addWidget(DateTimePickerDataGrupyBadan);
    dane->addWidget(new QLabel(QStringLiteral("Grupa:"), PanelDanychGrupy));
    dane->addWidget(AdvEditGrupa, 1);
    // Moving a widget to another parent hides it in Qt, hence the explicit show() below. Without
    // autoDefault, Enter pressed in another field of a dialog does not trigger the save.
    ButtonBadanieLabZapisz->setParent(PanelDanychGrupy);
    ButtonBadanieLabZapisz->setAutoDefault(false);
    ButtonBadanieLabZapisz->show();
    dane->addWidget(ButtonBadanieLabZapisz);
    prawa->addWidget(PanelDanychGrupy);

    AdvStringGrid1 = new QTableWidget(GroupBoxGrupaBadan);
    AdvStringGrid1->setObjectName(QStringLiteral("AdvStringGrid1"));
    AdvStringGrid1->setColumnCount(3);
    AdvStringGrid1->setHorizontalHeaderLabels(
        {QStringLiteral("Nazwa badania"), QStringLiteral("Wartość"), QStringLiteral("Uwagi")});
    AdvStringGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    AdvStringGrid1->setColumnWidth(0, 250);
    AdvStringGrid1->setColumnWidth(1, 120);
    AdvStringGrid1->setColumnWidth(2, 80);
    AdvStringGrid1->horizontalHeader()->setStretchLastSection(true);
    AdvStringGrid1->verticalHeader()->setDefaultSectionSize(25);
    AdvStringGrid1->verticalHeader()->hide();
    AdvStringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    prawa->addWidget(AdvStringGrid1, 1);

    PanelBadan = new QWidget(GroupBoxGrupaBadan);
    PanelBadan->setObjectName(QStringLiteral("PanelBadan"));
    auto* badania = new QHBoxLayout(PanelBadan);
    badania->setContentsMargins(0, 0, 0, 0);
    ButtonBadanieItemAdd = PrzyciskBezEnter(PanelBadan, "ButtonBadanieItemAdd", QStringLiteral("Dodaj"));
    ButtonBadanieItemDelete = PrzyciskBezEnter(PanelBadan, "ButtonBadanieItemDelete", QStringLiteral("Usuń"));
    badania->addWidget(ButtonBadanieItemAdd);
    badania->addWidget(ButtonBadanieItemDelete);
    badania->addStretch(1);
    prawa->addWidget(PanelBadan);
    poziomy->addWidget(GroupBoxGrupaBadan, 3);

    // No group is open yet, so the right side starts with its title alone; PokazGrupeBadan brings
    // the panels up.
    for (QWidget* w : std::initializer_list<QWidget*>{PanelDanychGrupy, AdvStringGrid1, PanelBadan})
        w->setVisible(false);
    ButtonBadanieLabUsun->setEnabled(false);
    ButtonDrukujBadaniaLab->setEnabled(false);

    connect(ListViewBadaLabLista, &QTreeWidget::itemSelectionChanged, this,
            [this] { ListViewBadaLabListaSelectItem(ListViewBadaLabLista); });
    connect(ButtonBadanieLabDodaj, &QPushButton::clicked, this, [this] { ButtonBadanieLabDodajClick(ButtonBadanieLabDodaj); });
    connect(ButtonBadanieLabUsun, &QPushButton::clicked, this, [this] { ButtonBadanieLabUsunClick(ButtonBadanieLabUsun); });
    connect(ButtonDrukujBadaniaLab, &QPushButton::clicked, this, [this] { DrukujBadaniaLab(ButtonDrukujBadaniaLab); });
    connect(ButtonBadanieLabZapisz, &QPushButton::clicked, this,
            [this] { ButtonBadanieLabZapiszClick(ButtonBadanieLabZapisz); });
    connect(ButtonBadanieItemAdd, &QPushButton::clicked, this, [this] { ButtonBadanieItemAddClick(ButtonBadanieItemAdd); });
    connect(ButtonBadanieItemDelete, &QPushButton::clicked, this, [this] { BadanieLabItemDelete(ButtonBadanieItemDelete); });
    // itemChanged is also raised by changes made from code. Whoever fills or extends the grid
    // blocks its signals, otherwise the group would count as edited by the user.
    connect(AdvStringGrid1, &QTableWidget::itemChanged, this, [this] { AdvStringGrid1EditChange(AdvStringGrid1); });
    connect(AdvStringGrid1, &QTableWidget::currentCellChanged, this, [this] { AdvStringGrid1SelectCell(AdvStringGrid1); });
    // dateChanged fires for setDate() as well, which is why PokazGrupeBadan raises
    // m_wypelnianieGrupy while it fills the controls. textEdited, used for the name below, comes
    // from the user's typing and not from setText().
    connect(DateTimePickerDataGrupyBadan, &QDateEdit::dateChanged, this,
            [this] { DateTimePickerDataGrupyBadanChange(DateTimePickerDataGrupyBadan); });
    connect(AdvEditGrupa, &QLineEdit::textEdited, this, [this] { DateTimePickerDataGrupyBadanChange(AdvEditGrupa); });
}

// Reads the patient's groups again and selects idWybranej if it is among them, which opens it. The
// list is cleared with its signals blocked, so an open group is not closed by the reload:
// IdGrupyBadanLab, the change flag and the values in the grid stay as they were.
void TFormDaneWizyty::WczytajBadaniaLab(int idPacjenta, int idWybranej)
{
    {
        const QSignalBlocker b(ListViewBadaLabLista);
        ListViewBadaLabLista->clear();
    }
    ButtonBadanieLabZapisz->setEnabled(false);
    ButtonBadanieLabUsun->setEnabled(false);
    // Without the laboratory right the buttons that change data disappear altogether; printing
    // stays available.
    for (QPushButton* p : {ButtonBadanieLabUsun, ButtonBadanieLabZapisz, ButtonBadanieLabDodaj})
        p->setVisible(PrawoLaboratorium);
    PanelBadan->setVisible(false);
    QTreeWidgetItem* wybrana = nullptr;
    if (MirDM && MirDM->ADOBazaMirovel.Connected()) {
        try {
            mir::TADOQuery q(&MirDM->ADOBazaMirovel);
            // typ=3 picks the laboratory groups out of wyniki, as in the queries that open and
            // save a group. Groups of one day are ordered by id, so of ids 12 and 15 with the same
            // date, 15 comes first.
            q.SetSQL(QStringLiteral("select id_wynik, nazwa, wartosc, data, ID_WYNIK_WIZYTA from wyniki"
                                    " where typ=3 and IDPAC = :p order by data desc, id_wynik desc"));
            q.ParamByName(QStringLiteral("p")) = idPacjenta;
            q.Open();
            QList<QTreeWidgetItem*> pozycje;
            for (; !q.Eof(); q.Next()) {
                const QDate data = q.FieldByName(QStringLiteral("data")).AsDateTime().date();
                mir::TField& wizyta = q.FieldByName(QStringLiteral("ID_WYNIK_WIZYTA"));
                QStringList t(LbKolumn);
                t[LbData] = data.toString(QStringLiteral("dd-MM-yyyy"));
                t[LbNazwa] = q.FieldByName(QStringLiteral("nazwa")).AsString();
                const int id = q.FieldByName(QStringLiteral("id_wynik")).AsInteger();
                t[LbId] = QString::number(id);
                t[LbWartosc] = q.FieldByName(QStringLiteral("wartosc")).AsString();
                // The day is also kept as a number, so that opening a group never has to parse the
                // displayed date. An invalid date is kept as 0.
                t[LbDzien] = QString::number(data.isValid() ? NumerDnia(data) : 0);
                // A group without a visit gets an empty cell here; IdWizytyZTekstu turns the cell
                // back into an id wherever the visit matters.
                t[LbIdWizyty] = wizyta.IsNull() ? QString() : wizyta.AsString();
                auto* it = new QTreeWidgetItem(t);
                it->setTextAlignment(LbData, Qt::AlignRight | Qt::AlignVCenter);
                ListViewBadaLabListaCustomDrawItem(it);
                if (id == idWybranej)
                    wybrana = it;
                pozycje << it;
            }
            const QSignalBlocker b(ListViewBadaLabLista);
            ListViewBadaLabLista->addTopLevelItems(pozycje);
        } catch (const std::exception&) {
            // The list shows what was read.
        }
    }
    if (wybrana) {
        // The list's signals are no longer blocked here, so this selection reaches
        // ListViewBadaLabListaSelectItem and opens the group, or keeps it untouched if it is the
        // open one.
        ListViewBadaLabLista->setCurrentItem(wybrana);
        wybrana->setSelected(true);
        ListViewBadaLabLista->scrollToItem(wybrana);
    } else if (IdGrupyBadanLab == -1) {
        // With nothing to select and no group open, no selection signal comes, so the handler is
        // called directly to put the right side into its empty state. An open group is left alone
        // to keep what was typed.
        ListViewBadaLabListaSelectItem(ListViewBadaLabLista);
    }
    ButtonDrukujBadaniaLab->setEnabled(ListViewBadaLabLista->topLevelItemCount() > 0);
    UstawTytulStrony(AdvOfficePageBadaniaLab, TytulZLiczba(kTytulLab, ListViewBadaLabLista->topLevelItemCount()));
}

// False when no group is open. Otherwise the answer depends on the laboratory right, on the
// group's visit against the current one, and on the setting about data of earlier visits. It reads
// IdGrupyBadanLab and IdWizytyGrupyBadanLab, so both must be set before anyone asks.
bool TFormDaneWizyty::EdycjaGrupyDozwolona() const
{
    return IdGrupyBadanLab != -1
           && MoznaZmienicWiersz(PrawoLaboratorium, IdWizytyGrupyBadanLab, IdWizyty,
                                 WartoscPozwala(WartosciUruchomienia.EdycjaDanychPoprzednichWizyt));
}

// Tells whether the caller may leave the open group: true when there was nothing to save, when the
// user declined and when the save succeeded. False means a failed save, already reported.
// ZmianyBadanLab is not cleared here; ListViewBadaLabListaSelectItem does that when it moves on.
bool TFormDaneWizyty::ZapytajOZapisGrupy()
{
    if (IdGrupyBadanLab == -1 || !ZmianyBadanLab)
        return true;
    if (!K().ZapytajTak(QStringLiteral("Pytanie"),
                        QStringLiteral("Czy zapisać zmiany wprowadzonych badań laboratoryjnych?")))
        return true;
    if (ZapiszGrupeBadan(IdGrupyBadanLab))
        return true;
    K().Pokaz(OdmowaZapisuGrupy.isEmpty() ? kBladZapisu : OdmowaZapisuGrupy);
    return false;
}

// Switches the right side to the selected row in a fixed order: the open group selected again is
// kept, pending changes are offered for saving, the old state is dropped, and then the new group
// is read and shown. It is also called directly, with nothing selected, to empty the panel.
void TFormDaneWizyty::ListViewBadaLabListaSelectItem(QObject*)
{
    QTreeWidgetItem* it = Zaznaczona(ListViewBadaLabLista);
    // The open group selected again (a reload) keeps what is being typed into it.
    if (it && IdGrupyBadanLab != -1 && it->text(LbId) == QString::number(IdGrupyBadanLab)) {
        PanelBadan->setVisible(EdycjaGrupyDozwolona());
        return;
    }
    if (IdGrupyBadanLab != -1 && ZmianyBadanLab && !ZapytajOZapisGrupy()) {
        // The values were not stored: the group stays open and changed, its row selected again.
        const QSignalBlocker b(ListViewBadaLabLista);
        ListViewBadaLabLista->clearSelection();
        if (QTreeWidgetItem* otwarta = GrupaOId(ListViewBadaLabLista, IdGrupyBadanLab)) {
            ListViewBadaLabLista->setCurrentItem(otwarta);
            otwarta->setSelected(true);
        }
        ButtonBadanieLabZapisz->setEnabled(true);
        return;
    }
    const bool s = it != nullptr;
    ButtonBadanieLabUsun->setEnabled(s);
    // From here on the previous group is gone: its changes were saved or declined. Clearing the
    // flag before the new group is shown keeps old changes from being credited to it.
    IdGrupyBadanLab = -1;
    ZmianyBadanLab = false;
    AdvStringGrid1->setVisible(s);
    PanelDanychGrupy->setVisible(s);
    PanelBadan->setVisible(s);
    if (!s) {
        GroupBoxGrupaBadan->setTitle(QStringLiteral("Wybierz grupę badań"));
        // Dropping the rows must not look like an edit or a cell change.
        const QSignalBlocker b(AdvStringGrid1);
        AdvStringGrid1->setRowCount(0);
        ButtonBadanieLabZapisz->setEnabled(false);
        ButtonBadanieItemAdd->setEnabled(false);
        ButtonBadanieItemDelete->setEnabled(false);
        return;
    }
    GroupBoxGrupaBadan->setTitle(QStringLiteral("Grupa badań"));
    const int id = it->text(LbId).toInt();
    // The tab starts from the group as it is now, not as the list read it a while ago.
    QString tekst = it->text(LbWartosc);
    QString nazwa = it->text(LbNazwa);
    QDate data = DataZNumeru(it->text(LbDzien).toInt());
    // Emptied before the read, so that values of the previously opened group can never be compared
    // with this one in a save.
    GrupaBadanOdczytana.clear();
    if (MirDM) {
        try {
            mir::TADOQuery q(&MirDM->ADOBazaMirovel);
            q.SetSQL(QStringLiteral("select wartosc, nazwa, data from wyniki where id_wynik = :id and typ = 3"));
            q.ParamByName(QStringLiteral("id")) = id;
            q.Open();
            if (!q.Eof()) {
                // The raw database values in the order wartosc, nazwa, data. GrupaBadanPokazana
                // uses the same order, and ZapiszGrupeBadan relies on the indexes 0, 1 and 2 in
                // both.
                GrupaBadanOdczytana = {q.FieldByName(QStringLiteral("wartosc")).Value(),
                                       q.FieldByName(QStringLiteral("nazwa")).Value(),
                                       q.FieldByName(QStringLiteral("data")).Value()};
                tekst = q.FieldByName(QStringLiteral("wartosc")).AsString();
                nazwa = q.FieldByName(QStringLiteral("nazwa")).AsString();
                data = q.FieldByName(QStringLiteral("data")).AsDateTime().date();
            }
        } catch (const std::exception&) {
            // shown as listed; the save finds the row as it is
        }
    }
    // The shown values are brought to the form the save will produce: the text is parsed and put
    // together again, the date becomes an ISO day. A stored text that merely differs in form is
    // thus not taken for a change, and editing just the name leaves wartosc out of the update.
    GrupaBadanPokazana = {TekstGrupyBadan(BadaniaZTekstu(tekst)), nazwa, mir::DataNaIsoDzien(data)};
    PokazGrupeBadan(id, IdWizytyZTekstu(it->text(LbIdWizyty)), tekst, nazwa, data);
    ButtonBadanieLabZapisz->setEnabled(ZmianyBadanLab);
    const bool zmiana = MoznaZmienicWiersz(PrawoLaboratorium, IdWizytyZTekstu(it->text(LbIdWizyty)), IdWizyty,
                                           WartoscPozwala(WartosciUruchomienia.EdycjaDanychPoprzednichWizyt));
    ButtonBadanieLabUsun->setEnabled(zmiana);
    // Must come before UstawPrzyciskUsunBadanie, which reads this button's enabled state as the
    // permission to edit.
    ButtonBadanieItemAdd->setEnabled(zmiana);
    UstawPrzyciskUsunBadanie();
}

// Makes the group the open one and fills the right side. The ids are set before the rows are
// built, because UstawWierszBadania asks EdycjaGrupyDozwolona through AdvStringGrid1CanEditCell,
// and that answer depends on them.
void TFormDaneWizyty::PokazGrupeBadan(int id, int idWizytyGrupy, const QString& tekst, const QString& nazwa,
                                      const QDate& data)
{
    // Covers setDate() below, whose signal the grid's blocker does not stop;
    // AdvStringGrid1EditChange ignores calls while this is true. It has to be lowered at the end,
    // or the user's own edits would go unnoticed.
    m_wypelnianieGrupy = true;
    IdGrupyBadanLab = id;
    IdWizytyGrupyBadanLab = idWizytyGrupy;
    const QList<BadanieLab> badania = BadaniaZTekstu(tekst);
    {
        const QSignalBlocker b(AdvStringGrid1);
        AdvStringGrid1->clearContents();
        AdvStringGrid1->setRowCount(badania.size());
        for (int i = 0; i < badania.size(); ++i)
            UstawWierszBadania(i, badania[i].Nazwa, badania[i].Wartosc, badania[i].Uwagi);
    }
    AdvStringGrid1->setVisible(true);
    DateTimePickerDataGrupyBadan->setDate(data);
    AdvEditGrupa->setText(nazwa);
    const bool edycja = EdycjaGrupyDozwolona();
    DateTimePickerDataGrupyBadan->setEnabled(edycja);
    AdvEditGrupa->setEnabled(edycja);
    // Editing is closed off twice for a read-only group: here for the whole grid and in the flags
    // of each cell. Selecting cells still works.
    AdvStringGrid1->setEditTriggers(edycja ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                                 | QAbstractItemView::AnyKeyPressed
                                           : QAbstractItemView::NoEditTriggers);
    PanelDanychGrupy->setVisible(true);
    PanelBadan->setVisible(edycja);
    ButtonBadanieLabZapisz->setEnabled(ZmianyBadanLab);
    m_wypelnianieGrupy = false;
}

// The row must already exist in the grid, since setItem() does nothing beyond the last row. Each
// call creates three new items, which the table takes over, deleting those they replace. Callers
// block the grid's signals first.
void TFormDaneWizyty::UstawWierszBadania(int wiersz, const QString& nazwa, const QString& wartosc, const QString& uwagi)
{
    const bool edycja = AdvStringGrid1CanEditCell(wiersz, 0);
    const QColor tlo(0xFF, 0xFF, 0xE1);
    const QString teksty[] = {nazwa, wartosc, uwagi};
    for (int k = 0; k < 3; ++k) {
        auto* it = new QTableWidgetItem(teksty[k]);
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (edycja)
            f |= Qt::ItemIsEditable;
        it->setFlags(f);
        if (k == 1) {
            it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            QFont fo = it->font();
            fo.setBold(true);
            it->setFont(fo);
        }
        if (k > 0)
            it->setBackground(tlo);
        AdvStringGrid1->setItem(wiersz, k, it);
    }
    AdvStringGrid1->setRowHeight(wiersz, 25);
}

// The permission belongs to the whole group, so the row and column do not matter.
bool TFormDaneWizyty::AdvStringGrid1CanEditCell(int, int) const { return EdycjaGrupyDozwolona(); }

// The common end of all edits by hand: grid cells, date and name. Changes made while a group is
// being filled in, or with no group open, do not count.
void TFormDaneWizyty::AdvStringGrid1EditChange(QObject*)
{
    if (m_wypelnianieGrupy || IdGrupyBadanLab == -1)
        return;
    ZmianyBadanLab = true;
    ButtonBadanieLabZapisz->setEnabled(ZmianyBadanLab);
}

void TFormDaneWizyty::DateTimePickerDataGrupyBadanChange(QObject* sender) { AdvStringGrid1EditChange(sender); }

void TFormDaneWizyty::AdvStringGrid1SelectCell(QObject*) { UstawPrzyciskUsunBadanie(); }

// A test can be deleted when the group may be edited, a group is selected and the grid has a
// current cell; currentRow() is -1 without one. Called by hand wherever the grid changes with its
// signals blocked.
void TFormDaneWizyty::UstawPrzyciskUsunBadanie()
{
    ButtonBadanieItemDelete->setEnabled(ButtonBadanieItemAdd->isEnabled() && Zaznaczona(ListViewBadaLabLista)
                                        && AdvStringGrid1->currentRow() >= 0);
}

void TFormDaneWizyty::ButtonBadanieLabZapiszClick(QObject*)
{
    if (IdGrupyBadanLab != -1 && ZmianyBadanLab) {
        // After a failed save the flag stays set, so the button remains enabled and the user can
        // try again with the same values.
        if (ZapiszGrupeBadan(IdGrupyBadanLab))
            ZmianyBadanLab = false;
        else
            K().Pokaz(OdmowaZapisuGrupy.isEmpty() ? kBladZapisu : OdmowaZapisuGrupy);
    }
    ButtonBadanieLabZapisz->setEnabled(ZmianyBadanLab);
}

// Writes the grid, date and name of the open group to its row in wyniki. It leaves ZmianyBadanLab
// to the callers, who clear it on true. On a refusal by the write itself the reason is put into
// OdmowaZapisuGrupy for them to show.
bool TFormDaneWizyty::ZapiszGrupeBadan(int idGrupy)
{
    if (!MirDM || idGrupy == -1)
        return false;
    QList<BadanieLab> badania;
    for (int w = 0; w < AdvStringGrid1->rowCount(); ++w)
        badania.append({TekstKomorki(AdvStringGrid1, w, 0), TekstKomorki(AdvStringGrid1, w, 1),
                        TekstKomorki(AdvStringGrid1, w, 2)});
    const QString tekst = TekstGrupyBadan(badania);
    const QDate data = DateTimePickerDataGrupyBadan->date();
    const QString nazwa = AdvEditGrupa->text();
    // A group deleted meanwhile elsewhere is not written anew under another id: the save fails.
    try {
        mir::TADOQuery q(&MirDM->ADOBazaMirovel);
        q.SetSQL(QStringLiteral("select count(*) as ile from wyniki where id_wynik = :id and typ=3 and IDPAC = :p"));
        // The row is looked up with its patient and type, not by id alone, so a row that no longer
        // belongs to this patient's laboratory results also ends the save.
        q.ParamByName(QStringLiteral("id")) = idGrupy;
        q.ParamByName(QStringLiteral("p")) = IdPacjenta();
        q.Open();
        if (q.FieldByName(QStringLiteral("ile")).AsInteger() != 1)
            return false;
    } catch (const std::exception&) {
        return false;
    }
    // Only what the user changed from what the tab showed, and only while the row still holds what was read
    // when the group was opened: another station may have changed the group since.
    const QString nowaData = mir::DataNaIsoDzien(data);
    QList<mir::PoleOkna> pola;
    // Each field carries three values: as read from the database, as shown on opening, and as it
    // is now. The last two decide whether the field is written at all; the first is what the row
    // is expected to still hold.
    if (tekst != GrupaBadanPokazana.value(0))
        pola << mir::PoleOkna{QStringLiteral("wartosc"), QStringLiteral("Wyniki badań"), GrupaBadanOdczytana.value(0),
                              GrupaBadanPokazana.value(0), tekst, [](const QVariant& v) {
                                  return OpisGrupyBadan(BadaniaZTekstu(v.isNull() ? QString() : v.toString()));
                              }};
    // A name longer than the groups' names are stored with is refused, and stays in the tab to be shortened.
    if (!nazwa.isEmpty() && nazwa != GrupaBadanPokazana.value(1))
        pola << mir::PoleOkna{QStringLiteral("nazwa"), QStringLiteral("Grupa"), GrupaBadanOdczytana.value(1),
                              GrupaBadanPokazana.value(1), nazwa, nullptr, kDlugoscNazwyWyniku};
    if (nowaData != GrupaBadanPokazana.value(2))
        pola << mir::PoleOkna{QStringLiteral("data"), QStringLiteral("Data"), GrupaBadanOdczytana.value(2),
                              GrupaBadanPokazana.value(2), nowaData};
    // Cleared before the attempt, so that the reason of an earlier refusal is not shown for this
    // one.
    OdmowaZapisuGrupy.clear();
    try {
        mir::ZapiszPolaOkna(MirDM->ADOBazaMirovel, QStringLiteral("wyniki"), QStringLiteral("id_wynik"), idGrupy, pola);
    } catch (const mir::KonfliktZapisu& e) {
        OdmowaZapisuGrupy = QString::fromStdString(e.what());
        // The fields changed elsewhere are as they are now: saving again applies what the user typed.
        for (const mir::ZmienionePole& z : e.Pola()) {
            // Turns the column name into its place in the two remembered lists; a column outside
            // these three is passed over.
            const int i = QStringList{QStringLiteral("wartosc"), QStringLiteral("nazwa"), QStringLiteral("data")}
                              .indexOf(z.kolumna);
            if (i < 0 || i >= GrupaBadanOdczytana.size())
                continue;
            // Example: the name was A on opening, the user typed B, and another station stored C.
            // The first save is refused and both remembered names become C. On the next save B
            // still differs from C, so the name is written, now against C.
            GrupaBadanOdczytana[i] = z.wartosc;
            const QString t = z.wartosc.isNull() ? QString() : z.wartosc.toString();
            // Same forms as on opening, so that the next comparison is like with like. For the
            // date the first ten characters are enough: 2024-03-05T00:00:00 gives 2024-03-05.
            GrupaBadanPokazana[i] = i == 0   ? TekstGrupyBadan(BadaniaZTekstu(t))
                                    : i == 1 ? t
                                             : mir::DataNaIsoDzien(QDate::fromString(t.left(10), Qt::ISODate));
        }
        return false;
    } catch (const mir::WierszUsuniety& e) {
        OdmowaZapisuGrupy = QString::fromStdString(e.what());
        return false;
    } catch (const mir::TekstZaDlugi& e) {
        OdmowaZapisuGrupy = QString::fromStdString(e.what());
        return false;
    } catch (const std::exception&) {
        return false;
    }
    // Written: the next save of the open group compares with these.
    for (const mir::PoleOkna& p : pola) {
        const int i = QStringList{QStringLiteral("wartosc"), QStringLiteral("nazwa"), QStringLiteral("data")}
                          .indexOf(p.kolumna);
        // Taken from pola after the write, for the written fields alone; the others keep what was
        // remembered on opening.
        GrupaBadanOdczytana[i] = p.odczytana;
        GrupaBadanPokazana[i] = p.teraz.toString();
    }
    // The list row is brought up to date because printing takes its data from there. A changed
    // date does not move the row; the order follows the date again at the next WczytajBadaniaLab.
    if (QTreeWidgetItem* it = GrupaOId(ListViewBadaLabLista, idGrupy)) {
        it->setText(LbWartosc, tekst);
        it->setText(LbDzien, QString::number(NumerDnia(data)));
        it->setText(LbData, data.toString(QStringLiteral("dd-MM-yyyy")));
        // An empty name is not written to the database either, so the row keeps showing the stored
        // one.
        if (!nazwa.isEmpty())
            it->setText(LbNazwa, nazwa);
    }
    ButtonBadanieLabZapisz->setEnabled(ZmianyBadanLab);
    return true;
}

// Unlike single tests, a new group is stored at once, with the test names chosen in the dictionary
// and empty values. The list is then read again and the new group opened for filling in.
// Cancelling the dictionary adds nothing.
void TFormDaneWizyty::ButtonBadanieLabDodajClick(QObject*)
{
    if (!MirDM || !WizytaZapisanaDlaDokumentu())
        return;
    if (IdGrupyBadanLab != -1 && ZmianyBadanLab
        && K().ZapytajTak(QStringLiteral("Pytanie"),
                          QStringLiteral("Czy zapisać zmiany wprowadzonych badań laboratoryjnych?"))) {
        if (!ZapiszGrupeBadan(IdGrupyBadanLab)) {
            K().Pokaz(OdmowaZapisuGrupy.isEmpty() ? kBladZapisu : OdmowaZapisuGrupy);
            return;
        }
        // The saved group stops being the open one, so the selection made after the reload does
        // not ask about its changes again.
        IdGrupyBadanLab = -1;
        ZmianyBadanLab = false;
    }
    UslugiWizyt* w = RejestrUslug().wizyty;
    const uslugi::WynikSlownika wynik = WybierzZeSlownikaLab(*w, true, this);
    if (!wynik.Wstawiono)
        return;
    QList<BadanieLab> badania;
    // Names pass through the same function here and when single tests are added, so both ways put
    // them into a group in one form.
    for (const QString& n : wynik.PozycjeGrupy)
        badania.append({NazwaBadaniaWJednejLinii(n), QString(), QString()});
    // Filled in by ZapiszWynik and then used as the row to select. It starts as -1, which stands
    // for no group throughout this window.
    int idNowego = -1;
    ZapiszWynik(*MirDM, IdPacjenta(), IdWizyty, -1, 3, -1, wynik.WybranaGrupa, TekstGrupyBadan(badania), idNowego);
    WczytajBadaniaLab(IdPacjenta(), idNowego);
    ButtonBadanieLabZapisz->setEnabled(ZmianyBadanLab);
}

// Adds the chosen tests as rows at the end of the open group, with empty values. They exist in the
// grid alone until ZapiszGrupeBadan writes the whole group.
void TFormDaneWizyty::ButtonBadanieItemAddClick(QObject*)
{
    UslugiWizyt* w = RejestrUslug().wizyty;
    if (!w || IdGrupyBadanLab == -1 || !EdycjaGrupyDozwolona())
        return;
    const uslugi::WynikSlownika wynik = WybierzZeSlownikaLab(*w, false, this);
    if (!wynik.Wstawiono)
        return;
    for (const QString& n : wynik.Wybrane) {
        // The old row count is the index of the new row: with 4 rows, the fifth is row 4. The grid
        // is enlarged before the cells are set, as UstawWierszBadania needs an existing row.
        const int r = AdvStringGrid1->rowCount();
        const QSignalBlocker b(AdvStringGrid1);
        AdvStringGrid1->setRowCount(r + 1);
        UstawWierszBadania(r, NazwaBadaniaWJednejLinii(n), QString(), QString());
    }
    // Set by hand, because the blocked signals kept AdvStringGrid1EditChange from noticing the new
    // rows.
    ZmianyBadanLab = true;
    ButtonBadanieLabZapisz->setEnabled(ZmianyBadanLab);
    UstawPrzyciskUsunBadanie();
}

// Removes the test from the grid only; the stored group changes with the next save, and declining
// that save keeps the test in the database.
void TFormDaneWizyty::BadanieLabItemDelete(QObject*)
{
    const int r = AdvStringGrid1->currentRow();
    if (!Zaznaczona(ListViewBadaLabLista) || r < 0 || !EdycjaGrupyDozwolona())
        return;
    if (!K().ZapytajTak(QStringLiteral("Pytanie"), QStringLiteral("Czy chcesz usunąć wybrane badanie?")))
        return;
    {
        // With the signals blocked neither the change flag nor the delete button follows the
        // removal, so both are updated below.
        const QSignalBlocker b(AdvStringGrid1);
        AdvStringGrid1->removeRow(r);
    }
    ZmianyBadanLab = true;
    ButtonBadanieLabZapisz->setEnabled(true);
    UstawPrzyciskUsunBadanie();
}

// Deletes the whole group from the database right away, without waiting for a save. Only groups of
// the current visit can go: for another visit's group a message is shown, even where the settings
// allow editing it.
void TFormDaneWizyty::ButtonBadanieLabUsunClick(QObject*)
{
    QTreeWidgetItem* it = Zaznaczona(ListViewBadaLabLista);
    if (!it)
        return;
    if (IdWizytyZTekstu(it->text(LbIdWizyty)) != IdWizyty) {
        K().Pokaz(QStringLiteral("Nie można usunąć danych wprowadzonych podczas innej wizyty!"));
    } else if (K().ZapytajTak(QStringLiteral("Pytanie"),
                              QStringLiteral("Czy chcesz usunąć wybraną grupę badań laboratoryjnych?"))) {
        if (WykonajSQL(QStringLiteral("delete from wyniki where id_wynik=?"), false, {it->text(LbId).toInt()})) {
            // Cleared before the handler below runs, or it would offer to save changes to a group
            // that no longer exists.
            IdGrupyBadanLab = -1;
            ZmianyBadanLab = false;
            {
                // No other group is opened in its place.
                const QSignalBlocker b(ListViewBadaLabLista);
                // Deleting the item also takes it out of the tree, which may then make a
                // neighbouring row current. The selection is emptied while signals are still
                // blocked, and the handler is called once afterwards to clear the right side.
                delete it;
                ListViewBadaLabLista->clearSelection();
                ListViewBadaLabLista->setCurrentItem(nullptr);
            }
            ListViewBadaLabListaSelectItem(ListViewBadaLabLista);
        }
    }
    ButtonBadanieLabZapisz->setEnabled(ZmianyBadanLab);
    ButtonDrukujBadaniaLab->setEnabled(ListViewBadaLabLista->topLevelItemCount() > 0);
    UstawTytulStrony(AdvOfficePageBadaniaLab, TytulZLiczba(kTytulLab, ListViewBadaLabLista->topLevelItemCount()));
}

// Bold marks the groups entered in the current visit; with IdWizyty at -1 no row is bold. The font
// is set once, when WczytajBadaniaLab creates the row, and not at each repaint.
void TFormDaneWizyty::ListViewBadaLabListaCustomDrawItem(QTreeWidgetItem* item)
{
    const bool pogrubiona = IdWizyty != -1 && IdWizytyZTekstu(item->text(LbIdWizyty)) == IdWizyty;
    for (int k = 0; k < LbKolumn; ++k) {
        QFont f = item->font(k);
        f.setBold(pogrubiona);
        item->setFont(k, f);
    }
}

// Prints all listed groups from the list's cells, not from the grid, so typed values appear there
// once ZapiszGrupeBadan has copied them to the row.
void TFormDaneWizyty::DrukujBadaniaLab(QObject*)
{
    UslugiWydrukow* u = RejestrUslug().wydruki;
    if (!MirDM)
        return;
    uslugi::TFormCreateWydruk& f = u->FormCreateWydruk();
    f.UstawPacjentaDokumentacji(false, -1, QString());
    UstawNaglowekIStopke();
    QString pesel, adres;
    // The patient query may be closed or empty; PESEL and the address then stay blank and the
    // summary is still prepared.
    if (MirDM->ADOQPacjenci.Active() && !MirDM->ADOQPacjenci.IsEmpty()) {
        pesel = MirDM->ADOQPacjenci.FieldByName(QStringLiteral("PESEL")).AsString();
        adres = AdresPacjenta(*MirDM, MirDM->ADOQPacjenci, true, true);
    }
    QList<uslugi::GrupaBadanWydruku> grupy;
    // The summary keeps the list's order, and the results are passed on as the stored text,
    // without being parsed here.
    for (int i = 0; i < ListViewBadaLabLista->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = ListViewBadaLabLista->topLevelItem(i);
        grupy.append({it->text(LbData), it->text(LbNazwa), it->text(LbWartosc)});
    }
    f.PrzygotujZestawienieBadanLab(NazwiskoImiePacjenta(*MirDM, false), pesel, adres, grupy);
    f.PodgladWydruku(false, QString(), -1, true, false);
}
