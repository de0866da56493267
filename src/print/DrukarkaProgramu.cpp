#include "print/DrukarkaProgramu.h"

#include <QtPrintSupport/QPrintDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPushButton>
#include <QtPrintSupport/QPrinter>

namespace mir::druk {

QPrinter& DrukarkaProgramu()
{
    // Never destroyed: the print system may be gone by the time static objects go.
    static QPrinter* drukarka = new QPrinter(QPrinter::HighResolution);
    return *drukarka;
}

bool UstawieniaDrukarki(QWidget* rodzic)
{
    QPrintDialog dialog(&DrukarkaProgramu(), rodzic);
    dialog.setObjectName(QStringLiteral("PrinterSetupDialog1"));
    dialog.setWindowTitle(QStringLiteral("Ustawienia drukarki"));
    // Only the choice of printer, its paper and options: no page range here.
    dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize);
    // A set-up prints nothing: its confirming button must not say it does.
    if (auto* przyciski = dialog.findChild<QDialogButtonBox*>())
        if (QPushButton* ok = przyciski->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("OK"));
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace mir::druk
