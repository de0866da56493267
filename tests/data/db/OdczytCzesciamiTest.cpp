// A long read in parts: the rows in the order one statement gives, whatever the parts' size and the ties,
// NULLs and letter cases at their edges, and another connection's commit going through while it runs.
#include "DbTestPomoc.h"

#include "data/db/OdczytCzesciami.h"
#include "data/db/OdczytObok.h"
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

// A read of what its Przed makes (a temporary table) takes the open database's kept reading connection, and
// holds it alone for all its parts: another read at once, the database closed or its key changed meanwhile, the
// read stopped, each read still gives its own rows exactly, and the kept connection is left with no temporary
// table once a read has read its rows.
TEST_F(OdczytCzesciamiTest, PrzedNaPolaczeniuBazy)
{
    mir::OdczytCzesciami::UstawWierszeCzesci(5);
    QByteArray klucz = kKlucz;
    // A read of the patients up to `do_` through a temporary table its Przed makes; `przed` gets the
    // connection it ran on and whether that one was marked as the database's kept one.
    struct Przed {
        sqlite3* polaczenie = nullptr;
        bool oznaczone = false;
    };
    const auto zapytanie = [](int do_, Przed& przed) {
        mir::OdczytCzesciami::Zapytanie z;
        z.Kolumny = QStringLiteral("id");
        z.Zrodlo = QStringLiteral("from temp.lista");
        z.Porzadek = {{QStringLiteral("id")}};
        z.Przed = [do_, &przed](mir::DbConnection& d) {
            przed.polaczenie = d.Handle();
            bool ok = false;
            przed.oznaczone =
                d.Scalar(QStringLiteral("select count(*) from sqlite_temp_master where name = 'znacznik'"), {}, &ok).toInt() == 1;
            QString blad;
            if (!d.Exec(QStringLiteral("drop table if exists temp.lista"), {}, &blad)
                || !d.Exec(QStringLiteral("create temp table lista as select IDKARTY as id from kartoteka where IDKARTY <= ?"),
                           {do_}, &blad))
                throw mir::DbError(blad);
        };
        return z;
    };
    const auto reszta = [](mir::OdczytCzesciami& q, QList<qint64>& id) {
        while (q.Nastepny())
            id << q.Liczba(0);
    };
    const auto wszystkie = [](int do_) {
        QList<qint64> w;
        for (int i = 1; i <= do_; ++i)
            w << i;
        return w;
    };
    // Until the kept connection is free: a read that ended drops its tables there meanwhile.
    const auto czekaj = [this] {
        const std::shared_ptr<mir::DrugiePolaczenie> trzymane = db.PolaczenieObok();
        QElapsedTimer t;
        t.start();
        while (!trzymane->Zajmij() && t.elapsed() < 20000)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        trzymane->Zwolnij(nullptr);
    };
    // The kept connection, once free: the temporary tables it holds, the connection.
    const auto wolne = [this, &czekaj](QStringList& tabele) {
        czekaj();
        sqlite3* h = nullptr;
        mir::OdczytObok o(&db, [&](mir::DbConnection& d) {
            h = d.Handle();
            mir::PrzegladZapytania r(d, QStringLiteral("select name from sqlite_temp_master order by name"));
            while (r.Nastepny())
                tabele << r.Tekst(0);
            return true;
        });
        EXPECT_TRUE(o.Zakoncz());
        return h;
    };
    struct Przypadek {
        const char* opis;
        // Run after the read's first part; false when the read is then expected to be stopped.
        std::function<bool()> meanwhile;
    };
    const Przypadek przypadki[] = {
        {"alone", [] { return true; }},
        {"another read with its own table at once, and a read beside",
         [&] {
             Przed drugi;
             mir::OdczytCzesciami q(db, zapytanie(12, drugi), [] { return true; });
             QList<qint64> id;
             reszta(q, id);
             EXPECT_TRUE(q.Ok()) << q.Blad().toStdString();
             EXPECT_EQ(id, wszystkie(12));
             EXPECT_FALSE(drugi.oznaczone) << "two reads on the kept connection";
             bool widzi = true;
             mir::OdczytObok o(&db, [&](mir::DbConnection& d) {
                 bool ok = false;
                 widzi = d.Scalar(QStringLiteral("select count(*) from sqlite_temp_master"), {}, &ok).toInt() > 0;
                 return ok;
             });
             EXPECT_TRUE(o.Zakoncz());
             EXPECT_FALSE(widzi) << "a read beside on the held connection";
             return true;
         }},
        {"the database closed and opened again",
         [&] {
             db.Close();
             EXPECT_TRUE(db.Open(plik, klucz));
             return true;
         }},
        {"the database's key changed",
         [&] {
             klucz = klucz == kKlucz ? QByteArrayLiteral("Inne-Haslo_2") : kKlucz;
             EXPECT_TRUE(db.Rekey(klucz));
             return true;
         }},
        {"stopped", [] { return false; }},
    };
    const int n = int(db.Scalar(QStringLiteral("select count(*) from kartoteka")).toInt());
    ASSERT_GT(n, 20);
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        czekaj();
        {
            mir::OdczytObok znacz(&db, [](mir::DbConnection& d) {
                return d.Exec(QStringLiteral("create temp table if not exists znacznik (x)"));
            });
            ASSERT_TRUE(znacz.Zakoncz());
        }
        Przed przed;
        std::atomic<bool> dalej{true};
        QList<qint64> id;
        bool ok = false, przerwany = false;
        {
            mir::OdczytCzesciami q(db, zapytanie(n, przed), [&dalej] { return dalej.load(); });
            ASSERT_TRUE(q.Nastepny());
            id << q.Liczba(0);
            // The key's derivation once: no connection opened for this read.
            EXPECT_EQ(OtwarteDeskryptory(plik), 2);
            dalej = p.meanwhile();
            reszta(q, id);
            ok = q.Ok();
            przerwany = q.Przerwany();
        }
        EXPECT_TRUE(przed.oznaczone) << "not read on the database's kept connection";
        if (przerwany) {
            EXPECT_FALSE(dalej);
            EXPECT_EQ(id, wszystkie(int(id.size())));
        } else {
            EXPECT_TRUE(ok);
            EXPECT_EQ(id, wszystkie(n));
        }
        QStringList tabele;
        sqlite3* h = wolne(tabele);
        // A stopped read runs no statement more: what it made is dropped by the next read's Przed.
        if (!przerwany)
            EXPECT_TRUE(tabele.isEmpty()) << tabele.join(u',').toStdString();
        // Nothing of the read is left open beside the database's two connections.
        EXPECT_EQ(OtwarteDeskryptory(plik), 2);
        // The next read takes the kept connection, and reads its own rows from it.
        Przed nastepny;
        mir::OdczytCzesciami q(db, zapytanie(7, nastepny), [] { return true; });
        QList<qint64> w;
        reszta(q, w);
        EXPECT_TRUE(q.Ok()) << q.Blad().toStdString();
        EXPECT_EQ(w, wszystkie(7));
        EXPECT_EQ(nastepny.polaczenie, h);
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
