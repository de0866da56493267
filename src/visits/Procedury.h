#pragma once
// Procedure rows of a visit without widgets: the working copy the visit window edits, which rows of the
// patient's other visits are listed, the ICD-9 check of a code and a name, and what an examination form's
// answer leaves in the working copy.
#include <QtCore/QString>

#include <optional>

class ICD9List;

/// The working copy of one procedure while it is added or edited.
struct PolaProcedury {
    QString Nazwa;
    QString Dotyczy;
    int Zlote = 0;
    int Grosze = 0;
    int Wydruk = 1;  ///< 1: printed with the visit description
    int Rodzaj = 0;  ///< form kind (typ_proc)
    QString Opis;
    QString Kod;
    QString Vat;
    double Punkty = 0;
    int Status = 0;  ///< the row's reporting status as loaded
};

/// What the listing needs to know of a row's visit and of the open one.
struct WidocznoscPozycji {
    int IdWizytyWiersza = -1;
    int IdWizyty = -1;
    bool WszystkieWizyty = false;  ///< "Z wszystkich wizyt"
    int StanowiskoWiersza = -1;    ///< station of the row's visit; -1 when the visit is not the patient's
    int StanowiskoWizyty = -1;
    bool TylkoWizytyGrupy = false;  ///< the stored value "T" of "only visits of this station's group"
    std::optional<QString> TypWiersza;  ///< TYP of the row's station; none when the station is unknown
    std::optional<QString> TypWizyty;
};
/// Whether a row of another (or this) visit is listed.
bool CzyPokazacPozycje(const WidocznoscPozycji& w);

/// The result of the ICD-9 check: the name to store (empty: refused) and the message to show (may be empty).
struct WynikKoduICD9 {
    QString Nazwa;
    QString Komunikat;
};
/// The code must be in the list (exact comparison); the stored name is always the list's. A given name
/// differing other than in letter case is reported; an empty given name takes the list's name silently.
WynikKoduICD9 SprawdzKodICD9(const ICD9List& lista, const QString& kod, const QString& nazwa);

/// The working copy after an examination form was confirmed with its name, price and stored text.
/// The forms show whole złoty only, so the grosze stay as they were. The "dotyczy" is emptied and the row
/// left out of the printed description; code, points and VAT stay.
PolaProcedury PolaPoBadaniu(PolaProcedury p, const QString& nazwa, int zlote, const QString& tekst);

/// The caption of a list page: the title, with the count in brackets when the list is not empty.
QString TytulZLiczba(const QString& tytul, int liczba);
