#pragma once
// The name of a dictionary entry by its code (ICD-10 diagnoses above all), for windows and printouts.
#include <QtCore/QString>

class SL_SlownikList;

/// The name of the first entry of `lista` whose code equals `kod`; when none does, the code itself if
/// `kodGdyBrak` is set, else "".
QString NazwaZeSlownika(const SL_SlownikList& lista, const QString& kod, bool kodGdyBrak);
