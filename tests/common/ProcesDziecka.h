#pragma once
// Writes that must fail the way they fail on an office's machine, though the tests may run as root on a
// roomy disk: the write runs in a child process that may not grow a file past a limit (SIGXFSZ ignored, so
// the write fails with EFBIG as it would with ENOSPC), or that runs as an ordinary user, whom a folder
// without the write right refuses. The child reports its result and message back through a pipe.
#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <csignal>
#include <functional>
#include <grp.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace wspolne {

struct WynikDziecka {
    bool zakonczone = false;  // the child reported back
    bool ok = false;
    QString blad;
};

struct WarunkiDziecka {
    rlim_t limitPliku = RLIM_INFINITY;
    bool zwyklyUzytkownik = false;  // as root: nobody's user and group
    uid_t uzytkownik = 0;           // as root, when set: this user, with `grupa` as its only group
    gid_t grupa = 0;
    int umaska = -1;                // when set: the child's umask
};

inline WynikDziecka WDziecku(const WarunkiDziecka& warunki, const std::function<bool(QString*)>& praca)
{
    int rura[2];
    if (::pipe(rura) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(rura[0]);
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit r{warunki.limitPliku, warunki.limitPliku};
        ::setrlimit(RLIMIT_FSIZE, &r);
        if (warunki.zwyklyUzytkownik && ::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(3);
        if (warunki.uzytkownik != 0 && (::setgroups(1, &warunki.grupa) != 0 || ::setgid(warunki.grupa) != 0 ||
                                        ::setuid(warunki.uzytkownik) != 0))
            ::_exit(3);
        if (warunki.umaska >= 0)
            ::umask(mode_t(warunki.umaska));
        QString blad;
        const bool ok = praca(&blad);
        const QByteArray odpowiedz = QByteArray(ok ? "1" : "0") + blad.toUtf8();
        [[maybe_unused]] const ssize_t n = ::write(rura[1], odpowiedz.constData(), size_t(odpowiedz.size()));
        ::_exit(0);
    }
    ::close(rura[1]);
    QByteArray odebrane;
    char bufor[4096];
    ssize_t n;
    while ((n = ::read(rura[0], bufor, sizeof bufor)) > 0)
        odebrane.append(bufor, int(n));
    ::close(rura[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    WynikDziecka w;
    w.zakonczone = WIFEXITED(status) && !odebrane.isEmpty();
    w.ok = odebrane.startsWith('1');
    w.blad = QString::fromUtf8(odebrane.mid(1));
    return w;
}

}  // namespace wspolne
