// The cursor: editing through column metadata, field rules, navigation signals, master-detail,
// lazy pages and the lock they must not hold, and the grid model.
#include <functional>
#include <QtCore/QSet>
#include <QtTest/QSignalSpy>
#include <sqlcipher/sqlite3.h>

#include "DbTestPomoc.h"
#include "common/StrefaSystemu.h"
#include "data/util/DataCzas.h"
#include "data/widgets/DataSetModel.h"
#include "data/db/TADOQuery.h"

using namespace mirtest;
using mir::DbError;
using mir::TADOQuery;
using mir::TDataSetState;

namespace {

// Fixture for the cursor tests. The query is a member of the derived class, so it is destroyed
// before anything the base fixture holds.
class Kursor : public BazaTestowa {
protected:
    void SetUp() override
    {
        // The base fixture is set up before the query is bound to db. KursorDlugi keeps the same
        // order and adds its rows after both.
        BazaTestowa::SetUp();
        q.SetConnection(&db);
    }
    // Sets the statement and opens it on the shared query. A DbError from Open is not caught here,
    // so tests that expect a refusal call SetSQL and Open themselves.
    void Otworz(const QString& sql)
    {
        q.SetSQL(sql);
        q.Open();
    }
    // Reads one value through the connection and not through the cursor. Comparing it with a field
    // tells what was stored from what the cursor merely holds in memory.
    QVariant Jedno(const QString& sql, const QVariantList& p = {}) { return db.Scalar(sql, p); }

    TADOQuery q;
};

// Post has to do more than write: the row in the cursor must afterwards hold what the database
// filled in, the new id and the column defaults, although the program assigned a single field.
TEST_F(Kursor, InsertShowsTheNewIdAndTheDatabaseDefaults)
{
    DodajPacjenta(QStringLiteral("Adamski"), QStringLiteral("Adam"));
    Otworz(QStringLiteral("select * from kartoteka order by nazwisko"));
    q.Append();
    EXPECT_EQ(q.State(), TDataSetState::Insert);
    q.FieldByName(QStringLiteral("nazwisko")).SetAsString(QStringLiteral("Zawada"));
    q.Post();
    EXPECT_EQ(q.State(), TDataSetState::Browse);
    const qint64 id = Jedno(QStringLiteral("SELECT IDKARTY FROM kartoteka WHERE NAZWISKO='Zawada'")).toLongLong();
    // Adamski was added first, so the new row's id must be greater than 1.
    EXPECT_GT(id, 1);
    EXPECT_EQ(q.FieldByName(QStringLiteral("IDKARTY")).AsLargeInt(), id);
    // MIASTO, AKTYWNY and ARCHIWUM were not assigned, so these values can come only from the
    // stored row.
    EXPECT_EQ(q.FieldByName(QStringLiteral("MIASTO")).AsString(), QStringLiteral("Kraków"));
    EXPECT_TRUE(q.FieldByName(QStringLiteral("AKTYWNY")).AsBoolean());
    EXPECT_EQ(q.FieldByName(QStringLiteral("ARCHIWUM")).AsInteger(), 0);
    EXPECT_EQ(q.RecordCount(), 2);
    // Append puts the new row after Adamski, and the cursor stays on it after Post.
    EXPECT_EQ(q.RecNo(), 2);
}

// Both rows hold the same names, so an update that looked for its row by name would change two.
// The expected "Jan,Józef" proves that the id picked the second row.
TEST_F(Kursor, EditPostsOnlyTheRowAndCancelLeavesItAlone)
{
    DodajPacjenta(QStringLiteral("Nowak"), QStringLiteral("Jan"));
    const qint64 drugi = DodajPacjenta(QStringLiteral("Nowak"), QStringLiteral("Jan"));
    Otworz(QStringLiteral("select * from kartoteka order by idkarty"));
    q.Next();
    q.Edit();
    q.FieldByName(QStringLiteral("IMIE")).SetAsString(QStringLiteral("Józef"));
    // An assigned value is readable at once, before Post writes it.
    EXPECT_EQ(q.FieldByName(QStringLiteral("IMIE")).AsString(), QStringLiteral("Józef"));
    q.Post();
    // The ordered subquery hands the names to group_concat by id, so the text shows which of the
    // two rows changed.
    EXPECT_EQ(Jedno(QStringLiteral("SELECT group_concat(IMIE, ',') FROM (SELECT IMIE FROM kartoteka ORDER BY IDKARTY)")).toString(),
              QStringLiteral("Jan,Józef"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("IDKARTY")).AsLargeInt(), drugi);

    q.Edit();
    q.FieldByName(QStringLiteral("IMIE")).SetAsString(QStringLiteral("Inny"));
    q.Cancel();
    // Cancel has to restore the value last posted, not the one the list was opened with: the field
    // goes back to Józef, not Jan.
    EXPECT_EQ(q.FieldByName(QStringLiteral("IMIE")).AsString(), QStringLiteral("Józef"));
    EXPECT_EQ(Jedno(QStringLiteral("SELECT IMIE FROM kartoteka WHERE IDKARTY=?"), {drugi}).toString(), QStringLiteral("Józef"));

    q.Insert();
    q.FieldByName(QStringLiteral("NAZWISKO")).SetAsString(QStringLiteral("Porzucony"));
    q.Cancel();
    EXPECT_EQ(q.RecordCount(), 2);
    // Cancelling an insert drops the unsaved row and returns the cursor to the row it stood on
    // before, here the second and not the first.
    EXPECT_EQ(q.FieldByName(QStringLiteral("IDKARTY")).AsLargeInt(), drugi);
    EXPECT_EQ(Jedno(QStringLiteral("SELECT count(*) FROM kartoteka")).toInt(), 2);
}

// Next posts a pending change by itself and leaves the cursor in Browse, so code that moves
// through the list without calling Post still writes its edits.
TEST_F(Kursor, MovingAwayPostsAModifiedRow)
{
    DodajPacjenta(QStringLiteral("A"), QStringLiteral("a"));
    DodajPacjenta(QStringLiteral("B"), QStringLiteral("b"));
    Otworz(QStringLiteral("select * from kartoteka order by idkarty"));
    q.Edit();
    q.FieldByName(QStringLiteral("IMIE")).SetAsString(QStringLiteral("zmienione"));
    q.Next();
    EXPECT_EQ(q.State(), TDataSetState::Browse);
    EXPECT_EQ(Jedno(QStringLiteral("SELECT IMIE FROM kartoteka WHERE NAZWISKO='A'")).toString(), QStringLiteral("zmienione"));
}

TEST_F(Kursor, DeleteRemovesTheRowAndMovesToTheNext)
{
    for (const char* n : {"A", "B", "C"})
        DodajPacjenta(QString::fromLatin1(n), QStringLiteral("x"));
    Otworz(QStringLiteral("select * from kartoteka order by nazwisko"));
    q.Next();
    q.Delete();
    // The cursor stood on B, the second of three. With B gone, C moves into its place and becomes
    // the current row.
    EXPECT_EQ(q.FieldByName(QStringLiteral("NAZWISKO")).AsString(), QStringLiteral("C"));
    EXPECT_EQ(q.RecordCount(), 2);
    EXPECT_EQ(Jedno(QStringLiteral("SELECT group_concat(NAZWISKO, '') FROM kartoteka")).toString(), QStringLiteral("AC"));
    // C is now the last row, so after this delete the cursor must step back to A, or the next
    // Delete would have no row to remove.
    q.Delete();
    q.Delete();
    EXPECT_TRUE(q.IsEmpty());
    EXPECT_TRUE(q.Eof());
    // Delete on an empty list is an error, not a silent no-op.
    EXPECT_THROW(q.Delete(), DbError);
}

// Values are checked at Post, not when they are assigned. A failed Post writes nothing and keeps
// the record in Insert, so the same record can be corrected field by field and posted again.
TEST_F(Kursor, TooLongTextOrANonNumberFailsThePost)
{
    Otworz(QStringLiteral("select * from kartoteka"));
    q.Insert();
    // NAZWISKO holds 50 characters, so 51 is the shortest text that must fail. The letter takes
    // two bytes in UTF-8, so the 50 accepted below are 100 bytes long.
    q.FieldByName(QStringLiteral("NAZWISKO")).SetAsString(QString(51, u'ż'));
    EXPECT_THROW(q.Post(), DbError);
    EXPECT_EQ(q.State(), TDataSetState::Insert);
    EXPECT_EQ(Jedno(QStringLiteral("SELECT count(*) FROM kartoteka")).toInt(), 0);
    q.FieldByName(QStringLiteral("NAZWISKO")).SetAsString(QString(50, u'ż'));  // characters, not bytes
    q.FieldByName(QStringLiteral("ARCHIWUM")).SetAsString(QStringLiteral("abc"));
    // The name now fits, so this failure comes from the text in the numeric column.
    EXPECT_THROW(q.Post(), DbError);
    // Spaces around a number are dropped and a decimal comma is accepted: " 12 " is stored as the
    // integer 12 and "172,5" as the real 172.5.
    q.FieldByName(QStringLiteral("ARCHIWUM")).SetAsString(QStringLiteral(" 12 "));
    q.FieldByName(QStringLiteral("WZROST")).SetAsString(QStringLiteral("172,5"));
    q.Post();
    // typeof shows that numbers were stored and not texts that look like them. The four parts join
    // without separators into integer, 12, real, 172.5.
    EXPECT_EQ(Jedno(QStringLiteral("SELECT typeof(ARCHIWUM) || ARCHIWUM || typeof(WZROST) || WZROST FROM kartoteka")).toString(),
              QStringLiteral("integer12real172.5"));
}

// NULL reads as a neutral value in each typed accessor: an empty text, 0, 0.0, an invalid date,
// false. IsNull is what tells a missing value from a real zero.
TEST_F(Kursor, NullReadsAsEmptyAndZeroAndEmptyTextIsStoredAsNull)
{
    DodajPacjenta(QStringLiteral("Pusty"), QStringLiteral("X"));
    Otworz(QStringLiteral("select * from kartoteka"));
    const auto& uwagi = q.FieldByName(QStringLiteral("UWAGI"));
    EXPECT_TRUE(uwagi.IsNull());
    EXPECT_EQ(uwagi.AsString(), QString());
    EXPECT_EQ(uwagi.AsInteger(), 0);
    EXPECT_EQ(q.FieldByName(QStringLiteral("WZROST")).AsFloat(), 0.0);
    EXPECT_FALSE(q.FieldByName(QStringLiteral("DATA_UR")).AsDateTime().isValid());
    EXPECT_FALSE(uwagi.AsBoolean());
    q.Edit();
    // The field held X. Setting an empty text must leave NULL in the column, which typeof reports
    // as "null"; a stored empty string would give "text".
    q.FieldByName(QStringLiteral("IMIE")).SetAsString(QString());
    q.Post();
    EXPECT_EQ(Jedno(QStringLiteral("SELECT typeof(IMIE) FROM kartoteka")).toString(), QStringLiteral("null"));
}

// A field has a stored form and a shown form. Dates are stored as year-first text with a time and
// shown day first; true is stored as -1; fractions are shown with a comma.
TEST_F(Kursor, TypedAccessorsFollowTheStoredForms)
{
    Otworz(QStringLiteral("select * from kartoteka"));
    q.Append();
    q.FieldByName(QStringLiteral("NAZWISKO")).SetAsString(QStringLiteral("Data"));
    q.FieldByName(QStringLiteral("DATA_UR")).SetAsDateTime(QDateTime(QDate(1980, 2, 29), QTime(0, 0)));
    q.FieldByName(QStringLiteral("AKTYWNY")).SetAsBoolean(true);
    q.FieldByName(QStringLiteral("WZROST")).SetAsFloat(180.25);
    q.Post();
    EXPECT_EQ(Jedno(QStringLiteral("SELECT DATA_UR || '|' || AKTYWNY FROM kartoteka")).toString(),
              QStringLiteral("1980-02-29 00:00:00|-1"));
    // AsString leaves the time out when it is midnight, while Value returns the stored text with
    // its 00:00:00.
    EXPECT_EQ(q.FieldByName(QStringLiteral("DATA_UR")).AsString(), QStringLiteral("29-02-1980"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("DATA_UR")).Value().toString(), QStringLiteral("1980-02-29 00:00:00"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("DATA_UR")).AsDateTime(), mir::DataCzasScienny(QDate(1980, 2, 29)));
    EXPECT_EQ(q.FieldByName(QStringLiteral("WZROST")).AsString(), QStringLiteral("180,25"));
    // Type, size and the read-only flag come from the table's column metadata, as no fixed fields
    // were set here.
    EXPECT_EQ(q.FieldByName(QStringLiteral("AKTYWNY")).DataType(), mir::TFieldType::Boolean);
    EXPECT_EQ(q.FieldByName(QStringLiteral("NAZWISKO")).Size(), 50);
    EXPECT_EQ(q.FieldByName(QStringLiteral("IDKARTY")).DataType(), mir::TFieldType::AutoInc);
    EXPECT_TRUE(q.FieldByName(QStringLiteral("IDKARTY")).ReadOnly());
    q.Edit();
    // Assigning to a read-only field throws at once, even while editing, unlike a bad value, which
    // waits for Post.
    EXPECT_THROW(q.FieldByName(QStringLiteral("IDKARTY")).SetAsInteger(5), DbError);
    q.FieldByName(QStringLiteral("DATA_UR")).SetAsString(QStringLiteral("15-03-1981"));  // as the program shows dates
    q.Post();
    EXPECT_EQ(Jedno(QStringLiteral("SELECT DATA_UR FROM kartoteka")).toString(), QStringLiteral("1981-03-15 00:00:00"));
    q.Edit();
    q.FieldByName(QStringLiteral("DATA_UR")).SetAsString(QStringLiteral("jutro"));
    // The setter took the word without complaint; Post is where it fails to become a date. The
    // record is still being edited then, hence the Cancel.
    EXPECT_THROW(q.Post(), DbError);
    q.Cancel();
    EXPECT_THROW(q.FieldByName(QStringLiteral("IMIE")).SetAsString(QStringLiteral("x")), DbError);  // not editing
}

// In Warsaw the clocks jumped from 02:00 to 03:00 on 31 March 2024, so 02:30 did not exist that
// night; on 27 October 02:30 came twice. Any conversion through local time could shift these
// values, so they must pass through as plain clock readings.
TEST_F(Kursor, DatesAreWallClockValuesAndDayNumbersOutOfRangeAreNoDate)
{
    // Stored as written whatever the system's zone: the hour the clocks skip in spring included.
    const wspolne::StrefaSystemu strefa("Europe/Warsaw");
    Otworz(QStringLiteral("select IDKARTY, NAZWISKO, DATA_UR from kartoteka"));
    q.Append();
    q.FieldByName(QStringLiteral("NAZWISKO")).SetAsString(QStringLiteral("A"));
    // Marked as UTC, 02:30 is a valid time. As local time in this zone, Qt would have no such hour
    // to hold.
    q.FieldByName(QStringLiteral("DATA_UR")).SetAsDateTime(QDateTime(QDate(2024, 3, 31), QTime(2, 30), Qt::UTC));
    q.Post();
    q.Append();
    q.FieldByName(QStringLiteral("NAZWISKO")).SetAsString(QStringLiteral("B"));
    q.FieldByName(QStringLiteral("DATA_UR")).SetAsString(QStringLiteral("27-10-2024 02:30:00"));
    q.Post();
    // These go in by plain SQL because the column can also hold day numbers. In 45382.104166666664
    // the whole part is the day, 31 March 2024, and the fraction times 24 is 2.5 hours, so 02:30.
    // The huge negative number lies outside any calendar.
    ASSERT_TRUE(db.Exec(QStringLiteral("INSERT INTO kartoteka (NAZWISKO, DATA_UR) VALUES ('C', -6.6e181), ('D', 45382.104166666664)")));
    q.Requery();
    QStringList teksty;
    for (; !q.Eof(); q.Next()) {
        const mir::TField& f = q.FieldByName(QStringLiteral("DATA_UR"));
        teksty << f.AsString() + u'|' + mir::DataCzasNaIso(f.AsDateTime());
    }
    // One entry per row, in the order they were inserted: the shown text, a bar, then the typed
    // value as ISO text. C gives a lone bar, as both its forms are empty.
    EXPECT_EQ(teksty, QStringList({QStringLiteral("31-03-2024 02:30:00|2024-03-31 02:30:00"),
                                   QStringLiteral("27-10-2024 02:30:00|2024-10-27 02:30:00"), QStringLiteral("|"),
                                   QStringLiteral("31-03-2024 02:30:00|2024-03-31 02:30:00")}));
    // A and B were written through the cursor, by different setters, yet both end up in the same
    // stored form.
    EXPECT_EQ(Jedno(QStringLiteral("SELECT group_concat(DATA_UR, ';') FROM kartoteka WHERE NAZWISKO IN ('A','B')")).toString(),
              QStringLiteral("2024-03-31 02:30:00;2024-10-27 02:30:00"));
}

// FieldByName throws for a name the rows do not have, while FindField returns nullptr, so callers
// for whom a field is optional should use FindField. PESEL fails because the select leaves it out.
TEST_F(Kursor, FieldByNameIgnoresCaseAndAMissingFieldThrows)
{
    DodajPacjenta(QStringLiteral("Kowalski"), QStringLiteral("Jan"));
    Otworz(QStringLiteral("select IDKARTY, NAZWISKO, imie, NAZWISKO || '!' AS wolanie from kartoteka"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("nazwisko")).AsString(), QStringLiteral("Kowalski"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("IMIE")).AsString(), QStringLiteral("Jan"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("WOLANIE")).AsString(), QStringLiteral("Kowalski!"));
    // An expression has no table column to write to, so its field is read-only.
    EXPECT_TRUE(q.FieldByName(QStringLiteral("WOLANIE")).ReadOnly());
    EXPECT_THROW(q.FieldByName(QStringLiteral("PESEL")), DbError);
    EXPECT_EQ(q.FindField(QStringLiteral("PESEL")), nullptr);
    EXPECT_EQ(q.FieldCount(), 4);
    q.Close();
    // Fields built from the select go away with Close, unlike the fixed fields tested further
    // down.
    EXPECT_THROW(q.FieldByName(QStringLiteral("NAZWISKO")), DbError);
}

// The select leaves out the id, so Post must find the row by the values it was read with. That
// works while they match one row; when they match several, Post throws and changes none of them.
TEST_F(Kursor, WithoutTheKeyARowIsFoundByItsValuesAndNeverTwoAreChanged)
{
    DodajPacjenta(QStringLiteral("Nowak"), QStringLiteral("Jan"));
    DodajPacjenta(QStringLiteral("Nowak"), QStringLiteral("Jan"));
    DodajPacjenta(QStringLiteral("Lis"), QStringLiteral("Ewa"));
    Otworz(QStringLiteral("select NAZWISKO, IMIE from kartoteka order by NAZWISKO"));
    // Lis sorts first and is unique, so this edit can be posted.
    q.Edit();
    q.FieldByName(QStringLiteral("IMIE")).SetAsString(QStringLiteral("Ewelina"));
    q.Post();
    EXPECT_EQ(Jedno(QStringLiteral("SELECT IMIE FROM kartoteka WHERE NAZWISKO='Lis'")).toString(), QStringLiteral("Ewelina"));
    q.Next();
    q.Edit();
    q.FieldByName(QStringLiteral("IMIE")).SetAsString(QStringLiteral("Adam"));
    // Both Nowak rows read the same, so nothing tells which one was meant. The count below
    // confirms that neither was changed.
    EXPECT_THROW(q.Post(), DbError);
    EXPECT_EQ(Jedno(QStringLiteral("SELECT count(*) FROM kartoteka WHERE IMIE='Jan'")).toInt(), 2);
    // The edit cannot be posted, so it has to be dropped for the cursor to leave Edit.
    q.Cancel();
}

TEST_F(Kursor, NamedAndPositionalParameters)
{
    DodajPacjenta(QStringLiteral("A"), QStringLiteral("a"), 0);
    DodajPacjenta(QStringLiteral("B"), QStringLiteral("b"), 1);
    // The colon inside the quotes belongs to a text, not to a parameter, so ":nie" gives no
    // parameter and asking for it throws. Parameter names ignore case: ARCH is set as arch.
    q.SetSQL(QStringLiteral("select * from kartoteka where archiwum = :ARCH and nazwisko <> ':nie'"));
    q.ParamByName(QStringLiteral("arch")) = 1;
    EXPECT_THROW(q.ParamByName(QStringLiteral("nie")), DbError);
    q.Open();
    EXPECT_EQ(q.FieldByName(QStringLiteral("NAZWISKO")).AsString(), QStringLiteral("B"));
    q.SetSQL(QStringLiteral("update kartoteka set imie = ? where nazwisko = ?"));
    // Question marks take the values in order: the first is the new IMIE, the second the NAZWISKO
    // looked for. ExecSQL returns the number of rows changed.
    q.SetParams({QStringLiteral("nowe"), QStringLiteral("A")});
    EXPECT_EQ(q.ExecSQL(), 1);
    EXPECT_EQ(Jedno(QStringLiteral("SELECT IMIE FROM kartoteka WHERE NAZWISKO='A'")).toString(), QStringLiteral("nowe"));
}

// Open must decide that a statement gives no rows before running it; finding out afterwards would
// be too late, as the rows would be gone.
TEST_F(Kursor, OpenRefusesAStatementWithoutRowsAndDoesNotRunIt)
{
    DodajPacjenta(QStringLiteral("A"), QStringLiteral("a"));
    q.SetSQL(QStringLiteral("delete from kartoteka"));
    EXPECT_THROW(q.Open(), DbError);
    EXPECT_FALSE(q.Active());
    EXPECT_EQ(Jedno(QStringLiteral("SELECT count(*) FROM kartoteka")).toInt(), 1);
    // The first statement does return rows, so checking it alone would not be enough. The text is
    // refused as a whole because another statement follows.
    q.SetSQL(QStringLiteral("select 1; delete from kartoteka"));
    EXPECT_THROW(q.Open(), DbError);
    EXPECT_EQ(Jedno(QStringLiteral("SELECT count(*) FROM kartoteka")).toInt(), 1);
}

TEST_F(Kursor, AfterScrollFiresOncePerMoveAndNotWhileSuspended)
{
    for (const char* n : {"A", "B", "C", "D"})
        DodajPacjenta(QString::fromLatin1(n), QStringLiteral("x"));
    // The spy is attached before the list is opened, so that the signal sent by Open is counted
    // too.
    QSignalSpy spy(&q, &TADOQuery::AfterScroll);
    Otworz(QStringLiteral("select * from kartoteka order by nazwisko"));
    EXPECT_EQ(spy.count(), 1);  // after open
    q.Next();
    q.Next();
    EXPECT_EQ(spy.count(), 3);
    q.Prior();
    EXPECT_EQ(spy.count(), 4);
    q.First();
    q.First();  // no move, no signal
    q.Prior();  // at the start already
    EXPECT_EQ(spy.count(), 5);
    EXPECT_TRUE(q.Bof());
    // DisableControls nests: two calls need two EnableControls before signals flow again. The
    // whole walk to the end then counts as a single move, sent by the outer EnableControls.
    q.DisableControls();
    q.DisableControls();
    while (!q.Eof())
        q.Next();
    EXPECT_EQ(spy.count(), 5);
    q.EnableControls();
    EXPECT_EQ(spy.count(), 5);
    q.EnableControls();  // once for the row it ended on
    EXPECT_EQ(spy.count(), 6);
    EXPECT_EQ(q.FieldByName(QStringLiteral("NAZWISKO")).AsString(), QStringLiteral("D"));
    // The cursor already stands on D, so Last does not move and sends nothing.
    q.Last();
    EXPECT_EQ(spy.count(), 6);
    EXPECT_TRUE(q.Locate(QStringLiteral("nazwisko"), QStringLiteral("b")));
    EXPECT_EQ(spy.count(), 7);
}

// The detail's :IDKARTY parameter is filled from the field of that name in the master's current
// row, and the detail is read again when that row changes.
TEST_F(Kursor, TheDetailFollowsTheMaster)
{
    const qint64 a = DodajPacjenta(QStringLiteral("A"), QStringLiteral("a"));
    const qint64 b = DodajPacjenta(QStringLiteral("B"), QStringLiteral("b"));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(db.Exec(QStringLiteral("INSERT INTO wizyty (IDKARTYWIZYTY, DATAWIZYTY) VALUES (?, ?)"),
                            {a, QStringLiteral("2024-01-0%1 10:00:00").arg(i + 1)}));
    ASSERT_TRUE(db.Exec(QStringLiteral("INSERT INTO wizyty (IDKARTYWIZYTY, DATAWIZYTY) VALUES (?, '2024-02-01')"), {b}));
    TADOQuery wizyty(&db);
    // The master source is set before the detail opens, so :IDKARTY has a row to take its value
    // from.
    wizyty.SetMasterSource(&q);
    wizyty.SetSQL(QStringLiteral("select * from wizyty where idkartywizyty=:IDKARTY order by datawizyty desc"));
    q.SetSQL(QStringLiteral("select * from kartoteka order by nazwisko"));
    q.Open();
    wizyty.Open();
    EXPECT_EQ(wizyty.RecordCount(), 3);
    // The visits are dated 1, 2 and 3 January and sorted newest first, so the third leads.
    EXPECT_EQ(wizyty.FieldByName(QStringLiteral("DATAWIZYTY")).AsString(), QStringLiteral("03-01-2024 10:00:00"));
    int widziane = -1;
    // The count is taken inside the handler, not after Next returns. Checking afterwards would
    // also pass if the detail were refreshed too late for handlers of AfterScroll.
    QObject::connect(&q, &TADOQuery::AfterScroll, [&] { widziane = wizyty.RecordCount(); });
    q.Next();
    EXPECT_EQ(widziane, 1);  // the detail was already there for the master's handler
    EXPECT_EQ(wizyty.FieldByName(QStringLiteral("IDKARTYWIZYTY")).AsLargeInt(), b);
    q.Insert();
    // A new master row has no id yet, so no visits belong to it. Cancel brings back B with its one
    // visit.
    EXPECT_TRUE(wizyty.IsEmpty());
    q.Cancel();
    EXPECT_EQ(wizyty.RecordCount(), 1);
    q.First();
    EXPECT_EQ(wizyty.RecordCount(), 3);
}

TEST_F(Kursor, LocateFindsByIdByTextIgnoringCaseAndByPrefix)
{
    DodajPacjenta(QStringLiteral("Łęcki"), QStringLiteral("a"));
    const qint64 id = DodajPacjenta(QStringLiteral("Nowak"), QStringLiteral("b"));
    DodajPacjenta(QStringLiteral("Kowalski"), QStringLiteral("c"));
    Otworz(QStringLiteral("select * from kartoteka order by idkarty"));
    EXPECT_TRUE(q.Locate(QStringLiteral("IDKARTY"), id));
    EXPECT_EQ(q.RecNo(), 2);
    // The first letter lies outside ASCII, where SQLite's own case folding does not reach, so the
    // comparison has to fold Unicode letters.
    EXPECT_TRUE(q.Locate(QStringLiteral("nazwisko"), QStringLiteral("łĘCKI")));
    EXPECT_EQ(q.RecNo(), 1);
    // The third argument is whether to ignore case, the fourth whether a prefix is enough. With
    // case respected, this spelling matches nothing.
    EXPECT_FALSE(q.Locate(QStringLiteral("nazwisko"), QStringLiteral("łĘCKI"), false));
    EXPECT_TRUE(q.Locate(QStringLiteral("nazwisko"), QStringLiteral("kow"), true, true));
    EXPECT_EQ(q.RecNo(), 3);
    EXPECT_FALSE(q.Locate(QStringLiteral("nazwisko"), QStringLiteral("Zzz")));
    EXPECT_EQ(q.RecNo(), 3);  // a miss does not move
}

// Fixture with a list much longer than one page. The numbers are padded to four digits, so text
// order equals number order: Pacjent0000 is first and Pacjent0999 last.
class KursorDlugi : public Kursor {
protected:
    void SetUp() override
    {
        Kursor::SetUp();
        // One transaction around the thousand inserts saves a commit for each row.
        mir::DbTransaction t(db);
        for (int i = 0; i < 1000; ++i)
            DodajPacjenta(QStringLiteral("Pacjent%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("x"));
        ASSERT_TRUE(t.Commit());
    }
};

// Open reads a screenful, FetchMore fills the page up to 100 rows, and a walk brings in further
// pages as it reaches them. RecordCount and Last need the end of the list, so they read
// everything.
TEST_F(KursorDlugi, RowsArriveInPagesAndCountingFetchesTheRest)
{
    QSignalSpy pobrane(&q, &TADOQuery::RowsFetched);
    Otworz(QStringLiteral("select * from kartoteka order by nazwisko, imie"));
    const int ekran = q.FetchedRows();  // a screenful
    EXPECT_GE(ekran, 30);
    EXPECT_LT(ekran, 100);
    EXPECT_FALSE(q.AllFetched());
    EXPECT_TRUE(q.FetchMore());  // the rest of the first page
    EXPECT_EQ(q.FetchedRows(), 100);
    ASSERT_EQ(pobrane.count(), 1);
    // RowsFetched carries the zero-based index of the first new row and the number of new rows.
    // With a screenful of 40 it would report 40 and 60.
    EXPECT_EQ(pobrane.at(0).at(1).toInt(), ekran);
    EXPECT_EQ(pobrane.at(0).at(2).toInt(), 100 - ekran);
    q.Requery();
    QStringList widziane;
    while (!q.Eof()) {
        widziane << q.FieldByName(QStringLiteral("NAZWISKO")).AsString();
        q.Next();
    }
    EXPECT_EQ(widziane.size(), 1000);
    EXPECT_EQ(widziane.first(), QStringLiteral("Pacjent0000"));
    EXPECT_EQ(widziane.last(), QStringLiteral("Pacjent0999"));
    // The set drops duplicates, so equal sizes prove that no row came twice at a page boundary.
    EXPECT_EQ(QSet<QString>(widziane.begin(), widziane.end()).size(), 1000);
    EXPECT_TRUE(q.AllFetched());
    EXPECT_GT(pobrane.count(), 1);
    q.Requery();
    EXPECT_EQ(q.RecordCount(), 1000);
    q.Requery();
    q.Last();
    EXPECT_EQ(q.RecNo(), 1000);
    EXPECT_TRUE(q.Eof());
}

TEST_F(KursorDlugi, AnOpenListDoesNotBlockAnotherConnectionsCommitAndSeesItsRows)
{
    Otworz(QStringLiteral("select * from kartoteka order by nazwisko, imie"));
    q.Next();
    // The test has a point only while the list is partly read; a list read to its end would have
    // nothing left to fetch or to block with.
    ASSERT_FALSE(q.AllFetched());

    mir::DbConnection druga;
    QString blad;
    ASSERT_TRUE(druga.Open(plik, kKlucz, false, &blad)) << blad.toStdString();
    // A short wait of 100 ms makes a lock held by the open list show up quickly as a failed
    // commit.
    sqlite3_busy_timeout(druga.Handle(), 100);
    {
        mir::DbTransaction t(druga);
        ASSERT_TRUE(t.Started()) << druga.LastError().toStdString();
        ASSERT_TRUE(druga.Exec(QStringLiteral("INSERT INTO kartoteka (NAZWISKO) VALUES ('AAA pierwszy')"), &blad));
        EXPECT_TRUE(t.Commit(&blad)) << blad.toStdString();
    }
    // The new row sorts before the rows already held: the next page notices, reads the rows again and
    // keeps the cursor on its record, so a walk through the list sees every record once.
    QSignalSpy odnowa(&q, &TADOQuery::DataReset);
    QSignalSpy przewiniecia(&q, &TADOQuery::AfterScroll);
    QStringList widziane;
    q.First();
    while (!q.Eof()) {
        widziane << q.FieldByName(QStringLiteral("NAZWISKO")).AsString();
        q.Next();
    }
    EXPECT_EQ(odnowa.count(), 1);
    EXPECT_EQ(przewiniecia.count(), 1000);  // First and 999 Next, none for the re-read
    // The new row sorts ahead of the rows already passed, so the walk still meets the 1000 old
    // ones. Going back to First shows it, and the count becomes 1001.
    EXPECT_EQ(widziane.size(), 1000);
    EXPECT_EQ(QSet<QString>(widziane.begin(), widziane.end()).size(), 1000);
    EXPECT_EQ(widziane.last(), QStringLiteral("Pacjent0999"));
    q.First();
    EXPECT_EQ(q.FieldByName(QStringLiteral("NAZWISKO")).AsString(), QStringLiteral("AAA pierwszy"));
    EXPECT_EQ(q.RecordCount(), 1001);
}

// The cursor's own writes shift the rows not yet read: one is added at the front and one deleted,
// which leaves 1000. A skipped row would make the walk shorter, a repeated one would make the set
// smaller than the list.
TEST_F(KursorDlugi, AWriteThroughAPartlyReadListKeepsEveryRowOnce)
{
    Otworz(QStringLiteral("select * from kartoteka order by nazwisko, imie"));
    q.Insert();
    q.FieldByName(QStringLiteral("NAZWISKO")).SetAsString(QStringLiteral("AAA nowy"));
    q.Post();
    q.Next();
    q.Delete();  // Pacjent0000
    q.First();
    QStringList widziane;
    while (!q.Eof()) {
        widziane << q.FieldByName(QStringLiteral("NAZWISKO")).AsString();
        q.Next();
    }
    EXPECT_EQ(widziane.size(), 1000);
    EXPECT_EQ(widziane.first(), QStringLiteral("AAA nowy"));
    EXPECT_EQ(widziane.at(1), QStringLiteral("Pacjent0001"));
    EXPECT_EQ(QSet<QString>(widziane.begin(), widziane.end()).size(), 1000);
}

// The model shows the rows the cursor has fetched, not the size of the whole result, and grows by
// asking the cursor for more. The current row is kept the same on both sides without echoing a
// change back to the side that made it.
TEST_F(KursorDlugi, TheGridModelFetchesLazilyAndKeepsTheCurrentRowInStep)
{
    Otworz(QStringLiteral("select IDKARTY, NAZWISKO, IMIE from kartoteka order by nazwisko, imie"));
    mir::DataSetModel model(&q);
    // Two columns but one caption: the second column falls back to its field name as the header.
    model.SetColumns({QStringLiteral("nazwisko"), QStringLiteral("IMIE")}, {QStringLiteral("Nazwisko")});
    const int ekran = model.rowCount();
    EXPECT_EQ(ekran, q.FetchedRows());
    EXPECT_LT(ekran, 100);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nazwisko"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("IMIE"));
    EXPECT_TRUE(model.canFetchMore({}));
    model.fetchMore({});
    EXPECT_EQ(model.rowCount(), 100);
    model.fetchMore({});
    EXPECT_GT(model.rowCount(), 100);
    EXPECT_EQ(model.rowCount(), q.FetchedRows());

    // The callback changes the shown text of this field alone, so column 1 gives X for the stored
    // x, while NAZWISKO in column 0 reads as stored.
    q.FieldByName(QStringLiteral("IMIE")).OnGetText = [](const mir::TField& f) { return f.AsString().toUpper(); };
    EXPECT_EQ(model.data(model.index(150, 0)).toString(), QStringLiteral("Pacjent0150"));
    EXPECT_EQ(model.data(model.index(150, 1)).toString(), QStringLiteral("X"));
    EXPECT_EQ(q.RecNo(), 1);  // reading cells does not move the cursor

    QSignalSpy biezacy(&model, &mir::DataSetModel::currentRowChanged);
    QSignalSpy przewiniecia(&q, &TADOQuery::AfterScroll);
    model.SetCurrentRow(42);
    // Model rows count from 0 and RecNo from 1, so row 42 is record 43. The Next below moves to
    // record 44, which the model announces as row 43.
    EXPECT_EQ(q.RecNo(), 43);
    EXPECT_EQ(przewiniecia.count(), 1);
    EXPECT_EQ(biezacy.count(), 0);  // the view asked for it
    q.Next();
    ASSERT_EQ(biezacy.count(), 1);
    EXPECT_EQ(biezacy.at(0).at(0).toInt(), 43);

    const int przed = model.rowCount();
    q.Insert();
    // A row being inserted already takes a line in the grid, and Cancel takes it away again.
    EXPECT_EQ(model.rowCount(), przed + 1);
    q.Cancel();
    EXPECT_EQ(model.rowCount(), przed);
    q.Close();
    EXPECT_EQ(model.rowCount(), 0);
}

// A grid shows the screenful Open read; whatever then reads past it (a move of the cursor, a cell read by
// row number, the grid asking for more) brings the rows to the grid too, so the grid's rows and the
// cursor's stay one and the same and the current row is always one the grid has.
TEST_F(KursorDlugi, TheGridKeepsStepWithRowsReadPastTheFirstScreenful)
{
    // One way of reading past the first screenful, with the fewest rows the grid must hold
    // afterwards.
    struct P {
        const char* co;
        std::function<void(TADOQuery&, mir::DataSetModel&)> czytaj;
        int najmniej;
    };
    // The minimum follows from the target: record 80 needs 80 rows, Pacjent0070 is the 71st as the
    // numbers start at 0, and zero-based row 60 needs 61.
    const P tabela[] = {
        {"SetRecNo", [](TADOQuery& q, mir::DataSetModel&) { q.SetRecNo(80); }, 80},
        {"Locate", [](TADOQuery& q, mir::DataSetModel&) { q.Locate(QStringLiteral("NAZWISKO"), QStringLiteral("Pacjent0070")); }, 71},
        {"ValueAt", [](TADOQuery& q, mir::DataSetModel&) { q.ValueAt(60, 1); }, 61},
        {"fetchMore", [](TADOQuery&, mir::DataSetModel& m) { m.fetchMore({}); }, 100},
    };
    for (const P& p : tabela) {
        SCOPED_TRACE(p.co);
        Otworz(QStringLiteral("select IDKARTY, NAZWISKO, IMIE from kartoteka order by nazwisko, imie"));
        mir::DataSetModel model(&q);
        QSignalSpy biezacy(&model, &mir::DataSetModel::currentRowChanged);
        // With 60 rows or more already there, the ValueAt case would read nothing new and prove
        // nothing.
        ASSERT_LT(model.rowCount(), 60);
        p.czytaj(q, model);
        EXPECT_GE(model.rowCount(), p.najmniej);
        EXPECT_EQ(model.rowCount(), q.FetchedRows());
        EXPECT_LT(q.RecNo() - 1, model.rowCount());
        // A row number announced to the view must exist in the model, or the view would be told to
        // select a line it does not have.
        for (const QList<QVariant>& s : biezacy)
            EXPECT_LT(s.at(0).toInt(), model.rowCount());
        // No columns were set on this model, so column 1 is the second field of the select,
        // NAZWISKO.
        EXPECT_EQ(model.data(model.index(q.RecNo() - 1, 1)).toString(),
                  q.FieldByName(QStringLiteral("NAZWISKO")).AsString());
        // Closing makes the next case start again from a single screenful.
        q.Close();
    }
}

// A list opened again packs its first rows into the buffers of the rows it let go: whatever list was open
// before and however the values grew, shrank or changed type, every cell reads what SQLite itself returns.
TEST_F(Kursor, AListOpenedAgainReadsTheRowsAsTheyNowAre)
{
    // Column b has no declared type, so SQLite keeps each value in the type it was given, and one
    // column can hold all the kinds tested.
    ASSERT_TRUE(db.Exec(QStringLiteral("create table t (id integer primary key, a text, b, c real)")));
    const QString lista = QStringLiteral("select * from t order by id");
    const QString inna = QStringLiteral("select b, id from t where id % 2 = 0 order by id desc");
    const QString malejaco = QStringLiteral("select * from t order by id desc");
    // Replaces the whole table with 120 rows whose sizes and types differ from the round before. A
    // failed ASSERT inside leaves this lambda, not the test.
    const auto zmien = [&](int runda) {
        ASSERT_TRUE(db.Begin());
        ASSERT_TRUE(db.Exec(QStringLiteral("delete from t")));
        for (int i = 1; i <= 120; ++i) {
            // Texts of every length up to a few hundred bytes (a two-byte length), numbers, NULLs and blobs in turn.
            const int dlugosc = (i * 37 + runda * 101) % 300;
            // The kind of b cycles through NULL, an integer beyond 32 bits, a blob and a text, and
            // adding the round shifts the cycle, so the same row changes type each time. In round
            // 0, row 2 is a blob of 24 bytes, row 3 three letters and row 7 an empty text.
            const QVariant b = (i + runda) % 4 == 0 ? QVariant() : (i + runda) % 4 == 1 ? QVariant(qint64(i) << 40)
                             : (i + runda) % 4 == 2 ? QVariant(QByteArray(dlugosc / 3, char(i))) : QVariant(QStringLiteral("ż").repeated(i % 7));
            ASSERT_TRUE(db.Exec(QStringLiteral("insert into t values (?, ?, ?, ?)"),
                                {i, QString(dlugosc, QChar(u'a' + runda)), b, runda % 2 ? QVariant(i / 3.0) : QVariant()}));
        }
        ASSERT_TRUE(db.Commit());
    };
    // Walks the cursor and a plain SQLite statement side by side and compares them cell by cell.
    const auto porownaj = [&](const QString& sql, int runda) {
        // A list in descending order goes on by stepping over the rows held and comparing the last of them:
        // a row packed differently from the same cell values would be taken for a change and read again.
        QSignalSpy odczyty(&q, &TADOQuery::DataReset);
        Otworz(sql);
        sqlite3_stmt* s = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db.Handle(), sql.toUtf8().constData(), -1, &s, nullptr), SQLITE_OK);
        int wiersz = 0;
        for (; sqlite3_step(s) == SQLITE_ROW; ++wiersz, q.Next()) {
            ASSERT_FALSE(q.Eof()) << runda << ' ' << wiersz;
            for (int k = 0; k < sqlite3_column_count(s); ++k) {
                const QVariant v = q.Fields(k).Value();
                // The stored type picks the getter, so SQLite converts nothing and the cursor is
                // compared with the raw value.
                switch (sqlite3_column_type(s, k)) {
                case SQLITE_NULL: EXPECT_TRUE(v.isNull()) << runda << ' ' << wiersz << ' ' << k; break;
                case SQLITE_INTEGER: EXPECT_EQ(v.toLongLong(), sqlite3_column_int64(s, k)) << runda << ' ' << wiersz; break;
                case SQLITE_FLOAT: EXPECT_EQ(v.toDouble(), sqlite3_column_double(s, k)) << runda << ' ' << wiersz; break;
                case SQLITE_BLOB:
                    EXPECT_EQ(v.toByteArray(), QByteArray(static_cast<const char*>(sqlite3_column_blob(s, k)),
                                                          sqlite3_column_bytes(s, k)))
                        << runda << ' ' << wiersz;
                    break;
                default:
                    EXPECT_EQ(v.toString(), QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, k)),
                                                              sqlite3_column_bytes(s, k)))
                        << runda << ' ' << wiersz << ' ' << k;
                }
            }
        }
        sqlite3_finalize(s);
        EXPECT_TRUE(q.Eof()) << runda;
        // The list inna keeps the even ids, 60 of the 120 rows; the others return them all.
        EXPECT_EQ(wiersz, 120 / (sql == inna ? 2 : 1)) << runda;
        // The spy was there before Open, so the one reset is the opening itself. A second would
        // mean the rows were needlessly read again.
        EXPECT_EQ(odczyty.count(), 1) << runda;
        q.Close();
    };
    // Each round opens lists over buffers left by another: the same list twice, then one with
    // fewer columns and half the rows, then the descending one twice. The next round starts with
    // changed data.
    for (int runda = 0; runda < 4; ++runda) {
        zmien(runda);
        porownaj(lista, runda);
        porownaj(lista, runda);
        porownaj(inna, runda);
        porownaj(malejaco, runda);
        porownaj(malejaco, runda);
    }
}

// With fixed fields the list decides what exists: IMIE is in the rows but not in the list, so it
// cannot be found, while OPIS is in the list without being in the rows.
TEST_F(Kursor, FixedFieldsExposeExactlyTheirListWithDisplayCallbacks)
{
    DodajPacjenta(QStringLiteral("Nowak"), QStringLiteral("Jan"));
    q.SetFixedFields({{QStringLiteral("IDKARTY"), mir::TFieldType::AutoInc, 0, true},
                      {QStringLiteral("NAZWISKO"), mir::TFieldType::String, 50, false},
                      {QStringLiteral("OPIS"), mir::TFieldType::Calculated, 0, false}});
    // Fixed fields exist before Open, so a callback can be attached now, and it still works once
    // the list is open.
    q.FieldByName(QStringLiteral("OPIS")).OnGetText = [](const mir::TField& f) {
        return f.DataSet().FieldByName(QStringLiteral("NAZWISKO")).AsString() + QStringLiteral("!");
    };
    Otworz(QStringLiteral("select * from kartoteka"));
    EXPECT_EQ(q.FieldCount(), 3);
    EXPECT_EQ(q.FindField(QStringLiteral("IMIE")), nullptr);
    EXPECT_EQ(q.FieldByName(QStringLiteral("OPIS")).DisplayText(), QStringLiteral("Nowak!"));
    // A calculated field holds no value of its own; its text comes from the callback alone, so it
    // is NULL and still displays "Nowak!".
    EXPECT_TRUE(q.FieldByName(QStringLiteral("OPIS")).IsNull());
    q.Close();
    EXPECT_NE(q.FindField(QStringLiteral("OPIS")), nullptr);  // fixed fields outlive Close
    q.SetSQL(QStringLiteral("select IDKARTY from kartoteka"));
    EXPECT_THROW(q.Open(), DbError);  // NAZWISKO missing from the rows
}

// Closing the connection must reach the cursors opened on it, leaving them inactive and at the
// end. The query keeps its connection, but opening it again throws while that connection is
// closed.
TEST_F(Kursor, ClosingTheConnectionClosesItsCursors)
{
    DodajPacjenta(QStringLiteral("A"), QStringLiteral("a"));
    Otworz(QStringLiteral("select * from kartoteka"));
    db.Close();
    EXPECT_FALSE(q.Active());
    EXPECT_TRUE(q.Eof());
    EXPECT_THROW(q.Open(), DbError);
}

}  // namespace
