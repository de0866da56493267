#pragma once
// The treatment-time summary's reading beside the program's connection, where a test reaches into it.
#include <QtCore/QtGlobal>

#include <functional>

namespace mir::statystyki {

/// Asked by each reader beside the program's connection (numbered from 0) before it reads its first part:
/// false makes it end as one whose connection did not open, so that the program's own connection reads its
/// parts. Unset: every reader reads. Set only while no summary is being made.
extern std::function<bool(int czytelnik)> CzytelnikCzasuLeczeniaOtwarty;
/// Run before each part after the first of the visits' numbers (on the thread that reads it) and before each
/// part of the patients' texts (on the caller's). Unset: nothing runs. Set only while no summary is being made.
extern std::function<void()> HakMiedzyCzesciamiCzasuLeczenia;
/// The visits' numbers one part reads and the patients one part of their texts reads (each at least 1); for
/// tests, whose small tables must cross parts' edges. Set only while no summary is being made.
void UstawCzesciCzasuLeczenia(qint64 wizyt = 8192, int pacjentow = 2048);

}  // namespace mir::statystyki
