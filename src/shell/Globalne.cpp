/*
 * Holds the program-wide names and paths, sets the locale, and turns dates, times and numbers into
 * display text. Some path variables are references into the object returned by mir::Foldery(), so
 * a write through either name changes the same value. The number text is built by hand and does
 * not depend on the locale that UstawLokalizacje sets.
 */
#include "shell/Globalne.h"

#include <QtCore/QLocale>

#include <clocale>
#include <cmath>

QString NazwaProgramu = QStringLiteral("Mirovel Lekarski");
QString KrotkaNazwa = QStringLiteral("mirovel");
QString WersjaProgramu = QStringLiteral("5.34.0.0");
QString FolderAplikacji;
// Bound during static initialisation, so static objects in other source files must not rely on it
// in their constructors.
QString& FolderKonfiguracji = mir::Foldery().FolderKonfiguracji;
QString PlikUstawien;
QString PlikSekcji;
bool& TrybPrzenosny = mir::Foldery().TrybPrzenosny;
QString& FolderDanych = mir::Foldery().FolderDanych;
QString PlikBazy;
bool WersjaIrlandzka = false;

QStringList WbudowaneRodzajeWizyt()
{
    return {QStringLiteral("Wizyta"), QStringLiteral("Wizyta internistyczno-kardiologiczna"),
            QStringLiteral("Badanie ginekologiczne"), QStringLiteral("Zabieg kosmetyczny"),
            QStringLiteral("Telekonsultacja medyczna")};
}

double RoznicaDat(double a, double b)
{
    return a - b;
}

namespace mir {

void UstawLokalizacje()
{
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    // A system without the Polish C locale keeps its own; Qt's formatting does not depend on it.
    if (!std::setlocale(LC_ALL, "pl_PL.UTF-8"))
        std::setlocale(LC_ALL, "");
    // Has to follow the LC_ALL calls, which set this category too. With Polish numerals strtod
    // would stop at the point and read 1.5 as 1.
    std::setlocale(LC_NUMERIC, "C");
}

QString DataNaTekst(const QDate& data)
{
    return data.isValid() ? data.toString(QLatin1String(FormatDaty)) : QString();
}

QString CzasNaTekst(const QTime& czas)
{
    return czas.isValid() ? czas.toString(QLatin1String(FormatCzasu)) : QString();
}

QString LiczbaNaTekst(double liczba, int miejsca, bool grupuj)
{
    // Infinity and NaN leave here, before grouping could cut into their letters.
    if (!std::isfinite(liczba))
        return QString::number(liczba);
    QString t = QString::number(std::fabs(liczba), 'f', qMax(0, miejsca));
    // "-0,00" is not written: the sign only where a digit shows.
    bool ujemna = false;
    // With two places -0.004 gives 0,00 without a sign, and -0.006 gives -0,01.
    if (liczba < 0)
        for (QChar z : t)
            ujemna = ujemna || (z >= QLatin1Char('1') && z <= QLatin1Char('9'));
    qsizetype kropka = t.indexOf(QLatin1Char('.'));
    if (kropka >= 0)
        t[kropka] = QChar(SeparatorDziesietny);
    else
        kropka = t.size();
    // Works from right to left, so an insertion does not shift the positions still to come:
    // 1234567 takes separators at 4 and then 1, while 123 takes none.
    if (grupuj)
        for (qsizetype i = kropka - 3; i > 0; i -= 3)
            t.insert(i, QChar(SeparatorTysiecy));
    return ujemna ? QLatin1Char('-') + t : t;
}

}  // namespace mir
