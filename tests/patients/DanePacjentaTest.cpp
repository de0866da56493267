// The patient snapshot without the window: card numbers, NFZ codes, stored sections, the duplicate look-ups
// with awkward texts, the PESEL index as sqlcipher's planner sees it, and two stations taking card numbers
// of one prefix at the same moment.
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <thread>

#include "BazaPacjentow.h"
#include "common/SqlcipherCli.h"
#include "data/db/TADOQuery.h"
#include "patients/DanePacjenta.h"

using pacjenci_test::BazaPacjentow;

namespace {

// Covers the choice between an automatic and a typed card number. It is automatic only when prefix
// and number are both empty; a prefix alone or a number alone makes it typed.
TEST(NumerKartyTest, AutomaticOrTyped)
{
    struct Przypadek {
        const char* prefiks;
        const char* numer;
        const char* nazwisko;
        const char* oczekiwanyPrefiks;
        int oczekiwanyNumer;
        bool automatyczny;
        const char* tekst;  // the card text for the number 0 of an automatic card is not meaningful
    };
    // An automatic prefix is the first character of the surname. "kowal" gives a capital K, yet
    // "łoś" keeps its small ł, and a digit is accepted as it is. A typed prefix is not changed, so
    // "b" with 7 gives "b-7". Text that is no number counts as 0: "x1" without a prefix becomes
    // the card "0".
    const Przypadek przypadki[] = {
        {"", "", "kowal", "K", 0, true, nullptr},
        {"", "", "łoś", "ł", 0, true, nullptr},
        {"", "", "Żak", "Ż", 0, true, nullptr},
        {"", "", "1abc", "1", 0, true, nullptr},
        {"A", "", "kowal", "A", 0, false, "A-0"},
        {"", "12", "kowal", "", 12, false, "12"},
        {"b", "7", "kowal", "b", 7, false, "b-7"},
        {"", "x1", "kowal", "", 0, false, "0"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(std::string(p.prefiks) + "|" + p.numer + "|" + p.nazwisko);
        const NumerKarty k = UstalNumerKarty(QString::fromUtf8(p.prefiks), QString::fromUtf8(p.numer),
                                             QString::fromUtf8(p.nazwisko));
        EXPECT_EQ(k.Prefiks, QString::fromUtf8(p.oczekiwanyPrefiks));
        EXPECT_EQ(k.Automatyczny, p.automatyczny);
        // An automatic card has no number yet, it gets one when the patient is stored, and its row
        // in the table has a null tekst that must not be read.
        if (!p.automatyczny) {
            EXPECT_EQ(k.Numer, p.oczekiwanyNumer);
            EXPECT_EQ(TekstKarty(k.Prefiks, k.Numer), QString::fromUtf8(p.tekst));
        }
    }
}

// A code widens only if it has two characters and is on the list: "7" is too short, "99" is
// unknown and a text already widened is left alone, so applying the function twice does no harm.
TEST(OddzialNFZTest, OnlyTwoCharacterCodesWiden)
{
    const std::pair<const char*, const char*> przypadki[] = {
        {"07", "07 - Mazowiecki"}, {"12", "12 - Śląski"}, {"98", "98 - minister właściwy do spraw zdrowia"},
        {"7", "7"},   {"99", "99"}, {"", ""}, {"07 - Mazowiecki", "07 - Mazowiecki"}, {"0", "0"}};
    for (const auto& [kod, widok] : przypadki)
        EXPECT_EQ(RozszerzOddzialNFZ(QString::fromUtf8(kod)), QString::fromUtf8(widok)) << kod;
    EXPECT_EQ(OddzialyNFZ().size(), 20);
}

// Fixes the stored form byte by byte, since records already in databases must stay readable, and
// then the way back from text to sections.
TEST(SekcjeTest, StoredTextAndOlderNotes)
{
    SekcjePacjenta s;
    // The spaces in front and the line break at the end are there to be trimmed; the break between
    // the two lines has to survive.
    s.Opis = QStringLiteral("  opis\r\ndruga linia\r\n");
    s.Uwagi = QStringLiteral("uwagi");
    s.Choroby = QStringLiteral("odra");
    s.Rozpoznania = QStringLiteral("J00");
    // A null text still writes its heading followed by an empty line, so all five sections are
    // present in the result.
    s.Leki = QString();
    const QString tekst = TekstSekcji(s);
    EXPECT_EQ(tekst.toStdString(), "FORM_TYPE\r\nFORM_OPIS\r\n#@#\r\nOPIS\r\nopis\r\ndruga linia\r\n#@#\r\nUWAGI\r\nuwagi\r\n"
                                   "#@#\r\nCHOROBY\r\nodra\r\n#@#\r\nROZ\r\nJ00\r\n#@#\r\nLEKI\r\n\r\n#@#\r\n");
    // Read back and written again: the same bytes.
    EXPECT_EQ(TekstSekcji(SekcjeZTekstu(tekst)), tekst);
    const SekcjePacjenta z = SekcjeZTekstu(tekst);
    EXPECT_EQ(z.Rozpoznania, QStringLiteral("J00"));
    EXPECT_EQ(z.Choroby, QStringLiteral("odra"));

    // Not the patient form's text: all of it is the description.
    for (const QString& stary : {QStringLiteral("Pacjent uczulony na pyłki.\r\nKontrola co rok."),
                                 QStringLiteral("FORM_TYPE\r\nFORM_GIN\r\n#@#\r\nOPIS\r\nx\r\n#@#\r\n")}) {
        // The second text has the same layout but the type FORM_GIN. It must not be split into
        // sections, or its content would be taken for the patient form's.
        const SekcjePacjenta p = SekcjeZTekstu(stary);
        EXPECT_EQ(p.Opis, stary);
        EXPECT_TRUE(p.Uwagi.isEmpty() && p.Choroby.isEmpty() && p.Rozpoznania.isEmpty() && p.Leki.isEmpty());
    }
}

// Checks that the date and sex are set from a valid PESEL and that a refused one leaves both
// arguments as they were.
TEST(PeselFormularzaTest, DerivesDateAndSexOnlyWhenValid)
{
    QString data = QStringLiteral("bez zmian"), plec = QStringLiteral("?");
    // The first six digits 440514 give 14-05-1944, and the tenth digit, 5, is odd, which means a
    // man.
    EXPECT_TRUE(DaneZPesel(QStringLiteral("44051401359"), data, plec));
    EXPECT_EQ(data, QStringLiteral("14-05-1944"));
    EXPECT_EQ(plec, QStringLiteral("M"));
    // Months of the years 2000 to 2099 are stored with 20 added, so 022208 reads as 8 February
    // 2002. The tenth digit, 2, is even, which means a woman.
    EXPECT_TRUE(DaneZPesel(QStringLiteral("02220803629"), data, plec));
    EXPECT_EQ(data, QStringLiteral("08-02-2002"));
    EXPECT_EQ(plec, QStringLiteral("K"));
    // In turn a wrong check digit, ten digits, no text at all and a letter in the last place. Both
    // variables are reset before each call, so a change by any one of them is noticed.
    for (const char* zly : {"44051401358", "4405140135", "", "4405140135x"}) {
        data = QStringLiteral("bez zmian");
        plec = QStringLiteral("?");
        EXPECT_FALSE(DaneZPesel(QString::fromLatin1(zly), data, plec)) << zly;
        EXPECT_EQ(data, QStringLiteral("bez zmian"));
        EXPECT_EQ(plec, QStringLiteral("?"));
    }
}

using DuplikatyTest = BazaPacjentow;

// Looks for patients with texts that would find someone if the value were pasted into the SQL or
// compared as a LIKE pattern. Only equal texts may match, apart from letter case: "o'n 123" finds
// "O'N 123".
TEST_F(DuplikatyTest, PeselMatchesOnlyItselfWithWildcardsAndApostrophes)
{
    const int a = Pacjent({{"NAZWISKO", "Nowak"}, {"IMIE", "Jan"}, {"PESEL", "44051401359"}});
    const int b = Pacjent({{"NAZWISKO", "O'Neill"}, {"IMIE", "Sean"}, {"PESEL", "O'N 123"}});
    // The first ten digits of Nowak's number, so a look-up that matched beginnings would find the
    // wrong person.
    Pacjent({{"NAZWISKO", "Inny"}, {"PESEL", "4405140135"}});
    const std::pair<QString, int> przypadki[] = {
        {QStringLiteral("44051401359"), a}, {QStringLiteral("O'N 123"), b}, {QStringLiteral("o'n 123"), b},
        {QStringLiteral("4405140135%"), -1}, {QStringLiteral("%"), -1},       {QStringLiteral("44051_01359"), -1},
        {QStringLiteral("O'N%"), -1},        {QStringLiteral("' or ''='"), -1}, {QString(), -1}};
    for (const auto& [pesel, id] : przypadki) {
        const ZnalezionyPacjent z = PacjentZPeselem(*dm, pesel);
        // Zapytano must be true even where nobody is found, so that Id = -1 means a query that ran
        // without a hit and not one that failed.
        EXPECT_TRUE(z.Zapytano) << pesel.toStdString();
        EXPECT_EQ(z.Id, id) << pesel.toStdString();
    }
    const ZnalezionyPacjent z = PacjentZPeselem(*dm, QStringLiteral("O'N 123"));
    EXPECT_EQ(z.Imie, QStringLiteral("Sean"));
    EXPECT_EQ(z.Nazwisko, QStringLiteral("O'Neill"));
}

// The pairs cross prefixes and numbers that each exist but do not belong together, such as A with
// 12, so a look-up that ignored one half would return somebody.
TEST_F(DuplikatyTest, CardLookUpTreatsAnEmptyPrefixAsNone)
{
    // PREFIXKARTY is left out of the insert, and the look-up with an empty prefix still has to
    // find this row. The pair of an empty prefix and 0 finds nobody, although prefix A has a card
    // 0.
    const int bezPrefiksuNull = Pacjent({{"NAZWISKO", "A"}, {"NRKARTY", 12}});
    const int prefiksA = Pacjent({{"NAZWISKO", "B"}, {"PREFIXKARTY", "A"}, {"NRKARTY", 0}});
    // A prefix that is itself a wildcard: "%" has to find this row only as a plain character, and
    // "_" with the same number must not find it.
    const int procent = Pacjent({{"NAZWISKO", "C"}, {"PREFIXKARTY", "%"}, {"NRKARTY", 3}});
    const struct {
        const char* prefiks;
        int numer;
        int id;
    } przypadki[] = {{"", 12, bezPrefiksuNull}, {"A", 0, prefiksA}, {"a", 0, prefiksA}, {"A", 12, -1},
                     {"", 0, -1},               {"%", 3, procent},  {"_", 3, -1},         {"B", 0, -1}};
    for (const auto& p : przypadki) {
        const ZnalezionyPacjent z = PacjentZKarta(*dm, QString::fromUtf8(p.prefiks), p.numer);
        EXPECT_TRUE(z.Zapytano);
        EXPECT_EQ(z.Id, p.id) << p.prefiks << p.numer;
    }
}

// Asks the planner instead of measuring time, so the result does not depend on how many patients
// are stored.
TEST_F(DuplikatyTest, PeselCheckReadsThroughTheIndex)
{
    QString plan;
    mir::TADOQuery q(&db());
    q.SetSQL(QStringLiteral("EXPLAIN QUERY PLAN select IDKARTY, imie, Nazwisko from kartoteka where pesel = ? limit 1"));
    q.SetParams({QStringLiteral("1")});
    q.Open();
    // Each row of the plan is one step; their detail texts are joined, so the index name is found
    // whichever step mentions it.
    for (; !q.Eof(); q.Next())
        plan += q.FieldByName(QStringLiteral("detail")).AsString() + QLatin1Char('\n');
    EXPECT_TRUE(plan.contains(QStringLiteral("kartoteka_pesel"))) << plan.toStdString();
    // Made again at the next start: nothing happens. The file holds it as the sqlcipher tool reads it.
    QString blad;
    EXPECT_TRUE(UtworzIndeksPeselu(db(), &blad)) << blad.toStdString();
    // The sqlcipher tool opens the same file next, so the program's connection lets go of it
    // first.
    db().Close();
    const wspolne::WynikProgramu w = wspolne::SqlcipherZKluczem(
        plik, Klucz(), "select tbl_name, sql from sqlite_master where name = 'kartoteka_pesel';\n");
    ASSERT_EQ(w.kod, 0) << w.bledy.toStdString();
    EXPECT_EQ(w.wyjscie.trimmed(), QByteArray("kartoteka|CREATE INDEX kartoteka_pesel ON kartoteka(PESEL)"));
}

using ZapisPacjentaTest = BazaPacjentow;

// The forms never write the entry time of a new patient or visit: the database gives it, also to rows that an
// outside tool inserts, and keeps one that is given.
TEST_F(ZapisPacjentaTest, NewRowsGetTheirEntryTimeFromTheDatabase)
{
    // Two seconds of slack on either side. The stored time has whole seconds only, so a row
    // written at 10:00:05.7 reads as 10:00:05, which is earlier than a start taken at 10:00:05.5.
    const QDateTime przed = QDateTime::currentDateTime().addSecs(-2);
    const int bez = Pacjent({{"NAZWISKO", "Nowy"}});
    const int z = Pacjent({{"NAZWISKO", "Stary"}, {"DATAWPR", "2020-02-03 10:11:12"}});
    E(QStringLiteral("insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY) values (?, '2026-01-01 00:00:00')"), {bez});
    QString blad;
    // Run after the rows are in, so the checks below also show that repeating the step does not
    // disturb stored times.
    EXPECT_TRUE(UstawDomyslnaDateWprowadzenia(db(), &blad)) << "run again at the next start: " << blad.toStdString();
    const QDateTime po = QDateTime::currentDateTime().addSecs(2);
    auto czas = [](const QVariant& v) {
        return QDateTime::fromString(v.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    };
    for (const QVariant& v : {S(QStringLiteral("select DATAWPR from kartoteka where IDKARTY=?"), {bez}),
                              S(QStringLiteral("select datawpr from wizyty where IDKARTYWIZYTY=?"), {bez})}) {
        const QDateTime t = czas(v);
        EXPECT_TRUE(t >= przed && t <= po) << v.toString().toStdString();
    }
    // A time given by the caller wins over the one the database would supply.
    EXPECT_EQ(S(QStringLiteral("select DATAWPR from kartoteka where IDKARTY=?"), {z}).toString(),
              QStringLiteral("2020-02-03 10:11:12"));
    db().Close();
    // Inserts through a separate program, with none of this program's code involved, so a filled
    // time can only come from the database file itself.
    const wspolne::WynikProgramu w = wspolne::SqlcipherZKluczem(
        plik, Klucz(),
        wspolne::ZaladujRozszerzenie() + "insert into kartoteka (NAZWISKO) values ('Z zewnątrz');\n"
                                          "select DATAWPR is not null from kartoteka where NAZWISKO = 'Z zewnątrz';\n");
    ASSERT_EQ(w.kod, 0) << w.bledy.toStdString();
    EXPECT_EQ(w.wyjscie.trimmed(), QByteArray("1"));
}

// A database of an older version filled the entry time by triggers (an UPDATE after every insert). After the
// step the columns give it themselves and the triggers are gone; a connection opened before sees it too, the
// rows stay as they were and the outside tool finds the file sound. A column this program never declared so
// keeps its trigger, and its rows still get their time.
TEST(DataWprowadzeniaTest, AnOldDatabaseTradesItsTriggersForTheColumnsDefaults)
{
    // The three table texts differ in how DATAWPR is declared. domyslna says whether the column is
    // expected to take over from the trigger; it does for both DATETIME columns, quoted or not,
    // and does not for the TEXT one.
    struct Przypadek {
        const char* kartoteka;
        bool domyslna;
    };
    const Przypadek przypadki[] = {
        {"CREATE TABLE kartoteka (\n  IDKARTY INTEGER PRIMARY KEY AUTOINCREMENT,\n  NAZWISKO VARCHAR(100) COLLATE "
         "PL_CI CHECK(length(NAZWISKO)<=100),\n  DATAWPR DATETIME,\n  NRKARTY INTEGER\n)",
         true},
        {"CREATE TABLE \"kartoteka\" (IDKARTY INTEGER PRIMARY KEY, NAZWISKO TEXT, \"DATAWPR\" DATETIME)", true},
        {"CREATE TABLE kartoteka (IDKARTY INTEGER PRIMARY KEY, NAZWISKO TEXT, DATAWPR TEXT)", false},
    };
    const QByteArray klucz = QByteArrayLiteral("stara baza");
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.kartoteka);
        QTemporaryDir katalog;
        const QString plik = katalog.filePath(QStringLiteral("stara.db"));
        // Two connections to one file. inna is opened before the step and kept open throughout, so
        // it must notice a schema changed behind its back.
        mir::DbConnection db, inna;
        QString blad;
        ASSERT_TRUE(db.Open(plik, klucz, true, &blad)) << blad.toStdString();
        for (const QString& sql :
             {QString::fromUtf8(p.kartoteka),
              QStringLiteral("CREATE TABLE wizyty (IDWIZYTY INTEGER PRIMARY KEY AUTOINCREMENT, IDKARTYWIZYTY INTEGER)"),
              QStringLiteral("ALTER TABLE wizyty ADD COLUMN datawpr DATETIME"),
              QStringLiteral("CREATE TRIGGER kartoteka_datawpr AFTER INSERT ON kartoteka FOR EACH ROW WHEN NEW.datawpr "
                             "IS NULL BEGIN UPDATE kartoteka SET datawpr = strftime('%Y-%m-%d %H:%M:%S', 'now', "
                             "'localtime') WHERE IDKARTY = NEW.IDKARTY; END"),
              QStringLiteral("CREATE TRIGGER wizyty_datawpr AFTER INSERT ON wizyty FOR EACH ROW WHEN NEW.datawpr IS "
                             "NULL BEGIN UPDATE wizyty SET datawpr = strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime') "
                             "WHERE IDWIZYTY = NEW.IDWIZYTY; END"),
              QStringLiteral("INSERT INTO kartoteka (NAZWISKO, DATAWPR) VALUES ('Stary', '2020-02-03 10:11:12')"),
              QStringLiteral("INSERT INTO wizyty (IDKARTYWIZYTY, datawpr) VALUES (1, '2021-04-05 06:07:08')")})
            ASSERT_TRUE(db.Exec(sql, &blad)) << sql.toStdString() << ": " << blad.toStdString();
        ASSERT_TRUE(inna.Open(plik, klucz, false, &blad)) << blad.toStdString();
        // The query runs once on the old schema and is used again after the step, so it too has to
        // cope with the changed table.
        mir::TADOQuery q(&db);
        q.SetSQL(QStringLiteral("select * from kartoteka"));
        q.Open();
        q.Close();

        ASSERT_TRUE(UstawDomyslnaDateWprowadzenia(db, &blad)) << blad.toStdString();
        EXPECT_EQ(DataWprowadzeniaUstawiona(db), p.domyslna);
        // One text holding name and definition of every schema entry, which serves both for
        // looking up trigger names and for comparing the whole schema later. Entries without SQL
        // yield NULL, and group_concat leaves those out.
        const QString schemat = db.Scalar(QStringLiteral("select group_concat(name || ':' || sql, '|') from "
                                                         "sqlite_master"))
                                    .toString();
        // The trigger is gone exactly when the column took over. With the TEXT column it has to
        // stay, or new patients would get no time at all.
        EXPECT_EQ(schemat.contains(QLatin1String("kartoteka_datawpr")), !p.domyslna) << schemat.toStdString();
        EXPECT_FALSE(schemat.contains(QLatin1String("wizyty_datawpr"))) << schemat.toStdString();
        // The second run must succeed and leave every definition unchanged, not merely avoid an
        // error.
        EXPECT_TRUE(UstawDomyslnaDateWprowadzenia(db, &blad)) << "run again at the next start: " << blad.toStdString();
        EXPECT_EQ(db.Scalar(QStringLiteral("select group_concat(name || ':' || sql, '|') from sqlite_master")).toString(),
                  schemat);

        // Taken after the step, so the rows compared with it can only carry times given under the
        // new schema.
        const QDateTime przed = QDateTime::currentDateTime().addSecs(-2);
        ASSERT_TRUE(inna.Exec(QStringLiteral("INSERT INTO kartoteka (NAZWISKO) VALUES ('Z drugiej')"), &blad))
            << blad.toStdString();
        ASSERT_TRUE(inna.Exec(QStringLiteral("INSERT INTO wizyty (IDKARTYWIZYTY) VALUES (2)"), &blad)) << blad.toStdString();
        // The third way in, through the program's own cursor. DATAWPR is read straight after Post
        // without opening the query again, so the cursor has to show the value the database filled
        // in.
        q.Open();
        q.Append();
        q.FieldByName(QStringLiteral("NAZWISKO")).SetAsString(QStringLiteral("Z kursora"));
        q.Post();
        const QString zKursora = q.FieldByName(QStringLiteral("DATAWPR")).Value().toString();
        q.Close();
        const QDateTime po = QDateTime::currentDateTime().addSecs(2);
        auto wChwili = [&](const QVariant& v) {
            const QDateTime t = QDateTime::fromString(v.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            return t >= przed && t <= po;
        };
        EXPECT_TRUE(wChwili(zKursora)) << zKursora.toStdString();
        for (const char* sql : {"select DATAWPR from kartoteka where NAZWISKO = 'Z drugiej'",
                                "select datawpr from wizyty where IDKARTYWIZYTY = 2"}) {
            const QVariant v = db.Scalar(QString::fromUtf8(sql));
            EXPECT_TRUE(wChwili(v)) << sql << ": " << v.toString().toStdString();
        }
        // The older rows carry dates from 2020 and 2021, so rewriting them with the current time
        // would be noticed at once.
        EXPECT_EQ(db.Scalar(QStringLiteral("select DATAWPR from kartoteka where NAZWISKO = 'Stary'")).toString(),
                  QStringLiteral("2020-02-03 10:11:12"));
        EXPECT_EQ(db.Scalar(QStringLiteral("select datawpr from wizyty where IDKARTYWIZYTY = 1")).toString(),
                  QStringLiteral("2021-04-05 06:07:08"));
        inna.Close();
        db.Close();
        // The integrity check prints "ok" and the inserted visit prints 1 when its time is filled,
        // which together give the expected "ok\n1".
        const wspolne::WynikProgramu w = wspolne::SqlcipherZKluczem(
            plik, klucz,
            wspolne::ZaladujRozszerzenie() + "PRAGMA integrity_check;\ninsert into wizyty (IDKARTYWIZYTY) values (3);\n"
                                              "select datawpr is not null from wizyty where IDKARTYWIZYTY = 3;\n");
        ASSERT_EQ(w.kod, 0) << w.bledy.toStdString();
        EXPECT_EQ(w.wyjscie.trimmed(), QByteArray("ok\n1"));
    }
}

// Two stations (connections) store new patients of one prefix at the same moment: every patient is stored,
// each with a number of its own.
TEST_F(ZapisPacjentaTest, TwoConnectionsNeverShareAnAutomaticNumber)
{
    // The highest number already used with prefix K, so the threads below have to continue from
    // 42.
    Pacjent({{"NAZWISKO", "Kowal"}, {"PREFIXKARTY", "K"}, {"NRKARTY", 41}});
    constexpr int kNaStanowisko = 25;
    // Runs in each thread with a data module and a connection of its own, as on a separate
    // computer. Errors go into the list passed in, one list per thread, so no lock is needed, and
    // they are examined only after both threads have been joined.
    auto stanowisko = [this](QStringList* bledy) {
        TMirDM dm2;
        QString blad;
        if (!dm2.ADOBazaMirovel.Open(plik, Klucz(), false, &blad)) {
            *bledy << blad;
            return;
        }
        // The condition matches no patient; the query is opened only to serve as the cursor
        // through which ZapiszPacjenta adds rows.
        mir::TADOQuery q(&dm2.ADOBazaMirovel);
        q.SetSQL(QStringLiteral("select * from kartoteka where IDKARTY = -1"));
        q.Open();
        DanePacjenta d;
        // Written in lower case but with the automatic prefix K, so both threads compete for the
        // numbers of the row stored above.
        d.Nazwisko = QStringLiteral("kowalczyk");
        for (int i = 0; i < kNaStanowisko; ++i) {
            // Only settles that the card is automatic and its prefix is K. The number has to be
            // taken while storing, since one chosen here could be used by the other thread in the
            // meantime.
            const NumerKarty k = UstalNumerKarty(QString(), QString(), d.Nazwisko);
            if (ZapiszPacjenta(dm2, q, d, k, true, &blad) < 0)
                *bledy << blad;
        }
    };
    QStringList bledy1, bledy2;
    std::thread t1(stanowisko, &bledy1), t2(stanowisko, &bledy2);
    t1.join();
    t2.join();
    EXPECT_TRUE(bledy1.isEmpty()) << bledy1.join('\n').toStdString();
    EXPECT_TRUE(bledy2.isEmpty()) << bledy2.join('\n').toStdString();
    // 25 patients from each thread and the first one make 51. The same count of distinct numbers
    // rules out duplicates, and a highest number of 41 + 50 = 91 shows that none was skipped.
    EXPECT_EQ(S(QStringLiteral("select count(*) from kartoteka where PREFIXKARTY='K'")).toInt(), 2 * kNaStanowisko + 1);
    EXPECT_EQ(S(QStringLiteral("select count(distinct NRKARTY) from kartoteka where PREFIXKARTY='K'")).toInt(),
              2 * kNaStanowisko + 1);
    EXPECT_EQ(S(QStringLiteral("select max(NRKARTY) from kartoteka where PREFIXKARTY='K'")).toInt(), 41 + 2 * kNaStanowisko);
    // The card text has to agree with the number finally stored, for instance K-42 for 42, and not
    // with one that was tried and given up.
    EXPECT_EQ(S(QStringLiteral("select count(*) from kartoteka where KARTA <> 'K-' || NRKARTY and PREFIXKARTY='K'")).toInt(), 0);
}

// A row the database refuses (a surname past its declared length) leaves nothing behind and no number used.
TEST_F(ZapisPacjentaTest, RefusedRowStoresNothing)
{
    mir::TADOQuery q(&db());
    q.SetSQL(QStringLiteral("select * from kartoteka where IDKARTY = -1"));
    q.Open();
    DanePacjenta d;
    // Made of the letter k, so its automatic prefix is K, the same as for the patient stored
    // afterwards; only then does the final number tell whether the refused attempt used one up.
    d.Nazwisko = QString(101, QLatin1Char('k'));
    QString blad;
    EXPECT_EQ(ZapiszPacjenta(*dm, q, d, UstalNumerKarty({}, {}, d.Nazwisko), true, &blad), -1);
    EXPECT_FALSE(blad.isEmpty());
    // Back in Browse, the query has dropped the refused row, and the same query can be used for
    // the next attempt.
    EXPECT_EQ(q.State(), mir::TDataSetState::Browse);
    EXPECT_EQ(S(QStringLiteral("select count(*) from kartoteka")).toInt(), 0);
    d.Nazwisko = QStringLiteral("kowal");
    EXPECT_GT(ZapiszPacjenta(*dm, q, d, UstalNumerKarty({}, {}, d.Nazwisko), true, &blad), 0) << blad.toStdString();
    // The first number of a new prefix is 1. Had the refused row taken it, this card would be K-2.
    EXPECT_EQ(S(QStringLiteral("select KARTA from kartoteka")).toString(), QStringLiteral("K-1"));
}

}  // namespace
