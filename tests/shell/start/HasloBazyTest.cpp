// The password dialog and the database password change.
#include "Srodowisko.h"

#include "shell/ArchiwumKopii.h"
#include "shell/Baza.h"
#include "shell/SecretStore.h"
#include "shell/ui/TFormArchiwum.h"
#include "shell/ui/TFormLogin.h"

#include <QtGui/QKeyEvent>

namespace start {
namespace {

// Drives one visible dialog through pairs of typed passwords and reads the button state after
// each. The button is enabled only when both new fields match and are long enough, and the second
// part checks that unwanted characters are filtered out while typing.
TEST_F(SrodowiskoStartu, OknoHaslaRegulaIZnaki)
{
    TPasswordDlg& d = Okno<TPasswordDlg>();
    d.show();
    struct Przypadek {
        const char* nowe;
        const char* powtorzone;
        bool dostepny;
    };
    // The equal pairs fix the length limit: four characters are refused and five accepted. "abcde"
    // with "abcdf" is long enough, so only the mismatch can keep the button disabled.
    const Przypadek przypadki[] = {
        {"", "", false},
        {"abcd", "abcd", false},
        {"abcde", "abcdf", false},
        {"abcde", "abcde", true},
        {"Ab_1-x", "Ab_1-x", true},
    };
    for (const Przypadek& p : przypadki) {
        Wpisz(d, "LE1", QLatin1String(p.nowe));
        Wpisz(d, "LE2", QLatin1String(p.powtorzone));
        EXPECT_EQ(d.SBHaslo->isEnabled(), p.dostepny) << p.nowe << " / " << p.powtorzone;
    }
    // A blank, a Polish letter and ';' cannot be typed.
    for (const char* e : {"LEPass", "LE1", "LE2"}) {
        // Characters are dropped one by one instead of the whole input being refused: of the six
        // typed, a, b and c stay. LE1 still holds "Ab_1-x" from the last row, so the exact match
        // also relies on Wpisz replacing the old text.
        Wpisz(d, e, QStringLiteral("a b;ąc"));
        EXPECT_EQ(Kontrolka<QLineEdit>(d, e)->text(), QStringLiteral("abc")) << e;
    }
    d.hide();
}

TEST_F(SrodowiskoStartu, OknoHaslaWyniki)
{
    // One dialog serves all the cases, so anything left from an earlier showing would be noticed.
    TPasswordDlg& d = Okno<TPasswordDlg>();
    struct Przypadek {
        const char* opis;
        std::function<void(TPasswordDlg&)> akcja;
        int wynik;
        bool zmieniono;
    };
    // The accepted change comes first, so the later rows also prove that Zmieniono goes back to
    // false. The close box returns 2 just as an accepted change does, so a caller must look at
    // Zmieniono and not at the result alone.
    const QList<Przypadek> przypadki = {
        {"Zmień hasło", [](TPasswordDlg& o) { Kliknij(o, "SBHaslo"); }, 2, true},
        {"Zamknij", [](TPasswordDlg& o) { Kliknij(o, "Button1"); }, -1, false},
        {"Escape", [](TPasswordDlg& o) { QTest::keyClick(&o, Qt::Key_Escape); }, -1, false},
        {"close box", [](TPasswordDlg& o) { o.close(); }, 2, false},
    };
    for (const Przypadek& p : przypadki) {
        // Registered before ShowModal, because the fields have to be filled while the dialog is
        // open. Capturing p by reference is fine, since the dialog is shown within the same pass
        // of the loop.
        odpowiedzi.Gdy<TPasswordDlg>(QLatin1String(p.opis), [&p](TPasswordDlg& o) {
            EXPECT_TRUE(Kontrolka<QLineEdit>(o, "LE1")->text().isEmpty());  // emptied at every showing
            Wpisz(o, "LEPass", QStringLiteral("stare1"));
            // Every case enters the same acceptable values, so the outcome depends only on how the
            // dialog is closed.
            Wpisz(o, "LE1", QStringLiteral("nowe12"));
            Wpisz(o, "LE2", QStringLiteral("nowe12"));
            p.akcja(o);
        });
        EXPECT_EQ(d.ShowModal(), p.wynik) << p.opis;
        EXPECT_EQ(d.Zmieniono, p.zmieniono) << p.opis;
        if (p.zmieniono) {
            EXPECT_EQ(d.StareHaslo, QStringLiteral("stare1"));
            EXPECT_EQ(d.NoweHaslo, QStringLiteral("nowe12"));
        }
    }
}

class ZmianaHasla : public SrodowiskoStartu {
protected:
    // Runs a whole password change from the menu handler: the dialog's answer is queued first,
    // then the handler opens the dialog. Starter() must have been called before, as starter is
    // used here. The new password goes into both fields, so it has to satisfy the dialog's rule or
    // SBHaslo stays disabled. Passing "Button1" abandons the change with the fields already
    // filled.
    void ZmienHaslo(const QString& stare, const QString& nowe, const char* przycisk = "SBHaslo")
    {
        odpowiedzi.Gdy<TPasswordDlg>(QStringLiteral("zmiana ") + nowe, [=](TPasswordDlg& d) {
            Wpisz(d, "LEPass", stare);
            Wpisz(d, "LE1", nowe);
            Wpisz(d, "LE2", nowe);
            Kliknij(d, przycisk);
        });
        starter->Ustawhaso1Click();
        odpowiedzi.Sprawdz();
    }
};

// After the change only the new key opens the file, for us and for the sqlcipher tool; a connection the
// program had open is closed first.
TEST_F(ZmianaHasla, NoweHasloOtwieraPlik)
{
    Starter();
    UzyjGotowejBazy();
    MirDM->HasloBazy = QStringLiteral("medyk");
    // Opens the connection that the change must close; without it the later check of Connected()
    // would prove nothing.
    ASSERT_TRUE(MirDM->PolaczBaze(PlikBazy));

    ZmienHaslo(QStringLiteral("medyk"), QStringLiteral("nowe123"));
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Hasło zostało zmienione!")});
    EXPECT_FALSE(MirDM->ADOBazaMirovel.Connected());
    EXPECT_TRUE(mir::BazaChronionaHaslem(PlikBazy, QStringLiteral("nowe123")));
    mir::DbConnection stare;
    EXPECT_FALSE(stare.Open(PlikBazy, QByteArray("medyk"), false));
    EXPECT_TRUE(SqlcipherOtwiera(PlikBazy, QStringLiteral("nowe123")));
    EXPECT_FALSE(SqlcipherOtwiera(PlikBazy, QStringLiteral("medyk")));
    // Reading the schema version through the new key shows that the contents survived, not just
    // that the key fits.
    EXPECT_EQ(Otworz(PlikBazy, QStringLiteral("nowe123"))->Scalar(QStringLiteral("select wersja from wersja_bazy")).toInt(),
              mir::WersjaSchematu);

    // The stored password is not touched: a launch with the old one fails to connect.
    Ust.BazaHaslo = QStringLiteral("medyk");
    starter->Button3->click();
    // One error, no office window and no connection: the launch stops at the wrong password.
    EXPECT_EQ(bledy.size(), 1);
    EXPECT_EQ(pacjenci->biuro.pokazano, 0);
    EXPECT_FALSE(MirDM->ADOBazaMirovel.Connected());
}

// A backup made before the password change, restored in the same run: the password this run set last is the
// current one, so the backup's own password is asked for, and the message tells the password the database now
// opens with; this run's login follows it, so the next launch connects.
TEST_F(ZmianaHasla, OdtworzenieKopiiSprzedZmianyHasla)
{
    Starter();
    UzyjGotowejBazy();
    Okno<TFormLogin>().AdvEditHaslo->setText(QStringLiteral("medyk"));  // typed at this run's login
    const QString kopia = Sciezka(QStringLiteral("kopia.zip"));
    // The backup has to be made before the change, while the file still opens with "medyk"; made
    // later, it would carry the new password and no question would be needed.
    ASSERT_TRUE(mir::UtworzKopie(folderNaBaze, kopia, QStringLiteral("mirovel.db"), QByteArrayLiteral("medyk")).Ok);

    ZmienHaslo(QStringLiteral("medyk"), QStringLiteral("nowe12"));
    ASSERT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Hasło zostało zmienione!")});
    EXPECT_EQ(Okno<TFormLogin>().AdvEditHaslo->text(), QStringLiteral("nowe12"));

    // Messages pile up in this list, so it is emptied to let the later count of one cover the
    // restore alone.
    komunikaty.pokazane.clear();
    TFormArchiwum archiwum;
    archiwum.FolderZrodlowy = folderNaBaze;
    QStringList pytania;
    // Stands in for the password prompt: it records the question, hands the backup's password back
    // through klucz and returns true to go on.
    archiwum.PodajHasloKopii = [&pytania](const QString& pytanie, QByteArray& klucz) {
        pytania << pytanie;
        klucz = QByteArrayLiteral("medyk");
        return true;
    };
    archiwum.Tryb = 2;
    archiwum.show();
    archiwum.PlikKopii->setText(kopia);
    archiwum.Button3Click();
    // A list of exactly one entry means the password was asked for once, without a repeat.
    EXPECT_EQ(pytania, QStringList{TFormArchiwum::TekstPytaniaOHasloKopii(true)});
    ASSERT_EQ(komunikaty.pokazane.size(), 1);
    EXPECT_TRUE(komunikaty.pokazane[0].contains(QStringLiteral("otwiera się hasłem, które miała w chwili tworzenia")));
    EXPECT_TRUE(komunikaty.pokazane[0].endsWith(QStringLiteral("Hasło, którym baza danych otwiera się teraz:\nmedyk")))
        << komunikaty.pokazane[0].toStdString();
    EXPECT_TRUE(SqlcipherOtwiera(PlikBazy, QStringLiteral("medyk")));
    // The login field has gone from "medyk" to "nowe12" and back, following the file each time.
    EXPECT_EQ(Okno<TFormLogin>().AdvEditHaslo->text(), QStringLiteral("medyk"));
}

// A remembered password follows the change, or every later launch would fail to connect.
TEST_F(ZmianaHasla, ZapamietaneHasloNadaza)
{
    Starter();
    UzyjGotowejBazy();
    Ust.BazaHaslo = QStringLiteral("medyk");
    ZmienHaslo(QStringLiteral("medyk"), QStringLiteral("nowe123"));
    EXPECT_EQ(Ust.BazaHaslo, QStringLiteral("nowe123"));
    QString wSejfie;
    // Read straight from the store, so a new password kept only in Ust would not pass.
    mir::Sejf()->get(QStringLiteral("Ustawienia/BazaHaslo"), &wSejfie);
    EXPECT_EQ(wSejfie, QStringLiteral("nowe123"));
    EXPECT_TRUE(mir::BazaChronionaHaslem(PlikBazy, Ust.BazaHaslo));
}

// Two ways for a change to come to nothing: a wrong current password gives an error message, while
// closing with Button1 is silent. Both must leave the file opening with "medyk".
TEST_F(ZmianaHasla, BledneObecneHasloLubZamknij)
{
    Starter();
    UzyjGotowejBazy();
    ZmienHaslo(QStringLiteral("zle123"), QStringLiteral("nowe123"));
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Błędne hasło do bazy danych!")});
    EXPECT_TRUE(mir::BazaChronionaHaslem(PlikBazy, QStringLiteral("medyk")));

    komunikaty.pokazane.clear();
    // The current password is right this time, so only the button pressed prevents the change.
    ZmienHaslo(QStringLiteral("medyk"), QStringLiteral("nowe123"), "Button1");
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());
    EXPECT_TRUE(mir::BazaChronionaHaslem(PlikBazy, QStringLiteral("medyk")));
}

// A database without a password (the template copied by a portable copy) gets encrypted.
TEST_F(ZmianaHasla, BazaBezHaslaZostajeZaszyfrowana)
{
    TFormStarter& s = Starter();
    const QString plik = folderNaBaze + QStringLiteral("/mirovel.db");
    ASSERT_TRUE(QFile::copy(QStringLiteral(MIR_BUILD_DIR "/baza/dbtemp"), plik));
    // Replaces the file chooser, so the menu action picks the copied template without a window.
    s.WybierzPlikBazy = [plik](const QString&) { return plik; };
    s.Zmiebazdanych1->trigger();
    ASSERT_EQ(PlikBazy, plik);

    // The file has no password yet, so the current password is left blank.
    ZmienHaslo(QString(), QStringLiteral("nowe123"));
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Hasło zostało zmienione!")});
    EXPECT_TRUE(mir::BazaChronionaHaslem(plik, QStringLiteral("nowe123")));
    EXPECT_TRUE(SqlcipherOtwiera(plik, QStringLiteral("nowe123")));
    // The encryption must leave nothing beside the database, such as a temporary file or the plain
    // original.
    EXPECT_EQ(QDir(folderNaBaze).entryList(QDir::Files), QStringList{QStringLiteral("mirovel.db")});
}

TEST_F(ZmianaHasla, BezPlikuBazy)
{
    TFormStarter& s = Starter();
    EXPECT_FALSE(s.Ustawhaso1->isEnabled());
    // Calling the handler directly bypasses the disabled menu item, which shows that the handler
    // checks for the missing file itself and answers with a message. No dialog answer is queued,
    // since none should open.
    s.Ustawhaso1Click();
    EXPECT_EQ(komunikaty.pokazane,
              QStringList{QStringLiteral("Nie utworzono pliku bazy danych. Wciśnij przycisk Uruchom!")});
}

}  // namespace
}  // namespace start
