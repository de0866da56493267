#pragma once
// The referral of the current patient to a hospital: the patient, the receiving hospital and ward, the
// agreed admission date, the diagnosis with its ICD-10 codes, coexisting diseases, the justification and
// the drugs taken. Nothing is stored in the database: "Drukuj dokument" copies the values that the
// referral's builder prints. The hospital names, addresses and wards typed here are kept in the form's
// list files and offered again.
#include "forms/ui/DokumentyLekarskie.h"

#include <QtCore/QString>

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;

namespace uslugi {
class TFormSkierowanieSzpital;
}

class TFormSkierowanieSzpital : public OknoDokumentuLekarskiego {
    Q_OBJECT
public:
    explicit TFormSkierowanieSzpital(QWidget* parent = nullptr);
    ~TFormSkierowanieSzpital() override;

    /// Set by the opener before each showing: the next activation restores the check boxes and the pages.
    bool PierwszaAktywacja = true;
    /// The work station of the referral.
    int IdStanowiska = -1;
    /// The drugs of the current visit's prescription, offered by SpeedButtonLekiFromRecepta.
    QString TekstRecept;

    /// On the first activation after a preparation only.
    void FormActivate();
    /// Any close stores the two check boxes into the settings, whatever the answer to the close question.
    void done(int wynik) override;
    /// Copies the result fields, adds the typed hospital, address and ward to their lists, closes with OK.
    void ButtonZapiszClick();
    /// The calendar under the admission date.
    void SpeedButton1Click();
    /// The ICD-10 dictionary: the codes comma-delimited, one name per line in the diagnosis.
    void SpeedButton5Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    /// The drug dictionary: one line per chosen drug, its name, package and dosage.
    void SpeedButtonSlownikLekowClick();
    /// The prescription's drugs as one more line of the drugs.
    void lekiLastRecepta();

    /// The dialog as the visit window fills it before running the office window's handler.
    uslugi::TFormSkierowanieSzpital& Wizyta();

    QLineEdit *AdvEditPacjentPacjentNazwa = nullptr, *AdvEditPacjentPESEL = nullptr,
              *AdvEditPacjentPacjentAdres = nullptr, *AdvEditNazwaTELEFON = nullptr, *AdvEditLiczbaLat = nullptr,
              *AdvDateTimePickerData = nullptr, *MemoRozpoznanieKod = nullptr;
    QComboBox *AdvComboBoxDo = nullptr, *AdvComboBoxNazwa = nullptr, *AdvComboBoxAdres = nullptr,
              *AdvComboBoxNazwaOddzialu = nullptr;
    QPlainTextEdit *MemoRozpoznanie = nullptr, *MemoChoroby = nullptr, *MemoUzasadnienie = nullptr,
                   *MemoLeki = nullptr;
    QToolButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *SpeedButton3 = nullptr, *SpeedButton5 = nullptr,
                *SpeedButtonSlownikLekow = nullptr, *SpeedButtonLekiFromRecepta = nullptr;
    QCheckBox *CheckBoxInfoDlaLekarzaDrugaStrona = nullptr, *CheckBoxOdstepy = nullptr;
    QTabWidget* Strony = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void DodajDoWpisu(FormularzWpisuOkna& wpis) override;

private:
    std::unique_ptr<uslugi::TFormSkierowanieSzpital> wizyta_;
};

namespace szpital {

/// The diagnosis as the referral prints it: in the compact printout the memo's lines joined by "; " (empty
/// lines add no separator), otherwise the memo's trimmed text with its line breaks.
QString TekstRozpoznania(const QString& memo, bool zwarty);
/// A chosen drug's line: name, ", " package, ", S. " dosage, each joined only when both sides are there.
QString LiniaLeku(const QString& nazwa, const QString& opakowanie, const QString& dawkowanie);

}  // namespace szpital
