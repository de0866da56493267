// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
// A report of thousands of tables (the procedures report writes a table and a total per procedure name) grows
// into the preview in about the time it takes without the preview: a new table costs its own rows, not the whole
// body laid out and cut again; and the pages grown equal the whole report's.
#include <gtest/gtest.h>

#include "data/widgets/OknoPracy.h"
#include "print/MalowanieStron.h"
#include "print/StylWydruku.h"
#include "print/TFormCreateWydruk.h"
#include "print/TabelaRaportu.h"
#include "print/WyjscieWydruku.h"
#include "print/ui/TfrmPreview.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QTextCursor>

#include <cmath>
#include <ctime>
#include <functional>
#include <limits>
#include <optional>
#include <thread>

using mir::druk::Miejsce;
using mir::druk::TabelaRaportu;
using mir::druk::UkladStron;

namespace {

const mir::druk::KrawedzKomorki kLinia{1.0, Qt::black, QTextFrameFormat::BorderStyle_Solid};

/// A report of `czesci` parts as the procedures report writes them, in one edit block: the part's heading, its
/// table of a header row and `wierszy` rows, written whole, and its total. `poCzesci(n)` after part n; false
/// stops the report there.
void ZbudujRaport(TFormCreateWydruk& forma, int czesci, int wierszy, const std::function<bool(int)>& poCzesci)
{
    forma.WyczyscDokument();
    QTextCursor edycja(&forma.RichViewEdit1);
    edycja.beginEditBlock();
    const Miejsce cialo(&forma.RichViewEdit1);
    TFormCreateWydruk::DodajTekst(cialo, QStringLiteral("Zestawienie procedur"), 1, 2);
    for (int n = 0; n < czesci; ++n) {
        TFormCreateWydruk::DodajTekst(cialo, QStringLiteral("Procedura %1").arg(n + 1), 14, 2);
        TabelaRaportu* t = TFormCreateWydruk::DodajTabeleRaportu(cialo, wierszy + 1, {25, 70, 130, 300, 90},
                                                                 mir::druk::WygladKomorek{kLinia, 2});
        t->UstawWyrownanie(3);
        const QStringList naglowki{QStringLiteral("LP"), QStringLiteral("Data"), QStringLiteral("PESEL"),
                                   QStringLiteral("Nazwisko i imię"), QStringLiteral("Cena")};
        for (int k = 0; k < naglowki.size(); ++k)
            TFormCreateWydruk::DodajTekst(Miejsce(t, 0, k), naglowki[k], 11, 1);
        for (int w = 1; w <= wierszy; ++w) {
            TFormCreateWydruk::DodajTekst(Miejsce(t, w, 0), QString::number(w), 10, 3);
            TFormCreateWydruk::DodajTekst(Miejsce(t, w, 1), QStringLiteral("12-01-2015"), 10, 3);
            TFormCreateWydruk::DodajTekst(Miejsce(t, w, 2),
                                          QStringLiteral("850101%1").arg(10000 + (n * 37 + w) % 90000), 10, 3);
            TFormCreateWydruk::DodajTekst(Miejsce(t, w, 3), QStringLiteral("Kowalska Anna %1").arg(w % 17), 10, 6);
            TFormCreateWydruk::DodajTekst(Miejsce(t, w, 3), QStringLiteral("90-001 Łódź, Piotrkowska %1").arg(w), 10,
                                          6);
            TFormCreateWydruk::DodajTekst(Miejsce(t, w, 4), QStringLiteral("12,50"), 10, 3);
        }
        TFormCreateWydruk::DodajTekst(cialo, QStringLiteral("Razem: %1,00").arg(wierszy * 12), 10, 3);
        if (!poCzesci(n))
            break;
    }
    edycja.endEditBlock();
    TFormCreateWydruk::Formatuj(forma.RichViewEdit1, forma.SzerokoscTekstu());
}

/// How long some work took: this thread's processor time, which the machine's other work leaves as it is, and the
/// time on the clock; in milliseconds.
struct Czas {
    double watku = 0;
    qint64 zegar = 0;
};

template <typename F>
Czas Zmierz(F&& praca)
{
    const auto watku = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1000 + double(t.tv_nsec) / 1e6;
    };
    QElapsedTimer zegar;
    zegar.start();
    const double od = watku();
    praca();
    return {watku() - od, zegar.elapsed()};
}

class TabeleNarastajace : public ::testing::Test {
protected:
    static void SetUpTestSuite() { mir::druk::ZarejestrujCzcionki(); }
};

// 3,000 tables of 40 rows written as the procedures report writes them, under the wait window whose turns come as
// the rows are read (every 64), growing in the preview window from the first table on: within twice the time of the
// same report without a preview. The body laid out and cut again at each new table took minutes: a report taking
// ten times as long as the one without is stopped, for the test to end soon.
TEST_F(TabeleNarastajace, TrzyTysiaceTabelJakBezPodgladu)
{
    constexpr int kTabel = 3000, kWierszy = 40, kNaKrok = 64;
    qint64 limit = 0;
    const auto raport = [&](bool zPodgladem) {
        TFormCreateWydruk forma;
        TfrmPreview okno;
        forma.ZrodloPodgladu = [&okno]() -> mir::druk::OknoPodgladu* { return &okno; };
        bool pokazany = false;
        int czesci = 0;
        QElapsedTimer zegar;
        zegar.start();
        const Czas c = Zmierz([&] {
            {
                mir::OknoPracy praca(QStringLiteral("Trwa przygotowanie zestawienia"));
                std::optional<PodgladNarastajacy> podglad;
                if (zPodgladem)
                    podglad.emplace(forma);
                ZbudujRaport(forma, kTabel, kWierszy, [&](int n) {
                    czesci = n + 1;
                    // However fast the machine, the preview comes at the first table's turn and grows with the rest.
                    if (n == 0)
                        std::this_thread::sleep_for(std::chrono::milliseconds(PodgladNarastajacy::kPoMs));
                    if ((n + 1) * kWierszy / kNaKrok != n * kWierszy / kNaKrok && !mir::KrokPracy(double(n) / kTabel))
                        return false;
                    return limit == 0 || zegar.elapsed() < limit;
                });
                pokazany = podglad && podglad->Pokazany();
                EXPECT_FALSE(praca.Przerwano());
            }
            EXPECT_GT(forma.Paginuj(), kTabel);
            okno.ZamknijNarastajacy();
        });
        EXPECT_EQ(czesci, kTabel) << "stopped after " << zegar.elapsed() << " ms";
        EXPECT_EQ(pokazany, zPodgladem);
        forma.ZrodloPodgladu = nullptr;
        // The pause before the first turn is no work.
        return Czas{c.watku, c.zegar - PodgladNarastajacy::kPoMs};
    };
    // The better of two runs each way, alternately: the first runs of a process pay for more than their report.
    Czas bez{HUGE_VAL, std::numeric_limits<qint64>::max()}, z = bez;
    for (int i = 0; i < 2 && !HasFailure(); ++i) {
        const Czas b = raport(false);
        if (i == 0)
            limit = std::max<qint64>(10 * b.zegar, 20000);
        const Czas p = raport(true);
        bez = {std::min(bez.watku, b.watku), std::min(bez.zegar, b.zegar)};
        z = {std::min(z.watku, p.watku), std::min(z.zegar, p.zegar)};
    }
    std::printf("%d tables of %d rows, on the clock (processor time): %lld ms (%.0f ms) without the preview, "
                "%lld ms (%.0f ms) growing in it\n",
                kTabel, kWierszy, static_cast<long long>(bez.zegar), bez.watku, static_cast<long long>(z.zegar),
                z.watku);
    EXPECT_LE(z.zegar, 2 * bez.zegar);
}

// A report of 12,000 tables takes per table, built, laid out and cut into pages, about what one of 500 does (1.6 to
// 2.2 times here: a larger document misses the processor's caches more, and 3,000 tables cost as much as 12,000): a table costs its own rows.
// The bound leaves room for a loaded machine's caches. A cursor kept per table, which Qt moves at every edit of the document, made each table
// cost as many as were written before it (four to five times as long for every doubling of the tables).
TEST_F(TabeleNarastajace, CzasNaTabeleJakWKrotkimRaporcie)
{
    constexpr int kWierszy = 7;
    const auto naTabele = [](int tabel) {
        TFormCreateWydruk forma;
        int czesci = 0;
        const Czas c = Zmierz([&] {
            ZbudujRaport(forma, tabel, kWierszy, [&](int n) {
                czesci = n + 1;
                return true;
            });
            EXPECT_GT(forma.Paginuj(), tabel / 20);
        });
        EXPECT_EQ(czesci, tabel);
        return c.watku / tabel;
    };
    // The better of three runs each, alternately: the first run of a process pays for more, and other work on the
    // machine slows a run now and then.
    double krotki = HUGE_VAL, dlugi = HUGE_VAL;
    for (int i = 0; i < 3; ++i) {
        krotki = std::min(krotki, naTabele(500));
        dlugi = std::min(dlugi, naTabele(12000));
    }
    std::printf("processor time per table: %.3f ms of 500 tables, %.3f ms of 12,000 tables\n", krotki, dlugi);
    EXPECT_LE(dlugi, 4 * krotki);
}

// The pages grown after each of 3,000 tables (the most a preview could ask), the document's rows growing past what
// Qt's layout holds at their height on the way: the pages so far start where the whole report's do, and its tables
// are where the whole report's are. The body cut again at each table would take minutes: the test stops at a minute.
TEST_F(TabeleNarastajace, StronyPoKazdejTabeliJakCalegoRaportu)
{
    constexpr int kTabel = 3000, kWierszy = 40;
    ASSERT_GT(kTabel * (kWierszy + 1), TabelaRaportu::kWierszyWUkladzieQt);
    TFormCreateWydruk forma;
    mir::druk::StronyNarastajace strony;
    int czesci = 0;
    std::vector<UkladStron> poCzesciach;
    QElapsedTimer zegar;
    zegar.start();
    ZbudujRaport(forma, kTabel, kWierszy, [&](int n) {
        const mir::druk::DokumentDoDruku d = mir::druk::DokumentFormy(forma);
        const bool ok = n == 0 ? strony.Zacznij(*d.Tresc, d.Naglowek, mir::druk::RozmiarStronyPx(d.Strona),
                                                mir::druk::MarginesyPx(d.Strona))
                               : strony.Dalej();
        EXPECT_TRUE(ok) << "part " << n;
        czesci = n + 1;
        // A few of the pages so far, their tables as they stand then.
        if (n == 1 || n == kTabel / 2 || n == kTabel - 1) {
            poCzesciach.push_back(strony.Uklad());
            poCzesciach.back().Tabele =
                std::make_shared<std::vector<mir::druk::TabelaNaStronach>>(*strony.Uklad().Tabele);
        }
        return ok && zegar.elapsed() < 60000;
    });
    ASSERT_EQ(czesci, kTabel) << "stopped after " << zegar.elapsed() << " ms";
    ASSERT_GT(forma.Paginuj(), kTabel);
    const UkladStron& cale = forma.UkladWydruku;
    for (const UkladStron& u : poCzesciach) {
        ASSERT_TRUE(u.Narastajacy && u.Tabele);
        ASSERT_LE(u.Poczatki.size(), cale.Poczatki.size());
        for (size_t i = 0; i < u.Poczatki.size(); ++i)
            ASSERT_NEAR(u.Poczatki[i], cale.Poczatki[i], 0.001) << "page " << i + 1 << " of " << u.Poczatki.size();
        ASSERT_LE(u.Tabele->size(), cale.Tabele->size());
        for (size_t i = 0; i < u.Tabele->size(); ++i) {
            const mir::druk::TabelaNaStronach &a = (*u.Tabele)[i], &c = (*cale.Tabele)[i];
            ASSERT_EQ(a.Tabela, c.Tabela) << "table " << i;
            ASSERT_NEAR(a.Gora, c.Gora, 0.001) << "table " << i;
            ASSERT_NEAR(a.Lewa, c.Lewa, 0.001) << "table " << i;
            // The last table's rows so far: all but its last.
            const size_t wierszy = i + 1 < u.Tabele->size() ? c.Wiersze.size() : c.Wiersze.size() - 1;
            ASSERT_EQ(a.Wiersze, std::vector<double>(c.Wiersze.begin(), c.Wiersze.begin() + wierszy)) << "table " << i;
        }
    }
    EXPECT_GE(poCzesciach.back().Poczatki.size() + 1, cale.Poczatki.size());
}

}  // namespace
