#include "shell/ArchiwumKopii.h"

#include "data/net/Archiwum.h"
#include "data/util/Cp1250.h"
#include "data/db/DbConnection.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "shell/Foldery.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

#include <sqlcipher/sqlite3.h>

#include <mspack.h>
#include <zip.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace mir {

namespace {

// Work folders of this code start so; a backup never takes them in.
const QLatin1String kPrefiksRoboczy(".mirovel-");
// A safety folder's name: the data folder's name, this, and the time of the restore.
const QLatin1String kDopiskiBezpieczenstwa("_przed_odtworzeniem_");
const QLatin1String kFormatCzasuBezpieczenstwa("yyyy-MM-dd_HH-mm-ss");

// The data folder as the restore sees it: absolute and clean, so that its name and its parent are found
// whether or not the path ends with '/'.
QFileInfo InfoFolderuDanych(const QString& folder)
{
    return QFileInfo(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
}

// The path of safety folders without their time: beside the data folder, never inside it (every later
// backup would carry it).
QString RdzenKopiiBezpieczenstwa(const QFileInfo& infoFolderu)
{
    return infoFolderu.absolutePath() + u'/' + infoFolderu.fileName() + kDopiskiBezpieczenstwa;
}
const char* const kDopiskiBazy[] = {"-journal", "-wal", "-shm"};

void Zglos(const PostepKopii& postep, int procent)
{
    if (postep)
        postep(qBound(0, procent, 100));
}

// A work folder of a backup or a restore by its exact name: the prefix, its kind and QTemporaryDir's six
// letters. Nothing else is ever taken for one (and removed as a leftover).
bool NazwaFolderuRoboczego(const QString& nazwa)
{
    static const QRegularExpression wzor(QStringLiteral("^\\.mirovel-(kopia|odtwarzanie)-[A-Za-z0-9]{6}$"));
    return wzor.match(nazwa).hasMatch();
}

// A file inside each work folder, locked alone for as long as its run lives: the lock dies with a killed
// process, so a later run (on any station) tells a leftover from a folder another run is working in.
const QLatin1String kPlikPracy(".w-uzyciu");
// A work folder without that file was left by an older build, or is being made this instant: only one that
// old is a leftover.
constexpr qint64 kWiekStarejPozostalosciS = 24 * 3600;

// An archive in a subfolder that is one of the program's backups: named as backups are, or a zip archive
// holding the database at its top. Other archives there are patient documents and go into the backup.
bool KopiaProgramu(const QString& sciezka, const QString& nazwaBazy)
{
    const QString nazwa = QFileInfo(sciezka).fileName();
    const bool zip = nazwa.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive);
    if (!zip && !nazwa.endsWith(QLatin1String(".cab"), Qt::CaseInsensitive))
        return false;
    if (nazwa.startsWith(QLatin1String("mirovel_kopia"), Qt::CaseInsensitive))
        return true;
    if (!zip || nazwaBazy.isEmpty())
        return false;
    int kod = 0;
    zip_t* za = zip_open(QFile::encodeName(sciezka).constData(), ZIP_RDONLY, &kod);
    if (!za)
        return false;
    const bool zBaza = zip_name_locate(za, nazwaBazy.toUtf8().constData(), ZIP_FL_ENC_UTF_8) >= 0;
    zip_discard(za);
    return zBaza;
}

bool PominietyWKopii(const QString& wzgledna, const QString& nazwaBazy)
{
    const QStringList czesci = wzgledna.split(u'/');
    if (czesci.first().startsWith(kPrefiksRoboczy))
        return true;
    // A work folder of a run on another station, or left by a killed one, at any depth.
    if (std::any_of(czesci.begin(), czesci.end(), NazwaFolderuRoboczego))
        return true;
    if (czesci.size() > 1)
        return false;
    if (wzgledna.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive)
        || wzgledna.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)
        || wzgledna.endsWith(QLatin1String(".cab"), Qt::CaseInsensitive))
        return true;
    if (!nazwaBazy.isEmpty()) {
        if (wzgledna == nazwaBazy)
            return true;
        for (const char* d : kDopiskiBazy)
            if (wzgledna == nazwaBazy + QLatin1String(d))
                return true;
        if (wzgledna == QFileInfo(ZnacznikBazy::PlikZnacznika(nazwaBazy)).fileName())
            return true;
    }
    return false;
}

// A work folder of this code: made private (or with the database file's rights when it lies beside the
// database, so that another user's station can clear it once left), with its run's lock inside.
class FolderRoboczy {
public:
    FolderRoboczy(const QString& folder, const QString& rodzaj, const QString& prawaJak = {})
        : m_dir(folder + u'/' + kPrefiksRoboczy + rodzaj + QStringLiteral("-XXXXXX"))
    {
        if (!m_dir.isValid())
            return;
        if (!prawaJak.isEmpty())
            NadajPrawaBazy(m_dir.path(), prawaJak);
        const QByteArray plik = QFile::encodeName(m_dir.filePath(kPlikPracy));
        m_fd = ::open(plik.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (m_fd >= 0 && !prawaJak.isEmpty())
            NadajPrawaBazy(m_fd, prawaJak);
        // Where the file system knows no lock the run goes on: nobody else can then take the folder's file
        // for free either, so the folder is never taken for a leftover.
        if (m_fd >= 0)
            ZablokujPlik(m_fd, true);
    }
    ~FolderRoboczy()
    {
        // Removed while still locked: no other run takes it for a leftover half way.
        m_dir.remove();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FolderRoboczy(const FolderRoboczy&) = delete;
    FolderRoboczy& operator=(const FolderRoboczy&) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& nazwa) const { return m_dir.filePath(nazwa); }

private:
    QTemporaryDir m_dir;
    int m_fd = -1;
};

// Removes `folder` when it is a work folder no run uses any more (its run was killed); anything else stays.
void UsunPozostaloscPracy(const QString& folder)
{
    const QFileInfo fi(folder);
    if (!NazwaFolderuRoboczego(fi.fileName()) || fi.isSymLink() || !fi.isDir())
        return;
    const int fd = ::open(QFile::encodeName(fi.absoluteFilePath() + u'/' + kPlikPracy).constData(),
                          O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    bool porzucony = false;
    if (fd >= 0) {
        porzucony = ZablokujPlik(fd, true);
        if (porzucony)
            QDir(fi.absoluteFilePath()).removeRecursively();  // links inside are removed, never followed
        ::close(fd);
        return;
    }
    porzucony = errno == ENOENT && fi.lastModified().secsTo(QDateTime::currentDateTime()) > kWiekStarejPozostalosciS;
    if (porzucony)
        QDir(fi.absoluteFilePath()).removeRecursively();
}

// The leftovers of killed runs directly in `folder`.
void UsunPozostalosciPracy(const QString& folder)
{
    for (const QFileInfo& fi : QDir(folder).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks))
        UsunPozostaloscPracy(fi.absoluteFilePath());
}

// Moves a file: a rename, or a copy and delete across file systems.
bool Przenies(const QString& z, const QString& do_)
{
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(z).toStdString(), QFile::encodeName(do_).toStdString(), ec);
    if (!ec)
        return true;
    if (ec != std::errc::cross_device_link)
        return false;
    QFile::remove(do_);
    if (!QFile::copy(z, do_))
        return false;
    if (!QFile::remove(z)) {
        QFile::remove(do_);
        return false;
    }
    return true;
}

class ZbieraczKomunikatow : public PytaniaIKomunikaty {
public:
    QStringList teksty;
    void Pokaz(const QString& tekst) override { teksty << tekst; }
    bool ZapytajTak(const QString&, const QString&) override { return false; }
};

struct ZamknijZip {
    void operator()(zip_t* za) const { zip_discard(za); }
};

struct StanPostepu {
    PostepKopii postep;
    int od = 0, do_ = 100;
};

void PostepZipu(zip_t*, double czesc, void* dane)
{
    const auto* s = static_cast<StanPostepu*>(dane);
    Zglos(s->postep, s->od + int(czesc * (s->do_ - s->od)));
}

// SQLite's own exclusive lock on a database file, taken through its file layer, so that it works without
// the key and on a damaged file, and agrees with every connection of this and other processes.
class BlokadaBazy {
public:
    BlokadaBazy() = default;
    BlokadaBazy(const BlokadaBazy&) = delete;
    BlokadaBazy& operator=(const BlokadaBazy&) = delete;
    ~BlokadaBazy() { Zwolnij(); }

    // False while another connection reads or writes the file after `czekajMs` (`zajeta` set), or when
    // the file cannot be opened for writing at all.
    bool Zajmij(const QString& plik, int czekajMs, bool& zajeta)
    {
        Zwolnij();
        zajeta = false;
        if (sqlite3_open_v2(QFile::encodeName(plik).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK
            || sqlite3_file_control(m_db, "main", SQLITE_FCNTL_FILE_POINTER, &m_plik) != SQLITE_OK || !m_plik
            || !m_plik->pMethods) {
            Zwolnij();
            return false;
        }
        for (int czekano = 0;; czekano += 50) {
            int rc = m_plik->pMethods->xLock(m_plik, SQLITE_LOCK_SHARED);
            if (rc == SQLITE_OK)
                rc = m_plik->pMethods->xLock(m_plik, SQLITE_LOCK_EXCLUSIVE);
            if (rc == SQLITE_OK)
                return true;
            m_plik->pMethods->xUnlock(m_plik, SQLITE_LOCK_NONE);
            zajeta = (rc & 0xFF) == SQLITE_BUSY;
            if (!zajeta || czekano >= czekajMs)
                break;
            sqlite3_sleep(50);
        }
        Zwolnij();
        return false;
    }

    void Zwolnij()
    {
        if (m_plik && m_plik->pMethods)
            m_plik->pMethods->xUnlock(m_plik, SQLITE_LOCK_NONE);
        m_plik = nullptr;
        if (m_db)
            sqlite3_close_v2(m_db);
        m_db = nullptr;
    }

private:
    sqlite3* m_db = nullptr;
    sqlite3_file* m_plik = nullptr;
};

}  // namespace

QString NazwaPlikuKopii(const QString& folder, const QDateTime& czas)
{
    const QString rdzen = QDir(folder).filePath(QStringLiteral("mirovel_kopia z dnia  ")
                                                + czas.toString(QStringLiteral("dd-MM-yyyy HH-mm")));
    QString plik = rdzen + QStringLiteral(".zip");
    // A second backup within the same minute must not take the first one's name.
    for (int n = 2; QFileInfo::exists(plik); ++n)
        plik = rdzen + QStringLiteral(" (%1).zip").arg(n);
    return plik;
}

namespace {

// Bytes read and compared at a time: a stop is heard between two of them, within milliseconds.
constexpr qint64 kBlokKopii = 64 * 1024;
// How long the last pass waits for other stations' commits to let it read the file, and in which turns.
constexpr int kCzekanieNaOdczytMs = 10000;
constexpr int kTuraCzekaniaMs = 50;

bool Przerwano(const std::atomic<bool>* przerwij) { return przerwij && przerwij->load(); }

}  // namespace

QString TekstPrzerwanejKopii() { return QStringLiteral("Tworzenie kopii danych zostało przerwane."); }

bool KopiujBaze(const QString& zrodlo, const QString& cel, const QByteArray& klucz, QString* blad,
                const PostepKopii& postep, const std::atomic<bool>* przerwij)
{
    bool utworzony = false;  // only a file made here may be removed on failure
    DbConnection z;
    QFile plikCelu(cel);
    const auto nie = [&](const QString& tekst) {
        if (blad)
            *blad = tekst;
        if (z.Connected() && z.InTransaction())
            z.Rollback();
        plikCelu.close();
        if (utworzony)
            QFile::remove(cel);
        return false;
    };
    if (QFileInfo::exists(cel) || QFileInfo(cel).isSymLink())
        return nie(QStringLiteral("plik docelowy już istnieje: ") + cel);
    QString b;
    if (!z.Open(zrodlo, klucz, false, &b))
        return nie(QStringLiteral("nie można otworzyć bazy danych: ") + b);
    // The file is read through the connection's own file: a descriptor of our own on it, once closed, would
    // drop every lock this process holds on the file (POSIX locks belong to the process and the file).
    sqlite3_file* plik = nullptr;
    if (sqlite3_file_control(z.Handle(), "main", SQLITE_FCNTL_FILE_POINTER, &plik) != SQLITE_OK || !plik ||
        !plik->pMethods)
        return nie(QStringLiteral("kopia bazy danych: nie można odczytać pliku bazy danych"));
    if (!plikCelu.open(QIODevice::ReadWrite | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return nie(QStringLiteral("nie można utworzyć kopii bazy danych: ") + cel);
    utworzony = true;

    // The encrypted file is copied byte for byte (the copy opens with the same key). A first pass reads it
    // while other stations save; the last pass, holding the file's shared lock (no commit lands meanwhile),
    // reads it again and rewrites only what differs. Other stations' saves wait only for that pass, about
    // the time of one read of the file, never for a pass cut short and begun again.
    QByteArray bufor(int(kBlokKopii), Qt::Uninitialized), jest(int(kBlokKopii), Qt::Uninitialized);
    int pokazane = 0;
    const auto przebieg = [&](bool porownaj, int od, int do_, QString& e) {
        sqlite3_int64 rozmiar = 0;
        if (plik->pMethods->xFileSize(plik, &rozmiar) != SQLITE_OK) {
            e = QStringLiteral("nie można odczytać rozmiaru pliku bazy danych");
            return false;
        }
        for (sqlite3_int64 o = 0; o < rozmiar; o += kBlokKopii) {
            if (Przerwano(przerwij))
                return false;
            const int n = int(qMin<sqlite3_int64>(kBlokKopii, rozmiar - o));
            const int rc = plik->pMethods->xRead(plik, bufor.data(), n, o);
            // A file cut shorter meanwhile reads as zeros past its end; only the locked pass must be whole.
            if (rc != SQLITE_OK && !(rc == SQLITE_IOERR_SHORT_READ && !porownaj)) {
                e = QStringLiteral("błąd odczytu pliku bazy danych");
                return false;
            }
            if (porownaj && plikCelu.seek(o) && plikCelu.read(jest.data(), n) == n &&
                std::memcmp(jest.constData(), bufor.constData(), size_t(n)) == 0)
                continue;
            if (!plikCelu.seek(o) || plikCelu.write(bufor.constData(), n) != n) {
                e = QStringLiteral("błąd zapisu kopii bazy danych: ") + plikCelu.errorString();
                return false;
            }
            pokazane = qMax(pokazane, od + int((o + n) * (do_ - od) / qMax<sqlite3_int64>(rozmiar, 1)));
            Zglos(postep, qMin(pokazane, 99));
        }
        if (!plikCelu.resize(rozmiar)) {
            e = QStringLiteral("błąd zapisu kopii bazy danych: ") + plikCelu.errorString();
            return false;
        }
        return true;
    };
    QString e;
    if (!przebieg(false, 0, 90, e))
        return nie(Przerwano(przerwij) ? TekstPrzerwanejKopii() : QStringLiteral("kopia bazy danych: ") + e);
    // The read transaction waits for a commit under way and rolls back a journal left by a writer cut short,
    // so the file read under it is whole. It waits in short turns, so that a stop is heard meanwhile.
    sqlite3_busy_timeout(z.Handle(), kTuraCzekaniaMs);
    for (int czekano = 0;; czekano += kTuraCzekaniaMs) {
        if (Przerwano(przerwij))
            return nie(TekstPrzerwanejKopii());
        if (z.Exec(QStringLiteral("BEGIN"), &e) && z.Exec(QStringLiteral("SELECT count(*) FROM sqlite_master"), &e))
            break;
        const int kod = sqlite3_errcode(z.Handle());
        if (z.InTransaction())
            z.Rollback();
        if ((kod != SQLITE_BUSY && kod != SQLITE_LOCKED) || czekano >= kCzekanieNaOdczytMs)
            return nie(QStringLiteral("kopia bazy danych: ") + e);
    }
    const bool ostatni = przebieg(true, 90, 99, e);
    z.Exec(QStringLiteral("COMMIT"));
    if (!ostatni)
        return nie(Przerwano(przerwij) ? TekstPrzerwanejKopii() : QStringLiteral("kopia bazy danych: ") + e);
    if (!plikCelu.flush() || ::fsync(plikCelu.handle()) != 0)
        return nie(QStringLiteral("błąd zapisu kopii bazy danych: ") + plikCelu.errorString());
    plikCelu.close();
    z.Close();
    {
        DbConnection c;
        if (!c.Open(cel, klucz, false, &b))
            return nie(QStringLiteral("kopia bazy danych nie daje się otworzyć: ") + b);
    }
    Zglos(postep, 100);
    return true;
}

bool SprawdzBaze(const QString& plik, const QByteArray& klucz, QString* blad)
{
    DbConnection db;
    QString b;
    if (!db.Open(plik, klucz, false, &b)) {
        if (blad)
            *blad = b;
        return false;
    }
    bool ok = false;
    const QString wynik = db.Scalar(QStringLiteral("PRAGMA integrity_check"), {}, &ok).toString();
    db.Close();
    if (!ok || wynik != QLatin1String("ok")) {
        if (blad)
            *blad = QStringLiteral("integrity_check: ") + (ok ? wynik : QStringLiteral("błąd"));
        return false;
    }
    return true;
}

WynikKopii UtworzKopie(const QString& folder, const QString& plikZip, const QString& nazwaBazy,
                       const QByteArray& klucz, const PostepKopii& postep, const std::atomic<bool>* przerwij)
{
    WynikKopii w;
    w.Plik = plikZip;
    const auto nie = [&](const QString& tekst) {
        w.Blad = tekst;
        return w;
    };
    const QDir baza(folder);
    if (folder.isEmpty() || !baza.exists())
        return nie(QStringLiteral("brak folderu danych"));
    if (plikZip.isEmpty() || QFileInfo::exists(plikZip))
        return nie(QStringLiteral("plik kopii już istnieje: ") + plikZip);
    Zglos(postep, 0);

    // Everything is made in a private folder beside the archive and renamed into place when whole.
    UsunPozostalosciPracy(QFileInfo(plikZip).absolutePath());
    FolderRoboczy praca(QFileInfo(plikZip).absolutePath(), QStringLiteral("kopia"));
    if (!praca.isValid())
        return nie(QStringLiteral("nie można utworzyć folderu roboczego obok pliku kopii"));
    const QString pracaKanoniczna = QFileInfo(praca.path()).canonicalFilePath();

    const QString plikBazy = baza.filePath(nazwaBazy);
    const bool zBaza = !nazwaBazy.isEmpty() && QFileInfo(plikBazy).isFile();
    const QString migawka = praca.filePath(QStringLiteral("baza"));
    const int udzialBazy = zBaza ? 30 : 0;
    if (zBaza) {
        QString blad;
        const PostepKopii postepBazy = [&](int p) { Zglos(postep, p * udzialBazy / 100); };
        if (!KopiujBaze(plikBazy, migawka, klucz, &blad, postepBazy, przerwij))
            return nie(blad);
    }

    QStringList katalogi, pliki, pozostalosci;
    QDirIterator it(baza.absolutePath(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo fi = it.fileInfo();
        const QString wzgledna = baza.relativeFilePath(fi.absoluteFilePath());
        if (fi.isDir() && NazwaFolderuRoboczego(fi.fileName()))
            pozostalosci << fi.absoluteFilePath();
        if (PominietyWKopii(wzgledna, nazwaBazy) || (fi.isFile() && wzgledna.contains(u'/') && KopiaProgramu(fi.absoluteFilePath(), nazwaBazy)))
            continue;
        const QString kanoniczna = fi.canonicalFilePath();
        if (!pracaKanoniczna.isEmpty()
            && (kanoniczna == pracaKanoniczna || kanoniczna.startsWith(pracaKanoniczna + u'/')))
            continue;
        if (fi.isDir())
            katalogi << wzgledna;
        else
            pliki << wzgledna;
    }
    katalogi.sort();
    pliki.sort();
    for (const QString& f : std::as_const(pozostalosci))
        UsunPozostaloscPracy(f);

    // libzip gives its temporary file the mode of the file it replaces: an empty one of mode 0600 first.
    const QString roboczy = praca.filePath(QStringLiteral("kopia.zip"));
    {
        QFile pusty(roboczy);
        if (!pusty.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return nie(QStringLiteral("nie można utworzyć archiwum"));
    }
    int kod = 0;
    std::unique_ptr<zip_t, ZamknijZip> za(
        zip_open(QFile::encodeName(roboczy).constData(), ZIP_CREATE | ZIP_TRUNCATE, &kod));
    if (!za)
        return nie(QStringLiteral("nie można utworzyć archiwum"));
    const auto bladZip = [&](const QString& co) { return nie(co + QStringLiteral(": ") + QString::fromUtf8(zip_strerror(za.get()))); };

    for (const QString& k : std::as_const(katalogi))
        if (zip_dir_add(za.get(), k.toUtf8().constData(), ZIP_FL_ENC_UTF_8) < 0)
            return bladZip(k);
    const auto dodaj = [&](const QString& nazwa, const QString& sciezka, bool bezKompresji) {
        zip_source_t* zrodlo = zip_source_file(za.get(), QFile::encodeName(sciezka).constData(), 0, -1);
        if (!zrodlo)
            return false;
        const zip_int64_t i = zip_file_add(za.get(), nazwa.toUtf8().constData(), zrodlo, ZIP_FL_ENC_UTF_8);
        if (i < 0) {
            zip_source_free(zrodlo);
            return false;
        }
        // The encrypted database does not compress; storing it saves the time.
        if (bezKompresji)
            zip_set_file_compression(za.get(), zip_uint64_t(i), ZIP_CM_STORE, 0);
        return true;
    };
    for (const QString& p : std::as_const(pliki))
        if (!dodaj(p, baza.absoluteFilePath(p), false))
            return bladZip(p);
    if (zBaza && !dodaj(nazwaBazy, migawka, true))
        return bladZip(nazwaBazy);

    StanPostepu stan{postep, udzialBazy, 99};
    zip_register_progress_callback_with_state(za.get(), 0.01, PostepZipu, nullptr, &stan);
    if (przerwij)
        zip_register_cancel_callback_with_state(
            za.get(), [](zip_t*, void* p) { return static_cast<const std::atomic<bool>*>(p)->load() ? 1 : 0; },
            nullptr, const_cast<std::atomic<bool>*>(przerwij));
    if (zip_close(za.get()) != 0)
        return Przerwano(przerwij) ? nie(TekstPrzerwanejKopii()) : bladZip(QStringLiteral("zapis archiwum"));
    za.release();
    if (Przerwano(przerwij))
        return nie(TekstPrzerwanejKopii());
    QFile::setPermissions(roboczy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (QFileInfo::exists(plikZip) || !QFile::rename(roboczy, plikZip))
        return nie(QStringLiteral("nie można zapisać pliku kopii: ") + plikZip);
    Zglos(postep, 100);
    w.Ok = true;
    return w;
}

QList<RodzajKopii> RodzajeKopii(const QString& plikKopii)
{
    const QString nazwa = QFileInfo(plikKopii).fileName();
    QList<RodzajKopii> wynik;
    if (nazwa.contains(QLatin1String(".cab"), Qt::CaseInsensitive))
        wynik << RodzajKopii::Cab;
    if (nazwa.contains(QLatin1String(".zip"), Qt::CaseInsensitive))
        wynik << RodzajKopii::Zip;
    return wynik;
}

bool RozpakujCab(const QString& plikCab, const QString& cel, QString* blad, const PostepKopii& postep)
{
    const auto nie = [&](const QString& tekst) {
        if (blad)
            *blad = tekst;
        return false;
    };
    std::unique_ptr<mscab_decompressor, decltype(&mspack_destroy_cab_decompressor)> d(
        mspack_create_cab_decompressor(nullptr), &mspack_destroy_cab_decompressor);
    if (!d)
        return nie(QStringLiteral("brak czytnika archiwów CAB"));
    const QByteArray nazwaPliku = QFile::encodeName(plikCab);
    mscabd_cabinet* cab = d->open(d.get(), nazwaPliku.constData());
    if (!cab)
        return nie(QStringLiteral("plik nie jest archiwum CAB (błąd %1)").arg(d->last_error(d.get())));
    const auto zamknij = [&] { d->close(d.get(), cab); };

    struct Wpis {
        mscabd_file* plik;
        QString sciezka, wyjscie;
    };
    std::vector<Wpis> plan;
    quint64 razem = 0;
    for (mscabd_file* f = cab->files; f; f = f->next) {
        const QByteArray surowa(f->filename);
        const QString nazwa = (f->attribs & MSCAB_ATTRIB_UTF_NAME) ? QString::fromUtf8(surowa) : ZCp1250(surowa);
        QString sciezka, wyjscie;
        if (!SciezkaWFolderze(cel, nazwa, wyjscie, &sciezka)) {
            zamknij();
            return nie(QStringLiteral("Archiwum zawiera niedozwoloną nazwę pliku: %1").arg(nazwa));
        }
        if (sciezka.isEmpty())
            continue;
        plan.push_back({f, sciezka, wyjscie});
        razem += f->length;
    }
    {
        QString b;
        if (!MiejsceNaDysku(cel, razem, b)) {
            zamknij();
            return nie(b);
        }
    }

    quint64 zrobione = 0;
    for (const Wpis& w : plan) {
        if (!UtworzFolder(QFileInfo(w.wyjscie).absolutePath())) {
            zamknij();
            return nie(QStringLiteral("Nie można utworzyć folderu dla pliku: %1").arg(w.sciezka));
        }
        // The reader opens its output with the default mode; a file made first with the owner's mode
        // keeps it while being written (and a name given twice is not written through a link).
        const int fd = ::open(QFile::encodeName(w.wyjscie).constData(),
                              O_CREAT | O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 || ::fchmod(fd, 0600) != 0) {
            if (fd >= 0)
                ::close(fd);
            zamknij();
            return nie(QStringLiteral("Nie można zapisać pliku: %1").arg(w.sciezka));
        }
        ::close(fd);
        const int rc = d->extract(d.get(), w.plik, QFile::encodeName(w.wyjscie).constData());
        if (rc != MSPACK_ERR_OK || QFileInfo(w.wyjscie).size() != qint64(w.plik->length)) {
            zamknij();
            return nie(QStringLiteral("Błąd odczytu z archiwum (%1): błąd %2").arg(w.sciezka).arg(rc));
        }
        zrobione += w.plik->length;
        if (razem > 0)
            Zglos(postep, int(zrobione * 100 / razem));
    }
    zamknij();
    return true;
}

WynikOdtwarzania OdtworzKopie(const QString& plikKopii, RodzajKopii rodzaj, const QString& folder,
                              const OpcjeOdtwarzania& opcje)
{
    WynikOdtwarzania w;
    const auto nie = [&](const QString& tekst) {
        w.Blad = tekst;
        w.Pliki.clear();
        w.KluczKopii = -1;
        return w;
    };
    // The program forms folder paths with a closing '/': without it the folder's own name and parent
    // are found, so the safety folder goes beside the data folder and not into it.
    const QFileInfo infoFolderu = InfoFolderuDanych(folder);
    if (folder.isEmpty() || !infoFolderu.isDir() || infoFolderu.fileName().isEmpty())
        return nie(QStringLiteral("brak folderu danych"));
    const QString dane = infoFolderu.absoluteFilePath();
    const PostepKopii& postep = opcje.Postep;
    Zglos(postep, 0);

    // 1. Unpack into a work folder inside the data folder (the same file system, so the swap renames).
    UsunPozostalosciPracy(dane);
    FolderRoboczy praca(dane, QStringLiteral("odtwarzanie"), opcje.NazwaBazy.isEmpty() ? QString() : QDir(dane).filePath(opcje.NazwaBazy));
    if (!praca.isValid())
        return nie(QStringLiteral("nie można utworzyć folderu roboczego w folderze danych"));
    const QString rozp = praca.filePath(QStringLiteral("pliki"));
    if (!QDir().mkpath(rozp))
        return nie(QStringLiteral("nie można utworzyć folderu roboczego w folderze danych"));
    if (rodzaj == RodzajKopii::Zip) {
        ZbieraczKomunikatow k;
        if (!RozpakujArchiwum(nullptr, rozp, plikKopii, &k))
            return nie(k.teksty.isEmpty() ? QStringLiteral("plik nie jest archiwum zip") : k.teksty.join(u'\n'));
    } else {
        QString blad;
        const PostepKopii p = [&](int v) { Zglos(postep, v * 40 / 100); };
        if (!RozpakujCab(plikKopii, rozp, &blad, p))
            return nie(blad);
    }
    Zglos(postep, 40);

    // 2. The database the archive holds must open with the key and be whole (opening it also rolls
    //    back a journal that came with it).
    const QString bazaWKopii = QDir(rozp).filePath(opcje.NazwaBazy);
    const bool zBaza = !opcje.NazwaBazy.isEmpty() && QFileInfo(bazaWKopii).isFile();
    if (zBaza) {
        bool otwarta = false;
        QString blad;
        for (int i = 0; i < opcje.Klucze.size(); ++i) {
            const QByteArray& klucz = opcje.Klucze[i];
            DbConnection proba;
            if (klucz.isEmpty() || !proba.Open(bazaWKopii, klucz, false))
                continue;
            proba.Close();
            otwarta = true;
            w.KluczKopii = i;
            if (!SprawdzBaze(bazaWKopii, klucz, &blad))
                return nie(QStringLiteral("baza danych w kopii jest uszkodzona: ") + blad);
            break;
        }
        if (!otwarta) {
            w.ZleHaslo = true;
            return nie(QStringLiteral("Błędne hasło do bazy danych w kopii."));
        }
    }
    Zglos(postep, 50);

    // 3. The plan, checked before anything is touched.
    QStringList pliki, katalogi;
    const QDir zrodlo(rozp);
    QDirIterator it(rozp, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QString wzgledna = zrodlo.relativeFilePath(it.fileInfo().absoluteFilePath());
        const bool dziennik = !opcje.NazwaBazy.isEmpty()
                              && std::any_of(std::begin(kDopiskiBazy), std::end(kDopiskiBazy), [&](const char* d) {
                                     return wzgledna == opcje.NazwaBazy + QLatin1String(d);
                                 });
        if (dziennik || wzgledna.section(u'/', 0, 0).startsWith(kPrefiksRoboczy))
            continue;
        if (it.fileInfo().isDir())
            katalogi << wzgledna;
        else
            pliki << wzgledna;
    }
    katalogi.sort();
    pliki.sort();
    const QDir cel(dane);
    for (const QString& p : std::as_const(pliki) + std::as_const(katalogi)) {
        QString pelna;
        if (!SciezkaWFolderze(dane, p, pelna))
            return nie(QStringLiteral("Archiwum zawiera niedozwoloną nazwę pliku: %1").arg(p));
    }
    for (const QString& p : std::as_const(pliki)) {
        if (QFileInfo(cel.filePath(p)).isDir())
            return nie(QStringLiteral("w folderze danych istnieje folder o nazwie pliku z kopii: ") + p);
        const QStringList czesci = p.split(u'/');
        QString droga;
        for (int i = 0; i + 1 < czesci.size(); ++i) {
            droga += (i ? QStringLiteral("/") : QString()) + czesci[i];
            const QFileInfo fi(cel.filePath(droga));
            if (fi.exists() && !fi.isDir())
                return nie(QStringLiteral("w folderze danych istnieje plik o nazwie folderu z kopii: ") + droga);
        }
    }
    for (const QString& k : std::as_const(katalogi)) {
        const QFileInfo fi(cel.filePath(k));
        if (fi.exists() && !fi.isDir())
            return nie(QStringLiteral("w folderze danych istnieje plik o nazwie folderu z kopii: ") + k);
    }

    // 4. The current database is taken whole: no other station may have it open while it is swapped (an idle
    //    connection holds no lock of SQLite's, but it holds the stations' mark), nor any program be inside it.
    ZnacznikBazy znacznik;
    BlokadaBazy blokada;
    const QString zywaBaza = cel.filePath(opcje.NazwaBazy);
    bool zajeta = false;
    if (zBaza && QFileInfo(zywaBaza).isFile() && !znacznik.Zajmij(zywaBaza, true, opcje.CzekanieNaBazeMs, &zajeta)) {
        if (zajeta)
            return nie(TekstBazyOtwartejGdzieIndziej());
        return nie(znacznik.OpisNiepowodzenia());
    }
    if (zBaza && QFileInfo(zywaBaza).isFile() && !blokada.Zajmij(zywaBaza, opcje.CzekanieNaBazeMs, zajeta)) {
        if (zajeta)
            return nie(QStringLiteral("Baza danych jest używana na innym stanowisku lub w innym programie. Zamknij "
                                      "program na pozostałych stanowiskach i spróbuj ponownie; dane nie zostały "
                                      "zmienione."));
        return nie(QStringLiteral("Nie można otworzyć pliku bazy danych do zapisu: ") + zywaBaza);
    }

    // A station that opened the file under another of its names holds no mark this restore sees.
    struct stat stBazy {};
    if (zBaza && ::stat(QFile::encodeName(zywaBaza).constData(), &stBazy) == 0 && S_ISREG(stBazy.st_mode) &&
        stBazy.st_nlink > 1)
        return nie(TekstBazyZDowiazaniami(zywaBaza));
    // The restored database is used by the same stations (of every system user) as the one it replaces.
    if (zBaza)
        NadajPrawaBazy(bazaWKopii, zywaBaza);

    // 5. The safety folder.
    QString bezpieczny =
        RdzenKopiiBezpieczenstwa(infoFolderu) + QDateTime::currentDateTime().toString(kFormatCzasuBezpieczenstwa);
    {
        const QString rdzen = bezpieczny;
        for (int n = 2; QFileInfo::exists(bezpieczny); ++n)
            bezpieczny = rdzen + QStringLiteral("_%1").arg(n);
    }
    if (!QDir().mkdir(bezpieczny))
        return nie(QStringLiteral("nie można utworzyć folderu na kopię bezpieczeństwa obok folderu danych: ")
                   + bezpieczny);
    QFile::setPermissions(bezpieczny, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QDir kopiaB(bezpieczny);

    // 6. The swap, with a journal to undo it.
    struct Krok {
        QString sciezka;
        bool odlozony = false;  // the old file went into the safety folder
        bool wstawiony = false; // the restored file is in place
    };
    std::vector<Krok> kroki;
    QStringList utworzone;  // folders made in the data folder, in order
    const auto utworzFolder = [&](const QString& wzgledny) {
        const QStringList czesci = wzgledny.split(u'/', Qt::SkipEmptyParts);
        QString droga;
        for (const QString& c : czesci) {
            droga += (droga.isEmpty() ? QString() : QStringLiteral("/")) + c;
            if (QFileInfo(cel.filePath(droga)).isDir())
                continue;
            if (!QDir().mkdir(cel.filePath(droga)))
                return false;
            QFile::setPermissions(cel.filePath(droga),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            utworzone << droga;
        }
        return true;
    };
    const auto cofnij = [&] {
        bool calosc = true;
        for (auto k = kroki.rbegin(); k != kroki.rend(); ++k) {
            const QString zywy = cel.filePath(k->sciezka);
            if (k->wstawiony && !QFile::remove(zywy))
                calosc = false;
            if (k->odlozony && !Przenies(kopiaB.filePath(k->sciezka), zywy))
                calosc = false;
        }
        for (auto f = utworzone.crbegin(); f != utworzone.crend(); ++f)
            QDir().rmdir(cel.filePath(*f));
        if (calosc)
            QDir(bezpieczny).removeRecursively();
        return calosc;
    };
    const auto odloz = [&](const QString& wzgledna) {
        const QString zywy = cel.filePath(wzgledna);
        if (!QFileInfo::exists(zywy) && !QFileInfo(zywy).isSymLink())
            return true;
        const QString docelowy = kopiaB.filePath(wzgledna);
        if (!QDir().mkpath(QFileInfo(docelowy).absolutePath()) || !Przenies(zywy, docelowy))
            return false;
        kroki.back().odlozony = true;
        return true;
    };
    const auto niepowodzenie = [&](const QString& tekst) {
        if (cofnij())
            return nie(tekst);
        return nie(tekst + QStringLiteral("\nNie wszystkie pliki udało się przywrócić; poprzednie pliki są w folderze: ")
                   + bezpieczny);
    };

    // The live database's journal files would be applied to the restored database: they go aside too.
    if (zBaza) {
        for (const char* d : kDopiskiBazy) {
            kroki.push_back({opcje.NazwaBazy + QLatin1String(d)});
            if (!odloz(kroki.back().sciezka))
                return niepowodzenie(QStringLiteral("nie można przenieść pliku: ") + kroki.back().sciezka);
        }
    }
    for (const QString& k : std::as_const(katalogi))
        if (!utworzFolder(k))
            return niepowodzenie(QStringLiteral("nie można utworzyć folderu: ") + k);
    for (int i = 0; i < pliki.size(); ++i) {
        const QString& p = pliki[i];
        kroki.push_back({p});
        if (opcje.PrzedZamiana && !opcje.PrzedZamiana(i, p))
            return niepowodzenie(QStringLiteral("nie można zapisać pliku: ") + p);
        if (!odloz(p))
            return niepowodzenie(QStringLiteral("nie można przenieść pliku: ") + p);
        if (!utworzFolder(QFileInfo(p).path() == QLatin1String(".") ? QString() : QFileInfo(p).path())
            || !Przenies(zrodlo.filePath(p), cel.filePath(p)))
            return niepowodzenie(QStringLiteral("nie można zapisać pliku: ") + p);
        kroki.back().wstawiony = true;
        Zglos(postep, 50 + int(qint64(i + 1) * 50 / pliki.size()));
    }

    // Nothing replaced: no safety folder to keep.
    const bool cokolwiekOdlozone =
        std::any_of(kroki.begin(), kroki.end(), [](const Krok& k) { return k.odlozony; });
    if (cokolwiekOdlozone)
        w.FolderBezpieczenstwa = bezpieczny;
    else
        QDir(bezpieczny).removeRecursively();
    Zglos(postep, 100);
    w.Ok = true;
    w.Pliki = pliki;
    return w;
}

QList<KopiaBezpieczenstwa> KopieBezpieczenstwa(const QString& folderDanych)
{
    QList<KopiaBezpieczenstwa> kopie;
    if (folderDanych.isEmpty())
        return kopie;
    const QFileInfo infoFolderu = InfoFolderuDanych(folderDanych);
    if (infoFolderu.fileName().isEmpty())
        return kopie;
    const QString przedrostek = infoFolderu.fileName() + kDopiskiBezpieczenstwa;
    const QDir obok(infoFolderu.absolutePath());
    // Compared by hand: the data folder's name may hold characters a name filter reads as a pattern.
    for (const QFileInfo& fi : obok.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks)) {
        const QString nazwa = fi.fileName();
        if (!nazwa.startsWith(przedrostek) || fi.isSymLink())
            continue;
        QString reszta = nazwa.mid(przedrostek.size());
        const int dlugosc = QString(kFormatCzasuBezpieczenstwa).size();
        if (reszta.size() > dlugosc) {
            // "_2", "_3" ... of restores within one second
            bool liczba = false;
            reszta.mid(dlugosc + 1).toUInt(&liczba);
            if (reszta.at(dlugosc) != u'_' || !liczba)
                continue;
            reszta.truncate(dlugosc);
        }
        const QDateTime czas = QDateTime::fromString(reszta, kFormatCzasuBezpieczenstwa);
        if (!czas.isValid())
            continue;
        kopie.append({fi.absoluteFilePath(), czas});
    }
    std::sort(kopie.begin(), kopie.end(), [](const KopiaBezpieczenstwa& a, const KopiaBezpieczenstwa& b) {
        return a.Czas != b.Czas ? a.Czas > b.Czas : a.Folder > b.Folder;
    });
    return kopie;
}

bool UsunKopieBezpieczenstwa(const QString& folderDanych, const QString& folder, QString* blad)
{
    const auto nie = [&](const QString& tekst) {
        if (blad)
            *blad = tekst;
        return false;
    };
    const QString szukany = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QList<KopiaBezpieczenstwa> kopie = KopieBezpieczenstwa(folderDanych);
    const bool znany = std::any_of(kopie.begin(), kopie.end(),
                                   [&](const KopiaBezpieczenstwa& k) { return k.Folder == szukany; });
    if (folder.isEmpty() || !znany)
        return nie(QStringLiteral("To nie jest folder kopii danych sprzed odtworzenia: ") + folder);
    // Links inside are removed, never followed.
    if (!QDir(szukany).removeRecursively())
        return nie(QStringLiteral("Nie udało się usunąć całego folderu: ") + szukany);
    return true;
}

QString KomunikatOdtworzenia(const OpisOdtworzenia& opis)
{
    QString tekst = QStringLiteral("Dane zostały odtworzone!");
    if (!opis.FolderBezpieczenstwa.isEmpty())
        tekst += QStringLiteral("\n\nPoprzednie wersje zastąpionych plików zostały przeniesione do folderu:\n")
                 + opis.FolderBezpieczenstwa;
    if (opis.WczesniejszeKopie > 0)
        tekst += QStringLiteral("\n\nObok folderu danych są też wcześniejsze kopie sprzed odtworzenia (%1). "
                                "Ich listę z datami pokazuje to okno; niepotrzebną kopię można tam usunąć.")
                     .arg(opis.WczesniejszeKopie);
    using Z = OpisOdtworzenia::Zapamietane;
    if (opis.HasloZKopii) {
        tekst += QStringLiteral("\n\nOdtworzona baza danych otwiera się hasłem, które miała w chwili tworzenia "
                                "kopii, a nie hasłem używanym dotychczas.");
        if (opis.HasloZapamietane == Z::Brak)
            tekst += QStringLiteral(" Podawaj je przy uruchamianiu modułów. Hasło zmienisz w oknie startowym "
                                    "programu: Plik -> Zmień hasło bazy danych ...");
    }
    if (opis.HasloZapamietane == Z::Zmienione)
        tekst += QLatin1String(opis.HasloZKopii ? " " : "\n\n")
                 + QStringLiteral("Zapamiętane hasło do bazy danych zostało zmienione na hasło odtworzonej bazy.");
    // On a line of its own: no mark of ours is taken for a character of the password.
    if (opis.HasloZKopii && !opis.Haslo.isEmpty())
        tekst += QStringLiteral("\n\nHasło, którym baza danych otwiera się teraz:\n") + opis.Haslo;
    return tekst;
}

}  // namespace mir
