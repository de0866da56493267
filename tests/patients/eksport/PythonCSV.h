#pragma once
// CSV files read by Python's csv module, a reader this program did not write.
#include "common/PythonCSV.h"

namespace eksport_test {

/// The rows of a CSV file as Python's csv reader gives them (encoding utf-8-sig, so a byte-order mark is
/// not part of the first field).
inline QList<QStringList> CzytajCSVPythonem(const QString& plik) { return wspolne::CzytajCSVPythonem(plik); }

}  // namespace eksport_test
