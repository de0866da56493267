#pragma once
// "Wybór osoby": which patient an outside booking belongs to, or a new patient card for it.
#include <QtWidgets/QDialog>

#include "data/uslugi/UslugiRejestracji.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TMirDM;

class TFormRezerwacjaWyborOsoby : public QDialog, public uslugi::TFormRezerwacjaWyborOsoby {
    Q_OBJECT
public:
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;
    /// The list's hidden column with the patient's IDKARTY.
    static constexpr int KolumnaId = 5;

    explicit TFormRezerwacjaWyborOsoby(QWidget* parent = nullptr);

    // ---- uslugi::TFormRezerwacjaWyborOsoby
    void SzukajOsoby(const QString& imie, const QString& nazwisko, const QString& telefon,
                     const QString& email) override;
    int ShowModal() override { return exec(); }
    int WybranaOsoba() const override { return m_wybranaOsoba; }

    // ---- handlers
    void ButtonWyborClick();
    void Button3Click();
    void Button1Click();
    void ListView1SelectItem();

    TMirDM* Dm = nullptr;

    QGroupBox *GroupBox1, *GroupBox2;
    QLabel* HTMLabel1;
    QTreeWidget* ListView1;
    QPushButton *Button1, *ButtonWybor, *Button3;

private:
    int m_wybranaOsoba = -1;
};
