#pragma once
// The laboratory results table of one patient: its test rows, its stored text and what the table keeps
// between its uses.
//
// Stored text: name/value lines ("name=value", CR LF), names compared without regard to letter case, the
// first line of a name counting. "K" is the number of result columns; "<c>_<r>" the cell of result column c
// (1 … K) and row r, row 0 being the column's date and rows 1 … the tests; "N_<r>" the name of the test of
// row r, written for every row holding a result, so that results follow their tests when the list of extra
// tests is reordered or shortened. Texts written before the names were kept place results by row number.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace mir {

/// The test rows the table hides, set at module launch from the stored comma-delimited setting.
QStringList& UkryteWierszeBadanLab();

/// The header of a result column without a date.
inline QString PustaDataBadanLab() { return QStringLiteral("- data -"); }

/// The built-in tests, in the order their rows are stored.
const QStringList& BadaniaLabWbudowane();
/// The table's test rows: the built-in tests, then the extra tests of the settings, one a line, trimmed.
QStringList ListaBadanLab(const QString& dodatkowe);

/// A table as the dialog shows it.
struct ZestawienieBadanLab {
    /// The names of the test rows 1 … n: the current list, then the stored tests it no longer holds.
    QStringList Badania;
    /// The result columns; each holds Badania.size() + 1 cells, cell 0 the column's date text.
    QList<QStringList> Kolumny;
};

/// The table of a stored text over the current test list. At least one result column; an empty date
/// reads as PustaDataBadanLab. A stored row named after a test of the list lands in that test's row; a
/// row without a name in its own row; a row whose test is gone, or whose row the list no longer has, in a
/// row added after the list, under its stored name.
ZestawienieBadanLab CzytajZestawienieBadanLab(const QString& tekst, const QStringList& badania);

/// The stored text: "K", the non-empty cells column by column and row by row, then the name of every row
/// holding a result. Line breaks inside a cell become spaces.
QString ZapiszZestawienieBadanLab(const ZestawienieBadanLab& zestawienie);

/// A plain table for the printout: rows separated by CR LF, cells by TAB; tabs and line breaks inside a
/// cell become spaces.
QString TabelaTekstowa(const QList<QStringList>& wiersze);

}  // namespace mir
