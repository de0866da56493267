#pragma once
// The referrals to a diagnostic laboratory, a specialist clinic and a laboratory: the texts their builders and
// fixed-layout painters take from the entry dialog's snapshot, and the body the painters draw.
#include "data/uslugi/MigawkaFormularza.h"

#include <QtCore/QString>

namespace mir::druk {

/// What a referral prints, read by control name from the dialog's snapshot.
struct TekstySkierowania {
    QString Pacjent, Adres, Pesel, Telefon, Wiek;
    // Diagnostic laboratory or specialist clinic.
    QString Rozpoznanie, KodICD10, Placowka, Rodzaj, Cel, BadaniaWykonane, Uwagi;
    // Laboratory.
    QString Laboratorium, Badania;
    /// The prescription layout 1 to 3 the fixed-layout form is drawn on.
    int UstawienieWydruku = 1;
};

/// `tryb` 1 diagnostic laboratory: the kind of examination is the edit's; 2 specialist clinic: the
/// "Prośba o" choice, whatever the hidden edit still holds.
TekstySkierowania TekstySkierowaniaPracownia(int tryb, const uslugi::MigawkaFormularza& migawka);
TekstySkierowania TekstySkierowaniaLaboratorium(const uslugi::MigawkaFormularza& migawka);

/// The blanks that centre a caption of width `podpis` under a dotted line of width `linia`, `spacja` being
/// the width of one blank (all in whole pixels of one font): none for a caption as wide as the line or wider.
int SpacjeCentrujace(int linia, int podpis, int spacja);

/// The dotted signature line of the fixed-layout forms: five blanks and 71 full stops.
QString KropkowanaLiniaPodpisu();

/// The body a fixed-layout referral draws under its receiver: `rodzajDruku` 2 diagnostic laboratory,
/// 3 specialist clinic, 4 laboratory; `spacje` the centring blanks before the signature caption.
QString TrescSkierowaniaNaRecepcie(int rodzajDruku, const TekstySkierowania& t, int spacje);
/// The signature caption under the dotted line of that body.
QString PodpisSkierowaniaNaRecepcie(int rodzajDruku);

}  // namespace mir::druk
