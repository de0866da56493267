#include "messaging/SesjaSMTP.h"

#include "data/net/PocztaSMTP.h"
#include "data/widgets/PytaniaIKomunikaty.h"

#include <poll.h>

namespace mir {

namespace {

size_t Pomin(char*, size_t rozmiar, size_t ile, void*) { return rozmiar * ile; }

}  // namespace

struct SesjaSMTP::Stan {
    // Closed by the handle's clean-up, so it goes after the handle (Zamknij).
    siec::Przerwanie przerwanie;
    CURL* h = nullptr;
    char bufor[CURL_ERROR_SIZE] = {};
    // The server's last reply line, which names a refusal in its own words.
    QByteArray odpowiedz;
    // libcurl drops a connection itself after some refusals and opens a new one for the next transfer;
    // only a connection the server ended while it was idle counts as lost.
    bool wolnoPonowic = false;
};

QString HtmlWiadomosci(const QString& tekst)
{
    QString t = tekst.toHtmlEscaped();
    t.replace(QLatin1String("&quot;"), QLatin1String("\""));
    t.replace(QLatin1String("\r\n"), QLatin1String("<br>")).replace(u'\r', QLatin1String("<br>"))
        .replace(u'\n', QLatin1String("<br>"));
    return QStringLiteral("<HTML><BODY><DIV style=\"font-size:10pt;font-family:Tahoma\">") + t +
           QStringLiteral("</DIV></BODY></HTML>");
}

SesjaSMTP::SesjaSMTP() = default;

SesjaSMTP::~SesjaSMTP() { Zamknij(); }

void SesjaSMTP::Zamknij()
{
    if (!m_stan)
        return;
    // QUIT is said and answered before the handle goes, so the server has ended this session before
    // the next one can begin; a server slow to answer it keeps no window waiting without "Przerwij".
    Stan* s = m_stan;
    const bool quit = Aktywna();
    siec::WykonajWTle([s, quit] {
        if (quit) {
            curl_easy_setopt(s->h, CURLOPT_CUSTOMREQUEST, "QUIT");
            curl_easy_perform(s->h);
        }
        curl_easy_cleanup(s->h);
    }, s->przerwanie, QStringLiteral("Zamykanie połączenia z serwerem poczty…"));
    delete s;
    m_stan = nullptr;
}

int SesjaSMTP::Polacz(const UstawieniaPoczty& u, PytaniaIKomunikaty* komunikaty)
{
    Zamknij();
    m_blad.clear();
    PytaniaIKomunikaty& k = KomunikatyLubOkienne(komunikaty);
    bool brak = false;
    const auto wymagane = [&](const QString& wartosc, const QString& komunikat) {
        if (wartosc.isEmpty()) {
            k.Pokaz(komunikat);
            brak = true;
        }
    };
    wymagane(u.host, QStringLiteral("Nie podano: Nazwy serwera SMTP!"));
    wymagane(u.uzytkownik, QStringLiteral("Nie podano: Nazwy użytkownika!"));
    wymagane(u.haslo, QStringLiteral("Nie podano: Hasła użytkownika!"));
    if (brak)
        return -2;

    siec::InicjujCurl();
    auto* s = new Stan;
    s->h = curl_easy_init();
    if (!s->h) {
        delete s;
        m_blad = QStringLiteral("Nie można utworzyć połączenia");
        return 0;
    }
    m_stan = s;
    m_ustawienia = u;
    if (!UstawSerwerPoczty(s->h, u, s->bufor, m_blad)) {
        Zamknij();
        return 0;
    }
    ZapisujOdpowiedzi(s->h, &s->odpowiedz);
    curl_easy_setopt(s->h, CURLOPT_MAXCONNECTS, 1L);
    curl_easy_setopt(s->h, CURLOPT_WRITEFUNCTION, Pomin);
    curl_easy_setopt(s->h, CURLOPT_CUSTOMREQUEST, "NOOP");
    s->przerwanie.Podlacz(s->h);
    const CURLcode kod = siec::Wykonaj(s->h, s->przerwanie, QStringLiteral("Łączenie z serwerem poczty…"));
    curl_easy_setopt(s->h, CURLOPT_CUSTOMREQUEST, nullptr);
    if (kod != CURLE_OK) {
        m_blad = KomunikatBleduPoczty(TekstBleduPoczty(s->h, kod, s->bufor, u, s->odpowiedz));
        Zamknij();
        return 0;
    }
    return 1;
}

bool SesjaSMTP::Aktywna() const
{
    if (!m_stan)
        return false;
    curl_socket_t gniazdo = CURL_SOCKET_BAD;
    if (curl_easy_getinfo(m_stan->h, CURLINFO_ACTIVESOCKET, &gniazdo) != CURLE_OK || gniazdo == CURL_SOCKET_BAD)
        return m_stan->wolnoPonowic;
    // Between commands an SMTP server sends nothing; anything readable is its closing (421, TLS
    // close_notify, end of stream).
    pollfd p{gniazdo, POLLIN, 0};
    return ::poll(&p, 1, 0) == 0;
}

int SesjaSMTP::Wyslij(const ParametryEmail& p, PytaniaIKomunikaty* komunikaty)
{
    m_blad.clear();
    if (!Aktywna())
        return -1;
    PytaniaIKomunikaty& k = KomunikatyLubOkienne(komunikaty);
    if (p(QStringLiteral("FROM_NAME")).isEmpty()) {
        k.Pokaz(QStringLiteral("Nie podano nazwy nadawcy wiadomości!\r\n\r\nSprawdź ustawienia poczty!"));
        return -2;
    }
    if (p(QStringLiteral("FROM_EMAIL")).isEmpty()) {
        k.Pokaz(QStringLiteral("Nie podano adresu e-mail nadawcy wiadomości!\r\n\r\nSprawdź ustawienia poczty!"));
        return -2;
    }
    QByteArray wiadomosc;
    switch (ZbudujWiadomosc(p, wiadomosc, m_blad)) {
    case Budowa::BladZalacznika:
        m_blad = QStringLiteral("Nie można odczytać załącznika wiadomości");
        return -2;
    case Budowa::Blad:
        return -2;
    case Budowa::Ok:
        break;
    }
    QString od;
    QStringList odbiorcy;
    if (!KopertaWiadomosci(p, od, odbiorcy, m_blad))
        return -2;
    m_stan->bufor[0] = 0;
    m_stan->odpowiedz.clear();
    const CURLcode kod = WyslijPrzezUchwyt(m_stan->h, m_stan->przerwanie, od, odbiorcy, wiadomosc);
    curl_socket_t gniazdo = CURL_SOCKET_BAD;
    curl_easy_getinfo(m_stan->h, CURLINFO_ACTIVESOCKET, &gniazdo);
    m_stan->wolnoPonowic = kod != CURLE_OK && gniazdo == CURL_SOCKET_BAD;
    if (kod == CURLE_OK)
        return 1;
    m_blad = KomunikatBleduPoczty(TekstBleduPoczty(m_stan->h, kod, m_stan->bufor, m_ustawienia, m_stan->odpowiedz));
    if (WynikNieznany(m_stan->h, wiadomosc.size())) {
        m_blad = KomunikatWynikuNieznanego(m_blad);
        return kWynikNieznany;
    }
    return -2;
}

}  // namespace mir
