// Closing the program: the question, the settings, the eWUŚ logout and the temporary files.
#include "Srodowisko.h"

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

}  // namespace
}  // namespace start
