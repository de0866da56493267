// The CSV export read back by Python's csv module (and iconv for the CP1250 variants): encodings, byte-order
// mark, separators, quoting, line breaks inside a value, the columns left out, and the text of each value.
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

#include "BazaKonfiguracji.h"
#include "common/KopiaTabel.h"
#include "common/UruchomProgram.h"
#include "data/raport/RaportForm.h"
#include "data/db/TADOQuery.h"
#include "shell/EksportCSV.h"
#include "stats/EksportTabeliCSV.h"
#include "data/db/OdczytCzesciami.h"
#include "stats/ZestawieniaKit.h"

#include <atomic>
#include <functional>

using konfiguracja_test::BazaKonfiguracji;

namespace {

// The script prints the rows as JSON, which json.dumps keeps in ASCII, so Polish letters and line
// breaks pass through the pipe as escapes. newline='' hands the file's CR LF to the csv module
// unchanged, also inside a quoted value. strict=True turns malformed quoting into an error instead
// of a lenient guess. With -c, sys.argv[0] is "-c", so the path is argument 1.
const char kCzytnik[] = R"(import csv, json, sys
path, enc, delim = sys.argv[1], sys.argv[2], sys.argv[3]
with open(path, newline='', encoding=enc) as f:
    print(json.dumps(list(csv.reader(f, delimiter=delim, quotechar='"', strict=True))))
)";

// Opened without the Text flag, so the byte-order mark and each CR LF arrive as they are on disk.
// A file that does not open is recorded as a failure and the test goes on with an empty array.
QByteArray Bajty(const QString& plik)
{
    QFile f(plik);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << plik.toStdString();
    return f.readAll();
}

// The rows Python's csv reads from a file of the given variant; a CP1250 file goes through iconv first.
QList<QStringList> CzytajPythonem(const QString& plik, const mir::WariantCSV& w, const QString& folder)
{
    // A UTF-8 file is read where it lies; a CP1250 one is replaced here by its converted copy.
    QString doOdczytu = plik;
    if (!w.Utf8) {
        doOdczytu = folder + QStringLiteral("/utf8.csv");
        // The copy has one fixed name, and WriteOnly truncates it, so each call overwrites the
        // last one. The file closes at the end of this block, before Python is started; its
        // contents would otherwise still sit in the buffer.
        QFile f(doOdczytu);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(wspolne::UruchomProgram(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("CP1250"),
                                                              QStringLiteral("-t"), QStringLiteral("UTF-8"), plik}));
    }
    // utf-8-sig takes off the byte-order mark. Left in, it would stand before the opening quote of
    // "LP" and become part of the first title. The converted CP1250 copy has no mark, so plain
    // utf-8 serves there.
    const QByteArray json =
        wspolne::UruchomProgram(QStringLiteral("/usr/bin/python3"),
                                {QStringLiteral("-c"), QString::fromLatin1(kCzytnik), doOdczytu,
                                 w.Utf8 ? QStringLiteral("utf-8-sig") : QStringLiteral("utf-8"), QString(w.Separator)});
    QList<QStringList> wiersze;
    // If Python failed and printed nothing, the document is null and its array empty, so the
    // caller gets no rows and its check of the row count fails.
    for (const QJsonValue& wiersz : QJsonDocument::fromJson(json).array()) {
        QStringList pola;
        // The csv reader yields text for each field, numbers included, so toString loses nothing
        // here.
        for (const QJsonValue& p : wiersz.toArray())
            pola << p.toString();
        wiersze << pola;
    }
    return wiersze;
}

// Adds to the database fixture what the tests need to find a column in the exported file. Tytuly
// asks the table itself for its columns, and Kolumna looks a name up in that list, so the tests
// hold no column numbers of their own.
class EksportCSV : public BazaKonfiguracji {
protected:
    // Two calls with the default name give the same path, so a later export in the same test
    // replaces the earlier file.
    QString Plik(const QString& nazwa = QStringLiteral("eksport.csv")) { return katalog.filePath(nazwa); }

    // Titles the export should write: every column of the table in order, but the two left out.
    QStringList Tytuly(const QString& tabela)
    {
        // limit 0 gives the column list without reading a row, so this works on an empty table
        // too.
        mir::TADOQuery q(&db());
        q.SetSQL(QStringLiteral("select * from ") + tabela + QStringLiteral(" limit 0"));
        q.Open();
        // LP stands bare because the csv reader has already removed its double quotes. The other
        // titles keep their apostrophes, which are not the quote character and so come back as
        // data: NAZWISKO reads as 'NAZWISKO'.
        QStringList t{QStringLiteral("LP")};
        for (int i = 0; i < q.FieldCount(); ++i) {
            const QString n = q.Fields(i).FieldName();
            if (n.toLower() != QLatin1String("lekarzprowadzacy") && n.toLower() != QLatin1String("ubez_data"))
                t << QLatin1Char('\'') + n.toUpper() + QLatin1Char('\'');
        }
        return t;
    }

    // The index counts LP as 0, so it fits a row read from the file directly: in wizyty, IDWIZYTY
    // is 1 and DATAWIZYTY is 3. A misspelt name or one of the two left-out columns gives -1, which
    // must not be used as an index.
    int Kolumna(const QString& tabela, const QString& nazwa)
    {
        return int(Tytuly(tabela).indexOf(QLatin1Char('\'') + nazwa.toUpper() + QLatin1Char('\'')));
    }
};

TEST_F(EksportCSV, CzteryWariantyCzytaPythonCsv)
{
    // Holds both separators, the quote character and letters beyond ASCII, so each of the four
    // variants has something to quote and to encode.
    const QString trudny = QStringLiteral("ul. \"Długa\" 5; m. 3, piętro 2");
    const QString wieleLinii = QStringLiteral("linia pierwsza\r\nlinia druga");
    // Both left-out columns are filled, so a leak of the first would show up as 'dr X' in the row.
    E(QStringLiteral("insert into kartoteka (NAZWISKO, IMIE, ADRES, NOTATKI, LekarzProwadzacy, ubez_data) "
                     "values (?, ?, ?, ?, 'dr X', '2024')"),
      {QStringLiteral("Żółkiewska"), QStringLiteral("Łucja"), trudny, wieleLinii});
    // Inserted second but expected first in the file: the export sorts patients by name, not by
    // the order of entry.
    E(QStringLiteral("insert into kartoteka (NAZWISKO, IMIE) values ('Kowalski', 'Jan')"));

    for (int wpis = 1; wpis <= 4; ++wpis) {
        SCOPED_TRACE(wpis);
        const mir::WariantCSV w = mir::WariantEksportuCSV(wpis);
        // Entries 1 and 2 are CP1250, 3 and 4 are UTF-8; odd entries use a semicolon, even ones a
        // comma. Entry 3 is thus UTF-8 with semicolons.
        EXPECT_EQ(w.Utf8, wpis >= 3);
        EXPECT_EQ(w.Separator, wpis % 2 ? QLatin1Char(';') : QLatin1Char(','));
        const QString plik = Plik(QStringLiteral("pacjenci%1.csv").arg(wpis));
        const mir::WynikEksportuCSV wynik = mir::statystyki::EksportujTabeleCSV(db(), mir::TabelaCSV::Pacjenci, plik, w);
        ASSERT_TRUE(wynik.Sukces) << wynik.Blad.toStdString();
        // The count covers data rows only; the title line is not in it.
        EXPECT_EQ(wynik.Wiersze, 2);

        const QByteArray surowe = Bajty(plik);
        EXPECT_EQ(surowe.startsWith("\xEF\xBB\xBF"), w.Utf8);
        EXPECT_TRUE(surowe.endsWith("\r\n"));
        // "Łucja": CP1250 'Ł' is the single byte A3; in UTF-8 it is C5 81.
        EXPECT_EQ(surowe.contains("\xC5\x81ucja"), w.Utf8);
        // The hex escape ends at 'u', which is no hex digit, so the literal is the byte A3
        // followed by "ucja".
        EXPECT_EQ(surowe.contains("\xA3ucja"), !w.Utf8);

        const QList<QStringList> wiersze = CzytajPythonem(plik, w, katalog.path());
        // Stops the test here if rows are missing, since the lines below index rows 0 to 2: the
        // titles and two patients.
        ASSERT_EQ(wiersze.size(), 3);
        EXPECT_EQ(wiersze[0], Tytuly(QStringLiteral("kartoteka")));
        const int nazwisko = Kolumna(QStringLiteral("kartoteka"), QStringLiteral("NAZWISKO"));
        const int adres = Kolumna(QStringLiteral("kartoteka"), QStringLiteral("ADRES"));
        const int notatki = Kolumna(QStringLiteral("kartoteka"), QStringLiteral("NOTATKI"));
        // LP numbers the rows as written, from 1, whatever the patient's own key is.
        EXPECT_EQ(wiersze[1][0], QStringLiteral("1"));
        EXPECT_EQ(wiersze[1][nazwisko], QStringLiteral("Kowalski"));
        EXPECT_EQ(wiersze[2][0], QStringLiteral("2"));
        EXPECT_EQ(wiersze[2][nazwisko], QStringLiteral("Żółkiewska"));
        EXPECT_EQ(wiersze[2][adres], trudny);
        // The CR LF inside the value must come back as it was stored, and must not split the row
        // in two.
        EXPECT_EQ(wiersze[2][notatki], wieleLinii);
        EXPECT_FALSE(wiersze[2].contains(QStringLiteral("dr X")));
        // An unquoted separator or a left-out column dropped from the titles alone would change
        // the length of a row.
        for (const QStringList& r : wiersze)
            EXPECT_EQ(r.size(), wiersze[0].size());
    }
}

TEST_F(EksportCSV, WizytyZaczynajaLiniaTytulowaWKolejnosciTabeli)
{
    Wizyta(1);
    const QString plik = Plik();
    ASSERT_TRUE(mir::statystyki::EksportujTabeleCSV(db(), mir::TabelaCSV::Wizyty, plik, mir::WariantEksportuCSV(1)).Sukces);
    const QByteArray surowe = Bajty(plik);
    // Checked on the raw bytes because the csv reader would hide which kind of quote surrounds
    // each title.
    const QByteArray pierwsza = surowe.left(surowe.indexOf("\r\n"));
    // mid(1) drops the bare LP of Tytuly, since in the raw file that title stands in double
    // quotes.
    EXPECT_EQ(QString::fromLatin1(pierwsza), QStringLiteral("\"LP\";") + Tytuly(QStringLiteral("wizyty")).mid(1).join(u';'));
    // Spelled out as well, so the order is held to fixed names and not just to what the same table
    // reports.
    EXPECT_TRUE(pierwsza.startsWith("\"LP\";'IDWIZYTY';'IDKARTYWIZYTY';'DATAWIZYTY'"));
}

TEST_F(EksportCSV, PustaTabelaDajeSamaLinieTytulowa)
{
    for (int wpis = 1; wpis <= 4; ++wpis) {
        SCOPED_TRACE(wpis);
        const mir::WariantCSV w = mir::WariantEksportuCSV(wpis);
        const QString plik = Plik(QStringLiteral("pusty%1.csv").arg(wpis));
        const mir::WynikEksportuCSV wynik = mir::statystyki::EksportujTabeleCSV(db(), mir::TabelaCSV::Wizyty, plik, w);
        ASSERT_TRUE(wynik.Sukces) << wynik.Blad.toStdString();
        // An empty table is a success with zero rows, not a failure, and still leaves a file with
        // its titles.
        EXPECT_EQ(wynik.Wiersze, 0);
        EXPECT_EQ(CzytajPythonem(plik, w, katalog.path()), QList<QStringList>{Tytuly(QStringLiteral("wizyty"))});
        EXPECT_TRUE(Bajty(plik).endsWith("\r\n"));
    }
}

TEST_F(EksportCSV, NotatkiFormularzaOpisuIPustaMaskaDaty)
{
    mir::RaportForm form;
    mir::DodajPozycjeRaportu(form, QStringLiteral("FORM_TYPE"), QStringLiteral("FORM_OPIS"));
    mir::DodajPozycjeRaportu(form, QStringLiteral("ROZ"), QStringLiteral("J00"));
    // An item with no text: the expected notes show that it adds neither a blank part nor a second
    // bar.
    mir::DodajPozycjeRaportu(form, QStringLiteral("CHOROBY"), QString());
    mir::DodajPozycjeRaportu(form, QStringLiteral("LEKI"), QStringLiteral("Apap"));
    mir::DodajPozycjeRaportu(form, QStringLiteral("OPIS"), QStringLiteral("kaszel"));
    mir::RaportForm inny;
    mir::DodajPozycjeRaportu(inny, QStringLiteral("FORM_TYPE"), QStringLiteral("FORM_GIN"));
    mir::DodajPozycjeRaportu(inny, QStringLiteral("ROZ"), QStringLiteral("N00"));
    // Kept so that the exported cell can be compared with exactly the text that was stored.
    const QString innyTekst = mir::ZamienRaportNaTekst(inny);
    // The PESEL here is an empty date mask: two blanks, a dash, two blanks, a dash, four blanks.
    // It should leave the export as an empty cell.
    E(QStringLiteral("insert into kartoteka (NAZWISKO, NOTATKI, PESEL) values ('A', ?, '  -  -    ')"),
      {mir::ZamienRaportNaTekst(form)});
    E(QStringLiteral("insert into kartoteka (NAZWISKO, NOTATKI) values ('B', ?)"), {innyTekst});

    const QString plik = Plik();
    const mir::WariantCSV w = mir::WariantEksportuCSV(4);
    ASSERT_TRUE(mir::statystyki::EksportujTabeleCSV(db(), mir::TabelaCSV::Pacjenci, plik, w).Sukces);
    const QList<QStringList> wiersze = CzytajPythonem(plik, w, katalog.path());
    ASSERT_EQ(wiersze.size(), 3);
    const int notatki = Kolumna(QStringLiteral("kartoteka"), QStringLiteral("NOTATKI"));
    const int pesel = Kolumna(QStringLiteral("kartoteka"), QStringLiteral("PESEL"));
    // FORM_TYPE decides how the notes are written but does not appear itself; the values of the
    // other items are joined by " | " in their order.
    EXPECT_EQ(wiersze[1][notatki], QStringLiteral("J00 | Apap | kaszel"));
    EXPECT_EQ(wiersze[1][pesel], QString());
    EXPECT_EQ(wiersze[2][notatki], innyTekst);  // another form kind stays as stored
    // The mask is dropped only as a whole value.
    EXPECT_EQ(mir::WartoscDoCSV(QStringLiteral("X"), QStringLiteral(" 1-  -    ")), QStringLiteral(" 1-  -    "));
}

// Every value reads as the cursor's field shows it (dates without midnight, integers, empty for NULL).
TEST_F(EksportCSV, WartosciJakPolaKursora)
{
    // One row with a time of day, a date at midnight, a whole number and a NULL, so each kind of
    // value passes through the comparison below.
    E(QStringLiteral("insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, OPIS, KOSZT, datawpr, idstanowisko) "
                     "values (7, '2024-03-05 14:30:00', 'opis', 150, '2024-03-05 00:00:00', NULL)"));
    const QString plik = Plik();
    const mir::WariantCSV w = mir::WariantEksportuCSV(3);
    ASSERT_TRUE(mir::statystyki::EksportujTabeleCSV(db(), mir::TabelaCSV::Wizyty, plik, w).Sukces);
    const QList<QStringList> wiersze = CzytajPythonem(plik, w, katalog.path());
    ASSERT_EQ(wiersze.size(), 2);

    mir::TADOQuery q(&db());
    q.SetSQL(QStringLiteral("select * from wizyty"));
    q.Open();
    // Starts after LP and moves on only for exported columns, while i runs over the table's. After
    // a left-out column the two differ by one less, and raising k there would compare neighbours.
    int k = 1;
    for (int i = 0; i < q.FieldCount(); ++i) {
        const QString n = q.Fields(i).FieldName().toLower();
        if (n == QLatin1String("lekarzprowadzacy") || n == QLatin1String("ubez_data"))
            continue;
        EXPECT_EQ(wiersze[1][k], q.Fields(i).AsString()) << n.toStdString();
        ++k;
    }
    // Fixed texts beside the comparison with the cursor, which alone would not notice both sides
    // changing together. 2024-03-05 14:30:00 turns into 05-03-2024 14:30:00, and midnight in
    // datawpr is dropped.
    EXPECT_EQ(wiersze[1][Kolumna(QStringLiteral("wizyty"), QStringLiteral("DATAWIZYTY"))],
              QStringLiteral("05-03-2024 14:30:00"));
    EXPECT_EQ(wiersze[1][Kolumna(QStringLiteral("wizyty"), QStringLiteral("datawpr"))], QStringLiteral("05-03-2024"));
}

// Rows are written as they are read: a table larger than the write buffer comes out whole and in order.
TEST_F(EksportCSV, DuzaTabelaCalaIWKolejnosci)
{
    {
        // One transaction for all the inserts, committed and closed with its block before the
        // export reads the table. The descriptions alone come to some 160 KB.
        mir::DbTransaction tr(db());
        for (int i = 0; i < 4000; ++i)
            E(QStringLiteral("insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, OPIS) values (?, ?, ?)"),
              {i, QStringLiteral("2020-01-01 00:00:00"), QStringLiteral("Opis wizyty numer %1 z polskimi znakami ąę").arg(i)});
        ASSERT_TRUE(tr.Commit());
    }
    const QString plik = Plik();
    const mir::WariantCSV w = mir::WariantEksportuCSV(2);
    const mir::WynikEksportuCSV wynik = mir::statystyki::EksportujTabeleCSV(db(), mir::TabelaCSV::Wizyty, plik, w);
    ASSERT_TRUE(wynik.Sukces);
    EXPECT_EQ(wynik.Wiersze, 4000);
    const QList<QStringList> wiersze = CzytajPythonem(plik, w, katalog.path());
    // 4000 visits and the title line. Because the titles take index 0, the index of a row equals
    // its LP.
    ASSERT_EQ(wiersze.size(), 4001);
    EXPECT_EQ(wiersze.last()[0], QStringLiteral("4000"));
    // A row from the middle, where a letter damaged at the edge of a buffer would not show in the
    // first or last row.
    EXPECT_TRUE(wiersze[2345][Kolumna(QStringLiteral("wizyty"), QStringLiteral("OPIS"))].endsWith(QStringLiteral("ąę")));
}

TEST_F(EksportCSV, NiepowodzenieZglaszaneIPoprzedniPlikZostaje)
{
    Wizyta(1);
    // The folders in the path do not exist, so the output cannot be created; the result must carry
    // a message as well as the failure.
    const mir::WynikEksportuCSV brakFolderu = mir::statystyki::EksportujTabeleCSV(
        db(), mir::TabelaCSV::Wizyty, katalog.filePath(QStringLiteral("nie/ma/folderu.csv")), mir::WariantEksportuCSV(1));
    EXPECT_FALSE(brakFolderu.Sukces);
    EXPECT_FALSE(brakFolderu.Blad.isEmpty());

    const QString plik = Plik();
    {
        // The block closes the file, so "stary" is on disk before an export tries to replace it.
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("stary");
    }
    const mir::WynikEksportuCSV zleZapytanie =
        mir::EksportujZapytanieCSV(db(), QStringLiteral("select * from nie_ma_tabeli"), plik, mir::WariantEksportuCSV(1));
    EXPECT_FALSE(zleZapytanie.Sukces);
    // The failed export must neither truncate nor remove the file already at the target path.
    EXPECT_EQ(Bajty(plik), QByteArray("stary"));

    // A row whose value cannot be read (an error in the middle of the rows) fails the export too.
    const mir::WynikEksportuCSV bladWiersza = mir::EksportujZapytanieCSV(
        db(), QStringLiteral("select IDWIZYTY, abs(-9223372036854775807 - IDWIZYTY) from wizyty"), plik,
        mir::WariantEksportuCSV(1));
    // With IDWIZYTY 1 the argument is -9223372036854775808, whose absolute value does not fit in
    // 64 bits. The statement itself is valid, so the error comes only when the row is computed,
    // after the export has begun.
    EXPECT_FALSE(bladWiersza.Sukces);
    EXPECT_EQ(Bajty(plik), QByteArray("stary"));
}

// Read in parts, the files are those one statement in the table's order gives, byte for byte: the parts end
// inside ties of names (letter cases too), missing names and equal visit times.
TEST_F(EksportCSV, CzesciOdczytuDajaTenSamPlik)
{
    // nullptr stands for a NULL name. Four spellings of Nowak Jan and two equal entries of Łuk
    // leave the key to settle the order between them.
    const char* osoby[][2] = {{"Nowak", "Jan"}, {"nowak", "jan"}, {"Nowak", "Jan"}, {"Łuk", nullptr}, {nullptr, nullptr},
                              {"Łuk", nullptr}, {"Lis", "Ewa"}, {nullptr, "Ola"}, {"NOWAK", "JAN"}};
    for (const auto& o : osoby)
        E(QStringLiteral("insert into kartoteka (NAZWISKO, IMIE) values (?, ?)"),
          {o[0] ? QVariant(QString::fromUtf8(o[0])) : QVariant(), o[1] ? QVariant(QString::fromUtf8(o[1])) : QVariant()});
    // Patient 1 gets the later time (i = 0, 3, 6) and patients 2 and 3 share the earlier one,
    // giving ties of three and six visits.
    for (int i = 0; i < 9; ++i)
        Wizyta(1, 1 + i % 3, i % 3 ? QStringLiteral("2024-01-01 10:00:00") : QStringLiteral("2024-01-02 08:00:00"));
    // jednoZapytanie must state the same order as the table's export, down to the key that breaks
    // ties; otherwise the byte comparison fails for a sound export.
    struct Przypadek {
        mir::TabelaCSV tabela;
        const char* jednoZapytanie;
    };
    const Przypadek przypadki[] = {
        {mir::TabelaCSV::Pacjenci, "select * from kartoteka order by nazwisko, imie, IDKARTY"},
        {mir::TabelaCSV::Wizyty, "select * from wizyty order by DATAWIZYTY desc, IDWIZYTY desc"},
    };
    for (const Przypadek& p : przypadki) {
        const QString wzor = Plik(QStringLiteral("wzor.csv"));
        ASSERT_TRUE(mir::EksportujZapytanieCSV(db(), QString::fromLatin1(p.jednoZapytanie), wzor, mir::WariantEksportuCSV(3)).Sukces);
        // With 1 a part ends after each row; 2 and 3 cut the ties at different places; 4096 takes
        // the whole table in one part.
        for (int czesc : {1, 2, 3, 4096}) {
            // The setter returns the former size. It is put back before the assertion, which
            // leaves the test on failure and would otherwise carry the small size into later
            // tests.
            const int bylo = mir::OdczytCzesciami::UstawWierszeCzesci(czesc);
            const QString plik = Plik(QStringLiteral("czesci.csv"));
            const mir::WynikEksportuCSV w = mir::statystyki::EksportujTabeleCSV(db(), p.tabela, plik, mir::WariantEksportuCSV(3));
            mir::OdczytCzesciami::UstawWierszeCzesci(bylo);
            ASSERT_TRUE(w.Sukces) << w.Blad.toStdString();
            EXPECT_GE(w.Wiersze, 9);
            // Whole files are compared, so the numbering in LP must also run on across the parts.
            EXPECT_EQ(Bajty(plik), Bajty(wzor)) << p.jednoZapytanie << " part " << czesc;
        }
    }
}

// Another station changes a row while its table is exported: between two slices of the rows' numbers, or between
// two parts of the file's order. The file is the one written before the change or the one written after it (a line
// whose row did not move may be either): never a row twice or left out. The rows are as imports leave them too: a
// patient without a surname, one with blanks after it or in lower case, a visit's date stored as "dd-MM-yyyy".
TEST_F(EksportCSV, ZmianaWierszaPodczasEksportu)
{
    const char* osoby[][2] = {{"Adamska", "Ewa"},   {"bielski", "jan"},      {"Cichy  ", "Olek"}, {nullptr, "Ola"},
                              {"Nowak", "Anna"},    {"Nowak", "Jan"},        {"Zieliński", "Piotr"}, {"Żak", "Olga"}};
    for (const auto& o : osoby)
        E(QStringLiteral("insert into kartoteka (NAZWISKO, IMIE) values (?, ?)"),
          {o[0] ? QVariant(QString::fromUtf8(o[0])) : QVariant(), QString::fromUtf8(o[1])});
    int pacjent = 0;
    // Each visit gets its own patient, 1 to 7. The dates fall from row to row, and the last, read
    // as text, sorts below those starting with 2024.
    for (const char* data : {"2024-06-01 10:00:00", "2024-05-01 10:00:00", "2024-04-01 10:00:00", "2024-03-01 10:00:00",
                             "2024-02-01 10:00:00", "2024-01-01 10:00:00", "05-03-2019"})
        Wizyta(1, ++pacjent, QString::fromLatin1(data));
    struct Przypadek {
        const char* opis;
        mir::TabelaCSV tabela;
        const char* zmiana;
        // Counted in calls of the hook, and used only in the run between parts; the run between
        // slices makes its change at the first call.
        int przy;  // the part before which it is made
    };
    const mir::TabelaCSV P = mir::TabelaCSV::Pacjenci, W = mir::TabelaCSV::Wizyty;
    // The renamings carry a row across the place reached. Adamska, read early, would turn up again
    // as Zzz; Żak, not yet read, would be missed as Aaa.
    const Przypadek przypadki[] = {
        {"a surname corrected: the patient moves before the read's place", P,
         "update kartoteka set NAZWISKO = 'Aaa' where NAZWISKO = 'Żak'", 3},
        {"a surname corrected: the patient moves past the read's place", P,
         "update kartoteka set NAZWISKO = 'Zzz' where NAZWISKO = 'Adamska'", 3},
        {"a lower-case surname of an import corrected", P, "update kartoteka set NAZWISKO = 'Wielski' where NAZWISKO = 'bielski'", 4},
        {"a surname given where an import left none", P, "update kartoteka set NAZWISKO = 'Zzz' where NAZWISKO is null", 3},
        {"a first name changed", P, "update kartoteka set IMIE = 'Aaron' where NAZWISKO = 'Nowak' and IMIE = 'Jan'", 5},
        // Its entry date given: one taken from the clock would differ between the runs compared.
        {"a patient added", P,
         "insert into kartoteka (IDKARTY, NAZWISKO, IMIE, DATAWPR) values (100, 'Zabłocki', 'Jan', '2026-01-02 10:00:00')", 3},
        {"a patient deleted", P, "delete from kartoteka where NAZWISKO = 'Nowak' and IMIE = 'Anna'", 3},
        {"a visit's date moved later", W, "update wizyty set DATAWIZYTY = '2025-01-01 10:00:00' where DATAWIZYTY = '2024-02-01 10:00:00'", 3},
        {"a visit's date moved earlier", W, "update wizyty set DATAWIZYTY = '2023-01-01 10:00:00' where DATAWIZYTY = '2024-06-01 10:00:00'", 3},
        {"a date an import stored as text corrected", W, "update wizyty set DATAWIZYTY = '2025-03-05 00:00:00' where DATAWIZYTY = '05-03-2019'", 3},
        {"a visit deleted", W, "delete from wizyty where DATAWIZYTY = '2024-02-01 10:00:00'", 3},
    };
    const mir::WariantCSV w = mir::WariantEksportuCSV(3);
    // Exports the table and returns its lines as read back, titles first. Each line starts with
    // its LP, so a row that moves also changes the lines it pushes along.
    const auto linie = [&](mir::TabelaCSV tabela) {
        const QString plik = Plik();
        const mir::WynikEksportuCSV wynik = mir::statystyki::EksportujTabeleCSV(db(), tabela, plik, w);
        EXPECT_TRUE(wynik.Sukces) << wynik.Blad.toStdString();
        QStringList l;
        for (const QStringList& wiersz : CzytajPythonem(plik, w, katalog.path()))
            l << wiersz.join(QLatin1Char('|'));
        return l;
    };
    // Taken after the inserts, so each Przywroc returns both tables to the rows set up above and
    // no case sees the change of another.
    wspolne::KopiaTabel kopia(db(), {QStringLiteral("wizyty"), QStringLiteral("kartoteka")});
    // A second connection to the same file plays the other station, while the export reads through
    // db().
    mir::DbConnection inne;
    ASSERT_TRUE(inne.Open(plikBazy, QByteArrayLiteral("klucz"), false));
    for (const Przypadek& p : przypadki) {
        // The two allowed results are made first, with no hook set: the file before the change and
        // the file after it.
        const QStringList przed = linie(p.tabela);
        E(QString::fromUtf8(p.zmiana));
        const QStringList po = linie(p.tabela);
        kopia.Przywroc();
        // If the change did not show in the file, the comparison below could not tell one state
        // from the other.
        ASSERT_NE(przed, po) << p.opis;
        for (const bool wPlastrach : {true, false}) {
            SCOPED_TRACE(std::string(p.opis) + (wPlastrach ? ", between slices" : ", between parts"));
            // Atomic, so the counts hold even if the hook is called from another thread than the
            // test's.
            std::atomic<int> wywolan{0}, zmian{0};
            // The count only rises, so the equality holds at one call per run. With przy 3, calls
            // 1 and 2 pass, the third makes the change, and later ones do nothing.
            const std::function<void()> zmiana = [&] {
                if (++wywolan == (wPlastrach ? 1 : p.przy) && zmian++ == 0) {
                    EXPECT_TRUE(inne.Exec(QString::fromUtf8(p.zmiana))) << inne.LastError().toStdString();
                }
            };
            // A row a slice and a part: the change comes inside the read.
            const int bylo = mir::statystyki::UstawWierszePlastra(1);
            // Both sizes are set to one row in either run; what differs is which of the two hooks
            // is installed.
            const int byloCzesci = mir::OdczytCzesciami::UstawWierszeCzesci(1);
            (wPlastrach ? mir::statystyki::UstawHakMiedzyPlastrami(zmiana) : mir::OdczytCzesciami::UstawHakMiedzyCzesciami(zmiana));
            const QStringList l = linie(p.tabela);
            // The hook holds references to counters that end with this pass of the loop, so both
            // hooks are cleared before it ends.
            mir::statystyki::UstawHakMiedzyPlastrami({});
            mir::OdczytCzesciami::UstawHakMiedzyCzesciami({});
            mir::OdczytCzesciami::UstawWierszeCzesci(byloCzesci);
            mir::statystyki::UstawWierszePlastra(bylo);
            kopia.Przywroc();
            // Without a change made during the read, the file would simply equal the one before it
            // and the check would prove nothing.
            EXPECT_EQ(zmian, 1);
            bool zgodne = l == przed || l == po;
            // The line-by-line comparison applies only where all three files have the same length.
            // Adding a patient turns 9 lines into 10, so there, as with a deletion, the file must
            // match one state as a whole.
            if (!zgodne && l.size() == przed.size() && l.size() == po.size()) {
                zgodne = true;
                // Each line must equal the line at the same place before or after the change, so a
                // mixture passes only where no line is foreign to both.
                for (int i = 0; i < l.size(); ++i)
                    zgodne = zgodne && (l[i] == przed[i] || l[i] == po[i]);
            }
            EXPECT_TRUE(zgodne) << l.join('\n').toStdString() << "\nbefore:\n"
                                << przed.join('\n').toStdString() << "\nafter:\n" << po.join('\n').toStdString();
        }
    }
}

}  // namespace
