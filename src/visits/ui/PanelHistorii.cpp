/*
 * Rebuilds the pane's document paragraph by paragraph through its own text cursor, then moves the
 * pane's visible cursor and both scroll bars back to the start.
 */
#include "visits/ui/PanelHistorii.h"

#include <QtGui/QTextCursor>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTextEdit>

void WypelnijPanelHistorii(QTextEdit* panel, const QList<uslugi::LiniaHistorii>& linie)
{
    panel->clear();
    QTextCursor c(panel->document());
    QTextCharFormat zwykly;
    zwykly.setFontWeight(QFont::Normal);
    QTextCharFormat pogrubiony;
    pogrubiony.setFontWeight(QFont::Bold);
    bool pierwsza = true;
    for (const uslugi::LiniaHistorii& l : linie) {
        const QTextCharFormat& f = l.Pogrubiona ? pogrubiony : zwykly;
        // Every line of a multi-line value is its own paragraph; the text is inserted as text, never markup.
        const QStringList czesci = QString(l.Tekst).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
        for (const QString& czesc : czesci) {
            // The cleared document already has one empty paragraph, which takes the first piece;
            // inserting a block there too would leave a blank line on top. "a\r\nb" thus gives
            // exactly two paragraphs.
            if (!pierwsza)
                c.insertBlock(QTextBlockFormat(), f);
            pierwsza = false;
            c.setCharFormat(f);
            c.insertText(czesc, f);
        }
    }
    panel->moveCursor(QTextCursor::Start);
    panel->horizontalScrollBar()->setValue(0);
    panel->verticalScrollBar()->setValue(0);
}
