/*
 * Turns connection settings into bounded time limits, reports them to an optional observer shared
 * between threads, then puts them and the certificate checks on the caller's easy handle. Only the
 * observer is locked; the handle must not be in use elsewhere meanwhile.
 */
#include "data/net/SiecCurl.h"

#include <QtCore/QFile>

#include <mutex>

namespace mir::siec {

void InicjujCurl()
{
    static std::once_flag raz;
    std::call_once(raz, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

namespace {

std::mutex mObserwator;
ObserwatorPolaczen gObserwator;  // under mObserwator

}  // namespace

LimityPolaczenia Limity(const UstawieniaSieci& u)
{
    LimityPolaczenia l;
    // At least 1, because libcurl reads 0 as its own default connect time-out and, for the silence
    // below, as no check at all.
    l.polaczenie = qMax(1, u.limitPolaczeniaSek);
    l.bezczynnosc = qMax(1, u.limitBezczynnosciSek);
    // No request may run without end, whatever trickles in.
    l.calkowity = u.limitCalkowitySek > 0 ? u.limitCalkowitySek : kDomyslnyLimitCalkowitySek;
    return l;
}

void UstawObserwatoraPolaczen(ObserwatorPolaczen obserwator)
{
    const std::lock_guard<std::mutex> l(mObserwator);
    gObserwator = std::move(obserwator);
}

void UstawPolaczenie(CURL* h, const UstawieniaSieci& u, const char* protokoly, char* buforBledu)
{
    const LimityPolaczenia limity = Limity(u);
    {
        const std::lock_guard<std::mutex> l(mObserwator);
        // Runs with mObserwator held, so an observer that calls UstawObserwatoraPolaczen would
        // lock the same mutex twice.
        if (gObserwator)
            gObserwator(protokoly, limity);
    }
    // libcurl keeps this pointer, not a copy, so the buffer must stay valid while the handle can
    // still write to it.
    buforBledu[0] = '\0';
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, buforBledu);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, protokoly);
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, protokoly);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!u.plikCA.isEmpty())
        curl_easy_setopt(h, CURLOPT_CAINFO, QFile::encodeName(u.plikCA).constData());
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, long(limity.polaczenie));
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, long(limity.bezczynnosc));
    // Mail servers answer commands in lines, which the speed rule does not watch: the same silence ends them.
    curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(limity.bezczynnosc));
    curl_easy_setopt(h, CURLOPT_TIMEOUT, long(limity.calkowity));
}

}  // namespace mir::siec
