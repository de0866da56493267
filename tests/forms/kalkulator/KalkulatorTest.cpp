// The calculator's formulas against values computed apart from the program (wartosci.py, exact decimal
// arithmetic), its rounding half away from zero on the decimal value, and the number texts.
#include <gtest/gtest.h>

#include <QtCore/QProcess>

#include "forms/KalkulatorBadan.h"

namespace {

using namespace mir::kalkulator;

// The script prints one case per line and the program must give the same text for it. A missing
// interpreter, a timeout of 30 seconds or a failing script stops the test before any case is
// compared.
TEST(Kalkulator, EveryModeGivesTheIndependentlyComputedValue)
{
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral(MIR_TESTS_DIR "/forms/kalkulator/wartosci.py")});
    ASSERT_TRUE(python.waitForFinished(30000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QStringList linie = QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Without a lower bound, a script that printed nothing would pass with no case compared.
    ASSERT_GE(linie.size(), 20);
    for (const QString& linia : linie) {
        const QStringList c = linia.split(QLatin1Char(';'));
        // Column 0 is the mode key, 1 to 5 the dialog inputs, 6 to 8 PISA, PSV and AT, and 9 the
        // expected text.
        ASSERT_EQ(c.size(), 10) << linia.toStdString();
        ASSERT_TRUE(Tryb(c[0])) << linia.toStdString();
        DaneObliczenia d;
        for (int i = 0; i < 5; ++i)
            d.P[i] = CzytajLiczbe(c[1 + i]).value_or(-1);
        // A column that holds no number becomes -1, not 0, so it stays distinct from a real zero.
        d.PISA = CzytajLiczbe(c[6]).value_or(-1);
        d.PSV = CzytajLiczbe(c[7]).value_or(-1);
        d.AT = CzytajLiczbe(c[8]).value_or(-1);
        const std::optional<double> w = Oblicz(c[0], d);
        // An empty last column means that the formula must refuse to give a result.
        EXPECT_EQ(w ? TekstKalkulatora(*w).toStdString() : std::string(), c[9].toStdString()) << linia.toStdString();
    }
}

TEST(Kalkulator, MostellerSurfaceAndTheModesInputs)
{
    // √(180 · 80 / 3600) = √4 = 2; for 175 and 80 the root of 3,8889 is 1,9720.
    EXPECT_NEAR(PowierzchniaCiala(180, 80), 2.0, 1e-12);
    EXPECT_NEAR(PowierzchniaCiala(175, 80), 1.9720, 5e-5);
    const OpisTrybu* ase = Tryb(QStringLiteral("LVMI_ASE"));
    ASSERT_TRUE(ase);
    ASSERT_EQ(ase->Wejscia.size(), 5);
    EXPECT_EQ(ase->Wejscia[3].Etykieta, QStringLiteral("Masa ciała"));
    EXPECT_EQ(ase->Wejscia[4].Etykieta, QStringLiteral("Wzrost"));
    // Height and weight stand in opposite order in the two LVMI modes, so code must find them
    // through PoleMasy and PoleWzrostu, not by a fixed position.
    EXPECT_EQ(ase->PoleMasy, 3);
    EXPECT_EQ(ase->PoleWzrostu, 4);
    const OpisTrybu* lvmi = Tryb(QStringLiteral("LVMI"));
    ASSERT_TRUE(lvmi);
    EXPECT_EQ(lvmi->PoleWzrostu, 1);
    EXPECT_EQ(lvmi->PoleMasy, 2);
    EXPECT_EQ(Tryb(QStringLiteral("RI")), nullptr);
    // The regurgitant-fraction modes keep their labels as they always were.
    EXPECT_EQ(Tryb(QStringLiteral("ZMFFZ"))->Wejscia[2].Etykieta, QStringLiteral("VTI MR"));
    EXPECT_EQ(Tryb(QStringLiteral("ZAFFZ"))->Wejscia[2].Etykieta, QStringLiteral("VTI AR"));
    EXPECT_EQ(Tryb(QStringLiteral("ZT_FFZ"))->Wejscia[2].Etykieta, QStringLiteral("VTI TR"));
}

TEST(Kalkulator, RoundingIsHalfAwayFromZeroOnTheDecimalValue)
{
    // The comparison is exact. The double nearest 1.005 lies just below it, so multiplying by 100
    // and rounding would risk 1.00; the decimal reading gives 1.01. The differences carry binary
    // noise that must vanish too.
    const struct {
        double wartosc;
        int miejsca;
        double wynik;
    } przypadki[] = {
        {1.005, 2, 1.01},   {2.675, 2, 2.68},   {-0.045, 2, -0.05}, {0.125, 2, 0.13},  {-2.675, 2, -2.68},
        {9.995, 2, 10.0},   {0.004, 2, 0.0},    {0.005, 2, 0.01},   {123456.785, 2, 123456.79},
        {0.65 - 0.6, 4, 0.05}, {0.6 - 0.65, 4, -0.05}, {(0.6 - 0.2) / 0.05, 2, 8.0}, {1e-9, 2, 0.0}, {42, 2, 42},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(Zaokraglij(p.wartosc, p.miejsca), p.wynik) << p.wartosc;
}

TEST(Kalkulator, NumberTexts)
{
    // The calculator text drops trailing zeros and does not group; the form text keeps two
    // decimals and groups thousands. A negative value that rounds to zero loses its sign.
    const struct {
        double wartosc;
        const char* kalkulator;
        const char* formularz;
    } przypadki[] = {
        {175, "175", "175,00"}, {2.5, "2,5", "2,50"}, {0.3, "0,3", "0,30"}, {30, "30", "30,00"},
        {1234.5, "1234,5", "1 234,50"}, {-1234567.891, "-1234567,89", "-1 234 567,89"}, {-0.001, "0", "0,00"}, {-0.045, "-0,05", "-0,05"}, {0.001, "0", "0,00"}, {8.0 - 1e-15, "8", "8,00"},
    };
    for (const auto& p : przypadki) {
        EXPECT_EQ(TekstKalkulatora(p.wartosc).toStdString(), p.kalkulator) << p.wartosc;
        // Thousands are grouped with a no-break space, swapped here for the plain one in the
        // table.
        EXPECT_EQ(TekstFormularza(p.wartosc).replace(QChar(0x00A0), QLatin1Char(' ')).toStdString(), p.formularz)
            << p.wartosc;
    }
    EXPECT_EQ(TekstKrotki(Zaokraglij(0.65 - 0.6, 4)), QStringLiteral("0,05"));
    EXPECT_EQ(TekstKrotki(Zaokraglij(0.5 - 0.6, 4)), QStringLiteral("-0,1"));

    const struct {
        const char* tekst;
        std::optional<double> liczba;
    } odczyty[] = {{"2,5", 2.5}, {" 120 ", 120.0}, {"-0,6", -0.6}, {"", std::nullopt}, {"abc", std::nullopt},
                   {"1,2,3", std::nullopt}};
    for (const auto& o : odczyty)
        EXPECT_EQ(CzytajLiczbe(QString::fromUtf8(o.tekst)), o.liczba) << o.tekst;
}

}  // namespace
