#pragma once
// The module launch of the start window without its windows: the data files offered for download before
// a launch, the values kept in the database that every launch reads and hands on, and the configuration
// window's service interface.
//
// Only data files are downloaded (HTTPS): the ICD-9 and ICD-10 classifications and the Polish spelling
// dictionary. The PDF and spell-checking libraries are system packages; nothing downloaded is ever run
// or loaded as code.
#include "shell/WartosciProgramu.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>

namespace mir {
class PlikIni;
}

/// The spelling dictionary file of the data folder (FolderDanych + "pl-dict.oxt"); set at every launch.
extern QString PlikSlownikaPisowni;
/// Base path (without ".aff"/".dic") of the system's Polish spelling dictionary (hunspell-pl), used when the
/// data folder holds no package; tests point it elsewhere.
extern QString SlownikSystemowyPisowni;
/// The spell checker's ignore list of the chosen station (FolderDanych + "ignoredList_" + id + ".txt").
extern QString PlikIgnorowanych;
/// The values kept in the database as the last launch read them.
extern WartosciProgramu WartosciUruchomienia;

namespace uslugi {

/// The configuration window (the stations and the values kept in the database).
class TFormStanowiska {
public:
    virtual ~TFormStanowiska() = default;
    /// Prepares the window before it is shown; the module launch passes -1 and false.
    virtual void Przygotuj(int idStanowiska, bool trybWyboru) = 0;
    virtual int ShowModal() = 0;
};

}  // namespace uslugi

namespace mir {

/// The configuration window main registers; null until then. A registered factory makes the window on
/// the first call.
uslugi::TFormStanowiska* OknoKonfiguracji();
void UstawOknoKonfiguracji(uslugi::TFormStanowiska* okno);
void UstawOknoKonfiguracji(std::function<uslugi::TFormStanowiska*()> fabryka);
/// Is a configuration window (or its factory) registered?
bool JestOknoKonfiguracji();

/// Section and key of the settings file naming the host of the download server.
inline constexpr char SekcjaSerweraPobierania[] = "Aktualizacja";
inline constexpr char KluczSerweraPobierania[] = "SerwerPobierania";

/// The host of the download server: `SerwerPobierania` of section `Aktualizacja` (a scheme or a trailing
/// '/' written there is dropped); "" when the key is missing or empty: no outside host is built in, and
/// nothing is downloaded until the office sets one.
QString SerwerPobierania(const PlikIni& plik);
QString SerwerPobierania();
/// "https://" + host + "/" + path: downloads always use HTTPS. "" when no host is set.
QString AdresPobierania(const QString& serwer, const QString& sciezka);

/// The kinds of helper file, each read (and checked) in its own way.
enum class RodzajPlikuPomocniczego { Pisownia, ICD9, ICD10 };

/// One data file looked for before a launch.
struct PlikPomocniczy {
    RodzajPlikuPomocniczego Rodzaj = RodzajPlikuPomocniczego::ICD10;
    QString Plik;     ///< full path in the data folder
    QString Pytanie;  ///< the question asked before downloading it
    QString Nazwa;    ///< the name the download's result message gives
    QString Sciezka;  ///< path on the download server
};

/// The data files in the order they are offered: spelling dictionary (only when the system has no Polish
/// dictionary either), ICD-9, ICD-10. Also sets PlikSlownikaPisowni.
QList<PlikPomocniczy> PlikiPomocnicze();

/// Copies FolderAplikacji + "/klasyfikacja/icd10_2022_02.txt", when it exists, over the data folder's
/// ICD-10 file. True when a copy was made.
bool SkopiujICD10ZKlasyfikacji();

/// Makes the values of a launch program-wide (WartosciUruchomienia, TylkoWizytyGrupy) and hands the rest
/// to the windows that use them when their subsystems are registered: the patient form (440), the
/// signing client (600, 610, 620, the tablet account of the settings, 630) and the document form (622,
/// 623).
void ZastosujWartosciProgramu(const WartosciProgramu& w);

/// "Zdarzenia Medyczne" or, with n at least 1, "Zdarzenia Medyczne [n]".
QString NapisZdarzenMedycznych(int n);

}  // namespace mir
