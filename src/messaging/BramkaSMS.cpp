#include "messaging/BramkaSMS.h"

#include "data/net/PobieranieHTTP.h"
#include "data/net/PrzebiegSieci.h"
#include "data/net/SiecCurl.h"
#include "data/util/Cp1250.h"
#include "data/util/Teksty.h"
#include "shell/PolaUstawien.h"
#include "shell/Ustawienia.h"

#include <QtCore/QUrl>

#include <cmath>
#include <limits>

namespace mir {

namespace {

const QString kBladOdczytuKonta = QStringLiteral("Nie można pobrać informacji o koncie!");
const QString kBladKonta = QStringLiteral("Nie można pobrać informacji o koncie! Błąd: ");
const QString kBladWysylania = QStringLiteral("Nie można wysłać wiadomości SMS!");

// One point buys this many messages (a message costs 0.07 points).
constexpr double kSMSNaPunkt = 14.285714285714284;

struct BladBramki {
    const char* kod;
    const char* tekst;
};

const BladBramki kBledy[] = {
    {"11", "Zbyt długa lub brak wiadomości lub ustawiono parametr nounicode i pojawiły się znaki specjalne w wiadomości"},
    {"12", "Wiadomość zawiera ponad 160 znaków (gdy użyty parametr &single=1)"},
    {"13", "Nieprawidłowy numer odbiorcy"},
    {"14", "Nieprawidłowe pole nadawcy"},
    {"17", "Nie można wysłać FLASH ze znakami specjalnymi"},
    {"18", "Nieprawidłowa liczba parametrów"},
    {"19", "Za dużo wiadomości w jednym odwołaniu (maksymalnie 100)"},
    {"20", "Nieprawidłowa liczba parametrów IDX"},
    {"21", "Wiadomość MMS ma za duży rozmiar (maksymalnie 100kB)"},
    {"22", "Błędny format SMIL"},
    {"101", "Niepoprawne lub brak danych autoryzacji"},
    {"102", "Nieprawidłowy login lub hasło"},
    {"103", "Brak punków dla tego użytkownika. Należy zakupić kolejną paczkę SMS-ów."},
    {"104", "Brak szablonu"},
    {"105", "Błędny adres IP (włączony filtr IP dla interfejsu API)"},
    {"200", "Nieudana próba wysłania wiadomości"},
    {"300", "Nieprawidłowa wartość pola points (przy użyciu pola points jest wymagana wartość 1)"},
    {"301", "ID wiadomości nie istnieje"},
    {"400", "Nieprawidłowy ID statusu wiadomości"},
    {"999", "Wewnętrzny błąd systemu (prosimy spróbować później)"},
};

// The gateway's table, applied in this order over the whole text; "%" goes first, so the codes the
// table writes are never encoded again.
const std::pair<const char*, const char*> kKodyURL[] = {
    {"\r\n", " "}, {"\r", " "}, {"\n", " "}, {"%", "%25"}, {" ", "%20"}, {"!", "%21"}, {"*", "%2A"},
    {"'", "%27"},  {"(", "%28"}, {")", "%29"}, {";", "%3B"}, {":", "%3A"}, {"@", "%40"}, {"&", "%26"},
    {"=", "%3D"},  {"+", "%2B"}, {"$", "%24"}, {",", "%2C"}, {"/", "%2F"}, {"?", "%3F"}, {"#", "%23"},
    {"[", "%5B"},  {"]", "%5D"},
};

// Small letter before its capital, as the gateway's table lists them.
const char16_t kOgonki[] = u"ąaĄAćcĆCęeĘEłlŁLńnŃNóoÓOśsŚSźzŹZżzŻZ";

/// Text for the query where the gateway wants no transformation (account name, digest, scheduled time):
/// everything but the unreserved characters percent-encoded, so no value can end or add a parameter.
QString KodujWartosc(const QString& tekst)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(tekst));
}

/// A number with the program's decimal comma (a "." counts as one): optional sign, digits with at most
/// one comma, an optional exponent. False for anything else or a value that is not finite.
bool CzytajLiczbeZPrzecinkiem(QString tekst, double& wynik)
{
    tekst = tekst.trimmed();
    tekst.replace(QLatin1Char('.'), QLatin1Char(','));
    if (tekst.count(QLatin1Char(',')) > 1)
        return false;
    tekst.replace(QLatin1Char(','), QLatin1Char('.'));
    for (const QChar c : tekst)
        if (c.unicode() > 0x7f || (c.isLetter() && c != QLatin1Char('e') && c != QLatin1Char('E')))
            return false;  // no "inf", "nan" or hex
    bool ok = false;
    const double x = tekst.toDouble(&ok);
    if (!ok || !std::isfinite(x))
        return false;
    wynik = x;
    return true;
}

/// The program's own message followed by the network's cause of the failure, when there is one.
QString ZPrzyczyna(const QString& komunikat, const QString& przyczyna)
{
    return przyczyna.isEmpty() ? komunikat : komunikat + QStringLiteral("\r\n") + przyczyna;
}

// The whole limit of a send request when the settings set none, as for every short text the program asks for.
constexpr int kLimitWysylaniaSek = 30;
// A gateway's answer is one short line; anything over this is no answer.
constexpr qint64 kNajwiecejOdpowiedzi = 4 * 1024 * 1024;

// What became of one send request.
struct Wysylka {
    bool odpowiedz = false;  // a whole answer with a success status came
    QString tekst;           // its body
    bool wyszlo = false;     // some of the request left for the gateway, so it may have acted on it
    bool odmowa = false;     // the last server the request reached answered that it did not take it
    QString przyczyna;       // why no answer came, in Polish
};

size_t DopiszOdpowiedz(char* dane, size_t rozmiar, size_t ile, void* cel)
{
    auto* bufor = static_cast<QByteArray*>(cel);
    const size_t n = rozmiar * ile;
    if (n > size_t(kNajwiecejOdpowiedzi - bufor->size()))
        return 0;  // aborts the transfer
    bufor->append(dane, qsizetype(n));
    return n;
}

// One GET of the gateway as a text request makes it (redirects within https, the same limits), kept apart
// because the caller must know whether any of the request left: a failure before it is a message not sent,
// after it an outcome nobody can tell.
Wysylka WyslijZapytanie(const QString& url, UstawieniaSieci u)
{
    Wysylka w;
    if (u.limitCalkowitySek <= 0)
        u.limitCalkowitySek = kLimitWysylaniaSek;
    // Closed by the handle's clean-up (the connection it keeps), so it is made before the handle and outlives it.
    siec::Przerwanie przerwanie;
    siec::Uchwyt uchwyt;
    CURL* h = uchwyt.h;
    if (!h) {
        w.przyczyna = QStringLiteral("Nie można utworzyć połączenia.");
        return w;
    }
    char bufor[CURL_ERROR_SIZE];
    siec::UstawPolaczenie(h, u, "https", bufor);
    const QByteArray adres = QUrl(url, QUrl::TolerantMode).toEncoded();
    curl_easy_setopt(h, CURLOPT_URL, adres.constData());
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
    // A connection kept from the redirect's answer may be one the server has closed meanwhile; libcurl would
    // then send the request again on a new one, and a server that took it before dropping the first would get
    // it twice. Each request of the chain goes on a connection of its own.
    curl_easy_setopt(h, CURLOPT_FORBID_REUSE, 1L);
    QByteArray tresc;
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(kNajwiecejOdpowiedzi));
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, DopiszOdpowiedz);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &tresc);
    przerwanie.Podlacz(h);
    const CURLcode kod = siec::Wykonaj(h, przerwanie);
    // The bytes of the requests libcurl handed to the connection: none until the connection and its TLS
    // handshake stood and the request began to leave.
    long zadanie = 0;
    curl_easy_getinfo(h, CURLINFO_REQUEST_SIZE, &zadanie);
    w.wyszlo = zadanie > 0;
    if (kod == CURLE_OK) {
        w.odpowiedz = true;
        w.tekst = ZUtf8LubCp1250(tresc);
        return w;
    }
    // libcurl keeps the status of the last answer that came: after a redirect, that of the redirect even when
    // the server it led to took the request and dropped the connection. Only these failures are that last
    // server's own answer: an error status, or a redirect the request did not follow.
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    w.odmowa = (kod == CURLE_HTTP_RETURNED_ERROR && status >= 400 && status < 500) ||
               ((kod == CURLE_UNSUPPORTED_PROTOCOL || kod == CURLE_TOO_MANY_REDIRECTS) && status >= 300 &&
                status < 400);
    w.przyczyna = kod == CURLE_WRITE_ERROR || kod == CURLE_FILESIZE_EXCEEDED ? siec::KomunikatRozmiaru(kNajwiecejOdpowiedzi)
                                                                             : siec::PrzyczynaBledu(h, kod, bufor, u);
    return w;
}

/// Trunc(x) within int.
int LiczbaCalkowita(double x)
{
    constexpr double gora = double(std::numeric_limits<int>::max());
    constexpr double dol = double(std::numeric_limits<int>::min());
    return x >= gora ? std::numeric_limits<int>::max() : x <= dol ? std::numeric_limits<int>::min() : int(x);
}

}  // namespace

UstawieniaBramkiSMS UstawieniaBramkiZProgramu()
{
    UstawieniaBramkiSMS u;
    u.host = Ust.SMSHost;
    u.siec.plikCA = Ust.PlikCA;
    u.zamienOgonki = Ust.SMSZamienOgonki;
    return u;
}

QStringList PodzielOdpowiedzSMS(const QString& odpowiedz, QChar separator)
{
    QStringList wynik;
    // The answer ends at a NUL, as the gateway's texts always did.
    const qsizetype dlugosc = odpowiedz.indexOf(QChar(0)) >= 0 ? odpowiedz.indexOf(QChar(0)) : odpowiedz.size();
    const QChar cudzyslow = QLatin1Char('"');
    auto odstep = [&](qsizetype i) { return i < dlugosc && odpowiedz.at(i).unicode() <= ' '; };
    qsizetype i = 0;
    while (odstep(i))
        ++i;
    while (i < dlugosc) {
        QString pozycja;
        if (odpowiedz.at(i) == cudzyslow) {
            ++i;
            while (i < dlugosc) {
                if (odpowiedz.at(i) == cudzyslow) {
                    if (i + 1 < dlugosc && odpowiedz.at(i + 1) == cudzyslow) {
                        pozycja += cudzyslow;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                pozycja += odpowiedz.at(i++);
            }
        } else {
            const qsizetype poczatek = i;
            while (i < dlugosc && odpowiedz.at(i).unicode() > ' ' && odpowiedz.at(i) != separator)
                ++i;
            pozycja = odpowiedz.mid(poczatek, i - poczatek);
        }
        wynik << pozycja;
        while (odstep(i))
            ++i;
        if (i < dlugosc && odpowiedz.at(i) == separator) {
            if (i + 1 == dlugosc)
                wynik << QString();
            ++i;
            while (odstep(i))
                ++i;
        }
    }
    return wynik;
}

namespace {

mir::WpisHosta HostBramki(const QString& wpis)
{
    return mir::CzytajWpisHosta(wpis, QStringLiteral("adresu bramki SMS"), mir::KartaSMS, mir::PoleBramkiSMS);
}

}  // namespace

BramkaSMS::BramkaSMS(UstawieniaBramkiSMS ustawienia) : u_(std::move(ustawienia))
{
    // The gateway's https address, as its account page shows it, stands for its host.
    if (const QString h = HostBramki(u_.host).host; !h.isEmpty())
        u_.host = h;
}

QString BramkaSMS::BladAdresu() const
{
    return HostBramki(u_.host).blad;
}

QString BramkaSMS::Adres(const char* sciezka, const QString& zapytanie) const
{
    return QStringLiteral("https://") + u_.host + QLatin1String(sciezka) + zapytanie;
}

QString BramkaSMS::ZapytanieKonta(const QString& uzytkownik, const QString& hasloMD5)
{
    return QStringLiteral("?username=") + KodujWartosc(uzytkownik) + QStringLiteral("&password=") +
           KodujWartosc(hasloMD5);
}

QString BramkaSMS::PobierzTekst(const QString& url, QString* blad) const
{
    return PobierzTekstHTTP(url, u_.siec, blad);
}

int BramkaSMS::WyslijSMS(const QString& uzytkownik, const QString& hasloMD5, const QString& numer,
                         const QString& nadawca, bool eco, const QString& tresc, QString& blad,
                         QString& idWiadomosci, const QString& data) const
{
    if (const QString b = BladAdresu(); !b.isEmpty()) {
        blad = b;
        return -1;
    }
    QString zapytanie = ZapytanieKonta(uzytkownik, hasloMD5) + QStringLiteral("&to=") + KodujWartosc(numer);
    if (!data.isEmpty())
        zapytanie += QStringLiteral("&date=") + KodujWartosc(data);
    zapytanie += QStringLiteral("&encoding=utf-8");
    if (u_.zamienOgonki)
        zapytanie += QStringLiteral("&normalize=1");
    if (eco || nadawca.isEmpty())
        zapytanie += QStringLiteral("&eco=1");
    else
        zapytanie += QStringLiteral("&eco=0&from=") + KodujURL(nadawca);
    QString tekst = tresc;
    tekst.replace(QStringLiteral("\r\n"), QStringLiteral(" "))
        .replace(QLatin1Char('\n'), QLatin1Char(' '))
        .replace(QLatin1Char('\r'), QLatin1Char(' '));
    zapytanie += QStringLiteral("&message=") + KodujURL(tekst);

    const Wysylka w = WyslijZapytanie(Adres("/sms.do", zapytanie), u_.siec);
    const QString nieWiadomo = QStringLiteral("Nie wiadomo, czy wiadomość SMS została wysłana: ");
    if (!w.odpowiedz) {
        // Nothing of the request left, or the server turned it away with a redirect or a refusal of its own
        // (a page not found, access denied): the gateway never took it. A server error, a dropped connection or a
        // limit after the request went leave it unknown.
        if (!w.wyszlo || w.odmowa) {
            blad = ZPrzyczyna(QStringLiteral("Błędna odpowiedź z serwisu ") + u_.host + QLatin1Char('!'), w.przyczyna);
            return -1;
        }
        blad = ZPrzyczyna(nieWiadomo + QStringLiteral("zlecenie wysłano do bramki ") + u_.host +
                              QStringLiteral(", ale jej odpowiedź nie nadeszła."),
                          w.przyczyna);
        return kSMSNieznany;
    }
    const QStringList p = PodzielOdpowiedzSMS(w.tekst, QLatin1Char(':'));
    const QString pierwszy = p.isEmpty() ? QString() : p.at(0).trimmed();
    // Taken only with the id of the message the gateway made; a bare "OK" says nothing of which.
    if (pierwszy == QLatin1String("OK") && p.size() >= 2 && !p.at(1).trimmed().isEmpty()) {
        idWiadomosci = p.at(1).trimmed();
        return 0;
    }
    // Only a refusal the gateway states is one; its code says why. A page of another kind (a proxy's or a
    // maintenance page) says nothing of the message.
    if (pierwszy.compare(QLatin1String("ERROR"), Qt::CaseInsensitive) == 0) {
        blad = p.size() < 2 ? kBladWysylania : OpisBleduSMS(p.at(1));
        return -1;
    }
    blad = nieWiadomo + QStringLiteral("odpowiedź bramki ") + u_.host + QStringLiteral(" jest nieczytelna");
    blad += w.tekst.trimmed().isEmpty() ? QStringLiteral(" (pusta).")
                                        : QStringLiteral(": ") + TekstDoKomunikatu(w.tekst.trimmed());
    return kSMSNieznany;
}

bool BramkaSMS::PobierzNadawcowSMS(const QString& uzytkownik, const QString& hasloMD5, QStringList& lista,
                                   QString& blad) const
{
    lista.clear();
    if (const QString b = BladAdresu(); !b.isEmpty()) {
        blad = b;
        return false;
    }
    QString przyczyna;
    const QString odpowiedz = PobierzTekst(
        Adres("/sender.do", ZapytanieKonta(uzytkownik, hasloMD5) + QStringLiteral("&list=1&with_nat_names=1")),
        &przyczyna);
    const QStringList p = PodzielOdpowiedzSMS(odpowiedz, QLatin1Char(':'));
    if (p.isEmpty()) {
        blad = ZPrzyczyna(kBladOdczytuKonta, przyczyna);
        return false;
    }
    if (p.at(0).left(5).toUpper() == QLatin1String("ERROR")) {
        blad = p.size() < 2 ? kBladOdczytuKonta : kBladKonta + OpisBleduSMS(p.at(1));
        return false;
    }
    for (QString nazwa : PodzielTekstNaListe(odpowiedz, QLatin1Char(':'))) {
        if (nazwa == QLatin1String("OK") || nazwa.contains(QLatin1String("INACTIVE")) ||
            nazwa.contains(QLatin1String("ECO")))
            continue;
        lista << nazwa.remove(QLatin1String(",ACTIVE")).trimmed();
    }
    return true;
}

int BramkaSMS::PobierzSaldoSMS(const QString& uzytkownik, const QString& hasloMD5, QString& blad, int& liczbaSMS,
                               double& punkty) const
{
    if (const QString b = BladAdresu(); !b.isEmpty()) {
        blad = b;
        return -1;
    }
    QString przyczyna;
    const QStringList p = PodzielOdpowiedzSMS(
        PobierzTekst(Adres("/user.do", ZapytanieKonta(uzytkownik, hasloMD5) + QStringLiteral("&credits=1&details=1")),
                     &przyczyna),
        QLatin1Char(';'));
    if (p.isEmpty()) {
        blad = ZPrzyczyna(kBladOdczytuKonta, przyczyna);
        return -1;
    }
    if (p.at(0).left(5).toUpper() == QLatin1String("ERROR")) {
        blad = kBladKonta + OpisBleduSMS(p.at(0).mid(6, 100));
        return -1;
    }
    if (p.size() < 2) {
        blad = kBladOdczytuKonta;
        return -1;
    }
    double x = 0;
    if (CzytajLiczbeZPrzecinkiem(p.at(1), x)) {
        punkty = x;
        liczbaSMS = LiczbaCalkowita(x * kSMSNaPunkt);
    }
    return 0;
}

QString BramkaSMS::OpisBleduSMS(const QString& kod)
{
    const QString k = kod.trimmed();
    QString tekst = kBladWysylania;
    for (const BladBramki& b : kBledy)
        if (k == QLatin1String(b.kod))
            tekst = QString::fromUtf8(b.tekst);
    // The code is the gateway's text: an answer of any length shows only its start.
    return tekst + QStringLiteral(" [Błąd: ") + TekstDoKomunikatu(kod) + QLatin1Char(']');
}

QString BramkaSMS::NumerSMS(const QString& numer)
{
    QString n = numer;
    n.remove(QLatin1Char('+')).remove(QLatin1Char(' ')).remove(QLatin1Char('-'));
    if (n.size() != 9 && n.size() != 11)
        return {};
    for (const QChar c : n)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return {};
    return n;
}

QString BramkaSMS::KodujURL(const QString& tekst, bool zamienOgonki)
{
    QString t = tekst;
    for (const auto& [znak, kod] : kKodyURL)
        t.replace(QLatin1String(znak), QLatin1String(kod));
    if (zamienOgonki)
        for (const char16_t* o = kOgonki; *o; o += 2)
            t.replace(QChar(o[0]), QChar(o[1]));
    // Every "%" left starts a code the table wrote; what lies between them is encoded (Qt's encoder would
    // encode the "%" too).
    QStringList czesci = t.split(QLatin1Char('%'));
    for (QString& c : czesci)
        c = KodujWartosc(c);
    return czesci.join(QLatin1Char('%'));
}

}  // namespace mir
