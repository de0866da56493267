// The office window on the shared 100,000-patient, 1,000,000-visit database:
// the first screen of a surname-prefix search, a full search limited to a visit period, and the first
// activation of the window (the ICD-9 list already read).
#include <QtCore/QDate>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <benchmark/benchmark.h>

#include "bench/DaneTestowe.h"
#include "data/AktualizacjaBazy.h"
#include "data/ICD9List.h"
#include "data/MirovelBazaModule.h"
#include "data/PytaniaIKomunikaty.h"
#include "data/Stanowiska.h"
#include "patients/WyszukiwaniePacjentow.h"
#include "patients/ui/TFormWizyty.h"
#include "shell/Globalne.h"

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
        if (!db.Open(plik, bench::kKluczDanych, false, &blad) || !UtworzIndeksDatyWizyty(db, &blad) ||
            !UtworzIndeksArchiwum(db, &blad) ||
            !db.Exec(QStringLiteral("ANALYZE"), &blad))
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

void BM_PierwszaAktywacjaOkna(benchmark::State& s)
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
    B().dm.ADOQueryWizyty.SetSQL(QStringLiteral("select * from wizyty where idkartywizyty=:IDKARTY order by datawizyty desc"));
    struct : mir::PytaniaIKomunikaty {
        void Pokaz(const QString&) override {}
        bool ZapytajTak(const QString&, const QString&) override { return false; }
    } cisza;
    TFormWizyty okno;
    okno.Komunikaty = &cisza;
    UstawieniaFormWizyty u;
    u.IdStanowiska = 1;
    u.DataOd = u.DataDo = QDate::currentDate();
    for (auto _ : s) {
        okno.Ustaw(u);
        okno.UstawPrawaStanowiska();
        okno.show();
        okno.hide();
    }
    s.SetLabel(okno.LabelLiczba->text().toStdString());
}
BENCHMARK(BM_PierwszaAktywacjaOkna)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    B();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
