#pragma once
// A statement of the user-interface thread (a save, mostly) that meets another station's lock waits beside the
// windows: they keep being painted and the clock keeps turning; after a fraction of a second the wait window
// (OknoPracy) says what it waits for and offers "Przerwij"; once the wait has lasted the busy timeout, a question
// offers to wait on or to stop, and a question left unanswered for as long again stops it (a write that waits may
// keep other stations from reading). A stopped statement fails as one refused by a busy database.

namespace mir {

/// The object name of the question after the long wait (its buttons: "Czekaj dalej", "Przerwij").
inline constexpr const char kPytanieCzekania[] = "PytanieCzekania";

/// Makes statements of this thread wait so (UstawCzekanieNaBlokade); called once at start on the user-interface
/// thread.
void WlaczCzekanieNaBlokade();

}  // namespace mir
