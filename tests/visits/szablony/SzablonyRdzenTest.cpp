// Form kinds, the template code text, the samples a template's text receives and the questionnaire
// question samples inserted at the caret.
#include "common/ZapisKomunikatow.h"
#include "data/util/Pliki.h"
#include "print/FormularzWynikow.h"
#include "visits/SzablonyFormularzy.h"

#include <gtest/gtest.h>

using namespace szablony;

namespace {

// Checks the text side of form templates: kinds, code texts, sample forms and questionnaire
// questions, mostly through tables of inputs and expected results, without a database or a window.
// The sample forms are compared as text and then passed to UlozFormularzWynikow, which shows that
// they also parse into the intended grid. Question samples come as lines from LiniePytaniaAnkiety,
// are joined by TekstZLinii, and WstawPytanieAnkiety places such a text at the caret. The help
// test replaces the page opener set through UstawOtwieraczStron and must put it back at its end.
QString U(const char* s) { return QString::fromUtf8(s); }

TEST(KodSzablonu, ZapisIOdczyt)
{
    struct Przypadek {
        const char* procedura;
        const char* icd10;
        const char* kod;
    } przypadki[] = {
        {"89.00", "J06.9", "P:89.00 R:J06.9"},
        {"  89.00 ", " J06.9  ", "P:89.00 R:J06.9"},  // blanks around the codes go
        {"", "", "P: R:"},                              // both empty: the markers alone
        {"89.00", "", "P:89.00 R:"},
        {"", "I10", "P: R:I10"},
    };
    for (const Przypadek& p : przypadki) {
        const QString kod = KodSzablonu(U(p.procedura), U(p.icd10));
        EXPECT_EQ(kod, U(p.kod)) << p.procedura << "|" << p.icd10;
        // What is written reads back as the trimmed codes.
        EXPECT_EQ(KodZSzablonu(kod, true), U(p.procedura).trimmed());
        EXPECT_EQ(KodZSzablonu(kod, false), U(p.icd10).trimmed());
    }
    // A code text without the markers is the procedure code and comes back with them.
    EXPECT_EQ(KodSzablonu(KodZSzablonu(U("89.00"), true), KodZSzablonu(U("89.00"), false)), U("P:89.00 R:"));
    // An ICD-10 part longer than 1000 characters is cut to 1000 before trimming.
    const QString dlugi = U("P:1 R:  ") + QString(1100, QLatin1Char('x'));
    // After "R:" come two blanks and 1100 letters. The cut keeps 1000 characters, the two blanks
    // and 998 letters, and trimming then leaves 998; trimming first would have left 1000.
    EXPECT_EQ(KodZSzablonu(dlugi, false), QString(998, QLatin1Char('x')));
}

TEST(RodzajeFormularzy, KolejnoscITekstyListy)
{
    const QVector<RodzajFormularza>& r = RodzajeFormularzy();
    // Fatal, because the loop and the checks below index the list directly.
    ASSERT_EQ(r.size(), 19);
    // The list is not in numeric order: the position is what a user sees, the number is what
    // identifies a kind. PozycjaRodzaju turns one into the other, for example 160 into position 3.
    const int numery[] = {0, 100, 110, 160, 200, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    for (int i = 0; i < 19; ++i) {
        EXPECT_EQ(r[i].Numer, numery[i]) << i;
        EXPECT_EQ(PozycjaRodzaju(numery[i]), i);
    }
    EXPECT_EQ(r[3].Nazwa, U("Formularz zgody | Ankieta"));
    EXPECT_EQ(r[5].Nazwa, U("Własny formularz do wprowadzania wyników"));
    EXPECT_EQ(r[18].Nazwa, U("Badanie psychologiczne - pierwsza wizyta"));
    // 15 is not in the list and so has no position, yet the list text below still gives it "FORM",
    // as it does for -1.
    EXPECT_EQ(PozycjaRodzaju(15), -1);
    const std::pair<int, const char*> teksty[] = {{0, "TEKST"},     {100, "ZGODA"}, {110, "RODO"},
                                                  {160, "ZGODA - ANKIETA"}, {200, "DOKUMENT"}, {1, "FORM"},
                                                  {7, "FORM"},      {15, "FORM"},   {-1, "FORM"}};
    for (auto [numer, tekst] : teksty)
        EXPECT_EQ(TekstRodzajuNaLiscie(numer), U(tekst)) << numer;
}

// Every line gets its own line end, the last one included, so a final "" adds an empty line: {"a",
// ""} gives "a\r\n\r\n".
QString ZLinii(std::initializer_list<const char*> linie)
{
    QString t;
    for (const char* l : linie)
        t += U(l) + U("\r\n");
    return t;
}

TEST(PrzykladyFormularzy, WiersznaWiersz)
{
    // Keys read POZ_part_row_field. Part 1 has rows 1 and 3 but no row 2, which the grid checks
    // below rely on.
    EXPECT_EQ(PrzykladFormularzaWlasnego(),
              ZLinii({"FORM", "CZESCI=2", "WIERSZE=3", "", "POZ_1_1_LABEL=Etykieta 1", "POZ_1_1_VALUE=",
                      "POZ_1_1_JM=[mm]", "POZ_1_1_NORMA=<34", "", "POZ_1_3_LABEL=Etykieta 2", "POZ_1_3_VALUE=",
                      "POZ_1_3_JM=[min]", "POZ_1_3_NORMA=>10", "", "POZ_2_1_LABEL=Etykieta 3", "POZ_2_1_VALUE=",
                      "POZ_2_1_JM=[g]", "POZ_2_1_NORMA=>6.4", ""}));
    const QString echo = PrzykladFormularzaEcho();
    EXPECT_TRUE(echo.startsWith(ZLinii({"FORM", "CZESCI=2", "WIERSZE=9", "", "POZ_1_1_LABEL=Aparat Sonos 5500",
                                        "POZ_1_1_VALUE=#", "", "POZ_2_1_LABEL=Jakość obrazowania: przeciętna",
                                        "POZ_2_1_VALUE=#", "", "POZ_1_2_LABEL=BP:", "POZ_1_2_VALUE=",
                                        "POZ_1_2_JM=[mmHg]", "POZ_1_2_NORMA=", ""})));
    // The leading "" stands for the empty line before the block, so the match must start at a line
    // of its own and not inside another key.
    EXPECT_TRUE(echo.contains(ZLinii({"", "POZ_1_6_LABEL=  wymiar rozkurczowy", "POZ_1_6_VALUE=", "POZ_1_6_JM=[mm]",
                                      "POZ_1_6_NORMA=(do 57)", ""})));
    EXPECT_TRUE(echo.endsWith(ZLinii({"", "POZ_2_8_LABEL=LVMassl(ASE)", "POZ_2_8_VALUE=", "POZ_2_8_JM=[g/m2]",
                                      "POZ_2_8_NORMA=", "", "POZ_2_9_LABEL=RWT", "POZ_2_9_VALUE=", "POZ_2_9_JM=",
                                      "POZ_2_9_NORMA=", ""})));
    // Two parts of nine rows give 18 labels; without the three headings, 15 units remain.
    EXPECT_EQ(echo.count(U("_LABEL=")), 18);
    EXPECT_EQ(echo.count(U("_JM=")), 15);  // the three headings have no unit or norm

    // The procedure form reads both as the grids they describe.
    const mir::UkladFormularzaWynikow w = mir::UlozFormularzWynikow(PrzykladFormularzaWlasnego(), false);
    EXPECT_EQ(w.Czesci, 2);
    EXPECT_EQ(w.Wiersze, 3);
    // Rows and columns count from 0, so POZ_1_3 lies in row 2, with its label in column 0 and its
    // value in column 2. The second part starts at column 4, which puts its value in column 6.
    EXPECT_EQ(w.Komorki[2][0].Tekst, U("Etykieta 2"));
    EXPECT_TRUE(w.Komorki[2][2].Wejsciowa);
    EXPECT_TRUE(w.Komorki[1][2].TylkoOdczyt);  // row 2 has no label
    const mir::UkladFormularzaWynikow e = mir::UlozFormularzWynikow(echo, false);
    EXPECT_EQ(e.Wiersze, 9);
    EXPECT_EQ(e.Komorki[4][0].Tekst, U("Lewa komora"));
    EXPECT_TRUE(e.Komorki[4][2].TylkoOdczyt);
    EXPECT_EQ(e.Komorki[8][7].Tekst, QString());
    EXPECT_TRUE(e.Komorki[8][6].Wejsciowa);
}

TEST(FormularzWlasny, CzesciWierszeIKomorki)
{
    // A part count other than 1 or 2, or one that is no number, becomes 1, so 3 is not cut to 2. A
    // negative row count and one above 50 both become 50, while a missing WIERSZE gives 0.
    struct Przypadek {
        const char* tekst;
        int czesci;
        int wiersze;
    } przypadki[] = {
        {"FORM\r\nCZESCI=0\r\nWIERSZE=2", 1, 2},  {"FORM\r\nCZESCI=3\r\nWIERSZE=2", 1, 2},
        {"FORM\r\nCZESCI=x\r\nWIERSZE=2", 1, 2},  {"FORM\r\nCZESCI=2\r\nWIERSZE=-1", 2, 50},
        {"FORM\r\nCZESCI=2\r\nWIERSZE=51", 2, 50}, {"FORM\r\nCZESCI=1\r\nWIERSZE=50", 1, 50},
        {"FORM", 1, 0},                            // no keys at all
    };
    for (const Przypadek& p : przypadki) {
        const mir::UkladFormularzaWynikow u = mir::UlozFormularzWynikow(U(p.tekst), false);
        EXPECT_EQ(u.Czesci, p.czesci) << p.tekst;
        EXPECT_EQ(u.Wiersze, p.wiersze) << p.tekst;
    }
    // "#" and an empty label make a row without a value cell; a missing key is an empty text.
    const mir::UkladFormularzaWynikow u = mir::UlozFormularzWynikow(
        U("FORM\r\nWIERSZE=3\r\nPOZ_1_1_LABEL=Nagłówek\r\nPOZ_1_1_VALUE=#\r\nPOZ_1_2_VALUE=5\r\nPOZ_1_3_LABEL=Ciśnienie"),
        false);
    // Row 1 has a label but "#" as its value, row 2 has the value 5 but no label, and row 3 has
    // just a label; of the three, row 3 alone gets an input cell.
    EXPECT_FALSE(u.Komorki[0][2].Wejsciowa);
    EXPECT_FALSE(u.Komorki[1][2].Wejsciowa);
    EXPECT_TRUE(u.Komorki[2][2].Wejsciowa);
    EXPECT_EQ(u.Komorki[2][1].Tekst, QString());
    EXPECT_EQ(u.Komorki[2][3].Tekst, QString());
}

TEST(PytaniaAnkiety, MenuIPrzyklady)
{
    const QVector<PozycjaMenuAnkiety>& m = MenuAnkiety();
    ASSERT_EQ(m.size(), 17);
    QList<int> numery;
    for (const PozycjaMenuAnkiety& p : m)
        numery << p.Numer;
    // 1000 occurs three times, so a number does not identify a single menu entry; the order is
    // part of what is checked.
    EXPECT_EQ(numery, (QList<int>{1, 10, 11, 111, 1000, 3, 31, 4, 41, 1000, 50, 51, 52, 53, 2, 1000, 2000}));
    for (const PozycjaMenuAnkiety& p : m) {
        if (p.Numer == kSeparatorAnkiety || p.Numer == kPomocAnkiety)
            EXPECT_TRUE(LiniePytaniaAnkiety(p.Numer).isEmpty()) << p.Numer;
        else
            EXPECT_EQ(LiniePytaniaAnkiety(p.Numer).last(), QString()) << p.Numer;  // every sample ends empty
    }
    // TekstZLinii ends each line with a line break, so the empty last line of a sample turns into
    // a blank line after the question.
    EXPECT_EQ(TekstZLinii(LiniePytaniaAnkiety(111)),
              U("[Q-G-RADIO-R] np. Czy przyjmuje Pan/i jakieś leki na stałe? Jeżeli tak to proszę je podać.\r\n"
                "[TEXT] Tak, przyjmuję\r\nNie\r\n\r\n"));
    EXPECT_EQ(LiniePytaniaAnkiety(31), (QStringList{U("[Q-TEXT-R] np. Przyjmowane leki: (wypełnienie pola wymagane)"),
                                                    QString()}));
    EXPECT_EQ(LiniePytaniaAnkiety(2).size(), 5);

    // The digits are the points at the start of the four answers, in order. P0 starts the range at
    // 0 and P1 at 1; with D the points rise down the list, with U they fall.
    struct Punktowane {
        int numer;
        const char* znacznik;
        const char* punkty;
    } punktowane[] = {{50, "[P0D]", "0123"}, {51, "[P1D]", "1234"}, {52, "[P0U]", "3210"}, {53, "[P1U]", "4321"}};
    for (const Punktowane& p : punktowane) {
        const QStringList l = LiniePytaniaAnkiety(p.numer);
        // Six lines are the question, four answers and the empty last line. The check is fatal
        // because the lines are indexed below.
        ASSERT_EQ(l.size(), 6) << p.numer;
        EXPECT_EQ(l[0], U("[Q-G-RADIO-R]") + U(p.znacznik) + U(" np. Pytanie dotyczące apetytu. "));
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(l[1 + j].left(2), QString(QLatin1Char(p.punkty[j])) + u' ') << p.numer;
        // Skips the digit: the wording of the last answer is the same in all four samples, and
        // only its points differ.
        EXPECT_EQ(l[4].mid(1), U(" Nie mam w ogóle apetytu."));
    }
}

TEST(PytaniaAnkiety, WstawianiePrzyKursorze)
{
    const QString q = U("Q\r\n");
    // In the middle of "abcd" at 2, a line break is added first, then the question, so the caret
    // moves to 2 + 2 + 3 = 7. At the start of a line no break is needed: 4 + 3 = 7. A caret of 9
    // in "ab" is treated as the end of the text, 2.
    struct Przypadek {
        const char* opis;
        const char* tekst;
        int kursor;
        const char* wynik;
        int nowyKursor;
    } przypadki[] = {
        {"pusty tekst", "", 0, "Q\r\n", 3},
        {"początek tekstu", "abc", 0, "Q\r\nabc", 3},
        {"początek linii", "ab\r\ncd", 4, "ab\r\nQ\r\ncd", 7},
        {"środek linii", "abcd", 2, "ab\r\nQ\r\ncd", 7},
        {"koniec tekstu", "ab", 2, "ab\r\nQ\r\n", 7},
        {"kursor za tekstem", "ab", 9, "ab\r\nQ\r\n", 7},
    };
    for (const Przypadek& p : przypadki) {
        // Starts at a value no case expects, so a caret that was not written is noticed.
        int kursor = -1;
        EXPECT_EQ(WstawPytanieAnkiety(U(p.tekst), p.kursor, q, U("\r\n"), &kursor), U(p.wynik)) << p.opis;
        EXPECT_EQ(kursor, p.nowyKursor) << p.opis;
    }
}

TEST(PytaniaAnkiety, PomocTylkoPrzezHttps)
{
    QStringList otwarte;
    // Replaces the opener so that no browser starts; returning true reports the page as opened.
    mir::UstawOtwieraczStron([&](const QString& a) {
        otwarte << a;
        return true;
    });
    // An address of blanks counts as missing. http and file addresses are refused with a message
    // that names them, and the opener is not called. A null komunikat means that no message is
    // expected.
    struct Przypadek {
        const char* adres;
        bool otwarta;
        const char* komunikat;
    } przypadki[] = {
        {"", false, "Nie zdefiniowano adresu strony pomocy."},
        {"   ", false, "Nie zdefiniowano adresu strony pomocy."},
        {"http://pomoc.example/ankieta", false, "Nie można otworzyć strony internetowej:\nhttp://pomoc.example/ankieta"},
        {"file:///etc/passwd", false, "Nie można otworzyć strony internetowej:\nfile:///etc/passwd"},
        {"https://pomoc.example/ankieta", true, nullptr},
    };
    for (const Przypadek& p : przypadki) {
        // A new recorder and a cleared list for each case, so that the counts below belong to that
        // case alone.
        wspolne::ZapisKomunikatow k;
        otwarte.clear();
        EXPECT_EQ(OtworzPomocAnkiety(U(p.adres), &k), p.otwarta) << p.adres;
        EXPECT_EQ(otwarte.size(), p.otwarta ? 1 : 0) << p.adres;
        EXPECT_EQ(k.pokazane, p.komunikat ? QStringList{U(p.komunikat)} : QStringList()) << p.adres;
    }
    // The lambda refers to the local otwarte, which ends with this test; left in place, the opener
    // would point to a list that no longer exists.
    mir::UstawOtwieraczStron(nullptr);
}

}  // namespace
