#pragma once
// The PDF copy of a document: the header and the body cut into the same pages as on paper, under every
// page a line, the footer text on the left and the page numbers on the right; the scanned official forms
// as their page images alone.
#include "print/MalowanieStron.h"

#include <QtCore/QString>

#include <functional>

namespace mir {
class PytaniaIKomunikaty;
}

/// "file_temp_" followed by a new UUID in braces, the name of a temporary PDF copy.
QString NazwaPlikuTymczasowego();

/// Writes the document to `plik` (an empty name: a new temporary file in the user-files folder), for its
/// owner only, and opens it afterwards when asked. A document of text is put out beside the window's thread
/// under the wait window, with its progress by page and "Przerwij" (the windows not painted meanwhile): a
/// stopped one gives "" with nothing shown, no file written and an older file of that name as it was. Returns the path written, or "" after showing
/// "Wystąpił błąd z tworzeniem pliku PDF" through `komunikaty` (message boxes when null): no page, a
/// file that cannot be written (then with the path and the system's reason below), or a document of an
/// external PDF file, which is put out as that file.
QString ZapiszPodgladJakoPDF(const mir::druk::DokumentDoDruku& d, const QString& plik, bool otworz,
                             mir::PytaniaIKomunikaty* komunikaty = nullptr);

namespace mir::druk {

/// The sheet of the PDF in points for a page set-up: A4, landscape when the set-up is; a sheet narrower
/// than its left and right margins turns landscape, or, when even that is too narrow, becomes a landscape
/// sheet 842 points high and 1190 wide, or as wide as the left margin and twice the right one.
QSizeF ArkuszPdfPt(const UstawieniaStrony& s);

/// The PDF of the document (pages `od` to `doStrony`, clamped) as bytes; empty when there is no page or
/// painting fails. `krok`, when given, hears before each page how far the work got (0 to 1), and stops it
/// (empty) once it says false.
QByteArray DokumentJakoPdf(const DokumentDoDruku& d, int od = 1, int doStrony = 1 << 30,
                           const std::function<bool(double czesc)>& krok = {});

/// The pagination DokumentJakoPdf puts out: the document cut into the PDF's sheets. Made on the document's
/// thread.
UkladStron UkladPdf(const DokumentDoDruku& d);

/// DokumentJakoPdf of a pagination `u` made by UkladPdf: safe off the document's thread while no other thread
/// paints or changes the document.
QByteArray StronyJakoPdf(const DokumentDoDruku& d, const UkladStron& u, int od = 1, int doStrony = 1 << 30,
                         const std::function<bool(double czesc)>& krok = {});

/// `praca` on a thread of its own under the wait window saying `tekst` (ObokPodOknemPracy), the windows not
/// painted meanwhile, as painting reads the document (its layout, its pictures) that the work paints: true when
/// "Przerwij" was pressed. In place, with no step, for a document of page images or a fixed layout and off the
/// window's thread.
bool ObokDokumentu(const DokumentDoDruku& d, const QString& tekst,
                   const std::function<void(const std::function<bool(double czesc)>&)>& praca);

}  // namespace mir::druk
