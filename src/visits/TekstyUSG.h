#pragma once
// The built-in ultrasound descriptions of the gynaecological examination, one per kind of examination.
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace mir::wizyta {

/// The five kinds, in the order the kind list offers them.
const QStringList& RodzajeUSG();

/// The lines of the kind's built-in text (blanks at line ends kept); empty for a text that names no kind
/// (compared exactly).
QStringList LinieUSG(const QString& rodzaj);

/// The kind's built-in text, lines joined by CR LF; "" for an unknown kind.
QString TekstUSG(const QString& rodzaj);

/// Whether `tekst` (any line breaks) is empty or one of the built-in texts: such a description may be
/// replaced without asking.
bool OpisUSGDoZastapienia(const QString& tekst);

}  // namespace mir::wizyta
