#pragma once
// The base of the clinical entry dialogs that are run in a print loop: any close but OK (Zamknij, Escape,
// the window's close button) first asks "Czy na pewno zamknąć?" and only Yes closes, so a filled form is
// never lost to a stray key. Modal results keep their numbers: 1 OK, 2 Cancel.
#include <QtWidgets/QDialog>

namespace mir {
class PytaniaIKomunikaty;
}

class OknoWpisu : public QDialog {
    Q_OBJECT
public:
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;

    explicit OknoWpisu(QWidget* parent = nullptr);

    /// Shows the dialog modally: mrOk, or mrCancel for any other close.
    int ShowModal();
    /// Closes with `wynik`; a result other than mrOk asks first and closes only on Yes.
    void done(int wynik) override;
    void reject() override { done(mrCancel); }

    /// Where the close question goes; message boxes when null.
    mir::PytaniaIKomunikaty* Komunikaty = nullptr;
};
