#pragma once
// "Edycja czynności / procedury / zabiegu": one procedure of a visit — name and code from the ICD-9
// dictionary, what it concerns, price, VAT, points, whether it prints with the visit description, and its
// description. A description that is a results-form text is shown as its grid, and every value entered
// there is written back into the text. One instance serves every procedure; the visit printout prepares it
// in print mode, without showing it, to read the grid.
#include <QtCore/QStringList>
#include <QtWidgets/QDialog>

#include "data/uslugi/UslugiFormularzy.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTabWidget;
class QTimer;
class QToolButton;
class QWidget;

namespace mir {
class PytaniaIKomunikaty;
}

class TFormZabiegForm : public QDialog, public uslugi::TFormZabiegForm {
    Q_OBJECT
public:
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;

    /// `folderHistorii` empty: the user-files folder.
    explicit TFormZabiegForm(QWidget* parent = nullptr, const QString& folderHistorii = QString());
    ~TFormZabiegForm() override;

    /// Empties the fields for a new use; the modes stay.
    void WyczyscFormularz() override;
    /// Shows a description, plain or a results form, and applies TylkoDoOdczytu.
    void UstawOpis(const QString& tekst, bool trybWydruku) override;
    void UstawTylkoDoOdczytu(bool tylkoDoOdczytu) override { TylkoDoOdczytu = tylkoDoOdczytu; }
    /// Builds the grid from MemoForm.
    void ZbudujFormularz(bool trybWydruku);
    /// Shows the dialog modally: mrOk after Zapisz, mrCancel otherwise.
    int ShowModal() override;

    bool UstawTekst(const QString& kontrolka, const QString& tekst) override;
    bool UstawZaznaczenie(const QString& kontrolka, bool zaznaczona) override;
    bool UstawIndeks(const QString& kontrolka, int indeks) override;
    uslugi::MigawkaFormularza Migawka() const override;

    // Handlers.
    void ButtonZapiszClick();
    void ButtonZamknijClick();
    void SpeedButton1Click();
    bool AdvStringGrid1CanEditCell(int wiersz, int kolumna) const;
    void AdvStringGrid1EditCellDone(int wiersz, int kolumna);
    void FormActivate();
    void Timer1Timer();

    bool TylkoDoOdczytu = false;
    bool TrybWydruku = false;
    bool OczekujeSlownika = false;
    bool TrybFormularza = false;
    int SzerokoscSiatki = 0;
    /// Where the save checks' messages go; message boxes when null.
    mir::PytaniaIKomunikaty* Komunikaty = nullptr;

    // Controls, named as callers fill and read them.
    QFrame* Panel3 = nullptr;
    QLineEdit* nazwa = nullptr;
    QLineEdit* AdvEditKodProcedury = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QSpinBox* zlote = nullptr;
    QSpinBox* grosze = nullptr;
    QDoubleSpinBox* AdvEditLiczbaPunktow = nullptr;
    QLineEdit* AdvEditStawkaVat = nullptr;
    QCheckBox* dolaczDoWydruku = nullptr;
    QComboBox* dotyczy = nullptr;
    QTabWidget* PageControlOpis = nullptr;
    QWidget* TabSheetOpis = nullptr;
    QWidget* TabSheetForm = nullptr;
    QPlainTextEdit* MemoOpis = nullptr;
    QTableWidget* AdvStringGrid1 = nullptr;
    QPlainTextEdit* MemoForm = nullptr;
    QFrame* PanelRight = nullptr;
    QPushButton* ButtonZapisz = nullptr;
    QPushButton* ButtonZamknij = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Pokaz(const QString& tekst);
    void ZapiszHistorie();

    QString folderHistorii_;
    bool budowanie_ = false;  // the grid is being filled: its change signals are not edits
};
