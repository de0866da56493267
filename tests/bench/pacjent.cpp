// The patient form on the shared 100,000-patient database (with the indexes the program makes after every
// upgrade): opening the form on a patient of the office list, saving that patient edited, and
// saving a new patient with an automatic card number. Each should stay under 50 ms; the first save after the
// list was opened is measured on its own.
#include <QtCore/QFile>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/DaneTestowe.h"
#include "bench/Porownanie.h"
#include "data/db/DbConnection.h"
#include "data/db/MirovelBazaModule.h"
#include "data/slowniki/RekordyPacjenta.h"
#include "data/db/TADOQuery.h"
#include "patients/DanePacjenta.h"
#include "patients/ui/TFormOsoba.h"
#include "bench/BenchmarkiOkien.h"

namespace {

const QString kLista = QStringLiteral("select * from kartoteka where archiwum=0 order by nazwisko, imie");

struct Baza {
    QString plik;
    std::unique_ptr<TMirDM> dm = std::make_unique<TMirDM>();
};

Baza* UtworzBaze()
{
    auto* b = new Baza;
    QString blad;
    b->plik = bench::KopiaDanychTestowych(&blad);
    if (b->plik.isEmpty())
        qFatal("%s", qPrintable(blad));
    mir::DbConnection& db = b->dm->ADOBazaMirovel;
    // The indexes the program makes after every upgrade.
    if (!db.Open(b->plik, bench::kKluczDanych, false, &blad) || !UtworzIndeksNumeruKarty(db, &blad) ||
        !UtworzIndeksPeselu(db, &blad) || !db.Exec(QStringLiteral("ANALYZE"), &blad))
        qFatal("%s", qPrintable(blad));
    MirDM = b->dm.get();
    return b;
}

Baza& BazaStuTysiecy()
{
    static Baza* b = UtworzBaze();
    return *b;
}

TFormOsoba& Formularz()
{
    static TFormOsoba* f = [] {
        auto* f = new TFormOsoba;
        f->Komunikat = [](const QString& t) { qFatal("message: %s", qPrintable(t)); };
        f->Pytanie = [](const QString&, const QString&) { return QMessageBox::Yes; };
        return f;
    }();
    return *f;
}

mir::TADOQuery& ListaPacjentow()
{
    mir::TADOQuery& q = BazaStuTysiecy().dm->ADOQPacjenci;
    if (!q.Active()) {
        q.SetSQL(kLista);
        q.Open();
    }
    return q;
}

void BM_OtworzFormularzNaPacjencie(benchmark::State& st)
{
    mir::TADOQuery& q = ListaPacjentow();
    TFormOsoba& f = Formularz();
    for (auto _ : st) {
        f.Przygotuj(false, q);
        benchmark::DoNotOptimize(f.IdOsoby);
    }
}
BENCHMARK(BM_OtworzFormularzNaPacjencie)->Unit(benchmark::kMillisecond);

// As the office window's button opens it: prepared on the list's patient, shown and painted: about 4 ms.
// The walk of the real program measures 130 ms from the click to the mapped window on this database (384 ms
// on a heavily loaded machine); the rest is the X server, the window's mapping and the walk's polling.
void BM_PokazFormularzNaPacjencie(benchmark::State& st)
{
    mir::TADOQuery& q = ListaPacjentow();
    TFormOsoba& f = Formularz();
    for (auto _ : st) {
        f.Przygotuj(false, q);
        f.show();
        (void)QTest::qWaitForWindowExposed(&f);
        QCoreApplication::processEvents();
        st.PauseTiming();
        f.hide();
        QCoreApplication::processEvents();
        st.ResumeTiming();
    }
}
BENCHMARK(BM_PokazFormularzNaPacjencie)->Unit(benchmark::kMillisecond);

// A later save: the baseline of the first one.
void BM_ZapisEdytowanego_B(benchmark::State& st)
{
    mir::TADOQuery& q = ListaPacjentow();
    TFormOsoba& f = Formularz();
    static int n = 0;
    for (auto _ : st) {
        st.PauseTiming();
        f.Przygotuj(false, q);
        f.EditTel->setText(QStringLiteral("700%1").arg(++n));
        st.ResumeTiming();
        f.ZapiszDane(f.ButtonZapisz);
        if (!f.ZapisUdany)
            st.SkipWithError("not saved");
    }
}
BENCHMARK(BM_ZapisEdytowanego_B)->Unit(benchmark::kMillisecond);

// The first save after the list was opened: it must not read the rest of the list before it writes.
void BM_ZapisEdytowanego_D(benchmark::State& st)
{
    mir::TADOQuery& q = ListaPacjentow();
    TFormOsoba& f = Formularz();
    static int n = 0;
    for (auto _ : st) {
        st.PauseTiming();
        q.Close();
        q.Open();
        f.Przygotuj(false, q);
        f.EditTel->setText(QStringLiteral("800%1").arg(++n));
        st.ResumeTiming();
        f.ZapiszDane(f.ButtonZapisz);
        if (!f.ZapisUdany)
            st.SkipWithError("not saved");
    }
}
BENCHMARK(BM_ZapisEdytowanego_D)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ZapiszNowegoPacjenta(benchmark::State& st)
{
    mir::TADOQuery& q = ListaPacjentow();
    TFormOsoba& f = Formularz();
    static int n = 0;
    for (auto _ : st) {
        st.PauseTiming();
        f.Przygotuj(true, q);
        f.LENazwisko->setText(QStringLiteral("Kowalski"));
        f.LEImie->setText(QStringLiteral("Nowy"));
        f.EditPesel->setText(QStringLiteral("9%1").arg(++n, 10, 10, QLatin1Char('0')));
        f.ZapisUdany = false;
        st.ResumeTiming();
        f.ZapiszDane(f.ButtonZapisz);
        if (!f.ZapisUdany)
            st.SkipWithError("not saved");
    }
}
BENCHMARK(BM_ZapiszNowegoPacjenta)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return bench::UruchomBenchmarki(argc, argv,
                                    {[] { BazaStuTysiecy(); },
                                     [] { bench::UruchomIPorownaj("B (a later save)", "D (the first save after the list opened)"); },
                                     [] {
                                         delete &Formularz();
                                         MirDM = nullptr;
                                         BazaStuTysiecy().dm.reset();
                                         QFile::remove(BazaStuTysiecy().plik);
                                     }});
}
