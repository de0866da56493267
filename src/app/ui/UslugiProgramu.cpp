/*
 * Fills the program's service registry and callback slots in one constructor and clears the
 * registry again in the destructor. The service objects sit in one private struct and the registry
 * holds only plain pointers into it, so the lifetime of this object bounds the use of the
 * services. Two check functions then read the same registry and slots and return the names of
 * empty ones, which a third function turns into the message shown to the user. The constructor has
 * to run before the first check, and the start window is wired separately, before its own check.
 */
#include "app/ui/UslugiProgramu.h"

#include "calendar/ui/UslugiEdytorowRezerwacjiImpl.h"
#include "calendar/ui/UslugiRejestracjiImpl.h"
#include "data/db/MirovelBazaModule.h"
#include "data/schema/AktualizacjaBazy.h"
#include "data/slowniki/RekordyPacjenta.h"
#include "data/slowniki/Slowniki.h"
#include "data/uslugi/Uslugi.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "ehealth/ui/UslugiEZdrowiaImpl.h"
#include "forms/ui/UslugiFormularzyImpl.h"
#include "messaging/ui/UslugiWiadomosciImpl.h"
#include "patients/ui/UslugiPacjentowImpl.h"
#include "print/BudowniczowieZewnetrzni.h"
#include "print/StylWydruku.h"
#include "print/TFormCreateWydruk.h"
#include "print/ui/UslugiWydrukowImpl.h"
#include "reports/RaportyBadan.h"
#include "shell/Ustawienia.h"
#include "shell/UruchomienieModulu.h"
#include "shell/ui/Okna.h"
#include "shell/ui/PrzygotowanieBazy.h"
#include "shell/ui/TFormArchiwum.h"
#include "shell/ui/TFormStanowiska.h"
#include "shell/ui/TFormStarter.h"
#include "shell/ui/UstawieniaProgramu.h"
#include "signing/ui/UslugiPodpisuImpl.h"
#include "stats/RejestracjaStatystyk.h"
#include "stats/ui/UslugiStatystykImpl.h"
#include "visits/ui/UslugiWizytImpl.h"

#include <QtWidgets/QPlainTextEdit>

namespace mir {

namespace {

// Takes the presence test as a bool, so pointers, callbacks and plain conditions can be reported
// alike.
void DopiszJesliBrak(QStringList& brak, const char* nazwa, bool jest)
{
    if (!jest)
        brak.append(QString::fromLatin1(nazwa));
}

}  // namespace

// The registry points straight at these members, so the struct stays at one heap address from
// construction to destruction. Members are built in the order written and destroyed in reverse.
struct UslugiProgramu::Obiekty {
    UslugiPacjentowImpl pacjenci;
    UslugiWizytImpl wizyty;
    UslugiEdytorowRezerwacjiImpl edytoryRezerwacji;
    UslugiRejestracjiImpl rejestracja;
    UslugiFormularzyImpl formularze;
    UslugiWydrukowImpl wydruki;
    UslugiStatystykImpl statystyki;
    UslugiWiadomosciImpl wiadomosci;
    UslugiEZdrowiaImpl ezdrowie;
    UslugiPodpisuImpl podpisy;
};

// The service objects exist before the body runs, so the addresses handed to the registry below
// are already valid. The data module is optional here: without one the schema upgrade is simply
// not attached.
UslugiProgramu::UslugiProgramu() : m_obiekty(std::make_unique<Obiekty>())
{
    // The upgrade, then the program's own indexes: a large database that lacks them gets them once,
    // built off the user-interface thread behind a wait window.
    if (MirDM)
        MirDM->AktualizacjaSchematu = PrzygotujBazeProgramu;
    HakiAktualizacjiBazy().PrzeladujSlowniki = PrzeladujSlowniki;
    HakiAktualizacjiBazy().Komunikat = [](const QString& tekst) { PokazInformacje(nullptr, tekst); };

    // A reference to the shared registry, not a copy: the assignments below take effect for
    // everyone who reads it. The registry does not own what it points to.
    Uslugi& u = RejestrUslug();
    u.pacjenci = &m_obiekty->pacjenci;
    u.wizyty = &m_obiekty->wizyty;
    u.edytoryRezerwacji = &m_obiekty->edytoryRezerwacji;
    u.rejestracja = &m_obiekty->rejestracja;
    u.formularze = &m_obiekty->formularze;
    u.wydruki = &m_obiekty->wydruki;
    u.statystyki = &m_obiekty->statystyki;
    u.wiadomosci = &m_obiekty->wiadomosci;
    u.ezdrowie = &m_obiekty->ezdrowie;
    u.podpisy = &m_obiekty->podpisy;

    // Copies three values from the settings into the patient records' own settings, so that code
    // can read them without knowing the type Ustawienia. A new setting the records need has to be
    // added to this copy too.
    DodajPoWczytaniuUstawien([](Ustawienia& ust) {
        UstawieniaRekordow& r = UstawieniaRekordowPacjenta();
        r.DrukujNazwyICD10 = ust.DrukujNazwyICD10;
        r.TeleWizytaCheckBoxPDFProtected = ust.TeleWizytaCheckBoxPDFProtected;
        r.gTeleWizytaCheckBoxPESELLiczbaCyfr = ust.gTeleWizytaCheckBoxPESELLiczbaCyfr;
    });
    // The configuration window is made on its first launch.
    UstawOknoKonfiguracji([]() -> uslugi::TFormStanowiska* { return &Okno<TFormStanowiska>(); });
    // Printouts lay out in Wine's Tahoma, which is not installed for fontconfig.
    druk::ZarejestrujCzcionki();
    // The page header's lines are the settings window's header text, saved or not.
    FormCreateWydruk().ZrodloNaglowka = [] { return Okno<TFormUstawienia>().MemoNaglowek->toPlainText(); };
    // The window is looked up when the header is asked for, not when the callback is stored, so
    // registering does not touch the settings window.
    FormCreateWydruk().ZrodloNaglowkaRecepty = [] { return Okno<TFormUstawienia>().PodajNaglowekRecepty(); };
    raporty::ZarejestrujRaporty();
    statystyki::ZarejestrujStatystyki();
}

// The body runs before m_obiekty is destroyed, so the registry is emptied while the services it
// points to still exist.
UslugiProgramu::~UslugiProgramu()
{
    // The services go with this object: nothing may find them in the registry afterwards.
    RejestrUslug() = Uslugi{};
    // Undoes the report and statistics registrations made at the end of the constructor.
    raporty::WyrejestrujRaporty();
    statystyki::WyrejestrujStatystyki();
    FormCreateWydruk().ZrodloNaglowka = nullptr;
    FormCreateWydruk().ZrodloNaglowkaRecepty = nullptr;
    UstawOknoKonfiguracji(nullptr);
}

// Must run before BrakujaceUslugi(starter), which reports PokazArchiwum as missing until it is
// assigned here.
void UslugiProgramu::PolaczOknoStartowe(TFormStarter& starter)
{
    starter.PokazArchiwum = [](int tryb) { TFormArchiwum::Pokaz(tryb); };
    starter.WlaczSprawdzanieAktualizacji();
}

// Gathers all missing names instead of stopping at the first, so one message can list the whole
// set. A service added to the registry needs its own line here, or its absence goes unnoticed.
QStringList BrakujaceUslugi()
{
    QStringList brak;
    const auto sprawdz = [&brak](const char* nazwa, bool jest) { DopiszJesliBrak(brak, nazwa, jest); };
    const Uslugi& u = RejestrUslug();
    sprawdz("UslugiPacjentow", u.pacjenci);
    sprawdz("UslugiWizyt", u.wizyty);
    sprawdz("UslugiEdytorowRezerwacji", u.edytoryRezerwacji);
    sprawdz("UslugiRejestracji", u.rejestracja);
    sprawdz("UslugiFormularzy", u.formularze);
    sprawdz("UslugiWydrukow", u.wydruki);
    sprawdz("UslugiStatystyk", u.statystyki);
    sprawdz("UslugiWiadomosci", u.wiadomosci);
    sprawdz("UslugiEZdrowia", u.ezdrowie);
    sprawdz("UslugiPodpisu", u.podpisy);
    // Without a data module there is nothing to attach the upgrade to, so that case counts as
    // present. With one, an empty callback is reported.
    sprawdz("TMirDM::AktualizacjaSchematu", !MirDM || MirDM->AktualizacjaSchematu);
    sprawdz("HakiAktualizacji::PrzeladujSlowniki", bool(HakiAktualizacjiBazy().PrzeladujSlowniki));
    sprawdz("HakiAktualizacji::Komunikat", bool(HakiAktualizacjiBazy().Komunikat));
    sprawdz("OknoKonfiguracji", JestOknoKonfiguracji());
    sprawdz("TFormCreateWydruk::ZrodloNaglowka", bool(FormCreateWydruk().ZrodloNaglowka));
    sprawdz("TFormCreateWydruk::ZrodloNaglowkaRecepty", bool(FormCreateWydruk().ZrodloNaglowkaRecepty));
    // None of the constructor's own assignments fills this slot, yet the start depends on it all
    // the same.
    sprawdz("TFormCreateWydruk::ZrodloPodgladu", bool(FormCreateWydruk().ZrodloPodgladu));
    // The print builders report their own missing names, which are appended to the same list.
    brak += druk::BrakujacyBudowniczowie();
    return brak;
}

// Separate from the general check because these callbacks belong to a window object, which has to
// exist first.
QStringList BrakujaceUslugi(const TFormStarter& starter)
{
    QStringList brak;
    const auto sprawdz = [&brak](const char* nazwa, bool jest) { DopiszJesliBrak(brak, nazwa, jest); };
    sprawdz("TFormStarter::PokazArchiwum", bool(starter.PokazArchiwum));
    sprawdz("TFormStarter::SprawdzAktualizacje", bool(starter.SprawdzAktualizacje));
    sprawdz("TFormStarter::PokazZmiany", bool(starter.PokazZmiany));
    sprawdz("TFormStarter::OtworzStrone", bool(starter.OtworzStrone));
    return brak;
}

QString KomunikatBrakujacychUslug(const QStringList& brakujace)
{
    return QStringLiteral("Program nie może zostać uruchomiony: brakuje części programu (%1).")
        .arg(brakujace.join(QStringLiteral(", ")));
}

}  // namespace mir
