#include "print/MalowanieStron.h"

#include "data/util/Pliki.h"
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
#include <map>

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

// Lines above and boxes around paragraphs that our paragraph styles ask for; Qt draws neither.
void MalujKrawedzieAkapitow(QPainter& p, const QTextDocument& d, const QRectF& wycinek)
{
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
        const double odstep = f.intProperty(OdstepKrawedziAkapitu);
        // A line is as wide as the paragraph's column, whatever its alignment.
        const QTextLine pierwsza = l->lineAt(0);
        const double lewa = r.left() + pierwsza.x();
        const double prawa = lewa + pierwsza.width();
        const double gora = r.top() + pierwsza.y();
        const QTextLine ostatnia = l->lineAt(l->lineCount() - 1);
        const double dol = r.top() + ostatnia.y() + ostatnia.height();
        if (dol < wycinek.top() || gora > wycinek.bottom())
            continue;
        p.save();
        p.setBrush(Qt::NoBrush);
        if (gorna > 0) {
            p.setPen(QPen(Qt::black, gorna));
            const double y = gora - odstep - gorna / 2.0;
            p.drawLine(QPointF(lewa, y), QPointF(prawa, y));
        }
        if (wokol > 0) {
            p.setPen(QPen(Qt::black, wokol));
            const double w = wokol / 2.0;
            p.drawRect(QRectF(QPointF(lewa + w, gora - odstep - w), QPointF(prawa - w, dol + odstep + w)));
        }
        p.restore();
    }
}

// The paragraph of the body that runs into the slice from the page before, if any. Only the body's own
// paragraphs are cut between pages: table rows never are, and a block of a report table's rows draws those
// of the slice itself.
QTextBlock AkapitZPoprzedniejStrony(const QTextDocument& d, double gora)
{
    for (auto it = d.rootFrame()->begin(); !it.atEnd(); ++it) {
        const QTextBlock b = it.currentBlock();
        if (it.currentFrame() || !b.isValid() || !b.layout() || b.layout()->lineCount() == 0 || TabelaBloku(b))
            continue;
        const QTextLayout* l = b.layout();
        const double poczatek = l->position().y() + l->lineAt(0).y();
        if (poczatek >= gora - 0.5)
            break;
        const QTextLine ostatnia = l->lineAt(l->lineCount() - 1);
        if (l->position().y() + ostatnia.y() + ostatnia.height() > gora + 0.5)
            return b;
    }
    return QTextBlock();
}

void MalujDokument(QPainter& p, const QTextDocument& d, const QRectF& wycinek)
{
    QAbstractTextDocumentLayout::PaintContext kontekst;
    // The layout draws every paragraph that touches the clip, and a page's slice ends exactly where the next
    // page's paragraph begins: that paragraph, invisible under the painter's clip, would still be written
    // into a PDF page, where text readers find it twice.
    kontekst.clip = wycinek.adjusted(0, 0.5, 0, -0.5);
    kontekst.palette.setColor(QPalette::Text, Qt::black);
    // Of a paragraph cut at the top of the slice, Qt's layout draws the last line above the clip too: hidden
    // under the header on paper, but written into the PDF's text a second time. Such a paragraph is drawn
    // here, only the lines that begin on this page, and the layout draws what comes below it.
    const QTextBlock ciety = AkapitZPoprzedniejStrony(d, wycinek.top());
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
    MalujKrawedzieAkapitow(p, d, wycinek);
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
        MalujDokument(p, *u.Naglowek, wycinek);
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
        MalujDokument(p, *u.Tresc, wycinek);
        p.restore();
    };
    double od = -1e300, przesuniecie = 0;
    if (u.Tabele)
        for (const TabelaNaStronach& t : *u.Tabele) {
            czescTresci(od, t.Gora, przesuniecie);
            od = t.Gora + t.Wiersze.back();
            przesuniecie = od - t.DolWTresci;
            if (od <= gora || t.Gora >= dol)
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

bool DrukujStrony(QPrinter& drukarka, const DokumentDoDruku& d, const UkladStron& u, int od, int doStrony,
                  const std::function<bool(double)>& krok)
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
    return p.end();
}

}  // namespace mir::druk
