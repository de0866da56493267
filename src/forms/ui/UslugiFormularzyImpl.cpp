#include "forms/ui/UslugiFormularzyImpl.h"

#include "data/TekstRozdzielany.h"
#include "forms/ZestawienieBadanLab.h"
#include "data/PytaniaIKomunikaty.h"
#include "forms/ui/Zabiegunit.h"
#include "shell/StronyWWW.h"
#include "shell/ui/Okna.h"

namespace {

// Until the laboratory table exists, its hidden rows wait in the forms core.
class UkryteWiersze : public uslugi::TFormZestawienieBadanLab {
public:
    void UstawUkryteWiersze(const QString& tekst) override { mir::UkryteWierszeBadanLab() = mir::RozdzielTekst(tekst); }
};

// The risk-factor editor comes with the occupational-medicine forms; until then its command says so.
class CzynnikiNiedostepne : public uslugi::TFormCzynnikiZagrozenia {
public:
    void WczytajCzynniki(const QString&, const QString&) override {}
    int ShowModal() override
    {
        mir::PokazInformacje(nullptr, mir::TekstModulNiedostepny());
        return 2;
    }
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
    static CzynnikiNiedostepne czynniki;
    return czynniki;
}
