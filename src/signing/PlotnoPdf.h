#pragma once
// The one place that talks to the PDF library. Everything above it works in points with the origin at the
// page's top-left corner and y growing downward; the library's bottom-left origin and its API (which the
// next major version breaks) stay inside this file's source. Nothing here throws: a failure of the library
// comes back as a false, a 0 id or nothing drawn.
#include <QtCore/QByteArray>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>

namespace mir::pdf {

class PlotnoPdf {
public:
    PlotnoPdf();
    ~PlotnoPdf();
    PlotnoPdf(const PlotnoPdf&) = delete;
    PlotnoPdf& operator=(const PlotnoPdf&) = delete;

    /// Appends a page of the size in points and selects it.
    void NowaStrona(double szerokosc, double wysokosc);
    int LiczbaStron() const;
    /// Selects page `nr` (from 1); an unknown number leaves the selection as it was.
    void WybierzStrone(int nr);
    /// The selected page, from 1; 0 before the first page.
    int WybranaStrona() const;
    /// Gives the selected page this size in points.
    void UstawRozmiarStrony(double szerokosc, double wysokosc);
    double SzerokoscStrony() const;
    double WysokoscStrony() const;

    /// Loads the TrueType file as a font embedded as an Identity-H subset of the glyphs drawn with it (with a
    /// ToUnicode map, so the text reads back), and selects it. The id, or 0 when the file cannot be used.
    int DodajCzcionke(const QString& plikTtf);
    /// Selects a font by id; false for an unknown id.
    bool WybierzCzcionke(int id);
    int Czcionka() const;
    void UstawRozmiarCzcionki(double punkty);
    double RozmiarCzcionki() const;

    /// Width of one line of text in the selected font and size; 0 without a font.
    double SzerokoscTekstu(const QString& tekst) const;
    /// Height of one line in the selected font and size.
    double WysokoscLinii() const;
    /// The lines the text takes in a box `szerokosc` wide: line breaks (CR LF, LF, CR) are kept, lines
    /// break at blanks (never at a no-break space), a word wider than the box is cut between characters,
    /// at least one character a line. An empty text is one empty line. Measuring and drawing both use it,
    /// so a measured block is exactly as tall as the drawn one.
    QStringList LamTekst(const QString& tekst, double szerokosc) const;
    /// Draws the text wrapped in the box, top-aligned, each line aligned 0 left, 1 centre, 2 right; lines
    /// below the box's bottom are left out, but the first line is always drawn. The number of lines drawn.
    int RysujTekstWRamce(double x, double y, double szerokosc, double wysokosc, const QString& tekst,
                         int wyrownanie);

    /// Colours as red, green and blue from 0 to 1.
    void UstawKolorTekstu(double r, double g, double b);
    void UstawKolorLinii(double r, double g, double b);
    void UstawKolorWypelnienia(double r, double g, double b);
    void UstawGruboscLinii(double punkty);

    void RysujProstokat(double x, double y, double szerokosc, double wysokosc, bool wypelnij, bool obrysuj);
    /// (x, y) is the centre.
    void RysujKolo(double x, double y, double promien, bool wypelnij, bool obrysuj);
    void RysujLinie(double x1, double y1, double x2, double y2);

    /// Adds a picture of any format Qt reads (a JPEG as it is, others losslessly). The id, or 0 when the
    /// file is missing or no reader decodes it.
    int DodajObraz(const QString& plik);
    /// The picture's size in pixels; empty for an unknown id.
    QSize RozmiarObrazu(int id) const;
    /// Draws the picture stretched over the box whose top-left corner is (x, y).
    void RysujObraz(int id, double x, double y, double szerokosc, double wysokosc);

    /// The whole document as PDF bytes; false when the library fails.
    bool Zapisz(QByteArray& wynik);

private:
    struct Dane;
    std::unique_ptr<Dane> d;
};

}  // namespace mir::pdf
