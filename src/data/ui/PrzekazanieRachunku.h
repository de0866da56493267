#pragma once
// The bill's road to the invoicing program, one for every window that hands a bill over: the text goes on the
// clipboard, marked for clipboard managers to leave out of their history, the program runs and is waited
// for, and once it has ended the bill leaves the clipboard unless something else has replaced it.
#include "data/ui/OczekiwanieNaProgram.h"

#include <QtCore/QString>

#include <functional>

class QMimeData;

namespace mir {

/// The format that asks clipboard managers to keep the data out of their history.
inline constexpr const char* kFormatPominHistorie = "x-kde-passwordManagerHint";

/// The clipboard data of a bill: the text (offered as Unicode) and the history mark.
QMimeData* DaneSchowkaRachunku(const QString& tekst);

/// Runs the invoicing program with `tekst` on the clipboard. `uruchom` starts the program and waits
/// (UruchomIZaczekaj with its options, or a caller's replacement); the clipboard is emptied after the program's
/// end, also when it could not start, when it still holds this bill.
WynikOczekiwania PrzekazRachunek(const QString& tekst,
                                 const std::function<WynikOczekiwania(const OpcjeOczekiwania&)>& uruchom);

}  // namespace mir
