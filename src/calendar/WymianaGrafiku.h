#pragma once
// The schedule exchange between installations: the coming weeks' reservations with their patients written as
// one XML file (root MIR_EXPORT, one REZERWACJE carrying the sender's identifier LIC, one ITEM of 35
// attributes per reservation), sealed with the exchange passphrase (KopertaWymiany.h), mailed, fetched from
// a POP3 mailbox and imported all or nothing.
//
// Only reservations this installation made itself are sent; what an exchange brought in is replaced by the
// next import, while online bookings (REZ_I with a booking id) are left alone.
//
// REZERWACJE also carries CZAS, the export's time (UTC, ISO 8601 with milliseconds), inside the sealed
// content: an authentic but older file would otherwise put back rows a newer one replaced. An import older
// than the last one imported is refused, and so is a file without CZAS once a file with it was imported.
// Imports of earlier versions ignore the attribute, so they still read the files.
#include <QtCore/QByteArray>
#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

class MirStanowiska;
class TMirDM;

namespace mir {
class DbConnection;
}

namespace uslugi {
class SkrzynkaPOP3;
}

namespace mir {

/// KOD of GRUPY: the weeks exported, the installation's exchange identifier, the exchange passphrase.
inline constexpr int KodTygodniWymiany = 270;
inline constexpr int KodIdentyfikatoraWymiany = 271;
inline constexpr int KodHaslaWymiany = 272;
/// KOD of GRUPY: CZAS of the newest exchange file imported.
inline constexpr int KodCzasuWymiany = 273;

/// The start of the subject of every exchange message (compared case-sensitively).
inline const QString kTematWymiany = QStringLiteral("mir_grafik_XYZ_");
/// The attachment's names: as sent, and as some mail programs rename it.
inline const QStringList kZalacznikiWymiany = {QStringLiteral("eksport.mirx"), QStringLiteral("1_eksport.mirx")};
/// The download file's name in the data folder.
inline const QString kPlikPobranegoGrafiku = QStringLiteral("grafik_eksport.mirx");

inline const QString kBrakHaslaWymiany = QStringLiteral("Nie ustawiono hasła wymiany grafików (moduł KONFIGURACJA).");
inline const QString kNiezaufanyGrafik =
    QStringLiteral("Plik z grafikiem nie pochodzi od zaufanej instalacji albo hasło wymiany jest inne. "
                   "Dane nie zostały wczytane.");

/// The weeks of the stored text: a whole number from 4 to 28, anything else 2.
int TygodnieWymiany(const QString& wartosc);
/// The last day of the export: today + 7 × (weeks + 2) days (the period runs from today's midnight to its
/// midnight).
QDate KoniecOkresuWymiany(const QDate& dzis, const QString& tygodnie);

/// "mir_grafik_XYZ_" + a new GUID with braces (53 characters).
QString NowyTematWymiany();

/// The installation's identifier (KOD 271): made as a random UUID at first use and stored, so every station
/// of the database writes the same one. "" (with `blad`) when it can be neither read nor stored.
QString IdentyfikatorWymiany(DbConnection& db, QString* blad = nullptr);

/// The attributes of ITEM in their order.
const QStringList& AtrybutyPozycjiWymiany();

/// The exchange XML of the reservations of the doctors' stations in `stanowiska` from `dzis` to
/// KoniecOkresuWymiany, ordered by start; rows that came from outside (REZ_I = 1) and rows of stations not
/// in the list are left out. CZAS is `czas`, or the current time when it is not valid. False with `blad`
/// when the query fails.
bool EksportujGrafik(DbConnection& db, const MirStanowiska& stanowiska, const QDate& dzis, const QString& tygodnie,
                     const QString& lic, QByteArray& xml, QString* blad = nullptr, const QDateTime& czas = {});

/// One ITEM as the import uses it.
struct PozycjaWymiany {
    QString Stanowisko, Temat, Notatki;
    QHash<QString, QString> Pacjent;  ///< the patient attributes by their names; absent ones are ""
    int Status = 0;
    QDateTime Poczatek, Koniec;       ///< wall-clock values
};

/// Reads and checks an exchange XML: the structure, the sender (a file with `wlasnyLic` is refused), CZAS
/// (absent, or a valid time) and every ITEM (numbers, hours 0-23, minutes 0-59, days within ten years of
/// `dzis`, end after start, status 0-7). "" when the file is fit to import, else the message to show;
/// `pozycje` then holds nothing. `czas` gets CZAS (UTC; invalid for a file without it).
/// The ITEM's names and subject are taken as one line each (JednaLinia); the notes keep their lines.
QString CzytajPlikWymiany(const QByteArray& xml, const QString& wlasnyLic, const QDate& dzis,
                          QList<PozycjaWymiany>& pozycje, QDateTime* czas = nullptr);

/// What an import did.
struct WynikImportuGrafiku {
    bool Ok = false;
    QString Blad;          ///< the message when !Ok; nothing was changed
    QStringList Raport;    ///< the conflict lines and the items of unknown stations
    int Konflikty = 0;
    int Zapisane = 0;
};

/// Replaces the earlier exchange rows (REZ_I = 1 without an online booking id) with `pozycje`, in one
/// transaction: patients matched by a valid PESEL, else by surname, first name and birth date, else created
/// with the next card number; items of stations `stanowiska` does not name are listed and not stored;
/// overlaps with stored rows (earlier items of the file included) are stored and listed. `operatorNazwa` is
/// the doctor name written on created patients. `czas` is the file's CZAS: a file older than the last one
/// imported (KodCzasuWymiany), or without CZAS once one with it was imported, is refused with nothing
/// changed; otherwise CZAS is stored with the rows.
WynikImportuGrafiku ImportujPozycjeWymiany(TMirDM& dm, const QList<PozycjaWymiany>& pozycje,
                                           const MirStanowiska& stanowiska, const QString& operatorNazwa,
                                           const QDateTime& czas = {});

/// The mailbox account.
struct KontoPOP3 {
    QString Serwer, Port, Uzytkownik, Haslo;
    bool TlsOdRazu = false;  ///< implicit TLS; otherwise STLS, required
};

enum class WynikPobraniaGrafiku {
    Pobrano,         ///< the attachment is in the download file and its message deleted
    BrakWiadomosci,  ///< no exchange message, or none with the attachment
    Blad,            ///< `komunikat` says what failed
};

/// Looks through the mailbox: only messages whose subject starts with kTematWymiany are touched; the first
/// one in server order whose attachment can be taken is retrieved, its attachment written to `plik`, and that
/// message alone deleted once the file is whole and opens with `hasloWymiany` (OtworzWymiane). Exchange
/// messages before it that cannot be taken (no such attachment, too large, cut short, damaged, sealed with
/// another passphrase) stay in the mailbox and are listed in `komunikat` with their dates and why, whatever
/// the result; with none taken the result is then Blad. A file that cannot be written leaves its message too.
WynikPobraniaGrafiku PobierzGrafikZeSkrzynki(uslugi::SkrzynkaPOP3& skrzynka, const KontoPOP3& konto,
                                             const QString& hasloWymiany, const QString& plik, QString& komunikat);

}  // namespace mir
