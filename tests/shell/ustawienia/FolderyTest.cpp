/*
 * Checks where the program keeps its settings, documents and database, in two stages:
 * ObliczFoldery turns a WejscieFolderow into a plan, and PrzygotujFoldery carries the plan out on
 * disk and in the global path variables. The table test feeds the first stage with made-up lookups
 * and needs no real files; the fixture tests run both stages in a temporary folder. A plan
 * describes the disk at the moment it was computed, so the tests compute a new one after adding a
 * file. Further tests cover the removal of temporary files and the text forms of dates, times and
 * numbers.
 */
#include "Pomocnicze.h"

#include "shell/Foldery.h"
#include "shell/Globalne.h"
#include "shell/PlikIni.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using mir::ObliczFoldery;
using mir::UkladFolderow;
using mir::WejscieFolderow;

namespace {

const QString kCfg = QStringLiteral("/home/ala/.config/vantiro/mirovel/");
const QString kDok = QStringLiteral("/home/ala/Dokumenty/");
// Built from kDok, which must stay above it: globals of one source file are initialised from top
// to bottom. All these folders end in a slash, because the rows append file names directly.
const QString kDomyslneDane = kDok + QStringLiteral("mirovel/dane/");
const QString kKopia = QStringLiteral("/media/pen/Kopia/");

// The rows fill this struct by position, so the order of the fields is part of the table. A field
// put in the middle would shift the values of every row.
struct Przypadek {
    const char* nazwa;
    QString program;
    QStringList pliki;                // files that exist
    // Keyed by the path of the settings file, so a row also proves which file the folder is read
    // from: an entry under another path would not be found.
    QHash<QString, QString> foldery;  // `Folder` of [Baza] per settings file
    // Expected:
    QString plikUstawien;
    // True where mirovel.ini lies beside the program and no blokada.loc does.
    bool przenosny;
    // A portable program whose path does not end in one of the accepted forms. The data folder
    // cannot be derived then, and the paths to the data stay empty.
    bool zlaNazwa;
    // Empty when neither the settings, nor the portable layout, nor a database at the default
    // place gives a folder.
    QString folderDanych;
    QString plikBazy;
    QString folderStartowy;
    // Filled only when the database was found at the default place while the settings name no
    // folder, so that the folder can be remembered.
    QString doUstawien;
    // The two flags part the cases of a missing database: in a portable copy it is a new one to be
    // made, in a folder named by the settings it is an error to report. No row sets both.
    bool kopiujSzablon;
    bool brakBazy;
};

WejscieFolderow Wejscie(const Przypadek& p)
{
    WejscieFolderow we;
    we.PlikProgramu = p.program;
    // The system folders come without a closing slash, while the expected results have one: adding
    // it is part of what is tested.
    we.FolderKonfiguracjiSystemu = QStringLiteral("/home/ala/.config");
    we.FolderDokumentowSystemu = QStringLiteral("/home/ala/Dokumenty");
    const QSet<QString> pliki(p.pliki.begin(), p.pliki.end());
    // Both lambdas outlive this function inside the returned struct, so they hold copies of the
    // containers. QString and its containers share their data, which keeps the copies cheap.
    we.Istnieje = [pliki](const QString& s) { return pliki.contains(s); };
    const QHash<QString, QString> foldery = p.foldery;
    // For a file not in the table value() returns an empty string, which plays the part of a
    // missing `Folder` key.
    we.FolderZUstawien = [foldery](const QString& plik) { return foldery.value(plik); };
    return we;
}

TEST(FolderyTest, RegulyFolderowJakoTabela)
{
    const QString zainstalowany = QStringLiteral("/usr/lib/mirovel/mirovel");
    // The ending of this path is what gives the data folder: "/media/pen/Kopia/Program/mirovel"
    // leads to "/media/pen/Kopia/BazaDanych/".
    const QString przenosny = kKopia + QStringLiteral("Program/mirovel");
    const QString iniObok = kKopia + QStringLiteral("Program/mirovel.ini");
    // With this file present the settings beside the program are still used, but the copy is not
    // portable: the data folder comes from the `Folder` key again.
    const QString blokada = kKopia + QStringLiteral("Program/blokada.loc");
    const QString daneKopii = kKopia + QStringLiteral("BazaDanych/");
    // Neighbouring rows mostly differ in one condition, so a failing row points at the rule that
    // broke. The names "XProgram" and "program" show that the ending is compared as a whole folder
    // name and with regard to case.
    const Przypadek przypadki[] = {
        {"pierwsze uruchomienie", zainstalowany, {}, {},
         kCfg + "mirovel.ini", false, false, "", "", kDok + "mirovel/", "", false, false},
        {"baza w domyslnym miejscu bez klucza Folder", zainstalowany, {kDomyslneDane + "mirovel.db"}, {},
         kCfg + "mirovel.ini", false, false, kDomyslneDane, kDomyslneDane + "mirovel.db", kDok + "mirovel/",
         kDomyslneDane, false, false},
        {"Folder ustawiony, baza jest", zainstalowany, {"/srv/dane/mirovel.db"},
         {{kCfg + "mirovel.ini", "/srv/dane/"}},
         kCfg + "mirovel.ini", false, false, "/srv/dane/", "/srv/dane/mirovel.db", "", "", false, false},
        {"Folder bez ukosnika na koncu", zainstalowany, {"/srv/dane/mirovel.db"},
         {{kCfg + "mirovel.ini", "/srv/dane"}},
         kCfg + "mirovel.ini", false, false, "/srv/dane/", "/srv/dane/mirovel.db", "", "", false, false},
        {"Folder ustawiony, bazy brak", zainstalowany, {}, {{kCfg + "mirovel.ini", "/srv/dane/"}},
         kCfg + "mirovel.ini", false, false, "/srv/dane/", "/srv/dane/mirovel.db", "", "", false, true},
        {"kopia przenosna z baza", przenosny, {iniObok, daneKopii + "mirovel.db"},
         {{iniObok, "/srv/inne/"}},  // the stored folder is not used
         iniObok, true, false, daneKopii, daneKopii + "mirovel.db", "", "", false, false},
        {"kopia przenosna bez bazy", przenosny, {iniObok}, {},
         iniObok, true, false, daneKopii, daneKopii + "mirovel.db", "", "", true, false},
        {"kopia przenosna pod zla nazwa", kKopia + "Program/Inna", {kKopia + "Program/mirovel.ini"}, {},
         kKopia + "Program/mirovel.ini", true, true, "", "", "", "", false, false},
        {"nazwa tylko podobna", kKopia + "XProgram/mirovel", {kKopia + "XProgram/mirovel.ini"}, {},
         kKopia + "XProgram/mirovel.ini", true, true, "", "", "", "", false, false},
        {"wielkosc liter konca sciezki sie liczy", kKopia + "program/mirovel", {kKopia + "program/mirovel.ini"}, {},
         kKopia + "program/mirovel.ini", true, true, "", "", "", "", false, false},
        {"wersja deweloperska", kKopia + "Debug/mirovel", {kKopia + "Debug/mirovel.ini", daneKopii + "mirovel.db"}, {},
         kKopia + "Debug/mirovel.ini", true, false, daneKopii, daneKopii + "mirovel.db", "", "", false, false},
        {"tylko ostatnie wystapienie zamieniane", "/x/Program/mirovel/Program/mirovel",
         {"/x/Program/mirovel/Program/mirovel.ini"}, {},
         "/x/Program/mirovel/Program/mirovel.ini", true, false, "/x/Program/mirovel/BazaDanych/",
         "/x/Program/mirovel/BazaDanych/mirovel.db", "", "", true, false},
        {"blokada: ustawienia obok, dane z klucza Folder", przenosny, {iniObok, blokada, "/srv/dane/mirovel.db"},
         {{iniObok, "/srv/dane/"}},
         iniObok, false, false, "/srv/dane/", "/srv/dane/mirovel.db", "", "", false, false},
        {"blokada bez Folder i bez bazy", przenosny, {iniObok, blokada}, {},
         iniObok, false, false, "", "", kDok + "mirovel/", "", false, false},
    };
    for (const Przypadek& p : przypadki) {
        // Adds the row's name to each failure below, since the expectations themselves do not say
        // which row they belong to.
        SCOPED_TRACE(p.nazwa);
        const UkladFolderow u = ObliczFoldery(Wejscie(p));
        EXPECT_EQ(u.FolderKonfiguracji, kCfg);
        EXPECT_EQ(u.FolderDokumentow, kDok);
        EXPECT_EQ(u.PlikUstawien, p.plikUstawien);
        // The sections file lies beside the settings file in every mode. The replacement works on
        // a copy, so the row stays unchanged.
        EXPECT_EQ(u.PlikSekcji, QString(p.plikUstawien).replace("mirovel.ini", "mirovel_sekcje.ini"));
        EXPECT_EQ(u.TrybPrzenosny, p.przenosny);
        EXPECT_EQ(u.ZlaNazwaPliku, p.zlaNazwa);
        EXPECT_EQ(u.FolderDanych, p.folderDanych);
        EXPECT_EQ(u.PlikBazy, p.plikBazy);
        EXPECT_EQ(u.FolderStartowyBazy, p.folderStartowy);
        EXPECT_EQ(u.FolderDoUstawien, p.doUstawien);
        EXPECT_EQ(u.KopiujSzablon, p.kopiujSzablon);
        EXPECT_EQ(u.BrakBazy, p.brakBazy);
        // This folder has no closing slash, unlike the others in the plan; code that joins a name
        // to it must add one.
        EXPECT_EQ(u.FolderAplikacji, QFileInfo(p.program).absolutePath());
        // The configuration folder must come first in the list. value(0) gives an empty string for
        // an empty list, so that case fails the comparison instead of stopping the program.
        EXPECT_EQ(u.FolderyDoUtworzenia.value(0), kCfg);
        // Skipped without a data folder, where the joined text would be the bare name "zdjecia".
        if (!p.folderDanych.isEmpty()) {
            EXPECT_TRUE(u.FolderyDoUtworzenia.contains(p.folderDanych + "zdjecia"));
            EXPECT_TRUE(u.FolderyDoUtworzenia.contains(p.folderDanych + "dokumentacja"));
        }
        if (!p.folderStartowy.isEmpty())  // the default data folder is made even without a database
            EXPECT_TRUE(u.FolderyDoUtworzenia.contains(kDomyslneDane + "zdjecia"));
    }
}

// Each test gets a new fixture object and with it an empty temporary folder, removed at the end.
// The helper Wejscie hides the free function of that name and keeps the real lookups on disk.
class PrzygotujFolderyTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Sciezka(const QString& wzgledna) const { return dir.filePath(wzgledna); }
    WejscieFolderow Wejscie(const QString& program) const
    {
        // Starts from the system's input to get its real functions for existence and settings,
        // then moves all three paths under the temporary folder, so the user's own folders are not
        // touched.
        WejscieFolderow we = mir::WejscieSystemowe();
        we.PlikProgramu = Sciezka(program);
        we.FolderKonfiguracjiSystemu = Sciezka("config");
        we.FolderDokumentowSystemu = Sciezka("Dokumenty");
        return we;
    }
    void TearDown() override
    {
        // PrzygotujFoldery leaves its results in globals that outlive the test. A portable mode
        // left on would change what FolderProgramu answers in the next one.
        FolderAplikacji = FolderKonfiguracji = PlikUstawien = PlikSekcji = FolderDanych = PlikBazy = QString();
        TrybPrzenosny = false;
    }
};

TEST_F(PrzygotujFolderyTest, PierwszyStartTworzyFolderyTylkoDlaWlasciciela)
{
    // Nothing exists yet, not even the two system folders, so every level of both paths has to be
    // created.
    const UkladFolderow u = ObliczFoldery(Wejscie("bin/mirovel"));
    const mir::WynikFolderow w = mir::PrzygotujFoldery(u);
    EXPECT_FALSE(w.Zakoncz);
    EXPECT_TRUE(w.Komunikaty.isEmpty());
    // The parents are listed too: the mode 0700, access for the owner alone, must hold for each
    // level made on the way and not just for the last.
    for (const char* f : {"config", "config/vantiro", "config/vantiro/mirovel", "Dokumenty", "Dokumenty/mirovel",
                          "Dokumenty/mirovel/dane", "Dokumenty/mirovel/dane/zdjecia",
                          "Dokumenty/mirovel/dane/dokumentacja"})
        EXPECT_EQ(testy::Tryb(Sciezka(f)), 0700) << f;
    EXPECT_EQ(PlikUstawien, Sciezka("config/vantiro/mirovel/mirovel.ini"));
    EXPECT_EQ(FolderKonfiguracji, Sciezka("config/vantiro/mirovel/"));
    // The default folders now exist on disk, but without a database there the program still counts
    // as having no data folder.
    EXPECT_TRUE(FolderDanych.isEmpty());
    EXPECT_TRUE(PlikBazy.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(PlikUstawien));  // nothing to remember yet

    // The database appears at the default place: the next start writes the folder into the settings.
    testy::ZapiszBajty(Sciezka("Dokumenty/mirovel/dane/mirovel.db"), "baza");
    // The input is computed anew; the earlier plan u was made without the database and would again
    // leave the data folder empty.
    mir::PrzygotujFoldery(ObliczFoldery(Wejscie("bin/mirovel")));
    EXPECT_EQ(FolderDanych, Sciezka("Dokumenty/mirovel/dane/"));
    EXPECT_EQ(mir::PlikIni(PlikUstawien).CzytajTekst("Baza", "Folder", ""), Sciezka("Dokumenty/mirovel/dane/"));
    // Being newly made, the settings file is readable and writable by its owner only.
    EXPECT_EQ(testy::Tryb(PlikUstawien), 0600);
    // Outside portable mode this is the configuration folder, even when a data folder is known.
    EXPECT_EQ(FolderProgramu(), FolderKonfiguracji);
}

TEST_F(PrzygotujFolderyTest, BrakBazyWFolderzeZUstawien)
{
    // The folder is made first because saving an ini file does not create missing folders.
    ASSERT_TRUE(mir::UtworzFolder(Sciezka("config/vantiro/mirovel")));
    ASSERT_TRUE(mir::PlikIni::ZapiszWartoscWPliku(Sciezka("config/vantiro/mirovel/mirovel.ini"), "Baza", "Folder",
                                                  Sciezka("gdzies/")));
    const mir::WynikFolderow w = mir::PrzygotujFoldery(ObliczFoldery(Wejscie("bin/mirovel")));
    // The message carries the full path, made from the stored folder and the file name, so the
    // user sees which place was searched.
    EXPECT_EQ(w.Komunikaty, QStringList{"Brak pliku: " + Sciezka("gdzies/mirovel.db")});
    // The subfolders are made although the database is missing.
    EXPECT_TRUE(QFileInfo(Sciezka("gdzies/zdjecia")).isDir());
}

// The folders of a portable copy are made here; its database is left to the start window, which creates
// it encrypted like every new one: no plain copy of the template is ever written.
TEST_F(PrzygotujFolderyTest, KopiaPrzenosnaBezJawnejKopiiSzablonu)
{
    ASSERT_TRUE(mir::UtworzFolder(Sciezka("Kopia/Program/baza")));
    testy::ZapiszBajty(Sciezka("Kopia/Program/mirovel.ini"), "[Ustawienia]\n");
    // The template is really there, so the missing database further down cannot be explained by
    // the lack of a source to copy.
    testy::ZapiszBajty(Sciezka("Kopia/Program/baza/dbtemp"), "szablon");
    const UkladFolderow u = ObliczFoldery(Wejscie("Kopia/Program/mirovel"));
    // The plan still says that a template is due, yet PrzygotujFoldery writes no database:
    // PlikBazy is set below while no file exists under it.
    EXPECT_TRUE(u.KopiujSzablon);
    const mir::WynikFolderow w = mir::PrzygotujFoldery(u);
    EXPECT_TRUE(w.Komunikaty.isEmpty());
    EXPECT_TRUE(TrybPrzenosny);
    EXPECT_EQ(PlikBazy, Sciezka("Kopia/BazaDanych/mirovel.db"));
    EXPECT_FALSE(QFileInfo::exists(PlikBazy));
    EXPECT_EQ(testy::Tryb(Sciezka("Kopia/BazaDanych")), 0700);
    // In portable mode this is the data folder, so the user's files travel with the copy.
    EXPECT_EQ(FolderProgramu(), Sciezka("Kopia/BazaDanych/"));

    // An existing database is never touched, and no message is shown.
    testy::ZapiszBajty(PlikBazy, "dane pacjentow");
    // With the file in place the new plan no longer asks for the template; the bytes compared
    // below show that its content was left alone.
    const UkladFolderow zBaza = ObliczFoldery(Wejscie("Kopia/Program/mirovel"));
    EXPECT_FALSE(zBaza.KopiujSzablon);
    EXPECT_TRUE(mir::PrzygotujFoldery(zBaza).Komunikaty.isEmpty());
    EXPECT_EQ(testy::CzytajBajty(PlikBazy), "dane pacjentow");

    // Under a wrong name the program ends.
    const mir::WynikFolderow zla = mir::PrzygotujFoldery(ObliczFoldery(Wejscie("Kopia/Program/mirovel2")));
    // "mirovel2" lies beside the same mirovel.ini, so it is taken for a portable copy, but its
    // path does not have the required ending.
    EXPECT_TRUE(zla.Zakoncz);
    EXPECT_EQ(zla.Komunikaty, QStringList{"Niepoprawna nazwa pliku [Exe] dla wersji mobilnej."});
}

// The temporary files go from the user-files folder and its "tempPDF" only: in a portable copy that
// folder is the shared data folder, where documents below it may carry the same names, and other users'
// files there are theirs.
TEST_F(PrzygotujFolderyTest, UsuwaTylkoWlasnePlikiTymczasoweWeWskazanymFolderze)
{
    // Folders at three depths and one beside them mark the limits of the search: "a" and
    // "a/tempPDF" are searched, while "a/b", "a/file_temp_kat" and "obok" are not.
    ASSERT_TRUE(QDir().mkpath(Sciezka("a/b")));
    ASSERT_TRUE(QDir().mkpath(Sciezka("a/tempPDF")));
    ASSERT_TRUE(QDir().mkpath(Sciezka("a/file_temp_kat")));
    ASSERT_TRUE(QDir().mkpath(Sciezka("obok")));
    // A name must begin with "file_temp_", in any case of letters and with the closing underscore:
    // "FILE_TEMP_x.rtf" goes, "file_tempX.pdf" and "file_temp" stay.
    const struct {
        const char* plik;
        bool usuniety;
    } pliki[] = {
        {"a/file_temp_{0F1E}.jpg", true},
        {"a/FILE_TEMP_x.rtf", true},
        {"a/tempPDF/file_temp_{1A2B}.pdf", true},
        {"a/file_temp", false},
        {"a/file_tempX.pdf", false},
        {"a/zostaje.pdf", false},
        {"a/b/file_temp_dokument.pdf", false},
        {"a/file_temp_kat/file_temp_1.pdf", false},
        {"a/tempPDF/inny.pdf", false},
        {"file_temp_1.pdf", false},
        {"obok/file_temp_obcy.pdf", false},
    };
    for (const auto& p : pliki)
        testy::ZapiszBajty(Sciezka(p.plik), "x");
    // A link of that name leads to a file that is not a temporary file.
    ASSERT_TRUE(QFile::link(Sciezka("obok/file_temp_obcy.pdf"), Sciezka("a/file_temp_link.pdf")));
    // Another user's file in the shared folder (only root can give one away).
    const bool obcy = ::getuid() == 0;
    // For an ordinary user this part is left out, as chown to another owner would be refused.
    if (obcy) {
        testy::ZapiszBajty(Sciezka("a/file_temp_innego.pdf"), "x");
        ASSERT_EQ(::chown(QFile::encodeName(Sciezka("a/file_temp_innego.pdf")).constData(), 65534, 65534), 0);
    }

    // Two files in "a" and one in "a/tempPDF" make 3. Neither the link nor the foreign file is
    // counted.
    EXPECT_EQ(mir::UsunPlikiTymczasowe(Sciezka("a")), 3);
    for (const auto& p : pliki)
        EXPECT_EQ(QFileInfo::exists(Sciezka(p.plik)), !p.usuniety) << p.plik;
    // Asked of the link itself: QFileInfo::exists follows links and would speak of the target
    // instead.
    EXPECT_TRUE(QFileInfo(Sciezka("a/file_temp_link.pdf")).isSymLink());
    if (obcy)
        EXPECT_TRUE(QFileInfo::exists(Sciezka("a/file_temp_innego.pdf")));
    // The folder given with its closing separator, as the program forms it.
    testy::ZapiszBajty(Sciezka("a/file_temp_2.pdf"), "x");
    // Only the file just written is left to remove, so the result is 1; a path joined wrongly
    // after the slash would give 0.
    EXPECT_EQ(mir::UsunPlikiTymczasowe(Sciezka("a") + QLatin1Char('/')), 1);
    // No data folder known: the search does not start in the current folder.
    EXPECT_EQ(mir::UsunPlikiTymczasowe(QString()), 0);
}

// The name and version are compared as literal texts, so a new version number has to be changed
// here as well.
TEST(GlobalneTest, NazwyFormatyIRoznicaDat)
{
    EXPECT_EQ(NazwaProgramu, QStringLiteral("Mirovel Lekarski"));
    EXPECT_EQ(KrotkaNazwa, QStringLiteral("mirovel"));
    EXPECT_EQ(WersjaProgramu, QStringLiteral("5.34.0.0"));
    // The difference is the first argument minus the second, with its sign kept: 10.75 and 10.25
    // give 0.5, swapped they give -0.5.
    EXPECT_DOUBLE_EQ(RoznicaDat(10.75, 10.25), 0.5);
    EXPECT_DOUBLE_EQ(RoznicaDat(10.25, 10.75), -0.5);
    EXPECT_EQ(mir::DataNaTekst(QDate(2024, 3, 5)), "05-03-2024");
    // Seconds are dropped, not rounded: 7:05:59 stays 07:05.
    EXPECT_EQ(mir::CzasNaTekst(QTime(7, 5, 59)), "07:05");
    // Thousands are parted by a space and decimals by a comma, with rounding to the given places:
    // .891 becomes ,89.
    EXPECT_EQ(mir::LiczbaNaTekst(1234567.891, 2), "1 234 567,89");
    EXPECT_EQ(mir::LiczbaNaTekst(-1234.5, 2), "-1 234,50");
    EXPECT_EQ(mir::LiczbaNaTekst(999, 0), "999");
    // Rounded to two places this is zero, and the minus sign must vanish with it.
    EXPECT_EQ(mir::LiczbaNaTekst(-0.001, 2), "0,00");
    // The last argument set to false turns off the grouping, so 1234.5 has no space.
    EXPECT_EQ(mir::LiczbaNaTekst(1234.5, 1, false), "1234,5");
}

}  // namespace
