#pragma once
// Which window a dialog belongs to. A dialog without a parent window would be made transient for the
// program's hidden client leader, and a window manager then puts it under any window that stays on top
// (the modal visit window): the program looks frozen and typed keys go to a dialog no one sees. Every
// dialog and message box is therefore made transient for the window that opened it, found by one function.

class QWidget;

namespace mir {

/// The window a dialog opened now belongs to: the window on top. That is the active window (else the topmost
/// modal window, else the window that has the keyboard focus), unless a window that stays on top, or one
/// owned by it, is up: then the one of those shown or activated last, even while it is still activating and
/// the window that opened it is the active one. Never a popup, a tool tip, a hidden or minimised window or
/// `pomijane`. Null when no window is up.
QWidget* OknoAktywne(const QWidget* pomijane = nullptr);

/// Makes the top-level `dialog` transient for the window of `otwierajace` (OknoAktywne() when null), so that
/// the window manager keeps it above that window. Nothing changes when no such window is up.
void UstawNadOknem(QWidget* dialog, QWidget* otwierajace = nullptr);

/// A window that asks for input takes the keyboard once it is shown: a window manager may map a new window
/// without focusing it (when no window of the program was active), and typed keys would then go nowhere.
/// Called from the window's show event.
void WezKlawiature(QWidget* okno);

/// Watches the application (the program calls it once at start; later calls do nothing): every dialog without
/// a parent window is made transient for the window active as it is shown. Registered dialogs are made once
/// and opened from many windows, so this is decided anew at every showing.
void PilnujOkienDialogowych();

}  // namespace mir
