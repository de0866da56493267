#pragma once
// "Edycja szablonu" / "Nowy szablon": the editor of one description template (a row of SZABLONY_OPISOW).
// The template list prepares it with the row's eleven values, shows it modally and writes the row from
// `Wartosci` after OK. It also owns the questionnaire question menu, which other windows may open for
// their own text (OtworzMenuAnkiety).
//
//   auto& e = Okno<TFormSzablonOpisu>();
//   e.Przygotuj(...);
//   if (e.ShowModal() == TFormSzablonOpisu::mrOk) write(e.Wartosci);
#include "data/slowniki/SzablonyOpisow.h"

#include <QtCore/QPointer>
#include <QtWidgets/QDialog>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace mir {
class PytaniaIKomunikaty;
}

class TFormSzablonOpisu : public QDialog {
    Q_OBJECT
public:
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;

    explicit TFormSzablonOpisu(QWidget* parent = nullptr);

    /// The eleven current values (IDSZABLON is not used): set by Przygotuj, replaced by a successful save.
    /// STAN_ID -1 stands for every station.
    SzablonOpisu Wartosci;

    void Przygotuj(const QString& nazwaSzablonu, const QString& nazwaWizyty, const QString& tresc, int kwotaZl,
                   int kwotaGr, int typ, const QString& kod, const QString& stawkaVat, double punkty,
                   const QString& stanTyp, int stanId);
    int ShowModal();

    /// Where messages go (null: message boxes).
    void UstawKomunikaty(mir::PytaniaIKomunikaty* k) { m_komunikaty = k; }

    // ---- handlers
    /// Fills the controls from the current values (run when the window is shown).
    void FormShow();
    /// The kind rules; `odUzytkownika` when the user chose the kind (only then is the text replaced).
    void AdvComboBoxTypSzablonuChange(bool odUzytkownika);
    void ButtonZapiszClick();
    void ButtonZamknijClick();
    void ButtonEchoClick();
    void SpeedButtonKodProceduryClick();
    void SpeedButtonRozpoznanieClick();
    /// "Ankieta...": the question menu for the template text, under the button.
    void SpeedButtonAnkietaClick();
    /// Rebuilds PopupMenu1 from the question table.
    void PopupMenu1Popup();
    /// A question entry chosen (the action's Tag is its number).
    void QCHECKR1Click(QAction* pozycja);
    /// Opens the question menu for `cel` (a QPlainTextEdit or QTextEdit) at a screen point.
    void OtworzMenuAnkiety(QWidget* cel, const QPoint& punkt);
    /// Inserts the sample of question `numer` into MemoDocelowe (what choosing that entry does).
    void WstawPytanie(int numer);

    QLineEdit* AdvEditSzablon = nullptr;
    QLineEdit* AdvEditWizyta = nullptr;
    QComboBox* AdvComboBoxTypSzablonu = nullptr;
    QPlainTextEdit* MemoTrescSzablonu = nullptr;
    QSpinBox* AdvEditKwotaZl = nullptr;
    QSpinBox* AdvEditKwotaGr = nullptr;
    QLineEdit* AdvEditLiczbaPunktow = nullptr;
    QLineEdit* AdvEditStawkaVat = nullptr;
    QLineEdit* AdvEditKodProcedury = nullptr;
    QToolButton* SpeedButtonKodProcedury = nullptr;
    QLineEdit* AdvEditRozpoznanie = nullptr;
    QToolButton* SpeedButtonRozpoznanie = nullptr;
    QComboBox* AdvComboBoxStanowiska = nullptr;
    QComboBox* AdvComboBoxStanowiskaTyp = nullptr;
    QPushButton* ButtonZapisz = nullptr;
    QPushButton* ButtonZamknij = nullptr;
    QPushButton* SpeedButtonAnkieta = nullptr;
    QLabel* LabelFormularz = nullptr;
    QPushButton* ButtonEcho = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QPlainTextEdit* whereToPut = nullptr;  ///< hidden: a sample is assembled here before it is inserted
    QPointer<QWidget> MemoDocelowe;        ///< the text a chosen sample goes into

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    mir::PytaniaIKomunikaty* m_komunikaty = nullptr;
};
