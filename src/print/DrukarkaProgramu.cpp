#include "print/DrukarkaProgramu.h"

#include "shell/Podajniki.h"

#include <QtPrintSupport/QPrintDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPushButton>
#include <QtPrintSupport/QPrinter>

namespace mir::druk {

using mir::Drukarki;
using mir::StanDrukarki;

QPrinter& DrukarkaProgramu()
{
    // Never destroyed: the print system may be gone by the time static objects go.
    static QPrinter* drukarka = new QPrinter(QPrinter::HighResolution);
    return *drukarka;
}

bool UstawieniaDrukarki(QWidget* rodzic)
{
    // The dialog shows and sets the printer the program's jobs go to.
    const QString biezaca = StanDrukarki().Biezaca(Drukarki());
    if (!biezaca.isEmpty())
        DrukarkaProgramu().setPrinterName(biezaca);
    QPrintDialog dialog(&DrukarkaProgramu(), rodzic);
    dialog.setObjectName(QStringLiteral("PrinterSetupDialog1"));
    dialog.setWindowTitle(QStringLiteral("Ustawienia drukarki"));
    // Only the choice of printer, its paper and options: no page range here.
    dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize);
    // A set-up prints nothing: its confirming button must not say it does.
    if (auto* przyciski = dialog.findChild<QDialogButtonBox*>())
        if (QPushButton* ok = przyciski->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("OK"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (!DrukarkaProgramu().printerName().isEmpty())
        StanDrukarki().Drukarka = DrukarkaProgramu().printerName();
    return true;
}

}  // namespace mir::druk
