#pragma once
// The working-hours window: one working period of a station (weekly hours on one weekday, optionally within a
// date range) or a block between two dates. Prepared by Ustaw, shown modally, read back after OK.
#include <QtCore/QDate>
#include <QtWidgets/QDialog>

#include "shell/EdycjaStanowiska.h"

class QCalendarWidget;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace mir {
class PytaniaIKomunikaty;
}

class TFormGodzinyPracy : public QDialog {
    Q_OBJECT
public:
    explicit TFormGodzinyPracy(QWidget* parent = nullptr);

    /// Prepares the window from a stored period's texts (GODZ_OD, GODZ_DO, OPIS, and the list's
    /// "dd-MM-yyyy" dates or ""); five empty texts prepare a new period.
    void Ustaw(const QString& od, const QString& do_, const QString& opis, const QString& dataOd,
               const QString& dataDo);
    /// Puts `w` into the fields, as Wpis reads them.
    void UstawWpis(const mir::WpisGodzinPracy& w);
    /// The day of a recurrence text: tryb 1 its Polish name, otherwise its number 0..6 (-1 none).
    QString DzienTygodnia(const QString& tekst, int tryb);

    /// The text of a time field as the stored columns hold it ("" when nothing was typed).
    static QString TekstGodziny(const QLineEdit* pole);
    /// What the fields hold now, for the checks of "Zapisz".
    mir::WpisGodzinPracy Wpis() const;
    /// The results after OK.
    mir::OkresPracy Okres() const;

    // Results, valid after OK.
    bool Blokada = false;
    QString Powtarzanie;
    QDate DataOd, DataDo;

    /// Where messages go; null: message boxes.
    mir::PytaniaIKomunikaty* Komunikaty = nullptr;

    QRadioButton* RadioButtonGodziny;
    QRadioButton* RadioButtonBlokada;
    QGroupBox* GroupBoxGodziny;
    QLineEdit* MaskEditPnO;
    QLineEdit* MaskEditPnD;
    QComboBox* ComboBoxDnie;
    QLineEdit* AdvEditOkresOd;
    QLineEdit* AdvEditOkresDo;
    QToolButton* SpeedButtonOkresOd;
    QToolButton* SpeedButtonOkresDo;
    QGroupBox* GroupBoxBlokada;
    QLineEdit* AdvEditDataOd;
    QLineEdit* AdvEditDataDo;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QCalendarWidget* CalComp1;
    QPlainTextEdit* Memo1;
    QPushButton* Button4;
    QPushButton* Button3;

public slots:
    void Button4Click();
    void SpeedButton1Click();
    void RadioButtonClick();

private:
    void Pokaz(const QString& tekst);
    QLineEdit* m_poleKalendarza = nullptr;
};
