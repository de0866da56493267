#include "ehealth/eWUS.h"

#include "data/net/Http_manager.h"
#include "data/net/PrzebiegSieci.h"
#include "data/net/SiecCurl.h"
#include "data/util/Kolory.h"
#include "data/util/Teksty.h"
#include "data/util/ZapisPliku.h"
#include "data/util/ZnacznikiXML.h"
#include "data/widgets/TWaitCursor.h"
#include "shell/PolaUstawien.h"
#include "shell/Ustawienia.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QEventLoop>
#include <QtCore/QFileInfo>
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

/// `t` without the blanks XML allows around a value (space, tab, line breaks); other spaces are data.
QStringView BezBialych(QStringView t)
{
    const auto bialy = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
    qsizetype od = 0, n = t.size();
    while (od < n && bialy(t[od]))
        ++od;
    while (n > od && bialy(t[n - 1]))
        --n;
    return t.mid(od, n - od);
}

/// `tekst` written as XML character data: every & < > as its reference.
QString JakoZnakiXML(QStringView tekst)
{
    QString wynik;
    wynik.reserve(tekst.size());
    for (const QChar c : tekst) {
        if (c == u'&')
            wynik += QLatin1String("&amp;");
        else if (c == u'<')
            wynik += QLatin1String("&lt;");
        else if (c == u'>')
            wynik += QLatin1String("&gt;");
        else
            wynik += c;
    }
    return wynik;
}

/// The text XML character data `zrodlo` stands for: its line breaks as LF, its references read.
QString ZnakiXML(QStringView zrodlo)
{
    QString linie;
    linie.reserve(zrodlo.size());
    for (qsizetype i = 0; i < zrodlo.size(); ++i) {
        if (zrodlo[i] == u'\r') {
            linie += u'\n';
            if (i + 1 < zrodlo.size() && zrodlo[i + 1] == u'\n')
                ++i;
        } else {
            linie += zrodlo[i];
        }
    }
    return eWUS::TekstXML(linie);
}

/// One element of an answer, as the XML reader read it.
struct ElementXML {
    QString nazwa;       ///< its local name
    QString przestrzen;  ///< its namespace; "" when its prefix is declared nowhere
    int rodzic = -1;     ///< the nearest enclosing element kept, -1 when none
    QList<std::pair<QString, QString>> atrybuty;  ///< local name and value as read, declarations aside
    QString tekst;       ///< its own character data, references and CDATA read (comments are none)
    /// The same written as XML: as the answer writes it when the element holds only character data (the
    /// service's letters come escaped twice and are restored from this), else `tekst` with & < > escaped.
    QString zapis;
    qsizetype od = -1, koniec = -1;  ///< where the whole element stands in the answer; -1 when unknown
    qsizetype trescOd = -1;          ///< where its content starts

    /// The value of its attribute `nazwa`; `jest` tells whether it has one.
    QString Atrybut(QStringView n, bool* jest = nullptr) const
    {
        for (const auto& [a, wartosc] : atrybuty)
            if (a == n) {
                if (jest)
                    *jest = true;
                return wartosc;
            }
        if (jest)
            *jest = false;
        return {};
    }
};

/// An answer read by the XML reader.
struct OdczytXML {
    /// One whole, well-formed document whose root is a SOAP envelope, within the bounds above. A body cut by a
    /// closed connection is not: HTTP alone cannot tell it from a whole one.
    bool cala = false;
    /// The elements kept, in the order they start.
    QList<ElementXML> elementy;

    /// The first kept element named `nazwa` that `warunek` accepts.
    const ElementXML* Pierwszy(QStringView nazwa, const std::function<bool(int)>& warunek = {}) const
    {
        for (int i = 0; i < elementy.size(); ++i)
            if (elementy[i].nazwa == nazwa && (!warunek || warunek(i)))
                return &elementy[i];
        return nullptr;
    }
    /// Whether the kept element `przodek` encloses the kept element `i`.
    bool Wewnatrz(int i, int przodek) const
    {
        for (int p = elementy[i].rodzic; p >= 0; p = elementy[p].rodzic)
            if (p == przodek)
                return true;
        return false;
    }
};

using Zachowaj = std::function<bool(QStringView nazwa, const QXmlStreamAttributes& atrybuty)>;

/// Reads `tekst` with the XML reader, once. Keeps the elements `zachowaj` accepts by their local name and
/// attributes; hands `dane` every element's local name, every attribute value and every piece of character
/// data (comments and processing instructions are no data). Namespaces are resolved here and not by the
/// reader, so that a prefix declared nowhere names no namespace instead of making the answer unreadable.
OdczytXML CzytajXML(const QString& tekst, const Zachowaj& zachowaj, const std::function<void(QStringView)>& dane = {})
{
    OdczytXML wynik;
    // No SOAP message may have a document type declaration.
    if (mir::SprawdzZnacznikiXML(tekst) != mir::ZnacznikiXML::WGranicach)
        return wynik;
    // The reader drops a leading byte-order mark and counts its positions without it.
    const qsizetype bom = tekst.startsWith(QChar(0xFEFF)) ? 1 : 0;
    QXmlStreamReader r(tekst);
    r.setNamespaceProcessing(false);
    QList<std::pair<QString, QString>> deklaracje;  // prefix ("" for the default) and namespace, innermost last
    struct Poziom {
        int element;           // kept index, -1 when not kept
        qsizetype deklaracji;  // how many declarations its start tag made
        bool tylkoZnaki;       // its content so far is character data alone
    };
    QList<Poziom> otwarte;
    bool korzen = false;
    while (!r.atEnd()) {
        const QXmlStreamReader::TokenType rodzaj = r.readNext();
        // Where the token read ends: exact after a tag, a comment or an instruction.
        const qsizetype pozycja = bom + r.characterOffset();
        switch (rodzaj) {
        case QXmlStreamReader::StartElement: {
            if (otwarte.size() >= eWUS::kNajglebszeZagniezdzenie)
                return wynik;
            const QStringView nazwa = r.qualifiedName();
            const qsizetype dwukropek = nazwa.indexOf(u':');
            const QStringView lokalna = nazwa.mid(dwukropek + 1);
            if (!korzen) {
                korzen = true;
                if (lokalna != u"Envelope")
                    return wynik;
            }
            if (!otwarte.isEmpty())
                otwarte.last().tylkoZnaki = false;
            const QXmlStreamAttributes atrybuty = r.attributes();
            const qsizetype przed = deklaracje.size();
            for (const QXmlStreamAttribute& a : atrybuty) {
                const QStringView q = a.qualifiedName();
                if (q == u"xmlns")
                    deklaracje.append({QString(), a.value().toString()});
                else if (q.startsWith(u"xmlns:"))
                    deklaracje.append({q.mid(6).toString(), a.value().toString()});
            }
            int indeks = -1;
            if (zachowaj(lokalna, atrybuty)) {
                ElementXML e;
                e.nazwa = lokalna.toString();
                const QStringView przedrostek = dwukropek < 0 ? QStringView(u"") : nazwa.left(dwukropek);
                for (qsizetype i = deklaracje.size() - 1; i >= 0; --i)
                    if (deklaracje[i].first == przedrostek) {
                        e.przestrzen = deklaracje[i].second;
                        break;
                    }
                for (qsizetype i = otwarte.size() - 1; i >= 0 && e.rodzic < 0; --i)
                    e.rodzic = otwarte[i].element;
                for (const QXmlStreamAttribute& a : atrybuty) {
                    const QStringView q = a.qualifiedName();
                    if (q != u"xmlns" && !q.startsWith(u"xmlns:"))
                        e.atrybuty.append({q.mid(q.indexOf(u':') + 1).toString(), a.value().toString()});
                }
                // A tag holds no '<' (an attribute value cannot), so its own is the last one before its end.
                if (pozycja > 0 && pozycja <= tekst.size() && tekst.at(pozycja - 1) == u'>') {
                    e.od = tekst.lastIndexOf(u'<', pozycja - 1);
                    e.trescOd = pozycja;
                }
                indeks = int(wynik.elementy.size());
                wynik.elementy.append(std::move(e));
            }
            if (dane) {
                dane(lokalna);
                for (const QXmlStreamAttribute& a : atrybuty)
                    dane(a.value());
            }
            otwarte.append({indeks, deklaracje.size() - przed, true});
            break;
        }
        case QXmlStreamReader::EndElement: {
            if (otwarte.isEmpty())
                break;
            const Poziom p = otwarte.takeLast();
            deklaracje.resize(deklaracje.size() - p.deklaracji);
            if (p.element < 0)
                break;
            ElementXML& e = wynik.elementy[p.element];
            const bool naKoncu = pozycja > 0 && pozycja <= tekst.size() && tekst.at(pozycja - 1) == u'>';
            if (naKoncu && e.od >= 0)
                e.koniec = pozycja;
            // Its content as written, where that reads as what the reader read (it always should).
            if (p.tylkoZnaki && naKoncu && e.trescOd >= 0 && !e.tekst.isEmpty()) {
                const qsizetype zamkniecie = tekst.lastIndexOf(u'<', pozycja - 1);
                if (zamkniecie >= e.trescOd) {
                    const QStringView zrodlo = QStringView(tekst).mid(e.trescOd, zamkniecie - e.trescOd);
                    if (ZnakiXML(zrodlo) == e.tekst)
                        e.zapis = zrodlo.toString();
                }
            }
            if (e.zapis.isEmpty())
                e.zapis = JakoZnakiXML(e.tekst);
            break;
        }
        case QXmlStreamReader::Characters:
            if (!otwarte.isEmpty()) {
                Poziom& p = otwarte.last();
                if (r.isCDATA())
                    p.tylkoZnaki = false;
                if (p.element >= 0)
                    wynik.elementy[p.element].tekst += r.text();
                if (dane)
                    dane(r.text());
            }
            break;
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction:
            if (!otwarte.isEmpty())
                otwarte.last().tylkoZnaki = false;
            break;
        default:
            break;
        }
    }
    wynik.cala = korzen && !r.hasError();
    return wynik;
}

/// Keeps the elements of these local names.
Zachowaj Nazwane(std::initializer_list<const char16_t*> nazwy)
{
    QList<QStringView> lista;
    for (const char16_t* n : nazwy)
        lista.append(QStringView(n));
    return [lista](QStringView nazwa, const QXmlStreamAttributes&) { return lista.contains(nazwa); };
}

/// An element's text as the message shows it: the service's letters restored, the blanks around it dropped.
QString TekstElementu(const ElementXML& e)
{
    return BezBialych(PrzywrocLitery(e.zapis)).toString();
}

/// An attribute value the same way.
QString TekstAtrybutu(const QString& wartosc)
{
    return BezBialych(PrzywrocLitery(JakoZnakiXML(wartosc))).toString();
}

/// The text of the answer's first fault text that has one, its markup references read, as a message shows it.
QString TekstBledu(const OdczytXML& x)
{
    for (const ElementXML& e : x.elementy) {
        if (e.nazwa != u"faultstring")
            continue;
        const QString t = BezBialych(eWUS::TekstXML(PrzywrocLitery(e.zapis))).toString();
        if (!t.isEmpty())
            return mir::TekstDoKomunikatu(t);
    }
    return {};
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
    if (!FBlad)
        CzytajOdpowiedzLogowania();
}

void eWUS::CzytajOdpowiedzLogowania()
{
    const OdczytXML x =
        CzytajXML(OstatniaOdpowiedz, Nazwane({u"session", u"authToken", u"loginReturn", u"faultstring"}));
    if (!x.cala) {
        NieczytelnaOdpowiedz(QStringLiteral("odpowiedź jest niepełna lub uszkodzona."));
        return;
    }
    // The session's header elements carry their ids; one longer than any the service gives is none.
    const auto id = [&x](QStringView nazwa) {
        const ElementXML* e = x.Pierwszy(nazwa);
        const QString wartosc = e ? e->Atrybut(u"id") : QString();
        return wartosc.size() <= 64 ? wartosc : QString();
    };
    const QString sesja = id(u"session"), token = id(u"authToken");
    if (sesja.isEmpty() || token.isEmpty()) {
        FBlad = true;
        const QString fault = TekstBledu(x);
        FOpisBledu = fault.isEmpty() ? kBrakSesji : QStringLiteral("Błąd: ") + fault;
        return;
    }
    IdSesji = sesja;
    Token = token;
    // "[000] message": the code in brackets, then the message.
    const ElementXML* powrot = x.Pierwszy(u"loginReturn");
    const QString tekst = powrot ? TekstElementu(*powrot) : QString();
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
    constexpr int kWyjatkow = int(std::size(wyjatki));
    // A whole answer names a fault by an element of that name or in its data, never in a comment. One the
    // reader cannot read (cut, or no XML at all) is searched as text, so that a fault it names is still told.
    bool nazwany[kWyjatkow] = {};
    QString fault;
    const OdczytXML x = CzytajXML(o, Nazwane({u"faultstring"}), [&nazwany](QStringView dane) {
        for (int i = 0; i < kWyjatkow; ++i)
            if (!nazwany[i] && dane.contains(QLatin1String(wyjatki[i].nazwa)))
                nazwany[i] = true;
    });
    if (x.cala) {
        fault = TekstBledu(x);
    } else {
        for (int i = 0; i < kWyjatkow; ++i)
            nazwany[i] = o.contains(QLatin1String(wyjatki[i].nazwa));
        fault = TekstMiedzyZnacznikami(o, QStringLiteral("<ns1:faultstring>"), QStringLiteral("</ns1:faultstring>"));
        if (fault.isEmpty())
            fault = TekstMiedzyZnacznikami(o, QStringLiteral("<faultstring>"), QStringLiteral("</faultstring>"));
        fault = mir::TekstDoKomunikatu(TekstXML(fault));
    }
    if (!fault.isEmpty())
        fault.prepend(QLatin1Char('\n'));
    // In the table's order: the last one named wins.
    for (int i = 0; i < kWyjatkow; ++i) {
        if (nazwany[i]) {
            FBlad = true;
            FOpisBledu = wyjatki[i].opis;
            if (wyjatki[i].ponow)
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
    static const QList<QStringView> czesci = {u"status_cwu_odp", u"status_cwu", u"status_ubezp", u"imie",
                                              u"nazwisko", u"informacje_dodatkowe", u"informacja"};
    const OdczytXML x = CzytajXML(OstatniaOdpowiedz, [](QStringView nazwa, const QXmlStreamAttributes& atrybuty) {
        if (czesci.contains(nazwa))
            return true;
        for (const QXmlStreamAttribute& a : atrybuty)
            if (a.name() == u"ozn_rec" || a.qualifiedName().endsWith(u":ozn_rec"))
                return true;
        return false;
    });
    if (!x.cala) {
        NieczytelnaOdpowiedz(QStringLiteral("odpowiedź jest niepełna lub uszkodzona."));
        return;
    }
    // The answer is its status_cwu_odp element; its parts are the elements inside it, in its namespace (or, where
    // the answer declares none, in none).
    const ElementXML* odpowiedz = x.Pierwszy(u"status_cwu_odp");
    const int iOdp = odpowiedz ? int(odpowiedz - x.elementy.constData()) : -1;
    const auto czesc = [&](int i) {
        const QString& p = x.elementy[i].przestrzen;
        return iOdp >= 0 && (p.isEmpty() || p == odpowiedz->przestrzen) && x.Wewnatrz(i, iOdp);
    };
    // An answer without a status that can be read is no answer: an empty status must not pass as one.
    const ElementXML* status = x.Pierwszy(u"status_cwu", czesc);
    const QStringView wartosc = status ? BezBialych(status->tekst) : QStringView();
    if (wartosc != u"-1" && wartosc != u"0" && wartosc != u"1") {
        NieczytelnaOdpowiedz(QStringLiteral("brak statusu osoby."));
        return;
    }
    bool jestId = false;
    const QString id = odpowiedz->Atrybut(u"id_operacji", &jestId);
    if (!jestId) {
        FBlad = true;
        FOpisBledu = QStringLiteral("Brak pola: [id_operacji]");
        return;
    }
    FIdOperacji = id.left(99);
    PeselAnulowany = wartosc == u"-1";
    JestWCWU = wartosc == u"1";
    BrakWCWU = wartosc == u"0";
    const ElementXML* ubezpieczenie = x.Pierwszy(u"status_ubezp", czesc);
    Ubezpieczony = ubezpieczenie && BezBialych(ubezpieczenie->tekst) == u"1";
    OznaczenieDN = false;
    for (int i = 0; i < x.elementy.size() && !OznaczenieDN; ++i)
        OznaczenieDN = czesc(i) && BezBialych(x.elementy[i].Atrybut(u"ozn_rec")) == u"DN";
    const ElementXML* imie = x.Pierwszy(u"imie", czesc);
    ImieOsoby = imie ? TekstElementu(*imie) : QString();
    const ElementXML* nazwisko = x.Pierwszy(u"nazwisko", czesc);
    NazwiskoOsoby = nazwisko ? TekstElementu(*nazwisko) : QString();

    // Each piece of information is a code and a value, in the attributes of its element.
    QString pary;
    if (const ElementXML* informacje = x.Pierwszy(u"informacje_dodatkowe", czesc)) {
        const int iInf = int(informacje - x.elementy.constData());
        for (int i = iInf + 1; i < x.elementy.size(); ++i) {
            const ElementXML& e = x.elementy[i];
            if (e.nazwa != u"informacja" || !czesc(i) || !x.Wewnatrz(i, iInf))
                continue;
            bool jestKod = false, jestWartosc = false;
            const QString kod = e.Atrybut(u"kod", &jestKod);
            const QString wartoscInf = e.Atrybut(u"wartosc", &jestWartosc);
            if (jestKod && jestWartosc)
                pary += QStringLiteral("\r\n") + TekstAtrybutu(kod).left(100) + QStringLiteral(": ")
                        + TekstAtrybutu(wartoscInf).left(100);
        }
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
    // The answer's element as the service wrote it, under whichever prefix it chose.
    const OdczytXML x = CzytajXML(OstatniaOdpowiedz, Nazwane({u"status_cwu_odp"}));
    const ElementXML* odpowiedz = x.cala ? x.Pierwszy(u"status_cwu_odp") : nullptr;
    if (!odpowiedz || odpowiedz->od < 0 || odpowiedz->koniec < 0)
        return;
    const QString tresc =
        QStringLiteral("<?xml version=\"1.0\"?>\r\n")
        + PrzywrocLitery(QStringView(OstatniaOdpowiedz).mid(odpowiedz->od, odpowiedz->koniec - odpowiedz->od))
        + QStringLiteral("\r\n");
    const QString plik = QDir(folder).filePath(NazwaPlikuOdpowiedzi(QDateTime::currentDateTime()));
    mir::ZapiszPlikCaly(plik, QByteArray("\xEF\xBB\xBF") + tresc.toUtf8());
}
