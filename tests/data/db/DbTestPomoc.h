#pragma once
// Helpers of the database tests: a temporary encrypted file with a small patient schema, and the
// sqlcipher / sqlite3 command-line tools (software we did not write) as independent readers.
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include "data/DbConnection.h"

namespace mirtest {

inline const QByteArray kKlucz = QByteArrayLiteral("Tajne-Haslo_1");

// The parameters our connection pins, written out for the command-line tool.
inline QString SkryptKlucza(const QByteArray& klucz)
{
    return QStringLiteral("PRAGMA key='%1';\nPRAGMA cipher_page_size=1024;\nPRAGMA kdf_iter=64000;\n"
                          "PRAGMA cipher_use_hmac=ON;\n")
        .arg(QString::fromUtf8(klucz));
}

struct WynikProgramu {
    int kod = -1;
    QString wyjscie;
};

inline WynikProgramu Uruchom(const QString& program, const QStringList& argumenty, const QString& wejscie)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, argumenty);
    WynikProgramu w;
    if (!p.waitForStarted(5000))
        return w;
    p.write(wejscie.toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(20000);
    w.kod = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    w.wyjscie = QString::fromUtf8(p.readAll());
    return w;
}

/// The sqlcipher tool run on `plik` with the key and `sql`.
inline WynikProgramu Sqlcipher(const QString& plik, const QByteArray& klucz, const QString& sql)
{
    return Uruchom(QStringLiteral("/usr/bin/sqlcipher"), {QStringLiteral("-batch"), plik}, SkryptKlucza(klucz) + sql);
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

    // The command-line tools do not know our collation, and checking an index needs it: files that
    // an outside tool must check whole keep their PL_CI columns but lose the index on them.
    void BezIndeksuPlCi() { ASSERT_TRUE(db.Exec(QStringLiteral("DROP INDEX kartoteka_nazwisko"))); }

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
