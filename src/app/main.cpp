// The program: the application object, the data module, the start window and the message loop.
#include "calendar/UkladKalendarza.h"
#include "calendar/ui/UslugiRejestracjiImpl.h"
#include "data/schema/AktualizacjaBazy.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/db/MirovelBazaModule.h"
#include "data/slowniki/RekordyPacjenta.h"
#include "data/slowniki/Slowniki.h"
#include "data/util/HaszowanieQt.h"
#include "calendar/ui/UslugiEdytorowRezerwacjiImpl.h"
#include "data/uslugi/Uslugi.h"
#include "patients/DanePacjenta.h"
#include "patients/WyszukiwaniePacjentow.h"
#include "patients/KartyLojalnosciowe.h"
#include "patients/ui/UslugiPacjentowImpl.h"
#include "print/StylWydruku.h"
#include "print/TFormCreateWydruk.h"
#include "reports/RaportyBadan.h"
#include "stats/RejestracjaStatystyk.h"
#include "shell/Aktualizacja.h"
#include "shell/Ustawienia.h"
#include "shell/UruchomienieModulu.h"
#include "shell/ui/MirAplikacja.h"
#include "shell/ui/Okna.h"
#include "shell/ui/PrzygotowanieBazy.h"
#include "shell/ui/Koniguratornarzedzi.h"
#include "shell/ui/TFormArchiwum.h"
#include "shell/ui/TFormStanowiska.h"
#include "shell/ui/TFormStarter.h"
#include "shell/ui/UstawieniaProgramu.h"
#include "visits/ui/UslugiWizytImpl.h"
#include "forms/ui/TFormPodajDane.h"
#include "forms/ui/UslugiFormularzyImpl.h"
#include "ehealth/ui/UslugiEZdrowiaImpl.h"
#include "messaging/ui/UslugiWiadomosciImpl.h"
#include "print/ui/UslugiWydrukowImpl.h"
#include "stats/ui/UslugiStatystykImpl.h"
#include "signing/ui/UslugiPodpisuImpl.h"
#include "forms/ui/TFormCzynnikiZagrozenia.h"
#include "forms/ui/TFormBadanieHistoPat.h"

#include <QtWidgets/QPlainTextEdit>

#include <exception>
#include <memory>

namespace {

// The services live on main's stack: the registry must forget them before they go, on every way out.
void WyrejestrujUslugi()
{
    RejestrUslug().pacjenci = nullptr;
    RejestrUslug().wizyty = nullptr;
    RejestrUslug().edytoryRezerwacji = nullptr;
    RejestrUslug().rejestracja = nullptr;
    RejestrUslug().formularze = nullptr;
    RejestrUslug().wydruki = nullptr;
    RejestrUslug().statystyki = nullptr;
    RejestrUslug().wiadomosci = nullptr;
    RejestrUslug().ezdrowie = nullptr;
    RejestrUslug().podpisy = nullptr;
    mir::raporty::WyrejestrujRaporty();
    mir::statystyki::WyrejestrujStatystyki();
}

}  // namespace

int main(int argc, char* argv[])
{
    mir::HaszujBezRejestrowYmm();
    MirAplikacja app(argc, argv);
    // The application's title (message box captions); the settings loader replaces it with the program's
    // name. Not the display name: Qt would append that to every window caption.
    QApplication::setApplicationName(QStringLiteral("Mirovel Lekarski"));
    MirAplikacja::WczytajTlumaczeniaQt();
    try {
        auto dm = std::make_unique<TMirDM>();
        MirDM = dm.get();
        // The upgrade, then the program's own indexes: a large database that lacks them gets them once,
        // built off the user-interface thread behind a wait window.
        MirDM->AktualizacjaSchematu = mir::PrzygotujBazeProgramu;
        mir::HakiAktualizacjiBazy().PrzeladujSlowniki = PrzeladujSlowniki;
        UslugiPacjentowImpl pacjenci;
        RejestrUslug().pacjenci = &pacjenci;
        UslugiWizytImpl wizyty;
        RejestrUslug().wizyty = &wizyty;
        UslugiEdytorowRezerwacjiImpl edytoryRezerwacji;
        RejestrUslug().edytoryRezerwacji = &edytoryRezerwacji;
        UslugiRejestracjiImpl rejestracja;
        RejestrUslug().rejestracja = &rejestracja;
        UslugiFormularzyImpl formularze;
        RejestrUslug().formularze = &formularze;
        UslugiWydrukowImpl wydruki;
        RejestrUslug().wydruki = &wydruki;
        UslugiStatystykImpl statystyki;
        RejestrUslug().statystyki = &statystyki;
        UslugiWiadomosciImpl wiadomosci;
        RejestrUslug().wiadomosci = &wiadomosci;
        UslugiEZdrowiaImpl ezdrowie;
        RejestrUslug().ezdrowie = &ezdrowie;
        UslugiPodpisuImpl podpisy;
        RejestrUslug().podpisy = &podpisy;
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
        // Printouts lay out in Wine's Tahoma, which is not installed for fontconfig.
        mir::druk::ZarejestrujCzcionki();
        // The page header's lines are the settings window's header text, saved or not.
        FormCreateWydruk().ZrodloNaglowka = [] { return Okno<TFormUstawienia>().MemoNaglowek->toPlainText(); };
        FormCreateWydruk().ZrodloNaglowkaRecepty = [] { return Okno<TFormUstawienia>().PodajNaglowekRecepty(); };
        mir::raporty::ZarejestrujRaporty();
        mir::statystyki::ZarejestrujStatystyki();
        {
            TFormStarter starter;
            if (!starter.ZakonczProgram) {
                starter.PokazArchiwum = [](int tryb) { TFormArchiwum::Pokaz(tryb); };
                starter.WlaczSprawdzanieAktualizacji();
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
        WyrejestrujUslugi();
        mir::UstawOknoKonfiguracji(nullptr);
        MirDM = nullptr;
    } catch (...) {
        WyrejestrujUslugi();
        MirDM = nullptr;
        MirAplikacja::ZglosWyjatek(std::current_exception());
    }
    return 0;
}
