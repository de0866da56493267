#pragma once
// The stop of the work under the wait window (OknoPracy.h) as a view shown in its place has it: the user stops
// such a view while the events of one of the work's turns are processed, when no further turn may follow.
#include <functional>

namespace mir {

/// While the current wait window's work goes on, `przerwany` tells whether the view shown in its place
/// (UstawPodgladPracy) was closed or asked to stop since its last turn: such a stop is the work's answer at
/// once, the last turn's too. Null ends it. Nothing without a current wait window.
void UstawPrzerwaniePodgladu(std::function<bool()> przerwany);

/// The current wait window's work was stopped, by its "Przerwij", its closing or the view's; false without one.
bool PracaPrzerwana();

}  // namespace mir
