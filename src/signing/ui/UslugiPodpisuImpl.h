#pragma once
// The program's signing services: the one signing-service client, answering the start and configuration
// windows, and the signing status window that follows one document through it (made on first use).
#include "data/uslugi/UslugiPodpisu.h"
#include "signing/UnitSignOnTabApi.h"
#include "signing/ui/Unitdokumentdowolny.h"

#include <memory>

class TFormSignOnTab;

namespace mir {
class PytaniaIKomunikaty;
}

/// The client behind the services' interface.
class UslugaSignTab : public uslugi::TFormSignTab {
public:
    explicit UslugaSignTab(mir::PytaniaIKomunikaty* komunikaty = nullptr);
    ~UslugaSignTab() override;

    void UstawTrybBiometrii(int tryb) override;
    /// Also takes the settings' extra CA file ([Siec] PlikCA) as it stands now.
    void UstawSerwer(const QString& serwer, const QString& clientId, const QString& clientSecret) override;
    void UstawUzytkownika(const QString& nazwa, const QString& id) override;
    bool PobierzUrzadzenia(UTILStrStrList& lista) override;
    bool Widoczne() const override;
    bool JestAktywneZadanie() override { return !klient_.IdZadania.isEmpty(); }
    int ShowModal() override;

    ::TFormSignTab& Klient() { return klient_; }
    /// The status window, with the settings' default device, the patient's documentation and the shell.
    TFormSignOnTab& Okno();

private:
    mir::PytaniaIKomunikaty* komunikaty_;
    ::TFormSignTab klient_;
    std::unique_ptr<TFormSignOnTab> okno_;
};

class UslugiPodpisuImpl : public UslugiPodpisu {
public:
    explicit UslugiPodpisuImpl(mir::PytaniaIKomunikaty* komunikaty = nullptr) : signTab_(komunikaty) {}
    uslugi::TFormSignTab& FormSignTab() override { return signTab_; }
    uslugi::FormularzWpisu* FormDokumentOgolny() override { return &FormDokumentOgolnyProgramu(); }
    uslugi::FormularzWpisu* FormUpowaznienie() override;
    UslugaSignTab& SignTab() { return signTab_; }

private:
    UslugaSignTab signTab_;
};

/// The program's signing status window (the registered signing services are the program's).
TFormSignOnTab& OknoSignOnTabProgramu();
