// The planner widget in a test window: cell events, dragging and its undo, the delete button, the menu's
// hook, balloons, selection and the items' owned data. A PNG of a sample planner is written when
// MIR_PLANER_PNG names a file (run under a real X server to look at it).
#include <gtest/gtest.h>

#include <QtGui/QContextMenuEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>

#include "calendar/ui/Planer.h"
#include "data/util/Kolory.h"

using namespace mir;

namespace {

const QDate kPierwszy(2026, 3, 2);  // a Monday

// Gives each test a visible planner with two days of three stations, hourly rows 7 to 23 and one
// item, e, on position 1 from 09:00 to 11:00. The tests send events, then read the signals and the
// item's fields. Their expected rows and times follow from this layout, so a change here reaches
// them.
class Okno : public ::testing::Test {
protected:
    void SetUp() override
    {
        planer.setObjectName(QStringLiteral("Planner1"));
        planer.resize(800, 500);
        planer.UstawPozycje(6, 3);
        planer.UstawWiersze(60, 7, 23);
        planer.UstawWysokoscWiersza(24, 1.8);
        // Integer division puts positions 0 to 2 on Monday and 3 to 5 on Tuesday. dodaj works out
        // the date by the same rule, and the two have to agree.
        planer.UstawDzienPozycji([](int p) { return kPierwszy.addDays(p / 3); });
        planer.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&planer));
        e = dodaj(1, 9, 11, QStringLiteral("Kowalski"));
    }

    // Hours must stay below 24, as QTime(24, 0) is invalid. The displayed and the real times are
    // set alike, and so are the caption and the hint. The planner keeps the item; the caller just
    // borrows the pointer.
    PlanerElement* dodaj(int pozycja, int od, int doGodz, const QString& tytul)
    {
        PlanerElement* x = planer.DodajElement();
        x->ItemPos = pozycja;
        const QDate d = kPierwszy.addDays(pozycja / 3);
        x->ItemStartTime = x->ItemRealStartTime = QDateTime(d, QTime(od, 0));
        x->ItemEndTime = x->ItemRealEndTime = QDateTime(d, QTime(doGodz, 0));
        x->CaptionText = x->Hint = tytul;
        return x;
    }

    // The point is in viewport coordinates and follows the current scroll position, so it has to
    // be worked out after scrolling and not kept from before.
    QPoint srodekKomorki(int pozycja, int wiersz)
    {
        const PlanerGeometria& g = planer.Geometria();
        return {g.LewaPozycji(pozycja) + g.SzerokoscPozycji(pozycja) / 2,
                g.GoraWiersza(wiersz) + g.WysokoscWiersza() / 2};
    }

    // przycisk is the button that caused the event and przyciski are those held after it. That is
    // why a move passes NoButton with LeftButton held, and a release the other way round.
    // sendEvent returns after the event has been handled, so callers can check the outcome at
    // once.
    void mysz(QEvent::Type typ, const QPoint& p, Qt::MouseButton przycisk, Qt::MouseButtons przyciski,
              Qt::KeyboardModifiers mod = {})
    {
        QMouseEvent ev(typ, p, planer.viewport()->mapToGlobal(p), przycisk, przyciski, mod);
        QApplication::sendEvent(planer.viewport(), &ev);
    }

    // Qt reports the second press of a double click as MouseButtonDblClick in place of a press, so
    // the widget sees a complete single click first.
    void dwuklikMysza(const QPoint& p)
    {
        mysz(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
        mysz(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
        mysz(QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
        mysz(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    }

    // The target may lie outside the viewport: the events are handed to it directly, much as they
    // reach a widget that holds the mouse during a drag.
    void przeciagnij(const QPoint& z, const QPoint& na)
    {
        mysz(QEvent::MouseButtonPress, z, Qt::LeftButton, Qt::LeftButton);
        mysz(QEvent::MouseMove, (z + na) / 2, Qt::NoButton, Qt::LeftButton);
        mysz(QEvent::MouseMove, na, Qt::NoButton, Qt::LeftButton);
        mysz(QEvent::MouseButtonRelease, na, Qt::LeftButton, Qt::NoButton);
    }

    Planer planer;
    PlanerElement* e = nullptr;
};

TEST_F(Okno, DoubleClickAndEnterOnCells)
{
    QSignalSpy dwuklik(&planer, &Planer::KomorkiDwuklik);
    QSignalSpy klawisz(&planer, &Planer::KomorkiKlawisz);
    QSignalSpy pozycja(&planer, &Planer::ZmianaPozycji);
    const QPoint p = srodekKomorki(4, 8);
    dwuklikMysza(p);
    ASSERT_EQ(dwuklik.count(), 1);
    // The signal carries the position, then the first and the last selected row. A double click
    // selects one cell, so both rows are 8.
    EXPECT_EQ(dwuklik.at(0).at(0).toInt(), 4);
    EXPECT_EQ(dwuklik.at(0).at(1).toInt(), 8);
    EXPECT_EQ(dwuklik.at(0).at(2).toInt(), 8);
    ASSERT_GE(pozycja.count(), 1);
    EXPECT_EQ(pozycja.last().at(0).toInt(), 4);

    // Shift with Down leaves the first row and pushes the last one: 8..8 becomes 8..10. The last
    // row counts in full, so the selected time ends at 11:00.
    QTest::keyClick(&planer, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&planer, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&planer, Qt::Key_Return);
    ASSERT_EQ(klawisz.count(), 1);
    EXPECT_EQ(klawisz.at(0).at(0).toInt(), int(Qt::Key_Return));
    EXPECT_EQ(planer.ZaznaczenieOd(), 8);
    EXPECT_EQ(planer.ZaznaczenieDo(), 10);
    EXPECT_EQ(planer.PoczatekZaznaczenia(), QDateTime(kPierwszy.addDays(1), QTime(8, 0)));
    EXPECT_EQ(planer.KoniecZaznaczenia(), QDateTime(kPierwszy.addDays(1), QTime(11, 0)));

    // An item at the selection takes its position and times.
    PlanerElement* nowy = planer.UtworzElementWZaznaczeniu();
    ASSERT_NE(nowy, nullptr);
    EXPECT_EQ(nowy->ItemPos, 4);
    EXPECT_EQ(nowy->ItemStartTime, QDateTime(kPierwszy.addDays(1), QTime(8, 0)));
    EXPECT_EQ(nowy->ItemRealEndTime, QDateTime(kPierwszy.addDays(1), QTime(11, 0)));
}

TEST_F(Okno, DragReportsPreviousCellsAndRestores)
{
    QSignalSpy przesuniety(&planer, &Planer::ElementPrzesuniety);
    QSignalSpy rozmiar(&planer, &Planer::ElementZmienionyRozmiar);
    // Kept to compare with after the undo. The grab point 10 pixels below its top is clear of the
    // resize edge and still in the first row, so a drop on row 11 makes the start 11:00.
    const QRect r = planer.ProstokatElementu(e);
    // Grabbed in its first row (9:00) and dropped two rows lower on the next day's second station.
    przeciagnij(QPoint(r.left() + 10, r.top() + 10), srodekKomorki(4, 11));
    ASSERT_EQ(przesuniety.count(), 1);
    EXPECT_EQ(przesuniety.at(0).at(0).value<PlanerElement*>(), e);
    // The report tells where the item was before the move: first row, last row and position. 09:00
    // to 11:00 covers rows 9 and 10, because the end is exclusive.
    EXPECT_EQ(przesuniety.at(0).at(1).toInt(), 9);
    EXPECT_EQ(przesuniety.at(0).at(2).toInt(), 10);
    EXPECT_EQ(przesuniety.at(0).at(3).toInt(), 1);
    EXPECT_EQ(rozmiar.count(), 0);
    EXPECT_EQ(e->ItemPos, 4);
    EXPECT_EQ(e->ItemStartTime, QDateTime(kPierwszy.addDays(1), QTime(11, 0)));
    EXPECT_EQ(e->ItemEndTime, QDateTime(kPierwszy.addDays(1), QTime(13, 0)));
    EXPECT_EQ(e->ItemRealStartTime, e->ItemStartTime);

    planer.CofnijZmiane(e);
    EXPECT_EQ(e->ItemPos, 1);
    EXPECT_EQ(e->ItemStartTime, QDateTime(kPierwszy, QTime(9, 0)));
    EXPECT_EQ(e->ItemEndTime, QDateTime(kPierwszy, QTime(11, 0)));
    EXPECT_EQ(planer.ProstokatElementu(e), r);

    // A drop far below and right of the planner is clamped to the last rows and position, never lost.
    przeciagnij(QPoint(r.left() + 10, r.center().y()), QPoint(5000, 5000));
    ASSERT_EQ(przesuniety.count(), 2);
    EXPECT_EQ(e->ItemPos, 5);
    // The rows end at 24:00, so a two-hour item can start no later than 22:00. Its end is written
    // as 00:00 of the next day, here Wednesday.
    EXPECT_EQ(e->ItemStartTime, QDateTime(kPierwszy.addDays(1), QTime(22, 0)));
    EXPECT_EQ(e->ItemEndTime, QDateTime(kPierwszy.addDays(2), QTime(0, 0)));

    // The bottom edge: one row longer; the undo returns to the dropped place.
    planer.UstawGornyWiersz(7);
    // Takes back the clamped drop, so the item is on position 1 from 09:00 to 11:00 again and the
    // resize starts from there.
    planer.CofnijZmiane(e);
    const QRect r2 = planer.ProstokatElementu(e);
    // r2.bottom() is the last pixel of row 10, and the pixel above it lies in the bottom edge
    // zone. 24 pixels below r2.bottom() is the last pixel of row 11, and the item is stretched to
    // the end of that row, 12:00.
    przeciagnij(QPoint(r2.left() + 10, r2.bottom() - 1), QPoint(r2.left() + 10, r2.bottom() + 24));
    ASSERT_EQ(rozmiar.count(), 1);
    EXPECT_EQ(rozmiar.at(0).at(1).toInt(), 9);
    EXPECT_EQ(rozmiar.at(0).at(2).toInt(), 10);
    EXPECT_EQ(e->ItemEndTime, QDateTime(kPierwszy, QTime(12, 0)));
    planer.CofnijZmiane(e);
    EXPECT_EQ(e->ItemEndTime, QDateTime(kPierwszy, QTime(11, 0)));
}

TEST_F(Okno, FixedItemsStayPut)
{
    QSignalSpy przesuniety(&planer, &Planer::ElementPrzesuniety);
    QSignalSpy rozmiar(&planer, &Planer::ElementZmienionyRozmiar);
    e->FixedPos = true;
    e->FixedSize = true;
    planer.Aktualizuj();
    const QRect r = planer.ProstokatElementu(e);
    // Grabbed in its first row (9:00) and dropped two rows lower on the next day's second station.
    przeciagnij(QPoint(r.left() + 10, r.top() + 10), srodekKomorki(4, 11));
    // On a free item these two drags would pull the bottom and the top edge by two rows. With the
    // size fixed the edges count as the item's body, and FixedPos then keeps the body from being
    // moved, so this outcome needs both flags.
    przeciagnij(QPoint(r.left() + 10, r.bottom() - 1), QPoint(r.left() + 10, r.bottom() + 48));
    przeciagnij(QPoint(r.left() + 10, r.top()), QPoint(r.left() + 10, r.top() - 48));
    EXPECT_EQ(przesuniety.count(), 0);
    EXPECT_EQ(rozmiar.count(), 0);
    EXPECT_EQ(e->ItemPos, 1);
    EXPECT_EQ(e->ItemStartTime, QDateTime(kPierwszy, QTime(9, 0)));
    EXPECT_EQ(e->ItemEndTime, QDateTime(kPierwszy, QTime(11, 0)));
}

TEST_F(Okno, DeleteButton)
{
    QSignalSpy usun(&planer, &Planer::ElementUsun);
    QSignalSpy dwuklik(&planer, &Planer::ElementDwuklik);
    // ProstokatUsun works from the item's rectangle alone, not from DeleteButton, so b still marks
    // the same place after the button has been switched off below.
    const QRect b = PlanerGeometria::ProstokatUsun(planer.ProstokatElementu(e));
    ASSERT_FALSE(b.isEmpty());
    QTest::mouseClick(planer.viewport(), Qt::LeftButton, {}, b.center());
    ASSERT_EQ(usun.count(), 1);
    EXPECT_EQ(usun.at(0).at(0).value<PlanerElement*>(), e);
    // Without the button the same point is the item's body.
    e->DeleteButton = false;
    planer.Aktualizuj();
    dwuklikMysza(b.center());
    EXPECT_EQ(usun.count(), 1);
    ASSERT_EQ(dwuklik.count(), 1);
    EXPECT_EQ(dwuklik.at(0).at(0).value<PlanerElement*>(), e);
}

TEST_F(Okno, PrePopupHookRunsBeforeTheMenu)
{
    QMenu menu;
    menu.addAction(QStringLiteral("Usuń ..."));
    planer.UstawMenu(&menu);
    // Each entry holds the item given to the hook and whether the menu was already visible at that
    // moment. A listener can adjust the menu here before it opens, so the second value has to be
    // false.
    std::vector<std::pair<PlanerElement*, bool>> wywolania;
    QObject::connect(&planer, &Planer::PrzedMenu,
                     [&](PlanerElement* x) { wywolania.emplace_back(x, menu.isVisible()); });
    const QPoint p = planer.ProstokatElementu(e).center();
    QContextMenuEvent ev(QContextMenuEvent::Mouse, p, planer.viewport()->mapToGlobal(p));
    QApplication::sendEvent(planer.viewport(), &ev);
    ASSERT_EQ(wywolania.size(), 1u);
    EXPECT_EQ(wywolania[0].first, e);
    EXPECT_FALSE(wywolania[0].second);
    // The menu is up although sendEvent has returned, so it must be opened without blocking; a
    // blocking menu would hold the test at that call.
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(planer.JedynyZaznaczony(), e);
    menu.hide();

    // On a cell: no item, and the cell becomes the selection.
    const QPoint k = srodekKomorki(5, 15);
    QContextMenuEvent ev2(QContextMenuEvent::Mouse, k, planer.viewport()->mapToGlobal(k));
    QApplication::sendEvent(planer.viewport(), &ev2);
    ASSERT_EQ(wywolania.size(), 2u);
    // A null pointer tells the listener that a cell was clicked. The selection the first right
    // click gave to e is dropped as well.
    EXPECT_EQ(wywolania[1].first, nullptr);
    EXPECT_EQ(planer.ZaznaczonaPozycja(), 5);
    EXPECT_EQ(planer.ZaznaczenieOd(), 15);
    EXPECT_EQ(planer.JedynyZaznaczony(), nullptr);
    menu.hide();
}

TEST_F(Okno, ToolTipAsksForTheBalloonText)
{
    std::vector<PlanerElement*> pytania;
    QString widziany;
    // The text arrives by reference, already filled with the item's own, so a listener can extend
    // or replace it. That needs a direct connection, as a queued call could not change the
    // caller's string.
    QObject::connect(&planer, &Planer::Dymek, [&](PlanerElement* x, QString& tekst) {
        pytania.push_back(x);
        widziany = tekst;
        tekst += QStringLiteral("\r\nPoradnia Główna");
    });
    const QPoint p = planer.ProstokatElementu(e).center();
    QHelpEvent ev(QEvent::ToolTip, p, planer.viewport()->mapToGlobal(p));
    QApplication::sendEvent(planer.viewport(), &ev);
    ASSERT_EQ(pytania.size(), 1u);
    EXPECT_EQ(pytania[0], e);
    EXPECT_EQ(widziany, QStringLiteral("Kowalski"));
    // Over a cell nobody is asked.
    const QPoint k = srodekKomorki(0, 8);
    QHelpEvent ev2(QEvent::ToolTip, k, planer.viewport()->mapToGlobal(k));
    QApplication::sendEvent(planer.viewport(), &ev2);
    EXPECT_EQ(pytania.size(), 1u);
}

TEST_F(Okno, ItemSelectionWithCtrl)
{
    PlanerElement* drugi = dodaj(4, 8, 9, QStringLiteral("Nowak"));
    const QPoint a = planer.ProstokatElementu(e).center();
    const QPoint b = planer.ProstokatElementu(drugi).center();
    QTest::mouseClick(planer.viewport(), Qt::LeftButton, {}, a);
    EXPECT_EQ(planer.JedynyZaznaczony(), e);
    // Ctrl toggles one item and leaves the others, so this click gives two selected items and the
    // next one takes e out again. JedynyZaznaczony is null for two items as well as for none.
    QTest::mouseClick(planer.viewport(), Qt::LeftButton, Qt::ControlModifier, b);
    EXPECT_EQ(planer.JedynyZaznaczony(), nullptr);
    EXPECT_EQ(planer.Zaznaczone().size(), 2);
    QTest::mouseClick(planer.viewport(), Qt::LeftButton, Qt::ControlModifier, a);
    EXPECT_EQ(planer.JedynyZaznaczony(), drugi);
    // A click on a cell clears the item selection.
    QTest::mouseClick(planer.viewport(), Qt::LeftButton, {}, srodekKomorki(0, 14));
    EXPECT_TRUE(planer.Zaznaczone().isEmpty());
}

TEST_F(Okno, InPlaceEditingOnlyWhenNotReadOnly)
{
    const QRect r = planer.ProstokatElementu(e);
    const QPoint tytul(r.left() + 20, r.top() + 8);
    for (bool tylkoOdczyt : {true, false}) {
        SCOPED_TRACE(tylkoOdczyt);
        e->ReadOnly = tylkoOdczyt;
        // Clears the item selection, so both rounds start alike: the first click on the title
        // selects the item, and the second opens the editor if the item allows it.
        QTest::mouseClick(planer.viewport(), Qt::LeftButton, {}, srodekKomorki(0, 14));
        QTest::mouseClick(planer.viewport(), Qt::LeftButton, {}, tytul);
        QTest::mouseClick(planer.viewport(), Qt::LeftButton, {}, tytul);
        auto* ed = planer.viewport()->findChild<QLineEdit*>(QStringLiteral("PlanerEdytorTytulu"));
        if (tylkoOdczyt) {
            EXPECT_EQ(ed, nullptr);
            continue;
        }
        ASSERT_NE(ed, nullptr);
        ed->setText(QStringLiteral("Źdźbło Łucja"));
        QTest::keyClick(ed, Qt::Key_Return);
        EXPECT_EQ(e->CaptionText, QStringLiteral("Źdźbło Łucja"));
    }
}

TEST_F(Okno, OwnedDataGoesWithTheItem)
{
    struct Dane : PlanerDane {
        explicit Dane(int& l) : licznik(l) {}
        ~Dane() override { ++licznik; }
        int& licznik;
    };
    int zniszczone = 0;
    e->Obiekt = std::make_unique<Dane>(zniszczone);
    dodaj(2, 8, 9, QStringLiteral("b"))->Obiekt = std::make_unique<Dane>(zniszczone);
    dodaj(2, 10, 11, QStringLiteral("c"))->Obiekt = std::make_unique<Dane>(zniszczone);
    EXPECT_TRUE(planer.UsunElement(e));
    EXPECT_EQ(zniszczone, 1);
    EXPECT_FALSE(planer.UsunElement(e));
    EXPECT_EQ(planer.LiczbaElementow(), 2);
    // Has to happen before the body ends: each Dane writes to zniszczone in its destructor, and
    // planer, a member of the fixture, outlives that local.
    planer.UsunElementy();
    EXPECT_EQ(zniszczone, 3);
    EXPECT_EQ(planer.LiczbaElementow(), 0);
}

TEST_F(Okno, CellColoursInOneUpdate)
{
    planer.UstawWiersze(5, 0, 287);
    planer.UstawPozycje(40, 1);
    int rysowania = 0;
    // Counts Paint events on their way to the viewport. Returning false lets them through, so the
    // painting itself is unchanged.
    struct Licznik : QObject {
        int& n;
        explicit Licznik(int& x) : n(x) {}
        bool eventFilter(QObject*, QEvent* ev) override
        {
            if (ev->type() == QEvent::Paint)
                ++n;
            return false;
        }
    } licznik(rysowania);
    planer.viewport()->installEventFilter(&licznik);
    QApplication::processEvents();
    rysowania = 0;
    planer.BeginUpdate();
    planer.WyczyscKolory();
    for (int poz = 0; poz < 40; ++poz)
        for (int r = 0; r < 288; ++r)
            planer.UstawKolorKomorki(poz, r, (poz + r) % 2 ? 0xDEDEDE : clWhite);
    QApplication::processEvents();
    EXPECT_EQ(rysowania, 0);  // nothing painted while the update is open
    planer.EndUpdate();
    // repaint() draws at once instead of waiting for the event loop, so the 40 * 288 = 11520
    // colour changes are shown by a single paint.
    planer.repaint();
    EXPECT_EQ(rysowania, 1);
    EXPECT_EQ(planer.KolorKomorki(3, 100), TColor(0xDEDEDE));
    EXPECT_EQ(planer.KolorKomorki(40, 0), clNone);
    planer.WyczyscKolory();
    EXPECT_EQ(planer.KolorKomorki(3, 100), clNone);
    planer.viewport()->removeEventFilter(&licznik);
}

// The sample for the look: one station over a week and three stations over one day.
TEST(PlanerWyglad, SamplePicture)
{
    const QByteArray plik = qgetenv("MIR_PLANER_PNG");
    QWidget okno;
    okno.resize(1600, 620);
    auto* tydzien = new Planer(&okno);
    auto* dzien = new Planer(&okno);
    tydzien->setGeometry(0, 0, 880, 620);
    dzien->setGeometry(890, 0, 710, 620);
    const QDate dzis(2026, 12, 14);
    const QStringList dni{QStringLiteral("pon."), QStringLiteral("wt."), QStringLiteral("śr."), QStringLiteral("czw."),
                          QStringLiteral("pt."), QStringLiteral("sob."), QStringLiteral("niedz.")};
    auto wypelnij = [&](Planer* p, int pozycje, int grupa, std::function<QDate(int)> dzienPozycji) {
        p->BeginUpdate();
        p->UstawPozycje(pozycje, grupa);
        p->UstawWiersze(15, 28, 71);
        p->UstawWysokoscWiersza(18, 1.4);
        p->UstawDzienPozycji(dzienPozycji);
        for (int poz = 0; poz < pozycje; ++poz) {
            const QDate d = dzienPozycji(poz);
            for (int r = 28; r <= 71; ++r) {
                // Work is 08:00 to 16:00, rows 32 to 63, on Monday to Friday, and position 2 stops
                // at row 48, 12:00. Outside work the order of the conditions decides: a weekend
                // colour replaces the grey, and the colour for dzis, tested last, replaces either.
                const bool praca = r >= 32 && r < 64 && d.dayOfWeek() < 6 && !(poz == 2 && r >= 48);
                TColor k = praca ? clWhite : 0xDEDEDE;
                if (!praca && d.dayOfWeek() == 6)
                    k = 0xCECEFF;
                if (!praca && d.dayOfWeek() == 7)
                    k = 0x9191FF;
                if (!praca && d == dzis)
                    k = 0xB9FFB9;
                p->UstawKolorKomorki(poz, r, k);
            }
        }
        p->EndUpdate();
        p->UstawGornyWiersz(30);
    };
    auto element = [](Planer* p, int poz, QDate d, QTime od, QTime doG, const QString& tytul, const QStringList& tekst,
                      TColor kolor) {
        PlanerElement* e = p->DodajElement();
        e->ItemPos = poz;
        e->ItemStartTime = e->ItemRealStartTime = QDateTime(d, od);
        e->ItemEndTime = e->ItemRealEndTime = QDateTime(d, doG);
        e->CaptionText = e->Hint = tytul;
        e->Text = tekst;
        e->Color = e->ColorTo = e->SelectColor = e->SelectColorTo = kolor;
        e->TrackVisible = true;
        e->TrackColor = e->TrackSelectColor = 0xD7FFFF;
        return e;
    };

    wypelnij(tydzien, 7, 1, [&](int p) { return dzis.addDays(p); });
    for (int i = 0; i < 7; ++i) {
        // In the week each group is a single position, so the group caption takes the date and the
        // position caption the weekday with its distance from the first day, as in "wt. +1".
        tydzien->UstawNaglowekGrupy(i, QLocale(QLocale::Polish).toString(dzis.addDays(i), QStringLiteral("dd MMM yy")));
        tydzien->UstawNaglowekPozycji(i, dni[i] + (i ? QStringLiteral(" +%1").arg(i) : QString()));
    }
    element(tydzien, 0, dzis, QTime(8, 0), QTime(9, 0), QStringLiteral("Żółkiewska Łucja"),
            {QStringLiteral("Konsultacja"), QStringLiteral("pierwsza wizyta")}, 0xFF0000)
        ->TrackColor = 0xFF0000;
    // Overlaps both the item before it, 08:00-09:00, and the one after it, 09:30-10:30, which do
    // not overlap each other. Such a chain needs two lanes, not three.
    element(tydzien, 0, dzis, QTime(8, 30), QTime(10, 0), QStringLiteral("Wiśniewski Józef"),
            {QStringLiteral("Kontrola po zabiegu")}, 0x00FF80);
    element(tydzien, 0, dzis, QTime(9, 30), QTime(10, 30), QStringLiteral("Dąbrowska Ściborka"),
            {QStringLiteral("USG jamy brzusznej")}, 0xC8C8C8)
        ->Attachement = QStringLiteral("a");
    PlanerElement* grupa = element(tydzien, 2, dzis.addDays(2), QTime(10, 0), QTime(12, 0), QStringLiteral("3 / 10   (7)"),
                                   {QStringLiteral("Gimnastyka korekcyjna")}, 0x80FFFF);
    grupa->CompletionDisplay = PlanerElement::Postep::Poziomy;
    grupa->Completion = 30;
    // The item ends at 07:45 and wypelnij has put row 30, 07:30, on top, so just its last quarter
    // of an hour is in view.
    element(tydzien, 5, dzis.addDays(5), QTime(7, 0), QTime(7, 45), QStringLiteral("Blokada: urlop"), {}, 0xC8C8C8);
    tydzien->ZaznaczElement(tydzien->Element(1));

    const QStringList stanowiska{QStringLiteral("Gabinet źródłowy"), QStringLiteral("Pracownia Łódź"),
                                 QStringLiteral("Rehabilitacja")};
    wypelnij(dzien, 3, 3, [&](int) { return dzis; });
    dzien->UstawNaglowekGrupy(0, QStringLiteral("(pon.) 14 gru 2026"));
    for (int i = 0; i < 3; ++i)
        dzien->UstawNaglowekPozycji(i, stanowiska[i]);
    element(dzien, 0, dzis, QTime(8, 0), QTime(8, 45), QStringLiteral("Szczęsna Małgorzata"),
            {QStringLiteral("Wizyta kontrolna")}, 0xFF0000);
    element(dzien, 0, dzis, QTime(8, 0), QTime(8, 45), QStringLiteral("Gęślarz Źdźisław"), {QStringLiteral("Porada")},
            0xFFFF80);
    PlanerElement* g2 = element(dzien, 2, dzis, QTime(9, 0), QTime(11, 0), QStringLiteral("8 / 8   (0)"),
                                {QStringLiteral("Ćwiczenia w grupie")}, 0x80FFFF);
    g2->CompletionDisplay = PlanerElement::Postep::Poziomy;
    g2->Completion = 100;
    element(dzien, 1, dzis, QTime(12, 0), QTime(12, 0), QStringLiteral("Notatka"), {}, 0xC8C8C8);
    element(dzien, 1, dzis, QTime(13, 0), QTime(14, 15), QStringLiteral("Żółtowska-Ćwik Łucja"),
            {QStringLiteral("Badanie wysiłkowe"), QStringLiteral("Zgłosić się na czczo")}, 0xFFFF80)
        ->Attachement = QStringLiteral("a");
    // Rows 40 to 42 are 10:00 to 10:45, a stretch without items at position 1, so the selected
    // cells stay uncovered.
    dzien->UstawZaznaczenie(1, 40, 42);

    okno.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
    const QImage obraz = okno.grab().toImage();
    EXPECT_FALSE(obraz.isNull());
    // The shaded cells show their colours, converted from the Windows byte order.
    const QPoint sobota(tydzien->Geometria().LewaPozycji(5) + 5, tydzien->Geometria().GoraWiersza(40) + 5);
    // 0xCECEFF holds red in its lowest byte, so it has to come out as red FF, green CE and blue
    // CE. Without the conversion the cell would look blue.
    EXPECT_EQ(tydzien->viewport()->grab().toImage().pixelColor(sobota), QColor(0xFF, 0xCE, 0xCE));
    if (!plik.isEmpty()) {
        ASSERT_TRUE(obraz.save(QString::fromLocal8Bit(plik), "PNG"));
    }
}

}  // namespace
