#pragma once
// One SMTP connection kept open for a whole run of reminders: opened once (TLS and log-in checked with
// NOOP), one transfer per message on the same libcurl handle, closed with QUIT.
#include "data/net/Poczta.h"

#include <QtCore/QString>

namespace mir {

class PytaniaIKomunikaty;

/// The HTML alternative of a plain body: "&", "<" and ">" escaped, then every CR LF, CR and LF a
/// "<br>", inside the program's font wrapper.
QString HtmlWiadomosci(const QString& tekst);

class SesjaSMTP {
public:
    /// Wyslij: the outcome is unknown.
    static constexpr int kWynikNieznany = kWynikEmailNieznany;

    SesjaSMTP();
    ~SesjaSMTP();
    SesjaSMTP(const SesjaSMTP&) = delete;
    SesjaSMTP& operator=(const SesjaSMTP&) = delete;

    /// Closes any open connection, then opens one. -2: server, user name or password missing (one message
    /// per missing setting through `komunikaty`, message boxes when null); 1: connected and logged in;
    /// 0: no connection (the reason in Blad()).
    int Polacz(const UstawieniaPoczty& u, PytaniaIKomunikaty* komunikaty = nullptr);
    /// Ends the session (QUIT) when there is one.
    void Zamknij();
    /// The connection is open and the server has not dropped it.
    bool Aktywna() const;

    /// Sends one message built from the mail parameters (SMTP_* keys are not read). 1: the server
    /// accepted it; -1: no open connection (no message); -2: not sent — the sender settings missing
    /// (message shown), an attachment unreadable, a refusal by the server or a transfer cut before the whole
    /// message went (Blad()); kWynikNieznany: the whole message was handed over and the transfer was cut
    /// before the server's answer to it (Blad()), so the server may have taken it.
    int Wyslij(const ParametryEmail& parametry, PytaniaIKomunikaty* komunikaty = nullptr);

    QString Blad() const { return m_blad; }

private:
    struct Stan;
    Stan* m_stan = nullptr;
    UstawieniaPoczty m_ustawienia;
    QString m_blad;
};

}  // namespace mir
