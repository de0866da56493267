#pragma once
// The program's visit-editor services: the dictionary dialog and the spell checker.
#include "data/uslugi/UslugiWizyt.h"

class UslugiWizytImpl : public UslugiWizyt {
public:
    /// Nothing yet: the program has no visit window.
    void UtworzFormDaneWizyty() override;
    uslugi::TFormSlownikWybor& FormSlownikWybor() override;
    uslugi::TFormSpellForm& FormSpellForm() override;
};
