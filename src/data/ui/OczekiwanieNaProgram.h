#pragma once
// Runs an outside program and waits for it behind a modal busy dialog. The event loop keeps running, so
// the clipboard we own stays served to the program, and text the program puts on the clipboard is seen.
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace mir {

struct WynikOczekiwania {
    bool Uruchomiono = false;  ///< false: the program could not be started
    bool Zakonczono = false;   ///< the program ended (false: the user stopped waiting, it still runs)
    /// The clipboard's text when someone else set it after the start; absent when nobody did.
    std::optional<QString> Schowek;
};

struct OpcjeOczekiwania {
    /// Runs once when the program has ended, also when the user stopped waiting before that.
    std::function<void()> PoZakonczeniu;
};

/// Starts `program` with `argumenty` (never through a shell), shows "Oczekiwanie na zakończenie programu …"
/// with "Przestań czekać" until it ends or the user stops waiting. No time limit.
WynikOczekiwania UruchomIZaczekaj(QWidget* rodzic, const QString& program, const QStringList& argumenty,
                                  const OpcjeOczekiwania& opcje = {});

}  // namespace mir
