#include "data/TWaitCursor.h"

#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>

// The override cursor stack of the application remembers the cursor in force before each object.
TWaitCursor::TWaitCursor()
{
    if (qGuiApp) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        ustawiony_ = true;
    }
}

TWaitCursor::~TWaitCursor()
{
    if (ustawiony_ && qGuiApp)
        QGuiApplication::restoreOverrideCursor();
}
