// The procedures report over many years, read in parts: the names one by one from the procedures' names index and each
// name's rows in parts by their number, sorted by date and patient once read. It prints what the report printed when
// all its rows were read and sorted at once (as a short period's and a referring unit's parts are still read whole,
// though in parts by date), a station's part too: names that sort otherwise by their bytes than in the Polish order
// (Ł, ś, letter case), patients likewise within a day, prices stored as reals, missing or negative, a day stored as
// people type it, deleted rows left out. Each part's statement is served in order by an index the program makes
// after connecting, so that SQLite never sorts all the rows of a name or a part before giving the first, and another
// station's save never waits long for the report.
#include "BazaRaportow.h"

#include <QtCore/QElapsedTimer>

#include "common/PodgladDoPdf.h"
#include "data/db/OdczytCzesciami.h"
#include "data/db/PrzegladZapytania.h"
#include "data/widgets/OknoPracy.h"
#include "print/TFormCreateWydruk.h"
#include "print/TabelaRaportu.h"
#include "shell/ui/PrzygotowanieBazy.h"
#include "stats/ZestawieniaKit.h"

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

namespace raporty_test {
namespace {

using namespace mir::statystyki;

// The names in the report's order: Polish, letter case ignored, then by their bytes.
const char* const kNazwyWKolejnosci[] = {"EKG",   "ekg",     "Lek",   "lek",    "Łata",   "łyżka", "Masaż",
                                         "sok",   "Sól",     "Ścięgno", "ślina", "Zabieg", "źródło", "Żel"};

class ProceduryWgNazw : public BazaRaportow {
protected:
    void SetUp() override
    {
        BazaRaportow::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        mir::UtworzIndeksyProgramu(db());
        Lekarskie({1, 2});
        DrukujDoPdf(QStringLiteral("procedury.pdf"));
        // Patients whose names sort otherwise by bytes; two of the same name and first name told apart by PESEL.
        const QStringList nazwiska = {QStringLiteral("Zięba"), QStringLiteral("Śmigło"), QStringLiteral("Sowa"),
                                      QStringLiteral("Łoś"),   QStringLiteral("lis"),    QStringLiteral("Lis"),
                                      QStringLiteral("Lis")};
        QList<int> pacjenci;
        for (int i = 0; i < nazwiska.size(); ++i)
            pacjenci << Pacjent({{QStringLiteral("NAZWISKO"), nazwiska.at(i)},
                                 {QStringLiteral("IMIE"), i == 4 ? QStringLiteral("ewa") : QStringLiteral("Ewa")},
                                 {QStringLiteral("PESEL"), QStringLiteral("9001011234%1").arg(9 - i)},
                                 {QStringLiteral("KODPOCZTOWY"), QStringLiteral("00-95%1").arg(i)},
                                 {QStringLiteral("ADRES"), QStringLiteral("Łódź")},
                                 {QStringLiteral("ULICA"), QStringLiteral("Świętej Anny")},
                                 {QStringLiteral("ULICANUMER"), QString::number(i + 1)}});
        // Each name's rows: the patients on one day and on days before and after it, at two stations, within
        // 2023 and 2024 (the short period below holds them all), the names put in out of their order.
        const int n = int(std::size(kNazwyWKolejnosci));
        for (int k = 0; k < n; ++k) {
            const int j = (k * 5) % n;
            const QString nazwa = QString::fromUtf8(kNazwyWKolejnosci[j]);
            for (int p = 0; p < pacjenci.size(); ++p) {
                const QString dzien = p == 0 || p >= 3 ? QStringLiteral("2024-02-29 08:00:00")
                                                 : QStringLiteral("2023-0%1-1%2 12:30:00").arg(1 + (p + j) % 9).arg(p % 10);
                const int v = Wizyta(pacjenci.at(p), dzien, 1 + (p + j) % 2, 0,
                                     {{QStringLiteral("rozpoznanie"), (p + j) % 3 ? QStringLiteral("I10") : QString()}});
                Procedura(v, pacjenci.at(p), nazwa, 10 + j + p, (j * 7 + p * 13) % 100);
            }
        }
        // Prices as they may be stored: a real, none, a negative one; rows that are not in the report.
        const int v = Wizyta(pacjenci.at(0), QStringLiteral("2024-12-31 23:00:00"), 2, 0);
        E(QStringLiteral("insert into procedury (ID_PROC_WIZYTA, IDPAC_PROC, nazwa_proc, typ_proc, cena_proc, "
                         "cena_proc_gr) values (?, ?, 'Sól', 0, 20.5, 49.5), (?, ?, 'Sól', 0, NULL, NULL), "
                         "(?, ?, 'Sól', 0, -5, 10), (?, ?, 'Sól', 1000, 9, 0)"),
          {v, pacjenci.at(0), v, pacjenci.at(0), v, pacjenci.at(0), v, pacjenci.at(0)});
        Procedura(v, pacjenci.at(1), QStringLiteral("Sól"), 99, 0, 3);
        const int usunieta = Wizyta(pacjenci.at(1), QStringLiteral("2024-03-01 10:00:00"), 1, 0,
                                    {{QStringLiteral("ZMStatus"), 10}});
        Procedura(usunieta, pacjenci.at(1), QStringLiteral("Żel"), 77, 0);
        // A day stored as people type it, at a station of no doctor: in the report of every station only (the
        // short period's text bounds leave it out).
        Procedura(Wizyta(pacjenci.at(2), QStringLiteral("20.03.2024 10:00:00"), 3, 0), pacjenci.at(2),
                  QStringLiteral("EKG"), 5, 5);
    }
    void Procedura(int wizyta, int pacjent, const QString& nazwa, int zl, int gr, int zmStatus = 0)
    {
        E(QStringLiteral("insert into procedury (ID_PROC_WIZYTA, IDPAC_PROC, nazwa_proc, typ_proc, cena_proc, "
                         "cena_proc_gr, ZMStatus) values (?,?,?,0,?,?,?)"),
          {wizyta, pacjent, nazwa, zl, gr, zmStatus});
    }
    /// Every year (no dates), or 2023 and 2024 only: a period short enough to be picked by the visits' dates.
    static ZadanieZestawienia Zadanie(int zakres, bool krotki)
    {
        ZadanieZestawienia z;
        z.Tytul = QStringLiteral("Zestawienie wykonanych procedur");
        z.ZakresStanowisk = zakres;
        if (krotki) {
            z.Od = QDate(2023, 1, 1);
            z.Do = QDate(2024, 12, 31);
        }
        return z;
    }
    /// The printed report's lines, the period's line left out.
    QStringList Linie(const ZadanieZestawienia& z)
    {
        QFile::remove(podglad.plik);
        PrzygotujZestawienieProcedur(::FormCreateWydruk(), z);
        ::FormCreateWydruk().PodgladWydruku(false, QString(), -1, true, false);
        QStringList l = wspolne::LiniePdf(podglad.plik);
        l.removeIf([](const QString& s) { return s.startsWith(QStringLiteral("Zakres dat:")); });
        return l;
    }
    /// The statements of the report `z` that read the procedures (a slice's select without the insert into the
    /// reading connection's table), each once, as run with parts and slices of two rows (so that the statements
    /// of the parts and slices after the first run too).
    QStringList ZapytaniaRaportu(const ZadanieZestawienia& z)
    {
        const int bylo = mir::OdczytCzesciami::UstawWierszeCzesci(2);
        const int byloPlastra = UstawWierszePlastra(2);
        Sledzac([&] { PrzygotujZestawienieProcedur(::FormCreateWydruk(), z); });
        UstawWierszePlastra(byloPlastra);
        mir::OdczytCzesciami::UstawWierszeCzesci(bylo);
        QStringList zapytania;
        const QString plaster = QStringLiteral("insert into temp.grupy_raportu ");
        for (QString s : sledzone) {
            if (s.startsWith(plaster))
                s.remove(0, int(plaster.size()));
            if (s.contains(QStringLiteral("procedury")) && s.startsWith(QStringLiteral("select"))
                && !zapytania.contains(s))
                zapytania << s;
        }
        return zapytania;
    }
};

// Over every year the report prints, page by page, what it printed when it sorted all its rows at once: as the part
// of the visits' one referring unit (none here), which is still read so; with an ICD-10 text as well.
TEST_F(ProceduryWgNazw, TakSamoJakSortowaneWCalosci)
{
    for (const char* icd : {"", "I1"}) {
        SCOPED_TRACE(icd);
        ZadanieZestawienia z = Zadanie(kKazdaJednostka, false);
        z.Icd10 = QString::fromUtf8(icd);
        QStringList przedtem = Linie(z);
        przedtem.removeAll(QStringLiteral("Jednostka kierująca: Brak"));
        z.ZakresStanowisk = kWszystkieStanowiska;
        const QStringList wszystkie = Linie(z);
        ASSERT_GT(przedtem.size(), 30);
        EXPECT_EQ(wszystkie, przedtem);
    }
    // The names' tables in the Polish order, each name of its own letter case one table; the patients of one day
    // likewise; the prices as the report reads them: a real rounded, none and a negative one as 0.
    const QStringList l = Linie(Zadanie(kWszystkieStanowiska, false));
    const QString t = l.join(QLatin1Char('\n'));
    int poprzednia = -1;
    for (const char* n : kNazwyWKolejnosci) {
        const int i = int(l.indexOf(QString::fromUtf8(n)));
        EXPECT_GT(i, poprzednia) << n << "\n" << t.toStdString();
        poprzednia = i;
    }
    // The patients of one day in the table of "Sól": the same name in either case and the same first name, by
    // PESEL; then Ł after L, as bytes would not have it.
    QStringList dzien;
    for (int i = int(l.indexOf(QStringLiteral("Sól"))) + 1; i > 0 && i < l.indexOf(QStringLiteral("Ścięgno")); ++i)
        if (l.at(i).contains(QStringLiteral(" 29-02-2024 ")))
            dzien << l.at(i).section(QLatin1Char(' '), 2, 4);
    EXPECT_EQ(dzien, (QStringList{QStringLiteral("90010112343 Lis Ewa"), QStringLiteral("90010112344 Lis Ewa"),
                                  QStringLiteral("90010112345 lis ewa"), QStringLiteral("90010112346 Łoś Ewa"),
                                  QStringLiteral("90010112349 Zięba Ewa")}))
        << t.toStdString();
    for (const char* cena : {"Zięba Ewa 21,50", "Zięba Ewa 0,00", "Zięba Ewa 0,10"})
        EXPECT_EQ(t.count(QString::fromUtf8(cena)), 1) << cena << "\n" << t.toStdString();
    EXPECT_EQ(l.value(l.indexOf(QStringLiteral("EKG")) + 2), QStringLiteral("1 20-03-2024 90010112347 Sowa Ewa 5,05"));
    for (const char* poza : {"Zięba Ewa 9,00", "Śmigło Ewa 99,00", "Śmigło Ewa 77,00"})
        EXPECT_FALSE(t.contains(QString::fromUtf8(poza))) << poza;
}

// A station's part over every year, read in the names' order, prints what the same part sorted at once by SQLite
// prints (a short period's, which holds every row here): one station and a part per station, with an ICD-10 text
// as well.
TEST_F(ProceduryWgNazw, StanowiskaTakSamoJakSortowaneWCalosci)
{
    for (const int zakres : {2, kKazdeStanowisko})
        for (const char* icd : {"", "I1"}) {
            SCOPED_TRACE(testing::Message() << zakres << " " << icd);
            ZadanieZestawienia krotki = Zadanie(zakres, true);
            krotki.Icd10 = QString::fromUtf8(icd);
            const QStringList posortowane = Linie(krotki);
            ZadanieZestawienia wieloletni = Zadanie(zakres, false);
            wieloletni.Icd10 = krotki.Icd10;
            ASSERT_GT(posortowane.size(), 30);
            EXPECT_EQ(Linie(wieloletni), posortowane);
        }
}

// Every statement of the report is served by an index in the order its parts are read, so that each part's
// statement ends after its rows: none sorts all the rows of a name or of the part first, nor passes over the rows
// read by the parts before it. Over every year the names come one by one from the names' index (made after
// connecting, also on a database that lacks it or has it without the procedure's number), each name's rows by
// their number from the same index; a station's part and a short period's by slices of the visits' numbers (from
// the index of the numbers, or the visits' rows with an ICD-10 text).
TEST_F(ProceduryWgNazw, IndeksNazwBezSortowaniaCalosci)
{
    E(QStringLiteral("drop index procedury_nazwy"));
    EXPECT_TRUE(mir::BrakujaceIndeksyProgramu(db()).contains(QStringLiteral("procedury_nazwy")));
    mir::UtworzIndeksyProgramu(db());
    EXPECT_TRUE(mir::BrakujaceIndeksyProgramu(db()).isEmpty());
    E(QStringLiteral("drop index procedury_nazwy"));
    E(QStringLiteral("create index procedury_nazwy on PROCEDURY(nazwa_proc COLLATE PL_CI, nazwa_proc COLLATE BINARY, "
                     "typ_proc, ZMStatus, ID_PROC_WIZYTA, cena_proc, cena_proc_gr)"));
    EXPECT_TRUE(mir::BrakujaceIndeksyProgramu(db()).contains(QStringLiteral("procedury_nazwy")));
    mir::UtworzIndeksyProgramu(db());
    EXPECT_TRUE(mir::BrakujaceIndeksyProgramu(db()).isEmpty());
    ZadanieZestawienia icd = Zadanie(kWszystkieStanowiska, false);
    icd.Icd10 = QStringLiteral("I1");
    ZadanieZestawienia stanowiskoIcd = Zadanie(2, false);
    stanowiskoIcd.Icd10 = QStringLiteral("I1");
    const struct {
        const char* opis;
        ZadanieZestawienia z;
        const char* wiersze;  // how the rows' parts find their rows
    } kPrzypadki[] = {
        {"every station", Zadanie(kWszystkieStanowiska, false),
         "COVERING INDEX procedury_nazwy (nazwa_proc=? AND nazwa_proc=? AND id_procedury>?)"},
        {"every station, ICD-10", icd, "COVERING INDEX procedury_nazwy (nazwa_proc=? AND nazwa_proc=? AND id_procedury>?)"},
        {"one station", Zadanie(2, false), "COVERING INDEX wizyty_numery (IDWIZYTY>? AND IDWIZYTY<?)"},
        {"one station, ICD-10", stanowiskoIcd, "INTEGER PRIMARY KEY (rowid>? AND rowid<?)"},
        {"a part per station", Zadanie(kKazdeStanowisko, false), "COVERING INDEX wizyty_numery (IDWIZYTY>? AND IDWIZYTY<?)"},
        {"a short period", Zadanie(kKazdeStanowisko, true), "COVERING INDEX wizyty_numery (IDWIZYTY=?)"},
    };
    for (const auto& c : kPrzypadki) {
        SCOPED_TRACE(c.opis);
        const QStringList zapytania = ZapytaniaRaportu(c.z);
        ASSERT_FALSE(zapytania.isEmpty());
        bool wiersze = false;
        for (const QString& sql : zapytania) {
            const QString p = Plan(sql);
            EXPECT_FALSE(p.contains(QStringLiteral("USE TEMP B-TREE FOR ORDER BY"))) << sql.toStdString() << "\n" << p.toStdString();
            EXPECT_FALSE(p.contains(QStringLiteral("SCAN TABLE procedury"))) << sql.toStdString() << "\n" << p.toStdString();
            if (p.contains(QString::fromLatin1(c.wiersze)))
                wiersze = true;
        }
        EXPECT_TRUE(wiersze) << zapytania.join(QLatin1Char('\n')).toStdString();
    }
}

// Over every year the rows go into the tables as SQLite gives them: when the first name's first rows are in a
// table, most of the statement's work is still to come. The reading connection is slowed, so that the wait window
// turns many times while it reads.
std::atomic<qint64> krokow{0};  // SQLite's progress calls of the connections opened while counting
int Krok(void*)
{
    ++krokow;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 0;
}
int LiczKroki(sqlite3* db, const char**, const sqlite3_api_routines*)
{
    sqlite3_progress_handler(db, 100, Krok, nullptr);
    return SQLITE_OK;
}
int KrokBezZwloki(void*)
{
    ++krokow;
    return 0;
}
int LiczKrokiBezZwloki(sqlite3* db, const char**, const sqlite3_api_routines*)
{
    sqlite3_progress_handler(db, 100, KrokBezZwloki, nullptr);
    return SQLITE_OK;
}

TEST_F(ProceduryWgNazw, WierszeIdaDoTabelWTrakcieOdczytu)
{
    // Ten times the rows, so that a name has some hundred.
    E(QStringLiteral("insert into procedury (ID_PROC_WIZYTA, IDPAC_PROC, nazwa_proc, typ_proc, cena_proc, cena_proc_gr) "
                     "select ID_PROC_WIZYTA, IDPAC_PROC, nazwa_proc, 0, cena_proc, cena_proc_gr from procedury, "
                     "(select 1 union all select 2 union all select 3 union all select 4 union all select 5 union all "
                     "select 6 union all select 7 union all select 8 union all select 9 union all select 10) "
                     "where typ_proc = 0"));
    krokow = 0;
    qint64 przyPierwszych = -1;
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(LiczKroki));
    {
        mir::OknoPracy praca(QStringLiteral("Trwa przygotowanie zestawienia"));
        mir::UstawPodgladPracy([&](double) {
            if (przyPierwszych < 0)
                for (const mir::druk::TabelaRaportu* t : mir::druk::TabeleRaportu(::FormCreateWydruk().RichViewEdit1))
                    if (t->rows() > 1)
                        przyPierwszych = krokow;
            return mir::TuraPodgladu::Brak;
        });
        PrzygotujZestawienieProcedur(::FormCreateWydruk(), Zadanie(kWszystkieStanowiska, false));
    }
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(LiczKroki));
    const qint64 wszystkie = krokow;
    ASSERT_GE(przyPierwszych, 0) << "no turn after the first rows";
    EXPECT_LT(przyPierwszych * 2, wszystkie) << przyPierwszych << " of " << wszystkie;
}

// The reader beside keeps only some tens of thousands of rows ahead of the tables: while they take none, it stops
// within the second of four names of 25,000 rows each, rather than reading all of them into memory.
TEST_F(ProceduryWgNazw, CzytelnikNieWyprzedzaTabelBezKonca)
{
    E(QStringLiteral("delete from procedury"));
    E(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < 99999) "
                     "insert into procedury (ID_PROC_WIZYTA, IDPAC_PROC, nazwa_proc, typ_proc, cena_proc, cena_proc_gr) "
                     "select (select min(IDWIZYTY) from wizyty), (select min(IDKARTY) from kartoteka), "
                     "'Zabieg ' || (i / 25000), 0, 10, 0 from n"));
    krokow = 0;
    qint64 przyPierwszych = -1;
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(LiczKrokiBezZwloki));
    {
        mir::OknoPracy praca(QStringLiteral("Trwa przygotowanie zestawienia"));
        mir::UstawPodgladPracy([&](double) {
            if (przyPierwszych >= 0)
                return mir::TuraPodgladu::Brak;
            for (const mir::druk::TabelaRaportu* t : mir::druk::TabeleRaportu(::FormCreateWydruk().RichViewEdit1))
                if (t->rows() > 1) {
                    // The tables take nothing until the reader has gone as far as it goes (or for ten seconds).
                    QElapsedTimer zegar;
                    zegar.start();
                    qint64 bylo = -1;
                    while (krokow != bylo && zegar.elapsed() < 10000) {
                        bylo = krokow;
                        std::this_thread::sleep_for(std::chrono::milliseconds(300));
                    }
                    przyPierwszych = krokow;
                }
            return mir::TuraPodgladu::Brak;
        });
        PrzygotujZestawienieProcedur(::FormCreateWydruk(), Zadanie(kWszystkieStanowiska, false));
    }
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(LiczKrokiBezZwloki));
    const qint64 wszystkie = krokow;
    ASSERT_GE(przyPierwszych, 0) << "no turn after the first rows";
    EXPECT_LT(przyPierwszych * 4, wszystkie * 3) << przyPierwszych << " of " << wszystkie;
    int wierszy = 0;
    for (const mir::druk::TabelaRaportu* t : mir::druk::TabeleRaportu(::FormCreateWydruk().RichViewEdit1))
        wierszy += t->rows() - 1;
    EXPECT_EQ(wierszy, 100000);
}

// Inside a transaction of the program's connection, whose rows a second connection would not see, the report reads
// them there.
TEST_F(ProceduryWgNazw, WTransakcjiWidziSwojeWiersze)
{
    mir::DbTransaction t(db());
    ASSERT_TRUE(t.Started());
    const int pacjent = S(QStringLiteral("select IDKARTY from kartoteka where NAZWISKO = 'Sowa'")).toInt();
    Procedura(Wizyta(pacjent, QStringLiteral("2024-06-01 09:00:00"), 1, 0), pacjent, QStringLiteral("Ząb"), 33, 33);
    const QString tekst = Linie(Zadanie(kWszystkieStanowiska, false)).join(QLatin1Char('\n'));
    EXPECT_TRUE(tekst.contains(
        QStringLiteral("Ząb\nLP Data PESEL Nazwisko i imię Cena\n1 01-06-2024 90010112347 Sowa Ewa 33,33")))
        << tekst.toStdString();
}

// Rows each run of a statement gave, and the most of any, on the connections traced while counting (the program's and
// the reading connections opened meanwhile).
std::mutex wierszeLicznik;
std::map<sqlite3_stmt*, int> wierszeZapytan;
int najwiecejWierszy = 0;
int LiczWiersze(unsigned typ, void*, void* p, void*)
{
    const std::lock_guard<std::mutex> l(wierszeLicznik);
    auto* st = static_cast<sqlite3_stmt*>(p);
    if (typ == SQLITE_TRACE_STMT)
        wierszeZapytan[st] = 0;
    else if (typ == SQLITE_TRACE_ROW && sqlite3_sql(st) && std::strstr(sqlite3_sql(st), "procedury"))
        najwiecejWierszy = std::max(najwiecejWierszy, ++wierszeZapytan[st]);
    return 0;
}
int LiczWierszeNowych(sqlite3* db, const char**, const sqlite3_api_routines*)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT | SQLITE_TRACE_ROW, LiczWiersze, nullptr);
    return SQLITE_OK;
}

// Read in parts of a few rows, no statement giving more than a part's rows (and the one more that shows their end),
// the report prints its rows in the order SQLite's one sort of them all gives: the names in the Polish order and
// letter case apart, a missing name and an empty one, the patients of one day (one without a first name or PESEL),
// one visit's procedures of one name told apart by their numbers; over every year, for a station over every year,
// for a shorter period and for one patient.
TEST_F(ProceduryWgNazw, CzesciamiWKolejnosciJednegoSortowania)
{
    const int sowa = S(QStringLiteral("select IDKARTY from kartoteka where NAZWISKO = 'Sowa'")).toInt();
    const int cma = Pacjent({{QStringLiteral("NAZWISKO"), QStringLiteral("Ćma")}});
    const int v = Wizyta(sowa, QStringLiteral("2024-02-29 08:00:00"), 2, 0);
    for (const QString& n : {QStringLiteral("Sól"), QStringLiteral("Sól"), QStringLiteral("sól"), QString(), QStringLiteral("")})
        Procedura(v, sowa, n, 1, 0);
    const int w = Wizyta(cma, QStringLiteral("2024-02-29 08:00:00"), 1, 0);
    Procedura(w, cma, QStringLiteral("Sól"), 1, 0);
    Procedura(w, cma, QString(), 1, 0);
    // Each row's price is its procedure's number: the printed rows tell which procedures they are.
    E(QStringLiteral("update procedury set cena_proc = id_procedury, cena_proc_gr = 0"));
    ZadanieZestawienia pacjenta = Zadanie(kWszystkieStanowiska, false);
    pacjenta.IdPacjenta = sowa;
    const struct {
        const char* opis;
        ZadanieZestawienia z;
        QString warunek;  // the same rows picked by SQL
    } kPrzypadki[] = {
        {"every year", Zadanie(kWszystkieStanowiska, false), QStringLiteral("1")},
        {"a station over every year", Zadanie(2, false), QStringLiteral("WIZYTY.idstanowisko = 2")},
        {"2023 and 2024", Zadanie(kWszystkieStanowiska, true),
         QStringLiteral("WIZYTY.DATAWIZYTY >= '2023-01-01' and WIZYTY.DATAWIZYTY < '2025-01-01'")},
        {"a patient", pacjenta, QStringLiteral("WIZYTY.IDKARTYWIZYTY = %1").arg(sowa)},
    };
    constexpr int kWierszyCzesci = 3;
    for (const auto& c : kPrzypadki) {
        SCOPED_TRACE(c.opis);
        QList<qint64> oczekiwane;
        mir::PrzegladZapytania q(
            db(), QStringLiteral("select procedury.id_procedury from KARTOTEKA join WIZYTY on KARTOTEKA.IDKARTY = "
                                 "WIZYTY.IDKARTYWIZYTY join procedury on WIZYTY.IDWIZYTY = procedury.ID_PROC_WIZYTA where "
                                 "coalesce(procedury.typ_proc, 0) < 1000 and coalesce(procedury.ZMStatus, 0) not in (3, 10, 23) "
                                 "and coalesce(WIZYTY.ZMStatus, 0) not in (3, 10, 23) and ")
                      + c.warunek
                      + QStringLiteral(" order by procedury.nazwa_proc, procedury.nazwa_proc collate binary, "
                                       "WIZYTY.DATAWIZYTY, KARTOTEKA.Nazwisko, KARTOTEKA.imie, KARTOTEKA.PESEL, "
                                       "procedury.id_procedury"));
        while (q.Nastepny())
            oczekiwane << q.Liczba(0);
        ASSERT_TRUE(q.Ok()) << q.Blad().toStdString();
        ASSERT_GT(oczekiwane.size(), 4 * kWierszyCzesci);

        najwiecejWierszy = 0;
        db().ZamknijPolaczenieObok();
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(LiczWierszeNowych));
        sqlite3_trace_v2(db().Handle(), SQLITE_TRACE_STMT | SQLITE_TRACE_ROW, LiczWiersze, nullptr);
        const int bylo = mir::OdczytCzesciami::UstawWierszeCzesci(kWierszyCzesci);
        PrzygotujZestawienieProcedur(::FormCreateWydruk(), c.z);
        mir::OdczytCzesciami::UstawWierszeCzesci(bylo);
        sqlite3_trace_v2(db().Handle(), 0, nullptr, nullptr);
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(LiczWierszeNowych));
        db().ZamknijPolaczenieObok();

        QList<qint64> wydrukowane;
        for (const mir::druk::TabelaRaportu* t : mir::druk::TabeleRaportu(::FormCreateWydruk().RichViewEdit1))
            for (int r = 1; r < t->rows(); ++r)
                for (const auto& a : t->KomorkaW(r, 4).akapity)
                    if (!a.tekst.isEmpty())
                        wydrukowane << a.tekst.section(QLatin1Char(','), 0, 0).toLongLong();
        EXPECT_EQ(wydrukowane, oczekiwane);
        EXPECT_LE(najwiecejWierszy, kWierszyCzesci + 1);
    }
}

// The reading connections slowed, so that reading the report's rows takes seconds.
int Zwolnij(void*)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 0;
}
int ZwolnijNowe(sqlite3* db, const char**, const sqlite3_api_routines*)
{
    sqlite3_progress_handler(db, 50, Zwolnij, nullptr);
    return SQLITE_OK;
}

// Another station saves while the report reads its rows (over every year and a station's over every year): each
// commit goes through, none waiting long for the read.
TEST_F(ProceduryWgNazw, ZapisInnejStacjiPodczasRaportu)
{
    // Some thousands of visits an hour apart at two stations, each with a procedure of one of five names.
    E(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < 2999) "
                     "insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, idstanowisko, KOSZT, nazwaWizyty) "
                     "select (select min(IDKARTY) from kartoteka) + i % 7, "
                     "strftime('%Y-%m-%d %H:%M:%S', '2021-01-01', '+' || i || ' hours'), 1 + i % 2, 0, 'Zabiegi' from n"));
    E(QStringLiteral("insert into procedury (ID_PROC_WIZYTA, IDPAC_PROC, nazwa_proc, typ_proc, cena_proc, cena_proc_gr) "
                     "select IDWIZYTY, IDKARTYWIZYTY, 'Zabieg ' || (IDWIZYTY % 5), 0, 10, 0 from wizyty "
                     "where nazwaWizyty = 'Zabiegi'"));
    const int pacjent = S(QStringLiteral("select IDKARTY from kartoteka where NAZWISKO = 'Sowa'")).toInt();
    mir::DbConnection inne;
    ASSERT_TRUE(inne.Open(db().FileName(), db().Key(), false));
    // Well over a part's read, well under the whole read's.
    sqlite3_busy_timeout(inne.Handle(), 5000);
    // A station's visits are read by slices of their numbers, each its own statement, sized as the program sizes
    // them: the slowed connection makes each slice take far longer than on any machine.
    for (const int zakres : {kWszystkieStanowiska, 2}) {
        SCOPED_TRACE(zakres);
        int zapisy = 0, nieudane = 0;
        qint64 najdluzej = 0;
        QElapsedTimer odZapisu;
        db().ZamknijPolaczenieObok();
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(ZwolnijNowe));
        {
            mir::OknoPracy praca(QStringLiteral("Trwa przygotowanie zestawienia"));
            mir::UstawPodgladPracy([&](double) {
                if (!odZapisu.isValid() || odZapisu.elapsed() >= 200) {
                    QElapsedTimer t;
                    t.start();
                    if (!inne.Exec(QStringLiteral("update KARTOTEKA set TELEFON = ? where IDKARTY = ?"), {zapisy, pacjent}))
                        ++nieudane;
                    ++zapisy;
                    najdluzej = std::max(najdluzej, t.elapsed());
                    odZapisu.start();
                }
                return mir::TuraPodgladu::Brak;
            });
            PrzygotujZestawienieProcedur(::FormCreateWydruk(), Zadanie(zakres, false));
        }
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(ZwolnijNowe));
        db().ZamknijPolaczenieObok();
        EXPECT_GE(zapisy, 3);
        EXPECT_EQ(nieudane, 0);
        // The read's parts end within a fraction of a second; a loaded machine's second is given on top.
        EXPECT_LT(najdluzej, 2000);
        EXPECT_EQ(S(QStringLiteral("select TELEFON from KARTOTEKA where IDKARTY = ?"), {pacjent}).toInt(), zapisy - 1);
    }
}

}  // namespace
}  // namespace raporty_test
