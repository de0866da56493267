#pragma once
// The print services with the program's own document form, whose preview writes a PDF, the rest from
// another set of services (the fakes): a window's "Drukuj" then builds the real document, read back from
// the PDF. Put in place while it lives; the services before it come back after.
#include "common/PodgladDoPdf.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiWydrukow.h"
#include "print/TFormCreateWydruk.h"

namespace wspolne {

class PrawdziwaFormaWydruku : public UslugiWydrukow {
public:
    PrawdziwaFormaWydruku(UslugiWydrukow& reszta, const QString& plikPdf)
        : reszta_(reszta), poprzednie_(RejestrUslug().wydruki)
    {
        podglad.plik = plikPdf;
        forma.ZrodloPodgladu = [this]() -> mir::druk::OknoPodgladu* { return &podglad; };
        RejestrUslug().wydruki = this;
    }
    ~PrawdziwaFormaWydruku() override { RejestrUslug().wydruki = poprzednie_; }
    PrawdziwaFormaWydruku(const PrawdziwaFormaWydruku&) = delete;
    PrawdziwaFormaWydruku& operator=(const PrawdziwaFormaWydruku&) = delete;

    uslugi::TFormCreateWydruk& FormCreateWydruk() override { return forma; }
    uslugi::TfrmPreview& frmPreview() override { return reszta_.frmPreview(); }
    uslugi::TFormPodajnikiTest& FormPodajnikiTest() override { return reszta_.FormPodajnikiTest(); }
    std::unique_ptr<uslugi::PO_Podajniki> NowePodajniki() override { return reszta_.NowePodajniki(); }
    uslugi::TFormDrukuRecepte& FormDrukuRecepte() override { return reszta_.FormDrukuRecepte(); }

    TFormCreateWydruk forma;
    PodgladDoPdf podglad;

private:
    UslugiWydrukow& reszta_;
    UslugiWydrukow* poprzednie_;
};

}  // namespace wspolne
