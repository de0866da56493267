#pragma once
// The texts the visit window hands the sending window for an SMS, and the attachment name of a sent document.
#include <QtCore/QString>

namespace mir::wizyta {

/// The recommendations as an SMS: every "-" removed (the blanks around it stay), trimmed.
QString ZaleceniaSMS(const QString& zalecenia);

/// "Kody do wystawionych recept\r\n" and the prescription codes of `zalecenia`, one per line, sorted and
/// without repeats: each "PIN" with the six characters after it. Empty when the text holds none.
QString KodyReceptSMS(const QString& zalecenia);

/// The attachment name of a sent document: only the letters A to Z lowered, Polish capitals kept.
QString NazwaZalacznikaDokumentu(const QString& nazwa);

}  // namespace mir::wizyta
