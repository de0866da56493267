#include "data/widgets/TWaitCursor.h"

#include <QtGui/QCursor>
#include <QtCore/QThread>
#include <QtGui/QGuiApplication>

// The override cursor stack of the application remembers the cursor in force before each object.
TWaitCursor::TWaitCursor()
{
    // The cursor belongs to the user-interface thread; a request made on a worker thread leaves it alone.
    if (qGuiApp && QThread::currentThread() == qGuiApp->thread()) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        ustawiony_ = true;
    }
}

TWaitCursor::~TWaitCursor()
{
    if (ustawiony_ && qGuiApp)
        QGuiApplication::restoreOverrideCursor();
}
