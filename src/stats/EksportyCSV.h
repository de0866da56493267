#pragma once
// The report window's CSV exports: the treatment summary, the visits with their procedures and the
// reservations, each a header line and one line per record into a line receiver (LinieCSV.h). Each gives
// false when its query failed (the window then writes no file and says kNieMoznaUtworzycRaportu) or a
// line was refused.
#include "stats/LinieCSV.h"
#include "stats/ZestawieniaKit.h"

#include <QtCore/QDate>

namespace mir::statystyki {

/// The treatment summary's 12 cells per row (see ZbierzCzasLeczenia), months and state as of `dzisiaj`.
bool PrzygotujZestawienieCzasuLeczenia(const ZadanieZestawienia& z, OdbiorcaLiniiCSV& linie,
                                       const QDate& dzisiaj = QDate::currentDate());

/// The visits of the request (any negative station selector: every station), one line per procedure in
/// force, one line for a visit without one; each visit's codes spread over as many ICD10_n columns as the
/// longest code list of the request holds. Read twice from the database (once for that number), never
/// held in memory.
bool EksportujWizytyDoCSV(const ZadanieZestawienia& z, OdbiorcaLiniiCSV& linie);

/// The reservations of the request with their patients' data (`Status` -1 for any), in time order.
bool EksportujRezerwacjeDoCSV(const ZadanieZestawienia& z, OdbiorcaLiniiCSV& linie);

/// The entries of a diagnosis text (codes joined by ", ", entries in double quotes possible) as the
/// summary and the export read them.
QStringList KodyRozpoznania(const QString& rozpoznanie);

}  // namespace mir::statystyki
