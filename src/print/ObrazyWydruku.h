#pragma once
// Drawing picture files onto any canvas, turning them, and moving between PDF pages and pictures. None of
// these keep state; each reports failure through its result.
#include "data/uslugi/UslugiWydrukow.h"

#include <QtCore/QByteArray>
#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtCore/QStringList>

class QPainter;

namespace mir::druk {

/// The position of `mime` in QImageWriter::supportedMimeTypes(), compared exactly (letter case counts),
/// or -1; `format` receives the writer's format name for it (empty with -1).
int PobierzClsidKodera(const QString& mime, QByteArray& format);

/// Saves the picture `zrodlo` turned by `kod` to `cel` as JPEG of the default quality: 1 a quarter turn
/// clockwise, 2 anticlockwise, 3 a half turn, 4 mirrored left to right, 5 top to bottom; any other code
/// saves it unchanged. 1 done, 0 for an unreadable or empty picture or a failed save; the target (which
/// may be the source) is only ever replaced by a whole new file.
int ObrocObrazJpeg(const QString& zrodlo, int kod, const QString& cel);

/// Draws the whole picture stretched into (lewy, gorny, szerokosc, wysokosc); a width or height of 0 takes
/// the picture's own. `wysokoscObrazu` receives the picture's height. An empty name fills the rectangle
/// white and gives 1; a missing or unreadable file draws nothing and gives 0.
int RysujObraz(QPainter& p, const QString& plik, int szerokosc, int wysokosc, double lewy, double gorny,
               double* wysokoscObrazu = nullptr);

/// Draws the picture into (0, 0, szerokosc, wysokosc) keeping its proportions: at the top, and centred
/// across only when the height limits it; the rest is left unpainted. An empty name fills the rectangle
/// white (1); a missing or unreadable file gives 0.
int RysujObrazDopasowany(QPainter& p, const QString& plik, int szerokosc, int wysokosc);

/// A thumbnail of the picture within `prostokat` less `margines` on each side, fitted as by
/// RysujObrazDopasowany from the rectangle's top-left corner. Without `pelnaJakosc` a thumbnail made at
/// the drawn size is drawn, with it the whole picture is scaled smoothly. `ramka` outlines the drawn
/// picture in grey. An empty or unreadable picture gives a white box with a grey outline over a soft
/// shadow, and 0; a drawn picture gives 1.
int RysujMiniature(QPainter& p, const QRect& prostokat, int margines, const QString& plik, bool pelnaJakosc,
                   MiniaturaObrazu* wynik, bool ramka);

/// Renders every page of the PDF file at 144 dpi to prefix + "_" + n + ".jpeg" (n from 1; an existing
/// file is replaced) and appends the names to `nazwy` in page order. 0 and no picture when the file
/// cannot be opened (missing, damaged, or locked by a password).
int ZapiszStronyPdfJakoJpeg(const QString& pdf, QStringList& nazwy, const QString& prefiks);

/// Width and height of A4 in points.
constexpr double SzerokoscA4Pt = 595.275590551181;
constexpr double WysokoscA4Pt = 841.8897637795276;

/// Writes one PDF page per picture, in order. The page: with `trybRozmiaru` 1, A4 portrait for
/// `orientacja` 1, landscape for 2, and for 3 landscape for pictures wider than tall; with 2 a quarter
/// point per pixel; otherwise A4 portrait. Each picture is fitted into its page, centred, proportions
/// kept. A JPEG file goes in byte for byte; any other picture is stored losslessly. 1 done; 0 and no
/// file written for an empty list, an unreadable picture (its name appended to `nieczytelne`) or a
/// failed write. The file is created for its owner only and replaces the target whole.
int UtworzPdfZObrazow(const QString& pdf, const QStringList& obrazy, int trybRozmiaru, int orientacja,
                      QStringList* nieczytelne = nullptr);

}  // namespace mir::druk
