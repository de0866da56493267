/*
 * Checks the conversions between date-times, day numbers and ISO text, and the coding of Polish
 * text in CP1250. A day number counts days from 1899-12-30 and holds the time as a fraction, so
 * 1.5 is noon on 1899-12-31. Conversions are checked in both directions where the table allows it,
 * and input that is no date must give an invalid value. The results are wall-clock readings, so
 * hours that Warsaw skips or repeats must survive too.
 */
#include <gtest/gtest.h>

#include "common/StrefaSystemu.h"
#include "data/util/Cp1250.h"
#include "data/util/DataCzas.h"

#include <cmath>
#include <limits>

using namespace mir;

TEST(DataCzas, DzienNumerTamIZPowrotem)
{
    struct Przypadek { double dzien; QDateTime dt; };
    // Below zero the fraction still counts forward from midnight: -1.25 is one day back and then
    // 06:00, not 18:00 on 28 December as plain subtraction would give.
    const Przypadek tabela[] = {
        {0.0, DataCzasScienny(QDate(1899, 12, 30), QTime(0, 0))},
        {1.5, DataCzasScienny(QDate(1899, 12, 31), QTime(12, 0))},
        {-1.25, DataCzasScienny(QDate(1899, 12, 29), QTime(6, 0))},
        {45000.75, DataCzasScienny(QDate(2023, 3, 15), QTime(18, 0))},
        {36526.0, DataCzasScienny(QDate(2000, 1, 1), QTime(0, 0))},
    };
    for (const auto& p : tabela) {
        EXPECT_EQ(DzienNaDataCzas(p.dzien), p.dt) << p.dzien;
        EXPECT_DOUBLE_EQ(DataCzasNaDzien(p.dt), p.dzien);
    }
    // A value a hair below midnight rounds to the next day, not to 24:00.
    EXPECT_EQ(DzienNaDataCzas(1.9999999999), DataCzasScienny(QDate(1900, 1, 1), QTime(0, 0)));
}

TEST(DataCzas, IsoOdczytIZapis)
{
    const QDateTime dt(QDate(2024, 2, 29), QTime(7, 5, 9));
    EXPECT_EQ(DataCzasNaIso(dt), "2024-02-29 07:05:09");
    EXPECT_EQ(DataNaIsoDzien(dt.date()), "2024-02-29 00:00:00");
    // dt is in the system's local time, while the reader returns wall-clock values. QDateTime
    // compares moments, so the expected value has to be built the same way as the result.
    const QDateTime scienny = DataCzasScienny(dt.date(), dt.time());
    EXPECT_EQ(IsoNaDataCzas("2024-02-29 07:05:09"), scienny);
    EXPECT_EQ(IsoNaDataCzas("2024-02-29T07:05:09"), scienny);
    EXPECT_EQ(IsoNaDataCzas("2024-02-29"), DataCzasScienny(QDate(2024, 2, 29)));
    EXPECT_EQ(IsoNaDataCzas("2024-02-29 07:05"), DataCzasScienny(QDate(2024, 2, 29), QTime(7, 5)));
    // A day that does not exist, such as 29 February 2023, is refused and not moved to 1 March.
    for (const char* zly : {"", "2023-02-29", "29/02/2024", "2024-02-29 25:00:00", "abc"})
        EXPECT_FALSE(IsoNaDataCzas(QString::fromUtf8(zly)).isValid()) << zly;
    EXPECT_EQ(DataCzasNaIso(QDateTime()), "");
}

TEST(Cp1250, PolskieLiteryWObieStrony)
{
    const QString tekst = QStringLiteral("Zażółć gęślą jaźń ŁÓDŹ");
    const QByteArray b = NaCp1250(tekst);
    // CP1250 uses one byte a character, so the sizes agree; in UTF-8 the Polish letters would take
    // two each.
    EXPECT_EQ(b.size(), tekst.size());
    EXPECT_EQ(static_cast<unsigned char>(b.at(2)), 0xBF);  // ż
    EXPECT_EQ(ZCp1250(b), tekst);
    // The literal is split because "b" is a hex digit and would otherwise be read as part of \x80.
    EXPECT_EQ(NaCp1250(QStringLiteral("a€b")), QByteArray("a\x80" "b"));
    EXPECT_EQ(NaCp1250(QStringLiteral("a\u4e2db")), QByteArray("a?b"));
    EXPECT_EQ(ZUtf8LubCp1250(tekst.toUtf8()), tekst);
    EXPECT_EQ(ZUtf8LubCp1250(b), tekst);
}

TEST(DataCzas, WallClockValuesOfTheChangeNightsRoundTripInWarsaw)
{
    // The zone is set before any conversion, so that a detour through local time would show as a
    // shifted hour.
    const wspolne::StrefaSystemu strefa("Europe/Warsaw");
    // The hour skipped in spring and the one repeated in autumn are times a visit can be booked at.
    struct P { const char* iso; double dzien; };
    // On 2024-03-31 the Warsaw clocks go from 02:00 straight to 03:00, so 02:30 exists only as a
    // reading. Its day number is 45382 + 2.5/24.
    const P tabela[] = {
        {"2024-03-31 02:30:00", 45382.104166666664},
        {"2024-03-31 02:00:00", 45382.083333333336},
        {"2024-10-27 02:30:00", 45592.104166666664},
        {"2038-03-28 03:00:00", 50492.125},
        {"1899-12-30 00:00:00", 0.0},
    };
    for (const P& p : tabela) {
        const QString iso = QString::fromLatin1(p.iso);
        const QDateTime z = IsoNaDataCzas(iso);
        ASSERT_TRUE(z.isValid()) << p.iso;
        EXPECT_EQ(DataCzasNaIso(z), iso);
        const QDateTime zDnia = DzienNaDataCzas(p.dzien);
        ASSERT_TRUE(zDnia.isValid()) << p.iso;
        EXPECT_EQ(DataCzasNaIso(zDnia), iso);
        EXPECT_EQ(zDnia, z) << p.iso;
        // The fraction is not exact in binary; 1e-9 of a day is less than 0.1 ms.
        EXPECT_NEAR(DataCzasNaDzien(z), p.dzien, 1e-9) << p.iso;
        EXPECT_EQ(TekstNaDataCzas(iso), z);
    }
    // A local date-time of the program's clock is written as its wall-clock reading.
    EXPECT_EQ(DataCzasNaIso(QDateTime(QDate(2024, 7, 1), QTime(12, 0))), "2024-07-01 12:00:00");
    EXPECT_EQ(TekstNaDataCzas("31-03-2024 02:30"), IsoNaDataCzas("2024-03-31 02:30:00"));
    EXPECT_EQ(TekstNaDataCzas("31.03.2024"), IsoNaDataCzas("2024-03-31"));
    // The patterns are matched strictly: a one-digit hour, slashes, milliseconds or a trailing
    // letter make the text invalid.
    for (const char* zly : {"31-03-2024 2:30", "31/03/2024", "31-03-2024 02:30:00.123", "2024-03-31 02:30:00x"})
        EXPECT_FALSE(TekstNaDataCzas(QString::fromLatin1(zly)).isValid()) << zly;
}

TEST(DataCzas, DayNumbersOutsideTheDateRangeAreNoDate)
{
    // Never converted to an integer first: a value past the range of long long would be undefined.
    for (const double zly : {-6.6e181, 6.6e181, 1e19, -1e19, 2958466.0, -657435.0, std::nan(""),
                             std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()})
        EXPECT_FALSE(DzienNaDataCzas(zly).isValid()) << zly;
    // These are the outermost days accepted: one day further on either side, 2958466 and -657435,
    // is in the refused list above.
    EXPECT_EQ(DataCzasNaIso(DzienNaDataCzas(2958465.5)), "9999-12-31 12:00:00");
    EXPECT_EQ(DataCzasNaIso(DzienNaDataCzas(-657434.0)), "0100-01-01 00:00:00");
}
