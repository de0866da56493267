#pragma once
// Side-by-side figures: benchmarks named BM_<operation>_B (the baseline: the raw C API, or the same work
// done the cheap way) and BM_<operation>_D (the program's way) are paired, and the run ends with a table of
// both times and their ratio D/B.
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace bench {

// Collects each benchmark's CPU time (the median when repeated) for the closing table: on a machine
// shared with other work the CPU time of the one thread is steadier than the wall clock.
class Zbieracz : public benchmark::ConsoleReporter {
public:
    QMap<QString, double> czasy;   // operation -> B / D time in ns
    QStringList kolejnosc;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred || (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median"))
                continue;
            QString nazwa = QString::fromStdString(r.run_name.function_name);
            if (!nazwa.startsWith(QLatin1String("BM_")))
                continue;
            nazwa = nazwa.mid(3);
            if (r.run_type == Run::RT_Iteration && czasy.contains(nazwa) && r.repetitions > 1)
                continue;
            czasy[nazwa] = r.GetAdjustedCPUTime() * ZaJednostke(r.time_unit);
            const QString op = nazwa.left(nazwa.lastIndexOf(u'_'));
            if (!kolejnosc.contains(op))
                kolejnosc << op;
        }
    }
    static double ZaJednostke(benchmark::TimeUnit u)
    {
        switch (u) {
        case benchmark::kSecond: return 1e9;
        case benchmark::kMillisecond: return 1e6;
        case benchmark::kMicrosecond: return 1e3;
        default: return 1;
        }
    }
};

inline QString Czas(double ns)
{
    if (ns >= 1e9)
        return QString::number(ns / 1e9, 'f', 2) + QStringLiteral(" s");
    if (ns >= 1e6)
        return QString::number(ns / 1e6, 'f', 1) + QStringLiteral(" ms");
    return QString::number(ns / 1e3, 'f', 0) + QStringLiteral(" µs");
}

/// Runs the benchmarks asked for and prints the table: `b` and `d` name the two columns.
inline void UruchomIPorownaj(const char* b, const char* d)
{
    Zbieracz z;
    benchmark::RunSpecifiedBenchmarks(&z);
    std::printf("\n| operation (CPU time) | %s | %s | D/B |\n|---|---|---|---|\n", b, d);
    for (const QString& op : std::as_const(z.kolejnosc)) {
        const double tb = z.czasy.value(op + QStringLiteral("_B")), td = z.czasy.value(op + QStringLiteral("_D"));
        if (tb <= 0 || td <= 0)
            continue;  // a benchmark without a pair is in the console's table above
        std::printf("| %s | %s | %s | %s |\n", qPrintable(op), qPrintable(Czas(tb)), qPrintable(Czas(td)),
                    tb > 0 && td > 0 ? qPrintable(QString::number(td / tb, 'f', 2)) : "-");
    }
}

}  // namespace bench
