#pragma once
// Zip backups of the data folder: packing the folder and unpacking a backup into it.
#include "data/util/Pliki.h"

#include "data/widgets/PasekPostepu.h"

#include <QtCore/QString>

#include <zip.h>

namespace mir {

class PytaniaIKomunikaty;

/// Receives the archive's progress and shows it on an optional bar, repainting at once
/// (the zip functions run on the UI thread and block it).
class MyZipProgressW {
public:
    PasekPostepu pasek;
    /// Percent done, 0..100.
    void ProcentWykonania(int procent);
    /// The archive has been written (or unpacked) completely.
    void KoniecZapisu();
};

/// Is there room in `folder`'s file system for `bajty` more bytes, with a margin for the file system's
/// own overhead? When not, false with the message for the user in `blad`.
bool MiejsceNaDysku(const QString& folder, quint64 bajty, QString& blad);

/// Writes `plikZip` as a new zip archive of every file of `folder` and its sub-folders, under
/// paths relative to `folder` (UTF-8 names). Files named *.zip, *.exe or *.cab directly in
/// `folder` (old backups and installers) are left out; in sub-folders they are patient documents
/// and go in. The archive appears only when written whole (an older file at `plikZip` stays
/// untouched on failure) and is readable by its owner only, also while being written (in a folder of
/// mode 0700 beside it). No message is shown.
bool SpakujFolder(QProgressBar* pasek, const QString& folder, const QString& plikZip);

/// The one check of a zip entry read from outside: `sciezka` := its safe path below the target folder, or
/// false with the reason in `blad` when the name could leave the folder (BezpiecznaSciezka), or the
/// entry is a link, a special file or encrypted. `st` comes from zip_stat_index.
bool WpisZipDozwolony(zip_t* za, const zip_stat_t& st, QString& sciezka, QString& blad);

/// Unpacks `plikZip` into `folder`, over the files there. A file that is not a zip archive gives
/// false without a message. An archive with a name that leaves the folder (SciezkaWFolderze), a link or
/// an encrypted entry is refused as a whole, and so is one whose declared sizes do not fit the free space
/// of the folder; an entry that grows past its declared size stops the unpacking. Everything is unpacked into a temporary folder inside
/// `folder` first and moved into place only when complete, so a damaged archive changes nothing.
/// Failures after opening show their reason through `komunikaty` (message boxes when null).
bool RozpakujArchiwum(QProgressBar* pasek, const QString& folder, const QString& plikZip,
                      PytaniaIKomunikaty* komunikaty = nullptr);

}  // namespace mir
