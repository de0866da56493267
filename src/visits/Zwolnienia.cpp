#include "visits/Zwolnienia.h"

#include <QtCore/QStringList>

namespace {

const QDate kDzienZero(1899, 12, 30);

/// Lines as a memo holds them: CR LF, LF or CR each end one line.
QStringList Linie(const QString& tekst)
{
    QString t = tekst;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList l = t.split(QLatin1Char('\n'));
    // A text ending with a line break has no empty last line of its own.
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

}  // namespace

QString ZnacznikZwolnienia() { return QStringLiteral("Wystawiono zwolnienie lekarskie"); }

QString LiniaZwolnienia(const QDate& od, const QDate& doDnia, int liczbaDni)
{
    const QString f = QStringLiteral("dd-MM-yyyy");
    return ZnacznikZwolnienia() + QStringLiteral(" /") + od.toString(f) + QLatin1Char(' ') + doDnia.toString(f)
           + QStringLiteral("/(") + QString::number(liczbaDni) + QStringLiteral(" dni)");
}

QString UsunLinieZwolnienia(const QString& tekst)
{
    QStringList l = Linie(tekst);
    for (int i = 0; i < l.size(); ++i)
        if (l[i].contains(ZnacznikZwolnienia())) {
            l.removeAt(i);
            return l.join(QLatin1Char('\n'));
        }
    return tekst;
}

QString ZamienLinieZwolnienia(const QString& tekst, const QString& linia)
{
    QStringList l = Linie(UsunLinieZwolnienia(tekst));
    l << linia;
    return l.join(QLatin1Char('\n'));
}

int NumerDnia(const QDate& data) { return int(kDzienZero.daysTo(data)); }

QDate DataZNumeru(int numer) { return kDzienZero.addDays(numer); }
