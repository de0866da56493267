// Two stations storing new patients at the same moment never get the same card number.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "BazaSlownikow.h"
#include "data/slowniki/RekordyPacjenta.h"

using slowniki_test::BazaSlownikow;
using slowniki_test::Klucz;

class NumeryKart : public BazaSlownikow {};

TEST_F(NumeryKart, TwoConnectionsInsertingAtOnceNeverCollide)
{
    // The unique index comes first: with it, a number handed out twice would make the second
    // insert fail instead of being stored silently.
    ASSERT_TRUE(UtworzIndeksNumeruKarty(db()));
    constexpr int kWatki = 2;
    constexpr int kNaWatek = 25;
    // Start gate: each thread counts itself in and spins until both are there, so that the inserts
    // overlap instead of running one after the other.
    std::atomic<int> gotowe{0};
    // One slot per thread, made before the threads start; each thread writes to its own slot, so
    // no lock is needed.
    std::vector<std::vector<int>> numery(kWatki);
    std::vector<QStringList> bledy(kWatki);

    auto stanowisko = [&](int nr) {
        // Each station: its own data module and connection on the same file.
        TMirDM dmStanowiska;
        QString blad;
        if (!dmStanowiska.ADOBazaMirovel.Open(Plik(), Klucz(), false, &blad)) {
            bledy[nr] << blad;
            // A station that fails to open still counts itself in, or the other one would wait at
            // the gate forever.
            ++gotowe;
            return;
        }
        ++gotowe;
        while (gotowe.load() < kWatki)
            std::this_thread::yield();
        for (int i = 0; i < kNaWatek; ++i) {
            const QString nazwisko = QStringLiteral("S%1-%2").arg(nr).arg(i);
            QString b;
            // The callback gets the number to store and reports a failed insert by throwing; the
            // caller sees that as a negative result with the text in b.
            const int numer = ZapiszZNastepnymNumeremKarty(
                dmStanowiska, QStringLiteral("K"),
                [&](int n) {
                    QString e;
                    if (!dmStanowiska.ADOBazaMirovel.Exec(
                            QStringLiteral("insert into kartoteka (NAZWISKO, PREFIXKARTY, NRKARTY) values (?, 'K', ?)"),
                            {nazwisko, n}, &e))
                        throw mir::DbError(e);
                },
                &b);
            if (numer < 0)
                bledy[nr] << b;
            else
                numery[nr].push_back(numer);
        }
    };
    std::vector<std::thread> watki;
    for (int nr = 0; nr < kWatki; ++nr)
        watki.emplace_back(stanowisko, nr);
    // The slots may be read after this point, when both threads have ended.
    for (std::thread& w : watki)
        w.join();

    for (int nr = 0; nr < kWatki; ++nr)
        EXPECT_TRUE(bledy[nr].isEmpty()) << nr << ": " << bledy[nr].join(QLatin1Char('\n')).toStdString();
    QSet<int> wszystkie;
    for (const auto& n : numery)
        for (int x : n)
            wszystkie.insert(x);
    EXPECT_EQ(wszystkie.size(), kWatki * kNaWatek);
    // Expected is 50/50/50: fifty different numbers in fifty rows with 50 as the highest, so the
    // numbers run from 1 to 50 without a gap.
    EXPECT_EQ(W("select count(distinct NRKARTY) || '/' || count(*) || '/' || max(NRKARTY) from kartoteka "
                "where PREFIXKARTY='K'")
                  .toString(),
              QStringLiteral("%1/%1/%1").arg(kWatki * kNaWatek));
    // Each station saw its own numbers rise.
    for (const auto& n : numery)
        EXPECT_TRUE(std::is_sorted(n.begin(), n.end()));
}
