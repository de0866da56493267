// New files under the first free number: which number a folder's files leave free, that the name is
// never one that exists, that threads and another process never share a number, and that a failed copy
// leaves nothing behind.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>

#include "data/util/Pliki.h"
#include "data/util/ZapisPliku.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Gives each test its own temporary folder, which is deleted with its contents when the fixture is
// destroyed.
class WolnePliki : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(katalog.isValid()); }
    QString Folder() const { return katalog.path(); }
    void Utworz(const QString& nazwa, const QByteArray& tresc = "x")
    {
        QFile f(katalog.filePath(nazwa));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(tresc);
    }
    QByteArray Tresc(const QString& nazwa)
    {
        QFile f(katalog.filePath(nazwa));
        // The marker tells a file that cannot be opened from one that is empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<brak>");
    }
    // Hidden files are listed too, so a leftover with a dot name would spoil the counts.
    QStringList Pliki() const { return QDir(Folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    QTemporaryDir katalog;
};

}  // namespace

TEST_F(WolnePliki, NumerPomijaKazdeRozszerzenie)
{
    struct Przypadek {
        QStringList istniejace;
        QString rozszerzenie;
        QString oczekiwana;
    };
    const std::vector<Przypadek> przypadki = {
        {{}, ".jpg", "zdjecie_17_1.jpg"},
        {{"zdjecie_17_1.jpg"}, ".jpg", "zdjecie_17_2.jpg"},
        // Another extension holds the number as well, and so does a name without one.
        {{"zdjecie_17_1.jpg"}, ".png", "zdjecie_17_2.png"},
        {{"zdjecie_17_1"}, ".jpg", "zdjecie_17_2.jpg"},
        {{"zdjecie_17_1.tar.gz"}, ".gz", "zdjecie_17_2.gz"},
        // A gap is taken first; the case of the extension is kept.
        {{"zdjecie_17_2.jpg", "zdjecie_17_3.pdf"}, ".JPG", "zdjecie_17_1.JPG"},
        // Other visits, other numbers' spellings and other stems leave 1 free.
        {{"zdjecie_170_1.jpg", "zdjecie_1_1.jpg", "zdjecie_17_01.jpg", "zdjecie_17_1x.jpg", "xzdjecie_17_1.jpg"},
         ".jpg",
         "zdjecie_17_1.jpg"},
        {{"zdjecie_17_1.jpg", "zdjecie_17_2.png", "zdjecie_17_3"}, "", "zdjecie_17_4"},
    };
    for (const Przypadek& p : przypadki) {
        // Each case gets a fresh folder, so names from one row cannot take numbers in the next.
        QTemporaryDir d;
        for (const QString& n : p.istniejace) {
            QFile f(d.filePath(n));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("stary");
        }
        QString blad;
        const QString nazwa = mir::UtworzWolnyPlik(d.path(), QStringLiteral("zdjecie_17"), p.rozszerzenie, &blad);
        EXPECT_EQ(nazwa, p.oczekiwana) << p.istniejace.join(',').toStdString() << ' ' << blad.toStdString();
        // Taking a number must not touch the files already there, so each must still hold its old
        // content.
        for (const QString& n : p.istniejace) {
            QFile f(d.filePath(n));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray("stary")) << n.toStdString();
        }
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(d.filePath(nazwa)).constData(), &st), 0);
        // The new file can be read and written by its owner only, with no rights for the group or
        // others.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
}

TEST_F(WolnePliki, KolejneKopieIZwolnionyNumer)
{
    Utworz(QStringLiteral("a.jpg"), "pierwszy");
    Utworz(QStringLiteral("SCAN.JPG"), "skan");
    const QString zrodlo = katalog.filePath(QStringLiteral("a.jpg"));
    const QString pod = Folder() + QStringLiteral("/zdjecia");
    ASSERT_TRUE(QDir().mkpath(pod));
    // Copies into the subfolder and returns the name chosen there; an empty name means failure,
    // and the error text is then printed.
    auto kopiuj = [&](const QString& plik, const QString& rozszerzenie) {
        QString blad;
        const QString n = mir::KopiujDoWolnegoPliku(plik, pod, QStringLiteral("zdjecie_17"), rozszerzenie, &blad);
        EXPECT_FALSE(n.isEmpty()) << blad.toStdString();
        return n;
    };
    EXPECT_EQ(kopiuj(zrodlo, ".jpg"), "zdjecie_17_1.jpg");
    EXPECT_EQ(kopiuj(zrodlo, ".jpg"), "zdjecie_17_2.jpg");
    ASSERT_TRUE(QFile::remove(pod + QStringLiteral("/zdjecie_17_1.jpg")));
    // Number 1 was freed by the removal, so it is used again before 3. After that 1 and 2 are both
    // held, and the next copy gets 3 although its extension differs in case.
    EXPECT_EQ(kopiuj(zrodlo, ".jpg"), "zdjecie_17_1.jpg");
    EXPECT_EQ(kopiuj(katalog.filePath(QStringLiteral("SCAN.JPG")), ".JPG"), "zdjecie_17_3.JPG");
    QFile f(pod + QStringLiteral("/zdjecie_17_3.JPG"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("skan"));
    EXPECT_EQ(Tresc(QStringLiteral("a.jpg")), QByteArray("pierwszy"));
}

TEST_F(WolnePliki, BledyNieZostawiajaPlikow)
{
    Utworz(QStringLiteral("a.jpg"), "dane");
    const QString zrodlo = katalog.filePath(QStringLiteral("a.jpg"));
    const QString pod = Folder() + QStringLiteral("/zdjecia");
    ASSERT_TRUE(QDir().mkpath(pod));
    QString blad;
    // A source that cannot be read, a folder that does not exist, parts that would leave the folder.
    EXPECT_TRUE(mir::KopiujDoWolnegoPliku(katalog.filePath(QStringLiteral("brak.jpg")), pod, QStringLiteral("z_1"),
                                          QStringLiteral(".jpg"), &blad)
                    .isEmpty());
    EXPECT_TRUE(blad.contains(QStringLiteral("Nie można odczytać pliku")));
    blad.clear();
    EXPECT_TRUE(mir::UtworzWolnyPlik(pod + QStringLiteral("/nie_ma"), QStringLiteral("z_1"), QStringLiteral(".jpg"), &blad)
                    .isEmpty());
    EXPECT_FALSE(blad.isEmpty());
    // Each pair breaks one rule: a slash in the stem, a slash in the extension, an extension
    // without its leading dot, a backslash in the stem, and an empty stem. No error pointer is
    // passed here, so this also covers calls that leave it out.
    for (const auto& [rdzen, rozszerzenie] : std::vector<std::pair<QString, QString>>{
             {QStringLiteral("../z"), QStringLiteral(".jpg")},
             {QStringLiteral("z"), QStringLiteral("./../../x")},
             {QStringLiteral("z"), QStringLiteral("jpg")},
             {QStringLiteral("a\\b"), QStringLiteral(".jpg")},
             {QString(), QStringLiteral(".jpg")}})
        EXPECT_TRUE(mir::UtworzWolnyPlik(pod, rdzen, rozszerzenie).isEmpty()) << rdzen.toStdString() << rozszerzenie.toStdString();
    // The commit fails after every byte was written: the reserved name is given back.
    mir::UstawHakPrzedZamiana([](const QString& tymczasowy, const QString&) { QFile::remove(tymczasowy); });
    blad.clear();
    // The hook deletes the temporary file just before it would replace the reserved one, so the
    // final step has nothing to move.
    EXPECT_TRUE(mir::KopiujDoWolnegoPliku(zrodlo, pod, QStringLiteral("z_1"), QStringLiteral(".jpg"), &blad).isEmpty());
    // The hook stays set until it is cleared, and later copies in this process would fail as well.
    mir::UstawHakPrzedZamiana({});
    EXPECT_FALSE(blad.isEmpty());
    // No entry of any kind may remain, neither the reserved name nor a hidden temporary file.
    EXPECT_EQ(QDir(pod).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    EXPECT_FALSE(QFileInfo::exists(Folder() + QStringLiteral("/z.jpg")));
}

TEST_F(WolnePliki, WatkiIDrugiProcesNigdyNieDzielaNumeru)
{
    // Together the writers make 6 * 15 + 40 = 130 files.
    constexpr int kWatki = 6, kNaWatek = 15, kWProcesie = 40;
    // The extension alternates, and the offset puts neighbouring writers out of step. Two writers
    // after the same number therefore often ask for different extensions, where the full names
    // differ and only the number clashes.
    auto dodawaj = [this](int ile, int przesuniecie) {
        QStringList nazwy;
        for (int i = 0; i < ile; ++i)
            nazwy << mir::UtworzWolnyPlik(Folder(), QStringLiteral("zdjecie_17"),
                                          (i + przesuniecie) % 2 ? QStringLiteral(".png") : QStringLiteral(".jpg"));
        return nazwy;
    };
    // The other process works on the same folder at the same time, as another station would.
    const pid_t dziecko = ::fork();
    ASSERT_GE(dziecko, 0);
    // The fork comes before any thread of this test starts, so the child does not inherit locks
    // held by them.
    if (dziecko == 0) {
        // The child reports through its exit code, 1 if a name came back empty. It leaves by
        // _exit, which runs no destructors; otherwise the child's copy of the fixture could delete
        // the folder while the parent still works in it.
        const QStringList n = dodawaj(kWProcesie, 1);
        ::_exit(n.contains(QString()) ? 1 : 0);
    }
    // The vector has its full size before the threads start, so each one writes only its own
    // element and needs no lock.
    std::vector<QStringList> wyniki(kWatki);
    std::vector<std::thread> watki;
    for (int w = 0; w < kWatki; ++w)
        watki.emplace_back([&, w] { wyniki[w] = dodawaj(kNaWatek, w); });
    for (std::thread& t : watki)
        t.join();
    int stan = 0;
    // The files may be counted only after the threads are joined and the child has ended.
    ASSERT_EQ(::waitpid(dziecko, &stan, 0), dziecko);
    EXPECT_TRUE(WIFEXITED(stan) && WEXITSTATUS(stan) == 0);

    const QStringList pliki = Pliki();
    ASSERT_EQ(pliki.size(), kWatki * kNaWatek + kWProcesie);
    QSet<int> numery;
    // For "zdjecie_17_5.png" the part from the third field on is "5.png", and the text before its
    // dot gives 5.
    for (const QString& p : pliki)
        numery.insert(p.section(QLatin1Char('_'), 2).section(QLatin1Char('.'), 0, 0).toInt());
    // Every number once, none skipped.
    EXPECT_EQ(numery.size(), pliki.size());
    // With as many distinct numbers as files, finding each of 1..130 proves there is neither a gap
    // nor a repeat.
    for (int n = 1; n <= pliki.size(); ++n)
        EXPECT_TRUE(numery.contains(n)) << n;
    // An empty name is how a failed call shows; the child checked its own names, and these are
    // those of the threads.
    for (const QStringList& w : wyniki)
        EXPECT_FALSE(w.contains(QString()));
}
