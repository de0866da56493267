#pragma once
// Dictionaries: the entry type shared by every list of the program, the six program-wide caches (one per
// dictionary kind) with their reload flags, the data module's loaders, writers and deleters, and the
// loyalty discount-level lookup.
//
// Kinds: 1 visit names and procedures (sl_wizyty), 2 description phrases (sl_opisy), 3 recommendations
// (sl_zalecenia), 4 drugs (sl_leki), 5 ICD-10 diagnoses (the ICD-10 text file, plus the entries users
// added or edited, kept in sl_rozpoznania), 6 phrases of one form field kind (sl_opisy_form).
//
// The loaders and writers are operations of the data module; they take it as their first argument and
// run their SQL on its general query ADOQuery (every value bound, never spliced into the text).
// Everything here belongs to the user-interface thread.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

class TMirDM;

namespace mir {
class PytaniaIKomunikaty;
}

/// One dictionary entry (also a row of the local lists other code fills: a visit's procedures, report rows).
struct SL_Item {
    int id = -1;              ///< record id; -1 for an entry not stored yet (and every ICD-10 file entry)
    QString grupa;            ///< group; for ICD-10 entries the first character of the code
    QString nazwa;            ///< the name shown and inserted
    int kolor = 0xFFFFFF;     ///< colour (white)
    int cena = 0;             ///< price, whole złoty (visit kinds)
    int cena_gr = 0;          ///< grosze of the price (local lists only)
    int czas = 0;             ///< duration in minutes (visit kinds)
    QString opakowanie;       ///< package (drugs)
    QString dawkowanie;       ///< dosage (drugs)
    QString Odplatnosc;       ///< payment level (drugs)
    QString kod;              ///< ICD-10 code (kind 5) or form kind (kind 6)
    QString uwagi;            ///< remarks (drugs)
    QString opis;             ///< long description (local lists)
    int wydruk = 0;           ///< print flag (local lists)
    double LiczbaPunktow = 0; ///< points (visit kinds)
    QString kod_procedury;    ///< procedure code (visit kinds)
    QString stawkaVat = QStringLiteral("0");  ///< VAT rate text (visit kinds)
};

/// An ordered list of entries with a reload flag (set at construction).
class SL_SlownikList {
public:
    bool PrzeladujSlownik = true;

    void Wyczysc() { m_pozycje.clear(); }
    void Dodaj(const SL_Item& item) { m_pozycje.append(item); }
    int Ilosc() const { return int(m_pozycje.size()); }
    /// Copy of the entry at position i (from 0); the caller keeps i below Ilosc() (outside: a default entry).
    SL_Item Pozycja(int i) const;
    /// The entry at position i itself, without a copy (for long scans); the caller keeps i below Ilosc().
    const SL_Item& Element(int i) const { return m_pozycje.at(i); }
    /// Replaces the entry at position i (ignored outside the list).
    void Zamien(int i, const SL_Item& item);

private:
    QList<SL_Item> m_pozycje;
};

/// The six program-wide caches.
extern SL_SlownikList SlownikWizyt;             ///< kind 1
extern SL_SlownikList SlownikOpisow;            ///< kind 2
extern SL_SlownikList SlownikZalecen;           ///< kind 3
extern SL_SlownikList SlownikLekow;             ///< kind 4
extern SL_SlownikList SlownikRozpoznan;         ///< kind 5
extern SL_SlownikList SlownikOpisowFormularza;  ///< kind 6 (the phrases of one form kind at a time)

/// Every station has its own dictionary entries (the value kept under KOD 310 is "T"); set by the module
/// launch.
extern bool SlownikiNaStanowisko;
/// Loyalty-card discount thresholds, lines "level=points" (the value kept under KOD 290); replaced by the
/// module launch.
extern QStringList PoziomyRabatu;

/// The cache of a kind (1..6); null for any other number.
SL_SlownikList* SlownikRodzaju(int rodzaj);
/// The name of the first entry whose code is `kod`; none: the code itself when `kodGdyBrak`, else "".
QString NazwaZeSlownika(const SL_SlownikList& lista, const QString& kod, bool kodGdyBrak);
/// Marks all six caches for reload (every connection of the main database does this).
void PrzeladujSlowniki();

// ---- loaders: refill the cache when its flag is set (kind 6: always), then clear the flag. A failed
// query leaves the cache empty, with the flag cleared. Entries come in the order of nazwa.
void WczytajSlownikWizyt(TMirDM& dm, int idStanowiska);
void WczytajSlownikOpisow(TMirDM& dm, int idStanowiska);
void WczytajSlownikZalecen(TMirDM& dm, int idStanowiska);
void WczytajSlownikLekow(TMirDM& dm, int idStanowiska);
/// The ICD-10 file (through the dictionary dialog when it is registered, which shows its message when the
/// file is missing; otherwise read here and the message shown through `komunikaty`), followed by the
/// entries users added or edited (sl_rozpoznania; with per-station dictionaries those of `idStanowiska`):
/// an entry with the code of a file entry takes that entry's place, the others follow in the order of
/// their codes. Runs only when the flag is set.
void WczytajSlownikRozpoznan(TMirDM& dm, int idStanowiska = -1, mir::PytaniaIKomunikaty* komunikaty = nullptr);
/// The same, always reading the named file itself (used by the loader above and by tests).
void WczytajSlownikRozpoznan(TMirDM& dm, int idStanowiska, const QString& plikICD10,
                             mir::PytaniaIKomunikaty* komunikaty);
/// The phrases of the form kind `typ`; reloads on every call.
void WczytajSlownikOpisowFormularza(TMirDM& dm, const QString& typ, int idStanowiska);

// ---- writers
/// Stores `wpis` in the dictionary of kind `rodzaj` (1..6): a new row for id -1 (and for an id whose row is
/// gone), with idst = idStanowiska; otherwise the row of that id. Sets the kind's reload flag.
/// A failure of the edit or post throws mir::DbError to the caller (the dictionary dialog). `pokazany`: the
/// entry as the dialog showed it; then only the fields the user changed from it are written, and
/// mir::KonfliktZapisu is thrown, nothing written, when another station changed one of them since to something
/// other than the user typed (one changed to just that is left as it is). Without
/// it every field of the kind is written.
void ZapiszPozycjeSlownika(TMirDM& dm, const SL_Item& wpis, int rodzaj, int idStanowiska,
                           const SL_Item* pokazany = nullptr);
/// Deletes one entry; sets the kind's reload flag even when the delete fails.
void UsunPozycjeSlownika(TMirDM& dm, int id, int rodzaj);
/// Deletes a whole dictionary (of the station, with per-station dictionaries; kind 6: of the form kind
/// `typ` only). Sets the kind's reload flag.
void UsunSlownik(TMirDM& dm, int rodzaj, const QString& typ, int idStanowiska);

/// The highest discount level whose threshold is not above `punkty` (PoziomyRabatu); 0 when none.
int PoziomRabatu(int punkty);
/// The same over the given lines.
int PoziomRabatu(const QStringList& poziomy, int punkty);
