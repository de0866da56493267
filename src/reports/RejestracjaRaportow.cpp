// The examination results hosted on the document form: its members of the same names call these builders
// over the program's shared form record, which the visit window fills before it asks for a printout.
#include "data/raport/RaportForm.h"
#include "print/BudowniczowieZewnetrzni.h"
#include "reports/OrzeczeniaMedycynyPracy.h"
#include "print/MalowanieStron.h"
#include "reports/FormularzeUrzedowe.h"
#include "reports/BadaniaPsychiatryczne.h"
#include "reports/RaportyBadan.h"
#include "reports/SkierowanieFizjoterapia.h"
#include "reports/ZaswiadczenieSanitarne.h"
#include "reports/ZestawMedycynyPracy.h"
#include "print/TFormCreateWydruk.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiFormularzy.h"

#include <utility>

namespace mir::raporty {

namespace {

using Budowniczy = void (*)(TFormCreateWydruk&, const mir::RaportForm&, const QString&, const QString&, const QString&);

mir::druk::BudowniczowieZewnetrzni::Wynikowy NaWspolnymRaporcie(Budowniczy budowniczy)
{
    return [budowniczy](TFormCreateWydruk& forma, const QString& pacjent, const QString& dataUrodzenia,
                        const QString& dataBadania) {
        budowniczy(forma, mir::gRaportForm, pacjent, dataUrodzenia, dataBadania);
    };
}

using BudowniczyFormularza = void (*)(TFormCreateWydruk&, const uslugi::MigawkaFormularza&);

// A builder over the entry dialog `klasa` as it stands at the moment of the call.
mir::druk::BudowniczowieZewnetrzni::Prosty NaFormularzuWpisu(const char* klasa, BudowniczyFormularza budowniczy)
{
    return [klasa, budowniczy](TFormCreateWydruk& forma) {
        budowniczy(forma, RejestrUslug().formularze->FormularzWpisu(QString::fromLatin1(klasa))->Migawka());
    };
}

// Every builder of this subsystem, named once: registering sets them all and unregistering clears the
// same ones, so none can be left set after the subsystem is gone.
void UstawBudowniczych(bool rejestruj)
{
    mir::druk::BudowniczowieZewnetrzni& b = mir::druk::Budowniczowie();
    const auto u = [rejestruj](auto& pole, auto budowniczy) { mir::druk::UstawBudowniczego(pole, rejestruj, budowniczy); };
    using B = mir::druk::BudowniczowieZewnetrzni;
    const std::pair<B::Wynikowy B::*, Budowniczy> wyniki[] = {
        {&B::PrzygotujWynikEcho, &PrzygotujWynikEcho},
        {&B::PrzygotujWynikEchoTEE, &PrzygotujWynikEchoTEE},
        {&B::PrzygotujWynikUSGTetnicNerkowych, &PrzygotujWynikUSGTetnicNerkowych},
        {&B::PrzygotujWynikUSGTetnicDoglowowych, &PrzygotujWynikUSGTetnicDoglowowych},
        {&B::PrzygotujWynikUSGTetnicKonczynDolnych, &PrzygotujWynikUSGTetnicKonczynDolnych},
        {&B::PrzygotujWynikUSGZylKonczynDolnych, &PrzygotujWynikUSGZylKonczynDolnych},
        {&B::PrzygotujBadaniePodmiotowe, &PrzygotujBadaniePodmiotowe},
        {&B::PrzygotujBadaniePrzedmiotowe, &PrzygotujBadaniePrzedmiotowe},
        {&B::PrzygotujWynikTestuPionizacyjnego, &PrzygotujWynikTestuPionizacyjnego},
        {&B::PrzygotujWynikEchoObciazeniowe, &PrzygotujWynikEchoObciazeniowe},
    };
    for (const auto& [pole, budowniczy] : wyniki)
        u(b.*pole, NaWspolnymRaporcie(budowniczy));
    const std::pair<B::Prosty B::*, BudowniczyMedycynyPracy> medycynaPracy[] = {
        {&B::PrzygotujZaswiadczenieSanitarne, &PrzygotujZaswiadczenieSanitarne},
        {&B::PrzygotujOrzeczenieEpidemiologiczne, &PrzygotujOrzeczenieEpidemiologiczne},
        {&B::PrzygotujOrzeczenieNegatywne, &PrzygotujOrzeczenieNegatywne},
        {&B::PrzygotujOrzeczenieOkresowe, &PrzygotujOrzeczenieOkresowe},
        {&B::PrzygotujSkierowanieNaBadania, &PrzygotujSkierowanieNaBadania},
        {&B::PrzygotujOrzeczenieKierowcy, &PrzygotujOrzeczenieKierowcy},
        {&B::PrzygotujSkierowanieSzpitalPsychiatryczny, &PrzygotujSkierowanieSzpitalPsychiatryczny},
    };
    for (const auto& [pole, budowniczy] : medycynaPracy)
        u(b.*pole, NaDialoguMedycynyPracy(budowniczy));
    u(b.PrzygotujSkierowanieFizjoterapia, [](TFormCreateWydruk& forma) {
        PrzygotujSkierowanieFizjoterapia(forma, DaneZDialogu(RejestrUslug().formularze->FormMedycynaPracy()));
    });
    u(b.PrzygotujZlecenieWyrobyMedyczne, NaFormularzuWpisu("TFormZaopatrzenieMed", &PrzygotujZlecenieWyrobyMedyczne));
    u(b.PrzygotujZaswiadczenieNiepelnosprawnosc,
      NaFormularzuWpisu("TFormZaswiadczenieNiepenosprawnosc", &PrzygotujZaswiadczenieNiepelnosprawnosc));
    // The OL-9 or N-14 choice is the form's, set by the caller with the page mode just before.
    u(b.PrzygotujZaswiadczenieOL9N14, [](TFormCreateWydruk& forma) {
        PrzygotujZaswiadczenieOL9N14(forma, RejestrUslug().formularze->FormMedycynaPracy().Migawka(), forma.WzorN9);
    });
    u(b.PrzygotujBadaniePsychiatryczne, &PrzygotujBadaniePsychiatryczne);
    u(b.PrzygotujBadaniePsychiatryczneKolejne, &PrzygotujBadaniePsychiatryczneKolejne);
    u(b.PrzygotujBadaniePsychologiczne, &PrzygotujBadaniePsychologiczne);
}

}  // namespace

void ZarejestrujRaporty()
{
    UstawBudowniczych(true);
    UstawTekstyPouczen(::FormCreateWydruk());
}

void WyrejestrujRaporty()
{
    UstawBudowniczych(false);
    // The official forms' page files hold patient data; none outlives the program.
    mir::druk::UsunStronyWszystkichFormularzy();
    WyczyscTekstyPouczen(::FormCreateWydruk());
}

}  // namespace mir::raporty
