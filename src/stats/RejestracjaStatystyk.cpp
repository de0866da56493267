#include "stats/RejestracjaStatystyk.h"

#include "print/BudowniczowieZewnetrzni.h"
#include "stats/RaportKartKlienta.h"

namespace mir::statystyki {

void ZarejestrujStatystyki()
{
    mir::druk::Budowniczowie().PrzygotujRaportKartyKlienta = &PrzygotujRaportKartyKlienta;
}

void WyrejestrujStatystyki()
{
    mir::druk::Budowniczowie().PrzygotujRaportKartyKlienta = nullptr;
}

}  // namespace mir::statystyki
