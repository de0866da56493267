/*
 * Draws picture files on a painter, turns them, and converts both ways between PDF pages and
 * pictures. The two fitted drawings share one fitting rule, so a thumbnail and a full drawing
 * place a picture alike. Pictures bound for a PDF are first loaded as JPEG bytes or RGB samples,
 * then put into a PoDoFo image and centred on a page. Files made from PDF pages or from pictures
 * are built whole in memory and handed to ZapiszPlikCaly only when complete.
 */
#include "print/ObrazyWydruku.h"

#include "print/ObrazPdf.h"

#include "data/util/ZapisPliku.h"
#include "patients/NarzedziaObrazow.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtGui/QImageWriter>
#include <QtGui/QPainter>
#include <QtPdf/QPdfDocument>

#include <podofo/podofo.h>

#include <cmath>

namespace mir::druk {

namespace {

// A null image stands for an empty name, a missing file and undecodable data alike; the drawing
// functions test for it before using the size.
QImage CzytajObraz(const QString& plik)
{
    if (plik.isEmpty())
        return QImage();
    QImageReader czytnik(plik);
    // The orientation tag of a photo is not applied: width and height are those of the stored
    // pixels.
    czytnik.setAutoTransform(false);
    return czytnik.read();
}

// Where a picture lands in a box: the factor applied to both sides, the shift to the right, and
// the drawn size in whole units.
struct Dopasowanie {
    double skala = 0;
    int przesuniecie = 0;
    QSize rozmiar;
};

// The picture at the top of the box; centred across only when the height is what limits it.
Dopasowanie DopasujDoGory(int w, int h, int szerokosc, int wysokosc)
{
    // Needs a picture with non-zero sides, hence the callers' null check. In a 100 x 100 box, 200
    // x 100 gives factors 0.5 and 1, so scale 0.5, size 100 x 50 and no shift; 100 x 200 gives 1
    // and 0.5, so size 50 x 100 shifted by 25.
    Dopasowanie d;
    const double sx = double(szerokosc) / w;
    const double sy = double(wysokosc) / h;
    if (sy >= sx) {
        d.skala = sx;
    } else {
        d.skala = sy;
        d.przesuniecie = int((szerokosc - w * sy) / 2);
    }
    // Fractions are cut off, so a very flat picture can end with a side of 0: 1000 x 1 in a box
    // 100 wide becomes 100 x 0.
    d.rozmiar = QSize(int(w * d.skala), int(h * d.skala));
    return d;
}

const QColor kSzary(178, 178, 178);

}  // namespace

int PobierzClsidKodera(const QString& mime, QByteArray& format)
{
    format.clear();
    const QList<QByteArray> typy = QImageWriter::supportedMimeTypes();
    const QByteArray szukany = mime.toUtf8();
    for (int i = 0; i < typy.size(); ++i) {
        if (typy.at(i) != szukany)
            continue;
        // value(0) gives an empty name, not an error, should the type list no format.
        format = QImageWriter::imageFormatsForMimeType(typy.at(i)).value(0);
        return i;
    }
    return -1;
}

int ObrocObrazJpeg(const QString& zrodlo, int kod, const QString& cel)
{
    // The picture tools know more codes (6, 10); here they, like every unknown code, leave it as it is.
    const int znany = kod >= 1 && kod <= 5 ? kod : 0;
    int w = 0, h = 0;
    return ObrocObraz(false, zrodlo, znany, cel, w, h) ? 1 : 0;
}

int RysujObraz(QPainter& p, const QString& plik, int szerokosc, int wysokosc, double lewy, double gorny,
               double* wysokoscObrazu)
{
    // The sizes are used as given here: a width or height of 0 fills nothing, and wysokoscObrazu
    // is left untouched.
    if (plik.isEmpty()) {
        p.fillRect(QRectF(lewy, gorny, szerokosc, wysokosc), Qt::white);
        return 1;
    }
    const QImage obraz = CzytajObraz(plik);
    if (obraz.isNull())
        return 0;
    // Each zero is replaced on its own, without regard to proportions: an 800 x 600 picture asked
    // for at 400 x 0 is drawn 400 x 600.
    if (wysokosc == 0)
        wysokosc = obraz.height();
    if (szerokosc == 0)
        szerokosc = obraz.width();
    // The height in the picture's own pixels, not the height drawn.
    if (wysokoscObrazu)
        *wysokoscObrazu = obraz.height();
    p.drawImage(QRectF(lewy, gorny, szerokosc, wysokosc), obraz, QRectF(obraz.rect()));
    return 1;
}

int RysujObrazDopasowany(QPainter& p, const QString& plik, int szerokosc, int wysokosc)
{
    if (plik.isEmpty()) {
        p.fillRect(QRect(0, 0, szerokosc, wysokosc), Qt::white);
        return 1;
    }
    const QImage obraz = CzytajObraz(plik);
    if (obraz.isNull())
        return 0;
    const Dopasowanie d = DopasujDoGory(obraz.width(), obraz.height(), szerokosc, wysokosc);
    // Saved and restored so that the smoothing hint does not carry over into the caller's later
    // drawing.
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(QPoint(d.przesuniecie, 0), d.rozmiar), obraz);
    p.restore();
    return 1;
}

int RysujMiniature(QPainter& p, const QRect& prostokat, int margines, const QString& plik, bool pelnaJakosc,
                   MiniaturaObrazu* wynik, bool ramka)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPen pioro(kSzary);
    pioro.setWidth(1);
    p.setPen(pioro);
    p.setBrush(Qt::white);

    const QImage obraz = CzytajObraz(plik);
    MiniaturaObrazu m;
    m.obraz = obraz.isNull() ? QRect() : QRect(0, 0, obraz.width(), obraz.height());
    // Both margins come off the size while the drawing starts at the rectangle's corner, so the
    // free space lies to the right and below: 120 x 120 with a margin of 10 leaves a 100 x 100 box
    // at the top left.
    const int szerokosc = prostokat.width() - 2 * margines;
    const int wysokosc = prostokat.height() - 2 * margines;

    if (obraz.isNull()) {
        const QRect pudelko(prostokat.left(), prostokat.top(), szerokosc, wysokosc);
        // The half-transparent grey reaches 4 units out and the white face 3, so only a rim one
        // unit wide shows as the shadow.
        p.fillRect(pudelko.adjusted(-4, -4, 4, 4), QColor(178, 178, 178, 128));
        const QRect lico = pudelko.adjusted(-3, -3, 3, 3);
        p.fillRect(lico, Qt::white);
        p.setBrush(Qt::NoBrush);
        p.drawRect(lico);
        p.restore();
        if (wynik)
            *wynik = m;
        return 0;
    }

    const Dopasowanie d = DopasujDoGory(obraz.width(), obraz.height(), szerokosc, wysokosc);
    m.skala = d.skala;
    m.przesuniecie = d.przesuniecie;
    const QRect miejsce(QPoint(prostokat.left() + d.przesuniecie, prostokat.top()), d.rozmiar);
    if (pelnaJakosc) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(miejsce, obraz);
    } else if (!d.rozmiar.isEmpty()) {
        // Scaled beforehand to the size in painter units, then drawn unstretched at the corner;
        // quick, but coarser than the smooth path.
        p.drawImage(miejsce.topLeft(), obraz.scaled(d.rozmiar, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
    if (ramka) {
        p.setBrush(Qt::NoBrush);
        // Drawn one unit inside, so that the whole outline lies on the picture and not beside it.
        p.drawRect(miejsce.adjusted(1, 1, -1, -1));
    }
    p.restore();
    if (wynik)
        *wynik = m;
    return 1;
}

// PDF pages to pictures ---------------------------------------------------------------------------

int ZapiszStronyPdfJakoJpeg(const QString& pdf, QStringList& nazwy, const QString& prefiks)
{
    QPdfDocument dokument;
    if (dokument.load(pdf) != QPdfDocument::Error::None || dokument.status() != QPdfDocument::Status::Ready)
        return 0;
    // A failure part way returns 0 but leaves the earlier pages' files on disk, with their names
    // already in nazwy.
    for (int n = 1; n <= dokument.pageCount(); ++n) {
        const QSizeF punkty = dokument.pagePointSize(n - 1);
        // A point is 1/72 inch, so two pixels per point; A4 comes out as 1191 x 1684.
        const QSize piksele(qRound(punkty.width() * 2), qRound(punkty.height() * 2));  // 144 dpi
        const QImage strona = dokument.render(n - 1, piksele);
        if (strona.isNull())
            return 0;
        // The page is rendered over transparency; JPEG would turn that black.
        QImage biala(strona.size(), QImage::Format_RGB32);
        biala.fill(Qt::white);
        {
            // The inner scope ends the painter before the image is changed further and saved.
            QPainter p(&biala);
            p.drawImage(0, 0, strona);
        }
        // 5669 dots per metre, which lets a reader of the JPEG recover the page's physical size.
        biala.setDotsPerMeterX(qRound(144 / 0.0254));
        biala.setDotsPerMeterY(qRound(144 / 0.0254));
        QByteArray jpeg;
        QBuffer bufor(&jpeg);
        bufor.open(QIODevice::WriteOnly);
        if (!biala.save(&bufor, "JPEG"))
            return 0;
        const QString nazwa = prefiks + QLatin1Char('_') + QString::number(n) + QStringLiteral(".jpeg");
        if (!ZapiszPlikCaly(nazwa, jpeg))
            return 0;
        nazwy << nazwa;
    }
    return 1;
}

// Pictures to a PDF -------------------------------------------------------------------------------

namespace {

// Walks the segments from the start marker to the scan, without decoding. Whatever breaks the walk
// returns with ok false, and WczytajDoPdf then lets Qt decode the picture instead. Sizes may be
// filled in even then, so ok has to be checked first.
NaglowekJpeg CzytajNaglowekJpeg(const QByteArray& d)
{
    NaglowekJpeg n;
    const auto bajt = [&](int i) { return static_cast<unsigned char>(d.at(i)); };
    if (d.size() < 4 || bajt(0) != 0xFF || bajt(1) != 0xD8)
        return n;
    bool mamySof = false;
    int i = 2;
    while (i + 4 <= d.size()) {
        if (bajt(i) != 0xFF)
            return n;
        const int znacznik = bajt(i + 1);
        if (znacznik == 0xFF) {  // fill bytes
            ++i;
            continue;
        }
        // The length is big-endian and counts its own two bytes but not the marker: 00 10 means
        // 16, and the next marker stands at i + 18.
        const int dlugosc = (bajt(i + 2) << 8) | bajt(i + 3);
        // Refusing a segment that runs past the data keeps the reads below within the array.
        if (dlugosc < 2 || i + 2 + dlugosc > d.size())
            return n;
        // The excluded three share the number range of the frame headers but carry no picture
        // size.
        const bool sof = znacznik >= 0xC0 && znacznik <= 0xCF && znacznik != 0xC4 && znacznik != 0xC8 && znacznik != 0xCC;
        // A length of 8 makes i + 9, the last byte read here, part of the segment.
        if (sof && dlugosc >= 8) {
            n.bity = bajt(i + 4);
            n.wysokosc = (bajt(i + 5) << 8) | bajt(i + 6);
            n.szerokosc = (bajt(i + 7) << 8) | bajt(i + 8);
            n.skladowe = bajt(i + 9);
            mamySof = true;
        } else if (znacznik == 0xEE && dlugosc >= 7 && d.mid(i + 4, 5) == "Adobe") {
            n.adobe = true;
        } else if (znacznik == 0xDA) {
            // The scan follows; a whole file ends with its end marker after it.
            const int koniec = d.lastIndexOf("\xFF\xD9");
            // An end marker inside an embedded thumbnail lies before the scan and does not count.
            // The depth and component limits match what WstawObraz can declare in the PDF.
            n.ok = mamySof && koniec > i && n.szerokosc > 0 && n.wysokosc > 0 && n.bity == 8
                   && (n.skladowe == 1 || n.skladowe == 3 || n.skladowe == 4);
            return n;
        }
        i += 2 + dlugosc;
    }
    return n;
}

// A quarter point per pixel makes 800 x 600 a page of 200 x 150 points. In mode 1 with orientation
// 3 the same picture gets a landscape sheet, while a square one stays portrait.
QSizeF RozmiarStrony(int trybRozmiaru, int orientacja, int w, int h)
{
    const QSizeF pionowa(SzerokoscA4Pt, WysokoscA4Pt);
    if (trybRozmiaru == 2)
        return QSizeF(w * 0.25, h * 0.25);
    if (trybRozmiaru == 1 && (orientacja == 2 || (orientacja == 3 && w > h)))
        return pionowa.transposed();
    return pionowa;
}

}  // namespace

// Expects a fresh Obraz: the samples branch does not clear jpeg, and WstawObraz takes a non-empty
// jpeg as the picture.
bool WczytajDoPdf(const QString& plik, Obraz& o)
{
    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray dane = f.readAll();
    const NaglowekJpeg n = CzytajNaglowekJpeg(dane);
    if (n.ok) {
        o.jpeg = dane;
        o.naglowek = n;
        o.szerokosc = n.szerokosc;
        o.wysokosc = n.wysokosc;
        return true;
    }
    QImage obraz = QImage::fromData(dane);
    if (obraz.isNull())
        return false;
    // RGB888 has no alpha, so transparency is blended onto white before the conversion.
    if (obraz.hasAlphaChannel()) {
        QImage biala(obraz.size(), QImage::Format_RGB32);
        biala.fill(Qt::white);
        QPainter p(&biala);
        p.drawImage(0, 0, obraz);
        p.end();
        obraz = biala;
    }
    o.probki = obraz.convertToFormat(QImage::Format_RGB888);
    o.szerokosc = o.probki.width();
    o.wysokosc = o.probki.height();
    return true;
}

void WstawObraz(PoDoFo::PdfImage& obraz, const Obraz& o)
{
    using namespace PoDoFo;
    if (!o.jpeg.isEmpty()) {
        const int sk = o.naglowek.skladowe;
        obraz.SetImageColorSpace(sk == 1 ? ePdfColorSpace_DeviceGray : sk == 4 ? ePdfColorSpace_DeviceCMYK : ePdfColorSpace_DeviceRGB);
        PdfDictionary& slownik = obraz.GetObject()->GetDictionary();
        // Raw data is stored without encoding, so the filter that decodes it has to be named by
        // hand.
        slownik.AddKey(PdfName::KeyFilter, PdfName("DCTDecode"));
        if (sk == 4 && o.naglowek.adobe) {
            // Pairs of 1 0, one per ink, tell the viewer to read the samples inverted.
            PdfArray odwrotne;
            for (int i = 0; i < 4; ++i) {
                odwrotne.push_back(PdfObject(static_cast<pdf_int64>(1)));
                odwrotne.push_back(PdfObject(static_cast<pdf_int64>(0)));
            }
            slownik.AddKey(PdfName("Decode"), odwrotne);
        }
        PdfMemoryInputStream strumien(o.jpeg.constData(), o.jpeg.size());
        obraz.SetImageDataRaw(o.szerokosc, o.wysokosc, 8, &strumien);
        return;
    }
    obraz.SetImageColorSpace(ePdfColorSpace_DeviceRGB);
    QByteArray probki;
    // Widened before multiplying: 30000 x 30000 x 3 does not fit in an int.
    probki.reserve(qsizetype(o.szerokosc) * o.wysokosc * 3);
    // QImage pads its lines to four bytes (5 pixels take 15 bytes but occupy 16), so the lines are
    // copied one by one without the padding.
    for (int y = 0; y < o.wysokosc; ++y)
        probki.append(reinterpret_cast<const char*>(o.probki.constScanLine(y)), qsizetype(o.szerokosc) * 3);
    PdfMemoryInputStream strumien(probki.constData(), probki.size());
    obraz.SetImageData(o.szerokosc, o.wysokosc, 8, &strumien);  // Flate: lossless
}

int UtworzPdfZObrazow(const QString& pdf, const QStringList& obrazy, int trybRozmiaru, int orientacja,
                      QStringList* nieczytelne)
{
    if (obrazy.isEmpty())
        return 0;
    // Every picture is read before anything is written: a scan is never stored short of a page.
    std::vector<Obraz> wczytane(obrazy.size());
    // The loop goes on past a failure, so that nieczytelne names all the unreadable pictures at
    // once.
    bool wszystkie = true;
    for (int i = 0; i < obrazy.size(); ++i) {
        if (!WczytajDoPdf(obrazy.at(i), wczytane[i])) {
            wszystkie = false;
            if (nieczytelne)
                *nieczytelne << obrazy.at(i);
        }
    }
    if (!wszystkie)
        return 0;

    QByteArray wynik;
    try {
        using namespace PoDoFo;
        // These switches are global to PoDoFo, not settings of this document.
        PdfError::EnableLogging(false);
        PdfError::EnableDebug(false);
        PdfMemDocument dokument;
        for (const Obraz& o : wczytane) {
            const QSizeF strona = RozmiarStrony(trybRozmiaru, orientacja, o.szerokosc, o.wysokosc);
            PdfPage* pdfStrona = dokument.CreatePage(PdfRect(0, 0, strona.width(), strona.height()));
            PdfImage obraz(&dokument);
            WstawObraz(obraz, o);
            // The smaller factor fits both sides, and enlarges small pictures too. 2000 x 1000 on
            // portrait A4 takes 0.2976 points per pixel, giving about 595.3 x 297.6 with 272.1
            // free above and below.
            const double skala = std::min(strona.width() / o.szerokosc, strona.height() / o.wysokosc);
            const double w = o.szerokosc * skala, h = o.wysokosc * skala;
            PdfPainter malarz;
            malarz.SetPage(pdfStrona);
            malarz.DrawImage((strona.width() - w) / 2, (strona.height() - h) / 2, &obraz, skala, skala);
            malarz.FinishPage();
        }
        PdfRefCountedBuffer bufor;
        PdfOutputDevice urzadzenie(&bufor);
        dokument.Write(&urzadzenie);
        // Copies the bytes out, since the buffer ends with the try block.
        wynik = QByteArray(bufor.GetBuffer(), qsizetype(urzadzenie.GetLength()));
    } catch (const PoDoFo::PdfError&) {
        // The target has not been touched yet, so a PoDoFo error leaves any file already there as
        // it was.
        return 0;
    }
    return ZapiszPlikCaly(pdf, wynik) ? 1 : 0;
}

}  // namespace mir::druk
