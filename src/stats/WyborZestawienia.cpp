/*
 * Turns the state of the report window's controls into what a report needs: a checked period, a
 * request and the choice of builder. SprawdzZestawienie comes first, and the dates it gives go on
 * into ZadanieZKontrolek, which gathers the title, station scope, status and grouping from the
 * smaller functions. Nothing is kept between calls: each result follows from the arguments alone.
 */
#include "stats/WyborZestawienia.h"

namespace mir::statystyki {

// An empty result means the choice passed. Without Ograniczony an unticked date comes out as an
// invalid QDate; with it both dates are required.
QString SprawdzZestawienie(const KontrolkiZestawienia& k, const QDate& dzisiaj, QDate& od, QDate& do_)
{
    if (k.DataOdZaznaczona && k.DataDoZaznaczona && k.DataDo < k.DataOd)
        return QStringLiteral("Data końcowa musi być późniejsza od daty początkowej");
    QDate noweOd, noweDo;
    if (k.DataOdZaznaczona)
        noweOd = k.DataOd;
    else if (k.Ograniczony)
        return QStringLiteral("Data początkowa musi być wypełniona!");
    if (k.DataDoZaznaczona)
        noweDo = k.DataDo;
    else if (k.Ograniczony)
        return QStringLiteral("Data końcowa musi być wypełniona!");
    // Whole day numbers: the 1st to the 1st of the next month of 31 days is 31 and passes.
    if (k.Ograniczony) {
        if (NumerDnia(noweDo) - NumerDnia(noweOd) > 31)
            return QStringLiteral("Zestawienie może obejmować maksymalnie 31 dni!");
        // The start may lie exactly 65 days back: on 6 March of a common year 31 December passes
        // and 30 December is refused.
        if (NumerDnia(dzisiaj) - NumerDnia(noweOd) > 65)
            return QStringLiteral("Zestawienie nie może obejmować okresu sprzed 65 dni!");
    }
    // ZakresStanowiskZKontrolek hands the chosen number on unchecked, so a missing choice has to
    // be stopped here.
    if (k.TylkoStanowisko && k.IdWybranegoStanowiska < 0)
        return QStringLiteral("Wybierz stanowisko z listy!");
    // Written only after every check, so a refused choice leaves the caller's dates as they were.
    od = noweOd;
    do_ = noweDo;
    return QString();
}

int ZakresStanowiskZKontrolek(const KontrolkiZestawienia& k)
{
    int zakres = kWszystkieStanowiska;
    if (k.TylkoStanowisko)
        zakres = k.IdWybranegoStanowiska;
    else if (k.GrupujStanowiskaWidoczne && k.GrupujStanowiska)
        zakres = kKazdeStanowisko;
    // Tested last and on its own: grouping by unit replaces even a single chosen station. A ticked
    // box that is hidden does not count.
    if (k.GrupujJednostkiWidoczne && k.GrupujJednostki)
        zakres = kKazdaJednostka;
    return zakres;
}

int StatusZKontrolek(const KontrolkiZestawienia& k)
{
    if (!k.TylkoStatus)
        return -1;
    // Status 3 is a block or a note, never a reservation one could report.
    return k.PozycjaStatusu == 3 ? 4 : k.PozycjaStatusu;
}

int KodGrupowaniaZKontrolek(const KontrolkiZestawienia& k)
{
    return k.Rodzaj == RodzajZestawienia::Zbiorcze ? k.KodPola : 1;
}

QString TytulZestawienia(const KontrolkiZestawienia& k)
{
    if (!k.Tytul.isEmpty())
        return k.Tytul;
    const QString slowo = k.Tryb == 3 ? QStringLiteral("wizyt") : QStringLiteral("rezerwacji");
    switch (k.Rodzaj) {
    case RodzajZestawienia::Lista:
        if (k.Tryb == 3 && k.UkladWizyt >= 4 && k.UkladWizyt <= 7)
            return QStringLiteral("Zestawienie procedur");
        return QStringLiteral("Zestawienie ") + slowo;
    case RodzajZestawienia::CzasLeczenia:
        return QStringLiteral("Zestawienie czasu leczenia pacjentów wg kodów ICD10");
    case RodzajZestawienia::Procedury:
        return QStringLiteral("Zestawienie wykonanych procedur");
    case RodzajZestawienia::Zbiorcze:
        break;
    }
    // Only the collective report gets here. With Tryb 3 and KodPola 5 the title is "Zestawienie
    // zbiorcze wizyt. Grupowanie według pola [miesiąc]"; an unlisted code gives the title without
    // a field.
    QString pole;
    switch (k.KodPola) {
    case 2: pole = QStringLiteral("Nazwisko i imię"); break;
    case 7: pole = QStringLiteral("Nazwisko i imię + PESEL"); break;
    case 3: pole = QStringLiteral("nazwa"); break;
    case 4: pole = QStringLiteral("data"); break;
    case 5: pole = QStringLiteral("miesiąc"); break;
    case 6: pole = QStringLiteral("jednostka kierująca"); break;
    default: return QStringLiteral("Zestawienie zbiorcze ") + slowo;
    }
    return QStringLiteral("Zestawienie zbiorcze ") + slowo + QStringLiteral(". Grupowanie według pola [") + pole
        + QStringLiteral("]");
}

// The dates are taken as given, so they must already have passed SprawdzZestawienie.
ZadanieZestawienia ZadanieZKontrolek(const KontrolkiZestawienia& k, const QDate& od, const QDate& do_)
{
    ZadanieZestawienia z;
    z.PominPuste = k.PominPuste;
    z.Tytul = TytulZestawienia(k);
    z.Od = od;
    z.Do = do_;
    z.ZakresStanowisk = ZakresStanowiskZKontrolek(k);
    z.Status = StatusZKontrolek(k);
    z.KodGrupowania = KodGrupowaniaZKontrolek(k);
    z.Uklad = k.Tryb == 3 ? k.UkladWizyt : k.UkladRezerwacji;
    z.IdPacjenta = k.IdPacjenta;
    z.Pacjent = k.NazwaPacjenta;
    z.Icd10 = k.Icd10;
    z.Ewus = k.Ewus;
    z.NrKarty = k.NrKarty;
    z.JednostkaKierujaca = k.JednostkaKierujaca;
    return z;
}

// Rodzaj matters only in Tryb 3; elsewhere Tryb alone decides, and any value but 3 and 4 gives the
// reservations.
Budowniczy BudowniczyZestawienia(const KontrolkiZestawienia& k)
{
    if (k.Tryb == 4)
        return Budowniczy::Recepty;
    if (k.Tryb == 3) {
        if (k.Rodzaj == RodzajZestawienia::CzasLeczenia)
            return Budowniczy::CzasLeczenia;
        if (k.Rodzaj == RodzajZestawienia::Procedury)
            return Budowniczy::Procedury;
        return Budowniczy::Wizyty;
    }
    return Budowniczy::Rezerwacje;
}

bool EksportCSVWidoczny(const KontrolkiZestawienia& k)
{
    return (k.Tryb == 1 && k.Rodzaj == RodzajZestawienia::Lista)
        || (k.Tryb == 3 && k.Rodzaj == RodzajZestawienia::CzasLeczenia);
}

}  // namespace mir::statystyki
