#pragma once
// The program's statistical-report services: the visit-reports dialog and the report window of visits and
// reservations.
#include "data/uslugi/UslugiStatystyk.h"

class UslugiStatystykImpl : public UslugiStatystyk {
public:
    uslugi::TFormRaportZestawienie& FormRaportZestawienie() override;
    uslugi::TFormRaportZestawienieRejestracja& FormRaportZestawienieRejestracja() override;
};
