#pragma once
// The program's registration services: the calendar window through the window registry.
#include "data/uslugi/UslugiRejestracji.h"

class UslugiRejestracjiImpl : public UslugiRejestracji {
public:
    uslugi::TFormRejestracjaKalendarz& FormRejestracjaKalendarz() override;
};
