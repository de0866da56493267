/*
 * Packs a folder into a zip and unpacks one over a target folder through libzip, in both cases
 * working in a temporary folder and renaming the result into place once the archive has been
 * written or read completely. Unpacking first builds a plan from the archive's directory, refusing
 * the whole archive for one forbidden entry, then resolves the final paths, weighs the free space,
 * and only then writes files. One byte counter runs through all the entries, so the progress bar
 * covers the archive as a whole.
 */
#include "data/net/Archiwum.h"

#include "data/widgets/PytaniaIKomunikaty.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QStorageInfo>
#include <QtCore/QTemporaryDir>

#include <sys/stat.h>
#include <zip.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace mir {

void MyZipProgressW::ProcentWykonania(int procent) { pasek.Ustaw(procent, true); }

void MyZipProgressW::KoniecZapisu() { pasek.Ustaw(100); }

namespace {

// Discards instead of closing: zip_discard frees the handle without writing changes, so an early
// return never commits a partly filled archive. zip_close frees the handle itself when it
// succeeds, after which the pointer has to be released from this owner.
struct ZamknijArchiwum {
    void operator()(zip_t* za) const { zip_discard(za); }
};
using Archiwum = std::unique_ptr<zip_t, ZamknijArchiwum>;

// Old backups and installers lie directly in the data folder; the same extensions deeper down are
// documents of patients and belong in the backup.
bool PominietyNaGorze(const QString& wzgledna)
{
    // The path is relative to the packed folder, so a slash means a deeper level: "setup.exe" is
    // left out, "jan/setup.exe" is kept.
    if (wzgledna.contains(u'/'))
        return false;
    return wzgledna.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive)
           || wzgledna.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)
           || wzgledna.endsWith(QLatin1String(".cab"), Qt::CaseInsensitive);
}

// `czesc` runs from 0.0 to 1.0 and the cast cuts the fraction off: 0.5 gives 50. `dane` is the
// pointer registered together with the callback, which must still be alive while zip_close runs.
void PostepZapisu(zip_t*, double czesc, void* dane)
{
    static_cast<MyZipProgressW*>(dane)->ProcentWykonania(int(czesc * 100.0));
}


}  // namespace

// Judges an entry from its directory data alone, before anything is written. On true `sciezka`
// holds the relative path to use; on false `blad` holds the message for the user.
bool WpisZipDozwolony(zip_t* za, const zip_stat_t& st, QString& sciezka, QString& blad)
{
    const QString nazwa = QString::fromUtf8(st.name);
    if (!BezpiecznaSciezka(nazwa, sciezka)) {
        blad = QStringLiteral("Archiwum zawiera niedozwoloną nazwę pliku: %1").arg(nazwa);
        return false;
    }
    zip_uint8_t system = 0;
    zip_uint32_t atrybuty = 0;
    // The upper 16 bits hold a Unix file mode only when the entry says it was made on Unix;
    // elsewhere they mean something else, so the type test is left out.
    if (zip_file_get_external_attributes(za, st.index, 0, &system, &atrybuty) == 0 && system == ZIP_OPSYS_UNIX) {
        const unsigned rodzaj = (atrybuty >> 16) & S_IFMT;
        // Type 0 means the packing program recorded none, and such an entry passes. A symbolic
        // link has mode 0xA1FF, whose type bits are 0xA000, neither file nor directory, and is
        // refused.
        if (rodzaj != 0 && rodzaj != S_IFREG && rodzaj != S_IFDIR) {
            blad = QStringLiteral("Archiwum zawiera dowiązanie lub plik specjalny: %1").arg(nazwa);
            return false;
        }
    }
    // The method field means something only when its valid bit is set. No password is given to
    // libzip here, so an encrypted entry could not be read; it is refused before the unpacking
    // starts.
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
        blad = QStringLiteral("Archiwum zawiera zaszyfrowany plik: %1").arg(nazwa);
        return false;
    }
    return true;
}

namespace {

// One entry to unpack. `cel` stays empty while the plan is built and is filled by RozpakujArchiwum
// once the target folder is known.
struct Wpis {
    zip_uint64_t indeks = 0;
    QString sciezka;  // relative, '/'-separated
    QString cel;      // the final path in the target folder
    bool katalog = false;
    // The size the archive declares; it counts towards the space needed and is then the exact
    // number of bytes the entry must deliver.
    zip_uint64_t rozmiar = 0;
    time_t czas = 0;
};

// Reads only the archive's directory, with one plan item for each distinct path. `razem` is summed
// after the loop, so an entry replaced by a later one of the same name is not counted.
bool PlanRozpakowania(zip_t* za, std::vector<Wpis>& plan, zip_uint64_t& razem, QString& blad)
{
    const zip_int64_t liczba = zip_get_num_entries(za, 0);
    QHash<QString, size_t> gdzie;
    razem = 0;
    for (zip_int64_t i = 0; i < liczba; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
            blad = QStringLiteral("Błąd odczytu archiwum: %1").arg(QString::fromUtf8(zip_strerror(za)));
            return false;
        }
        const QString nazwa = QString::fromUtf8(st.name);
        Wpis w;
        w.indeks = zip_uint64_t(i);
        if (!WpisZipDozwolony(za, st, w.sciezka, blad))
            return false;
        // A name that leaves no relative path has nothing to create.
        if (w.sciezka.isEmpty())
            continue;
        // Taken from the name as stored, where a trailing separator marks a directory; the
        // backslash is for archives written with Windows separators.
        w.katalog = nazwa.endsWith(u'/') || nazwa.endsWith(u'\\');
        // An entry without a declared size gets 0, so RozpakujWpis refuses it at its first byte of
        // content.
        w.rozmiar = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
        w.czas = (st.valid & ZIP_STAT_MTIME) ? st.mtime : 0;
        // A name given twice: the later entry wins, as it would when unpacked in order.
        if (const auto j = gdzie.constFind(w.sciezka); j != gdzie.cend()) {
            // The later entry takes the earlier one's place: a (10 B), b, a (30 B) gives the plan
            // a (30 B), b.
            plan[*j] = w;
        } else {
            // The size before push_back is the index the new item will have, so the insert has to
            // come first.
            gdzie.insert(w.sciezka, plan.size());
            plan.push_back(w);
        }
    }
    // Declared sizes come from the archive: a sum that would wrap round is as good as endless.
    for (const Wpis& w : plan)
        razem = razem + w.rozmiar < razem ? ~zip_uint64_t(0) : razem + w.rozmiar;
    // Once at its maximum the sum stays there: adding 5 wraps to 4, which is smaller, and the
    // maximum is set again.
    return true;
}

// Writes one entry to `cel`, here its path in the temporary folder and not `w.cel`. A half-written
// file is left behind on failure and goes away with that folder. `zrobione` carries on from the
// entries before.
bool RozpakujWpis(zip_t* za, const Wpis& w, const QString& cel, zip_uint64_t& zrobione, zip_uint64_t razem,
                  MyZipProgressW& postep, QString& blad)
{
    if (w.katalog) {
        if (!QDir().mkpath(cel)) {
            blad = QStringLiteral("Nie można utworzyć folderu: %1").arg(w.sciezka);
            return false;
        }
        return true;
    }
    // An archive need not list the parent folders of its files.
    if (!QDir().mkpath(QFileInfo(cel).absolutePath())) {
        blad = QStringLiteral("Nie można utworzyć folderu dla pliku: %1").arg(w.sciezka);
        return false;
    }
    QFile wyjscie(cel);
    // The file is created readable by its owner alone, and the later rename keeps that mode.
    if (!wyjscie.open(QIODevice::WriteOnly | QIODevice::Truncate, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        blad = QStringLiteral("Nie można zapisać pliku: %1").arg(w.sciezka);
        return false;
    }
    zip_file_t* wejscie = zip_fopen_index(za, w.indeks, 0);
    if (!wejscie) {
        blad = QStringLiteral("Błąd odczytu z archiwum (%1): %2").arg(w.sciezka, QString::fromUtf8(zip_strerror(za)));
        return false;
    }
    std::vector<char> bufor(256 * 1024);
    zip_uint64_t przeczytane = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(wejscie, bufor.data(), bufor.size());
        if (n < 0) {
            blad = QStringLiteral("Błąd odczytu z archiwum (%1): %2")
                       .arg(w.sciezka, QString::fromUtf8(zip_file_strerror(wejscie)));
            zip_fclose(wejscie);
            return false;
        }
        if (n == 0)
            break;
        // The free space was weighed against the declared size; an entry may not grow past it.
        if (przeczytane + zip_uint64_t(n) > w.rozmiar) {
            blad = QStringLiteral("Plik %1 w archiwum jest większy, niż podaje archiwum (%2 B); archiwum jest "
                                  "uszkodzone lub spreparowane.")
                       .arg(w.sciezka)
                       .arg(w.rozmiar);
            zip_fclose(wejscie);
            return false;
        }
        if (wyjscie.write(bufor.data(), n) != n) {
            blad = QStringLiteral("Nie można zapisać pliku: %1").arg(w.sciezka);
            zip_fclose(wejscie);
            return false;
        }
        przeczytane += zip_uint64_t(n);
        zrobione += zip_uint64_t(n);
        // Multiplied before dividing, since the division is whole-number: 50 of 200 bytes gives
        // 25, not 0.
        if (razem > 0)
            postep.ProcentWykonania(int(zrobione * 100 / razem));
    }
    zip_fclose(wejscie);
    // Too few bytes is an error as well. QFile buffers its writes, so a full disk may show only at
    // the flush.
    if (przeczytane != w.rozmiar || !wyjscie.flush()) {
        blad = QStringLiteral("Błąd odczytu z archiwum (%1): niepełne dane").arg(w.sciezka);
        return false;
    }
    wyjscie.close();
    if (w.czas > 0)
        QFile(cel).setFileTime(QDateTime::fromSecsSinceEpoch(w.czas), QFileDevice::FileModificationTime);
    return true;
}

}  // namespace

// Returns false on failure without a message. An archive already at `plikZip` stays untouched
// until the final rename. `za` is declared after `praca`, so the handle is discarded before the
// work folder is deleted.
bool SpakujFolder(QProgressBar* pasek, const QString& folder, const QString& plikZip)
{
    const QDir baza(folder);
    if (folder.isEmpty() || !baza.exists() || plikZip.isEmpty())
        return false;
    // libzip writes its temporary file with the default mode: it is made in a folder of mode 0700 beside
    // the archive, from an empty file of mode 0600 whose mode libzip keeps.
    QTemporaryDir praca(QFileInfo(plikZip).absolutePath() + QStringLiteral("/.mirovel-zip-XXXXXX"));
    if (!praca.isValid())
        return false;
    const QString roboczy = praca.filePath(QStringLiteral("archiwum.zip"));
    {
        // The inner block closes the empty file before libzip opens it by name.
        QFile pusty(roboczy);
        if (!pusty.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return false;
    }
    int kod = 0;
    Archiwum za(zip_open(QFile::encodeName(roboczy).constData(), ZIP_CREATE | ZIP_TRUNCATE, &kod));
    if (!za)
        return false;

    MyZipProgressW postep;
    postep.pasek = PasekPostepu(pasek);
    postep.pasek.Zeruj();

    // The archive being replaced, and the work folder, may themselves lie inside the folder.
    const QString samo = QFileInfo(plikZip).canonicalFilePath();
    const QString pracaKanoniczna = QFileInfo(praca.path()).canonicalFilePath();
    QStringList katalogi, pliki;
    // Hidden files are packed, symbolic links are not; WpisZipDozwolony would refuse a link marked
    // as such on the way back.
    QDirIterator it(baza.absolutePath(),
                    QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo fi = it.fileInfo();
        const QString kanoniczna = fi.canonicalFilePath();
        // The slash is added so that a neighbour whose name merely begins the same is kept:
        // "/d/praca" is also a prefix of "/d/praca2/x".
        if (kanoniczna == pracaKanoniczna || kanoniczna.startsWith(pracaKanoniczna + u'/'))
            continue;
        const QString wzgledna = baza.relativeFilePath(fi.absoluteFilePath());
        // `samo` is empty when no archive exists at the destination yet, as a canonical path needs
        // an existing file; then there is nothing to leave out.
        if (fi.isDir())
            katalogi << wzgledna;
        else if (!PominietyNaGorze(wzgledna) && (samo.isEmpty() || kanoniczna != samo))
            pliki << wzgledna;
    }
    // Sorting puts a folder before its subfolders ("a" before "a/b") and makes the order
    // independent of how the file system lists them.
    katalogi.sort();
    pliki.sort();

    // Folders get entries of their own, so that empty ones come back too.
    for (const QString& k : std::as_const(katalogi))
        if (zip_dir_add(za.get(), k.toUtf8().constData(), ZIP_FL_ENC_UTF_8) < 0)
            return false;
    for (const QString& p : std::as_const(pliki)) {
        // Start 0 and length -1 take the whole file. Its content is read only in zip_close, so the
        // file must still be there then.
        zip_source_t* zrodlo = zip_source_file(za.get(), QFile::encodeName(baza.absoluteFilePath(p)).constData(), 0, -1);
        if (!zrodlo)
            return false;
        // libzip takes over the source only when the call succeeds; after a failure it still
        // belongs to this code and has to be freed here.
        if (zip_file_add(za.get(), p.toUtf8().constData(), zrodlo, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(zrodlo);
            return false;
        }
    }

    // Registered before zip_close because that call does the reading and compressing; 0.01 asks
    // for a report at each further percent.
    zip_register_progress_callback_with_state(za.get(), 0.01, PostepZapisu, nullptr, &postep);
    // libzip writes a temporary file and renames it over `roboczy` only when everything was read.
    if (zip_close(za.get()) != 0)
        return false;  // the deleter discards the half-made archive
    // The successful zip_close has freed the handle; without the release the deleter would free it
    // again.
    za.release();
    QFile::setPermissions(roboczy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    std::error_code ec;
    // The work folder lies beside the destination, so this is a rename within one folder tree that
    // replaces the old archive in one step. The error_code form reports failure without throwing.
    std::filesystem::rename(QFile::encodeName(roboczy).toStdString(), QFile::encodeName(plikZip).toStdString(), ec);
    if (ec)
        return false;
    postep.KoniecZapisu();
    return true;
}

// A file that is missing, empty or not openable as a zip gives false silently; from the plan
// onwards each failure is also shown to the user. Existing files with the same names are replaced,
// others in the target stay.
bool RozpakujArchiwum(QProgressBar* pasek, const QString& folder, const QString& plikZip,
                      PytaniaIKomunikaty* komunikaty)
{
    // libzip takes an empty file for an empty archive; for a restore that is no archive at all.
    const QFileInfo info(plikZip);
    if (!info.isFile() || info.size() == 0)
        return false;
    int kod = 0;
    Archiwum za(zip_open(QFile::encodeName(plikZip).constData(), ZIP_RDONLY, &kod));
    if (!za)
        return false;

    MyZipProgressW postep;
    postep.pasek = PasekPostepu(pasek);
    postep.pasek.Zeruj();

    QString blad;
    // Shows `blad` as it is at the time of the call, so each step has to fill it first.
    const auto niepowodzenie = [&] {
        KomunikatyLubOkienne(komunikaty).Pokaz(blad);
        return false;
    };

    std::vector<Wpis> plan;
    zip_uint64_t razem = 0;
    if (!PlanRozpakowania(za.get(), plan, razem, blad))
        return niepowodzenie();

    const QString cel = QDir(folder).absolutePath();
    if (!QDir().mkpath(cel)) {
        blad = QStringLiteral("Nie można utworzyć folderu: %1").arg(cel);
        return niepowodzenie();
    }
    // All final paths are settled before the first byte is written, so one path leading out of the
    // target refuses the whole archive.
    for (Wpis& w : plan) {
        if (!SciezkaWFolderze(cel, w.sciezka, w.cel)) {
            blad = QStringLiteral("Archiwum zawiera niedozwoloną nazwę pliku: %1").arg(w.sciezka);
            return niepowodzenie();
        }
    }
    if (!MiejsceNaDysku(cel, razem, blad))
        return niepowodzenie();
    // Inside the target, so that moving into place is a rename on the same file system.
    QTemporaryDir tymczasowy(cel + QStringLiteral("/.rozpakowanie-XXXXXX"));
    if (!tymczasowy.isValid()) {
        blad = QStringLiteral("Nie można utworzyć folderu tymczasowego w: %1").arg(cel);
        return niepowodzenie();
    }

    zip_uint64_t zrobione = 0;
    for (const Wpis& w : plan)
        if (!RozpakujWpis(za.get(), w, tymczasowy.path() + u'/' + w.sciezka, zrobione, razem, postep, blad))
            return niepowodzenie();

    // Starts only when every entry has been unpacked in full, so a damaged archive fails before
    // any existing file is replaced.
    for (const Wpis& w : plan) {
        const QString& docelowa = w.cel;
        if (w.katalog) {
            if (!QDir().mkpath(docelowa)) {
                blad = QStringLiteral("Nie można utworzyć folderu: %1").arg(w.sciezka);
                return niepowodzenie();
            }
            continue;
        }
        std::error_code ec;
        if (!QDir().mkpath(QFileInfo(docelowa).absolutePath())) {
            blad = QStringLiteral("Nie można utworzyć folderu dla pliku: %1").arg(w.sciezka);
            return niepowodzenie();
        }
        std::filesystem::rename(QFile::encodeName(tymczasowy.path() + u'/' + w.sciezka).toStdString(),
                                QFile::encodeName(docelowa).toStdString(), ec);
        if (ec) {
            blad = QStringLiteral("Nie można zapisać pliku: %1 (%2)").arg(w.sciezka, QString::fromStdString(ec.message()));
            return niepowodzenie();
        }
    }
    postep.KoniecZapisu();
    return true;
}

// True when the bytes fit or the disk cannot be queried; `blad` is set only on false.
bool MiejsceNaDysku(const QString& folder, quint64 bajty, QString& blad)
{
    QStorageInfo dysk(folder);
    dysk.refresh();
    if (!dysk.isValid())
        return true;  // nothing known: the writes themselves report a full disk
    const qint64 wolne = dysk.bytesAvailable();
    // Blocks, folders and a little left over for the rest of the system.
    constexpr quint64 kZapas = 64ull * 1024 * 1024;
    // A twentieth and the reserve are added: 1000 MB needs 1000 + 50 + 64 = 1114 MB. Sizes near
    // the top of the range become the maximum instead of wrapping to a small number, so the
    // endless sum from PlanRozpakowania never fits.
    const quint64 potrzebne = bajty > (~quint64(0) - kZapas) / 2 ? ~quint64(0) : bajty + bajty / 20 + kZapas;
    if (wolne >= 0 && potrzebne <= quint64(wolne))
        return true;
    const auto mb = [](quint64 b) { return QString::number(b / (1024 * 1024)); };
    blad = QStringLiteral("Za mało miejsca na dysku: rozpakowane pliki zajmą %1 MB, a wolne jest %2 MB. "
                          "Zwolnij miejsce na dysku i spróbuj ponownie.")
               .arg(mb(bajty), mb(quint64(qMax<qint64>(wolne, 0))));
    return false;
}

}  // namespace mir
