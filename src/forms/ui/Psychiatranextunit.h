#pragma once
// One wizard for two interviews: mode 1 the psychiatric follow-up visit (the patient's state and side
// effects, then the summary step of the first visit), any other mode the psychologist's first visit
// (reason, earlier psychotherapy, suicidal thoughts, summary with the therapy contract). Pages of the other
// mode are never shown.
#include "forms/ui/KreatorPsychiatryczny.h"

class QRadioButton;

class TFormPsychiatraNext : public psychiatria::KreatorPsychiatryczny {
    Q_OBJECT
public:
    /// Page indexes.
    enum Strona { kPrzyczyna = 0, kPod = 1, kPsychologiaPowod = 2, kPsychologiaWczesniejsze = 3,
                  kPsychologiaMysliSamo = 4, kPsychologiaDzialania = 5 };

    explicit TFormPsychiatraNext(QWidget* parent = nullptr);

    /// 1 the psychiatric follow-up visit, any other value the first psychological visit.
    int Tryb = 1;

    /// The mode's first page and caption, every answer cleared, no result lines.
    void PrzygotujFormularz(int tryb);
    void WyczyscFormularz();
    void OdswiezWidocznosc() override;
    void OdswiezKrok() override;
    void SpeedButton2Click() { Podsumowanie.SpeedButton2Click(); }

    // Psychiatric follow-up.
    QPlainTextEdit* MemoSamopoczucie = nullptr;
    QCheckBox* CheckBoxDzoalaniaNiepozadaneZane = nullptr;
    QGroupBox* GroupBoxDzialaniaNieporzadaneZnane = nullptr;
    QPlainTextEdit* MemoDzialaniaZnane = nullptr;
    QCheckBox* CheckBoxDzoalaniaNiepozadaneNieZane = nullptr;
    QGroupBox* GroupBoxDzialaniaNieporzadaneNieznane = nullptr;
    QPlainTextEdit* MemoDzialaniaNieZnane = nullptr;
    psychiatria::StronaPodsumowania Podsumowanie;
    // Psychological first visit.
    QPlainTextEdit* MemoPsychPowod = nullptr;
    QCheckBox* CheckBoxPsychPomocTerapetyczna = nullptr;
    QGroupBox* GroupBoxPsychPomocTerapetyczna = nullptr;
    QComboBox* AdvComboBoxPsychCzasTrwania = nullptr;
    QPlainTextEdit* MemoPsychoTematy = nullptr;
    QCheckBox* CheckBoxPsychoSamobojstwo = nullptr;
    QGroupBox* GroupBoxPsychoSamob = nullptr;
    QPlainTextEdit* MemoPsychoSamobSzpital = nullptr;
    QPlainTextEdit* MemoPsychoSamoPsychiatraTarnela = nullptr;
    QLineEdit* AdvEditPsychoTermin = nullptr;
    QRadioButton* RadioButtonPsychoKontraktTak = nullptr;
    QGroupBox* GroupBoxPsychoKontraktTak = nullptr;
    QLineEdit* AdvEditPsychoKontrakIleSPotkan = nullptr;
    QPlainTextEdit* MemoPsychoKontrakTemat = nullptr;
    QRadioButton* RadioButtonPsychoKontraktNie = nullptr;
    QGroupBox* GroupBoxPsychoKontraktNie = nullptr;
    QLineEdit* AdvEditPsychoKiedyZostanieZawartyKontrakt = nullptr;

protected:
    std::vector<psychiatria::Warunek> WarunkiStrony(int indeks) const override;
    bool OstatniaStrona(int indeks) const override { return indeks == kPod || indeks == kPsychologiaDzialania; }
    void Buduj(uslugi::TFormCreateWydruk& druk, const uslugi::MigawkaFormularza& wywiad) override;

private:
    void ZbudujKolejnaWizyte();
    void ZbudujPsychologie();
};
