#pragma once
// The main of a benchmark that needs widgets: offscreen unless a display is asked for, benchmarks run, then
// the library shut down. `uruchom` runs them (all asked for, by default); `sprzatanie` drops what the benchmarks
// made while the application object still exists.
#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>
#include <functional>

inline int UruchomBenchmarkiOkien(int argc, char** argv, const std::function<void()>& sprzatanie = {},
                                  const std::function<void()>& uruchom = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (uruchom)
        uruchom();
    else
        benchmark::RunSpecifiedBenchmarks();
    if (sprzatanie)
        sprzatanie();
    benchmark::Shutdown();
    return 0;
}
