/*
 * Keeps a dialog open unless its result is OK or the user confirms the question; ShowModal turns
 * any other result into mrCancel, so its caller sees two values.
 */
#include "forms/ui/OknoWpisu.h"

#include "data/PytaniaIKomunikaty.h"

OknoWpisu::OknoWpisu(QWidget* parent) : QDialog(parent) {}

int OknoWpisu::ShowModal() { return exec() == mrOk ? mrOk : mrCancel; }

void OknoWpisu::done(int wynik)
{
    if (wynik != mrOk) {
        const QString pytanie = QStringLiteral("Czy na pewno zamknąć?");
        const bool tak = Komunikaty ? Komunikaty->ZapytajTak(QStringLiteral("Uwaga"), pytanie)
                                    : mir::ZapytajTakNieAnuluj(this, QStringLiteral("Uwaga"), pytanie);
        if (!tak)
            return;
    }
    QDialog::done(wynik);
}

#include "moc_OknoWpisu.cpp"
