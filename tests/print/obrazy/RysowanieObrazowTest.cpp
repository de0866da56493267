// Pictures drawn onto a canvas, turned, and the encoder lookup: checked on the pixels of the canvas.
#include "print/ObrazyWydruku.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtGui/QImageWriter>
#include <QtGui/QPainter>
#include <gtest/gtest.h>

using namespace mir::druk;

namespace {

// Pure blue and pure red differ from each other and from the white that the drawing functions
// paint, and RGB32 canvases and PNG files keep them exactly, so pixels can be compared for
// equality.
const QColor kTlo(0, 0, 255);
const QColor kObraz(255, 0, 0);

// Each test gets its own temporary folder for pictures. The tests draw on an all-blue canvas and
// then measure with Zasieg which area took on a given colour.
class RysowanieTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tmp.isValid()); }
    // The file name comes from the size alone, so a second picture of the same size in one test
    // replaces the first, whatever its colour.
    QString Jednolity(int w, int h, const QColor& kolor = kObraz)
    {
        QImage o(w, h, QImage::Format_RGB32);
        o.fill(kolor);
        const QString plik = tmp.filePath(QStringLiteral("%1x%2.png").arg(w).arg(h));
        EXPECT_TRUE(o.save(plik));
        return plik;
    }
    static QImage Plotno(int w, int h)
    {
        QImage p(w, h, QImage::Format_RGB32);
        p.fill(kTlo);
        return p;
    }
    /// The smallest rectangle holding every pixel of the colour.
    static QRect Zasieg(const QImage& plotno, const QColor& kolor)
    {
        // The rectangle starts null and uniting with a null rectangle gives the other one, so the
        // first match sets it. A colour that is absent yields a null QRect. Only the outer bounds
        // are reported, so gaps inside do not show.
        QRect r;
        for (int y = 0; y < plotno.height(); ++y)
            for (int x = 0; x < plotno.width(); ++x)
                if (plotno.pixelColor(x, y) == kolor)
                    r |= QRect(x, y, 1, 1);
        return r;
    }
    QTemporaryDir tmp;
};

TEST_F(RysowanieTest, DopasowanyDoGoryISrodkowanyTylkoWPoziomie)
{
    // The smaller of the two side ratios sets the scale. For 300 x 100 in a 100 x 90 box it is
    // 1/3, so the height of 33.3 becomes 33. For 100 x 200 in 100 x 100 it is 0.5, so the width is
    // 50 and the left edge (100 - 50) / 2 = 25.
    const struct {
        int w, h;  // the picture
        int szer, wys;  // the box
        QRect oczekiwany;
    } przypadki[] = {
        {200, 100, 100, 100, QRect(0, 0, 100, 50)},   // width limits: at the top, no vertical centring
        {100, 200, 100, 100, QRect(25, 0, 50, 100)},  // height limits: centred across
        {50, 50, 100, 100, QRect(0, 0, 100, 100)},    // enlarged
        {300, 100, 100, 90, QRect(0, 0, 100, 33)},    // drawn size truncated
    };
    for (const auto& p : przypadki) {
        QImage plotno = Plotno(120, 120);
        QPainter malarz(&plotno);
        EXPECT_EQ(RysujObrazDopasowany(malarz, Jednolity(p.w, p.h), p.szer, p.wys), 1);
        malarz.end();
        EXPECT_EQ(Zasieg(plotno, kObraz), p.oczekiwany) << p.w << "x" << p.h;
        // The canvas is larger than every box, so blue must still reach all four of its edges
        // after drawing.
        EXPECT_EQ(Zasieg(plotno, kTlo), QRect(0, 0, 120, 120)) << "the rest of the box is left as it was";
    }
}

TEST_F(RysowanieTest, DopasowanyBezNazwyBieliBezPlikuNieRysuje)
{
    QImage plotno = Plotno(50, 50);
    QPainter malarz(&plotno);
    // An empty name counts as success and whitens the given box, while a name that cannot be read
    // returns 0. The failing calls get a larger box, 50 x 50, so any white they painted would
    // widen the 30 x 20 area measured at the end.
    EXPECT_EQ(RysujObrazDopasowany(malarz, QString(), 30, 20), 1);
    EXPECT_EQ(RysujObrazDopasowany(malarz, tmp.filePath(QStringLiteral("brak.png")), 50, 50), 0);
    QFile smieci(tmp.filePath(QStringLiteral("zepsuty.png")));
    ASSERT_TRUE(smieci.open(QIODevice::WriteOnly));
    // The file exists and begins like a PNG but cannot be decoded, which is a different failure
    // from the missing file above.
    smieci.write("\x89PNG nie obraz");
    smieci.close();
    EXPECT_EQ(RysujObrazDopasowany(malarz, smieci.fileName(), 50, 50), 0);
    malarz.end();
    EXPECT_EQ(Zasieg(plotno, Qt::white), QRect(0, 0, 30, 20));
    EXPECT_EQ(plotno.pixelColor(40, 40), kTlo);
}

TEST_F(RysowanieTest, ObrazWlasnyRozmiarRozciagniecieIBledy)
{
    const QString plik = Jednolity(30, 20);
    // A zero side means the picture's own side, decided separately for width and height: {0, 40}
    // on the 30 x 20 picture gives 30 x 40, without keeping the proportions.
    const struct {
        int szer, wys;
        double lewy, gorny;
        QRect oczekiwany;
    } przypadki[] = {
        {0, 0, 5, 7, QRect(5, 7, 30, 20)},     // the picture's own size
        {60, 10, 0, 0, QRect(0, 0, 60, 10)},   // stretched
        {0, 40, 10, 0, QRect(10, 0, 30, 40)},  // only the missing side taken from the picture
    };
    for (const auto& p : przypadki) {
        QImage plotno = Plotno(80, 60);
        QPainter malarz(&plotno);
        // The reported height is that of the picture itself, 20 in every case, even where it is
        // drawn 10 or 40 high. The starting -1 shows whether the function wrote to it at all.
        double wysokosc = -1;
        EXPECT_EQ(RysujObraz(malarz, plik, p.szer, p.wys, p.lewy, p.gorny, &wysokosc), 1);
        malarz.end();
        EXPECT_EQ(wysokosc, 20);
        EXPECT_EQ(Zasieg(plotno, kObraz), p.oczekiwany);
    }

    QImage plotno = Plotno(80, 60);
    QPainter malarz(&plotno);
    double wysokosc = -1;
    EXPECT_EQ(RysujObraz(malarz, tmp.filePath(QStringLiteral("brak.png")), 10, 10, 0, 0, &wysokosc), 0)
        << "a missing file is a failure, not a success";
    EXPECT_EQ(wysokosc, -1);
    // The height pointer is optional, and here too an empty name paints the box white and returns
    // 1.
    EXPECT_EQ(RysujObraz(malarz, QString(), 10, 5, 2, 3, nullptr), 1);
    malarz.end();
    EXPECT_EQ(Zasieg(plotno, Qt::white), QRect(2, 3, 10, 5));
    EXPECT_EQ(Zasieg(plotno, kTlo), QRect(0, 0, 80, 60));
}

TEST_F(RysowanieTest, MiniaturaBrakujacegoPlikuToPustePudelkoZCieniem)
{
    QImage plotno = Plotno(200, 200);
    QPainter malarz(&plotno);
    MiniaturaObrazu m;
    // A non-zero start value proves that a failed load resets the scale instead of leaving the old
    // one.
    m.skala = 7;
    // Rectangle at (50, 40), 100 x 80, margin 10: the box is (50, 40) 80 x 60.
    EXPECT_EQ(RysujMiniature(malarz, QRect(50, 40, 100, 80), 10, tmp.filePath(QStringLiteral("brak.jpg")), true, &m, true), 0);
    malarz.end();
    EXPECT_TRUE(m.obraz.isEmpty());
    EXPECT_EQ(m.skala, 0);

    // The box starts at (50, 40), so a face reaching 3 px further starts at (47, 37). Going up the
    // column x = 90, row 37 is therefore the outline, row 36 the shadow and row 35 untouched
    // background.
    EXPECT_EQ(plotno.pixelColor(90, 70), Qt::white) << "the face";
    EXPECT_EQ(plotno.pixelColor(49, 39), Qt::white) << "the face reaches 3 px beyond the box";
    // The outline along the face's edge is grey: not white, not the background, red = green = blue.
    const QColor krawedz = plotno.pixelColor(90, 37);
    EXPECT_NE(krawedz, Qt::white);
    EXPECT_EQ(krawedz.red(), krawedz.blue());
    EXPECT_LT(krawedz.red(), 250);
    // The shadow, 4 px out, is half-opaque grey over the background (the smoothed outline reaching into
    // it): some of both.
    const QColor cien = plotno.pixelColor(90, 36);
    // The background has no red, so red here proves that something was painted, and the strong
    // blue proves that the background still shows through.
    EXPECT_GT(cien.red(), 60);
    EXPECT_LT(cien.red(), 178);
    EXPECT_GT(cien.blue(), 150);
    EXPECT_EQ(plotno.pixelColor(90, 35), kTlo) << "nothing beyond the shadow";
    EXPECT_EQ(plotno.pixelColor(45, 120), kTlo);
}

TEST_F(RysowanieTest, MiniaturaDopasowanaZeSkalaIPrzesunieciem)
{
    // The margin is taken off twice, 110 - 2 * 5 = 100, but does not move the starting corner. For
    // 100 x 200 the scale is 100 / 200 = 0.5, the drawn width 50 and the offset (100 - 50) / 2 =
    // 25, which puts the left edge at 10 + 25 = 35.
    const struct {
        int w, h;
        bool pelnaJakosc;
        double skala;
        int przesuniecie;
        QRect oczekiwany;  // on the canvas
    } przypadki[] = {
        // rectangle (10, 20) 110 x 110, margin 5: the inner box is 100 x 100 from (10, 20)
        {200, 100, true, 0.5, 0, QRect(10, 20, 100, 50)},
        {200, 100, false, 0.5, 0, QRect(10, 20, 100, 50)},
        {100, 200, true, 0.5, 25, QRect(35, 20, 50, 100)},
        {100, 200, false, 0.5, 25, QRect(35, 20, 50, 100)},
        {25, 50, false, 2, 25, QRect(35, 20, 50, 100)},
    };
    for (const auto& p : przypadki) {
        QImage plotno = Plotno(150, 150);
        QPainter malarz(&plotno);
        MiniaturaObrazu m;
        EXPECT_EQ(RysujMiniature(malarz, QRect(10, 20, 110, 110), 5, Jednolity(p.w, p.h), p.pelnaJakosc, &m, false), 1);
        malarz.end();
        // This rectangle is in the picture's own pixels, not the canvas's, and stays at full size
        // in the lower quality mode too.
        EXPECT_EQ(m.obraz, QRect(0, 0, p.w, p.h));
        EXPECT_DOUBLE_EQ(m.skala, p.skala);
        EXPECT_EQ(m.przesuniecie, p.przesuniecie);
        EXPECT_EQ(Zasieg(plotno, kObraz), p.oczekiwany) << p.w << "x" << p.h << " " << p.pelnaJakosc;
    }
}

TEST_F(RysowanieTest, MiniaturaZRamka)
{
    QImage plotno = Plotno(150, 150);
    QPainter malarz(&plotno);
    EXPECT_EQ(RysujMiniature(malarz, QRect(0, 0, 100, 100), 0, Jednolity(100, 100), true, nullptr, true), 1);
    malarz.end();
    const QColor brzeg = plotno.pixelColor(50, 1);
    EXPECT_NE(brzeg, kObraz) << "a grey line 1 px inside the picture's edge";
    // The picture has no green at all, so green here can only come from the line drawn over it.
    EXPECT_GT(brzeg.green(), 40);
    EXPECT_EQ(plotno.pixelColor(50, 50), kObraz);
    EXPECT_EQ(plotno.pixelColor(120, 50), kTlo);
}

// A picture of four blocks in four colours, asymmetric in every direction.
QImage Asymetryczny()
{
    // The sides differ, so a quarter turn shows in the size. All block edges lie on multiples of
    // 16, in line with JPEG's 8 x 8 coding blocks, which keeps the colours from mixing within one.
    QImage o(48, 32, QImage::Format_RGB32);
    QPainter p(&o);
    p.fillRect(0, 0, 32, 16, QColor(220, 20, 20));
    p.fillRect(32, 0, 16, 16, QColor(20, 200, 20));
    p.fillRect(0, 16, 16, 16, QColor(20, 20, 220));
    p.fillRect(16, 16, 32, 16, QColor(240, 240, 30));
    return o;
}

TEST_F(RysowanieTest, ObrotyKodamiZapisaneJakoJpeg)
{
    const QImage zrodlo = Asymetryczny();
    const QString png = tmp.filePath(QStringLiteral("asym.png"));
    ASSERT_TRUE(zrodlo.save(png));
    const struct {
        int kod;
        QImage oczekiwany;
    } przypadki[] = {
        {0, zrodlo},
        {1, zrodlo.transformed(QTransform().rotate(90))},
        {2, zrodlo.transformed(QTransform().rotate(270))},
        {3, zrodlo.transformed(QTransform().rotate(180))},
        {4, zrodlo.mirrored(true, false)},
        {5, zrodlo.mirrored(false, true)},  // a half turn then mirrored across: top to bottom
        {6, zrodlo},                         // unknown codes change nothing
        {-1, zrodlo},
    };
    for (const auto& p : przypadki) {
        const QString cel = tmp.filePath(QStringLiteral("obrot_%1.jpg").arg(p.kod));
        ASSERT_EQ(ObrocObrazJpeg(png, p.kod, cel), 1) << p.kod;
        QImageReader czytnik(cel);
        EXPECT_EQ(czytnik.format(), "jpeg");
        const QImage wynik = czytnik.read().convertToFormat(QImage::Format_RGB32);
        // The sizes must agree before the loop, which uses the same coordinates in both pictures.
        ASSERT_EQ(wynik.size(), p.oczekiwany.size()) << p.kod;
        int najwieksza = 0;
        // Block centres only: JPEG blurs the edges between colours.
        for (int y = 4; y < wynik.height(); y += 8)
            for (int x = 4; x < wynik.width(); x += 8) {
                const QColor a = wynik.pixelColor(x, y), b = p.oczekiwany.pixelColor(x, y);
                najwieksza = std::max({najwieksza, std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                                       std::abs(a.blue() - b.blue())});
            }
        // Any two of the four colours differ by at least 200 in some channel, so a misplaced block
        // goes far over the limit while JPEG loss stays below it.
        EXPECT_LT(najwieksza, 40) << "code " << p.kod;
    }
}

TEST_F(RysowanieTest, ObrotWMiejscuINieczytelneZrodlo)
{
    const QString jpg = tmp.filePath(QStringLiteral("strona.jpg"));
    ASSERT_TRUE(Asymetryczny().save(jpg));
    // Source and target are the same file, so the source has to be read completely before the
    // target is written.
    ASSERT_EQ(ObrocObrazJpeg(jpg, 1, jpg), 1);
    EXPECT_EQ(QImageReader(jpg).size(), QSize(32, 48));

    const QString zepsuty = tmp.filePath(QStringLiteral("zepsuty.jpg"));
    QFile f(zepsuty);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\xFF\xD8\xFF nie jpeg");
    f.close();
    // The bytes are taken after the successful turn, and the lambda closes the file before the
    // failing calls get it as their target.
    const QByteArray przed = [&] { QFile g(jpg); g.open(QIODevice::ReadOnly); return g.readAll(); }();
    EXPECT_EQ(ObrocObrazJpeg(zepsuty, 1, jpg), 0);
    EXPECT_EQ(ObrocObrazJpeg(tmp.filePath(QStringLiteral("brak.png")), 1, jpg), 0);
    QFile g(jpg);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(g.readAll(), przed) << "a failed turn leaves the target as it was";
}

TEST(PobierzClsidKodera, PozycjaTypuMimeZWielkosciaLiter)
{
    // The expected positions are looked up at run time because the list depends on the image
    // plugins present.
    const QList<QByteArray> typy = QImageWriter::supportedMimeTypes();
    const struct {
        const char* mime;
        int pozycja;
    } przypadki[] = {
        {"image/jpeg", int(typy.indexOf("image/jpeg"))},
        {"image/png", int(typy.indexOf("image/png"))},
        {"IMAGE/JPEG", -1},
        {"image/jpeg ", -1},
        {"", -1},
    };
    // Without JPEG in the list its expected position would be -1 and the case would pass as a
    // failed lookup.
    ASSERT_GE(typy.indexOf("image/jpeg"), 0);
    for (const auto& p : przypadki) {
        // The old text shows that a failed lookup clears the format. The match is exact, so
        // capitals or a trailing space make it fail.
        QByteArray format = "stare";
        EXPECT_EQ(PobierzClsidKodera(QString::fromLatin1(p.mime), format), p.pozycja) << p.mime;
        if (p.pozycja < 0)
            EXPECT_TRUE(format.isEmpty()) << p.mime;
        else
            EXPECT_TRUE(QImageWriter::imageFormatsForMimeType(p.mime).contains(format)
                        && QImageWriter::supportedImageFormats().contains(format))
                << p.mime << " " << format.constData();
    }
}

}  // namespace
