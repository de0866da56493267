#pragma once
// A long report as its menu item gives it to the user, timed from the click: the preview's first page painted
// while the report is still being built, the report built, its pages cut by the output routine's paginator,
// the preview window's first page of the whole report painted, then its last; and the most memory the process
// held, by the time the report was built and in all.
#include "common/PamiecProcesu.h"
#include "data/widgets/OknoPracy.h"
#include "print/MalowanieStron.h"
#include "print/TFormCreateWydruk.h"
#include "print/ui/PodgladStron.h"
#include "print/ui/TfrmPreview.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtGui/QImage>

#include <benchmark/benchmark.h>
#include <functional>

namespace bench {

/// The most resident memory of the process so far (VmHWM), in MB.
inline double SzczytPamieciMB()
{
    return wspolne::PamiecProcesuMiB("VmHWM");
}

/// The preview window that notes when it first showed a report still being built, and paints that page.
class PodgladZPomiarem : public TfrmPreview {
public:
    explicit PodgladZPomiarem(const QElapsedTimer& zegar) : zegar_(zegar) {}
    bool PokazNarastajacy(const mir::druk::DokumentDoDruku& d, const mir::druk::UkladStron& u, double czesc) override
    {
        const bool wynik = TfrmPreview::PokazNarastajacy(d, u, czesc);
        if (pierwsza < 0) {
            QImage obraz(rvpp->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
            rvpp->viewport()->render(&obraz);
            pierwsza = zegar_.nsecsElapsed() / 1e9;
        }
        return wynik;
    }
    double pierwsza = -1;  ///< s from the click; -1 while not shown before the report was whole

private:
    const QElapsedTimer& zegar_;
};

/// `buduj` makes the report in `forma`, under the wait window and with the preview following it as it grows,
/// as the report windows build it; the counters are seconds from its start.
inline void ZmierzPodgladRaportu(benchmark::State& stan, TFormCreateWydruk& forma, const std::function<void()>& buduj)
{
    double zbudowany = 0, pociete = 0, pierwsza = 0, ostatnia = 0, wTrakcie = -1, szczytBudowy = 0;
    int strony = 0;
    for (auto _ : stan) {
        QElapsedTimer t;
        t.start();
        PodgladZPomiarem okno(t);
        forma.ZrodloPodgladu = [&okno]() -> mir::druk::OknoPodgladu* { return &okno; };
        {
            mir::OknoPracy praca(QStringLiteral("Trwa przygotowanie zestawienia. Proszę czekać..."));
            const PodgladNarastajacy podglad(forma);
            buduj();
        }
        zbudowany = t.nsecsElapsed() / 1e9;
        szczytBudowy = SzczytPamieciMB();
        wTrakcie = okno.pierwsza;
        strony = forma.Paginuj();
        pociete = t.nsecsElapsed() / 1e9;
        okno.UstawDokument(mir::druk::DokumentFormy(forma), forma.UkladWydruku, QString(), QString());
        okno.show();
        QImage obraz(okno.rvpp->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        okno.rvpp->viewport()->render(&obraz);
        pierwsza = t.nsecsElapsed() / 1e9;
        okno.Button4Click();
        okno.rvpp->viewport()->render(&obraz);
        ostatnia = t.nsecsElapsed() / 1e9;
        benchmark::DoNotOptimize(obraz.constBits());
        forma.ZrodloPodgladu = nullptr;
    }
    stan.counters["pierwsza_w_trakcie_s"] = wTrakcie;
    stan.counters["budowa_s"] = zbudowany;
    stan.counters["strony_s"] = pociete;
    stan.counters["pierwsza_s"] = pierwsza;
    stan.counters["ostatnia_s"] = ostatnia;
    stan.counters["strony"] = strony;
    stan.counters["szczyt_budowa_MB"] = szczytBudowy;
    stan.counters["szczyt_MB"] = SzczytPamieciMB();
}

}  // namespace bench
