#pragma once
// Texts of a shown window that its controls cut: what a user sees clipped.
#include <QtCore/QStringList>

class QWidget;

namespace wspolne {

/// Every text of `okno`'s visible controls that does not fit: a label narrower or (wrapped) lower than
/// its text, a button, check box or radio button narrower than its caption, a group box narrower than
/// its title, a tab bar that needs scroll arrows, a column header narrower than its caption, a window
/// smaller than its layout's minimum. One line per fault, "class objectName: text"; empty when whole.
/// The window must be shown (its layout done).
QStringList UcieteTeksty(QWidget* okno);

}  // namespace wspolne
