#pragma once
// Readable text of a stored visit description. The description holds either free text or the form text
// of one of the visit window's variant pages (FORM_TYPE "FORM_GIN" gynaecology, "FORM_OPIS2"
// examination/advice, "FORM_KOSM" cosmetology); a form text becomes labelled lines of its fields.
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "data/raport/RaportForm.h"

namespace mir {

/// Parses tekst into form (callers pass BiezacyRaport, which then keeps the parsed fields) and returns
/// the description lines, each followed by CR LF, the whole trimmed of characters at or below the space.
/// Free text (no FORM_TYPE) passes through; a FORM_TYPE of any other kind gives "".
/// oznaczNaglowki: each heading line of the "FORM_OPIS2" variant begins with "#", the printout's mark
/// for its heading style. linie, when given, receives the produced lines untrimmed (an entry may hold
/// several lines).
QString OpisFormularzaGinekologicznego(RaportForm& form, const QString& tekst, bool oznaczNaglowki = false,
                                       QStringList* linie = nullptr);

}  // namespace mir
