#pragma once
// Folders of the program, full paths of stored attachments, file search and file information.
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

class QUrl;

namespace mir {

class PytaniaIKomunikaty;

/// The folders and the portable flag that the start window fills before anything below is used.
/// Folder texts end with '/'.
struct FolderyProgramu {
    QString FolderDanych;        // the data folder
    QString FolderKonfiguracji;  // the per-user configuration folder
    bool TrybPrzenosny = false;  // portable copy: the user's working files live in the data folder
};

/// The program-wide instance.
FolderyProgramu& Foldery();

/// `folder` + `nazwa`, with one '/' between them.
QString DolaczDoFolderu(const QString& folder, const QString& nazwa);

/// The name's path below a folder with '/' separators ('\' counts as one), or false when the name could
/// reach outside it: absolute, drive-qualified ("C:"), beginning with ':' (Qt takes that for a resource
/// path), holding a NUL or a ".." segment. "." and empty segments are dropped; a name that is nothing
/// but those gives an empty path.
bool BezpiecznaSciezka(const QString& nazwa, QString& wynik);

/// The one containment check for every name that comes from outside (archive entries, stored attachment
/// names): `pelna` is the absolute `folder` + '/' + the name's safe path (`wzgledna` that path), or false
/// when the name fails BezpiecznaSciezka or an existing part of the path below `folder` is a link.
bool SciezkaWFolderze(const QString& folder, const QString& nazwa, QString& pelna, QString* wzgledna = nullptr);

/// Who hands a file or an address to the desktop: true when something took it. An empty function puts
/// back the desktop's own (QDesktopServices); tests set one that records. Everything the program hands
/// to the desktop goes through here.
void UstawOtwieraczPulpitu(std::function<bool(const QUrl& url)> otwieracz);

/// Who hands an address to the browser, as text; the same hand as UstawOtwieraczPulpitu.
void UstawOtwieraczStron(std::function<bool(const QString& adres)> otwieracz);

/// An http(s) address with a host: the only addresses the desktop is given.
bool CzyAdresStrony(const QString& adres);

/// Opens an http(s) page in the browser; any other address is refused. When nothing opens it (no browser
/// installed), says so with the address through `komunikaty` (message boxes when null). True when opened.
bool OtworzStroneWWW(const QString& adres, PytaniaIKomunikaty* komunikaty = nullptr);

/// True when `sciezka` may be handed to the desktop as a file: an absolute path without "..", naming a
/// regular file that no one may execute, that is no script nor desktop entry, and that lies (links
/// resolved) inside the data folder or the folder of the user's working files.
bool CzyPlikDoOtwarcia(const QString& sciezka);

/// The one opener of paths and links stored by the program or picked by the user: an http(s) address
/// goes to the browser (OtworzStroneWWW), a file passing CzyPlikDoOtwarcia to the desktop's program for
/// it. Anything else is not opened and its path is shown: "Ze względów bezpieczeństwa plik nie zostanie
/// otwarty:\n" + the path. True when something took it.
bool OtworzPlikLubLink(const QString& sciezka, PytaniaIKomunikaty* komunikaty = nullptr);

/// Makes a new empty file "<rdzen>_<n><rozszerzenie>" in `folder`, for its owner only (0600), n being the
/// first number from 1 that no file "<rdzen>_<n>" of any extension holds ("x_1.jpg" takes 1 for ".png"
/// too). The name is taken exclusively: never over an existing file, and two threads, programs or
/// stations on one folder never get one number (the folder is locked while it is searched). `rozszerzenie`
/// is "" or begins with '.'; neither part may hold a separator. The name without the folder, or "" with
/// the reason in `blad`.
QString UtworzWolnyPlik(const QString& folder, const QString& rdzen, const QString& rozszerzenie,
                        QString* blad = nullptr);

/// The file name of page `n` (1 to 5) of the medical-devices order's scanned form.
QString NazwaStronyZleceniaWyrobow(int n);
/// Where the page picture `nazwa` of an official form is read from: the "klasyfikacja" folder beside the
/// program when it holds the file, else the user-files folder's "klasyfikacja", where downloads go (the
/// program's folder is read-only once installed). The second path is given even when it does not exist.
QString PlikKlasyfikacji(const QString& nazwa, const QString& folderAplikacji, const QString& folderPlikow);
/// The same for the running program's folder and FolderProgramu().
QString PlikKlasyfikacji(const QString& nazwa);
/// Whether `plik` is a picture of A4 portrait proportions (within 2 %): the boxes of an official form
/// were measured on A4 scans and every page picture is stretched to the page, so any other picture would
/// put the data beside its fields.
bool WzorStronyA4(const QString& plik);

/// Copies the file `zrodlo` (left in place) to `cel`, whole or not at all (ZapisPliku, 0600; `zastap` false:
/// never over an existing file, `celIstnieje` then tells). The one way a file from outside the data folder
/// is copied: opened by OtworzDoOdczytu without following a link at its end, taken only when it is a regular
/// file (and not over `najwiecej` bytes when that is > 0), and read from that same descriptor, so a file
/// swapped for a link after a folder was listed is never read. False with the reason in `blad`.
bool KopiujPlik(const QString& zrodlo, const QString& cel, bool zastap, QString* blad = nullptr,
                qint64 najwiecej = 0, bool* celIstnieje = nullptr);

/// Copies `zrodlo` (left in place) as KopiujPlik does into a file made by UtworzWolnyPlik. The new name
/// without the folder, or "" with the reason in `blad` and nothing left behind.
QString KopiujDoWolnegoPliku(const QString& zrodlo, const QString& folder, const QString& rdzen,
                             const QString& rozszerzenie, QString* blad = nullptr);

}  // namespace mir

/// Folder of the user's working files (per-form lists, "file_temp_*" files, exports): the data folder in
/// a portable copy, else the configuration folder.
QString FolderProgramu();

/// Full path of a picture (kind 1, the data folder's "zdjecia/") or document (any other kind,
/// "dokumentacja/") name as stored in the database. A link (http://, https://, ftp://, any letter case)
/// comes back unchanged. A name that holds a path ('\' or '/') is taken relative to the data folder, or
/// as it is when absolute. Whatever the name, the path stays inside the data folder: a name that would
/// leave it ("..", another absolute path, a drive, a leading ':', a link on the way) gives "".
QString PelnaSciezkaZalacznika(const QString& nazwa, int rodzaj);
QString PelnaSciezkaZalacznika(const QString& nazwa, int rodzaj, const QString& folderDanych);

/// Counts every file under `folder` whose name matches `maska` (wildcards '*' and '?', any letter case,
/// "x.*" also matching "x"), in the folder and in the sub-folders whose names match the same mask, adds the
/// count to `licznik` and, when `lista` is given, appends each file's path. Linked folders are not entered.
void ZnajdzPliki(const QString& folder, QStringList* lista, const QString& maska, int& licznik);

/// What the program reads of a file's directory entry. Times are UTC; where the file system keeps no
/// creation time, `Utworzony` is the last change.
struct InfoPliku {
    QString Nazwa;           // name without the folder
    qint64 Rozmiar = 0;      // bytes
    bool TylkoDoOdczytu = false;
    bool Ukryty = false;
    QDateTime Utworzony;
    QDateTime Zmieniony;
    QDateTime Odczytany;
};

/// True, and `info` filled, when `sciezka` names an existing file that is not a folder.
bool PobierzInfoPliku(const QString& sciezka, InfoPliku& info);
