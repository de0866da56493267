// MIR_BEZ_JEDNOSTKI: compiled alone, so that the batches of its neighbours, whose file-local names clash, stay as they were.
// Where a page ends inside a report row taller than a page whose cells' lines never line up (paddings half a pixel
// apart, lines of two sizes): at the top of the first line that would reach below the page's body, every line
// whole on the page where it begins; a line ending at the page's end stays on it; a line taller than a page is cut
// where the page ends, and the cutting moves on. Each case is cut on a sheet of its own height.
#include <gtest/gtest.h>

#include "common/LimitCzasu.h"
#include "print/Paginacja.h"
#include "print/StylWydruku.h"
#include "print/TFormCreateWydruk.h"
#include "print/TabelaRaportu.h"
#include "print/WyjscieWydruku.h"

#include <algorithm>
#include <chrono>
#include <functional>

using mir::druk::Miejsce;
using mir::druk::TabelaRaportu;
using mir::druk::UkladStron;

namespace {

using Linia = std::pair<double, double>;

class KoniecStronyWWysokimWierszu : public ::testing::Test {
protected:
    static void SetUpTestSuite() { mir::druk::ZarejestrujCzcionki(); }

    /// A report table of one row: a number, then a cell of `liniiA` lines in text style 10 with a padding of 2,
    /// and one of `liniiB` lines in style 0 with a padding of 2.5, so that no line of the one ends where one of the
    /// other does. The row's lines in the body's coordinates, sorted by their tops, once `u` is cut.
    TabelaRaportu* Zbuduj(int liniiA, int liniiB)
    {
        forma.WyczyscDokument();
        const Miejsce cialo(&forma.RichViewEdit1);
        const mir::druk::KrawedzKomorki linia{1.0, Qt::black, QTextFrameFormat::BorderStyle_Solid};
        TabelaRaportu* t = TFormCreateWydruk::DodajTabeleRaportu(cialo, 1, {30, 300, 300}, mir::druk::WygladKomorek{linia, 2});
        TFormCreateWydruk::DodajTekst(Miejsce(t, 0, 0), QStringLiteral("1"), 10, 3);
        const struct {
            int linii, styl;
            double margines;
        } kolumny[] = {{liniiA, 10, 2}, {liniiB, 0, 2.5}};
        for (int k = 0; k < 2; ++k) {
            t->UstawKrawedzie(0, k + 1, linia, kolumny[k].margines);
            QStringList linie;
            for (int i = 1; i <= kolumny[k].linii; ++i)
                linie << QStringLiteral("%1 transakcja 12-01-2026").arg(i);
            TFormCreateWydruk::DodajLinie(Miejsce(t, 0, k + 1), linie.join(QLatin1Char('\n')), kolumny[k].styl, 6, 6);
        }
        TFormCreateWydruk::DodajTekst(cialo, QStringLiteral("Koniec zestawienia"), 0, 0);
        TFormCreateWydruk::Formatuj(forma.RichViewEdit1, forma.SzerokoscTekstu());
        return t;
    }

    /// The lines of the row's cells in the body's coordinates once `u` is cut: the number's, those of the first
    /// tall cell, those of the second.
    struct Linie {
        std::vector<Linia> wszystkie;  ///< sorted by their tops
        std::vector<Linia> a, b;
    };
    static Linie LinieWiersza(const TabelaRaportu& t, const UkladStron& u, int liniiA)
    {
        std::vector<Linia> linie = t.LinieWiersza(0);
        const double gora = u.Tabele->front().Gora;
        for (auto& [g, d] : linie) {
            g += gora;
            d += gora;
        }
        Linie wynik;
        wynik.a.assign(linie.begin() + 1, linie.begin() + 1 + liniiA);
        wynik.b.assign(linie.begin() + 1 + liniiA, linie.end());
        std::sort(linie.begin(), linie.end());
        wynik.wszystkie = std::move(linie);
        return wynik;
    }

    /// The pages of the body on a sheet `wysokosc` px high without top and bottom margins (the sheet's width and
    /// side margins as the form's, so the row is laid out alike), under a time limit: a cut that does not move on
    /// never ends.
    UkladStron Potnij(double wysokosc)
    {
        const mir::druk::DokumentDoDruku d = mir::druk::DokumentFormy(forma);
        const QSizeF a4 = mir::druk::RozmiarStronyPx(d.Strona);
        const QMarginsF m = mir::druk::MarginesyPx(d.Strona);
        const wspolne::LimitCzasu limit(std::chrono::seconds(60), "cutting the pages");
        return mir::druk::Paginuj(*d.Tresc, nullptr, QSizeF(a4.width(), wysokosc), QMarginsF(m.left(), 0, m.right(), 0));
    }

    TFormCreateWydruk forma;
};

// A sheet as high as the body of the form's A4; one whose page ends inside the last line of the first cell that
// stands beside the second's lines; one as high as a line of the first cell reaches down while a line of the second
// begins within it and ends below it; one lower than a line.
TEST_F(KoniecStronyWWysokimWierszu, StronaKonczySieNaGorzeLiniiKtoraBySiegnelaNizej)
{
    const struct {
        const char* nazwa;
        int liniiA, liniiB;
        // The sheet's height from the row's lines as cut on the form's sheet; none for that sheet.
        std::function<double(const Linie&, const std::function<UkladStron(double)>&)> wysokosc;
    } przypadki[] = {
        {"two tall cells of 265 and 225 lines", 265, 225, nullptr},
        {"two tall cells of 265 and 222 lines, a page ending inside the last line beside the other cell's",
         265, 222,
         [](const Linie& l, const std::function<UkladStron(double)>& potnij) {
             // The line of the longer cell beside the shorter one's end: the last of the lines side by side. A sheet
             // whose page, cut where that line begins, would otherwise end inside it, below the shorter cell's end.
             const bool krotszaB = l.b.back().second < l.a.back().second;
             const std::vector<Linia>& dluzsza = krotszaB ? l.a : l.b;
             const double koniec = (krotszaB ? l.b : l.a).back().second;
             const auto ostatnia =
                 std::find_if(dluzsza.begin(), dluzsza.end(), [&](const Linia& a) { return a.second >= koniec; });
             // Begun below the shorter cell's last line, it is the last of them by its top too.
             if (ostatnia == dluzsza.end() || ostatnia->first <= (krotszaB ? l.b : l.a).back().first
                 || ostatnia->first > koniec - 0.5) {
                 ADD_FAILURE() << "no line of the longer cell beside the shorter one's end, begun below its last line";
                 return 0.0;
             }
             for (double h = 300; h < 2000; h += 3.7) {
                 const UkladStron u = potnij(h);
                 for (int s = 2; s <= u.LiczbaStron; ++s) {
                     const double koniecStrony = u.GoraWycinka(s - 1) + h;
                     if (std::abs(u.GoraWycinka(s) - ostatnia->first) < 0.01 && koniecStrony > koniec + 0.5
                         && koniecStrony > ostatnia->first + 0.5 && koniecStrony < ostatnia->second - 0.5)
                         return h;
                 }
             }
             ADD_FAILURE() << "no sheet ends a page inside that line";
             return 0.0;
         }},
        {"a line ending just at the page's end", 120, 100,
         [](const Linie& l, const std::function<UkladStron(double)>&) {
             for (size_t i = 10; i + 1 < l.a.size(); ++i) {
                 const Linia& a = l.a[i];
                 for (const Linia& b : l.b)
                     if (b.first > a.first + 0.5 && b.first < a.second - 0.5 && b.second > a.second + 0.5)
                         return a.second - 0.005;
             }
             ADD_FAILURE() << "no line of the second cell begins inside one of the first and ends below it";
             return 0.0;
         }},
        {"lines taller than a page", 40, 30, [](const Linie&, const std::function<UkladStron(double)>&) { return 9.0; }},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        const TabelaRaportu* t = Zbuduj(p.liniiA, p.liniiB);
        const mir::druk::DokumentDoDruku d = mir::druk::DokumentFormy(forma);
        double wysokosc = mir::druk::RozmiarStronyPx(d.Strona).height() - mir::druk::MarginesyPx(d.Strona).top()
                          - mir::druk::MarginesyPx(d.Strona).bottom();
        if (p.wysokosc) {
            const UkladStron wzor = Potnij(wysokosc);
            ASSERT_TRUE(wzor.Tabele);
            wysokosc = p.wysokosc(LinieWiersza(*t, wzor, p.liniiA), [this](double h) { return Potnij(h); });
        }
        const UkladStron u = Potnij(wysokosc);
        ASSERT_TRUE(u.Tabele);
        ASSERT_NEAR(u.WysokoscWycinka, wysokosc, 1e-9);
        const Linie linie = LinieWiersza(*t, u, p.liniiA);
        ASSERT_EQ(linie.a.size(), size_t(p.liniiA));
        const double goraWiersza = u.Tabele->front().Gora;
        ASSERT_GT(u.Tabele->front().Wiersze.back(), wysokosc) << "the row is not taller than a page";
        // Down to where the shorter cell's lines end, lines of both cells stand side by side.
        const double obokDo = std::min(linie.a.back().second, linie.b.back().second);
        ASSERT_GE(u.LiczbaStron, 2);
        const double h = u.WysokoscWycinka;
        for (int s = 1; s < u.LiczbaStron; ++s) {
            const double od = u.GoraWycinka(s), doKonca = od + h, nastepna = u.GoraWycinka(s + 1);
            ASSERT_GT(nastepna, od + 0.001) << "page " << s << " does not move on";
            ASSERT_LE(nastepna, doKonca + 0.01) << "page " << s << " holds more than a page";
            if (doKonca <= goraWiersza || doKonca >= obokDo)
                continue;
            // The page ends inside the lines side by side: at the top of the first line, of those not begun above
            // the page, that reaches below its end; where it ends when that line begins at its top (taller than it).
            const auto pierwsza = std::find_if(linie.wszystkie.begin(), linie.wszystkie.end(), [&](const Linia& l) {
                return l.first >= od - 0.01 && l.second > doKonca + 0.01;
            });
            ASSERT_NE(pierwsza, linie.wszystkie.end()) << "page " << s;
            const double koniec = pierwsza->first > od + 0.01 ? std::min(pierwsza->first, doKonca) : doKonca;
            EXPECT_NEAR(nastepna, koniec, 0.001) << "page " << s << " from " << od;
        }
        // Every line not taller than a page lies whole in the body of the page where it begins.
        for (const Linia& l : linie.wszystkie) {
            if (l.second - l.first > h)
                continue;
            const int s = u.StronaPunktu(l.first + 0.001);
            EXPECT_LE(l.second, u.GoraWycinka(s) + h + 0.01)
                << "the line at " << l.first << "-" << l.second << " reaches below the body of page " << s;
        }
    }
}

}  // namespace
