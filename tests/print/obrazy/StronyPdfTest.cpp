// PDF pages to pictures and pictures to a PDF, read back by poppler's pdfinfo and pdfimages and by qpdf.
#include "print/ObrazyWydruku.h"
#include "print/TFormCreateWydruk.h"

#include "common/PlikiTestu.h"
#include "common/UruchomProgram.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace mir::druk;
using wspolne::Czytaj;
using wspolne::UruchomProgram;

namespace {

// Page i is filled with entry i when the PDF is made and compared with the same entry when it is
// read back. The entries differ by at least 130 in some channel, so a swapped page cannot pass the
// tolerance of 12.
const QColor kKoloryStron[] = {QColor(200, 30, 30), QColor(30, 160, 30), QColor(30, 30, 200)};

// A test gets its own temporary directory, which QTemporaryDir deletes with its contents when the
// fixture is destroyed. Paths made with P() therefore need no cleaning up and cannot meet files of
// another test.
class StronyPdfTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tmp.isValid()); }
    QString P(const QString& nazwa) const { return tmp.filePath(nazwa); }

    /// Three A4 pages, each filled with its colour of kKoloryStron.
    QString TrzyStrony()
    {
        const QString plik = P(QStringLiteral("trzy.pdf"));
        QPdfWriter pisarz(plik);
        pisarz.setPageSize(QPageSize(QPageSize::A4));
        // At 72 dpi one painter unit is one point, so the rectangle drawn below covers x 100 to
        // 400 and y 100 to 600 in points. At 144 dpi that becomes 200 to 800 and 200 to 1200
        // pixels.
        pisarz.setResolution(72);
        pisarz.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p(&pisarz);
        for (int i = 0; i < 3; ++i) {
            // QPdfWriter starts on a page of its own, so a new one is needed between pages only.
            // Calling this for i = 0 as well would put a blank page in front.
            if (i > 0)
                pisarz.newPage();
            p.fillRect(QRect(100, 100, 300, 500), kKoloryStron[i]);
        }
        // Ending the painter finishes the PDF on disk. The callers open the file by its path, so
        // this has to come before the return.
        p.end();
        return plik;
    }

    // The format is passed by name and does not depend on the suffix in nazwa. A failed save marks
    // the test as failed but still returns the path.
    QString Obraz(const QString& nazwa, int w, int h, const char* format, const QColor& kolor = QColor(200, 30, 30))
    {
        QImage o(w, h, QImage::Format_RGB32);
        o.fill(kolor);
        QPainter p(&o);
        // With integer division a 400 x 300 picture gets a yellow corner of 133 x 75. Tests that
        // sample the plain colour must keep clear of it.
        p.fillRect(0, 0, w / 3, h / 4, QColor(255, 255, 0));  // something a lossy store would blur
        p.end();
        const QString plik = P(nazwa);
        EXPECT_TRUE(o.save(plik, format));
        return plik;
    }

    QTemporaryDir tmp;
};

TEST_F(StronyPdfTest, TrzyStronyToTrzyObrazyWKolejnosci)
{
    const QString pdf = TrzyStrony();
    // The entry already in the list must survive: new names are appended, so page i is found at
    // index i + 1.
    QStringList nazwy{QStringLiteral("poprzednia")};
    const QString prefiks = P(QStringLiteral("trzy"));
    // An existing picture of the same name is replaced.
    wspolne::Zapisz(prefiks + QStringLiteral("_2.jpeg"), "stary");
    ASSERT_EQ(ZapiszStronyPdfJakoJpeg(pdf, nazwy, prefiks), 1);
    ASSERT_EQ(nazwy, (QStringList{QStringLiteral("poprzednia"), prefiks + QStringLiteral("_1.jpeg"),
                                  prefiks + QStringLiteral("_2.jpeg"), prefiks + QStringLiteral("_3.jpeg")}));
    for (int i = 0; i < 3; ++i) {
        QImageReader czytnik(nazwy.at(i + 1));
        EXPECT_EQ(czytnik.format(), "jpeg");
        // A file that cannot be decoded reads as a null image of width 0 and fails the size check.
        // That is also how the text "stary", if left in the second file, would show.
        const QImage strona = czytnik.read();
        // A4 at 144 dpi: 8.27 x 11.69 inches.
        EXPECT_NEAR(strona.width(), 1191, 1);
        EXPECT_NEAR(strona.height(), 1684, 1);
        const QColor srodek = strona.pixelColor(500, 700);  // inside the page's rectangle (x2 scale)
        EXPECT_NEAR(srodek.red(), kKoloryStron[i].red(), 12) << "page " << i + 1;
        EXPECT_NEAR(srodek.green(), kKoloryStron[i].green(), 12) << "page " << i + 1;
        EXPECT_NEAR(srodek.blue(), kKoloryStron[i].blue(), 12) << "page " << i + 1;
        // Pixel (20, 20) is 10 pt from both edges, outside the coloured rectangle. JPEG has no
        // transparency, so a page rendered without a white background could turn black here.
        EXPECT_GT(strona.pixelColor(20, 20).lightness(), 245) << "white paper, not black";
    }
}

TEST_F(StronyPdfTest, NieczytelnyPdfDajeZeroIZadnegoObrazu)
{
    const QString pdf = TrzyStrony();
    QByteArray dane = Czytaj(pdf);
    // The first 200 bytes keep the PDF header but lose the cross-reference data, which stands at
    // the end of the file.
    wspolne::Zapisz(P(QStringLiteral("uciety.pdf")), dane.left(200));
    wspolne::Zapisz(P(QStringLiteral("tekst.pdf")), "to nie jest PDF");
    // Locked with a user password by qpdf.
    UruchomProgram(QStringLiteral("qpdf"), {QStringLiteral("--encrypt"), QStringLiteral("tajne"), QStringLiteral("wlasciciel"),
                                            QStringLiteral("256"), QStringLiteral("--"), pdf, P(QStringLiteral("haslo.pdf"))});
    // No step above writes brak.pdf, so it is the missing file. Each input gets its own prefix,
    // which keeps a picture made from one from being blamed on another.
    for (const char* nazwa : {"uciety.pdf", "tekst.pdf", "haslo.pdf", "brak.pdf"}) {
        QStringList nazwy;
        const QString prefiks = P(QStringLiteral("wynik_") + QString::fromLatin1(nazwa));
        EXPECT_EQ(ZapiszStronyPdfJakoJpeg(P(QString::fromLatin1(nazwa)), nazwy, prefiks), 0) << nazwa;
        EXPECT_TRUE(nazwy.isEmpty()) << nazwa;
        EXPECT_FALSE(QFileInfo::exists(prefiks + QStringLiteral("_1.jpeg"))) << nazwa;
    }
}

struct Strona {
    double w, h;
};

/// Page sizes in points by pdfinfo, pages 1 to n.
std::vector<Strona> RozmiaryStron(const QString& pdf, int n)
{
    // The page range matters: without -f and -l pdfinfo prints one "Page size:" line with no page
    // number, which the pattern below does not match.
    const QString wyjscie = QString::fromUtf8(UruchomProgram(
        QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QString::number(n), pdf}));
    std::vector<Strona> wynik;
    static const QRegularExpression wzor(QStringLiteral(R"(Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts)"));
    // Output without a matching line gives an empty vector, so callers check the size before they
    // index.
    for (auto it = wzor.globalMatch(wyjscie); it.hasNext();) {
        const auto m = it.next();
        wynik.push_back({m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    return wynik;
}

struct ObrazPdf {
    int strona, w, h;
    QString kodowanie;
};

/// pdfimages -list: page, size and encoding of every image.
std::vector<ObrazPdf> ObrazyPdf(const QString& pdf)
{
    const QStringList linie = QString::fromUtf8(UruchomProgram(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}))
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    std::vector<ObrazPdf> wynik;
    // The first two lines are the column names and a dashed rule. For a shorter output mid(2) is
    // empty, and so is the result.
    for (const QString& l : linie.mid(2)) {
        // simplified() squeezes the column padding to single blanks, which makes the position
        // fixed: 0 is the page, 3 the width, 4 the height and 8 the encoding. value() gives an
        // empty string for a missing column instead of reading out of range.
        const QStringList k = l.simplified().split(QLatin1Char(' '));
        wynik.push_back({k.value(0).toInt(), k.value(3).toInt(), k.value(4).toInt(), k.value(8)});
    }
    return wynik;
}

// Both the flag from the run and qpdf's closing sentence must be right, and the whole output goes
// into the failure message.
void SprawdzQpdf(const QString& pdf)
{
    bool ok = false;
    const QByteArray wyjscie = UruchomProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}, {}, &ok);
    EXPECT_TRUE(ok) << wyjscie.constData();
    EXPECT_TRUE(wyjscie.contains("No syntax or stream encoding errors")) << wyjscie.constData();
}

TEST_F(StronyPdfTest, RozmiarStronyWedlugTrybuIOrientacji)
{
    const QString pion = Obraz(QStringLiteral("pion.jpg"), 300, 400, "JPEG");
    const QString poziom = Obraz(QStringLiteral("poziom.jpg"), 400, 300, "JPEG");
    const Strona a4{595.28, 841.89}, a4poz{841.89, 595.28};
    // In mode 1 orientation 1 is portrait, 2 is landscape and 3 follows the picture, while 0 falls
    // back to portrait. Mode 2 makes the page fit the picture at a quarter point per pixel, so 300
    // x 400 gives 75 x 100. Modes 0 and 7 expect portrait A4 whatever the orientation.
    const struct {
        int tryb, orientacja;
        QString obraz;
        Strona strona;
    } przypadki[] = {
        {1, 1, pion, a4}, {1, 1, poziom, a4},
        {1, 2, pion, a4poz}, {1, 2, poziom, a4poz},
        {1, 3, pion, a4}, {1, 3, poziom, a4poz},
        {1, 0, poziom, a4},
        {2, 1, pion, {75, 100}}, {2, 3, poziom, {100, 75}},
        {0, 2, poziom, a4}, {7, 3, poziom, a4},
    };
    int i = 0;
    for (const auto& p : przypadki) {
        // The counter gives each case a file of its own, so a size can't be read from an earlier
        // case's PDF.
        const QString pdf = P(QStringLiteral("tryb_%1.pdf").arg(i++));
        ASSERT_EQ(UtworzPdfZObrazow(pdf, {p.obraz}, p.tryb, p.orientacja), 1);
        const auto strony = RozmiaryStron(pdf, 1);
        ASSERT_EQ(strony.size(), 1u);
        // A page rounded to 595 points would be 0.28 off and fail.
        EXPECT_NEAR(strony[0].w, p.strona.w, 0.01) << "mode " << p.tryb << " orientation " << p.orientacja;
        EXPECT_NEAR(strony[0].h, p.strona.h, 0.01) << "mode " << p.tryb << " orientation " << p.orientacja;
    }
}

TEST_F(StronyPdfTest, TrzySkanyDrugiPoziomyBezPonownegoKodowania)
{
    // The three sizes differ, so scans placed in the wrong order show up in the size checks below.
    const QStringList skany{Obraz(QStringLiteral("s1.jpg"), 620, 877, "JPEG"), Obraz(QStringLiteral("s2.jpg"), 877, 620, "JPEG"),
                            Obraz(QStringLiteral("s3.jpg"), 600, 900, "JPEG")};
    const QString pdf = P(QStringLiteral("skany.pdf"));
    TFormCreateWydruk forma;
    ASSERT_TRUE(forma.ZapiszObrazyJakoPDF(pdf, skany));

    const auto strony = RozmiaryStron(pdf, 3);
    ASSERT_EQ(strony.size(), 3u);
    EXPECT_LT(strony[0].w, strony[0].h);
    EXPECT_GT(strony[1].w, strony[1].h);
    EXPECT_NEAR(strony[1].w, 841.89, 0.01);
    EXPECT_LT(strony[2].w, strony[2].h);

    const auto obrazy = ObrazyPdf(pdf);
    ASSERT_EQ(obrazy.size(), 3u);
    const QSize rozmiary[] = {{620, 877}, {877, 620}, {600, 900}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(obrazy[i].strona, i + 1);
        EXPECT_EQ(QSize(obrazy[i].w, obrazy[i].h), rozmiary[i]);
        EXPECT_EQ(obrazy[i].kodowanie, QStringLiteral("jpeg"));
    }
    // With -j pdfimages writes JPEG streams out as they are stored, which allows the comparison
    // byte by byte.
    UruchomProgram(QStringLiteral("pdfimages"), {QStringLiteral("-j"), pdf, P(QStringLiteral("wyjete"))});
    // The index is padded to three digits, as pdfimages names its files: wyjete-000.jpg for the
    // first. Encoding a scan again would change its bytes even where the picture looks the same.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Czytaj(P(QStringLiteral("wyjete-%1.jpg").arg(i, 3, 10, QLatin1Char('0')))), Czytaj(skany.at(i)))
            << "page " << i + 1 << " holds the scan's own bytes";
    SprawdzQpdf(pdf);

    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(pdf).constData(), &st), 0);
    // The mask drops the file type bits, leaving read and write for the owner and nothing for
    // group and others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(StronyPdfTest, ObrazDopasowanyIWysrodkowany)
{
    // A landscape picture on a portrait page: as wide as the page, centred top to bottom.
    const QString pdf = P(QStringLiteral("srodek.pdf"));
    ASSERT_EQ(UtworzPdfZObrazow(pdf, {Obraz(QStringLiteral("p.png"), 400, 300, "PNG", QColor(0, 0, 255))}, 1, 1), 1);
    // Rendered by poppler at 72 dpi: one pixel per point.
    UruchomProgram(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                                                QStringLiteral("-singlefile"), pdf, P(QStringLiteral("srodek"))});
    const QImage strona(P(QStringLiteral("srodek.png")));
    ASSERT_NEAR(strona.width(), 595, 1);
    ASSERT_EQ(strona.height(), 842);
    // Drawn 595.3 x 446.5 pt from 197.7 pt down.
    const auto jasnosc = [&](int x, int y) { return strona.pixelColor(x, y); };
    // The picture's edges fall at 197.7 and 644.2, and the samples lie several pixels to either
    // side, clear of antialiasing. At x = 500 they are also right of the yellow corner, which ends
    // near 198.
    EXPECT_EQ(jasnosc(500, 190), QColor(Qt::white)) << "nothing above the picture";
    EXPECT_EQ(jasnosc(500, 205), QColor(0, 0, 255));
    EXPECT_EQ(jasnosc(500, 635), QColor(0, 0, 255));
    EXPECT_EQ(jasnosc(500, 650), QColor(Qt::white)) << "nothing below the picture";
    // This point is in the left third, but the yellow quarter ends at 197.7 + 111.6 = 309.3, so y
    // = 400 is blue again.
    EXPECT_EQ(jasnosc(2, 400), QColor(0, 0, 255)) << "the full width";
}

TEST_F(StronyPdfTest, ObrazInnyNizJpegBezStrat)
{
    const QString png = Obraz(QStringLiteral("skan.png"), 123, 77, "PNG");
    const QString pdf = P(QStringLiteral("png.pdf"));
    ASSERT_EQ(UtworzPdfZObrazow(pdf, {png}, 2, 1), 1);
    const auto obrazy = ObrazyPdf(pdf);
    ASSERT_EQ(obrazy.size(), 1u);
    EXPECT_EQ(QSize(obrazy[0].w, obrazy[0].h), QSize(123, 77));
    EXPECT_NE(obrazy[0].kodowanie, QStringLiteral("jpeg"));
    UruchomProgram(QStringLiteral("pdfimages"), {QStringLiteral("-png"), pdf, P(QStringLiteral("png_wyjety"))});
    const QImage wyjety(P(QStringLiteral("png_wyjety-000.png")));
    // QImage's comparison treats different pixel formats as unequal, so both sides are brought to
    // RGB32 first. The sharp yellow corner would reveal a lossy step.
    EXPECT_EQ(wyjety.convertToFormat(QImage::Format_RGB32), QImage(png).convertToFormat(QImage::Format_RGB32));
    SprawdzQpdf(pdf);
}

TEST_F(StronyPdfTest, PustaListaLubNieczytelnyObrazNieDajaPliku)
{
    const QString dobry = Obraz(QStringLiteral("dobry.jpg"), 60, 80, "JPEG");
    wspolne::Zapisz(P(QStringLiteral("tekst.jpg")), "to nie obraz");
    QByteArray uciety = Czytaj(dobry);
    // Half of the file still begins like a JPEG, so looking at its first bytes is not enough to
    // reject it.
    wspolne::Zapisz(P(QStringLiteral("uciety.jpg")), uciety.left(uciety.size() / 2));
    // Each case pairs the input with the paths to be reported, in input order. One bad picture is
    // enough to refuse the whole PDF, and an empty list gives 0 with nothing to report.
    const struct {
        QStringList obrazy;
        QStringList nieczytelne;
    } przypadki[] = {
        {{}, {}},
        {{dobry, P(QStringLiteral("brak.jpg"))}, {P(QStringLiteral("brak.jpg"))}},
        {{P(QStringLiteral("tekst.jpg")), dobry, P(QStringLiteral("uciety.jpg"))},
         {P(QStringLiteral("tekst.jpg")), P(QStringLiteral("uciety.jpg"))}},
    };
    for (const auto& p : przypadki) {
        const QString pdf = P(QStringLiteral("nie.pdf"));
        QStringList nieczytelne;
        EXPECT_EQ(UtworzPdfZObrazow(pdf, p.obrazy, 1, 3, &nieczytelne), 0) << p.obrazy.join(',').toStdString();
        EXPECT_EQ(nieczytelne, p.nieczytelne);
        EXPECT_FALSE(QFileInfo::exists(pdf));
    }
    // An earlier file of that name is left as it was.
    const QString stary = P(QStringLiteral("stary.pdf"));
    wspolne::Zapisz(stary, "poprzedni");
    EXPECT_EQ(UtworzPdfZObrazow(stary, {P(QStringLiteral("brak.jpg"))}, 1, 3), 0);
    EXPECT_EQ(Czytaj(stary), QByteArray("poprzedni"));
    // QDir::Hidden is needed for names starting with a dot to be listed. Together the two patterns
    // look for temporary files left behind by the refused calls.
    EXPECT_TRUE(QDir(tmp.path()).entryList({QStringLiteral("*.tmp*"), QStringLiteral(".*")}, QDir::Files | QDir::Hidden).isEmpty());
}

}  // namespace
