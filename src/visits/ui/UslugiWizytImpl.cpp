#include "visits/ui/UslugiWizytImpl.h"

#include "shell/ui/Okna.h"
#include "visits/ui/TFormSlownikWybor.h"

void UslugiWizytImpl::UtworzFormDaneWizyty() {}

uslugi::TFormSlownikWybor& UslugiWizytImpl::FormSlownikWybor() { return Okno<TFormSlownikWybor>(); }
