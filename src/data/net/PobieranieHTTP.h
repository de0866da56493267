#pragma once
// HTTP(S) GET of a text and download of a file with a progress bar.
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>

#include "data/net/UstawieniaSieci.h"

class QProgressBar;

namespace mir {

class PytaniaIKomunikaty;

/// The body of a GET of `url` as text (decoded by the answer's charset, UTF-8 when none is given),
/// or "" on any failure: no connection, an untrusted certificate, an HTTP error status (named as such whatever
/// the length of its page), a body over 4 MiB, or more than 30 seconds in all (unless `siec` sets another
/// limit). Redirects are followed, but an https address never to plain http. Runs as siec::Wykonaj does. `blad` (when given) gets the cause of
/// a failure in Polish (siec::PrzyczynaBledu), or is emptied when the answer came.
QString PobierzTekstHTTP(const QString& url, const UstawieniaSieci& siec = {}, QString* blad = nullptr);

/// The largest file the program downloads (its own update package is the largest).
constexpr qint64 kNajwiekszyPobieranyPlik = 512LL * 1024 * 1024;
/// The whole download's limit when `siec` sets none: the package on a slow line.
constexpr int kLimitPobieraniaSek = 1800;

/// Downloads `url` into the file `plik` on a worker thread while the caller's windows stay painted, behind a
/// window with the bytes received and "Przerwij" (see siec::Wykonaj). The bar (when given) is set to 0..100,
/// follows the transfer up to 95 and is set to 100 at the end, whatever the result. The data goes to a
/// temporary file beside `plik`, renamed over it only when the transfer is complete; on failure nothing is left
/// behind and an older `plik` stays. The data is written as it arrives, never held whole in memory; an answer
/// over `najwiecejBajtow` (announced or not) is refused. Redirects as for PobierzTekstHTTP; the whole transfer
/// is bounded by `siec`'s overall limit (kLimitPobieraniaSek unless it sets one). True when the whole file
/// arrived (an HTTP error status is a failure); otherwise `blad` (when given) gets the cause in Polish.
bool PobierzPlikHTTP(QProgressBar* pasek, const QString& url, const QString& plik, const UstawieniaSieci& siec = {},
                     qint64 najwiecejBajtow = kNajwiekszyPobieranyPlik, QString* blad = nullptr);

/// Puts a downloaded file (`pobrany`) in the place of the file it was downloaded for, once it proved to be what
/// that file must be; false leaves that file as it was, with the reason in `blad` (none: the user stopped it).
using WstawieniePobranego = std::function<bool(const QString& pobrany, QString* blad)>;

/// The download with a question and messages that the supporting-file and update downloads use:
/// creates the folder of `plik`; unless `pominPytanie`, asks `pytanie` (caption "Uwaga", Yes/No/Cancel)
/// and stops with 0 on anything but Yes; then downloads with PobierzPlikHTTP and shows
/// "Plik [nazwa] został pobrany." (result 1) or "Wystąpił błąd podczas pobierania pliku z serwera: [nazwa]"
/// followed by the cause (result 0). With `wstaw`, the file is downloaded into a private temporary folder and
/// `wstaw` puts it in place of `plik`; a refusal is told as a failed download with its reason, a stop (no reason)
/// not at all (result 0 both). Questions and messages go through `komunikaty` (message boxes when null).
int PobierzPlikZPytaniem(QProgressBar* pasek, const QString& adres, const QString& plik, const QString& pytanie,
                         const QString& nazwa, bool pominPytanie, PytaniaIKomunikaty* komunikaty = nullptr,
                         const UstawieniaSieci& siec = {}, const WstawieniePobranego& wstaw = {});

/// What a request with extra header lines brought back: the answer's status code (0 when no whole answer
/// came: no connection, an untrusted certificate, a time-out, a body over the limit), its content type
/// and its body, whatever the status.
struct OdpowiedzHTTP {
    long status = 0;
    QByteArray typ;
    QByteArray tresc;
    /// The answer's header lines without the status line, each as received without its line end.
    QList<QByteArray> naglowki;
    /// Why no answer came, in Polish (siec::PrzyczynaBledu); empty when one did.
    QString blad;
};

/// GET of an https address with `naglowki` added as header lines ("Nazwa: wartość"). The request carries
/// secrets in its headers, so it is never redirected (a 3xx answer comes back as it is), never leaves
/// https, speaks TLS 1.2 or newer and verifies the peer and the host name as every request does. A header
/// line holding CR or LF, or an address that is not https, sends nothing (status 0). The body is bounded
/// by 4 MiB and the whole request by 30 seconds unless `siec` sets another limit.
OdpowiedzHTTP PobierzHTTPZNaglowkami(const QString& url, const QList<QByteArray>& naglowki,
                                     const UstawieniaSieci& siec = {});

/// A request of `metoda` ("GET", "POST", "PUT" or "DELETE") to an https address on the rules of
/// PobierzHTTPZNaglowkami, with `tresc` as its body (POST and PUT; the caller's header lines give its type).
/// Any other method sends nothing (status 0). `limitTresci` > 0 bounds the answer's body in place of the
/// 4 MiB, for an answer known to be larger; a body over it is no answer, its cause (siec::PrzyczynaOdrzucenia)
/// the answer's HTTP error status when it had one, else the size. Runs as siec::Wykonaj does (off the
/// user-interface thread, with "Przerwij").
OdpowiedzHTTP WyslijHTTP(const QByteArray& metoda, const QString& url, const QList<QByteArray>& naglowki,
                         const QByteArray& tresc = {}, const UstawieniaSieci& siec = {}, qint64 limitTresci = 0);

}  // namespace mir
