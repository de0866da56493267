#pragma once
// "Nowa pozycja" / "Edycja pozycji": the editor of one dictionary entry. The dictionary dialog prepares it
// with the entry, its groups, the kind and the form dictionary's key, shows it modally and, on OK, saves
// the entry the editor changed in place (`Pozycja`). One instance for the program, reused.
//
//   auto& e = Okno<TFormSlownikEdycja>();
//   e.Przygotuj(wpis, grupy, 1, QString());
//   if (e.ShowModal() == TFormSlownikEdycja::mrOk) save(e.Pozycja);
#include "data/slowniki/Slowniki.h"

#include <QtWidgets/QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TFormSlownikEdycja : public QDialog {
    Q_OBJECT
public:
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;

    explicit TFormSlownikEdycja(QWidget* parent = nullptr);

    int Rodzaj = 0;
    QString Klucz;
    SL_Item Pozycja;

    /// Fills the window from `wpis` (id -1: a new entry) and shows the boxes of kind `rodzaj` only.
    void Przygotuj(const SL_Item& wpis, const QStringList& grupy, int rodzaj, const QString& klucz);
    int ShowModal();

    void FormActivate();
    /// "Zapisz": every box into `Pozycja`, shown or not; closes with OK.
    void Button2Click();
    /// "Zamknij": closes with Cancel.
    void Button1Click();

    QPlainTextEdit* MemoNazwa = nullptr;
    QComboBox* AdvComboBoxGrupa = nullptr;
    QLineEdit* AdvEditCena = nullptr;
    QLineEdit* AdvEditCzasTrwania = nullptr;
    QLineEdit* AdvEditKodProcedury = nullptr;
    QLineEdit* AdvEditStawkaVat = nullptr;
    QLineEdit* AdvEditLiczbaPunktow = nullptr;
    QLineEdit* AdvEditOpakowanie = nullptr;
    QLineEdit* AdvEditDawkowanie = nullptr;
    QComboBox* AdvComboBoxOdplatnosc = nullptr;
    QPlainTextEdit* MemoLekUwagi = nullptr;
    QLineEdit* AdvEditKod = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button1 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void Pokaz(QWidget* kontrolka, bool widoczna);
    int m_wysokoscNazwy = -1;  // the name box's height at the first activation
};
