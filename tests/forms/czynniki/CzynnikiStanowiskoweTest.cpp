// The risk factors of work posts: the file read and written per post (checked against Python's
// configparser and a file written in the old 8-bit code page), and the editor window on the offscreen
// platform with its save and close question.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include "common/ModalneOkno.h"
#include "common/ZapisKomunikatow.h"
#include "data/util/Cp1250.h"
#include "forms/CzynnikiStanowiskowe.h"
#include "forms/ui/TFormCzynnikiZagrozenia.h"

namespace {

// A file that can't be opened gives the same empty array as an empty file, so a missing file shows
// up as a failed comparison in the caller, not as an error here.
QByteArray Czytaj(const QString& sciezka)
{
    QFile f(sciezka);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The bytes go out as given, since the file isn't opened in text mode: "\r\n" and code-page
// letters reach the disk unchanged. The QFile destructor flushes and closes, so the content is
// complete when the helper returns. A failed ASSERT leaves only this helper; the calling test runs
// on.
void Zapisz(const QString& sciezka, const QByteArray& bajty)
{
    QFile f(sciezka);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bajty);
}

// Builds a full set of boxes as the editor would hand it over: each box key starts as false, then
// the named ones are turned on. Wartosci({"LECF1", "LECI8"}, "Hala B") therefore carries 2 true
// boxes and 22 false ones.
mir::CzynnikiStanowiska Wartosci(std::initializer_list<const char*> zaznaczone, const QString& lepo1 = {})
{
    mir::CzynnikiStanowiska c;
    for (const mir::KluczCzynnika& k : mir::KluczeCzynnikow())
        if (!k.Tekstowy)
            c.Zaznaczenia.insert(k.Klucz, false);
    // operator[] adds a key that isn't there yet, so a misspelt name would not fail here but add a
    // box outside the known keys.
    for (const char* z : zaznaczone)
        c.Zaznaczenia[QString::fromLatin1(z)] = true;
    // LEPO1 is the one text key put in. The other three are left out of the map on purpose of no
    // caller needing them, and the saving test below expects them in the file as empty values.
    c.Teksty.insert(QStringLiteral("LEPO1"), lepo1);
    return c;
}

class CzynnikiStanowiskowe : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a path in a
    // directory that wasn't created.
    void SetUp() override { ASSERT_TRUE(katalog.isValid()); }
    QString Plik() const { return katalog.filePath(QStringLiteral("czynnikiStanowiskowe.txt")); }
    // gtest builds a new fixture for each test and this directory is deleted with it, so each test
    // starts without a factor file.
    QTemporaryDir katalog;
};

TEST_F(CzynnikiStanowiskowe, MissingFileOrSectionGivesEveryBoxClearedAndEmptyTexts)
{
    // The file exists but knows only another post, so the loop covers both ways of finding
    // nothing: "brak.txt" is no file at all, and Plik() has no [Kierowca] section.
    Zapisz(Plik(), "[Spawacz]\r\nLECF1=TAK\r\n");
    for (const QString& plik : {katalog.filePath(QStringLiteral("brak.txt")), Plik()}) {
        const mir::CzynnikiStanowiska c = mir::WczytajCzynnikiStanowiska(plik, QStringLiteral("Kierowca"));
        EXPECT_FALSE(c.Zdefiniowane);
        // The sizes are checked before the loops because a loop over an empty map would pass
        // without checking anything. 24 boxes and 4 texts make up the 28 keys of a section.
        ASSERT_EQ(c.Zaznaczenia.size(), 24);
        ASSERT_EQ(c.Teksty.size(), 4);
        for (auto it = c.Zaznaczenia.cbegin(); it != c.Zaznaczenia.cend(); ++it)
            EXPECT_FALSE(it.value()) << it.key().toStdString();  // LECF2's default "PRAWIDŁOWE" included
        for (const QString& t : c.Teksty)
            EXPECT_TRUE(t.isEmpty());
    }
}

TEST_F(CzynnikiStanowiskowe, OnlyTheExactValueTakSetsABox)
{
    // Blanks around the value are dropped before the comparison, but letter case counts and a
    // longer word such as "TAKI" is no match. The empty string writes the line "LECF2=" with
    // nothing behind it.
    const struct {
        const char* wartosc;
        bool zaznaczony;
    } przypadki[] = {{"TAK", true}, {"  TAK  ", true}, {"tak", false}, {"Tak", false},
                     {"NIE", false}, {"1", false},      {"", false},    {"TAKI", false}};
    for (const auto& p : przypadki) {
        // LECI13 follows the tested line in each round, so a value that upset the parsing of later
        // lines would show there too.
        Zapisz(Plik(), QByteArray("[Spawacz]\nLECF2=") + p.wartosc + "\nLECI13=C+E\n");
        const mir::CzynnikiStanowiska c = mir::WczytajCzynnikiStanowiska(Plik(), QStringLiteral("Spawacz"));
        // The flag tells that the section exists, whatever its boxes hold; it is true here also
        // for values that leave the box clear.
        EXPECT_TRUE(c.Zdefiniowane);
        EXPECT_EQ(c.Zaznaczenia.value(QStringLiteral("LECF2")), p.zaznaczony) << p.wartosc;
        EXPECT_EQ(c.Teksty.value(QStringLiteral("LECI13")), QStringLiteral("C+E"));
    }
}

TEST_F(CzynnikiStanowiskowe, SavingOnePostKeepsTheOthersByteForByteAndWritesAllKeysInOrder)
{
    // The text holds what a rewrite through a parsed model would lose: a comment, a key the
    // program doesn't know, blank lines and a value with outer blanks. [Spawacz] stands in the
    // middle, so replacing it must keep both the part before it and the part after it.
    const QByteArray inne = "; uwagi\r\n[Kierowca]\r\nLECF1=TAK\r\nwlasny=x\r\n\r\n[Spawacz]\r\nLECF1=NIE\r\n\r\n"
                            "[Inne]\r\nLECI21=  zostaje  \r\n";
    Zapisz(Plik(), inne);
    // The two saves take different roads: [Spawacz] exists and is replaced in its place, while
    // [Magazynier] is new and goes to the end of the file.
    ASSERT_TRUE(mir::ZapiszCzynnikiStanowiska(Plik(), QStringLiteral("Spawacz"), Wartosci({"LECF1", "LECI8"}, "Hala B")));
    ASSERT_TRUE(mir::ZapiszCzynnikiStanowiska(Plik(), QStringLiteral("Magazynier"), Wartosci({})));
    const QString tekst = QString::fromUtf8(Czytaj(Plik()));
    // The untouched sections stand as they were.
    EXPECT_TRUE(tekst.startsWith(QStringLiteral("; uwagi\r\n[Kierowca]\r\nLECF1=TAK\r\nwlasny=x\r\n\r\n[Spawacz]\r\n")));
    // The new header follows the last old line directly, with no blank line put between them.
    EXPECT_TRUE(tekst.contains(QStringLiteral("[Inne]\r\nLECI21=  zostaje  \r\n[Magazynier]\r\n")));

    QStringList klucze, wartosci;
    // The first cut takes all that follows the header, the second ends at the first empty line.
    // This works because the empty line behind the old section is kept; an empty text such as
    // "LECI13=" is still a line of its own and doesn't end the cut early.
    const QString spawacz = tekst.section(QStringLiteral("[Spawacz]\r\n"), 1).section(QStringLiteral("\r\n\r\n"), 0, 0);
    for (const QString& linia : spawacz.split(QStringLiteral("\r\n"))) {
        // Key and value are parted at the first "=" only, so a value with an equals sign in it
        // would stay whole.
        klucze << linia.section(QLatin1Char('='), 0, 0);
        wartosci << linia.section(QLatin1Char('='), 1);
    }
    QStringList oczekiwane;
    for (const mir::KluczCzynnika& k : mir::KluczeCzynnikow())
        oczekiwane << k.Klucz;
    // Comparing lists, not sets, fixes the order and also rules out a doubled or extra key.
    EXPECT_EQ(klucze, oczekiwane);
    EXPECT_EQ(wartosci.count(QStringLiteral("TAK")), 2);
    EXPECT_EQ(wartosci.count(QStringLiteral("NIE")), 22);
    // The 24 boxes come first, so index 24 starts the texts: three that Wartosci never set, then
    // LEPO1 as the last line of the section.
    EXPECT_EQ(wartosci.mid(24), QStringList({QString(), QString(), QString(), QStringLiteral("Hala B")}));

    // Reading back closes the circle: the reader has to understand what the writer has just
    // produced.
    const mir::CzynnikiStanowiska c = mir::WczytajCzynnikiStanowiska(Plik(), QStringLiteral("Spawacz"));
    EXPECT_TRUE(c.Zaznaczenia.value(QStringLiteral("LECI8")));
    EXPECT_FALSE(c.Zaznaczenia.value(QStringLiteral("LECF2")));
    EXPECT_EQ(c.Teksty.value(QStringLiteral("LEPO1")), QStringLiteral("Hala B"));
}

TEST_F(CzynnikiStanowiskowe, PostsDifferingInLetterCaseShareOneSection)
{
    // The names differ in "ó" and "Ó" as well, so folding only the ASCII letters would not bring
    // them together.
    ASSERT_TRUE(mir::ZapiszCzynnikiStanowiska(Plik(), QStringLiteral("Kierowca wózka"), Wartosci({"LECF1"})));
    ASSERT_TRUE(mir::ZapiszCzynnikiStanowiska(Plik(), QStringLiteral("KIEROWCA WÓZKA"), Wartosci({"LECF3"})));
    // Each saved section has one LECF1 line, so a count of 1 proves that the second save replaced
    // the first section and didn't add another.
    EXPECT_EQ(QString::fromUtf8(Czytaj(Plik())).count(QStringLiteral("LECF1=")), 1);
    const mir::CzynnikiStanowiska c = mir::WczytajCzynnikiStanowiska(Plik(), QStringLiteral("kierowca Wózka"));
    // The second save writes the whole set of boxes, so LECF1 from the first one goes back to
    // cleared instead of being merged.
    EXPECT_FALSE(c.Zaznaczenia.value(QStringLiteral("LECF1")));
    EXPECT_TRUE(c.Zaznaczenia.value(QStringLiteral("LECF3")));
}

TEST_F(CzynnikiStanowiskowe, PythonConfigparserReadsOurFile)
{
    ASSERT_TRUE(mir::ZapiszCzynnikiStanowiska(Plik(), QStringLiteral("Spawacz"), Wartosci({"LECF1"}, "Hala B")));
    ASSERT_TRUE(mir::ZapiszCzynnikiStanowiska(Plik(), QStringLiteral("Pielęgniarka"), Wartosci({"LECB2"}, "Oddział")));
    QProcess p;
    // The script needs python3 on the path. ConfigParser is strict by default and raises on a
    // doubled section or key, so such a file ends in a non-zero exit code. Interpolation is off,
    // so a percent sign would be plain text.
    p.start(QStringLiteral("python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import configparser,sys\n"
                            "c=configparser.ConfigParser(interpolation=None)\n"
                            "c.read(sys.argv[1],encoding='utf-8')\n"
                            "for s in c.sections(): print(s,len(c[s]),c[s]['LECF1'],c[s]['LECB2'],c[s]['LEPO1'])\n"),
             Plik()});
    // False comes back both when the program can't be started and when it isn't done within 20
    // seconds.
    ASSERT_TRUE(p.waitForFinished(20000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // The number is the count of keys per section, 24 boxes plus 4 texts. Then come LECF1, LECB2
    // and LEPO1, with Polish letters in a section name and in a value.
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()),
              QStringLiteral("Spawacz 28 TAK NIE Hala B\nPielęgniarka 28 NIE TAK Oddział\n"));
}

TEST_F(CzynnikiStanowiskowe, AFileWrittenInTheOldCodePageReadsRight)
{
    // The letters outside ASCII stand in the header and in a value, so both the search for the
    // section and the text depend on the decoding. In this code page "ó" is the single byte F3,
    // which can't be followed by "z" in UTF-8, so the content can't pass for UTF-8.
    Zapisz(Plik(), mir::NaCp1250(QStringLiteral("[Kierowca wózka]\r\nLECF6=TAK\r\nLEPO1=Magazyn w Łodzi\r\n")));
    const mir::CzynnikiStanowiska c = mir::WczytajCzynnikiStanowiska(Plik(), QStringLiteral("Kierowca wózka"));
    EXPECT_TRUE(c.Zdefiniowane);
    EXPECT_TRUE(c.Zaznaczenia.value(QStringLiteral("LECF6")));
    EXPECT_EQ(c.Teksty.value(QStringLiteral("LEPO1")), QStringLiteral("Magazyn w Łodzi"));
}

TEST_F(CzynnikiStanowiskowe, NamesThatWouldBreakTheFileAreRefusedAndReadAsDefaults)
{
    // Both sections have LECF1 set, so a reader that cut a bad name down to "Spawacz" or "a" would
    // betray itself by returning a ticked box.
    const QByteArray przed = "[Spawacz]\r\nLECF1=TAK\r\n[a]\r\nLECF1=TAK\r\n";
    Zapisz(Plik(), przed);
    // Written as a header, "a]b" would end at its first bracket and pass for [a], and a line break
    // would start a new header or key line. Names that are empty or only blanks are refused with
    // the same message.
    for (const QString& nazwa : {QStringLiteral("Spawacz]\r\n[Inny"), QStringLiteral("a]b"), QStringLiteral("[a"),
                                 QStringLiteral("Spawacz\nLECF1=TAK"), QStringLiteral("Spawacz\r"), QString(),
                                 QStringLiteral("   ")}) {
        QString blad;
        EXPECT_FALSE(mir::ZapiszCzynnikiStanowiska(Plik(), nazwa, Wartosci({"LECF2"}), &blad)) << nazwa.toStdString();
        EXPECT_EQ(blad, QStringLiteral("Nazwa stanowiska zawiera niedozwolone znaki."));
        const mir::CzynnikiStanowiska c = mir::WczytajCzynnikiStanowiska(Plik(), nazwa);
        EXPECT_FALSE(c.Zdefiniowane);
        EXPECT_FALSE(c.Zaznaczenia.value(QStringLiteral("LECF1"))) << nazwa.toStdString();
    }
    // Seven refused saves must leave the file exactly as it was, so the name has to be checked
    // before anything is written.
    EXPECT_EQ(Czytaj(Plik()), przed);
}

TEST_F(CzynnikiStanowiskowe, APostWithOuterBlanksFindsWhatItSaved)
{
    // Saving and reading get the same spelling, blanks included; whether the header in the file
    // keeps the blanks is left open.
    ASSERT_TRUE(mir::ZapiszCzynnikiStanowiska(Plik(), QStringLiteral(" Spawacz "), Wartosci({"LECC3"})));
    EXPECT_TRUE(mir::WczytajCzynnikiStanowiska(Plik(), QStringLiteral(" Spawacz ")).Zaznaczenia.value(QStringLiteral("LECC3")));
}

TEST_F(CzynnikiStanowiskowe, AFailedWriteIsReportedWithThePath)
{
    // The directory "brak" is never created, so opening the file fails whatever rights the account
    // has. Saving must not create missing directories, or this case would succeed.
    const QString plik = katalog.filePath(QStringLiteral("brak/czynnikiStanowiskowe.txt"));
    QString blad;
    EXPECT_FALSE(mir::ZapiszCzynnikiStanowiska(plik, QStringLiteral("Spawacz"), Wartosci({}), &blad));
    EXPECT_TRUE(blad.startsWith(QStringLiteral("Nie można zapisać pliku"))) << blad.toStdString();
    EXPECT_TRUE(blad.contains(plik));
}

// --- the editor window

class OknoCzynnikow : public CzynnikiStanowiskowe {
protected:
    void SetUp() override
    {
        // This override replaces the base one, so the directory check runs only because it is
        // called here.
        CzynnikiStanowiskowe::SetUp();
        // The recorder stands in for real message boxes, which would otherwise wait for a click
        // and hang the test.
        okno.Komunikaty = &komunikaty;
    }
    QCheckBox* Pole(const char* klucz) { return wspolne::Kontrolka<QCheckBox>(&okno, klucz); }
    QLineEdit* Tekst(const char* klucz) { return wspolne::Kontrolka<QLineEdit>(&okno, klucz); }
    // Declared before the window, so it is destroyed after it and the window's pointer stays valid
    // for the window's whole life.
    wspolne::ZapisKomunikatow komunikaty;
    TFormCzynnikiZagrozenia okno;
};

TEST_F(OknoCzynnikow, EveryKeyHasItsControlAndLoadingShowsThePostAndItsValues)
{
    // Each control carries its file key as its object name; loading, saving and the lookups of
    // these tests rest on that match, so a renamed control breaks here first.
    for (const mir::KluczCzynnika& k : mir::KluczeCzynnikow())
        EXPECT_TRUE(k.Tekstowy ? okno.findChild<QLineEdit*>(k.Klucz) != nullptr
                               : okno.findChild<QCheckBox*>(k.Klucz) != nullptr)
            << k.Klucz.toStdString();
    Zapisz(Plik(), "[Spawacz]\nLECF1=TAK\nLECF2=tak\nLECI13=C+E\n");
    // The section has no LECF3 line. Ticking the box beforehand shows that loading clears what the
    // file doesn't mention and leaves nothing of the post shown before.
    Pole("LECF3")->setChecked(true);
    okno.WczytajCzynniki(QStringLiteral("Spawacz"), Plik());
    EXPECT_EQ(okno.Panel1->text(), QStringLiteral("Spawacz"));
    EXPECT_EQ(okno.NazwaStanowiska, QStringLiteral("Spawacz"));
    EXPECT_EQ(okno.PlikCzynnikow, Plik());
    EXPECT_TRUE(Pole("LECF1")->isChecked());
    EXPECT_FALSE(Pole("LECF2")->isChecked());
    EXPECT_FALSE(Pole("LECF3")->isChecked());
    EXPECT_EQ(Tekst("LECI13")->text(), QStringLiteral("C+E"));
    EXPECT_EQ(TFormCzynnikiZagrozenia::TakNie(true), QStringLiteral("TAK"));
    EXPECT_EQ(TFormCzynnikiZagrozenia::TakNie(false), QStringLiteral("NIE"));
}

TEST_F(OknoCzynnikow, SaveWritesAndClosesWithoutAQuestion)
{
    okno.WczytajCzynniki(QStringLiteral("Spawacz"), Plik());
    // ShowModal blocks until the window closes, so the typing and the click are handed over first
    // and run once the window is open.
    wspolne::PoOtwarciuModalnego([this](QWidget*) {
        Pole("LECI15")->setChecked(true);
        Tekst("LEPO1")->setText(QStringLiteral("Hala B"));
        QTest::mouseClick(okno.Button2, Qt::LeftButton);
    });
    EXPECT_EQ(okno.ShowModal(), OknoWpisu::mrOk);
    EXPECT_TRUE(komunikaty.pytania.isEmpty());
    // The lower-case name finds the section because letter case is ignored.
    const mir::CzynnikiStanowiska c = mir::WczytajCzynnikiStanowiska(Plik(), QStringLiteral("spawacz"));
    EXPECT_TRUE(c.Zaznaczenia.value(QStringLiteral("LECI15")));
    EXPECT_EQ(c.Teksty.value(QStringLiteral("LEPO1")), QStringLiteral("Hala B"));
}

TEST_F(OknoCzynnikow, CloseAsksNoKeepsTheEditsYesDiscardsThem)
{
    Zapisz(Plik(), "[Spawacz]\nLECF1=TAK\n");
    const QByteArray przed = Czytaj(Plik());
    okno.WczytajCzynniki(QStringLiteral("Spawacz"), Plik());
    // The answers are used up in order: No for the first click on the close button, Yes for the
    // second.
    komunikaty.odpowiedzi = {false, true};
    bool poNie = false;
    wspolne::PoOtwarciuModalnego([&](QWidget*) {
        Pole("LECF1")->setChecked(false);
        QTest::mouseClick(okno.Button1, Qt::LeftButton);
        // The state after No has to be caught inside the callback; once ShowModal has returned,
        // the window is closed.
        poNie = okno.isVisible() && !Pole("LECF1")->isChecked();
        QTest::mouseClick(okno.Button1, Qt::LeftButton);
    });
    EXPECT_EQ(okno.ShowModal(), OknoWpisu::mrCancel);
    EXPECT_TRUE(poNie);
    // One question per click, each recorded as title and text with a bar between them.
    EXPECT_EQ(komunikaty.pytania, QStringList(2, QStringLiteral("Uwaga|Czy na pewno zamknąć?")));
    EXPECT_EQ(Czytaj(Plik()), przed);
    // Loading again brings back the ticked box from the file, so the discarded edit doesn't live
    // on in the window object.
    okno.WczytajCzynniki(QStringLiteral("Spawacz"), Plik());
    EXPECT_TRUE(Pole("LECF1")->isChecked());
}

TEST_F(OknoCzynnikow, ARefusedNameOrAFailedWriteIsReportedAndTheEditsStay)
{
    // The first case fails on the name with a writable path, the second on the path with a good
    // name, so each message has one possible cause.
    const struct {
        QString stanowisko;
        QString plik;
        QString poczatekKomunikatu;
    } przypadki[] = {
        {QStringLiteral("Spawacz]"), Plik(), QStringLiteral("Nazwa stanowiska zawiera niedozwolone znaki.")},
        {QStringLiteral("Spawacz"), katalog.filePath(QStringLiteral("brak/plik.txt")),
         QStringLiteral("Nie można zapisać pliku")},
    };
    for (const auto& p : przypadki) {
        // Cleared in each round, so that the size of 1 further down counts the messages of this
        // round alone.
        komunikaty.pokazane.clear();
        okno.WczytajCzynniki(p.stanowisko, p.plik);
        bool otwarte = false;
        wspolne::PoOtwarciuModalnego([&](QWidget*) {
            Pole("LECC2")->setChecked(true);
            QTest::mouseClick(okno.Button2, Qt::LeftButton);
            otwarte = okno.isVisible() && Pole("LECC2")->isChecked();
            // The window is still open after the failed save, and reject asks the close question.
            // Without a Yes the modal loop would go on and ShowModal would not return.
            komunikaty.odpowiedz = true;
            okno.reject();
        });
        okno.ShowModal();
        EXPECT_TRUE(otwarte);
        ASSERT_EQ(komunikaty.pokazane.size(), 1);
        EXPECT_TRUE(komunikaty.pokazane[0].startsWith(p.poczatekKomunikatu)) << komunikaty.pokazane[0].toStdString();
        komunikaty.odpowiedz = false;
    }
    // The refused name leaves no file behind, and the other case wrote to a different path.
    EXPECT_FALSE(QFile::exists(Plik()));
}

}  // namespace
