#include "print/ui/UslugiWydrukowImpl.h"

#include "data/PytaniaIKomunikaty.h"
#include "print/TFormCreateWydruk.h"
#include "print/ui/TfrmPreview.h"
#include "shell/Podajniki.h"
#include "shell/StronyWWW.h"
#include "shell/ui/Okna.h"

namespace {

// The windows of the tray and prescription issues; until they land they say so and change nothing.
class PodajnikiTestNiedostepne : public uslugi::TFormPodajnikiTest {
public:
    int ShowModal() override
    {
        mir::KomunikatyOkienne().Pokaz(mir::TekstModulNiedostepny());
        return 0;
    }
};

class DrukRecepteNiedostepny : public uslugi::TFormDrukuRecepte {
public:
    void UstawKodUprawnien(const QString&) override {}
    void UstawOddzialNFZ(const QString&) override {}
    QString DokumentUprawnien() const override { return dokument_; }
    void UstawDokumentUprawnien(const QString& tekst) override { dokument_ = tekst; }
    int ShowModal() override
    {
        mir::KomunikatyOkienne().Pokaz(mir::TekstModulNiedostepny());
        return 0;
    }
    uslugi::WynikDrukuRecepty Wynik() const override { return {}; }

private:
    QString dokument_;
};

}  // namespace

UslugiWydrukowImpl::UslugiWydrukowImpl()
{
    ::FormCreateWydruk().ZrodloPodgladu = []() -> mir::druk::OknoPodgladu* { return &Okno<TfrmPreview>(); };
}

UslugiWydrukowImpl::~UslugiWydrukowImpl()
{
    ::FormCreateWydruk().ZrodloPodgladu = nullptr;
}

uslugi::TFormCreateWydruk& UslugiWydrukowImpl::FormCreateWydruk()
{
    return ::FormCreateWydruk();
}

uslugi::TfrmPreview& UslugiWydrukowImpl::frmPreview()
{
    return Okno<TfrmPreview>();
}

uslugi::TFormPodajnikiTest& UslugiWydrukowImpl::FormPodajnikiTest()
{
    static PodajnikiTestNiedostepne okno;
    return okno;
}

std::unique_ptr<uslugi::PO_Podajniki> UslugiWydrukowImpl::NowePodajniki()
{
    return std::make_unique<PO_Podajniki>();
}

uslugi::TFormDrukuRecepte& UslugiWydrukowImpl::FormDrukuRecepte()
{
    static DrukRecepteNiedostepny okno;
    return okno;
}
