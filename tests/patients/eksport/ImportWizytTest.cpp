// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
// Visits imported from CSV files (written by Python's csv module) for patients found by PESEL, their
// deletion, and the PDF files turned into patients with a visit and a document.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <gtest/gtest.h>

#include "data/util/Pliki.h"
#include "patients/ImportDanych.h"
#include "patients/eksport/EksportBaza.h"

namespace {

using namespace mir::import;

// Fixture over the export tests' database. Importuj takes the same path as a real import: read the
// file to text, cut the text into lines, join the lines into visit records, then hand the records
// with a separator and the column bindings to ImportujWizyty.
class ImportWizyt : public eksport_test::EksportBaza {
protected:
    WynikImportuWizyt Importuj(const QString& plik, QChar sep, const PowiazaniaWizyty& p)
    {
        QString tekst;
        // A failed read is recorded but does not stop the helper, so the import below still runs
        // on whatever text was read and its own expectations may fail as well.
        EXPECT_TRUE(CzytajPlikImportu(plik, tekst));
        return ImportujWizyty(*dm, PodzielNaRekordyWizyt(LinieTekstu(tekst)), sep, p);
    }
    // Binds field i to column i for the whole PW_ range. This is right only for files whose
    // columns stand in the order of that enumeration, as kNaglowekWizyt has them; a new PW_ value
    // needs a matching column there.
    static PowiazaniaWizyty Kolejno()
    {
        PowiazaniaWizyty p;
        for (int i = 0; i < PW_Liczba; ++i)
            p.kolumna[i] = i;
        return p;
    }
    // The condition is pasted into the SQL as text, so callers pass literal SQL. The default 1=1
    // counts the whole table.
    int Wizyty(const QString& gdzie = QStringLiteral("1=1"))
    {
        return S(QStringLiteral("select count(*) from wizyty where ") + gdzie).toInt();
    }
};

// The order matters, not the wording: Kolejno binds by position, so PESEL has to stay at index 2
// and the date at index 1.
const QStringList kNaglowekWizyt = {"Nazwa", "Data", "PESEL", "ICD", "Rozpoznanie", "Zalecenia", "Recepta", "Opis"};

TEST_F(ImportWizyt, WizytyPacjentowZPeselemIDaty)
{
    const int anna = Pacjent({{"IMIE", "Anna"}, {"NAZWISKO", "Nowak"}, {"PESEL", "80010112340"}});
    // Five records, three outcomes. Porada and Kontrola match Anna's PESEL; Obcy has a well-formed
    // PESEL that no patient has; the last two kinds are malformed: a month of one digit in
    // 17.5.2023 and a PESEL of ten digits.
    const QString plik =
        PlikCSV(QStringLiteral("w.csv"),
                {kNaglowekWizyt,
                 {"Porada", "2023-05-17", "80010112340", "J45\nJ30", "astma\noskrzelowa", "spacery", "Rp. X",
                  "pierwsza\ndruga\ntrzecia"},
                 {"Kontrola", "17.05.2023", "80010112340", "", "", "", "", ""},
                 {"Zła data", "17.5.2023", "80010112340", "", "", "", "", ""},
                 {"Obcy", "2023-05-18", "90020212347", "", "", "", "", ""},
                 {"Krótki", "2023-05-18", "8001011234", "", "", "", "", ""}},
                ';');
    const WynikImportuWizyt w = Importuj(plik, ';', Kolejno());
    EXPECT_TRUE(w.bledy.isEmpty()) << w.bledy.join('|').toStdString();
    // Malformed records are skipped before counting and leave no message: 5 records less the bad
    // date and the short PESEL give 3. Of these, 2 are inserted and Obcy is the 1 rejected.
    EXPECT_EQ(w.liczniki.rekordy, 3);
    EXPECT_EQ(w.liczniki.wstawione, 2);
    EXPECT_EQ(w.liczniki.odrzucone, 1);
    // Both visits must match one date text, though the file gives it once as 2023-05-17 and once
    // as 17.05.2023. The other conditions pin the values that an imported visit gets without any
    // column in the file, idstanowisko=-99 among them, by which the deletion later finds it.
    EXPECT_EQ(Wizyty(QStringLiteral("idkartywizyty=%1 and idstanowisko=-99 and idrejestracji=-1 and koszt=0 and "
                                    "typ_wizyty=0 and LiczbaPunktow=0 and numer_badania is null and "
                                    "wynik_badania is null and datawizyty='2023-05-17 00:00:00'")
                         .arg(anna)),
              2);
    // Line breaks inside a field go in as \n and are stored as \r\n.
    EXPECT_EQ(S(QStringLiteral("select opis from wizyty where NazwaWizyty='Porada'")).toString(),
              QStringLiteral("pierwsza\r\ndruga\r\ntrzecia"));
    // Column names cross over here: the ICD codes go to rozpoznanie, while the file's Rozpoznanie
    // text goes to rozpoznania_user. Swapping the two bindings would still import without an
    // error.
    EXPECT_EQ(S(QStringLiteral("select rozpoznanie || '|' || rozpoznania_user || '|' || zalecenia || '|' || recepta "
                               "from wizyty where NazwaWizyty='Porada'"))
                  .toString(),
              QStringLiteral("J45\r\nJ30|astma\r\noskrzelowa|spacery|Rp. X"));
}

TEST_F(ImportWizyt, SeparatorWCudzyslowiePrzesuwaPola)
{
    Pacjent({{"IMIE", "Anna"}, {"NAZWISKO", "Nowak"}, {"PESEL", "80010112340"}});
    // Python quotes the name because it holds the separator; the cutter drops those quotes.
    const QString plik = PlikCSV(QStringLiteral("s.csv"),
                                 {kNaglowekWizyt, {"Porada; kontrola", "2023-05-17", "80010112340", "", "", "", "", ""}},
                                 ';');
    // The cut gives "Porada", " kontrola", "2023-05-17", "80010112340", so each value after the
    // name stands one column further right than its binding.
    const WynikImportuWizyt w = Importuj(plik, ';', Kolejno());
    // "2023-05-17" lands in the PESEL binding: the record is skipped.
    EXPECT_EQ(w.liczniki.rekordy, 0);
    EXPECT_EQ(Wizyty(), 0);
}

TEST_F(ImportWizyt, PustaLiniaKonczyImportKomunikatami)
{
    Pacjent({{"PESEL", "80010112340"}, {"NAZWISKO", "Nowak"}});
    const QString tekst = QStringLiteral("Nazwa;Data;PESEL\r\nPorada;2023-05-17;80010112340\r\n\r\nB;2023-05-18;80010112340\r\n");
    // Just three fields are bound; the others keep the default of PowiazaniaWizyty, and the first
    // record goes in without them.
    PowiazaniaWizyty p;
    p.kolumna[PW_Nazwa] = 0;
    p.kolumna[PW_Data] = 1;
    p.kolumna[PW_Pesel] = 2;
    const WynikImportuWizyt w = ImportujWizyty(*dm, PodzielNaRekordyWizyt(LinieTekstu(tekst)), ';', p);
    // The empty third line cannot supply column 1, the one bound to the date. The import reports
    // this and ends there, so the valid record B after it is not inserted.
    EXPECT_EQ(w.bledy, QStringList({"Brak wpisu o indeksie: 1", "Linia z błędem: \n", "Problem z analizą linii: 51"}));
    EXPECT_EQ(Wizyty(), 1);  // the record before stays
    E(QStringLiteral("update wizyty set koszt=1"));
}

TEST_F(ImportWizyt, OdrzuconaWizytaNieJestLiczonaJakoWstawiona)
{
    Pacjent({{"PESEL", "80010112340"}, {"NAZWISKO", "Nowak"}});
    // NazwaWizyty holds at most 200 characters.
    const QString plik = PlikCSV(QStringLiteral("d.csv"),
                                 {kNaglowekWizyt,
                                  {QString(201, QLatin1Char('n')), "2023-05-17", "80010112340", "", "", "", "", ""},
                                  {"Porada", "2023-05-18", "80010112340", "", "", "", "", ""}},
                                 ',');
    // A row refused by the database does not end the visit import: the 201-character name fails,
    // the next record still goes in. The record counter takes both, the inserted counter just the
    // stored one.
    const WynikImportuWizyt w = Importuj(plik, ',', Kolejno());
    EXPECT_EQ(w.liczniki.rekordy, 2);
    EXPECT_EQ(w.liczniki.wstawione, 1);
    EXPECT_EQ(Wizyty(), 1);
}

TEST_F(ImportWizyt, UsuwaTylkoZaimportowaneIZglaszaBlad)
{
    const int id = Pacjent({{"PESEL", "80010112340"}, {"NAZWISKO", "Nowak"}});
    // Two visits carry the import's mark -99 and one belongs to station 3, so a deletion that
    // ignored the mark would show in the counts.
    E(QStringLiteral("insert into wizyty (idkartywizyty, idstanowisko) values (?, -99), (?, -99), (?, 3)"), {id, id, id});
    // The trigger makes SQLite refuse the deletion, which gives a real database error without
    // damaging the table.
    E(QStringLiteral("create trigger nie_usuwaj before delete on wizyty begin select raise(abort, 'zablokowane'); end"));
    QString blad;
    // The failure has to come back as false with all three rows still present. Once the trigger is
    // gone the same call removes the two marked rows and leaves station 3's visit.
    EXPECT_FALSE(UsunZaimportowaneWizyty(db(), &blad));
    EXPECT_EQ(Wizyty(), 3);
    E(QStringLiteral("drop trigger nie_usuwaj"));
    EXPECT_TRUE(UsunZaimportowaneWizyty(db()));
    EXPECT_EQ(Wizyty(), 1);
    EXPECT_EQ(Wizyty(QStringLiteral("idstanowisko=3")), 1);
}

// Fixture for turning a PDF into a patient, a visit and a document row. It keeps the scans apart
// from the data folder, so a test can tell the source file from the copy the import makes.
class ImportPDF : public eksport_test::EksportBaza {
protected:
    void SetUp() override
    {
        EksportBaza::SetUp();
        dane = katalog.filePath(QStringLiteral("dane"));
        zrodla = katalog.filePath(QStringLiteral("skany"));
        // Just the data folder itself is made. Its "dokumentacja" subfolder is left to the import,
        // or to a test that wants it occupied.
        QDir().mkpath(dane);
        QDir().mkpath(zrodla);
    }
    // Writes a source file and returns its full path. The content is just a few bytes that look
    // like a PDF start; tests compare it byte for byte and nothing here parses it.
    QString Plik(const QString& nazwa, const QByteArray& tresc = QByteArrayLiteral("%PDF-1.4 test"))
    {
        const QString p = zrodla + QLatin1Char('/') + nazwa;
        wspolne::Zapisz(p, tresc);
        return p;
    }
    QString dane, zrodla;
};

TEST_F(ImportPDF, PacjentWizytaIDokument)
{
    const QString p = Plik(QStringLiteral("Kowalska-Nowak_Anna_01.02.1980.pdf"));
    // The file name carries the patient: surname, first name and birth date, parted by
    // underscores. The visit date is passed in, so the expected row does not depend on the day the
    // test runs.
    const WynikPlikuPDF w = ImportujPlikPDF(*dm, dane, QStringLiteral("Kowalska-Nowak_Anna_01.02.1980.pdf"), p, 7,
                                            QStringLiteral("Badanie"), QDate(2026, 12, 14));
    ASSERT_TRUE(w.ok) << w.komunikaty.join('|').toStdString();
    // The hyphen in the surname becomes a space, and the date 01.02.1980 is stored as 01-02-1980.
    // The closing 001 is three columns run together: archiwum 0, kredyt 0, KARTA_STAN_B 1.
    EXPECT_EQ(S(QStringLiteral("select Nazwisko||'|'||imie||'|'||dataurodzenia||'|'||karta||'|'||operator||'|'||"
                               "archiwum||kredyt||KARTA_STAN_B from kartoteka where idkarty=?"),
                {w.idPacjenta})
                  .toString(),
              QStringLiteral("Kowalska Nowak|Anna|01-02-1980|K-1|Adminstrator -> Import CSV|001"));
    // Station 7 and the name Badanie come from the call; the date gets a midnight time.
    EXPECT_EQ(S(QStringLiteral("select idkartywizyty||'|'||idstanowisko||'|'||idrejestracji||'|'||NazwaWizyty||'|'||"
                               "datawizyty||'|'||typ_wizyty||'|'||cast(LiczbaPunktow as integer) from wizyty where idwizyty=?"),
                {w.idWizyty})
                  .toString(),
              QStringLiteral("%1|7|-1|Badanie|2026-12-14 00:00:00|0|0").arg(w.idPacjenta));
    // The document row ties patient and visit together. Its nazwa drops the extension while
    // wartosc keeps it, since wartosc names the file in the documentation folder.
    EXPECT_EQ(S(QStringLiteral("select typ||'|'||IDPAC||'|'||ID_WYNIK_WIZYTA||'|'||nazwa||'|'||wartosc from wyniki")).toString(),
              QStringLiteral("4|%1|%2|Kowalska-Nowak_Anna_01.02.1980|Kowalska-Nowak_Anna_01.02.1980.pdf")
                  .arg(w.idPacjenta)
                  .arg(w.idWizyty));
    EXPECT_EQ(wspolne::Czytaj(dane + QStringLiteral("/dokumentacja/Kowalska-Nowak_Anna_01.02.1980.pdf")),
              QByteArrayLiteral("%PDF-1.4 test"));
    EXPECT_TRUE(QFile::exists(p));  // the caller moves it
}

TEST_F(ImportPDF, ZajetaNazwaWDokumentacjiDostajeNumer)
{
    // Another document already has this name. Overwriting it would put a new patient's scan under
    // an older record.
    wspolne::Zapisz(dane + QStringLiteral("/dokumentacja/Kowalski_Jan.pdf"), QByteArrayLiteral("cudzy"));
    const WynikPlikuPDF w = ImportujPlikPDF(*dm, dane, QStringLiteral("Kowalski_Jan.pdf"),
                                            Plik(QStringLiteral("Kowalski_Jan.pdf")), 1, QString());
    ASSERT_TRUE(w.ok);
    EXPECT_EQ(w.zapisanaNazwa, QStringLiteral("Kowalski_Jan_1.pdf"));
    EXPECT_EQ(wspolne::Czytaj(dane + QStringLiteral("/dokumentacja/Kowalski_Jan.pdf")), QByteArrayLiteral("cudzy"));
    // The row must hold the numbered name; with the original one it would point at the other
    // document.
    EXPECT_EQ(S(QStringLiteral("select wartosc from wyniki")).toString(), QStringLiteral("Kowalski_Jan_1.pdf"));
    // The name has no third part, so the birth date stays null and the import still succeeds.
    EXPECT_EQ(S(QStringLiteral("select ifnull(dataurodzenia,'-') from kartoteka")).toString(), QStringLiteral("-"));
}

TEST_F(ImportPDF, NazwaBezImieniaIZlaData)
{
    // Without underscores the whole stem becomes the surname and the first name stays empty. The
    // card prefix matches the surname's first character: 1-1 here, K-1 for Kowalska above.
    WynikPlikuPDF w = ImportujPlikPDF(*dm, dane, QStringLiteral("12345.pdf"), Plik(QStringLiteral("12345.pdf")), 1,
                                      QString());
    ASSERT_TRUE(w.ok);
    EXPECT_EQ(S(QStringLiteral("select Nazwisko||'|'||ifnull(imie,'')||'|'||prefixkarty||'|'||karta from kartoteka"))
                  .toString(),
              QStringLiteral("12345||1|1-1"));

    // A third part that is there but is no date fails the file, unlike a missing one. Neither a
    // patient nor a copy is left; the count of 1 is the patient from 12345.pdf.
    w = ImportujPlikPDF(*dm, dane, QStringLiteral("Nowak_Jan_wyniki.pdf"), Plik(QStringLiteral("Nowak_Jan_wyniki.pdf")),
                        1, QString());
    EXPECT_FALSE(w.ok);
    EXPECT_EQ(w.komunikaty, QStringList({"Wystąpił błąd podczas dodawania pacjenta!"}));
    EXPECT_EQ(S(QStringLiteral("select count(*) from kartoteka")).toInt(), 1);
    EXPECT_FALSE(QFile::exists(dane + QStringLiteral("/dokumentacja/Nowak_Jan_wyniki.pdf")));
}

TEST_F(ImportPDF, NieudanaKopiaNieZostawiaWierszy)
{
    // "dokumentacja" is a file, so no copy can be made there: nothing of the patient stays.
    wspolne::Zapisz(dane + QStringLiteral("/dokumentacja"), "zajete");
    const WynikPlikuPDF w = ImportujPlikPDF(*dm, dane, QStringLiteral("Lis_Ewa.pdf"), Plik(QStringLiteral("Lis_Ewa.pdf")),
                                            1, QString());
    EXPECT_FALSE(w.ok);
    EXPECT_EQ(S(QStringLiteral("select count(*) from kartoteka")).toInt(), 0);
    EXPECT_EQ(S(QStringLiteral("select count(*) from wizyty")).toInt(), 0);
    EXPECT_EQ(S(QStringLiteral("select count(*) from wyniki")).toInt(), 0);
}

TEST(PrzeniesieniePliku, NigdyNieZastepuje)
{
    QTemporaryDir k;
    const QString a = k.filePath(QStringLiteral("a.pdf")), b = k.filePath(QStringLiteral("b.pdf"));
    wspolne::Zapisz(a, "A");
    wspolne::Zapisz(b, "B");
    // The refused move must leave both files as they were. After b is removed the very same call
    // succeeds, so the occupied target was the sole reason for the refusal.
    EXPECT_FALSE(PrzeniesBezZastepowania(a, b));
    EXPECT_EQ(wspolne::Czytaj(a), QByteArray("A"));
    EXPECT_EQ(wspolne::Czytaj(b), QByteArray("B"));
    QFile::remove(b);
    EXPECT_TRUE(PrzeniesBezZastepowania(a, b));
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_EQ(wspolne::Czytaj(b), QByteArray("A"));
}

}  // namespace
