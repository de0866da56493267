#pragma once
// What the scanning window and the page reader beside the program both ask of a device: plain SANE, no Qt, so
// that the reader's small program takes it too.
#include <sane/sane.h>

#include <cstring>

namespace mir::sane {

/// The option of that well-known name (its descriptor into `opis` when given), or -1.
inline int ZnajdzOpcje(SANE_Handle h, const char* nazwa, const SANE_Option_Descriptor** opis = nullptr)
{
    for (int i = 1;; ++i) {
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(h, i);
        if (!d)
            return -1;
        if (d->name && std::strcmp(d->name, nazwa) == 0) {
            if (opis)
                *opis = d;
            return i;
        }
    }
}

}  // namespace mir::sane
