#include "stats/ui/UslugiStatystykImpl.h"

#include "data/widgets/PytaniaIKomunikaty.h"
#include "shell/StronyWWW.h"
#include "shell/ui/Okna.h"
#include "stats/ui/TFormRaportZestawienie.h"

int RaportRejestracjiNiedostepny::ShowModal()
{
    mir::KomunikatyLubOkienne(Komunikaty).Pokaz(mir::TekstModulNiedostepny());
    return 2;
}

uslugi::TFormRaportZestawienie& UslugiStatystykImpl::FormRaportZestawienie()
{
    return Okno<TFormRaportZestawienie>();
}

uslugi::TFormRaportZestawienieRejestracja& UslugiStatystykImpl::FormRaportZestawienieRejestracja()
{
    return raportRejestracji;
}
