// Sending one visit with ten coded rows (five procedures, five diagnoses) to the local stand-in platform on the
// synchronous path ("Wersja 2"), from the send to the stored status: the token, the patient search and write,
// the Encounter, the ten rows, the reads of every version, the XAdES signature and the Provenance, which the
// stand-in verifies with xmlsec1. The aim is under 1 s.
#include <benchmark/benchmark.h>

#include "data/net/SiecTestowa.cpp"

#include "common/BazaZSzablonu.h"
#include "data/db/MirovelBazaModule.h"
#include "ehealth/SerwerP1.h"
#include "bench/BenchmarkiOkien.h"

namespace {

void BM_WyslijWizyte(benchmark::State& stan)
{
    p1::Certyfikaty& c = p1::Certyfikaty::Wspolne();
    p1::Platforma platforma(c, QStringLiteral("serwer"), true);
    wspolne::ModulDanychTestowy baza;
    if (!c.gotowe || !platforma.uruchomiony || !baza.Otwarty()) {
        stan.SkipWithError("no certificates, stand-in or database");
        return;
    }
    TMirDM& dm = baza.dm();
    const int pacjent = wspolne::WstawWiersz(dm.ADOBazaMirovel, "insert into kartoteka (NAZWISKO, IMIE, PESEL) values "
                                                                "('Zając', 'Łucja', '90010112349')");
    const int wizyta = wspolne::WstawWiersz(
        dm.ADOBazaMirovel,
        "insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, NazwaWizyty, ZMStatus, idstanowisko, ZMTypZdarzenia, ZMPayor, "
        "ZMNFZOddzial) values (?, '2026-06-14 10:00:00', 'Wizyta', 0, 1, '4 Porada', 2, '07')",
        {pacjent});
    for (int i = 0; i < 5; ++i) {
        wspolne::WstawWiersz(dm.ADOBazaMirovel,
                             "insert into procedury (ID_PROC_WIZYTA, typ_proc, ZMStatus, kod_procedury, nazwa_proc) "
                             "values (?, 5, 0, ?, 'Procedura')",
                             {wizyta, QStringLiteral("89.0%1").arg(i)});
        wspolne::WstawWiersz(dm.ADOBazaMirovel,
                             "insert into procedury (ID_PROC_WIZYTA, typ_proc, ZMStatus, kod_procedury, nazwa_proc, "
                             "LiczbaPunktow, dotyczy) values (?, ?, 0, ?, 'Rozpoznanie', 46187.5, 'lewa')",
                             {wizyta, i == 0 ? 1001 : 1000, QStringLiteral("J0%1.0").arg(i)});
    }
    p1::OknoTestowe okno;
    mir::SesjaZM s(okno);
    p1::Ustaw(s, c, platforma.Host());
    s.Podmiot.KodMiejsca = QStringLiteral("001");
    s.Podmiot.OIDPodmiotu = QStringLiteral("123456");
    for (auto _ : stan) {
        stan.PauseTiming();
        dm.ADOBazaMirovel.Exec("update wizyty set ZMStatus=0, ZMRefID='', ZMVersion='' where idwizyty=?", {wizyta});
        okno.log.clear();
        stan.ResumeTiming();
        if (s.WyslijZdarzenie(wizyta, pacjent, 0) != 1) {
            stan.SkipWithError("the visit was not sent");
            break;
        }
    }
}
BENCHMARK(BM_WyslijWizyte)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    return bench::UruchomBenchmarki(argc, argv);
}
