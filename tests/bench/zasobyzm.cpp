// Reporting one visit with ten coded rows (five procedures, five diagnoses) and an observation: the six
// resource writers, and the XAdES signature over the thirteen versions held in memory with the loading of the
// station's PKCS#12 identity. The aim for both together is under 200 ms.
#include <benchmark/benchmark.h>

#include <QtCore/QTemporaryDir>

#include "common/UruchomProgram.h"
#include "ehealth/SesjaZM.h"
#include "ehealth/TozsamoscPKCS12.h"
#include "ehealth/ZasobyFHIR.h"
#include "ehealth/ZdarzenieTestowe.h"
#include "bench/BenchmarkiOkien.h"

namespace {

// Builds one sample visit and a short-lived self-signed identity, then times three jobs over them:
// writing the resource XML, loading the identity with signing, and both in a row. The benchmarks
// share one station through S(), which makes it on first use and needs the openssl program for it.
// Zasoby turns the visit into the list of references that mir::PodpisXAdES signs. The signing
// benchmark prepares that list before its loop, the combined one inside it.
const QString kHaslo = QStringLiteral("Haslo-bench");
const QString kDomena = QStringLiteral("p1.test.invalid");
const QString kAdres = QStringLiteral("https://127.0.0.1:9443");

// The PKCS#12 file lies in the temporary directory, which QTemporaryDir deletes with this object,
// and the benchmarks read the file again on each pass. The station must therefore live as long as
// they run.
struct Stanowisko {
    QTemporaryDir katalog;
    QString p12;
    mir::ZMEncounter e;

    Stanowisko()
    {
        const QString klucz = katalog.filePath(QStringLiteral("wss.key")), cert = katalog.filePath(QStringLiteral("wss.pem"));
        p12 = katalog.filePath(QStringLiteral("wss.p12"));
        const auto ok = [](const QStringList& a) {
            const wspolne::WynikProgramu w = wspolne::Uruchom(QStringLiteral("openssl"), a);
            return w.zakonczony && w.kod == 0;
        };
        // The second command reads the key and certificate written by the first, and || runs it
        // only if the first succeeded. -nodes leaves the key unencrypted, so the export has no
        // passphrase to ask for. The export password is the one Wczytaj gets later.
        if (!ok({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=Stanowisko WSS", "-keyout",
                 klucz, "-out", cert}) ||
            !ok({"pkcs12", "-export", "-in", cert, "-inkey", klucz, "-out", p12, "-passout", "pass:" + kHaslo}))
            qFatal("openssl could not make the certificate");

        e = zm_testy::Zdarzenie();
        e.Wersja = e.Pacjent.Wersja = QStringLiteral("1");
        for (int i = 0; i < 5; ++i) {
            mir::ZMProcedure p = zm_testy::Procedura();
            // The RefID becomes part of the resource's address in Zasoby, so each copy needs a
            // number of its own.
            p.RefID = QStringLiteral("procedure-%1").arg(i);
            p.Wersja = QStringLiteral("1");
            e.DodajProcedure(p);
            mir::ZMCondition c = zm_testy::Rozpoznanie();
            c.RefID = QStringLiteral("condition-%1").arg(i);
            c.Wersja = QStringLiteral("1");
            // Just the first of the five diagnoses is the main one.
            c.Glowne = i == 0;
            e.DodajRozpoznanie(c);
        }
        mir::ZMObservation o = zm_testy::Obserwacja();
        o.Wersja = QStringLiteral("1");
        e.DodajObserwacje(o);
    }
};

Stanowisko& S()
{
    static Stanowisko s;
    return s;
}

// The thirteen resources as written, standing for the versions read back from the platform.
QList<mir::ReferencjaXAdES> Zasoby(mir::ZasobyFHIR& z, const mir::ZMEncounter& e)
{
    QList<mir::ReferencjaXAdES> r;
    // The number at the end is the list's size before the append, so it counts from 0: Patient is
    // ref0, Encounter ref1, the procedures ref2 to ref6, the diagnoses ref7 to ref11 and the
    // observation ref12. The address ends in version 1, as the constructor sets on the visit's
    // parts.
    auto dodaj = [&](const QString& typ, const QString& id, const QString& xml) {
        r.append({kAdres + QStringLiteral("/fhir/") + typ + QLatin1Char('/') + id + QStringLiteral("/_history/1"),
                  xml.toUtf8(),
                  QStringLiteral("xmldsig-2dde88a8-def0-43e4-8570-b031015a46b4-ref%1").arg(r.size())});
    };
    dodaj(QStringLiteral("Patient"), e.Pacjent.RefID, z.UtworzXmlPatient(e.Pacjent, e));
    dodaj(QStringLiteral("Encounter"), e.RefID, z.UtworzXmlEncounter(e));
    for (const mir::ZMProcedure& p : e.Procedury)
        dodaj(QStringLiteral("Procedure"), p.RefID, z.UtworzXmlProcedure(e, p));
    for (const mir::ZMCondition& c : e.Rozpoznania)
        dodaj(QStringLiteral("Condition"), c.RefID, z.UtworzXmlCondition(e, c));
    for (const mir::ZMObservation& o : e.Obserwacje)
        dodaj(QStringLiteral("Observation"), o.RefID, z.UtworzXmlObservation(e, o));
    return r;
}

void BM_Zasoby(benchmark::State& stan)
{
    mir::ZasobyFHIR z(kDomena);
    for (auto _ : stan) {
        auto r = Zasoby(z, S().e);
        // A fixed text takes the signature's place, so no signing is timed here.
        benchmark::DoNotOptimize(z.UtworzXmlProvenance(S().e, QStringLiteral("podpis")));
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_Zasoby)->Unit(benchmark::kMillisecond);

void BM_PodpisXAdES(benchmark::State& stan)
{
    mir::ZasobyFHIR z(kDomena);
    const QList<mir::ReferencjaXAdES> r = Zasoby(z, S().e);
    for (auto _ : stan) {
        mir::TozsamoscPKCS12 t;
        // The identity is loaded anew on each pass because its loading belongs to the measured
        // time.
        if (!t.Wczytaj(S().p12, kHaslo)) {
            stan.SkipWithError(qPrintable(t.Blad()));
            break;
        }
        QString blad;
        const QByteArray podpis = mir::PodpisXAdES(r, t, QDateTime::currentDateTime(), blad);
        if (podpis.isEmpty()) {
            stan.SkipWithError(qPrintable(blad));
            break;
        }
        benchmark::DoNotOptimize(podpis);
    }
}
BENCHMARK(BM_PodpisXAdES)->Unit(benchmark::kMillisecond);

// Both, as the sending of one visit does them.
void BM_WizytaRazem(benchmark::State& stan)
{
    mir::ZasobyFHIR z(kDomena);
    for (auto _ : stan) {
        const QList<mir::ReferencjaXAdES> r = Zasoby(z, S().e);
        mir::TozsamoscPKCS12 t;
        QString blad;
        // The short circuit keeps an identity that failed to load from reaching the signature; an
        // empty result counts as a failed signature.
        if (!t.Wczytaj(S().p12, kHaslo) || mir::PodpisXAdES(r, t, QDateTime::currentDateTime(), blad).isEmpty()) {
            stan.SkipWithError("podpis nie powiódł się");
            break;
        }
        benchmark::DoNotOptimize(z.UtworzXmlProvenance(S().e, QStringLiteral("podpis")));
    }
}
BENCHMARK(BM_WizytaRazem)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return bench::UruchomBenchmarki(argc, argv);
}
