#pragma once
// What the visit window hands the document dialogs and builders of its other printouts, as plain functions
// of the visit's texts.
#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QKeySequence>

class SL_SlownikList;
namespace uslugi {
class TFormCreateWydruk;
struct PolaDokumentu;
}

namespace mir::wizyta {

/// The single codes of a code list: commas and blanks separate them, empty pieces are dropped.
QStringList PodzielKody(const QString& kody);

/// One line per code: its name from `icd10`, the code itself when the list lacks it; empty lines dropped.
QStringList NazwyKodow(const QStringList& kody, const SL_SlownikList& icd10);

/// `tekst` with the clinical diagnosis as a further line when `dodajKliniczne` (also an empty one).
QString ZKlinicznym(const QString& tekst, bool dodajKliniczne, const QString& kliniczne);

/// Runs the result builder of a procedure form kind (2 to 11); false, and nothing built, for any other kind.
bool ZbudujWynikProcedury(uslugi::TFormCreateWydruk& f, int rodzaj, const QString& pacjent,
                          const QString& dataUrodzenia, const QString& dataWizyty);

/// The patient's data a description page of a procedure shows, and which of its lines the settings ask for.
struct PacjentOpisuProcedury {
    QString ImieNazwisko, Karta, Pesel, Telefon, Adres;
    QDate DataWizyty;
    bool PokazKarte = false, PokazPesel = false, PokazPlec = false, PokazAdres = false, PokazTelefon = false;
};

/// Empties the visit-description fields of `f` and fills them for a description page titled with the
/// procedure's name whose body is the procedure's text.
void UstawOpisProcedury(uslugi::PolaDokumentu& f, const QString& nazwa, const QString& tekst,
                        const PacjentOpisuProcedury& p);

/// The shortcut of the n-th (from 1) item of "Kopiuj do schowka": Ctrl+1 to Ctrl+9, the tenth Ctrl+0.
QKeySequence SkrotSchowka(int n);

/// The entitlement code a prescription starts with: "DN" when the insurance status text holds "DN" (as
/// written, anywhere), otherwise "X".
QString KodUprawnien(const QString& statusEwus);

/// One line per code: code + " - " + its name from `icd10` (the code again when the list lacks it); a code
/// whose entry has an empty name gives an empty line.
QStringList KodyZNazwami(const QStringList& kody, const SL_SlownikList& icd10);

/// The medicines of the recommendations for a referring doctor: every "Recepta:" removed, then trimmed.
QString Farmakoterapia(const QString& zalecenia);

/// The "Dodatkowe informacje" of a stored physiotherapy referral (its name/value text): the diagnosis and
/// ", " when there is one, then the three treatments with their areas, every separator written.
QString OpisSkierowaniaFizjo(const QString& tekst);

/// One row of the external documentation as stored.
struct WierszDokumentacji {
    int Typ = 0;
    QString IdWizyty;  ///< ID_WYNIK_WIZYTA as text, empty when null
    QString Nazwa, Wartosc;
};

/// A file for the e-mail window: its caption and full path.
struct ZalacznikWizyty {
    QString Nazwa, Plik;
};

/// The files of `wiersze` attached to visit `idWizyty` (kind 4 rows of that visit), resolved in the data
/// folder's documentation; links and names leading out of the data folder are left out.
QList<ZalacznikWizyty> ZalacznikiWizyty(const QList<WierszDokumentacji>& wiersze, int idWizyty,
                                        const QString& folderDanych);

}  // namespace mir::wizyta
