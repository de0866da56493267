#pragma once
// The export of a whole table (the visits or the patients) to a CSV file, from the settings window.
#include "shell/EksportCSV.h"

namespace mir::statystyki {

/// The rows of `tabela`, every column as the table declares it, written to `plik`: the patients in the order of
/// their names, the visits from the latest. Each row is read once, by a slice of the rows' own numbers, as it is
/// when its slice is read, however other stations change it (a surname, a date) meanwhile; the file then gets
/// them in that order. While the file is written the rows are held in the reading connection's temporary table,
/// which is in memory (never in an unencrypted file): about as much memory as the table takes in the database.
/// The connection is only read.
WynikEksportuCSV EksportujTabeleCSV(DbConnection& db, TabelaCSV tabela, const QString& plik, const WariantCSV& wariant);

}  // namespace mir::statystyki
