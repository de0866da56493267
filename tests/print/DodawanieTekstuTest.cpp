// The add rules of the builders, read back from the built document's blocks and formats.
#include "common/DokumentTestPomoc.h"

#include <QtGui/QTextCursor>

#include <functional>

using pomoc::Akapit;
using pomoc::Akapity;
using pomoc::AkapityKomorki;
using F = TFormCreateWydruk;

namespace {

// One row of the rule table. `buduj` runs on the form's document just after it is cleared, and
// `oczekiwane` holds the text and paragraph style of each item read back, in order. A table stands
// there as "[tabela]" with style -1.
struct PrzypadekDodawania {
    const char* opis;
    std::function<void(QTextDocument&)> buduj;
    std::vector<Akapit> oczekiwane;  // top-level items of the body
};

// A QString, not a plain literal, because `"a" + kCRLF + "b"` needs a QString operand: two string
// literals cannot be added.
const QString kCRLF = QStringLiteral("\r\n");

class DodawanieTekstu : public pomoc::FormaNaFolderach {};

// In the calls to DodajLinie the numbers are the text style, the paragraph style of the first line
// (f) and that of the lines after a break (o). With f = 2 and o = 7, "a\n\rb" gives "a" in 2 and
// "b" in 7. A style of -1 means no new paragraph, so the piece joins the one before it.
TEST_F(DodawanieTekstu, RegulyDodawaniaTekstuILinii)
{
    const std::vector<PrzypadekDodawania> przypadki = {
        {"CR LF with o = -1 runs the lines together",
         [](QTextDocument& d) { F::DodajLinie(&d, "a" + kCRLF + "b", 0, 2, -1); }, {{"ab", 2}}},
        {"CR LF with o = 2 gives two paragraphs",
         [](QTextDocument& d) { F::DodajLinie(&d, "a" + kCRLF + "b", 0, 2, 2); }, {{"a", 2}, {"b", 2}}},
        {"two CR LF give an empty middle paragraph",
         [](QTextDocument& d) { F::DodajLinie(&d, "a" + kCRLF + kCRLF + "b", 0, 2, 2); },
         {{"a", 2}, {"", 2}, {"b", 2}}},
        {"LF CR is one break",
         [](QTextDocument& d) { F::DodajLinie(&d, QStringLiteral("a\n\rb"), 0, 2, 7); }, {{"a", 2}, {"b", 7}}},
        {"CR CR are two breaks",
         [](QTextDocument& d) { F::DodajLinie(&d, QStringLiteral("a\r\rb"), 0, 2, 7); },
         {{"a", 2}, {"", 7}, {"b", 7}}},
        {"a lone LF and a lone CR each break",
         [](QTextDocument& d) { F::DodajLinie(&d, QStringLiteral("a\nb\rc"), 0, 3, 3); },
         {{"a", 3}, {"b", 3}, {"c", 3}}},
        {"a text that ends with a break ends with an empty paragraph",
         [](QTextDocument& d) { F::DodajLinie(&d, "a" + kCRLF, 0, 1, 1); }, {{"a", 1}, {"", 1}}},
        {"an empty text with f = -1 adds nothing",
         [](QTextDocument& d) { F::DodajLinie(&d, QString(), 0, -1, 2); }, {}},
        {"an empty text with f = 3 adds one empty paragraph",
         [](QTextDocument& d) { F::DodajLinie(&d, QString(), 0, 3, 2); }, {{"", 3}}},
        {"a piece with -1 on an empty document starts a style-0 paragraph",
         [](QTextDocument& d) { F::DodajTekst(&d, "x", 1, -1); }, {{"x", 0}}},
        {"pieces with -1 continue the paragraph with nothing between",
         [](QTextDocument& d) {
             // This piece sets style 7 for the paragraph. The -1 of the next one adds text to it
             // without changing that style, although its text style differs.
             F::DodajTekst(&d, "Imię: ", 0, 7);
             F::DodajTekst(&d, "Jan", 1, -1);
         },
         {{"Imię: Jan", 7}}},
        {"(0, -1) right after a table starts a style-0 paragraph",
         [](QTextDocument& d) {
             F::DodajTekst(&d, "przed", 0, 3);
             // The table leaves no paragraph for -1 to continue. "po" must neither land in a cell
             // nor take over style 3 from "przed", so it gets a paragraph of its own in style 0.
             F::DodajTabele(&d, 1, 2);
             F::DodajTekst(&d, "po", 0, -1);
         },
         {{"przed", 3}, {"[tabela]", -1}, {"po", 0}}},
        {"a paragraph style after a table is kept",
         [](QTextDocument& d) {
             // QTextDocument keeps a text block before and after a table. The expected list has no
             // empty items around the two tables, so those blocks must not be read back as
             // paragraphs.
             F::DodajTabele(&d, 1, 1);
             F::DodajTekst(&d, "po", 0, 4);
             F::DodajTabele(&d, 1, 1);
         },
         {{"[tabela]", -1}, {"po", 4}, {"[tabela]", -1}}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // The cases share one document. Without clearing, a case that begins with -1 would
        // continue the last paragraph of the case before it.
        forma->WyczyscDokument();
        p.buduj(forma->RichViewEdit1);
        EXPECT_EQ(Akapity(forma->RichViewEdit1), p.oczekiwane);
    }
}

// Unlike the body, where the first added paragraph has nothing above it, a new cell already holds
// an empty paragraph in style 0. Style -1 fills that paragraph, while style 2 leaves it empty and
// starts another below it.
TEST_F(DodawanieTekstu, TekstWNowejKomorce)
{
    struct Przypadek {
        const char* opis;
        int akapit;
        std::vector<Akapit> oczekiwane;
    };
    const Przypadek przypadki[] = {
        {"-1 continues the cell's own paragraph", -1, {{"x", 0}}},
        {"2 starts a second paragraph under the empty one", 2, {{"", 0}, {"x", 2}}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        forma->WyczyscDokument();
        QTextTable* t = F::DodajTabele(&forma->RichViewEdit1, 1, 2);
        F::DodajTekst(mir::druk::Miejsce(t, 0, 1), "x", 4, p.akapit);
        EXPECT_EQ(AkapityKomorki(t, 0, 1), p.oczekiwane);
        // The neighbouring cell keeps just its initial empty paragraph, which shows that the text
        // went to column 1 alone.
        EXPECT_EQ(AkapityKomorki(t, 0, 0), (std::vector<Akapit>{{"", 0}}));
    }
}

// The paragraph style belongs to the block and the text style to the piece, so joining with -1
// must not merge the formats: "a" keeps 14 and "b" keeps 25 within one paragraph.
TEST_F(DodawanieTekstu, StylTekstuKazdegoKawalka)
{
    F::DodajTekst(&forma->RichViewEdit1, "a", 14, 0);
    F::DodajTekst(&forma->RichViewEdit1, "b", 25, -1);
    std::vector<std::pair<QString, int>> kawalki;
    // The first begin() is the document's first block, the second its first fragment. Qt splits a
    // block into fragments where the character format changes, hence one fragment for each piece
    // here.
    for (auto it = forma->RichViewEdit1.begin().begin(); !it.atEnd(); ++it)
        kawalki.emplace_back(it.fragment().text(), it.fragment().charFormat().intProperty(mir::druk::NumerStyluTekstu));
    EXPECT_EQ(kawalki, (std::vector<std::pair<QString, int>>{{"a", 14}, {"b", 25}}));
    // A block has a character format of its own, separate from those of its fragments, so the loop
    // above would not show whether it is bold.
    EXPECT_TRUE(forma->RichViewEdit1.begin().charFormat().font().bold());
}

// ZlamStronePrzedNastepnym changes nothing already added. It marks the next item, and the mark is
// used up by it: "strona 2" gets the break and "dalej" does not.
TEST_F(DodawanieTekstu, ZlamStronyPrzedNastepnymElementem)
{
    QTextDocument& d = forma->RichViewEdit1;
    F::DodajTekst(&d, "strona 1", 0, 0);
    F::ZlamStronePrzedNastepnym(d);
    F::DodajTekst(&d, "strona 2", 0, 0);
    F::DodajTekst(&d, "dalej", 0, 0);
    F::ZlamStronePrzedNastepnym(d);
    QTextTable* t = F::DodajTabele(&d, 1, 1);
    std::vector<bool> zlamy;
    // Placeholder blocks and the blocks inside table cells are skipped, which leaves the three
    // added paragraphs.
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next())
        if (!pomoc::Zastepczy(b) && !QTextCursor(b).currentTable())
            zlamy.push_back(b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    EXPECT_EQ(zlamy, (std::vector<bool>{false, true, false}));
    // The break before a table is kept in the table's own format, not in a block's, so the loop
    // cannot see it.
    EXPECT_TRUE(t->format().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
}

// Clearing the document also resets the page and the prescription mode. The bottom margin given
// through UstawDolnyMargines survives, while the left margin and the orientation written straight
// into Strona are lost.
TEST_F(DodawanieTekstu, NowyDokumentZaczynaOdDomyslnejStrony)
{
    forma->UstawDolnyMargines(25);
    forma->Strona.Lewy = 5;
    forma->Strona.Pozioma = true;
    forma->TrybRecepty = true;
    forma->WyczyscDokument();
    mir::druk::UstawieniaStrony oczekiwana;
    oczekiwana.Dolny = 25;
    EXPECT_EQ(forma->Strona, oczekiwana);
    EXPECT_FALSE(forma->TrybRecepty);
}

// A text shorter than the width gets two spaces for each missing character: "abc" to 10 lacks 7,
// so 14 spaces make it 17 long. A text as long as the width or longer comes back unchanged.
TEST(DopelnijSpacjami, DwieSpacjeNaBrakujacyZnak)
{
    struct Przypadek {
        QString tekst;
        int szerokosc;
        int dlugoscWyniku;
    };
    const Przypadek przypadki[] = {
        {QString(), 30, 60},
        {QStringLiteral("abc"), 10, 3 + 14},
        {QStringLiteral("dwanaścieZn."), 10, 12},
        {QString(299, QLatin1Char('x')), 300, 301},
        {QString(300, QLatin1Char('x')), 300, 300},
        {QStringLiteral("ab\r\ncd"), 7, 6 + 2},  // line breaks count as characters
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.tekst.left(20).toStdString() + " to " + std::to_string(p.szerokosc));
        const QString wynik = TFormCreateWydruk::DopelnijSpacjami(p.tekst, p.szerokosc);
        EXPECT_EQ(wynik.size(), p.dlugoscWyniku);
        EXPECT_TRUE(wynik.startsWith(p.tekst));
        // Together with the prefix check, this proves that whatever was added stands at the end
        // and consists of spaces alone.
        EXPECT_EQ(wynik.mid(p.tekst.size()).count(QLatin1Char(' ')), wynik.size() - p.tekst.size());
    }
}

TEST_F(DodawanieTekstu, MiejsceIDataZMiejscowosciStanowiska)
{
    MirStanowisko st;
    st.IDST = 4;
    st.msc = QStringLiteral("Łódź");
    // The station has to be in the global list before the form is asked for the place, since
    // number 4 is all that the form is given.
    ListaWszystkichStanowisk.Dodaj(st);
    forma->UstawStanowisko(4);
    EXPECT_EQ(forma->MiejsceIData(),
              QStringLiteral("Łódź, ") + QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(" r."));
}

}  // namespace
