/*
 * Gives each test its own encrypted database file and the means to run a patient search against
 * it. SetUp opens a copy of the template and adds the indexes; Wypelnij then inserts the people of
 * kOsoby and hangs visits, reservations and diagnosis rows on them by surname, so patients have to
 * go in first. Znajdz executes a ZapytaniePacjentow and returns surnames, checking on the way that
 * the matching count query agrees.
 */
#pragma once
// A copy of the program's upgraded database per test, with a small set of patients, visits, reservations and
// diagnosis rows that the searches are run against.
#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <QtCore/QVariant>

#include <memory>
#include <ostream>

#include "common/BazaZSzablonu.h"
#include "common/WypisTekstu.h"
#include "data/db/DbConnection.h"
#include "data/db/TADOQuery.h"
#include "patients/WyszukiwaniePacjentow.h"

// Stands in the global namespace because gtest looks for PrintTo in the namespace of the printed
// type; inside wyszukiwanie_test it could be missed.
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QLatin1Char('|')).toStdString() << ']'; }

namespace wyszukiwanie_test {

inline QByteArray Klucz() { return QByteArrayLiteral("klucz pacjentów"); }

/// One patient of the fixture.
struct Osoba {
    // Also the handle by which the fixture's methods find a patient, so two people must not share
    // one.
    const char* nazwisko;
    const char* imie;
    const char* pesel;
    const char* dataUr;
    // Some fields go into columns with quite different names: this one into ADRES, zoz into GRUPA
    // and jednostka into LekarzProwadzacy.
    const char* miejscowosc;
    const char* ulica;
    const char* numer;
    const char* telefon;
    const char* zoz;
    const char* karta;
    const char* notatki;
    const char* email;
    const char* jednostka;
    int archiwum;
    int kredyt;
};

// The fixture: surnames are unique, so a search is compared on the surnames it finds.
inline const Osoba kOsoby[] = {
    {"Nowak", "Anna", "80010112345", "1980-01-01", "Kraków", "Długa", "5", "600100200", "ZOZ Kraków", "N-1",
     "alergia na pyłki", "anna@poczta.pl", "Poradnia Bis", 0, 0},
    {"Nowakowski", "Jan", "75050512345", "1975-05-05", "Warszawa", "Krótka", "12a", "700800900", "ZOZ Wola", "N-2",
     "", "jan@firma.pl", "Szpital Miejski", 0, 50},
    {"Kowalska", "Maria", "90020254321", "1990-02-02", "Kraków", "Długa", "7", "601000000", "", "K-1", "",
     "", "", 0, 0},
    {"O'Brien", "Sean", "", "1970-03-03", "Dublin", "Main", "1", "", "", "O-1", "", "", "", 0, 0},
    {"Archiwalny", "Piotr", "60010100000", "1960-01-01", "Kraków", "Długa", "1", "", "", "A-1", "", "", "", 1, 10},
    {"Ab_c", "Ewa", "", "", "Łódź", "", "", "", "", "", "", "", "", 0, 0},
    {"Abxc", "Ewa", "", "", "Łódź", "", "", "", "", "", "", "", "", 0, 0},
    {"Ślusarz", "Łucja", "01234567890", "2001-03-04", "Gdańsk", "Zielona\\Boczna", "3", "", "", "S-1", "",
     "", "", 0, 0},
};

// The database belongs to a single test, so tests may change rows freely without affecting each
// other.
class BazaWyszukiwania : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString blad;
        ASSERT_TRUE(m_katalog.isValid());
        // The indexes below are created on the opened copy, so this has to come first; each
        // failure prints the database's own error text.
        ASSERT_TRUE(wspolne::OtworzKopieWzorca(db, Plik(), Klucz(), &blad)) << blad.toStdString();
        ASSERT_TRUE(UtworzIndeksDatyWizyty(db, &blad)) << blad.toStdString();
        ASSERT_TRUE(UtworzIndeksArchiwum(db, &blad)) << blad.toStdString();
    }

    QString Plik() const { return m_katalog.filePath(QStringLiteral("mirovel.db")); }
    void E(const QString& sql, const QVariantList& p = {}) { wspolne::Wykonaj(db, sql, p); }
    QVariant W(const QString& sql, const QVariantList& p = {}) { return wspolne::Wartosc(db, sql, p); }
    int Wstaw(const QString& sql, const QVariantList& p = {}) { return wspolne::WstawWiersz(db, sql, p); }
    // An empty text becomes NULL, so a person with no PESEL in kOsoby, such as Ab_c, is stored
    // without one and not with an empty string.
    static QVariant T(const char* t) { return *t ? QVariant(QString::fromUtf8(t)) : QVariant(); }

    // The values are bound by position, so their order must follow the fifteen column names above
    // them.
    int Pacjent(const Osoba& o)
    {
        return Wstaw(QStringLiteral("insert into kartoteka (NAZWISKO, IMIE, PESEL, dataUrodzenia, ADRES, ulica, ulicanumer,"
                                    " TELEFON, GRUPA, KARTA, NOTATKI, EMAIL, LekarzProwadzacy, archiwum, kredyt)"
                                    " values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                     {T(o.nazwisko), T(o.imie), T(o.pesel), T(o.dataUr), T(o.miejscowosc), T(o.ulica), T(o.numer),
                      T(o.telefon), T(o.zoz), T(o.karta), T(o.notatki), T(o.email), T(o.jednostka), o.archiwum,
                      o.kredyt});
    }
    // Relies on the patient being stored already and on the surname being unique.
    int Id(const char* nazwisko)
    {
        return W(QStringLiteral("select IDKARTY from kartoteka where NAZWISKO=?"), {QString::fromUtf8(nazwisko)}).toInt();
    }
    int Wizyta(const char* nazwisko, const char* data, const char* rozpoznanie = "", int stanowisko = 1)
    {
        return Wstaw(QStringLiteral("insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, rozpoznanie, idstanowisko) values (?,?,?,?)"),
                     {Id(nazwisko), QString::fromLatin1(data), T(rozpoznanie), stanowisko});
    }
    void Rezerwacja(const char* nazwisko, const char* start)
    {
        // Counts on across all tests of the process and gives keys rez-1, rez-2 and so on, so no
        // key repeats within a database.
        static int n = 0;
        E(QStringLiteral("insert into Schedules (KEYFIELD, ID_STANOWISKA, ID_PACJENTA, STARTTIME) values (?,?,?,?)"),
          {QStringLiteral("rez-%1").arg(++n), 1, Id(nazwisko), QString::fromLatin1(start)});
    }
    // typ decides whether the row counts as a diagnosis: Wypelnij uses 1000 and 1001 for diagnoses
    // and 5 for a plain procedure.
    void Rozpoznanie(const char* nazwisko, int typ, const char* kod)
    {
        E(QStringLiteral("insert into procedury (IDPAC_PROC, ID_PROC_WIZYTA, typ_proc, kod_procedury) values (?,?,?,?)"),
          {Id(nazwisko), -1, typ, QString::fromLatin1(kod)});
    }

    /// The whole fixture: patients, visits in March 2026, reservations in April, diagnosis rows.
    void Wypelnij()
    {
        for (const Osoba& o : kOsoby)
            Pacjent(o);
        Wizyta("Nowak", "2026-03-10 00:00:00", "J06.9 Ostre zakażenie");
        Wizyta("Kowalska", "2026-03-11 00:00:00", "I10");
        Wizyta("Nowakowski", "2026-03-12 00:00:00");
        Wizyta("Archiwalny", "2026-03-10 00:00:00", "J06.9");
        Rezerwacja("Kowalska", "2026-04-01 18:30:00");
        Rezerwacja("Nowak", "2026-04-02 08:00:00");
        // One minute before 1 April, a row for testing the edge of a date range.
        Rezerwacja("O'Brien", "2026-03-31 23:59:00");
        Rozpoznanie("O'Brien", 1001, "E11");
        // Lower case and with a subcode, next to the plain "E11" of O'Brien, so a search for the
        // code meets both spellings.
        Rozpoznanie("Ab_c", 1000, "e11.9");
        Rozpoznanie("Abxc", 5, "E11");  // a procedure row, not a diagnosis
    }

    /// The surnames the search finds, in its order; the count over the same condition must agree.
    QStringList Znajdz(const ZapytaniePacjentow& z)
    {
        // The list and the count are run with the same parameters, so the two statements must use
        // their placeholders in the same order.
        mir::TADOQuery q(&db);
        q.SetSQL(z.Sql());
        q.SetParams(z.Parametry);
        QStringList wynik;
        try {
            q.Open();
            for (q.First(); !q.Eof(); q.Next())
                wynik << q.FieldByName(QStringLiteral("NAZWISKO")).AsString();
        } catch (const std::exception& e) {
            // The error is recorded with the SQL that caused it and the method goes on, so the
            // count query still reports its own result.
            ADD_FAILURE() << z.Sql().toStdString() << ": " << e.what();
        }
        bool ok = false;
        const QVariant n = db.Scalar(z.SqlLiczby(), z.Parametry, &ok);
        EXPECT_TRUE(ok) << z.SqlLiczby().toStdString();
        EXPECT_EQ(n.toInt(), wynik.size()) << z.SqlLiczby().toStdString();
        return wynik;
    }

    // Declared before db, so the connection is destroyed first and the folder is deleted only when
    // the file is no longer held open.
    QTemporaryDir m_katalog;
    mir::DbConnection db;
};

}  // namespace wyszukiwanie_test
