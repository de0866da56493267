// The data migrations of the first batch: card numbers, form kinds and the stations' weekday hours.
#include "BazaTestowa.h"

namespace {

// Builds a small database as it stood before the first batch, runs the upgrade over it and checks
// with plain SELECTs what the data migrations made of the rows. StaraBaza comes first in each test
// that touches the database, then Aktualizuj; the rows are found again by the short names they
// were inserted under. One test reads the results of a single run, another calls two migrations
// again by hand, and a parameterised one makes a chosen statement fail, checks the rollback and
// reruns. The parser for hour texts is tested on its own, without a database.
class Migracje : public BazaTestowa {
protected:
    // A database from before the first batch, holding the tables the migrations read, with rows.
    void StaraBaza()
    {
        // Has to come first: the kartoteka rows below go into a table this method does not create
        // itself.
        NowaBaza();
        // Created without a TYP column. The migration adds it, which is why the failure case can
        // use its absence as proof of the rollback.
        Jet(QStringLiteral("create table SZABLONY_OPISOW (IDSZABLON autoincrement not null primary key, NAZWA_SZAB varchar(200), NAZWA_WIZYTY varchar(200),TRESC MEMO, KWOTA integer)"));
        // Unlike the templates, procedures already have their kind column, typ_proc, so the
        // migration has to decide which existing values to overwrite.
        Jet(QStringLiteral(" create table procedury (id_procedury autoincrement not null primary key  , IDPAC_PROC integer, ID_PROC_WIZYTA integer, nazwa_proc varchar(250), dotyczy varchar(250), opis_proc memo, wydruk integer, typ_proc integer, cena_proc integer)"));
        // The hours are free text, one OD/DO pair per weekday, so the migration has to parse them
        // and cope with input masks and halves that are missing.
        Jet(QStringLiteral("create table STANOWISKA (IDST autoincrement not null primary key, NAZWA varchar(250), TYP varchar(200), OPIS varchar(250), PASS varchar(50), SKALACZASU integer,  PN_OD varchar(50), PN_DO varchar(50),WT_OD varchar(50), WT_DO varchar(50),SR_OD varchar(50), SR_DO varchar(50),  CZ_OD varchar(50), CZ_DO varchar(50),PT_OD varchar(50), PT_DO varchar(50),SO_OD varchar(50), SO_DO varchar(50),  ND_OD varchar(50), ND_DO varchar(50))"));

        // The three patients cover both parts of the card number, then a missing prefix, then a
        // missing number. The hyphen is kept in all three: "AB-12", "-7" and "X-".
        const QString pacjent = QStringLiteral("INSERT INTO kartoteka (NAZWISKO, PREFIXKARTY, NRKARTY) VALUES (?, ?, ?)");
        E(pacjent, {QStringLiteral("K1"), QStringLiteral("AB"), 12});
        E(pacjent, {QStringLiteral("K2"), QVariant(), 7});
        E(pacjent, {QStringLiteral("K3"), QStringLiteral("X"), QVariant()});

        const QString szablon = QStringLiteral("INSERT INTO SZABLONY_OPISOW (NAZWA_SZAB, TRESC) VALUES (?, ?)");
        // A template counts as a form (TYP 1) when its first line is exactly FORM, ended by CR, LF
        // or the end of the text. S1 to S4 meet this. S5 to S9 break it by case, a longer word, a
        // leading space, no text, and FORM only on the second line, and get 0.
        const QList<QPair<QString, QVariant>> szablony = {
            {QStringLiteral("S1"), QStringLiteral("FORM")},
            {QStringLiteral("S2"), QStringLiteral("FORM\r\nPole=1")},
            {QStringLiteral("S3"), QStringLiteral("FORM\nPole=1")},
            {QStringLiteral("S4"), QStringLiteral("FORM\r")},
            {QStringLiteral("S5"), QStringLiteral("form\r\nPole=1")},
            {QStringLiteral("S6"), QStringLiteral("FORMULARZ")},
            {QStringLiteral("S7"), QStringLiteral(" FORM")},
            {QStringLiteral("S8"), QString()},
            {QStringLiteral("S9"), QStringLiteral("Opis\r\nFORM")},
        };
        for (const auto& s : szablony)
            E(szablon, {s.first, s.second});

        // The boundary is 1000. Below it, or with no value, typ_proc is set from the text: 5 and
        // null become 1 for FORM, 999 becomes 0 for other text. From 1000 up the value stays, even
        // for P4, whose text is FORM.
        const QString procedura = QStringLiteral("INSERT INTO procedury (nazwa_proc, typ_proc, opis_proc) VALUES (?, ?, ?)");
        E(procedura, {QStringLiteral("P1"), 5, QStringLiteral("FORM\r\nx")});
        E(procedura, {QStringLiteral("P2"), QVariant(), QStringLiteral("FORM")});
        E(procedura, {QStringLiteral("P3"), 999, QStringLiteral("Badanie")});
        E(procedura, {QStringLiteral("P4"), 1000, QStringLiteral("FORM")});
        E(procedura, {QStringLiteral("P5"), 2000, QStringLiteral("x")});

        // Stations inserted out of name order: periods are added in the order of NAZWA.
        const QString stanowisko = QStringLiteral(
            "INSERT INTO STANOWISKA (NAZWA, PN_OD, PN_DO, WT_OD, WT_DO, PT_OD, PT_DO, ND_OD, ND_DO) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // Nothing here is a usable hour: blank masks, dashes, nulls and 24:00, which lies past the
        // last valid time 23:59. The station must end up with no periods. Being inserted first, it
        // also takes the lower IDST.
        E(stanowisko, {QStringLiteral("Zeta"), QStringLiteral("  :  "), QStringLiteral("  :  "), QStringLiteral("--:--"),
                       QString(), QStringLiteral("24:00"), QString(), QString(), QString()});
        // Three periods come from this row. Monday has only a start, so the end becomes 23:00;
        // Tuesday has only an end, so the start becomes 00:00; Sunday has both, and 7:05 is padded
        // to 07:05. Friday is null and adds nothing.
        E(stanowisko, {QStringLiteral("Alfa"), QStringLiteral("8:00"), QString(), QString(), QStringLiteral("16:30"),
                       QString(), QString(), QStringLiteral("7:05"), QStringLiteral("15:00")});
    }
};

// One check on the migrated database: a label, a query giving a single value, and the value
// expected. The texts are bare pointers, so whatever they point to must live as long as the table.
struct Przypadek {
    const char* opis;
    const char* zapytanie;
    QVariant oczekiwane;
};

TEST_F(Migracje, PrzypadkiBrzegowe)
{
    StaraBaza();
    Aktualizuj();
    // The run has to be complete before the table is read, because its queries use columns and a
    // table that only the upgrade creates.
    ASSERT_EQ(Wersja(), 50);
    ASSERT_TRUE(komunikaty.isEmpty()) << komunikaty.join(QLatin1Char('|')).toStdString();

    // The inner select sorts by id_st_praca so that the joined text shows the periods in the order
    // they were added.
    const QString okresyAlfa = QStringLiteral(
        "select group_concat(GODZ_OD||'-'||GODZ_DO||' '||OPIS, '|') from (select * from stanowiska_praca "
        "where IDSP_ST=(select IDST from STANOWISKA where NAZWA='Alfa') order by id_st_praca)");
    // The case table keeps a pointer to these bytes: they must outlive it.
    const QByteArray okresyAlfaUtf8 = okresyAlfa.toUtf8();
    // Alfa was inserted second and has IDST 2, so a first period belonging to station 2 shows that
    // the order follows NAZWA and not the key. The count of 3 covers the whole table: all of
    // Alfa's periods and none from Zeta.
    const Przypadek przypadki[] = {
        {"karta z prefiksu i numeru", "select KARTA from kartoteka where NAZWISKO='K1'", QStringLiteral("AB-12")},
        {"karta bez prefiksu", "select KARTA from kartoteka where NAZWISKO='K2'", QStringLiteral("-7")},
        {"karta bez numeru", "select KARTA from kartoteka where NAZWISKO='K3'", QStringLiteral("X-")},
        {"szablon FORM", "select TYP from SZABLONY_OPISOW where NAZWA_SZAB='S1'", 1},
        {"szablon FORM CR LF", "select TYP from SZABLONY_OPISOW where NAZWA_SZAB='S2'", 1},
        {"szablon FORM LF", "select TYP from SZABLONY_OPISOW where NAZWA_SZAB='S3'", 1},
        {"szablon FORM CR", "select TYP from SZABLONY_OPISOW where NAZWA_SZAB='S4'", 1},
        {"szablon form małymi", "select TYP from SZABLONY_OPISOW where NAZWA_SZAB='S5'", 0},
        {"szablon FORMULARZ", "select TYP from SZABLONY_OPISOW where NAZWA_SZAB='S6'", 0},
        {"szablon spacja FORM", "select TYP from SZABLONY_OPISOW where NAZWA_SZAB='S7'", 0},
        {"szablon pusty", "select TYP from SZABLONY_OPISOW where NAZWA_SZAB='S8'", 0},
        {"szablon FORM w drugiej linii", "select TYP from SZABLONY_OPISOW where NAZWA_SZAB='S9'", 0},
        {"procedura typ 5 FORM", "select typ_proc from procedury where nazwa_proc='P1'", 1},
        {"procedura typ pusty FORM", "select typ_proc from procedury where nazwa_proc='P2'", 1},
        {"procedura typ 999 bez FORM", "select typ_proc from procedury where nazwa_proc='P3'", 0},
        {"procedura typ 1000 zostaje", "select typ_proc from procedury where nazwa_proc='P4'", 1000},
        {"procedura typ 2000 zostaje", "select typ_proc from procedury where nazwa_proc='P5'", 2000},
        {"godziny: start bez końca, tylko koniec, niedziela", okresyAlfaUtf8.constData(),
         QStringLiteral("08:00-23:00 FREQ=WEEKLY;BYDAY=MO|00:00-16:30 FREQ=WEEKLY;BYDAY=TU|07:05-15:00 FREQ=WEEKLY;BYDAY=SU")},
        {"godziny: maski i 24:00 nic nie dodają",
         "select count(*) from stanowiska_praca where IDSP_ST=(select IDST from STANOWISKA where NAZWA='Zeta')", 0},
        {"godziny: stacja o mniejszej nazwie pierwsza",
         "select IDSP_ST from stanowiska_praca order by id_st_praca limit 1", 2},
        {"godziny: daty, status i uwagi puste",
         "select count(*) from stanowiska_praca where DATA_OD is null and DATA_DO is null and status is null and uwagi is null", 3},
        {"godziny: kolumny stanowiska bez zmian", "select PN_OD from STANOWISKA where NAZWA='Alfa'", QStringLiteral("8:00")},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Both sides are compared as text, so an integer 1 from the database matches whatever its
        // column type. A null would read as "" and still differ from an expected 0.
        EXPECT_EQ(S(QString::fromUtf8(p.zapytanie)).toString(), p.oczekiwane.toString());
    }
}

// Calls the two migrations directly, because at version 50 another Aktualizuj would not reach
// them.
TEST_F(Migracje, PonownieUruchomioneNicNieZmieniajaIZachowujaKarte)
{
    StaraBaza();
    Aktualizuj();
    // K4 already has a card number that differs from what its parts would give (AB-13), so
    // overwriting it would show. K5 has none and must still be filled in.
    E(QStringLiteral("INSERT INTO kartoteka (NAZWISKO, PREFIXKARTY, NRKARTY, KARTA) VALUES ('K4', 'AB', 13, 'STARA-1')"));
    E(QStringLiteral("INSERT INTO kartoteka (NAZWISKO, PREFIXKARTY, NRKARTY) VALUES ('K5', 'CD', 14)"));
    // Taken after the upgrade and before the second pass, so the comparison at the end covers the
    // kinds of all templates and procedures at once.
    const QString przed = S(QStringLiteral("select group_concat(TYP) from SZABLONY_OPISOW")).toString()
        + S(QStringLiteral("select group_concat(typ_proc) from procedury")).toString();

    QString b;
    ASSERT_TRUE(UzupelnijNumeryKart(*dm, &b)) << b.toStdString();
    ASSERT_TRUE(UstalRodzajeFormularzy(*dm, &b)) << b.toStdString();
    EXPECT_EQ(S(QStringLiteral("select KARTA from kartoteka where NAZWISKO='K4'")).toString(), QStringLiteral("STARA-1"));
    EXPECT_EQ(S(QStringLiteral("select KARTA from kartoteka where NAZWISKO='K5'")).toString(), QStringLiteral("CD-14"));
    EXPECT_EQ(S(QStringLiteral("select KARTA from kartoteka where NAZWISKO='K1'")).toString(), QStringLiteral("AB-12"));
    EXPECT_EQ(S(QStringLiteral("select group_concat(TYP) from SZABLONY_OPISOW")).toString()
                  + S(QStringLiteral("select group_concat(typ_proc) from procedury")).toString(),
              przed);
}

// A migration that fails leaves the data as it was, is reported, and runs again on the next connection.
struct PrzypadekMigracji {
    // Also becomes the test's name suffix in the instantiation, so it must be unique and hold only
    // letters, digits and underscores.
    const char* opis;
    QString zawodzi;        // the statement made to fail (the n-th one containing this text)
    int ktory;              // 1-based
    QString komunikat;      // first line of the report
    QString brak;           // "tabela.kolumna" or "tabela" rolled back with the migration
    const char* wynik;      // checked after the successful rerun
    QVariant oczekiwane;
};

// GoogleTest finds this overload by argument type and prints the label instead of the raw bytes of
// the struct.
void PrintTo(const PrzypadekMigracji& p, std::ostream* os) { *os << p.opis; }

// Migracje already brings in the test base class, so only the parameter interface is added here,
// not TestWithParam, which would bring in a second one.
class BledyMigracji : public Migracje, public ::testing::WithParamInterface<PrzypadekMigracji> {};

TEST_P(BledyMigracji, WycofanaZgloszonaIPowtorzona)
{
    const PrzypadekMigracji& p = GetParam();
    StaraBaza();
    int licznik = 0;
    // The && counts only statements containing the text, and just one of them fails. With ktory 2
    // the first INSERT goes through and the second is refused, so there is earlier work to roll
    // back.
    blad = [&](const QString& sql) { return sql.contains(p.zawodzi) && ++licznik == p.ktory; };
    Aktualizuj();
    // An assertion that stops the test, since both entries are indexed below.
    ASSERT_EQ(komunikaty.size(), 2) << komunikaty.join(QLatin1Char('|')).toStdString();
    // Only the first line and the blank line after it are fixed; the detail that follows is left
    // unchecked.
    EXPECT_TRUE(komunikaty[0].startsWith(p.komunikat + QStringLiteral("\n\n"))) << komunikaty[0].toStdString();
    EXPECT_EQ(komunikaty[1], QStringLiteral("Baza nie została zaktualizowana do wersji: [13]. Proszę zamknąć wszystkie programy Mirovel działające w sieci i ponownie uruchomić program Mirovel."));
    // A name without a dot gives one part, and value(1) then returns an empty string instead of
    // reading past the end, so the check is for the table itself.
    const QStringList czesci = p.brak.split(QLatin1Char('.'));
    EXPECT_FALSE(Jest(czesci.value(0), czesci.value(1)));
    // The whole first batch counts as not done, so the next run starts it again from the
    // beginning.
    EXPECT_EQ(Wersja(), 0);

    blad = nullptr;
    Aktualizuj();
    EXPECT_TRUE(komunikaty.isEmpty()) << komunikaty.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Wersja(), 50);
    EXPECT_EQ(S(QString::fromUtf8(p.wynik)).toString(), p.oczekiwane.toString());
}

// In the second case the failing UPDATE is on procedury while the column that must vanish is in
// SZABLONY_OPISOW, which shows that both tables are rolled back together. Its final list follows
// the rows P1 to P5: 5, null, 999, 1000, 2000 become 1, 1, 0, 1000, 2000.
INSTANTIATE_TEST_SUITE_P(
    Migracje, BledyMigracji,
    ::testing::Values(
        PrzypadekMigracji{"karty", QStringLiteral("UPDATE kartoteka SET KARTA"), 1,
                          QStringLiteral("Nie udało się uzupełnić numerów kart pacjentów."), QStringLiteral("kartoteka.KARTA"),
                          "select group_concat(KARTA) from kartoteka", QStringLiteral("AB-12,-7,X-")},
        PrzypadekMigracji{"rodzaje_formularzy", QStringLiteral("UPDATE procedury SET typ_proc"), 1,
                          QStringLiteral("Nie udało się ustalić rodzajów szablonów opisów i procedur."),
                          QStringLiteral("SZABLONY_OPISOW.TYP"), "select group_concat(typ_proc) from procedury",
                          QStringLiteral("1,1,0,1000,2000")},
        // The second of three periods fails: none is kept, and the rerun adds each once.
        PrzypadekMigracji{"godziny_pracy", QStringLiteral("INSERT INTO stanowiska_praca"), 2,
                          QStringLiteral("Nie udało się przenieść godzin pracy stanowisk."), QStringLiteral("stanowiska_praca"),
                          "select count(*) from stanowiska_praca", 3}),
    [](const ::testing::TestParamInfo<PrzypadekMigracji>& i) { return std::string(i.param.opis); });

TEST(GodzinyPracy, TekstGodziny)
{
    // The result is minutes since midnight: 7:05 gives 7*60+5 = 425, and 12:30:15 gives 750 with
    // the seconds dropped. Unusable text gives -1, not 0, because 0 is the valid hour 0:00.
    const QPair<const char*, int> przypadki[] = {
        {"8:00", 480}, {"08:00", 480}, {" 7:05 ", 425}, {"23:59", 1439}, {"12:30:15", 750}, {"0:00", 0},
        {"", -1}, {"  :  ", -1}, {"--:--", -1}, {"24:00", -1}, {"8:60", -1}, {"8", -1}, {"ab:cd", -1},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(MinutyZTekstuGodziny(QString::fromUtf8(p.first)), p.second) << p.first;
}

}  // namespace
