// The results-form text: when a text is one, how its counts are read and clamped, the grid it gives, and
// how setting a value changes the text (every other line byte for byte).
#include <gtest/gtest.h>

#include "print/FormularzWynikow.h"

namespace {

using mir::UlozFormularzWynikow;

// Decodes the literal as UTF-8, so the Polish letters in the samples reach the parser as single
// characters.
QString T(const char* s) { return QString::fromUtf8(s); }

// The template editor's short sample.
const char* const kProbka =
    "FORM\r\nCZESCI=2\r\nWIERSZE=3\r\n\r\n"
    "POZ_1_1_LABEL=Etykieta 1\r\nPOZ_1_1_VALUE=\r\nPOZ_1_1_JM=[mm]\r\nPOZ_1_1_NORMA=<34\r\n\r\n"
    "POZ_1_3_LABEL=Etykieta 2\r\nPOZ_1_3_VALUE=\r\nPOZ_1_3_JM=[min]\r\nPOZ_1_3_NORMA=>10\r\n\r\n"
    "POZ_2_1_LABEL=Etykieta 3\r\nPOZ_2_1_VALUE=\r\nPOZ_2_1_JM=[g]\r\nPOZ_2_1_NORMA=>6.4";

// The match is exact: lower case, a blank before or after the word, or the word on a later line
// all disqualify the text. Either line ending, or none at all, may follow it.
TEST(FormularzWynikow, OnlyAFirstLineOfExactlyFormMakesAResultsForm)
{
    const struct {
        const char* tekst;
        bool formularz;
    } przypadki[] = {
        {"FORM\r\nWIERSZE=1", true}, {"FORM", true},   {"FORM\nWIERSZE=1", true}, {"form\r\nWIERSZE=1", false},
        {" FORM\r\n", false},        {"FORM \r\n", false}, {"", false},            {"Opis\r\nFORM", false},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(mir::CzyFormularzWynikow(T(p.tekst)), p.formularz) << p.tekst;
}

TEST(FormularzWynikow, CountsAreReadByTheirLeadingDigitsAndClamped)
{
    // Rows are held to 0..50, and -1 comes out as 50, not 0. The part count isn't clamped to the
    // nearest limit: 0 and 3 both fall back to 1, and only 2 gives the wider grid.
    const struct {
        const char* linie;
        int wiersze, czesci, szerokosc;
    } przypadki[] = {
        {"WIERSZE=0", 0, 1, 460},
        {"", 0, 1, 460},
        {"WIERSZE=", 0, 1, 460},
        {"WIERSZE=abc", 0, 1, 460},
        {"WIERSZE=12x", 12, 1, 460},
        {"WIERSZE= 7", 7, 1, 460},
        {"WIERSZE=50", 50, 1, 460},
        {"WIERSZE=51", 50, 1, 460},
        {"WIERSZE=-1", 50, 1, 460},
        {"wiersze=4\r\nWIERSZE=9", 4, 1, 460},  // names compare without case; the first line counts
        {"WIERSZE=2\r\nCZESCI=2", 2, 2, 660},
        {"WIERSZE=2\r\nCZESCI=3", 2, 1, 460},
        {"WIERSZE=2\r\nCZESCI=0", 2, 1, 460},
    };
    for (const auto& p : przypadki) {
        // The form line is put in front here, so each case holds just its count lines; the empty
        // case leaves a form with no counts.
        const auto u = UlozFormularzWynikow(QStringLiteral("FORM\r\n") + T(p.linie), false);
        EXPECT_EQ(u.Wiersze, p.wiersze) << p.linie;
        EXPECT_EQ(u.Czesci, p.czesci) << p.linie;
        EXPECT_EQ(u.SzerokoscSiatki, p.szerokosc) << p.linie;
        EXPECT_EQ(u.Komorki.size(), p.wiersze) << p.linie;
    }
    // The widths add up to the grid width checked above: 150 + 3 * 60 = 330 per part, 660 for two;
    // a single part has 220 + 3 * 80 = 460.
    EXPECT_EQ(UlozFormularzWynikow(T("FORM\r\nWIERSZE=1\r\nCZESCI=2"), false).Szerokosci,
              (QVector<int>{150, 60, 60, 60, 150, 60, 60, 60}));
    EXPECT_EQ(UlozFormularzWynikow(T("FORM\r\nWIERSZE=1\r\nCZESCI=3"), false).Szerokosci,
              (QVector<int>{220, 80, 80, 80}));
}

// Keys run POZ_part_row, both from 1, while cells are indexed by row and then column from 0. Each
// part takes four columns: label, unit, value, norm.
TEST(FormularzWynikow, TheShortSampleGivesThreeRowsOfEightColumns)
{
    const auto u = UlozFormularzWynikow(T(kProbka), false);
    ASSERT_EQ(u.Wiersze, 3);
    ASSERT_EQ(u.Kolumny(), 8);
    EXPECT_EQ(u.Komorki[0][0].Tekst, QStringLiteral("Etykieta 1"));
    EXPECT_EQ(u.Komorki[0][1].Tekst, QStringLiteral("[mm]"));
    EXPECT_EQ(u.Komorki[0][3].Tekst, QStringLiteral("<34"));
    // Part 2, row 1 lands in row 0 at column 4, the first column after part 1's four.
    EXPECT_EQ(u.Komorki[0][4].Tekst, QStringLiteral("Etykieta 3"));
    EXPECT_EQ(u.Komorki[0][7].Tekst, QStringLiteral(">6.4"));
    EXPECT_EQ(u.Komorki[2][0].Tekst, QStringLiteral("Etykieta 2"));
    // Input cells: row 1 of both parts and row 3 of the first; row 2 is empty.
    const bool wejscie[3][2] = {{true, true}, {false, false}, {true, false}};
    for (int r = 0; r < 3; ++r)
        for (int p = 0; p < 2; ++p) {
            // The value cell is the third of its part's four: column 2 for p = 0, column 6 for p =
            // 1.
            EXPECT_EQ(u.Komorki[r][2 + 4 * p].Wejsciowa, wejscie[r][p]) << r << "," << p;
            EXPECT_EQ(u.Komorki[r][2 + 4 * p].TylkoOdczyt, !wejscie[r][p]) << r << "," << p;
        }
    for (const auto& k : u.Komorki[1])
        EXPECT_TRUE(k.Tekst.isEmpty());
}

TEST(FormularzWynikow, ValueCellsByLabelAndMarker)
{
    // Rows 1 to 4 each try one kind of value cell; the last line has keys outside the grid, row 5
    // of 4 and part 2 of 1, which must not enlarge it.
    const QString tekst = T("FORM\r\nWIERSZE=4\r\n"
                            "POZ_1_1_LABEL=Bez wartości\r\n"                 // no _VALUE line: an input cell
                            "POZ_1_2_LABEL=Nagłówek\r\nPOZ_1_2_VALUE=#\r\n"  // a heading
                            "POZ_1_3_VALUE=5\r\n"                            // no label: read-only
                            "POZ_1_4_LABEL=Tętno\r\nPOZ_1_4_VALUE=72\r\nPOZ_1_4_VALUE=99\r\n"
                            "POZ_1_5_LABEL=Poza siatką\r\nPOZ_2_1_LABEL=Druga część");
    for (bool wydruk : {false, true}) {
        const auto u = UlozFormularzWynikow(tekst, wydruk);
        ASSERT_EQ(u.Wiersze, 4);
        ASSERT_EQ(u.Kolumny(), 4) << "a second part's keys are ignored with one part";
        EXPECT_TRUE(u.Komorki[0][2].Wejsciowa);
        EXPECT_TRUE(u.Komorki[0][2].Tekst.isEmpty());
        EXPECT_FALSE(u.Komorki[1][2].Wejsciowa);
        EXPECT_TRUE(u.Komorki[1][2].TylkoOdczyt);
        // The marker makes the cell read-only in both modes; only its text depends on the mode.
        EXPECT_EQ(u.Komorki[1][2].Tekst, wydruk ? QStringLiteral("#") : QString()) << "print mode sees the marker";
        EXPECT_TRUE(u.Komorki[2][2].TylkoOdczyt);
        EXPECT_EQ(u.Komorki[2][2].Tekst, QStringLiteral("5"));
        EXPECT_EQ(u.Komorki[3][2].Tekst, QStringLiteral("72")) << "the first of duplicate names counts";
    }
}

TEST(FormularzWynikow, SettingAValueChangesOnlyItsOwnLine)
{
    const QString tekst = T("FORM\r\nWIERSZE=3\r\n\r\nPOZ_1_1_VALUE=5\r\nuwaga bez znaku\r\npoz_1_1_value=6\r\n");
    // The name is found without regard to case, but the line keeps its own spelling, and a value
    // may itself contain an equals sign. An empty value removes the first matching line together
    // with its line break, leaving the later duplicate; for an absent name it changes nothing.
    const struct {
        const char* nazwa;
        const char* wartosc;
        const char* wynik;
    } przypadki[] = {
        {"POZ_1_1_VALUE", "7", "FORM\r\nWIERSZE=3\r\n\r\nPOZ_1_1_VALUE=7\r\nuwaga bez znaku\r\npoz_1_1_value=6\r\n"},
        {"poz_1_1_VALUE", "a=b", "FORM\r\nWIERSZE=3\r\n\r\nPOZ_1_1_VALUE=a=b\r\nuwaga bez znaku\r\npoz_1_1_value=6\r\n"},
        {"POZ_1_2_VALUE", "12,5",
         "FORM\r\nWIERSZE=3\r\n\r\nPOZ_1_1_VALUE=5\r\nuwaga bez znaku\r\npoz_1_1_value=6\r\nPOZ_1_2_VALUE=12,5\r\n"},
        {"POZ_1_1_VALUE", "", "FORM\r\nWIERSZE=3\r\n\r\nuwaga bez znaku\r\npoz_1_1_value=6\r\n"},
        {"POZ_1_9_VALUE", "", "FORM\r\nWIERSZE=3\r\n\r\nPOZ_1_1_VALUE=5\r\nuwaga bez znaku\r\npoz_1_1_value=6\r\n"},
    };
    // Compared as UTF-8 bytes, so a changed line ending or a lost blank line fails too.
    for (const auto& p : przypadki)
        EXPECT_EQ(mir::UstawWartoscFormularzaWynikow(tekst, T(p.nazwa), T(p.wartosc)).toUtf8(), QByteArray(p.wynik))
            << p.nazwa << "=" << p.wartosc;
    // A text without a final line break gets the new line after its last one; appending and removing again
    // gives the text back.
    const QString bez = T("FORM\r\nWIERSZE=2");
    const QString dodany = mir::UstawWartoscFormularzaWynikow(bez, T("POZ_1_2_VALUE"), T("8"));
    EXPECT_EQ(dodany, T("FORM\r\nWIERSZE=2\r\nPOZ_1_2_VALUE=8"));
    // Removing the last line must also take the break before it, or the text would end in a line
    // break it didn't have.
    EXPECT_EQ(mir::UstawWartoscFormularzaWynikow(dodany, T("POZ_1_2_VALUE"), QString()), bez);
}

}  // namespace
