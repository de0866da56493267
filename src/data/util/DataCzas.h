#pragma once
// Conversions between the stored forms of dates and QDateTime.
// Stored dates are ISO text "yyyy-MM-dd HH:mm:ss": a zone-less wall-clock value, whole days with 00:00:00.
// Day numbers count days since 1899-12-30, the fraction being the time of day.
//
// Wall-clock values are held as Qt::UTC date-times, so that no system time zone ever moves or voids them:
// 02:30 on the night the clocks go forward is a time a visit can be booked at. Reading one, use date()
// and time(); any QDateTime given to these functions is taken by its own date() and time(), whatever its
// time zone setting. Nothing here goes through the system's zone or through text formats of the locale.
#include <QtCore/QDateTime>
#include <QtCore/QString>

namespace mir {

/// "yyyy-MM-dd HH:mm:ss" of the wall-clock date and time of `dt`; an invalid one gives "".
QString DataCzasNaIso(const QDateTime& dt);
/// "yyyy-MM-dd 00:00:00" of a date; an invalid one gives "".
QString DataNaIsoDzien(const QDate& d);
/// Reads "yyyy-MM-dd", "yyyy-MM-dd HH:mm[:ss[.zzz]]" or the same with 'T' (blanks around are ignored);
/// anything else gives an invalid QDateTime. The result is a wall-clock value (Qt::UTC).
QDateTime IsoNaDataCzas(const QString& tekst);
/// IsoNaDataCzas, or else the program's "dd-MM-yyyy" and the dotted "dd.MM.yyyy" people type, each with
/// an optional " HH:mm[:ss]". A wall-clock value (Qt::UTC); invalid for anything else.
QDateTime TekstNaDataCzas(const QString& tekst);
/// The wall-clock value of a date and a time of day (Qt::UTC).
QDateTime DataCzasScienny(const QDate& d, const QTime& t = QTime(0, 0));

/// The whole seconds from `od` to `doCzasu` (both valid): the length of a reservation as it is stored and
/// as the SQL function dlugosc_mir gives it.
qint64 SekundyMiedzy(const QDateTime& od, const QDateTime& doCzasu);

/// Day number (days since 1899-12-30, fraction = time of day) of the wall-clock date and time of `dt`.
double DataCzasNaDzien(const QDateTime& dt);
/// Wall-clock value (Qt::UTC) of a day number, to the millisecond. Negative numbers keep the time of day as
/// the absolute value of the fraction, as the stored values always had it. A number outside the years
/// 100-9999 (or not finite) is no date: an invalid QDateTime.
QDateTime DzienNaDataCzas(double dzien);

}  // namespace mir
