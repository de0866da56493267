#pragma once
// The referral dialogs to a diagnostic laboratory or a specialist clinic, and to a laboratory. Each keeps the
// texts of its last "Drukuj dokument" for the printout, and its "Drukuj jak receptę" in the settings at once.
#include "forms/ui/OknoWpisu.h"
#include "print/Skierowania.h"

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class FormularzWpisuOkna;

namespace skierowania {

/// The group "  Dane pacjenta  " with its edits, named as the callers fill them.
struct PanelPacjenta {
    QGroupBox* Grupa = nullptr;
    QLineEdit *Nazwa = nullptr, *Pesel = nullptr, *Wiek = nullptr, *Adres = nullptr, *Telefon = nullptr;
};
/// `etykietaNazwy` "Imię i nazwisko" or "Nazwisko i imię"; `wiek` the name and label of the age or birth-date
/// edit.
PanelPacjenta UtworzPanelPacjenta(QWidget* okno, const QString& etykietaNazwy, const char* wiek,
                                  const QString& etykietaWieku);
/// The bottom panel: "Drukuj dokument" (default, OK) and "Zamknij" (close).
QWidget* UtworzPrzyciski(OknoWpisu* okno, std::function<void()> drukuj);
/// A dictionary button "...".
QToolButton* PrzyciskSlownika(const char* nazwa);
/// A field with its button on its right (none when null).
QWidget* ZPrzyciskiem(QWidget* pole, QToolButton* przycisk);
/// The adapter through which callers drive `okno` by class name, with its preparing operation
/// "FormActivate" when `aktywuj` is given.
std::unique_ptr<FormularzWpisuOkna> NowyWpis(OknoWpisu* okno, std::function<void()> aktywuj);
/// Opens the form dictionary `klucz` for `kontrolka`; a cancelled dictionary changes nothing.
void WstawZeSlownika(const QString& klucz, const QString& tytul, QWidget* kontrolka);

}  // namespace skierowania

class TFormSkierowanie : public OknoWpisu {
    Q_OBJECT
public:
    explicit TFormSkierowanie(QWidget* parent = nullptr);
    ~TFormSkierowanie() override;

    /// 1 diagnostic laboratory, 2 specialist clinic; set by the opener before FormActivate.
    int Tryb = 1;
    /// The texts of the last "Drukuj dokument".
    mir::druk::TekstySkierowania Teksty;
    int UstawienieWydruku = 1;

    /// Prepares the dialog for its Tryb; the diagnosis, code and purpose stay as the opener left them.
    void FormActivate();
    void ButtonZapiszClick();
    void CheckBoxDrukReceptaClick();
    /// The ICD-10 dictionary for the diagnosis.
    void SpeedButton5Click();
    void SpeedButton1Click();

    /// The dialog as its callers drive it by class name.
    FormularzWpisuOkna& Wpis();

    skierowania::PanelPacjenta Pacjent;
    QLabel *LabelNazwa = nullptr, *LabelRodzajBadania = nullptr, *LabelProsba = nullptr, *LabelCel = nullptr;
    QLineEdit *AdvEditNazwaPoradniPracowni = nullptr, *AdvEditRodzajBadania = nullptr, *MemoRozpoznanieKod = nullptr;
    QComboBox *AdvComboBoxRodzjaPorady = nullptr, *AdvComboBoxUstawieniaWydruku = nullptr;
    QPlainTextEdit *MemoRozpoznanie = nullptr, *MemoCel = nullptr, *MemoBadaniaWykonane = nullptr,
                   *MemoSkierPRacPorUwagi = nullptr;
    QToolButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *SpeedButton3 = nullptr, *SpeedButton4 = nullptr,
                *SpeedButton5 = nullptr;
    QCheckBox* CheckBoxDrukRecepta = nullptr;

private:
    std::unique_ptr<FormularzWpisuOkna> wpis_;
};

class TFormSkierowanieLaboratorium : public OknoWpisu {
    Q_OBJECT
public:
    explicit TFormSkierowanieLaboratorium(QWidget* parent = nullptr);
    ~TFormSkierowanieLaboratorium() override;

    mir::druk::TekstySkierowania Teksty;
    int UstawienieWydruku = 1;

    /// Runs on every activation: the fixed-layout option from the settings.
    void FormActivate();
    void ButtonZapiszClick();
    void CheckBoxDrukReceptaClick();

    FormularzWpisuOkna& Wpis();

    skierowania::PanelPacjenta Pacjent;
    QPlainTextEdit *MemoRozpoznanie = nullptr, *MemoCel = nullptr;
    QToolButton *SpeedButton1 = nullptr, *SpeedButton5 = nullptr;
    QCheckBox* CheckBoxDrukRecepta = nullptr;
    QComboBox* AdvComboBoxUstawieniaWydruku = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;

private:
    std::unique_ptr<FormularzWpisuOkna> wpis_;
};
