// The form text: writer, reader, round trips, list operations and the check-list value pieces.
#include <gtest/gtest.h>

#include "data/raport/RaportForm.h"

using namespace mir;

namespace {

// Values go in untrimmed and in the given order, which the tests below rely on when they read
// items by index.
RaportForm Raport(std::initializer_list<std::pair<QString, QString>> pozycje)
{
    RaportForm f;
    for (const auto& p : pozycje)
        DodajPozycjeRaportu(f, p.first, p.second);
    return f;
}

// Flattens the items to plain pairs, so one comparison covers count, order, names and values,
// including repeated names.
std::vector<std::pair<QString, QString>> Pary(const RaportForm& f)
{
    std::vector<std::pair<QString, QString>> v;
    for (const RaportItem& p : f.Pozycje)
        v.emplace_back(p.Nazwa, p.Wartosc);
    return v;
}

}  // namespace

// An item is a name line, the value and a marker line. "WIEK" takes three lines and the two-line
// "OPIS" four, which makes seven. An empty value still writes its own empty line, so the name is
// not followed directly by the marker.
TEST(RaportFormTekst, ZapisPrzykladuSiedmiuLinii)
{
    const RaportForm f = Raport({{"WIEK", "45"}, {"OPIS", "a\r\nb"}});
    EXPECT_EQ(ZamienRaportNaTekst(f), QStringLiteral("WIEK\r\n45\r\n#@#\r\nOPIS\r\na\r\nb\r\n#@#\r\n"));
    EXPECT_EQ(ZamienRaportNaTekst(RaportForm{}), QString());
    EXPECT_EQ(ZamienRaportNaTekst(Raport({{"PUSTE", ""}})), QStringLiteral("PUSTE\r\n\r\n#@#\r\n"));
}

struct PrzypadekCyklu {
    const char* opis;
    QString wartosc;
    QString poOdczycie;  // the value as the reader gives it back
};

// Googletest finds this overload through the parameter's type, so it has to stay in the same
// namespace as the struct. Failures then show the short label instead of raw bytes.
void PrintTo(const PrzypadekCyklu& p, std::ostream* os) { *os << p.opis; }

class RaportFormCykl : public ::testing::TestWithParam<PrzypadekCyklu> {};

// write, read, write: the value reads back as expected and the second text has the same bytes.
TEST_P(RaportFormCykl, ZapisOdczytZapisDajeTeSameBajty)
{
    const auto& p = GetParam();
    // The neighbours on both sides reveal a value that spills over: a marker left inside it would
    // split the item and change the count or the last pair.
    RaportForm f = Raport({{"PRZED", "1"}, {"POLE", p.wartosc}, {"PO", "2"}});
    const QString tekst1 = ZamienRaportNaTekst(f);

    RaportForm odczyt;
    WczytajRaportZTekstu(odczyt, tekst1);
    // An assertion, not an expectation, because the lines below index items 0 to 2.
    ASSERT_EQ(LiczbaPozycjiRaportu(odczyt), 3);
    EXPECT_EQ(PobierzPozycjeRaportu(odczyt, 0), (RaportItem{"PRZED", "1"}));
    EXPECT_EQ(PobierzPozycjeRaportu(odczyt, 1).Nazwa, QStringLiteral("POLE"));
    EXPECT_EQ(PobierzPozycjeRaportu(odczyt, 1).Wartosc, p.poOdczycie);
    EXPECT_EQ(PobierzPozycjeRaportu(odczyt, 2), (RaportItem{"PO", "2"}));

    const QString tekst2 = ZamienRaportNaTekst(odczyt);
    // The texts match even where the value changed: "a\r\nb" reads back as "a\r\nb\r\n", and the
    // writer adds no second break to a value that already ends in one.
    EXPECT_EQ(tekst2.toUtf8(), tekst1.toUtf8());
    // Every line ends with CR LF: no lone CR or LF anywhere.
    EXPECT_EQ(tekst1.count(QLatin1Char('\n')), tekst1.count(QStringLiteral("\r\n")));
    EXPECT_EQ(tekst1.count(QLatin1Char('\r')), tekst1.count(QStringLiteral("\r\n")));
}

// A one-line value returns without a break, a multi-line one returns with a final CR LF. Markers
// inside a value are removed until none is left: "##@#@#" loses its middle "#@#", the remainder
// joins into a new "#@#", and that goes too. Test names use the index because the labels contain
// spaces, which googletest does not allow in names.
INSTANTIATE_TEST_SUITE_P(
    Wartosci, RaportFormCykl,
    ::testing::Values(
        PrzypadekCyklu{"pusta", "", ""},
        PrzypadekCyklu{"jedna linia", "abc", "abc"},
        PrzypadekCyklu{"same spacje", "   ", "   "},
        PrzypadekCyklu{"dwie linie", "a\r\nb", "a\r\nb\r\n"},
        PrzypadekCyklu{"dwie linie z koncem", "a\r\nb\r\n", "a\r\nb\r\n"},
        PrzypadekCyklu{"trzy linie ze znakami LF", "a\nb\nc", "a\r\nb\r\nc\r\n"},
        PrzypadekCyklu{"znaki CR", "a\rb", "a\r\nb\r\n"},
        PrzypadekCyklu{"koncowe odstepy", "a  \r\nb \t", "a  \r\nb \t\r\n"},
        PrzypadekCyklu{"pusta linia na koncu", "a\r\n\r\n", "a\r\n\r\n"},
        PrzypadekCyklu{"puste linie w srodku", "a\r\n\r\n\r\nb", "a\r\n\r\n\r\nb\r\n"},
        PrzypadekCyklu{"polskie litery", "Zażółć gęślą jaźń\r\nŁÓDŹ, ŚWIĘTOKRZYSKA",
                       "Zażółć gęślą jaźń\r\nŁÓDŹ, ŚWIĘTOKRZYSKA\r\n"},
        PrzypadekCyklu{"znacznik w srodku", "x#@#y", "xy"},
        PrzypadekCyklu{"znacznik jako linia", "a\r\n#@#\r\nb", "a\r\n\r\nb\r\n"},
        PrzypadekCyklu{"znacznik sklejony", "##@#@#", ""},
        PrzypadekCyklu{"znacznik sklejony w linii", "a\r\n##@#@#\r\nb", "a\r\n\r\nb\r\n"}),
    [](const auto& info) { return std::to_string(info.index); });

// A memo's value read back and saved again, over and over, stays the same.
TEST(RaportFormTekst, WartoscWieloliniowaNieRosnieOdZapisuDoZapisu)
{
    RaportForm f = Raport({{"OPIS", "pierwsza\r\ndruga"}});
    const QString pierwszy = ZamienRaportNaTekst(f);
    // The record is reloaded from its own text on each pass. The value gains its final break on
    // the first pass and must then stay the same; a break added per save would show up by the
    // second.
    for (int i = 0; i < 5; ++i) {
        WczytajRaportZTekstu(f, ZamienRaportNaTekst(f));
        EXPECT_EQ(ZamienRaportNaTekst(f), pierwszy);
        EXPECT_EQ(ZnajdzPozycjeRaportu(f, "OPIS").Wartosc, QStringLiteral("pierwsza\r\ndruga\r\n"));
    }
}

struct PrzypadekOdczytu {
    const char* opis;
    QString tekst;
    std::vector<std::pair<QString, QString>> pozycje;
};

void PrintTo(const PrzypadekOdczytu& p, std::ostream* os) { *os << p.opis; }

class RaportFormOdczyt : public ::testing::TestWithParam<PrzypadekOdczytu> {};

TEST_P(RaportFormOdczyt, Pozycje)
{
    // The old item proves that reading replaces the contents, even when the text is empty or holds
    // no items.
    RaportForm f = Raport({{"STARE", "x"}});
    WczytajRaportZTekstu(f, GetParam().tekst);
    EXPECT_EQ(Pary(f), GetParam().pozycje);
}

// An item counts once its marker line is reached. "B" without a marker is therefore dropped, and
// ordinary free text yields no items. The marker must fill the whole line, so "#@# " with a space
// is a value. CR LF, LF and CR are accepted alike, and the last marker needs no line break.
INSTANTIATE_TEST_SUITE_P(
    Teksty, RaportFormOdczyt,
    ::testing::Values(
        PrzypadekOdczytu{"pusty", "", {}},
        PrzypadekOdczytu{"CRLF", "WIEK\r\n45\r\n#@#\r\nOPIS\r\na\r\nb\r\n#@#\r\n",
                         {{"WIEK", "45"}, {"OPIS", "a\r\nb\r\n"}}},
        PrzypadekOdczytu{"LF", "WIEK\n45\n#@#\nOPIS\na\nb\n#@#\n", {{"WIEK", "45"}, {"OPIS", "a\r\nb\r\n"}}},
        PrzypadekOdczytu{"CR", "WIEK\r45\r#@#\rOPIS\ra\rb\r#@#\r", {{"WIEK", "45"}, {"OPIS", "a\r\nb\r\n"}}},
        PrzypadekOdczytu{"bez koncowego znaku", "A\r\n1\r\n#@#", {{"A", "1"}}},
        PrzypadekOdczytu{"ostatnia bez znacznika", "A\r\n1\r\n#@#\r\nB\r\n2\r\n", {{"A", "1"}}},
        PrzypadekOdczytu{"pusta linia wartosci", "A\r\n\r\n#@#\r\n", {{"A", ""}}},
        PrzypadekOdczytu{"bez linii wartosci", "A\r\n#@#\r\n", {{"A", ""}}},
        PrzypadekOdczytu{"pusta nazwa", "\r\nv\r\n#@#\r\n", {{"", "v"}}},
        PrzypadekOdczytu{"znacznik ze spacja to wartosc", "A\r\n#@# \r\n#@#\r\n", {{"A", "#@# "}}},
        PrzypadekOdczytu{"zwykly tekst", "Pacjentka zdrowa\r\nkontrola za rok", {}},
        PrzypadekOdczytu{"powtorzona nazwa", "A\r\n1\r\n#@#\r\nA\r\n2\r\n#@#\r\n", {{"A", "1"}, {"A", "2"}}}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(RaportFormLista, DodawanieSzukanieICzyszczenie)
{
    RaportForm f;
    // DodajPoleRaportu trims the value while DodajPozycjeRaportu stores it as given. Neither
    // checks for duplicates: the second "Wiek" becomes a separate item, which a search by name
    // does not reach.
    DodajPoleRaportu(f, "Wiek", " \t45\r\n ");
    DodajPozycjeRaportu(f, "Opis", "  bez zmian  ");
    DodajPozycjeRaportu(f, "Wiek", "99");
    // A no-break space is not trimmed: only characters at or below the space are.
    DodajPoleRaportu(f, "Nbsp", QStringLiteral("\u00A0x\u00A0"));

    ASSERT_EQ(LiczbaPozycjiRaportu(f), 4);
    EXPECT_EQ(ZnajdzPozycjeRaportu(f, "Wiek"), (RaportItem{"Wiek", "45"}));
    EXPECT_EQ(ZnajdzPozycjeRaportu(f, "Opis").Wartosc, QStringLiteral("  bez zmian  "));
    EXPECT_EQ(ZnajdzPozycjeRaportu(f, "Nbsp").Wartosc, QStringLiteral("\u00A0x\u00A0"));
    // Names are compared with case, and a miss returns an empty item instead of failing.
    EXPECT_EQ(ZnajdzPozycjeRaportu(f, "WIEK"), RaportItem{});
    EXPECT_EQ(PobierzPozycjeRaportu(f, 2), (RaportItem{"Wiek", "99"}));

    WyczyscRaport(f);
    EXPECT_EQ(LiczbaPozycjiRaportu(f), 0);
}

TEST(RaportFormLista, WartoscUstawienia)
{
    RaportForm f;
    // The second ZMOID holds a value, but the lookup stops at the first match. Since that one is
    // empty the default is returned, not "1.2.3".
    WczytajRaportZTekstu(f, "ZMOID\r\n\r\n#@#\r\nZMOID\r\n1.2.3\r\n#@#\r\nZMWystawca\r\n2\r\n#@#\r\n");
    EXPECT_EQ(WartoscUstawienia(f, "ZMOID", "dom"), QStringLiteral("dom"));  // first one empty: default
    EXPECT_EQ(WartoscUstawienia(f, "zmoid", "dom"), QStringLiteral("dom"));
    EXPECT_EQ(WartoscUstawienia(f, "ZMWystawca", "0"), QStringLiteral("2"));
    EXPECT_EQ(WartoscUstawienia(f, "ZMType", "4 Porada"), QStringLiteral("4 Porada"));
    EXPECT_EQ(WartoscUstawienia(RaportForm{}, "ZMZaMedNumer", "11"), QStringLiteral("11"));
}

TEST(RaportFormLista, FormatujWartoscListy)
{
    EXPECT_EQ(FormatujWartoscListy(QStringLiteral("Ból#głowy|Nudności")), QStringLiteral("Ból głowy, Nudności"));
    EXPECT_EQ(FormatujWartoscListy(""), QString());
}

TEST(RaportFormLista, PodzialWartosciListy)
{
    // Bars, spaces and line breaks separate pieces, and spaces around a bar belong to it. Empty
    // pieces next to a bar are kept: "a|" gives "a" and "". Quotes protect spaces, a doubled quote
    // stands for one, and an unclosed quote runs to the end. "#" is left undecoded here.
    const std::vector<std::pair<QString, QStringList>> przypadki{
        {"", {}},
        {"   ", {}},
        {QStringLiteral("Ból#głowy|Nudności"), {QStringLiteral("Ból#głowy"), QStringLiteral("Nudności")}},
        {"a b", {"a", "b"}},
        {"  a  |  b  ", {"a", "b"}},
        {"a|", {"a", ""}},
        {"a||b", {"a", "", "b"}},
        {"\"Ból głowy\"|x", {QStringLiteral("Ból głowy"), "x"}},
        {"\"powiedział \"\"tak\"\"\"", {"powiedział \"tak\""}},
        {"\"bez końca", {"bez końca"}},
        {"a\r\nb", {"a", "b"}},
    };
    for (const auto& [wartosc, kawalki] : przypadki)
        EXPECT_EQ(PodzielWartoscListy(wartosc), kawalki) << wartosc.toStdString();
}

TEST(RaportFormLista, BiezacyRaportToGRaportForm)
{
    // Comparing addresses proves that both names refer to one object, so a change made through
    // either is seen through the other; equal contents would not show that.
    EXPECT_EQ(&BiezacyRaport, &gRaportForm);
}
