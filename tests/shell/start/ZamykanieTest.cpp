// Closing the program: the question, the settings, the eWUŚ logout and the temporary files.
#include "Srodowisko.h"
#include "common/PlikiTestu.h"

namespace start {
namespace {

TEST_F(SrodowiskoStartu, ZamykanieProgramu)
{
    struct Przypadek {
        const char* opis;
        bool pominZapis;
        bool tak;
        bool zamyka;
        bool zapisuje;
    };
    const Przypadek przypadki[] = {
        {"Tak", false, true, true, true},
        {"Nie lub Anuluj", false, false, false, false},
        {"Tak po przeniesieniu ustawień", true, true, true, false},
        {"Nie lub Anuluj po przeniesieniu ustawień", true, false, false, false},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        QFile::remove(Sciezka(QStringLiteral("config/vantiro/mirovel/mirovel.ini")));
        auto* sejf = new mir::InMemorySecretStore;
        mir::UstawSejf(std::unique_ptr<mir::SecretStore>(sejf));
        TFormStarter& s = Starter();
        s.PominZapisUstawien = p.pominZapis;
        Ust.BazaHaslo = QStringLiteral("sekret1");
        Ust.NazwaPoradni = QStringLiteral("Poradnia Testowa");
        const QString tymczasowy = FolderProgramu() + QStringLiteral("file_temp_1234.tmp");
        {
            QFile f(tymczasowy);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        uslugi->wywolania.clear();
        komunikaty.pytania.clear();
        komunikaty.odpowiedzi = {p.tak};

        s.show();
        EXPECT_EQ(s.close(), p.zamyka);
        EXPECT_EQ(s.isVisible(), !p.zamyka);
        EXPECT_EQ(komunikaty.pytania, QStringList{QStringLiteral("Czy zamknąć program?")});
        EXPECT_EQ(QFileInfo::exists(PlikUstawien), p.zapisuje);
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
        QFile::remove(PlikUstawien);
        const QString folder = QFileInfo(PlikUstawien).path();
        if (p.brakFolderu) {
            ASSERT_TRUE(QDir().rename(folder, folder + QStringLiteral("_gdzie_indziej")));
        }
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
        EXPECT_EQ(QFileInfo::exists(PlikUstawien), !p.brakFolderu);
        EXPECT_FALSE(wspolne::Czytaj(PlikUstawien).contains("sekret1"));
        if (p.brakFolderu) {
            EXPECT_FALSE(QFileInfo::exists(folder)) << "nothing is created in its place";
            ASSERT_TRUE(QDir().rename(folder + QStringLiteral("_gdzie_indziej"), folder));
        }
        s.hide();
    }
}

}  // namespace
}  // namespace start
