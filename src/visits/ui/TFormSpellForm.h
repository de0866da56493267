#pragma once
// The spell checker of the visit texts: created once through the window registry and never shown. It
// marks the words of whichever text control the visit window hands it (a QSyntaxHighlighter on the
// control's document, so the marks are never part of the text) and offers the pop-up of suggestions.
#include "data/uslugi/UslugiWizyt.h"
#include "visits/Pisownia.h"
#include "visits/ui/PolePisowni.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <memory>

class QAction;
class QMenu;
class QTextEdit;
class QThread;
class ZnacznikiPisowni;

namespace mir {
class PytaniaIKomunikaty;
}

class TFormSpellForm : public QWidget {
    Q_OBJECT
public:
    TFormSpellForm();
    ~TFormSpellForm() override;

    PolePisowni Kontrolka;
    bool Wlaczone = false;
    QString PlikSlownika;
    QString PlikIgnorowanych;
    int StanSlownika = -1;  // -1 not loaded yet, 0 no dictionary for the rest of the run, 1 ready
    bool Sprawdzanie = false;
    mir::ListaIgnorowanych Ignorowane;
    QStringList Podpowiedzi;
    QString BiezaceSlowo;
    QMenu* PopupMenu1 = nullptr;

    /// The system dictionary used when the package cannot be read (SlownikSystemowyPisowni).
    QString SlownikSystemowy;
    /// Where messages go; null: message boxes.
    mir::PytaniaIKomunikaty* Komunikaty = nullptr;

    /// Action codes of the pop-up.
    enum : int {
        DodajDoListy = 1,
        UsunZListy = 2,
        Podpowiedz = 100,
        Wytnij = 1000,
        Kopiuj = 1001,
        Wklej = 1002,
        ZaznaczWszystko = 1003,
    };

    void Sprawdz(bool wlaczone, const QString& plikSlownika, const QString& plikIgnorowanych, PolePisowni kontrolka);
    void PokazMenu(PolePisowni kontrolka, int x, int y);
    void PopupMenuAction(QAction* pozycja);
    /// Starts loading the dictionary on another thread (the Polish one takes a second or two): until it
    /// is ready every word passes, then the control is checked again.
    void WczytajSlownik();
    /// Is the dictionary being loaded?
    bool WczytywanieSlownika() const { return !wczytywanie_.isNull(); }
    bool Pisownia(const QString& slowo);
    void UsunZnaczniki();
    QAction* DodajPozycjeMenu(const QString& napis, int kod, bool wlaczona);

    /// The dictionary (its verdict cache too).
    mir::SlownikPisowni& Slownik() { return *slownik_; }

signals:
    /// The load started by WczytajSlownik has ended (StanSlownika tells how).
    void SlownikWczytany();

private:
    friend class ZnacznikiPisowni;
    ZnacznikiPisowni* Znaczniki(const PolePisowni& kontrolka);
    /// Marks the control's whole text again without the control reporting a change of its text.
    void OznaczBezZmianyTekstu(const PolePisowni& kontrolka);
    void ZapiszListe(bool ok);

    std::shared_ptr<mir::SlownikPisowni> slownik_;
    QPointer<QThread> wczytywanie_;
    bool bezZnacznikow_ = false;
};

/// The narrow service of the checker that the visit window uses (through UslugiWizyt).
class SprawdzaniePisowni : public uslugi::TFormSpellForm {
public:
    bool Sprawdzanie() const override;
    void Sprawdz(bool wlaczone, const QString& plikSlownika, const QString& plikIgnorowanych,
                 QWidget* kontrolka) override;
    void PokazMenu(QWidget* kontrolka, int x, int y) override;
};
