/*
 * Hooks this subsystem's printout builders into the object returned by Budowniczowie(), and takes
 * them out again. Both public functions run the same list with only a flag changed, so a builder
 * added there is registered and cleared together.
 */
#include "stats/RejestracjaStatystyk.h"

#include "print/BudowniczowieZewnetrzni.h"
#include "stats/RaportKartKlienta.h"
#include "stats/StatystykiPacjentow.h"
#include "stats/WynikiLaboratoryjne.h"

namespace mir::statystyki {

namespace {

// Every builder of this subsystem, named once for registering and unregistering alike.
void UstawBudowniczych(bool rejestruj)
{
    mir::druk::BudowniczowieZewnetrzni& b = mir::druk::Budowniczowie();
    const auto u = [rejestruj](auto& pole, auto budowniczy) { mir::druk::UstawBudowniczego(pole, rejestruj, budowniczy); };
    u(b.PrzygotujRaportKartyKlienta, &PrzygotujRaportKartyKlienta);
    u(b.PrzygotujZestawieniePoradZaRok, [](TFormCreateWydruk& f, int rok, const QString& tytul, int idStanowiska) {
        PrzygotujZestawieniePoradZaRok(f, rok, tytul, idStanowiska);
    });
    // A plain function pointer would carry no default argument. Called through the lambda,
    // `dzisiaj` is left to its default, so the current date is taken at each printout, not at
    // registration.
    u(b.PrzygotujPacjentowBezWizyt, [](TFormCreateWydruk& f, const QString& tytul, int idStanowiska, int lata) {
        PrzygotujPacjentowBezWizyt(f, tytul, idStanowiska, lata);
    });
    u(b.PrzygotujZestawienieBadanLab, &PrzygotujZestawienieBadanLab);
    u(b.PrzygotujWynikiLaboratoryjne, &PrzygotujWynikiLaboratoryjne);
}

}  // namespace

void ZarejestrujStatystyki() { UstawBudowniczych(true); }

void WyrejestrujStatystyki() { UstawBudowniczych(false); }

}  // namespace mir::statystyki
