// What the user reads when a transfer fails in ways libcurl words in English or under the wrong limit: a
// mail server that accepts the connection and never greets (at the program's own limits), a server that never
// completes the TLS handshake or breaks it off, a mail server that does not offer STARTTLS, an https address
// redirected to plain http, an HTTP error whose page is over the size limit, an answer cut short, a server
// that closes or resets the connection after the handshake or the greeting, a server that speaks no HTTP, a
// mail server's reply line over libcurl's cap. Each against a local hostile server (wrogi_serwer.py); the cases
// run side by side, off the user-interface thread, so the ten-second waits overlap.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMap>
#include <QtCore/QTemporaryDir>

#include <functional>
#include <future>
#include <memory>
#include <vector>

#include "SiecTestowa.h"
#include "data/net/PobieranieHTTP.h"
#include "data/net/Poczta.h"
#include "data/net/PocztaSMTP.h"
#include "data/net/PrzebiegSieci.h"
#include "messaging/SesjaSMTP.h"
#include "messaging/SkrzynkaPOP3.h"

using namespace mir;

namespace {

ParametryEmail Wiadomosc()
{
    return [](const QString& k) {
        static const QMap<QString, QString> m = {{"SUBJECT", "Temat"}, {"BODY", "Treść"},
                                                 {"FROM_NAME", "Gabinet"}, {"FROM_EMAIL", "gabinet@example.pl"},
                                                 {"TO_EMAIL", "pacjent@example.pl"}, {"ATTACHMENT_COUNT", "0"}};
        return m.value(k);
    };
}

UstawieniaPoczty Poczta(int port)
{
    UstawieniaPoczty u;
    u.host = QStringLiteral("127.0.0.1");
    u.port = QString::number(port);
    u.uzytkownik = QStringLiteral("gabinet");
    u.haslo = QStringLiteral("haslo");
    return u;
}

UstawieniaPoczty PocztaTls(int port, const UstawieniaSieci& siec)
{
    UstawieniaPoczty u = Poczta(port);
    u.ssl = true;
    u.siec = siec;
    return u;
}

// Why a POP3 session could not be opened.
QString SkrzynkaNieOtwarta(int port, bool tls, const UstawieniaSieci& siec = {})
{
    SkrzynkaPOP3Curl skrzynka(siec);
    QString blad;
    EXPECT_FALSE(
        skrzynka.Polacz(QStringLiteral("127.0.0.1"), port, QStringLiteral("u"), QStringLiteral("h"), tls, blad));
    return blad;
}

QString Tekst(const QString& adres, const UstawieniaSieci& siec = {})
{
    QString blad;
    EXPECT_TRUE(PobierzTekstHTTP(adres, siec, &blad).isEmpty());
    return blad;
}

// A request that brought no answer (status 0) and why.
QString Zapytanie(const QString& adres, const UstawieniaSieci& siec)
{
    const OdpowiedzHTTP odp = WyslijHTTP("GET", adres, {}, {}, siec);
    EXPECT_EQ(odp.status, 0);
    EXPECT_TRUE(odp.tresc.isEmpty());
    return odp.blad;
}

// The one message a send showed.
QString Wyslij(const UstawieniaPoczty& u)
{
    testsiec::ZapisKomunikatow k;
    if (WyslijEmail(u, Wiadomosc(), &k) != -2 || k.pokazane.size() != 1)
        return QStringLiteral("<no single message: %1>").arg(k.pokazane.join(u'|'));
    return k.pokazane.first();
}

}  // namespace

TEST(PrzyczynyBledow, KazdaNazywaSwojaPrzyczyne)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    testsiec::Certyfikat zaufany;
    ASSERT_TRUE(testsiec::UtworzCertyfikat(tmp.path(), QStringLiteral("zaufany"), zaufany));
    UstawieniaSieci siec;
    siec.plikCA = zaufany.cert;
    const UstawieniaSieci domyslne;
    const QString powitanie =
        QStringLiteral("Serwer 127.0.0.1 przyjął połączenie, ale nie odpowiedział na jego nawiązanie w ciągu %1 s; "
                       "połączenie przerwano.")
            .arg(domyslne.limitPolaczeniaSek);
    const QString blad500 = QStringLiteral("Serwer 127.0.0.1 odpowiedział błędem HTTP 500.");
    const QString przedKoncem = QStringLiteral("Serwer 127.0.0.1 zerwał połączenie przed końcem odpowiedzi.");
    const QString bezOdpowiedzi = QStringLiteral("Serwer 127.0.0.1 zamknął połączenie bez odpowiedzi.");
    const QString tlsZerwany = QStringLiteral(
        "Nie udało się nawiązać połączenia szyfrowanego (TLS) z serwerem 127.0.0.1: serwer przerwał jego "
        "nawiązywanie lub nie obsługuje wymaganego szyfrowania.");
    const QString nieHttp = QStringLiteral(
        "Serwer 127.0.0.1 nie odpowiada zgodnie z protokołem HTTP: pod tym adresem i portem działa inna usługa.");
    const QString przekierowanie = QStringLiteral(
        "Serwer 127.0.0.1 przekierował połączenie szyfrowane na adres bez szyfrowania (http); przekierowania nie "
        "wykonano.");

    struct Przypadek {
        const char* opis;
        const char* protokol;
        const char* tryb;
        bool tls;  // the server speaks TLS from the first byte
        std::function<QString(int port)> droga;
        QString komunikat;
        int najdluzejMs;
    };
    const QString plik = tmp.filePath(QStringLiteral("plik.bin"));
    const QString strona = tmp.filePath(QStringLiteral("strona.html"));
    const QList<Przypadek> przypadki = {
        {"SMTP never greets", "smtp", "milczy", false, [](int port) { return Wyslij(Poczta(port)); }, powitanie,
         15000},
        {"SMTPS never greets after the handshake", "smtp", "milczy", true,
         [siec](int port) { return Wyslij(PocztaTls(port, siec)); }, powitanie, 15000},
        {"POP3 never greets", "pop3", "milczy", false, [](int port) { return SkrzynkaNieOtwarta(port, false); },
         powitanie, 15000},
        {"HTTPS server never completes the handshake", "http", "milczy", false,
         [](int port) { return Tekst(QStringLiteral("https://127.0.0.1:%1/").arg(port)); }, powitanie, 15000},
        {"SMTP without STARTTLS", "smtp", "dobrze", false, [](int port) { return Wyslij(Poczta(port)); },
         QStringLiteral("Serwer poczty nie pozwala na połączenie szyfrowane (STARTTLS)."), 5000},
        {"download redirected to http", "http", "przekieruj", true,
         [siec, plik](int port) {
             QString blad;
             EXPECT_FALSE(PobierzPlikHTTP(nullptr, QStringLiteral("https://127.0.0.1:%1/plik").arg(port), plik, siec,
                                          kNajwiekszyPobieranyPlik, &blad));
             return blad;
         },
         przekierowanie, 5000},
        {"text GET redirected to http", "http", "przekieruj", true,
         [siec](int port) { return Tekst(QStringLiteral("https://127.0.0.1:%1/plik").arg(port), siec); },
         przekierowanie, 5000},
        // The status comes before the page: an error with a page over the limit is the error, not the size.
        {"text GET of a 500 with a 50 MB page", "http", "blad-duzy", false,
         [](int port) { return Tekst(QStringLiteral("http://127.0.0.1:%1/").arg(port)); }, blad500, 10000},
        {"request of a 500 with a 50 MB page", "http", "blad-duzy", true,
         [siec](int port) { return Zapytanie(QStringLiteral("https://127.0.0.1:%1/").arg(port), siec); }, blad500,
         10000},
        {"request of a 500 with a 50 MB page of no length", "http", "blad-duzy-bez-dlugosci", true,
         [siec](int port) { return Zapytanie(QStringLiteral("https://127.0.0.1:%1/").arg(port), siec); }, blad500,
         10000},
        {"download of a 500 with a page over the file's limit", "http", "blad-duzy", false,
         [strona](int port) {
             QString blad;
             EXPECT_FALSE(PobierzPlikHTTP(nullptr, QStringLiteral("http://127.0.0.1:%1/").arg(port), strona, {},
                                          4 * 1024 * 1024, &blad));
             return blad;
         },
         blad500, 10000},
        // "transfer closed with 990 bytes remaining to read"
        {"body shorter than announced", "http", "niepelna", false,
         [](int port) { return Tekst(QStringLiteral("http://127.0.0.1:%1/").arg(port)); }, przedKoncem, 10000},
        // "transfer closed with outstanding read data remaining"
        {"chunked body cut off", "http", "kawalki", false,
         [](int port) { return Tekst(QStringLiteral("http://127.0.0.1:%1/").arg(port)); }, przedKoncem, 10000},
        // "response reading failed (errno: 0)"
        {"POP3S server closes after the handshake", "pop3", "zamknij", true,
         [siec](int port) { return SkrzynkaNieOtwarta(port, true, siec); }, bezOdpowiedzi, 10000},
        {"SMTPS server closes after the handshake", "smtp", "zamknij", true,
         [siec](int port) { return Wyslij(PocztaTls(port, siec)); }, bezOdpowiedzi, 10000},
        // "Recv failure: Connection reset by peer"
        {"POP3 greeting, then a reset", "pop3", "powitanie-reset", false,
         [](int port) { return SkrzynkaNieOtwarta(port, false); }, przedKoncem, 10000},
        {"SMTP greeting, then a reset", "smtp", "powitanie-reset", false,
         [](int port) { return Wyslij(Poczta(port)); }, przedKoncem, 10000},
        // "OpenSSL SSL_connect: SSL_ERROR_SYSCALL"
        {"server drops the TLS handshake", "http", "uscisk-zerwij", false,
         [](int port) { return Tekst(QStringLiteral("https://127.0.0.1:%1/").arg(port)); }, tlsZerwany, 10000},
        // "Received HTTP/0.9 when not allowed"
        {"server that speaks no HTTP", "http", "nie-http", false,
         [](int port) { return Tekst(QStringLiteral("http://127.0.0.1:%1/").arg(port)); }, nieHttp, 10000},
        // "Too large response headers"; the cap is libcurl's, on all the header lines of one answer.
        {"SMTP greeting of 5 MB", "smtp", "dlugi-wiersz", false, [](int port) { return Wyslij(Poczta(port)); },
         siec::KomunikatRozmiaru(300 * 1024), 10000},
    };

    std::vector<std::unique_ptr<testsiec::SerwerPythona>> serwery;
    for (const Przypadek& p : przypadki) {
        auto s = std::make_unique<testsiec::SerwerPythona>();
        QStringList argumenty{QStringLiteral("--protokol"), QString::fromLatin1(p.protokol), QStringLiteral("--tryb"),
                              QString::fromLatin1(p.tryb)};
        if (p.tls)
            argumenty << QStringLiteral("--cert") << zaufany.cert << QStringLiteral("--key") << zaufany.klucz;
        ASSERT_TRUE(s->Uruchom(QStringLiteral("wrogi_serwer.py"), argumenty)) << p.opis << ": " << s->blad().toStdString();
        serwery.push_back(std::move(s));
    }
    struct Wynik {
        QString komunikat;
        qint64 ms;
    };
    std::vector<std::future<Wynik>> wyniki;
    for (int i = 0; i < przypadki.size(); ++i) {
        const auto droga = przypadki[i].droga;
        const int port = serwery[size_t(i)]->port();
        wyniki.push_back(std::async(std::launch::async, [droga, port] {
            QElapsedTimer zegar;
            zegar.start();
            const QString k = droga(port);
            return Wynik{k, zegar.elapsed()};
        }));
    }
    for (int i = 0; i < przypadki.size(); ++i) {
        const Przypadek& p = przypadki[i];
        SCOPED_TRACE(p.opis);
        const Wynik w = wyniki[size_t(i)].get();
        EXPECT_EQ(w.komunikat.toStdString(), p.komunikat.toStdString());
        EXPECT_LT(w.ms, p.najdluzejMs);
    }
    EXPECT_FALSE(QFile::exists(plik));
    EXPECT_FALSE(QFile::exists(strona));
}

// A failure of a kind no message above names is told in Polish in general, with libcurl's number for it; the
// English text libcurl wrote for it stays out.
TEST(PrzyczynyBledow, InnyBladBezAngielskiegoTekstu)
{
    const struct {
        CURLcode kod;
        const char* tekstCurl;
    } przypadki[] = {
        {CURLE_BAD_CONTENT_ENCODING, "Unrecognized content encoding type. libcurl understands deflate, gzip"},
        {CURLE_READ_ERROR, "Failed to open/read local data from file/application"},
        {CURLE_HTTP2, "Error in the HTTP2 framing layer"},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(siec::PrzyczynaBledu(nullptr, p.kod, p.tekstCurl, {}).toStdString(),
                  QStringLiteral("Połączenie z serwerem nie powiodło się (błąd sieci nr %1).").arg(int(p.kod))
                      .toStdString());
}

// What the user is told when a mail server refuses (the recipient, the size, the sender's connection, a closing
// server), answers in another protocol or takes the whole message and falls silent, and when an answer comes cut
// or malformed: each against a local stand-in that does just that. Every text is Polish and none is a success;
// the unknown outcome does not read as a failure to send again; an older file survives every cut download byte
// for byte.
TEST(PrzyczynyBledow, OdmowyIUrwaneOdpowiedziNazwanePoPolsku)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    testsiec::Certyfikat zaufany;
    ASSERT_TRUE(testsiec::UtworzCertyfikat(tmp.path(), QStringLiteral("zaufany"), zaufany));
    UstawieniaSieci siec;
    siec.plikCA = zaufany.cert;
    const QByteArray stary = QByteArrayLiteral("A00 Dur brzuszny\r\nA01 Dur rzekomy\r\n");
    const QString przedKoncem = QStringLiteral("Serwer 127.0.0.1 zerwał połączenie przed końcem odpowiedzi.");

    // A download over an older file: the cause, and the file as it was.
    int numer = 0;
    const auto pobierz = [&](const QString& sciezka) {
        const QString plik = tmp.filePath(QStringLiteral("lista_%1.txt").arg(++numer));
        {
            QFile f(plik);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(stary) == stary.size());
        }
        return [plik, sciezka, stary](int port) {
            QString blad;
            EXPECT_FALSE(PobierzPlikHTTP(nullptr, QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(sciezka), plik,
                                         {}, kNajwiekszyPobieranyPlik, &blad));
            QFile f(plik);
            if (!f.open(QIODevice::ReadOnly) || f.readAll() != stary)
                blad += QStringLiteral(" <the older file was changed>");
            return blad;
        };
    };
    // A send through the send-mail window's routine: its one message, and the result it must give.
    const auto wyslij = [siec](int wynik) {
        return [siec, wynik](int port) {
            testsiec::ZapisKomunikatow k;
            const int w = WyslijEmail(PocztaTls(port, siec), Wiadomosc(), &k);
            EXPECT_EQ(w, wynik);
            return k.pokazane.join(u'|');
        };
    };

    // The reminders' session: why it could not open, or why its message was not sent.
    const auto sesja = [siec](bool polaczona) {
        return [siec, polaczona](int port) {
            SesjaSMTP s;
            testsiec::ZapisKomunikatow k;
            const int p = s.Polacz(PocztaTls(port, siec), &k);
            EXPECT_EQ(p, polaczona ? 1 : 0);
            if (p == 1) {
                EXPECT_EQ(s.Wyslij(Wiadomosc(), &k), -2);
            }
            EXPECT_TRUE(k.pokazane.isEmpty());
            return s.Blad();
        };
    };

    struct Przypadek {
        const char* opis;
        const char* protokol;
        const char* tryb;
        bool tls;
        std::function<QString(int port)> droga;
        QString komunikat;
    };
    const QList<Przypadek> przypadki = {
        {"recipient refused", "smtp", "odbiorca-550", true, wyslij(-2),
         QStringLiteral("Serwer poczty odrzucił adres odbiorcy (kod 550): „5.1.1 User unknown”. Sprawdź adres e-mail "
                        "odbiorcy.")},
        {"reminder's recipient refused", "smtp", "odbiorca-550", true, sesja(true),
         QStringLiteral("Serwer poczty odrzucił adres odbiorcy (kod 550): „5.1.1 User unknown”. Sprawdź adres e-mail "
                        "odbiorcy.")},
        {"reminders' session refused at the greeting", "smtp", "powitanie-554", true, sesja(false),
         QStringLiteral("Serwer poczty odmówił połączenia (kod 554): „5.7.1 Blocked: sender IP listed”.")},
        {"message too large", "smtp", "rozmiar-552", true, wyslij(-2),
         QStringLiteral("Serwer poczty odrzucił wiadomość z powodu jej rozmiaru (kod 552): „5.3.4 Message size exceeds "
                        "fixed limit”. Zmniejsz załączniki lub wyślij je w kilku wiadomościach.")},
        {"sender's connection refused at the greeting", "smtp", "powitanie-554", true, wyslij(-2),
         QStringLiteral("Serwer poczty odmówił połączenia (kod 554): „5.7.1 Blocked: sender IP listed”.")},
        {"server closing at the greeting", "smtp", "powitanie-421", true, wyslij(-2),
         QStringLiteral("Serwer poczty zamknął połączenie (kod 421): „4.3.2 Service shutting down”. Spróbuj ponownie "
                        "później.")},
        {"mail port answering in HTTP", "smtp", "http-odpowiedz", true, wyslij(-2),
         QStringLiteral("Serwer 127.0.0.1 odpowiada w protokole HTTP, a nie jak serwer poczty: pod tym adresem i portem "
                        "działa inna usługa. Sprawdź nazwę i port serwera SMTP w ustawieniach poczty.")},
        {"whole message taken, no answer", "smtp", "cisza-po-danych", true, wyslij(kWynikEmailNieznany),
         QStringLiteral("Nie wiadomo, czy wiadomość została wysłana: serwer poczty otrzymał ją całą, ale jego odpowiedź "
                        "nie nadeszła.\r\n") +
             przedKoncem + QStringLiteral("\r\n\r\nZanim wyślesz ją ponownie, sprawdź, czy dotarła do odbiorcy.")},
        {"POP3 -ERR greeting", "pop3", "powitanie-err", false,
         [](int port) { return SkrzynkaNieOtwarta(port, false); },
         QStringLiteral("Serwer poczty 127.0.0.1 odmówił obsługi połączenia (odpowiedział „-ERR”).")},
        {"header line over 100 KB", "http", "dlugi-naglowek", false,
         [](int port) { return Tekst(QStringLiteral("http://127.0.0.1:%1/").arg(port)); },
         QStringLiteral("Serwer 127.0.0.1 przysłał wiersz nagłówka odpowiedzi dłuższy niż dopuszczalne 100 KB; "
                        "odpowiedź odrzucono.")},
        {"malformed chunked body", "http", "kawalki-zle", false,
         [](int port) { return Tekst(QStringLiteral("http://127.0.0.1:%1/").arg(port)); },
         QStringLiteral("Serwer 127.0.0.1 przysłał odpowiedź w nieprawidłowej postaci (błędny podział treści na "
                        "części); odpowiedź odrzucono.")},
        // The status comes before the page, whatever the error.
        {"text GET of a 400 with a 50 MB page", "http", "blad-400-duzy", false,
         [](int port) { return Tekst(QStringLiteral("http://127.0.0.1:%1/").arg(port)); },
         QStringLiteral("Serwer 127.0.0.1 odpowiedział błędem HTTP 400.")},
        {"request of a 400 with a 50 MB page", "http", "blad-400-duzy", true,
         [siec](int port) { return Zapytanie(QStringLiteral("https://127.0.0.1:%1/").arg(port), siec); },
         QStringLiteral("Serwer 127.0.0.1 odpowiedział błędem HTTP 400.")},
        // Cut answers: libcurl takes each for a whole one.
        {"text GET of a status line alone", "http", "tylko-status", false,
         [](int port) { return Tekst(QStringLiteral("http://127.0.0.1:%1/").arg(port)); }, przedKoncem},
        {"request of a status line alone", "http", "tylko-status", true,
         [siec](int port) { return Zapytanie(QStringLiteral("https://127.0.0.1:%1/").arg(port), siec); }, przedKoncem},
        {"download of a status line alone", "http", "tylko-status", false, pobierz(QStringLiteral("/a")), przedKoncem},
        {"download cut inside the header lines", "http", "czesc-naglowkow", false, pobierz(QStringLiteral("/b")),
         przedKoncem},
        {"text GET cut inside the header lines", "http", "czesc-naglowkow", false,
         [](int port) { return Tekst(QStringLiteral("http://127.0.0.1:%1/").arg(port)); }, przedKoncem},
        {"download of neither a length nor a body", "http", "bez-tresci", false, pobierz(QStringLiteral("/c")),
         przedKoncem},
        {"request of neither a length nor a body", "http", "bez-tresci", true,
         [siec](int port) { return Zapytanie(QStringLiteral("https://127.0.0.1:%1/").arg(port), siec); }, przedKoncem},
        {"download of a body cut short", "http", "niepelna", false, pobierz(QStringLiteral("/d")), przedKoncem},
        {"download of a malformed chunked body", "http", "kawalki-zle", false, pobierz(QStringLiteral("/e")),
         QStringLiteral("Serwer 127.0.0.1 przysłał odpowiedź w nieprawidłowej postaci (błędny podział treści na "
                        "części); odpowiedź odrzucono.")},
    };

    std::vector<std::unique_ptr<testsiec::SerwerPythona>> serwery;
    for (const Przypadek& p : przypadki) {
        auto s = std::make_unique<testsiec::SerwerPythona>();
        QStringList argumenty{QStringLiteral("--protokol"), QString::fromLatin1(p.protokol), QStringLiteral("--tryb"),
                              QString::fromLatin1(p.tryb)};
        if (p.tls)
            argumenty << QStringLiteral("--cert") << zaufany.cert << QStringLiteral("--key") << zaufany.klucz;
        ASSERT_TRUE(s->Uruchom(QStringLiteral("wrogi_serwer.py"), argumenty)) << p.opis << ": " << s->blad().toStdString();
        serwery.push_back(std::move(s));
    }
    std::vector<std::future<QString>> wyniki;
    for (int i = 0; i < przypadki.size(); ++i)
        wyniki.push_back(std::async(std::launch::async, przypadki[i].droga, serwery[size_t(i)]->port()));
    for (int i = 0; i < przypadki.size(); ++i) {
        SCOPED_TRACE(przypadki[i].opis);
        const QString k = wyniki[size_t(i)].get();
        EXPECT_EQ(k.toStdString(), przypadki[i].komunikat.toStdString());
        for (const char* angielskie : {"failed", "Weird", "unexpected", "server reply", "Error", "(SMTP"})
            EXPECT_FALSE(k.contains(QLatin1String(angielskie))) << angielskie;
        EXPECT_FALSE(k.contains(QLatin1String("błąd sieci nr")));
    }
}
