/*
 * Converts date-times to and from ISO text and a day number counted from 30 December 1899, with
 * the time as a fraction. Invalid input gives an empty text, 0.0 or an invalid QDateTime; 0.0 is
 * also midnight of day zero.
 */
#include "data/DataCzas.h"

#include <cmath>

namespace mir {

namespace {
const QDate kDzienZero(1899, 12, 30);
constexpr qint64 kMsNaDzien = 86400000;
}  // namespace

QString DataCzasNaIso(const QDateTime& dt)
{
    if (!dt.isValid())
        return QString();
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString DataNaIsoDzien(const QDate& d)
{
    if (!d.isValid())
        return QString();
    return d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
}

QDateTime IsoNaDataCzas(const QString& tekst)
{
    QString t = tekst.trimmed();
    if (t.size() > 10 && t.at(10) == QLatin1Char('T'))
        t[10] = QLatin1Char(' ');
    static const char* const formaty[] = {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm",
                                          "yyyy-MM-dd"};
    for (const char* f : formaty) {
        const QString fs = QString::fromLatin1(f);
        // The length picks the format: "2024-05-06T07:08" has 16 characters and matches only the
        // third.
        if (t.size() != fs.size())
            continue;
        QDateTime dt = QDateTime::fromString(t, fs);
        if (dt.isValid())
            return dt;
    }
    return QDateTime();
}

double DataCzasNaDzien(const QDateTime& dt)
{
    if (!dt.isValid())
        return 0.0;
    const qint64 dni = kDzienZero.daysTo(dt.date());
    const double ulamek = double(dt.time().msecsSinceStartOfDay()) / double(kMsNaDzien);
    // Before day zero the fraction is subtracted: 29 December 1899 06:00 is -1 - 0.25 = -1.25,
    // which DzienNaDataCzas reverses with trunc and fabs.
    return dni >= 0 ? double(dni) + ulamek : double(dni) - ulamek;
}

QDateTime DzienNaDataCzas(double dzien)
{
    if (!std::isfinite(dzien))
        return QDateTime();
    const double cale = std::trunc(dzien);
    qint64 ms = std::llround(std::fabs(dzien - cale) * double(kMsNaDzien));
    qint64 dni = qint64(cale);
    // A full 86400000 ms is no valid QTime, so it is carried into the day.
    if (ms >= kMsNaDzien) {  // rounding reached the next day
        ms -= kMsNaDzien;
        dni += dzien >= 0 ? 1 : -1;
    }
    return QDateTime(kDzienZero.addDays(dni), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

}  // namespace mir
