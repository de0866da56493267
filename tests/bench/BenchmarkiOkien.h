#pragma once
// The main of a benchmark that needs widgets: offscreen unless a display is asked for, benchmarks run, then
// the library shut down. `sprzatanie` drops what the benchmarks made while the application object still exists.
#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>
#include <functional>

inline int UruchomBenchmarkiOkien(int argc, char** argv, const std::function<void()>& sprzatanie = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (sprzatanie)
        sprzatanie();
    benchmark::Shutdown();
    return 0;
}
