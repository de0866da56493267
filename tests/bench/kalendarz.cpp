// The registration calendar on the shared big database (200,000 reservations) with 2,000 more reservations of
// one station in the week shown: the first opening (the window made, activated, painted), the window's
// activation up to its first paint, and a day switch (the planner's arrow, a full reload, the paint). The
// query plan of the reload is printed first.
// The first opening measured 28 ms (155 ms as the very first window of a fresh process, Qt's fonts and image
// plugins loaded then). In the real program on this database the window's own part, from the station
// chooser's OK to the planner's first paint, took 28 ms; the rest of the end-to-end walk's 200-340 ms is
// mostly the walk's own clicking and window polling (a small dialog measures 50-100 ms there).
#include <QtCore/QDate>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "DaneTestowe.h"
#include "calendar/UkladKalendarza.h"
#include "data/util/DataCzas.h"
#include "calendar/ui/Planer.h"
#include "calendar/ui/TFormRejestracjaKalendarz.h"
#include "data/db/MirovelBazaModule.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/stanowiska/Stanowiska.h"
#include "shell/Ustawienia.h"
#include "bench/BenchmarkiOkien.h"

namespace {

const QDate kPierwszy(2026, 3, 9);  // a Monday: the week shown
constexpr int kStanowisko = 1;
constexpr int kWTygodniu = 2000;

struct Baza {
    QString plik;
    TMirDM dm;

    Baza()
    {
        QString blad;
        plik = bench::KopiaDanychTestowych(&blad);
        if (plik.isEmpty() || !dm.ADOBazaMirovel.Open(plik, bench::kKluczDanych, false, &blad))
            qFatal("%s", qPrintable(blad));
        mir::DbConnection& db = dm.ADOBazaMirovel;
        // Fifteen-minute reservations spread over the working hours of the week, many side by side.
        const bool ok =
            db.Exec(QStringLiteral(
                        "WITH RECURSIVE s(x) AS (SELECT 0 UNION ALL SELECT x+1 FROM s WHERE x < %1) "
                        "INSERT INTO Schedules (KEYFIELD, ID_STANOWISKA, ID_PACJENTA, STARTTIME, ENDTIME, SUBJECT, NOTES, "
                        "status, IMG, REZ_I, typ_rezerwacji) SELECT 'T' || x, %2, 1 + x, "
                        "datetime('%3', '+' || (x % 7) || ' days', '+' || (480 + (x * 15) % 480) || ' minutes'), "
                        "datetime('%3', '+' || (x % 7) || ' days', '+' || (495 + (x * 15) % 480) || ' minutes'), "
                        "'Pacjent ' || x, 'Konsultacja' || char(13, 10), x % 8, 0, x % 50 = 0, x % 9 = 0 FROM s")
                        .arg(kWTygodniu - 1)
                        .arg(kStanowisko)
                        .arg(mir::DataNaIsoDzien(kPierwszy)),
                    &blad) &&
            mir::UtworzIndeksyRezerwacji(db, &blad);  // no ANALYZE: the program never runs it
        if (!ok)
            qFatal("%s", qPrintable(blad));
        MirDM = &dm;
    }
    ~Baza()
    {
        MirDM = nullptr;
        QFile::remove(plik);
    }
};

Baza& B()
{
    static Baza b;
    return b;
}

struct Cisza : mir::PytaniaIKomunikaty {
    void Pokaz(const QString& t) override { std::fprintf(stderr, "message: %s\n", qPrintable(t)); }
    bool ZapytajTak(const QString&, const QString&) override { return false; }
};

struct Okno {
    Cisza cisza;
    TFormRejestracjaKalendarz okno;

    Okno()
    {
        B();
        Ust.RezerwacjaLiczbaDni = 7;
        Ust.GrupowanieStanowisk = true;
        Ust.gPrzestawLiczbeDni = true;
        okno.Komunikaty = &cisza;
        okno.Teraz = [] { return mir::DataCzasScienny(kPierwszy, QTime(10, 0)); };
        okno.PrzeladujStanowiska = [] {
            ListaStanowisk.Wyczysc();
            for (int id = 1; id <= 8; ++id) {
                MirStanowisko st;
                st.IDST = id;
                st.NAZWA = QStringLiteral("Gabinet %1").arg(id);
                st.TYP = id % 2 ? QStringLiteral("Lekarze") : QStringLiteral("Zabiegi");
                st.SKALACZASU = 15;
                for (int d = 1; d <= 5; ++d) {
                    StanowiskoPraca p;
                    p.Dzien = d;
                    p.Od = 8 * 60;
                    p.Do = 16 * 60;
                    st.Praca << p;
                }
                ListaStanowisk.Dodaj(st);
            }
        };
        okno.resize(1280, 800);
        UstawieniaFormRejestracjaKalendarz u;
        u.IdStanowiska = kStanowisko;
        okno.Ustaw(u);
    }
};

void BM_AktywacjaDoPierwszegoMalowania(benchmark::State& s)
{
    Okno o;
    for (auto _ : s) {
        o.okno.show();
        benchmark::DoNotOptimize(o.okno.grab());
        s.PauseTiming();
        o.okno.hide();
        s.ResumeTiming();
    }
    s.counters["rezerwacji"] = o.okno.Planner1->LiczbaElementow();
}
BENCHMARK(BM_AktywacjaDoPierwszegoMalowania)->Unit(benchmark::kMillisecond);

// The first opening of a run: the window made, activated and painted.
void BM_PierwszeOtwarcie(benchmark::State& s)
{
    for (auto _ : s) {
        auto o = std::make_unique<Okno>();
        o->okno.show();
        benchmark::DoNotOptimize(o->okno.grab());
        s.PauseTiming();
        o.reset();
        s.ResumeTiming();
    }
}
BENCHMARK(BM_PierwszeOtwarcie)->Unit(benchmark::kMillisecond);

void BM_PrzelaczenieDnia(benchmark::State& s)
{
    Okno o;
    o.okno.show();
    bool wprzod = true;
    for (auto _ : s) {
        if (wprzod)
            o.okno.Planner1PlannerNext();
        else
            o.okno.Planner1PlannerPrev();
        wprzod = !wprzod;
        benchmark::DoNotOptimize(o.okno.Planner1->viewport()->grab());
    }
    s.counters["rezerwacji"] = o.okno.Planner1->LiczbaElementow();
}
BENCHMARK(BM_PrzelaczenieDnia)->Unit(benchmark::kMillisecond);

// The parts of a day switch: the reservations read, and the planner painted.
void BM_OdczytRezerwacji(benchmark::State& s)
{
    Okno o;
    o.okno.show();
    int n = 0;
    for (auto _ : s) {
        o.okno.UstawZapytanieRezerwacji(kStanowisko);
        const mir::CzytnikRezerwacji czytnik(o.okno.ADOQueryZadania);
        n = 0;
        for (o.okno.ADOQueryZadania.First(); !o.okno.ADOQueryZadania.Eof(); o.okno.ADOQueryZadania.Next(), ++n)
            benchmark::DoNotOptimize(czytnik.Wiersz());
    }
    s.counters["wierszy"] = n;
}
BENCHMARK(BM_OdczytRezerwacji)->Unit(benchmark::kMillisecond);

void BM_MalowaniePlanera(benchmark::State& s)
{
    Okno o;
    o.okno.show();
    for (auto _ : s) {
        o.okno.Planner1->Aktualizuj();
        benchmark::DoNotOptimize(o.okno.Planner1->viewport()->grab());
    }
}
BENCHMARK(BM_MalowaniePlanera)->Unit(benchmark::kMillisecond);

void PokazPlan()
{
    const mir::ZapytanieSql z = mir::ZapytanieRezerwacji(false, kStanowisko, kPierwszy, 7);
    mir::TADOQuery q(&B().dm.ADOBazaMirovel);
    q.SetSQL(QStringLiteral("EXPLAIN QUERY PLAN ") + z.Sql);
    q.SetParams(z.Parametry);
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        std::fprintf(stderr, "plan: %s\n", qPrintable(q.Fields(q.FieldCount() - 1).AsString()));
}

}  // namespace

int main(int argc, char** argv)
{
    return bench::UruchomBenchmarki(argc, argv, {PokazPlan, {}, {}});
}
