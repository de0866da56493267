// The tilt-test and the dobutamine stress-echo reports built from a form record, each compared with the
// dump the report must give, written out by hand.
#include "reports/RaportyTestPomoc.h"

#include "reports/RaportyBadan.h"

#include <QtGui/QTextTable>

#include <gtest/gtest.h>

#include <map>

namespace raporty_test {
namespace {

// Each title is used twice: as the title handed to Otwarcie for the expected dump, and as the
// value TytulDokumentu must hold after the build. Changing one here changes both expectations.
const QString kTytulPionizacji =
    QStringLiteral("Wynik badania testu pionizacyjnego, masażu tętnicy szyjnej i testu pochyleniowego");
const QString kTytulObciazenia =
    QStringLiteral("Wynik echokardiograficznego testu obciążeniowego z zastosowaniem dobutaminy");

// The opening of the tilt-test report: the protocol in place of the device line, then a bold empty line.
QStringList OtwarcieTestu(const QString& protokol)
{
    // The nullptr asks for an opening without the device line. The stress-echo tests pass the
    // address of a string instead, even when that string is empty.
    QStringList l = Otwarcie(kTytulPionizacji, nullptr);
    // Index 3 makes this the fourth line, so Otwarcie must return at least three lines, and those
    // after them move down by one. An empty protokol still leaves the line, as "Typ testu: ".
    l.insert(3, QStringLiteral("¶2 0\"Typ testu: %1\"").arg(protokol));
    return l << QStringLiteral("¶1 14\"\"");
}

// A layout-4 row: the label to the left, the five values to the right; "" where a value is empty.
QStringList Wiersz4(int w, const QString& etykieta, const QStringList& wartosci)
{
    QStringList l{QStringLiteral("[%1,0] GDLP ¶6 3\"%2\"").arg(w).arg(etykieta)};
    for (int k = 1; k <= 5; ++k) {
        // value() gives an empty string past the end of the list, so a case may stop at its last
        // filled column: {"", "", "48"} puts 48 in column 3 and leaves columns 1, 2, 4 and 5 as
        // 0"".
        const QString v = wartosci.value(k - 1);
        l << QStringLiteral("[%1,%2] GDLP ¶3 %3").arg(w).arg(k).arg(v.isEmpty() ? QStringLiteral("0\"\"")
                                                                              : QStringLiteral("3\"%1\"").arg(v));
    }
    return l;
}

// The first line keeps its %1 open for the row count, which the caller must fill with l[0].arg(n)
// before comparing. teksty needs six entries, since it is indexed without a bounds check.
QStringList Naglowek4(const QStringList& teksty)
{
    QStringList l{QStringLiteral("tabela %1×6 szer 170 85 85 85 85 85")};
    for (int k = 0; k < 6; ++k)
        l << QStringLiteral("[0,%1] GDLP ¶6 3\"%2\"").arg(k).arg(teksty[k]);
    return l;
}

// wierszy counts the heading row too, so a table with one result row is asked for with 2.
QStringList TabelaPochylenia(int wierszy)
{
    QStringList l = Naglowek4({"Czas trwania testu", "Ciśnienie skurczowe w mmHg", "Ciśnienie rozkurczowe w mmHg",
                               "Tętno", "Objawy", "Uwagi"});
    l[0] = l[0].arg(wierszy);
    return QStringList{"¶2 14\"Test pochyleniowy\""} + l;
}

// Each helper builds into the same forma and returns the dump of the whole document. As the cases
// of a test run one after another on it, a builder that left anything of the previous report
// behind would fail the next comparison.
class RaportyObciazeniowe : public FormaRaportu {
protected:
    QStringList Pionizacja(const mir::RaportForm& r)
    {
        mir::raporty::PrzygotujWynikTestuPionizacyjnego(*forma, r, QStringLiteral("Nowak Anna"),
                                                        QStringLiteral("1980-03-04"), QStringLiteral("05-06-2026"));
        // The title is checked here because it is a field of the form, apart from the dumped text.
        // EXPECT lets the dump be returned even when the title is wrong.
        EXPECT_EQ(forma->TytulDokumentu, kTytulPionizacji);
        return Zrzut();
    }
    QStringList Obciazenie(const mir::RaportForm& r)
    {
        mir::raporty::PrzygotujWynikEchoObciazeniowe(*forma, r, QStringLiteral("Nowak Anna"),
                                                     QStringLiteral("1980-03-04"), QStringLiteral("05-06-2026"));
        EXPECT_EQ(forma->TytulDokumentu, kTytulObciazenia);
        return Zrzut();
    }
    // Walks the top level of the document and keeps the last table met; currentFrame() is null at
    // a plain paragraph, and the cast then gives null too. Returns nullptr when there is no table.
    // The table belongs to the document, so it has to be fetched again after each build.
    QTextTable* OstatniaTabela()
    {
        QTextTable* t = nullptr;
        for (auto it = forma->RichViewEdit1.rootFrame()->begin(); !it.atEnd(); ++it)
            if (auto* tabela = qobject_cast<QTextTable*>(it.currentFrame()))
                t = tabela;
        return t;
    }
};

TEST_F(RaportyObciazeniowe, TestPionizacyjny)
{
    const QString masazNota = QStringLiteral(
        "¶2 10\"Wynik dodatni-pauza RR>3 sekund i lub spadek skurczowego ciśnienia tętniczego o więcej niż 50 mmHg\"");
    QStringList masaz = Naglowek4({"Mierzony parametr", "Masaż prawej tętnicy szyjnej na leżąco",
                                   "Masaż prawej tętnicy szyjnej- pionizacja", "Masaż lewej tętnicy szyjnej na leżąco",
                                   "Masaż lewej tętnicy szyjnej-pionizacja", "Pomiar dodatkowy"});
    // Heading plus one row: the massage case fills just the pulse. The pionizacja table below gets
    // 3, for its heading and both rows.
    masaz[0] = masaz[0].arg(2);
    QStringList pionizacja = Naglowek4({"Mierzony parametr", "Po 5 minutach w pozycji leżącej",
                                        "W 1 minucie pionizacji", "W 3 minucie pionizacji", "W 5 minucie pionizacji",
                                        "Pomiar dodatkowy"});
    pionizacja[0] = pionizacja[0].arg(3);
    // poOtwarciu is what must follow the opening; an empty list means nothing may. In a key such
    // as T_21_4 the first number picks the form's row and the second the column. Empty rows are
    // dropped and the rest renumbered, so T_1, T_12 and T_21 become table rows 1, 2 and 3, in form
    // order although the record lists T_21 first.
    const struct {
        const char* nazwa;
        mir::RaportForm raport;
        QString protokol;
        QStringList poOtwarciu;
    } przypadki[] = {
        {"pusty zapis: typ testu i pusta linia", Raport({}), "", {}},
        {"sam masaż: pusta linia, nagłówek, tabela i stała uwaga",
         Raport({{"MZ_2_3", "48"}}),
         "",
         QStringList{"¶1 14\"\"", "¶2 14\"Masaż zatok tętnicy szyjnej\""} + masaz +
             Wiersz4(1, "tętno 1/min", {"", "", "48"}) + QStringList{masazNota}},
        {"pionizacja bez pustej linii, oba wiersze",
         Raport({{"TP_1_1", "120/80"}, {"TP_2_5", "90"}}),
         "",
         QStringList{"¶2 14\"Test pionizacji\""} + pionizacja +
             Wiersz4(1, "ciśnienie tętnicze w mmHg", {"120/80"}) + Wiersz4(2, "tętno 1/min", {"", "", "", "", "90"}) +
             QStringList{"¶2 10\"Wynik dodatni -spadek skurczowego ciśnienia tętniczego o więcej niż 20 mmHg lub "
                         "poniżej 90 mmHg skurczowe\""}},
        {"sam T_5_2: ósma minuta fazy biernej",
         Raport({{"T_5_2", "70"}}),
         "",
         TabelaPochylenia(2) + Wiersz4(1, "FAZA BIERNA 8 minuta", {"", "70"})},
        {"stymulacja i faza horyzontalna: kolejność wierszy, minuty bez zer",
         Raport({{"T_21_4", "zawroty"}, {"T_1_1", "110"}, {"T_12_3", "88"}}),
         "",
         TabelaPochylenia(4) + Wiersz4(1, "FAZA BIERNA 5 minutowa faza horyzontalna", {"110"}) +
             Wiersz4(2, "STYMULACJA NTG 2 minuta", {"", "", "88"}) +
             Wiersz4(3, "STYMULACJA NTG 20 minuta", {"", "", "", "zawroty"})},
        {"wolny wiersz z samą etykietą się nie drukuje", Raport({{"T_22_0", "Po 30 min"}}), "", {}},
        {"wolny wiersz z etykietą i tętnem",
         Raport({{"T_22_0", "Po 30 min"}, {"T_22_3", "72"}}),
         "",
         TabelaPochylenia(2) + Wiersz4(1, "Po 30 min", {"", "", "72"})},
        {"protokół westminsterski i wnioski pod pogrubioną pustą linią",
         Raport({{"TP_TT", "1"}, {"TN_W", "Omdlenie wazowagalne.\r\nTyp 2B.\r\n"}}),
         "Protokół westminsterski",
         {"¶1 14\"\"", "¶2 14\"WNIOSKI\"", "¶2 10\"Omdlenie wazowagalne.\"", "¶2 10\"Typ 2B.\""}},
    };
    for (const auto& p : przypadki) {
        // Puts the case's name into the message of a failure inside Pionizacja as well, where the
        // title is compared.
        SCOPED_TRACE(p.nazwa);
        const QStringList oczekiwane = OtwarcieTestu(p.protokol) + p.poOtwarciu;
        const QStringList jest = Pionizacja(p.raport);
        EXPECT_EQ(jest, oczekiwane) << Roznica(oczekiwane, jest);
    }
}

// The rows a case gives in place of a dose's one row.
struct Blok {
    // Must equal the number of table rows described in linie, because Kurczliwosc moves the
    // numbering of the later levels on by it.
    int wierszy;
    // The row numbers in these lines are absolute, so they must allow for the heading and for
    // blocks placed before this one.
    QStringList linie;
};

// The contractility table of the stress echo: its heading row and one dose row per level unless a case
// replaces a level's rows; the table closes with the bottom edges of its last row.
QStringList Kurczliwosc(const std::map<int, Blok>& bloki = {})
{
    // The position in this list is the key used in bloki: 0 is the resting state, 3 is dose 20 and
    // 5 is dose 40.
    const char* dawki[] = {"parametry spoczynkowe", "5", "10", "20", "30", "40"};
    QStringList l;
    // Row 0 is the heading, so the levels start at 1. After the loop w equals the full row count:
    // 7 with no blocks, or 9 when one level takes three rows (1 + 5 + 3).
    int w = 1;
    for (int d = 0; d < 6; ++d) {
        if (bloki.count(d)) {
            l << bloki.at(d).linie;
            w += bloki.at(d).wierszy;
            continue;
        }
        // Only the last level draws its bottom edge in the first four columns. A block that
        // replaces level 5 has to bring GDLP itself, as the dose 40 case does.
        const QString g = d == 5 ? QStringLiteral("GDLP") : QStringLiteral("G-LP");
        l << QStringLiteral("[%1,0] %2 ¶6 3\"%3\"").arg(w).arg(g).arg(dawki[d])
          << QStringLiteral("[%1,1] %2 ¶6 0\"\"").arg(w).arg(g) << QStringLiteral("[%1,2] %2 ¶6 0\"\"").arg(w).arg(g)
          << QStringLiteral("[%1,3] %2 ¶6 0\"\"").arg(w).arg(g) << QStringLiteral("[%1,4] GDLP ¶6 0\"\"").arg(w);
        ++w;
    }
    // Put together after the loop, since the table's size line needs the final w.
    return QStringList{QStringLiteral("¶2 14\"OCENA KURCZLIWOŚCI ODCINKOWEJ LEWEJ KOMORY SERCA\""),
                       QStringLiteral("tabela %1×5 szer 120 90 120 160 130").arg(w),
                       "[0,0] G-LP ¶6 3\"Dawka dobutaminy w µg/kg/min\"", "[0,1] G-LP ¶6 3\"segment\"",
                       "[0,2] G-LP ¶6 3\"ściany\"", "[0,3] G-LP ¶6 3\"kurczliwość\"", "[0,4] GDLP ¶6 3\"Uwagi\""} +
           l;
}

TEST_F(RaportyObciazeniowe, EchoObciazeniowePustyZapis)
{
    // An empty string rather than nullptr: this report has a device line, and the record names no
    // device.
    const QString brak;
    // No haemodynamic table: a list never set counts as no arrhythmia.
    const QStringList oczekiwane = Otwarcie(kTytulObciazenia, &brak) + Kurczliwosc();
    const QStringList jest = Obciazenie(Raport({}));
    EXPECT_EQ(jest, oczekiwane) << Roznica(oczekiwane, jest);

    mir::RaportForm r;
    // An explicit "0" for arrhythmia in the seven rows must give the same document as an empty
    // record: "no" alone does not bring a row, or the table, into being.
    for (int n = 1; n <= 7; ++n)
        mir::DodajPozycjeRaportu(r, QStringLiteral("TO_PH_%1_3").arg(n), QStringLiteral("0"));
    const QStringList jestNie = Obciazenie(r);
    EXPECT_EQ(jestNie, oczekiwane) << Roznica(oczekiwane, jestNie);
}

TEST_F(RaportyObciazeniowe, EchoObciazenioweWymiaryIHemodynamika)
{
    const QString vivid = QStringLiteral("Vivid");
    // WSAW alone yields one dimension row whose left half is blank. Of the haemodynamic rows, the
    // first has only "0" and is left out; T_4 becomes the dose 20 row, and T_7 takes its label
    // from T_7_0. There the "0" does print as "nie", because other fields fill the row.
    const QStringList oczekiwane =
        Otwarcie(kTytulObciazenia, &vivid) +
        QStringList{"¶1 12\"\"", "¶2 14\"WYMIARY WYBRANYCH STRUKTUR SERCA\"",
                    "tabela 1×8 szer 135 70 40 45 160 75 40 40", "[0,0] GDL- ¶6 0\"\"", "[0,1] GD-P ¶6 0\"\"",
                    "[0,2] GDL- ¶3 0\"\"", "[0,3] GD-P ¶6 0\"\"", "[0,4] GDL- ¶6 3\"Frakcja wyrzucania lewej komory\"",
                    "[0,5] GD-P ¶6 3\"EF\"", "[0,6] GDL- ¶3 3\"55\"", "[0,7] GD-P ¶6 3\"%\"",
                    "¶2 14\"PARAMETRY HEMODYNAMICZNE\"", "tabela 3×5 szer 140 85 65 160 140",
                    "[0,0] GDLP ¶6 3\"Dawka dobutaminy w  µg/kg/min\"", "[0,1] GDLP ¶6 3\"Ciśnienie tętnicze w mmHg\"",
                    "[0,2] GDLP ¶6 3\"Tętno 1/min\"", "[0,3] GDLP ¶6 3\"Zaburzenia rytmu serca\"",
                    "[0,4] GDLP ¶6 3\"Uwagi\"", "[1,0] GDLP ¶6 3\"20\"", "[1,1] GDLP ¶3 0\"\"",
                    "[1,2] GDLP ¶3 3\"130\"", "[1,3] GDLP ¶6 3\"tak pobudzenia dodatkowe\"", "[1,4] GDLP ¶6 0\"\"",
                    "[2,0] GDLP ¶6 3\"atropina\"", "[2,1] GDLP ¶3 3\"150/90\"", "[2,2] GDLP ¶3 0\"\"",
                    "[2,3] GDLP ¶6 3\"nie\"", "[2,4] GDLP ¶6 0\"\""} +
        Kurczliwosc() + QStringList{"¶2 10\"inna uwaga\"", "¶2 14\"WNIOSKI\"", "¶2 10\"Test ujemny.\""};
    const QStringList jest = Obciazenie(Raport({{"Specjalnosc", "Vivid"},
                                               {"WSAW", "55"},
                                               {"TO_PH_1_3", "0"},
                                               {"TO_PH_4_3", "1"},
                                               {"T_4_2", "130"},
                                               {"T_4_4", "pobudzenia dodatkowe"},
                                               {"T_7_0", "atropina"},
                                               {"T_7_1", "150/90"},
                                               {"TO_PH_7_3", "0"},
                                               {"TO_INNE", "inna uwaga"},
                                               {"TO_W", "Test ujemny."}}));
    EXPECT_EQ(jest, oczekiwane) << Roznica(oczekiwane, jest);
}

TEST_F(RaportyObciazeniowe, EchoObciazenioweBlokiDawek)
{
    const QString brak;
    // The first three cells of a dose's opening row; the contractility and remarks cells differ by
    // case and are added by the caller.
    const auto dawka = [](int w, const char* d, const char* g = "G-LP") {
        return QStringList{QStringLiteral("[%1,0] %2 ¶6 3\"%3\"").arg(w).arg(g).arg(d),
                           QStringLiteral("[%1,1] %2 ¶6 0\"\"").arg(w).arg(g),
                           QStringLiteral("[%1,2] %2 ¶6 0\"\"").arg(w).arg(g)};
    };
    // Dose 20 is level 3, so its block starts at row 4 and takes one row plus one per segment. The
    // codes read, for S2=1, C2=5, K2=2: "podstawny", "bocznej", "hipokineza 2 punkty". The remarks
    // cell spans the block and holds the note's two lines, a gap and WK. In the last case dose 5
    // keeps one row, so dose 10 starts at row 3 and takes two.
    const struct {
        const char* nazwa;
        mir::RaportForm raport;
        std::map<int, Blok> bloki;
    } przypadki[] = {
        {"dawka 20 z segmentami 2 i 4: trzy wiersze, jedna komórka uwag z uwagą, odstępem i WK",
         Raport({{"TO_20", "1"},
                 {"TO_20_S2", "1"},
                 {"TO_20_C2", "5"},
                 {"TO_20_K2", "2"},
                 {"TO_20_S4", "3"},
                 {"TO_20_C4", "6"},
                 {"TO_20_K4", "3"},
                 {"TO_20_U4", "po zawale"},
                 {"TO_20_U", "niedokrwienie\r\nściany bocznej"},
                 {"TO_20_WK", "1,5"}}),
         {{3, {3, dawka(4, "20") + QStringList{"[4,3] G-LP ¶6 3\"nieprawidłowa\"",
                                           "[4,4] 3×1 GDLP ¶6 3\"niedokrwienie\" | ¶6 3\"ściany bocznej\" | ¶6 3\"\" | "
                                           "¶6 3\"WK=1,5\"",
                                           "[5,0] --LP ¶6 0\"\"", "[5,1] --LP ¶6 3\"podstawny\"",
                                           "[5,2] --LP ¶6 3\"bocznej\"", "[5,3] --LP ¶6 3\"hipokineza 2 punkty\"",
                                           "[6,0] --LP ¶6 0\"\"", "[6,1] --LP ¶6 3\"koniuszkowy\"",
                                           "[6,2] --LP ¶6 3\"tylnej\"", "[6,3] --LP ¶6 3\"akineza 3 punkty po zawale\""}}}}},
        {"sam WK w pierwszej linii; segment tylko \"prawidłowa\" i kody 0, -1 bez wiersza",
         Raport({{"TO_40_WK", "1,0"},
                 {"TO_40_U1", "prawidłowa"},
                 {"TO_40_S2", "0"},
                 {"TO_40_C2", "-1"},
                 {"TO_40_K2", "0"}}),
         {{5, {1, dawka(6, "40", "GDLP") + QStringList{"[6,3] GDLP ¶6 0\"\"", "[6,4] GDLP ¶6 3\"WK=1,0\""}}}}},
        {"dawka 5 z samą uwagą: jeden wiersz bez scalenia; dawka 10 z jednym segmentem: uwaga na dwa wiersze",
         Raport({{"TO_5_U", "bez zmian"},
                 {"TO_10", "1"},
                 {"TO_10_S2", "1"},
                 {"TO_10_C2", "5"},
                 {"TO_10_K2", "2"},
                 {"TO_10_U", "hipokineza"}}),
         {{1, {1, dawka(2, "5") + QStringList{"[2,3] G-LP ¶6 0\"\"", "[2,4] GDLP ¶6 3\"bez zmian\""}}},
          {2, {2, dawka(3, "10") + QStringList{"[3,3] G-LP ¶6 3\"nieprawidłowa\"", "[3,4] 2×1 GDLP ¶6 3\"hipokineza\"",
                                              "[4,0] --LP ¶6 0\"\"", "[4,1] --LP ¶6 3\"podstawny\"",
                                              "[4,2] --LP ¶6 3\"bocznej\"", "[4,3] --LP ¶6 3\"hipokineza 2 punkty\""}}}}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        const QStringList oczekiwane = Otwarcie(kTytulObciazenia, &brak) + Kurczliwosc(p.bloki);
        const QStringList jest = Obciazenie(p.raport);
        EXPECT_EQ(jest, oczekiwane) << Roznica(oczekiwane, jest);
    }
    // The spans as the table holds them, not only as dumped.
    Obciazenie(przypadki[0].raport);
    // Fetched after the rebuild above, because the loop left the document of the last case in
    // forma.
    QTextTable* t = OstatniaTabela();
    ASSERT_NE(t, nullptr);
    // cellAt() on a position covered by a merged cell returns that cell, and row() gives its top
    // row: row 5 lies in the span that starts at 4.
    EXPECT_EQ(t->cellAt(5, 4).row(), 4);
    EXPECT_EQ(t->cellAt(6, 4).rowSpan(), 3);
    // The dose 10 row just above must stay out of the span.
    EXPECT_EQ(t->cellAt(3, 4).rowSpan(), 1);
    Obciazenie(przypadki[2].raport);
    t = OstatniaTabela();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->cellAt(2, 4).rowSpan(), 1);
    EXPECT_EQ(t->cellAt(4, 4).row(), 3);
    EXPECT_EQ(t->cellAt(4, 4).rowSpan(), 2);
    // Row 5 is dose 20, just below the span over rows 3 and 4; it must start a cell of its own.
    EXPECT_EQ(t->cellAt(5, 4).row(), 5);
}

}  // namespace
}  // namespace raporty_test
