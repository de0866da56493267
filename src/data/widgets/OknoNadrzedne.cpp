#include "data/widgets/OknoNadrzedne.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace mir {

namespace {

bool MozeOtwierac(const QWidget* w, const QWidget* pomijane)
{
    if (!w || w == pomijane || !w->isVisible())
        return false;
    switch (w->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop:
        return false;
    default:
        return true;
    }
}

bool JestDialogiem(const QWidget* w)
{
    return w->isWindow() && !w->parentWidget() && (w->windowType() == Qt::Dialog || w->windowType() == Qt::Sheet);
}

// A window manager gives the focus back to a closed dialog's owner only for the program's own group; for a
// dialog transient for one window it may leave no window active, and the next keys go nowhere.
void OddajAktywnosc(QWidget* dialog)
{
    QWindow* okno = dialog->windowHandle();
    QWindow* cel = okno ? okno->transientParent() : nullptr;
    if (!cel)
        return;
    QWidget* aktywne = QApplication::activeWindow();
    if (aktywne && aktywne != dialog)
        return;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->windowHandle() == cel && w->isVisible()) {
            w->activateWindow();
            return;
        }
    }
}

class StraznikDialogow final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override
    {
        // The show event comes before the native window is mapped, so the window manager already reads
        // the new owner when it places the dialog.
        if (!obiekt->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(obiekt);
        if (zdarzenie->type() == QEvent::Show && JestDialogiem(w))
            UstawNadOknem(w);
        else if (zdarzenie->type() == QEvent::Hide && JestDialogiem(w))
            OddajAktywnosc(w);
        return false;
    }
};

}  // namespace

QWidget* OknoAktywne(const QWidget* pomijane)
{
    if (QWidget* w = QApplication::activeWindow(); MozeOtwierac(w, pomijane))
        return w;
    if (QWidget* w = QApplication::activeModalWidget(); MozeOtwierac(w, pomijane))
        return w;
    if (QWindow* fokus = QGuiApplication::focusWindow()) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowHandle() == fokus && MozeOtwierac(w, pomijane))
                return w;
    }
    return nullptr;
}

void UstawNadOknem(QWidget* dialog, QWidget* otwierajace)
{
    if (!dialog || !dialog->isWindow())
        return;
    QWidget* wlasciciel = otwierajace ? otwierajace->window() : OknoAktywne(dialog);
    if (!wlasciciel || wlasciciel == dialog)
        return;
    QWindow* cel = wlasciciel->windowHandle();
    if (!cel)
        return;
    if (!dialog->windowHandle())
        dialog->winId();
    QWindow* okno = dialog->windowHandle();
    if (!okno || okno->transientParent() == cel)
        return;
    // A dialog reused the other way round (the owner was opened from it before) would close a loop the
    // window manager cannot stack: that older link goes.
    for (QWindow* w = cel; w; w = w->transientParent()) {
        if (w->transientParent() == okno) {
            w->setTransientParent(nullptr);
            break;
        }
    }
    okno->setTransientParent(cel);
}

void PilnujOkienDialogowych()
{
    auto* aplikacja = qobject_cast<QApplication*>(QCoreApplication::instance());
    // Owned by the application, so a later application (tests make several) gets a watcher of its own.
    static QPointer<StraznikDialogow> straznik;
    if (!aplikacja || (straznik && straznik->parent() == aplikacja))
        return;
    straznik = new StraznikDialogow(aplikacja);
    aplikacja->installEventFilter(straznik);
}

}  // namespace mir
