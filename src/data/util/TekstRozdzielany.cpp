#include "data/util/TekstRozdzielany.h"

namespace mir {

namespace {

// Blanks and control characters, but not the end of the text.
bool JestOdstepem(QChar c)
{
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
        if (i < koniec && znak(i) == separator) {
            if (i + 1 >= koniec)
                wynik.append(QString());
            do
                ++i;
            while (!scisly && JestOdstepem(znak(i)));
        }
    }
    return wynik;
}

QString ZlaczTekst(const QStringList& lista, QChar separator, bool scisly, QChar cudzyslow)
{
    if (lista.size() == 1 && lista.first().isEmpty())
        return QString(cudzyslow) + cudzyslow;
    QString wynik;
    for (qsizetype n = 0; n < lista.size(); ++n) {
        const QString& s = lista.at(n);
        bool cytuj = false;
        for (QChar c : s) {
            if (c.unicode() == 0 || c == cudzyslow || c == separator || (!scisly && JestOdstepem(c))) {
                cytuj = true;
                break;
            }
        }
        if (n > 0)
            wynik += separator;
        if (cytuj) {
            QString w = s;
            w.replace(cudzyslow, QString(cudzyslow) + cudzyslow);
            wynik += cudzyslow + w + cudzyslow;
        } else {
            wynik += s;
        }
    }
    return wynik;
}

}  // namespace mir
