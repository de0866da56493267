/*
 * Hands out the clinical forms behind the uslugi interfaces. Some windows implement their
 * interface and are returned directly; others are reached through small static adapters that look
 * the window up with Okno or FormularzBadania on each call, or through the window's own Wpis() or
 * Wizyta(). Adapters hold no form data: values set through them go into the shared window and stay
 * there until overwritten. A caller therefore fills a form before ShowModal and reads the results
 * afterwards.
 */
#include "forms/ui/UslugiFormularzyImpl.h"

#include "data/util/TekstRozdzielany.h"
#include "forms/ZestawienieBadanLab.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "forms/ui/TFormBadanie.h"
#include "forms/ui/TFormBadanieHistoPat.h"
#include "forms/ui/TFormCzynnikiZagrozenia.h"
#include "forms/ui/TFormMedycynaPracy.h"
#include "forms/ui/FormularzWpisuOkna.h"
#include "forms/ui/Psychiatranextunit.h"
#include "forms/ui/Psychiatraunit.h"
#include "forms/ui/TFormSkierowanie.h"
#include "forms/ui/TFormSkierowanieTK.h"
#include "forms/ui/TFormSkierowanieRezonans.h"
#include "forms/ui/Unitzestawienebadanlab.h"
#include "forms/ui/Zabiegunit.h"
#include "forms/ui/Zwolnienielekarskie.h"
#include "forms/ui/TFormZaopatrzenieMed.h"
#include "forms/ui/TFormZaswiadczenieNiepenosprawnosc.h"
#include "forms/ui/TFormInformacjaDlaLekarzaKierujacego.h"
#include "forms/ui/TFormKartaInformacyjna.h"
#include "forms/ui/TFormWynikKonsultacjiSpecjalistycznej.h"
#include "forms/ui/TFormOswiadczenie.h"
#include "forms/ui/TFormZaswiadczenieLekarskie.h"
#include "forms/ui/TFormZgodaMala.h"
#include "forms/ui/SkierowanieSzpital.h"
#include "shell/StronyWWW.h"
#include "shell/ui/Okna.h"

#include <type_traits>

namespace {

// The laboratory table as the module launch and the visit window see it: the hidden rows wait in the forms
// core, so that the launch does not build the window.
class ZestawienieBadanLabOkna : public uslugi::TFormZestawienieBadanLab {
public:
    // Replaces the contents of the list that the window refers to. Rows already on screen do not
    // change; they are hidden by the next UstawZestawienie.
    void UstawUkryteWiersze(const QString& tekst) override { mir::UkryteWierszeBadanLab() = mir::RozdzielTekst(tekst); }
    void UstawZestawienie(const QString& tekst, bool tylkoDoOdczytu) override
    {
        F().UstawZestawienie(tekst, tylkoDoOdczytu);
    }
    // Needed before printing, because the window's printout takes the name and the birth date from
    // these two fields.
    void UstawPacjenta(const QString& nazwa, const QString& dataUrodzenia) override
    {
        F().PacjentNazwa = nazwa;
        F().PacjentDataUrodzenia = dataUrodzenia;
    }
    int ShowModal() override { return F().ShowModal(); }
    // The text of the last save, or the one given to UstawZestawienie if nothing was saved since.
    QString Zestawienie() const override { return F().TekstZestawienia; }

private:
    // The leading :: is needed: inside this class the plain name means the uslugi base, not the
    // window.
    static ::TFormZestawienieBadanLab& F() { return Okno<::TFormZestawienieBadanLab>(); }
};

// The visit window's view of an examination form; the form itself is made on the first call.
class BadanieWizyty : public uslugi::TFormBadanie {
public:
    explicit BadanieWizyty(int rodzaj) : rodzaj_(rodzaj) {}
    void WczytajDane(const QString& nazwa, int cena, const QString& tekst) override { F().WczytajDane(nazwa, cena, tekst); }
    void UstawWizyte(int idWizyty) override { F().IdWizyty = idWizyty; }
    int ShowModal() override { return F().ShowModal(); }
    QString NazwaBadania() const override { return F().NazwaBadania; }
    int CenaBadania() const override { return F().CenaBadania; }
    QString TekstFormularza() const override { return F().TekstFormularza; }

private:
    ::TFormBadanie& F() const { return *FormularzBadania(rodzaj_); }
    // Picks the form on each call. FormBadanie makes adapters only for 2 to 11, and F()
    // dereferences the result without a null test.
    int rodzaj_;
};

// The medical-devices order as the visit window fills its ICD-10 codes before the office window prints it.
class ZaopatrzenieMedOkna : public uslugi::TFormZaopatrzenieMed {
public:
    bool UstawTekst(const QString& k, const QString& t) override { return W().UstawTekst(k, t); }
    bool UstawZaznaczenie(const QString& k, bool z) override { return W().UstawZaznaczenie(k, z); }
    bool UstawIndeks(const QString& k, int i) override { return W().UstawIndeks(k, i); }
    uslugi::MigawkaFormularza Migawka() const override { return W().Migawka(); }

private:
    // The same entry object that FormularzWpisu("TFormZaopatrzenieMed") returns, so codes filled
    // in here are present when the form is reached by its class name.
    static FormularzWpisuOkna& W() { return Okno<::TFormZaopatrzenieMed>().Wpis(); }
};

// The psychiatric wizards as the visit window prepares, shows and reads them; made on first use.
template <class Kreator>
class KreatorWizyty : public uslugi::TFormPsychiatra {
public:
    void PrzygotujFormularz([[maybe_unused]] int tryb) override
    {
        // The two wizards differ in the signature of PrzygotujFormularz. An ordinary if would have
        // to compile both calls for both classes, while if constexpr drops the one that does not
        // fit.
        if constexpr (std::is_same_v<Kreator, TFormPsychiatraNext>)
            F().PrzygotujFormularz(tryb);
        else
            F().PrzygotujFormularz();  // the first visit has one mode
    }
    void UstawPacjenta(const QString& imieNazwisko, const QString& dataUrodzenia, const QString& dataWizyty) override
    {
        F().PacjentNazwa = imieNazwisko;
        F().PacjentDataUrodzenia = dataUrodzenia;
        F().DataBadania = dataWizyty;
    }
    int ShowModal() override { return F().ShowModal(); }
    QStringList Wynik() const override { return F().WynikOpisu; }

private:
    // The template argument selects the window, so the first-visit and next-visit wizards keep
    // separate patients and results.
    static Kreator& F() { return Okno<Kreator>(); }
};

}  // namespace

// The statics live until the program ends, so the pointer may be kept and is not the caller's to
// delete. Creating both adapters touches neither wizard window.
uslugi::TFormPsychiatra* UslugiFormularzyImpl::FormPsychiatra(bool kolejna)
{
    static KreatorWizyty<::TFormPsychiatra> pierwsza;
    static KreatorWizyty<::TFormPsychiatraNext> nastepna;
    if (kolejna)
        return &nastepna;
    return &pierwsza;
}

uslugi::TFormZaopatrzenieMed* UslugiFormularzyImpl::FormZaopatrzenieMed()
{
    static ZaopatrzenieMedOkna zlecenie;
    return &zlecenie;
}

// Returns the adapter without asking for the window, so that module launch can hand over the
// hidden rows cheaply.
uslugi::TFormZestawienieBadanLab& UslugiFormularzyImpl::FormZestawienieBadanLab()
{
    static ZestawienieBadanLabOkna zestawienie;
    return zestawienie;
}

// Here the window itself implements the interface, so the call goes straight to Okno, with no
// adapter in between.
uslugi::TFormZabiegForm& UslugiFormularzyImpl::FormZabiegForm() { return Okno<TFormZabiegForm>(); }

uslugi::TFormCzynnikiZagrozenia& UslugiFormularzyImpl::FormCzynnikiZagrozenia()
{
    return Okno<TFormCzynnikiZagrozenia>();
}

uslugi::TFormBadanie* UslugiFormularzyImpl::FormBadanie(int rodzaj)
{
    // The order matters, because the index is rodzaj - 2: kind 2 takes entry 0 and kind 11 entry
    // 9. Kinds 1 and 12 give nullptr, so callers have to test the result.
    static BadanieWizyty formularze[] = {BadanieWizyty(2), BadanieWizyty(3), BadanieWizyty(4), BadanieWizyty(5),
                                         BadanieWizyty(6), BadanieWizyty(7), BadanieWizyty(8), BadanieWizyty(9),
                                         BadanieWizyty(10), BadanieWizyty(11)};
    return rodzaj >= 2 && rodzaj <= 11 ? &formularze[rodzaj - 2] : nullptr;
}

uslugi::TFormMedycynaPracy& UslugiFormularzyImpl::FormMedycynaPracy() { return Okno<TFormMedycynaPracy>(); }

uslugi::TFormSkierowanieTK2* UslugiFormularzyImpl::FormSkierowanieTK2() { return &Okno<TFormSkierowanieTK2>(); }

// Finds a form's entry object by the exact, case-sensitive class name; "TFormSkierowanieTK" does
// not match "TFormSkierowanieTK2". Only the window that matches is asked for. An unknown or empty
// name gives nullptr, and a new form can be reached this way only after it gets its own branch
// here.
uslugi::FormularzWpisu* UslugiFormularzyImpl::FormularzWpisu(const QString& klasa)
{
    if (klasa == QLatin1String("TFormSkierowanie"))
        return &Okno<TFormSkierowanie>().Wpis();
    if (klasa == QLatin1String("TFormSkierowanieLaboratorium"))
        return &Okno<TFormSkierowanieLaboratorium>().Wpis();
    if (klasa == QLatin1String("TFormSkierowanieTK"))
        return &Okno<TFormSkierowanieTK>().Wpis();
    if (klasa == QLatin1String("TFormSkierowanieTK2"))
        return &Okno<TFormSkierowanieTK2>().Wpis();
    if (klasa == QLatin1String("TFormSkierowanieRezonans"))
        return &Okno<TFormSkierowanieRezonans>().Wpis();
    if (klasa == QLatin1String("TFormZaopatrzenieMed"))
        return &Okno<TFormZaopatrzenieMed>().Wpis();
    if (klasa == QLatin1String("TFormZaswiadczenieNiepenosprawnosc"))
        return &Okno<TFormZaswiadczenieNiepenosprawnosc>().Wpis();
    if (klasa == QLatin1String("TFormBadanieHistoPat"))
        return &Okno<TFormBadanieHistoPat>().Wpis();
    if (klasa == QLatin1String("TFormKartaInformacyjna"))
        return &Okno<TFormKartaInformacyjna>().Wpis();
    if (klasa == QLatin1String("TFormWynikKonsultacjiSpecjalistycznej"))
        return &Okno<::TFormWynikKonsultacjiSpecjalistycznej>().Wpis();
    if (klasa == QLatin1String("TFormInformacjaDlaLekarzaKierujacego"))
        return &Okno<TFormInformacjaDlaLekarzaKierujacego>().Wpis();
    if (klasa == QLatin1String("TFormZaswiadczenieLekarskie"))
        return &Okno<TFormZaswiadczenieLekarskie>().Wpis();
    if (klasa == QLatin1String("TFormOswiadczenie"))
        return &Okno<TFormOswiadczenie>().Wpis();
    if (klasa == QLatin1String("TFormZgodaMala"))
        return &Okno<TFormZgodaMala>().Wpis();
    if (klasa == QLatin1String("TFormSkierowanieSzpital"))
        return &Okno<::TFormSkierowanieSzpital>().Wpis();
    return nullptr;
}
uslugi::TFormZwolnienieForm* UslugiFormularzyImpl::FormZwolnienieForm() { return &Okno<TFormZwolnienieForm>(); }

// Wizyta() is this window's side for the visit; FormularzWpisu reaches the same window through
// Wpis(), so both work on one form.
uslugi::TFormWynikKonsultacjiSpecjalistycznej* UslugiFormularzyImpl::FormWynikKonsultacjiSpecjalistycznej()
{
    return &Okno<::TFormWynikKonsultacjiSpecjalistycznej>().Wizyta();
}

uslugi::TFormSkierowanieSzpital* UslugiFormularzyImpl::FormSkierowanieSzpital()
{
    return &Okno<::TFormSkierowanieSzpital>().Wizyta();
}
