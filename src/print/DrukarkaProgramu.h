#pragma once
// The program's own printer. Printouts that go to "the printer" go to this one; choosing another printer
// in the program's printer set-up changes only this object, never the desktop's default printer.
class QPrinter;
class QWidget;

namespace mir::druk {

/// Created on first use with the system's default printer; kept until exit.
QPrinter& DrukarkaProgramu();

/// The printer set-up dialog over the program's printer; true when it was confirmed.
bool UstawieniaDrukarki(QWidget* rodzic);

}  // namespace mir::druk
