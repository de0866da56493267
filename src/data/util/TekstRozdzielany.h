#pragma once
// Delimited text as the old string lists read and wrote it (their DelimitedText / CommaText).
// Several stored settings and parsed texts depend on exactly these rules, so they live in one place.
//
// Reading, non-strict (the default):
//  - blanks and control characters (U+0001..U+0020) around items are skipped, and inside an unquoted item
//    they end it, so "a b,c" gives a, b, c;
//  - an item that starts with the quote character runs to the next single quote character; a doubled quote
//    inside stands for one; a missing closing quote takes the rest of the text;
//  - two delimiters in a row give an empty item; a delimiter that is the very last character gives an empty
//    last item; an empty or all-blank text gives no items.
// Reading, strict: only the delimiter ends an unquoted item; blanks are kept as they stand.
// Writing: items joined by the delimiter; an item holding the quote character, the delimiter or (non-strict)
// a blank or control character is enclosed in quotes with inner quotes doubled; a list of one empty item
// is written as two quote characters, so that it reads back as one item.
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace mir {

QStringList RozdzielTekst(const QString& tekst, QChar separator = QLatin1Char(','), bool scisly = false,
                          QChar cudzyslow = QLatin1Char('"'));

/// One item as ZlaczTekst writes it: enclosed in quotes (inner quotes doubled) when it holds the quote
/// character, the delimiter, a NUL or (non-strict) a blank or control character, or when `cytuj` asks for it.
QString PozycjaTekstu(const QString& pozycja, QChar separator = QLatin1Char(','), bool scisly = false,
                      QChar cudzyslow = QLatin1Char('"'), bool cytuj = false);
/// The same appended to `cel` (for writers of many lines).
void DodajPozycjeTekstu(QString& cel, QStringView pozycja, QChar separator = QLatin1Char(','), bool scisly = false,
                        QChar cudzyslow = QLatin1Char('"'), bool cytuj = false);

QString ZlaczTekst(const QStringList& lista, QChar separator = QLatin1Char(','), bool scisly = false,
                   QChar cudzyslow = QLatin1Char('"'));

}  // namespace mir
