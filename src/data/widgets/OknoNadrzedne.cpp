#include "data/widgets/OknoNadrzedne.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace mir {

namespace {

// The order in which the windows were last shown or activated: a window manager stacks the later one higher
// within a layer.
const char* const kKolejnosc = "mirKolejnoscOkna";
quint64 licznikKolejnosci = 0;

void ZapiszKolejnosc(QWidget* w)
{
    w->setProperty(kKolejnosc, ++licznikKolejnosci);
}

quint64 Kolejnosc(const QWidget* w)
{
    return w->property(kKolejnosc).toULongLong();
}

bool MozeOtwierac(const QWidget* w, const QWidget* pomijane)
{
    if (!w || w == pomijane || !w->isVisible() || w->isMinimized())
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

// The window `w` is owned by (its transient parent, else its parent's window), or null.
QWidget* Wlasciciel(const QWidget* w)
{
    if (QWindow* okno = w->windowHandle(); okno && okno->transientParent()) {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->windowHandle() == okno->transientParent())
                return t;
    }
    return w->parentWidget() ? w->parentWidget()->window() : nullptr;
}

// Whether the window manager keeps `w` in the layer above the ordinary windows: it stays on top itself, or a
// window it is owned by does (an owned window is stacked in its owner's layer).
bool WGornejWarstwie(const QWidget* w)
{
    for (int i = 0; w && i < 32; ++i, w = Wlasciciel(w))
        if (w->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            return true;
    return false;
}

void PodniesNadWarstweGorna(QWidget* dialog);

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
        if (!w->isWindow())
            return false;
        switch (zdarzenie->type()) {
        case QEvent::Show:
            if (JestDialogiem(w))
                UstawNadOknem(w);
            else if (w->windowType() == Qt::Dialog && w->windowModality() != Qt::WindowModal)
                PodniesNadWarstweGorna(w);
            ZapiszKolejnosc(w);
            break;
        case QEvent::Hide:
            if (JestDialogiem(w))
                OddajAktywnosc(w);
            break;
        default:
            break;
        }
        return false;
    }
};

}  // namespace

namespace {

QWidget* OknoZFokusem(const QWidget* pomijane)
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

// The window of the layer above the ordinary windows shown or activated last; null when none is up.
QWidget* OknoWarstwyGornej(const QWidget* pomijane)
{
    QWidget* gorne = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!MozeOtwierac(w, pomijane) || !WGornejWarstwie(w))
            continue;
        if (!gorne || Kolejnosc(w) > Kolejnosc(gorne))
            gorne = w;
    }
    return gorne;
}

}  // namespace

QWidget* OknoAktywne(const QWidget* pomijane)
{
    QWidget* aktywne = OknoZFokusem(pomijane);
    // A window that stays on top covers the active window unless the active one is in that layer too and
    // came later. The signing window, shown from a statement, is still activating when its first message
    // opens: the message belongs above it, not above the statement under it.
    QWidget* gorne = OknoWarstwyGornej(pomijane);
    if (!gorne || (aktywne && WGornejWarstwie(aktywne) && Kolejnosc(aktywne) >= Kolejnosc(gorne)))
        return aktywne;
    return gorne;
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

namespace {

void PodniesNadWarstweGorna(QWidget* dialog)
{
    // A dialog given a parent belongs to the parent's window; when a window that stays on top covers that
    // window, the dialog goes above the covering window instead, or it would open out of sight.
    if (WGornejWarstwie(dialog))
        return;
    QWidget* gorne = OknoWarstwyGornej(dialog);
    if (gorne && gorne != dialog->parentWidget()->window())
        UstawNadOknem(dialog, gorne);
}

}  // namespace

void WezKlawiature(QWidget* okno)
{
    // After the show event the window is mapped; the request goes once the window system has seen it.
    QTimer::singleShot(0, okno, [okno] {
        if (okno->isVisible() && !okno->isActiveWindow()) {
            okno->raise();
            okno->activateWindow();
        }
    });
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
    // The window the user activated last is raised above the others of its layer.
    QObject::connect(aplikacja, &QGuiApplication::focusWindowChanged, straznik, [](QWindow* okno) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (okno && w->windowHandle() == okno)
                ZapiszKolejnosc(w);
    });
}

}  // namespace mir
