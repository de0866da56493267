#pragma once
// The station choice of a module launch: the office and registration modules choose a work station and
// type its password; the configuration and medical-events modules type the configuration password.
#include <QtWidgets/QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TFormWyborStanowiska : public QDialog {
    Q_OBJECT
public:
    explicit TFormWyborStanowiska(QWidget* parent = nullptr);

    /// 1 office, 2 registration, 3 configuration password.
    int Tryb = 1;
    /// The chosen station; -1 when none; 10 after a configuration login.
    int IdStanowiska = -1;
    /// NAZWA_LEKARZA of the chosen station.
    QString NazwaLekarza;
    /// The password typed in mode 3.
    QString Haslo;

    /// Prepares the dialog for a mode; modes 1 and 2 reload the stations and offer the active ones.
    /// False when modes 1 or 2 find no station to offer.
    bool Przygotuj(int tryb);

    QLabel* LabelStanowiska;
    QComboBox* AdvComboBoxStanowiska;
    QLabel* LabelHaslo;
    QLineEdit* AdvEditHaslo;
    QLabel* Label1;
    QLabel* LabelLogowanieRejestracja;
    QPushButton* ButtonLoguj;
    QPushButton* Button1;

public slots:
    void ButtonLogujClick();
    void Button1Click();
    void FormActivate();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void DopasujWysokosc();
};
