#pragma once
// "Oblicz": the small calculator of one derived value of the echocardiography or renal-artery form. The
// calling form prepares it for a mode (UstawTryb), may hand over a measured value of its own, shows it
// and, after "Zapisz", writes Wynik into its field. Within one visit the inputs, height and weight are
// remembered between uses, so the two LVMI modes do not ask for them twice; another visit starts afresh.
// One instance lives for the program's lifetime.
#include <QtCore/QString>
#include <QtWidgets/QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TFormPodajDane : public QDialog {
    Q_OBJECT
public:
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;

    explicit TFormPodajDane(QWidget* parent = nullptr);

    /// What was typed serves the visit it was typed for: another visit (another patient, perhaps) starts
    /// with every input, the height and weight and the result at zero.
    void UstawWizyte(int idWizyty);
    /// Prepares the dialog for the mode `klucz`; a mode other than the previous one zeroes the inputs.
    void UstawTryb(const QString& klucz);
    /// Shows the dialog modally: mrOk after "Zapisz", mrCancel otherwise.
    int ShowModal();

    /// Recomputes the result from the inputs and the handed-over values.
    void AdvEditPole1Change();
    void Button1Click();
    void Button2Click();
    void FormActivate();

    QString Tryb;
    QString PoprzedniTryb;
    /// The result handed back; empty when the inputs give none.
    QString Wynik;
    double WartoscE = 0;
    double WartoscPISA = 0;
    double WartoscPSV = 0;
    double WartoscAT = 0;
    double MasaCiala = 0;
    double Wzrost = 0;

    QLabel* LabelTytul = nullptr;
    QLineEdit* AdvEditPole[5] = {};
    QLabel* LabelPole[5] = {};
    QLabel* LabelE[5] = {};
    QLineEdit* AdvEditPoleWynik = nullptr;
    QLabel* LabelPoleWynik = nullptr;
    QLabel* LabelWynik = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    int wizyta_ = -1;
    bool ustawianie_ = false;  // UstawTryb fills the inputs: one recomputation at its end
};
