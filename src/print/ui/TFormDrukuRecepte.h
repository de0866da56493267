#pragma once
// "Wydruk recepty": the options of one prescription printout. One long-lived window: it keeps its values,
// the entitlement document and the chosen layout between prescriptions.
#include "data/uslugi/UslugiWydrukow.h"

#include <QtWidgets/QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

class TFormDrukuRecepte : public QDialog, public uslugi::TFormDrukuRecepte {
    Q_OBJECT
public:
    explicit TFormDrukuRecepte(QWidget* parent = nullptr);

    // uslugi::TFormDrukuRecepte
    void UstawKodUprawnien(const QString& kod) override;
    void UstawOddzialNFZ(const QString& oddzial) override;
    QString DokumentUprawnien() const override;
    void UstawDokumentUprawnien(const QString& tekst) override;
    int ShowModal() override;
    uslugi::WynikDrukuRecepty Wynik() const override { return wynik_; }

    /// Before every showing: the default branch, the whole-form and preview settings, the last code.
    void FormActivate();
    /// "Drukuj": keeps the results and the settings it changes and closes with OK.
    void ButtonZapiszClick();

    QLineEdit* AdvEditOddzialNFZ;
    QLineEdit* AdvEditDomyslnyOdzialNFZ;
    QComboBox* AdvComboBoxKodUprawnien;
    QLineEdit* AdvEditdokUprawnein;
    QCheckBox* CheckBoxXDataRealizacji;
    QLabel* LabelDataRealizacji;
    QDateEdit* DateTimePickerDataRealizacji;
    QComboBox* AdvComboBoxDziel;
    QComboBox* AdvComboBoxUstawieniaWydruku;
    QCheckBox* CheckBoxcPelnaReceptaNIL;
    QCheckBox* CheckBoxDrukuj;
    QCheckBox* CheckBoxChorobyPrzewlekle;
    QPushButton* ButtonZapisz;
    QPushButton* ButtonZamknij;

private:
    void PokazDate();
    uslugi::WynikDrukuRecepty wynik_;
    QString ostatniKod_ = QStringLiteral("X");
};
