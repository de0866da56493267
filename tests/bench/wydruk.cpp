// A 50-page document made with the builder operations (header, paragraphs and tables): paginated and
// written to PDF, as the PDF copy of a long printout is.
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>

#include "data/Pliki.h"
#include "print/EksportPDF.h"
#include "print/StylWydruku.h"
#include "shell/Ustawienia.h"

namespace {

void Zbuduj(TFormCreateWydruk& forma)
{
    using mir::druk::Miejsce;
    forma.WyczyscDokument();
    forma.ZrodloNaglowka = [] { return QStringLiteral("Gabinet Lekarski\r\nul. Długa 1, 00-001 Kraków"); };
    forma.DodajNaglowek(false, QStringLiteral("Kowalski Jan"), QStringLiteral("80010112345"), true);
    forma.ListaStopka = QStringList{QStringLiteral("Przychodnia, tel. 12 345 67 89")};
    QTextDocument* d = &forma.RichViewEdit1;
    for (int w = 0; w < 370; ++w) {
        TFormCreateWydruk::DodajTekst(d, QStringLiteral("Wizyta %1").arg(w + 1), 5, 15);
        TFormCreateWydruk::DodajLinie(d, QStringLiteral("Zażółć gęślą jaźń: pacjent zgłasza ból głowy od trzech dni, "
                                                        "bez gorączki. Zalecono odpoczynek i kontrolę za tydzień.\r\n"
                                                        "Badanie przedmiotowe bez odchyleń od normy."),
                                      0, 0, 0);
        QTextTable* t = TFormCreateWydruk::DodajTabele(d, 6, 3);
        TFormCreateWydruk::UstawKrawedzieWszystkich(t, mir::druk::KrawedzKomorki{1});
        for (int r = 0; r < 6; ++r)
            for (int k = 0; k < 3; ++k)
                TFormCreateWydruk::DodajTekst(Miejsce(t, r, k), QStringLiteral("Pole %1.%2").arg(r).arg(k), 10, -1);
    }
    TFormCreateWydruk::Formatuj(forma.RichViewEdit1, forma.SzerokoscTekstu());
}

void BM_PaginujIZapiszPdf(benchmark::State& stan)
{
    QTemporaryDir folder;
    mir::Foldery().FolderKonfiguracji = folder.path() + QLatin1Char('/');
    mir::Foldery().FolderDanych = folder.path() + QLatin1Char('/');
    mir::druk::ZarejestrujCzcionki();
    TFormCreateWydruk forma;
    Zbuduj(forma);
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
