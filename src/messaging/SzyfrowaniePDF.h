#pragma once
// Password-protected copies of PDF attachments. The copy opens only with the password and allows printing
// alone: AES-256 (revision 6), printing at low and full quality, no copying, changes, notes, form filling,
// extraction or assembly. The owner password is random and forgotten at once, so nobody who opens the copy
// with the password the patient was given gets owner rights over these permissions.
//
// Copies never lie beside their source, where a file of the same name may be another document of the
// patient: each one gets a folder of its own inside a folder of this run that only its owner may enter and
// that is removed when the program ends.
#include <QtCore/QString>

namespace mir {

/// Writes an encrypted copy of the PDF `wejscie` to `wyjscie` (through a temporary file renamed when whole,
/// mode 0600) with `haslo` as the password that opens it. False, with no copy written, for an empty
/// password, a source that cannot be read, is no PDF or is itself password-protected, and a copy that
/// cannot be written.
bool SzyfrujPDF(const QString& wejscie, const QString& wyjscie, const QString& haslo);

/// A new path for the protected copy of `zrodlo`: the source's file name with "_protected.pdf" in place of
/// its extension, in a new folder of its own (0700) inside this run's private folder. "" when the folder
/// cannot be made.
QString KopiaChroniona(const QString& zrodlo);

/// Deletes a copy that KopiaChroniona named, with its folder, once it has been sent or read. Any other path
/// is left alone.
void UsunKopieChroniona(const QString& kopia);

}  // namespace mir
