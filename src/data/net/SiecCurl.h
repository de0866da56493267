#pragma once
// libcurl plumbing shared by the program's mail and HTTP clients.
#include <curl/curl.h>

#include "data/net/UstawieniaSieci.h"

#include <functional>

namespace mir::siec {

/// Initialises libcurl once per process; call before the first easy handle (any thread).
void InicjujCurl();

/// The overall limit of a request whose settings set none: an hour, long enough for the largest
/// download on a slow line.
constexpr int kDomyslnyLimitCalkowitySek = 3600;

/// The time limits, in seconds, UstawPolaczenie puts on a handle.
struct LimityPolaczenia {
    int polaczenie = 0;   ///< making the connection, with the TLS handshake and a mail server's greeting
    int bezczynnosc = 0;  ///< without a byte moved (or a mail server's answer)
    int calkowity = 0;    ///< the whole request
};
/// What UstawPolaczenie sets for `u`.
LimityPolaczenia Limity(const UstawieniaSieci& u);

/// Called with the protocols and the limits of every handle UstawPolaczenie prepares (on the thread preparing
/// it), so that the limits each job hands its transfers can be watched; an empty function stops it.
using ObserwatorPolaczen = std::function<void(const char* protokoly, const LimityPolaczenia& limity)>;
void UstawObserwatoraPolaczen(ObserwatorPolaczen obserwator);

/// Applies the program's fixed TLS policy and the time-outs of `u` to `h`:
/// peer and host verification on, the allowed protocols `protokoly` (e.g. "http,https"),
/// no signals (worker threads), an error buffer of CURL_ERROR_SIZE bytes.
void UstawPolaczenie(CURL* h, const UstawieniaSieci& u, const char* protokoly, char* buforBledu);

/// RAII owner of an easy handle.
struct Uchwyt {
    CURL* h = nullptr;
    Uchwyt() { InicjujCurl(); h = curl_easy_init(); }
    ~Uchwyt() { if (h) curl_easy_cleanup(h); }
    Uchwyt(const Uchwyt&) = delete;
    Uchwyt& operator=(const Uchwyt&) = delete;
};

/// RAII owner of a curl string list.
struct Lista {
    curl_slist* l = nullptr;
    void Dodaj(const char* s) { l = curl_slist_append(l, s); }
    ~Lista() { curl_slist_free_all(l); }
};

}  // namespace mir::siec
