#pragma once
// Small record functions of the data module shared by many windows: patient texts, card numbers, the texts
// of the last visit and the next reservation, visit counts, a visit's diagnoses and procedures, results and
// attached documents, a reservation's status, referring units, the loyalty card and the CSV line splitter.
//
// Each takes the data module first. Functions that read a row or two use its general query ADOQuery; those
// that loop over rows use ADOQueryPom, so that neither disturbs the visits query the office window follows.
// Every value goes into the SQL as a bound parameter. User-interface thread only, except
// ZapiszZNastepnymNumeremKarty, which any thread may run on a data module (connection) of its own.
#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <functional>

class TMirDM;
class SL_SlownikList;

namespace mir {
class DbConnection;
class PytaniaIKomunikaty;
class TADOQuery;
}  // namespace mir

/// Settings of the settings file that the record functions read. The settings loader copies them here.
struct UstawieniaRekordow {
    bool DrukujNazwyICD10 = false;                ///< [Ustawienia] full ICD-10 names in the visit description
    bool TeleWizytaCheckBoxPDFProtected = true;   ///< [TeleWizyta] PESEL as the PDF attachments' password
    int gTeleWizytaCheckBoxPESELLiczbaCyfr = 0;   ///< [TeleWizyta] 1 last 6 digits, 2 last 8, else all
};
/// The program-wide copy.
UstawieniaRekordow& UstawieniaRekordowPacjenta();

// ---- patient texts
/// "imie nazwisko" (imieNajpierw) or "nazwisko imie" of the current row of `zbior` (ADOQPacjenci when
/// null), trimmed; "" when there is no row.
QString NazwiskoImiePacjenta(TMirDM& dm, bool imieNajpierw, mir::TADOQuery* zbior = nullptr);
/// The postal address of the current row: "kod miejscowość" (zKodem) or the town, then with zUlica
/// ", ulica numer" (each part only when not empty).
QString AdresPacjenta(TMirDM& dm, mir::TADOQuery& zbior, bool zKodem, bool zUlica);
/// The same rule over the parts themselves (a form's edits): "kod miejscowość" and "ulica numer", each
/// trimmed, joined by ", "; a blank part goes with its separator.
QString TekstAdresu(const QString& kodPocztowy, const QString& miejscowosc, const QString& ulica,
                    const QString& numer);
/// A foreign address is always complete; a Polish one (panstwo empty or "POLSKA") needs a postal code, a
/// house number and a town.
bool CzyAdresKompletny(TMirDM& dm, mir::TADOQuery& zbior);
/// The password of a PDF sent to the current patient of ADOQPacjenci: the PESEL (or its last 6 or 8
/// digits) when that setting is on and the PESEL has 11 characters (czyPesel true), else six random digits
/// from the system's cryptographic generator.
QString HasloZalacznika(TMirDM& dm, bool& czyPesel);
QString HasloZalacznika(TMirDM& dm, bool& czyPesel, const UstawieniaRekordow& ustawienia);

// ---- card numbers
/// The next card number for the prefix (prefixes compare as text columns do, without regard to case; an
/// empty prefix is the same as none), 1 for a prefix nobody has; -1 with "Nie można wyliczyć numeru
/// karty!" shown on failure. The number is only a proposal: a patient is stored with the number
/// ZapiszZNastepnymNumeremKarty gives.
int NastepnyNumerKarty(TMirDM& dm, const QString& prefiks, mir::PytaniaIKomunikaty* komunikaty = nullptr);
/// Stores a patient with the next card number of the prefix: inside one write transaction it takes the
/// number and calls `wstaw(numer)`, which must write the row through the same connection (a DbError it
/// throws undoes everything). So two stations saving at once never get the same number. The number used,
/// or -1 (with `blad`) when nothing was stored.
int ZapiszZNastepnymNumeremKarty(TMirDM& dm, const QString& prefiks, const std::function<void(int numer)>& wstaw,
                                 QString* blad = nullptr);
/// The highest card number of the prefix (compared as ZapiszZNastepnymNumeremKarty compares it), a null value
/// when nobody has one; `ok` false on failure. Only inside a write transaction is it the last number taken.
QVariant NajwyzszyNumerKarty(mir::DbConnection& db, const QString& prefiks, bool* ok);
/// The unique index of card prefix and number (an empty prefix counting as none). Idempotent; the schema
/// upgrade runs it after its steps. False with the reason in `blad` when the index cannot be made, e.g.
/// because existing patients already share a card number (they are left as they are).
bool UtworzIndeksNumeruKarty(mir::DbConnection& db, QString* blad = nullptr);

// ---- counts and texts of visits and reservations
/// Number of the patient's visits in force; -1 on failure.
int LiczbaWizytPacjenta(TMirDM& dm, int idPacjenta);
/// prefiks + the date of the patient's last visit ("dd-MMMM-yyyy": 05-marca-2024) + how long ago
/// + the station or doctor when another station's + " | Liczba wizyt: " n; prefiks + "{brak wizyt}" when
/// none or on failure; "" for idPacjenta < 0. `dzisiaj` is today (given by tests).
QString TekstOstatniejWizyty(TMirDM& dm, int idStanowiska, int idPacjenta, const QString& prefiks,
                             const QDate& dzisiaj = QDate::currentDate());
/// prefiks + the start of the patient's first reservation after `chwila` (from the day of `dataOd` on,
/// leaving out idRezerwacji) + " | (dzisiaj)", " | (jutro)" or " | (za d dni)" + the station part; "" when
/// there is none, on failure or for idPacjenta < 0.
QString TekstNajblizszejRezerwacji(TMirDM& dm, int idRezerwacji, const QDateTime& dataOd, const QDateTime& chwila,
                                   int idStanowiska, int idPacjenta, const QString& prefiks);

// ---- procedures and diagnoses
/// The kinds of `procedury` rows: procedures and examination forms (typ_proc below 1000), diagnoses
/// (1000..1099) and observations (2000).
enum class RodzajWierszyWizyty { Procedury, Rozpoznania, Obserwacje };
/// A row whose deletion the e-health platform is still to be told of (ZMStatus 3) or has been told of (10)
/// is history kept for the platform, not content of the visit.
bool WierszWMocy(int zmStatus);
/// The condition on `procedury` (columns prefixed with `alias` and a dot when one is given) that keeps the
/// rows of a kind that are in force. Every reader of the rows but the platform's sending uses it: bills,
/// totals, printed texts, counts and codes handed on.
QString WarunekWierszyWMocy(RodzajWierszyWizyty rodzaj, const QString& alias = QString());
/// The condition on `wizyty` (columns prefixed as above) that keeps the visits in force: a visit deleted
/// after it was reported (ZMStatus 3 or 10) stays where the office manages its visits, marked, and is out of
/// every report, statistic, total and list of activity. Every such reader of the visits uses it.
QString WarunekWizytWMocy(const QString& alias = QString());
/// The diagnosis codes of the visit, newest first, joined by ", "; "" for idWizyty -1.
QString KodyRozpoznanWizyty(TMirDM& dm, int idPacjenta, int idWizyty);
/// The procedures (rozpoznania false) or diagnoses of the visit (of all the patient's visits when
/// idPacjenta is not -1) as "kod nazwa" lines; diagnoses as codes joined by ", " unless DrukujNazwyICD10.
QString OpisProcedurWizyty(TMirDM& dm, bool rozpoznania, int idWizyty, int idPacjenta);
QString OpisProcedurWizyty(TMirDM& dm, bool rozpoznania, int idWizyty, int idPacjenta, bool drukujNazwyICD10);
/// The procedures and forms (typ_proc below 1000) of the visit (or of all the patient's visits) into
/// `lista`, which is emptied first.
void WczytajProcedury(TMirDM& dm, int idWizyty, int idPacjenta, SL_SlownikList& lista);
/// The visit has at least one procedures row; false also on failure.
bool CzyWizytaMaProcedury(TMirDM& dm, int idWizyty);

// ---- results and documents
/// The length a wyniki row's name (varchar(200)) is stored with: a name the program takes (a dictionary's, a
/// file's) is cut to it, a longer one the user typed is refused.
inline constexpr int kDlugoscNazwyWyniku = 190;
/// Reads (zapisz false: the stored wartosc, "" when none) or stores (zapisz true) a wyniki row of kind
/// `typ` 1..5; a new row gets today's date and its id in `idNowego`. `data` is a day number or -1. The name
/// is cut to kDlugoscNazwyWyniku characters on both paths. Any failure: "" and nothing stored; other kinds do
/// nothing.
QString WynikBadania(TMirDM& dm, int idPacjenta, int idWizyty, int idWyniku, int typ, double data,
                     const QString& nazwa, const QString& wartosc, bool zapisz, int& idNowego);
/// The store of WynikBadania (zapisz true) that tells whether the row was written: false when the query,
/// the edit or the post failed.
bool ZapiszWynik(TMirDM& dm, int idPacjenta, int idWizyty, int idWyniku, int typ, double data,
                 const QString& nazwa, const QString& wartosc, int& idNowego);

/// The patient's laboratory summary (the wyniki row of kind 1) as a window reads it: its id (-1: none yet) and
/// stored text (NULL kept).
struct ZestawienieLabPacjenta {
    int id = -1;
    QVariant wartosc;
};
/// The summary as stored now. Throws mir::DbError.
ZestawienieLabPacjenta CzytajZestawienieLab(TMirDM& dm, int idPacjenta);
/// Stores the summary `teraz` the user made of `pokazane` (what the window showed of `odczytane`) when it was
/// edited, while the stored one is still what was read (none read: while there is still none); `odczytane`
/// then takes what is stored. False when unchanged. Throws mir::KonfliktZapisu ("Zestawienie badań
/// laboratoryjnych" with the text now, which `odczytane` takes), mir::WierszUsuniety, mir::DbError.
bool ZapiszZestawienieLab(TMirDM& dm, int idPacjenta, int idWizyty, ZestawienieLabPacjenta& odczytane,
                          const QString& pokazane, const QString& teraz);

// ---- reservations and referring units
/// Sets the reservation's status and, unless its note already holds a bracket, appends " [tekst]" to it.
/// A failure of the edit or post throws mir::DbError to the caller.
void ZmienStatusRezerwacji(TMirDM& dm, int idRezerwacji, int status, const QString& tekst);
/// Copies every patient's referring unit (kartoteka.LekarzProwadzacy) into REZ_I_MSC of their
/// reservations (all, or those from today on), cut to the column's 50 characters, in one transaction; shows
/// the outcome.
bool AktualizujJednostkiKierujace(TMirDM& dm, bool wszystkie, mir::PytaniaIKomunikaty* komunikaty = nullptr,
                                  const QDate& dzisiaj = QDate::currentDate());
/// The distinct referring units of visits, in order.
void ListaJednostekKierujacych(TMirDM& dm, QStringList& lista);

// ---- loyalty card
/// The patient's card: true when the query ran (numer/idKarty stay ""/-1 when the patient has none).
bool KartaPacjenta(TMirDM& dm, int idPacjenta, QString& numer, int& idKarty);
/// PoziomRabatu of the points on the patient's card (0 when the card query fails).
int RabatKartyPacjenta(TMirDM& dm, int idPacjenta);

// ---- CSV
/// Splits a CSV line at `separator` (double quotes enclose a field, "" inside stands for one); `lista` is
/// emptied first.
void PodzielWierszCSV(TMirDM& dm, const QString& linia, QChar separator, QStringList& lista);
