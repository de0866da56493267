// The official forms over their scanned pages: the five-page medical-devices order and the two-page N-14
// certificate, each run drawing every template (synthetic A4 scans at 300 dpi), its boxes, and writing
// both page files of every page.
#include <QtCore/QDir>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <benchmark/benchmark.h>

#include "data/util/Pliki.h"
#include "print/StylWydruku.h"
#include "print/TFormCreateWydruk.h"
#include "reports/FormularzeUrzedowe.h"
#include "bench/BenchmarkiOkien.h"

namespace {

// Makes seven page images in a temporary directory, two for N-14 and five for the order, and
// points the program's folders there. The directory lives as long as this object, so the object
// must outlast every run that reads the templates.
struct Wzory {
    QTemporaryDir folder;
    Wzory()
    {
        // Both folder settings get a trailing slash, which QTemporaryDir::path() does not supply.
        mir::Foldery().FolderKonfiguracji = folder.path() + QLatin1Char('/');
        mir::Foldery().FolderDanych = folder.path() + QLatin1Char('/');
        mir::druk::ZarejestrujCzcionki();
        const QString klasyfikacja = folder.filePath(QStringLiteral("klasyfikacja"));
        QDir().mkpath(klasyfikacja);
        QStringList nazwy{QStringLiteral("N-14_1.jpeg"), QStringLiteral("N-14_2.jpeg")};
        for (int n = 1; n <= 5; ++n)
            nazwy << mir::NazwaStronyZleceniaWyrobow(n);
        // Printed-form-like strokes, so each file is as large as a real scan.
        QRandomGenerator los(20261214);
        for (const QString& nazwa : nazwy) {
            // A4 at 300 dpi: 210 mm / 25.4 * 300 is about 2480 pixels across, 297 mm gives about
            // 3508 down.
            QImage strona(2481, 3508, QImage::Format_RGB32);
            strona.fill(QColor(252, 252, 250));
            QPainter p(&strona);
            p.setPen(QPen(QColor(40, 40, 60), 3));
            // The strokes stay on the page: the last row starts at 250 + 109 * 28 = 3302 and
            // reaches at most 3321 of 3508, while x ends at 2298 at most of 2481.
            for (int wiersz = 0; wiersz < 110; ++wiersz)
                for (int x = 200; x < 2280; x += 20 + int(los.bounded(30)))
                    p.drawLine(x, 250 + wiersz * 28, x + 8 + int(los.bounded(12)), 250 + wiersz * 28 + int(los.bounded(20)));
            p.end();
            if (!strona.save(QDir(klasyfikacja).filePath(nazwa), "JPEG", 85))
                qFatal("cannot write the template");
        }
    }
};

// Built at the first call, not during static initialization, and kept until the program exits.
// Each benchmark calls it ahead of its loop, so drawing the templates is not timed.
Wzory& Przygotowane()
{
    static Wzory w;
    return w;
}

uslugi::MigawkaFormularza Migawka()
{
    uslugi::MigawkaFormularza m;
    m.Teksty[QStringLiteral("AdvEditPacjentPacjentImie")] = QStringLiteral("Łucja");
    m.Teksty[QStringLiteral("AdvEditPacjentPacjentNazwisko")] = QStringLiteral("Żółkiewska");
    m.Teksty[QStringLiteral("AdvEditPacjentPacjentPesel")] = QStringLiteral("75113012345");
    m.Teksty[QStringLiteral("AdvEditPESEL")] = QStringLiteral("75113012345");
    // 57 characters times 12 give 684, a long text for each of the fields below, the ICD-10 code
    // field included.
    const QString opis = QStringLiteral("Przewlekła choroba z długim opisem przebiegu i leczenia. ").repeated(12);
    for (const char* memo : {"MemoZSZCP", "MemoZSZCW", "MemoZSZOP", "MemoZSZWBP", "MemoZSZOW", "MemoWyrobMedyczny",
                             "MemoUzasadnienieMedyczne", "AdvEditKodICD10"})
        m.Teksty[QString::fromLatin1(memo)] = opis;
    m.Zaznaczenia[QStringLiteral("CheckBoxSkrocenie")] = true;
    return m;
}

void BM_ZlecenieWyrobowPiecStron(benchmark::State& stan)
{
    Przygotowane();
    TFormCreateWydruk forma;
    const uslugi::MigawkaFormularza m = Migawka();
    for (auto _ : stan)
        mir::raporty::PrzygotujZlecenieWyrobyMedyczne(forma, m);
}
BENCHMARK(BM_ZlecenieWyrobowPiecStron)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ZaswiadczenieN14DwieStrony(benchmark::State& stan)
{
    Przygotowane();
    TFormCreateWydruk forma;
    const uslugi::MigawkaFormularza m = Migawka();
    for (auto _ : stan)
        mir::raporty::PrzygotujZaswiadczenieOL9N14(forma, m, false);
}
BENCHMARK(BM_ZaswiadczenieN14DwieStrony)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    // No setup callback is passed: whichever benchmark runs first makes the templates, so a
    // filtered run has them too.
    return bench::UruchomBenchmarki(argc, argv);
}
