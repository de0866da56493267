#pragma once
// The save of a reservation read earlier, when other stations may have changed its row since: only the
// columns whose value the user changed are written, each only while it still holds what was read, and the
// end is computed from the row as it is in the same statement. Whoever reads a row to change it keeps its
// values here, and hands what the user made of them back.
#include <QtCore/QDateTime>
#include <QtCore/QString>

namespace mir {

class DbConnection;

/// The columns of a Schedules row that the calendar and the reservations list change, as the user sees them
/// (NULL numbers are 0, NULL texts empty).
struct PolaRezerwacji {
    int IdStanowiska = 0;   // ID_STANOWISKA
    int IdPacjenta = 0;     // ID_PACJENTA
    QString Temat;          // SUBJECT
    QString Notatki;        // NOTES
    QDateTime Poczatek;     // STARTTIME
    qint64 Dlugosc = 0;     // seconds from STARTTIME to ENDTIME
    int Status = 0;         // status
    int Cena = 0;           // Cena
    int PotwSms = 0;        // POTW_SMS
    int PotwEmail = 0;      // POTW_EMAIL
    int Zajete = 0;         // IMG: places taken of a group reservation
    int TypRezerwacji = 0;  // typ_rezerwacji; 0 when the table has no such column
    QString JednostkaKierujaca;  // REZ_I_MSC
};

/// The row of the reservation as it is now; false when it is gone or cannot be read (`blad` says which: empty
/// for a row that is gone).
bool OdczytajPolaRezerwacji(DbConnection& db, int idRez, PolaRezerwacji& pola, QString* blad = nullptr);

struct WynikZapisuRezerwacji {
    enum Rodzaj { Zapisano, Usunieta, Zmieniona, Niezapisana };
    Rodzaj Wynik = Niezapisana;
    QString Pole;         // Zmieniona: the field another station changed, as the user knows it
    QString WartoscTeraz; // ... and its value now
    QString Blad;         // Niezapisana: the database's reason
    PolaRezerwacji Teraz; // Zmieniona: the row now; Zapisano: the row as written
};

/// Writes what `nowe` changed from `odczyt` to the reservation `idRez` in one statement. A changed start or
/// length sets ENDTIME from the start and length the row has after the write. A group reservation's places
/// taken (IMG) and its caption are counted from its participants then, whoever added them. Nothing is written
/// when another station changed any of the changed columns meanwhile to something other than `nowe` holds
/// (Zmieniona, naming the first) or the row is gone (Usunieta); a column another station set to what `nowe`
/// holds is left as it is and the rest is written. `miejsca` is the places of a group reservation's station (its caption needs them); 0
/// for any other reservation.
WynikZapisuRezerwacji ZapiszZmianyRezerwacji(DbConnection& db, int idRez, const PolaRezerwacji& odczyt,
                                             const PolaRezerwacji& nowe, int miejsca = 0);

/// What the user made of a row, to try again on the row as it is now: the fields they changed from `odczyt`
/// keep their value, every other one takes the value `teraz` has.
PolaRezerwacji PolaDoPonowienia(const PolaRezerwacji& odczyt, const PolaRezerwacji& nowe,
                                const PolaRezerwacji& teraz);

/// A reservation's start or end stored in no form the program reads as a date: its time is not changed.
inline const QString kCzasRezerwacjiNieczytelny =
    QStringLiteral("Początku lub końca tej rezerwacji zapisanego w bazie nie da się odczytać jako daty i godziny.\n\n"
                   "Zmian terminu nie zapisano.");

/// The message of a save that found the row changed by another station: the field and its value now.
QString TekstZmianyNaInnymStanowisku(const QString& pole, const QString& wartoscTeraz);
QString TekstZmianyNaInnymStanowisku(const WynikZapisuRezerwacji& w);

}  // namespace mir
