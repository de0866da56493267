#pragma once
// Runs an outside program (no shell) with the given arguments and standard input; gives its standard output.
#include <QtCore/QByteArray>
#include <QtCore/QProcess>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

inline QByteArray UruchomProgram(const QString& program, const QStringList& argumenty, const QByteArray& wejscie,
                                 bool* ok = nullptr)
{
    QProcess p;
    p.start(program, argumenty);
    bool dobrze = p.waitForStarted(5000);
    if (dobrze) {
        p.write(wejscie);
        p.closeWriteChannel();
        dobrze = p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    if (!dobrze)
        ADD_FAILURE() << program.toStdString() << " failed: " << p.readAllStandardError().toStdString();
    if (ok)
        *ok = dobrze;
    return p.readAllStandardOutput();
}

// Debian's own interpreter, which has python3-stdnum and python3-dateutil.
inline const char* kPython = "/usr/bin/python3";
