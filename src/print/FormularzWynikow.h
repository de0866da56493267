#pragma once
// The results-form text: a procedure description whose first line is exactly "FORM", followed by
// name/value lines ("WIERSZE", "CZESCI", "POZ_<p>_<r>_LABEL|_JM|_VALUE|_NORMA") that describe a grid of
// labelled value cells. The procedure form edits it and the visit printout lays it out as a table, so the
// text's rules live here, apart from any window.
//
// Lines are separated by CR LF. Names are the text before a line's first "=", compared without regard to
// letter case; when a name occurs on several lines only the first counts. Lines without "=" carry nothing.
#include <QtCore/QString>
#include <QtCore/QVector>

namespace mir {

/// True when the first line is exactly "FORM" (no blanks, upper case).
bool CzyFormularzWynikow(const QString& tekst);

/// The value of the first line named `nazwa`; `jest` tells whether such a line exists.
QString WartoscFormularzaWynikow(const QString& tekst, const QString& nazwa, bool* jest = nullptr);

/// The text with the first line named `nazwa` set to `wartosc`: replaced in place, or appended as the new
/// last line when there is none; an empty `wartosc` removes that line. Every other line stays as it was.
QString UstawWartoscFormularzaWynikow(const QString& tekst, const QString& nazwa, const QString& wartosc);

/// The whole number a text starts with (leading blanks and a sign allowed), 0 when none can be read:
/// "12x" is 12, "abc" is 0.
int LiczbaZPoczatkuTekstu(const QString& tekst);

/// "POZ_<czesc>_<wiersz>_<pole>", the key of one cell of the grid (part and row counted from 1).
QString KluczFormularzaWynikow(int czesc, int wiersz, const char* pole);

/// One cell of the laid-out grid.
struct KomorkaFormularzaWynikow {
    QString Tekst;
    bool Wejsciowa = false;   ///< a value cell that takes input (shown pale yellow)
    bool TylkoOdczyt = false; ///< a value cell without input (empty label or "#")
};

/// The grid a results-form text gives: `Wiersze` rows of 4 × `Czesci` columns (label, unit, value, norm
/// per part) and the column widths of the layout.
struct UkladFormularzaWynikow {
    int Wiersze = 0;
    int Czesci = 1;
    QVector<int> Szerokosci;
    int SzerokoscSiatki = 0;
    QVector<QVector<KomorkaFormularzaWynikow>> Komorki;  ///< [row][column]

    int Kolumny() const { return 4 * Czesci; }
};

inline constexpr int kMaksWierszyFormularza = 50;
inline constexpr int kWysokoscWierszaFormularza = 25;

/// Lays out the grid of a results-form text. In print mode a value cell shows "#" as written, so that a
/// printout sees its markers; otherwise such a cell is empty.
UkladFormularzaWynikow UlozFormularzWynikow(const QString& tekst, bool trybWydruku);

/// The part (1 or 2) whose value column `kolumna` is (column 2 or 6), or -1 for any other column.
int CzescKolumnyWartosci(int kolumna);

}  // namespace mir
