#include "patients/ui/UslugiPacjentowImpl.h"

#include "patients/ui/Osobylista.h"
#include "patients/ui/TFormKartaStalego.h"
#include "patients/ui/TFormOsoba.h"
#include "patients/ui/TFormRaportKartyKlienta.h"
#include "patients/ui/TFormSkanuj.h"
#include "patients/ui/TFormWizyty.h"
#include "patients/ui/Wystawrachunekunit.h"
#include "shell/KomunikatyStartu.h"
#include "shell/ui/Okna.h"

namespace {

void Niedostepne()
{
    mir::Komunikat(QStringLiteral("Moduł nie jest jeszcze dostępny."));
}

class ImportZastepczy : public uslugi::TFormImportCSV {
public:
    void Przygotuj(mir::TADOQuery&, mir::TADOQuery&, int, const QString&) override {}
    int ShowModal() override
    {
        Niedostepne();
        return 0;
    }
};

}  // namespace

struct UslugiPacjentowImpl::Zastepcze {
    ImportZastepczy import;
};

UslugiPacjentowImpl::UslugiPacjentowImpl() : m_z(std::make_unique<Zastepcze>()) {}
UslugiPacjentowImpl::~UslugiPacjentowImpl() = default;

uslugi::TFormWizyty& UslugiPacjentowImpl::FormWizyty() { return Okno<TFormWizyty>(); }

uslugi::TFormWizyty* UslugiPacjentowImpl::FormWizytyJesliIstnieje() { return Okna::JesliIstnieje<TFormWizyty>(); }

uslugi::TFormOsoba& UslugiPacjentowImpl::FormOsoba() { return Okno<TFormOsoba>(); }

uslugi::TFormImportCSV& UslugiPacjentowImpl::FormImportCSV() { return m_z->import; }

uslugi::TFormKartaStalego& UslugiPacjentowImpl::FormKartaStalego() { return Okno<TFormKartaStalego>(); }

void UslugiPacjentowImpl::UstawWersjeIrlandzka()
{
    if (TFormWizyty* okno = Okna::JesliIstnieje<TFormWizyty>())
        okno->UstawWersjeIrlandzka();
    if (TFormBazaOsob* lista = Okna::JesliIstnieje<TFormBazaOsob>())
        lista->UstawWersjeIrlandzka(true);
}

uslugi::TFormBazaOsob& UslugiPacjentowImpl::FormBazaOsob() { return Okno<TFormBazaOsob>(); }

void UslugiPacjentowImpl::DrukujKarteHistoriiChoroby(mir::TADOQuery& zbior)
{
    TFormOsoba& osoba = Okno<TFormOsoba>();
    osoba.Przygotuj(false, zbior);
    osoba.Button2Click();
}

void UslugiPacjentowImpl::DrukujUpowaznienie(int idPacjenta, int idWizyty, int tryb)
{
    Okno<TFormWizyty>().DrukujUpowaznienie(idPacjenta, idWizyty, tryb);
}

uslugi::TFormSkanuj& UslugiPacjentowImpl::FormSkanuj() { return Okno<TFormSkanuj>(); }
uslugi::TFormRaportKartyKlienta& UslugiPacjentowImpl::FormRaportKartyKlienta()
{
    return Okno<TFormRaportKartyKlienta>();
}

uslugi::TFormWystawRachunek& UslugiPacjentowImpl::FormWystawRachunek() { return Okno<TFormWystawRachunek>(); }
