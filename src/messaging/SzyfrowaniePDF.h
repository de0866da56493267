#pragma once
// Password-protected copies of PDF documents: AES-256 (revision 6), printing at low and full quality
// allowed and nothing else. The password given opens the copy; the owner password is random and
// forgotten at once, so nobody who opens the copy gets owner rights over these permissions.
#include <QtCore/QString>

namespace mir {

/// Writes an encrypted copy of the PDF `wejscie` to `wyjscie` (through a temporary file renamed when whole,
/// mode 0600) with `haslo` as the password that opens it. False, with no copy written, for an empty
/// password, a source that cannot be read, is no PDF or is itself password-protected, and a copy that
/// cannot be written.
bool SzyfrujPDF(const QString& wejscie, const QString& wyjscie, const QString& haslo);

}  // namespace mir
