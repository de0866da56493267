// The reservations of the benchmarks' generated database: each ends after it starts, on the same working day,
// so that the calendar and reminder benchmarks measure the rows the program meets.
#include "bench/DaneTestowe.h"

#include <QtCore/QDateTime>
#include <QtCore/QSet>

#include <gtest/gtest.h>

namespace {

TEST(DaneTestoweRezerwacji, KoniecPoPoczatkuTegoSamegoDnia)
{
    QRandomGenerator los(12345);
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    QSet<qint64> dlugosci;
    for (int n = 0; n < 4000; ++n) {
        const auto [poczatek, koniec] = bench::szczegoly::CzasRezerwacji(los);
        const QDateTime p = QDateTime::fromString(QString::fromLatin1(poczatek), format);
        const QDateTime k = QDateTime::fromString(QString::fromLatin1(koniec), format);
        ASSERT_TRUE(p.isValid() && k.isValid()) << poczatek.constData() << " " << koniec.constData();
        const qint64 minuty = p.secsTo(k) / 60;
        ASSERT_GE(minuty, 15) << poczatek.constData() << " " << koniec.constData();
        ASSERT_LE(minuty, 120) << poczatek.constData() << " " << koniec.constData();
        ASSERT_EQ(minuty % 15, 0);
        ASSERT_EQ(p.date(), k.date());
        // Stored as the program compares them: as texts, the end after the start.
        ASSERT_LT(poczatek, koniec);
        dlugosci.insert(minuty);
    }
    EXPECT_EQ(dlugosci.size(), 8) << "every length from a quarter to two hours is drawn";
}

}  // namespace
