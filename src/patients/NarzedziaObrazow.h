#pragma once
// Two picture helpers shared by the picture code of several parts of the program.
#include <QtCore/QString>

namespace mir {

/// True when the text begins with "http://", "ftp://", "https://" or "ftps://" in any letter case; a
/// scheme with nothing after it counts, an address without one (or with a leading blank) does not.
bool CzyLink(const QString& tekst);

/// Turns or mirrors the picture `zrodlo` and saves it to `cel` as PNG (`jakoPng`) or JPEG. Codes: 1 a
/// quarter turn clockwise, 2 anticlockwise, 3 a half turn, 4 mirrored left to right, 5 top to bottom,
/// 6 both mirrors; 10 and any other code save it unchanged. `szerokosc` and `wysokosc` get the saved
/// picture's size, 0 on failure. The target is replaced only by a whole new file, so a failed save
/// spoils neither it nor the source when both are one file.
bool ObrocObraz(bool jakoPng, const QString& zrodlo, int kod, const QString& cel, int& szerokosc, int& wysokosc);

}  // namespace mir
