#pragma once
// The few questions and messages the network and archive functions put to the user.
// They go through this interface so that the functions work (and are tested) without windows;
// the program passes nothing and gets ordinary message boxes.
#include <QtCore/QString>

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

}  // namespace mir
