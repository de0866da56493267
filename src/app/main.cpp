// The program: the application object, the data module, the start window and the message loop.
#include "app/ui/UslugiProgramu.h"
#include "data/db/MirovelBazaModule.h"
#include "data/util/HaszowanieQt.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "forms/ui/TFormBadanieHistoPat.h"
#include "forms/ui/TFormCzynnikiZagrozenia.h"
#include "forms/ui/TFormPodajDane.h"
#include "shell/ui/Koniguratornarzedzi.h"
#include "shell/ui/MirAplikacja.h"
#include "shell/ui/Okna.h"
#include "shell/ui/TFormStarter.h"

#include <exception>
#include <memory>
#include <optional>

int main(int argc, char* argv[])
{
    mir::HaszujBezRejestrowYmm();
    MirAplikacja app(argc, argv);
    // The application's title (message box captions); the settings loader replaces it with the program's
    // name. Not the display name: Qt would append that to every window caption.
    QApplication::setApplicationName(QStringLiteral("Mirovel Lekarski"));
    MirAplikacja::WczytajTlumaczeniaQt();
    // The services live on main's stack: the registry forgets them before they go, on every way out.
    std::optional<mir::UslugiProgramu> uslugi;
    try {
        auto dm = std::make_unique<TMirDM>();
        MirDM = dm.get();
        uslugi.emplace();
        // A part of the program that did not register stops the start here, by name, rather than
        // surfacing later as a command that does nothing.
        if (const QStringList brak = mir::BrakujaceUslugi(); !brak.isEmpty()) {
            mir::PokazBladKrytyczny(nullptr, mir::KomunikatBrakujacychUslug(brak));
            uslugi.reset();
            MirDM = nullptr;
            return 1;
        }
        {
            TFormStarter starter;
            if (!starter.ZakonczProgram) {
                mir::UslugiProgramu::PolaczOknoStartowe(starter);
                if (const QStringList brak = mir::BrakujaceUslugi(starter); !brak.isEmpty()) {
                    mir::PokazBladKrytyczny(nullptr, mir::KomunikatBrakujacychUslug(brak));
                    starter.ZakonczProgram = true;
                }
            }
            if (!starter.ZakonczProgram) {
                // The tools list is read now and written back when the windows go at exit.
                Okno<TFormKonfiguratorNarzedzi>();
                // The examination forms' calculator lives from the start, keeping its inputs between uses.
                Okno<TFormPodajDane>();
                Okno<TFormCzynnikiZagrozenia>();
                // The histopathology card's lists are offered from the start.
                Okno<TFormBadanieHistoPat>();
                starter.show();
                app.exec();
            }
        }
        // The windows may still use the data module while they go.
        Okna::ZniszczWszystkie();
        uslugi.reset();
        MirDM = nullptr;
    } catch (...) {
        uslugi.reset();
        MirDM = nullptr;
        MirAplikacja::ZglosWyjatek(std::current_exception());
    }
    return 0;
}
