/*
 * Hands out the messaging windows and mailbox sessions through the service interfaces, so callers
 * need neither the window classes nor the curl one. The windows are the shared ones from Okno,
 * while each mailbox session is new and owned by the caller.
 */
#include "messaging/ui/UslugiWiadomosciImpl.h"

#include "data/widgets/PytaniaIKomunikaty.h"
#include "messaging/SkrzynkaPOP3.h"
#include "messaging/ui/Powiadamianieform.h"
#include "messaging/ui/Sendemail.h"
#include "shell/Ustawienia.h"
#include "shell/ui/Okna.h"

uslugi::TFormSendEmail& UslugiWiadomosciImpl::FormSendEmail() { return Okno<TFormSendEmail>(); }

uslugi::TFormPowiadomienia& UslugiWiadomosciImpl::FormPowiadomienia() { return Okno<TFormPowiadomienia>(); }

std::unique_ptr<uslugi::SkrzynkaPOP3> UslugiWiadomosciImpl::NowaSkrzynkaPOP3()
{
    mir::UstawieniaSieci siec;
    siec.plikCA = Ust.PlikCA;
    return std::make_unique<mir::SkrzynkaPOP3Curl>(siec);
}
