/*
 * Tests how SpakujFolder packs a data folder into a zip and how RozpakujArchiwum puts one back. A
 * test fills a fresh temporary folder, runs one or both functions and compares files through maps
 * of relative path to MD5, while folder listings catch what such a map can't show, such as
 * leftover folders. Some archives are read or made by other programs (unzip, zip, a Python
 * script), so a mistake shared by packing and unpacking would still show. The refusal tests want
 * false, one recorded message and an unchanged target; a file that is no archive gives false
 * without a message.
 */
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QMap>
#include <QtCore/QRandomGenerator>
#include <QtCore/QStorageInfo>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QProgressBar>

#include "SiecTestowa.h"
#include "common/PlikiTestu.h"
#include "data/net/Http_manager.h"

using namespace mir;
using testsiec::Md5Pliku;

namespace {

// Creates the parent folders and replaces a file that is already there. A failed ASSERT leaves
// this helper but not the test that called it, so the caller runs on after the failure is
// reported.
void Zapisz(const QString& sciezka, const QByteArray& dane)
{
    QDir().mkpath(QFileInfo(sciezka).absolutePath());
    QFile f(sciezka);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << sciezka.toStdString();
    f.write(dane);
}

// The same size and seed give the same bytes on each run, so a failure can be repeated. Random
// bytes hardly compress, so the packed size stays close to n; the damage test needs this to hit
// the right place.
QByteArray Losowe(int n, quint32 ziarno)
{
    QByteArray b(n, '\0');
    QRandomGenerator g(ziarno);
    for (char& c : b)
        c = char(g.generate() & 0xff);
    return b;
}

// Files under `folder` (relative path -> MD5), leaving out nothing.
QMap<QString, QString> Pliki(const QString& folder)
{
    QMap<QString, QString> m;
    // Hidden files are listed, so a leftover whose name starts with a dot shows in a comparison.
    // Folders get no entry and linked folders are not followed, so an empty folder needs a check
    // of its own.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        m.insert(QDir(folder).relativeFilePath(p), Md5Pliku(p));
    }
    return m;
}

// What the Python zipfile module finds in an archive: files (name -> MD5) and folders.
QMap<QString, QString> SpisPythona(const QString& zip, QStringList* katalogi = nullptr)
{
    const QJsonObject o = testsiec::PythonJson(QStringLiteral("zip_narzedzia.py"), {QStringLiteral("spis"), zip});
    QMap<QString, QString> m;
    const QJsonObject pliki = o.value(QStringLiteral("pliki")).toObject();
    for (auto it = pliki.begin(); it != pliki.end(); ++it)
        m.insert(it.key(), it.value().toString());
    // Names are added to the caller's list without clearing it. Folders keep their closing slash,
    // as in "zdjecia/pusty/".
    if (katalogi)
        for (const auto& k : o.value(QStringLiteral("katalogi")).toArray())
            *katalogi << k.toString();
    return m;
}

// Each test runs on a new object, so it has its own temporary folder, deleted at the end. SetUp
// creates kopie but only names dane: a test that needs the data folder makes it through Zapisz or
// UtworzDane, and the last test relies on it being absent.
class Archiwum : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    QString dane, kopie;

    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        dane = tmp.filePath(QStringLiteral("dane"));
        kopie = tmp.filePath(QStringLiteral("kopie"));
        QDir().mkpath(kopie);
    }

    // A data folder as the program keeps it: the database, texts, patient documents, pictures
    // and, at the top, old backups and an installer that a backup leaves out.
    QMap<QString, QString> UtworzDane()
    {
        // All six files belong in a backup. Three of them end in .zip, .EXE and .cab but lie in
        // subfolders, so leaving files out by their ending alone, without looking at the level,
        // would lose patient documents and fail the comparison.
        const QMap<QString, QByteArray> tresc{
            {QStringLiteral("gabinet.db"), Losowe(300000, 1)},
            {QStringLiteral("Notatki łódzkie.txt"), QByteArray("Zażółć gęślą jaźń\r\n")},
            {QStringLiteral("dokumentacja/1024/skan wyników.zip"), Losowe(5000, 2)},
            {QStringLiteral("dokumentacja/1024/opis.pdf"), QByteArray("%PDF-1.4 ...")},
            {QStringLiteral("zdjecia/1024/aparat.EXE"), Losowe(2000, 3)},
            {QStringLiteral("zdjecia/1024/usg.cab"), Losowe(100, 4)},
        };
        for (auto it = tresc.begin(); it != tresc.end(); ++it)
            Zapisz(dane + u'/' + it.key(), it.value());
        // These three files are written but kept out of the returned map, so a backup holding one
        // of them differs from it. The spellings .Exe and .CAB require the ending to be compared
        // without regard to case.
        Zapisz(dane + QStringLiteral("/kopia_2023.zip"), "stara kopia");
        Zapisz(dane + QStringLiteral("/Instalator.Exe"), "MZ");
        Zapisz(dane + QStringLiteral("/stare.CAB"), "MSCF");
        QDir().mkpath(dane + QStringLiteral("/zdjecia/pusty"));
        QMap<QString, QString> m;
        for (auto it = tresc.begin(); it != tresc.end(); ++it)
            m.insert(it.key(), Md5Pliku(dane + u'/' + it.key()));
        return m;
    }
};

}  // namespace

TEST_F(Archiwum, KopiaZawieraDaneBezStarychKopiiNaGorzeIPrzechodziTestyUnzip)
{
    const QMap<QString, QString> oczekiwane = UtworzDane();
    const QString zip = kopie + QStringLiteral("/kopia.zip");
    QProgressBar pasek;
    // The bar starts away from its end value, so the 100 checked below has to come from
    // SpakujFolder.
    pasek.setValue(37);

    ASSERT_TRUE(SpakujFolder(&pasek, dane, zip));
    EXPECT_EQ(pasek.value(), 100);
    // The mask drops Qt's separate owner bits (0x4000 and 0x2000) and keeps those of user, group
    // and others. Read and write for the user make 0x0600; one bit for the group or others, say
    // 0x0040, would make the values differ.
    EXPECT_EQ(QFile::permissions(zip) & 0x0777, QFileDevice::ReadUser | QFileDevice::WriteUser);

    // With -t unzip unpacks the entries in memory and compares their checksums, and it exits with
    // 0 only if it found no error.
    const testsiec::Wynik test = testsiec::Uruchom(QStringLiteral("unzip"), {QStringLiteral("-tq"), zip});
    EXPECT_EQ(test.kod, 0) << test.wyjscie.constData();
    QStringList katalogi;
    EXPECT_EQ(SpisPythona(zip, &katalogi), oczekiwane);
    EXPECT_TRUE(katalogi.contains(QStringLiteral("zdjecia/pusty/"))) << katalogi.join(u' ').toStdString();
}

TEST_F(Archiwum, KopiaOdtworzonaDajeTeSamePliki)
{
    const QMap<QString, QString> oczekiwane = UtworzDane();
    const QString zip = kopie + QStringLiteral("/kopia.zip");
    ASSERT_TRUE(SpakujFolder(nullptr, dane, zip));

    // The target folder does not exist yet, so unpacking has to create it.
    const QString cel = tmp.filePath(QStringLiteral("odtworzone"));
    testsiec::ZapisKomunikatow k;
    QProgressBar pasek;
    ASSERT_TRUE(RozpakujArchiwum(&pasek, cel, zip, &k));
    EXPECT_TRUE(k.pokazane.isEmpty());
    EXPECT_EQ(pasek.value(), 100);
    // The restored folder is compared with the map made before packing, so the three files left
    // out at the top must be missing here too.
    EXPECT_EQ(Pliki(cel), oczekiwane);
    EXPECT_TRUE(QFileInfo(cel + QStringLiteral("/zdjecia/pusty")).isDir());
}

// The archive being replaced sits in the folder being packed: it must not pack itself.
TEST_F(Archiwum, KopiaWPodfolderzeDanychNiePakujeSamejSiebie)
{
    UtworzDane();
    // The archive lies below the top level, where a .zip is normally packed (see skan wyników.zip
    // in UtworzDane). The rule for old backups therefore can't hide it, and SpakujFolder has to
    // recognise its own target.
    const QString zip = dane + QStringLiteral("/dokumentacja/kopia.zip");
    Zapisz(zip, "poprzednia");
    ASSERT_TRUE(SpakujFolder(nullptr, dane, zip));
    EXPECT_FALSE(SpisPythona(zip).contains(QStringLiteral("dokumentacja/kopia.zip")));
}

TEST_F(Archiwum, ArchiwumInfoZipRozpakowujeSieNadIstniejaceDane)
{
    const QString zrodlo = tmp.filePath(QStringLiteral("zrodlo"));
    Zapisz(zrodlo + QStringLiteral("/gabinet.db"), Losowe(70000, 9));
    Zapisz(zrodlo + QStringLiteral("/dokumentacja/7/list.txt"), "nowy");
    const QString zip = kopie + QStringLiteral("/infozip.zip");
    // Zip runs inside zrodlo and packs ".", so the entry names are relative to that folder.
    const testsiec::Wynik w = testsiec::Uruchom(QStringLiteral("zip"), {QStringLiteral("-qr"), zip, QStringLiteral(".")}, zrodlo);
    ASSERT_EQ(w.kod, 0) << w.bledy.constData();

    // One file has the same path as an entry and must be replaced; the next one is not in the
    // archive and must survive. With gabinet.db added, the top of dane ends up with three entries:
    // gabinet.db, dokumentacja and tylko_tutaj.txt.
    Zapisz(dane + QStringLiteral("/dokumentacja/7/list.txt"), "stary");
    Zapisz(dane + QStringLiteral("/tylko_tutaj.txt"), "zostaje");
    testsiec::ZapisKomunikatow k;
    ASSERT_TRUE(RozpakujArchiwum(nullptr, dane, zip, &k)) << k.pokazane.join(u'\n').toStdString();
    EXPECT_EQ(Md5Pliku(dane + QStringLiteral("/gabinet.db")), Md5Pliku(zrodlo + QStringLiteral("/gabinet.db")));
    EXPECT_EQ(Md5Pliku(dane + QStringLiteral("/dokumentacja/7/list.txt")), Md5Pliku(zrodlo + QStringLiteral("/dokumentacja/7/list.txt")));
    EXPECT_TRUE(QFile::exists(dane + QStringLiteral("/tylko_tutaj.txt")));
    // No temporary folder is left behind.
    EXPECT_EQ(QDir(dane).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 3);
}

// Entries that would write outside the target, or links, make the whole archive refused: nothing is
// written, not even the harmless entry that comes first.
TEST_F(Archiwum, NiebezpieczneWpisyOdrzucajaCaleArchiwum)
{
    // In the rows for links, cel is the path the link points to, and it is stored as the entry's
    // data. The other rows leave it empty and get a fixed text instead.
    const struct { const char* nazwa; bool link; const char* cel; } tabela[] = {
        {"../uciekinier.txt", false, ""},
        {"dokumentacja/../../uciekinier.txt", false, ""},
        {"/tmp/uciekinier-bezwzgledny.txt", false, ""},
        {"..\\uciekinier.txt", false, ""},
        {"C:/uciekinier.txt", false, ""},
        // Qt reads a leading ':' as a resource path, which a plain join would take for absolute.
        {":uciekinier.txt", false, ""},
        {":/uciekinier/zasob.txt", false, ""},
        {"dokumentacja/link", true, "../../uciekinier.txt"},
        {"etc-passwd", true, "/etc/passwd"},
    };
    Zapisz(dane + QStringLiteral("/gabinet.db"), "baza");
    const QString zrodla = tmp.filePath(QStringLiteral("zle"));
    QDir().mkpath(zrodla);
    // Maps the path of each archive to its list of entries, so one run of the script makes them
    // all, from 0.zip to 8.zip.
    QJsonObject archiwa;
    for (size_t i = 0; i < std::size(tabela); ++i) {
        QJsonArray wpisy;
        wpisy.append(QJsonObject{{"nazwa", "dobry.txt"}, {"dane", "nic złego"}});
        wpisy.append(QJsonObject{{"nazwa", QString::fromUtf8(tabela[i].nazwa)},
                                 {"dane", tabela[i].link ? tabela[i].cel : "zły"}, {"link", tabela[i].link}});
        archiwa.insert(QStringLiteral("%1/%2.zip").arg(zrodla).arg(i), wpisy);
    }
    const testsiec::Wynik zrob = testsiec::Uruchom(QString::fromLatin1(testsiec::kPython),
        {testsiec::Fixture(QStringLiteral("zip_narzedzia.py")), QStringLiteral("zrob"),
         QString::fromUtf8(QJsonDocument(archiwa).toJson(QJsonDocument::Compact))});
    ASSERT_EQ(zrob.kod, 0) << zrob.bledy.constData();

    // The map covers the whole temporary folder and not just dane: "../uciekinier.txt" unpacked
    // into dane would land beside it, in tmp. It is taken after the archives are made, since they
    // lie in tmp too.
    const QMap<QString, QString> przed = Pliki(tmp.path());
    for (size_t i = 0; i < std::size(tabela); ++i) {
        SCOPED_TRACE(tabela[i].nazwa);
        testsiec::ZapisKomunikatow k;
        EXPECT_FALSE(RozpakujArchiwum(nullptr, dane, QStringLiteral("%1/%2.zip").arg(zrodla).arg(i), &k));
        ASSERT_EQ(k.pokazane.size(), 1);
        // The message has to name the offending entry, so a refusal for another reason does not
        // pass.
        EXPECT_TRUE(k.pokazane[0].contains(QString::fromUtf8(tabela[i].nazwa))) << k.pokazane[0].toStdString();
        EXPECT_EQ(Pliki(tmp.path()), przed);
        // A map of files would miss an empty work folder or a link left in dane; this listing
        // shows them.
        EXPECT_EQ(QDir(dane).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"gabinet.db"});
    }
    // These places lie outside tmp, where the map can't see them: the absolute path from the
    // table, and the current folder, where a name starting with ":" would end up if taken as a
    // relative path.
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/uciekinier-bezwzgledny.txt")));
    EXPECT_FALSE(QFile::exists(QDir::currentPath() + QStringLiteral("/:uciekinier.txt")));
    EXPECT_FALSE(QFile::exists(QDir::currentPath() + QStringLiteral("/:")));
}

// A folder of the target that is a link leads outside it: an entry whose final path goes through it
// is refused, and nothing is written where the link points.
TEST_F(Archiwum, WpisPrzezDowiazanieWCeluOdrzucony)
{
    const QString poza = tmp.filePath(QStringLiteral("poza"));
    QDir().mkpath(poza);
    Zapisz(dane + QStringLiteral("/gabinet.db"), "baza");
    // The entry's name is harmless in itself; it leaves the target only because dokumentacja
    // already exists there as a link. Checking names in the archive is therefore not enough, the
    // folders on disk have to be looked at as well.
    ASSERT_TRUE(QFile::link(poza, dane + QStringLiteral("/dokumentacja")));
    const QString zip = kopie + QStringLiteral("/kopia.zip");
    const QJsonObject archiwa{{zip, QJsonArray{QJsonObject{{"nazwa", "dokumentacja/list.txt"}, {"dane", "treść"}}}}};
    const testsiec::Wynik zrob = testsiec::Uruchom(QString::fromLatin1(testsiec::kPython),
        {testsiec::Fixture(QStringLiteral("zip_narzedzia.py")), QStringLiteral("zrob"),
         QString::fromUtf8(QJsonDocument(archiwa).toJson(QJsonDocument::Compact))});
    ASSERT_EQ(zrob.kod, 0) << zrob.bledy.constData();

    testsiec::ZapisKomunikatow k;
    EXPECT_FALSE(RozpakujArchiwum(nullptr, dane, zip, &k));
    ASSERT_EQ(k.pokazane.size(), 1);
    EXPECT_TRUE(k.pokazane[0].contains(QStringLiteral("dokumentacja/list.txt"))) << k.pokazane[0].toStdString();
    EXPECT_TRUE(QDir(poza).isEmpty());
}

// Sizes come from the archive: declared sizes beyond the free space are refused before anything is
// written, and an entry that unpacks to more than it declares is stopped. Nothing stays behind.
TEST_F(Archiwum, RozmiarPonadWolneMiejsceLubPonadDeklaracje)
{
    const struct {
        const char* opis;
        const char* deklarowany;
        const char* prawdziwy;
        const char* komunikat;
    } tabela[] = {
        {"1 PiB declared in 160 bytes", "1125899906842624", "100", "Za mało miejsca na dysku"},
        {"20 MB under 1000 bytes declared", "1000", "20000000", "większy, niż podaje archiwum"},
    };
    Zapisz(dane + QStringLiteral("/gabinet.db"), "baza");
    for (const auto& p : tabela) {
        SCOPED_TRACE(p.opis);
        const QString zip = kopie + QStringLiteral("/klamca.zip");
        // Both rows use the same file name, so the archive of the row before is removed first.
        QFile::remove(zip);
        const testsiec::Wynik zrob = testsiec::Uruchom(QString::fromLatin1(testsiec::kPython),
            {testsiec::Fixture(QStringLiteral("zip_narzedzia.py")), QStringLiteral("klamca"), zip,
             QString::fromLatin1(p.deklarowany), QString::fromLatin1(p.prawdziwy)});
        ASSERT_EQ(zrob.kod, 0) << zrob.bledy.constData();
        const qint64 deklarowany = QByteArray(p.deklarowany).toLongLong();
        // Only the first row can be skipped, as the other message starts differently. The limit is
        // the declared size plus a twentieth plus 64 MiB: for 1125899906842624 bytes that is about
        // 1.18 * 10^15, and a disk with more free space than this would not give the refusal
        // expected here.
        if (QString::fromUtf8(p.komunikat).startsWith(QStringLiteral("Za mało"))
            && QStorageInfo(dane).bytesAvailable() > deklarowany + deklarowany / 20 + 64 * 1024 * 1024)
            continue;  // a disk that large has room for the declared size

        testsiec::ZapisKomunikatow k;
        EXPECT_FALSE(RozpakujArchiwum(nullptr, dane, zip, &k));
        ASSERT_EQ(k.pokazane.size(), 1);
        EXPECT_TRUE(k.pokazane[0].contains(QString::fromUtf8(p.komunikat))) << k.pokazane[0].toStdString();
        EXPECT_EQ(QDir(dane).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"gabinet.db"});
        EXPECT_EQ(Pliki(dane).size(), 1);
    }
}

// The archive holds patient data from its first byte: while libzip writes it, nothing of it beside the
// target may be open to other users (the check runs on each progress step, so during the writing).
TEST_F(Archiwum, ArchiwumPrywatneJuzPodczasZapisu)
{
    UtworzDane();
    // Four MiB that hardly compress make the writing long enough for progress values between 0 and
    // 100.
    Zapisz(dane + QStringLiteral("/duzy.bin"), Losowe(4 * 1024 * 1024, 7));
    const QString zip = kopie + QStringLiteral("/kopia.zip");
    QProgressBar pasek;
    wspolne::StrazPrawDostepu straz;
    // The slot runs inside setValue, so SpakujFolder is still at work when the folder is checked.
    // 0 and 100 are passed over because the archive may not be begun or may be finished by then.
    QObject::connect(&pasek, &QProgressBar::valueChanged, [&](int procent) {
        if (procent > 0 && procent < 100)
            straz.Sprawdz(kopie);
    });
    ASSERT_TRUE(SpakujFolder(&pasek, dane, zip));
    // Without this the next check would also pass if the guard had seen no file at all.
    EXPECT_GT(straz.widziane, 0);
    EXPECT_TRUE(straz.otwarte.isEmpty()) << straz.otwarte.join(u'\n').toStdString();
    EXPECT_EQ(QFile::permissions(zip) & 0x0777, QFileDevice::ReadUser | QFileDevice::WriteUser);
    // The work folder is gone.
    EXPECT_EQ(QDir(kopie).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"kopia.zip"});
}

// A damaged archive fails while unpacking into the temporary folder, before any file of the data
// folder is replaced.
TEST_F(Archiwum, UszkodzoneArchiwumNicNieZmienia)
{
    const QString zrodlo = tmp.filePath(QStringLiteral("zrodlo"));
    Zapisz(zrodlo + QStringLiteral("/a_pierwszy.txt"), "nowa treść");
    Zapisz(zrodlo + QStringLiteral("/b_duzy.bin"), Losowe(200000, 5));
    const QString zip = kopie + QStringLiteral("/kopia.zip");
    ASSERT_TRUE(SpakujFolder(nullptr, zrodlo, zip));
    {
        QFile f(zip);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray calosc = f.readAll();
        // The first match is the name in the entry's own header, just before its data; the
        // directory at the archive's end repeats it later. The data takes about 200000 bytes, so
        // 100000 further on is near its middle.
        const qsizetype srodek = calosc.indexOf("b_duzy.bin") + 100000;  // inside the big file's data
        // XOR with a value other than zero is sure to change the byte. The length and the
        // directory stay as they were, so the archive still opens and the damage shows only when
        // the entry is read.
        calosc[srodek] = char(calosc[srodek] ^ 0x5a);
        f.seek(0);
        f.write(calosc);
    }
    // The archive holds a newer text under this name, so replacing even this one file would change
    // the map.
    Zapisz(dane + QStringLiteral("/a_pierwszy.txt"), "stara treść");
    const QMap<QString, QString> przed = Pliki(dane);

    testsiec::ZapisKomunikatow k;
    EXPECT_FALSE(RozpakujArchiwum(nullptr, dane, zip, &k));
    ASSERT_EQ(k.pokazane.size(), 1);
    EXPECT_TRUE(k.pokazane[0].contains(QStringLiteral("b_duzy.bin"))) << k.pokazane[0].toStdString();
    EXPECT_EQ(Pliki(dane), przed);
    EXPECT_EQ(QDir(dane).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 1);
}

// Text, a file of zero bytes and a missing file are all answered with false and no message, unlike
// the refused archives above, which give one.
TEST_F(Archiwum, PlikNiebedacyArchiwumDajeFalszBezKomunikatu)
{
    const QString tekst = tmp.filePath(QStringLiteral("to_nie_zip.zip"));
    const QString pusty = tmp.filePath(QStringLiteral("pusty.zip"));
    Zapisz(tekst, "To jest zwykły tekst, nie archiwum.");
    Zapisz(pusty, QByteArray());
    for (const QString& plik : {tekst, pusty, tmp.filePath(QStringLiteral("brak.zip"))}) {
        testsiec::ZapisKomunikatow k;
        EXPECT_FALSE(RozpakujArchiwum(nullptr, dane, plik, &k)) << plik.toStdString();
        EXPECT_TRUE(k.pokazane.isEmpty());
    }
    // SetUp did not create dane, so this shows that a failed call doesn't leave an empty target
    // folder behind.
    EXPECT_FALSE(QFile::exists(dane));
}
