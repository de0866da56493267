#pragma once
// Phrases of the coded fields of the examination forms. Those forms store many answers as the index of
// the chosen list item ("0", "1", ...); printouts, descriptions and reports need the Polish phrase.
// Every function takes the record and a field name, reads the first item of that name, and gives an empty
// text when the field is absent or empty. Codes are compared as whole texts (" 1" or "01" match nothing).
#include <QtCore/QString>

#include "data/raport/RaportForm.h"

namespace mir {

/// Phrase of the stored code of a coded examination field, or the stored value itself for a field or
/// code without a phrase; "" for an absent or empty field. Safe to call for any field, coded or not.
QString OpisWartosciPola(const RaportForm& form, const QString& nazwa);

/// Level of a wall segment: "1" podstawny, "2" środkowy, "3" koniuszkowy; "0" and "-1" give "".
QString OpisPoziomuSegmentu(const RaportForm& form, const QString& nazwa);
/// Wall of a segment (genitive), six walls "1".."6"; "0" and "-1" give "".
QString OpisScianySegmentu(const RaportForm& form, const QString& nazwa);
/// Wall-motion score "1".."4" with its points; "0" and "-1" give "".
QString OpisKurczliwosciSegmentu(const RaportForm& form, const QString& nazwa);
/// "0" prawidłowa, "1" nieprawidłowa; anything else (also "-1") comes back unchanged.
QString OpisPrawidlowosci(const RaportForm& form, const QString& nazwa);

}  // namespace mir
