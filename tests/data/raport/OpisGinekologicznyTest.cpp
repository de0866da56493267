// Readable text of stored visit descriptions (free text and the three variant pages).
#include <gtest/gtest.h>

#include "data/raport/OpisGinekologiczny.h"

using namespace mir;

namespace {

// Builds the input through the program's own writer, so a test gets correctly framed blocks
// instead of hand-typed ones. The pairs keep their order: {"FORM_TYPE", "FORM_GIN"} becomes the
// name line, the value line and the #@# marker line.
QString Tekst(std::initializer_list<std::pair<QString, QString>> pozycje)
{
    RaportForm f;
    for (const auto& p : pozycje)
        DodajPozycjeRaportu(f, p.first, p.second);
    return ZamienRaportNaTekst(f);
}

// Puts CR LF after the last line too: Linie({"a", "b"}) gives "a\r\nb\r\n". A caller that expects
// text without a final break must append its last line separately.
QString Linie(std::initializer_list<QString> linie)
{
    QString t;
    for (const QString& l : linie)
        t += l + QStringLiteral("\r\n");
    return t;
}

}  // namespace

// Input without form fields is treated as free text. The returned string is trimmed at both ends,
// while the optional line list receives the lines as they stood.
TEST(OpisGinekologiczny, WolnyTekstPrzechodziPrzyciety)
{
    RaportForm f;
    QStringList linie;
    EXPECT_EQ(OpisFormularzaGinekologicznego(f, "  Pacjentka zdrowa  "), QStringLiteral("Pacjentka zdrowa"));
    // The two leading line breaks survive as two empty entries in the list but vanish from the
    // returned text, and the lone LF comes back as CR LF. The final LF adds no fifth entry, and
    // "Linia 2 " keeps its trailing space in the list.
    EXPECT_EQ(OpisFormularzaGinekologicznego(f, "\r\n\r\nLinia 1\nLinia 2 \n", false, &linie),
              QStringLiteral("Linia 1\r\nLinia 2"));
    EXPECT_EQ(linie, (QStringList{"", "", "Linia 1", "Linia 2 "}));
    // QString compares null and empty as equal, so this check does not tell which of the two is
    // returned.
    EXPECT_EQ(OpisFormularzaGinekologicznego(f, ""), QString());
}

TEST(OpisGinekologiczny, InnyRodzajFormularzaDajePustyTekst)
{
    RaportForm f;
    // The stale entry shows that the output list is emptied even when the form type yields no
    // text. Without it, a function that left the list alone would pass too.
    QStringList linie{"stare"};
    const QString t = Tekst({{"FORM_TYPE", "FORM_OPIS"}, {"OPIS", "coś"}});
    EXPECT_EQ(OpisFormularzaGinekologicznego(f, t, true, &linie), QString());
    EXPECT_TRUE(linie.isEmpty());
    EXPECT_EQ(ZnajdzPozycjeRaportu(f, "OPIS").Wartosc, QStringLiteral("coś"));  // the record keeps the fields
}

// A form with nothing but its type still prints parts I, II and IV. Unfilled history fields lose
// their whole line, examination and recommendation labels stay with an empty value, and part III
// is left out.
TEST(OpisGinekologiczny, GinekologiaSamTyp)
{
    RaportForm f;
    const QString wynik = OpisFormularzaGinekologicznego(f, Tekst({{"FORM_TYPE", "FORM_GIN"}}));
    // The last line is joined on outside Linie because the returned text is trimmed: neither a
    // final break nor the space after "skierowanie:" remains. The two spaces in "od:  do:"
    // surround the missing start date.
    const QString oczekiwany = Linie({QStringLiteral("Część I - Wywiad"), "",
                                      QStringLiteral("Część II - Badanie przedmiotowe"), "Tarcza: ", "Wydzielina: ", "",
                                      QStringLiteral("Opory patologiczne w rzucie przydatków: "), "",
                                      QStringLiteral("Część IV - Zalecenia"), QStringLiteral("Proszę zgłosić się: "),
                                      "Wydano recepty: ", "Wydano zwolnienie od:  do: "}) +
                               "Wydano skierowanie:";
    EXPECT_EQ(wynik, oczekiwany);
}

TEST(OpisGinekologiczny, GinekologiaPelna)
{
    RaportForm f;
    QStringList linie;
    // FORM_TYPE stands last here and first in the test above, so the type has to be found by name,
    // not by position. GIN_BADANIE_MA holds a complete sentence and is printed without a label.
    const QString t = Tekst({{"GIN_WYWIAD_PZ", "kontrola"},
                             {"GIN_WYWIAD_OM", "2024-03-01"},
                             {"GIN_WYWIAD_UC", "penicylina"},
                             {"GIN_BADANIE_TA", "gładka"},
                             {"GIN_BADANIE_MA", QStringLiteral("Macica prawidłowej wielkości i ruchomości.")},
                             {"GIN_USG_RB", "dopochwowe"},
                             {"GIN_USG_OPIS", "bez zmian"},
                             {"GIN_ZALECENIA_ZWOD", "01.03"},
                             {"GIN_ZALECENIA_ZWDO", "07.03"},
                             {"GIN_ZALECENIA_WS", "cytologia"},
                             {"FORM_TYPE", "FORM_GIN"}});
    // The list is compared instead of the returned string because its entries keep trailing
    // spaces, as in "Wydzielina: ". The flag is true here, yet the headings of this form get no
    // "#".
    OpisFormularzaGinekologicznego(f, t, true, &linie);
    const QStringList oczekiwane{QStringLiteral("Część I - Wywiad"),
                                 QStringLiteral("Zgłoszenie z powodu: kontrola"),
                                 QStringLiteral("Ostatnia miesiączka: 2024-03-01"),
                                 "Uczulenia na leki: penicylina",
                                 "",
                                 QStringLiteral("Część II - Badanie przedmiotowe"),
                                 QStringLiteral("Tarcza: gładka"),
                                 "Wydzielina: ",
                                 QStringLiteral("Macica prawidłowej wielkości i ruchomości."),
                                 QStringLiteral("Opory patologiczne w rzucie przydatków: "),
                                 "",
                                 QStringLiteral("Część III - USG"),
                                 "Rodzaj badania USG: dopochwowe",
                                 "bez zmian",
                                 "",
                                 QStringLiteral("Część IV - Zalecenia"),
                                 QStringLiteral("Proszę zgłosić się: "),
                                 "Wydano recepty: ",
                                 "Wydano zwolnienie od: 01.03 do: 07.03",
                                 "Wydano skierowanie: cytologia"};
    EXPECT_EQ(linie, oczekiwane);
}

// GIN_USG_RB decides whether part III appears. Three spaces count as empty, so the section
// disappears together with GIN_USG_OPIS, although that field does hold text.
TEST(OpisGinekologiczny, GinekologiaUsgZSamychSpacjiPominiete)
{
    RaportForm f;
    const QString wynik = OpisFormularzaGinekologicznego(
        f, Tekst({{"FORM_TYPE", "FORM_GIN"}, {"GIN_USG_RB", "   "}, {"GIN_USG_OPIS", "opis"}}));
    EXPECT_FALSE(wynik.contains("USG"));
    EXPECT_FALSE(wynik.contains("opis"));
}

// The third argument puts "#" before the label in this form type; the rest of the line is the same
// either way.
TEST(OpisGinekologiczny, Opis2JednaLinia)
{
    RaportForm f;
    const QString t = Tekst({{"MemoOpisCis", "120/80"}, {"FORM_TYPE", "FORM_OPIS2"}});
    EXPECT_EQ(OpisFormularzaGinekologicznego(f, t, false), QStringLiteral("Ciśnienie tętnicze krwi: 120/80"));
    EXPECT_EQ(OpisFormularzaGinekologicznego(f, t, true), QStringLiteral("#Ciśnienie tętnicze krwi: 120/80"));
}

// The formatter sets the print order: the recommendations are stored first but printed last.
TEST(OpisGinekologiczny, Opis2BlokiIKolejnosc)
{
    RaportForm f;
    QStringList linie;
    // Stored in another order than printed; memo values come back with their line breaks.
    const QString t = Tekst({{"MemoOpisBadZalec", "  odpoczynek\r\n"},
                             {"MemoOpisBadPod", QStringLiteral("ból\r\nbrzucha\r\n")},
                             {"MemoOpisBadCukier", " 98 "},
                             {"FORM_TYPE", "FORM_OPIS2"}});
    const QString wynik = OpisFormularzaGinekologicznego(f, t, true, &linie);
    // A memo is trimmed and stays one entry even with a break inside, so an entry is not the same
    // as a printed line. The sugar value is not trimmed: the label's own space plus " 98 " gives
    // two spaces before the number.
    const QStringList oczekiwane{"#Badanie podmiotowe / skargi chorego /:",
                                 QStringLiteral("ból\r\nbrzucha"),
                                 "",
                                 "#Cukier we krwi /test paskowy/:  98 ",
                                 "",
                                 "#Zalecenia dodatkowe:",
                                 "odpoczynek",
                                 ""};
    EXPECT_EQ(linie, oczekiwane);
    // Trimming touches just the ends of the whole text: the space after "98" survives in the
    // middle, while the closing empty entry leaves no trailing break.
    EXPECT_EQ(wynik, QStringLiteral("#Badanie podmiotowe / skargi chorego /:\r\nból\r\nbrzucha\r\n\r\n"
                                    "#Cukier we krwi /test paskowy/:  98 \r\n\r\n#Zalecenia dodatkowe:\r\nodpoczynek"));
}

// Oil and mask are details of the face treatment in KOS_ZAB_TWARZ_L. With that field missing both
// are dropped, and the two fixed headings are what remains.
TEST(OpisGinekologiczny, KosmetologiaOlejekBezZabieguNaTwarz)
{
    RaportForm f;
    const QString t = Tekst({{"KOS_ZAB_TWARZ_O", "arganowy"}, {"KOS_ZAB_TWARZ_M", "algowa"}, {"FORM_TYPE", "FORM_KOSM"}});
    EXPECT_EQ(OpisFormularzaGinekologicznego(f, t), QStringLiteral("ROZPOZNANIE:\r\nZABIEGI:"));
}

// In the stored value "|" separates treatments and "#" stands for a space.
// "Peeling#kawitacyjny|Mezoterapia" therefore gives two headings, each ending in a colon and
// followed by an empty line.
TEST(OpisGinekologiczny, KosmetologiaInneZabiegi)
{
    RaportForm f;
    QStringList linie;
    OpisFormularzaGinekologicznego(
        f, Tekst({{"KOS_ZAB_INNE", "Peeling#kawitacyjny|Mezoterapia"}, {"FORM_TYPE", "FORM_KOSM"}}), false, &linie);
    EXPECT_EQ(linie, (QStringList{"ROZPOZNANIE:", "ZABIEGI:", "", "Peeling kawitacyjny:", "", "Mezoterapia:", ""}));
}

// The acne and previous-care headings appear here because a field below them is filled; the two
// tests above show them missing otherwise.
TEST(OpisGinekologiczny, KosmetologiaSekcje)
{
    RaportForm f;
    QStringList linie;
    const QString t = Tekst({{"KOS_ROZ_RC", "mieszana"},
                             {"KOS_ROZ_ZM", "mimiczne"},
                             {"KOS_ROZ_MW", "czoło"},
                             {"KOS_PIE_PI", "krem"},
                             {"KOS_ZAB_TWARZ_L", QStringLiteral("Oczyszczanie#manualne|Masaż")},
                             {"KOS_ZAB_TWARZ_M", "algowa"},
                             {"KOS_ZAB_CIALO", "Peeling"},
                             {"KOS_ZAB_KWASY", "migdałowy|mlekowy"},
                             {"KOS_ZAB_KWASY_D", "serum"},
                             {"KOSM_DZ", "  tonik\r\nkrem\r\n"},
                             {"KOSM_ZK", "krem SPF"},
                             {"FORM_TYPE", "FORM_KOSM"}});
    OpisFormularzaGinekologicznego(f, t, true, &linie);
    // Chosen treatments share one line joined with ", ", and the indented extras follow their
    // treatment directly. KOSM_DZ loses its outer spaces and final break but keeps the inner one,
    // so it remains a single entry.
    const QStringList oczekiwane{"ROZPOZNANIE:",
                                 "Rodzaj cery: mieszana",
                                 "Zmarszczki: mimiczne",
                                 QStringLiteral("TRĄDZIK:"),
                                 QStringLiteral("Miejsce występowania: czoło"),
                                 QStringLiteral("DOTYCHCZASOWA  PIELĘGNACJA:"),
                                 QStringLiteral("Pielęgnacja: krem"),
                                 "ZABIEGI:",
                                 QStringLiteral("Zabieg na twarz: Oczyszczanie manualne, Masaż"),
                                 "      Maska: algowa",
                                 "",
                                 QStringLiteral("Zabieg na ciało: Peeling"),
                                 "",
                                 QStringLiteral("Kwasy: migdałowy, mlekowy"),
                                 "      Dodatki do zabiegu: serum",
                                 "",
                                 QStringLiteral("Domowe zabiegi pielęgnacyjne:"),
                                 "tonik\r\nkrem",
                                 "Zakupione kosmetyki:",
                                 "krem SPF"};
    EXPECT_EQ(linie, oczekiwane);
}
