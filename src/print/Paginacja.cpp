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
// print it on both pages. Lines of the cells side by side that overlap stay one piece.
void KawalkiLinii(std::vector<std::pair<double, double>> linie, double gora, double dol, bool zlamanie,
                  std::vector<Kawalek>& kawalki)
{
    std::sort(linie.begin(), linie.end());
    const size_t przed = kawalki.size();
    for (const auto& [g, dl] : linie) {
        if (kawalki.size() > przed && g < kawalki.back().dol - 0.01)
            kawalki.back().dol = std::max(kawalki.back().dol, dl);
        else
            kawalki.push_back({g, dl, false});
    }
    if (kawalki.size() == przed) {
        kawalki.push_back({gora, dol, zlamanie});
        return;
    }
    // The cells' top padding and borders go with the first line, their bottom ones with the last.
    kawalki[przed].gora = gora;
    kawalki[przed].nowaStrona = zlamanie;
    kawalki.back().dol = std::max(kawalki.back().dol, dol);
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
    KawalkiLinii(std::move(linie), gora, gora + h, zlamanie, kawalki);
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

// A report table, from the block of its first rows: a piece per row (a row taller than a page a piece per line),
// in the pages' coordinates (Tresc's moved down by `przesuniecie`), each as high as the table measures it. Qt is asked only where it keeps the table,
// not where each block of its rows lies: each such question lays the document out again up to that block.
TabelaNaStronach KawalkiTabeliRaportu(const QTextBlock& b, const TabelaRaportu& t, double przesuniecie,
                                      double wysokoscStrony, std::vector<Kawalek>& kawalki, int wierszy)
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

// The pieces of the body in the pages' coordinates: Tresc's, each report table as tall as its rows. None when
// the user stopped the cutting.
std::vector<Kawalek> Kawalki(QTextDocument& d, double wysokoscStrony, std::vector<TabelaNaStronach>& tabele,
                             bool& przerwane, const TabelaRaportu* rosnaca = nullptr, int wierszyRosnacej = 0)
{
    std::vector<Kawalek> kawalki;
    double przesuniecie = 0;  // what the report tables above add to Tresc's coordinates
    for (auto it = d.rootFrame()->begin(); !it.atEnd(); ++it) {
        const size_t przed = kawalki.size();
        int wiersz = 0;
        if (auto* t = qobject_cast<QTextTable*>(it.currentFrame())) {
            KawalkiTabeli(t, wysokoscStrony, kawalki);
        } else if (const TabelaRaportu* r = TabelaBloku(it.currentBlock(), &wiersz)) {
            // The table's later blocks are passed over: its first placed all its rows.
            if (wiersz != 0)
                continue;
            const int wierszy = r == rosnaca ? wierszyRosnacej : r->rows();
            TabelaNaStronach n = KawalkiTabeliRaportu(it.currentBlock(), *r, przesuniecie, wysokoscStrony, kawalki, wierszy);
            if (int(n.Wiersze.size()) != wierszy + 1) {
                przerwane = true;
                return {};
            }
            przesuniecie = n.Gora + n.Wiersze.back() - n.DolWTresci;
            tabele.push_back(std::move(n));
            // What stands after a report still growing is not cut yet.
            if (r == rosnaca)
                break;
            continue;
        } else if (it.currentBlock().isValid() && BlokZTresci(it.currentBlock())) {
            KawalkiAkapitu(it.currentBlock(), kawalki);
        }
        for (size_t i = przed; i < kawalki.size(); ++i) {
            kawalki[i].gora += przesuniecie;
            kawalki[i].dol += przesuniecie;
        }
    }
    return kawalki;
}

// Page starts for the pieces; a page never holds more than `h`. A piece taller than a page is cut at
// whole pages, so every step moves on and the loop ends.
void DodajKawalek(std::vector<double>& poczatki, const Kawalek& k, double h)
{
    const double biezacy = poczatki.back();
    // A piece that does not fit goes to the next page, unless no page can hold it: then it is cut
    // where the page ends, like every page after.
    if (k.gora > biezacy && (k.nowaStrona || (k.dol - biezacy > h && k.dol - k.gora <= h)))
        poczatki.push_back(k.gora);
    while (k.dol - poczatki.back() > h + 0.01)
        poczatki.push_back(poczatki.back() + h);
}

std::vector<double> Poczatki(const std::vector<Kawalek>& kawalki, double h)
{
    std::vector<double> poczatki{0};
    for (const Kawalek& k : kawalki)
        DodajKawalek(poczatki, k, h);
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
    const std::vector<Kawalek> kawalki = Kawalki(*u.Tresc, u.WysokoscWycinka, *tabele, przerwane);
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
    const std::vector<Kawalek> kawalki = Kawalki(tresc, u.WysokoscWycinka, *tabele, przerwane, t, 0);
    if (przerwane || tabele->empty() || tabele->back().Tabela != t)
        return false;
    poczatkiPrzed_ = Poczatki(kawalki, u.WysokoscWycinka);
    u.Narastajacy = true;
    u.Tabele = tabele;
    t->WstrzymajUkladQt(true);
    tabela_ = t;
    tabele_ = std::move(tabele);
    szerokoscTekstu_ = tresc.textWidth();
    u_ = std::move(u);
    OdPoczatkuTabeli();
    Tnij(najwiecej);
    return true;
}

void StronyNarastajace::OdPoczatkuTabeli()
{
    tabele_->back().Wiersze.assign(1, 0.0);
    u_.Poczatki = poczatkiPrzed_;
    wierszy_ = 0;
    szerokosci_ = SzerokosciKolumn(*tabela_);
}

void StronyNarastajace::Tnij(int najwiecej)
{
    const TabelaRaportu& t = *tabela_;
    TabelaNaStronach& n = tabele_->back();
    const bool zlamanie = t.OdNowejStrony();
    double y = n.Wiersze.back();
    const int doWiersza = wierszy_ + std::min(std::max(0, najwiecej), std::max(0, t.rows() - 1 - wierszy_));
    std::vector<Kawalek> kawalki;
    for (int w = wierszy_; w < doWiersza; ++w) {
        const double h = t.WysokoscWiersza(w);
        kawalki.clear();
        KawalkiWierszaRaportu(t, w, n.Gora + y, h, w == 0 && zlamanie, u_.WysokoscWycinka, kawalki);
        for (const Kawalek& k : kawalki)
            DodajKawalek(u_.Poczatki, k, u_.WysokoscWycinka);
        y += h;
        n.Wiersze.push_back(y);
    }
    wierszy_ = doWiersza;
    u_.LiczbaStron = int(u_.Poczatki.size());
}

bool StronyNarastajace::Dalej(int najwiecej)
{
    if (!tabela_ || !tresc_)
        return false;
    const TabelaRaportu& t = *tabela_;
    // A row already cut that changed, or rows dropped: everything is cut again. Rows are added at the end
    // of the table otherwise, and only those are measured.
    const int zmienione = t.ZmienioneOd();
    if (zmienione < wierszy_ || t.rows() <= wierszy_ || tresc_->textWidth() != szerokoscTekstu_
        || OstatniaTabelaRaportu(*tresc_) != tabela_)
        return Zacznij(*tresc_, naglowek_, strona_, marginesy_, najwiecej);
    // A column widened for a longer word: the table's rows again from its first, what stands above it kept.
    if (SzerokosciKolumn(t) != szerokosci_)
        OdPoczatkuTabeli();
    Tnij(najwiecej);
    return true;
}

}  // namespace mir::druk
