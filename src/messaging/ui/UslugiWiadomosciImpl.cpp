#include "messaging/ui/UslugiWiadomosciImpl.h"

#include "data/widgets/PytaniaIKomunikaty.h"
#include "messaging/SkrzynkaPOP3.h"
#include "messaging/ui/Sendemail.h"
#include "shell/StronyWWW.h"
#include "shell/Ustawienia.h"
#include "shell/ui/Okna.h"

uslugi::TFormSendEmail& UslugiWiadomosciImpl::FormSendEmail() { return Okno<TFormSendEmail>(); }

int PowiadomieniaNiedostepne::ShowModal()
{
    mir::KomunikatyLubOkienne(Komunikaty).Pokaz(mir::TekstModulNiedostepny());
    return 2;
}

std::unique_ptr<uslugi::SkrzynkaPOP3> UslugiWiadomosciImpl::NowaSkrzynkaPOP3()
{
    mir::UstawieniaSieci siec;
    siec.plikCA = Ust.PlikCA;
    return std::make_unique<mir::SkrzynkaPOP3Curl>(siec);
}
