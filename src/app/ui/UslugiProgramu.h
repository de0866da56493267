#pragma once
// The program's services, builders and callbacks: registered together before the first window, checked
// together, and forgotten together on every way out. The windows then call them without asking whether
// they are there; the start-up check is the one place that asks.
#include <QtCore/QStringList>

#include <memory>

class TFormStarter;

namespace mir {

class UslugiProgramu {
public:
    /// Registers every service, builder and callback of the program.
    UslugiProgramu();
    /// Forgets them (the services go with this object).
    ~UslugiProgramu();
    UslugiProgramu(const UslugiProgramu&) = delete;
    UslugiProgramu& operator=(const UslugiProgramu&) = delete;

    /// Wires the start window's commands that lead to other windows and to the version check.
    static void PolaczOknoStartowe(TFormStarter& starter);

private:
    struct Obiekty;
    std::unique_ptr<Obiekty> m_obiekty;
};

/// The names of the services, builders and callbacks the windows need that are not registered; empty
/// when the program has them all.
QStringList BrakujaceUslugi();
/// The same for the start window's callbacks.
QStringList BrakujaceUslugi(const TFormStarter& starter);
/// The message that stops the start when `brakujace` is not empty.
QString KomunikatBrakujacychUslug(const QStringList& brakujace);

}  // namespace mir
