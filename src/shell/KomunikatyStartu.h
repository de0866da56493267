#pragma once
// The messages and questions of the start window and of the dialogs it opens (login, station choice,
// password change). They go through one replaceable object so that window tests can read and answer
// them; the program uses the ordinary message boxes.
#include "data/widgets/PytaniaIKomunikaty.h"

namespace mir {

/// The object in use: the one set by UstawKomunikatyStartu, else the message boxes.
PytaniaIKomunikaty& KomunikatyStartu();
/// Null puts the message boxes back. The object stays the caller's.
void UstawKomunikatyStartu(PytaniaIKomunikaty* komunikaty);

/// Shorthands.
inline void Komunikat(const QString& tekst) { KomunikatyStartu().Pokaz(tekst); }
/// Yes, No and Cancel under the caption "Uwaga"; true only for Yes.
inline bool PytanieUwaga(const QString& pytanie)
{
    return KomunikatyStartu().ZapytajTak(QStringLiteral("Uwaga"), pytanie);
}

}  // namespace mir
