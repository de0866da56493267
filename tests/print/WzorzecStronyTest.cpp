// One page of the PDF copy, rendered by poppler at 96 dpi, against a stored picture of how the page is laid
// out (header, body with a table and a framed paragraph, footer line, text and page numbers), compared by
// ImageMagick with a tolerance for anti-aliasing.
#include "WydrukTestPomoc.h"

#include "print/EksportPDF.h"

#include <QtCore/QFile>

namespace {

class WzorzecStrony : public pomoc::FormaNaFolderach {};

TEST_F(WzorzecStrony, PierwszaStronaJakWzorzec)
{
    Ust.NumerStronyStopka = true;
    pomoc::ZbudujDokument(*forma, 12);
    QTextTable* t = TFormCreateWydruk::DodajTabele(&forma->RichViewEdit1, 3, 3);
    TFormCreateWydruk::UstawKrawedzieWszystkich(t, mir::druk::KrawedzKomorki{1});
    for (int w = 0; w < 3; ++w)
        for (int k = 0; k < 3; ++k)
            TFormCreateWydruk::DodajTekst(mir::druk::Miejsce(t, w, k), QStringLiteral("Komórka %1.%2").arg(w).arg(k), 10, -1);
    TFormCreateWydruk::DodajTekst(&forma->RichViewEdit1, QStringLiteral("Akapit w ramce"), 16, 16);
    TFormCreateWydruk::DodajTekst(&forma->RichViewEdit1, QStringLiteral("Podpis lekarza"), 13, 13);
    TFormCreateWydruk::Formatuj(forma->RichViewEdit1, forma->SzerokoscTekstu());
    forma->ListaStopka = QStringList{QStringLiteral("Gabinet Testowy, ul. Długa 1, tel. 12 345 67 89")};

    const QString pdf = ZapiszPodgladJakoPDF(mir::druk::DokumentFormy(*forma),
                                             mir::DolaczDoFolderu(FolderProgramu(), QStringLiteral("w.pdf")), false);
    ASSERT_FALSE(pdf.isEmpty());
    const QImage strona = pomoc::StronaJakoObraz(pdf, 1, 96);
    ASSERT_FALSE(strona.isNull());
    const QString wzorzec = QStringLiteral(MIR_TESTS_DIR "/print/fixtures/strona_wzorcowa.png");
    if (pomoc::ZapiszWzorzecNaZyczenie(strona, wzorzec))
        GTEST_SKIP() << "reference written to " << wzorzec.toStdString();
    const double rozne = pomoc::RozneOdWzorca(strona, wzorzec, 25);
    ASSERT_GE(rozne, 0);
    // Anti-aliasing and font hinting may move a few hundred pixels; a moved line or block moves thousands.
    EXPECT_LT(rozne, strona.width() * strona.height() * 0.002) << rozne << " pixels differ";
}

}  // namespace
