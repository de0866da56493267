#pragma once
// The specialist consultation result: the patient's data and four memos (the results and procedures, the
// diagnosis, the recommendations for the referring doctor and for the patient), printed by the result's
// builder from the dialog's snapshot.
#include "forms/ui/DokumentyLekarskie.h"

#include <memory>

class QLineEdit;
class QPlainTextEdit;

namespace uslugi {
class TFormWynikKonsultacjiSpecjalistycznej;
}

class TFormWynikKonsultacjiSpecjalistycznej : public OknoDokumentuLekarskiego {
    Q_OBJECT
public:
    explicit TFormWynikKonsultacjiSpecjalistycznej(QWidget* parent = nullptr);
    ~TFormWynikKonsultacjiSpecjalistycznej() override;

    /// Empties the four memos; the patient's data stay.
    void WyczyscFormularz();
    void ButtonZapiszClick();

    /// The dialog as the visit window fills it before running the office window's handler.
    uslugi::TFormWynikKonsultacjiSpecjalistycznej& Wizyta();

    QLineEdit *AdvEditPacjentPacjentNazwa = nullptr, *AdvEditPacjentPESEL = nullptr,
              *AdvEditPacjentPacjentAdres = nullptr;
    QPlainTextEdit *MemoWKSWynik = nullptr, *MemoWKSRozpoznanie = nullptr, *MemoWKSZaleceniaDlaKierujacego = nullptr,
                   *MemoWKSZaleceniaDlaPacjenta = nullptr;

protected:
    void DodajDoWpisu(FormularzWpisuOkna& wpis) override;

private:
    std::unique_ptr<uslugi::TFormWynikKonsultacjiSpecjalistycznej> wizyta_;
};
