// What the user reads when a transfer fails in ways libcurl words in English or under the wrong limit: a
// mail server that accepts the connection and never greets (at the program's own limits), a server that never
// completes the TLS handshake, a mail server that does not offer STARTTLS, an https address redirected to
// plain http. Each against a local hostile server (wrogi_serwer.py); the cases run side by side, off the
// user-interface thread, so the ten-second waits overlap.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QMap>
#include <QtCore/QTemporaryDir>

#include <functional>
#include <future>
#include <memory>
#include <vector>

#include "SiecTestowa.h"
#include "data/net/PobieranieHTTP.h"
#include "data/net/Poczta.h"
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
    const QList<Przypadek> przypadki = {
        {"SMTP never greets", "smtp", "milczy", false, [](int port) { return Wyslij(Poczta(port)); }, powitanie,
         15000},
        {"SMTPS never greets after the handshake", "smtp", "milczy", true,
         [siec](int port) {
             UstawieniaPoczty u = Poczta(port);
             u.ssl = true;
             u.siec = siec;
             return Wyslij(u);
         },
         powitanie, 15000},
        {"POP3 never greets", "pop3", "milczy", false,
         [](int port) {
             SkrzynkaPOP3Curl skrzynka;
             QString blad;
             EXPECT_FALSE(skrzynka.Polacz(QStringLiteral("127.0.0.1"), port, QStringLiteral("u"),
                                          QStringLiteral("h"), false, blad));
             return blad;
         },
         powitanie, 15000},
        {"HTTPS server never completes the handshake", "http", "milczy", false,
         [](int port) {
             QString blad;
             PobierzTekstHTTP(QStringLiteral("https://127.0.0.1:%1/").arg(port), {}, &blad);
             return blad;
         },
         powitanie, 15000},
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
         [siec](int port) {
             QString blad;
             EXPECT_TRUE(PobierzTekstHTTP(QStringLiteral("https://127.0.0.1:%1/plik").arg(port), siec, &blad).isEmpty());
             return blad;
         },
         przekierowanie, 5000},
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
        EXPECT_EQ(w.komunikat, p.komunikat);
        EXPECT_LT(w.ms, p.najdluzejMs);
    }
    EXPECT_FALSE(QFile::exists(plik));
}
