// Counts of objects a PDF states about itself, held to what its bytes can hold before PoDoFo sizes its table by
// them: a trailer, a cross-reference stream, a table's subsection or an /Index range that counts millions in a
// few hundred bytes is refused as unreadable at once, where PoDoFo took seconds (or, for an /Index of entries of
// no bytes, forever). The same files with their true counts are read, and counts that only a search of the text
// would find (in a comment, in a string) are not taken for the file's, unless PoDoFo itself would take them.
#include "common/PlikiTestu.h"
#include "signing/PdfWrogie.h"
#include "signing/PodpisPdf.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>

namespace {

using mir::StanPodpisuPdf;

// The three objects of a one-page document without a form.
void Strona(wspolne::PisarzPdf& p)
{
    p.Obiekt({"<< /Type /Catalog /Pages 2 0 R >>"});
    p.Obiekt({"<< /Type /Pages /Kids [3 0 R] /Count 1 >>"});
    p.Obiekt({"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>"});
}

/// The document with its cross-reference table, its trailer's "/Size 4" written as `rozmiar`, and `przedKoncem`
/// before "startxref"; its header's comment makes it `bajtow` long when given.
QByteArray ZTabela(const QByteArray& rozmiar, const QByteArray& przedKoncem = {}, qsizetype bajtow = 0)
{
    const auto zbuduj = [&](const QByteArray& naglowek) {
        wspolne::PisarzPdf p(0, naglowek);
        Strona(p);
        QByteArray d = std::move(p).Koniec();
        d.replace("/Size 4 ", "/Size " + rozmiar + " ");
        d.insert(d.lastIndexOf("startxref\n"), przedKoncem);
        return d;
    };
    QByteArray d = zbuduj("%PDF-1.7\n");
    if (bajtow > 0)
        d = zbuduj("%PDF-1.7\n%" + QByteArray(bajtow - d.size() - 2, 'x') + "\n");
    return d;
}

/// The document with a table whose one subsection counts `ile` objects from 0 (four lines of which it holds).
QByteArray ZPodsekcja(const QByteArray& ile)
{
    wspolne::PisarzPdf p;
    Strona(p);
    QByteArray d = std::move(p).Koniec();
    d.replace("xref\n0 4\n", "xref\n0 " + ile + "\n");
    return d;
}

/// The document with a second subsection of one free object numbered `pierwszy` after its table's four lines.
QByteArray ZDrugaPodsekcja(const QByteArray& pierwszy)
{
    wspolne::PisarzPdf p;
    Strona(p);
    QByteArray d = std::move(p).Koniec();
    d.insert(d.indexOf("trailer\n"), pierwszy + " 1\n0000000000 65535 f \n");
    return d;
}

/// The document with a cross-reference stream (object 4) of the dictionary entries `slownik` and the entries
/// `wpisy` (of /W [1 2 1] unless given).
QByteArray ZeStrumieniem(const QByteArray& slownik, QByteArray wpisy = {})
{
    // Longer than the 512 bytes PoDoFo looks back at from the end, which a shorter file without a trailer
    // makes it seek before its start.
    QByteArray d = "%PDF-1.7\n%" + QByteArray(600, 'x') + "\n";
    QList<qsizetype> miejsca;
    for (const char* o : {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>"}) {
        miejsca << d.size();
        d += QByteArray::number(miejsca.size()) + " 0 obj\n" + o + "\nendobj\n";
    }
    const qsizetype xref = d.size();
    miejsca << xref;
    if (wpisy.isEmpty()) {
        wpisy += QByteArray::fromHex("000000ff");
        for (const qsizetype m : miejsca)
            wpisy += char(1) + QByteArray(1, char(m >> 8)) + QByteArray(1, char(m & 0xff)) + char(0);
    }
    d += "4 0 obj\n<< /Type /XRef " + slownik + " /Root 1 0 R /Length " + QByteArray::number(wpisy.size())
         + " >>\nstream\n" + wpisy + "\nendstream\nendobj\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return d;
}

TEST(LiczbyObiektow, ACountTheBytesCannotHoldIsRefusedAtOnce)
{
    struct Przypadek {
        const char* opis;
        QByteArray plik;
        StanPodpisuPdf stan;
    };
    const QByteArray bezBajtow = "/Size 5 /W [0 0 0] /Index [0 9223372036854775807]";
    const QList<Przypadek> przypadki = {
        {"the trailer counts 8,388,607 objects in 341 bytes", ZTabela("8388607", {}, 341),
         StanPodpisuPdf::NieMoznaSprawdzic},
        {"the same file with its true count", ZTabela("4", {}, 341), StanPodpisuPdf::BezPodpisu},
        {"one object for each byte of the file", ZTabela(QByteArray::number(341), {}, 341), StanPodpisuPdf::BezPodpisu},
        {"one object more than the file has bytes", ZTabela(QByteArray::number(342), {}, 341),
         StanPodpisuPdf::NieMoznaSprawdzic},
        {"a cross-reference stream counts 8,388,607 objects", ZeStrumieniem("/Size 8388607 /W [1 2 1]"),
         StanPodpisuPdf::NieMoznaSprawdzic},
        {"the same stream with its true count", ZeStrumieniem("/Size 5 /W [1 2 1]"), StanPodpisuPdf::BezPodpisu},
        {"an /Index range of 2^63-1 entries of no bytes", ZeStrumieniem(bezBajtow, "x"),
         StanPodpisuPdf::NieMoznaSprawdzic},
        {"an /Index range past the bytes, its first number large",
         ZeStrumieniem("/Size 5 /W [1 2 1] /Index [0 5 8388000 4]"), StanPodpisuPdf::NieMoznaSprawdzic},
        {"the table's subsection counts 8,388,607 objects", ZPodsekcja("8388607"), StanPodpisuPdf::NieMoznaSprawdzic},
        // PoDoFo sizes its table to the first number and the count together.
        {"a subsection of one object numbered 8,388,600", ZDrugaPodsekcja("8388600"), StanPodpisuPdf::NieMoznaSprawdzic},
        {"the same subsection numbered next to the others", ZDrugaPodsekcja("4"), StanPodpisuPdf::BezPodpisu},
        // PoDoFo takes the last word "trailer" before the end for its trailer, in a comment too: such a file is
        // not read by what PoDoFo would be shown.
        {"a comment after the trailer that PoDoFo would take for it",
         ZTabela("4", "% trailer << /Size 8388607 >>\n"), StanPodpisuPdf::NieMoznaSprawdzic},
        {"a string of the trailer that PoDoFo would take for it",
         ZTabela("4 /Uwaga (trailer << /Size 8388607 >>)"), StanPodpisuPdf::NieMoznaSprawdzic},
        // Counts no reader takes for the file's: a search of the text would.
        {"a comment holding a count", ZTabela("4", "% /Size 8388607\n"), StanPodpisuPdf::BezPodpisu},
        {"a string of the trailer holding a count", ZTabela("4 /Uwaga (/Size 8388607 /Index [0 8388607])"),
         StanPodpisuPdf::BezPodpisu},
    };
    QTemporaryDir katalog;
    ASSERT_TRUE(katalog.isValid());
    EXPECT_EQ(przypadki[0].plik.size(), 341);
    int i = 0;
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const QString plik = katalog.filePath(QStringLiteral("%1.pdf").arg(i++));
        wspolne::Zapisz(plik, p.plik);
        // Without the check PoDoFo takes seconds over these, or never ends.
        const wspolne::LimitCzasu limit(std::chrono::milliseconds(60000), p.opis);
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(mir::SprawdzPodpisPdf(plik), p.stan);
        const qint64 ms = t.elapsed();
        std::cout << "[ miara    ] " << p.opis << ": " << ms << " ms\n";
        EXPECT_LT(ms, 100);
    }
}

}  // namespace
