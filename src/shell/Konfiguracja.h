#pragma once
// The configuration window without its window: the station list's statement, the reassignment of visits
// and dictionary entries, the removal of a station, the values of the settings, online-booking, loyalty
// and signing pages, the removal of old registration entries and the filling of the visits' diagnosis
// field.
//
// Every user value reaches SQL as a bound parameter. Every multi-statement change runs in one
// transaction, so a failure leaves nothing half done; the functions report how many rows they changed,
// or -1 with the reason.
#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>

class TMirDM;
class UTILStrStrList;

namespace mir {

class DbConnection;

// ---- station list ----

/// Entries of the status list: "wszystkie", "aktywne", "nieaktywne".
enum class StatusStanowisk { Wszystkie = 0, Aktywne = 1, Nieaktywne = 2 };
QStringList PozycjeStatusuStanowisk();

/// The fields of the grid's columns "ID", "Nazwa stanowiska", "Typ", "Opis", in order.
QStringList PolaListyStanowisk();
QStringList TytulyListyStanowisk();

/// " order by <field> asc|desc" for grid column `kolumna` (0-based among the four above); "" for a column
/// outside them.
QString SortowanieStanowisk(int kolumna, bool malejaco);

/// The statement of the station list: a name prefix (matched literally, case-insensitive), the status
/// entry and the sort text (empty: by name). The prefix goes to `parametry`.
QString ZapytanieStanowisk(const QString& prefiks, StatusStanowisk status, const QString& sortowanie,
                           QVariantList& parametry);

/// Removes a station's working periods and day colours and the station row, in one transaction. Visits,
/// reservations and dictionary entries keep the station's id. False and `blad` on failure.
bool UsunStanowisko(DbConnection& db, int idst, QString* blad = nullptr);
/// The working periods and colours only (when the row itself goes through the station cursor).
bool UsunDaneStanowiska(DbConnection& db, int idst, QString* blad = nullptr);

// ---- reassignments ----

/// Every visit, whatever its station, to station `idst`. Rows changed, or -1.
int PrzypiszWszystkieWizyty(DbConnection& db, int idst, QString* blad = nullptr);
/// The visits whose station no longer exists (or that have none) to station `idst`. Rows changed, or -1.
int PrzypiszWizytyZUsunietych(DbConnection& db, int idst, QString* blad = nullptr);
/// The tables of the dictionaries, in the order their entries are moved.
QStringList TabeleSlownikow();
/// Every entry of the six dictionaries to station `idst`, in one transaction. Rows changed, or -1.
int PrzypiszSlowniki(DbConnection& db, int idst, QString* blad = nullptr);

// ---- registration clean-up ----

/// Entries starting before this moment are old: the same day and month one year before `dzisiaj`, at
/// midnight (29 February gives 28 February).
QDate GranicaStarychRezerwacji(const QDate& dzisiaj);
/// Registration entries starting before `granica`; -1 when the count fails.
int LiczbaStarychRezerwacji(DbConnection& db, const QDate& granica, QString* blad = nullptr);
/// Removes them in one transaction; rows removed or -1. Visits are not touched.
int UsunStareRezerwacje(DbConnection& db, const QDate& granica, QString* blad = nullptr);

// ---- diagnosis field ----

/// Longest text wizyty.rozpoznanie holds.
constexpr int MaksDlugoscRozpoznania = 200;
/// Fills wizyty.rozpoznanie, where it is empty, with the codes of the visit's diagnoses (procedury of
/// kind 1000..1099 of the visit's patient, newest first, joined by ", "), in one statement. Visits without
/// a coded diagnosis, and those whose codes would not fit the column, are left as they are.
/// Rows changed, or -1.
int UzupelnijRozpoznania(DbConnection& db, QString* blad = nullptr);

// ---- values kept in the database ----

/// Settings page: 200 (true = "pokazuj wszystkie wizyty"), 210 and the "T"/"N" flags.
struct StronaUstawien {
    bool WszystkieWizyty = true;     ///< 200 stored empty
    bool EdycjaDanychWizyty = false; ///< 210
    bool BlokadaEdycji = false;      ///< 300
    bool Slowniki = false;           ///< 310
    bool OgraniczWydruk = false;     ///< 320
    bool NazwaWizytyWylaczEdycje = false;  ///< 410
    bool JednostkaKierujacaWylaczEdycje = false;  ///< 411
    bool RejestracjaBezLogowania = false;  ///< 420
    bool PozwolDuplikatyPesel = false;     ///< 440
    bool AktualizujStatusRezerwacji = true;  ///< 700
    bool UsuwajZalaczniki = true;    ///< 710
};

/// Online-booking page.
struct StronaRezerwacji {
    QString Ulica, Kod, Miejscowosc, Telefon, TelefonRejestracji, Mail, Www, Nazwa;  ///< 220..227
    QString Login, Haslo;            ///< 230, 231
    bool Grupuj = false;             ///< 240
    bool TylkoUzytkownicy = false;   ///< 250
    bool BlokujTermin = false;       ///< 260
    QString Tygodnie;                ///< 270
    QString HasloWymiany;            ///< 272, the schedule exchange passphrase
    QString ClientId, ClientSecret;  ///< 500, 510 (shown in hidden edits, never written)
};

/// Loyalty page.
struct StronaKarty {
    QString LiczbaPunktow;           ///< 280 as stored
    QStringList Progi;               ///< 290: lines "rabat=punkty"
};

/// Signing group of the administration page.
struct StronaPodpisu {
    QString Serwer, ClientId, ClientSecret;  ///< 600, 610, 620
    QString PrzesuniecieX = QStringLiteral("0"), PrzesuniecieY = QStringLiteral("0");  ///< 622, 623
    QString TrybBiometrii = QStringLiteral("1");  ///< 630
};

struct WartosciKonfiguracji {
    StronaUstawien Ustawienia;
    StronaRezerwacji Rezerwacje;
    StronaKarty Karta;
    StronaPodpisu Podpis;
};

/// Every value of the pages, each with its default, in one read.
WartosciKonfiguracji CzytajWartosciKonfiguracji(DbConnection& db);

/// The pages' values by code, as the pages write them: as read from the database, and as the window showed
/// them (a list shows a value it does not hold as its default choice), the measure of what the user edited.
struct WartosciStron {
    QHash<int, QString> odczytane, pokazane;
};
/// Both as read: the window then puts in `pokazane` what its lists show.
WartosciStron TekstyStronUstawien(const WartosciKonfiguracji& w);
/// Writes in one transaction (all or nothing) the page's values the user edited from `pokazane` (kept by the
/// window from TekstyStronUstawien), each only while what is stored is still what was read; another station's value of a field the user did not edit is kept. `pokazane` then takes what is
/// stored of those values. Throws mir::KonfliktZapisu naming the page's labels when another station changed a
/// value the user edited too (nothing written; `pokazane` takes the value now, so that saving again applies
/// the typing). False when anything could not be stored (a failed statement, a value longer than the column
/// holds).
bool ZapiszStroneUstawien(DbConnection& db, const StronaUstawien& s, WartosciStron& pokazane);
bool ZapiszStroneRezerwacji(DbConnection& db, const StronaRezerwacji& s, WartosciStron& pokazane);
bool ZapiszStroneKarty(DbConnection& db, const QString& liczbaPunktow, const QStringList& progi,
                       WartosciStron& pokazane);
/// 600, 610, 620 (trimmed).
bool ZapiszKontoPodpisu(DbConnection& db, const QString& serwer, const QString& clientId, const QString& secret,
                        WartosciStron& pokazane);
/// 630, 622, 623 (the shifts trimmed).
bool ZapiszUstawieniaPodpisu(DbConnection& db, int trybBiometrii, const QString& x, const QString& y,
                             WartosciStron& pokazane);

/// Reads 200 and 210 back into their program-wide texts (after the settings page is saved).
void OdswiezWartosciGlobalne(DbConnection& db);

/// The points edit's value as the page shows it: the leading number of the stored text, 1 when that is 0.
int LiczbaPunktowNaStronie(const QString& zapisane);
/// The thresholds editor's rows from stored lines (name before the first "=", value after it).
QList<QPair<QString, QString>> ProgiZTekstu(const QStringList& linie);

/// The loyalty page's checks before writing: the message of the first failure, "" when all pass.
/// `punkty` is the points edit's text; rows are ("Rabat", "Punkty") cells.
QString SprawdzStroneKarty(const QString& punkty, const QList<QPair<QString, QString>>& progi);

/// "Lista użytkowników/urządzeń: " with the keys of the first six pairs joined by ",", then, for more
/// than six, ",... Razem: " and the number of pairs.
QString TekstUzytkownikowPodpisu(const UTILStrStrList& lista);

}  // namespace mir
