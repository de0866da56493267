// The reminders list of one busy day on the shared big database (200,000 reservations, about 70 a day), with
// 400 more reservations on that day over all five stations, each patient with a real e-mail address and mobile
// number (every tenth an online booking with its own): the list's query with the contact and status cells of
// every row, and the reminders window's whole refresh (the query, the table filled, its columns fitted).
// Measured 3.2 ms for the query and 18 ms for the window's refresh, for the day's 473 rows (limit: 100 ms). The
// statement bounded by the start on one side only read every later reservation: 750 ms and 35,161 rows here,
// since the generated ends are drawn apart from the starts.
#include <QtCore/QDate>
#include <QtCore/QFile>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QTreeWidget>
#include <benchmark/benchmark.h>

#include "DaneTestowe.h"
#include "calendar/UkladKalendarza.h"
#include "data/db/MirovelBazaModule.h"
#include "data/util/DataCzas.h"
#include "messaging/Powiadomienia.h"
#include "messaging/ui/Powiadamianieform.h"
#include "shell/ui/Okna.h"
#include "bench/BenchmarkiOkien.h"

namespace {

const QDate kDzien(2026, 3, 11);
constexpr int kNaDzien = 400;
constexpr int kPierwszaKarta = 900000;

struct Baza {
    QString plik;
    TMirDM dm;
    mir::DbConnection& db = dm.ADOBazaMirovel;

    Baza()
    {
        QString blad;
        plik = bench::KopiaDanychTestowych(&blad);
        if (plik.isEmpty() || !db.Open(plik, bench::kKluczDanych, false, &blad))
            qFatal("%s", qPrintable(blad));
        const QString dzien = mir::DataNaIsoDzien(kDzien);
        // Reservations of 20 minutes from 7:00, five stations side by side; the patients' contacts as offices
        // type them (blanks and dashes, +48), some statuses already stored.
        const bool ok =
            db.Exec(QStringLiteral(
                        "WITH RECURSIVE s(x) AS (SELECT 0 UNION ALL SELECT x+1 FROM s WHERE x < %1) "
                        "INSERT INTO KARTOTEKA (IDKARTY, NAZWISKO, IMIE, EMAIL, telefon) SELECT %2 + x, "
                        "'Kowalska-Nowak ' || x, 'Małgorzata', 'malgorzata.kowalska' || x || '@example.pl', "
                        "'+48 6' || substr('0' || (x % 100), -2) || '-' || (100 + x % 900) || '-' || (200 + x % 700) "
                        "FROM s")
                        .arg(kNaDzien - 1)
                        .arg(kPierwszaKarta),
                    &blad) &&
            db.Exec(QStringLiteral(
                        "WITH RECURSIVE s(x) AS (SELECT 0 UNION ALL SELECT x+1 FROM s WHERE x < %1) "
                        "INSERT INTO Schedules (KEYFIELD, ID_STANOWISKA, ID_PACJENTA, STARTTIME, ENDTIME, SUBJECT, "
                        "NOTES, REZ_I_MAIL, REZ_I_TEL, POTW_SMS, POTW_EMAIL, POTW_SMS_IDMSG) SELECT 'P' || x, "
                        "1 + x % 5, CASE WHEN x % 10 = 0 THEN -100 ELSE %2 + x END, "
                        "datetime('%3', '+' || (420 + (x / 5) * 20 % 720) || ' minutes'), "
                        "datetime('%3', '+' || (440 + (x / 5) * 20 % 720) || ' minutes'), "
                        "'Kowalska-Nowak Małgorzata ' || x, 'Konsultacja', 'online' || x || '@example.pl', "
                        "'601 234 ' || (100 + x), x % 7 = 0, x % 5 = 0, '' FROM s")
                        .arg(kNaDzien - 1)
                        .arg(kPierwszaKarta)
                        .arg(dzien),
                    &blad) &&
            mir::UtworzIndeksyRezerwacji(db, &blad);  // no ANALYZE: the program never runs it
        if (!ok)
            qFatal("%s", qPrintable(blad));
        MirDM = &dm;
    }
    ~Baza()
    {
        MirDM = nullptr;
        db.Close();
        QFile::remove(plik);
    }
};

Baza& B()
{
    static Baza b;
    return b;
}

void BM_ListaPowiadomienDnia(benchmark::State& s)
{
    QList<mir::WierszPowiadomienia> wiersze;
    for (auto _ : s) {
        QString blad;
        if (!mir::ListaPowiadomien(B().db, kDzien, wiersze, &blad)) {
            s.SkipWithError(qPrintable(blad));
            break;
        }
        benchmark::DoNotOptimize(wiersze.data());
    }
    s.counters["wiersze"] = double(wiersze.size());
}
BENCHMARK(BM_ListaPowiadomienDnia)->Unit(benchmark::kMillisecond);

void BM_OdswiezenieListyOkna(benchmark::State& s)
{
    B();
    TFormPowiadomienia& o = Okno<TFormPowiadomienia>();
    o.Dzisiaj = [] { return kDzien.addDays(-1); };
    o.AdvComboBoxDni->setCurrentIndex(1);  // "    na jutro "
    for (auto _ : s)
        o.AdvGlowButton2Click();
    s.counters["wiersze"] = double(o.ListViewOdbiorcy->topLevelItemCount());
}
BENCHMARK(BM_OdswiezenieListyOkna)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // The copy and the busy day made before the clock runs.
    return bench::UruchomBenchmarki(argc, argv, {[] { B(); }, {}, {}});
}
