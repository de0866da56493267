/*
 * Builds the CSV text from the inside out: fields are quoted, joined into lines, encoded line by
 * line and handed to the file writer as one block of bytes. Quoting is done on Unicode text,
 * before the CP1250 conversion.
 */
#include "visits/EksportSlownika.h"

#include "data/util/Cp1250.h"
#include "data/util/ZapisPliku.h"
#include "data/util/Teksty.h"

namespace mir {

QString PoleCSVSlownika(const QString& wartosc)
{
    const QString pole = KomorkaCSV(wartosc);
    // A changed length shows that KomorkaCSV added something, and such a field is quoted even if
    // it holds no blank.
    bool cudzyslow = pole.size() != wartosc.size();
    for (const QChar c : pole)
        if (c.unicode() <= 0x20 || c.unicode() == 0x7F || c == QLatin1Char('"') || c == QLatin1Char(';')) {
            cudzyslow = true;
            break;
        }
    if (!cudzyslow)
        return pole;
    QString s = pole;
    // Doubling must come before the outer quotes are added: a"b becomes "a""b".
    s.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

QString LiniaCSVSlownika(const QStringList& pola)
{
    if (pola.size() == 1 && pola.first().isEmpty())
        return QStringLiteral("\"\"");
    QStringList p;
    p.reserve(pola.size());
    for (const QString& s : pola)
        p << PoleCSVSlownika(s);
    return p.join(QLatin1Char(';'));
}

QByteArray TekstCSVSlownika(const QList<QStringList>& wiersze)
{
    QByteArray dane;
    for (const QStringList& w : wiersze)
        dane += NaCp1250(LiniaCSVSlownika(w)) + "\r\n";
    return dane;
}

bool ZapiszCSVSlownika(const QString& plik, const QList<QStringList>& wiersze, QString* blad)
{
    return ZapiszPlikCaly(plik, TekstCSVSlownika(wiersze), blad);
}

}  // namespace mir
