#pragma once
// The parts of the mail routine that a longer SMTP session shares with it: the message builder, the
// server settings on a libcurl handle, the envelope and one message sent over a handle.
#include "data/net/Poczta.h"
#include "data/net/PrzebiegSieci.h"
#include "data/net/SiecCurl.h"

#include <QtCore/QByteArray>
#include <QtCore/QStringList>

namespace mir {

enum class Budowa { Ok, BladZalacznika, Blad };

/// Builds the whole RFC 5322 message with CRLF line ends from the mail parameters; BODY_HTML, when not
/// empty, goes beside the plain text as its HTML alternative. `blad` explains Budowa::Blad;
/// BladZalacznika: an attachment file could not be read.
Budowa ZbudujWiadomosc(const ParametryEmail& p, QByteArray& wynik, QString& blad);

/// An address goes into the SMTP envelope as <addr>; anything that could break out of it is refused.
bool AdresPoprawny(const QString& a);

/// The sender and the recipients (TO_EMAIL and TO_CC when given) of the envelope; false with the reason
/// when one of them is no usable address.
bool KopertaWiadomosci(const ParametryEmail& p, QString& od, QStringList& odbiorcy, QString& blad);

/// Server, port, TLS policy, login and limits (kLimitWiadomosciSek unless `u` sets one) of `u` on `h`; false with the reason for a port or host that is
/// no such thing. `bufor` (CURL_ERROR_SIZE bytes) receives libcurl's error texts.
bool UstawSerwerPoczty(CURL* h, const UstawieniaPoczty& u, char* bufor, QString& blad);

/// The whole limit of one message's transfer when the settings set none: a message with its attachments.
constexpr int kLimitWiadomosciSek = 300;

/// One message over `h` (its connection is reused when the handle already holds one), run by siec::Wykonaj
/// with `p` hooked to `h`.
CURLcode WyslijPrzezUchwyt(CURL* h, siec::Przerwanie& p, const QString& od, const QStringList& odbiorcy,
                           const QByteArray& wiadomosc);

/// Whether a transfer of the `rozmiar` bytes of a message, failed on `h`, handed the whole message over and was
/// cut before the server's answer to it: the server may have taken it, so nobody knows whether it went.
bool WynikNieznany(CURL* h, qsizetype rozmiar);

/// What the user reads of an e-mail whose outcome nobody knows, followed by the cause of the cut (`przyczyna`).
QString KomunikatWynikuNieznanego(const QString& przyczyna);

/// Keeps the server's last reply line of every transfer on `h` in `ostatnia` (its start, when long), for the
/// user's message of a refusal; `ostatnia` must outlive the handle's transfers.
void ZapisujOdpowiedzi(CURL* h, QByteArray* ostatnia);

/// The client's error text of a failed transfer on `h`, as KomunikatBleduPoczty reads it; `odpowiedz` is the
/// server's last reply line (ZapisujOdpowiedzi): a refusal is named by what the server refused, with its code
/// and its own words.
QString TekstBleduPoczty(CURL* h, CURLcode kod, const char* bufor, const UstawieniaPoczty& u,
                         const QByteArray& odpowiedz = {});

}  // namespace mir
