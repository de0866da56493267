#pragma once
// A document form whose stations default to Kraków, and the PDF its body makes.
#include "../WydrukTestPomoc.h"

#include "common/ZapisKomunikatow.h"
#include "data/stanowiska/Stanowiska.h"
#include "print/EksportPDF.h"

namespace pomoc {

class FormaWKrakowie : public FormaNaFolderach {
protected:
    void SetUp() override
    {
        FormaNaFolderach::SetUp();
        staraMiejscowosc = DomyslnaMiejscowosc;
        DomyslnaMiejscowosc = QStringLiteral("Kraków");
    }
    void TearDown() override
    {
        DomyslnaMiejscowosc = staraMiejscowosc;
        FormaNaFolderach::TearDown();
    }

    /// The body as a PDF file `nazwa` in the data folder.
    QString Pdf(const QString& nazwa)
    {
        const QString plik = dane.filePath(nazwa);
        wspolne::ZapisKomunikatow k;
        EXPECT_EQ(ZapiszPodgladJakoPDF(mir::druk::DokumentFormy(*forma), plik, false, &k), plik);
        return plik;
    }

    QString staraMiejscowosc;
};

}  // namespace pomoc
