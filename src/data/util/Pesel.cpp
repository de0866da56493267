/*
 * Two separate readings of a PESEL: a full check that also extracts birth date and sex, and a
 * quick look at the tenth digit alone. The full check goes from length through date to checksum
 * and fills its outputs on the way, so only the result tells whether the whole number holds.
 */
#include "data/util/Pesel.h"

#include "data/util/Teksty.h"

int SprawdzPesel(const QString& pesel, QDate& dataUrodzenia, int& plec)
{
    if (pesel.size() != 11)
        return -1;
    for (int i = 0; i < 6; ++i) {
        const QChar c = pesel.at(i);
        if (c == QLatin1Char('x') || c == QLatin1Char('X') || c == QLatin1Char(' '))
            return -1;
    }
    int rr = 0, mm = 0, dd = 0;
    if (!mir::CzytajLiczbe(pesel.mid(0, 2), rr) || !mir::CzytajLiczbe(pesel.mid(2, 2), mm) ||
        !mir::CzytajLiczbe(pesel.mid(4, 2), dd))
        return -1;
    int stulecie = 1900;
    // Month 25 becomes May of the 2000s; 13 to 20, or 41 reduced to 21, fails isValid below.
    if (mm > 20) {
        stulecie = 2000;
        mm -= 20;
    }
    const QDate data(stulecie + rr, mm, dd);
    if (!data.isValid())
        return -1;
    dataUrodzenia = data;
    const QChar dziesiaty = pesel.at(9);
    if (dziesiaty >= QLatin1Char('0') && dziesiaty <= QLatin1Char('9'))
        plec = (dziesiaty.unicode() - '0') % 2 == 0 ? 0 : 1;

    int cyfry[11];
    for (int i = 0; i < 11; ++i) {
        const QChar c = pesel.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        cyfry[i] = c.unicode() - '0';
    }
    static const int kWagi[10] = {1, 3, 7, 9, 1, 3, 7, 9, 1, 3};
    int suma = 0;
    for (int i = 0; i < 10; ++i)
        suma += kWagi[i] * cyfry[i];
    // A sum of 123 leaves 3 and needs check digit 7; remainder 0 would need 10, which is no digit,
    // so it is matched with 0 separately.
    const int r = suma % 10;
    const bool dobry = (10 - r == cyfry[10]) || (r == 0 && cyfry[10] == 0);
    return dobry ? 1 : -1;
}

QString PlecZPesel(const QString& pesel, bool krotko)
{
    if (pesel.size() != 11)
        return QString();
    const QChar c = pesel.at(9);
    const bool kobieta = c == QLatin1Char('0') || c == QLatin1Char('2') || c == QLatin1Char('4') ||
                         c == QLatin1Char('6') || c == QLatin1Char('8');
    if (krotko)
        return kobieta ? QStringLiteral("K") : QStringLiteral("M");
    return kobieta ? QStringLiteral("Żeńska") : QStringLiteral("Męska");
}
