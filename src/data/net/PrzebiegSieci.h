#pragma once
// A transfer run off the user-interface thread: the thread that asks waits, keeps its windows painted and shows
// a window with the bytes moved so far and "Przerwij". "Przerwij" shuts the transfer's sockets down, so it ends
// within a fraction of a second whatever stage the protocol is in (a stalled greeting, a command's answer, the
// body). The causes of failure are put in Polish for the user.
#include <curl/curl.h>

#include <QtCore/QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "data/net/UstawieniaSieci.h"

namespace mir {

/// The sentence that sends the user to the settings window's field of a setting: its page (`karta`, the tab's
/// text) and the field's label (`pole`).
QString MiejsceUstawienia(const QString& karta, const QString& pole);

/// The settings window's page and field of the extra trusted authorities of the program's https requests
/// ([Siec] PlikCA), where the messages about an untrusted certificate or an unreadable file send the user.
inline const QString KartaPlikuCA = QStringLiteral("Integracja");
inline const QString PolePlikuCA = QStringLiteral("Plik urzędów certyfikacji");

}  // namespace mir

namespace mir::siec {

/// What a handle needs to be cut off from another thread: its open sockets and a flag. Hooked to a handle with
/// Podlacz, it must outlive the handle (libcurl closes the sockets through it when the handle goes): Polaczenie
/// owns the two in that order.
class Przerwanie {
public:
    Przerwanie() = default;
    Przerwanie(const Przerwanie&) = delete;
    Przerwanie& operator=(const Przerwanie&) = delete;

    /// Opens and closes `h`'s sockets through this object and reports its progress here.
    void Podlacz(CURL* h);
    /// From any thread: the open sockets are shut down and no new one is opened until Wznow.
    void Przerwij();
    bool Przerwane() const { return m_przerwij; }
    /// Ready for the next transfer.
    void Wznow();
    /// Bytes received and sent by the transfer under way.
    qint64 Odebrane() const { return m_odebrane; }
    qint64 Wyslane() const { return m_wyslane; }

private:
    static curl_socket_t Otworz(void* wsk, curlsocktype, curl_sockaddr* adres);
    static int Zamknij(void* wsk, curl_socket_t s);
    static int Postep(void* wsk, curl_off_t, curl_off_t odebrane, curl_off_t, curl_off_t wyslane);

    std::mutex m_m;
    std::vector<curl_socket_t> m_gniazda;  // under m_m
    std::atomic<bool> m_przerwij{false};
    std::atomic<qint64> m_odebrane{0}, m_wyslane{0};
};

/// An easy handle hooked to a stop object of its own, for a handle that lives for one request. libcurl closes the
/// handle's sockets through the stop object while it cleans the handle up, so the stop object must outlive the
/// handle; here the clean-up runs in the destructor's body, which C++ runs before it destroys any member, so no
/// order of the members and no order of the caller's objects can reverse the two. The clean-up runs as
/// WykonajWTle runs its work.
class Polaczenie {
public:
    Polaczenie();
    ~Polaczenie();
    Polaczenie(const Polaczenie&) = delete;
    Polaczenie& operator=(const Polaczenie&) = delete;

    /// Null when libcurl could not make a handle.
    CURL* h() const { return m_h; }
    Przerwanie& przerwanie() { return m_przerwanie; }

private:
    Przerwanie m_przerwanie;
    CURL* m_h = nullptr;
};

/// One job of one or more transfers (a schedule fetch, a run of reminders, one e-mail) under one window. Made on
/// the user-interface thread around the job; every Wykonaj of that thread meanwhile uses it. Once "Przerwij" was
/// pressed, the transfer under way ends and every later one of the job is refused at once.
class ZadanieSieci {
public:
    explicit ZadanieSieci(const QString& opis);
    ~ZadanieSieci();
    ZadanieSieci(const ZadanieSieci&) = delete;
    ZadanieSieci& operator=(const ZadanieSieci&) = delete;

    bool Przerwane() const;
    /// Runs `praca` on a worker thread and waits for it, pumping events (user input only once the window is up,
    /// so nothing else can be started meanwhile) and calling `krok` every 50 ms. The window appears after
    /// 800 ms (a quick transfer shows none). False when no thread could be started (then `praca` has not run).
    bool Czekaj(const std::function<void()>& praca, Przerwanie* przerwanie, const std::function<void()>& krok = {});
    /// The innermost job of this thread, or null.
    static ZadanieSieci* Biezace();

private:
    struct Stan;
    std::unique_ptr<Stan> d;
};

/// Called first on a thread that works beside the user-interface thread: it gives way to that thread whenever both
/// want a core, so that the windows keep turning on a busy machine (its own work then takes longer only there).
void UstapWatkowiOkien();

/// Runs `h` to its end. On the user-interface thread the transfer goes to a worker under the current job's
/// window (one of its own described by `opis` when no job is under way); elsewhere it runs in place. A job
/// already stopped with "Przerwij" gives CURLE_ABORTED_BY_CALLBACK without a transfer, as does one stopped
/// now. `p` must be hooked to `h` (Przerwanie::Podlacz).
CURLcode Wykonaj(CURL* h, Przerwanie& p, const QString& opis = {}, const std::function<void()>& krok = {});

/// Runs `praca` (such as a handle's clean-up, which may still talk to the server) as Wykonaj runs a transfer.
void WykonajWTle(const std::function<void()>& praca, Przerwanie& p, const QString& opis = {});

/// The user's words for why the transfer on `h` failed with `kod` (`bufor`: libcurl's error text; `u`: the
/// settings it ran with): no such server, no connection, a certificate not trusted (naming where trust comes
/// from), a certificate for another name, expired, the client certificate refused, the limit that struck with
/// its seconds (the connect limit, which also bounds the TLS handshake and a mail server's greeting and login;
/// the silence; the whole request), a redirect refused (an https request sent on to http), too many
/// redirects, an HTTP error status, a server that closed without answering or broke the connection off before
/// the answer's end, a TLS handshake the server broke off, a server that does not speak HTTP, an answer
/// whose header lines (a mail server's reply lines) run over libcurl's cap, "Przerwij". libcurl's English text
/// never reaches the user: any other failure is named in general with libcurl's number for it. The messages of
/// the authorities' file send the user to the field `u` names for it (KartaPlikuCA's PolePlikuCA unless it names
/// another); those of a name no server has, of a certificate for another name and of a server that does not
/// speak HTTP, to the address field `u` names, if any.
QString PrzyczynaBledu(CURL* h, CURLcode kod, const char* bufor, const UstawieniaSieci& u);

/// The text shown when an answer is over `bajty`.
QString KomunikatRozmiaru(qint64 bajty);

/// Why an answer on `h` was refused at `limit` bytes: its HTTP error status when it had one (the status comes
/// before the body, so a server's error page over the limit is named as the error it is, as PrzyczynaBledu
/// names it), otherwise its size (KomunikatRozmiaru).
QString PrzyczynaOdrzucenia(CURL* h, qint64 limit, const UstawieniaSieci& u);

}  // namespace mir::siec
