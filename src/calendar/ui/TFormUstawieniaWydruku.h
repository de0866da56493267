#pragma once
// "Ustawienia wydruku": the range of days, the layout, the margins and the title of a schedule printout.
#include <QtCore/QDate>
#include <QtWidgets/QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPrinter;
class QPushButton;

class TFormUstawieniaWydruku : public QDialog {
    Q_OBJECT
public:
    explicit TFormUstawieniaWydruku(QWidget* parent = nullptr);
    ~TFormUstawieniaWydruku() override;

    // The range offered (its owner sets it before the first showing).
    QDate PierwszyDzien;
    int LiczbaDni = 0;
    // The choice.
    int IndeksOd = 0;
    QDate DataOd, DataDo;
    bool Wypelnione = false;

    QComboBox* ComboBoxOd = nullptr;
    QComboBox* ComboBoxDo = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QLineEdit* AdvEditMarginesLewy = nullptr;
    QLineEdit* AdvEditMarginesPrawy = nullptr;
    QLineEdit* AdvEditMarginesGorny = nullptr;
    QLineEdit* AdvEditMarginesDolny = nullptr;
    QLineEdit* AdvEditTytul = nullptr;
    QCheckBox* CheckBoxBezKolorow = nullptr;
    QCheckBox* CheckBoxEkonomiczny = nullptr;
    QCheckBox* CheckBoxTylkoDni = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QPushButton* ButtonZamknij = nullptr;
    QPushButton* ButtonDrukuj = nullptr;

    void FormActivate();
    void ComboBoxOdChange();
    void ComboBoxDoChange();
    void SpeedButton1Click();
    /// The printer the set-up dialog configures.
    QPrinter& Drukarka();

protected:
    void showEvent(QShowEvent* e) override;

private:
    std::unique_ptr<QPrinter> m_drukarka;
};
