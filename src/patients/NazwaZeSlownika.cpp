/*
 * Looks up a dictionary name by walking the list from its start, stopping at the match.
 */
#include "patients/NazwaZeSlownika.h"

#include "data/Slowniki.h"

QString NazwaZeSlownika(const SL_SlownikList& lista, const QString& kod, bool kodGdyBrak)
{
    for (int i = 0; i < lista.Ilosc(); ++i)
        if (lista.Element(i).kod == kod)
            return lista.Element(i).nazwa;
    return kodGdyBrak ? kod : QString();
}
