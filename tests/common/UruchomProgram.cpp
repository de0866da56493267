/*
 * Runs an outside program to its end or to a time limit and gathers its exit state and output.
 * Uruchom() reports how far the run got through its flags and leaves the judgement to the caller;
 * UruchomProgram() builds on it and records a test failure unless the program ended with code 0.
 */
#include "UruchomProgram.h"

#include <gtest/gtest.h>

namespace wspolne {

WynikProgramu Uruchom(const QString& program, const QStringList& argumenty, const OpcjeProgramu& opcje)
{
    WynikProgramu w;
    QProcess p;
    if (!opcje.katalog.isEmpty())
        p.setWorkingDirectory(opcje.katalog);
    if (opcje.polaczoneKanaly)
        p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, argumenty);
    if (!p.waitForStarted(5000))
        return w;
    w.uruchomiony = true;
    if (!opcje.wejscie.isEmpty())
        p.write(opcje.wejscie);
    // Ends the program's input once the pending bytes are written; a tool that reads to the end of
    // its input would otherwise wait until the limit.
    p.closeWriteChannel();
    if (!p.waitForFinished(opcje.limitMs)) {
        p.kill();
        p.waitForFinished(2000);
        return w;
    }
    w.zakonczony = true;
    w.stan = p.exitStatus();
    // An exit code means nothing after a crash, so -1 keeps one from passing for success.
    w.kod = w.stan == QProcess::NormalExit ? p.exitCode() : -1;
    w.wyjscie = p.readAllStandardOutput();
    w.bledy = p.readAllStandardError();
    return w;
}

QByteArray UruchomProgram(const QString& program, const QStringList& argumenty, const QByteArray& wejscie, bool* ok)
{
    OpcjeProgramu o;
    o.wejscie = wejscie;
    // Generous: the outside tools share the machine with parallel test runs and a busy build.
    o.limitMs = 60000;
    const WynikProgramu w = Uruchom(program, argumenty, o);
    const bool dobrze = w.zakonczony && w.kod == 0;
    if (!dobrze)
        ADD_FAILURE() << program.toStdString() << (w.zakonczony ? " failed: " : " did not end in time: ")
                      << w.bledy.toStdString();
    if (ok)
        *ok = dobrze;
    return w.wyjscie;
}

}  // namespace wspolne
