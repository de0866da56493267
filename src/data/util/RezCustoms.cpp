/*
 * Turns a reservation status into its stored colour, taking statuses 0 to 4 from the fixed colours
 * and 5 to 7 from the office's own kinds, by default out of two program-wide objects that callers
 * may change in place.
 */
#include "data/util/RezCustoms.h"

RezCustomsList::RezCustomsList()
{
    for (int n = 1; n <= 3; ++n)
        pozycje_.append(RezCustomItem{n, QStringLiteral("Własny #%1").arg(n), 0xFFFFFF});
}

namespace mir {

RezCustomsList& RezCustoms()
{
    static RezCustomsList lista;
    return lista;
}

KoloryStatusowRezerwacji& KoloryRezerwacji()
{
    static KoloryStatusowRezerwacji kolory;
    return kolory;
}

}  // namespace mir

quint32 KolorStatusuRezerwacji(int status, const KoloryStatusowRezerwacji& kolory, const RezCustomsList& wlasne)
{
    switch (status) {
    case 0: return kolory.RezerwacjaNowa;
    case 1: return kolory.RezerwacjaPotwierdzona;
    case 2: return kolory.RezerwacjaZakonczona;
    case 3: return kolory.RezerwacjaNotatka;
    case 4: return kolory.RezerwacjaZaplacona;
    case 5:
    case 6:
    case 7:
        // Status 5 is position 0, so 7 reads position 2; the test against Ilosc keeps the index
        // inside the list.
        if (status - 5 < wlasne.Ilosc())
            return wlasne.Pozycja(status - 5).kolor;
        return 0xFFFFFF;
    default: return 0xFFFFFF;
    }
}

quint32 KolorStatusuRezerwacji(int status)
{
    return KolorStatusuRezerwacji(status, mir::KoloryRezerwacji(), mir::RezCustoms());
}
