#pragma once
// The collation and SQL functions registered on every connection.
//
// PL_CI: Polish alphabetical order (a ą b c ć d e ę ... z ź ż), case-insensitive; letters of other languages
// with accents sort with their base letter and after it; digits before letters, other signs before digits.
// like(): case-insensitive for every alphabet, '%' and '_' wildcards, optional ESCAPE.
// upper(), lower(): Unicode-aware. Jet names: len, ucase, lcase, nz, iif.
// Stored dates read as the program reads them (a number is a day number, text any form TekstNaDataCzas takes;
// NULL for anything else): czas_mir(x) gives "yyyy-MM-dd HH:mm:ss", dlugosc_mir(od, do) the whole seconds
// between two (SekundyMiedzy), koniec_mir(od, sekundy) the time that many seconds after `od`.
//
// A custom like() keeps SQLite from using an index for `LIKE 'abc%'`. For prefix searches on an indexed
// PL_CI column use WarunekPrefiksu: it adds a range `col >= ? AND col < ?` that the index serves, plus the
// exact LIKE as a filter on the rows of that range.
#include <QtCore/QString>
#include <QtCore/QVariantList>

struct sqlite3;

namespace mir {

/// PL_CI comparison (<0, 0, >0).
int PorownajPlCi(const QString& a, const QString& b);
int PorownajPlCiUtf8(const char* a, int na, const char* b, int nb);
/// Registers PL_CI and the functions on a connection; false on failure.
bool ZarejestrujFunkcjeSql(sqlite3* db);

/// The like() of our SQL: case-insensitive, '%' and '_', `escape` (null = none) before a literal wildcard.
bool LikePlCi(const QString& wzorzec, const QString& tekst, QChar escape = QChar());
/// A user's text made literal for LIKE ... ESCAPE '\'.
QString EscapujLike(const QString& tekst);

/// `od <= x < przed` under PL_CI holds for every x that begins with the prefix (ignoring case).
struct ZakresPrefiksu {
    QString od;
    QString przed;
};
ZakresPrefiksu ZakresDlaPrefiksu(const QString& prefiks);
/// "(col >= ? AND col < ? AND col LIKE ? ESCAPE '\')" with its three values appended to `parametry`.
/// `kolumna` is a column name written by the program (letters, digits, '_' and '.'), never user text.
QString WarunekPrefiksu(const QString& kolumna, const QString& prefiks, QVariantList& parametry);

}  // namespace mir
