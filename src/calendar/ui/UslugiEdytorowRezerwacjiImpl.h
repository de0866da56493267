#pragma once
// The two reservation editors for the calendar and the reservation list, through the window registry.
#include "data/uslugi/UslugiRejestracji.h"

class UslugiEdytorowRezerwacjiImpl : public UslugiEdytorowRezerwacji {
public:
    uslugi::TFormRezerwacjaItem& FormRezerwacjaItem() override;
    uslugi::TFormRezerwacjaGrupowaItem& FormRezerwacjaGrupowaItem() override;
};
