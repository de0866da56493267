// The transport to the platform: the request on a worker thread driving libcurl while the window thread waits
// and pumps, the synchronous path's retries, the polled path's animation and copies, and the TLS identity.
#include "ehealth/SesjaZM.h"

#include "data/net/PrzebiegSieci.h"
#include "data/net/SiecCurl.h"
#include "data/util/ZapisPliku.h"
#include "ehealth/TozsamoscPKCS12.h"
#include "shell/Ustawienia.h"

#include <QtCore/QDir>
#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringDecoder>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>

namespace mir {

namespace {

constexpr int kProby = 3;
constexpr int kPrzerwaMs = 10000;
constexpr int kKrokPrzerwyMs = 50;
// The polled path advances its animation this often and notices "Przerwij" within one 50 ms step.
constexpr int kKrokAnimacjiMs = 200;
constexpr int kLimitSek = 60;
// Platform answers are resources and bundles of a few kilobytes; nothing legitimate comes near this.
constexpr qsizetype kLimitTresci = 32 * 1024 * 1024;
const QString kTekstOczekiwania = QStringLiteral("Czekaj");

qint64 ZegarSystemowy()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// One transfer, shared between the window thread and the worker.
struct Przebieg {
    std::atomic<bool> przerwij{false};
    std::mutex m;
    std::condition_variable cv;
    bool koniec = false;  // under m
    // Written by the worker, read after the join.
    CURLcode wynik = CURLE_OK;
    bool zaDuzo = false;
    long status = 0;
    QByteArray typ;
    QByteArray tresc;
    char blad[CURL_ERROR_SIZE] = {};
};

size_t Dopisz(char* dane, size_t rozmiar, size_t ile, void* cel)
{
    auto* p = static_cast<Przebieg*>(cel);
    const size_t n = rozmiar * ile;
    if (n > size_t(kLimitTresci - p->tresc.size())) {
        p->zaDuzo = true;
        return 0;  // aborts the transfer
    }
    p->tresc.append(dane, qsizetype(n));
    return n;
}

// Puts the station's identity into a TLS context; OpenSSL's error queue says why when it does not go in.
bool WlozTozsamosc(SSL_CTX* c, const TozsamoscPKCS12& t)
{
    if (!t.Wczytana() || SSL_CTX_use_certificate(c, t.Certyfikat()) != 1 || SSL_CTX_use_PrivateKey(c, t.Klucz()) != 1)
        return false;
    for (x509_st* x : t.Lancuch())
        if (SSL_CTX_add1_chain_cert(c, x) != 1)
            return false;
    return SSL_CTX_check_private_key(c) == 1;
}

// Every TLS context curl makes for the client's connections gets the identity.
CURLcode UstawTozsamosc(CURL*, void* ctx, void* dane)
{
    const auto* t = static_cast<const TozsamoscPKCS12*>(dane);
    const bool ok = t && WlozTozsamosc(static_cast<SSL_CTX*>(ctx), *t);
    ERR_clear_error();
    return ok ? CURLE_OK : CURLE_SSL_CERTPROBLEM;
}

// Empty when a TLS context takes the identity, else the reason (such as a key too weak for the TLS policy).
QString SprawdzTozsamosc(const TozsamoscPKCS12& t)
{
    ERR_clear_error();
    SSL_CTX* c = SSL_CTX_new(TLS_client_method());
    QString blad;
    if (!c || !WlozTozsamosc(c, t)) {
        const unsigned long e = ERR_peek_last_error();
        char tekst[256] = {};
        if (e)
            ERR_error_string_n(e, tekst, sizeof tekst);
        blad = QStringLiteral("Certyfikat nie może być użyty do połączenia TLS") +
               (e ? QStringLiteral(": ") + QString::fromLatin1(tekst) : QStringLiteral("."));
    }
    ERR_clear_error();
    SSL_CTX_free(c);
    return blad;
}

// Runs on the worker: drives one transfer through the multi handle in short polls, so an abort is noticed
// within one poll.
void Przesylaj(CURLM* multi, CURL* h, Przebieg* p)
{
    curl_multi_add_handle(multi, h);
    int dzialajace = 1;
    CURLcode wynik = CURLE_OK;
    bool zakonczony = false;
    while (!zakonczony) {
        if (p->przerwij) {
            wynik = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        const CURLMcode mc = curl_multi_perform(multi, &dzialajace);
        if (mc != CURLM_OK) {
            wynik = CURLE_FAILED_INIT;
            break;
        }
        int ile = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &ile))
            if (msg->msg == CURLMSG_DONE && msg->easy_handle == h) {
                wynik = msg->data.result;
                zakonczony = true;
            }
        if (!zakonczony && dzialajace == 0) {
            wynik = CURLE_RECV_ERROR;
            break;
        }
        if (!zakonczony)
            curl_multi_poll(multi, nullptr, 0, kKrokPrzerwyMs, nullptr);
    }
    if (wynik == CURLE_OK || p->zaDuzo) {
        curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &p->status);
        char* typ = nullptr;
        curl_easy_getinfo(h, CURLINFO_CONTENT_TYPE, &typ);
        p->typ = QByteArray(typ);
    }
    curl_multi_remove_handle(multi, h);
    p->wynik = wynik;
    std::lock_guard<std::mutex> l(p->m);
    p->koniec = true;
    p->cv.notify_all();
}

bool BezpiecznaLinia(const QByteArray& b)
{
    return !b.contains('\r') && !b.contains('\n') && !b.contains('\0');
}

QString TekstBledu(const Przebieg& p, CURL* h, const UstawieniaSieci& siec)
{
    if (p.zaDuzo)
        return siec::KomunikatRozmiaru(kLimitTresci);
    return siec::PrzyczynaBledu(h, p.wynik, p.blad, siec);
}

// Secrets never reach the copies on disk.
QByteArray BezSekretowZadania(QByteArray b)
{
    static const QRegularExpression autoryzacja(QStringLiteral("(?im)^(Authorization:)[^\\r\\n]*"));
    static const QRegularExpression asercja(QStringLiteral("(client_assertion=)[^&\\r\\n]*"));
    QString t = QString::fromUtf8(b);
    t.replace(autoryzacja, QStringLiteral("\\1 ***"));
    t.replace(asercja, QStringLiteral("\\1***"));
    return t.toUtf8();
}

QByteArray BezSekretowOdpowiedzi(const QByteArray& b)
{
    static const QRegularExpression token(QStringLiteral("(\"(?:accessToken|access_token)\"\\s*:\\s*)\"(?:[^\"\\\\]|\\\\.)*\""));
    QString t = QString::fromUtf8(b);
    t.replace(token, QStringLiteral("\\1\"***\""));
    return t.toUtf8();
}

QString Utf8(const QByteArray& b, bool* poprawny = nullptr)
{
    QStringDecoder d(QStringDecoder::Utf8);
    const QString t = d(b);
    if (poprawny)
        *poprawny = !d.hasError();
    return t;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------

struct KlientHttpZM::Stan {
    CURLM* multi = nullptr;
    CURL* h = nullptr;
    std::shared_ptr<TozsamoscPKCS12> tozsamosc;

    Stan()
    {
        siec::InicjujCurl();
        multi = curl_multi_init();
        h = curl_easy_init();
    }
    ~Stan()
    {
        if (h)
            curl_easy_cleanup(h);
        if (multi)
            curl_multi_cleanup(multi);
    }
};

KlientHttpZM::KlientHttpZM() : d(std::make_unique<Stan>()) {}
KlientHttpZM::~KlientHttpZM() = default;

void KlientHttpZM::Zamknij()
{
    // A fresh pair drops the open connections and the TLS sessions made with the old identity.
    d = std::make_unique<Stan>();
}

bool KlientHttpZM::MaCertyfikat() const
{
    return d->tozsamosc != nullptr;
}

// ---------------------------------------------------------------------------------------------------------------

namespace {

// Prepares `h` for `z` to `host`; false when the request itself is malformed (nothing is sent then).
bool Przygotuj(CURL* h, const ZadanieZM& z, const QString& host, const UstawieniaSieci& siec,
               const TozsamoscPKCS12* tozsamosc, siec::Lista& naglowki, Przebieg* p)
{
    if (!z.Sciezka.startsWith('/') || z.Sciezka.contains(' ') || !BezpiecznaLinia(z.Sciezka) || z.Metoda.isEmpty() ||
        !BezpiecznaLinia(z.Metoda) || z.Metoda.contains(' ') || !BezpiecznaLinia(z.TypTresci))
        return false;
    for (const QByteArray& n : z.Naglowki) {
        if (!BezpiecznaLinia(n))
            return false;
        naglowki.Dodaj(n.constData());
    }
    if (!z.TypTresci.isEmpty())
        naglowki.Dodaj(("Content-Type: " + z.TypTresci).constData());
    naglowki.Dodaj("Expect:");

    curl_easy_reset(h);
    siec::UstawPolaczenie(h, siec, "https", p->blad);
    curl_easy_setopt(h, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    const QByteArray url = "https://" + host.toUtf8() + z.Sciezka;
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, naglowki.l);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, Dopisz);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, p);
    curl_easy_setopt(h, CURLOPT_SSL_CTX_FUNCTION, UstawTozsamosc);
    curl_easy_setopt(h, CURLOPT_SSL_CTX_DATA, const_cast<TozsamoscPKCS12*>(tozsamosc));
    const QByteArray metoda = z.Metoda.toUpper();
    // A creation goes on a connection of its own: one that was reused and died without an answer would have
    // curl send the request again, and the platform could then hold the resource twice.
    if (metoda == "POST")
        curl_easy_setopt(h, CURLOPT_FRESH_CONNECT, 1L);
    if (z.Tresc.isEmpty() && metoda != "POST") {
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
        if (metoda != "GET")
            curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, metoda.constData());
    } else {
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(z.Tresc.size()));
        curl_easy_setopt(h, CURLOPT_COPYPOSTFIELDS, z.Tresc.constData());
        if (metoda != "POST")
            curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, metoda.constData());
    }
    return true;
}

// The request as it goes on the wire, for the copy "req.txt".
QByteArray TekstZadania(const ZadanieZM& z, const QString& host)
{
    QByteArray t = z.Metoda.toUpper() + ' ' + z.Sciezka + " HTTP/1.1\r\nHost: " + host.toUtf8() + "\r\n";
    for (const QByteArray& n : z.Naglowki)
        t += n + "\r\n";
    if (!z.TypTresci.isEmpty())
        t += "Content-Type: " + z.TypTresci + "\r\n";
    if (!z.Tresc.isEmpty() || z.Metoda.toUpper() != "GET")
        t += "Content-Length: " + QByteArray::number(z.Tresc.size()) + "\r\n";
    return t + "\r\n" + z.Tresc;
}

// Runs the prepared transfer on a worker thread while the window thread waits: `krok` every 50 ms step, and
// "Przerwij" cuts the transfer within a step. False when no thread could be started.
bool Przeslij(KlientHttpZM::Stan& k, Przebieg& p, OknoZM& okno, const std::function<void()>& krok, bool& przerwano)
{
    std::thread watek;
    try {
        watek = std::thread(Przesylaj, k.multi, k.h, &p);
    } catch (const std::system_error&) {
        return false;
    }
    {
        std::unique_lock<std::mutex> l(p.m);
        while (!p.koniec) {
            p.cv.wait_for(l, std::chrono::milliseconds(kKrokPrzerwyMs));
            if (p.koniec)
                break;
            l.unlock();
            krok();
            if (!przerwano && okno.PrzerwijWysylanie()) {
                p.przerwij = true;
                curl_multi_wakeup(k.multi);
                przerwano = true;
            }
            l.lock();
        }
    }
    watek.join();
    return true;
}

// A creation whose request may have reached the platform though no answer came: a connection that was never
// made (no address, refused, no TLS agreed) carried nothing.
bool TworzenieMogloDotrzec(const ZadanieZM& zadanie, CURLcode wynik)
{
    if (zadanie.Metoda != "POST")
        return false;
    switch (wynik) {
    case CURLE_URL_MALFORMAT:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
        return false;
    default:
        return true;
    }
}

}  // namespace

SesjaZM::SesjaZM(OknoZM& okno) : m_okno(okno)
{
    Siec.limitPolaczeniaSek = kLimitSek;
    Siec.limitBezczynnosciSek = kLimitSek;
    Zegar = ZegarSystemowy;
    Spij = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
}

SesjaZM::~SesjaZM() = default;

bool SesjaZM::SprawdzHost()
{
    if (PoprawnyHost(HostPlatformy))
        return true;
    m_okno.DodajDoLogu(QStringLiteral("ERROR"), KomunikatHostaP1(HostPlatformy), QString());
    return false;
}

void SesjaZM::ZapiszKopie(const QString& nazwa, const QByteArray& dane) const
{
    // A copy is a convenience: a failure to write it never stops the exchange.
    if (KopieRobocze && !FolderKopii.isEmpty())
        ZapiszPlikCaly(QDir(FolderKopii).filePath(nazwa), dane, nullptr, 0600);
}

void SesjaZM::LogujTresc()
{
    if (!m_okno.RozszerzonyLog())
        return;
    m_okno.DodajDoLogu(QStringLiteral("INFO"), QStringLiteral("==HTTP - Response data"), QStringLiteral(":"));
    m_okno.DodajDoLogu(QStringLiteral("DATA"), QString(), TrescOdpowiedzi);
}

bool SesjaZM::UstawCertyfikatTLS(KlientHttpZM& klient)
{
    auto t = std::make_shared<TozsamoscPKCS12>();
    if (!t->Wczytaj(PlikTLS, HasloTLS)) {
        m_okno.DodajDoLogu(QStringLiteral("INFO"), QStringLiteral("Certyfikat TLS"),
                           QStringLiteral("Load TLS\r\n") + t->Blad());
        return false;
    }
    if (!CertTLSZalogowany) {
        m_okno.DodajDoLogu(QStringLiteral("INFO"), QStringLiteral("Certyfikat TLS"), t->Waznosc(QStringLiteral("TLS")));
        CertTLSZalogowany = true;
    }
    const QString blad = SprawdzTozsamosc(*t);
    if (!blad.isEmpty()) {
        m_okno.DodajDoLogu(QStringLiteral("ERROR"), QStringLiteral("Certyfikat TLS"),
                           QStringLiteral("Adding cert to http request\r\n") + blad);
        return false;
    }
    klient.d->tozsamosc = std::move(t);
    return true;
}

bool SesjaZM::WyslijZadanie(const ZadanieZM& zadanie)
{
    if (m_okno.Wersja2())
        return WyslijZadanieSynchronicznie(zadanie);
    return WyslijZadanieAsynchronicznie(zadanie);
}

bool SesjaZM::WyslijZadanieAsynchronicznie(const ZadanieZM& zadanie)
{
    Odpowiedz = OdpowiedzZM();
    TrescOdpowiedzi.clear();
    if (!SprawdzHost())
        return false;
    KlientHttpZM klient;
    if (!UstawCertyfikatTLS(klient))
        return false;
    m_okno.DodajDoLogu(QStringLiteral("INFO"), QStringLiteral("HTTP asynchRun"),
                       QString::fromUtf8(zadanie.Metoda + ' ' + zadanie.Sciezka));

    auto p = std::make_shared<Przebieg>();
    siec::Lista naglowki;
    if (!klient.d->h || !klient.d->multi ||
        !Przygotuj(klient.d->h, zadanie, HostPlatformy, Siec, klient.d->tozsamosc.get(), naglowki, p.get()))
        return false;
    ZapiszKopie(QStringLiteral("req.txt"), BezSekretowZadania(TekstZadania(zadanie, HostPlatformy)));
    m_okno.PokazPostep(true, false, kTekstOczekiwania);
    bool przerwano = false;
    int odAnimacji = 0;
    const bool uruchomiony = Przeslij(*klient.d, *p, m_okno, [&] {
        odAnimacji += kKrokPrzerwyMs;
        if (odAnimacji >= kKrokAnimacjiMs) {
            odAnimacji = 0;
            m_okno.PokazPostep(false, false, kTekstOczekiwania);
        }
    }, przerwano);
    if (!uruchomiony || (przerwano && p->wynik != CURLE_OK)) {
        m_okno.PokazPostep(false, true, QString());
        if (uruchomiony && TworzenieMogloDotrzec(zadanie, p->wynik))
            WynikNieznany = true;
        return false;
    }
    m_okno.PokazPostep(false, true, QString());

    const bool odpowiedz = p->wynik == CURLE_OK;
    if (!odpowiedz)
        m_okno.DodajDoLogu(QStringLiteral("ERROR"), QStringLiteral("LoadTaskResult"), TekstBledu(*p, klient.d->h, Siec));
    m_okno.DodajDoLogu(QStringLiteral("INFO"), QStringLiteral("==HTTP"), QStringLiteral("Finished OK"));
    m_okno.DodajDoLogu(QStringLiteral("INFO"), QStringLiteral("==HTTP - Response type"),
                       odpowiedz ? QString::fromUtf8(p->typ) : QString());
    if (odpowiedz) {
        Odpowiedz.Status = p->status;
        Odpowiedz.TypTresci = p->typ;
        Odpowiedz.Tresc = p->tresc;
        ZapiszKopie(QStringLiteral("res.txt"), BezSekretowOdpowiedzi(Odpowiedz.Tresc));
        TrescOdpowiedzi = Utf8(BezSekretowOdpowiedzi(Odpowiedz.Tresc));
    } else {
        ZapiszKopie(QStringLiteral("res.txt"), QByteArray());
        if (TworzenieMogloDotrzec(zadanie, p->wynik))
            WynikNieznany = true;
        if (p->zaDuzo) {
            m_okno.DodajDoLogu(QStringLiteral("ERROR"), QStringLiteral("GetBodyBd - false"), TekstBledu(*p, klient.d->h, Siec));
            return false;
        }
        // No answer at all: the empty answer stands, status 0, which every caller takes for a refusal.
        m_okno.DodajDoLogu(QStringLiteral("INFO"), QStringLiteral("GetBodyBd + AppendBd: Body OK"), QString());
    }
    LogujTresc();
    m_okno.Pompuj();
    return true;
}

bool SesjaZM::WyslijZadanieSynchronicznie(const ZadanieZM& zadanie)
{
    Odpowiedz = OdpowiedzZM();
    TrescOdpowiedzi.clear();
    if (!SprawdzHost())
        return false;
    // A client certificate is never left out: a visit that did not set one gets it now.
    if (!KlientHttp.MaCertyfikat() && !UstawCertyfikatTLS(KlientHttp))
        return false;
    m_okno.DodajDoLogu(QStringLiteral("INFO"), QStringLiteral("HTTP asynchRun"),
                       QString::fromUtf8(zadanie.Metoda + ' ' + zadanie.Sciezka));

    const qint64 poczatek = Zegar();
    std::shared_ptr<Przebieg> p;
    bool przerwano = false;
    for (int n = 1;; ++n) {
        p = std::make_shared<Przebieg>();
        siec::Lista naglowki;
        KlientHttpZM::Stan& k = *KlientHttp.d;
        if (!k.h || !k.multi || !Przygotuj(k.h, zadanie, HostPlatformy, Siec, k.tozsamosc.get(), naglowki, p.get())) {
            p->wynik = CURLE_URL_MALFORMAT;
            break;
        }
        if (!Przeslij(k, *p, m_okno, [this] { m_okno.Pompuj(); }, przerwano))
            p->wynik = CURLE_FAILED_INIT;
        if (p->wynik != CURLE_OK) {
            m_okno.DodajDoLogu(QStringLiteral("ERROR"), QStringLiteral("ConnectFailReason: "),
                               QString::number(int(p->wynik)));
            m_okno.DodajDoLogu(QStringLiteral("ERROR"), TekstBledu(*p, k.h, Siec), QString());
        }
        // Only a TLS handshake that failed after the connection was made is worth another try.
        if (p->wynik == CURLE_OK || n >= kProby || p->wynik != CURLE_SSL_CONNECT_ERROR || przerwano)
            break;
        m_okno.DodajDoLogu(QStringLiteral("ERROR"), QStringLiteral("LoadTaskResult:cRespPtr == NULL: "),
                           QStringLiteral("Próba nr: %1 z %2").arg(n).arg(kProby));
        m_okno.DodajDoLogu(QStringLiteral("ERROR"), QStringLiteral("Zaczekam 10 sekund i spróbuję ponownie"),
                           QStringLiteral("Próba nr: %1 z %2").arg(n + 1).arg(kProby));
        const qint64 start = Zegar();
        while (Zegar() - start < kPrzerwaMs) {
            Spij(kKrokPrzerwyMs);
            m_okno.Pompuj();
            if (m_okno.PrzerwijWysylanie()) {
                przerwano = true;
                break;
            }
        }
        if (przerwano)
            break;
    }
    const bool odpowiedz = p->wynik == CURLE_OK;
    const double sekundy = double(Zegar() - poczatek) / 1000.0;
    m_okno.DodajDoLogu(odpowiedz ? QStringLiteral("INFO") : QStringLiteral("ERROR"),
                       QStringLiteral("HTTP asynchRun time (s): "), QLocale().toString(sekundy, 'f', 1));
    if (!odpowiedz) {
        if (TworzenieMogloDotrzec(zadanie, p->wynik))
            WynikNieznany = true;
        if (p->zaDuzo)
            m_okno.DodajDoLogu(QStringLiteral("ERROR"), QStringLiteral("GetBodyBd - false"), TekstBledu(*p, KlientHttp.d->h, Siec));
        return false;
    }
    Odpowiedz.Status = p->status;
    Odpowiedz.TypTresci = p->typ;
    Odpowiedz.Tresc = p->tresc;
    bool poprawny = true;
    const QString tekst = Utf8(Odpowiedz.Tresc, &poprawny);
    if (!poprawny) {
        m_okno.DodajDoLogu(QStringLiteral("ERROR"), QStringLiteral("GetBodyBd + AppendBd: No Body"),
                           QStringLiteral("Treść odpowiedzi nie jest tekstem UTF-8."));
        // The platform answered, but what it made cannot be read from the answer.
        if (zadanie.Metoda == "POST" && Odpowiedz.Status >= 200 && Odpowiedz.Status < 300)
            WynikNieznany = true;
        return false;
    }
    // Masked before it is cut, so no part of a secret slips in at the cut.
    TrescOdpowiedzi = Utf8(BezSekretowOdpowiedzi(Odpowiedz.Tresc));
    m_okno.DodajDoLogu(QStringLiteral("INFO"), QStringLiteral("GetBodyBd + AppendBd: Body OK"),
                       TrescOdpowiedzi.left(300));
    LogujTresc();
    m_okno.Pompuj();
    return true;
}

}  // namespace mir
