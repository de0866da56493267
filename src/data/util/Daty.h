#pragma once
// Dates shared by the whole program: Jet date literals, "dd-mm-yyyy" texts, ages, and local time to UTC.
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QTimeZone>

/// The one formatter of dates shown with Polish words, for the whole program. Markers: dddd and ddd the
/// weekday, dd and d the day (with and without a leading zero), MMMM and MMM the month's name, MM its number,
/// yyyy and yy the year, hh the hour (00-23) and nn the minute; every other character is copied. A month's name
/// next to a day number is genitive, as Polish has it ("14 grudnia 2026", "14-grudnia-2026"); a month without
/// a day is nominative ("grudzień 2026"). An invalid date gives "".
QString FormatDaty(const QDateTime& czas, const QString& wzor);
QString FormatDaty(const QDate& data, const QString& wzor);

/// "MM/dd/yyyy" whatever the locale (5 January 2024 -> "01/05/2024"); the caller wraps it in '#'.
/// An invalid date gives "".
QString DataDoSQL(const QDate& data);
QString DataDoSQL(const QDateTime& data);

/// "dd-mm-yyyy" (read by position: day 1-2, month 4-5, year 7-10) as "yyyy-mm-dd". A text that is not such
/// a date gives "" and *ok false instead of an error.
QString DataNaISO(const QString& tekst, bool* ok = nullptr);

/// Whole years, then months, then days from `odDaty` to `doDaty` (adding a year or month keeps the day,
/// moved back to the month's last day where needed). All three are 0 when `doDaty` is before `odDaty`.
/// Always true.
bool WiekLataMiesiaceDni(const QDateTime& odDaty, const QDateTime& doDaty, int& lata, int& miesiace, int& dni);

/// The age text beside a patient's name, each non-empty result starting with a blank: " (20 dni)",
/// " (14 mies.)", " (4 lata)", " (30 lat)", with " | SENIOR" / " | DZ" marks, " (4)" in the short form,
/// "" for 18-64 years when `tylkoDzieciISeniorzy`. `dzisiaj` is today's date (given by tests).
QString OpisWieku(const QDate& urodzenie, bool tylkoDzieciISeniorzy, bool krotkoPowyzej3, const QDate& naDzien,
                  bool znaczniki, const QDate& dzisiaj = QDate::currentDate());

/// a earlier than b / a not later than b.
bool DataPrzed(const QDateTime& a, const QDateTime& b);
bool DataNiePozniej(const QDateTime& a, const QDateTime& b);

/// The moment whose wall-clock date and time in `strefa` (the system's zone by default) are those of
/// `lokalny`, in UTC. The offset is the one in force at that moment, so summer and winter dates both come
/// out right whenever the call is made, for any year. A time in the hour skipped in spring is read with the
/// offset in force before the change (02:30 as 01:30 UTC in Warsaw), a time in the hour repeated in autumn
/// as its first pass, as zone libraries read them by default.
QDateTime LokalnyNaUTC(const QDateTime& lokalny, const QTimeZone& strefa = QTimeZone::systemTimeZone());

/// True and the date for a ten-character "dd-mm-yyyy" text (characters 3 and 6 are not examined); false,
/// with `data` untouched, for anything else, the empty mask "  -  -    " included.
bool ParsujDate(const QString& tekst, QDate& data);
