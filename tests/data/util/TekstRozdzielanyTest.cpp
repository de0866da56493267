#include <gtest/gtest.h>

#include "data/util/TekstRozdzielany.h"

using mir::RozdzielTekst;
using mir::ZlaczTekst;

namespace {

struct PrzypadekCzytania {
    const char* tekst;
    char separator;
    bool scisly;
    QStringList oczekiwane;
};

}  // namespace

TEST(TekstRozdzielany, CzytanieWedlugRegulStarychList)
{
    const PrzypadekCzytania tabela[] = {
        {"", ',', false, {}},
        {"   ", ',', false, {}},
        {"a,b,c", ',', false, {"a", "b", "c"}},
        // Blanks end an item and are skipped around delimiters.
        {"a b,c", ',', false, {"a", "b", "c"}},
        {"  a ,  b  ", ',', false, {"a", "b"}},
        {"a\tb\nc", ',', false, {"a", "b", "c"}},
        // Quotes keep blanks and delimiters; a doubled quote is one quote.
        {"\"a b\",c", ',', false, {"a b", "c"}},
        {"\"x,y\"", ',', false, {"x,y"}},
        {"\"d\"\"e\"", ',', false, {"d\"e"}},
        {"\"\"", ',', false, {""}},
        {"\"open", ',', false, {"open"}},
        // A quoted part followed straight by text gives two items.
        {"\"ab\"cd", ',', false, {"ab", "cd"}},
        // Empty items between delimiters and at the very end; a blank after the last delimiter adds none.
        {"a,,b", ',', false, {"a", "", "b"}},
        {",a", ',', false, {"", "a"}},
        {"a,", ',', false, {"a", ""}},
        {"a, ", ',', false, {"a"}},
        {"FREQ=WEEKLY; BYDAY=TU", ';', false, {"FREQ=WEEKLY", "BYDAY=TU"}},
        // Strict: only the delimiter separates, blanks are kept, a quote inside an item is plain text.
        {" a b ;c", ';', true, {" a b ", "c"}},
        {"a\"b;\"c;d\"", ';', true, {"a\"b", "c;d"}},
        {"a;", ';', true, {"a", ""}},
        {"ĄĘ,żółw", ',', false, {"ĄĘ", "żółw"}},
    };
    for (const auto& p : tabela)
        EXPECT_EQ(RozdzielTekst(QString::fromUtf8(p.tekst), QLatin1Char(p.separator), p.scisly), p.oczekiwane)
            << p.tekst;
}

TEST(TekstRozdzielany, ZapisCytujeTylkoGdyTrzeba)
{
    EXPECT_EQ(ZlaczTekst({"a", "b c", "d,e", "f\"g", "", "h"}), "a,\"b c\",\"d,e\",\"f\"\"g\",,h");
    EXPECT_EQ(ZlaczTekst({""}), "\"\"");
    EXPECT_EQ(ZlaczTekst({}), "");
    // Strict writing does not quote blanks.
    EXPECT_EQ(ZlaczTekst({"a b", "c;d"}, QLatin1Char(';'), true), "a b;\"c;d\"");
}

TEST(TekstRozdzielany, ZapisCzytaSieTakSamo)
{
    const QList<QStringList> listy = {
        {},
        {""},
        {"", ""},
        {"", "a"},
        {"a", ""},
        {" lead", "trail ", "in side", "\"", "\"\"", ",", ";", "\t", "zażółć gęślą"},
        {"1.2", "K-01", "B 12"},
    };
    for (bool scisly : {false, true})
        for (QChar sep : {QLatin1Char(','), QLatin1Char(';')})
            for (const QStringList& l : listy)
                EXPECT_EQ(RozdzielTekst(ZlaczTekst(l, sep, scisly), sep, scisly), l)
                    << ZlaczTekst(l, sep, scisly).toStdString();
}
