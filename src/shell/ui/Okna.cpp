#include "shell/ui/Okna.h"

#include "data/widgets/OknoNadrzedne.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>

#include <set>
#include <vector>

namespace {

struct Wpis {
    std::type_index typ;
    QPointer<QWidget> okno;
};

struct Rejestr {
    std::vector<Wpis> wpisy;           // in the order of creation
    std::set<std::type_index> wBudowie;  // windows whose constructor is running
    bool procedura = false;            // the application's post routine is registered
    QPointer<QWidget> glowne;          // the start window
};

Rejestr& R()
{
    static Rejestr r;
    return r;
}

void ZniszczPrzyWyjsciu()
{
    Okna::ZniszczWszystkie();
}

void PrzygotujOknoModulu(QDialog& okno)
{
    // Only a dialog is made transient by the platform (an ordinary window would stay on its own), and a
    // minimized modal window would leave the windows behind it looking usable while they take no click.
    const Qt::WindowFlags flagi = okno.windowFlags();
    const Qt::WindowFlags potrzebne = (flagi & ~Qt::WindowType_Mask & ~Qt::WindowMinimizeButtonHint) | Qt::Dialog;
    if (flagi != potrzebne) {
        // New flags make a new native window: the state asked for (maximized) must survive it.
        const Qt::WindowStates stan = okno.windowState();
        okno.setWindowFlags(potrzebne);
        okno.setWindowState(stan);
    }
    if (QWidget* wlasciciel = Okna::WlascicielModulu(&okno))
        mir::UstawNadOknem(&okno, wlasciciel);
}

}  // namespace

QWidget* Okna::Znajdz(std::type_index typ)
{
    for (const Wpis& w : R().wpisy)
        if (w.typ == typ)
            return w.okno.data();  // null when someone else has destroyed it
    return nullptr;
}

void Okna::RozpocznijTworzenie(std::type_index typ, const char* nazwa)
{
    // A window whose construction asks for itself would recurse without end.
    if (!R().wBudowie.insert(typ).second)
        qFatal("Okna: window %s requested while it is being created", nazwa);
}

void Okna::PrzerwijTworzenie(std::type_index typ)
{
    R().wBudowie.erase(typ);
}

void Okna::Zarejestruj(std::type_index typ, QWidget* okno)
{
    Rejestr& r = R();
    r.wBudowie.erase(typ);
    for (auto it = r.wpisy.begin(); it != r.wpisy.end(); ++it) {
        if (it->typ == typ) {  // the earlier instance was destroyed elsewhere
            r.wpisy.erase(it);
            break;
        }
    }
    r.wpisy.push_back({typ, QPointer<QWidget>(okno)});
    if (!r.procedura && QCoreApplication::instance()) {
        qAddPostRoutine(ZniszczPrzyWyjsciu);
        r.procedura = true;
    }
}

void Okna::ZniszczWszystkie()
{
    Rejestr& r = R();
    // A destructor may itself ask for a window; take the list first and repeat until it stays empty.
    while (!r.wpisy.empty()) {
        std::vector<Wpis> wpisy;
        wpisy.swap(r.wpisy);
        for (auto it = wpisy.rbegin(); it != wpisy.rend(); ++it)
            delete it->okno.data();
    }
}

int Okna::Liczba()
{
    int n = 0;
    for (const Wpis& w : R().wpisy)
        if (w.okno)
            ++n;
    return n;
}

void Okna::UstawOknoGlowne(QWidget* okno)
{
    R().glowne = okno;
}

QWidget* Okna::WlascicielModulu(const QWidget* okno)
{
    QWidget* modalne = QApplication::activeModalWidget();
    if (modalne && modalne != okno && modalne->isVisible())
        return modalne->window();
    QWidget* glowne = R().glowne.data();
    if (glowne && glowne != okno && glowne->isVisible())
        return glowne;
    return nullptr;
}

int Okna::PokazModalnie(QDialog& okno)
{
    PrzygotujOknoModulu(okno);
    return okno.exec();
}
