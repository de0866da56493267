// The reservations and visits reports on the generated database, from the call to the built (laid out)
// document: every grouped code over the whole database and every list layout over two months; the visits
// report per referring unit, its sections read beside or on the program's connection; the visits list and
// the procedures report (whole, and a part per station) over the whole database through the preview.
#include "BazaZestawien.h"
#include "BenchmarkiOkien.h"
#include "ModulNaKopii.h"
#include "PodgladRaportu.h"

#include <benchmark/benchmark.h>

#include <QtCore/QElapsedTimer>

#include "data/db/MirovelBazaModule.h"
#include "data/slowniki/RekordyPacjenta.h"
#include "data/stanowiska/Stanowiska.h"
#include "print/StylWydruku.h"
#include "print/TFormCreateWydruk.h"
#include "stats/ZestawieniaKit.h"

namespace {

using namespace mir::statystyki;

struct Baza : bench::ModulNaKopii {
    Baza()
    {
        mir::druk::ZarejestrujCzcionki();
        // The doctors' stations the visits and reservations name, as the program reads them.
        if (!WczytajStanowiska(dm, false))
            qFatal("the stations were not read");
    }
    // Once, for the reports that list procedures.
    void Procedury()
    {
        if (procedury)
            return;
        bench::ProceduraDlaKazdejWizyty(dm);
        procedury = true;
    }
    bool procedury = false;
};

Baza& B()
{
    static Baza b;
    return b;
}

// Two months of the generated data: the visits span 2007 to 2026, the reservations 2020 to 2027.
ZadanieZestawienia Zadanie(int kod, int uklad, bool dwaMiesiace, int rok)
{
    ZadanieZestawienia z;
    z.Tytul = QStringLiteral("Zestawienie");
    z.KodGrupowania = kod;
    z.Uklad = uklad;
    if (dwaMiesiace) {
        z.Od = QDate(rok, 3, 1);
        z.Do = QDate(rok, 4, 30);
    }
    return z;
}

template <void (*Buduj)(TFormCreateWydruk&, const ZadanieZestawienia&)>
void Zestawienie(benchmark::State& stan, int kod, int uklad)
{
    B();
    TFormCreateWydruk forma;
    const ZadanieZestawienia z =
        Zadanie(kod, uklad, kod == 1, Buduj == &PrzygotujZestawienieRezerwacji ? 2024 : 2015);
    for (auto _ : stan) {
        Buduj(forma, z);
        benchmark::DoNotOptimize(forma.RichViewEdit1.size().height());
    }
    stan.counters["bloki"] = forma.RichViewEdit1.blockCount();
}

void BM_WizytyGrupowane(benchmark::State& s) { Zestawienie<PrzygotujZestawienieWizyt>(s, int(s.range(0)), 0); }
void BM_WizytyLista(benchmark::State& s) { Zestawienie<PrzygotujZestawienieWizyt>(s, 1, int(s.range(0))); }
void BM_RezerwacjeGrupowane(benchmark::State& s) { Zestawienie<PrzygotujZestawienieRezerwacji>(s, int(s.range(0)), 0); }
void BM_RezerwacjeLista(benchmark::State& s) { Zestawienie<PrzygotujZestawienieRezerwacji>(s, 1, int(s.range(0))); }

// The visits report per referring unit over the whole database, grouped by code range(0): a select per unit,
// forty of them, each read beside the wait window's thread on the reading connection kept for the database,
// and the same report read on the program's own connection, where a read beside gives way inside a
// transaction. Each iteration builds it both ways, one after the other and first the one, then the other way
// first, so that a busy machine and a cache filled by the way before weigh on both alike: the counters give
// the seconds of each way and their ratio. The reading connection is opened by its first section.
void BM_WizytyNaJednostke(benchmark::State& stan)
{
    B();
    mir::DbConnection& db = B().dm.ADOBazaMirovel;
    TFormCreateWydruk forma;
    ZadanieZestawienia z = Zadanie(int(stan.range(0)), 0, false, 0);
    z.ZakresStanowisk = kKazdaJednostka;
    double sekund[2] = {0, 0};  // beside, here
    int bloki[2] = {0, 0};
    bool obokNajpierw = true;
    for (auto _ : stan) {
        for (const bool obok : {obokNajpierw, !obokNajpierw}) {
            if (!obok && !db.Exec(QStringLiteral("BEGIN")))
                qFatal("BEGIN failed");
            QElapsedTimer zegar;
            zegar.start();
            PrzygotujZestawienieWizyt(forma, z);
            sekund[obok ? 0 : 1] += zegar.nsecsElapsed() / 1e9;
            bloki[obok ? 0 : 1] = forma.RichViewEdit1.blockCount();
            if (!obok)
                db.Rollback();
        }
        obokNajpierw = !obokNajpierw;
        if (bloki[0] != bloki[1])
            qFatal("the report read beside differs from the one read here");
    }
    QStringList jednostki;
    ListaJednostekKierujacych(B().dm, jednostki);
    jednostki.removeDuplicates();
    stan.counters["jednostki"] = jednostki.size();
    stan.counters["obok_s"] = sekund[0] / stan.iterations();
    stan.counters["tutaj_s"] = sekund[1] / stan.iterations();
    stan.counters["obok_do_tutaj"] = sekund[1] > 0 ? sekund[0] / sekund[1] : 0;
}

// What a preview adds to a built list of two months: cutting it into pages.
void BM_WizytyListaStrony(benchmark::State& stan)
{
    B();
    TFormCreateWydruk forma;
    const ZadanieZestawienia z = Zadanie(1, int(stan.range(0)), true, 2015);
    for (auto _ : stan) {
        stan.PauseTiming();
        PrzygotujZestawienieWizyt(forma, z);
        stan.ResumeTiming();
        benchmark::DoNotOptimize(forma.Paginuj());
    }
    stan.counters["strony"] = forma.LiczbaStron;
}

// The visits list of layout 1 over the whole database, a million visits, through the preview as the report
// window shows it: its first page while it grows, all its pages, the most memory held.
void BM_WizytyListaCalaBazaPodglad(benchmark::State& stan)
{
    B();
    TFormCreateWydruk forma;
    const ZadanieZestawienia z = Zadanie(1, 1, false, 0);
    bench::ZmierzPodgladRaportu(stan, forma, [&forma, &z] { PrzygotujZestawienieWizyt(forma, z); });
}

// The procedures report over the whole database through the preview, every visit with a procedure.
void BM_ProceduryCalaBazaPodglad(benchmark::State& stan)
{
    B().Procedury();
    TFormCreateWydruk forma;
    const ZadanieZestawienia z = Zadanie(1, 0, false, 0);
    bench::ZmierzPodgladRaportu(stan, forma, [&forma, &z] { PrzygotujZestawienieProcedur(forma, z); });
}

// The same with a part per doctors' station, each on pages of its own: every part reads its procedures in the
// order of their names over the whole database.
void BM_ProceduryStanowiskaCalaBazaPodglad(benchmark::State& stan)
{
    B().Procedury();
    TFormCreateWydruk forma;
    ZadanieZestawienia z = Zadanie(1, 0, false, 0);
    z.ZakresStanowisk = kKazdeStanowisko;
    bench::ZmierzPodgladRaportu(stan, forma, [&forma, &z] { PrzygotujZestawienieProcedur(forma, z); });
}

BENCHMARK(BM_WizytyGrupowane)->DenseRange(2, 7)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_WizytyLista)->DenseRange(0, 7)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_RezerwacjeGrupowane)->DenseRange(2, 5)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_WizytyNaJednostke)->ArgNames({"kod"})->Arg(2)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_WizytyListaStrony)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_RezerwacjeLista)->DenseRange(0, 6)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_WizytyListaCalaBazaPodglad)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ProceduryCalaBazaPodglad)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ProceduryStanowiskaCalaBazaPodglad)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    return UruchomBenchmarkiOkien(argc, argv);
}
