// The treatment summary, the CSV exports and the procedures report on the generated database, from the
// call to the last line or the built document (laid out by the builder at the page's width); the summary
// over the whole database through the preview. The generated database has no procedures rows:
// each run gives every visit of its own copy one procedure (one of forty names, with a price) first.
// The visits export also reports the heap it held while writing: it must not grow with the rows.
#include "BenchmarkiOkien.h"
#include "BazaZestawien.h"
#include "PodgladRaportu.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include "data/db/MirovelBazaModule.h"
#include "data/stanowiska/Stanowiska.h"
#include "print/StylWydruku.h"
#include "print/TFormCreateWydruk.h"
#include "data/util/RaportWizytItem.h"
#include "stats/EksportyCSV.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QTemporaryDir>

#include <cstdio>

namespace {

using namespace mir::statystyki;

struct Baza : bench::BazaZestawien {
    Baza()
    {
        bench::ProceduraDlaKazdejWizyty(dm);
        Stanowiska({1, 2, 3, 4, 5}, QStringLiteral("lek. Lekarz "));
    }
};

Baza& B()
{
    static Baza b;
    return b;
}

ZadanieZestawienia Rok()
{
    ZadanieZestawienia z;
    z.Tytul = QStringLiteral("Zestawienie");
    z.Od = QDate(2015, 1, 1);
    z.Do = QDate(2015, 12, 31);
    return z;
}

// Counts the lines and drops them, keeping their checksum: a change of how the summary is read must leave
// every line as it was.
struct Licznik : OdbiorcaLiniiCSV {
    qint64 linie = 0, znaki = 0;
    QCryptographicHash suma{QCryptographicHash::Sha256};
    bool Dodaj(const QString& l) override
    {
        ++linie;
        znaki += l.size();
        suma.addData(l.toUtf8());
        suma.addData(QByteArrayView("\n"));
        return true;
    }
    void Pokaz(const char* co) { std::fprintf(stderr, "%s sha256 %s\n", co, suma.result().toHex().constData()); }
};

qint64 Sterta()
{
    const struct mallinfo2 m = mallinfo2();
    return qint64(m.uordblks + m.hblkhd);
}

// Passes the lines on to the file and notes the most heap held, every thousand lines.
struct Pomiar : OdbiorcaLiniiCSV {
    explicit Pomiar(OdbiorcaLiniiCSV& cel) : cel(cel), start(Sterta()) {}
    bool Dodaj(const QString& l) override
    {
        if (++linie % 1000 == 0)
            szczyt = std::max(szczyt, Sterta() - start);
        return cel.Dodaj(l);
    }
    OdbiorcaLiniiCSV& cel;
    qint64 start, szczyt = 0, linie = 0;
};

void BM_CzasLeczeniaCalaBazaCSV(benchmark::State& stan)
{
    B();
    qint64 linie = 0;
    for (auto _ : stan) {
        Licznik l;
        if (!PrzygotujZestawienieCzasuLeczenia(ZadanieZestawienia(), l, QDate(2026, 12, 1)))
            stan.SkipWithError("query failed");
        linie = l.linie;
        l.Pokaz("CSV");
    }
    stan.counters["wiersze"] = double(linie - 1);
}

// The same into a CSV file, as the report window's "Eksport do CSV" writes it.
void BM_CzasLeczeniaCalaBazaCSVDoPliku(benchmark::State& stan)
{
    B();
    QTemporaryDir folder;
    qint64 bajty = 0;
    for (auto _ : stan) {
        const QString plik = folder.filePath(QStringLiteral("czas_leczenia.csv"));
        QString blad;
        if (!ZapiszCSV(plik, [](OdbiorcaLiniiCSV& l) { return PrzygotujZestawienieCzasuLeczenia(ZadanieZestawienia(), l, QDate(2026, 12, 1)); },
                       &blad))
            stan.SkipWithError(qPrintable(blad));
        bajty = QFileInfo(plik).size();
    }
    stan.counters["plik_MB"] = double(bajty) / (1 << 20);
}

void BM_CzasLeczeniaCalaBazaZbieranie(benchmark::State& stan)
{
    B();
    qint64 wiersze = 0;
    for (auto _ : stan) {
        wiersze = 0;
        if (!ZbierzCzasLeczenia(ZadanieZestawienia(), [&wiersze](const RaportWizytLista& pacjenta) {
                wiersze += pacjenta.Ilosc();
                return true;
            }))
            stan.SkipWithError("query failed");
    }
    stan.counters["wiersze"] = double(wiersze);
}

void BM_CzasLeczeniaMiesiacWydruk(benchmark::State& stan)
{
    B();
    TFormCreateWydruk forma;
    ZadanieZestawienia z = Rok();
    z.Do = QDate(2015, 1, 31);
    for (auto _ : stan) {
        PrzygotujZestawienieCzasuLeczenia(forma, z, QDate(2026, 12, 1));
        benchmark::DoNotOptimize(forma.RichViewEdit1.blockCount());
    }
    stan.counters["bloki"] = forma.RichViewEdit1.blockCount();
    std::fprintf(stderr, "wydruk sha256 %s\n",
                 QCryptographicHash::hash(forma.RichViewEdit1.toPlainText().toUtf8(), QCryptographicHash::Sha256)
                     .toHex()
                     .constData());
}

// The printed summary over the whole database, two million rows as an office may ask for, through the
// preview: built, its pages cut, its first and last page painted.
void BM_CzasLeczeniaCalaBazaPodglad(benchmark::State& stan)
{
    B();
    TFormCreateWydruk forma;
    bench::ZmierzPodgladRaportu(stan, forma, [&forma] {
        PrzygotujZestawienieCzasuLeczenia(forma, ZadanieZestawienia(), QDate(2026, 12, 1));
    });
    std::fprintf(stderr, "podglad sha256 %s\n",
                 QCryptographicHash::hash(forma.RichViewEdit1.toPlainText().toUtf8(), QCryptographicHash::Sha256)
                     .toHex()
                     .constData());
}

// range(0): the months of the period from January 2015.
void BM_Procedury(benchmark::State& stan)
{
    B();
    TFormCreateWydruk forma;
    ZadanieZestawienia z = Rok();
    z.Do = QDate(2015, 1, 1).addMonths(int(stan.range(0))).addDays(-1);
    for (auto _ : stan) {
        PrzygotujZestawienieProcedur(forma, z);
        benchmark::DoNotOptimize(forma.RichViewEdit1.blockCount());
    }
    stan.counters["bloki"] = forma.RichViewEdit1.blockCount();
}

// range(0): 1 the whole database, 0 one year.
void BM_WizytyCSVDoPliku(benchmark::State& stan)
{
    B();
    QTemporaryDir folder;
    const ZadanieZestawienia z = stan.range(0) ? ZadanieZestawienia() : Rok();
    qint64 linie = 0, szczyt = 0, bajty = 0;
    for (auto _ : stan) {
        const QString plik = folder.filePath(QStringLiteral("wizyty.csv"));
        QString blad;
        if (!ZapiszCSV(plik,
                       [&](OdbiorcaLiniiCSV& cel) {
                           Pomiar p(cel);
                           const bool ok = EksportujWizytyDoCSV(z, p);
                           linie = p.linie;
                           szczyt = p.szczyt;
                           return ok;
                       },
                       &blad))
            stan.SkipWithError(qPrintable(blad));
        bajty = QFileInfo(plik).size();
    }
    stan.counters["linie"] = double(linie);
    stan.counters["plik_MB"] = double(bajty) / (1 << 20);
    stan.counters["sterta_MB"] = double(szczyt) / (1 << 20);
}

void BM_RezerwacjeCSVCalaBaza(benchmark::State& stan)
{
    B();
    qint64 linie = 0;
    for (auto _ : stan) {
        Licznik l;
        if (!EksportujRezerwacjeDoCSV(ZadanieZestawienia(), l))
            stan.SkipWithError("query failed");
        linie = l.linie;
    }
    stan.counters["linie"] = double(linie);
}

BENCHMARK(BM_CzasLeczeniaCalaBazaCSV)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CzasLeczeniaCalaBazaCSVDoPliku)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CzasLeczeniaCalaBazaZbieranie)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CzasLeczeniaMiesiacWydruk)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CzasLeczeniaCalaBazaPodglad)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Procedury)->Arg(1)->Arg(12)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WizytyCSVDoPliku)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RezerwacjeCSVCalaBaza)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    return UruchomBenchmarkiOkien(argc, argv);
}
