#pragma once
// The process's memory as the system counts it, for the tests and benchmarks that bound it.
#include <QtCore/QByteArray>
#include <QtCore/QFile>

namespace wspolne {

/// A field of /proc/self/status counted in kB ("VmRSS", what is resident now; "VmHWM", the most so far), in MiB;
/// -1 where the system does not tell it.
inline double PamiecProcesuMiB(const QByteArray& pole)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray poczatek = pole + ':';
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith(poczatek))
            return l.mid(poczatek.size()).trimmed().split(' ').value(0).toDouble() / 1024;
    return -1;
}

}  // namespace wspolne
