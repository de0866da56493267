#pragma once
// The dictionary dialog without its widgets: what it holds between uses, how it prepares a kind, lists
// entries, matches the search text, toggles and confirms choices, and how a choice is written into a control.
// The window (visits/ui/TFormSlownikWybor) mirrors this state on its controls.
//
// Kinds: 1 visit names and procedures, 2 description phrases, 3 recommendations, 4 drugs, 5 ICD-10,
// 6 a form dictionary of one key, 100 the ICD-9 classification alone.
#include "data/uslugi/UslugiWizyt.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>
#include <functional>
#include <vector>

class SL_SlownikList;
struct SL_Item;

namespace mir {

/// A file-name mask ("*", "?", "[a-z]", "[!0-9]"), compiled once and matched without regard to case.
/// An unclosed "[" stands for itself. Matching never backtracks further than one pending "*", so it costs
/// at most the product of the text's and the mask's lengths.
class MaskaSzukania {
public:
    explicit MaskaSzukania(const QString& maska);
    bool Pasuje(QStringView tekst) const;

private:
    struct Element {
        enum Rodzaj { Znak, Dowolny, Gwiazdka, Zbior } rodzaj;
        char16_t znak = 0;
        bool zaprzeczony = false;
        std::vector<std::pair<char16_t, char16_t>> zakresy;
    };
    bool PasujeElement(const Element& e, char16_t c) const;
    std::vector<Element> m_elementy;
};

/// One row of the entry list.
struct WierszSlownika {
    int id = -1;
    QString podpis;         ///< the caption: the name, or the code for kind 5
    QStringList teksty;     ///< the further columns
    bool zaznaczony = false;  ///< shows the check image
};

/// Result of inserting a text at a memo's caret.
struct WstawienieDoMemo {
    QString tekst;     ///< the memo's new text
    int kursor = 0;    ///< the caret after the insertion
    QString wstawka;   ///< what was inserted at the old caret, line breaks included
};

/// Inserts `wstawka`, trimmed, at `kursor` of `tekst`, with a line break before it unless the caret stands at
/// the start or right after a line break, and one after it unless at the end or right before one. The caret
/// ends after the insertion when `kursorZa`, else where the insertion began.
WstawienieDoMemo WstawPrzyKursorze(const QString& tekst, int kursor, const QString& wstawka, bool kursorZa,
                                   const QString& nowaLinia = QStringLiteral("\r\n"));

/// The non-blank entries joined by ", ".
QString PolaczWybrane(const QStringList& lista);

/// The codes of "code - text" entries joined by "/" (entries without a code before their first "-" add
/// nothing).
QString PolaczKody(const QStringList& lista);

/// Points as the price list shows them: the shortest decimal form, with a decimal comma.
QString TekstPunktow(double punkty);
/// The number a points or amount field holds (decimal comma or point, blanks around); 0 when it is none.
double PunktyZTekstu(const QString& tekst);

// The choice fields (Wybrane, WybranaNazwa, ..., Wstawiono) are those the dialog hands back after OK.
class SlownikWybor : public uslugi::WynikSlownika {
public:
    /// Loads the cache of a kind (1..6) for a key and station; the program's loaders by default.
    using Ladowanie = std::function<void(int rodzaj, const QString& klucz, int idStanowiska)>;
    SlownikWybor();
    virtual ~SlownikWybor() = default;

    // ---- fields that survive between uses
    int Rodzaj = 0;
    QString Klucz;
    QString Tytul;
    int IdStanowiska = -1;
    QString Grupa;
    QStringList Grupy;  ///< sorted without regard to case, no duplicates
    bool JedenWybor = false;
    bool TrybGrup = false;
    bool EdycjaDozwolona = false;
    /// Column widths of kinds 1, 4 and 5 (in that order); a set starting with -1 holds nothing.
    std::array<std::array<int, 10>, 3> SzerokosciKolumn;
    QStringList Ulubione;      ///< ICD-10 favourites, sorted, no duplicates
    bool TrybDodawaniaICD9 = false;
    QStringList WybraneICD9;
    QStringList NoweNazwy;

    // ---- what the controls show
    QString TekstSzukania;           ///< the search box
    bool SzukajWZawartosci = false;  ///< "Szukaj w zawartości"
    bool TylkoUlubione = false;      ///< "Ulubione"
    QStringList ListaGrup;           ///< the group list: "<wszystkie>" and then Grupy
    int WierszGrupy = -1;            ///< the selected group row
    std::vector<WierszSlownika> Wiersze;
    int BiezacyWiersz = -1;          ///< the selected entry row
    bool WybierzWidoczny = false;    ///< "Wybierz" shown: the dialog is used to choose
    bool PrawoEdycji = true;         ///< add, edit, delete and export shown
    bool UsunZaznaczeniaWidoczne = false;
    bool PrzyciskICD9Widoczny = false;
    bool PanelPrzyciskowWidoczny = true;

    /// Replaces the loaders (tests give fixture caches this way).
    void UstawLadowanie(Ladowanie l) { m_ladowanie = std::move(l); }
    /// Runs after a kind 6 load; the built-in fillings of empty form dictionaries hook in here and return
    /// true when they wrote entries (the cache is then loaded and its groups collected again).
    std::function<bool(SlownikWybor&)> WbudowaneWypelnienia;
    /// Runs at a kind 5 preparation before the cache is loaded (reads the favourites).
    std::function<void(SlownikWybor&)> CzytajUlubione;

    /// The preparation: `wybor` shows "Wybierz"; `grupa` the group to show; `zachowaj` > 0 with an empty
    /// group shows the group of the entries without a group when there is one; `jeden` single-choice mode.
    void UstawSlownik(const QString& tytul, int rodzaj, bool wybor, const QString& grupa, int zachowaj,
                      bool jeden);
    /// The listing of the selected group; `odUzytkownika` (a click on a group) empties the search first.
    void Listuj(bool odUzytkownika);
    /// The search: the whole preparation again with the same title, kind and choose flag.
    void Szukaj();
    /// Whether a text matches the current search text.
    bool PasujeDoSzukania(const QString& tekst) const;
    /// The editing right of the kind and station.
    bool UstawPrawaEdycji();
    /// A click on row `wiersz` (-1 none), with the CTRL key held or not.
    void Kliknij(int wiersz, bool ctrl, bool selectWithCtrl);
    /// Confirms the selected row; false means the dialog closes with Cancel.
    bool Wybierz();
    /// Empties the choice and takes every check mark off.
    void UsunZaznaczenia();
    /// The one-line form of `Wybrane`: delimited text, an entry with blanks or commas in double quotes.
    QString WybraneJakoTekst() const;
    void UstawWybraneZTekstu(const QString& tekst);
    /// The names of the form dictionary `klucz` of the dialog's station, in the dictionary's order.
    QStringList NazwySlownika(const QString& klucz);
    uslugi::WynikSlownika Wynik() const;
    /// Whether the confirmed choice holds a non-blank entry (only then is anything written into a control).
    bool WyborNiepusty() const;
    /// The text `WstawZeSlownika` gives a control of that class (for "TMemo" the lines to insert, or the
    /// whole new text for "SL_UWAGI_LEKARZA"); `obecny` is the control's text.
    QString TekstDoKontrolki(const QString& vclClass, const QString& obecny) const;

    /// The cache of the current kind (null for kind 100).
    SL_SlownikList* Cache() const;
    static constexpr int MaksWierszyICD10 = 501;

protected:
    void Wczytaj(int rodzaj);
    void ZbierzGrupy();
    static WierszSlownika Wiersz(int rodzaj, const SL_Item& it);
    void OznaczWybrane();

private:
    Ladowanie m_ladowanie;
};

}  // namespace mir
