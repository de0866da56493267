// What a database file is before the program touches it, the Polish texts of refused writes, and the
// loadable extension that lets the sqlcipher tool check our files.
#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <sqlcipher/sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "DbTestPomoc.h"
#include "common/BazaZSzablonu.h"
#include "data/db/RozpoznaniePlikuBazy.h"
#include "data/db/TADOQuery.h"

using namespace mirtest;
using mir::RodzajPlikuBazy;

namespace {

QByteArray Skrot(const QString& plik)
{
    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

void ZapiszBajty(const QString& plik, const QByteArray& bajty)
{
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bajty);
}

// A plain SQLite file made by the sqlite3 tool (not by us) from `sql`.
void JawnyPlik(const QString& plik, const QString& sql)
{
    const WynikProgramu w = Uruchom(QStringLiteral("/usr/bin/sqlite3"), {QStringLiteral("-batch"), plik}, sql);
    ASSERT_EQ(w.kod, 0) << w.wyjscie.toStdString();
}

class PlikBazy : public BazaTestowa {};

// Every kind of file is told apart without a key, and reading it changes nothing.
TEST_F(PlikBazy, KindOfFileToldWithoutChangingIt)
{
    db.Close();
    QFile::copy(wspolne::SzablonBazy(), katalog.filePath(QStringLiteral("szablon.db")));
    ZapiszBajty(katalog.filePath(QStringLiteral("pusty.db")), QByteArray());
    ZapiszBajty(katalog.filePath(QStringLiteral("smieci.db")), QByteArray(4096, '\x5a'));
    JawnyPlik(katalog.filePath(QStringLiteral("obcy.db")), QStringLiteral("CREATE TABLE faktury (id INTEGER);\n"));
    JawnyPlik(katalog.filePath(QStringLiteral("bez_tabel.db")), QStringLiteral("PRAGMA user_version = 3;\n"));
    JawnyPlik(katalog.filePath(QStringLiteral("pol.db")), QStringLiteral("CREATE TABLE kartoteka (id INTEGER);\n"));
    // An encrypted file without the patient tables (a creation cut short) cannot be told without the key.
    {
        mir::DbConnection c;
        ASSERT_TRUE(c.Open(katalog.filePath(QStringLiteral("szyfr_pusty.db")), kKlucz, true));
        ASSERT_TRUE(c.Exec(QStringLiteral("CREATE TABLE wersja_bazy (wersja INTEGER)")));
    }
    const struct {
        const char* plik;
        RodzajPlikuBazy rodzaj;
    } przypadki[] = {
        {"brak.db", RodzajPlikuBazy::Brak},
        {"pusty.db", RodzajPlikuBazy::Pusty},
        {"szablon.db", RodzajPlikuBazy::JawnyNasz},
        {"obcy.db", RodzajPlikuBazy::JawnyObcy},
        {"bez_tabel.db", RodzajPlikuBazy::JawnyObcy},
        {"pol.db", RodzajPlikuBazy::JawnyObcy},
        {"test.db", RodzajPlikuBazy::Zaszyfrowany},
        {"szyfr_pusty.db", RodzajPlikuBazy::Zaszyfrowany},
        {"smieci.db", RodzajPlikuBazy::Zaszyfrowany},
    };
    for (const auto& p : przypadki) {
        const QString plik = katalog.filePath(QLatin1String(p.plik));
        const QByteArray przed = Skrot(plik);
        EXPECT_EQ(mir::RozpoznajPlikBazy(plik), p.rodzaj) << p.plik;
        EXPECT_EQ(Skrot(plik), przed) << p.plik;
        EXPECT_EQ(QFileInfo::exists(plik + QStringLiteral("-journal")), false) << p.plik;
        // Only a file the program cannot use at all has a message of its own, and it names the file.
        const QString tekst = mir::TekstNieuzywalnegoPliku(p.rodzaj, plik);
        const bool nieuzywalny = p.rodzaj != RodzajPlikuBazy::Brak && p.rodzaj != RodzajPlikuBazy::Zaszyfrowany;
        EXPECT_EQ(!tekst.isEmpty(), nieuzywalny) << p.plik;
        if (nieuzywalny) {
            EXPECT_TRUE(tekst.contains(plik)) << p.plik;
            EXPECT_TRUE(tekst.contains(QStringLiteral("Plik nie został zmieniony"))) << p.plik;
        }
    }
}

// A refused write says in Polish which of the four causes it was, through the connection and the cursor
// alike; other errors keep SQLite's text.
TEST_F(PlikBazy, RefusedWritesSayWhyInPolish)
{
    DodajPacjenta(QStringLiteral("Nowak"), QStringLiteral("Anna"));
    mir::DbConnection druga;
    ASSERT_TRUE(druga.Open(plik, kKlucz, false));
    sqlite3_busy_timeout(db.Handle(), 0);

    const struct {
        const char* przyczyna;
        std::function<void()> przygotuj;
        std::function<void()> sprzataj;
        const char* tekst;
    } przypadki[] = {
        {"pełny dysk",
         [&] { ASSERT_TRUE(db.Exec(QStringLiteral("PRAGMA max_page_count = ") +
                                   db.Scalar(QStringLiteral("PRAGMA page_count")).toString())); },
         [&] { db.Exec(QStringLiteral("PRAGMA max_page_count = 1073741823")); }, "Brak miejsca na dysku"},
        {"tylko do odczytu", [&] { ASSERT_TRUE(db.Exec(QStringLiteral("PRAGMA query_only = 1"))); },
         [&] { db.Exec(QStringLiteral("PRAGMA query_only = 0")); }, "tylko do odczytu"},
        {"inne stanowisko", [&] { ASSERT_TRUE(druga.Exec(QStringLiteral("BEGIN IMMEDIATE"))); },
         [&] { druga.Exec(QStringLiteral("ROLLBACK")); }, "zajęta przez inny program lub inne stanowisko"},
    };
    const QString duzo(400, QLatin1Char('x'));
    for (const auto& p : przypadki) {
        p.przygotuj();
        QString blad;
        EXPECT_FALSE(db.Exec(QStringLiteral("INSERT INTO kartoteka (NAZWISKO, UWAGI) VALUES ('A', ?)"),
                             {duzo + duzo + duzo}, &blad))
            << p.przyczyna;
        EXPECT_TRUE(blad.contains(QString::fromUtf8(p.tekst))) << p.przyczyna << ": " << blad.toStdString();

        mir::TADOQuery q(&db);
        q.SetSQL(QStringLiteral("select * from kartoteka"));
        q.Open();
        q.Insert();
        q.FieldByName(QStringLiteral("NAZWISKO")).SetAsString(QStringLiteral("Kowalski"));
        q.FieldByName(QStringLiteral("UWAGI")).SetAsString(duzo + duzo + duzo);
        try {
            q.Post();
            ADD_FAILURE() << p.przyczyna << ": the post succeeded";
        } catch (const mir::DbError& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromUtf8(p.tekst)))
                << p.przyczyna << ": " << e.what();
        }
        q.Cancel();
        q.Close();
        p.sprzataj();
    }

    // A table dropped while one of its statements still reads rows: locked by the program itself.
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db.Handle(), "SELECT * FROM kartoteka", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    QString blad;
    EXPECT_FALSE(db.Exec(QStringLiteral("DROP TABLE wizyty"), &blad));
    sqlite3_finalize(st);
    EXPECT_TRUE(blad.contains(QStringLiteral("zablokowane przez inne trwające działanie programu"))) << blad.toStdString();

    // Anything else keeps the engine's own words.
    EXPECT_FALSE(db.Exec(QStringLiteral("SELECT * FROM brak_tabeli"), &blad));
    EXPECT_TRUE(blad.contains(QStringLiteral("no such table"))) << blad.toStdString();
}

// Run as another user when the tests run as root, who may write anywhere.
int SprawdzJakoZwyklyUzytkownik(const QString& plik)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(3);
        const QString tekst = mir::SprawdzPrawoZapisuBazy(plik);
        ::_exit(tekst.isEmpty() ? 0 : tekst.startsWith(QStringLiteral("Plik bazy danych")) ? 1 : 2);
    }
    int stan = 0;
    ::waitpid(pid, &stan, 0);
    return WIFEXITED(stan) ? WEXITSTATUS(stan) : -1;
}

TEST_F(PlikBazy, ReadOnlyFileOrFolderIsNamed)
{
    db.Close();
    const QByteArray folder = QFile::encodeName(katalog.path());
    const QByteArray baza = QFile::encodeName(plik);
    ASSERT_EQ(::chown(folder.constData(), ::getuid() == 0 ? 65534 : ::getuid(), -1), 0);
    ASSERT_EQ(::chown(baza.constData(), ::getuid() == 0 ? 65534 : ::getuid(), -1), 0);
    const struct {
        const char* opis;
        mode_t folder;
        mode_t plik;
        int wynik;  // 0 writable, 1 the file named, 2 the folder named
    } przypadki[] = {
        {"zapisywalne", 0700, 0600, 0},
        {"plik tylko do odczytu", 0700, 0400, 1},
        {"folder tylko do odczytu", 0500, 0600, 2},
    };
    for (const auto& p : przypadki) {
        ::chmod(folder.constData(), p.folder);
        ::chmod(baza.constData(), p.plik);
        EXPECT_EQ(SprawdzJakoZwyklyUzytkownik(plik), p.wynik) << p.opis;
    }
    ::chmod(folder.constData(), 0700);
    ::chmod(baza.constData(), 0600);
    ::chown(folder.constData(), ::getuid(), -1);
    ::chown(baza.constData(), ::getuid(), -1);
}

// The sqlcipher tool with the program's extension checks and sorts our files; without it, it cannot.
TEST(RozszerzenieSql, SqlcipherToolChecksAndSortsOurFiles)
{
    QString blad;
    const QString wzorzec = wspolne::WzorzecBazy(kKlucz, &blad);
    ASSERT_FALSE(wzorzec.isEmpty()) << blad.toStdString();
    ASSERT_TRUE(QFileInfo::exists(wspolne::RozszerzenieSql() + QStringLiteral(".so")));

    const wspolne::WynikProgramu bez =
        wspolne::SqlcipherZKluczem(wzorzec, kKlucz, "PRAGMA integrity_check;\n", true);
    EXPECT_TRUE(bez.wyjscie.contains("no such collation sequence: PL_CI")) << bez.wyjscie.constData();

    const wspolne::WynikProgramu z = wspolne::SqlcipherZKluczem(
        wzorzec, kKlucz,
        wspolne::ZaladujRozszerzenie() +
            "PRAGMA integrity_check;\n"
            "SELECT group_concat(x, ' ') FROM (SELECT x FROM (SELECT 'Żaba' AS x UNION ALL SELECT 'zebra' "
            "UNION ALL SELECT 'ąb' UNION ALL SELECT 'Ab' UNION ALL SELECT 'Łoś' UNION ALL SELECT 'lis') "
            "ORDER BY x COLLATE PL_CI);\n"
            "SELECT upper('zażółć'), len('gęś'), nz(NULL, 'brak'), iif(1, 'tak', 'nie'), 'Łódź' LIKE 'łó%';\n",
        true);
    EXPECT_EQ(z.kod, 0);
    EXPECT_EQ(QString::fromUtf8(z.wyjscie),
              QStringLiteral("ok\nAb ąb lis Łoś zebra Żaba\nZAŻÓŁĆ|3|brak|tak|1\n"));
}

}  // namespace
