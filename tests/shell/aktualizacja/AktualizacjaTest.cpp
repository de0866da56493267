// The update check against a local HTTPS server, its schedule, and the portable copy's signed update:
// the download, the signature check and the swap at exit.
#include "AktualizacjaTestowa.h"

#include "shell/Aktualizacja.h"
#include "shell/Globalne.h"
#include "shell/Ustawienia.h"
#include "shell/PlikIni.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtTest/QTest>

#include <cstdio>
#include <functional>
#include <stdexcept>

#include <sys/stat.h>

using namespace akttest;

namespace {

const QString kWersja = QStringLiteral("5.34.0.0");
const QDate kDzis(2024, 3, 7);

class Aktualizacja : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    QString cert, kluczSerwera, prywatny, publiczny;
    QString ini, odpowiedz, pliki, dziennik, program;
    Serwer serwer;
    Zapis zapis;
    QStringList otwarte;
    mir::TPortableAdmin admin;

    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        ASSERT_NO_FATAL_FAILURE(UtworzCertyfikat(tmp.path(), cert, kluczSerwera));
        ASSERT_NO_FATAL_FAILURE(
            UtworzKlucz(tmp.path(), QStringLiteral("producent"), QStringLiteral("ed25519"), prywatny, publiczny));
        odpowiedz = tmp.filePath(QStringLiteral("odpowiedz"));
        pliki = tmp.filePath(QStringLiteral("serwer_pliki"));
        dziennik = tmp.filePath(QStringLiteral("dziennik"));
        QDir().mkpath(pliki);
        ASSERT_NO_FATAL_FAILURE(Zapisz(odpowiedz, "OK:" + kWersja.toUtf8()));
        ASSERT_NO_FATAL_FAILURE(Zapisz(dziennik, {}));
        QString blad;
        ASSERT_TRUE(serwer.Uruchom({QStringLiteral("--cert"), cert, QStringLiteral("--key"), kluczSerwera,
                                    QStringLiteral("--odpowiedz"), odpowiedz, QStringLiteral("--folder"), pliki,
                                    QStringLiteral("--dziennik"), dziennik},
                                   &blad))
            << blad.toStdString();
        // The settings name the local server for both hosts and the maker's key beside the settings file.
        ini = tmp.filePath(QStringLiteral("mirovel.ini"));
        const QString host = QStringLiteral("127.0.0.1:%1").arg(serwer.port());
        ASSERT_NO_FATAL_FAILURE(Zapisz(ini, QStringLiteral("[Aktualizacja]\r\nAuto=1\r\nSerwerAktualizacji=https://%1/\r\n"
                                                           "SerwerPobierania=%1\r\nKluczPubliczny=producent.pub.pem\r\n")
                                                .arg(host)
                                                .toUtf8()));
        // A portable copy's program file.
        program = tmp.filePath(QStringLiteral("kopia/Program/mirovel"));
        ASSERT_NO_FATAL_FAILURE(Zapisz(program, "stary program"));
        QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        admin.Ustaw(QString(), true, program, QDateTime(kDzis, QTime(14, 5)));
    }

    mir::KontekstAktualizacji Kontekst(bool przenosny = false)
    {
        mir::KontekstAktualizacji k;
        k.PlikUstawien = ini;
        k.Wersja = kWersja;
        k.Przenosny = przenosny;
        k.Dzisiaj = kDzis;
        k.Siec.plikCA = cert;
        k.Siec.limitCalkowitySek = 10;
        k.Komunikaty = &zapis;
        k.Admin = &admin;
        k.OtworzStrone = [this](const QString& a) { otwarte << a; };
        return k;
    }

    int Sprawdz() const { return mir::PlikIni(ini).CzytajLiczbe(QStringLiteral("Aktualizacja"), QStringLiteral("Sprawdz"), 0); }
    void UstawSprawdz(int dzien)
    {
        ASSERT_TRUE(mir::PlikIni::ZapiszWartoscWPliku(ini, QStringLiteral("Aktualizacja"), QStringLiteral("Sprawdz"),
                                                      QString::number(dzien)));
    }
    QStringList Zapytania() const { return QString::fromUtf8(Czytaj(dziennik)).split(u'\n', Qt::SkipEmptyParts); }

    // The new program file and its signature on the server.
    void NaSerwerze(const QByteArray& tresc, bool podpis = true)
    {
        const QString plik = QDir(pliki).filePath(QStringLiteral("mirovel"));
        ASSERT_NO_FATAL_FAILURE(Zapisz(plik, tresc));
        if (podpis) {
            ASSERT_NO_FATAL_FAILURE(Podpisz(prywatny, QStringLiteral("ed25519"), plik, plik + QStringLiteral(".sig")));
        }
    }

    QStringList ObokProgramu() const
    {
        return QDir(QFileInfo(program).absolutePath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

}  // namespace

// The service's answers: another version (a line end after it is not part of it), the running
// version, anything else, an error status and a dropped connection.
TEST_F(Aktualizacja, OdpowiedziSerwisu)
{
    const int dzis = mir::NumerDnia(kDzis);
    ASSERT_EQ(dzis, 45358);
    const struct {
        QByteArray odpowiedz;
        bool nowa;
        const char* wersja;
    } przypadki[] = {
        {"OK:5.35.0.0", true, "5.35.0.0"},
        {"OK:5.35.0.0\r\n", true, "5.35.0.0"},
        {"OK:5.34.0.0", false, "5.34.0.0"},
        {"OK:5.34.0.0\r\n", false, "5.34.0.0"},
        {"OK:5.34.0.0\n", false, "5.34.0.0"},
        {"OK:", false, ""},
        {"ERR", false, ""},
        {"ok:5.35.0.0", false, ""},
        {"<html><body>Błąd serwera</body></html>", false, ""},
        {"__404__", false, ""},
        {"__zerwij__", false, ""},
    };
    for (const auto& p : przypadki) {
        ASSERT_NO_FATAL_FAILURE(Zapisz(odpowiedz, p.odpowiedz));
        ASSERT_NO_FATAL_FAILURE(UstawSprawdz(100));
        QString wersja = QStringLiteral("?");
        EXPECT_EQ(mir::SprawdzWersje(Kontekst(), &wersja), p.nowa) << p.odpowiedz.constData();
        EXPECT_EQ(wersja, QString::fromUtf8(p.wersja)) << p.odpowiedz.constData();
        EXPECT_EQ(Sprawdz(), p.nowa ? dzis + 7 : 100) << p.odpowiedz.constData();
    }
    // Every question went over HTTPS to the version query with the product code and our version.
    const QStringList z = Zapytania();
    ASSERT_EQ(z.size(), int(std::size(przypadki)));
    for (const QString& l : z)
        EXPECT_EQ(l, QStringLiteral("/akt.php?akc=check&id=ML&ver=5.34.0.0"));
}

// A server whose certificate we do not trust gets no question answered; an error raised during the
// check moves the next check one day on.
TEST_F(Aktualizacja, NiezaufanySerwerIBlad)
{
    ASSERT_NO_FATAL_FAILURE(Zapisz(odpowiedz, "OK:9.0"));
    ASSERT_NO_FATAL_FAILURE(UstawSprawdz(100));
    mir::KontekstAktualizacji k = Kontekst();
    k.Siec.plikCA.clear();
    EXPECT_FALSE(mir::SprawdzWersje(k));
    EXPECT_TRUE(Zapytania().isEmpty());
    EXPECT_EQ(Sprawdz(), 100);

    k = Kontekst();
    k.PobierzTekst = [](const QString&) -> QString { throw std::runtime_error("awaria"); };
    EXPECT_FALSE(mir::SprawdzWersje(k));
    EXPECT_EQ(Sprawdz(), mir::NumerDnia(kDzis) + 1);
}

// The schedule of the automatic check.
TEST_F(Aktualizacja, HarmonogramAutomatycznegoSprawdzenia)
{
    const int dzis = mir::NumerDnia(kDzis);
    // First start: the day is set four days on and nothing is asked.
    EXPECT_FALSE(mir::AutomatyczneSprawdzenie(Kontekst()));
    EXPECT_EQ(Sprawdz(), dzis + 4);
    EXPECT_TRUE(Zapytania().isEmpty());

    const struct {
        int dzien;
        bool autoWl;
        bool pyta;
    } przypadki[] = {{dzis, true, false}, {dzis + 1, true, false}, {dzis - 1, false, false}, {dzis - 1, true, true}};
    for (const auto& p : przypadki) {
        ASSERT_NO_FATAL_FAILURE(Zapisz(dziennik, {}));
        ASSERT_NO_FATAL_FAILURE(UstawSprawdz(p.dzien));
        mir::KontekstAktualizacji k = Kontekst();
        k.AutoWlaczone = p.autoWl;
        EXPECT_EQ(mir::AutomatyczneSprawdzenie(k), p.pyta) << p.dzien - dzis << ' ' << p.autoWl;
        EXPECT_EQ(Zapytania().size(), p.pyta ? 1 : 0);
    }
    // The automatic check with the running version answered says nothing and does not move the day.
    EXPECT_TRUE(zapis.pokazane.isEmpty());
    EXPECT_EQ(Sprawdz(), dzis - 1);
}

// The check from the menu in an installed copy: the answers and the update page.
TEST_F(Aktualizacja, SprawdzenieZMenuKopiaZainstalowana)
{
    mir::Sprawdczyjestnowawersjaprogramu(Kontekst(), true);
    EXPECT_EQ(zapis.pokazane, QStringList{QStringLiteral("Używasz najnowszej wersji programu.")});

    ASSERT_NO_FATAL_FAILURE(Zapisz(odpowiedz, "OK:5.35.0.0\r\n"));
    zapis.pokazane.clear();
    zapis.odpowiedz = false;
    mir::Sprawdczyjestnowawersjaprogramu(Kontekst(), true);
    EXPECT_EQ(zapis.pytania, QStringList{QStringLiteral("Uwaga|Jest nowa wersja programu.\r\nCzy chcesz ją pobrać?")});
    EXPECT_TRUE(otwarte.isEmpty());

    zapis.odpowiedz = true;
    mir::Sprawdczyjestnowawersjaprogramu(Kontekst(), true);
    ASSERT_EQ(otwarte.size(), 1);
    const QString id = mir::PlikIni(ini).CzytajTekst(QStringLiteral("Aktualizacja"), QStringLiteral("Identyfikator"), {});
    EXPECT_EQ(id.size(), 36);
    EXPECT_EQ(otwarte[0], QStringLiteral("https://127.0.0.1:%1/update.php?id=%2&ver=5.34.0.0").arg(serwer.port()).arg(id));
    // The same page with the same identifier whatever the version.
    mir::Zmiany1Click(Kontekst());
    EXPECT_EQ(otwarte.value(1), otwarte[0]);
    EXPECT_TRUE(zapis.pokazane.isEmpty());
    // An installed copy never downloads the program.
    EXPECT_EQ(mir::PobierzAktualizacje(Kontekst()), 0);
    EXPECT_FALSE(Zapytania().join(u'\n').contains(QStringLiteral("/pobierz/")));
}

// Once the settings file was moved or removed for the next start, no road of the check writes it: the
// first schedule, an answer naming a new version, an error, the update page's identifier.
TEST_F(Aktualizacja, BezZapisuUstawien)
{
    const struct {
        const char* opis;
        QByteArray odpowiedz;
        std::function<void(const mir::KontekstAktualizacji&)> praca;
    } przypadki[] = {
        {"first schedule", "OK:5.35.0.0", [](const mir::KontekstAktualizacji& k) { mir::AutomatyczneSprawdzenie(k); }},
        {"new version", "OK:5.35.0.0", [](const mir::KontekstAktualizacji& k) { mir::Sprawdczyjestnowawersjaprogramu(k, true); }},
        {"error", "OK:5.35.0.0", [](mir::KontekstAktualizacji k) {
             k.PobierzTekst = [](const QString&) -> QString { throw std::runtime_error("awaria"); };
             mir::SprawdzWersje(k);
         }},
        {"update page", "OK:5.35.0.0", [](const mir::KontekstAktualizacji& k) { mir::Zmiany1Click(k); }},
    };
    for (const auto& p : przypadki) {
        ASSERT_NO_FATAL_FAILURE(Zapisz(odpowiedz, p.odpowiedz));
        const QByteArray przed = Czytaj(ini);
        mir::KontekstAktualizacji k = Kontekst();
        k.ZapisUstawien = false;
        zapis.odpowiedz = true;
        p.praca(k);
        EXPECT_EQ(Czytaj(ini), przed) << p.opis;
    }
    // The page was still offered and opened, with an identifier of this run.
    ASSERT_EQ(otwarte.size(), 2);
    EXPECT_TRUE(otwarte[0].contains(QStringLiteral("/update.php?id=")));
}

// The check off the user-interface thread against a server that answers after three seconds: the event
// loop keeps running meanwhile, a second start is refused while one is pending, and the answer is judged
// and shown when it comes.
TEST_F(Aktualizacja, SprawdzenieWTle)
{
    ASSERT_NO_FATAL_FAILURE(Zapisz(odpowiedz, "__czekaj__OK:5.35.0.0"));
    ASSERT_NO_FATAL_FAILURE(UstawSprawdz(100));
    zapis.odpowiedz = false;
    mir::SprawdzanieWTle sprawdzanie;
    bool odpowiedziano = false;
    sprawdzanie.PoOdpowiedzi = [&] { odpowiedziano = true; };
    int tykniecia = 0;
    QTimer zegar;
    QObject::connect(&zegar, &QTimer::timeout, [&] { ++tykniecia; });
    zegar.start(20);

    QElapsedTimer czas;
    czas.start();
    ASSERT_TRUE(sprawdzanie.Uruchom(Kontekst(), true));
    EXPECT_LT(czas.elapsed(), 1000);
    EXPECT_TRUE(sprawdzanie.Trwa());
    EXPECT_FALSE(sprawdzanie.Uruchom(Kontekst(), true));
    QTest::qWait(500);
    EXPECT_GE(tykniecia, 10) << "the event loop stood still";
    EXPECT_TRUE(zapis.pytania.isEmpty());

    for (int i = 0; i < 1000 && !odpowiedziano; ++i)
        QTest::qWait(10);
    ASSERT_TRUE(odpowiedziano);
    EXPECT_FALSE(sprawdzanie.Trwa());
    EXPECT_GE(czas.elapsed(), 2500);
    EXPECT_EQ(zapis.pytania, QStringList{QStringLiteral("Uwaga|Jest nowa wersja programu.\r\nCzy chcesz ją pobrać?")});
    EXPECT_EQ(Sprawdz(), mir::NumerDnia(kDzis) + 7);

    // The automatic check asks only when its day has come.
    ASSERT_NO_FATAL_FAILURE(Zapisz(dziennik, {}));
    EXPECT_FALSE(sprawdzanie.Uruchom(Kontekst(), false));
    EXPECT_TRUE(Zapytania().isEmpty());
}

// Closing while the answer is still on its way: nothing is shown or written afterwards, and the wait for
// the worker ends with the request.
TEST_F(Aktualizacja, ZamkniecieWTrakcieSprawdzania)
{
    ASSERT_NO_FATAL_FAILURE(Zapisz(odpowiedz, "__czekaj__OK:5.35.0.0"));
    ASSERT_NO_FATAL_FAILURE(UstawSprawdz(100));
    bool odpowiedziano = false;
    QElapsedTimer czas;
    {
        mir::SprawdzanieWTle sprawdzanie;
        sprawdzanie.PoOdpowiedzi = [&] { odpowiedziano = true; };
        ASSERT_TRUE(sprawdzanie.Uruchom(Kontekst(), true));
        QTest::qWait(200);
        czas.start();
    }
    EXPECT_LT(czas.elapsed(), 10000);
    QTest::qWait(100);
    EXPECT_FALSE(odpowiedziano);
    EXPECT_TRUE(zapis.pytania.isEmpty());
    EXPECT_TRUE(zapis.pokazane.isEmpty());
    EXPECT_EQ(Sprawdz(), 100);
}

// PortableAdmin's names for the program file of this platform and for one with an extension, and its
// replace flag.
TEST(PortableAdmin, NazwyIFlaga)
{
    QTemporaryDir tmp;
    const QDateTime czas(kDzis, QTime(14, 5, 59));
    const struct {
        const char* plik;
        const char* aktualizacja;
        const char* poprzednia;
        const char* archiwalny;
    } przypadki[] = {
        {"Program/mirovel", "Program/mirovel.update", "Program/mirovel_wersja_ostatnia",
         "Program/wersje_programu/mirovel_2024_03_07_14_05"},
        {"Program/MirovelLekarski.exe", "Program/MirovelLekarski.update", "Program/MirovelLekarski_wersja_ostatnia.exe",
         "Program/wersje_programu/MirovelLekarski_2024_03_07_14_05.exe"},
    };
    for (const auto& p : przypadki) {
        mir::TPortableAdmin a;
        const QString plik = tmp.filePath(QString::fromUtf8(p.plik));
        EXPECT_TRUE(a.Ustaw(QString(), true, plik, czas));
        EXPECT_EQ(a.PlikProgramu, plik);
        EXPECT_EQ(a.FolderPliku, tmp.filePath(QStringLiteral("Program/")));
        EXPECT_EQ(a.PlikAktualizacji, tmp.filePath(QString::fromUtf8(p.aktualizacja)));
        EXPECT_EQ(a.PlikPoprzedniejWersji, tmp.filePath(QString::fromUtf8(p.poprzednia)));
        EXPECT_EQ(a.PlikArchiwalny, tmp.filePath(QString::fromUtf8(p.archiwalny)));
        EXPECT_TRUE(QFileInfo(tmp.filePath(QStringLiteral("Program/wersje_programu"))).isDir());
    }
    mir::TPortableAdmin a;
    EXPECT_TRUE(a.Ustaw(QStringLiteral("MIROVEL"), false, tmp.filePath(QStringLiteral("Program/mirovel")), czas));
    EXPECT_FALSE(a.Ustaw(QStringLiteral("inny"), false, tmp.filePath(QStringLiteral("Program/mirovel")), czas));
}

// The previous version found at start goes into "wersje_programu" under its time-stamped name.
TEST_F(Aktualizacja, ArchiwizacjaPoprzedniejWersji)
{
    EXPECT_TRUE(admin.ArchiwizujPoprzednia());
    ASSERT_NO_FATAL_FAILURE(Zapisz(admin.PlikPoprzedniejWersji, "poprzedni"));
    EXPECT_TRUE(admin.ArchiwizujPoprzednia());
    EXPECT_FALSE(QFileInfo::exists(admin.PlikPoprzedniejWersji));
    EXPECT_EQ(Czytaj(QFileInfo(program).absolutePath() + QStringLiteral("/wersje_programu/mirovel_2024_03_07_14_05")),
              "poprzedni");
}

// Signatures as the openssl tool makes them: Ed25519 and RSA with SHA-256 verify; any change to the
// file or the signature, another key, or no key does not.
TEST_F(Aktualizacja, Podpisy)
{
    QString rsaPrywatny, rsaPubliczny;
    ASSERT_NO_FATAL_FAILURE(UtworzKlucz(tmp.path(), QStringLiteral("rsa"), QStringLiteral("rsa"), rsaPrywatny, rsaPubliczny));
    const QString plik = tmp.filePath(QStringLiteral("plik"));
    ASSERT_NO_FATAL_FAILURE(Zapisz(plik, QByteArray(100000, 'p') + "koniec"));
    const QString podpisEd = tmp.filePath(QStringLiteral("plik.ed.sig"));
    const QString podpisRsa = tmp.filePath(QStringLiteral("plik.rsa.sig"));
    ASSERT_NO_FATAL_FAILURE(Podpisz(prywatny, QStringLiteral("ed25519"), plik, podpisEd));
    ASSERT_NO_FATAL_FAILURE(Podpisz(rsaPrywatny, QStringLiteral("rsa"), plik, podpisRsa));
    const QByteArray ed = Czytaj(publiczny), rsa = Czytaj(rsaPubliczny);

    EXPECT_TRUE(mir::SprawdzPodpis(plik, podpisEd, ed));
    EXPECT_TRUE(mir::SprawdzPodpis(plik, podpisRsa, rsa));
    EXPECT_FALSE(mir::SprawdzPodpis(plik, podpisEd, rsa));
    EXPECT_FALSE(mir::SprawdzPodpis(plik, podpisRsa, ed));
    EXPECT_FALSE(mir::SprawdzPodpis(plik, podpisEd, QByteArray()));
    EXPECT_FALSE(mir::SprawdzPodpis(plik, podpisEd, "-----BEGIN PUBLIC KEY-----\nśmieci\n-----END PUBLIC KEY-----\n"));
    EXPECT_FALSE(mir::SprawdzPodpis(plik, tmp.filePath(QStringLiteral("brak.sig")), ed));

    // One byte changed in the file, then in each signature.
    QByteArray zmieniony = Czytaj(plik);
    zmieniony[50000] = 'q';
    const QString plik2 = tmp.filePath(QStringLiteral("plik2"));
    ASSERT_NO_FATAL_FAILURE(Zapisz(plik2, zmieniony));
    EXPECT_FALSE(mir::SprawdzPodpis(plik2, podpisEd, ed));
    EXPECT_FALSE(mir::SprawdzPodpis(plik2, podpisRsa, rsa));
    for (const QString& p : {podpisEd, podpisRsa}) {
        QByteArray s = Czytaj(p);
        s[10] = char(s[10] ^ 1);
        ASSERT_NO_FATAL_FAILURE(Zapisz(p + QStringLiteral(".zly"), s));
    }
    EXPECT_FALSE(mir::SprawdzPodpis(plik, podpisEd + QStringLiteral(".zly"), ed));
    EXPECT_FALSE(mir::SprawdzPodpis(plik, podpisRsa + QStringLiteral(".zly"), rsa));
    ASSERT_NO_FATAL_FAILURE(Zapisz(tmp.filePath(QStringLiteral("pusty.sig")), {}));
    EXPECT_FALSE(mir::SprawdzPodpis(plik, tmp.filePath(QStringLiteral("pusty.sig")), ed));
}

// The swap at exit: a verified update replaces the program file; an update that does not verify is
// removed and nothing is replaced; without an update nothing is renamed.
TEST_F(Aktualizacja, PodmianaPrzyZakonczeniu)
{
    admin.KluczPubliczny = Czytaj(publiczny);
    const QStringList przed = ObokProgramu();
    EXPECT_FALSE(admin.Zamien());
    EXPECT_EQ(ObokProgramu(), przed);

    // Changed after it was signed, signed by another key, with no signature, with no key known.
    QString innyPrywatny, innyPubliczny;
    ASSERT_NO_FATAL_FAILURE(UtworzKlucz(tmp.path(), QStringLiteral("inny"), QStringLiteral("ed25519"), innyPrywatny, innyPubliczny));
    for (int przypadek = 0; przypadek < 4; ++przypadek) {
        ASSERT_NO_FATAL_FAILURE(Zapisz(admin.PlikAktualizacji, "nowy program"));
        Podpisz(przypadek == 1 ? innyPrywatny : prywatny, QStringLiteral("ed25519"), admin.PlikAktualizacji,
                admin.PlikPodpisu());
        if (przypadek == 0) {
            ASSERT_NO_FATAL_FAILURE(Zapisz(admin.PlikAktualizacji, "nowy program!"));
        }
        if (przypadek == 2)
            QFile::remove(admin.PlikPodpisu());
        admin.KluczPubliczny = przypadek == 3 ? QByteArray() : Czytaj(publiczny);
        EXPECT_FALSE(admin.Zamien()) << przypadek;
        EXPECT_EQ(Czytaj(program), "stary program") << przypadek;
        EXPECT_EQ(ObokProgramu(), przed) << przypadek;
    }

    // Verified: swapped, the running file kept as the previous version, still executable.
    admin.KluczPubliczny = Czytaj(publiczny);
    ASSERT_NO_FATAL_FAILURE(Zapisz(admin.PlikAktualizacji, "nowy program"));
    ASSERT_NO_FATAL_FAILURE(Podpisz(prywatny, QStringLiteral("ed25519"), admin.PlikAktualizacji, admin.PlikPodpisu()));
    admin.Podmien = false;
    EXPECT_FALSE(admin.Zamien());
    admin.Podmien = true;
    EXPECT_TRUE(admin.Zamien());
    EXPECT_EQ(Czytaj(program), "nowy program");
    EXPECT_EQ(Czytaj(admin.PlikPoprzedniejWersji), "stary program");
    EXPECT_FALSE(QFileInfo::exists(admin.PlikAktualizacji));
    EXPECT_FALSE(QFileInfo::exists(admin.PlikPodpisu()));
    EXPECT_TRUE(QFileInfo(program).isExecutable());
}

// The portable download: a signed file is left for the swap; a file whose signature does not verify,
// or has none, leaves nothing beside the program; No downloads nothing.
TEST_F(Aktualizacja, PobieraniePrzenosne)
{
    const QStringList przed = ObokProgramu();
    const QString pytanie = QStringLiteral("Uwaga|Jest nowa wersja programu.\r\n\r\nCzy chcesz ją pobrać??");
    const QStringList nieudane{QStringLiteral("Wystąpił błąd podczas pobierania pliku z serwera: [mirovel]"),
                               QStringLiteral("Aktualizacja nie została pobrana.\r\nSpróbuj ponownie.")};

    // Changed on the server after signing.
    ASSERT_NO_FATAL_FAILURE(NaSerwerze("nowy program"));
    ASSERT_NO_FATAL_FAILURE(Zapisz(QDir(pliki).filePath(QStringLiteral("mirovel")), "podmieniony program"));
    EXPECT_EQ(mir::PobierzAktualizacje(Kontekst(true)), 0);
    EXPECT_EQ(zapis.pokazane, nieudane);
    EXPECT_EQ(ObokProgramu(), przed);
    EXPECT_FALSE(admin.Zamien());

    // No signature on the server.
    zapis.pokazane.clear();
    QFile::remove(QDir(pliki).filePath(QStringLiteral("mirovel.sig")));
    EXPECT_EQ(mir::PobierzAktualizacje(Kontekst(true)), 0);
    EXPECT_EQ(zapis.pokazane, nieudane);
    EXPECT_EQ(ObokProgramu(), przed);

    // No: nothing is fetched.
    zapis.pokazane.clear();
    ASSERT_NO_FATAL_FAILURE(Zapisz(dziennik, {}));
    zapis.odpowiedz = false;
    EXPECT_EQ(mir::PobierzAktualizacje(Kontekst(true)), 0);
    EXPECT_EQ(zapis.pokazane, QStringList{nieudane[1]});
    EXPECT_TRUE(Zapytania().isEmpty());

    // Signed: the check from the menu finds the new version and downloads it; the swap puts it in place.
    zapis = Zapis();
    ASSERT_NO_FATAL_FAILURE(Zapisz(odpowiedz, "OK:5.35.0.0\n"));
    ASSERT_NO_FATAL_FAILURE(NaSerwerze("nowy program"));
    mir::Sprawdczyjestnowawersjaprogramu(Kontekst(true), true);
    EXPECT_EQ(zapis.pytania, QStringList{pytanie});
    EXPECT_EQ(zapis.pokazane, (QStringList{QStringLiteral("Plik [mirovel] został pobrany."),
                                           QStringLiteral("Aktualizacja została pobrana.\r\nUruchom ponownie program.")}));
    EXPECT_EQ(Czytaj(admin.PlikAktualizacji), "nowy program");
    QStringList oczekiwane = przed + QStringList{QStringLiteral("mirovel.update"), QStringLiteral("mirovel.update.sig")};
    oczekiwane.sort();
    EXPECT_EQ(ObokProgramu(), oczekiwane);
    EXPECT_TRUE(admin.Zamien());
    EXPECT_EQ(Czytaj(program), "nowy program");
}

// The program's own context on a slow line: a 40 MiB update at 2 MiB/s takes some 20 s, longer than the
// version query may, and arrives whole, over the office's extra CA file ([Siec] PlikCA).
TEST_F(Aktualizacja, DuzaAktualizacjaNaWolnymLaczuPobranaCala)
{
    constexpr qint64 kRozmiar = 40LL * 1024 * 1024;
    constexpr qint64 kTempo = 2LL * 1024 * 1024;
    QByteArray tresc(kRozmiar, '\0');
    for (qint64 i = 0; i < kRozmiar; ++i)
        tresc[i] = char((i * 7919) >> 8);
    ASSERT_NO_FATAL_FAILURE(NaSerwerze(tresc));
    Serwer wolny;
    QString blad;
    ASSERT_TRUE(wolny.Uruchom({QStringLiteral("--cert"), cert, QStringLiteral("--key"), kluczSerwera,
                               QStringLiteral("--odpowiedz"), odpowiedz, QStringLiteral("--folder"), pliki,
                               QStringLiteral("--dziennik"), dziennik, QStringLiteral("--tempo"),
                               QString::number(kTempo)},
                              &blad))
        << blad.toStdString();
    ASSERT_TRUE(mir::PlikIni::ZapiszWartoscWPliku(ini, QStringLiteral("Aktualizacja"), QStringLiteral("SerwerPobierania"),
                                                  QStringLiteral("127.0.0.1:%1").arg(wolny.port())));

    const QString poprzedniPlik = PlikUstawien;
    const QString poprzednieCA = Ust.PlikCA;
    PlikUstawien = ini;
    Ust.PlikCA = cert;
    mir::KontekstAktualizacji k = mir::KontekstProgramu();
    PlikUstawien = poprzedniPlik;
    Ust.PlikCA = poprzednieCA;
    k.Przenosny = true;
    k.Komunikaty = &zapis;
    k.Admin = &admin;

    QElapsedTimer czas;
    czas.start();
    EXPECT_EQ(mir::PobierzAktualizacje(k), 1) << zapis.pokazane.join(u'|').toStdString();
    const qint64 ms = czas.elapsed();
    EXPECT_GT(ms, 15000) << "the line was not as slow as meant";
    EXPECT_EQ(zapis.pokazane, (QStringList{QStringLiteral("Plik [mirovel] został pobrany."),
                                           QStringLiteral("Aktualizacja została pobrana.\r\nUruchom ponownie program.")}));
    EXPECT_EQ(QFileInfo(admin.PlikAktualizacji).size(), kRozmiar);
    EXPECT_TRUE(Czytaj(admin.PlikAktualizacji) == tresc);
    std::printf("40 MiB update downloaded in %lld ms\n", static_cast<long long>(ms));
}
