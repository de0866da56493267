#pragma once
// The statement of consent to a procedure: a template with tags that the printout fills with the patient's
// and the procedure's data. The doctor and the template belong to the work station and are stored in its
// row when the user edited them; the title is the program-wide setting.
#include "forms/ui/DokumentyLekarskie.h"
#include "data/db/ZapisPolOkna.h"

class QDateTimeEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TFormOswiadczenie : public OknoDokumentuLekarskiego {
    Q_OBJECT
public:
    explicit TFormOswiadczenie(QWidget* parent = nullptr);
    ~TFormOswiadczenie() override;

    /// The office window's work station, set by the opener before FormActivate.
    int IdStanowiska = -1;

    /// The station's doctor and template as its row holds them now (both empty for a station that is not
    /// found) and the title.
    void FormActivate();
    /// Stores what the user edited of the doctor and template for the station (the station in memory follows
    /// only a successful store), keeps the title, copies the values and closes with OK. One another station
    /// changed meanwhile is told by its label and the dialog stays open with what was typed; a failed store is
    /// reported and the printout still goes out with the typed text.
    void ButtonZapiszClick();
    /// Puts the default template in place of the whole text.
    void Button2Click();

    QLineEdit *AdvEditSzablon = nullptr, *AdvEditPacjentPacjentNazwa = nullptr, *AdvEditPacjentPacjentDataUr = nullptr,
              *AdvEditPacjentPacjentAdres = nullptr, *AdvEditPacjentLekarz = nullptr, *AdvEditNazwaZabiegu = nullptr,
              *AdvEditNazwaZnieczulenia = nullptr;
    QDateTimeEdit* AdvDateTimePicker1 = nullptr;
    QPlainTextEdit* MemoTrescSzablonu = nullptr;
    QPushButton* Button2 = nullptr;

protected:
    void DodajDoWpisu(FormularzWpisuOkna& wpis) override;

private:
    /// The station's doctor and template as read when the dialog was filled; empty: no station.
    QList<mir::PoleOkna> m_polaStanowiska;
};
