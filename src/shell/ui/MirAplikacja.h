#pragma once
// The program's application object. An exception that escapes any event handler or slot is caught here,
// shown in the general error box, and the program carries on with the next event.
#include <QtWidgets/QApplication>

#include <functional>

class MirAplikacja : public QApplication {
    Q_OBJECT
public:
    MirAplikacja(int& argc, char** argv);
    /// Destroys the windows of the registry (Okna) while the application is still whole.
    ~MirAplikacja() override;

    bool notify(QObject* odbiorca, QEvent* zdarzenie) override;

    /// Shows the text of an escaped exception. Replaceable so that tests see the box without blocking;
    /// an empty function restores the standard box.
    using Zglaszacz = std::function<void(const QString& tekst)>;
    static void UstawZglaszacza(Zglaszacz zglaszacz);

    /// The general error box: the error text under the application's title, with an error icon and OK.
    static void PokazBlad(const QString& tekst);

    /// Reports a caught exception object through the reporter: its message, or the empty text for an
    /// exception of an unknown kind. Also for main's own catch around the event loop.
    static void ZglosWyjatek(std::exception_ptr wyjatek);

    /// Qt's own Polish texts (standard buttons, file dialogs, context menus of edits) from the system's
    /// Qt translations; false when they are not installed, and the English texts stay.
    static bool WczytajTlumaczeniaQt();
};
