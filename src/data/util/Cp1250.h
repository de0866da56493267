#pragma once
// Windows-1250 ("ANSI" Polish) bytes, for the few places that need 8-bit text
// (MD5 input, ANSI CSV, outside programs' clipboard texts).
#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>

namespace mir {

/// Text as CP1250 bytes; a character with no CP1250 form becomes '?'.
QByteArray NaCp1250(const QString& tekst);
/// The text with every character CP1250 cannot hold written as an HTML character reference ("&#1046;"), so
/// that a page saved in CP1250 loses nothing (markup is ASCII, which CP1250 holds).
QString OdwolaniaPozaCp1250(const QString& tekst);
/// CP1250 bytes as text (every byte has a meaning, so nothing fails).
QString ZCp1250(const QByteArray& bajty);
/// Decided line by line (a line ends after LF): a line of valid UTF-8 is UTF-8, any other is CP1250.
QString ZUtf8LubCp1250(const QByteArray& bajty);
/// The text of bytes that begin with a byte-order mark (UTF-8, UTF-16 LE or BE), the mark left out; nothing
/// when they begin with none, so that the caller chooses how to read them.
std::optional<QString> ZZnacznikiemBom(const QByteArray& bajty);

}  // namespace mir
