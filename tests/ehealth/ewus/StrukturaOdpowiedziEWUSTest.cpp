// The answers read by their XML structure: every valid form of the service's answers gives what the answer
// means (blanks, references, CDATA, comments, quotes, namespaces), what a comment or an instruction holds is no
// data, a comment of any length or a deep nesting does not hold the window, and a fault's answer is kept in
// its file with its line breaks as they were.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <memory>

#include "common/UruchomProgram.h"
#include "ehealth/eWUS.h"
#include "ehealth/ewus/KlientOdpowiedzi.h"

using ewustest::Klient;
using ewustest::WCzasie;

namespace {

const QString kNsStatusu = QStringLiteral("https://ewus.example/ws/broker/ewus/status_cwu/v5");

/// A check's answer as the service lays it out, `wnetrze` inside its status_cwu_odp.
QString Koperta(const QString& wnetrze, const QString& id = QStringLiteral(" id_operacji=\"OP-9\""))
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><soapenv:Envelope "
                          "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Header>"
                          "<com:session xmlns:com=\"http://ns/ws/common\" id=\"S1\"/></soapenv:Header><soapenv:Body>"
                          "<ns3:executeServiceReturn xmlns:ns3=\"http://ns/ws/broker\"><ns3:payload><ns3:textload>"
                          "<ns2:status_cwu_odp xmlns:ns2=\"%1\" data_czas_operacji=\"2026-12-14T10:00:00.000+01:00\"%2>"
                          "%3<ns2:system_swiad nazwa=\"eWUS\" wersja=\"5.0\"/></ns2:status_cwu_odp></ns3:textload>"
                          "</ns3:payload></ns3:executeServiceReturn></soapenv:Body></soapenv:Envelope>")
        .arg(kNsStatusu, id, wnetrze);
}

QString Status(const QString& cwu)
{
    return QStringLiteral("<ns2:status_cwu>") + cwu + QStringLiteral("</ns2:status_cwu>");
}

/// The person: `ubezpieczenie` is the written content of status_ubezp, `atrybuty` its attributes.
QString Osoba(const QString& ubezpieczenie, const QString& atrybuty = {},
              const QString& nazwisko = QStringLiteral("Nowak"))
{
    return QStringLiteral("<ns2:numer_pesel>44051401359</ns2:numer_pesel><ns2:osoba><ns2:imie>Jan</ns2:imie>"
                          "<ns2:nazwisko>%1</ns2:nazwisko><ns2:status_ubezp%2>%3</ns2:status_ubezp></ns2:osoba>")
        .arg(nazwisko, atrybuty, ubezpieczenie);
}

/// What python3's own XML reader finds in each answer: the status, the insurance, the DN mark, the surname
/// and the operation id of its status_cwu_odp, by their names in its namespace.
QJsonArray CoZnaczyWedlugPythona(const QStringList& odpowiedzi)
{
    QJsonArray wejscie;
    for (const QString& o : odpowiedzi)
        wejscie.append(o);
    bool ok = false;
    const QByteArray wynik = wspolne::UruchomProgram(
        QString::fromLatin1(wspolne::kPython),
        {QStringLiteral("-c"),
         QStringLiteral(
             "import sys, json, xml.etree.ElementTree as ET\n"
             "wyniki = []\n"
             "for o in json.load(sys.stdin):\n"
             "    k = ET.fromstring(o.encode('utf-8'))\n"
             "    odp = next(e for e in k.iter() if e.tag.rsplit('}', 1)[-1] == 'status_cwu_odp')\n"
             "    ns = odp.tag[:-len('status_cwu_odp')]\n"
             "    czesci = [e for e in odp.iter() if e.tag.startswith(ns) or not e.tag.startswith('{')]\n"
             "    def tekst(n):\n"
             "        e = next((e for e in czesci if e.tag.rsplit('}', 1)[-1] == n), None)\n"
             "        return None if e is None else (e.text or '').strip(' \\t\\r\\n')\n"
             "    wyniki.append({'cwu': tekst('status_cwu'), 'ubezp': tekst('status_ubezp'),\n"
             "                   'dn': any(e.get('ozn_rec', '').strip() == 'DN' for e in czesci),\n"
             "                   'nazwisko': tekst('nazwisko'), 'id': odp.get('id_operacji')})\n"
             "print(json.dumps(wyniki))\n")},
        QJsonDocument(wejscie).toJson(QJsonDocument::Compact), &ok);
    EXPECT_TRUE(ok);
    return QJsonDocument::fromJson(wynik).array();
}

}  // namespace

// Each answer is well-formed and means what its row says, as python3 reads it too. The first eleven are forms a
// search of the text misreads; the last three it could not read at all.
TEST(StrukturaOdpowiedziEWUS, KazdaPostacZnaczyToCoZnaczy)
{
    const QString ubezpieczony = QStringLiteral("uprawnienie do świadczeń");
    const QString bezUprawnien = QStringLiteral("osoba bez uprawnień");
    QString blankPrzedZamknieciem = Koperta(Status(QStringLiteral("1")) + Osoba(QStringLiteral("1")));
    blankPrzedZamknieciem.replace(QStringLiteral("</ns2:status_ubezp>"), QStringLiteral("</ns2:status_ubezp >"));
    QString domyslnaPrzestrzen = Koperta(Status(QStringLiteral("1")) + Osoba(QStringLiteral("1")));
    domyslnaPrzestrzen.replace(QStringLiteral("ns2:"), QString())
        .replace(QStringLiteral("xmlns:ns2="), QStringLiteral("xmlns="));
    struct Przypadek {
        const char* opis;
        QString odpowiedz;
        QString status;
    } przypadki[] = {
        {"blanks around the 1", Koperta(Status(QStringLiteral("1")) + Osoba(QStringLiteral(" 1 "))), ubezpieczony},
        {"line breaks around the 1", Koperta(Status(QStringLiteral("1")) + Osoba(QStringLiteral("\r\n1\n"))),
         ubezpieczony},
        {"the 1 as a reference", Koperta(Status(QStringLiteral("1")) + Osoba(QStringLiteral("&#49;"))), ubezpieczony},
        {"the 1 in CDATA", Koperta(Status(QStringLiteral("1")) + Osoba(QStringLiteral("<![CDATA[1]]>"))),
         ubezpieczony},
        {"a comment after the 1", Koperta(Status(QStringLiteral("1")) + Osoba(QStringLiteral("1<!-- x -->"))),
         ubezpieczony},
        {"a blank before the closing '>'", blankPrzedZamknieciem, ubezpieczony},
        {"not insured, an insured status in a comment",
         Koperta(Status(QStringLiteral("1")) + Osoba(QStringLiteral("0"))
                 + QStringLiteral("<!-- <status_ubezp>1</status_ubezp> -->")),
         bezUprawnien},
        {"not in the register, a status 1 in a comment before it",
         Koperta(QStringLiteral("<!-- <status_cwu>1</status_cwu> -->") + Status(QStringLiteral("0"))),
         QStringLiteral("brak osoby w CWU")},
        {"DN in single quotes", Koperta(Status(QStringLiteral("1")) + Osoba(QStringLiteral("1"), QStringLiteral(" ozn_rec='DN'"))),
         QStringLiteral("uprawnienie do świadczeń DN")},
        {"not insured, an insured status in a processing instruction",
         Koperta(Status(QStringLiteral("1")) + Osoba(QStringLiteral("0")) + QStringLiteral("<?uwaga 1</status_ubezp>?>")),
         bezUprawnien},
        {"not insured, an insured status of another namespace",
         Koperta(Status(QStringLiteral("1")) + QStringLiteral("<x:status_ubezp xmlns:x=\"urn:inna\">1</x:status_ubezp>")
                 + Osoba(QStringLiteral("0"))),
         bezUprawnien},
        // The service's own forms, and another valid one.
        {"no DN, a DN mark in a comment",
         Koperta(Status(QStringLiteral("1")) + Osoba(QStringLiteral("1")) + QStringLiteral("<!-- ozn_rec=\"DN\" -->")),
         ubezpieczony},
        {"the service's own form, DN", Koperta(Status(QStringLiteral("1")) + Osoba(QStringLiteral("1"), QStringLiteral(" ozn_rec=\"DN\""))),
         QStringLiteral("uprawnienie do świadczeń DN")},
        {"the service's own form, not insured", Koperta(Status(QStringLiteral("1")) + Osoba(QStringLiteral("0"))),
         bezUprawnien},
        {"elements in the default namespace, no prefixes", domyslnaPrzestrzen, ubezpieczony},
    };
    const struct {
        const char* opis;
        QString odpowiedz;
        QString status;
    } nieczytane[] = {
        {"the status with blanks and a reference", Koperta(Status(QStringLiteral(" &#45;1\n")) + Osoba(QStringLiteral("1"))),
         QStringLiteral("PESEL anulowany")},
        {"the operation id in single quotes",
         Koperta(Status(QStringLiteral("1")) + Osoba(QStringLiteral("1")), QStringLiteral(" id_operacji='OP-9'")),
         ubezpieczony},
        {"a comment inside the surname",
         Koperta(Status(QStringLiteral("1")) + Osoba(QStringLiteral("1"), {}, QStringLiteral("\n No<!-- x -->wak\n"))),
         ubezpieczony},
    };
    QList<Przypadek> wszystkie(std::begin(przypadki), std::end(przypadki));
    for (const auto& n : nieczytane)
        wszystkie.append({n.opis, n.odpowiedz, n.status});
    QStringList odpowiedzi;
    for (const Przypadek& p : wszystkie)
        odpowiedzi << p.odpowiedz;
    const QJsonArray python = CoZnaczyWedlugPythona(odpowiedzi);
    ASSERT_EQ(python.size(), wszystkie.size());
    for (int i = 0; i < wszystkie.size(); ++i) {
        const Przypadek& p = wszystkie[i];
        SCOPED_TRACE(p.opis);
        Klient k;
        k.Bledy(p.odpowiedz);
        EXPECT_FALSE(k.Blad()) << k.OpisBledu().toStdString();
        k.Odpowiedz(p.odpowiedz);
        EXPECT_FALSE(k.Blad()) << k.OpisBledu().toStdString();
        if (k.Blad())
            continue;
        EXPECT_EQ(k.OpisStatusu(QStringLiteral(":")).toStdString(), p.status.toStdString());
        EXPECT_EQ(k.IdOperacji(), QStringLiteral("OP-9"));
        EXPECT_EQ(k.ImieOsoby, k.BrakWCWU ? QString() : QStringLiteral("Jan"));
        // The same as python3 reads it.
        const QJsonObject z = python.at(i).toObject();
        const QString cwu = z.value(QStringLiteral("cwu")).toString();
        EXPECT_EQ(k.JestWCWU, cwu == QLatin1String("1"));
        EXPECT_EQ(k.BrakWCWU, cwu == QLatin1String("0"));
        EXPECT_EQ(k.PeselAnulowany, cwu == QLatin1String("-1"));
        EXPECT_EQ(k.Ubezpieczony, z.value(QStringLiteral("ubezp")).toString() == QLatin1String("1"));
        EXPECT_EQ(k.OznaczenieDN, z.value(QStringLiteral("dn")).toBool());
        EXPECT_EQ(k.NazwiskoOsoby, z.value(QStringLiteral("nazwisko")).toString());
        EXPECT_EQ(k.IdOperacji(), z.value(QStringLiteral("id")).toString());
    }
}

// The additional information is read from its elements' attributes, in either quotes; one in a comment is none.
TEST(StrukturaOdpowiedziEWUS, InformacjeDodatkoweZAtrybutow)
{
    Klient k;
    k.Odpowiedz(Koperta(Status(QStringLiteral("1"))
                        + Osoba(QStringLiteral("1")).replace(
                            QStringLiteral("</ns2:osoba>"),
                            QStringLiteral("<ns2:informacje_dodatkowe><!-- <ns2:informacja kod=\"UKR\" "
                                           "wartosc=\"UKR-DZIECKO\"/> --><ns2:informacja kod='UWAGA' poziom='I' "
                                           "wartosc='Zg&amp;#322;oszony &quot;x&quot;'/>\n<ns2:informacja "
                                           "wartosc=\"M&amp;#252;ller\" kod=\"INNE\"/></ns2:informacje_dodatkowe>"
                                           "</ns2:osoba>"))));
    ASSERT_FALSE(k.Blad()) << k.OpisBledu().toStdString();
    EXPECT_EQ(k.InformacjeDodatkoweKody, QStringLiteral("\r\nUWAGA: Zgłoszony \"x\"\r\nINNE: Müller"));
    EXPECT_EQ(k.OpisStatusu(QStringLiteral(":")), QStringLiteral("uprawnienie do świadczeń"));
}

// The login answer: the session's ids in either quotes, none from a comment, the login's text under any prefix.
TEST(StrukturaOdpowiedziEWUS, OdpowiedzLogowania)
{
    const auto logowanie = [](const QString& naglowek, const QString& powrot) {
        return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><soapenv:Envelope "
                              "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Header>%1"
                              "</soapenv:Header><soapenv:Body>%2</soapenv:Body></soapenv:Envelope>")
            .arg(naglowek, powrot);
    };
    const QString sesja = QStringLiteral("<com:session xmlns:com=\"http://ns/ws/common\" id=\"SESJA\"/>");
    const QString token = QStringLiteral("<com:authToken xmlns:com=\"http://ns/ws/common\" id=\"TOKEN\"/>");
    const QString powrot = QStringLiteral("<ns1:loginReturn xmlns:ns1=\"http://ns/ws/kaas/login_types\">[000] "
                                          "U&amp;#380;ytkownik zosta&amp;#322; prawid&amp;#322;owo zalogowany."
                                          "</ns1:loginReturn>");
    const QString zalogowany = QStringLiteral("Użytkownik został prawidłowo zalogowany.");
    const QString brakSesji = QStringLiteral("Brak informacji o Sesji oraz Tokenie!");
    struct Przypadek {
        const char* opis;
        QString odpowiedz;
        QString sesja, token, kod, komunikat, blad;
    } przypadki[] = {
        {"the service's own form", logowanie(sesja + token, powrot), "SESJA", "TOKEN", "000", zalogowany, ""},
        {"ids in single quotes, one with a reference",
         logowanie(QStringLiteral("<com:session xmlns:com='http://ns/ws/common' id='SESJA'/><com:authToken "
                                  "xmlns:com='http://ns/ws/common' id='TO&#75;EN'/>"),
                   powrot),
         "SESJA", "TOKEN", "000", zalogowany, ""},
        {"the login's text under another prefix, in lines of its own",
         logowanie(sesja + token, QStringLiteral("<a:loginReturn xmlns:a=\"http://ns/ws/kaas/login_types\">\r\n"
                                                 "[000] Zalogowano.\r\n</a:loginReturn>")),
         "SESJA", "TOKEN", "000", "Zalogowano.", ""},
        {"a session only in a comment",
         logowanie(QStringLiteral("<!-- <com:session id=\"OBCA\"/> -->") + token, powrot), "", "", "", "", brakSesji},
        {"a token only in a processing instruction",
         logowanie(sesja + QStringLiteral("<?x <authToken id=\"OBCY\"/>?>"), powrot), "", "", "", "", brakSesji},
        {"no session, the fault's text read",
         logowanie(QString(), QStringLiteral("<soapenv:Fault><faultstring>\n Brak <!-- x -->sesji &amp;amp; "
                                             "tokenu\n</faultstring></soapenv:Fault>")),
         "", "", "", "", QStringLiteral("Błąd: Brak sesji &amp; tokenu")},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Klient k;
        k.IdSesji.clear();
        k.Token.clear();
        k.Bledy(p.odpowiedz);
        EXPECT_FALSE(k.Blad()) << k.OpisBledu().toStdString();
        k.CzytajOdpowiedzLogowania();
        EXPECT_EQ(k.Blad(), !p.blad.isEmpty());
        EXPECT_EQ(k.OpisBledu().toStdString(), p.blad.toStdString());
        EXPECT_EQ(k.IdSesji, p.sesja);
        EXPECT_EQ(k.Token, p.token);
        EXPECT_EQ(k.KodOdpowiedzi, p.kod);
        EXPECT_EQ(k.KomunikatLogowania, p.komunikat);
    }
}

// A fault is named by the answer's elements and data, never by a comment; its text is the element's text.
TEST(StrukturaOdpowiedziEWUS, BladNazwanyWDanychNieWKomentarzu)
{
    // A check's answer with a session fault's name in a comment is an answer, and the session stays.
    Klient k;
    const QString odpowiedz = Koperta(Status(QStringLiteral("1")) + Osoba(QStringLiteral("1"))
                                      + QStringLiteral("<!-- SessionException -->"));
    k.Bledy(odpowiedz);
    EXPECT_FALSE(k.Blad()) << k.OpisBledu().toStdString();
    EXPECT_EQ(k.IdSesji, QStringLiteral("S"));
    k.Odpowiedz(odpowiedz);
    EXPECT_EQ(k.OpisStatusu(QStringLiteral(":")), QStringLiteral("uprawnienie do świadczeń"));

    // A fault whose name is in CDATA, and whose text has a comment inside and blanks around.
    Klient f;
    f.Bledy(QStringLiteral("<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                           "<soapenv:Body><soapenv:Fault><faultstring>\n B&amp;#322;&amp;#281;dny<!-- x --> PESEL "
                           "</faultstring><detail><![CDATA[InputException]]></detail></soapenv:Fault></soapenv:Body>"
                           "</soapenv:Envelope>"));
    EXPECT_TRUE(f.Blad());
    EXPECT_EQ(f.OpisBledu(), QStringLiteral("InputException – błąd w parametrach wejściowych dla komunikatu (brak lub "
                                            "błędny numer PESEL)\nBłędny PESEL"));
}

// The answer's file holds its status_cwu_odp element, not a tag of that name in a comment before it.
TEST(StrukturaOdpowiedziEWUS, PlikOdpowiedziZElementuNieZKomentarza)
{
    QTemporaryDir katalog;
    ASSERT_TRUE(katalog.isValid());
    Klient k;
    const QString odpowiedz = Koperta(Status(QStringLiteral("1")) + Osoba(QStringLiteral("1"), {},
                                                                          QStringLiteral("Gw&amp;#378;d&amp;#380;")))
                                  .replace(QStringLiteral("<ns3:payload>"),
                                           QStringLiteral("<ns3:payload><!-- <ns2:status_cwu_odp id_operacji=\"OBCA\"> -->"));
    k.Odpowiedz(odpowiedz);
    ASSERT_FALSE(k.Blad()) << k.OpisBledu().toStdString();
    k.ZapiszOdpowiedz(katalog.path());
    const QStringList pliki = QDir(katalog.path()).entryList({QStringLiteral("*.xml")}, QDir::Files);
    ASSERT_EQ(pliki.size(), 1);
    const QByteArray wynik = wspolne::UruchomProgram(
        QString::fromLatin1(wspolne::kPython),
        {QStringLiteral("-c"),
         QStringLiteral("import sys, xml.etree.ElementTree as ET\n"
                        "e = ET.fromstring(open(sys.argv[1], 'rb').read()[3:])\n"
                        "print(e.tag, e.get('id_operacji'), e.find('.//{%1}nazwisko').text)\n")
             .arg(kNsStatusu),
         katalog.filePath(pliki.first())});
    EXPECT_EQ(QString::fromUtf8(wynik).trimmed(),
              QStringLiteral("{%1}status_cwu_odp OP-9 Gwźdż").arg(kNsStatusu));
}

// How long reading an answer of the largest size may take: about a tenth of a second on an idle machine (more
// under the sanitizers). The bound is counted in the reading thread's own processor time, which a busy machine
// does not stretch; a freeze still ends the test when its wall-clock time runs out.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kCzasProcesoraMs = 8000;
constexpr int kCzasZegaraMs = 40000;
#else
constexpr double kCzasProcesoraMs = 1000;
constexpr int kCzasZegaraMs = 10000;
#endif

/// The processor time the calling thread has used, in ms.
double CzasWatkuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

// A comment full of status tags (3.6 MB, under the 4 MB the client takes) is read as fast as any answer: the
// status pattern scanned from each tag to the next '>' for an hour. A deeper nesting than any answer has is
// refused at once, at the program's own depth: one level more than it is unreadable.
TEST(StrukturaOdpowiedziEWUS, KomentarzIZagniezdzenieNieWstrzymujaOkna)
{
    constexpr qsizetype kKomentarz = 3600 * 1024;
    const QString komentarz = QStringLiteral("<!-- ") + QStringLiteral("<status_cwu ").repeated(kKomentarz / 12)
                              + QStringLiteral(" -->");
    const QString zKomentarzem = Koperta(komentarz + Status(QStringLiteral("1")) + Osoba(QStringLiteral("1")));
    ASSERT_GT(zKomentarzem.size(), kKomentarz);
    ASSERT_LT(zKomentarzem.size(), 4 * 1024 * 1024);

    const auto zagniezdzenie = [](int poziomow) {
        // The person's element stands seven levels deep; `poziomow` counts from the envelope.
        const int dodatkowe = poziomow - 7;
        return Koperta(Status(QStringLiteral("1"))
                       + Osoba(QStringLiteral("1")).replace(QStringLiteral("</ns2:osoba>"),
                                                            QStringLiteral("<x>").repeated(dodatkowe)
                                                                + QStringLiteral("</x>").repeated(dodatkowe)
                                                                + QStringLiteral("</ns2:osoba>")));
    };
    const QString nieczytelna =
        QStringLiteral("Nie można odczytać odpowiedzi serwera eWUŚ: odpowiedź jest niepełna lub uszkodzona.");
    struct Przypadek {
        const char* opis;
        QString odpowiedz;
        QString status, blad;
    } przypadki[] = {
        {"3.6 MB of status tags in a comment", zKomentarzem, QStringLiteral("uprawnienie do świadczeń"), ""},
        {"as deep as the limit", zagniezdzenie(eWUS::kNajglebszeZagniezdzenie), QStringLiteral("uprawnienie do świadczeń"),
         ""},
        {"one level deeper", zagniezdzenie(eWUS::kNajglebszeZagniezdzenie + 1), "", nieczytelna},
        {"500,000 levels", zagniezdzenie(500000), "", nieczytelna},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Read as a check reads it: the fault classification, then the answer.
        auto k = std::make_shared<Klient>();
        auto procesor = std::make_shared<double>(0);
        QElapsedTimer zegar;
        zegar.start();
        const bool wCzasie = WCzasie(
            [k, procesor, odpowiedz = p.odpowiedz] {
                const double start = CzasWatkuMs();
                k->Bledy(odpowiedz);
                if (!k->Blad())
                    k->Odpowiedz(odpowiedz);
                *procesor = CzasWatkuMs() - start;
            },
            kCzasZegaraMs);
        EXPECT_TRUE(wCzasie) << "still reading after " << kCzasZegaraMs << " ms";
        if (!wCzasie)
            continue;  // left reading; the next answer gets its own client
        std::printf("%s (%lld characters): %.0f ms of processor time, %lld ms of the clock\n", p.opis,
                    static_cast<long long>(p.odpowiedz.size()), *procesor, static_cast<long long>(zegar.elapsed()));
        EXPECT_LT(*procesor, kCzasProcesoraMs);
        EXPECT_EQ(k->OpisBledu().toStdString(), p.blad.toStdString());
        EXPECT_EQ(k->OpisStatusu(QStringLiteral(":")).toStdString(), p.status.toStdString());
    }
}

// A fault's answer is kept in its file with every line break, whichever its kind, as one CR LF.
TEST(StrukturaOdpowiedziEWUS, PlikBleduZJednymCRLFNaKazdyPodzialWiersza)
{
    QTemporaryDir katalog;
    ASSERT_TRUE(katalog.isValid());
    Klient k;
    k.Konfiguracja = [&katalog] {
        KonfiguracjaEWUS konf;
        konf.Folder = katalog.path();
        return konf;
    };
    // The settings are taken at each request, and when the platform is set.
    k.UstawPlatforme(false, false);
    const QString odpowiedz = QStringLiteral(
        "<?xml version=\"1.0\"?>\r\n<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\">\r\n"
        "<soapenv:Body>\n<soapenv:Fault>\r<faultstring>B&amp;#322;&amp;#261;d</faultstring>\r\n\r\n"
        "<detail>InputException</detail>\n\n</soapenv:Fault></soapenv:Body></soapenv:Envelope>");
    k.Bledy(odpowiedz);
    ASSERT_TRUE(k.Blad());
    QFile f(QDir(katalog.path()).filePath(QStringLiteral("login_error.xml")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(),
              QByteArray("<?xml version=\"1.0\"?>\r\n<soapenv:Envelope "
                         "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\">\r\n<soapenv:Body>\r\n"
                         "<soapenv:Fault>\r\n<faultstring>B&amp;#322;&amp;#261;d</faultstring>\r\n\r\n"
                         "<detail>InputException</detail>\r\n\r\n</soapenv:Fault></soapenv:Body>"
                         "</soapenv:Envelope>\r\n"));
}
