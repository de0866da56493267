// The check of a signed PDF on PDFs made here byte by byte and signed with OpenSSL's CMS over the ranges each
// case chooses: a genuine one (pdfsig and qpdf agree it is sound), ranges that leave bytes out, start late or
// hold numbers no file has, several signatures, and form fields whose kids lead back to themselves.
#include "common/PlikiTestu.h"
#include "common/SerwerSignOnTab.h"
#include "common/UruchomProgram.h"
#include "signing/PodpisPdf.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/pem.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

using mir::StanPodpisuPdf;

struct Klucze {
    QTemporaryDir katalog;
    wspolne::CertyfikatyTestowe cert;
    X509* x509 = nullptr;
    EVP_PKEY* klucz = nullptr;
    Klucze()
    {
        if (!wspolne::UtworzCertyfikatyTestowe(katalog.path(), cert))
            return;
        if (FILE* f = std::fopen(QFile::encodeName(cert.cert).constData(), "r")) {
            x509 = PEM_read_X509(f, nullptr, nullptr, nullptr);
            std::fclose(f);
        }
        if (FILE* f = std::fopen(QFile::encodeName(cert.klucz).constData(), "r")) {
            klucz = PEM_read_PrivateKey(f, nullptr, nullptr, nullptr);
            std::fclose(f);
        }
    }
};

Klucze& K()
{
    static Klucze k;
    return k;
}

// The detached CMS signature (DER) of `dane` with the test certificate.
QByteArray Cms(const QByteArray& dane)
{
    std::unique_ptr<BIO, decltype(&BIO_free)> we(BIO_new_mem_buf(dane.constData(), int(dane.size())), BIO_free);
    std::unique_ptr<CMS_ContentInfo, decltype(&CMS_ContentInfo_free)> cms(
        CMS_sign(K().x509, K().klucz, nullptr, we.get(), CMS_DETACHED | CMS_BINARY), CMS_ContentInfo_free);
    if (!cms)
        return {};
    const int n = i2d_CMS_ContentInfo(cms.get(), nullptr);
    QByteArray der(n, '\0');
    auto* p = reinterpret_cast<unsigned char*>(der.data());
    i2d_CMS_ContentInfo(cms.get(), &p);
    return der;
}

constexpr int kSzerokoscZakresu = 100;
constexpr int kCyfryPodpisu = 8192;

struct Podpis {
    QByteArray zakres;    ///< the /ByteRange as written, "%A %B %C" standing for the true numbers; "" the true one
    bool obce = false;    ///< its CMS signs other bytes than its range
};

// A one-page PDF whose form has one signature field for each of `podpisy` (in that order), each signed over the
// bytes its true range covers (the last one filled sees every other's signature; foreign ones are filled first).
// `dopisz` comes after the signing.
QByteArray PodpisanyPdf(const QList<Podpis>& podpisy, const QByteArray& dopisz = {})
{
    QByteArray d = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    QList<qsizetype> miejsca;
    const auto obiekt = [&](const QByteArray& tresc) {
        miejsca << d.size();
        d += QByteArray::number(miejsca.size()) + " 0 obj\n" + tresc + "\nendobj\n";
    };
    QByteArray pola;
    for (int i = 0; i < podpisy.size(); ++i)
        pola += QByteArray::number(4 + 2 * i) + " 0 R ";
    obiekt("<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [" + pola + "] /SigFlags 3 >> >>");
    obiekt("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    obiekt("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << >> /Annots [" + pola + "] >>");
    for (int i = 0; i < podpisy.size(); ++i) {
        obiekt("<< /FT /Sig /T (Podpis" + QByteArray::number(i + 1) + ") /Type /Annot /Subtype /Widget /Rect [0 0 0 0] "
               "/F 132 /P 3 0 R /V " + QByteArray::number(5 + 2 * i) + " 0 R >>");
        obiekt("<< /Type /Sig /Filter /Adobe.PPKLite /SubFilter /adbe.pkcs7.detached /ByteRange "
               + QByteArray(kSzerokoscZakresu, ' ') + " /Contents <" + QByteArray(kCyfryPodpisu, '0') + "> >>");
    }
    const qsizetype xref = d.size();
    d += "xref\n0 " + QByteArray::number(miejsca.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype m : miejsca)
        d += QByteArray::number(m).rightJustified(10, '0') + " 00000 n \n";
    d += "trailer\n<< /Size " + QByteArray::number(miejsca.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
         + QByteArray::number(xref) + "\n%%EOF\n";

    const qsizetype n = d.size();
    struct Miejsce {
        qsizetype zakres, a, b;
    };
    QList<Miejsce> m;
    qsizetype od = 0;
    for (int i = 0; i < podpisy.size(); ++i) {
        const qsizetype z = d.indexOf("/ByteRange ", od) + 11;
        const qsizetype a = d.indexOf('<', z);
        m.push_back({z, a, a + kCyfryPodpisu + 2});
        od = a;
        QByteArray tekst = podpisy[i].zakres.isEmpty() ? QByteArray("[0 %A %B %C]") : podpisy[i].zakres;
        tekst.replace("%A", QByteArray::number(a))
            .replace("%B", QByteArray::number(a + kCyfryPodpisu + 2))
            .replace("%C", QByteArray::number(n - a - kCyfryPodpisu - 2));
        Q_ASSERT(tekst.size() <= kSzerokoscZakresu);
        d.replace(z, tekst.size(), tekst);
    }
    for (const bool obce : {true, false}) {
        for (int i = 0; i < podpisy.size(); ++i) {
            if (podpisy[i].obce != obce)
                continue;
            const QByteArray podpisane = obce ? QByteArray("inne bajty") : d.left(m[i].a) + d.mid(m[i].b);
            const QByteArray hex = Cms(podpisane).toHex();
            Q_ASSERT(!hex.isEmpty() && hex.size() <= kCyfryPodpisu);
            d.replace(m[i].a + 1, hex.size(), hex);
        }
    }
    return d + dopisz;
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
        ASSERT_TRUE(K().x509 && K().klucz) << "openssl could not make the test certificate";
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
        QByteArray d = "%PDF-1.7\n";
        QList<qsizetype> miejsca;
        const QList<QByteArray> wszystkie = QList<QByteArray>{
            "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [" + pola + "] >> >>",
            "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>"} + obiekty;
        for (const QByteArray& o : wszystkie) {
            miejsca << d.size();
            d += QByteArray::number(miejsca.size()) + " 0 obj\n" + o + "\nendobj\n";
        }
        const qsizetype xref = d.size();
        d += "xref\n0 " + QByteArray::number(miejsca.size() + 1) + "\n0000000000 65535 f \n";
        for (const qsizetype m : miejsca)
            d += QByteArray::number(m).rightJustified(10, '0') + " 00000 n \n";
        return d + "trailer\n<< /Size " + QByteArray::number(miejsca.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
               + QByteArray::number(xref) + "\n%%EOF\n";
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
