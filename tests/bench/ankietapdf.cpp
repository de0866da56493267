// A twenty-page questionnaire for the signature tablet: 120 single-choice questions of four options laid out
// and written as a PDF, with every option's field recorded.
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <benchmark/benchmark.h>

#include "print/SignField.h"
#include "signing/Unitpdfcreateankieta.h"
#include "bench/BenchmarkiOkien.h"

namespace {

// Times PDFCreateAnkieta on a set of parameters filled once before the loop, so building the
// question text stays out of the result. Each of the five iterations writes to the same path in a
// temporary directory, which is removed when the function returns. The two counters are read from
// the global gSignFields after the loop, so they show what it holds then and are not summed over
// the iterations.
void BM_AnkietaDwadziesciaStron(benchmark::State& stan)
{
    QTemporaryDir tmp;
    PDFCreateDokumentParams p;
    p.Tytul = QStringLiteral("Ankieta przed zabiegiem");
    p.DanePacjenta.Dodaj(QStringLiteral("1_Nazwisko i imię"), QStringLiteral("Żółkiewska Anna"));
    p.DanePacjenta.Dodaj(QStringLiteral("2_PESEL"), QStringLiteral("85010112345"));
    for (int q = 0; q < 120; ++q)
        p.Tresc += QStringLiteral("[Q-G-RADIO-R] Pytanie %1: jak często w ostatnim miesiącu odczuwał(a) Pan(i) "
                                  "dolegliwości opisane w tym punkcie ankiety, także w nocy, w pracy, w domu i w "
                                  "czasie wypoczynku, oraz czy zmieniły one Pana(i) codzienne zajęcia, sen, apetyt "
                                  "lub nastrój w ciągu dnia?\nNigdy\nRzadko\nCzęsto\n"
                                  "[TEXT]Zawsze, proszę opisać\n\n")
                       .arg(q + 1);
    const QString pdf = tmp.filePath(QStringLiteral("ankieta.pdf"));
    for (auto _ : stan) {
        // 1 is the one result taken as success; with any other the run is reported as an error
        // instead of a time.
        if (PDFCreateAnkieta(pdf, p) != 1)
            stan.SkipWithError("no PDF written");
    }
    stan.counters["strony"] = gSignFields.framePage;
    stan.counters["pola"] = gSignFields.fields.size();
}
BENCHMARK(BM_AnkietaDwadziesciaStron)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    return bench::UruchomBenchmarki(argc, argv);
}
