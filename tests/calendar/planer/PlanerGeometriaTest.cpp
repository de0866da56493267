// The planner's arithmetic on its own: columns, rows, hit tests, the lanes of overlapping items, selection
// times and where a dragged or resized item lands.
#include <gtest/gtest.h>

#include <vector>

#include "calendar/PlanerGeometria.h"

using namespace mir;

namespace {

// Each case gives the view width, the position count, the group size and a fixed width, where 0
// means the room is shared. For 1x7 in 780 pixels, 50 go to the time strip and six gaps take 5
// each, so 700 / 7 = 100 a position. The content width leaves out the strip: 700 + 30 = 730.
TEST(PlanerKolumny, GroupsWidthsAndGaps)
{
    struct Przypadek {
        const char* opis;
        int pozycje, grupa, stala, szerokosc;
        std::vector<int> lewe, szerokosci;
        int tresc;
    };
    // In the uneven case the remainder goes to the last position: 100 pixels for three give 33, 33
    // and 34. In the narrow case 50 / 20 would give 2, so the minimum of 8 applies and the
    // content, 160, is wider than the view.
    const Przypadek przypadki[] = {
        // One station over a week: seven groups of one, a gap after every day.
        {"1x7 shared", 7, 1, 0, 780, {50, 155, 260, 365, 470, 575, 680}, {100, 100, 100, 100, 100, 100, 100}, 730},
        {"1x7 80px", 7, 1, 80, 780, {50, 135, 220, 305, 390, 475, 560}, {80, 80, 80, 80, 80, 80, 80}, 590},
        // Three stations over one day: one group, no gap at all.
        {"3x1 shared", 3, 3, 0, 350, {50, 150, 250}, {100, 100, 100}, 300},
        {"3x1 uneven", 3, 3, 0, 150, {50, 83, 116}, {33, 33, 34}, 100},
        {"3x2 shared", 6, 3, 0, 655, {50, 150, 250, 355, 455, 555}, {100, 100, 100, 100, 100, 100}, 605},
        {"20x1 80px", 20, 20, 80, 850, {50, 130, 210}, {80, 80, 80}, 1600},
        {"20x1 shared", 20, 20, 0, 1050, {50, 100, 150}, {50, 50, 50}, 1000},
        // Too narrow to share: every position keeps a minimum width and the planner scrolls.
        {"20x1 narrow", 20, 20, 0, 100, {50, 58, 66}, {8, 8, 8}, 160},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.opis);
        PlanerGeometria g;
        g.UstawWidok(c.szerokosc, 400);
        g.UstawKolumny(c.pozycje, c.grupa, c.stala);
        for (size_t i = 0; i < c.lewe.size(); ++i) {
            EXPECT_EQ(g.LewaPozycji(int(i)), c.lewe[i]) << i;
            EXPECT_EQ(g.SzerokoscPozycji(int(i)), c.szerokosci[i]) << i;
        }
        EXPECT_EQ(g.SzerokoscTresci(), c.tresc);
        // Gaps lie between groups only: inside a group one position starts where the other ends.
        for (int i = 1; i < c.pozycje; ++i) {
            // Distance from the end of one position to the start of the next. In the six-position
            // case only i = 3 opens a new group: 355 - 250 - 100 = 5.
            const int odstep = g.LewaPozycji(i) - g.LewaPozycji(i - 1) - g.SzerokoscPozycji(i - 1);
            EXPECT_EQ(odstep, i % c.grupa == 0 ? PlanerGeometria::Odstep : 0) << i;
        }
        // The group caption spans its positions exactly.
        const QRect r = g.ProstokatGrupy(g.Grupy() - 1);
        const int ostatnia = c.pozycje - 1;
        EXPECT_EQ(r.right() + 1, g.LewaPozycji(ostatnia) + g.SzerokoscPozycji(ostatnia));
    }
}

TEST(PlanerKolumny, HorizontalScrollIsBounded)
{
    PlanerGeometria g;
    g.UstawWidok(850, 400);
    g.UstawKolumny(20, 20, 80);
    EXPECT_EQ(g.MaksPrzesuniecieX(), 800);
    g.UstawPrzesuniecieX(100);
    EXPECT_EQ(g.LewaPozycji(0), -50);
    g.UstawPrzesuniecieX(5000);
    EXPECT_EQ(g.PrzesuniecieX(), 800);
    EXPECT_EQ(g.LewaPozycji(19) + 80, 850);
    // Fewer positions: the kept offset shrinks with the range.
    g.UstawKolumny(7, 1, 0);
    // Seven shared columns fit into the view, so nothing is left to scroll and the old offset of
    // 800 must fall to 0 without another call of UstawPrzesuniecieX.
    EXPECT_EQ(g.PrzesuniecieX(), 0);
}

TEST(PlanerWiersze, RangePerScale)
{
    // Working hours 08:00-16:00 give the displayed hours 07:00 to 18:00.
    struct Przypadek {
        int skala, pierwszy, ostatni, wierszy;
    };
    const Przypadek przypadki[] = {
        {5, 84, 215, 132}, {10, 42, 107, 66}, {15, 28, 71, 44}, {20, 21, 53, 33}, {30, 14, 35, 22}, {60, 7, 17, 11},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.skala);
        PlanerGeometria g;
        // Rows are numbered from midnight, not from the first displayed one, so a row number has a
        // meaning only together with the scale: at 15 minutes 07:00 is row 420 / 15 = 28, and the
        // last row, 1080 / 15 - 1 = 71, ends at 18:00.
        g.UstawWiersze(c.skala, 7 * 60 / c.skala, 18 * 60 / c.skala - 1);
        EXPECT_EQ(g.PierwszyWiersz(), c.pierwszy);
        EXPECT_EQ(g.OstatniWiersz(), c.ostatni);
        EXPECT_EQ(g.LiczbaWierszy(), c.wierszy);
        EXPECT_EQ(g.PoczatekZakresu(), 7 * 60);
        EXPECT_EQ(g.KoniecZakresu(), 18 * 60);
        EXPECT_EQ(g.MinutaWiersza(c.pierwszy), 420);
        // WierszMinuty rounds down and does not clamp to the displayed range: minute 419 gives the
        // row before the first one, and the last minute of a row still gives that row.
        EXPECT_EQ(g.WierszMinuty(419), c.pierwszy - 1);
        EXPECT_EQ(g.WierszMinuty(420 + c.skala - 1), c.pierwszy);
    }
}

TEST(PlanerWiersze, OddScaleAndRangeAreBounded)
{
    PlanerGeometria g;
    // A scale of 7 minutes is not accepted and becomes 60. The last row is then bounded by the
    // scale in force: a day has 24 such rows, so 500 becomes 23.
    g.UstawWiersze(7, 0, 500);
    EXPECT_EQ(g.Skala(), 60);
    EXPECT_EQ(g.OstatniWiersz(), 23);
    g.UstawWiersze(5, 200, 100);  // last before first: one row
    EXPECT_EQ(g.PierwszyWiersz(), 200);
    EXPECT_EQ(g.OstatniWiersz(), 200);
    g.UstawWiersze(5, 0, 1000);
    EXPECT_EQ(g.OstatniWiersz(), 287);
    EXPECT_EQ(g.KoniecZakresu(), 1440);
}

TEST(PlanerWiersze, HeightsAndTopRow)
{
    ASSERT_EQ(PlanerSkaleWysokosci().size(), 5);
    const int wysokosci[] = {24, 18, 16, 14, 12};
    const double wspolczynniki[] = {1.8, 1.4, 1.2, 1.1, 1.0};
    for (int i = 0; i < 5; ++i) {
        const PlanerSkalaWysokosci s = PlanerSkaleWysokosci()[i];
        SCOPED_TRACE(s.WysokoscWiersza);
        EXPECT_EQ(s.WysokoscWiersza, wysokosci[i]);
        EXPECT_DOUBLE_EQ(s.WspolczynnikCzcionki, wspolczynniki[i]);
        PlanerGeometria g;
        g.UstawWiersze(15, 28, 71);
        g.UstawWysokoscWiersza(s.WysokoscWiersza, s.WspolczynnikCzcionki);
        // The view is half a row taller than ten rows. The row cut off at the bottom does not
        // count as visible, so the highest top row is 71 - 10 + 1 = 62, which lets the last row be
        // seen whole.
        g.UstawWidok(600, PlanerGeometria::WysokoscNaglowka + 10 * s.WysokoscWiersza + s.WysokoscWiersza / 2);
        EXPECT_EQ(g.WidoczneWiersze(), 10);
        EXPECT_EQ(g.GornyWiersz(), 28);
        EXPECT_EQ(g.MaksGornyWiersz(), 62);
        g.UstawGornyWiersz(40);
        EXPECT_EQ(g.GornyWiersz(), 40);
        EXPECT_EQ(g.GoraWiersza(43), 50 + 3 * s.WysokoscWiersza);
        // Minute 605 lies 5 minutes into row 40, the top row, so its y is a third of a row below
        // the header, cut to whole pixels: a 16-pixel row gives 5.
        EXPECT_EQ(g.YMinuty(40 * 15 + 5), 50 + s.WysokoscWiersza / 3);
        g.UstawGornyWiersz(100);
        EXPECT_EQ(g.GornyWiersz(), 62);
        g.UstawGornyWiersz(0);
        EXPECT_EQ(g.GornyWiersz(), 28);
    }
}

// Three stations over two days, hours 7 to 23 at 60 minutes, 24-pixel rows, ten rows visible.
class PlanerTrafienia : public ::testing::Test {
protected:
    // The literal coordinates in the tests rely on these sizes: 655 - 50 - 5 leaves 600 pixels for
    // six columns of 100, and 290 - 50 holds ten rows of 24. Changing one of them moves the
    // expected pixels below.
    void SetUp() override
    {
        g.UstawWidok(655, 290);
        g.UstawKolumny(6, 3, 0);
        g.UstawWiersze(60, 7, 23);
        g.UstawWysokoscWiersza(24, 1.8);
        // Position 1, 09:00 to 11:00, lane 0 of 1. It starts two rows below the 50-pixel header,
        // at 98, and is 99 wide because one pixel of the column is left for the dividing line.
        element = g.ProstokatElementu({1, 9 * 60, 11 * 60}, {0, 1});
    }
    PlanerGeometria g;
    QRect element;
};

TEST_F(PlanerTrafienia, EveryRegion)
{
    ASSERT_EQ(element, QRect(150, 98, 99, 48));
    struct Przypadek {
        int x, y;
        PlanerObszar obszar;
        int pozycja, grupa, wiersz;
    };
    using O = PlanerObszar;
    // Neighbouring pixels pin the borders. The header is two bands of 25 pixels; left of x 50 its
    // upper band is split between Poprzedni and Nastepny, and the lower one is Rog. An index that
    // does not apply to a region is expected to be -1.
    const Przypadek przypadki[] = {
        {0, 0, O::Poprzedni, -1, -1, -1},
        {24, 24, O::Poprzedni, -1, -1, -1},
        {25, 0, O::Nastepny, -1, -1, -1},
        {10, 25, O::Rog, -1, -1, -1},
        {49, 49, O::Rog, -1, -1, -1},
        {50, 0, O::NaglowekGrupy, -1, 0, -1},
        {349, 24, O::NaglowekGrupy, -1, 0, -1},
        {350, 10, O::Nic, -1, -1, -1},  // the gap between the days
        {354, 10, O::Nic, -1, -1, -1},
        {355, 10, O::NaglowekGrupy, -1, 1, -1},
        {149, 49, O::NaglowekPozycji, 0, 0, -1},
        {150, 25, O::NaglowekPozycji, 1, 0, -1},
        {654, 49, O::NaglowekPozycji, 5, 1, -1},
        {0, 50, O::PasekCzasu, -1, -1, 7},
        {49, 73, O::PasekCzasu, -1, -1, 7},
        {49, 74, O::PasekCzasu, -1, -1, 8},
        {50, 50, O::Komorka, 0, 0, 7},
        {149, 73, O::Komorka, 0, 0, 7},
        {150, 74, O::Komorka, 1, 0, 8},
        {654, 289, O::Komorka, 5, 1, 16},
        {352, 100, O::Nic, -1, -1, -1},
        {655, 100, O::Nic, -1, -1, -1},
        {100, 290, O::Nic, -1, -1, -1},
        {-1, 100, O::Nic, -1, -1, -1},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        const PlanerTrafienie t = g.Trafienie({c.x, c.y});
        EXPECT_EQ(int(t.Obszar), int(c.obszar));
        EXPECT_EQ(t.Pozycja, c.pozycja);
        EXPECT_EQ(t.Grupa, c.grupa);
        EXPECT_EQ(t.Wiersz, c.wiersz);
    }
}

// The edge zones are 4 pixels deep, y 98..101 and 142..145. The button takes precedence over them:
// the point 235,100 lies in the top zone too and still counts as ElementUsun.
TEST_F(PlanerTrafienia, ItemBodyButtonAndEdges)
{
    using O = PlanerObszar;
    struct Przypadek {
        int x, y;
        bool usun, rozmiar;
        O obszar;
    };
    // The item spans x 150..248, y 98..145; its delete button x 235..246, y 100..111.
    const Przypadek przypadki[] = {
        {160, 98, true, true, O::ElementGora},
        {160, 101, true, true, O::ElementGora},
        {160, 102, true, true, O::Element},
        {160, 141, true, true, O::Element},
        {160, 142, true, true, O::ElementDol},
        {160, 145, true, true, O::ElementDol},
        {160, 146, true, true, O::Komorka},
        {150, 120, true, true, O::Element},
        {248, 120, true, true, O::Element},
        {249, 120, true, true, O::Komorka},  // the line between lanes and columns belongs to the cell
        {235, 100, true, true, O::ElementUsun},
        {246, 111, true, true, O::ElementUsun},
        {234, 105, true, true, O::Element},
        {246, 112, true, true, O::Element},
        {240, 105, false, true, O::Element},  // no button
        {160, 98, true, false, O::Element},   // fixed size: no edges
        {160, 145, true, false, O::Element},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        const PlanerTrafienie t = g.Trafienie({c.x, c.y}, {{element, c.usun, c.rozmiar}});
        EXPECT_EQ(int(t.Obszar), int(c.obszar));
        if (c.obszar != O::Komorka) {
            EXPECT_EQ(t.Element, 0);
            EXPECT_EQ(t.Pozycja, 1);
        }
    }
}

TEST_F(PlanerTrafienia, LaterItemWinsAndEmptyIsSkipped)
{
    const QRect lewy = g.ProstokatElementu({1, 9 * 60, 11 * 60}, {0, 2});
    const QRect prawy = g.ProstokatElementu({1, 9 * 60, 11 * 60}, {1, 2});
    EXPECT_EQ(lewy, QRect(150, 98, 49, 48));
    EXPECT_EQ(prawy, QRect(200, 98, 49, 48));
    // The point lies in the full-width element and in prawy, and the later entry wins with index
    // 1. The empty rectangle after them cannot be hit.
    const PlanerTrafienie t = g.Trafienie({210, 120}, {{element}, {prawy}, {QRect()}});
    EXPECT_EQ(t.Element, 1);
    EXPECT_EQ(g.Trafienie({160, 120}, {{element}, {prawy}}).Element, 0);
}

TEST_F(PlanerTrafienia, ItemsClippedToDisplayedRows)
{
    // 06:00-08:00 starts before the first row: drawn from 07:00, and still hit.
    const QRect r = g.ProstokatElementu({0, 6 * 60, 8 * 60}, {0, 1});
    EXPECT_EQ(r, QRect(50, 50, 99, 24));
    EXPECT_EQ(int(g.Trafienie({60, 60}, {{r}}).Obszar), int(PlanerObszar::Element));
    // 23:30-00:30 of the next day ends after the last row: clipped at 24:00.
    g.UstawGornyWiersz(23);
    EXPECT_EQ(g.GornyWiersz(), 14);
    const QRect noc = g.ProstokatElementu({0, 23 * 60 + 30, 24 * 60 + 30}, {0, 1});
    // Row 23 is nine rows below the top row 14, and 23:30 is half of a 24-pixel row further: 50 +
    // 216 + 12.
    EXPECT_EQ(noc.top(), 50 + 9 * 24 + 12);
    EXPECT_EQ(noc.bottom() + 1, 50 + 10 * 24);
    // Wholly outside the rows, or on no position: nothing to draw or hit.
    EXPECT_TRUE(g.ProstokatElementu({0, 3 * 60, 5 * 60}, {0, 1}).isEmpty());
    EXPECT_TRUE(g.ProstokatElementu({6, 9 * 60, 10 * 60}, {0, 1}).isEmpty());
    // A zero-length item keeps a visible height.
    EXPECT_GE(g.ProstokatElementu({0, 9 * 60, 9 * 60}, {0, 1}).height(), 6);
}

// Items are taken by start, then by end, then in the order given, and each gets the lowest free
// lane. Items linked by overlaps form a cluster, and all of them report the cluster's lane count,
// even two that do not touch each other. An item that starts exactly when another ends does not
// overlap it.
TEST(PlanerTory, OverlapLayout)
{
    struct Przypadek {
        const char* opis;
        std::vector<PlanerOdcinek> odcinki;
        std::vector<std::pair<int, int>> tory;  // lane, lanes
    };
    // In the freed lane case 0-30 takes lane 0 and 0-120 lane 1; 40-60 finds lane 0 free again;
    // 50-70 finds both taken and opens lane 2. All four then report 3 lanes, also the first, which
    // had ended by then.
    const Przypadek przypadki[] = {
        {"none", {{0, 0, 60}, {0, 60, 120}}, {{0, 1}, {0, 1}}},
        {"two overlapping", {{0, 0, 60}, {0, 30, 90}}, {{0, 2}, {1, 2}}},
        {"chain A-B-C, A and C apart", {{0, 0, 60}, {0, 50, 110}, {0, 100, 160}}, {{0, 2}, {1, 2}, {0, 2}}},
        {"chain given backwards", {{0, 100, 160}, {0, 50, 110}, {0, 0, 60}}, {{0, 2}, {1, 2}, {0, 2}}},
        {"identical times keep insertion order", {{0, 0, 60}, {0, 0, 60}, {0, 0, 60}}, {{0, 3}, {1, 3}, {2, 3}}},
        {"same start, shorter first", {{0, 0, 90}, {0, 0, 30}}, {{1, 2}, {0, 2}}},
        {"zero-length inside", {{0, 0, 60}, {0, 30, 30}}, {{0, 2}, {1, 2}}},
        {"zero-length at the end", {{0, 0, 60}, {0, 60, 60}}, {{0, 1}, {0, 1}}},
        {"other positions apart", {{0, 0, 60}, {1, 0, 60}}, {{0, 1}, {0, 1}}},
        {"cluster closes", {{0, 0, 60}, {0, 30, 90}, {0, 120, 180}}, {{0, 2}, {1, 2}, {0, 1}}},
        {"freed lane reused", {{0, 0, 30}, {0, 0, 120}, {0, 40, 60}, {0, 50, 70}}, {{0, 3}, {1, 3}, {0, 3}, {2, 3}}},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.opis);
        const QVector<PlanerTor> t = UlozTory(QVector<PlanerOdcinek>(c.odcinki.begin(), c.odcinki.end()));
        // Results come in the order of the input, not of the start times: for 0-90 followed by
        // 0-30 the first entry is lane 1. A size mismatch must stop the case, as the loop indexes
        // both lists.
        ASSERT_EQ(size_t(t.size()), c.tory.size());
        for (size_t i = 0; i < c.tory.size(); ++i) {
            EXPECT_EQ(t[int(i)].Tor, c.tory[i].first) << i;
            EXPECT_EQ(t[int(i)].LiczbaTorow, c.tory[i].second) << i;
        }
    }
}

TEST(PlanerCzasy, SelectionToTimes)
{
    PlanerGeometria g;
    // Each position is one day after the one before. No columns are set in this test: the times
    // come from this function and the rows alone.
    g.UstawDzienPozycji([](int p) { return QDate(2026, 3, 2).addDays(p); });
    struct Przypadek {
        int skala, pierwszy, ostatni, pozycja, od, doW;
        QDateTime poczatek, koniec;
    };
    const Przypadek przypadki[] = {
        {15, 28, 71, 2, 32, 35, QDateTime(QDate(2026, 3, 4), QTime(8, 0)), QDateTime(QDate(2026, 3, 4), QTime(9, 0))},
        // The last row of the day at a 5-minute scale ends at the next day's midnight.
        {5, 0, 287, 0, 287, 287, QDateTime(QDate(2026, 3, 2), QTime(23, 55)), QDateTime(QDate(2026, 3, 3), QTime(0, 0))},
        {60, 0, 23, 6, 0, 23, QDateTime(QDate(2026, 3, 8), QTime(0, 0)), QDateTime(QDate(2026, 3, 9), QTime(0, 0))},
        {20, 21, 53, 1, 21, 21, QDateTime(QDate(2026, 3, 3), QTime(7, 0)), QDateTime(QDate(2026, 3, 3), QTime(7, 20))},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.skala);
        g.UstawWiersze(c.skala, c.pierwszy, c.ostatni);
        EXPECT_EQ(g.PoczatekKomorki(c.pozycja, c.od), c.poczatek);
        EXPECT_EQ(g.KoniecKomorki(c.pozycja, c.doW), c.koniec);
        // And back: the times give the same cells.
        const QDate dzien = g.DzienPozycji(c.pozycja);
        const int od = MinutyOdDnia(dzien, c.poczatek);
        const int doM = MinutyOdDnia(dzien, c.koniec);
        EXPECT_EQ(g.WierszPoczatku(od), c.od);
        // The end is exclusive: minute 540 starts row 36 at 15 minutes, but must map back to row
        // 35. An end at midnight works because it is counted from the position's own day as 1440;
        // its clock time alone would be 0.
        EXPECT_EQ(g.WierszKonca(od, doM), c.doW);
    }
}

TEST(PlanerCzasy, MinutesAcrossDays)
{
    const QDate d(2026, 3, 28);
    EXPECT_EQ(MinutyOdDnia(d, QDateTime(QDate(2026, 3, 29), QTime(0, 30))), 1470);
    EXPECT_EQ(MinutyOdDnia(d, QDateTime(QDate(2026, 3, 27), QTime(23, 0))), -60);
    EXPECT_EQ(CzasZMinut(d, 1470), QDateTime(QDate(2026, 3, 29), QTime(0, 30)));
    EXPECT_EQ(CzasZMinut(d, -60), QDateTime(QDate(2026, 3, 27), QTime(23, 0)));
    EXPECT_FALSE(CzasZMinut(QDate(), 10).isValid());
}

TEST(PlanerPrzeciaganie, MoveAndResize)
{
    // Quarter-hour rows from 07:00 to 18:00, three positions.
    PlanerGeometria g;
    g.UstawKolumny(3, 3, 0);
    g.UstawWiersze(15, 28, 71);
    enum Rodzaj { Przesun, Gora, Dol };
    struct Przypadek {
        const char* opis;
        Rodzaj rodzaj;
        PlanerPolozenie przed;
        int wiersze, pozycja;  // rows to move by, or the row an edge is dragged to; the target position
        PlanerPolozenie po;
    };
    // The rows span minutes 420 to 1080. A move adds the shift to the row the item starts in: 607
    // lies in row 40, so one row down is 41 * 15 = 615, and the length of 45 stays. If the end
    // would pass 1080 the start gives way, 1080 - 45 = 1035. An item longer than the range keeps
    // its length and starts at 420.
    const Przypadek przypadki[] = {
        {"two rows down", Przesun, {0, 600, 645}, 2, 0, {0, 630, 675}},
        {"snaps to the row, keeps the length", Przesun, {0, 607, 652}, 1, 0, {0, 615, 660}},
        {"to another position", Przesun, {0, 600, 645}, 0, 2, {2, 600, 645}},
        {"position beyond the last", Przesun, {1, 600, 645}, 0, 7, {2, 600, 645}},
        {"position before the first", Przesun, {1, 600, 645}, 0, -1, {0, 600, 645}},
        {"past the last row", Przesun, {0, 1020, 1065}, 4, 0, {0, 1035, 1080}},
        {"far past the last row", Przesun, {0, 1020, 1065}, 400, 1, {1, 1035, 1080}},
        {"before the first row", Przesun, {0, 450, 510}, -10, 0, {0, 420, 480}},
        {"longer than the range", Przesun, {0, 360, 1140}, 3, 0, {0, 420, 1200}},
        {"zero length to the end", Przesun, {0, 600, 600}, 100, 0, {0, 1065, 1065}},
        {"top up", Gora, {0, 600, 660}, 36, 0, {0, 540, 660}},
        {"top past the bottom", Gora, {0, 600, 660}, 50, 0, {0, 645, 660}},
        {"top before the first row", Gora, {0, 600, 660}, 20, 0, {0, 420, 660}},
        {"bottom down", Dol, {0, 600, 660}, 47, 0, {0, 600, 720}},
        {"bottom above the top", Dol, {0, 600, 660}, 30, 0, {0, 600, 615}},
        {"bottom past the last row", Dol, {0, 600, 660}, 90, 0, {0, 600, 1080}},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.opis);
        PlanerPolozenie w;
        // For an edge, wiersze is an absolute row and not a shift. The top goes to the start of
        // that row, 36 * 15 = 540, and the bottom to its end, 48 * 15 = 720 for row 47. Each edge
        // stops one row, 15 minutes, short of the other, so the item cannot turn inside out.
        if (c.rodzaj == Przesun)
            w = g.Przesun(c.przed, c.wiersze, c.pozycja);
        else if (c.rodzaj == Gora)
            w = g.ZmienGore(c.przed, c.wiersze);
        else
            w = g.ZmienDol(c.przed, c.wiersze);
        EXPECT_EQ(w.Pozycja, c.po.Pozycja);
        EXPECT_EQ(w.Od, c.po.Od);
        EXPECT_EQ(w.Do, c.po.Do);
    }
}

}  // namespace
