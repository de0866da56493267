// The five examination reports built into the document form's body from a form record, each compared with
// the dump the report must give, written out by hand.
#include "reports/RaportyTestPomoc.h"

#include "reports/RaportyBadan.h"

#include <gtest/gtest.h>

namespace raporty_test {
namespace {

using Budowniczy = void (*)(TFormCreateWydruk&, const mir::RaportForm&, const QString&, const QString&, const QString&);

// One record and the paragraphs and table cells it must produce. The name goes into the failure
// trace, so it states the rule that the case pins down.
struct Przypadek {
    const char* nazwa;
    mir::RaportForm raport;
    QStringList poOtwarciu;  // the body after the opening
};

// Compares reports as text dumps. In a dump line the number after ¶ is the paragraph's style and
// the number before each quoted piece is the style of that piece, so `¶2 11"lewa   " 10"drożna"`
// is one paragraph made of two differently styled pieces. Spaces inside the quotes count, which is
// why the expected texts keep their odd runs of them.
class RaportyBadan : public FormaRaportu {
protected:
    // Runs the cases one after another on the same form object. Since the whole dump is compared,
    // a builder that left anything of the previous report in the body would fail from the second
    // case on. The patient's name and both dates are fixed, so cases differ in their records
    // alone.
    void Sprawdz(Budowniczy budowniczy, const QString& tytul, bool aparat, const std::vector<Przypadek>& przypadki)
    {
        for (const Przypadek& p : przypadki) {
            SCOPED_TRACE(p.nazwa);
            budowniczy(*forma, p.raport, QStringLiteral("Nowak Anna"), QStringLiteral("1980-03-04"),
                       QStringLiteral("05-06-2026"));
            const QString urzadzenie = mir::ZnajdzPozycjeRaportu(p.raport, QStringLiteral("Specjalnosc")).Wartosc;
            // The opening depends on the record just by the device, taken from "Specjalnosc".
            // Reports called with `aparat` false pass a null pointer instead, which is not the
            // same as a device with an empty name.
            const QStringList oczekiwane = Otwarcie(tytul, aparat ? &urzadzenie : nullptr) + p.poOtwarciu;
            const QStringList jest = Zrzut();
            EXPECT_EQ(jest, oczekiwane) << Roznica(oczekiwane, jest);
            EXPECT_EQ(forma->TytulDokumentu, tytul);
        }
    }
};

// Groups without data leave no trace, and a group's heading comes before the first side that has
// something to print. Two kinds of codes meet here. For the artery's state 0 is already a finding:
// TD_TK_P = 0 prints "prawidłowa w odcinkach V1-V3" and TD_TK_L = 2 "całkowicie niedrożna". For
// the functional test 0 means nothing to print, not even a heading, and 1 prints "ujemny".
TEST_F(RaportyBadan, TetniceDoglowowe)
{
    // The side label is printed even when the side has no description, as with the functional test
    // alone. A diameter continues the description's line, while the speed gets a paragraph of its
    // own. A line break at the end of a note adds no empty paragraph: the conclusions end in CR LF
    // and still give two lines.
    Sprawdz(&mir::raporty::PrzygotujWynikUSGTetnicDoglowowych, QStringLiteral("Wynik badania USG tętnic dogłowowych"),
            true,
            {
                {"pusty zapis: samo otwarcie", Raport({}), {}},
                {"tylko lewa wewnętrzna: nagłówek raz, przed lewą",
                 Raport({{"Specjalnosc", "Vivid E9"}, {"TD_TSWE_L_T", "blaszka miażdżycowa"}, {"TD_TSWE_L_PP", "120"}}),
                 {"¶1 12\"\"", "¶2 14\"Tętnice szyjne wewnętrzne\"", "¶2 11\"lewa   \" 10\"blaszka miażdżycowa\"",
                  "¶2 10\"prędkość przepływu   120 cm/sek\""}},
                {"kręgowa: sam test czynnościowy",
                 Raport({{"TD_TK_P_TC", "1"}}),
                 {"¶1 12\"\"", "¶2 14\"Tętnice kręgowe\"", "¶2 11\"prawa   \"", "¶2 10\"test czynnościowy ujemny\""}},
                {"kręgowa: test zapisany jako 0 nie drukuje się", Raport({{"TD_TK_L_TC", "0"}}), {}},
                {"kręgowa z średnicą i prędkością, wnioski w dwóch liniach",
                 Raport({{"Specjalnosc", "Vivid E9"},
                         {"TD_TK_P", "0"},
                         {"TD_TK_P_S", "4,2"},
                         {"TD_TK_P_PP", "45"},
                         {"TD_TK_L", "2"},
                         {"TD_WN", "Bez istotnych zwężeń.\r\nKontrola za rok.\r\n"}}),
                 {"¶1 12\"\"", "¶2 14\"Tętnice kręgowe\"",
                  "¶2 11\"prawa   \" 10\"prawidłowa w odcinkach V1-V3, o średnicy      4,2\"",
                  "¶2 10\"prędkość przepływu   45 cm/sek\"", "¶2 11\"lewa   \" 10\"całkowicie niedrożna\"",
                  "¶1 12\"\"", "¶2 14\"WNIOSKI\"", "¶2 10\"Bez istotnych zwężeń.\"", "¶2 10\"Kontrola za rok.\""}},
                {"znaki < i & drukują się, jak wpisane; CR, LF i CR LF to po jednym złamaniu",
                 Raport({{"TD_TSWS_P_T", "<b>zwężenie</b> & blaszka\rlinia 2\nlinia 3\r\nlinia 4"}}),
                 {"¶1 12\"\"", "¶2 14\"Tętnice szyjne wspólne\"",
                  "¶2 11\"prawa   \" 10\"<b>zwężenie</b> & blaszka\"", "¶2 10\"linia 2\"", "¶2 10\"linia 3\"",
                  "¶2 10\"linia 4\""}},
            });
}

// The femoral heading is printed for an empty record too; the popliteal and posterior tibial ones
// need data. The femoral part also differs in its labels: TKD_TU_PPP = 80 without a description
// gives the bare speed row, whereas TKD_TP_PPP = 60 gives "- prawa  " first and the speed under
// it.
TEST_F(RaportyBadan, TetniceKonczynDolnych)
{
    // The heading alone, without the blank `¶1 14""` that follows later. That blank line separates
    // the right femoral side from the left, as the last case shows with data on both sides, so the
    // expected lists add it after the right side's rows.
    const QStringList udowe = {"¶1 14\"\"", "¶2 14\"Tętnice udowe\""};
    // The blank line above the popliteal heading depends on the side that brings the heading in:
    // `¶1 0""` for the right, `¶1 12""` for the left. When both sides have data the right one
    // prints it and the left goes without. A state code and its value share a line: TKD_TPT_P = 3
    // with TKD_TPT_PT = 0,5 gives "przepływ śladowy", seven spaces and "0,5".
    Sprawdz(&mir::raporty::PrzygotujWynikUSGTetnicKonczynDolnych,
            QStringLiteral("Wynik badania USG tętnic kończyn dolnych"), true,
            {
                {"pusty zapis: tętnice udowe między pustymi liniami", Raport({}), udowe + QStringList{"¶1 14\"\""}},
                {"prędkość udowa bez opisu: sam wiersz wartości",
                 Raport({{"TKD_TU_PPP", "80"}}),
                 udowe + QStringList{"¶2 10\"prędkość przepływu   80 cm/sek\"", "¶1 14\"\""}},
                {"tylko lewa podkolanowa: nagłówek pod linią 15-punktową",
                 Raport({{"TKD_TP_L", "drożna"}}),
                 udowe + QStringList{"¶1 14\"\"", "¶1 12\"\"", "¶2 14\"Tętnice podkolanowe\"",
                                     "¶2 11\"- lewa  \" 10\"drożna\""}},
                {"prawa podkolanowa: nagłówek pod linią 10-punktową; lewa już bez nagłówka",
                 Raport({{"TKD_TP_PPP", "60"}, {"TKD_TP_L", "drożna"}, {"TKD_TP_LWP", "0,9"}}),
                 udowe + QStringList{"¶1 14\"\"", "¶1 0\"\"", "¶2 14\"Tętnice podkolanowe\"", "¶2 11\"- prawa  \"",
                                     "¶2 10\"prędkość przepływu   60 cm/sek\"", "¶2 11\"- lewa  \" 10\"drożna\"",
                                     "¶2 10\"współczynnik podudzie/ramię   0,9\""}},
                {"przepływ śladowy z wartością: siedem spacji",
                 Raport({{"TKD_TPT_P", "3"}, {"TKD_TPT_PT", "0,5"}}),
                 udowe + QStringList{"¶1 14\"\"", "¶1 12\"\"", "¶2 14\"Tętnice piszczelowe tylne\"",
                                     "¶2 11\"- prawa   \" 10\"przepływ śladowy       0,5\""}},
                {"udowe obu stron z opisami i wnioski",
                 Raport({{"Specjalnosc", "Logiq"},
                         {"TKD_TU_PW", "drożna"},
                         {"TKD_TU_PG", "zwężenie\r\n50%\r\n"},
                         {"TKD_TU_PWU", "1,0"},
                         {"TKD_TU_LP", "niedrożna"},
                         {"TKD_TPT_LWK", "0,7"},
                         {"TKD_W", "Miażdżyca tętnic."}}),
                 udowe + QStringList{"¶2 11\"- prawa wspólna  \" 10\"drożna\"",
                                     "¶2 11\"- prawa głęboka  \" 10\"zwężenie\"", "¶2 10\"50%\"",
                                     "¶2 10\"współczynnik udo/ramię   1,0\"", "¶1 14\"\"",
                                     "¶2 11\"- lewa powierzchowna  \" 10\"niedrożna\"", "¶1 12\"\"",
                                     "¶2 14\"Tętnice piszczelowe tylne\"", "¶2 11\"- lewa   \"",
                                     "¶2 10\"współczynnik kostka/ramię   0,7\"", "¶1 12\"\"", "¶2 14\"WNIOSKI\"",
                                     "¶2 10\"Miażdżyca tętnic.\""}},
            });
}

// Unlike the arterial reports, this one prints all four veins whatever the record holds. A vein
// takes at least six paragraphs: blank line, heading, three places for findings and the
// compression test line. A finding fills its place instead of adding a paragraph, so an empty
// record gives 4 × 6 = 24 paragraphs after the opening.
TEST_F(RaportyBadan, ZylyKonczynDolnych)
{
    // The six paragraphs of a vein without data. The three empty ones are the places of wall,
    // compression and thrombosis findings, and the last line keeps its trailing spaces because the
    // reflux wording is appended to it.
    const auto pusty = [](const char* zyla) {
        return QStringList{"¶1 12\"\"", QStringLiteral("¶2 14\"%1\"").arg(QString::fromUtf8(zyla)), "¶2 10\"\"",
                           "¶2 10\"\"", "¶2 10\"\"", "¶2 10\"w czasie testów uciskowych i próby Valsalvy:   \""};
    };
    // The veins after the first in printing order, kept apart so that the filled case can replace
    // the right femoral vein and still check that the others stay empty.
    const QStringList lewaUdowaIPodkolanowe =
        pusty("Lewa żyła udowa") + pusty("Prawa żyła podkolanowa") + pusty("Lewa żyła podkolanowa");
    // A detail without a finding is still printed, behind four spaces. In the thrombosis detail
    // "skrzeplina" continues the finding's line and "do pachwiny" becomes a new paragraph, so that
    // vein has seven. ZKD_ZU_PTE = 1 appends the reflux wording and ZKD_ZU_PCT the duration after
    // it.
    Sprawdz(&mir::raporty::PrzygotujWynikUSGZylKonczynDolnych, QStringLiteral("Wynik badania USG żył kończyn dolnych"),
            true,
            {
                {"pusty zapis: cztery nagłówki z trzema pustymi akapitami i stałą linią", Raport({}),
                 pusty("Prawa żyła udowa") + lewaUdowaIPodkolanowe},
                {"szczegół bez ustalenia; szczegół wielowierszowy; refluks z czasem",
                 Raport({{"ZKD_ZU_PST", "pogrubienie"},
                         {"ZKD_ZU_PZN", "0"},
                         {"ZKD_ZU_PZA", "1"},
                         {"ZKD_ZU_PZAU", "skrzeplina\r\ndo pachwiny\r\n"},
                         {"ZKD_ZU_PTE", "1"},
                         {"ZKD_ZU_PCT", "2 s"},
                         {"ZKD_W", "Zakrzepica żyły udowej prawej."}}),
                 QStringList{"¶1 12\"\"", "¶2 14\"Prawa żyła udowa\"", "¶2 10\"    pogrubienie\"",
                             "¶2 10\"naczynie zapada się pod wpływem kompresji\"",
                             "¶2 10\"wykazano cechy świeżej zakrzepicy    skrzeplina\"", "¶2 10\"do pachwiny\"",
                             "¶2 10\"w czasie testów uciskowych i próby Valsalvy:   stwierdzono istotne refluksy o "
                             "czasie trwania:    2 s\""} +
                     lewaUdowaIPodkolanowe +
                     QStringList{"¶1 12\"\"", "¶2 14\"WNIOSKI\"", "¶2 10\"Zakrzepica żyły udowej prawej.\""}},
            });
}

// Numbers are given out while printing and not tied to a key: diabetes and family history come out
// as 1 and 2, and earlier treatment is 1 when it is the sole item. The description of the illness
// takes no number; it stands under the first blank line and brings a second one before the
// numbered items. This report has no device in its opening.
TEST_F(RaportyBadan, BadaniePodmiotowe)
{
    Sprawdz(&mir::raporty::PrzygotujBadaniePodmiotowe, QStringLiteral("Badanie podmiotowe"), false,
            {
                {"pusty zapis: otwarcie i pusta linia", Raport({}), {"¶1 12\"\""}},
                {"cukrzyca i wywiad rodzinny jako 1 i 2",
                 Raport({{"BPOD_CU", "typ 2"}, {"BPOD_WR", "ojciec: zawał"}}),
                 {"¶1 12\"\"", "¶2 11\"1. Cukrzyca: \" 10\"typ 2\"", "¶2 11\"2. Wywiad rodzinny: \" 10\"ojciec: zawał\""}},
                {"opis choroby i notatka w trzech liniach",
                 Raport({{"BPOD_OC", "duszność"}, {"BPOD_LS", "bisoprolol\r\nramipryl\r\natorwastatyna\r\n"}}),
                 {"¶1 12\"\"", "¶2 11\"Opis choroby: \" 10\"duszność\"", "¶1 12\"\"",
                  "¶2 11\"1. Leczenie stosowane wcześniej: \" 10\"bisoprolol\"", "¶2 10\"ramipryl\"",
                  "¶2 10\"atorwastatyna\""}},
            });
}

// The first two findings are printed with or without an answer, so the numbering of the optional
// ones starts at 3 and moves up as they appear: blood pressure 3 and oedema 4, or heart borders 3
// and auscultation 4. The two closing questions are printed as well without answers and have no
// numbers.
TEST_F(RaportyBadan, BadaniePrzedmiotowe)
{
    // Both findings as they look unanswered: the label with its trailing space and no second
    // piece. The case that answers them writes its list out in full instead of using this one.
    const QStringList stale1i2 = {"¶1 12\"\"", "¶2 11\"1. Objawy centralnego porażenia nerwu twarzowego: \"",
                                  "¶2 11\"2. Szmer nad tętnicą szyjną: \""};
    const QStringList zamkniecie = {"¶1 10\"\"", "¶2 11\"Uczulenie na leki: \"", "¶1 10\"\"",
                                    "¶2 11\"Palenie tytoniu: \""};
    // A group whose sub-items alone are filled still gets its numbered label, with no text beside
    // it, and each sub-item follows on a line indented by two spaces. Codes turn into words that
    // fit the question: 0 and 1 give "nie występują" and "występuje" for the findings, "nie" and
    // "tak" for the closing questions. The note " lewostronne " loses its outer spaces.
    Sprawdz(&mir::raporty::PrzygotujBadaniePrzedmiotowe, QStringLiteral("Badanie przedmiotowe"), false,
            {
                {"pusty zapis: dwa stałe ustalenia i dwa zamykające", Raport({}), stale1i2 + zamkniecie},
                {"ciśnienie i obrzęki jako 3 i 4",
                 Raport({{"BPRZ_CT", "130/80"}, {"BPRZ_O", "brak"}}),
                 stale1i2 + QStringList{"¶2 11\"3. Ciśnienie tętnicze: \" 10\"130/80\"", "¶2 11\"4. Obrzęki: \" 10\"brak\""} +
                     zamkniecie},
                {"tylko zastawka trójdzielna; grupa bez własnej pozycji",
                 Raport({{"BPRZ_OSZT", "szmer 2/6"}, {"BPRZ_GSG", "III m.ż."}}),
                 stale1i2 + QStringList{"¶2 11\"3. Granice serca: \"", "¶2 10\"  górna - III m.ż.\"",
                                        "¶2 11\"4. Osłuchiwanie serca: \"", "¶2 10\"  zastawka trójdzielna - szmer 2/6\""} +
                     zamkniecie},
                {"uczulenie \"1\" to \"tak\", z notatką; ustalenia z notatkami",
                 Raport({{"BPRZ_OC", "0"},
                         {"BPRZ_OCT", " lewostronne \r\n"},
                         {"BPRZ_SN", "1"},
                         {"BPRZ_L", "1"},
                         {"BPRZ_LT", "penicylina\r\naspiryna\r\n"},
                         {"BPRZ_P", "0"}}),
                 {"¶1 12\"\"", "¶2 11\"1. Objawy centralnego porażenia nerwu twarzowego: \" 10\"nie występują\"",
                  "¶2 10\"lewostronne\"", "¶2 11\"2. Szmer nad tętnicą szyjną: \" 10\"występuje\"", "¶1 10\"\"",
                  "¶2 11\"Uczulenie na leki: \" 10\"tak\"", "¶2 10\"penicylina\"", "¶2 10\"aspiryna\"", "¶1 10\"\"",
                  "¶2 11\"Palenie tytoniu: \" 10\"nie\""}},
                {"grupa z własną pozycją wielowierszową i podwierszami",
                 Raport({{"BPRZ_T", "miarowe\r\nsymetryczne"}, {"BPRZ_TP", "słabo wyczuwalne"}, {"BPRZ_I", "<brak> & inne"}}),
                 stale1i2 + QStringList{"¶2 11\"3. Tętno: \" 10\"miarowe\"", "¶2 10\"symetryczne\"",
                                        "¶2 10\"  tętnice podkolanowe - słabo wyczuwalne\"",
                                        "¶2 11\"4. Inne: \" 10\"<brak> & inne\""} +
                     zamkniecie},
            });
}

}  // namespace
}  // namespace raporty_test

namespace raporty_test {
namespace {

// The cells of a row in layout 1 or 2: the halves not written stay empty, "" in the opening style.
QStringList Pomiary(int wiersz, const QStringList& lewa, const QStringList& prawa)
{
    // Cells go in pairs, label with its addition and value with its unit; the dash marks the edge
    // left out between the two cells of a pair.
    const char* krawedzie[] = {"GDL-", "GD-P", "GDL-", "GD-P"};
    QStringList l;
    for (int k = 0; k < 8; ++k) {
        // A half is either empty or has exactly four entries, as the index runs from 0 to 3. Cells
        // 0 to 3 are the left half and 4 to 7 the right.
        const QStringList& polowa = k < 4 ? lewa : prawa;
        const QString tekst = polowa.isEmpty() ? QStringLiteral("0\"\"") : polowa[k % 4];
        // With row 1 and a left half ending in 60 and %, cell 2 becomes `[1,2] GDL- ¶3 3"60"`; the
        // value cell is the one with paragraph style 3. The text is put in last because it may
        // contain a percent sign, which a later arg() could take for a place marker.
        l << QStringLiteral("[%1,%2] %3 ¶%4 %5").arg(wiersz).arg(k).arg(krawedzie[k % 4]).arg(k % 4 == 2 ? 3 : 6).arg(tekst);
    }
    return l;
}

// What an echocardiography report prints whatever the record: the contractility heading, the valves' heading
// and the valves' fixed words.
QStringList ZastawkiEcho(const QStringList& poMitralnejFali = {})
{
    // The list starts at the valves' heading; the contractility heading is kKurczliwosc, which the
    // cases put in front themselves because segment tables and notes come between the two. The
    // parameter's lines land after the mitral "Fala zwrotna" and before the stenosis line.
    return QStringList{"¶2 14\"ZASTAWKI SERCA\"", "¶2 11\"Zastawka mitralna: \" 10\" Płatki zastawki mitralnej -\"",
                       "¶2 10\"Fala zwrotna\""} +
           poMitralnejFali +
           QStringList{"¶2 10\"Echokardiograficzne objawy stenozy mitralnej -\"",
                       "¶2 11\"Zastawka aortalna: \" 10\" Płatki zastawki aortalnej -\"", "¶2 10\"Fala zwrotna\"",
                       "¶2 10\"Echokardiograficzne objawy stenozy aortalnej -\"", "¶2 11\"Zastawka tętnicy płucnej \"",
                       "¶2 10\"Fala zwrotna\"", "¶2 11\"Zastawka trójdzielna \"", "¶2 10\"Fala zwrotna\"",
                       "¶2 10\"Gradient fali zwrotnej -\""};
}

// The heading without an overall assessment. The two trailing spaces belong to it: with KOT = 1
// the word "nieprawidłowa" follows them in the same piece.
const QString kKurczliwosc = QStringLiteral("¶2 14\"KURCZLIWOŚĆ ODCINKOWA LEWEJ KOMORY  \"");

// Sections for the left ventricle, dimensions and right ventricle appear when the record has
// something for them, while contractility and valves are printed regardless. The three table
// layouts used here have different columns, but their widths add up alike: 185+20+40+45 and
// 135+70+40+45 are both 290 for the left half, and each table is 605 wide in all.
TEST_F(RaportyBadan, Echokardiografia)
{
    // The heading and the table's first row, which names the two halves. The table is announced as
    // 2×8, so this list suits cases with a single row of measurements; a longer table needs its
    // own row count.
    const QStringList lewaKomora =
        QStringList{"¶2 14\"LEWA KOMORA\"", "tabela 2×8 szer 185 20 40 45 215 20 40 40"} +
        Pomiary(0, {"3\"Funkcja skurczowa - parametry\"", "0\"\"", "3\" \"", "0\"\""},
                {"3\"Funkcja rozkurczowa - parametry\"", "0\"\"", "3\" \"", "0\"\""});
    // A measurement keeps its place in the layout, so the ascending aorta alone in its row leaves
    // the left half empty. Segments are packed instead: segment 2 is the first one printed and
    // takes the left half of the first row. A contractility code alone, as in KOKU3 = 2, makes no
    // segment table. Square units split a line into pieces, with the raised 2 in style 24.
    // Conclusions follow the notes here without the blank line that the vascular reports put
    // before them.
    Sprawdz(&mir::raporty::PrzygotujWynikEcho, QStringLiteral("Wynik badania echokardiograficznego"), true,
            {
                {"pusty zapis: nagłówek kurczliwości, zastawki i ich stałe słowa", Raport({}),
                 QStringList{kKurczliwosc} + ZastawkiEcho()},
                {"tylko frakcja wyrzutowa i metoda",
                 Raport({{"LKEFV", "60"}, {"LKEFM", "1"}}),
                 lewaKomora + Pomiary(1, {"3\"EF(50-80%) metodą Simpsona\"", "0\"\"", "3\"60\"", "3\"%\""}, {}) +
                     QStringList{kKurczliwosc} + ZastawkiEcho()},
                {"LVMI: g/m z indeksem górnym; notatka lewej komory",
                 Raport({{"LKLV", "98"}, {"LKU", "przerost koncentryczny"}}),
                 lewaKomora +
                     Pomiary(1, {"3\"LVMI(metodą powierzchnia/oś) (<125gM, <110gK)\"", "0\"\"", "3\"98\"",
                                 "3\"g/m\" 24\"2\""},
                             {}) +
                     QStringList{"¶2 10\"przerost koncentryczny\"", kKurczliwosc} + ZastawkiEcho()},
                {"sama notatka lewej komory: nagłówek bez tabeli",
                 Raport({{"LKU", "bez zmian"}}),
                 QStringList{"¶2 14\"LEWA KOMORA\"", "¶2 10\"bez zmian\"", kKurczliwosc} + ZastawkiEcho()},
                {"wymiary pod linią 15-punktową, prawa komora bez niej",
                 Raport({{"Specjalnosc", "Vivid"}, {"WSPK", "25"}, {"WSPM", "11"}, {"WSAW", "33"}, {"WSU", "uwaga"},
                         {"PKEM", "14"}}),
                 QStringList{"¶1 12\"\"", "¶2 14\"WYMIARY WYBRANYCH STRUKTUR  SERCA\"",
                             "tabela 2×8 szer 135 70 40 45 160 75 40 40"} +
                     Pomiary(0, {"3\"PK\"", "3\"RVIDd\"", "3\"25\"", "3\"mm\""},
                             {"3\"Przegroda międzykomorowa\"", "3\"IVSd\"", "3\"11\"", "3\"mm\""}) +
                     Pomiary(1, {}, {"3\"Ao wstępująca\"", "3\"Ao asc. diam\"", "3\"33\"", "3\"mm\""}) +
                     QStringList{"¶2 10\"uwaga\"", "¶2 14\"PRAWA KOMORA\"", "tabela 1×8 szer 185 20 40 45 215 20 40 40"} +
                     Pomiary(0, {}, {"3\"Em (>12 cm/s)\"", "0\"\"", "3\"14\"", "3\"cm/s\""}) +
                     QStringList{kKurczliwosc} + ZastawkiEcho()},
                {"sama kurczliwość segmentu 3: bez tabeli segmentów", Raport({{"KOKU3", "2"}}),
                 QStringList{kKurczliwosc} + ZastawkiEcho()},
                {"segment z oceną ogólną, notatką i WMSI",
                 Raport({{"KOT", "1"}, {"KOSE2", "1"}, {"KOSC2", "2"}, {"KOKU2", "3"}, {"KOU", "po zawale"}, {"KOWT", "1,4"}}),
                 QStringList{"¶2 14\"KURCZLIWOŚĆ ODCINKOWA LEWEJ KOMORY  nieprawidłowa\"",
                             "tabela 2×6 szer 90 110 90 100 115 100", "[0,0] GDLP ¶0 3\"Segment\"",
                             "[0,1] GDLP ¶0 3\"Ściana\"", "[0,2] GDLP ¶0 3\"Kurczliwość\"", "[0,3] GDLP ¶0 3\"Segment\"",
                             "[0,4] GDLP ¶0 3\"Ściana\"", "[0,5] GDLP ¶0 3\"Kurczliwość\"",
                             "[1,0] GDLP ¶0 3\"podstawny\"", "[1,1] GDLP ¶0 3\"przednio-przegrodowa\"",
                             "[1,2] GDLP ¶0 3\"akineza\"", "[1,3] GDLP ¶0 0\"\"", "[1,4] GDLP ¶0 0\"\"",
                             "[1,5] GDLP ¶0 0\"\"", "¶2 10\"po zawale\"", "¶2 10\"WMSI - 1,4\""} +
                     ZastawkiEcho()},
                {"pole z cm2, potem frakcja z % bez spacji",
                 Raport({{"ZMPFZ", "4,5"}, {"ZMFFZ", "30"}}),
                 QStringList{kKurczliwosc} +
                     ZastawkiEcho({"¶2 10\"powierzchnia fali zwrotnej 4,5 cm\" 24\"2\" 10\"     frakcja fali zwrotnej 30%\""})},
                {"zastawki wypełnione; notatka i wnioski bez pustej linii",
                 Raport({{"ZM", "1"}, {"ZMT", "pogrubiałe"}, {"ZMFZ", "2"}, {"ZMPFZO", "20"},
                         {"ZAVmax", "150"}, {"ZAPWAB", "1"}, {"ZAEOSA", "1"}, {"ZAAVA", "0,9"},
                         {"ZTP", "0"}, {"ZTPFZ", "1"}, {"ZTPVmax", "90"}, {"ZTPACCT", "120"}, {"ZTPACCTT", "norma"},
                         {"ZT_GFZ", "1"}, {"ZT_GFZT", "35"}, {"ZT_PFZ", "3"},
                         {"ZSU", "  uwagi\r\ndruga\r\n"}, {"WNU", "Stenoza aortalna.\r\n"}}),
                 QStringList{kKurczliwosc, "¶2 14\"ZASTAWKI SERCA\"",
                             "¶2 11\"Zastawka mitralna: \" 10\" Płatki zastawki mitralnej -      nieprawidłowe      pogrubiałe\"",
                             "¶2 10\"Fala zwrotna      1+\"",
                             "¶2 10\"powierzchnia fali zwrotnej obejmuje 20% powierzchni lewego przedsionka\"",
                             "¶2 10\"Echokardiograficzne objawy stenozy mitralnej -\"",
                             "¶2 11\"Zastawka aortalna: \" 10\" Płatki zastawki aortalnej -\"", "¶2 10\"Fala zwrotna\"",
                             "¶2 10\"Vmax 150 cm/s      obecny przepływ wsteczny w aorcie zstępującej i brzusznej\"",
                             "¶2 10\"Echokardiograficzne objawy stenozy aortalnej -      występują\"",
                             "¶2 10\"AVA 0,9 cm\" 24\"2\"",
                             "¶2 11\"Zastawka tętnicy płucnej \" 10\"      prawidłowa\"",
                             "¶2 10\"Fala zwrotna      śladowa     Vmax 90 cm/s     AcCT 120 ms      norma\"",
                             "¶2 11\"Zastawka trójdzielna \"", "¶2 10\"Fala zwrotna\"",
                             "¶2 10\"powierzchnia fali zwrotnej 3 cm\" 24\"2\"",
                             "¶2 10\"Gradient fali zwrotnej -      stwierdzono      35 mmHg\"", "¶2 10\"uwagi\"",
                             "¶2 10\"druga\"", "¶2 14\"WNIOSKI\"", "¶2 10\"Stenoza aortalna.\""}},
            });
}

// Shares the dimension table with the transthoracic report, but each section here opens with a
// blank line and the valves have no fixed wording: a valve without text is left out, and with none
// filled the heading goes too.
TEST_F(RaportyBadan, EchokardiografiaTEE)
{
    // Both labels are printed without answers; tolerance, in contrast, has a line just when it is
    // filled in.
    const QStringList przebieg = {"¶1 12\"\"", "¶2 11\"Badanie przezprzełykowe wykonano \"",
                                  "¶2 11\"Przebieg badania \""};
    const QStringList wymiary = {"¶1 12\"\"", "¶2 14\"WYMIARY WYBRANYCH STRUKTUR  SERCA\""};
    // The order is the report's own, not the record's: TEE_W is stored before TEE_OB, yet the
    // description is printed ahead of the conclusions. An empty note such as TEE_PBT adds no
    // paragraph, and " dobra " is printed without its outer spaces.
    Sprawdz(&mir::raporty::PrzygotujWynikEchoTEE, QStringLiteral("Wynik badania echokardiograficzne TEE"), true,
            {
                {"pusty zapis: dwie etykiety przebiegu, bez wymiarów i tolerancji", Raport({}), przebieg},
                {"sama notatka wymiarów: nagłówek i notatka", Raport({{"WSU", "pomiary orientacyjne"}}),
                 przebieg + wymiary + QStringList{"¶2 10\"pomiary orientacyjne\""}},
                {"sama przegroda: wiersz z pustą lewą połową",
                 Raport({{"WSPM", "11"}}),
                 przebieg + wymiary + QStringList{"tabela 1×8 szer 135 70 40 45 160 75 40 40"} +
                     Pomiary(0, {}, {"3\"Przegroda międzykomorowa\"", "3\"IVSd\"", "3\"11\"", "3\"mm\""})},
                {"przebieg z notatkami i tolerancją",
                 Raport({{"Specjalnosc", "Philips"}, {"TEE_BW", "1"}, {"TEE_BWT", "midazolam\r\n2 mg\r\n"},
                         {"TEE_PB", "0"}, {"TEE_PBT", ""}, {"TEE_TB", " dobra "}}),
                 {"¶1 12\"\"", "¶2 11\"Badanie przezprzełykowe wykonano \" 10\"po premedykacji\"", "¶2 10\"midazolam\"",
                  "¶2 10\"2 mg\"", "¶2 11\"Przebieg badania \" 10\"bez powikłań\"",
                  "¶2 11\"Tolerancja badania \" 10\"dobra\""}},
                {"sama zastawka płucna",
                 Raport({{"TEE_ZTP", "bez zmian"}}),
                 przebieg + QStringList{"¶1 12\"\"", "¶2 14\"Zastawki serca:   \"",
                                        "¶2 11\"Zastawka tętnicy płucnej : \" 10\"bez zmian\""}},
                {"opis przed wnioskami, każde pod linią 15-punktową",
                 Raport({{"TEE_ZM", "płatki cienkie\r\nbez niedomykalności"}, {"TEE_W", "Bez skrzeplin."},
                         {"TEE_OB", "Uszko lewego przedsionka wolne."}}),
                 przebieg + QStringList{"¶1 12\"\"", "¶2 14\"Zastawki serca:   \"",
                                        "¶2 11\"Zastawka mitralna: \" 10\"płatki cienkie\"",
                                        "¶2 10\"bez niedomykalności\"", "¶1 12\"\"", "¶2 14\"OPIS BADANIA\"",
                                        "¶2 10\"Uszko lewego przedsionka wolne.\"", "¶1 12\"\"", "¶2 14\"WNIOSKI\"",
                                        "¶2 10\"Bez skrzeplin.\""}},
            });
}

// Sentences are assembled from optional parts, so the cases watch the joints: the full stop comes
// after the last part present, and a part that opens a sentence has no comma before it. PI alone
// begins with a capital, "Współczynnik PI  1,2", but after RI it continues as ", współczynnik PI
// 1,1". The right kidney's RAR norm is written 3.0 and the left one's 3,0, and the comparison is
// exact.
TEST_F(RaportyBadan, TetniceNerkowe)
{
    const QString aorta = QStringLiteral("¶2 14\"Aorta \"");
    const QString prawa = QStringLiteral("¶2 14\"Nerka prawa - \"");
    const QString lewa = QStringLiteral("¶2 14\"Nerka lewa - \"");
    const QString pusta = QStringLiteral("¶1 12\"\"");
    // Both kidneys without data. The last blank line belongs to the comparison of the two sides
    // and is printed even if there is nothing to compare.
    const QStringList nerki = {pusta, prawa, pusta, lewa, pusta};
    // Rows come in the report's order: RAR is stored after RI, PI and the acceleration but printed
    // first. The aortic note keeps its leading spaces, "  ściany", unlike the valve note in the
    // echocardiography report, which loses them. In the last case the right kidney has its
    // dimensions after a comma, while the left has none and closes right after "nieprawidłowa".
    Sprawdz(&mir::raporty::PrzygotujWynikUSGTetnicNerkowych, QStringLiteral("Wynik badania USG tętnic nerkowych"), true,
            {
                {"pusty zapis: trzy nagłówki i pusta linia porównania", Raport({}),
                 QStringList{pusta, aorta} + nerki},
                {"aorta bez średnicy: kropka po szerokości",
                 Raport({{"TN_A_B", "0"}, {"TN_A_P", "0"}}),
                 QStringList{pusta, "¶2 14\"Aorta \" 10\"o prawidłowych ścianach,  nieposzerzona.\""} + nerki},
                {"aorta ze średnicą; podział i jego opis; PSV",
                 Raport({{"TN_A_B", "0"}, {"TN_A_P", "0"}, {"TN_A_S", "20"}, {"TN_A_T", "  ściany\r\ngładkie\r\n"},
                         {"TN_A_PTB", "1"}, {"TN_A_PTBT", "asymetryczny"}, {"TN_A_PSV", "90"}}),
                 QStringList{pusta, "¶2 14\"Aorta \" 10\"o prawidłowych ścianach,  nieposzerzona, o średnicy   20 mm.\"",
                             "¶2 10\"  ściany\"", "¶2 10\"gładkie\"",
                             "¶2 10\"Podział na tętnice biodrowe  nieprawidłowy.\"", "¶2 10\"asymetryczny\"",
                             "¶2 10\"PSV  90 cm/sek.\""} +
                     nerki},
                {"sama prędkość prawej: bez przecinka na początku",
                 Raport({{"TN_NP_WPSV", "150"}}),
                 QStringList{pusta, aorta, pusta, prawa, "¶2 10\"PSV  150 cm/sek (norma <180 cm/sek).\"", pusta, lewa,
                             pusta}},
                {"sam PI lewej: W wielką literą",
                 Raport({{"TN_NL_WPI", "1,2"}}),
                 QStringList{pusta, aorta, pusta, prawa, pusta, lewa, "¶2 10\"Współczynnik PI  1,2 (norma 0,7-1,4).\"",
                             pusta}},
                {"oba współczynniki; przyspieszenie z indeksem; RAR z kropką po prawej, z przecinkiem po lewej",
                 Raport({{"TN_NP_WRI", "0,6"}, {"TN_NP_WPI", "1,1"}, {"TN_NP_WACC", "3,5"}, {"TN_NP_WRAR", "2,1"},
                         {"TN_NL_WRAR", "2,5"}, {"TN_NL_WACT", "50"}}),
                 QStringList{pusta, aorta, pusta, prawa, "¶2 10\"Współczynnik  RAR  2,1 (norma <3.0).\"",
                             "¶2 10\"Współczynnik  RI  0,6 (norma <0,56-0,7), współczynnik PI  1,1 (norma 0,7-1,4).\"",
                             "¶2 10\"AI  3,5 m/s\" 24\"2\" 10\"(norma > 3,0).\"", pusta, lewa,
                             "¶2 10\"Współczynnik  RAR  2,5 (norma <3,0).\"", "¶2 10\"AT  50 ms(norma 40-60).\"", pusta}},
                {"nerka z echostrukturą i wymiarami, bez wymiarów; porównanie i wnioski",
                 Raport({{"TN_NP_E", "0"}, {"TN_NP_W", "10x5"}, {"TN_NP_S", "6"}, {"TN_NP_P", "1"},
                         {"TN_NP_PU", "zwężenie 60%"}, {"TN_NP_NW", "0"}, {"TN_NL_E", "1"}, {"TN_WN_RI", "0,03"},
                         {"TN_W", "Zwężenie prawej tętnicy nerkowej."}}),
                 QStringList{pusta, aorta, pusta,
                             "¶2 14\"Nerka prawa - \" 10\"echostruktura  prawidłowa, wymiary   10x5 cm.\"",
                             "¶2 10\"Prawa tętnica nerkowa o średnicy   6 mm.\"",
                             "¶2 10\"Pień prawej tętnicy nerkowej -  widoczne zaburzenia przepływu.\"",
                             "¶2 10\"zwężenie 60%\"", "¶2 10\"Naczynia wewnątrznerkowe -  przepływ prawidłowy.\"", pusta,
                             "¶2 14\"Nerka lewa - \" 10\"echostruktura  nieprawidłowa.\"", pusta,
                             "¶2 10\"Współczynnik RI (różnica P/L) 0,03 (norma <0,05).\"", pusta, "¶2 14\"WNIOSKI\"",
                             "¶2 10\"Zwężenie prawej tętnicy nerkowej.\""}},
            });
}

}  // namespace
}  // namespace raporty_test
