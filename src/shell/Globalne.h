#pragma once
// The program's names, version, folders and file paths, read everywhere; the start sequence
// (Foldery.h) fills the folders and paths once, database creation and change alter
// FolderDanych and PlikBazy later.
// Folders carry a trailing '/', FolderAplikacji excepted.
#include "data/util/Pliki.h"

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTime>

#include <array>

/// "Mirovel Lekarski"
extern QString NazwaProgramu;
/// "mirovel": base name of the settings, layout and database files.
extern QString KrotkaNazwa;
/// "5.34.0.0"
extern QString WersjaProgramu;
/// Folder of the program file, without a trailing '/'.
extern QString FolderAplikacji;
// FolderKonfiguracji, TrybPrzenosny and FolderDanych are the fields of mir::Foldery() (data/Pliki.h),
// which FolderProgramu() and the attachment paths read; these names are references to them, bound
// when the program's globals are initialised (do not use them from another global's initialiser).
/// Per-user configuration folder: ~/.config/vantiro/mirovel/
extern QString& FolderKonfiguracji;
/// The settings file (mirovel.ini) in FolderKonfiguracji, or beside the program.
extern QString PlikUstawien;
/// The layout file (mirovel_sekcje.ini), beside the settings file.
extern QString PlikSekcji;
/// The program runs as a portable copy (settings file beside it and no blokada.loc).
extern bool& TrybPrzenosny;
/// The data folder; empty when no database is known.
extern QString& FolderDanych;
/// FolderDanych + KrotkaNazwa + ".db"; empty when no database is known.
extern QString PlikBazy;
/// The English (Irish) patient variant; off at start, never stored.
extern bool WersjaIrlandzka;

/// The five built-in visit kinds: menu captions and default visit names, five entries each.
struct TRodzajeWizyt {
    QStringList Menu;
    QStringList Nazwy;
};
/// The visit kinds as the settings hold them (aliases of the members of `Ust`, Ustawienia.h).
extern TRodzajeWizyt& RodzajeWizyt;
/// Non-zero when visit kind n (index n - 1) is shown in the new-visit menu.
extern std::array<int, 5>& RodzajeWizytWlaczone;
/// "Wizyta", "Wizyta internistyczno-kardiologiczna", "Badanie ginekologiczne", "Zabieg kosmetyczny",
/// "Telekonsultacja medyczna".
QStringList WbudowaneRodzajeWizyt();

/// a minus b in days (day numbers with fractions).
double RoznicaDat(double a, double b);

// FolderProgramu() (data/Pliki.h): the user-files folder, FolderDanych in a portable copy, else
// FolderKonfiguracji.

// Formats of dates and numbers shown to the user: dates dd-mm-yyyy, times hh:nn, ',' before the
// decimals and a plain blank between thousands; no currency sign.
namespace mir {
inline constexpr char FormatDaty[] = "dd-MM-yyyy";
inline constexpr char FormatCzasu[] = "HH:mm";
inline constexpr char16_t SeparatorDziesietny = u',';
inline constexpr char16_t SeparatorTysiecy = u' ';

/// Polish locale for Qt's formatting (QLocale default) and for the C library, with LC_NUMERIC
/// kept at "C" so that numbers in files and SQL keep their '.'.
void UstawLokalizacje();
/// "dd-mm-yyyy"; an invalid date gives "".
QString DataNaTekst(const QDate& data);
/// "hh:nn"; an invalid time gives "".
QString CzasNaTekst(const QTime& czas);
/// A number with `miejsca` decimals, ',' before them and, when `grupuj`, blanks between thousands.
QString LiczbaNaTekst(double liczba, int miejsca, bool grupuj = true);
}  // namespace mir
