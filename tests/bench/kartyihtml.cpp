// The loyalty-cards list with every card's transactions (from the call to the laid-out document), and the
// three visit reports of the HTML page for one station over a year (from the query to the page written to a
// file), on the generated database.
#include "BenchmarkiOkien.h"
#include "ModulNaKopii.h"

#include <benchmark/benchmark.h>

#include "data/db/MirovelBazaModule.h"
#include "print/StylWydruku.h"
#include "print/TFormCreateWydruk.h"
#include "stats/RaportKartKlienta.h"
#include "stats/RaportyWizyt.h"

#include <QtCore/QTemporaryDir>

namespace {

using namespace mir::statystyki;

// Opens a copy of the generated database once and runs two kinds of report on it. B() builds the
// shared module on first use, and each benchmark calls it before its loop, so that work is not
// timed. The card list is laid out in a print form, while the visit report goes from a table to a
// whole page and then to a file.
struct Baza : bench::ModulNaKopii {
    int stanowisko = 0;

    Baza()
    {
        mir::druk::ZarejestrujCzcionki();
        // dm comes from the base class, so it already exists here. The station is looked up by
        // name because its key belongs to the generated data; without a match the value would be
        // 0.
        stanowisko = dm.ADOBazaMirovel.Scalar(QStringLiteral("SELECT IDST FROM STANOWISKA WHERE NAZWA = ?"),
                                              {QStringLiteral("Gabinet 1")}).toInt();
    }
};

Baza& B()
{
    static Baza b;
    return b;
}

void BM_KartyZTransakcjami(benchmark::State& stan)
{
    // Called only for its effect of building the shared module.
    B();
    TFormCreateWydruk forma;
    for (auto _ : stan) {
        PrzygotujRaportKartyKlienta(forma, QStringLiteral("Zestawienie kart stałego klienta"), true, true, true);
        // Asking for the document's height brings the text layout into the measured time.
        benchmark::DoNotOptimize(forma.RichViewEdit1.size().height());
    }
    stan.counters["bloki"] = forma.RichViewEdit1.blockCount();
}

void BM_RaportHtmlStanowiskaZaRok(benchmark::State& stan)
{
    B();
    // The argument comes from DenseRange(0, 2), so the values 0, 1 and 2 must remain valid kinds
    // of report.
    const auto rodzaj = static_cast<RodzajRaportuWizyt>(stan.range(0));
    ZakresRaportu zakres;
    zakres.DataOd = QDate(2025, 1, 1);
    zakres.DataDo = QDate(2025, 12, 31);
    zakres.IdStanowiska = B().stanowisko;
    QTemporaryDir katalog;
    const QString plik = katalog.filePath(QStringLiteral("raport.html"));
    int wierszy = 0;
    for (auto _ : stan) {
        QString tabela;
        if (TabelaRaportu(rodzaj, zakres, tabela, [](int) { return true; }) != WynikRaportu::Gotowy)
            stan.SkipWithError("the report failed");
        const QString strona = StronaRaportu(QStringLiteral("Gabinet"), 1, TytulRaportu(rodzaj),
                                             TekstOkresu(zakres, QStringLiteral("Gabinet 1")), tabela,
                                             QStringLiteral("Stopka"));
        if (!ZapiszStroneRaportu(plik, strona))
            stan.SkipWithError("the page was not written");
        // Counts only bare <tr> tags; a row tag with attributes would not be included.
        wierszy = int(tabela.count(QStringLiteral("<tr>")));
    }
    stan.counters["wiersze"] = wierszy;
}

BENCHMARK(BM_KartyZTransakcjami)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_RaportHtmlStanowiskaZaRok)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv)
{
    return UruchomBenchmarkiOkien(argc, argv);
}
