#pragma once
// The MR referral dialog: the general data of a hospital (variant 1) or an ambulatory (variant 2) referral and
// the MR safety questionnaire, a grid of yes/no and free-text questions built from the variant's list.
#include "forms/ui/OknoWpisu.h"
#include "forms/ui/TFormSkierowanie.h"

#include <QtCore/QStringList>

#include <memory>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;
class QToolButton;
class QWidget;
class FormularzWpisuOkna;

namespace rezonans {

/// The questionnaire lists as the form keeps them: one ";"-delimited, quoted line per grid row.
/// `wariant` 1 the hospital list, any other the ambulatory one.
QStringList ListaAnkiety(int wariant);

/// One line of a list: number, question, answer kind ("L" yes/no, "T" text), second label and kind.
struct PytanieAnkiety {
    QStringList Pola;
    bool Naglowek() const { return Pola.size() < 3; }
    bool TakNie() const { return Pola.size() >= 3 && Pola.at(2) == QLatin1String("L"); }
    /// A three-field line: its answer spans the rest of the row.
    bool OdpowiedzDoKonca() const { return Pola.size() == 3; }
};
PytanieAnkiety RozbierzPytanie(const QString& linia);

/// The options of a yes/no cell, the first followed by four blanks as the form shows it.
QStringList OpcjeTakNie();

}  // namespace rezonans

class TFormSkierowanieRezonans : public OknoWpisu {
    Q_OBJECT
public:
    /// `folder` the user-files folder of the history files; empty: the program's.
    explicit TFormSkierowanieRezonans(QWidget* parent = nullptr, const QString& folder = QString());
    ~TFormSkierowanieRezonans() override;

    /// 1 from a hospital department, 2 ambulatory; 0 until an opener sets it.
    int Wariant = 0;
    /// Set by the opener: the next activation starts an unanswered questionnaire of the variant.
    bool OdswiezAnkiete = false;
    /// Set by the visit window after it filled the diagnosis and the case history: the opener keeps them.
    bool ZachowajDaneKliniczne = false;

    /// Runs on every activation: the questionnaire when asked for, the variant's controls and their places.
    void FormActivate();
    /// Builds the questionnaire of the variant anew, every answer gone; with `nie` every choice on "nie".
    void WyczyscFormularz(bool nie);
    void Button3Click() { WyczyscFormularz(true); }
    /// Adds the typed department, doctor, examination and in-patient department to their lists, then OK.
    void ButtonZapiszClick();
    void SpeedButton1Click();
    /// Writes the addressee to its history file when it changed (failures ignored); the lists are written at
    /// each addition.
    void ZapiszHistorie();

    FormularzWpisuOkna& Wpis();

    skierowania::PanelPacjenta Pacjent;
    QTabWidget* PageControl1 = nullptr;
    QLineEdit *waga = nullptr, *wzrost = nullptr, *AdvDateTimePickerData = nullptr;
    QComboBox *plec = nullptr, *oddzialkierujacy = nullptr, *lekarzkierujacy = nullptr, *rodzajbadania = nullptr,
              *pacjentzoddzialu = nullptr, *ambulatoryjny = nullptr, *AdvComboBoxRMRodzaj = nullptr,
              *AdvComboBoxRMOkolice = nullptr, *AdvComboBoxBadanie = nullptr;
    QPlainTextEdit *MemoSkierowanieDo = nullptr, *Rozpoznanie = nullptr, *historiachoroby = nullptr,
                   *MemoAnkieta1 = nullptr, *MemoAnkieta2 = nullptr;
    QToolButton *SpeedButton1 = nullptr, *SpeedButton5 = nullptr;
    QWidget* Panel7 = nullptr;
    QTableWidget* AdvStringGrid1 = nullptr;
    QPushButton *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void PokazDate();
    void DodajDoListy(QComboBox* lista);
    QList<QComboBox*> ListyHistorii() const;

    QString folder_;
    QStringList zapisanyAdresat_;
    std::unique_ptr<FormularzWpisuOkna> wpis_;
};
