#pragma once
// The program's patient-record services: the office window and the patient form through the window registry,
// and stand-ins for the windows that later parts of the program bring.
#include "data/uslugi/UslugiPacjentow.h"

#include <memory>

class UslugiPacjentowImpl : public UslugiPacjentow {
public:
    UslugiPacjentowImpl();
    ~UslugiPacjentowImpl() override;
    uslugi::TFormWizyty& FormWizyty() override;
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

private:
    struct Zastepcze;
    std::unique_ptr<Zastepcze> m_z;
};
