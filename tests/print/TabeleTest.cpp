// Tables as builders make them: rows appended one at a time, widths, merges, cell styles and borders.
#include "common/DokumentTestPomoc.h"

#include <QtGui/QAbstractTextDocumentLayout>

using pomoc::Akapit;
using pomoc::AkapityKomorki;
using F = TFormCreateWydruk;
using mir::druk::KrawedzKomorki;
using mir::druk::StronaKomorki;

namespace {

// Adds nothing to the base fixture, whose `forma` supplies the document every test here builds in;
// the class only gives these tests a suite name of their own.
class Tabele : public pomoc::FormaNaFolderach {};

// Two tables share one document: `stala` takes the calls that act on a whole table, `t` those on
// rows, columns and cells. The steps build on each other, so the text put in cell (1, 2) early on
// also serves later as the neighbour that must stay unchanged.
TEST_F(Tabele, WierszeSzerokosciScalanieIStyleKomorek)
{
    QTextDocument& d = forma->RichViewEdit1;
    // The last argument fixes the width at 300; the next table leaves it out and must fill 100
    // percent of the text width instead.
    QTextTable* stala = F::DodajTabele(&d, 1, 2, 300);
    EXPECT_EQ(stala->format().width(), QTextLength(QTextLength::FixedLength, 300));
    QTextTable* t = F::DodajTabele(&d, 1, 3);
    EXPECT_EQ(t->format().width(), QTextLength(QTextLength::PercentageLength, 100));
    EXPECT_TRUE(t->format().borderCollapse());
    EXPECT_EQ(t->format().cellSpacing(), 0);
    EXPECT_FALSE(t->format().background().style() != Qt::NoBrush);

    // A row appended later has cells like those of a new table.
    F::DodajWiersz(t);
    // Stops the test if the row is missing, as the next calls address row 1.
    ASSERT_EQ(t->rows(), 2);
    F::DodajTekst(mir::druk::Miejsce(t, 1, 2), "x", 0, -1);
    EXPECT_EQ(AkapityKomorki(t, 1, 2), (std::vector<Akapit>{{"x", 0}}));

    // One row by two columns from (0, 0): columns 0 and 1 become one cell, while (0, 2) stays a
    // cell of its own for the next step.
    F::ScalKomorki(t, 0, 0, 1, 2);
    EXPECT_EQ(t->cellAt(0, 0).columnSpan(), 2);

    // The line break splits the text into two paragraphs, so the restyling to 7 has to reach both
    // and not just the first.
    F::DodajLinie(mir::druk::Miejsce(t, 0, 2), QStringLiteral("a\r\nb"), 0, -1, 3);
    F::UstawStylAkapitowKomorki(t, 0, 2, 7);
    EXPECT_EQ(AkapityKomorki(t, 0, 2), (std::vector<Akapit>{{"a", 7}, {"b", 7}}));
    // Only that cell changed.
    EXPECT_EQ(AkapityKomorki(t, 1, 2), (std::vector<Akapit>{{"x", 0}}));

    F::UstawSzerokoscKolumny(t, 2, 120);
    // Fixing column 2 must leave the other columns' constraints alone: column 0 is still free to
    // share what width remains.
    EXPECT_EQ(t->format().columnWidthConstraints().value(2), QTextLength(QTextLength::FixedLength, 120));
    EXPECT_EQ(t->format().columnWidthConstraints().value(0).type(), QTextLength::VariableLength);

    F::UstawWyrownanieTabeli(stala, 1);
    EXPECT_EQ(stala->format().alignment(), Qt::AlignHCenter);
    F::UstawTrzymajRazem(stala, true);
    EXPECT_TRUE(stala->format().boolProperty(mir::druk::TrzymajTabeleRazem));
    // The vertical alignment is given as a Qt flag but kept in the cell's character format, so it
    // reads back as `AlignMiddle`.
    F::UstawWyrownaniePionowe(t, 1, 0, Qt::AlignVCenter);
    EXPECT_EQ(t->cellAt(1, 0).format().verticalAlignment(), QTextCharFormat::AlignMiddle);
    F::UstawMarginesKomorki(t, 1, 0, 4);
    EXPECT_EQ(t->cellAt(1, 0).format().toTableCellFormat().leftPadding(), 4);
}

// Borders are set from the general to the particular: every side first, then single sides that
// must override only themselves.
TEST_F(Tabele, KrawedzieKomorekIKropkowaneWiersze)
{
    QTextDocument& d = forma->RichViewEdit1;
    QTextTable* t = F::DodajTabele(&d, 3, 2);
    F::UstawKrawedzieWszystkich(t, KrawedzKomorki{1, Qt::black, QTextFrameFormat::BorderStyle_Solid});
    // Width 0 means no line, which gives the dotting below a row without a top line to meet.
    F::UstawKrawedz(t, 2, 1, StronaKomorki::Gora, KrawedzKomorki{0});
    F::UstawKrawedz(t, 0, 0, StronaKomorki::Dol, KrawedzKomorki{2, Qt::red, QTextFrameFormat::BorderStyle_Dotted});
    // A copy taken before the dotting, so these checks see only what the two single-side calls
    // did; the left border still has the width 1 given to all.
    const QTextTableCellFormat zmieniona = t->cellAt(0, 0).format().toTableCellFormat();
    EXPECT_EQ(zmieniona.bottomBorder(), 2);
    EXPECT_EQ(zmieniona.bottomBorderStyle(), QTextFrameFormat::BorderStyle_Dotted);
    EXPECT_EQ(zmieniona.bottomBorderBrush().color(), QColor(Qt::red));
    EXPECT_EQ(zmieniona.leftBorder(), 1);

    // Must follow the border calls, since its result depends on the top lines already there: (2,
    // 0) has width 1 and turns dotted, (2, 1) has width 0 and stays without a line.
    F::RysujKropkowanaKrawedz(t);
    F::Formatuj(d, 600);
    struct Oczekiwana {
        int wiersz, kolumna;
        double szerokosc;
        QTextFrameFormat::BorderStyle styl;
    };
    // The first row keeps its line; lower rows get dots where a top line shows, and nothing where none does.
    const Oczekiwana oczekiwane[] = {
        {0, 0, 1, QTextFrameFormat::BorderStyle_Solid},  {0, 1, 1, QTextFrameFormat::BorderStyle_Solid},
        {1, 0, 1, QTextFrameFormat::BorderStyle_Dotted}, {1, 1, 1, QTextFrameFormat::BorderStyle_Dotted},
        {2, 0, 1, QTextFrameFormat::BorderStyle_Dotted}, {2, 1, 0, QTextFrameFormat::BorderStyle_Solid},
    };
    for (const auto& o : oczekiwane) {
        SCOPED_TRACE(std::to_string(o.wiersz) + "," + std::to_string(o.kolumna));
        const QTextTableCellFormat f = t->cellAt(o.wiersz, o.kolumna).format().toTableCellFormat();
        EXPECT_EQ(f.topBorder(), o.szerokosc);
        EXPECT_EQ(f.topBorderStyle(), o.styl);
        // Dotting touches top borders only, so the one dotted bottom is that of (0, 0), set by
        // hand above.
        EXPECT_EQ(f.bottomBorderStyle(), (o.wiersz == 0 && o.kolumna == 0) ? QTextFrameFormat::BorderStyle_Dotted
                                                                           : QTextFrameFormat::BorderStyle_Solid);
    }
}

// The height asked for is a minimum, not a fixed size: it stretches a short cell and gives way to
// longer text. The height is measured on the laid-out table, not read back from a format.
TEST_F(Tabele, NajmniejszaWysokoscKomorki)
{
    struct Przypadek {
        const char* opis;
        int linii;          // lines of text in the cell
        double najmniej;    // least height asked for
        double od, doWys;   // the table's laid-out height lies in [od, doWys]
    };
    // The ranges leave room for font metrics: twelve lines need at least 150, well over the 40
    // asked for, while a single line stays under 30, so reaching 100 can only come from the
    // minimum.
    const Przypadek przypadki[] = {
        {"one line grows to the height", 1, 100, 100, 101},
        {"a cell needing more keeps its own height", 12, 40, 150, 400},
        {"no height asked for", 1, 0, 10, 30},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Each case starts from an empty document, so no table of an earlier case is left in it.
        forma->WyczyscDokument();
        QTextDocument& d = forma->RichViewEdit1;
        QTextTable* t = F::DodajTabele(&d, 1, 2);
        QStringList linie;
        for (int i = 0; i < p.linii; ++i)
            linie << QStringLiteral("wiersz %1").arg(i);
        F::DodajLinie(mir::druk::Miejsce(t, 0, 0), linie.join(QStringLiteral("\r\n")), 0, -1, 0);
        // Zero skips the call altogether, which makes the last case the natural height of one
        // line.
        if (p.najmniej > 0)
            F::UstawWysokoscKomorki(t, 0, 0, p.najmniej);
        // Has to come after the text and the least height, as the rectangle read below is that of
        // this layout.
        F::Formatuj(d, forma->SzerokoscTekstu());
        EXPECT_EQ(d.textWidth(), forma->SzerokoscTekstu());
        const double wysokosc = d.documentLayout()->frameBoundingRect(t).height();
        EXPECT_GE(wysokosc, p.od);
        EXPECT_LE(wysokosc, p.doWys);
    }
}

TEST_F(Tabele, ObrazWKomorceWysrodkowanyPionowo)
{
    // The picture is 30 by 10 but is placed at 60 by 20, so the checks can tell the size asked for
    // from the picture's own.
    QImage obraz(30, 10, QImage::Format_RGB32);
    obraz.fill(Qt::red);
    QTextTable* t = F::DodajTabele(&forma->RichViewEdit1, 1, 1);
    F::DodajTekst(mir::druk::Miejsce(t, 0, 0), "Podpis:", 0, -1);
    F::DodajObraz(mir::druk::Miejsce(t, 0, 0), obraz, 60, 20);
    // The picture joins the text's paragraph instead of opening a new one, so the two stand on one
    // line.
    EXPECT_EQ(AkapityKomorki(t, 0, 0).size(), 1u);
    const auto obrazy = pomoc::Obrazy(forma->RichViewEdit1, t);
    ASSERT_EQ(obrazy.size(), 1u);
    EXPECT_EQ(obrazy.front().width(), 60);
    EXPECT_EQ(obrazy.front().height(), 20);
    EXPECT_EQ(obrazy.front().verticalAlignment(), QTextCharFormat::AlignMiddle);
    // The format holds only a name; the document must be able to find the picture under it, or
    // there would be nothing to draw.
    EXPECT_FALSE(forma->RichViewEdit1.resource(QTextDocument::ImageResource, QUrl(obrazy.front().name())).isNull());
}

}  // namespace
