// The text box: what it asks of the canvas in every placement, and what it leaves on a real page bitmap.
#include "reports/formularze/PlotnoNagrywajace.h"

#include "print/WydrukTestPomoc.h"

#include "print/StylWydruku.h"
#include "reports/FormularzeUrzedowe.h"
#include "data/stanowiska/Stanowiska.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>

#include <map>

#include <gtest/gtest.h>

namespace formularze_test {
namespace {

using mir::raporty::CzcionkaPolaFormularza;
using mir::raporty::PlotnoObrazu;
using mir::raporty::RysujTekst;
using mir::raporty::RysujTekstPogrubiony;

class PoleTekstowe : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(mir::druk::ZarejestrujCzcionki()); }
    static int Szer(const QString& t, int lh, bool bold = false)
    {
        return QFontMetrics(CzcionkaPolaFormularza(lh, bold)).horizontalAdvance(t);
    }
    PlotnoNagrywajace p;
};

// Points are 0.7 of the line height, truncated, then set in pixels at 96 dpi: what the page gets no matter
// the screen.
TEST_F(PoleTekstowe, RozmiarCzcionkiZWysokosciLinii)
{
    const struct {
        int lh, piksele;
    } przypadki[] = {{30, 28}, {35, 32}, {40, 37}, {44, 40}, {45, 41}, {59, 55}, {60, 56}, {89, 83}, {307, 285}};
    for (const auto& c : przypadki) {
        const QFont f = CzcionkaPolaFormularza(c.lh, false);
        EXPECT_EQ(f.pixelSize(), c.piksele) << c.lh;
        EXPECT_EQ(f.family(), QStringLiteral("Tahoma"));
        EXPECT_EQ(QFontInfo(f).family(), QStringLiteral("Tahoma"));
    }
}

TEST_F(PoleTekstowe, UlozenieJednejLinii)
{
    const QString t = QStringLiteral("Żółć gęślą");
    const QString T = QStringLiteral("ŻÓŁĆ GĘŚLĄ");
    const int w = Szer(T, 60);
    const struct {
        int szerokosc;
        bool wielkie;
        QVector<Wpis> oczekiwane;
    } przypadki[] = {
        {-1, true, {{'t', T, 500, 700, 56, false, {}}}},
        {-1, false, {{'t', t, 500, 700, 56, false, {}}}},
        {-2, true, {{'t', T, 500 - w / 2, 700, 56, false, {}}}},
        {-3, true, {{'t', T, 500 - w, 700, 56, false, {}}}},
        {-4, true, {}},
        {-100, true, {}},
    };
    for (const auto& c : przypadki) {
        p.wpisy.clear();
        RysujTekst(p, 500, 700, c.szerokosc, 60, t, false, 1, c.wielkie, false, false);
        EXPECT_EQ(p.wpisy, c.oczekiwane) << c.szerokosc;
    }
}

TEST_F(PoleTekstowe, DoPrawejKonczySieNaX)
{
    for (const QString& t : {QStringLiteral("1"), QStringLiteral("Kraków"), QStringLiteral("Szczebrzeszyn Wielkie")}) {
        p.wpisy.clear();
        RysujTekst(p, 1963, 274, -3, 50, t, false, 1, false, false, false);
        ASSERT_EQ(p.wpisy.size(), 1);
        EXPECT_EQ(p.wpisy[0].x + Szer(t, 50), 1963) << t.toStdString();
    }
}

TEST_F(PoleTekstowe, GrzebienJedenZnakNaKomorke)
{
    const QString pesel = QStringLiteral("75113012345");
    RysujTekst(p, 291, 1567, 61, 59, pesel, false, 1, true, false, false);
    ASSERT_EQ(p.wpisy.size(), 11);
    for (int i = 0; i < 11; ++i) {
        const QString c = pesel.mid(i, 1);
        const int szer = Szer(c, 59);
        ASSERT_LT(szer, 61);
        EXPECT_EQ(p.wpisy[i], (Wpis{'t', c, 291 + 61 * i + (61 - szer) / 2, 1567, 55, false, {}})) << i;
    }
    // A character wider than its cell starts at the cell's edge and runs into the next; a space takes a cell.
    p.wpisy.clear();
    RysujTekstPogrubiony(p, 100, 50, 10, 60, QStringLiteral("w w"), false, 1, true, false);
    ASSERT_GT(Szer(QStringLiteral("W"), 60, true), 10);
    EXPECT_EQ(p.wpisy, (QVector<Wpis>{{'t', QStringLiteral("W"), 100, 50, 56, true, {}},
                                      {'t', QStringLiteral(" "), 110, 50, 56, true, {}},
                                      {'t', QStringLiteral("W"), 120, 50, 56, true, {}}}));
    // No limit on the number of cells.
    p.wpisy.clear();
    RysujTekst(p, 0, 0, 40, 50, QString(60, QLatin1Char('1')), false, 1, true, false, false);
    EXPECT_EQ(p.wpisy.size(), 60);
}

TEST_F(PoleTekstowe, WieleLiniiBezWielkichIPogrubienZCieciemPolLiniiNizej)
{
    const QString memo = QStringLiteral("pierwsza linia\r\ndruga łódź");
    RysujTekst(p, 200, 505, 2290, 45, memo, true, 11, true, false, true);
    EXPECT_EQ(p.wpisy, (QVector<Wpis>{{'z', QStringLiteral("pierwsza linia\ndruga łódź"), 200, 505, 41, false,
                                       QRect(QPoint(200, 505), QPoint(2289, 505 + 11 * 45 + 22 - 1))}}));
    // The white fill comes first and stops at the box's own bottom; an empty text only erases.
    p.wpisy.clear();
    RysujTekst(p, 420, 1154, 2245, 307, QString(), true, 1, false, true, false);
    EXPECT_EQ(p.wpisy, (QVector<Wpis>{{'w', QString(), 420, 1154, 0, false,
                                       QRect(QPoint(420, 1154), QPoint(2244, 1154 + 307 - 1))}}));
    p.wpisy.clear();
    RysujTekst(p, 460, 1624, 2245, 40, QStringLiteral("a"), true, 12, false, true, false);
    ASSERT_EQ(p.wpisy.size(), 2);
    EXPECT_EQ(p.wpisy[0].rodzaj, 'w');
    EXPECT_EQ(p.wpisy[0].prostokat.bottom() + 1, 1624 + 480);
    EXPECT_EQ(p.wpisy[1].prostokat.bottom() + 1, 1624 + 12 * 40 + 20);
}

// Pixels on a real page bitmap ------------------------------------------------------------------------------

QImage Strona()
{
    QImage i(mir::raporty::SzerokoscStronyFormularza, mir::raporty::WysokoscStronyFormularza, QImage::Format_RGB32);
    i.fill(Qt::white);
    return i;
}

bool Ciemny(const QImage& i, int x, int y)
{
    return qGray(i.pixel(x, y)) < 128;
}

/// The bounding box of the dark pixels within `obszar`.
QRect Ciemne(const QImage& i, const QRect& obszar)
{
    QRect r;
    for (int y = obszar.top(); y <= obszar.bottom(); ++y)
        for (int x = obszar.left(); x <= obszar.right(); ++x)
            if (Ciemny(i, x, y))
                r |= QRect(x, y, 1, 1);
    return r;
}

TEST_F(PoleTekstowe, PikseleNaStronie)
{
    QImage i = Strona();
    {
        QPainter painter(&i);
        PlotnoObrazu plotno(painter);
        RysujTekst(plotno, 300, 100, -1, 60, QStringLiteral("H"), false, 1, true, false, false);
        RysujTekst(plotno, 1000, 100, -2, 60, QStringLiteral("H"), false, 1, true, false, false);
        RysujTekst(plotno, 1963, 100, -3, 60, QStringLiteral("H"), false, 1, true, false, false);
        RysujTekstPogrubiony(plotno, 291, 400, 61, 59, QStringLiteral("88"), false, 1, true, false);
        RysujTekst(plotno, 500, 700, -4, 60, QStringLiteral("HHHH"), false, 1, true, false, false);
    }
    const QRect lewo = Ciemne(i, QRect(200, 50, 300, 150));
    const QRect srodek = Ciemne(i, QRect(900, 50, 200, 150));
    const QRect prawo = Ciemne(i, QRect(1850, 50, 200, 150));
    ASSERT_FALSE(lewo.isNull() || srodek.isNull() || prawo.isNull());
    // The line box's top is y: the cap stands below it, within the line height; the side bearings are small.
    for (const QRect& r : {lewo, srodek, prawo}) {
        EXPECT_GT(r.top(), 100);
        EXPECT_LT(r.bottom(), 160);
    }
    EXPECT_NEAR(lewo.left(), 300, 8);
    EXPECT_NEAR(srodek.center().x(), 1000, 3);
    EXPECT_NEAR(prawo.right(), 1963, 8);
    EXPECT_LE(prawo.right(), 1963);
    // Each comb digit stands centred in its cell, dark at the cell's centre line, clear of the cell's edges.
    for (int k = 0; k < 2; ++k) {
        const QRect komorka(291 + 61 * k, 400, 61, 59);
        const QRect cyfra = Ciemne(i, komorka);
        ASSERT_FALSE(cyfra.isNull()) << k;
        EXPECT_NEAR(cyfra.center().x(), komorka.center().x(), 3) << k;
        EXPECT_GT(cyfra.left(), komorka.left() + 5) << k;
        EXPECT_LT(cyfra.right(), komorka.right() - 5) << k;
        EXPECT_TRUE(Ciemny(i, komorka.center().x(), cyfra.top() + 1) || Ciemny(i, komorka.center().x(), cyfra.top() + 3))
            << k;
    }
    EXPECT_TRUE(Ciemne(i, QRect(400, 650, 600, 150)).isNull());
}

// A left-placed line ends before the page's right margin (5 mm of the 300-dpi page): one longer than the room
// after its box is narrowed and keeps its start; one that fits is drawn as it is.
TEST_F(PoleTekstowe, OdLewejNieWychodziPozaStrone)
{
    const QString przypomnienie = MirStanowiska().Miejscowosc(-1, QString());
    ASSERT_TRUE(przypomnienie.startsWith(QStringLiteral("[Wypełnij"))) << przypomnienie.toStdString();
    const int krawedz = mir::raporty::SzerokoscStronyFormularza - 59;
    const struct {
        const char* opis;
        QString tekst;
        int x;
        bool zwezony;
    } przypadki[] = {
        {"miejscowość", QStringLiteral("Gniezno"), 1800, false},
        {"przypomnienie w miejscu miejscowości", przypomnienie, 1800, true},
        {"przypomnienie od lewej strony", przypomnienie, 200, false},
        {"dłuższa niż miejsce od lewej", QStringLiteral("H").repeated(100), 300, true},
    };
    struct PlotnoCzcionek : PlotnoNagrywajace {
        QVector<QFont> czcionki;
        void Tekst(const QFont& f, int x, int y, const QString& t) override
        {
            czcionki << f;
            PlotnoNagrywajace::Tekst(f, x, y, t);
        }
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        PlotnoCzcionek plotno;
        RysujTekst(plotno, c.x, 282, -1, 40, c.tekst, false, 1, false, false, false);
        ASSERT_EQ(plotno.czcionki.size(), 1);
        const QFont& f = plotno.czcionki[0];
        EXPECT_EQ(plotno.wpisy[0], (Wpis{'t', c.tekst, c.x, 282, 37, false, {}}));
        const int koniec = c.x + QFontMetrics(f).horizontalAdvance(c.tekst);
        EXPECT_LE(koniec, krawedz);
        EXPECT_EQ(f.stretch() > 0 && f.stretch() < 100, c.zwezony) << f.stretch();
        if (c.zwezony) {
            EXPECT_GT(koniec, krawedz - 40) << "the room is used";
        }
    }

    // Drawn on the page as the disability certificate draws its locality without one set: dark pixels
    // reach towards the margin and none beyond it.
    QImage i = Strona();
    {
        QPainter painter(&i);
        PlotnoObrazu plotno(painter);
        mir::raporty::ZrodloPol z;
        z.Miejscowosc = przypomnienie;
        mir::raporty::RysujPolaStrony(plotno, mir::raporty::FormularzNiepelnosprawnosci().Strony.at(0), z);
    }
    const QRect linia = Ciemne(i, QRect(1700, 282, i.width() - 1700, 45));
    ASSERT_FALSE(linia.isNull());
    EXPECT_NEAR(linia.left(), 1800, 8);
    EXPECT_LE(linia.right(), krawedz);
    EXPECT_GT(linia.right(), krawedz - 60);
}

TEST_F(PoleTekstowe, WybielenieICiecieNaStronie)
{
    QImage i = Strona();
    i.fill(Qt::black);
    QString linie;
    for (int n = 0; n < 30; ++n)
        linie += QStringLiteral("HHHH\n");
    {
        QPainter painter(&i);
        PlotnoObrazu plotno(painter);
        RysujTekst(plotno, 420, 1154, 2245, 307, QString(), true, 1, false, true, false);
        RysujTekst(plotno, 460, 1624, 1000, 40, QString(), true, 12, false, true, false);
        painter.fillRect(QRect(460, 1624 + 480, 540, 200), Qt::white);
        RysujTekst(plotno, 460, 1624, 1000, 40, linie, true, 12, true, false, true);
    }
    EXPECT_FALSE(Ciemny(i, 420, 1154));
    EXPECT_FALSE(Ciemny(i, 2244, 1154 + 306));
    EXPECT_TRUE(Ciemny(i, 419, 1200));
    EXPECT_TRUE(Ciemny(i, 2245, 1200));
    EXPECT_TRUE(Ciemny(i, 1000, 1154 + 307));
    // The text runs on below the box for half a line, and no further.
    EXPECT_FALSE(Ciemne(i, QRect(460, 1624, 540, 480)).isNull());
    EXPECT_TRUE(Ciemne(i, QRect(460, 1624 + 480 + 20, 540, 180)).isNull());
}

// Where the words stand, read by poppler's pdftotext -bbox from the boxes drawn on a PDF page of the
// bitmap's 300-dpi pixels. The positions were measured on a Windows canvas: a line's baseline stands the
// font's Windows ascent below the box's top and lines follow at the Windows line height. Wine's Tahoma
// gives usWinAscent 2049 and usWinDescent 423 in its OS/2 table, 2048 units to the em.
TEST_F(PoleTekstowe, LiniaBazowaJakNaPlotnieWindows)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("pola.pdf"));
    const auto wznios = [](int piksele) { return qRound(2049.0 * piksele / 2048); };
    const auto linia = [&](int piksele) { return wznios(piksele) + qRound(423.0 * piksele / 2048); };
    // A word set at a known baseline in each size tells how far above its baseline pdftotext puts a word's top.
    const int wysokosci[] = {45, 59, 60};
    {
        QPdfWriter pisarz(pdf);
        pisarz.setResolution(300);
        pisarz.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&pisarz);
        for (int i = 0; i < 3; ++i) {
            painter.setFont(CzcionkaPolaFormularza(wysokosci[i], false));
            painter.drawText(QPointF(300, 3000 + 100 * i), QStringLiteral("Wzorzec%1").arg(wysokosci[i]));
        }
        PlotnoObrazu plotno(painter);
        RysujTekst(plotno, 300, 400, -1, 60, QStringLiteral("Kowalski"), false, 1, false, false, false);
        RysujTekst(plotno, 1200, 600, -2, 60, QStringLiteral("Środek"), false, 1, false, false, false);
        RysujTekstPogrubiony(plotno, 300, 800, 61, 59, QStringLiteral("7"), false, 1, true, false);
        RysujTekst(plotno, 300, 1000, 2000, 45, QStringLiteral("Pierwsza\nDruga\nTrzecia"), true, 5, false, false, false);
    }
    const QList<pomoc::Slowo> slowa = pomoc::SlowaPdf(pdf);
    const auto piksele = [](double punkty) { return punkty * 300 / 72; };
    std::map<int, double> nadLinia;  // line height -> px from a word's top to its baseline
    for (int i = 0; i < 3; ++i) {
        const pomoc::Slowo* w = pomoc::Znajdz(slowa, QStringLiteral("Wzorzec%1").arg(wysokosci[i]));
        ASSERT_NE(w, nullptr) << wysokosci[i];
        nadLinia[wysokosci[i]] = 3000 + 100 * i - piksele(w->y);
    }
    const struct {
        const char* opis;
        QString slowo;
        int wysokoscLinii, pikseli;
        double linia;  // where the canvas puts the baseline
    } przypadki[] = {
        {"one line", QStringLiteral("Kowalski"), 60, 56, 400.0 + wznios(56)},
        {"centred", QStringLiteral("Środek"), 60, 56, 600.0 + wznios(56)},
        {"comb", QStringLiteral("7"), 59, 55, 800.0 + wznios(55)},
        {"multi-line, first", QStringLiteral("Pierwsza"), 45, 41, 1000.0 + wznios(41)},
        {"multi-line, second", QStringLiteral("Druga"), 45, 41, 1000.0 + wznios(41) + linia(41)},
        {"multi-line, third", QStringLiteral("Trzecia"), 45, 41, 1000.0 + wznios(41) + 2 * linia(41)},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        ASSERT_EQ(CzcionkaPolaFormularza(c.wysokoscLinii, false).pixelSize(), c.pikseli);
        const pomoc::Slowo* w = pomoc::Znajdz(slowa, c.slowo);
        ASSERT_NE(w, nullptr) << c.slowo.toStdString();
        EXPECT_NEAR(piksele(w->y) + nadLinia[c.wysokoscLinii], c.linia, 1.0);
    }
    // The centred word's middle and the comb digit's middle stand where they were placed.
    const pomoc::Slowo* srodek = pomoc::Znajdz(slowa, QStringLiteral("Środek"));
    const pomoc::Slowo* cyfra = pomoc::Znajdz(slowa, QStringLiteral("7"));
    ASSERT_TRUE(srodek && cyfra);
    EXPECT_NEAR(piksele((srodek->x + srodek->prawa) / 2), 1200, 3);
    EXPECT_NEAR(piksele((cyfra->x + cyfra->prawa) / 2), 300 + 61 / 2.0, 3);
}

}  // namespace
}  // namespace formularze_test
