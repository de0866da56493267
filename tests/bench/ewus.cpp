// One eWUŚ insurance check against the local stand-in service (fake_ewus.py over HTTPS on 127.0.0.1): with
// the session already open, and with the login (one-time code from the secret) in front of it.
#include <benchmark/benchmark.h>

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include "data/net/SiecTestowa.cpp"
#include "ehealth/eWUS.h"
#include "bench/BenchmarkiOkien.h"

namespace {

// One string goes both to the service's --sekret argument and to the client's login data, so the
// two sides derive one-time codes from the same secret.
const QString kSekret = QStringLiteral("GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ");

// The directory is declared first and so destroyed last: the certificate, the journal and the mode
// file stay on disk until the client and the server are gone.
struct Stanowisko {
    QTemporaryDir katalog;
    testsiec::Certyfikat cert;
    testsiec::SerwerPythona serwer;
    eWUS klient;

    Stanowisko()
    {
        if (!testsiec::UtworzCertyfikat(katalog.path(), QStringLiteral("ewus"), cert))
            qFatal("openssl could not make the certificate");
        if (!serwer.Uruchom(QStringLiteral(MIR_TESTS_DIR "/ehealth/fake_ewus.py"),
                            {"--cert", cert.cert, "--key", cert.klucz, "--dziennik",
                             katalog.filePath(QStringLiteral("dziennik.jsonl")), "--tryb",
                             katalog.filePath(QStringLiteral("tryb.txt")), "--ns", "ns.ewus.test", "--login", "lekarz",
                             "--haslo", "Haslo-1", "--sekret", kSekret}))
            qFatal("%s", qPrintable(serwer.blad()));
        // The port can be read only once the server is running, so the address is put together
        // after Uruchom.
        const QString host = QStringLiteral("127.0.0.1:%1").arg(serwer.port());
        const QString ca = cert.cert;
        // The callback outlives this constructor, so it captures host and ca by value; references
        // would dangle.
        klient.Konfiguracja = [host, ca] {
            KonfiguracjaEWUS k;
            k.Serwer = host;
            k.SerwerNS = QStringLiteral("ns.ewus.test");
            k.PlikCA = ca;
            return k;
        };
        // Login and password must equal the --login and --haslo values given to the service above.
        DaneLogowaniaEWUS d;
        d.Login = QStringLiteral("lekarz");
        d.Haslo = QStringLiteral("Haslo-1");
        d.Domena = QStringLiteral("07");
        d.SekretTOTP = kSekret;
        klient.UstawDaneLogowania(d);
        klient.UstawPlatforme(false, false);
    }
};

Stanowisko& S()
{
    static Stanowisko s;
    return s;
}

void Sprawdz(benchmark::State& stan)
{
    S().klient.SprawdzUbezpieczenie(QStringLiteral("44051401359"));
    if (S().klient.Blad())
        stan.SkipWithError(qPrintable(S().klient.OpisBledu()));
}

void BM_SprawdzenieWOtwartejSesji(benchmark::State& stan)
{
    // Run before the loop, so the login falls outside the timing and the iterations reuse the open
    // session.
    S().klient.SprawdzUbezpieczenie(QStringLiteral("TEST"));
    for (auto _ : stan)
        Sprawdz(stan);
}
BENCHMARK(BM_SprawdzenieWOtwartejSesji)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_SprawdzenieZLogowaniem(benchmark::State& stan)
{
    for (auto _ : stan) {
        // Logging out is left out of the timing; the check after it then has to log in again, and
        // that is measured.
        stan.PauseTiming();
        S().klient.Wyloguj();
        stan.ResumeTiming();
        Sprawdz(stan);
    }
}
BENCHMARK(BM_SprawdzenieZLogowaniem)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv)
{
    return bench::UruchomBenchmarki(argc, argv, {[] { S(); }, {}, {}});
}
