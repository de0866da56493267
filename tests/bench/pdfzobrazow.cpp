// Twenty scanned A4 pages (2480 x 3508 JPEGs, 300 dpi) stored as one PDF: the scans go in as they are.
#include <QtCore/QCoreApplication>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <benchmark/benchmark.h>

#include "print/ObrazyWydruku.h"
#include "bench/BenchmarkiOkien.h"

namespace {

struct Skany {
    QTemporaryDir tmp;
    QStringList pliki;
    Skany()
    {
        // Text-like strokes on paper, so each file has the size of a real scan (about 1 MB).
        QRandomGenerator los(20261213);
        for (int i = 0; i < 20; ++i) {
            QImage strona(2480, 3508, QImage::Format_RGB32);
            strona.fill(QColor(250, 250, 246));
            QPainter p(&strona);
            p.setPen(QPen(QColor(30, 30, 40), 3));
            for (int wiersz = 0; wiersz < 110; ++wiersz)
                for (int x = 200; x < 2280; x += 20 + int(los.bounded(30)))
                    p.drawLine(x, 250 + wiersz * 28, x + 8 + int(los.bounded(12)), 250 + wiersz * 28 + int(los.bounded(20)));
            p.end();
            const QString plik = tmp.filePath(QStringLiteral("skan_%1.jpg").arg(i + 1));
            if (!strona.save(plik, "JPEG", 85))
                qFatal("cannot write the scan");
            pliki << plik;
        }
    }
};

Skany& Przygotowane()
{
    static Skany s;
    return s;
}

void BM_DwadziesciaSkanowDoPdf(benchmark::State& stan)
{
    Skany& s = Przygotowane();
    const QString pdf = s.tmp.filePath(QStringLiteral("skany.pdf"));
    for (auto _ : stan) {
        if (mir::druk::UtworzPdfZObrazow(pdf, s.pliki, 1, 3) != 1)
            stan.SkipWithError("no PDF written");
    }
}
BENCHMARK(BM_DwadziesciaSkanowDoPdf)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    return bench::UruchomBenchmarki(argc, argv);
}
