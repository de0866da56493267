#pragma once
// The yes/no question the whole program asks instead of a standard message box. One instance, reused.
#include <QtWidgets/QDialog>

class QFrame;
class QLabel;
class QPushButton;

class TFormPytanie : public QDialog {
    Q_OBJECT
public:
    explicit TFormPytanie(QWidget* parent = nullptr);

    /// Shows the question and waits; true only when "TAK" was pressed.
    bool Zapytaj(const QString& tekst);

    QWidget* Panel1;
    QLabel* LabelTekstPytania;
    QFrame* Bevel1;
    QPushButton* ButtonTak;
    QPushButton* ButtonNie;

    /// The answer of the current question; every call resets it first.
    bool Odpowiedz = false;

public slots:
    void ButtonTakClick();
    void ButtonNieClick();
    void FormActivate();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};
