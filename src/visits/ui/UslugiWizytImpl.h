#pragma once
// The program's visit-editor services: the visit window, the dictionary dialog and the spell checker.
#include "data/uslugi/UslugiWizyt.h"

class UslugiWizytImpl : public UslugiWizyt {
public:
    void UtworzFormDaneWizyty() override;
    uslugi::TFormSlownikWybor& FormSlownikWybor() override;
    uslugi::TFormSpellForm& FormSpellForm() override;
    uslugi::TFormSzablonyOpisow& FormSzablonyOpisow() override;
};
