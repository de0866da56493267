#pragma once
// A built document written out as text, so that a test compares it with an expected dump written by hand:
// a line per paragraph with its paragraph style and each run's text style and text, and tables as grids
// with spans, preferred widths, visible edges and each cell's paragraphs.
#include <QtCore/QStringList>

class QTextDocument;
class QTextTable;
namespace mir::druk {
class TabelaRaportu;
}

namespace wspolne {

/// The top level of a document, in order (the empty block a document keeps for its next paragraph left
/// out):
///   ¶2 14"Tytuł" 0" dalej"      a paragraph of style 2 with two runs (text style, then the text);
///   ¶1 12""                     an empty paragraph, with the text style it was started in;
///   tabela 2×8 szer 135 70 …    a table: rows × columns and the columns' preferred widths in px, "30%"
///                               in per cent of the table (- none); "kropki" behind them when the rows
///                               below the first draw their visible top edges dotted;
///   [1,0] GDL- ¶6 3"Aorta"      a cell: row, column (with "r×k" behind it for a span), its visible edges
///                               (top G, bottom D, left L, right P; "-" hidden, "." never set), "wys 50"
///                               for a least height in px, and its paragraphs, " | " between them;
///   --- nowa strona ---         the next paragraph or table starts a new page.
/// Fill-in runs (the dotted-underline styles) show their blanks as typed.
QStringList ZrzutDokumentu(QTextDocument& dokument);
extern const QString kNowaStrona;
/// One table as above.
QStringList ZrzutTabeli(QTextTable* tabela);
QStringList ZrzutTabeli(const mir::druk::TabelaRaportu* tabela);
/// The cells of a document's report table `ktora` (from 0) row by row, each its paragraphs on lines of their
/// own, trimmed; empty without such a table.
QList<QStringList> KomorkiRaportu(const QTextDocument& d, int ktora = 0);

}  // namespace wspolne
