// The visit description with two 12-megapixel photos: from the builder call to the first page painted in
// the preview's page view.
#include "BenchmarkiOkien.h"
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <benchmark/benchmark.h>

#include "data/util/Pliki.h"
#include "print/MalowanieStron.h"
#include "print/StylWydruku.h"
#include "print/TFormCreateWydruk.h"
#include "print/ui/PodgladStron.h"
#include "print/ui/TfrmPreview.h"

namespace {

// Times a visit description from the builder call to a painted preview. The photos, the form's
// texts and the preview window are prepared once; each iteration then rebuilds the description,
// splits it into pages, hands the document to the window and paints its view into an image. The
// form and window are reused, so later iterations work on objects that have already been used.
void BM_OpisWizytyDoPierwszejStrony(benchmark::State& stan)
{
    QTemporaryDir folder;
    mir::Foldery().FolderKonfiguracji = folder.path() + QLatin1Char('/');
    mir::Foldery().FolderDanych = folder.path() + QLatin1Char('/');
    mir::druk::ZarejestrujCzcionki();
    QStringList zdjecia;
    for (int i = 0; i < 2; ++i) {
        // 4000 x 3000 gives the 12 million pixels. The red value is 60 for the first photo and 140
        // for the second, so the two files differ.
        QImage zdjecie(4000, 3000, QImage::Format_RGB32);
        zdjecie.fill(QColor(60 + 80 * i, 120, 200));
        const QString plik = folder.filePath(QStringLiteral("zdjecie%1.jpg").arg(i));
        // Stored as real JPEG files because the form is given paths, not images.
        zdjecie.save(plik, "JPEG", 90);
        zdjecia << plik;
    }
    TFormCreateWydruk forma;
    forma.ListaOpis = QStringList{QStringLiteral("Pacjent zgłasza ból żołądka od tygodnia."),
                                  QStringLiteral("Brzuch miękki, niebolesny.")};
    forma.ListaZalecenia = QStringList{QStringLiteral("Dieta lekkostrawna")};
    forma.DaneWizyty[0] = QStringLiteral("Wizyta kontrolna");
    forma.DaneWizyty[4] = QStringLiteral("Kowalska Zofia (41 lat)");
    forma.DaneWizyty[5] = QStringLiteral("Data wizyty: 10-12-2026");
    forma.ListaZdjec = zdjecia;
    forma.SzerokoscZdjec = 200;
    TfrmPreview okno;
    okno.show();
    // Created after show() and sized to the view, then reused so that allocating it is not timed.
    QImage obraz(okno.rvpp->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : stan) {
        forma.PrzygotujOpisWizyty(-1, false);
        // Pagination comes after the content is built and before the form's layout is passed to
        // the window.
        forma.Paginuj();
        okno.UstawDokument(mir::druk::DokumentFormy(forma), forma.UkladWydruku, QString(), QString());
        // render() paints straight away into the image, so the measurement does not wait for the
        // event loop to deliver a paint event.
        okno.rvpp->viewport()->render(&obraz);
        benchmark::DoNotOptimize(obraz.constBits());
    }
    stan.counters["strony"] = forma.LiczbaStron;
}
BENCHMARK(BM_OpisWizytyDoPierwszejStrony)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return UruchomBenchmarkiOkien(argc, argv);
}
