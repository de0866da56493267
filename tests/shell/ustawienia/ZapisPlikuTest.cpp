// Files written whole: the modes while written and after, links, refusing to replace, and a full disk
// for every writer of the program (settings, text files, CSV export, logo copy). The full disk is a
// child process whose file-size limit is lower than the new content (SIGXFSZ ignored, so the write
// fails with EFBIG as it would with ENOSPC); the parent then reads what the child left on the disk.
#include "Pomocnicze.h"

#include "common/ProcesDziecka.h"

#include "data/db/DbConnection.h"
#include "data/util/ZapisPliku.h"
#include "shell/EksportCSV.h"
#include "shell/LogoNaglowka.h"
#include "shell/PlikIni.h"
#include "shell/ui/UstawieniaProgramu.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using testy::CzytajBajty;
using testy::Tryb;
using testy::ZapiszBajty;

class ZapisPlikuTest : public ::testing::Test {
protected:
    void TearDown() override { mir::UstawHakPrzedZamiana({}); }
    QString Sciezka(const QString& nazwa) const { return dir.filePath(nazwa); }
    /// Names in the folder that start with a dot: temporary files left behind.
    QStringList Ukryte() const
    {
        return QDir(dir.path()).entryList(QStringList{QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System);
    }
    QTemporaryDir dir;
};

/// Restores the umask a test lowered.
struct Umask {
    explicit Umask(mode_t m) : stara(::umask(m)) {}
    ~Umask() { ::umask(stara); }
    mode_t stara;
};

TEST_F(ZapisPlikuTest, ModeIsTheOwnersFromTheFirstByteWhateverTheUmask)
{
    const Umask u(0);  // a umask that would let everyone read a file created with the usual 0666
    struct Przypadek {
        const char* opis;
        int uprawnienia;
        int istniejacy;  // mode of a file already there, -1 none
        int oczekiwany;
    };
    const Przypadek przypadki[] = {
        {"new file, default", 0600, -1, 0600},
        {"existing world-readable file, default", 0600, 0644, 0600},
        {"mode asked for", 0640, -1, 0640},
        {"existing mode kept", mir::ZapisPliku::TrybIstniejacego, 0640, 0640},
        {"existing mode kept, new file", mir::ZapisPliku::TrybIstniejacego, -1, 0600},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const QString plik = Sciezka(QStringLiteral("plik.txt"));
        QFile::remove(plik);
        if (p.istniejacy >= 0) {
            ZapiszBajty(plik, "stare");
            ASSERT_EQ(::chmod(QFile::encodeName(plik).constData(), mode_t(p.istniejacy)), 0);
        }
        int trybWTrakcie = -2;
        mir::UstawHakPrzedZamiana([&](const QString& tymczasowy, const QString& cel) {
            EXPECT_EQ(cel, plik);
            EXPECT_EQ(QFileInfo(tymczasowy).path(), dir.path()) << "the temporary file lies beside the target";
            EXPECT_EQ(CzytajBajty(tymczasowy), QByteArray("nowe dane"));
            trybWTrakcie = Tryb(tymczasowy);
        });
        QString blad;
        ASSERT_TRUE(mir::ZapiszPlikCaly(plik, "nowe dane", &blad, p.uprawnienia)) << blad.toStdString();
        EXPECT_EQ(trybWTrakcie, p.oczekiwany);
        EXPECT_EQ(Tryb(plik), p.oczekiwany);
        EXPECT_EQ(CzytajBajty(plik), QByteArray("nowe dane"));
    }
    EXPECT_EQ(Ukryte(), QStringList());
}

TEST_F(ZapisPlikuTest, StreamingWriteReplacesOnlyOnCommit)
{
    const QString plik = Sciezka(QStringLiteral("eksport.csv"));
    ZapiszBajty(plik, "stary");
    // A second name of the old file shows it is replaced, not rewritten in place.
    ASSERT_EQ(::link(QFile::encodeName(plik).constData(), QFile::encodeName(Sciezka(QStringLiteral("drugi"))).constData()),
              0);
    {
        mir::ZapisPliku z(plik);
        ASSERT_TRUE(z.Otworz());
        ASSERT_TRUE(z.Pisz("czesc 1;"));
        EXPECT_EQ(CzytajBajty(plik), QByteArray("stary")) << "nothing shows before the commit";
        EXPECT_EQ(Tryb(z.SciezkaTymczasowa()), 0600);
        // Dropped without a commit (an export that failed halfway).
    }
    EXPECT_EQ(CzytajBajty(plik), QByteArray("stary"));
    EXPECT_EQ(Ukryte(), QStringList());

    mir::ZapisPliku z(plik);
    ASSERT_TRUE(z.Otworz());
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(z.Pisz(QByteArray("wiersz;") + QByteArray::number(i) + "\r\n"));
    ASSERT_TRUE(z.Zatwierdz()) << z.Blad().toStdString();
    EXPECT_TRUE(CzytajBajty(plik).endsWith("wiersz;999\r\n"));
    EXPECT_EQ(CzytajBajty(Sciezka(QStringLiteral("drugi"))), QByteArray("stary"));
}

TEST_F(ZapisPlikuTest, ALinkIsFollowedAndANoReplaceWriteNeverTakesAnExistingName)
{
    ZapiszBajty(Sciezka(QStringLiteral("prawdziwy.ini")), "stary");
    ASSERT_TRUE(QFile::link(Sciezka(QStringLiteral("prawdziwy.ini")), Sciezka(QStringLiteral("link.ini"))));
    ASSERT_TRUE(mir::ZapiszPlikCaly(Sciezka(QStringLiteral("link.ini")), "nowy"));
    EXPECT_TRUE(QFileInfo(Sciezka(QStringLiteral("link.ini"))).isSymLink());
    EXPECT_EQ(CzytajBajty(Sciezka(QStringLiteral("prawdziwy.ini"))), QByteArray("nowy"));

    // Without replacing: an existing file, and a link (even one pointing nowhere), keep their name.
    ASSERT_TRUE(QFile::link(Sciezka(QStringLiteral("nigdzie")), Sciezka(QStringLiteral("pusty_link"))));
    for (const QString& nazwa : {QStringLiteral("prawdziwy.ini"), QStringLiteral("link.ini"), QStringLiteral("pusty_link")}) {
        SCOPED_TRACE(nazwa.toStdString());
        mir::ZapisPliku z(Sciezka(nazwa), 0600, false);
        ASSERT_TRUE(z.Otworz());
        ASSERT_TRUE(z.Pisz("obcy"));
        EXPECT_FALSE(z.Zatwierdz());
        EXPECT_TRUE(z.CelIstnieje());
        EXPECT_EQ(z.Powod(), QStringLiteral("Plik o tej nazwie już istnieje."));
    }
    EXPECT_EQ(CzytajBajty(Sciezka(QStringLiteral("prawdziwy.ini"))), QByteArray("nowy"));
    EXPECT_FALSE(QFileInfo::exists(Sciezka(QStringLiteral("nigdzie"))));
    EXPECT_EQ(Ukryte(), QStringList());
}

TEST_F(ZapisPlikuTest, AFailureNamesTheFileAndTheReasonInPolish)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.txt")));
    const struct {
        QString plik;
        QString powod;
    } przypadki[] = {
        {Sciezka(QStringLiteral("folder.txt")), QStringLiteral("W miejscu pliku jest folder.")},
        {Sciezka(QStringLiteral("brak/plik.txt")), QStringLiteral("Folder nie istnieje.")},
    };
    for (const auto& p : przypadki) {
        QString blad;
        EXPECT_FALSE(mir::ZapiszPlikCaly(p.plik, "x", &blad));
        EXPECT_EQ(blad, QStringLiteral("Nie można zapisać pliku\n[") + p.plik + QStringLiteral("]\n") + p.powod);
    }
    EXPECT_TRUE(QFileInfo(Sciezka(QStringLiteral("folder.txt"))).isDir());
    EXPECT_EQ(Ukryte(), QStringList());
}

// ---- a full disk ----

using wspolne::WynikDziecka;

/// Runs `zapis` in a child process that may not write files larger than `limit` bytes.
WynikDziecka PrzyPelnymDysku(rlim_t limit, const std::function<bool(QString*)>& zapis)
{
    return wspolne::WDziecku({limit}, zapis);
}

TEST_F(ZapisPlikuTest, AFullDiskKeepsTheOldFileByteForByteForEveryWriter)
{
    constexpr rlim_t kLimit = 4096;
    const QByteArray stary = QByteArray("[Ustawienia]\r\nNazwaPoradni=Gabinet \xC5\xBB\xC3\xB3\xC5\x82\xC4\x87\r\n") +
                             QByteArray(3000, 'a') + "\r\n";
    // A picture larger than the limit, for the logo copy.
    QImage obraz(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            obraz.setPixel(x, y, QRandomGenerator::global()->generate());
    QTemporaryDir zrodla;
    const QString logo = zrodla.filePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(obraz.save(logo, "PNG"));
    ASSERT_GT(QFileInfo(logo).size(), qint64(kLimit));

    struct Przypadek {
        const char* opis;
        QString plik;  // the file that must stay as it was
        std::function<bool(QString*)> zapis;
    };
    const QString ini = Sciezka(QStringLiteral("mirovel.ini"));
    const QString tekst = Sciezka(QStringLiteral("nag.txt"));
    const QString csv = Sciezka(QStringLiteral("pacjenci.csv"));
    const QString baza = Sciezka(QStringLiteral("mirovel.db"));
    const QString bazaCsv = Sciezka(QStringLiteral("eksport.db"));
    const Przypadek przypadki[] = {
        {"settings file", ini,
         [&](QString* blad) {
             mir::PlikIni p(ini);
             p.ZapiszTekst(QStringLiteral("Ustawienia"), QStringLiteral("Dluga"), QString(5000, QLatin1Char('x')));
             return p.ZapiszPlik(blad);
         }},
        {"header text file", tekst,
         [&](QString* blad) {
             return ustawieniaokno::ZapiszTekstDoPliku(tekst, QString(5000, QChar(u'ż')), blad);
         }},
        {"CSV export", csv,
         [&](QString* blad) {
             mir::DbConnection db;
             if (!db.Open(bazaCsv, QByteArray("klucz"), true, blad))
                 return false;
             const mir::WynikEksportuCSV w = mir::EksportujZapytanieCSV(
                 db,
                 QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 500) "
                                "select i as NR, 'Kowalski Jan, ul. Długa' as NAZWISKO from n"),
                 csv, mir::WariantEksportuCSV(3));
             *blad = w.Blad;
             return w.Sukces;
         }},
        {"logo copy", baza,
         [&](QString* blad) { return !mir::KopiujLogo(logo, dir.path(), blad).isEmpty(); }},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        ZapiszBajty(p.plik, stary);
        // The same writer succeeds with room to spare, so the failure below is the disk's.
        const WynikDziecka zMiejscem = PrzyPelnymDysku(RLIM_INFINITY, [&](QString* blad) {
            const QByteArray przed = CzytajBajty(p.plik);
            const bool ok = p.zapis(blad);
            // Put the old file back for the real test.
            QFile::remove(Sciezka(QStringLiteral("logo.png")));
            QFile f(p.plik);
            f.open(QIODevice::WriteOnly | QIODevice::Truncate);
            f.write(przed);
            return ok;
        });
        ASSERT_TRUE(zMiejscem.zakonczone);
        EXPECT_TRUE(zMiejscem.ok) << zMiejscem.blad.toStdString();
        ASSERT_EQ(CzytajBajty(p.plik), stary);

        const WynikDziecka w = PrzyPelnymDysku(kLimit, p.zapis);
        ASSERT_TRUE(w.zakonczone);
        EXPECT_FALSE(w.ok);
        EXPECT_TRUE(w.blad.contains(QStringLiteral("Brak miejsca na dysku"))) << w.blad.toStdString();
        EXPECT_EQ(CzytajBajty(p.plik), stary) << "the old file must stay byte for byte";
        EXPECT_FALSE(QFileInfo::exists(Sciezka(QStringLiteral("logo.png"))));
        EXPECT_EQ(Ukryte(), QStringList()) << "no temporary file is left behind";
    }
}

}  // namespace
