#pragma once
// The ICD-10 text file of the data folder: one diagnosis a line, its code, a blank and its name, UTF-8.
#include <QtCore/QString>

#include <functional>

class SL_SlownikList;
struct SL_Item;

/// The data folder's ICD-10 file ("icd10_2022_02.txt").
QString PlikICD10();

/// The message shown when the ICD-10 file is missing.
QString KomunikatBrakICD10();

/// Why the ICD-10 list is empty and how to fill it, shown over the empty list.
QString OpisPustejListyICD10();

/// Appends one entry per line longer than 2 characters: id -1, kod the text before the first blank, nazwa
/// the text after it (both trimmed), grupa the first character of kod; other fields at their defaults.
/// Entries keep the order of the file. False, with nothing added, when the file is missing or unreadable.
bool WczytajICD10(const QString& plik, SL_SlownikList& lista);

/// As above, each entry handed to `pozycja` as it is read, none kept: for a reader that only looks at them (the
/// published list is some 680,000 entries).
bool WczytajICD10(const QString& plik, const std::function<void(const SL_Item&)>& pozycja);
