#pragma once
// Small PDFs written byte by byte for the signing tests: objects in order, the cross-reference table and the
// trailer, and PDFs signed with OpenSSL's CMS over the byte ranges each test chooses. A large document is written
// once into one buffer and signed over its ranges where they lie, never copied.
#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QFile>
#include <QtCore/QList>
#include <QtCore/QString>

#include "signing/PodpisPdf.h"

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/pem.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>

namespace wspolne {

/// A PDF object by object: objects are numbered from 1 in the order written, and the trailer's root is object 1.
class PisarzPdf {
public:
    /// `rezerwa`: about how many bytes the objects will take, so that a large file never grows by copies.
    explicit PisarzPdf(qsizetype rezerwa = 0, QByteArrayView naglowek = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n")
    {
        d_.reserve(rezerwa + 4096);
        d_ += naglowek;
    }

    /// The next object, its body made of `czesci` one after another (a large stream goes in without a copy of its
    /// own); its number.
    int Obiekt(std::initializer_list<QByteArrayView> czesci)
    {
        miejsca_ << d_.size();
        d_ += QByteArray::number(miejsca_.size()) + " 0 obj\n";
        for (const QByteArrayView c : czesci)
            d_ += c;
        d_ += "\nendobj\n";
        return int(miejsca_.size());
    }

    /// A stream object of `dane` with the dictionary entries `slownik` besides its /Length.
    int Strumien(QByteArrayView dane, QByteArrayView slownik = {})
    {
        const QByteArray poczatek = "<< " + slownik.toByteArray() + (slownik.isEmpty() ? "" : " ") + "/Length "
                                    + QByteArray::number(dane.size()) + " >>\nstream\n";
        return Obiekt({poczatek, dane, "\nendstream"});
    }

    /// The bytes written so far.
    qsizetype Rozmiar() const { return d_.size(); }

    /// The file with its cross-reference table and trailer.
    QByteArray Koniec() &&
    {
        const qsizetype xref = d_.size();
        d_ += "xref\n0 " + QByteArray::number(miejsca_.size() + 1) + "\n0000000000 65535 f \n";
        for (const qsizetype m : miejsca_)
            d_ += QByteArray::number(m).rightJustified(10, '0') + " 00000 n \n";
        d_ += "trailer\n<< /Size " + QByteArray::number(miejsca_.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
              + QByteArray::number(xref) + "\n%%EOF\n";
        return std::move(d_);
    }

private:
    QByteArray d_;
    QList<qsizetype> miejsca_;
};

/// `n` bytes that do not compress (xorshift), the same on every run; eight at a time, as a document of
/// a hundred megabytes takes a moment even so.
inline QByteArray BajtyBezWzoru(qsizetype n)
{
    QByteArray b(n, Qt::Uninitialized);
    char* p = b.data();
    quint64 x = 88172645463325252ull;
    for (qsizetype i = 0; i < n; i += 8) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        std::memcpy(p + i, &x, size_t(qMin<qsizetype>(8, n - i)));
    }
    return b;
}

/// A one-page PDF with a stream of `wypelnienie` bytes that do not compress, kept out of the page: a document of
/// about that size.
inline QByteArray DuzyPdf(qsizetype wypelnienie)
{
    const QByteArray strumien = BajtyBezWzoru(wypelnienie);
    PisarzPdf p(wypelnienie, "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    p.Obiekt({"<< /Type /Catalog /Pages 2 0 R >>"});
    p.Obiekt({"<< /Type /Pages /Kids [3 0 R] /Count 1 >>"});
    p.Obiekt({"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << >> /Contents 4 0 R >>"});
    p.Strumien({});
    p.Strumien(strumien);
    return std::move(p).Koniec();
}

/// The test certificate and its key read from PEM files.
struct KluczPodpisu {
    X509* cert = nullptr;
    EVP_PKEY* klucz = nullptr;
    KluczPodpisu(const QString& plikCertyfikatu, const QString& plikKlucza)
    {
        if (FILE* f = std::fopen(QFile::encodeName(plikCertyfikatu).constData(), "r")) {
            cert = PEM_read_X509(f, nullptr, nullptr, nullptr);
            std::fclose(f);
        }
        if (FILE* f = std::fopen(QFile::encodeName(plikKlucza).constData(), "r")) {
            klucz = PEM_read_PrivateKey(f, nullptr, nullptr, nullptr);
            std::fclose(f);
        }
    }
    ~KluczPodpisu()
    {
        X509_free(cert);
        EVP_PKEY_free(klucz);
    }
    KluczPodpisu(const KluczPodpisu&) = delete;
    KluczPodpisu& operator=(const KluczPodpisu&) = delete;
    bool Ok() const { return cert && klucz; }
};

/// The detached CMS signature (DER) of `czesci` taken one after another; empty when OpenSSL failed.
inline QByteArray Cms(const KluczPodpisu& k, std::initializer_list<QByteArrayView> czesci)
{
    std::unique_ptr<CMS_ContentInfo, decltype(&CMS_ContentInfo_free)> cms(
        CMS_sign(k.cert, k.klucz, nullptr, nullptr, CMS_DETACHED | CMS_BINARY | CMS_PARTIAL), CMS_ContentInfo_free);
    if (!cms)
        return {};
    std::unique_ptr<BIO, decltype(&BIO_free_all)> dane(CMS_dataInit(cms.get(), nullptr), BIO_free_all);
    if (!dane)
        return {};
    for (QByteArrayView c : czesci) {
        while (!c.isEmpty()) {
            const int n = BIO_write(dane.get(), c.data(), int(qMin<qsizetype>(c.size(), INT_MAX / 2)));
            if (n <= 0)
                return {};
            c = c.sliced(n);
        }
    }
    if (CMS_dataFinal(cms.get(), dane.get()) != 1)
        return {};
    const int n = i2d_CMS_ContentInfo(cms.get(), nullptr);
    QByteArray der(n, '\0');
    auto* p = reinterpret_cast<unsigned char*>(der.data());
    i2d_CMS_ContentInfo(cms.get(), &p);
    return der;
}

inline constexpr int kSzerokoscZakresu = 100;
inline constexpr int kCyfryPodpisu = 8192;

struct Podpis {
    /// The /ByteRange as written, "%A %B %C" standing for the true numbers and "%K" for the length that ends the
    /// range at the file's end from the third number written; "" the true one.
    QByteArray zakres;
    bool obce = false;    ///< its CMS signs other bytes than its range
    /// Fields that share this signature's value and one kid list with its field: the list holds them all, and
    /// each of them has that list as its kids too (a hostile file's graph of fields).
    int wspolnePola = 0;
};

/// A one-page PDF whose form has one signature field for each of `podpisy` (in that order), each signed over the
/// bytes its true range covers (the last one filled sees every other's signature; foreign ones are filled first).
/// `wypelnienie` bytes that do not compress follow in a stream of their own (a document of about that size);
/// `dopisz` comes after the signing.
inline QByteArray PodpisanyPdf(const KluczPodpisu& k, const QList<Podpis>& podpisy, const QByteArray& dopisz = {},
                               qsizetype wypelnienie = 0)
{
    PisarzPdf pisarz(wypelnienie + podpisy.size() * (kCyfryPodpisu + 512));
    QByteArray pola;
    for (int i = 0; i < podpisy.size(); ++i)
        pola += QByteArray::number(4 + 2 * i) + " 0 R ";
    pisarz.Obiekt({"<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [", pola, "] /SigFlags 3 >> >>"});
    pisarz.Obiekt({"<< /Type /Pages /Kids [3 0 R] /Count 1 >>"});
    pisarz.Obiekt({"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << >> /Annots [", pola, "] >>"});
    // The kid lists and their fields follow the signatures: a signature's list, then its fields.
    QList<int> listy;
    int nastepny = 4 + 2 * int(podpisy.size());
    for (const Podpis& p : podpisy) {
        listy << (p.wspolnePola > 0 ? nastepny : 0);
        nastepny += p.wspolnePola > 0 ? 1 + p.wspolnePola : 0;
    }
    const auto dzieci = [&](int i) {
        return listy[i] ? " /Kids " + QByteArray::number(listy[i]) + " 0 R" : QByteArray();
    };
    for (int i = 0; i < podpisy.size(); ++i) {
        pisarz.Obiekt({"<< /FT /Sig /T (Podpis" + QByteArray::number(i + 1)
                       + ") /Type /Annot /Subtype /Widget /Rect [0 0 0 0] /F 132 /P 3 0 R /V "
                       + QByteArray::number(5 + 2 * i) + " 0 R" + dzieci(i) + " >>"});
        pisarz.Obiekt({"<< /Type /Sig /Filter /Adobe.PPKLite /SubFilter /adbe.pkcs7.detached /ByteRange ",
                       QByteArray(kSzerokoscZakresu, ' '), " /Contents <", QByteArray(kCyfryPodpisu, '0'), "> >>"});
    }
    for (int i = 0; i < podpisy.size(); ++i) {
        if (!listy[i])
            continue;
        QByteArray lista = "[";
        for (int k = 1; k <= podpisy[i].wspolnePola; ++k)
            lista += QByteArray::number(listy[i] + k) + " 0 R ";
        pisarz.Obiekt({lista, "]"});
        for (int k = 1; k <= podpisy[i].wspolnePola; ++k)
            pisarz.Obiekt({"<< /FT /Sig /T (Wspolne" + QByteArray::number(k) + ") /V " + QByteArray::number(5 + 2 * i)
                           + " 0 R" + dzieci(i) + " >>"});
    }
    if (wypelnienie > 0)
        pisarz.Strumien(BajtyBezWzoru(wypelnienie));
    QByteArray d = std::move(pisarz).Koniec();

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
        if (tekst.contains("%K")) {
            const QList<QByteArray> liczby = tekst.mid(1, tekst.size() - 2).split(' ');
            Q_ASSERT(liczby.size() == 4);
            tekst.replace("%K", QByteArray::number(qint64(n) - liczby[2].toLongLong()));
        }
        Q_ASSERT(tekst.size() <= kSzerokoscZakresu);
        d.replace(z, tekst.size(), tekst);
    }
    for (const bool obce : {true, false}) {
        for (int i = 0; i < podpisy.size(); ++i) {
            if (podpisy[i].obce != obce)
                continue;
            const QByteArrayView v(d);
            const QByteArray hex = (obce ? Cms(k, {"inne bajty"}) : Cms(k, {v.first(m[i].a), v.sliced(m[i].b)})).toHex();
            Q_ASSERT(!hex.isEmpty() && hex.size() <= kCyfryPodpisu);
            d.replace(m[i].a + 1, hex.size(), hex);
        }
    }
    d += dopisz;
    return d;
}

/// How many signature checks of a PDF (mir::SprawdzPodpisPdf) were made while it lives.
struct LicznikSprawdzen {
    int ile = 0;
    LicznikSprawdzen()
    {
        mir::UstawHakSprawdzeniaPodpisu([this](const QString&) { ++ile; });
    }
    ~LicznikSprawdzen() { mir::UstawHakSprawdzeniaPodpisu({}); }
    LicznikSprawdzen(const LicznikSprawdzen&) = delete;
    LicznikSprawdzen& operator=(const LicznikSprawdzen&) = delete;
};

}  // namespace wspolne
