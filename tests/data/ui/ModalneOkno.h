#pragma once
// Drives a modal window from inside its own exec(): once the window is up, `akcja` runs on it.
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <functional>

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
        if (okno)
            akcja(okno);
    });
    zegar->start();
}

template <class T>
T* Kontrolka(QWidget* okno, const char* nazwa)
{
    return okno->findChild<T*>(QString::fromLatin1(nazwa));
}
