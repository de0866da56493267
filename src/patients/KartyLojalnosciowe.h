#pragma once
// Loyalty cards: one card per patient, points booked on it as transactions of a kind. Kinds below 1000 add
// their points, kinds of 1000 and more take them away; the points themselves are stored without sign.
#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>

namespace mir {
class DbConnection;
}

namespace karty {

enum TypTransakcji : int {
    UstawienieSalda = 10,
    NaliczenieWizyta = 20,
    NaliczenieBonus = 30,
    NaliczeniePremia = 40,
    NaliczenieKorekta = 50,
    OdjecieNagroda = 1000,
    OdjecieWizyta = 1010,
    OdjecieAbsencja = 1020,
    OdjecieKorekta = 1030,
};

bool TypDodaje(int typ);
/// The label of a kind as the card window, the points dialog and the report show it; "? [k]" for a kind the
/// program does not know.
QString EtykietaTypu(int typ);
/// The kinds the points dialog offers, in its order: the adding ones or the subtracting ones.
QList<int> TypyDialogu(bool dodawanie);

struct Transakcja {
    int id = -1;
    int typ = 0;
    int punkty = 0;  ///< as stored: the kind gives the sign
    QDate data;
    QString uwagi;
    QString operatorKarty;
};

/// The points a transaction adds to the balance (negative when it takes them away).
int PunktyZeZnakiem(int typ, int punkty);
int Saldo(const QList<Transakcja>& transakcje);
/// The list's points column: the points and " (+)" or " (-)" by the kind.
QString TekstPunktow(int typ, int punkty);
/// The card window's footer with the balance and the discount level.
QString TekstStopki(int saldo, int rabat);
/// The dialog's rate line.
QString TekstKursu(int kurs);
/// A whole number from a numeric edit: a fractional part is dropped, anything unreadable is 0.
int LiczbaCalkowita(const QString& tekst);

/// How a visit's points are booked: positive points add as a visit, zero or negative ones take minus the
/// points away as a visit.
struct Ksiegowanie {
    int typ = 0;
    int punkty = 0;
};
Ksiegowanie KsiegowanieWizyty(int punktyWizyty);
/// Whether a listed transaction already books the visit: the same date text and the visit's points on an
/// adding kind, or minus them on a subtracting one.
bool KsiegujeWizyte(const Transakcja& t, const QString& dataWizytyTekst, int punktyWizyty);

// ---- the tables karty and karty_trans

/// The unique index on the card number; false (with the reason) while duplicate numbers prevent it.
bool UtworzIndeksNumeruKarty(mir::DbConnection& db, QString* blad = nullptr);

enum class WynikPowiazania { Powiazano, NumerZajety, Blad };
/// Binds a new card with `numer` to the patient: the number check and the insert in one transaction, so two
/// stations cannot bind one number. `idKarty` receives the new card's id.
WynikPowiazania PowiazKarte(mir::DbConnection& db, int idPacjenta, const QString& numer, int& idKarty,
                            QString* blad = nullptr);

struct Karta {
    int idKarty = -1;
    int idPacjenta = -1;
    QString numer;
    QString uwagi;
    QString imie;
    QString nazwisko;
};
/// The card with `numer`, or with `idKarty` when the number is empty; false when there is none or the query
/// fails.
bool ZnajdzKarte(mir::DbConnection& db, const QString& numer, int idKarty, Karta& karta);
/// The card's transactions, newest date first and, within a day, last booked first.
bool TransakcjeKarty(mir::DbConnection& db, int idKarty, QList<Transakcja>& lista);
bool DodajTransakcje(mir::DbConnection& db, int idKarty, int idPacjenta, const Transakcja& t,
                     QString* blad = nullptr);
/// True only when the row is gone.
bool UsunTransakcje(mir::DbConnection& db, int idTransakcji);
/// The card and its transactions in one transaction; true only when the card is gone.
bool UsunKarte(mir::DbConnection& db, int idKarty);

}  // namespace karty
