// The patient CSV import and the patient list's CSV export on the shared 100,000-patient database (with the
// indexes the program makes after every upgrade): importing a file of 100,000 new patients should take under
// 10 s, exporting the list of all 100,000 patients under 3 s.
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/DaneTestowe.h"
#include "data/util/Cp1250.h"
#include "data/db/DbConnection.h"
#include "data/db/MirovelBazaModule.h"
#include "data/slowniki/RekordyPacjenta.h"
#include "patients/DanePacjenta.h"
#include "patients/EksportListyPacjentow.h"
#include "patients/ImportCSV.h"
#include "patients/ImportDanych.h"

namespace {

struct Baza {
    QString plik;
    QTemporaryDir katalog;
    std::unique_ptr<TMirDM> dm = std::make_unique<TMirDM>();
};

Baza& BazaStuTysiecy()
{
    static Baza* b = [] {
        auto* b = new Baza;
        QString blad;
        b->plik = bench::KopiaDanychTestowych(&blad);
        if (b->plik.isEmpty())
            qFatal("%s", qPrintable(blad));
        mir::DbConnection& db = b->dm->ADOBazaMirovel;
        if (!db.Open(b->plik, bench::kKluczDanych, false, &blad) || !UtworzIndeksNumeruKarty(db, &blad) ||
            !UtworzIndeksPeselu(db, &blad) || !db.Exec(QStringLiteral("ANALYZE"), &blad))
            qFatal("%s", qPrintable(blad));
        MirDM = b->dm.get();
        return b;
    }();
    return *b;
}

/// A CP1250 file of `n` new patients with every column bound, as a spreadsheet saves it.
QString PlikPacjentow(int n)
{
    QString t = QStringLiteral("Imie;Nazwisko;PESEL;Kod;Miejscowosc;Ulica;Dom;Mieszkanie;Telefon;NFZ;Uwagi\r\n");
    for (int i = 0; i < n; ++i)
        t += QStringLiteral("Zofia Anna;Źdźbło-Nowak;%1;00-%2;Łódź;\"Długa; boczna\";%3;%4;600%5;07 Mazowiecki;"
                            "import testowy\r\n")
                 .arg(QStringLiteral("7%1").arg(i, 10, 10, QLatin1Char('0')))
                 .arg(i % 1000, 3, 10, QLatin1Char('0'))
                 .arg(i % 200)
                 .arg(i % 50)
                 .arg(i, 6, 10, QLatin1Char('0'));
    const QString plik = BazaStuTysiecy().katalog.filePath(QStringLiteral("pacjenci.csv"));
    QFile f(plik);
    if (!f.open(QIODevice::WriteOnly) || f.write(mir::NaCp1250(t)) < 0)
        qFatal("cannot write %s", qPrintable(plik));
    return plik;
}

void BM_ImportStuTysiecyPacjentow(benchmark::State& st)
{
    Baza& b = BazaStuTysiecy();
    const QString plik = PlikPacjentow(bench::kPacjenci);
    mir::import::PowiazaniaPacjenta p;
    for (int i = 0; i < mir::import::PP_Liczba; ++i)
        p.kolumna[i] = i;
    p.czesc[mir::import::PP_Imie] = mir::import::CzescPola::PrzedSpacja;
    for (auto _ : st) {
        QString tekst;
        if (!mir::import::CzytajPlikImportu(plik, tekst))
            st.SkipWithError("file not read");
        const auto w = mir::import::ImportujPacjentow(*b.dm, mir::import::LinieTekstu(tekst), QLatin1Char(';'), p,
                                                      mir::import::Unikatowosc::Pesel);
        if (w.blad || w.liczniki.wstawione != bench::kPacjenci)
            st.SkipWithError(qPrintable(QStringLiteral("stored %1: %2").arg(w.liczniki.wstawione).arg(w.opisBledu)));
    }
}
BENCHMARK(BM_ImportStuTysiecyPacjentow)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_EksportStuTysiecyPacjentow(benchmark::State& st)
{
    Baza& b = BazaStuTysiecy();
    const QString plik = b.katalog.filePath(QStringLiteral("lista.csv"));
    for (auto _ : st) {
        QString blad;
        // The first 100,000 of the list in the office window's order.
        if (!mir::eksport::EksportujListePacjentowCSV(
                b.dm->ADOBazaMirovel,
                QStringLiteral("select * from kartoteka where IDKARTY <= ? order by nazwisko, imie"),
                {bench::kPacjenci}, plik, &blad))
            st.SkipWithError(qPrintable(blad));
    }
    st.counters["bajty"] = double(QFile(plik).size());
}
BENCHMARK(BM_EksportStuTysiecyPacjentow)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    BazaStuTysiecy();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    MirDM = nullptr;
    BazaStuTysiecy().dm.reset();
    QFile::remove(BazaStuTysiecy().plik);
    return 0;
}
