#pragma once
// Sending one e-mail over SMTP: the message is built with GMime (RFC 2047 headers,
// RFC 2231 attachment names) and sent with libcurl over implicit TLS or required STARTTLS.
#include <QtCore/QString>

#include <functional>

#include "data/util/UTILStrStrList.h"
#include "data/net/UstawieniaSieci.h"

namespace mir {

class PytaniaIKomunikaty;

/// Key lookup over the mail parameters (SUBJECT, BODY, FROM_NAME, FROM_EMAIL, TO_EMAIL, TO_NAME,
/// TO_CC, ATTACHMENT_COUNT, ATTACHMENT_n, ATTACHMENT_n_NAME and, for the one-argument
/// WyslijEmail, SMTP_HOST, SMTP_USERNAME, SMTP_PASSWORD, SSL, SMTP_PORT); a missing key reads "".
using ParametryEmail = std::function<QString(const QString& klucz)>;

/// Any key list with `Pobierz(key)` (the program's key-to-text list) as ParametryEmail.
/// The list must outlive the returned function.
template <class Lista>
ParametryEmail ParametryZListy(const Lista& lista)
{
    return [&lista](const QString& klucz) { return lista.Pobierz(klucz); };
}

/// The mail server and how to reach it; filled by the caller from the settings.
struct UstawieniaPoczty {
    QString host;        ///< SMTP server name
    QString uzytkownik;  ///< login; empty: no authentication
    QString haslo;
    bool ssl = false;    ///< TLS from the first byte (the setting SSL = "T"); otherwise STARTTLS
    QString port;        ///< as written in the settings; must be a whole number 1..65535
    /// Allows a server that offers no STARTTLS (the message and the password then go in the clear).
    /// Off unless the user chose it explicitly; a server that offers STARTTLS is still used with TLS.
    bool bezSzyfrowania = false;
    UstawieniaSieci siec;
};

/// Server settings from the keys SMTP_HOST, SMTP_USERNAME, SMTP_PASSWORD, SSL (exactly "T":
/// implicit TLS) and SMTP_PORT; plain text stays forbidden.
UstawieniaPoczty UstawieniaPocztyZParametrow(const ParametryEmail& parametry);

/// WyslijEmail: the whole message was handed over and no answer to it came, so the server may have taken it.
inline constexpr int kWynikEmailNieznany = -3;

/// Sends one e-mail to TO_EMAIL (and TO_CC when given) with ATTACHMENT_COUNT attachments.
/// 1: sent; -1: an attachment file could not be read (nothing sent, no message);
/// -2: not sent, one message shown through `komunikaty` (message boxes when null) — also for a
/// port or attachment count that is not a whole number; kWynikEmailNieznany: the outcome is unknown, one
/// message saying so shown the same way.
int WyslijEmail(const UstawieniaPoczty& poczta, const ParametryEmail& parametry,
                PytaniaIKomunikaty* komunikaty = nullptr);
/// The same with the server settings taken from the parameters (UstawieniaPocztyZParametrow).
int WyslijEmail(const ParametryEmail& parametry, PytaniaIKomunikaty* komunikaty = nullptr);
/// The same over the program's key list.
int WyslijEmail(const UTILStrStrList& parametry, PytaniaIKomunikaty* komunikaty = nullptr);

/// Initialises GMime once per process; call before the first use of its parser or writer.
void InicjujGMime();

/// The message shown for a failed send, from the mail client's error text.
QString KomunikatBleduPoczty(const QString& bladKlienta);

}  // namespace mir
