#pragma once
// The client of the HTTP SMS gateway: sending one message, the account's sender names and its balance.
// Every request is one HTTPS GET with a short plain-text answer. The gateway's host is a setting with
// nothing built in: without it no request is made, so the password's digest never goes to a guessed
// address. The digest travels in the query (the gateway speaks nothing else), so a request's address
// is never logged, shown or kept.
#include <QtCore/QChar>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "data/net/UstawieniaSieci.h"

namespace mir {

/// What a request to the gateway needs of the settings.
struct UstawieniaBramkiSMS {
    /// The API host, with a port when not 443 ("api.example.pl", "127.0.0.1:8443"); [SMS] SMSHost.
    QString host;
    /// Trust and time limits; the extra CA file is [Siec] PlikCA.
    UstawieniaSieci siec;
    /// Polish letters folded to plain ones and the gateway asked to normalise; [SMS] SMSZamienOgonki.
    bool zamienOgonki = true;
};

/// The program's settings of this moment.
UstawieniaBramkiSMS UstawieniaBramkiZProgramu();

/// Splits a gateway answer into items: an item ends at `separator` or at any character at or below the
/// blank, such characters between items are skipped, an item opening with a double quote runs to the
/// closing one (a doubled quote stands for one) and is taken without its quotes, and a separator that is
/// the text's very last character adds one empty item.
QStringList PodzielOdpowiedzSMS(const QString& odpowiedz, QChar separator);

class BramkaSMS {
public:
    /// WyslijSMS: the request went and its outcome is unknown.
    static constexpr int kSMSNieznany = -2;

    explicit BramkaSMS(UstawieniaBramkiSMS ustawienia);

    /// Sends one SMS to `numer`; `hasloMD5` is the password's MD5 in upper-case hex. `eco` or an empty
    /// `nadawca` sends an economy message (no sender name). `data`: a scheduled moment as the gateway
    /// reads it, empty for now. 0 accepted (`idWiadomosci` set); otherwise `blad` says why: -1 not sent
    /// (the gateway answered ERROR:<code> or an HTTP refusal, or nothing of the request left: no connection,
    /// an untrusted certificate, "Przerwij" before it went); kSMSNieznany once the request went and no answer
    /// that says either came (the connection dropped, a limit struck, "Przerwij", an answer neither OK nor
    /// ERROR): the gateway may well have sent it.
    int WyslijSMS(const QString& uzytkownik, const QString& hasloMD5, const QString& numer, const QString& nadawca,
                  bool eco, const QString& tresc, QString& blad, QString& idWiadomosci, const QString& data) const;
    /// Empties `lista` and fills it with the account's active sender names; false with `blad` set.
    bool PobierzNadawcowSMS(const QString& uzytkownik, const QString& hasloMD5, QStringList& lista,
                            QString& blad) const;
    /// The account's points and the number of messages they buy: 0 on an answer that is not an error
    /// (when its number cannot be read, `liczbaSMS` and `punkty` stay as they were), -1 with `blad` set.
    int PobierzSaldoSMS(const QString& uzytkownik, const QString& hasloMD5, QString& blad, int& liczbaSMS,
                        double& punkty) const;

    /// The text shown for a gateway error code, with the code in brackets.
    static QString OpisBleduSMS(const QString& kod);
    /// "+", blanks and "-" removed; the rest when it is 9 or 11 digits, else "".
    static QString NumerSMS(const QString& numer);
    /// A message text (or sender name) for the query: line breaks become blanks, the gateway's table of
    /// codes is applied in its order (with Polish letters folded when `zamienOgonki`), and every
    /// character still outside the unreserved set of URLs is percent-encoded as UTF-8.
    static QString KodujURL(const QString& tekst, bool zamienOgonki);
    QString KodujURL(const QString& tekst) const { return KodujURL(tekst, u_.zamienOgonki); }
    /// The answer of one GET of `url`; "" on any failure, with its cause in Polish in `blad` (when given).
    QString PobierzTekst(const QString& url, QString* blad = nullptr) const;

    /// Why no request can be made with these settings (no host, or an entry that gives none: see
    /// mir::CzytajWpisHosta); "" when one can.
    QString BladAdresu() const;

private:
    /// "https://" + host + sciezka + zapytanie.
    QString Adres(const char* sciezka, const QString& zapytanie) const;
    /// The start of every query: the account's name and the password's digest.
    static QString ZapytanieKonta(const QString& uzytkownik, const QString& hasloMD5);

    UstawieniaBramkiSMS u_;
};

}  // namespace mir
