#pragma once
// PDFs of unusual build for the signature check's tests, signed for real by the openssl program: a file whose
// byte range leaves out another string than its signature's own, files PoDoFo cannot load although they carry a
// signature (many incremental updates, sections that name each other, a field nested deep, end markers added),
// and the limit of time a test gives a check that could freeze.
#include "common/LimitCzasu.h"
#include "common/SerwerSignOnTab.h"
#include "common/UruchomProgram.h"
#include "signing/PdfTestowy.h"

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace wspolne {

/// One throw-away certificate and key for the whole test program, made by openssl.
struct KluczOpenssl {
    QTemporaryDir katalog;
    CertyfikatyTestowe cert;
    bool ok = false;
    static KluczOpenssl& Wspolny()
    {
        static KluczOpenssl k;
        return k;
    }

private:
    KluczOpenssl() { ok = UtworzCertyfikatyTestowe(katalog.path(), cert); }
};

/// The detached CMS signature (DER) of `a` followed by `b`, made by `openssl cms -sign`; empty on failure.
inline QByteArray CmsOpenssl(QByteArrayView a, QByteArrayView b)
{
    const KluczOpenssl& k = KluczOpenssl::Wspolny();
    QTemporaryDir t;
    const QString dane = t.filePath(QStringLiteral("dane.bin"));
    const QString der = t.filePath(QStringLiteral("podpis.der"));
    {
        QFile f(dane);
        if (!k.ok || !f.open(QIODevice::WriteOnly) || f.write(a.data(), a.size()) != a.size()
            || f.write(b.data(), b.size()) != b.size())
            return {};
    }
    const WynikProgramu w = Uruchom(QStringLiteral("openssl"),
                                    {QStringLiteral("cms"), QStringLiteral("-sign"), QStringLiteral("-binary"),
                                     QStringLiteral("-nosmimecap"), QStringLiteral("-outform"), QStringLiteral("DER"),
                                     QStringLiteral("-md"), QStringLiteral("sha256"), QStringLiteral("-signer"),
                                     k.cert.cert, QStringLiteral("-inkey"), k.cert.klucz, QStringLiteral("-in"), dane,
                                     QStringLiteral("-out"), der});
    QFile f(der);
    if (w.kod != 0 || !f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

/// A PDF with the places of its signature kept: a /ByteRange of kSzerokoscZakresu blanks and hexadecimal
/// strings of kCyfryPodpisu zeros.
struct SzablonPodpisu {
    QByteArray pdf;
    qsizetype zakres = -1;  ///< the first blank of /ByteRange's place
    qsizetype luka = -1;    ///< the "<" of the string the range leaves out
    qsizetype cms = -1;     ///< the "<" of the string that gets the signature's digits
};

/// The offset of the `ktory`-th (from 0) "<" of a string of kCyfryPodpisu zeros in `pdf`.
inline qsizetype MiejsceCyfr(const QByteArray& pdf, int ktory)
{
    const QByteArray wzor = "<" + QByteArray(kCyfryPodpisu, '0') + ">";
    qsizetype p = -1;
    for (int i = 0; i <= ktory; ++i)
        p = pdf.indexOf(wzor, p + 1);
    return p;
}

using Podpisujacy = std::function<QByteArray(QByteArrayView a, QByteArrayView b)>;

/// The file signed: the range written around the string at `luka`, the signature of the rest (openssl's unless
/// `cms` is given) written into the string at `cms` (its room after the signature left as zeros).
inline QByteArray Podpisz(SzablonPodpisu s, const Podpisujacy& cms = CmsOpenssl)
{
    QByteArray& d = s.pdf;
    const qsizetype n = d.size();
    const qsizetype koniecLuki = s.luka + kCyfryPodpisu + 2;
    const QByteArray zakres = "[0 " + QByteArray::number(s.luka) + " " + QByteArray::number(koniecLuki) + " "
                              + QByteArray::number(n - koniecLuki) + "]";
    d.replace(s.zakres, zakres.size(), zakres);
    const QByteArrayView v(d);
    const QByteArray hex = cms(v.first(s.luka), v.sliced(koniecLuki)).toHex();
    if (hex.isEmpty() || hex.size() > kCyfryPodpisu)
        return {};
    d.replace(s.cms + 1, hex.size(), hex);
    return d;
}

/// The objects of a one-page document with one signature field (4) whose value is the signature dictionary 5, with
/// its places kept; `pole` is added to the field's dictionary, `dodatkowe` are objects 6 on, and the page lists
/// the field and `adnotacje` (" 6 0 R", ...).
inline void ObiektyPodpisu(PisarzPdf& p, QByteArrayView pole = {}, const QList<QByteArray>& dodatkowe = {},
                           QByteArrayView adnotacje = {})
{
    p.Obiekt({"<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] /SigFlags 3 >> >>"});
    p.Obiekt({"<< /Type /Pages /Kids [3 0 R] /Count 1 >>"});
    p.Obiekt({"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << >> /Annots [4 0 R", adnotacje, "] >>"});
    p.Obiekt({"<< /FT /Sig /T (Podpis1) /Type /Annot /Subtype /Widget /Rect [0 0 0 0] /F 132 /P 3 0 R /V 5 0 R", pole,
              " >>"});
    p.Obiekt({"<< /Type /Sig /Filter /Adobe.PPKLite /SubFilter /adbe.pkcs7.detached /ByteRange ",
              QByteArray(kSzerokoscZakresu, ' '), " /Contents <", QByteArray(kCyfryPodpisu, '0'), "> >>"});
    for (const QByteArray& o : dodatkowe)
        p.Obiekt({o});
}

/// The template of such a document whose range leaves out its own signature's /Contents.
inline SzablonPodpisu Szablon(QByteArray pdf)
{
    SzablonPodpisu s;
    s.zakres = pdf.indexOf("/ByteRange ") + 11;
    s.luka = s.cms = MiejsceCyfr(pdf, 0);
    s.pdf = std::move(pdf);
    return s;
}

/// The offset of the last cross-reference section of a file written here.
inline qsizetype OstatniXref(const QByteArray& d)
{
    const qsizetype s = d.lastIndexOf("startxref\n") + 10;
    return d.mid(s, d.indexOf('\n', s) - s).toLongLong();
}

/// Appends an incremental update that writes object 6 anew (`dopelnienie` bytes longer), its section's /Prev (ten
/// digits, to be written over in place) the last one's or `poprzedni`: the new section's offset.
inline qsizetype DopiszAktualizacje(QByteArray& d, int numer, qsizetype poprzedni = -1, qsizetype dopelnienie = 0)
{
    if (poprzedni < 0)
        poprzedni = OstatniXref(d);
    const qsizetype obiekt = d.size();
    d += "6 0 obj\n(wersja " + QByteArray::number(numer) + QByteArray(dopelnienie, '.') + ")\nendobj\n";
    const qsizetype xref = d.size();
    d += "xref\n0 1\n0000000000 65535 f \n6 1\n" + QByteArray::number(obiekt).rightJustified(10, '0') + " 00000 n \n";
    d += "trailer\n<< /Size 7 /Root 1 0 R /Prev " + QByteArray::number(poprzedni).rightJustified(10, '0') + " >>\nstartxref\n"
         + QByteArray::number(xref) + "\n%%EOF\n";
    return xref;
}

/// A signed document with `aktualizacje` incremental updates before its signature.
inline QByteArray PodpisanyPoAktualizacjach(int aktualizacje)
{
    PisarzPdf p;
    ObiektyPodpisu(p, {}, {"(wersja 0)"});
    QByteArray d = std::move(p).Koniec();
    for (int i = 1; i <= aktualizacje; ++i)
        DopiszAktualizacje(d, i);
    return Podpisz(Szablon(std::move(d)));
}

/// A signed document of `bajty` bytes, give or take a few hundred below, whose form field comes with `obiektow`
/// small objects of its own and a stream of bytes that do not compress: large, and long to read object by object.
/// Signed by OpenSSL's library, which digests the ranges where they lie.
inline QByteArray DuzyPodpisany(qsizetype bajty, int obiektow)
{
    const KluczOpenssl& k = KluczOpenssl::Wspolny();
    const KluczPodpisu klucz(k.cert.cert, k.cert.klucz);
    if (!klucz.Ok())
        return {};
    PisarzPdf p(bajty);
    ObiektyPodpisu(p);
    for (int i = 0; i < obiektow; ++i)
        p.Obiekt({"<< /N ", QByteArray::number(i), " >>"});
    // What is left after the objects, their lines of the table (20 bytes each) and the end.
    const qsizetype reszta = bajty - p.Rozmiar() - (qsizetype(obiektow) + 8) * 20 - 512;
    const QByteArray wypelnienie = BajtyBezWzoru(qMax<qsizetype>(0, reszta));
    p.Strumien(wypelnienie);
    return Podpisz(Szablon(std::move(p).Koniec()),
                   [&klucz](QByteArrayView a, QByteArrayView b) { return Cms(klucz, {a, b}); });
}

}  // namespace wspolne
