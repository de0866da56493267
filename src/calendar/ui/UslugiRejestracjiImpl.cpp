/*
 * Answers each request with the window that Okno gives for the concrete form class, returned as
 * its service interface. Callers thus depend on UslugiRejestracji alone, and the form headers are
 * needed only here, where the conversion takes place.
 */
#include "calendar/ui/UslugiRejestracjiImpl.h"

#include "calendar/ui/TFormRejestracjaKalendarz.h"
#include "calendar/ui/TFormRejestracjaLista.h"
#include "calendar/ui/TFormRejestracjaListaZdalna.h"
#include "calendar/ui/TFormRezerwacjaWyborOsoby.h"
#include "shell/ui/Okna.h"

uslugi::TFormRejestracjaKalendarz& UslugiRejestracjiImpl::FormRejestracjaKalendarz()
{
    return Okno<TFormRejestracjaKalendarz>();
}

uslugi::TFormRejestracjaLista& UslugiRejestracjiImpl::FormRejestracjaLista() { return Okno<TFormRejestracjaLista>(); }

uslugi::TFormRejestracjaListaZdalna& UslugiRejestracjiImpl::FormRejestracjaListaZdalna()
{
    return Okno<TFormRejestracjaListaZdalna>();
}

uslugi::TFormRezerwacjaWyborOsoby& UslugiRejestracjiImpl::FormRezerwacjaWyborOsoby()
{
    return Okno<TFormRezerwacjaWyborOsoby>();
}
