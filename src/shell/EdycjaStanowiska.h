#pragma once
// The work-station editor without its window: the values of its controls as one record, reading them from a
// STANOWISKA row, the checks before saving, the rights string, writing the row back, and the working periods
// and day colours that the editor writes at once.
#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QStringList>

#include <array>

class TMirDM;

namespace mir {

class TADOQuery;

/// What the editor's controls hold (each field names its control).
struct DaneStanowiska {
    int IDST = 0;
    QString Nazwa;            ///< LENazwa
    QString Typ;              ///< LETyp
    QString Lekarz;           ///< EditLekarz
    bool Operator = false;    ///< CheckBoxOperator
    QString Status = QStringLiteral("Tak");  ///< AdvComboBoxStatus: "Tak" or "Nie"
    QString Opis;             ///< MemoOpis
    QString Max = QStringLiteral("1");       ///< AdvEditMax (digits)
    std::array<bool, 13> Prawa{};            ///< CheckBoxP1 .. CheckBoxP13
    /// The stored rights the hidden boxes stand for: 25 characters, written back at the positions the
    /// editor does not show.
    QString PrawaZapisane = QString(25, QLatin1Char('0'));
    QString Haslo;            ///< EditHaslo
    QString Haslo2;           ///< EditHaslo2
    bool UsunHaslo = false;   ///< CheckBoxUsunHaslo
    bool UsunHasloDostepne = false;  ///< the stored PASS is longer than 10 characters
    QString Naglowek;         ///< MemoNaglowek
    QString Stopka;           ///< MemoStopka
    QString Recepta;          ///< MemoRecepta
    QString Podpis;           ///< MemoPodpis
    QString Miejscowosc;      ///< AdvEditMiejscowosc
    QString Logo;             ///< AdvEditLog
    QString SzablonZgody;     ///< MemoSzablonZgody
    int SkalaCzasu = 0;       ///< ComboBoxSkalaCzasu index; -1 none
    QString WRProfil;         ///< AdvEditWRProfil
    int WRAkcja = 0;          ///< AdvComboBoxWRAkca index
    QString NaKiedyApi;       ///< AdvEditNaKiedyApi
    QString NaKiedyIdPracownika;  ///< AdvEditNaKiedyIDPracownika
    QString RezStId;          ///< the never-shown booking page's station identifier
    std::array<QString, 14> Godziny;  ///< MaskEditPnO .. MaskEditNdD (never shown)
    QString ZLObiekt, ZLLekarz, ZLAdres;  ///< AdvEditZNPlacowka, AdvEditZNLekarz, AdvEditZNAdres

    // The e-health page.
    bool ZMRaportuj = false;  ///< ZMRaportuj
    QString ZMNumerPWZ;       ///< ZMNumerPWZ
    int ZMNumerPWZGrupa = 1;  ///< ZMNumerPWZGrupa index ("Rola"; 0 "wybierz")
    int Wystawca = 0;         ///< AdvComboBoxWystawca index ("Podmiot"; 0 "wybierz z listy")
    QString OID;              ///< AdvEditOID
    QString TypZdarzenia;     ///< ZMTypZdarzenia (editable text)
    QString KsiegaRejestrowa; ///< AdvEditKsiegaRejestrowa
    QString KodMiejsca;       ///< AdvEditKodMiejsca
    QString Izba;             ///< izba_praktyki (text of the chosen entry)
    int ZawodMedyczny = 9;    ///< ZMZawodMedyczny index (9 "11 lekarz")
    QString PlikTLS;          ///< AdvFileNameEditTLS
    QString HasloTLS;         ///< AdvEditPassTLS
    QString PlikWSS;          ///< AdvFileNameEditWSS
    QString HasloWSS;         ///< AdvEditPassWSS
    bool Platforma = false;   ///< AdvOfficeCheckBoxPlatforma
};

/// The control names of the 14 never-shown weekday time fields and the STANOWISKA columns they show.
const std::array<const char*, 14>& KontrolkiGodzin();
const std::array<const char*, 14>& KolumnyGodzin();

/// The opening of the editor from the current row of `q` (steps 1 to 3: controls, rights, e-health page).
DaneStanowiska WczytajDaneStanowiska(TADOQuery& q);

/// The check of one never-shown weekday time field: "  :  " and "--:--" pass; otherwise five characters,
/// no blank at positions 1, 2, 4 and 5, reading as a time.
bool SprawdzGodzine(const QString& tekst);

/// Result of the checks before saving.
struct WynikSprawdzenia {
    int Numer = 0;           ///< the failing check (1..17); 0 when all passed
    QString Komunikat;       ///< its message; empty when all passed
    QString Fokus;           ///< objectName of the control that takes the focus; may be empty
    QStringList Ostrzezenia; ///< messages shown on the way that do not stop the save (check 4)
    bool Poprawne() const { return Numer == 0; }
};

/// The 17 checks of "Zapisz dane", in their order; the first that fails ends the run. The never-shown
/// weekday fields (check 14) are not checked: nobody could correct them in the window.
WynikSprawdzenia SprawdzDaneStanowiska(const DaneStanowiska& d);

/// The rights string the save writes: the shown boxes (positions 2, 3, 5, 9, 13) over the stored rights.
QString PrawaDoZapisu(const DaneStanowiska& d);

/// Writes the columns the editor shows into the current row of `q` and posts it: with `pokazane`, what the
/// editor showed, only those the user changed from it (a NULL shown as the editor's default is not written);
/// without it every column (a new station's defaults). False, the row's edit cancelled and `blad` set when
/// that fails (a database error, another station's change or deletion, or no secure password form);
/// `*konflikt` tells whether it was another station's (OdmowaInnegoStanowiska), whose text is the whole message.
bool ZapiszDaneStanowiska(TADOQuery& q, const DaneStanowiska& d, QString* blad,
                          const DaneStanowiska* pokazane = nullptr, bool* konflikt = nullptr);

// ---- working periods ----

/// Sort orders of "Sortuj według" (ComboBoxSortuj), in the order of its items.
QStringList PozycjeSortowaniaOkresow();
/// The list query of a station's periods for the sort item; one parameter: the station id.
QString SqlOkresowPracy(int sortowanie);

/// One row of the periods list.
struct WierszOkresuPracy {
    QString GodzOd, GodzDo;
    QString DataOd, DataDo;  ///< "dd-MM-yyyy" or empty
    QString Dzien;           ///< the Polish day name ("" for a block)
    QString Opis;            ///< the recurrence text
    int Id = 0;
    QVariantList Zapisane;   ///< GODZ_OD, GODZ_DO, DATA_OD, DATA_DO, OPIS as stored when read (NULL kept)
};
/// The periods of a station, through the data module's general query. Empty when the query fails.
QList<WierszOkresuPracy> WczytajOkresyPracy(TMirDM& dm, int idst, int sortowanie);

/// What the working-hours window hands back after OK.
struct OkresPracy {
    bool Blokada = false;
    QString Od, Do;          ///< the texts of the two time fields
    QString Powtarzanie;     ///< the recurrence text; "" for a block
    QDate DataOd, DataDo;    ///< day numbers below 10 (no range) are stored as empty columns
};
/// What the working-hours window's fields hold when "Zapisz" is pressed.
struct WpisGodzinPracy {
    bool Blokada = false;    ///< RadioButtonBlokada chosen
    QString Od, Do;          ///< MaskEditPnO, MaskEditPnD
    int Dzien = -1;          ///< ComboBoxDnie index, 0 Monday .. 6 Sunday; -1 none
    QString OkresOd, OkresDo;  ///< AdvEditOkresOd, AdvEditOkresDo
    QString DataOd, DataDo;    ///< AdvEditDataOd, AdvEditDataDo
};
struct WynikGodzinPracy {
    QString Komunikat;       ///< the message of the first failed check; empty when the entry is accepted
    QString Fokus;           ///< objectName of the field that takes the focus
    OkresPracy Okres;        ///< the results, valid when Komunikat is empty
    bool Poprawne() const { return Komunikat.isEmpty(); }
};
/// The checks and results of the working-hours window's "Zapisz". Working hours whose end comes before
/// their start are refused: such a period could never apply.
WynikGodzinPracy SprawdzGodzinyPracy(const WpisGodzinPracy& w);
/// Minutes after midnight of an "hh:nn" text (blanks around either part allowed); -1 when it is no time.
int MinutyGodziny(const QString& tekst);

/// What the working-hours window's fields stand for, in the form a save writes, without the checks of "Zapisz"
/// (a date that does not read is no date): what the window showed of a stored period, so that a value it shows
/// differently from the stored one (an imported time, a recurrence it shows as its weekday) is no change.
OkresPracy OkresWpisu(const WpisGodzinPracy& w);

/// Adds a period (`odczytany` null) or writes to the period `odczytany` as the list read it the columns the user
/// changed in `okres` from `pokazany` (what the window showed of it; null: the list's texts), each only while it
/// still holds what was read. A column another station changed too throws mir::KonfliktZapisu by the window's
/// labels, a period deleted meanwhile mir::WierszUsuniety (nothing written); any other failure is false with the
/// reason in `blad`.
bool ZapiszOkresPracy(TMirDM& dm, int idst, const WierszOkresuPracy* odczytany, const OkresPracy& okres, QString* blad,
                      const OkresPracy* pokazany = nullptr);
bool UsunOkresPracy(TMirDM& dm, int id);

// ---- day colours ----

struct WierszKoloru {
    QString Opis, NazwaKoloru, KolorRGB, Daty;
    int Id = 0;
    QVariantList Zapisane;  ///< KOLOR_OPIS, KOLOR_NAZWA_KOLOR, KOLOR_RGB, KOLOR_DATY as stored when read
};
QList<WierszKoloru> WczytajKolory(TMirDM& dm, int idst);
/// Adds a colour row (`odczytany` null) or writes to the row `odczytany` as the list read it what the user
/// changed in `kolor` from `pokazany` (what the window showed of it; null: the list's texts), as ZapiszOkresPracy;
/// `KolorRGB` is the colour's signed decimal number.
bool ZapiszKolor(TMirDM& dm, int idst, const WierszKoloru* odczytany, const WierszKoloru& kolor, QString* blad,
                 const WierszKoloru* pokazany = nullptr);
bool UsunKolor(TMirDM& dm, int id);

/// Day number (days since 30-12-1899) of a date.
int NumerDniaDaty(const QDate& data);
/// The date of a day number.
QDate DataNumeruDnia(int dzien);

}  // namespace mir
