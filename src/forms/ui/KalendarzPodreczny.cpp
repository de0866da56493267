/*
 * Opens a calendar as a pop-up child of a date edit and writes the chosen day back into that edit,
 * then closes itself.
 */
#include "forms/ui/KalendarzPodreczny.h"

#include <QtCore/QDate>
#include <QtCore/QLocale>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QLineEdit>

#include "data/util/Daty.h"

namespace mir {

QCalendarWidget* PokazKalendarzPodreczny(QLineEdit* pole)
{
    if (!pole)
        return nullptr;
    auto* k = new QCalendarWidget(pole);
    // As a popup the child becomes a window of its own: a click outside closes it,
    // WA_DeleteOnClose then frees it, and move() below needs global coordinates.
    k->setWindowFlags(Qt::Popup);
    k->setObjectName(QStringLiteral("KalendarzPodreczny"));
    k->setAttribute(Qt::WA_DeleteOnClose);
    k->setLocale(QLocale(QLocale::Polish, QLocale::Poland));
    k->setFirstDayOfWeek(Qt::Monday);
    k->setGridVisible(true);
    QDate data;
    k->setSelectedDate(ParsujDate(pole->text(), data) && data.isValid() ? data : QDate::currentDate());
    auto wybierz = [pole, k](const QDate& d) {
        pole->setText(d.toString(QStringLiteral("dd-MM-yyyy")));
        k->close();
        pole->setFocus();
    };
    QObject::connect(k, &QCalendarWidget::clicked, pole, wybierz);
    QObject::connect(k, &QCalendarWidget::activated, pole, wybierz);
    k->adjustSize();
    k->move(pole->mapToGlobal(QPoint(0, pole->height())));
    k->show();
    return k;
}

}  // namespace mir
