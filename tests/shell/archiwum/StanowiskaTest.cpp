// Operations on the whole database file while other stations (processes of their own, with the program's
// connection) use it: a restore and an encryption wait for every other station to close the file; a station
// whose file was replaced anyway leaves both files alone; a backup ends while another station saves, and can
// be stopped without leaving a file; a password change that meets a busy file says so.
#include "KopiaTestowa.h"

#include "common/StacjaTestowa.h"
#include "data/db/RozpoznaniePlikuBazy.h"
#include "shell/ArchiwumKopii.h"
#include "shell/Baza.h"

#include <QtCore/QProcess>

#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <thread>

using namespace kopiatest;

namespace {

[[maybe_unused]] const int kStacja = wspolne::StacjaJesliZamowiona();

const QString kZapisPacjenta = QStringLiteral("INSERT INTO pacjenci (nazwisko, opis) VALUES (?, 'zapis stacji')");

QByteArray Skrot(const QString& plik)
{
    return QCryptographicHash::hash(Czytaj(plik), QCryptographicHash::Sha256);
}

class Stanowiska : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    QString dane, zywa;

    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        dane = tmp.filePath(QStringLiteral("dane"));
        zywa = QDir(dane).filePath(kBaza);
    }

    // A backup archive of a database with `wiersze` patients, made by Info-ZIP zip.
    QString Archiwum(int wiersze)
    {
        const QString zrodlo = tmp.filePath(QStringLiteral("zrodlo"));
        [&] { ASSERT_NO_FATAL_FAILURE(UtworzBaze(QDir(zrodlo).filePath(kBaza), kKlucz, wiersze)); }();
        const QString plik = tmp.filePath(QStringLiteral("kopia.zip"));
        const Wynik w = Uruchom(QStringLiteral("zip"), {QStringLiteral("-q"), plik, kBaza}, {}, zrodlo);
        EXPECT_EQ(w.kod, 0) << w.bledy.toStdString();
        return plik;
    }
};

struct PrzypadekZastapienia {
    const char* nazwa;
    bool szyfrowanie;    // else a restore
    bool zabijStacje;    // the station is killed instead of closing
};

// An idle station (its connection open, no statement running) stops a restore and an encryption of the file,
// which say why and leave the file as it was; the station still works on it. Once it has closed, or was killed
// (its mark dies with it), the same operation goes through.
TEST_F(Stanowiska, ZastapieniePlikuCzekaNaZamkniecieInnejStacji)
{
    const PrzypadekZastapienia przypadki[] = {
        {"odtworzenie, stacja zamknięta", false, false},
        {"odtworzenie, stacja zabita", false, true},
        {"szyfrowanie, stacja zamknięta", true, false},
        {"szyfrowanie, stacja zabita", true, true},
    };
    for (const PrzypadekZastapienia& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        QDir(dane).removeRecursively();
        for (const mir::KopiaBezpieczenstwa& k : mir::KopieBezpieczenstwa(dane))
            QDir(k.Folder).removeRecursively();
        QDir(tmp.filePath(QStringLiteral("zrodlo"))).removeRecursively();
        QFile::remove(tmp.filePath(QStringLiteral("kopia.zip")));
        QByteArray klucz = kKlucz;
        QString kopia;
        if (p.szyfrowanie) {
            klucz.clear();
            QDir().mkpath(dane);
            mir::DbConnection jawna;
            ASSERT_TRUE(jawna.Open(zywa, {}, true));
            ASSERT_TRUE(jawna.Exec(QStringLiteral("CREATE TABLE kartoteka (IDKARTY INTEGER PRIMARY KEY, NAZWISKO TEXT);"
                                                  "CREATE TABLE wizyty (IDWIZYTY INTEGER PRIMARY KEY);"
                                                  "INSERT INTO kartoteka (NAZWISKO) VALUES ('Nowak');")));
        } else {
            ASSERT_NO_FATAL_FAILURE(UtworzBaze(zywa, kKlucz, 10));
            kopia = Archiwum(50);
        }
        mir::OpcjeOdtwarzania o;
        o.NazwaBazy = kBaza;
        o.Klucze = {kKlucz};
        o.CzekanieNaBazeMs = 200;
        const auto wykonaj = [&](QString& blad) {
            if (p.szyfrowanie)
                return mir::ZaszyfrujJawnaBaze(zywa, QStringLiteral("Nowe-Haslo_1"), &blad);
            const mir::WynikOdtwarzania w = mir::OdtworzKopie(kopia, mir::RodzajKopii::Zip, dane + u'/', o);
            blad = w.Blad;
            return w.Ok;
        };

        wspolne::Stacja stacja;
        ASSERT_TRUE(stacja.Uruchom(zywa, klucz));
        const QByteArray przed = Skrot(zywa);
        QString blad;
        EXPECT_FALSE(wykonaj(blad));
        EXPECT_EQ(blad.toStdString(), mir::TekstBazyOtwartejGdzieIndziej().toStdString());
        EXPECT_EQ(Skrot(zywa), przed);
        EXPECT_TRUE(mir::KopieBezpieczenstwa(dane).isEmpty());
        EXPECT_EQ(stacja.Polecenie(QStringLiteral("czytaj SELECT count(*) FROM sqlite_master")).left(2),
                  QStringLiteral("ok"));
        EXPECT_EQ(stacja.Polecenie(p.szyfrowanie ? QStringLiteral("zapisz INSERT INTO kartoteka (NAZWISKO) VALUES ('Kowal')")
                                                 : QStringLiteral("zapisz INSERT INTO pacjenci (nazwisko) VALUES ('Kowal')")),
                  QStringLiteral("ok"));

        if (p.zabijStacje) {
            stacja.Proces().kill();
            ASSERT_TRUE(stacja.Proces().waitForFinished(10000));
        } else {
            stacja.Zakoncz();
        }
        ASSERT_TRUE(wykonaj(blad)) << blad.toStdString();
        if (p.szyfrowanie) {
            EXPECT_EQ(mir::RozpoznajPlikBazy(zywa), mir::RodzajPlikuBazy::Zaszyfrowany);
            mir::DbConnection c;
            ASSERT_TRUE(c.Open(zywa, QByteArrayLiteral("Nowe-Haslo_1")));
            // The station's save before the encryption is in the encrypted file.
            EXPECT_EQ(c.Scalar(QStringLiteral("SELECT count(*) FROM kartoteka")).toInt(), 2);
        } else {
            EXPECT_EQ(LiczbaWierszy(zywa, kKlucz), 50);
        }
        // No mark is left beside the database once nobody has it open.
        EXPECT_FALSE(QFileInfo::exists(mir::ZnacznikBazy::PlikZnacznika(zywa)));
    }
}

// A station whose file was replaced under it (here by hand, past the stations' mark) goes on neither reading
// nor writing the old file: its reads and saves are refused as a replaced database, while a third station saves
// on the new file. The old file, the safety copy, stays whole and unchanged, and every save the third station
// was told had landed is in the new file.
TEST_F(Stanowiska, ZastapionaStacjaNieRuszaStarejBazy)
{
    ASSERT_NO_FATAL_FAILURE(UtworzBaze(zywa, kKlucz, 10));
    wspolne::Stacja stara;
    ASSERT_TRUE(stara.Uruchom(zywa, kKlucz));
    ASSERT_EQ(stara.Polecenie(QStringLiteral("czytaj SELECT count(*) FROM pacjenci")), QStringLiteral("ok 10"));

    const QString odlozona = tmp.filePath(QStringLiteral("odlozona.db"));
    ASSERT_TRUE(QFile::rename(zywa, odlozona));
    ASSERT_NO_FATAL_FAILURE(UtworzBaze(zywa, kKlucz, 50));
    const QByteArray odlozonaPrzed = Skrot(odlozona);

    wspolne::Stacja trzecia;
    ASSERT_TRUE(trzecia.Uruchom(zywa, kKlucz, 5, kZapisPacjenta));
    // The old station's commands go on while the third one is saving: on a busy machine its first save may
    // come only after all of them.
    ASSERT_TRUE(trzecia.CzekajNaZapis());
    for (int i = 0; i < 60; ++i) {
        const QString odczyt = stara.Polecenie(QStringLiteral("czytaj SELECT count(*) FROM pacjenci"));
        EXPECT_EQ(odczyt, QStringLiteral("blad ") + mir::TekstZastapionejBazy()) << i;
        const QString zapis = stara.Polecenie(QStringLiteral("zapisz INSERT INTO pacjenci (nazwisko) VALUES ('stara')"));
        EXPECT_EQ(zapis, QStringLiteral("blad ") + mir::TekstZastapionejBazy()) << i;
        if (HasFailure())
            break;
    }
    stara.Zakoncz();
    const QStringList raporty = trzecia.Zakoncz();
    ASSERT_FALSE(raporty.isEmpty());
    EXPECT_TRUE(raporty.filter(QStringLiteral(" blad ")).isEmpty()) << raporty.filter(QStringLiteral(" blad ")).join(u'\n').toStdString();
    EXPECT_EQ(LiczbaWierszy(zywa, kKlucz), 50 + raporty.filter(QRegularExpression(QStringLiteral(" ok$"))).size());
    EXPECT_EQ(Skrot(odlozona), odlozonaPrzed);
    EXPECT_EQ(Sqlcipher(odlozona, kKlucz, "PRAGMA integrity_check;").wyjscie, QStringLiteral("ok"));
    EXPECT_EQ(Sqlcipher(zywa, kKlucz, "PRAGMA integrity_check;").wyjscie, QStringLiteral("ok"));
}

// Megabytes of the database the backup tests copy (MIR_KOPIA_MB for a measurement on a larger file).
int RozmiarBazyMb() { return qEnvironmentVariableIsSet("MIR_KOPIA_MB") ? qEnvironmentVariableIntValue("MIR_KOPIA_MB") : 16; }

// The backup of a database while another station saves several times (8) per pass of the copy alone ends in
// about that time (here within three times it and a margin for a loaded machine), its bar never goes back,
// the copy is whole and every save of the other station landed.
TEST_F(Stanowiska, KopiaKonczySiePrzyZapisachInnejStacji)
{
    ASSERT_NO_FATAL_FAILURE(DuzaBaza(zywa, RozmiarBazyMb() * 1000));
    QElapsedTimer t;
    t.start();
    QString blad;
    ASSERT_TRUE(mir::KopiujBaze(zywa, tmp.filePath(QStringLiteral("sama.db")), kKlucz, &blad)) << blad.toStdString();
    const qint64 sama = t.elapsed();

    wspolne::Stacja pisze;
    const int coMs = int(qBound(qint64(10), sama / 8, qint64(1000)));
    ASSERT_TRUE(pisze.Uruchom(zywa, kKlucz, coMs, kZapisPacjenta));
    QThread::msleep(ulong(2 * coMs));  // the saves are under way
    std::atomic<bool> przerwij{false};
    std::vector<int> postep;
    const QString cel = tmp.filePath(QStringLiteral("kopia.db"));
    // Without an end the test would hang: a watchdog stops it well past the bound.
    std::thread straznik([&] {
        for (int i = 0; i < 600 && !przerwij; ++i)
            QThread::msleep(100);
        przerwij = true;
    });
    t.restart();
    const bool ok = mir::KopiujBaze(zywa, cel, kKlucz, &blad, [&](int p) { postep.push_back(p); }, &przerwij);
    const qint64 zZapisami = t.elapsed();
    przerwij = true;
    straznik.join();
    const QStringList raporty = pisze.Zakoncz();
    std::printf("kopia %d MB: sama %lld ms, przy zapisach co %d ms %lld ms\n", RozmiarBazyMb(), sama, coMs, zZapisami);
    ASSERT_TRUE(ok) << blad.toStdString();
    EXPECT_LE(zZapisami, 3 * sama + 3000);
    EXPECT_TRUE(std::is_sorted(postep.begin(), postep.end()));
    EXPECT_TRUE(mir::SprawdzBaze(cel, kKlucz, &blad)) << blad.toStdString();
    EXPECT_GE(raporty.size(), 2);
    EXPECT_TRUE(raporty.filter(QStringLiteral(" blad ")).isEmpty()) << raporty.filter(QStringLiteral(" blad ")).join(u'\n').toStdString();
    EXPECT_EQ(LiczbaWierszy(zywa, kKlucz), RozmiarBazyMb() * 1000 + raporty.size());
}

// "Przerwij" during the database's copy and during the archive's writing, while another station saves: the
// backup ends as stopped, with neither the archive nor any work file left.
TEST_F(Stanowiska, PrzerwanaKopiaNieZostawiaPliku)
{
    ASSERT_NO_FATAL_FAILURE(DuzaBaza(zywa, RozmiarBazyMb() * 1000));
    wspolne::Stacja pisze;
    ASSERT_TRUE(pisze.Uruchom(zywa, kKlucz, 20, kZapisPacjenta));
    const QString folderKopii = tmp.filePath(QStringLiteral("kopie"));
    ASSERT_TRUE(QDir().mkpath(folderKopii));
    for (const int przy : {5, 60}) {  // percent: in the database's copy, in the archive
        SCOPED_TRACE(przy);
        std::atomic<bool> przerwij{false};
        const QString plik = mir::NazwaPlikuKopii(folderKopii, QDateTime::currentDateTime());
        const mir::WynikKopii w = mir::UtworzKopie(dane, plik, kBaza, kKlucz, [&](int p) {
            if (p >= przy)
                przerwij = true;
        }, &przerwij);
        EXPECT_FALSE(w.Ok);
        EXPECT_EQ(w.Blad.toStdString(), mir::TekstPrzerwanejKopii().toStdString());
        EXPECT_TRUE(QDir(folderKopii).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty())
            << QDir(folderKopii).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(u',').toStdString();
    }
    const QStringList raporty = pisze.Zakoncz();
    EXPECT_TRUE(raporty.filter(QStringLiteral(" blad ")).isEmpty());
}

// A password change that meets another station inside the file is told as a busy file, not as a wrong
// password; with the station gone it goes through. A wrong password is still told as one.
TEST_F(Stanowiska, ZmianaHaslaPrzyZajetejBazie)
{
    ASSERT_NO_FATAL_FAILURE(UtworzBaze(zywa, kKlucz, 10));
    const QString stare = QString::fromUtf8(kKlucz);
    QString blad;
    EXPECT_EQ(mir::ZmienHasloPliku(zywa, QStringLiteral("zle"), QStringLiteral("Nowe-1"), &blad),
              mir::WynikZmianyHasla::BledneHaslo);
    {
        mir::DbConnection inna;
        ASSERT_TRUE(inna.Open(zywa, kKlucz));
        ASSERT_TRUE(inna.Exec(QStringLiteral("BEGIN; SELECT count(*) FROM pacjenci")));
        EXPECT_EQ(mir::ZmienHasloPliku(zywa, stare, QStringLiteral("Nowe-1"), &blad), mir::WynikZmianyHasla::NieZmienione);
        EXPECT_TRUE(blad.contains(QStringLiteral("zajęta przez inny program lub inne stanowisko"))) << blad.toStdString();
        EXPECT_EQ(LiczbaWierszy(zywa, kKlucz), 10);
        inna.Exec(QStringLiteral("COMMIT"));
    }
    EXPECT_EQ(mir::ZmienHasloPliku(zywa, stare, QStringLiteral("Nowe-1"), &blad), mir::WynikZmianyHasla::Zmienione)
        << blad.toStdString();
}

}  // namespace

namespace {

// The stations' mark beside the database is no data: a backup made while a station has the file open leaves
// it out, and a file of its name in an archive never lands in the data folder (the check of the archive's
// database takes that file as its own mark and removes it on closing).
TEST_F(Stanowiska, ZnacznikPozaKopiaIOdtworzeniem)
{
    ASSERT_NO_FATAL_FAILURE(UtworzBaze(zywa, kKlucz, 10));
    const QString znacznik = mir::ZnacznikBazy::PlikZnacznika(zywa);
    const QString nazwaZnacznika = QFileInfo(znacznik).fileName();
    {
        mir::DbConnection otwarta;
        ASSERT_TRUE(otwarta.Open(zywa, kKlucz));
        ASSERT_TRUE(QFileInfo::exists(znacznik));
        const QString plik = tmp.filePath(QStringLiteral("z_otwarta.zip"));
        const mir::WynikKopii w = mir::UtworzKopie(dane, plik, kBaza, kKlucz);
        ASSERT_TRUE(w.Ok) << w.Blad.toStdString();
        QString blad;
        const QStringList nazwy = NazwyZipPythona(plik, &blad);
        EXPECT_TRUE(nazwy.contains(kBaza)) << blad.toStdString();
        EXPECT_FALSE(nazwy.contains(nazwaZnacznika)) << nazwy.join(u',').toStdString();
    }

    // An archive that carries a file of the mark's name (made by hand).
    const QString zrodlo = tmp.filePath(QStringLiteral("zrodlo"));
    ASSERT_NO_FATAL_FAILURE(UtworzBaze(QDir(zrodlo).filePath(kBaza), kKlucz, 50));
    ASSERT_NO_FATAL_FAILURE(Zapisz(QDir(zrodlo).filePath(nazwaZnacznika), "obcy znacznik"));
    const QString plik = tmp.filePath(QStringLiteral("z_znacznikiem.zip"));
    ASSERT_EQ(Uruchom(QStringLiteral("zip"), {QStringLiteral("-q"), plik, kBaza, nazwaZnacznika}, {}, zrodlo).kod, 0);
    mir::OpcjeOdtwarzania o;
    o.NazwaBazy = kBaza;
    o.Klucze = {kKlucz};
    const mir::WynikOdtwarzania w = mir::OdtworzKopie(plik, mir::RodzajKopii::Zip, dane, o);
    ASSERT_TRUE(w.Ok) << w.Blad.toStdString();
    EXPECT_EQ(w.Pliki, QStringList{kBaza});
    EXPECT_FALSE(QFileInfo::exists(znacznik));
    EXPECT_FALSE(QFileInfo::exists(QDir(w.FolderBezpieczenstwa).filePath(nazwaZnacznika)));
    EXPECT_EQ(LiczbaWierszy(zywa, kKlucz), 50);
}

}  // namespace

namespace {

// A writer without the stations' mark (an outside tool, an older build): Debian's Python with its own SQLite
// library. It saves one row a time, each committed on its own, and says "ok <n>" once the commit returned (the
// row is told as stored) or "blad <n> <why>"; `zablokowany` holds each write transaction for 10 ms.
// It stops when the file `stop` appears.
class ObcyPisarz {
public:
    ObcyPisarz(const QString& plik, const QString& stop, bool zablokowany)
    {
        static const char* kSkrypt = R"(
import os, sqlite3, sys, time
c = sqlite3.connect(sys.argv[1], timeout=10, isolation_level=None)
n = 0
while not os.path.exists(sys.argv[2]):
    n += 1
    try:
        if sys.argv[3] == '1':
            c.execute('BEGIN EXCLUSIVE')
            c.execute('INSERT INTO kartoteka (NAZWISKO) VALUES (?)', ('w%d' % n,))
            time.sleep(0.01)
            c.execute('COMMIT')
        else:
            c.execute('INSERT INTO kartoteka (NAZWISKO) VALUES (?)', ('w%d' % n,))
        print('ok', n, flush=True)
    except Exception as e:
        try:
            c.execute('ROLLBACK')
        except Exception:
            pass
        print('blad', n, e, flush=True)
    time.sleep(0.002)
)";
        m_p.start(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral("-c"), QString::fromLatin1(kSkrypt), plik, stop, zablokowany ? QStringLiteral("1") : QStringLiteral("0")});
        m_stop = stop;
    }
    ~ObcyPisarz() { Zakoncz(); }

    // Waits until `ile` rows were told as stored.
    bool Czekaj(int ile)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 30000) {
            m_p.waitForReadyRead(100);
            m_wyjscie += m_p.readAllStandardOutput();
            if (m_wyjscie.count("ok ") >= ile)
                return true;
        }
        return false;
    }

    // Stops the writer; the rows it was told were stored.
    QStringList Zakoncz()
    {
        if (m_p.state() != QProcess::NotRunning) {
            Zapisz(m_stop, "");
            if (!m_p.waitForFinished(30000))
                m_p.kill();
        }
        m_wyjscie += m_p.readAllStandardOutput();
        QStringList zapisane;
        for (const QByteArray& l : m_wyjscie.split('\n'))
            if (l.startsWith("ok "))
                zapisane << QStringLiteral("w") + QString::fromLatin1(l.mid(3));
        return zapisane;
    }

private:
    QProcess m_p;
    QString m_stop;
    QByteArray m_wyjscie;
};

// A plain file of the program's tables, made by the sqlite3 tool.
void JawnaBaza(const QString& plik)
{
    QDir().mkpath(QFileInfo(plik).absolutePath());
    const Wynik w = Uruchom(QStringLiteral("/usr/bin/sqlite3"), {plik},
                            "CREATE TABLE kartoteka (IDKARTY INTEGER PRIMARY KEY, NAZWISKO TEXT);"
                            "CREATE TABLE wizyty (IDWIZYTY INTEGER PRIMARY KEY);"
                            "INSERT INTO kartoteka (NAZWISKO) VALUES ('Nowak');");
    ASSERT_EQ(w.kod, 0) << w.bledy.toStdString();
}

// Whole-file work meeting programs and stations it cannot see by the file's name alone:
// - the encryption of a plain file while a writer without the mark saves: every row the writer was told was
//   stored is in the encrypted file (its later saves are refused, as on a file replaced);
// - a plain file of the program that another program is writing is never called "not the program's database";
// - a station that opened the database through a symbolic link, or a hard link, to it: the restore sees it
//   and is refused, or the station is refused the file with a clear reason; either way no save it was told
//   had landed is left in a file the data folder no longer holds.
TEST_F(Stanowiska, PlikWidzianyPrzezInneNazwyIObcychPisarzy)
{
    const QString stop = tmp.filePath(QStringLiteral("stop"));
    const struct {
        const char* nazwa;
        std::function<void()> sprawdz;
    } przypadki[] = {
        {"szyfrowanie przy zapisach pisarza bez znacznika",
         [&] {
             ASSERT_NO_FATAL_FAILURE(JawnaBaza(zywa));
             ObcyPisarz pisarz(zywa, stop, false);
             ASSERT_TRUE(pisarz.Czekaj(20));
             QString blad;
             ASSERT_TRUE(mir::ZaszyfrujJawnaBaze(zywa, QStringLiteral("Nowe-Haslo_1"), &blad)) << blad.toStdString();
             QThread::msleep(200);  // the writer tries again on the encrypted file
             const QStringList zapisane = pisarz.Zakoncz();
             mir::DbConnection c;
             ASSERT_TRUE(c.Open(zywa, QByteArrayLiteral("Nowe-Haslo_1"), false, &blad)) << blad.toStdString();
             QStringList brak;
             for (const QString& z : zapisane)
                 if (c.Scalar(QStringLiteral("SELECT count(*) FROM kartoteka WHERE NAZWISKO = ?"), {z}).toInt() != 1)
                     brak << z;
             EXPECT_GE(zapisane.size(), 20);
             EXPECT_TRUE(brak.isEmpty()) << "told as stored, missing: " << brak.join(u',').toStdString();
         }},
        {"jawny plik w trakcie zapisu nie jest obcy",
         [&] {
             ASSERT_NO_FATAL_FAILURE(JawnaBaza(zywa));
             ObcyPisarz pisarz(zywa, stop, true);
             ASSERT_TRUE(pisarz.Czekaj(3));
             int obce = 0;
             for (int i = 0; i < 200; ++i)
                 obce += mir::RozpoznajPlikBazy(zywa) == mir::RodzajPlikuBazy::JawnyObcy;
             EXPECT_EQ(obce, 0);
             EXPECT_GE(pisarz.Zakoncz().size(), 3);
         }},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        QDir(dane).removeRecursively();
        QFile::remove(stop);
        p.sprawdz();
    }

    // The linked stations.
    const struct {
        const char* nazwa;
        bool twarde;
    } dowiazania[] = {{"dowiązanie symboliczne", false}, {"dowiązanie twarde", true}};
    for (const auto& d : dowiazania) {
        SCOPED_TRACE(d.nazwa);
        QDir(dane).removeRecursively();
        for (const mir::KopiaBezpieczenstwa& k : mir::KopieBezpieczenstwa(dane))
            QDir(k.Folder).removeRecursively();
        QDir(tmp.filePath(QStringLiteral("zrodlo"))).removeRecursively();
        QFile::remove(tmp.filePath(QStringLiteral("kopia.zip")));
        QDir(tmp.filePath(QStringLiteral("inny"))).removeRecursively();
        ASSERT_NO_FATAL_FAILURE(UtworzBaze(zywa, kKlucz, 10));
        const QString kopia = Archiwum(50);
        ASSERT_TRUE(QDir().mkpath(tmp.filePath(QStringLiteral("inny"))));
        const QString link = tmp.filePath(QStringLiteral("inny/baza.db"));
        const QByteArray z = QFile::encodeName(zywa), l = QFile::encodeName(link);
        ASSERT_EQ(d.twarde ? ::link(z.constData(), l.constData()) : ::symlink(z.constData(), l.constData()), 0);

        wspolne::Stacja stacja;
        const bool otwarta = stacja.Uruchom(link, kKlucz);
        mir::OpcjeOdtwarzania o;
        o.NazwaBazy = kBaza;
        o.Klucze = {kKlucz};
        o.CzekanieNaBazeMs = 200;
        const mir::WynikOdtwarzania w = mir::OdtworzKopie(kopia, mir::RodzajKopii::Zip, dane, o);
        int zapisane = 0;
        if (otwarta) {
            for (int i = 0; i < 5; ++i)
                zapisane += stacja.Polecenie(QStringLiteral("zapisz INSERT INTO pacjenci (nazwisko) VALUES ('przez link')")) ==
                            QLatin1String("ok");
        }
        stacja.Zakoncz();
        // The hard link is refused at the open, and by the restore; the symbolic link's station is seen.
        EXPECT_EQ(otwarta, !d.twarde);
        EXPECT_FALSE(w.Ok);
        EXPECT_TRUE(w.Blad == mir::TekstBazyOtwartejGdzieIndziej() || w.Blad.contains(QStringLiteral("więcej niż jedną nazwę")))
            << w.Blad.toStdString();
        // Opened under either name, the hard-linked file is refused with the reason, not as a wrong password.
        if (d.twarde) {
            mir::DbConnection przezLink;
            QString blad;
            EXPECT_FALSE(przezLink.Open(link, kKlucz, false, &blad));
            EXPECT_TRUE(blad.contains(QStringLiteral("więcej niż jedną nazwę"))) << blad.toStdString();
            EXPECT_TRUE(blad.contains(link)) << blad.toStdString();
            EXPECT_EQ(::unlink(l.constData()), 0);
        }
        mir::DbConnection c;
        ASSERT_TRUE(c.Open(zywa, kKlucz));
        EXPECT_EQ(c.Scalar(QStringLiteral("SELECT count(*) FROM pacjenci WHERE nazwisko = 'przez link'")).toInt(), zapisane);
        EXPECT_EQ(c.Scalar(QStringLiteral("SELECT count(*) FROM pacjenci")).toInt(), 10 + zapisane);
    }
}

}  // namespace

namespace {

// "Przerwij" is heard while the database is being copied, not only once the copy is done: set during the copy,
// at most one more block is copied (no progress is reported after the next); set while the copy's last pass
// waits for another connection's write, the copy ends within a second (not after the wait's ten).
TEST_F(Stanowiska, PrzerwijSlyszanyWTrakcieKopiowania)
{
    ASSERT_NO_FATAL_FAILURE(DuzaBaza(zywa, 64000));
    const struct {
        const char* nazwa;
        bool inneZapisuje;
    } przypadki[] = {{"w trakcie kopiowania", false}, {"w czekaniu na zapis innego połączenia", true}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        mir::DbConnection inne;
        ASSERT_TRUE(inne.Open(zywa, kKlucz));
        std::atomic<bool> przerwij{false};
        QElapsedTimer odPrzerwania;
        int poPrzerwaniu = 0;
        std::thread opozniony;
        const auto postep = [&](int procent) {
            if (przerwij) {
                ++poPrzerwaniu;
                return;
            }
            if (p.inneZapisuje && procent >= 10 && !inne.InTransaction())
                EXPECT_TRUE(inne.Exec(QStringLiteral("BEGIN EXCLUSIVE")));
            if (!p.inneZapisuje && procent >= 10) {
                odPrzerwania.start();
                przerwij = true;
            } else if (p.inneZapisuje && procent >= 90 && !opozniony.joinable()) {
                // The first pass is done; the last one waits for the other connection.
                opozniony = std::thread([&] {
                    QThread::msleep(300);
                    odPrzerwania.start();
                    przerwij = true;
                });
            }
        };
        QString blad;
        const QString cel = tmp.filePath(QStringLiteral("przerwana.db"));
        EXPECT_FALSE(mir::KopiujBaze(zywa, cel, kKlucz, &blad, postep, &przerwij));
        const qint64 slyszane = odPrzerwania.isValid() ? odPrzerwania.elapsed() : -1;
        if (opozniony.joinable())
            opozniony.join();
        inne.Rollback();
        EXPECT_EQ(blad.toStdString(), mir::TekstPrzerwanejKopii().toStdString());
        ASSERT_GE(slyszane, 0);
        EXPECT_LT(slyszane, 1000);
        EXPECT_LE(poPrzerwaniu, 1);
        EXPECT_FALSE(QFileInfo::exists(cel));
    }
}

// A backup of a large file beside another connection saving every 100 ms: no save is refused, and none waits
// long (the backup holds the file only for its last read, well within the busy timeout). The sizes and the
// longest wait are printed; MIR_KOPIA_MB sets the size (16 MB here, some hundreds for a measurement).
TEST_F(Stanowiska, KopiaNieOdrzucaZapisuObok)
{
    ASSERT_NO_FATAL_FAILURE(DuzaBaza(zywa, RozmiarBazyMb() * 1000));
    std::atomic<bool> koniec{false};
    QStringList odrzucone;
    qint64 najdluzszy = 0;
    int zapisy = 0;
    std::thread pisze([&] {
        mir::DbConnection c;
        QString blad;
        if (!c.Open(zywa, kKlucz, false, &blad)) {
            odrzucone << blad;
            return;
        }
        QElapsedTimer t;
        while (!koniec) {
            t.start();
            if (!c.Exec(kZapisPacjenta, {QStringLiteral("obok %1").arg(zapisy)}, &blad))
                odrzucone << blad;
            najdluzszy = qMax(najdluzszy, t.elapsed());
            ++zapisy;
            QThread::msleep(100);
        }
    });
    QThread::msleep(300);
    QElapsedTimer t;
    t.start();
    const QString plik = tmp.filePath(QStringLiteral("duza.zip"));
    const mir::WynikKopii w = mir::UtworzKopie(dane, plik, kBaza, kKlucz);
    const qint64 czasKopii = t.elapsed();
    QThread::msleep(300);
    koniec = true;
    pisze.join();
    std::printf("kopia bazy %lld MB (archiwum %lld MB): %lld ms, zapisów obok %d, najdłuższe czekanie zapisu %lld ms\n",
                QFileInfo(zywa).size() >> 20, QFileInfo(plik).size() >> 20, czasKopii, zapisy, najdluzszy);
    ASSERT_TRUE(w.Ok) << w.Blad.toStdString();
    EXPECT_TRUE(odrzucone.isEmpty()) << odrzucone.join(u'\n').toStdString();
    EXPECT_LT(najdluzszy, 5000);
    EXPECT_GE(zapisy, 3);
}

}  // namespace

namespace {

// The file that takes the database's place (encrypted from the plain one, or restored from a backup) keeps the
// rights, owner and group of the file it replaces, so that the stations of every system user that shared the
// old one open the new one. (As root, to give the file to another user; skipped otherwise.)
TEST_F(Stanowiska, NowyPlikBazyMaPrawaPoprzedniego)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "test nadaje plik innemu użytkownikowi: wymaga uruchomienia jako root";
    constexpr uid_t kUzytkownik = 64101;
    constexpr gid_t kGrupa = 64100;
    const struct {
        const char* nazwa;
        bool szyfrowanie;
    } przypadki[] = {{"szyfrowanie", true}, {"odtworzenie", false}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        QDir(dane).removeRecursively();
        for (const mir::KopiaBezpieczenstwa& k : mir::KopieBezpieczenstwa(dane))
            QDir(k.Folder).removeRecursively();
        QDir(tmp.filePath(QStringLiteral("zrodlo"))).removeRecursively();
        QFile::remove(tmp.filePath(QStringLiteral("kopia.zip")));
        QString kopia;
        if (p.szyfrowanie) {
            ASSERT_NO_FATAL_FAILURE(JawnaBaza(zywa));
        } else {
            ASSERT_NO_FATAL_FAILURE(UtworzBaze(zywa, kKlucz, 10));
            kopia = Archiwum(50);
        }
        const QByteArray z = QFile::encodeName(zywa);
        ASSERT_EQ(::chown(z.constData(), kUzytkownik, kGrupa), 0);
        ASSERT_EQ(::chmod(z.constData(), 0660), 0);
        QString blad;
        if (p.szyfrowanie) {
            ASSERT_TRUE(mir::ZaszyfrujJawnaBaze(zywa, QStringLiteral("Nowe-Haslo_1"), &blad)) << blad.toStdString();
        } else {
            mir::OpcjeOdtwarzania o;
            o.NazwaBazy = kBaza;
            o.Klucze = {kKlucz};
            const mir::WynikOdtwarzania w = mir::OdtworzKopie(kopia, mir::RodzajKopii::Zip, dane, o);
            ASSERT_TRUE(w.Ok) << w.Blad.toStdString();
        }
        struct stat st {};
        ASSERT_EQ(::stat(z.constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0660u);
        EXPECT_EQ(st.st_uid, kUzytkownik);
        EXPECT_EQ(st.st_gid, kGrupa);
    }
}

// The backup's last pass waits for another connection's write only so long (its busy time), then says the
// database is busy and leaves no file: it never waits without end.
TEST_F(Stanowiska, KopiaNieCzekaBezKoncaNaZapisInnego)
{
    ASSERT_NO_FATAL_FAILURE(UtworzBaze(zywa, kKlucz, 10));
    mir::DbConnection inne;
    ASSERT_TRUE(inne.Open(zywa, kKlucz));
    std::atomic<bool> przerwij{false};
    // Without an end the test would hang: a watchdog stops it well past the bound.
    std::thread straznik([&] {
        for (int i = 0; i < 600 && !przerwij; ++i)
            QThread::msleep(100);
        przerwij = true;
    });
    QString blad;
    const QString cel = tmp.filePath(QStringLiteral("zajeta.db"));
    QElapsedTimer t;
    t.start();
    const bool ok = mir::KopiujBaze(zywa, cel, kKlucz, &blad, [&](int) {
        if (!inne.InTransaction())
            EXPECT_TRUE(inne.Exec(QStringLiteral("BEGIN EXCLUSIVE")));
    }, &przerwij);
    const qint64 czas = t.elapsed();
    const bool przerwana = przerwij.exchange(true);
    straznik.join();
    inne.Rollback();
    EXPECT_FALSE(ok);
    EXPECT_FALSE(przerwana) << "the copy ended only by the watchdog's stop";
    EXPECT_TRUE(blad.contains(QStringLiteral("zajęta"))) << blad.toStdString();
    EXPECT_LT(czas, 40000);
    EXPECT_FALSE(QFileInfo::exists(cel));
}

}  // namespace
