#pragma once
// One page-paint routine for the preview, the printer and the PDF: the page image behind the page, the
// header, the body's slice with the paragraph borders our styles draw, the footer and, for fixed layouts,
// the painter that draws the form. Every target is painted in the pixels of the 96-dpi layout, the painter
// scaled to the device, so a page looks the same wherever it goes.
#include "print/Paginacja.h"
#include "print/TFormCreateWydruk.h"

#include <QtCore/QStringList>

#include <functional>

class QPainter;
class QPaintDevice;
class QPrinter;

namespace mir::druk {

/// What is painted: the documents and the fields of the document form the page painter reads, as the
/// form held them when the document was put out.
struct DokumentDoDruku {
    QTextDocument* Tresc = nullptr;
    QTextDocument* Naglowek = nullptr;
    UstawieniaStrony Strona;
    QStringList Stopka;  ///< the footer lines
    bool TrybZaswiadczeniaN9N14 = false;
    bool WzorN9 = false;
    bool TrybZleceniaWyrobow = false;
    bool TrybZaswiadczeniaNiepelnosprawnosc = false;
    bool TrybPlikuPDF = false;
    QStringList ListaObrazowStron;  ///< full paths of the external PDF's page images
    bool TrybRecepty = false;
    int RodzajDruku = 0;
    TFormCreateWydruk* Forma = nullptr;  ///< the form whose fields a fixed layout's painter reads

    /// Any of the five page-image modes.
    bool ZObrazowStron() const
    {
        return TrybZaswiadczeniaN9N14 || TrybZleceniaWyrobow || TrybZaswiadczeniaNiepelnosprawnosc || TrybPlikuPDF;
    }
};

/// The document held by the form.
DokumentDoDruku DokumentFormy(TFormCreateWydruk& forma);

/// Pagination of a document to print, on its own page set-up.
UkladStron PaginujDokument(const DokumentDoDruku& d);

enum class CelStrony { Podglad, Drukarka, PDF };

/// The full path of the picture printed behind page `strona` (from 1), or "" when the document has none.
/// Official forms come from the user-files folder under the names their builders write; the disability
/// certificate wins over the medical-devices order when both flags are on.
QString PlikObrazuStrony(const DokumentDoDruku& d, int strona);
/// The page images of pages 1 to `liczbaStron` that are missing or unreadable, each name once.
QStringList BrakujaceObrazyStron(const DokumentDoDruku& d, int liczbaStron);

/// The file of page `n` (from 1) of the official form with page-file prefix `prefiks` ("zlecenie", "n9",
/// "n14", "zl") in the user-files folder: the printed one, read behind the page, or with `rysowana` the
/// page as its builder drew it.
QString PlikStronyFormularza(const QString& prefiks, int n, bool rysowana);
/// Removes the drawn and the printed files of pages 1 to `stron` of the form; they hold the patient's data
/// and outlive no printout. Absent files are no error.
void UsunStronyFormularza(const QString& prefiks, int stron);
/// The same for every official form: at exit.
void UsunStronyWszystkichFormularzy();

/// Draws a form of fixed layout on one page. The painter's unit is the millimetre, its origin the sheet's
/// top-left corner.
using MalarzUkladuStalego = std::function<void(QPainter& mm, int strona)>;
/// The painter of fixed layout `rodzajDruku` (1 prescription, 2 and 3 referrals, 4 laboratory referral);
/// an empty function removes it.
void ZarejestrujUkladStaly(int rodzajDruku, MalarzUkladuStalego malarz);

/// The form of the fixed-layout page being painted (the program's form when the document names none).
TFormCreateWydruk& FormaUkladuStalego();

/// Scales a painter on `urzadzenie` so that one unit is one layout pixel (1/96 inch) from the device's
/// origin.
void SkalujDoUkladu(QPainter& p, const QPaintDevice& urzadzenie);

/// A QFont for drawing text of `punkty` points with a painter scaled by SkalujDoUkladu.
QFont CzcionkaNaMalarzu(const QPainter& p, QFont f, double punkty);

/// What is drawn behind and around the body of page `strona` (from 1) of `liczbaStron`: the page image,
/// the footer with its line and the page numbers as the settings ask, or the fixed layout. The painter is
/// scaled by SkalujDoUkladu with its origin at the sheet's corner.
void MalujTloIStopke(QPainter& p, const DokumentDoDruku& d, const UkladStron& u, int strona, CelStrony cel);

/// The header and the body's slice of page `strona`, with the paragraph borders.
void MalujTresc(QPainter& p, const UkladStron& u, int strona);

/// The whole page for the preview or the printer: MalujTloIStopke, then MalujTresc. The PDF has its own
/// footer (EksportPDF) and calls the two parts itself.
void MalujStrone(QPainter& p, const DokumentDoDruku& d, const UkladStron& u, int strona, CelStrony cel);

/// Page `strona` of `po`, the pages of a growing report given anew (UkladStron::ZmienioneOd), paints as that of
/// `przed`, the pages given the time before, did: the preview need not paint it again.
bool StronaJakPrzed(const UkladStron& przed, const UkladStron& po, int strona);

/// Prints pages `od` to `doStrony` (from 1, clamped to the document) on a printer set to the document's
/// sheet; false when the printer cannot be opened or there is no page. `krok`, when given, hears before each
/// page how far the work got (0 to 1), and stops it (false) once it says false. A printer that writes a file
/// (its output file name set) has printed only when that file is a whole PDF: Qt's engine drops what it could
/// not write (a full disk) and still ends well. Otherwise false, with the Polish reason ("Brak miejsca na
/// dysku.") in `powod`.
bool DrukujStrony(QPrinter& drukarka, const DokumentDoDruku& d, const UkladStron& u, int od, int doStrony,
                  const std::function<bool(double czesc)>& krok = {}, QString* powod = nullptr);

/// Whether `plik` holds a whole PDF as Qt's engine writes it: its end marker after startxref, the offset there
/// leading to the cross-reference table, and every object the table lists beginning where the table says. A
/// write that failed part way leaves bytes missing, and every offset after them points elsewhere. False with
/// the Polish reason of the failed write in `powod` (what a write to the file's disk says now).
bool PlikPdfCaly(const QString& plik, QString* powod = nullptr);

}  // namespace mir::druk
