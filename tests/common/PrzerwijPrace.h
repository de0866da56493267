#pragma once
// "Przerwij" pressed by the user at the wait window of work under way, for a test that stands in for a report
// builder: the click is queued for when the window is up, and the work takes its turns until it hears it.
#include "data/widgets/OknoPracy.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>
#include <QtWidgets/QApplication>
#include <QtWidgets/QProgressDialog>
#include <QtWidgets/QPushButton>

namespace wspolne {

/// Presses "Przerwij" of the wait window shown now, as the user would; false when none is shown.
inline bool NacisnijPrzerwij()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* o = qobject_cast<QProgressDialog*>(w); o && o->isVisible())
            for (QPushButton* p : o->findChildren<QPushButton*>())
                if (p->text() == QStringLiteral("Przerwij")) {
                    p->click();
                    return true;
                }
    return false;
}

/// Called inside work under a wait window (mir::OknoPracy): returns once the work heard the stop, or after
/// five seconds when no window came up.
inline void PrzerwijPrace()
{
    QMetaObject::invokeMethod(qApp, [] { NacisnijPrzerwij(); }, Qt::QueuedConnection);
    QElapsedTimer t;
    t.start();
    while (mir::KrokPracy(0.5) && t.elapsed() < 5000)
        QThread::msleep(20);
}

}  // namespace wspolne
