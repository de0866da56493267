#pragma once
// The named controls the report dialogs are made of.
#include <QtCore/QDate>
#include <QtGui/QPalette>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QRadioButton>

namespace mir::statystyki {

inline QCheckBox* Pole(const char* nazwa, const QString& tekst, QWidget* rodzic, bool zaznaczone = false)
{
    auto* c = new QCheckBox(tekst, rodzic);
    c->setObjectName(QString::fromLatin1(nazwa));
    c->setChecked(zaznaczone);
    return c;
}

/// A date picker in the reports' "dd-MM-yyyy" with its calendar, on the hint colour.
inline QDateEdit* Kalendarz(const char* nazwa, const QDate& data, QWidget* rodzic)
{
    auto* d = new QDateEdit(data, rodzic);
    d->setObjectName(QString::fromLatin1(nazwa));
    d->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    d->setCalendarPopup(true);
    d->setBackgroundRole(QPalette::ToolTipBase);
    QPalette p = d->palette();
    p.setColor(QPalette::Base, p.color(QPalette::ToolTipBase));
    d->setPalette(p);
    return d;
}

inline QRadioButton* Opcja(const char* nazwa, const QString& tekst, QWidget* rodzic, QButtonGroup* grupa)
{
    auto* r = new QRadioButton(tekst, rodzic);
    r->setObjectName(QString::fromLatin1(nazwa));
    grupa->addButton(r);
    return r;
}

}  // namespace mir::statystyki
