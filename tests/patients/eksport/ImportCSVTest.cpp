// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
// The text side of the imports: lines, the visit record cutter, the date reader, the field parts and the
// patient a PDF file's name carries.
#include <QtCore/QStringList>
#include <gtest/gtest.h>

#include "data/util/Cp1250.h"
#include "patients/BazaPacjentow.h"
#include "patients/ImportCSV.h"

using namespace mir::import;

namespace {

// The leading bytes choose the encoding: EF BB BF means UTF-8, FF FE means UTF-16 with the low
// byte first, and no mark means CP1250. The mark must not stay in the text, or it would stick to
// the first column's name.
TEST(ImportTekstu, PlikDekodowanyWedlugZnacznikaAInaczejJakoCp1250)
{
    const QString polskie = QStringLiteral("Łódź;Żółć");
    EXPECT_EQ(DekodujPlikImportu(QByteArray("\xEF\xBB\xBF") + polskie.toUtf8()), polskie);
    EXPECT_EQ(DekodujPlikImportu(mir::NaCp1250(polskie)), polskie);
    QByteArray utf16("\xFF\xFE");
    // Ł is U+0141, so it goes out as 41 01. The bytes are appended as single chars because ASCII
    // characters such as the semicolon have a zero high byte, which would end a C string.
    for (QChar c : polskie)
        utf16 += char(c.unicode() & 0xFF), utf16 += char(c.unicode() >> 8);
    EXPECT_EQ(DekodujPlikImportu(utf16), polskie);
}

TEST(ImportTekstu, LinieKonczaCrLfLfICr)
{
    // CR LF is one line end, not two; otherwise an empty line would stand between a and b.
    EXPECT_EQ(LinieTekstu(QStringLiteral("a\r\nb\nc\rd")), QStringList({"a", "b", "c", "d"}));
    // An empty line in the middle is kept, but the line end closing the text starts no further
    // line.
    EXPECT_EQ(LinieTekstu(QStringLiteral("a\r\n\r\nb\r\n")), QStringList({"a", "", "b"}));
    EXPECT_TRUE(LinieTekstu(QString()).isEmpty());
}

// One case for PodzielNaRekordyWizyt: the lines going in, then the record texts and positions
// expected out.
struct PrzypadekRekordow {
    const char* nazwa;
    QStringList linie;
    QStringList rekordy;
    // The running length of the input after each record: the characters of its lines, dropped
    // quotes included, plus 2 for each line end. In the three-line case the heading gives 10 + 2 =
    // 12, and the next record adds 23 + 7 + 12, which makes 54.
    QList<int> pozycje;
};

// An opening quote carries the record on to the following lines until a closing one is met. Two
// quotes within one line close each other, so that record ends with its line.
TEST(ImportTekstu, RekordyWizyt)
{
    const PrzypadekRekordow przypadki[] = {
        {"zwykle wiersze", {"a;b", "c;d"}, {"a;b", "c;d"}, {5, 10}},
        // A quoted description over three lines is one record; the quotes go, the line breaks stay (LF).
        {"opis w cudzyslowie przez trzy linie",
         {"PESEL;Opis", "80010112345;\"pierwsza", "druga", "trzecia\";x"},
         {"PESEL;Opis", "80010112345;pierwsza\ndruga\ntrzecia;x"},
         {12, 54}},
        // The separator inside quotes is not protected: the quotes are dropped before splitting.
        {"separator w cudzyslowie", {"\"Nowak;Anna\";x"}, {"Nowak;Anna;x"}, {16}},
        {"pusta linia jest rekordem", {"a", "", "b"}, {"a", "", "b"}, {3, 5, 8}},
        {"podwojny cudzyslow znika", {"a\"\"b"}, {"ab"}, {6}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        const QList<RekordWizyty> r = PodzielNaRekordyWizyt(p.linie);
        QStringList teksty;
        QList<int> pozycje;
        for (const RekordWizyty& x : r)
            teksty << x.tekst, pozycje << x.pozycja;
        EXPECT_EQ(teksty, p.rekordy);
        EXPECT_EQ(pozycje, p.pozycje);
    }
}

// Year first or day first is accepted, but day and month need two digits and nothing may follow
// the date. Text that does not fit, or a day missing from the calendar such as 30 February, gives
// a null QDate.
TEST(ImportTekstu, DataWizyty)
{
    const struct {
        const char* tekst;
        QDate data;
    } przypadki[] = {
        {"2023-05-17", QDate(2023, 5, 17)},  {"17.05.2023", QDate(2023, 5, 17)}, {"17-05-2023", QDate(2023, 5, 17)},
        {"2023/05/17", QDate(2023, 5, 17)},  {"17.5.2023", QDate()},            {"2023-5-17", QDate()},
        {"2023-02-30", QDate()},             {"30.02.2023", QDate()},           {"", QDate()},
        {"2023-05-17 10:00", QDate()},       {"abcd-ef-gh", QDate()},           {"2024-02-29", QDate(2024, 2, 29)},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.tekst);
        EXPECT_EQ(CzytajDateWizyty(QString::fromUtf8(p.tekst)), p.data);
    }
}

// The first blank is the cut. PoSpacji returns all that follows it without leading blanks, so "Jan
// Paweł II" gives "Paweł II", not just one word. A value without a blank comes back whole for both
// parts.
TEST(ImportTekstu, CzesciPola)
{
    const struct {
        const char* wartosc;
        CzescPola czesc;
        const char* wynik;
    } przypadki[] = {
        {"Anna Maria", CzescPola::Cale, "Anna Maria"},   {"Anna Maria", CzescPola::PrzedSpacja, "Anna"},
        {"Anna Maria", CzescPola::PoSpacji, "Maria"},    {"Anna", CzescPola::PrzedSpacja, "Anna"},
        {"Anna", CzescPola::PoSpacji, "Anna"},           {"07 Mazowiecki", CzescPola::PrzedSpacja, "07"},
        {"Jan  Paweł II", CzescPola::PoSpacji, "Paweł II"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.wartosc);
        EXPECT_EQ(WybierzCzescPola(QString::fromUtf8(p.wartosc), p.czesc), QString::fromUtf8(p.wynik));
    }
}

TEST(ImportTekstu, WierszPacjentaIBrakujacaKolumna)
{
    PowiazaniaPacjenta p;
    // kolumna holds the zero-based column of the file for each field. A field left unlinked, like
    // PP_Ulica here, comes out empty and raises no error.
    p.kolumna[PP_Imie] = 0;
    p.czesc[PP_Imie] = CzescPola::PoSpacji;
    p.kolumna[PP_Pesel] = 1;
    p.kolumna[PP_Nazwisko] = 2;
    // The blanks at the ends must go before the cut. Cutting " Anna Maria " at its first blank
    // would leave "Anna Maria" instead of "Maria".
    const WartosciPacjenta w = CzytajWierszPacjenta({" Anna Maria ", " 123 ", " Nowak "}, p);
    EXPECT_EQ(w.pole[PP_Imie], QStringLiteral("Maria"));
    EXPECT_EQ(w.pole[PP_Pesel], QStringLiteral(" 123 "));  // the PESEL is taken as written
    EXPECT_EQ(w.pole[PP_Nazwisko], QStringLiteral("Nowak"));
    EXPECT_TRUE(w.pole[PP_Ulica].isEmpty());
    // A quoted field's line break stays out of a name; the remarks keep their lines.
    p.kolumna[PP_Uwagi] = 3;
    const WartosciPacjenta l = CzytajWierszPacjenta({"Anna", "123", "Kow\r\nPESEL=1\talski\x01", "a\r\nb"}, p);
    // CR, LF and tab each become one blank, hence the two blanks after Kow, and the control
    // character at the end is gone.
    EXPECT_EQ(l.pole[PP_Nazwisko], QStringLiteral("Kow  PESEL=1 alski"));
    EXPECT_EQ(l.pole[PP_Uwagi], QStringLiteral("a\r\nb"));
    // With the remarks unlinked, the surname's column 2 is the only one that a row of two fields
    // lacks.
    p.kolumna[PP_Uwagi] = -1;
    try {
        CzytajWierszPacjenta({"Anna", "123"}, p);
        ADD_FAILURE() << "a missing column must end the row";
    } catch (const BrakPolaWiersza& e) {
        // The exception carries the column number in the file, not the number of the patient
        // field.
        EXPECT_EQ(e.indeks, 2);
    }
}

// The slash is put in only between two values; one value stands alone, trimmed, and two empty ones
// give an empty text.
TEST(ImportTekstu, UlicaINumer)
{
    EXPECT_EQ(UlicaINumer(QStringLiteral("12"), QStringLiteral("3")), QStringLiteral("12 / 3"));
    EXPECT_EQ(UlicaINumer(QString(), QStringLiteral(" 3 ")), QStringLiteral("3"));
    EXPECT_EQ(UlicaINumer(QStringLiteral("12"), QString()), QStringLiteral("12"));
    EXPECT_EQ(UlicaINumer(QString(), QString()), QString());
}

// The name without its extension is split at underscores and blanks into surname, first name and a
// third part; later parts such as skan2 are ignored. A hyphen in the surname becomes a blank, and
// dots in the third part become hyphens: 01.02.1980 gives 01-02-1980.
TEST(ImportTekstu, PacjentZNazwyPlikuPDF)
{
    const struct {
        const char* plik;
        const char* nazwisko;
        const char* imie;
        // The third part as text. It is not checked to be a date, so "wyniki" comes through
        // unchanged.
        const char* data;
    } przypadki[] = {
        {"Kowalska-Nowak_Anna_01.02.1980.pdf", "Kowalska Nowak", "Anna", "01-02-1980"},
        {"Kowalski_Jan.pdf", "Kowalski", "Jan", ""},
        {"12345.pdf", "12345", "", ""},
        {"Nowak_Jan_wyniki.pdf", "Nowak", "Jan", "wyniki"},
        {"Nowak_Jan_01.02.1980_skan2.PDF", "Nowak", "Jan", "01-02-1980"},
        {"Nowak Jan.pdf", "Nowak", "Jan", ""},  // a blank splits as the string lists did
        {"Wiśniewska_Żaneta.pdf", "Wiśniewska", "Żaneta", ""},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.plik);
        const PacjentZNazwyPliku w = RozbierzNazwePlikuPDF(QString::fromUtf8(p.plik));
        EXPECT_EQ(w.nazwisko, QString::fromUtf8(p.nazwisko));
        EXPECT_EQ(w.imie, QString::fromUtf8(p.imie));
        EXPECT_EQ(w.dataUrodzenia, QString::fromUtf8(p.data));
    }
}

}  // namespace
