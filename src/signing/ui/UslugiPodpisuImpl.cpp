#include "signing/ui/UslugiPodpisuImpl.h"

#include "data/widgets/PytaniaIKomunikaty.h"
#include "shell/Ustawienia.h"

UslugaSignTab::UslugaSignTab(mir::PytaniaIKomunikaty* komunikaty) : komunikaty_(komunikaty), klient_(komunikaty) {}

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

int UslugaSignTab::ShowModal()
{
    mir::KomunikatyLubOkienne(komunikaty_).Pokaz(QStringLiteral("Moduł nie jest jeszcze dostępny."));
    return 0;
}
