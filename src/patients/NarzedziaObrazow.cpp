#include "patients/NarzedziaObrazow.h"

#include "data/util/ZapisPliku.h"

#include <QtCore/QBuffer>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtGui/QImageWriter>
#include <QtGui/QTransform>

namespace mir {

bool CzyLink(const QString& tekst)
{
    const QString t = tekst.toUpper();
    for (const char* s : {"HTTP://", "FTP://", "HTTPS://", "FTPS://"})
        if (t.startsWith(QLatin1String(s)))
            return true;
    return false;
}

bool ObrocObraz(bool jakoPng, const QString& zrodlo, int kod, const QString& cel, int& szerokosc, int& wysokosc)
{
    szerokosc = wysokosc = 0;
    QImage obraz = QImageReader(zrodlo).read();
    if (obraz.width() == 0 || obraz.height() == 0)
        return false;
    switch (kod) {
    case 1:
        obraz = obraz.transformed(QTransform().rotate(90));
        break;
    case 2:
        obraz = obraz.transformed(QTransform().rotate(270));
        break;
    case 3:
    case 6:  // both mirrors are a half turn
        obraz = obraz.mirrored(true, true);
        break;
    case 4:
        obraz = obraz.mirrored(true, false);
        break;
    case 5:
        obraz = obraz.mirrored(false, true);
        break;
    default:  // 10 and unknown codes: only saved again
        break;
    }
    QByteArray dane;
    QBuffer bufor(&dane);
    bufor.open(QIODevice::WriteOnly);
    QImageWriter pisarz(&bufor, jakoPng ? "png" : "jpeg");
    if (!jakoPng)
        pisarz.setQuality(75);  // the usual default of JPEG encoders, named so it cannot drift
    if (!pisarz.write(obraz))
        return false;
    // Encoded whole in memory first: the target (perhaps the source itself) is replaced only by a
    // complete file.
    if (!ZapiszPlikCaly(cel, dane, nullptr, ZapisPliku::TrybIstniejacego))
        return false;
    szerokosc = obraz.width();
    wysokosc = obraz.height();
    return true;
}

}  // namespace mir
