#pragma once
// The derived values of the echocardiography and renal-artery examinations: the calculator's modes with
// their titles, inputs and formulas, and the number rules both the calculator and the forms use. Values
// are rounded half away from zero on their decimal value (1.005 gives 1,01, not the binary 1,00) and
// shown with the Polish decimal comma.
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace mir::kalkulator {

struct WejscieTrybu {
    QString Etykieta;
    QString Jednostka;
};

/// One mode of the calculator, by its key ("CO", "LVMI", ..., "AI [nerka lewa]").
struct OpisTrybu {
    QString Klucz;
    QString Tytul;
    QList<WejscieTrybu> Wejscia;  ///< the visible inputs P1, P2, ... in order
    QString EtykietaWyniku;
    QString JednostkaWyniku;
    int PoleWzrostu = -1;  ///< the LVMI modes: the 0-based input of the height
    int PoleMasy = -1;     ///< and of the weight
};

/// The mode of a key; null for an unknown key.
const OpisTrybu* Tryb(const QString& klucz);

/// What a computation reads: the five inputs and the values handed over by the calling form.
struct DaneObliczenia {
    double P[5] = {0, 0, 0, 0, 0};
    double PISA = 0;
    double PSV = 0;
    double AT = 0;
};

/// The mode's value, rounded as the mode rounds it (two decimals; RI four); nothing when a guard fails
/// or the arithmetic does (a division by zero, a result that is not a finite number).
std::optional<double> Oblicz(const QString& klucz, const DaneObliczenia& d);

/// The Mosteller body surface area in m² from the height in cm and the weight in kg.
double PowierzchniaCiala(double wzrost, double masa);

/// `wartosc` rounded half away from zero to `miejsca` decimals, on its shortest decimal form.
double Zaokraglij(double wartosc, int miejsca);

/// The calculator's display: two decimals, then no trailing zeros and no trailing comma (175, 2,5, 0,3).
QString TekstKalkulatora(double wartosc);
/// The forms' display: two decimals with thousands grouping (30,00; 1 234,50).
QString TekstFormularza(double wartosc);
/// The shortest general form with a decimal comma (0,05; -0,1).
QString TekstKrotki(double wartosc);

/// A number typed with a decimal comma; nothing for an empty or unreadable text.
std::optional<double> CzytajLiczbe(const QString& tekst);

}  // namespace mir::kalkulator
