/*
 * Converts colours between stored TColor values, QColor, signed settings numbers and text, and
 * checks each result. Parameterised tables drive the plain, system and text cases: each row
 * carries its input and expected result, and the TEST_P body runs once per row. Plain colours are
 * checked in both directions, while system colours are looked up in a palette built for the test.
 * Separate tests cover the signed form of a system colour and the values that have no colour at
 * all.
 */
#include "data/util/Kolory.h"

#include <QtGui/QGuiApplication>
#include <gtest/gtest.h>

namespace {

// The expected parts are 0 to 255 each, in the usual red, green, blue order, although kolor holds
// them the other way round.
struct ZwyklyKolor {
    TColor kolor;
    int r, g, b;
};

class KoloryZwykle : public ::testing::TestWithParam<ZwyklyKolor> {};

// The stored value is blue-green-red: the low byte is red.
TEST_P(KoloryZwykle, BgrNaRgb)
{
    const ZwyklyKolor& p = GetParam();
    const QColor k = KolorQt(p.kolor);
    // An invalid QColor also reports 0 for each part, so without this stop the clBlack row could
    // pass on a failed conversion.
    ASSERT_TRUE(k.isValid());
    EXPECT_EQ(k.red(), p.r);
    EXPECT_EQ(k.green(), p.g);
    EXPECT_EQ(k.blue(), p.b);
    EXPECT_EQ(TColorZQColor(k), p.kolor);
}

// The row 0x00123456 has three different bytes, so any swap shows: the low byte 0x56 is red, 0x34
// green and 0x12 blue. White and black alone would hide such a mistake.
INSTANTIATE_TEST_SUITE_P(Tabela, KoloryZwykle,
                         ::testing::Values(ZwyklyKolor{clRed, 255, 0, 0}, ZwyklyKolor{clBlue, 0, 0, 255},
                                           ZwyklyKolor{clGreen, 0, 128, 0}, ZwyklyKolor{clBlack, 0, 0, 0},
                                           ZwyklyKolor{clWhite, 255, 255, 255},
                                           ZwyklyKolor{0x00E1FFFF, 255, 255, 225},  // pale yellow rows
                                           ZwyklyKolor{0x00FDFFFF, 255, 255, 253},
                                           ZwyklyKolor{16711680, 0, 0, 255},  // sketch point colour default
                                           ZwyklyKolor{0x00123456, 0x56, 0x34, 0x12}));

// The group matters as well as the role, because one role may have a different colour in the
// disabled group.
struct SystemowyKolor {
    TColor kolor;
    QPalette::ColorGroup grupa;
    QPalette::ColorRole rola;
};

class KolorySystemowe : public ::testing::TestWithParam<SystemowyKolor> {};

// Every role gets a colour of its own, so a wrong mapping shows as a wrong colour.
QPalette PaletaTestowa()
{
    QPalette p;
    int n = 1;
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (int r = 0; r < QPalette::NColorRoles; ++r)
            if (r != QPalette::NoRole) {
                // Blue is n itself, so entries stay distinct as long as n does not pass 255. For n
                // = 100 the colour is (300 % 256, 700 % 256, 100), that is (44, 188, 100).
                p.setColor(g, QPalette::ColorRole(r), QColor::fromRgb(n * 3 % 256, n * 7 % 256, n));
                ++n;
            }
    return p;
}

TEST_P(KolorySystemowe, RolaPalety)
{
    const QPalette paleta = PaletaTestowa();
    const SystemowyKolor& p = GetParam();
    // Passing the palette explicitly keeps the result independent of the desktop theme.
    EXPECT_EQ(KolorQt(p.kolor, paleta), paleta.color(p.grupa, p.rola));
}

// The pairs do not follow the names: clWindow is the Base role, while QPalette::Window belongs to
// clMenu. clGrayText is the one row taken from the Disabled group.
INSTANTIATE_TEST_SUITE_P(
    Tabela, KolorySystemowe,
    ::testing::Values(SystemowyKolor{clWindow, QPalette::Active, QPalette::Base},
                      SystemowyKolor{clWindowText, QPalette::Active, QPalette::Text},
                      SystemowyKolor{clBtnFace, QPalette::Active, QPalette::Button},
                      SystemowyKolor{clBtnText, QPalette::Active, QPalette::ButtonText},
                      SystemowyKolor{clHighlight, QPalette::Active, QPalette::Highlight},
                      SystemowyKolor{clHighlightText, QPalette::Active, QPalette::HighlightedText},
                      SystemowyKolor{clInfoBk, QPalette::Active, QPalette::ToolTipBase},
                      SystemowyKolor{clInfoText, QPalette::Active, QPalette::ToolTipText},
                      SystemowyKolor{clGrayText, QPalette::Disabled, QPalette::Text},
                      SystemowyKolor{clBtnShadow, QPalette::Active, QPalette::Dark},
                      SystemowyKolor{clBtnHighlight, QPalette::Active, QPalette::Light},
                      SystemowyKolor{clHotLight, QPalette::Active, QPalette::Link},
                      SystemowyKolor{clMenu, QPalette::Active, QPalette::Window}));

TEST(Kolory, SystemowyZeZnakiem)
{
    // A settings file stores the tooltip background as the signed number -16777192.
    EXPECT_EQ(TColorZLiczby(-16777192), clInfoBk);
    // The number is the same 32 bits read as signed: 4294967296 - 16777192 = 4278190104, which is
    // 0xFF000018. Writing must give back the negative form, or the settings file would change.
    EXPECT_EQ(TColorNaLiczbe(clInfoBk), -16777192);
    // Without a palette argument the colour comes from the application's palette.
    EXPECT_EQ(KolorQt(TColorZLiczby(-16777192)), QGuiApplication::palette().color(QPalette::Active, QPalette::ToolTipBase));
}

TEST(Kolory, BezKoloru)
{
    // No colour is reported as an invalid QColor, not as black, so a caller can tell the two
    // apart.
    EXPECT_FALSE(KolorQt(clNone).isValid());
    EXPECT_FALSE(KolorQt(clDefault).isValid());
    EXPECT_FALSE(KolorQt(clSystemColor | 25).isValid());   // unused index
    EXPECT_FALSE(KolorQt(clSystemColor | 200).isValid());
}

// When ok is false, kolor is ignored: the test then expects the output variable to keep its old
// value.
struct TekstKoloru {
    const char* tekst;
    bool ok;
    TColor kolor;
};

class KoloryTekst : public ::testing::TestWithParam<TekstKoloru> {};

TEST_P(KoloryTekst, Odczyt)
{
    const TekstKoloru& p = GetParam();
    // This starting value occurs in no row, so a refused text that still wrote to k would be
    // noticed.
    TColor k = 0xABCDEF;
    EXPECT_EQ(TekstNaKolor(QString::fromUtf8(p.tekst), k), p.ok) << p.tekst;
    EXPECT_EQ(k, p.ok ? p.kolor : TColor(0xABCDEF)) << p.tekst;
}

// Names match in any letter case. Hexadecimal after 0x or $ keeps the stored order, so $00FF0000
// is blue, while #FF0000 puts red first and is red. A wrong digit count, an unknown name, empty
// text and a trailing letter are refused.
INSTANTIATE_TEST_SUITE_P(Tabela, KoloryTekst,
                         ::testing::Values(TekstKoloru{"clRed", true, clRed}, TekstKoloru{"CLRED", true, clRed},
                                           TekstKoloru{"clInfoBk", true, clInfoBk},
                                           TekstKoloru{"0x00E1FFFF", true, 0x00E1FFFF},
                                           TekstKoloru{"$00FF0000", true, clBlue},
                                           TekstKoloru{"16711680", true, clBlue},
                                           TekstKoloru{"-16777192", true, clInfoBk},
                                           TekstKoloru{"#FF0000", true, clRed},  // HTML order
                                           TekstKoloru{"#0000ff", true, clBlue},
                                           TekstKoloru{"#12345", false, 0}, TekstKoloru{"clPink", false, 0},
                                           TekstKoloru{"", false, 0}, TekstKoloru{"12x", false, 0}));

}  // namespace
