#include "stats/RejestracjaStatystyk.h"

#include "print/BudowniczowieZewnetrzni.h"
#include "stats/RaportKartKlienta.h"
#include "stats/WynikiLaboratoryjne.h"

namespace mir::statystyki {

void ZarejestrujStatystyki()
{
    mir::druk::Budowniczowie().PrzygotujRaportKartyKlienta = &PrzygotujRaportKartyKlienta;
    mir::druk::Budowniczowie().PrzygotujZestawienieBadanLab = &PrzygotujZestawienieBadanLab;
    mir::druk::Budowniczowie().PrzygotujWynikiLaboratoryjne = &PrzygotujWynikiLaboratoryjne;
}

void WyrejestrujStatystyki()
{
    mir::druk::Budowniczowie().PrzygotujRaportKartyKlienta = nullptr;
    mir::druk::Budowniczowie().PrzygotujZestawienieBadanLab = nullptr;
    mir::druk::Budowniczowie().PrzygotujWynikiLaboratoryjne = nullptr;
}

}  // namespace mir::statystyki
