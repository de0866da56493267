#pragma once
// The main of a benchmark that needs widgets: offscreen unless a display is asked for, benchmarks run, then
// the library shut down.
#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

inline int UruchomBenchmarkiOkien(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
