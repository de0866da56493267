/*
 * Splits delimited text into items and writes items back so that the same rules can read them.
 * RozdzielTekst makes one pass with a single index, while all writing ends in DodajPozycjeTekstu,
 * which decides whether an item needs quotes. Both directions share JestOdstepem, so a character
 * that would end an unquoted item on reading is one that forces quotes on writing.
 */
#include "data/util/TekstRozdzielany.h"

namespace mir {

namespace {

// Blanks and control characters, but not the end of the text.
bool JestOdstepem(QChar c)
{
    // NUL has to stay out: znak in RozdzielTekst returns it past the end, and that is what stops
    // the blank-skipping loops.
    return c.unicode() >= 1 && c.unicode() <= 0x20;
}

}  // namespace

QStringList RozdzielTekst(const QString& tekst, QChar separator, bool scisly, QChar cudzyslow)
{
    QStringList wynik;
    // Text past an embedded NUL was never seen by the old reader.
    const qsizetype koniec = [&] {
        const qsizetype zero = tekst.indexOf(QChar(0));
        return zero < 0 ? tekst.size() : zero;
    }();
    auto znak = [&](qsizetype i) { return i < koniec ? tekst.at(i) : QChar(0); };

    qsizetype i = 0;
    if (!scisly)
        while (JestOdstepem(znak(i)))
            ++i;
    while (i < koniec) {
        QString pozycja;
        if (znak(i) == cudzyslow) {
            ++i;
            while (i < koniec) {
                if (znak(i) == cudzyslow) {
                    ++i;
                    // The index already stands after one quote; a second one here means a doubled
                    // quote, which falls through and is added once, so "a""b" reads as a"b.
                    if (znak(i) != cudzyslow)
                        break;
                }
                pozycja += znak(i);
                ++i;
            }
        } else {
            const qsizetype start = i;
            while (i < koniec && znak(i) != separator && (scisly || !JestOdstepem(znak(i))))
                ++i;
            pozycja = tekst.mid(start, i - start);
        }
        wynik.append(pozycja);
        if (!scisly)
            while (JestOdstepem(znak(i)))
                ++i;
        // An item may also end without a delimiter, at a blank or after a closing quote; the loop
        // then simply starts the next item.
        if (i < koniec && znak(i) == separator) {
            // The loop ends with the text, so the empty item after a final delimiter must be added
            // here: "a," gives two items.
            if (i + 1 >= koniec)
                wynik.append(QString());
            do
                ++i;
            while (!scisly && JestOdstepem(znak(i)));
        }
    }
    return wynik;
}

void DodajPozycjeTekstu(QString& cel, QStringView s, QChar separator, bool scisly, QChar cudzyslow, bool cytuj)
{
    for (qsizetype i = 0; !cytuj && i < s.size(); ++i) {
        const QChar c = s.at(i);
        cytuj = c.unicode() == 0 || c == cudzyslow || c == separator || (!scisly && JestOdstepem(c));
    }
    if (!cytuj) {
        cel += s;
        return;
    }
    cel += cudzyslow;
    for (const QChar c : s) {
        if (c == cudzyslow)
            cel += cudzyslow;
        cel += c;
    }
    cel += cudzyslow;
}

QString PozycjaTekstu(const QString& s, QChar separator, bool scisly, QChar cudzyslow, bool cytuj)
{
    QString w;
    DodajPozycjeTekstu(w, s, separator, scisly, cudzyslow, cytuj);
    return w;
}

QString ZlaczTekst(const QStringList& lista, QChar separator, bool scisly, QChar cudzyslow)
{
    // Joined normally, this list would give an empty text, which reads back as no items.
    if (lista.size() == 1 && lista.first().isEmpty())
        return QString(cudzyslow) + cudzyslow;
    QString wynik;
    for (qsizetype n = 0; n < lista.size(); ++n) {
        if (n > 0)
            wynik += separator;
        DodajPozycjeTekstu(wynik, lista.at(n), separator, scisly, cudzyslow);
    }
    return wynik;
}

}  // namespace mir
