#pragma once
// What the platform exchange needs of the medical-events window: its log, its waiting label, the abort button
// and two check boxes. The exchange reaches the window only through this, so it runs without widgets (tests
// hand it a recording stand-in).
#include <QtCore/QString>

namespace mir {

class OknoZM {
public:
    virtual ~OknoZM() = default;

    /// One entry of the window's log: kind ("INFO", "ERROR", "DATA"), text and detail.
    virtual void DodajDoLogu(const QString& rodzaj, const QString& tekst, const QString& szczegoly) = 0;
    /// The waiting animation: `start` begins it with `tekst`, `wyczysc` empties the label, otherwise the next
    /// frame is shown and pending window events are processed.
    virtual void PokazPostep(bool start, bool wyczysc, const QString& tekst) = 0;
    /// "Przerwij" was pressed.
    virtual bool PrzerwijWysylanie() const = 0;
    /// "Wersja 2": requests go synchronously on the visit's persistent client.
    virtual bool Wersja2() const = 0;
    /// "Rozszerzony log": every answer's body goes into the log.
    virtual bool RozszerzonyLog() const = 0;
    /// Processes pending window events once.
    virtual void Pompuj() = 0;
    /// Checks the station's reporting settings and fills the exchange's station identity and practitioner
    /// from them; false (having told the user why) when the visit cannot be reported from it.
    virtual bool WczytajDaneStanowiska(int idStanowiska) = 0;
};

}  // namespace mir
