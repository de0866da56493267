#pragma once
// The one generated database the benchmarks share: the program's whole schema (the template brought up to
// date by the upgrade, with the indexes the program makes after it) with 100,000 patients (every column of
// `kartoteka` filled), 1,000,000 visits with their dates, work stations, costs, diagnoses, referring units
// (a few dozen, some missing or empty) and medical-event statuses and kinds, about a million procedure and
// diagnosis rows of those visits with their prices, five work stations (four of them reporting medical
// events), 200,000 reservations with stations, statuses and prices, and 5,000 loyalty cards with their point
// transactions (fifty times fewer of each with MIR_BENCH_MALA_BAZA). Made once and kept in
// the build folder; each run works on a copy of its own (on a RAM disk when there is one, so that the
// machine's disk does not set the figures).
#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QList>
#include <QtCore/QLockFile>
#include <QtCore/QRandomGenerator>
#include <QtCore/QStandardPaths>
#include <QtCore/QStringList>
#include <cstdio>
#include <utility>
#include <sqlcipher/sqlite3.h>

#include "common/BazaZSzablonu.h"
#include "data/db/DbConnection.h"
#include "shell/ui/PrzygotowanieBazy.h"

namespace bench {

/// MIR_BENCH_MALA_BAZA set (not "0"): a database fifty times smaller, made and kept beside the large one, for
/// the test run that goes through every benchmark once to see that each still runs; the figures are the large
/// database's.
inline bool MalaBaza()
{
    static const bool mala = qEnvironmentVariableIsSet("MIR_BENCH_MALA_BAZA") &&
                             qgetenv("MIR_BENCH_MALA_BAZA") != "0";
    return mala;
}
inline int Rozmiar(int duzy) { return MalaBaza() ? duzy / 50 : duzy; }

inline const int kPacjenci = Rozmiar(100000);
inline const int kWizyty = Rozmiar(1000000);
inline const int kRezerwacje = Rozmiar(200000);
inline const int kProcedury = Rozmiar(1000000);
inline const int kKarty = Rozmiar(5000);
inline const int kTransakcjeKart = Rozmiar(25000);
inline constexpr int kJednostkiKierujace = 40;
inline const QByteArray kKluczDanych = QByteArrayLiteral("Haslo-Testowe_1");
// Raised whenever what is generated changes, so that an older cached file is made again.
inline constexpr int kWersjaDanych = 7;
inline constexpr int kStanowiska = 5;

namespace szczegoly {

inline const char* const kNazwiska[] = {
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
inline const char* const kImiona[] = {"Anna", "Maria", "Katarzyna", "Małgorzata", "Agnieszka", "Barbara", "Ewa",
                                      "Krystyna", "Elżbieta", "Zofia", "Jan", "Andrzej", "Piotr", "Krzysztof",
                                      "Stanisław", "Tomasz", "Paweł", "Józef", "Marcin", "Łukasz", "Michał",
                                      "Grzegorz", "Jerzy", "Tadeusz", "Żaneta"};

inline const char* const kRozpoznania[] = {"J01 Ostre zapalenie zatok", "J06 Ostre zakażenie górnych dróg oddechowych",
                                           "I10 Nadciśnienie samoistne", "E11 Cukrzyca typu 2", "M54 Bóle grzbietu",
                                           "K29 Zapalenie żołądka", "Z00 Badanie ogólne", "H10 Zapalenie spojówek"};
inline const char* const kProceduryNazwy[][2] = {{"89.00", "Porada lekarska"}, {"99.23", "Iniekcja"},
                                                  {"93.57", "Opatrunek"}, {"88.76", "USG jamy brzusznej"},
                                                  {"89.52", "EKG"}, {"90.59", "Badanie krwi"}};
// Kinds of loyalty-card transactions as the card window books them.
inline const int kTypyTransakcji[] = {10, 20, 20, 20, 30, 40, 50, 1000, 1010, 1020, 1030};

struct Kolumna {
    QByteArray nazwa, typ;
    int dlugosc = 0;  // VARCHAR(n)
    bool klucz = false;
};

inline std::vector<Kolumna> Kolumny(sqlite3* db, const char* tabela)
{
    std::vector<Kolumna> w;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, (QByteArray("PRAGMA table_info(") + tabela + ")").constData(), -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW) {
        Kolumna k;
        k.nazwa = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        k.typ = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(s, 2))).toUpper();
        k.klucz = sqlite3_column_int(s, 5) > 0;
        const int od = int(k.typ.indexOf('('));
        if (od >= 0)
            k.dlugosc = k.typ.mid(od + 1, k.typ.indexOf(')') - od - 1).toInt();
        w.push_back(k);
    }
    sqlite3_finalize(s);
    return w;
}

inline QByteArray Data(QRandomGenerator& los, int odRoku, int lat, bool zGodzina)
{
    char b[24];
    std::snprintf(b, sizeof b, "%04d-%02d-%02d %02d:%02d:00", odRoku + los.bounded(lat), 1 + los.bounded(12),
                  1 + los.bounded(28), zGodzina ? 7 + los.bounded(12) : 0, zGodzina ? 15 * los.bounded(4) : 0);
    return b;
}

/// A reservation's start and end, "yyyy-MM-dd HH:mm:ss": the start a quarter hour of a working day, the end
/// 15 to 120 minutes later on the same day, so that no reservation ends before it starts.
inline std::pair<QByteArray, QByteArray> CzasRezerwacji(QRandomGenerator& los)
{
    const QByteArray start = Data(los, 2020, 8, true);  // 07:00 to 18:45
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    const QDateTime koniec = QDateTime::fromString(QString::fromLatin1(start), format).addSecs(15 * 60 * (1 + los.bounded(8)));
    return {start, koniec.toString(format).toLatin1()};
}

// Fills `ile` rows of `tabela`, every column but an integer key: `wlasna` gives a column's value when it
// knows one (true), else the column's type decides.
template <typename F>
bool Wypelnij(sqlite3* db, const char* tabela, int ile, QRandomGenerator& los, F wlasna, QString* blad)
{
    std::vector<Kolumna> kolumny;
    for (const Kolumna& k : Kolumny(db, tabela))
        if (!(k.klucz && k.typ == "INTEGER"))
            kolumny.push_back(k);
    QByteArray sql = QByteArray("INSERT INTO ") + tabela + " (";
    for (size_t i = 0; i < kolumny.size(); ++i)
        sql += (i ? "," : "") + QByteArray("\"") + kolumny[i].nazwa + "\"";
    sql += ") VALUES (" + QByteArray("?,").repeated(int(kolumny.size())).chopped(1) + ")";
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr) != SQLITE_OK) {
        *blad = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    for (int n = 0; n < ile; ++n) {
        for (int i = 0; i < int(kolumny.size()); ++i) {
            const Kolumna& k = kolumny[size_t(i)];
            QByteArray t;
            qint64 liczba = 0;
            double rzecz = 0;
            char rodzaj = 't';
            if (!wlasna(n, k.nazwa.toUpper(), t, liczba, rodzaj)) {
                if (k.typ.contains("INT") || k.typ.contains("LOGICAL") || k.typ.contains("BOOL")) {
                    rodzaj = 'i';
                    liczba = los.bounded(100);
                } else if (k.typ.contains("DATE") || k.typ.contains("TIME")) {
                    t = Data(los, 2000, 25, false);
                } else if (k.typ.contains("REAL") || k.typ.contains("FLOA") || k.typ.contains("DOUB")) {
                    rodzaj = 'r';
                    rzecz = los.bounded(10000) / 100.0;
                } else {
                    t = "Tekst " + k.nazwa + " " + QByteArray::number(los.bounded(1000));
                }
            }
            if (rodzaj == 't' && k.dlugosc > 0)
                t = QString::fromUtf8(t).left(k.dlugosc).toUtf8();
            if (rodzaj == 'i')
                sqlite3_bind_int64(s, i + 1, liczba);
            else if (rodzaj == 'r')
                sqlite3_bind_double(s, i + 1, rzecz);
            else if (rodzaj == 'n')
                sqlite3_bind_null(s, i + 1);
            else
                sqlite3_bind_text(s, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
        if (sqlite3_step(s) != SQLITE_DONE) {
            *blad = QString::fromUtf8(tabela) + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db));
            sqlite3_finalize(s);
            return false;
        }
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    return true;
}

inline bool Generuj(const QString& plik, QString* blad)
{
    const QString wzorzec = wspolne::WzorzecBazy(kKluczDanych, blad);
    if (wzorzec.isEmpty())
        return false;
    // A generation stopped half-way leaves its journal, which the fresh copy would be rolled back with.
    QFile::remove(plik);
    QFile::remove(plik + QStringLiteral("-journal"));
    if (!QFile::copy(wzorzec, plik)) {
        *blad = QStringLiteral("cannot copy the template to ") + plik;
        return false;
    }
    mir::DbConnection db;
    if (!db.Open(plik, kKluczDanych, false, blad) || !db.Begin(blad))
        return false;
    sqlite3* h = db.Handle();
    QRandomGenerator los(12345);
    // The stations first: the visits name them. The last one does not report medical events.
    QList<qint64> stanowiska;
    for (int n = 0; n < kStanowiska; ++n) {
        if (!db.Exec(QStringLiteral("INSERT INTO STANOWISKA (NAZWA, NAZWA_LEKARZA, ZMRaportuj, typ_sta, STATUS) "
                                    "VALUES (?, ?, ?, 0, 'Tak')"),
                     {QStringLiteral("Gabinet %1").arg(n + 1), QStringLiteral("lek. Lekarz %1").arg(n + 1),
                      n + 1 < kStanowiska ? 1 : 0},
                     blad))
            return false;
        stanowiska << db.LastInsertId();
    }
    QByteArray nazwisko;  // of the row being made: the card columns follow it
    const bool ok =
        Wypelnij(h, "kartoteka", kPacjenci, los,
                 [&](int n, const QByteArray& k, QByteArray& t, qint64& i, char& r) {
                     if (k == "NAZWISKO")
                         t = nazwisko = kNazwiska[los.bounded(int(std::size(kNazwiska)))];
                     else if (k == "IMIE")
                         t = kImiona[los.bounded(int(std::size(kImiona)))];
                     else if (k == "PESEL")
                         t = QByteArray::number(10000000000LL + n * 7919LL % 89999999999LL);
                     else if (k == "ARCHIWUM")
                         r = 'i', i = los.bounded(20) == 0 ? 1 : 0;
                     else if (k == "KARTA")
                         t = QString::fromUtf8(nazwisko).left(1).toUtf8() + "-" + QByteArray::number(n + 1);
                     else if (k == "PREFIXKARTY")
                         t = QString::fromUtf8(nazwisko).left(1).toUtf8();
                     else if (k == "NRKARTY")
                         r = 'i', i = n + 1;
                     else if (k == "DATAURODZENIA") {
                         const QByteArray d = Data(los, 1930, 90, false);  // kept as the form writes it
                         t = d.mid(8, 2) + "-" + d.mid(5, 2) + "-" + d.left(4);
                     }
                     else
                         return false;
                     return true;
                 },
                 blad) &&
        Wypelnij(h, "wizyty", kWizyty, los,
                 [&](int, const QByteArray& k, QByteArray& t, qint64& i, char& r) {
                     if (k == "IDKARTYWIZYTY")
                         r = 'i', i = 1 + los.bounded(kPacjenci);
                     else if (k == "DATAWIZYTY")
                         t = Data(los, 2007, 20, true);  // up to this year, so recent periods have visits
                     else if (k == "OPIS")
                         t = "Wizyta kontrolna, bez zmian. Zalecenia jak poprzednio.";
                     else if (k == "IDSTANOWISKO")
                         r = 'i', i = stanowiska[los.bounded(int(stanowiska.size()))];
                     else if (k == "ZMSTATUS") {
                         // Mostly reported; the waiting, withdrawn and archived ones, and a few outside the
                         // statuses the program knows.
                         static const int kStatusy[20] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 2, 2, 3, 10, 100, 5};
                         r = 'i', i = kStatusy[los.bounded(20)];
                     } else if (k == "ZMTYPZDARZENIA") {
                         const int x = los.bounded(20);
                         t = x == 0 ? QByteArray("nie dotyczy") : x == 1 ? QByteArray() : QByteArray("4 Porada");
                     } else if (k == "ZMPAYOR")
                         r = 'i', i = los.bounded(3);
                     else if (k == "ZMNFZODDZIAL")
                         t = "07 - Mazowiecki";
                     else if (k == "JEDKIER") {
                         // A few dozen units; some visits have none, stored missing or empty.
                         const int x = los.bounded(kJednostkiKierujace + 6);
                         if (x >= kJednostkiKierujace + 2)
                             r = 'n';
                         else if (x >= kJednostkiKierujace)
                             t = QByteArray();
                         else
                             t = "Poradnia Rejonowa nr " + QByteArray::number(x + 1);
                     } else if (k == "ROZPOZNANIE")
                         t = kRozpoznania[los.bounded(int(std::size(kRozpoznania)))];
                     else if (k == "KOSZT")
                         r = 'i', i = los.bounded(20) == 0 ? 0 : 50 + los.bounded(250);
                     else
                         return false;
                     return true;
                 },
                 blad) &&
        Wypelnij(h, "Schedules", kRezerwacje, los,
                 [&, wiersz = -1, czas = std::pair<QByteArray, QByteArray>()](
                     int n, const QByteArray& k, QByteArray& t, qint64& i, char& r) mutable {
                     if (k == "KEYFIELD")
                         t = "R" + QByteArray::number(n);
                     else if (k == "ID_PACJENTA")
                         r = 'i', i = 1 + los.bounded(kPacjenci);
                     else if (k == "STARTTIME" || k == "ENDTIME") {
                         // Drawn once a row, whichever of the two columns comes first.
                         if (wiersz != n) {
                             wiersz = n;
                             czas = CzasRezerwacji(los);
                         }
                         t = k == "STARTTIME" ? czas.first : czas.second;
                     }
                     else if (k == "ID_STANOWISKA")
                         r = 'i', i = stanowiska[los.bounded(int(stanowiska.size()))];
                     else if (k == "STATUS")
                         r = 'i', i = los.bounded(6);
                     else if (k == "CENA")
                         r = 'i', i = 50 + los.bounded(250);
                     else
                         return false;
                     return true;
                 },
                 blad);
    // The visits' ids as the table gave them, for the procedures and the cards' rows that name them.
    const qint64 pierwszaWizyta = ok ? db.Scalar(QStringLiteral("SELECT min(IDWIZYTY) FROM wizyty")).toLongLong() : 0;
    // A row's own choices, made when its first column is asked for: the columns come in the table's order.
    int wiersz = -1, rodzaj = 0, pozycja = 0;
    const auto nowyWiersz = [&](int n) {
        if (n == wiersz)
            return;
        wiersz = n;
        rodzaj = los.bounded(7) == 0 ? 1 : 0;  // 0 a procedure, 1 a diagnosis
        pozycja = los.bounded(int(rodzaj ? std::size(kRozpoznania) : std::size(kProceduryNazwy)));
    };
    const bool okProcedury =
        ok &&
        Wypelnij(h, "procedury", kProcedury, los,
                 [&](int n, const QByteArray& k, QByteArray& t, qint64& i, char& r) {
                     nowyWiersz(n);
                     if (k == "ID_PROC_WIZYTA")
                         // Randomly spread: some visits have none, some several.
                         r = 'i', i = pierwszaWizyta + los.bounded(kWizyty);
                     else if (k == "IDPAC_PROC")
                         r = 'i', i = 0;  // the visit's patient, set below
                     else if (k == "TYP_PROC")
                         r = 'i', i = rodzaj ? 1000 + los.bounded(2) : los.bounded(2);
                     else if (k == "NAZWA_PROC")
                         t = rodzaj ? QByteArray(kRozpoznania[pozycja]).mid(4) : QByteArray(kProceduryNazwy[pozycja][1]);
                     else if (k == "KOD_PROCEDURY")
                         t = rodzaj ? QByteArray(kRozpoznania[pozycja]).left(3) : QByteArray(kProceduryNazwy[pozycja][0]);
                     else if (k == "CENA_PROC")
                         r = 'i', i = rodzaj ? 0 : 20 + los.bounded(180);
                     else if (k == "CENA_PROC_GR")
                         r = 'i', i = rodzaj ? 0 : los.bounded(100);
                     else if (k == "DOTYCZY")
                         t = QByteArray();
                     else
                         return false;
                     return true;
                 },
                 blad) &&
        // Cards of every twentieth patient, numbered as the card window binds them.
        Wypelnij(h, "karty", kKarty, los,
                 [&](int n, const QByteArray& k, QByteArray& t, qint64& i, char& r) {
                     if (k == "ID_PAC_KAR")
                         r = 'i', i = 1 + n * (kPacjenci / kKarty);
                     else if (k == "K_NUMER")
                         t = "KSK" + QByteArray::number(100000 + n);
                     else
                         return false;
                     return true;
                 },
                 blad);
    const qint64 pierwszaKarta = okProcedury ? db.Scalar(QStringLiteral("SELECT min(id_karty) FROM karty")).toLongLong() : 0;
    int kartaTransakcji = 0;
    wiersz = -1;
    const bool okKarty =
        okProcedury &&
        db.Exec(QStringLiteral("UPDATE procedury SET IDPAC_PROC = (SELECT IDKARTYWIZYTY FROM wizyty "
                               "WHERE IDWIZYTY = ID_PROC_WIZYTA)"),
                blad) &&
        Wypelnij(h, "karty_trans", kTransakcjeKart, los,
                 [&](int n, const QByteArray& k, QByteArray& t, qint64& i, char& r) {
                     if (n != wiersz) {
                         wiersz = n;
                         kartaTransakcji = los.bounded(kKarty);
                     }
                     if (k == "ID_KT_KARTY")
                         r = 'i', i = pierwszaKarta + kartaTransakcji;
                     else if (k == "ID_KT_PAC")
                         r = 'i', i = 1 + kartaTransakcji * (kPacjenci / kKarty);
                     else if (k == "KT_TYP")
                         r = 'i', i = kTypyTransakcji[los.bounded(int(std::size(kTypyTransakcji)))];
                     else if (k == "KT_PUNKTY")
                         r = 'i', i = 1 + los.bounded(50);
                     else if (k == "KT_DATA")
                         t = Data(los, 2015, 12, false);
                     else if (k == "KT_UWAGI")
                         t = los.bounded(3) == 0 ? QByteArray("Wizyta kontrolna") : QByteArray();
                     else if (k == "KP_PODPIS")
                         t = los.bounded(2) == 0 ? QByteArray("Rejestracja") : QByteArray();
                     else
                         return false;
                     return true;
                 },
                 blad);
    if (!okKarty) {
        db.Rollback();
        return false;
    }
    if (!db.Commit(blad))
        return false;
    mir::UtworzIndeksyProgramu(db);
    db.Exec(QStringLiteral("CREATE TABLE IF NOT EXISTS dane_testowe (wersja INTEGER)"));
    return db.Exec(QStringLiteral("INSERT INTO dane_testowe VALUES (%1)").arg(kWersjaDanych), blad);
}

}  // namespace szczegoly

/// A fresh copy of the generated database (generated first when the build folder has none or an older
/// one), as a file the caller may change; empty with the reason in `*blad` on failure.
inline QString KopiaDanychTestowych(QString* blad)
{
    const QString wzor = MalaBaza() ? QStringLiteral(MIR_BUILD_DIR "/tests/bench/dane_testowe_mala.db")
                                    : QStringLiteral(MIR_BUILD_DIR "/tests/bench/dane_testowe.db");
    QDir().mkpath(QFileInfo(wzor).path());
    // Benchmark programs started side by side (the test run) make the file once: the others wait for it.
    QLockFile blokada(wzor + QStringLiteral(".blokada"));
    blokada.setStaleLockTime(0);
    if (!blokada.lock()) {
        *blad = QStringLiteral("cannot lock ") + wzor;
        return {};
    }
    bool aktualny = false;
    if (QFileInfo::exists(wzor)) {
        mir::DbConnection db;
        aktualny = db.Open(wzor, kKluczDanych, false) &&
                   db.Scalar(QStringLiteral("SELECT max(wersja) FROM dane_testowe")).toInt() == kWersjaDanych;
    }
    if (!aktualny) {
        std::fprintf(stderr, "Generating %s ...\n", qPrintable(wzor));
        const QString nowy = wzor + QStringLiteral(".nowy");
        if (!szczegoly::Generuj(nowy, blad))
            return {};
        QFile::remove(wzor);
        QFile::rename(nowy, wzor);
    }
    const QString katalog = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    const QString kopia = katalog + QStringLiteral("/mir_bench_%1.db").arg(QCoreApplication::applicationPid());
    QFile::remove(kopia);
    if (!QFile::copy(wzor, kopia)) {
        *blad = QStringLiteral("cannot copy ") + wzor;
        return {};
    }
    QFile::setPermissions(kopia, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // What the program does after every connection (its indexes are in the file already): a file made by an
    // older build is brought to what this one makes.
    mir::DbConnection db;
    if (!db.Open(kopia, kKluczDanych, false, blad))
        return {};
    mir::UtworzIndeksyProgramu(db);
    return kopia;
}

}  // namespace bench
