#pragma once
// The program's e-health services: the one eWUŚ client, with its one-time-code box and messages, and the
// medical-events window, made on first use through the window registry.
#include "data/uslugi/UslugiEZdrowia.h"
#include "ehealth/eWUS.h"

class UslugiEZdrowiaImpl : public UslugiEZdrowia {
public:
    UslugiEZdrowiaImpl();
    uslugi::eWUS& KlientEWUS() override { return ewus_; }
    uslugi::TFormZM& FormZM() override;

    /// The one-time code as the user types it in the program's text prompt; false when cancelled.
    static bool PodajKodTOTP(QString& kod);

private:
    eWUS ewus_;
};
