#pragma once
// The patient form's texts that the medical history sheet prints, taken as they stand in its controls, so
// that a sheet can be printed for a person not saved yet and no builder reads a widget.
#include <QtCore/QString>

namespace uslugi {

/// One member per control of the patient form, named after it.
struct DaneHistoriiChoroby {
    QString LENazwisko;
    QString LEImie;
    QString AdvEditDataUrodzenia;  // as shown in the form
    QString EditPesel;
    QString EditKodPocztowy;
    QString EditAdres;             // the town
    QString EditUlica;
    QString EditUlicaNumer;
    QString EditTel;
};

}  // namespace uslugi
