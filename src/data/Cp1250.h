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
/// Decided line by line (a line ends after LF): a line of valid UTF-8 is UTF-8, any other is CP1250.
QString ZUtf8LubCp1250(const QByteArray& bajty);

}  // namespace mir
