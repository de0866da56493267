#pragma once
// The schema upgrade that runs after every connection of the main database, and the index rebuild.
//
// The upgrade brings any database of the program to schema version 50: one first batch for databases below
// 13 (or without wersja_bazy), then one step per version. Several installations may share one file, so a
// change another installation has already made is not an error: a step counts as done when its change is
// in place. Each step runs in one transaction; the stored version only ever names a schema whose tables and
// columns are all there.
//
// Failure rules:
//  - first batch and steps 13..34: a failed statement is ignored; the step reaches its version when every
//    table and column it creates is in place (checked by selecting them), otherwise the run stops there
//    with the "Baza nie została zaktualizowana do wersji: [N]..." message;
//  - step 35: its four column changes must all succeed, else the v.36 message and the run stops;
//  - steps 36..49: the ALTER succeeds or the probe finds the column, else the message and the run stops.
// The three data migrations (card numbers, form kinds, weekday hours) run in one savepoint together with the
// ALTER or CREATE that triggers them: when a migration fails, nothing of it is kept, its column or table is
// not added either (so the next connection runs it again), and the failure is reported.
//
// Messages go through HakiAktualizacji::Komunikat, so this code shows no window itself.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

class TMirDM;

/// Program-wide: the next connection runs the whole upgrade again (the version reads as 0). Every upgrade
/// run clears it. Set by the start window's "Aktualizacja bazy danych".
extern bool WymusAktualizacjeBazy;

namespace mir {

struct HakiAktualizacji {
    /// An information box with one OK button. Unset: the text is written to the log (qWarning).
    std::function<void(const QString& tekst)> Komunikat;
    /// Marks all six dictionary caches for reload; called at the start of every run. Unset: nothing.
    std::function<void()> PrzeladujSlowniki;
    /// For tests: called with every statement the upgrade runs, first in the form written here (Jet
    /// dialect) and then with each SQLite statement it becomes; returning true makes that statement fail
    /// as if the database had refused it.
    std::function<bool(const QString& sql)> WymuszonyBlad;
};

/// The hooks of the upgrade (one set for the program).
HakiAktualizacji& HakiAktualizacjiBazy();

/// Highest schema version this program knows.
constexpr int WersjaSchematu = 50;

/// Message of steps 36..49 (and of every step that stops the run but step 35): N is the version the step
/// should have reached.
QString KomunikatNieZaktualizowano(int wersja);
/// Message of step 35.
QString KomunikatNieZaktualizowano36();

}  // namespace mir

/// The whole upgrade (ADOBazaMirovelAfterConnect's work): assign to TMirDM::AktualizacjaSchematu. A file
/// without the patient tables is not touched: DbError with the Polish message (TekstPlikuObcego).
void AktualizujSchematBazy(TMirDM& dm);

/// 0 when WymusAktualizacjeBazy is set, when wersja_bazy cannot be read or has no row or an empty value;
/// else wersja of its first row.
int PobierzWersjeBazy(TMirDM& dm);

/// The four older dictionary tables (each failure ignored).
void UtworzSlowniki(TMirDM& dm);

/// Fills KARTA = PREFIXKARTY + "-" + NRKARTY for every patient whose KARTA is empty, in one transaction.
/// True on success; on failure nothing changed and `blad` says why. Running it again changes nothing more.
bool UzupelnijNumeryKart(TMirDM& dm, QString* blad = nullptr);

/// Sets SZABLONY_OPISOW.TYP (1 when the first line of TRESC is exactly "FORM", else 0) and rewrites
/// procedury.typ_proc below 1000 the same way from opis_proc. One transaction; running it again gives the
/// same result.
bool UstalRodzajeFormularzy(TMirDM& dm, QString* blad = nullptr);

/// Adds one working period to stanowiska_praca for every weekday hour pair of every station. One
/// transaction. The upgrade runs it only when it has just created stanowiska_praca.
bool PrzeniesGodzinyPracy(TMirDM& dm, QString* blad = nullptr);

/// Minutes after midnight of a time text "H:MM" or "HH:MM" (seconds allowed); -1 when the text is empty or
/// not a time of day.
int MinutyZTekstuGodziny(const QString& tekst);

/// Drops (failure ignored) and creates the index tabela_MIR_kolumna; true when the index was created.
bool OdbudujIndeks(TMirDM& dm, const QString& tabela, const QString& kolumna);

/// Rebuilds the fourteen indexes of the fixed list; returns the names of those that could not be created
/// (empty when all were).
QStringList OdbudujIndeksy(TMirDM& dm);
