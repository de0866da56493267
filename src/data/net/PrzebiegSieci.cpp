#include "data/net/PrzebiegSieci.h"

#include "data/net/SiecCurl.h"
#include "data/widgets/OknoNadrzedne.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <QtCore/QUrl>
#include <QtWidgets/QApplication>
#include <QtWidgets/QProgressDialog>
#include <QtWidgets/QPushButton>

#include <openssl/x509_vfy.h>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <optional>
#include <system_error>
#include <thread>

namespace mir {

QString MiejsceUstawienia(const QString& karta, const QString& pole)
{
    return QStringLiteral("Ustawisz to w oknie \"Ustawienia\" (menu Plik -> Ustawienia programu ...), na karcie "
                          "\"%1\", w polu \"%2\".")
        .arg(karta, pole);
}

}  // namespace mir

namespace mir::siec {

namespace {

constexpr int kKrokMs = 50;
constexpr int kOknoPoMs = 800;

bool NaWatkuOkien()
{
    const QCoreApplication* a = QCoreApplication::instance();
    return a && QThread::currentThread() == a->thread();
}

thread_local std::vector<ZadanieSieci*> tZadania;

QString Rozmiar(qint64 b)
{
    return QLocale().formattedDataSize(b, 1, QLocale::DataSizeTraditionalFormat);
}

}  // namespace

// ---- Przerwanie --------------------------------------------------------------------------------------------

void Przerwanie::Podlacz(CURL* h)
{
    curl_easy_setopt(h, CURLOPT_OPENSOCKETFUNCTION, Otworz);
    curl_easy_setopt(h, CURLOPT_OPENSOCKETDATA, this);
    curl_easy_setopt(h, CURLOPT_CLOSESOCKETFUNCTION, Zamknij);
    curl_easy_setopt(h, CURLOPT_CLOSESOCKETDATA, this);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, Postep);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, this);
}

curl_socket_t Przerwanie::Otworz(void* wsk, curlsocktype, curl_sockaddr* adres)
{
    auto* p = static_cast<Przerwanie*>(wsk);
    const std::lock_guard<std::mutex> l(p->m_m);
    if (p->m_przerwij)
        return CURL_SOCKET_BAD;
    const curl_socket_t s = ::socket(adres->family, adres->socktype | SOCK_CLOEXEC, adres->protocol);
    if (s != CURL_SOCKET_BAD)
        p->m_gniazda.push_back(s);
    return s;
}

int Przerwanie::Zamknij(void* wsk, curl_socket_t s)
{
    auto* p = static_cast<Przerwanie*>(wsk);
    // Under the lock, so that Przerwij never shuts down a number the system has already given to another file.
    const std::lock_guard<std::mutex> l(p->m_m);
    p->m_gniazda.erase(std::remove(p->m_gniazda.begin(), p->m_gniazda.end(), s), p->m_gniazda.end());
    return ::close(s);
}

int Przerwanie::Postep(void* wsk, curl_off_t, curl_off_t odebrane, curl_off_t, curl_off_t wyslane)
{
    auto* p = static_cast<Przerwanie*>(wsk);
    p->m_odebrane = qint64(odebrane);
    p->m_wyslane = qint64(wyslane);
    return p->m_przerwij ? 1 : 0;
}

void Przerwanie::Przerwij()
{
    const std::lock_guard<std::mutex> l(m_m);
    m_przerwij = true;
    for (curl_socket_t s : m_gniazda)
        ::shutdown(s, SHUT_RDWR);
}

void Przerwanie::Wznow()
{
    m_przerwij = false;
    m_odebrane = 0;
    m_wyslane = 0;
}

// ---- Polaczenie --------------------------------------------------------------------------------------------

Polaczenie::Polaczenie()
{
    InicjujCurl();
    m_h = curl_easy_init();
    if (m_h)
        m_przerwanie.Podlacz(m_h);
}

Polaczenie::~Polaczenie()
{
    // Here, not in a member of its own: the body runs while m_przerwanie, which the clean-up calls, still lives.
    // The clean-up may still talk to the server (a mail server is told QUIT and its answer awaited up to the silence
    // limit), so it runs as a transfer does: beside the window's thread, "Przerwij" at hand.
    if (CURL* h = m_h)
        WykonajWTle([h] { curl_easy_cleanup(h); }, m_przerwanie,
                    QStringLiteral("Zamykanie połączenia z serwerem…"));
}

// ---- ZadanieSieci ------------------------------------------------------------------------------------------

struct ZadanieSieci::Stan {
    QString opis;
    bool przerwane = false;
    Przerwanie* biezace = nullptr;
    QPointer<QProgressDialog> okno;

    void Przerwij()
    {
        przerwane = true;
        if (biezace)
            biezace->Przerwij();
    }

    void PokazOkno()
    {
        if (okno || !qobject_cast<QApplication*>(QCoreApplication::instance()))
            return;
        auto* o = new QProgressDialog(opis, QStringLiteral("Przerwij"), 0, 0);
        o->setObjectName(QStringLiteral("OknoTransferu"));
        o->setWindowTitle(QStringLiteral("Połączenie z serwerem"));
        o->setAttribute(Qt::WA_DeleteOnClose);
        o->setWindowModality(Qt::ApplicationModal);
        o->setAutoClose(false);
        o->setAutoReset(false);
        o->setMinimumDuration(0);
        o->setMinimumWidth(420);
        UstawNadOknem(o);
        QObject::connect(o, &QProgressDialog::canceled, o, [this] { Przerwij(); });
        okno = o;
        o->show();
    }

    void Opisz()
    {
        if (!okno || !biezace)
            return;
        QString t = opis;
        if (biezace->Odebrane() > 0)
            t += QStringLiteral("\nOdebrano: ") + Rozmiar(biezace->Odebrane());
        if (biezace->Wyslane() > 0)
            t += QStringLiteral("\nWysłano: ") + Rozmiar(biezace->Wyslane());
        if (przerwane)
            t += QStringLiteral("\nPrzerywanie…");
        if (okno->labelText() != t)
            okno->setLabelText(t);
    }
};

ZadanieSieci::ZadanieSieci(const QString& opis) : d(std::make_unique<Stan>())
{
    d->opis = opis;
    tZadania.push_back(this);
}

ZadanieSieci::~ZadanieSieci()
{
    tZadania.erase(std::remove(tZadania.begin(), tZadania.end(), this), tZadania.end());
    if (d->okno) {
        QObject::disconnect(d->okno, nullptr, nullptr, nullptr);
        d->okno->close();
    }
}

bool ZadanieSieci::Przerwane() const { return d->przerwane; }

ZadanieSieci* ZadanieSieci::Biezace() { return tZadania.empty() ? nullptr : tZadania.back(); }

bool ZadanieSieci::Czekaj(const std::function<void()>& praca, Przerwanie* przerwanie,
                          const std::function<void()>& krok)
{
    struct Koniec {
        std::mutex m;
        std::condition_variable cv;
        bool jest = false;
    };
    auto koniec = std::make_shared<Koniec>();
    std::thread watek;
    try {
        watek = std::thread([&praca, koniec] {
            UstapWatkowiOkien();
            praca();
            const std::lock_guard<std::mutex> l(koniec->m);
            koniec->jest = true;
            koniec->cv.notify_all();
        });
    } catch (const std::system_error&) {
        return false;
    }
    d->biezace = przerwanie;
    if (d->przerwane && przerwanie)
        przerwanie->Przerwij();
    QElapsedTimer zegar;
    zegar.start();
    for (;;) {
        {
            std::unique_lock<std::mutex> l(koniec->m);
            if (koniec->cv.wait_for(l, std::chrono::milliseconds(kKrokMs), [&] { return koniec->jest; }))
                break;
        }
        if (!d->okno && zegar.elapsed() >= kOknoPoMs)
            d->PokazOkno();
        d->Opisz();
        if (krok)
            krok();
        // Unless the modal window is up, the user's clicks wait: nothing else may start meanwhile.
        QCoreApplication::processEvents(d->okno && d->okno->isVisible() ? QEventLoop::AllEvents
                                                                        : QEventLoop::ExcludeUserInputEvents);
    }
    watek.join();
    d->biezace = nullptr;
    return true;
}

void UstapWatkowiOkien()
{
    // A lower weight among the process's threads and the machine's other work, never a class of its own: an idle
    // class would starve the transfer on a machine that is never idle. Failing, the thread keeps its weight.
    constexpr int kUstepstwo = 10;
    setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), kUstepstwo);
}

// ---- Wykonaj -----------------------------------------------------------------------------------------------

void WykonajWTle(const std::function<void()>& praca, Przerwanie& p, const QString& opis)
{
    if (!NaWatkuOkien()) {
        praca();
        return;
    }
    ZadanieSieci* z = ZadanieSieci::Biezace();
    std::optional<ZadanieSieci> wlasne;
    if (!z)
        z = &wlasne.emplace(opis.isEmpty() ? QStringLiteral("Trwa połączenie z serwerem…") : opis);
    if (!z->Czekaj(praca, &p))
        praca();
}

CURLcode Wykonaj(CURL* h, Przerwanie& p, const QString& opis, const std::function<void()>& krok)
{
    p.Wznow();
    if (!NaWatkuOkien())
        return curl_easy_perform(h);
    ZadanieSieci* z = ZadanieSieci::Biezace();
    std::optional<ZadanieSieci> wlasne;
    if (!z)
        z = &wlasne.emplace(opis.isEmpty() ? QStringLiteral("Trwa połączenie z serwerem…") : opis);
    if (z->Przerwane())
        return CURLE_ABORTED_BY_CALLBACK;
    CURLcode kod = CURLE_FAILED_INIT;
    if (!z->Czekaj([&] { kod = curl_easy_perform(h); }, &p, krok))
        kod = curl_easy_perform(h);
    if (kod != CURLE_OK && (p.Przerwane() || z->Przerwane()))
        kod = CURLE_ABORTED_BY_CALLBACK;
    return kod;
}

// ---- Przyczyny ---------------------------------------------------------------------------------------------

namespace {

// libcurl's cap on the header lines of one answer (MAX_HTTP_RESP_HEADER_SIZE), which also bounds what a mail
// server's replies of one transfer may add up to: past it the transfer fails and the count stays over it.
constexpr long kLimitNaglowkowCurl = 300 * 1024;

long Status(CURL* h)
{
    long status = 0;
    if (h)
        curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    return status;
}

}  // namespace

QString KomunikatRozmiaru(qint64 bajty)
{
    return QStringLiteral("Odpowiedź serwera przekracza dopuszczalny rozmiar (%1) i została odrzucona.")
        .arg(Rozmiar(bajty));
}

QString PrzyczynaBledu(CURL* h, CURLcode kod, const char* bufor, const UstawieniaSieci& u)
{
    const QString tekst = QString::fromUtf8(bufor && *bufor ? bufor : curl_easy_strerror(kod)).trimmed();
    QString adres;
    if (h) {
        char* url = nullptr;
        if (curl_easy_getinfo(h, CURLINFO_EFFECTIVE_URL, &url) == CURLE_OK && url)
            adres = QString::fromUtf8(url);
    }
    const QString host = QUrl(adres).host();
    const QString serwer = host.isEmpty() ? QStringLiteral("serwerem") : QStringLiteral("serwerem %1").arg(host);
    const QString Serwer = host.isEmpty() ? QStringLiteral("Serwer") : QStringLiteral("Serwer %1").arg(host);
    const QString bezOdpowiedzi = QStringLiteral("%1 zamknął połączenie bez odpowiedzi.").arg(Serwer);
    const QString przedKoncem = QStringLiteral("%1 zerwał połączenie przed końcem odpowiedzi.").arg(Serwer);
    long weryfikacja = X509_V_OK;
    if (h)
        curl_easy_getinfo(h, CURLINFO_SSL_VERIFYRESULT, &weryfikacja);
    // A service with an address and an authorities' file of its own sends the user to its fields.
    const QString miejscePlikuCA = u.polePlikuCA.pole.isEmpty()
                                       ? MiejsceUstawienia(KartaPlikuCA, PolePlikuCA)
                                       : MiejsceUstawienia(u.polePlikuCA.karta, u.polePlikuCA.pole);
    const QString miejsceAdresu = u.poleAdresu.pole.isEmpty()
                                      ? QString()
                                      : QLatin1Char(' ') + MiejsceUstawienia(u.poleAdresu.karta, u.poleAdresu.pole);
    const bool zaSlabyRuch = tekst.contains(QLatin1String("too slow"), Qt::CaseInsensitive) ||
                             tekst.contains(QLatin1String("response timeout"), Qt::CaseInsensitive);
    switch (kod) {
    case CURLE_ABORTED_BY_CALLBACK:
        return QStringLiteral("Połączenie przerwano na żądanie użytkownika.");
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("Nie znaleziono serwera o nazwie „%1”: sprawdź nazwę serwera i działanie sieci Internet.")
                   .arg(host) +
               miejsceAdresu;
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("Nie można połączyć się z %1: serwer jest nieosiągalny lub nie przyjmuje połączeń.")
            .arg(serwer);
    case CURLE_OPERATION_TIMEDOUT: {
        const LimityPolaczenia limity = Limity(u);
        const int polaczenie = limity.polaczenie;
        const int calkowity = limity.calkowity;
        const QString calosc =
            QStringLiteral("Połączenie trwało dłużej niż dopuszczalne %1 s i zostało przerwane.").arg(calkowity);
        // Until the request goes out, libcurl holds the connection, the TLS handshake and a mail server's
        // greeting and login to the connect limit (or the total, when that one is shorter); its text for a
        // server that accepted the connection and then kept silent names neither.
        curl_off_t przedWyslaniem = 0;
        if (h)
            curl_easy_getinfo(h, CURLINFO_PRETRANSFER_TIME_T, &przedWyslaniem);
        // "SSL connection timeout" is a handshake the server never finished: the connection itself was made.
        const bool bezPolaczenia = tekst.contains(QLatin1String("Connection timed out"), Qt::CaseInsensitive) ||
                                   (tekst.contains(QLatin1String("Connection timeout"), Qt::CaseInsensitive) &&
                                    !tekst.contains(QLatin1String("SSL"), Qt::CaseInsensitive)) ||
                                   tekst.contains(QLatin1String("Resolving timed out"), Qt::CaseInsensitive);
        // A mail server's answer (its greeting too) is watched by the silence rule as well: that one names itself.
        if ((przedWyslaniem == 0 && !zaSlabyRuch) || bezPolaczenia) {
            if (calkowity < polaczenie)
                return calosc;
            if (bezPolaczenia)
                return QStringLiteral("Nie można połączyć się z %1: serwer nie odpowiedział w ciągu %2 s.")
                    .arg(serwer).arg(polaczenie);
            return QStringLiteral("%1 przyjął połączenie, ale nie odpowiedział na jego nawiązanie w ciągu %2 s; "
                                  "połączenie przerwano.")
                .arg(Serwer)
                .arg(polaczenie);
        }
        // A mail server's silence is watched with the whole limit's remainder: past the whole limit, that one struck.
        curl_off_t uplynelo = 0;
        if (h)
            curl_easy_getinfo(h, CURLINFO_TOTAL_TIME_T, &uplynelo);
        if (tekst.contains(QLatin1String("too slow"), Qt::CaseInsensitive) ||
            (zaSlabyRuch && uplynelo < curl_off_t(calkowity) * 1000000 - 500000))
            return QStringLiteral("Serwer przestał przesyłać dane (nic przez %1 s); połączenie przerwano.")
                .arg(limity.bezczynnosc);
        return calosc;
    }
    case CURLE_PEER_FAILED_VERIFICATION:
        if (weryfikacja == X509_V_ERR_CERT_HAS_EXPIRED || tekst.contains(QLatin1String("expired")))
            return QStringLiteral("Certyfikat serwera wygasł.");
        if (weryfikacja == X509_V_ERR_CERT_NOT_YET_VALID)
            return QStringLiteral("Certyfikat serwera nie jest jeszcze ważny.");
        if (weryfikacja == X509_V_OK || tekst.contains(QLatin1String("subject name"), Qt::CaseInsensitive) ||
            tekst.contains(QLatin1String("does not match"), Qt::CaseInsensitive))
            return QStringLiteral("Certyfikat serwera wystawiono dla innej nazwy niż „%1”.").arg(host) + miejsceAdresu;
        return (u.plikCA.isEmpty()
                    ? QStringLiteral("Certyfikat serwera nie jest zaufany: nie wystawił go żaden urząd certyfikacji "
                                     "z systemowego magazynu certyfikatów, a pliku urzędów certyfikacji nie wskazano. ")
                    : QStringLiteral("Certyfikat serwera nie jest zaufany: nie wystawił go żaden urząd certyfikacji "
                                     "z pliku „%1” ani z systemowego magazynu certyfikatów. ")
                          .arg(u.plikCA)) +
               miejscePlikuCA;
    case CURLE_SSL_CACERT_BADFILE:
        return QStringLiteral("Nie można odczytać pliku urzędów certyfikacji „%1”. ").arg(u.plikCA) +
               miejscePlikuCA;
    case CURLE_UNSUPPORTED_PROTOCOL:
        // A redirect to a scheme the request may not use (an https request sent on to plain http) is refused: the
        // address it pointed to is the transfer's own by then.
        if (const long status = Status(h); status >= 300 && status < 400) {
            const QString schemat = QUrl(adres).scheme().toLower();
            if (schemat == QLatin1String("http"))
                return QStringLiteral("%1 przekierował połączenie szyfrowane na adres bez szyfrowania (http); "
                                      "przekierowania nie wykonano.")
                    .arg(Serwer);
            return QStringLiteral("%1 przekierował połączenie na adres niedozwolonego rodzaju (%2); przekierowania "
                                  "nie wykonano.")
                .arg(Serwer, schemat);
        }
        // Otherwise what came back had no status line at all (libcurl refuses HTTP/0.9): a server of another
        // protocol, or of none, listens there, so the address or its port is wrong. (Only an HTTP transfer gets
        // here: the mail roads' schemes are their own.)
        return QStringLiteral("%1 nie odpowiada zgodnie z protokołem HTTP: pod tym adresem i portem działa inna "
                              "usługa.")
                   .arg(Serwer) +
               miejsceAdresu;
    case CURLE_TOO_MANY_REDIRECTS:
        return QStringLiteral("%1 przekierowuje połączenie zbyt wiele razy; połączenie przerwano.").arg(Serwer);
    case CURLE_HTTP_RETURNED_ERROR:
        return QStringLiteral("%1 odpowiedział błędem HTTP %2.").arg(Serwer).arg(Status(h));
    case CURLE_GOT_NOTHING:
        return bezOdpowiedzi;
    case CURLE_PARTIAL_FILE:
        // Less came than the length announced, or the chunks of a body were cut off by the connection's close.
        return przedKoncem;
    case CURLE_SSL_CERTPROBLEM:
        return QStringLiteral("Nie można użyć certyfikatu klienta: plik lub jego hasło są nieprawidłowe.");
    case CURLE_OUT_OF_MEMORY:
        // What libcurl answers, with no text of its own, to a header line over its cap (CURL_MAX_HTTP_HEADER): its
        // buffers are bounded, and that cap is what a peer can make it reach.
        return QStringLiteral("%1 przysłał wiersz nagłówka odpowiedzi dłuższy niż dopuszczalne 100 KB; odpowiedź "
                              "odrzucono.")
            .arg(Serwer);
    case CURLE_WEIRD_SERVER_REPLY: {
        // A mail server's answer that is no "+OK" (a POP3 "-ERR" greeting or answer) or no SMTP reply expected.
        const QString schemat = QUrl(adres).scheme().toLower();
        if (schemat.startsWith(QLatin1String("pop3")))
            return QStringLiteral("Serwer poczty %1 odmówił obsługi połączenia (odpowiedział „-ERR”).")
                .arg(host.isEmpty() ? QStringLiteral("") : host).simplified();
        if (schemat.startsWith(QLatin1String("smtp")))
            return QStringLiteral("Serwer poczty %1 odpowiedział niezgodnie z protokołem SMTP; połączenie przerwano.")
                .arg(host).simplified();
        return QStringLiteral("%1 odpowiedział niezgodnie z protokołem HTTP; odpowiedź odrzucono.").arg(Serwer);
    }
    default:
        break;
    }
    // A refused client certificate shows only as the server's TLS alert, whose name libcurl passes on in its text.
    if ((kod == CURLE_SSL_CONNECT_ERROR || kod == CURLE_RECV_ERROR || kod == CURLE_SEND_ERROR) &&
        tekst.contains(QLatin1String("alert"), Qt::CaseInsensitive) &&
        (tekst.contains(QLatin1String("certificate"), Qt::CaseInsensitive) ||
         tekst.contains(QLatin1String("unknown ca"), Qt::CaseInsensitive)))
        return QStringLiteral("Serwer odrzucił certyfikat klienta (nieznany, nieważny lub niedopuszczony).");
    switch (kod) {
    case CURLE_SSL_CONNECT_ERROR:
        // The server closed or reset the connection in the middle of the handshake, or answered it with an alert:
        // it either broke the handshake off or offers no encryption the program accepts.
        return QStringLiteral("Nie udało się nawiązać połączenia szyfrowanego (TLS) z %1: serwer przerwał jego "
                              "nawiązywanie lub nie obsługuje wymaganego szyfrowania.")
            .arg(serwer);
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR: {
        // What the server sent in this transfer tells the cases apart: nothing (closed or reset before a word,
        // a mail server after the TLS handshake), part of an answer, or more header lines than libcurl takes.
        long naglowki = 0;
        curl_off_t tresc = 0;
        if (h) {
            curl_easy_getinfo(h, CURLINFO_HEADER_SIZE, &naglowki);
            curl_easy_getinfo(h, CURLINFO_SIZE_DOWNLOAD_T, &tresc);
        }
        if (naglowki > kLimitNaglowkowCurl)
            return KomunikatRozmiaru(kLimitNaglowkowCurl);
        // libcurl's "Malformed encoding found in chunked-encoding" and its kin: the body's parts were broken, not
        // the connection.
        if (tekst.contains(QLatin1String("chunked-encoding"), Qt::CaseInsensitive))
            return QStringLiteral("%1 przysłał odpowiedź w nieprawidłowej postaci (błędny podział treści na części); "
                                  "odpowiedź odrzucono.")
                .arg(Serwer);
        if (naglowki == 0 && tresc == 0)
            return bezOdpowiedzi;
        return przedKoncem;
    }
    default:
        break;
    }
    if (zaSlabyRuch)
        return QStringLiteral("Serwer przestał przesyłać dane (nic przez %1 s); połączenie przerwano.")
            .arg(Limity(u).bezczynnosc);
    // A failure of no kind above: named in general, with libcurl's number for it, and without libcurl's English.
    return QStringLiteral("Połączenie z %1 nie powiodło się (błąd sieci nr %2).").arg(serwer).arg(int(kod));
}

QString PrzyczynaOdrzucenia(CURL* h, qint64 limit, const UstawieniaSieci& u)
{
    if (Status(h) >= 400)
        return PrzyczynaBledu(h, CURLE_HTTP_RETURNED_ERROR, nullptr, u);
    return KomunikatRozmiaru(limit);
}

}  // namespace mir::siec
