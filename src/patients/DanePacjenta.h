#pragma once
// A patient as the patient form edits it: a plain snapshot of the form's values, how it is read from a
// kartoteka row and written back into one, the stored sections of `notatki`, the card number, the NFZ
// branch list and the duplicate checks by PESEL and by card number. No widgets here.
#include <QtCore/QString>
#include <QtCore/QStringList>

class TMirDM;

namespace mir {
class DbConnection;
class TADOQuery;
}  // namespace mir

/// The five sections kept in kartoteka.notatki.
struct SekcjePacjenta {
    QString Opis, Uwagi, Choroby, Rozpoznania, Leki;
};

/// The form's values, as texts the way the controls hold them.
struct DanePacjenta {
    QString Nazwisko, Imie, Pesel, DataUrodzenia, Plec, Dokument;
    QString Adres, Ulica, UlicaNumer, KodPocztowy, Panstwo, Telefon, Email, Grupa;
    QString Ubezpieczenie, OddzialNFZ;
    QString Karta, Prefiks, Numer;  // card text as stored, prefix and number fields ("0" is shown empty)
    QString JednostkaKierujaca;
    int Kredyt = 0;
    bool Archiwum = false;
    QString PracaDane, PracaDzial, PracaStanowisko;
    int InnyTyp = 0;  // stored kind of the other identifier, 0 none
    QString InnyPanstwo, InnyNumer;
    SekcjePacjenta Sekcje;
    QString Operator;  // who entered the patient; written on insert only
    QString DataWpr;   // "yyyy-MM-dd  hh:nn"; never written
};

/// The card number a save stores.
struct NumerKarty {
    QString Prefiks;
    int Numer = 0;
    bool Automatyczny = false;  // taken as the next number of the prefix inside the insert
};

// ---- lists of the form
/// "ubez. do:", "ubez. bezterminowo", "nieubezpieczony", "emeryt", "rencista".
const QStringList& RodzajeUbezpieczenia();
/// "01 - Dolnośląski" … "98 - minister właściwy do spraw zdrowia", the 20 branches.
const QStringList& OddzialyNFZ();
/// The 12 kinds of the other identifier; the stored value is the index + 1.
const QStringList& RodzajeInnegoIdentyfikatora();

// ---- texts
/// A two-character code becomes the first list entry that begins with it ("07" → "07 - Mazowiecki");
/// anything else is returned unchanged.
QString RozszerzOddzialNFZ(const QString& kod);
/// prefix + "-" + number, or the number alone for an empty prefix.
QString TekstKarty(const QString& prefiks, int numer);
/// The first character of the surname without leading blanks, upper-cased only when it is a to z; "" for
/// an empty surname.
QString PrefiksAutomatyczny(const QString& nazwisko);
/// The card number of a save: both fields empty → the automatic prefix of the surname and the next
/// number; otherwise the prefix as typed and the number field read as an integer (0 when not a number).
NumerKarty UstalNumerKarty(const QString& prefiks, const QString& numer, const QString& nazwisko);
/// A valid PESEL gives its birth date as "dd-MM-yyyy" and the sex "K"/"M"; false leaves both alone.
bool DaneZPesel(const QString& pesel, QString& dataUrodzenia, QString& plec);

// ---- stored sections
/// The `RaportForm` text with FORM_TYPE "FORM_OPIS", OPIS, UWAGI, CHOROBY, ROZ, LEKI (values trimmed).
QString TekstSekcji(const SekcjePacjenta& s);
/// The sections of a stored text; a text without FORM_TYPE "FORM_OPIS" is the description alone.
SekcjePacjenta SekcjeZTekstu(const QString& notatki);
/// Stored notes (NULL, plain text, the sections, CR LF, a trailing newline) as a window that shows them in
/// their sections would write them back unedited: what a save compares with the window's notes now to tell
/// whether the user edited them (mir::PoleEdytowane). Sections taken from a window give the same form
/// through NotatkiJakZapisaneOknem(TekstSekcji(sekcje)).
QString NotatkiJakZapisaneOknem(const QString& notatki);
/// The notes for a message: each section that holds anything on a line of its own under its tab's name.
QString NotatkiDoKomunikatu(const QString& notatki);

// ---- the row
/// The current row of `zbior` as the form shows it (the NFZ code widened, a card number 0 empty, the
/// double blanks of department and job title halved once). `panstwo`, and `ulicanumer` with `plec`,
/// may be missing from an old database.
DanePacjenta CzytajDanePacjenta(mir::TADOQuery& zbior);
/// Writes the columns into the row `zbior` is inserting or editing, in the form's order, trimmed or as
/// typed; the card columns from `karta`. An insert writes every column; an edit only those the user edited
/// from `pokazane`, what the card showed (without it, the row as read shown as the card shows it), so that
/// a value the card only showed differently (NULL as 0, plain notes in their sections) is never written.
/// The fields carry the card's labels for a refused save's message. Throws mir::DbError when a column is
/// missing or a value refused.
void ZapiszDoWiersza(mir::TADOQuery& zbior, const DanePacjenta& d, const NumerKarty& karta, bool wstawianie,
                     const DanePacjenta* pokazane = nullptr);
/// Inserts (nowy) or edits the current row of `zbior` and posts it; an automatic card number is taken
/// inside the insert's transaction (ZapiszZNastepnymNumeremKarty). `zbior` must run on dm's connection.
/// The IDKARTY of the stored row; -1 with the reason in `blad` when nothing was stored (the cursor's
/// insert or edit is cancelled); `*konflikt` tells whether the reason is another station's change or
/// deletion (mir::OpisKonfliktu), which is the whole message. `pokazane` as for ZapiszDoWiersza.
int ZapiszPacjenta(TMirDM& dm, mir::TADOQuery& zbior, const DanePacjenta& d, NumerKarty karta, bool nowy,
                   QString* blad, const DanePacjenta* pokazane = nullptr, bool* konflikt = nullptr);

// ---- duplicates
/// A patient found by a duplicate check.
struct ZnalezionyPacjent {
    bool Zapytano = false;  // the query ran
    int Id = -1;            // -1 none
    QString Imie, Nazwisko;
};
/// The first patient whose PESEL equals `pesel` (as the column compares: case aside, no wildcards).
ZnalezionyPacjent PacjentZPeselem(TMirDM& dm, const QString& pesel);
/// The first patient holding this card: the prefix compared as the column does, an empty prefix meaning none.
ZnalezionyPacjent PacjentZKarta(TMirDM& dm, const QString& prefiks, int numer);
/// The index the PESEL duplicate check reads through. Idempotent; the schema upgrade runs it.
bool UtworzIndeksPeselu(mir::DbConnection& db, QString* blad = nullptr);
/// A new patient or visit inserted without an entry time (the forms never write it) gets the local wall-clock
/// time of the insert, as the two-hour lock and the forms' "Data wprowadzenia" read it: the column's default,
/// with no second statement per insert. A database made by an older version gets the default in its stored
/// schema and loses the trigger that did it before; where the table's text is not what this program made, the
/// trigger stays (or is made). Idempotent; run after every upgrade, outside a transaction.
bool UstawDomyslnaDateWprowadzenia(mir::DbConnection& db, QString* blad = nullptr);
/// Both tables give the entry time by their default, with no trigger left.
bool DataWprowadzeniaUstawiona(mir::DbConnection& db);
