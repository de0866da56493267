// Builders whose documents are not composed yet: each answers "Moduł nie jest jeszcze dostępny." and
// empties the document, so that no caller can show or print the one built before.
#include "print/TFormCreateWydruk.h"

void TFormCreateWydruk::PrzygotujZestawienieBadanLab(const QString&, const QString&, const QString&,
                                                     const QList<uslugi::GrupaBadanWydruku>&)
{
    BudowniczyNiedostepny();
}
