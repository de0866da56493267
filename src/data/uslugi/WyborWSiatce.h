#pragma once
// A grid cell of a dialog's snapshot that holds a row of radio buttons: the chosen option is the cell's Wybor
// (-1 while none is chosen) and also the snapshot's Indeksy entry under the key below, so that an unanswered
// choice stands apart from an empty text cell.
#include "data/uslugi/MigawkaFormularza.h"

namespace uslugi {

inline QString KluczWyboruWSiatce(const QString& siatka, int wiersz, int kolumna)
{
    return siatka + QLatin1Char('[') + QString::number(wiersz) + QLatin1Char(',') + QString::number(kolumna)
           + QLatin1Char(']');
}

inline bool JestWyboremWSiatce(const MigawkaFormularza& m, const QString& siatka, int wiersz, int kolumna)
{
    return m.Indeksy.contains(KluczWyboruWSiatce(siatka, wiersz, kolumna));
}

}  // namespace uslugi
