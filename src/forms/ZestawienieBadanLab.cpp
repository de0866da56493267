#include "forms/ZestawienieBadanLab.h"

namespace mir {

QStringList& UkryteWierszeBadanLab()
{
    static QStringList lista;
    return lista;
}

}  // namespace mir
