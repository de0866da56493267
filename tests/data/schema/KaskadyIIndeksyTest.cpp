// The cascading deletes, checked by the sqlcipher command-line tool on our encrypted file, and the index
// rebuild.
#include "BazaTestowa.h"
#include "common/SqlcipherCli.h"

#include <QtCore/QStandardPaths>

namespace {

class Kaskady : public BazaTestowa {};

// Runs a script through the sqlcipher tool on stdin (the key never appears on a command line).
QString Sqlcipher(const QString& plik, const QByteArray& skrypt, QString* bledy)
{
    const wspolne::WynikProgramu w = wspolne::Sqlcipher(plik, skrypt);
    if (!w.uruchomiony)
        return QStringLiteral("<no sqlcipher>");
    *bledy = QString::fromUtf8(w.bledy);
    return QString::fromUtf8(w.wyjscie).trimmed();
}

TEST_F(Kaskady, UsuniecieStanowiskaIPacjentaWNarzedziuSqlcipher)
{
    if (QStandardPaths::findExecutable(QStringLiteral("sqlcipher")).isEmpty())
        GTEST_SKIP() << "sqlcipher tool not installed";
    NowaBaza();
    Aktualizuj();
    ASSERT_EQ(Wersja(), 50);
    ASSERT_TRUE(OdbudujIndeksy(*dm).isEmpty());

    // Station 1 is the default one; station 2 is deleted, station 1 keeps its rows.
    E(QStringLiteral("INSERT INTO STANOWISKA (IDST, NAZWA) VALUES (2, 'Usuwane')"));
    for (int st : {1, 2, 2}) {
        E(QStringLiteral("INSERT INTO stanowiska_praca (IDSP_ST, OPIS) VALUES (?, 'FREQ=WEEKLY;BYDAY=MO')"), {st});
        E(QStringLiteral("INSERT INTO stanowiska_kolory (IDSK_ST, KOLOR_OPIS) VALUES (?, 'x')"), {st});
    }
    // Patient 1 with two cards (three transactions) is deleted; patient 2 keeps card and transaction.
    E(QStringLiteral("INSERT INTO kartoteka (IDKARTY, NAZWISKO, IMIE) VALUES (1, 'Żak', 'Ala'), (2, 'Nowak', 'Jan')"));
    E(QStringLiteral("INSERT INTO karty (id_karty, ID_PAC_KAR, K_NUMER) VALUES (10, 1, 'A'), (11, 1, 'B'), (20, 2, 'C')"));
    E(QStringLiteral("INSERT INTO karty_trans (ID_KT_KARTY, KT_PUNKTY) VALUES (10, 5), (10, 6), (11, 7), (20, 8)"));
    // A visit of the deleted patient stays: only the four declared keys cascade.
    E(QStringLiteral("INSERT INTO wizyty (IDKARTYWIZYTY, idstanowisko) VALUES (1, 2)"));
    Db().Close();

    // The program's extension gives the tool our PL_CI collation, which the name index of kartoteka is
    // ordered by, so the tool deletes the patient's row with every index in place.
    const QByteArray skrypt = wspolne::SkryptKlucza(Klucz()) + wspolne::ZaladujRozszerzenie()
        + "PRAGMA foreign_keys = ON;\n"
          "BEGIN;\n"
          "DELETE FROM STANOWISKA WHERE IDST = 2;\n"
          "DELETE FROM kartoteka WHERE IDKARTY = 1;\n"
          "SELECT (SELECT count(*) FROM stanowiska_praca WHERE IDSP_ST = 2) || ',' ||"
          " (SELECT count(*) FROM stanowiska_kolory WHERE IDSK_ST = 2) || ',' ||"
          " (SELECT count(*) FROM stanowiska_praca) || ',' || (SELECT count(*) FROM stanowiska_kolory) || ';' ||"
          " (SELECT count(*) FROM karty WHERE ID_PAC_KAR = 1) || ',' ||"
          " (SELECT count(*) FROM karty_trans WHERE ID_KT_KARTY IN (10, 11)) || ',' ||"
          " (SELECT count(*) FROM karty) || ',' || (SELECT count(*) FROM karty_trans) || ';' ||"
          " (SELECT count(*) FROM wizyty);\n"
          "ROLLBACK;\n";
    QString bledy;
    EXPECT_EQ(Sqlcipher(Plik(), skrypt, &bledy), QStringLiteral("0,0,1,1;0,0,1,1;1")) << bledy.toStdString();
    EXPECT_TRUE(bledy.isEmpty()) << bledy.toStdString();
}

class Indeksy : public BazaTestowa {
protected:
    QStringList IndeksyMir()
    {
        QStringList wynik;
        mir::TADOQuery q(&Db());
        q.SetSQL(QStringLiteral("select name || ' ' || tbl_name as n from sqlite_master where type='index' "
                                "and name like '%\\_MIR\\_%' escape '\\' order by name"));
        q.Open();
        for (; !q.Eof(); q.Next())
            wynik << q.FieldByName(QStringLiteral("n")).AsString();
        return wynik;
    }
};

TEST_F(Indeksy, OdbudowaDwukrotnaDajeTeSameCzternascie)
{
    NowaBaza();
    Aktualizuj();
    ASSERT_TRUE(IndeksyMir().isEmpty());   // the upgrade creates none

    polecenia.clear();
    EXPECT_TRUE(OdbudujIndeksy(*dm).isEmpty());
    const QStringList indeksy = IndeksyMir();
    EXPECT_EQ(indeksy, (QStringList{
                           QStringLiteral("PROCEDURY_MIR_IDPAC_PROC procedury"),
                           QStringLiteral("PROCEDURY_MIR_ID_PROC_WIZYTA procedury"),
                           QStringLiteral("SCHEDULES_MIR_ENDTIME Schedules"),
                           QStringLiteral("SCHEDULES_MIR_IDREZ Schedules"),
                           QStringLiteral("SCHEDULES_MIR_ID_PACJENTA Schedules"),
                           QStringLiteral("SCHEDULES_MIR_ID_STANOWISKA Schedules"),
                           QStringLiteral("SCHEDULES_MIR_REZ_I_ID Schedules"),
                           QStringLiteral("SCHEDULES_MIR_STARTTIME Schedules"),
                           QStringLiteral("STANOWISKA_PRACA_MIR_IDSP_ST stanowiska_praca"),
                           QStringLiteral("WIZYTY_MIR_idstanowisko wizyty"),
                           QStringLiteral("ZWOLNIENIA_MIR_IDPAC zwolnienia"),
                           QStringLiteral("ZWOLNIENIA_MIR_ID_ZW_WIZYTA zwolnienia"),
                           QStringLiteral("wyniki_MIR_IDPAC wyniki"),
                           QStringLiteral("wyniki_MIR_ID_WYNIK_WIZYTA wyniki"),
                       }));
    // In the list's order, the drop first.
    EXPECT_EQ(polecenia.value(0), QStringLiteral("DROP INDEX SCHEDULES_MIR_IDREZ ON SCHEDULES"));
    EXPECT_EQ(polecenia.value(1), QStringLiteral("DROP INDEX SCHEDULES_MIR_IDREZ"));
    EXPECT_EQ(polecenia.value(2), QStringLiteral("CREATE INDEX SCHEDULES_MIR_IDREZ ON SCHEDULES(IDREZ)"));
    EXPECT_EQ(polecenia.last(), QStringLiteral("CREATE INDEX STANOWISKA_PRACA_MIR_IDSP_ST ON STANOWISKA_PRACA(IDSP_ST)"));

    EXPECT_TRUE(OdbudujIndeksy(*dm).isEmpty());
    EXPECT_EQ(IndeksyMir(), indeksy);
}

TEST_F(Indeksy, NieudaneSaZgloszoneAStareZostaja)
{
    NowaBaza();
    Aktualizuj();
    ASSERT_TRUE(OdbudujIndeksy(*dm).isEmpty());
    const QStringList przed = IndeksyMir();

    // A refused create keeps the index that was there.
    blad = Zawiera({QStringLiteral("CREATE INDEX ZWOLNIENIA_MIR_IDPAC ")});
    EXPECT_EQ(OdbudujIndeksy(*dm), QStringList{QStringLiteral("ZWOLNIENIA_MIR_IDPAC")});
    EXPECT_EQ(IndeksyMir(), przed);

    // A table that is gone: both of its indexes are reported, the others are rebuilt.
    blad = nullptr;
    E(QStringLiteral("DROP TABLE wyniki"));
    EXPECT_EQ(OdbudujIndeksy(*dm), (QStringList{QStringLiteral("wyniki_MIR_IDPAC"), QStringLiteral("wyniki_MIR_ID_WYNIK_WIZYTA")}));
    EXPECT_EQ(IndeksyMir().size(), 12);
}

}  // namespace
