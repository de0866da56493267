#pragma once
// Windows-1250 ("ANSI" Polish) bytes, for the few places that need 8-bit text
// (MD5 input, ANSI CSV, outside programs' clipboard texts).
#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace mir {

/// Text as CP1250 bytes; a character with no CP1250 form becomes '?'.
QByteArray NaCp1250(const QString& tekst);
/// CP1250 bytes as text (every byte has a meaning, so nothing fails).
QString ZCp1250(const QByteArray& bajty);
/// UTF-8 when the bytes are valid UTF-8, otherwise CP1250.
QString ZUtf8LubCp1250(const QByteArray& bajty);

}  // namespace mir
