// What the start hands on from the settings file (the eWUŚ client's login), and the settings file left
// alone for the rest of a run once Ctrl+Shift+F5 moved or removed it.
#include "Srodowisko.h"

#include "common/PlikiTestu.h"
#include "shell/StronyWWW.h"

namespace start {
namespace {

class UstawieniaPoStarcie : public SrodowiskoStartu {
protected:
    QString Ini() const { return Sciezka(QStringLiteral("config/vantiro/mirovel/mirovel.ini")); }
    void ZapiszIni(const QByteArray& tresc)
    {
        QDir().mkpath(QFileInfo(Ini()).absolutePath());
        ASSERT_NO_FATAL_FAILURE(wspolne::Zapisz(Ini(), tresc));
    }
};

// The eWUŚ values of the settings (the secrets from the store) reach the client at start, with the
// platform the login selects.
TEST_F(UstawieniaPoStarcie, LogowanieEWUSPrzekazaneKlientowi)
{
    const struct {
        const char* login;
        bool testowa;
    } przypadki[] = {{"TESTLEK1", true}, {"testlek1", false}, {"lekarz", false}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.login);
        ASSERT_NO_FATAL_FAILURE(ZapiszIni(QByteArrayLiteral("[Ustawienia]\r\ngEwusUser=") + p.login
                                          + "\r\ngEwusDomain=07\r\ngEwusType=LEK\r\ngEwusidWSD=1234567\r\n"
                                            "gEwusWersja3=1\r\ngEwusMFA=1\r\n"));
        auto* sejf = new mir::InMemorySecretStore;
        sejf->set(QStringLiteral("Ustawienia/gEwusHaslo"), QStringLiteral("tajne haslo"));
        sejf->set(QStringLiteral("Ustawienia/gEwusMFASecret"), QStringLiteral("  JBSWY3DPEHPK3PXP \r\n"));
        mir::UstawSejf(std::unique_ptr<mir::SecretStore>(sejf));
        uslugi->ezdrowie.klient.dane = DaneLogowaniaEWUS();
        uslugi->ezdrowie.klient.platformaTestowa = false;
        uslugi->wywolania.clear();

        Starter();
        DaneLogowaniaEWUS oczekiwane;
        oczekiwane.Login = QString::fromLatin1(p.login);
        oczekiwane.Domena = QStringLiteral("07");
        oczekiwane.TypUzytkownika = QStringLiteral("LEK");
        oczekiwane.IdentyfikatorUzytkownika = QStringLiteral("1234567");
        oczekiwane.Haslo = QStringLiteral("tajne haslo");
        oczekiwane.Wersja3 = true;
        oczekiwane.SekretTOTP = QStringLiteral("JBSWY3DPEHPK3PXP");
        oczekiwane.MFA = true;
        EXPECT_TRUE(uslugi->ezdrowie.klient.dane == oczekiwane);
        EXPECT_EQ(uslugi->ezdrowie.klient.dane.Login, oczekiwane.Login);
        EXPECT_EQ(uslugi->ezdrowie.klient.dane.SekretTOTP, oczekiwane.SekretTOTP);
        EXPECT_EQ(uslugi->Wywolania(QStringLiteral("eWUS::UstawPlatforme")),
                  QStringList{QStringLiteral("eWUS::UstawPlatforme(%1,true)").arg(p.testowa ? "true" : "false")});
        // The secrets stay out of the settings file.
        const QByteArray ini = wspolne::Czytaj(Ini());
        EXPECT_FALSE(ini.contains("tajne")) << ini.constData();
        EXPECT_FALSE(ini.contains("JBSWY3DP")) << ini.constData();
    }
}

// A test-platform login alone in the settings: the start hands it on and goes on without a word. (A start without
// the e-health services does not get this far: the program's registration check names them first.)
TEST_F(UstawieniaPoStarcie, LoginTestowyStartIdzieDalej)
{
    ASSERT_NO_FATAL_FAILURE(ZapiszIni("[Ustawienia]\r\ngEwusUser=TESTLEK1\r\n"));
    TFormStarter& s = Starter();
    EXPECT_FALSE(s.ZakonczProgram);
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());
}

// After "Pliki zostały skopiowane/usunięte…" nothing of the run writes the settings file again: not the
// update check at the next activation, not the choice of another database, not the close. Without the
// move the same activation does write it (the check's first schedule), so the test sees a write.
TEST_F(UstawieniaPoStarcie, PoPrzeniesieniuUstawienNicNiePisze)
{
    const QString obokProgramu = Sciezka(QStringLiteral("app/mirovel.ini"));
    const struct {
        const char* opis;
        bool przenies;
        bool plikObokProgramu;  // the move removes it, else copies there
        const char* komunikat;
    } przypadki[] = {
        {"no move", false, false, nullptr},
        {"copied beside the program", true, false, "Pliki zostały skopiowane. Proszę ponownie uruchomić program."},
        {"removed from beside the program", true, true, "Pliki zostały usunięte. Proszę ponownie uruchomić program."},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        QFile::remove(obokProgramu);
        // The update service is a closed local port: no request leaves the machine.
        ASSERT_NO_FATAL_FAILURE(ZapiszIni("[Aktualizacja]\r\nSerwerAktualizacji=127.0.0.1:9\r\nAuto=1\r\n"));
        TFormStarter& s = Starter();
        s.WlaczSprawdzanieAktualizacji();
        s.WybierzPlikBazy = [this](const QString&) { return Sciezka(QStringLiteral("inna/mirovel.db")); };
        if (p.plikObokProgramu) {
            ASSERT_NO_FATAL_FAILURE(wspolne::Zapisz(obokProgramu, "[Baza]\r\n"));
        }
        komunikaty.pokazane.clear();
        komunikaty.odpowiedzi = {true};
        if (p.przenies) {
            s.asdas1Click();
            ASSERT_EQ(komunikaty.pokazane, QStringList{QString::fromUtf8(p.komunikat)});
            ASSERT_TRUE(s.PominZapisUstawien);
        }
        const QByteArray przed = wspolne::Czytaj(Ini());
        const bool obokPrzed = QFileInfo::exists(obokProgramu);
        const QByteArray obokTresc = obokPrzed ? wspolne::Czytaj(obokProgramu) : QByteArray();

        s.FormActivate();
        s.Zmiebazdanych1Click();
        QTest::qWait(50);
        komunikaty.odpowiedzi = {true};
        s.show();
        EXPECT_TRUE(s.close());
        starter.reset();

        if (p.przenies) {
            EXPECT_EQ(wspolne::Czytaj(Ini()), przed);
            EXPECT_EQ(QFileInfo::exists(obokProgramu), obokPrzed);
            if (obokPrzed) {
                EXPECT_EQ(wspolne::Czytaj(obokProgramu), obokTresc);
            }
        } else {
            EXPECT_NE(wspolne::Czytaj(Ini()), przed);
        }
    }
}

// The start window's menu and the message of a copy that failed are spelt right.
TEST_F(UstawieniaPoStarcie, TekstyMenuIKopiiBezLiterowek)
{
    ASSERT_NO_FATAL_FAILURE(ZapiszIni("[Aktualizacja]\r\nSerwerAktualizacji=127.0.0.1:9\r\n"));
    TFormStarter& s = Starter();
    EXPECT_EQ(s.Sprawdczyjestnowawersjaprogramu1->text(), QStringLiteral("Sprawdź czy jest nowa wersja programu"));
    // No settings file to copy: the copy fails.
    QFile::remove(Sciezka(QStringLiteral("app/mirovel.ini")));
    ASSERT_TRUE(QFile::remove(Ini()));
    komunikaty.pokazane.clear();
    komunikaty.odpowiedzi = {true};
    s.asdas1Click();
    EXPECT_EQ(komunikaty.pokazane,
              QStringList{QStringLiteral("Nie można skopiować plików konfiguracyjnych do folderu:") + FolderAplikacji});
    EXPECT_FALSE(s.PominZapisUstawien);
}

// "Pomoc techniczna" and "Zmiany wprowadzone…" on a desktop without a browser say which page they could
// not open.
TEST_F(UstawieniaPoStarcie, StronyBezPrzegladarki)
{
    ASSERT_NO_FATAL_FAILURE(ZapiszIni("[Aktualizacja]\r\nSerwerAktualizacji=127.0.0.1:9\r\n"));
    QStringList doPrzegladarki;
    mir::UstawOtwieraczStron([&](const QString& a) {
        doPrzegladarki << a;
        return false;
    });
    starter = std::make_unique<TFormStarter>(Wejscie());
    starter->WlaczSprawdzanieAktualizacji();
    starter->Instrukcjaobsugi1Click();
    starter->Zmiany1Click();
    mir::UstawOtwieraczStron(nullptr);
    ASSERT_EQ(doPrzegladarki.size(), 2);
    EXPECT_EQ(doPrzegladarki[0], QStringLiteral("https://www.vantiro.pl/mirovel/pomoc"));
    EXPECT_TRUE(doPrzegladarki[1].startsWith(QStringLiteral("https://127.0.0.1:9/update.php?id="))) << doPrzegladarki[1].toStdString();
    EXPECT_EQ(komunikaty.pokazane, (QStringList{QStringLiteral("Nie można otworzyć strony internetowej:\n") + doPrzegladarki[0],
                                                QStringLiteral("Nie można otworzyć strony internetowej:\n") + doPrzegladarki[1]}));
}

}  // namespace
}  // namespace start
