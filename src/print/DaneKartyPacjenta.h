#pragma once
// What the patient card prints of each visit besides the visit row itself: its diagnosis codes and its
// procedures, read for all the card's visits at once instead of one query per visit.
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QVector>

namespace mir {
class DbConnection;
}

namespace mir::druk {

/// One procedure row of a visit (typ_proc below 1000).
struct ProceduraKarty {
    QString Nazwa;    ///< nazwa_proc
    QString Kod;      ///< kod_procedury
    QString Dotyczy;  ///< dotyczy
    int Wydruk = 0;   ///< 1: printed
};

struct ProceduryWizytyKarty {
    /// The visit's diagnoses as the visit description prints them: "kod nazwa" lines with the names,
    /// else the codes joined by ", " (newest first).
    QString Rozpoznania;
    /// Newest first.
    QVector<ProceduraKarty> Procedury;
};

/// The diagnoses and procedures of the visits by IDWIZYTY (visits without rows are absent). False when a
/// query fails; what was read until then stays in `wynik`.
bool CzytajProceduryWizyt(DbConnection& db, const QVector<int>& wizyty, bool nazwyICD10,
                          QHash<int, ProceduryWizytyKarty>& wynik);

}  // namespace mir::druk
