#pragma once
// The login dialog "Logowanie do bazy danych": the database password of a module launch. The text of its
// edit after it closes is the password of every later connection of the run.
#include <QtWidgets/QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TFormLogin : public QDialog {
    Q_OBJECT
public:
    explicit TFormLogin(QWidget* parent = nullptr);

    QLabel* LabelHaslo;
    QLineEdit* AdvEditHaslo;
    QLabel* Label1;
    QPushButton* ButtonLoguj;
    QPushButton* Button1;

    /// The hint under the edit. The default password itself is not printed there: it is named once,
    /// after the database was created.
    static QString TekstPodpowiedzi();

public slots:
    void FormActivate();
    void ButtonLogujClick();

protected:
    void showEvent(QShowEvent* e) override;
};
