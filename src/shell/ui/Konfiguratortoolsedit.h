#pragma once
// The entry editor "Edycja": a name and a file path or online link. Used by the tools list and by the
// visit window's "Dodaj jako link". Contract: the caller sets Nazwa and Sciezka (empty for a new entry),
// shows the editor modally, and takes Nazwa and Sciezka only when Zapisano is true.
#include <QtWidgets/QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TFormEdycjaNarzedzia : public QDialog {
    Q_OBJECT
public:
    explicit TFormEdycjaNarzedzia(QWidget* parent = nullptr);

    QString Nazwa;
    QString Sciezka;
    /// True when the last showing ended with "Zapisz".
    bool Zapisano = false;

    QLabel* LabelNazwa;
    QLineEdit* AdvEditNazwa;
    QLabel* LabelProgram;
    QLineEdit* AdvFileNameEditProgram;
    QToolButton* AdvFileNameEditProgramPrzycisk;
    QPushButton* BitBtn1;  // "Zapisz"
    QPushButton* BitBtn2;  // "Zamknij"

    /// The file dialog of the path edit; "" when cancelled (replaceable for tests).
    std::function<QString(const QString& start)> WybierzPlik;

    /// The filter of the file dialog.
    static QString FiltrPlikow();

public slots:
    void FormShow();
    void BitBtn1Click();
    void BitBtn2Click();
    void AdvFileNameEditProgramChange();

protected:
    void showEvent(QShowEvent* e) override;
};
