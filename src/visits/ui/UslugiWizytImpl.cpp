/*
 * Hands out the windows behind the visit services: three methods go through Okno, while the spell
 * checker is a function-local static, built on the first call and shared by later ones.
 */
#include "visits/ui/UslugiWizytImpl.h"

#include "shell/ui/Okna.h"
#include "visits/ui/TFormDaneWizyty.h"
#include "visits/ui/TFormSlownikWybor.h"
#include "visits/ui/TFormSpellForm.h"
#include "visits/ui/TFormSzablonyOpisow.h"

void UslugiWizytImpl::UtworzFormDaneWizyty() { Okno<TFormDaneWizyty>(); }

uslugi::TFormSlownikWybor& UslugiWizytImpl::FormSlownikWybor() { return Okno<TFormSlownikWybor>(); }

uslugi::TFormSpellForm& UslugiWizytImpl::FormSpellForm()
{
    static SprawdzaniePisowni sprawdzanie;
    return sprawdzanie;
}

uslugi::TFormSzablonyOpisow& UslugiWizytImpl::FormSzablonyOpisow() { return Okno<TFormSzablonyOpisow>(); }
