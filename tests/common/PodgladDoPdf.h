#pragma once
// The preview window as the output routine shows it, writing what it is given to a PDF file, and the
// non-empty lines pdftotext (software we did not write) reads back from such a file.
#include "common/UruchomProgram.h"
#include "print/EksportPDF.h"
#include "print/WyjscieWydruku.h"

#include <QtCore/QStringList>

namespace wspolne {

class PodgladDoPdf : public mir::druk::OknoPodgladu {
public:
    QString plik;
    int pokazan = 0;
    void PrzygotujPrzyciskPdf(bool) override {}
    void UstawDokument(const mir::druk::DokumentDoDruku& d, const mir::druk::UkladStron&, const QString&,
                       const QString&) override
    {
        ZapiszPodgladJakoPDF(d, plik, false);
    }
    void PokazModalnie() override { ++pokazan; }
    bool WybranoDrukarke() const override { return false; }
    bool CzyWydrukowano() const override { return false; }
    bool CzyDolaczycPDF() const override { return false; }
    void UstawieniaDrukarki() override {}
};

/// The PDF's text laid out ("-layout"), each non-empty line with its runs of blanks made one.
inline QStringList LiniePdf(const QString& pdf)
{
    const QString tekst = QString::fromUtf8(
        UruchomProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
    QStringList linie;
    for (const QString& l : tekst.split(QLatin1Char('\n')))
        if (!l.trimmed().isEmpty())
            linie << l.simplified();
    return linie;
}

}  // namespace wspolne
