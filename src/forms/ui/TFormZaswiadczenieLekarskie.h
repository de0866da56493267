#pragma once
// The medical certificate: the patient's data, the diagnosis, the history of the illness and the purpose
// of the certificate, printed by the office window on every "Drukuj dokument".
#include "forms/ui/DokumentyLekarskie.h"

class QLineEdit;
class QPlainTextEdit;
class QToolButton;

class TFormZaswiadczenieLekarskie : public OknoDokumentuLekarskiego {
    Q_OBJECT
public:
    explicit TFormZaswiadczenieLekarskie(QWidget* parent = nullptr);
    ~TFormZaswiadczenieLekarskie() override;

    /// The office window's work station, set by the opener.
    int IdStanowiska = -1;

    void ButtonZapiszClick();
    /// The dictionary of purposes for MemoCel.
    void SpeedButton2Click();

    QLineEdit *AdvEditPacjentPacjentNazwa = nullptr, *AdvEditPacjentPacjentDataUr = nullptr,
              *AdvEditPacjentPacjentAdres = nullptr, *AdvEditPESEL = nullptr,
              *AdvEditNazwaDokumentuTozsamosci = nullptr;
    QPlainTextEdit *MemoRozpoznanie = nullptr, *MemoHistoriaHoroby = nullptr, *MemoCel = nullptr;
    QToolButton* SpeedButton2 = nullptr;

protected:
    void DodajDoWpisu(FormularzWpisuOkna& wpis) override;
};
