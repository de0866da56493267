#include "shell/UstawieniaEWUS.h"

#include "data/util/Teksty.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiEZdrowia.h"
#include "shell/Ustawienia.h"

namespace mir {

void PrzekazUstawieniaEWUS(const Ustawienia& u, uslugi::eWUS& klient)
{
    DaneLogowaniaEWUS nowe;
    nowe.Login = u.gEwusUser;
    nowe.Domena = u.gEwusDomain;
    nowe.TypUzytkownika = u.gEwusType;
    nowe.IdentyfikatorUzytkownika = u.gEwusidWSD;
    nowe.Haslo = u.gEwusHaslo;
    nowe.Wersja3 = u.gEwusWersja3;
    nowe.SekretTOTP = PrzytnijOdstepy(u.gEwusMFASecret);
    nowe.MFA = u.gEwusMFA;
    // The platform follows the login; comparing the client's platform with the hidden "Platforma testowa"
    // box instead made every save with a "TEST" login count as a change and log the client out.
    const bool testowa = EwusPlatformaTestowa(u.gEwusUser);
    const DaneLogowaniaEWUS stare = klient.DaneLogowania();
    const bool zmieniono = klient.PlatformaTestowa() != testowa || stare.Login != nowe.Login
                           || stare.Domena != nowe.Domena || stare.TypUzytkownika != nowe.TypUzytkownika
                           || stare.IdentyfikatorUzytkownika != nowe.IdentyfikatorUzytkownika
                           || stare.Haslo != nowe.Haslo || stare.Wersja3 != nowe.Wersja3 || stare.MFA != nowe.MFA;
    klient.UstawDaneLogowania(nowe);
    klient.UstawPlatforme(testowa, zmieniono);
}

void PrzekazUstawieniaEWUS(const Ustawienia& u)
{
    PrzekazUstawieniaEWUS(u, RejestrUslug().ezdrowie->KlientEWUS());
}

}  // namespace mir
