#pragma once
// The short consent to a procedure: the patient's data, the diagnoses from the ICD-10 dictionary, the
// consent and statement texts (typed, taken from a consent template or put back to the defaults) and the
// date.
#include "forms/ui/DokumentyLekarskie.h"

class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

class TFormZgodaMala : public OknoDokumentuLekarskiego {
    Q_OBJECT
public:
    explicit TFormZgodaMala(QWidget* parent = nullptr);
    ~TFormZgodaMala() override;

    /// The patient and the visit the consent is for, handed over by the opener.
    int IdPacjenta = -1;
    int IdWizyty = -1;

    /// Copies the values; only a press of the button (`zNadawca`) closes the dialog with OK.
    void ButtonZapiszClick(bool zNadawca = true);
    /// The default consent and statement texts in place of the typed ones.
    void Button2Click();
    /// A consent template into MemoZgoda or MemoOswiadczenie.
    void SpeedButton1Click();
    void SpeedButton2Click();
    /// The ICD-10 lines of the diagnosis.
    void SpeedButton5Click();

    QLineEdit *AdvEditPacjentPacjentNazwa = nullptr, *AdvEditPacjentPESEL = nullptr,
              *AdvEditPacjentPacjentAdres = nullptr, *AdvEditNazwaTELEFON = nullptr;
    QPlainTextEdit *MemoRozpoznanie = nullptr, *MemoZgoda = nullptr, *MemoOswiadczenie = nullptr, *Memo1 = nullptr,
                   *Memo2 = nullptr;
    QDateEdit* DateTimePickerData = nullptr;
    QToolButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *SpeedButton5 = nullptr;
    QPushButton* Button2 = nullptr;

protected:
    void DodajDoWpisu(FormularzWpisuOkna& wpis) override;

private:
    void WstawSzablon(QPlainTextEdit* memo);
};
