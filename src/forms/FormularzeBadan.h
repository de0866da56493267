#pragma once
// The ten examination forms as data: per form its caption, kind, dictionary and the sections with their
// keys, labels, units and list items. The stored text of an examination is written key by key in this
// order and a list's value is the position of its item, so the reports that read those texts depend on
// every key and every item order below; nothing here may be reordered.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace mir::badania {

enum class RodzajPola {
    Edycja,  ///< one-line edit
    Memo,    ///< multi-line memo
    Lista,   ///< drop-down list: the stored value is the item's position
    Combo    ///< editable combo box: the stored value is its text
};

struct Pole {
    QString Klucz;
    RodzajPola Rodzaj = RodzajPola::Edycja;
    QStringList Etykiety;  ///< shown left of the control, in order
    QString Jednostka;     ///< shown right of the control
    QStringList Pozycje;   ///< the list's items, in order
    bool Obok = false;     ///< a free text that continues the row of the control before it
    bool Slownik = false;  ///< a double-click fills it from the form's dictionary
};

/// One row of a grid: a row label (a text, or the first field when that field is the label) and cells.
struct WierszSiatki {
    QString Etykieta;
    QList<Pole> Pola;
    bool PierwszePoleEtykieta = false;
};

/// One piece of a section, top to bottom.
struct Element {
    enum Typ { PoleFormularza, Podtytul, Siatka };
    Typ typ = PoleFormularza;
    Pole pole;                      ///< PoleFormularza
    QString Tekst;                  ///< Podtytul (headings side by side split at tabs); for Siatka the head above the row labels
    QStringList Naglowki;           ///< Siatka: the column heads (an empty head is not shown)
    QList<WierszSiatki> Wiersze;    ///< Siatka
};

struct Sekcja {
    QString Tytul;
    QList<Element> Elementy;
};

struct OpisFormularza {
    QString Klasa;
    QString Tytul;
    int Rodzaj = 0;
    QString KluczSlownika;
    QString TytulSlownika;
    QList<Pole> Naglowek;  ///< the header panel's stored list (the device combo or the test type)
    QList<Sekcja> Sekcje;
};

/// The form of kind 2 to 11; null for any other kind.
const OpisFormularza* Formularz(int rodzaj);

/// The items the device combo starts with before the settings' device list replaces them.
QStringList PoczatkoweAparaty();

}  // namespace mir::badania
