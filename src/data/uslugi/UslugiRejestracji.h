#pragma once
// What the module launch uses of the registration calendar.

/// Values the registration module hands the calendar before each showing.
struct UstawieniaFormRejestracjaKalendarz {
    bool Zmaksymalizowane = false;  // window state: maximised (MaxOnStart) or normal
    int IdStanowiska = -1;          // -1: registration without a chosen station
    int IdWybranegoPacjenta = -1;   // patient to preselect; -1 none
    bool OtwartyZWizyt = false;     // shown from the office window
};

namespace uslugi {

/// The registration calendar.
class TFormRejestracjaKalendarz {
public:
    virtual ~TFormRejestracjaKalendarz() = default;
    virtual void Ustaw(const UstawieniaFormRejestracjaKalendarz& u) = 0;
    virtual int ShowModal() = 0;
};

}  // namespace uslugi

class UslugiRejestracji {
public:
    virtual ~UslugiRejestracji() = default;
    /// Created on first use (the first module launch); lives until exit.
    virtual uslugi::TFormRejestracjaKalendarz& FormRejestracjaKalendarz() = 0;
};
