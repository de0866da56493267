// A read beside the caller's: on a connection and a thread of its own, reading what the caller's connection
// has committed; when it cannot be done there, the caller is told to do it itself.
#include "DbTestPomoc.h"

#include "data/db/OdczytObok.h"
#include "data/db/PrzegladZapytania.h"
#include "data/db/TADOQuery.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <sqlcipher/sqlite3.h>

#include <atomic>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <unistd.h>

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

// Stopped at a turn, a long select beside ends at once: its statement is interrupted, the query closed. At the
// first turn the reading connection may not be open yet; by the tenth the statement runs on it. The next read
// beside runs there.
TEST_F(OdczytObokTest, OtworzObokPrzerwane)
{
    DodajPacjenta(QStringLiteral("Adamska"), QStringLiteral("Ewa"));
    for (const int stop : {1, 10}) {
        SCOPED_TRACE(stop);
        mir::TADOQuery q(&db);
        // Some seconds of work in one step of SQLite, beyond the ten turns.
        q.SetSQL(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 100000000) "
                                "select count(*) from n"));
        int tur = 0;
        QElapsedTimer zegar;
        zegar.start();
        qint64 przyStopie = -1;
        EXPECT_FALSE(mir::OtworzObok(q, [&] {
            if (++tur < stop)
                return true;
            przyStopie = zegar.elapsed();
            return false;
        }));
        EXPECT_LT(zegar.elapsed() - przyStopie, 1000) << "the statement went on after the stop";
        EXPECT_EQ(tur, stop);
        EXPECT_FALSE(q.Active());
        QStringList przeczytane;
        mir::OdczytObok obok(&db, [&](mir::DbConnection& drugie) {
            przeczytane = Nazwiska(drugie);
            return true;
        });
        EXPECT_TRUE(obok.Zakoncz()) << "the next read beside failed";
        EXPECT_EQ(przeczytane, QStringList{QStringLiteral("Adamska")});
    }
}

// Reads beside one after another share one reading connection, opened by the first: a short select then takes
// well under the key's derivation, which opening a connection costs, and what the first read took into its
// page cache is not read from the file again.
TEST_F(OdczytObokTest, JednoPolaczenieDoOdczytuNaBaze)
{
    ASSERT_TRUE(db.Exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 3000) "
                                       "insert into kartoteka (NAZWISKO, IMIE, UWAGI) select 'Nowak ' || i, 'Jan', "
                                       "printf('%.200c', 'x') from n")));
    const auto odczyt = [this](const QString& sql, const QVariantList& parametry = {}) {
        mir::TADOQuery q(&db);
        q.SetSQL(sql);
        q.SetParams(parametry);
        EXPECT_TRUE(mir::OtworzObok(q, [] { return true; }));
        return q.Fields(0).AsString();
    };
    EXPECT_EQ(odczyt(QStringLiteral("select ?1"), {7}), QStringLiteral("7"));
    EXPECT_EQ(OtwarteDeskryptory(plik), 2) << "the reading connection is not kept";

    // The key's derivation: what opening a connection to the file costs, the least of three.
    qint64 klucza = std::numeric_limits<qint64>::max();
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer zegar;
        zegar.start();
        mir::DbConnection inne;
        ASSERT_TRUE(inne.Open(plik, kKlucz));
        klucza = std::min(klucza, zegar.elapsed());
    }
    // Twenty selects, the best of three rounds: a busy machine's pauses are not the reads'.
    qint64 dwadziescia = std::numeric_limits<qint64>::max();
    for (int runda = 0; runda < 3; ++runda) {
        QElapsedTimer zegar;
        zegar.start();
        for (int i = 0; i < 20; ++i)
            ASSERT_EQ(odczyt(QStringLiteral("select ?1"), {i}), QString::number(i));
        dwadziescia = std::min(dwadziescia, zegar.elapsed());
    }
    RecordProperty("ms_20_selectow_obok", int(dwadziescia));
    RecordProperty("ms_otwarcia_polaczenia", int(klucza));
    EXPECT_LT(dwadziescia, klucza) << "20 selects beside took " << dwadziescia << " ms, a connection's opening "
                                   << klucza << " ms";

    // The second read of the table takes every page from the cache.
    const auto chybione = [](mir::DbConnection& d) {
        int teraz = 0, najwiecej = 0;
        sqlite3_db_status(d.Handle(), SQLITE_DBSTATUS_CACHE_MISS, &teraz, &najwiecej, 0);
        return teraz;
    };
    int chybionych[2] = {-1, -1};
    for (int& c : chybionych) {
        mir::OdczytObok obok(&db, [&](mir::DbConnection& drugie) {
            const int przed = chybione(drugie);
            mir::PrzegladZapytania q(drugie, QStringLiteral("select count(*), sum(length(UWAGI)) from kartoteka"));
            EXPECT_TRUE(q.Nastepny());
            EXPECT_EQ(q.Liczba(0), 3000);
            c = chybione(drugie) - przed;
            return true;
        });
        ASSERT_TRUE(obok.Zakoncz());
    }
    EXPECT_GT(chybionych[0], 100);
    EXPECT_EQ(chybionych[1], 0);
}

// Two reads at once each have a connection of their own; once both are over, one connection is kept.
TEST_F(OdczytObokTest, DwaOdczytyNaraz)
{
    DodajPacjenta(QStringLiteral("Adamska"), QStringLiteral("Ewa"));
    std::mutex m;
    std::condition_variable cv;
    int zaczete = 0;
    sqlite3* polaczenia[2] = {nullptr, nullptr};
    const auto praca = [&](int i) {
        return [&, i](mir::DbConnection& drugie) {
            std::unique_lock<std::mutex> l(m);
            polaczenia[i] = drugie.Handle();
            ++zaczete;
            cv.notify_all();
            // Each waits for the other to have begun: both run at once.
            const bool razem = cv.wait_for(l, std::chrono::seconds(20), [&] { return zaczete == 2; });
            l.unlock();
            return razem && Nazwiska(drugie) == QStringList{QStringLiteral("Adamska")};
        };
    };
    {
        mir::OdczytObok a(&db, praca(0)), b(&db, praca(1));
        EXPECT_TRUE(a.Zakoncz());
        EXPECT_TRUE(b.Zakoncz());
    }
    EXPECT_NE(polaczenia[0], polaczenia[1]);
    EXPECT_EQ(OtwarteDeskryptory(plik), 2);
}

// A read beside that left a statement in the middle of its rows, or a transaction open, keeps neither the
// file's lock nor its view of the file: this connection commits at once, and the next read beside sees it.
TEST_F(OdczytObokTest, PolaczenieDoOdczytuWidziZatwierdzone)
{
    DodajPacjenta(QStringLiteral("Adamska"), QStringLiteral("Ewa"));
    DodajPacjenta(QStringLiteral("Borowa"), QStringLiteral("Ewa"));
    struct Przypadek {
        const char* opis;
        std::function<void(mir::DbConnection&)> zostaw;
    };
    const Przypadek przypadki[] = {
        {"statement in the middle of its rows",
         [](mir::DbConnection& d) {
             sqlite3_stmt* s = d.CachedStatement("select NAZWISKO from kartoteka");
             ASSERT_NE(s, nullptr);
             ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
         }},
        {"transaction open",
         [](mir::DbConnection& d) {
             ASSERT_TRUE(d.Exec(QStringLiteral("BEGIN")));
             EXPECT_FALSE(Nazwiska(d).isEmpty());
         }},
    };
    // Not the ten seconds the program waits for a lock.
    sqlite3_busy_timeout(db.Handle(), 300);
    int dodane = 0;
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        mir::OdczytObok zostawia(&db, [&](mir::DbConnection& drugie) {
            p.zostaw(drugie);
            return true;
        });
        ASSERT_TRUE(zostawia.Zakoncz());
        QString blad;
        const QString nowy = QStringLiteral("Nowy %1").arg(++dodane);
        EXPECT_TRUE(db.Exec(QStringLiteral("INSERT INTO kartoteka (NAZWISKO, IMIE) VALUES (?, 'Jan')"), {nowy}, &blad))
            << blad.toStdString();
        QStringList przeczytane;
        mir::OdczytObok obok(&db, [&](mir::DbConnection& drugie) {
            przeczytane = Nazwiska(drugie);
            return true;
        });
        ASSERT_TRUE(obok.Zakoncz());
        EXPECT_TRUE(przeczytane.contains(nowy)) << przeczytane.join(u',').toStdString();
    }
}

// The reading connection goes with the database: closed when it closes, and another one reads a file opened
// next or the file with its new key.
TEST_F(OdczytObokTest, PolaczenieDoOdczytuZBaza)
{
    DodajPacjenta(QStringLiteral("Adamska"), QStringLiteral("Ewa"));
    const QString inny = katalog.filePath(QStringLiteral("inny.db"));
    {
        mir::DbConnection d;
        ASSERT_TRUE(d.Open(inny, kKlucz, true));
        ASSERT_TRUE(d.Exec(QString::fromUtf8(kSchemat)));
        ASSERT_TRUE(d.Exec(QStringLiteral("INSERT INTO kartoteka (NAZWISKO, IMIE) VALUES ('Inna', 'Anna')")));
    }
    const auto obok = [this] {
        QString w;
        mir::OdczytObok o(&db, [&w](mir::DbConnection& drugie) {
            w = Nazwiska(drugie).join(u',');
            return true;
        });
        EXPECT_TRUE(o.Zakoncz()) << "not read beside";
        return w.toStdString();
    };
    EXPECT_EQ(obok(), "Adamska");
    EXPECT_EQ(OtwarteDeskryptory(plik), 2);
    db.Close();
    EXPECT_EQ(OtwarteDeskryptory(plik), 0) << "the reading connection outlived the database's";

    ASSERT_TRUE(db.Open(plik, kKlucz));
    EXPECT_EQ(obok(), "Adamska");
    ASSERT_TRUE(db.Open(inny, kKlucz));
    EXPECT_EQ(obok(), "Inna");
    EXPECT_EQ(OtwarteDeskryptory(plik), 0);

    ASSERT_TRUE(db.Open(plik, kKlucz));
    EXPECT_EQ(obok(), "Adamska");
    ASSERT_TRUE(db.Rekey(QByteArrayLiteral("Inne-Haslo_2")));
    EXPECT_EQ(obok(), "Adamska");
}

}  // namespace
}  // namespace mirtest
