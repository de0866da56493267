// The visit window: the visit's observations (a pregnancy and its end), entered on the observation tab of
// the sick-leave window, listed, changed and withdrawn together with their reporting status.
#include "data/db/MirovelBazaModule.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/raport/RaportForm.h"
#include "data/slowniki/RekordyPacjenta.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiFormularzy.h"
#include "shell/StronyWWW.h"
#include "visits/Procedury.h"
#include "visits/RegulyWizyty.h"
#include "visits/ui/TFormDaneWizyty.h"

#include <QtGui/QFont>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include <iterator>

namespace {

// The columns an observation's form edits, in the order ZapiszObserwacje gives their values.
const char* const KolumnyObserwacji[] = {"kod_procedury", "nazwa_proc", "dotyczy", "opis_proc", "typ_proc"};
// Their names in a refused save's message.
const char* const EtykietyObserwacji[] = {"Kod", "Nazwa", "Dotyczy", "Opis", "Rodzaj"};

}  // namespace

namespace {

// Column numbers of the observation list; KKolumn is their count. KUkryta is hidden and carries
// the row's ids and status as item data, so the visible columns hold only text.
enum { KUkryta, KData, KDotyczy, KTyp, KInformacje, KKolumn };

// Rebuilds the reporting data of a row from the roles WczytajObserwacje stored in its hidden
// column. It tells the state at the time the list was read, not the present state of the table.
WierszZM WierszObserwacji(const QTreeWidgetItem* it)
{
    WierszZM w;
    w.IdWizyty = it->data(KUkryta, TFormDaneWizyty::RolaIdWizyty).toInt();
    w.Status = it->data(KUkryta, TFormDaneWizyty::RolaStatus).toInt();
    w.RefID = it->data(KUkryta, TFormDaneWizyty::RolaRefID).toString();
    return w;
}

}  // namespace

// Creates the controls of the observation tab and wires them to their handlers. It has to run
// before WczytajObserwacje, which uses the list, the check box and the buttons without testing
// them.
void TFormDaneWizyty::UtworzStroneObserwacji()
{
    QWidget* s = AdvOfficePageObserwacje;
    ListViewObservation = new QTreeWidget(s);
    ListViewObservation->setObjectName(QStringLiteral("ListViewObservation"));
    ListViewObservation->setColumnCount(KKolumn);
    ListViewObservation->setHeaderLabels({QString(), QStringLiteral("Data"), QStringLiteral("Dotyczy"),
                                          QStringLiteral("Typ"), QStringLiteral("Dodatkowe informacje")});
    ListViewObservation->setColumnHidden(KUkryta, true);
    ListViewObservation->setColumnWidth(KData, 80);
    ListViewObservation->setColumnWidth(KDotyczy, 110);
    ListViewObservation->setColumnWidth(KTyp, 140);
    ListViewObservation->setColumnWidth(KInformacje, 210);
    ListViewObservation->setRootIsDecorated(false);
    ListViewObservation->setSelectionMode(QAbstractItemView::SingleSelection);
    ListViewObservation->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListViewObservation->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QPalette paleta = ListViewObservation->palette();
    paleta.setBrush(QPalette::Base, paleta.brush(QPalette::ToolTipBase));
    ListViewObservation->setPalette(paleta);

    auto przycisk = [s](const char* nazwa, const QString& tekst) {
        auto* p = new QPushButton(tekst, s);
        p->setObjectName(QLatin1String(nazwa));
        // Push buttons in a dialog are auto-default in Qt, so without this Enter pressed in a
        // field could set one off.
        p->setAutoDefault(false);
        return p;
    };
    ButtonObservationAdd = przycisk("ButtonObservationAdd", QStringLiteral("Dodaj"));
    ButtonObservationEdit = przycisk("ButtonObservationEdit", QStringLiteral("Edytuj"));
    ButtonObservationDel = przycisk("ButtonObservationDel", QStringLiteral("Usuń"));
    CheckBoxObsZWszystkich = new QCheckBox(QStringLiteral("Z wszystkich wizyt"), s);
    CheckBoxObsZWszystkich->setObjectName(QStringLiteral("CheckBoxObsZWszystkich"));
    // With another kind of layout on the page, the controls still exist and work as its children
    // but are not arranged.
    if (auto* l = qobject_cast<QVBoxLayout*>(s->layout())) {
        auto* r = new QHBoxLayout;
        r->addWidget(ButtonObservationAdd);
        r->addWidget(ButtonObservationEdit);
        r->addWidget(ButtonObservationDel);
        r->addStretch(1);
        r->addWidget(CheckBoxObsZWszystkich);
        l->addLayout(r);
        l->addWidget(ListViewObservation, 1);
    }
    // No selection signal has come yet, so the starting state of the buttons is set by hand.
    ListViewObservationSelectItem(ListViewObservation);

    connect(ButtonObservationAdd, &QPushButton::clicked, this, [this] { DodajObservation(ButtonObservationAdd); });
    connect(ButtonObservationEdit, &QPushButton::clicked, this, [this] { EdycjaObseravtion(ButtonObservationEdit); });
    connect(ButtonObservationDel, &QPushButton::clicked, this, [this] { UsunObservatio(ButtonObservationDel); });
    connect(ListViewObservation, &QTreeWidget::itemDoubleClicked, this,
            [this] { EdycjaObseravtion(ListViewObservation); });
    connect(ListViewObservation, &QTreeWidget::itemSelectionChanged, this,
            [this] { ListViewObservationSelectItem(ListViewObservation); });
    // Any click reloads, whatever the box then shows.
    connect(CheckBoxObsZWszystkich, &QCheckBox::clicked, this,
            [this] { WczytajObserwacje(IdPacjenta(), IdWizyty, -1); });
}

// Editing and deleting need a selected row of the open visit; rows of other visits can only be
// looked at. Adding depends on the right alone, since DodajObservation saves a new visit itself.
// An empty selection gives a null item, which switches both row buttons off.
void TFormDaneWizyty::ListViewObservationSelectItem(QObject*)
{
    const QTreeWidgetItem* it = ListViewObservation->selectedItems().value(0);
    const bool tejWizyty = it && IdWizyty != -1 && WierszObserwacji(it).IdWizyty == IdWizyty;
    ButtonObservationAdd->setEnabled(PrawoEdycjiObserwacji);
    ButtonObservationEdit->setEnabled(PrawoEdycjiObserwacji && tejWizyty);
    ButtonObservationDel->setEnabled(PrawoEdycjiObserwacji && tejWizyty);
}

// Lists the patient's rows of type 2000. The visit passed as idWizyty counts as the open one, and
// wiersz is the id_procedury to select afterwards; -1 selects none.
void TFormDaneWizyty::WczytajObserwacje(int idPacjenta, int idWizyty, int wiersz)
{
    ListViewObservation->clear();
    int wierszyWMocy = 0;
    QTreeWidgetItem* wybrany = nullptr;
    if (MirDM && MirDM->ADOBazaMirovel.Connected()) {
        const bool wszystkie = CheckBoxObsZWszystkich->isChecked();
        try {
            mir::TADOQuery q(&MirDM->ADOBazaMirovel);
            q.SetSQL(QStringLiteral("select id_procedury, ID_PROC_WIZYTA, kod_procedury, nazwa_proc, dotyczy, ZMRefID,"
                                    " ZMStatus from procedury where typ_proc = 2000 and IDPAC_PROC = :p"
                                    " order by ID_PROC_WIZYTA desc, id_procedury desc"));
            q.ParamByName(QStringLiteral("p")) = idPacjenta;
            q.Open();
            QList<QTreeWidgetItem*> pozycje;
            for (; !q.Eof(); q.Next()) {
                WierszZM w;
                w.IdWizyty = q.FieldByName(QStringLiteral("ID_PROC_WIZYTA")).AsInteger();
                w.Status = q.FieldByName(QStringLiteral("ZMStatus")).AsInteger();
                w.RefID = q.FieldByName(QStringLiteral("ZMRefID")).AsString();
                const WygladWiersza g = WygladWierszaZM(w, idWizyty);
                // Two conditions must both hold: the row's reporting state allows it to be seen,
                // and the check box admits its visit.
                if (!g.Widoczny || !CzyPokazacPozycje(w.IdWizyty, wszystkie))
                    continue;
                auto* it = new QTreeWidgetItem;
                // The date of another visit's row comes from the visits already held in
                // WizytyPacjenta, not from the query. A visit missing there leaves a single space;
                // rows of the open visit get no date text.
                if (w.IdWizyty != idWizyty) {
                    QString data;
                    for (const MyPair& p : WizytyPacjenta)
                        if (p.Id == w.IdWizyty) {
                            data = p.Tekst;
                            break;
                        }
                    it->setText(KData, data + QLatin1Char(' '));
                }
                it->setText(KDotyczy, q.FieldByName(QStringLiteral("kod_procedury")).AsString());
                it->setText(KTyp, q.FieldByName(QStringLiteral("nazwa_proc")).AsString());
                it->setText(KInformacje, q.FieldByName(QStringLiteral("dotyczy")).AsString());
                const int id = q.FieldByName(QStringLiteral("id_procedury")).AsInteger();
                it->setData(KUkryta, RolaIdWiersza, id);
                it->setData(KUkryta, RolaIdWizyty, w.IdWizyty);
                it->setData(KUkryta, RolaRefID, w.RefID);
                it->setData(KUkryta, RolaStatus, w.Status);
                QFont f = ListViewObservation->font();
                f.setBold(g.Pogrubiony);
                const QBrush kolor =
                    g.Czerwony ? QBrush(Qt::red) : ListViewObservation->palette().brush(QPalette::WindowText);
                for (int k = 0; k < KKolumn; ++k) {
                    it->setFont(k, f);
                    it->setForeground(k, kolor);
                }
                if (id == wiersz)
                    wybrany = it;
                pozycje << it;
                // The title counts shown rows in force only: of three listed rows with one
                // withdrawn, it gets 2.
                if (WierszWMocy(w.Status))
                    ++wierszyWMocy;
            }
            ListViewObservation->addTopLevelItems(pozycje);
        } catch (const std::exception&) {
            // A list that cannot be read stays empty.
        }
    }
    UstawTytulStrony(AdvOfficePageObserwacje,
                     TytulZLiczba(QStringLiteral("Obserwacje"), wierszyWMocy));
    if (wybrany) {
        ListViewObservation->setCurrentItem(wybrany);
        wybrany->setSelected(true);
        ListViewObservation->scrollToItem(wybrany);
    }
    // Called directly because a reload may bring no change of selection, for example when the list
    // was and stays empty.
    ListViewObservationSelectItem(ListViewObservation);
}

// Opens the observation tab on the contents of Obserwacja and copies the answers back only after
// OK. A cancelled window returns false and leaves Obserwacja as it was. Typ and Status are not
// touched here, so the callers see to them.
bool TFormDaneWizyty::EdytujObserwacje()
{
    uslugi::TFormZwolnienieForm* okno = RejestrUslug().formularze->FormZwolnienieForm();
    // Opis holds the form's values as text and is what fills the form again. An empty one makes
    // the first argument true, as for a fresh observation.
    okno->UstawObserwacje(Obserwacja.Opis.isEmpty(), Obserwacja.Opis);
    if (okno->ShowModal() != kMrOk)
        return false;
    Obserwacja.Kod = okno->ObserwacjaKod();
    Obserwacja.Nazwa = okno->ObserwacjaNazwa();
    Obserwacja.Dotyczy = okno->ObserwacjaDotyczy();
    Obserwacja.Opis = mir::ZamienRaportNaTekst(okno->ObserwacjaWartosci());
    return true;
}

void TFormDaneWizyty::DodajObservation(QObject*)
{
    // The row needs the id of a saved visit. A new visit is therefore checked and then saved
    // first, and if either step fails, nothing is added.
    if (IdWizyty == -1 && (!SprawdzDane() || !ZapiszDane()))
        return;
    // Starts from defaults so that nothing of an earlier edit gets in. The window does not set
    // Typ, so the insert writes the default one, and the list shows only rows of type 2000.
    Obserwacja = TObserwacja();
    const QString odmowa =
        OdmowaZmianyObserwacji(ZmianaObserwacji::Dodaj, WierszZM(), IdWizyty, StatusZMWizyty(false, false, false, true));
    if (!odmowa.isEmpty()) {
        K().Pokaz(odmowa);
        return;
    }
    // A failed write, told, opens the tab again with what the user typed, until saved or given up.
    while (EdytujObserwacje())
        if (ZapiszObserwacje(-1))
            return;
}

// Changes the selected observation starting from a fresh read of its row. The four lambdas given
// to EdytujDoZapisu share w, Obserwacja and ObserwacjaOdczytana: one shows the tab, one saves, one
// reads the row again, and one merges that reading into what the user typed.
void TFormDaneWizyty::EdycjaObseravtion(QObject*)
{
    const QTreeWidgetItem* it = ListViewObservation->selectedItems().value(0);
    // Double-clicking the list lands here too, so the button's state is tested to hold back rows
    // of other visits and users without the right.
    if (!it || !ButtonObservationEdit->isEnabled() || !MirDM)
        return;
    // The id and the row data are copied out now, because ZapiszObserwacje reloads the list and
    // destroys its items. The item pointer must not be used after the first save.
    const int id = it->data(KUkryta, RolaIdWiersza).toInt();
    Obserwacja = TObserwacja();
    ObserwacjaOdczytana.clear();
    // The stored row, not the list, decides: another window may have changed it since the list was read.
    WierszZM w = WierszObserwacji(it);
    // The row as it is now into `o`, `w` and ObserwacjaOdczytana; false when it is gone or cannot be read.
    auto czytaj = [&](TObserwacja& o) {
        try {
            mir::TADOQuery q(&MirDM->ADOBazaMirovel);
            q.SetSQL(QStringLiteral("select ID_PROC_WIZYTA, kod_procedury, nazwa_proc, dotyczy, typ_proc, opis_proc,"
                                    " ZMStatus, ZMRefID from procedury where id_procedury = :id"));
            q.ParamByName(QStringLiteral("id")) = id;
            q.Open();
            if (q.Eof())
                return false;
            o.Kod = q.FieldByName(QStringLiteral("kod_procedury")).AsString();
            o.Nazwa = q.FieldByName(QStringLiteral("nazwa_proc")).AsString();
            o.Dotyczy = q.FieldByName(QStringLiteral("dotyczy")).AsString();
            o.Typ = q.FieldByName(QStringLiteral("typ_proc")).AsInteger();
            o.Opis = q.FieldByName(QStringLiteral("opis_proc")).AsString();
            o.Status = q.FieldByName(QStringLiteral("ZMStatus")).AsInteger();
            // Emptied on each read, as a second read would otherwise append five more values.
            // ZapiszObserwacje pairs these old values with the new ones by position.
            ObserwacjaOdczytana.clear();
            for (const char* k : KolumnyObserwacji)
                ObserwacjaOdczytana << q.FieldByName(QLatin1String(k)).Value();
            w.IdWizyty = q.FieldByName(QStringLiteral("ID_PROC_WIZYTA")).AsInteger();
            w.Status = o.Status;
            w.RefID = q.FieldByName(QStringLiteral("ZMRefID")).AsString();
            return true;
        } catch (const std::exception&) {
            return false;
        }
    };
    // A row that is gone or unreadable ends the edit, and the reload brings the list up to date
    // with the table.
    if (!czytaj(Obserwacja)) {
        WczytajObserwacje(IdPacjenta(), IdWizyty, -1);
        return;
    }
    const auto edytuj = [&] {
        // Checked each time the tab is about to open, against w as last read, so a status that
        // changed between two attempts can still refuse the edit.
        const QString odmowa =
            OdmowaZmianyObserwacji(ZmianaObserwacji::Edytuj, w, IdWizyty, StatusZMWizyty(false, false, false, true));
        if (!odmowa.isEmpty()) {
            K().Pokaz(odmowa);
            return false;
        }
        return EdytujObserwacje();
    };
    // The parameter stays unused because ZapiszObserwacje works on the member. The new status is
    // derived from the row as last read, and the outcome is handed back as a reason, not just as
    // success or failure.
    const auto zapisz = [&](const TObserwacja&) {
        Obserwacja.Status = StatusEdytowanejObserwacji(w);
        mir::WynikZapisu powod = mir::WynikZapisu::Zapisano;
        ZapiszObserwacje(id, &powod);
        return powod;
    };
    const auto czytajTeraz = [&]() -> std::optional<TObserwacja> {
        // Read into a separate object so that the user's entries in Obserwacja survive, while w
        // and ObserwacjaOdczytana do move on to the present row.
        TObserwacja teraz;
        if (!czytaj(teraz))
            return std::nullopt;
        return teraz;
    };
    // Each field the tab fills is merged from three values: the user's, the one the tab had shown,
    // and the one stored now. The tab does not edit Typ and Status, so these simply follow the
    // stored row.
    const auto scal = [this](const TObserwacja& pokazana, const TObserwacja& teraz) {
        mir::ScalPoleZWierszemTeraz(Obserwacja.Kod, pokazana.Kod, teraz.Kod);
        mir::ScalPoleZWierszemTeraz(Obserwacja.Nazwa, pokazana.Nazwa, teraz.Nazwa);
        mir::ScalPoleZWierszemTeraz(Obserwacja.Dotyczy, pokazana.Dotyczy, teraz.Dotyczy);
        mir::ScalPoleZWierszemTeraz(Obserwacja.Opis, pokazana.Opis, teraz.Opis);
        Obserwacja.Typ = teraz.Typ;
        Obserwacja.Status = teraz.Status;
    };
    // The tab starts from the row as it showed it, for the fields the user left.
    mir::EdytujDoZapisu(Obserwacja, edytuj, zapisz, czytajTeraz, scal);
}

// Writes Obserwacja as a new row when id is -1, otherwise as changes to row id. An update relies
// on ObserwacjaOdczytana having been filled by the read in EdycjaObseravtion. The outcome goes
// into odmowa if the caller passed one, and the list is reloaded in either case.
bool TFormDaneWizyty::ZapiszObserwacje(int id, mir::WynikZapisu* odmowa)
{
    bool ok = false;
    // The first five values must keep the order of KolumnyObserwacji, because the update matches
    // them by index; the patient's id at the end serves only the insert.
    const QVariantList pola{Obserwacja.Kod, Obserwacja.Nazwa, Obserwacja.Dotyczy, Obserwacja.Opis, Obserwacja.Typ,
                            IdPacjenta()};
    if (id == -1) {
        // Seven placeholders take the six values above and then the visit's id; the status of a
        // new row is always 0.
        ok = ZapiszZmianeRozpoznania(QStringLiteral("insert into procedury (kod_procedury, nazwa_proc, dotyczy, opis_proc,"
                                               " typ_proc, IDPAC_PROC, ID_PROC_WIZYTA, ZMStatus)"
                                               " values (?, ?, ?, ?, ?, ?, ?, 0)"),
                                pola + QVariantList{IdWizyty}, true);
        if (odmowa)
            *odmowa = ok ? mir::WynikZapisu::Zapisano : mir::WynikZapisu::Blad;
    } else {
        QList<mir::PoleOkna> zmiany;
        // Runs over the five columns, so the patient's id at index 5 is left out. At i = 2 it
        // joins dotyczy, its label, the third value read and the third value to write.
        for (int i = 0; i < int(std::size(KolumnyObserwacji)); ++i)
            zmiany << mir::PoleOkna{QLatin1String(KolumnyObserwacji[i]), QString::fromUtf8(EtykietyObserwacji[i]),
                                    ObserwacjaOdczytana.value(i), {}, pola.value(i)};
        // One withdrawn meanwhile stays so.
        ok = ZapiszZmianyProcedury(id, zmiany,
                                   QStringLiteral("ZMStatus = case when ZMStatus in (3, 10) then ZMStatus else ? end"),
                                   {Obserwacja.Status}, QStringLiteral("Wystąpił błąd podczas zapisu danych do bazy!"),
                                   false, odmowa);
    }
    // Also done after a failed write. It destroys the list's items and leaves no row selected.
    WczytajObserwacje(IdPacjenta(), IdWizyty, -1);
    return ok;
}

// Removes the selected observation after the rules and then the user have agreed. UsuniecieWiersza
// decides from the row's reporting data whether it is marked for withdrawal or deleted outright.
void TFormDaneWizyty::UsunObservatio(QObject*)
{
    const QTreeWidgetItem* it = ListViewObservation->selectedItems().value(0);
    if (!it)
        return;
    const WierszZM w = WierszObserwacji(it);
    const QString odmowa =
        OdmowaZmianyObserwacji(ZmianaObserwacji::Usun, w, IdWizyty, StatusZMWizyty(false, false, false, true));
    if (!odmowa.isEmpty()) {
        K().Pokaz(odmowa);
        return;
    }
    if (!K().ZapytajTak(QString(), QStringLiteral("Czy chcesz usunąć wybraną pozycję rejestru?")))
        return;
    // Taken from the item while it still exists; the reload at the end clears the list.
    const int id = it->data(KUkryta, RolaIdWiersza).toInt();
    // A reported observation stays, marked to be withdrawn, until the reporting has told the platform.
    const bool wycofaj = UsuniecieWiersza(w) == SkutekUsuniecia::OznaczDoWycofania;
    if (wycofaj)
        WycofajWiersz(id, QStringLiteral("Wystąpił błąd podczas zapisu danych do bazy!"), false);
    else
        ZapiszZmianeRozpoznania(QStringLiteral("delete from procedury where id_procedury = ?"), {id}, true);
    WczytajObserwacje(IdPacjenta(), IdWizyty, -1);
}
