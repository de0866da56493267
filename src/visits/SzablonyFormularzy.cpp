#include "visits/SzablonyFormularzy.h"

#include "data/SzablonyOpisow.h"

QString KodZSzablonu(const QString& kod, bool procedura)
{
    const qsizetype p = kod.indexOf(QStringLiteral("P:"));
    const qsizetype r = kod.indexOf(QStringLiteral("R:"));
    if (p < 0 || r < 0)
        return procedura ? kod : QString();
    if (!procedura)
        return kod.mid(r + 2, 1000).trimmed();
    // "R:" written before "P:" leaves the procedure to the end of the text rather than losing it.
    return (r > p ? kod.mid(p + 2, r - p - 2) : kod.mid(p + 2)).trimmed();
}

QString KodZSzablonu(const SzablonOpisu& szablon, bool procedura)
{
    return KodZSzablonu(szablon.kod_procedury, procedura);
}
