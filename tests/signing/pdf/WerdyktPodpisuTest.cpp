// Verdicts of the signature check on files of a build the format allows or writers produce, against pdfsig, a
// reader we did not write: a signature dictionary written in the field's /V itself, a reason whose string holds
// an escaped parenthesis, a range kept in an object of its own (sound or broken), and an unsigned file whose
// cross-reference lines are 19 bytes.
#include "common/PlikiTestu.h"
#include "signing/PdfWrogie.h"
#include "signing/PodpisPdf.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

using mir::StanPodpisuPdf;

/// A signed one-page document whose field holds its signature dictionary in /V itself.
QByteArray ZPodpisemWPolu()
{
    wspolne::PisarzPdf p;
    p.Obiekt({"<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] /SigFlags 3 >> >>"});
    p.Obiekt({"<< /Type /Pages /Kids [3 0 R] /Count 1 >>"});
    p.Obiekt({"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << >> /Annots [4 0 R] >>"});
    p.Obiekt({"<< /FT /Sig /T (Podpis1) /Type /Annot /Subtype /Widget /Rect [0 0 0 0] /F 132 /P 3 0 R /V << /Type "
              "/Sig /Filter /Adobe.PPKLite /SubFilter /adbe.pkcs7.detached /ByteRange ",
              QByteArray(wspolne::kSzerokoscZakresu, ' '), " /Contents <", QByteArray(wspolne::kCyfryPodpisu, '0'),
              "> >> >>"});
    return wspolne::Podpisz(wspolne::Szablon(std::move(p).Koniec()));
}

/// A signed one-page document whose signature dictionary carries `wpis` as well.
QByteArray ZWpisemPodpisu(const QByteArray& wpis)
{
    wspolne::PisarzPdf p;
    p.Obiekt({"<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] /SigFlags 3 >> >>"});
    p.Obiekt({"<< /Type /Pages /Kids [3 0 R] /Count 1 >>"});
    p.Obiekt({"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << >> /Annots [4 0 R] >>"});
    p.Obiekt({"<< /FT /Sig /T (Podpis1) /Type /Annot /Subtype /Widget /Rect [0 0 0 0] /F 132 /P 3 0 R /V 5 0 R >>"});
    p.Obiekt({"<< /Type /Sig /Filter /Adobe.PPKLite /SubFilter /adbe.pkcs7.detached ", wpis, " /ByteRange ",
              QByteArray(wspolne::kSzerokoscZakresu, ' '), " /Contents <", QByteArray(wspolne::kCyfryPodpisu, '0'),
              "> >>"});
    return wspolne::Podpisz(wspolne::Szablon(std::move(p).Koniec()));
}

/// The objects of a document with one signature field whose dictionary's /ByteRange is object 6, `zakres`.
QByteArray ZZakresemWObiekcie(const QByteArray& zakres, bool podpisz)
{
    wspolne::PisarzPdf p;
    wspolne::ObiektyPodpisu(p, {}, {zakres});
    QByteArray d = std::move(p).Koniec();
    const qsizetype miejsce = d.indexOf("/ByteRange ") + 11;
    d.replace(miejsce, 5, "6 0 R");
    if (!podpisz)
        return d;
    // The range written in object 6 (of the same width as its place), the signature over it.
    wspolne::SzablonPodpisu s;
    s.pdf = d;
    s.zakres = d.indexOf("6 0 obj\n") + 8;
    s.luka = s.cms = wspolne::MiejsceCyfr(d, 0);
    return wspolne::Podpisz(s);
}

/// An unsigned one-page document whose cross-reference lines end with one byte and no blank before it.
QByteArray ZWierszami19()
{
    wspolne::PisarzPdf p;
    p.Obiekt({"<< /Type /Catalog /Pages 2 0 R >>"});
    p.Obiekt({"<< /Type /Pages /Kids [3 0 R] /Count 1 >>"});
    p.Obiekt({"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>"});
    QByteArray d = std::move(p).Koniec();
    d.replace(" f \n", " f\n").replace(" n \n", " n\n");
    return d;
}

/// A signed document of one signature field whose cross-reference lines end with one byte, signed as it is.
QByteArray PodpisanyZWierszami19()
{
    wspolne::PisarzPdf p;
    wspolne::ObiektyPodpisu(p);
    QByteArray d = std::move(p).Koniec();
    d.replace(" f \n", " f\n").replace(" n \n", " n\n");
    return wspolne::Podpisz(wspolne::Szablon(std::move(d)));
}

TEST(WerdyktPodpisu, JakPdfsig)
{
    ASSERT_TRUE(wspolne::KluczOpenssl::Wspolny().ok) << "openssl could not make the test certificate";
    struct Przypadek {
        const char* opis;
        QByteArray plik;
        StanPodpisuPdf stan;
        std::optional<bool> pdfsigWazny;  // whether pdfsig finds the signature valid (nullopt: not compared)
    };
    const QList<Przypadek> przypadki = {
        {"signature dictionary in the field's /V", ZPodpisemWPolu(), StanPodpisuPdf::Podpisany, true},
        {"signature dictionary in the field's /V, changed after signing",
         ZPodpisemWPolu().replace("/MediaBox [0 0 595 842]", "/MediaBox [0 0 842 595]"), StanPodpisuPdf::Zmieniony,
         false},
        {"reason with an escaped parenthesis", ZWpisemPodpisu("/Reason (1\\) zgoda)"),
         StanPodpisuPdf::Podpisany, true},
        {"reason with an escaped backslash before its end",
         ZWpisemPodpisu("/Reason (zgoda \\\\)"), StanPodpisuPdf::Podpisany, true},
        {"range kept in a broken object", ZZakresemWObiekcie("[0 12 ( 34", false), StanPodpisuPdf::NieMoznaSprawdzic,
         false},
        {"range kept in an object of its own", ZZakresemWObiekcie(QByteArray(wspolne::kSzerokoscZakresu, ' '), true),
         StanPodpisuPdf::NieMoznaSprawdzic, {}},
        {"unsigned, cross-reference lines of 19 bytes", ZWierszami19(), StanPodpisuPdf::BezPodpisu, std::nullopt},
        {"signed, cross-reference lines of 19 bytes", PodpisanyZWierszami19(), StanPodpisuPdf::Podpisany, true},
        {"signed, cross-reference lines of 19 bytes, changed after signing",
         PodpisanyZWierszami19().replace("/MediaBox [0 0 595 842]", "/MediaBox [0 0 842 595]"),
         StanPodpisuPdf::Zmieniony, false},
    };
    QTemporaryDir katalog;
    ASSERT_TRUE(katalog.isValid());
    int i = 0;
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        ASSERT_FALSE(p.plik.isEmpty());
        const QString plik = katalog.filePath(QStringLiteral("%1.pdf").arg(i++));
        wspolne::Zapisz(plik, p.plik);
        EXPECT_EQ(mir::SprawdzPodpisPdf(plik), p.stan);
        const wspolne::WynikProgramu s = wspolne::Uruchom(QStringLiteral("pdfsig"), {plik});
        const QByteArray wszystko = s.wyjscie + s.bledy;
        if (p.stan == StanPodpisuPdf::BezPodpisu) {
            EXPECT_TRUE(wszystko.contains("does not contain any signatures")) << wszystko.toStdString();
        } else if (p.pdfsigWazny) {
            EXPECT_EQ(wszystko.contains("Signature Validation: Signature is Valid."), *p.pdfsigWazny)
                << wszystko.toStdString();
        }
    }
}

}  // namespace
