#pragma once
// Stations of the calendar's tests: built in memory, with weekly working periods and free days.
#include <QtCore/QDate>

#include "data/util/DataCzas.h"
#include "data/stanowiska/Stanowiska.h"

namespace kalendarz_test {

/// A weekly working period (weekday 1 Monday .. 7 Sunday, minutes after midnight).
inline StanowiskoPraca Praca(int dzien, int od, int doMinuty)
{
    StanowiskoPraca p;
    p.Dzien = dzien;
    p.Od = od;
    p.Do = doMinuty;
    return p;
}

/// A free-day block over the dates.
inline StanowiskoPraca Wolne(const QDate& od, const QDate& doDnia)
{
    StanowiskoPraca p;
    p.Wolne = true;
    p.DataOd = mir::DataCzasScienny(od);
    p.DataDo = mir::DataCzasScienny(doDnia);
    p.ZakresDat = true;
    return p;
}

inline MirStanowisko Stanowisko(int id, const QString& nazwa, const QString& typ, int skala = 15, int miejsca = 1,
                                QList<StanowiskoPraca> praca = {})
{
    MirStanowisko st;
    st.IDST = id;
    st.NAZWA = nazwa;
    st.TYP = typ;
    st.SKALACZASU = skala;
    st.max_poz = miejsca;
    st.Praca = praca;
    return st;
}

/// Monday to Friday, 08:00 to 16:00.
inline QList<StanowiskoPraca> TydzienPracy()
{
    QList<StanowiskoPraca> w;
    for (int d = 1; d <= 5; ++d)
        w << Praca(d, 8 * 60, 16 * 60);
    return w;
}

}  // namespace kalendarz_test
