// A read beside the caller's: on a connection and a thread of its own, reading what the caller's connection
// has committed; when it cannot be done there, the caller is told to do it itself.
#include "DbTestPomoc.h"

#include "data/db/OdczytObok.h"
#include "data/db/PrzegladZapytania.h"
#include "data/db/TADOQuery.h"

#include <QtCore/QElapsedTimer>

#include <sqlcipher/sqlite3.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace mirtest {
namespace {

using OdczytObokTest = BazaTestowa;

QStringList Nazwiska(mir::DbConnection& db)
{
    QStringList w;
    mir::PrzegladZapytania q(db, QStringLiteral("select NAZWISKO from kartoteka order by NAZWISKO"));
    while (q.Nastepny())
        w << q.Tekst(0);
    return w;
}

TEST_F(OdczytObokTest, CzytaNaWlasnymPolaczeniuIWatku)
{
    DodajPacjenta(QStringLiteral("Żak"), QStringLiteral("Jan"));
    DodajPacjenta(QStringLiteral("Adamska"), QStringLiteral("Ewa"));
    QStringList przeczytane;
    std::thread::id watek;
    const mir::DbConnection* polaczenie = nullptr;
    mir::OdczytObok obok(&db, [&](mir::DbConnection& drugie) {
        watek = std::this_thread::get_id();
        polaczenie = &drugie;
        przeczytane = Nazwiska(drugie);
        return true;
    });
    // The caller's own connection stays usable meanwhile.
    EXPECT_EQ(Nazwiska(db), (QStringList{QStringLiteral("Adamska"), QStringLiteral("Żak")}));
    ASSERT_TRUE(obok.Zakoncz());
    EXPECT_EQ(przeczytane, (QStringList{QStringLiteral("Adamska"), QStringLiteral("Żak")}));
    EXPECT_NE(watek, std::this_thread::get_id());
    EXPECT_NE(polaczenie, &db);
    EXPECT_TRUE(obok.Zakoncz());  // waiting again tells the same
}

// SQLite's count of its memory takes one lock of the whole process at every allocation, which readers on two
// threads then wait for: it is off before SQLite starts, so nothing is counted.
TEST_F(OdczytObokTest, PamiecBezWspolnegoLicznika)
{
    DodajPacjenta(QStringLiteral("Adamska"), QStringLiteral("Ewa"));
    mir::OdczytObok obok(&db, [](mir::DbConnection& drugie) { return !Nazwiska(drugie).isEmpty(); });
    EXPECT_FALSE(Nazwiska(db).isEmpty());
    EXPECT_TRUE(obok.Zakoncz());
    EXPECT_EQ(sqlite3_memory_used(), 0);
}

TEST_F(OdczytObokTest, GdyNieMoznaWykonujeWywolujacy)
{
    mir::DbConnection zamkniete;
    struct Przypadek {
        const char* opis;
        const mir::DbConnection* db;
        std::function<bool(mir::DbConnection&)> praca;
        bool uruchomiona;
    };
    int uruchomienia = 0;
    const auto udana = [&](mir::DbConnection&) { ++uruchomienia; return true; };
    const Przypadek przypadki[] = {
        {"bez połączenia", nullptr, udana, false},
        {"połączenie zamknięte", &zamkniete, udana, false},
        {"praca zwraca false", &db, [&](mir::DbConnection&) { ++uruchomienia; return false; }, true},
        {"praca rzuca wyjątek",
         &db,
         [&](mir::DbConnection&) -> bool {
             ++uruchomienia;
             throw std::runtime_error("odczyt");
         },
         true},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        uruchomienia = 0;
        std::atomic<int> konce{0};
        mir::OdczytObok obok(p.db, p.praca, [&konce] { ++konce; });
        EXPECT_EQ(obok.Uruchomiony(), p.uruchomiona);
        EXPECT_FALSE(obok.Zakoncz());
        EXPECT_EQ(uruchomienia, p.uruchomiona ? 1 : 0);
        // A caller waiting for results as they come is told the work is over however it ended.
        EXPECT_EQ(konce, p.uruchomiona ? 1 : 0);
    }
}

// Waited for with the caller's connection, work not done beside is done there, once; work done beside is not
// done again.
TEST_F(OdczytObokTest, NiewykonanaObokWykonujeSieTutaj)
{
    DodajPacjenta(QStringLiteral("Adamska"), QStringLiteral("Ewa"));
    for (const bool obok : {false, true}) {
        SCOPED_TRACE(obok);
        QList<const mir::DbConnection*> polaczenia;
        QStringList przeczytane;
        mir::OdczytObok odczyt(obok ? &db : nullptr, [&](mir::DbConnection& d) {
            polaczenia << &d;
            przeczytane = Nazwiska(d);
            return true;
        });
        EXPECT_TRUE(odczyt.Zakoncz(db));
        ASSERT_EQ(polaczenia.size(), 1);
        EXPECT_EQ(polaczenia.first() == &db, !obok);
        EXPECT_EQ(przeczytane, QStringList{QStringLiteral("Adamska")});
    }
}

// Changes the caller has not committed are not seen beside it: the reason a caller inside a transaction
// reads on its own connection.
TEST_F(OdczytObokTest, NieWidziZmianNiezatwierdzonych)
{
    DodajPacjenta(QStringLiteral("Adamska"), QStringLiteral("Ewa"));
    ASSERT_TRUE(db.Exec(QStringLiteral("BEGIN")));
    DodajPacjenta(QStringLiteral("Nowak"), QStringLiteral("Jan"));
    ASSERT_TRUE(db.InTransaction());
    QStringList przeczytane;
    mir::OdczytObok obok(&db, [&](mir::DbConnection& drugie) {
        przeczytane = Nazwiska(drugie);
        return true;
    });
    ASSERT_TRUE(obok.Zakoncz());
    EXPECT_EQ(przeczytane, QStringList{QStringLiteral("Adamska")});
    ASSERT_TRUE(db.Exec(QStringLiteral("COMMIT")));
}

// The fields and rows of a query, with their names and types.
QStringList Wiersze(mir::TADOQuery& q)
{
    QStringList w;
    for (int i = 0; i < q.FieldCount(); ++i)
        w << q.Fields(i).FieldName() + QLatin1Char(':') + QString::number(int(q.Fields(i).DataType()));
    for (q.First(); !q.Eof(); q.Next()) {
        QStringList wiersz;
        for (int i = 0; i < q.FieldCount(); ++i)
            wiersz << (q.Fields(i).IsNull() ? QStringLiteral("NULL") : q.Fields(i).AsString());
        w << wiersz.join(QLatin1Char('|'));
    }
    return w;
}

// A select opened beside gives the query the fields and rows Open gives it; inside a transaction, and for a
// statement the second connection cannot run (a temporary table of this one), it runs here.
TEST_F(OdczytObokTest, OtworzObokJakOpen)
{
    for (const char* n : {"Żak", "Adamska", "Nowak", "adamska"})
        DodajPacjenta(QString::fromUtf8(n), QStringLiteral("Ewa"), n[0] == 'N' ? 1 : 0);
    ASSERT_TRUE(db.Exec(QStringLiteral("create temp table tylko_tu (x integer)")));
    ASSERT_TRUE(db.Exec(QStringLiteral("insert into tylko_tu values (7)")));
    struct Przypadek {
        const char* opis;
        QString sql;
        QVariantList parametry;
        bool wTransakcji;
    };
    const Przypadek przypadki[] = {
        {"grupy", QStringLiteral("select upper(NAZWISKO) as n, count(*) as ile, sum(ARCHIWUM) as suma from kartoteka "
                                 "where ARCHIWUM >= ? group by upper(NAZWISKO) order by n"), {0}, false},
        {"porządek PL_CI", QStringLiteral("select * from kartoteka order by NAZWISKO collate PL_CI, IDKARTY"), {}, false},
        {"parametr z nazwą", QStringLiteral("select NAZWISKO from kartoteka where ARCHIWUM = :ARCH"), {1}, false},
        {"bez wierszy", QStringLiteral("select NAZWISKO, 1 + 1 as dwa from kartoteka where IDKARTY < 0"), {}, false},
        {"tabela tymczasowa", QStringLiteral("select x, x * 2 as y from tylko_tu"), {}, false},
        {"w transakcji", QStringLiteral("select NAZWISKO from kartoteka order by IDKARTY"), {}, true},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        if (p.wTransakcji) {
            ASSERT_TRUE(db.Exec(QStringLiteral("BEGIN")));
            DodajPacjenta(QStringLiteral("Niezatwierdzony"), QStringLiteral("Jan"));
        }
        mir::TADOQuery q(&db);
        q.SetSQL(p.sql);
        q.SetParams(p.parametry);
        q.Open();
        const QStringList oczekiwane = Wiersze(q);
        q.Close();
        ASSERT_TRUE(mir::OtworzObok(q, [] { return true; }));
        EXPECT_TRUE(q.Active());
        EXPECT_EQ(Wiersze(q).join(QLatin1Char('\n')).toStdString(), oczekiwane.join(QLatin1Char('\n')).toStdString());
        EXPECT_EQ(q.RecordCount(), oczekiwane.size() - q.FieldCount());
        if (p.wTransakcji) {
            EXPECT_TRUE(oczekiwane.contains(QStringLiteral("Niezatwierdzony")));
            q.Close();
            ASSERT_TRUE(db.Exec(QStringLiteral("ROLLBACK")));
        }
    }
}

// Stopped at its first turn, a long select beside ends at once: its statement is interrupted, the query closed.
TEST_F(OdczytObokTest, OtworzObokPrzerwane)
{
    mir::TADOQuery q(&db);
    q.SetSQL(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 30000000) "
                            "select count(*) from n"));
    int tur = 0;
    QElapsedTimer zegar;
    zegar.start();
    EXPECT_FALSE(mir::OtworzObok(q, [&] { return ++tur < 1; }));
    EXPECT_LT(zegar.elapsed(), 1000);
    EXPECT_EQ(tur, 1);
    EXPECT_FALSE(q.Active());
}

}  // namespace
}  // namespace mirtest
