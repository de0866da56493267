#pragma once
// The treatment-time summary's reading beside the program's connection, where a test reaches into it.
#include <functional>

namespace mir::statystyki {

/// Asked by each reader beside the program's connection (numbered from 0) before it reads its first part:
/// false makes it end as one whose connection did not open, so that the program's own connection reads its
/// parts. Unset: every reader reads. Set only while no summary is being made.
extern std::function<bool(int czytelnik)> CzytelnikCzasuLeczeniaOtwarty;

}  // namespace mir::statystyki
