#pragma once
// The information card the patient takes home: the patient's data, a free text, the treatment period,
// the ICD-10 and clinical diagnoses, the treatment, the recommendations and the follow-up date. The caller
// prepares it through FormActivate and hands its snapshot to the card's builder after each OK.
#include "forms/ui/DokumentyLekarskie.h"

#include <memory>

class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

class TFormKartaInformacyjna : public OknoDokumentuLekarskiego {
    Q_OBJECT
public:
    explicit TFormKartaInformacyjna(QWidget* parent = nullptr);
    ~TFormKartaInformacyjna() override;

    /// Opened from a menu (`zNadawca`) the five memos start empty; the follow-up date always does.
    void FormActivate(bool zNadawca);
    /// Refuses a last day before the first; otherwise closes with OK.
    void ButtonZapiszClick();
    /// The ICD-10 dictionary: the memo becomes one "code - name" line per chosen code.
    void SpeedButton5Click();
    /// The recommendations dictionary: the chosen entries go in at the caret.
    void SpeedButtonZaleceniaClick();
    /// The pop-up calendar of the follow-up date.
    void SpeedButton1Click();


    QLineEdit *AdvEditPacjentPacjentNazwa = nullptr, *AdvEditPacjentPESEL = nullptr,
              *AdvEditPacjentPacjentAdres = nullptr, *AdvEditNazwaTELEFON = nullptr, *AdvDateTimePickerData = nullptr;
    QPlainTextEdit *MemoTresc = nullptr, *MemoRozpoznanie = nullptr, *MemoRozpoznanieWlasne = nullptr,
                   *MemoBadaniaWykonane = nullptr, *MemoZalecenia = nullptr;
    QDateEdit *DateTimePickerOd = nullptr, *DateTimePickerDo = nullptr;
    QToolButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *SpeedButton5 = nullptr,
                *SpeedButtonleczenie = nullptr, *SpeedButtonZalecenia = nullptr;

protected:
    void DodajDoWpisu(FormularzWpisuOkna& wpis) override;

};

namespace mir {

/// Where the recommendations chosen in the dictionary go: `wpisy` one per line, each line ended, inserted
/// at caret `pozycja` of `tekst`; anywhere but the very start they begin on a new line. The new text, and
/// in `nowaPozycja` the caret just after the insertion.
QString WstawZaleceniaPrzyKursorze(const QString& tekst, int pozycja, const QStringList& wpisy, int* nowaPozycja);

}  // namespace mir
