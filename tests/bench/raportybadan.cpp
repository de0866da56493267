// The physical examination with every item filled: built into the document form and laid out, as the visit
// window's "Drukuj" asks for it before the preview.
#include "BenchmarkiOkien.h"
#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>

#include "data/util/Pliki.h"
#include "data/raport/RaportForm.h"
#include "print/StylWydruku.h"
#include "print/TFormCreateWydruk.h"
#include "reports/RaportyBadan.h"

namespace {

void BM_BadaniePrzedmiotowePelne(benchmark::State& stan)
{
    QTemporaryDir folder;
    mir::Foldery().FolderKonfiguracji = folder.path() + QLatin1Char('/');
    mir::Foldery().FolderDanych = folder.path() + QLatin1Char('/');
    mir::druk::ZarejestrujCzcionki();
    mir::RaportForm r;
    for (const char* k : {"BPRZ_GSP", "BPRZ_GSL", "BPRZ_GSG", "BPRZ_OSZM", "BPRZ_OSZA", "BPRZ_OSZP", "BPRZ_OSZT",
                          "BPRZ_RS", "BPRZ_CT", "BPRZ_OKGP", "BPRZ_OKO", "BPRZ_B", "BPRZ_T", "BPRZ_TU", "BPRZ_TP",
                          "BPRZ_TPT", "BPRZ_O", "BPRZ_ZKD", "BPRZ_I"})
        mir::DodajPozycjeRaportu(r, QString::fromLatin1(k), QStringLiteral("wynik prawidłowy, bez odchyleń"));
    for (const char* k : {"BPRZ_OCT", "BPRZ_SNT", "BPRZ_OS", "BPRZ_OK", "BPRZ_LT", "BPRZ_PT"})
        mir::DodajPozycjeRaportu(r, QString::fromLatin1(k), QStringLiteral("pierwsza linia\r\ndruga linia\r\ntrzecia\r\n"));
    for (const char* k : {"BPRZ_OC", "BPRZ_SN", "BPRZ_L", "BPRZ_P"})
        mir::DodajPozycjeRaportu(r, QString::fromLatin1(k), QStringLiteral("1"));
    TFormCreateWydruk forma;
    for (auto _ : stan) {
        mir::raporty::PrzygotujBadaniePrzedmiotowe(forma, r, QStringLiteral("Nowak Anna"), QStringLiteral("1980-03-04"),
                                                   QStringLiteral("05-06-2026"));
        benchmark::DoNotOptimize(forma.RichViewEdit1.size().height());
    }
}
BENCHMARK(BM_BadaniePrzedmiotowePelne)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return UruchomBenchmarkiOkien(argc, argv);
}
