// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
#include "patients/ui/UslugiPacjentowImpl.h"

#include "patients/ui/Importcsv.h"
#include "patients/ui/Osobylista.h"
#include "patients/ui/TFormKartaStalego.h"
#include "patients/ui/TFormOsoba.h"
#include "patients/ui/TFormRaportKartyKlienta.h"
#include "patients/ui/TFormSkanuj.h"
#include "patients/ui/TFormWizyty.h"
#include "patients/ui/Wystawrachunekunit.h"
#include "shell/ui/Okna.h"

UslugiPacjentowImpl::UslugiPacjentowImpl() = default;
UslugiPacjentowImpl::~UslugiPacjentowImpl() = default;

uslugi::TFormWizyty& UslugiPacjentowImpl::FormWizyty() { return Okno<TFormWizyty>(); }

// Unlike FormWizyty, this doesn't create the window: the result is null until something else has
// made it, and callers must check.
uslugi::TFormWizyty* UslugiPacjentowImpl::FormWizytyJesliIstnieje() { return Okna::JesliIstnieje<TFormWizyty>(); }

uslugi::TFormOsoba& UslugiPacjentowImpl::FormOsoba() { return Okno<TFormOsoba>(); }

uslugi::TFormImportCSV& UslugiPacjentowImpl::FormImportCSV() { return Okno<TFormImportCSV>(); }

uslugi::TFormKartaStalego& UslugiPacjentowImpl::FormKartaStalego() { return Okno<TFormKartaStalego>(); }

// Reaches only windows that already exist. Asking through Okno here would create both windows
// merely to switch them; one made later is not touched by this call.
void UslugiPacjentowImpl::UstawWersjeIrlandzka()
{
    if (TFormWizyty* okno = Okna::JesliIstnieje<TFormWizyty>())
        okno->UstawWersjeIrlandzka();
    if (TFormBazaOsob* lista = Okna::JesliIstnieje<TFormBazaOsob>())
        lista->UstawWersjeIrlandzka(true);
}

uslugi::TFormBazaOsob& UslugiPacjentowImpl::FormBazaOsob() { return Okno<TFormBazaOsob>(); }

// Prints through the person window without showing it here: Przygotuj hands it the record in
// zbior, then its button handler is called directly. The order matters, as the handler works on
// what was prepared.
void UslugiPacjentowImpl::DrukujKarteHistoriiChoroby(mir::TADOQuery& zbior)
{
    TFormOsoba& osoba = Okno<TFormOsoba>();
    osoba.Przygotuj(false, zbior);
    osoba.Button2Click();
}

// Goes through Okno, so the visits window is made if it doesn't exist yet.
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
