/*
 * Writes a file under a temporary name and moves it into place on commit, and reads whole files
 * through a descriptor checked after opening. Otworz creates the temporary file, Pisz appends to
 * it and Zatwierdz publishes it; the last two open it themselves if needed. A failed step goes
 * through Porazka, whose message turns Ok() false and so blocks later steps. ZapisLinii gathers
 * text in front of Pisz, and ZapiszPlikCaly runs the whole sequence for one byte array. On the
 * reading side CzytajPlikCaly relies on OtworzDoOdczytu for the checks and then reads to the end.
 */
#include "data/util/ZapisPliku.h"

#include "data/util/Cp1250.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <utility>

namespace mir {

namespace {

std::mutex& MutexHaka()
{
    static std::mutex m;
    return m;
}

std::function<void(const QString&, const QString&)>& Hak()
{
    static std::function<void(const QString&, const QString&)> hak;
    return hak;
}

/// A rename is only durable once the folder's entry is on the disk too. Some file systems cannot sync
/// a folder; that is no reason to call the write failed.
void SynchronizujFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

QString PowodBleduPliku(int numerBledu)
{
    switch (numerBledu) {
    case ENOSPC:
        return QStringLiteral("Brak miejsca na dysku.");
    case EDQUOT:
        return QStringLiteral("Przekroczony przydział miejsca na dysku.");
    case EFBIG:
        return QStringLiteral("Brak miejsca na dysku lub plik przekracza dopuszczalny rozmiar.");
    case EACCES:
    case EPERM:
        return QStringLiteral("Brak uprawnień do zapisu.");
    case EROFS:
        return QStringLiteral("Dysk jest tylko do odczytu.");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("Folder nie istnieje.");
    case EISDIR:
        return QStringLiteral("W miejscu pliku jest folder.");
    case EEXIST:
        return QStringLiteral("Plik o tej nazwie już istnieje.");
    case EIO:
        return QStringLiteral("Błąd zapisu na dysku.");
    case ENAMETOOLONG:
        return QStringLiteral("Nazwa pliku jest za długa.");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("Zbyt wiele otwartych plików.");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("Plik jest używany.");
    default:
        return QStringLiteral("Błąd systemu nr %1.").arg(numerBledu);
    }
}

QString KomunikatBleduZapisu(const QString& sciezka, const QString& powod)
{
    return QStringLiteral("Nie można zapisać pliku\n[") + sciezka + QStringLiteral("]\n") + powod;
}

ZapisPliku::ZapisPliku(const QString& sciezka, int uprawnienia, bool zastap)
    : sciezka_(sciezka), uprawnienia_(uprawnienia), zastap_(zastap)
{
}

ZapisPliku::~ZapisPliku()
{
    // An early return or exception in the caller also ends here, so an uncommitted temporary file
    // does not outlive its object.
    if (!zatwierdzony_)
        Porzuc();
}

bool ZapisPliku::Porazka(int numerBledu, const QString& opis)
{
    // Callers pass errno by value, so the close and unlink done below cannot change the reported
    // reason. The message always has fixed text in it, which matters because Ok() is simply an
    // empty blad_.
    powod_ = opis.isEmpty() ? PowodBleduPliku(numerBledu) : opis;
    blad_ = KomunikatBleduZapisu(sciezka_, powod_);
    UsunTymczasowy();
    return false;
}

void ZapisPliku::UsunTymczasowy()
{
    if (fd_ >= 0) {
        ::close(fd_);
        // Resetting the descriptor and the name makes a second call harmless: the destructor runs
        // this again after Porazka, and by then the number may belong to another open file.
        fd_ = -1;
    }
    if (!tymczasowa_.isEmpty()) {
        ::unlink(QFile::encodeName(tymczasowa_).constData());
        tymczasowa_.clear();
    }
}

void ZapisPliku::Porzuc()
{
    UsunTymczasowy();
}

bool ZapisPliku::Otworz()
{
    // A repeated call returns true while the temporary file is open. After a commit or a failure
    // it returns false instead of starting another file.
    if (fd_ >= 0 || zatwierdzony_ || !Ok())
        return Ok() && fd_ >= 0;
    if (sciezka_.isEmpty())
        return Porazka(ENOENT, QStringLiteral("Brak nazwy pliku."));
    docelowa_ = QFileInfo(sciezka_).absoluteFilePath();
    if (zastap_) {
        // Replacing a link would cut it off from the file it names; the file it names is replaced.
        const QFileInfo i(docelowa_);
        if (i.isSymLink()) {
            // exists() follows the link, and a dangling link has no canonical path, so its stated
            // target is used and the file is created there.
            const QString cel = i.exists() ? i.canonicalFilePath() : i.symLinkTarget();
            if (!cel.isEmpty())
                docelowa_ = cel;
        }
    }
    const QFileInfo cel(docelowa_);
    // A hidden name beside the target: the rename stays within one file system, and nobody takes
    // the half-written file for the real one.
    QByteArray wzor = QFile::encodeName(cel.absolutePath() + QStringLiteral("/.") + cel.fileName()) + ".XXXXXX";
    // mkostemp creates the file 0600 whatever the umask allows: no moment in which others could read it.
    fd_ = ::mkostemp(wzor.data(), O_CLOEXEC);
    if (fd_ < 0)
        return Porazka(errno);
    // mkostemp has put its chosen characters over the X's in the buffer: for /a/b.txt the name is
    // /a/.b.txt. and six more. It is stored only after success, so a failed creation leaves
    // nothing to unlink.
    tymczasowa_ = QFile::decodeName(wzor);
    int tryb = uprawnienia_;
    if (tryb == TrybIstniejacego) {
        struct stat st {};
        // The mask drops the file type and keeps the permission bits: 0100644 becomes 0644. If the
        // target cannot be examined, the mode is 0600.
        tryb = ::stat(QFile::encodeName(docelowa_).constData(), &st) == 0 ? int(st.st_mode & 07777) : 0600;
    }
    // The file already has mode 0600 from its creation, so only another mode needs setting.
    if (tryb != 0600 && ::fchmod(fd_, mode_t(tryb)) != 0)
        return Porazka(errno);
    return true;
}

bool ZapisPliku::Pisz(const char* dane, qint64 dlugosc)
{
    if (!Ok())
        return false;
    if (fd_ < 0 && !Otworz())
        return false;
    // write may take fewer bytes than offered, so the rest is offered again: if 4 of 10 are taken,
    // the next turn starts at byte 4 with 6 left. An interrupted call is repeated with nothing
    // advanced. A length of zero writes nothing and succeeds.
    while (dlugosc > 0) {
        const ssize_t n = ::write(fd_, dane, size_t(dlugosc));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return Porazka(errno);
        }
        // Zero sets no errno and would repeat for ever, so it is reported as a full disk.
        if (n == 0)
            return Porazka(ENOSPC);
        dane += n;
        dlugosc -= n;
    }
    return true;
}

bool ZapisPliku::Zatwierdz()
{
    if (!Ok())
        return false;
    // Committing without any earlier Pisz therefore produces an empty file.
    if (fd_ < 0 && !Otworz())
        return false;
    // This has to come before the rename; otherwise a power cut could leave the target's name on a
    // file whose data never reached the disk.
    if (::fsync(fd_) != 0)
        return Porazka(errno);
    // The member is cleared before closing, because Porazka would otherwise close the same number
    // a second time when close fails.
    const int fd = fd_;
    fd_ = -1;
    // close() can be where a network file system reports the failed write.
    if (::close(fd) != 0)
        return Porazka(errno);
    std::function<void(const QString&, const QString&)> hak;
    {
        // The hook is copied under the lock and called after its release, so a hook that replaces
        // or removes itself does not deadlock.
        std::lock_guard<std::mutex> blokada(MutexHaka());
        hak = Hak();
    }
    if (hak)
        hak(tymczasowa_, docelowa_);
    const QByteArray z = QFile::encodeName(tymczasowa_);
    const QByteArray na = QFile::encodeName(docelowa_);
    if (zastap_) {
        if (::rename(z.constData(), na.constData()) != 0)
            return Porazka(errno);
    } else {
        // link() never replaces: a name that is taken (even by a dangling link) fails here.
        if (::link(z.constData(), na.constData()) != 0) {
            const int e = errno;
            // Only a taken name sets this flag, which lets a caller tell it from other failures,
            // such as missing permissions.
            celIstnieje_ = e == EEXIST;
            return Porazka(e);
        }
        ::unlink(z.constData());
    }
    // The temporary name no longer belongs to this object, so it is forgotten before the
    // destructor could unlink it.
    tymczasowa_.clear();
    zatwierdzony_ = true;
    // The target is already in place here, so a folder that cannot be synced does not change the
    // result.
    SynchronizujFolder(QFile::encodeName(QFileInfo(docelowa_).absolutePath()));
    return true;
}

bool ZapisLinii::Linia(const QString& linia)
{
    bufor_ += linia;
    bufor_ += QLatin1String("\r\n");
    // The size is tested only after a whole line, so no line, nor a surrogate pair within it, is
    // split between two encodings. It counts UTF-16 units: 131072 of them take about 256 KiB in
    // memory.
    if (bufor_.size() >= 128 * 1024)
        return Oproznij();
    return ok_;
}

bool ZapisLinii::Oproznij()
{
    if (bufor_.isEmpty())
        return ok_;
    const QByteArray bajty = utf8_ ? bufor_.toUtf8() : NaCp1250(bufor_);
    // The buffer is emptied even after a failure, so lines added later do not pile up in memory;
    // ok_ stays false from then on.
    bufor_.clear();
    if (ok_ && !plik_.Pisz(bajty))
        ok_ = false;
    return ok_;
}

bool ZapiszPlikCaly(const QString& sciezka, const QByteArray& dane, QString* blad, int uprawnienia)
{
    ZapisPliku zapis(sciezka, uprawnienia);
    // The first step to fail stops the chain, and its message is copied out below while the writer
    // still exists.
    if (zapis.Otworz() && zapis.Pisz(dane) && zapis.Zatwierdz())
        return true;
    if (blad)
        *blad = zapis.Blad();
    return false;
}

void UstawHakPrzedZamiana(std::function<void(const QString&, const QString&)> hak)
{
    std::lock_guard<std::mutex> blokada(MutexHaka());
    Hak() = std::move(hak);
}

namespace {

QString PowodBleduOdczytu(int numerBledu)
{
    switch (numerBledu) {
    // When reading, a missing path means the file itself is absent, so the folder wording of
    // PowodBleduPliku would mislead. ELOOP is also what O_NOFOLLOW gives for a link. Other numbers
    // share the write texts.
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("Plik nie istnieje.");
    case EACCES:
    case EPERM:
        return QStringLiteral("Brak uprawnień do odczytu.");
    case ELOOP:
        return QStringLiteral("Plik jest dowiązaniem do innego miejsca i nie zostanie odczytany.");
    default:
        return PowodBleduPliku(numerBledu);
    }
}

QString TekstZbytDuzego(qint64 najwiecej)
{
    return QStringLiteral("Plik jest zbyt duży (ponad %1 MB).").arg(najwiecej / (1024 * 1024));
}

QString BladOdczytu(const QString& sciezka, const QString& powod)
{
    return QStringLiteral("Nie można odczytać pliku\n[%1]\n%2").arg(sciezka, powod);
}

}  // namespace

int OtworzDoOdczytu(const QString& sciezka, bool bezLinku, qint64 najwiecej, QString* blad)
{
    const auto porazka = [&](const QString& powod) {
        if (blad)
            *blad = BladOdczytu(sciezka, powod);
        return -1;
    };
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below anyway.
    const int fd = ::open(QFile::encodeName(sciezka).constData(),
                          O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (bezLinku ? O_NOFOLLOW : 0));
    if (fd < 0)
        return porazka(PowodBleduOdczytu(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // close may overwrite errno, so the fstat error is saved first.
        const int e = errno;
        ::close(fd);
        return porazka(PowodBleduOdczytu(e));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return porazka(S_ISDIR(st.st_mode) ? PowodBleduPliku(EISDIR) : QStringLiteral("To nie jest zwykły plik."));
    }
    // A limit of zero or less switches the size test off; a file exactly at the limit is accepted.
    if (najwiecej > 0 && st.st_size > najwiecej) {
        ::close(fd);
        return porazka(TekstZbytDuzego(najwiecej));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Reads on the returned descriptor block as usual, since O_NONBLOCK mattered only for the
    // opening.
    return fd;
}

bool CzytajPlikCaly(const QString& sciezka, QByteArray& dane, QString* blad)
{
    const int fd = OtworzDoOdczytu(sciezka, false, kNajwiekszyPlikCaly, blad);
    if (fd < 0)
        return false;
    QByteArray b;
    char bufor[64 * 1024];
    QString powod;
    // The loop leaves powod empty only at the end of the file. A read error or an exceeded limit
    // fills it, and the test after the close tells the two endings apart.
    for (;;) {
        const ssize_t n = ::read(fd, bufor, sizeof bufor);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            powod = PowodBleduOdczytu(errno);
            break;
        }
        if (n == 0)
            break;
        // A file that grows while it is read is held to the same limit.
        if (b.size() + n > kNajwiekszyPlikCaly) {
            powod = TekstZbytDuzego(kNajwiekszyPlikCaly);
            break;
        }
        b.append(bufor, n);
    }
    ::close(fd);
    if (!powod.isEmpty()) {
        if (blad)
            *blad = BladOdczytu(sciezka, powod);
        return false;
    }
    // The caller's array is assigned only here, so a failed read leaves its earlier content
    // untouched.
    dane = std::move(b);
    return true;
}

}  // namespace mir
