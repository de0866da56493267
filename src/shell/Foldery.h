#pragma once
// Where the program keeps its files, worked out once at start:
// - configuration: ~/.config/vantiro/mirovel/ (QStandardPaths' generic configuration folder), holding
//   the settings file mirovel.ini and the layout file mirovel_sekcje.ini;
// - a portable copy: the program file is <copy>/Program/mirovel (a developer build may be
//   <copy>/Debug/mirovel) and mirovel.ini lies beside it; its data folder is the sibling
//   <copy>/BazaDanych/. A file blokada.loc beside the program cancels the portable mode, the
//   settings files staying beside the program;
// - data: the `Folder` key of [Baza], else ~/Documents/mirovel/dane/ when the database is already
//   there; the database file is mirovel.db, with the subfolders zdjecia and dokumentacja.
// ObliczFoldery is a pure function of its inputs; PrzygotujFoldery carries out what it decided.
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

namespace mir {

struct WejscieFolderow {
    QString PlikProgramu;               // full path of the running program file
    QString FolderKonfiguracjiSystemu;  // ~/.config
    QString FolderDokumentowSystemu;    // ~/Documents
    /// Does this file exist?
    std::function<bool(const QString&)> Istnieje;
    /// `Folder` of [Baza] in the given settings file ("" when missing or unreadable).
    std::function<QString(const QString& plikUstawien)> FolderZUstawien;
};

struct UkladFolderow {
    QString FolderAplikacji;     // without a trailing '/'
    QString FolderKonfiguracji;  // .../vantiro/mirovel/
    QString FolderDokumentow;    // the documents folder + '/'
    QString PlikUstawien;
    QString PlikSekcji;
    bool UstawieniaObokProgramu = false;  // mirovel.ini beside the program (with or without blokada.loc)
    bool TrybPrzenosny = false;
    bool ZlaNazwaPliku = false;  // portable copy under a wrong program-file name: the program ends
    QString FolderDanych;        // '/'-terminated, or "" when no database is known
    QString PlikBazy;            // FolderDanych + mirovel.db, or ""
    QString FolderStartowyBazy;  // first folder of the create/choose-database dialogs; set only
                                 // when the settings name no data folder
    QStringList FolderyDoUtworzenia;  // in order, each with its missing parents
    QString FolderDoUstawien;    // write `Folder` of [Baza] = this (database found at the default place)
    QString SzablonBazy;         // FolderAplikacji + "/baza/dbtemp"
    bool KopiujSzablon = false;  // portable copy without a database: the start window creates one from the
                                 // template, encrypted like every new database (never overwriting)
    bool BrakBazy = false;       // installed copy whose data folder has no database
};

UkladFolderow ObliczFoldery(const WejscieFolderow& we);
/// The inputs of this run: the program file, QStandardPaths' folders, the real file system.
WejscieFolderow WejscieSystemowe();

struct WynikFolderow {
    bool Zakoncz = false;    // wrong program-file name of a portable copy
    QStringList Komunikaty;  // texts for the start window to show, in order
};
/// Creates the folders (mode 0700), writes the found data folder into the settings, and sets the
/// program-wide folder variables (Globalne.h). The database of a portable copy (KopiujSzablon) is left to
/// the start window, which creates it as every new database is created.
/// Failures to create or write are ignored, as the defaults stand.
WynikFolderow PrzygotujFoldery(const UkladFolderow& uklad);

/// Creates a folder with every missing parent, each created one with mode 0700.
bool UtworzFolder(const QString& folder);

/// Deletes the files named "file_temp_*" (the temporary files of other parts) that this user owns,
/// directly in `folder` and in its "tempPDF" folder (links and deeper folders are left alone); a file
/// that cannot be deleted is skipped. An empty folder name deletes nothing. Returns how many were deleted.
int UsunPlikiTymczasowe(const QString& folder);

/// Texts of the start.
inline constexpr char KomunikatZlaNazwa[] = "Niepoprawna nazwa pliku [Exe] dla wersji mobilnej.";
inline constexpr char KomunikatNowaBaza[] = "Nowa baza danych została utworzona poprawnie.";
inline constexpr char KomunikatBrakPliku[] = "Brak pliku: ";

}  // namespace mir
