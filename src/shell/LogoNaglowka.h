#pragma once
// The header picture of printouts, copied into the data folder by the settings window and by the
// work-station editor. The data folder also holds the database, the settings and the text files, so a
// copy must never take one of their names or replace a file the program did not make for the picture:
// only a file whose content is a picture is taken, under a picture's name, and a name that is taken by
// another file gets a number ("logo_1.jpg").
#include <QtCore/QString>

namespace mir {

/// Copies the picture `plik` into `folderDanych` (the copy for its owner only). Returns the file name
/// (without folder) now in the folder: the picture's own name, the name of the same picture already
/// lying there, or a numbered free name. "" when refused, with the Polish reason in `powod`.
QString KopiujLogo(const QString& plik, const QString& folderDanych, QString* powod = nullptr);

/// The message of a refused copy: "Nie można skopiować pliku\n[plik]\ndo folderu\n[folder]" and the reason.
QString KomunikatKopiiLogo(const QString& plik, const QString& folderDanych, const QString& powod);

}  // namespace mir
