#include "stats/EksportTabeliCSV.h"

#include "stats/ZestawieniaKit.h"

namespace mir::statystyki {

WynikEksportuCSV EksportujTabeleCSV(DbConnection& db, TabelaCSV tabela, const QString& plik, const WariantCSV& wariant)
{
    // The rows go by slices of their numbers into the reading connection's table, and the parts of the file's
    // order (ties by the number) are read from there.
    const bool pacjenci = tabela == TabelaCSV::Pacjenci;
    GrupyRaportu g;
    g.Tabela = pacjenci ? QStringLiteral("kartoteka") : QStringLiteral("wizyty");
    g.Klucz = pacjenci ? QStringLiteral("kartoteka.IDKARTY") : QStringLiteral("wizyty.IDWIZYTY");
    g.Porzadek = pacjenci ? QStringLiteral("nazwisko, imie, IDKARTY") : QStringLiteral("DATAWIZYTY, IDWIZYTY");
    OdczytCzesciami::Zapytanie z;
    z.Kolumny = QStringLiteral("*");
    z.Zrodlo = QStringLiteral("from temp.grupy_raportu");
    if (pacjenci)
        z.Porzadek = {{QStringLiteral("grupy_raportu.nazwisko")}, {QStringLiteral("grupy_raportu.imie")},
                      {QStringLiteral("grupy_raportu.IDKARTY")}};
    else
        z.Porzadek = {{QStringLiteral("grupy_raportu.DATAWIZYTY"), true}, {QStringLiteral("grupy_raportu.IDWIZYTY"), true}};
    z.Przed = PlastryListyTabeli(g);
    return EksportujCzesciamiCSV(db, z, plik, wariant);
}

}  // namespace mir::statystyki
