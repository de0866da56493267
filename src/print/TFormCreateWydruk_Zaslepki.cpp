// Builders whose documents are not composed yet: each answers "Moduł nie jest jeszcze dostępny." and
// leaves the body as it was.
#include "print/TFormCreateWydruk.h"

void TFormCreateWydruk::PrzygotujSkierowanieHistopatologia(const uslugi::MigawkaFormularza&) { BudowniczyNiedostepny(); }
void TFormCreateWydruk::PrzygotujAnkieteKwalifikacyjna(const uslugi::MigawkaFormularza&, const QString&)
{
    BudowniczyNiedostepny();
}
void TFormCreateWydruk::PrzygotujUpowaznienie(const uslugi::MigawkaFormularza&, bool) { BudowniczyNiedostepny(); }
void TFormCreateWydruk::PrzygotujOswiadczenie(int, const QString&, const QString&, const QString&, const QString&,
    const QString&, const QString&, const QString&)
{
    BudowniczyNiedostepny();
}
