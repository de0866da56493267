#pragma once
// The program's registration services: the calendar, the lists and the person picker through the window
// registry.
#include "data/uslugi/UslugiRejestracji.h"

class UslugiRejestracjiImpl : public UslugiRejestracji {
public:
    uslugi::TFormRejestracjaKalendarz& FormRejestracjaKalendarz() override;
    uslugi::TFormRejestracjaLista& FormRejestracjaLista() override;
    uslugi::TFormRejestracjaListaZdalna& FormRejestracjaListaZdalna() override;
    uslugi::TFormRezerwacjaWyborOsoby& FormRezerwacjaWyborOsoby() override;
};
