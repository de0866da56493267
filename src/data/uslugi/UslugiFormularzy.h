#pragma once
// What the module launch sets on the clinical data-entry forms.
#include <QtCore/QString>

namespace uslugi {

/// The laboratory-test summary window.
class TFormZestawienieBadanLab {
public:
    virtual ~TFormZestawienieBadanLab() = default;
    /// The hidden test rows (UkryteWiersze) from the comma-delimited text BadaniaHide.
    virtual void UstawUkryteWiersze(const QString& tekstRozdzielany) = 0;
};

/// "Edycja czynników zagrożenia na stanowisku": the occupational risk factors of one work post.
class TFormCzynnikiZagrozenia {
public:
    virtual ~TFormCzynnikiZagrozenia() = default;
    /// Prepares the window for the work post `stanowiskoPracy` over the risk-factor file `plik`.
    virtual void WczytajCzynniki(const QString& stanowiskoPracy, const QString& plik) = 0;
    virtual int ShowModal() = 0;
};

}  // namespace uslugi

class UslugiFormularzy {
public:
    virtual ~UslugiFormularzy() = default;
    virtual uslugi::TFormZestawienieBadanLab& FormZestawienieBadanLab() = 0;
    virtual uslugi::TFormCzynnikiZagrozenia& FormCzynnikiZagrozenia() = 0;
};
