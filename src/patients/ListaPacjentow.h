#pragma once
// What the patient list shows beyond the stored values, and the order a header click asks for.
#include <QtCore/QString>

/// The "Opis" cell: a patient-form text (FORM_TYPE "FORM_OPIS") shows its sections ROZ, CHOROBY, LEKI and OPIS
/// joined by ", " with empty ones left out; any other text shows as stored.
QString TekstOpisuPacjenta(const QString& notatki);
/// The "Ulica" cell: the street, a blank and the house number (the number alone is not shown twice).
QString TekstUlicyPacjenta(const QString& ulica, const QString& numer);
/// " order by ..." for a click on the header of the column bound to `pole`: the surname sorts with the first
/// name, the card by prefix and number, any other field by itself. Empty for a column without a field.
QString SortowanieWgPola(const QString& pole, bool malejaco);
