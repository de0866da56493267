#pragma once
// The program's messaging services: the sending window (which also serves the SMS gateway's account
// queries and the file download), the reminders window and the mailbox sessions of the schedule exchange.
// Until the reminders window is built, showing it says that the module is not available.
#include "data/uslugi/UslugiWiadomosci.h"

namespace mir {
class PytaniaIKomunikaty;
}

/// Stands in for the reminders window: every showing says the module is not available.
class PowiadomieniaNiedostepne : public uslugi::TFormPowiadomienia {
public:
    void UstawRezerwacje(int) override {}
    /// Says so and gives Cancel (2).
    int ShowModal() override;
    mir::PytaniaIKomunikaty* Komunikaty = nullptr;
};

class UslugiWiadomosciImpl : public UslugiWiadomosci {
public:
    /// The one sending window of the run.
    uslugi::TFormSendEmail& FormSendEmail() override;
    uslugi::TFormPowiadomienia& FormPowiadomienia() override { return powiadomienia; }
    /// A mailbox session over libcurl, trusting the settings' extra CA file ([Siec] PlikCA) too.
    std::unique_ptr<uslugi::SkrzynkaPOP3> NowaSkrzynkaPOP3() override;

    PowiadomieniaNiedostepne powiadomienia;
};
