// How much work a long list costs the database, counted by SQLite's own trace hook: statements begun and
// rows returned while a 100,000-row list is walked, and the statements of an update through the cursor.
// And the lock rule on such a list: another connection commits while it is open and half read.
#include <QtCore/QRandomGenerator>
#include <QtTest/QSignalSpy>
#include <sqlcipher/sqlite3.h>

#include "DbTestPomoc.h"
#include "data/db/TADOQuery.h"

using namespace mirtest;
using mir::TADOQuery;

namespace {

constexpr int kWiersze = 100000;

struct Licznik {
    int polecenia = 0;
    qint64 wiersze = 0;
    QStringList teksty;
};

int Sledz(unsigned rodzaj, void* ctx, void* p, void*)
{
    auto* l = static_cast<Licznik*>(ctx);
    if (rodzaj == SQLITE_TRACE_STMT) {
        ++l->polecenia;
        l->teksty << QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(p)));
    } else if (rodzaj == SQLITE_TRACE_ROW) {
        ++l->wiersze;
    }
    return 0;
}

class KursorStrony : public BazaTestowa {
protected:
    static void SetUpTestSuite() {}
    void SetUp() override
    {
        BazaTestowa::SetUp();
        // Surnames repeat (in both letter cases, which PL_CI holds equal), some first names are NULL:
        // an order by name has long runs of equal keys.
        mir::DbTransaction t(db);
        sqlite3_stmt* s = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db.Handle(), "INSERT INTO kartoteka (NAZWISKO, IMIE, PESEL, DATA_UR, ARCHIWUM)"
                                                  " VALUES (?,?,?,?,?)", -1, &s, nullptr), SQLITE_OK);
        QRandomGenerator los(4242);
        const char* const nazwiska[] = {"Nowak", "nowak", "Kowalski", "Łukasik", "Żak", "Źrebiec", "Ćwik", "Adamski"};
        for (int i = 0; i < kWiersze; ++i) {
            const QByteArray n = QByteArray(nazwiska[los.bounded(8)]) + QByteArray::number(los.bounded(40));
            const QByteArray im = QByteArray("Imię") + QByteArray::number(los.bounded(30));
            sqlite3_bind_text(s, 1, n.constData(), -1, SQLITE_TRANSIENT);
            if (los.bounded(10) == 0)
                sqlite3_bind_null(s, 2);
            else
                sqlite3_bind_text(s, 2, im.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(s, 3, i);
            sqlite3_bind_text(s, 4, "1980-05-06 00:00:00", -1, SQLITE_STATIC);
            sqlite3_bind_int(s, 5, los.bounded(20) == 0);
            ASSERT_EQ(sqlite3_step(s), SQLITE_DONE);
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
        ASSERT_TRUE(t.Commit());
        q.SetConnection(&db);
    }
    void TearDown() override { sqlite3_trace_v2(db.Handle(), 0, nullptr, nullptr); }

    void Sledzic() { sqlite3_trace_v2(db.Handle(), SQLITE_TRACE_STMT | SQLITE_TRACE_ROW, Sledz, &licznik); }

    // The ids of `sql` read in one go through the C API: what the walk must give, row for row.
    QList<qint64> IdentyfikatoryWprost(const QString& sql)
    {
        QList<qint64> w;
        sqlite3_stmt* s = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db.Handle(), sql.toUtf8().constData(), -1, &s, nullptr), SQLITE_OK);
        while (sqlite3_step(s) == SQLITE_ROW)
            w << sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
        return w;
    }

    Licznik licznik;
    TADOQuery q;
};

TEST_F(KursorStrony, AWalkThroughALongListStepsEachRowAboutOnceInFewStatements)
{
    struct P {
        const char* lista;      // what the cursor opens
        const char* wzorzec;    // the same rows in the order the walk must give, for the C API
        double krokow;          // rows SQLite may return, per row of the list
    };
    const P tabela[] = {
        // Resumed by key: the table's order, and an index order with its own key added last.
        {"select IDKARTY, NAZWISKO, IMIE, PESEL, DATA_UR from kartoteka",
         "select IDKARTY from kartoteka order by IDKARTY", 1.5},
        {"select * from kartoteka order by nazwisko, imie", "select IDKARTY from kartoteka order by nazwisko, imie, IDKARTY",
         1.5},
        // Equal surnames come in the index's order of first names, not of ids: no key can resume that
        // order, and the pages step over the rows held (doubling, so at most about three times the rows).
        {"select * from kartoteka k where archiwum = 0 order by k.nazwisko",
         "select IDKARTY from kartoteka k where archiwum = 0 order by k.nazwisko", 3.0},
    };
    for (const P& p : tabela) {
        SCOPED_TRACE(p.lista);
        const QList<qint64> wzorzec = IdentyfikatoryWprost(QString::fromUtf8(p.wzorzec));
        licznik = {};
        Sledzic();
        q.SetSQL(QString::fromUtf8(p.lista));
        q.Open();
        mir::TField& id = q.FieldByName(QStringLiteral("IDKARTY"));
        QList<qint64> widziane;
        widziane.reserve(wzorzec.size());
        for (; !q.Eof(); q.Next())
            widziane << id.AsLargeInt();
        sqlite3_trace_v2(db.Handle(), 0, nullptr, nullptr);
        EXPECT_EQ(widziane.size(), wzorzec.size());
        EXPECT_TRUE(widziane == wzorzec) << "the walk differs from one read of the list";
        EXPECT_LE(licznik.wiersze, qint64(widziane.size() * p.krokow));
        EXPECT_LE(licznik.polecenia, 40) << licznik.teksty.join(u'\n').toStdString();
        q.Close();
    }
}

TEST_F(KursorStrony, AnUpdateThroughTheCursorRunsTheSelectAndTheUpdateOnly)
{
    q.SetSQL(QStringLiteral("select * from kartoteka where IDKARTY = :ID"));
    for (const qint64 id : {17, 4711, 99999}) {
        licznik = {};
        Sledzic();
        q.ParamByName(QStringLiteral("ID")) = id;
        q.Open();
        q.Edit();
        q.FieldByName(QStringLiteral("UWAGI")).SetAsString(QStringLiteral("uwaga %1").arg(id));
        q.FieldByName(QStringLiteral("DATA_UR")).SetAsDateTime(QDateTime(QDate(2024, 3, 31), QTime(2, 30), Qt::UTC));
        q.Post();
        q.Close();
        sqlite3_trace_v2(db.Handle(), 0, nullptr, nullptr);
        if (id != 17)  // the first open learns the table's columns
            EXPECT_LE(licznik.polecenia, 2) << licznik.teksty.join(u'\n').toStdString();
        EXPECT_EQ(db.Scalar(QStringLiteral("SELECT UWAGI || '|' || DATA_UR FROM kartoteka WHERE IDKARTY = ?"), {id}).toString(),
                  QStringLiteral("uwaga %1|2024-03-31 02:30:00").arg(id));
    }
}

// A change saved on a long list just opened: a column outside the list's order is written without reading the
// rest of the list (the list then goes on after its last key); a change of an order column reads the rest
// first, as the row would otherwise come again further down. Either way the walk gives every row once, with
// the change.
TEST_F(KursorStrony, AnUpdateOnAHalfReadListReadsTheRestOnlyWhenTheRowMayMove)
{
    struct P {
        const char* kolumna;
        const char* wartosc;
        bool czytaReszte;
    };
    const P tabela[] = {
        {"UWAGI", "zmieniona", false},
        {"NAZWISKO", "Żżż przeniesiony", true},
        {"IMIE", "Inne imię", true},
    };
    for (const P& p : tabela) {
        SCOPED_TRACE(p.kolumna);
        q.SetSQL(QStringLiteral("select * from kartoteka order by nazwisko, imie"));
        q.Open();
        q.SetRecNo(7);
        const qint64 id = q.FieldByName(QStringLiteral("IDKARTY")).AsLargeInt();
        licznik = {};
        Sledzic();
        q.Edit();
        q.FieldByName(QString::fromLatin1(p.kolumna)).SetAsString(QString::fromUtf8(p.wartosc));
        q.Post();
        sqlite3_trace_v2(db.Handle(), 0, nullptr, nullptr);
        EXPECT_EQ(q.AllFetched(), p.czytaReszte);
        if (p.czytaReszte)
            EXPECT_GE(licznik.wiersze, kWiersze - 200);
        else
            EXPECT_LE(licznik.wiersze, 200) << licznik.teksty.join(u'\n').toStdString();
        EXPECT_EQ(db.Scalar(QStringLiteral("SELECT ifnull(%1, '') FROM kartoteka WHERE IDKARTY = ?")
                                .arg(QString::fromLatin1(p.kolumna)),
                            {id})
                      .toString(),
                  QString::fromUtf8(p.wartosc));
        QHash<qint64, int> widziane;
        QString wartosc;
        for (q.First(); !q.Eof(); q.Next()) {
            const qint64 k = q.FieldByName(QStringLiteral("IDKARTY")).AsLargeInt();
            ++widziane[k];
            if (k == id)
                wartosc = q.FieldByName(QString::fromLatin1(p.kolumna)).AsString();
        }
        EXPECT_EQ(widziane.size(), kWiersze);
        EXPECT_EQ(std::count_if(widziane.cbegin(), widziane.cend(), [](int n) { return n != 1; }), 0);
        EXPECT_EQ(wartosc, QString::fromUtf8(p.wartosc));
        q.Close();
    }
}

// New rows saved on a long list just opened, one sorting before the rows held and one after them: neither
// save reads the rest of the list; each new row stays where it was inserted and the later pages do not bring
// it again, so the walk gives every row once.
TEST_F(KursorStrony, RowsInsertedIntoAHalfReadListComeOnceWithoutReadingTheRest)
{
    q.SetSQL(QStringLiteral("select * from kartoteka order by nazwisko, imie"));
    q.Open();
    QList<qint64> nowe;
    for (const char* nazwisko : {"Aaaa nowy", "Żżżż nowy"}) {
        SCOPED_TRACE(nazwisko);
        q.SetRecNo(3);
        licznik = {};
        Sledzic();
        q.Insert();
        q.FieldByName(QStringLiteral("NAZWISKO")).SetAsString(QString::fromUtf8(nazwisko));
        q.Post();
        sqlite3_trace_v2(db.Handle(), 0, nullptr, nullptr);
        EXPECT_FALSE(q.AllFetched());
        EXPECT_LE(licznik.wiersze, 200) << licznik.teksty.join(u'\n').toStdString();
        nowe << q.FieldByName(QStringLiteral("IDKARTY")).AsLargeInt();
        EXPECT_EQ(q.FieldByName(QStringLiteral("NAZWISKO")).AsString(), QString::fromUtf8(nazwisko));
    }
    QHash<qint64, int> widziane;
    for (q.First(); !q.Eof(); q.Next())
        ++widziane[q.FieldByName(QStringLiteral("IDKARTY")).AsLargeInt()];
    EXPECT_EQ(widziane.size(), kWiersze + 2);
    EXPECT_EQ(std::count_if(widziane.cbegin(), widziane.cend(), [](int n) { return n != 1; }), 0);
    for (const qint64 id : nowe)
        EXPECT_EQ(widziane.value(id), 1) << id;
    q.Close();
}

TEST_F(KursorStrony, AHalfReadListLetsAnotherConnectionCommitAndGoesOnWithItsRows)
{
    q.SetSQL(QStringLiteral("select * from kartoteka order by nazwisko, imie"));
    q.Open();
    q.SetRecNo(kWiersze / 2);
    ASSERT_FALSE(q.AllFetched());
    const QString przed = q.FieldByName(QStringLiteral("NAZWISKO")).AsString();

    mir::DbConnection druga;
    QString blad;
    ASSERT_TRUE(druga.Open(plik, kKlucz, false, &blad)) << blad.toStdString();
    sqlite3_busy_timeout(druga.Handle(), 100);
    {
        mir::DbTransaction t(druga);
        ASSERT_TRUE(t.Started()) << druga.LastError().toStdString();
        ASSERT_TRUE(druga.Exec(QStringLiteral("INSERT INTO kartoteka (NAZWISKO) VALUES ('ŻŻŻ ostatni')"), &blad));
        ASSERT_TRUE(druga.Exec(QStringLiteral("UPDATE kartoteka SET UWAGI = 'druga' WHERE IDKARTY = 1"), &blad));
        EXPECT_TRUE(t.Commit(&blad)) << blad.toStdString();
    }
    // A row after those held arrives with the rest; the cursor stays where it was.
    QSignalSpy odnowa(&q, &TADOQuery::DataReset);
    EXPECT_EQ(q.FieldByName(QStringLiteral("NAZWISKO")).AsString(), przed);
    QSet<qint64> widziane;
    QString ostatnie;
    for (q.First(); !q.Eof(); q.Next()) {
        widziane.insert(q.FieldByName(QStringLiteral("IDKARTY")).AsLargeInt());
        ostatnie = q.FieldByName(QStringLiteral("NAZWISKO")).AsString();
    }
    EXPECT_EQ(widziane.size(), kWiersze + 1);
    EXPECT_EQ(ostatnie, QStringLiteral("ŻŻŻ ostatni"));
    EXPECT_LE(odnowa.count(), 1);
    // And the other way round: the list, read to its end, holds no lock either.
    {
        mir::DbTransaction t(druga);
        ASSERT_TRUE(t.Started()) << druga.LastError().toStdString();
        EXPECT_TRUE(t.Commit(&blad)) << blad.toStdString();
    }
}

}  // namespace
