#pragma once
// Writes visit-history lines into a read-only rich text pane.
#include "data/uslugi/UslugiWizyt.h"

#include <QtCore/QList>

class QTextEdit;

/// Replaces the pane's text by the lines, each in its own style, and scrolls back to the top-left.
void WypelnijPanelHistorii(QTextEdit* panel, const QList<uslugi::LiniaHistorii>& linie);
