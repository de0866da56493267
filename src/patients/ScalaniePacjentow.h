#pragma once
// Maintenance of the patient table as a whole: patients who share a PESEL merged into one, the patients the
// imports created deleted with everything of theirs, and documents linked to no visit copied aside.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

namespace mir {
class DbConnection;
}

/// The other patients holding exactly `pesel` (no pattern characters), in id order, without `idCelu`.
/// False with the reason in `blad` when the look-up fails.
bool InniPacjenciOPeselu(mir::DbConnection& db, const QString& pesel, int idCelu, QList<int>& inni,
                         QString* blad = nullptr);

struct WynikScalania {
    int Scalonych = 0;        ///< patient rows deleted after their references moved
    bool Wszyscy = false;     ///< every other patient went through
    bool ZmianyObok = false;  ///< a card was found changed by another station: the lists are out of date
};

/// Moves each of `inni` in turn into `idCelu` (visits, results, loyalty cards and their transactions,
/// procedures, sick leave, reservations with their subject rewritten to `nazwaCelu`, group-reservation
/// participations) and deletes its row. Each patient is one transaction: a failure leaves that patient
/// untouched and stops the loop. The messages go to `pokaz` after the patient's transaction has ended.
/// Inside each transaction the cards are taken as they are now: a target that is gone, or whose PESEL is no
/// longer `pesel` (when given), stops the merge with a message; another card that is gone or no longer
/// holds the target's PESEL is passed over with a message. Either leaves `Wszyscy` false.
WynikScalania ScalPacjentow(mir::DbConnection& db, int idCelu, const QString& nazwaCelu, const QList<int>& inni,
                            const std::function<void(const QString&)>& pokaz, const QString& pesel = QString());

/// The number of patients the imports created (KARTA_STAN_B = 1); -1 on failure.
int LiczbaZaimportowanychPacjentow(mir::DbConnection& db);

/// Deletes in one transaction every imported patient with their visits (and those visits' procedures, sick
/// leave and pictures), results, loyalty cards and transactions and group-reservation participations;
/// their reservations stay as reservations without a patient record (patient id -100). Files stay on disk.
/// False with the reason in `blad`, and nothing deleted, on failure.
bool UsunZaimportowanychPacjentow(mir::DbConnection& db, QString* blad = nullptr);

/// The text as a piece of a file name: every character but letters, digits, '-' and '.' becomes '_'.
QString BezpiecznaCzescNazwy(const QString& tekst);

/// Copies the attached documents (results of kind 4) linked to no visit into the data folder's
/// "dokumentacja/incorect/" as PESEL_NAZWISKO_IMIE_name. An existing target is never replaced; a copy that
/// fails is skipped. The number of files copied.
int KopiujNiepowiazaneDokumenty(mir::DbConnection& db, const QString& folderDanych);
