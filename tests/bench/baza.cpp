// Database timings on a 100,000-patient encrypted file: the first rows of the sorted list, locating a
// patient, a surname prefix search, one patient's visits, and 100,000 inserts through the cursor and
// through the SQLite C API.
#include <QtCore/QCoreApplication>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include "data/DbConnection.h"
#include "data/SqlFunkcje.h"
#include "data/TADOQuery.h"

namespace {

constexpr int kPacjenci = 100000;
const QByteArray kKlucz = QByteArrayLiteral("Haslo-Testowe_1");
const QString kLista = QStringLiteral("select * from kartoteka where archiwum=0 order by nazwisko, imie");

const char* const kNazwiska[] = {
    "Nowak", "Kowalski", "Wiśniewski", "Wójcik", "Kowalczyk", "Kamiński", "Lewandowski", "Zieliński", "Szymański",
    "Woźniak", "Dąbrowski", "Kozłowski", "Jankowski", "Mazur", "Wojciechowski", "Kwiatkowski", "Krawczyk", "Kaczmarek",
    "Piotrowski", "Grabowski", "Zając", "Pawłowski", "Michalski", "Król", "Wieczorek", "Jabłoński", "Wróbel", "Nowakowski",
    "Majewski", "Olszewski", "Stępień", "Malinowski", "Jaworski", "Adamczyk", "Dudek", "Nowicki", "Pawlak", "Górski",
    "Witkowski", "Walczak", "Sikora", "Baran", "Rutkowski", "Michalak", "Szewczyk", "Ostrowski", "Tomaszewski", "Pietrzak",
    "Marciniak", "Wróblewski", "Zalewski", "Jakubowski", "Jasiński", "Zawadzki", "Sadowski", "Bąk", "Chmielewski",
    "Włodarczyk", "Borkowski", "Czarnecki", "Sawicki", "Sokołowski", "Urbański", "Kubiak", "Maciejewski", "Szczepański",
    "Kucharski", "Wilk", "Kalinowski", "Lis", "Mazurek", "Wysocki", "Adamski", "Kaźmierczak", "Wasilewski", "Sobczak",
    "Czerwiński", "Andrzejewski", "Cieślak", "Głowacki", "Zakrzewski", "Kołodziej", "Sikorski", "Krajewski", "Gajewski",
    "Szymczak", "Szulc", "Baranowski", "Laskowski", "Brzeziński", "Makowski", "Ziółkowski", "Przybylski", "Łukasiewicz",
    "Śliwiński", "Żak", "Źrebiec", "Ćwik", "Łuczak", "Żurawski"};
const char* const kImiona[] = {"Anna", "Maria", "Katarzyna", "Małgorzata", "Agnieszka", "Barbara", "Ewa", "Krystyna",
                               "Elżbieta", "Zofia", "Jan", "Andrzej", "Piotr", "Krzysztof", "Stanisław", "Tomasz",
                               "Paweł", "Józef", "Marcin", "Łukasz", "Michał", "Grzegorz", "Jerzy", "Tadeusz", "Żaneta"};

struct Baza {
    QTemporaryDir katalog;
    mir::DbConnection db;
    QString plik;

    Baza()
    {
        plik = katalog.filePath(QStringLiteral("bench.db"));
        QString blad;
        if (!db.Open(plik, kKlucz, true, &blad))
            qFatal("%s", qPrintable(blad));
        db.Exec(QStringLiteral(
            "CREATE TABLE kartoteka (IDKARTY INTEGER PRIMARY KEY AUTOINCREMENT, NAZWISKO VARCHAR(50) COLLATE PL_CI,"
            " IMIE VARCHAR(30) COLLATE PL_CI, PESEL VARCHAR(11) COLLATE PL_CI, DATA_UR DATETIME,"
            " ADRES VARCHAR(100) COLLATE PL_CI, MIASTO VARCHAR(40) COLLATE PL_CI, KOD VARCHAR(6) COLLATE PL_CI,"
            " TELEFON VARCHAR(20) COLLATE PL_CI, EMAIL VARCHAR(60) COLLATE PL_CI, UWAGI TEXT COLLATE PL_CI,"
            " ARCHIWUM INTEGER NOT NULL DEFAULT 0, PLEC VARCHAR(1) COLLATE PL_CI, DATA_WPR DATETIME);"
            "CREATE TABLE wizyty (IDWIZYTY INTEGER PRIMARY KEY AUTOINCREMENT, IDKARTYWIZYTY INTEGER,"
            " DATAWIZYTY DATETIME, OPIS TEXT COLLATE PL_CI, KWOTA REAL, ROZPOZNANIE VARCHAR(250) COLLATE PL_CI);"
            "CREATE TABLE wstawki (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAZWISKO VARCHAR(50) COLLATE PL_CI,"
            " IMIE VARCHAR(30) COLLATE PL_CI, WIEK INTEGER);"));
        QRandomGenerator los(12345);
        db.Begin();
        sqlite3_stmt* p = nullptr;
        sqlite3_prepare_v2(db.Handle(),
                           "INSERT INTO kartoteka (NAZWISKO, IMIE, PESEL, DATA_UR, ADRES, MIASTO, KOD, TELEFON, ARCHIWUM,"
                           " DATA_WPR) VALUES (?,?,?,?,?,?,?,?,?,?)",
                           -1, &p, nullptr);
        for (int i = 0; i < kPacjenci; ++i) {
            const QVariantList w = {QString::fromUtf8(kNazwiska[los.bounded(int(std::size(kNazwiska)))]),
                                    QString::fromUtf8(kImiona[los.bounded(int(std::size(kImiona)))]),
                                    QStringLiteral("%1").arg(los.bounded(10000000), 11, 10, QLatin1Char('0')),
                                    QStringLiteral("19%1-0%2-1%3 00:00:00").arg(los.bounded(10, 99)).arg(los.bounded(1, 9)).arg(los.bounded(9)),
                                    QStringLiteral("ul. Długa %1").arg(i % 300),
                                    QStringLiteral("Kraków"),
                                    QStringLiteral("30-%1").arg(i % 1000, 3, 10, QLatin1Char('0')),
                                    QStringLiteral("600%1").arg(i, 6, 10, QLatin1Char('0')),
                                    los.bounded(20) == 0 ? 1 : 0,
                                    QStringLiteral("2020-01-01 10:00:00")};
            for (int k = 0; k < w.size(); ++k)
                mir::PowiazWartosc(p, k + 1, w.at(k));
            sqlite3_step(p);
            sqlite3_reset(p);
        }
        sqlite3_finalize(p);
        sqlite3_prepare_v2(db.Handle(), "INSERT INTO wizyty (IDKARTYWIZYTY, DATAWIZYTY, OPIS, KWOTA) VALUES (?,?,?,?)", -1,
                           &p, nullptr);
        for (int i = 0; i < 3 * kPacjenci; ++i) {
            sqlite3_bind_int(p, 1, 1 + los.bounded(kPacjenci));
            const QByteArray d = QStringLiteral("20%1-0%2-1%3 10:00:00").arg(los.bounded(10, 24)).arg(los.bounded(1, 9)).arg(los.bounded(9)).toUtf8();
            sqlite3_bind_text(p, 2, d.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(p, 3, "Wizyta kontrolna, bez zmian.", -1, SQLITE_STATIC);
            sqlite3_bind_double(p, 4, 150.0);
            sqlite3_step(p);
            sqlite3_reset(p);
        }
        sqlite3_finalize(p);
        db.Exec(QStringLiteral("CREATE INDEX kartoteka_nazwisko ON kartoteka (NAZWISKO, IMIE);"
                               "CREATE INDEX wizyty_karta ON wizyty (IDKARTYWIZYTY, DATAWIZYTY);"));
        db.Commit();
        db.Exec(QStringLiteral("ANALYZE"));
    }
};

Baza& B()
{
    static Baza b;
    return b;
}

void PierwszeWiersze(mir::TADOQuery& q, int ile, benchmark::State& st)
{
    int n = 0;
    for (; n < ile && !q.Eof(); ++n, q.Next())
        benchmark::DoNotOptimize(q.FieldByName(QStringLiteral("NAZWISKO")).AsString());
    if (n < ile)
        st.SkipWithError("too few rows");
}

void BM_ListaPacjentowPierwsze50(benchmark::State& st)
{
    mir::TADOQuery q(&B().db);
    q.SetSQL(kLista);
    for (auto _ : st) {
        q.Open();
        PierwszeWiersze(q, 50, st);
        q.Close();
    }
}
BENCHMARK(BM_ListaPacjentowPierwsze50)->Unit(benchmark::kMillisecond);

void BM_ListaPacjentowCalaRecordCount(benchmark::State& st)
{
    mir::TADOQuery q(&B().db);
    q.SetSQL(kLista);
    for (auto _ : st) {
        q.Open();
        benchmark::DoNotOptimize(q.RecordCount());
        q.Close();
    }
}
BENCHMARK(BM_ListaPacjentowCalaRecordCount)->Unit(benchmark::kMillisecond);

void BM_LocateIdNaOtwartejLiscie(benchmark::State& st)
{
    mir::TADOQuery q(&B().db);
    q.SetSQL(kLista);
    QRandomGenerator los(7);
    for (auto _ : st) {
        q.Open();
        const bool jest = q.Locate(QStringLiteral("IDKARTY"), los.bounded(1, kPacjenci));
        benchmark::DoNotOptimize(jest);
        q.Close();
    }
}
BENCHMARK(BM_LocateIdNaOtwartejLiscie)->Unit(benchmark::kMillisecond);

void BM_PacjentPoId(benchmark::State& st)
{
    mir::TADOQuery q(&B().db);
    q.SetSQL(QStringLiteral("select * from kartoteka where IDKARTY = :ID"));
    QRandomGenerator los(7);
    for (auto _ : st) {
        q.ParamByName(QStringLiteral("ID")) = los.bounded(1, kPacjenci);
        q.Open();
        benchmark::DoNotOptimize(q.FieldByName(QStringLiteral("NAZWISKO")).AsString());
        q.Close();
    }
}
BENCHMARK(BM_PacjentPoId)->Unit(benchmark::kMicrosecond);

void BM_PrefiksNazwiska(benchmark::State& st)
{
    mir::TADOQuery q(&B().db);
    QVariantList p;
    q.SetSQL(QStringLiteral("select * from kartoteka where archiwum=0 and ") +
             mir::WarunekPrefiksu(QStringLiteral("nazwisko"), QStringLiteral("kowal"), p) +
             QStringLiteral(" order by nazwisko, imie"));
    for (auto _ : st) {
        q.SetParams(p);
        q.Open();
        PierwszeWiersze(q, 50, st);
        q.Close();
    }
}
BENCHMARK(BM_PrefiksNazwiska)->Unit(benchmark::kMicrosecond);

void BM_WizytyPacjenta(benchmark::State& st)
{
    mir::TADOQuery q(&B().db);
    q.SetSQL(QStringLiteral("select * from wizyty where idkartywizyty=:IDKARTY order by datawizyty desc"));
    QRandomGenerator los(9);
    for (auto _ : st) {
        q.ParamByName(QStringLiteral("IDKARTY")) = los.bounded(1, kPacjenci);
        q.Open();
        for (; !q.Eof(); q.Next())
            benchmark::DoNotOptimize(q.FieldByName(QStringLiteral("DATAWIZYTY")).AsString());
        q.Close();
    }
}
BENCHMARK(BM_WizytyPacjenta)->Unit(benchmark::kMicrosecond);

void BM_Wstaw100kKursorem(benchmark::State& st)
{
    mir::DbConnection& db = B().db;
    for (auto _ : st) {
        st.PauseTiming();
        db.Exec(QStringLiteral("DELETE FROM wstawki"));
        st.ResumeTiming();
        mir::DbTransaction t(db);
        mir::TADOQuery q(&db);
        q.SetSQL(QStringLiteral("select * from wstawki where 0"));
        q.Open();
        auto& nazwisko = q.FieldByName(QStringLiteral("NAZWISKO"));
        auto& imie = q.FieldByName(QStringLiteral("IMIE"));
        auto& wiek = q.FieldByName(QStringLiteral("WIEK"));
        for (int i = 0; i < kPacjenci; ++i) {
            q.Append();
            nazwisko.SetAsString(QStringLiteral("Kowalski"));
            imie.SetAsString(QStringLiteral("Jan"));
            wiek.SetAsInteger(i % 90);
            q.Post();
        }
        t.Commit();
    }
    st.SetItemsProcessed(st.iterations() * kPacjenci);
}
BENCHMARK(BM_Wstaw100kKursorem)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Wstaw100kApiC(benchmark::State& st)
{
    mir::DbConnection& db = B().db;
    for (auto _ : st) {
        st.PauseTiming();
        db.Exec(QStringLiteral("DELETE FROM wstawki"));
        st.ResumeTiming();
        mir::DbTransaction t(db);
        sqlite3_stmt* p = nullptr;
        sqlite3_prepare_v2(db.Handle(), "INSERT INTO wstawki (NAZWISKO, IMIE, WIEK) VALUES (?,?,?)", -1, &p, nullptr);
        for (int i = 0; i < kPacjenci; ++i) {
            const QByteArray n = QStringLiteral("Kowalski").toUtf8(), im = QStringLiteral("Jan").toUtf8();
            sqlite3_bind_text(p, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(p, 2, im.constData(), int(im.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(p, 3, i % 90);
            sqlite3_step(p);
            sqlite3_reset(p);
        }
        sqlite3_finalize(p);
        t.Commit();
    }
    st.SetItemsProcessed(st.iterations() * kPacjenci);
}
BENCHMARK(BM_Wstaw100kApiC)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    B();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
