/*
 * A function-local static pointer, null until set, is read again at each call, so a replacement
 * takes effect at once.
 */
#include "shell/KomunikatyStartu.h"

namespace mir {

namespace {

PytaniaIKomunikaty*& Wybrane()
{
    static PytaniaIKomunikaty* k = nullptr;
    return k;
}

}  // namespace

PytaniaIKomunikaty& KomunikatyStartu()
{
    return Wybrane() ? *Wybrane() : KomunikatyOkienne();
}

void UstawKomunikatyStartu(PytaniaIKomunikaty* komunikaty)
{
    Wybrane() = komunikaty;
}

}  // namespace mir
