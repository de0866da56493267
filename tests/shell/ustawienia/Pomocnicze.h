#pragma once
// Helpers of the settings tests: files in a temporary folder and Debian's Python (configparser) as an
// outside reader and writer of INI files.
#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "common/UruchomProgram.h"

namespace testy {

inline QByteArray CzytajBajty(const QString& sciezka)
{
    QFile f(sciezka);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

inline void ZapiszBajty(const QString& sciezka, const QByteArray& bajty)
{
    QFile f(sciezka);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bajty), bajty.size());
}

/// The permission bits of a file or folder (e.g. 0600), -1 when it is missing.
inline int Tryb(const QString& sciezka)
{
    struct stat st;
    if (::stat(QFile::encodeName(sciezka).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

/// Runs a Python snippet with Debian's interpreter; sys.argv[1:] are `argumenty`. Returns stdout
/// (UTF-8); a failing script fails the test.
inline QString Python(const QString& skrypt, const QStringList& argumenty = {})
{
    return QString::fromUtf8(
        wspolne::UruchomProgram(QString::fromLatin1(wspolne::kPython), QStringList{QStringLiteral("-c"), skrypt} + argumenty));
}

/// The configparser of these tests: keys keep their case, no interpolation.
inline const char* kParser =
    "import configparser, sys\n"
    "cp = configparser.ConfigParser(interpolation=None, strict=False)\n"
    "cp.optionxform = str\n";

}  // namespace testy
