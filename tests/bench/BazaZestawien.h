#pragma once
// The generated database opened as the program's data module, for the benchmarks of printed reports and
// exports: a copy of its own for the run, the print fonts registered, removed again at the end.
#include "DaneTestowe.h"

#include "data/db/MirovelBazaModule.h"
#include "print/StylWydruku.h"

namespace bench {

struct BazaZestawien {
    QString plik;
    TMirDM dm;

    BazaZestawien()
    {
        QString blad;
        plik = KopiaDanychTestowych(&blad);
        if (plik.isEmpty() || !dm.ADOBazaMirovel.Open(plik, kKluczDanych, false, &blad))
            qFatal("%s", qPrintable(blad));
        MirDM = &dm;
        mir::druk::ZarejestrujCzcionki();
    }
    ~BazaZestawien()
    {
        MirDM = nullptr;
        dm.ADOBazaMirovel.Close();
        QFile::remove(plik);
    }
};

}  // namespace bench
