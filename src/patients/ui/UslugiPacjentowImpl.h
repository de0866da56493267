/*
 * Declares the patient services that other subsystems reach through the UslugiPacjentow interface.
 * Callers get windows as uslugi types, so they needn't include the window classes; printing and
 * switching to the Irish version are direct calls.
 */
#pragma once
// The program's patient-record services: its windows, made on first use through the window registry.
#include "data/uslugi/UslugiPacjentow.h"

class UslugiPacjentowImpl : public UslugiPacjentow {
public:
    UslugiPacjentowImpl();
    ~UslugiPacjentowImpl() override;
    uslugi::TFormWizyty& FormWizyty() override;
    // The one accessor that returns a pointer: null means the window has not been made.
    uslugi::TFormWizyty* FormWizytyJesliIstnieje() override;
    uslugi::TFormOsoba& FormOsoba() override;
    uslugi::TFormImportCSV& FormImportCSV() override;
    uslugi::TFormKartaStalego& FormKartaStalego() override;
    void UstawWersjeIrlandzka() override;
    uslugi::TFormBazaOsob& FormBazaOsob() override;
    void DrukujKarteHistoriiChoroby(mir::TADOQuery& zbior) override;
    void DrukujUpowaznienie(int idPacjenta, int idWizyty, int tryb) override;
    uslugi::TFormSkanuj& FormSkanuj() override;
    uslugi::TFormRaportKartyKlienta& FormRaportKartyKlienta() override;
    uslugi::TFormWystawRachunek& FormWystawRachunek() override;
};
