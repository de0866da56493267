#include "calendar/ui/UslugiRejestracjiImpl.h"

#include "calendar/ui/TFormRejestracjaKalendarz.h"
#include "shell/ui/Okna.h"

uslugi::TFormRejestracjaKalendarz& UslugiRejestracjiImpl::FormRejestracjaKalendarz()
{
    return Okno<TFormRejestracjaKalendarz>();
}
