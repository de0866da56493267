#pragma once
// A CSV file as LibreOffice Calc reads it, to see what a spreadsheet makes of what the program writes: the
// file is converted headless to a flat OpenDocument sheet and its cells read back, each with the formula
// Calc stored for it, if any.
#include <QtCore/QList>
#include <QtCore/QString>

namespace wspolne {

struct KomorkaArkusza {
    QString tekst;    ///< as Calc shows it
    QString formula;  ///< "" unless Calc took the cell for a formula
    QString typ;      ///< office:value-type ("string", "float", ...), "" for an empty cell
};

/// The rows of `plik` read by Calc with `separator` and double quotes around fields, UTF-8 or CP1250. A
/// conversion that fails fails the test and gives no rows.
QList<QList<KomorkaArkusza>> ArkuszZCSV(const QString& plik, QChar separator, bool utf8);

}  // namespace wspolne
