#pragma once
// What a database file is before the program touches it, and the texts that tell the user.
//
// The program changes only its own encrypted databases: a file that is empty, that holds no patient
// tables (another program's file, or a creation cut short), or that is a plain SQLite file is reported and
// left as it is. A plain file of ours can be encrypted on the user's word (Baza.h).
#include <QtCore/QString>

namespace mir {

class DbConnection;

enum class RodzajPlikuBazy {
    Brak,          ///< no such file
    Pusty,         ///< 0 bytes
    JawnyNasz,     ///< a plain SQLite file with the program's patient tables (or one whose tables cannot be read now)
    JawnyObcy,     ///< a plain SQLite file whose table list, read whole, lacks them
    Zaszyfrowany,  ///< not a plain SQLite file: only the key tells our encrypted database from anything else
};

/// Tells the kind of `plik` from its first bytes and, for a plain file, its table list read without a key
/// in read-only mode. The file is never changed.
RodzajPlikuBazy RozpoznajPlikBazy(const QString& plik);

/// Does the open connection hold the program's patient tables (kartoteka and wizyty)?
bool MaTabeleProgramu(DbConnection& c);

/// The messages, each naming the file and what to do.
QString TekstPlikuPustego(const QString& plik);
QString TekstPlikuObcego(const QString& plik);
QString TekstPlikuJawnego(const QString& plik);
/// The message for a file of the given kind that cannot be used as it is ("" for Zaszyfrowany and Brak).
QString TekstNieuzywalnegoPliku(RodzajPlikuBazy rodzaj, const QString& plik);

/// "" when the file and its folder can be written (SQLite writes its journal beside the file); else the
/// reason in Polish, naming the file or the folder.
QString SprawdzPrawoZapisuBazy(const QString& plik);

}  // namespace mir
