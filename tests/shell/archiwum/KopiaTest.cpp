// Backups of the data folder, read back by tools we did not write: unzip -t, Python's zipfile and the
// sqlcipher tool.
#include "KopiaTestowa.h"

#include "shell/ArchiwumKopii.h"

#include <QtCore/QDateTime>

#include <sys/stat.h>

using namespace kopiatest;

namespace {

class Kopia : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    QString dane, kopie;
    QMap<QString, QByteArray> dokumenty = Dokumenty();

    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        dane = tmp.filePath(QStringLiteral("dane"));
        kopie = tmp.filePath(QStringLiteral("kopie"));
        QDir().mkpath(dane);
        QDir().mkpath(kopie);
        ASSERT_NO_FATAL_FAILURE(UtworzBaze(QDir(dane).filePath(kBaza), kKlucz, 300));
        ASSERT_NO_FATAL_FAILURE(ZapiszDokumenty(dane, dokumenty));
        // Old backups, installers and a journal left behind lie in the data folder itself.
        for (const char* n : {"mirovel_kopia z dnia  01-01-2024 10-00.zip", "instalator.exe", "stara.cab",
                              "mirovel.db-journal"})
            ASSERT_NO_FATAL_FAILURE(Zapisz(QDir(dane).filePath(QString::fromUtf8(n)), "stare"));
    }

    QString Plik() const
    {
        return mir::NazwaPlikuKopii(kopie, QDateTime(QDate(2024, 3, 7), QTime(14, 5)));
    }
};

}  // namespace

// The archive is sound for unzip and for Python, holds every patient document whatever its type, and
// leaves out what lies directly in the data folder as old backups, installers and journals.
TEST_F(Kopia, ArchiwumCzytelneDlaUnzipIPythona)
{
    const QString plik = Plik();
    EXPECT_TRUE(plik.endsWith(QStringLiteral("/mirovel_kopia z dnia  07-03-2024 14-05.zip")));
    QList<int> postep;
    const mir::WynikKopii w = mir::UtworzKopie(dane, plik, kBaza, kKlucz, [&](int p) { postep << p; });
    ASSERT_TRUE(w.Ok) << w.Blad.toStdString();

    const Wynik unzip = Uruchom(QStringLiteral("unzip"), {QStringLiteral("-tq"), plik});
    EXPECT_EQ(unzip.kod, 0) << unzip.wyjscie.toStdString() << unzip.bledy.toStdString();

    QString blad;
    QStringList nazwy = NazwyZipPythona(plik, &blad);
    ASSERT_FALSE(nazwy.isEmpty()) << blad.toStdString();
    nazwy.erase(std::remove_if(nazwy.begin(), nazwy.end(), [](const QString& n) { return n.endsWith(u'/'); }),
                nazwy.end());
    QStringList oczekiwane = dokumenty.keys();
    oczekiwane << kBaza;
    oczekiwane.sort();
    nazwy.sort();
    EXPECT_EQ(nazwy, oczekiwane);

    EXPECT_EQ(postep.value(postep.size() - 1), 100);
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(plik).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Nothing of the work is left beside the archive.
    EXPECT_EQ(QDir(kopie).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QFileInfo(plik).fileName()});
}

// The database in the archive is a copy made by the online backup, not the live file's bytes: it opens
// in the sqlcipher tool with the key and our cipher parameters and passes integrity_check with every
// row, and rows a writer has not committed are not in it.
TEST_F(Kopia, BazaZKopiiOtwieraSieWSqlcipherIJestCala)
{
    // Another connection holds an unfinished write during the backup.
    mir::DbConnection pisarz;
    QString blad;
    ASSERT_TRUE(pisarz.Open(QDir(dane).filePath(kBaza), kKlucz, false, &blad)) << blad.toStdString();
    ASSERT_TRUE(pisarz.Exec(QStringLiteral("BEGIN IMMEDIATE; INSERT INTO pacjenci (nazwisko) VALUES ('niezatwierdzony')"),
                            &blad))
        << blad.toStdString();

    const QString plik = Plik();
    const mir::WynikKopii w = mir::UtworzKopie(dane, plik, kBaza, kKlucz);
    pisarz.Rollback();
    pisarz.Close();
    ASSERT_TRUE(w.Ok) << w.Blad.toStdString();

    const QString wyjete = tmp.filePath(QStringLiteral("wyjete"));
    const Wynik py = Python(QStringLiteral("import sys, zipfile\nzipfile.ZipFile(sys.argv[1]).extract(sys.argv[2], sys.argv[3])\n"),
                            {plik, kBaza, wyjete});
    ASSERT_EQ(py.kod, 0) << py.bledy.toStdString();
    const QString baza = QDir(wyjete).filePath(kBaza);
    EXPECT_NE(Czytaj(baza), Czytaj(QDir(dane).filePath(kBaza)));

    const Wynik sql = Sqlcipher(baza, kKlucz,
                                "PRAGMA integrity_check;\n"
                                "SELECT count(*) FROM pacjenci;\n"
                                "SELECT count(*) FROM pacjenci WHERE nazwisko = 'niezatwierdzony';\n");
    EXPECT_EQ(sql.wyjscie, QStringLiteral("ok\n300\n0")) << sql.bledy.toStdString();
    // Without the key the tool cannot read it.
    const Wynik bezKlucza = Uruchom(QStringLiteral("/usr/bin/sqlcipher"), {QStringLiteral("-batch"), baza},
                                    "SELECT count(*) FROM pacjenci;\n");
    EXPECT_FALSE(bezKlucza.wyjscie.contains(QStringLiteral("300")));
}

// Two backups within the same minute get two files; the first is not overwritten.
TEST_F(Kopia, DwieKopieWTejSamejMinucie)
{
    const QDateTime czas(QDate(2024, 3, 7), QTime(14, 5, 10));
    const QString pierwsza = mir::NazwaPlikuKopii(kopie, czas);
    ASSERT_TRUE(mir::UtworzKopie(dane, pierwsza, kBaza, kKlucz).Ok);
    const QByteArray tresc = Czytaj(pierwsza);
    const QString druga = mir::NazwaPlikuKopii(kopie, czas.addSecs(30));
    EXPECT_TRUE(druga.endsWith(QStringLiteral("/mirovel_kopia z dnia  07-03-2024 14-05 (2).zip")));
    ASSERT_TRUE(mir::UtworzKopie(dane, druga, kBaza, kKlucz).Ok);
    EXPECT_EQ(Czytaj(pierwsza), tresc);
    EXPECT_TRUE(mir::NazwaPlikuKopii(kopie, czas).endsWith(QStringLiteral(" (3).zip")));
    // A name that is taken is refused rather than overwritten.
    EXPECT_FALSE(mir::UtworzKopie(dane, pierwsza, kBaza, kKlucz).Ok);
    EXPECT_EQ(Czytaj(pierwsza), tresc);
}

// A backup that cannot read the database (wrong key) fails and leaves no file at all.
TEST_F(Kopia, ZlyKluczNieZostawiaPliku)
{
    const mir::WynikKopii w = mir::UtworzKopie(dane, Plik(), kBaza, QByteArrayLiteral("zle-haslo"));
    EXPECT_FALSE(w.Ok);
    EXPECT_FALSE(w.Blad.isEmpty());
    EXPECT_TRUE(QDir(kopie).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

// A backup folder inside the data folder: the archive does not take in itself or its work files, nor
// the backups made there before.
TEST_F(Kopia, FolderKopiiWFolderzeDanych)
{
    const QString wewnatrz = mir::NazwaPlikuKopii(dane, QDateTime(QDate(2024, 3, 7), QTime(9, 0)));
    ASSERT_TRUE(mir::UtworzKopie(dane, wewnatrz, kBaza, kKlucz).Ok);
    const QString druga = mir::NazwaPlikuKopii(dane, QDateTime(QDate(2024, 3, 7), QTime(9, 0)));
    ASSERT_TRUE(mir::UtworzKopie(dane, druga, kBaza, kKlucz).Ok);
    QStringList nazwy = NazwyZipPythona(druga);
    for (const QString& n : nazwy) {
        EXPECT_FALSE(n.startsWith(QStringLiteral("mirovel_kopia"))) << n.toStdString();
        EXPECT_FALSE(n.startsWith(QStringLiteral(".mirovel-"))) << n.toStdString();
    }
    EXPECT_TRUE(nazwy.contains(kBaza));
}

// Patient data is never open to other users, not even while the archive is being written: on every
// progress step nothing beside the target (the work folder, the snapshot, libzip's temporary file) has
// a mode that lets group or others in.
TEST_F(Kopia, PrywatnaJuzPodczasZapisu)
{
    ASSERT_NO_FATAL_FAILURE(Zapisz(QDir(dane).filePath(QStringLiteral("dokumentacja/duzy.bin")),
                                   QByteArray(6 * 1024 * 1024, '\x07')));
    wspolne::StrazPrawDostepu straz;
    const mir::WynikKopii w = mir::UtworzKopie(dane, Plik(), kBaza, kKlucz, [&](int procent) {
        if (procent > 0 && procent < 100)
            straz.Sprawdz(kopie);
    });
    ASSERT_TRUE(w.Ok) << w.Blad.toStdString();
    EXPECT_GT(straz.widziane, 0);
    EXPECT_TRUE(straz.otwarte.isEmpty()) << straz.otwarte.mid(0, 5).join(u'\n').toStdString();
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(w.Plik).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}
