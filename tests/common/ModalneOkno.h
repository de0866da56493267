#pragma once
// Drives a modal window from inside its own exec(): once the window is up, `akcja` runs on it.
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

namespace wspolne {

/// Runs `akcja` on the next modal window as soon as it is shown (waits up to about 2 s for it).
inline void PoOtwarciuModalnego(std::function<void(QWidget*)> akcja)
{
    auto* zegar = new QTimer;
    auto proby = std::make_shared<int>(0);
    zegar->setInterval(5);
    QObject::connect(zegar, &QTimer::timeout, [zegar, proby, akcja] {
        QWidget* okno = QApplication::activeModalWidget();
        if (!okno && ++*proby < 400)
            return;
        zegar->stop();
        zegar->deleteLater();
        if (okno) {
            akcja(okno);
            // A failed expectation must not leave the test waiting on an open window.
            if (auto* d = qobject_cast<QDialog*>(okno); d && d->isVisible())
                d->reject();
        }
    });
    zegar->start();
}

/// A child control of `okno` by objectName (nullptr when there is none).
template <class T>
T* Kontrolka(QWidget* okno, const char* nazwa)
{
    return okno->findChild<T*>(QString::fromLatin1(nazwa));
}

}  // namespace wspolne
