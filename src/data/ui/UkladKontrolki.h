#pragma once
// Finding the box layout that holds a control, for areas of a window that add their controls beside ones
// an earlier part of the window laid out.
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLayout>
#include <QtWidgets/QWidget>

/// The layout of `rodzic` (or one nested in it) that holds `w`; null when none does or it is no box layout.
inline QBoxLayout* UkladZ(QLayout* rodzic, QWidget* w)
{
    if (!rodzic)
        return nullptr;
    if (rodzic->indexOf(w) >= 0)
        return qobject_cast<QBoxLayout*>(rodzic);
    for (int i = 0; i < rodzic->count(); ++i)
        if (QBoxLayout* l = UkladZ(rodzic->itemAt(i)->layout(), w))
            return l;
    return nullptr;
}
