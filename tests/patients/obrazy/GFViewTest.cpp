// The zoom view: scales and offsets of a layout, zooming about a picture point, dragging inside the
// picture, fitting, and a picture that failed to open.
#include "patients/GFView.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kEps = 1e-9;

// A picture whose left half is red and right half blue.
QString ZapiszObraz(const QTemporaryDir& tmp, int w, int h)
{
    QImage obraz(w, h, QImage::Format_RGB32);
    obraz.fill(Qt::red);
    QPainter(&obraz).fillRect(w / 2, 0, w - w / 2, h, Qt::blue);
    // Large pictures as JPEG, which is quick to write; small ones keep their exact colours in PNG.
    const bool duzy = w * h > 1000000;
    const QString plik = tmp.filePath(QStringLiteral("obraz_%1x%2.%3").arg(w).arg(h).arg(duzy ? "jpg" : "png"));
    EXPECT_TRUE(obraz.save(plik, duzy ? "JPEG" : "PNG"));
    return plik;
}

class GFViewTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tmp_.isValid()); }
    // A view over a w × h picture laid out for a paint area of 820 × 620.
    void Przygotuj(int w, int h)
    {
        widok_.Wczytaj(ZapiszObraz(tmp_, w, h));
        widok_.UstawObszar(true, &plotno_, plotno_.width(), plotno_.height());
    }
    QPointF PunktPodWskaznikiem(double x, double y) const
    {
        return widok_.Zrodlo + QPointF(x / widok_.Skala, y / widok_.Skala);
    }
    QTemporaryDir tmp_;
    QImage plotno_{820, 620, QImage::Format_RGB32};
    mir::GFView widok_;
};

TEST_F(GFViewTest, UkladDlaDuzegoIMalegoObrazu)
{
    const struct {
        int w, h;
        double min, max, krok, odstepX, odstepY;
    } przypadki[] = {
        {4000, 3000, 0.2, 10, 0.1, 0, 0},  // the step (10 - 0.2) × 0.01 = 0.098 is raised to 0.1
        {100, 100, 6, 16, 0.1, 100, 0},
    };
    for (const auto& p : przypadki) {
        Przygotuj(p.w, p.h);
        SCOPED_TRACE(p.w);
        EXPECT_DOUBLE_EQ(widok_.SzerokoscWidoku, 800);
        EXPECT_DOUBLE_EQ(widok_.WysokoscWidoku, 600);
        EXPECT_NEAR(widok_.SkalaMin, p.min, kEps);
        EXPECT_NEAR(widok_.SkalaMax, p.max, kEps);
        EXPECT_NEAR(widok_.Skala, p.min, kEps);
        EXPECT_NEAR(widok_.OdstepX, p.odstepX, kEps);
        EXPECT_NEAR(widok_.OdstepY, p.odstepY, kEps);
        EXPECT_EQ(widok_.BuforObrazu.size(), QSize(800 - 2 * p.odstepX, 600 - 2 * p.odstepY));
        EXPECT_EQ(widok_.BuforWidoku.size(), QSize(800, 600));
        ASSERT_TRUE(widok_.PrzyciskiUstawione());
        EXPECT_TRUE(widok_.PrzyciskPowiekszWlaczony());
        EXPECT_FALSE(widok_.PrzyciskPomniejszWlaczony());
        // Zooming out at the smallest scale changes nothing; one step in adds the step.
        EXPECT_FALSE(widok_.Powieksz(false, -2, -2));
        EXPECT_TRUE(widok_.Powieksz(true, -2, -2));
        EXPECT_NEAR(widok_.Skala, p.min + p.krok, kEps);
        EXPECT_TRUE(widok_.PrzyciskPomniejszWlaczony());
    }
}

TEST_F(GFViewTest, RysujeCalyObrazWysrodkowanyIWywolujeHak)
{
    Przygotuj(100, 100);  // scale 6, drawn at (100, 0) of the 800 × 600 view, framed by the 10-pixel margin
    int wartosc = 0;
    void* dane = nullptr;
    widok_.UstawWywolanie([&](QImage& bufor, void* d, int w) { dane = d, wartosc = w, bufor.setPixel(300, 300, 0xff00ff00); },
                          this, 7);
    plotno_.fill(Qt::black);
    widok_.PunktWidoku = QPointF(5, 5);  // at the smallest scale the focus does not matter
    widok_.Rysuj();
    EXPECT_EQ(widok_.Zrodlo, QPointF(0, 0));
    EXPECT_EQ(dane, this);
    EXPECT_EQ(wartosc, 7);
    EXPECT_EQ(plotno_.pixel(10 + 100 + 150, 310), QColor(Qt::red).rgb());
    EXPECT_EQ(plotno_.pixel(10 + 100 + 450, 310), QColor(Qt::blue).rgb());
    EXPECT_EQ(plotno_.pixel(10 + 100 + 300, 10 + 300), 0xff00ff00u);
    EXPECT_EQ(plotno_.pixel(10 + 50, 310), QColor(Qt::white).rgb());  // the offset beside the picture
    EXPECT_EQ(plotno_.pixel(5, 5), QColor(Qt::black).rgb());          // the margin is the owner's
}

TEST_F(GFViewTest, PowiekszanieTrzymaPunktPodWskaznikiemAzDoKrawedzi)
{
    Przygotuj(4000, 3000);
    const QPointF wskazniki[] = {{200, 150}, {790, 590}, {5, 400}};
    for (const QPointF& w : wskazniki) {
        widok_.Dopasuj();
        widok_.Rysuj();
        int trzymane = 0;
        while (true) {
            const QPointF przed = PunktPodWskaznikiem(w.x(), w.y());
            if (!widok_.Powieksz(true, w.x(), w.y()))
                break;
            widok_.Rysuj();
            const QPointF po = PunktPodWskaznikiem(w.x(), w.y());
            const double widacX = widok_.SzerokoscRysunku / widok_.Skala;
            const double widacY = widok_.WysokoscRysunku / widok_.Skala;
            const bool krawedzX = widok_.Zrodlo.x() < kEps || widok_.Zrodlo.x() + widacX > 4000 - 1e-6;
            const bool krawedzY = widok_.Zrodlo.y() < kEps || widok_.Zrodlo.y() + widacY > 3000 - 1e-6;
            if (!krawedzX)
                EXPECT_NEAR(po.x(), przed.x(), 1e-6) << w.x() << " scale " << widok_.Skala;
            if (!krawedzY)
                EXPECT_NEAR(po.y(), przed.y(), 1e-6) << w.y() << " scale " << widok_.Skala;
            trzymane += !krawedzX && !krawedzY;
            // The source never leaves the picture.
            EXPECT_GE(widok_.Zrodlo.x(), 0);
            EXPECT_LE(widok_.Zrodlo.x() + widacX, 4000 + 1e-6);
        }
        EXPECT_GT(trzymane, 10) << w.x();
        EXPECT_NEAR(widok_.Skala, widok_.SkalaMax, kEps);
        EXPECT_FALSE(widok_.PrzyciskPowiekszWlaczony());
        EXPECT_TRUE(widok_.PrzyciskPomniejszWlaczony());
    }
}

TEST_F(GFViewTest, PrzeciaganieNieWychodziPozaObrazIZostajePoZakonczeniu)
{
    Przygotuj(4000, 3000);
    for (int i = 0; i < 20; ++i)
        widok_.Powieksz(true, -2, -2);  // scale 2.2: 363.6 × 272.7 picture pixels shown, centred
    widok_.Rysuj();
    const QPointF start = widok_.Zrodlo;
    const double widacX = widok_.SzerokoscRysunku / widok_.Skala;
    const double widacY = widok_.WysokoscRysunku / widok_.Skala;
    const struct {
        QPointF mysz;  // the mouse's way in view pixels
        QPointF zrodlo;
    } przypadki[] = {
        // Dragging to the right shows more of the left side.
        {{110, 0}, start - QPointF(110 / widok_.Skala, 0)},
        {{0, -55}, start + QPointF(0, 55 / widok_.Skala)},
        {{1e6, 1e6}, {0, 0}},
        {{-1e6, -1e6}, {4000 - widacX, 3000 - widacY}},
    };
    for (const auto& p : przypadki) {
        widok_.Dopasuj();
        for (int i = 0; i < 20; ++i)
            widok_.Powieksz(true, -2, -2);
        widok_.Rysuj();
        ASSERT_EQ(widok_.Zrodlo, start);
        widok_.Przeciaganie(true);
        EXPECT_TRUE(widok_.Przeciagane());
        widok_.UstawPunktStartu(400, 300);
        widok_.UstawPunktBiezacy(400 + p.mysz.x(), 300 + p.mysz.y());
        widok_.ObliczPrzesuniecie();
        widok_.Rysuj();
        EXPECT_NEAR(widok_.Zrodlo.x(), p.zrodlo.x(), 1e-6) << p.mysz.x();
        EXPECT_NEAR(widok_.Zrodlo.y(), p.zrodlo.y(), 1e-6) << p.mysz.y();
        widok_.Przeciaganie(false);
        widok_.Rysuj();
        EXPECT_NEAR(widok_.Zrodlo.x(), p.zrodlo.x(), 1e-6) << "after the drag";
        EXPECT_NEAR(widok_.Zrodlo.y(), p.zrodlo.y(), 1e-6) << "after the drag";
    }
}

TEST_F(GFViewTest, DopasujWracaDoCalegoObrazu)
{
    Przygotuj(4000, 3000);
    widok_.Powieksz(true, 700, 500);
    widok_.Powieksz(true, 700, 500);
    widok_.Rysuj();
    ASSERT_GT(widok_.Zrodlo.x(), 0);
    widok_.Dopasuj();
    widok_.Rysuj();
    EXPECT_NEAR(widok_.Skala, 0.2, kEps);
    EXPECT_EQ(widok_.Zrodlo, QPointF(0, 0));
    EXPECT_EQ(widok_.PunktObrazu, QPointF(2000, 1500));
    EXPECT_FALSE(widok_.PrzyciskPomniejszWlaczony());
    // A new layout without reset keeps the scale; with reset it fits again.
    widok_.Powieksz(true, -2, -2);
    widok_.UstawObszar(false, &plotno_, 820, 620);
    EXPECT_NEAR(widok_.Skala, 0.3, kEps);
    widok_.UstawObszar(true, &plotno_, 420, 320);
    EXPECT_NEAR(widok_.Skala, 0.1, kEps);
}

TEST_F(GFViewTest, ObrazKtoregoNieOtwartoNiePowieksza)
{
    const QString zastepczy = ZapiszObraz(tmp_, 100, 100);
    const QString niePrawdziwy = tmp_.filePath(QStringLiteral("tekst.jpg"));
    QFile f(niePrawdziwy);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("to nie jest obraz");
    f.close();
    const struct {
        QString plik, zastepczy;
        bool uklad;  // laid out (the fallback picture opened)
    } przypadki[] = {
        {tmp_.filePath(QStringLiteral("brak.jpg")), QString(), false},
        {niePrawdziwy, QString(), false},
        {niePrawdziwy, zastepczy, true},
    };
    for (const auto& p : przypadki) {
        mir::GFView widok;
        widok.Wczytaj(p.plik, p.zastepczy);
        EXPECT_TRUE(widok.ZastepczyObraz);
        widok.UstawObszar(true, &plotno_, 820, 620);
        EXPECT_EQ(widok.PrzyciskiUstawione(), p.uklad);
        EXPECT_FALSE(widok.Powieksz(true, -2, -2));
        EXPECT_FALSE(widok.Powieksz(true, 100, 100));
        plotno_.fill(Qt::black);
        widok.Rysuj();
        EXPECT_EQ(plotno_.pixel(400, 300) == QColor(Qt::black).rgb(), !p.uklad);
    }
}

}  // namespace
