#include "print/MalowanieStron.h"

#include "data/util/Pliki.h"
#include "data/util/ZapisPliku.h"
#include "print/StylWydruku.h"
#include "print/TabelaRaportu.h"
#include "shell/Ustawienia.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtGui/QPainter>
#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>
#include <QtGui/QTextFrame>
#include <QtGui/QTextLayout>
#include <QtPrintSupport/QPrinter>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <optional>
#include <unistd.h>

namespace mir::druk {

namespace {

TFormCreateWydruk*& FormaMalowana()
{
    static TFormCreateWydruk* forma = nullptr;
    return forma;
}

std::map<int, MalarzUkladuStalego>& UkladyStale()
{
    static std::map<int, MalarzUkladuStalego> malarze;
    return malarze;
}

QString PlikFormularza(const char* nazwa)
{
    return mir::DolaczDoFolderu(FolderProgramu(), QString::fromLatin1(nazwa));
}

// Page `strona` of a form whose first image serves every page not listed.
QString StronaFormularza(const char* const* nazwy, int ile, int strona)
{
    return PlikFormularza(nazwy[(strona >= 1 && strona <= ile) ? strona - 1 : 0]);
}

void MalujObrazStrony(QPainter& p, const DokumentDoDruku& d, const UkladStron& u, int strona, CelStrony cel)
{
    const QString plik = PlikObrazuStrony(d, strona);
    if (plik.isEmpty())
        return;
    const QRectF arkusz(QPointF(0, 0), u.Strona);
    QImage obraz;
    if (QFileInfo(plik).isFile()) {
        QImageReader czytnik(plik);
        czytnik.setAutoTransform(true);
        obraz = czytnik.read();
    }
    if (!obraz.isNull()) {
        p.save();
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(arkusz, obraz);
        p.restore();
        return;
    }
    // The page stays white on paper; only the preview tells why.
    if (cel != CelStrony::Podglad)
        return;
    p.save();
    p.setPen(QColor(160, 0, 0));
    p.setFont(CzcionkaNaMalarzu(p, StylTekstu(0).font(), 12));
    p.drawText(arkusz.adjusted(u.Marginesy.left(), u.Marginesy.top(), -u.Marginesy.right(), 0),
               Qt::AlignTop | Qt::AlignLeft | Qt::TextWordWrap,
               QStringLiteral("Brak obrazu strony: ") + QFileInfo(plik).fileName());
    p.restore();
}

void MalujStopke(QPainter& p, const DokumentDoDruku& d, const UkladStron& u, int strona)
{
    const double lewa = u.Marginesy.left();
    const double prawa = lewa + u.SzerokoscTresci;
    const double gora = u.Marginesy.top() + u.WysokoscTresci;
    const QRectF prostokat(QPointF(lewa, gora), QPointF(prawa, u.Strona.height()));
    const QString tekst = d.Stopka.join(QLatin1Char('\n'));
    const bool numery = Ust.NumerStronyStopka;

    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, 1));
    p.setFont(CzcionkaNaMalarzu(p, StylTekstu(0).font(), 9));
    // Beside the page numbers the text keeps out of their way and runs from the left.
    QRectF zwezony = prostokat;
    if (numery)
        zwezony.setRight(prostokat.right()
                         - p.fontMetrics().horizontalAdvance(QStringLiteral("      -- Strona %d z %d --")));
    switch (Ust.PozycjaStopka) {
    case 0:
        p.drawText(prostokat, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, tekst);
        break;
    case 1:
        if (numery)
            p.drawText(zwezony, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, tekst);
        else
            p.drawText(prostokat, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, tekst);
        break;
    case 2:
        if (numery)
            p.drawText(zwezony, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, tekst);
        else
            p.drawText(prostokat, Qt::AlignRight | Qt::AlignTop | Qt::TextWordWrap, tekst);
        break;
    default:
        break;
    }
    if (numery)
        p.drawText(prostokat, Qt::AlignRight | Qt::AlignTop | Qt::TextWordWrap,
                   QStringLiteral("-- Strona %1 z %2 --").arg(strona).arg(u.LiczbaStron));
    if (numery || !tekst.isEmpty())
        p.drawLine(QPointF(lewa, gora), QPointF(prawa, gora));
    p.restore();
}

void MalujUkladStaly(QPainter& p, const DokumentDoDruku& d, int strona)
{
    const auto it = UkladyStale().find(d.RodzajDruku);
    if (it == UkladyStale().end() || !it->second)
        return;
    p.save();
    p.scale(PikseleZMilimetrow(1), PikseleZMilimetrow(1));
    FormaMalowana() = d.Forma;
    it->second(p, strona);
    FormaMalowana() = nullptr;
    p.restore();
}

}  // namespace

// Where on its document each paragraph the painter looks for lies, in the body's order: the body's own paragraphs
// (those a page may cut) and those with a line above or a box (our paragraph styles ask for these; Qt draws
// neither). Made in one walk of the document, so that a page's painting looks up what that page holds.
struct IndeksAkapitow {
    struct Cialo {
        double poczatek, dol;  // the first line's top, the last line's bottom
        int blok;
    };
    struct Obramowany {
        double lewa, prawa, gora, dol, odstep;
        int gorna, wokol;
    };
    std::vector<Cialo> ciala;             // ordered by top, as the body's paragraphs follow one another
    std::vector<Obramowany> obramowane;   // in the document's order
    std::vector<int> wgGory;              // obramowane's numbers ordered by top
    std::vector<double> najnizszy;        // of wgGory: the lowest bottom so far
    int rewizja = -1, blokow = -1;        // the document it was made of
    std::once_flag zrobiony;

    void Zbuduj(const QTextDocument& d);
    bool Dla(const QTextDocument& d) const { return d.revision() == rewizja && d.blockCount() == blokow; }
};

std::shared_ptr<IndeksAkapitow> NowyIndeksAkapitow()
{
    return std::make_shared<IndeksAkapitow>();
}

void IndeksAkapitow::Zbuduj(const QTextDocument& d)
{
    rewizja = d.revision();
    blokow = d.blockCount();
    // Only the body's own paragraphs are cut between pages: table rows never are, and a block of a report
    // table's rows draws those of the slice itself.
    for (auto it = d.rootFrame()->begin(); !it.atEnd(); ++it) {
        const QTextBlock b = it.currentBlock();
        if (it.currentFrame() || !b.isValid() || !b.layout() || b.layout()->lineCount() == 0 || TabelaBloku(b))
            continue;
        const QTextLayout* l = b.layout();
        const QTextLine ostatnia = l->lineAt(l->lineCount() - 1);
        ciala.push_back({l->position().y() + l->lineAt(0).y(), l->position().y() + ostatnia.y() + ostatnia.height(),
                         b.blockNumber()});
    }
    QAbstractTextDocumentLayout* uklad = d.documentLayout();
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat f = b.blockFormat();
        const int gorna = f.intProperty(KrawedzGornaAkapitu);
        const int wokol = f.intProperty(KrawedzWokolAkapitu);
        if (gorna <= 0 && wokol <= 0)
            continue;
        const QTextLayout* l = b.layout();
        if (!l || l->lineCount() == 0)
            continue;
        const QRectF r = uklad->blockBoundingRect(b);
        // A line is as wide as the paragraph's column, whatever its alignment.
        const QTextLine pierwsza = l->lineAt(0);
        const double lewa = r.left() + pierwsza.x();
        const QTextLine ostatnia = l->lineAt(l->lineCount() - 1);
        obramowane.push_back({lewa, lewa + pierwsza.width(), r.top() + pierwsza.y(),
                              r.top() + ostatnia.y() + ostatnia.height(), double(f.intProperty(OdstepKrawedziAkapitu)),
                              gorna, wokol});
    }
    wgGory.resize(obramowane.size());
    for (size_t i = 0; i < wgGory.size(); ++i)
        wgGory[i] = int(i);
    std::stable_sort(wgGory.begin(), wgGory.end(),
                     [this](int a, int b) { return obramowane[size_t(a)].gora < obramowane[size_t(b)].gora; });
    double dol = -HUGE_VAL;
    for (const int i : wgGory)
        najnizszy.push_back(dol = std::max(dol, obramowane[size_t(i)].dol));
}

namespace {

// The index of `d`: the pagination's, made once, while it is of this document as it is; otherwise one made now.
const IndeksAkapitow& IndeksDokumentu(const QTextDocument& d, IndeksAkapitow* zPaginacji,
                                      std::optional<IndeksAkapitow>& wlasny)
{
    if (zPaginacji) {
        std::call_once(zPaginacji->zrobiony, [&] { zPaginacji->Zbuduj(d); });
        if (zPaginacji->Dla(d))
            return *zPaginacji;
    }
    wlasny.emplace();
    wlasny->Zbuduj(d);
    return *wlasny;
}

// Lines above and boxes around paragraphs that our paragraph styles ask for, of those the slice shows, in the
// document's order.
void MalujKrawedzieAkapitow(QPainter& p, const IndeksAkapitow& ix, const QRectF& wycinek)
{
    // Those whose top is above the slice's bottom, of which those whose bottom reaches into it.
    const size_t doGory = size_t(std::upper_bound(ix.wgGory.begin(), ix.wgGory.end(), wycinek.bottom(),
                                                  [&](double y, int i) { return y < ix.obramowane[size_t(i)].gora; })
                                 - ix.wgGory.begin());
    std::vector<int> widoczne;
    for (size_t k = doGory; k > 0 && ix.najnizszy[k - 1] >= wycinek.top(); --k)
        if (ix.obramowane[size_t(ix.wgGory[k - 1])].dol >= wycinek.top())
            widoczne.push_back(ix.wgGory[k - 1]);
    std::sort(widoczne.begin(), widoczne.end());
    for (const int i : widoczne) {
        const IndeksAkapitow::Obramowany& o = ix.obramowane[size_t(i)];
        p.save();
        p.setBrush(Qt::NoBrush);
        if (o.gorna > 0) {
            p.setPen(QPen(Qt::black, o.gorna));
            const double y = o.gora - o.odstep - o.gorna / 2.0;
            p.drawLine(QPointF(o.lewa, y), QPointF(o.prawa, y));
        }
        if (o.wokol > 0) {
            p.setPen(QPen(Qt::black, o.wokol));
            const double w = o.wokol / 2.0;
            p.drawRect(QRectF(QPointF(o.lewa + w, o.gora - o.odstep - w), QPointF(o.prawa - w, o.dol + o.odstep + w)));
        }
        p.restore();
    }
}

// The paragraph of the body that runs into the slice from the page before, if any.
QTextBlock AkapitZPoprzedniejStrony(const QTextDocument& d, const IndeksAkapitow& ix, double gora)
{
    // The body's paragraphs follow one another: the first that reaches below the slice's top, if it began above.
    const auto it = std::partition_point(ix.ciala.begin(), ix.ciala.end(),
                                         [gora](const IndeksAkapitow::Cialo& c) { return c.dol <= gora + 0.5; });
    if (it == ix.ciala.end() || it->poczatek >= gora - 0.5)
        return QTextBlock();
    return d.findBlockByNumber(it->blok);
}

void MalujDokument(QPainter& p, const QTextDocument& d, const QRectF& wycinek, IndeksAkapitow* indeks)
{
    std::optional<IndeksAkapitow> wlasny;
    const IndeksAkapitow& ix = IndeksDokumentu(d, indeks, wlasny);
    QAbstractTextDocumentLayout::PaintContext kontekst;
    // The layout draws every paragraph that touches the clip, and a page's slice ends exactly where the next
    // page's paragraph begins: that paragraph, invisible under the painter's clip, would still be written
    // into a PDF page, where text readers find it twice.
    kontekst.clip = wycinek.adjusted(0, 0.5, 0, -0.5);
    kontekst.palette.setColor(QPalette::Text, Qt::black);
    // Of a paragraph cut at the top of the slice, Qt's layout draws the last line above the clip too: hidden
    // under the header on paper, but written into the PDF's text a second time. Such a paragraph is drawn
    // here, only the lines that begin on this page, and the layout draws what comes below it.
    const QTextBlock ciety = AkapitZPoprzedniejStrony(d, ix, wycinek.top());
    if (ciety.isValid()) {
        const QTextLayout* l = ciety.layout();
        p.save();
        p.setPen(Qt::black);
        for (int i = 0; i < l->lineCount(); ++i) {
            const QTextLine linia = l->lineAt(i);
            const double y = l->position().y() + linia.y();
            if (y >= wycinek.top() - 0.5 && y < wycinek.bottom() - 0.5)
                linia.draw(&p, l->position());
        }
        p.restore();
        const QTextLine ostatnia = l->lineAt(l->lineCount() - 1);
        kontekst.clip.setTop(l->position().y() + ostatnia.y() + ostatnia.height() + 0.5);
    }
    if (kontekst.clip.height() > 0)
        d.documentLayout()->draw(&p, kontekst);
    MalujKrawedzieAkapitow(p, ix, wycinek);
}

}  // namespace

DokumentDoDruku DokumentFormy(TFormCreateWydruk& forma)
{
    DokumentDoDruku d;
    d.Tresc = &forma.RichViewEdit1;
    d.Naglowek = &forma.RichViewEditHeader;
    d.Strona = forma.Strona;
    d.Stopka = forma.ListaStopka;
    d.TrybZaswiadczeniaN9N14 = forma.TrybZaswiadczeniaN9N14;
    d.WzorN9 = forma.WzorN9;
    d.TrybZleceniaWyrobow = forma.TrybZleceniaWyrobow;
    d.TrybZaswiadczeniaNiepelnosprawnosc = forma.TrybZaswiadczeniaNiepelnosprawnosc;
    d.TrybPlikuPDF = forma.TrybPlikuPDF;
    d.ListaObrazowStron = forma.ListaObrazowStron;
    d.TrybRecepty = forma.TrybRecepty;
    d.RodzajDruku = forma.RodzajDruku;
    d.Forma = &forma;
    return d;
}

UkladStron PaginujDokument(const DokumentDoDruku& d)
{
    if (!d.Tresc)
        return UkladStron();
    return Paginuj(*d.Tresc, d.Naglowek, RozmiarStronyPx(d.Strona), MarginesyPx(d.Strona));
}

QString PlikObrazuStrony(const DokumentDoDruku& d, int strona)
{
    static const char* const n9[] = {"n9_page1.jpeg", "n9_page2.jpeg"};
    static const char* const n14[] = {"n14_page1.jpeg", "n14_page2.jpeg"};
    static const char* const zlecenie[] = {"zlecenie_page1.jpeg", "zlecenie_page2.jpeg", "zlecenie_page3.jpeg",
                                           "zlecenie_page4.jpeg", "zlecenie_page5.jpeg"};
    static const char* const zl[] = {"zl_page1.jpeg", "zl_page2.jpeg"};
    // The painter of the forms drew these one over another; what showed is what wins here.
    if (d.TrybZaswiadczeniaNiepelnosprawnosc)
        return StronaFormularza(zl, 2, strona);
    if (d.TrybZleceniaWyrobow)
        return StronaFormularza(zlecenie, 5, strona);
    if (d.TrybPlikuPDF)
        return (strona >= 1 && strona <= d.ListaObrazowStron.size()) ? d.ListaObrazowStron.at(strona - 1) : QString();
    if (d.TrybZaswiadczeniaN9N14)
        return d.WzorN9 ? StronaFormularza(n9, 2, strona) : StronaFormularza(n14, 2, strona);
    return QString();
}

QString PlikStronyFormularza(const QString& prefiks, int n, bool rysowana)
{
    return mir::DolaczDoFolderu(FolderProgramu(), QStringLiteral("%1_page%2%3.jpeg")
                                                      .arg(prefiks)
                                                      .arg(n)
                                                      .arg(rysowana ? QStringLiteral("S") : QString()));
}

void UsunStronyFormularza(const QString& prefiks, int stron)
{
    for (const bool rysowana : {true, false})
        for (int n = 1; n <= stron; ++n)
            QFile::remove(PlikStronyFormularza(prefiks, n, rysowana));
}

void UsunStronyWszystkichFormularzy()
{
    UsunStronyFormularza(QStringLiteral("zlecenie"), 5);
    UsunStronyFormularza(QStringLiteral("n9"), 2);
    UsunStronyFormularza(QStringLiteral("n14"), 2);
    UsunStronyFormularza(QStringLiteral("zl"), 2);
}

QStringList BrakujaceObrazyStron(const DokumentDoDruku& d, int liczbaStron)
{
    QStringList brakujace;
    for (int s = 1; s <= liczbaStron; ++s) {
        const QString plik = PlikObrazuStrony(d, s);
        if (plik.isEmpty() || brakujace.contains(QFileInfo(plik).fileName()))
            continue;
        if (!QImageReader(plik).canRead())
            brakujace << QFileInfo(plik).fileName();
    }
    return brakujace;
}

TFormCreateWydruk& FormaUkladuStalego()
{
    return FormaMalowana() ? *FormaMalowana() : ::FormCreateWydruk();
}

void ZarejestrujUkladStaly(int rodzajDruku, MalarzUkladuStalego malarz)
{
    if (malarz)
        UkladyStale()[rodzajDruku] = std::move(malarz);
    else
        UkladyStale().erase(rodzajDruku);
}

void SkalujDoUkladu(QPainter& p, const QPaintDevice& urzadzenie)
{
    p.scale(urzadzenie.logicalDpiX() / 96.0, urzadzenie.logicalDpiY() / 96.0);
}

QFont CzcionkaNaMalarzu(const QPainter& p, QFont f, double punkty)
{
    // The painter sizes a font for its device and then scales it with the rest of the page.
    const int dpi = p.device() ? p.device()->logicalDpiY() : 96;
    f.setPointSizeF(punkty * 96.0 / (dpi > 0 ? dpi : 96));
    return f;
}

void MalujTloIStopke(QPainter& p, const DokumentDoDruku& d, const UkladStron& u, int strona, CelStrony cel)
{
    p.setBrush(Qt::NoBrush);
    MalujObrazStrony(p, d, u, strona, cel);
    if (!d.TrybRecepty && !d.ZObrazowStron())
        MalujStopke(p, d, u, strona);
    if (d.TrybRecepty)
        MalujUkladStaly(p, d, strona);
}

void MalujTresc(QPainter& p, const UkladStron& u, int strona)
{
    if (!u.Tresc || strona < 1 || strona > u.LiczbaStron)
        return;
    const double lewa = u.Marginesy.left();
    if (u.Naglowek && u.WysokoscNaglowka > 0) {
        p.save();
        p.translate(lewa, u.Marginesy.top());
        const QRectF wycinek(-lewa, 0, u.Strona.width(), u.WysokoscNaglowka);
        p.setClipRect(wycinek);
        MalujDokument(p, *u.Naglowek, wycinek, nullptr);
        p.restore();
    }
    // The page's slice of the body, from `gora` to `dol` in the pages' coordinates: Tresc's own parts drawn by
    // its layout, each report table's rows by the table.
    const double gora = u.GoraWycinka(strona);
    const double dol = gora + u.WysokoscStrony(strona);
    const double doStrony = u.Marginesy.top() + u.WysokoscNaglowka - gora;
    // Tresc from `od` to `doY` in the pages' coordinates, which are Tresc's moved down by `przesuniecie`.
    const auto czescTresci = [&](double od, double doY, double przesuniecie) {
        od = std::max(od, gora);
        doY = std::min(doY, dol);
        if (doY <= od)
            return;
        p.save();
        p.translate(lewa, doStrony + przesuniecie);
        const QRectF wycinek(-lewa, od - przesuniecie, u.Strona.width(), doY - od);
        p.setClipRect(wycinek);
        MalujDokument(p, *u.Tresc, wycinek, u.Narastajacy ? nullptr : u.Indeks.get());
        p.restore();
    };
    double od = -1e300, przesuniecie = 0;
    if (u.Tabele) {
        // The tables wholly above the page show nothing on it: the walk starts at the first that reaches it, from
        // where the one before it ended.
        const std::vector<TabelaNaStronach>& tabele = *u.Tabele;
        auto t0 = std::partition_point(tabele.begin(), tabele.end(),
                                       [gora](const TabelaNaStronach& t) { return t.Gora + t.Wiersze.back() <= gora; });
        if (t0 != tabele.begin()) {
            const TabelaNaStronach& przed = *(t0 - 1);
            od = przed.Gora + przed.Wiersze.back();
            przesuniecie = od - przed.DolWTresci;
        }
        for (auto it = t0; it != tabele.end(); ++it) {
            const TabelaNaStronach& t = *it;
            czescTresci(od, t.Gora, przesuniecie);
            od = t.Gora + t.Wiersze.back();
            przesuniecie = od - t.DolWTresci;
            // Those below the page show nothing on it either, nor what lies after them.
            if (t.Gora >= dol)
                break;
            if (od <= gora)
                continue;
            // The rows that start on this page; a row taller than a page also where it runs on, the lines of
            // its cells that begin on this page, each whole though it reach below the slice, within the body.
            p.save();
            p.translate(lewa, doStrony);
            p.setClipRect(QRectF(-lewa, gora, u.Strona.width(), std::max(dol, gora + u.WysokoscWycinka) - gora));
            auto w = std::upper_bound(t.Wiersze.begin(), t.Wiersze.end() - 1, gora - t.Gora + 0.01);
            if (w != t.Wiersze.begin())
                --w;
            for (; w + 1 < t.Wiersze.end() && t.Gora + *w < dol - 0.01; ++w) {
                if (t.Gora + *(w + 1) <= gora + 0.01)
                    continue;
                t.Tabela->RysujWiersz(p, int(w - t.Wiersze.begin()), QPointF(t.Lewa, t.Gora + *w), dol);
            }
            p.restore();
        }
    }
    // A report still being built has nothing laid out after its last table yet.
    if (!u.Narastajacy || !u.Tabele)
        czescTresci(od, 1e300, przesuniecie);
}

void MalujStrone(QPainter& p, const DokumentDoDruku& d, const UkladStron& u, int strona, CelStrony cel)
{
    MalujTloIStopke(p, d, u, strona, cel);
    MalujTresc(p, u, strona);
}

bool StronaJakPrzed(const UkladStron& przed, const UkladStron& po, int strona)
{
    if (!przed.Narastajacy || !po.Narastajacy || przed.Tresc != po.Tresc || przed.Naglowek != po.Naglowek
        || strona < 1 || strona > przed.LiczbaStron || strona > po.LiczbaStron || przed.Strona != po.Strona
        || przed.Marginesy != po.Marginesy || przed.WysokoscNaglowka != po.WysokoscNaglowka)
        return false;
    // The footer's page numbers count the pages.
    if (Ust.NumerStronyStopka && przed.LiczbaStron != po.LiczbaStron)
        return false;
    const double gora = po.GoraWycinka(strona);
    return gora == przed.GoraWycinka(strona) && po.ZmienioneOd >= gora + po.WysokoscStrony(strona);
}

namespace {

// A reader of the bytes of a PDF as Qt writes them: numbers, blanks and keywords.
struct CzytnikPdf {
    const uchar* d;
    qint64 n;
    qint64 i = 0;

    static bool Bialy(uchar c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == 0; }
    void PominBiale()
    {
        while (i < n && Bialy(d[i]))
            ++i;
    }
    bool Liczba(qint64& v)
    {
        PominBiale();
        const qint64 start = i;
        v = 0;
        while (i < n && d[i] >= '0' && d[i] <= '9' && i - start < 15)
            v = v * 10 + (d[i++] - '0');
        return i > start && (i >= n || d[i] < '0' || d[i] > '9');
    }
    bool Slowo(const char* s)
    {
        PominBiale();
        const qint64 l = qint64(std::strlen(s));
        if (n - i < l || std::memcmp(d + i, s, size_t(l)) != 0)
            return false;
        i += l;
        return true;
    }
};

bool StrukturaPdfCala(const uchar* d, qint64 n)
{
    // The end: "startxref", the table's offset, "%%EOF", nothing but blanks after.
    qint64 koniec = n;
    while (koniec > 0 && CzytnikPdf::Bialy(d[koniec - 1]))
        --koniec;
    if (koniec < 5 || std::memcmp(d + koniec - 5, "%%EOF", 5) != 0)
        return false;
    const qint64 ogon = std::max<qint64>(0, koniec - 1024);
    qint64 s = -1;
    for (qint64 j = koniec - 9; j >= ogon; --j)
        if (std::memcmp(d + j, "startxref", 9) == 0) {
            s = j;
            break;
        }
    if (s < 0)
        return false;
    CzytnikPdf c{d, n, s + 9};
    qint64 xref = 0;
    if (!c.Liczba(xref) || !c.Slowo("%%EOF") || xref >= s)
        return false;
    c.i = xref;
    if (!c.Slowo("xref"))
        return false;
    qint64 obiektow = 0;
    while (!c.Slowo("trailer")) {
        qint64 pierwszy = 0, ile = 0;
        if (!c.Liczba(pierwszy) || !c.Liczba(ile) || ile > n / 18)
            return false;
        for (qint64 k = 0; k < ile; ++k) {
            qint64 gdzie = 0, generacja = 0;
            if (!c.Liczba(gdzie) || !c.Liczba(generacja))
                return false;
            c.PominBiale();
            if (c.i >= n || (c.d[c.i] != 'n' && c.d[c.i] != 'f'))
                return false;
            const bool uzywany = c.d[c.i++] == 'n';
            if (!uzywany)
                continue;
            // The object the entry names begins at its offset: "<number> <generation> obj".
            CzytnikPdf o{d, xref, gdzie};
            qint64 numer = 0, gen = 0;
            if (gdzie >= xref || !o.Liczba(numer) || numer != pierwszy + k || !o.Liczba(gen) || gen != generacja
                || !o.Slowo("obj"))
                return false;
            ++obiektow;
        }
    }
    return obiektow > 0;
}

// What the disk of `plik` says to a write now: the reason a write to it failed a moment ago. The probe is
// taken back.
QString PowodNieudanegoZapisu(const QString& plik)
{
    const int fd = ::open(QFile::encodeName(plik).constData(), O_WRONLY | O_CLOEXEC);
    int numer = EIO;
    if (fd >= 0) {
        const off_t rozmiar = ::lseek(fd, 0, SEEK_END);
        static const char zera[64 * 1024] = {};
        if (::write(fd, zera, sizeof zera) >= 0 && ::fsync(fd) == 0)
            numer = EIO;
        else
            numer = errno;
        if (rozmiar >= 0 && ::ftruncate(fd, rozmiar) != 0) {
            // The file is not whole anyway, and it is not used.
        }
        ::close(fd);
    } else {
        numer = errno;
    }
    return PowodBleduPliku(numer);
}

}  // namespace

bool PlikPdfCaly(const QString& plik, QString* powod)
{
    QFile f(plik);
    bool caly = false;
    if (f.open(QIODevice::ReadOnly) && f.size() > 0) {
        if (const uchar* d = f.map(0, f.size())) {
            caly = StrukturaPdfCala(d, f.size());
            f.unmap(const_cast<uchar*>(d));
        }
    }
    if (!caly && powod)
        *powod = PowodNieudanegoZapisu(plik);
    return caly;
}

bool DrukujStrony(QPrinter& drukarka, const DokumentDoDruku& d, const UkladStron& u, int od, int doStrony,
                  const std::function<bool(double)>& krok, QString* powod)
{
    od = std::max(od, 1);
    doStrony = std::min(doStrony, u.LiczbaStron);
    if (od > doStrony)
        return false;
    drukarka.setFullPage(true);
    if (!d.Strona.ArkuszMm.isEmpty())
        drukarka.setPageLayout(QPageLayout(QPageSize(d.Strona.ArkuszMm, QPageSize::Millimeter, QString(),
                                                     QPageSize::FuzzyOrientationMatch),
                                           QPageLayout::Portrait, QMarginsF()));
    else
        drukarka.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                           d.Strona.Pozioma ? QPageLayout::Landscape : QPageLayout::Portrait,
                                           QMarginsF()));
    QPainter p;
    if (!p.begin(&drukarka))
        return false;
    for (int s = od; s <= doStrony; ++s) {
        if (krok && !krok(double(s - od) / double(doStrony - od + 1))) {
            p.end();
            return false;
        }
        if (s > od)
            drukarka.newPage();
        p.save();
        SkalujDoUkladu(p, drukarka);
        MalujStrone(p, d, u, s, CelStrony::Drukarka);
        p.restore();
    }
    if (!p.end())
        return false;
    return drukarka.outputFileName().isEmpty() || PlikPdfCaly(drukarka.outputFileName(), powod);
}

}  // namespace mir::druk
