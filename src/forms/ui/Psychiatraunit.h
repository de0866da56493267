#pragma once
// "Formularz badania psychiatrycznego [pierwsza wizyta]": the history of a patient's first psychiatric
// visit in eleven steps, checked step by step, printed as "Badanie psychiatryczne" on the last one. The
// wizard stores nothing; the visit description gets its result lines after "Zakończ".
#include "forms/ui/KreatorPsychiatryczny.h"

class QRadioButton;
class QTableWidget;

class TFormPsychiatra : public psychiatria::KreatorPsychiatryczny {
    Q_OBJECT
public:
    static constexpr int kLiczbaKrokow = 11;
    /// Width of column 0 of the four grids.
    static constexpr int kSzerokoscKolumny0 = 150;

    explicit TFormPsychiatra(QWidget* parent = nullptr);

    /// First step, grid columns, every answer cleared, no result lines.
    void PrzygotujFormularz();
    void WyczyscFormularz();
    void OdswiezWidocznosc() override;
    void OdswiezKrok() override;

    void SpeedButton1Click();
    void SpeedButton2Click() { Podsumowanie.SpeedButton2Click(); }
    /// A double click into an entry cell of a diagnosis column opens the ICD-10 dictionary for it.
    void AdvStringGridPobytyDblClickCell(int wiersz, int kolumna);
    void AdvStringGridChorobyRodzinaDblClickCell(int wiersz, int kolumna);
    void AdvStringGridChorobySomatyczneDblClickCell(int wiersz, int kolumna);

    // Step 1.
    QPlainTextEdit* MemoPrzyczyna = nullptr;
    // Step 2.
    QCheckBox* CheckBoxLeczonyPsychiat = nullptr;
    QGroupBox* GroupBoxLeczeniePsych = nullptr;
    QCheckBox* CheckBoxLeczenieAmb = nullptr;
    QGroupBox* GroupBoxAmublatoryjne = nullptr;
    QComboBox* AdvComboBoxCzasLeczeniaAmb = nullptr;
    QPlainTextEdit* MemoLeczenieAmbRozpoznanie = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QCheckBox* CheckBoxSzpitalne = nullptr;
    QGroupBox* GroupBoxSzpitalne = nullptr;
    QComboBox* AdvComboBoxCzasLeczeniaSzpitalnego = nullptr;
    QLineEdit* AdvEditSzpitalLiczbaPobytow = nullptr;
    QTableWidget* AdvStringGridPobyty = nullptr;
    // Step 3.
    QCheckBox* CheckBoxChorobySomatyczne = nullptr;
    QGroupBox* GroupBoxChorobySomatyczne = nullptr;
    QTableWidget* AdvStringGridChorobySomatyczne = nullptr;
    // Step 4.
    QCheckBox* CheckBoxEPI = nullptr;
    QGroupBox* GroupBoxEPI = nullptr;
    QComboBox* AdvComboBoxEPICzasTrwania = nullptr;
    QPlainTextEdit* MemoEPILeczenie = nullptr;
    // Step 5.
    QCheckBox* CheckBoxUrazyGlowy = nullptr;
    QTableWidget* AdvStringGridUrazyGlowy = nullptr;
    // Step 6.
    QCheckBox* CheckBoxPaliPapierosy = nullptr;
    QGroupBox* GroupBoxPali = nullptr;
    QComboBox* AdvComboBoxPapierosyCzasTrwaniaNalogu = nullptr;
    QComboBox* AdvComboBoxPapierosyIleDzienie = nullptr;
    QRadioButton* RadioButtonAlkoholNie = nullptr;
    QRadioButton* RadioButtonPijeAlkohol = nullptr;
    QRadioButton* RadioButtonPijeSporadycznie = nullptr;
    QGroupBox* GroupBoxPijeAlkohol = nullptr;
    QComboBox* AdvComboBoxAlkoholCzasTrwania = nullptr;
    QComboBox* AdvComboBoxAlkoholIlosc = nullptr;
    QGroupBox* GroupBoxPijeSporadycznie = nullptr;
    QPlainTextEdit* MemoPaliSporadycznieTXT = nullptr;
    // Step 7.
    QRadioButton* RadioButtonNarkotykiNie = nullptr;
    QRadioButton* RadioButtonNarkotykiTak = nullptr;
    QRadioButton* RadioButtonNarkotykiSporadycznie = nullptr;
    QGroupBox* GroupBoxNarkotyki = nullptr;
    QComboBox* AdvComboBoxNarkotykiCzasTrwania = nullptr;
    QCheckBox* CheckBoxNarkotykiJakieMar = nullptr;
    QCheckBox* CheckBoxNarkotykiJakieAmf = nullptr;
    QCheckBox* CheckBoxNarkotykiJakieLSD = nullptr;
    QCheckBox* CheckBoxNarkotykiJakieKok = nullptr;
    QCheckBox* CheckBoxNarkotykiJakieInne = nullptr;
    QPlainTextEdit* MemoNarkotykiInne = nullptr;
    QComboBox* AdvComboBoxNarkotykiJakCzesto = nullptr;
    QPlainTextEdit* MemoNarkotykiIle = nullptr;
    QGroupBox* GroupBoxNarkotykiSporadycznie = nullptr;
    QPlainTextEdit* MemoNarkotykiSporadycznieOpis = nullptr;
    // Step 8.
    QRadioButton* RadioButtonDopalaczeNie = nullptr;
    QRadioButton* RadioButtonDopalaczeTak = nullptr;
    QRadioButton* RadioButtonDopalaczeSporadycznie = nullptr;
    QGroupBox* GroupBoxDopalacze = nullptr;
    QComboBox* AdvComboBoxDopalaczeCzasTrwania = nullptr;
    QPlainTextEdit* MemoDopalaczeJakie = nullptr;
    QComboBox* AdvComboBoxDopalaczeJakCzesto = nullptr;
    QPlainTextEdit* MemoDopalaczeIle = nullptr;
    QGroupBox* GroupBoxDopalaczeSporadycznie = nullptr;
    QPlainTextEdit* MemoMopalaczeSporadycznieOpis = nullptr;
    // Step 9.
    QCheckBox* CheckBoxChorobyRodzina = nullptr;
    QGroupBox* GroupBoxChorobyRodzina = nullptr;
    QTableWidget* AdvStringGridChorobyRodzina = nullptr;
    // Step 10.
    QPlainTextEdit* MemoAlergeny = nullptr;
    QPlainTextEdit* MemoUczulenieLeki = nullptr;
    // Step 11.
    psychiatria::StronaPodsumowania Podsumowanie;

protected:
    std::vector<psychiatria::Warunek> WarunkiStrony(int indeks) const override;
    bool OstatniaStrona(int indeks) const override { return indeks == kLiczbaKrokow - 1; }
    void Buduj(uslugi::TFormCreateWydruk& druk, const uslugi::MigawkaFormularza& wywiad) override;

private:
    void ZbudujLeczenie();
    void ZbudujChorobySomatyczne();
    void ZbudujEPIIUrazy();
    void ZbudujUzywki();
    void ZbudujNarkotyki();
    void ZbudujDopalacze();
    void ZbudujRodzineIUczulenia();
    /// The grid's column 2 (or 1) gets the ICD-10 codes chosen in the dictionary, preset from its text.
    void WybierzKodyKomorki(QTableWidget* siatka, int wiersz, int kolumna, int kolumnaRozpoznania);
};
