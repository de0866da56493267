// The procedures report over many years, read one row at a time in the order of the procedures' names index, prints
// what the report printed when all its rows were read and sorted at once (as a short period's and a referring unit's
// still are), a station's part too: names that sort otherwise by their bytes than in the Polish order (Ł, ś, letter
// case), patients likewise within a day, prices stored as reals, missing or negative, a day stored as people type it,
// deleted rows left out. Its statement is served in order by the index the program makes after connecting, so that
// SQLite never sorts all the rows before giving the first.
#include "BazaRaportow.h"

#include <QtCore/QElapsedTimer>

#include "common/PodgladDoPdf.h"
#include "data/widgets/OknoPracy.h"
#include "print/TFormCreateWydruk.h"
#include "print/TabelaRaportu.h"
#include "shell/ui/PrzygotowanieBazy.h"
#include "stats/ZestawieniaKit.h"

#include <sqlcipher/sqlite3.h>

#include <atomic>
#include <chrono>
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
    /// The statement of the report `z` that reads the procedures, as run.
    QString ZapytanieRaportu(const ZadanieZestawienia& z)
    {
        Sledzac([&] { PrzygotujZestawienieProcedur(::FormCreateWydruk(), z); });
        for (const QString& s : sledzone)
            if (s.contains(QStringLiteral("order by procedury.nazwa_proc")))
                return s;
        return {};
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

// The statement over every year is served in the report's order by the names' index (made after connecting, also
// on a database that lacks it): SQLite sorts only one name's rows at a time, never all of them first. So is a
// station's part, alone or one of every station's: its visits are listed once from a visits' index, and
// only the procedures of those visits are looked up; the procedures are never read by that list (and then sorted).
TEST_F(ProceduryWgNazw, IndeksNazwBezSortowaniaCalosci)
{
    const auto plan = [this](const ZadanieZestawienia& z) {
        const QString sql = ZapytanieRaportu(z);
        EXPECT_FALSE(sql.isEmpty());
        return Plan(sql);
    };
    E(QStringLiteral("drop index procedury_nazwy"));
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
        bool listaWizyt;
    } kPrzypadki[] = {
        {"every station", Zadanie(kWszystkieStanowiska, false), false},
        {"every station, ICD-10", icd, false},
        {"one station", Zadanie(2, false), true},
        {"one station, ICD-10", stanowiskoIcd, true},
        {"a part per station", Zadanie(kKazdeStanowisko, false), true},
    };
    for (const auto& c : kPrzypadki) {
        SCOPED_TRACE(c.opis);
        const QString p = plan(c.z);
        const QStringList kroki = p.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_FALSE(kroki.isEmpty());
        EXPECT_TRUE(kroki.first().contains(QStringLiteral("COVERING INDEX procedury_nazwy"))) << p.toStdString();
        EXPECT_FALSE(p.contains(QStringLiteral("USE TEMP B-TREE FOR ORDER BY"))) << p.toStdString();
        EXPECT_EQ(p.contains(QStringLiteral("LIST SUBQUERY")), c.listaWizyt) << p.toStdString();
        // The list from an index alone, not the visits' long rows (an ICD-10 text is in those only).
        if (c.listaWizyt && c.z.Icd10.isEmpty())
            EXPECT_TRUE(p.contains(QStringLiteral("TABLE WIZYTY USING COVERING INDEX"))) << p.toStdString();
        EXPECT_FALSE(p.contains(QStringLiteral("PROCEDURY_MIR_ID_PROC_WIZYTA"))) << p.toStdString();
    }
    // A short period's visits are picked by their dates.
    const QString p = plan(Zadanie(kKazdeStanowisko, true));
    EXPECT_TRUE(p.contains(QStringLiteral("COVERING INDEX wizyty_raporty"))) << p.toStdString();
    EXPECT_FALSE(p.contains(QStringLiteral("procedury_nazwy"))) << p.toStdString();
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

}  // namespace
}  // namespace raporty_test
