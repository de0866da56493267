// Which files of the watched folder count as new, as a table over listings with set times; the extension a
// copy keeps; and the listing of a real folder (links and sub-folders left out, an unreadable folder).
#include "visits/FolderNasluchu.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

using folder_nasluchu::NowePliki;
using folder_nasluchu::PlikFolderu;
using folder_nasluchu::PobranyPlik;

namespace {

// Checks NowePliki, NoweOdniesienie, RozszerzenieKopii and ListujFolder against fixed
// expectations. The time tests build PlikFolderu values by hand around two set moments, the
// reference at 9:00:00 and the listing ten minutes later, so no real clock or disk affects them.
// NowePliki gets the listing, both moments and the files already taken, and its last argument
// chooses between the files a load takes and those the closing check counts. Only the last test
// touches the disk.
const QDateTime kOdniesienie(QDate(2026, 12, 14), QTime(9, 0), Qt::UTC);
const QDateTime kLista = kOdniesienie.addSecs(600);

// Seconds from the reference, with negative arguments lying before it: S(-60) is 8:59:00 and
// S(600) equals kLista.
QDateTime S(qint64 sekundyOdOdniesienia) { return kOdniesienie.addMSecs(sekundyOdOdniesienia * 1000); }

struct PrzypadekNowosci {
    const char* opis;
    QDateTime utworzony, zmieniony;
    QList<PobranyPlik> pobrane;
    bool wczytany;   // taken by a load
    bool policzony;  // counted by the closing check
};

TEST(FolderNasluchu, KtorePlikiSaNowe)
{
    // A file is new when either its creation or its write time is strictly later than the
    // reference. A load also waits until both times lie at least 2 s before the listing, while the
    // closing check drops that wait; this is why the two flags differ only in the rows set 1 s
    // before it.
    const PrzypadekNowosci przypadki[] = {
        {"both times before the opening", S(-60), S(-30), {}, false, false},
        {"created before, written after the opening", S(-60), S(120), {}, true, true},
        {"created after, written before (a copy keeping its time)", S(120), S(-3600), {}, true, true},
        {"exactly at the reference: not strictly later", S(0), S(0), {}, false, false},
        {"a millisecond after the reference", S(-60), kOdniesienie.addMSecs(1), {}, true, true},
        {"written 1 s before the listing: still being written", S(100), kLista.addSecs(-1), {}, false, true},
        {"written exactly 2 s before the listing", S(100), kLista.addSecs(-2), {}, true, true},
        {"created 1 s before the listing", kLista.addSecs(-1), S(100), {}, false, true},
        {"already taken unchanged", S(-60), S(120), {{"a.jpg", 10, S(120)}}, false, false},
        {"taken before, written again since", S(-60), S(300), {{"a.jpg", 10, S(120)}}, true, true},
        {"taken before, same time, other size", S(-60), S(120), {{"a.jpg", 11, S(120)}}, true, true},
        {"no times at all", QDateTime(), QDateTime(), {}, false, false},
    };
    for (const PrzypadekNowosci& p : przypadki) {
        const QList<PlikFolderu> lista{{QStringLiteral("a.jpg"), p.utworzony, p.zmieniony, 10}};
        EXPECT_EQ(NowePliki(lista, kOdniesienie, kLista, p.pobrane, false).size(), p.wczytany ? 1 : 0) << p.opis;
        EXPECT_EQ(NowePliki(lista, kOdniesienie, kLista, p.pobrane, true).size(), p.policzony ? 1 : 0) << p.opis;
    }
}

TEST(FolderNasluchu, PlikPomijanyWTrakcieZapisuJestBranyNastepnym)
{
    // Written at 9:09:59.5, half a second before the listing. With 9:10:00 itself as the next
    // reference this file would count as old and be lost, so NoweOdniesienie has to return an
    // earlier moment.
    const PlikFolderu pisany{QStringLiteral("usg.dcm"), S(590), kLista.addMSecs(-500), 4096};
    const PlikFolderu gotowy{QStringLiteral("a.jpg"), S(10), S(20), 100};
    const QList<PlikFolderu> lista{gotowy, pisany};
    const QList<PlikFolderu> pierwsze = NowePliki(lista, kOdniesienie, kLista, {}, false);
    ASSERT_EQ(pierwsze.size(), 1);
    EXPECT_EQ(pierwsze[0].Nazwa, gotowy.Nazwa);

    // The next load compares with the first load's reference: the file left out is newer than it, the one
    // taken is not.
    const QDateTime odniesienie = folder_nasluchu::NoweOdniesienie(kLista);
    const QList<PobranyPlik> pobrane{{gotowy.Nazwa, gotowy.Rozmiar, gotowy.Zmieniony}};
    const QList<PlikFolderu> drugie = NowePliki(lista, odniesienie, kLista.addSecs(30), pobrane, false);
    ASSERT_EQ(drugie.size(), 1);
    EXPECT_EQ(drugie[0].Nazwa, pisany.Nazwa);
}

TEST(FolderNasluchu, RozszerzenieKopii)
{
    // The extension runs from the last dot and keeps its case. It may have up to ten ASCII letters
    // or digits after the dot, so abcdefghij passes and abcdefghijk yields an empty string.
    const struct {
        const char* nazwa;
        const char* rozszerzenie;
    } przypadki[] = {
        {"a.jpg", ".jpg"},         {"A.JPG", ".JPG"},          {"skan.tar.gz", ".gz"},
        {"bez_rozszerzenia", ""},  {"kropka.", ""},            {".ukryty", ".ukryty"},
        {"x.abcdefghij", ".abcdefghij"}, {"x.abcdefghijk", ""}, {"x.j p g", ""},
        {"x.jp-g", ""},            {"x.żółw", ""},             {"x.mp4", ".mp4"},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(folder_nasluchu::RozszerzenieKopii(QString::fromUtf8(p.nazwa)), QString::fromUtf8(p.rozszerzenie))
            << p.nazwa;
}

TEST(FolderNasluchu, ListaFolderuBezLinkowIPodfolderow)
{
    QTemporaryDir d;
    for (const char* n : {"b.png", "a.jpg", ".ukryty"}) {
        QFile f(d.filePath(QString::fromLatin1(n)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("12345");
    }
    ASSERT_TRUE(QDir(d.path()).mkdir(QStringLiteral("podfolder")));
    // The link's target exists and lies elsewhere, so the entry is left out for being a link and
    // not for being broken.
    QTemporaryDir obcy;
    QFile tajny(obcy.filePath(QStringLiteral("tajny.txt")));
    ASSERT_TRUE(tajny.open(QIODevice::WriteOnly));
    tajny.close();
    ASSERT_TRUE(QFile::link(tajny.fileName(), d.filePath(QStringLiteral("link.jpg"))));

    QList<PlikFolderu> lista;
    ASSERT_TRUE(folder_nasluchu::ListujFolder(d.path(), lista));
    QStringList nazwy;
    for (const PlikFolderu& p : lista) {
        nazwy << p.Nazwa;
        EXPECT_EQ(p.Rozmiar, 5) << p.Nazwa.toStdString();
        EXPECT_TRUE(p.Zmieniony.isValid() && p.Utworzony.isValid());
    }
    // Hidden files are listed too, and the order is by name, not by creation: b.png was made
    // first.
    EXPECT_EQ(nazwy, (QStringList{".ukryty", "a.jpg", "b.png"}));

    for (const QString& zly : {d.filePath(QStringLiteral("nie_ma")), d.filePath(QStringLiteral("a.jpg")), QString()})
        EXPECT_FALSE(folder_nasluchu::ListujFolder(zly, lista)) << zly.toStdString();
}

}  // namespace
