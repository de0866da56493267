#pragma once
// The one-line text prompt the whole program uses. One instance, reused; it keeps the caption and label of
// its last call.
#include <QtWidgets/QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TFormTekst : public QDialog {
    Q_OBJECT
public:
    explicit TFormTekst(QWidget* parent = nullptr);

    /// Shows the prompt with caption `tytul`, the edit's label `etykieta` and the edit holding `tekst`;
    /// true when accepted. `tekst` receives the edit's final text in every case, so callers use it only
    /// after true.
    bool PodajTekst(const QString& tytul, const QString& etykieta, QString& tekst);

    QLabel* EtykietaAdvEdit1;
    QLineEdit* AdvEdit1;
    QWidget* Panel1;
    QPushButton* ButtonTak;
    QPushButton* ButtonNie;

    /// The answer of the current prompt; every call resets it first.
    bool Odpowiedz = false;

public slots:
    void ButtonTakClick();
    void ButtonNieClick();
    void FormActivate();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* obiekt, QEvent* e) override;

private:
    void FormKeyDown(QKeyEvent* e);
    bool AdvEdit1KeyDown(QKeyEvent* e);
};
