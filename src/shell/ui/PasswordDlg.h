#pragma once
// "Zmiana hasła": the current password and twice the new one, for the database password and for the
// configuration password. The caller reads Zmieniono, StareHaslo and NoweHaslo after ShowModal.
#include <QtWidgets/QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TPasswordDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPasswordDlg(QWidget* parent = nullptr);

    /// Modal results: 2 after "Zmień hasło" and after the close box, -1 after "Zamknij" and Escape.
    static constexpr int WynikZmien = 2;
    static constexpr int WynikZamknij = -1;

    /// Shows the dialog modally and returns its result.
    int ShowModal();

    QString StareHaslo;
    QString NoweHaslo;
    bool Zmieniono = false;
    /// Set by a caller that asks only for a new password (a plain file being encrypted has none): the
    /// current-password edit stays disabled and empty.
    bool BezObecnegoHasla = false;

    QLabel* LabelPass;
    QLineEdit* LEPass;
    QLabel* LabelLE1;
    QLineEdit* LE1;
    QLabel* LabelLE2;
    QLineEdit* LE2;
    QLabel* Label1;
    QPushButton* SBHaslo;
    QPushButton* Button1;

    /// The characters the three edits accept.
    static const QString& DozwoloneZnaki();
    /// "Zmień hasło" is enabled exactly when both new entries have 5 characters or more and are equal.
    static bool MoznaZmienic(const QString& nowe, const QString& powtorzone);

public slots:
    void FormActivate();
    void SBHasloClick();
    void Button1Click();
    void EditChange();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};
