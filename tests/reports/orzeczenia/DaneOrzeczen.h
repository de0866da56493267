/*
 * Turns a handful of test values into the DaneMedycynyPracy that a document is prepared from. Each
 * builder starts from the shared Osoba() and fills its Migawka under the names of the dialog's
 * controls: texts go to Teksty, ticks to Zaznaczenia and list positions to Indeksy. The parameter
 * structs default to a filled-in case, so a test changes just the field it is about. The names are
 * plain strings, so a mistyped one still compiles and merely adds an entry under the wrong key.
 * The captions kept here also serve the expected dumps, which puts the same wording on both sides
 * of a comparison.
 */
#pragma once
// What the occupational-medicine dialog holds for each of the five documents, as the tests fill it: one
// struct of the values a test varies per document, and the snapshot built from it.
#include "OrzeczeniaTestPomoc.h"

#include <utility>
#include <vector>

namespace orzeczenia_test {

// The order is fixed: entry i is the caption of CheckBox(i+1) and belongs to pola[i] of Negatywne,
// and the expected dump walks the array in the same order.
const char* const kPowody[] = {
    "szkodliwy wpływ wykonywanej pracy na zdrowie (symbol 31)",
    "zagrożenie, jakie stwarza wykonywana praca dla zdrowia młodocianego (symbol 33)",
    "podejrzenie powstania choroby zawodowej (symbol 34)",
    "niezdolność do wykonywania dotychczasowej pracy z powodu wypadku przy pracy lub choroby zawodowej (symbol 35)"};
// This caption carries its symbol between slashes and the next one in brackets; both are printed
// as they stand, so the difference shows in the dumps.
const char* const kSymbol21 =
    "wobec braku przeciwwskazań zdrowotnych jest zdolny(a) do wykonywania pracy na określonym stanowisku /symbol 21/";
const char* const kSymbol22 = "wobec istnienia przeciwwskazań zdrowotnych jest niezdolny(a) do wykonywania pracy na "
                              "określonym stanowisku (symbol 22)";
// Ends at "z dniem" and has no symbol of its own, because the ruling completes it: with the date
// and the symbol when it is chosen, with the symbol alone when it is struck.
const char* const kSymbol23 =
    "wobec istnienia przeciwwskazań zdrowotnych utracił(a) zdolność do wykonywania dotychczasowej pracy z dniem";

// By default the first and third reasons are ticked, that is symbols 31 and 34, so one run covers
// both printed and struck reasons. The line break in the remarks makes them two paragraphs in
// print.
struct Negatywne {
    bool pola[4] = {true, false, true, false};
    QString okres = QStringLiteral("6 miesięcy");
    QString uwagi = QStringLiteral("Unikać hałasu\nkontrola za rok");
};

inline DaneMedycynyPracy DaneNegatywne(const Negatywne& p)
{
    DaneMedycynyPracy d = Osoba();
    // A reference into d, so what is written through it lands in the object that is returned.
    QMap<QString, QString>& t = d.Migawka.Teksty;
    t[QStringLiteral("AdvComboBoxAdvEditZLNegRokRodzaj")] = QStringLiteral("kontrolne");
    t[QStringLiteral("AdvEditZLNegNumer")] = QStringLiteral("12");
    t[QStringLiteral("AdvEditZLNegRok")] = QStringLiteral("2026");
    t[QStringLiteral("AdvEditZLNegSkierowanie")] = QStringLiteral("01-12-2026");
    t[QStringLiteral("MemoZLNPraca")] = QStringLiteral("Huta „Stal” S.A.\nWydział walcowni");
    t[QStringLiteral("AdvEditZLNStanowisko")] = QStringLiteral("walcownik");
    t[QStringLiteral("AdvEditOkresNiezdolnosci")] = p.okres;
    t[QStringLiteral("MemoZLNegUwagi")] = p.uwagi;
    // The caption is stored whether or not the box is ticked, since the ruling prints all four
    // reasons and marks the unticked ones by style.
    for (int i = 0; i < 4; ++i) {
        const QString pole = QStringLiteral("CheckBox%1").arg(i + 1);
        t[pole] = L(kPowody[i]);
        d.Migawka.Zaznaczenia[pole] = p.pola[i];
    }
    return d;
}

// symbol takes 21, 22 or 23 and picks one of three radio buttons; another number would leave all
// three off. The second line of the remarks starts with two blanks to show that print keeps them.
struct Okresowe {
    int symbol = 21;
    QString uwagi = QStringLiteral("Okulary do pracy\n  przy monitorze");
};

inline DaneMedycynyPracy DaneOkresowe(const Okresowe& p)
{
    DaneMedycynyPracy d = Osoba();
    QMap<QString, QString>& t = d.Migawka.Teksty;
    t[QStringLiteral("AdvComboBoxBORodzjaBadania")] = QStringLiteral("okresowe");
    t[QStringLiteral("AdvEditBONumer")] = QStringLiteral("3");
    t[QStringLiteral("AdvEditBORok")] = QStringLiteral("2026");
    t[QStringLiteral("AdvEditBOBadanieZDnia")] = QStringLiteral("02-12-2026");
    t[QStringLiteral("AdvComboBoxBO")] = QStringLiteral("zatrudniony (a)");
    t[QStringLiteral("MemoBOPraca")] = QStringLiteral("Biuro Rachunkowe");
    t[QStringLiteral("LabelBOSt")] = QStringLiteral("na stanowisku");
    t[QStringLiteral("AdvEditBOSt")] = QStringLiteral("księgowa");
    t[QStringLiteral("RadioButtonBOZdolny")] = L(kSymbol21);
    t[QStringLiteral("RadioButtonBONieZdolny")] = L(kSymbol22);
    t[QStringLiteral("RadioButtonBOUtracil")] = L(kSymbol23);
    // Both dates are filled for every symbol, though the expected dumps have this one with symbol
    // 21 alone and the date of loss with symbol 23 alone. A date printed under the wrong symbol is
    // therefore caught.
    t[QStringLiteral("AdvEdit2BOData")] = QStringLiteral("02-12-2028");
    t[QStringLiteral("AdvEditBODataUtracenia")] = QStringLiteral("05-12-2026");
    t[QStringLiteral("MemoBOUwagi")] = p.uwagi;
    // The three comparisons exclude one another: symbol 22 gives false, true, false.
    d.Migawka.Zaznaczenia[QStringLiteral("RadioButtonBOZdolny")] = p.symbol == 21;
    d.Migawka.Zaznaczenia[QStringLiteral("RadioButtonBONieZdolny")] = p.symbol == 22;
    d.Migawka.Zaznaczenia[QStringLiteral("RadioButtonBOUtracil")] = p.symbol == 23;
    return d;
}

struct Kierowca {
    int stwierdzam = 0;  ///< item index; -1 none
    bool a = true, c = false;
    QString pesel = QStringLiteral("75113012345");
    QString seria = QStringLiteral("ABC"), numer = QStringLiteral("123456");
    bool odwolanie = true;
    QString ograniczenia = QStringLiteral("01.01/02");
};

inline DaneMedycynyPracy DaneKierowcy(const Kierowca& p)
{
    DaneMedycynyPracy d = Osoba();
    uslugi::MigawkaFormularza& m = d.Migawka;
    QMap<QString, QString>& t = m.Teksty;
    t[QStringLiteral("AdvEditPESEL")] = p.pesel;
    t[QStringLiteral("AdvEditNumer")] = QStringLiteral("7");
    t[QStringLiteral("AdvEditRok")] = QStringLiteral("2026");
    t[QStringLiteral("AdvEditPodstawa")] = QStringLiteral("ust. 1 pkt 1");
    t[QStringLiteral("AdvComboBoxNazwaDokumentu")] = QStringLiteral("paszport");
    // A list is held twice, its text in Teksty and its position in Indeksy, so the two entries
    // must be changed together to describe one choice.
    m.Indeksy[QStringLiteral("AdvComboBoxNazwaDokumentu")] = 1;
    t[QStringLiteral("AdvEditNazwaDokumentuSeria")] = p.seria;
    t[QStringLiteral("AdvEditNazwaDokumentuNumer")] = p.numer;
    m.Indeksy[QStringLiteral("AdvComboBoxStwierdzam")] = p.stwierdzam;
    // Each pair of radio buttons is filled from one flag and its negation, so exactly one of the
    // two is on: a = true gives AX on and ANB off.
    m.Zaznaczenia[QStringLiteral("RadioButtonAX")] = p.a;
    m.Zaznaczenia[QStringLiteral("RadioButtonANB")] = !p.a;
    m.Zaznaczenia[QStringLiteral("RadioButtonCX")] = p.c;
    m.Zaznaczenia[QStringLiteral("RadioButtonCNB")] = !p.c;
    t[QStringLiteral("AdvEditOgrnaniczenia")] = p.ograniczenia;
    t[QStringLiteral("AdvEditDataNext")] = QStringLiteral("30-11-2031");
    m.Zaznaczenia[QStringLiteral("CheckBoxOdwolanie")] = p.odwolanie;
    return d;
}

// The vectors hold bare pointers and own no text, so the strings must live until DaneSkierowania
// has copied them; literals do.
struct Skierowanie {
    std::vector<const char*> pola;                                ///< ticked boxes
    std::vector<std::pair<const char*, const char*>> teksty;      ///< text factors
    QString dzial = QStringLiteral("Walcownia");
    QString opis = QStringLiteral("obsługa walcarki");
};

inline DaneMedycynyPracy DaneSkierowania(const Skierowanie& p)
{
    DaneMedycynyPracy d = Osoba();
    QMap<QString, QString>& t = d.Migawka.Teksty;
    t[QStringLiteral("AdvComboBoxSkierowanieTyp")] = QStringLiteral("wstępne");
    t[QStringLiteral("MemoSKMP")] = QStringLiteral("Huta „Stal” S.A.");
    t[QStringLiteral("MemoSKDzial")] = p.dzial;
    t[QStringLiteral("AdvEditSKStan")] = QStringLiteral("walcownik");
    t[QStringLiteral("LEPO1")] = p.opis;
    // Boxes not ticked are in the snapshot too, with their captions, as the dialog gives them.
    for (const char* pole : {"LECF1", "LECF6", "LECC2", "LECB2", "LECI10"}) {
        d.Migawka.Zaznaczenia[QLatin1String(pole)] = false;
        t[QLatin1String(pole)] = QStringLiteral("podpis pola");
    }
    // Must come after the loop that sets the boxes to false, or a box named in both would end up
    // unticked. A box outside those five gets its tick here but no caption.
    for (const char* pole : p.pola)
        d.Migawka.Zaznaczenia[QLatin1String(pole)] = true;
    // Runs last, so a text given by the test replaces a caption or a value written above under the
    // same name.
    for (const auto& [pole, tekst] : p.teksty)
        t[QLatin1String(pole)] = L(tekst);
    return d;
}

// The numbers are positions in the dialog's lists, counted from zero. The two consents start on
// different items, so a mix-up between them would show.
struct Szpital {
    int zgodaBadanej = 0, zgodaPrzedstawiciela = 1, plec = 0, ubezwlasnowolnienie = 0, dokument = 0;
    QString pesel = QStringLiteral("75113012345");
    QString szpital = QStringLiteral("Szpital Specjalistyczny\nul. Szpitalna 1, Gniezno");
    QString opiekun = QStringLiteral("Jan Żółkiewski, Gniezno");
    QString przedstawiciel = QStringLiteral("Anna Nowak, Poznań");
    QString rozpoznanie = QStringLiteral("F20");
    QString informacje = QStringLiteral("Leczona od 2020 r.");
};

inline DaneMedycynyPracy DaneSzpitala(const Szpital& p)
{
    DaneMedycynyPracy d = Osoba();
    uslugi::MigawkaFormularza& m = d.Migawka;
    QMap<QString, QString>& t = m.Teksty;
    t[QStringLiteral("AdvEditPESEL")] = p.pesel;
    t[QStringLiteral("MemoNazwaSzpital")] = p.szpital;
    m.Indeksy[QStringLiteral("AdvComboBoxZgodaBadanej")] = p.zgodaBadanej;
    m.Indeksy[QStringLiteral("AdvComboBoxZgodaPrzedstawiciel")] = p.zgodaPrzedstawiciela;
    m.Indeksy[QStringLiteral("AdvComboBoxPlec")] = p.plec;
    m.Indeksy[QStringLiteral("AdvComboBoxUbezwasnowolniona")] = p.ubezwlasnowolnienie;
    m.Indeksy[QStringLiteral("AdvComboBoxNazwaDokumentu")] = p.dokument;
    // The lists' texts are the dialog's; the document prints its own words for the items.
    t[QStringLiteral("AdvComboBoxNazwaDokumentu")] = QStringLiteral("tekst listy");
    // Series and number stand in one text here, whereas the driver's document has a field for
    // each.
    t[QStringLiteral("AdvEditNazwaDokumentuNumer")] = QStringLiteral("AB 123456");
    t[QStringLiteral("AdvEditPacjentPacjentDataUr")] = QStringLiteral("30-11-1975");
    t[QStringLiteral("AdvEditOpiekun")] = p.opiekun;
    t[QStringLiteral("AdvEditPrzedstawiciel")] = p.przedstawiciel;
    t[QStringLiteral("MemoRozpoznanieWstepne")] = p.rozpoznanie;
    t[QStringLiteral("MemoInformacjeUzasadniajace")] = p.informacje;
    return d;
}

}  // namespace orzeczenia_test
