// Operations of the visit window whose areas come later. Each does nothing until its area moves its body
// into a file of its own.
#include "visits/ui/TFormDaneWizyty.h"

void TFormDaneWizyty::UstawSekcje(bool, int, bool, int) {}

void TFormDaneWizyty::HTMLabelNotatkiAnchorClick(const QString&) {}
