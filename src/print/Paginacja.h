#pragma once
// Our own paginator. The header and the body are laid out once on the fixed 96-dpi device, so the preview,
// the printer and the PDF all get the very same pages: every page shows the header at its top and then one
// slice of the body, the slices cut between lines and between table rows.
#include <QtCore/QMarginsF>
#include <QtCore/QSizeF>

#include <climits>
#include <cmath>
#include <memory>
#include <vector>

class QTextDocument;

namespace mir::druk {

struct UstawieniaStrony;
class TabelaRaportu;
/// Of a paginated body, what the page painter looks up by height: made at the first page painted (MalowanieStron).
struct IndeksAkapitow;
std::shared_ptr<IndeksAkapitow> NowyIndeksAkapitow();

/// A report table as the paginator placed it: its rows are cut into pages by the table's own measures and
/// drawn by the table, not through Qt's layout, which only keeps a place for them in the body.
struct TabelaNaStronach {
    const TabelaRaportu* Tabela = nullptr;
    double GoraWTresci = 0, DolWTresci = 0;  ///< the place Qt's layout keeps for the rows in Tresc
    double Lewa = 0;  ///< the table's left edge in Tresc
    double Gora = 0;  ///< the table's top in the pages' coordinates
    std::vector<double> Wiersze;  ///< each row's top below Gora, and after them the table's height
};

/// The pages of one laid-out document. Lengths are pixels of the 96-dpi layout.
struct UkladStron {
    QSizeF Strona;              ///< the sheet
    QMarginsF Marginesy;        ///< the print margins
    double SzerokoscTresci = 0; ///< the sheet less the left and right margins
    double WysokoscTresci = 0;  ///< the sheet less the top and bottom margins
    /// Height of the header drawn at the top of every page: 0 with no header, or when the header was
    /// too tall and went to the top of the body instead.
    double WysokoscNaglowka = 0;
    double WysokoscWycinka = 0;  ///< the most of the body one page holds
    int LiczbaStron = 0;         ///< 0 for an empty body
    bool NaglowekWTresci = false;  ///< the header prints on page 1 only, as the top of the body
    QTextDocument* Tresc = nullptr;     ///< what is cut into pages: the body, or the header-and-body copy
    QTextDocument* Naglowek = nullptr;  ///< printed on every page; null when none
    std::shared_ptr<QTextDocument> Kopia;  ///< owns the header-and-body copy
    /// Where each page's slice of the body begins; a slice ends where the next begins, or one slice height
    /// lower on the last page. These are Tresc's coordinates with each report table as tall as its rows,
    /// whatever place Qt's layout keeps for it (see PunktCiala).
    std::vector<double> Poczatki;
    /// The report tables of Tresc in their order; shared by the copies of one pagination.
    std::shared_ptr<const std::vector<TabelaNaStronach>> Tabele;
    /// The pages so far of a report still being built (StronyNarastajace): its last report table is cut as far
    /// as its rows have come, and nothing of Tresc after it is drawn. Such pages are shown, never printed.
    bool Narastajacy = false;
    /// Of the pages of a growing report as StronyNarastajace gave them at its last Zacznij or Dalej: the point of
    /// the pages' coordinates from which they may draw otherwise than the pages it gave the time before; all that
    /// lies above it is drawn as it was (rows are added below it). -HUGE_VAL: anything may differ.
    double ZmienioneOd = -HUGE_VAL;
    /// Shared by the copies of one pagination; null: each page looks through the whole body.
    std::shared_ptr<IndeksAkapitow> Indeks;

    /// The point `y` of Tresc in the pages' coordinates.
    double PunktCiala(double y) const;

    /// The top of the slice of the body that page `strona` (from 1) shows, in the pages' coordinates.
    double GoraWycinka(int strona) const;
    /// The height of that slice: never more than WysokoscWycinka.
    double WysokoscStrony(int strona) const;
    /// The page (from 1) that shows the point `y` of the body (see PunktCiala); 0 before the first page.
    int StronaPunktu(double y) const;
};

/// The sheet of a page set-up (A4, turned when landscape) in layout pixels.
QSizeF RozmiarStronyPx(const UstawieniaStrony& s);
QMarginsF MarginesyPx(const UstawieniaStrony& s);

/// The width of the text between the margins, in layout pixels, as the paginator lays the body out: never
/// less than a quarter of the sheet.
double SzerokoscTresci(const QSizeF& strona, const QMarginsF& marginesy);

/// Notes on a document laid out at its text width that this layout is the one to print (Formatuj): the
/// paginator then keeps it while the width and the faces are the same.
void OznaczUkladGotowy(QTextDocument& dokument);

/// Lays the header out at the content width, then cuts the body into pages of at most the content height
/// less the header's height, between lines and between table rows (rows joined by a merged cell count as
/// one): no line and no row is ever cut, unless it is taller than a page; such a row is cut between the lines
/// of its cells where no line of any of them is crossed. Where the lines of a report table's cells side by side
/// never line up within a page, its page ends at the top of the first line that would reach below the page's
/// body, each line printed whole on the page where it begins (a Qt table's row is cut at the page's height).
/// A page break before a paragraph
/// or table starts a new page (not before the first item); a table marked to keep together that would
/// straddle two pages moves whole to the next page when it fits on one. A header that would leave the body less than a quarter of the content height is
/// printed on page 1 only, as the top of the body, so that the body never gets a page too small to hold
/// anything. The documents are laid out at the content width and left so, for drawing; they are not
/// changed otherwise. A body marked by OznaczUkladGotowy at that width is not laid out again: Qt keeps its
/// layout up to date through later edits, and the layout is the most of a long report's cost. A report
/// table's rows are cut by the table's own measures, in time linear in its rows; the wait window (KrokPracy)
/// is kept up meanwhile, and when its "Przerwij" is pressed the document gets no page.
UkladStron Paginuj(QTextDocument& tresc, QTextDocument* naglowek, const QSizeF& strona, const QMarginsF& marginesy);

/// The pages of a report while it is being built, for a preview shown before the report is whole: the body up to
/// the end of its last report table, whose rows may still be being added at its end (what stands after that
/// table, a total or the next part's heading, waits for the next table or the whole report). Its rows are cut
/// as they come, all but the last (which may still be filled), each measured once; the pages so far are those
/// Paginuj would give the body as it stands without that row. A report of a table per part costs as much: when
/// a later table comes, the last row of the one before, what stands between them and the tables written whole
/// meanwhile are cut once, from Qt's layout of just what was added. While it cuts, Qt's layout is not told of
/// each row (see TabelaRaportu::WstrzymajUkladQt): the report is laid out whole once built, before Paginuj cuts it.
class StronyNarastajace {
public:
    StronyNarastajace() = default;
    ~StronyNarastajace();
    StronyNarastajace(const StronyNarastajace&) = delete;
    StronyNarastajace& operator=(const StronyNarastajace&) = delete;

    /// Lays the body built so far out and cuts it, at most `najwiecej` of the table's rows. False when it has
    /// no report table of rows yet, or its header goes into the body: such a report is cut when whole.
    bool Zacznij(QTextDocument& tresc, QTextDocument* naglowek, const QSizeF& strona, const QMarginsF& marginesy,
                 int najwiecej = INT_MAX);
    /// Cuts at most `najwiecej` more rows, those added since first: a column widened for a longer word has the
    /// table's rows cut again from its first, a row already cut that changed the whole body (only the table's
    /// rows once a later table follows it); a later report table, what stands after the table up to it.
    /// False when the body has no report table.
    bool Dalej(int najwiecej = INT_MAX);
    /// The pages so far (LiczbaStron 0 before Zacznij succeeded).
    const UkladStron& Uklad() const { return u_; }

private:
    void Zwolnij();
    /// The report table `t`, the last of u_.Tabele, is the one whose rows are cut from now on.
    void ZacznijTabele(const TabelaRaportu* t);
    /// The table's rows to be cut again from its first; placed again when its width changed. False when what
    /// stands above it changed its height meanwhile.
    bool OdPoczatkuTabeli();
    /// Cuts at most `najwiecej` rows not cut yet, the last one too with `zOstatnim`; how many.
    int Tnij(int najwiecej, bool zOstatnim);
    /// From the table, whole, to the later table `nowa`: false when the body above it changed.
    bool NastepnaTabela(const TabelaRaportu* nowa);
    UkladStron u_;
    size_t stronPrzed_ = 0;  ///< how many of u_.Poczatki start pages of what stands above the table
    QTextDocument* tresc_ = nullptr;
    QTextDocument* naglowek_ = nullptr;
    QSizeF strona_;
    QMarginsF marginesy_;
    const TabelaRaportu* tabela_ = nullptr;
    int pozycja_ = 0;  ///< where the table's first block of rows stood in tresc_
    std::shared_ptr<std::vector<TabelaNaStronach>> tabele_;  ///< u_.Tabele's
    int wierszy_ = 0;  ///< the table's rows cut
    std::vector<double> szerokosci_;  ///< its columns' widths then
    double szerokoscTekstu_ = 0;
};

/// True when the document holds nothing to print: no text, table or picture beyond the empty paragraph
/// every document keeps.
bool DokumentPusty(const QTextDocument& d);

}  // namespace mir::druk
