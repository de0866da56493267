#pragma once
// The layout check of a window: every visible label, button and check box shows its whole text (none is cut by
// a width or height smaller than the text needs), and a status bar gets its whole height; the cells of a list's
// columns that must never be cut (dates, codes) fit their columns; no text is set smaller than the program's
// font.
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionToolButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QWidget>

#include <algorithm>

namespace wspolne {

/// "objectName: text (needs w x h, has w x h)" for each control of `okno` whose text does not fit; empty when
/// every one does. The window is laid out first.
inline QStringList TekstyNieMieszczaSie(QWidget* okno)
{
    QStringList zle;
    if (okno->layout())
        okno->layout()->activate();
    const auto opis = [](QWidget* w, const QString& tekst, QSize trzeba) {
        return QStringLiteral("%1: %2 (needs %3x%4, has %5x%6)")
            .arg(w->objectName(), tekst)
            .arg(trzeba.width())
            .arg(trzeba.height())
            .arg(w->width())
            .arg(w->height());
    };
    // A window of the program's own size of text: the smaller font of a window made for another screen is read
    // as cut as well.
    const qreal punkty = QApplication::font().pointSizeF();
    for (QWidget* w : okno->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(okno) || w->width() <= 0)
            continue;
        if (punkty > 0 && w->font().pointSizeF() > 0 && w->font().pointSizeF() < punkty
            && (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)))
            zle << QStringLiteral("%1: font of %2 pt, the program's is %3 pt")
                       .arg(w->objectName())
                       .arg(w->font().pointSizeF())
                       .arg(punkty);
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->text().isEmpty() || l->wordWrap() || l->textFormat() == Qt::RichText
                || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())))
                continue;
            QSize trzeba(0, 0);
            for (const QString& linia : l->text().split(QLatin1Char('\n'))) {
                trzeba.setWidth(std::max(trzeba.width(), l->fontMetrics().horizontalAdvance(linia)));
                trzeba.rheight() += l->fontMetrics().height();
            }
            const QRect miejsce = l->contentsRect();
            if (trzeba.width() > miejsce.width() || trzeba.height() > miejsce.height() + 2)
                zle << opis(l, l->text(), trzeba);
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (b->text().isEmpty())
                continue;
            const QSize trzeba = b->minimumSizeHint().expandedTo(QSize(0, 0));
            const int szerokoscTekstu = b->fontMetrics().horizontalAdvance(QString(b->text()).remove(QLatin1Char('&')));
            if (szerokoscTekstu > b->width() || trzeba.height() > b->height() + 2 || b->sizeHint().width() > b->width() + 2)
                zle << opis(b, b->text(), b->sizeHint());
            // A tool button that opens its menu at once gets the menu's arrow drawn inside it, which its size
            // hint leaves no room for: the arrow needs its own width beside the text's margins.
            auto* tb = qobject_cast<QToolButton*>(b);
            if (tb && tb->menu() && tb->popupMode() == QToolButton::InstantPopup
                && !(tb->toolButtonStyle() == Qt::ToolButtonIconOnly && !tb->icon().isNull())) {
                QStyleOptionToolButton o;
                o.initFrom(tb);
                o.features = QStyleOptionToolButton::HasMenu;
                const int strzalka = tb->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &o, tb);
                const QSize zeStrzalka(tb->sizeHint().width() + strzalka, tb->height());
                if (zeStrzalka.width() > tb->width())
                    zle << opis(tb, tb->text() + QStringLiteral(" [menu arrow beside the text]"), zeStrzalka);
            }
        } else if (auto* s = qobject_cast<QStatusBar*>(w)) {
            if (s->sizeHint().height() > s->height())
                zle << opis(s, s->currentMessage(), s->sizeHint());
        }
    }
    return zle;
}

/// "objectName column n: needs w, has w (first cell's text)" for each of the `kolumny` of `widok` that is
/// narrower than the widest text its shown cells need (as the view's own delegate measures them).
inline QStringList KolumnyNieMieszczaSie(QAbstractItemView* widok, const QList<int>& kolumny)
{
    QStringList zle;
    for (int k : kolumny) {
        int ma = -1;
        if (auto* t = qobject_cast<QTableView*>(widok))
            ma = t->columnWidth(k);
        else if (auto* d = qobject_cast<QTreeView*>(widok))
            ma = d->columnWidth(k);
        const int trzeba = widok->sizeHintForColumn(k);
        if (trzeba > ma)
            zle << QStringLiteral("%1 column %2: needs %3, has %4 (%5)")
                       .arg(widok->objectName())
                       .arg(k)
                       .arg(trzeba)
                       .arg(ma)
                       .arg(widok->model() ? widok->model()->index(0, k).data().toString() : QString());
    }
    return zle;
}

}  // namespace wspolne
