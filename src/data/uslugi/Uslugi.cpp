/*
 * Builds one registry on the first call; every caller shares it.
 */
#include "data/uslugi/Uslugi.h"

Uslugi& RejestrUslug()
{
    static Uslugi rejestr;
    return rejestr;
}
