#pragma once
// What the module launch and the visit window use of the clinical data-entry forms.
#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "data/raport/RaportForm.h"
#include "data/uslugi/FormularzWpisu.h"
#include "data/uslugi/MigawkaFormularza.h"

namespace uslugi {

/// The laboratory-test summary window.
class TFormZestawienieBadanLab {
public:
    virtual ~TFormZestawienieBadanLab() = default;
    /// The hidden test rows (UkryteWiersze) from the comma-delimited text BadaniaHide.
    virtual void UstawUkryteWiersze(const QString& tekstRozdzielany) = 0;
    /// The old table of one patient: its stored text, read-only or editable.
    virtual void UstawZestawienie(const QString& tekst, bool tylkoDoOdczytu) = 0;
    virtual void UstawPacjenta(const QString& imieNazwisko, const QString& dataUrodzenia) = 0;
    virtual int ShowModal() = 0;
    /// The table's text as it was left, whatever closed it.
    virtual QString Zestawienie() const = 0;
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

/// An examination form (kinds 2 to 11): its answers are kept as a results-form text.
class TFormBadanie {
public:
    virtual ~TFormBadanie() = default;
    /// Keeps the name, price and text, clears the form's fields and fills them from the text.
    virtual void WczytajDane(const QString& nazwa, int cenaZl, const QString& tekst) = 0;
    /// The visit whose procedure the form shows: its calculator keeps what was typed for that visit only.
    virtual void UstawWizyte(int idWizyty) = 0;
    /// 1 (OK) after Zapisz, 2 otherwise.
    virtual int ShowModal() = 0;
    /// After OK: the name and whole-złoty price typed in the form, and its fields as a results-form text.
    virtual QString NazwaBadania() const = 0;
    virtual int CenaBadania() const = 0;
    virtual QString TekstFormularza() const = 0;
};

/// "Medycyna pracy": the occupational-medicine rulings, certificates and referrals, one tab per document
/// kind. Its controls are filled and read by name; the printouts read its snapshot.
class TFormMedycynaPracy : public KontrolkiFormularza {
public:
    /// Prepares the dialog for document kind `rodzaj` (1..9, 60, 109); `reset` renews that kind's tab.
    virtual void UstawRodzajDokumentu(int rodzaj, bool reset) = 0;
    /// First name, one space, surname, as typed.
    virtual QString PodajImieNazwisko() const = 0;
    /// "postcode town, street number", leaving out what is empty.
    virtual QString PodajAdres() const = 0;
    /// Set by the visit window so that preparation keeps the diagnosis it filled.
    virtual void UstawZachowajRozpoznanie(bool zachowaj) = 0;
    virtual bool ZachowajRozpoznanie() const = 0;
    /// "Drukuj dokument" was pressed since the last preparation.
    virtual bool Drukowano() const = 0;
    /// 1 (OK) asks the caller to print; 2 the user closed the dialog.
    virtual int ShowModal() = 0;
    /// Writes the nine keys of the stored physiotherapy referral, in their order, into `form`.
    virtual void ZapiszSkierowanieFizjo(mir::RaportForm& form) const = 0;
};

/// The hospital referral dialog.
class TFormSkierowanieSzpital : public KontrolkiFormularza {
public:
    /// Where the dialog takes the drugs from when the user asks for the prescriptions.
    virtual void UstawTekstRecept(const QString& tekst) = 0;
};

/// The CT referral of the ambulatory mode; its fields "Rozpoznanie" and "DaneKliniczne".
class TFormSkierowanieTK2 : public KontrolkiFormularza {
public:
    /// Filled by the visit window: the office window then keeps the two fields.
    virtual void UstawPrzygotowanyZWizyty(bool przygotowany) = 0;
};

/// The specialist consultation result: "MemoRozpoznanie", "MemoZalecenia", "MemoWynik".
class TFormWynikKonsultacjiSpecjalistycznej : public KontrolkiFormularza {
public:
    virtual void WyczyscFormularz() = 0;
};

/// The medical-devices order: its ICD-10 field "AdvEditICD10".
class TFormZaopatrzenieMed : public KontrolkiFormularza {};

/// The psychiatric wizard (first visit) and its follow-up one (psychiatric follow-up or psychological visit).
class TFormPsychiatra {
public:
    virtual ~TFormPsychiatra() = default;
    /// The follow-up wizard's mode: 1 a psychiatric follow-up visit, 2 a first psychological visit.
    virtual void PrzygotujFormularz(int tryb) = 0;
    virtual void UstawPacjenta(const QString& imieNazwisko, const QString& dataUrodzenia, const QString& dataWizyty) = 0;
    /// 1 (OK) after the wizard printed its document.
    virtual int ShowModal() = 0;
    /// After OK: the lines the visit keeps of the interview.
    virtual QStringList Wynik() const = 0;
};

/// The sick-leave window, as far as its observation tab is used by the visit window.
class TFormZwolnienieForm {
public:
    virtual ~TFormZwolnienieForm() = default;
    /// Prepares the observation tab: empty when `nowa`, else filled from the stored name/value text `opis`.
    virtual void UstawObserwacje(bool nowa, const QString& opis) = 0;
    /// 1 (OK) after the observation was confirmed, 2 otherwise.
    virtual int ShowModal() = 0;
    /// After OK: the observation's subject, its kind and its details.
    virtual QString ObserwacjaKod() const = 0;
    virtual QString ObserwacjaNazwa() const = 0;
    virtual QString ObserwacjaDotyczy() const = 0;
    /// After OK: the values of the observation tab.
    virtual mir::RaportForm ObserwacjaWartosci() const = 0;
    /// Prepares the sick-leave register tab (the observation tab hidden): the first and last day, the
    /// number of days they make and the remark.
    virtual void UstawZwolnienie(const QDate& od, const QDate& doDnia, const QString& uwagi) = 0;
    /// After OK: the first and last day, the number of days counted on saving, and the remark.
    virtual QDate ZwolnienieOd() const = 0;
    virtual QDate ZwolnienieDo() const = 0;
    virtual int ZwolnienieLiczbaDni() const = 0;
    virtual QString ZwolnienieUwagi() const = 0;
};

}  // namespace uslugi

class UslugiFormularzy {
public:
    virtual ~UslugiFormularzy() = default;
    virtual uslugi::TFormZestawienieBadanLab& FormZestawienieBadanLab() = 0;
    virtual uslugi::TFormCzynnikiZagrozenia& FormCzynnikiZagrozenia() = 0;
    /// The procedure form, created on first use; it then lives until exit.
    virtual uslugi::TFormZabiegForm& FormZabiegForm() = 0;
    /// The examination form of kind 2 to 11, created on first use and then kept until exit; null for any
    /// other kind and while the forms are not available.
    virtual uslugi::TFormBadanie* FormBadanie(int rodzaj) = 0;
    /// The occupational-medicine dialog, created on first use; it then lives until exit.
    virtual uslugi::TFormMedycynaPracy& FormMedycynaPracy() = 0;
    /// The sick-leave window; null while it is not available.
    virtual uslugi::TFormZwolnienieForm* FormZwolnienieForm() { return nullptr; }
    /// The dialogs of the visit's documents; null while they are not available.
    virtual uslugi::TFormSkierowanieSzpital* FormSkierowanieSzpital() { return nullptr; }
    virtual uslugi::TFormSkierowanieTK2* FormSkierowanieTK2() { return nullptr; }
    virtual uslugi::TFormWynikKonsultacjiSpecjalistycznej* FormWynikKonsultacjiSpecjalistycznej() { return nullptr; }
    virtual uslugi::TFormZaopatrzenieMed* FormZaopatrzenieMed() { return nullptr; }
    /// The psychiatric wizard (`kolejna` false) or the follow-up one, created on first use; null while not available.
    virtual uslugi::TFormPsychiatra* FormPsychiatra(bool kolejna) { (void)kolejna; return nullptr; }
    /// The entry dialog of class `klasa`, created on first use and then kept until exit; null while that
    /// dialog is not available.
    virtual uslugi::FormularzWpisu* FormularzWpisu(const QString& klasa) { (void)klasa; return nullptr; }
};
