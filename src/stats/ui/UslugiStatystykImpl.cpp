/*
 * Hands out the two report dialogs through Okno, typed as their uslugi interfaces, so callers need
 * not include the dialog classes.
 */
#include "stats/ui/UslugiStatystykImpl.h"

#include "shell/ui/Okna.h"
#include "stats/ui/Raportzestawienierejestracja.h"
#include "stats/ui/TFormRaportZestawienie.h"

uslugi::TFormRaportZestawienie& UslugiStatystykImpl::FormRaportZestawienie()
{
    return Okno<TFormRaportZestawienie>();
}

uslugi::TFormRaportZestawienieRejestracja& UslugiStatystykImpl::FormRaportZestawienieRejestracja()
{
    return Okno<TFormRaportZestawienieRejestracja>();
}
