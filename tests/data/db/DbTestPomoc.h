#pragma once
// Helpers of the database tests: a temporary encrypted file with a small patient schema, and the
// sqlcipher / sqlite3 command-line tools (software we did not write) as independent readers.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

#include "common/SqlcipherCli.h"
#include "data/db/DbConnection.h"

namespace mirtest {

inline const QByteArray kKlucz = QByteArrayLiteral("Tajne-Haslo_1");

/// The file's descriptors this process holds open.
inline int OtwarteDeskryptory(const QString& plik)
{
    const QByteArray cel = QFile::encodeName(QFileInfo(plik).canonicalFilePath());
    int n = 0;
    for (const QString& fd : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char b[4096];
        const ssize_t d = ::readlink(QByteArray("/proc/self/fd/" + fd.toLatin1()).constData(), b, sizeof b);
        n += d > 0 && QByteArray(b, int(d)) == cel;
    }
    return n;
}

struct WynikProgramu {
    int kod = -1;
    QString wyjscie;  // standard output and error together
};

inline WynikProgramu Uruchom(const QString& program, const QStringList& argumenty, const QString& wejscie)
{
    wspolne::OpcjeProgramu o;
    o.wejscie = wejscie.toUtf8();
    o.polaczoneKanaly = true;
    const wspolne::WynikProgramu w = wspolne::Uruchom(program, argumenty, o);
    return {w.kod, QString::fromUtf8(w.wyjscie)};
}

/// The sqlcipher tool run on `plik` with the key, the program's extension (our PL_CI collation, so the tool
/// checks indexes ordered by it too) and `sql`.
inline WynikProgramu Sqlcipher(const QString& plik, const QByteArray& klucz, const QString& sql)
{
    const wspolne::WynikProgramu w =
        wspolne::SqlcipherZKluczem(plik, klucz, wspolne::ZaladujRozszerzenie() + sql.toUtf8(), true);
    return {w.kod, QString::fromUtf8(w.wyjscie)};
}

inline const char* kSchemat =
    "CREATE TABLE kartoteka ("
    " IDKARTY INTEGER PRIMARY KEY AUTOINCREMENT,"
    " NAZWISKO VARCHAR(50) COLLATE PL_CI,"
    " IMIE VARCHAR(30) COLLATE PL_CI,"
    " PESEL VARCHAR(11) COLLATE PL_CI,"
    " ARCHIWUM INTEGER NOT NULL DEFAULT 0,"
    " DATA_UR DATETIME,"
    " WZROST REAL,"
    " UWAGI TEXT COLLATE PL_CI,"
    " AKTYWNY LOGICAL DEFAULT -1,"
    " MIASTO VARCHAR(40) COLLATE PL_CI DEFAULT 'Kraków');"
    "CREATE INDEX kartoteka_nazwisko ON kartoteka (NAZWISKO, IMIE);"
    "CREATE TABLE wizyty ("
    " IDWIZYTY INTEGER PRIMARY KEY AUTOINCREMENT,"
    " IDKARTYWIZYTY INTEGER REFERENCES kartoteka(IDKARTY),"
    " DATAWIZYTY DATETIME,"
    " OPIS TEXT COLLATE PL_CI);"
    "CREATE INDEX wizyty_karta ON wizyty (IDKARTYWIZYTY, DATAWIZYTY);";

/// A temporary folder with an encrypted database holding the small schema above.
class BazaTestowa : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(katalog.isValid());
        plik = katalog.filePath(QStringLiteral("test.db"));
        QString blad;
        ASSERT_TRUE(db.Open(plik, kKlucz, true, &blad)) << blad.toStdString();
        ASSERT_TRUE(db.Exec(QStringLiteral("BEGIN;") + QString::fromUtf8(kSchemat) + QStringLiteral("COMMIT;"), &blad))
            << blad.toStdString();
    }

    qint64 DodajPacjenta(const QString& nazwisko, const QString& imie, int archiwum = 0)
    {
        QString blad;
        EXPECT_TRUE(db.Exec(QStringLiteral("INSERT INTO kartoteka (NAZWISKO, IMIE, ARCHIWUM) VALUES (?,?,?)"),
                            {nazwisko, imie, archiwum}, &blad))
            << blad.toStdString();
        return db.LastInsertId();
    }

    QTemporaryDir katalog;
    QString plik;
    mir::DbConnection db;
};

}  // namespace mirtest
