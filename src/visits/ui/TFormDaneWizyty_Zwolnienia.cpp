// The visit window: the patient's sick-leave register. One record per visit at most; records of this visit
// can be added, edited and deleted, each leaving one line in the visit description, which is stored with
// the next save of the visit.
#include "data/db/MirovelBazaModule.h"
#include "data/db/TADOQuery.h"
#include "data/util/DataCzas.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiFormularzy.h"
#include "shell/StronyWWW.h"
#include "shell/UruchomienieModulu.h"
#include "visits/Procedury.h"
#include "visits/Zwolnienia.h"
#include "visits/ui/TFormDaneWizyty.h"

#include <QtGui/QFont>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include <iterator>

namespace {

// The columns a sick leave's form edits, in the order of its values in DodajPozycjeZwolnienia.
const char* const KolumnyZwolnienia[] = {"IDPAC", "DATA_OD", "DATA_DO", "LICZBA_DNI", "UWAGI"};
// Their labels in the sick-leave form.
const char* const EtykietyZwolnienia[] = {"Pacjent", "Zwolnienie od dnia", "Zwolnienie do dnia", "Liczba dni", "Uwagi"};
// zwolnienia.UWAGI is varchar(250); a new row is inserted without the cursor, which measures an edited one.
constexpr int kDlugoscUwag = 250;


// Puts the database or exception message under one fixed heading; the add, edit and delete paths
// all build their failure text here, whether it comes from a caught exception, the blad output of
// Exec or LastError.
QString TekstBledu(const QString& blad)
{
    return QStringLiteral("Wystąpił błąd w zapisie danych.\r\n\r\nBłąd:\r\n") + blad;
}

}  // namespace

// Builds the list, the three buttons and the total label. It has to run before WczytajZwolnienia
// or any selection handling, because those use these widgets without testing them for null. The
// layout step depends on the page already having a QVBoxLayout.
void TFormDaneWizyty::UtworzStroneZwolnien()
{
    QWidget* s = AdvOfficePageZwolnienia;
    ListViewZwolnienia = new QTreeWidget(s);
    ListViewZwolnienia->setObjectName(QStringLiteral("ListViewZwolnienia"));
    ListViewZwolnienia->setColumnCount(ZwKolumn);
    ListViewZwolnienia->setHeaderLabels({QString(), QStringLiteral("Data od"), QStringLiteral("Data do"),
                                         QStringLiteral("Liczba dni"), QStringLiteral("Uwagi")});
    // The widths are indexed by the column constant itself, so the visible columns must start at 0
    // and must not run past these five entries. A new visible column needs a width here and a
    // header label above.
    const int szerokosci[] = {180, 80, 80, 70, 170};
    for (int k = ZwWizyta; k <= ZwUwagi; ++k)
        ListViewZwolnienia->setColumnWidth(k, szerokosci[k]);
    // The hidden columns carry the row's own id, its day numbers and its visit id as text. The
    // handlers read the ids back with toInt, so these columns are the link between a list row and
    // its database record.
    for (int k = ZwId; k < ZwKolumn; ++k)
        ListViewZwolnienia->setColumnHidden(k, true);
    for (int k : {ZwOd, ZwDo, ZwDni})
        ListViewZwolnienia->headerItem()->setTextAlignment(k, Qt::AlignRight | Qt::AlignVCenter);
    ListViewZwolnienia->setRootIsDecorated(false);
    ListViewZwolnienia->setSelectionMode(QAbstractItemView::SingleSelection);
    ListViewZwolnienia->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListViewZwolnienia->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto przycisk = [s](const char* nazwa, const QString& tekst) {
        auto* p = new QPushButton(tekst, s);
        p->setObjectName(QLatin1String(nazwa));
        // Qt makes buttons in a dialog auto-default, and Enter pressed in another field could then
        // click one of them.
        p->setAutoDefault(false);
        return p;
    };
    ButtonDodajZwolnienie = przycisk("ButtonDodajZwolnienie", QStringLiteral("Dodaj"));
    ButtonEdytujZwolnienie = przycisk("ButtonEdytujZwolnienie", QStringLiteral("Edytuj"));
    ButtonUsunZwolnienie = przycisk("ButtonUsunZwolnienie", QStringLiteral("Usuń"));
    HTMLabelZwolnieniaStopka = new QLabel(s);
    HTMLabelZwolnieniaStopka->setObjectName(QStringLiteral("HTMLabelZwolnieniaStopka"));
    HTMLabelZwolnieniaStopka->setTextFormat(Qt::RichText);
    HTMLabelZwolnieniaStopka->setAlignment(Qt::AlignCenter);
    if (auto* l = qobject_cast<QVBoxLayout*>(s->layout())) {
        auto* r = new QHBoxLayout;
        r->addWidget(ButtonDodajZwolnienie);
        r->addWidget(ButtonEdytujZwolnienie);
        r->addWidget(ButtonUsunZwolnienie);
        // The total sits beside the buttons: a row of its own would make the pager taller than the window
        // leaves it.
        r->addWidget(HTMLabelZwolnieniaStopka, 1);
        l->addLayout(r);
        l->addWidget(ListViewZwolnienia, 1);
    }
    // Nothing is selected yet, so there is nothing to edit or delete; ListViewZwolnieniaSelectItem
    // turns these on when a suitable row is chosen.
    ButtonEdytujZwolnienie->setEnabled(false);
    ButtonUsunZwolnienie->setEnabled(false);

    // The non-null sender is what tells DodajPozycjeZwolnienia to add a record; editing reaches
    // the same method with nullptr.
    connect(ButtonDodajZwolnienie, &QPushButton::clicked, this,
            [this] { DodajPozycjeZwolnienia(ButtonDodajZwolnienie); });
    connect(ButtonEdytujZwolnienie, &QPushButton::clicked, this,
            [this] { EdycjaZwolnienia(ButtonEdytujZwolnienie); });
    connect(ButtonUsunZwolnienie, &QPushButton::clicked, this, [this] { UsunPozycjeZwolnienia(ButtonUsunZwolnienie); });
    // A double click takes the same route as the edit button, and EdycjaZwolnienia tests that
    // button's state, so a row that may not be edited does not open this way either.
    connect(ListViewZwolnienia, &QTreeWidget::itemDoubleClicked, this,
            [this] { EdycjaZwolnienia(ListViewZwolnienia); });
    connect(ListViewZwolnienia, &QTreeWidget::itemSelectionChanged, this,
            [this] { ListViewZwolnieniaSelectItem(ListViewZwolnienia); });
}

// Searches the patient's visits in order and returns the text of the first one with this id, or
// domyslny when the id is not among them.
QString TFormDaneWizyty::DataWizytyZListy(int idWizyty, const QString& domyslny) const
{
    for (const MyPair& p : WizytyPacjenta)
        if (p.Id == idWizyty)
            return p.Tekst;
    return domyslny;
}

// Rebuilds the whole page from the database: the rows, the day total, MaZwolnienie, the button
// states and the count in the tab title. It is called again after each write and whenever a stored
// row turns out to have changed or gone, so that the list and the one-record rule follow the
// register. The selection is lost, which is why editing and deleting are switched off first.
void TFormDaneWizyty::WczytajZwolnienia(int idPacjenta)
{
    MaZwolnienie = false;
    ListViewZwolnienia->clear();
    ButtonEdytujZwolnienie->setEnabled(false);
    ButtonUsunZwolnienie->setEnabled(false);
    // Adding depends only on the read-only state here; a second record for the same visit is
    // refused later, in DodajPozycjeZwolnienia, by means of MaZwolnienie.
    ButtonDodajZwolnienie->setEnabled(!TylkoDoOdczytu);
    SumaDniZwolnien = 0;
    if (MirDM && MirDM->ADOBazaMirovel.Connected()) {
        try {
            mir::TADOQuery q(&MirDM->ADOBazaMirovel);
            q.SetSQL(QStringLiteral("select id_zw, ID_ZW_WIZYTA, DATA_OD, DATA_DO, LICZBA_DNI, UWAGI from zwolnienia"
                                    " where IDPAC = :p order by DATA_OD desc"));
            q.ParamByName(QStringLiteral("p")) = idPacjenta;
            q.Open();
            QList<QTreeWidgetItem*> pozycje;
            const QString f = QStringLiteral("dd-MM-yyyy");
            for (; !q.Eof(); q.Next()) {
                const int wizyta = q.FieldByName(QStringLiteral("ID_ZW_WIZYTA")).AsInteger();
                const QDate od = q.FieldByName(QStringLiteral("DATA_OD")).AsDateTime().date();
                const QDate doDnia = q.FieldByName(QStringLiteral("DATA_DO")).AsDateTime().date();
                const int dni = q.FieldByName(QStringLiteral("LICZBA_DNI")).AsInteger();
                auto* it = new QTreeWidgetItem;
                // The first column stays blank for records of the open visit. For the others it
                // shows the date of their visit, or just the prefix when that visit is not in
                // WizytyPacjenta.
                if (wizyta != IdWizyty)
                    it->setText(ZwWizyta, QStringLiteral("Wizyta z dnia: ") + DataWizytyZListy(wizyta, QString()));
                it->setText(ZwOd, od.toString(f));
                it->setText(ZwDo, doDnia.toString(f));
                it->setText(ZwDni, QString::number(dni));
                it->setText(ZwUwagi, q.FieldByName(QStringLiteral("UWAGI")).AsString());
                it->setText(ZwId, QString::number(q.FieldByName(QStringLiteral("id_zw")).AsInteger()));
                it->setText(ZwNumerOd, QString::number(NumerDnia(od)));
                it->setText(ZwNumerDo, QString::number(NumerDnia(doDnia)));
                it->setText(ZwIdWizyty, QString::number(wizyta));
                for (int k : {ZwOd, ZwDo, ZwDni})
                    it->setTextAlignment(k, Qt::AlignRight | Qt::AlignVCenter);
                // The font depends on the hidden visit id, so this call must come after ZwIdWizyty
                // has been filled in.
                ListViewZwolnieniaCustomDrawItem(ListViewZwolnienia, it);
                pozycje << it;
                // The total covers the patient's records from all visits, not just the open one:
                // rows of 5, 7 and 14 days give 26 in the footer.
                SumaDniZwolnien += dni;
                // Rows left with visit -1 by an old failed save belong to no visit, not to a new one.
                if (wizyta == IdWizyty && IdWizyty != -1)
                    MaZwolnienie = true;
            }
            ListViewZwolnienia->addTopLevelItems(pozycje);
        } catch (const std::exception&) {
            // A register that cannot be read stays empty.
        }
    }
    HTMLabelZwolnieniaStopka->setText(QStringLiteral("<P align=\"center\">Razem <B>") + QString::number(SumaDniZwolnien)
                                      + QStringLiteral("</B></P>"));
    UstawTytulStrony(AdvOfficePageZwolnienia,
                     TytulZLiczba(QStringLiteral("Zwolnienia"), ListViewZwolnienia->topLevelItemCount()));
}

// Sets bold type for records of the open visit and plain type for the rest, across all columns. An
// unsaved visit has id -1 and gets no bold rows, even if the table holds rows stored with visit
// -1.
void TFormDaneWizyty::ListViewZwolnieniaCustomDrawItem(QObject*, QTreeWidgetItem* item)
{
    QFont f = ListViewZwolnienia->font();
    f.setBold(IdWizyty != -1 && item->text(ZwIdWizyty).toInt() == IdWizyty);
    for (int k = 0; k < ZwKolumn; ++k)
        item->setFont(k, f);
}

// Decides which buttons fit the selected row. With visit 12 open, a row of visit 12 enables
// editing and deleting, while a row of visit 9 does so only when EdycjaDanychPoprzednichWizyt is
// "T". The setting affects just the buttons: the edit and delete methods compare the visit id
// again and refuse a row of another visit.
void TFormDaneWizyty::ListViewZwolnieniaSelectItem(QObject*)
{
    // value(0) gives a null pointer for an empty selection, and zmiana is then false.
    const QTreeWidgetItem* it = ListViewZwolnienia->selectedItems().value(0);
    ButtonDodajZwolnienie->setEnabled(!TylkoDoOdczytu);
    const bool zmiana = it && !TylkoDoOdczytu
                        && (it->text(ZwIdWizyty).toInt() == IdWizyty
                            || WartosciUruchomienia.EdycjaDanychPoprzednichWizyt == QLatin1String("T"));
    ButtonUsunZwolnienie->setEnabled(zmiana);
    ButtonEdytujZwolnienie->setEnabled(zmiana);
}

void TFormDaneWizyty::EdycjaZwolnienia(QObject*)
{
    if (ListViewZwolnienia->selectedItems().isEmpty() || !ButtonEdytujZwolnienie->isEnabled())
        return;
    // A null sender selects the editing branch, which works on the selected row.
    DodajPozycjeZwolnienia(nullptr);
}

// Adds a record when sender is set and edits the selected row when it is null. Both ways fill the
// form first and then hand it to EdytujDoZapisu, together with lambdas that show it, write it,
// reread the row and merge the two versions. Only after a successful save are the description line
// and the list renewed.
void TFormDaneWizyty::DodajPozycjeZwolnienia(QObject* sender)
{
    const bool dodawanie = sender != nullptr;
    const QTreeWidgetItem* it = ListViewZwolnienia->selectedItems().value(0);
    if (!dodawanie && !it)
        return;
    // The form object comes from the service registry and is not freed here. Its values are still
    // read after it closes, for the write and for the description line.
    uslugi::TFormZwolnienieForm* okno = RejestrUslug().formularze->FormZwolnienieForm();
    // A record needs the visit's id: a new visit is saved first, and nothing is recorded when that fails.
    if (IdWizyty == -1 && (!SprawdzDane() || !ZapiszDane() || IdWizyty == -1))
        return;

    // Stays -1 while adding. The lambdas below capture it by reference, so the editing branch must
    // set it from the list row before czytaj runs.
    int id = -1;
    QVariantList odczytane, pokazane;  // the edited row as stored and as the form showed it
    QDate odTeraz, doTeraz;
    QString uwagiTeraz;
    // The row `id` as it is now: what the form starts from and the save compares with. -1 gone, 0 another
    // visit's, 1 read. Throws when the database fails.
    auto czytaj = [&]() -> int {
        mir::TADOQuery q(&MirDM->ADOBazaMirovel);
        q.SetSQL(QStringLiteral("select IDPAC, DATA_OD, DATA_DO, LICZBA_DNI, UWAGI, ID_ZW_WIZYTA from zwolnienia"
                                " where id_zw = :id"));
        q.ParamByName(QStringLiteral("id")) = id;
        q.Open();
        if (q.Eof())
            return -1;
        // Both early returns come before anything is assigned, so a row that is gone or belongs to
        // another visit leaves the previously read values as they were.
        if (q.FieldByName(QStringLiteral("ID_ZW_WIZYTA")).AsInteger() != IdWizyty)
            return 0;
        // odczytane follows the order of KolumnyZwolnienia. pokazane and wpisane must keep the
        // same order, since the save pairs the three lists by index: 0 patient, 1 first day, 2
        // last day, 3 number of days, 4 notes.
        odczytane.clear();
        for (const char* k : KolumnyZwolnienia)
            odczytane << q.FieldByName(QLatin1String(k)).Value();
        odTeraz = q.FieldByName(QStringLiteral("DATA_OD")).AsDateTime().date();
        doTeraz = q.FieldByName(QStringLiteral("DATA_DO")).AsDateTime().date();
        uwagiTeraz = q.FieldByName(QStringLiteral("UWAGI")).AsString();
        pokazane = {q.FieldByName(QStringLiteral("IDPAC")).AsInteger(), mir::DataNaIsoDzien(odTeraz),
                    mir::DataNaIsoDzien(doTeraz), q.FieldByName(QStringLiteral("LICZBA_DNI")).AsInteger(), uwagiTeraz};
        return 1;
    };
    if (dodawanie) {
        // MaZwolnienie was set by the last WczytajZwolnienia, when it met a row belonging to this
        // visit.
        if (MaZwolnienie) {
            K().Pokaz(QStringLiteral("Wystawiono już zwolnienie w ramach tej wizyty!"));
            return;
        }
        okno->UstawZwolnienie(QDate::currentDate(), QDate::currentDate(), QString());
    } else {
        // Refused before the form opens, so that nothing is typed in vain.
        if (it->text(ZwIdWizyty).toInt() != IdWizyty) {
            K().Pokaz(QStringLiteral("Nie można edytować zwolnienia z innej wizyty!"));
            return;
        }
        id = it->text(ZwId).toInt();
        // The form starts from the row as it is now, and the save compares with that, not with the list.
        try {
            const int stan = czytaj();
            // The row was deleted after the list was read; reloading makes it disappear, and the
            // form does not open.
            if (stan < 0) {
                WczytajZwolnienia(IdPacjenta());
                return;
            }
            if (stan == 0) {
                K().Pokaz(QStringLiteral("Nie można edytować zwolnienia z innej wizyty!"));
                return;
            }
            okno->UstawZwolnienie(odTeraz, doTeraz, uwagiTeraz);
        } catch (const std::exception& e) {
            K().Pokaz(TekstBledu(QString::fromStdString(e.what())));
            return;
        }
    }
    mir::DbConnection& baza = MirDM->ADOBazaMirovel;
    // What the form holds as the row's columns, days in the form the row is compared in.
    const auto wpisane = [&] {
        return QVariantList{IdPacjenta(), mir::DataNaIsoDzien(okno->ZwolnienieOd()),
                            mir::DataNaIsoDzien(okno->ZwolnienieDo()), okno->ZwolnienieLiczbaDni(),
                            okno->ZwolnienieUwagi()};
    };
    // Makes one attempt to write what the form holds and reports the outcome to EdytujDoZapisu.
    // The parameter hides the outer pokazane, so the comparison uses the list passed in, while
    // odczytane is still the outer one that czytaj fills.
    const auto zapisz = [&](const QVariantList& pokazane) {
        const QVariantList pola{IdPacjenta(), okno->ZwolnienieOd(), okno->ZwolnienieDo(), okno->ZwolnienieLiczbaDni(),
                                okno->ZwolnienieUwagi()};
        QString blad;
        bool ok;
        if (dodawanie) {
            try {
                mir::SprawdzDlugoscTekstu(QString::fromUtf8(EtykietyZwolnienia[4]), pola[4].toString(), kDlugoscUwag);
            } catch (const mir::TekstZaDlugi& e) {
                // Told like a failed write: the form opens again with what the user typed.
                K().Pokaz(TekstBledu(QString::fromStdString(e.what())));
                return mir::WynikZapisu::Blad;
            }
            // The five values of pola match the first five placeholders in order, and the visit id
            // is appended as the sixth.
            ok = baza.Exec(QStringLiteral("insert into zwolnienia (IDPAC, DATA_OD, DATA_DO, LICZBA_DNI, UWAGI,"
                                          " ID_ZW_WIZYTA) values (?, ?, ?, ?, ?, ?)"),
                           pola + QVariantList{IdWizyty}, &blad);
        } else {
            // The stored row decides: another window may have changed or removed it since the list was read.
            bool odczyt = false;
            const QVariant wizyta =
                baza.Scalar(QStringLiteral("select ID_ZW_WIZYTA from zwolnienia where id_zw = ?"), {id}, &odczyt);
            // This test must come before the one for null: a null value alone cannot tell a failed
            // query from a missing row, and a failure must not be reported as a deletion.
            if (!odczyt) {
                K().Pokaz(TekstBledu(baza.LastError()));
                return mir::WynikZapisu::Koniec;
            }
            if (wizyta.isNull()) {
                K().Pokaz(mir::OpisKonfliktu({}));
                WczytajZwolnienia(IdPacjenta());
                return mir::WynikZapisu::Usuniety;
            }
            if (wizyta.toInt() != IdWizyty) {
                K().Pokaz(QStringLiteral("Nie można edytować zwolnienia z innej wizyty!"));
                return mir::WynikZapisu::Koniec;
            }
            // Only what the user changed, and only while another station has not changed it since it was read.
            const QVariantList nowe = wpisane();
            QList<mir::PoleOkna> zmiany;
            // Each column goes in with its stored, shown and new value. If the user alters just
            // the notes, IDPAC and the two dates have equal shown and new values, and only UWAGI
            // counts as changed.
            for (int i = 0; i < int(std::size(KolumnyZwolnienia)); ++i)
                zmiany << mir::PoleOkna{QLatin1String(KolumnyZwolnienia[i]), QString::fromUtf8(EtykietyZwolnienia[i]),
                                        odczytane.value(i), pokazane.value(i), nowe.value(i)};
            // The conflict and the deleted row are caught ahead of std::exception, because each
            // needs its own message and result; anything else falls through to the common failure
            // branch below.
            try {
                mir::ZapiszPolaOkna(baza, QStringLiteral("zwolnienia"), QStringLiteral("id_zw"), id, zmiany);
                ok = true;
            } catch (const mir::KonfliktZapisu& e) {
                K().Pokaz(QString::fromStdString(e.what()));
                WczytajZwolnienia(IdPacjenta());
                return mir::WynikZapisu::InneStanowisko;
            } catch (const mir::WierszUsuniety& e) {
                K().Pokaz(QString::fromStdString(e.what()));
                WczytajZwolnienia(IdPacjenta());
                return mir::WynikZapisu::Usuniety;
            } catch (const std::exception& e) {
                blad = QString::fromStdString(e.what());
                ok = false;
            }
        }
        if (!ok) {
            // Exec may leave the message empty, and the connection's last error is used in its
            // place.
            K().Pokaz(TekstBledu(blad.isEmpty() ? baza.LastError() : blad));
            WczytajZwolnienia(IdPacjenta());
            return mir::WynikZapisu::Blad;
        }
        return mir::WynikZapisu::Zapisano;
    };
    // Rereads the row after another station has changed it. An empty result means there is nothing
    // to merge with: the row is gone, belongs to another visit or could not be read, and only the
    // last case shows a message here.
    const auto czytajTeraz = [&]() -> std::optional<QVariantList> {
        try {
            if (czytaj() != 1)
                return std::nullopt;
        } catch (const std::exception& blad) {
            K().Pokaz(TekstBledu(QString::fromStdString(blad.what())));
            return std::nullopt;
        }
        return pokazane;
    };
    // The row now as czytaj left it in odTeraz, doTeraz and uwagiTeraz, in the form's own terms.
    const auto scal = [&](const QVariantList& bylo, const QVariantList&) {
        // Merges field by field: a value the user changed is kept, and one left alone takes the
        // stored value. If the user edited the notes while another station moved the last day, the
        // form then shows the new last day with the user's notes. The number of days is not
        // merged, as UstawZwolnienie takes only the two dates and the notes.
        const QVariantList nowe = wpisane();
        const auto edytowane = [&](int i) { return mir::PoleEdytowane(bylo[i], nowe[i]); };
        okno->UstawZwolnienie(edytowane(1) ? okno->ZwolnienieOd() : odTeraz,
                              edytowane(2) ? okno->ZwolnienieDo() : doTeraz,
                              edytowane(4) ? okno->ZwolnienieUwagi() : uwagiTeraz);
    };
    if (!mir::EdytujDoZapisu(pokazane, [okno] { return okno->ShowModal() == kMrOk; }, zapisz, czytajTeraz, scal))
        return;
    // Reached only after a confirmed save, so the description does not mention a leave that was
    // never recorded.
    MemoOpisWizyty->setPlainText(
        ZamienLinieZwolnienia(MemoOpisWizyty->toPlainText(),
                              LiniaZwolnienia(okno->ZwolnienieOd(), okno->ZwolnienieDo(), okno->ZwolnienieLiczbaDni())));
    WczytajZwolnienia(IdPacjenta());
}

// Deletes the selected record once its visit id matches and the user has confirmed. The visit is
// compared here as well because the button can be enabled for rows of earlier visits.
void TFormDaneWizyty::UsunPozycjeZwolnienia(QObject*)
{
    const QTreeWidgetItem* it = ListViewZwolnienia->selectedItems().value(0);
    if (!it || !MirDM)
        return;
    if (it->text(ZwIdWizyty).toInt() != IdWizyty) {
        K().Pokaz(QStringLiteral("Nie można usunąć zwolnienia z innej wizyty!"));
        return;
    }
    if (!K().ZapytajTak(QString(), QStringLiteral("Czy chcesz usunąć wybraną pozycję rejestru?")))
        return;
    const int id = it->text(ZwId).toInt();
    mir::DbConnection& baza = MirDM->ADOBazaMirovel;
    QString blad;
    const bool ok = baza.Exec(QStringLiteral("delete from zwolnienia where id_zw = ?"), {id}, &blad);
    // The description line goes only with its record.
    bool odczyt = false;
    // Asks the database whether the row is really gone. A failed delete skips the query and leaves
    // odczyt false; if the query itself fails, odczyt is false too, and in both cases the
    // description line stays.
    const bool zostal =
        !ok || !baza.Scalar(QStringLiteral("select 1 from zwolnienia where id_zw = ?"), {id}, &odczyt).isNull();
    if (!ok)
        K().Pokaz(TekstBledu(blad.isEmpty() ? baza.LastError() : blad));
    else if (odczyt && !zostal)
        MemoOpisWizyty->setPlainText(UsunLinieZwolnienia(MemoOpisWizyty->toPlainText()));
    // Runs whatever the outcome. After a successful delete it also clears MaZwolnienie, so that a
    // new record can be added to this visit.
    WczytajZwolnienia(IdPacjenta());
}
