// Encrypted files, checked with the sqlcipher and sqlite3 command-line tools.
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <sqlcipher/sqlite3.h>

#include "DbTestPomoc.h"

using namespace mirtest;
using mir::DbConnection;

namespace {

// Checks encrypted database files from both sides: DbConnection creates, opens, rekeys and
// converts them, and the command-line tools then show who can read the result. The fixture holds
// plik open under kKlucz, so tests that pass this file to a tool or to a second connection close
// db first. The later tests turn to the connection itself: its settings, nested transactions,
// error reports and bound values.
class Szyfrowanie : public BazaTestowa {};

TEST_F(Szyfrowanie, TheSqlcipherToolOpensOurFileWithTheKeyAndFindsItWhole)
{
    DodajPacjenta(QStringLiteral("Łukasiewicz"), QStringLiteral("Żaneta"));
    db.Close();
    // The surname is read as well as the integrity check, which shows that Polish text survives
    // the way through the encrypted file into another program.
    const WynikProgramu w = Sqlcipher(plik, kKlucz, QStringLiteral("PRAGMA integrity_check;\nSELECT NAZWISKO FROM kartoteka;\n"));
    EXPECT_EQ(w.kod, 0) << w.wyjscie.toStdString();
    EXPECT_TRUE(w.wyjscie.startsWith(QStringLiteral("ok\n"))) << w.wyjscie.toStdString();
    EXPECT_TRUE(w.wyjscie.contains(QStringLiteral("Łukasiewicz"))) << w.wyjscie.toStdString();
}

TEST_F(Szyfrowanie, PlainSqliteAndAWrongKeyAreRefused)
{
    db.Close();
    // Without a key the encrypted header does not look like a SQLite file, hence "not a database".
    // A wrong key gives the same message, since the first page then decrypts to noise.
    const WynikProgramu plain = Uruchom(QStringLiteral("/usr/bin/sqlite3"), {QStringLiteral("-batch"), plik},
                                        QStringLiteral("PRAGMA integrity_check;\n"));
    EXPECT_NE(plain.kod, 0);
    EXPECT_TRUE(plain.wyjscie.contains(QStringLiteral("not a database"))) << plain.wyjscie.toStdString();

    const WynikProgramu zly = Sqlcipher(plik, "Zle-Haslo", QStringLiteral("SELECT count(*) FROM sqlite_master;\n"));
    EXPECT_TRUE(zly.wyjscie.contains(QStringLiteral("not a database"))) << zly.wyjscie.toStdString();

    DbConnection c;
    QString blad;
    // SQLCipher accepts any key when it is set and notices a wrong one only on reading a page, so
    // Open has to read something to be able to refuse here.
    EXPECT_FALSE(c.Open(plik, "Zle-Haslo", false, &blad));
    EXPECT_FALSE(c.Connected());
    EXPECT_FALSE(blad.isEmpty());
    EXPECT_FALSE(c.Open(plik, QByteArray(), false, &blad));  // no key at all
    // The same object is used again: failed attempts must leave it closed and ready for another
    // Open.
    EXPECT_TRUE(c.Open(plik, kKlucz, false, &blad)) << blad.toStdString();
}

TEST_F(Szyfrowanie, ARekeyedFileOpensOnlyWithTheNewKey)
{
    DodajPacjenta(QStringLiteral("Nowak"), QStringLiteral("Jan"));
    QString blad;
    ASSERT_TRUE(db.Rekey("Nowe-Haslo_2", &blad)) << blad.toStdString();
    // Key() must follow the change, because reopening the file with the old key is refused, as
    // shown below.
    EXPECT_EQ(db.Key(), QByteArray("Nowe-Haslo_2"));
    db.Close();

    DbConnection c;
    EXPECT_FALSE(c.Open(plik, kKlucz, false, &blad));
    ASSERT_TRUE(c.Open(plik, "Nowe-Haslo_2", false, &blad)) << blad.toStdString();
    // The row was written under the old key, so its presence shows that the existing pages were
    // encrypted anew.
    EXPECT_EQ(c.Scalar(QStringLiteral("SELECT count(*) FROM kartoteka")).toInt(), 1);
    c.Close();
    const WynikProgramu w = Sqlcipher(plik, "Nowe-Haslo_2", QStringLiteral("PRAGMA integrity_check;\n"));
    EXPECT_EQ(w.wyjscie.trimmed(), QStringLiteral("ok"));
}

TEST_F(Szyfrowanie, APlainFileEncryptedByExportOpensWithTheKey)
{
    db.Close();
    const QString jawny = katalog.filePath(QStringLiteral("jawny.db"));
    const QString szyfr = katalog.filePath(QStringLiteral("szyfr.db"));
    {
        DbConnection c;
        QString blad;
        // An empty key together with permission to create makes a plain, unencrypted file.
        ASSERT_TRUE(c.Open(jawny, QByteArray(), true, &blad)) << blad.toStdString();
        ASSERT_TRUE(c.Exec(QString::fromUtf8(kSchemat)));
        // user_version is kept in the file header and not in a table, so copying the tables alone
        // would lose it. The 7 is looked for again in the encrypted copy.
        ASSERT_TRUE(c.Exec(QStringLiteral("INSERT INTO kartoteka (NAZWISKO) VALUES ('Śliwa'); PRAGMA user_version = 7;")));
        // A table made by CREATE TABLE AS takes over neither collation nor indexes, so the plain
        // sqlite3 tool can query it without knowing PL_CI.
        ASSERT_TRUE(c.Exec(QStringLiteral("CREATE TABLE kopia AS SELECT * FROM kartoteka")));
    }
    // The plain file is readable by plain sqlite3, the copy only with the key.
    EXPECT_EQ(Uruchom(QStringLiteral("/usr/bin/sqlite3"), {jawny}, QStringLiteral("SELECT count(*) FROM kopia;\n"))
                  .wyjscie.trimmed(),
              QStringLiteral("1"));
    QString blad;
    ASSERT_TRUE(DbConnection::EncryptPlainFile(jawny, szyfr, kKlucz, &blad)) << blad.toStdString();
    EXPECT_FALSE(DbConnection::EncryptPlainFile(jawny, szyfr, kKlucz, &blad));  // never overwrites

    // (the copy keeps the PL_CI index, which the tool checks with the program's extension)
    const WynikProgramu w =
        Sqlcipher(szyfr, kKlucz, QStringLiteral("PRAGMA quick_check;\nSELECT NAZWISKO FROM kopia;\nPRAGMA user_version;\n"));
    // Compared whole, so that any additional message from the tool fails the test too.
    EXPECT_EQ(w.wyjscie, QStringLiteral("ok\nŚliwa\n7\n")) << w.wyjscie.toStdString();
    EXPECT_NE(Uruchom(QStringLiteral("/usr/bin/sqlite3"), {QStringLiteral("-batch"), szyfr},
                      QStringLiteral("SELECT count(*) FROM kopia;\n")).kod,
              0);

    DbConnection c;
    ASSERT_TRUE(c.Open(szyfr, kKlucz, false, &blad)) << blad.toStdString();
    // The index with our collation came along and still works.
    EXPECT_EQ(c.Scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    // The stored name is 'Śliwa'; finding it by capitals needs the collation to work on the copied
    // column.
    EXPECT_EQ(c.Scalar(QStringLiteral("SELECT count(*) FROM kartoteka WHERE NAZWISKO = 'ŚLIWA'")).toInt(), 1);
}

TEST_F(Szyfrowanie, EncryptingRefusesAnEncryptedSourceAndLeavesNoTarget)
{
    db.Close();
    const QString cel = katalog.filePath(QStringLiteral("cel.db"));
    QString blad;
    // The source must be a plain file, and plik is already encrypted. A refusal must not leave a
    // half-made target behind, since an existing target would block the next attempt.
    EXPECT_FALSE(DbConnection::EncryptPlainFile(plik, cel, kKlucz, &blad));
    EXPECT_FALSE(QFileInfo::exists(cel));
    EXPECT_FALSE(DbConnection::EncryptPlainFile(katalog.filePath(QStringLiteral("brak.db")), cel, kKlucz, &blad));
    // An empty key would produce a copy without encryption, so it is refused as well.
    EXPECT_FALSE(DbConnection::EncryptPlainFile(plik, cel, QByteArray(), &blad));
}

TEST_F(Szyfrowanie, EveryConnectionIsSetUpAlike)
{
    EXPECT_EQ(DbConnection::CipherVersion(), QStringLiteral("3.4.1"));
    EXPECT_EQ(db.Scalar(QStringLiteral("PRAGMA foreign_keys")).toInt(), 1);
    EXPECT_EQ(db.Scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("delete"));
    EXPECT_EQ(db.Scalar(QStringLiteral("PRAGMA synchronous")).toInt(), 2);  // FULL
    // The number of key derivation rounds and the page size are part of how the file is read: a
    // connection with other values cannot open it even with the right password.
    EXPECT_EQ(db.Scalar(QStringLiteral("PRAGMA kdf_iter")).toString(), QStringLiteral("64000"));
    EXPECT_EQ(db.Scalar(QStringLiteral("PRAGMA cipher_page_size")).toString(), QStringLiteral("1024"));
    EXPECT_EQ(db.Scalar(QStringLiteral("PRAGMA page_size")).toInt(), 1024);
    // A new file is the owner's alone.
    EXPECT_EQ(QFile::permissions(plik) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    // Foreign keys are enforced.
    QString blad;
    // kartoteka is empty here, so a visit for card 999 has nothing to refer to.
    EXPECT_FALSE(db.Exec(QStringLiteral("INSERT INTO wizyty (IDKARTYWIZYTY) VALUES (999)"), &blad));
}

TEST(DbConnectionBez, MissingFileIsNotCreatedUnlessAsked)
{
    QTemporaryDir k;
    DbConnection c;
    QString blad;
    const QString plik = k.filePath(QStringLiteral("nie.db"));
    EXPECT_FALSE(c.Open(plik, kKlucz, false, &blad));
    EXPECT_FALSE(QFileInfo::exists(plik));
    // A connection that is not open answers with false, so callers need no separate check first.
    EXPECT_FALSE(c.Exec(QStringLiteral("SELECT 1")));
    EXPECT_FALSE(c.Begin());
}

TEST_F(Szyfrowanie, TransactionGuardRollsBackUnlessCommittedAndNests)
{
    {
        // The guard goes out of scope without Commit, and its destructor takes the insert back.
        mir::DbTransaction t(db);
        ASSERT_TRUE(t.Started());
        DodajPacjenta(QStringLiteral("A"), QStringLiteral("a"));
    }
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT count(*) FROM kartoteka")).toInt(), 0);
    EXPECT_FALSE(db.InTransaction());
    {
        // The outer transaction decides what is kept in the end, while an inner one can take back
        // its own part alone. C vanishes with the first inner guard, D joins B through the second
        // one's Commit, and "BD" is left.
        mir::DbTransaction zew(db);
        DodajPacjenta(QStringLiteral("B"), QStringLiteral("b"));
        {
            mir::DbTransaction wew(db);
            DodajPacjenta(QStringLiteral("C"), QStringLiteral("c"));
        }  // inner rolled back
        {
            mir::DbTransaction wew(db);
            DodajPacjenta(QStringLiteral("D"), QStringLiteral("d"));
            EXPECT_TRUE(wew.Commit());
        }
        // An inner Commit does not end the outer transaction.
        EXPECT_TRUE(db.InTransaction());
        EXPECT_TRUE(zew.Commit());
    }
    EXPECT_FALSE(db.InTransaction());
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT group_concat(NAZWISKO, '') FROM kartoteka")).toString(), QStringLiteral("BD"));
}

TEST_F(Szyfrowanie, ExecAndScalarReportFailuresAndBindValues)
{
    QString blad;
    EXPECT_FALSE(db.Exec(QStringLiteral("SELEC 1"), &blad));
    EXPECT_FALSE(blad.isEmpty());
    // One placeholder and two values: a surplus value is an error and is not ignored.
    EXPECT_FALSE(db.Exec(QStringLiteral("SELECT ?"), {1, 2}, &blad));  // wrong number of values
    bool ok = false;
    // An invalid value can mean a failed query or one without rows; only ok tells them apart. It
    // is false for the missing table and true for the query that finds nothing.
    EXPECT_FALSE(db.Scalar(QStringLiteral("SELECT * FROM nie_ma"), {}, &ok).isValid());
    EXPECT_FALSE(ok);
    EXPECT_FALSE(db.Scalar(QStringLiteral("SELECT 1 WHERE 0"), {}, &ok).isValid());
    EXPECT_TRUE(ok);
    // A value is data, never SQL.
    const QString zly = QStringLiteral("x'); DROP TABLE kartoteka; --");
    // The quote and the DROP in this text come back unchanged as a surname, and kartoteka is still
    // there to be queried.
    DodajPacjenta(zly, QStringLiteral("y"));
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT NAZWISKO FROM kartoteka WHERE IMIE = ?"), {QStringLiteral("y")}).toString(), zly);
    // True is stored as -1, as in Access, so SQL that compares with 1 would miss it.
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT ?"), {true}).toInt(), -1);
    // A date without a time is bound with midnight added, the same form that Jet date literals are
    // rewritten to.
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT ?"), {QDate(2024, 3, 5)}).toString(), QStringLiteral("2024-03-05 00:00:00"));
    // Names are looked up without regard to case, as SQLite itself treats them.
    EXPECT_TRUE(db.TableExists(QStringLiteral("KARTOTEKA")));
    EXPECT_FALSE(db.TableExists(QStringLiteral("brak")));
    EXPECT_TRUE(db.ColumnExists(QStringLiteral("kartoteka"), QStringLiteral("nazwisko")));
    EXPECT_FALSE(db.ColumnExists(QStringLiteral("kartoteka"), QStringLiteral("brak")));
}

}  // namespace
