#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtWidgets/QProgressBar>

#include "SiecTestowa.h"
#include "data/net/Http_manager.h"
#include "data/net/PobieranieHTTP.h"

#include <csignal>

#include <sys/resource.h>

using namespace mir;

namespace {

QByteArray Wzor(int n)
{
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = char(i % 251);
    return b;
}

QByteArray Czytaj(const QString& plik)
{
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A local HTTP server and, started on demand, an HTTPS one with a certificate trusted through the
// CA file.
class Pobieranie : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    testsiec::SerwerPythona http;
    QString cel;

    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        cel = tmp.filePath(QStringLiteral("pobrane"));
        QDir().mkpath(cel);
        ASSERT_TRUE(http.Uruchom(QStringLiteral("http_serwer.py"), {})) << http.blad().toStdString();
    }

    QString Adres(const QString& sciezka) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(http.port()).arg(sciezka);
    }

    QStringList WFolderze() const { return QDir(cel).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); }
};

}  // namespace

// The bar follows the transfer up to 95 while it runs and shows 100 at the end; the caller's
// event loop keeps running meanwhile.
TEST_F(Pobieranie, PostepDo95WTrakcieI100NaKoniec)
{
    QProgressBar pasek;
    QList<int> wartosci;
    QObject::connect(&pasek, &QProgressBar::valueChanged, [&](int v) { wartosci << v; });
    int tykniecia = 0;
    QTimer zegar;
    QObject::connect(&zegar, &QTimer::timeout, [&] { ++tykniecia; });
    zegar.start(20);

    const QString plik = cel + QStringLiteral("/szablon.png");
    ASSERT_TRUE(PobierzPlikHTTP(&pasek, Adres(QStringLiteral("/wolno/300000")), plik));
    zegar.stop();

    EXPECT_EQ(Czytaj(plik), Wzor(300000));
    EXPECT_EQ(WFolderze(), QStringList{"szablon.png"});
    ASSERT_FALSE(wartosci.isEmpty());
    EXPECT_EQ(wartosci.last(), 100);
    EXPECT_EQ(pasek.maximum(), 100);
    const QList<int> wTrakcie = wartosci.mid(0, wartosci.size() - 1);
    for (int v : wTrakcie)
        EXPECT_LE(v, 95);
    EXPECT_TRUE(std::any_of(wTrakcie.begin(), wTrakcie.end(), [](int v) { return v > 0 && v <= 95; }));
    EXPECT_GE(tykniecia, 5);
}

// The server announces more bytes than it sends, answers with an error, or sends an empty body: no file (nor
// temporary file) remains, and an older file of that name stays as it was.
TEST_F(Pobieranie, PrzerwanyTransferNieZostawiaPliku)
{
    for (const char* sciezka : {"/zerwane/200000", "/nie-ma-takiego", "/dane/x", "/dane/0"}) {
        SCOPED_TRACE(sciezka);
        QProgressBar pasek;
        EXPECT_FALSE(PobierzPlikHTTP(&pasek, Adres(QString::fromLatin1(sciezka)), cel + QStringLiteral("/nowy.bin")));
        EXPECT_EQ(pasek.value(), 100);
        EXPECT_TRUE(WFolderze().isEmpty()) << WFolderze().join(u' ').toStdString();
    }

    const QString stary = cel + QStringLiteral("/stary.bin");
    QFile f(stary);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("poprzednia wersja");
    f.close();
    // Cut short, or whole and empty (no file the program downloads is empty): neither takes the older file's place.
    for (const char* sciezka : {"/zerwane/200000", "/dane/0"}) {
        SCOPED_TRACE(sciezka);
        QString blad;
        EXPECT_FALSE(PobierzPlikHTTP(nullptr, Adres(QString::fromLatin1(sciezka)), stary, {}, kNajwiekszyPobieranyPlik,
                                     &blad));
        EXPECT_FALSE(blad.isEmpty());
        EXPECT_EQ(Czytaj(stary), QByteArray("poprzednia wersja"));
        EXPECT_EQ(WFolderze(), QStringList{"stary.bin"});
    }
}

TEST_F(Pobieranie, HttpsZaufanyPobieraObcyOdrzuca)
{
    testsiec::Certyfikat zaufany, obcy;
    ASSERT_TRUE(testsiec::UtworzCertyfikat(tmp.path(), QStringLiteral("zaufany"), zaufany));
    ASSERT_TRUE(testsiec::UtworzCertyfikat(tmp.path(), QStringLiteral("obcy"), obcy));
    testsiec::SerwerPythona dobry, zly;
    ASSERT_TRUE(dobry.Uruchom(QStringLiteral("http_serwer.py"), {QStringLiteral("--cert"), zaufany.cert, QStringLiteral("--key"), zaufany.klucz}));
    ASSERT_TRUE(zly.Uruchom(QStringLiteral("http_serwer.py"), {QStringLiteral("--cert"), obcy.cert, QStringLiteral("--key"), obcy.klucz}));
    UstawieniaSieci siec;
    siec.plikCA = zaufany.cert;
    const auto https = [](int port, const char* s) { return QStringLiteral("https://127.0.0.1:%1%2").arg(port).arg(QLatin1String(s)); };

    ASSERT_TRUE(PobierzPlikHTTP(nullptr, https(dobry.port(), "/dane/50000"), cel + QStringLiteral("/a.bin"), siec));
    EXPECT_EQ(Czytaj(cel + QStringLiteral("/a.bin")), Wzor(50000));
    EXPECT_EQ(PobierzTekstHTTP(https(dobry.port(), "/tekst"), siec), QStringLiteral("Wersja 7.3.1 – zażółć gęślą jaźń"));

    EXPECT_FALSE(PobierzPlikHTTP(nullptr, https(zly.port(), "/dane/50000"), cel + QStringLiteral("/b.bin"), siec));
    EXPECT_EQ(PobierzTekstHTTP(https(zly.port(), "/tekst"), siec), QString());
    // Without the test CA even our own server is a stranger.
    EXPECT_FALSE(PobierzPlikHTTP(nullptr, https(dobry.port(), "/dane/50000"), cel + QStringLiteral("/c.bin")));
    EXPECT_EQ(WFolderze(), QStringList{"a.bin"});
}

// A chunked body is whole at its last chunk, trailer lines or none (RFC 9112 7.1.2): the download, the text GET and
// the request with header lines take it as curl's own tool does, and its trailer is no header line of the answer.
TEST_F(Pobieranie, CalaTrescWKawalkachZeStopkaPrzyjeta)
{
    testsiec::Certyfikat cert;
    ASSERT_TRUE(testsiec::UtworzCertyfikat(tmp.path(), QStringLiteral("zaufany"), cert));
    testsiec::SerwerPythona https;
    ASSERT_TRUE(https.Uruchom(QStringLiteral("http_serwer.py"),
                              {QStringLiteral("--cert"), cert.cert, QStringLiteral("--key"), cert.klucz}));
    UstawieniaSieci siec;
    siec.plikCA = cert.cert;
    const QString adres = QStringLiteral("https://127.0.0.1:%1/stopka/10005").arg(https.port());
    const testsiec::Wynik curl = testsiec::Uruchom(QStringLiteral("curl"),
                                                   {QStringLiteral("-sS"), QStringLiteral("--cacert"), cert.cert, adres});
    ASSERT_EQ(curl.kod, 0) << curl.bledy.constData();
    const QByteArray tresc = curl.wyjscie;
    ASSERT_EQ(tresc.size(), 10005);

    const QString plik = cel + QStringLiteral("/lista.txt");
    QString blad;
    EXPECT_TRUE(PobierzPlikHTTP(nullptr, adres, plik, siec, kNajwiekszyPobieranyPlik, &blad)) << blad.toStdString();
    EXPECT_EQ(Czytaj(plik), tresc);
    EXPECT_EQ(PobierzTekstHTTP(adres, siec, &blad), QString::fromLatin1(tresc)) << blad.toStdString();
    const OdpowiedzHTTP odp = PobierzHTTPZNaglowkami(adres, {QByteArrayLiteral("Accept: text/plain")}, siec);
    EXPECT_EQ(odp.status, 200) << odp.blad.toStdString();
    EXPECT_EQ(odp.tresc, tresc);
    EXPECT_TRUE(odp.naglowki.contains(QByteArrayLiteral("Transfer-Encoding: chunked")));
    for (const QByteArray& n : odp.naglowki)
        EXPECT_FALSE(n.startsWith("X-Dlugosc")) << n.constData();
}

// An https address answered with a redirect to plain http is refused, and nothing of it is kept; a
// redirect that stays on https is followed.
TEST_F(Pobieranie, PrzekierowanieZHttpsNaHttpOdrzucone)
{
    testsiec::Certyfikat cert;
    ASSERT_TRUE(testsiec::UtworzCertyfikat(tmp.path(), QStringLiteral("zaufany"), cert));
    testsiec::SerwerPythona https;
    ASSERT_TRUE(https.Uruchom(QStringLiteral("http_serwer.py"), {QStringLiteral("--cert"), cert.cert, QStringLiteral("--key"), cert.klucz}));
    UstawieniaSieci siec;
    siec.plikCA = cert.cert;
    const auto adres = [&](const QString& s) { return QStringLiteral("https://127.0.0.1:%1%2").arg(https.port()).arg(s); };
    const QString naHttp = adres(QStringLiteral("/na?") + Adres(QStringLiteral("/tekst")));
    const QString naHttpPlik = adres(QStringLiteral("/na?") + Adres(QStringLiteral("/dane/1000")));

    EXPECT_EQ(PobierzTekstHTTP(naHttp, siec), QString());
    EXPECT_FALSE(PobierzPlikHTTP(nullptr, naHttpPlik, cel + QStringLiteral("/a.bin"), siec));
    EXPECT_TRUE(WFolderze().isEmpty()) << WFolderze().join(u' ').toStdString();

    ASSERT_TRUE(PobierzPlikHTTP(nullptr, adres(QStringLiteral("/przekieruj")), cel + QStringLiteral("/b.bin"), siec));
    EXPECT_EQ(Czytaj(cel + QStringLiteral("/b.bin")), Wzor(1000));
    EXPECT_EQ(PobierzTekstHTTP(adres(QStringLiteral("/na?") + adres(QStringLiteral("/tekst"))), siec),
              QStringLiteral("Wersja 7.3.1 – zażółć gęślą jaźń"));
}

// A text answer is capped (announced or not); a file is capped far higher, and goes to disk as it comes.
TEST_F(Pobieranie, TekstPonadLimitOdrzuconyPlikNie)
{
    const int limit = 4 * 1024 * 1024;
    EXPECT_EQ(PobierzTekstHTTP(Adres(QStringLiteral("/bezdlugosci/%1").arg(limit))).size(), limit);
    EXPECT_EQ(PobierzTekstHTTP(Adres(QStringLiteral("/bezdlugosci/%1").arg(limit + 1))), QString());
    EXPECT_EQ(PobierzTekstHTTP(Adres(QStringLiteral("/dane/%1").arg(limit + 1))), QString());

    const QString plik = cel + QStringLiteral("/duzy.bin");
    ASSERT_TRUE(PobierzPlikHTTP(nullptr, Adres(QStringLiteral("/dane/%1").arg(3 * limit)), plik));
    EXPECT_EQ(QFileInfo(plik).size(), 3 * limit);
}

// A server that keeps sending a byte now and then never trips the idle limit; the overall one ends the
// transfer, and nothing is left behind.
TEST_F(Pobieranie, LimitCalkowityKonczyPowolnyTransfer)
{
    UstawieniaSieci siec;
    siec.limitCalkowitySek = 1;
    QElapsedTimer zegar;
    zegar.start();
    EXPECT_FALSE(PobierzPlikHTTP(nullptr, Adres(QStringLiteral("/kapie/100")), cel + QStringLiteral("/a.bin"), siec));
    EXPECT_EQ(PobierzTekstHTTP(Adres(QStringLiteral("/kapie/100")), siec), QString());
    EXPECT_LT(zegar.elapsed(), 8000);  // each would take 10 s unbounded
    EXPECT_TRUE(WFolderze().isEmpty()) << WFolderze().join(u' ').toStdString();
}

TEST_F(Pobieranie, PobierzTekstHTTP)
{
    const QString tekst = QStringLiteral("Wersja 7.3.1 – zażółć gęślą jaźń");
    EXPECT_EQ(PobierzTekstHTTP(Adres(QStringLiteral("/tekst"))), tekst);
    EXPECT_EQ(PobierzTekstHTTP(Adres(QStringLiteral("/tekst1250"))), tekst);
    EXPECT_EQ(PobierzTekstHTTP(Adres(QStringLiteral("/przekieruj"))).size(), 1000);
    EXPECT_EQ(PobierzTekstHTTP(Adres(QStringLiteral("/brak"))), QString());
    EXPECT_EQ(PobierzTekstHTTP(QStringLiteral("http://127.0.0.1:1/tekst")), QString());
    EXPECT_EQ(PobierzTekstHTTP(QStringLiteral("ftp://127.0.0.1/tekst")), QString());
    EXPECT_EQ(PobierzTekstHTTP(QString()), QString());
}

TEST_F(Pobieranie, PobierzPlikZPytaniemPytaIZglaszaWynik)
{
    const QString plik = cel + QStringLiteral("/szablony/zlecenie 1.png");
    const QString pytanie = QStringLiteral("Brak szablonu.\r\n\r\nCzy chcesz go pobrać?");
    const QString nazwa = QStringLiteral("Zlecenie na zaopatrzenie");

    testsiec::ZapisKomunikatow nie;
    nie.odpowiedz = false;
    EXPECT_EQ(PobierzPlikZPytaniem(nullptr, Adres(QStringLiteral("/dane/10")), plik, pytanie, nazwa, false, &nie), 0);
    EXPECT_EQ(nie.pytania, QStringList{QStringLiteral("Uwaga|") + pytanie});
    EXPECT_TRUE(nie.pokazane.isEmpty());
    EXPECT_TRUE(QFileInfo(cel + QStringLiteral("/szablony")).isDir());
    EXPECT_FALSE(QFile::exists(plik));

    testsiec::ZapisKomunikatow tak;
    EXPECT_EQ(PobierzPlikZPytaniem(nullptr, Adres(QStringLiteral("/dane/10")), plik, pytanie, nazwa, false, &tak), 1);
    EXPECT_EQ(tak.pokazane, QStringList{QStringLiteral("Plik [Zlecenie na zaopatrzenie] został pobrany.")});
    EXPECT_EQ(Czytaj(plik), Wzor(10));

    testsiec::ZapisKomunikatow bezPytania;
    EXPECT_EQ(PobierzPlikZPytaniem(nullptr, Adres(QStringLiteral("/zerwane/1000")), cel + QStringLiteral("/x.bin"),
                                   pytanie, nazwa, true, &bezPytania), 0);
    EXPECT_TRUE(bezPytania.pytania.isEmpty());
    ASSERT_EQ(bezPytania.pokazane.size(), 1);
    // The file's name, then the cause in words: the server sent less than it announced.
    EXPECT_EQ(bezPytania.pokazane[0],
              QStringLiteral("Wystąpił błąd podczas pobierania pliku z serwera: [Zlecenie na zaopatrzenie]\r\n\r\n"
                             "Serwer 127.0.0.1 zerwał połączenie przed końcem odpowiedzi."));
}

// A disk that takes no more in the middle of a download (the file-size limit stands in for a full one) is the
// disk's fault, named with the file: not the network's, and the older file stays as it was.
TEST_F(Pobieranie, PelnyDyskNazwanyJakoBladZapisu)
{
    const QString stary = cel + QStringLiteral("/stary.bin");
    {
        QFile f(stary);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("poprzednia wersja");
    }
    struct rlimit przed {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &przed), 0);
    // Past the limit a write fails with EFBIG instead of the signal ending the process.
    const auto sygnal = signal(SIGXFSZ, SIG_IGN);
    struct rlimit maly = przed;
    maly.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &maly), 0);
    QString blad;
    const bool ok = PobierzPlikHTTP(nullptr, Adres(QStringLiteral("/dane/1000000")), stary, {},
                                    kNajwiekszyPobieranyPlik, &blad);
    setrlimit(RLIMIT_FSIZE, &przed);
    signal(SIGXFSZ, sygnal);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(blad.startsWith(QStringLiteral("Nie można zapisać pliku ") + stary + QStringLiteral(": ")))
        << blad.toStdString();
    EXPECT_EQ(Czytaj(stary), QByteArray("poprzednia wersja"));
    EXPECT_EQ(WFolderze(), QStringList{"stary.bin"});
}
