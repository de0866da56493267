#include "forms/ui/UslugiFormularzyImpl.h"

#include "data/TekstRozdzielany.h"
#include "forms/ZestawienieBadanLab.h"
#include "data/PytaniaIKomunikaty.h"
#include "forms/ui/TFormCzynnikiZagrozenia.h"
#include "forms/ui/TFormMedycynaPracy.h"
#include "forms/ui/Zabiegunit.h"
#include "shell/StronyWWW.h"
#include "shell/ui/Okna.h"

namespace {

// Until the laboratory table exists, its hidden rows wait in the forms core.
class UkryteWiersze : public uslugi::TFormZestawienieBadanLab {
public:
    void UstawUkryteWiersze(const QString& tekst) override { mir::UkryteWierszeBadanLab() = mir::RozdzielTekst(tekst); }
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

uslugi::TFormMedycynaPracy& UslugiFormularzyImpl::FormMedycynaPracy() { return Okno<TFormMedycynaPracy>(); }
