#pragma once
// "Ewidencja wyników": the visits waiting for their examination result, the result typed into the grid.
#include <QtWidgets/QDialog>

class QPushButton;
class QTableView;
class ModelEwidencjiWynikow;

namespace mir {
class PytaniaIKomunikaty;
}

class TFormEwidencjaWynikow : public QDialog {
    Q_OBJECT
public:
    explicit TFormEwidencjaWynikow(QWidget* parent = nullptr);

    /// Shows the data module's register query, opened by the caller; 0 after "Zamknij".
    int ShowModal();

    /// Messages; null: the message boxes.
    mir::PytaniaIKomunikaty* Komunikaty = nullptr;

    QTableView* DBAdvGridNabywcy;
    QPushButton* ButtonZamknij;

private:
    ModelEwidencjiWynikow* m_model = nullptr;
};
