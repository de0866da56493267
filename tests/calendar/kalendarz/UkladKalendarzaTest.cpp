// The calendar's layout on its own: positions and captions of both views, the width rule, the time range and
// the colour of every cell, from stations built in memory.
#include <gtest/gtest.h>

#include <QtCore/QLocale>

#include "calendar/UkladKalendarza.h"
#include "StanowiskaTestowe.h"

using namespace mir;
using namespace kalendarz_test;

namespace {

// Builds lists of stations in memory, passes them with the view's parameters to ObliczUklad and
// checks the layout it returns. The helpers prepare the input: Lista keeps the order of the
// stations, Jeden fills the parameters for one station, and the group tests switch the same
// parameters to the group view. Today's date is always passed in, so results do not depend on the
// day of the run. Rows are counted from midnight in steps of the scale: at 15 minutes row 32 is
// 08:00.
const QDate kPon(2026, 3, 9);  // a Monday

// Takes the short day name from the same Polish locale data Qt provides, so the expected captions
// do not depend on how a given Qt abbreviates it.
QString Krotki(const QDate& d)
{
    return QLocale(QLocale::Polish, QLocale::Poland).standaloneDayName(d.dayOfWeek(), QLocale::ShortFormat);
}

QString KrotkiMiesiac(int m)
{
    return QLocale(QLocale::Polish, QLocale::Poland).standaloneMonthName(m, QLocale::ShortFormat);
}

// The order of the argument is kept, and the group view relies on it: positions follow the list
// and not the station numbers.
MirStanowiska Lista(const QList<MirStanowisko>& stanowiska)
{
    MirStanowiska l;
    for (const MirStanowisko& st : stanowiska)
        l.Dodaj(st);
    return l;
}

// Sets only the station, the range and today; the other parameters keep their defaults. The group
// tests pass -1 as the station and then turn on WidokGrupy.
ParametryUkladu Jeden(int id, const QDate& od, int dni, const QDate& dzis)
{
    ParametryUkladu p;
    p.IdStanowiska = id;
    p.PierwszyDzien = od;
    p.LiczbaDni = dni;
    p.Dzis = dzis;
    return p;
}

TEST(TekstZegara, DzienTygodniaDataIGodzina)
{
    EXPECT_EQ(TekstZegara(QDateTime(QDate(2026, 5, 31), QTime(23, 59))), QStringLiteral("niedziela, 31 maja 2026\n23:59"));
    // The same day gives no text at all; any other gives a space, a sign and the number of days,
    // so the result can be appended directly to a caption.
    EXPECT_EQ(PrzyrostekDnia(kPon, kPon), QString());
    EXPECT_EQ(PrzyrostekDnia(kPon.addDays(3), kPon), QStringLiteral(" +3"));
    EXPECT_EQ(PrzyrostekDnia(kPon.addDays(-1), kPon), QStringLiteral(" -1"));
    // Days are counted from 30 December 1899. The tests below use the numbers directly: Monday 9
    // March 2026 is 46090, so the Wednesday of that week is 46092.
    EXPECT_EQ(NumerDnia(QDate(1899, 12, 30)), 0);
    EXPECT_EQ(NumerDnia(QDate(2026, 3, 9)), 46090);
    EXPECT_EQ(DataNumeruDnia(46090), QDate(2026, 3, 9));
}

// Rows and the shading of one station over the week from Monday, today on Wednesday.
TEST(UkladKalendarza, MondayToFridayEightToFourShadesTheRest)
{
    const MirStanowiska l = Lista({Stanowisko(1, QStringLiteral("Gabinet"), QStringLiteral("Lek"), 15, 1, TydzienPracy())});
    const UkladKalendarza u = ObliczUklad(l, Jeden(1, kPon, 7, kPon.addDays(2)));
    EXPECT_EQ(u.Skala, 15);
    // Work from 8 to 16 is shown with one hour before and two hours after it, so from 7 to 18.
    // With four rows an hour the first row is 7 * 4 = 28 and the last 18 * 4 - 1 = 71.
    EXPECT_EQ(u.GodzinaOd, 7);
    EXPECT_EQ(u.GodzinaDo, 18);
    EXPECT_EQ(u.PierwszyWiersz, 28);
    EXPECT_EQ(u.OstatniWiersz, 71);
    ASSERT_EQ(u.Pozycje(), 7);
    EXPECT_EQ(u.Grupa, 1);
    struct Komorka {
        const char* opis;
        int pozycja, wiersz;
        TColor kolor;
    };
    // Working time is white on any day, today included; the colours of today, Saturday, Sunday and
    // other days apply only outside it. The end of a period is exclusive: row 63 (15:45) is still
    // white, row 64 (16:00) is not. Rows outside 28 to 71 give clNone.
    const Komorka komorki[] = {
        {"Monday 08:00", 0, 32, 0xFFFFFF},
        {"Monday 15:45", 0, 63, 0xFFFFFF},
        {"Monday 07:45", 0, 31, 0xDEDEDE},
        {"Monday 16:00", 0, 64, 0xDEDEDE},
        {"Monday first row", 0, 28, 0xDEDEDE},
        {"Tuesday 12:00", 1, 48, 0xFFFFFF},
        {"today working", 2, 40, 0xFFFFFF},
        {"today before work", 2, 30, 0xB9FFB9},
        {"today after work", 2, 71, 0xB9FFB9},
        {"Saturday", 5, 40, 0xCECEFF},
        {"Sunday", 6, 40, 0x9191FF},
        {"outside the rows", 0, 27, clNone},
        {"past the last row", 0, 72, clNone},
    };
    for (const Komorka& k : komorki)
        EXPECT_EQ(u.Kolor(k.pozycja, k.wiersz), k.kolor) << k.opis;
}

TEST(UkladKalendarza, TodayWinsOverTheWeekend)
{
    const MirStanowiska l = Lista({Stanowisko(1, QStringLiteral("Gabinet"), {}, 15, 1, TydzienPracy())});
    // Today is set to the Saturday of the shown week, position 5. Its cell takes today's colour,
    // while Sunday keeps its own.
    const UkladKalendarza u = ObliczUklad(l, Jeden(1, kPon, 7, kPon.addDays(5)));
    EXPECT_EQ(u.Kolor(5, 40), 0xB9FFB9u);
    EXPECT_EQ(u.Kolor(6, 40), 0x9191FFu);
}

TEST(UkladKalendarza, TimeRangeCases)
{
    struct Przypadek {
        const char* opis;
        int skala;
        QList<StanowiskoPraca> praca;
        int od, doGodz, pierwszy, ostatni;
    };
    // The start is rounded down to a full hour and moved back by one, the end is rounded down and
    // moved on by two, both kept within 0 to 24. For 08:30 to 16:30 this gives 7 to 18, in rows of
    // 30 minutes 14 to 35. For an end at 23:30, 23 + 2 is cut to 24, and with 5 minutes the last
    // row is 24 * 12 - 1 = 287.
    const Przypadek przypadki[] = {
        {"no working periods", 60, {}, 7, 24, 7, 23},
        {"half hours rounded down", 30, {Praca(1, 8 * 60 + 30, 16 * 60 + 30)}, 7, 18, 14, 35},
        {"early start bounded to 0", 10, {Praca(2, 0, 6 * 60)}, 0, 8, 0, 47},
        {"late end bounded to 24", 5, {Praca(3, 9 * 60, 23 * 60 + 30)}, 8, 24, 96, 287},
        {"a free day does not widen the range", 20, {Praca(1, 10 * 60, 12 * 60), Wolne(kPon, kPon)}, 9, 14, 27, 41},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.opis);
        const MirStanowiska l = Lista({Stanowisko(4, QStringLiteral("A"), {}, c.skala, 1, c.praca)});
        const UkladKalendarza u = ObliczUklad(l, Jeden(4, kPon, 1, kPon));
        EXPECT_EQ(u.Skala, c.skala);
        EXPECT_EQ(u.GodzinaOd, c.od);
        EXPECT_EQ(u.GodzinaDo, c.doGodz);
        EXPECT_EQ(u.PierwszyWiersz, c.pierwszy);
        EXPECT_EQ(u.OstatniWiersz, c.ostatni);
    }
}

TEST(UkladKalendarza, NoPeriodsShadesEveryCell)
{
    const MirStanowiska l = Lista({Stanowisko(1, QStringLiteral("A"), {}, 60)});
    // Today lies 30 days before the shown week, so no position takes today's colour and Monday at
    // noon shows the plain shade of a day off work.
    const UkladKalendarza u = ObliczUklad(l, Jeden(1, kPon, 7, kPon.addDays(-30)));
    for (int p = 0; p < 7; ++p)
        for (int r = 7; r <= 23; ++r)
            EXPECT_NE(u.Kolor(p, r), 0xFFFFFFu) << p << " " << r;
    EXPECT_EQ(u.Kolor(0, 12), 0xDEDEDEu);
}

TEST(UkladKalendarza, FreeDayShadesTheWholeDay)
{
    QList<StanowiskoPraca> praca = TydzienPracy();
    // The block covers Tuesday only and is added to a list which also has Tuesday's working hours,
    // so the test shows that a free day overrides them in every row. Monday and Wednesday at 10:00
    // stay white.
    praca << Wolne(kPon.addDays(1), kPon.addDays(1));
    const MirStanowiska l = Lista({Stanowisko(1, QStringLiteral("A"), {}, 15, 1, praca)});
    const UkladKalendarza u = ObliczUklad(l, Jeden(1, kPon, 3, kPon.addDays(-1)));
    EXPECT_EQ(u.Kolor(0, 40), 0xFFFFFFu);
    for (int r = u.PierwszyWiersz; r <= u.OstatniWiersz; ++r)
        EXPECT_EQ(u.Kolor(1, r), 0xDEDEDEu) << r;
    EXPECT_EQ(u.Kolor(2, 40), 0xFFFFFFu);
}

TEST(UkladKalendarza, GroupViewOfThreeStationsTodayAndTomorrow)
{
    MirStanowisko nieaktywne = Stanowisko(9, QStringLiteral("Stare"), QStringLiteral("Lek"), 5);
    // This station is inactive and has the finest scale of all, 5 minutes, so the test would
    // notice it both among the positions and in the scale. Station 5 differs from the group only
    // in the letter case of "lek" and is left out as well.
    nieaktywne.STATUS = QStringLiteral("Nie");
    const MirStanowiska l = Lista({Stanowisko(1, QStringLiteral("Gabinet 1"), QStringLiteral("Lek"), 30, 1, TydzienPracy()),
                                   nieaktywne,
                                   Stanowisko(2, QStringLiteral("Gabinet 2"), QStringLiteral("Lek"), 15),
                                   Stanowisko(5, QStringLiteral("Zabiegi"), QStringLiteral("lek"), 10),
                                   Stanowisko(3, QStringLiteral("Gabinet 3"), QStringLiteral("Lek"), 20)});
    ParametryUkladu p = Jeden(-1, kPon.addDays(2), 2, kPon.addDays(2));
    p.WidokGrupy = true;
    p.GrupaStanowisk = QStringLiteral("Lek");
    const UkladKalendarza u = ObliczUklad(l, p);
    EXPECT_EQ(u.Grupa, 3);
    // Positions go day by day, and within a day station by station in list order. The number of
    // positions is therefore Grupa times the number of days, here 3 * 2.
    EXPECT_EQ(u.StanowiskaPozycji, (QVector<int>{1, 2, 3, 1, 2, 3}));
    EXPECT_EQ(u.DniPozycji, (QVector<int>{46092, 46092, 46092, 46093, 46093, 46093}));
    const QStringList nazwy{QStringLiteral("Gabinet 1"), QStringLiteral("Gabinet 2"), QStringLiteral("Gabinet 3")};
    EXPECT_EQ(u.NaglowkiPozycji, nazwy + nazwy);
    const QDate sr = kPon.addDays(2), czw = kPon.addDays(3);
    EXPECT_EQ(u.NaglowkiGrup,
              (QStringList{QStringLiteral("(%1) 11 %2 2026").arg(Krotki(sr), KrotkiMiesiac(3)),
                           QStringLiteral("(%1) 12 %2 2026 +1").arg(Krotki(czw), KrotkiMiesiac(3))}));
    // The finest scale of the group; the inactive station's 5 minutes and the other TYP do not count.
    EXPECT_EQ(u.Skala, 15);
    EXPECT_EQ(u.SzerokoscPozycji, 0);
    // Each position is shaded by its own station: only the first one works on Wednesday.
    EXPECT_EQ(u.Kolor(0, 40), 0xFFFFFFu);  // 10:00
    EXPECT_EQ(u.Kolor(1, 40), 0xB9FFB9u);
    // Finds a position by station and day number: station 2 is second in its group and 46093 is
    // the second day, so 3 + 1 = 4. A station not shown or a day outside the range gives -1.
    EXPECT_EQ(u.Pozycja(2, 46093), 4);
    EXPECT_EQ(u.Pozycja(5, 46093), -1);
    EXPECT_EQ(u.Pozycja(2, 46094), -1);

    // With no group every active station is shown, in list order.
    p.GrupaStanowisk.clear();
    // Station 5 now comes before station 3, as it does in the list, and the inactive station 9 is
    // still missing.
    EXPECT_EQ(ObliczUklad(l, p).StanowiskaPozycji, (QVector<int>{1, 2, 5, 3, 1, 2, 5, 3}));
}

TEST(UkladKalendarza, SixDaysOfOneStationFromToday)
{
    const MirStanowiska l = Lista({Stanowisko(1, QStringLiteral("A"), {}, 15, 1, TydzienPracy())});
    // Starts at the end of January so that the range crosses into the next month: position 2 is 1
    // February.
    const QDate od(2026, 1, 30);
    const UkladKalendarza u = ObliczUklad(l, Jeden(1, od, 6, od));
    ASSERT_EQ(u.Pozycje(), 6);
    EXPECT_EQ(u.Grupa, 1);
    for (int k = 0; k < 6; ++k) {
        const QDate d = od.addDays(k);
        // With one station the day name and the distance from today go to the position's caption,
        // and the date goes to the group heading above it, with the day padded to two digits and a
        // two-digit year.
        EXPECT_EQ(u.NaglowkiPozycji.at(k), Krotki(d) + (k ? QStringLiteral(" +%1").arg(k) : QString())) << k;
        EXPECT_EQ(u.NaglowkiGrup.at(k),
                  QStringLiteral("%1 %2 26").arg(d.day(), 2, 10, QLatin1Char('0')).arg(KrotkiMiesiac(d.month())))
            << k;
    }
    EXPECT_EQ(u.NaglowkiGrup.at(2), QStringLiteral("01 %1 26").arg(KrotkiMiesiac(2)));
}

TEST(UkladKalendarza, NarrowPositionsOnlyAboveFourteenWithoutAutomaticWidth)
{
    QList<MirStanowisko> st;
    for (int i = 1; i <= 20; ++i)
        st << Stanowisko(i, QStringLiteral("S%1").arg(i), QStringLiteral("G"), 60);
    const MirStanowiska l = Lista(st);
    struct Przypadek {
        int dni;
        bool automatyczna;
        int pozycje, szerokosc;
    };
    // Both cases have 20 positions, above the limit of 14, and differ only in the automatic width.
    // A width of 0 means that the positions share the room available; 80 is the fixed narrow
    // width.
    const Przypadek przypadki[] = {{1, false, 20, 80}, {1, true, 20, 0}};
    for (const Przypadek& c : przypadki) {
        ParametryUkladu p = Jeden(-1, kPon, c.dni, kPon);
        p.WidokGrupy = true;
        p.AutomatycznaSzerokosc = c.automatyczna;
        const UkladKalendarza u = ObliczUklad(l, p);
        EXPECT_EQ(u.Pozycje(), c.pozycje);
        EXPECT_EQ(u.SzerokoscPozycji, c.szerokosc) << c.automatyczna;
    }
    // One station over 14 days: 14 positions share the width; over 30 they are narrow.
    EXPECT_EQ(ObliczUklad(l, Jeden(1, kPon, 14, kPon)).SzerokoscPozycji, 0);
    EXPECT_EQ(ObliczUklad(l, Jeden(1, kPon, 30, kPon)).SzerokoscPozycji, 80);
}

TEST(UkladKalendarza, UnknownStationHasNoPositionsAndTheDefaultRange)
{
    const MirStanowiska l = Lista({Stanowisko(1, QStringLiteral("A"), {}, 15, 1, TydzienPracy())});
    // No station has the number 77. The seven day headings are still built, but there are no
    // positions under them, and the scale and rows are the defaults, 60 minutes and 7 to 23, not
    // those of station 1.
    const UkladKalendarza u = ObliczUklad(l, Jeden(77, kPon, 7, kPon));
    EXPECT_EQ(u.Pozycje(), 0);
    EXPECT_EQ(u.NaglowkiGrup.size(), 7);
    EXPECT_EQ(u.Skala, 60);
    EXPECT_EQ(u.PierwszyWiersz, 7);
    EXPECT_EQ(u.OstatniWiersz, 23);
}

}  // namespace
