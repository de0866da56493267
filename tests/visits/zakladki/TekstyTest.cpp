// The built-in ultrasound texts and the SMS and attachment texts.
#include "visits/TekstySMS.h"
#include "visits/TekstyUSG.h"

#include <gtest/gtest.h>

using namespace mir::wizyta;

TEST(TekstyUSG, KazdyRodzajMaSwojeLinie)
{
    const struct {
        const char* rodzaj;
        int linii;
        int pierwszaPusta;  // index of the first empty line
        const char* ostatnia;
    } przypadki[] = {
        {"wczesna ciąża", 7, 1, "Trofoblast bez cech oddzielania  - ściana  przednia/ tylna"},
        {"12 tydzień", 11, 2, "Poinformowano o możliwości wykonania testu Pappa."},
        {"22 tydzień", 9, 1, "Łożysko na ścianie *przedniej/ *tylnej bez cech oddzielania i przodowania. "},
        {"zaawansowana ciąża", 7, 1, "Wydane zdjęcia"},
        {"ginekologiczne", 8, 1, " Wydano zdjęć"},
    };
    // The loop indexes the list up to 4, so a different size has to stop the test here.
    ASSERT_EQ(RodzajeUSG().size(), 5);
    for (int i = 0; i < 5; ++i) {
        const auto& p = przypadki[i];
        SCOPED_TRACE(p.rodzaj);
        // The order of the kinds is checked too, not just their presence.
        EXPECT_EQ(RodzajeUSG()[i], QString::fromUtf8(p.rodzaj));
        const QStringList linie = LinieUSG(QString::fromUtf8(p.rodzaj));
        // A wrong count stops the test before the index below can run past the end of the list.
        ASSERT_EQ(linie.size(), p.linii);
        EXPECT_TRUE(linie[p.pierwszaPusta].isEmpty());
        EXPECT_EQ(linie.last(), QString::fromUtf8(p.ostatnia));
        // TekstUSG must be the same lines joined with CR LF, with no break after the last one.
        EXPECT_EQ(TekstUSG(QString::fromUtf8(p.rodzaj)), linie.join(QStringLiteral("\r\n")));
    }
    // The blanks the texts keep at their line ends and starts.
    EXPECT_EQ(LinieUSG(QStringLiteral("12 tydzień")).value(0),
              QStringLiteral("W jamie macicy uwidoczniono pojedynczy żywy płód po wymiarach "));
    EXPECT_EQ(LinieUSG(QStringLiteral("12 tydzień")).value(1), QStringLiteral("CRL -  mm BPD - mm. NT-  NB - widoczna "));
    EXPECT_EQ(LinieUSG(QStringLiteral("zaawansowana ciąża")).value(4),
              QStringLiteral("Szyjka w usg uformowana, okolica ujścia wewnętrznego niepodejrzana "));
    // The kind is matched exactly: a capital T or one trailing blank finds nothing and gives an
    // empty list.
    EXPECT_TRUE(LinieUSG(QStringLiteral("12 Tydzień")).isEmpty());
    EXPECT_TRUE(LinieUSG(QStringLiteral("12 tydzień ")).isEmpty());
}

TEST(TekstyUSG, CoMoznaZastapicBezPytania)
{
    // A description may be replaced without a question when it is empty, blank, or equal to a
    // built-in text. The match does not depend on the line break style, as the text joined with a
    // bare LF shows; one added line makes it the user's own.
    EXPECT_TRUE(OpisUSGDoZastapienia(QString()));
    EXPECT_TRUE(OpisUSGDoZastapienia(QStringLiteral(" \r\n")));
    EXPECT_TRUE(OpisUSGDoZastapienia(TekstUSG(QStringLiteral("22 tydzień"))));
    EXPECT_TRUE(OpisUSGDoZastapienia(LinieUSG(QStringLiteral("ginekologiczne")).join(QLatin1Char('\n'))));
    EXPECT_FALSE(OpisUSGDoZastapienia(QStringLiteral("Płód żywy")));
    EXPECT_FALSE(OpisUSGDoZastapienia(TekstUSG(QStringLiteral("22 tydzień")) + QStringLiteral("\r\nEFW 500 g")));
}

TEST(TekstySMS, ZaleceniaBezMyslnikow)
{
    // The dashes go and the ends are trimmed, but inner blanks stay: "Leki - 2x" becomes "Leki
    // 2x" with two blanks, and the line break is kept.
    EXPECT_EQ(ZaleceniaSMS(QStringLiteral("  Leki - 2x dziennie\r\n-kontrola za tydzień-  ")),
              QStringLiteral("Leki  2x dziennie\r\nkontrola za tydzień"));
    EXPECT_EQ(ZaleceniaSMS(QStringLiteral("---")), QString());
}

TEST(TekstySMS, KodyRecept)
{
    // A code is up to nine characters from "PIN" on. In "PINPIN1234 PIN77" the first is PINPIN123
    // and the search goes on after it, so the inner PIN1234 is not found; PIN77 ends with the text
    // and sorts first, as 7 precedes P. Repeats appear once, and without a code even the heading
    // is left out.
    const struct {
        const char* opis;
        QString zalecenia, wynik;
    } przypadki[] = {
        {"brak", QStringLiteral("Pić dużo wody"), QString()},
        {"ten sam dwa razy", QStringLiteral("Recepta PIN123456, powtórka PIN123456."),
         QStringLiteral("Kody do wystawionych recept\r\nPIN123456")},
        {"posortowane", QStringLiteral("PIN900001 oraz PIN100002"),
         QStringLiteral("Kody do wystawionych recept\r\nPIN100002\r\nPIN900001")},
        {"szukanie po dziewięciu znakach", QStringLiteral("PINPIN1234 PIN77"),
         QStringLiteral("Kody do wystawionych recept\r\nPIN77\r\nPINPIN123")},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(KodyReceptSMS(p.zalecenia), p.wynik) << p.opis;
}

TEST(TekstySMS, NazwaZalacznikaZmniejszaTylkoAZ)
{
    // Ł and Ś keep their case because they lie outside A to Z, while the plain letters around them
    // are lowered.
    EXPECT_EQ(NazwaZalacznikaDokumentu(QStringLiteral("Wynik USG Łokcia")), QStringLiteral("wynik usg Łokcia"));
    EXPECT_EQ(NazwaZalacznikaDokumentu(QStringLiteral("ŚWIADECTWO Z")), QStringLiteral("Świadectwo z"));
}
