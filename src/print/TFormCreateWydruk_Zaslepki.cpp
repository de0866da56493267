// Builders whose documents are not composed yet: each answers "Moduł nie jest jeszcze dostępny." and
// leaves the body as it was.
#include "print/TFormCreateWydruk.h"

void TFormCreateWydruk::PrzygotujZestawienieBadanLab(const QString&, const QString&, const QString&,
                                                     const QList<uslugi::GrupaBadanWydruku>&)
{
    BudowniczyNiedostepny();
}
