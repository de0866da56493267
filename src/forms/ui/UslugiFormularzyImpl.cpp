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
#include "forms/ui/Zabiegunit.h"
#include "shell/StronyWWW.h"
#include "shell/ui/Okna.h"

namespace {

// Until the laboratory table exists, its hidden rows wait in the forms core.
class UkryteWiersze : public uslugi::TFormZestawienieBadanLab {
public:
    void UstawUkryteWiersze(const QString& tekst) override { mir::UkryteWierszeBadanLab() = mir::RozdzielTekst(tekst); }
    // The table itself is not in the program yet: it says so and gives back the text it was given.
    void UstawZestawienie(const QString& tekst, bool) override { tekst_ = tekst; }
    void UstawPacjenta(const QString&, const QString&) override {}
    int ShowModal() override
    {
        mir::KomunikatyOkienne().Pokaz(mir::TekstModulNiedostepny());
        return 2;
    }
    QString Zestawienie() const override { return tekst_; }

private:
    QString tekst_;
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
    static UkryteWiersze wiersze;
    return wiersze;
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
    return nullptr;
}
