#pragma once
// The registry of the program's windows: one instance of each window class, created on first use and
// kept until exit, like a global form variable. Windows of different subsystems reach
// each other through it. The image viewer, which comes and goes, does not use it.
//
//   Okno<TFormPytanie>().Zapytaj("...");
//
// At exit the windows are destroyed in the reverse order of their creation, while the application still
// exists (MirAplikacja's destructor; or, without it, the application's post routines).
#include <QtWidgets/QWidget>

#include <type_traits>
#include <typeindex>
#include <typeinfo>

class QDialog;

class Okna {
public:
    /// The instance of `T`, created with no parent on first use.
    template <class T>
    static T& Okno();
    /// The instance of `T` when it has been created, else null.
    template <class T>
    static T* JesliIstnieje();
    /// Destroys every window of the registry, newest first. Later calls to Okno create them anew.
    static void ZniszczWszystkie();
    /// Number of windows the registry holds.
    static int Liczba();

    /// The program's main window (the start window): module windows opened from it belong to it. Kept
    /// as a guarded pointer; null forgets it.
    static void UstawOknoGlowne(QWidget* okno);
    /// The window a module window opened now belongs to: the modal window in front (a module opened from
    /// another one, as the calendar from the office window), else the main window; null when neither is up.
    static QWidget* WlascicielModulu(const QWidget* okno);
    /// Shows the module window `okno` modally (one module at a time) and returns exec()'s result. While it
    /// runs, every other window of the program takes no input, so it must never leave them looking usable:
    /// it is a dialog transient for WlascicielModulu(), which the window manager keeps together with it
    /// and brings to the front with it, and it has no minimize button.
    static int PokazModalnie(QDialog& okno);

private:
    static QWidget* Znajdz(std::type_index typ);
    static void RozpocznijTworzenie(std::type_index typ, const char* nazwa);
    static void PrzerwijTworzenie(std::type_index typ);
    static void Zarejestruj(std::type_index typ, QWidget* okno);
};

template <class T>
T& Okna::Okno()
{
    static_assert(std::is_base_of<QWidget, T>::value, "the registry holds windows");
    if (QWidget* w = Znajdz(typeid(T)))
        return *static_cast<T*>(w);
    RozpocznijTworzenie(typeid(T), typeid(T).name());
    T* okno = nullptr;
    try {
        okno = new T();
    } catch (...) {
        PrzerwijTworzenie(typeid(T));
        throw;
    }
    Zarejestruj(typeid(T), okno);
    return *okno;
}

template <class T>
T* Okna::JesliIstnieje()
{
    return static_cast<T*>(Znajdz(typeid(T)));
}

/// Shorthand for Okna::Okno<T>().
template <class T>
T& Okno()
{
    return Okna::Okno<T>();
}
