// The observations of the visit window over a database made from the program's template: the list, the
// writes of the observation tab's answers, their reporting status and the station's rights on the buttons.
#include "visits/OknoWizytyBaza.h"
#include "common/SqlcipherCli.h"
#include "data/db/MirovelBazaModule.h"
#include "data/raport/RaportForm.h"
#include "data/stanowiska/Stanowiska.h"
#include "shell/Globalne.h"
#include "shell/StronyWWW.h"
#include "shell/UruchomienieModulu.h"
#include "shell/Ustawienia.h"
#include "visits/ui/TFormDaneWizyty.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>

namespace {

// Unscoped so that the values pass as plain int station ids, in the loop of SetUp and as default
// arguments.
enum Stanowisko { Lekarz = 1, Operator = 2 };

// Tests insert visits and observations by SQL, load a visit into the window with Edytuj, pick a
// row with Wybierz and then call the window's handler directly. Results are read from four places:
// the database, the list, the messages in komunikaty and the calls logged in uslugi. Google Test
// builds a new fixture for each test, but the table-driven tests reuse one window and database
// over their cases.
class ObserwacjeWizyty : public wspolne::OknoWizytyBaza {
protected:
    ObserwacjeWizyty() : OknoWizytyBaza(QByteArrayLiteral("klucz obserwacji")) {}
    void SetUp() override
    {
        // A fatal assertion leaves just the function it is in, so the wrapper is what stops SetUp
        // as well when the database could not be prepared.
        ASSERT_NO_FATAL_FAILURE(PrzygotujBaze());
        for (int id : {Lekarz, Operator}) {
            MirStanowisko st = NoweStanowisko(id, QStringLiteral("Gabinet %1").arg(id));
            st.NAZWA_LEKARZA = st.NAZWA;
            st.TYP = QStringLiteral("GIN");
            st.typ_sta = id == Operator ? 1 : 0;
            // Both stations get the same 25 zeros and the same TYP. Apart from id and names they
            // differ in typ_sta alone, so a difference in the buttons comes from there.
            st.prawa = QString(25, QLatin1Char('0'));
            DodajStanowisko(st);
        }
        komunikaty.odpowiedz = true;
        UtworzOkno();
        // What the user confirms on the observation tab.
        auto& z = uslugi.formularze.formZwolnienieForm;
        // These values differ on purpose from what Obserwacja stores: dotyczy is 2027-05-01
        // against 'termin', and TERMIN_PORODU is 2027-05-01 against 2027-01-01. That is how a test
        // tells a saved row from an untouched one.
        z.kod = QStringLiteral("Ciąża");
        z.nazwa = QStringLiteral("Zgłoszenie ciąży");
        z.dotyczy = QStringLiteral("2027-05-01");
        mir::DodajPozycjeRaportu(z.wartosci, QStringLiteral("TERMIN_PORODU"), QStringLiteral("2027-05-01"));
    }

    // Inserts a visit of patient card 1 at midnight of the given day and returns its id. The id is
    // read back as the highest in the table, so nothing else may insert a visit in between.
    int Wizyta(const char* dzien, int status = 0, int stanowisko = Lekarz)
    {
        E(QStringLiteral("insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, NazwaWizyty, idstanowisko, ZMTypZdarzenia,"
                         " ZMPayor, ZMSkierowanie, ZMStatus) values (1, ?, 'Porada', ?, '4 Porada', 1, 0, ?)"),
          {QString::fromLatin1(dzien) + QStringLiteral(" 00:00:00"), stanowisko, status});
        return W(QStringLiteral("select max(IDWIZYTY) from wizyty")).toInt();
    }

    // Inserts an observation, a procedury row with typ_proc 2000, whose opis_proc is a record with
    // the name and the value on lines of their own. A non-empty ref stands for a row already
    // reported; the edit and delete tests depend on that difference.
    int Obserwacja(int wizyta, const char* kod, const char* ref = "", int status = 0)
    {
        E(QStringLiteral("insert into procedury (IDPAC_PROC, ID_PROC_WIZYTA, typ_proc, kod_procedury, nazwa_proc,"
                         " dotyczy, opis_proc, ZMRefID, ZMStatus) values (1, ?, 2000, ?, 'Zgłoszenie ciąży',"
                         " 'termin', 'TERMIN_PORODU\r\n2027-01-01\r\n', ?, ?)"),
          {wizyta, QString::fromUtf8(kod), QString::fromLatin1(ref), status});
        return W(QStringLiteral("select max(id_procedury) from procedury")).toInt();
    }

    // Opens an existing visit of patient 1 in the window. Rows the test needs in the list are
    // inserted before this call.
    void Edytuj(int id, int stanowisko = Lekarz)
    {
        dm.ADOQPacjenci.Locate(QStringLiteral("IDKARTY"), 1);
        // Closing and opening again makes the query read the visits just inserted by SQL;
        // otherwise Locate could miss them in an already open result.
        dm.ADOQueryWizyty.Close();
        dm.ADOQueryWizyty.Open();
        ASSERT_TRUE(dm.ADOQueryWizyty.Locate(QStringLiteral("IDWIZYTY"), id));
        // The window is reused between cases, so these fields are set anew before Przygotuj
        // instead of keeping what an earlier case left.
        okno->IdStanowiska = stanowisko;
        okno->IdRezerwacji = -1;
        okno->TylkoDoOdczytu = false;
        okno->StanowiskoRejestracji = false;
        okno->Przygotuj(1, false, QString(), QString(), 0, 0, QString(), QString(), 0, QString(), QString());
    }

    // Finds the row by the id kept in its data, not by its text, since several cases use the same
    // code. Returns false when the row is not listed, which the deletion test uses as a check of
    // its own.
    bool Wybierz(int id)
    {
        for (int i = 0; i < okno->ListViewObservation->topLevelItemCount(); ++i) {
            QTreeWidgetItem* it = okno->ListViewObservation->topLevelItem(i);
            if (it->data(0, TFormDaneWizyty::RolaIdWiersza).toInt() == id) {
                okno->ListViewObservation->setCurrentItem(it);
                it->setSelected(true);
                return true;
            }
        }
        return false;
    }

    // Texts of one column from top to bottom, so a comparison checks the order of the rows
    // together with their contents.
    QStringList Kolumna(int k)
    {
        QStringList n;
        for (int i = 0; i < okno->ListViewObservation->topLevelItemCount(); ++i)
            n << okno->ListViewObservation->topLevelItem(i)->text(k);
        return n;
    }

    QString Tytul()
    {
        // The tab is looked up by its page, so the title is found wherever the page stands in the
        // pager.
        return okno->AdvOfficePagerDolny->tabText(okno->AdvOfficePagerDolny->indexOf(okno->AdvOfficePageObserwacje));
    }

    /// Calls of the observation tab in the fakes' log.
    QStringList Zakladka() const { return uslugi.wywolania.filter(QStringLiteral("TFormZwolnienieForm::")); }
};

// Of five rows, two show at first: the visit's own one and the withdrawn one. Ticking the checkbox
// adds the earlier visit's row at the end. Status 10 and the row of a visit that does not exist
// stay out in both views.
TEST_F(ObserwacjeWizyty, ListaTytulIWyglad)
{
    const int inna = Wizyta("2026-03-01");
    const int ta = Wizyta("2026-03-10");
    Obserwacja(inna, "wcześniejsza");
    const int wycofana = Obserwacja(ta, "wycofana", "R-1", 3);
    Obserwacja(ta, "usunięta", "R-2", 10);
    const int wlasna = Obserwacja(ta, "własna");
    Obserwacja(999, "wizyta spoza listy");
    Edytuj(ta);

    EXPECT_EQ(Kolumna(2), (QStringList{"własna", "wycofana"}));
    // The date column is empty for the open visit's rows; further down the earlier visit's row
    // carries its date there.
    EXPECT_EQ(Kolumna(1), (QStringList{"", ""}));
    // The withdrawn row is listed, red, for the platform, but counted nowhere.
    EXPECT_EQ(Tytul(), QStringLiteral("Obserwacje (1)"));
    EXPECT_TRUE(okno->ListViewObservation->isColumnHidden(0));
    QTreeWidgetItem* w = okno->ListViewObservation->topLevelItem(0);
    EXPECT_EQ(w->text(3), QStringLiteral("Zgłoszenie ciąży"));
    EXPECT_EQ(w->text(4), QStringLiteral("termin"));
    EXPECT_TRUE(w->font(2).bold());
    EXPECT_NE(w->foreground(2).color(), QColor(Qt::red));
    EXPECT_EQ(okno->ListViewObservation->topLevelItem(1)->foreground(2).color(), QColor(Qt::red));

    // click() emits clicked as a user's press does, which setChecked() would not, and the list
    // must refresh here without another Edytuj.
    okno->CheckBoxObsZWszystkich->click();
    EXPECT_EQ(Kolumna(2), (QStringList{"własna", "wycofana", "wcześniejsza"}));
    QTreeWidgetItem* wczesniejsza = okno->ListViewObservation->topLevelItem(2);
    EXPECT_EQ(wczesniejsza->text(1), QStringLiteral("01-03-2026 "));
    EXPECT_FALSE(wczesniejsza->font(2).bold());
    // Three rows are listed but two are counted: własna and wcześniejsza, without the withdrawn
    // one.
    EXPECT_EQ(Tytul(), QStringLiteral("Obserwacje (2)"));

    // Buttons by selection: an earlier visit's row can be neither edited nor deleted.
    const struct {
        int wiersz;
        bool zmiana;
    } wybory[] = {{wlasna, true}, {wycofana, true}, {W("select min(id_procedury) from procedury").toInt(), false}};
    // The last id, the lowest in the table, is wcześniejsza, inserted first. The withdrawn row
    // leaves the buttons enabled; refusing to edit it is the handler's task, checked in
    // EdycjaStatusyIOdmowy.
    for (const auto& p : wybory) {
        ASSERT_TRUE(Wybierz(p.wiersz)) << p.wiersz;
        EXPECT_TRUE(okno->ButtonObservationAdd->isEnabled());
        EXPECT_EQ(okno->ButtonObservationEdit->isEnabled(), p.zmiana) << p.wiersz;
        EXPECT_EQ(okno->ButtonObservationDel->isEnabled(), p.zmiana) << p.wiersz;
    }
    // The earlier visit's row is still selected from the loop, so the edit button is disabled. The
    // handler is called directly and has to hold back by itself.
    okno->EdycjaObseravtion(nullptr);
    EXPECT_TRUE(Zakladka().isEmpty()) << "a disabled Edytuj opens nothing";

    const int pusta = Wizyta("2026-03-12");
    // Unticked first, so that rows of other visits do not count. With nothing to count the title
    // has no number at all, not "(0)".
    okno->CheckBoxObsZWszystkich->click();
    Edytuj(pusta);
    EXPECT_EQ(Tytul(), QStringLiteral("Obserwacje"));
    EXPECT_FALSE(okno->ButtonObservationEdit->isEnabled());
}

// A row with a reference that was at status 1 goes to 2 on saving and takes its visit from 1 to 2
// with it; a row without one stays at 0, as does its visit. Cancelling changes neither. Status 3
// on the row or on the visit stops the edit before the tab opens.
TEST_F(ObserwacjeWizyty, EdycjaStatusyIOdmowy)
{
    const struct {
        const char* opis;
        const char* ref;
        int statusWiersza, statusWizyty;
        // 1 confirms the tab and leads to a save, 2 gives up.
        int wynikModalny;
        const char* komunikat;  // "" none
        int oczekiwanyStatusWiersza, oczekiwanyStatusWizyty;
        bool zapisano, zakladkaOtwarta;
    } przypadki[] = {
        {"nigdy nie zgłoszona", "", 0, 0, 1, "", 0, 0, true, true},
        {"zgłoszona, wizyta wysłana", "R-1", 1, 1, 1, "", 2, 2, true, true},
        {"anulowana zakładka", "R-1", 1, 1, 2, "", 1, 1, false, true},
        {"wycofana", "R-1", 3, 1, 1, "Nie można edytować [obserwacji] o statusie [Usunięta]!", 3, 1, false, false},
        {"wizyta usunięta", "", 0, 3, 1, "Nie można edytować [obserwacji] z usuniętej wizyty!", 0, 3, false, false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const int wizyta = Wizyta("2026-03-10", p.statusWizyty);
        const int id = Obserwacja(wizyta, "Ciąża", p.ref, p.statusWiersza);
        Edytuj(wizyta);
        // Both logs are emptied for each case because the checks below read their first entry,
        // which would otherwise come from an earlier case.
        komunikaty.pokazane.clear();
        uslugi.wywolania.clear();
        uslugi.formularze.formZwolnienieForm.wynikShowModal = p.wynikModalny;
        ASSERT_TRUE(Wybierz(id));
        okno->EdycjaObseravtion(okno->ButtonObservationEdit);

        // value(0) gives an empty string when nothing was shown, so "" in the table stands for no
        // message.
        EXPECT_EQ(komunikaty.pokazane.value(0), QString::fromUtf8(p.komunikat));
        // The false marks an edit, against true for a new observation, and the stored opis_proc
        // reaches the tab unchanged, line breaks included.
        if (p.zakladkaOtwarta)
            EXPECT_EQ(Zakladka().value(0), QStringLiteral("TFormZwolnienieForm::UstawObserwacje(false,TERMIN_PORODU\r\n"
                                                          "2027-01-01\r\n)"));
        else
            EXPECT_TRUE(Zakladka().isEmpty()) << "the refusal comes before anything is typed";
        EXPECT_EQ(W("select ZMStatus from procedury where id_procedury = ?", {id}).toInt(), p.oczekiwanyStatusWiersza);
        EXPECT_EQ(W("select ZMStatus from wizyty where IDWIZYTY = ?", {wizyta}).toInt(), p.oczekiwanyStatusWizyty);
        EXPECT_EQ(W("select dotyczy from procedury where id_procedury = ?", {id}).toString(),
                  p.zapisano ? QStringLiteral("2027-05-01") : QStringLiteral("termin"));
        if (p.zapisano) {
            // The record is parsed and one position looked up, so the check does not depend on
            // what else the record holds or how it is laid out.
            mir::RaportForm r;
            mir::WczytajRaportZTekstu(r, W("select opis_proc from procedury where id_procedury = ?", {id}).toString());
            EXPECT_EQ(mir::ZnajdzPozycjeRaportu(r, QStringLiteral("TERMIN_PORODU")).Wartosc,
                      QStringLiteral("2027-05-01"));
            EXPECT_EQ(W("select typ_proc from procedury where id_procedury = ?", {id}).toInt(), 2000);
        }
    }
}

// An observation needs the id of a visit, and here the visit has none yet: IdWizyty is -1 until
// DodajObservation saves the visit, and the new row then carries the id it got.
TEST_F(ObserwacjeWizyty, NowaNaNiezapisanejWizycie)
{
    dm.ADOQPacjenci.Locate(QStringLiteral("IDKARTY"), 1);
    dm.ADOQueryWizyty.Open();
    okno->IdStanowiska = Lekarz;
    okno->IdRezerwacji = -1;
    okno->Przygotuj(1, true, QStringLiteral("Porada"), QString(), 150, 0, QString(), QString(), 0, QString(),
                    QString());
    okno->UstawPrawaStanowiska();
    ASSERT_EQ(okno->IdWizyty, -1);
    okno->DodajObservation(okno->ButtonObservationAdd);

    // Fatal, because the query below needs a real id. The messages are printed since a refused
    // save of the visit would explain itself there.
    ASSERT_NE(okno->IdWizyty, -1) << komunikaty.pokazane.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Zakladka().value(0), QStringLiteral("TFormZwolnienieForm::UstawObserwacje(true,)"));
    // One count over all the expected columns: 0 means a wrong value or no row, 2 a double write.
    EXPECT_EQ(W("select count(*) from procedury where typ_proc = 2000 and ID_PROC_WIZYTA = ? and IDPAC_PROC = 1"
                " and ZMStatus = 0 and kod_procedury = 'Ciąża' and nazwa_proc = 'Zgłoszenie ciąży'",
                {okno->IdWizyty})
                  .toInt(),
              1);
    EXPECT_EQ(Tytul(), QStringLiteral("Obserwacje (1)"));
    EXPECT_TRUE(okno->ListViewObservation->topLevelItem(0)->font(2).bold());
}

// A row without a reference is removed from the table. One with a reference is kept and set to
// status 3, so it stays listed as withdrawn. A "no" to the question, a row of another visit and a
// deleted visit leave the row as it was.
TEST_F(ObserwacjeWizyty, Usuwanie)
{
    const struct {
        const char* opis;
        const char* ref;
        int statusWizyty;
        bool innaWizyta, odpowiedz;
        const char* komunikat;
        int zostaje;  // rows left for the row: 0 gone, 1 kept
        int status;   // its status when kept
    } przypadki[] = {
        {"nigdy nie zgłoszona", "", 0, false, true, "", 0, 0},
        {"zgłoszona: do wycofania", "R-1", 1, false, true, "", 1, 3},
        {"odpowiedź nie", "", 0, false, false, "", 1, 0},
        {"innej wizyty", "", 0, true, true, "Nie można usunąć danych wprowadzonych podczas innej wizyty!", 1, 0},
        {"wizyta usunięta", "", 3, false, true, "Nie można usunąć obserwacji z usuniętej wizyty!", 1, 0},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const int wczesniejsza = Wizyta("2026-03-01");
        const int wizyta = Wizyta("2026-03-10", p.statusWizyty);
        // A row with a reference starts at status 1, one without at 0, so the expected status 3
        // can come from the deletion alone.
        const int id = Obserwacja(p.innaWizyta ? wczesniejsza : wizyta, "Ciąża", p.ref, p.ref[0] ? 1 : 0);
        // Ticked before Edytuj, or the row of the earlier visit would not be listed and could not
        // be selected.
        okno->CheckBoxObsZWszystkich->setChecked(true);
        Edytuj(wizyta);
        komunikaty.pokazane.clear();
        komunikaty.odpowiedzi = {p.odpowiedz};
        ASSERT_TRUE(Wybierz(id));
        okno->UsunObservatio(okno->ButtonObservationDel);
        EXPECT_EQ(komunikaty.pokazane.value(0), QString::fromUtf8(p.komunikat));
        EXPECT_EQ(W("select count(*) from procedury where id_procedury = ?", {id}).toInt(), p.zostaje);
        if (p.zostaje) {
            EXPECT_EQ(W("select ZMStatus from procedury where id_procedury = ?", {id}).toInt(), p.status);
        }
        EXPECT_EQ(Wybierz(id), p.zostaje == 1) << "the list shows what the database holds";
        // The checkbox stays ticked over the cases, so rows left behind would show up in the next
        // case's list.
        E(QStringLiteral("delete from procedury"));
    }
}

// The visit belongs to the operator's own station and the row to that visit, so neither gives a
// reason to block. For Lekarz the same selection enables the buttons, as ListaTytulIWyglad shows.
TEST_F(ObserwacjeWizyty, StanowiskoOperatora)
{
    const int wizyta = Wizyta("2026-03-10", 0, Operator);
    const int id = Obserwacja(wizyta, "Ciąża");
    Edytuj(wizyta, Operator);
    ASSERT_TRUE(Wybierz(id));
    for (QPushButton* b : {okno->ButtonObservationAdd, okno->ButtonObservationEdit, okno->ButtonObservationDel})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
}

}  // namespace

namespace {

// The triggers make SQLite abort writes to existing rows of procedury while reading still works.
// The visits table is not blocked, so a visit status of 2 would reveal that half of the save was
// kept.
TEST_F(ObserwacjeWizyty, NieudanyZapisJestZglaszanyIWycofany)
{
    const int wizyta = Wizyta("2026-03-10", 1);
    const int id = Obserwacja(wizyta, "Ciąża", "R-1", 1);
    // This trigger stops both steps: the row has a reference, so deleting it is an update to
    // status 3. The one on delete covers removal of the row itself.
    E(QStringLiteral("create trigger blokada before update on procedury begin select raise(abort, 'zablokowane'); end"));
    E(QStringLiteral("create trigger blokada_usuwania before delete on procedury begin select raise(abort, 'x'); end"));
    Edytuj(wizyta);
    for (int krok = 0; krok < 2; ++krok) {
        SCOPED_TRACE(krok == 0 ? "edycja" : "usunięcie");
        komunikaty.pokazane.clear();
        ASSERT_TRUE(Wybierz(id));
        auto& f = uslugi.formularze.formZwolnienieForm;
        int pokazania = 0;
        if (krok == 0) {
            // The tab opens again with what was typed after the failure; the user gives up there.
            f.przyShowModal = [&] {
                // The first showing confirms and its save fails, so the tab opens again. Without
                // giving up there, confirming and failing would repeat without end.
                if (++pokazania > 1)
                    f.wynikShowModal = 2;
            };
            okno->EdycjaObseravtion(okno->ButtonObservationEdit);
            // The callback holds a reference to pokazania, which ends with this pass of the loop,
            // so it must be cleared before then. The result goes back to 1 as well.
            f.przyShowModal = nullptr;
            f.wynikShowModal = 1;
            EXPECT_EQ(pokazania, 2);
        } else {
            okno->UsunObservatio(okno->ButtonObservationDel);
        }
        // The whole list is compared, so a second message in either step fails too, even though
        // the edit shows the tab twice.
        EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Wystąpił błąd podczas zapisu danych do bazy!")});
        EXPECT_EQ(W("select ZMStatus from procedury where id_procedury = ?", {id}).toInt(), 1);
        EXPECT_EQ(W("select ZMStatus from wizyty where IDWIZYTY = ?", {wizyta}).toInt(), 1)
            << "the visit is not marked changed by a write that did not happen";
        EXPECT_EQ(W("select kod_procedury from procedury where id_procedury = ?", {id}).toString(),
                  QStringLiteral("Ciąża"));
        EXPECT_TRUE(Wybierz(id)) << "the list still shows the row";
    }
}

// Another station (the sqlcipher tool, a process of its own) changes the observation while its tab is open.
TEST_F(ObserwacjeWizyty, ZapisPoZmianieNaInnymStanowisku)
{
    // A save writes what the user changed and compares just that with the database. The tab
    // returns the same nazwa_proc the row had, so the other station's 'nazwa B' survives; dotyczy
    // was changed by both, so the save is refused and the status stays 1.
    const struct {
        const char* opis;
        const char* sqlB;       // %1: the row's id
        const char* komunikat;  // "" none
        const char* potem;      // nazwa_proc|dotyczy|ZMStatus
    } przypadki[] = {
        {"a column this save leaves survives", "update procedury set nazwa_proc = 'nazwa B' where id_procedury = %1", "",
         "nazwa B|2027-05-01|2"},
        {"a column both change is refused, the other's value kept",
         "update procedury set dotyczy = 'termin B' where id_procedury = %1", "• Dotyczy: „termin B”",
         "Zgłoszenie ciąży|termin B|1"},
        {"a row deleted meanwhile", "delete from procedury where id_procedury = %1", "usunięty", ""},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const int wizyta = Wizyta("2026-03-10", 1);
        const int id = Obserwacja(wizyta, "Ciąża", "R-1", 1);
        Edytuj(wizyta);
        komunikaty.pokazane.clear();
        ASSERT_TRUE(Wybierz(id));
        const QByteArray sql = QString::fromLatin1(p.sqlB).arg(id).toUtf8();
        int pokazania = 0;
        // Runs while the tab is open, after the window has read the row and before it saves, which
        // is the moment when the two stations can collide.
        uslugi.formularze.formZwolnienieForm.przyShowModal = [this, sql, &pokazania] {
            // The tab shown again after a refusal is closed here: what it shows is another test's.
            if (++pokazania > 1) {
                uslugi.formularze.formZwolnienieForm.wynikShowModal = 2;
                return;
            }
            const wspolne::WynikProgramu w =
                wspolne::SqlcipherZKluczem(Plik(), Klucz(), wspolne::ZaladujRozszerzenie() + sql + ";\n");
            // A failed tool run would leave no conflict to test, so its exit code is checked.
            // ASSERT_EQ returns from the lambda alone, which works because the lambda returns
            // nothing.
            ASSERT_EQ(w.kod, 0) << w.bledy.toStdString();
        };
        okno->EdycjaObseravtion(okno->ButtonObservationEdit);
        uslugi.formularze.formZwolnienieForm.przyShowModal = nullptr;
        uslugi.formularze.formZwolnienieForm.wynikShowModal = 1;
        // For the deleted row the query finds nothing and the text is empty, as the table expects;
        // a save that inserted the row again would show here.
        EXPECT_EQ(W("select nazwa_proc || '|' || dotyczy || '|' || ZMStatus from procedury where id_procedury = ?", {id})
                      .toString(),
                  QString::fromUtf8(p.potem));
        EXPECT_TRUE(komunikaty.JedenZawierajacyAlboZaden(p.komunikat));
    }
}

// A save refused because another station (the sqlcipher tool) changed a field the user changed too: the tab
// opens again with what the user gave, and saving from there applies it over the value the message named.
TEST_F(ObserwacjeWizyty, FormularzPoOdmowieZostajeZWpisanym)
{
    const struct {
        const char* opis;
        bool zapiszPonownie;  // else the tab shown again is closed
        const char* potem;    // nazwa_proc|dotyczy|ZMStatus
        // Null unless a case gives it, which means one refusal instead of two.
        const char* drugaZmiana = nullptr;  // the other station's dotyczy while the tab is shown again
    } przypadki[] = {
        {"saved again: the user's date over the other's", true, "Zgłoszenie ciąży|2027-05-01|2"},
        {"closed: the other's value stays", false, "Zgłoszenie ciąży|termin B|1"},
        {"refused twice: the typing stays through both", true, "Zgłoszenie ciąży|2027-05-01|2", "termin C"},
    };
    auto& f = uslugi.formularze.formZwolnienieForm;
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const int wizyta = Wizyta("2026-03-10", 1);
        const int id = Obserwacja(wizyta, "Ciąża", "R-1", 1);
        Edytuj(wizyta);
        komunikaty.pokazane.clear();
        uslugi.wywolania.clear();
        ASSERT_TRUE(Wybierz(id));
        // The first arg fills %1 with the text and the second fills %2 with the id; this holds as
        // long as the text has no % markers of its own.
        const auto inne = [&](const char* dotyczy) {
            const QByteArray sql = QStringLiteral("update procedury set dotyczy = '%1' where id_procedury = %2")
                                       .arg(QString::fromUtf8(dotyczy))
                                       .arg(id)
                                       .toUtf8();
            const wspolne::WynikProgramu w =
                wspolne::SqlcipherZKluczem(Plik(), Klucz(), wspolne::ZaladujRozszerzenie() + sql + ";\n");
            ASSERT_EQ(w.kod, 0) << w.bledy.toStdString();
        };
        // Each change by the other station costs one refusal, and one more showing follows the
        // last: 2 showings in the first two cases, 3 in the third.
        const int odmowy = p.drugaZmiana ? 2 : 1;
        int pokazania = 0;
        // In the third case showing 1 writes "termin B" and showing 2 "termin C", both refused,
        // and showing 3 changes nothing, so its save passes. In the second case showing 2 closes
        // the tab. The last condition also closes it after one showing too many, so an unexpected
        // refusal ends in a failed count instead of an endless loop.
        f.przyShowModal = [&] {
            if (++pokazania == 1)
                inne("termin B");
            else if (pokazania == 2 && p.drugaZmiana)
                inne(p.drugaZmiana);
            else if (!p.zapiszPonownie || pokazania > odmowy + 1)
                f.wynikShowModal = 2;
        };
        okno->EdycjaObseravtion(okno->ButtonObservationEdit);
        // Cleared before the assertions, since a failing ASSERT leaves the test at once and the
        // callback would keep references to locals that are gone.
        f.przyShowModal = nullptr;
        f.wynikShowModal = 1;
        ASSERT_EQ(pokazania, odmowy + 1);
        // The tab shown again starts from what the user gave, not from the row as stored.
        const QStringList ustawione = uslugi.Wywolania(QStringLiteral("TFormZwolnienieForm::UstawObserwacje"));
        ASSERT_EQ(ustawione.size(), odmowy + 1) << ustawione.join('\n').toStdString();
        // Starts at 1 because the first call carries the row as stored, with 2027-01-01.
        for (int i = 1; i < ustawione.size(); ++i)
            EXPECT_TRUE(ustawione[i].contains(QStringLiteral("2027-05-01"))) << ustawione[i].toStdString();
        ASSERT_EQ(komunikaty.pokazane.size(), odmowy);
        // The last message has to name the newest value of the other station: "termin C" after two
        // refusals, not the "termin B" already reported.
        const QString inny = QString::fromUtf8(p.drugaZmiana ? p.drugaZmiana : "termin B");
        EXPECT_TRUE(komunikaty.pokazane.last().contains(inny)) << komunikaty.pokazane.last().toStdString();
        EXPECT_EQ(W("select nazwa_proc || '|' || dotyczy || '|' || ZMStatus from procedury where id_procedury = ?", {id})
                      .toString(),
                  QString::fromUtf8(p.potem));
    }
}

}  // namespace
