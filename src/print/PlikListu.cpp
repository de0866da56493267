/*
 * Reserves a name for a letter file by creating the file empty. Names built from the time are
 * tried one after another, and the search moves on only while the system answers that the name
 * exists. Any other error ends it and is turned into the message for the user.
 */
#include "print/PlikListu.h"

#include "data/util/Pliki.h"
#include "data/util/ZapisPliku.h"

#include <QtCore/QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mir::druk {

int UtworzNowyPlik(const QString& sciezka)
{
    const int fd = ::open(QFile::encodeName(sciezka).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return errno;
    ::fchmod(fd, 0600);
    ::close(fd);
    return 0;
}

QString UtworzPierwszyWolnyPlik(const std::function<QString(int)>& nazwa, int prob, int& numer)
{
    // With prob at 0 no name is tried and the result still reads as "all taken".
    numer = EEXIST;
    for (int n = 0; n < prob; ++n) {
        const QString sciezka = nazwa(n);
        numer = UtworzNowyPlik(sciezka);
        if (numer == 0)
            return sciezka;
        // An error such as a missing folder or no permission would hardly change with the next
        // name, so it is reported at once.
        if (numer != EEXIST)
            return QString();
    }
    return QString();
}

QString NowyPlikListu(const QString& folder, const std::function<QDateTime()>& zegar, QString* blad)
{
    // Keeps the last path tried for the error message, since the returned path is empty on
    // failure.
    QString ostatnia;
    const auto nazwa = [&](int n) {
        const QDateTime teraz = zegar ? zegar() : QDateTime::currentDateTime();
        QString plik = QStringLiteral("dokument_mirovle_") + teraz.toString(QStringLiteral("dd-MM-yyyy hh_mm_ss"));
        if (n > 0)
            plik += QLatin1Char('_') + QString::number(n);
        ostatnia = DolaczDoFolderu(folder, plik + QStringLiteral(".doc"));
        return ostatnia;
    };
    // Far more tries than letters a person can write in one second; the bound only stops a folder
    // that answers "exists" to everything.
    int numer = 0;
    const QString sciezka = UtworzPierwszyWolnyPlik(nazwa, 10000, numer);
    if (sciezka.isEmpty() && blad) {
        *blad = numer == EEXIST
                    ? QStringLiteral("Nie można zapisać pliku\n[") + DolaczDoFolderu(folder, QStringLiteral("dokument_mirovle_*.doc"))
                          + QLatin1Char(']')
                    : QStringLiteral("Nie można zapisać pliku\n[") + ostatnia + QStringLiteral("]\n") + PowodBleduPliku(numer);
    }
    return sciezka;
}

}  // namespace mir::druk
