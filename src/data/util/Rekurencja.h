#pragma once
// The recurrence text of a working period: "FREQ=WEEKLY;BYDAY=" and one day code MO..SU, or the empty text
// for a block. Day numbers run from 0 (Monday) to 6 (Sunday).
#include <QtCore/QString>

/// The day a recurrence text names: tryb 1 gives its lower-case Polish name ("poniedziałek" .. "niedziela")
/// or "" when no day is recognised; any other tryb its number "0".."6" or "-1". Items are split at ';' with
/// blanks also ending them; the BYDAY key matches in any letter case, the day code only in upper case, and
/// exactly one code.
QString DzienTygodnia(const QString& tekst, int tryb);

/// "FREQ=WEEKLY;BYDAY=" and the day's code for day 0..6; "" for any other number.
QString PowtarzanieTygodniowe(int dzien);

/// The text a working period is saved with: "" for a block, else PowtarzanieTygodniowe(dzien).
QString PowtarzanieOkresuPracy(bool blokada, int dzien);
