// Closing the program: the question, the settings, the eWUŚ logout and the temporary files.
#include "Srodowisko.h"
#include "common/PlikiTestu.h"

namespace start {
namespace {

// Each row is one complete close: a fresh secret store, the start window, one scripted answer,
// then a look at the window, the settings file, the logout and the temporary file.
TEST_F(SrodowiskoStartu, ZamykanieProgramu)
{
    struct Przypadek {
        const char* opis;
        bool pominZapis;
        bool tak;
        bool zamyka;
        bool zapisuje;
    };
    // Whether the window closes follows the answer alone, while writing also needs
    // PominZapisUstawien to be off: row three answers yes and closes, yet leaves no settings file.
    const Przypadek przypadki[] = {
        {"Tak", false, true, true, true},
        {"Nie lub Anuluj", false, false, false, false},
        {"Tak po przeniesieniu ustawień", true, true, true, false},
        {"Nie lub Anuluj po przeniesieniu ustawień", true, false, false, false},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // The file's existence after the close stands for "this close wrote it", so what row one
        // wrote has to go before row two expects none.
        QFile::remove(Sciezka(QStringLiteral("config/vantiro/mirovel/mirovel.ini")));
        // UstawSejf takes ownership through the unique_ptr; the raw pointer is kept just to read
        // the entries at the end of the row.
        auto* sejf = new mir::InMemorySecretStore;
        mir::UstawSejf(std::unique_ptr<mir::SecretStore>(sejf));
        TFormStarter& s = Starter();
        s.PominZapisUstawien = p.pominZapis;
        // Set after Starter(), because the start loads Ust from the settings file and would
        // overwrite values put there earlier.
        Ust.BazaHaslo = QStringLiteral("sekret1");
        Ust.NazwaPoradni = QStringLiteral("Poradnia Testowa");
        const QString tymczasowy = FolderProgramu() + QStringLiteral("file_temp_1234.tmp");
        {
            // The inner block ends the life of f, so the file exists and is closed before the
            // program gets to delete it.
            QFile f(tymczasowy);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        // Cleared after the start, so that the counts below cover the close alone.
        uslugi->wywolania.clear();
        komunikaty.pytania.clear();
        komunikaty.odpowiedzi = {p.tak};

        s.show();
        // close() returns false when the window refuses the close event, and the window then stays
        // visible.
        EXPECT_EQ(s.close(), p.zamyka);
        EXPECT_EQ(s.isVisible(), !p.zamyka);
        EXPECT_EQ(komunikaty.pytania, QStringList{QStringLiteral("Czy zamknąć program?")});
        EXPECT_EQ(QFileInfo::exists(PlikUstawien), p.zapisuje);
        // The logout goes with the end of the program and not with the saving: row three logs out
        // once although it writes no settings.
        EXPECT_EQ(uslugi->Wywolania(QStringLiteral("eWUS::Wyloguj")).size(), p.zamyka ? 1 : 0);
        // The temporary files go only when the program really ends.
        EXPECT_EQ(QFileInfo::exists(tymczasowy), !p.zamyka);
        if (p.zapisuje) {
            const mir::PlikIni ini(PlikUstawien);
            EXPECT_EQ(ini.CzytajTekst(QStringLiteral("Ustawienia"), QStringLiteral("NazwaPoradni"), QString()),
                      QStringLiteral("Poradnia Testowa"));
            // The database password goes to the secret store, never into the file.
            EXPECT_FALSE(ini.IstniejeKlucz(QStringLiteral("Ustawienia"), QStringLiteral("BazaHaslo")));
            EXPECT_TRUE(sejf->Wpisy().values().contains(QStringLiteral("sekret1")));
        }
        // After a refused close the window is still shown; hide() takes it away without a close
        // event, so the question isn't asked again.
        s.hide();
        QFile::remove(tymczasowy);
    }
}

// A close that cannot keep what it should still ends the program, but says so in Polish.
TEST_F(SrodowiskoStartu, ZamykanieZglaszaCzegoNieZapisano)
{
    struct Przypadek {
        const char* opis;
        bool brakFolderu;  // the settings file's folder is gone (removed by another program, a lost mount)
        bool sejfDziala;
        QStringList fragmenty;  // what the one message must say; none: no message
    };
    const QString nieZapisano = QStringLiteral("Nie udało się zapisać ustawień programu.");
    const QString hasloBazy = QStringLiteral("- hasło do bazy danych");
    // The two failures are independent, and the last row has both: they must share one message,
    // which the size check below enforces.
    const Przypadek przypadki[] = {
        {"all kept", false, true, {}},
        {"settings folder gone", true, true, {nieZapisano, QStringLiteral("Folder nie istnieje.")}},
        {"keyring fails", false, false, {hasloBazy}},
        {"both", true, false, {nieZapisano, hasloBazy}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        auto* sejf = new mir::InMemorySecretStore;
        sejf->UstawDostepny(p.sejfDziala);
        mir::UstawSejf(std::unique_ptr<mir::SecretStore>(sejf));
        TFormStarter& s = Starter();
        // Removed after the start, so a file found at the end of the row was written by the close.
        QFile::remove(PlikUstawien);
        const QString folder = QFileInfo(PlikUstawien).path();
        // The folder disappears while the program is running, not before the start. It is renamed
        // rather than deleted so that the row can put it back.
        if (p.brakFolderu) {
            ASSERT_TRUE(QDir().rename(folder, folder + QStringLiteral("_gdzie_indziej")));
        }
        // With the flag set the close would skip the write, and there would be no failed save to
        // report.
        s.PominZapisUstawien = false;
        Ust.BazaHaslo = QStringLiteral("sekret1");
        uslugi->wywolania.clear();
        komunikaty.pokazane.clear();
        komunikaty.odpowiedzi = {true};

        s.show();
        EXPECT_TRUE(s.close());
        EXPECT_EQ(uslugi->Wywolania(QStringLiteral("eWUS::Wyloguj")).size(), 1);
        if (p.fragmenty.isEmpty()) {
            EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join(u'|').toStdString();
        } else {
            ASSERT_EQ(komunikaty.pokazane.size(), 1);
            for (const QString& f : p.fragmenty)
                EXPECT_TRUE(komunikaty.pokazane[0].contains(f)) << komunikaty.pokazane[0].toStdString();
            EXPECT_FALSE(komunikaty.pokazane[0].contains(QStringLiteral("sekret1")));
        }
        // A failing keyring doesn't hold up the rest: row three still gets its settings file, just
        // without the password.
        EXPECT_EQ(QFileInfo::exists(PlikUstawien), !p.brakFolderu);
        EXPECT_FALSE(wspolne::Czytaj(PlikUstawien).contains("sekret1"));
        if (p.brakFolderu) {
            EXPECT_FALSE(QFileInfo::exists(folder)) << "nothing is created in its place";
            // The next row needs the folder in its old place, and the rename would fail if the
            // close had created a new one there.
            ASSERT_TRUE(QDir().rename(folder + QStringLiteral("_gdzie_indziej"), folder));
        }
        s.hide();
    }
}

// Passwords an older settings file holds in the clear: with a keyring they leave the file as the program starts,
// not only at the close; without one they stay there, and the message at the close names them and the file
// rather than saying that the settings file holds no passwords.
TEST_F(SrodowiskoStartu, HaslaZeStaregoPlikuUstawien)
{
    const QString ini = Sciezka(QStringLiteral("config/vantiro/mirovel/mirovel.ini"));
    const QString nieZapamietano = QStringLiteral("Systemowy magazyn haseł jest niedostępny. Nie zapamiętano:\n");
    const QString wPliku = QStringLiteral("Plik ustawień z wcześniejszej wersji programu nadal przechowuje jawnym "
                                          "tekstem:\n- hasło do bazy danych\nPlik: %1\nProgram przeniesie je do "
                                          "systemowego magazynu haseł i usunie z tego pliku, gdy magazyn będzie "
                                          "dostępny; do tego czasu może je odczytać każdy, kto ma dostęp do pliku.")
                               .arg(ini);
    struct Przypadek {
        const char* opis;
        bool sejfDziala;
        QString nowyEwus;   // typed during the run, never in the file
        bool wPlikuPoStarcie;
        QString komunikat;  // at the close; "" none
    };
    // The closing paragraph of row three is there for the eWUŚ password alone, which was never in
    // the file. In row two the one password not remembered is still in the file, so that paragraph
    // is left out.
    const Przypadek przypadki[] = {
        {"keyring", true, {}, false, {}},
        {"no keyring", false, {}, true, nieZapamietano + QStringLiteral("- hasło do bazy danych\n\n") + wPliku},
        {"no keyring, one more typed during the run", false, QStringLiteral("ewus-sekret"), true,
         nieZapamietano + QStringLiteral("- hasło do systemu eWUŚ\n- hasło do bazy danych\n\n") + wPliku
             + QStringLiteral("\n\nPozostałych haseł program nie zapisuje w pliku ustawień, więc po ponownym "
                              "uruchomieniu programu trzeba je wpisać jeszcze raz.")},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(ini).path()));
        // SMTPPassSave=0 marks the mail password as one not to keep, unlike the database password.
        // NazwaPoradni is the control: it must survive when the start takes passwords out of the
        // file.
        wspolne::Zapisz(ini, "[Ustawienia]\nBazaHaslo=stare-sekret\nNazwaPoradni=Poradnia\n"
                             "[Poczta]\nSMTPPass=smtp-sekret\nSMTPPassSave=0\n");
        auto* sejf = new mir::InMemorySecretStore;
        sejf->UstawDostepny(p.sejfDziala);
        mir::UstawSejf(std::unique_ptr<mir::SecretStore>(sejf));
        TFormStarter& s = Starter();
        // The checks below read ini, so they mean something only if the program uses that same
        // path.
        ASSERT_EQ(PlikUstawien, ini);
        EXPECT_EQ(Ust.BazaHaslo, QStringLiteral("stare-sekret"));
        // Read before the close, which writes the settings too; otherwise a password removed only
        // then would pass as removed at the start.
        const QByteArray poStarcie = wspolne::Czytaj(ini);
        EXPECT_EQ(poStarcie.contains("stare-sekret"), p.wPlikuPoStarcie);
        EXPECT_FALSE(poStarcie.contains("smtp-sekret")) << "not to be remembered: it just goes";
        EXPECT_TRUE(poStarcie.contains("NazwaPoradni=Poradnia"));
        // For a missing key value() gives an empty QString, so without a keyring this expects that
        // nothing was stored.
        EXPECT_EQ(sejf->Wpisy().value(QStringLiteral("Ustawienia/BazaHaslo")),
                  p.sejfDziala ? QStringLiteral("stare-sekret") : QString());
        EXPECT_FALSE(sejf->Wpisy().contains(QStringLiteral("Poczta/SMTPPass")));

        // Empty in the first two rows, which leaves no eWUŚ password to report.
        Ust.gEwusHaslo = p.nowyEwus;
        komunikaty.pokazane.clear();
        komunikaty.odpowiedzi = {true};
        s.show();
        EXPECT_TRUE(s.close());
        EXPECT_EQ(komunikaty.pokazane, p.komunikat.isEmpty() ? QStringList() : QStringList{p.komunikat});
        EXPECT_FALSE(wspolne::Czytaj(ini).contains("ewus-sekret"));
        s.hide();
    }
}

}  // namespace
}  // namespace start
