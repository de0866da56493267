// The preview of a 50-page document: going to the next page and painting it in the page view.
#include "BenchmarkiOkien.h"
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>

#include "DokumentTestowy.h"
#include "data/util/Pliki.h"
#include "print/StylWydruku.h"
#include "print/ui/PodgladStron.h"
#include "print/ui/TfrmPreview.h"

namespace {

// Steps through the pages of a generated document and renders each into an image. The form is
// built and paginated and the window opened before the loop, so only the page change and the
// painting are timed. The folders are set first, ahead of the fonts and the form.
void BM_PrzelaczenieStronyPodgladu(benchmark::State& stan)
{
    QTemporaryDir folder;
    mir::Foldery().FolderKonfiguracji = folder.path() + QLatin1Char('/');
    mir::Foldery().FolderDanych = folder.path() + QLatin1Char('/');
    mir::druk::ZarejestrujCzcionki();
    TFormCreateWydruk forma;
    bench::ZbudujDokument50Stron(forma);
    const int strony = forma.Paginuj();
    TfrmPreview okno;
    okno.UstawDokument(mir::druk::DokumentFormy(forma), forma.UkladWydruku, QString(), QString());
    okno.show();
    // Created after show(), when the window's layout has given the viewport its size.
    QImage obraz(okno.rvpp->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : stan) {
        // On the last page Button1Click takes over from Button3Click, so the loop can run for more
        // iterations than there are pages.
        if (okno.rvpp->Strona() == strony)
            okno.Button1Click();
        else
            okno.Button3Click();
        okno.rvpp->viewport()->render(&obraz);
        benchmark::DoNotOptimize(obraz.constBits());
    }
    stan.counters["strony"] = strony;
}
BENCHMARK(BM_PrzelaczenieStronyPodgladu)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return UruchomBenchmarkiOkien(argc, argv);
}
