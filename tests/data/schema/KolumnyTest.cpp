// Every table and column of the schema at version 50 with its declared type, collation, key and length.
#include "BazaTestowa.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <sqlcipher/sqlite3.h>

namespace {

// Holds one expected column. The three pointers refer to string literals, so they stay valid for
// the whole run, and the table and column names go straight to the SQLite C API as they are.
struct KolumnaWzorcowa {
    const char* tabela;
    const char* kolumna;
    const char* typ;   // declared type; "KEY" = INTEGER PRIMARY KEY AUTOINCREMENT
};

// I = INTEGER, Vn = VARCHAR(n), M = memo (TEXT), F = REAL, D = DATETIME, K = key
#define K(t, c) {t, c, "KEY"}
// The one-letter helpers exist only for the table below and are undefined right after it, so the
// names are free again for the rest of the code.
#define I(t, c) {t, c, "INTEGER"}
#define M(t, c) {t, c, "TEXT"}
#define F(t, c) {t, c, "REAL"}
#define D(t, c) {t, c, "DATETIME"}
// The # turns the length into text and the compiler joins the neighbouring literals: V("karty",
// "K_NUMER", 200) becomes {"karty", "K_NUMER", "VARCHAR(200)"}. The length must therefore be a
// plain number, because the length test later reads its digits back out of this string.
#define V(t, c, n) {t, c, "VARCHAR(" #n ")"}

// Must match the upgraded database in both directions: a column listed here but absent there fails
// the first test, and so does one that is there but not listed. Upper and lower case in names do
// not matter for that comparison, but the length test looks for the exact spelling "Schedules". A
// schema change needs its rows changed here in the same step.
const KolumnaWzorcowa kSchemat[] = {
    K("wersja_bazy", "IDWERSJA"), I("wersja_bazy", "wersja"),

    K("GRUPY", "IDUSER"), I("GRUPY", "KOD"), V("GRUPY", "LOGIN", 50), V("GRUPY", "PASS", 50), V("GRUPY", "WARTOSC", 220),

    K("STANOWISKA", "IDST"), V("STANOWISKA", "NAZWA", 250), V("STANOWISKA", "TYP", 200), V("STANOWISKA", "OPIS", 250),
    V("STANOWISKA", "PASS", 50), I("STANOWISKA", "SKALACZASU"),
    V("STANOWISKA", "PN_OD", 50), V("STANOWISKA", "PN_DO", 50), V("STANOWISKA", "WT_OD", 50), V("STANOWISKA", "WT_DO", 50),
    V("STANOWISKA", "SR_OD", 50), V("STANOWISKA", "SR_DO", 50), V("STANOWISKA", "CZ_OD", 50), V("STANOWISKA", "CZ_DO", 50),
    V("STANOWISKA", "PT_OD", 50), V("STANOWISKA", "PT_DO", 50), V("STANOWISKA", "SO_OD", 50), V("STANOWISKA", "SO_DO", 50),
    V("STANOWISKA", "ND_OD", 50), V("STANOWISKA", "ND_DO", 50),
    M("STANOWISKA", "naglowek"), M("STANOWISKA", "RECEPTA"), M("STANOWISKA", "SzablonZgody"),
    V("STANOWISKA", "NAZWA_LEKARZA", 200), M("STANOWISKA", "STOPKA"),
    I("STANOWISKA", "rez_tak"), I("STANOWISKA", "rez_inny_adres"), I("STANOWISKA", "rez_inny_opis"),
    V("STANOWISKA", "rez_ulica", 50), V("STANOWISKA", "rez_kod", 10), V("STANOWISKA", "rez_msc", 50),
    V("STANOWISKA", "rez_tel", 20), V("STANOWISKA", "rez_tel_rez", 20), V("STANOWISKA", "rez_email", 50),
    V("STANOWISKA", "rez_www", 50), I("STANOWISKA", "max_poz"), I("STANOWISKA", "REZ_ST_ID"), I("STANOWISKA", "typ_sta"),
    V("STANOWISKA", "prawa", 100), V("STANOWISKA", "NaglowekLogo", 100), V("STANOWISKA", "WRNazwaProfilu", 100),
    I("STANOWISKA", "WRAutoCopy"), V("STANOWISKA", "podpis", 250), V("STANOWISKA", "msc", 150),
    V("STANOWISKA", "ZLOBIEKT", 100), V("STANOWISKA", "ZLLEK", 100), V("STANOWISKA", "ZLADRES", 100),
    V("STANOWISKA", "STATUS", 20), I("STANOWISKA", "ZMRaportuj"), V("STANOWISKA", "ZMNumerPWZ", 20),
    I("STANOWISKA", "ZMZawodMedyczny"), I("STANOWISKA", "ZMNumerPWZGrupa"), M("STANOWISKA", "ZMUstawienia"),

    K("stanowiska_praca", "id_st_praca"), I("stanowiska_praca", "IDSP_ST"), V("stanowiska_praca", "GODZ_OD", 50),
    V("stanowiska_praca", "GODZ_DO", 50), D("stanowiska_praca", "DATA_OD"), D("stanowiska_praca", "DATA_DO"),
    M("stanowiska_praca", "OPIS"), I("stanowiska_praca", "status"), M("stanowiska_praca", "uwagi"),

    K("stanowiska_kolory", "id_st_kolor"), I("stanowiska_kolory", "IDSK_ST"), V("stanowiska_kolory", "KOLOR_OPIS", 50),
    V("stanowiska_kolory", "KOLOR_NAZWA_KOLOR", 50), V("stanowiska_kolory", "KOLOR_RGB", 50),
    M("stanowiska_kolory", "KOLOR_DATY"),

    K("Schedules", "IDREZ"), V("Schedules", "KEYFIELD", 50), I("Schedules", "ID_STANOWISKA"), I("Schedules", "ID_PACJENTA"),
    D("Schedules", "STARTTIME"), D("Schedules", "ENDTIME"), V("Schedules", "SUBJECT", 50), V("Schedules", "NOTES", 250),
    I("Schedules", "COLOR"), I("Schedules", "IMG"), I("Schedules", "CAPTION"), D("Schedules", "DATA_WPR"),
    I("Schedules", "Cena"), I("Schedules", "status"), I("Schedules", "POTW_SMS"), V("Schedules", "POTW_SMS_IDMSG", 50),
    I("Schedules", "POTW_EMAIL"), I("Schedules", "REZ_I_ID"), I("Schedules", "REZ_I"), I("Schedules", "REZ_I_STATUS"),
    V("Schedules", "REZ_I_NAZ", 30), V("Schedules", "REZ_I_IMIE", 20), V("Schedules", "REZ_I_MSC", 50),
    V("Schedules", "REZ_I_TEL", 20), V("Schedules", "REZ_I_MAIL", 50), I("Schedules", "typ_rezerwacji"),

    K("rez_grupa", "id_rez_grupa"), I("rez_grupa", "IDREZ_S"), I("rez_grupa", "IDPAC_K"), V("rez_grupa", "uwagi", 200),
    I("rez_grupa", "status"), I("rez_grupa", "cena"), I("rez_grupa", "liczba"),

    K("SZABLONY_OPISOW", "IDSZABLON"), V("SZABLONY_OPISOW", "NAZWA_SZAB", 200), V("SZABLONY_OPISOW", "NAZWA_WIZYTY", 200),
    M("SZABLONY_OPISOW", "TRESC"), I("SZABLONY_OPISOW", "KWOTA"), I("SZABLONY_OPISOW", "TYP"),
    V("SZABLONY_OPISOW", "kod_procedury", 200), F("SZABLONY_OPISOW", "LiczbaPunktow"), V("SZABLONY_OPISOW", "stawkaVat", 10),
    I("SZABLONY_OPISOW", "STAN_ID"), V("SZABLONY_OPISOW", "STAN_TYP", 150), I("SZABLONY_OPISOW", "KWOTA_GR"),

    K("procedury", "id_procedury"), I("procedury", "IDPAC_PROC"), I("procedury", "ID_PROC_WIZYTA"),
    V("procedury", "nazwa_proc", 250), V("procedury", "dotyczy", 250), M("procedury", "opis_proc"), I("procedury", "wydruk"),
    I("procedury", "typ_proc"), I("procedury", "cena_proc"), V("procedury", "kod_procedury", 200),
    F("procedury", "LiczbaPunktow"), V("procedury", "stawkaVat", 10), V("procedury", "ZMRefID", 50),
    V("procedury", "ZMVersion", 50), I("procedury", "ZMStatus"), I("procedury", "cena_proc_gr"),

    K("zwolnienia", "id_zw"), I("zwolnienia", "IDPAC"), I("zwolnienia", "ID_ZW_WIZYTA"), D("zwolnienia", "data_od"),
    D("zwolnienia", "data_do"), I("zwolnienia", "liczba_dni"), V("zwolnienia", "uwagi", 250),

    K("wyniki", "id_wynik"), I("wyniki", "IDPAC"), D("wyniki", "data"), V("wyniki", "nazwa", 200), I("wyniki", "typ"),
    M("wyniki", "wartosc"), I("wyniki", "ID_WYNIK_WIZYTA"),

    K("sl_szablony_pow", "IDS"), V("sl_szablony_pow", "Nazwa", 200), V("sl_szablony_pow", "Temat", 200),
    M("sl_szablony_pow", "TRESC"), V("sl_szablony_pow", "ZALACZNIK", 200),

    K("karty", "id_karty"), I("karty", "ID_PAC_KAR"), V("karty", "K_NUMER", 200), V("karty", "K_NAZWA", 200),
    I("karty", "K_TYP"), I("karty", "K_STAN_B"), I("karty", "K_STATUS"), V("karty", "K_UWAGI", 200),

    K("karty_trans", "id_TRANS"), I("karty_trans", "ID_KT_KARTY"), I("karty_trans", "ID_KT_PAC"), I("karty_trans", "KT_TYP"),
    I("karty_trans", "KT_PUNKTY"), D("karty_trans", "KT_DATA"), V("karty_trans", "KT_UWAGI", 200),
    V("karty_trans", "KP_PODPIS", 200),

    K("sl_wizyty", "id_wizyty"), I("sl_wizyty", "pozycja"), V("sl_wizyty", "grupa", 200), V("sl_wizyty", "nazwa", 200),
    I("sl_wizyty", "kolor"), I("sl_wizyty", "cena"), I("sl_wizyty", "czas"), V("sl_wizyty", "kod_procedury", 200),
    F("sl_wizyty", "LiczbaPunktow"), V("sl_wizyty", "stawkaVat", 10), I("sl_wizyty", "idst"),
    K("sl_opisy", "id"), I("sl_opisy", "pozycja"), V("sl_opisy", "grupa", 200), V("sl_opisy", "nazwa", 200),
    I("sl_opisy", "kolor"), I("sl_opisy", "idst"),
    K("sl_zalecenia", "id"), I("sl_zalecenia", "pozycja"), V("sl_zalecenia", "grupa", 200), V("sl_zalecenia", "nazwa", 200),
    I("sl_zalecenia", "kolor"), I("sl_zalecenia", "idst"),
    K("sl_leki", "id"), I("sl_leki", "pozycja"), V("sl_leki", "grupa", 200), V("sl_leki", "nazwa", 200),
    I("sl_leki", "kolor"), V("sl_leki", "dawkowanie", 200), V("sl_leki", "opakowanie", 200), M("sl_leki", "UWAGI"),
    V("sl_leki", "Odplatnosc", 100), I("sl_leki", "idst"),
    K("sl_rozpoznania", "id"), I("sl_rozpoznania", "pozycja"), V("sl_rozpoznania", "grupa", 200),
    V("sl_rozpoznania", "nazwa", 200), I("sl_rozpoznania", "kolor"), V("sl_rozpoznania", "kod", 200),
    I("sl_rozpoznania", "idst"),
    K("sl_opisy_form", "id"), I("sl_opisy_form", "pozycja"), V("sl_opisy_form", "grupa", 200),
    V("sl_opisy_form", "nazwa", 200), I("sl_opisy_form", "kolor"), V("sl_opisy_form", "typ", 50), I("sl_opisy_form", "idst"),

    // Template columns (their types are the template's choice) and the columns the upgrade adds.
    K("kartoteka", "IDKARTY"), V("kartoteka", "NAZWISKO", 100), V("kartoteka", "IMIE", 100), V("kartoteka", "PESEL", 20),
    V("kartoteka", "ADRES", 255), V("kartoteka", "TELEFON", 100), V("kartoteka", "EMAIL", 100), M("kartoteka", "NOTATKI"),
    V("kartoteka", "GRUPA", 100), D("kartoteka", "DATAWPR"), I("kartoteka", "NRKARTY"), V("kartoteka", "PREFIXKARTY", 10),
    V("kartoteka", "dataUrodzenia", 10), I("kartoteka", "kredyt"), V("kartoteka", "ulica", 200),
    V("kartoteka", "KodKasyChorych", 10), V("kartoteka", "KARTA", 50), V("kartoteka", "LekarzProwadzacy", 200),
    I("kartoteka", "Archiwum"), V("kartoteka", "KARTA_NUMER", 200), I("kartoteka", "KARTA_STAN_B"),
    V("kartoteka", "ubez_rodzaj", 100), V("kartoteka", "ubez_data", 100), V("kartoteka", "kodpocztowy", 10),
    V("kartoteka", "PRACA_DANE", 250), V("kartoteka", "PRACA_DZIAL", 200), V("kartoteka", "PRACA_STANOWISKO", 200),
    V("kartoteka", "dokument", 100), V("kartoteka", "operator", 100), I("kartoteka", "inny_dokument_typ"),
    V("kartoteka", "inny_dokument_panstwo", 100), V("kartoteka", "inny_dokument_numer", 100), V("kartoteka", "plec", 2),
    V("kartoteka", "ulicanumer", 20), V("kartoteka", "panstwo", 100),

    K("wizyty", "IDWIZYTY"), I("wizyty", "IDKARTYWIZYTY"), D("wizyty", "DATAWIZYTY"), M("wizyty", "OPIS"),
    M("wizyty", "ZALECENIA"), I("wizyty", "KOSZT"), D("wizyty", "datawpr"), I("wizyty", "numer_badania"),
    V("wizyty", "wynik_badania", 200), V("wizyty", "pole1", 100), V("wizyty", "pole2", 100), V("wizyty", "opispola1", 200),
    V("wizyty", "opispola2", 200), M("wizyty", "recepta"), I("wizyty", "idstanowisko"), I("wizyty", "idrejestracji"),
    V("wizyty", "NazwaWizyty", 200), V("wizyty", "rozpoznanie", 200), M("wizyty", "recepta2"), M("wizyty", "recepta3"),
    M("wizyty", "recepta4"), I("wizyty", "typ_wizyty"), M("wizyty", "rozpoznania_user"), V("wizyty", "kod_procedury", 200),
    F("wizyty", "LiczbaPunktow"), V("wizyty", "stawkaVat", 10), V("wizyty", "JedKier", 200), V("wizyty", "eWUS_status", 50),
    V("wizyty", "eWUS_IDOPERACJI", 50), M("wizyty", "notatki_priv"), V("wizyty", "ZMID", 50),
    V("wizyty", "ZMTypZdarzenia", 50), I("wizyty", "ZMPayor"), V("wizyty", "ZMNFZOddzial", 50), I("wizyty", "ZMSkierowanie"),
    V("wizyty", "ZMSkierowanieOID", 20), V("wizyty", "ZMSkierowanieNumer", 50), V("wizyty", "ZMRefID", 50),
    V("wizyty", "ZMVersion", 50), I("wizyty", "ZMStatus"),

    K("zdjecia", "IDZDJECIA"), I("zdjecia", "IDWIZYTYZDJECIA"), V("zdjecia", "NAZWA", 255), M("zdjecia", "SCIEZKA"),
};

#undef K
#undef I
#undef M
#undef F
#undef D
#undef V

// Gives each test its own encrypted database, copied from the template and upgraded to version 50,
// so rows written by one test are not seen by another.
class Schemat50 : public BazaTestowa {
protected:
    // The order is fixed: the base creates the data module, NowaBaza opens its connection on the
    // new file, and the upgrade then runs on that open connection.
    void SetUp() override
    {
        // Has to come first, since Db() and Aktualizuj() both dereference the dm object that the
        // base creates here.
        BazaTestowa::SetUp();
        NowaBaza();
        Aktualizuj();
        // The expected table describes version 50 alone. A fatal failure during SetUp makes
        // GoogleTest skip the test body, so an upgrade that stopped early shows up as one wrong
        // version instead of hundreds of column mismatches.
        ASSERT_EQ(Wersja(), 50);
    }

    // The defaults matter: looking up a column that does not exist yields an Info with an empty
    // type, which equals no expected type, so a missing column fails the type check without a
    // separate test for presence.
    struct Info {
        QString typ;
        // Comes from the pk field of table_info, which is 0 for an ordinary column and otherwise
        // the column's position in the key, counted from 1; hence the test for greater than zero.
        bool klucz = false;
        bool niePusta = false;
    };
    // Reads a table's columns into a hash keyed by lower-case name. SQLite ignores case in
    // identifiers while a QHash does not, so callers must look names up in lower case too.
    QHash<QString, Info> Kolumny(const QString& tabela)
    {
        QHash<QString, Info> wynik;
        mir::TADOQuery q(&Db());
        q.SetSQL(QStringLiteral("PRAGMA table_info(%1)").arg(tabela));
        q.Open();
        for (; !q.Eof(); q.Next())
            wynik.insert(q.FieldByName(QStringLiteral("name")).AsString().toLower(),
                         {q.FieldByName(QStringLiteral("type")).AsString(), q.FieldByName(QStringLiteral("pk")).AsInteger() > 0,
                          q.FieldByName(QStringLiteral("notnull")).AsInteger() != 0});
        return wynik;
    }
};

// Works in two passes. The first takes each expected row and checks it in the database, while
// collecting the names by table; the second compares those collected sets with what the database
// really holds, which catches extra tables and columns.
TEST_F(Schemat50, KazdaKolumnaMaTypDlugoscIKolacje)
{
    QHash<QString, QSet<QString>> oczekiwane;   // table (lower case) -> columns (lower case)
    for (const KolumnaWzorcowa& k : kSchemat) {
        const QString tabela = QString::fromLatin1(k.tabela);
        const QString kolumna = QString::fromLatin1(k.kolumna);
        const QString typ = QString::fromLatin1(k.typ);
        // Adds the name, such as karty.K_NUMER, to a failure reported in this round of the loop;
        // the checks below would otherwise show only the differing values.
        SCOPED_TRACE((tabela + QLatin1Char('.') + kolumna).toStdString());
        oczekiwane[tabela.toLower()].insert(kolumna.toLower());
        const Info info = Kolumny(tabela).value(kolumna.toLower());
        // KEY is a marker of the expected table and not a declared type: the database must say
        // INTEGER and also report the column as part of the primary key.
        if (typ == QLatin1String("KEY")) {
            EXPECT_EQ(info.typ, QStringLiteral("INTEGER"));
            EXPECT_TRUE(info.klucz);
        } else {
            // The whole type is compared, length included, so VARCHAR(50) where VARCHAR(100) is
            // expected fails.
            EXPECT_EQ(info.typ, typ);
            EXPECT_FALSE(info.klucz);
        }
        const char* typDecl = nullptr;
        const char* kolacja = nullptr;
        int niePuste = 0, klucz = 0, autonumer = 0;
        // Supplies the collation and the autoincrement flag, which table_info does not report. The
        // check is fatal because the output values mean nothing after an error. The returned
        // strings belong to SQLite and may not outlive its next call, so the collation is copied
        // into a QString below before the loop goes on.
        ASSERT_EQ(sqlite3_table_column_metadata(Db().Handle(), "main", k.tabela, k.kolumna, &typDecl, &kolacja, &niePuste,
                                                &klucz, &autonumer),
                  SQLITE_OK);
        // Text columns must carry PL_CI. The others, dates and keys included, must report BINARY,
        // which is what SQLite gives a column declared without a collation.
        const bool tekstowa = typ.startsWith(QLatin1String("VARCHAR")) || typ == QLatin1String("TEXT");
        EXPECT_EQ(QString::fromLatin1(kolacja), tekstowa ? QStringLiteral("PL_CI") : QStringLiteral("BINARY"));
        // Checked both ways: a KEY column must be declared AUTOINCREMENT, since a bare INTEGER
        // PRIMARY KEY leaves this flag at 0, and no other column may have it.
        EXPECT_EQ(autonumer != 0, typ == QLatin1String("KEY"));
    }

    // No other table or column.
    mir::TADOQuery q(&Db());
    // The name filter leaves out SQLite's own tables, such as sqlite_sequence, which it creates by
    // itself once a table uses AUTOINCREMENT.
    q.SetSQL(QStringLiteral("select name from sqlite_master where type='table' and name not like 'sqlite%'"));
    q.Open();
    QSet<QString> tabele;
    for (; !q.Eof(); q.Next())
        tabele.insert(q.FieldByName(QStringLiteral("name")).AsString().toLower());
    EXPECT_EQ(tabele, QSet<QString>(oczekiwane.keyBegin(), oczekiwane.keyEnd()));
    // The keys are lower-case here, which still finds the tables because SQLite matches their
    // names without regard to case. Comparing whole sets makes a surplus column fail as well as a
    // missing one.
    for (auto it = oczekiwane.cbegin(); it != oczekiwane.cend(); ++it) {
        const auto kolumny = Kolumny(it.key());
        EXPECT_EQ(QSet<QString>(kolumny.keyBegin(), kolumny.keyEnd()), it.value()) << it.key().toStdString();
    }
}

// SQLite itself ignores the number in VARCHAR(n), so the limit holds only if something beyond the
// declared type enforces it. Each such column is tried with exactly n characters, which must be
// accepted, and with n + 1, which must be refused.
TEST_F(Schemat50, DlugoscTekstuJestPilnowana)
{
    // Group 1 captures the length, 200 for VARCHAR(200). Types without a length, such as TEXT or
    // INTEGER, do not match and are skipped.
    static const QRegularExpression reDlugosc(QStringLiteral(R"(^VARCHAR\((\d+)\)$)"));
    mir::DbTransaction t(Db());
    // Tables already prepared with their single row. The row is essential: an UPDATE that touches
    // no rows succeeds whatever the value, so in an empty table the text that is too long would
    // seem to be accepted.
    QSet<QString> zWierszem;
    for (const KolumnaWzorcowa& k : kSchemat) {
        const auto m = reDlugosc.match(QString::fromLatin1(k.typ));
        if (!m.hasMatch())
            continue;
        const QString tabela = QString::fromLatin1(k.tabela);
        const QString kolumna = QString::fromLatin1(k.kolumna);
        SCOPED_TRACE((tabela + QLatin1Char('.') + kolumna).toStdString());
        if (!zWierszem.contains(tabela)) {
            // Emptied first so that one row remains to be updated. The updates below have no
            // WHERE, and giving two rows of Schedules the same KEYFIELD would break its uniqueness
            // and not its length limit.
            Db().Exec(QStringLiteral("DELETE FROM %1").arg(tabela));
            // KEYFIELD is required and so must be given a value; the other tables accept a row
            // made of defaults.
            E(tabela == QLatin1String("Schedules") ? QStringLiteral("INSERT INTO Schedules (KEYFIELD) VALUES ('k')")
                                                  : QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(tabela));
            zWierszem.insert(tabela);
        }
        const int n = m.captured(1).toInt();
        // Characters, not bytes: a Polish letter counts once.
        EXPECT_TRUE(Db().Exec(QStringLiteral("UPDATE %1 SET %2 = ?").arg(tabela, kolumna), {QString(n, QChar(0x17C))}));
        // For plec, a VARCHAR(2), two letters (four bytes in UTF-8) must be accepted above and
        // three must be refused here.
        EXPECT_FALSE(Db().Exec(QStringLiteral("UPDATE %1 SET %2 = ?").arg(tabela, kolumna), {QString(n + 1, QChar(0x17C))}));
    }
    // Rolled back by the guard.
}

TEST_F(Schemat50, CzteryKaskadoweKluczeObce)
{
    // PRAGMA foreign_key_list returns no columns at all for a table without keys, so it is read directly.
    QStringList klucze;
    // The keys are collected in the order of this list, and the expected result below relies on
    // it. Tables without foreign keys are included on purpose: a key appearing on one of them
    // would add an entry and fail the comparison.
    for (const char* t : {"STANOWISKA", "stanowiska_praca", "stanowiska_kolory", "karty", "karty_trans", "kartoteka",
                          "wizyty", "Schedules", "procedury", "wyniki", "zwolnienia", "rez_grupa", "zdjecia"}) {
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = QByteArray("PRAGMA foreign_key_list(") + t + ")";
        ASSERT_EQ(sqlite3_prepare_v2(Db().Handle(), sql.constData(), -1, &st, nullptr), SQLITE_OK);
        while (sqlite3_step(st) == SQLITE_ROW) {
            // The pointer from SQLite is valid only until the next step or finalize, so the text
            // is copied into a QString at once. A NULL, as for a key that names no parent column,
            // becomes an empty string.
            auto tekst = [st](int i) { return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i))); };
            // id, seq, table, from, to, on_update, on_delete, match
            klucze << QStringLiteral("%1.%2->%3.%4 %5").arg(QLatin1String(t), tekst(3), tekst(2).toLower(), tekst(4), tekst(6));
        }
        // Released on each pass, because a statement left open would keep the connection from
        // closing cleanly.
        sqlite3_finalize(st);
    }
    // For karty the fields from, table, to and on_delete give "karty.ID_PAC_KAR->kartoteka.IDKARTY
    // CASCADE". Just the parent table is put in lower case; column names must match in case as
    // well.
    EXPECT_EQ(klucze, (QStringList{
                          QStringLiteral("stanowiska_praca.IDSP_ST->stanowiska.IDST CASCADE"),
                          QStringLiteral("stanowiska_kolory.IDSK_ST->stanowiska.IDST CASCADE"),
                          QStringLiteral("karty.ID_PAC_KAR->kartoteka.IDKARTY CASCADE"),
                          QStringLiteral("karty_trans.ID_KT_KARTY->karty.id_karty CASCADE"),
                      }));
    // Schedules: IDREZ is the key, KEYFIELD unique and required.
    EXPECT_TRUE(Kolumny(QStringLiteral("Schedules")).value(QStringLiteral("keyfield")).niePusta);
    mir::TADOQuery q(&Db());
    // IDREZ, an INTEGER PRIMARY KEY, is the rowid itself and has no index in this list, so the one
    // unique index expected is that of KEYFIELD. Ordinary indexes add 0 to the sum and do not
    // disturb the count.
    q.SetSQL(QStringLiteral("PRAGMA index_list(Schedules)"));
    q.Open();
    int unikalne = 0;
    for (; !q.Eof(); q.Next())
        unikalne += q.FieldByName(QStringLiteral("unique")).AsInteger();
    EXPECT_EQ(unikalne, 1);
    E(QStringLiteral("INSERT INTO Schedules (KEYFIELD) VALUES ('Abc')"));
    // The unique index compares by the column's PL_CI collation, under which 'Abc' and 'aBC' are
    // equal, so the second insert must be refused.
    EXPECT_FALSE(Db().Exec(QStringLiteral("INSERT INTO Schedules (KEYFIELD) VALUES ('aBC')")));   // as Jet's text key
}

}  // namespace
