#pragma once
// Builders that other subsystems host on the document form: the occupational-medicine, page-image and
// psychiatric reports, and the laboratory results. Each subsystem registers its own at start, before the
// first window; the start-up check (BrakujacyBudowniczowie) stops the program when one is missing.
#include "data/uslugi/UslugiWydrukow.h"

#include <functional>
#include <utility>

// The builders compose with the document form's own operations, so they receive the form itself.
class TFormCreateWydruk;

namespace mir::druk {

struct BudowniczowieZewnetrzni {
    using Prosty = std::function<void(::TFormCreateWydruk&)>;
    /// The psychiatric and psychological reports: the wizard's answers, patient, birth date, visit date and
    /// the result lines to fill.
    using Psychiatryczny = std::function<void(::TFormCreateWydruk&, const uslugi::MigawkaFormularza& wywiad,
                                              const QString& pacjent,
                                              const QString& dataUrodzenia, const QString& dataWizyty,
                                              QStringList& wyniki)>;
    using Laboratoryjny = std::function<void(::TFormCreateWydruk&, const QString& pacjent,
                                             const QString& dataUrodzenia, const QString& tekst)>;

    Prosty PrzygotujZaswiadczenieOL9N14, PrzygotujZlecenieWyrobyMedyczne, PrzygotujZaswiadczenieNiepelnosprawnosc;
    Psychiatryczny PrzygotujBadaniePsychiatryczne, PrzygotujBadaniePsychiatryczneKolejne, PrzygotujBadaniePsychologiczne;
    Prosty PrzygotujOrzeczenieEpidemiologiczne, PrzygotujOrzeczenieKierowcy, PrzygotujOrzeczenieNegatywne,
        PrzygotujOrzeczenieOkresowe, PrzygotujSkierowanieFizjoterapia, PrzygotujSkierowanieNaBadania,
        PrzygotujSkierowanieSzpitalPsychiatryczny, PrzygotujZaswiadczenieSanitarne;
    Laboratoryjny PrzygotujWynikiLaboratoryjne;
    /// The laboratory result groups of the visit window: patient, PESEL, address and the groups.
    using GrupyBadan = std::function<void(::TFormCreateWydruk&, const QString& pacjent, const QString& pesel,
                                          const QString& adres, const QList<uslugi::GrupaBadanWydruku>& grupy)>;
    GrupyBadan PrzygotujZestawienieBadanLab;
    /// The examination results of a procedure: patient, birth date, visit date.
    using Wynikowy = std::function<void(::TFormCreateWydruk&, const QString& pacjent,
                                        const QString& dataUrodzenia, const QString& dataWizyty)>;
    /// The loyalty-cards list: title, address, contact data, transactions.
    using RaportKart = std::function<void(::TFormCreateWydruk&, const QString& tytul, bool adres,
                                          bool daneKontaktowe, bool transakcje)>;
    RaportKart PrzygotujRaportKartyKlienta;
    /// The consultations of a year: year, title, station (-1 all).
    using PoradyZaRok = std::function<void(::TFormCreateWydruk&, int rok, const QString& tytul, int idStanowiska)>;
    PoradyZaRok PrzygotujZestawieniePoradZaRok;
    /// The patients without a recent visit: title, station (-1 all), years.
    using BezWizyt = std::function<void(::TFormCreateWydruk&, const QString& tytul, int idStanowiska, int lata)>;
    BezWizyt PrzygotujPacjentowBezWizyt;
    Wynikowy PrzygotujWynikEcho, PrzygotujWynikUSGTetnicDoglowowych, PrzygotujWynikUSGTetnicKonczynDolnych, PrzygotujWynikUSGZylKonczynDolnych, PrzygotujWynikUSGTetnicNerkowych, PrzygotujWynikEchoObciazeniowe, PrzygotujWynikTestuPionizacyjnego, PrzygotujWynikEchoTEE, PrzygotujBadaniePodmiotowe, PrzygotujBadaniePrzedmiotowe;
};

/// The program's registrations; a subsystem sets its members at start and clears them at exit.
BudowniczowieZewnetrzni& Budowniczowie();

/// The names of the builders nobody registered; empty when all are there.
QStringList BrakujacyBudowniczowie();

/// Sets `pole` to `budowniczy` when a subsystem registers and clears it when it unregisters, so that the
/// subsystem lists its builders once for both.
template <class F, class B>
void UstawBudowniczego(F& pole, bool rejestruj, B&& budowniczy)
{
    if (rejestruj)
        pole = F(std::forward<B>(budowniczy));
    else
        pole = nullptr;
}

}  // namespace mir::druk
