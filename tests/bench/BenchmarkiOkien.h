#pragma once
// The main of every benchmark program: the application object (offscreen unless a display is asked for), the
// program's own registration of its services, builders and callbacks (the windows call them without asking
// whether they are there, as in the program), the benchmarks, then the windows, the registration and the
// library shut down in the program's order. `przygotowanie` runs before the clock (a database copied, a busy
// day made); `uruchom` runs the benchmarks (all asked for, by default); `sprzatanie` drops what the benchmarks
// made while the registration and the application object still exist.
#include <QtCore/QStandardPaths>
#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <optional>

#include "app/ui/UslugiProgramu.h"
#include "shell/ui/Okna.h"

namespace bench {

struct PrzebiegBenchmarkow {
    std::function<void()> przygotowanie;
    std::function<void()> uruchom;
    std::function<void()> sprzatanie;
};

inline int UruchomBenchmarki(int argc, char** argv, const PrzebiegBenchmarkow& p = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // What the windows save goes to a folder of the run's own, never the user's configuration.
    QStandardPaths::setTestModeEnabled(true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::optional<mir::UslugiProgramu> uslugi;
    uslugi.emplace();
    if (const QStringList brak = mir::BrakujaceUslugi(); !brak.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(mir::KomunikatBrakujacychUslug(brak)));
        return 1;
    }
    if (p.przygotowanie)
        p.przygotowanie();
    if (p.uruchom)
        p.uruchom();
    else
        benchmark::RunSpecifiedBenchmarks();
    // The windows may still use the data module while they go.
    Okna::ZniszczWszystkie();
    if (p.sprzatanie)
        p.sprzatanie();
    uslugi.reset();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench

/// The same with only the clean-up and the run given.
inline int UruchomBenchmarkiOkien(int argc, char** argv, const std::function<void()>& sprzatanie = {},
                                  const std::function<void()>& uruchom = {})
{
    return bench::UruchomBenchmarki(argc, argv, {{}, uruchom, sprzatanie});
}
