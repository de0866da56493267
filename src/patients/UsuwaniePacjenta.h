#pragma once
// Deleting a patient record with the rows that belong only to it.
#include <QtCore/QString>

namespace mir {
class DbConnection;
}

enum class WynikUsuwaniaPacjenta { Usunieto, MaWizyty, Blad };

/// Refuses a patient with visits; otherwise removes the patient's results, loyalty-card transactions, cards
/// and the patient row in one transaction, so that a failure removes nothing. Attached files stay on disk.
WynikUsuwaniaPacjenta UsunPacjenta(mir::DbConnection& db, int idPacjenta, QString* blad = nullptr);

/// What the user is told when the deletion did not happen; empty when the patient was deleted.
QString KomunikatUsuwaniaPacjenta(WynikUsuwaniaPacjenta wynik);
