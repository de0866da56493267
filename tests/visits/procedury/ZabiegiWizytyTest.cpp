// The procedures and diagnoses of the visit window over a database made from the program's template: the
// lists, the writes checked by SQL, the dialogs by form kind through the recording fakes, and the rows
// inserted without a dialog.
#include "visits/OknoWizytyBaza.h"
#include "common/SqlcipherCli.h"
#include "common/UruchomProgram.h"
#include "data/slowniki/ICD9List.h"
#include "data/db/MirovelBazaModule.h"
#include "data/slowniki/Slowniki.h"
#include "data/stanowiska/Stanowiska.h"
#include "shell/Globalne.h"
#include "shell/UruchomienieModulu.h"
#include "shell/Ustawienia.h"
#include "visits/ui/TFormDaneWizyty.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>

namespace {

// Runs the visit window against a freshly prepared keyed database and compares what the window
// shows with what SQL finds in the tables. SetUp prepares the database, then the stations and
// dictionaries, and creates the window last. A test inserts visits and rows directly, opens a
// visit with Edytuj, selects a row and calls the window's handlers. Recording fakes stand in for
// the dialogs: a callback run when a form is shown plays the user, and the recorded calls and
// messages are compared afterwards. Recorded messages and calls pile up until a test clears them,
// and dialog results stay set until changed, so the loops over cases reset both.
class ZabiegiWizyty : public wspolne::OknoWizytyBaza {
protected:
    ZabiegiWizyty() : OknoWizytyBaza(QByteArrayLiteral("klucz zabiegów")) {}
    void SetUp() override
    {
        // A fatal assertion in a helper leaves only that helper. The wrapper makes SetUp return as
        // well, so no window is created over a database that could not be prepared.
        ASSERT_NO_FATAL_FAILURE(PrzygotujBaze());
        // Stations 1 and 3 differ in TYP. ListaSumaITytuly relies on this to tell the visits of
        // the open station's group from those of another one.
        const struct {
            int id;
            const char* typ;
        } stanowiska[] = {{1, "GIN"}, {2, "GIN"}, {3, "USG"}};
        for (const auto& s : stanowiska) {
            MirStanowisko st = NoweStanowisko(s.id, QStringLiteral("Gabinet %1").arg(s.id));
            st.TYP = QLatin1String(s.typ);
            DodajStanowisko(st);
        }
        // Cleared first, so the list holds exactly the two codes below. The tests use 77.77 as a
        // code outside it, and expect the names given here to replace whatever name comes with
        // 89.00 or 88.76.
        ListaICD9.Wyczysc();
        ListaICD9.Dodaj({QStringLiteral("89.00"), QStringLiteral("Porada lekarska"), QStringLiteral("T")});
        ListaICD9.Dodaj({QStringLiteral("88.76"), QStringLiteral("USG jamy brzusznej"), QStringLiteral("T")});
        SlownikRozpoznan.Wyczysc();
        // J06.9 is the one diagnosis put in the dictionary. X99 without a name is therefore
        // refused in Rozpoznania, while K21 and Z99.9 chosen in DodawanieRozpoznanZeSlownika end
        // up with their code as the name.
        SL_Item j06;
        j06.kod = QStringLiteral("J06.9");
        j06.nazwa = QStringLiteral("Ostre zakażenie górnych dróg oddechowych");
        SlownikRozpoznan.Dodaj(j06);
        SlownikRozpoznan.PrzeladujSlownik = false;
        UtworzOkno();
    }

    /// A visit of patient 1 at a station on a day, with its reporting status.
    int Wizyta(int stanowisko, const char* dzien, int status = 0)
    {
        // Callers give the day alone and midnight is appended, so "2026-03-10" is stored as
        // "2026-03-10 00:00:00".
        E(QStringLiteral("insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, NazwaWizyty, idstanowisko, ZMTypZdarzenia,"
                         " ZMPayor, ZMSkierowanie, ZMStatus) values (1, ?, 'Porada', ?, '4 Porada', 1, 0, ?)"),
          {QString::fromLatin1(dzien) + QStringLiteral(" 00:00:00"), stanowisko, status});
        // The highest id is taken as that of the row just inserted, which holds as long as a new
        // visit gets a higher id than those already there.
        return W(QStringLiteral("select max(IDWIZYTY) from wizyty")).toInt();
    }

    /// A procedure row of patient 1; returns its id.
    int Procedura(int wizyta, const char* nazwa, int zl, int gr, int typ = 0, const char* ref = "", int status = 0)
    {
        // The price is split into two columns: zl holds the whole part and gr the hundredths, so 0
        // and 60 mean 0,60. The constants (side 'prawa', print flag 1, code 88.76, 2.5 points,
        // rate 8%) reappear in expected values of several tests, so changing one here changes
        // those too.
        E(QStringLiteral("insert into procedury (IDPAC_PROC, ID_PROC_WIZYTA, nazwa_proc, dotyczy, cena_proc, cena_proc_gr,"
                         " wydruk, opis_proc, typ_proc, kod_procedury, LiczbaPunktow, stawkaVat, ZMRefID, ZMStatus)"
                         " values (1, ?, ?, 'prawa', ?, ?, 1, 'opis', ?, '88.76', 2.5, '8%', ?, ?)"),
          {wizyta, QString::fromUtf8(nazwa), zl, gr, typ, QString::fromLatin1(ref), status});
        return W(QStringLiteral("select max(id_procedury) from procedury")).toInt();
    }

    /// Opens the visit for editing as the office window does, at station 1.
    void Edytuj(int id)
    {
        // The cursors are placed on the visit before Przygotuj is called, just as
        // NowyWierszNaNiezapisanejWizycie positions its queries before it prepares the window.
        ASSERT_NO_FATAL_FAILURE(UstawKursory(id));
        okno->IdStanowiska = 1;
        okno->IdRezerwacji = -1;
        okno->UstawDanePacjenta(QString(), 0);
        // The second argument is false because the visit already has a row.
        // NowyWierszNaNiezapisanejWizycie passes true and starts with IdWizyty at -1.
        okno->Przygotuj(1, false, QString(), QString(), 0, 0, QString(), QString(), 0, QString(), QString());
    }

    /// Selects the procedure item of row `id`; false when it is not listed.
    bool Wybierz(int id)
    {
        // Rows are matched by the id kept in the item's data, not by their text, because the tests
        // change names while a row is in the list.
        for (int i = 0; i < okno->ListViewZabiegi->topLevelItemCount(); ++i) {
            QTreeWidgetItem* it = okno->ListViewZabiegi->topLevelItem(i);
            if (it->data(0, TFormDaneWizyty::RolaIdWiersza).toInt() == id) {
                okno->ListViewZabiegi->setCurrentItem(it);
                // Whether setCurrentItem also selects the item depends on the selection mode of
                // the list. Selecting it outright makes the outcome certain, and the button states
                // in PrzyciskiWyboru follow the selection.
                it->setSelected(true);
                return true;
            }
        }
        // Returning false instead of failing lets a test assert that a row has gone, as
        // ZapisPoZmianieNaInnymStanowisku does after a deletion.
        return false;
    }

    // Reads one column from top to bottom, so comparing the result checks the order of the list as
    // well as its content. Column 1 holds the name for procedures and the code for diagnoses;
    // column 0 holds the date.
    QStringList Nazwy(QTreeWidget* lista, int kolumna)
    {
        QStringList n;
        for (int i = 0; i < lista->topLevelItemCount(); ++i)
            n << lista->topLevelItem(i)->text(kolumna);
        return n;
    }

    // The tab is looked up through its page, so the tests do not depend on the order of the tabs.
    // The title matters because it carries the number of rows in parentheses.
    QString TytulStrony(QWidget* strona)
    {
        return okno->AdvOfficePagerDolny->tabText(okno->AdvOfficePagerDolny->indexOf(strona));
    }

    /// What the fake procedure form holds when the user confirms it: the fields named, the rest as filled.
    void FormularzZwroci(std::initializer_list<std::pair<const char*, QString>> pola)
    {
        // The callback runs later, when the array behind the initializer list no longer exists.
        // The pairs are therefore copied into a list of owned strings, which the lambda captures
        // by value.
        QList<std::pair<QString, QString>> p;
        for (const auto& [n, w] : pola)
            p.append({QString::fromLatin1(n), w});
        // The fake runs this when the form is shown, after the window has filled it, so fields not
        // named keep what the window put there. The callback stays in place for later forms until
        // another one is set.
        uslugi.formularze.formZabiegForm.przyShowModal = [this, p] {
            for (const auto& [n, w] : p)
                uslugi.formularze.formZabiegForm.migawka.Teksty.insert(n, w);
        };
    }

};

// One set of rows is viewed under three filters: the open visit, all visits of the same TYP, and
// all visits. The total on BitBtn1 must cover the open visit in each view where it is asked for,
// however many rows are listed.
TEST_F(ZabiegiWizyty, ListaSumaITytuly)
{
    const int inna = Wizyta(1, "2026-03-01");
    const int ta = Wizyta(1, "2026-03-10");
    const int innyTyp = Wizyta(3, "2026-03-05");
    Procedura(inna, "wcześniejsza", 50, 0);
    Procedura(ta, "pierwsza", 0, 60);
    Procedura(ta, "druga", 0, 60, 1, "R-1", 3);
    // A row with status 10 must not appear in the list at all, unlike "druga" with status 3. Its
    // price of 9 would also show up in the total if it were counted.
    Procedura(ta, "wycofana", 9, 0, 0, "R-2", 10);
    Procedura(innyTyp, "z USG", 10, 0);
    // Visit 999 does not exist. The row belongs to the patient all the same, so it shows that
    // listing goes through the visits and not through the patient's rows alone.
    Procedura(999, "wizyta spoza listy", 10, 0);
    // Diagnoses share the table with procedures and are told apart by typ_proc, 1001 here. This
    // row belongs to the open visit and must still stay out of the procedure list and its count.
    E(QStringLiteral("insert into procedury (IDPAC_PROC, ID_PROC_WIZYTA, nazwa_proc, typ_proc, kod_procedury)"
                     " values (1, ?, 'rozpoznanie', 1001, 'J06.9')"),
      {ta});
    // Set before the visit is opened, so that the list is read under this setting from the start.
    WartosciUruchomienia.TylkoWizytyGrupy = QStringLiteral("T");
    Edytuj(ta);

    // "druga" was deleted after it was reported: listed, red, for the platform, but neither counted nor billed.
    EXPECT_EQ(Nazwy(okno->ListViewZabiegi, 1), (QStringList{"druga", "pierwsza"}));
    // Two rows are listed but the title says 1, because "druga" with status 3 is left out of the
    // count.
    EXPECT_EQ(TytulStrony(okno->AdvOfficePageProcedury), QStringLiteral("Procedury/Zabiegi (1)"));
    okno->BitBtn1Click(nullptr);
    // Only the 0,60 of "pierwsza" is expected. Had "druga" been added, 60 + 60 would have carried
    // into 1,20. Using value(0) gives an empty string when no message came, so the comparison
    // fails instead of the access.
    EXPECT_EQ(komunikaty.pokazane.value(0), QStringLiteral("Całkowity koszt procedur w ramach wizyty to: 0,60"));

    QTreeWidgetItem* druga = okno->ListViewZabiegi->topLevelItem(0);
    // A row of the open visit has an empty date column and a bold name. A row of another visit
    // shows that visit's day and is not bold, as checked for "wcześniejsza" below.
    EXPECT_EQ(druga->text(0), QString());
    // The stored 2.5 is displayed with a decimal comma.
    EXPECT_EQ(druga->text(4), QStringLiteral("2,5"));
    EXPECT_EQ(druga->text(5), QStringLiteral("0,60"));
    EXPECT_TRUE(druga->font(1).bold());
    EXPECT_EQ(druga->foreground(1).color(), QColor(Qt::red));

    // All visits: another visit of this station, not the other TYP's nor one missing from the visit list.
    okno->CheckBoxProcZWszystkich->setChecked(true);
    EXPECT_EQ(Nazwy(okno->ListViewZabiegi, 1), (QStringList{"druga", "pierwsza", "wcześniejsza"}));
    QTreeWidgetItem* wczesniejsza = okno->ListViewZabiegi->topLevelItem(2);
    EXPECT_EQ(wczesniejsza->text(0), QStringLiteral("01-03-2026"));
    EXPECT_FALSE(wczesniejsza->font(1).bold());
    EXPECT_NE(wczesniejsza->foreground(1).color(), QColor(Qt::red));
    // The total is read from the first recorded message, so the earlier one has to be removed
    // before the button is pressed again.
    komunikaty.pokazane.clear();
    okno->BitBtn1Click(nullptr);
    EXPECT_EQ(komunikaty.pokazane.value(0), QStringLiteral("Całkowity koszt procedur w ramach wizyty to: 0,60"))
        << "other visits' rows are not counted";

    WartosciUruchomienia.TylkoWizytyGrupy = QStringLiteral("N");
    // The list is read again explicitly after the setting changes. "z USG" now comes first
    // although its visit of 5 March is earlier than the open one of 10 March: the order follows
    // the row ids, newest first, and not the visit days. The row of visit 999 stays out under this
    // setting too.
    okno->WczytajListeProcedur(1);
    EXPECT_EQ(Nazwy(okno->ListViewZabiegi, 1), (QStringList{"z USG", "druga", "pierwsza", "wcześniejsza"}));

    // For a visit without procedures the title has no parentheses at all, rather than "(0)", and
    // the total is a formatted 0,00.
    const int pusta = Wizyta(1, "2026-03-12");
    okno->CheckBoxProcZWszystkich->setChecked(false);
    Edytuj(pusta);
    EXPECT_EQ(TytulStrony(okno->AdvOfficePageProcedury), QStringLiteral("Procedury/Zabiegi"));
    komunikaty.pokazane.clear();
    okno->BitBtn1Click(nullptr);
    EXPECT_EQ(komunikaty.pokazane.value(0), QStringLiteral("Całkowity koszt procedur w ramach wizyty to: 0,00"));
}

// The caption of the edit button depends on whose row is selected and on setting 210: "Pokaż"
// appears for another visit's row unless the setting is T. Each case opens the visit anew, gives
// the right, selects the row and clears the selection, checking the buttons at each stage.
TEST_F(ZabiegiWizyty, PrzyciskiWyboru)
{
    const int inna = Wizyta(1, "2026-03-01");
    const int ta = Wizyta(1, "2026-03-10");
    const int wlasny = Procedura(ta, "ta", 1, 0);
    const int obcy = Procedura(inna, "inna", 1, 0);
    // Without the other visits' rows in the list, Wybierz could not find the row `obcy`.
    okno->CheckBoxProcZWszystkich->setChecked(true);
    const struct {
        const char* opis;
        const char* ustawienie210;
        int wiersz;
        const char* napis;
    } przypadki[] = {{"wiersz tej wizyty", "N", wlasny, "Edytuj"},
                     {"wiersz innej wizyty, 210 nie T", "N", obcy, "Pokaż"},
                     {"wiersz innej wizyty, 210 T", "T", obcy, "Edytuj"}};
    for (const auto& p : przypadki) {
        WartosciUruchomienia.EdycjaDanychPoprzednichWizyt = QLatin1String(p.ustawienie210);
        Edytuj(ta);
        // Set after the visit is opened and before a row is selected, because the selection is the
        // step after which the buttons are checked.
        okno->PrawoZabiegow = true;
        EXPECT_FALSE(okno->ButtonEdytujZabieg->isEnabled()) << p.opis;
        ASSERT_TRUE(Wybierz(p.wiersz)) << p.opis;
        // Deleting is offered for another visit's row as well. The refusal comes only when the
        // button is used, as a message checked in Usuwanie.
        EXPECT_TRUE(okno->ButtonUsunZabieg->isEnabled()) << p.opis;
        EXPECT_EQ(okno->ButtonEdytujZabieg->text(), QString::fromUtf8(p.napis)) << p.opis;
        // Losing the selection must also undo the caption, otherwise "Pokaż" would remain from the
        // second case.
        okno->ListViewZabiegi->clearSelection();
        EXPECT_EQ(okno->ButtonEdytujZabieg->text(), QStringLiteral("Edytuj")) << p.opis;
        EXPECT_FALSE(okno->ButtonUsunZabieg->isEnabled()) << p.opis;
    }
    // The selection was cleared at the end of the loop, so selecting the row is a real change and
    // the buttons are worked out again. Without the right both stay disabled, even for a row of
    // the open visit.
    okno->PrawoZabiegow = false;
    ASSERT_TRUE(Wybierz(wlasny));
    EXPECT_FALSE(okno->ButtonEdytujZabieg->isEnabled());
    EXPECT_FALSE(okno->ButtonDodajZabieg->isEnabled());
}

// A procedure row needs the id of its visit, so adding one to a visit not yet stored has to store
// the visit first. The test starts with IdWizyty at -1 and expects the window to hold the new id
// afterwards, with the procedure pointing to it.
TEST_F(ZabiegiWizyty, NowyWierszNaNiezapisanejWizycie)
{
    // Edytuj needs the id of an existing visit, and there is none here. The patient cursor and the
    // visit query are therefore set up by hand, and the rest of the preparation follows the same
    // order as in Edytuj.
    dm.ADOQPacjenci.Locate(QStringLiteral("IDKARTY"), 1);
    dm.ADOQueryWizyty.SetSQL(QStringLiteral("select * from wizyty order by IDWIZYTY"));
    dm.ADOQueryWizyty.Open();
    okno->IdStanowiska = 1;
    okno->IdRezerwacji = -1;
    okno->UstawDanePacjenta(QString(), 0);
    okno->Przygotuj(1, true, QStringLiteral("Porada"), QString(), 0, 0, QString(), QString(), 0, QString(), QString());
    ASSERT_EQ(okno->IdWizyty, -1);
    FormularzZwroci({{"nazwa", QStringLiteral("Porada lekarska")},
                     {"AdvEditKodProcedury", QStringLiteral("89.00")},
                     {"zlote", QStringLiteral("80")},
                     {"grosze", QStringLiteral("5")},
                     {"AdvEditLiczbaPunktow", QStringLiteral("1,25")}});
    // The sender decides what DodajProcedure does: this button adds an empty row through the form,
    // ButtonDodajZSzablonu goes through the template list, and a null sender edits the selected
    // row, as in BadanieZachowujeGrosze.
    okno->DodajProcedure(okno->ButtonDodajZabieg);

    const int wizyta = W(QStringLiteral("select max(IDWIZYTY) from wizyty")).toInt();
    ASSERT_GT(wizyta, 0);
    EXPECT_EQ(okno->IdWizyty, wizyta);
    // The row is read by the separate sqlcipher tool, which sees what has reached the database
    // file and not what the window's connection holds. Joining with || gives NULL as soon as one
    // part is NULL, so the comparison also proves that each listed column was filled.
    const wspolne::WynikProgramu w = wspolne::SqlcipherZKluczem(
        Plik(), Klucz(),
        "select ID_PROC_WIZYTA || '|' || IDPAC_PROC || '|' || nazwa_proc || '|' || cena_proc || '|' || cena_proc_gr"
        " || '|' || wydruk || '|' || typ_proc || '|' || kod_procedury || '|' || LiczbaPunktow || '|' || ZMStatus"
        " from procedury;\n");
    // The output is a single line, so exactly one row was inserted. The typed "1,25" is stored as
    // the number 1.25, and 5 hundredths stay 5, which means 80,05 and not 80,50.
    EXPECT_EQ(QString::fromUtf8(w.wyjscie).trimmed(),
              QStringLiteral("%1|1|Porada lekarska|80|5|1|0|89.00|1.25|0").arg(wizyta));
    // The form object is used again for every procedure, so clearing it must come before any field
    // is filled; otherwise a new row could start with the values of the one shown before.
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormZabiegForm::")).value(0),
              QStringLiteral("TFormZabiegForm::WyczyscFormularz()"));
    EXPECT_TRUE(uslugi.Wywolania(QStringLiteral("TFormZabiegForm::"))
                    .contains(QStringLiteral("TFormZabiegForm::UstawTylkoDoOdczytu(false)")));
    EXPECT_EQ(Nazwy(okno->ListViewZabiegi, 1), QStringList{QStringLiteral("Porada lekarska")});
}

// Edits one row per case and checks four things together: the mode of the form, the message, the
// stored row and the status of the open visit. A row that was reported goes from status 1 to 2
// when written, while one never reported stays at 0. A refused or view-only edit leaves the row as
// it was.
TEST_F(ZabiegiWizyty, ZapisyWierszy)
{
    const int inna = Wizyta(1, "2026-03-01");
    const int ta = Wizyta(1, "2026-03-10", 1);
    const struct {
        const char* opis;
        int wizytaWiersza;
        const char* ref;
        int status;
        const char* ustawienie210;
        bool usunietaWizyta;
        QString komunikat;
        bool zapisany;
        int statusPo;
    } przypadki[] = {
        {"wiersz nigdy nie zgłoszony", -1, "", 0, "N", false, QString(), true, 0},
        {"wiersz zgłoszony", -1, "R-1", 1, "N", false, QString(), true, 2},
        {"wiersz do usunięcia", -1, "R-1", 3, "N", false,
         QStringLiteral("Nie można edytować procedury o statusie [Usunięta]!"), false, 3},
        {"wizyta usunięta", -1, "", 0, "N", true, QStringLiteral("Nie można edytować procedury z usuniętej wizyty!"),
         false, 0},
        {"wiersz innej wizyty tylko do podglądu", inna, "", 0, "N", false, QString(), false, 0},
        {"wiersz innej wizyty z 210 T", inna, "", 0, "T", false, QString(), true, 0},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        E(QStringLiteral("delete from procedury"));
        // Each case starts with the open visit at 1, reported, or at 3, deleted, because a
        // successful write in the previous case has left it at 2.
        E(QStringLiteral("update wizyty set ZMStatus = ? where IDWIZYTY = ?"), {p.usunietaWizyta ? 3 : 1, ta});
        const int wizytaWiersza = p.wizytaWiersza == -1 ? ta : p.wizytaWiersza;
        const int id = Procedura(wizytaWiersza, "stara", 10, 50, 0, p.ref, p.status);
        WartosciUruchomienia.EdycjaDanychPoprzednichWizyt = QLatin1String(p.ustawienie210);
        Edytuj(ta);
        // Needed for the cases whose row belongs to `inna`; the others would be listed without it.
        okno->CheckBoxProcZWszystkich->setChecked(true);
        okno->PrawoZabiegow = true;
        komunikaty.pokazane.clear();
        // Only the calls made by this edit may be searched below, since a call recorded in an
        // earlier case could satisfy the check.
        uslugi.wywolania.clear();
        ASSERT_TRUE(Wybierz(id));
        // The hundredths are not touched, which is why the expected row has 50 in both outcomes:
        // 10,50 becomes 20,50 when saved.
        FormularzZwroci({{"nazwa", QStringLiteral("nowa")}, {"zlote", QStringLiteral("20")}});
        okno->EdycjaProcedury(nullptr);
        // The form is read-only only for another visit's row with the setting at N. In the two
        // refused cases it is still set up as editable, so the refusal shows in the message and
        // the unchanged row. In the read-only case the fake confirms typed text too, and that must
        // be dropped without a message.
        EXPECT_TRUE(uslugi.wywolania.contains(QStringLiteral("TFormZabiegForm::UstawTylkoDoOdczytu(%1)")
                                                  .arg(p.wizytaWiersza == inna && p.ustawienie210[0] == 'N'
                                                           ? QStringLiteral("true")
                                                           : QStringLiteral("false"))));
        EXPECT_EQ(komunikaty.pokazane, p.komunikat.isEmpty() ? QStringList() : QStringList{p.komunikat});
        EXPECT_EQ(W(QStringLiteral("select nazwa_proc || '|' || cena_proc || '|' || cena_proc_gr || '|' ||"
                                   " ID_PROC_WIZYTA || '|' || ZMStatus from procedury where id_procedury = ?"),
                    {id})
                      .toString(),
                  QStringLiteral("%1|%2|50|%3|%4")
                      .arg(p.zapisany ? "nowa" : "stara")
                      .arg(p.zapisany ? 20 : 10)
                      .arg(wizytaWiersza)
                      .arg(p.statusPo));
        // The open visit, reported, becomes changed by every write, also of another visit's row.
        EXPECT_EQ(W(QStringLiteral("select ZMStatus from wizyty where IDWIZYTY = ?"), {ta}).toInt(),
                  p.usunietaWizyta ? 3 : (p.zapisany ? 2 : 1));
        // Writing another visit's row marks the open visit as changed, not the visit that owns the
        // row, which keeps status 0 throughout.
        EXPECT_EQ(W(QStringLiteral("select ZMStatus from wizyty where IDWIZYTY = ?"), {inna}).toInt(), 0);
    }
}

// Deletes one row per case and follows the effect through the row, the visit, the list and the
// total. A row never reported disappears, and a reported one stays with status 3. In both cases
// the visit becomes 2, while a refused or failed deletion leaves the visit's status alone.
TEST_F(ZabiegiWizyty, Usuwanie)
{
    const int inna = Wizyta(1, "2026-03-01");
    const int ta = Wizyta(1, "2026-03-10", 1);
    const struct {
        const char* opis;
        bool innaWizyta;
        const char* ref;
        bool usunietaWizyta;
        bool blad;
        QString komunikat;
        const char* poUsunieciu;  // the row's status afterwards, "" when it is gone
        int wizytaPo;
    } przypadki[] = {
        {"wiersz nigdy nie zgłoszony", false, "", false, false, QString(), "", 2},
        {"wiersz zgłoszony zostaje do wycofania", false, "R-1", false, false, QString(), "3", 2},
        {"wiersz innej wizyty", true, "", false, false,
         QStringLiteral("Nie można usunąć danych wprowadzonych podczas innej wizyty!"), "0", 1},
        {"wizyta usunięta", false, "", true, false, QStringLiteral("Nie można usunąć procedury z usuniętej wizyty!"),
         "0", 3},
        {"usunięcie nieudane", false, "", false, true, QStringLiteral("*"), "0", 1},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        E(QStringLiteral("delete from procedury"));
        // The trigger made for the failing case blocks every row deletion in this table. That case
        // stands last in the table, because each pass empties the table before it drops the
        // trigger.
        E(QStringLiteral("drop trigger if exists bez_usuwania"));
        // raise(abort) makes the DELETE fail inside the database, and its text is what the
        // window's message must contain. The row must then remain with status 0 and the visit with
        // status 1.
        if (p.blad)
            E(QStringLiteral("create trigger bez_usuwania before delete on procedury begin"
                             " select raise(abort, 'zablokowane'); end"));
        E(QStringLiteral("update wizyty set ZMStatus = ? where IDWIZYTY = ?"), {p.usunietaWizyta ? 3 : 1, ta});
        // The prices 1,10 and 2,95 add up to 4,05 only when the hundredths carry: 10 + 95 is 105,
        // that is one whole and 05. A total that merely joined the two sums would be noticed.
        Procedura(ta, "zostaje", 1, 10);
        const int id = Procedura(p.innaWizyta ? inna : ta, "usuwana", 2, 95, 0, p.ref);
        Edytuj(ta);
        okno->CheckBoxProcZWszystkich->setChecked(true);
        okno->PrawoZabiegow = true;
        komunikaty.pokazane.clear();
        // Answers "yes" to the confirmation question; the last part of the test sets false to
        // answer "no".
        komunikaty.odpowiedz = true;
        ASSERT_TRUE(Wybierz(id));
        okno->UsunProcedure(okno->ButtonUsunZabieg);
        // The asterisk stands for a message whose full wording is not compared. Only the trigger's
        // own text is looked for, because the database supplies it.
        if (p.komunikat == QLatin1String("*")) {
            ASSERT_EQ(komunikaty.pokazane.size(), 1);
            EXPECT_TRUE(komunikaty.pokazane[0].contains(QStringLiteral("zablokowane"))) << komunikaty.pokazane[0].toStdString();
        } else {
            EXPECT_EQ(komunikaty.pokazane, p.komunikat.isEmpty() ? QStringList() : QStringList{p.komunikat});
        }
        // When the row is gone the query returns no row and the value converts to an empty string,
        // which equals the "" in the table. coalesce keeps a NULL status from looking the same as
        // a deleted row.
        EXPECT_EQ(W(QStringLiteral("select coalesce(ZMStatus, 0) from procedury where id_procedury = ?"), {id})
                      .toString(),
                  QLatin1String(p.poUsunieciu));
        EXPECT_EQ(W(QStringLiteral("select ZMStatus from wizyty where IDWIZYTY = ?"), {ta}).toInt(), p.wizytaPo);
        // The list and the total follow the database; a row kept for the platform is listed but not counted.
        const bool zostal = QLatin1String(p.poUsunieciu) != QLatin1String("");
        // The deleted row leaves 1,10 in the total, and so does the reported one, which is still
        // listed. The refused and failed deletions of the open visit's row keep 4,05. The other
        // visit's row stays in the list without entering the total.
        const bool liczony = zostal && QLatin1String(p.poUsunieciu) != QLatin1String("3");
        EXPECT_EQ(Nazwy(okno->ListViewZabiegi, 1).contains(QStringLiteral("usuwana")), zostal);
        komunikaty.pokazane.clear();
        okno->BitBtn1Click(nullptr);
        EXPECT_EQ(komunikaty.pokazane.value(0),
                  QStringLiteral("Całkowity koszt procedur w ramach wizyty to: ")
                      + (liczony && !p.innaWizyta ? QStringLiteral("4,05") : QStringLiteral("1,10")));
    }
    // "No" to the question leaves everything.
    E(QStringLiteral("drop trigger if exists bez_usuwania"));
    E(QStringLiteral("update wizyty set ZMStatus = 1 where IDWIZYTY = ?"), {ta});
    const int id = Procedura(ta, "pytanie", 1, 0);
    Edytuj(ta);
    komunikaty.odpowiedz = false;
    ASSERT_TRUE(Wybierz(id));
    okno->UsunProcedure(okno->ButtonUsunZabieg);
    EXPECT_EQ(komunikaty.pytania.last(), QStringLiteral("|Czy chcesz usunąć wybraną pozycję rejestru?"));
    EXPECT_EQ(W(QStringLiteral("select count(*) from procedury where id_procedury = ?"), {id}).toInt(), 1);
}

// Goes through the template kinds 0 to 12. Kinds 0 and 1 lead to the procedure form, 2 to 11 to
// the examination form, and 12 to neither. The two forms store different things, so the expected
// row differs in price, print flag and side as well as in the text.
TEST_F(ZabiegiWizyty, OknaWedlugRodzaju)
{
    const int ta = Wizyta(1, "2026-03-10");
    auto& zabieg = uslugi.formularze.formZabiegForm;
    auto& badanie = uslugi.formularze.formBadanie;
    for (int rodzaj = 0; rodzaj <= 12; ++rodzaj) {
        SCOPED_TRACE(rodzaj);
        E(QStringLiteral("delete from procedury"));
        Edytuj(ta);
        uslugi.wywolania.clear();
        komunikaty.pokazane.clear();
        SzablonOpisu s;
        s.IDSZABLON = 5;
        // The name differs from the ICD-9 list only in letter case. The form and the stored row
        // must carry the list's spelling, and no message may appear, unlike the really different
        // name in WstawienieBezOkna.
        s.NAZWA_WIZYTY = QStringLiteral("usg jamy BRZUSZNEJ");
        s.TRESC = rodzaj == 1 ? QStringLiteral("FORM\r\nWynik=") : QStringLiteral("tekst szablonu");
        s.KWOTA = 120;
        s.KWOTA_GR = 50;
        s.TYP = rodzaj;
        // The template holds a procedure code and a diagnosis code in one text. Only the part
        // after "P:" reaches kod_procedury, so the row is stored with 88.76.
        s.kod_procedury = QStringLiteral("P:88.76 R:J06.9");
        s.stawkaVat = QStringLiteral("zw");
        s.LiczbaPunktow = 3.5;
        uslugi.wizyty.formSzablonyOpisow.wybrany = s;
        // The procedure form receives the side here, after the window has filled it. The
        // examination fake sets no side, so rows of kinds 2 to 11 are expected with an empty one.
        zabieg.przyShowModal = [&zabieg] { zabieg.migawka.Teksty.insert(QStringLiteral("dotyczy"), QStringLiteral("lewa")); };
        badanie.przyShowModal = [&badanie] {
            badanie.nazwa = QStringLiteral("Badanie z formularza");
            badanie.cena = 130;
            badanie.tekst = QStringLiteral("Pole=1");
        };
        uslugi.wizyty.formSzablonyOpisow.wynikShowModal = 6;  // "Wybierz"
        okno->DodajProcedure(okno->ButtonDodajZSzablonu);

        const QStringList wywolania = uslugi.wywolania;
        EXPECT_EQ(wywolania.value(0), QStringLiteral("TFormSzablonyOpisow::Przygotuj(0,true,false,false,false,false,false)"));
        // The side may be NULL for an examination, and a NULL part would turn the whole joined
        // text into NULL, hence the coalesce around it.
        const QString wiersz =
            W(QStringLiteral("select nazwa_proc || '|' || coalesce(dotyczy, '') || '|' || cena_proc || '|' || cena_proc_gr || '|' ||"
                             " wydruk || '|' || opis_proc || '|' || typ_proc || '|' || kod_procedury || '|' ||"
                             " LiczbaPunktow || '|' || stawkaVat from procedury"))
                .toString();
        if (rodzaj <= 1) {
            EXPECT_TRUE(wywolania.contains(QStringLiteral("TFormZabiegForm::UstawOpis(%1,false)").arg(s.TRESC)));
            EXPECT_TRUE(wywolania.contains(QStringLiteral("TFormZabiegForm::UstawTekst(nazwa,USG jamy brzusznej)")));
            // The points are passed to the form with a decimal point and two places, and come back
            // as the number 3.5. NowyWierszNaNiezapisanejWizycie covers the other notation, with a
            // comma.
            EXPECT_TRUE(wywolania.contains(QStringLiteral("TFormZabiegForm::UstawTekst(AdvEditLiczbaPunktow,3.50)")));
            EXPECT_EQ(wiersz, QStringLiteral("USG jamy brzusznej|lewa|120|50|1|%1|%2|88.76|3.5|zw").arg(s.TRESC).arg(rodzaj));
            EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << "a name differing in case only is replaced silently";
        } else if (rodzaj <= 11) {
            EXPECT_TRUE(wywolania.contains(QStringLiteral("UslugiFormularzy::FormBadanie(%1)").arg(rodzaj)));
            EXPECT_TRUE(wywolania.contains(QStringLiteral("TFormBadanie::WczytajDane(USG jamy brzusznej,120,tekst szablonu)")));
            EXPECT_EQ(badanie.idWizyty, ta) << "the form's calculator keeps what is typed for this visit";
            // The price is the form's 130 with 0 hundredths, so the template's 50 is not carried
            // over to a new examination. The name and text also come from the form, while the
            // code, points and rate still come from the template.
            EXPECT_EQ(wiersz, QStringLiteral("Badanie z formularza||130|0|0|Pole=1|%1|88.76|3.5|zw").arg(rodzaj));
        } else {
            // Only two calls are recorded, so no form was prepared after the template list, and no
            // row was inserted.
            EXPECT_EQ(wywolania.size(), 2) << wywolania.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(wiersz.isEmpty());
        }
    }
}

// The examination form takes a whole price only. When a stored row is edited, its hundredths must
// therefore survive: 120,50 changed to 125 in the form becomes 125,50.
TEST_F(ZabiegiWizyty, BadanieZachowujeGrosze)
{
    const int ta = Wizyta(1, "2026-03-10");
    const int id = Procedura(ta, "Echo", 120, 50, 2);
    Edytuj(ta);
    ASSERT_TRUE(Wybierz(id));
    uslugi.formularze.formBadanie.przyShowModal = [this] { uslugi.formularze.formBadanie.cena = 125; };
    // With a null sender the selected row is edited and no new one is added. The query below has
    // no condition and relies on the table still holding a single row.
    okno->DodajProcedure(nullptr);
    EXPECT_TRUE(uslugi.wywolania.contains(QStringLiteral("TFormBadanie::WczytajDane(Echo,120,opis)")));
    // Besides the price, the save turns the print flag from 1 to 0 and empties the side that
    // Procedura had set to 'prawa'. The code, points and rate stay as stored.
    EXPECT_EQ(W(QStringLiteral("select cena_proc || '|' || cena_proc_gr || '|' || wydruk || '|' || coalesce(dotyczy, '')"
                               " || '|' || kod_procedury || '|' || LiczbaPunktow || '|' || stawkaVat from procedury"))
                  .toString(),
              QStringLiteral("125|50|0||88.76|2.5|8%"));

    // Another visit's examination row, which may only be viewed: the form opens (it has no read-only mode),
    // and its OK writes nothing.
    const int inna = Wizyta(1, "2026-03-01");
    const int obcy = Procedura(inna, "Echo wcześniejsze", 90, 0, 2);
    WartosciUruchomienia.EdycjaDanychPoprzednichWizyt = QStringLiteral("N");
    Edytuj(ta);
    okno->CheckBoxProcZWszystkich->setChecked(true);
    ASSERT_TRUE(Wybierz(obcy));
    uslugi.wywolania.clear();
    okno->DodajProcedure(nullptr);
    EXPECT_TRUE(uslugi.wywolania.contains(QStringLiteral("TFormBadanie::ShowModal()")));
    // The callback set above still puts 125 into the form, so a write that slipped through would
    // show as 125 instead of 90.
    EXPECT_EQ(W(QStringLiteral("select nazwa_proc || '|' || cena_proc from procedury where id_procedury = ?"), {obcy})
                  .toString(),
              QStringLiteral("Echo wcześniejsze|90"));
}

// In each case exactly one dialog is closed without confirming, while the results set for the
// others would let the work go on. An empty table afterwards therefore shows that this one dialog
// stopped the insertion. For the template list 6 means a template was chosen, for the forms 1
// means confirmed, and 2 means closed in all three.
TEST_F(ZabiegiWizyty, OknaNiedostepneIAnulowane)
{
    const int ta = Wizyta(1, "2026-03-10");
    const struct {
        const char* opis;
        int rodzaj;
        int wynikSzablonow, wynikZabiegu, wynikBadania;
        QStringList komunikaty;
    } przypadki[] = {
        {"lista zamknięta bez wyboru", 0, 2, 1, 1, {}},
        {"formularz zabiegu zamknięty", 0, 6, 2, 1, {}},
        {"formularz badania zamknięty", 4, 6, 1, 2, {}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Edytuj(ta);
        komunikaty.pokazane.clear();
        uslugi.wizyty.formSzablonyOpisow.wynikShowModal = p.wynikSzablonow;
        uslugi.formularze.formZabiegForm.wynikShowModal = p.wynikZabiegu;
        uslugi.formularze.formBadanie.wynikShowModal = p.wynikBadania;
        SzablonOpisu s;
        s.NAZWA_WIZYTY = QStringLiteral("USG jamy brzusznej");
        // Kind 4 leads to the examination form and kind 0 to the procedure form, which decides
        // whose result counts in the case.
        s.TYP = p.rodzaj;
        s.kod_procedury = QStringLiteral("88.76");
        uslugi.wizyty.formSzablonyOpisow.wybrany = s;
        okno->DodajProcedure(okno->ButtonDodajZSzablonu);
        EXPECT_EQ(komunikaty.pokazane, p.komunikaty);
        EXPECT_EQ(W(QStringLiteral("select count(*) from procedury")).toInt(), 0);
    }
    // A template whose code is not in the ICD-9 list opens nothing.
    uslugi.wizyty.formSzablonyOpisow.wynikShowModal = 6;
    SzablonOpisu s;
    s.NAZWA_WIZYTY = QStringLiteral("Nieznana");
    s.kod_procedury = QStringLiteral("P:77.77 R:");
    uslugi.wizyty.formSzablonyOpisow.wybrany = s;
    komunikaty.pokazane.clear();
    // The check below must see only the calls of this attempt. The code has to be looked up before
    // the procedure form is touched, so not even a clearing call may be recorded.
    uslugi.wywolania.clear();
    okno->DodajProcedure(okno->ButtonDodajZSzablonu);
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Brak w bazie ICD-9 kodu: 77.77")});
    EXPECT_TRUE(uslugi.Wywolania(QStringLiteral("TFormZabiegForm::")).isEmpty());
}

// WstawProcedure applies the same name and code rules as the form path and reports through its
// result whether a row was inserted. An empty name is filled from ICD-9 silently, a different one
// is replaced with a message, and an unknown code inserts nothing.
TEST_F(ZabiegiWizyty, WstawienieBezOkna)
{
    const int ta = Wizyta(1, "2026-03-10", 1);
    Edytuj(ta);
    const struct {
        const char* opis;
        const char* nazwa;
        const char* kod;
        bool wstawiony;
        QStringList komunikaty;
    } przypadki[] = {
        {"pusta nazwa bierze nazwę z ICD-9 bez komunikatu", "", "89.00", true, {}},
        {"inna nazwa", "Wizyta", "89.00", true,
         {QStringLiteral("Niepoprawna nazwa [Wizyta] dla kodu: 89.00. Zostanie użyta nazwa: Porada lekarska")}},
        {"kod spoza ICD-9", "Porada", "77.77", false, {QStringLiteral("Brak w bazie ICD-9 kodu: 77.77")}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        E(QStringLiteral("delete from procedury"));
        komunikaty.pokazane.clear();
        EXPECT_EQ(okno->WstawProcedure(QString::fromUtf8(p.nazwa), QLatin1String(p.kod), 0, 80, 5, true, QStringLiteral("opis"),
                                       QStringLiteral("lewa")),
                  p.wstawiony);
        EXPECT_EQ(komunikaty.pokazane, p.komunikaty);
        // The 80 and 5 arrive as the two price columns and `true` as print flag 1. No points are
        // passed, so the column must be NULL; coalesce turns that into the word 'null', which also
        // keeps the joined text from becoming NULL itself.
        EXPECT_EQ(W(QStringLiteral("select nazwa_proc || '|' || cena_proc || '|' || cena_proc_gr || '|' || wydruk || '|'"
                                   " || dotyczy || '|' || ID_PROC_WIZYTA || '|' || ZMStatus || '|' ||"
                                   " coalesce(LiczbaPunktow, 'null') from procedury"))
                      .toString(),
                  p.wstawiony ? QStringLiteral("Porada lekarska|80|5|1|lewa|%1|0|null").arg(ta) : QString());
    }
    // The status is not reset between the cases, so this is the joint result of the two
    // insertions: the reported visit went from 1 to 2. The rows themselves stay at 0, since they
    // have never been reported.
    EXPECT_EQ(W(QStringLiteral("select ZMStatus from wizyty where IDWIZYTY = ?"), {ta}).toInt(), 2);
}

// Builds the diagnoses of two visits through DodajRozpoznanie and checks each view of them: the
// list, the page title, the count for the open visit, the joined codes and the text stored with
// the visit. K30 with status 10 must appear nowhere, and K29 with status 3 in the list alone.
TEST_F(ZabiegiWizyty, Rozpoznania)
{
    const int inna = Wizyta(1, "2026-03-01");
    const int ta = Wizyta(1, "2026-03-10");
    Edytuj(inna);
    // The window's clock is replaced so that the stored moment is known. It lies two years before
    // the visit's own day, which makes it plain later that the list's date column shows this
    // moment: 05-03-2024 and not 01-03-2026.
    okno->Teraz = [] { return QDateTime(QDate(2024, 3, 5), QTime(14, 30)); };
    ASSERT_TRUE(okno->DodajRozpoznanie(QStringLiteral("J06.9"), QString(), 1001, QStringLiteral("lewa strona")));
    komunikaty.pokazane.clear();
    // A code outside the dictionary is refused when no name comes with it. K21, K30 and K29 below
    // are not in the dictionary either, but they are given a name and are accepted.
    EXPECT_FALSE(okno->DodajRozpoznanie(QStringLiteral("X99"), QString(), 1000, QString()));
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Niepoprawny kod rozpoznania: X99")});

    // The day number, checked against Python's own calendar.
    QProcess py;
    // For a diagnosis, LiczbaPunktow holds its date and time as days since 30 December 1899, with
    // the time as a fraction. Python computes the same number independently: 5 March 2024 is day
    // 45356, and 14:30 is 14.5 / 24, about 0.604167.
    py.start(QString::fromLatin1(wspolne::kPython),
             {QStringLiteral("-c"), QStringLiteral("import datetime as d; print(repr((d.datetime(2024,3,5,14,30)"
                                                   " - d.datetime(1899,12,30)) / d.timedelta(days=1)))")});
    ASSERT_TRUE(py.waitForFinished(20000));
    const double oczekiwany = QString::fromLatin1(py.readAllStandardOutput()).trimmed().toDouble();
    // Checks the Python result itself first, so that a process printing nothing, which would
    // convert to 0, is not mistaken for a window error.
    EXPECT_NEAR(oczekiwany, 45356.604166, 1e-6);
    // J06.9 is the only row in the table at this point, because X99 was refused, so the query
    // needs no condition.
    EXPECT_NEAR(W(QStringLiteral("select LiczbaPunktow from procedury")).toDouble(), oczekiwany, 1e-9);

    Edytuj(ta);
    okno->Teraz = [] { return QDateTime(QDate(2026, 3, 10), QTime(9, 0)); };
    ASSERT_TRUE(okno->DodajRozpoznanie(QStringLiteral("K21"), QStringLiteral("Refluks"), 1000, QString()));
    ASSERT_TRUE(okno->DodajRozpoznanie(QStringLiteral("K30"), QStringLiteral("Niestrawność"), 1000, QString()));
    ASSERT_TRUE(okno->DodajRozpoznanie(QStringLiteral("K29"), QStringLiteral("Zapalenie żołądka"), 1000, QString()));
    E(QStringLiteral("update procedury set ZMStatus = 10 where kod_procedury = 'K30'"));
    // K29 was deleted after it was reported: red in the list, for the platform, and counted nowhere.
    E(QStringLiteral("update procedury set ZMStatus = 3, ZMRefID = 'R-29' where kod_procedury = 'K29'"));
    okno->CheckBoxRozZWszystkich->setChecked(false);
    // An empty QVariant asks for no particular row to be selected; further down an id is passed
    // instead.
    okno->WczytajListeRozpoznan(1, QVariant());
    EXPECT_EQ(Nazwy(okno->ListViewRozpoznania, 1), (QStringList{"K29", "K21"}));
    EXPECT_EQ(okno->ListViewRozpoznania->topLevelItem(0)->foreground(1).color(), QColor(Qt::red));
    EXPECT_EQ(okno->LiczbaRozpoznanWizyty, 1);
    EXPECT_EQ(TytulStrony(okno->AdvOfficePageRozpoznania), QStringLiteral("Rozpoznania (1)"));
    // The first argument adds the names to the codes, and the second separates the entries.
    EXPECT_EQ(okno->KodyRozpoznan(false, QStringLiteral(", ")), QStringLiteral("K21"));
    EXPECT_EQ(okno->KodyRozpoznan(true, QStringLiteral("\n")), QStringLiteral("K21 Refluks"));
    // Stores the joined codes with the visit. K29 is still in the list but must not be written
    // there.
    okno->ZapiszRozpoznanieWizyty();
    EXPECT_EQ(W(QStringLiteral("select rozpoznanie from wizyty where IDWIZYTY = ?"), {ta}).toString(),
              QStringLiteral("K21"));
    QStringList kody;
    // RozpoznaniaWizyt holds visit and code pairs of both visits although the box for all visits
    // is not ticked, with the open visit's row first.
    for (const MyPair& p : okno->RozpoznaniaWizyt)
        kody << QStringLiteral("%1:%2").arg(p.Id).arg(p.Tekst);
    EXPECT_EQ(kody, (QStringList{QStringLiteral("%1:K21").arg(ta), QStringLiteral("%1:J06.9").arg(inna)}));

    okno->CheckBoxRozZWszystkich->setChecked(true);
    EXPECT_EQ(Nazwy(okno->ListViewRozpoznania, 1), (QStringList{"K29", "K21", "J06.9"}));
    EXPECT_EQ(Nazwy(okno->ListViewRozpoznania, 0), (QStringList{"", "", "05-03-2024"}));
    // Kind 1001 is marked [G] and 1000 [W]. The side follows the mark, so a diagnosis without a
    // side ends in a space.
    EXPECT_EQ(Nazwy(okno->ListViewRozpoznania, 3), (QStringList{"[W] ", "[W] ", "[G] lewa strona"}));
    // The title counts the rows listed except the one with status 3, so K21 and J06.9 give 2.
    // LiczbaRozpoznanWizyty keeps to the open visit and stays at 1.
    EXPECT_EQ(TytulStrony(okno->AdvOfficePageRozpoznania), QStringLiteral("Rozpoznania (2)"));
    EXPECT_EQ(okno->LiczbaRozpoznanWizyty, 1) << "rows of other visits are not counted";

    // The row asked for is selected, its id given as text.
    const QString idJ06 = W(QStringLiteral("select id_procedury from procedury where kod_procedury = 'J06.9'")).toString();
    // The id is passed as text here and as a number in ZmianyRozpoznan; both have to find the row.
    okno->WczytajListeRozpoznan(1, idJ06);
    ASSERT_NE(okno->ListViewRozpoznania->currentItem(), nullptr);
    EXPECT_EQ(okno->ListViewRozpoznania->currentItem()->text(1), QStringLiteral("J06.9"));

    E(QStringLiteral("delete from procedury"));
    okno->WczytajListeRozpoznan(1, QVariant());
    EXPECT_EQ(TytulStrony(okno->AdvOfficePageRozpoznania), QStringLiteral("Rozpoznania"));
}

// Adds diagnoses in two rounds through the dictionary dialog and follows them into the rows, the
// user's own text field and the visit. The kind depends on what the visit already has: with no
// diagnosis yet the whole first choice gets 1001, and the next one gets 1000.
TEST_F(ZabiegiWizyty, DodawanieRozpoznanZeSlownika)
{
    const int ta = Wizyta(1, "2026-03-10", 1);
    Edytuj(ta);
    Ust.gICD10Kopiuj = true;
    auto& slownik = uslugi.wizyty.formSlownikWybor;
    slownik.wynikShowModal = 1;
    // J06.9 is in the dictionary and Z99.9 is not, so a single choice covers both ways of finding
    // the name.
    slownik.wynik.Wybrane = QStringList{QStringLiteral("J06.9"), QStringLiteral("Z99.9")};
    okno->AddRozpoznania(okno->SpeedButtonAddRozp);
    EXPECT_TRUE(uslugi.wywolania.contains(
        QStringLiteral("TFormSlownikWybor::UstawSlownik(Słownik rozpoznań,5,true,,0,false)")));
    slownik.wynik.Wybrane = QStringList{QStringLiteral("K21")};
    okno->AddRozpoznania(okno->SpeedButtonAddRozp);
    // The first choice is all main, the later one coexisting; a code missing from the list is its own name.
    EXPECT_EQ(W(QStringLiteral("select group_concat(kod_procedury || ':' || typ_proc || ':' || nazwa_proc, ';') from"
                               " (select * from procedury order by id_procedury)"))
                  .toString(),
              QStringLiteral("J06.9:1001:Ostre zakażenie górnych dróg oddechowych;Z99.9:1001:Z99.9;K21:1000:K21"));
    EXPECT_EQ(okno->MemoRozpoznanieWlasne->toPlainText(),
              QStringLiteral("Ostre zakażenie górnych dróg oddechowych\nZ99.9\nK21"));
    // The codes stored with the visit run from the newest to the oldest, while the text field
    // above grows in the order of adding. The status goes from 1 to 2 because the visit had been
    // reported.
    EXPECT_EQ(W(QStringLiteral("select rozpoznanie || '|' || ZMStatus from wizyty where IDWIZYTY = ?"), {ta}).toString(),
              QStringLiteral("K21, Z99.9, J06.9|2"));
    EXPECT_EQ(okno->_AdvEditRozpoznania->text(), QStringLiteral("K21, Z99.9, J06.9"));
    EXPECT_EQ(okno->LiczbaRozpoznanWizyty, 3);

    // A deleted visit is refused before the dictionary opens.
    E(QStringLiteral("update wizyty set ZMStatus = 3 where IDWIZYTY = ?"), {ta});
    // The visit is opened again after its status was changed by SQL, so the window works with the
    // deleted state.
    Edytuj(ta);
    uslugi.wywolania.clear();
    komunikaty.pokazane.clear();
    okno->AddRozpoznania(okno->SpeedButtonAddRozp);
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Nie można dodać rozpoznania do usuniętej wizyty!")});
    EXPECT_TRUE(uslugi.Wywolania(QStringLiteral("TFormSlownikWybor::")).isEmpty());
}

// Runs the four actions on a diagnosis against rows of the open visit, rows of another visit, rows
// kept for withdrawal and a deleted visit. An accepted action takes the visit from 1 to 2, even
// when the row itself was never reported and stays at 0. A refused one changes neither the row nor
// the visit and gives one message.
TEST_F(ZabiegiWizyty, ZmianyRozpoznan)
{
    const int inna = Wizyta(1, "2026-03-01");
    const int ta = Wizyta(1, "2026-03-10", 1);
    enum Akcja { Usun, Lewa, Glowne, Kopiuj };
    const struct {
        const char* opis;
        Akcja akcja;
        bool innaWizyta;
        const char* ref;
        int status;
        bool usunietaWizyta;
        QString komunikat;
        const char* wiersz;  // the row afterwards: "typ|dotyczy|status", "" when gone
        int kopie;           // rows of this visit afterwards
        int wizytaPo;
    } przypadki[] = {
        {"usunięcie wiersza nigdy nie zgłoszonego", Usun, false, "", 0, false, QString(), "", 0, 2},
        {"usunięcie wiersza zgłoszonego zostawia go do wycofania", Usun, false, "R-1", 1, false, QString(),
         "1000||3", 1, 2},
        {"usunięcie wiersza innej wizyty", Usun, true, "", 0, false,
         QStringLiteral("Nie można usunąć danych wprowadzonych podczas innej wizyty!"), "1000||0", 0, 1},
        {"usunięcie z usuniętej wizyty", Usun, false, "", 0, true,
         QStringLiteral("Nie można usunąć rozpoznania z usuniętej wizyty!"), "1000||0", 1, 3},
        // The sent visit is marked changed: the platform has the old side (a send stores no id on the rows).
        {"strona wiersza nigdy nie zgłoszonego", Lewa, false, "", 0, false, QString(), "1000|lewa strona|0", 1, 2},
        {"strona wiersza zgłoszonego", Lewa, false, "R-1", 1, false, QString(), "1000|lewa strona|2", 1, 2},
        {"główne", Glowne, false, "", 0, false, QString(), "1001||0", 1, 2},
        {"zmiana wiersza innej wizyty", Lewa, true, "", 0, false,
         QStringLiteral("Nie można edytować rozpoznania wprowadzonego podczas innej wizyty!"), "1000||0", 0, 1},
        {"zmiana wiersza do usunięcia", Lewa, false, "R-1", 3, false,
         QStringLiteral("Nie można edytować usuniętego rozpoznania!"), "1000||3", 1, 1},
        {"zmiana w usuniętej wizycie", Glowne, false, "", 0, true,
         QStringLiteral("Nie można modyfikować rozpoznania z usuniętej wizyty!"), "1000||0", 1, 3},
        {"kopia z innej wizyty", Kopiuj, true, "", 0, false, QString(), "1000||0", 1, 2},
        {"kopia wiersza do usunięcia", Kopiuj, true, "R-1", 3, false,
         QStringLiteral("Nie można kopiować usuniętego rozpoznania!"), "1000||3", 0, 1},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        E(QStringLiteral("delete from procedury"));
        E(QStringLiteral("update wizyty set ZMStatus = ? where IDWIZYTY = ?"), {p.usunietaWizyta ? 3 : 1, ta});
        // LiczbaPunktow needs a day number here, since the list reads it as the date of the
        // diagnosis. 46000 is 644 days after day 45356 from Rozpoznania, that is 9 December 2025.
        E(QStringLiteral("insert into procedury (IDPAC_PROC, ID_PROC_WIZYTA, nazwa_proc, typ_proc, kod_procedury,"
                         " LiczbaPunktow, ZMRefID, ZMStatus) values (1, ?, 'Refluks', 1000, 'K21', 46000, ?, ?)"),
          {p.innaWizyta ? inna : ta, QString::fromLatin1(p.ref), p.status});
        const int id = W(QStringLiteral("select max(id_procedury) from procedury")).toInt();
        Edytuj(ta);
        okno->CheckBoxRozZWszystkich->setChecked(true);
        okno->WczytajListeRozpoznan(1, id);
        ASSERT_NE(okno->ListViewRozpoznania->currentItem(), nullptr);
        // The button is enabled in every case, also for rows that may not be deleted. The refusal
        // is left to the handler and its message.
        EXPECT_TRUE(okno->ButtonRozUsun->isEnabled());
        komunikaty.pokazane.clear();
        komunikaty.odpowiedz = true;
        // Oibiestrony1Click serves one menu for two columns: 4 sets the side to "lewa strona" and
        // 1 sets the kind to 1001.
        switch (p.akcja) {
        case Usun: okno->UsunRozpoznanie(okno->ButtonRozUsun); break;
        case Lewa: okno->Oibiestrony1Click(4); break;
        case Glowne: okno->Oibiestrony1Click(1); break;
        case Kopiuj: okno->KopiujRozpoznanie(okno->ButtonKopiujRozpoznanie); break;
        }
        EXPECT_EQ(komunikaty.pokazane, p.komunikat.isEmpty() ? QStringList() : QStringList{p.komunikat});
        // For a copy this looks at the source row, which has to stay untouched in its own visit.
        // The new row shows only in the count that follows.
        EXPECT_EQ(W(QStringLiteral("select typ_proc || '|' || coalesce(dotyczy, '') || '|' || ZMStatus from procedury"
                                   " where id_procedury = ?"),
                    {id})
                      .toString(),
                  QLatin1String(p.wiersz));
        // Counts the rows of the open visit alone. An accepted copy raises it from 0 to 1, and
        // deleting a row never reported lowers it from 1 to 0.
        EXPECT_EQ(W(QStringLiteral("select count(*) from procedury where ID_PROC_WIZYTA = ?"), {ta}).toInt(), p.kopie);
        EXPECT_EQ(W(QStringLiteral("select ZMStatus from wizyty where IDWIZYTY = ?"), {ta}).toInt(), p.wizytaPo);
    }
}

}  // namespace

namespace {

// Another station (the sqlcipher tool, a process of its own) changes the procedure while its form is open.
TEST_F(ZabiegiWizyty, ZapisPoZmianieNaInnymStanowisku)
{
    const int ta = Wizyta(1, "2026-03-10", 1);
    // The user types a name and a price in every case, and the other station's change decides the
    // outcome. A refusal is complete: when the names clash, the typed price of 20 is not written
    // either and the status stays at 1. Names are compared with regard to letter case, and a value
    // equal to the typed one is no clash.
    const struct {
        const char* opis;
        const char* sqlB;  // %1: the row's id
        const char* komunikat;  // "" none
        const char* potem;      // nazwa_proc|cena_proc|opis_proc|ZMStatus
    } przypadki[] = {
        {"a column this save leaves survives", "update procedury set opis_proc = 'opis B' where id_procedury = %1", "",
         "nowa|20|opis B|2"},
        {"a column both change is refused, the other's value kept",
         "update procedury set nazwa_proc = 'nazwa B' where id_procedury = %1", "• Nazwa: „nazwa B”",
         "nazwa B|10|opis|1"},
        {"a case corrected elsewhere is a change too",
         "update procedury set nazwa_proc = 'STARA' where id_procedury = %1", "STARA", "STARA|10|opis|1"},
        {"another station stored what the user typed: the rest is saved, nothing refused",
         "update procedury set nazwa_proc = 'nowa' where id_procedury = %1", "", "nowa|20|opis|2"},
        {"a row deleted meanwhile", "delete from procedury where id_procedury = %1", "usunięty", ""},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        E(QStringLiteral("delete from procedury"));
        E(QStringLiteral("update wizyty set ZMStatus = 1 where IDWIZYTY = ?"), {ta});
        const int id = Procedura(ta, "stara", 10, 50, 0, "R-1", 1);
        Edytuj(ta);
        okno->PrawoZabiegow = true;
        komunikaty.pokazane.clear();
        ASSERT_TRUE(Wybierz(id));
        const QByteArray sql = QString::fromLatin1(p.sqlB).arg(id).toUtf8();
        int pokazania = 0;
        // The callback runs while the edit is under way: the window has read the row into the form
        // and has not saved yet. The other station's change falls exactly between the two.
        uslugi.formularze.formZabiegForm.przyShowModal = [this, sql, &pokazania] {
            // The form shown again after a refusal is closed here: what it shows is another test's.
            if (++pokazania > 1) {
                uslugi.formularze.formZabiegForm.wynikShowModal = 2;
                return;
            }
            const wspolne::WynikProgramu w =
                wspolne::SqlcipherZKluczem(Plik(), Klucz(), wspolne::ZaladujRozszerzenie() + sql + ";\n");
            // A fatal assertion inside a lambda leaves only the lambda. The edit then continues
            // without the typed values, and the test reports the failure.
            ASSERT_EQ(w.kod, 0) << w.bledy.toStdString();
            uslugi.formularze.formZabiegForm.migawka.Teksty.insert(QStringLiteral("nazwa"), QStringLiteral("nowa"));
            uslugi.formularze.formZabiegForm.migawka.Teksty.insert(QStringLiteral("zlote"), QStringLiteral("20"));
        };
        okno->EdycjaProcedury(nullptr);
        EXPECT_EQ(W(QStringLiteral("select nazwa_proc || '|' || cena_proc || '|' || opis_proc || '|' || ZMStatus"
                                   " from procedury where id_procedury = ?"),
                    {id})
                      .toString(),
                  QString::fromUtf8(p.potem));
        EXPECT_TRUE(komunikaty.JedenZawierajacyAlboZaden(p.komunikat));
        // The list shows the rows as they are now.
        EXPECT_EQ(Wybierz(id), p.potem[0] != '\0');
        // The callback refers to a counter that ends with this pass, and a refusal has left the
        // form's result at 2. Both must be reset, or the next case would start with a dead
        // reference or a cancelled form.
        uslugi.formularze.formZabiegForm.przyShowModal = nullptr;
        uslugi.formularze.formZabiegForm.wynikShowModal = 1;
    }
}

// A row as imports and older versions leave it (a number as text with a decimal comma, NULL prices and rate, a
// text with spaces about it), edited in its form: only the field the user changed is written, the others stay
// as stored, also where another station changed them meanwhile, and the row is reported again only when
// something was written.
TEST_F(ZabiegiWizyty, WierszZImportuZapisujeTylkoZmienionePole)
{
    const int ta = Wizyta(1, "2026-03-10", 1);
    // quote() shows the stored type as well as the value: NULL stays visible, a text appears in
    // quotation marks as '2,5', and a real number appears as 4.0. Rewriting an untouched column in
    // a cleaner form would therefore be noticed.
    const char* const obraz = "select nazwa_proc || '|' || dotyczy || '|' || quote(cena_proc) || '|' ||"
                              " quote(cena_proc_gr) || '|' || quote(LiczbaPunktow) || '|' || quote(stawkaVat) || '|' ||"
                              " ZMStatus from procedury where id_procedury = ?";
    const struct {
        const char* opis;
        const char* nazwa;      // typed in the form; "" as shown
        const char* punkty;     // typed in the form; "" as shown
        const char* sqlB;       // another station meanwhile, %1 the row's id; "" none
        const char* potem;
    } przypadki[] = {
        {"nothing edited: nothing written, not reported again", "", "", "",
         "stara|  prawa |NULL|NULL|'2,5'|NULL|1"},
        {"the name edited: the name alone", "nowa", "", "", "nowa|  prawa |NULL|NULL|'2,5'|NULL|2"},
        {"the points changed elsewhere are kept", "nowa", "",
         "update procedury set LiczbaPunktow = 3 where id_procedury = %1", "nowa|  prawa |NULL|NULL|3.0|NULL|2"},
        {"the points edited", "", "4", "", "stara|  prawa |NULL|NULL|4.0|NULL|2"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        E(QStringLiteral("delete from procedury"));
        // Written out instead of calling Procedura, which stores ordinary prices, points and rate.
        // '2,5' with a comma is no number to SQLite, so the column keeps it as text, while the 3
        // and 4 of later cases come back as 3.0 and 4.0.
        E(QStringLiteral("insert into procedury (IDPAC_PROC, ID_PROC_WIZYTA, nazwa_proc, dotyczy, cena_proc,"
                         " cena_proc_gr, wydruk, opis_proc, typ_proc, kod_procedury, LiczbaPunktow, stawkaVat, ZMRefID,"
                         " ZMStatus) values (1, ?, 'stara', '  prawa ', NULL, NULL, 1, 'opis', 0, '88.76', '2,5', NULL,"
                         " 'R-1', 1)"),
          {ta});
        const int id = W(QStringLiteral("select max(id_procedury) from procedury")).toInt();
        Edytuj(ta);
        okno->PrawoZabiegow = true;
        komunikaty.pokazane.clear();
        ASSERT_TRUE(Wybierz(id));
        const QByteArray sql = QString::fromLatin1(p.sqlB).arg(id).toUtf8();
        uslugi.formularze.formZabiegForm.przyShowModal = [&, sql] {
            // The other station acts before the user's values are put in, with the form already
            // filled from the older row. In the third case the form still holds the old points
            // when it is saved, and the newer 3 must survive.
            if (!sql.isEmpty()) {
                const wspolne::WynikProgramu w =
                    wspolne::SqlcipherZKluczem(Plik(), Klucz(), wspolne::ZaladujRozszerzenie() + sql + ";\n");
                ASSERT_EQ(w.kod, 0) << w.bledy.toStdString();
            }
            auto& teksty = uslugi.formularze.formZabiegForm.migawka.Teksty;
            // An empty entry in the table leaves the field as the window filled it, which counts
            // as not edited.
            if (*p.nazwa)
                teksty.insert(QStringLiteral("nazwa"), QString::fromLatin1(p.nazwa));
            if (*p.punkty)
                teksty.insert(QStringLiteral("AdvEditLiczbaPunktow"), QString::fromLatin1(p.punkty));
        };
        okno->EdycjaProcedury(nullptr);
        EXPECT_EQ(W(QString::fromLatin1(obraz), {id}).toString(), QString::fromLatin1(p.potem));
        EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join(u'\n').toStdString();
        // The lambda refers to the case and other locals of this pass, so it must not remain set
        // after the pass ends.
        uslugi.formularze.formZabiegForm.przyShowModal = nullptr;
    }
}

}  // namespace

namespace {

// A reported procedure or diagnosis deleted in the visit window is marked for withdrawal; another station (the
// sqlcipher tool, a process of its own) changes the visit or the row after the list was read. A send holding
// the visit keeps it and its rows as it read them: nothing is marked, and the user is told to try later.
TEST_F(ZabiegiWizyty, WycofanieWierszaPodczasWysylaniaWizyty)
{
    const QString wysylana = QStringLiteral("Wizyta jest właśnie wysyłana do systemu P1");
    const struct {
        const char* opis;
        bool rozpoznanie;    // else a procedure
        const char* sqlB;    // %1: the visit, %2: the row
        const char* komunikat;  // "" none
        const char* potem;   // the row's status | the visit's, "" when the row is gone
    } przypadki[] = {
        {"procedure, nothing meanwhile", false, "select %1, %2", "", "3|2"},
        {"procedure, the changed visit's send holds it", false, "update wizyty set ZMStatus = 22 where IDWIZYTY = %1",
         "wysylana", "1|22"},
        {"procedure, the visit's withdrawal being sent", false, "update wizyty set ZMStatus = 23 where IDWIZYTY = %1",
         "wysylana", "1|23"},
        {"diagnosis, nothing meanwhile", true, "select %1, %2", "", "3|2"},
        {"diagnosis, the changed visit's send holds it", true, "update wizyty set ZMStatus = 22 where IDWIZYTY = %1",
         "wysylana", "1|22"},
        {"diagnosis, a new visit's send holds it", true, "update wizyty set ZMStatus = 20 where IDWIZYTY = %1",
         "wysylana", "1|20"},
        {"diagnosis, withdrawn by a send meanwhile", true,
         "update procedury set ZMStatus = 10, ZMRefID = '' where id_procedury = %2", "", "10|1"},
        {"diagnosis, deleted meanwhile", true, "delete from procedury where id_procedury = %2", "usunięty", ""},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        E(QStringLiteral("delete from procedury"));
        // Every case gets a visit of its own, because the earlier ones are left in different
        // states, some of them as held by a send.
        const int ta = Wizyta(1, "2026-03-10", 1);
        int id = -1;
        if (p.rozpoznanie) {
            E(QStringLiteral("insert into procedury (IDPAC_PROC, ID_PROC_WIZYTA, nazwa_proc, typ_proc, kod_procedury,"
                             " LiczbaPunktow, ZMRefID, ZMStatus) values (1, ?, 'Refluks', 1000, 'K21', 46000, 'R-1', 1)"),
              {ta});
            id = W(QStringLiteral("select max(id_procedury) from procedury")).toInt();
        } else {
            id = Procedura(ta, "zgłoszona", 10, 0, 0, "R-1", 1);
        }
        Edytuj(ta);
        okno->PrawoZabiegow = true;
        if (p.rozpoznanie) {
            okno->CheckBoxRozZWszystkich->setChecked(true);
            okno->WczytajListeRozpoznan(1, id);
            ASSERT_NE(okno->ListViewRozpoznania->currentItem(), nullptr);
        } else {
            ASSERT_TRUE(Wybierz(id));
        }
        // The change comes after the list was read and the row selected, and before the deletion.
        // The window still shows the older state, so the deletion has to go by what the database
        // holds now.
        const wspolne::WynikProgramu b = wspolne::SqlcipherZKluczem(
            Plik(), Klucz(), wspolne::ZaladujRozszerzenie() + QString::fromLatin1(p.sqlB).arg(ta).arg(id).toUtf8() + ";\n");
        ASSERT_EQ(b.kod, 0) << b.bledy.toStdString();
        komunikaty.pokazane.clear();
        komunikaty.odpowiedz = true;
        if (p.rozpoznanie)
            okno->UsunRozpoznanie(okno->ButtonRozUsun);
        else
            okno->UsunProcedure(okno->ButtonUsunZabieg);
        // If either inner query finds nothing, the joined text is NULL and reads as empty. A
        // deleted row therefore gives "" although its visit is still there.
        EXPECT_EQ(W(QStringLiteral("select (select ZMStatus from procedury where id_procedury = ?) || '|' ||"
                                   " (select ZMStatus from wizyty where IDWIZYTY = ?)"),
                    {id, ta})
                      .toString(),
                  QString::fromLatin1(p.potem));
        // The word "wysylana" in the table is only a marker for the longer sentence defined at the
        // top of the test.
        const QString komunikat = QString::fromUtf8(p.komunikat) == QLatin1String("wysylana")
                                      ? wysylana
                                      : QString::fromUtf8(p.komunikat);
        if (!komunikat.isEmpty()) {
            ASSERT_EQ(komunikaty.pokazane.size(), 1);
            EXPECT_TRUE(komunikaty.pokazane[0].contains(komunikat)) << komunikaty.pokazane[0].toStdString();
        } else {
            EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join('\n').toStdString();
        }
    }
}

}  // namespace

namespace {

// A save refused because another station (the sqlcipher tool) changed a field the user changed too: the form
// opens again with what the user typed, the fields the user left showing the row as it is now, and saving
// from there applies the user's change over the value the message named.
TEST_F(ZabiegiWizyty, FormularzPoOdmowieZostajeZWpisanym)
{
    const int ta = Wizyta(1, "2026-03-10", 1);
    // In every case the first save is refused, because the other station changed the name the user
    // changed too. The fields recorded when the form is shown again tell typed values from
    // refreshed ones: "nowa" and 20 stay, while the description follows the database.
    const struct {
        const char* opis;
        const char* sqlB;        // %1: the row's id
        bool zapiszPonownie;     // else the form shown again is closed
        const char* pokazane;    // nazwa|zlote|MemoOpis of the form shown last
        const char* potem;       // nazwa_proc|cena_proc|opis_proc|ZMStatus
        const char* sqlC = nullptr;  // the other station's change while the form is shown again, refusing again
        const char* wartoscInnego = "nazwa B";  // in the last message
    } przypadki[] = {
        {"saved again: the user's name over the other's", "update procedury set nazwa_proc = 'nazwa B' where id_procedury = %1",
         true, "nowa|20|opis", "nowa|20|opis|2"},
        {"a field the user left follows the other's change",
         "update procedury set nazwa_proc = 'nazwa B', opis_proc = 'opis B' where id_procedury = %1", true,
         "nowa|20|opis B", "nowa|20|opis B|2"},
        {"closed: the other's value stays", "update procedury set nazwa_proc = 'nazwa B' where id_procedury = %1", false,
         "nowa|20|opis", "nazwa B|10|opis|1"},
        {"refused twice: the typing stays through both", "update procedury set nazwa_proc = 'nazwa B' where id_procedury = %1",
         true, "nowa|20|opis", "nowa|20|opis|2", "update procedury set nazwa_proc = 'nazwa C' where id_procedury = %1",
         "nazwa C"},
    };
    auto& f = uslugi.formularze.formZabiegForm;
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        E(QStringLiteral("delete from procedury"));
        E(QStringLiteral("update wizyty set ZMStatus = 1 where IDWIZYTY = ?"), {ta});
        const int id = Procedura(ta, "stara", 10, 50, 0, "R-1", 1);
        Edytuj(ta);
        okno->PrawoZabiegow = true;
        komunikaty.pokazane.clear();
        ASSERT_TRUE(Wybierz(id));
        // Plays the other station on the current row. The callback uses it once or twice,
        // depending on the case.
        const auto inne = [&](const char* sql) {
            const wspolne::WynikProgramu w = wspolne::SqlcipherZKluczem(
                Plik(), Klucz(), wspolne::ZaladujRozszerzenie() + QString::fromLatin1(sql).arg(id).toUtf8() + ";\n");
            ASSERT_EQ(w.kod, 0) << w.bledy.toStdString();
        };
        // The number of refusals fixes two later expectations: the form is shown once more than it
        // is refused, and each refusal gives one message.
        const int odmowy = p.sqlC ? 2 : 1;
        QStringList pokazane;
        // The first showing makes the clash and types the values. In the case with sqlC the second
        // showing only adds another clash, so what is saved again is the text kept from before. In
        // that case the form is shown three times: refused over "nazwa B", refused over "nazwa C",
        // then saved.
        f.przyShowModal = [&] {
            pokazane << f.migawka.Tekst(QStringLiteral("nazwa")) + QLatin1Char('|') + f.migawka.Tekst(QStringLiteral("zlote"))
                            + QLatin1Char('|') + f.migawka.Tekst(QStringLiteral("MemoOpis"));
            if (pokazane.size() == 1) {
                inne(p.sqlB);
                f.migawka.Teksty.insert(QStringLiteral("nazwa"), QStringLiteral("nowa"));
                f.migawka.Teksty.insert(QStringLiteral("zlote"), QStringLiteral("20"));
            } else if (pokazane.size() == 2 && p.sqlC) {
                inne(p.sqlC);
            } else if (!p.zapiszPonownie || pokazane.size() > odmowy + 1) {
                f.wynikShowModal = 2;
            }
        };
        okno->EdycjaProcedury(nullptr);
        // The callback captures locals of this pass by reference, and the closing branch may have
        // left the result at 2, so both are put back before the next case.
        f.przyShowModal = nullptr;
        f.wynikShowModal = 1;
        ASSERT_EQ(pokazane.size(), odmowy + 1) << pokazane.join('\n').toStdString();
        EXPECT_EQ(pokazane.last(), QString::fromUtf8(p.pokazane));
        ASSERT_EQ(komunikaty.pokazane.size(), odmowy);
        // The message must name the value stored at that moment. After two refusals that is "nazwa
        // C", not the "nazwa B" of the first one.
        EXPECT_TRUE(komunikaty.pokazane.last().contains(QString::fromUtf8(p.wartoscInnego)))
            << komunikaty.pokazane.last().toStdString();
        EXPECT_EQ(W(QStringLiteral("select nazwa_proc || '|' || cena_proc || '|' || opis_proc || '|' || ZMStatus"
                                   " from procedury where id_procedury = ?"),
                    {id})
                      .toString(),
                  QString::fromUtf8(p.potem));
    }
}

}  // namespace

namespace {

// The kind or side menu of a diagnosis read into the list earlier, while another station (the sqlcipher tool)
// changes the row: only the column chosen is written, and only while it holds what the list showed.
TEST_F(ZabiegiWizyty, ZmianaRozpoznaniaPoZmianieNaInnymStanowisku)
{
    // The action is the same in every case, setting the side to "lewa strona" on a row listed
    // without a side. It is refused only where the other station has set a side too. A status of 1
    // becomes 2 with the write, but 10, set meanwhile by a withdrawal, stays 10 although the side
    // is written.
    const struct {
        const char* opis;
        const char* sqlB;       // %1: the row's id
        const char* komunikat;  // "" none
        const char* potem;      // typ_proc|dotyczy|ZMStatus|nazwa_proc, "" when gone
    } przypadki[] = {
        {"a column this change leaves survives", "update procedury set nazwa_proc = 'nazwa B' where id_procedury = %1",
         "", "1000|lewa strona|2|nazwa B"},
        {"the kind changed elsewhere, the side here", "update procedury set typ_proc = 1001 where id_procedury = %1", "",
         "1001|lewa strona|2|Refluks"},
        {"the side changed elsewhere too is refused, the other's value kept",
         "update procedury set dotyczy = 'prawa strona' where id_procedury = %1", "prawa strona",
         "1000|prawa strona|1|Refluks"},
        {"withdrawn by a send meanwhile stays so", "update procedury set ZMStatus = 10, ZMRefID = '' where id_procedury = %1",
         "", "1000|lewa strona|10|Refluks"},
        {"a row deleted meanwhile", "delete from procedury where id_procedury = %1", "usunięty", ""},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        E(QStringLiteral("delete from procedury"));
        // A new visit for every case, so each starts with a reported visit whatever the one before
        // did.
        const int ta = Wizyta(1, "2026-03-10", 1);
        E(QStringLiteral("insert into procedury (IDPAC_PROC, ID_PROC_WIZYTA, nazwa_proc, typ_proc, kod_procedury,"
                         " LiczbaPunktow, ZMRefID, ZMStatus) values (1, ?, 'Refluks', 1000, 'K21', 46000, 'R-1', 1)"),
          {ta});
        const int id = W(QStringLiteral("select max(id_procedury) from procedury")).toInt();
        Edytuj(ta);
        okno->CheckBoxRozZWszystkich->setChecked(true);
        okno->WczytajListeRozpoznan(1, id);
        ASSERT_NE(okno->ListViewRozpoznania->currentItem(), nullptr);
        // Runs after the row was read into the list and selected, so the window compares against
        // values that may be out of date.
        const wspolne::WynikProgramu b = wspolne::SqlcipherZKluczem(
            Plik(), Klucz(), wspolne::ZaladujRozszerzenie() + QString::fromLatin1(p.sqlB).arg(id).toUtf8() + ";\n");
        ASSERT_EQ(b.kod, 0) << b.bledy.toStdString();
        komunikaty.pokazane.clear();
        okno->Oibiestrony1Click(4);
        // coalesce covers the side alone, which is NULL until one is set. A deleted row returns
        // nothing and reads as "".
        EXPECT_EQ(W(QStringLiteral("select typ_proc || '|' || coalesce(dotyczy, '') || '|' || ZMStatus || '|' ||"
                                   " nazwa_proc from procedury where id_procedury = ?"),
                    {id})
                      .toString(),
                  QString::fromUtf8(p.potem));
        EXPECT_TRUE(komunikaty.JedenZawierajacyAlboZaden(p.komunikat));
    }
}

}  // namespace
