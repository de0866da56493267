#include "stats/RejestracjaStatystyk.h"

#include "print/BudowniczowieZewnetrzni.h"
#include "stats/RaportKartKlienta.h"
#include "stats/StatystykiPacjentow.h"
#include "stats/WynikiLaboratoryjne.h"

namespace mir::statystyki {

void ZarejestrujStatystyki()
{
    mir::druk::Budowniczowie().PrzygotujRaportKartyKlienta = &PrzygotujRaportKartyKlienta;
    mir::druk::Budowniczowie().PrzygotujZestawieniePoradZaRok = [](TFormCreateWydruk& f, int rok, const QString& tytul,
                                                                   int idStanowiska) {
        PrzygotujZestawieniePoradZaRok(f, rok, tytul, idStanowiska);
    };
    mir::druk::Budowniczowie().PrzygotujPacjentowBezWizyt = [](TFormCreateWydruk& f, const QString& tytul,
                                                               int idStanowiska, int lata) {
        PrzygotujPacjentowBezWizyt(f, tytul, idStanowiska, lata);
    };
    mir::druk::Budowniczowie().PrzygotujZestawienieBadanLab = &PrzygotujZestawienieBadanLab;
    mir::druk::Budowniczowie().PrzygotujWynikiLaboratoryjne = &PrzygotujWynikiLaboratoryjne;
}

void WyrejestrujStatystyki()
{
    mir::druk::Budowniczowie().PrzygotujRaportKartyKlienta = nullptr;
    mir::druk::Budowniczowie().PrzygotujZestawieniePoradZaRok = nullptr;
    mir::druk::Budowniczowie().PrzygotujPacjentowBezWizyt = nullptr;
    mir::druk::Budowniczowie().PrzygotujZestawienieBadanLab = nullptr;
    mir::druk::Budowniczowie().PrzygotujWynikiLaboratoryjne = nullptr;
}

}  // namespace mir::statystyki
