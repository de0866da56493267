// A list opened again copies the columns its readers read at its last open; the others stay in the database
// until a row is read there. Whatever was copied, every read, edit, delete and re-read of the list must give
// the records as the database holds them, checked against the C API.
#include <QtCore/QRandomGenerator>
#include <sqlcipher/sqlite3.h>

#include "DbTestPomoc.h"
#include "data/db/TADOQuery.h"

using namespace mirtest;
using mir::TADOQuery;

namespace {

constexpr int kWiersze = 600;

// SQLite reports SQLITE_TRACE_STMT when a prepared statement starts to run, so the counter behind
// `ctx` grows by statements begun, not by rows stepped through.
int LiczPolecenia(unsigned rodzaj, void* ctx, void*, void*)
{
    if (rodzaj == SQLITE_TRACE_STMT)
        ++*static_cast<int*>(ctx);
    return 0;
}

// Fills the base's database with repeatable rows and puts the cursor under test on the same
// connection. The cursor is a member of the derived class, so it is destroyed before the
// connection it uses.
class KursorKolumny : public BazaTestowa {
protected:
    void SetUp() override
    {
        BazaTestowa::SetUp();
        mir::DbTransaction t(db);
        // A fixed seed gives the same rows on each run, so a failure can be repeated.
        QRandomGenerator los(77);
        const char* const nazwiska[] = {"Nowak", "Kowalski", "Łukasik", "Żak", "Adamski"};
        // At most 100 different surnames are shared by 600 rows, so the sort has to deal with
        // repeats, and some first names are NULL. PESEL and UWAGI carry the row's number, which
        // makes each row recognisable.
        for (int i = 0; i < kWiersze; ++i) {
            QString blad;
            ASSERT_TRUE(db.Exec(QStringLiteral("INSERT INTO kartoteka (NAZWISKO, IMIE, PESEL, DATA_UR, WZROST, UWAGI, "
                                               "MIASTO) VALUES (?,?,?,?,?,?,?)"),
                                {QString::fromUtf8(nazwiska[los.bounded(5)]) + QString::number(los.bounded(20)),
                                 los.bounded(8) == 0 ? QVariant() : QVariant(QStringLiteral("Imię%1").arg(i % 30)),
                                 QStringLiteral("%1").arg(80010100000LL + i), QStringLiteral("1980-05-06 00:00:00"),
                                 150.5 + i % 40, QStringLiteral("Uwagi %1").arg(i), QStringLiteral("Miasto %1").arg(i % 7)},
                                &blad))
                << blad.toStdString();
        }
        ASSERT_TRUE(t.Commit());
        q.SetConnection(&db);
    }
    // The trace holds a pointer to `polecenia`, which is gone before the base closes the
    // connection, so it is switched off here.
    void TearDown() override { sqlite3_trace_v2(db.Handle(), 0, nullptr, nullptr); }

    // Every row of `sql` as the C API reads it, each as its column values.
    QList<QVariantList> Wprost(const QString& sql)
    {
        QList<QVariantList> w;
        sqlite3_stmt* s = nullptr;
        // A failed prepare leaves `s` null; stepping it does not return SQLITE_ROW, so the result
        // is then an empty list besides the reported failure.
        EXPECT_EQ(sqlite3_prepare_v2(db.Handle(), sql.toUtf8().constData(), -1, &s, nullptr), SQLITE_OK);
        while (sqlite3_step(s) == SQLITE_ROW) {
            QVariantList r;
            for (int k = 0; k < sqlite3_column_count(s); ++k)
                r << mir::OdczytajKolumne(s, k);
            w << r;
        }
        sqlite3_finalize(s);
        return w;
    }
    // The record as stored now, or an empty list when it is gone. Positions follow the table's
    // columns: 1 is NAZWISKO, 3 PESEL and 7 UWAGI.
    QVariantList Rekord(qint64 id)
    {
        const QList<QVariantList> w = Wprost(QStringLiteral("select * from kartoteka where IDKARTY = %1").arg(id));
        return w.isEmpty() ? QVariantList() : w.first();
    }
    // Reads all columns of the current row, so the cursor has to complete a row it holds in part.
    // Checks on the partly copied state must come before this call.
    QVariantList WierszKursora()
    {
        QVariantList r;
        for (int k = 0; k < q.FieldCount(); ++k)
            r << q.Fields(k).Value();
        return r;
    }
    // Opens the list, reads the surname of every row and closes it: what a list of names does.
    void OtworzCzytajacNazwiska(const QString& sql)
    {
        q.SetSQL(sql);
        q.Open();
        for (; !q.Eof(); q.Next())
            q.FieldByName(QStringLiteral("NAZWISKO")).AsString();
        // The SQL stays set, so the next Open in a test is the second one of the same list, which
        // copies by what was read here.
        q.Close();
    }

    TADOQuery q;
    int polecenia = 0;
};

const QString kLista = QStringLiteral("select * from kartoteka order by nazwisko, imie");

TEST_F(KursorKolumny, AListOpenedAgainReadsEveryColumnAsStoredWhateverTheLastOpenRead)
{
    // Resumed by key, and a list that cannot read a row by its key (everything copied as before).
    for (const QString& sql : {kLista, QStringLiteral("select nazwisko, imie, pesel, uwagi from kartoteka")}) {
        SCOPED_TRACE(sql.toStdString());
        const QList<QVariantList> wzorzec = Wprost(sql);
        OtworzCzytajacNazwiska(sql);
        q.Open();
        // The grid's way, rows far apart and out of order, then a walk reading every column.
        QRandomGenerator los(5);
        for (int i = 0; i < 40; ++i) {
            // The row is drawn from the whole list while FetchMore brings it in gradually; a row
            // not fetched yet is skipped in that round.
            const int w = los.bounded(kWiersze), k = los.bounded(q.FieldCount());
            q.FetchMore();
            if (w < q.FetchedRows())
                EXPECT_EQ(q.ValueAt(w, k), wzorzec[w][k]) << "row " << w << " column " << k;
        }
        int n = 0;
        for (; !q.Eof(); q.Next(), ++n)
            ASSERT_EQ(WierszKursora(), wzorzec[n]) << "row " << n;
        // The loop compares just the rows the cursor gives, so a list that ends early is caught by
        // this count.
        EXPECT_EQ(n, wzorzec.size());
        q.Close();
    }
}

TEST_F(KursorKolumny, AColumnTheLastOpenDidNotReadIsReadOnceARowByItsKey)
{
    OtworzCzytajacNazwiska(kLista);
    q.Open();
    q.SetRecNo(3);
    const QVariantList rekord = Rekord(q.FieldByName(QStringLiteral("IDKARTY")).AsLargeInt());
    // The trace starts after the helper's own SELECT and the key read, so the counter covers only
    // what the cursor runs from here on.
    sqlite3_trace_v2(db.Handle(), SQLITE_TRACE_STMT, LiczPolecenia, &polecenia);
    // Column 1 is NAZWISKO, the one column read during the first open.
    for (int w = 0; w < 40; ++w)
        q.ValueAt(w, 1);
    EXPECT_EQ(polecenia, 0) << "the surnames were copied with their rows";
    EXPECT_EQ(q.FieldByName(QStringLiteral("PESEL")).Value(), rekord[3]);
    EXPECT_EQ(polecenia, 1) << "the row is read again by its key";
    EXPECT_EQ(WierszKursora(), rekord);
    EXPECT_EQ(polecenia, 1) << "once: the whole row";
}

TEST_F(KursorKolumny, ARowReadInPartIsOneStateOfItsRecordAndARecordGoneReadsEmpty)
{
    OtworzCzytajacNazwiska(kLista);
    q.Open();
    q.SetRecNo(4);
    const qint64 zmieniany = q.FieldByName(QStringLiteral("IDKARTY")).AsLargeInt();
    const QString nazwisko = q.FieldByName(QStringLiteral("NAZWISKO")).AsString();
    q.SetRecNo(5);
    const qint64 usuwany = q.FieldByName(QStringLiteral("IDKARTY")).AsLargeInt();
    // Up to here only the key and the surname of rows 4 and 5 were read. Reading PESEL earlier
    // would have completed the rows before the change and left nothing to test.
    ASSERT_TRUE(db.Exec(QStringLiteral("UPDATE kartoteka SET PESEL = '99', NAZWISKO = 'Zmieniony' WHERE IDKARTY = ?"),
                        {zmieniany}));
    ASSERT_TRUE(db.Exec(QStringLiteral("DELETE FROM kartoteka WHERE IDKARTY = ?"), {usuwany}));
    q.SetRecNo(4);
    EXPECT_EQ(q.FieldByName(QStringLiteral("NAZWISKO")).AsString(), nazwisko) << "copied when the row was fetched";
    // This read completes the row from the database. The surname, still the old one a line above,
    // must afterwards be the changed one too, so that the row does not mix two states.
    EXPECT_EQ(q.FieldByName(QStringLiteral("PESEL")).AsString(), QStringLiteral("99"));
    EXPECT_EQ(WierszKursora(), Rekord(zmieniany)) << "the rest of the row: the record as it is now, all of it";
    q.SetRecNo(5);
    // The key was copied with the row, so it remains readable although its record is gone; the
    // columns not copied have nowhere to come from and read as empty.
    EXPECT_EQ(q.FieldByName(QStringLiteral("IDKARTY")).AsLargeInt(), usuwany);
    EXPECT_TRUE(q.FieldByName(QStringLiteral("PESEL")).IsNull());
    EXPECT_EQ(q.FieldByName(QStringLiteral("UWAGI")).AsString(), QString());
}

TEST_F(KursorKolumny, EditAndDeleteOfRowsReadInPartChangeOnlyWhatTheyShould)
{
    OtworzCzytajacNazwiska(kLista);
    q.Open();
    q.SetRecNo(7);
    const qint64 id = q.FieldByName(QStringLiteral("IDKARTY")).AsLargeInt();
    // Taken before the edit, so that comparing the whole record later also shows a column
    // overwritten by mistake.
    QVariantList oczekiwany = Rekord(id);
    q.Edit();
    q.FieldByName(QStringLiteral("UWAGI")).SetAsString(QStringLiteral("Nowe uwagi"));
    // A row put before it meanwhile: the post reads the list again and finds its row by what it holds.
    ASSERT_TRUE(db.Exec(QStringLiteral("INSERT INTO kartoteka (NAZWISKO) VALUES ('Aaaa')")));
    q.Post();
    oczekiwany[7] = QStringLiteral("Nowe uwagi");
    EXPECT_EQ(Rekord(id), oczekiwany) << "only the column set was written";
    EXPECT_EQ(q.FieldByName(QStringLiteral("IDKARTY")).AsLargeInt(), id);
    EXPECT_EQ(WierszKursora(), oczekiwany);
    // "Aaaa" sorts before all the other surnames, so the edited record moves from position 7 to 8
    // while the cursor stays on it.
    EXPECT_EQ(q.RecNo(), 8);

    q.Next();
    const qint64 usuwany = q.FieldByName(QStringLiteral("IDKARTY")).AsLargeInt();
    q.Next();
    const qint64 nastepny = q.FieldByName(QStringLiteral("IDKARTY")).AsLargeInt();
    // The step forward was made just to learn the key of the following record; this one returns to
    // the record to be deleted, and after the delete the cursor must stand on that follower.
    q.Prior();
    q.Delete();
    EXPECT_TRUE(Rekord(usuwany).isEmpty());
    EXPECT_EQ(q.FieldByName(QStringLiteral("IDKARTY")).AsLargeInt(), nastepny);
    // 600 rows, one inserted and one deleted, make 600 again.
    EXPECT_EQ(q.RecordCount(), kWiersze);
    EXPECT_EQ(WierszKursora(), Rekord(nastepny));
}

TEST_F(KursorKolumny, ListReadAgainUnderneathKeepsTheCurrentRecordAndLocateFindsByAColumnNotCopied)
{
    OtworzCzytajacNazwiska(kLista);
    q.Open();
    q.SetRecNo(30);
    const qint64 id = q.FieldByName(QStringLiteral("IDKARTY")).AsLargeInt();
    q.FieldByName(QStringLiteral("PESEL")).AsString();  // the current row read in full
    ASSERT_TRUE(db.Exec(QStringLiteral("INSERT INTO kartoteka (NAZWISKO) VALUES ('Aaaa')")));
    // Fetches to the end, so that the list has taken in the inserted row. That row sorts first,
    // which moves the current record from 30 to 31.
    while (q.FetchMore()) {
    }
    EXPECT_EQ(q.FieldByName(QStringLiteral("IDKARTY")).AsLargeInt(), id);
    EXPECT_EQ(q.RecNo(), 31);

    // The row filled in with i = 321 has this PESEL and the remark "Uwagi 321", so the remark
    // proves that the right record was found. PESEL was not read at the first open, so the search
    // cannot rely on copied values alone.
    const QString pesel = QString::number(80010100000LL + 321);
    ASSERT_TRUE(q.Locate(QStringLiteral("PESEL"), pesel));
    EXPECT_EQ(q.FieldByName(QStringLiteral("UWAGI")).AsString(), QStringLiteral("Uwagi 321"));
    EXPECT_EQ(WierszKursora(), Rekord(q.FieldByName(QStringLiteral("IDKARTY")).AsLargeInt()));
}

}  // namespace
