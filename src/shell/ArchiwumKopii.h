#pragma once
// Backups of the data folder and restores from them, without windows.
//
// A backup is one zip archive of the data folder. The database never goes in as the live file: it is
// copied into a snapshot of one moment (KopiujBaze), and the snapshot (encrypted with the same key) goes
// into the archive under the database's name. The database's journal files, old backups, CAB archives and
// program files lying directly in the data folder are left out, and so are the program's backups in its
// subfolders (named as backups are, or zip archives holding the database) and the work folders of this code
// at any depth; every other file goes in (patient documents of any type in the subfolders included).
//
// Each run works in a folder of its own (".mirovel-kopia-XXXXXX" beside the archive, ".mirovel-odtwarzanie-
// XXXXXX" in the data folder) holding a file it keeps locked while it lives. A run killed half way leaves its
// folder; the next backup or restore that meets it removes it once no process holds its lock (a folder of
// that exact name without the file, left by an older build, only when it is a day old).
//
// A restore unpacks a zip archive, or a CAB archive of the older program, into a work folder first,
// refusing names that leave the folder (SciezkaWFolderze). When the archive holds the database, it must
// open with one of the keys given (the current database plays no part: it may be damaged, missing or
// under a newer password) and pass PRAGMA integrity_check. Only then are the files swapped in, with the
// stations' mark of the current database taken alone (no other station has it open, even idle; see
// ZnacznikBazy) and the database held in SQLite's exclusive lock (no other program is inside it): each file the
// archive holds replaces the file of the same path (files it does not hold stay). Every replaced file
// is moved into a safety folder beside the data folder (never inside it), which stays afterwards; when
// a step of the swap fails, everything already swapped is put back, so the data folder is as it was.
//
// These functions run on any thread; progress goes to a callback.
#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <atomic>
#include <functional>

namespace mir {

/// Percent done, 0..100; called from the thread doing the work.
using PostepKopii = std::function<void(int procent)>;

/// "mirovel_kopia z dnia  dd-MM-yyyy HH-mm.zip" in `folder`; when that file exists, the first free
/// of "... (2).zip", "... (3).zip" ...
QString NazwaPlikuKopii(const QString& folder, const QDateTime& czas);

struct WynikKopii {
    bool Ok = false;
    QString Plik;  // the archive written
    QString Blad;  // the reason of a failure (never the key)
};

/// Writes the backup archive `plikZip` (which must not exist yet) of `folder`; `nazwaBazy` is the
/// database's file name in it (mirovel.db), copied by KopiujBaze with `klucz` when it exists.
/// The archive appears only when written whole, with mode 0600. Once `przerwij` is set (from any thread)
/// the work stops and leaves no file behind (Blad says it was stopped).
WynikKopii UtworzKopie(const QString& folder, const QString& plikZip, const QString& nazwaBazy,
                       const QByteArray& klucz, const PostepKopii& postep = {},
                       const std::atomic<bool>* przerwij = nullptr);

/// Copies the database `zrodlo` into the new file `cel` (the encrypted file byte for byte, so the copy opens with
/// `klucz`), while other connections use the source: a first pass reads the file as it is, a last pass holds the
/// file's shared lock and rewrites what changed meanwhile, so the copy is the file at one moment and other
/// stations' saves wait only for that last read (well within their busy timeout), never for a copy begun again.
/// The progress never goes back. `przerwij` as for UtworzKopie, heard between blocks of 64 KiB; no `cel` is
/// left then.
bool KopiujBaze(const QString& zrodlo, const QString& cel, const QByteArray& klucz, QString* blad = nullptr,
                const PostepKopii& postep = {}, const std::atomic<bool>* przerwij = nullptr);

/// The text of a backup stopped by the user.
QString TekstPrzerwanejKopii();

/// Does the database open with the key and pass PRAGMA integrity_check?
bool SprawdzBaze(const QString& plik, const QByteArray& klucz, QString* blad = nullptr);

enum class RodzajKopii { Zip, Cab };

/// The restore steps a backup file's name asks for, in order: CAB when its name contains ".cab", then zip
/// when it contains ".zip" (either in any letter case); none for other names.
QList<RodzajKopii> RodzajeKopii(const QString& plikKopii);

struct OpcjeOdtwarzania {
    QString NazwaBazy;  // the database's file name in the data folder (mirovel.db)
    QList<QByteArray> Klucze;  // passwords to try on the archive's database, in order
    /// How long to wait for other connections to leave the current database before giving up.
    int CzekanieNaBazeMs = 3000;
    PostepKopii Postep;
    /// Test seam: called before the n-th file (0-based) is swapped in; false makes that step fail.
    std::function<bool(int n, const QString& sciezka)> PrzedZamiana;
};

struct WynikOdtwarzania {
    bool Ok = false;
    bool ZleHaslo = false;  // the archive's database opens with none of the keys (nothing was changed)
    QString Blad;
    QStringList Pliki;           // the files restored, relative to the data folder
    QString FolderBezpieczenstwa;  // where the replaced files were kept ("" when none was replaced)
    /// Index in OpcjeOdtwarzania::Klucze of the password the archive's database opened with; -1 when the
    /// archive holds no database.
    int KluczKopii = -1;
};

/// Restores `plikKopii` of the given kind into `folder` (which must exist).
WynikOdtwarzania OdtworzKopie(const QString& plikKopii, RodzajKopii rodzaj, const QString& folder,
                              const OpcjeOdtwarzania& opcje);

/// One safety folder a restore left beside the data folder: `<data folder>_przed_odtworzeniem_<time>`.
struct KopiaBezpieczenstwa {
    QString Folder;  // full path
    QDateTime Czas;  // when the restore made it (read from its name)
};

/// The safety folders of restores into `folderDanych`, newest first. Only real folders whose name is the
/// data folder's name, "_przed_odtworzeniem_" and a time count; links and other names are left out.
QList<KopiaBezpieczenstwa> KopieBezpieczenstwa(const QString& folderDanych);

/// Removes the safety folder `folder` with everything in it. Only a folder KopieBezpieczenstwa lists for
/// `folderDanych` is removed; false with the reason otherwise, or when part of it stays.
bool UsunKopieBezpieczenstwa(const QString& folderDanych, const QString& folder, QString* blad = nullptr);

/// What the success message of a restore says besides "Dane zostały odtworzone!".
struct OpisOdtworzenia {
    QString FolderBezpieczenstwa;  // where the replaced files went ("" when nothing was replaced)
    int WczesniejszeKopie = 0;     // other safety folders of this data folder
    /// The restored database opens with the password it had when the backup was made, not with the one
    /// used until now.
    bool HasloZKopii = false;
    QString Haslo;  // with HasloZKopii: the password the restored database opens with, told to the user
    enum class Zapamietane {
        BezZmian,   // nothing to say about the remembered password
        Zmienione,  // it was replaced by the restored database's password
        Brak,       // no password is remembered (said only with HasloZKopii)
    } HasloZapamietane = Zapamietane::BezZmian;
};

/// The message shown after a successful restore.
QString KomunikatOdtworzenia(const OpisOdtworzenia& opis);

/// Unpacks a CAB archive into the empty folder `cel` (names checked as for zip); false with the reason.
bool RozpakujCab(const QString& plikCab, const QString& cel, QString* blad = nullptr, const PostepKopii& postep = {});

}  // namespace mir
