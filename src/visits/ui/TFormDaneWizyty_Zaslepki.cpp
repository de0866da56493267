// Operations of the visit window whose areas come later. Each does nothing until its area moves its body
// into a file of its own.
#include "visits/ui/TFormDaneWizyty.h"

void TFormDaneWizyty::WczytajZdjecia(int) {}

bool TFormDaneWizyty::WstawProcedure(const QString&, const QString&, int, int, int, bool, const QString&,
                                     const QString&)
{
    return false;
}

bool TFormDaneWizyty::DodajRozpoznanie(const QString&, const QString&, int, const QString&) { return false; }

void TFormDaneWizyty::WczytajListy(int) {}

void TFormDaneWizyty::WczytajHistorieWizyt(int, int) {}

void TFormDaneWizyty::WczytajObserwacje(int, int, int) {}

void TFormDaneWizyty::UstawSekcje(bool, int, bool, int) {}

void TFormDaneWizyty::SprawdzEwus(QObject*) {}

void TFormDaneWizyty::HTMLabelNotatkiAnchorClick(const QString&) {}

void TFormDaneWizyty::ZMSkierowanieChange(QObject*) {}

int TFormDaneWizyty::WczytajPlikiZFolderu(bool) { return 0; }

void TFormDaneWizyty::ZakonczNagrywanie() {}

void TFormDaneWizyty::UstawPrzyciskiNagrywania() {}

bool TFormDaneWizyty::ZapiszGrupeBadan(int) { return false; }

void TFormDaneWizyty::Pierwszawizyta1Click(QObject*) {}

void TFormDaneWizyty::Kolejnawizyta1Click(QObject*) {}

void TFormDaneWizyty::AktualizujZaleceniaLeki(QObject*) {}

void TFormDaneWizyty::WczytajListeProcedur(int) {}

void TFormDaneWizyty::WczytajListeRozpoznan(int, int) {}
