/*
 * Turns dates into text and back, and works out and words a person's age. Dates typed as text have
 * day, month and year at fixed positions, read with CzytajLiczbe and then checked by QDate. For
 * ages, WiekLataMiesiaceDni counts whole years, months and days, and OpisWieku turns them into a
 * short label. No state is kept between calls.
 */
#include "data/Daty.h"

#include "data/Teksty.h"

using mir::CzytajLiczbe;

QString DataDoSQL(const QDate& data)
{
    if (!data.isValid())
        return QString();
    return QStringLiteral("%1/%2/%3")
        .arg(data.month(), 2, 10, QLatin1Char('0'))
        .arg(data.day(), 2, 10, QLatin1Char('0'))
        .arg(data.year(), 4, 10, QLatin1Char('0'));
}

QString DataDoSQL(const QDateTime& data)
{
    return DataDoSQL(data.date());
}

// Day at positions 0-1, month at 3-4, year at 6-9: "05-03-2024" gives "2024-03-05". On failure the
// result is empty and ok, when given, is false.
QString DataNaISO(const QString& tekst, bool* ok)
{
    int d = 0, m = 0, r = 0;
    const bool liczby = CzytajLiczbe(tekst.mid(0, 2), d) && CzytajLiczbe(tekst.mid(3, 2), m) &&
                        CzytajLiczbe(tekst.mid(6, 4), r);
    const QDate data = liczby ? QDate(r, m, d) : QDate();
    const bool dobra = data.isValid() && r >= 1 && r <= 9999;
    if (ok)
        *ok = dobra;
    if (!dobra)
        return QString();
    return QStringLiteral("%1-%2-%3")
        .arg(r, 4, 10, QLatin1Char('0'))
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(d, 2, 10, QLatin1Char('0'));
}

bool WiekLataMiesiaceDni(const QDateTime& odDaty, const QDateTime& doDaty, int& lata, int& miesiace, int& dni)
{
    lata = miesiace = dni = 0;
    if (!odDaty.isValid() || !doDaty.isValid())
        return true;
    // Each try counts from odDaty itself, so month ends do not drift: 2020-02-29 to 2023-03-01
    // gives 3 years (2023-02-28), 0 months, 1 day.
    while (lata < 1001 && odDaty.addYears(lata + 1) <= doDaty)
        ++lata;
    const QDateTime poLatach = odDaty.addYears(lata);
    if (poLatach > doDaty) {
        lata = 0;
        return true;
    }
    while (miesiace < 21 && poLatach.addMonths(miesiace + 1) <= doDaty)
        ++miesiace;
    const QDateTime poMiesiacach = poLatach.addMonths(miesiace);
    while (dni < 51 && poMiesiacach.addDays(dni + 1) <= doDaty)
        ++dni;
    return true;
}

QString OpisWieku(const QDate& urodzenie, bool tylkoDzieciISeniorzy, bool krotkoPowyzej3, const QDate& naDzien,
                  bool znaczniki, const QDate& dzisiaj)
{
    // The zeros stay when the birth date is invalid or not before dzisiaj; the label is then " (0
    // dni)".
    int lata = 0, miesiace = 0, dni = 0;
    if (urodzenie.isValid() && urodzenie < dzisiaj)
        WiekLataMiesiaceDni(urodzenie.startOfDay(), naDzien.startOfDay(), lata, miesiace, dni);
    if (krotkoPowyzej3 && lata > 3)
        return QStringLiteral(" (%1)").arg(lata);
    if (lata < 3) {
        if (lata == 0 && miesiace == 0)
            return QStringLiteral(" (%1 dni)").arg(dni);
        // 2 years and 5 months read as 29 months.
        return QStringLiteral(" (%1 mies.)").arg(lata * 12 + miesiace);
    }
    if (tylkoDzieciISeniorzy && lata >= 18 && lata <= 64)
        return QString();
    QString tekst = lata < 5 ? QStringLiteral(" (%1 lata)").arg(lata) : QStringLiteral(" (%1 lat)").arg(lata);
    if (znaczniki) {
        // Ages under 3 have returned above, so DZ goes to 3 to 17.
        if (lata >= 65)
            tekst += QStringLiteral(" | SENIOR");
        else if (lata < 18)
            tekst += QStringLiteral(" | DZ");
    }
    return tekst;
}

bool DataPrzed(const QDateTime& a, const QDateTime& b)
{
    return a < b;
}

bool DataNiePozniej(const QDateTime& a, const QDateTime& b)
{
    return a <= b;
}

QDateTime LokalnyNaUTC(const QDateTime& lokalny, const QTimeZone& strefa)
{
    if (!lokalny.isValid())
        return QDateTime();
    // Only the clock date and time of lokalny count, read as being in strefa: 12:00 one hour ahead
    // of UTC gives 11:00.
    return QDateTime(lokalny.date(), lokalny.time(), strefa).toUTC();
}

bool ParsujDate(const QString& tekst, QDate& data)
{
    if (tekst.size() != 10 || tekst == QLatin1String("  -  -    "))
        return false;
    int d = 0, m = 0, r = 0;
    if (!CzytajLiczbe(tekst.mid(0, 2), d) || !CzytajLiczbe(tekst.mid(3, 2), m) || !CzytajLiczbe(tekst.mid(6, 4), r))
        return false;
    if (r < 1 || r > 9999)
        return false;
    const QDate wynik(r, m, d);
    if (!wynik.isValid())
        return false;
    // Written only after every check, so a refused text leaves the caller's date unchanged.
    data = wynik;
    return true;
}
