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

/// Text from the database, a file or a peer for a place that guesses whether a text is rich (a tooltip, a
/// model's tooltip role, a label or a message box in their default format): it then shows as typed. A text
/// that the guess takes for plain comes back unchanged; one it would take for markup ("<img src=...>", a
/// first line with "&lt;") comes back as rich text that shows its characters, so nothing in it is loaded,
/// linked or laid out. Every such place shows outside text through this function.
QString TekstZwykly(const QString& tekst);

/// Shows markup in `etykieta` as rich text. Links are not opened: the label's linkActivated(QString)
/// reports the anchor's href, which the window handles as its anchor-click handler.
void UstawEtykieteHtml(QLabel* etykieta, const QString& znaczniki);
