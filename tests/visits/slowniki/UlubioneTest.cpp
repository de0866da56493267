// Favourites files: names per kind and station, reading in any UTF-8 form, writing as UTF-8 with a
// byte-order mark and CR LF (checked by Python), and the list's add and remove rules.
#include "Pomoc.h"

#include "visits/Ulubione.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace mir;

TEST(Ulubione, FileNamePerKindAndStation)
{
    struct {
        QString folder;
        int rodzaj;
        bool naStanowisko;
        int id;
        QString oczekiwany;
    } przypadki[] = {
        {"/d/", 5, false, 7, "/d/ulubione_5.txt"},
        {"/d/", 5, true, 7, "/d/ulubione_5_7.txt"},
        {"/d", 100, true, 3, "/d/ulubione_100_3.txt"},
        {"/d/", 100, false, 3, "/d/ulubione_100.txt"},
        {"/d/", 6, true, 12, "/d/ulubione_6_12.txt"},
        {"", 5, true, 7, ""},  // no data folder: nothing is read or written
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(PlikUlubionych(p.folder, p.rodzaj, p.naStanowisko, p.id), p.oczekiwany)
            << p.folder.toStdString() << " " << p.rodzaj << " " << p.naStanowisko;
}

TEST(Ulubione, AddAndRemoveKeepOneSortedCopyWithoutRegardToCase)
{
    QStringList u;
    DodajDoUlubionych(u, "J20");
    DodajDoUlubionych(u, "a01");
    DodajDoUlubionych(u, "I10");
    DodajDoUlubionych(u, "j20");  // already there in another case
    EXPECT_EQ(u, QStringList({"a01", "I10", "J20"}));
    UsunZUlubionych(u, "X99");  // not there: nothing changes
    EXPECT_EQ(u, QStringList({"a01", "I10", "J20"}));
    UsunZUlubionych(u, "i10");
    EXPECT_EQ(u, QStringList({"a01", "J20"}));
}

TEST(Ulubione, ReadsEveryUtf8FormAndLineEnd)
{
    QTemporaryDir d;
    const struct {
        const char* opis;
        QByteArray bajty;
    } przypadki[] = {
        {"BOM, CR LF", "\xEF\xBB\xBF" "J20\r\nI10\r\n"},
        {"no BOM, LF", "J20\nI10\n"},
        {"CR only, no final line end", "J20\rI10"},
        {"duplicates, blank lines, other case", "\r\nI10\r\n  j20  \r\nJ20\r\n\r\n"},
    };
    for (const auto& p : przypadki) {
        const QString plik = d.filePath("u.txt");
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(p.bajty);
        f.close();
        const QStringList u = CzytajUlubione(plik);
        ASSERT_EQ(u.size(), 2) << p.opis;
        EXPECT_EQ(u.at(0), "I10") << p.opis;
        EXPECT_EQ(u.at(1).toUpper(), "J20") << p.opis;
    }
    EXPECT_TRUE(CzytajUlubione(d.filePath("brak.txt")).isEmpty());
    // Polish letters survive the round trip.
    ASSERT_TRUE(ZapiszUlubione(d.filePath("pl.txt"), {"Ż01", "ą"}));
    EXPECT_EQ(CzytajUlubione(d.filePath("pl.txt")), QStringList({"ą", "Ż01"}));
}

TEST(Ulubione, WrittenWithBomAndCrLfAsPythonReadsIt)
{
    QTemporaryDir d;
    const QString plik = d.filePath("ulubione_5.txt");
    ASSERT_TRUE(ZapiszUlubione(plik, {"A01.1", "Ł12"}));
    const auto p = slowniki_testy::CzytajPythonem(plik);
    EXPECT_TRUE(p.bom);
    EXPECT_TRUE(p.crlf);
    EXPECT_EQ(p.linie, QStringList({"A01.1", "Ł12"}));

    // A folder that refuses the write: false, and the old file is untouched.
    EXPECT_FALSE(ZapiszUlubione(d.filePath("brak/ulubione_5.txt"), {"X"}));
    EXPECT_EQ(CzytajUlubione(plik), QStringList({"A01.1", "Ł12"}));
}
