// The watched folder is not the program's alone: a device or another user may swap a listed file for a link
// between the listing and the copy. A thread swaps the photo for a link to a file outside the folder and back
// in a loop while the real load runs again and again: the outside file must never reach "zdjecia/".
#include "visits/FolderNasluchu.h"

#include "common/BazaZSzablonu.h"
#include "common/PlikiTestu.h"
#include "data/db/DbConnection.h"
#include "data/util/Pliki.h"
#include "data/util/ZapisPliku.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

const QByteArray kZdjecie = QByteArrayLiteral("ZDJECIE-z-aparatu");
const QByteArray kTajne = QByteArrayLiteral("TAJNE-dane-spoza-folderu");

TEST(WyscigLinku, PodmienionyNaLinkPlikNigdyNieJestKopiowany)
{
    QTemporaryDir dane, obserwowany, obcy;
    ASSERT_TRUE(QDir(dane.path()).mkdir(QStringLiteral("zdjecia")));
    mir::DbConnection db;
    QString blad;
    ASSERT_TRUE(wspolne::OtworzKopieWzorca(db, dane.filePath(QStringLiteral("mirovel.db")), "klucz-wyscigu", &blad))
        << blad.toStdString();
    const QString tajny = obcy.filePath(QStringLiteral("tajny.jpg"));
    ASSERT_TRUE(mir::ZapiszPlikCaly(tajny, kTajne));
    const QByteArray cel = QFile::encodeName(obserwowany.filePath(QStringLiteral("obraz.jpg")));
    ASSERT_TRUE(mir::ZapiszPlikCaly(QFile::decodeName(cel), kZdjecie));

    // The swaps are renames from a folder of the same file system, so the name always exists and is
    // either the photo or the link.
    std::atomic<bool> koniec{false};
    std::atomic<int> podmiany{0};
    std::thread podmieniacz([&] {
        const QByteArray link = QFile::encodeName(obcy.filePath(QStringLiteral("link")));
        const QByteArray zwykly = QFile::encodeName(obcy.filePath(QStringLiteral("zwykly")));
        const QByteArray tajnyB = QFile::encodeName(tajny);
        while (!koniec) {
            ::unlink(link.constData());
            if (::symlink(tajnyB.constData(), link.constData()) == 0)
                ::rename(link.constData(), cel.constData());
            FILE* f = std::fopen(zwykly.constData(), "wb");
            if (f) {
                std::fwrite(kZdjecie.constData(), 1, size_t(kZdjecie.size()), f);
                std::fclose(f);
                ::rename(zwykly.constData(), cel.constData());
            }
            ++podmiany;
        }
    });

    folder_nasluchu::ParametryFolderu p;
    p.Folder = obserwowany.path();
    p.FolderDanych = dane.path();
    p.IdWizyty = 7;
    p.Odniesienie = QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
    p.Teraz = QDateTime::currentDateTimeUtc().addSecs(3600);
    // At least 400 loads and 100 swaps, however busy the machine is (within a minute).
    int wczytane = 0, odmowy = 0, proby = 0;
    QElapsedTimer zegar;
    zegar.start();
    for (; proby < 400 || (podmiany < 100 && zegar.elapsed() < 60000); ++proby) {
        const folder_nasluchu::WynikFolderu w = folder_nasluchu::WczytajFolder(&db, p);
        wczytane += w.Liczba;
        odmowy += w.BladKopii ? 1 : 0;
    }
    koniec = true;
    podmieniacz.join();
    // With the photo in place the same load takes it.
    ::unlink(cel.constData());
    ASSERT_TRUE(mir::ZapiszPlikCaly(QFile::decodeName(cel), kZdjecie));
    const folder_nasluchu::WynikFolderu ostatni = folder_nasluchu::WczytajFolder(&db, p);
    EXPECT_EQ(ostatni.Liczba, 1) << ostatni.Blad.toStdString();
    wczytane += ostatni.Liczba;

    const QDir zdjecia(dane.filePath(QStringLiteral("zdjecia")));
    const QStringList kopie = zdjecia.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& k : kopie) {
        const QByteArray tresc = wspolne::Czytaj(zdjecia.filePath(k));
        EXPECT_EQ(tresc, kZdjecie) << k.toStdString();
    }
    EXPECT_EQ(kopie.size(), wczytane);
    EXPECT_EQ(wspolne::Wartosc(db, QStringLiteral("select count(*) from zdjecia")).toInt(), wczytane);
    EXPECT_GE(podmiany.load(), 100);
    std::printf("loads %d, copies %d, refused %d, swaps %d\n", proby + 1, wczytane, odmowy, podmiany.load());
}

TEST(WyscigLinku, KopiaPlikuTylkoZwyklegoIBezLinku)
{
    QTemporaryDir d;
    const QString zrodlo = d.filePath(QStringLiteral("a.jpg"));
    ASSERT_TRUE(mir::ZapiszPlikCaly(zrodlo, kZdjecie));
    const QString link = d.filePath(QStringLiteral("link.jpg"));
    ASSERT_TRUE(QFile::link(zrodlo, link));
    const QString fifo = d.filePath(QStringLiteral("kolejka.jpg"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QDir(d.path()).mkdir(QStringLiteral("folder.jpg")));
    ASSERT_TRUE(QDir(d.path()).mkdir(QStringLiteral("cel")));
    const QString folder = d.filePath(QStringLiteral("cel"));

    const struct {
        const char* opis;
        QString zrodlo;
        bool kopiowany;
        const char* powod;
    } przypadki[] = {
        {"zwykły plik", zrodlo, true, ""},
        {"link do zwykłego pliku", link, false, "dowiązaniem"},
        {"FIFO (bez zawieszenia)", fifo, false, "zwykły plik"},
        {"folder", d.filePath(QStringLiteral("folder.jpg")), false, "folder"},
        {"brak pliku", d.filePath(QStringLiteral("brak.jpg")), false, "nie istnieje"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        QString blad;
        const QString nazwa = mir::KopiujDoWolnegoPliku(p.zrodlo, folder, QStringLiteral("kopia"), QStringLiteral(".jpg"), &blad);
        EXPECT_EQ(!nazwa.isEmpty(), p.kopiowany) << blad.toStdString();
        if (p.kopiowany) {
            EXPECT_EQ(wspolne::Czytaj(mir::DolaczDoFolderu(folder, nazwa)), kZdjecie);
            EXPECT_EQ(QFile::remove(mir::DolaczDoFolderu(folder, nazwa)), true);
        } else {
            EXPECT_TRUE(blad.contains(QString::fromUtf8(p.powod), Qt::CaseInsensitive)) << blad.toStdString();
        }
        const QString cel = d.filePath(QStringLiteral("cel/dokladny.jpg"));
        EXPECT_EQ(mir::KopiujPlik(p.zrodlo, cel, false, &blad), p.kopiowany) << blad.toStdString();
        QFile::remove(cel);
    }
    // Nothing is left behind by a refused copy.
    EXPECT_TRUE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

}  // namespace
