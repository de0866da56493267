/*
 * Passes the signing service's settings to one client and builds, on first request, the status
 * window that works on that same client. The window reaches the rest of the program through
 * callbacks: the default device in the global settings, the patient's documentation through the
 * print services, files through the shell. OknoSignOnTabProgramu finds the window through the
 * service registry, so the signing services must be registered before it is called.
 */
#include "signing/ui/UslugiPodpisuImpl.h"

#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiWydrukow.h"
#include "data/util/Pliki.h"
#include "shell/StronyWWW.h"
#include "shell/Ustawienia.h"
#include "signing/ui/UnitSignOnTab.h"
#include "signing/ui/UpowanienieUnit1.h"

UslugaSignTab::UslugaSignTab(mir::PytaniaIKomunikaty* komunikaty) : komunikaty_(komunikaty), klient_(komunikaty) {}

UslugaSignTab::~UslugaSignTab() = default;

void UslugaSignTab::UstawTrybBiometrii(int tryb) { klient_.TrybBiometrii = tryb; }

void UslugaSignTab::UstawSerwer(const QString& serwer, const QString& clientId, const QString& clientSecret)
{
    mir::UstawieniaSieci siec;
    siec.plikCA = Ust.PlikCA;
    klient_.UstawSiec(siec);
    klient_.UstawSerwer(serwer, clientId, clientSecret);
}

void UslugaSignTab::UstawUzytkownika(const QString& nazwa, const QString& id) { klient_.UstawUzytkownika(nazwa, id); }

bool UslugaSignTab::PobierzUrzadzenia(UTILStrStrList& lista) { return klient_.PobierzUrzadzenia(lista); }

// Asking does not build the window: before its first use the answer is false.
bool UslugaSignTab::Widoczne() const { return okno_ && okno_->isVisible(); }

int UslugaSignTab::ShowModal() { return Okno().ShowModal(); }

TFormSignOnTab& UslugaSignTab::Okno()
{
    if (okno_)
        return *okno_;
    okno_ = std::make_unique<TFormSignOnTab>(klient_, komunikaty_);
    StanSignOnTab& s = okno_->Stan();
    s.CzytajUrzadzenie = [] { return std::make_pair(Ust.UserName, Ust.UserID); };
    s.ZapiszUrzadzenie = [](const QString& nazwa, const QString& id) {
        Ust.UserName = nazwa;
        Ust.UserID = id;
        ZapiszUstawienia();
    };
    s.DodajDoDokumentacji = [this](const QString& opis, const QString& plik, int idWizyty, int idPacjenta) {
        UslugiWydrukow* w = RejestrUslug().wydruki;
        uslugi::TFormCreateWydruk& f = w->FormCreateWydruk();
        const int id = f.DodajDoDokumentacji(opis, plik, idWizyty, idPacjenta);
        // On -1 the flag stays as it was, and the caller gets the -1 back.
        if (id != -1)
            f.DodanoDoDokumentacji = true;
        return id;
    };
    s.OtworzPlik = [this](const QString& plik) { mir::OtworzPlikLubLink(plik, komunikaty_); };
    return *okno_;
}

TFormSignOnTab& OknoSignOnTabProgramu()
{
    // The reference cast throws std::bad_cast if the registered services are of another class.
    return dynamic_cast<UslugiPodpisuImpl&>(*RejestrUslug().podpisy).SignTab().Okno();
}

uslugi::FormularzWpisu* UslugiPodpisuImpl::FormUpowaznienie() { return &FormUpowaznieniaProgramu(); }
