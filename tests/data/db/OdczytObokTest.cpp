// A read beside the caller's: on a connection and a thread of its own, reading what the caller's connection
// has committed; when it cannot be done there, the caller is told to do it itself.
#include "DbTestPomoc.h"

#include "data/db/OdczytObok.h"
#include "data/db/PrzegladZapytania.h"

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

}  // namespace
}  // namespace mirtest
