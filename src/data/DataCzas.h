#pragma once
// Conversions between the stored forms of dates and QDateTime.
// Stored dates are ISO text "yyyy-MM-dd HH:mm:ss" in local time; whole days carry 00:00:00.
// Day numbers count days since 1899-12-30, the fraction being the time of day.
#include <QtCore/QDateTime>
#include <QtCore/QString>

namespace mir {

/// "yyyy-MM-dd HH:mm:ss" of a local date-time; an invalid one gives "".
QString DataCzasNaIso(const QDateTime& dt);
/// "yyyy-MM-dd 00:00:00" of a date; an invalid one gives "".
QString DataNaIsoDzien(const QDate& d);
/// Reads "yyyy-MM-dd", "yyyy-MM-dd HH:mm[:ss[.zzz]]" or the same with 'T'; anything else gives an invalid QDateTime.
QDateTime IsoNaDataCzas(const QString& tekst);

/// Day number (days since 1899-12-30, fraction = time of day) of a local date-time.
double DataCzasNaDzien(const QDateTime& dt);
/// Local date-time of a day number, to the millisecond. Negative numbers keep the time of day as the
/// absolute value of the fraction, as the stored values always had it.
QDateTime DzienNaDataCzas(double dzien);

}  // namespace mir
