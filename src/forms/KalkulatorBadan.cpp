/*
 * Computes derived examination values and turns numbers into text and back. A mode's key leads to
 * two separate places: the table that describes its inputs and the branch of Oblicz that holds its
 * formula. The two are tied only by position, so the order of a mode's inputs in the table must
 * match the indexes its formula reads. Results and displayed values pass through one decimal
 * rounding function, except in the short text form, which does not round.
 */
#include "forms/KalkulatorBadan.h"

#include <QtCore/QLocale>

#include <cmath>
#include <map>

namespace mir::kalkulator {

namespace {

// π/4 as the examinations have always used it.
constexpr double kPi4 = 0.785;

// The option governs reading only: a typed number with a group separator is refused. Writing may
// still group, which is why TekstKalkulatora strips the separator itself.
const QLocale& Polski()
{
    static const QLocale l = [] {
        QLocale p(QLocale::Polish, QLocale::Poland);
        p.setNumberOptions(QLocale::RejectGroupSeparator);
        return p;
    }();
    return l;
}

std::map<QString, OpisTrybu> Tryby()
{
    std::map<QString, OpisTrybu> m;
    auto dodaj = [&m](OpisTrybu t) { m.emplace(t.Klucz, t); };
    dodaj({"CO", "Lewa komora - pole CO", {{"Wymiar pierścienia LVOT", "cm"}, {"VTI LVOT", "cm"}, {"HR", "1/min"}}, "CO", "l/min"});
    dodaj({"LVMI", "Lewa komora - pole LWMI", {{"LVM", "g"}, {"Wzrost", "cm"}, {"Masa ciała", "kg"}}, "LVMI", "g/m^2", 1, 2});
    // Weight comes before height here, the reverse of LVMI, so the closing indexes are 4 and 3,
    // and Oblicz reads p[4] as the height and p[3] as the weight.
    dodaj({"LVMI_ASE", "Lewa komora - pole LVMI metodą ASE",
           {{"IVSDD", "mm"}, {"LVEDD", "mm"}, {"PWDD", "mm"}, {"Masa ciała", "kg"}, {"Wzrost", "cm"}},
           "LVMI metodą ASE", "g/m^2", 4, 3});
    dodaj({"E/A", "Lewa komora - pole E/A", {{"E", "cm/s"}, {"A", "cm/s"}}, "E/A", ""});
    const std::pair<const char*, const char*> eroa[] = {{"ZMEROA", "Zastawka mitralna - pole EROA"},
                                                        {"ZAEROA", "Zastawka aortalna - pole EROA"},
                                                        {"ZT_EROA", "Zastawka trójdzielna - pole EROA"}};
    for (auto [k, t] : eroa)
        dodaj({k, t, {{"V max MR", "cm/s"}}, "EROA", ""});
    dodaj({"AVA", "Zastawka aortalna - pole AVA", {{"LVOT", "cm"}, {"V LVOT", "cm/s"}, {"Vmax", "cm/s"}}, "AVA", "cm^2"});
    dodaj({"ZMFFZ", "Zastawka mitralna - pole Frakcja fali zwrotnej",
           {{"Wymiar pierścienia mitralnego", "cm"}, {"LVOT", "cm"}, {"VTI MR", "cm"}, {"VTI Ao", "cm"}},
           "Frakcja fali zwrotnej", "%"});
    dodaj({"ZAFFZ", "Zastawka aortalna - pole Frakcja fali zwrotnej",
           {{"LVOT", "cm"}, {"Wymiar pierścienia mitralnego", "cm"}, {"VTI AR", "cm"}, {"VTI przepływu mitralnego", "cm"}},
           "Frakcja fali zwrotnej", "%"});
    dodaj({"ZT_FFZ", "Zastawka trójdzielna - pole Frakcja fali zwrotnej",
           {{"Wymiar pierścienia trójdzielnego", "cm"}, {"LVOT", "cm"}, {"VTI TR", "cm"}, {"VTI Ao", "cm"}},
           "Frakcja fali zwrotnej", "%"});
    // The side is part of the key, while Oblicz tests only the beginning, such as "RI [", so both
    // kidneys share one formula.
    for (const char* strona : {"prawa", "lewa"}) {
        const QString s = QString::fromLatin1(strona);
        const QString nerka = QStringLiteral("Nerka ") + s;
        dodaj({"RI [nerka " + s + "]", nerka + " - pole RI", {{"EDV", ""}}, "RI", ""});
        dodaj({"PI [nerka " + s + "]", nerka + " - pole PI", {{"EDV", ""}, {"MV", ""}}, "PI", ""});
        dodaj({"AI [nerka " + s + "]", nerka + " - pole AI", {{"ESV", "cm/s"}, {"EDV", "cm/s"}}, "AI", ""});
    }
    return m;
}

std::optional<double> Skonczona(double v)
{
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

}  // namespace

// 180 cm and 80 kg give sqrt(14400 / 3600) = 2 m². A zero height or weight gives 0, so the callers
// that divide by the result check both first.
double PowierzchniaCiala(double wzrost, double masa) { return std::sqrt(wzrost * masa / 3600.0); }

const OpisTrybu* Tryb(const QString& klucz)
{
    // Built on the first call and kept, so the returned pointer stays valid while the program
    // runs.
    static const std::map<QString, OpisTrybu> tryby = Tryby();
    const auto it = tryby.find(klucz);
    return it == tryby.end() ? nullptr : &it->second;
}

std::optional<double> Oblicz(const QString& klucz, const DaneObliczenia& d)
{
    // An unknown key matches no branch and leaves w empty, the same outcome as a failed guard.
    const double* p = d.P;
    std::optional<double> w;
    if (klucz == QLatin1String("CO")) {
        // Diameter 2, VTI 20 and HR 70 give 4 * 0.785 * 20 = 62.8 cm³ a beat, times 70 = 4396 cm³,
        // and 0.001 makes it 4.396 l/min, returned as 4.4.
        w = p[0] * p[0] * kPi4 * p[1] * p[2] * 0.001;
    } else if (klucz == QLatin1String("LVMI")) {
        if (p[1] > 0 && p[2] > 0)
            w = p[0] / PowierzchniaCiala(p[1], p[2]);
    } else if (klucz == QLatin1String("LVMI_ASE")) {
        if (p[4] > 0 && p[3] > 0) {
            const double suma = p[0] + p[1] + p[2];
            // The inputs are in mm, so dividing the cubes by 1000 gives cm³. With 10, 50 and 10
            // the sum is 70: (343000 - 125000) * 0.832 / 1000 + 0.6 = 181.976 g, which over 2 m²
            // returns 90.99.
            const double lvm = 0.832 * (suma * suma * suma - p[1] * p[1] * p[1]) / 1000.0 + 0.6;
            w = lvm / PowierzchniaCiala(p[4], p[3]);
        }
    } else if (klucz == QLatin1String("E/A")) {
        if (p[1] != 0)
            w = p[0] / p[1];
    } else if (klucz == QLatin1String("ZMEROA") || klucz == QLatin1String("ZAEROA") || klucz == QLatin1String("ZT_EROA")) {
        if (p[0] != 0)
            w = d.PISA / p[0];
    } else if (klucz == QLatin1String("AVA")) {
        if (p[2] != 0)
            w = p[0] * p[0] * kPi4 * p[1] / p[2];
    } else if (klucz == QLatin1String("ZMFFZ") || klucz == QLatin1String("ZAFFZ") || klucz == QLatin1String("ZT_FFZ")) {
        // Inputs 0 and 2 form one volume, inputs 1 and 3 the other, and the first is the base of
        // the percentage. With 3, 2, 20 and 18 they are 141.3 and 56.52, so the result is 60.
        const double b = p[0] * p[0] * kPi4 * p[2];
        if (b != 0)
            w = (b - p[1] * p[1] * kPi4 * p[3]) / b * 100.0;
    } else if (klucz.startsWith(QLatin1String("RI ["))) {
        // A PSV of 0 is a division by zero: no result.
        if (d.PSV != 0) {
            // Returns from inside the branch because the common exit rounds to two decimals. PSV
            // 90 and EDV 30 give 0.6667.
            const std::optional<double> ri = Skonczona((d.PSV - p[0]) / d.PSV);
            if (!ri)
                return std::nullopt;
            return Zaokraglij(*ri, 4);
        }
    } else if (klucz.startsWith(QLatin1String("PI ["))) {
        if (p[1] != 0)
            w = (d.PSV - p[0]) / p[1];
    } else if (klucz.startsWith(QLatin1String("AI ["))) {
        // The factor 0.01 turns cm/s into m/s. ESV 60, EDV 20 and AT 100 give 0.4 / 0.1 = 4.
        if (d.AT != 0)
            w = (p[0] * 0.01 - p[1] * 0.01) / (d.AT * 0.001);
    }
    // Catches what the guards let through, such as an overflow to infinity.
    if (!w || !Skonczona(*w))
        return std::nullopt;
    return Zaokraglij(*w, 2);
}

double Zaokraglij(double wartosc, int miejsca)
{
    if (!std::isfinite(wartosc))
        return wartosc;
    // The shortest decimal text that reads back as the same double is the value the user sees; it is
    // rounded as written, digit by digit.
    QString t = QString::number(wartosc, 'e', QLocale::FloatingPointShortest);
    const bool ujemna = t.startsWith(QLatin1Char('-'));
    if (ujemna)
        t.remove(0, 1);
    // The text has the form d.ddde±xx: 1.005 is "1.005e+00", which yields the digits 1005 and the
    // exponent 0.
    const int e = t.indexOf(QLatin1Char('e'));
    const int wykladnik = t.mid(e + 1).toInt();
    QString cyfry = t.left(e).remove(QLatin1Char('.'));
    // cyfry = d1 d2 d3 ... with the decimal point after position wykladnik + 1.
    int przecinek = wykladnik + 1;
    // Leading zeros bring the point to the front of the digits: 0.005 has the digit 5 and the
    // point at -2, and becomes 005 with the point at 0.
    if (przecinek < 0) {
        cyfry.prepend(QString(-przecinek, QLatin1Char('0')));
        przecinek = 0;
    }
    const int zostaw = przecinek + miejsca;  // digits kept
    if (zostaw < 0)
        return 0.0;
    // There is no digit beyond the last kept place, so the value goes back untouched.
    if (cyfry.size() <= zostaw)
        return wartosc;
    const bool wGore = cyfry.at(zostaw) >= QLatin1Char('5');
    QString wynik = cyfry.left(zostaw);
    if (wynik.isEmpty())
        wynik = QStringLiteral("0");
    // The carry runs leftwards through the nines. For 1.005 at two places the kept 100 becomes
    // 101, hence 1.01.
    if (wGore) {
        int i = wynik.size() - 1;
        for (; i >= 0; --i) {
            if (wynik[i] == QLatin1Char('9')) {
                wynik[i] = QLatin1Char('0');
            } else {
                wynik[i] = QChar(wynik[i].unicode() + 1);
                break;
            }
        }
        // Every kept digit was a nine: 9.999 at two places turns 999 into 000, then 1000, and the
        // point moves one place right to give 10.00.
        if (i < 0) {
            wynik.prepend(QLatin1Char('1'));
            if (zostaw > 0)
                ++przecinek;
        }
    }
    const int calkowite = zostaw > 0 ? przecinek : 0;
    QString liczba = calkowite > 0 ? wynik.left(calkowite) : QStringLiteral("0");
    const QString ulamek = zostaw > 0 ? wynik.mid(calkowite) : QString();
    if (!ulamek.isEmpty())
        liczba += QLatin1Char('.') + ulamek;
    const double v = liczba.toDouble();
    // A small negative value such as -0.001 becomes a negative zero here; both two-decimal text
    // functions drop its sign.
    return ujemna ? -v : v;
}

QString TekstKalkulatora(double wartosc)
{
    QString t = Polski().toString(Zaokraglij(wartosc, 2), 'f', 2);
    t.remove(Polski().groupSeparator());
    // Two decimals are present at this point, so the trimming stops at the comma at the latest and
    // 100,00 becomes 100, not 1.
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(Polski().decimalPoint()))
        t.chop(1);
    if (t == QLatin1String("-0"))
        t = QStringLiteral("0");
    return t;
}

QString TekstFormularza(double wartosc)
{
    // Every thousand is grouped, four-digit numbers too (the locale's own rule leaves 1234 whole).
    QString t = QString::number(Zaokraglij(wartosc, 2), 'f', 2);
    const bool ujemna = t.startsWith(QLatin1Char('-'));
    // The sign must go before grouping, or it would count as a digit and -123 would get a
    // separator after the minus.
    if (ujemna)
        t.remove(0, 1);
    const int kropka = t.indexOf(QLatin1Char('.'));
    QString calkowite = t.left(kropka);
    // Working from the right keeps the remaining positions valid: 1234567 is split at 4, then at
    // 1. The separator is a no-break space.
    for (int i = calkowite.size() - 3; i > 0; i -= 3)
        calkowite.insert(i, QChar(0x00A0));
    const QString wynik = calkowite + QLatin1Char(',') + t.mid(kropka + 1);
    return ujemna && wynik != QLatin1String("0,00") ? QLatin1Char('-') + wynik : wynik;
}

QString TekstKrotki(double wartosc)
{
    return QString::number(wartosc, 'g', QLocale::FloatingPointShortest).replace(QLatin1Char('.'), QLatin1Char(','));
}

std::optional<double> CzytajLiczbe(const QString& tekst)
{
    bool ok = false;
    const double v = Polski().toDouble(tekst.trimmed(), &ok);
    // The second test also refuses a text that the locale reads as infinity or not-a-number.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

}  // namespace mir::kalkulator
