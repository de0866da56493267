// The program: the application object, the data module, the start window and the message loop.
#include "data/AktualizacjaBazy.h"
#include "data/PytaniaIKomunikaty.h"
#include "data/MirovelBazaModule.h"
#include "data/RekordyPacjenta.h"
#include "data/Slowniki.h"
#include "shell/Aktualizacja.h"
#include "shell/Ustawienia.h"
#include "shell/UruchomienieModulu.h"
#include "shell/ui/MirAplikacja.h"
#include "shell/ui/Okna.h"
#include "shell/ui/Koniguratornarzedzi.h"
#include "shell/ui/TFormArchiwum.h"
#include "shell/ui/TFormStanowiska.h"
#include "shell/ui/TFormStarter.h"


#include <exception>
#include <memory>

int main(int argc, char* argv[])
{
    MirAplikacja app(argc, argv);
    // The settings loader replaces this with the program's name.
    QApplication::setApplicationDisplayName(QStringLiteral("Miirovel Lekarski"));
    QApplication::setApplicationName(QStringLiteral("Miirovel Lekarski"));
    try {
        auto dm = std::make_unique<TMirDM>();
        MirDM = dm.get();
        MirDM->AktualizacjaSchematu = [](TMirDM& baza) {
            AktualizujSchematBazy(baza);
            // Old databases may hold duplicate card numbers; then the index waits and new numbers
            // are still taken inside the insert's transaction.
            UtworzIndeksNumeruKarty(baza.ADOBazaMirovel, nullptr);
        };
        mir::HakiAktualizacjiBazy().PrzeladujSlowniki = PrzeladujSlowniki;
        mir::DodajPoWczytaniuUstawien([](Ustawienia& u) {
            UstawieniaRekordow& r = UstawieniaRekordowPacjenta();
            r.DrukujNazwyICD10 = u.DrukujNazwyICD10;
            r.TeleWizytaCheckBoxPDFProtected = u.TeleWizytaCheckBoxPDFProtected;
            r.gTeleWizytaCheckBoxPESELLiczbaCyfr = u.gTeleWizytaCheckBoxPESELLiczbaCyfr;
        });
        mir::HakiAktualizacjiBazy().Komunikat = [](const QString& tekst) {
            mir::PokazInformacje(nullptr, tekst);
        };
        // The configuration window is made on its first launch.
        mir::UstawOknoKonfiguracji([]() -> uslugi::TFormStanowiska* { return &Okno<TFormStanowiska>(); });
        {
            TFormStarter starter;
            if (!starter.ZakonczProgram) {
                starter.PokazArchiwum = [](int tryb) { TFormArchiwum::Pokaz(tryb); };
                starter.SprawdzAktualizacje = [&starter](bool zMenu) {
                    mir::SprawdzAktualizacje(zMenu, starter.ProgressBar1);
                };
                starter.PokazZmiany = [] { mir::Zmiany1Click(mir::KontekstProgramu()); };
                // The tools list is read now and written back when the windows go at exit.
                Okno<TFormKonfiguratorNarzedzi>();
                starter.show();
                app.exec();
            }
        }
        // The windows may still use the data module while they go.
        Okna::ZniszczWszystkie();
        mir::UstawOknoKonfiguracji(nullptr);
        MirDM = nullptr;
    } catch (...) {
        MirDM = nullptr;
        MirAplikacja::ZglosWyjatek(std::current_exception());
    }
    return 0;
}
