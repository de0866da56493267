/*
 * Turns a built text document into lines of text that a test can compare with an expected list. A
 * walk over the root frame hands each ordinary table, report table or plain paragraph to its own
 * writer, and puts a new-page line before those that start a page. Both table writers use the same
 * line shapes, so one notation serves either kind of table. Paragraph and run styles come from
 * number properties kept in the formats, not from fonts or sizes. A separate reader gives the bare
 * cell texts of one report table, for tests that do not care about styles.
 */
#include "common/ZrzutDokumentu.h"

#include "print/StylWydruku.h"
#include "print/TabelaRaportu.h"

#include <QtGui/QTextDocument>
#include <QtGui/QTextFrame>
#include <QtGui/QTextTable>

namespace wspolne {

namespace {

// A fill-in run as the blanks it was typed as: the engine turns them into no-break blanks with break
// chances between them.
QString TekstKawalka(const QTextFragment& f)
{
    QString tekst = f.text();
    // Blanks are put back for fill-in styles alone, so a no-break blank in another run stays
    // U+00A0 in the dump and a test can still notice it.
    if (mir::druk::StylWypelnienia(f.charFormat().intProperty(mir::druk::NumerStyluTekstu))) {
        tekst.replace(QChar(0x00A0), QLatin1Char(' '));
        tekst.remove(QChar(0x200B));
    }
    return tekst;
}

// Writes one paragraph as its style number and then each run as style and quoted text. A style
// property that was never set reads as 0, so such a paragraph begins with ¶0.
QString Akapit(const QTextBlock& b)
{
    QString linia = QStringLiteral("¶%1").arg(b.blockFormat().intProperty(mir::druk::NumerStyluAkapitu));
    bool tekst = false;
    // A fill-in run is one run as typed, though the engine keeps its break chances in fragments of their own.
    int poprzedniWypelnienia = -1;
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (!f.isValid())
            continue;
        tekst = true;
        const int styl = f.charFormat().intProperty(mir::druk::NumerStyluTekstu);
        // A further piece of the same fill-in run goes in before the closing quote: after 5"ab" a
        // piece "cd" gives 5"abcd". Adjoining fragments of an ordinary style stay separate,
        // because the remembered style is then -1.
        if (styl == poprzedniWypelnienia) {
            linia.insert(linia.size() - 1, TekstKawalka(f));
            continue;
        }
        poprzedniWypelnienia = mir::druk::StylWypelnienia(styl) ? styl : -1;
        linia += QStringLiteral(" %1\"%2\"").arg(styl).arg(TekstKawalka(f));
    }
    // An empty paragraph has no fragment to carry a text style, so the style comes from the
    // block's own character format.
    if (!tekst)
        linia += QStringLiteral(" %1\"\"").arg(b.charFormat().intProperty(mir::druk::NumerStyluTekstu));
    return linia;
}

QChar Krawedz(const QTextTableCellFormat& f, QTextFormat::Property p, QChar litera)
{
    // This has to be asked first: doubleProperty gives 0 for a width that was never set as well,
    // and the two cases would look the same.
    if (!f.hasProperty(p))
        return QLatin1Char('.');
    return f.doubleProperty(p) > 0 ? litera : QLatin1Char('-');
}

}  // namespace

QStringList ZrzutTabeli(QTextTable* t)
{
    QStringList linie;
    QString naglowek = QStringLiteral("tabela %1×%2 szer").arg(t->rows()).arg(t->columns());
    const QList<QTextLength> szerokosci = t->format().columnWidthConstraints();
    for (int k = 0; k < t->columns(); ++k) {
        // value() gives a default length, of neither fixed nor percentage type, when the table has
        // fewer width constraints than columns; such a column is written as "-".
        const QTextLength l = szerokosci.value(k);
        if (l.type() == QTextLength::FixedLength)
            naglowek += QStringLiteral(" %1").arg(l.rawValue());
        else if (l.type() == QTextLength::PercentageLength)
            naglowek += QStringLiteral(" %1%").arg(l.rawValue());
        else
            naglowek += QStringLiteral(" -");
    }
    if (t->format().boolProperty(mir::druk::KropkowanaKrawedzWierszy))
        naglowek += QStringLiteral(" kropki");
    linie << naglowek;
    for (int w = 0; w < t->rows(); ++w)
        for (int k = 0; k < t->columns(); ++k) {
            const QTextTableCell c = t->cellAt(w, k);
            // cellAt returns the spanning cell for each position it covers, with the row and
            // column of its first one. A cell at [0,0] spanning 1×2 comes back for (0,1) with
            // column 0 and is skipped there.
            if (c.row() != w || c.column() != k)
                continue;  // covered by a span
            QString linia = QStringLiteral("[%1,%2]").arg(w).arg(k);
            if (c.rowSpan() > 1 || c.columnSpan() > 1)
                linia += QStringLiteral(" %1×%2").arg(c.rowSpan()).arg(c.columnSpan());
            const QTextTableCellFormat f = c.format().toTableCellFormat();
            linia += QLatin1Char(' ');
            linia += Krawedz(f, QTextFormat::TableCellTopBorder, QLatin1Char('G'));
            linia += Krawedz(f, QTextFormat::TableCellBottomBorder, QLatin1Char('D'));
            linia += Krawedz(f, QTextFormat::TableCellLeftBorder, QLatin1Char('L'));
            linia += Krawedz(f, QTextFormat::TableCellRightBorder, QLatin1Char('P'));
            if (f.hasProperty(mir::druk::WysokoscKomorki))
                linia += QStringLiteral(" wys %1").arg(f.doubleProperty(mir::druk::WysokoscKomorki));
            QStringList akapity;
            // The iterator can also stand on a frame nested in the cell; its current block is then
            // invalid, and the nested content is left out of the dump.
            for (auto it = c.begin(); !it.atEnd(); ++it)
                if (it.currentBlock().isValid())
                    akapity << Akapit(it.currentBlock());
            linie << linia + QLatin1Char(' ') + akapity.join(QStringLiteral(" | "));
        }
    return linie;
}

// Follows the line shapes of the QTextTable overload with fewer cases: each width is a plain
// number, spans run across columns alone, and neither "kropki" nor "wys" is written.
QStringList ZrzutTabeli(const mir::druk::TabelaRaportu* t)
{
    QStringList linie;
    QString naglowek = QStringLiteral("tabela %1×%2 szer").arg(t->rows()).arg(t->columns());
    for (int k = 0; k < t->columns(); ++k)
        naglowek += QStringLiteral(" %1").arg(t->SzerokoscKolumny(k));
    linie << naglowek;
    for (int w = 0; w < t->rows(); ++w)
        for (int k = 0; k < t->columns(); ++k) {
            const auto c = t->KomorkaW(w, k);
            if (c.kolumn == 0)
                continue;  // covered by a span
            QString linia = QStringLiteral("[%1,%2]").arg(w).arg(k);
            if (c.kolumn > 1)
                linia += QStringLiteral(" 1×%1").arg(c.kolumn);
            // Every side of a report cell is set with the others.
            linia += c.krawedz > 0 ? QStringLiteral(" GDLP") : QStringLiteral(" ----");
            QStringList akapity;
            for (const auto& a : c.akapity) {
                QString tekst = QStringLiteral("¶%1").arg(a.p);
                if (a.style.empty())
                    tekst += QStringLiteral(" %1\"\"").arg(a.t);
                int od = 0;
                // Each pair holds a run's length and style, and `od` moves along the text by those
                // lengths. Lengths 5 and 6 over "Tytuł dalej" give "Tytuł" from 0 and " dalej"
                // from 5.
                for (const auto& [dlugosc, styl] : a.style) {
                    tekst += QStringLiteral(" %1\"%2\"").arg(styl).arg(a.tekst.mid(od, dlugosc));
                    od += dlugosc;
                }
                akapity << tekst;
            }
            linie << linia + QLatin1Char(' ') + akapity.join(QStringLiteral(" | "));
        }
    return linie;
}

QList<QStringList> KomorkiRaportu(const QTextDocument& d, int ktora)
{
    QList<QStringList> wiersze;
    const auto tabele = mir::druk::TabeleRaportu(d);
    // An index outside the document's tables gives an empty list, not a failure, so a caller
    // should check the size before it indexes rows.
    if (ktora < 0 || ktora >= int(tabele.size()))
        return wiersze;
    const mir::druk::TabelaRaportu* t = tabele[size_t(ktora)];
    for (int w = 0; w < t->rows(); ++w) {
        QStringList l;
        for (int k = 0; k < t->columns(); ++k) {
            QStringList akapity;
            // Positions covered by a span are not skipped here, unlike in the dump, so each row
            // has as many entries as the table has columns and column indexes stay aligned.
            const auto c = t->KomorkaW(w, k);
            for (const auto& a : c.akapity)
                akapity << a.tekst;
            l << akapity.join(QLatin1Char('\n')).trimmed();
        }
        wiersze << l;
    }
    return wiersze;
}

// The extern declaration in the header gives this constant external linkage; without it a const at
// namespace scope would be private to this source file.
const QString kNowaStrona = QStringLiteral("--- nowa strona ---");

// Walks the top level in document order. A frame that is not a table is passed over with its
// contents, and a block outside a table marked Zastepczy writes nothing, not even a new-page line.
QStringList ZrzutDokumentu(QTextDocument& d)
{
    QStringList linie;
    for (auto it = d.rootFrame()->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* ramka = it.currentFrame()) {
            if (auto* t = qobject_cast<QTextTable*>(ramka)) {
                // The policy is a set of flags, so the bit is tested instead of comparing the
                // whole value; a break after the table is not shown.
                if (t->format().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
                    linie << kNowaStrona;
                linie << ZrzutTabeli(t);
            }
        } else if (int wiersz = 0; const mir::druk::TabelaRaportu* t = mir::druk::TabelaBloku(it.currentBlock(), &wiersz)) {
            // A report table lies in ordinary blocks and can be met through several of them.
            // Writing it at row 0 alone gives one dump per table, and its other blocks are not
            // taken for paragraphs.
            if (wiersz == 0) {
                if (t->OdNowejStrony())
                    linie << kNowaStrona;
                linie << ZrzutTabeli(t);
            }
        } else if (it.currentBlock().isValid()
                   && !it.currentBlock().blockFormat().boolProperty(mir::druk::Zastepczy)) {
            if (it.currentBlock().blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
                linie << kNowaStrona;
            linie << Akapit(it.currentBlock());
        }
    }
    return linie;
}

}  // namespace wspolne
