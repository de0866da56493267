// The office window on a 100,000-patient database with 300,000 visits (the program's own schema, encrypted):
// the first screen of a surname-prefix search, a full search limited to a visit period, and the first
// activation of the window (the ICD-9 list already read).
#include <QtCore/QDate>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <benchmark/benchmark.h>

#include "common/BazaZSzablonu.h"
#include "data/AktualizacjaBazy.h"
#include "data/ICD9List.h"
#include "data/MirovelBazaModule.h"
#include "data/PytaniaIKomunikaty.h"
#include "data/Stanowiska.h"
#include "patients/WyszukiwaniePacjentow.h"
#include "patients/ui/TFormWizyty.h"
#include "shell/Globalne.h"

namespace {

constexpr int kPacjenci = 100000;
constexpr int kWizyty = 300000;
const QByteArray kKlucz = QByteArrayLiteral("Haslo-Testowe_1");

struct Baza {
    QTemporaryDir katalog;
    QString plik;
    TMirDM dm;

    Baza()
    {
        QString blad;
        const QString wzor = wspolne::WzorzecBazy(kKlucz, &blad);
        if (wzor.isEmpty())
            qFatal("%s", qPrintable(blad));
        plik = katalog.filePath(QStringLiteral("mirovel.db"));
        QFile::copy(wzor, plik);
        if (!dm.ADOBazaMirovel.Open(plik, kKlucz, false, &blad))
            qFatal("%s", qPrintable(blad));
        mir::DbConnection& db = dm.ADOBazaMirovel;
        // Rows made by SQL itself: surnames from a list of common ones with a number, visits spread over
        // two years.
        const QString nazwiska = QStringLiteral(
            "'Nowak','Kowalski','Wiśniewski','Wójcik','Kowalczyk','Kamiński','Lewandowski','Zieliński','Szymański',"
            "'Woźniak','Dąbrowski','Kozłowski','Jankowski','Mazur','Kwiatkowski','Krawczyk','Kaczmarek','Piotrowski',"
            "'Grabowski','Zając','Pawłowski','Michalski','Król','Wieczorek','Jabłoński','Wróbel','Majewski','Olszewski',"
            "'Stępień','Malinowski','Jaworski','Adamczyk','Dudek','Nowicki','Pawlak','Górski','Witkowski','Walczak',"
            "'Sikora','Baran','Rutkowski','Michalak','Szewczyk','Ostrowski','Tomaszewski','Pietrzak','Marciniak',"
            "'Śliwiński','Żak','Łuczak'");
        const bool ok =
            db.Begin(&blad) &&
            db.Exec(QStringLiteral("CREATE TEMP TABLE n(i INTEGER PRIMARY KEY, t TEXT);"
                                   "INSERT INTO n(t) VALUES (%1);")
                        .arg(nazwiska.split(QLatin1Char(',')).join(QStringLiteral("),("))),
                    &blad) &&
            db.Exec(QStringLiteral(
                        "WITH RECURSIVE s(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM s WHERE x < %1) "
                        "INSERT INTO kartoteka (NAZWISKO, IMIE, PESEL, ADRES, ulica, ulicanumer, TELEFON, KARTA, archiwum, "
                        "kredyt, dataUrodzenia) SELECT (SELECT t FROM n WHERE i = 1 + x % 50) || CASE WHEN x % 7 = 0 "
                        "THEN '-' || (x % 97) ELSE '' END, CASE x % 4 WHEN 0 THEN 'Anna' WHEN 1 THEN 'Jan' WHEN 2 THEN "
                        "'Maria' ELSE 'Piotr' END, printf('%011d', x * 7919), CASE x % 3 WHEN 0 THEN 'Kraków' WHEN 1 "
                        "THEN 'Warszawa' ELSE 'Gdańsk' END, 'Długa', x % 300, printf('600%06d', x), 'K-' || x, "
                        "CASE WHEN x % 20 = 0 THEN 1 ELSE 0 END, x % 5, printf('19%02d-01-01', x % 100) FROM s")
                        .arg(kPacjenci),
                    &blad) &&
            db.Exec(QStringLiteral(
                        "WITH RECURSIVE s(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM s WHERE x < %1) "
                        "INSERT INTO wizyty (IDKARTYWIZYTY, DATAWIZYTY, rozpoznanie, idstanowisko) SELECT "
                        "1 + (x * 7) % %2, date('2026-12-13', '-' || (x % 730) || ' days') || ' 00:00:00', "
                        "CASE x % 3 WHEN 0 THEN 'J06.9' WHEN 1 THEN 'I10' ELSE NULL END, 1 FROM s")
                        .arg(kWizyty)
                        .arg(kPacjenci),
                    &blad) &&
            db.Commit(&blad) && UtworzIndeksDatyWizyty(db, &blad) && db.Exec(QStringLiteral("ANALYZE"), &blad);
        if (!ok)
            qFatal("%s", qPrintable(blad));
        MirDM = &dm;
    }
    ~Baza() { MirDM = nullptr; }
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
