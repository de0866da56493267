// The tests' copy of tables put back between cases: a later case compares against the rows and numbers the
// first one saw, so a row left behind, a row lost or a counter moved on would pass a wrong "before".
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

#include "common/BazaZSzablonu.h"
#include "common/KopiaTabel.h"
#include "data/db/DbConnection.h"

namespace {

TEST(KopiaTabel, PrzywracaWierszeLicznikiIWierszeKaskady)
{
    QTemporaryDir katalog;
    ASSERT_TRUE(katalog.isValid());
    mir::DbConnection db;
    QString blad;
    ASSERT_TRUE(db.Open(katalog.filePath(QStringLiteral("kopia.db")), {}, true, &blad)) << blad.toStdString();
    const auto E = [&](const QString& sql) { wspolne::Wykonaj(db, sql); };
    const auto S = [&](const QString& sql) { return wspolne::Wartosc(db, sql).toString().toStdString(); };
    E(QStringLiteral("create table pacjenci (id integer primary key autoincrement, nazwisko text)"));
    // Cascading from the patients: emptying them empties it as well.
    E(QStringLiteral("create table karty (id integer primary key autoincrement, pacjent integer not null "
                     "references pacjenci(id) on delete cascade, numer text)"));
    E(QStringLiteral("create table notatki (id integer primary key autoincrement, tekst text)"));
    E(QStringLiteral("insert into pacjenci (nazwisko) values ('Nowak'), ('Kowal'), ('Zając')"));
    // The counter above the highest number, as a deleted row leaves it.
    E(QStringLiteral("delete from pacjenci where nazwisko = 'Zając'"));
    E(QStringLiteral("insert into karty (pacjent, numer) values (1, 'A1'), (2, 'B2')"));
    const QString stan = QStringLiteral(
        "select (select group_concat(id || ':' || nazwisko, ',') from pacjenci) || ' / ' || "
        "(select group_concat(id || ':' || pacjent || ':' || numer, ',') from karty) || ' / ' || "
        "(select count(*) from notatki) || ' / ' || "
        "(select group_concat(name || '=' || seq, ',') from (select * from sqlite_sequence order by name))");
    const std::string przed = S(stan);
    ASSERT_EQ(przed, "1:Nowak,2:Kowal / 1:1:A1,2:2:B2 / 0 / karty=2,pacjenci=3");
    {
        // The child table before the table it refers to.
        wspolne::KopiaTabel kopia(db, {QStringLiteral("karty"), QStringLiteral("pacjenci"), QStringLiteral("notatki")});
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            E(QStringLiteral("insert into pacjenci (nazwisko) values ('Nowy')"));
            E(QStringLiteral("update pacjenci set nazwisko = 'Nowakowa' where id = 1"));
            E(QStringLiteral("delete from pacjenci where id = 2"));
            E(QStringLiteral("insert into karty (pacjent, numer) values (1, 'C3')"));
            E(QStringLiteral("insert into notatki (tekst) values ('x')"));
            ASSERT_NE(S(stan), przed);
            kopia.Przywroc();
            EXPECT_EQ(S(stan), przed);
            // The next numbers are the ones given after the copy was made.
            E(QStringLiteral("insert into pacjenci (nazwisko) values ('Nowy')"));
            E(QStringLiteral("insert into notatki (tekst) values ('x')"));
            EXPECT_EQ(db.LastInsertId(), 1);
            EXPECT_EQ(S(QStringLiteral("select max(id) from pacjenci")), "4");
            kopia.Przywroc();
            EXPECT_EQ(S(stan), przed);
        }
    }
    EXPECT_EQ(S(QStringLiteral("select count(*) from sqlite_master where name like 'kopia%'")), "0");
    EXPECT_EQ(S(stan), przed);
}

}  // namespace
