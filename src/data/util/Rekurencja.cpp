// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
#include "data/util/Rekurencja.h"

#include "data/util/TekstRozdzielany.h"

namespace {

// The position in both tables is the day number, Monday first, so DzienTygodnia and
// PowtarzanieTygodniowe stay inverse to each other only while the two keep the same order.
const char* const kKody[7] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
const char16_t* const kNazwy[7] = {u"poniedziałek", u"wtorek", u"środa", u"czwartek",
                                   u"piątek",       u"sobota", u"niedziela"};

}  // namespace

QString DzienTygodnia(const QString& tekst, int tryb)
{
    QString wartosc;
    const QStringList pozycje = mir::RozdzielTekst(tekst, QLatin1Char(';'));
    for (const QString& p : pozycje) {
        const qsizetype rowna = p.indexOf(QLatin1Char('='));
        // The first BYDAY item decides, even if its value turns out to be no known code; later
        // ones are not looked at.
        if (rowna >= 0 && p.left(rowna).compare(QLatin1String("BYDAY"), Qt::CaseInsensitive) == 0) {
            wartosc = p.mid(rowna + 1);
            break;
        }
    }
    int dzien = -1;
    // The whole value must equal a code: "WE" gives 2, while "MO,WE" matches nothing and leaves
    // -1.
    for (int i = 0; i < 7 && dzien < 0; ++i)
        if (wartosc == QLatin1String(kKody[i]))
            dzien = i;
    if (tryb == 1)
        return dzien < 0 ? QString() : QString::fromUtf16(kNazwy[dzien]);
    return QString::number(dzien);
}

QString PowtarzanieTygodniowe(int dzien)
{
    // Keeps the index inside the seven codes.
    if (dzien < 0 || dzien > 6)
        return QString();
    return QStringLiteral("FREQ=WEEKLY;BYDAY=") + QLatin1String(kKody[dzien]);
}

QString PowtarzanieOkresuPracy(bool blokada, int dzien)
{
    return blokada ? QString() : PowtarzanieTygodniowe(dzien);
}
