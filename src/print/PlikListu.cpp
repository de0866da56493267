#include "print/PlikListu.h"

#include "data/Pliki.h"
#include "data/ZapisPliku.h"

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

QString NowyPlikListu(const QString& folder, const std::function<QDateTime()>& zegar, QString* blad)
{
    // Far more tries than letters a person can write in one second; the bound only stops a folder
    // that answers "exists" to everything.
    for (int n = 0; n < 10000; ++n) {
        const QDateTime teraz = zegar ? zegar() : QDateTime::currentDateTime();
        QString nazwa = QStringLiteral("dokument_mirovle_") + teraz.toString(QStringLiteral("dd-MM-yyyy hh_mm_ss"));
        if (n > 0)
            nazwa += QLatin1Char('_') + QString::number(n);
        nazwa += QStringLiteral(".doc");
        const QString sciezka = DolaczDoFolderu(folder, nazwa);
        const int numer = UtworzNowyPlik(sciezka);
        if (numer == 0)
            return sciezka;
        if (numer != EEXIST) {
            if (blad)
                *blad = QStringLiteral("Nie można zapisać pliku\n[") + sciezka + QStringLiteral("]\n") + PowodBleduPliku(numer);
            return QString();
        }
    }
    if (blad)
        *blad = QStringLiteral("Nie można zapisać pliku\n[") + DolaczDoFolderu(folder, QStringLiteral("dokument_mirovle_*.doc"))
                + QLatin1Char(']');
    return QString();
}

}  // namespace mir::druk
