// The dictionary, the scanner and the ignore list, checked against the hunspell tool, Python's zipfile and
// Python's own reading of the list file.
#include "Pakiety.h"

#include "common/PlikiTestu.h"
#include "common/UruchomProgram.h"
#include "visits/Pisownia.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using mir::ZakresSlowa;

namespace {

QStringList Slowa(const QString& tekst, bool koniecTekstu = true)
{
    QStringList wynik;
    for (const ZakresSlowa& z : mir::SlowaDoSprawdzenia(tekst, koniecTekstu))
        wynik << tekst.mid(z.poczatek, z.dlugosc);
    return wynik;
}

struct PrzypadekSkanera {
    const char* opis;
    QString tekst;
    bool koniecTekstu;
    QVector<ZakresSlowa> slowa;
};

TEST(SkanerPisowni, Tabela)
{
    const QVector<PrzypadekSkanera> przypadki = {
        {"words and a full stop", QStringLiteral("Ala ma kota."), true, {{0, 3}, {4, 2}, {7, 4}}},
        {"the last word waits for a separator", QStringLiteral("Ala ma kot"), true, {{0, 3}, {4, 2}}},
        {"a blank after it checks it", QStringLiteral("Ala ma kot "), true, {{0, 3}, {4, 2}, {7, 3}}},
        {"a paragraph that a break ends", QStringLiteral("Ala ma kot"), false, {{0, 3}, {4, 2}, {7, 3}}},
        {"letters, digits, letters: two words", QStringLiteral("ab12cd "), true, {{0, 2}, {4, 2}}},
        {"tab and apostrophe belong to the word", QStringLiteral("pan\tem O'Neill."), true, {{0, 6}, {7, 7}}},
        {"CR ends a word", QStringLiteral("raz\rdwa "), true, {{0, 3}, {4, 3}}},
        {"Polish quotes around a word", QStringLiteral("\u201Es\u0142owo\u201D"), true, {{1, 5}}},
        {"guillemets, dashes and the ellipsis", QStringLiteral("\u00ABa\u00BB b\u2013c\u2014d\u2026"), true,
         {{1, 1}, {4, 1}, {6, 1}, {8, 1}}},
        {"only separators", QStringLiteral(" .,;12 "), true, {}},
        {"empty", QString(), true, {}},
    };
    for (const PrzypadekSkanera& p : przypadki)
        EXPECT_EQ(mir::SlowaDoSprawdzenia(p.tekst, p.koniecTekstu), p.slowa) << p.opis;
}

// Every separator of the list splits two letters; every other character joins them.
TEST(SkanerPisowni, KazdySeparator)
{
    const QString separatory =
        QStringLiteral(" .:,;_-!?=()[]{}/&%$\u00A7\"+*~#0123456789\r\u201E\u201D\u201C\u00AB\u00BB\u2013\u2014\u2026");
    for (const QChar c : separatory) {
        EXPECT_TRUE(mir::JestSeparatorem(c)) << c.unicode();
        EXPECT_EQ(Slowa(QStringLiteral("a") + c + QStringLiteral("b ")), (QStringList{"a", "b"})) << c.unicode();
    }
    for (const QChar c : QStringLiteral("\t'`@^|\\<>\u0105\u017CZ\u00E9")) {
        EXPECT_FALSE(mir::JestSeparatorem(c)) << c.unicode();
        EXPECT_EQ(Slowa(QStringLiteral("a") + c + QStringLiteral("b ")), QStringList{QStringLiteral("a") + c + "b"});
    }
    // The position just past the end and any beyond count as separators.
    EXPECT_FALSE(mir::JestSeparatorem(QStringLiteral("ab"), 1));
    EXPECT_TRUE(mir::JestSeparatorem(QStringLiteral("ab"), 2));
    EXPECT_TRUE(mir::JestSeparatorem(QStringLiteral("ab"), 7));
}

// The control counts CR LF as one position: the words after it stand one place earlier per pair.
TEST(SkanerPisowni, CrLfJednaPozycja)
{
    const QString tekst = mir::TekstPozycjiKontrolki(QStringLiteral("raz\r\ndwa\r\ntrzy "));
    EXPECT_EQ(tekst, QStringLiteral("raz\rdwa\rtrzy "));
    EXPECT_EQ(mir::SlowaDoSprawdzenia(tekst), (QVector<ZakresSlowa>{{0, 3}, {4, 3}, {8, 4}}));
}

// The word of the pop-up: the one holding the character after the caret, empty before a separator.
TEST(SkanerPisowni, SlowoPrzyKursorze)
{
    const struct {
        QString tekst;
        int p;
        QString slowo;
    } przypadki[] = {
        {QStringLiteral("Ala ma kota"), 0, QStringLiteral("Ala")},
        {QStringLiteral("Ala ma kota"), 2, QStringLiteral("Ala")},
        {QStringLiteral("Ala ma kota"), 3, QString()},
        {QStringLiteral("Ala ma kota"), 4, QStringLiteral("ma")},
        {QStringLiteral("Ala ma kota"), 9, QStringLiteral("kota")},
        {QStringLiteral(" kot pies"), 2, QStringLiteral("kot")},  // a separator at 0 is not part of it
        {QStringLiteral("ab12cd"), 5, QStringLiteral("cd")},
    };
    for (const auto& p : przypadki) {
        const ZakresSlowa z = mir::SlowoPrzy(p.tekst, p.p);
        EXPECT_EQ(p.tekst.mid(z.poczatek, z.dlugosc), p.slowo) << p.tekst.toStdString() << " @" << p.p;
    }
}

// --- the ignore list

class ListaIgnorowanychTest : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    QString plik() const { return tmp.filePath(QStringLiteral("ignoredList_1.txt")); }

    QString Python() const { return pisownia::ListaWedlugPythona(plik()); }
};

TEST_F(ListaIgnorowanychTest, CzytaBezWzgleduNaWielkoscLiter)
{
    wspolne::Zapisz(plik(), "\xEF\xBB\xBF" "zupa\r\nAbc\r\n\xC5\xBC\xC3\xB3\xC5\x82w\r\nabc\r\n\r\nMiasto\r\n");
    mir::ListaIgnorowanych l;
    l.Wczytaj(plik());
    EXPECT_EQ(l.Slowa(), (QStringList{"Abc", "Miasto", "zupa", QStringLiteral("żółw")}));
    for (const char* s : {"abc", "ABC", "miasto", "ZUPA"})
        EXPECT_TRUE(l.Zawiera(QString::fromUtf8(s))) << s;
    EXPECT_TRUE(l.Zawiera(QStringLiteral("ŻÓŁW")));
    EXPECT_FALSE(l.Zawiera(QStringLiteral("zup")));
    EXPECT_FALSE(l.Zawiera(QString()));

    // Another file (another station), then a missing one.
    wspolne::Zapisz(tmp.filePath(QStringLiteral("inna.txt")), "kot\n");
    l.Wczytaj(tmp.filePath(QStringLiteral("inna.txt")));
    EXPECT_EQ(l.Slowa(), QStringList{"kot"});
    l.Wczytaj(tmp.filePath(QStringLiteral("brak.txt")));
    EXPECT_TRUE(l.Slowa().isEmpty());
}

// Each change reads the file afresh: a word the other computer of the station added meanwhile stays.
TEST_F(ListaIgnorowanychTest, ZmianaCzytaPlikNaNowoIZapisujeCaly)
{
    mir::ListaIgnorowanych l;
    l.Wczytaj(plik());
    ASSERT_TRUE(l.Dodaj(plik(), QStringLiteral("Żaneta")));
    EXPECT_EQ(Python(), QStringLiteral("Żaneta"));

    mir::ListaIgnorowanych drugi;
    ASSERT_TRUE(drugi.Dodaj(plik(), QStringLiteral("abdominalny")));
    ASSERT_TRUE(l.Dodaj(plik(), QStringLiteral("Zenon")));
    ASSERT_TRUE(l.Dodaj(plik(), QStringLiteral("ZENON")));  // already there in another case
    EXPECT_EQ(Python(), QStringLiteral("abdominalny|Zenon|Żaneta"));
    EXPECT_EQ(l.Slowa(), (QStringList{"abdominalny", "Zenon", QStringLiteral("Żaneta")}));

    ASSERT_TRUE(drugi.Usun(plik(), QStringLiteral("zenon")));
    l.Wczytaj(plik());
    EXPECT_EQ(l.Slowa(), (QStringList{"abdominalny", QStringLiteral("Żaneta")}));
    EXPECT_EQ(Python(), QStringLiteral("abdominalny|Żaneta"));

    // A folder that is not there: the write fails and says so.
    EXPECT_FALSE(l.Dodaj(tmp.filePath(QStringLiteral("brak/lista.txt")), QStringLiteral("kot")));
}

// --- the dictionary package

class PakietSlownika : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    QString Pakiet(const QString& rodzaj)
    {
        const QString p = tmp.filePath(rodzaj + QStringLiteral(".oxt"));
        if (!QFileInfo::exists(p))
            pisownia::ZbudujPakiet(p, rodzaj);
        return p;
    }
};

TEST_F(PakietSlownika, PierwszySlownikPisowniZPakietu)
{
    const QString folder = tmp.filePath(QStringLiteral("wypakowane"));
    ASSERT_TRUE(QDir().mkpath(folder));
    mir::PlikiSlownika pliki;
    QString blad;
    ASSERT_TRUE(mir::RozpakujSlownikPakietu(Pakiet(QStringLiteral("dobry")), folder, pliki, blad)) << blad.toStdString();
    EXPECT_EQ(pliki.aff, folder + QStringLiteral("/pl_PL.aff"));
    EXPECT_EQ(wspolne::Czytaj(pliki.dic), wspolne::Czytaj(pisownia::kSystemowy + QStringLiteral(".dic")));

    // A temporary folder of this test's own: other programs' loads in the shared one must not count.
    const QString wlasnyTmp = tmp.filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(wlasnyTmp));
    const QByteArray poprzedni = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(wlasnyTmp));
    mir::SlownikPisowni s;
    s.Wczytaj(Pakiet(QStringLiteral("dobry")), QString());
    const QString uzyty = QDir::tempPath();
    if (poprzedni.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", poprzedni);
    EXPECT_EQ(uzyty, wlasnyTmp);
    EXPECT_EQ(s.Stan(), 1);
    EXPECT_EQ(s.Zrodlo(), Pakiet(QStringLiteral("dobry")));
    EXPECT_FALSE(s.Poprawne(QStringLiteral("kott")));
    // Nothing of the package is left in the temporary folder once loaded.
    EXPECT_TRUE(QDir(wlasnyTmp).entryList({QStringLiteral("mirovel-slownik-*")}, QDir::Dirs).isEmpty());
}

// A crafted package is refused as a whole, before anything is written; the system dictionary takes over.
TEST_F(PakietSlownika, PakietyPodrobioneOdrzucone)
{
    QFile::remove(QStringLiteral("/tmp/mirovel-poza-slownika.txt"));
    for (const char* r : {"kropki", "absolutna", "link", "bezxcu", "bezdictsp", "wyjscie", "dtd"}) {
        const QString rodzaj = QString::fromLatin1(r);
        const QString folder = tmp.filePath(QStringLiteral("cel/") + rodzaj);
        ASSERT_TRUE(QDir().mkpath(folder));
        mir::PlikiSlownika pliki;
        QString blad;
        EXPECT_FALSE(mir::RozpakujSlownikPakietu(Pakiet(rodzaj), folder, pliki, blad)) << r;
        EXPECT_FALSE(blad.isEmpty()) << r;
        EXPECT_TRUE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).isEmpty()) << r;

        mir::SlownikPisowni s;
        s.Wczytaj(Pakiet(rodzaj), pisownia::kSystemowy);
        EXPECT_EQ(s.Stan(), 1) << r;
        EXPECT_EQ(s.Zrodlo(), pisownia::kSystemowy) << r;
    }
    EXPECT_EQ(QDir(tmp.filePath(QStringLiteral("cel"))).entryList(QDir::Files).size(), 0);
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath(QStringLiteral("poza.txt"))));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/mirovel-poza-slownika.txt")));
}

// The states: 0 when nothing can be read (for the rest of the run), -1 and a retry when the package opened
// but gave no dictionary.
TEST_F(PakietSlownika, StanySlownika)
{
    mir::SlownikPisowni brak;
    brak.Wczytaj(tmp.filePath(QStringLiteral("brak.oxt")), tmp.filePath(QStringLiteral("brak_pl")));
    EXPECT_EQ(brak.Stan(), 0);
    EXPECT_TRUE(brak.Poprawne(QStringLiteral("kott")));
    EXPECT_TRUE(brak.Podpowiedzi(QStringLiteral("kott")).isEmpty());
    brak.Wczytaj(QString(), pisownia::kSystemowy);
    EXPECT_EQ(brak.Stan(), 0);

    // A package whose configuration points at empty files.
    const QString pusty = Pakiet(QStringLiteral("pusty"));
    mir::SlownikPisowni ponow;
    ponow.Wczytaj(pusty, tmp.filePath(QStringLiteral("brak_pl")));
    EXPECT_EQ(ponow.Stan(), -1);
    ponow.Wczytaj(pusty, pisownia::kSystemowy);
    EXPECT_EQ(ponow.Stan(), 1);
}

// --- verdicts and suggestions against the hunspell tool

TEST_F(PakietSlownika, WerdyktyIPodpowiedziJakHunspell)
{
    const QStringList slowa = {
        QStringLiteral("kot"),       QStringLiteral("kott"),      QStringLiteral("pacjent"),  QStringLiteral("pacjet"),
        QStringLiteral("Warszawa"),  QStringLiteral("warszawa"),  QStringLiteral("WARSZAWA"), QStringLiteral("Kot"),
        QStringLiteral("źdźbło"),    QStringLiteral("zdzblo"),    QStringLiteral("gżegżółka"), QStringLiteral("gzegzolka"),
        QStringLiteral("żółć"),      QStringLiteral("zolc"),      QStringLiteral("Clinton'a"), QStringLiteral("gorączka"),
        QStringLiteral("goraczka"),  QStringLiteral("bul"),       QStringLiteral("Ból"),      QStringLiteral("brzucha"),
    };
    const QList<pisownia::Werdykt> wyrocznia = pisownia::Wyrocznia(slowa);
    ASSERT_EQ(wyrocznia.size(), slowa.size());
    int bledne = 0;
    for (const QString& zrodlo : {Pakiet(QStringLiteral("dobry")), QString()}) {
        mir::SlownikPisowni s;
        s.Wczytaj(zrodlo, pisownia::kSystemowy);
        ASSERT_EQ(s.Stan(), 1);
        for (int i = 0; i < slowa.size(); ++i) {
            const std::string opis = slowa[i].toStdString() + " z " + s.Zrodlo().toStdString();
            EXPECT_EQ(s.Poprawne(slowa[i]), wyrocznia[i].poprawne) << opis;
            EXPECT_EQ(s.Poprawne(slowa[i]), wyrocznia[i].poprawne) << opis << " (from the cache)";
            if (!wyrocznia[i].poprawne) {
                ++bledne;
                EXPECT_EQ(s.Podpowiedzi(slowa[i]).mid(0, 12), wyrocznia[i].podpowiedzi.mid(0, 12)) << opis;
            }
        }
    }
    EXPECT_GE(bledne, 12);  // the table holds misspelt words with suggestions, for both dictionaries
}

// A word the dictionary's encoding (ISO8859-2) cannot hold is left alone; a new dictionary empties the cache.
TEST_F(PakietSlownika, KodowanieIPamiecWerdyktow)
{
    mir::SlownikPisowni s;
    s.Wczytaj(QString(), pisownia::kSystemowy);
    ASSERT_EQ(s.Stan(), 1);
    EXPECT_TRUE(s.Poprawne(QStringLiteral("日本")));
    EXPECT_TRUE(s.Podpowiedzi(QStringLiteral("日本")).isEmpty());
    EXPECT_FALSE(s.Poprawne(QStringLiteral("kott")));
    EXPECT_TRUE(s.Podpowiedzi(QStringLiteral("zolc")).contains(QStringLiteral("żółć")));

    wspolne::Zapisz(tmp.filePath(QStringLiteral("maly.aff")), "SET UTF-8\n");
    wspolne::Zapisz(tmp.filePath(QStringLiteral("maly.dic")), "1\nkott\n");
    ASSERT_TRUE(s.WczytajPliki(tmp.filePath(QStringLiteral("maly.aff")), tmp.filePath(QStringLiteral("maly.dic"))));
    EXPECT_TRUE(s.Poprawne(QStringLiteral("kott")));
    EXPECT_FALSE(s.Poprawne(QStringLiteral("kot")));
    EXPECT_FALSE(s.WczytajPliki(tmp.filePath(QStringLiteral("maly.aff")), QStringLiteral("/dev/null")));
}

}  // namespace
