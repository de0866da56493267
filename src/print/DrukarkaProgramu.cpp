#include "print/DrukarkaProgramu.h"

#include <QtPrintSupport/QPrintDialog>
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
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace mir::druk
