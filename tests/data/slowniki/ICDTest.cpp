// The ICD-9 list (loader over the XML file, filter, code lookup) and the ICD-10 text-file reader.
#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <sys/resource.h>

#include <vector>

#include "BazaSlownikow.h"
#include "data/slowniki/ICD10.h"
#include "data/slowniki/ICD9List.h"
#include "data/util/Pliki.h"
#include "data/slowniki/Slowniki.h"

using slowniki_test::Fixture;

namespace {

// Walks the whole list by Pozycja, so the result does not depend on what the filter has left in
// Widoczne.
QStringList Kody(const ICD9List& l)
{
    QStringList k;
    for (int i = 0; i < l.Ilosc(); ++i)
        k << l.Pozycja(i).kod;
    return k;
}

}  // namespace

TEST(ICD9Wczytaj, FixtureIsWellFormedForXmllint)
{
    QProcess p;
    // Checks the fixtures on their own, so that a loader failure further down cannot be blamed on
    // malformed XML. waitForFinished also returns false when xmllint cannot be started.
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), Fixture("icd9.xml"), Fixture("icd9_inny_korzen.xml")});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

TEST(ICD9Wczytaj, TakesTopLevelEntriesWithSubEntriesInFileOrder)
{
    ICD9List l;
    ASSERT_TRUE(WczytajICD9(Fixture("icd9.xml"), l));
    // 89.00 (no sub-entries), 89.01 (only layout whitespace), the other element and the header are left out;
    // an entry holding text counts as having sub-entries.
    EXPECT_EQ(Kody(l), (QStringList{"00", "01", "A10", "b20", "", QStringLiteral("Ż30")}));
    // A successful load switches FiltrLiter on; the refused files further down leave it off.
    EXPECT_TRUE(l.FiltrLiter);
    const ICD9Item b20 = l.Pozycja(3);
    EXPECT_EQ(b20.nazwa, QStringLiteral("Kod z małą literą & znakiem"));
    EXPECT_EQ(b20.podpozycje, "T");
    EXPECT_EQ(l.Pozycja(4).nazwa, QStringLiteral("Wpis bez kodu"));
    EXPECT_EQ(l.Pozycja(5).nazwa, QStringLiteral("ŻÓŁTACZKA – ZABIEGI"));
    // Loading does not run the filter: Widoczne stays empty until Filtruj is called.
    EXPECT_TRUE(l.Widoczne.isEmpty());
}

TEST(ICD9Wczytaj, ListWithEntriesIsNotLoadedAgain)
{
    ICD9List l;
    l.Dodaj({"99", "Wpis już w liście", "T"});
    // The result is true although the file's entries are not taken: a list that already holds
    // something counts as loaded.
    EXPECT_TRUE(WczytajICD9(Fixture("icd9.xml"), l));
    EXPECT_EQ(Kody(l), QStringList{"99"});
}

TEST(ICD9Wczytaj, UnreadableFilesLeaveTheListEmpty)
{
    QTemporaryDir katalog;
    const QString uszkodzony = katalog.filePath(QStringLiteral("uszkodzony.xml"));
    {
        // The inner block ends the life of f, which closes it and writes its buffer out before the
        // loader opens the same path.
        QFile f(uszkodzony);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The text breaks off inside the second tag, after one complete opening tag with its
        // attributes. The parser therefore meets an entry before it meets the error, and the list
        // must still end up empty.
        f.write("<?xml version=\"1.0\"?>\n<komunikat>\n  <pozycja_slownika kod=\"00\" nazwa=\"x\">\n    <pozycja_slownika");
    }
    const QString pusty = katalog.filePath(QStringLiteral("pusty.xml"));
    // Opening for writing creates the file with no bytes in it; the temporary QFile closes it at
    // the end of the statement.
    QFile(pusty).open(QIODevice::WriteOnly);
    for (const QString& plik : {katalog.filePath(QStringLiteral("brak.xml")), uszkodzony, pusty,
                                Fixture("icd9_inny_korzen.xml")}) {
        // A new list for each path, because one that already held entries would be reported as
        // loaded. The last path is well-formed XML, as the xmllint test shows, and is refused all
        // the same.
        ICD9List l;
        EXPECT_FALSE(WczytajICD9(plik, l)) << plik.toStdString();
        EXPECT_EQ(l.Ilosc(), 0);
        EXPECT_FALSE(l.FiltrLiter);
    }
}

// One entity of 100 000 characters referenced a thousand times in an attribute makes a 105 KB file whose
// name grows to 10^8 characters when the attribute is read: a file that declares entities is refused at
// once, before anything is expanded. The published files have no document type at all, so one that declares
// only its elements is refused too. xmllint, which expands nothing here, finds both files well-formed.
TEST(ICD9Wczytaj, DeklaracjeEncjiOdrzuconeBezRozwijania)
{
    QTemporaryDir katalog;
    // Writes the text under the temporary folder and returns its path; f is closed on return, so
    // the content is on disk for xmllint and the loader. EXPECT_TRUE is used because ASSERT_TRUE
    // returns nothing and cannot stand in a lambda that returns a value.
    const auto zapisz = [&](const char* nazwa, const QByteArray& tresc) {
        const QString sciezka = katalog.filePath(QString::fromLatin1(nazwa));
        QFile f(sciezka);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(tresc);
        return sciezka;
    };
    const QByteArray encje = "<?xml version=\"1.0\"?>\n<!DOCTYPE komunikat [\n<!ENTITY e0 \"" + QByteArray(100000, 'x')
        + "\">\n]>\n<komunikat>\n  <pozycja_slownika kod=\"00\" nazwa=\"" + QByteArray("&e0;").repeated(1000)
        + "\"><x/></pozycja_slownika>\n</komunikat>\n";
    const QString zEncjami = zapisz("encje.xml", encje);
    const QString zDeklaracja = zapisz("dtd.xml",
        "<?xml version=\"1.0\"?>\n<!DOCTYPE komunikat [\n<!ELEMENT komunikat ANY>\n]>\n"
        "<komunikat>\n  <pozycja_slownika kod=\"00\" nazwa=\"Zabiegi\"><x/></pozycja_slownika>\n</komunikat>\n");

    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), zEncjami, zDeklaracja});
    ASSERT_TRUE(xmllint.waitForFinished(10000));
    EXPECT_EQ(xmllint.exitCode(), 0) << xmllint.readAllStandardError().toStdString();

    // ru_maxrss is the peak of the whole process and does not fall when memory is freed, so even a
    // buffer released before the second reading would show up in the difference.
    rusage przed{};
    getrusage(RUSAGE_SELF, &przed);
    QElapsedTimer zegar;
    zegar.start();
    ICD9List l;
    QString blad;
    EXPECT_FALSE(WczytajICD9(zEncjami, l, &blad));
    EXPECT_LT(zegar.elapsed(), 1000);
    rusage po{};
    getrusage(RUSAGE_SELF, &po);
    // Linux gives ru_maxrss in kilobytes, so the limit is 20 MB. The expanded name would have 100
    // 000 * 1000 = 10^8 characters, about 200 MB at the two bytes QString uses for each, ten times
    // the limit.
    EXPECT_LT(po.ru_maxrss - przed.ru_maxrss, 20 * 1024) << "kB more at the peak";
    EXPECT_EQ(l.Ilosc(), 0);
    EXPECT_FALSE(l.FiltrLiter);
    // The message is the dictionary's refusal text followed directly by the path in the platform's
    // own notation.
    EXPECT_EQ(blad, KomunikatDeklaracjiSlownika(QStringLiteral("ICD-9")) + QDir::toNativeSeparators(zEncjami));

    ICD9List zDtd;
    // Emptied so that the text compared below comes from the second call.
    blad.clear();
    EXPECT_FALSE(WczytajICD9(zDeklaracja, zDtd, &blad));
    EXPECT_EQ(zDtd.Ilosc(), 0);
    EXPECT_EQ(blad, KomunikatDeklaracjiSlownika(QStringLiteral("ICD-9")) + QDir::toNativeSeparators(zDeklaracja));
}

// Widoczne holds positions in this list, so the expected numbers in the cases depend on the order
// of these six entries. Two codes begin with a letter A..Z (2 and 3), three with a digit (0, 1 and
// 4), and the last one is empty.
class ICD9Filtr : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const ICD9Item& it : {ICD9Item{"00", "Zabiegi i interwencje", "T"},
                                   ICD9Item{"01.1", QStringLiteral("Nakłucie czaszki"), "T"},
                                   ICD9Item{"A10", "Badanie USG jamy brzusznej", "T"},
                                   ICD9Item{"B20", QStringLiteral("Żółtaczka – badanie"), "T"},
                                   ICD9Item{"89.00", "Porada lekarska", "T"}, ICD9Item{"", "Bez kodu", "T"}})
            l.Dodaj(it);
    }
    ICD9List l;
};

TEST_F(ICD9Filtr, WordsLettersAndFavourites)
{
    const QStringList ulubione{"a10", "89.00"};
    const QStringList brakUlubionych;
    struct Przypadek {
        const char* opis;
        bool filtrLiter;
        bool trybLiter;
        QString filtr;
        // Null switches the favourites condition off, while a pointer to an empty list keeps it on
        // and hides every entry.
        const QStringList* ulubione;
        QList<int> oczekiwane;
    };
    // The conditions are joined by "and". "badanie" alone finds 2 and 3; with digit mode nothing
    // is left, as both codes begin with a letter. Each word may be found in the code or in the
    // name, which is why "a10 jamy" finds entry 2.
    const Przypadek przypadki[] = {
        {"empty filter lists everything", false, false, "", nullptr, {0, 1, 2, 3, 4, 5}},
        {"blank filter is empty", false, true, "   ", nullptr, {0, 1, 2, 3, 4, 5}},
        {"two words in any order and case", false, false, "usg BADANIE", nullptr, {2}},
        {"one word in two names", false, false, "badanie", nullptr, {2, 3}},
        {"part of a code", false, false, "1.1", nullptr, {1}},
        {"code and name together", false, false, "a10 jamy", nullptr, {2}},
        {"Polish letters compared in upper case", false, false, QStringLiteral("żółtaczka"), nullptr, {3}},
        {"words split at commas", false, false, "usg,jamy", nullptr, {2}},
        {"a quoted phrase is one word", false, false, "\"porada lekarska\"", nullptr, {4}},
        {"a quoted phrase keeps its order", false, false, "\"lekarska porada\"", nullptr, {}},
        {"a word nowhere", false, false, "usg kardio", nullptr, {}},
        {"letter mode: codes beginning with A..Z", true, true, "", nullptr, {2, 3}},
        {"digit mode: everything else, an empty code too", true, false, "", nullptr, {0, 1, 4, 5}},
        {"letter mode with a word", true, true, "badanie", nullptr, {2, 3}},
        {"digit mode with a word only letter codes hold", true, false, "badanie", nullptr, {}},
        {"trybLiter ignored without FiltrLiter", false, true, "porada", nullptr, {4}},
        {"favourites regardless of case", false, false, "", &ulubione, {2, 4}},
        {"favourites and a word", false, false, "porada", &ulubione, {4}},
        {"favourites and letter mode", true, true, "", &ulubione, {2}},
        {"no favourites chosen", false, false, "", &brakUlubionych, {}},
    };
    for (const Przypadek& p : przypadki) {
        // The same list serves every case. Filtruj builds Widoczne anew each time: the cases after
        // an empty result list entries again.
        l.FiltrLiter = p.filtrLiter;
        l.Filtruj(p.trybLiter, p.filtr, p.ulubione);
        // Compared as vectors: Qt 6.4's QList == hands memcmp a null pointer when one empty list has
        // storage and the other none, which the undefined-behaviour sanitizer stops.
        EXPECT_EQ(std::vector<int>(l.Widoczne.begin(), l.Widoczne.end()),
                  std::vector<int>(p.oczekiwane.begin(), p.oczekiwane.end()))
            << p.opis;
        EXPECT_EQ(l.IloscWidocznych(), p.oczekiwane.size()) << p.opis;
        // Widoczna(0) needs at least one visible entry. It goes through Widoczne: with {2, 4}
        // visible it must give the same entry as Pozycja(2).
        if (!p.oczekiwane.isEmpty()) {
            EXPECT_EQ(l.Widoczna(0).kod, l.Pozycja(p.oczekiwane.first()).kod) << p.opis;
        }
    }
}

TEST_F(ICD9Filtr, FilterOverTheLoadedFile)
{
    ICD9List z;
    ASSERT_TRUE(WczytajICD9(Fixture("icd9.xml"), z));
    z.Filtruj(true, QString(), nullptr);
    EXPECT_EQ(z.Widoczne, (QList<int>{2}));  // only A10: b20 is lower case, Ż is no letter A..Z
    z.Filtruj(false, QStringLiteral("czaszki"), nullptr);
    EXPECT_EQ(z.Widoczne, (QList<int>{1}));
}

// Unlike the favourites filter, the lookup respects case and wants the whole code: "a10" and "A1"
// both miss "A10". A code that is not found gives an empty name, and so does an empty list.
TEST_F(ICD9Filtr, NazwaKoduMatchesTheCodeExactly)
{
    EXPECT_EQ(l.NazwaKodu("A10"), "Badanie USG jamy brzusznej");
    EXPECT_EQ(l.NazwaKodu("89.00"), "Porada lekarska");
    EXPECT_EQ(l.NazwaKodu("a10"), "");
    EXPECT_EQ(l.NazwaKodu("A1"), "");
    EXPECT_EQ(ICD9List().NazwaKodu("A10"), "");
}

TEST(ICD10Wczytaj, ReadsCodeAndNameOfEachLongEnoughLine)
{
    SL_SlownikList l;
    l.Dodaj(SL_Item{});  // entries are appended to what the list holds
    ASSERT_TRUE(WczytajICD10(Fixture("icd10.txt"), l));
    struct Wpis {
        QString kod, nazwa, grupa;
    };
    // "B", the empty line and "AB" are too short; "C1 " is a code with no name; a line without a blank is
    // a code alone.
    const QList<Wpis> oczekiwane = {
        {"A00", "Cholera", "A"},
        {"A00.0", QStringLiteral("Cholera wywołana przecinkowcem"), "A"},
        {"A01", "Dur brzuszny i dur rzekomy", "A"},
        {"C1", "", "C"},
        {QStringLiteral("Ż99"), QStringLiteral("Zażółć gęślą jaźń"), QStringLiteral("Ż")},
        {"K35.8", "", "K"},
    };
    // The entry added before the load stays at position 0, so expected row i is found at position
    // i + 1.
    ASSERT_EQ(l.Ilosc(), 1 + oczekiwane.size());
    for (int i = 0; i < oczekiwane.size(); ++i) {
        const SL_Item it = l.Pozycja(i + 1);
        EXPECT_EQ(it.kod, oczekiwane[i].kod) << i;
        EXPECT_EQ(it.nazwa, oczekiwane[i].nazwa) << i;
        // The group is the first character of the code, also when it is a Polish letter: "Ż99"
        // goes to "Ż".
        EXPECT_EQ(it.grupa, oczekiwane[i].grupa) << i;
        // The text file supplies no id, colour or VAT rate, so each entry read carries these fixed
        // values.
        EXPECT_EQ(it.id, -1);
        EXPECT_EQ(it.kolor, 0xFFFFFF);
        EXPECT_EQ(it.stawkaVat, "0");
    }
}

TEST(ICD10Wczytaj, MissingFileAddsNothing)
{
    QTemporaryDir katalog;
    SL_SlownikList l;
    EXPECT_FALSE(WczytajICD10(katalog.filePath(QStringLiteral("icd10_2022_02.txt")), l));
    EXPECT_EQ(l.Ilosc(), 0);
}

TEST(ICDPliki, NamesInTheDataFolder)
{
    // The folder is a program-wide setting that the fixture does not reset, so it is saved here
    // and put back at the end. EXPECT_EQ does not leave the test on failure, so the last line is
    // reached either way.
    const QString dawny = mir::Foldery().FolderDanych;
    mir::Foldery().FolderDanych = QStringLiteral("/dane/mirovel/");
    EXPECT_EQ(PlikICD9(), "/dane/mirovel/icd9_2021_09.xml");
    EXPECT_EQ(PlikICD10(), "/dane/mirovel/icd10_2022_02.txt");
    mir::Foldery().FolderDanych = dawny;
}
