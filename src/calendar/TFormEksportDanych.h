#pragma once
// The exchange with the online booking service: one HTTPS GET of the bookings of an employee over a date
// range, authorised by the station's API key, and the reading of its JSON answer into bookings.
#include <QtCore/QByteArray>
#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include "data/net/UstawieniaSieci.h"

/// One booking of the online booking service.
struct RezerwacjaOnlineItem {
    qint64 IdRezerwacjiOnline = 0;
    QString Data, GodzinaOd, GodzinaDo;  // as sent
    QDateTime Poczatek, Koniec;          // wall-clock values
    QString Imie, Nazwisko, Telefon, Email, Usluga, Adres;
};

/// A booking with its list line: id + " - " + client name + " " + service name, as received.
struct PozycjaRezerwacjiOnline {
    QString Linia;
    RezerwacjaOnlineItem Rezerwacja;
};
using RezerwacjaOnlineItemLista = QList<PozycjaRezerwacjiOnline>;

/// Where the service is and how it is trusted.
struct SerwisRezerwacjiOnline {
    QString Adres;   ///< https base address; empty: not set, nothing is sent
    QString Domena;  ///< the name shown in captions and messages
    QString PlikCA;  ///< an extra trusted CA file; checking itself is never switched off
};
/// The service of the settings ([Rejestracja] NakiedyAdres, NakiedyDomena, NakiedyPlikCA).
SerwisRezerwacjiOnline SerwisZUstawien();

/// Fields stored into columns are cut to the columns' lengths.
namespace dlugosci_rezerwacji_online {
constexpr int kNazwisko = 30, kImie = 20, kTelefon = 20, kEmail = 50, kTemat = 50, kUsluga = 250;
}

/// Reads a whole answer body into `wynik`. The answer must be a JSON array of objects, each with an "id"
/// integer from 1 up, a real "date" yyyy-mm-dd and real "time_from" and "time_to" hh:mm with the end after
/// the start. Any faulty booking refuses the answer as a whole ("Błędna odpowiedź! (rezerwacja n)", n
/// counted from 1) and leaves `wynik` empty; a body that is not a JSON array gives "Błędna odpowiedź!".
bool CzytajRezerwacjeOnline(const QByteArray& tresc, RezerwacjaOnlineItemLista& wynik, QString& blad);

/// The bookings address of the base address `adres` for the dates and the employee id (URL-encoded).
QString AdresRezerwacjiOnline(const QString& adres, const QDate& od, const QDate& doo, const QString& idPracownika);

/// Holder of the exchange and of the last error; never shown.
class TFormEksportDanych {
public:
    TFormEksportDanych() : Serwis(SerwisZUstawien()) {}
    explicit TFormEksportDanych(const SerwisRezerwacjiOnline& serwis) : Serwis(serwis) {}

    /// True when the answer was read (`wynik` then holds every booking, possibly none); false with the
    /// message in OstatniBlad, `wynik` empty. The key is sent only to an https address of the settings.
    bool WczytajRezerwacjeOnline(const QDate& od, const QDate& doo, const QString& idPracownika,
                                 const QString& kluczApi, RezerwacjaOnlineItemLista& wynik);

    /// The connection settings of the service's requests: its own authorities' file, and its page's fields named
    /// by the connection's messages.
    mir::UstawieniaSieci SiecSerwisu() const;

    QString OstatniBlad;
    SerwisRezerwacjiOnline Serwis;
    /// Time-outs of the request (30 s in all).
    mir::UstawieniaSieci Siec{{}, 10, 30, 30, {}, {}};
};
