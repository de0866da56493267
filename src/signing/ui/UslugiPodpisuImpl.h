#pragma once
// The program's signing services: the one signing-service client, answering the start and configuration
// windows. Until the signing status window is built, it is never on screen, holds no request, and showing
// it says that the module is not available.
#include "data/uslugi/UslugiPodpisu.h"
#include "signing/UnitSignOnTabApi.h"
#include "signing/ui/Unitdokumentdowolny.h"

namespace mir {
class PytaniaIKomunikaty;
}

/// The client behind the services' interface.
class UslugaSignTab : public uslugi::TFormSignTab {
public:
    explicit UslugaSignTab(mir::PytaniaIKomunikaty* komunikaty = nullptr);

    void UstawTrybBiometrii(int tryb) override;
    /// Also takes the settings' extra CA file ([Siec] PlikCA) as it stands now.
    void UstawSerwer(const QString& serwer, const QString& clientId, const QString& clientSecret) override;
    void UstawUzytkownika(const QString& nazwa, const QString& id) override;
    bool PobierzUrzadzenia(UTILStrStrList& lista) override;
    bool Widoczne() const override { return false; }
    bool JestAktywneZadanie() override { return false; }
    int ShowModal() override;

    ::TFormSignTab& Klient() { return klient_; }

private:
    mir::PytaniaIKomunikaty* komunikaty_;
    ::TFormSignTab klient_;
};

class UslugiPodpisuImpl : public UslugiPodpisu {
public:
    explicit UslugiPodpisuImpl(mir::PytaniaIKomunikaty* komunikaty = nullptr) : signTab_(komunikaty) {}
    uslugi::TFormSignTab& FormSignTab() override { return signTab_; }
    uslugi::FormularzWpisu* FormDokumentOgolny() override { return &FormDokumentOgolnyProgramu(); }
    UslugaSignTab& SignTab() { return signTab_; }

private:
    UslugaSignTab signTab_;
};
