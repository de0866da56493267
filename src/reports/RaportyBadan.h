#pragma once
// The printed results of the examination forms, each composed into the document form's body from the
// examination's form record, the patient's display name, birth date and the examination date. The caller
// fills the record and shows the preview; a builder never prints, shows or attaches anything.
#include <QtCore/QString>

class TFormCreateWydruk;

namespace mir {
class RaportForm;
}

namespace mir::raporty {

/// "Wynik badania echokardiograficznego" (form kind 2).
void PrzygotujWynikEcho(TFormCreateWydruk& forma, const mir::RaportForm& raport, const QString& pacjent,
                        const QString& dataUrodzenia, const QString& dataBadania);
/// "Wynik badania echokardiograficzne TEE" (form kind 9).
void PrzygotujWynikEchoTEE(TFormCreateWydruk& forma, const mir::RaportForm& raport, const QString& pacjent,
                           const QString& dataUrodzenia, const QString& dataBadania);
/// "Wynik badania USG tętnic dogłowowych" (form kind 3).
void PrzygotujWynikUSGTetnicDoglowowych(TFormCreateWydruk& forma, const mir::RaportForm& raport, const QString& pacjent,
                                        const QString& dataUrodzenia, const QString& dataBadania);
/// "Wynik badania USG tętnic kończyn dolnych" (form kind 4).
void PrzygotujWynikUSGTetnicKonczynDolnych(TFormCreateWydruk& forma, const mir::RaportForm& raport,
                                           const QString& pacjent, const QString& dataUrodzenia,
                                           const QString& dataBadania);
/// "Wynik badania USG żył kończyn dolnych" (form kind 5).
void PrzygotujWynikUSGZylKonczynDolnych(TFormCreateWydruk& forma, const mir::RaportForm& raport, const QString& pacjent,
                                        const QString& dataUrodzenia, const QString& dataBadania);
/// "Wynik badania USG tętnic nerkowych" (form kind 6).
void PrzygotujWynikUSGTetnicNerkowych(TFormCreateWydruk& forma, const mir::RaportForm& raport, const QString& pacjent,
                                      const QString& dataUrodzenia, const QString& dataBadania);
/// "Badanie podmiotowe" (form kind 10).
void PrzygotujBadaniePodmiotowe(TFormCreateWydruk& forma, const mir::RaportForm& raport, const QString& pacjent,
                                const QString& dataUrodzenia, const QString& dataBadania);
/// "Badanie przedmiotowe" (form kind 11).
void PrzygotujBadaniePrzedmiotowe(TFormCreateWydruk& forma, const mir::RaportForm& raport, const QString& pacjent,
                                  const QString& dataUrodzenia, const QString& dataBadania);

/// "Wynik badania testu pionizacyjnego, masażu tętnicy szyjnej i testu pochyleniowego" (form kind 8).
void PrzygotujWynikTestuPionizacyjnego(TFormCreateWydruk& forma, const mir::RaportForm& raport, const QString& pacjent,
                                       const QString& dataUrodzenia, const QString& dataBadania);
/// "Wynik echokardiograficznego testu obciążeniowego z zastosowaniem dobutaminy" (form kind 7).
void PrzygotujWynikEchoObciazeniowe(TFormCreateWydruk& forma, const mir::RaportForm& raport, const QString& pacjent,
                                    const QString& dataUrodzenia, const QString& dataBadania);

/// Hands the document form the builders of this subsystem: these over the program's shared form record,
/// the occupational-medicine documents over their dialog; fills the program's document form's fixed
/// legal texts.
void ZarejestrujRaporty();
/// Takes them back (the document form then says the module is not available) and empties those texts.
void WyrejestrujRaporty();

}  // namespace mir::raporty
