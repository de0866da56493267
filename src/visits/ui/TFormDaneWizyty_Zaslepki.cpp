// Operations of the visit window whose areas come later. Each does nothing until its area moves its body
// into a file of its own.
#include "visits/ui/TFormDaneWizyty.h"

void TFormDaneWizyty::WczytajListy(int idPacjenta)
{
    WczytajListeProcedur(idPacjenta);
    WczytajListeRozpoznan(idPacjenta, QVariant());
    WczytajObserwacje(idPacjenta, IdWizyty, -1);
}

void TFormDaneWizyty::WczytajHistorieWizyt(int, int) {}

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

