// The check of a signed PDF on PDFs made here byte by byte and signed with OpenSSL's CMS over the ranges each
// case chooses: a genuine one (pdfsig and qpdf agree it is sound), ranges that leave bytes out, start late or
// hold numbers no file has, several signatures, and form fields whose kids lead back to themselves.
#include "common/PlikiTestu.h"
#include "common/SerwerSignOnTab.h"
#include "common/UruchomProgram.h"
#include "signing/PdfTestowy.h"
#include "signing/PodpisPdf.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using mir::StanPodpisuPdf;
using wspolne::Podpis;

struct Klucze {
    QTemporaryDir katalog;
    wspolne::CertyfikatyTestowe cert;
    std::unique_ptr<wspolne::KluczPodpisu> klucz;
    Klucze()
    {
        if (wspolne::UtworzCertyfikatyTestowe(katalog.path(), cert))
            klucz = std::make_unique<wspolne::KluczPodpisu>(cert.cert, cert.klucz);
    }
};

Klucze& K()
{
    static Klucze k;
    return k;
}

QByteArray PodpisanyPdf(const QList<Podpis>& podpisy, const QByteArray& dopisz = {})
{
    return wspolne::PodpisanyPdf(*K().klucz, podpisy, dopisz);
}

QString Plik(const QTemporaryDir& katalog, const QByteArray& dane, const QString& nazwa)
{
    const QString plik = katalog.filePath(nazwa + QStringLiteral(".pdf"));
    wspolne::Zapisz(plik, dane);
    return plik;
}

class PodpisPdf : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(K().klucz && K().klucz->Ok()) << "openssl could not make the test certificate";
        ASSERT_TRUE(katalog.isValid());
    }
    QTemporaryDir katalog;
};

// The maker itself: its signed PDF is sound to qpdf and valid to pdfsig, so the cases below differ from a genuine
// signature only in what each changes.
TEST_F(PodpisPdf, AGenuineSignatureIsValidToPdfsigAndHere)
{
    const QString plik = Plik(katalog, PodpisanyPdf({Podpis{}}), QStringLiteral("podpisany"));
    const wspolne::WynikProgramu q = wspolne::Uruchom(QStringLiteral("qpdf"), {QStringLiteral("--check"), plik});
    EXPECT_EQ(q.kod, 0) << q.wyjscie.toStdString() << q.bledy.toStdString();
    const wspolne::WynikProgramu s = wspolne::Uruchom(QStringLiteral("pdfsig"), {plik});
    EXPECT_TRUE(s.wyjscie.contains("Signature Validation: Signature is Valid.")) << s.wyjscie.toStdString();
    EXPECT_EQ(mir::SprawdzPodpisPdf(plik), StanPodpisuPdf::Podpisany);
    EXPECT_EQ(mir::SprawdzPodpisPdf(Plik(katalog, PodpisanyPdf({}), QStringLiteral("bez"))), StanPodpisuPdf::BezPodpisu);
}

// Ranges a returned PDF may carry: each number of the range is held to the file before any sum, so none of them
// reads outside the file (the largest 64-bit number in each place, negative numbers, past the end, a number of
// more digits than 64 bits hold), and a range must start at 0, end at the file's end and be checked for every
// signature the form has.
TEST_F(PodpisPdf, RangesAndSignaturesTable)
{
    const QByteArray max = "9223372036854775807";
    struct Przypadek {
        const char* opis;
        QList<Podpis> podpisy;
        QByteArray dopisz;
        StanPodpisuPdf stan;
    };
    const QList<Przypadek> przypadki = {
        {"genuine", {Podpis{}}, {}, StanPodpisuPdf::Podpisany},
        {"bytes added after the signed range", {Podpis{}}, "% dopisane po podpisie\n", StanPodpisuPdf::Zmieniony},
        {"a range starting at 5 whose signature matches", {Podpis{"[5 %A %B %C]"}}, {}, StanPodpisuPdf::Zmieniony},
        {"the first signature fails, the second holds", {Podpis{{}, true}, Podpis{}}, {}, StanPodpisuPdf::Podpisany},
        {"the first signature holds, the second fails", {Podpis{}, Podpis{{}, true}}, {}, StanPodpisuPdf::Podpisany},
        {"both fail", {Podpis{{}, true}, Podpis{{}, true}}, {}, StanPodpisuPdf::Zmieniony},
        {"2^63-1 first", {Podpis{"[" + max + " %A %B %C]"}}, {}, StanPodpisuPdf::Zmieniony},
        {"2^63-1 second", {Podpis{"[0 " + max + " %B %C]"}}, {}, StanPodpisuPdf::Zmieniony},
        {"2^63-1 third", {Podpis{"[0 %A " + max + " %C]"}}, {}, StanPodpisuPdf::Zmieniony},
        {"2^63-1 fourth", {Podpis{"[0 %A %B " + max + "]"}}, {}, StanPodpisuPdf::Zmieniony},
        {"2^63-1 in the second and the third", {Podpis{"[0 " + max + " " + max + " %C]"}}, {}, StanPodpisuPdf::Zmieniony},
        {"negative start", {Podpis{"[-1 %A %B %C]"}}, {}, StanPodpisuPdf::Zmieniony},
        {"negative first length", {Podpis{"[0 -5 %B %C]"}}, {}, StanPodpisuPdf::Zmieniony},
        {"negative second start", {Podpis{"[0 %A -8 %C]"}}, {}, StanPodpisuPdf::Zmieniony},
        {"negative second length", {Podpis{"[0 %A %B -3]"}}, {}, StanPodpisuPdf::Zmieniony},
        {"second range past the end", {Podpis{"[0 %A %B 99999]"}}, {}, StanPodpisuPdf::Zmieniony},
        {"gap past the end", {Podpis{"[0 %A 99999 0]"}}, {}, StanPodpisuPdf::Zmieniony},
        {"first range past the end", {Podpis{"[0 99999 99999 0]"}}, {}, StanPodpisuPdf::Zmieniony},
        // Their sum is the file's size, and no sum overflows: only each number held to the file stops the read far
        // past its end.
        {"second start 2^63-1, its length negative to end at the file's end", {Podpis{"[0 %A " + max + " %K]"}}, {},
         StanPodpisuPdf::Zmieniony},
        {"a 20-digit number", {Podpis{"[0 99999999999999999999 %B %C]"}}, {}, StanPodpisuPdf::Zmieniony},
        {"a 20-digit length", {Podpis{"[0 %A %B 18446744073709551616]"}}, {}, StanPodpisuPdf::Zmieniony},
        {"three numbers", {Podpis{"[0 %A %B]"}}, {}, StanPodpisuPdf::Zmieniony},
        {"a real number", {Podpis{"[0 %A.5 %B %C]"}}, {}, StanPodpisuPdf::Zmieniony},
    };
    int i = 0;
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const QString plik = Plik(katalog, PodpisanyPdf(p.podpisy, p.dopisz), QString::number(i++));
        // Each is a well-formed PDF: only what the signature says about its bytes is wrong (qpdf warns, exit 3,
        // of numbers past 64 bits).
        const wspolne::WynikProgramu q = wspolne::Uruchom(QStringLiteral("qpdf"), {QStringLiteral("--check"), plik});
        EXPECT_TRUE(q.kod == 0 || q.kod == 3) << q.wyjscie.toStdString() << q.bledy.toStdString();
        EXPECT_EQ(mir::SprawdzPodpisPdf(plik), p.stan);
    }
}

// A signature field listed as its own kid, eight times over, and two fields each the other's kid: every field is
// looked at once, so the check ends at once.
TEST_F(PodpisPdf, FieldsThatAreTheirOwnKidsAreWalkedOnce)
{
    const auto pdf = [&](const QByteArray& pola, const QList<QByteArray>& obiekty) {
        wspolne::PisarzPdf p(0, "%PDF-1.7\n");
        p.Obiekt({"<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [", pola, "] >> >>"});
        p.Obiekt({"<< /Type /Pages /Kids [3 0 R] /Count 1 >>"});
        p.Obiekt({"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>"});
        for (const QByteArray& o : obiekty)
            p.Obiekt({o});
        return std::move(p).Koniec();
    };
    const QByteArray sig = "<< /Type /Sig /Filter /Adobe.PPKLite /ByteRange [0 1 3 4] /Contents <00> >>";
    struct Przypadek {
        const char* opis;
        QByteArray plik;
    };
    for (const Przypadek& p : QList<Przypadek>{
             {"its own kid eight times", pdf("4 0 R", {"<< /FT /Sig /T (P) /V 5 0 R /Kids [4 0 R 4 0 R 4 0 R 4 0 R 4 0 R 4 0 R 4 0 R 4 0 R] >>", sig})},
             {"two fields each the other's kid",
              pdf("4 0 R 6 0 R", {"<< /FT /Sig /T (A) /V 5 0 R /Kids [6 0 R 4 0 R 6 0 R] >>", sig,
                                  "<< /FT /Sig /T (B) /V 5 0 R /Kids [4 0 R 6 0 R 4 0 R] >>"})},
             {"one kid list shared by its own fields", pdf("4 0 R", {"<< /FT /Sig /T (P) /V 5 0 R /Kids 6 0 R >>", sig,
                                                                     "[4 0 R 4 0 R 4 0 R 4 0 R 4 0 R 4 0 R 4 0 R 4 0 R]"})},
         }) {
        SCOPED_TRACE(p.opis);
        const QString plik = Plik(katalog, p.plik, QStringLiteral("kids"));
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(mir::SprawdzPodpisPdf(plik), StanPodpisuPdf::Zmieniony);
        EXPECT_LT(t.elapsed(), 1000);
    }
}

// Two thousand fields that share one kid list, each having it as its kids too, and one signature value that covers
// a file of 4 MiB but fails: the value is verified once, where a walk that took it again for each field would digest
// the whole file two thousand times.
TEST_F(PodpisPdf, ASharedKidListAndValueAreTakenOnce)
{
    constexpr qsizetype kWypelnienie = 4 * 1024 * 1024;
    Podpis wspolny{{}, true};
    wspolny.wspolnePola = 2000;
    const QString plik = Plik(katalog, wspolne::PodpisanyPdf(*K().klucz, {wspolny}, {}, kWypelnienie),
                              QStringLiteral("wspolne"));
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(mir::SprawdzPodpisPdf(plik), StanPodpisuPdf::Zmieniony);
    EXPECT_LT(t.elapsed(), 5000);
    // The same file with its signature made over its range: it holds, so the shared fields are read as they stand.
    Podpis prawdziwy;
    prawdziwy.wspolnePola = 2000;
    EXPECT_EQ(mir::SprawdzPodpisPdf(Plik(katalog, wspolne::PodpisanyPdf(*K().klucz, {prawdziwy}, {}, kWypelnienie),
                                         QStringLiteral("prawdziwy"))),
              StanPodpisuPdf::Podpisany);
}

// Bytes after the end marker, as a transfer that went on or a tool that padded the file leaves them: the end
// marker is looked for from the file's end, and the check must not take its time over every byte of the tail.
TEST_F(PodpisPdf, ALongTailAfterTheEndMarkerIsReadQuickly)
{
    for (const char bajt : {'\0', 'x'}) {
        SCOPED_TRACE(int(bajt));
        const QString plik = Plik(katalog, PodpisanyPdf({Podpis{}}) + QByteArray(8 << 20, bajt), QStringLiteral("ogon"));
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(mir::SprawdzPodpisPdf(plik), StanPodpisuPdf::Zmieniony);
        EXPECT_LT(t.elapsed(), 10000);
    }
}

}  // namespace
