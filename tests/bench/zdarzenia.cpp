// The medical-events window on the shared 1,000,000-visit database: its opening (the set-up with the list of
// about 10,000 visits of the last 30 days, every status box checked) and the count of visits waiting to be
// reported that the start and office windows ask for, on the generated spread of dates and on the 30 days made
// to hold the window's 10,000 listed visits.
#include <QtCore/QDate>
#include <QtCore/QFile>
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/BenchmarkiOkien.h"
#include "bench/DaneTestowe.h"
#include "data/db/MirovelBazaModule.h"
#include "data/stanowiska/Stanowiska.h"
#include "ehealth/ui/TFormZM.h"
#include "patients/WyszukiwaniePacjentow.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>

namespace {

// The day after the last generated visit: the list has no upper date bound.
const QDate kDzis(2026, 12, 29);
constexpr int kListowane = 10100;  // aimed a little high: the share below is an estimate

struct Baza {
    QString plik;
    TMirDM dm;

    Baza()
    {
        QString blad;
        plik = bench::KopiaDanychTestowych(&blad);
        if (plik.isEmpty())
            qFatal("%s", qPrintable(blad));
        mir::DbConnection& db = dm.ADOBazaMirovel;
        if (!db.Open(plik, bench::kKluczDanych, false, &blad) || !UtworzIndeksDatyWizyty(db, &blad))
            qFatal("%s", qPrintable(blad));
        MirDM = &dm;
    }

    /// Moves older visits into the window's last 30 days until the list holds about 10,000 rows (once).
    void ZageszczonyOkres()
    {
        if (zageszczony)
            return;
        zageszczony = true;
        QString blad;
        mir::DbConnection& db = dm.ADOBazaMirovel;
        // The generated dates spread over twenty years, about 4,000 in 30 days (the copy is this run's own).
        const int wOkresie =
            db.Scalar(QStringLiteral("select count(*) from wizyty where DATAWIZYTY > ?"),
                      {kDzis.addDays(-30).startOfDay()})
                .toInt();
        // The share of visits listed: a known status (19 in 20), a reported kind (19 in 20) and a reporting
        // station (4 in 5).
        const double listowane = 0.95 * 0.95 * 0.8;
        const int doPrzeniesienia = qMax(0, int((kListowane - wOkresie * listowane) / listowane));
        if (!db.Exec(QStringLiteral("update wizyty set DATAWIZYTY = datetime(?, '-' || (IDWIZYTY % 29) || ' days') "
                                    "where IDWIZYTY in (select IDWIZYTY from wizyty where DATAWIZYTY < ? limit ?)"),
                     {QStringLiteral("%1 10:00:00").arg(kDzis.toString(Qt::ISODate)),
                      QDateTime(QDate(2010, 1, 1), QTime(0, 0)), doPrzeniesienia},
                     &blad))
            qFatal("%s", qPrintable(blad));
    }
    bool zageszczony = false;
    ~Baza()
    {
        MirDM = nullptr;
        dm.ADOBazaMirovel.Close();
        QFile::remove(plik);
    }
};

Baza& B()
{
    static Baza b;
    return b;
}

TFormZM& Okno()
{
    // Never deleted: it would outlive the application object.
    static TFormZM* okno = [] {
        auto* o = new TFormZM;
        o->Dzisiaj = kDzis;
        o->AdvComboBoxData->setCurrentIndex(3);
        for (QCheckBox* c : {o->CheckBoxNowe, o->CheckBoxZmienione, o->CheckBoxWyslane, o->CheckBoxUsuniete,
                             o->CheckBoxArchiwum})
            c->setChecked(true);
        return o;
    }();
    return *okno;
}

void BM_LiczbaZdarzenDoWyslania(benchmark::State& stan)
{
    B();
    TFormZM& okno = Okno();
    WczytajStanowiska(*MirDM, true);
    const int id = ListaWszystkichStanowisk.IdWgNazwy(QStringLiteral("Gabinet 1"));
    okno.UstawStanowisko(stan.range(0) > 0, stan.range(0) > 0 ? id : -1);
    int n = 0;
    for (auto _ : stan)
        benchmark::DoNotOptimize(n = okno.LiczbaZdarzenDoWyslania());
    stan.counters["oczekujace"] = n;
}
// 0: all stations (the start window); 1: one station (the office window). First on the generated spread of
// dates, then (registered after the window) on the 30 days that hold the window's 10,000 listed visits.
BENCHMARK(BM_LiczbaZdarzenDoWyslania)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_OtwarcieOkna(benchmark::State& stan)
{
    B().ZageszczonyOkres();
    TFormZM& okno = Okno();
    okno.UstawStanowisko(false, -1);
    for (auto _ : stan) {
        okno.Zainicjowany = false;
        okno.Inicjuj();
        benchmark::DoNotOptimize(okno.ModelZM->rowCount());
    }
    stan.counters["wiersze"] = okno.ModelZM->rowCount();
}
BENCHMARK(BM_OtwarcieOkna)->Unit(benchmark::kMillisecond);

void BM_LiczbaPoZageszczeniu(benchmark::State& stan)
{
    B().ZageszczonyOkres();
    BM_LiczbaZdarzenDoWyslania(stan);
}
BENCHMARK(BM_LiczbaPoZageszczeniu)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return UruchomBenchmarkiOkien(argc, argv); }
