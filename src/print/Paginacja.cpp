#include "print/Paginacja.h"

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
    // The bottom of every row, and whether a merged cell joins it to the next.
    std::vector<double> dol(wiersze, ramka.top());
    std::vector<bool> zlaczony(wiersze, false);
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
    }
    double gora = ramka.top();
    bool pierwszy = true;
    for (int w = 0; w < wiersze; ++w) {
        if (zlaczony[w] && w + 1 < wiersze)
            continue;
        const double d = w + 1 == wiersze ? ramka.bottom() : std::max(dol[w], gora);
        kawalki.push_back({gora, d, pierwszy && zlamanie});
        pierwszy = false;
        gora = d;
    }
}

// A block of a report table's rows: a piece per row, so that a page is cut between rows as in a table.
void KawalkiTabeliRaportu(const QTextBlock& b, const TabelaRaportu& t, int pierwszy, int ile, std::vector<Kawalek>& kawalki)
{
    double y = b.document()->documentLayout()->blockBoundingRect(b).top();
    const bool zlamanie = b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
    for (int w = pierwszy; w < pierwszy + ile; ++w) {
        const double h = t.WysokoscWiersza(w);
        kawalki.push_back({y, y + h, w == pierwszy && zlamanie});
        y += h;
    }
}

std::vector<Kawalek> Kawalki(QTextDocument& d, double wysokoscStrony)
{
    std::vector<Kawalek> kawalki;
    for (auto it = d.rootFrame()->begin(); !it.atEnd(); ++it) {
        int wiersz = 0, ile = 0;
        if (auto* t = qobject_cast<QTextTable*>(it.currentFrame()))
            KawalkiTabeli(t, wysokoscStrony, kawalki);
        else if (const TabelaRaportu* r = TabelaBloku(it.currentBlock(), &wiersz, &ile))
            KawalkiTabeliRaportu(it.currentBlock(), *r, wiersz, ile, kawalki);
        else if (it.currentBlock().isValid() && BlokZTresci(it.currentBlock()))
            KawalkiAkapitu(it.currentBlock(), kawalki);
    }
    return kawalki;
}

// Page starts for the pieces; a page never holds more than `h`. A piece taller than a page is cut at
// whole pages, so every step moves on and the loop ends.
std::vector<double> Poczatki(const std::vector<Kawalek>& kawalki, double h)
{
    std::vector<double> poczatki{0};
    for (const Kawalek& k : kawalki) {
        const double biezacy = poczatki.back();
        // A piece that does not fit goes to the next page, unless no page can hold it: then it is cut
        // where the page ends, like every page after.
        if (k.gora > biezacy && (k.nowaStrona || (k.dol - biezacy > h && k.dol - k.gora <= h)))
            poczatki.push_back(k.gora);
        while (k.dol - poczatki.back() > h + 0.01)
            poczatki.push_back(poczatki.back() + h);
    }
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

UkladStron Paginuj(QTextDocument& tresc, QTextDocument* naglowek, const QSizeF& strona, const QMarginsF& marginesy)
{
    UkladStron u;
    u.Strona = strona;
    u.Marginesy = marginesy;
    // Margins wider or taller than the sheet leave the text a sliver of a quarter of the sheet, never less.
    u.SzerokoscTresci = SzerokoscTresci(strona, marginesy);
    u.WysokoscTresci = std::max(strona.height() - marginesy.top() - marginesy.bottom(), strona.height() / 4);
    // An empty body has no page, whatever its header holds.
    if (DokumentPusty(tresc))
        return u;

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
    u.Poczatki = Poczatki(Kawalki(*u.Tresc, u.WysokoscWycinka), u.WysokoscWycinka);
    u.LiczbaStron = static_cast<int>(u.Poczatki.size());
    return u;
}

}  // namespace mir::druk
