/*
 * Hands out both editors from Okno as their service interfaces, so callers need neither the widget
 * classes nor their headers.
 */
#include "calendar/ui/UslugiEdytorowRezerwacjiImpl.h"

#include "calendar/ui/TFormRezerwacjaGrupowaItem.h"
#include "calendar/ui/TFormRezerwacjaItem.h"
#include "shell/ui/Okna.h"

uslugi::TFormRezerwacjaItem& UslugiEdytorowRezerwacjiImpl::FormRezerwacjaItem() { return Okno<TFormRezerwacjaItem>(); }

uslugi::TFormRezerwacjaGrupowaItem& UslugiEdytorowRezerwacjiImpl::FormRezerwacjaGrupowaItem()
{
    return Okno<TFormRezerwacjaGrupowaItem>();
}
