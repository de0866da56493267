// Builders whose documents are not composed yet: each answers "Moduł nie jest jeszcze dostępny." and
// leaves the body as it was.
#include "print/TFormCreateWydruk.h"

void TFormCreateWydruk::PrzygotujZestawienieBadanLab(const QString&, const QString&, const QString&,
                                                     const QList<uslugi::GrupaBadanWydruku>&)
{
    BudowniczyNiedostepny();
}
void TFormCreateWydruk::PrzygotujSkierowanieHistopatologia(const uslugi::MigawkaFormularza&) { BudowniczyNiedostepny(); }
void TFormCreateWydruk::PrzygotujSkierowanieTK(const uslugi::MigawkaFormularza&) { BudowniczyNiedostepny(); }
void TFormCreateWydruk::PrzygotujSkierowanieTKAmbulatoryjne(const uslugi::MigawkaFormularza&) { BudowniczyNiedostepny(); }
void TFormCreateWydruk::PrzygotujSkierowanieRM(const uslugi::MigawkaFormularza&) { BudowniczyNiedostepny(); }
void TFormCreateWydruk::PrzygotujSkierowanieRM2(const uslugi::MigawkaFormularza&) { BudowniczyNiedostepny(); }
void TFormCreateWydruk::PrzygotujSkierowanieSzpital(const uslugi::MigawkaFormularza&) { BudowniczyNiedostepny(); }
void TFormCreateWydruk::PrzygotujInformacjeDlaLekarza(const uslugi::MigawkaFormularza&) { BudowniczyNiedostepny(); }
void TFormCreateWydruk::PrzygotujInformacjeDlaLekarza2008(const uslugi::MigawkaFormularza&) { BudowniczyNiedostepny(); }
