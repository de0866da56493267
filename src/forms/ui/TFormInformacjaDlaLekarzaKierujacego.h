#pragma once
// The information a specialist clinic sends back to the referring doctor: the patient, the final ICD-10
// diagnosis, the description of the service, the guideline for further care with the clinic's specialty,
// and the hints for the referring doctor. Its builders read the dialog's snapshot; the specialties typed
// here are kept in the form's own list file.
#include "forms/ui/DokumentyLekarskie.h"

#include <QtCore/QStringList>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

class TFormInformacjaDlaLekarzaKierujacego : public OknoDokumentuLekarskiego {
    Q_OBJECT
public:
    explicit TFormInformacjaDlaLekarzaKierujacego(QWidget* parent = nullptr);
    ~TFormInformacjaDlaLekarzaKierujacego() override;

    /// The specialty is asked for unless the guideline is a hospital referral.
    void wytyczneChange();
    /// Checks the fields in their order; a new specialty joins the list; then closes with OK.
    void ButtonZapiszClick();
    /// The ICD-10 dictionary: the codes, comma-delimited.
    void SpeedButton5Click();
    /// Shows or hides the specialty with its label.
    void UstawWidocznoscSpecjalnosci(bool widoczna);


    QLineEdit *AdvEditPacjentPacjentNazwa = nullptr, *AdvEditPacjentPacjentImie = nullptr,
              *AdvEditPacjentPESEL = nullptr, *MemoRozpoznanieKod = nullptr;
    QPlainTextEdit *MemoOpis = nullptr, *diagnostyka = nullptr, *farmakoterapia = nullptr, *inne = nullptr;
    QComboBox *wytyczne = nullptr, *Specjalnosc = nullptr;
    QLabel* LabelSpecjalnosc = nullptr;
    QToolButton* SpeedButton5 = nullptr;
    QCheckBox* CheckBoxDwieKopie = nullptr;

protected:
    void DodajDoWpisu(FormularzWpisuOkna& wpis) override;

};
