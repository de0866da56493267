// The bookings read against a local HTTPS stand-in of the service: a CA and a server certificate made by
// openssl, the CA trusted through the extra CA file, and what the server saw of each request.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>

#include "data/net/SiecTestowa.h"
#include "calendar/TFormEksportDanych.h"
#include "common/UruchomProgram.h"
#include "common/WolnyPort.h"
#include "shell/Ustawienia.h"

namespace {

const QString kSerwer = QStringLiteral(MIR_TESTS_DIR "/calendar/online/fixtures/serwer_rezerwacji.py");

// The head of a failed connection's message and the service's fields on the page "Rejestracja" that the messages
// send the user to.
const QString kNaglowek = QStringLiteral("Nie można wczytać rezerwacji z systemu Nakiedy.\r\n\r\n");
const QString kPoleCA = QStringLiteral("Ustawisz to w oknie \"Ustawienia\" (menu Plik -> Ustawienia programu ...), na "
                                       "karcie \"Rejestracja\", w polu \"Plik urzędów certyfikacji serwisu rezerwacji\".");
const QString kPoleAdresu = QStringLiteral("Ustawisz to w oknie \"Ustawienia\" (menu Plik -> Ustawienia programu ...), "
                                           "na karcie \"Rejestracja\", w polu \"Adres serwisu rezerwacji online\".");

// Reports success alone and drops the program's output. A failure therefore surfaces later, as the
// message in the fixture's SetUp.
bool Openssl(const QStringList& argumenty)
{
    bool ok = false;
    wspolne::UruchomProgram(QStringLiteral("openssl"), argumenty, {}, &ok);
    return ok;
}

// A CA and a server certificate for 127.0.0.1 issued by it, and a second server certificate of no one's.
struct Certyfikaty {
    // Paths of PEM files, not their contents. Utworz fills them in before it makes the files, so
    // they can be used only after it has returned true.
    QString ca, serwer, serwerKlucz, obcy, obcyKlucz;

    // Makes the files in k in a fixed order: the CA, the server's request, the certificate that
    // the CA issues for it, then the self-signed one. The third step reads what the first two
    // wrote, and the && chain stops at the first failure.
    bool Utworz(const QDir& k)
    {
        ca = k.filePath("ca.pem");
        const QString caKlucz = k.filePath("ca.key"), csr = k.filePath("serwer.csr"), ext = k.filePath("ext.cnf");
        serwer = k.filePath("serwer.pem");
        serwerKlucz = k.filePath("serwer.key");
        obcy = k.filePath("obcy.pem");
        obcyKlucz = k.filePath("obcy.key");
        QFile e(ext);
        if (!e.open(QIODevice::WriteOnly))
            return false;
        e.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n");
        e.close();
        // Shared by the three calls that make a key. With -nodes the key is stored without a
        // passphrase, so nothing stops to ask for one.
        const QStringList ec = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
        // The CA needs CA:TRUE and the right to sign certificates, or its signature on the
        // server's certificate would not count. The self-signed certificate carries the same names
        // as the good one, so trust is the only thing that sets them apart.
        return Openssl(QStringList{"req", "-x509"} + ec +
                       QStringList{"-days", "2", "-subj", "/CN=Testowe CA", "-addext", "basicConstraints=critical,CA:TRUE",
                                   "-addext", "keyUsage=critical,keyCertSign,cRLSign", "-keyout", caKlucz, "-out", ca}) &&
               Openssl(QStringList{"req", "-new"} + ec +
                       QStringList{"-subj", "/CN=127.0.0.1", "-keyout", serwerKlucz, "-out", csr}) &&
               Openssl({"x509", "-req", "-in", csr, "-CA", ca, "-CAkey", caKlucz, "-CAcreateserial", "-days", "2",
                        "-extfile", ext, "-out", serwer}) &&
               Openssl(QStringList{"req", "-x509"} + ec +
                       QStringList{"-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                                   "subjectAltName=IP:127.0.0.1,DNS:localhost", "-keyout", obcyKlucz, "-out", obcy});
    }
};

// The certificates are made once for the whole suite, while each test gets its own server and its
// own request log. A test reads through Czytaj, then compares the result, OstatniBlad and what
// Zadania says reached the server.
class SerwisRezerwacji : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        katalog = new QTemporaryDir;
        cert = new Certyfikaty;
        // The outcome is only stored here; SetUp asserts it, so each test fails with a clear
        // reason instead of a connection error.
        gotowe = katalog->isValid() && cert->Utworz(QDir(katalog->path()));
    }
    static void TearDownTestSuite()
    {
        delete cert;
        // Deleting the QTemporaryDir also removes the directory with the keys, certificates and
        // logs.
        delete katalog;
    }

    void SetUp() override
    {
        ASSERT_TRUE(gotowe) << "openssl could not make the certificates";
        // The number goes up before use, so the first log is dziennik_1.jsonl. A new name for each
        // test keeps the requests of one test out of another's count.
        dziennik = katalog->filePath(QStringLiteral("dziennik_%1.jsonl").arg(++numer));
        ASSERT_TRUE(serwer.Uruchom(kSerwer, {"--cert", cert->serwer, "--key", cert->serwerKlucz, "--dziennik", dziennik}))
            << serwer.blad().toStdString();
    }

    TFormEksportDanych Eksport(int port) const
    {
        return TFormEksportDanych(
            {QStringLiteral("https://127.0.0.1:%1/").arg(port), QStringLiteral("Nakiedy"), cert->ca});
    }

    bool Czytaj(TFormEksportDanych& e, const QString& id, RezerwacjaOnlineItemLista& lista,
                const QString& klucz = QStringLiteral("klucz-ABC"))
    {
        return e.WczytajRezerwacjeOnline(QDate(2024, 3, 5), QDate(2024, 3, 6), id, klucz, lista);
    }

    /// The requests the server saw, in order.
    QList<QJsonObject> Zadania() const { return testsiec::WierszeJson(dziennik); }

    static inline QTemporaryDir* katalog = nullptr;
    static inline Certyfikaty* cert = nullptr;
    static inline bool gotowe = false;
    // Static because GoogleTest creates a new fixture object for each test; an ordinary member
    // would start from 0 every time and the log names would repeat.
    static inline int numer = 0;
    testsiec::SerwerPythona serwer;
    QString dziennik;
};

}  // namespace

TEST_F(SerwisRezerwacji, TablicaRezerwacjiIZapytanie)
{
    // The address, the name and the trusted CA as the settings give them.
    const SerwisRezerwacjiOnline poprzedni = SerwisZUstawien();
    Ust.NakiedyAdres = QStringLiteral("https://127.0.0.1:%1").arg(serwer.port());
    Ust.NakiedyDomena = QStringLiteral("Nakiedy");
    Ust.NakiedyPlikCA = cert->ca;
    // The default constructor takes the service from the settings, so they are set before it and
    // can be restored straight after it. That comes ahead of the first ASSERT, which on failure
    // would leave the function with the settings still changed.
    TFormEksportDanych e;
    Ust.NakiedyAdres = poprzedni.Adres;
    Ust.NakiedyDomena = poprzedni.Domena;
    Ust.NakiedyPlikCA = poprzedni.PlikCA;
    RezerwacjaOnlineItemLista lista;
    ASSERT_TRUE(Czytaj(e, QStringLiteral("lista"), lista)) << e.OstatniBlad.toStdString();
    EXPECT_EQ(e.OstatniBlad, "");
    ASSERT_EQ(lista.size(), 2);
    EXPECT_EQ(lista[0].Linia, "5000000001 - Anna Maria Kowalska Konsultacja");
    // The time is kept as the wall clock shows it, labelled UTC, so the computer's time zone does
    // not shift 09:30.
    EXPECT_EQ(lista[0].Rezerwacja.Poczatek, QDateTime(QDate(2024, 3, 5), QTime(9, 30), Qt::UTC));
    EXPECT_EQ(lista[0].Rezerwacja.Koniec, QDateTime(QDate(2024, 3, 5), QTime(10, 15), Qt::UTC));
    EXPECT_EQ(lista[1].Rezerwacja.Nazwisko, "Żółć");
    EXPECT_EQ(lista[1].Rezerwacja.Usluga, "USG jamy brzusznej");

    const QList<QJsonObject> z = Zadania();
    ASSERT_EQ(z.size(), 1);
    EXPECT_EQ(z[0]["sciezka"].toString(), "/v1/bookings");
    // The query is compared whole, which also shows that the API key does not travel in the
    // address; the server gets it separately.
    EXPECT_EQ(z[0]["zapytanie"].toString(), "from_date=2024-03-05&to_date=2024-03-06&staff_id=lista");
    EXPECT_EQ(z[0]["apiKey"].toString(), "klucz-ABC");
    EXPECT_EQ(z[0]["accept"].toString(), "*/*");
}

TEST_F(SerwisRezerwacji, OdpowiedziIBledy)
{
    const struct {
        const char* id;
        bool ok;
        QString blad;
    } przypadki[] = {
        {"pusta", true, ""},
        {"obiekt", false, "Błędna odpowiedź!"},
        {"401", false, "Błąd autoryzacji!         "},
        {"404json", false, "Brak danych!                      "},
        {"404html", false, "Nie można połączyć się z serwerem!"},
    };
    for (const auto& p : przypadki) {
        TFormEksportDanych e = Eksport(serwer.port());
        // The old entry must go in the successful case "pusta" too, not only when the read fails.
        RezerwacjaOnlineItemLista lista{{QStringLiteral("stara"), {}}};
        EXPECT_EQ(Czytaj(e, QString::fromLatin1(p.id), lista), p.ok) << p.id;
        EXPECT_EQ(e.OstatniBlad, p.blad) << p.id;
        EXPECT_TRUE(lista.isEmpty()) << p.id;
    }
    // One logged request for each case: none was refused before sending and none was sent twice.
    EXPECT_EQ(Zadania().size(), qsizetype(std::size(przypadki)));
}

// No listener on the port: the message says the connection failed, not that the service answered.
TEST_F(SerwisRezerwacji, ZamknietyPortNazwanyPrzyczyna)
{
    // A port that was free a moment ago and has no listener now.
    const int port = wspolne::WolnyPort();
    ASSERT_GT(port, 0);
    TFormEksportDanych e = Eksport(port);
    RezerwacjaOnlineItemLista lista;
    EXPECT_FALSE(Czytaj(e, QStringLiteral("lista"), lista));
    // The message names the host without its port and, unlike the cases in the next test, points
    // to no settings field.
    EXPECT_EQ(e.OstatniBlad, kNaglowek + QStringLiteral("Nie można połączyć się z serwerem 127.0.0.1: serwer jest "
                                                        "nieosiągalny lub nie przyjmuje połączeń."));
}

// A connection that fails says why and sends the user to the service's own fields on the page "Rejestracja":
// its authorities' file for the certificate's trust, its address for a name no server has or a certificate of
// another name. The key never reaches a server the program does not trust.
TEST_F(SerwisRezerwacji, BledyPolaczeniaWskazujaPolaSerwisu)
{
    // This certificate names another host and also serves as the CA file in its own row. Trust is
    // thereby satisfied, and the name is the only thing left to fail.
    testsiec::Certyfikat innyHost;
    ASSERT_TRUE(testsiec::UtworzCertyfikat(katalog->path(), QStringLiteral("inny"), innyHost,
                                           QStringLiteral("DNS:inny.example.test")));
    // No file is ever made under this path, so reading the CA file must fail.
    const QString brak = katalog->filePath(QStringLiteral("brak.pem"));
    // The address's host: the stand-in's own, or a name under .invalid, which no resolver knows.
    const char* lokalny = "127.0.0.1";
    // Each row has a single fault, so the message can come from one cause only. In the row with
    // the unreadable CA file, for instance, the server shows the good certificate and the address
    // is right.
    const struct {
        const char* opis;
        const char* host;
        QString certSerwera, kluczSerwera, plikCA, blad;
    } przypadki[] = {
        {"untrusted, CA file set", lokalny, cert->obcy, cert->obcyKlucz, cert->ca,
         kNaglowek + QStringLiteral("Certyfikat serwera nie jest zaufany: nie wystawił go żaden urząd certyfikacji z "
                                   "pliku „%1” ani z systemowego magazynu certyfikatów. ").arg(cert->ca) + kPoleCA},
        {"untrusted, no CA file", lokalny, cert->obcy, cert->obcyKlucz, QString(),
         kNaglowek + QStringLiteral("Certyfikat serwera nie jest zaufany: nie wystawił go żaden urząd certyfikacji z "
                                   "systemowego magazynu certyfikatów, a pliku urzędów certyfikacji nie wskazano. ") +
             kPoleCA},
        {"CA file unreadable", lokalny, cert->serwer, cert->serwerKlucz, brak,
         kNaglowek + QStringLiteral("Nie można odczytać pliku urzędów certyfikacji „%1”. ").arg(brak) + kPoleCA},
        {"another host's name", lokalny, innyHost.cert, innyHost.klucz, innyHost.cert,
         kNaglowek + QStringLiteral("Certyfikat serwera wystawiono dla innej nazwy niż „127.0.0.1”. ") + kPoleAdresu},
        {"no such server", "rezerwacje.invalid", cert->serwer, cert->serwerKlucz, cert->ca,
         kNaglowek + QStringLiteral("Nie znaleziono serwera o nazwie „rezerwacje.invalid”: sprawdź nazwę serwera i "
                                    "działanie sieci Internet. ") + kPoleAdresu},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // The certificate is given when the server starts, so each row runs its own server beside
        // the one from SetUp.
        testsiec::SerwerPythona obcy;
        // Takes its number from the same counter as the fixture's logs, so each row looks at a
        // file that no earlier server has written.
        const QString dziennikObcego = katalog->filePath(QStringLiteral("obcy_%1.jsonl").arg(++numer));
        ASSERT_TRUE(obcy.Uruchom(kSerwer, {"--cert", p.certSerwera, "--key", p.kluczSerwera, "--dziennik", dziennikObcego}))
            << obcy.blad().toStdString();
        TFormEksportDanych e({QStringLiteral("https://%1:%2/").arg(QLatin1String(p.host)).arg(obcy.port()),
                              QStringLiteral("Nakiedy"), p.plikCA});
        RezerwacjaOnlineItemLista lista{{QStringLiteral("stara"), {}}};
        EXPECT_FALSE(Czytaj(e, QStringLiteral("lista"), lista));
        EXPECT_EQ(e.OstatniBlad, p.blad);
        EXPECT_TRUE(lista.isEmpty());
        EXPECT_FALSE(QFile::exists(dziennikObcego)) << "the API key must not reach an untrusted server";
    }
}

TEST_F(SerwisRezerwacji, OdmowyPrzedWyslaniem)
{
    // The address of the running server, so a request let through by mistake would really arrive
    // and be found in the log at the end.
    const QString adres = QStringLiteral("https://127.0.0.1:%1").arg(serwer.port());
    // A line end inside a header value would begin another header, as "k\nX-Inny: 1" would. A lone
    // CR is enough for a refusal, and the staff id is held to the same rule as the key.
    const struct {
        const char* nazwa;
        QString adres, id, klucz, blad;
    } przypadki[] = {
        {"bez adresu", "", "lista", "k", "Nie ustawiono adresu serwisu rezerwacji online. " + kPoleAdresu},
        {"adres http", QStringLiteral("http://127.0.0.1:%1").arg(serwer.port()), "lista", "k",
         "Adres serwisu rezerwacji online nie jest adresem https. " + kPoleAdresu},
        {"adres ftp", "ftp://127.0.0.1/", "lista", "k",
         "Adres serwisu rezerwacji online nie jest adresem https. " + kPoleAdresu},
        {"klucz z LF", adres, "lista", "k\nX-Inny: 1",
         "Klucz API lub identyfikator pracownika zawiera znak końca wiersza!"},
        {"klucz z CR", adres, "lista", "k\r", "Klucz API lub identyfikator pracownika zawiera znak końca wiersza!"},
        {"id z CRLF", adres, "lista\r\nX: 1", "k", "Klucz API lub identyfikator pracownika zawiera znak końca wiersza!"},
    };
    for (const auto& p : przypadki) {
        // The CA file is the right one in every row, so a refusal cannot be put down to the
        // certificate.
        TFormEksportDanych e({p.adres, QStringLiteral("Nakiedy"), cert->ca});
        RezerwacjaOnlineItemLista lista;
        EXPECT_FALSE(Czytaj(e, p.id, lista, p.klucz)) << p.nazwa;
        EXPECT_EQ(e.OstatniBlad, p.blad) << p.nazwa;
    }
    // The log is read after the loop, so it covers all the cases together: not one of them sent a
    // request.
    EXPECT_TRUE(Zadania().isEmpty());
}
