/*
 * Hands out the program's print windows by reference and a new trays object on each request. The
 * constructor gives the document form the function that finds its preview window, and the
 * destructor takes it back.
 */
#include "print/ui/UslugiWydrukowImpl.h"

#include "print/TFormCreateWydruk.h"
#include "print/ui/TFormDrukuRecepte.h"
#include "print/ui/TestowaniePodajnikowUnit.h"
#include "print/ui/TfrmPreview.h"
#include "shell/Podajniki.h"
#include "shell/ui/Okna.h"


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
    return Okno<TFormPodajnikiTest>();
}

std::unique_ptr<uslugi::PO_Podajniki> UslugiWydrukowImpl::NowePodajniki()
{
    // The caller owns the result.
    return std::make_unique<PO_Podajniki>();
}

uslugi::TFormDrukuRecepte& UslugiWydrukowImpl::FormDrukuRecepte()
{
    return Okno<TFormDrukuRecepte>();
}
