#pragma once
// The database file of the start window without its windows: the password a new database gets, creating
// a database from the template, connecting the data module for a module run (and disconnecting it
// whatever happens), and changing the database password.
//
// The database password is the SQLCipher key of the file. A new database is the template (a plain file)
// exported into an encrypted file in one step, so no unprotected copy is ever left in the data folder.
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
    PlikIstnieje,    ///< the folder already holds a database; nothing was touched
    BladKopiowania,  ///< the template could not be written into the folder
    BladBazy,        ///< the new file could not be connected or upgraded (it stays where it is)
    BezHasla,        ///< the new file is not protected by the password (it stays where it is)
};

struct TworzenieBazy {
    WynikTworzeniaBazy Wynik = WynikTworzeniaBazy::BladKopiowania;
    QString Plik;  ///< folder + KrotkaNazwa + ".db"
    QString Blad;  ///< the reason, for the log; never shown with the password
};

/// Creates folder/mirovel.db from the plain template `szablon`, encrypted with `haslo`; creates the
/// subfolders zdjecia and dokumentacja; connects the data module's main connection to it (the schema
/// upgrade runs), disconnects, and checks that the file needs the password. The data module's own
/// password (HasloBazy) is left as it was.
TworzenieBazy UtworzPlikBazy(TMirDM& dm, const QString& szablon, const QString& folder, const QString& haslo);

/// Connects the main connection to `plik` with `haslo` (HasloBazy takes it; the schema upgrade runs) and,
/// when `otworzZapytania`, opens ADOQPacjenci, ADOQueryPacjenciRejestracja, ADOQueryWizyty and
/// ADOQuerySzablony in this order. Throws DbError when the file does not open (wrong password, damaged
/// file) or a query fails; the connection is then closed.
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
    BledneHaslo,   ///< the file does not open with the current password, or another connection holds it
    NieZmienione,  ///< the engine refused the new key; the file keeps the old one
};

/// Gives `plik` the key `nowe` in place of `stare` (an empty `stare`: a plain file, which gets encrypted).
/// The data module's connections to the file are closed first, and the file is held in exclusive locking
/// mode during the change, so no other connection can be reading or writing it. Every connection made
/// here is closed again in every outcome.
WynikZmianyHasla ZmienHasloBazy(TMirDM& dm, const QString& plik, const QString& stare, const QString& nowe,
                                QString* blad = nullptr);

}  // namespace mir
