#pragma once
// The sqlcipher command-line tool (software we did not write) as an independent reader of our encrypted
// files. The key and the script go in on standard input, never on a command line.
#include <QtCore/QByteArray>
#include <QtCore/QString>

#include "common/UruchomProgram.h"

namespace wspolne {

/// The cipher parameters the data layer pins after every key (SQLCipher 3 values).
QByteArray ParametrySzyfru();

/// PRAGMA key with `klucz`, then the pinned parameters.
QByteArray SkryptKlucza(const QByteArray& klucz);

/// The program's loadable extension (PL_CI and the SQL functions) that the build puts beside the program.
QString RozszerzenieSql();
/// ".load" of that extension, for a script of the tool.
QByteArray ZaladujRozszerzenie();

/// The tool (-batch) on `plik` with `skrypt` as its input.
WynikProgramu Sqlcipher(const QString& plik, const QByteArray& skrypt, bool polaczoneKanaly = false,
                        int limitMs = 20000);

/// The tool on `plik` opened with `klucz` and the pinned parameters, then `sql`.
WynikProgramu SqlcipherZKluczem(const QString& plik, const QByteArray& klucz, const QByteArray& sql,
                                bool polaczoneKanaly = false);

}  // namespace wspolne
