/*
 * Measures the controls of a window against the room their texts need and gathers one line for
 * each that falls short. The window itself is checked first against its layout's minimum; then
 * child controls of any depth are searched one kind at a time, each kind with its own measure.
 * Sizes are read as they stand and nothing in the window is changed.
 */
#include "common/CaleTeksty.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionGroupBox>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

namespace wspolne {

namespace {

QString Opis(const QWidget* w, const QString& tekst)
{
    return QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName() + QStringLiteral(": ") + tekst;
}

// Visibility is asked relative to `okno`, so controls on a tab page that is not current are
// skipped. A control of zero width is skipped too.
bool Widoczna(const QWidget* w, const QWidget* okno)
{
    return w->isVisibleTo(okno) && w->width() > 0;
}

}  // namespace

QStringList UcieteTeksty(QWidget* okno)
{
    QStringList uciete;
    if (QLayout* u = okno->layout()) {
        const QSize min = u->totalMinimumSize();
        if (okno->width() < min.width() || okno->height() < min.height())
            uciete << Opis(okno, QStringLiteral("okno %1x%2 < %3x%4")
                                     .arg(okno->width()).arg(okno->height()).arg(min.width()).arg(min.height()));
    }
    for (QLabel* l : okno->findChildren<QLabel*>()) {
        if (!Widoczna(l, okno) || l->text().isEmpty() || !l->pixmap().isNull())
            continue;
        // A wrapped label trades width for height, so its height is checked at its present width.
        // An unwrapped one needs its full hint in width but just one font line in height.
        const bool cala = l->wordWrap() ? l->height() >= l->heightForWidth(l->width())
                                        : l->width() >= l->sizeHint().width() && l->height() >= l->fontMetrics().height();
        if (!cala)
            uciete << Opis(l, l->text());
    }
    for (QAbstractButton* b : okno->findChildren<QAbstractButton*>()) {
        if (!Widoczna(b, okno) || b->text().isEmpty() || qobject_cast<QToolButton*>(b) || b->inherits("QTabBar"))
            continue;
        if (b->width() < b->sizeHint().width() && !b->parentWidget()->inherits("QMessageBox"))
            uciete << Opis(b, b->text());
    }
    for (QGroupBox* g : okno->findChildren<QGroupBox*>()) {
        if (!Widoczna(g, okno) || g->title().isEmpty())
            continue;
        // A title 100 px wide asks for a box of at least 116 px.
        if (g->width() < g->fontMetrics().horizontalAdvance(g->title()) + 16)
            uciete << Opis(g, g->title());
    }
    for (QTabWidget* t : okno->findChildren<QTabWidget*>()) {
        if (!Widoczna(t, okno))
            continue;
        // The bar's own wish: every visible tab at its full size.
        const int potrzeba = t->tabBar()->sizeHint().width();
        if (t->width() < potrzeba)
            uciete << Opis(t, QStringLiteral("zakładki %1 px w %2 px").arg(potrzeba).arg(t->width()));
    }
    for (QHeaderView* h : okno->findChildren<QHeaderView*>()) {
        if (!Widoczna(h, okno) || h->orientation() != Qt::Horizontal || !h->model())
            continue;
        // `i` is the logical index, which all the calls below take, so moved columns still get
        // their own caption.
        for (int i = 0; i < h->count(); ++i) {
            if (h->isSectionHidden(i))
                continue;
            const QString tekst = h->model()->headerData(i, Qt::Horizontal).toString();
            if (tekst.isEmpty())
                continue;
            // The caption with the style's margins on both sides.
            const int margines = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
            // With a 4 px margin, a caption of 60 px needs a section of 68 px.
            if (h->sectionSize(i) < h->fontMetrics().horizontalAdvance(tekst) + 2 * margines)
                uciete << Opis(h, tekst);
        }
    }
    return uciete;
}

}  // namespace wspolne
