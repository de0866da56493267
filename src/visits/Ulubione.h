#pragma once
// The favourites of the dictionary dialog: the user's short list of codes per dictionary kind (5 ICD-10,
// 100 ICD-9; the laboratory-test dictionary keeps its ICD-9 favourites under kind 6), one file per kind in
// the data folder, per station when dictionaries are held per station.
//
// File: one code per line; read as UTF-8 with or without a byte-order mark and any line end; written as
// UTF-8 with a byte-order mark and CR LF, whole or not at all (data/ZapisPliku.h).
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace mir {

/// The lines of a UTF-8 text file (a byte-order mark is skipped; CR LF, LF and CR all end a line), without
/// their line ends; false when the file cannot be read.
bool CzytajLinieUtf8(const QString& plik, QStringList& linie);

/// `folderDanych` + "ulubione_" + kind (+ "_" + station when `naStanowisko`) + ".txt"; "" when the data
/// folder is empty (nothing is read or written then).
QString PlikUlubionych(const QString& folderDanych, int rodzaj, bool naStanowisko, int idStanowiska);

/// The list sorted without regard to case, blank lines and duplicates (any letter case) dropped.
QStringList UporzadkujUlubione(const QStringList& kody);
/// Adds `kod` unless it is there in any letter case; the list stays sorted.
void DodajDoUlubionych(QStringList& ulubione, const QString& kod);
/// Removes `kod` in any letter case; nothing when it is not there.
void UsunZUlubionych(QStringList& ulubione, const QString& kod);

/// The codes of the file, sorted, no duplicates; empty when the file is missing or unreadable.
QStringList CzytajUlubione(const QString& plik);
/// Writes the codes; false when the file could not be written (the old file then stays).
bool ZapiszUlubione(const QString& plik, const QStringList& ulubione);

}  // namespace mir
