#include "data/net/PobieranieHTTP.h"
#include "data/widgets/PasekPostepu.h"

#include "data/util/Cp1250.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/net/PrzebiegSieci.h"
#include "data/net/SiecCurl.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>

#include <algorithm>
#include <cstring>

namespace mir {

namespace {

constexpr int kLimitTekstuSek = 30;
// Text answers are version numbers and short lists; anything longer is not what we asked for.
constexpr qsizetype kLimitTekstuBajtow = 4 * 1024 * 1024;

// The address as curl wants it, or empty when it is not an http(s) address.
QByteArray AdresHttp(const QString& url)
{
    const QUrl u(url.trimmed(), QUrl::TolerantMode);
    const QString schemat = u.scheme().toLower();
    if (!u.isValid() || u.host().isEmpty() || (schemat != QLatin1String("http") && schemat != QLatin1String("https")))
        return {};
    return u.toEncoded();
}

void UstawGet(CURL* h, const QByteArray& url, const UstawieniaSieci& siec, char* bufor)
{
    siec::UstawPolaczenie(h, siec, "http,https", bufor);
    // A secure request stays secure: a redirect may not hand it over to plain http.
    if (url.left(6).toLower() == "https:")
        curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
}

// A body and the most bytes it may have.
struct Odbior {
    QByteArray* bufor;
    qint64 limit;
};

size_t DopiszDoBufora(char* dane, size_t rozmiar, size_t ile, void* cel)
{
    auto* o = static_cast<Odbior*>(cel);
    const size_t n = rozmiar * ile;
    if (n > size_t(o->limit - o->bufor->size()))
        return 0;  // aborts the transfer
    o->bufor->append(dane, qsizetype(n));
    return n;
}

// The header lines of the last answer (an interim "100 Continue" is dropped), bounded by the text limit.
size_t DopiszNaglowek(char* dane, size_t rozmiar, size_t ile, void* cel)
{
    auto* bufor = static_cast<QByteArray*>(cel);
    const size_t n = rozmiar * ile;
    if (n >= 5 && std::memcmp(dane, "HTTP/", 5) == 0)
        bufor->clear();
    if (n > size_t(kLimitTekstuBajtow - bufor->size()))
        return 0;
    bufor->append(dane, qsizetype(n));
    return n;
}

// The answer's header lines up to the blank line that ends them, that line included; empty when it never came.
// `naglowki` are the lines as DopiszNaglowek keeps them: libcurl hands it a chunked body's trailer lines too,
// after the body, and those are no part of the header.
QByteArray BlokNaglowkow(const QByteArray& naglowki)
{
    for (qsizetype od = 0; od < naglowki.size();) {
        const qsizetype koniec = naglowki.indexOf('\n', od);
        if (koniec < 0)
            break;
        if (koniec == od || (koniec == od + 1 && naglowki.at(od) == '\r'))
            return naglowki.left(koniec + 1);
        od = koniec + 1;
    }
    return {};
}

// libcurl takes an answer cut off after its status line or inside its header lines as whole, and one whose
// header lines end with neither a length nor a chunked body before the close as an empty body: a server that
// went down mid-answer is not one that sent nothing. `naglowki` are the answer's lines as DopiszNaglowek keeps
// them, `odebrane` the bytes of its body.
bool OdpowiedzCala(CURL* h, const QByteArray& naglowki, qint64 odebrane)
{
    const QByteArray blok = BlokNaglowkow(naglowki);
    if (blok.isEmpty())
        return false;
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    if (status == 204 || status == 304)
        return true;
    curl_off_t dlugosc = -1;
    curl_easy_getinfo(h, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &dlugosc);
    // libcurl itself refuses a body shorter than its length or a chunked one cut before its last chunk.
    if (dlugosc >= 0)
        return true;
    for (const QByteArray& linia : blok.split('\n')) {
        const QByteArray l = linia.trimmed().toLower();
        if (l.startsWith("transfer-encoding:") && l.contains("chunked"))
            return true;
    }
    return odebrane > 0;
}

// The body into `o.bufor`, bounded by `o.limit`.
void UstawOdbiorTekstu(CURL* h, Odbior& o)
{
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(o.limit));
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, DopiszDoBufora);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &o);
}

QString Dekoduj(const QByteArray& tresc, const QByteArray& typ)
{
    QByteArray zestaw;
    const qsizetype i = typ.toLower().indexOf("charset=");
    if (i >= 0) {
        zestaw = typ.mid(i + 8).toLower();
        const qsizetype koniec = zestaw.indexOf(';');
        if (koniec >= 0)
            zestaw.truncate(koniec);
        zestaw = zestaw.trimmed();
        if (zestaw.startsWith('"') && zestaw.endsWith('"') && zestaw.size() >= 2)
            zestaw = zestaw.mid(1, zestaw.size() - 2);
    }
    if (zestaw == "windows-1250" || zestaw == "cp1250")
        return ZCp1250(tresc);
    if (zestaw == "iso-8859-1" || zestaw == "latin1" || zestaw == "us-ascii")
        return QString::fromLatin1(tresc);
    if (zestaw.isEmpty())
        return ZUtf8LubCp1250(tresc);
    return QString::fromUtf8(tresc);
}

// The file being written and how much may still come.
struct Zapis {
    QSaveFile* plik;
    qint64 najwiecej;
    qint64 zapisane = 0;
    bool zaDuzo = false;
};

size_t ZapiszDoPliku(char* dane, size_t rozmiar, size_t ile, void* cel)
{
    auto* z = static_cast<Zapis*>(cel);
    const qint64 n = qint64(rozmiar * ile);
    if (n > z->najwiecej - z->zapisane) {
        z->zaDuzo = true;
        return 0;  // aborts the transfer
    }
    z->zapisane += n;
    return z->plik->write(dane, n) == n ? size_t(n) : 0;
}

}  // namespace

QString PobierzTekstHTTP(const QString& url, const UstawieniaSieci& siec, QString* blad)
{
    const auto niepowodzenie = [blad](const QString& przyczyna) {
        if (blad)
            *blad = przyczyna;
        return QString();
    };
    if (blad)
        blad->clear();
    const QByteArray adres = AdresHttp(url);
    if (adres.isEmpty())
        return niepowodzenie(QStringLiteral("Nieprawidłowy adres: ") + url);
    UstawieniaSieci u = siec;
    if (u.limitCalkowitySek <= 0)
        u.limitCalkowitySek = kLimitTekstuSek;
    siec::Polaczenie polaczenie;
    CURL* h = polaczenie.h();
    if (!h)
        return niepowodzenie(QStringLiteral("Nie można utworzyć połączenia."));
    char bufor[CURL_ERROR_SIZE];
    QByteArray tresc;
    Odbior odbior{&tresc, kLimitTekstuBajtow};
    UstawGet(h, adres, u, bufor);
    UstawOdbiorTekstu(h, odbior);
    QByteArray naglowki;
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, DopiszNaglowek);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &naglowki);
    if (const CURLcode kod = siec::Wykonaj(h, polaczenie.przerwanie()); kod != CURLE_OK)
        return niepowodzenie(kod == CURLE_WRITE_ERROR || kod == CURLE_FILESIZE_EXCEEDED
                                 ? siec::PrzyczynaOdrzucenia(h, kLimitTekstuBajtow, u)
                                 : siec::PrzyczynaBledu(h, kod, bufor, u));
    if (!OdpowiedzCala(h, naglowki, tresc.size()))
        return niepowodzenie(siec::PrzyczynaBledu(h, CURLE_PARTIAL_FILE, nullptr, u));
    char* typ = nullptr;
    curl_easy_getinfo(h, CURLINFO_CONTENT_TYPE, &typ);
    return Dekoduj(tresc, QByteArray(typ));
}

bool PobierzPlikHTTP(QProgressBar* pasekWsk, const QString& url, const QString& plik, const UstawieniaSieci& siec,
                     qint64 najwiecejBajtow, QString* blad)
{
    const auto niepowodzenie = [blad](const QString& przyczyna) {
        if (blad)
            *blad = przyczyna;
        return false;
    };
    const QByteArray adres = AdresHttp(url);
    if (adres.isEmpty() || plik.isEmpty())
        return niepowodzenie(QStringLiteral("Nieprawidłowy adres pliku: ") + url);
    UstawieniaSieci u = siec;
    if (u.limitCalkowitySek <= 0)
        u.limitCalkowitySek = kLimitPobieraniaSek;

    // The bar's window may close while the transfer runs.
    PasekPostepu pasek(pasekWsk);
    pasek.Zeruj();
    bool ok = false;
    QString przyczyna;
    {
        QSaveFile wyjscie(plik);
        if (!wyjscie.open(QIODevice::WriteOnly)) {
            pasek.Ustaw(100);
            return niepowodzenie(QStringLiteral("Nie można zapisać pliku ") + plik + QStringLiteral(": ") +
                                 wyjscie.errorString());
        }
        siec::Polaczenie polaczenie;
        if (CURL* h = polaczenie.h()) {
            siec::Przerwanie& przerwanie = polaczenie.przerwanie();
            char bufor[CURL_ERROR_SIZE];
            Zapis zapis{&wyjscie, najwiecejBajtow};
            UstawGet(h, adres, u, bufor);
            curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(najwiecejBajtow));
            curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, ZapiszDoPliku);
            curl_easy_setopt(h, CURLOPT_WRITEDATA, &zapis);
            QByteArray naglowki;
            curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, DopiszNaglowek);
            curl_easy_setopt(h, CURLOPT_HEADERDATA, &naglowki);
            const QString nazwa = QFileInfo(plik).fileName();
            // The bar stops at 95 while the transfer runs; 100 only once it has ended.
            const CURLcode kod = siec::Wykonaj(h, przerwanie, QStringLiteral("Pobieranie pliku ") + nazwa + u'…', [&] {
                curl_off_t razem = 0;
                if (curl_easy_getinfo(h, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &razem) == CURLE_OK && razem > 0)
                    pasek.Ustaw(int(std::clamp<qint64>(przerwanie.Odebrane() * 95 / razem, 0, 95)));
            });
            // curl reports a body shorter than its Content-Length as CURLE_PARTIAL_FILE.
            if (kod == CURLE_OK && !OdpowiedzCala(h, naglowki, zapis.zapisane)) {
                przyczyna = siec::PrzyczynaBledu(h, CURLE_PARTIAL_FILE, nullptr, u);
            } else if (kod == CURLE_OK && zapis.zapisane == 0) {
                // No file the program downloads is empty: such an answer takes no good file's place.
                przyczyna = QStringLiteral("Serwer przysłał pusty plik; nie został on zapisany.");
            } else if (kod == CURLE_OK) {
                ok = wyjscie.commit();
                if (!ok)
                    przyczyna = QStringLiteral("Nie można zapisać pliku ") + plik + QStringLiteral(": ") +
                                wyjscie.errorString();
            } else if (zapis.zaDuzo || kod == CURLE_FILESIZE_EXCEEDED) {
                przyczyna = siec::PrzyczynaOdrzucenia(h, najwiecejBajtow, u);
            } else if (kod == CURLE_WRITE_ERROR) {
                // Not the size: the file itself took no more (a full disk).
                przyczyna = QStringLiteral("Nie można zapisać pliku ") + plik + QStringLiteral(": ") +
                            wyjscie.errorString();
            } else {
                przyczyna = siec::PrzyczynaBledu(h, kod, bufor, u);
            }
        } else {
            przyczyna = QStringLiteral("Nie można utworzyć połączenia.");
        }
        if (!ok)
            wyjscie.cancelWriting();
    }  // an uncommitted QSaveFile removes its temporary file here
    pasek.Ustaw(100);
    if (ok)
        QCoreApplication::processEvents();
    return ok || niepowodzenie(przyczyna);
}

int PobierzPlikZPytaniem(QProgressBar* pasek, const QString& adres, const QString& plik, const QString& pytanie,
                         const QString& nazwa, bool pominPytanie, PytaniaIKomunikaty* komunikaty,
                         const UstawieniaSieci& siec, const WstawieniePobranego& wstaw)
{
    PytaniaIKomunikaty& k = KomunikatyLubOkienne(komunikaty);
    QDir().mkpath(QFileInfo(plik).absolutePath());
    if (!pominPytanie && !k.ZapytajTak(QStringLiteral("Uwaga"), pytanie))
        return 0;
    QString blad;
    bool pobrany = false;
    if (wstaw) {
        // Whatever answered may be no such file (a server's page with a 200): it replaces nothing until it proved
        // to be one.
        QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/mirovel-pobrany-XXXXXX"));
        const QString kopia = folder.filePath(QFileInfo(plik).fileName());
        if (!folder.isValid())
            blad = QStringLiteral("Nie można utworzyć folderu tymczasowego dla pliku: ") + QDir::toNativeSeparators(plik);
        else if (PobierzPlikHTTP(pasek, adres, kopia, siec, kNajwiekszyPobieranyPlik, &blad))
            pobrany = wstaw(kopia, &blad);
        if (!pobrany && blad.isEmpty())
            return 0;
    } else {
        pobrany = PobierzPlikHTTP(pasek, adres, plik, siec, kNajwiekszyPobieranyPlik, &blad);
    }
    if (pobrany) {
        k.Pokaz(QStringLiteral("Plik [") + nazwa + QStringLiteral("] został pobrany."));
        return 1;
    }
    k.Pokaz(QStringLiteral("Wystąpił błąd podczas pobierania pliku z serwera: [") + nazwa + QStringLiteral("]\r\n\r\n") +
            blad);
    return 0;
}

OdpowiedzHTTP PobierzHTTPZNaglowkami(const QString& url, const QList<QByteArray>& naglowki, const UstawieniaSieci& siec)
{
    return WyslijHTTP("GET", url, naglowki, {}, siec);
}

OdpowiedzHTTP WyslijHTTP(const QByteArray& metoda, const QString& url, const QList<QByteArray>& naglowki,
                         const QByteArray& tresc, const UstawieniaSieci& siec, qint64 limitTresci)
{
    OdpowiedzHTTP odp;
    const bool zTrescia = metoda == "POST" || metoda == "PUT";
    if (!zTrescia && metoda != "GET" && metoda != "DELETE")
        return odp;
    const QByteArray adres = AdresHttp(url);
    if (adres.isEmpty() || !adres.startsWith("https:"))
        return odp;
    siec::Lista lista;
    for (const QByteArray& n : naglowki) {
        if (n.contains('\r') || n.contains('\n') || n.contains('\0'))
            return odp;
        lista.Dodaj(n.constData());
    }
    // curl would otherwise wait for a "100 Continue" before a larger body.
    if (zTrescia)
        lista.Dodaj("Expect:");
    UstawieniaSieci u = siec;
    if (u.limitCalkowitySek <= 0)
        u.limitCalkowitySek = kLimitTekstuSek;
    siec::Polaczenie polaczenie;
    CURL* h = polaczenie.h();
    if (!h)
        return odp;
    char bufor[CURL_ERROR_SIZE];
    siec::UstawPolaczenie(h, u, "https", bufor);
    curl_easy_setopt(h, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(h, CURLOPT_URL, adres.constData());
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, lista.l);
    if (zTrescia) {
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(tresc.size()));
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, tresc.constData());
    }
    if (metoda != "GET" && metoda != "POST")
        curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, metoda.constData());
    QByteArray naglowkiOdp;
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, DopiszNaglowek);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &naglowkiOdp);
    Odbior odbior{&odp.tresc, limitTresci > 0 ? limitTresci : kLimitTekstuBajtow};
    UstawOdbiorTekstu(h, odbior);
    const CURLcode wynik = siec::Wykonaj(h, polaczenie.przerwanie());
    if (wynik != CURLE_OK || !OdpowiedzCala(h, naglowkiOdp, odp.tresc.size())) {
        odp.tresc.clear();
        odp.blad = wynik == CURLE_WRITE_ERROR || wynik == CURLE_FILESIZE_EXCEEDED
                       ? siec::PrzyczynaOdrzucenia(h, odbior.limit, u)
                       : siec::PrzyczynaBledu(h, wynik == CURLE_OK ? CURLE_PARTIAL_FILE : wynik, bufor, u);
        return odp;
    }
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &odp.status);
    char* typ = nullptr;
    curl_easy_getinfo(h, CURLINFO_CONTENT_TYPE, &typ);
    odp.typ = QByteArray(typ);
    for (const QByteArray& linia : BlokNaglowkow(naglowkiOdp).split('\n')) {
        const QByteArray l = linia.trimmed();
        if (!l.isEmpty() && !l.startsWith("HTTP/"))
            odp.naglowki << l;
    }
    return odp;
}

}  // namespace mir
