// Operations of the visit window whose areas come later. Each does nothing until its area moves its body
// into a file of its own.
#include "visits/ui/TFormDaneWizyty.h"

void TFormDaneWizyty::WczytajZdjecia(int) {}

void TFormDaneWizyty::WczytajListy(int idPacjenta)
{
    WczytajListeProcedur(idPacjenta);
    WczytajListeRozpoznan(idPacjenta, QVariant());
}

void TFormDaneWizyty::WczytajHistorieWizyt(int, int) {}

void TFormDaneWizyty::WczytajObserwacje(int, int, int) {}

void TFormDaneWizyty::UstawSekcje(bool, int, bool, int) {}

void TFormDaneWizyty::SprawdzEwus(QObject*) {}

void TFormDaneWizyty::HTMLabelNotatkiAnchorClick(const QString&) {}

void TFormDaneWizyty::ZMSkierowanieChange(QObject*) {}
