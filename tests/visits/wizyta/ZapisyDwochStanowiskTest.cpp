// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
// Save paths of rows a window read earlier, on a file another station writes: the other station (the sqlcipher
// tool, a process of its own) changes the row between the window's read and its save. Each path: a field the
// window shows but the user left is kept and the save goes through; the field the user edited, changed there
// too, is told by its label with nothing overwritten and the typing kept; the row deleted is told.
#include "visits/OknoWizytyBaza.h"

#include "common/SqlcipherCli.h"
#include "data/db/TADOQuery.h"
#include "data/slowniki/SzablonyOpisow.h"
#include "forms/ui/TFormOswiadczenie.h"
#include "messaging/ui/Szablonywiadomosci.h"
#include "patients/EwidencjaWynikow.h"
#include "shell/EdycjaStanowiska.h"
#include "shell/Konfiguracja.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTreeWidget>

#include <functional>
#include <memory>

namespace {

// Holds what the save paths share: a database prepared by the base class, the visit window, and
// the rows or dialogs a path has read. A path's opening step fills these fields, InneStanowisko
// changes the same row from outside, and the saving step then works from the values read before.
// Messages from windows, models and caught exceptions gather in one recorder, so the test judges
// all paths by the same checks.
class ZapisyDwochStanowisk : public wspolne::OknoWizytyBaza {
protected:
    ZapisyDwochStanowisk() : OknoWizytyBaza(QByteArrayLiteral("klucz zapisów")) {}
    void SetUp() override
    {
        // The office and the window below need the database, so a failure here must end the
        // set-up.
        ASSERT_NO_FATAL_FAILURE(PrzygotujBaze());
        DodajGabinetLekarza(1, QStringLiteral("Gabinet 1"));
        UtworzOkno();
        // Answers yes in place of a dialog, so that no question asked through this hook waits for
        // a user.
        okno->Pytanie = [](const QString&, const QString&) { return int(QMessageBox::Yes); };
    }
    void TearDown() override
    {
        // The register model was given the addresses of the query and connection in dm, and the
        // two forms may hold the address of the message recorder, so all three go before the base
        // class tears down.
        rejestr.reset();
        oswiadczenie.reset();
        szablony.reset();
        OknoWizytyBaza::TearDown();
    }

    // Takes one statement without its closing semicolon, which is added here. A fatal failure
    // returns only from this method, so the callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as
    // well.
    void InneStanowisko(const QString& sql)
    {
        const wspolne::WynikProgramu w =
            wspolne::SqlcipherZKluczem(Plik(), Klucz(), wspolne::ZaladujRozszerzenie() + sql.toUtf8() + ";\n");
        // The exit code tells only that the statement ran: an update that matches no row also ends
        // with 0, so the SQL must name the right row.
        ASSERT_EQ(w.kod, 0) << w.bledy.toStdString() << sql.toStdString();
    }

    // Binds the current id as the one parameter, so the SQL must hold exactly one question mark.
    QString Tekst(const QString& sql) { return W(sql, {id}).toString(); }

    /// The visit window editing a visit of patient 1, as the office window opens it.
    void EdytujWizyte()
    {
        E(QStringLiteral("insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, NazwaWizyty, idstanowisko, ZMTypZdarzenia,"
                         " ZMPayor, ZMStatus) values (1, '2026-03-10 00:00:00', 'Porada', 1, '4 Porada', 2, 0)"));
        // The row just inserted has the highest number. Visits of earlier cases may still be in
        // the table.
        wizyta = W(QStringLiteral("select max(IDWIZYTY) from wizyty")).toInt();
        // The cursors must stand on this visit before Przygotuj fills the window from them.
        ASSERT_NO_FATAL_FAILURE(UstawKursory(wizyta));
        okno->IdStanowiska = 1;
        okno->IdRezerwacji = -1;
        okno->TylkoDoOdczytu = false;
        okno->StanowiskoRejestracji = false;
        // Notes and credit are passed as null: the paths here don't edit the patient's sections.
        okno->UstawDanePacjenta(QVariant(), QVariant());
        okno->Przygotuj(0, false, QString(), QString(), 0, 0, QString(), QString(), 0, QString(), QString());
    }

    /// Every message and question shown, but the old summary's standing notice.
    QStringList Komunikaty() const
    {
        QStringList k;
        // Questions are counted together with messages, so an unexpected question also fails the
        // cases that demand silence or a single message.
        for (const QString& t : komunikaty.pokazane + komunikaty.pytania)
            if (!t.startsWith(QStringLiteral("Ten formularz jest starą wersją")))
                k << t;
        return k;
    }

    /// A save's refusal as the window would show it.
    void Odmowa(const std::exception& e) { komunikaty.pokazane << QString::fromUtf8(e.what()); }

    // The row the other station changes. Its table depends on the path: a visit, a result, a
    // station, a template, a settings code or a patient's card. It is put into %1 of the path's
    // SQL and bound by Tekst.
    int id = -1;
    // Kept apart from id, because some paths open a visit only as the setting for another row,
    // such as a document or the patient's card.
    int wizyta = -1;
    std::unique_ptr<ModelEwidencjiWynikow> rejestr;
    int wierszRejestru = -1;
    std::unique_ptr<TFormOswiadczenie> oswiadczenie;
    std::unique_ptr<TFormSzablony> szablony;
    // The settings page's values as the user edits them; pokazaneStrony keeps the texts as first
    // read, and the save gets both, so it can tell an edited field from one left alone.
    mir::StronaRezerwacji strona;
    mir::WartosciStron pokazaneStrony;
    // The period as read from the database. It is handed to the save beside the edited values and
    // must stay unchanged until then; kolor below serves the day colour in the same way.
    mir::WierszOkresuPracy okres;
    mir::WierszKoloru kolor;
    // The names the rename question offered, in the order it was asked. The second entry exists
    // only if the window asked again after a refusal.
    QStringList podaneNazwy;
    /// The other station's change, for a path that reads its row only as its dialog opens.
    std::function<void()> inneWTrakcie;
    QTemporaryDir katalogProgramu;
};

// One save path as data, so that a new path needs a new entry and no new checks. The functions
// read the fixture's fields when they are called, because id changes with each opening.
struct Sciezka {
    const char* nazwa;
    std::function<void()> otworz;       // the rows, read by the window; sets `id`
    std::function<void()> zapisz;       // the user types `wpisane` and saves
    const char* sqlPoboczne;            // (a) the other station changes a field the user left; %1 the row
    const char* sqlPole;                // (b) the other station changes the field the user edits
    const char* sqlUsun;                // (c) the other station deletes the row
    std::function<QString()> pole;      // the edited field as stored
    std::function<QString()> poboczne;  // the field the user left, as stored
    // What the user types, what the other station puts in the same field, and what it puts in the
    // field the user left. All are compared as text: in the register path these are "dodatni",
    // "ujemny" and "77".
    QString wpisane, inne, poboczneInne;
    QString etykieta;                   // the edited field's label in the window
    std::function<QString()> wOknie;    // what the window holds of the edited field after a refusal
    // Part of the message expected when the row is gone. The settings path replaces it with the
    // field's label, and the laboratory summary with a shorter wording.
    QString usuniety = QStringLiteral("usunięty na innym stanowisku");
    bool wartoscWKomunikacie = true;    // the other station's value is shown in the message
    bool czytaPrzyOtwarciu = false;     // `zapisz` opens the dialog that reads the row, and calls inneWTrakcie
};

// Runs nine paths through three situations each, 27 cases on one database. Each case opens its
// rows anew, lets the other station write, saves, and then checks the messages, the stored fields
// and what the window still holds.
TEST_F(ZapisyDwochStanowisk, ZapisNieNadpisujeZmianInnegoStanowiska)
{
    const QString tekst = QStringLiteral("select %1 from %2 where %3 = ?");
    // Builds a reader that runs its query only when called, so it sees the row after the save and
    // uses the id of that moment. The captured pointers must be string literals, since the reader
    // outlives this call.
    const auto kolumna = [this, tekst](const char* k, const char* t, const char* klucz) {
        return [this, tekst, k, t, klucz] {
            return Tekst(tekst.arg(QLatin1String(k), QLatin1String(t), QLatin1String(klucz)));
        };
    };
    // Settings are found by code and not by id, because the left field lies in another row (221)
    // than the edited one (220).
    const auto grupy = [this](int kod) {
        return [this, kod] {
            // A code can have several rows; the one with the lowest IDUSER is taken, and in SQLite
            // a NULL sorts first. With no row the result is an empty text.
            return W(QStringLiteral("select WARTOSC from GRUPY where KOD = ? order by IDUSER limit 1"), {kod}).toString();
        };
    };

    const Sciezka sciezki[] = {
        {"results register cell",
         [this] {
             E(QStringLiteral("insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, numer_badania, NazwaWizyty) values "
                              "(1, '2026-03-10 00:00:00', 5, 'Cytologia')"));
             id = W(QStringLiteral("select max(IDWIZYTY) from wizyty")).toInt();
             // The query is reopened so that its result includes the visit just inserted. What the
             // other station writes later is not in it, and this is the stale read the case needs.
             dm.ADOQueryEwidencjaWynikow.Close();
             dm.ADOQueryEwidencjaWynikow.Open();
             rejestr = std::make_unique<ModelEwidencjiWynikow>(&dm.ADOQueryEwidencjaWynikow, &dm.ADOBazaMirovel);
             // Setting a cell is itself the save here, so a refusal comes back through this
             // callback and not from a save button.
             rejestr->BladZapisu = [this](const QString& t) { komunikaty.pokazane << t; };
             // The fixture's fields outlive a case, and an index left from the previous one would
             // pass the assertion below.
             wierszRejestru = -1;
             for (int r = 0; r < rejestr->rowCount(); ++r)
                 if (rejestr->index(r, 1).data().toString() == QLatin1String("5"))
                     wierszRejestru = r;
             ASSERT_NE(wierszRejestru, -1);
         },
         [this] { rejestr->setData(rejestr->index(wierszRejestru, ModelEwidencjiWynikow::KolumnaWyniku), QStringLiteral("dodatni")); },
         "update wizyty set numer_badania = 77 where IDWIZYTY = %1",
         "update wizyty set wynik_badania = 'ujemny' where IDWIZYTY = %1", "delete from wizyty where IDWIZYTY = %1",
         kolumna("wynik_badania", "wizyty", "IDWIZYTY"), kolumna("numer_badania", "wizyty", "IDWIZYTY"),
         QStringLiteral("dodatni"), QStringLiteral("ujemny"), QStringLiteral("77"), QStringLiteral("Wynik"),
         [this] { return rejestr->index(wierszRejestru, ModelEwidencjiWynikow::KolumnaWyniku).data().toString(); }},

        {"old laboratory summary",
         [this] {
             // Removes the summary of the previous case, so that the dialog finds just the one
             // inserted next.
             E(QStringLiteral("delete from wyniki where typ = 1"));
             E(QStringLiteral("insert into wyniki (typ, IDPAC, wartosc, nazwa) values (1, 1, 'HGB=12', "
                              "'Wyniki badań laboratoryjnych')"));
             id = W(QStringLiteral("select max(id_wynik) from wyniki")).toInt();
             ASSERT_NO_FATAL_FAILURE(EdytujWizyte());
             // Must be set before the saving step clicks the laboratory button.
             okno->PrawoLaboratorium = true;
         },
         [this] {
             // The form here is a test double: its przyShowModal hook runs where the dialog would
             // be shown and plays the user's part.
             auto& z = uslugi.formularze.formZestawienieBadanLab;
             const QString wpisane = QStringLiteral("HGB=12;PLT=250");
             // the user's edit in the first showing; a second showing (after a refusal) is closed as it opens
             // the summary is read as the dialog opens: the other station writes while it is open
             int pokazy = 0;
             z.przyShowModal = [this, &z, &pokazy, wpisane] {
                 // After a refusal the dialog opens again. Leaving at once keeps the text it was
                 // given, which wOknie then reads, and avoids a second write by the other station.
                 if (pokazy++ != 0)
                     return;
                 // Has to come before the edit and inside the showing: by now the dialog has read
                 // the row, so the change falls between its read and its save.
                 inneWTrakcie();
                 z.zestawienie = wpisane;
             };
             okno->SpeedButtonBadaniaLabClick(nullptr);
             // The hook refers to the local counter, which ends with this function, so it must not
             // stay behind for a later showing.
             z.przyShowModal = nullptr;
         },
         "update wyniki set nazwa = 'Zestawienie' where id_wynik = %1",
         "update wyniki set wartosc = 'HGB=12;CRP=3' where id_wynik = %1", "delete from wyniki where id_wynik = %1",
         kolumna("wartosc", "wyniki", "id_wynik"), kolumna("nazwa", "wyniki", "id_wynik"),
         QStringLiteral("HGB=12;PLT=250"), QStringLiteral("HGB=12;CRP=3"), QStringLiteral("Zestawienie"),
         QStringLiteral("Zestawienie badań laboratoryjnych"),
         [this] { return uslugi.formularze.formZestawienieBadanLab.zestawienie; }, QStringLiteral("usunięty"),
         false, true},

        {"consent dialog",
         [this] {
             // A station of its own is added, so that deleting it does not take away station 1,
             // which the visit window and other paths use.
             E(QStringLiteral("insert into STANOWISKA (NAZWA, NAZWA_LEKARZA) values ('Zabiegowy', 'lek. Adam Lis')"));
             id = W(QStringLiteral("select max(IDST) from STANOWISKA")).toInt();
             oswiadczenie = std::make_unique<TFormOswiadczenie>();
             // Sends the form's messages to the same recorder as the window's, where the checks
             // look for them.
             oswiadczenie->Komunikaty = &komunikaty;
             oswiadczenie->IdStanowiska = id;
             // The station's row is read here, so the id has to be set first, and the other
             // station writes only afterwards.
             oswiadczenie->FormActivate();
         },
         [this] {
             oswiadczenie->AdvEditPacjentLekarz->setText(QStringLiteral("dr Zofia Mąka"));
             oswiadczenie->ButtonZapiszClick();
         },
         "update STANOWISKA set SzablonZgody = 'Zgoda poprawiona przez administratora' where IDST = %1",
         "update STANOWISKA set NAZWA_LEKARZA = 'dr Jan Nowy' where IDST = %1", "delete from STANOWISKA where IDST = %1",
         kolumna("NAZWA_LEKARZA", "STANOWISKA", "IDST"), kolumna("SzablonZgody", "STANOWISKA", "IDST"),
         QStringLiteral("dr Zofia Mąka"), QStringLiteral("dr Jan Nowy"),
         QStringLiteral("Zgoda poprawiona przez administratora"), QStringLiteral("Imię i nazwisko lekarza"),
         [this] { return oswiadczenie->AdvEditPacjentLekarz->text(); }},

        {"message template",
         [this] {
             // Clears the template left by the previous case before one with the same name is
             // added.
             E(QStringLiteral("delete from sl_szablony_pow where NAZWA = 'Wizyta'"));
             E(QStringLiteral("insert into sl_szablony_pow (NAZWA, TEMAT) values ('Wizyta', 'Przypomnienie')"));
             id = W(QStringLiteral("select max(IDS) from sl_szablony_pow")).toInt();
             szablony = std::make_unique<TFormSzablony>();
             szablony->Komunikaty = &komunikaty;
             szablony->Przygotuj(id, false);
             // Called directly in place of showing the window; Przygotuj must have named the
             // template before.
             szablony->FormActivate();
         },
         [this] {
             szablony->AdvEditTemat->setText(QStringLiteral("Przypomnienie o wizycie"));
             szablony->ButtonZapiszClick();
         },
         "update sl_szablony_pow set TRESC = 'Treść z recepcji' where IDS = %1",
         "update sl_szablony_pow set TEMAT = 'Temat z recepcji' where IDS = %1",
         "delete from sl_szablony_pow where IDS = %1", kolumna("TEMAT", "sl_szablony_pow", "IDS"),
         kolumna("TRESC", "sl_szablony_pow", "IDS"), QStringLiteral("Przypomnienie o wizycie"),
         QStringLiteral("Temat z recepcji"), QStringLiteral("Treść z recepcji"), QStringLiteral("Temat"),
         [this] { return szablony->AdvEditTemat->text(); }},

        {"settings page",
         [this] {
             // Code 221 is removed and not added again, so in the first situation the other
             // station creates the left field as a new row instead of updating one.
             E(QStringLiteral("delete from GRUPY where KOD in (220, 221)"));
             E(QStringLiteral("insert into GRUPY (KOD, LOGIN, WARTOSC) values (220, 'Stara 1', 'Stara 1')"));
             id = 220;
             const mir::WartosciKonfiguracji w = mir::CzytajWartosciKonfiguracji(dm.ADOBazaMirovel);
             // Both copies come from the same read, so before the user's edit they hold the same
             // values.
             strona = w.Rezerwacje;
             pokazaneStrony = mir::TekstyStronUstawien(w);
         },
         [this] {
             // Only the street differs from what was read. The save must therefore leave code 221
             // alone, and "00-950" from the other station stays.
             strona.Ulica = QStringLiteral("Długa 5");
             // A conflict comes as an exception; its text is recorded as the message the user
             // would see.
             try {
                 mir::ZapiszStroneRezerwacji(dm.ADOBazaMirovel, strona, pokazaneStrony);
             } catch (const std::exception& e) {
                 Odmowa(e);
             }
         },
         "insert into GRUPY (KOD, LOGIN, WARTOSC) values (221, '00-950', '00-950') /* not %1 */",
         "update GRUPY set LOGIN = 'Krótka 1', WARTOSC = 'Krótka 1' where KOD = %1", "delete from GRUPY where KOD = %1",
         grupy(220), grupy(221), QStringLiteral("Długa 5"), QStringLiteral("Krótka 1"), QStringLiteral("00-950"),
         QStringLiteral("Ulica"), nullptr, QStringLiteral("Ulica")},

        {"station's working period",
         [this] {
             E(QStringLiteral("insert into stanowiska_praca (IDSP_ST, GODZ_OD, GODZ_DO, OPIS) values "
                              "(1, '08:00', '12:00', 'co tydzień')"));
             id = W(QStringLiteral("select max(id_st_praca) from stanowiska_praca")).toInt();
             // The period is taken from the loader the window uses, not built by hand, so the save
             // compares against values in the form it was read in.
             for (const mir::WierszOkresuPracy& w : mir::WczytajOkresyPracy(dm, 1, 0))
                 if (w.Id == id)
                     okres = w;
         },
         [this] {
             mir::OkresPracy o;
             // Only the start hour changes, from 08:00 to 09:00; the end and the repetition are
             // passed back as read. DATA_OD is not set here and must survive when the other
             // station fills it.
             o.Od = QStringLiteral("09:00");
             o.Do = okres.GodzDo;
             o.Powtarzanie = okres.Opis;
             QString blad;
             try {
                 // A refusal has to arrive as an exception. A plain false return fails the case
                 // here, with its reason printed.
                 EXPECT_TRUE(mir::ZapiszOkresPracy(dm, 1, &okres, o, &blad)) << blad.toStdString();
             } catch (const std::exception& e) {
                 Odmowa(e);
             }
         },
         "update stanowiska_praca set DATA_OD = '2026-01-05 00:00:00' where id_st_praca = %1",
         "update stanowiska_praca set GODZ_OD = '10:00' where id_st_praca = %1",
         "delete from stanowiska_praca where id_st_praca = %1", kolumna("GODZ_OD", "stanowiska_praca", "id_st_praca"),
         kolumna("DATA_OD", "stanowiska_praca", "id_st_praca"), QStringLiteral("09:00"), QStringLiteral("10:00"),
         QStringLiteral("2026-01-05 00:00:00"), QStringLiteral("Godzina od"), nullptr},

        {"station's day colour",
         [this] {
             // KOLOR_DATY is left out, so it has no value until the other station sets it.
             E(QStringLiteral("insert into stanowiska_kolory (IDSK_ST, KOLOR_OPIS, KOLOR_NAZWA_KOLOR, KOLOR_RGB) values "
                              "(1, 'urlop', 'czerwony', '255')"));
             id = W(QStringLiteral("select max(id_st_kolor) from stanowiska_kolory")).toInt();
             for (const mir::WierszKoloru& w : mir::WczytajKolory(dm, 1))
                 if (w.Id == id)
                     kolor = w;
         },
         [this] {
             // The edit is made on a copy, because the save also needs the row as it was read to
             // find which fields the user changed.
             mir::WierszKoloru k = kolor;
             k.Opis = QStringLiteral("dyżur");
             QString blad;
             try {
                 EXPECT_TRUE(mir::ZapiszKolor(dm, 1, &kolor, k, &blad)) << blad.toStdString();
             } catch (const std::exception& e) {
                 Odmowa(e);
             }
         },
         "update stanowiska_kolory set KOLOR_DATY = '05-01-2026' where id_st_kolor = %1",
         "update stanowiska_kolory set KOLOR_OPIS = 'szkolenie' where id_st_kolor = %1",
         "delete from stanowiska_kolory where id_st_kolor = %1",
         kolumna("KOLOR_OPIS", "stanowiska_kolory", "id_st_kolor"),
         kolumna("KOLOR_DATY", "stanowiska_kolory", "id_st_kolor"), QStringLiteral("dyżur"),
         QStringLiteral("szkolenie"), QStringLiteral("05-01-2026"), QStringLiteral("Opis"), nullptr},

        {"visit's document name",
         [this] {
             // The visit comes first, since the document inserted below refers to its number.
             ASSERT_NO_FATAL_FAILURE(EdytujWizyte());
             E(QStringLiteral("delete from wyniki where typ = 4"));
             E(QStringLiteral("insert into wyniki (typ, IDPAC, ID_WYNIK_WIZYTA, nazwa, wartosc, data) values "
                              "(4, 1, ?, 'skan', 'skan_1.pdf', '2026-03-10 00:00:00')"),
               {wizyta});
             id = W(QStringLiteral("select max(id_wynik) from wyniki")).toInt();
             okno->WczytajDokumentacjeZewnetrzna(1);
             // Holds because older documents of this type were deleted above; the selection below
             // relies on the item being there.
             ASSERT_EQ(okno->ListViewSkierowania->topLevelItemCount(), 1);
             // The item is made both current and selected, as a user's click would do, so that the
             // rename finds its document either way.
             okno->ListViewSkierowania->setCurrentItem(okno->ListViewSkierowania->topLevelItem(0));
             okno->ListViewSkierowania->topLevelItem(0)->setSelected(true);
         },
         [this] {
             podaneNazwy.clear();
             // typed once; asked again after a refusal, the user closes the question
             okno->PodajTekst = [this](const QString&, const QString&, QString& nazwa) {
                 // Notes the name the window offers before it is replaced. On the first question
                 // this is the name from the list; after a refusal it must be the typed one, which
                 // wOknie reads at index 1.
                 podaneNazwy << nazwa;
                 nazwa = QStringLiteral("Skierowanie do poradni");
                 // True accepts the typed name, false closes the question. Accepting only once
                 // means the refused name is not saved by a second try.
                 return podaneNazwy.size() == 1;
             };
             okno->ButtonZmienNazweClick(nullptr);
         },
         "update wyniki set wartosc = 'skan_2.pdf' where id_wynik = %1",
         "update wyniki set nazwa = 'Skan od recepcji' where id_wynik = %1", "delete from wyniki where id_wynik = %1",
         kolumna("nazwa", "wyniki", "id_wynik"), kolumna("wartosc", "wyniki", "id_wynik"),
         QStringLiteral("Skierowanie do poradni"), QStringLiteral("Skan od recepcji"), QStringLiteral("skan_2.pdf"),
         QStringLiteral("Nazwa dokumentu"), [this] { return podaneNazwy.value(1); }},

        {"transfer's NFZ branch",
         [this] {
             // The program file is created in this directory, so without it the rest of the step
             // has no meaning.
             ASSERT_TRUE(katalogProgramu.isValid());
             const QString program = katalogProgramu.filePath(QStringLiteral("ostrel"));
             QFile f(program);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             // A small executable script gives the settings a real file to point at; it is never
             // run, because the launch is replaced below.
             f.write("#!/bin/sh\n");
             f.close();
             f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
             Ust.ReceptyPlik = program;
             // The card's own branch is set to NULL below, so the transfer has to fill it from
             // this setting: "06" is what the first situation expects to find stored.
             Ust.OddzialNFZ = QStringLiteral("06");
             // Run for each case, because the previous one left "06" or "07" in the branch, or a
             // card put back with only a name.
             E(QStringLiteral("update kartoteka set pesel = '80030412343', dataurodzenia = '1980-03-04', plec = 'K',"
                              " KodKasyChorych = NULL, ADRES = 'Kraków', kodpocztowy = '30-001', Ulica = 'Długa',"
                              " UlicaNumer = '5a', TELEFON = '600100200' where IDKARTY = 1"));
             // The row at stake is the patient's card itself, not the visit.
             id = 1;
             // The patients' query must be reopened after the update, or the window would work
             // with the card as it was before.
             dm.ADOQPacjenci.Close();
             dm.ADOQPacjenci.Open();
             ASSERT_NO_FATAL_FAILURE(EdytujWizyte());
             // Reports the program as started and finished without starting a process, so the
             // click runs through to the end.
             okno->UruchomProgramZewnetrzny = [](const QString&, const QStringList&, const mir::OpcjeOczekiwania&) {
                 mir::WynikOczekiwania w;
                 w.Uruchomiono = w.Zakonczono = true;
                 return w;
             };
         },
         [this] { okno->SpeedButton15Click(okno->SpeedButton15); },
         "update kartoteka set TELEFON = '600999888' where IDKARTY = %1",
         "update kartoteka set KodKasyChorych = '07' where IDKARTY = %1", "delete from kartoteka where IDKARTY = %1",
         kolumna("KodKasyChorych", "kartoteka", "IDKARTY"), kolumna("TELEFON", "kartoteka", "IDKARTY"),
         QStringLiteral("06"), QStringLiteral("07"), QStringLiteral("600999888"), QStringLiteral("Oddział NFZ"),
         nullptr},
    };

    enum Przypadek { Poboczne, TenSam, Usuniety };
    for (const Sciezka& s : sciezki) {
        // The deletion comes last for each path. As the transfer path deletes card 1, the card is
        // put back after each case for the paths that follow.
        for (const Przypadek p : {Poboczne, TenSam, Usuniety}) {
            SCOPED_TRACE(testing::Message() << s.nazwa << (p == Poboczne ? ": a field the user left"
                                                          : p == TenSam ? ": the field the user edited"
                                                                        : ": the row deleted"));
            // Messages gather in the fixture, and one left from an earlier case would spoil the
            // counts below.
            komunikaty.pokazane.clear();
            komunikaty.pytania.clear();
            ASSERT_NO_FATAL_FAILURE(s.otworz());
            const char* sql = p == Poboczne ? s.sqlPoboczne : p == TenSam ? s.sqlPole : s.sqlUsun;
            // The id is put into the SQL when the function is called, after the opening step has
            // set it. The settings insert has no use for the number and carries %1 inside an SQL
            // comment, so that there is a place for it.
            inneWTrakcie = [this, sql] { ASSERT_NO_FATAL_FAILURE(InneStanowisko(QString::fromUtf8(sql).arg(id))); };
            // Most paths have read their row by now, so the change falls between read and save.
            // The laboratory summary reads only as its dialog opens and calls this function
            // itself.
            if (!s.czytaPrzyOtwarciu)
                inneWTrakcie();
            s.zapisz();
            const QStringList k = Komunikaty();
            switch (p) {
            case Poboczne:
                // Changes to different fields don't conflict: no message, and both values are
                // stored, for example "dodatni" beside the number 77.
                EXPECT_TRUE(k.isEmpty()) << k.join('\n').toStdString();
                EXPECT_EQ(s.pole(), s.wpisane);
                EXPECT_EQ(s.poboczne(), s.poboczneInne);
                break;
            case TenSam:
                // These checks don't stop the test, so value(0) is used: with no message it gives
                // an empty text instead of reading past the end.
                EXPECT_EQ(k.size(), 1) << k.join('\n').toStdString();
                EXPECT_TRUE(k.value(0).contains(s.etykieta)) << k.value(0).toStdString();
                if (s.wartoscWKomunikacie)
                    EXPECT_TRUE(k.value(0).contains(s.inne)) << k.value(0).toStdString();
                // The other station's value must still be stored, which proves that the refused
                // save wrote nothing to this field.
                EXPECT_EQ(s.pole(), s.inne);
                // Four paths give no function here: settings, working period, day colour and
                // transfer. Calling an empty std::function would throw.
                if (s.wOknie)
                    EXPECT_EQ(s.wOknie(), s.wpisane);
                break;
            case Usuniety:
                // Only the message can be checked, as there is no row left to read.
                EXPECT_EQ(k.size(), 1) << k.join('\n').toStdString();
                EXPECT_TRUE(k.value(0).contains(s.usuniety)) << k.value(0).toStdString();
                break;
            }
            // the next case starts from its own rows
            E(QStringLiteral("insert or ignore into kartoteka (IDKARTY, NAZWISKO, IMIE) values (1, 'Nowak', 'Anna')"));
        }
    }
}

}  // namespace
