#include "ehealth/eWUS.h"

#include "data/net/Http_manager.h"
#include "data/net/PrzebiegSieci.h"
#include "data/net/SiecCurl.h"
#include "data/util/Kolory.h"
#include "data/util/Teksty.h"
#include "data/util/ZapisPliku.h"
#include "data/widgets/TWaitCursor.h"
#include "shell/PolaUstawien.h"
#include "shell/Ustawienia.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QEventLoop>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>
#include <QtCore/QXmlStreamReader>

#include <system_error>
#include <thread>
#include <utility>

namespace {

const char* const kAuthTest = "/ws-broker-server-ewus-auth-test/services/Auth";
const char* const kAuthProd = "/ws-broker-server-ewus/services/Auth";
const char* const kBrokerTest = "/ws-broker-server-ewus-auth-test/services/ServiceBroker";
const char* const kBrokerProd = "/ws-broker-server-ewus/services/ServiceBroker";

const QString kOstrzezenieTestowej = QStringLiteral(
    "System Ewuś łączy się z platformą testową przeznaczaną dla integratorów i producentów oprogramowania.\r\n\r\n"
    "Wyłącz opcję Platforma testowa na karcie E-wuś w ustawieniach programu!!!");
const QString kBrakKoduTOTP = QStringLiteral("Nie podano kodu TOTP – logowanie do eWUŚ przerwane.");
const QString kBrakPolaczenia = QStringLiteral("Błąd komunikacji z serwerem eWUŚ. Sprawdź działanie sieci Internet!");
const QString kBrakSesji = QStringLiteral("Brak informacji o Sesji oraz Tokenie!");

// The service's answers are small; anything bigger is not one of them.
constexpr qsizetype kLimitOdpowiedzi = 4 * 1024 * 1024;
constexpr int kLimitPolaczeniaSek = 10;
constexpr int kLimitCalkowitySek = 30;

/// Every placeholder of `pary` replaced in one pass from the left, so that a value holding another
/// placeholder's name is never read as one.
QString Wypelnij(const QString& szablon, const QList<std::pair<QString, QString>>& pary)
{
    QString wynik;
    wynik.reserve(szablon.size() + 256);
    qsizetype i = 0;
    while (i < szablon.size()) {
        bool zamieniono = false;
        for (const auto& [nazwa, wartosc] : pary) {
            if (!nazwa.isEmpty() && QStringView(szablon).mid(i).startsWith(nazwa)) {
                wynik += wartosc;
                i += nazwa.size();
                zamieniono = true;
                break;
            }
        }
        if (!zamieniono)
            wynik += szablon.at(i++);
    }
    return wynik;
}

/// The text after `id="` up to the next quote within the `okno` characters from the first `znacznik`; ""
/// when there is none or it is longer than an id can be.
QString IdWOknie(const QString& tekst, const QString& znacznik)
{
    const qsizetype start = tekst.indexOf(znacznik);
    if (start < 0)
        return {};
    const QString okno = tekst.mid(start, 500);
    const QString poczatek = QStringLiteral("id=\"");
    const qsizetype p = okno.indexOf(poczatek);
    if (p < 0)
        return {};
    const qsizetype od = p + poczatek.size();
    const qsizetype koniec = okno.indexOf(QLatin1Char('"'), od);
    if (koniec < 0 || koniec - od > 64)
        return {};
    return okno.mid(od, koniec - od);
}

/// The characters after `znacznik` up to the next quote, looked for within `zasieg` characters; `pozycja`
/// receives where that quote is (-1 when there is none).
QString DoCudzyslowu(const QString& tekst, qsizetype od, qsizetype zasieg, qsizetype* pozycja = nullptr)
{
    const qsizetype koniec = tekst.indexOf(QLatin1Char('"'), od);
    if (pozycja)
        *pozycja = koniec;
    if (koniec < 0 || koniec - od > zasieg)
        return tekst.mid(od, zasieg);
    return tekst.mid(od, koniec - od);
}

// No element of the service's answers carries more than a handful of attributes. The XML reader compares
// each attribute of an element with all the ones before it, so an element with hundreds of thousands of them
// would hold the window for minutes.
constexpr int kNajwiecejAtrybutow = 64;

/// False when a start tag of `t` has more than kNajwiecejAtrybutow attributes, or `t` has a document type
/// declaration (no SOAP message may have one, and the reader would expand its entities). One pass: a tag ends
/// at the first '>' outside quotes; comments, CDATA sections and processing instructions are stepped over.
bool ZnacznikiWGranicach(QStringView t)
{
    const qsizetype n = t.size();
    qsizetype i = 0;
    while ((i = t.indexOf(u'<', i)) >= 0) {
        const QStringView od = t.mid(i);
        QStringView poczatek, koniec;
        if (od.startsWith(u"<!--"))
            poczatek = u"<!--", koniec = u"-->";
        else if (od.startsWith(u"<![CDATA["))
            poczatek = u"<![CDATA[", koniec = u"]]>";
        else if (od.startsWith(u"<?"))
            poczatek = u"<?", koniec = u"?>";
        else if (od.startsWith(u"<!"))
            return false;
        if (!koniec.isEmpty()) {
            const qsizetype k = t.indexOf(koniec, i + poczatek.size());
            if (k < 0)
                return true;  // unclosed: the reader reports it
            i = k + koniec.size();
            continue;
        }
        int atrybuty = 0;
        char16_t cudzyslow = 0;
        qsizetype j = i + 1;
        for (; j < n; ++j) {
            const char16_t c = t[j].unicode();
            if (cudzyslow) {
                if (c == cudzyslow)
                    cudzyslow = 0;
            } else if (c == u'"' || c == u'\'') {
                cudzyslow = c;
            } else if (c == u'=') {
                if (++atrybuty > kNajwiecejAtrybutow)
                    return false;
            } else if (c == u'>' || c == u'<') {
                break;
            }
        }
        i = j;
    }
    return true;
}

/// Whether `tekst` is one whole, well-formed XML document whose root is a SOAP envelope (prefixes are not
/// resolved: the service's answers are read by their local names). A body cut by a closed connection is
/// not: HTTP alone cannot tell it from a whole one.
bool CalaKoperta(const QString& tekst)
{
    if (!ZnacznikiWGranicach(tekst))
        return false;
    QXmlStreamReader r(tekst);
    r.setNamespaceProcessing(false);
    bool korzen = false;
    while (!r.atEnd()) {
        if (r.readNext() == QXmlStreamReader::StartElement && !korzen) {
            korzen = true;
            const QStringView nazwa = r.qualifiedName();
            if (nazwa.mid(nazwa.lastIndexOf(u':') + 1) != u"Envelope")
                return false;
        }
    }
    return korzen && !r.hasError();
}

/// `tekst` with every element name's prefix dropped ("<ns2:osoba>" and "</ns2:osoba>" read "<osoba>" and
/// "</osoba>"), in one pass.
QString BezPrzedrostkow(const QString& tekst)
{
    const auto poczatekNazwy = [](QChar c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
    };
    const auto znakNazwy = [&](QChar c) {
        return poczatekNazwy(c) || (c >= u'0' && c <= u'9') || c == u'.' || c == u'-';
    };
    QString wynik;
    wynik.reserve(tekst.size());
    const qsizetype n = tekst.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = tekst.at(i);
        wynik += c;
        ++i;
        if (c != u'<')
            continue;
        qsizetype j = i;
        if (j < n && tekst.at(j) == u'/')
            ++j;
        const qsizetype nazwa = j;
        if (j < n && poczatekNazwy(tekst.at(j)))
            for (++j; j < n && znakNazwy(tekst.at(j)); ++j) {
            }
        if (j > nazwa && j < n && tekst.at(j) == u':') {
            if (nazwa > i)
                wynik += u'/';
            i = j + 1;
        }
    }
    return wynik;
}

/// The letters the service sends escaped twice ("&amp;#261;") restored in one pass: those of its table, and
/// any other printable character given by up to seven decimal digits.
QString PrzywrocLitery(QStringView wynik)
{
    static const std::pair<QLatin1String, QChar> litery[] = {
        {QLatin1String("261"), u'ą'}, {QLatin1String("260"), u'Ą'}, {QLatin1String("281"), u'ę'},
        {QLatin1String("280"), u'Ę'}, {QLatin1String("243"), u'ó'}, {QLatin1String("211"), u'Ó'},
        {QLatin1String("347"), u'ś'}, {QLatin1String("346"), u'Ś'}, {QLatin1String("322"), u'ł'},
        {QLatin1String("321"), u'Ł'}, {QLatin1String("380"), u'ż'}, {QLatin1String("379"), u'Ż'},
        {QLatin1String("378"), u'ź'}, {QLatin1String("377"), u'Ź'}, {QLatin1String("263"), u'ć'},
        {QLatin1String("262"), u'Ć'}, {QLatin1String("324"), u'ń'}, {QLatin1String("323"), u'Ń'},
        {QLatin1String("8211"), u'-'},
    };
    const QStringView znak = u"&amp;#";
    QString tekst;
    tekst.reserve(wynik.size());
    qsizetype i = 0;
    while (i < wynik.size()) {
        const qsizetype p = wynik.indexOf(znak, i);
        if (p < 0)
            break;
        const qsizetype od = p + znak.size();
        tekst += wynik.mid(i, od - i);
        i = od;
        qsizetype j = od;
        while (j < wynik.size() && j - od < 7 && wynik.at(j).isDigit() && wynik.at(j).unicode() < 128)
            ++j;
        if (j == od || j >= wynik.size() || wynik.at(j) != u';')
            continue;
        const QStringView cyfry = wynik.mid(od, j - od);
        QString litera;
        for (const auto& [numer, l] : litery)
            if (cyfry == numer)
                litera = l;
        if (litera.isEmpty()) {
            const uint kod = cyfry.toUInt();
            if (kod >= 0x20 && kod <= 0x10FFFF && !(kod >= 0x7f && kod < 0xa0) && !(kod >= 0xd800 && kod < 0xe000)) {
                const char32_t c = char32_t(kod);
                const QString l = QString::fromUcs4(&c, 1);
                if (l.at(0).isPrint() || l.size() == 2)
                    litera = l;
            }
        }
        if (litera.isEmpty())
            continue;
        tekst.chop(znak.size());
        tekst += litera;
        i = j + 1;
    }
    tekst += wynik.mid(i);
    return tekst;
}

size_t Dopisz(char* dane, size_t rozmiar, size_t ile, void* cel)
{
    auto* odp = static_cast<OdpowiedzEWUS*>(cel);
    const size_t n = rozmiar * ile;
    if (n > size_t(kLimitOdpowiedzi - odp->Tresc.size())) {
        odp->Przerwana = true;
        return 0;
    }
    odp->Tresc.append(dane, qsizetype(n));
    return n;
}

// Runs on the worker thread; touches nothing of the user interface.
OdpowiedzEWUS Post(const QByteArray& url, const QByteArray& tresc, const mir::UstawieniaSieci& siec)
{
    OdpowiedzEWUS odp;
    mir::siec::Uchwyt uchwyt;
    CURL* h = uchwyt.h;
    if (!h)
        return odp;
    char bufor[CURL_ERROR_SIZE];
    mir::siec::UstawPolaczenie(h, siec, "https", bufor);
    mir::siec::Lista naglowki;
    naglowki.Dodaj("Content-Type: text/xml; charset=utf-8");
    naglowki.Dodaj("SOAPAction: \"\"");
    naglowki.Dodaj("Expect:");
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, naglowki.l);
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, tresc.constData());
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(tresc.size()));
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, Dopisz);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &odp);
    // A fault comes with status 500 and its text in the body: the body is read whatever the status. A transfer
    // that did not end whole (cut at the limit, broken, timed out) brings no answer: a part of one would be
    // read as if it were all.
    const CURLcode kod = curl_easy_perform(h);
    odp.Polaczono = kod == CURLE_OK;
    if (!odp.Polaczono) {
        odp.Tresc.clear();
        odp.Przyczyna = mir::siec::PrzyczynaBledu(h, kod, bufor, siec);
    }
    return odp;
}

}  // namespace

eWUS::eWUS()
{
    Konfiguracja = [] {
        KonfiguracjaEWUS k;
        k.Serwer = Ust.gEwusSerwer.trimmed();
        k.SerwerNS = Ust.gEwusSerwerNS.trimmed();
        k.Folder = Ust.gEwusFolder;
        k.AutoWylogowanie = Ust.gEwusAutoLogout;
        k.PlikCA = Ust.PlikCA;
        return k;
    };
}

DaneLogowaniaEWUS eWUS::DaneLogowania() const
{
    DaneLogowaniaEWUS d;
    d.Login = Login;
    d.Domena = Domena;
    d.TypUzytkownika = TypUzytkownika;
    d.IdentyfikatorUzytkownika = IdentyfikatorUzytkownika;
    d.Haslo = Haslo;
    d.Wersja3 = Wersja3;
    d.SekretTOTP = SekretTOTP;
    d.MFA = MFA;
    return d;
}

void eWUS::UstawDaneLogowania(const DaneLogowaniaEWUS& d)
{
    Login = d.Login;
    Domena = d.Domena;
    TypUzytkownika = d.TypUzytkownika;
    IdentyfikatorUzytkownika = d.IdentyfikatorUzytkownika;
    Haslo = d.Haslo;
    Wersja3 = d.Wersja3;
    SekretTOTP = d.SekretTOTP;
    MFA = d.MFA;
}

// Templates -----------------------------------------------------------------------------------------------

QString eWUS::EscapujXML(const QString& tekst)
{
    return tekst.toHtmlEscaped().replace(QLatin1Char('\''), QLatin1String("&apos;"));
}

QString eWUS::DomenaFunduszu(const QString& serwer)
{
    const QUrl url(QStringLiteral("https://") + serwer);
    QString host = url.host();
    if (host.isEmpty())
        return serwer;
    // An IPv6 address, or an IPv4 one (digits and dots alone), has no labels to drop.
    bool adres = host.contains(QLatin1Char(':'));
    if (!adres) {
        adres = true;
        for (const QChar c : host)
            if (!(c == u'.' || (c >= u'0' && c <= u'9')))
                adres = false;
    }
    if (adres)
        return host;
    const qsizetype kropka = host.indexOf(QLatin1Char('.'));
    return kropka < 0 ? host : host.mid(kropka + 1);
}

QString eWUS::BladSerwera(QString& serwer, const QString& pole)
{
    const QString czego = pole == mir::PoleSerweraNSEWUS ? QStringLiteral("adresu przestrzeni nazw eWUŚ")
                                                         : QStringLiteral("adresu serwera eWUŚ");
    const mir::WpisHosta w = mir::CzytajWpisHosta(serwer, czego, mir::KartaEWUS, pole);
    if (w.blad.isEmpty())
        serwer = w.host;
    return w.blad;
}

void eWUS::ZbudujSzablony()
{
    szablonySerwer_ = konf_.Serwer;
    szablonySerwerNS_ = konf_.SerwerNS;
    const QString ns = QStringLiteral("http://") + konf_.SerwerNS;
    const QString envelope = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
    const QString loginTypes = ns + QStringLiteral("/ws/kaas/login_types");
    const QString common = ns + QStringLiteral("/ws/common");
    const QString broker = ns + QStringLiteral("/ws/broker");
    const QString statusCwu = QStringLiteral("https://") + konf_.Serwer + QStringLiteral("/ws/broker/ewus/status_cwu/v5");
    auto item = [](const char* nazwa, const char* wartosc) {
        return QStringLiteral("<item><name>%1</name><value><stringValue>%2</stringValue></value></item>")
            .arg(QLatin1String(nazwa), QLatin1String(wartosc));
    };
    // The service demands the one-time code at every login, so its item is always there.
    SzablonLogowania = QStringLiteral("<?xml version=\"1.0\"?>")
                       + QStringLiteral("<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"%1\" "
                                        "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                                        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">")
                             .arg(envelope)
                       + QStringLiteral("<SOAP-ENV:Body><login xmlns=\"%1\"><credentials>").arg(loginTypes)
                       + item("login", "#USERNAME#") + item("domain", "#DOMAIN#") + item("mfaTotp", "#KOD_TOTP")
                       + QStringLiteral("#TYPE##IDSWD#</credentials><password>#PASSWORD#</password></login>"
                                        "</SOAP-ENV:Body></SOAP-ENV:Envelope>");
    SzablonWylogowania = QStringLiteral("<?xml version=\"1.0\"?>")
                         + QStringLiteral("<soapenv:Envelope xmlns:soapenv=\"%1\" xmlns:com=\"%2\" xmlns:auth=\"%3\"> ")
                               .arg(envelope, common, loginTypes)
                         + QStringLiteral("<soapenv:Header> <com:authToken id=\"token_id\"/> "
                                          "<com:session id=\"session_id\"/> </soapenv:Header> "
                                          "<soapenv:Body> <auth:logout></auth:logout> </soapenv:Body> "
                                          "</soapenv:Envelope> ");
    SzablonSprawdzenia =
        QStringLiteral("<?xml version=\"1.0\"?>")
        + QStringLiteral("<soapenv:Envelope xmlns:soapenv=\"%1\" xmlns:com=\"%2\" xmlns:brok=\"%3\">")
              .arg(envelope, common, broker)
        + QStringLiteral("<soapenv:Header><com:session id=\"session_id\" xmlns:ns1=\"%1\"/>"
                         "<com:authToken id=\"token_id\" xmlns:ns1=\"%1\"/></soapenv:Header>")
              .arg(common)
        + QStringLiteral("<soapenv:Body><brok:executeService><com:location><com:namespace>%1/ws/broker/cwu"
                         "</com:namespace><com:localname>checkCWU</com:localname><com:version>5.0</com:version>"
                         "</com:location>")
              .arg(EscapujXML(DomenaFunduszu(konf_.Serwer)))
        + QStringLiteral("<brok:date>2008-09-12T09:37:36.406+01:00</brok:date>")
        + QStringLiteral("<brok:payload><brok:textload><ewus:status_cwu_pyt xmlns:ewus=\"%1\">"
                         "<ewus:numer_pesel>PESEL_ID</ewus:numer_pesel>"
                         "<ewus:system_swiad nazwa=\"eWUS\" wersja=\"2012.07.1.0\"/></ewus:status_cwu_pyt>"
                         "</brok:textload></brok:payload></brok:executeService></soapenv:Body></soapenv:Envelope>")
              .arg(statusCwu);
}

bool eWUS::PrzygotujSerwer()
{
    konf_ = Konfiguracja ? Konfiguracja() : KonfiguracjaEWUS{};
    QString blad = BladSerwera(konf_.Serwer, mir::PoleSerweraEWUS);
    if (blad.isEmpty())
        blad = BladSerwera(konf_.SerwerNS, mir::PoleSerweraNSEWUS);
    if (!blad.isEmpty()) {
        FBlad = true;
        FOpisBledu = blad;
        return false;
    }
    if (konf_.Serwer != szablonySerwer_ || konf_.SerwerNS != szablonySerwerNS_)
        ZbudujSzablony();
    return true;
}

void eWUS::UstawPlatforme(bool platformaTestowa, bool zmieniono)
{
    if (zmieniono) {
        Wyloguj();
        Token.clear();
        IdSesji.clear();
    }
    FPlatformaTestowa = platformaTestowa;
    konf_ = Konfiguracja ? Konfiguracja() : KonfiguracjaEWUS{};
    ZbudujSzablony();
}

// Transport -----------------------------------------------------------------------------------------------

OdpowiedzEWUS eWUS::Wyslij(const QString& sciezka, const QString& tresc)
{
    mir::UstawieniaSieci siec;
    siec.plikCA = konf_.PlikCA;
    siec.limitPolaczeniaSek = kLimitPolaczeniaSek;
    siec.limitBezczynnosciSek = kLimitCalkowitySek;
    siec.limitCalkowitySek = kLimitCalkowitySek;
    const QByteArray url = (QStringLiteral("https://") + konf_.Serwer + sciezka).toUtf8();
    const QByteArray dane = tresc.toUtf8();

    mir::siec::InicjujCurl();
    TWaitCursor kursor;
    OdpowiedzEWUS wynik;
    QEventLoop petla;
    const bool zPetla = QCoreApplication::instance() != nullptr;
    std::thread watek;
    try {
        watek = std::thread([&] {
            wynik = Post(url, dane, siec);
            if (zPetla)
                QMetaObject::invokeMethod(&petla, "quit", Qt::QueuedConnection);
        });
    } catch (const std::system_error&) {
        return wynik;  // no thread, no request: the empty answer of a failed exchange
    }
    // The window is repainted meanwhile, but the user cannot start a second request. The loop is left
    // only after the worker's quit arrived, and the worker is joined before the loop goes.
    if (zPetla)
        petla.exec(QEventLoop::ExcludeUserInputEvents);
    watek.join();
    bladOdpowiedzi_ = wynik.Przerwana ? QStringLiteral("Odpowiedź serwera eWUŚ jest większa niż %1 MB i została "
                                                       "przerwana. Sprawdzenie nie zostało wykonane.")
                                            .arg(kLimitOdpowiedzi / (1024 * 1024))
                                      : QString();
    OstatniaPrzyczyna = wynik.Przyczyna;
    return wynik;
}

// Requests ------------------------------------------------------------------------------------------------

void eWUS::SprawdzUbezpieczenie(const QString& pesel)
{
    SprawdzCWU(pesel);
    if (FBlad && PonowLogowanie && pesel.size() == 11)
        SprawdzCWU(pesel);
    if (konf_.AutoWylogowanie)
        Wyloguj();
}

void eWUS::SprawdzCWU(const QString& pesel)
{
    if (FPlatformaTestowa && Pokaz)
        Pokaz(kOstrzezenieTestowej);
    FBlad = false;
    PonowLogowanie = false;
    FOpisBledu.clear();
    Pesel.clear();
    FIdOperacji.clear();
    ImieOsoby.clear();
    NazwiskoOsoby.clear();
    FInformacjeDodatkowe.clear();
    InformacjeDodatkoweKody.clear();
    KomunikatLogowania.clear();
    KodOdpowiedzi.clear();
    JestWCWU = BrakWCWU = PeselAnulowany = Ubezpieczony = OznaczenieDN = false;
    if (!PrzygotujSerwer())
        return;
    if (Token.isEmpty() || IdSesji.isEmpty())
        Zaloguj();
    if (pesel == QLatin1String("TEST") || FBlad)
        return;
    const QString zadanie = Wypelnij(SzablonSprawdzenia, {{QStringLiteral("session_id"), EscapujXML(IdSesji)},
                                                          {QStringLiteral("token_id"), EscapujXML(Token)},
                                                          {QStringLiteral("PESEL_ID"), EscapujXML(pesel)}});
    OstatniaOdpowiedz = QString::fromUtf8(
        Wyslij(QLatin1String(FPlatformaTestowa ? kBrokerTest : kBrokerProd), zadanie).Tresc);
    SprawdzBledy();
    if (!FBlad)
        CzytajOdpowiedz(pesel);
}

void eWUS::Zaloguj()
{
    Token.clear();
    IdSesji.clear();
    QString kod = SekretTOTP.isEmpty() ? QString() : mir::KodTOTP(SekretTOTP);
    if (kod.isEmpty()) {
        // No secret, or one that cannot be read: the user types the code from the application.
        if (!PodajKodTOTP || !PodajKodTOTP(kod) || kod.trimmed().isEmpty()) {
            FBlad = true;
            FOpisBledu = kBrakKoduTOTP;
            return;
        }
        kod = kod.trimmed();
    }
    QString typ, idswd;
    static const QStringList bezTypu = {QStringLiteral("02"), QStringLiteral("03"), QStringLiteral("07"),
                                        QStringLiteral("10"), QStringLiteral("13"), QStringLiteral("14"),
                                        QStringLiteral("15"), QStringLiteral("16")};
    const QString item = QStringLiteral("<item><name>%1</name><value><stringValue>%2</stringValue></value></item>");
    if (!bezTypu.contains(Domena)) {
        if (TypUzytkownika == QLatin1String("SWD")) {
            typ = item.arg(QStringLiteral("type"), QStringLiteral("SWD"));
            idswd = item.arg(QStringLiteral("idntSwd"), EscapujXML(IdentyfikatorUzytkownika));
        } else {
            typ = item.arg(QStringLiteral("type"), QStringLiteral("LEK"));
            if (!IdentyfikatorUzytkownika.isEmpty())
                idswd = item.arg(QStringLiteral("idntLek"), EscapujXML(IdentyfikatorUzytkownika));
        }
    }
    const QString zadanie = Wypelnij(SzablonLogowania, {{QStringLiteral("#USERNAME#"), EscapujXML(Login)},
                                                        {QStringLiteral("#PASSWORD#"), EscapujXML(Haslo)},
                                                        {QStringLiteral("#DOMAIN#"), EscapujXML(Domena)},
                                                        {QStringLiteral("#KOD_TOTP"), EscapujXML(kod)},
                                                        {QStringLiteral("#TYPE#"), typ},
                                                        {QStringLiteral("#IDSWD#"), idswd}});
    OstatniaOdpowiedz =
        QString::fromUtf8(Wyslij(QLatin1String(FPlatformaTestowa ? kAuthTest : kAuthProd), zadanie).Tresc);
    SprawdzBledy();
    if (FBlad)
        return;
    const QString& o = OstatniaOdpowiedz;
    if (!CalaKoperta(o)) {
        NieczytelnaOdpowiedz(QStringLiteral("odpowiedź jest niepełna lub uszkodzona."));
        return;
    }
    QString sesja, token;
    if (o.contains(QLatin1String("session")) && o.contains(QLatin1String("authToken"))) {
        sesja = IdWOknie(o, QStringLiteral("session"));
        token = IdWOknie(o, QStringLiteral("authToken"));
    }
    if (sesja.isEmpty() || token.isEmpty()) {
        FBlad = true;
        const QString fault = mir::TekstDoKomunikatu(
            TekstXML(TekstMiedzyZnacznikami(o, QStringLiteral("<faultstring>"), QStringLiteral("</faultstring>"))));
        FOpisBledu = fault.isEmpty() ? kBrakSesji : QStringLiteral("Błąd: ") + fault;
        return;
    }
    IdSesji = sesja;
    Token = token;
    // The start tag declares its namespace, written as the server chooses.
    QString tekst;
    const qsizetype p = o.indexOf(QLatin1String("<ns1:loginReturn"));
    if (p >= 0) {
        const qsizetype k = o.indexOf(QLatin1Char('>'), p);
        const qsizetype z = o.indexOf(QLatin1String("</ns1:loginReturn>"));
        if (k >= 0 && z > k + 1)
            tekst = PrzywrocLitery(QStringView(o).mid(k + 1, z - k - 1));
    }
    KodOdpowiedzi = tekst.mid(1, 3).trimmed();
    KomunikatLogowania = tekst.mid(5, 1023).trimmed();
}

void eWUS::Wyloguj()
{
    if (Token.isEmpty() || IdSesji.isEmpty())
        return;
    const QString sesja = IdSesji, token = Token;
    Token.clear();
    IdSesji.clear();
    konf_ = Konfiguracja ? Konfiguracja() : KonfiguracjaEWUS{};
    if (!BladSerwera(konf_.Serwer, mir::PoleSerweraEWUS).isEmpty()
        || !BladSerwera(konf_.SerwerNS, mir::PoleSerweraNSEWUS).isEmpty())
        return;
    if (konf_.Serwer != szablonySerwer_ || konf_.SerwerNS != szablonySerwerNS_)
        ZbudujSzablony();
    const QString zadanie = Wypelnij(SzablonWylogowania, {{QStringLiteral("session_id"), EscapujXML(sesja)},
                                                          {QStringLiteral("token_id"), EscapujXML(token)}});
    OstatniaOdpowiedz =
        QString::fromUtf8(Wyslij(QLatin1String(FPlatformaTestowa ? kAuthTest : kAuthProd), zadanie).Tresc);
}

void eWUS::SprawdzBledy()
{
    FBlad = false;
    PonowLogowanie = false;
    FOpisBledu.clear();
    const QString& o = OstatniaOdpowiedz;
    QString fault = TekstMiedzyZnacznikami(o, QStringLiteral("<ns1:faultstring>"), QStringLiteral("</ns1:faultstring>"));
    if (fault.isEmpty())
        fault = TekstMiedzyZnacznikami(o, QStringLiteral("<faultstring>"), QStringLiteral("</faultstring>"));
    fault = mir::TekstDoKomunikatu(TekstXML(fault));
    if (!fault.isEmpty())
        fault.prepend(QLatin1Char('\n'));
    if (o.isEmpty()) {
        FBlad = true;
        FOpisBledu = bladOdpowiedzi_.isEmpty() ? kBrakPolaczenia : bladOdpowiedzi_;
        if (bladOdpowiedzi_.isEmpty() && !OstatniaPrzyczyna.isEmpty())
            FOpisBledu += QLatin1Char('\n') + OstatniaPrzyczyna;
    }
    struct Wyjatek {
        const char* nazwa;
        QString opis;
        bool ponow;
    };
    static const Wyjatek wyjatki[] = {
        {"AuthenticationException",
         QStringLiteral("AuthenticationException – brak uwierzytelnienia – wymagane jest ponowne logowanie do "
                        "systemu. Sprawdź dane do logowania."),
         false},
        {"AuthorizationException", QStringLiteral("AuthorizationException – brak autoryzacji "), false},
        {"ServiceException", QStringLiteral("ServiceException – błąd generowany przez serwis"), false},
        {"AuthTokenException",
         QStringLiteral("AuthTokenException – brak lub niepoprawny token autoryzacyjny – wymagane ponowne "
                        "logowanie do systemu. Kliknij ponownie przycisk Sprawdź."),
         true},
        {"ServerException", QStringLiteral("ServerException – nieznany błąd serwera"), false},
        {"InputException",
         QStringLiteral("InputException – błąd w parametrach wejściowych dla komunikatu (brak lub błędny numer "
                        "PESEL)"),
         false},
        {"SessionException",
         QStringLiteral("SessionException – błąd sesji - wymagane ponowne logowanie do systemu. Kliknij ponownie "
                        "przycisk Sprawdź."),
         true},
    };
    for (const Wyjatek& w : wyjatki) {
        if (o.contains(QLatin1String(w.nazwa))) {
            FBlad = true;
            FOpisBledu = w.opis;
            if (w.ponow)
                PonowLogowanie = true;
        }
    }
    if (PonowLogowanie) {
        Token.clear();
        IdSesji.clear();
    }
    if (!FBlad)
        return;
    FOpisBledu += fault;
    ZapiszBlednaOdpowiedz();
}

QString eWUS::ZapiszBlednaOdpowiedz() const
{
    if (konf_.Folder.isEmpty() || !QFileInfo(konf_.Folder).isDir())
        return {};
    // Every line break, whichever its kind, as CR LF, in one pass.
    const QString& o = OstatniaOdpowiedz;
    QString linie;
    linie.reserve(o.size() + o.size() / 8 + 2);
    for (qsizetype i = 0; i < o.size(); ++i) {
        const QChar c = o.at(i);
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < o.size() && o.at(i + 1) == u'\n')
                ++i;
            linie += QLatin1String("\r\n");
        } else {
            linie += c;
        }
    }
    if (!linie.isEmpty())
        linie += QLatin1String("\r\n");
    const QString plik = QDir(konf_.Folder).filePath(QStringLiteral("login_error.xml"));
    return mir::ZapiszPlikCaly(plik, linie.toUtf8()) ? plik : QString();
}

void eWUS::NieczytelnaOdpowiedz(const QString& przyczyna)
{
    FBlad = true;
    const QString plik = ZapiszBlednaOdpowiedz();
    FOpisBledu = QStringLiteral("Nie można odczytać odpowiedzi serwera eWUŚ: ") + przyczyna;
    if (!plik.isEmpty())
        FOpisBledu += QStringLiteral("\n\nOdpowiedź zapisano w pliku: ") + plik;
}

QString eWUS::TekstXML(const QString& tekst)
{
    // One pass, so "&amp;lt;" stays the text "&lt;". The ';' of a reference is looked for only as far as the
    // longest one reaches: a text of ampersands without any is read in linear time.
    constexpr qsizetype kNajdluzszaReferencja = 10;
    QString wynik;
    wynik.reserve(tekst.size());
    for (qsizetype i = 0; i < tekst.size(); ++i) {
        const QChar c = tekst.at(i);
        qsizetype koniec = -1;
        if (c == u'&') {
            const qsizetype k = QStringView(tekst).mid(i + 1, kNajdluzszaReferencja).indexOf(u';');
            koniec = k < 0 ? -1 : i + 1 + k;
        }
        if (koniec < 0) {
            wynik += c;
            continue;
        }
        const QString nazwa = tekst.mid(i + 1, koniec - i - 1);
        static const std::pair<const char*, char16_t> nazwane[] = {
            {"lt", u'<'}, {"gt", u'>'}, {"amp", u'&'}, {"quot", u'"'}, {"apos", u'\''}};
        QString znak;
        for (const auto& [n, z] : nazwane)
            if (nazwa == QLatin1String(n))
                znak = QChar(z);
        if (znak.isEmpty() && nazwa.startsWith(u'#')) {
            bool ok = false;
            const uint kod = nazwa.startsWith(QLatin1String("#x"), Qt::CaseInsensitive) ? nazwa.mid(2).toUInt(&ok, 16)
                                                                                        : nazwa.mid(1).toUInt(&ok);
            if (ok && kod >= 0x20 && kod <= 0x10FFFF && !(kod >= 0xd800 && kod < 0xe000)) {
                const char32_t z = char32_t(kod);
                znak = QString::fromUcs4(&z, 1);
            } else if (ok && (kod == 0x9 || kod == 0xa || kod == 0xd)) {
                znak = QChar(char16_t(kod));
            }
        }
        if (znak.isEmpty()) {
            wynik += c;
            continue;
        }
        wynik += znak;
        i = koniec;
    }
    return wynik;
}

// Answers -------------------------------------------------------------------------------------------------

QString eWUS::TekstMiedzyZnacznikami(const QString& tekst, const QString& otwarcie, const QString& zamkniecie)
{
    const qsizetype p = tekst.indexOf(otwarcie);
    const qsizetype k = tekst.indexOf(zamkniecie);
    if (p < 0 || k < 0)
        return {};
    const qsizetype od = p + otwarcie.size();
    return k > od ? PrzywrocLitery(QStringView(tekst).mid(od, k - od)) : QString();
}

void eWUS::CzytajOdpowiedz(const QString& pesel)
{
    Pesel = pesel;
    if (!CalaKoperta(OstatniaOdpowiedz)) {
        NieczytelnaOdpowiedz(QStringLiteral("odpowiedź jest niepełna lub uszkodzona."));
        return;
    }
    // Element names are read without their prefixes, whichever the server chose for its namespaces.
    const QString k = BezPrzedrostkow(OstatniaOdpowiedz);
    // An answer without a status that can be read is no answer: an empty status must not pass as one.
    static const QRegularExpression statusCWU(QStringLiteral("<status_cwu(?:\\s[^>]*)?>\\s*(-?[0-9]+)\\s*</status_cwu>"));
    const QRegularExpressionMatch status = statusCWU.match(k);
    const QString wartosc = status.hasMatch() ? status.captured(1) : QString();
    if (wartosc != QLatin1String("-1") && wartosc != QLatin1String("0") && wartosc != QLatin1String("1")) {
        NieczytelnaOdpowiedz(QStringLiteral("brak statusu osoby."));
        return;
    }
    const QString znacznikId = QStringLiteral("id_operacji=\"");
    const qsizetype p = k.indexOf(znacznikId);
    if (p < 0) {
        FBlad = true;
        FOpisBledu = QStringLiteral("Brak pola: [id_operacji]");
        return;
    }
    FIdOperacji = DoCudzyslowu(k, p + znacznikId.size(), 99);
    PeselAnulowany = wartosc == QLatin1String("-1");
    JestWCWU = wartosc == QLatin1String("1");
    BrakWCWU = wartosc == QLatin1String("0");
    Ubezpieczony = k.contains(QLatin1String("1</status_ubezp>"));
    OznaczenieDN = k.contains(QLatin1String("ozn_rec=\"DN\""));
    ImieOsoby = TekstMiedzyZnacznikami(k, QStringLiteral("<imie>"), QStringLiteral("</imie>"));
    NazwiskoOsoby = TekstMiedzyZnacznikami(k, QStringLiteral("<nazwisko>"), QStringLiteral("</nazwisko>"));

    QString reszta =
        TekstMiedzyZnacznikami(k, QStringLiteral("<informacje_dodatkowe>"), QStringLiteral("</informacje_dodatkowe>"));
    QString pary;
    const QString kodZn = QStringLiteral("kod=\"");
    const QString wartoscZn = QStringLiteral("wartosc=\"");
    while (true) {
        const qsizetype pk = reszta.indexOf(kodZn);
        if (pk < 0)
            break;
        const QString kod = DoCudzyslowu(reszta, pk + kodZn.size(), 100);
        const qsizetype pw = reszta.indexOf(wartoscZn);
        if (pw < 0)
            break;
        const QString wartosc = DoCudzyslowu(reszta, pw + wartoscZn.size(), 100);
        pary += QStringLiteral("\r\n") + kod + QStringLiteral(": ") + wartosc;
        reszta = reszta.mid(pw + wartoscZn.size(), 1000);
    }
    InformacjeDodatkoweKody = pary;
    QString d = pary;
    d = d.remove(QLatin1Char(':')).trimmed();
    d = d.remove(QLatin1String("UKR-DZIECKO")).trimmed();
    d = d.remove(QLatin1String("UKR-DOROSLY")).trimmed();
    d = d.remove(QLatin1String("UKR")).trimmed();
    FInformacjeDodatkowe = d;
}

QString eWUS::OpisStatusu(const QString& separator) const
{
    if (BrakWCWU)
        return QStringLiteral("brak osoby w CWU");
    if (PeselAnulowany)
        return QStringLiteral("PESEL anulowany");
    if (!JestWCWU)
        return {};
    if (!Ubezpieczony)
        return QStringLiteral("osoba bez uprawnień");
    if (InformacjeDodatkoweKody.contains(QLatin1String("UKR-DZIECKO")))
        return QStringLiteral("ograniczone uprawnienia") + separator + QStringLiteral(" UKR-DZIECKO");
    if (InformacjeDodatkoweKody.contains(QLatin1String("UKR-DOROSLY")))
        return QStringLiteral("ograniczone uprawnienia") + separator + QStringLiteral(" UKR-DOROSLY");
    if (InformacjeDodatkoweKody.contains(QLatin1String("UKR")))
        return QStringLiteral("uprawnienia") + separator + QStringLiteral(" UKR-DZIECKO lub UKR-DOROSLY");
    if (OznaczenieDN)
        return QStringLiteral("uprawnienie do świadczeń DN");
    return QStringLiteral("uprawnienie do świadczeń");
}

quint32 eWUS::KolorStatusu(const QString& opis) const
{
    static const QStringList czerwone = {QStringLiteral("brak osoby w CWU"), QStringLiteral("PESEL anulowany"),
                                         QStringLiteral("osoba bez uprawnień")};
    static const QStringList fuksja = {QStringLiteral("ograniczone uprawnienia: UKR-DZIECKO"),
                                       QStringLiteral("ograniczone uprawnienia: UKR-DOROSLY"),
                                       QStringLiteral("uprawnienia: UKR-DZIECKO lub UKR-DOROSLY")};
    static const QStringList zielone = {QStringLiteral("uprawnienie do świadczeń DN"),
                                        QStringLiteral("uprawnienie do świadczeń")};
    if (czerwone.contains(opis))
        return clRed;
    if (fuksja.contains(opis))
        return clFuchsia;
    if (zielone.contains(opis))
        return 0xEEFFDD;  // red 221, green 255, blue 238
    return clInfoBk;
}

QString eWUS::NazwaPlikuOdpowiedzi(const QDateTime& chwila) const
{
    // The operation id comes from the answer: only harmless characters may reach the file name.
    QString id;
    for (const QChar c : FIdOperacji)
        if ((c.unicode() < 128 && c.isLetterOrNumber()) || c == u'-' || c == u'_' || c == u'.')
            id += c;
    QString pesel;
    for (const QChar c : Pesel)
        if (c.unicode() < 128 && c.isLetterOrNumber())
            pesel += c;
    return pesel + u'_' + chwila.toString(QStringLiteral("yyyy-MM-dd-HH-mm-ss")) + u'_' + OpisStatusu(QString()) + u'_'
           + id + QStringLiteral(".xml");
}

void eWUS::ZapiszOdpowiedz(const QString& folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    // The answer's element under whichever prefix the server gave it.
    static const QRegularExpression poczatek(QStringLiteral("<((?:[A-Za-z_][A-Za-z0-9_.-]*:)?)status_cwu_odp[\\s>]"));
    const QRegularExpressionMatch m = poczatek.match(OstatniaOdpowiedz);
    const QString element = (m.hasMatch() ? m.captured(1) : QStringLiteral("ns2:")) + QStringLiteral("status_cwu_odp");
    const QString tresc = QStringLiteral("<?xml version=\"1.0\"?>\r\n<") + element
                          + TekstMiedzyZnacznikami(OstatniaOdpowiedz, u'<' + element, QStringLiteral("</") + element + u'>')
                          + QStringLiteral("</") + element + QStringLiteral(">\r\n");
    const QString plik = QDir(folder).filePath(NazwaPlikuOdpowiedzi(QDateTime::currentDateTime()));
    mir::ZapiszPlikCaly(plik, QByteArray("\xEF\xBB\xBF") + tresc.toUtf8());
}
