#pragma once
// The data module on a fresh copy of the generated database, the program's own (MirDM) while it lives; the
// copy goes with it.
#include "DaneTestowe.h"

#include "data/db/MirovelBazaModule.h"

namespace bench {

struct ModulNaKopii {
    QString plik;
    TMirDM dm;

    ModulNaKopii()
    {
        QString blad;
        plik = KopiaDanychTestowych(&blad);
        if (plik.isEmpty() || !dm.ADOBazaMirovel.Open(plik, kKluczDanych, false, &blad))
            qFatal("%s", qPrintable(blad));
        MirDM = &dm;
    }
    ~ModulNaKopii()
    {
        MirDM = nullptr;
        dm.ADOBazaMirovel.Close();
        QFile::remove(plik);
    }
    ModulNaKopii(const ModulNaKopii&) = delete;
    ModulNaKopii& operator=(const ModulNaKopii&) = delete;
};

}  // namespace bench
