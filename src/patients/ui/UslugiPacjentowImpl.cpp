#include "patients/ui/UslugiPacjentowImpl.h"

#include "patients/ui/Importcsv.h"
#include "patients/ui/TFormKartaStalego.h"
#include "patients/ui/TFormOsoba.h"
#include "patients/ui/TFormRaportKartyKlienta.h"
#include "patients/ui/TFormSkanuj.h"
#include "patients/ui/TFormWizyty.h"
#include "shell/KomunikatyStartu.h"
#include "shell/ui/Okna.h"

namespace {

void Niedostepne()
{
    mir::Komunikat(QStringLiteral("Moduł nie jest jeszcze dostępny."));
}

class BazaOsobZastepcza : public uslugi::TFormBazaOsob {
public:
    void Przygotuj(int, bool) override {}
    void UstawFiltrPesel(const QString&) override {}
    void ZmianaFiltru() override {}
    void AdvGlowButton5Click() override {}
    int ShowModal() override
    {
        Niedostepne();
        return 2;
    }
    int IdWybranejOsoby() const override { return -1; }
    QString NazwaWybranejOsoby() const override { return QString(); }
    QString LekarzProwadzacy() const override { return QString(); }
};

class RachunekZastepczy : public uslugi::TFormWystawRachunek {
public:
    void UstawNabywce(int) override {}
    int ShowModal() override
    {
        Niedostepne();
        return 2;
    }
};

}  // namespace

struct UslugiPacjentowImpl::Zastepcze {
    BazaOsobZastepcza bazaOsob;
    RachunekZastepczy rachunek;
};

UslugiPacjentowImpl::UslugiPacjentowImpl() : m_z(std::make_unique<Zastepcze>()) {}
UslugiPacjentowImpl::~UslugiPacjentowImpl() = default;

uslugi::TFormWizyty& UslugiPacjentowImpl::FormWizyty() { return Okno<TFormWizyty>(); }

uslugi::TFormWizyty* UslugiPacjentowImpl::FormWizytyJesliIstnieje() { return Okna::JesliIstnieje<TFormWizyty>(); }

uslugi::TFormOsoba& UslugiPacjentowImpl::FormOsoba() { return Okno<TFormOsoba>(); }

uslugi::TFormImportCSV& UslugiPacjentowImpl::FormImportCSV() { return Okno<TFormImportCSV>(); }

uslugi::TFormKartaStalego& UslugiPacjentowImpl::FormKartaStalego() { return Okno<TFormKartaStalego>(); }

void UslugiPacjentowImpl::UstawWersjeIrlandzka()
{
    if (TFormWizyty* okno = Okna::JesliIstnieje<TFormWizyty>())
        okno->UstawWersjeIrlandzka();
}

uslugi::TFormBazaOsob& UslugiPacjentowImpl::FormBazaOsob() { return m_z->bazaOsob; }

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

uslugi::TFormWystawRachunek& UslugiPacjentowImpl::FormWystawRachunek() { return m_z->rachunek; }
