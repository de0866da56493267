#pragma once
// The office window's statistics over the patient register: the consultations of a year by age band and
// sex, and the patients whose last visit of a kind lies more than some years back.
#include <QtCore/QDate>
#include <QtCore/QString>

class TFormCreateWydruk;

namespace mir::statystyki {

/// The counts of the yearly consultations statement.
struct PoradyZaRok {
    int Ogolem = 0, Dzieci = 0, Seniorzy = 0, Dorosli = 0, Kobiety = 0, Mezczyzni = 0, BezDatyUrodzenia = 0,
        BezPlci = 0;
};

/// Counts one visit (not one with status 3 or 10, which the caller leaves out): the birth date and sex of a
/// valid PESEL win over the stored "dd-mm-yyyy" birth date and sex letter; a birth date of day number
/// below 10 is none; the age in whole years at the visit picks under 18, 65 and more, or 18 to 64; only
/// "K" and "M" are a sex.
void DodajPorade(PoradyZaRok& liczniki, const QDate& dataWizyty, const QString& dataUrodzenia, const QString& plec,
                 const QString& pesel);

/// "Porady udzielone w roku ...": the counts of the year's visits (all stations for -1).
void PrzygotujZestawieniePoradZaRok(TFormCreateWydruk& forma, int rok, const QString& tytul, int idStanowiska);

/// The patients whose last visit of a name (at the station, every station for -1) is before `dzisiaj`
/// moved back by `lata` calendar years, with their address and contact data.
void PrzygotujPacjentowBezWizyt(TFormCreateWydruk& forma, const QString& tytul, int idStanowiska, int lata,
                                const QDate& dzisiaj = QDate::currentDate());

}  // namespace mir::statystyki
