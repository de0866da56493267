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

}  // namespace uslugi

class UslugiFormularzy {
public:
    virtual ~UslugiFormularzy() = default;
    virtual uslugi::TFormZestawienieBadanLab& FormZestawienieBadanLab() = 0;
};
