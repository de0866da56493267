// The planner with 2,000 items over seven positions at a quarter-hour scale: laying the items out and painting
// the whole 1600 x 1000 view into an image, and one hit test with the layout in place.
#include "BenchmarkiOkien.h"
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "calendar/ui/Planer.h"

namespace {

// Paints and hit-tests a planner filled with one fixed week of items. Wzor builds the widget and
// an image of equal size, and wzor() hands the same instance to both benchmarks: the drawing one
// drops the layout in each pass, while the hit test needs it in place. The callback given in main
// releases the instance.
constexpr int kElementy = 2000;

struct Wzor {
    mir::Planer planer;
    QImage obraz{1600, 1000, QImage::Format_ARGB32_Premultiplied};

    Wzor()
    {
        const QDate poniedzialek(2026, 3, 2);
        // Lets show() make the widget visible to Qt and give it its size without a window
        // appearing on the screen.
        planer.setAttribute(Qt::WA_DontShowOnScreen);
        planer.setFrameShape(QFrame::NoFrame);
        // With no frame and no scroll bars the viewport fills the whole widget and so matches the
        // image.
        planer.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        planer.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        planer.resize(1600, 1000);
        planer.show();
        planer.BeginUpdate();
        planer.UstawPozycje(7, 1);
        // Rows count quarter hours from midnight: row 28 starts at 7:00 (28 x 15 = 420 minutes)
        // and row 79 ends at 20:00.
        planer.UstawWiersze(15, 28, 79);
        planer.UstawWysokoscWiersza(18, 1.4);
        planer.UstawDzienPozycji([poniedzialek](int p) { return poniedzialek.addDays(p); });
        for (int p = 0; p < 7; ++p)
            for (int r = 28; r <= 79; ++r)
                planer.UstawKolorKomorki(p, r, r >= 32 && r < 64 ? 0xFFFFFF : 0xDEDEDE);
        // The standard fixes the numbers mt19937 gives for a seed, but not those of its
        // distributions, hence the plain remainders below.
        std::mt19937 los(7);
        for (int i = 0; i < kElementy; ++i) {
            mir::PlanerElement* e = planer.DodajElement();
            e->ItemPos = i % 7;
            const QDate d = poniedzialek.addDays(e->ItemPos);
            // Starts run from 7:00 to 18:45 and lengths from 15 to 60 minutes, so the latest end
            // is 19:45, before the last row. About 286 items share the 48 possible starts of a
            // position, so many overlap.
            const int od = 7 * 60 + int(los() % 48) * 15;
            const int dlugosc = 15 * (1 + int(los() % 4));
            e->ItemStartTime = e->ItemRealStartTime = mir::CzasZMinut(d, od);
            e->ItemEndTime = e->ItemRealEndTime = mir::CzasZMinut(d, od + dlugosc);
            e->CaptionText = QStringLiteral("Pacjent Wiśniewska %1").arg(i);
            e->Text = QStringList{QStringLiteral("Konsultacja żółć"), QStringLiteral("Druga linia")};
            e->Color = e->ColorTo = 0xC8C8C8;
            e->TrackVisible = true;
            e->TrackColor = 0xD7FFFF;
            if (i % 10 == 0) {
                e->CompletionDisplay = mir::PlanerElement::Postep::Poziomy;
                e->Completion = 40;
            }
        }
        planer.EndUpdate();
        QApplication::processEvents();
    }
};

// Made on first use and dropped before the application object goes (a static widget would outlive it).
std::unique_ptr<Wzor> g_wzor;

Wzor& wzor()
{
    if (!g_wzor)
        g_wzor = std::make_unique<Wzor>();
    return *g_wzor;
}

void BM_UlozIRysuj(benchmark::State& stan)
{
    Wzor& w = wzor();
    for (auto _ : stan) {
        w.planer.Aktualizuj();  // drops the layout
        QPainter p(&w.obraz);
        w.planer.Rysuj(p, w.obraz.rect());
    }
}
BENCHMARK(BM_UlozIRysuj)->Unit(benchmark::kMillisecond);

void BM_Trafienie(benchmark::State& stan)
{
    Wzor& w = wzor();
    w.planer.Trafienie({0, 0});  // the layout is in place
    int i = 0;
    for (auto _ : stan) {
        // The points stay inside the view, x from 60 to 1559 and y from 60 to 959: (60, 60), then
        // (97, 113), and so on.
        const QPoint p(60 + (i * 37) % 1500, 60 + (i * 53) % 900);
        benchmark::DoNotOptimize(w.planer.Trafienie(p));
        ++i;
    }
}
BENCHMARK(BM_Trafienie)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return UruchomBenchmarkiOkien(argc, argv, [] { g_wzor.reset(); });
}
