#pragma once
// "Skierowanie na zabiegi fizjoterapeutyczne": composed from what the occupational-medicine dialog holds,
// read through its snapshot, never its widgets.
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>

class TFormCreateWydruk;

namespace uslugi {
class TFormMedycynaPracy;
}

namespace mir::raporty {

struct DaneSkierowaniaFizjoterapia {
    QString ImieNazwisko, Pesel, Adres, Rozpoznanie, RozpoznanieKod, Cel;
    /// Each "name ; repetitions or duration ; parameters", as typed.
    std::array<QString, 3> Zabiegi;
    std::array<QString, 3> Okolice;
};

/// The referral's texts as the dialog shows them now.
DaneSkierowaniaFizjoterapia DaneZDialogu(const uslugi::TFormMedycynaPracy& dialog);

/// The stamp box's text: the settings' header lines, or the station's header when those are blank.
QString NaglowekPieczeci(const QStringList& linieUstawien, const QString& naglowekStanowiska);

/// The parts of a treatment edit printed in its column: at most three, split at ";" (quotes keep a ";").
QStringList CzesciZabiegu(const QString& zabieg);

/// Builds the referral into the document form's body, on a page with a 5 mm left margin.
void PrzygotujSkierowanieFizjoterapia(TFormCreateWydruk& forma, const DaneSkierowaniaFizjoterapia& dane);

}  // namespace mir::raporty
