#include "print/Paginacja.h"

#include "data/widgets/OknoPracy.h"
#include "print/StylWydruku.h"
#include "print/TFormCreateWydruk.h"
#include "print/TabelaRaportu.h"

#include <QtCore/QUrl>
#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtGui/QTextDocumentFragment>
#include <QtGui/QTextFrame>
#include <QtGui/QTextLayout>
#include <QtGui/QTextTable>

#include <algorithm>
#include <cmath>

namespace mir::druk {

namespace {

const char* const kCzcionkiUkladu = "mirCzcionkiUkladu";

// A layout made by Formatuj at the width asked for, with the faces there are now (a layout made before the
// program's faces were registered measured text in others), and laid out to its end: Qt's layout, made a
// part at a time, stops for good where an edit met it unfinished, and the paragraphs after that point have
// no lines (they would print nowhere).
bool UkladGotowy(const QTextDocument& d, double szerokosc)
{
    const QVariant czcionki = d.property(kCzcionkiUkladu);
    if (d.textWidth() != szerokosc || !czcionki.isValid() || czcionki.toBool() != CzcionkiZarejestrowane())
        return false;
    d.documentLayout()->documentSize();
    const QTextBlock ostatni = d.lastBlock();
    return !ostatni.isVisible() || (ostatni.layout() && ostatni.layout()->lineCount() > 0);
}

// A piece of the body that no page boundary may cut: a line of a paragraph, a table row (or rows joined by
// a merged cell), or a whole keep-together table.
struct Kawalek {
    double gora, dol;
    bool nowaStrona;  // a page break before it
    /// The lines of a report row's cells side by side that never line up over more than a page: the pieces
    /// that follow are these lines, by their tops, and the page ends only at the top of one of them (DodajKawalek).
    int linii = 0;
};

bool BlokZTresci(const QTextBlock& b)
{
    const QTextBlockFormat f = b.blockFormat();
    if (f.boolProperty(Zastepczy))
        return false;
    return !b.text().isEmpty() || f.hasProperty(NumerStyluAkapitu)
           || (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
}

void KawalkiAkapitu(const QTextBlock& b, std::vector<Kawalek>& kawalki)
{
    const QRectF r = b.document()->documentLayout()->blockBoundingRect(b);
    const QTextBlockFormat f = b.blockFormat();
    const QTextLayout* l = b.layout();
    const bool zlamanie = f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
    if (!l || l->lineCount() == 0) {
        kawalki.push_back({r.top(), r.bottom(), zlamanie});
        return;
    }
    // The line above or the box around a paragraph goes with its first line.
    const double krawedz = f.intProperty(KrawedzGornaAkapitu) + f.intProperty(KrawedzWokolAkapitu)
                           + ((f.hasProperty(KrawedzGornaAkapitu) || f.hasProperty(KrawedzWokolAkapitu))
                                  ? f.intProperty(OdstepKrawedziAkapitu)
                                  : 0);
    for (int i = 0; i < l->lineCount(); ++i) {
        const QTextLine linia = l->lineAt(i);
        const double gora = r.top() + linia.y() - (i == 0 ? krawedz : 0);
        kawalki.push_back({gora, r.top() + linia.y() + linia.height(), i == 0 && zlamanie});
    }
}

double PaddingDolny(const QTextTableCellFormat& f, const QTextTableFormat& tf)
{
    return f.hasProperty(QTextFormat::TableCellBottomPadding) ? f.bottomPadding() : tf.cellPadding();
}

// Rows taller than a page, from `gora` to `dol`, whose cells hold the lines `linie` (top and bottom each): cut
// between the lines, as a paragraph is, rather than at the page's height, which would halve the line there and
// print it on both pages. Lines of the cells side by side that overlap stay one piece. Such a piece taller than
// `linieOd` (a report row's, whose lines are drawn each whole on the page where it begins) is followed by its
// lines, for the page to end at the top of one of them.
void KawalkiLinii(std::vector<std::pair<double, double>> linie, double gora, double dol, bool zlamanie,
                  std::vector<Kawalek>& kawalki, double linieOd = HUGE_VAL)
{
    if (linie.empty()) {
        kawalki.push_back({gora, dol, zlamanie});
        return;
    }
    std::sort(linie.begin(), linie.end());
    // The cells' top padding and borders go with the first line, their bottom ones with the last.
    linie.front().first = gora;
    double najnizej = linie.front().second;
    for (const auto& l : linie)
        najnizej = std::max(najnizej, l.second);
    for (auto& l : linie)
        if (l.second >= najnizej - 0.01)
            l.second = std::max(l.second, dol);
    size_t od = 0;
    double dolKawalka = linie.front().second;
    for (size_t i = 1; i <= linie.size(); ++i) {
        if (i < linie.size() && linie[i].first < dolKawalka - 0.01) {
            dolKawalka = std::max(dolKawalka, linie[i].second);
            continue;
        }
        Kawalek k{linie[od].first, dolKawalka, od == 0 && zlamanie};
        if (dolKawalka - k.gora > linieOd)
            k.linii = int(i - od);
        kawalki.push_back(k);
        for (size_t j = od; k.linii > 0 && j < i; ++j)
            kawalki.push_back({linie[j].first, linie[j].second, false});
        if (i < linie.size()) {
            od = i;
            dolKawalka = linie[i].second;
        }
    }
}

// Qt's table rows from `gora` to `dol` whose cells hold the document positions `od` to `doPozycji`, taller than
// a page: cut between their lines.
void KawalkiWysokichWierszy(QTextDocument* d, int od, int doPozycji, double gora, double dol, bool zlamanie,
                            std::vector<Kawalek>& kawalki)
{
    QAbstractTextDocumentLayout* uklad = d->documentLayout();
    std::vector<std::pair<double, double>> linie;
    if (od >= 0)
        for (QTextBlock b = d->findBlock(od); b.isValid() && b.position() <= doPozycji; b = b.next()) {
            const QTextLayout* l = b.layout();
            if (!b.isVisible() || !l)
                continue;
            const double y = uklad->blockBoundingRect(b).top();
            for (int i = 0; i < l->lineCount(); ++i)
                linie.emplace_back(y + l->lineAt(i).y(), y + l->lineAt(i).y() + l->lineAt(i).height());
        }
    KawalkiLinii(std::move(linie), gora, dol, zlamanie, kawalki);
}

// A report table's row `w` from `gora`, `h` high: one piece, or, taller than a page, cut between the lines of its
// cells as a row of Qt's cells is.
void KawalkiWierszaRaportu(const TabelaRaportu& t, int w, double gora, double h, bool zlamanie,
                           double wysokoscStrony, std::vector<Kawalek>& kawalki)
{
    if (h <= wysokoscStrony) {
        kawalki.push_back({gora, gora + h, zlamanie});
        return;
    }
    std::vector<std::pair<double, double>> linie = t.LinieWiersza(w);
    for (auto& [g, d] : linie) {
        g += gora;
        d += gora;
    }
    KawalkiLinii(std::move(linie), gora, gora + h, zlamanie, kawalki, wysokoscStrony);
}

void KawalkiTabeli(QTextTable* t, double wysokoscStrony, std::vector<Kawalek>& kawalki)
{
    QAbstractTextDocumentLayout* uklad = t->document()->documentLayout();
    const QRectF ramka = uklad->frameBoundingRect(t);
    const QTextTableFormat tf = t->format();
    const bool zlamanie = tf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
    if (tf.boolProperty(TrzymajTabeleRazem) && ramka.height() <= wysokoscStrony) {
        kawalki.push_back({ramka.top(), ramka.bottom(), zlamanie});
        return;
    }
    const int wiersze = t->rows();
    const int kolumny = t->columns();
    // The cells where they begin, in the order of the document (row by row). A cell is told from the rest of
    // a merged one by its neighbours above and to the left, and its last block lies just before the next
    // cell: asking a cell its row, column or last position searches the table's cells, which a long table
    // would pay several times per cell.
    struct Poczatek {
        QTextTableCell komorka;
        int wiersz;
    };
    std::vector<Poczatek> poczatki;
    poczatki.reserve(size_t(wiersze) * size_t(kolumny));
    for (int w = 0; w < wiersze; ++w)
        for (int k = 0; k < kolumny; ++k) {
            const QTextTableCell c = t->cellAt(w, k);
            if (!c.isValid() || (w > 0 && t->cellAt(w - 1, k) == c) || (k > 0 && t->cellAt(w, k - 1) == c))
                continue;
            poczatki.push_back({c, w});
        }
    QTextDocument* d = t->document();
    // The bottom of every row, and whether a merged cell joins it to the next; and the document positions
    // the cells starting in each row span.
    std::vector<double> dol(wiersze, ramka.top());
    std::vector<bool> zlaczony(wiersze, false);
    std::vector<int> odPozycji(wiersze, -1), doPozycji(wiersze, -1);
    for (size_t i = 0; i < poczatki.size(); ++i) {
        const QTextTableCell& c = poczatki[i].komorka;
        const int w = poczatki[i].wiersz;
        const QTextTableCellFormat f = c.format().toTableCellFormat();
        const int ostatni = w + std::max(f.tableCellRowSpan(), 1) - 1;
        for (int z = w; z < ostatni && z < wiersze; ++z)
            zlaczony[z] = true;
        const int koniec = i + 1 < poczatki.size() ? poczatki[i + 1].komorka.firstPosition() - 1 : t->lastPosition();
        const double tresc = uklad->blockBoundingRect(d->findBlock(koniec)).bottom();
        const double dolKomorki = tresc + PaddingDolny(f, tf) + f.bottomBorder();
        const int gdzie = std::min(ostatni, wiersze - 1);
        dol[gdzie] = std::max(dol[gdzie], dolKomorki);
        if (odPozycji[w] < 0)
            odPozycji[w] = c.firstPosition();
        doPozycji[w] = std::max(doPozycji[w], koniec);
    }
    double gora = ramka.top();
    bool pierwszy = true;
    int odWiersza = 0;
    for (int w = 0; w < wiersze; ++w) {
        if (zlaczony[w] && w + 1 < wiersze)
            continue;
        const double d = w + 1 == wiersze ? ramka.bottom() : std::max(dol[w], gora);
        if (d - gora > wysokoscStrony) {
            int od = -1, doP = -1;
            for (int z = odWiersza; z <= w; ++z) {
                if (odPozycji[z] >= 0 && (od < 0 || odPozycji[z] < od))
                    od = odPozycji[z];
                doP = std::max(doP, doPozycji[z]);
            }
            KawalkiWysokichWierszy(t->document(), od, doP, gora, d, pierwszy && zlamanie, kawalki);
        } else {
            kawalki.push_back({gora, d, pierwszy && zlamanie});
        }
        pierwszy = false;
        gora = d;
        odWiersza = w + 1;
    }
}

// Where Qt's layout keeps the report table whose first rows the block `b` holds, and where its rows go on the
// pages, whose coordinates are Tresc's moved down by `przesuniecie`. Qt is asked only where it keeps the table,
// not where each block of its rows lies: each such question lays the document out again up to that block.
TabelaNaStronach MiejsceTabeli(const QTextBlock& b, const TabelaRaportu& t, double przesuniecie)
{
    QAbstractTextDocumentLayout* uklad = b.document()->documentLayout();
    TabelaNaStronach n;
    n.Tabela = &t;
    const QRectF pierwszy = uklad->blockBoundingRect(b);
    const QTextBlock ostatni = b.document()->findBlock(b.position() + 2 * (t.Bloki() - 1));
    n.GoraWTresci = pierwszy.top();
    n.DolWTresci = std::max(n.GoraWTresci, uklad->blockBoundingRect(ostatni).bottom());
    // Where the line places the table: its alignment moves it within the text width.
    const QTextLayout* l = b.layout();
    n.Lewa = pierwszy.left() + (l && l->lineCount() > 0 ? l->lineAt(0).cursorToX(0) : 0);
    n.Gora = n.GoraWTresci + przesuniecie;
    return n;
}

// A report table, from the block of its first rows: a piece per row (a row taller than a page a piece per line),
// in the pages' coordinates, each as high as the table measures it; its first `wierszy` rows.
TabelaNaStronach KawalkiTabeliRaportu(const QTextBlock& b, const TabelaRaportu& t, double przesuniecie,
                                      double wysokoscStrony, std::vector<Kawalek>& kawalki, int wierszy)
{
    TabelaNaStronach n = MiejsceTabeli(b, t, przesuniecie);
    const double gora = n.Gora;
    const bool zlamanie = b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
    n.Wiersze.reserve(size_t(wierszy) + 1);
    // Grown by half at least: a report of many tables would otherwise copy all the pieces so far at each one.
    if (kawalki.capacity() < kawalki.size() + size_t(wierszy))
        kawalki.reserve(std::max(kawalki.size() + size_t(wierszy), kawalki.capacity() * 3 / 2));
    double y = 0;
    for (int w = 0; w < wierszy; ++w) {
        // Measuring a million rows takes seconds: the wait window is kept up, and may stop the cutting.
        if (w % 4096 == 4095 && !KrokPracy(double(w) / wierszy))
            return n;
        const double h = t.WysokoscWiersza(w);
        n.Wiersze.push_back(y);
        KawalkiWierszaRaportu(t, w, gora + y, h, w == 0 && zlamanie, wysokoscStrony, kawalki);
        y += h;
    }
    n.Wiersze.push_back(y);
    return n;
}

// The pieces of the body from the block `od` of its own (not of a table's cell) to its end, in the pages'
// coordinates: Tresc's moved down by `przesuniecie` and by each report table's rows, the table as tall as they
// are. None when the user stopped the cutting. The items of the body are found from their blocks, so that the
// cutting may start anywhere in a long body.
std::vector<Kawalek> Kawalki(QTextDocument& d, QTextBlock od, double przesuniecie, double wysokoscStrony,
                             std::vector<TabelaNaStronach>& tabele, bool& przerwane,
                             const TabelaRaportu* rosnaca = nullptr, int wierszyRosnacej = 0)
{
    std::vector<Kawalek> kawalki;
    const QTextFrame* cialo = d.rootFrame();
    for (QTextBlock b = od; b.isValid();) {
        const size_t przed = kawalki.size();
        // A block inside a frame of the body (a Qt table): that frame is one item, the blocks after it the next.
        if (QTextFrame* ramka = d.frameAt(b.position()); ramka && ramka != cialo) {
            while (ramka->parentFrame() && ramka->parentFrame() != cialo)
                ramka = ramka->parentFrame();
            if (auto* t = qobject_cast<QTextTable*>(ramka))
                KawalkiTabeli(t, wysokoscStrony, kawalki);
            b = d.findBlock(ramka->lastPosition() + 1);
        } else if (int pierwszy = 0; const TabelaRaportu* r = TabelaBloku(b, &pierwszy)) {
            // A walk begun inside a table (none is) passes its later blocks over.
            if (pierwszy != 0) {
                b = d.findBlock(b.position() + 2 * (r->Bloki() - pierwszy / TabelaRaportu::kWierszyWBloku));
                continue;
            }
            const int wierszy = r == rosnaca ? wierszyRosnacej : r->rows();
            TabelaNaStronach n = KawalkiTabeliRaportu(b, *r, przesuniecie, wysokoscStrony, kawalki, wierszy);
            if (int(n.Wiersze.size()) != wierszy + 1) {
                przerwane = true;
                return {};
            }
            przesuniecie = n.Gora + n.Wiersze.back() - n.DolWTresci;
            tabele.push_back(std::move(n));
            // What stands after a report still growing is not cut yet.
            if (r == rosnaca)
                break;
            // The table's later blocks are passed over: its first placed all its rows.
            b = d.findBlock(b.position() + 2 * r->Bloki());
            continue;
        } else {
            if (BlokZTresci(b))
                KawalkiAkapitu(b, kawalki);
            b = b.next();
        }
        for (size_t i = przed; i < kawalki.size(); ++i) {
            kawalki[i].gora += przesuniecie;
            kawalki[i].dol += przesuniecie;
        }
    }
    return kawalki;
}

// Page starts for the piece `i` of `kawalki` (with its lines, if any); the number of the piece after it. A page
// never holds more than `h`. A piece taller than a page is cut at whole pages, so every step moves on and the loop
// ends; one followed by its lines ends each page at the top of the first line that would reach below the page's
// body, so that the lines above it end within the body, each whole on the page where it begins.
size_t DodajKawalek(std::vector<double>& poczatki, const std::vector<Kawalek>& kawalki, size_t i, double h)
{
    const Kawalek& k = kawalki[i];
    const double biezacy = poczatki.back();
    // A piece that does not fit goes to the next page, unless no page can hold it: then it is cut
    // where the page ends, like every page after.
    if (k.gora > biezacy && (k.nowaStrona || (k.dol - biezacy > h && k.dol - k.gora <= h)))
        poczatki.push_back(k.gora);
    const size_t koniec = i + 1 + size_t(std::max(k.linii, 0));
    size_t linia = i + 1;
    while (k.dol - poczatki.back() > h + 0.01) {
        const double strona = poczatki.back();
        double ciecie = strona + h;
        // The lines of the pages before are passed over; those of this page that end within it too.
        while (linia < koniec && kawalki[linia].gora < strona - 0.01)
            ++linia;
        size_t nie = linia;
        while (nie < koniec && kawalki[nie].dol <= ciecie + 0.01)
            ++nie;
        // A line taller than a page is cut where the page ends.
        if (nie < koniec && kawalki[nie].gora > strona + 0.01)
            ciecie = std::min(ciecie, kawalki[nie].gora);
        poczatki.push_back(ciecie);
        linia = nie;
    }
    return koniec;
}

std::vector<double> Poczatki(const std::vector<Kawalek>& kawalki, double h)
{
    std::vector<double> poczatki{0};
    for (size_t i = 0; i < kawalki.size();)
        i = DodajKawalek(poczatki, kawalki, i, h);
    return poczatki;
}

void PrzygotujJakZrodlo(QTextDocument& kopia, const QTextDocument& wzor)
{
    kopia.documentLayout()->setPaintDevice(UrzadzenieUkladu());
    kopia.setUseDesignMetrics(wzor.useDesignMetrics());
    kopia.setDocumentMargin(wzor.documentMargin());
    kopia.setDefaultFont(wzor.defaultFont());
}

// The header followed by the body in one document, for a header printed once as the top of the body.
std::shared_ptr<QTextDocument> Polacz(const QTextDocument& naglowek, const QTextDocument& tresc)
{
    auto d = std::make_shared<QTextDocument>();
    PrzygotujJakZrodlo(*d, tresc);
    QTextCursor c(d.get());
    c.insertFragment(QTextDocumentFragment(&naglowek));
    c.movePosition(QTextCursor::End);
    c.insertBlock();
    c.insertFragment(QTextDocumentFragment(&tresc));
    RysujTabeleRaportuZ(*d, tresc);
    // Pictures are resources of the document they were added to.
    for (QTextBlock b = d->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat())
                continue;
            const QUrl nazwa(f.toImageFormat().name());
            QVariant obraz = tresc.resource(QTextDocument::ImageResource, nazwa);
            if (!obraz.isValid())
                obraz = naglowek.resource(QTextDocument::ImageResource, nazwa);
            if (obraz.isValid())
                d->addResource(QTextDocument::ImageResource, nazwa, obraz);
        }
    return d;
}

}  // namespace

double UkladStron::GoraWycinka(int strona) const
{
    if (strona < 1 || strona > static_cast<int>(Poczatki.size()))
        return 0;
    return Poczatki[strona - 1];
}

double UkladStron::WysokoscStrony(int strona) const
{
    if (strona < 1 || strona > static_cast<int>(Poczatki.size()))
        return 0;
    if (strona == static_cast<int>(Poczatki.size()))
        return WysokoscWycinka;
    return std::min(WysokoscWycinka, Poczatki[strona] - Poczatki[strona - 1]);
}

double UkladStron::PunktCiala(double y) const
{
    double przesuniecie = 0;
    if (Tabele)
        for (const TabelaNaStronach& t : *Tabele) {
            if (y < t.DolWTresci)
                break;
            przesuniecie = t.Gora + t.Wiersze.back() - t.DolWTresci;
        }
    return y + przesuniecie;
}

int UkladStron::StronaPunktu(double y) const
{
    return static_cast<int>(std::upper_bound(Poczatki.begin(), Poczatki.end(), y) - Poczatki.begin());
}

QSizeF RozmiarStronyPx(const UstawieniaStrony& s)
{
    if (!s.ArkuszMm.isEmpty())
        return QSizeF(PikseleZMilimetrow(s.ArkuszMm.width()), PikseleZMilimetrow(s.ArkuszMm.height()));
    const QSizeF a4(PikseleZMilimetrow(210), PikseleZMilimetrow(297));
    return s.Pozioma ? a4.transposed() : a4;
}

QMarginsF MarginesyPx(const UstawieniaStrony& s)
{
    return QMarginsF(PikseleZMilimetrow(s.Lewy), PikseleZMilimetrow(s.Gorny), PikseleZMilimetrow(s.Prawy),
                     PikseleZMilimetrow(s.Dolny));
}

bool DokumentPusty(const QTextDocument& d)
{
    for (auto it = d.rootFrame()->begin(); !it.atEnd(); ++it) {
        if (it.currentFrame())
            return false;
        if (it.currentBlock().isValid() && BlokZTresci(it.currentBlock()))
            return false;
    }
    return true;
}

double SzerokoscTresci(const QSizeF& strona, const QMarginsF& marginesy)
{
    return std::max(strona.width() - marginesy.left() - marginesy.right(), strona.width() / 4);
}

void OznaczUkladGotowy(QTextDocument& dokument)
{
    dokument.setProperty(kCzcionkiUkladu, CzcionkiZarejestrowane());
}

namespace {

// The sheet, the header and the height of a page's slice of the body, and the body laid out at the text width:
// all but the cutting. False for an empty body, which has no page whatever its header holds.
bool Rozmierz(UkladStron& u, QTextDocument& tresc, QTextDocument* naglowek, const QSizeF& strona,
              const QMarginsF& marginesy)
{
    u.Strona = strona;
    u.Marginesy = marginesy;
    // Margins wider or taller than the sheet leave the text a sliver of a quarter of the sheet, never less.
    u.SzerokoscTresci = SzerokoscTresci(strona, marginesy);
    u.WysokoscTresci = std::max(strona.height() - marginesy.top() - marginesy.bottom(), strona.height() / 4);
    if (DokumentPusty(tresc))
        return false;

    // A text width alone lays a document out as one page of unlimited height; we cut it ourselves.
    const bool zNaglowkiem = naglowek && !DokumentPusty(*naglowek);
    double h = 0;
    if (zNaglowkiem) {
        naglowek->setTextWidth(u.SzerokoscTresci);
        h = naglowek->documentLayout()->documentSize().height();
    }
    u.Tresc = &tresc;
    if (zNaglowkiem && u.WysokoscTresci - h < u.WysokoscTresci / 4) {
        u.Kopia = Polacz(*naglowek, tresc);
        u.Tresc = u.Kopia.get();
        u.NaglowekWTresci = true;
        h = 0;
    }
    u.Naglowek = (zNaglowkiem && !u.NaglowekWTresci) ? naglowek : nullptr;
    u.WysokoscNaglowka = h;
    u.Indeks = NowyIndeksAkapitow();
    u.WysokoscWycinka = u.WysokoscTresci - h;

    // Every width set lays the whole document out anew, even the same width.
    if (!UkladGotowy(*u.Tresc, u.SzerokoscTresci))
        u.Tresc->setTextWidth(u.SzerokoscTresci);
    return true;
}

}  // namespace

UkladStron Paginuj(QTextDocument& tresc, QTextDocument* naglowek, const QSizeF& strona, const QMarginsF& marginesy)
{
    UkladStron u;
    if (!Rozmierz(u, tresc, naglowek, strona, marginesy))
        return u;
    auto tabele = std::make_shared<std::vector<TabelaNaStronach>>();
    bool przerwane = false;
    const std::vector<Kawalek> kawalki = Kawalki(*u.Tresc, u.Tresc->begin(), 0, u.WysokoscWycinka, *tabele, przerwane);
    // The user stopped the cutting: no page.
    if (przerwane)
        return u;
    u.Poczatki = Poczatki(kawalki, u.WysokoscWycinka);
    if (!tabele->empty())
        u.Tabele = std::move(tabele);
    u.LiczbaStron = static_cast<int>(u.Poczatki.size());
    return u;
}

namespace {

// The last report table standing in the body itself; null for a body with none. What follows it (a total, the
// next part's heading, a Qt table) is not shown while the report grows: the pages so far end with its rows.
const TabelaRaportu* OstatniaTabelaRaportu(const QTextDocument& d)
{
    // The body's own items from its end: a Qt table after the report table is passed over as one.
    QTextFrame* cialo = d.rootFrame();
    for (auto it = cialo->end(); it != cialo->begin();) {
        --it;
        if (it.currentFrame())
            continue;
        if (const TabelaRaportu* t = TabelaBloku(it.currentBlock()))
            return t;
    }
    return nullptr;
}

std::vector<double> SzerokosciKolumn(const TabelaRaportu& t)
{
    std::vector<double> s;
    for (int k = 0; k < t.columns(); ++k)
        s.push_back(t.SzerokoscKolumny(k));
    return s;
}

}  // namespace

StronyNarastajace::~StronyNarastajace()
{
    Zwolnij();
}

void StronyNarastajace::Zwolnij()
{
    if (tabela_ && tresc_) {
        const std::vector<const TabelaRaportu*> tabele = TabeleRaportu(*tresc_);
        if (std::find(tabele.begin(), tabele.end(), tabela_) != tabele.end())
            tabela_->WstrzymajUkladQt(false);
    }
    tabela_ = nullptr;
    tabele_.reset();
    u_ = UkladStron();
}

bool StronyNarastajace::Zacznij(QTextDocument& tresc, QTextDocument* naglowek, const QSizeF& strona,
                                const QMarginsF& marginesy, int najwiecej)
{
    Zwolnij();
    tresc_ = &tresc;
    naglowek_ = naglowek;
    strona_ = strona;
    marginesy_ = marginesy;
    const TabelaRaportu* t = OstatniaTabelaRaportu(tresc);
    // The last row may still be being filled: a table of its header row alone has nothing to cut yet.
    if (!t || t->rows() < 2)
        return false;
    UkladStron u;
    if (!Rozmierz(u, tresc, naglowek, strona, marginesy) || u.NaglowekWTresci)
        return false;
    // What was built so far laid out whole (Qt lays a document out a part at a time otherwise): the table's
    // place in it is where its rows go. Everything above the table is cut here once.
    tresc.setTextWidth(u.SzerokoscTresci);
    tresc.documentLayout()->documentSize();
    t->ZmienioneOd();
    auto tabele = std::make_shared<std::vector<TabelaNaStronach>>();
    bool przerwane = false;
    const std::vector<Kawalek> kawalki = Kawalki(tresc, tresc.begin(), 0, u.WysokoscWycinka, *tabele, przerwane, t, 0);
    if (przerwane || tabele->empty() || tabele->back().Tabela != t)
        return false;
    u.Poczatki = Poczatki(kawalki, u.WysokoscWycinka);
    u.Narastajacy = true;
    u.Tabele = tabele;
    t->WstrzymajUkladQt(true);
    tabele_ = std::move(tabele);
    szerokoscTekstu_ = tresc.textWidth();
    u_ = std::move(u);
    ZacznijTabele(t);
    Tnij(najwiecej, false);
    return true;
}

void StronyNarastajace::ZacznijTabele(const TabelaRaportu* t)
{
    tabela_ = t;
    pozycja_ = t->Pierwszy();
    stronPrzed_ = u_.Poczatki.size();
    // Placed just now by Qt's layout at the widths it has.
    szerokosci_ = SzerokosciKolumn(*t);
    OdPoczatkuTabeli();
}

bool StronyNarastajace::OdPoczatkuTabeli()
{
    TabelaNaStronach& n = tabele_->back();
    std::vector<double> szerokosci = SzerokosciKolumn(*tabela_);
    if (szerokosci != szerokosci_) {
        // The table's width changed: its alignment places it elsewhere in the text width. Qt's layout, not told
        // of each row, still holds its first line at the old width; that line is laid out again, and only it.
        const int pierwszy = tabela_->Pierwszy();
        tresc_->markContentsDirty(pierwszy, 1);
        const TabelaNaStronach m = MiejsceTabeli(tresc_->findBlock(pierwszy), *tabela_, n.Gora - n.GoraWTresci);
        // Something above the table changed its height: what was cut before no longer holds.
        if (std::abs(m.GoraWTresci - n.GoraWTresci) > 0.01)
            return false;
        n.Lewa = m.Lewa;
        szerokosci_ = std::move(szerokosci);
    }
    // The table's rows are drawn anew, what stands above it as it was.
    u_.ZmienioneOd = std::min(u_.ZmienioneOd, n.Gora - 1);
    n.Wiersze.assign(1, 0.0);
    // The page starts of what stands above the table come first, and the table's rows only add to them.
    u_.Poczatki.resize(stronPrzed_);
    wierszy_ = 0;
    return true;
}

int StronyNarastajace::Tnij(int najwiecej, bool zOstatnim)
{
    const TabelaRaportu& t = *tabela_;
    TabelaNaStronach& n = tabele_->back();
    const bool zlamanie = t.OdNowejStrony();
    double y = n.Wiersze.back();
    const int doWiersza =
        wierszy_ + std::min(std::max(0, najwiecej), std::max(0, t.rows() - (zOstatnim ? 0 : 1) - wierszy_));
    // A row's top line is drawn half a line above it, and the row above draws its bottom line by the look of the
    // row below when it has none of its own: what is drawn changes from a line above the first new row.
    if (doWiersza > wierszy_)
        u_.ZmienioneOd = std::min(u_.ZmienioneOd, n.Gora + y - 1);
    std::vector<Kawalek> kawalki;
    for (int w = wierszy_; w < doWiersza; ++w) {
        const double h = t.WysokoscWiersza(w);
        kawalki.clear();
        KawalkiWierszaRaportu(t, w, n.Gora + y, h, w == 0 && zlamanie, u_.WysokoscWycinka, kawalki);
        for (size_t i = 0; i < kawalki.size();)
            i = DodajKawalek(u_.Poczatki, kawalki, i, u_.WysokoscWycinka);
        y += h;
        n.Wiersze.push_back(y);
    }
    const int pociete = doWiersza - wierszy_;
    wierszy_ = doWiersza;
    u_.LiczbaStron = int(u_.Poczatki.size());
    return pociete;
}

bool StronyNarastajace::NastepnaTabela(const TabelaRaportu* nowa)
{
    const TabelaRaportu& t = *tabela_;
    if (!nowa || nowa->Pierwszy() <= t.Pierwszy())
        return false;
    // Qt's layout is told of what was written since the table began: it lays the document out again from
    // about there, and the body above keeps its place. Within one edit block it hears of nothing until its end.
    const int od = t.Pierwszy() + 2 * (t.Bloki() - 1);
    tresc_->markContentsDirty(od, tresc_->characterCount() - od);
    TabelaNaStronach& n = tabele_->back();
    const TabelaNaStronach m = MiejsceTabeli(tresc_->findBlock(t.Pierwszy()), t, n.Gora - n.GoraWTresci);
    // Something above the table changed its height: what was cut before no longer holds.
    if (std::abs(m.GoraWTresci - n.GoraWTresci) > 0.01)
        return false;
    // What stands after the table is drawn from now on; the whole table too when Qt's layout moved it sideways.
    u_.ZmienioneOd = std::min(u_.ZmienioneOd, m.Lewa != n.Lewa ? n.Gora - 1 : n.Gora + n.Wiersze.back() - 1);
    n.DolWTresci = m.DolWTresci;
    n.Lewa = m.Lewa;
    // What stands between the tables, and the tables written whole meanwhile, are cut once, as they come.
    bool przerwane = false;
    const std::vector<Kawalek> kawalki =
        Kawalki(*tresc_, tresc_->findBlock(t.Pierwszy() + 2 * t.Bloki()), n.Gora + n.Wiersze.back() - n.DolWTresci,
                u_.WysokoscWycinka, *tabele_, przerwane, nowa, 0);
    if (przerwane || tabele_->back().Tabela != nowa)
        return false;
    for (size_t i = 0; i < kawalki.size();)
        i = DodajKawalek(u_.Poczatki, kawalki, i, u_.WysokoscWycinka);
    nowa->ZmienioneOd();
    ZacznijTabele(nowa);
    return true;
}

bool StronyNarastajace::Dalej(int najwiecej)
{
    if (!tabela_ || !tresc_)
        return false;
    // The table gone with the document cleared, or the text width changed: everything is cut again.
    if (TabelaBloku(tresc_->findBlock(pozycja_)) != tabela_ || tresc_->textWidth() != szerokoscTekstu_)
        return Zacznij(*tresc_, naglowek_, strona_, marginesy_, najwiecej);
    // What this call changes of the pages given before; Zacznij makes them all anew.
    u_.ZmienioneOd = HUGE_VAL;
    const TabelaRaportu& t = *tabela_;
    const TabelaRaportu* ostatnia = OstatniaTabelaRaportu(*tresc_);
    // A later report table stands after it: this one is whole, its last row too.
    const bool cala = ostatnia != tabela_;
    const int zmienione = t.ZmienioneOd();
    if (zmienione < wierszy_ || t.rows() <= wierszy_ - (cala ? 1 : 0)) {
        // A row already cut that changed, or rows dropped: the table's rows again from its first once a later
        // table follows; the whole body otherwise. Rows are added at the end of the table otherwise, and only
        // those are measured.
        if (!cala || !OdPoczatkuTabeli())
            return Zacznij(*tresc_, naglowek_, strona_, marginesy_, najwiecej);
    } else if (SzerokosciKolumn(t) != szerokosci_) {
        // A column widened for a longer word: the table's rows again from its first and its place in the line,
        // what stands above it kept.
        if (!OdPoczatkuTabeli())
            return Zacznij(*tresc_, naglowek_, strona_, marginesy_, najwiecej);
    }
    const int pociete = Tnij(najwiecej, cala);
    // The rest of a long table at the next turns; then the next table, from what stands after this one.
    if (!cala || wierszy_ < t.rows())
        return true;
    if (!NastepnaTabela(ostatnia))
        return Zacznij(*tresc_, naglowek_, strona_, marginesy_, najwiecej);
    Tnij(std::max(0, najwiecej - pociete), false);
    return true;
}

}  // namespace mir::druk
