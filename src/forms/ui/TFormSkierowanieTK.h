#pragma once
// The CT referral dialogs: the hospital one, whose addressee is remembered from run to run, and the
// ambulatory one with its contrast questionnaire. Their builders read the controls by name.
#include "data/uslugi/UslugiFormularzy.h"
#include "forms/ui/OknoWpisu.h"
#include "forms/ui/TFormSkierowanie.h"
#include "print/RegulySkierowan.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class QWidget;
class FormularzWpisuOkna;

namespace skierowania {

/// The visibility rules of the ambulatory form; its builder prints by the same rules.
inline bool PokazPoziomy(const QString& badanieTK) { return mir::druk::PokazPoziomyTK(badanieTK); }
inline bool PokazDatePoprzedniego(const QString& badanie) { return mir::druk::PokazDatePoprzedniego(badanie); }

/// The addressee the hospital CT form starts with while no history file exists.
QStringList DomyslnyAdresatTK();

}  // namespace skierowania

class TFormSkierowanieTK : public OknoWpisu {
    Q_OBJECT
public:
    /// `folder` the user-files folder of the history file; empty: the program's.
    explicit TFormSkierowanieTK(QWidget* parent = nullptr, const QString& folder = QString());
    ~TFormSkierowanieTK() override;

    /// Set by the visit window after it filled the diagnosis and the clinical data: the opener keeps them.
    bool ZachowajDaneKliniczne = false;

    void ButtonZapiszClick();
    /// Writes the addressee to its history file (nothing without a user-files folder; failures ignored).
    void ZapiszHistorie();

    FormularzWpisuOkna& Wpis();

    skierowania::PanelPacjenta Pacjent;
    QLineEdit *Zawod = nullptr, *NrHistoriiHoroby = nullptr, *Poziomy = nullptr;
    QPlainTextEdit *MemoSkierowanieDo = nullptr, *DaneKliniczne = nullptr, *Rozpoznanie = nullptr;
    QComboBox *BadanieTK = nullptr, *KonicznoscLekarza = nullptr, *Uczulenie = nullptr, *Nadczynnosc = nullptr,
              *WydolnoscNerek = nullptr;

private:
    QString folder_;
    QStringList zapisane_;
    std::unique_ptr<FormularzWpisuOkna> wpis_;
};

class TFormSkierowanieTK2 : public OknoWpisu, public uslugi::TFormSkierowanieTK2 {
    Q_OBJECT
public:
    explicit TFormSkierowanieTK2(QWidget* parent = nullptr);
    ~TFormSkierowanieTK2() override;

    bool ZachowajDaneKliniczne = false;

    /// Runs on every activation: the visibility rules.
    void FormActivate();
    void ButtonZapiszClick();
    /// The calendar of the previous examination's date.
    void SpeedButton1Click();

    // uslugi::TFormSkierowanieTK2
    bool UstawTekst(const QString& kontrolka, const QString& tekst) override;
    bool UstawZaznaczenie(const QString& kontrolka, bool zaznaczona) override;
    bool UstawIndeks(const QString& kontrolka, int indeks) override;
    uslugi::MigawkaFormularza Migawka() const override;
    void UstawPrzygotowanyZWizyty(bool przygotowany) override { ZachowajDaneKliniczne = przygotowany; }

    FormularzWpisuOkna& Wpis();

    skierowania::PanelPacjenta Pacjent;
    QLineEdit *Zawod = nullptr, *Poziomy = nullptr, *AdvDateTimePickerData = nullptr,
              *ComboBoxPodanoSrodkiJakie = nullptr, *ComboBoxPowiklaniaJakie = nullptr;
    QLabel *LabelPoziomy = nullptr, *LabelData = nullptr, *LabelPodanoSrodkiJakie = nullptr,
           *LabelPowiklaniaJakie = nullptr;
    QPlainTextEdit *MemoSkierowanieDo = nullptr, *DaneKliniczne = nullptr, *Rozpoznanie = nullptr,
                   *MemoPrzeciwwskazania = nullptr;
    QComboBox *BadanieTK = nullptr, *AdvComboBoxRodzjaBadania = nullptr, *AdvComboBoxTrybBadania = nullptr,
              *AdvComboBoxBadanie = nullptr, *ComboBoxPodanoSrodki = nullptr, *ComboBoxPowiklania = nullptr;
    QCheckBox *CheckBoxPacjentAmbulatoryjny = nullptr, *CheckBoxAnkieta = nullptr;
    QToolButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *SpeedButton5 = nullptr;
    QWidget* PanelAnkieta = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void PokazPola();
    std::unique_ptr<FormularzWpisuOkna> wpis_;
};
