#pragma once
// What the office window uses of the statistical reports: the visit-reports dialog.
#include "data/uslugi/UslugiWydrukow.h"

#include <QtCore/QDate>

/// What the visit-reports dialog keeps after "Generuj zestawienie" in its patient-card mode.
struct WynikRaportuZestawienie {
    QDate DataOd, DataDo;  // invalid when the box "Data początkowa" / "Data końcowa" is not ticked
    bool Rosnaco = true;   // "Sortuj według daty wizyty [rosnąco]"
    OpcjeKartyPacjenta Opcje;
};

namespace uslugi {

/// The visit-reports dialog (long-lived; keeps its dates and options between uses).
class TFormRaportZestawienie {
public:
    virtual ~TFormRaportZestawienie() = default;
    /// 1 "Zestawienie wizyt", 2 "Wydruk karty pacjenta", 3 "Wydruk zleconych badań".
    virtual void UstawRodzajRaportu(int rodzaj) = 0;
    /// The station whose ordered examinations mode 3 reports.
    virtual void UstawStanowisko(int idStanowiska) = 0;
    /// 1 (OK) after "Generuj zestawienie" in mode 2.
    virtual int ShowModal() = 0;
    virtual WynikRaportuZestawienie Wynik() const = 0;
};

/// The report window of visits and reservations (long-lived; keeps its choices between uses).
class TFormRaportZestawienieRejestracja {
public:
    virtual ~TFormRaportZestawienieRejestracja() = default;
    /// The station the window preselects.
    virtual void UstawStanowisko(int idStanowiska) = 0;
    /// 1 reservations, 3 visits, 4 patients table; `ograniczony`: the configured date limit may apply.
    virtual void UstawRodzajRaportu(int tryb, bool ograniczony) = 0;
    virtual int ShowModal() = 0;
};

}  // namespace uslugi

class UslugiStatystyk {
public:
    virtual ~UslugiStatystyk() = default;
    virtual uslugi::TFormRaportZestawienie& FormRaportZestawienie() = 0;
    virtual uslugi::TFormRaportZestawienieRejestracja& FormRaportZestawienieRejestracja() = 0;
};
