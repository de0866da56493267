#pragma once
// The visit-reports dialog: the visit reports as an HTML page, the ordered examinations through the print
// preview, or (patient-card mode) only the period and the options of the patient card. One instance lives
// from its first use to exit and keeps its choices between openings.
#include "data/uslugi/UslugiStatystyk.h"
#include "stats/RaportyWizyt.h"

#include <QtCore/QDate>
#include <QtWidgets/QDialog>

class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

namespace mir {
class PytaniaIKomunikaty;
}

class TFormRaportZestawienie : public QDialog, public uslugi::TFormRaportZestawienie {
    Q_OBJECT
public:
    explicit TFormRaportZestawienie(QWidget* parent = nullptr);

    // uslugi::TFormRaportZestawienie
    void UstawRodzajRaportu(int rodzaj) override;
    void UstawStanowisko(int idStanowiska) override { IdStanowiska = idStanowiska; }
    /// 1 (OK) after "Generuj zestawienie" in the patient-card mode, else 2 (Cancel).
    int ShowModal() override;
    WynikRaportuZestawienie Wynik() const override;

    /// Where messages and questions go (message boxes when null).
    mir::PytaniaIKomunikaty* Komunikaty = nullptr;

    int IdStanowiska = -1;
    int Tryb = 0;
    /// Taken by the last "Generuj zestawienie"; invalid when its box was not ticked.
    QDate DataOd, DataDo;
    bool SortujRosnaco = true;

    QGroupBox* GroupBox1;
    QCheckBox* CheckBoxDataPoczatkowa;
    QDateEdit* DateTimePicker1;
    QCheckBox* CheckBoxDataKoncowa;
    QDateEdit* DateTimePicker2;
    QCheckBox* CheckBoxZbiorcze;
    QCheckBox* CheckBoxSorotwanie;
    QCheckBox* CheckBoxDolaczOpisPacjenta;
    QCheckBox* CheckBoxRecepty;
    QCheckBox* CheckBoxPokazNumerKartyPacjenta;
    QCheckBox* CheckBoxDodajPodpisLekarzaPoKazdejWizycie;
    QLabel* LabelPodpisLekarzaInfo;
    QWidget* PanelRodzajuRaportu;
    QRadioButton* RadioButtonZestawienieWizyt;
    QRadioButton* RadioButton2;
    QRadioButton* RB_Bezgrupowania;
    QRadioButton* RB_Dzienne;
    QRadioButton* RB_Miesieczne;
    QPushButton* Button2;
    QPushButton* Button1;

public slots:
    /// "Generuj zestawienie".
    void BitBtn2Click();
    /// Each picker is enabled exactly while its box is ticked.
    void UstawDatePickery();

private:
    mir::PytaniaIKomunikaty& K();
    mir::statystyki::ZakresRaportu Zakres() const;
    void RaportyWizyt();
    void ZleconeBadania();
    void UstawWidocznosc(bool zbiorcze, bool opcjeKarty, bool rodzajRaportu);
    QButtonGroup* grupaRodzaju_;
    QButtonGroup* grupaRaportu_;
};
