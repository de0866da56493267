#pragma once
// What data and shell use of the visit editor and the dictionary dialog.
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "data/slowniki/SzablonyOpisow.h"

class QTextEdit;
class QWidget;

namespace uslugi {

/// What the dictionary dialog hands back after OK (the fields of its last use).
struct WynikSlownika {
    bool Wstawiono = false;
    QStringList Wybrane;
    QStringList WybraneOpakowania;
    QStringList WybraneDawkowania;
    QStringList WybraneOdplatnosci;
    QStringList PozycjeGrupy;
    QString WybranaNazwa;
    int WybranaCena = 0;
    int WybranyCzas = 0;
    double WybranePunkty = 0;
    QString WybranyKodProcedury;
    QString WybranaStawkaVat;
    /// The group shown when the choice was confirmed ("" for all groups).
    QString WybranaGrupa;
};

/// One line of a visit-history pane.
struct LiniaHistorii {
    bool Pogrubiona = false;
    QString Tekst;
};

/// The dictionary dialog.
class TFormSlownikWybor {
public:
    virtual ~TFormSlownikWybor() = default;
    /// The work station whose dictionaries the dialog shows and edits.
    virtual void UstawIdStanowiska(int idStanowiska) = 0;
    /// The work station last set by UstawIdStanowiska.
    virtual int IdStanowiskaSlownika() const = 0;
    /// Keeps the add, edit, export, delete and choose buttons of kind 1 visible even for an operator station.
    /// The configuration sets it before preparing the dialog and clears it afterwards, also on failure.
    virtual void UstawEdycjaDozwolona(bool dozwolona) = 0;
    /// Prepares the dialog: title, kind (1 visit names and procedures, 2 descriptions, 3 recommendations,
    /// 4 drugs, 5 ICD-10, 6 a form dictionary chosen by `klucz`), whether several entries may be chosen;
    /// loads the kind's entries.
    virtual void UstawSlownik(const QString& tytul, int rodzaj, const QString& klucz, bool wieleWyborow) = 0;
    virtual int ShowModal() = 0;
    /// Fills the diagnoses cache SlownikRozpoznan (emptied by the data module just before) from the ICD-10
    /// file PlikICD10; shows "Brak aktualnej bazy kodów ICD-10" when the file is missing. False when the user
    /// stopped the reading: nothing of the file was added, and the cache is to be read again at its next use.
    virtual bool WczytajICD10(bool zPliku) = 0;
    /// `lista` := the entry names of the form dictionary `klucz` of the dialog's work station, in the
    /// dictionary's order; shows nothing.
    virtual void WypelnijListe(QStringList& lista, const QString& klucz) = 0;
    /// Prepares the dialog: `wybor` false opens it for maintaining the dictionary; `grupa` the group to show
    /// (callers pass "" and `zachowaj` 0); `jeden` the single-choice mode, in which the caller owns `Wybrane`.
    virtual void UstawSlownik(const QString& tytul, int rodzaj, bool wybor, const QString& grupa, int zachowaj,
                              bool jeden) = 0;
    /// Opens the form dictionary `klucz` for `kontrolka` (may be null) and writes the confirmed choice into it
    /// by its `vclClass`; `Wynik().Wstawiono` tells whether anything was written.
    virtual void WstawZeSlownika(const QString& klucz, const QString& tytul, QWidget* kontrolka, bool jeden) = 0;
    /// Pre-fills the choice (single-choice callers show the current value with the check mark this way).
    virtual void UstawWybrane(const QStringList& wybrane) = 0;
    /// Choosing a whole group of the laboratory dictionary (its entries then in `Wynik().PozycjeGrupy`).
    virtual void UstawTrybGrup(bool grupy) = 0;
    /// Codes chosen on the ICD-9 tab are added to the own dictionary first.
    virtual void UstawTrybDodawaniaICD9(bool dodawanie) = 0;
    virtual WynikSlownika Wynik() const = 0;
    /// Narrows the visit-history panel and hides its preview (the visit window does it on closing).
    virtual void ZwinPanelHistorii() = 0;
    /// Fills the visit-history panel with `linie`, scrolled to the top, widens the panel and shows it.
    virtual void PokazHistorieWizyt(const QList<LiniaHistorii>& linie) = 0;
};

/// The spell checker of the visit texts (never shown; one for the program).
class TFormSpellForm {
public:
    virtual ~TFormSpellForm() = default;
    /// Set while a check runs or the pop-up is being built: the change handlers skip their check then.
    virtual bool Sprawdzanie() const = 0;
    /// Re-marks the whole text of `kontrolka` (a rich or a plain memo; anything else is left alone): `wlaczone` is gSprawdzPisownie, `plikSlownika` the dictionary
    /// package (PlikSlownikaPisowni), `plikIgnorowanych` the station's ignore list (PlikIgnorowanych).
    virtual void Sprawdz(bool wlaczone, const QString& plikSlownika, const QString& plikIgnorowanych,
                         QWidget* kontrolka) = 0;
    /// Builds and shows the pop-up for a right click at (x, y) of the control's viewport.
    virtual void PokazMenu(QWidget* kontrolka, int x, int y) = 0;
};

/// The description-template list (created once, reused).
class TFormSzablonyOpisow {
public:
    static constexpr int mrYes = 6;
    virtual ~TFormSzablonyOpisow() = default;
    /// Prepares the list: `wywolujacy` is only kept; `wybor` shows "Wybierz"; at most one of the four kind
    /// switches (`zgody` 100, `dokumenty` 200, `rodo` 110, `ankiety` 160); `psychiatryczne` lets kinds 13
    /// to 15 show. Clears the chosen template and applies the filter.
    virtual void Przygotuj(int wywolujacy, bool wybor, bool zgody, bool dokumenty, bool psychiatryczne, bool rodo,
                           bool ankiety) = 0;
    /// mrYes after "Wybierz" (also from an empty list), anything else when closed otherwise.
    virtual int ShowModal() = 0;
    /// The template chosen by "Wybierz": IDSZABLON -1 when none; NAZWA_WIZYTY, TRESC, KWOTA, KWOTA_GR, TYP,
    /// kod_procedury, stawkaVat and LiczbaPunktow filled.
    virtual SzablonOpisu WybranySzablon() const = 0;
    /// Adds a template through the editor prefilled with both names; true when the editor was confirmed.
    virtual bool DodajSzablon(const QString& nazwaSzablonu, const QString& nazwaWizyty) = 0;
};

}  // namespace uslugi

class UslugiWizyt {
public:
    virtual ~UslugiWizyt() = default;
    /// Creates the visit window when it does not exist yet; it then lives until exit.
    virtual void UtworzFormDaneWizyty() = 0;
    /// The dictionary dialog, created on first use.
    virtual uslugi::TFormSlownikWybor& FormSlownikWybor() = 0;
    /// The spell checker, created on first use.
    virtual uslugi::TFormSpellForm& FormSpellForm() = 0;
    /// The description-template list, created on first use.
    virtual uslugi::TFormSzablonyOpisow& FormSzablonyOpisow() = 0;
};
