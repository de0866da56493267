// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
// Reservation items: their look from a Schedules row, the balloon, the query of the shown days and the write
// back to Schedules, over a database made from the template and read back with the sqlcipher tool.
#include <gtest/gtest.h>

#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

#include <functional>

#include "StanowiskaTestowe.h"
#include "calendar/UkladKalendarza.h"
#include "common/BazaZSzablonu.h"
#include "common/SqlcipherCli.h"
#include "common/StrefaSystemu.h"
#include "common/ZapisKomunikatow.h"
#include "data/db/MirovelBazaModule.h"
#include "data/util/RezCustoms.h"
#include "data/db/TADOQuery.h"
#include "data/slowniki/RekordyPacjenta.h"
#include "data/util/DataCzas.h"
#include "messaging/Powiadomienia.h"

using namespace mir;
using namespace kalendarz_test;

namespace {

// Turns reservation rows into calendar items and saves items back, checking both ways. The first
// tests work in memory on rows and objects filled by hand; those on the BazaRezerwacji fixture use
// a keyed database file of their own. There a Schedules row goes through CzytnikRezerwacji and
// WypelnijZWiersza into an item, the test changes it, and ZapiszRezerwacje stores it. A separate
// sqlcipher process then reads the file, so the checks see what was stored and not what the saving
// connection holds. A save also writes into the item (key, IDREZ, title, occupancy, times), so
// later saves depend on earlier ones.
const QByteArray kKlucz = QByteArrayLiteral("klucz-kalendarza");

TEST(WygladRezerwacji, FilledFromTheRow)
{
    MirStanowiska l;
    // The only station in the list, with ten places. The group cases divide by that ten; the case
    // with station 99 finds no station here and falls back to one place.
    l.Dodaj(Stanowisko(10, QStringLiteral("Grupa"), {}, 15, 10));
    // Gives the entry at index 1 a colour found nowhere else in the table, so the case with status
    // 6 can pass only by reading it from here. The list is shared by the whole process and is put
    // back at the end of the test.
    RezCustoms().Pozycja(1).kolor = 0x123456;
    struct Przypadek {
        const char* opis;
        int pacjent, status, typ, rezI, zajete, stanowisko;
        TColor kolor, slad;
        QString zalacznik, tytul;
        bool postep;
        int procent, miejsca;
    };
    // For patient -10 the title is built from taken places, all places and the difference: 3 of 10
    // gives "3 / 10   (7)" and 30 percent. Overbooking keeps its negative remainder, 12 of 10
    // giving (-2), while the percentage stops at 100. Other patients keep the row's subject, show
    // no progress and count as one place, even though station 10 has ten.
    const Przypadek przypadki[] = {
        {"confirmed", 7, 1, 0, 0, 0, 10, 0xFF0000, 0xD7FFFF, {}, QStringLiteral("Wizyta"), false, 0, 1},
        {"second own kind", 7, 6, 0, 0, 0, 10, 0x123456, 0xD7FFFF, {}, QStringLiteral("Wizyta"), false, 0, 1},
        {"unknown status is white", 7, 42, 0, 0, 0, 10, 0xFFFFFF, 0xD7FFFF, {}, QStringLiteral("Wizyta"), false, 0, 1},
        {"follow-up visit", 7, 0, 1, 0, 0, 10, 0xFFFFFF, 0xFF0000, {}, QStringLiteral("Wizyta"), false, 0, 1},
        {"from outside", -100, 0, 0, 1, 0, 10, 0xFFFFFF, 0xD7FFFF, QStringLiteral("a"), QStringLiteral("Wizyta"), false, 0, 1},
        {"group 3 of 10", -10, 0, 0, 0, 3, 10, 0xFFFFFF, 0xD7FFFF, {}, QStringLiteral("3 / 10   (7)"), true, 30, 10},
        {"group over full", -10, 0, 0, 0, 12, 10, 0xFFFFFF, 0xD7FFFF, {}, QStringLiteral("12 / 10   (-2)"), true, 100, 10},
        {"group exactly full", -10, 0, 0, 0, 10, 10, 0xFFFFFF, 0xD7FFFF, {}, QStringLiteral("10 / 10   (0)"), true, 100, 10},
        {"group of a removed station", -10, 0, 0, 0, 0, 99, 0xFFFFFF, 0xD7FFFF, {}, QStringLiteral("0 / 1   (1)"), true, 0, 1},
    };
    for (const Przypadek& c : przypadki) {
        // Adds the case's description to each failure below, as the expectations themselves do not
        // tell which row of the table they belong to.
        SCOPED_TRACE(c.opis);
        WierszRezerwacji w;
        w.IdPacjenta = c.pacjent;
        w.Status = c.status;
        w.TypRezerwacji = c.typ;
        w.Internetowa = c.rezI;
        w.Zajete = c.zajete;
        w.IdStanowiska = c.stanowisko;
        w.Temat = QStringLiteral("Wizyta");
        w.Notatki = QStringLiteral("Konsultacja\r\nUSG\r\n");
        w.IdRez = 77;
        w.JednostkaKierujaca = QStringLiteral("POZ");
        // Created anew for each case, so nothing set by the previous row can satisfy an
        // expectation of this one.
        WygladRezerwacji wyglad;
        ObiektRezerwacji o;
        WypelnijZWiersza(w, l, wyglad, o);
        EXPECT_EQ(wyglad.Color, c.kolor);
        EXPECT_TRUE(wyglad.TrackVisible);
        EXPECT_EQ(wyglad.TrackColor, c.slad);
        EXPECT_EQ(wyglad.Attachement, c.zalacznik);
        EXPECT_EQ(wyglad.CaptionText, c.tytul);
        // The hint is compared with the expected title and not with the row's subject: for a group
        // both show the counted text in place of "Wizyta".
        EXPECT_EQ(wyglad.Hint, c.tytul);
        EXPECT_EQ(wyglad.Tag, c.pacjent);
        EXPECT_EQ(wyglad.Postep, c.postep);
        EXPECT_EQ(wyglad.Completion, c.procent);
        // The notes end with a line break, yet only two lines are expected: the final break closes
        // the last line and does not open an empty third one.
        EXPECT_EQ(wyglad.Text, (QStringList{QStringLiteral("Konsultacja"), QStringLiteral("USG")}));
        EXPECT_EQ(o.Miejsca, c.miejsca);
        EXPECT_EQ(o.IdRez, 77);
        EXPECT_EQ(o.Temat, QStringLiteral("Wizyta"));
        EXPECT_EQ(o.JednostkaKierujaca, QStringLiteral("POZ"));
    }
    // Restores the default list, since the colour set above would otherwise leak into whichever
    // test runs next in the same process. The checks in the loop are EXPECTs, which do not leave
    // the test, so this line is reached after a failed one too.
    RezCustoms() = RezCustomsList();
}

TEST(WygladRezerwacji, NotesAndBalloon)
{
    // Empty notes give no lines at all, not one empty line. CR, LF and CRLF each end a line, and
    // just one final break is dropped: "a\r\n\r\n" still yields "a" and an empty line.
    EXPECT_EQ(LinieNotatek(QString()), QStringList());
    EXPECT_EQ(LinieNotatek(QStringLiteral("a\r\n")), QStringList{QStringLiteral("a")});
    EXPECT_EQ(LinieNotatek(QStringLiteral("a\nb\rc")), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(LinieNotatek(QStringLiteral("a\r\n\r\n")), (QStringList{QStringLiteral("a"), QString()}));

    ObiektRezerwacji zJednostka;
    zJednostka.JednostkaKierujaca = QStringLiteral("Przychodnia Nr 2");
    ObiektRezerwacji bez;
    struct Przypadek {
        const char* opis;
        QString tekst;
        const ObiektRezerwacji* obiekt;
        QString wynik;
    };
    // The balloon text is never empty: a missing caption becomes a single space. The referring
    // unit is added after a line break only when there is an object and its unit is filled in, so
    // neither a null object nor an object with an empty unit leaves a dangling break.
    const Przypadek przypadki[] = {
        {"empty without object", {}, nullptr, QStringLiteral(" ")},
        {"empty with unit", {}, &zJednostka, QStringLiteral(" \r\nPrzychodnia Nr 2")},
        {"text with unit", QStringLiteral("Kowalski"), &zJednostka, QStringLiteral("Kowalski\r\nPrzychodnia Nr 2")},
        {"text without unit", QStringLiteral("Kowalski"), &bez, QStringLiteral("Kowalski")},
    };
    for (const Przypadek& c : przypadki)
        EXPECT_EQ(TekstDymku(c.tekst, c.obiekt), c.wynik) << c.opis;
}

// Common ground of the database tests. gtest builds a new object of this class for each test, so
// the file, the stations and the recorded messages never carry over from one test to another;
// within one test, repeated passes must clear the rows and messages themselves.
class BazaRezerwacji : public ::testing::Test {
protected:
    // A failed ASSERT here makes gtest skip the test body, so the tests may rely on an open
    // database. Station 1 takes one reservation at a time and station 2 has ten places, which the
    // group tests show as "n / 10".
    void SetUp() override
    {
        ASSERT_TRUE(m_katalog.isValid());
        QString blad;
        ASSERT_TRUE(wspolne::NowaBazaZSzablonu(dm, Plik(), kKlucz, &blad)) << blad.toStdString();
        l.Dodaj(Stanowisko(1, QStringLiteral("Gabinet"), {}, 15, 1));
        l.Dodaj(Stanowisko(2, QStringLiteral("Grupa"), {}, 15, 10));
    }
    QString Plik() const { return m_katalog.filePath(QStringLiteral("mirovel.db")); }
    // Adds a row past ZapiszRezerwacje, so a test can prepare data without relying on the code it
    // checks. The patient is always 5 and the status 0; the values are bound in the order of the
    // question marks, with the subject last. IDREZ is left for the database to assign.
    void Wstaw(const QString& klucz, int st, const QString& od, const QString& doCzasu,
               const QString& temat = QStringLiteral("T"))
    {
        wspolne::Wykonaj(dm.ADOBazaMirovel,
                         QStringLiteral("INSERT INTO Schedules (KEYFIELD, ID_STANOWISKA, ID_PACJENTA, STARTTIME, "
                                        "ENDTIME, SUBJECT, status) VALUES (?,?,5,?,?,?,0)"),
                         {klucz, st, od, doCzasu, temat});
    }
    // Runs the statements in another process, which opens the file with the same key after loading
    // the extension. It therefore sees committed data only. A failing program is reported but the
    // output is still returned, and trimming removes the final newline so that results compare
    // with plain literals.
    QByteArray Cli(const QByteArray& sql)
    {
        const wspolne::WynikProgramu w = wspolne::SqlcipherZKluczem(Plik(), kKlucz, wspolne::ZaladujRozszerzenie() + sql);
        EXPECT_EQ(w.kod, 0) << w.bledy.toStdString();
        return w.wyjscie.trimmed();
    }
    // Runs the query with its own bound parameters and returns the keys found. Sorting makes the
    // comparison independent of the order of rows, so these tests say nothing about the order the
    // query gives.
    QStringList Klucze(const ZapytanieSql& z)
    {
        TADOQuery q(&dm.ADOBazaMirovel);
        q.SetSQL(z.Sql);
        q.SetParams(z.Parametry);
        q.Open();
        QStringList w;
        for (q.First(); !q.Eof(); q.Next())
            w << q.FieldByName(QStringLiteral("KEYFIELD")).AsString();
        w.sort();
        return w;
    }

    // The calendar reads the only reservation into its item, as it shows it; the item to save points to o.
    ZapisywanaRezerwacja PozycjaKalendarza(ObiektRezerwacji& o, int* idRez = nullptr)
    {
        TADOQuery q(&dm.ADOBazaMirovel);
        q.SetSQL(QStringLiteral("select * from Schedules"));
        q.Open();
        // The row is copied out as a value before the query is closed; everything below uses the
        // copy and no longer touches the query.
        const WierszRezerwacji w = CzytnikRezerwacji(q).Wiersz();
        q.Close();
        WygladRezerwacji wyglad;
        WypelnijZWiersza(w, l, wyglad, o);
        ZapisywanaRezerwacja r;
        r.Klucz = w.Klucz;
        r.IdStanowiska = w.IdStanowiska;
        r.Tag = wyglad.Tag;
        r.Tytul = wyglad.CaptionText;
        r.Tekst = wyglad.Text;
        r.Poczatek = w.Poczatek;
        r.Koniec = w.Koniec;
        // The item holds a plain pointer to the caller's object, so that object has to outlive the
        // returned item.
        r.Obiekt = &o;
        // IDREZ is handed out separately because another station's change addresses the row by it,
        // while the item itself is found by its key.
        if (idRez)
            *idRez = w.IdRez;
        return r;
    }

    // Declared before dm on purpose to be kept: members are destroyed in reverse order, so the
    // database object goes first and the directory with its file is removed after it.
    QTemporaryDir m_katalog;
    TMirDM dm;
    MirStanowiska l;
    // Collects the messages a save shows, in order, in pokazane. The tests read from it whether
    // the user was told anything and what.
    wspolne::ZapisKomunikatow k;
};

// Three days from Monday 9 March: rows starting on the first day up to ending before 14 March.
TEST_F(BazaRezerwacji, TheQueryTakesTheShownDaysOnly)
{
    // Rows at the edges of the range. Starting exactly at midnight of the first day counts,
    // starting half an hour earlier does not, even though "przed" ends within the day. Ending on
    // 13 March at 23:59 counts, ending at 14 March 00:00 does not, so the lower bound is inclusive
    // and the upper one exclusive.
    Wstaw(QStringLiteral("pierwszy"), 1, QStringLiteral("2026-03-09 00:00:00"), QStringLiteral("2026-03-09 00:30:00"));
    Wstaw(QStringLiteral("przed"), 1, QStringLiteral("2026-03-08 23:30:00"), QStringLiteral("2026-03-09 00:30:00"));
    Wstaw(QStringLiteral("przez_polnoc"), 1, QStringLiteral("2026-03-11 23:30:00"), QStringLiteral("2026-03-12 00:30:00"));
    Wstaw(QStringLiteral("konczy_13"), 1, QStringLiteral("2026-03-11 10:00:00"), QStringLiteral("2026-03-13 23:59:00"));
    Wstaw(QStringLiteral("konczy_14"), 1, QStringLiteral("2026-03-11 10:00:00"), QStringLiteral("2026-03-14 00:00:00"));
    Wstaw(QStringLiteral("inne"), 2, QStringLiteral("2026-03-10 10:00:00"), QStringLiteral("2026-03-10 11:00:00"));
    Wstaw(QStringLiteral("o'brien"), 1, QStringLiteral("2026-03-10 10:00:00"), QStringLiteral("2026-03-10 11:00:00"));
    const QDate od(2026, 3, 9);
    EXPECT_EQ(Klucze(ZapytanieRezerwacji(false, 1, od, 3)),
              (QStringList{QStringLiteral("konczy_13"), QStringLiteral("o'brien"), QStringLiteral("pierwszy"),
                           QStringLiteral("przez_polnoc")}));
    // In the group form the station number does not narrow the result: with -1 the row of station
    // 2 appears next to those of station 1, while the bounds on time stay the same.
    EXPECT_EQ(Klucze(ZapytanieRezerwacji(true, -1, od, 3)),
              (QStringList{QStringLiteral("inne"), QStringLiteral("konczy_13"), QStringLiteral("o'brien"),
                           QStringLiteral("pierwszy"), QStringLiteral("przez_polnoc")}));
    const ZapytanieSql z = ZapytanieRezerwacji(false, 1, od, 3);
    // The dates travel as bound ISO text and not as literals between # signs inside the statement.
    // The text has to match the stored form exactly, since the bounds are compared with times kept
    // as "yyyy-MM-dd hh:mm:ss".
    EXPECT_FALSE(z.Sql.contains(QLatin1Char('#')));
    EXPECT_TRUE(z.Parametry.contains(QStringLiteral("2026-03-09 00:00:00")));
}

TEST_F(BazaRezerwacji, TheQueryReadsAnIndex)
{
    QString blad;
    ASSERT_TRUE(UtworzIndeksyRezerwacji(dm.ADOBazaMirovel, &blad)) << blad.toStdString();
    // The second call is deliberate: creating the indexes must also succeed on a database which
    // already has them.
    ASSERT_TRUE(UtworzIndeksyRezerwacji(dm.ADOBazaMirovel, &blad)) << blad.toStdString();
    for (bool grupa : {false, true}) {
        const ZapytanieSql z = ZapytanieRezerwacji(grupa, 1, QDate(2026, 3, 9), 7);
        QByteArray sql = "EXPLAIN QUERY PLAN " + z.Sql.toUtf8() + ";";
        // The command-line tool gets no bound values, so each one replaces the first question mark
        // still left, in the order of the parameters. Numbers go in bare and the rest in quotes.
        // This works as long as no value contains a question mark or an apostrophe, which holds
        // for station numbers and dates.
        for (const QVariant& v : z.Parametry)
            sql.replace(sql.indexOf('?'), 1, v.typeId() == QMetaType::Int ? v.toByteArray() : "'" + v.toByteArray() + "'");
        const QByteArray plan = Cli(sql);
        // Only the common beginning of the index names is checked, so the planner is free to
        // choose a different index for one station and for the group.
        EXPECT_TRUE(plan.contains("USING INDEX schedules_")) << grupa << " " << plan.toStdString();
    }
    // A patient's next reservation after a moment: found through the patient, not by reading on from the
    // moment through everybody's reservations.
    const QByteArray plan = Cli("EXPLAIN QUERY PLAN select STARTTIME, ID_STANOWISKA from Schedules where ID_PACJENTA=7 "
                                "and STARTTIME >= '2026-03-10 00:00:00' and STARTTIME > '2026-03-09 12:00:00' and "
                                "IDREZ <> -1 order by STARTTIME asc limit 1;");
    EXPECT_TRUE(plan.contains("USING INDEX schedules_pacjent_start")) << plan.toStdString();
    // SQLite reports a temporary B-tree when it has to sort by itself. Its absence shows that the
    // index already delivers the rows by STARTTIME, so "limit 1" can stop at the first match.
    EXPECT_FALSE(plan.contains("TEMP B-TREE")) << plan.toStdString();
}

TEST_F(BazaRezerwacji, ReaderTakesNullsAsEmptyAndMissingKindAsZero)
{
    // Only the key, the kind and the start are given. The columns left out must come back as 0 or
    // empty text, so a caller never has to tell a null from an empty value.
    wspolne::Wykonaj(dm.ADOBazaMirovel, QStringLiteral("INSERT INTO Schedules (KEYFIELD, typ_rezerwacji, STARTTIME) "
                                                       "VALUES ('k', 1, '2026-03-09 08:15:00')"));
    TADOQuery q(&dm.ADOBazaMirovel);
    q.SetSQL(QStringLiteral("select * from Schedules"));
    q.Open();
    WierszRezerwacji w = CzytnikRezerwacji(q).Wiersz();
    EXPECT_EQ(w.TypRezerwacji, 1);
    EXPECT_EQ(w.Status, 0);
    EXPECT_EQ(w.IdPacjenta, 0);
    EXPECT_EQ(w.Temat, QString());
    EXPECT_EQ(w.Poczatek, DataCzasScienny(QDate(2026, 3, 9), QTime(8, 15)));
    EXPECT_GT(w.IdRez, 0);
    // An older table without the kind column.
    q.SetSQL(QStringLiteral("select IDREZ, KEYFIELD, ID_STANOWISKA, ID_PACJENTA, STARTTIME, ENDTIME, SUBJECT, NOTES, "
                            "status, REZ_I from Schedules"));
    q.Open();
    w = CzytnikRezerwacji(q).Wiersz();
    // The stored row has kind 1, as checked above, so the 0 can only come from the column being
    // absent from this result. The key shows that the remaining columns are still read properly.
    EXPECT_EQ(w.TypRezerwacji, 0);
    EXPECT_EQ(w.Klucz, QStringLiteral("k"));
}

// A new item as the calendar would hand it over: no key yet, patient 42 at station 1, half an hour
// from 08:00. The object stays with the caller and has to live as long as the item, because the
// item only points to it.
ZapisywanaRezerwacja Nowa(ObiektRezerwacji* o)
{
    ZapisywanaRezerwacja r;
    r.IdStanowiska = 1;
    r.Tag = 42;
    r.Tytul = QStringLiteral("Kowalski Jan");
    r.Tekst = QStringList{QStringLiteral("Konsultacja")};
    r.Poczatek = DataCzasScienny(QDate(2026, 3, 9), QTime(8, 0));
    r.Koniec = DataCzasScienny(QDate(2026, 3, 9), QTime(8, 30));
    r.Obiekt = o;
    return r;
}

TEST_F(BazaRezerwacji, AnEmptyKeyInsertsUnderANewGuid)
{
    ObiektRezerwacji o;
    o.Status = 1;
    o.Cena = 150;
    o.TypRezerwacji = 1;
    o.JednostkaKierujaca = QStringLiteral("POZ");
    ZapisywanaRezerwacja r = Nowa(&o);
    // A successful insert changes its arguments: the item gets the new key and the object gets the
    // row's IDREZ. Both are used in the expected text below, and the second save relies on the
    // key.
    ASSERT_TRUE(ZapiszRezerwacje(dm.ADOQuery, r, l, k));
    EXPECT_TRUE(k.pokazane.isEmpty()) << k.pokazane.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"))
                    .match(r.Klucz)
                    .hasMatch())
        << r.Klucz.toStdString();
    // The notes are read in hex because their line break would split the tool's output; the
    // expected bytes show that a stored line is followed by CRLF. The last two columns, COLOR and
    // REZ_I, are not filled by the insert and print as nothing, hence the two bars at the end.
    EXPECT_EQ(Cli("SELECT IDREZ, KEYFIELD, ID_STANOWISKA, ID_PACJENTA, SUBJECT, hex(NOTES), STARTTIME, ENDTIME, Cena, "
                  "status, typ_rezerwacji, REZ_I_MSC, COLOR, REZ_I FROM Schedules;"),
              QStringLiteral("%1|%2|1|42|Kowalski Jan|%3|2026-03-09 08:00:00|2026-03-09 08:30:00|150|1|1|POZ||")
                  .arg(o.IdRez)
                  .arg(r.Klucz, QString::fromLatin1(QByteArray("Konsultacja\r\n").toHex().toUpper()))
                  .toUtf8());
    EXPECT_GT(o.IdRez, 0);

    // Written again under its key: the same row changes.
    r.Poczatek = r.Poczatek.addSecs(3600);
    r.Koniec = r.Koniec.addSecs(3600);
    const int id = o.IdRez;
    ASSERT_TRUE(ZapiszRezerwacje(dm.ADOQuery, r, l, k));
    EXPECT_EQ(o.IdRez, id);
    // One row starting at 09:00, that is 08:00 plus 3600 seconds, proves an update; a second
    // insert would give a count of 2 and a minimum of 08:00.
    EXPECT_EQ(Cli("SELECT count(*), min(STARTTIME) FROM Schedules;"), QByteArray("1|2026-03-09 09:00:00"));
}

TEST_F(BazaRezerwacji, AKeyDeletedElsewhereIsNotRecreated)
{
    ObiektRezerwacji o;
    ZapisywanaRezerwacja r = Nowa(&o);
    // A key which is filled in but matches no row means the reservation was deleted meanwhile. The
    // save then returns false, shows one message and inserts nothing; only an empty key leads to
    // an insert.
    r.Klucz = QStringLiteral("{USUNIETA}");
    EXPECT_FALSE(ZapiszRezerwacje(dm.ADOQuery, r, l, k));
    EXPECT_EQ(k.pokazane, QStringList{kUsunietaPozycja});
    EXPECT_EQ(Cli("SELECT count(*) FROM Schedules;"), QByteArray("0"));

    // Keys are compared exactly: a key differing in letter case is another reservation.
    Wstaw(QStringLiteral("{abc}"), 1, QStringLiteral("2026-03-09 08:00:00"), QStringLiteral("2026-03-09 09:00:00"));
    k.pokazane.clear();
    r.Klucz = QStringLiteral("{ABC}");
    EXPECT_FALSE(ZapiszRezerwacje(dm.ADOQuery, r, l, k));
    EXPECT_EQ(k.pokazane, QStringList{kUsunietaPozycja});
    // "T" is the subject Wstaw gives by default. Had {ABC} matched {abc}, the row would now hold
    // "Kowalski Jan".
    EXPECT_EQ(Cli("SELECT SUBJECT FROM Schedules;"), QByteArray("T"));
}

TEST_F(BazaRezerwacji, AFailedWriteLeavesTheRowAndTheKey)
{
    Wstaw(QStringLiteral("{K1}"), 1, QStringLiteral("2026-03-09 08:00:00"), QStringLiteral("2026-03-09 09:00:00"),
          QStringLiteral("Stary"));
    ObiektRezerwacji o;
    ZapisywanaRezerwacja r = Nowa(&o);
    r.Klucz = QStringLiteral("{K1}");
    // A title of 51 characters makes the update fail. The whole row has to stay as it was: patient
    // 5 is the telling column, since the item carries 42, while its start is the same 08:00 as the
    // stored one.
    r.Tytul = QString(51, QLatin1Char('x'));
    EXPECT_FALSE(ZapiszRezerwacje(dm.ADOQuery, r, l, k));
    EXPECT_EQ(k.pokazane, QStringList{kBladModyfikacji});
    EXPECT_EQ(Cli("SELECT SUBJECT, STARTTIME, ID_PACJENTA FROM Schedules;"), QByteArray("Stary|2026-03-09 08:00:00|5"));

    // A failed insert keeps the item without a key, so that the next write inserts again.
    k.pokazane.clear();
    ZapisywanaRezerwacja n = Nowa(&o);
    // Here it is the overlong notes that make the write fail, this time on the insert path, which
    // has a message of its own. The count of 1 is the {K1} row from above, so nothing was added.
    n.Tekst = QStringList{QString(300, QLatin1Char('n'))};
    EXPECT_FALSE(ZapiszRezerwacje(dm.ADOQuery, n, l, k));
    EXPECT_EQ(k.pokazane, QStringList{kBladWstawiania});
    EXPECT_TRUE(n.Klucz.isEmpty());
    EXPECT_EQ(Cli("SELECT count(*) FROM Schedules;"), QByteArray("1"));
}

TEST_F(BazaRezerwacji, AGroupReservationIsStoredWithItsOccupancy)
{
    ObiektRezerwacji o;
    // The test adds no participants, so the three places taken come from the object itself when
    // the reservation is first stored.
    o.Zajete = 3;
    ZapisywanaRezerwacja r = Nowa(&o);
    r.IdStanowiska = 2;
    r.Tag = TagGrupowej;
    r.Tytul = QStringLiteral("Joga");
    ASSERT_TRUE(ZapiszRezerwacje(dm.ADOQuery, r, l, k));
    // "Joga" is not kept: for a group the save replaces the title with the counted text, in the
    // item as well as in the row. Ten places come from station 2, 10 - 3 leaves 7, and the taken
    // places go to the IMG column.
    EXPECT_EQ(r.Tytul, QStringLiteral("3 / 10   (7)"));
    EXPECT_EQ(o.Miejsca, 10);
    EXPECT_EQ(Cli("SELECT SUBJECT, IMG, ID_PACJENTA FROM Schedules;"), QByteArray("3 / 10   (7)|3|-10"));
}

// Two stations on one file: A's calendar holds an item read from the row, B changes the row, A moves, resizes or
// edits the item and saves it. What B changed and A did not survives; the end follows the start the row has
// then; a column both changed is left as B wrote it and A is told which and what it holds now.
TEST_F(BazaRezerwacji, ASaveOverAnotherStationsChangeWritesOnlyWhatTheItemChanged)
{
    // A second database object on the same file, so its changes reach the row without passing
    // through anything station A holds.
    TMirDM b;  // station B
    QString blad;
    ASSERT_TRUE(b.ADOBazaMirovel.Open(Plik(), kKlucz, false, &blad)) << blad.toStdString();
    // Makes a change of station B out of an SQL text with one parameter, the row's IDREZ. The
    // returned function keeps only the pointer to the text, which is fine for the string literals
    // passed here but would not be for a temporary string.
    const auto sql = [&](const char* polecenie) {
        return [polecenie](TMirDM& d, int id) { wspolne::Wykonaj(d.ADOBazaMirovel, QString::fromUtf8(polecenie), {id}); };
    };
    const auto przesun = [](ZapisywanaRezerwacja& r, ObiektRezerwacji&) {  // dragged two hours later
        r.Poczatek = r.Poczatek.addSecs(7200);
        r.Koniec = r.Koniec.addSecs(7200);
    };
    // Adds 15 minutes to the end and leaves the start alone, so the item counts as resized, from
    // 15 to 30 minutes, and not as moved.
    const auto rozciagnij = [](ZapisywanaRezerwacja& r, ObiektRezerwacji&) { r.Koniec = r.Koniec.addSecs(900); };
    const auto opis = [](ZapisywanaRezerwacja& r, ObiektRezerwacji&) { r.Tekst = QStringList{QStringLiteral("Kontrola")}; };
    const auto status = [](ZapisywanaRezerwacja&, ObiektRezerwacji& o) { o.Status = 4; };
    struct Przypadek {
        const char* opis;
        std::function<void(TMirDM&, int)> b;
        std::function<void(ZapisywanaRezerwacja&, ObiektRezerwacji&)> a;
        QByteArray wiersz;  // STARTTIME|ENDTIME|status|NOTES|POTW_SMS|POTW_EMAIL|Cena after A's save, "" when gone
        QString komunikat;  // what A is told
    };
    // When only one side moved, start and length are taken separately. B moves the visit to 14:00
    // and A stretches it to 30 minutes: the row ends at 14:30, not at A's 10:30. B lengthens it to
    // 45 minutes and A moves it to 12:00: it ends at 12:45. When both changed the start, the notes
    // or the status, B's value stays and the save reports a conflict.
    const Przypadek przypadki[] = {
        {"B sent the reminders, A moves", [](TMirDM& d, int id) { ZapiszWynikPowiadomienia(d.ADOBazaMirovel, id, 1, 1); },
         przesun, "2026-03-09 12:00:00|2026-03-09 12:15:00|1|Porada/|1|1|100", {}},
        {"B finished the visit, A resizes", [](TMirDM& d, int id) { ZmienStatusRezerwacji(d, id, 2, QStringLiteral("Porada")); },
         rozciagnij, "2026-03-09 10:00:00|2026-03-09 10:30:00|2|Porada [Porada]|0|0|100", {}},
        {"B moved it, A resizes", sql("update Schedules set STARTTIME = '2026-03-09 14:00:00', ENDTIME = "
                                      "'2026-03-09 14:15:00' where IDREZ = ?"),
         rozciagnij, "2026-03-09 14:00:00|2026-03-09 14:30:00|1|Porada/|0|0|100", {}},
        {"B moved it, A edits the notes", sql("update Schedules set STARTTIME = '2026-03-09 14:00:00', ENDTIME = "
                                              "'2026-03-09 14:15:00' where IDREZ = ?"),
         opis, "2026-03-09 14:00:00|2026-03-09 14:15:00|1|Kontrola/|0|0|100", {}},
        {"B lengthened it and set the price, A moves", sql("update Schedules set ENDTIME = '2026-03-09 10:45:00', "
                                                           "Cena = 300 where IDREZ = ?"),
         przesun, "2026-03-09 12:00:00|2026-03-09 12:45:00|1|Porada/|0|0|300", {}},
        {"both changed the notes", sql("update Schedules set NOTES = 'Pilne' where IDREZ = ?"), opis,
         "2026-03-09 10:00:00|2026-03-09 10:15:00|1|Pilne|0|0|100",
         QStringLiteral("pole „Opis” ma teraz wartość „Pilne”")},
        {"both moved it", sql("update Schedules set STARTTIME = '2026-03-09 14:00:00', ENDTIME = "
                              "'2026-03-09 14:15:00' where IDREZ = ?"),
         przesun, "2026-03-09 14:00:00|2026-03-09 14:15:00|1|Porada/|0|0|100",
         QStringLiteral("pole „Termin” ma teraz wartość „09-03-2026 14:00”")},
        {"B finished the visit, A set another status", [](TMirDM& d, int id) { ZmienStatusRezerwacji(d, id, 2, QStringLiteral("Porada")); },
         status, "2026-03-09 10:00:00|2026-03-09 10:15:00|2|Porada [Porada]|0|0|100",
         QStringLiteral("pole „Status” ma teraz wartość „Zakończona”")},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.opis);
        k.pokazane.clear();
        // The fixture lasts for all the cases, and PozycjaKalendarza expects exactly one
        // reservation in the table, so the row of the previous case has to go first.
        wspolne::Wykonaj(dm.ADOBazaMirovel, QStringLiteral("delete from Schedules"));
        wspolne::Wykonaj(dm.ADOBazaMirovel,
                         QStringLiteral("INSERT INTO Schedules (KEYFIELD, ID_STANOWISKA, ID_PACJENTA, STARTTIME, ENDTIME, "
                                        "SUBJECT, NOTES, status, Cena, POTW_SMS, POTW_EMAIL, IMG) VALUES ('{R}', 1, 5, "
                                        "'2026-03-09 10:00:00', '2026-03-09 10:15:00', 'Kowalski Jan', ?, 1, 100, 0, "
                                        "0, 0)"),
                         {QStringLiteral("Porada\r\n")});
        // A's calendar reads the row into its item.
        ObiektRezerwacji o;
        int idRez = 0;
        ZapisywanaRezerwacja r = PozycjaKalendarza(o, &idRez);

        // The order is the point of the test: A's item was read before this change and is saved
        // after it, so it still carries the values from before B's write.
        c.b(b, idRez);
        c.a(r, o);
        // The save returns true exactly in the cases where A is told nothing; a conflict on a
        // column gives false.
        EXPECT_EQ(ZapiszRezerwacje(dm.ADOQuery, r, l, k), c.komunikat.isEmpty());
        // The line break in the notes is turned into a slash, so the row stays on one line of
        // output and can be split at the bars.
        EXPECT_EQ(Cli("SELECT STARTTIME, ENDTIME, status, replace(NOTES, char(13) || char(10), '/'), POTW_SMS, "
                      "POTW_EMAIL, Cena FROM Schedules;"),
                  c.wiersz);
        if (c.komunikat.isEmpty()) {
            EXPECT_TRUE(k.pokazane.isEmpty()) << k.pokazane.join(u'|').toStdString();
            // The item holds the row as written, so the next save of it writes back nothing of B's either.
            const QList<QByteArray> pola = c.wiersz.split('|');
            // Element 1 is the end. After B's move to 14:00 and A's resize the item held 10:30
            // before the save and must hold 14:30 after it.
            EXPECT_EQ(DataCzasNaIso(r.Koniec).toLatin1(), pola.at(1));
            // A second move with no change by B in between. The times are left out of the
            // comparison, as they shift by two hours again; mid(2) leaves the status, notes, both
            // reminder flags and price, which have to be the same as after the first save.
            przesun(r, o);
            EXPECT_TRUE(ZapiszRezerwacje(dm.ADOQuery, r, l, k));
            EXPECT_EQ(Cli("SELECT status, replace(NOTES, char(13) || char(10), '/'), POTW_SMS, POTW_EMAIL, Cena FROM "
                          "Schedules;")
                          .split('|'),
                      pola.mid(2));
        } else {
            EXPECT_EQ(k.pokazane.size(), 1);
            // value(0) gives an empty text when no message was shown, so a missing message ends as
            // a failed expectation and not as an access outside the list.
            EXPECT_TRUE(k.pokazane.value(0).contains(c.komunikat)) << k.pokazane.value(0).toStdString();
        }
    }
}

// The group reservation's places taken are its participants as they are when it is saved, whoever added them.
TEST_F(BazaRezerwacji, AGroupCountsItsParticipantsWhenSaved)
{
    wspolne::Wykonaj(dm.ADOBazaMirovel, QStringLiteral("insert into KARTOTEKA (IDKARTY, NAZWISKO, IMIE) values (1, 'A', 'a'), "
                                                       "(2, 'B', 'b')"));
    ObiektRezerwacji o;
    ZapisywanaRezerwacja r = Nowa(&o);
    r.IdStanowiska = 2;
    r.Tag = TagGrupowej;
    // The first save creates the row and fills o.IdRez, which the participants added below refer
    // to. Adding them earlier would tie them to no reservation.
    ASSERT_TRUE(ZapiszRezerwacje(dm.ADOQuery, r, l, k));
    const auto uczestnik = [&](int karta, int liczba) {
        wspolne::Wykonaj(dm.ADOBazaMirovel, QStringLiteral("insert into rez_grupa (IDPAC_K, IDREZ_S, liczba, status, cena) "
                                                           "values (?, ?, ?, 0, 0)"),
                         {karta, o.IdRez, liczba});
    };
    // A adds two places in its editor; another station has added one meanwhile.
    uczestnik(1, 2);
    uczestnik(2, 1);
    // The item knows only of its own two places. The save counts again from rez_grupa, adding up
    // liczba and not the rows: 2 + 1 gives 3, and both the object and the title are corrected to
    // it.
    o.Zajete = 2;
    ASSERT_TRUE(ZapiszRezerwacje(dm.ADOQuery, r, l, k)) << k.pokazane.join(u'|').toStdString();
    EXPECT_EQ(Cli("SELECT SUBJECT, IMG FROM Schedules;"), QByteArray("3 / 10   (7)|3"));
    EXPECT_EQ(o.Zajete, 3);
    EXPECT_EQ(r.Tytul, QStringLiteral("3 / 10   (7)"));
}

}  // namespace

// The planner hands its times as local times, the row gives zone-less wall-clock ones: a drag of an hour is an
// hour whatever the system's zone, not "no change" where the zone is an hour off UTC.
TEST_F(BazaRezerwacji, AMoveIsTakenByTheWallClockInAnyZone)
{
    for (const char* strefa : {"UTC", "Europe/Warsaw", "America/New_York"}) {
        SCOPED_TRACE(strefa);
        // Kept for the whole pass, so reading the row, building the local times and saving all
        // happen in the same zone.
        const wspolne::StrefaSystemu tz(strefa);
        k.pokazane.clear();
        wspolne::Wykonaj(dm.ADOBazaMirovel, QStringLiteral("delete from Schedules"));
        wspolne::Wykonaj(dm.ADOBazaMirovel,
                         QStringLiteral("INSERT INTO Schedules (KEYFIELD, ID_STANOWISKA, ID_PACJENTA, STARTTIME, ENDTIME, "
                                        "SUBJECT, status) VALUES ('{R}', 1, 5, '2026-12-18 10:00:00', "
                                        "'2026-12-18 10:30:00', 'Kowalski Jan', 1)"));
        ObiektRezerwacji o;
        ZapisywanaRezerwacja r = PozycjaKalendarza(o);
        // In December Warsaw is one hour ahead of UTC, so 11:00 there is the same moment as 10:00
        // UTC. Comparing moments with a row time taken as UTC would find no move at all; comparing
        // the hours on the clock finds one hour in each of the zones.
        r.Poczatek = QDateTime(QDate(2026, 12, 18), QTime(11, 0), Qt::LocalTime);
        r.Koniec = QDateTime(QDate(2026, 12, 18), QTime(11, 30), Qt::LocalTime);
        EXPECT_TRUE(ZapiszRezerwacje(dm.ADOQuery, r, l, k)) << k.pokazane.join(u'|').toStdString();
        EXPECT_EQ(Cli("SELECT STARTTIME, ENDTIME FROM Schedules;"), "2026-12-18 11:00:00|2026-12-18 11:30:00");
    }
}
