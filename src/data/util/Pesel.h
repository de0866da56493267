#pragma once
// The PESEL number: check, the birth date and the sex it carries.
#include <QtCore/QDate>
#include <QtCore/QString>

/// 1 for a valid PESEL, else -1. Month codes 01-12 give years 1900-1999 and 21-32 years 2000-2099; other
/// centuries' codes are refused. Once the first six characters form a real date, `dataUrodzenia` receives
/// it and `plec` receives 0 (female, even tenth digit) or 1 (male, odd) — also when a later check fails;
/// a non-digit tenth character leaves `plec` as it was. Never raises.
int SprawdzPesel(const QString& pesel, QDate& dataUrodzenia, int& plec);

/// "K"/"M" (krotko) or "Żeńska"/"Męska" after the tenth character (an even digit is female, anything else
/// male); "" unless the text has exactly 11 characters.
QString PlecZPesel(const QString& pesel, bool krotko);
