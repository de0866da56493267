// The dictionary dialog over a 70,000-code ICD-10 cache: one search as the debounce timer runs it (the
// preparation, the mask over every code and the model of at most 501 rows), by prefix, by contents and with
// wildcards; and a headless run from typing into the search box until the rows show.
// Also the dialog opened on the ICD-9 classification (13,000 codes, more than the file holds) as the
// procedure form opens it: prepared, shown with its list filled, closed (about 5 ms; the first opening of a
// run, the dialog made, about 50 ms). The list is read once per run and kept. In the walk of the real
// program the procedure form opens the dialog 400 ms after it is shown, by design: the 469-557 ms measured
// from the click to the dictionary were that wait plus about 140 ms (the form, then the dialog).
#include "data/slowniki/ICD9List.h"
#include "data/slowniki/Slowniki.h"
#include "shell/Ustawienia.h"
#include "visits/ui/TFormSlownikWybor.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTreeView>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include "bench/BenchmarkiOkien.h"

namespace {

constexpr int kKody = 70000;

void WypelnijRozpoznania()
{
    static const char* slowa[] = {"zapalenie", "złamanie", "nowotwór", "zakażenie", "uraz", "niedokrwistość",
                                  "choroba", "zespół", "zwichnięcie", "oparzenie"};
    static const char* miejsca[] = {"płuc", "wątroby", "kości udowej", "skóry", "żołądka", "nerek", "serca"};
    SlownikRozpoznan.Wyczysc();
    for (int i = 0; i < kKody; ++i) {
        SL_Item it;
        it.kod = QStringLiteral("%1%2.%3").arg(QChar('A' + i % 26)).arg(i / 26 % 100, 2, 10, QLatin1Char('0'))
                     .arg(i / 2600);
        it.grupa = it.kod.left(1);
        it.nazwa = QStringLiteral("%1 %2 %3").arg(QString::fromUtf8(slowa[i % 10]),
                                                  QString::fromUtf8(miejsca[i % 7]), QString::number(i));
        SlownikRozpoznan.Dodaj(it);
    }
    SlownikRozpoznan.PrzeladujSlownik = false;
}

TFormSlownikWybor& Okno()
{
    static std::unique_ptr<TFormSlownikWybor> d;
    if (!d) {
        WypelnijRozpoznania();
        d = std::make_unique<TFormSlownikWybor>();
        d->UstawLadowanie([](int, const QString&, int) {});
        d->UstawSlownik(QStringLiteral("ICD-10"), 5, true, QString(), 0, false);
    }
    return *d;
}

void Szukaj(benchmark::State& state, const char* tekst, bool zawartosc)
{
    TFormSlownikWybor& d = Okno();
    d.CheckBoxOpcjaSzukania->setChecked(zawartosc);
    d.AdvEditSzukaj->setText(QString::fromUtf8(tekst));
    d.Timer1->stop();
    for (auto _ : state)
        d.Timer1Timer();
    state.counters["wiersze"] = double(d.Wiersze.size());
}

void BM_Prefiks(benchmark::State& s) { Szukaj(s, "M4", false); }
void BM_PrefiksBezWynikow(benchmark::State& s) { Szukaj(s, "Ź", false); }
void BM_Zawartosc(benchmark::State& s) { Szukaj(s, "wątroby 6", true); }
void BM_ZawartoscBezWynikow(benchmark::State& s) { Szukaj(s, "xyz", true); }
void BM_Maska(benchmark::State& s) { Szukaj(s, "[a-ż]?1*kości*9", false); }
void BM_WszystkieDo501(benchmark::State& s) { Szukaj(s, "", false); }
BENCHMARK(BM_Prefiks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrefiksBezWynikow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Zawartosc)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZawartoscBezWynikow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Maska)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WszystkieDo501)->Unit(benchmark::kMillisecond);

constexpr int kKodyICD9 = 13000;

void WypelnijICD9()
{
    if (ListaICD9.Ilosc() > 0)
        return;
    for (int i = 0; i < kKodyICD9; ++i)
        ListaICD9.Dodaj(ICD9Item{QStringLiteral("%1.%2").arg(i / 100, 2, 10, QLatin1Char('0')).arg(i % 100),
                                 QStringLiteral("Zabieg na narządzie %1, część %2").arg(i / 7).arg(i % 7),
                                 QStringLiteral("T")});
    ListaICD9.FiltrLiter = true;
}

TFormSlownikWybor& OknoICD9()
{
    static std::unique_ptr<TFormSlownikWybor> d;
    if (!d) {
        WypelnijICD9();
        d = std::make_unique<TFormSlownikWybor>();
    }
    return *d;
}

void BM_OtwarcieICD9(benchmark::State& state)
{
    TFormSlownikWybor& d = OknoICD9();
    for (auto _ : state) {
        d.UstawSlownik(QStringLiteral("Słownik procedur ICD-9"), 100, true, QString(), 0, true);
        d.show();
        (void)QTest::qWaitForWindowExposed(&d);
        QCoreApplication::processEvents();
        d.hide();
    }
    state.counters["wiersze"] = double(d.IloscWidocznychICD9());
}
BENCHMARK(BM_OtwarcieICD9)->Unit(benchmark::kMillisecond);

// The first opening of the run: the dialog made, then opened on ICD-9.
void PomiarPierwszegoOtwarciaICD9()
{
    WypelnijICD9();
    QElapsedTimer t;
    t.start();
    TFormSlownikWybor& d = OknoICD9();
    const qint64 zrobione = t.elapsed();
    d.UstawSlownik(QStringLiteral("Słownik procedur ICD-9"), 100, true, QString(), 0, true);
    const qint64 przygotowane = t.elapsed();
    d.show();
    const qint64 pokazane = t.elapsed();
    (void)QTest::qWaitForWindowExposed(&d);
    QCoreApplication::processEvents();
    std::printf("First ICD-9 opening: %lld ms (made %lld, prepared %lld, shown %lld, painted %lld), %d rows\n",
                static_cast<long long>(t.elapsed()), static_cast<long long>(zrobione),
                static_cast<long long>(przygotowane - zrobione), static_cast<long long>(pokazane - przygotowane),
                static_cast<long long>(t.elapsed() - pokazane), d.IloscWidocznychICD9());
    d.hide();
}

// Typing three characters and waiting until the rows show: the time after the 300 ms debounce is what counts.
void PomiarPisania()
{
    TFormSlownikWybor& d = Okno();
    d.CheckBoxOpcjaSzukania->setChecked(true);
    d.AdvEditSzukaj->clear();
    d.Timer1Timer();
    d.show();
    (void)QTest::qWaitForWindowExposed(&d);
    const int przed = d.LiczbaWyszukan;
    QElapsedTimer t;
    t.start();
    QTest::keyClicks(d.AdvEditSzukaj, QStringLiteral("nerek 12"));
    while (d.LiczbaWyszukan == przed && t.elapsed() < 5000)
        QTest::qWait(1);
    const qint64 calosc = t.elapsed();
    std::printf("Typing to rows shown: %lld ms in all (300 ms debounce), %d rows, %zu searches\n",
                static_cast<long long>(calosc), int(d.Wiersze.size()), size_t(d.LiczbaWyszukan - przed));
    d.hide();
}

}  // namespace

int main(int argc, char** argv)
{
    return bench::UruchomBenchmarki(argc, argv, {PomiarPierwszegoOtwarciaICD9, [] {
                                                     benchmark::RunSpecifiedBenchmarks();
                                                     PomiarPisania();
                                                 }, {}});
}
