// The time of a page of a long document put out to PDF, by where the page stands and by how long the document
// is: a body of some thousands of pages of short paragraphs (every tenth in a box), and a report whose one row
// holds a cell of up to two million characters running over hundreds of pages. Each case reports the ms per page
// of its first and its last hundred pages; flat is the aim. With MIR_STRONY_PDF_FOLDER set, each PDF is kept
// there (to compare the bytes of two builds).
#include "BenchmarkiOkien.h"
#include "DaneTestowe.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>

#include "data/util/Pliki.h"
#include "print/EksportPDF.h"
#include "print/StylWydruku.h"
#include "print/TFormCreateWydruk.h"
#include "print/TabelaRaportu.h"
#include "shell/Ustawienia.h"
#include "common/StronyPdfCzasy.h"

#include <vector>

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

// The PDF of the form's document: the ms per page of its first and last hundred pages.
void Pdf(benchmark::State& stan, TFormCreateWydruk& forma, const QString& nazwa)
{
    std::vector<double> czasy;
    QByteArray pdf;
    for (auto _ : stan)
        czasy = wspolne::CzasyStronPdf(forma, &pdf);
    stan.counters["strony"] = double(czasy.size());
    stan.counters["ms_strona_pierwsze100"] = wspolne::SredniCzas(czasy, 100, false);
    stan.counters["ms_strona_ostatnie100"] = wspolne::SredniCzas(czasy, 100, true);
    const QString folder = qEnvironmentVariable("MIR_STRONY_PDF_FOLDER");
    if (!folder.isEmpty()) {
        QFile f(folder + QLatin1Char('/') + nazwa + QStringLiteral(".pdf"));
        if (f.open(QIODevice::WriteOnly))
            f.write(pdf);
    }
}

void BM_StronyAkapitow(benchmark::State& stan)
{
    Foldery f;
    TFormCreateWydruk forma;
    const int stron = bench::Rozmiar(int(stan.range(0)));
    wspolne::ZbudujAkapity(forma, stron);
    Pdf(stan, forma, QStringLiteral("akapity_%1").arg(stron));
}
BENCHMARK(BM_StronyAkapitow)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DlugaKomorka(benchmark::State& stan)
{
    Foldery f;
    TFormCreateWydruk forma;
    const int znakow = bench::Rozmiar(int(stan.range(0)));
    wspolne::ZbudujDlugaKomorke(forma, znakow);
    Pdf(stan, forma, QStringLiteral("komorka_%1").arg(znakow));
}
BENCHMARK(BM_DlugaKomorka)->Arg(100000)->Arg(400000)->Arg(2000000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    return UruchomBenchmarkiOkien(argc, argv);
}
