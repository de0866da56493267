#pragma once
// Connection settings shared by every HTTP(S) and SMTP request of the program.
// Certificate checking (peer and host name) is always on; these settings only say
// whom to trust and how long to wait.
#include <QtCore/QString>

namespace mir {

/// A field of the settings window: its page (the tab's text) and its label.
struct PoleUstawien {
    QString karta, pole;
};

struct UstawieniaSieci {
    /// A PEM bundle of extra trusted authorities; empty: the system store only.
    /// Checking is never switched off, this only widens the set of trusted issuers.
    QString plikCA;
    /// Seconds allowed for making the connection (and the TLS handshake).
    int limitPolaczeniaSek = 10;
    /// A transfer that moves less than one byte a second for this many seconds is cut off.
    int limitBezczynnosciSek = 30;
    /// Upper bound for the whole request in seconds; 0: the function's own (see its description),
    /// else an hour.
    int limitCalkowitySek = 0;
    /// Where the user sets `plikCA`, for the messages of an untrusted certificate or an unreadable file; empty:
    /// the program's own file of the page "Integracja" ([Siec] PlikCA).
    PoleUstawien polePlikuCA;
    /// Where the user sets the server's address, for the messages of a name no server has and of a certificate
    /// issued for another name; empty: the address is not the user's to set, and no field is named.
    PoleUstawien poleAdresu;
};

}  // namespace mir
