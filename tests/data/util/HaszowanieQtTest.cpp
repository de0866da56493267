// Hashing a text must not leave the upper halves of the vector registers in use: every SSE instruction after
// it (SQLite's, OpenSSL's, Qt's) would then run at about half speed until something cleared them.
#include <gtest/gtest.h>

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <cpuid.h>

namespace {

// XINUSE: the processor's state components in use; bit 2 is the upper halves of ymm0–ymm15.
bool XgetbvJedenDostepny()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    return __builtin_cpu_supports("avx") && __get_cpuid_count(0xD, 1, &a, &b, &c, &d) && (a & 4u);
}

unsigned long long StanyWUzyciu()
{
    unsigned lo = 0, hi = 0;
    __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(1));
    return (static_cast<unsigned long long>(hi) << 32) | lo;
}

constexpr unsigned long long kGornePolowyYmm = 4;

TEST(HaszowanieQt, TekstyNieZostawiajaGornychPolowRejestrow)
{
    if (!XgetbvJedenDostepny())
        GTEST_SKIP() << "the processor does not report its state components in use";
    // Every length the hash treats apart: short, one block, two, and longer.
    for (int dlugosc : {1, 7, 8, 9, 15, 16, 17, 31, 32, 33, 64, 65, 200}) {
        const QString klucz(dlugosc, QLatin1Char('x'));
        QHash<QString, int> teksty;
        QSet<QByteArray> bajty;
        __asm__ volatile("vzeroupper");
        teksty.insert(klucz, dlugosc);
        EXPECT_FALSE(StanyWUzyciu() & kGornePolowyYmm) << "QHash<QString>, length " << dlugosc;
        __asm__ volatile("vzeroupper");
        bajty.insert(klucz.toLatin1());
        EXPECT_FALSE(StanyWUzyciu() & kGornePolowyYmm) << "QSet<QByteArray>, length " << dlugosc;
        EXPECT_EQ(teksty.value(klucz), dlugosc);
        EXPECT_TRUE(bajty.contains(klucz.toLatin1()));
    }
}

}  // namespace
