#pragma once
// A picture file made ready for a PoDoFo image: a JPEG goes in byte for byte, any other picture Qt reads
// (BMP, PNG, GIF, ...) as lossless RGB samples on white. Only code that links PoDoFo includes this.
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtGui/QImage>

namespace PoDoFo {
class PdfImage;
}

namespace mir::druk {

/// What a JPEG file's headers say; enough to store its bytes as they are.
struct NaglowekJpeg {
    bool ok = false;
    int szerokosc = 0, wysokosc = 0, skladowe = 0, bity = 0;
    bool adobe = false;  // an APP14 "Adobe" segment: CMYK is stored inverted
};

/// One picture ready for the PDF: either a JPEG's own bytes or raw RGB samples.
struct Obraz {
    int szerokosc = 0, wysokosc = 0;
    QByteArray jpeg;
    NaglowekJpeg naglowek;
    QImage probki;
};

/// Reads the picture file; false for a missing file or one no image reader decodes.
bool WczytajDoPdf(const QString& plik, Obraz& o);

/// Fills the PoDoFo image with the picture's data.
void WstawObraz(PoDoFo::PdfImage& obraz, const Obraz& o);

}  // namespace mir::druk
