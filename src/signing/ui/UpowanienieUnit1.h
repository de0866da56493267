#pragma once
// The authorisation statement (mode 1) and the COVID questionnaire (mode 100) for one patient: printed by
// the caller after OK, or sent from here to the signature tablet through the signing status window. One
// window for the program's life, driven by its callers through its entry-dialog adapter.
#include "forms/ui/OknoWpisu.h"

#include <QtCore/QString>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;
class FormularzWpisuOkna;

namespace uslugi {
class FormularzWpisu;
}

class TFormUpowaznienie : public OknoWpisu {
    Q_OBJECT
public:
    explicit TFormUpowaznienie(QWidget* parent = nullptr);
    ~TFormUpowaznienie() override;

    int IdPacjenta = -1;
    int IdWizyty = -1;
    QString PeselPacjenta;
    int Tryb = 1;

    /// 1 when the patient was read, -1 when the query failed (the fields then stay as they were).
    int PrzygotujFormularz(int idPacjenta, int idWizyty, int tryb);
    void UstawDostepnosc();
    void FormActivate();
    void ButtonSignOnTabClick();
    /// "Zamknij" and the title bar close without a question; nothing typed here is lost by it.
    void done(int wynik) override;

    QLineEdit *AdvEditPacjentPacjentNazwa, *AdvEditPacjentPacjentPesel, *AdvEditNazwaDokumentuTozsamosci;
    QWidget* PanelDane;
    QRadioButton *RadioButtonStanZdrowiaTak, *RadioButtonStanZdrowiaNie;
    QLineEdit *AdvEditStanZdrowiaNazwa, *AdvEditStanZdrowiaPesel, *AdvEditStanZdrowiaTelefon;
    QCheckBox *CheckBoxInfoOStanieZdrowia, *CheckBoxDokumentacjaMedyczna;
    QPlainTextEdit* MemoUpowazenienieSzablon;
    QLabel* PanelPytaniaLabel;
    QPlainTextEdit* MemoCovidAncietaPytania;
    QCheckBox *CheckBoxautoDataiMsc, *CheckBoxPokazPustyFormularzNowy, *CheckBoxHideDanePacjenta;
    QPushButton* ButtonSignOnTab;

    uslugi::FormularzWpisu& Wpis();

private:
    QWidget* etykietaDokumentu_ = nullptr;
    std::unique_ptr<FormularzWpisuOkna> wpis_;
};

/// The program's one statement window, as its callers drive it.
uslugi::FormularzWpisu& FormUpowaznieniaProgramu();
