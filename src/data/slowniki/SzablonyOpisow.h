#pragma once
// Description templates (rows of SZABLONY_OPISOW) offered at the current work station: the template record,
// the program-wide cache of one station's templates, its loader and lookup, and the writer of a station's
// consent template.
#include <QtCore/QList>
#include <QtCore/QString>
#include "data/db/ZapisPolOkna.h"

class TMirDM;

/// One template.
struct SzablonOpisu {
    int IDSZABLON = -1;        ///< -1: no template
    QString NAZWA_SZAB;        ///< the template's name
    QString NAZWA_WIZYTY;      ///< the name given to a visit made from it
    QString TRESC;             ///< the starting description (empty for the form kinds 12, 13, 14)
    int KWOTA = 0;             ///< price, whole złoty
    int KWOTA_GR = 0;          ///< price, grosze
    int TYP = 0;               ///< form kind: 0 text template; 12, 13, 14 psychiatric and psychological forms
    QString kod_procedury;     ///< the template's code text
    QString stawkaVat;         ///< VAT rate
    double LiczbaPunktow = 0;  ///< loyalty points
    int STAN_ID = 0;           ///< the one station it is for; 0 for all
    QString STAN_TYP;          ///< the one station type it is for; empty for all
};

/// The templates of one station, in load order (by NAZWA_SZAB).
class SzablonyOpisow {
public:
    /// The station the list was loaded for; -100 before any load.
    int IdStanowiska() const { return m_idStanowiska; }
    /// The list must be loaded again.
    bool Przeladuj() const { return m_przeladuj; }
    void UstawStan(int idStanowiska, bool przeladuj);
    /// Marks the list for reloading when it was loaded for another station; true when it must be reloaded.
    bool CzyPrzeladowac(int idStanowiska);

    /// Copy of the first template with that id; a template as constructed (IDSZABLON -1) when none.
    SzablonOpisu Szablon(int idSzablonu) const;

    int Ilosc() const { return int(m_lista.size()); }
    /// Copy of the template at position i (from 0); outside the list a template as constructed.
    SzablonOpisu Pozycja(int i) const;
    void Wyczysc() { m_lista.clear(); }
    void Dodaj(const SzablonOpisu& s) { m_lista.append(s); }

private:
    int m_idStanowiska = -100;
    bool m_przeladuj = false;
    QList<SzablonOpisu> m_lista;
};

/// The program-wide cache.
extern SzablonyOpisow BiezaceSzablony;

/// Reloads BiezaceSzablony with the text and form templates (kinds 0, 12, 13, 14) offered at the station of
/// that id and type: a template limited to another station (STAN_ID > 0) or to another type (STAN_TYP not
/// empty, compared exactly) is left out. On success the cache is marked loaded for the station; when the
/// query fails it stays empty and marked for reload, so the next use tries again. True on success.
bool WczytajSzablonyOpisow(TMirDM& dm, int idStanowiska, const QString& typStanowiska);

/// The practitioner's name and the consent template of the station as the consent dialog reads them from the
/// station's row (not the station list held since start-up), labelled as the dialog shows them: the doctor
/// first, then the template; `pokazana` and `teraz` hold the stored text. Empty when the station does not
/// exist. Throws mir::DbError.
QList<mir::PoleOkna> CzytajSzablonZgody(TMirDM& dm, int idStanowiska);
/// Stores what the user edited of `pola` (read by CzytajSzablonZgody, `teraz` set by the dialog), each only while
/// the station still holds what was read. False when nothing was edited. Throws mir::KonfliktZapisu naming the
/// dialog's labels, mir::WierszUsuniety, mir::DbError; nothing is stored then.
bool ZapiszSzablonZgody(TMirDM& dm, int idStanowiska, QList<mir::PoleOkna>& pola);
