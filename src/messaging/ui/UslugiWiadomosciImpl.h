#pragma once
// The program's messaging services: the sending window (which also serves the SMS gateway's account
// queries and the file download), the reminders window and the mailbox sessions of the schedule exchange.
#include "data/uslugi/UslugiWiadomosci.h"

namespace mir {
class PytaniaIKomunikaty;
}

class UslugiWiadomosciImpl : public UslugiWiadomosci {
public:
    /// The one sending window of the run.
    uslugi::TFormSendEmail& FormSendEmail() override;
    /// The one reminders window of the run.
    uslugi::TFormPowiadomienia& FormPowiadomienia() override;
    /// A mailbox session over libcurl, trusting the settings' extra CA file ([Siec] PlikCA) too.
    std::unique_ptr<uslugi::SkrzynkaPOP3> NowaSkrzynkaPOP3() override;
};
