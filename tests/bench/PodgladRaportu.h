#pragma once
// A long report as its menu item gives it to the user, timed from the click: the report built, its pages cut
// by the output routine's paginator, the preview window's first page painted, then its last; and the most
// memory the process held.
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
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM:"))
            return l.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return -1;
}

/// `buduj` makes the report in `forma`; the counters are seconds from its start.
inline void ZmierzPodgladRaportu(benchmark::State& stan, TFormCreateWydruk& forma, const std::function<void()>& buduj)
{
    double zbudowany = 0, pociete = 0, pierwsza = 0, ostatnia = 0;
    int strony = 0;
    for (auto _ : stan) {
        QElapsedTimer t;
        t.start();
        buduj();
        zbudowany = t.nsecsElapsed() / 1e9;
        strony = forma.Paginuj();
        pociete = t.nsecsElapsed() / 1e9;
        TfrmPreview okno;
        okno.UstawDokument(mir::druk::DokumentFormy(forma), forma.UkladWydruku, QString(), QString());
        okno.show();
        QImage obraz(okno.rvpp->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        okno.rvpp->viewport()->render(&obraz);
        pierwsza = t.nsecsElapsed() / 1e9;
        okno.Button4Click();
        okno.rvpp->viewport()->render(&obraz);
        ostatnia = t.nsecsElapsed() / 1e9;
        benchmark::DoNotOptimize(obraz.constBits());
    }
    stan.counters["budowa_s"] = zbudowany;
    stan.counters["strony_s"] = pociete;
    stan.counters["pierwsza_s"] = pierwsza;
    stan.counters["ostatnia_s"] = ostatnia;
    stan.counters["strony"] = strony;
    stan.counters["szczyt_MB"] = SzczytPamieciMB();
}

}  // namespace bench
