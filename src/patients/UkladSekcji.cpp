/*
 * Reads which patient sections a station shows and how high they are, using one key per section in
 * both groups: station 3, section 2 is "3_2".
 */
#include "patients/UkladSekcji.h"

#include "shell/PlikIni.h"

UkladSekcji CzytajUkladSekcji(const QString& plik, int idStanowiska)
{
    UkladSekcji u;
    if (plik.isEmpty())
        return u;
    const mir::PlikIni ini(plik);
    for (int i = 0; i < UkladSekcji::Liczba; ++i) {
        const QString klucz = QString::number(idStanowiska) + QLatin1Char('_') + QString::number(i);
        u.Widoczna[i] = ini.CzytajLogiczna(QStringLiteral("Sekcja"), klucz, true);
        u.Wysokosc[i] = ini.CzytajLiczbe(QStringLiteral("Height"), klucz, -1);
    }
    return u;
}
