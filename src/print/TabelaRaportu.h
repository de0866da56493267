#pragma once
// A long report's table: its cells are kept here, and its rows stand in the document a block of them to a
// paragraph holding one drawn object. It prints as a table of ruled cells made the ordinary way would, but
// Qt never lays out a table of it, which for a list of thousands of rows cost seconds.
#include <QtCore/QString>
#include <QtCore/QHash>
#include <QtCore/QVarLengthArray>
#include <QtGui/QFontMetricsF>
#include <QtGui/QTextCursor>
#include <QtGui/QTextFormat>

#include <array>
#include <climits>
#include <cmath>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

class QTextDocument;
class QPainter;
class QTextBlock;

namespace mir::druk {

struct Miejsce;
struct KrawedzKomorki;
struct WygladKomorek;

class TabelaRaportu {
public:
    /// Rows drawn by one object of the document: a list of thousands of rows is so many times fewer
    /// paragraphs for Qt to lay out and keep.
    static constexpr int kWierszyWBloku = 32;

    int rows() const { return wierszy_; }
    int columns() const { return int(szerokosci_.size()); }

    /// Text in style `t` into a cell: a paragraph of style `p` of its own when `p` >= 0, otherwise on the
    /// cell's last paragraph (nothing for an empty text). A new cell holds one empty paragraph.
    void DodajTekst(int wiersz, int kolumna, const QString& tekst, int t, int p);
    /// A cell's text becomes that of the same column's cell in row `zWiersza`: its paragraphs and their
    /// styles, the text shared with it. Its sides, padding and span stay its own.
    void PowtorzTekst(int wiersz, int kolumna, int zWiersza);
    /// Every side of a cell, and with `margines` >= 0 its padding.
    void UstawKrawedzie(int wiersz, int kolumna, const KrawedzKomorki& krawedz, double margines);
    /// The same for every cell of the rows from `od` to before `doWiersza`.
    void UstawKrawedzieWierszy(int od, int doWiersza, const KrawedzKomorki& krawedz, double margines);
    /// A cell spanning `kolumn` columns from `kolumna`; the cells it covers are not printed.
    void Scal(int wiersz, int kolumna, int kolumn);
    /// Paragraph style `p`'s alignment places the table within the text width.
    void UstawWyrownanie(int p);
    void DodajWiersz();
    /// Drops the rows from `od` on (the first row always stays).
    void UsunWiersze(int od);

    /// A cell and its paragraphs as they are printed, read out of the table's own compact form.
    struct Akapit {
        int p = 0;
        int t = 0;  ///< the paragraph's own style: an empty paragraph's line height
        QString tekst;
        QVarLengthArray<std::pair<int, int>, 1> style;  ///< (length, style) runs over `tekst`
    };
    struct Komorka {
        QVarLengthArray<Akapit, 2> akapity;
        double krawedz = 1;  ///< px; 0 none
        QColor kolor;
        double margines = 2;
        int kolumn = 1;      ///< 0: covered by a merged cell on its left
    };

    /// An empty cell for a place outside the table.
    Komorka KomorkaW(int wiersz, int kolumna) const;
    /// The column as printed: the width it was made with, widened to its cells' widest word while the table
    /// keeps within the document's text width, so that a date or a PESEL is never cut in two.
    double SzerokoscKolumny(int kolumna) const { return Szerokosci()[size_t(kolumna)]; }
    /// A page break stands before the table.
    bool OdNowejStrony() const;

    /// The lowest row changed since the last call (a text, a look, a span, a width, or the rows below it
    /// dropped); INT_MAX for none. The pages of a report still being built are cut again from there.
    int ZmienioneOd() const;
    /// While a report's pages are cut as its rows come, Qt's layout is not told of each row, of this table nor
    /// of any other of its document (a report of a table per part writes a whole table between two cuts): the
    /// report is laid out again whole once it is built, and a row at a time would cost a layout per row.
    void WstrzymajUkladQt(bool wstrzymany) const { miary_->ukladQtWstrzymany = wstrzymany; }

    /// Qt's layout holds the rows at their height while the document's report tables together are short
    /// enough for its coordinates (1/64 pixel in 32 bits: some 33 million pixels), however many tables they
    /// are cut into; past that every table of the document stands in it as a line per block, and only the
    /// paginator places their rows.
    static constexpr int kWierszyWUkladzieQt = 100000;
    bool WysokoscWUkladzieQt() const { return miary_->WysokoscWUkladzieQt(); }

    /// The document position of the character standing for the first block of rows; a block's character stands
    /// two positions after the one before. -1 once the table's rows are gone from the document.
    int Pierwszy() const;
    // What the rows' objects ask for.
    int Bloki() const { return (rows() + kWierszyWBloku - 1) / kWierszyWBloku; }
    double WysokoscWiersza(int wiersz) const;
    double WysokoscBloku(int blok) const;
    double Szerokosc() const;
    /// A row from `lewyGorny` down. Under a painter's clip (a page's slice) only the lines of its cells that begin
    /// inside it: a row taller than a page runs on over several, and a line drawn under the clip would still be
    /// written into a PDF's text. With `dolWycinka` the slice ends there, and the clip, reaching to the body's
    /// bottom, shows whole a line that begins above that end and reaches below it (see Paginuj).
    void RysujWiersz(QPainter& p, int wiersz, const QPointF& lewyGorny, double dolWycinka = HUGE_VAL) const;
    /// The lines of a row's cells as RysujWiersz draws them, each its top and bottom below the row's top, cell
    /// after cell: a row taller than a page is cut between them. A line reaches down to where the next line of
    /// its paragraph begins; a paragraph's last line by its own height. A cell's first line reaches up to the
    /// row's top: the row's top line and the cell's padding go with it.
    std::vector<std::pair<double, double>> LinieWiersza(int wiersz) const;
    /// The block's rows from `lewyGorny` down; only those inside the painter's clip, when it has one (a
    /// page's slice: a row of the next page drawn under the clip would still be written into a PDF).
    void RysujBlok(QPainter& p, int blok, const QPointF& lewyGorny) const;

private:
    friend class MagazynTabelRaportu;
    struct Miary;
    friend TabelaRaportu* DodajTabeleRaportu(QTextDocument&, int, std::vector<double>, const WygladKomorek&, bool);
    TabelaRaportu(QTextDocument* d, int id, std::vector<double> szerokosci, const WygladKomorek& wyglad, int wierszy,
                  std::shared_ptr<Miary> miary);
    void WstawPierwszy();
    void WstawWiersze(int ile);
    /// Most cells' text is measured by adding up its letters' widths, kept per style.
    double SzerokoscZnakow(int styl, QStringView tekst) const;
    void Zmieniony(int wiersz);
    /// After rows were added or dropped: Qt's layout is told when the rows' heights came in or left it.
    void ZmianaWUkladzie(bool wczesniej);
    /// Qt's layout is told that the document's positions from `od` after the table's first character changed,
    /// once it has laid the table out.
    void PoprawUklad(int od, int dlugosc);
    mutable int zmienionyOd_ = INT_MAX;

    // A list of millions of cells is held compactly: a cell keeps the number of its text in the document's store
    // of texts (its paragraphs joined by a paragraph separator) and the number of its form, shared by the table's
    // cells: 8 bytes, where a string object of its own took 24 and a cell 32. Empty paragraphs before the first
    // one with text are left out of the text (the layout counts them).
    struct Zapis {
        quint32 tekst = 0;   ///< its number in the store (Teksty), 0 for no text
        quint32 postac = 0;  ///< in postaci_; 0 is the form every cell starts with
    };
    /// A cell's layout, look and span: a table has a few of them, its cells of a column mostly one.
    struct Postac {
        quint32 uklad = 0;  ///< in uklady_; 0 is the one empty paragraph every cell starts with
        quint16 wyglad = 0;  ///< in wyglady_
        qint16 kolumn = 1;
        quint64 Klucz() const { return (quint64(uklad) << 32) | (quint64(wyglad) << 16) | quint16(kolumn); }
    };
    std::vector<Postac> postaci_;
    QHash<quint64, quint32> numeryPostaci_;
    /// Each column's last form given a cell and what it became: a list's cells of one column are built alike.
    struct OstatniaPostac {
        quint64 klucz = ~quint64(0);
        quint32 nr = 0;
    };
    std::vector<OstatniaPostac> ostatniePostaci_;
    const Postac& P(const Zapis& z) const { return postaci_[z.postac]; }
    /// The cell of `kolumna` takes the form `p`.
    void Ustaw(Zapis& z, int kolumna, const Postac& p);
    /// The texts of a document's report tables, one after another in blocks that never move, each written once:
    /// a list repeats its patients' names, addresses and PESEL numbers, its days, prices and row numbers in table
    /// after table, and a text already in the store is not written again. A cell whose text changes gets another
    /// number. A text's place is the block's number, the start in the block and the length, packed into 64 bits.
    struct Teksty {
        static constexpr int kBitowDlugosci = 24, kBitowPoczatku = 21;
        static constexpr qsizetype kBlok = qsizetype(1) << kBitowPoczatku;  ///< the largest block
        static constexpr qsizetype kNajdluzszy = (qsizetype(1) << kBitowDlugosci) - 1;
        std::vector<std::unique_ptr<char16_t[]>> bloki;
        qsizetype zapisaneWOstatnim = 0;  ///< how much of the last block is taken
        qsizetype pojemnoscOstatniego = 0;
        std::vector<quint64> miejsca{0};  ///< by number; 0 is no text
        /// The numbers of the texts by their hash, open addressing: a slot holds the number in its low 32 bits and
        /// the hash's high ones above, so that a search compares only texts of the same hash; 0 an empty slot. A
        /// power of two long.
        std::vector<quint64> indeks;
        QStringView Tekst(quint32 nr) const;
        /// The parts, one after another, as a text of the store: its number, that of the same text if there is one.
        quint32 Zapisz(std::initializer_list<QStringView> czesci);

    private:
        QStringView TekstMiejsca(quint64 miejsce) const;
        void Powieksz();
    };
    QStringView Tekst(const Zapis& z) const;
    /// A cell's paragraphs and their style runs: per paragraph its style, its text style and the number of
    /// runs, then each run's style and, for all but the last (which runs to the paragraph's end), its length.
    struct Uklad {
        std::vector<qint32> kod;
        int ostatni = 0;  ///< where the last paragraph starts in `kod`
        int pustych = 0;  ///< leading empty paragraphs the text leaves out
    };
    struct Wyglad {
        double krawedz = 1;
        QColor kolor;
        double margines = 2;
        bool operator==(const Wyglad& o) const
        {
            return krawedz == o.krawedz && kolor == o.kolor && margines == o.margines;
        }
    };
    /// One paragraph of a stored cell, its text pointing into the cell's.
    struct AkapitZapisu {
        int p = 0, t = 0;
        QStringView tekst;
        const qint32* biegi = nullptr;  ///< style, then length, of each run but the last; the last run's style
        int n = 0;
    };
    template <typename F>
    void Akapity(const Zapis& z, F&& f) const;
    static Akapit Odczytaj(const AkapitZapisu& a);
    quint32 Przejscie(const Zapis& z, int kolumna, const QString& tekst, int t, int p);
    quint16 WygladNr(const Wyglad& w);
    const Wyglad& W(const Zapis& z) const { return wyglady_[P(z).wyglad]; }
    Zapis& K(int w, int k) { return paczki_[size_t(w / kWierszyWBloku)][size_t((w % kWierszyWBloku) * columns() + k)]; }
    const Zapis& K(int w, int k) const
    {
        return paczki_[size_t(w / kWierszyWBloku)][size_t((w % kWierszyWBloku) * columns() + k)];
    }
    void DodajPuste(int ile);
    double WysokoscTresci(int wiersz) const;
    /// Each paragraph of a row's cells laid out, with the point it is drawn at for a row from `lewyGorny`.
    template <typename F>
    void UlozAkapityWiersza(int wiersz, const QPointF& lewyGorny, F&& f) const;
    double WysokoscAkapitu(const AkapitZapisu& a, double szerokosc) const;
    double Lewa(int kolumna) const;
    /// The last row of long text laid out, kept while nothing in it and no width changes: a row that runs over
    /// many pages is shaped once, not once for every page it reaches.
    struct UlozonyWiersz;
    mutable std::shared_ptr<UlozonyWiersz> ulozony_;

    QTextDocument* dokument_;
    int id_;
    std::vector<double> szerokosci_;  ///< as the table was made
    /// Each column's width that holds every one of its cells' words whole with the cell's padding (0: no
    /// text yet): a word wider than its cell would otherwise be broken between two letters.
    std::vector<double> najwezsze_;
    mutable std::vector<double> rzeczywiste_;  ///< the widths printed, see Szerokosci
    mutable double szerokoscDokumentu_ = -2;   ///< the text width they were reckoned for
    mutable bool szerokosciAktualne_ = false;
    /// The columns as printed: each widened to najwezsze_ as far as the text width leaves room; a table
    /// already as wide as the text is left as made.
    const std::vector<double>& Szerokosci() const;
    /// Notes the words of a text added to a cell of `kolumna` in style `t`.
    void ZmierzSlowa(int kolumna, QStringView tekst, int t, double margines);
    // The cells of kWierszyWBloku rows at a time, row after row: a list of a million rows is some tens of
    // thousands of allocations, not a million, and a growing list never moves its cells.
    std::vector<std::unique_ptr<Zapis[]>> paczki_;
    int wierszy_ = 0;
    std::vector<Uklad> uklady_;
    /// The layout a cell's layout becomes when text is added to it: (layout, style, new paragraph's style,
    /// the length of the run the text ends, or what kind of addition) to the new layout.
    QHash<std::pair<quint64, qint64>, quint32> przejscia_;
    /// Each column's last transition: a list's cells of one column are built by the same calls.
    struct OstatniePrzejscie {
        std::pair<quint64, qint64> klucz{~quint64(0), 0};
        quint32 nr = 0;
    };
    std::vector<OstatniePrzejscie> ostatniePrzejscia_;
    /// The last look set and what it made of the cell's look before: a report sets one look on cell after cell.
    struct OstatnieKrawedzie {
        bool jest = false;
        quint16 z = 0, na = 0;
        double szerokosc = 0, margines = 0;
        int styl = 0;
        QColor kolor;
    };
    OstatnieKrawedzie ostatnieKrawedzie_;
    /// Cells whose look is not the one every cell starts with: while there are none, a look set on whole
    /// rows is known without visiting a million cells.
    qint64 innychWygladow_ = 0;
    quint16 NowyWyglad(quint16 z, const KrawedzKomorki& krawedz, double margines);
    std::vector<Wyglad> wyglady_;
    mutable std::vector<double> wysokosci_;  ///< -1 while not measured
    struct MiaraStylu {
        double linia = -1;  ///< a line's height
        int cyfryRowne = -1;  ///< the ten digits are as wide as each other
        std::optional<QFontMetricsF> miara;
        std::array<float, 0x180> znaki;  ///< Latin letters' widths (Polish ones included), -1 not measured yet
    };
    /// Measures shared by a document's tables: a report of many short tables measures each style once.
    struct Miary {
        std::vector<MiaraStylu> style;
        QHash<QString, double> liczby;  ///< a number's height by style, width and length
        /// Heights of short texts laid out because they come near their column's width (a date in a column
        /// sized for it), by style, the paragraph's styles and width: a list repeats the same days.
        std::map<std::tuple<int, int, int, double>, QHash<QString, double>> krotkie;
        int krotkichTekstow = 0;
        Teksty teksty;
        qint64 wierszyDokumentu = 0;  ///< the rows of all the document's tables
        bool ukladQtWstrzymany = false;  ///< see WstrzymajUkladQt
        bool WysokoscWUkladzieQt() const { return wierszyDokumentu <= kWierszyWUkladzieQt; }
    };
    std::shared_ptr<Miary> miary_;
    bool CyfryRowne(int styl) const;
    /// Where the first row's character stood when last looked at; looked for again when an edit before the table
    /// moved it. A cursor kept there would move with every edit, but Qt moves every live cursor of the document
    /// at each insertion: a report of thousands of tables would pay for all of them at every row.
    mutable int pierwszy_ = -1;
};

/// A report table of `wierszy` rows at the end of the document `gdzie` (not in a cell), the columns `szerokosci`
/// px wide, every cell starting with the look `wyglad`. `zlamStrony`: a page break before it.
TabelaRaportu* DodajTabeleRaportu(QTextDocument& d, int wierszy, std::vector<double> szerokosci,
                                  const WygladKomorek& wyglad, bool zlamStrony);
/// The report tables of a document in their order.
std::vector<const TabelaRaportu*> TabeleRaportu(const QTextDocument& d);
/// The report table whose rows the block holds, its first row and how many; null for another block.
const TabelaRaportu* TabelaBloku(const QTextBlock& b, int* wiersz = nullptr, int* ile = nullptr);
/// A copy of `zrodlo`'s content in `kopia` draws its report rows from `zrodlo`'s tables.
void RysujTabeleRaportuZ(QTextDocument& kopia, const QTextDocument& zrodlo);
/// Forgets the tables of a document being cleared.
void UsunTabeleRaportu(QTextDocument& d);

}  // namespace mir::druk
