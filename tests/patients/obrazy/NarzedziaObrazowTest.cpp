// Links told from paths, and pictures turned and mirrored: checked against ImageMagick doing the same.
#include "data/util/ZapisPliku.h"
#include "patients/NarzedziaObrazow.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtGui/QPainter>
#include <gtest/gtest.h>

namespace {

// The scheme has to stand at the very first character, in upper or lower case alike. One leading
// space, a single slash after the colon, or a bare www address makes the text no link, and so does
// the empty text.
TEST(CzyLink, TylkoCzterySchematyNaPoczatku)
{
    const struct {
        const char* tekst;
        bool link;
    } przypadki[] = {
        {"ftps://serwer/zdjecie.jpg", true},
        {"HTTP://serwer/a.jpg", true},
        {"Https://serwer", true},
        {"ftp://", true},  // the scheme alone counts
        {" ftps://serwer/zdjecie.jpg", false},
        {"www.serwer.pl/a.jpg", false},
        {"http:/serwer", false},
        {"file:///home/a.jpg", false},
        {"C:\\zdjecia\\a.jpg", false},
        {"", false},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(mir::CzyLink(QString::fromLatin1(p.tekst)), p.link) << p.tekst;
}

// Needs ImageMagick's compare and convert on the search path. When they cannot be started, Convert
// gives false and Roznica -1, so the checks fail rather than pass unnoticed.
class ObrocObrazTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tmp_.isValid()); }
    QString Plik(const QString& nazwa) const { return tmp_.filePath(nazwa); }

    // ImageMagick's count of differing pixels (with a colour tolerance in percent); -1 when it fails.
    static double Roznica(const QString& a, const QString& b, int tolerancja)
    {
        QProcess p;
        p.start(QStringLiteral("compare"), {QStringLiteral("-metric"), QStringLiteral("AE"), QStringLiteral("-fuzz"),
                                            QString::number(tolerancja) + u'%', a, b, QStringLiteral("null:")});
        // compare exits with 0 for equal pictures and 1 for differing ones; both are proper
        // answers, and only a higher code is an error.
        if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() > 1)
            return -1;
        bool ok = false;
        // compare prints the count on its error stream. The first word alone is converted, so text
        // after the number does no harm, and a double also takes a count written like 1.2e+06.
        const double n = QString::fromLatin1(p.readAllStandardError()).trimmed().section(u' ', 0, 0).toDouble(&ok);
        return ok ? n : -1;
    }
    static bool Convert(const QStringList& argumenty)
    {
        QProcess p;
        p.start(QStringLiteral("convert"), argumenty);
        return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    QTemporaryDir tmp_;
};

TEST_F(ObrocObrazTest, KodyJakWImageMagick)
{
    // No symmetry at all: every pixel its own colour (PNG), or blocks of 16 pixels that JPEG keeps well.
    QImage maly(7, 5, QImage::Format_RGB32);
    // No value wraps: red reaches 6 * 36 = 216, green 4 * 60 = 240 and blue 30 + 44 = 74. Red
    // tells the column and green the row, so a misplaced pixel shows.
    for (int y = 0; y < maly.height(); ++y)
        for (int x = 0; x < maly.width(); ++x)
            maly.setPixel(x, y, qRgb(x * 36, y * 60, (x * 5 + y * 11) % 256));
    ASSERT_TRUE(maly.save(Plik("maly.png")));
    QImage bloki(64, 48, QImage::Format_RGB32);
    bloki.fill(Qt::white);
    {
        // The inner block ends the painter before the picture is saved.
        QPainter p(&bloki);
        // Every edge lies on a multiple of 16, and so do both sides of the picture, so the edges
        // still do after any turn or mirroring.
        p.fillRect(0, 0, 16, 16, Qt::red);
        p.fillRect(32, 0, 32, 16, Qt::blue);
        p.fillRect(0, 32, 16, 16, Qt::darkGreen);
        p.fillRect(48, 16, 16, 32, Qt::black);
    }
    ASSERT_TRUE(bloki.save(Plik("bloki.png")));

    // Codes 3 and 6 must give the same picture, since flipping both ways is a half turn. Codes 10
    // and 42 stand for those that leave the picture as it is.
    const struct {
        int kod;
        QStringList operacje;  // ImageMagick's
        QSize rozmiarMalego;
    } przypadki[] = {
        {0, {}, {7, 5}},
        {1, {"-rotate", "90"}, {5, 7}},
        {2, {"-rotate", "-90"}, {5, 7}},
        {3, {"-rotate", "180"}, {7, 5}},
        {4, {"-flop"}, {7, 5}},
        {5, {"-flip"}, {7, 5}},
        {6, {"-flip", "-flop"}, {7, 5}},
        {10, {}, {7, 5}},
        {42, {}, {7, 5}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.kod);
        const QString wzor = Plik(QStringLiteral("wzor_%1.png").arg(p.kod));
        ASSERT_TRUE(Convert(QStringList{Plik("maly.png")} + p.operacje + QStringList{wzor}));
        // Starting from -1, the size check cannot pass on variables the call left untouched.
        int w = -1, h = -1;
        const QString png = Plik(QStringLiteral("wynik_%1.png").arg(p.kod));
        ASSERT_TRUE(mir::ObrocObraz(true, Plik("maly.png"), p.kod, png, w, h));
        EXPECT_EQ(QSize(w, h), p.rozmiarMalego);
        EXPECT_EQ(QImageReader(png).format(), "png");
        EXPECT_EQ(Roznica(png, wzor, 0), 0);

        const QString wzorBlokow = Plik(QStringLiteral("wzor_blokow_%1.png").arg(p.kod));
        ASSERT_TRUE(Convert(QStringList{Plik("bloki.png")} + p.operacje + QStringList{wzorBlokow}));
        const QString jpg = Plik(QStringLiteral("wynik_%1.jpg").arg(p.kod));
        ASSERT_TRUE(mir::ObrocObraz(false, Plik("bloki.png"), p.kod, jpg, w, h));
        EXPECT_EQ(QImageReader(jpg).format(), "jpeg");
        const double rozne = Roznica(jpg, wzorBlokow, 12);
        // A failed comparison gives -1, which the upper limit of 3072 / 20 = 153 pixels would let
        // through.
        EXPECT_GE(rozne, 0);
        // JPEG blurs the edges between colour blocks: a few per cent of the pixels.
        EXPECT_LE(rozne, 64 * 48 / 20) << "pixels off by more than the tolerance";
    }
    // The wrong turn is far off: the comparison can fail.
    EXPECT_GT(Roznica(Plik("wynik_1.jpg"), Plik("wzor_blokow_2.png"), 12), 64 * 48 / 5);
}

TEST_F(ObrocObrazTest, RozmiarPoObrocieIBrakujaceZrodlo)
{
    QImage obraz(400, 300, QImage::Format_RGB32);
    obraz.fill(Qt::gray);
    ASSERT_TRUE(obraz.save(Plik("zdjecie.png")));
    const struct {
        QString zrodlo;
        int kod;
        bool jakoPng;
        bool wynik;
        QSize rozmiar;
    } przypadki[] = {
        {Plik("zdjecie.png"), 1, true, true, {300, 400}},
        {Plik("zdjecie.png"), 2, false, true, {300, 400}},
        {Plik("zdjecie.png"), 3, true, true, {400, 300}},
        {Plik("zdjecie.png"), 10, false, true, {400, 300}},  // a PNG saved again as JPEG
        {Plik("brak.png"), 1, true, false, {0, 0}},
        {QString(), 1, true, false, {0, 0}},
    };
    for (const auto& p : przypadki) {
        // The name has no extension, so the format read back below comes from the file's content.
        const QString cel = Plik("cel");
        // Without this, a file left by the row before would make a failed row look as if it had
        // written one.
        QFile::remove(cel);
        int w = -1, h = -1;
        EXPECT_EQ(mir::ObrocObraz(p.jakoPng, p.zrodlo, p.kod, cel, w, h), p.wynik) << p.kod;
        // On failure both sizes are set to 0, not left at -1.
        EXPECT_EQ(QSize(w, h), p.rozmiar) << p.kod;
        EXPECT_EQ(QFile::exists(cel), p.wynik);
        if (p.wynik) {
            EXPECT_EQ(QImageReader(cel).size(), p.rozmiar);
            EXPECT_EQ(QImageReader(cel).format(), p.jakoPng ? "png" : "jpeg");
        }
    }
}

// Source and target are the same file here, so a save that wrote straight into the target would
// destroy the only copy.
TEST_F(ObrocObrazTest, NieudanyZapisNiePsujeZrodlaBedacegoCelem)
{
    QImage obraz(40, 30, QImage::Format_RGB32);
    obraz.fill(Qt::darkCyan);
    const QString plik = Plik("jedyny.png");
    ASSERT_TRUE(obraz.save(plik));
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray przed = f.readAll();
    f.close();
    // The new file vanishes just before it would take the name: the save fails at its last step.
    mir::UstawHakPrzedZamiana([](const QString& tymczasowy, const QString&) { QFile::remove(tymczasowy); });
    int w = -1, h = -1;
    EXPECT_FALSE(mir::ObrocObraz(true, plik, 1, plik, w, h));
    // The hook stays set between calls; left in place it would make the second turn fail too.
    mir::UstawHakPrzedZamiana(nullptr);
    EXPECT_EQ(QSize(w, h), QSize(0, 0));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), przed);
    // And when it succeeds, the one file is turned.
    EXPECT_TRUE(mir::ObrocObraz(true, plik, 1, plik, w, h));
    EXPECT_EQ(QImage(plik).size(), QSize(30, 40));
}

}  // namespace
