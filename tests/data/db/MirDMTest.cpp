// The data module: runners, the second database file and the display handlers.
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtTest/QSignalSpy>

#include "DbTestPomoc.h"
#include "data/db/MirovelBazaModule.h"

using namespace mirtest;

namespace {

// Checks TMirDM against a real database file: the fixture lays down the extra tables through a
// plain connection, closes it, then has a new module open the same file by path and key. The
// runners report success as a bool and leave their rows in the module's query datasets, so most
// tests make a call and then look at the dataset it filled. Other tests cover display text, visits
// that follow the current patient, and the hook run on connecting. The module is rebuilt for each
// test, and the global MirDM points to it for that time only.
const char* kRezerwacje =
    "CREATE TABLE Schedules (IDREZ INTEGER PRIMARY KEY AUTOINCREMENT, KEYFIELD TEXT NOT NULL UNIQUE,"
    " ID_STANOWISKA INTEGER, ID_PACJENTA INTEGER, STARTTIME DATETIME, ENDTIME DATETIME, SUBJECT VARCHAR(50),"
    " NOTES VARCHAR(250), COLOR INTEGER, IMG INTEGER, CAPTION LOGICAL, DATA_WPR DATETIME, Cena INTEGER,"
    " status INTEGER, POTW_SMS INTEGER, POTW_SMS_IDMSG VARCHAR(50), POTW_EMAIL INTEGER, REZ_I_ID INTEGER,"
    " REZ_I INTEGER, REZ_I_STATUS INTEGER, REZ_I_NAZ VARCHAR(30), REZ_I_IMIE VARCHAR(20), REZ_I_MSC VARCHAR(50),"
    " REZ_I_TEL VARCHAR(20), REZ_I_MAIL VARCHAR(50), typ_rezerwacji INTEGER);"
    "CREATE TABLE SZABLONY_OPISOW (IDSZABLON INTEGER PRIMARY KEY AUTOINCREMENT, NAZWA_SZAB VARCHAR(200),"
    " NAZWA_WIZYTY VARCHAR(200), TRESC TEXT, KWOTA INTEGER, TYP INTEGER, kod_procedury VARCHAR(20),"
    " LiczbaPunktow REAL, stawkaVat VARCHAR(10), STAN_ID INTEGER, STAN_TYP VARCHAR(150), KWOTA_GR INTEGER);"
    "CREATE TABLE STANOWISKA (IDST INTEGER PRIMARY KEY AUTOINCREMENT, NAZWA VARCHAR(250), TYP VARCHAR(200),"
    " OPIS VARCHAR(250), PASS VARCHAR(50));";

class ModulDanych : public BazaTestowa {
protected:
    void SetUp() override
    {
        BazaTestowa::SetUp();
        ASSERT_TRUE(db.Exec(QString::fromUtf8(kRezerwacje)));
        // Closed before the module opens the file, so from here on the tests reach the data
        // through the module's own connections.
        db.Close();
        dm = std::make_unique<TMirDM>();
        // WykonajSQL takes no module, yet the tests look for its rows in dm->ADOQuery, so the
        // global must point to this instance. It doesn't own it; dm does.
        MirDM = dm.get();
        // The key has to be in place before PolaczBaze, which is given only the path.
        dm->HasloBazy = QString::fromUtf8(kKlucz);
        QString blad;
        ASSERT_TRUE(dm->PolaczBaze(plik, &blad)) << blad.toStdString();
    }
    void TearDown() override
    {
        dm.reset();
        // Cleared so that the global doesn't dangle once the module is destroyed.
        MirDM = nullptr;
    }
    // Another database file of the same kind with one station of the given name.
    QString DrugaBaza(const QString& nazwa, const QByteArray& klucz)
    {
        const QString p = katalog.filePath(nazwa + QStringLiteral(".db"));
        mir::DbConnection c;
        // EXPECT rather than ASSERT: a fatal assertion returns without a value, which doesn't
        // compile in a function returning QString.
        EXPECT_TRUE(c.Open(p, klucz, true));
        EXPECT_TRUE(c.Exec(QString::fromUtf8(kRezerwacje)));
        // The station bears the file's own name, so a query for NAZWA tells which file was read.
        EXPECT_TRUE(c.Exec(QStringLiteral("INSERT INTO STANOWISKA (NAZWA) VALUES (?)"), {nazwa}));
        return p;
    }

    std::unique_ptr<TMirDM> dm;
};

TEST_F(ModulDanych, RunnerReportsSuccessAndFailureWithoutThrowing)
{
    // The cases run in order on one database: the inserted 'Nowak' is the row that the next select
    // finds as 'NOWAK', letter case ignored, and that the update then changes.
    struct {
        const char* sql;
        bool otworz;
        bool wynik;
    } przypadki[] = {
        {"", true, false},
        {"", false, false},
        {"selec * from kartoteka", true, false},
        {"select * from nie_ma_takiej", true, false},
        {"delete from kartoteka", true, false},  // no rows to return
        {"insert into kartoteka (NAZWISKO) values ('Nowak')", false, true},
        {"select * from kartoteka where nazwisko = 'NOWAK'", true, true},
        {"update kartoteka set IMIE = 'Jan' & 'usz'", false, true},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(WykonajSQL(QString::fromUtf8(p.sql), p.otworz), p.wynik) << p.sql;
    ASSERT_TRUE(WykonajSQL(QStringLiteral("select * from kartoteka"), true));
    // The & in the update joins text, 'Jan' & 'usz' giving 'Janusz'; SQLite's own & is a bitwise
    // operator on integers and would store 0.
    EXPECT_EQ(dm->ADOQuery.FieldByName(QStringLiteral("IMIE")).AsString(), QStringLiteral("Janusz"));
    EXPECT_FALSE(WykonajSQL(QStringLiteral("select * from nie_ma"), true));
    EXPECT_TRUE(dm->ADOQuery.Eof());  // a caller that ignores the result sees no rows
}

TEST_F(ModulDanych, ASelectWithNoRowsSucceedsAtItsEnd)
{
    ASSERT_TRUE(WykonajSQL(QStringLiteral("select * from kartoteka where 1=0"), true));
    EXPECT_TRUE(dm->ADOQuery.Active());
    // A failed select leaves the dataset at its end too, so only the runner's result separates "no
    // rows" from "failed".
    EXPECT_TRUE(dm->ADOQuery.Eof());
    EXPECT_TRUE(dm->ADOQuery.IsEmpty());
}

TEST_F(ModulDanych, TheCallerEditsTheRunnersRowsAndPomLeavesThemAlone)
{
    // The condition matches nothing but still brings the columns, which is all Insert needs.
    ASSERT_TRUE(WykonajSQL(QStringLiteral("select * from kartoteka where 1=0"), true));
    dm->ADOQuery.Insert();
    dm->ADOQuery.FieldByName(QStringLiteral("NAZWISKO")).SetAsString(QStringLiteral("Wiśniewska"));
    dm->ADOQuery.Post();
    // The key is generated by the database on Post and must be readable from the same row without
    // running the select again.
    const qint64 id = dm->ADOQuery.FieldByName(QStringLiteral("IDKARTY")).AsLargeInt();
    EXPECT_GT(id, 0);
    ASSERT_TRUE(WykonajSQL(QStringLiteral("select * from kartoteka where IDKARTY = ?"), true, {id}));
    ASSERT_TRUE(dm->WykonajSQLPom(QStringLiteral("select count(*) as ile from kartoteka"), true));
    EXPECT_EQ(dm->ADOQuery.FieldByName(QStringLiteral("NAZWISKO")).AsString(), QStringLiteral("Wiśniewska"));
    // ADOQueryPom holds the count while ADOQuery keeps its row: the two runners don't share a
    // dataset.
    EXPECT_EQ(dm->ADOQueryPom.FieldByName(QStringLiteral("ile")).AsInteger(), 1);
}

TEST_F(ModulDanych, SecondFileRunsOnTheFileItIsGiven)
{
    const QString pierwsza = DrugaBaza(QStringLiteral("pierwsza"), kKlucz);
    const QString druga = DrugaBaza(QStringLiteral("druga"), kKlucz);
    ASSERT_TRUE(dm->WykonajSQLZdalnaBaza(QStringLiteral("select NAZWA from STANOWISKA"), pierwsza, true));
    EXPECT_EQ(dm->ADOQueryZB.FieldByName(QStringLiteral("NAZWA")).AsString(), QStringLiteral("pierwsza"));
    ASSERT_TRUE(dm->WykonajSQLZdalnaBaza2(QStringLiteral("select NAZWA from STANOWISKA"), pierwsza, true));
    EXPECT_EQ(dm->ADOQueryZB2.FieldByName(QStringLiteral("NAZWA")).AsString(), QStringLiteral("pierwsza"));
    // Without disconnecting in between, the other file is the one read.
    ASSERT_TRUE(dm->WykonajSQLZdalnaBaza(QStringLiteral("select NAZWA from STANOWISKA"), druga, true));
    EXPECT_EQ(dm->ADOQueryZB.FieldByName(QStringLiteral("NAZWA")).AsString(), QStringLiteral("druga"));
    EXPECT_EQ(QFileInfo(dm->ADOConnectionZdalnaBaza.FileName()).fileName(), QStringLiteral("druga.db"));
    // A missing file fails and leaves the open connection alone.
    EXPECT_FALSE(dm->WykonajSQLZdalnaBaza(QStringLiteral("select 1"), katalog.filePath(QStringLiteral("brak.db")), true));
    EXPECT_TRUE(dm->ADOConnectionZdalnaBaza.Connected());
    EXPECT_EQ(QFileInfo(dm->ADOConnectionZdalnaBaza.FileName()).fileName(), QStringLiteral("druga.db"));
    // The file opens here but the statement fails, and the caller gets the same false as for a
    // missing file.
    EXPECT_FALSE(dm->WykonajSQLZdalnaBaza(QStringLiteral("select * from nie_ma"), druga, true));
}

TEST_F(ModulDanych, SecondFileWithAnotherKeyIsRefused)
{
    const QString obca = DrugaBaza(QStringLiteral("obca"), "Inne-Haslo");
    EXPECT_FALSE(dm->WykonajSQLZdalnaBaza(QStringLiteral("select NAZWA from STANOWISKA"), obca, true));
    EXPECT_FALSE(dm->ADOConnectionZdalnaBaza.Connected());
    // The refusal must not alter the module's own key.
    EXPECT_EQ(dm->KluczBazy(), kKlucz);
}

TEST_F(ModulDanych, DisplayHandlersOfTheFixedFieldLists)
{
    ASSERT_TRUE(dm->ADOBazaMirovel.Exec(QStringLiteral(
        "INSERT INTO SZABLONY_OPISOW (NAZWA_SZAB, KWOTA, KWOTA_GR) VALUES ('a', 7, 9), ('b', 12, 50), ('c', 0, 0), ('d', 12, 5);"
        "INSERT INTO Schedules (KEYFIELD, ID_STANOWISKA, STARTTIME, ENDTIME) VALUES ('k1', 1, '2024-05-07 09:00:00', '2024-05-07 09:30:00');")));
    auto& sz = dm->ADOQuerySzablony;
    sz.Open();
    QStringList kwoty;
    for (; !sz.Eof(); sz.Next())
        kwoty << sz.FieldByName(QStringLiteral("KWOTAZLGR")).DisplayText();
    // KWOTA_GR is padded to two digits after the comma: 12 with 50 gives 12,50, while 12 with 5
    // gives 12,05 and not 12,5.
    EXPECT_EQ(kwoty, (QStringList{QStringLiteral("7,09"), QStringLiteral("12,50"), QStringLiteral("0,00"), QStringLiteral("12,05")}));

    auto& g = dm->ZapytanieRezerwacji(false);
    EXPECT_EQ(&g, &dm->ADOQueryRejestracjaGrafik);
    EXPECT_EQ(&dm->ZapytanieRezerwacji(true), &dm->ADOQueryRejestracjaMirovel);
    g.Open();
    // One field for each of the 26 columns of Schedules in kRezerwacje.
    EXPECT_EQ(g.FieldCount(), 26);
    EXPECT_EQ(g.FieldByName(QStringLiteral("STARTTIME")).DisplayText(), QStringLiteral("07 maj 2024"));
    // The text of ENDTIME is built from two fields, the start time coming from STARTTIME of the
    // same row.
    EXPECT_EQ(g.FieldByName(QStringLiteral("ENDTIME")).DisplayText(), QStringLiteral("09:00 - 09:30"));
    ASSERT_TRUE(TMirDM::Wykonaj(g, QStringLiteral("SELECT Schedules.* FROM Schedules WHERE 1=0"), true));
    // With no current row the handlers must give empty text instead of formatting a missing date.
    EXPECT_EQ(g.FieldByName(QStringLiteral("STARTTIME")).DisplayText(), QString());
    EXPECT_EQ(g.FieldByName(QStringLiteral("ENDTIME")).DisplayText(), QString());

    auto& lista = dm->ADOQueryRejestracjaMirovel;
    lista.SetSQL(QStringLiteral("SELECT *,  ENDTIME & STARTTIME as datem  FROM Schedules"));
    lista.Open();
    // Here too & joins text, the end time first and with no separator.
    EXPECT_EQ(lista.FieldByName(QStringLiteral("datem")).AsString(), QStringLiteral("2024-05-07 09:30:002024-05-07 09:00:00"));
    // The 26 table columns plus the computed datem.
    EXPECT_EQ(lista.FieldCount(), 27);
}

TEST_F(ModulDanych, VisitsFollowThePatientAndTellTheOfficeWindow)
{
    auto& baza = dm->ADOBazaMirovel;
    ASSERT_TRUE(baza.Exec(QStringLiteral("INSERT INTO kartoteka (NAZWISKO) VALUES ('A'), ('B');"
                                         "INSERT INTO wizyty (IDKARTYWIZYTY, DATAWIZYTY) VALUES (1, '2024-01-01'), (1, '2024-01-02'), (2, '2024-01-03');")));
    QSignalSpy odswiez(dm.get(), &TMirDM::WizytyPrzewiniete);
    dm->ADOQPacjenci.Open();
    dm->ADOQueryWizyty.Open();
    // Patient 1 is current after opening, and two of the three visits are theirs.
    EXPECT_EQ(dm->ADOQueryWizyty.RecordCount(), 2);
    // Opening may already emit the signal, so later counts are taken relative to this one.
    const int poOtwarciu = odswiez.count();
    dm->ADOQueryWizyty.Next();
    EXPECT_EQ(odswiez.count(), poOtwarciu + 1);
    dm->ADOQPacjenci.Next();
    EXPECT_EQ(dm->ADOQueryWizyty.RecordCount(), 1);
    // Moving to patient 2 reloads the visits but emits once only, not once for the reload and
    // again for the new position.
    EXPECT_EQ(odswiez.count(), poOtwarciu + 2);
    EXPECT_EQ(dm->DataSourceWizyty.DataSet, &dm->ADOQueryWizyty);
    dm->RozlaczBaze();
    EXPECT_FALSE(dm->ADOQPacjenci.Active());
    // Without a connection the runner still returns false and doesn't throw.
    EXPECT_FALSE(WykonajSQL(QStringLiteral("select 1"), true));
}

TEST_F(ModulDanych, TheSchemaHookRunsAfterEveryConnection)
{
    // The fixture has already connected with no hook set, so the module is disconnected to count a
    // fresh connection.
    dm->RozlaczBaze();
    int wywolania = 0;
    dm->AktualizacjaSchematu = [&](TMirDM& m) {
        ++wywolania;
        EXPECT_TRUE(m.ADOBazaMirovel.Connected());
    };
    ASSERT_TRUE(dm->PolaczBaze(plik));
    EXPECT_EQ(wywolania, 1);
    // An exception from the hook doesn't leave PolaczBaze: it becomes a false result with the
    // exception's text in blad, and the connection is closed again, so a database whose upgrade
    // failed isn't left open.
    dm->AktualizacjaSchematu = [](TMirDM&) { throw mir::DbError("upgrade failed"); };
    QString blad;
    EXPECT_FALSE(dm->PolaczBaze(plik, &blad));
    EXPECT_EQ(blad, QStringLiteral("upgrade failed"));
    EXPECT_FALSE(dm->ADOBazaMirovel.Connected());
}

}  // namespace
