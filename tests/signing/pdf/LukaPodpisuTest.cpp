// The gap a signature's byte range leaves must be its own dictionary's /Contents, holding its CMS and zeros after
// it: a file signed for real (openssl cms) over everything but an annotation's text, the signature put in that
// text, is not signed, nor is one whose signature's room carries other bytes after the CMS. pdfsig, a reader we
// did not write, gives the verdict on the files it judges the same way.
#include "common/PlikiTestu.h"
#include "common/UruchomProgram.h"
#include "signing/PdfWrogie.h"
#include "signing/PodpisPdf.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

using mir::StanPodpisuPdf;

/// A signed document whose page also has a text annotation (object 6) with a hexadecimal text as long as the
/// signature's room; the range leaves out the signature's own /Contents, or with `wAdnotacji` the annotation's
/// text, which then gets the signature.
QByteArray ZAdnotacja(bool wAdnotacji)
{
    wspolne::PisarzPdf p;
    wspolne::ObiektyPodpisu(p, {},
                            {"<< /Type /Annot /Subtype /Text /Rect [10 10 30 30] /Contents <"
                             + QByteArray(wspolne::kCyfryPodpisu, '0') + "> >>"},
                            " 6 0 R");
    wspolne::SzablonPodpisu s = wspolne::Szablon(std::move(p).Koniec());
    if (wAdnotacji)
        s.luka = s.cms = wspolne::MiejsceCyfr(s.pdf, 1);
    return wspolne::Podpisz(s);
}

/// `hex` written over the last digits of the `ktory`-th signature-sized string: the room after a CMS.
QByteArray ZmienKoniec(QByteArray d, int ktory, const QByteArray& hex)
{
    qsizetype p = -1;
    for (int i = 0; i <= ktory; ++i)
        p = d.indexOf(" /Contents <", p + 1);
    p += 11;  // the "<"
    d.replace(p + 1 + wspolne::kCyfryPodpisu - hex.size(), hex.size(), hex);
    return d;
}

TEST(LukaPodpisu, TheGapIsTheSignaturesOwnContentsAndZerosFollowItsCms)
{
    ASSERT_TRUE(wspolne::KluczOpenssl::Wspolny().ok) << "openssl could not make the test certificate";
    const QByteArray wlasny = ZAdnotacja(false);
    const QByteArray wTekscie = ZAdnotacja(true);
    ASSERT_FALSE(wlasny.isEmpty());
    ASSERT_FALSE(wTekscie.isEmpty());
    struct Przypadek {
        const char* opis;
        QByteArray plik;
        StanPodpisuPdf stan;
        std::optional<bool> pdfsigWazny;  // pdfsig's verdict, where it judges the case
    };
    const QList<Przypadek> przypadki = {
        {"the range leaves out the signature's own /Contents", wlasny, StanPodpisuPdf::Podpisany, true},
        {"the range leaves out an annotation's text, the signature in it", wTekscie, StanPodpisuPdf::Zmieniony, false},
        {"that annotation's text changed after signing", ZmienKoniec(wTekscie, 1, "4e6f77792074656b7374"),
         StanPodpisuPdf::Zmieniony, false},
        {"the signature's own /Contents with other bytes after its CMS", ZmienKoniec(wlasny, 0, "4e6f77792074656b7374"),
         StanPodpisuPdf::Zmieniony, std::nullopt},
    };
    QTemporaryDir katalog;
    ASSERT_TRUE(katalog.isValid());
    int i = 0;
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const QString plik = katalog.filePath(QStringLiteral("%1.pdf").arg(i++));
        wspolne::Zapisz(plik, p.plik);
        EXPECT_EQ(mir::SprawdzPodpisPdf(plik), p.stan);
        if (p.pdfsigWazny) {
            const wspolne::WynikProgramu s = wspolne::Uruchom(QStringLiteral("pdfsig"), {plik});
            EXPECT_TRUE(s.wyjscie.contains("Signature #1")) << s.wyjscie.toStdString();
            EXPECT_EQ(s.wyjscie.contains("Signature Validation: Signature is Valid."), *p.pdfsigWazny)
                << s.wyjscie.toStdString();
        }
    }
}

}  // namespace
