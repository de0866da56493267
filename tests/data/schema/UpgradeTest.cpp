// The upgrade run: a new database from the template to version 50, a rerun that changes nothing, the forced
// rerun, and the outcome of a statement failing in each kind of step.
#include "BazaTestowa.h"

namespace {

const QString kEmail = QStringLiteral(
    "Witam,\n\nNiniejszym przypominamy o wizycie w naszym mirovelu w dniu: #REZERWACJA_DATA# o godz: "
    "#REZERWACJA_GODZINA#\nZamówiona usługa to: #REZERWACJA_NAZWA_USLUGI#\n\nProsimy o przybycie 15 minut "
    "przed wizytą.\nW przypadku rezygnacji prosimy o kontakt telefoniczny\n\nPozdrawiam,\nDane mirovelu");
const QString kSms = QStringLiteral(
    "Przypominamy o wizycie w dniu: #REZERWACJA_DATA# o godz: #REZERWACJA_GODZINA#\n\nProsimy o przybycie "
    "15 minut przed wizytą.\nW przypadku rezygnacji prosimy o kontakt telefoniczny na numer tel. XXX XX XX."
    "\nMirovel .....");

class Aktualizacja : public BazaTestowa {};

TEST_F(Aktualizacja, OdSzablonuDoWersji50PotemBezZmianPotemWymuszona)
{
    NowaBaza();
    ASSERT_FALSE(Jest(QStringLiteral("wersja_bazy")));
    // Rows that existed before their columns: the defaults the upgrade writes into old rows.
    E(QStringLiteral("INSERT INTO wizyty (IDKARTYWIZYTY) VALUES (1)"));

    Aktualizuj();
    EXPECT_TRUE(komunikaty.isEmpty()) << komunikaty.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(S(QStringLiteral("select count(*) from wersja_bazy")).toInt(), 1);
    EXPECT_EQ(Wersja(), 50);
    EXPECT_EQ(przeladowania, 1);

    // Default rows.
    EXPECT_EQ(S(QStringLiteral("select count(*) from GRUPY where KOD=-100 and coalesce(PASS,'')=''")).toInt(), 1);
    EXPECT_EQ(S(QStringLiteral("select count(*) from GRUPY")).toInt(), 1);
    EXPECT_EQ(S(QStringLiteral("select NAZWA||'/'||TYP||'/'||SKALACZASU||'/'||REZ_ST_ID||'/'||typ_sta from STANOWISKA")).toString(),
              QStringLiteral("Stanowisko/Typ/2/1/0"));
    EXPECT_EQ(S(QStringLiteral("select count(*) from stanowiska_praca")).toInt(), 0);
    EXPECT_EQ(S(QStringLiteral("select count(*) from sl_szablony_pow")).toInt(), 2);
    EXPECT_EQ(S(QStringLiteral("select TRESC from sl_szablony_pow where Nazwa='E-MAIL - przypomnienie' and Temat='Przypomnienie o wizycie'")).toString(), kEmail);
    EXPECT_EQ(S(QStringLiteral("select TRESC from sl_szablony_pow where Nazwa='SMS - przypomnienie' and Temat is null")).toString(), kSms);
    EXPECT_EQ(S(QStringLiteral("select idstanowisko||'/'||idrejestracji from wizyty")).toString(), QStringLiteral("-1/-1"));

    // At 50 nothing runs but the version read, and the file is not written.
    const QString obraz = ObrazBazy();
    const QByteArray skrot = SkrotPliku();
    Aktualizuj();
    EXPECT_EQ(polecenia, QStringList{QStringLiteral("select * from wersja_bazy")});
    EXPECT_TRUE(komunikaty.isEmpty());
    EXPECT_EQ(przeladowania, 2);
    EXPECT_EQ(SkrotPliku(), skrot);

    // Forced: everything runs again, every change is already there, nothing is added twice.
    WymusAktualizacjeBazy = true;
    Aktualizuj();
    EXPECT_FALSE(WymusAktualizacjeBazy);
    EXPECT_TRUE(komunikaty.isEmpty()) << komunikaty.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(polecenia.contains(QStringLiteral("ALTER table STANOWISKA add max_poz integer")));
    EXPECT_TRUE(polecenia.contains(QStringLiteral("SELECT panstwo FROM kartoteka WHERE idkarty=-3")));
    EXPECT_FALSE(polecenia.contains(QStringLiteral("INSERT INTO wersja_bazy ( wersja ) values (0)")));
    EXPECT_EQ(Wersja(), 50);
    EXPECT_EQ(ObrazBazy(), obraz);
}

TEST_F(Aktualizacja, StaryRekordSchedulesDostajeZera)
{
    NowaBaza();
    // A database from before the reservation columns: the first batch runs up to Schedules, then rows
    // exist when the later columns are added.
    Jet(QStringLiteral("create table Schedules (IDREZ autoincrement not null, KEYFIELD varchar(50) not null primary key, ID_STANOWISKA integer, ID_PACJENTA integer, STARTTIME date, ENDTIME date,  SUBJECT varchar(50), NOTES varchar(250),COLOR integer, IMG integer,CAPTION logical, DATA_WPR date)"));
    E(QStringLiteral("INSERT INTO Schedules (KEYFIELD) VALUES ('k1')"));
    Jet(QStringLiteral("create table procedury (id_procedury autoincrement not null primary key  , IDPAC_PROC integer, ID_PROC_WIZYTA integer, nazwa_proc varchar(250), dotyczy varchar(250), opis_proc memo, wydruk integer, typ_proc integer, cena_proc integer)"));
    E(QStringLiteral("INSERT INTO procedury (nazwa_proc) VALUES ('p')"));
    Jet(QStringLiteral("create table SZABLONY_OPISOW (IDSZABLON autoincrement not null primary key, NAZWA_SZAB varchar(200), NAZWA_WIZYTY varchar(200),TRESC MEMO, KWOTA integer)"));
    E(QStringLiteral("INSERT INTO SZABLONY_OPISOW (NAZWA_SZAB) VALUES ('s')"));

    Aktualizuj();
    EXPECT_EQ(Wersja(), 50);
    EXPECT_EQ(S(QStringLiteral("select POTW_SMS||'/'||POTW_EMAIL||'/'||REZ_I||'/'||REZ_I_STATUS from Schedules")).toString(),
              QStringLiteral("0/0/0/0"));
    EXPECT_EQ(S(QStringLiteral("select cena_proc_gr from procedury")).toInt(), 0);
    EXPECT_FALSE(S(QStringLiteral("select cena_proc_gr from procedury")).isNull());
    EXPECT_FALSE(S(QStringLiteral("select KWOTA_GR from SZABLONY_OPISOW")).isNull());
}

// A statement made to fail in one step; the run's outcome.
struct PrzypadekBledu {
    const char* opis;
    int zWersji;            // -1: a new database; else a database at 50 set back to this version
    QStringList zawodzi;    // statements containing any of these texts fail
    int wersja;             // stored version after the run
    QString komunikat;      // the one message shown ("" = none)
    QString nieMa;          // "tabela.kolumna" (or "tabela") that must be missing afterwards
};

void PrintTo(const PrzypadekBledu& p, std::ostream* os) { *os << p.opis; }

class BledyKrokow : public BazaTestowa, public ::testing::WithParamInterface<PrzypadekBledu> {};

TEST_P(BledyKrokow, WynikJakWRegulachKroku)
{
    const PrzypadekBledu& p = GetParam();
    NowaBaza();
    if (p.zWersji >= 0) {
        Aktualizuj();
        ASSERT_EQ(Wersja(), 50);
        E(QStringLiteral("update wersja_bazy set wersja = ?"), {p.zWersji});
    }
    blad = Zawiera(p.zawodzi);
    Aktualizuj();
    EXPECT_EQ(Wersja(), p.wersja);
    EXPECT_EQ(komunikaty, p.komunikat.isEmpty() ? QStringList{} : QStringList{p.komunikat});
    if (!p.nieMa.isEmpty()) {
        const QStringList czesci = p.nieMa.split(QLatin1Char('.'));
        EXPECT_FALSE(Jest(czesci.value(0), czesci.value(1))) << p.nieMa.toStdString();
    }

    // The next connection, with the cause gone, finishes the upgrade.
    blad = nullptr;
    Aktualizuj();
    EXPECT_EQ(Wersja(), 50);
    EXPECT_TRUE(komunikaty.isEmpty()) << komunikaty.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(Jest(QStringLiteral("kartoteka"), QStringLiteral("panstwo")));
}

const QString k36 = QStringLiteral("Baza nie została zaktualizowana do wersji v.36.\n\nZamknij wszystkie uruchomione programy Mirovel i spróbuj ponownie.");
QString Nie(int n)
{
    return QStringLiteral("Baza nie została zaktualizowana do wersji: [%1]. Proszę zamknąć wszystkie programy Mirovel działające w sieci i ponownie uruchomić program Mirovel.").arg(n);
}

INSTANTIATE_TEST_SUITE_P(
    Aktualizacja, BledyKrokow,
    ::testing::Values(
        // Steps 13..34: a failure is ignored when the change is nevertheless in place...
        PrzypadekBledu{"ignorowany_blad_uzupelnienia", -1, {QStringLiteral("update Schedules  set REZ_I        = 0")}, 50, {}, {}},
        PrzypadekBledu{"ignorowany_blad_zapisu_wersji", -1, {QStringLiteral("update wersja_bazy  set wersja = 20")}, 50, {}, {}},
        PrzypadekBledu{"kolumna_juz_dodana_krok_16", 16, {}, 50, {}, {}},
        PrzypadekBledu{"tabela_juz_utworzona_krok_20", 20, {QStringLiteral("create table karty ")}, 50, {}, {}},
        // ...but a missing column stops the run instead of being claimed by the version.
        PrzypadekBledu{"brak_kolumny_krok_16", -1, {QStringLiteral("rozpoznania_user")}, 16, Nie(17), QStringLiteral("stanowiska_kolory")},
        PrzypadekBledu{"brak_tabeli_krok_20", -1, {QStringLiteral("create table karty_trans")}, 20, Nie(21), QStringLiteral("karty_trans")},
        PrzypadekBledu{"pierwsza_partia", -1, {QStringLiteral("ADD COLUMN Archiwum")}, 0, Nie(13), QStringLiteral("sl_opisy_form")},
        // Step 35: the second of four column changes fails; the other two do not run.
        PrzypadekBledu{"krok_35", -1, {QStringLiteral("ALTER TABLE sl_wizyty ALTER COLUMN")}, 35, k36, QStringLiteral("SZABLONY_OPISOW.STAN_ID")},
        // Steps 36..49: ALTER or probe.
        PrzypadekBledu{"alter_i_sonda_krok_41", -1, {QStringLiteral("notatki_priv")}, 41, Nie(42), QStringLiteral("wizyty.notatki_priv")},
        PrzypadekBledu{"kolumna_innej_instalacji_krok_41", 41, {QStringLiteral("ALTER TABLE wizyty add COLUMN notatki_priv memo")}, 50, {}, {}},
        PrzypadekBledu{"alter_i_sonda_krok_47", -1, {QStringLiteral("cena_proc_gr")}, 47, Nie(48), QStringLiteral("procedury.cena_proc_gr")},
        // A multi-column ALTER is all or nothing: the first column goes with the failed second one.
        PrzypadekBledu{"alter_wielokolumnowy_krok_42", -1, {QStringLiteral("ADD COLUMN ZMNumerPWZ")}, 42, Nie(43), QStringLiteral("STANOWISKA.ZMRaportuj")}),
    [](const ::testing::TestParamInfo<PrzypadekBledu>& i) { return std::string(i.param.opis); });

TEST_F(Aktualizacja, Krok35PomijaZmianyPoPierwszymBledzie)
{
    NowaBaza();
    blad = Zawiera({QStringLiteral("ALTER TABLE sl_wizyty ALTER COLUMN")});
    Aktualizuj();
    EXPECT_TRUE(polecenia.contains(QStringLiteral("ALTER TABLE wizyty ALTER COLUMN kod_procedury varchar(200)")));
    EXPECT_FALSE(polecenia.contains(QStringLiteral("ALTER TABLE SZABLONY_OPISOW ALTER COLUMN kod_procedury varchar(200)")));
    EXPECT_FALSE(polecenia.contains(QStringLiteral("ALTER TABLE procedury ALTER COLUMN kod_procedury varchar(200)")));
    EXPECT_FALSE(polecenia.contains(QStringLiteral("ALTER table SZABLONY_OPISOW add STAN_ID integer, STAN_TYP varchar(150)")));
}

TEST_F(Aktualizacja, WymuszonaFlagaZerowanaTakzePoBledzie)
{
    NowaBaza();
    Aktualizuj();
    WymusAktualizacjeBazy = true;
    blad = Zawiera({QStringLiteral("ALTER table STANOWISKA add STATUS varchar(20)"),
                    QStringLiteral("SELECT STATUS FROM STANOWISKA WHERE IDST=-3")});
    Aktualizuj();
    EXPECT_FALSE(WymusAktualizacjeBazy);
    EXPECT_EQ(komunikaty, QStringList{Nie(39)});
    // The column is there; only the run was refused. The stored version is where the rerun stopped.
    EXPECT_EQ(Wersja(), 38);
}

}  // namespace
