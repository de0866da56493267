#pragma once
// A laboratory group of a visit: one panel of tests taken on one date, kept as one `wyniki` row of kind 3
// whose value is a form record "ILOSC", then per test "ITEM<i>_NAME", "ITEM<i>_VALUE", "ITEM<i>_UWAGI".
// Also the rules that decide what the visit window lets the user change on its laboratory and external
// documentation tabs.
#include <QtCore/QList>
#include <QtCore/QString>

/// One test of a group.
struct BadanieLab {
    QString Nazwa, Wartosc, Uwagi;
    bool operator==(const BadanieLab& o) const { return Nazwa == o.Nazwa && Wartosc == o.Wartosc && Uwagi == o.Uwagi; }
};

/// A test name on one line: every "\r\n", then every "\r", then every "\n" becomes a blank.
QString NazwaBadaniaWJednejLinii(const QString& nazwa);

/// The stored text of a group: every value trimmed, names on one line.
QString TekstGrupyBadan(const QList<BadanieLab>& badania);

/// The tests as the user reads them in a message: "name: value (remarks)", one test a line.
QString OpisGrupyBadan(const QList<BadanieLab>& badania);

/// The tests of a stored text. A missing, negative or non-numeric "ILOSC" gives none; a count above
/// what the record can hold is cut to that, so a damaged row cannot make the grid run away.
QList<BadanieLab> BadaniaZTekstu(const QString& tekst);

/// `wartosc` of the value kept under a KOD ("T" allows): whether it allows.
bool WartoscPozwala(const QString& wartosc);

/// Whether a row made in visit `idWizytyWiersza` may be changed from the window of visit `idWizyty`:
/// `prawo` (the station's right) and the row's own visit, or any visit when `edycjaPoprzednich`.
bool MoznaZmienicWiersz(bool prawo, int idWizytyWiersza, int idWizyty, bool edycjaPoprzednich);

/// The visit id of a list's text: -1 when empty or not a number.
int IdWizytyZTekstu(const QString& tekst);
