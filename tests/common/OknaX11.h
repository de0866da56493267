#pragma once
// What the X server and its window manager say of the program's windows, read with xprop: whom a window is
// transient for and how the manager stacks two windows. For the checks that hold only under a real manager.
#include <QtCore/QString>
#include <QtCore/QStringList>

class QWidget;

namespace wspolne {

/// The output of an X tool. It talks to the X server alone, so the program need not answer it meanwhile.
QString NarzedzieX(const QString& program, const QStringList& argumenty);

/// The window `okno` is transient for (WM_TRANSIENT_FOR), 0 when none.
quint64 TransientFor(QWidget* okno);

/// Whether the window manager stacks `gorne` above `dolne` (bottom to top, as _NET_CLIENT_LIST_STACKING).
bool NadOknem(QWidget* gorne, QWidget* dolne);

}  // namespace wspolne
