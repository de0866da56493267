// The platform exchange against the local stand-in platform: the two transport paths with their retries,
// limits and abort, the access token with its assertion checked by PyJWT and by openssl, and the copies.
#include "SerwerP1.h"

#include "common/PlikiTestu.h"
#include "common/WolnyPort.h"
#include "data/net/PrzebiegSieci.h"
#include "shell/Ustawienia.h"

#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QLocale>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>

#include <sys/stat.h>

namespace {

using p1::Certyfikaty;
using p1::OknoTestowe;
using p1::Platforma;
using p1::Wpis;

class SesjaP1 : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The platform has already been started when this runs, so missing certificates would also
        // show up as a server that failed to start. Checking them first names the real cause. A
        // fatal failure here keeps the test body from running.
        ASSERT_TRUE(c.gotowe) << "openssl could not make the certificates";
        p1::Ustaw(s, c, platforma.Host());
        ASSERT_TRUE(platforma.uruchomiony) << platforma.serwer.blad().toStdString();
    }

    Certyfikaty& c = Certyfikaty::Wspolne();
    Platforma platforma{c};
    OknoTestowe okno;
    mir::SesjaZM s{okno};
};

// The platform logs headers as [name, value] pairs. The name is matched without regard to case, as
// HTTP requires, and the first match wins. The marker returned for a missing header differs from
// an empty value, so a test can prove that a header was not sent at all.
QString Naglowek(const QJsonObject& zadanie, const QString& nazwa)
{
    for (const QJsonValue& n : zadanie.value("naglowki").toArray())
        if (n.toArray().at(0).toString().compare(nazwa, Qt::CaseInsensitive) == 0)
            return n.toArray().at(1).toString();
    return QStringLiteral("<brak>");
}

// ---- Transport ----------------------------------------------------------------------------------------------

TEST_F(SesjaP1, SynchronicznieDwaZadaniaJednymPolaczeniemTLS)
{
    okno.rozszerzony = true;
    mir::ZadanieZM post;
    post.Metoda = "POST";
    post.Sciezka = "/fhir/Patient?_format=xml";
    post.TypTresci = "application/fhir+xml";
    // The explicit length is needed: without it QByteArray would stop at the NUL, after 11 bytes,
    // and the test would no longer show that a body passes through as raw bytes.
    post.Tresc = QByteArray("<Patient>\xc5\xbc\x00</Patient>", 21);  // bytes, a NUL among them
    ASSERT_TRUE(s.WyslijZadanie(p1::Get("/fhir/Patient?identifier=x")));
    ASSERT_TRUE(s.WyslijZadanie(post));
    EXPECT_EQ(s.Odpowiedz.Status, 200);
    EXPECT_EQ(s.Odpowiedz.TypTresci, "application/json");
    EXPECT_TRUE(s.TrescOdpowiedzi.contains(QStringLiteral("gęślą jaźń")));

    const QList<QJsonObject> z = platforma.Zadania();
    ASSERT_EQ(z.size(), 2);
    // The client stays open between the requests, but a creation goes on a connection of its own: curl would
    // send it again on a reused connection that died without an answer.
    EXPECT_EQ(platforma.Ile("polaczenie"), 2);
    // The key stands in two kinds of log line. In a request line it is the number of the
    // connection that carried the request; Ile() skips lines with a method, so the count above
    // covers connection lines alone.
    EXPECT_EQ(z[0].value("polaczenie").toInt(), 1);
    EXPECT_EQ(z[1].value("polaczenie").toInt(), 2);
    EXPECT_EQ(z[0].value("klient").toString(), "Stanowisko TLS");
    EXPECT_EQ(z[1].value("metoda").toString(), "POST");
    EXPECT_EQ(z[1].value("sciezka").toString(), "/fhir/Patient?_format=xml");
    EXPECT_EQ(Naglowek(z[1], "Content-Type"), "application/fhir+xml");
    EXPECT_EQ(z[1].value("tresc").toString().toUtf8(), post.Tresc);

    // The log of the second request, in the Part's order; the time line is INFO after an answer.
    const auto& l = okno.log;
    // This also guards the subtraction below, which is unsigned and would wrap around on a log
    // shorter than five entries.
    ASSERT_GE(l.size(), 6u);
    const size_t i = l.size() - 5;
    EXPECT_EQ(l[i], (Wpis{"INFO", "HTTP asynchRun", "POST /fhir/Patient?_format=xml"}));
    EXPECT_EQ(l[i + 1].rodzaj, "INFO");
    EXPECT_EQ(l[i + 1].tekst, "HTTP asynchRun time (s): ");
    // This entry holds the first 300 characters of the answer, while the DATA entry two places
    // further on holds all of it.
    EXPECT_EQ(l[i + 2], (Wpis{"INFO", "GetBodyBd + AppendBd: Body OK", s.TrescOdpowiedzi.left(300)}));
    EXPECT_EQ(l[i + 3], (Wpis{"INFO", "==HTTP - Response data", ":"}));
    EXPECT_EQ(l[i + 4], (Wpis{"DATA", "", s.TrescOdpowiedzi}));
    EXPECT_EQ(okno.Wpisy("Certyfikat TLS").size(), 1u);
    EXPECT_EQ(okno.startow, 0);  // the synchronous path shows no animation
}

TEST_F(SesjaP1, UzgodnienieZamykaneTrzyRazy)
{
    qint64 teraz = 1000000;
    int snow = 0;
    // The clock moves only when the session sleeps, so the two waits take no real time and the
    // logged duration is exact: 1000000 ms at the start, 1020000 ms at the end, hence 20.0 s
    // below.
    s.Zegar = [&] { return teraz; };
    s.Spij = [&](int ms) { ++snow, teraz += ms; };
    platforma.Tryb("zamknij");
    EXPECT_FALSE(s.WyslijZadanie(p1::Get("/fhir/Patient")));
    EXPECT_EQ(platforma.Ile("zamkniety"), 3);
    EXPECT_TRUE(platforma.Zadania().isEmpty());
    EXPECT_EQ(snow, 2 * 10000 / 50);  // two waits of 10 s in 50 ms steps

    std::vector<Wpis> l(okno.log.begin() + 2, okno.log.end());  // after the certificate and the request line
    // Each number is followed by its cause in words.
    const auto przyczyna = [](const Wpis& w) {
        return w.rodzaj == "ERROR" && w.tekst.startsWith("Nie udało się nawiązać połączenia szyfrowanego (TLS)");
    };
    EXPECT_EQ(std::count_if(l.begin(), l.end(), przyczyna), 3);
    // The cause lines are counted first and then removed, so the remaining entries can be compared
    // as one exact sequence without fixing the full wording of the cause.
    l.erase(std::remove_if(l.begin(), l.end(), przyczyna), l.end());
    // The same number is expected after all three attempts. In the expected list the
    // LoadTaskResult entry names the attempt that has just failed, while the waiting entry names
    // the one to come: "1 z 3" is followed by "2 z 3". The third failure has no waiting entry,
    // only the total time.
    const Wpis powod{"ERROR", "ConnectFailReason: ", "35"};
    const std::vector<Wpis> oczekiwane = {
        powod,
        {"ERROR", "LoadTaskResult:cRespPtr == NULL: ", "Próba nr: 1 z 3"},
        {"ERROR", "Zaczekam 10 sekund i spróbuję ponownie", "Próba nr: 2 z 3"},
        powod,
        {"ERROR", "LoadTaskResult:cRespPtr == NULL: ", "Próba nr: 2 z 3"},
        {"ERROR", "Zaczekam 10 sekund i spróbuję ponownie", "Próba nr: 3 z 3"},
        powod,
        {"ERROR", "HTTP asynchRun time (s): ", QLocale().toString(20.0, 'f', 1)},
    };
    EXPECT_EQ(l, oczekiwane);
}

TEST_F(SesjaP1, PrzerwijKonczyCzekanieNaPonowienie)
{
    qint64 teraz = 0;
    s.Zegar = [&] { return teraz; };
    s.Spij = [&](int ms) { teraz += ms; };
    // The window calls this at its pumps and frames, so the abort flag goes up at the first pump
    // that sees 3000 ms on the false clock, well inside the 10 s wait.
    okno.przyCzekaniu = [&] { okno.przerwij = teraz >= 3000; };
    platforma.Tryb("zamknij");
    EXPECT_FALSE(s.WyslijZadanie(p1::Get("/fhir/Patient")));
    // One closed handshake means that the abort ended the wait without a second attempt. The
    // waiting entry is still logged, because the wait had begun, and the total of 3.0 s shows that
    // no further sleep followed the abort.
    EXPECT_EQ(platforma.Ile("zamkniety"), 1);
    EXPECT_EQ(okno.Wpisy("Zaczekam 10 sekund i spróbuję ponownie").size(), 1u);
    EXPECT_EQ(okno.log.back(), (Wpis{"ERROR", "HTTP asynchRun time (s): ", QLocale().toString(3.0, 'f', 1)}));
}

TEST_F(SesjaP1, OdmowaPolaczeniaBezPonowien)
{
    // The port is expected to have no listener, so the connection is refused. Unlike the closed
    // handshake, this failure is final at once: no sleep, no attempt entry, just the reason and
    // the time line.
    s.HostPlatformy = QStringLiteral("127.0.0.1:%1").arg(wspolne::WolnyPort());
    int snow = 0;
    s.Spij = [&](int) { ++snow; };
    EXPECT_FALSE(s.WyslijZadanie(p1::Get("/fhir/Patient")));
    EXPECT_EQ(snow, 0);
    EXPECT_EQ(okno.Wpisy("ConnectFailReason: ").size(), 1u);
    EXPECT_EQ(okno.Wpisy("ConnectFailReason: ")[0].szczegoly, "7");
    EXPECT_TRUE(okno.Wpisy("LoadTaskResult:cRespPtr == NULL: ").empty());
    EXPECT_EQ(okno.log.back().rodzaj, "ERROR");
    EXPECT_EQ(okno.log.back().tekst, "HTTP asynchRun time (s): ");
}

TEST_F(SesjaP1, ZastojPrzerwanyLimitemIPrzyciskiem)
{
    // A short limit set here in place of the 60 s: the stalled answer is cut, and not tried again.
    s.Siec.limitBezczynnosciSek = 1;
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(s.WyslijZadanie(p1::Get("/stoj")));
    // The bound is loose enough for a slow machine and still far below 60 s, so it tells the short
    // limit from the usual one. This part runs on the real clock.
    EXPECT_LT(t.elapsed(), 10000);
    EXPECT_EQ(okno.Wpisy("ConnectFailReason: ").size(), 1u);
    EXPECT_EQ(platforma.Zadania().size(), 1);

    // "Przerwij" cuts the synchronous path too.
    s.Siec.limitBezczynnosciSek = 60;
    // The value -1 means that the button was never pressed. The assertion after the call catches
    // that case, since the delay computed from -1 would mean nothing.
    qint64 wcisniety = -1;
    okno.przyCzekaniu = [&] {
        // The check of the flag keeps the time of the first press; later pumps would otherwise
        // move it forward and make the measured reaction look shorter than it was.
        if (!okno.przerwij && t.elapsed() > 300)
            okno.przerwij = true, wcisniety = t.elapsed();
    };
    t.restart();
    EXPECT_FALSE(s.WyslijZadanie(p1::Get("/stoj")));
    ASSERT_GE(wcisniety, 0);
    EXPECT_LT(t.elapsed() - wcisniety, 200);
    // The platform's log is not cleared between the parts: one request from each makes two, so the
    // aborted one was not repeated either.
    EXPECT_EQ(platforma.Zadania().size(), 2);
}

TEST_F(SesjaP1, AsynchronicznieZastojIPrzerwij)
{
    // This flag selects the polled path, which shows the progress animation, in place of the
    // synchronous one.
    okno.wersja2 = false;
    QElapsedTimer t;
    qint64 wcisniety = -1;
    okno.przyCzekaniu = [&] {
        if (!okno.przerwij && t.elapsed() > 500)
            okno.przerwij = true, wcisniety = t.elapsed();
    };
    t.start();
    EXPECT_FALSE(s.WyslijZadanie(p1::Get("/stoj")));
    ASSERT_GE(wcisniety, 0);
    EXPECT_LT(t.elapsed() - wcisniety, 200);
    // The animation is started once and cleared once even though the send was aborted, so the
    // window is not left with a progress label. The press comes after 500 ms, which leaves room
    // for the frames at 200 and 400 ms.
    EXPECT_EQ(okno.startow, 1);
    EXPECT_GE(okno.klatek, 2);  // a frame every 200 ms
    EXPECT_EQ(okno.wyczyszczen, 1);
    EXPECT_TRUE(okno.etykieta.isEmpty());
    EXPECT_TRUE(okno.Wpisy("==HTTP").empty());
}

TEST_F(SesjaP1, AsynchronicznieHostNieosiagalny)
{
    okno.wersja2 = false;
    s.HostPlatformy = QStringLiteral("127.0.0.1:%1").arg(wspolne::WolnyPort());
    // On this path a failed connection still returns true. The caller has to look at the status,
    // where 0 stands for no answer; the synchronous path returns false for the same failure.
    EXPECT_TRUE(s.WyslijZadanie(p1::Get("/fhir/Patient")));
    EXPECT_EQ(s.Odpowiedz.Status, 0);
    EXPECT_TRUE(s.Odpowiedz.Tresc.isEmpty());
    EXPECT_TRUE(s.TrescOdpowiedzi.isEmpty());
    ASSERT_EQ(okno.Wpisy("LoadTaskResult").size(), 1u);
    EXPECT_EQ(okno.Wpisy("LoadTaskResult")[0].rodzaj, "ERROR");
    EXPECT_EQ(okno.Wpisy("==HTTP").size(), 1u);
    EXPECT_EQ(okno.etykieta, QString());
}

TEST_F(SesjaP1, SerwerInnegoUrzeduCertyfikacji)
{
    // This second platform presents a certificate issued by the other CA, while the session still
    // trusts the CA file set in SetUp. Only the host is changed, so trust is the one thing that
    // can fail.
    Platforma obca(c, "obcy_serwer");
    ASSERT_TRUE(obca.uruchomiony);
    s.HostPlatformy = obca.Host();
    EXPECT_FALSE(s.WyslijZadanie(p1::Get("/fhir/Patient")));
    ASSERT_EQ(okno.Wpisy("ConnectFailReason: ").size(), 1u);
    // The reason number tells the failures apart: 60 for this untrusted certificate, 7 for the
    // refused connection and 35 for the closed handshake in the tests above. A single entry also
    // shows that the attempt is not repeated.
    EXPECT_EQ(okno.Wpisy("ConnectFailReason: ")[0].szczegoly, "60");
    // The cause follows the number, in words.
    const QString przyczyna = QStringLiteral(
        "Certyfikat serwera nie jest zaufany: nie wystawił go żaden urząd certyfikacji z pliku „%1” "
        "ani z systemowego magazynu certyfikatów. ").arg(s.Siec.plikCA) + mir::MiejsceUstawienia(mir::KartaPlikuCA, mir::PolePlikuCA);
    EXPECT_EQ(okno.Wpisy(przyczyna).size(), 1u) << ::testing::PrintToString(okno.log);
    okno.wersja2 = false;
    EXPECT_TRUE(s.WyslijZadanie(p1::Get("/fhir/Patient")));
    EXPECT_EQ(s.Odpowiedz.Status, 0);
    // Both paths must give up during the handshake, before any request data leaves, so the foreign
    // platform has neither a request nor a connection on record.
    EXPECT_TRUE(obca.Zadania().isEmpty());
    EXPECT_EQ(obca.Ile("polaczenie"), 0);
}

TEST_F(SesjaP1, AsynchronicznieOdpowiedz404BezTresci)
{
    okno.wersja2 = false;
    // An error status with an empty body is still an answer: the call succeeds, the status is
    // kept, and no LoadTaskResult error is logged, unlike the unreachable host with its status 0.
    EXPECT_TRUE(s.WyslijZadanie(p1::Get("/status/404")));
    EXPECT_EQ(s.Odpowiedz.Status, 404);
    EXPECT_TRUE(s.TrescOdpowiedzi.isEmpty());
    EXPECT_TRUE(s.WyslijZadanie(p1::Get("/status/404")));
    EXPECT_EQ(platforma.Ile("polaczenie"), 2);  // a new client and handshake per request
    EXPECT_EQ(okno.Wpisy("Certyfikat TLS").size(), 1u);  // the validity line once, though loaded twice
    EXPECT_TRUE(okno.Wpisy("LoadTaskResult").empty());
    EXPECT_EQ(okno.startow, 2);
}

TEST_F(SesjaP1, NieprawidlowyHostBezZadania)
{
    // The setting takes a bare host with an optional port. A scheme, a path and an empty text are
    // each turned down with one log entry, and the count after the loop proves that nothing was
    // contacted.
    for (const QString& host : {QStringLiteral("https://") + platforma.Host(), platforma.Host() + "/fhir", QString()}) {
        okno.log.clear();
        s.HostPlatformy = host;
        EXPECT_FALSE(s.WyslijZadanie(p1::Get("/fhir/Patient")));
        ASSERT_EQ(okno.log.size(), 1u);
        EXPECT_EQ(okno.log[0], (Wpis{"ERROR", "Nieprawidłowy adres platformy P1: " + host, ""}));
    }
    EXPECT_EQ(platforma.Ile("polaczenie"), 0);
}

// ---- Token --------------------------------------------------------------------------------------------------

QByteArray Base64Url(const QString& t)
{
    // The parts of a JWT are base64url text without padding, which this decoder accepts. It skips
    // invalid characters instead of failing, so a damaged part shows up as different content in
    // the comparison.
    return QByteArray::fromBase64(t.toLatin1(), QByteArray::Base64UrlEncoding);
}

// Without the platform's domain no token is made, and the log sends the user to its field.
TEST_F(SesjaP1, TokenBezDomenyNazywaPole)
{
    // A domain of spaces alone counts as not set.
    s.Domena = QStringLiteral("  ");
    EXPECT_FALSE(s.UtworzTokenJWT());
    ASSERT_FALSE(okno.log.empty());
    EXPECT_EQ(okno.log.back(), (Wpis{"ERROR", "TokenJWT",
                                     QStringLiteral("Nie ustawiono domeny platformy P1. ")
                                         + mir::MiejsceUstawienia(mir::KartaP1, mir::PoleDomenyP1)}));
    EXPECT_TRUE(s.TokenJWT.isEmpty());
}

TEST_F(SesjaP1, TokenPodpisanyIPrzyjety)
{
    ASSERT_TRUE(s.UtworzTokenJWT());
    ASSERT_TRUE(s.PobierzToken()) << ::testing::PrintToString(okno.log);
    const QList<QJsonObject> z = platforma.Zadania();
    ASSERT_EQ(z.size(), 1);
    // The platform writes its objections to the assertion into this list, so an empty list means
    // that it was accepted; on failure the whole log line is printed.
    EXPECT_TRUE(z[0].value("uwagi").toArray().isEmpty()) << QJsonDocument(z[0]).toJson().constData();
    EXPECT_EQ(Naglowek(z[0], "Authorization"), "<brak>");
    EXPECT_EQ(s.AccessToken, "tajny-token-1");
    EXPECT_EQ(s.NaglowekAutoryzacji, "Bearer tajny-token-1");
    const QJsonObject r = z[0].value("roszczenia").toObject();
    // The claims are built from the values given in Ustaw(): the chamber part 2.4.50 ends the
    // issuer's OID and the register number follows the colon, user_id ends with the licence number
    // 1234567, and group 11 gives the role LEK. The audience uses the configured domain, not the
    // local address actually contacted.
    EXPECT_EQ(r.value("iss").toString(), "2.16.840.1.113883.3.4424.2.4.50:000000012345");
    EXPECT_EQ(r.value("user_id").toString(), "2.16.840.1.113883.3.4424.1.6.2:1234567");
    EXPECT_EQ(r.value("user_role").toString(), "LEK");
    EXPECT_EQ(r.value("aud").toString(), "https://" + p1::kDomena + "/token");
    // exp: three hours after the true UTC moment, whatever the zone.
    EXPECT_NEAR(r.value("exp").toDouble(), double(QDateTime::currentSecsSinceEpoch() + 10800), 30);

    const std::vector<Wpis> oczekiwane = {{"INFO", "TokenJWT", "OK"},
                                          {"INFO", "Token uwierzytelniający - kod odpowiedzi", "200"},
                                          {"INFO", "TokenBearer", "OK"}};
    EXPECT_EQ(okno.Wpisy("Certyfikat WSS").size(), 1u);
    // This entry is checked apart from the other two because the token request logs its own lines
    // in between.
    EXPECT_EQ(okno.Wpisy("TokenJWT"), std::vector<Wpis>{oczekiwane[0]});
    EXPECT_EQ(std::vector<Wpis>(okno.log.end() - 2, okno.log.end()),
              std::vector<Wpis>(oczekiwane.begin() + 1, oczekiwane.end()));

    // The same assertion checked by openssl over "header.claims" with the certificate's public key.
    const QStringList czesci = s.TokenJWT.split('.');
    ASSERT_EQ(czesci.size(), 3);
    EXPECT_EQ(Base64Url(czesci[0]), R"({"alg":"RS256","typ":"JWT"})");
    QTemporaryDir k;
    // The signature covers the encoded text of the first two parts with the dot between them, so
    // they are saved as they stand, while the signature itself has to be decoded to bytes.
    wspolne::Zapisz(k.filePath("dane"), (czesci[0] + '.' + czesci[1]).toLatin1());
    wspolne::Zapisz(k.filePath("podpis"), Base64Url(czesci[2]));
    bool ok = false;
    // The key is taken from the certificate file that wss.p12 was exported from, so the check does
    // not depend on how the session read its key.
    const QByteArray klucz = wspolne::UruchomProgram("openssl", {"x509", "-in", c.Plik("wss.pem"), "-pubkey", "-noout"}, {}, &ok);
    ASSERT_TRUE(ok);
    wspolne::Zapisz(k.filePath("klucz.pem"), klucz);
    const QByteArray wynik = wspolne::UruchomProgram(
        "openssl", {"dgst", "-sha256", "-verify", k.filePath("klucz.pem"), "-signature", k.filePath("podpis"), k.filePath("dane")},
        {}, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(wynik.trimmed(), "Verified OK");
}

TEST_F(SesjaP1, OdpowiedziTokenu)
{
    struct Przypadek {
        const char* tryb;
        bool wynik;
        std::vector<Wpis> koniecLogu;  // the entries after the request's own
    };
    const std::vector<Przypadek> przypadki = {
        {"blad400", false,
         {{"INFO", "Token uwierzytelniający - kod odpowiedzi", "400"},
          {"ERROR", "TokenBearer ERROR", "Nieprawidłowy podpis: client_assertion"}}},
        {"bez_tokenu", false, {{"INFO", "Token uwierzytelniający - kod odpowiedzi", "200"}}},
        // A token is a non-empty string: a number or an empty text is no token.
        {"token_liczba", false, {{"INFO", "Token uwierzytelniający - kod odpowiedzi", "200"}}},
        {"token_pusty", false, {{"INFO", "Token uwierzytelniający - kod odpowiedzi", "200"}}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.tryb);
        platforma.Tryb(p.tryb);
        // Old values are planted in both fields to prove that a failed fetch clears them;
        // otherwise a later request could go out with a stale token.
        s.AccessToken = s.NaglowekAutoryzacji = "stary";
        ASSERT_TRUE(s.UtworzTokenJWT());
        // The log is cleared after signing, so the comparison below sees the token request alone.
        // For the three answers with status 200 but no usable token, the false result is the sole
        // sign of failure, as no error entry follows the code.
        okno.log.clear();
        EXPECT_EQ(s.PobierzToken(), p.wynik);
        EXPECT_TRUE(s.AccessToken.isEmpty());
        EXPECT_TRUE(s.NaglowekAutoryzacji.isEmpty());
        // This guards the iterator arithmetic below, which would step before the beginning of a
        // shorter log.
        ASSERT_GE(okno.log.size(), p.koniecLogu.size());
        EXPECT_EQ(std::vector<Wpis>(okno.log.end() - qsizetype(p.koniecLogu.size()), okno.log.end()), p.koniecLogu);
    }
}

// The access token reaches no log line on either path, the extended log included; it is still sent whole.
TEST_F(SesjaP1, TokenNieTrafiaDoLogu)
{
    okno.rozszerzony = true;
    for (bool wersja2 : {true, false}) {
        SCOPED_TRACE(wersja2);
        okno.wersja2 = wersja2;
        okno.log.clear();
        ASSERT_TRUE(s.UtworzTokenJWT());
        ASSERT_TRUE(s.PobierzToken());
        // This and the next check keep the search from passing for nothing: there must be a real
        // token to look for and a log to look in. The number at its end grows with each token, so
        // just the prefix is compared.
        ASSERT_TRUE(s.AccessToken.startsWith("tajny-token-"));
        EXPECT_FALSE(okno.log.empty());
        for (const Wpis& w : okno.log)
            for (const QString& pole : {w.rodzaj, w.tekst, w.szczegoly})
                EXPECT_FALSE(pole.contains("tajny-token")) << pole.toStdString();
        // The answer text kept by the session has to be masked as well, since it is what the
        // extended log writes out.
        EXPECT_FALSE(s.TrescOdpowiedzi.contains("tajny-token"));
    }
}

TEST_F(SesjaP1, TokenBezPolaczenia)
{
    s.HostPlatformy = QStringLiteral("127.0.0.1:%1").arg(wspolne::WolnyPort());
    for (bool wersja2 : {true, false}) {
        okno.wersja2 = wersja2;
        okno.log.clear();
        // Signing is local work and succeeds without the platform; the failure comes with the
        // fetch.
        ASSERT_TRUE(s.UtworzTokenJWT());
        EXPECT_FALSE(s.PobierzToken());
        EXPECT_TRUE(s.AccessToken.isEmpty());
        if (wersja2)
            EXPECT_EQ(okno.log.back(), (Wpis{"ERROR", "HTTPS", "Błąd połączenia"}));
        else  // the polled path reports no answer as status 0
            EXPECT_EQ(okno.log.back(), (Wpis{"INFO", "Token uwierzytelniający - kod odpowiedzi", "0"}));
    }
}

TEST_F(SesjaP1, DwieWizytyDwaTokeny)
{
    QStringList jti;
    for (int wizyta = 0; wizyta < 2; ++wizyta) {
        // Clearing this flag stands for the start of a new visit and lets the certificate's
        // validity line be logged again.
        s.CertWSSZalogowany = false;
        ASSERT_TRUE(s.UtworzTokenJWT());
        ASSERT_TRUE(s.PobierzToken());
        // The second part of the JWT holds the claims, and jti is the identifier of this one
        // assertion. Its 36 characters are the length of a UUID written with hyphens; the two
        // visits must not share it.
        jti << QJsonDocument::fromJson(Base64Url(s.TokenJWT.split('.').value(1))).object().value("jti").toString();
    }
    // The platform numbers its tokens, so the 2 proves that the second visit fetched a new one and
    // did not reuse the first.
    EXPECT_EQ(s.AccessToken, "tajny-token-2");
    const QList<QJsonObject> z = platforma.Zadania();
    ASSERT_EQ(z.size(), 2);
    for (const QJsonObject& x : z)
        EXPECT_TRUE(x.value("uwagi").toArray().isEmpty()) << QJsonDocument(x).toJson().constData();
    EXPECT_NE(jti[0], jti[1]);
    EXPECT_EQ(jti[0].size(), 36);
    EXPECT_EQ(okno.Wpisy("Certyfikat WSS").size(), 2u);  // once per visit
}

TEST_F(SesjaP1, PodpisNieudanyBezZadania)
{
    // This file was made with the same WSS password, so the session's password stays right and the
    // failure comes from the key file itself. The error entry must carry a reason, and no
    // connection may be opened.
    s.PlikWSS = c.Plik("maly.p12");
    EXPECT_FALSE(s.UtworzTokenJWT());
    EXPECT_TRUE(s.TokenJWT.isEmpty());
    ASSERT_FALSE(okno.Wpisy("TokenJWT").empty());
    EXPECT_EQ(okno.Wpisy("TokenJWT").back().rodzaj, "ERROR");
    EXPECT_FALSE(okno.Wpisy("TokenJWT").back().szczegoly.isEmpty());
    EXPECT_EQ(platforma.Ile("polaczenie"), 0);

    // Without the platform's domain there is no audience to name.
    s.PlikWSS = c.Plik("wss.p12");
    s.Domena.clear();
    EXPECT_FALSE(s.UtworzTokenJWT());
    EXPECT_TRUE(s.TokenJWT.isEmpty());
}

TEST(RolaPracownika, TabelaGrup)
{
    // Groups 11 to 18 cover the listed professions; 0 and 19, on either side of that range, show
    // the fallback to LEK.
    const std::vector<std::pair<int, QString>> tabela = {{0, "LEK"},  {11, "LEK"},  {12, "FEL"},   {13, "LEKD"},
                                                        {14, "PIEL"}, {15, "POL"},  {16, "FARM"},  {17, "FIZJO"},
                                                        {18, "DIAG"}, {19, "LEK"}};
    for (const auto& [grupa, rola] : tabela) {
        mir::ZMPracownikMedyczny p;
        p.GrupaPWZ = grupa;
        EXPECT_EQ(mir::RolaPracownika(p), rola) << grupa;
    }
}

// ---- Copies -------------------------------------------------------------------------------------------------

TEST_F(SesjaP1, KopieBezSekretowZPrawami0600)
{
    QTemporaryDir folder;
    okno.wersja2 = false;
    s.KopieRobocze = true;
    s.FolderKopii = folder.path();
    ASSERT_TRUE(s.UtworzTokenJWT());
    ASSERT_TRUE(s.PobierzToken());
    const QString req = folder.filePath("req.txt"), res = folder.filePath("res.txt");
    QByteArray zadanie = wspolne::Czytaj(req), odpowiedz = wspolne::Czytaj(res);
    EXPECT_TRUE(zadanie.startsWith("POST /token HTTP/1.1\r\n")) << zadanie.constData();
    EXPECT_TRUE(zadanie.contains("&client_assertion=***&scope=")) << zadanie.constData();
    // The last part of the JWT is its signature. Looking for it separately shows that the
    // assertion has not leaked into the copy in some other place.
    EXPECT_FALSE(zadanie.contains(s.TokenJWT.split('.')[2].toLatin1()));
    EXPECT_TRUE(odpowiedz.contains("\"accessToken\": \"***\"")) << odpowiedz.constData();
    EXPECT_FALSE(odpowiedz.contains("tajny-token"));

    mir::ZadanieZM z = p1::Get("/fhir/Encounter");
    // The session does not add the token to this request by itself, so the test sets the header.
    // The platform must receive it whole while the copy shows asterisks.
    z.Naglowki << "Authorization: " + s.NaglowekAutoryzacji.toUtf8();
    ASSERT_TRUE(s.WyslijZadanie(z));
    EXPECT_EQ(Naglowek(platforma.Zadania().last(), "Authorization"), "Bearer tajny-token-1");  // sent whole
    // The copy is read again because the second request replaces the first one's text.
    zadanie = wspolne::Czytaj(req);
    EXPECT_TRUE(zadanie.contains("Authorization: ***\r\n")) << zadanie.constData();
    EXPECT_FALSE(zadanie.contains("tajny-token"));
    EXPECT_TRUE(wspolne::Czytaj(res).contains("/fhir/Encounter"));  // the last answer only
    for (const QString& f : {req, res}) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(f).constData(), &st), 0);
        // The mask drops the file type bits from the mode, leaving the permissions: read and write
        // for the owner, nothing for anyone else.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << f.toStdString();
    }

    // The synchronous path leaves the copies alone.
    okno.wersja2 = true;
    const QByteArray przed = wspolne::Czytaj(req);
    ASSERT_TRUE(s.WyslijZadanie(p1::Get("/inne")));
    EXPECT_EQ(wspolne::Czytaj(req), przed);
}

}  // namespace
