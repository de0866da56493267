// Another station saving while a long read of the whole generated database runs: a second connection to the
// same file commits one row every 250 ms for as long as each read lasts (the visits CSV export, the settings
// page's visits table export, the procedures report, the list of visits, the patients without a visit for
// some years; the grouped visits and reservations reports, the HTML visits reports (the list of visits, by day
// and by month), the ordered examinations, the loyalty cards and the consultations of a year; the HTML list of
// visits, the procedures report and the visits report's list of procedures, of a year or of the whole database,
// each alone too). Each case gives the read's own time, the saves made, the saves that failed and the longest
// time one save waited. The other stations' saves must neither fail nor wait over two seconds.
#include "BenchmarkiOkien.h"
#include "BazaZestawien.h"

#include <benchmark/benchmark.h>

#include "data/db/DbConnection.h"
#include "data/db/MirovelBazaModule.h"
#include "data/db/OdczytObok.h"
#include "print/TFormCreateWydruk.h"
#include "print/TabelaRaportu.h"
#include "shell/EksportCSV.h"
#include "stats/EksportTabeliCSV.h"
#include "stats/RaportKartKlienta.h"
#include "stats/RaportyWizyt.h"
#include "stats/EksportyCSV.h"
#include "stats/StatystykiPacjentow.h"
#include "stats/ZestawieniaKit.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTextStream>
#include <QtCore/QTemporaryDir>

#include <sqlcipher/sqlite3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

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

// The other station: its own connection to the file, one patient's telephone saved every 250 ms.
class InnaStacja {
public:
    explicit InnaStacja(const QString& plik)
    {
        watek_ = std::thread([this, plik] {
            mir::DbConnection db;
            QString blad;
            if (!db.Open(plik, bench::kKluczDanych, false, &blad)) {
                std::fprintf(stderr, "%s\n", qPrintable(blad));
                return;
            }
            std::unique_lock<std::mutex> l(m_);
            int n = 0;
            while (!koniec_) {
                l.unlock();
                QElapsedTimer t;
                t.start();
                const bool ok = db.Exec(QStringLiteral("UPDATE KARTOTEKA SET TELEFON = ? WHERE IDKARTY = ?"),
                                        {QStringLiteral("600%1").arg(n, 6, 10, QLatin1Char('0')), 1 + n % 1000});
                const qint64 ms = t.elapsed();
                l.lock();
                ++zapisy;
                if (!ok)
                    ++nieudane;
                najdluzej = std::max(najdluzej, ms);
                ++n;
                cv_.wait_for(l, std::chrono::milliseconds(250), [this] { return koniec_; });
            }
        });
    }
    ~InnaStacja() { Zakoncz(); }
    void Zakoncz()
    {
        {
            std::lock_guard<std::mutex> l(m_);
            koniec_ = true;
        }
        cv_.notify_all();
        if (watek_.joinable())
            watek_.join();
    }
    int zapisy = 0, nieudane = 0;
    qint64 najdluzej = 0;

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool koniec_ = false;
    std::thread watek_;
};

struct Licznik : OdbiorcaLiniiCSV {
    qint64 linie = 0;
    bool Dodaj(const QString&) override
    {
        ++linie;
        return true;
    }
};

// `obok` false: the read alone, with no other station, for its time on a quiet database (every read alone
// with MIR_ODCZYT_SAM set).
void Zmierz(benchmark::State& stan, const std::function<void()>& odczyt,
            bool obok = !qEnvironmentVariableIsSet("MIR_ODCZYT_SAM"))
{
    B();
    for (auto _ : stan) {
        std::optional<InnaStacja> inna;
        if (obok)
            inna.emplace(B().plik);
        QElapsedTimer t;
        t.start();
        odczyt();
        stan.counters["odczyt_s"] = double(t.elapsed()) / 1000;
        if (!inna)
            continue;
        inna->Zakoncz();
        stan.counters["zapisy"] = inna->zapisy;
        stan.counters["nieudane"] = inna->nieudane;
        stan.counters["najdluzej_s"] = double(inna->najdluzej) / 1000;
    }
}

// The pages the database's kept reading connection read from the file (its cache's misses) since the last
// call: the pages a read beside took from the file, not from its cache.
int ChybioneStrony()
{
    int chybione = 0;
    mir::OdczytObok o(&MirDM->ADOBazaMirovel, [&chybione](mir::DbConnection& d) {
        int najwiecej = 0;
        sqlite3_db_status(d.Handle(), SQLITE_DBSTATUS_CACHE_MISS, &chybione, &najwiecej, 1);
        return true;
    });
    o.Zakoncz();
    return chybione;
}

// The visits CSV of `z`, with the pages its reading connection read from the file.
void WizytyCSV(benchmark::State& stan, const ZadanieZestawienia& z)
{
    Zmierz(stan, [&stan, &z] {
        ChybioneStrony();
        Licznik l;
        if (!EksportujWizytyDoCSV(z, l))
            stan.SkipWithError("export failed");
        stan.counters["linie"] = double(l.linie);
        stan.counters["strony_z_pliku"] = ChybioneStrony();
    });
}

void BM_WizytyCSV(benchmark::State& stan) { WizytyCSV(stan, ZadanieZestawienia()); }

// The visits CSV over 2015–2025: a period of many years, read by slices of the visits' numbers.
void BM_WizytyCSVOkres(benchmark::State& stan)
{
    ZadanieZestawienia z;
    z.Od = QDate(2015, 1, 1);
    z.Do = QDate(2025, 12, 31);
    WizytyCSV(stan, z);
}

void BM_TabelaWizytCSV(benchmark::State& stan)
{
    QTemporaryDir folder;
    Zmierz(stan, [&] {
        const mir::WynikEksportuCSV w = mir::statystyki::EksportujTabeleCSV(MirDM->ADOBazaMirovel, mir::TabelaCSV::Wizyty,
                                                          folder.filePath(QStringLiteral("wizyty.csv")),
                                                          mir::WariantEksportuCSV(1));
        if (!w.Sukces)
            stan.SkipWithError(qPrintable(w.Blad));
        stan.counters["linie"] = double(w.Wiersze);
    });
}

// The report's text and every table cell into the file `zrzut` (nothing without one), for comparing one build's
// report with another's.
void Zrzut(TFormCreateWydruk& forma, const QString& zrzut)
{
    if (zrzut.isEmpty())
        return;
    QFile f(zrzut);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QTextStream out(&f);
    out << forma.RichViewEdit1.toPlainText() << '\n';
    for (const mir::druk::TabelaRaportu* t : mir::druk::TabeleRaportu(forma.RichViewEdit1))
        for (int r = 0; r < t->rows(); ++r) {
            for (int k = 0; k < t->columns(); ++k)
                for (const auto& a : t->KomorkaW(r, k).akapity)
                    out << a.tekst << '|';
            out << '\n';
        }
}

void BM_Procedury(benchmark::State& stan)
{
    TFormCreateWydruk forma;
    ZadanieZestawienia z;
    z.Tytul = QStringLiteral("Zestawienie");
    Zmierz(stan, [&] { PrzygotujZestawienieProcedur(forma, z); });
    stan.counters["bloki"] = forma.RichViewEdit1.blockCount();
    Zrzut(forma, qEnvironmentVariable("MIR_ZRZUT_PROCEDUR"));
}

void BM_ListaWizyt(benchmark::State& stan)
{
    TFormCreateWydruk forma;
    ZadanieZestawienia z;
    z.Tytul = QStringLiteral("Zestawienie");
    z.KodGrupowania = 1;
    z.Uklad = 1;
    Zmierz(stan, [&] { PrzygotujZestawienieWizyt(forma, z); });
    stan.counters["bloki"] = forma.RichViewEdit1.blockCount();
}

void BM_PacjenciBezWizyt(benchmark::State& stan)
{
    TFormCreateWydruk forma;
    Zmierz(stan, [&] {
        PrzygotujPacjentowBezWizyt(forma, QStringLiteral("Lista pacjentów"), -1, 1, QDate(2026, 12, 1));
    });
    stan.counters["bloki"] = forma.RichViewEdit1.blockCount();
}

// The grouped sections of the visits report (per patient, per visit name, per day, per referring unit) and
// of the reservations report, and the reports read by one select: over the whole database.
// The report's text as a number, to compare one run's figures and order with another's.
double Suma(const QString& tekst) { return double(qHash(tekst) & 0xffffffffu); }

void BM_GrupyWizyt(benchmark::State& stan)
{
    TFormCreateWydruk forma;
    ZadanieZestawienia z;
    z.Tytul = QStringLiteral("Zestawienie");
    z.KodGrupowania = int(stan.range(0));
    Zmierz(stan, [&] { PrzygotujZestawienieWizyt(forma, z); });
    stan.counters["bloki"] = forma.RichViewEdit1.blockCount();
    stan.counters["suma"] = Suma(forma.RichViewEdit1.toPlainText());
    // The text holds no table's cells: with MIR_ZRZUT_GRUP set, the report into that file with the code appended.
    const QString zrzut = qEnvironmentVariable("MIR_ZRZUT_GRUP");
    Zrzut(forma, zrzut.isEmpty() ? zrzut : zrzut + QString::number(z.KodGrupowania));
}

void BM_GrupyRezerwacji(benchmark::State& stan)
{
    TFormCreateWydruk forma;
    ZadanieZestawienia z;
    z.Tytul = QStringLiteral("Zestawienie");
    z.KodGrupowania = int(stan.range(0));
    Zmierz(stan, [&] { PrzygotujZestawienieRezerwacji(forma, z); });
    stan.counters["bloki"] = forma.RichViewEdit1.blockCount();
    stan.counters["suma"] = Suma(forma.RichViewEdit1.toPlainText());
}

// The list of every visit with an ICD-10 code no visit has (arg 1: beside the other station's saves, 0 alone).
void BM_ListaWizytIcdBrak(benchmark::State& stan)
{
    TFormCreateWydruk forma;
    ZadanieZestawienia z;
    z.Tytul = QStringLiteral("Zestawienie");
    z.KodGrupowania = 1;
    z.Uklad = 1;
    z.Icd10 = QStringLiteral("X99.999");
    Zmierz(stan, [&] { PrzygotujZestawienieWizyt(forma, z); }, stan.range(0) != 0);
    stan.counters["bloki"] = forma.RichViewEdit1.blockCount();
}

// Visits per visit name over one past month (arg 1: beside the other station's saves, 0 alone).
void BM_GrupyWizytMiesiac(benchmark::State& stan)
{
    TFormCreateWydruk forma;
    ZadanieZestawienia z;
    z.Tytul = QStringLiteral("Zestawienie");
    z.KodGrupowania = 3;
    z.Od = QDate(2007, 1, 1);
    z.Do = QDate(2007, 1, 31);
    Zmierz(stan, [&] { PrzygotujZestawienieWizyt(forma, z); }, stan.range(0) != 0);
    stan.counters["bloki"] = forma.RichViewEdit1.blockCount();
    stan.counters["suma"] = Suma(forma.RichViewEdit1.toPlainText());
}

void BM_RaportWizyt(benchmark::State& stan)
{
    ZakresRaportu zakres;
    zakres.Zbiorcze = true;
    QString tabela;
    Zmierz(stan, [&] {
        if (TabelaRaportu(RodzajRaportuWizyt(stan.range(0)), zakres, tabela, [](int) { return true; })
            != WynikRaportu::Gotowy)
            stan.SkipWithError("report failed");
    });
    stan.counters["znaki"] = double(tabela.size());
    stan.counters["suma"] = Suma(tabela);
}

// A year's period (range(0) the year; 0 for none: the whole database), beside the other station's saves when
// range(1) is 1, alone when 0.
ZadanieZestawienia ZadanieRoku(const benchmark::State& stan)
{
    ZadanieZestawienia z;
    z.Tytul = QStringLiteral("Zestawienie");
    if (stan.range(0) != 0) {
        z.Od = QDate(int(stan.range(0)), 1, 1);
        z.Do = QDate(int(stan.range(0)), 12, 31);
    }
    return z;
}

// The HTML list of visits of a year or of the whole database.
void BM_ListaHtml(benchmark::State& stan)
{
    const ZadanieZestawienia z = ZadanieRoku(stan);
    ZakresRaportu zakres;
    zakres.Zbiorcze = true;
    zakres.DataOd = z.Od;
    zakres.DataDo = z.Do;
    QString tabela;
    Zmierz(stan, [&] {
        if (TabelaRaportu(RodzajRaportuWizyt::Lista, zakres, tabela, [](int) { return true; }) != WynikRaportu::Gotowy)
            stan.SkipWithError("report failed");
    }, stan.range(1) != 0);
    stan.counters["znaki"] = double(tabela.size());
    stan.counters["suma"] = Suma(tabela);
}

// The procedures report of a year or of the whole database.
void BM_ProceduryOkres(benchmark::State& stan)
{
    TFormCreateWydruk forma;
    const ZadanieZestawienia z = ZadanieRoku(stan);
    Zmierz(stan, [&] { PrzygotujZestawienieProcedur(forma, z); }, stan.range(1) != 0);
    stan.counters["bloki"] = forma.RichViewEdit1.blockCount();
    stan.counters["suma"] = Suma(forma.RichViewEdit1.toPlainText());
}

// The visits report's list of the procedures of a year.
void BM_ListaProcedurOkres(benchmark::State& stan)
{
    TFormCreateWydruk forma;
    ZadanieZestawienia z = ZadanieRoku(stan);
    z.Uklad = 5;
    Zmierz(stan, [&] { PrzygotujZestawienieWizyt(forma, z); }, stan.range(1) != 0);
    stan.counters["bloki"] = forma.RichViewEdit1.blockCount();
    stan.counters["suma"] = Suma(forma.RichViewEdit1.toPlainText());
}

void BM_ZleconeBadania(benchmark::State& stan)
{
    TFormCreateWydruk forma;
    ZakresRaportu zakres;
    zakres.Zbiorcze = true;
    Zmierz(stan, [&] {
        PrzygotujZestawienieZleconychBadan(forma, ZapytanieZleconychBadan(zakres), QStringLiteral("Pole 1"));
    });
    stan.counters["bloki"] = forma.RichViewEdit1.blockCount();
    stan.counters["suma"] = Suma(forma.RichViewEdit1.toPlainText());
}

void BM_KartyKlienta(benchmark::State& stan)
{
    TFormCreateWydruk forma;
    Zmierz(stan, [&] { PrzygotujRaportKartyKlienta(forma, QStringLiteral("Karty"), true, true, true); });
    stan.counters["bloki"] = forma.RichViewEdit1.blockCount();
    stan.counters["suma"] = Suma(forma.RichViewEdit1.toPlainText());
}

void BM_PoradyZaRok(benchmark::State& stan)
{
    TFormCreateWydruk forma;
    Zmierz(stan, [&] { PrzygotujZestawieniePoradZaRok(forma, int(stan.range(0)), QStringLiteral("Porady"), -1); });
    stan.counters["bloki"] = forma.RichViewEdit1.blockCount();
    stan.counters["suma"] = Suma(forma.RichViewEdit1.toPlainText());
}

BENCHMARK(BM_WizytyCSV)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_WizytyCSVOkres)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_TabelaWizytCSV)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_Procedury)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ListaWizyt)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ListaWizytIcdBrak)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_GrupyWizytMiesiac)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_PacjenciBezWizyt)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_GrupyWizyt)->DenseRange(2, 7)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_GrupyRezerwacji)->DenseRange(2, 5)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_RaportWizyt)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ListaHtml)->ArgsProduct({{2015, 0}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ProceduryOkres)->ArgsProduct({{2015, 0}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ListaProcedurOkres)->ArgsProduct({{2015}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ZleconeBadania)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_KartyKlienta)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_PoradyZaRok)->Arg(2024)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The reads in an order other stations change (arg 0: 0 the patients' table export by their names, 1 the visits'
// table export from the latest, 2 the list of patients without a visit for a year, by their names; arg 1: 1
// beside the other station's saves, 0 alone). Their rows go by slices of their numbers into the reading
// connection's table first.
void BM_OdczytWKolejnosciZmiennej(benchmark::State& stan)
{
    QTemporaryDir folder;
    TFormCreateWydruk forma;
    const int odczyt = int(stan.range(0));
    Zmierz(stan, [&] {
        if (odczyt == 2) {
            PrzygotujPacjentowBezWizyt(forma, QStringLiteral("Lista pacjentów"), -1, 1, QDate(2026, 12, 1));
            stan.counters["bloki"] = forma.RichViewEdit1.blockCount();
            return;
        }
        const mir::WynikEksportuCSV w = mir::statystyki::EksportujTabeleCSV(
            MirDM->ADOBazaMirovel, odczyt == 0 ? mir::TabelaCSV::Pacjenci : mir::TabelaCSV::Wizyty,
            folder.filePath(QStringLiteral("tabela.csv")), mir::WariantEksportuCSV(1));
        if (!w.Sukces)
            stan.SkipWithError(qPrintable(w.Blad));
        stan.counters["linie"] = double(w.Wiersze);
    }, stan.range(1) != 0);
}
BENCHMARK(BM_OdczytWKolejnosciZmiennej)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    return UruchomBenchmarkiOkien(argc, argv);
}
