#pragma once
// What the entry dialogs of the official forms (the medical-devices order, the disability certificate) need
// beyond their controls: the patient row by id, the months of supply and the device entry of the dictionary.
#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace mir {

class DbConnection;

/// The items of one row of `kartoteka` the official forms print.
struct WierszKartoteki {
    QString Nazwisko, Imie, Pesel, Dokument, DataUrodzenia, KodPocztowy, Miejscowosc, Ulica, UlicaNumer;
};

/// The patient `idKarty` read with the id bound; false (and `wynik` untouched) when the row cannot be read or
/// there is none.
bool CzytajWierszKartoteki(DbConnection& db, int idKarty, WierszKartoteki& wynik);

/// The months of supply offered from `dzis`: the current month and the five following, as "mm-yyyy".
QStringList MiesiaceZaopatrzenia(const QDate& dzis);

/// A device entry of the dictionary split at its first blank: the group and ordinal number before it, the
/// device's name after it, both trimmed. An entry without a blank is all name.
struct WpisWyrobu {
    QString Kod, Nazwa;
};
WpisWyrobu PodzielWpisWyrobu(const QString& wpis);

}  // namespace mir
