/*
 * Declares the program's implementation of the clinical-form services, through which other modules
 * reach the forms without including their windows; the objects returned stay owned by the program.
 */
#pragma once
// The program's clinical-form services.
#include "data/uslugi/UslugiFormularzy.h"

class UslugiFormularzyImpl : public UslugiFormularzy {
public:
    uslugi::TFormZestawienieBadanLab& FormZestawienieBadanLab() override;
    uslugi::TFormZabiegForm& FormZabiegForm() override;
    uslugi::TFormCzynnikiZagrozenia& FormCzynnikiZagrozenia() override;
    // Null when the kind has no form.
    uslugi::TFormBadanie* FormBadanie(int rodzaj) override;
    uslugi::TFormMedycynaPracy& FormMedycynaPracy() override;
    uslugi::TFormSkierowanieTK2* FormSkierowanieTK2() override;
    // Null when the class name is not known.
    uslugi::FormularzWpisu* FormularzWpisu(const QString& klasa) override;
    uslugi::TFormZaopatrzenieMed* FormZaopatrzenieMed() override;
    uslugi::TFormPsychiatra* FormPsychiatra(bool kolejna) override;
    uslugi::TFormZwolnienieForm* FormZwolnienieForm() override;
    uslugi::TFormWynikKonsultacjiSpecjalistycznej* FormWynikKonsultacjiSpecjalistycznej() override;
    uslugi::TFormSkierowanieSzpital* FormSkierowanieSzpital() override;
};
