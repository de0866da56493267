// The report window's rules over a plain copy of its controls: the checks in their order with an injected
// today, the request values, the default titles, the builder chosen and when the CSV button shows.
#include "stats/WyborZestawienia.h"

#include <gtest/gtest.h>

namespace {

using namespace mir::statystyki;

// Passed to SprawdzZestawienie as today, so the rows that count days back give the same answer
// whenever the tests run. From 31 May 2024, 65 days back is 27 March, the earliest start still
// accepted under the limit.
const QDate kDzis(2024, 5, 31);

// Builds controls that pass every check when the dates do: station 3 is chosen, and whatever is
// not set here keeps the struct's defaults. Tests below lean on those defaults, so changing one in
// KontrolkiZestawienia shows up as a changed status, code or layout in rows that never mention it.
KontrolkiZestawienia Okres(const QDate& od, const QDate& do_, bool ograniczony)
{
    KontrolkiZestawienia k;
    k.DataOd = od;
    k.DataDo = do_;
    k.Ograniczony = ograniczony;
    k.IdWybranegoStanowiska = 3;
    return k;
}

// Only the first broken rule is reported, so rows that break two rules at once pin the order: a
// missing start comes before a missing end, the length limit before the 65-day limit, and the
// dates before the station.
TEST(WyborZestawienia, SprawdzenieWKolejnosci)
{
    struct Przypadek {
        const char* opis;
        KontrolkiZestawienia k;
        // The exact message expected; an empty text means the controls are accepted.
        const char* blad;
    };
    // These helpers take the controls by value and return the altered copy, so they nest, as in
    // bezDo(bezOd(...)), without touching the row's original.
    auto bezOd = [](KontrolkiZestawienia k) { k.DataOdZaznaczona = false; return k; };
    auto bezDo = [](KontrolkiZestawienia k) { k.DataDoZaznaczona = false; return k; };
    auto bezStanowiska = [](KontrolkiZestawienia k) { k.IdWybranegoStanowiska = -1; return k; };
    // Clears the chosen station as well as the restriction to one, showing that an id of -1 is
    // refused only while TylkoStanowisko is on.
    auto wszystkie = [](KontrolkiZestawienia k) { k.IdWybranegoStanowiska = -1; k.TylkoStanowisko = false; return k; };
    const char* wczesniej = "Data końcowa musi być późniejsza od daty początkowej";
    // Length is the difference between the dates, not a count of both end days: 1 May to 1 June is
    // 31 and passes, 2 June makes 32 and fails. The row from 100 to 60 days back is 40 days long
    // and also too old, yet only the length is reported. Both limits, and the demand that the
    // dates be filled in, apply only when Ograniczony is set.
    const Przypadek przypadki[] = {
        {"równe daty", Okres(kDzis, kDzis, true), ""},
        {"koniec dzień wcześniej", Okres(kDzis, kDzis.addDays(-1), false), wczesniej},
        {"koniec dzień wcześniej, ograniczony", Okres(kDzis, kDzis.addDays(-1), true), wczesniej},
        {"31 dni", Okres(QDate(2024, 5, 1), QDate(2024, 6, 1), true), ""},
        {"32 dni", Okres(QDate(2024, 5, 1), QDate(2024, 6, 2), true), "Zestawienie może obejmować maksymalnie 31 dni!"},
        {"32 dni bez ograniczenia", Okres(QDate(2024, 5, 1), QDate(2024, 6, 2), false), ""},
        {"65 dni wstecz", Okres(kDzis.addDays(-65), kDzis.addDays(-40), true), ""},
        {"66 dni wstecz", Okres(kDzis.addDays(-66), kDzis.addDays(-40), true),
         "Zestawienie nie może obejmować okresu sprzed 65 dni!"},
        {"31 dni i 66 wstecz: najpierw długość", Okres(kDzis.addDays(-100), kDzis.addDays(-60), true),
         "Zestawienie może obejmować maksymalnie 31 dni!"},
        {"bez początku, ograniczony", bezOd(Okres(kDzis, kDzis, true)), "Data początkowa musi być wypełniona!"},
        {"bez obu, ograniczony: najpierw początek", bezDo(bezOd(Okres(kDzis, kDzis, true))),
         "Data początkowa musi być wypełniona!"},
        {"bez końca, ograniczony", bezDo(Okres(kDzis, kDzis, true)), "Data końcowa musi być wypełniona!"},
        {"bez obu, bez ograniczenia", bezDo(bezOd(Okres(kDzis, kDzis.addDays(-5), false))), ""},
        {"koniec wcześniej bez pola końca", bezDo(Okres(kDzis, kDzis.addDays(-5), false)), ""},
        {"stanowisko niewybrane", bezStanowiska(Okres(kDzis, kDzis, false)), "Wybierz stanowisko z listy!"},
        {"daty przed stanowiskiem", bezStanowiska(Okres(kDzis, kDzis.addDays(-1), false)), wczesniej},
        {"wszystkie stanowiska", wszystkie(Okres(kDzis, kDzis, false)), ""},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // A start value no row uses, so an output left alone can be told from one overwritten with
        // an empty date.
        QDate od(1999, 1, 1), do_(1999, 1, 1);
        const QString blad = SprawdzZestawienie(p.k, kDzis, od, do_);
        EXPECT_EQ(blad, QString::fromUtf8(p.blad));
        if (blad.isEmpty()) {
            // An unticked date must come out as an invalid QDate even though its control still
            // holds a day. That is also why an end five days before the start is accepted once the
            // end is unticked.
            EXPECT_EQ(od, p.k.DataOdZaznaczona ? p.k.DataOd : QDate());
            EXPECT_EQ(do_, p.k.DataDoZaznaczona ? p.k.DataDo : QDate());
        } else {
            EXPECT_EQ(od, QDate(1999, 1, 1));  // a refusal changes nothing
        }
    }
}

TEST(WyborZestawienia, WartosciZadania)
{
    struct Przypadek {
        const char* opis;
        // Changes only what the row is about, on fresh controls from Okres; everything else in the
        // expected values comes from the baseline.
        std::function<void(KontrolkiZestawienia&)> ustaw;
        int zakres, status, kod, uklad;
    };
    const Przypadek przypadki[] = {
        {"wybrane stanowisko", [](KontrolkiZestawienia&) {}, 3, 2, 1, 0},
        {"każde stanowisko", [](KontrolkiZestawienia& k) {
             k.TylkoStanowisko = false;
             // Grouping by station counts only when its box is both visible and ticked. The next
             // row ticks it while hidden and gets all stations together instead of a section for
             // each.
             k.GrupujStanowiskaWidoczne = k.GrupujStanowiska = true;
         }, kKazdeStanowisko, 2, 1, 0},
        {"grupowanie ukryte", [](KontrolkiZestawienia& k) {
             k.TylkoStanowisko = false;
             k.GrupujStanowiska = true;
         }, kWszystkieStanowiska, 2, 1, 0},
        {"jednostka wygrywa ze stanowiskiem", [](KontrolkiZestawienia& k) {
             // Station 3 is still chosen here, yet the unit grouping takes over the range. Tryb 3
             // also switches the layout to UkladWizyt, hence the expected 2 rather than 0.
             k.Tryb = 3;
             k.GrupujJednostkiWidoczne = k.GrupujJednostki = true;
         }, kKazdaJednostka, 2, 1, 2},
        {"Zapłacona", [](KontrolkiZestawienia& k) { k.PozycjaStatusu = 3; }, 3, 4, 1, 0},
        {"Nowa", [](KontrolkiZestawienia& k) { k.PozycjaStatusu = 0; }, 3, 0, 1, 0},
        {"bez statusu", [](KontrolkiZestawienia& k) { k.TylkoStatus = false; }, 3, -1, 1, 0},
        {"układ rezerwacji", [](KontrolkiZestawienia& k) { k.UkladRezerwacji = 6; }, 3, 2, 1, 6},
        {"układ wizyt", [](KontrolkiZestawienia& k) { k.Tryb = 3; k.UkladWizyt = 7; }, 3, 2, 1, 7},
        {"procedury: kod 1", [](KontrolkiZestawienia& k) {
             k.Tryb = 3;
             k.Rodzaj = RodzajZestawienia::Procedury;
             // Must be ignored: a grouping field counts only for the Zbiorcze kind, so the code
             // stays 1 and not 5.
             k.KodPola = 5;
         }, 3, 2, 1, 2},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        KontrolkiZestawienia k = Okres(kDzis, kDzis, false);
        p.ustaw(k);
        const ZadanieZestawienia z = ZadanieZKontrolek(k, k.DataOd, k.DataDo);
        EXPECT_EQ(z.ZakresStanowisk, p.zakres);
        // The status is not simply the position in the list: position 0 gives 0, but position 3
        // gives 4, and with TylkoStatus off the result is -1.
        EXPECT_EQ(z.Status, p.status);
        EXPECT_EQ(z.KodGrupowania, p.kod);
        EXPECT_EQ(z.Uklad, p.uklad);
    }
    // Each grouping field gives its code; the other values pass through.
    for (int kod : {2, 3, 4, 5, 6, 7}) {
        KontrolkiZestawienia k = Okres(kDzis, kDzis, false);
        k.Rodzaj = RodzajZestawienia::Zbiorcze;
        k.KodPola = kod;
        EXPECT_EQ(ZadanieZKontrolek(k, {}, {}).KodGrupowania, kod);
    }
    KontrolkiZestawienia k = Okres(kDzis, kDzis, false);
    k.PominPuste = k.Ewus = k.NrKarty = k.JednostkaKierujaca = true;
    k.IdPacjenta = 12;
    k.NazwaPacjenta = QStringLiteral("Nowak Anna");
    k.Icd10 = QStringLiteral("I10");
    // The dates passed differ from those in the controls, which both hold kDzis. An invalid end in
    // the result therefore proves that the period is taken from the arguments, the ones
    // SprawdzZestawienie fills in.
    const ZadanieZestawienia z = ZadanieZKontrolek(k, QDate(2024, 1, 2), QDate());
    EXPECT_TRUE(z.PominPuste && z.Ewus && z.NrKarty && z.JednostkaKierujaca);
    EXPECT_EQ(z.IdPacjenta, 12);
    EXPECT_EQ(z.Pacjent, QStringLiteral("Nowak Anna"));
    EXPECT_EQ(z.Icd10, QStringLiteral("I10"));
    EXPECT_EQ(z.Od, QDate(2024, 1, 2));
    EXPECT_FALSE(z.Do.isValid());
}

TEST(WyborZestawienia, TytulyDomyslneIWlasne)
{
    struct Przypadek {
        int tryb;
        RodzajZestawienia rodzaj;
        // Each matters to some rows only: ukladWizyt turns the visits list's title into one of
        // procedures (3 does not, 4 and 7 do), and kodPola picks the field named in brackets for
        // Zbiorcze. Elsewhere they are filler.
        int ukladWizyt, kodPola;
        const char* tytul;
        const char* tytulWlasny;
    };
    using R = RodzajZestawienia;
    const Przypadek przypadki[] = {
        {1, R::Lista, 2, 2, "Zestawienie rezerwacji", ""},
        {3, R::Lista, 3, 2, "Zestawienie wizyt", ""},
        {3, R::Lista, 4, 2, "Zestawienie procedur", ""},
        {3, R::Lista, 7, 2, "Zestawienie procedur", ""},
        {3, R::CzasLeczenia, 2, 2, "Zestawienie czasu leczenia pacjentów wg kodów ICD10", ""},
        {3, R::Procedury, 2, 2, "Zestawienie wykonanych procedur", ""},
        {1, R::Zbiorcze, 2, 2, "Zestawienie zbiorcze rezerwacji. Grupowanie według pola [Nazwisko i imię]", ""},
        {3, R::Zbiorcze, 2, 7, "Zestawienie zbiorcze wizyt. Grupowanie według pola [Nazwisko i imię + PESEL]", ""},
        {3, R::Zbiorcze, 2, 3, "Zestawienie zbiorcze wizyt. Grupowanie według pola [nazwa]", ""},
        {1, R::Zbiorcze, 2, 4, "Zestawienie zbiorcze rezerwacji. Grupowanie według pola [data]", ""},
        {1, R::Zbiorcze, 2, 5, "Zestawienie zbiorcze rezerwacji. Grupowanie według pola [miesiąc]", ""},
        {3, R::Zbiorcze, 2, 6, "Zestawienie zbiorcze wizyt. Grupowanie według pola [jednostka kierująca]", ""},
        {3, R::Lista, 2, 2, "   ", "   "},  // blanks are a title of their own
        {1, R::Zbiorcze, 2, 3, "Mój tytuł", "Mój tytuł"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.tytul);
        KontrolkiZestawienia k;
        k.Tryb = p.tryb;
        k.Rodzaj = p.rodzaj;
        k.UkladWizyt = p.ukladWizyt;
        k.KodPola = p.kodPola;
        // An empty text asks for the default title; anything else is returned unchanged, even for
        // a grouped report.
        k.Tytul = QString::fromUtf8(p.tytulWlasny);
        EXPECT_EQ(TytulZestawienia(k), QString::fromUtf8(p.tytul));
    }
}

TEST(WyborZestawienia, BudowniczyIEksportCSV)
{
    struct Przypadek {
        int tryb;
        RodzajZestawienia rodzaj;
        Budowniczy budowniczy;
        bool csv;
    };
    using R = RodzajZestawienia;
    using B = Budowniczy;
    // The CSV button cannot be derived from the builder: Tryb 1 and 2 share B::Rezerwacje for a
    // list, but only Tryb 1 shows it, and grouping the same reservations hides it again.
    const Przypadek przypadki[] = {
        {1, R::Lista, B::Rezerwacje, true},       {1, R::Zbiorcze, B::Rezerwacje, false},
        {2, R::Lista, B::Rezerwacje, false},      {3, R::Lista, B::Wizyty, false},
        {3, R::Zbiorcze, B::Wizyty, false},       {3, R::Procedury, B::Procedury, false},
        {3, R::CzasLeczenia, B::CzasLeczenia, true}, {4, R::Lista, B::Recepty, false},
    };
    for (const Przypadek& p : przypadki) {
        // Joins both inputs into one number to identify a failing row: Tryb 3 with a kind whose
        // value is 2 would read 32.
        SCOPED_TRACE(p.tryb * 10 + int(p.rodzaj));
        KontrolkiZestawienia k;
        k.Tryb = p.tryb;
        k.Rodzaj = p.rodzaj;
        EXPECT_EQ(BudowniczyZestawienia(k), p.budowniczy);
        EXPECT_EQ(EksportCSVWidoczny(k), p.csv);
    }
}

}  // namespace
