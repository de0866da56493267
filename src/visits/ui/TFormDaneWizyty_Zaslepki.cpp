// Operations of the visit window whose areas come later. Each does nothing until its area moves its body
// into a file of its own.
#include "visits/ui/TFormDaneWizyty.h"

int TFormDaneWizyty::WczytajPlikiZFolderu(bool) { return 0; }

void TFormDaneWizyty::ZakonczNagrywanie() {}

void TFormDaneWizyty::UstawPrzyciskiNagrywania() {}
