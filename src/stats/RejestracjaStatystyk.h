#pragma once
// The statistics builders the document form hosts, registered at start and cleared at exit.

namespace mir::statystyki {

void ZarejestrujStatystyki();
void WyrejestrujStatystyki();

}  // namespace mir::statystyki
