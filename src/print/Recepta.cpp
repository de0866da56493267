/*
 * Splits prescription lines into groups at blank lines, works out how many forms they need, and
 * prepares the layout offsets and text pieces for a form. The functions keep no state of their
 * own; the layout is read from the shared settings.
 */
#include "print/Recepta.h"

#include "shell/Ustawienia.h"

#include <algorithm>

namespace mir::druk {

namespace {

bool Pusta(const QString& linia)
{
    return linia.trimmed().isEmpty();
}

}  // namespace

// A blank line closes its group and belongs to it: "A", "", "B" make 2 groups, while a blank last
// line opens no new one. Two blank lines in a row count one group more.
int LiczbaGrupRecepty(const QStringList& linie)
{
    if (linie.isEmpty())
        return 0;
    int grupy = 1;
    for (int i = 1; i < linie.size(); ++i)
        if (Pusta(linie.at(i - 1)))
            ++grupy;
    return grupy;
}

// Groups count from 1 and both ends are included. The splitting rule must stay the same as in
// LiczbaGrupRecepty.
QStringList LinieGrupRecepty(const QStringList& linie, int od, int doGrupy)
{
    QStringList wynik;
    int grupa = linie.isEmpty() ? 0 : 1;
    for (int i = 0; i < linie.size(); ++i) {
        if (i > 0 && Pusta(linie.at(i - 1)))
            ++grupa;
        if (grupa > doGrupy)
            break;
        if (grupa >= od)
            wynik << linie.at(i);
    }
    return wynik;
}

int LiczbaStronRecepty(int grupy, int naFormularz)
{
    if (naFormularz <= 0 || grupy <= naFormularz)
        return 1;
    // Rounds up: 7 groups at 3 to a form give (7 + 2) / 3 = 3 forms.
    return (grupy + naFormularz - 1) / naFormularz;
}

UkladReceptyMm UkladReceptyZUstawien(int uklad)
{
    UkladReceptyMm u;
    switch (uklad) {
    case 2:
        u = {Ust.RecpeptaLeft2, Ust.ReceptaNaglowek2, Ust.RecpeptaAdres2, Ust.RecpeptaLeki2, Ust.RecpeptaData2,
             Ust.RecpeptaDataRealizacji2, Ust.ReceptaLeftOddzial2, Ust.ReceptaTopOddzial2, Ust.ReceptaTopUprawnienia2};
        break;
    case 3:
        u = {Ust.RecpeptaLeft3, Ust.ReceptaNaglowek3, Ust.RecpeptaAdres3, Ust.RecpeptaLeki3, Ust.RecpeptaData3,
             Ust.RecpeptaDataRealizacji3, Ust.ReceptaLeftOddzial3, Ust.ReceptaTopOddzial3, Ust.ReceptaTopUprawnienia3};
        break;
    // Any number other than 2 or 3 gets the first layout.
    default:
        u = {Ust.RecpeptaLeft, Ust.ReceptaNaglowek, Ust.RecpeptaAdres, Ust.RecpeptaLeki, Ust.RecpeptaData,
             Ust.RecpeptaDataRealizacji, Ust.ReceptaLeftOddzial1, Ust.ReceptaTopOddzial1, Ust.ReceptaTopUprawnienia1};
        break;
    }
    return u;
}

QString BlokPacjentaNaFormularzu(const QString& blok)
{
    QString wynik = blok;
    wynik.replace(QStringLiteral(" | SENIOR"), QStringLiteral(" "));
    wynik.replace(QStringLiteral(" | DZ"), QStringLiteral(" "));
    return wynik;
}

QString PoziomOdplatnosci(const QString& linia, bool* jest)
{
    static const QString etykieta = QStringLiteral("Odpłatność:");
    *jest = linia.startsWith(etykieta);
    if (!*jest)
        return QString();
    return linia.mid(etykieta.size(), 100).trimmed();
}

}  // namespace mir::druk
