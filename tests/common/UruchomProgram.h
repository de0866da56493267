#pragma once
// Outside programs run by the tests (no shell: an argument list, and bytes on standard input), as
// independent readers and writers of what the program makes.
#include <QtCore/QByteArray>
#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace wspolne {

/// Debian's own interpreter, which has the python3-* modules the tests use (not a pyenv one).
inline const char* const kPython = "/usr/bin/python3";

struct OpcjeProgramu {
    QByteArray wejscie;            // written to standard input, which is then closed
    QString katalog;               // working folder; empty: the test's own
    bool polaczoneKanaly = false;  // standard error mixed into `wyjscie`
    int limitMs = 20000;           // a program still running then is killed
};

struct WynikProgramu {
    bool uruchomiony = false;
    bool zakonczony = false;  // ended within the limit
    QProcess::ExitStatus stan = QProcess::CrashExit;
    int kod = -1;             // the exit code of a normal exit, else -1
    QByteArray wyjscie;
    QByteArray bledy;
};

/// Runs `program` with `argumenty` to its end (or the limit).
WynikProgramu Uruchom(const QString& program, const QStringList& argumenty, const OpcjeProgramu& opcje = {});

/// The standard output of a program that must succeed: one that does not start, end within 10 s or exit with 0
/// fails the test (with its standard error), and `*ok` says so.
QByteArray UruchomProgram(const QString& program, const QStringList& argumenty, const QByteArray& wejscie = {},
                          bool* ok = nullptr);

}  // namespace wspolne
