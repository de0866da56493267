#include "data/db/DbConnection.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sqlcipher/sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/util/DataCzas.h"
#include "data/db/OdczytObok.h"
#include "data/db/SqlFunkcje.h"

namespace mir {
namespace {

constexpr int kBusyTimeoutMs = 10000;
constexpr int kLimitPolecen = 400;
// A step of a wait on the thread with a wait of its own: short enough that its windows turn smoothly.
constexpr int kKrokCzekaniaMs = 20;

struct CzekanieNaBlokade {
    std::function<bool()> tura;
    QPointer<QThread> watek;
};

CzekanieNaBlokade& Czekanie()
{
    static CzekanieNaBlokade c;
    return c;
}

// A turn of the wait runs on this thread now: a statement run by it does not wait inside the wait.
thread_local bool t_wTurzeCzekania = false;

// SQLite's own busy timeout: growing sleeps up to kBusyTimeoutMs in all.
int CzekajJakSQLite(int proba)
{
    static const int kOpoznienia[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    static const int kSumy[] = {0, 1, 3, 8, 18, 33, 53, 78, 103, 128, 178, 228};
    constexpr int n = int(sizeof kOpoznienia / sizeof kOpoznienia[0]);
    int opoznienie = proba < n ? kOpoznienia[proba] : kOpoznienia[n - 1];
    const int dotad = proba < n ? kSumy[proba] : kSumy[n - 1] + opoznienie * (proba - (n - 1));
    if (dotad + opoznienie > kBusyTimeoutMs) {
        opoznienie = kBusyTimeoutMs - dotad;
        if (opoznienie <= 0)
            return 0;
    }
    sqlite3_sleep(opoznienie);
    return 1;
}

// SQLite counts its memory under one lock of the whole process unless told not to, and nothing here reads
// the counts: with connections reading on two threads, each freed page waited for the other thread. Set
// when the library loads, before SQLite starts (it refuses the setting after).
[[maybe_unused]] const bool kBezLicznikaPamieci = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;

// Cipher parameters written explicitly after every key, so a file never depends on a library's defaults.
// These are the SQLCipher 3 values; the last two pragmas are only understood by SQLCipher 4 and are
// ignored (as every unknown pragma is) by the 3.x library.
const char* const kParametrySzyfru[] = {
    "PRAGMA cipher_page_size = 1024",
    "PRAGMA kdf_iter = 64000",
    "PRAGMA cipher_use_hmac = ON",
    "PRAGMA cipher_hmac_pgno = le",
    "PRAGMA cipher_hmac_salt_mask = \"x'3a'\"",
    "PRAGMA cipher_hmac_algorithm = HMAC_SHA1",
    "PRAGMA cipher_kdf_algorithm = PBKDF2_HMAC_SHA1",
};
const char* const kDomyslneSzyfru[] = {
    "PRAGMA cipher_default_page_size = 1024",
    "PRAGMA cipher_default_kdf_iter = 64000",
    "PRAGMA cipher_default_use_hmac = ON",
    "PRAGMA cipher_default_hmac_algorithm = HMAC_SHA1",
    "PRAGMA cipher_default_kdf_algorithm = PBKDF2_HMAC_SHA1",
};

QString Komunikat(sqlite3* db)
{
    return OpisBleduBazy(db);
}

bool WykonajProste(sqlite3* db, const char* sql, QString* blad)
{
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) == SQLITE_OK)
        return true;
    if (blad)
        *blad = Komunikat(db);
    sqlite3_free(err);
    return false;
}

QString PierwszyTekst(sqlite3* db, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    QString w;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        w = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return w;
}

// Creates an empty file readable only by its owner; SQLite then fills it (journals take its mode).
bool UtworzPrywatnyPlik(const QString& plik)
{
    const QByteArray sciezka = QFile::encodeName(plik);
    const int fd = ::open(sciezka.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}


// ---- the file layer of the program's connections ----
//
// SQLite's own file layer with one check added: a read or write transaction beginning on the main database
// (the lock going from none to shared) first asks whether the file's name still points to the file opened. A
// station whose file was replaced must not go on: its next read would find the journal of another station's
// commit on the new file by its name, play it into the old file and delete it (the new file's commit left
// without its journal, the old file, kept as a safety copy, damaged).

struct PlikStacji {
    sqlite3_file baza;
    sqlite3_file* wlasciwy;  // SQLite's own file, in the same allocation after this
    bool glowny;
};

sqlite3_vfs* g_wlasciwyVfs = nullptr;

sqlite3_file* W(sqlite3_file* f) { return reinterpret_cast<PlikStacji*>(f)->wlasciwy; }

int PsClose(sqlite3_file* f)
{
    sqlite3_file* w = W(f);
    return w->pMethods ? w->pMethods->xClose(w) : SQLITE_OK;
}
int PsRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return W(f)->pMethods->xRead(W(f), b, n, o); }
int PsWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) { return W(f)->pMethods->xWrite(W(f), b, n, o); }
int PsTruncate(sqlite3_file* f, sqlite3_int64 n) { return W(f)->pMethods->xTruncate(W(f), n); }
int PsSync(sqlite3_file* f, int fl) { return W(f)->pMethods->xSync(W(f), fl); }
int PsFileSize(sqlite3_file* f, sqlite3_int64* n) { return W(f)->pMethods->xFileSize(W(f), n); }
int PsLock(sqlite3_file* f, int poziom)
{
    auto* p = reinterpret_cast<PlikStacji*>(f);
    sqlite3_file* w = p->wlasciwy;
    if (p->glowny && poziom == SQLITE_LOCK_SHARED) {
        int przeniesiony = 0;
        if (w->pMethods->xFileControl(w, SQLITE_FCNTL_HAS_MOVED, &przeniesiony) == SQLITE_OK && przeniesiony)
            return SQLITE_READONLY_DBMOVED;
    }
    return w->pMethods->xLock(w, poziom);
}
int PsUnlock(sqlite3_file* f, int poziom) { return W(f)->pMethods->xUnlock(W(f), poziom); }
int PsCheckReserved(sqlite3_file* f, int* w) { return W(f)->pMethods->xCheckReservedLock(W(f), w); }
int PsFileControl(sqlite3_file* f, int op, void* a) { return W(f)->pMethods->xFileControl(W(f), op, a); }
int PsSectorSize(sqlite3_file* f) { return W(f)->pMethods->xSectorSize(W(f)); }
int PsDevChar(sqlite3_file* f) { return W(f)->pMethods->xDeviceCharacteristics(W(f)); }
int PsShmMap(sqlite3_file* f, int i, int n, int b, void volatile** p)
{
    return W(f)->pMethods->iVersion >= 2 ? W(f)->pMethods->xShmMap(W(f), i, n, b, p) : SQLITE_IOERR;
}
int PsShmLock(sqlite3_file* f, int o, int n, int fl)
{
    return W(f)->pMethods->iVersion >= 2 ? W(f)->pMethods->xShmLock(W(f), o, n, fl) : SQLITE_IOERR;
}
void PsShmBarrier(sqlite3_file* f)
{
    if (W(f)->pMethods->iVersion >= 2)
        W(f)->pMethods->xShmBarrier(W(f));
}
int PsShmUnmap(sqlite3_file* f, int d)
{
    return W(f)->pMethods->iVersion >= 2 ? W(f)->pMethods->xShmUnmap(W(f), d) : SQLITE_OK;
}
int PsFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p)
{
    if (W(f)->pMethods->iVersion >= 3)
        return W(f)->pMethods->xFetch(W(f), o, n, p);
    *p = nullptr;
    return SQLITE_OK;
}
int PsUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p)
{
    return W(f)->pMethods->iVersion >= 3 ? W(f)->pMethods->xUnfetch(W(f), o, p) : SQLITE_OK;
}

const sqlite3_io_methods kMetodyPliku = {
    3, PsClose, PsRead, PsWrite, PsTruncate, PsSync, PsFileSize, PsLock, PsUnlock, PsCheckReserved,
    PsFileControl, PsSectorSize, PsDevChar, PsShmMap, PsShmLock, PsShmBarrier, PsShmUnmap, PsFetch, PsUnfetch,
};

int PsOpen(sqlite3_vfs*, const char* nazwa, sqlite3_file* f, int flagi, int* wyjscie)
{
    auto* p = reinterpret_cast<PlikStacji*>(f);
    p->wlasciwy = reinterpret_cast<sqlite3_file*>(p + 1);
    p->wlasciwy->pMethods = nullptr;
    p->glowny = (flagi & SQLITE_OPEN_MAIN_DB) != 0;
    const int rc = g_wlasciwyVfs->xOpen(g_wlasciwyVfs, nazwa, p->wlasciwy, flagi, wyjscie);
    p->baza.pMethods = p->wlasciwy->pMethods ? &kMetodyPliku : nullptr;
    return rc;
}

int PsDelete(sqlite3_vfs*, const char* n, int s) { return g_wlasciwyVfs->xDelete(g_wlasciwyVfs, n, s); }
int PsAccess(sqlite3_vfs*, const char* n, int fl, int* w) { return g_wlasciwyVfs->xAccess(g_wlasciwyVfs, n, fl, w); }
int PsFullPath(sqlite3_vfs*, const char* n, int k, char* w) { return g_wlasciwyVfs->xFullPathname(g_wlasciwyVfs, n, k, w); }
void* PsDlOpen(sqlite3_vfs*, const char* n) { return g_wlasciwyVfs->xDlOpen(g_wlasciwyVfs, n); }
void PsDlError(sqlite3_vfs*, int n, char* b) { g_wlasciwyVfs->xDlError(g_wlasciwyVfs, n, b); }
void (*PsDlSym(sqlite3_vfs*, void* h, const char* n))(void) { return g_wlasciwyVfs->xDlSym(g_wlasciwyVfs, h, n); }
void PsDlClose(sqlite3_vfs*, void* h) { g_wlasciwyVfs->xDlClose(g_wlasciwyVfs, h); }
int PsRandomness(sqlite3_vfs*, int n, char* b) { return g_wlasciwyVfs->xRandomness(g_wlasciwyVfs, n, b); }
int PsSleep(sqlite3_vfs*, int us) { return g_wlasciwyVfs->xSleep(g_wlasciwyVfs, us); }
int PsCurrentTime(sqlite3_vfs*, double* t) { return g_wlasciwyVfs->xCurrentTime(g_wlasciwyVfs, t); }
int PsLastError(sqlite3_vfs*, int n, char* b) { return g_wlasciwyVfs->xGetLastError(g_wlasciwyVfs, n, b); }
int PsCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t)
{
    if (g_wlasciwyVfs->iVersion >= 2 && g_wlasciwyVfs->xCurrentTimeInt64)
        return g_wlasciwyVfs->xCurrentTimeInt64(g_wlasciwyVfs, t);
    double d = 0;
    const int rc = g_wlasciwyVfs->xCurrentTime(g_wlasciwyVfs, &d);
    *t = sqlite3_int64(d * 86400000.0);
    return rc;
}

const char kNazwaVfs[] = "mir-stacja";

// Registered once, beside SQLite's own file layer (which stays the default for everything else).
const char* VfsStacji()
{
    static std::once_flag raz;
    static sqlite3_vfs vfs{};
    std::call_once(raz, [] {
        g_wlasciwyVfs = sqlite3_vfs_find(nullptr);
        if (!g_wlasciwyVfs)
            return;
        vfs.iVersion = 2;
        vfs.szOsFile = int(sizeof(PlikStacji)) + g_wlasciwyVfs->szOsFile;
        vfs.mxPathname = g_wlasciwyVfs->mxPathname;
        vfs.zName = kNazwaVfs;
        vfs.xOpen = PsOpen;
        vfs.xDelete = PsDelete;
        vfs.xAccess = PsAccess;
        vfs.xFullPathname = PsFullPath;
        vfs.xDlOpen = PsDlOpen;
        vfs.xDlError = PsDlError;
        vfs.xDlSym = PsDlSym;
        vfs.xDlClose = PsDlClose;
        vfs.xRandomness = PsRandomness;
        vfs.xSleep = PsSleep;
        vfs.xCurrentTime = PsCurrentTime;
        vfs.xGetLastError = PsLastError;
        vfs.xCurrentTimeInt64 = PsCurrentTimeInt64;
        sqlite3_vfs_register(&vfs, 0);
    });
    return g_wlasciwyVfs ? kNazwaVfs : nullptr;
}

// Whether `fd` is still the file the name `sciezka` points to.
bool TenSamPlik(int fd, const QByteArray& sciezka)
{
    struct stat a {}, b {};
    return ::fstat(fd, &a) == 0 && ::stat(sciezka.constData(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

QString Cytuj(const QString& nazwa)
{
    QString w = nazwa;
    w.replace(u'"', QStringLiteral("\"\""));
    return u'"' + w + u'"';
}

QString TekstZastapionejBazy()
{
    return QStringLiteral("Plik bazy danych został zastąpiony na innym stanowisku (odtworzony z kopii lub "
                          "zaszyfrowany): zmian nie zapisano, a pokazane dane mogą być nieaktualne. Zamknij program "
                          "i uruchom go ponownie, aby otworzyć bazę danych na nowo.");
}

QString TekstBazyOtwartejGdzieIndziej()
{
    return QStringLiteral("Baza danych jest otwarta i używana na innym stanowisku. Zamknij program na pozostałych "
                          "stanowiskach i spróbuj ponownie; dane nie zostały zmienione.");
}

QString TekstBazyZDowiazaniami(const QString& plik)
{
    return QStringLiteral("Plik bazy danych [%1] ma więcej niż jedną nazwę (dowiązanie twarde). Stanowiska, które "
                          "otwierają go pod różnymi nazwami, nie widzą się nawzajem: odtworzenie kopii lub "
                          "szyfrowanie na jednym z nich zostawiłoby pozostałe przy starym pliku. Usuń dodatkowe "
                          "nazwy pliku i otwieraj bazę danych pod jedną nazwą; dane nie zostały zmienione.")
        .arg(QDir::toNativeSeparators(plik));
}

bool ZablokujPlik(int fd, bool wylacznie)
{
    struct flock fl {};
    fl.l_type = short(wylacznie ? F_WRLCK : F_RDLCK);
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 1;
    if (::fcntl(fd, F_OFD_SETLK, &fl) == 0)
        return true;
    if (errno != EINVAL)
        return false;
    return ::flock(fd, (wylacznie ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0;
}

QString PrawdziwaSciezkaBazy(const QString& plikBazy)
{
    const QFileInfo fi(plikBazy);
    const QString kanoniczna = fi.canonicalFilePath();
    return kanoniczna.isEmpty() ? fi.absoluteFilePath() : kanoniczna;
}

void NadajPrawaBazy(int fd, const QString& plikBazy, bool folder)
{
    struct stat wzor {}, jest {};
    if (fd < 0 || ::stat(QFile::encodeName(plikBazy).constData(), &wzor) != 0 || ::fstat(fd, &jest) != 0)
        return;
    mode_t tryb = wzor.st_mode & 0666;
    if (folder)
        tryb |= (tryb & 0444) >> 2;
    // Only the owner (or root) may change them; another user's file keeps what its maker gave it.
    // A failure leaves the file as it was made; a station that then cannot open it is told so by its rights.
    if ((jest.st_mode & 07777) != tryb && (jest.st_uid == ::geteuid() || ::geteuid() == 0) && ::fchmod(fd, tryb) != 0) {
    }
    // As SQLite does for the journal: a root process gives the file to the database's owner, so that the
    // stations of that user can use it; others cannot give files away, the group may still be theirs.
    if (::geteuid() == 0 && (jest.st_uid != wzor.st_uid || jest.st_gid != wzor.st_gid) &&
        ::fchown(fd, wzor.st_uid, wzor.st_gid) != 0) {
    } else if (::geteuid() != 0 && jest.st_gid != wzor.st_gid && ::fchown(fd, uid_t(-1), wzor.st_gid) != 0) {
    }
}

void NadajPrawaBazy(const QString& sciezka, const QString& plikBazy)
{
    const int fd = ::open(QFile::encodeName(sciezka).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st {};
    NadajPrawaBazy(fd, plikBazy, ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode));
    ::close(fd);
}

QString ZnacznikBazy::PlikZnacznika(const QString& plikBazy) { return plikBazy + QStringLiteral("-stanowiska"); }

QString ZnacznikBazy::OpisNiepowodzenia() const
{
    if (m_plikBezPraw.isEmpty())
        return QStringLiteral("Nie można utworzyć pliku znacznika obok bazy danych: ") +
               QDir::toNativeSeparators(m_plikNieutworzony);
    struct stat st {};
    QString prawa = QStringLiteral("?");
    if (::stat(QFile::encodeName(m_plikBezPraw).constData(), &st) == 0) {
        static const char kZnaki[] = "rwxrwxrwx";
        prawa.clear();
        for (int i = 0; i < 9; ++i)
            prawa += (st.st_mode & (0400 >> i)) ? QLatin1Char(kZnaki[i]) : QLatin1Char('-');
        prawa += QStringLiteral(", właściciel %1, grupa %2").arg(st.st_uid).arg(st.st_gid);
    }
    return QStringLiteral("Brak uprawnień do pliku znacznika stanowisk [%1] (prawa: %2): ten użytkownik systemu nie "
                          "może go otworzyć, więc nie może pracować na bazie danych razem z pozostałymi stanowiskami. "
                          "Nadaj temu plikowi takie prawa, właściciela i grupę, jakie ma plik bazy danych; dane nie "
                          "zostały zmienione.")
        .arg(QDir::toNativeSeparators(m_plikBezPraw), prawa);
}

bool ZnacznikBazy::Zajmij(const QString& plikBazy, bool wylacznie, int czekajMs, bool* zajety)
{
    Zwolnij();
    if (zajety)
        *zajety = false;
    m_plikBezPraw.clear();
    const QString prawdziwa = PrawdziwaSciezkaBazy(plikBazy);
    const QString plikZnacznika = PlikZnacznika(prawdziwa);
    m_plikNieutworzony = plikZnacznika;
    const QByteArray sciezka = QFile::encodeName(plikZnacznika);
    struct stat wzor {};
    const mode_t tryb = ::stat(QFile::encodeName(prawdziwa).constData(), &wzor) == 0 ? (wzor.st_mode & 0666) : 0600;
    for (int czekano = 0;;) {
        bool utworzony = true;
        int fd = ::open(sciezka.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, tryb);
        if (fd < 0 && errno == EEXIST) {
            utworzony = false;
            fd = ::open(sciezka.constData(), O_RDWR | O_CLOEXEC);
        }
        // Only a shared mark can do with reading: taking it alone needs the right to write.
        if (fd < 0 && !wylacznie && (errno == EACCES || errno == EROFS || errno == EPERM))
            fd = ::open(sciezka.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            const int bladOtwarcia = errno;
            // A folder nobody may write to: no station can replace the file there.
            const QByteArray folder = QFile::encodeName(QFileInfo(plikZnacznika).absolutePath());
            if (!wylacznie && ::access(folder.constData(), W_OK) != 0)
                return true;
            // The mark is there, but its rights keep this user out: waiting changes nothing, and it is no
            // restore under way.
            if (bladOtwarcia == EACCES || bladOtwarcia == EPERM) {
                struct stat st {};
                if (::lstat(sciezka.constData(), &st) == 0 && S_ISREG(st.st_mode) &&
                    ::faccessat(AT_FDCWD, sciezka.constData(), wylacznie ? (R_OK | W_OK) : R_OK, AT_EACCESS) != 0) {
                    m_plikBezPraw = plikZnacznika;
                    return false;
                }
            }
            // Else a passing state (on a network share a file being removed cannot be opened for a moment):
            // tried again within the wait, and never taken for the absence of other stations.
            if (bladOtwarcia != EACCES && bladOtwarcia != ENOENT && bladOtwarcia != EBUSY &&
                bladOtwarcia != ETXTBSY && bladOtwarcia != EEXIST)
                return false;
            if (czekano >= czekajMs) {
                if (zajety)
                    *zajety = true;
                return false;
            }
            ::usleep(50 * 1000);
            czekano += 50;
            continue;
        }
        // The mode asked for at the open is cut by the umask; the owner and group are the creator's.
        if (utworzony)
            NadajPrawaBazy(fd, prawdziwa);
        if (ZablokujPlik(fd, wylacznie)) {
            // A holder letting go removes the file: a mark on a file no longer under the name marks nothing.
            if (TenSamPlik(fd, sciezka)) {
                m_fd = fd;
                m_sciezka = sciezka;
                return true;
            }
            ::close(fd);
            continue;
        }
        const int blad = errno;
        ::close(fd);
        if (blad != EAGAIN && blad != EACCES && blad != EWOULDBLOCK)
            return false;
        if (czekano >= czekajMs) {
            if (zajety)
                *zajety = true;
            return false;
        }
        ::usleep(50 * 1000);
        czekano += 50;
    }
}

void ZnacznikBazy::Zwolnij()
{
    if (m_fd < 0)
        return;
    // The last holder (the one that can take it alone) removes the file, so that none is left beside the
    // database or its copies; whoever opened it meanwhile finds it gone and takes the new one.
    if (ZablokujPlik(m_fd, true) && TenSamPlik(m_fd, m_sciezka))
        ::unlink(m_sciezka.constData());
    ::close(m_fd);
    m_fd = -1;
    m_sciezka.clear();
}

QString OpisBleduBazy(sqlite3* db)
{
    if (!db)
        return QStringLiteral("brak połączenia z bazą danych");
    if (sqlite3_extended_errcode(db) == SQLITE_READONLY_DBMOVED)
        return TekstZastapionejBazy();
    switch (sqlite3_errcode(db) & 0xFF) {
    case SQLITE_NOTADB:
        return QStringLiteral("Plik bazy danych nie daje się odczytać hasłem, którym go otwarto: hasło bazy danych "
                              "zostało zmienione na innym stanowisku. Zmian nie zapisano. Zamknij program i uruchom "
                              "go ponownie z nowym hasłem.");
    case SQLITE_FULL:
        return QStringLiteral("Brak miejsca na dysku: zmian nie zapisano. Zwolnij miejsce na dysku z bazą danych "
                              "i ponów zapis.");
    case SQLITE_READONLY:
        return QStringLiteral("Plik bazy danych albo jego folder jest tylko do odczytu: zmian nie zapisano. "
                              "Nadaj prawo zapisu do pliku i folderu bazy danych.");
    case SQLITE_BUSY:
        return QStringLiteral("Baza danych jest zajęta przez inny program lub inne stanowisko: zmian nie zapisano. "
                              "Ponów zapis za chwilę.");
    case SQLITE_LOCKED:
        return QStringLiteral("Dane są zablokowane przez inne trwające działanie programu: zmian nie zapisano. "
                              "Ponów zapis za chwilę.");
    default:
        return QString::fromUtf8(sqlite3_errmsg(db));
    }
}

void UstawCzekanieNaBlokade(std::function<bool()> tura)
{
    Czekanie().watek = tura ? QThread::currentThread() : nullptr;
    Czekanie().tura = std::move(tura);
}

int CzasCzekaniaNaBlokadeMs() { return kBusyTimeoutMs; }

QString TekstZapisuWToku()
{
    return QStringLiteral("Trwa zapis, który czeka na inne stanowisko: tej zmiany nie zapisano. Ponów ją, gdy tamten "
                          "zapis się zakończy.");
}

int DbConnection::CzekajNaBlokade(void* polaczenie, int proba)
{
    const CzekanieNaBlokade& cz = Czekanie();
    if (!cz.tura || QThread::currentThread() != cz.watek.data())
        return CzekajJakSQLite(proba);
    // A statement begun at a turn (a timer's, a queued call's) does not start a wait inside the wait.
    if (t_wTurzeCzekania)
        return 0;
    sqlite3_sleep(kKrokCzekaniaMs);
    auto* c = static_cast<DbConnection*>(polaczenie);
    // SQLite runs nothing else of a connection inside its wait: what a turn runs (a timer's work, a queued call)
    // is refused on this connection until the wait is over.
    c->m_zapisCzeka = true;
    t_wTurzeCzekania = true;
    bool dalej = false;
    // Held by a copy: the turn may install another wait. Nothing may leave it through SQLite's frames.
    const std::function<bool()> tura = cz.tura;
    try {
        dalej = tura();
    } catch (...) {
        dalej = false;
    }
    t_wTurzeCzekania = false;
    c->m_zapisCzeka = false;
    // A statement refused at the turn left SQLite's count of this wait at "given up", and the waiting statement
    // would fail at its next try: the handler set again starts the count afresh.
    sqlite3_busy_handler(c->m_db, &DbConnection::CzekajNaBlokade, c);
    return dalej ? 1 : 0;
}

bool DbConnection::OdmowaWCzasieZapisu(QString* blad)
{
    if (!m_zapisCzeka)
        return false;
    UstawBlad(blad, TekstZapisuWToku());
    return true;
}

DbConnection::DbConnection() = default;

DbConnection::~DbConnection()
{
    Close();
    const auto kopia = m_uzytkownicy;
    for (DbUzytkownik* u : kopia)
        u->PolaczenieUsuwane();
}

bool DbConnection::UstawBlad(QString* blad, const QString& tekst)
{
    m_ostatniBlad = tekst;
    if (blad)
        *blad = tekst;
    return false;
}

QString DbConnection::CipherVersion()
{
    sqlite3* db = nullptr;
    QString w;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK)
        w = PierwszyTekst(db, "PRAGMA cipher_version");
    sqlite3_close(db);
    return w;
}

bool DbConnection::Open(const QString& plik, const QByteArray& klucz, bool utworz, QString* blad)
{
    Close();
    m_ostatniKod = SQLITE_ERROR;
    if (plik.isEmpty())
        return UstawBlad(blad, QStringLiteral("Nie podano pliku bazy danych."));
    const QString sciezka = QFileInfo(plik).absoluteFilePath();
    const bool istnieje = QFileInfo::exists(sciezka);
    // SQLite names the journal after the name it opens: every station opens the file by its real name, so
    // that all of them find one journal and one mark. A file of several names (hard links) cannot be
    // known by one, and is not used.
    const QString prawdziwa = PrawdziwaSciezkaBazy(sciezka);
    struct stat stPliku {};
    if (istnieje && ::stat(QFile::encodeName(prawdziwa).constData(), &stPliku) == 0 && S_ISREG(stPliku.st_mode) &&
        stPliku.st_nlink > 1) {
        m_ostatniKod = SQLITE_CANTOPEN;
        return UstawBlad(blad, TekstBazyZDowiazaniami(sciezka));
    }
    if (!istnieje && !utworz)
        return UstawBlad(blad, QStringLiteral("Plik bazy danych nie istnieje: ") + sciezka);
    bool nowy = false;
    if (!istnieje) {
        if (!UtworzPrywatnyPlik(sciezka))
            return UstawBlad(blad, QStringLiteral("Nie można utworzyć pliku bazy danych: ") + sciezka);
        nowy = true;
    }
    auto porazka = [&](const QString& tekst) {
        if (m_db)
            sqlite3_close_v2(m_db);
        m_db = nullptr;
        if (nowy)
            QFile::remove(sciezka);
        m_znacznik.Zwolnij();
        return UstawBlad(blad, tekst);
    };

    // The station's mark first: while a restore or an encryption replaces the file, it waits for it.
    bool zajety = false;
    if (!m_znacznik.Zajmij(sciezka, false, kBusyTimeoutMs, &zajety)) {
        m_ostatniKod = zajety ? SQLITE_BUSY : SQLITE_CANTOPEN;
        return porazka(zajety ? QStringLiteral("Baza danych jest właśnie odtwarzana z kopii lub szyfrowana na innym "
                                               "stanowisku. Spróbuj ponownie za chwilę.")
                              : m_znacznik.OpisNiepowodzenia());
    }

    sqlite3* db = nullptr;
    // A connection is used by one thread at a time (a worker opens its own), so SQLite's per-call mutex
    // only costs: every column read of a long row took and released it.
    const int flagi = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (utworz ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(QFile::encodeName(istnieje ? prawdziwa : sciezka).constData(), &db, flagi, VfsStacji());
    m_db = db;
    if (rc != SQLITE_OK)
        return porazka(QStringLiteral("Nie można otworzyć bazy danych: ") + Komunikat(db));
    sqlite3_extended_result_codes(db, 1);

    if (!klucz.isEmpty() && sqlite3_key(db, klucz.constData(), int(klucz.size())) != SQLITE_OK)
        return porazka(QStringLiteral("Nie można ustawić klucza bazy danych."));
    if (PierwszyTekst(db, "PRAGMA cipher_version").isEmpty())
        return porazka(QStringLiteral("Biblioteka bazy danych nie obsługuje szyfrowania."));
    if (!klucz.isEmpty()) {
        QString e;
        for (const char* p : kParametrySzyfru)
            if (!WykonajProste(db, p, &e))
                return porazka(QStringLiteral("Nie można ustawić parametrów szyfrowania: ") + e);
    }
    sqlite3_busy_handler(db, &DbConnection::CzekajNaBlokade, this);
    if (!ZarejestrujFunkcjeSql(db))
        return porazka(QStringLiteral("Nie można zarejestrować funkcji SQL: ") + Komunikat(db));

    // The key is right only when the schema can be read.
    {
        sqlite3_stmt* st = nullptr;
        int r = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &st, nullptr);
        if (r == SQLITE_OK)
            r = sqlite3_step(st);
        sqlite3_finalize(st);
        if (r != SQLITE_ROW) {
            m_ostatniKod = r & 0xFF;
            if ((r & 0xFF) == SQLITE_NOTADB)
                return porazka(QStringLiteral("Niepoprawne hasło bazy danych albo plik nie jest bazą danych."));
            return porazka(QStringLiteral("Nie można odczytać bazy danych: ") + Komunikat(db));
        }
    }
    QString e;
    // Every page read from an encrypted file is decrypted and checked: a page cache large enough for an
    // office's whole file (pages are 1 KiB) keeps long lists from paying that again and again.
    if (!WykonajProste(db, "PRAGMA cache_size = -65536", &e) ||
        !WykonajProste(db, "PRAGMA foreign_keys = ON", &e) ||
        PierwszyTekst(db, "PRAGMA journal_mode = DELETE").compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0 ||
        !WykonajProste(db, "PRAGMA synchronous = FULL", &e))
        return porazka(QStringLiteral("Nie można ustawić trybu pracy bazy danych: ") + (e.isEmpty() ? Komunikat(db) : e));

    m_plik = sciezka;
    m_klucz = klucz;
    m_ostatniBlad.clear();
    m_ostatniKod = 0;
    return true;
}

void DbConnection::ZwolnijPamiecPolecen()
{
    for (sqlite3_stmt* st : std::as_const(m_polecenia))
        sqlite3_finalize(st);
    m_polecenia.clear();
}

void DbConnection::Close()
{
    // The reading connection beside this one reads this file with this key: a file opened next, or the same
    // one changed meanwhile (restored from a copy, its key changed), gets a new one.
    ZamknijPolaczenieObok();
    if (!m_db)
        return;
    const auto kopia = m_uzytkownicy;
    for (DbUzytkownik* u : kopia)
        u->PolaczenieZamykane();
    ZwolnijPamiecPolecen();
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_znacznik.Zwolnij();
    m_plik.clear();
    m_klucz.fill('\0');
    m_klucz.clear();
    m_poziomZapisu = 0;
}

bool DbConnection::Connected() const { return m_db != nullptr; }
QString DbConnection::FileName() const { return m_plik; }
QByteArray DbConnection::Key() const { return m_klucz; }
sqlite3* DbConnection::Handle() const { return m_db; }
qint64 DbConnection::LastInsertId() const { return m_db ? sqlite3_last_insert_rowid(m_db) : 0; }
int DbConnection::Changes() const { return m_db ? sqlite3_changes(m_db) : 0; }
QString DbConnection::LastError() const { return m_ostatniBlad; }
bool DbConnection::InTransaction() const { return m_db && !sqlite3_get_autocommit(m_db); }

bool DbConnection::Exec(const QString& sql, QString* blad)
{
    if (!m_db)
        return UstawBlad(blad, Komunikat(nullptr));
    if (OdmowaWCzasieZapisu(blad))
        return false;
    const QByteArray tekst = NormalizujJetSql(sql).toUtf8();
    const char* p = tekst.constData();
    while (p && *p) {
        sqlite3_stmt* st = nullptr;
        const char* ogon = nullptr;
        if (sqlite3_prepare_v2(m_db, p, -1, &st, &ogon) != SQLITE_OK)
            return UstawBlad(blad, Komunikat(m_db));
        p = ogon;
        if (!st)
            continue;  // white space or a comment
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) {
            const QString e = Komunikat(m_db);
            sqlite3_finalize(st);
            return UstawBlad(blad, e);
        }
        sqlite3_finalize(st);
    }
    return true;
}

namespace {
// Prepares exactly one statement with its parameters bound. Null (and the error) on failure.
sqlite3_stmt* PrzygotujJedno(sqlite3* db, const QString& sql, const QVariantList& params, QString& e)
{
    const QByteArray tekst = NormalizujJetSql(sql).toUtf8();
    sqlite3_stmt* st = nullptr;
    const char* ogon = nullptr;
    if (sqlite3_prepare_v2(db, tekst.constData(), int(tekst.size()), &st, &ogon) != SQLITE_OK) {
        e = Komunikat(db);
        return nullptr;
    }
    if (!st) {
        e = QStringLiteral("Puste polecenie SQL.");
        return nullptr;
    }
    if (ogon && !QByteArray(ogon).trimmed().replace(';', QByteArray()).trimmed().isEmpty()) {
        sqlite3_finalize(st);
        e = QStringLiteral("Oczekiwano jednego polecenia SQL.");
        return nullptr;
    }
    if (sqlite3_bind_parameter_count(st) != params.size()) {
        sqlite3_finalize(st);
        e = QStringLiteral("Liczba wartości (%1) nie zgadza się z liczbą parametrów polecenia (%2).")
                .arg(params.size())
                .arg(sqlite3_bind_parameter_count(st));
        return nullptr;
    }
    for (int i = 0; i < params.size(); ++i) {
        if (PowiazWartosc(st, i + 1, params.at(i)) != SQLITE_OK) {
            e = Komunikat(db);
            sqlite3_finalize(st);
            return nullptr;
        }
    }
    return st;
}
}  // namespace

bool DbConnection::Exec(const QString& sql, const QVariantList& params, QString* blad)
{
    if (!m_db)
        return UstawBlad(blad, Komunikat(nullptr));
    if (OdmowaWCzasieZapisu(blad))
        return false;
    QString e;
    sqlite3_stmt* st = PrzygotujJedno(m_db, sql, params, e);
    if (!st)
        return UstawBlad(blad, e);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        e = Komunikat(m_db);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        return UstawBlad(blad, e);
    return true;
}

QVariant DbConnection::Scalar(const QString& sql, const QVariantList& params, bool* ok)
{
    if (ok)
        *ok = false;
    if (!m_db) {
        UstawBlad(nullptr, Komunikat(nullptr));
        return {};
    }
    if (OdmowaWCzasieZapisu(nullptr))
        return {};
    QString e;
    sqlite3_stmt* st = PrzygotujJedno(m_db, sql, params, e);
    if (!st) {
        UstawBlad(nullptr, e);
        return {};
    }
    QVariant w;
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW)
        w = OdczytajKolumne(st, 0);
    else if (rc != SQLITE_DONE)
        UstawBlad(nullptr, Komunikat(m_db));
    sqlite3_finalize(st);
    if (ok)
        *ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
    return w;
}

bool DbConnection::Begin(QString* blad)
{
    if (!m_db)
        return UstawBlad(blad, Komunikat(nullptr));
    if (OdmowaWCzasieZapisu(blad))
        return false;
    QString e;
    if (!WykonajProste(m_db, "BEGIN IMMEDIATE", &e))
        return UstawBlad(blad, e);
    return true;
}

bool DbConnection::Commit(QString* blad)
{
    if (!m_db)
        return UstawBlad(blad, Komunikat(nullptr));
    if (OdmowaWCzasieZapisu(blad))
        return false;
    QString e;
    if (!WykonajProste(m_db, "COMMIT", &e))
        return UstawBlad(blad, e);
    return true;
}

bool DbConnection::Rollback()
{
    if (!m_db || sqlite3_get_autocommit(m_db) || OdmowaWCzasieZapisu(nullptr))
        return false;
    return WykonajProste(m_db, "ROLLBACK", nullptr);
}

bool DbConnection::Rekey(const QByteArray& nowyKlucz, QString* blad)
{
    if (!m_db)
        return UstawBlad(blad, Komunikat(nullptr));
    if (m_klucz.isEmpty())
        return UstawBlad(blad, QStringLiteral("Baza nie jest zaszyfrowana; użyj szyfrowania pliku."));
    if (nowyKlucz.isEmpty())
        return UstawBlad(blad, QStringLiteral("Nowe hasło bazy danych jest puste."));
    if (InTransaction())
        return UstawBlad(blad, QStringLiteral("Nie można zmienić hasła w trakcie transakcji."));
    if (sqlite3_rekey(m_db, nowyKlucz.constData(), int(nowyKlucz.size())) != SQLITE_OK)
        return UstawBlad(blad, QStringLiteral("Nie można zmienić hasła bazy danych: ") + Komunikat(m_db));
    m_klucz = nowyKlucz;
    // The kept reading connection has the old key, which reads no page of the file any more.
    ZamknijPolaczenieObok();
    return true;
}

std::shared_ptr<DrugiePolaczenie> DbConnection::PolaczenieObok() const
{
    if (!m_db)
        return nullptr;
    if (!m_obok)
        m_obok = std::make_shared<DrugiePolaczenie>(m_plik, m_klucz);
    return m_obok;
}

void DbConnection::ZamknijPolaczenieObok() { m_obok.reset(); }

bool DbConnection::TableExists(const QString& tabela)
{
    bool ok = false;
    const QVariant v = Scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type IN ('table','view') "
                                             "AND name = ? COLLATE NOCASE"),
                              {tabela}, &ok);
    return ok && v.toLongLong() > 0;
}

bool DbConnection::ColumnExists(const QString& tabela, const QString& kolumna)
{
    if (!m_db)
        return false;
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = ("PRAGMA table_info(" + Cytuj(tabela) + ")").toUtf8();
    if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
        return false;
    bool jest = false;
    while (!jest && sqlite3_step(st) == SQLITE_ROW) {
        const QString nazwa = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        jest = nazwa.compare(kolumna, Qt::CaseInsensitive) == 0;
    }
    sqlite3_finalize(st);
    return jest;
}

bool DbConnection::EncryptPlainFile(const QString& plainPath, const QString& encryptedPath,
                                    const QByteArray& klucz, QString* blad,
                                    const std::function<bool(QString* blad)>& podBlokada)
{
    auto porazka = [&](const QString& t) {
        if (blad)
            *blad = t;
        return false;
    };
    if (klucz.isEmpty())
        return porazka(QStringLiteral("Hasło bazy danych jest puste."));
    if (!QFileInfo::exists(plainPath))
        return porazka(QStringLiteral("Plik bazy danych nie istnieje: ") + plainPath);
    if (QFileInfo::exists(encryptedPath))
        return porazka(QStringLiteral("Plik docelowy już istnieje: ") + encryptedPath);

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(plainPath).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        const QString e = Komunikat(db);
        sqlite3_close(db);
        return porazka(QStringLiteral("Nie można otworzyć bazy danych: ") + e);
    }
    bool utworzony = false;
    auto koniec = [&](const QString& e) {
        sqlite3_close_v2(db);
        if (utworzony)
            QFile::remove(encryptedPath);
        return porazka(e);
    };
    if (PierwszyTekst(db, "PRAGMA cipher_version").isEmpty())
        return koniec(QStringLiteral("Biblioteka bazy danych nie obsługuje szyfrowania."));
    ZarejestrujFunkcjeSql(db);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    QString e;
    // In exclusive locking mode the lock of a write transaction stays until the connection closes: taken
    // before the export, it keeps every other writer (one without the stations' mark too) out until the end.
    // The lock is taken in the normal mode, which lets go of the file between two tries: in exclusive mode a
    // try that fails keeps its read lock, and a writer holding the write lock then waits for that read lock
    // while this waits for the writer, until one of them gives up.
    if (podBlokada && (!WykonajProste(db, "BEGIN EXCLUSIVE", &e) ||
                       !WykonajProste(db, "PRAGMA main.locking_mode = EXCLUSIVE", &e) ||
                       !WykonajProste(db, "COMMIT", &e)))
        return koniec(QStringLiteral("Nie można zablokować bazy danych do szyfrowania: ") + e);
    if (!WykonajProste(db, "SELECT count(*) FROM sqlite_master", &e))
        return koniec(QStringLiteral("Plik nie jest jawną bazą danych: ") + e);
    if (!UtworzPrywatnyPlik(encryptedPath))
        return koniec(QStringLiteral("Nie można utworzyć pliku: ") + encryptedPath);
    utworzony = true;
    for (const char* p : kDomyslneSzyfru)
        if (!WykonajProste(db, p, &e))
            return koniec(QStringLiteral("Nie można ustawić parametrów szyfrowania: ") + e);

    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "ATTACH DATABASE ?1 AS szyfrowana KEY ?2", -1, &st, nullptr) != SQLITE_OK)
        return koniec(Komunikat(db));
    const QByteArray cel = QFile::encodeName(QFileInfo(encryptedPath).absoluteFilePath());
    sqlite3_bind_text(st, 1, cel.constData(), int(cel.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(st, 2, klucz.constData(), int(klucz.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        return koniec(QStringLiteral("Nie można utworzyć zaszyfrowanej kopii: ") + Komunikat(db));
    const QString wersja = PierwszyTekst(db, "PRAGMA main.user_version");
    const QByteArray ustawWersje = "PRAGMA szyfrowana.user_version = " + QByteArray::number(wersja.toLongLong());
    if (!WykonajProste(db, "SELECT sqlcipher_export('szyfrowana')", &e) ||
        !WykonajProste(db, ustawWersje.constData(), &e) || !WykonajProste(db, "DETACH DATABASE szyfrowana", &e))
        return koniec(QStringLiteral("Nie można zaszyfrować bazy danych: ") + e);
    if (!podBlokada) {
        sqlite3_close_v2(db);
        db = nullptr;
    }

    // The copy must open with the key and the pinned parameters.
    {
        DbConnection proba;
        if (!proba.Open(encryptedPath, klucz, false, &e))
            return koniec(e);
    }
    if (podBlokada) {
        if (!podBlokada(&e))
            return koniec(e);
        sqlite3_close_v2(db);
    }
    return true;
}

sqlite3_stmt* DbConnection::CachedStatement(const QByteArray& sqlUtf8, QString* blad)
{
    if (!m_db) {
        UstawBlad(blad, Komunikat(nullptr));
        return nullptr;
    }
    if (OdmowaWCzasieZapisu(blad))
        return nullptr;
    if (sqlite3_stmt* st = m_polecenia.value(sqlUtf8))
        return st;
    if (m_polecenia.size() >= kLimitPolecen) {
        for (auto it = m_polecenia.begin(); it != m_polecenia.end();) {
            if (!sqlite3_stmt_busy(*it)) {
                sqlite3_finalize(*it);
                it = m_polecenia.erase(it);
            } else {
                ++it;
            }
        }
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(m_db, sqlUtf8.constData(), int(sqlUtf8.size()), &st, nullptr) != SQLITE_OK || !st) {
        UstawBlad(blad, st ? Komunikat(m_db) : (sqlite3_errcode(m_db) == SQLITE_OK ? QStringLiteral("Puste polecenie SQL.")
                                                                                  : Komunikat(m_db)));
        sqlite3_finalize(st);
        return nullptr;
    }
    m_polecenia.insert(sqlUtf8, st);
    return st;
}

void DbConnection::Zarejestruj(DbUzytkownik* u)
{
    if (std::find(m_uzytkownicy.begin(), m_uzytkownicy.end(), u) == m_uzytkownicy.end())
        m_uzytkownicy.push_back(u);
}

void DbConnection::Wyrejestruj(DbUzytkownik* u)
{
    m_uzytkownicy.erase(std::remove(m_uzytkownicy.begin(), m_uzytkownicy.end(), u), m_uzytkownicy.end());
}

// ---- DbTransaction ----

DbTransaction::DbTransaction(DbConnection& c) : m_c(c)
{
    if (!c.Connected())
        return;
    if (!c.InTransaction()) {
        m_rozpoczeta = c.Begin();
    } else {
        m_punkt = QStringLiteral("mir_punkt_%1").arg(c.PoziomZapisu() + 1);
        m_rozpoczeta = c.Exec(QStringLiteral("SAVEPOINT ") + m_punkt);
    }
    if (m_rozpoczeta)
        ++c.PoziomZapisu();
}

DbTransaction::~DbTransaction()
{
    if (!m_rozpoczeta || m_zakonczona)
        return;
    if (m_c.Connected()) {
        if (m_punkt.isEmpty()) {
            m_c.Rollback();
        } else {
            m_c.Exec(QStringLiteral("ROLLBACK TO ") + m_punkt);
            m_c.Exec(QStringLiteral("RELEASE ") + m_punkt);
        }
    }
    if (m_c.PoziomZapisu() > 0)
        --m_c.PoziomZapisu();
}

bool DbTransaction::Commit(QString* blad)
{
    if (!m_rozpoczeta) {
        if (blad)
            *blad = QStringLiteral("Transakcja nie została rozpoczęta.");
        return false;
    }
    if (m_zakonczona)
        return true;
    const bool ok = m_punkt.isEmpty() ? m_c.Commit(blad) : m_c.Exec(QStringLiteral("RELEASE ") + m_punkt, blad);
    if (ok) {
        m_zakonczona = true;
        if (m_c.PoziomZapisu() > 0)
            --m_c.PoziomZapisu();
    }
    return ok;
}

// ---- values ----

int PowiazWartosc(sqlite3_stmt* st, int i, const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return sqlite3_bind_null(st, i);
    switch (v.typeId()) {
    case QMetaType::Bool:
        return sqlite3_bind_int(st, i, v.toBool() ? -1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return sqlite3_bind_int64(st, i, v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(st, i, v.toDouble());
    case QMetaType::QString: {
        const QString s = v.toString();
        if (s.isNull())
            return sqlite3_bind_null(st, i);
        const QByteArray u = s.toUtf8();
        return sqlite3_bind_text(st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        return sqlite3_bind_blob(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::QDate: {
        const QByteArray u = DataNaIsoDzien(v.toDate()).toUtf8();
        return u.isEmpty() ? sqlite3_bind_null(st, i) : sqlite3_bind_text(st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::QDateTime: {
        const QByteArray u = DataCzasNaIso(v.toDateTime()).toUtf8();
        return u.isEmpty() ? sqlite3_bind_null(st, i) : sqlite3_bind_text(st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    default: {
        const QByteArray u = v.toString().toUtf8();
        return sqlite3_bind_text(st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    }
}

QVariant OdczytajKolumne(sqlite3_stmt* st, int k)
{
    switch (sqlite3_column_type(st, k)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(st, k)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, k));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, k)),
                                          sqlite3_column_bytes(st, k)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, k)), sqlite3_column_bytes(st, k)));
    default:
        return {};
    }
}

int KolumnyIndeksu(DbConnection& db, const char* indeks)
{
    sqlite3_stmt* s = nullptr;
    const QByteArray sql = QByteArray("PRAGMA index_info(") + indeks + ")";
    int n = 0;
    if (sqlite3_prepare_v2(db.Handle(), sql.constData(), -1, &s, nullptr) == SQLITE_OK)
        while (sqlite3_step(s) == SQLITE_ROW)
            ++n;
    sqlite3_finalize(s);
    return n;
}

bool UtworzIndeksZKolumnami(DbConnection& db, const char* nazwa, const char* tabela, const char* kolumny,
                            int liczbaKolumn, QString* blad)
{
    const QString utworz = QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2(%3)")
                               .arg(QLatin1String(nazwa), QLatin1String(tabela), QLatin1String(kolumny));
    const int jest = KolumnyIndeksu(db, nazwa);
    if (jest == 0 || jest == liczbaKolumn)
        return db.Exec(utworz, blad);
    DbTransaction t(db);
    return t.Started() && db.Exec(QStringLiteral("DROP INDEX %1").arg(QLatin1String(nazwa)), blad) &&
           db.Exec(utworz, blad) && t.Commit(blad);
}

}  // namespace mir
