// The office window on the shared 100,000-patient, 1,000,000-visit database:
// the first screen of a surname-prefix search, a full search limited to a visit period, a search typed letter
// by letter in the window, and the first activation of the window up to its paint (the ICD-9 list already
// read).
// Without statistics the list of active patients took the archive flag's one-column index and sorted every
// patient for each page. Measured before and after the list's order joined that index (and a typed search's
// count waited for the pause): first activation 2,948 -> 14 ms; "kowalski" typed into the surname field
// 18,338 -> 29 ms and into "Dane podstawowe" 30,044 -> 861 ms (eight keystrokes); a surname prefix's first
// screen with its count 2,041 -> 0.6 ms; the visit-period searches unchanged (46 -> 48 ms, 75 -> 82 ms).
#include <QtCore/QDate>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableView>
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/DaneTestowe.h"
#include "bench/Porownanie.h"
#include "calendar/UkladKalendarza.h"
#include "data/schema/AktualizacjaBazy.h"
#include "data/slowniki/ICD9List.h"
#include "data/db/MirovelBazaModule.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/stanowiska/Stanowiska.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiWizyt.h"
#include "patients/WyszukiwaniePacjentow.h"
#include "patients/ui/TFormWizyty.h"
#include "shell/Globalne.h"
#include "visits/ui/TFormSlownikWybor.h"
#include "bench/BenchmarkiOkien.h"

namespace {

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
        // The indexes the program makes at every connection that these searches and the patient panel
        // read; no ANALYZE: the program never runs it, and without statistics SQLite chooses other plans
        // (an equality on any indexed column looks like a handful of rows).
        if (!db.Open(plik, bench::kKluczDanych, false, &blad) || !UtworzIndeksDatyWizyty(db, &blad) ||
            !UtworzIndeksArchiwum(db, &blad) || !mir::UtworzIndeksyRezerwacji(db, &blad))
            qFatal("%s", qPrintable(blad));
        MirDM = &dm;
    }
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

/// What the window does per search: open the list (its first page) and count over the same condition.
int OtworzIPolicz(const ZapytaniePacjentow& z, int wierszy)
{
    mir::TADOQuery& q = B().dm.ADOQPacjenci;
    q.Close();
    q.SetSQL(z.Sql());
    q.SetParams(z.Parametry);
    q.Open();
    for (int i = 0; i < wierszy && i < q.FetchedRows(); ++i)
        benchmark::DoNotOptimize(q.DisplayTextAt(i, 1));
    bool ok = false;
    const int n = B().dm.ADOBazaMirovel.Scalar(z.SqlLiczby(), z.Parametry, &ok).toInt();
    if (!ok)
        qFatal("count failed");
    return n;
}

/// One search, timed as the window runs it.
void Szukanie(benchmark::State& s, const KryteriaPacjentow& k)
{
    const ZapytaniePacjentow z = ZapytanieWyszukiwania(k);
    int n = 0;
    for (auto _ : s)
        n = OtworzIPolicz(z, 40);
    s.counters["pacjentow"] = n;
}

KryteriaPacjentow OstatniMiesiacWizyt(const QString& tekst = QString())
{
    KryteriaPacjentow k;
    k.Tekst = tekst;
    k.OkresWizyty = true;
    k.DataOd = QDate(2026, 11, 13);
    k.DataDo = QDate(2026, 12, 13);
    return k;
}

void BM_PrefiksNazwiskaPierwszyEkran(benchmark::State& s)
{
    KryteriaPacjentow k;
    k.Pole = PoleNazwisko;
    k.Tekst = QStringLiteral("kowal");
    Szukanie(s, k);
}
BENCHMARK(BM_PrefiksNazwiskaPierwszyEkran)->Unit(benchmark::kMillisecond);

void BM_OkresWizytPelneSzukanie(benchmark::State& s)
{
    Szukanie(s, OstatniMiesiacWizyt());
}
BENCHMARK(BM_OkresWizytPelneSzukanie)->Unit(benchmark::kMillisecond);

void BM_OkresWizytZDanymiPodstawowymi(benchmark::State& s)
{
    Szukanie(s, OstatniMiesiacWizyt(QStringLiteral("anna kraków")));
}
BENCHMARK(BM_OkresWizytZDanymiPodstawowymi)->Unit(benchmark::kMillisecond);

/// The window as the start window shows it for a doctor's station.
struct OknoGabinetu {
    struct : mir::PytaniaIKomunikaty {
        void Pokaz(const QString&) override {}
        bool ZapytajTak(const QString&, const QString&) override { return false; }
    } cisza;
    TFormWizyty okno;
    UstawieniaFormWizyty u;

    OknoGabinetu()
    {
        B();
        MirStanowisko st;
        st.IDST = 1;
        st.NAZWA = QStringLiteral("Gabinet");
        ListaWszystkichStanowisk.Wyczysc();
        ListaWszystkichStanowisk.Dodaj(st);
        ListaStanowisk.Wyczysc();
        ListaStanowisk.Dodaj(st);
        // The list already read, as at every opening after the first.
        ICD9Item kod;
        kod.kod = QStringLiteral("89.00");
        ListaICD9.Dodaj(kod);
        B().dm.ADOQueryWizyty.Close();
        B().dm.ADOQueryWizyty.SetSQL(
            QStringLiteral("select * from wizyty where idkartywizyty=:IDKARTY order by datawizyty desc"));
        okno.Komunikaty = &cisza;
        // The activation reloads the ICD-10 list through the program's own dictionary dialog, which tells of
        // the missing file in a modal box; offscreen nobody closes it. It reads the file as in the program,
        // only its message goes where the window's own go.
        if (auto* s = Slownik())
            s->UstawKomunikaty(&cisza);
        u.IdStanowiska = 1;
        u.DataOd = u.DataDo = QDate::currentDate();
    }
    ~OknoGabinetu()
    {
        if (auto* s = Slownik())
            s->UstawKomunikaty(nullptr);
    }
    static ::TFormSlownikWybor* Slownik()
    {
        return dynamic_cast<::TFormSlownikWybor*>(&RejestrUslug().wizyty->FormSlownikWybor());
    }
    void Pokaz()
    {
        okno.Ustaw(u);
        okno.UstawPrawaStanowiska();
        okno.show();
    }
    /// Shown as the user meets it: painted, and the count that follows the paint read.
    void PokazZLiczba()
    {
        Pokaz();
        QElapsedTimer t;
        t.start();
        while (okno.LabelLiczba->text().endsWith(QLatin1String(": ")) && t.elapsed() < 10000)
            QCoreApplication::processEvents();
    }
};

// A search typed letter by letter, eight keystrokes an iteration (each: the list's first screen painted;
// the count waits for the pause), in the surname field and in "Dane podstawowe"; the label is the count
// shown after the pause.
void Pisanie(benchmark::State& s, int pole)
{
    OknoGabinetu o;
    o.u.IndeksWyszukiwania = pole;
    o.PokazZLiczba();
    const QString tekst = QStringLiteral("kowalski");
    for (auto _ : s) {
        for (int i = 1; i <= tekst.size(); ++i) {
            o.okno.AdvEditSzukaj->setText(tekst.left(i));
            benchmark::DoNotOptimize(o.okno.DBAdvGrid1->viewport()->grab());
        }
        s.PauseTiming();
        o.okno.AdvEditSzukaj->clear();
        s.ResumeTiming();
    }
    o.okno.AdvEditSzukaj->setText(tekst);
    QElapsedTimer t;
    t.start();
    while (o.okno.LabelLiczba->text().endsWith(QLatin1String(": ")) && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    s.SetLabel(o.okno.LabelLiczba->text().toStdString());
    o.okno.hide();
}

// The surname field is the baseline of "Dane podstawowe".
void BM_Pisanie_B(benchmark::State& s)
{
    Pisanie(s, PoleNazwisko);
}
BENCHMARK(BM_Pisanie_B)->Unit(benchmark::kMillisecond);

void BM_Pisanie_D(benchmark::State& s)
{
    Pisanie(s, PoleDanePodstawowe);
}
BENCHMARK(BM_Pisanie_D)->Unit(benchmark::kMillisecond);

// The first opening of a run: the window made, activated and painted.
void BM_PierwszeOtwarcie(benchmark::State& s)
{
    for (auto _ : s) {
        auto o = std::make_unique<OknoGabinetu>();
        o->Pokaz();
        benchmark::DoNotOptimize(o->okno.grab());
        s.PauseTiming();
        o.reset();
        s.ResumeTiming();
    }
}
BENCHMARK(BM_PierwszeOtwarcie)->Unit(benchmark::kMillisecond);

void BM_PierwszaAktywacjaOkna(benchmark::State& s)
{
    OknoGabinetu o;
    for (auto _ : s) {
        o.Pokaz();
        benchmark::DoNotOptimize(o.okno.grab());
        o.okno.hide();
    }
}
BENCHMARK(BM_PierwszaAktywacjaOkna)->Unit(benchmark::kMillisecond);

// The same up to the count of active patients shown, which follows the window's paint.
void BM_PierwszaAktywacjaOknaZLiczba(benchmark::State& s)
{
    OknoGabinetu o;
    for (auto _ : s) {
        o.PokazZLiczba();
        s.PauseTiming();
        s.SetLabel(o.okno.LabelLiczba->text().toStdString());
        o.okno.hide();
        s.ResumeTiming();
    }
}
BENCHMARK(BM_PierwszaAktywacjaOknaZLiczba)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return bench::UruchomBenchmarki(
        argc, argv, {[] { B(); }, [] { bench::UruchomIPorownaj("B (surname field)", "D (Dane podstawowe)"); }, {}});
}
