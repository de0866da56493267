#pragma once
// The order for medical devices, printed over the scanned pages of the official form: prepared from the
// patient's row by id, every control read by the page builder through the dialog's snapshot.
#include "forms/ui/OknoWpisu.h"

#include <QtCore/QDate>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;
class QToolButton;
class FormularzWpisuOkna;

namespace mir {
class DbConnection;
}

class TFormZaopatrzenieMed : public OknoWpisu {
    Q_OBJECT
public:
    explicit TFormZaopatrzenieMed(QWidget* parent = nullptr);
    ~TFormZaopatrzenieMed() override;

    /// Today for the order's date and the months of supply; unset: the system's date. The months are
    /// taken once, when the dialog is made.
    static std::function<QDate()> Zegar;
    /// The database the patient is read from; null: the program's main connection.
    mir::DbConnection* Baza = nullptr;

    /// Prepares the order for the patient `idKarty`: 1, or -1 when the row cannot be read (every field of
    /// the previous patient is emptied all the same). The ICD-10 codes stay as they are.
    int UstawPacjenta(int idKarty);
    /// Shows the two shortening memos and their labels exactly while CheckBoxSkrocenie is checked.
    void CheckBoxZaopLewostronneClick();
    /// The device code and name from the dictionary.
    void SpeedButton1Click();

    FormularzWpisuOkna& Wpis();

    QLineEdit *AdvEditPacjentPacjentNazwisko = nullptr, *AdvEditPacjentPacjentImie = nullptr,
              *AdvEditPacjentPacjentPesel = nullptr;
    QComboBox* AdvComboBoxKodUprawnien = nullptr;
    /// The entitlement edits; each one's label (named after it with "EditLabel") is printed before it.
    QLineEdit *AdvComboBoxKodUprawnienRD = nullptr, *AdvComboBoxKodUprawnienNR = nullptr,
              *AdvComboBoxKodUprawnienDWAZ = nullptr, *AdvComboBoxKodUprawnienDWYS = nullptr,
              *AdvComboBoxKodUprawnienPWZWysyawcy = nullptr;
    QCheckBox *CheckBoxCiaza = nullptr, *KontynuacjaZlecenia = nullptr;
    QDateEdit* DateTimePickerData = nullptr;
    QLineEdit* AdvEditGrupaiLiczba = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QPlainTextEdit *MemoWyrobMedyczny = nullptr, *MemoDodatkoweKryteria = nullptr,
                   *MemoDodatkoweInformacjeOWyrobie = nullptr, *MemoUzasadnienieMedyczne = nullptr;
    QCheckBox *CheckBoxZaopLewostronne = nullptr, *CheckBoxZaopPrawostronne = nullptr, *CheckBoxZaopNiedotyczy = nullptr;
    QLineEdit* CheckBoxLiczbaPrzetok = nullptr;
    QCheckBox* CheckBoxPrzetoka[5] = {};
    QPlainTextEdit* AdvEditKodICD10 = nullptr;
    QLineEdit *AdvEditLiczbaSztuk = nullptr, *AdvEditLiczbaSztukMsc = nullptr;
    QComboBox *AdvComboBoxOkres = nullptr, *AdvComboBoxLiczbaMsc = nullptr;
    QTableWidget* AdvStringGridOkulary = nullptr;
    QLineEdit* AdvEditZrenice1 = nullptr;
    QCheckBox* CheckBoxSkrocenie = nullptr;
    QLabel *LabelSkrocenieKryterium = nullptr, *LabelSkrocenieUzasadnienie = nullptr;
    QPlainTextEdit *MemoSkrocenieKryterium = nullptr, *MemoSkrocenieUzasadnienie = nullptr;
    QLineEdit* AdvEditPom = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    QDate Dzis() const;
    std::unique_ptr<FormularzWpisuOkna> wpis_;
};
