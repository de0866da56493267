#pragma once
// The pregnancy line from the date of the last period written in the patient's description, and the BMI
// result text of the visit window's calculator. "Today" is given, so that the texts do not depend on the clock.
#include <QtCore/QDate>
#include <QtCore/QString>

namespace mir::wizyta {

struct WynikCiazy {
    /// The message to show first: an error (no line) or the warning that the due date has passed (with a line).
    QString Komunikat;
    /// The line to put first into the visit description; empty on an error.
    QString Linia;
    bool Blad() const { return Linia.isEmpty(); }
};

/// The line "Ciąża: …. Termin porodu: dd-mm-yyyy" from the first "OM:" of `opisPacjenta` and the ten
/// characters after it, or the error telling what is wrong with them.
WynikCiazy LiniaCiazy(const QString& opisPacjenta, const QDate& dzis);

/// The category words of a BMI value, with their leading blank (" Nadwaga" ...).
QString KategoriaBMI(double bmi);

/// "Wynik: " + the BMI rounded to one decimal and its category, from the weight in kilograms and the height
/// in whole centimetres as typed; "Wynik: ?" when either cannot be read or the height is 0.
QString WynikBMI(const QString& waga, const QString& wzrost);

}  // namespace mir::wizyta
