// The limits of the download, the HTTPS requests and SMTP against a hostile local server (wrogi_serwer.py):
// dripping slower and faster than the silence rule, stalling, 1 GiB of answer. Each ends within its limit
// (short limits are set here in place of the jobs' minutes) with its cause in Polish, holds little memory and
// leaves nothing on disk; "Przerwij" ends a transfer within two seconds; certificate problems are named.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QProgressDialog>
#include <QtWidgets/QPushButton>

#include <memory>

#include "SiecTestowa.h"
#include "data/net/PobieranieHTTP.h"
#include "data/net/Poczta.h"
#include "data/net/PrzebiegSieci.h"

using namespace mir;

namespace {

// 300 * 1024 * 1024 = 314572800 bytes, under a third of the 1 GiB some modes send, so a transfer
// that kept the whole body in memory would go past it.
constexpr qint64 kPamiec = 300LL * 1024 * 1024;

QString Argument(const char* a) { return QString::fromLatin1(a); }

// A hostile server with TLS by a certificate trusted through the extra CA file.
class Limity : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        // The download folder is kept apart from the certificate files, which go straight into
        // tmp, so WFolderze() can be expected empty after a failed transfer.
        cel = tmp.filePath(QStringLiteral("pobrane"));
        ASSERT_TRUE(QDir().mkpath(cel));
        ASSERT_TRUE(testsiec::UtworzCertyfikat(tmp.path(), QStringLiteral("zaufany"), zaufany));
    }

    // Starts wrogi_serwer.py for one protocol and mode, with the certificate c or, when c is null,
    // the zaufany one. It replaces the server of the previous case, so addresses and settings must
    // be built after this call: Https() and Poczta() read the port of the current server.
    void Uruchom(const char* protokol, const char* tryb, const testsiec::Certyfikat* c = nullptr)
    {
        const testsiec::Certyfikat& cert = c ? *c : zaufany;
        serwer = std::make_unique<testsiec::SerwerPythona>();
        ASSERT_TRUE(serwer->Uruchom(QStringLiteral("wrogi_serwer.py"),
                                   {QStringLiteral("--protokol"), Argument(protokol), QStringLiteral("--tryb"),
                                    Argument(tryb), QStringLiteral("--cert"), cert.cert, QStringLiteral("--key"),
                                    cert.klucz}))
            << serwer->blad().toStdString();
    }

    // Both limits are in seconds: the first for silence, the second for the transfer as a whole.
    // The CA file is the zaufany certificate itself, so a server started without another one
    // passes the trust check and the case tests its limit alone.
    UstawieniaSieci Siec(int bezczynnosc, int calkowity) const
    {
        UstawieniaSieci u;
        u.plikCA = zaufany.cert;
        u.limitBezczynnosciSek = bezczynnosc;
        u.limitCalkowitySek = calkowity;
        return u;
    }

    QString Https(const char* sciezka = "/plik") const
    {
        return QStringLiteral("https://127.0.0.1:%1%2").arg(serwer->port()).arg(Argument(sciezka));
    }

    UstawieniaPoczty Poczta(int bezczynnosc, int calkowity) const
    {
        UstawieniaPoczty u;
        u.host = QStringLiteral("127.0.0.1");
        u.port = QString::number(serwer->port());
        u.ssl = true;
        u.uzytkownik = QStringLiteral("gabinet");
        u.haslo = QStringLiteral("haslo");
        u.siec = Siec(bezczynnosc, calkowity);
        return u;
    }

    // Answers each key from a map built once; the lambda captures nothing, so it may outlive this
    // call. A key not in the map, such as TO_CC, gives an empty string.
    static ParametryEmail Wiadomosc()
    {
        return [](const QString& k) {
            static const QMap<QString, QString> m = {{"SUBJECT", "Temat"}, {"BODY", "Treść"},
                                                     {"FROM_NAME", "Gabinet"}, {"FROM_EMAIL", "gabinet@example.pl"},
                                                     {"TO_EMAIL", "pacjent@example.pl"}, {"ATTACHMENT_COUNT", "0"}};
            return m.value(k);
        };
    }

    // Hidden entries count too, so a temporary file whose name starts with a dot would also show
    // up as left behind.
    QStringList WFolderze() const { return QDir(cel).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); }

    QTemporaryDir tmp;
    QString cel;
    testsiec::Certyfikat zaufany;
    std::unique_ptr<testsiec::SerwerPythona> serwer;
};

// "Przerwij" of the transfer window, pressed `poMs` after the start; the moment it was pressed goes to `kiedy`.
void NacisnijPrzerwij(int poMs, const QElapsedTimer& zegar, qint64& kiedy)
{
    // The timer fires from the event loop while the transfer under test blocks its caller, so the
    // press happens in time only if the transfer keeps events running. zegar and kiedy are
    // captured by reference and must live until then.
    QTimer::singleShot(poMs, [&zegar, &kiedy] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* okno = qobject_cast<QProgressDialog*>(w);
            // If no visible window has this object name at that moment, kiedy keeps its starting
            // value, which the tests read as never pressed.
            if (okno && okno->objectName() == QLatin1String("OknoTransferu") && okno->isVisible()) {
                for (QPushButton* b : okno->findChildren<QPushButton*>())
                    if (b->text() == QLatin1String("Przerwij")) {
                        // Read before click(), which runs the connected slots before it returns;
                        // the time they take then counts toward the two seconds.
                        kiedy = zegar.elapsed();
                        b->click();
                    }
            }
        }
    });
}

}  // namespace

TEST_F(Limity, PobieranieKonczySieWLimicie)
{
    struct Przypadek {
        const char* tryb;
        int bezczynnosc, calkowity;
        qint64 najwiecej;
        QString komunikat;
        int najdluzejMs;
    };
    // The message names the limit that fired: 2 s of silence or 3 s in total. With 60 s in total
    // and 8000 ms allowed, a silent server passes only if the silence rule ended it; "kapie" keeps
    // sending within 2 s, so there the total limit has to.
    const QList<Przypadek> przypadki = {
        {"kapie-wolno", 2, 60, kNajwiekszyPobieranyPlik,
         QStringLiteral("Serwer przestał przesyłać dane (nic przez 2 s); połączenie przerwano."), 8000},
        {"kapie", 2, 3, kNajwiekszyPobieranyPlik,
         QStringLiteral("Połączenie trwało dłużej niż dopuszczalne 3 s i zostało przerwane."), 8000},
        {"stoj", 2, 60, kNajwiekszyPobieranyPlik,
         QStringLiteral("Serwer przestał przesyłać dane (nic przez 2 s); połączenie przerwano."), 8000},
        // 1 GiB, unannounced: refused once more than the cap has come.
        {"duzo", 30, 60, 4 * 1024 * 1024, siec::KomunikatRozmiaru(4 * 1024 * 1024), 8000},
        // 1 GiB announced: refused before any of it is written.
        {"duzo-dlugosc", 30, 60, kNajwiekszyPobieranyPlik, siec::KomunikatRozmiaru(kNajwiekszyPobieranyPlik), 4000},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.tryb);
        Uruchom("http", p.tryb);
        QString blad;
        QElapsedTimer zegar;
        zegar.start();
        EXPECT_FALSE(PobierzPlikHTTP(nullptr, Https(), cel + QStringLiteral("/plik.bin"), Siec(p.bezczynnosc, p.calkowity),
                                     p.najwiecej, &blad));
        EXPECT_LT(zegar.elapsed(), p.najdluzejMs);
        EXPECT_EQ(blad, p.komunikat);
        EXPECT_TRUE(WFolderze().isEmpty()) << WFolderze().join(u' ').toStdString();
        EXPECT_LT(testsiec::SzczytPamieci(), kPamiec);
    }
}

// WyslijHTTP is given no size cap by its caller, yet the text expected for "duzo" is built from 4
// * 1024 * 1024 = 4194304 bytes: the cap on such an answer is its own.
TEST_F(Limity, ZapytanieHTTPSKonczySieWLimicie)
{
    struct Przypadek {
        const char* tryb;
        int bezczynnosc, calkowity;
        QString komunikat;
    };
    // Each case's other limit far from the one it checks: a loaded machine must not turn one into the other.
    const QList<Przypadek> przypadki = {
        {"kapie-wolno", 2, 60, QStringLiteral("Serwer przestał przesyłać dane (nic przez 2 s); połączenie przerwano.")},
        {"kapie", 30, 3, QStringLiteral("Połączenie trwało dłużej niż dopuszczalne 3 s i zostało przerwane.")},
        {"duzo", 30, 60, siec::KomunikatRozmiaru(4 * 1024 * 1024)},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.tryb);
        Uruchom("http", p.tryb);
        QElapsedTimer zegar;
        zegar.start();
        const OdpowiedzHTTP odp = WyslijHTTP("GET", Https(), {}, {}, Siec(p.bezczynnosc, p.calkowity));
        EXPECT_LT(zegar.elapsed(), 8000);
        EXPECT_EQ(odp.status, 0);
        EXPECT_EQ(odp.blad, p.komunikat);
        EXPECT_LT(testsiec::SzczytPamieci(), kPamiec);
    }
}

TEST_F(Limity, PocztaKonczySieWLimicie)
{
    struct Przypadek {
        const char* tryb;
        int bezczynnosc, calkowity;
        QString komunikat;
    };
    // A greeting that never ends: the silence rule holds for every answer the server owes.
    const QList<Przypadek> przypadki = {
        {"kapie-wolno", 2, 60, QStringLiteral("Serwer przestał przesyłać dane (nic przez 2 s); połączenie przerwano.")},
        {"kapie", 30, 3, QStringLiteral("Połączenie trwało dłużej niż dopuszczalne 3 s i zostało przerwane.")},
        {"stoj", 2, 60, QStringLiteral("Serwer przestał przesyłać dane (nic przez 2 s); połączenie przerwano.")},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.tryb);
        Uruchom("smtp", p.tryb);
        testsiec::ZapisKomunikatow k;
        QElapsedTimer zegar;
        zegar.start();
        // -2 comes here with a message shown to the user, collected in k. The list is compared as
        // a whole, so a second message after the first would fail the case too.
        EXPECT_EQ(WyslijEmail(Poczta(p.bezczynnosc, p.calkowity), Wiadomosc(), &k), -2);
        EXPECT_LT(zegar.elapsed(), 8000);
        EXPECT_EQ(k.pokazane, QStringList{p.komunikat});
    }
}

// "Przerwij" ends a stalled transfer within two seconds on every road, and nothing is left on disk.
TEST_F(Limity, PrzerwijKonczyTransferWDwieSekundy)
{
    // The limits of 60 s and 600 s lie far past the press at 1.5 s, so a transfer that ends in
    // time was ended by the button.
    for (const char* protokol : {"http", "smtp"}) {
        SCOPED_TRACE(protokol);
        Uruchom(protokol, "stoj");
        QElapsedTimer zegar;
        zegar.start();
        qint64 nacisniety = -1;
        // Scheduled before the transfer starts, because the call below does not return until the
        // transfer has ended.
        NacisnijPrzerwij(1500, zegar, nacisniety);
        QString blad;
        testsiec::ZapisKomunikatow k;
        if (QByteArray(protokol) == "http")
            EXPECT_FALSE(PobierzPlikHTTP(nullptr, Https(), cel + QStringLiteral("/plik.bin"), Siec(60, 600),
                                         kNajwiekszyPobieranyPlik, &blad));
        else
            EXPECT_EQ(WyslijEmail(Poczta(60, 600), Wiadomosc(), &k), -2);
        ASSERT_GE(nacisniety, 0) << "the window with Przerwij never showed";
        // Counted from the press, not from the start: pressed at 1500 ms, the call must be back
        // before 3500 ms.
        EXPECT_LT(zegar.elapsed() - nacisniety, 2000);
        const QString przerwano = QStringLiteral("Połączenie przerwano na żądanie użytkownika.");
        if (QByteArray(protokol) == "http")
            EXPECT_EQ(blad, przerwano);
        else
            EXPECT_EQ(k.pokazane, QStringList{przerwano});
        EXPECT_TRUE(WFolderze().isEmpty());
    }
}

// One job's window: once "Przerwij" was pressed, its later transfers are refused without a connection.
TEST_F(Limity, PrzerwaneZadanieNieLaczySiePonownie)
{
    Uruchom("http", "stoj");
    // Lives across both requests, which is what makes them one job: the press during the first
    // still holds for the second.
    siec::ZadanieSieci zadanie(QStringLiteral("Próba"));
    QElapsedTimer zegar;
    zegar.start();
    qint64 nacisniety = -1;
    NacisnijPrzerwij(1500, zegar, nacisniety);
    EXPECT_EQ(WyslijHTTP("GET", Https(), {}, {}, Siec(60, 600)).blad,
              QStringLiteral("Połączenie przerwano na żądanie użytkownika."));
    ASSERT_GE(nacisniety, 0);
    // The server's own start is not the transfer's time: the clock starts once it listens.
    Uruchom("http", "dobrze");
    zegar.restart();
    // This request goes to a new server, not the stalling one, and its limits are 60 s and 600 s,
    // so status 0 within two seconds comes neither from the stall nor from a limit.
    EXPECT_EQ(WyslijHTTP("GET", Https(), {}, {}, Siec(60, 600)).status, 0);
    EXPECT_LT(zegar.elapsed(), 2000);
}

// The certificate's problems named on each road over HTTPS and SMTP (POP3: the mailbox tests).
TEST_F(Limity, CertyfikatyNazwaneNaKazdejDrodze)
{
    testsiec::Certyfikat innyHost, obcy;
    ASSERT_TRUE(testsiec::UtworzCertyfikat(tmp.path(), QStringLiteral("inny"), innyHost, QStringLiteral("DNS:inny.example.test")));
    ASSERT_TRUE(testsiec::UtworzCertyfikat(tmp.path(), QStringLiteral("obcy"), obcy));
    struct Przypadek {
        const char* opis;
        const testsiec::Certyfikat* serwera;
        QString zaufane;
        QString komunikat;
    };
    // Each row leaves one problem. In the first the server's own certificate is the CA file, so
    // trust holds and only the name is wrong; brak.pem is never created. Where a message ends with
    // MiejsceUstawienia, that part is computed here as well, so the test fixes only the words
    // before it.
    const QList<Przypadek> przypadki = {
        {"another host's name", &innyHost, innyHost.cert,
         QStringLiteral("Certyfikat serwera wystawiono dla innej nazwy niż „127.0.0.1”.")},
        {"untrusted, CA file set", &obcy, zaufany.cert,
         QStringLiteral("Certyfikat serwera nie jest zaufany: nie wystawił go żaden urząd certyfikacji z pliku „%1” "
                        "ani z systemowego magazynu certyfikatów. ").arg(zaufany.cert)
             + MiejsceUstawienia(KartaPlikuCA, PolePlikuCA)},
        {"untrusted, no CA file", &obcy, QString(),
         QStringLiteral("Certyfikat serwera nie jest zaufany: nie wystawił go żaden urząd certyfikacji z systemowego "
                        "magazynu certyfikatów, a pliku urzędów certyfikacji nie wskazano. ")
             + MiejsceUstawienia(KartaPlikuCA, PolePlikuCA)},
        {"CA file unreadable", &obcy, tmp.filePath(QStringLiteral("brak.pem")),
         QStringLiteral("Nie można odczytać pliku urzędów certyfikacji „%1”. ").arg(tmp.filePath(QStringLiteral("brak.pem")))
             + MiejsceUstawienia(KartaPlikuCA, PolePlikuCA)},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        for (const char* protokol : {"http", "smtp"}) {
            SCOPED_TRACE(protokol);
            Uruchom(protokol, "dobrze", p.serwera);
            // Siec() fills in the zaufany CA file, which has to give way to the row's own; an
            // empty path stands for no CA file set.
            UstawieniaSieci u = Siec(10, 20);
            u.plikCA = p.zaufane;
            if (QByteArray(protokol) == "http") {
                EXPECT_EQ(WyslijHTTP("GET", Https(), {}, {}, u).blad, p.komunikat);
            } else {
                // Poczta() brings its own network settings, so u replaces them whole; otherwise
                // the row's CA file would not reach the mail.
                UstawieniaPoczty poczta = Poczta(10, 20);
                poczta.siec = u;
                testsiec::ZapisKomunikatow k;
                EXPECT_EQ(WyslijEmail(poczta, Wiadomosc(), &k), -2);
                EXPECT_EQ(k.pokazane, QStringList{p.komunikat});
            }
        }
    }
    // No server on the port at all.
    const OdpowiedzHTTP brak = WyslijHTTP("GET", QStringLiteral("https://127.0.0.1:1/"), {}, {}, Siec(10, 20));
    // A failed connection has its own text, apart from the certificate and limit messages; it
    // names the host but not the port.
    EXPECT_EQ(brak.blad, QStringLiteral("Nie można połączyć się z serwerem 127.0.0.1: serwer jest nieosiągalny lub nie "
                                        "przyjmuje połączeń."));
}
