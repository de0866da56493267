#pragma once
// The label markup the windows build their headers and notices in, shown through Qt rich text.
//
// The markup knows <B> <I> <U> <S>, <BR>, <FONT size color bgcolor face> (size in points, colours as
// colour names "clRed", numbers or "#RRGGBB"), <BIG> <SMALL> <SUP> <SUB>, <P align>, <A href>, <HR>,
// <UL> <OL> <LI> and <IND x> (continue the line at x pixels from the left edge). Tag names are
// case-insensitive; other tags are dropped and their text kept. Runs of spaces are kept.
//
// Every data value put into markup must go through TekstHtml first, so that a surname like "<B>" or
// "A & B" shows as typed and cannot change the layout or add a link.
#include <QtCore/QString>

class QLabel;

/// Qt rich text for the markup.
QString EtykietaHtmlNaQt(const QString& znaczniki);

/// A data value HTML-escaped for use inside markup (& < > " ').
QString TekstHtml(const QString& wartosc);

/// Shows markup in `etykieta` as rich text. Links are not opened: the label's linkActivated(QString)
/// reports the anchor's href, which the window handles as its anchor-click handler.
void UstawEtykieteHtml(QLabel* etykieta, const QString& znaczniki);
