#pragma once
// What the module launch and the visit window use of the clinical data-entry forms.
#include <QtCore/QString>

#include "data/uslugi/MigawkaFormularza.h"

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

/// The procedure form. Its controls are filled and read by name: "nazwa", "dotyczy", "zlote", "grosze",
/// "dolaczDoWydruku", "MemoOpis", "AdvEditKodProcedury", "AdvEditLiczbaPunktow", "AdvEditStawkaVat".
class TFormZabiegForm : public KontrolkiFormularza {
public:
    /// Empties the fields for a new procedure.
    virtual void WyczyscFormularz() = 0;
    /// Read-only mode, set before UstawOpis: nothing can be changed or saved, the form can still be closed.
    virtual void UstawTylkoDoOdczytu(bool tylkoDoOdczytu) = 0;
    /// Shows the description: a results-form text as its grid, any other as plain text.
    virtual void UstawOpis(const QString& tekst, bool trybWydruku) = 0;
    /// 1 (OK) after Zapisz, 2 otherwise.
    virtual int ShowModal() = 0;
};

/// An examination form (kinds 2 to 11) as the visit window uses it: prepared with the procedure's name,
/// price in whole złoty and stored form text, shown modally, and read back only after OK (1).
class TFormBadanie {
public:
    virtual ~TFormBadanie() = default;
    virtual void WczytajDane(const QString& nazwa, int cena, const QString& tekst) = 0;
    virtual int ShowModal() = 0;
    virtual QString NazwaBadania() const = 0;
    virtual int CenaBadania() const = 0;
    virtual QString TekstFormularza() const = 0;
};

}  // namespace uslugi

class UslugiFormularzy {
public:
    virtual ~UslugiFormularzy() = default;
    virtual uslugi::TFormZestawienieBadanLab& FormZestawienieBadanLab() = 0;
    virtual uslugi::TFormCzynnikiZagrozenia& FormCzynnikiZagrozenia() = 0;
    /// The procedure form, created on first use; it then lives until exit.
    virtual uslugi::TFormZabiegForm& FormZabiegForm() = 0;
    /// The examination form of a kind 2 to 11, created on first use and kept until exit; null for another kind.
    virtual uslugi::TFormBadanie* FormBadanie(int rodzaj) = 0;
};
