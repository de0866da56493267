#pragma once
// Values kept in the database (table GRUPY, one row per numeric KOD) and the password that guards the
// configuration and medical-events modules (the row KOD -100).
//
// Passwords are stored as salted PBKDF2-HMAC-SHA256 in the form
//     pbkdf2-sha256$<iterations>$<salt, base64>$<key, base64>
// (base64 without padding; 9 bytes of salt and 12 bytes of derived key, so the text is exactly 50
// characters at the default iteration count and fits the 50-character PASS columns). A value stored by
// older versions, the 32-digit SkrotHasla, is still accepted and replaced by the current form at the
// next successful entry.
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

namespace mir {
class DbConnection;
}
class TMirDM;

/// Longest value GRUPY.WARTOSC holds.
constexpr int MaksDlugoscWartosci = 220;
/// Longest value also copied into GRUPY.LOGIN.
constexpr int MaksDlugoscLoginu = 48;
/// KOD of the administrator (configuration password) row.
constexpr int KodHaslaKonfiguracji = -100;

/// The value stored under kod (WARTOSC, or LOGIN when WARTOSC is empty), or domyslna when there is no row,
/// both are empty, or the read fails.
QString CzytajWartosc(mir::DbConnection& db, int kod, const QString& domyslna);
QString CzytajWartosc(TMirDM& dm, int kod, const QString& domyslna);

/// Stores wartosc under kod: the first row with that KOD is changed, or one row is added. LOGIN also gets
/// the value when it has at most 48 characters (a longer value leaves LOGIN as it was). False when nothing
/// was stored: a value longer than 220 characters, or a failed statement.
bool ZapiszWartosc(mir::DbConnection& db, int kod, const QString& wartosc);
bool ZapiszWartosc(TMirDM& dm, int kod, const QString& wartosc);

/// The old 32-digit password hash: MD5 of the text's CP1250 bytes as upper-case hex, characters 4..23 of
/// that, and the MD5 of those 20 characters. Kept to recognise stored values of older versions.
QString SkrotHasla(const QString& tekst);

/// Outcome of SprawdzHasloKonfiguracji.
enum class WynikHasla {
    Poprawne,   ///< the password opens the modules / the new password is stored
    Bledne,     ///< wrong password
    BrakHasla,  ///< check only: no configuration password is set yet; the caller asks for one to be set
    Blad,       ///< no administrator row, a failed statement, or an empty new password
};

/// With tylkoSprawdz: whether haslo opens the configuration and medical-events modules (BrakHasla when no
/// password is set: nobody gets in until one is set). Otherwise: changes the password to noweHaslo when
/// haslo matches the current one or none is set yet.
WynikHasla SprawdzHasloKonfiguracji(mir::DbConnection& db, const QString& haslo, const QString& noweHaslo,
                                    bool tylkoSprawdz);
WynikHasla SprawdzHasloKonfiguracji(TMirDM& dm, const QString& haslo, const QString& noweHaslo,
                                    bool tylkoSprawdz);

namespace mir {

/// The values of several KODs in one query, by the rules of CzytajWartosc; a KOD with no row or an empty
/// value is left out of the result. An empty result also when the read fails.
QHash<int, QString> CzytajWartosci(DbConnection& db, const QList<int>& kody);

/// Iterations of newly stored passwords.
constexpr int IteracjePbkdf2 = 600000;
/// Width of the PASS columns the stored form must fit.
constexpr int MaksDlugoscZapisuHasla = 50;

/// The stored form of a password (fresh random salt each call). "" should the system's random generator
/// fail, which callers must treat as a failure.
QString ZapisHasla(const QString& haslo, int iteracje = IteracjePbkdf2);

enum class ZgodnoscHasla {
    Niezgodne,            ///< wrong password, or a stored text of no known form (an empty one too)
    Zgodne,               ///< matches a current-form value
    ZgodneDoOdnowienia,   ///< matches an old SkrotHasla value: store ZapisHasla(haslo) in its place
};

/// Compares a typed password with a stored value, in constant time over the hash.
ZgodnoscHasla PorownajHaslo(const QString& haslo, const QString& zapis);

}  // namespace mir
