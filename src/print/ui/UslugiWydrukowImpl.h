#pragma once
// The program's print services: the document form, the preview window, the printer trays.
#include "data/uslugi/UslugiWydrukow.h"

class UslugiWydrukowImpl : public UslugiWydrukow {
public:
    /// Gives the document form its preview window (made on first use).
    UslugiWydrukowImpl();
    ~UslugiWydrukowImpl() override;
    uslugi::TFormCreateWydruk& FormCreateWydruk() override;
    uslugi::TfrmPreview& frmPreview() override;
    uslugi::TFormPodajnikiTest& FormPodajnikiTest() override;
    std::unique_ptr<uslugi::PO_Podajniki> NowePodajniki() override;
    uslugi::TFormDrukuRecepte& FormDrukuRecepte() override;
};
