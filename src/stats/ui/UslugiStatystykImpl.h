#pragma once
// The program's statistical-report services: the visit-reports dialog, and the report window of visits and
// reservations, which until it is built answers that the module is not available.
#include "data/uslugi/UslugiStatystyk.h"

namespace mir {
class PytaniaIKomunikaty;
}

/// Stands in for the report window of visits and reservations: every showing says the module is not
/// available.
class RaportRejestracjiNiedostepny : public uslugi::TFormRaportZestawienieRejestracja {
public:
    void UstawStanowisko(int) override {}
    void UstawRodzajRaportu(int, bool) override {}
    /// Says so and gives Cancel (2).
    int ShowModal() override;
    /// Where the message goes (a message box when null).
    mir::PytaniaIKomunikaty* Komunikaty = nullptr;
};

class UslugiStatystykImpl : public UslugiStatystyk {
public:
    uslugi::TFormRaportZestawienie& FormRaportZestawienie() override;
    uslugi::TFormRaportZestawienieRejestracja& FormRaportZestawienieRejestracja() override;

    RaportRejestracjiNiedostepny raportRejestracji;
};
