// A 50-page document: paginated and written to PDF, as the PDF copy of a long printout is.
#include "BenchmarkiOkien.h"
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>

#include "DokumentTestowy.h"
#include "data/util/Pliki.h"
#include "print/EksportPDF.h"
#include "print/StylWydruku.h"
#include "shell/Ustawienia.h"

namespace {

void BM_PaginujIZapiszPdf(benchmark::State& stan)
{
    QTemporaryDir folder;
    mir::Foldery().FolderKonfiguracji = folder.path() + QLatin1Char('/');
    mir::Foldery().FolderDanych = folder.path() + QLatin1Char('/');
    mir::druk::ZarejestrujCzcionki();
    TFormCreateWydruk forma;
    bench::ZbudujDokument50Stron(forma);
    const int strony = forma.Paginuj();
    for (auto _ : stan) {
        // Paginates on the PDF's sheet and writes every page.
        const QByteArray pdf = mir::druk::DokumentJakoPdf(mir::druk::DokumentFormy(forma));
        benchmark::DoNotOptimize(pdf.size());
    }
    stan.counters["strony"] = strony;
}
BENCHMARK(BM_PaginujIZapiszPdf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return UruchomBenchmarkiOkien(argc, argv);
}
