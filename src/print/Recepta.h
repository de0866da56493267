#pragma once
// The prescription's text as the forms take it: drugs in groups separated by empty lines, a chosen number
// of groups on each form, and where each layout of the settings puts its boxes.
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace mir::druk {

/// The groups of a prescription text: one begins at the first line and at every line after an empty
/// one (a line of blanks counts as empty), so two empty lines in a row make an empty group and an empty
/// last line begins none. No lines: no group.
int LiczbaGrupRecepty(const QStringList& linie);

/// The lines of groups `od` to `doGrupy` (from 1, inclusive); the empty lines that end a group belong to it.
QStringList LinieGrupRecepty(const QStringList& linie, int od, int doGrupy);

/// The forms of `grupy` groups at `naFormularz` per form: one when they fit on one (and always for -1
/// and for no split, which the caller passes as a large number), else as many as hold them.
int LiczbaStronRecepty(int grupy, int naFormularz);

/// The place of a prescription layout's boxes in millimetres, from the settings.
struct UkladReceptyMm {
    int Lewy = 10, Naglowek = 5, Adres = 40, Leki = 70, Data = 170, DataRealizacji = 185;
    int LewyOddzial = 80, GoraOddzial = 45, GoraUprawnienia = 55;
};

/// The settings of layout 1, 2 or 3 (any other number: layout 1).
UkladReceptyMm UkladReceptyZUstawien(int uklad);

/// The patient block as the form prints it: every " | SENIOR" and " | DZ" becomes one blank.
QString BlokPacjentaNaFormularzu(const QString& blok);

/// The payment level of a line "Odpłatność: <level>", trimmed and at most 100 characters; `jest` false
/// for any other line.
QString PoziomOdplatnosci(const QString& linia, bool* jest);

}  // namespace mir::druk
