#pragma once
// The few questions and messages the network and archive functions put to the user.
// They go through this interface so that the functions work (and are tested) without windows;
// the program passes nothing and gets ordinary message boxes.
#include <QtCore/QString>

class QWidget;

namespace mir {

class PytaniaIKomunikaty {
public:
    virtual ~PytaniaIKomunikaty() = default;
    /// Shows a message and returns when it has been read.
    virtual void Pokaz(const QString& tekst) = 0;
    /// Asks a question with the buttons Yes, No and Cancel; true only for Yes.
    virtual bool ZapytajTak(const QString& tytul, const QString& pytanie) = 0;
};

/// Message boxes of the running program (modal, no parent window).
PytaniaIKomunikaty& KomunikatyOkienne();

/// `k` when given, otherwise the message boxes.
inline PytaniaIKomunikaty& KomunikatyLubOkienne(PytaniaIKomunikaty* k) { return k ? *k : KomunikatyOkienne(); }

/// The program's message boxes. Their text is always plain: a file or archive entry name in a message
/// must show as written, never as markup (a name holding <img src=...> would otherwise be rendered,
/// and fetched). Every message box of the program goes through these.
/// An information box over `okno` (OknoAktywne() when null) with `tytul` as its caption (the
/// program's name when empty).
void PokazInformacje(QWidget* okno, const QString& tekst, const QString& tytul = {});
/// A critical-error box; `nazwaObiektu` names it for the tests.
void PokazBladKrytyczny(QWidget* okno, const QString& tekst, const QString& nazwaObiektu = {});
/// A question with the buttons Yes, No and Cancel (Yes the default); true only for Yes.
bool ZapytajTakNieAnuluj(QWidget* okno, const QString& tytul, const QString& pytanie);
/// The same question when No and Cancel lead apart: the button pressed, as QMessageBox::StandardButton.
int OdpowiedzTakNieAnuluj(QWidget* okno, const QString& tytul, const QString& pytanie);

}  // namespace mir
