#pragma once
// The controls of an entry dialog addressed by their object names: filled by the dialog's caller and read
// back as one plain snapshot. One place knows how each kind of control holds its text, its checked state
// and its chosen item.
#include "data/uslugi/MigawkaFormularza.h"

class QWidget;

namespace mir {

/// Sets the text of the control named `nazwa` below `okno`: an edit's or memo's text, an editable
/// drop-down's text (a fixed one chooses the item of that text), a numeric edit's number, a date edit's
/// "dd-MM-yyyy", a label's, button's or group's caption. False when there is no such control.
bool UstawTekstKontrolki(QWidget* okno, const QString& nazwa, const QString& tekst);
/// Checks or clears a check box or radio button; false when there is none of that name.
bool UstawZaznaczenieKontrolki(QWidget* okno, const QString& nazwa, bool zaznaczona);
/// Chooses item `indeks` of a drop-down or list; false when there is none of that name.
bool UstawIndeksKontrolki(QWidget* okno, const QString& nazwa, int indeks);
/// Every named control's values below `okno`.
uslugi::MigawkaFormularza MigawkaOkna(const QWidget* okno);

}  // namespace mir
