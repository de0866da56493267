// Reading a template's code text, the reload rule of the station's template cache and the dictionary
// name lookup.
#include "data/slowniki/Slowniki.h"
#include "data/slowniki/SzablonyOpisow.h"
#include "visits/SzablonyFormularzy.h"

#include <gtest/gtest.h>

namespace {

TEST(KodZSzablonu, ProceduraIRozpoznanie)
{
    struct Przypadek {
        const char* kod;
        const char* procedura;
        const char* icd10;
    } przypadki[] = {
        {"P:89.00 R:J06.9", "89.00", "J06.9"},
        {"  P: 89.00   R:  J06.9  ", "89.00", "J06.9"},
        {"89.00", "89.00", ""},
        {"R:J06.9", "R:J06.9", ""},           // no "P:": the whole text, untrimmed
        {" 89.00 ", " 89.00 ", ""},
        {"P:89.00", "P:89.00", ""},
        {"P: R:", "", ""},
        {"", "", ""},
        {"R:J06.9 P:89.00", "89.00", "J06.9 P:89.00"},  // markers the wrong way round keep the procedure
    };
    for (const Przypadek& p : przypadki) {
        SzablonOpisu s;
        s.kod_procedury = QString::fromLatin1(p.kod);
        EXPECT_EQ(KodZSzablonu(s, true), QString::fromLatin1(p.procedura)) << p.kod;
        EXPECT_EQ(KodZSzablonu(s, false), QString::fromLatin1(p.icd10)) << p.kod;
    }
    EXPECT_EQ(KodZSzablonu(QStringLiteral("P:1 R:") + QString(1200, QLatin1Char('x')), false).size(), 1000);
}

TEST(SzablonyOpisow, CzyPrzeladowacPoZmianieStanowiska)
{
    SzablonyOpisow c;
    EXPECT_TRUE(c.CzyPrzeladowac(1));  // never loaded
    c.UstawStan(1, false);
    EXPECT_FALSE(c.CzyPrzeladowac(1));
    EXPECT_TRUE(c.CzyPrzeladowac(2));
    EXPECT_TRUE(c.CzyPrzeladowac(1));  // the flag stays until the next load
    c.UstawStan(-1, true);             // after editing the templates
    EXPECT_TRUE(c.CzyPrzeladowac(-1));
}

TEST(NazwaZeSlownika, KodNazwaIBrak)
{
    SL_SlownikList l;
    for (auto [kod, nazwa] : {std::pair{"J06.9", "Ostre zakażenie"}, {"I10", "Nadciśnienie"}, {"I10", "drugi"}}) {
        SL_Item i;
        i.kod = QString::fromLatin1(kod);
        i.nazwa = QString::fromUtf8(nazwa);
        l.Dodaj(i);
    }
    EXPECT_EQ(NazwaZeSlownika(l, QStringLiteral("I10"), false), QStringLiteral("Nadciśnienie"));
    EXPECT_EQ(NazwaZeSlownika(l, QStringLiteral("E11"), true), QStringLiteral("E11"));
    EXPECT_EQ(NazwaZeSlownika(l, QStringLiteral("E11"), false), QString());
    EXPECT_EQ(NazwaZeSlownika(l, QStringLiteral("i10"), false), QString());
}

}  // namespace
