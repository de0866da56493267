#pragma once
// Helper files the office can choose from disk when they cannot be downloaded (the ICD-10 and ICD-9 lists,
// the spelling package): a chosen file is checked the way the program reads it and only then copied into the
// data folder, so a damaged file or one of the wrong kind never takes the place of a good one.
#include "data/net/UstawieniaSieci.h"
#include "shell/UruchomienieModulu.h"

#include <QtCore/QString>

#include <functional>

class SL_SlownikList;

namespace mir {

/// Whether `plik` holds what the program reads from a file of that kind: an ICD-10 list (UTF-8 text, lines of
/// a code and a name, nearly all codes in the classification's form), an ICD-9 classification (the XML file
/// with at least one entry) or a spelling package (an .oxt holding a Hunspell dictionary that loads). False
/// with the Polish reason in `blad`.
bool SprawdzPlikPomocniczy(RodzajPlikuPomocniczego rodzaj, const QString& plik, QString* blad = nullptr);

/// Copies the chosen `zrodlo` over `cel` (the data folder's file of that kind): the file is read once, that
/// copy checked by SprawdzPlikPomocniczy in a private temporary folder and written whole by the safe write.
/// An ICD-10 list in the e-health centre's XML form (as the ICD-9 file) is first made into the text list
/// (code and name a line, every level of the classification), read as a stream, and that is what is checked
/// and written. A file larger than the program takes is refused as too large before it is read.
/// On any failure `cel` stays as it was; false with the reason in `blad`. `krok`, when given, hears how far the
/// work got (0 to 1) between its parts, on the work's thread: once it says false the work stops before `cel`
/// is touched, and false comes back with no reason. Safe off the window's thread.
bool WstawPlikPomocniczy(RodzajPlikuPomocniczego rodzaj, const QString& zrodlo, const QString& cel,
                         QString* blad = nullptr, const std::function<bool(double czesc)>& krok = {});

/// What became of a list read by WczytajICD10ObokOkna.
enum class OdczytListyICD10 {
    Wczytana,   ///< read whole
    Brak,       ///< the file is missing or unreadable: nothing added
    Przerwana,  ///< the user pressed "Przerwij": nothing added
};

/// The data folder's ICD-10 list `plik` (as WczytajICD10 reads it) added to `lista`: read beside the window's
/// thread under the wait window (OknoPracy), the windows turning meanwhile, "Przerwij" stopping it. The entries
/// go into `lista` only once the whole file is read; an empty `lista` takes them without a copy.
OdczytListyICD10 WczytajICD10ObokOkna(const QString& plik, SL_SlownikList& lista);

class PytaniaIKomunikaty;

/// The choice of a helper file from disk: `wybierz` gives the chosen path ("" when cancelled: nothing changes,
/// false). The file goes in by WstawPlikPomocniczy, beside the window's thread under the wait window (OknoPracy),
/// the windows painted meanwhile; "Przerwij" stops it with nothing changed and nothing told (false). The list it
/// holds is read afresh at its next use, and the outcome is told through `k`: "Plik [name] został wczytany." or
/// the reason it was refused.
bool WczytajPlikPomocniczyZDysku(const PlikPomocniczy& p, const std::function<QString()>& wybierz, PytaniaIKomunikaty& k);

/// The download of `p` from `adres` (PobierzPlikZPytaniem with p.Pytanie and p.Nazwa, messages through `k`): what
/// came is put in place of p.Plik only as a file chosen from disk is (WstawPlikPomocniczy, beside the window's thread
/// under the wait window), so a server's page or an empty answer never takes a good list's place. 1 when the file is
/// in place, else 0; a refused one is told with its reason.
int PobierzPlikPomocniczy(const PlikPomocniczy& p, const QString& adres, PytaniaIKomunikaty* k,
                          const UstawieniaSieci& siec = {});

/// What a file of the kind must be, for the user who is to choose one: which list, who publishes it, in what form.
QString OpisPlikuPomocniczego(RodzajPlikuPomocniczego rodzaj);

/// The question that offers the choice from disk when `p` could not be downloaded: `bezAdresu` when no
/// download address is set. It says what file is expected (OpisPlikuPomocniczego) and that it is the one the
/// office downloaded.
QString PytanieOPlikZDysku(const PlikPomocniczy& p, bool bezAdresu);

/// The file dialog's filter for a kind ("Baza kodów ICD-10 (*.xml *.txt)" and so on).
QString FiltrPlikuPomocniczego(RodzajPlikuPomocniczego rodzaj);

}  // namespace mir
