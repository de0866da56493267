// The patient form on a 100,000-patient database (the program's schema, encrypted, with the indexes made
// after every upgrade): opening the form on a patient of the office list, saving that patient edited, and
// saving a new patient with an automatic card number. Each should stay under 50 ms; the first save after the
// list was opened is measured on its own.
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <benchmark/benchmark.h>

#include <memory>

#include "common/BazaZSzablonu.h"
#include "data/DbConnection.h"
#include "data/MirovelBazaModule.h"
#include "data/RekordyPacjenta.h"
#include "data/TADOQuery.h"
#include "patients/DanePacjenta.h"
#include "patients/ui/TFormOsoba.h"

namespace {

constexpr int kPacjenci = 100000;
const QByteArray kKlucz = QByteArrayLiteral("Haslo-Testowe_1");
const QString kLista = QStringLiteral("select * from kartoteka where archiwum=0 order by nazwisko, imie");

// The database of the measurements: made once, in one call, so that a shared generator can take its place.
struct Baza {
    QTemporaryDir katalog;
    std::unique_ptr<TMirDM> dm = std::make_unique<TMirDM>();
};

Baza* UtworzBaze()
{
        auto* wynik = new Baza;
        Baza& b = *wynik;
        QString blad;
        const QString plik = b.katalog.filePath(QStringLiteral("mirovel.db"));
        if (!wspolne::NowaBazaZSzablonu(*b.dm, plik, kKlucz, &blad))
            qFatal("%s", qPrintable(blad));
        mir::DbConnection& db = b.dm->ADOBazaMirovel;
        // Surnames from a few stems, PESEL-like numbers, card prefixes by the surname's first letter, and three
        // visits per patient.
        const QString sql = QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "INSERT INTO kartoteka (NAZWISKO, IMIE, PESEL, dataUrodzenia, plec, ADRES, ulica, TELEFON, Archiwum, "
            "kredyt, PREFIXKARTY, NRKARTY, KARTA, KodKasyChorych, NOTATKI, DATAWPR, inny_dokument_typ) "
            "SELECT s || (i % 997), im, printf('%011d', i * 7919), '01-01-1980', 'K', 'Kraków', "
            "'Długa', '600' || i, (i % 20 = 0), 0, substr(s, 1, 1), i, substr(s, 1, 1) || '-' || i, '06', "
            "'FORM_TYPE' || char(13,10) || 'FORM_OPIS' || char(13,10) || '#@#' || char(13,10), "
            "'2020-01-01 10:00:00', 0 "
            "FROM n, (SELECT 'Nowak' AS s, 'Anna' AS im) AS a WHERE i % 5 = 0 "
            "UNION ALL SELECT s || (i % 997), im, printf('%011d', i * 7919), '01-01-1980', 'M', "
            "'Kraków', 'Długa', '600' || i, 0, 0, substr(s, 1, 1), i, substr(s, 1, 1) || '-' || i, '06', NULL, "
            "'2020-01-01 10:00:00', 0 "
            "FROM n, (SELECT 'Kowalski' AS s, 'Jan' AS im UNION ALL SELECT 'Wiśniewski', 'Piotr' "
            "UNION ALL SELECT 'Łukasiewicz', 'Maria' UNION ALL SELECT 'Zając', 'Ewa') AS b "
            "WHERE i % 5 = (CASE b.s WHEN 'Kowalski' THEN 1 WHEN 'Wiśniewski' THEN 2 WHEN 'Łukasiewicz' THEN 3 "
            "ELSE 4 END)")
                                .arg(kPacjenci);
        const QString wizyty = QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "INSERT INTO wizyty (IDKARTYWIZYTY, DATAWIZYTY, OPIS, idstanowisko) "
            "SELECT 1 + (i * 31) % %2, date('2015-01-01', '+' || (i % 3000) || ' days') || ' 00:00:00', "
            "'Wizyta kontrolna', -1 FROM n")
                                    .arg(3 * kPacjenci)
                                    .arg(kPacjenci);
        if (!db.Begin(&blad) || !db.Exec(sql, &blad) || !db.Exec(wizyty, &blad) || !db.Commit(&blad))
            qFatal("%s", qPrintable(blad));
        if (!UtworzIndeksNumeruKarty(db, &blad) || !UtworzIndeksPeselu(db, &blad) || !db.Exec(QStringLiteral("ANALYZE")))
            qFatal("%s", qPrintable(blad));
        MirDM = b.dm.get();
        return wynik;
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

void BM_ZapiszEdytowanegoPacjenta(benchmark::State& st)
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
BENCHMARK(BM_ZapiszEdytowanegoPacjenta)->Unit(benchmark::kMillisecond);

// The first save after the list was opened: the cursor reads the rest of the list before it writes.
void BM_ZapiszEdytowanegoPoOtwarciuListy(benchmark::State& st)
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
BENCHMARK(BM_ZapiszEdytowanegoPoOtwarciuListy)->Unit(benchmark::kMillisecond)->Iterations(5);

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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    BazaStuTysiecy();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete &Formularz();
    MirDM = nullptr;
    return 0;
}
