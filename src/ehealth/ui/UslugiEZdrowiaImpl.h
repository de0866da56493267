#pragma once
// The program's e-health services: the one eWUŚ client, with its one-time-code box and messages, and the
// medical-events window, which answers that the module is not available until it is built.
#include "data/uslugi/UslugiEZdrowia.h"
#include "ehealth/eWUS.h"

/// The medical-events window's stand-in: nothing to report, and showing it says so.
class FormZMNiedostepny : public uslugi::TFormZM {
public:
    void UstawStanowisko(bool, int) override {}
    void UstawKopieRobocze(bool, const QString&) override {}
    int ShowModal() override;
    int LiczbaZdarzenDoWyslania() override { return 0; }
    QString WaznoscCertyfikatu(const QString& plik, const QString& haslo, const QString& etykieta,
                               int dniOstrzezenia, bool ostrzezenie) override;
    WynikFormZM Wynik() const override { return {}; }
};

class UslugiEZdrowiaImpl : public UslugiEZdrowia {
public:
    UslugiEZdrowiaImpl();
    uslugi::eWUS& KlientEWUS() override { return ewus_; }
    uslugi::TFormZM& FormZM() override { return formZM_; }

    /// The one-time code as the user types it in the program's text prompt; false when cancelled.
    static bool PodajKodTOTP(QString& kod);

private:
    eWUS ewus_;
    FormZMNiedostepny formZM_;
};
