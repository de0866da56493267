#pragma once
// The generated database opened as the program's data module, for the benchmarks of printed reports and
// exports: a copy of its own for the run, the print fonts registered, removed again at the end.
#include "DaneTestowe.h"

#include "data/db/MirovelBazaModule.h"
#include "data/stanowiska/Stanowiska.h"
#include "print/StylWydruku.h"

#include <vector>

namespace bench {

/// The generated database has no procedures rows: gives every visit of `dm`'s database one (one of forty names,
/// with a price), for the reports that list them.
inline void ProceduraDlaKazdejWizyty(TMirDM& dm)
{
    QString blad;
    if (!dm.ADOBazaMirovel.Exec(QStringLiteral(
            "INSERT INTO procedury (ID_PROC_WIZYTA, IDPAC_PROC, nazwa_proc, typ_proc, cena_proc, cena_proc_gr, "
            "kod_procedury, LiczbaPunktow, stawkaVat) SELECT IDWIZYTY, IDKARTYWIZYTY, 'Procedura ' || (IDWIZYTY % 40), "
            "0, IDWIZYTY % 200, IDWIZYTY % 100, '89.' || (IDWIZYTY % 40), 2.5, 'zw' FROM wizyty"),
                                &blad))
        qFatal("%s", qPrintable(blad));
}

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
    /// The doctors' stations the reports look up: "Gabinet id", the doctor `lekarz` followed by the id.
    static void Stanowiska(const std::vector<int>& id, const QString& lekarz)
    {
        ListaStanowisk.Wyczysc();
        for (int i : id) {
            MirStanowisko st;
            st.IDST = i;
            st.NAZWA = QStringLiteral("Gabinet %1").arg(i);
            st.NAZWA_LEKARZA = lekarz + QString::number(i);
            ListaStanowisk.Dodaj(st);
        }
    }
    ~BazaZestawien()
    {
        MirDM = nullptr;
        dm.ADOBazaMirovel.Close();
        QFile::remove(plik);
    }
};

}  // namespace bench
