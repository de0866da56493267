#pragma once
// The pop-up calendar of the entry dialogs' date edits: Polish names, weeks from Monday, opened under the
// edit on the edit's date (today when it holds none). A chosen day goes into the edit as dd-MM-yyyy and
// the edit takes the focus; dismissing the pop-up changes nothing.
class QLineEdit;
class QCalendarWidget;

namespace mir {

/// Opens the calendar for `pole`. Returns the calendar (it deletes itself when closed) for tests.
QCalendarWidget* PokazKalendarzPodreczny(QLineEdit* pole);

}  // namespace mir
