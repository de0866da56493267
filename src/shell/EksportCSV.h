#pragma once
// Export of the patient or visit table to a CSV file, the way the administration page writes it.
//
// Layout (every line ended by CR LF):
//   "LP";'NAZWISKO';'IMIE';...          title line, also when the table is empty
//   "1";"Kowalski";"Jan";...            one line per row, numbered from 1
// Column names are upper case in single quotes, values in double quotes (the quote character inside
// doubled), so a value may hold the separator or a line break. The columns lekarzprowadzacy and
// ubez_data are left out. The four variants: CP1250 or UTF-8 with a byte-order mark, ';' or ','.
// A stored text that a spreadsheet would take for a formula ("=1+1", "+48 ...") gets a leading apostrophe
// (KomorkaCSV); numbers, dates and truth values the program writes from typed columns stay as they are.
//
// Rows are written as they are read (in parts, or from a statement), and the writer holds none of them: what
// sits in memory is only what the read itself holds (statystyki::EksportujTabeleCSV). The file is written through a temporary file (data/ZapisPliku.h) and put in
// place only when whole: a failed export leaves no half-written file and keeps one that was there before.
#include <QtCore/QChar>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "data/db/OdczytCzesciami.h"

namespace mir {

class DbConnection;

/// One entry of the save dialog's filter.
struct WariantCSV {
    bool Utf8 = false;   ///< UTF-8 with a byte-order mark; else CP1250
    QChar Separator = QLatin1Char(';');
};

/// The filter entries of the save dialog, in their order (entry 1 first).
QStringList FiltryEksportuCSV();
/// The variant of a filter entry 1..4; any other number gives entry 1's.
WariantCSV WariantEksportuCSV(int wpis);

/// Which table the export button's tag chooses: 1 visits, 2 patients.
enum class TabelaCSV { Wizyty = 1, Pacjenci = 2 };
/// The statement whose rows are exported.
QString ZapytanieEksportuCSV(TabelaCSV tabela);

/// Left out of every export (names compared in lower case).
bool KolumnaPominietaCSV(const QString& nazwa);
/// The title line without its line end: "LP" then each name upper-cased in single quotes.
QString LiniaTytulowaCSV(const QStringList& kolumny, QChar separator);
/// A data line without its line end: the row number then each value, all in double quotes.
QString LiniaDanychCSV(qint64 lp, const QStringList& wartosci, QChar separator);
/// A column's text as the export writes it: the empty date mask "  -  -    " becomes empty, and a
/// notes column holding a description form ("FORM_OPIS") becomes its four parts joined by " | ".
QString WartoscDoCSV(const QString& kolumna, const QString& tekst);

struct WynikEksportuCSV {
    bool Sukces = false;
    qint64 Wiersze = 0;   ///< data rows written (0: the file holds the title line only)
    QString Blad;         ///< why it failed
};

/// Writes the rows of `z` read in parts from `db` (their columns as the statement gives them). The connection is
/// only read. The table exports (TabelaCSV) are statystyki::EksportujTabeleCSV.
WynikEksportuCSV EksportujCzesciamiCSV(DbConnection& db, const OdczytCzesciami::Zapytanie& z, const QString& plik,
                                       const WariantCSV& wariant);
/// The same for any statement (for tests and other tables).
WynikEksportuCSV EksportujZapytanieCSV(DbConnection& db, const QString& sql, const QString& plik,
                                       const WariantCSV& wariant);

}  // namespace mir
