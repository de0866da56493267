#pragma once
// The database file of the start window without its windows: the password a new database gets, creating
// a database from the template, connecting the data module for a module run (and disconnecting it
// whatever happens), and changing the database password.
//
// The database password is the SQLCipher key of the file. A new database is the template (a plain file)
// exported into an encrypted file in one step, so no unprotected copy is ever left in the data folder. The
// program works only on its own encrypted databases: other files are reported and left as they are.
#include "data/db/RozpoznaniePlikuBazy.h"

#include <QtCore/QString>

class TMirDM;

namespace mir {

class PlikIni;

/// The password of a new database when the settings name none: five lower-case letters.
inline constexpr char WbudowaneHasloBazy[] = "medyk";
/// Section and key of the settings file that may name another default password.
inline constexpr char SekcjaHaslaDomyslnego[] = "Baza";
inline constexpr char KluczHaslaDomyslnego[] = "HasloDomyslne";

/// The default password of a new database: `HasloDomyslne` of section `Baza`, or the built-in word when the
/// key is missing or empty (a new database is never left without a password).
QString DomyslneHasloBazy(const PlikIni& plik);
/// The same from the settings file of this run (PlikUstawien).
QString DomyslneHasloBazy();

/// Does `plik` open with `haslo` and refuse to open without it?
bool BazaChronionaHaslem(const QString& plik, const QString& haslo);

enum class WynikTworzeniaBazy {
    Utworzona,       ///< the file exists, is upgraded and opens only with the password
    PlikIstnieje,    ///< the folder already holds a file of that name; nothing was touched (see Istniejacy)
    BladKopiowania,  ///< the template could not be written into the folder
    BladBazy,        ///< the new file could not be connected or upgraded (nothing is left behind)
    BezHasla,        ///< the new file is not protected by the password (nothing is left behind)
};

struct TworzenieBazy {
    WynikTworzeniaBazy Wynik = WynikTworzeniaBazy::BladKopiowania;
    QString Plik;  ///< folder + KrotkaNazwa + ".db"
    QString Blad;  ///< the reason, for the log; never shown with the password
    /// With PlikIstnieje: what the file in the way is.
    RodzajPlikuBazy Istniejacy = RodzajPlikuBazy::Brak;
};

/// Creates folder/mirovel.db from the plain template `szablon`, encrypted with `haslo`, and the subfolders
/// zdjecia and dokumentacja. The database is made under a temporary name in the folder, connected through the
/// data module's main connection (the schema upgrade runs), disconnected and checked to need the password;
/// only then is it moved to its name, never over a file that appeared meanwhile. On any failure the
/// temporary file is removed, so a cut-short creation never leaves a half-made mirovel.db. The data module's
/// own password (HasloBazy) is left as it was.
TworzenieBazy UtworzPlikBazy(TMirDM& dm, const QString& szablon, const QString& folder, const QString& haslo);

/// The one message every road that creates a database ends with: the file, its password, and where the
/// password is changed.
QString KomunikatNowejBazy(const QString& plik, const QString& haslo);

/// What stands in the way of connecting `plik` ("" when nothing): a file that is empty, not the program's,
/// plain, or not writable (the file or its folder). Reads the file only.
QString PrzeszkodaPolaczenia(const QString& plik);

/// Connects the main connection to `plik` with `haslo` (HasloBazy takes it; the schema upgrade runs) and,
/// when `otworzZapytania`, opens ADOQPacjenci, ADOQueryPacjenciRejestracja, ADOQueryWizyty and
/// ADOQuerySzablony in this order. A file that PrzeszkodaPolaczenia refuses is not opened at all. Throws
/// DbError with a Polish message when the file does not open (wrong password, damaged file, not the
/// program's) or a query fails; the connection is then closed.
void PolaczBazeModulu(TMirDM& dm, const QString& plik, const QString& haslo, bool otworzZapytania);

/// Closes the main connection when it leaves scope, also when a module throws.
class RozlaczNaKoniec {
public:
    explicit RozlaczNaKoniec(TMirDM& dm) : m_dm(dm) {}
    ~RozlaczNaKoniec();
    RozlaczNaKoniec(const RozlaczNaKoniec&) = delete;
    RozlaczNaKoniec& operator=(const RozlaczNaKoniec&) = delete;

private:
    TMirDM& m_dm;
};

enum class WynikZmianyHasla {
    Zmienione,
    BledneHaslo,   ///< the file does not open with the current password
    NieZmienione,  ///< not changed (the file busy at another station, the engine refused the new key): the file
                   ///< keeps the old one, and the reason is in the text
};

/// Encrypts a plain database of the program (RodzajPlikuBazy::JawnyNasz) with `haslo`: an encrypted copy is
/// made beside it, opened with the key and checked with PRAGMA integrity_check, and only then replaces the
/// plain file in one rename. Any other file, or any failure, leaves `plik` as it was; so does another station
/// holding the file open (ZnacznikBazy), which is said.
bool ZaszyfrujJawnaBaze(const QString& plik, const QString& haslo, QString* blad = nullptr);

/// Closes every connection of the data module that is open on `plik` (the user-interface thread's part of a
/// password change).
void OdlaczOdPliku(TMirDM& dm, const QString& plik);

/// Gives `plik` the key `nowe` in place of `stare` (an empty `stare`: a plain file of the program, which
/// gets encrypted by ZaszyfrujJawnaBaze). The file is held in exclusive locking mode during the change, so
/// no other connection can be reading or writing it. Opens only connections of its own and closes them in
/// every outcome, so it may run off the user-interface thread once OdlaczOdPliku has run.
WynikZmianyHasla ZmienHasloPliku(const QString& plik, const QString& stare, const QString& nowe,
                                 QString* blad = nullptr);

/// How far a running ZmienHasloPliku of `plik` has got, 0..99, read from the size of what it writes (the
/// rekey's journal, or the encrypted copy) against `rozmiar`, the file's size before the change.
int PostepZmianyHasla(const QString& plik, qint64 rozmiar);

/// OdlaczOdPliku, then ZmienHasloPliku.
WynikZmianyHasla ZmienHasloBazy(TMirDM& dm, const QString& plik, const QString& stare, const QString& nowe,
                                QString* blad = nullptr);

}  // namespace mir
