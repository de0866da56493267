#include "forms/ui/UslugiFormularzyImpl.h"

#include "data/TekstRozdzielany.h"
#include "forms/ZestawienieBadanLab.h"
#include "data/PytaniaIKomunikaty.h"
#include "forms/ui/TFormBadanie.h"
#include "forms/ui/TFormCzynnikiZagrozenia.h"
#include "forms/ui/TFormMedycynaPracy.h"
#include "forms/ui/FormularzWpisuOkna.h"
#include "forms/ui/TFormSkierowanie.h"
#include "forms/ui/TFormSkierowanieTK.h"
#include "forms/ui/TFormInformacjaDlaLekarzaKierujacego.h"
#include "forms/ui/TFormKartaInformacyjna.h"
#include "forms/ui/TFormWynikKonsultacjiSpecjalistycznej.h"
#include "forms/ui/Unitzestawienebadanlab.h"
#include "forms/ui/Zabiegunit.h"
#include "forms/ui/Zwolnienielekarskie.h"
#include "forms/ui/TFormOswiadczenie.h"
#include "forms/ui/TFormZaswiadczenieLekarskie.h"
#include "forms/ui/TFormZgodaMala.h"
#include "shell/StronyWWW.h"
#include "shell/ui/Okna.h"

namespace {

// The laboratory table as the module launch and the visit window see it: the hidden rows wait in the forms
// core, so that the launch does not build the window.
class ZestawienieBadanLabOkna : public uslugi::TFormZestawienieBadanLab {
public:
    void UstawUkryteWiersze(const QString& tekst) override { mir::UkryteWierszeBadanLab() = mir::RozdzielTekst(tekst); }
    void UstawZestawienie(const QString& tekst, bool tylkoDoOdczytu) override
    {
        F().UstawZestawienie(tekst, tylkoDoOdczytu);
    }
    void UstawPacjenta(const QString& nazwa, const QString& dataUrodzenia) override
    {
        F().PacjentNazwa = nazwa;
        F().PacjentDataUrodzenia = dataUrodzenia;
    }
    int ShowModal() override { return F().ShowModal(); }
    QString Zestawienie() const override { return F().TekstZestawienia; }

private:
    static ::TFormZestawienieBadanLab& F() { return Okno<::TFormZestawienieBadanLab>(); }
};

// The visit window's view of an examination form; the form itself is made on the first call.
class BadanieWizyty : public uslugi::TFormBadanie {
public:
    explicit BadanieWizyty(int rodzaj) : rodzaj_(rodzaj) {}
    void WczytajDane(const QString& nazwa, int cena, const QString& tekst) override { F().WczytajDane(nazwa, cena, tekst); }
    int ShowModal() override { return F().ShowModal(); }
    QString NazwaBadania() const override { return F().NazwaBadania; }
    int CenaBadania() const override { return F().CenaBadania; }
    QString TekstFormularza() const override { return F().TekstFormularza; }

private:
    ::TFormBadanie& F() const { return *FormularzBadania(rodzaj_); }
    int rodzaj_;
};

}  // namespace

uslugi::TFormZestawienieBadanLab& UslugiFormularzyImpl::FormZestawienieBadanLab()
{
    static ZestawienieBadanLabOkna zestawienie;
    return zestawienie;
}

uslugi::TFormZabiegForm& UslugiFormularzyImpl::FormZabiegForm() { return Okno<TFormZabiegForm>(); }

uslugi::TFormCzynnikiZagrozenia& UslugiFormularzyImpl::FormCzynnikiZagrozenia()
{
    return Okno<TFormCzynnikiZagrozenia>();
}

uslugi::TFormBadanie* UslugiFormularzyImpl::FormBadanie(int rodzaj)
{
    static BadanieWizyty formularze[] = {BadanieWizyty(2), BadanieWizyty(3), BadanieWizyty(4), BadanieWizyty(5),
                                         BadanieWizyty(6), BadanieWizyty(7), BadanieWizyty(8), BadanieWizyty(9),
                                         BadanieWizyty(10), BadanieWizyty(11)};
    return rodzaj >= 2 && rodzaj <= 11 ? &formularze[rodzaj - 2] : nullptr;
}

uslugi::TFormMedycynaPracy& UslugiFormularzyImpl::FormMedycynaPracy() { return Okno<TFormMedycynaPracy>(); }

uslugi::TFormSkierowanieTK2* UslugiFormularzyImpl::FormSkierowanieTK2() { return &Okno<TFormSkierowanieTK2>(); }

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
    return nullptr;
}
uslugi::TFormZwolnienieForm* UslugiFormularzyImpl::FormZwolnienieForm() { return &Okno<TFormZwolnienieForm>(); }

uslugi::TFormWynikKonsultacjiSpecjalistycznej* UslugiFormularzyImpl::FormWynikKonsultacjiSpecjalistycznej()
{
    return &Okno<::TFormWynikKonsultacjiSpecjalistycznej>().Wizyta();
}
