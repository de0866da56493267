/*
 * Checks the conversions of dates to and from day numbers and ISO text, and of Polish text to and
 * from Cp1250 bytes. Most cases run both ways, so that a mistake in one direction shows against
 * the other.
 */
#include <gtest/gtest.h>

#include "data/Cp1250.h"
#include "data/DataCzas.h"

using namespace mir;

TEST(DataCzas, DzienNumerTamIZPowrotem)
{
    struct Przypadek { double dzien; QDateTime dt; };
    // Day 0 is 1899-12-30 and the fraction counts forward from midnight, below zero too: -1.25 is
    // the day before day 0 at 06:00, not 18:00 two days before.
    const Przypadek tabela[] = {
        {0.0, QDateTime(QDate(1899, 12, 30), QTime(0, 0))},
        {1.5, QDateTime(QDate(1899, 12, 31), QTime(12, 0))},
        {-1.25, QDateTime(QDate(1899, 12, 29), QTime(6, 0))},
        {45000.75, QDateTime(QDate(2023, 3, 15), QTime(18, 0))},
        {36526.0, QDateTime(QDate(2000, 1, 1), QTime(0, 0))},
    };
    for (const auto& p : tabela) {
        EXPECT_EQ(DzienNaDataCzas(p.dzien), p.dt) << p.dzien;
        EXPECT_DOUBLE_EQ(DataCzasNaDzien(p.dt), p.dzien);
    }
    // A value a hair below midnight rounds to the next day, not to 24:00.
    EXPECT_EQ(DzienNaDataCzas(1.9999999999), QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
}

TEST(DataCzas, IsoOdczytIZapis)
{
    const QDateTime dt(QDate(2024, 2, 29), QTime(7, 5, 9));
    EXPECT_EQ(DataCzasNaIso(dt), "2024-02-29 07:05:09");
    EXPECT_EQ(DataNaIsoDzien(dt.date()), "2024-02-29 00:00:00");
    EXPECT_EQ(IsoNaDataCzas("2024-02-29 07:05:09"), dt);
    EXPECT_EQ(IsoNaDataCzas("2024-02-29T07:05:09"), dt);
    EXPECT_EQ(IsoNaDataCzas("2024-02-29"), QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
    EXPECT_EQ(IsoNaDataCzas("2024-02-29 07:05"), QDateTime(QDate(2024, 2, 29), QTime(7, 5)));
    // 2023 has no 29 February and 25 is no hour: a value out of range is refused, not carried
    // over.
    for (const char* zly : {"", "2023-02-29", "29/02/2024", "2024-02-29 25:00:00", "abc"})
        EXPECT_FALSE(IsoNaDataCzas(QString::fromUtf8(zly)).isValid()) << zly;
    EXPECT_EQ(DataCzasNaIso(QDateTime()), "");
}

TEST(Cp1250, PolskieLiteryWObieStrony)
{
    const QString tekst = QStringLiteral("Zażółć gęślą jaźń ŁÓDŹ");
    const QByteArray b = NaCp1250(tekst);
    EXPECT_EQ(b.size(), tekst.size());
    EXPECT_EQ(static_cast<unsigned char>(b.at(2)), 0xBF);  // ż
    EXPECT_EQ(ZCp1250(b), tekst);
    // The literal is split because "b" is a hex digit and would otherwise join the escape.
    EXPECT_EQ(NaCp1250(QStringLiteral("a€b")), QByteArray("a\x80" "b"));
    EXPECT_EQ(NaCp1250(QStringLiteral("a\u4e2db")), QByteArray("a?b"));
    EXPECT_EQ(ZUtf8LubCp1250(tekst.toUtf8()), tekst);
    // The same text in Cp1250 is not valid UTF-8, so it must be read by the other route.
    EXPECT_EQ(ZUtf8LubCp1250(b), tekst);
}
