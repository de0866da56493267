/*
 * Formats, parses and compares dates, works out ages and turns local wall-clock times into UTC.
 * Day-first texts are read by character position through CzytajLiczbe and then checked by QDate.
 * OpisWieku builds its wording on the counts from WiekLataMiesiaceDni, and FormatDaty walks a
 * pattern marker by marker. LokalnyNaUTC tries the offsets in force around a time and keeps one
 * that agrees with itself.
 */
#include "data/util/Daty.h"

#include "data/util/Teksty.h"

#include <QtCore/QLocale>

#include <algorithm>
#include <ctime>
#include <optional>

using mir::CzytajLiczbe;

QString DataDoSQL(const QDate& data)
{
    if (!data.isValid())
        return QString();
    // Plain %1 markers, unlike %L1, keep the locale out of the digits; the widths supply the
    // leading zeros.
    return QStringLiteral("%1/%2/%3")
        .arg(data.month(), 2, 10, QLatin1Char('0'))
        .arg(data.day(), 2, 10, QLatin1Char('0'))
        .arg(data.year(), 4, 10, QLatin1Char('0'));
}

QString DataDoSQL(const QDateTime& data)
{
    return DataDoSQL(data.date());
}

QString DataNaISO(const QString& tekst, bool* ok)
{
    // Characters 3 and 6 are not examined and text after the tenth is ignored, so "05/01/2024"
    // reads as 5 January. ParsujDate is stricter about length.
    int d = 0, m = 0, r = 0;
    const bool liczby = CzytajLiczbe(tekst.mid(0, 2), d) && CzytajLiczbe(tekst.mid(3, 2), m) &&
                        CzytajLiczbe(tekst.mid(6, 4), r);
    const QDate data = liczby ? QDate(r, m, d) : QDate();
    // QDate also accepts negative years, so the range is checked separately to keep the result at
    // four digits.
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
    // Each try counts from `odDaty` itself instead of stepping from the previous result. Otherwise
    // 29 February would slip to the 28th after one year and stay there. The limits in the three
    // loops bound the work for absurd dates.
    while (lata < 1001 && odDaty.addYears(lata + 1) <= doDaty)
        ++lata;
    const QDateTime poLatach = odDaty.addYears(lata);
    // The loop advances only while the result is not after `doDaty`, so this holds only when
    // `doDaty` precedes the start.
    if (poLatach > doDaty) {
        lata = 0;
        return true;
    }
    while (miesiace < 21 && poLatach.addMonths(miesiace + 1) <= doDaty)
        ++miesiace;
    // From 2024-01-31 to 2024-03-01, one month lands on 29 February and two would land on 31
    // March, so the result is 1 month and 1 day.
    const QDateTime poMiesiacach = poLatach.addMonths(miesiace);
    while (dni < 51 && poMiesiacach.addDays(dni + 1) <= doDaty)
        ++dni;
    return true;
}

QString OpisWieku(const QDate& urodzenie, bool tylkoDzieciISeniorzy, bool krotkoPowyzej3, const QDate& naDzien,
                  bool znaczniki, const QDate& dzisiaj)
{
    int lata = 0, miesiace = 0, dni = 0;
    // A birth date that is invalid, today or in the future skips the count, and the zeros end as "
    // (0 dni)".
    if (urodzenie.isValid() && urodzenie < dzisiaj)
        WiekLataMiesiaceDni(urodzenie.startOfDay(), naDzien.startOfDay(), lata, miesiace, dni);
    // Tested first, so the short form ignores both the age filter and the marks.
    if (krotkoPowyzej3 && lata > 3)
        return QStringLiteral(" (%1)").arg(lata);
    // Below three years the age is given in months, 1 year and 2 months as 14, and returned
    // without a mark even when `znaczniki` is set.
    if (lata < 3) {
        if (lata == 0 && miesiace == 0)
            return QStringLiteral(" (%1 dni)").arg(dni);
        return QStringLiteral(" (%1 mies.)").arg(lata * 12 + miesiace);
    }
    if (tylkoDzieciISeniorzy && lata >= 18 && lata <= 64)
        return QString();
    QString tekst = lata < 5 ? QStringLiteral(" (%1 lata)").arg(lata) : QStringLiteral(" (%1 lat)").arg(lata);
    if (znaczniki) {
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

namespace {

// Offset from UTC, in seconds, in force at the instant `t` (seconds since the epoch) in `strefa`; the
// system's zone through the C library, whose rules hold for any year (Qt's own reading of the zone files
// is wrong past 2037).
qint64 PrzesuniecieW(qint64 t, const QTimeZone* strefa)
{
    // A null `strefa` stands for the system's zone. localtime_r fails when the year does not fit
    // its structure, and the offset is then taken as 0.
    if (!strefa) {
        const time_t tt = time_t(t);
        struct tm lokalny{};
        if (!localtime_r(&tt, &lokalny))
            return 0;
        return lokalny.tm_gmtoff;
    }
    return strefa->offsetFromUtc(QDateTime::fromSecsSinceEpoch(t, Qt::UTC));
}

}  // namespace

QDateTime LokalnyNaUTC(const QDateTime& lokalny, const QTimeZone& strefa)
{
    if (!lokalny.isValid())
        return QDateTime();
    // The wall-clock value read as if it were UTC; the moment is that minus the offset in force then.
    const QDateTime sciennyJakoUtc(lokalny.date(), lokalny.time(), Qt::UTC);
    const qint64 wms = sciennyJakoUtc.toMSecsSinceEpoch();
    // The remainder is forced into 0-999 so that times before 1970 round down: -1 ms becomes
    // second -1 plus 999 ms.
    const qint64 ms = ((wms % 1000) + 1000) % 1000;
    const qint64 w = (wms - ms) / 1000;
    const QTimeZone* qt = (strefa == QTimeZone::systemTimeZone() || !strefa.isValid()) ? nullptr : &strefa;
    // Every offset in force within a day either side: a wall-clock time matches at most two of them.
    qint64 przesuniecia[3] = {PrzesuniecieW(w - 86400, qt), PrzesuniecieW(w, qt), PrzesuniecieW(w + 86400, qt)};
    std::optional<qint64> najwczesniejszy;
    // Used only when no offset agrees with itself, which is the skipped hour. For 02:30 in Warsaw
    // in spring, subtracting the larger offset, two hours, gives 00:30 UTC. That lies before the
    // change, so the one-hour offset found there is applied and the result is 01:30 UTC.
    qint64 najwiekszePrzesuniecie = przesuniecia[0];
    for (const qint64 p : przesuniecia) {
        najwiekszePrzesuniecie = std::max(najwiekszePrzesuniecie, p);
        // A candidate counts only if its offset is really in force at the moment it produces. In
        // autumn 02:30 in Warsaw passes as both 00:30 and 01:30 UTC, and the earlier is kept.
        const qint64 u = w - p;
        if (PrzesuniecieW(u, qt) == p && (!najwczesniejszy || u < *najwczesniejszy))
            najwczesniejszy = u;
    }
    // A repeated hour is taken at its first pass; a skipped one by the offset in force before the change,
    // as zone libraries do by default (the wall clock runs on as if the change had not come yet).
    const qint64 u = najwczesniejszy ? *najwczesniejszy : w - PrzesuniecieW(w - najwiekszePrzesuniecie, qt);
    return QDateTime::fromMSecsSinceEpoch(u * 1000 + ms, Qt::UTC);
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
    // Assigned only after all checks, which is what keeps `data` untouched on failure.
    data = wynik;
    return true;
}

namespace {

QString DwieCyfry(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// A day number is "d" or "dd" standing alone, not part of the weekday's "ddd"/"dddd".
bool MaNumerDnia(const QString& wzor)
{
    for (qsizetype i = 0; i < wzor.size();) {
        if (wzor.at(i) != QLatin1Char('d')) {
            ++i;
            continue;
        }
        qsizetype n = 0;
        while (i + n < wzor.size() && wzor.at(i + n) == QLatin1Char('d'))
            ++n;
        if (n <= 2)
            return true;
        // The whole run is skipped at once, so "dddd" is not mistaken for two "dd".
        i += n;
    }
    return false;
}

}  // namespace

QString FormatDaty(const QDateTime& czas, const QString& wzor)
{
    if (!czas.isValid())
        return {};
    static const QLocale pl(QLocale::Polish, QLocale::Poland);
    const QDate d = czas.date();
    const QTime t = czas.time();
    // Decided once for the whole pattern, so a day number makes the month genitive wherever the
    // two stand.
    const bool dopelniacz = MaNumerDnia(wzor);
    const auto miesiac = [&](QLocale::FormatType f) {
        return dopelniacz ? pl.monthName(d.month(), f) : pl.standaloneMonthName(d.month(), f);
    };
    QString w;
    qsizetype i = 0;
    // Tests for a marker at `i` and, on a match, moves `i` past it, so a successful test has
    // already consumed the text.
    const auto jest = [&](const char* znacznik) {
        const QLatin1String z(znacznik);
        if (!QStringView(wzor).mid(i).startsWith(z))
            return false;
        i += z.size();
        return true;
    };
    // Longer markers must be tried before their own prefixes, or "dddd" would be taken as "dd"
    // twice. Matching is case-sensitive and there is no escaping: a "d" inside literal words is
    // replaced by the day, while a single "M" is copied.
    while (i < wzor.size()) {
        if (jest("dddd"))
            w += pl.standaloneDayName(d.dayOfWeek(), QLocale::LongFormat);
        else if (jest("ddd"))
            w += pl.standaloneDayName(d.dayOfWeek(), QLocale::ShortFormat);
        else if (jest("dd"))
            w += DwieCyfry(d.day());
        else if (jest("d"))
            w += QString::number(d.day());
        else if (jest("MMMM"))
            w += miesiac(QLocale::LongFormat);
        else if (jest("MMM"))
            w += miesiac(QLocale::ShortFormat);
        else if (jest("MM"))
            w += DwieCyfry(d.month());
        else if (jest("yyyy"))
            w += QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
        else if (jest("yy"))
            w += DwieCyfry(d.year() % 100);
        else if (jest("hh"))
            w += DwieCyfry(t.hour());
        else if (jest("nn"))
            w += DwieCyfry(t.minute());
        else
            w += wzor.at(i++);
    }
    return w;
}

QString FormatDaty(const QDate& data, const QString& wzor) { return FormatDaty(QDateTime(data, QTime(0, 0)), wzor); }
