#pragma once
// Helpers of the backup and restore tests: a data folder with an encrypted database and patient
// documents of many kinds in a temporary folder, the outside tools that read what we write (unzip,
// Python's zipfile, the sqlcipher tool) and write what we read (Info-ZIP zip, gcab, Python), and a
// fingerprint of a folder to show that a failed restore changed nothing.
#include "common/ZapisKomunikatow.h"
#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QMap>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include "common/PlikiTestu.h"
#include "common/SqlcipherCli.h"
#include "data/db/DbConnection.h"
#include "data/widgets/PytaniaIKomunikaty.h"

namespace kopiatest {

inline const QByteArray kKlucz = QByteArrayLiteral("Haslo-Kopii_7");
inline const QString kBaza = QStringLiteral("mirovel.db");

struct Wynik {
    int kod = -1;
    QString wyjscie;
    QString bledy;
};

/// Runs a program (no shell) with `wejscie` on stdin.
inline Wynik Uruchom(const QString& program, const QStringList& argumenty, const QByteArray& wejscie = {},
                     const QString& katalog = {})
{
    wspolne::OpcjeProgramu o;
    o.wejscie = wejscie;
    o.katalog = katalog;
    const wspolne::WynikProgramu w = wspolne::Uruchom(program, argumenty, o);
    return {w.kod, QString::fromUtf8(w.wyjscie), QString::fromUtf8(w.bledy)};
}

/// The sqlcipher tool on `plik` with the key and `sql`; its output trimmed.
inline Wynik Sqlcipher(const QString& plik, const QByteArray& klucz, const QByteArray& sql)
{
    const wspolne::WynikProgramu w = wspolne::SqlcipherZKluczem(plik, klucz, sql);
    return {w.kod, QString::fromUtf8(w.wyjscie).trimmed(), QString::fromUtf8(w.bledy)};
}

/// Debian's Python with a script given inline; sys.argv[1:] are `argumenty`.
inline Wynik Python(const QString& skrypt, const QStringList& argumenty = {})
{
    return Uruchom(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), skrypt} + argumenty);
}

using wspolne::Czytaj;
using wspolne::Zapisz;

/// A database with one table of patients (no collation of ours, so the sqlcipher tool can check it
/// whole) and `wiersze` rows.
inline void UtworzBaze(const QString& plik, const QByteArray& klucz, int wiersze)
{
    QDir().mkpath(QFileInfo(plik).absolutePath());
    mir::DbConnection db;
    QString blad;
    ASSERT_TRUE(db.Open(plik, klucz, true, &blad)) << blad.toStdString();
    ASSERT_TRUE(db.Exec(QStringLiteral("CREATE TABLE pacjenci (id INTEGER PRIMARY KEY, nazwisko TEXT, opis TEXT);"
                                       "CREATE INDEX pacjenci_nazwisko ON pacjenci (nazwisko);"),
                        &blad))
        << blad.toStdString();
    ASSERT_TRUE(db.Begin(&blad)) << blad.toStdString();
    for (int i = 1; i <= wiersze; ++i)
        ASSERT_TRUE(db.Exec(QStringLiteral("INSERT INTO pacjenci (nazwisko, opis) VALUES (?, ?)"),
                            {QStringLiteral("Żółć %1").arg(i), QString(200, QChar(u'a' + i % 26))}, &blad))
            << blad.toStdString();
    ASSERT_TRUE(db.Commit(&blad)) << blad.toStdString();
}

/// A database of `wiersze` patients with a kilobyte of description each (about `wiersze` KB), for copies that
/// take a while.
inline void DuzaBaza(const QString& plik, int wiersze)
{
    QDir().mkpath(QFileInfo(plik).absolutePath());
    mir::DbConnection db;
    ASSERT_TRUE(db.Open(plik, kKlucz, true));
    ASSERT_TRUE(db.Exec(QStringLiteral("CREATE TABLE pacjenci (id INTEGER PRIMARY KEY, nazwisko TEXT, opis TEXT)")));
    ASSERT_TRUE(db.Begin());
    ASSERT_TRUE(db.Exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                       "INSERT INTO pacjenci (nazwisko, opis) SELECT 'P' || i, randomblob(900) FROM n"),
                        {wiersze}));
    ASSERT_TRUE(db.Commit());
}

inline int LiczbaWierszy(const QString& plik, const QByteArray& klucz)
{
    mir::DbConnection db;
    if (!db.Open(plik, klucz, false))
        return -1;
    return db.Scalar(QStringLiteral("SELECT count(*) FROM pacjenci")).toInt();
}

/// Patient documents of many kinds, by path relative to the data folder.
inline QMap<QString, QByteArray> Dokumenty()
{
    QMap<QString, QByteArray> m;
    const QStringList nazwy = {
        QStringLiteral("zdjecia/pacjent_1.jpg"),         QStringLiteral("zdjecia/pacjent 2.png"),
        QStringLiteral("zdjecia/skan.bmp"),              QStringLiteral("dokumentacja/wynik.pdf"),
        QStringLiteral("dokumentacja/opis.docx"),        QStringLiteral("dokumentacja/list.rtf"),
        QStringLiteral("dokumentacja/paczka.zip"),       QStringLiteral("dokumentacja/program.exe"),
        QStringLiteral("dokumentacja/stare.cab"),        QStringLiteral("dokumentacja/badanie.dcm"),
        QStringLiteral("dokumentacja/bez_rozszerzenia"), QStringLiteral("dokumentacja/Żaneta Łęcka.txt"),
        QStringLiteral("dokumentacja/2024/03/ekg.xml"),  QStringLiteral("naglowek.txt"),
        QStringLiteral(".ukryty"),
    };
    int i = 0;
    for (const QString& n : nazwy) {
        QByteArray b = n.toUtf8() + '\n';
        for (int k = 0; k < 50 + i * 37; ++k)
            b += char((k * 7 + i) % 256);
        m.insert(n, b);
        ++i;
    }
    return m;
}

inline void ZapiszDokumenty(const QString& folder, const QMap<QString, QByteArray>& m)
{
    for (auto it = m.cbegin(); it != m.cend(); ++it)
        Zapisz(QDir(folder).filePath(it.key()), it.value());
}

/// Every file and folder below `folder` with the MD5 of the files ("" for folders).
inline QMap<QString, QString> Odcisk(const QString& folder)
{
    QMap<QString, QString> m;
    const QDir baza(folder);
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QString w = baza.relativeFilePath(it.filePath());
        // The stations' mark lies beside the database only while a connection has it open: not data.
        if (w.endsWith(QLatin1String("-stanowiska")))
            continue;
        if (it.fileInfo().isDir()) {
            m.insert(w + u'/', QString());
        } else {
            m.insert(w, QString::fromLatin1(
                            QCryptographicHash::hash(Czytaj(it.filePath()), QCryptographicHash::Md5).toHex()));
        }
    }
    return m;
}

/// Names in a zip archive as Python's zipfile reads them, after testzip() found every entry sound.
inline QStringList NazwyZipPythona(const QString& plik, QString* blad = nullptr)
{
    const Wynik w = Python(QStringLiteral("import sys, zipfile\n"
                                          "z = zipfile.ZipFile(sys.argv[1])\n"
                                          "bad = z.testzip()\n"
                                          "if bad is not None:\n"
                                          "    sys.exit('bad entry: ' + bad)\n"
                                          "for n in z.namelist():\n"
                                          "    sys.stdout.buffer.write(n.encode('utf-8') + b'\\n')\n"),
                           {plik});
    if (blad)
        *blad = w.bledy;
    if (w.kod != 0)
        return {};
    return w.wyjscie.split(u'\n', Qt::SkipEmptyParts);
}

/// Records what would have been shown and answers questions.
/// Messages recorded; questions answered Yes unless a test says otherwise.
class Zapis : public wspolne::ZapisKomunikatow {
public:
    Zapis() : ZapisKomunikatow(true) {}
};

}  // namespace kopiatest
