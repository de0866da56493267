#pragma once
// An entry dialog of the print loops addressed by its class name ("TFormSkierowanie", "TFormBadanieHistoPat",
// ...), so that one table of rows can drive every referral and certificate: the caller prefills controls by
// name, runs the dialog's named preparing operations, sets its marks and modes, shows it and reads back the
// snapshot its builder takes.
#include <QtCore/QVariant>
#include <QtCore/QVariantList>

#include "data/uslugi/MigawkaFormularza.h"

namespace uslugi {

class FormularzWpisu : public KontrolkiFormularza {
public:
    /// Runs the dialog's operation `operacja` ("FormActivate", "UstawRodzajDokumentu", "UstawPacjenta",
    /// "WyczyscFormularz", ...) with `argumenty`; what it returns goes to `wynik` when given. False when the
    /// dialog has no operation of that name.
    virtual bool Wykonaj(const QString& operacja, const QVariantList& argumenty = {}, QVariant* wynik = nullptr) = 0;
    /// The dialog's marks and modes by name ("Tryb", "Przygotowany", "ZachowajDaneKliniczne", ...); false when the
    /// dialog has no mark of that name.
    virtual bool UstawZnacznik(const QString& nazwa, const QVariant& wartosc) = 0;
    /// An invalid value when the dialog has no mark of that name.
    virtual QVariant Znacznik(const QString& nazwa) const = 0;
    /// 1 (OK) or 2 (closed).
    virtual int ShowModal() = 0;
};

}  // namespace uslugi
