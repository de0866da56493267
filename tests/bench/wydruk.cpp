// A 50-page document: built through the builder operations (D) beside the same edits in one edit block (B),
// then paginated and written to PDF, as the PDF copy of a long printout is.
#include "BenchmarkiOkien.h"
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>

#include "DokumentTestowy.h"
#include "Porownanie.h"
#include "data/util/Pliki.h"
#include "print/EksportPDF.h"
#include "print/StylWydruku.h"
#include "shell/Ustawienia.h"

namespace {

struct Foldery {
    QTemporaryDir folder;
    Foldery()
    {
        mir::Foldery().FolderKonfiguracji = folder.path() + QLatin1Char('/');
        mir::Foldery().FolderDanych = folder.path() + QLatin1Char('/');
        mir::druk::ZarejestrujCzcionki();
    }
};

// The same form builds again and again, as a station prints one document after another.
void Buduj(benchmark::State& stan, bool jednymBlokiem)
{
    Foldery f;
    TFormCreateWydruk forma;
    for (auto _ : stan)
        bench::ZbudujDokument50Stron(forma, jednymBlokiem);
    stan.counters["strony"] = forma.Paginuj();
}
void BM_Zbuduj50Stron_B(benchmark::State& stan) { Buduj(stan, true); }
void BM_Zbuduj50Stron_D(benchmark::State& stan) { Buduj(stan, false); }
BENCHMARK(BM_Zbuduj50Stron_B)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Zbuduj50Stron_D)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PaginujIZapiszPdf(benchmark::State& stan)
{
    Foldery f;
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
    return UruchomBenchmarkiOkien(argc, argv, {}, [] { bench::UruchomIPorownaj("B (one edit block)", "D (builders)"); });
}
