#pragma once
// The loyalty-cards report window: what the list of all cards shows, and its preview.
#include "data/uslugi/UslugiPacjentow.h"

#include <QtWidgets/QDialog>

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace mir {
class PytaniaIKomunikaty;
}

class TFormRaportKartyKlienta : public QDialog, public uslugi::TFormRaportKartyKlienta {
    Q_OBJECT
public:
    explicit TFormRaportKartyKlienta(QWidget* parent = nullptr);

    int ShowModal() override;

    /// Where messages go (message boxes when null).
    mir::PytaniaIKomunikaty* Komunikaty = nullptr;

    QGroupBox* GroupBox1;
    QCheckBox* CheckBoxPokazAdres;
    QCheckBox* CheckBoxPokazDaneKontaktowe;
    QCheckBox* CheckBoxPokazTranskacje;
    QPushButton* Button2;
    QPushButton* Button1;

public slots:
    void Button2Click();
};
