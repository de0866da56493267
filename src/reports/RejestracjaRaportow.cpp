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
        UslugiFormularzy* formularze = RejestrUslug().formularze;
        uslugi::FormularzWpisu* dialog =
            formularze ? formularze->FormularzWpisu(QString::fromLatin1(klasa)) : nullptr;
        if (!dialog) {
            forma.BudowniczyNiedostepny();
            return;
        }
        budowniczy(forma, dialog->Migawka());
    };
}

}  // namespace

void ZarejestrujRaporty()
{
    mir::druk::BudowniczowieZewnetrzni& b = mir::druk::Budowniczowie();
    b.PrzygotujWynikEcho = NaWspolnymRaporcie(&PrzygotujWynikEcho);
    b.PrzygotujWynikEchoTEE = NaWspolnymRaporcie(&PrzygotujWynikEchoTEE);
    b.PrzygotujWynikUSGTetnicNerkowych = NaWspolnymRaporcie(&PrzygotujWynikUSGTetnicNerkowych);
    b.PrzygotujWynikUSGTetnicDoglowowych = NaWspolnymRaporcie(&PrzygotujWynikUSGTetnicDoglowowych);
    b.PrzygotujWynikUSGTetnicKonczynDolnych = NaWspolnymRaporcie(&PrzygotujWynikUSGTetnicKonczynDolnych);
    b.PrzygotujWynikUSGZylKonczynDolnych = NaWspolnymRaporcie(&PrzygotujWynikUSGZylKonczynDolnych);
    b.PrzygotujBadaniePodmiotowe = NaWspolnymRaporcie(&PrzygotujBadaniePodmiotowe);
    b.PrzygotujBadaniePrzedmiotowe = NaWspolnymRaporcie(&PrzygotujBadaniePrzedmiotowe);
    b.PrzygotujWynikTestuPionizacyjnego = NaWspolnymRaporcie(&PrzygotujWynikTestuPionizacyjnego);
    b.PrzygotujWynikEchoObciazeniowe = NaWspolnymRaporcie(&PrzygotujWynikEchoObciazeniowe);
    b.PrzygotujSkierowanieFizjoterapia = [](TFormCreateWydruk& forma) {
        if (UslugiFormularzy* formularze = RejestrUslug().formularze)
            PrzygotujSkierowanieFizjoterapia(forma, DaneZDialogu(formularze->FormMedycynaPracy()));
    };
    b.PrzygotujZaswiadczenieSanitarne = NaDialoguMedycynyPracy(&PrzygotujZaswiadczenieSanitarne);
    b.PrzygotujOrzeczenieEpidemiologiczne = NaDialoguMedycynyPracy(&PrzygotujOrzeczenieEpidemiologiczne);
    b.PrzygotujOrzeczenieNegatywne = NaDialoguMedycynyPracy(&PrzygotujOrzeczenieNegatywne);
    b.PrzygotujOrzeczenieOkresowe = NaDialoguMedycynyPracy(&PrzygotujOrzeczenieOkresowe);
    b.PrzygotujSkierowanieNaBadania = NaDialoguMedycynyPracy(&PrzygotujSkierowanieNaBadania);
    b.PrzygotujOrzeczenieKierowcy = NaDialoguMedycynyPracy(&PrzygotujOrzeczenieKierowcy);
    b.PrzygotujSkierowanieSzpitalPsychiatryczny = NaDialoguMedycynyPracy(&PrzygotujSkierowanieSzpitalPsychiatryczny);
    b.PrzygotujZlecenieWyrobyMedyczne = NaFormularzuWpisu("TFormZaopatrzenieMed", &PrzygotujZlecenieWyrobyMedyczne);
    b.PrzygotujZaswiadczenieNiepelnosprawnosc =
        NaFormularzuWpisu("TFormZaswiadczenieNiepenosprawnosc", &PrzygotujZaswiadczenieNiepelnosprawnosc);
    // The OL-9 or N-14 choice is the form's, set by the caller with the page mode just before.
    b.PrzygotujZaswiadczenieOL9N14 = [](TFormCreateWydruk& forma) {
        UslugiFormularzy* formularze = RejestrUslug().formularze;
        if (!formularze) {
            forma.BudowniczyNiedostepny();
            return;
        }
        PrzygotujZaswiadczenieOL9N14(forma, formularze->FormMedycynaPracy().Migawka(), forma.WzorN9);
    };
    b.PrzygotujBadaniePsychiatryczne = &PrzygotujBadaniePsychiatryczne;
    b.PrzygotujBadaniePsychiatryczneKolejne = &PrzygotujBadaniePsychiatryczneKolejne;
    b.PrzygotujBadaniePsychologiczne = &PrzygotujBadaniePsychologiczne;
    UstawTekstyPouczen(::FormCreateWydruk());
}

void WyrejestrujRaporty()
{
    mir::druk::BudowniczowieZewnetrzni& b = mir::druk::Budowniczowie();
    b.PrzygotujWynikEcho = nullptr;
    b.PrzygotujWynikEchoTEE = nullptr;
    b.PrzygotujWynikUSGTetnicNerkowych = nullptr;
    b.PrzygotujWynikUSGTetnicDoglowowych = nullptr;
    b.PrzygotujWynikUSGTetnicKonczynDolnych = nullptr;
    b.PrzygotujWynikUSGZylKonczynDolnych = nullptr;
    b.PrzygotujBadaniePodmiotowe = nullptr;
    b.PrzygotujBadaniePrzedmiotowe = nullptr;
    b.PrzygotujWynikTestuPionizacyjnego = nullptr;
    b.PrzygotujWynikEchoObciazeniowe = nullptr;
    b.PrzygotujSkierowanieFizjoterapia = nullptr;
    b.PrzygotujZaswiadczenieSanitarne = nullptr;
    b.PrzygotujOrzeczenieEpidemiologiczne = nullptr;
    b.PrzygotujOrzeczenieNegatywne = nullptr;
    b.PrzygotujOrzeczenieOkresowe = nullptr;
    b.PrzygotujSkierowanieNaBadania = nullptr;
    b.PrzygotujOrzeczenieKierowcy = nullptr;
    b.PrzygotujSkierowanieSzpitalPsychiatryczny = nullptr;
    b.PrzygotujZlecenieWyrobyMedyczne = nullptr;
    b.PrzygotujZaswiadczenieNiepelnosprawnosc = nullptr;
    b.PrzygotujZaswiadczenieOL9N14 = nullptr;
    // The official forms' page files hold patient data; none outlives the program.
    mir::druk::UsunStronyWszystkichFormularzy();
    b.PrzygotujBadaniePsychiatryczne = nullptr;
    b.PrzygotujBadaniePsychiatryczneKolejne = nullptr;
    b.PrzygotujBadaniePsychologiczne = nullptr;
    WyczyscTekstyPouczen(::FormCreateWydruk());
}

}  // namespace mir::raporty
