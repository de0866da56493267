// The office window's patient statistics on the generated database, from the call to the built document
// (laid out at the page's width): the repeated PESEL numbers, the consultations of a year and, through the
// preview, the patients whose last visit of a kind is more than one or two years back.
#include "BenchmarkiOkien.h"
#include "BazaZestawien.h"
#include "PodgladRaportu.h"

#include <benchmark/benchmark.h>

#include "print/TFormCreateWydruk.h"
#include "stats/StatystykiPacjentow.h"

namespace {

using namespace mir::statystyki;

bench::BazaZestawien& B()
{
    static bench::BazaZestawien b;
    return b;
}

void BM_PowtorzonePesel(benchmark::State& stan)
{
    B();
    TFormCreateWydruk forma;
    for (auto _ : stan) {
        forma.PrzygotujPowtorzonePesel(QStringLiteral("Lista powtórzonych numerów PESEL"));
        benchmark::DoNotOptimize(forma.RichViewEdit1.blockCount());
    }
    stan.counters["bloki"] = forma.RichViewEdit1.blockCount();
}

void BM_PoradyZaRok(benchmark::State& stan)
{
    B();
    TFormCreateWydruk forma;
    for (auto _ : stan) {
        PrzygotujZestawieniePoradZaRok(forma, 2015, QStringLiteral("Porady udzielone w roku 2015 r."), -1);
        benchmark::DoNotOptimize(forma.RichViewEdit1.blockCount());
    }
}

// range(0): the years back. Through the preview: built, its pages cut, its first and last page painted.
void BM_PacjenciBezWizyt(benchmark::State& stan)
{
    B();
    TFormCreateWydruk forma;
    bench::ZmierzPodgladRaportu(stan, forma, [&forma, &stan] {
        PrzygotujPacjentowBezWizyt(forma, QStringLiteral("Lista pacjentów"), -1, int(stan.range(0)), QDate(2026, 12, 1));
    });
}

BENCHMARK(BM_PowtorzonePesel)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PoradyZaRok)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PacjenciBezWizyt)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    return UruchomBenchmarkiOkien(argc, argv);
}
