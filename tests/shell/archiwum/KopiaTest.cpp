// Backups of the data folder, read back by tools we did not write: unzip -t, Python's zipfile and the
// sqlcipher tool.
#include "KopiaTestowa.h"

#include "common/ProcesDziecka.h"
#include "shell/ArchiwumKopii.h"

#include <QtCore/QDateTime>

#include <csignal>
#include <sys/stat.h>
#include <thread>
#include <utime.h>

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

// The database in the archive is a snapshot of one moment: it opens in the sqlcipher tool with the key and
// our cipher parameters and passes integrity_check with every row, and rows a writer has not committed are not
// in it.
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

// Five backups, one after another, into a backup folder inside a subfolder of the data folder: none takes in
// the ones before it (each the size of the first), while an archive there that is a patient document stays.
TEST_F(Kopia, KopieWPodfolderzeDanychNiePuchna)
{
    const QString wDanych = QDir(dane).filePath(QStringLiteral("archiwum/kopie"));
    ASSERT_TRUE(QDir().mkpath(wDanych));
    qint64 pierwsza = 0;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const QString plik = mir::NazwaPlikuKopii(wDanych, QDateTime(QDate(2024, 3, 7), QTime(9, i)));
        const mir::WynikKopii w = mir::UtworzKopie(dane, plik, kBaza, kKlucz);
        ASSERT_TRUE(w.Ok) << w.Blad.toStdString();
        const qint64 rozmiar = QFileInfo(plik).size();
        if (i == 0)
            pierwsza = rozmiar;
        // Folder entries of the backup folder are all that may grow.
        EXPECT_LE(rozmiar, pierwsza + 1024);
        const QStringList nazwy = NazwyZipPythona(plik);
        EXPECT_TRUE(nazwy.filter(QStringLiteral("mirovel_kopia")).isEmpty()) << nazwy.join(u',').toStdString();
        EXPECT_TRUE(nazwy.contains(QStringLiteral("dokumentacja/paczka.zip")));
    }
}

// The work folders of a backup and of a restore that were killed stay in the data folder until the next run
// (here a backup into a folder inside the data folder), which removes them; the work folder of a run still
// under way elsewhere, a folder of the program's naming without its run's file made a moment ago, and
// folders of names only like the program's stay, and nothing of a work folder goes into the archive.
TEST_F(Kopia, PozostalosciZabitychPracUsuwaNastepna)
{
    const QString wDanych = QDir(dane).filePath(QStringLiteral("kopie"));
    ASSERT_TRUE(QDir().mkpath(wDanych));
    const auto robocze = [](const QString& folder, const QString& rodzaj) {
        return QDir(folder).entryList({QStringLiteral(".mirovel-") + rodzaj + QStringLiteral("-*")},
                                      QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    // A run killed half way, as a process of its own.
    const auto zabita = [](const std::function<void(const mir::PostepKopii&)>& praca) {
        const wspolne::WynikDziecka w = wspolne::WDziecku({}, [&](QString*) {
            praca([](int p) {
                if (p >= 40)
                    ::kill(::getpid(), SIGKILL);
            });
            return true;
        });
        EXPECT_FALSE(w.zakonczone);
    };
    const QString archiwum = tmp.filePath(QStringLiteral("do_odtworzenia.zip"));
    ASSERT_TRUE(mir::UtworzKopie(dane, archiwum, kBaza, kKlucz).Ok);
    zabita([&](const mir::PostepKopii& p) {
        mir::UtworzKopie(dane, mir::NazwaPlikuKopii(wDanych, QDateTime::currentDateTime()), kBaza, kKlucz, p);
    });
    zabita([&](const mir::PostepKopii& p) {
        mir::OpcjeOdtwarzania o;
        o.NazwaBazy = kBaza;
        o.Klucze = {kKlucz};
        o.Postep = p;
        mir::OdtworzKopie(archiwum, mir::RodzajKopii::Zip, dane, o);
    });
    const QStringList zabitaKopia = robocze(wDanych, QStringLiteral("kopia"));
    const QStringList zabiteOdtworzenie = robocze(dane, QStringLiteral("odtwarzanie"));
    ASSERT_EQ(zabitaKopia.size(), 1);
    ASSERT_EQ(zabiteOdtworzenie.size(), 1);

    // A backup under way in another process, held half way until this test lets it go.
    int wstrzymana[2], dalej[2];
    ASSERT_EQ(::pipe(wstrzymana), 0);
    ASSERT_EQ(::pipe(dalej), 0);
    wspolne::WynikDziecka trwajaca;
    std::thread inna([&] {
        trwajaca = wspolne::WDziecku({}, [&](QString* blad) {
            bool raz = false;
            const mir::WynikKopii w = mir::UtworzKopie(dane, tmp.filePath(QStringLiteral("trwajaca.zip")), kBaza, kKlucz,
                                                       [&](int p) {
                                                           if (p >= 40 && !raz) {
                                                               raz = true;
                                                               [[maybe_unused]] ssize_t n = ::write(wstrzymana[1], "1", 1);
                                                               char c;
                                                               n = ::read(dalej[0], &c, 1);
                                                           }
                                                       });
            *blad = w.Blad;
            return w.Ok;
        });
    });
    char c = 0;
    ASSERT_EQ(::read(wstrzymana[0], &c, 1), 1);
    const QStringList trwajace = robocze(tmp.path(), QStringLiteral("kopia"));
    EXPECT_EQ(trwajace.size(), 1);
    // Moved into the data folder, where the next backup meets it.
    const QString trwajacaWDanych = QDir(dane).filePath(QStringLiteral("dokumentacja/") + trwajace.value(0));
    EXPECT_TRUE(QDir().rename(tmp.filePath(trwajace.value(0)), trwajacaWDanych));

    const struct {
        const char* sciezka;
        bool stara;  // made two days ago
    } obce[] = {
        {"zdjecia/.mirovel-kopia-AbC12", false},        // five letters, not six
        {"zdjecia/mirovel-kopia-AbC123", false},        // no dot
        {"zdjecia/.mirovel-kopie-AbC123", false},       // another kind
        {"zdjecia/.mirovel-kopia-AbC123", false},       // no run's file, made a moment ago
        {"zdjecia/.mirovel-odtwarzanie-XyZ789", true},  // no run's file, left by an older build long ago
    };
    for (const auto& o : obce) {
        ASSERT_NO_FATAL_FAILURE(Zapisz(QDir(dane).filePath(QLatin1String(o.sciezka) + QStringLiteral("/plik.txt")), "x"));
        if (o.stara) {
            const qint64 dawno = QDateTime::currentSecsSinceEpoch() - 2 * 24 * 3600;
            const utimbuf czas{time_t(dawno), time_t(dawno)};
            ASSERT_EQ(::utime(QFile::encodeName(QDir(dane).filePath(QLatin1String(o.sciezka))).constData(), &czas), 0);
        }
    }

    const QString nastepna = mir::NazwaPlikuKopii(wDanych, QDateTime::currentDateTime());
    const mir::WynikKopii w = mir::UtworzKopie(dane, nastepna, kBaza, kKlucz);
    ASSERT_TRUE(w.Ok) << w.Blad.toStdString();
    EXPECT_FALSE(QFileInfo::exists(QDir(wDanych).filePath(zabitaKopia.value(0))));
    EXPECT_FALSE(QFileInfo::exists(QDir(dane).filePath(zabiteOdtworzenie.value(0))));
    EXPECT_TRUE(QFileInfo::exists(trwajacaWDanych));
    for (const auto& o : obce)
        EXPECT_EQ(QFileInfo::exists(QDir(dane).filePath(QLatin1String(o.sciezka))), !o.stara) << o.sciezka;
    const QStringList nazwy = NazwyZipPythona(nastepna);
    for (const QString& n : nazwy) {
        EXPECT_FALSE(n.contains(QStringLiteral(".w-uzyciu"))) << n.toStdString();
        EXPECT_TRUE(!n.startsWith(QStringLiteral("kopie/")) || n == QStringLiteral("kopie/")) << n.toStdString();
    }
    EXPECT_TRUE(nazwy.contains(QStringLiteral("zdjecia/.mirovel-kopia-AbC12/plik.txt")));

    // The run let go ends whole, though its folder was moved meanwhile (its archive is written there).
    [[maybe_unused]] const ssize_t n = ::write(dalej[1], "1", 1);
    inna.join();
    for (int fd : {wstrzymana[0], wstrzymana[1], dalej[0], dalej[1]})
        ::close(fd);
    EXPECT_TRUE(trwajaca.zakonczone);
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
