/*
 * Writes and reads test files whole, and walks a folder tree to record each entry whose mode
 * grants anything to group or others; the count and the list in StrazPrawDostepu add up over
 * repeated looks.
 */
#include "PlikiTestu.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace wspolne {

void Zapisz(const QString& plik, const QByteArray& dane)
{
    QDir().mkpath(QFileInfo(plik).absolutePath());
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << plik.toStdString();
    ASSERT_EQ(f.write(dane), dane.size());
}

QByteArray Czytaj(const QString& plik)
{
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void StrazPrawDostepu::Sprawdz(const QString& folder)
{
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        struct stat st;
        if (::lstat(QFile::encodeName(p).constData(), &st) != 0)
            continue;  // gone meanwhile
        ++widziane;
        // Octal 077 covers the group and other bits: mode 0640 leaves 040 and is listed as "path
        // 640", while 0600 leaves nothing.
        if ((st.st_mode & 077) != 0)
            otwarte << QStringLiteral("%1 %2").arg(p).arg(st.st_mode & 0777, 0, 8);
    }
}

}  // namespace wspolne
