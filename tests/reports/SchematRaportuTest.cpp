// What every examination report shares: the value with its unit, the six row layouts of the result table,
// the writer of superscript units, side blocks and table sections, each read back as the document's dump.
#include "reports/RaportyTestPomoc.h"

#include "data/util/Teksty.h"
#include "reports/SchematRaportu.h"

#include <QtGui/QTextTable>

#include <gtest/gtest.h>

namespace raporty_test {
namespace {

using mir::raporty::DodajWierszTabeli;
using Komorki = std::array<QString, 8>;

// The expected texts fix how a value line is put together: five spaces, the label, one space, the
// value, then the unit. An empty label keeps its separator, so SRED gives five plus one spaces
// before "4,2". A value that comes out empty gives an empty string, and neither label nor unit is
// printed.
TEST(WartoscZJednostka, EtykietaFrazaIJednostka)
{
    // PUSTY is stored with an empty value, while BRAK, used below, is not in the record; both must
    // give the same empty result. The two TD_TK codes are translated into phrases: "1" comes out
    // as "ujemny" and "0" as no text at all.
    const mir::RaportForm r = Raport({{"EF", "55"},
                                      {"PRED", "45"},
                                      {"KROP", "3"},
                                      {"TD_TK_P_TC", "1"},
                                      {"TD_TK_L_TC", "0"},
                                      {"SRED", "4,2"},
                                      {"PUSTY", ""}});
    // Whether a space precedes the unit depends on the unit: "%", "% (norma > 55%)" and "." stand
    // right after the number, as in "55%" and "3.", while "cm/sek" is set off, as in "45 cm/sek".
    const struct {
        const char *etykieta, *klucz, *jednostka;
        QString wynik;     // untrimmed
        QString wiersz;    // as a value row prints it: trimmed
    } przypadki[] = {
        {"EF", "PUSTY", "%", "", ""},
        {"EF", "BRAK", "%", "", ""},
        {"EF", "TD_TK_L_TC", "", "", ""},  // a code whose phrase is empty
        {"EF", "EF", "%", "     EF 55%", "EF 55%"},
        {"EF", "EF", "% (norma > 55%)", "     EF 55% (norma > 55%)", "EF 55% (norma > 55%)"},
        {"wskaźnik", "KROP", ".", "     wskaźnik 3.", "wskaźnik 3."},
        {"prędkość przepływu  ", "PRED", "cm/sek", "     prędkość przepływu   45 cm/sek",
         "prędkość przepływu   45 cm/sek"},
        {"test czynnościowy", "TD_TK_P_TC", "", "     test czynnościowy ujemny", "test czynnościowy ujemny"},
        {"", "SRED", "", "      4,2", "4,2"},
    };
    for (const auto& p : przypadki) {
        const QString w = mir::raporty::WartoscZJednostka(r, QString::fromUtf8(p.etykieta), QString::fromUtf8(p.klucz),
                                                          QString::fromUtf8(p.jednostka));
        EXPECT_EQ(w, p.wynik) << p.klucz << " " << p.jednostka;
        // Trimming takes the outer blanks only. The label "prędkość przepływu  " ends in two
        // spaces and the joining adds one, so three spaces stay before 45.
        EXPECT_EQ(mir::PrzytnijOdstepy(w), p.wiersz) << p.klucz;
    }
}

class Schemat : public FormaRaportu {
protected:
    void SetUp() override
    {
        FormaRaportu::SetUp();
        PustyDokument();
    }
    mir::druk::Miejsce Cialo() { return mir::druk::Miejsce(&forma->RichViewEdit1); }
    // The column count has to suit the layout written afterwards: these tests use 8 for layouts 1
    // and 2, 6 for 3 and 4, and 5 for 5 and 6.
    QTextTable* Tabela(int kolumny) { return mir::raporty::NowaTabelaWynikow(*forma, kolumny); }
};

// Each layout gets rows that pass and rows that fail its condition; the dump shows which were appended, with
// their cells, widths, paragraph styles and edges. Row 0 is the empty row the table is made with.
TEST_F(Schemat, SzescUkladowWierszy)
{
    const QString pusty8 = QStringLiteral("[0,%1] .... ¶0 0\"\"");
    auto pustyWiersz = [&](int kolumny) {
        QStringList l;
        for (int k = 0; k < kolumny; ++k)
            l << pusty8.arg(k);
        return l;
    };
    // In the expected lines the brackets hold row and column, the four places after them the edges
    // with a dash for one not drawn, the number after ¶ the paragraph style, and the number before
    // a quoted text its text style. "g/m2" therefore reads as two runs, "g/m" in style 3 and "2"
    // in style 24.
    const struct {
        const char* nazwa;
        int kolumny;
        // The layout number, then the cells c1 to c8, where c1 is element 0. A call whose
        // condition fails adds nothing, so the height tells how many passed: layout 1 has three
        // calls, the first with c3 and c7 both empty, and the table ends at 3 rows, two of them
        // added to row 0. A cell with one space does count as filled, which lets the heading row
        // of layout 2 through.
        std::vector<std::pair<int, Komorki>> wiersze;
        // Layouts 1 and 2 print each half on its own: a half whose value is empty loses its label,
        // symbol and unit too, as "Indeks" does in row 1 of the first case. Layouts 4, 5 and 6
        // treat the first added row differently from later ones, so the order of the calls
        // matters.
        QStringList oczekiwane;  // after row 0
    } przypadki[] = {
        {"uklad 1: lewa połowa, g/m2, prawa połowa pominięta",
         8,
         {{1, {"Masa LV", "LVM", "", "g", "Indeks", "LVMI", "", "g/m2"}},  // neither c3 nor c7: not appended
          {1, {"Masa LV", "LVM", "180", "g", "Indeks", "LVMI", "", "g/m2"}},
          {1, {"", "", "", "", "Indeks", "LVMI", "95", "g/m2"}}},
         {"tabela 3×8 szer 135 70 40 45 160 75 40 40",
          "[1,0] GDL- ¶6 3\"Masa LV\"", "[1,1] GD-P ¶6 3\"LVM\"", "[1,2] GDL- ¶3 3\"180\"", "[1,3] GD-P ¶6 3\"g\"",
          "[1,4] GDL- ¶6 0\"\"", "[1,5] GD-P ¶6 0\"\"", "[1,6] GDL- ¶3 0\"\"", "[1,7] GD-P ¶6 0\"\"",
          "[2,0] GDL- ¶6 0\"\"", "[2,1] GD-P ¶6 0\"\"", "[2,2] GDL- ¶3 0\"\"", "[2,3] GD-P ¶6 0\"\"",
          "[2,4] GDL- ¶6 3\"Indeks\"", "[2,5] GD-P ¶6 3\"LVMI\"", "[2,6] GDL- ¶3 3\"95\"",
          "[2,7] GD-P ¶6 3\"g/m\" 24\"2\""}},
        {"uklad 2: szersze etykiety, wiersz nagłówkowy ze spacjami",
         8,
         {{2, {"Wymiary jam serca i grubość ścian", "", " ", "", "Przepływy", "", " ", ""}},
          {2, {"Pole powierzchni ciała", "BSA", "", "g/m2", "Masa", "", "", "g"}},  // neither c3 nor c7
          {2, {"Pole powierzchni ciała", "BSA", "1,9", "g/m2", "", "", "", ""}}},
         {"tabela 3×8 szer 185 20 40 45 215 20 40 40",
          "[1,0] GDL- ¶6 3\"Wymiary jam serca i grubość ścian\"", "[1,1] GD-P ¶6 0\"\"", "[1,2] GDL- ¶3 3\" \"",
          "[1,3] GD-P ¶6 0\"\"", "[1,4] GDL- ¶6 3\"Przepływy\"", "[1,5] GD-P ¶6 0\"\"", "[1,6] GDL- ¶3 3\" \"",
          "[1,7] GD-P ¶6 0\"\"",
          "[2,0] GDL- ¶6 3\"Pole powierzchni ciała\"", "[2,1] GD-P ¶6 3\"BSA\"", "[2,2] GDL- ¶3 3\"1,9\"",
          "[2,3] GD-P ¶6 3\"g/m\" 24\"2\"", "[2,4] GDL- ¶6 0\"\"", "[2,5] GD-P ¶6 0\"\"", "[2,6] GDL- ¶3 0\"\"",
          "[2,7] GD-P ¶6 0\"\""}},
        {"uklad 3: c4 liczy się, ale nie drukuje; c7 drukuje, ale nie liczy się",
         6,
         {{3, {"Segment", "Ściana", "Poziom", " ", "Spoczynek", "Szczyt", "Ocena", ""}},
          {3, {"", "", "", "", "", "", "tylko c7", ""}},
          {3, {"1", "przedniej", "podstawny", "", "normokineza", "hipokineza", "tak", ""}}},
         {"tabela 3×6 szer 90 110 90 100 115 100",
          "[1,0] GDLP ¶0 3\"Segment\"", "[1,1] GDLP ¶0 3\"Ściana\"", "[1,2] GDLP ¶0 3\"Poziom\"",
          "[1,3] GDLP ¶0 3\"Spoczynek\"", "[1,4] GDLP ¶0 3\"Szczyt\"", "[1,5] GDLP ¶0 3\"Ocena\"",
          "[2,0] GDLP ¶0 3\"1\"", "[2,1] GDLP ¶0 3\"przedniej\"", "[2,2] GDLP ¶0 3\"podstawny\"",
          "[2,3] GDLP ¶0 3\"normokineza\"", "[2,4] GDLP ¶0 3\"hipokineza\"", "[2,5] GDLP ¶0 3\"tak\""}},
        {"uklad 4: nagłówek w lewo, dalej liczby w prawo; sam c1 nie wystarcza",
         6,
         {{4, {"Parametr", "Spocz.", "10", "20", "30", "Max", "", ""}},
          {4, {"tylko c1", "", "", "", "", "", "", ""}},
          {4, {"HR", "60", "", "", "", "", "", ""}}},
         {"tabela 3×6 szer 170 85 85 85 85 85",
          "[1,0] GDLP ¶6 3\"Parametr\"", "[1,1] GDLP ¶6 3\"Spocz.\"", "[1,2] GDLP ¶6 3\"10\"",
          "[1,3] GDLP ¶6 3\"20\"", "[1,4] GDLP ¶6 3\"30\"", "[1,5] GDLP ¶6 3\"Max\"",
          "[2,0] GDLP ¶6 3\"HR\"", "[2,1] GDLP ¶3 3\"60\"", "[2,2] GDLP ¶3 0\"\"", "[2,3] GDLP ¶3 0\"\"",
          "[2,4] GDLP ¶3 0\"\"", "[2,5] GDLP ¶3 0\"\""}},
        {"uklad 5: c4 i c5 w jednej komórce; samo \"nie\" albo pusty c4 nie dodaje wiersza",
         5,
         {{5, {"Faza", "HR", "RR", "Objawy", "", "Uwagi", "", ""}},
          {5, {"Spoczynek", "", "", "nie", "", "", "", ""}},
          {5, {"Niewybrane", "", "", "", "", "", "", ""}},
          {5, {"Szczyt", "120", "", "tak", "ból", "", "", ""}}},
         {"tabela 3×5 szer 140 85 65 160 140",
          "[1,0] GDLP ¶6 3\"Faza\"", "[1,1] GDLP ¶6 3\"HR\"", "[1,2] GDLP ¶6 3\"RR\"", "[1,3] GDLP ¶6 3\"Objawy\"",
          "[1,4] GDLP ¶6 3\"Uwagi\"",
          "[2,0] GDLP ¶6 3\"Szczyt\"", "[2,1] GDLP ¶3 3\"120\"", "[2,2] GDLP ¶3 0\"\"",
          "[2,3] GDLP ¶6 3\"tak ból\"", "[2,4] GDLP ¶6 0\"\""}},
        {"uklad 6: zawsze; c6 tylko w pierwszym; wiersz kontynuacji bez górnej krawędzi",
         5,
         {{6, {"Faza", "Czas", "Ciśnienie", "Objawy", "", "Wynik", "", ""}},
          {6, {"", "", "", "", "", "nie drukowany", "", ""}},
          {6, {"", "5 min", "", "zawroty", "głowy", "", "", ""}}},
         {"tabela 4×5 szer 120 90 120 160 130",
          "[1,0] G-LP ¶6 3\"Faza\"", "[1,1] G-LP ¶6 3\"Czas\"", "[1,2] G-LP ¶6 3\"Ciśnienie\"",
          "[1,3] G-LP ¶6 3\"Objawy\"", "[1,4] GDLP ¶6 3\"Wynik\"",
          "[2,0] --LP ¶6 0\"\"", "[2,1] --LP ¶6 0\"\"", "[2,2] --LP ¶6 0\"\"", "[2,3] --LP ¶6 0\"\"",
          "[2,4] GDLP ¶6 0\"\"",
          "[3,0] --LP ¶6 0\"\"", "[3,1] --LP ¶6 3\"5 min\"", "[3,2] --LP ¶6 0\"\"", "[3,3] --LP ¶6 3\"zawroty głowy\"",
          "[3,4] GDLP ¶6 0\"\""}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        PustyDokument();
        QTextTable* t = Tabela(p.kolumny);
        for (const auto& [uklad, c] : p.wiersze)
            DodajWierszTabeli(uklad, t, c);
        QStringList oczekiwane = p.oczekiwane;
        const QStringList pierwszy = pustyWiersz(p.kolumny);
        for (int i = 0; i < pierwszy.size(); ++i)
            oczekiwane.insert(1 + i, pierwszy[i]);
        const QStringList jest = wspolne::ZrzutTabeli(t);
        EXPECT_EQ(jest, oczekiwane) << Roznica(oczekiwane, jest);
    }
}

// The frame is the table's own at every call: no table border, one shared 1 px line between cells, and the
// horizontal margin of all cells 2 px, 5 px in layouts 4 and 5 (even when the row is not appended).
TEST_F(Schemat, RamkaTabeliPrzyKazdymWywolaniu)
{
    QTextTable* t = Tabela(5);
    const auto margines = [&](int w, int k) {
        return t->cellAt(w, k).format().toTableCellFormat().leftPadding();
    };
    DodajWierszTabeli(6, t, {"a", "b", "c", "d", "", "f", "", ""});
    EXPECT_EQ(t->format().border(), 0);
    EXPECT_TRUE(t->format().borderCollapse());
    EXPECT_EQ(t->format().cellSpacing(), 0);
    // Row 0 was not written by the call, so its margin shows that the setting reaches cells of
    // rows already in the table.
    EXPECT_EQ(margines(0, 0), 2);
    EXPECT_EQ(margines(1, 4), 2);
    EXPECT_EQ(t->cellAt(1, 4).format().toTableCellFormat().rightPadding(), 2);
    DodajWierszTabeli(5, t, {"x", "", "", "nie", "", "", "", ""});  // not appended, but the frame is set
    EXPECT_EQ(t->rows(), 2);
    // The same cell that had 2 px now has 5: the last call decides for the whole table, not just
    // for its own row.
    EXPECT_EQ(margines(0, 0), 5);
    EXPECT_EQ(margines(1, 3), 5);
    EXPECT_EQ(t->cellAt(1, 3).format().toTableCellFormat().rightPadding(), 5);
}

// A 2 right after "cm" is raised into a run of style 24, and "^2" is raised with the caret
// dropped. The "m2" after the slash in "cm2/m2" stays in the plain run, unlike "g/m2" in the table
// cells above, so the two places follow different rules.
TEST_F(Schemat, IndeksGorny)
{
    const struct {
        const char* tekst;
        int dalsze;
        QStringList oczekiwane;
    } przypadki[] = {
        {"45 mm", -1, {"¶2 10\"45 mm\""}},
        {"wiersz 1\r\nwiersz 2", 2, {"¶2 10\"wiersz 1\"", "¶2 10\"wiersz 2\""}},
        {"3,2 cm2", -1, {"¶2 10\"3,2 cm\" 24\"2\""}},
        {"AVA 1,1 cm2, AVAI 0,6 cm2/m2 (ciężka)", -1,
         {"¶2 10\"AVA 1,1 cm\" 24\"2\" 10\", AVAI 0,6 cm\" 24\"2\" 10\"/m2 (ciężka)\""}},
        {"m/s^2(norma > 3,0)", -1, {"¶2 10\"m/s\" 24\"2\" 10\"(norma > 3,0)\""}},
        {"cm2", -1, {"¶2 10\"cm\" 24\"2\""}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.tekst);
        PustyDokument();
        mir::raporty::DodajTekstZIndeksemGornym(Cialo(), QString::fromUtf8(p.tekst), 10, 2, p.dalsze);
        EXPECT_EQ(Zrzut(), p.oczekiwane) << Roznica(p.oczekiwane, Zrzut());
    }
}

TEST_F(Schemat, BlokiStron)
{
    // OPIS ends in a line break, which must not add an empty paragraph: the second block below
    // expects "linia 2" to be followed at once by the left side.
    const mir::RaportForm r = Raport({{"OPIS", "linia 1\r\nlinia 2\r\n"}, {"V", "45"}});
    {
        SCOPED_TRACE("tylko lewa: nagłówek raz, przed lewą");
        PustyDokument();
        // The same section goes to both calls, which is how the heading comes out once. The right
        // side has no phrase and just blank values, so it returns false and leaves the heading
        // unprinted for the left side to open with.
        mir::raporty::Sekcja s{QStringLiteral("Tętnice szyjne wewnętrzne")};
        EXPECT_FALSE(mir::raporty::DodajBlokStrony(*forma, s, {QStringLiteral("prawa   "), QString(), {QString(), "   "}}));
        EXPECT_TRUE(mir::raporty::DodajBlokStrony(
            *forma, s, {QStringLiteral("lewa   "), QString(),
                        {mir::raporty::WartoscZJednostka(r, QStringLiteral("prędkość przepływu  "), "V", "cm/sek")}}));
        const QStringList oczekiwane = {"¶1 12\"\"", "¶2 14\"Tętnice szyjne wewnętrzne\"", "¶2 11\"lewa   \"",
                                        "¶2 10\"prędkość przepływu   45 cm/sek\""};
        EXPECT_EQ(Zrzut(), oczekiwane) << Roznica(oczekiwane, Zrzut());
    }
    {
        SCOPED_TRACE("fraza dwuwierszowa: pierwsza linia za etykietą; obie strony pod jednym nagłówkiem");
        PustyDokument();
        mir::raporty::Sekcja s{QStringLiteral("Tętnice szyjne wspólne")};
        mir::raporty::DodajBlokStrony(*forma, s, {QStringLiteral("prawa   "), mir::raporty::Fraza(r, "OPIS"), {}});
        mir::raporty::DodajBlokStrony(*forma, s, {QStringLiteral("lewa   "), QStringLiteral("bez zmian"), {}});
        const QStringList oczekiwane = {"¶1 12\"\"", "¶2 14\"Tętnice szyjne wspólne\"",
                                        "¶2 11\"prawa   \" 10\"linia 1\"", "¶2 10\"linia 2\"",
                                        "¶2 11\"lewa   \" 10\"bez zmian\""};
        EXPECT_EQ(Zrzut(), oczekiwane) << Roznica(oczekiwane, Zrzut());
    }
}

TEST_F(Schemat, SekcjeTabeli)
{
    // A section that ends up with no data row and no note must leave no trace, not even its
    // heading. A heading row alone does not count as data, and a call with only c1 adds no row in
    // layout 4.
    const struct {
        const char* nazwa;
        std::vector<Komorki> wiersze;  // layout 4, heading row first when present
        bool wierszNaglowkowy;
        const char* notatka;
        QStringList oczekiwane;
    } przypadki[] = {
        {"bez wierszy, bez notatki", {{"tylko c1", "", "", "", "", "", "", ""}}, true, "", {"¶0 0\"przed\""}},
        {"tylko wiersz nagłówkowy", {{"Parametr", "Spocz.", "", "", "", "", "", ""}}, true, "", {"¶0 0\"przed\""}},
        {"sama notatka",
         {},
         true,
         "uwaga 1\r\nuwaga 2",
         {"¶0 0\"przed\"", "¶1 12\"\"", "¶2 14\"Wyniki\"", "¶2 10\"uwaga 1\"", "¶2 10\"uwaga 2\""}},
        {"tabela z wierszem danych i notatką",
         {{"Parametr", "Spocz.", "", "", "", "", "", ""}, {"HR", "60", "", "", "", "", "", ""}},
         true,
         "uwaga",
         {"¶0 0\"przed\"", "¶1 12\"\"", "¶2 14\"Wyniki\"", "tabela 2×6 szer 170 85 85 85 85 85",
          "[0,0] GDLP ¶6 3\"Parametr\"", "[0,1] GDLP ¶6 3\"Spocz.\"", "[0,2] GDLP ¶6 0\"\"", "[0,3] GDLP ¶6 0\"\"",
          "[0,4] GDLP ¶6 0\"\"", "[0,5] GDLP ¶6 0\"\"", "[1,0] GDLP ¶6 3\"HR\"", "[1,1] GDLP ¶3 3\"60\"",
          "[1,2] GDLP ¶3 0\"\"", "[1,3] GDLP ¶3 0\"\"", "[1,4] GDLP ¶3 0\"\"", "[1,5] GDLP ¶3 0\"\"",
          "¶2 10\"uwaga\""}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        PustyDokument();
        TFormCreateWydruk::DodajTekst(Cialo(), QStringLiteral("przed"), 0, 0);
        mir::raporty::Sekcja s{QStringLiteral("Wyniki")};
        // The table is put into the body before it is known whether the section has anything to
        // show. When it stays, the expected dump has the title above it and the empty row 0 gone:
        // two added rows give 2×6, with "Parametr" in row 0.
        QTextTable* t = Tabela(6);
        for (const Komorki& c : p.wiersze)
            DodajWierszTabeli(4, t, c);
        // Returns the table that stayed, or null when it was taken out. After a null result t must
        // not be used, so the checks below work on zostala and the dump.
        QTextTable* zostala =
            mir::raporty::ZakonczSekcjeTabeli(*forma, s, t, p.wierszNaglowkowy, QString::fromUtf8(p.notatka));
        EXPECT_EQ(zostala != nullptr, p.oczekiwane.join('\n').contains("tabela"));
        EXPECT_EQ(Zrzut(), p.oczekiwane) << Roznica(p.oczekiwane, Zrzut());
        // Nothing is left behind a removed table: the next paragraph follows directly.
        TFormCreateWydruk::DodajTekst(Cialo(), QStringLiteral("po"), 0, 0);
        EXPECT_EQ(Zrzut().last(), QStringLiteral("¶0 0\"po\""));
        // Without a table, one paragraph gives one dump line, so the counts must agree; a table
        // would break this, as it adds a line of its own to those of its cells.
        if (!zostala)
            EXPECT_EQ(forma->RichViewEdit1.blockCount(), Zrzut().size()) << "no empty paragraph stays where a table was";
    }
}

}  // namespace
}  // namespace raporty_test
