#pragma once
// Questions and messages of the code under test, recorded instead of shown; every question is answered No.
#include "data/PytaniaIKomunikaty.h"

#include <QtCore/QStringList>

namespace wspolne {

class ZapisKomunikatow : public mir::PytaniaIKomunikaty {
public:
    QStringList pokazane;
    void Pokaz(const QString& tekst) override { pokazane << tekst; }
    bool ZapytajTak(const QString&, const QString&) override { return false; }
};

}  // namespace wspolne
