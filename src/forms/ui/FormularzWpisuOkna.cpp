/*
 * Turns calls that name a control, an operation or a mark into work on one dialog held through a
 * QPointer. Control calls go on to the `mir` functions; operations and marks are looked up in two
 * hashes, which DodajOperacje and DodajZnacznik must have filled first. Once the dialog is
 * destroyed, the setters give false, Migawka() an empty snapshot and ShowModal() mrCancel.
 */
#include "forms/ui/FormularzWpisuOkna.h"

#include "forms/ui/KontrolkiPoNazwie.h"
#include "forms/ui/OknoWpisu.h"

FormularzWpisuOkna::FormularzWpisuOkna(OknoWpisu* okno) : okno_(okno) {}

void FormularzWpisuOkna::DodajOperacje(const QString& nazwa, Operacja operacja)
{
    // A second registration under the same name replaces the first.
    operacje_.insert(nazwa, std::move(operacja));
}

void FormularzWpisuOkna::DodajZnacznik(const QString& nazwa, UstawZnacznikFn ustaw, PodajZnacznikFn podaj)
{
    znaczniki_.insert(nazwa, {std::move(ustaw), std::move(podaj)});
}

bool FormularzWpisuOkna::UstawTekst(const QString& kontrolka, const QString& tekst)
{
    return okno_ && mir::UstawTekstKontrolki(okno_, kontrolka, tekst);
}

bool FormularzWpisuOkna::UstawZaznaczenie(const QString& kontrolka, bool zaznaczona)
{
    return okno_ && mir::UstawZaznaczenieKontrolki(okno_, kontrolka, zaznaczona);
}

bool FormularzWpisuOkna::UstawIndeks(const QString& kontrolka, int indeks)
{
    return okno_ && mir::UstawIndeksKontrolki(okno_, kontrolka, indeks);
}

uslugi::MigawkaFormularza FormularzWpisuOkna::Migawka() const
{
    return okno_ ? mir::MigawkaOkna(okno_) : uslugi::MigawkaFormularza{};
}

bool FormularzWpisuOkna::Wykonaj(const QString& operacja, const QVariantList& argumenty, QVariant* wynik)
{
    const auto it = operacje_.constFind(operacja);
    // On false `wynik` keeps its old value, so callers have to test the return before reading it.
    if (it == operacje_.cend() || !okno_)
        return false;
    const QVariant w = (*it)(argumenty);
    if (wynik)
        *wynik = w;
    return true;
}

bool FormularzWpisuOkna::UstawZnacznik(const QString& nazwa, const QVariant& wartosc)
{
    const auto it = znaczniki_.constFind(nazwa);
    if (it == znaczniki_.cend() || !it->first)
        return false;
    it->first(wartosc);
    return true;
}

QVariant FormularzWpisuOkna::Znacznik(const QString& nazwa) const
{
    const auto it = znaczniki_.constFind(nazwa);
    // An invalid QVariant stands both for an unknown name and for a mark registered without a
    // getter.
    return it == znaczniki_.cend() || !it->second ? QVariant() : it->second();
}

int FormularzWpisuOkna::ShowModal()
{
    return okno_ ? okno_->ShowModal() : OknoWpisu::mrCancel;
}
