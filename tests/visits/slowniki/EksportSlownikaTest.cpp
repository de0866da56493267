// The dictionary's CSV file: the quoting of fields, CP1250 bytes, CR LF, the whole file read back by
// Python's csv module after iconv, and a file that cannot be written.
#include "Pomoc.h"

#include "visits/EksportSlownika.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace mir;

TEST(EksportSlownika, QuotesOnlyFieldsThatNeedIt)
{
    // A field is quoted when it holds a blank, a semicolon, a double quote or a control character,
    // and quotes inside it are doubled. A comma needs no quoting, since the separator is the
    // semicolon. A lone empty field is written as two quotes, because a wholly blank line would be
    // read back as a row with no fields.
    struct {
        const char* opis;
        QStringList pola;
        QString linia;
    } przypadki[] = {
        {"plain fields bare", {"Porada", "89.00", "12,5"}, "Porada;89.00;12,5"},
        {"a blank", {"Wizyta domowa", "1"}, "\"Wizyta domowa\";1"},
        {"a semicolon", {"a;b"}, "\"a;b\""},
        {"a double quote doubled", {"lek \"X\""}, "\"lek \"\"X\"\"\""},
        {"a quote without blanks", {"5\""}, "\"5\"\"\""},
        {"a control character", {"a\tb", "c\r\nd"}, "\"a\tb\";\"c\r\nd\""},
        {"empty fields bare", {"", "x", ""}, ";x;"},
        {"a line of one empty field", {""}, "\"\""},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(LiniaCSVSlownika(p.pola), p.linia) << p.opis;
}

TEST(EksportSlownika, FileReadBackByPythonCsv)
{
    QTemporaryDir d;
    const QString plik = d.filePath("slownik.csv");
    const QList<QStringList> wiersze{
        {"Wizyta domowa", "89.00", "1,5", "120", "zw", "30"},
        {"Zażółć gęślą; jaźń", "", "0", "0", "0", "0"},
        {"lek \"Forte\"", "x", "y", "z", "", ""},
        {""},
        {"Wielkie Ż i €"},
    };
    ASSERT_TRUE(ZapiszCSVSlownika(plik, wiersze));

    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bajty = f.readAll();
    // Five rows give five CR LF pairs, and the equal count of LF below shows that no line ends
    // with a bare one.
    EXPECT_EQ(bajty.count("\r\n"), 5);
    EXPECT_EQ(bajty.count('\n'), 5);
    EXPECT_TRUE(bajty.contains("Za\xBF\xF3\xB3\xE6")) << "CP1250 bytes of \"Zażółć\"";

    const QList<QStringList> p = slowniki_testy::CzytajCSVPythonem(plik);
    // Stops here on a wrong count, since the rows below are taken by index.
    ASSERT_EQ(p.size(), 5);
    EXPECT_EQ(p.at(0), wiersze.at(0));
    EXPECT_EQ(p.at(1), wiersze.at(1));
    EXPECT_EQ(p.at(2), wiersze.at(2));
    // One empty field and not an empty row, thanks to the quotes written for it.
    EXPECT_EQ(p.at(3), QStringList({""}));
    EXPECT_EQ(p.at(4), QStringList({"Wielkie Ż i €"}));  // € is in CP1250 (0x80)
}

TEST(EksportSlownika, CharacterCp1250LacksBecomesQuestionMark)
{
    // One question mark for the one character that cannot be encoded; the rest of the field is
    // kept and stays unquoted.
    EXPECT_EQ(TekstCSVSlownika({{"Ω-3"}}), QByteArray("?-3\r\n"));
}

TEST(EksportSlownika, UnwritableFileLeavesNothingHalfWritten)
{
    QTemporaryDir d;
    QString blad;
    // The parent folder is missing, so the write must fail, name the path in its message and
    // create nothing.
    const QString plik = d.filePath("brak/slownik.csv");
    EXPECT_FALSE(ZapiszCSVSlownika(plik, {{"a"}}, &blad));
    EXPECT_TRUE(blad.startsWith("Nie można zapisać pliku\n") && blad.contains(plik)) << blad.toStdString();
    EXPECT_FALSE(QFileInfo::exists(plik));

    // An existing file is replaced only by a whole new one.
    const QString stary = d.filePath("stary.csv");
    ASSERT_TRUE(ZapiszCSVSlownika(stary, {{"stary"}}));
    ASSERT_TRUE(ZapiszCSVSlownika(stary, {{"nowy"}, {"drugi"}}));
    QFile f(stary);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Exactly the second content: nothing of "stary" remains and the new lines were not appended
    // to it.
    EXPECT_EQ(f.readAll(), QByteArray("nowy\r\ndrugi\r\n"));
}
