/*
 * Decides which paths and addresses the program may use and does the file work on them: containing
 * names in a folder, handing things to the desktop, reserving numbered names, copying, searching
 * and describing files. Stored names pass BezpiecznaSciezka, and SciezkaWFolderze adds the test
 * for links on the way. The openers judge their argument first and then all leave through
 * OtworzPrzezPulpit, whose handler is shared by the whole program. The folders in Foldery() are
 * shared too and must be filled before the functions that rely on them are called. Copies read one
 * open descriptor and write through ZapisPliku.
 */
#include "data/util/Pliki.h"
#include "data/util/OtworzZapisanyPlik.h"

#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/util/ZapisPliku.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QMimeDatabase>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtGui/QImageReader>

#include <QtCore/QSet>

#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mir {

// The object is made at the first call and handed out by reference, so a change made through it is
// seen by later callers.
FolderyProgramu& Foldery()
{
    static FolderyProgramu foldery;
    return foldery;
}

QString DolaczDoFolderu(const QString& folder, const QString& nazwa)
{
    // An empty folder leaves the name alone; adding the separator would turn "x" into "/x", a path
    // at the root.
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder + nazwa;
    return folder + QLatin1Char('/') + nazwa;
}

bool BezpiecznaSciezka(const QString& nazwa, QString& wynik)
{
    QString n = nazwa;
    n.replace(u'\\', u'/');
    // Tested after the separators are unified, so a name beginning with "\" is refused as absolute
    // too.
    if (n.startsWith(u'/') || n.startsWith(u':') || n.contains(QChar(0)))
        return false;
    // Only a colon in second place is refused: "C:x" fails, "ab:c" passes.
    if (n.size() >= 2 && n.at(1) == u':')
        return false;
    QStringList czesci;
    for (const QString& s : n.split(u'/', Qt::SkipEmptyParts)) {
        if (s == QLatin1String("."))
            continue;
        // A ".." is refused, not resolved, so "a/../b" fails although it would stay inside the
        // folder. `wynik` is left untouched on any refusal.
        if (s == QLatin1String(".."))
            return false;
        czesci << s;
    }
    wynik = czesci.join(u'/');
    return true;
}

bool SciezkaWFolderze(const QString& folder, const QString& nazwa, QString& pelna, QString* wzgledna)
{
    QString sciezka;
    if (folder.isEmpty() || !BezpiecznaSciezka(nazwa, sciezka))
        return false;
    // Joined as text: QDir::filePath would take a name Qt thinks absolute as it is.
    const QString baza = QDir::cleanPath(QDir(folder).absolutePath());
    // Walks down one segment at a time: for "a/b" it looks at base/a, then base/a/b. lstat judges
    // the entry itself and not its target, so a link that leads nowhere is caught as well. Links
    // in `folder` itself or above it are not looked at.
    QString droga = baza;
    for (const QString& c : sciezka.split(u'/', Qt::SkipEmptyParts)) {
        droga += u'/' + c;
        // A link below the folder could point anywhere; what does not exist yet is made by the caller.
        struct stat st;
        if (::lstat(QFile::encodeName(droga).constData(), &st) != 0)
            break;
        if (S_ISLNK(st.st_mode))
            return false;
    }
    // A name such as "." succeeds and yields the folder itself; a caller that needs a file has to
    // test `wzgledna` for being empty.
    pelna = sciezka.isEmpty() ? baza : baza + u'/' + sciezka;
    if (wzgledna)
        *wzgledna = sciezka;
    return true;
}

namespace {

std::function<bool(const QUrl&)>& OtwieraczPulpitu()
{
    static std::function<bool(const QUrl&)> o;
    return o;
}

// An installed handler replaces QDesktopServices, it does not run before it; its answer is what
// the openers return.
bool OtworzPrzezPulpit(const QUrl& url)
{
    return OtwieraczPulpitu() ? OtwieraczPulpitu()(url) : QDesktopServices::openUrl(url);
}

// True when `sciezka` lies in `folder` or below it; both are link-free absolute paths.
bool WFolderze(const QString& sciezka, const QString& folder)
{
    if (folder.isEmpty())
        return false;
    // A folder that does not exist has an empty canonical path, and then nothing counts as lying
    // in it.
    const QString f = QFileInfo(folder).canonicalFilePath();
    // The closing slash keeps "/dane2/x" from passing as part of "/dane". The folder itself does
    // not count as inside.
    return !f.isEmpty() && sciezka.startsWith(f.endsWith(u'/') ? f : f + u'/');
}

// What the desktop would run rather than show: programs, scripts, launchers, installers.
bool CzyUruchamialny(const QFileInfo& plik)
{
    static const QStringList kRozszerzenia = {
        QStringLiteral("desktop"), QStringLiteral("sh"),  QStringLiteral("bash"), QStringLiteral("py"),
        QStringLiteral("pl"),      QStringLiteral("rb"),  QStringLiteral("jar"),  QStringLiteral("exe"),
        QStringLiteral("com"),     QStringLiteral("bat"), QStringLiteral("cmd"),  QStringLiteral("msi"),
        QStringLiteral("vbs"),     QStringLiteral("js"),  QStringLiteral("ps1"),  QStringLiteral("lnk"),
        QStringLiteral("appimage"), QStringLiteral("run"), QStringLiteral("bin"), QStringLiteral("deb"),
        QStringLiteral("flatpakref"), QStringLiteral("scr"), QStringLiteral("pif"), QStringLiteral("hta"),
    };
    // One execute bit is enough, whether it belongs to the owner, the group or others.
    if (plik.permissions() & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther | QFile::ExeUser))
        return true;
    // Only the last suffix counts, in lower case: "list.txt.SH" is judged as "sh".
    if (kRozszerzenia.contains(plik.suffix().toLower()))
        return true;
    static const char* const kTypy[] = {
        "application/x-executable", "application/x-sharedlib", "application/x-shellscript",
        "application/x-desktop",    "application/x-ms-dos-executable", "application/x-msdownload",
        "text/x-python",            "text/x-perl", "application/x-perl", "text/javascript",
        "application/x-java-archive",
    };
    // The second net, for files whose suffix is not in the list. inherits also accepts types
    // derived from a listed one, so a subtype needs no entry of its own.
    const QMimeType typ = QMimeDatabase().mimeTypeForFile(plik);
    for (const char* t : kTypy)
        if (typ.inherits(QLatin1String(t)))
            return true;
    return false;
}

// Wildcard match as the old file search did it: '*' any run, '?' one character, letter case ignored.
bool PasujeWzorzec(QStringView nazwa, QStringView wzorzec)
{
    // `gwiazdka` is the last '*' met and `powrot` the place in the name where its run ends for
    // now. On a mismatch that star swallows one more character and matching resumes right after
    // it. With "*ab" and "aab", the first 'a' fits, the second fails against 'b', so the star
    // takes one character and "ab" then fits. Earlier stars never need another try, so no
    // recursion is needed.
    qsizetype n = 0, w = 0;
    qsizetype gwiazdka = -1, powrot = 0;
    while (n < nazwa.size()) {
        if (w < wzorzec.size() && wzorzec[w] == QLatin1Char('*')) {
            gwiazdka = w++;
            powrot = n;
        } else if (w < wzorzec.size() &&
                   (wzorzec[w] == QLatin1Char('?') || wzorzec[w].toCaseFolded() == nazwa[n].toCaseFolded())) {
            ++n;
            ++w;
        } else if (gwiazdka >= 0) {
            w = gwiazdka + 1;
            n = ++powrot;
        } else {
            return false;
        }
    }
    // Stars left at the end match an empty run, so "ab*" accepts "ab".
    while (w < wzorzec.size() && wzorzec[w] == QLatin1Char('*'))
        ++w;
    return w == wzorzec.size();
}

bool PasujeDoMaski(const QString& nazwa, const QString& maska)
{
    if (PasujeWzorzec(nazwa, maska))
        return true;
    // "name.*" also finds names without any extension ("*.*" finds every file).
    if (maska.endsWith(QLatin1String(".*")) && !nazwa.contains(QLatin1Char('.')))
        return PasujeWzorzec(nazwa, QStringView(maska).chopped(2));
    return false;
}

}  // namespace

void UstawOtwieraczPulpitu(std::function<bool(const QUrl& url)> otwieracz)
{
    OtwieraczPulpitu() = std::move(otwieracz);
}

void UstawOtwieraczStron(std::function<bool(const QString& adres)> otwieracz)
{
    // An empty function has to be passed on as empty: wrapped in the lambda it would look like a
    // set handler and throw when called.
    if (!otwieracz)
        UstawOtwieraczPulpitu(nullptr);
    else
        UstawOtwieraczPulpitu([o = std::move(otwieracz)](const QUrl& url) { return o(url.toString()); });
}

bool CzyAdresStrony(const QString& adres)
{
    // Outer spaces are dropped and the rest is parsed strictly. OtworzStroneWWW builds its URL in
    // the same way, so the address tested is the address opened; change both together.
    const QUrl url(adres.trimmed(), QUrl::StrictMode);
    const QString schemat = url.scheme().toLower();
    return url.isValid() && (schemat == QLatin1String("https") || schemat == QLatin1String("http"))
           && !url.host().isEmpty();
}

bool OtworzStroneWWW(const QString& adres, PytaniaIKomunikaty* komunikaty)
{
    // Anything but a web address would be handed to whatever program the desktop keeps for it.
    const bool otwarta =
        CzyAdresStrony(adres) && OtworzPrzezPulpit(QUrl(adres.trimmed(), QUrl::StrictMode));
    // A refused address and a desktop that could not open it end in the same message.
    if (!otwarta)
        KomunikatyLubOkienne(komunikaty).Pokaz(QStringLiteral("Nie można otworzyć strony internetowej:\n") + adres);
    return otwarta;
}

namespace {

// The link-free path of an absolute path that names a regular file the desktop would show rather than
// run; "" for anything else.
QString PlikDoPokazania(const QString& sciezka)
{
    // A relative path would depend on the current folder, so it is refused outright.
    if (!sciezka.startsWith(u'/'))
        return QString();
    const QFileInfo info(sciezka);
    // Empty when the file does not exist or a link leads nowhere.
    const QString prawdziwa = info.canonicalFilePath();
    if (prawdziwa.isEmpty())
        return QString();
    const QFileInfo cel(prawdziwa);
    // Both ends of a link are judged: "a.txt" pointing to "b.sh" is refused, and so is "a.sh"
    // pointing to "b.txt".
    if (!cel.isFile() || CzyUruchamialny(cel) || CzyUruchamialny(info))
        return QString();
    return prawdziwa;
}

}  // namespace

bool CzyPlikDoOtwarcia(const QString& sciezka)
{
    // BezpiecznaSciezka refuses absolute names, so it gets the path without its leading '/'. Only
    // its verdict is used; the rebuilt path is dropped.
    QString bezpieczna;
    // The name as given is judged, not only where it leads: ".." in a stored name is never honest.
    if (!sciezka.startsWith(u'/') || !BezpiecznaSciezka(sciezka.mid(1), bezpieczna))
        return false;
    const QString prawdziwa = PlikDoPokazania(sciezka);
    if (prawdziwa.isEmpty())
        return false;
    // Containment is tested on the resolved path, so a link inside the data folder that leads out
    // of it is refused.
    return WFolderze(prawdziwa, Foldery().FolderDanych) || WFolderze(prawdziwa, FolderProgramu());
}

bool OtworzPlikLubLink(const QString& sciezka, PytaniaIKomunikaty* komunikaty)
{
    // Addresses must be sorted out first, since CzyPlikDoOtwarcia refuses whatever does not begin
    // with '/'.
    if (sciezka.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || sciezka.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return OtworzStroneWWW(sciezka, komunikaty);
    if (!CzyPlikDoOtwarcia(sciezka)) {
        KomunikatyLubOkienne(komunikaty).Pokaz(
            QStringLiteral("Ze względów bezpieczeństwa plik nie zostanie otwarty:\n") + sciezka);
        return false;
    }
    return OtworzPrzezPulpit(QUrl::fromLocalFile(QFileInfo(sciezka).canonicalFilePath()));
}

bool OtworzZapisanyPlik(const QString& sciezka)
{
    // Unlike OtworzPlikLubLink there is no containment test here, because the file may lie outside
    // the program's own folders.
    const QString prawdziwa = PlikDoPokazania(sciezka);
    return !prawdziwa.isEmpty() && OtworzPrzezPulpit(QUrl::fromLocalFile(prawdziwa));
}

namespace {

/// The number n of a name "<rdzen>_<n>" or "<rdzen>_<n>.<anything>", or 0 for any other name.
int NumerWolnejNazwy(const QString& nazwa, const QString& przedrostek)
{
    if (!nazwa.startsWith(przedrostek))
        return 0;
    const QString reszta = nazwa.mid(przedrostek.size());
    // The first dot ends the number: "x_12.tar.gz" gives 12, while "x_12a.jpg" gives 0 because
    // "12a" is no number.
    const int kropka = reszta.indexOf(QLatin1Char('.'));
    const QString cyfry = kropka < 0 ? reszta : reszta.left(kropka);
    bool ok = false;
    const int n = cyfry.toInt(&ok);
    // "_01" is another name than "_1": only the number's own text counts.
    return ok && n > 0 && cyfry == QString::number(n) ? n : 0;
}

bool CzescNazwyPoprawna(const QString& s)
{
    // A separator would move the file to another folder, and a NUL would cut the name short in the
    // system call.
    return !s.contains(QLatin1Char('/')) && !s.contains(QLatin1Char('\\')) && !s.contains(QChar(0));
}

}  // namespace

QString UtworzWolnyPlik(const QString& folder, const QString& rdzen, const QString& rozszerzenie, QString* blad)
{
    auto porazka = [&](const QString& powod) {
        if (blad)
            *blad = powod;
        return QString();
    };
    if (folder.isEmpty() || rdzen.isEmpty() || !CzescNazwyPoprawna(rdzen) || !CzescNazwyPoprawna(rozszerzenie)
        || (!rozszerzenie.isEmpty() && !rozszerzenie.startsWith(QLatin1Char('.'))) || rdzen.startsWith(QLatin1Char('.')))
        return porazka(QStringLiteral("Niepoprawna nazwa pliku: ") + rdzen + rozszerzenie);
    // Threads of this program wait here; other programs and stations on the folder's lock below. A file
    // system without locks still never loses a file: the name is created exclusively.
    static std::mutex m;
    const std::lock_guard<std::mutex> g(m);
    const QByteArray sciezkaFolderu = QFile::encodeName(folder);
    // This descriptor serves twice: it carries the lock, and openat creates the name relative to
    // it. Closing it releases the lock, so it stays open until the name has been created.
    const int dfd = ::open(sciezkaFolderu.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0)
        return porazka(PowodBleduPliku(errno));
    ::flock(dfd, LOCK_EX);
    // Folders and hidden entries hold numbers too. With "x_1.jpg" and "x_3.png" present the set is
    // {1, 3} and the new file gets 2, so gaps are filled.
    QSet<int> zajete;
    const QString przedrostek = rdzen + QLatin1Char('_');
    for (const QString& nazwa :
         QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (const int n = NumerWolnejNazwy(nazwa, przedrostek))
            zajete.insert(n);
    QString wynik;
    int numerBledu = 0;
    for (int n = 1; n < 1000000; ++n) {
        if (zajete.contains(n))
            continue;
        const QString nazwa = przedrostek + QString::number(n) + rozszerzenie;
        // O_EXCL makes the call fail when the name exists, even as a link, so finding the name
        // free and taking it are one step.
        const int fd = ::openat(dfd, QFile::encodeName(nazwa).constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            wynik = nazwa;
            break;
        }
        // EEXIST means the name appeared after the listing, so the next number is tried. Any other
        // error, such as a full disk or missing rights, would most likely come back for each
        // number, so the search stops. errno is saved before close can change it.
        if (errno != EEXIST) {
            numerBledu = errno;
            break;
        }
    }
    ::close(dfd);
    // No saved error here means that the numbers ran out, which is reported as EEXIST.
    if (wynik.isEmpty())
        return porazka(PowodBleduPliku(numerBledu ? numerBledu : EEXIST));
    return wynik;
}

namespace {

// Owns an open descriptor and closes it on whichever return the function takes; -1 means there is
// nothing to close. Do not copy it, or the same descriptor would be closed twice.
struct Deskryptor {
    int fd = -1;
    ~Deskryptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

/// Every byte of the open source `fd` into `z` and the commit; false with the reason in `blad`.
bool PrzepiszDoPliku(int fd, const QString& zrodlo, ZapisPliku& z, qint64 najwiecej, QString* blad)
{
    // The unfinished target is abandoned on each failure, a failed Otworz included, before the
    // reason is passed on.
    const auto porazka = [&](const QString& powod) {
        z.Porzuc();
        if (blad)
            *blad = powod;
        return false;
    };
    if (!z.Otworz())
        return porazka(z.Blad());
    char bufor[64 * 1024];
    qint64 razem = 0;
    for (;;) {
        const ssize_t n = ::read(fd, bufor, sizeof bufor);
        // A signal can interrupt read before any data arrives; that is no fault of the file, so
        // the read is repeated.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return porazka(QStringLiteral("Nie można odczytać pliku\n[%1]\n%2").arg(zrodlo, PowodBleduPliku(errno)));
        if (n == 0)
            break;
        // Counts the bytes really read, so a file that grows during the copy still meets the
        // limit. With a limit of 100, exactly 100 bytes pass and 101 fail.
        razem += n;
        if (najwiecej > 0 && razem > najwiecej)
            return porazka(QStringLiteral("Nie można odczytać pliku\n[%1]\nPlik jest zbyt duży.").arg(zrodlo));
        if (!z.Pisz(bufor, n))
            return porazka(z.Blad());
    }
    // The copy counts as done only after this commit; its failure is reported like a failed write.
    if (!z.Zatwierdz())
        return porazka(z.Blad());
    return true;
}

}  // namespace

bool KopiujPlik(const QString& zrodlo, const QString& cel, bool zastap, QString* blad, qint64 najwiecej,
                bool* celIstnieje)
{
    // Cleared before the source is opened, so that a refused source cannot leave an old value with
    // the caller.
    if (celIstnieje)
        *celIstnieje = false;
    // The source comes first: when it is refused, the function returns before the target is dealt
    // with.
    Deskryptor we{OtworzDoOdczytu(zrodlo, true, najwiecej, blad)};
    if (we.fd < 0)
        return false;
    ZapisPliku z(cel, 0600, zastap);
    const bool ok = PrzepiszDoPliku(we.fd, zrodlo, z, najwiecej, blad);
    // Asked only after a failure, to let the caller tell a name already taken from other errors.
    if (!ok && celIstnieje)
        *celIstnieje = z.CelIstnieje();
    return ok;
}

QString KopiujDoWolnegoPliku(const QString& zrodlo, const QString& folder, const QString& rdzen,
                             const QString& rozszerzenie, QString* blad)
{
    // The source is opened and checked before a name is taken, and only that descriptor is read.
    Deskryptor we{OtworzDoOdczytu(zrodlo, true, 0, blad)};
    if (we.fd < 0)
        return QString();
    const QString nazwa = UtworzWolnyPlik(folder, rdzen, rozszerzenie, blad);
    if (nazwa.isEmpty())
        return QString();
    const QString cel = DolaczDoFolderu(folder, nazwa);
    // The reserved empty file is ours: the whole copy replaces it, and any failure gives the name back.
    ZapisPliku z(cel, 0600, true);
    if (!PrzepiszDoPliku(we.fd, zrodlo, z, 0, blad)) {
        // Left behind, the empty file would keep its number occupied, because UtworzWolnyPlik
        // skips numbers it finds in the folder.
        QFile::remove(cel);
        return QString();
    }
    return nazwa;
}

}  // namespace mir

QString FolderProgramu()
{
    const mir::FolderyProgramu& f = mir::Foldery();
    return f.TrybPrzenosny ? f.FolderDanych : f.FolderKonfiguracji;
}

using namespace mir;

QString PelnaSciezkaZalacznika(const QString& nazwa, int rodzaj, const QString& folderDanych)
{
    static const char* const kSchematy[] = {"http://", "https://", "ftp://"};
    // Links return before the folder test, so they work even while no data folder is set.
    for (const char* s : kSchematy)
        if (nazwa.startsWith(QLatin1String(s), Qt::CaseInsensitive))
            return nazwa;
    if (folderDanych.isEmpty() || nazwa.isEmpty())
        return QString();
    QString pelna, wzgledna;
    if (nazwa.contains(QLatin1Char('\\')) || nazwa.contains(QLatin1Char('/'))) {
        QString sciezka = nazwa;
        sciezka.replace(QLatin1Char('\\'), QLatin1Char('/'));
        // An absolute name is accepted only as a path into the data folder itself.
        if (sciezka.startsWith(QLatin1Char('/'))) {
            // cleanPath resolves ".." before the prefix is compared: with "/dane" as data folder,
            // "/dane/../etc/x" becomes "/etc/x" and fails. "/dane/zdjecia/a.jpg" is cut to
            // "zdjecia/a.jpg" and then meets the same check as a relative name.
            sciezka = QDir::cleanPath(sciezka);
            const QString baza = QDir::cleanPath(QDir(folderDanych).absolutePath()) + QLatin1Char('/');
            if (!sciezka.startsWith(baza))
                return QString();
            sciezka = sciezka.mid(baza.size());
        }
        if (!SciezkaWFolderze(folderDanych, sciezka, pelna, &wzgledna))
            return QString();
    } else {
        // Checked from the data folder down, so that a linked "zdjecia" is caught too.
        const QString podfolder = rodzaj == 1 ? QStringLiteral("zdjecia/") : QStringLiteral("dokumentacja/");
        QString sama;
        // The bare name is tested alone first. Joined to "zdjecia/", a "." would leave the
        // non-empty path "zdjecia", which the final test lets through, and a leading ':' would no
        // longer stand at the start.
        if (!BezpiecznaSciezka(nazwa, sama) || sama.isEmpty()
            || !SciezkaWFolderze(folderDanych, podfolder + sama, pelna, &wzgledna))
            return QString();
    }
    // A name of nothing but "." and separators names the folder itself, not a file in it.
    return wzgledna.isEmpty() ? QString() : pelna;
}

QString PelnaSciezkaZalacznika(const QString& nazwa, int rodzaj)
{
    return PelnaSciezkaZalacznika(nazwa, rodzaj, Foldery().FolderDanych);
}

void ZnajdzPliki(const QString& folder, QStringList* lista, const QString& maska, int& licznik)
{
    const QDir katalog(folder);
    if (!katalog.exists())
        return;
    // One listing serves both passes, so a folder's own files, in name order, come before those of
    // its sub-folders.
    const QFileInfoList wpisy =
        katalog.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    int ile = 0;
    for (const QFileInfo& w : wpisy) {
        // isDir follows links, so a link to a folder is not counted as a file here, and the second
        // loop does not enter it either.
        if (w.isDir() || !PasujeDoMaski(w.fileName(), maska))
            continue;
        ++ile;
        if (lista)
            lista->append(DolaczDoFolderu(folder, w.fileName()));
    }
    // Added to, not set: the recursion gathers its total here, and a caller wanting a fresh count
    // starts from 0.
    licznik += ile;
    for (const QFileInfo& w : wpisy) {
        // The mask limits the descent too: "*.jpg" enters a folder only if its own name ends in
        // ".jpg", while "*.*" enters all that are not links. Skipping links also prevents endless
        // loops.
        if (!w.isDir() || w.isSymLink() || !PasujeDoMaski(w.fileName(), maska))
            continue;
        ZnajdzPliki(DolaczDoFolderu(folder, w.fileName()) + QLatin1Char('/'), lista, maska, licznik);
    }
}

bool PobierzInfoPliku(const QString& sciezka, InfoPliku& info)
{
    const QFileInfo fi(sciezka);
    const QString nazwa = fi.fileName();
    // exists follows links, so a link that leads nowhere gives false. On false `info` keeps its
    // old content.
    if (sciezka.isEmpty() || nazwa == QLatin1String(".") || nazwa == QLatin1String("..") || !fi.exists() ||
        fi.isDir())
        return false;
    info.Nazwa = nazwa;
    info.Rozmiar = fi.size();
    info.TylkoDoOdczytu = !fi.isWritable();
    info.Ukryty = fi.isHidden();
    const QDateTime zmieniony = fi.lastModified();
    const QDateTime utworzony = fi.birthTime();
    info.Zmieniony = zmieniony.toUTC();
    info.Utworzony = (utworzony.isValid() ? utworzony : zmieniony).toUTC();
    info.Odczytany = fi.lastRead().toUTC();
    return true;
}

namespace mir {

QString NazwaStronyZleceniaWyrobow(int n)
{
    return QStringLiteral("zlecenie_wyroby_med_072023_%1.jpeg").arg(n);
}

QString PlikKlasyfikacji(const QString& nazwa, const QString& folderAplikacji, const QString& folderPlikow)
{
    const QString obok = DolaczDoFolderu(DolaczDoFolderu(folderAplikacji, QStringLiteral("klasyfikacja")), nazwa);
    // With an empty program folder `obok` would be relative and be looked up in the current
    // folder, hence the first test. The choice is made for each file, so pages may come from both
    // places.
    if (!folderAplikacji.isEmpty() && QFileInfo::exists(obok))
        return obok;
    return DolaczDoFolderu(DolaczDoFolderu(folderPlikow, QStringLiteral("klasyfikacja")), nazwa);
}

QString PlikKlasyfikacji(const QString& nazwa)
{
    return PlikKlasyfikacji(nazwa, QCoreApplication::applicationDirPath(), FolderProgramu());
}

bool WzorStronyA4(const QString& plik)
{
    if (plik.isEmpty())
        return false;
    QImageReader czytnik(plik);
    // An unknown size comes back as -1 by -1 and is caught by the width test below.
    const QSize rozmiar = czytnik.size();
    // Square and landscape pictures end here, and the height is certain to be above 0 for the
    // division.
    if (!czytnik.canRead() || rozmiar.width() <= 0 || rozmiar.height() <= rozmiar.width())
        return false;
    const double a4 = 210.0 / 297.0;
    const double proporcja = double(rozmiar.width()) / rozmiar.height();
    // 2480 x 3508 gives 0.7070 against 0.7071 and passes; 2550 x 3300 gives 0.7727, about 9 % off,
    // and is refused.
    return std::abs(proporcja / a4 - 1.0) <= 0.02;
}

}  // namespace mir
