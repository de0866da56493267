#pragma once
// What the import window writes: patients and visits from CSV files, and a patient with a visit and an
// attached document for each PDF file.
//
// The CSV imports write in batches, each inside one write transaction, every row in a savepoint of its own:
// a row that fails leaves nothing of itself, the rows stored before it stay, and a large file is not one
// disk sync per row. The rows already stored are committed before an error leaves these functions.
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

#include "patients/ImportCSV.h"

class TMirDM;

namespace mir {
class DbConnection;
}

namespace mir::import {

/// The operator name stored with every imported patient ("Adminstrator" as the program always wrote it).
QString OperatorImportu();
/// The work station marking visits imported from CSV files.
inline constexpr int kStanowiskoImportu = -99;
/// Rows written in one transaction before it is committed and the next begins.
inline constexpr int kWierszyWPartii = 2000;

struct LicznikiImportu {
    int rekordy = 0;
    int wstawione = 0;  ///< rows stored
    int odrzucone = 0;
};

/// How the patients import recognises a patient already stored: by PESEL only (rows without an
/// 11-character PESEL are skipped), or by PESEL and, for rows without one, by surname, first name, street
/// and town.
enum class Unikatowosc { Pesel = 0, PeselLubDane = 1 };

/// Called for each record of a preview with its values (and the PESEL's birth date, "" when the PESEL is
/// not valid); false ends the preview.
using PodgladPacjenta = std::function<bool(const WartosciPacjenta& w, const QString& dataUrodzenia)>;

struct WynikImportuPacjentow {
    LicznikiImportu liczniki;
    bool blad = false;      ///< a row failed to be stored; the import ended there
    QString peselBledu;     ///< that row's PESEL
    QString opisBledu;      ///< the database's reason
};

/// Imports (podglad empty) or previews the data lines (the first line is the header) split at `separator`.
/// A read failure (BrakPolaWiersza) leaves after the rows before it are committed.
WynikImportuPacjentow ImportujPacjentow(TMirDM& dm, const QStringList& linie, QChar separator,
                                        const PowiazaniaPacjenta& p, Unikatowosc u,
                                        const PodgladPacjenta& podglad = {});

/// Called for each record of a visits preview; false ends it.
using PodgladWizyty = std::function<bool(const WartosciWizyty& w)>;

struct WynikImportuWizyt {
    LicznikiImportu liczniki;
    /// Messages of a record that could not be read, in the order shown; the import ended there and no
    /// summary follows.
    QStringList bledy;
};

/// Imports (podglad empty) or previews the visits file's records (RekordWizyty) split at `separator`. A
/// record whose patient (by PESEL) is missing counts as rejected; a visit the database refuses is dropped
/// without a word and not counted as stored.
WynikImportuWizyt ImportujWizyty(TMirDM& dm, const QList<RekordWizyty>& rekordy, QChar separator,
                                 const PowiazaniaWizyty& p, const PodgladWizyty& podglad = {});

/// Deletes every visit imported from a CSV file (station -99). False with the reason when the delete fails.
bool UsunZaimportowaneWizyty(mir::DbConnection& db, QString* blad = nullptr);

/// One PDF file: a new patient named after the file, one visit of today at station `idStanowiska` named
/// `nazwaWizyty`, and the file copied into `folderDanych`'s "dokumentacja/" (under its own name, or the first
/// free "<name>_<n>" when that is taken) and attached to the visit as a document. All of it or nothing: on
/// any failure nothing stays in the database or the folder, and `komunikaty` gets what to show (nothing when
/// the copy failed: the caller names the file then). `ok` when the file was handled.
struct WynikPlikuPDF {
    bool ok = false;
    QStringList komunikaty;
    // Meaningful when `ok`: the stored rows and the copy's name in "dokumentacja/".
    int idPacjenta = -1;
    int idWizyty = -1;
    QString zapisanaNazwa;
};
WynikPlikuPDF ImportujPlikPDF(TMirDM& dm, const QString& folderDanych, const QString& nazwaPliku,
                              const QString& sciezka, int idStanowiska, const QString& nazwaWizyty,
                              const QDate& dzisiaj = QDate::currentDate());

/// Moves a file to `cel` without ever replacing a file there (also one that appears meanwhile). False
/// when the target exists or the move fails; the file then stays where it was.
bool PrzeniesBezZastepowania(const QString& zrodlo, const QString& cel);

}  // namespace mir::import
