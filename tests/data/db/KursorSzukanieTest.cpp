// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
// Locate on a long list and what follows it: the record found and its position, scrolling back over the rows
// the search went past, reading them through the grid's accessors, editing and deleting them, and other
// connections changing them meanwhile. Every list is compared with one read of the same rows through the
// C API.
#include <QtCore/QRandomGenerator>
#include <QtTest/QSignalSpy>
#include <optional>
#include <sqlcipher/sqlite3.h>

#include "DbTestPomoc.h"
#include "data/db/TADOQuery.h"

using namespace mirtest;
using mir::TADOQuery;

namespace {

constexpr int kWiersze = 6000;

struct Wiersz {
    qint64 id = 0;
    QString nazwisko, imie, uwagi;  // imie is null for some rows
};

struct Lista {
    const char* sql;       // what the cursor opens
    const char* wzorzec;   // the same rows in the order the cursor must give them, for the C API
};

// Resumed by key (an index order with the key added last, and the table's order), and an order no key can
// resume (equal surnames in the index's order of first names): the search must behave the same on all.
const Lista kListy[] = {
    {"select * from kartoteka where archiwum = 0 order by nazwisko, imie",
     "select IDKARTY, NAZWISKO, IMIE, UWAGI from kartoteka where archiwum = 0 order by nazwisko, imie, IDKARTY"},
    {"select IDKARTY, NAZWISKO, IMIE, UWAGI from kartoteka",
     "select IDKARTY, NAZWISKO, IMIE, UWAGI from kartoteka order by IDKARTY"},
    {"select * from kartoteka k where archiwum = 0 order by k.nazwisko",
     "select IDKARTY, NAZWISKO, IMIE, UWAGI from kartoteka k where archiwum = 0 order by k.nazwisko"},
};

struct Licznik {
    int polecenia = 0;
    qint64 wiersze = 0;
};

int Sledz(unsigned rodzaj, void* ctx, void*, void*)
{
    auto* l = static_cast<Licznik*>(ctx);
    if (rodzaj == SQLITE_TRACE_STMT)
        ++l->polecenia;
    else if (rodzaj == SQLITE_TRACE_ROW)
        ++l->wiersze;
    return 0;
}

class KursorSzukanie : public BazaTestowa {
protected:
    void SetUp() override
    {
        BazaTestowa::SetUp();
        mir::DbTransaction t(db);
        sqlite3_stmt* s = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db.Handle(), "INSERT INTO kartoteka (NAZWISKO, IMIE, UWAGI, ARCHIWUM)"
                                                  " VALUES (?,?,?,?)", -1, &s, nullptr), SQLITE_OK);
        QRandomGenerator los(77);
        const char* const nazwiska[] = {"Nowak", "nowak", "Kowalski", "Łukasik", "Żak", "Ćwik", "Adamski"};
        for (int i = 0; i < kWiersze; ++i) {
            const QByteArray n = QByteArray(nazwiska[los.bounded(7)]) + QByteArray::number(los.bounded(25));
            const QByteArray im = QByteArray("Imię") + QByteArray::number(los.bounded(20));
            const QByteArray uw = QByteArray("uwagi ") + QByteArray::number(i);
            sqlite3_bind_text(s, 1, n.constData(), -1, SQLITE_TRANSIENT);
            if (los.bounded(10) == 0)
                sqlite3_bind_null(s, 2);
            else
                sqlite3_bind_text(s, 2, im.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(s, 3, uw.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(s, 4, los.bounded(20) == 0);
            ASSERT_EQ(sqlite3_step(s), SQLITE_DONE);
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
        ASSERT_TRUE(t.Commit());
        q.SetConnection(&db);
    }
    void TearDown() override { sqlite3_trace_v2(db.Handle(), 0, nullptr, nullptr); }

    QList<Wiersz> Wprost(const char* sql)
    {
        QList<Wiersz> w;
        sqlite3_stmt* s = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db.Handle(), sql, -1, &s, nullptr), SQLITE_OK);
        auto tekst = [&](int k) {
            return sqlite3_column_type(s, k) == SQLITE_NULL
                       ? QString()
                       : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, k)));
        };
        while (sqlite3_step(s) == SQLITE_ROW)
            w.append({sqlite3_column_int64(s, 0), tekst(1), tekst(2), tekst(3)});
        sqlite3_finalize(s);
        return w;
    }

    // The cursor's current row against `w`, every column the test looks at.
    void JakWzorzec(const Wiersz& w, int pozycja)
    {
        SCOPED_TRACE(pozycja);
        EXPECT_EQ(q.RecNo(), pozycja + 1);
        EXPECT_EQ(q.FieldByName(QStringLiteral("IDKARTY")).AsLargeInt(), w.id);
        EXPECT_EQ(q.FieldByName(QStringLiteral("NAZWISKO")).AsString(), w.nazwisko);
        EXPECT_EQ(q.FieldByName(QStringLiteral("IMIE")).IsNull(), w.imie.isNull());
        EXPECT_EQ(q.FieldByName(QStringLiteral("IMIE")).AsString(), w.imie);
        EXPECT_EQ(q.FieldByName(QStringLiteral("UWAGI")).AsString(), w.uwagi);
    }

    // Every id from the first row to the end.
    QList<qint64> Identyfikatory()
    {
        QList<qint64> w;
        mir::TField& id = q.FieldByName(QStringLiteral("IDKARTY"));
        for (q.First(); !q.Eof(); q.Next())
            w << id.AsLargeInt();
        return w;
    }

    static QList<qint64> Identyfikatory(const QList<Wiersz>& wiersze)
    {
        QList<qint64> w;
        for (const Wiersz& x : wiersze)
            w << x.id;
        return w;
    }

    Licznik licznik;
    TADOQuery q;
};

TEST_F(KursorSzukanie, LocateStandsOnTheRowsPositionAndTheRowsPassedReadInFullBothWays)
{
    for (const Lista& l : kListy) {
        SCOPED_TRACE(l.sql);
        const QList<Wiersz> wzorzec = Wprost(l.wzorzec);
        ASSERT_GT(wzorzec.size(), 5000);
        q.SetSQL(QString::fromUtf8(l.sql));
        q.Open();
        const int p = 4000;
        ASSERT_TRUE(q.Locate(QStringLiteral("IDKARTY"), wzorzec[p].id));
        JakWzorzec(wzorzec[p], p);
        // The grid's reads, without moving: rows passed and never read, on both sides of rows read already.
        int kolumnaUwag = -1;
        for (int i = 0; i < q.FieldCount(); ++i)
            if (q.Fields(i).FieldName().compare(QLatin1String("UWAGI"), Qt::CaseInsensitive) == 0)
                kolumnaUwag = i;
        ASSERT_GE(kolumnaUwag, 0);
        for (const int i : {3999, 2500, 120, 2501, 2499, 3000, 60, 99, 100, 101})
            EXPECT_EQ(q.ValueAt(i, kolumnaUwag).toString(), wzorzec[i].uwagi) << i;
        EXPECT_EQ(q.RecNo(), p + 1);
        // Back over the rows the search went past, row by row.
        for (int i = p - 1; i >= p - 150; --i) {
            q.Prior();
            JakWzorzec(wzorzec[i], i);
        }
        // A jump into the middle of them, then forward across the row found and past the rows held.
        q.SetRecNo(1200);
        for (int i = 1199; i < p + 300; ++i, q.Next())
            if (i % 97 == 0 || i >= p - 2)
                JakWzorzec(wzorzec[i], i);
        EXPECT_EQ(q.RecordCount(), wzorzec.size());
        EXPECT_EQ(Identyfikatory(), Identyfikatory(wzorzec));
        q.Close();
    }
}

TEST_F(KursorSzukanie, LocateFindsTheFirstMatchByEveryKindOfComparisonAndAgainAmongTheRowsPassed)
{
    for (const Lista& l : kListy) {
        SCOPED_TRACE(l.sql);
        const QList<Wiersz> wzorzec = Wprost(l.wzorzec);
        auto pierwszy = [&](const std::function<bool(const Wiersz&)>& warunek) {
            for (int i = 0; i < wzorzec.size(); ++i)
                if (warunek(wzorzec[i]))
                    return i;
            return -1;
        };
        const Wiersz& gleboki = wzorzec[4500];
        const QString nazwisko = gleboki.nazwisko;
        struct P {
            const char* opis;
            QString pole;
            QVariant wartosc;
            bool bezWielkosci, czesciowo;
            int oczekiwany;  // -1: no match
        };
        const P przypadki[] = {
            {"id", QStringLiteral("IDKARTY"), gleboki.id, true, false, 4500},
            {"id as text", QStringLiteral("IDKARTY"), QString::number(gleboki.id), true, false, 4500},
            {"remarks, exact case", QStringLiteral("UWAGI"), gleboki.uwagi, false, false, 4500},
            {"remarks, other case", QStringLiteral("UWAGI"), gleboki.uwagi.toUpper(), true, false, 4500},
            {"remarks, other case, case matters", QStringLiteral("UWAGI"), gleboki.uwagi.toUpper(), false, false, -1},
            {"surname ignoring case", QStringLiteral("NAZWISKO"), nazwisko.toLower(), true, false,
             pierwszy([&](const Wiersz& w) { return w.nazwisko.compare(nazwisko, Qt::CaseInsensitive) == 0; })},
            {"surname prefix", QStringLiteral("NAZWISKO"), QStringLiteral("ŁUK"), true, true,
             pierwszy([](const Wiersz& w) { return w.nazwisko.startsWith(QStringLiteral("łuk"), Qt::CaseInsensitive); })},
            {"empty first name", QStringLiteral("IMIE"), QVariant(), true, false,
             pierwszy([](const Wiersz& w) { return w.imie.isNull(); })},
            {"missing", QStringLiteral("NAZWISKO"), QStringLiteral("Zzz"), true, false, -1},
        };
        q.SetSQL(QString::fromUtf8(l.sql));
        for (const P& p : przypadki) {
            SCOPED_TRACE(p.opis);
            ASSERT_NE(p.oczekiwany, -2);
            // Alone on a fresh list, and after a search that went past the row to the end of the list (the
            // rows passed are then searched again in place).
            for (const bool poPrzejsciu : {false, true}) {
                SCOPED_TRACE(poPrzejsciu ? "after a search past it" : "fresh");
                q.Open();
                if (poPrzejsciu) {
                    ASSERT_TRUE(q.Locate(QStringLiteral("IDKARTY"), wzorzec.last().id));
                    ASSERT_EQ(q.RecNo(), wzorzec.size());
                }
                const int przed = q.RecNo();
                EXPECT_EQ(q.Locate(p.pole, p.wartosc, p.bezWielkosci, p.czesciowo), p.oczekiwany >= 0);
                if (p.oczekiwany >= 0)
                    JakWzorzec(wzorzec[p.oczekiwany], p.oczekiwany);
                else
                    EXPECT_EQ(q.RecNo(), przed);  // a miss does not move
                EXPECT_EQ(q.RecordCount(), wzorzec.size());
                q.Close();
            }
        }
    }
}

TEST_F(KursorSzukanie, LocateStepsEachRowOnceAndReadsTheRowsPassedInBlocks)
{
    const QList<Wiersz> wzorzec = Wprost(kListy[0].wzorzec);
    q.SetSQL(QString::fromUtf8(kListy[0].sql));
    q.Open();
    q.Close();
    licznik = {};
    sqlite3_trace_v2(db.Handle(), SQLITE_TRACE_STMT | SQLITE_TRACE_ROW, Sledz, &licznik);
    q.Open();
    const int p = wzorzec.size() - 10;
    ASSERT_TRUE(q.Locate(QStringLiteral("IDKARTY"), wzorzec[p].id));
    EXPECT_EQ(q.RecNo(), p + 1);
    EXPECT_LE(licznik.wiersze, qint64(p * 1.1));
    EXPECT_LE(licznik.polecenia, 12);
    // A screenful back: a few statements, not one per row.
    const Licznik poSzukaniu = licznik;
    for (int i = 0; i < 40; ++i)
        q.Prior();
    JakWzorzec(wzorzec[p - 40], p - 40);
    EXPECT_LE(licznik.polecenia - poSzukaniu.polecenia, 6);
    EXPECT_LE(licznik.wiersze - poSzukaniu.wiersze, 200);
}

TEST_F(KursorSzukanie, RowsPassedByASearchCanBeEditedDeletedAndAddedTo)
{
    const QList<Wiersz> wzorzec = Wprost(kListy[0].wzorzec);
    q.SetSQL(QString::fromUtf8(kListy[0].sql));
    q.Open();
    ASSERT_TRUE(q.Locate(QStringLiteral("IDKARTY"), wzorzec[5000].id));
    auto uwagi = [&](qint64 id) {
        return db.Scalar(QStringLiteral("SELECT UWAGI FROM kartoteka WHERE IDKARTY = ?"), {id}).toString();
    };
    // The row found, and a row passed and never read.
    q.Edit();
    q.FieldByName(QStringLiteral("UWAGI")).SetAsString(QStringLiteral("znaleziony"));
    q.Post();
    EXPECT_EQ(uwagi(wzorzec[5000].id), QStringLiteral("znaleziony"));
    q.SetRecNo(3001);
    q.Edit();
    EXPECT_EQ(q.FieldByName(QStringLiteral("UWAGI")).AsString(), wzorzec[3000].uwagi);
    q.FieldByName(QStringLiteral("UWAGI")).SetAsString(QStringLiteral("przeskoczony"));
    q.Post();
    EXPECT_EQ(uwagi(wzorzec[3000].id), QStringLiteral("przeskoczony"));
    EXPECT_EQ(q.RecNo(), 3001);
    // A row passed is deleted: the next one takes its place.
    q.SetRecNo(2001);
    q.Delete();
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT count(*) FROM kartoteka WHERE IDKARTY = ?"), {wzorzec[2000].id}).toInt(), 0);
    JakWzorzec(wzorzec[2001], 2000);
    // A new row among them.
    q.SetRecNo(1501);
    q.Insert();
    q.FieldByName(QStringLiteral("NAZWISKO")).SetAsString(QStringLiteral("Nowy"));
    q.Post();
    const qint64 nowy = q.FieldByName(QStringLiteral("IDKARTY")).AsLargeInt();
    EXPECT_GT(nowy, 0);
    EXPECT_EQ(q.RecNo(), 1501);
    q.Next();
    JakWzorzec(wzorzec[1500], 1501);
    // Every row where it was, the edits shown, the new one where it was put.
    QList<qint64> oczekiwane = Identyfikatory(wzorzec);
    oczekiwane.removeAt(2000);
    oczekiwane.insert(1500, nowy);
    EXPECT_EQ(Identyfikatory(), oczekiwane);
    q.SetRecNo(3001);
    EXPECT_EQ(q.FieldByName(QStringLiteral("UWAGI")).AsString(), QStringLiteral("przeskoczony"));
    q.Close();
    q.Open();
    EXPECT_EQ(q.RecordCount(), wzorzec.size());  // one deleted, one added
}

TEST_F(KursorSzukanie, AnotherConnectionChangesRowsPassedAndTheListGoesOn)
{
    const QList<Wiersz> wzorzec = Wprost(kListy[0].wzorzec);
    q.SetSQL(QString::fromUtf8(kListy[0].sql));
    q.Open();
    ASSERT_TRUE(q.Locate(QStringLiteral("IDKARTY"), wzorzec[3000].id));
    ASSERT_FALSE(q.AllFetched());

    // The list holds no lock: the other station commits at once.
    mir::DbConnection druga;
    QString blad;
    ASSERT_TRUE(druga.Open(plik, kKlucz, false, &blad)) << blad.toStdString();
    sqlite3_busy_timeout(druga.Handle(), 100);
    {
        mir::DbTransaction t(druga);
        ASSERT_TRUE(t.Started()) << druga.LastError().toStdString();
        ASSERT_TRUE(druga.Exec(QStringLiteral("UPDATE kartoteka SET UWAGI = 'zmienione' WHERE IDKARTY = ?"),
                               {wzorzec[2000].id}, &blad));
        ASSERT_TRUE(druga.Exec(QStringLiteral("DELETE FROM kartoteka WHERE IDKARTY = ?"), {wzorzec[2001].id}, &blad));
        // Sorts among the rows passed.
        ASSERT_TRUE(druga.Exec(QStringLiteral("INSERT INTO kartoteka (NAZWISKO, IMIE) VALUES (?, ?)"),
                               {wzorzec[1990].nazwisko, wzorzec[1990].imie}, &blad));
        EXPECT_TRUE(t.Commit(&blad)) << blad.toStdString();
    }
    // The rows held keep their places; the one changed reads as it is now.
    q.SetRecNo(1981);
    for (int i = 1980; i < 2020; ++i, q.Next()) {
        EXPECT_EQ(q.FieldByName(QStringLiteral("IDKARTY")).AsLargeInt(), wzorzec[i].id) << i;
        if (i != 2000 && i != 2001)
            JakWzorzec(wzorzec[i], i);
    }
    q.SetRecNo(2001);
    EXPECT_EQ(q.FieldByName(QStringLiteral("UWAGI")).AsString(), QStringLiteral("zmienione"));
    // Read on to the end, the rows after those held follow them; read again, the list is the data as it is now.
    q.Last();
    EXPECT_EQ(Identyfikatory(), Identyfikatory(wzorzec));
    q.Requery();
    EXPECT_EQ(Identyfikatory(), Identyfikatory(Wprost(kListy[0].wzorzec)));
}

// A loop of inserts keeps every row it wrote in the list, read back as written however the list was
// selected: with an expression column, with a condition the new rows do not meet, without the table's key.
TEST_F(KursorSzukanie, RowsWrittenInALoopReadBackEditAndDeleteAsWritten)
{
    const char* const listy[] = {
        "select * from wizyty where 0",
        "select IDWIZYTY, OPIS, DATAWIZYTY, upper(OPIS) as DUZE from wizyty",
        "select OPIS, DATAWIZYTY from wizyty",
    };
    constexpr int kIle = 400;
    auto data = [](int i) { return QDateTime(QDate(2024, 1 + i % 12, 1 + i % 28), QTime(8 + i % 10, 15 * (i % 4)), Qt::UTC); };
    for (const char* lista : listy) {
        SCOPED_TRACE(lista);
        ASSERT_TRUE(db.Exec(QStringLiteral("DELETE FROM wizyty")));
        q.SetSQL(QString::fromUtf8(lista));
        q.Open();
        const bool zKluczem = q.FindField(QStringLiteral("IDWIZYTY")) != nullptr;
        QList<qint64> id;
        mir::DbTransaction t(db);
        for (int i = 0; i < kIle; ++i) {
            q.Append();
            q.FieldByName(QStringLiteral("OPIS")).SetAsString(QStringLiteral("opis %1").arg(i));
            q.FieldByName(QStringLiteral("DATAWIZYTY")).SetAsDateTime(data(i));
            q.Post();
            if (zKluczem)
                id << q.FieldByName(QStringLiteral("IDWIZYTY")).AsLargeInt();
        }
        ASSERT_TRUE(t.Commit());
        EXPECT_EQ(q.RecNo(), kIle);
        // Another station changes one of them before this list reads it again.
        ASSERT_TRUE(db.Exec(QStringLiteral("UPDATE wizyty SET OPIS = 'zmieniony' WHERE OPIS = 'opis 7'")));
        auto sprawdz = [&](int i, int pozycja) {
            SCOPED_TRACE(i);
            EXPECT_EQ(q.RecNo(), pozycja + 1);
            const QString opis = QStringLiteral("opis %1").arg(i);
            if (i != 7 || !zKluczem) {
                EXPECT_EQ(q.FieldByName(QStringLiteral("OPIS")).AsString(), opis);
            }
            EXPECT_EQ(q.FieldByName(QStringLiteral("DATAWIZYTY")).AsDateTime(), data(i));
            if (zKluczem) {
                EXPECT_EQ(q.FieldByName(QStringLiteral("IDWIZYTY")).AsLargeInt(), id[i]);
            }
        };
        for (int i = kIle - 1; i >= kIle - 30; --i, q.Prior())
            sprawdz(i, i);
        q.First();
        for (int i = 0; i < kIle; ++i, q.Next()) {
            if (i < 12 || i % 50 == 0)
                sprawdz(i, i);
        }
        EXPECT_TRUE(q.Eof());
        q.SetRecNo(8);
        if (zKluczem) {
            EXPECT_EQ(q.FieldByName(QStringLiteral("OPIS")).AsString(), QStringLiteral("zmieniony"));
        }
        // An earlier row edited, another deleted, one found by its text.
        q.SetRecNo(101);
        q.Edit();
        q.FieldByName(QStringLiteral("OPIS")).SetAsString(QStringLiteral("poprawiony"));
        q.Post();
        q.SetRecNo(201);
        q.Delete();
        sprawdz(201, 200);
        EXPECT_TRUE(q.Locate(QStringLiteral("OPIS"), QStringLiteral("OPIS 300")));
        sprawdz(300, 299);
        EXPECT_EQ(db.Scalar(QStringLiteral("SELECT count(*) FROM wizyty WHERE OPIS = 'poprawiony'")).toInt(), 1);
        EXPECT_EQ(db.Scalar(QStringLiteral("SELECT count(*) FROM wizyty WHERE OPIS = 'opis 200'")).toInt(), 0);
        EXPECT_EQ(db.Scalar(QStringLiteral("SELECT count(*) FROM wizyty")).toInt(), kIle - 1);
        q.Close();
    }
}

}  // namespace
