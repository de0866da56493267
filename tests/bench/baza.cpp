// The cursor against the raw SQLCipher C API, side by side on the same connection and the same generated
// file (DaneTestowe.h): for each operation the C API (B) and the cursor (D) run in turn, and the run ends
// with a table of both times and their ratio D/B.
//
// What each contestant does per iteration is what a program of its kind does per user action: the C API
// prepares its statement, steps, reads the columns it needs and finalizes; the cursor is a long-lived query
// of the data module (its SQL set once) that is opened, read and closed, reading fields through its typed
// accessors. Runs: `bench_baza` (add --benchmark_repetitions=N for medians).
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sqlcipher/sqlite3.h>

#include "DaneTestowe.h"
#include "Porownanie.h"
#include "data/util/DataCzas.h"
#include "data/db/DbConnection.h"
#include "data/db/SqlFunkcje.h"
#include "data/db/TADOQuery.h"
#include "bench/BenchmarkiOkien.h"

namespace {

using bench::kPacjenci;

// Pairs of benchmarks run the same SQL, or the same edits, through the raw handle H() and through
// TADOQuery, both over the single connection kept by B(). Random ids come from generators with
// equal seeds on both sides. The reading pairs leave the data as it was, the inserts delete their
// rows outside the measured time, and the updates leave their notes in the temporary copy. Each
// name ends in _B or _D, by which the closing table finds the two halves of a pair.
const QString kLista = QStringLiteral("select * from kartoteka where archiwum=0 order by nazwisko, imie");
// Both scans read these columns by position, 0 as an integer and 1 to 4 as values, so the order
// here must match the indices there.
const QString kSkan = QStringLiteral("select IDKARTY, NAZWISKO, IMIE, PESEL, DATAWPR from kartoteka");
// The C API side binds :IDKARTY as parameter 1, the cursor by its name; a second parameter placed
// before it would break the former.
const QString kWizytyPacjenta =
    QStringLiteral("select * from wizyty where idkartywizyty=:IDKARTY order by datawizyty desc");
const QString kPacjentPoId = QStringLiteral("select * from kartoteka where IDKARTY = :ID");
// Scaled with the small database, like the generated rows: the run that only checks each case still runs.
const int kWstawiane = bench::Rozmiar(100000);
constexpr int kZmiany = 1000;

// Owns the temporary database file and the connection to it. A failed copy or open ends the
// program through qFatal, so a constructed Baza has an open connection.
struct Baza {
    QString plik;
    mir::DbConnection db;
    Baza()
    {
        QString blad;
        plik = bench::KopiaDanychTestowych(&blad);
        if (plik.isEmpty() || !db.Open(plik, bench::kKluczDanych, false, &blad))
            qFatal("%s", qPrintable(blad));
    }
    ~Baza()
    {
        // Closed before the removal, since an open file cannot be removed on every platform.
        db.Close();
        QFile::remove(plik);
    }
};

// The copy is made at the first call and lives until the program exits normally; later calls
// return the same object.
Baza& B()
{
    static Baza b;
    return b;
}

sqlite3* H() { return B().db.Handle(); }

// Compiles the SQL on the shared connection; the caller owns the statement and must finalize it.
// SQLite keeps what it needs of the text, so the local UTF-8 buffer may go when the function
// returns. An SQL error ends the program.
sqlite3_stmt* Przygotuj(const QString& sql)
{
    const QByteArray u = sql.toUtf8();
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(H(), u.constData(), int(u.size()), &s, nullptr) != SQLITE_OK)
        qFatal("%s: %s", u.constData(), sqlite3_errmsg(H()));
    return s;
}

// Finds a result column by name, ignoring case, as "select *" returns names spelled as in the
// schema. The first match wins, and a missing column ends the program, so callers use the index
// unchecked.
int Kolumna(sqlite3_stmt* s, const char* nazwa)
{
    for (int i = 0; i < sqlite3_column_count(s); ++i)
        if (qstricmp(sqlite3_column_name(s, i), nazwa) == 0)
            return i;
    qFatal("no column %s", nazwa);
}

// ---- first 50 rows of the ordered list, and of a surname prefix ----

QVariantList g_prefiks;
// Builds the prefix query and refills g_prefiks with the values to bind. The list is cleared first
// because the library may call a benchmark function several times, and values from earlier calls
// must not pile up.
QString SqlPrefiksu()
{
    g_prefiks.clear();
    return QStringLiteral("select * from kartoteka where archiwum=0 and ") +
           mir::WarunekPrefiksu(QStringLiteral("nazwisko"), QStringLiteral("kowal"), g_prefiks) +
           QStringLiteral(" order by nazwisko, imie");
}

void PierwszeB(benchmark::State& st, const QString& sql, const QVariantList& p)
{
    // Converted once, outside the timing, and alive for the whole loop, which is what lets the
    // binding below use SQLITE_STATIC without a copy.
    std::vector<QByteArray> wartosci;
    for (const QVariant& v : p)
        wartosci.push_back(v.toString().toUtf8());
    for (auto _ : st) {
        sqlite3_stmt* s = Przygotuj(sql);
        // SQLite numbers parameters from 1, the vector from 0.
        for (int i = 0; i < int(wartosci.size()); ++i)
            sqlite3_bind_text(s, i + 1, wartosci[size_t(i)].constData(), int(wartosci[size_t(i)].size()), SQLITE_STATIC);
        const int k = Kolumna(s, "NAZWISKO");
        int n = 0;
        // The count is tested before the step, so after the 50th row no 51st is asked for.
        for (; n < 50 && sqlite3_step(s) == SQLITE_ROW; ++n)
            benchmark::DoNotOptimize(sqlite3_column_text(s, k));
        sqlite3_finalize(s);
        if (n < 50)
            st.SkipWithError("too few rows");
    }
}

// The query object and its SQL outlive the iterations; the measured part is setting the
// parameters, opening, reading and closing.
void PierwszeD(benchmark::State& st, const QString& sql, const QVariantList& p)
{
    mir::TADOQuery q(&B().db);
    q.SetSQL(sql);
    for (auto _ : st) {
        if (!p.isEmpty())
            q.SetParams(p);
        q.Open();
        // Looked up once per opening; the same reference then gives the value of whichever row is
        // current.
        mir::TField& f = q.FieldByName(QStringLiteral("NAZWISKO"));
        // Exactly 50 rows, as the C API steps 50 times: no move past the 50th.
        int n = 0;
        // Reading 50 rows takes 49 calls of Next, as the loop breaks before the last one.
        while (!q.Eof()) {
            benchmark::DoNotOptimize(f.AsString());
            if (++n == 50)
                break;
            q.Next();
        }
        q.Close();
        if (n < 50)
            st.SkipWithError("too few rows");
    }
}

void BM_Pierwsze50_B(benchmark::State& st) { PierwszeB(st, kLista, {}); }
void BM_Pierwsze50_D(benchmark::State& st) { PierwszeD(st, kLista, {}); }
void BM_Prefiks50_B(benchmark::State& st)
{
    // A statement of its own, because the call fills g_prefiks: inside the argument list the order
    // of evaluation would not be guaranteed.
    const QString sql = SqlPrefiksu();
    PierwszeB(st, sql, g_prefiks);
}
void BM_Prefiks50_D(benchmark::State& st)
{
    const QString sql = SqlPrefiksu();
    PierwszeD(st, sql, g_prefiks);
}

// ---- the patient window: the grid's rows, the details of the current row ----
// What the patient window does when it opens its list: the grid reads a few columns of the rows on screen,
// the fields beside it every column of the current row.

constexpr int kWierszeEkranu = 30;
const char* const kKolumnySiatki[] = {"NAZWISKO", "IMIE", "PESEL", "ADRES", "TELEFON", "GRUPA"};

void BM_Okno_B(benchmark::State& st)
{
    for (auto _ : st) {
        sqlite3_stmt* s = Przygotuj(kLista);
        int siatka[std::size(kKolumnySiatki)];
        for (size_t i = 0; i < std::size(kKolumnySiatki); ++i)
            siatka[i] = Kolumna(s, kKolumnySiatki[i]);
        // What the window shows is text in its widgets: each value shown is decoded into a QString, as
        // the cursor's side does.
        const auto tekst = [s](int k) {
            // For NULL, SQLite gives a null pointer and a length of 0, which becomes a null
            // QString.
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, k)),
                                     sqlite3_column_bytes(s, k));
        };
        int n = 0;
        for (; n < kWierszeEkranu && sqlite3_step(s) == SQLITE_ROW; ++n) {
            // The first row plays the current row: all its columns are read for the fields, then
            // the grid's six are read again like those of the other rows.
            if (n == 0)
                for (int k = 0; k < sqlite3_column_count(s); ++k)
                    benchmark::DoNotOptimize(tekst(k));
            for (int k : siatka)
                benchmark::DoNotOptimize(tekst(k));
        }
        sqlite3_finalize(s);
        if (n < kWierszeEkranu)
            st.SkipWithError("too few rows");
    }
}

void BM_Okno_D(benchmark::State& st)
{
    mir::TADOQuery q(&B().db);
    q.SetSQL(kLista);
    for (auto _ : st) {
        q.Open();
        // Straight after Open the current row is the first, so this matches the extra reading at n
        // == 0 on the C API side.
        for (int k = 0; k < q.FieldCount(); ++k)
            benchmark::DoNotOptimize(q.Fields(k).AsString());
        int siatka[std::size(kKolumnySiatki)];
        // DisplayTextAt takes column numbers, so the grid's names are turned into indices once per
        // opening.
        for (size_t i = 0; i < std::size(kKolumnySiatki); ++i)
            for (int k = 0; k < q.FieldCount(); ++k)
                if (q.Fields(k).FieldName().compare(QLatin1String(kKolumnySiatki[i]), Qt::CaseInsensitive) == 0)
                    siatka[i] = k;
        int n = 0;
        // Rows are read by number without moving the cursor, and only those already fetched; fewer
        // than 30 after Open marks the run as failed.
        for (; n < kWierszeEkranu && n < q.FetchedRows(); ++n)
            for (int k : siatka)
                benchmark::DoNotOptimize(q.DisplayTextAt(n, k));
        q.Close();
        if (n < kWierszeEkranu)
            st.SkipWithError("too few rows");
    }
}

// ---- a list's count ----

void BM_Liczba_B(benchmark::State& st)
{
    // Steps through the whole ordered list without reading a column, so the time is that of the
    // query itself.
    for (auto _ : st) {
        sqlite3_stmt* s = Przygotuj(kLista);
        int n = 0;
        while (sqlite3_step(s) == SQLITE_ROW)
            ++n;
        sqlite3_finalize(s);
        benchmark::DoNotOptimize(n);
    }
}

void BM_Liczba_D(benchmark::State& st)
{
    mir::TADOQuery q(&B().db);
    q.SetSQL(kLista);
    for (auto _ : st) {
        q.Open();
        // The query is reopened in each iteration, so no count is carried over from the previous
        // one.
        benchmark::DoNotOptimize(q.RecordCount());
        q.Close();
    }
}

// ---- locate an id in the open list ----

void BM_Locate_B(benchmark::State& st)
{
    // The upper bound is exclusive, so ids run from 1 to kPacjenci - 1. The generator is seeded
    // anew at each call of the function.
    QRandomGenerator los(7);
    for (auto _ : st) {
        const qint64 szukany = los.bounded(1, kPacjenci);
        sqlite3_stmt* s = Przygotuj(kLista);
        const int k = Kolumna(s, "IDKARTY");
        bool jest = false;
        // Stops at the match. The list leaves out archived patients, so an id among them costs a
        // walk to the end and is no error.
        while (!jest && sqlite3_step(s) == SQLITE_ROW)
            jest = sqlite3_column_int64(s, k) == szukany;
        sqlite3_finalize(s);
        benchmark::DoNotOptimize(jest);
    }
}

void BM_Locate_D(benchmark::State& st)
{
    mir::TADOQuery q(&B().db);
    q.SetSQL(kLista);
    QRandomGenerator los(7);
    for (auto _ : st) {
        const qint64 szukany = los.bounded(1, kPacjenci);
        q.Open();
        // The result is only kept from being optimized away: not finding an id is allowed here
        // too.
        benchmark::DoNotOptimize(q.Locate(QStringLiteral("IDKARTY"), szukany));
        q.Close();
    }
}

// ---- scan 100,000 rows, 5 columns ----

void BM_Skan_B(benchmark::State& st)
{
    for (auto _ : st) {
        sqlite3_stmt* s = Przygotuj(kSkan);
        int n = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_int64(s, 0));
            for (int i = 1; i < 5; ++i)
                benchmark::DoNotOptimize(sqlite3_column_text(s, i));
            ++n;
        }
        sqlite3_finalize(s);
        // The query has no condition, so anything but one row per generated patient means that the
        // scan or the data is wrong.
        if (n != kPacjenci)
            st.SkipWithError("wrong row count");
    }
}

void BM_Skan_D(benchmark::State& st)
{
    mir::TADOQuery q(&B().db);
    q.SetSQL(kSkan);
    for (auto _ : st) {
        q.Open();
        // Bound once per opening by position in kSkan, which keeps the name lookup out of the row
        // loop.
        mir::TField& id = q.Fields(0);
        mir::TField& a = q.Fields(1);
        mir::TField& b = q.Fields(2);
        mir::TField& c = q.Fields(3);
        mir::TField& d = q.Fields(4);
        int n = 0;
        for (; !q.Eof(); q.Next(), ++n) {
            benchmark::DoNotOptimize(id.AsLargeInt());
            benchmark::DoNotOptimize(a.AsString());
            benchmark::DoNotOptimize(b.AsString());
            benchmark::DoNotOptimize(c.AsString());
            // The date column is read as a QVariant through Value, unlike the three text columns.
            benchmark::DoNotOptimize(d.Value());
        }
        q.Close();
        if (n != kPacjenci)
            st.SkipWithError("wrong row count");
    }
}

// ---- one patient's visits ----

void BM_WizytyPacjenta_B(benchmark::State& st)
{
    // Both sides draw the same sequence of patients, but the library chooses the number of
    // iterations, so one side may get further along it.
    QRandomGenerator los(9);
    for (auto _ : st) {
        sqlite3_stmt* s = Przygotuj(kWizytyPacjenta);
        sqlite3_bind_int64(s, 1, los.bounded(1, kPacjenci));
        const int k = Kolumna(s, "DATAWIZYTY");
        // A patient without visits gives an empty loop, which counts as a normal iteration.
        while (sqlite3_step(s) == SQLITE_ROW)
            benchmark::DoNotOptimize(sqlite3_column_text(s, k));
        sqlite3_finalize(s);
    }
}

void BM_WizytyPacjenta_D(benchmark::State& st)
{
    mir::TADOQuery q(&B().db);
    q.SetSQL(kWizytyPacjenta);
    QRandomGenerator los(9);
    for (auto _ : st) {
        // Set while the query is closed, so that the Open below runs with the new patient.
        q.ParamByName(QStringLiteral("IDKARTY")) = los.bounded(1, kPacjenci);
        q.Open();
        mir::TField& f = q.FieldByName(QStringLiteral("DATAWIZYTY"));
        for (; !q.Eof(); q.Next())
            benchmark::DoNotOptimize(f.Value());
        q.Close();
    }
}

// ---- 100,000 inserts in one transaction ----

void Posprzataj(qint64 ostatniaWizyta)
{
    // Removes the visits added after the given id was read; it relies on new rows getting higher
    // ids than those already there.
    B().db.Exec(QStringLiteral("DELETE FROM wizyty WHERE IDWIZYTY > %1").arg(ostatniaWizyta));
}

qint64 OstatniaWizyta() { return B().db.Scalar(QStringLiteral("SELECT max(IDWIZYTY) FROM wizyty")).toLongLong(); }

void BM_Wstaw100k_B(benchmark::State& st)
{
    // Read before the first insert, so each cleanup returns the table to its starting rows and
    // every iteration inserts into a table of the same size.
    const qint64 ostatnia = OstatniaWizyta();
    for (auto _ : st) {
        mir::DbTransaction t(B().db);
        sqlite3_stmt* s = Przygotuj(QStringLiteral(
            "INSERT INTO wizyty (IDKARTYWIZYTY, DATAWIZYTY, OPIS, KOSZT) VALUES (?,?,?,?)"));
        for (int i = 0; i < kWstawiane; ++i) {
            char data[24];
            // Stays within valid dates and times: days end at 28, hours run from 8 to 17, minutes
            // are quarters. For i = 13 the month is 2, the day 14, the hour 11 and the minute 15,
            // giving "2024-02-14 11:15:00", 19 characters plus the terminator.
            const int n = std::snprintf(data, sizeof data, "%04d-%02d-%02d %02d:%02d:00", 2024, 1 + i % 12, 1 + i % 28,
                                        8 + i % 10, 15 * (i % 4));
            sqlite3_bind_int(s, 1, 1 + i % kPacjenci);
            // The buffer is local to one pass, so SQLite is told to take a copy; the literal below
            // lives forever and needs none.
            sqlite3_bind_text(s, 2, data, n, SQLITE_TRANSIENT);
            sqlite3_bind_text(s, 3, "Wizyta kontrolna", -1, SQLITE_STATIC);
            sqlite3_bind_int(s, 4, 150);
            sqlite3_step(s);
            // A stepped statement must be reset before it accepts new bindings.
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
        t.Commit();
        // The commit is measured, the deletion is not.
        st.PauseTiming();
        Posprzataj(ostatnia);
        st.ResumeTiming();
    }
}

void BM_Wstaw100k_D(benchmark::State& st)
{
    const qint64 ostatnia = OstatniaWizyta();
    for (auto _ : st) {
        mir::DbTransaction t(B().db);
        mir::TADOQuery q(&B().db);
        // The false condition returns no rows but still gives the columns, so the query opens
        // empty and ready for Append.
        q.SetSQL(QStringLiteral("select * from wizyty where 0"));
        q.Open();
        // The four references are taken once and used for every appended row.
        mir::TField& karta = q.FieldByName(QStringLiteral("IDKARTYWIZYTY"));
        mir::TField& data = q.FieldByName(QStringLiteral("DATAWIZYTY"));
        mir::TField& opis = q.FieldByName(QStringLiteral("OPIS"));
        mir::TField& koszt = q.FieldByName(QStringLiteral("KOSZT"));
        const QString tekst = QStringLiteral("Wizyta kontrolna");
        for (int i = 0; i < kWstawiane; ++i) {
            q.Append();
            karta.SetAsInteger(1 + i % kPacjenci);
            // The same date and time as on the C API side, built as a value instead of text.
            data.SetAsDateTime(mir::DataCzasScienny(QDate(2024, 1 + i % 12, 1 + i % 28), QTime(8 + i % 10, 15 * (i % 4))));
            opis.SetAsString(tekst);
            koszt.SetAsInteger(150);
            q.Post();
        }
        t.Commit();
        st.PauseTiming();
        // Closed before the cleanup, so the query no longer holds the rows about to be deleted.
        q.Close();
        Posprzataj(ostatnia);
        st.ResumeTiming();
    }
}

// ---- 1,000 updates by id through Open/Edit/Post ----

void BM_Zmiany1000_B(benchmark::State& st)
{
    QRandomGenerator los(11);
    // Runs on through all iterations, so each update writes a new text: the second iteration
    // starts at "Uwaga 1001".
    int licznik = 0;
    for (auto _ : st) {
        sqlite3_stmt* odczyt = Przygotuj(kPacjentPoId);
        sqlite3_stmt* zmiana = Przygotuj(QStringLiteral("UPDATE kartoteka SET NOTATKI = ? WHERE IDKARTY = ?"));
        for (int i = 0; i < kZmiany; ++i) {
            const qint64 id = los.bounded(1, kPacjenci);
            sqlite3_bind_int64(odczyt, 1, id);
            if (sqlite3_step(odczyt) == SQLITE_ROW)
                for (int k = 0; k < sqlite3_column_count(odczyt); ++k)
                    benchmark::DoNotOptimize(sqlite3_column_text(odczyt, k));
            // Ends the read before the update and frees the statement for the next id. No
            // transaction is opened around the loop, so each update commits by itself.
            sqlite3_reset(odczyt);
            const QByteArray uwagi = QByteArray("Uwaga ") + QByteArray::number(++licznik);
            // Bound without a copy: the array lives past the step, and the next pass binds a new
            // one before stepping again.
            sqlite3_bind_text(zmiana, 1, uwagi.constData(), int(uwagi.size()), SQLITE_STATIC);
            sqlite3_bind_int64(zmiana, 2, id);
            sqlite3_step(zmiana);
            sqlite3_reset(zmiana);
        }
        sqlite3_finalize(odczyt);
        sqlite3_finalize(zmiana);
    }
}

void BM_Zmiany1000_D(benchmark::State& st)
{
    mir::TADOQuery q(&B().db);
    q.SetSQL(kPacjentPoId);
    QRandomGenerator los(11);
    int licznik = 0;
    for (auto _ : st) {
        // Each change is a full round of one parameter, Open, Edit, Post and Close, so the
        // reported time covers kZmiany such rounds.
        for (int i = 0; i < kZmiany; ++i) {
            q.ParamByName(QStringLiteral("ID")) = los.bounded(1, kPacjenci);
            q.Open();
            q.Edit();
            q.FieldByName(QStringLiteral("NOTATKI")).SetAsString(QStringLiteral("Uwaga %1").arg(++licznik));
            q.Post();
            q.Close();
        }
    }
}

// B and D of each operation in turn.
#define PARA(nazwa, jednostka)                                        \
    BENCHMARK(BM_##nazwa##_B)->Unit(benchmark::jednostka);            \
    BENCHMARK(BM_##nazwa##_D)->Unit(benchmark::jednostka)

// With PARA the library picks the number of iterations; the slower pairs below fix it themselves.
PARA(Pierwsze50, kMicrosecond);
PARA(Prefiks50, kMicrosecond);
PARA(Okno, kMicrosecond);
BENCHMARK(BM_Liczba_B)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Liczba_D)->Unit(benchmark::kMillisecond)->Iterations(3);
// The same ids for both: a fixed number of iterations from the same seed.
BENCHMARK(BM_Locate_B)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Locate_D)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Skan_B)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Skan_D)->Unit(benchmark::kMillisecond)->Iterations(3);
PARA(WizytyPacjenta, kMicrosecond);
BENCHMARK(BM_Wstaw100k_B)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Wstaw100k_D)->Unit(benchmark::kMillisecond)->Iterations(3);
// Registered last: its changed notes are not undone, and the benchmarks above have read the table
// by then.
PARA(Zmiany1000, kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // The first function opens the shared copy, which the first benchmark to touch it would
    // otherwise do within its own run; the second runs the benchmarks and prints the table under
    // these column names.
    return bench::UruchomBenchmarki(argc, argv, {[] { B(); }, [] { bench::UruchomIPorownaj("B (C API)", "D (cursor)"); }, {}});
}
