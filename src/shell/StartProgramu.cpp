/*
 * Sets the locale before the folders, and reads the settings only when preparing the folders did
 * not ask to end.
 */
#include "shell/StartProgramu.h"

#include "shell/Globalne.h"
#include "shell/Ustawienia.h"

namespace mir {

WynikStartu StartProgramu()
{
    WynikStartu wynik;
    UstawLokalizacje();
    wynik.Uklad = ObliczFoldery(WejscieSystemowe());
    wynik.Foldery = PrzygotujFoldery(wynik.Uklad);
    if (!wynik.Foldery.Zakoncz)
        WczytajUstawienia();
    return wynik;
}

}  // namespace mir
