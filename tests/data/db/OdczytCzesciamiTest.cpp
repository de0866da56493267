// A long read in parts: the rows in the order one statement gives, whatever the parts' size and the ties,
// NULLs and letter cases at their edges, and another connection's commit going through while it runs.
#include "DbTestPomoc.h"

#include "data/db/OdczytCzesciami.h"
#include "data/db/PrzegladZapytania.h"

#include <QtCore/QElapsedTimer>

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace mirtest {
namespace {

class OdczytCzesciamiTest : public BazaTestowa {
protected:
    void SetUp() override
    {
        BazaTestowa::SetUp();
        // Ties of every order column: equal names in other letter cases, NULLs, equal dates.
        const char* nazwiska[] = {"Nowak", "nowak", "NOWAK", nullptr, "Żak", "Łukasz", "Lis", "lis", nullptr, "Ćwik",
                                  "Nowak", "Zając", "Źrebiec", "Lis", "Ąbel"};
        const char* imiona[] = {"Jan", "Jan", "Ewa", "Anna", nullptr, "Jan", "Ola", "Ola", nullptr, "Ewa"};
        const char* daty[] = {"2020-01-01 00:00:00", "2020-01-01 00:00:00", nullptr, "2019-05-05 10:00:00"};
        int n = 0;
        for (int powtorka = 0; powtorka < 3; ++powtorka)
            for (const char* nazwisko : nazwiska) {
                const char* imie = imiona[n % 10];
                const char* data = daty[n % 4];
                ++n;
                QString blad;
                ASSERT_TRUE(db.Exec(QStringLiteral("INSERT INTO kartoteka (NAZWISKO, IMIE, DATA_UR) VALUES (?,?,?)"),
                                    {nazwisko ? QVariant(QString::fromUtf8(nazwisko)) : QVariant(),
                                     imie ? QVariant(QString::fromUtf8(imie)) : QVariant(),
                                     data ? QVariant(QString::fromLatin1(data)) : QVariant()},
                                    &blad))
                    << blad.toStdString();
            }
        poprzednie_ = mir::OdczytCzesciami::UstawWierszeCzesci(4096);
    }
    void TearDown() override { mir::OdczytCzesciami::UstawWierszeCzesci(poprzednie_); }

    static QString Wiersz(const mir::WierszZapytania& q)
    {
        return q.Tekst(0) + QLatin1Char('|') + (q.Pusta(1) ? QStringLiteral("NULL") : q.Tekst(1)) + QLatin1Char('|')
               + (q.Pusta(2) ? QStringLiteral("NULL") : q.Tekst(2)) + QLatin1Char('|') + q.Tekst(3);
    }

    int poprzednie_ = 0;
};

mir::OdczytCzesciami::Zapytanie Zapytanie(const QList<mir::KolumnaPorzadku>& porzadek)
{
    mir::OdczytCzesciami::Zapytanie z;
    z.Kolumny = QStringLiteral("IDKARTY, NAZWISKO, IMIE, DATA_UR");
    z.Zrodlo = QStringLiteral("from kartoteka");
    z.Warunek = QStringLiteral("IDKARTY <> ?");
    z.Parametry = {7};
    z.Porzadek = porzadek;
    return z;
}

QString OrderBy(const QList<mir::KolumnaPorzadku>& porzadek)
{
    QStringList w;
    for (const auto& k : porzadek)
        w << k.Wyrazenie + (k.Malejaco ? QStringLiteral(" desc") : QString());
    return w.join(QStringLiteral(", "));
}

TEST_F(OdczytCzesciamiTest, PorzadekJakJednegoZapytaniaPrzyKazdejWielkosciCzesci)
{
    using K = mir::KolumnaPorzadku;
    const QList<QList<K>> porzadki = {
        {{QStringLiteral("NAZWISKO")}, {QStringLiteral("IMIE")}, {QStringLiteral("IDKARTY")}},
        {{QStringLiteral("NAZWISKO"), true}, {QStringLiteral("IMIE"), true}, {QStringLiteral("IDKARTY"), true}},
        {{QStringLiteral("DATA_UR"), true}, {QStringLiteral("IDKARTY"), true}},
        {{QStringLiteral("DATA_UR")}, {QStringLiteral("NAZWISKO"), true}, {QStringLiteral("IDKARTY")}},
        {{QStringLiteral("IMIE"), true}, {QStringLiteral("DATA_UR")}, {QStringLiteral("IDKARTY")}},
        {{QStringLiteral("NAZWISKO collate binary")}, {QStringLiteral("IDKARTY")}},
        {{QStringLiteral("IDKARTY"), true}},
        // The first column of a table, its index giving each statement its bound; one without an index.
        {{QStringLiteral("kartoteka.NAZWISKO")}, {QStringLiteral("IMIE")}, {QStringLiteral("IDKARTY")}},
        {{QStringLiteral("kartoteka.DATA_UR")}, {QStringLiteral("IDKARTY")}},
    };
    for (const auto& porzadek : porzadki) {
        const mir::OdczytCzesciami::Zapytanie z = Zapytanie(porzadek);
        QStringList oczekiwane;
        {
            mir::PrzegladZapytania q(db,
                                     QStringLiteral("select ") + z.Kolumny + QLatin1Char(' ') + z.Zrodlo
                                         + QStringLiteral(" where ") + z.Warunek + QStringLiteral(" order by ")
                                         + OrderBy(porzadek),
                                     z.Parametry);
            while (q.Nastepny())
                oczekiwane << Wiersz(q);
            ASSERT_TRUE(q.Ok()) << q.Blad().toStdString();
        }
        ASSERT_EQ(oczekiwane.size(), 44);
        for (int czesc : {1, 2, 3, 7, 4096})
            for (bool obok : {false, true}) {
                mir::OdczytCzesciami::UstawWierszeCzesci(czesc);
                mir::OdczytCzesciami q(db, z, obok ? std::function<bool()>([] { return true; }) : nullptr);
                QStringList przeczytane;
                bool zaKoncem = true;  // no column past the caller's, where the order's columns are kept
                while (q.Nastepny()) {
                    przeczytane << Wiersz(q);
                    const int k = q.LiczbaKolumn();
                    zaKoncem = zaKoncem && k == 4 && q.Pusta(k) && q.Tekst(k).isEmpty() && q.Typ(k) == SQLITE_NULL;
                }
                EXPECT_TRUE(zaKoncem);
                EXPECT_TRUE(q.Ok()) << q.Blad().toStdString();
                EXPECT_EQ(przeczytane, oczekiwane) << OrderBy(porzadek).toStdString() << " part " << czesc
                                                   << (obok ? " beside" : "");
            }
    }
}

TEST_F(OdczytCzesciamiTest, ZapisInnegoPolaczeniaPrzechodziWTrakcieOdczytu)
{
    mir::OdczytCzesciami::UstawWierszeCzesci(5);
    mir::DbConnection inne;
    ASSERT_TRUE(inne.Open(plik, kKlucz, false));
    for (bool obok : {false, true}) {
        mir::OdczytCzesciami q(db, Zapytanie({{QStringLiteral("IDKARTY")}}),
                               obok ? std::function<bool()>([] { return true; }) : nullptr);
        QList<qint64> id;
        ASSERT_TRUE(q.Nastepny());
        id << q.Liczba(0);
        // Another station saves while the read is under way: at once, not after the busy timeout.
        QElapsedTimer t;
        t.start();
        QString blad;
        EXPECT_TRUE(inne.Exec(QStringLiteral("UPDATE kartoteka SET UWAGI = 'x' WHERE IDKARTY = 40"), &blad))
            << blad.toStdString();
        EXPECT_TRUE(inne.Exec(QStringLiteral("DELETE FROM kartoteka WHERE IDKARTY = 1"), &blad)) << blad.toStdString();
        EXPECT_TRUE(inne.Exec(QStringLiteral("INSERT INTO kartoteka (NAZWISKO) VALUES ('Nowy')"), &blad))
            << blad.toStdString();
        EXPECT_LT(t.elapsed(), 5000);
        while (q.Nastepny())
            id << q.Liczba(0);
        ASSERT_TRUE(q.Ok());
        // No row twice, the new row after the last one read.
        QList<qint64> bezPowtorek = id;
        std::sort(bezPowtorek.begin(), bezPowtorek.end());
        bezPowtorek.erase(std::unique(bezPowtorek.begin(), bezPowtorek.end()), bezPowtorek.end());
        EXPECT_EQ(bezPowtorek, id);
        EXPECT_EQ(id.last(), db.Scalar(QStringLiteral("select max(IDKARTY) from kartoteka")).toLongLong());
    }
}

TEST_F(OdczytCzesciamiTest, WTransakcjiWidziSwojeZmiany)
{
    mir::OdczytCzesciami::UstawWierszeCzesci(3);
    mir::DbTransaction t(db);
    ASSERT_TRUE(t.Started());
    ASSERT_TRUE(db.Exec(QStringLiteral("INSERT INTO kartoteka (NAZWISKO) VALUES ('Niezatwierdzony')")));
    mir::OdczytCzesciami q(db, Zapytanie({{QStringLiteral("IDKARTY")}}), [] { return true; });
    QStringList nazwiska;
    while (q.Nastepny())
        nazwiska << q.Tekst(1);
    EXPECT_TRUE(q.Ok());
    EXPECT_EQ(nazwiska.size(), 45);
    EXPECT_EQ(nazwiska.last(), QStringLiteral("Niezatwierdzony"));
}

// The statements of a read slowed, and the most steps one of them took.
std::atomic<qint64> najwiecejKrokow{0};
int Krok(void*)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return 0;
}
int Profil(unsigned, void*, void* p, void*)
{
    const qint64 kroki = sqlite3_stmt_status(static_cast<sqlite3_stmt*>(p), SQLITE_STMTSTATUS_VM_STEP, 0);
    najwiecejKrokow = std::max<qint64>(najwiecejKrokow, kroki);
    return 0;
}

// A condition few rows or none match: each statement reads the rows up to a bound from the order's index, never
// the rest of the table, so that a part ends at its time with no row (and the read goes on after it); the rows
// are those of one select.
TEST_F(OdczytCzesciamiTest, WarunekBezTrafienNieCzytaTabeliJednymPoleceniem)
{
    ASSERT_TRUE(db.Exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 400) "
                                       "insert into kartoteka (NAZWISKO, IMIE) select 'Pacjent ' || (10000 + i), "
                                       "case when i % 150 = 149 then 'Rzadkie' else 'Jan' end from n")));
    struct Przypadek {
        const char* opis;
        QString warunek;
        int wierszy;
    };
    const Przypadek przypadki[] = {
        {"none", QStringLiteral("IMIE = 'Nikt'"), 0},
        {"two far apart", QStringLiteral("IMIE = 'Rzadkie'"), 2},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        mir::OdczytCzesciami::Zapytanie z = Zapytanie({{QStringLiteral("kartoteka.NAZWISKO")}, {QStringLiteral("IDKARTY")}});
        z.Warunek = p.warunek;
        z.Parametry = {};
        QStringList oczekiwane;
        najwiecejKrokow = 0;
        sqlite3_trace_v2(db.Handle(), SQLITE_TRACE_PROFILE, Profil, nullptr);
        {
            mir::PrzegladZapytania q(db, QStringLiteral("select ") + z.Kolumny + QLatin1Char(' ') + z.Zrodlo
                                             + QStringLiteral(" where ") + z.Warunek
                                             + QStringLiteral(" order by kartoteka.NAZWISKO, IDKARTY"));
            while (q.Nastepny())
                oczekiwane << Wiersz(q);
        }
        const qint64 calosc = najwiecejKrokow;
        ASSERT_EQ(oczekiwane.size(), p.wierszy);
        najwiecejKrokow = 0;
        mir::OdczytCzesciami::UstawWierszeCzesci(50);
        // A bounded statement takes longer than a part's time: the parts between two matching rows end empty.
        sqlite3_progress_handler(db.Handle(), 100, Krok, nullptr);
        QStringList przeczytane;
        {
            mir::OdczytCzesciami q(db, z);
            while (q.Nastepny())
                przeczytane << Wiersz(q);
            EXPECT_TRUE(q.Ok()) << q.Blad().toStdString();
        }
        sqlite3_progress_handler(db.Handle(), 0, nullptr, nullptr);
        sqlite3_trace_v2(db.Handle(), 0, nullptr, nullptr);
        EXPECT_EQ(przeczytane, oczekiwane);
        EXPECT_LT(najwiecejKrokow * 3, calosc) << najwiecejKrokow << " steps of " << calosc;
    }
}

TEST_F(OdczytCzesciamiTest, PrzerwanyIBlad)
{
    mir::OdczytCzesciami::UstawWierszeCzesci(2);
    int tury = 0;
    mir::OdczytCzesciami q(db, Zapytanie({{QStringLiteral("IDKARTY")}}), [&tury] { return ++tury < 3; });
    int wiersze = 0;
    while (q.Nastepny())
        ++wiersze;
    EXPECT_TRUE(q.Przerwany());
    EXPECT_FALSE(q.Ok());
    EXPECT_LT(wiersze, 44);

    mir::OdczytCzesciami::Zapytanie zly = Zapytanie({{QStringLiteral("IDKARTY")}});
    zly.Zrodlo = QStringLiteral("from nie_ma_tabeli");
    mir::OdczytCzesciami b(db, zly);
    EXPECT_FALSE(b.Nastepny());
    EXPECT_FALSE(b.Ok());
    EXPECT_FALSE(b.Przerwany());
    EXPECT_FALSE(b.Blad().isEmpty());
}

}  // namespace
}  // namespace mirtest
