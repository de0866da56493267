// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
// Patients imported from CSV files that Python's csv module wrote (UTF-8 with a byte-order mark, and CP1250
// through iconv; ";" and ","), checked in the database.
#include <gtest/gtest.h>

#include "patients/ImportDanych.h"
#include "patients/eksport/EksportBaza.h"

namespace {

using namespace mir::import;

// The import passes over the first line, so these labels are not matched with anything. Their
// order matters: it follows the PP_ field numbers, which lets Wszystkie link column i to field i.
const QStringList kNaglowek = {"Imię i nazwisko", "Nazwisko", "PESEL", "Kod", "Miejscowość", "Ulica", "Dom",
                               "Mieszkanie", "Telefon", "Oddział", "Uwagi"};

// Links every field to the column of the same number. The first name is cut at the blank, so "Anna
// Maria" is stored as "Anna".
PowiazaniaPacjenta Wszystkie()
{
    PowiazaniaPacjenta p;
    for (int i = 0; i < PP_Liczba; ++i)
        p.kolumna[i] = i;
    p.czesc[PP_Imie] = CzescPola::PrzedSpacja;
    return p;
}

class ImportPacjentow : public eksport_test::EksportBaza {
protected:
    // Takes the whole path of an import: read and decode the file, split it into lines, import
    // them. The read is checked with EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    WynikImportuPacjentow Importuj(const QString& plik, QChar sep, const PowiazaniaPacjenta& p,
                                   Unikatowosc u = Unikatowosc::Pesel)
    {
        QString tekst;
        EXPECT_TRUE(CzytajPlikImportu(plik, tekst));
        return ImportujPacjentow(*dm, LinieTekstu(tekst), sep, p, u);
    }
    // Reads a value as SQLite's quote() writes it: text in apostrophes, numbers bare, and NULL as
    // the word NULL, so a missing value differs from an empty text. The first argument is put into
    // the SQL as it stands, so expressions such as count(*) work too.
    QString Kolumna(const QString& kolumna, const QString& gdzie, const QVariantList& par = {})
    {
        return S(QStringLiteral("select ifnull(quote(%1),'') from kartoteka where %2").arg(kolumna, gdzie), par)
            .toString();
    }
    int Liczba() { return S(QStringLiteral("select count(*) from kartoteka")).toInt(); }
};

// The same two patients must be stored alike from all four files, whatever the encoding and
// separator.
TEST_F(ImportPacjentow, PowiazaniaWObuKodowaniachIObuSeparatorach)
{
    const struct {
        const char* nazwa;
        QChar sep;
        bool cp1250;
    } przypadki[] = {{"utf8_srednik", ';', false}, {"utf8_przecinek", ',', false}, {"cp1250_srednik", ';', true},
                     {"cp1250_przecinek", ',', true}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // Without this the patients of the previous case would still be there, and their PESELs
        // would get the new rows rejected.
        E(QStringLiteral("delete from kartoteka"));
        // The surname holds a semicolon and the remarks a comma and quotes, so each separator
        // occurs inside a quoted field in one of its files.
        const QString plik = PlikCSV(QString::fromLatin1(p.nazwa) + QStringLiteral(".csv"),
                                     {kNaglowek,
                                      {"Anna Maria", "Żółkiewska; z d. Nowak", "80010112340", "00-950", "Łódź",
                                       "Śliczna", "12", "3", "600 100 200", "07 Mazowiecki", "uwaga, \"ważna\""},
                                      {"Jan", "Kowalski", "123456789", "", "Kraków", "", "", "5", "", "", ""}},
                                     p.sep, p.cp1250);
        const WynikImportuPacjentow w = Importuj(plik, p.sep, Wszystkie());
        EXPECT_FALSE(w.blad);
        EXPECT_EQ(w.liczniki.rekordy, 2);
        EXPECT_EQ(w.liczniki.wstawione, 2);
        EXPECT_EQ(w.liczniki.odrzucone, 0);
        const QString anna = QStringLiteral("pesel='80010112340'");
        EXPECT_EQ(Kolumna("imie", anna), "'Anna'");
        EXPECT_EQ(Kolumna("Nazwisko", anna), "'Żółkiewska; z d. Nowak'");
        // The file has no birth date column; the date comes from the PESEL, whose first six digits
        // 800101 mean 1 January 1980.
        EXPECT_EQ(Kolumna("dataurodzenia", anna), "'01-01-1980'");
        EXPECT_EQ(Kolumna("kodpocztowy", anna), "'00-950'");
        EXPECT_EQ(Kolumna("adres", anna), "'Łódź'");
        EXPECT_EQ(Kolumna("ulica", anna), "'Śliczna'");
        EXPECT_EQ(Kolumna("ulicanumer", anna), "'12 / 3'");
        EXPECT_EQ(Kolumna("telefon", anna), "'600 100 200'");
        // Only the code before the blank is stored, although Wszystkie asks for no part of this
        // column.
        EXPECT_EQ(Kolumna("KodKasyChorych", anna), "'07'");
        EXPECT_EQ(Kolumna("notatki", anna), "'uwaga, \"ważna\"'");
        EXPECT_EQ(Kolumna("operator", anna), "'Adminstrator -> Import CSV'");
        // The card is the surname's first letter and a number. In the CP1250 files this also shows
        // that Ż was decoded before the letter was taken.
        EXPECT_EQ(Kolumna("prefixkarty || '|' || nrkarty || '|' || karta", anna), "'Ż|1|Ż-1'");
        // Joining with a NULL gives NULL, so this also proves that all three columns were filled.
        EXPECT_EQ(Kolumna("archiwum || kredyt || KARTA_STAN_B", anna), "'001'");
        // A nine-character PESEL gets "00" in front; it is not valid, so no birth date.
        const QString jan = QStringLiteral("pesel='00123456789'");
        EXPECT_EQ(Kolumna("Nazwisko", jan), "'Kowalski'");
        EXPECT_EQ(Kolumna("dataurodzenia", jan), "NULL");
        EXPECT_EQ(Kolumna("ulicanumer", jan), "'5'");
        // Numbers run separately for each letter: Jan is the second patient stored, but the first
        // under K.
        EXPECT_EQ(Kolumna("karta", jan), "'K-1'");
    }
}

// Under Unikatowosc::Pesel a row with ten characters or none in the PESEL is passed over and
// enters no counter, so four rows give two records. A PESEL already in the database is counted as
// rejected.
TEST_F(ImportPacjentow, DrugiImportOdrzucaWszystkoAKrotkiPeselJestPomijany)
{
    const QString plik = PlikCSV(QStringLiteral("p.csv"),
                                 {kNaglowek,
                                  {"Anna", "Nowak", "80010112340", "", "", "", "", "", "", "", ""},
                                  {"Ewa", "Nowak", "1234567890", "", "", "", "", "", "", "", ""},
                                  {"Jan", "Nowak", "", "", "", "", "", "", "", "", ""},
                                  {"Ola", "Nowak", "90020212347", "", "", "", "", "", "", "", ""}},
                                 ';');
    WynikImportuPacjentow w = Importuj(plik, ';', Wszystkie());
    EXPECT_EQ(w.liczniki.rekordy, 2);
    EXPECT_EQ(w.liczniki.wstawione, 2);
    // The rows passed over used up no card number. The inner select sorts first, so that the
    // numbers are joined in order.
    EXPECT_EQ(S(QStringLiteral("select group_concat(karta, ' ') from (select karta from kartoteka order by nrkarty)"))
                  .toString(),
              QStringLiteral("N-1 N-2"));
    w = Importuj(plik, ';', Wszystkie());
    EXPECT_EQ(w.liczniki.rekordy, 2);
    EXPECT_EQ(w.liczniki.wstawione, 0);
    EXPECT_EQ(w.liczniki.odrzucone, 2);
    EXPECT_EQ(Liczba(), 2);
}

// Under PeselLubDane a row without a usable PESEL is compared by name and address instead of being
// passed over. Only the second row, with the street Leśna, is new; the first repeats the stored
// Jan, and the last two repeat Ewa.
TEST_F(ImportPacjentow, DrugaUnikatowoscPorownujeDaneGdyBrakPeselu)
{
    Pacjent({{"IMIE", "Jan"}, {"NAZWISKO", "Nowak"}, {"ULICA", "Polna"}, {"ADRES", "Kraków"}});
    Pacjent({{"IMIE", "Ewa"}, {"NAZWISKO", "Lis"}, {"ADRES", "Kraków"}});  // no street stored
    const QString plik = PlikCSV(QStringLiteral("d.csv"),
                                 {kNaglowek,
                                  {"Jan", "Nowak", "", "", "Kraków", "Polna", "", "", "", "", ""},
                                  {"Jan", "Nowak", "", "", "Kraków", "Leśna", "", "", "", "", ""},
                                  {"Ewa", "Lis", "", "", "Kraków", "", "", "", "", "", ""},
                                  {"Ewa", "Lis", "1234567890", "", "Kraków", "", "", "", "", "", ""}},
                                 ',');
    const WynikImportuPacjentow w = Importuj(plik, ',', Wszystkie(), Unikatowosc::PeselLubDane);
    // The ten-digit PESEL of the last row counts as a record here, whereas under
    // Unikatowosc::Pesel it would not.
    EXPECT_EQ(w.liczniki.rekordy, 4);
    EXPECT_EQ(w.liczniki.wstawione, 1);
    EXPECT_EQ(w.liczniki.odrzucone, 3);
    // The new patient has no PESEL to be found by, so the street identifies the row.
    EXPECT_EQ(Kolumna("count(*)", QStringLiteral("ulica='Leśna' and KARTA_STAN_B=1")), "1");
    EXPECT_EQ(Liczba(), 3);
}

TEST_F(ImportPacjentow, SamNaglowekDajeZeraAPodgladNicNieZapisuje)
{
    const QString pusty = PlikCSV(QStringLiteral("n.csv"), {kNaglowek}, ';');
    WynikImportuPacjentow w = Importuj(pusty, ';', Wszystkie());
    EXPECT_EQ(w.liczniki.rekordy + w.liczniki.wstawione + w.liczniki.odrzucone, 0);

    const QString plik = PlikCSV(QStringLiteral("g.csv"),
                                 {kNaglowek,
                                  {"Anna", "Nowak", "80010112340", "", "", "", "", "", "", "", ""},
                                  {"Ewa", "Nowak", "90020212347", "", "", "", "", "", "", "", ""}},
                                 ';');
    QString tekst;
    ASSERT_TRUE(CzytajPlikImportu(plik, tekst));
    QStringList widziane;
    // The callback gets each patient with the birth date already worked out, before the row is
    // stored. Returning false ends the import there: Anna is not saved and Ewa is never shown.
    w = ImportujPacjentow(*dm, LinieTekstu(tekst), ';', Wszystkie(), Unikatowosc::Pesel,
                          [&](const WartosciPacjenta& x, const QString& data) {
                              widziane << x.pole[PP_Imie] + QLatin1Char('|') + data;
                              return false;  // Cancel after the first
                          });
    EXPECT_EQ(widziane, QStringList({"Anna|01-01-1980"}));
    EXPECT_EQ(Liczba(), 0);
}

// One surname is 101 characters long, one over the limit, so the database refuses the second row.
// The import then stops instead of going on to Ola.
TEST_F(ImportPacjentow, WierszOdrzuconyPrzezBazeKonczyImportAWczesniejszeZostaja)
{
    // The surname column holds at most 100 characters.
    const QString plik = PlikCSV(QStringLiteral("b.csv"),
                                 {kNaglowek,
                                  {"Anna", "Nowak", "80010112340", "", "", "", "", "", "", "", ""},
                                  {"Ewa", QString(101, QLatin1Char('x')), "90020212347", "", "", "", "", "", "", "", ""},
                                  {"Ola", "Lis", "75030312342", "", "", "", "", "", "", "", ""}},
                                 ';');
    const WynikImportuPacjentow w = Importuj(plik, ';', Wszystkie());
    EXPECT_TRUE(w.blad);
    // The PESEL tells the caller which row the database refused.
    EXPECT_EQ(w.peselBledu, QStringLiteral("90020212347"));
    // The refused row is counted as read, so records and stored rows differ by one; Ola was not
    // reached.
    EXPECT_EQ(w.liczniki.rekordy, 2);
    EXPECT_EQ(w.liczniki.wstawione, 1);  // stored rows only
    EXPECT_EQ(S(QStringLiteral("select group_concat(pesel) from kartoteka")).toString(), QStringLiteral("80010112340"));
    // Nothing stays locked: another statement can write at once.
    E(QStringLiteral("update kartoteka set telefon='1'"));
}

// The third line has two fields, but the PESEL is linked to column 2. This ends in an exception
// rather than in the result's blad, so the caller gets no counters, although Anna is already
// stored.
TEST_F(ImportPacjentow, BrakujacaKolumnaPrzerywaPoZapisieWczesniejszych)
{
    QString tekst = QStringLiteral("a;b;c\r\nAnna;Nowak;80010112340\r\nEwa;Lis\r\n");
    PowiazaniaPacjenta p;
    p.kolumna[PP_Imie] = 0;
    p.kolumna[PP_Nazwisko] = 1;
    p.kolumna[PP_Pesel] = 2;
    EXPECT_THROW(ImportujPacjentow(*dm, LinieTekstu(tekst), ';', p, Unikatowosc::Pesel), BrakPolaWiersza);
    EXPECT_EQ(Liczba(), 1);
    // A write right after the exception must succeed, so the import may not leave a transaction
    // open when it is thrown out of.
    E(QStringLiteral("update kartoteka set telefon='1'"));
}

TEST_F(ImportPacjentow, CytowanePoleZLiniaNaDwaWiersze)
{
    // The patients file is read line by line: a quoted value over a line break makes two rows.
    const QString tekst =
        QStringLiteral("i;n;p\r\nAnna;\"Nowak\r\nKowalska\";80010112340\r\nOla;Lis;75030312342\r\n");
    PowiazaniaPacjenta p;
    p.kolumna[PP_Imie] = 0;
    p.kolumna[PP_Nazwisko] = 1;
    p.kolumna[PP_Pesel] = 2;
    // The first row ends at the line break as Anna and an opened Nowak, two fields, so column 2 is
    // missing and the exception comes before Ola's good row.
    EXPECT_THROW(ImportujPacjentow(*dm, LinieTekstu(tekst), ';', p, Unikatowosc::Pesel), BrakPolaWiersza);
}

}  // namespace
