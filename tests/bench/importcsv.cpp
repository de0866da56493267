// The patient CSV import and the patient list's CSV export on the shared 100,000-patient database (with the
// indexes the program makes after every upgrade): importing a file of 100,000 new patients should take under
// 5 s, exporting the list of all 100,000 patients under 3 s. The import runs side by side with the same work
// through the C API (B): the same file, lines and fields, the same look-up of the PESEL, the same row stored
// with the next card number of its prefix, in one transaction.
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>
#include <sqlcipher/sqlite3.h>

#include "bench/DaneTestowe.h"
#include "bench/Porownanie.h"
#include "data/util/Cp1250.h"
#include "data/db/DbConnection.h"
#include "data/db/MirovelBazaModule.h"
#include "data/slowniki/RekordyPacjenta.h"
#include "patients/DanePacjenta.h"
#include "patients/EksportListyPacjentow.h"
#include "patients/ImportCSV.h"
#include "patients/ImportDanych.h"
#include "data/util/Pesel.h"
#include "bench/BenchmarkiOkien.h"

namespace {

// Keeps one copied database for the whole run and times two imports and one export on it. The
// first use copies the file, opens it, builds the indexes and sets the global MirDM; later uses
// get the same object. Both imports read a generated file through the same bindings and must end
// with bench::kPacjenci stored rows, or they report an error. Each import iteration then deletes
// its own rows, because leftovers would be found by PESEL and skipped. main passes the set-up, the
// run with its comparison and the teardown as three separate steps.
struct Baza {
    QString plik;
    QTemporaryDir katalog;
    // Held by pointer so that the teardown can destroy the module on its own while plik is still
    // readable for removing the file.
    std::unique_ptr<TMirDM> dm = std::make_unique<TMirDM>();
};

Baza& BazaStuTysiecy()
{
    // The lambda runs on the first call only. Each benchmark calls this function before its timed
    // loop, so copying and indexing are not measured.
    static Baza* b = [] {
        auto* b = new Baza;
        QString blad;
        b->plik = bench::KopiaDanychTestowych(&blad);
        if (b->plik.isEmpty())
            qFatal("%s", qPrintable(blad));
        mir::DbConnection& db = b->dm->ADOBazaMirovel;
        // The chain stops at the first step that fails, so blad holds that step's text. ANALYZE
        // comes last because it gathers statistics on the indexes made just before it.
        if (!db.Open(b->plik, bench::kKluczDanych, false, &blad) || !UtworzIndeksNumeruKarty(db, &blad) ||
            !UtworzIndeksPeselu(db, &blad) || !db.Exec(QStringLiteral("ANALYZE"), &blad))
            qFatal("%s", qPrintable(blad));
        // Set only once the database is open and indexed. The teardown clears it before the module
        // is destroyed, so it does not dangle.
        MirDM = b->dm.get();
        return b;
    }();
    return *b;
}

/// A CP1250 file of `n` new patients with every column bound, as a spreadsheet saves it.
QString PlikPacjentow(int n)
{
    // The column order matters: PowiazaniaPliku binds column i to field i, so this header and the
    // rows below have to follow the order of the PP_ fields.
    QString t = QStringLiteral("Imie;Nazwisko;PESEL;Kod;Miejscowosc;Ulica;Dom;Mieszkanie;Telefon;NFZ;Uwagi\r\n");
    // Row 1234 gets PESEL 70000001234, postal code 00-234, house 34, flat 34 and telephone
    // 600001234. The PESEL is the row number padded to ten digits after a 7, so no two rows share
    // one and none is skipped as a duplicate. The street holds a semicolon inside quotes, so the
    // line splitter has to honour quoting.
    for (int i = 0; i < n; ++i)
        t += QStringLiteral("Zofia Anna;Źdźbło-Nowak;%1;00-%2;Łódź;\"Długa; boczna\";%3;%4;600%5;07 Mazowiecki;"
                            "import testowy\r\n")
                 .arg(QStringLiteral("7%1").arg(i, 10, 10, QLatin1Char('0')))
                 .arg(i % 1000, 3, 10, QLatin1Char('0'))
                 .arg(i % 200)
                 .arg(i % 50)
                 .arg(i, 6, 10, QLatin1Char('0'));
    const QString plik = BazaStuTysiecy().katalog.filePath(QStringLiteral("pacjenci.csv"));
    // The file is closed, and its buffer written out, when f goes out of scope on return; the
    // caller can then read it in full.
    QFile f(plik);
    if (!f.open(QIODevice::WriteOnly) || f.write(mir::NaCp1250(t)) < 0)
        qFatal("cannot write %s", qPrintable(plik));
    return plik;
}

mir::import::PowiazaniaPacjenta PowiazaniaPliku()
{
    mir::import::PowiazaniaPacjenta p;
    for (int i = 0; i < mir::import::PP_Liczba; ++i)
        p.kolumna[i] = i;
    // The first name gets its own part rule, and the file's value, "Zofia Anna", has two words so
    // that the rule has something to cut.
    p.czesc[mir::import::PP_Imie] = mir::import::CzescPola::PrzedSpacja;
    return p;
}

// Each run starts from the same database: what the last one imported goes (not timed).
void UsunZaimportowanych(benchmark::State& st)
{
    st.PauseTiming();
    QString blad;
    // Imported rows are known by their operator value alone. The C API variant therefore has to
    // bind OperatorImportu() as well, or its rows would stay and the next import would skip them
    // as known.
    if (!BazaStuTysiecy().dm->ADOBazaMirovel.Exec(QStringLiteral("delete from kartoteka where operator = ?"),
                                                  {mir::import::OperatorImportu()}, &blad))
        qFatal("%s", qPrintable(blad));
    st.ResumeTiming();
}

// Returns a statement that the caller owns and must finalize; an SQL error ends the program.
sqlite3_stmt* Przygotuj(sqlite3* h, const char* sql)
{
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(h, sql, -1, &s, nullptr) != SQLITE_OK)
        qFatal("%s: %s", sql, sqlite3_errmsg(h));
    return s;
}

// Binds at the 1-based position i. Empty text becomes NULL, and since `pesel=NULL` matches no row,
// a patient without a PESEL is never taken for a duplicate.
void Tekst(sqlite3_stmt* s, int i, const QString& t)
{
    if (t.isEmpty()) {
        sqlite3_bind_null(s, i);
        return;
    }
    const QByteArray u = t.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy, which is needed because u is gone when this
    // function returns, before the statement is stepped.
    sqlite3_bind_text(s, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

// The baseline. It reads and splits the file with the program's own functions but looks up,
// numbers and stores the patients with three prepared statements on the raw handle, which still
// belongs to the module's connection.
void BM_ImportStuTysiecyPacjentow_B(benchmark::State& st)
{
    Baza& b = BazaStuTysiecy();
    const QString plik = PlikPacjentow(bench::kPacjenci);
    const mir::import::PowiazaniaPacjenta p = PowiazaniaPliku();
    sqlite3* h = b.dm->ADOBazaMirovel.Handle();
    for (auto _ : st) {
        QString tekst;
        if (!mir::import::CzytajPlikImportu(plik, tekst))
            st.SkipWithError("file not read");
        const QStringList linie = mir::import::LinieTekstu(tekst);
        // Takes the write lock at once. With a single transaction the cost of a commit is paid
        // once and not for each row.
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt* szukaj = Przygotuj(h, "select IDKARTY from kartoteka where pesel=? limit 1");
        sqlite3_stmt* numer = Przygotuj(h, "select max(NRKARTY) from kartoteka where PREFIXKARTY = ?");
        sqlite3_stmt* wstaw = Przygotuj(h,
            "insert into kartoteka (pesel, imie, Nazwisko, dataurodzenia, adres, kodpocztowy, operator, ulica, "
            "ulicanumer, KodKasyChorych, notatki, telefon, prefixkarty, nrkarty, karta, archiwum, kredyt, "
            "KARTA_STAN_B) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,0,0,1)");
        // The last card number used for each prefix, so that max(NRKARTY) is queried once per
        // prefix. The file has a single surname, so here it is queried once per import.
        QHash<QString, int> numery;
        QStringList pola;
        int wstawione = 0;
        // Starts at 1 to pass over the header line.
        for (int i = 1; i < linie.size(); ++i) {
            PodzielWierszCSV(*b.dm, linie.at(i), QLatin1Char(';'), pola);
            const mir::import::WartosciPacjenta w = mir::import::CzytajWierszPacjenta(pola, p);
            const QString& pesel = w.pole[mir::import::PP_Pesel];
            Tekst(szukaj, 1, pesel);
            const bool jest = sqlite3_step(szukaj) == SQLITE_ROW;
            // Reset before the duplicate test, because SQLite refuses new bindings on a statement
            // that was stepped and not reset.
            sqlite3_reset(szukaj);
            if (jest)
                continue;
            QDate urodzony;
            int plec = 0;
            // The birth date is stored as text, such as 01-03-1970, and only when SprawdzPesel
            // returns 1. Otherwise the string is empty and Tekst stores NULL.
            const QString data = SprawdzPesel(pesel, urodzony, plec) == 1
                                     ? urodzony.toString(QStringLiteral("dd-MM-yyyy")) : QString();
            const QString prefiks = PrefiksAutomatyczny(w.pole[mir::import::PP_Nazwisko]);
            auto n = numery.find(prefiks);
            if (n == numery.end()) {
                Tekst(numer, 1, prefiks);
                sqlite3_step(numer);
                // The column has to be read before the reset. For a prefix without cards max()
                // gives NULL, which reads as 0, so numbering starts at 1.
                n = numery.insert(prefiks, sqlite3_column_int(numer, 0));
                sqlite3_reset(numer);
            }
            // Raises the cached value itself: if the highest stored number is 41, this row gets 42
            // and the next one with the same prefix 43, without another query.
            const int nr = ++*n;
            using namespace mir::import;
            // The order must match the first 13 columns of the insert, since values are bound by
            // position. The town goes to adres, and of the NFZ field only the first two characters
            // are kept: "07 Mazowiecki" becomes "07".
            const QString wartosci[] = {pesel, w.pole[PP_Imie], w.pole[PP_Nazwisko], data, w.pole[PP_Miejscowosc],
                                        w.pole[PP_Kod], OperatorImportu(), w.pole[PP_Ulica],
                                        UlicaINumer(w.pole[PP_NumerDomu], w.pole[PP_NumerMieszkania]),
                                        w.pole[PP_Oddzial].left(2).trimmed(), w.pole[PP_Uwagi], w.pole[PP_Telefon],
                                        prefiks};
            for (int k = 0; k < int(std::size(wartosci)); ++k)
                Tekst(wstaw, k + 1, wartosci[k]);
            // Positions 14 and 15 follow the 13 texts; adding a text to the array means moving
            // both.
            sqlite3_bind_int(wstaw, 14, nr);
            Tekst(wstaw, 15, TekstKarty(prefiks, nr));
            if (sqlite3_step(wstaw) != SQLITE_DONE)
                qFatal("%s", sqlite3_errmsg(h));
            sqlite3_reset(wstaw);
            ++wstawione;
        }
        sqlite3_finalize(szukaj);
        sqlite3_finalize(numer);
        sqlite3_finalize(wstaw);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        // A row skipped as a duplicate lowers this count, so a run that stored less is reported as
        // an error and does not pass for a fast one.
        if (wstawione != bench::kPacjenci)
            st.SkipWithError("not all stored");
        UsunZaimportowanych(st);
    }
}

// The same file and bindings through the program's own import, with PESEL as the uniqueness rule.
// Both the error flag and the number of stored rows are checked.
void BM_ImportStuTysiecyPacjentow_D(benchmark::State& st)
{
    Baza& b = BazaStuTysiecy();
    const QString plik = PlikPacjentow(bench::kPacjenci);
    const mir::import::PowiazaniaPacjenta p = PowiazaniaPliku();
    for (auto _ : st) {
        QString tekst;
        if (!mir::import::CzytajPlikImportu(plik, tekst))
            st.SkipWithError("file not read");
        const auto w = mir::import::ImportujPacjentow(*b.dm, mir::import::LinieTekstu(tekst), QLatin1Char(';'), p,
                                                      mir::import::Unikatowosc::Pesel);
        if (w.blad || w.liczniki.wstawione != bench::kPacjenci)
            st.SkipWithError(qPrintable(QStringLiteral("stored %1: %2").arg(w.liczniki.wstawione).arg(w.opisBledu)));
        UsunZaimportowanych(st);
    }
}
// A fixed count keeps the library from repeating a whole import to collect more time.
BENCHMARK(BM_ImportStuTysiecyPacjentow_B)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImportStuTysiecyPacjentow_D)->Unit(benchmark::kMillisecond)->Iterations(1);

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
    // Read after the loop: each iteration writes to the same path, so this is the size of the last
    // export.
    st.counters["bajty"] = double(QFile(plik).size());
}
BENCHMARK(BM_EksportStuTysiecyPacjentow)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    return bench::UruchomBenchmarki(argc, argv,
                                    {[] { BazaStuTysiecy(); }, [] { bench::UruchomIPorownaj("B (C API)", "D (import)"); },
                                     [] {
                                         // The order matters: the global is cleared first, then
                                         // the module goes, and only then is its database file
                                         // removed.
                                         MirDM = nullptr;
                                         BazaStuTysiecy().dm.reset();
                                         QFile::remove(BazaStuTysiecy().plik);
                                     }});
}
