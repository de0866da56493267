/*
 * Raises the schema of an open SQLite database one version at a time, from the number stored in
 * wersja_bazy up to 50, and rebuilds a fixed list of indexes on request. AktualizujSchematBazy
 * checks the file and starts Aktualizacja, whose loop picks the step by version; the step passes
 * Jet statements to Wykonawca, which translates them, runs them and remembers what they create. A
 * step counts as done only once its change is confirmed, so a later call resumes from the stored
 * version. The hooks in HakiAktualizacjiBazy are shared by all of this: they show messages, reload
 * dictionaries and can make a chosen statement fail.
 */
#include "data/schema/AktualizacjaBazy.h"
#include "data/db/RozpoznaniePlikuBazy.h"

#include <QtCore/QDebug>
#include <QtCore/QRegularExpression>

#include <vector>

#include "data/db/DbConnection.h"
#include "data/db/MirovelBazaModule.h"
#include "data/schema/Schemat.h"
#include "data/db/TADOQuery.h"

// While this is true PobierzWersjeBazy returns 0, so a run begins with the first batch whatever
// number is stored. AktualizujSchematBazy clears it after a run; when the base is not connected or
// is refused, it stays set for the next call.
bool WymusAktualizacjeBazy = false;

namespace mir {

// The one hook set of the process: a hook assigned through the returned reference is seen by every
// later call here and stays until it is replaced.
HakiAktualizacji& HakiAktualizacjiBazy()
{
    static HakiAktualizacji haki;
    return haki;
}

// The number in brackets is the version the failed step was to reach, not the one the base has:
// the step from 20 shows [21].
QString KomunikatNieZaktualizowano(int wersja)
{
    return QStringLiteral("Baza nie została zaktualizowana do wersji: [") + QString::number(wersja)
        + QStringLiteral("]. Proszę zamknąć wszystkie programy Mirovel działające w sieci i ponownie uruchomić "
                         "program Mirovel.");
}

QString KomunikatNieZaktualizowano36()
{
    return QStringLiteral("Baza nie została zaktualizowana do wersji v.36.\n\nZamknij wszystkie uruchomione "
                          "programy Mirovel i spróbuj ponownie.");
}

}  // namespace mir

namespace {

using mir::schemat::Polecenie;

// Without a message hook the text goes to the warning log; noquote keeps its line breaks as they
// are instead of printing them quoted and escaped.
void Pokaz(const QString& tekst)
{
    const auto& haki = mir::HakiAktualizacjiBazy();
    if (haki.Komunikat)
        haki.Komunikat(tekst);
    else
        qWarning().noquote() << tekst;
}

// Asked before a statement is run, so a forced failure leaves the base untouched by that
// statement. An unset hook forces nothing.
bool WymuszonyBlad(const QString& sql)
{
    const auto& haki = mir::HakiAktualizacjiBazy();
    return haki.WymuszonyBlad && haki.WymuszonyBlad(sql);
}

// Returns false so that a caller can fill the error text and leave in one line; blad may be null,
// and a text already in it is replaced.
bool Odmowa(QString* blad)
{
    if (blad)
        *blad = QStringLiteral("Polecenie nie zostało wykonane.");
    return false;
}

// A table and the columns a statement creates or adds.
struct Zmiana {
    QString tabela;
    // Joined into the column list of a probe select, so at least one name is needed for that
    // select to parse.
    QStringList kolumny;
};

// Runs the upgrade's statements on one connection. Statements are written in Jet's dialect and translated;
// a statement that turns into several SQLite statements runs all or nothing.
class Wykonawca {
public:
    explicit Wykonawca(mir::DbConnection& db) : m_db(db) {}

    // Runs one Jet statement and returns whether it took effect. With blad null the reason for a
    // failure is dropped, which is how the upgrade steps call it.
    bool Wykonaj(const QString& jet, QString* blad = nullptr)
    {
        const Polecenie p = mir::schemat::Przetlumacz(jet);
        // Recorded before the outcome is known, on purpose of the later check: a CREATE or ALTER
        // that fails because its table or column already exists still passes ZmianyNaMiejscu,
        // while one that failed and left nothing behind does not.
        if (p.rodzaj == Polecenie::Rodzaj::UtworzTabele || p.rodzaj == Polecenie::Rodzaj::DodajKolumny)
            m_zmiany.push_back({p.tabela, p.kolumny});
        if (WymuszonyBlad(jet))
            return Odmowa(blad);
        // SQLite cannot change a column's type, so nothing is run here: the statement succeeds
        // when the column it names exists.
        if (p.rodzaj == Polecenie::Rodzaj::ZmienKolumne)
            return m_db.ColumnExists(p.tabela, p.kolumny.value(0)) || Odmowa(blad);
        if (p.sql.size() == 1) {
            const QString& sql = p.sql.front();
            // The hook has already seen the Jet text; it is asked again only when the translation
            // differs, so an unchanged statement is not put to it twice.
            return sql != jet && WymuszonyBlad(sql) ? Odmowa(blad) : m_db.Exec(sql, blad);
        }
        // SQLite's ALTER TABLE adds one column at a time, so a Jet ALTER naming several needs
        // several statements. Each early return below leaves t uncommitted, which undoes the
        // statements already run.
        mir::DbTransaction t(m_db);
        if (!t.Started())
            return Odmowa(blad);
        for (const QString& s : p.sql) {
            if (WymuszonyBlad(s))
                return Odmowa(blad);
            if (!m_db.Exec(s, blad))
                return false;
        }
        return t.Commit(blad);
    }

    // Takes SQLite text as it stands and binds parametry to its question marks. Nothing is
    // translated or recorded, so ZmianyNaMiejscu knows nothing of statements run this way.
    bool Wykonaj(const QString& sql, const QVariantList& parametry, QString* blad = nullptr)
    {
        if (WymuszonyBlad(sql))
            return Odmowa(blad);
        return m_db.Exec(sql, parametry, blad);
    }

    // A select opened only to learn whether it runs (the columns it names exist).
    bool Sonda(const QString& sql)
    {
        if (WymuszonyBlad(sql))
            return false;
        bool ok = false;
        // The fetched value is dropped; ok alone carries the answer.
        m_db.Scalar(sql, {}, &ok);
        return ok;
    }

    // Every table and column created or added since the last ZacznijKrok is in place.
    bool ZmianyNaMiejscu()
    {
        for (const Zmiana& z : m_zmiany) {
            // Columns recepta2 and recepta3 of wizyty give "SELECT recepta2, recepta3 FROM wizyty
            // WHERE 1=0": SQLite resolves the names while preparing the select, so a missing one
            // fails it although no row is read. With nothing recorded the loop is skipped and the
            // answer is true.
            if (!Sonda(QStringLiteral("SELECT %1 FROM %2 WHERE 1=0").arg(z.kolumny.join(QLatin1String(", ")), z.tabela)))
                return false;
        }
        return true;
    }

    // Has to come before the statements of each step; otherwise the changes of earlier steps would
    // be probed again with it.
    void ZacznijKrok() { m_zmiany.clear(); }
    mir::DbConnection& Db() { return m_db; }

private:
    // Held by reference: the connection must outlive this object.
    mir::DbConnection& m_db;
    std::vector<Zmiana> m_zmiany;
};

// ---- the data migrations -------------------------------------------------------------------------------

// True when the first line of the text is exactly "FORM" (lines end at CR, LF or CR LF).
QString WarunekPierwszejLiniiForm(const QString& kolumna)
{
    // Each %1 becomes the column. "FORM" alone matches, as does "FORM" followed by CR or LF;
    // "FORMULARZ" does not, since its first five characters are "FORMU". COLLATE BINARY keeps the
    // comparison case-sensitive whatever the column's own collation, so "Form" does not match. A
    // NULL column gives NULL, which CASE WHEN sends to its ELSE branch.
    return QStringLiteral("(%1 = 'FORM' COLLATE BINARY OR substr(%1, 1, 5) COLLATE BINARY IN "
                          "('FORM' || char(13), 'FORM' || char(10)))")
        .arg(kolumna);
}

// Fills only the cards whose KARTA is null or empty, so it can be repeated without touching
// numbers already there. Prefix "A" and number 12 give "A-12"; a null part counts as empty, so two
// nulls give "-". Its own Wykonawca keeps it apart from the change list of the step that calls it.
bool MigracjaKart(mir::DbConnection& db, QString* blad)
{
    Wykonawca w(db);
    mir::DbTransaction t(db);
    if (!t.Started())
        return Odmowa(blad);
    if (!w.Wykonaj(QStringLiteral("UPDATE kartoteka SET KARTA = coalesce(PREFIXKARTY, '') || '-' || "
                                  "coalesce(CAST(NRKARTY AS TEXT), '') WHERE coalesce(KARTA, '') = ''"),
                   QVariantList{}, blad))
        return false;
    return t.Commit(blad);
}

// Both updates share one transaction, so templates and procedures are classified together or not
// at all. Each run computes the values afresh from the texts and overwrites the earlier ones.
bool MigracjaFormularzy(mir::DbConnection& db, QString* blad)
{
    Wykonawca w(db);
    mir::DbTransaction t(db);
    if (!t.Started())
        return Odmowa(blad);
    if (!w.Wykonaj(QStringLiteral("UPDATE SZABLONY_OPISOW SET TYP = CASE WHEN %1 THEN 1 ELSE 0 END")
                       .arg(WarunekPierwszejLiniiForm(QStringLiteral("TRESC"))),
                   QVariantList{}, blad))
        return false;
    // Procedures with typ_proc of 1000 or more keep their value; NULL is read as 0 and therefore
    // gets set.
    if (!w.Wykonaj(QStringLiteral("UPDATE procedury SET typ_proc = CASE WHEN %1 THEN 1 ELSE 0 END "
                                  "WHERE coalesce(typ_proc, 0) < 1000")
                       .arg(WarunekPierwszejLiniiForm(QStringLiteral("opis_proc"))),
                   QVariantList{}, blad))
        return false;
    return t.Commit(blad);
}

// Ties the two hour columns of one weekday in STANOWISKA to the two-letter day code used in a
// BYDAY rule.
struct DzienTygodnia {
    const char* od;
    const char* do_;
    const char* kod;
};
// The order here is also the order in which the rows of one station are inserted, Monday to
// Sunday.
constexpr DzienTygodnia kDni[] = {
    {"PN_OD", "PN_DO", "MO"}, {"WT_OD", "WT_DO", "TU"}, {"SR_OD", "SR_DO", "WE"}, {"CZ_OD", "CZ_DO", "TH"},
    {"PT_OD", "PT_DO", "FR"}, {"SO_OD", "SO_DO", "SA"}, {"ND_OD", "ND_DO", "SU"},
};

// Writes minutes since midnight as HH:MM with leading zeros: 485 gives 485 / 60 = 8 and 485 % 60 =
// 5, so "08:05". Expects 0 to 1439, the range MinutyZTekstuGodziny returns for a valid hour.
QString TekstGodziny(int minuty)
{
    return QStringLiteral("%1:%2").arg(minuty / 60, 2, 10, QLatin1Char('0')).arg(minuty % 60, 2, 10, QLatin1Char('0'));
}

// Turns the fixed weekday hours of each station into weekly rules in stanowiska_praca. All
// stations are read into memory first and written afterwards, so no query is open on STANOWISKA
// during the inserts. It does not look at rows already in the target table; in the upgrade it
// therefore runs only right after that table was created.
bool MigracjaGodzinPracy(mir::DbConnection& db, QString* blad)
{
    struct Okres {
        qint64 idst;
        QString od, do_, opis;
    };
    std::vector<Okres> okresy;
    Wykonawca w(db);
    const QString zapytanie = QStringLiteral("select * from STANOWISKA order by NAZWA");
    // This select goes through TADOQuery and not through Wykonawca, so the hook has to be asked
    // here.
    if (WymuszonyBlad(zapytanie))
        return Odmowa(blad);
    // The query reports failures by exception; they are caught here and turned into the
    // false-and-blad result that the callers of a migration expect.
    try {
        mir::TADOQuery q(&db);
        q.SetSQL(zapytanie);
        q.Open();
        while (!q.Eof()) {
            const qint64 idst = q.FieldByName(QStringLiteral("IDST")).AsLargeInt();
            for (const DzienTygodnia& d : kDni) {
                int od = MinutyZTekstuGodziny(q.FieldByName(QLatin1String(d.od)).AsString());
                int do_ = MinutyZTekstuGodziny(q.FieldByName(QLatin1String(d.do_)).AsString());
                // Neither end readable means the station has no hours that day, so no row is made.
                // This skips the day only; the next station is still reached through q.Next below.
                if (od < 0 && do_ < 0)
                    continue;
                // A single missing end is filled in: the start becomes midnight, the end 23:00.
                // "8:00" with an empty end is thus stored as "08:00" to "23:00".
                if (od < 0)
                    od = 0;
                if (do_ < 0)
                    do_ = 23 * 60;
                // Wednesday, for example, is stored with OPIS "FREQ=WEEKLY;BYDAY=WE".
                okresy.push_back({idst, TekstGodziny(od), TekstGodziny(do_),
                                  QStringLiteral("FREQ=WEEKLY;BYDAY=") + QLatin1String(d.kod)});
            }
            q.Next();
        }
    } catch (const std::exception& e) {
        if (blad)
            *blad = QString::fromUtf8(e.what());
        return false;
    }

    mir::DbTransaction t(db);
    if (!t.Started())
        return Odmowa(blad);
    const QString wstaw =
        QStringLiteral("INSERT INTO stanowiska_praca (IDSP_ST, GODZ_OD, GODZ_DO, OPIS) VALUES (?, ?, ?, ?)");
    // The first insert that fails leaves t uncommitted, so the rows inserted before it go too and
    // no station is left with part of its week.
    for (const Okres& o : okresy) {
        if (!w.Wykonaj(wstaw, {o.idst, o.od, o.do_, o.opis}, blad))
            return false;
    }
    return t.Commit(blad);
}

// Declared ahead because the first batch calls it, while its body stands after the class.
void TworzSlowniki(Wykonawca& w);

// ---- the upgrade run -----------------------------------------------------------------------------------

const QString kSzablonEmail = QStringLiteral(
    "Witam,\n"
    "\nNiniejszym przypominamy o wizycie w naszym mirovelu w dniu: #REZERWACJA_DATA# o godz: #REZERWACJA_GODZINA#"
    "\nZamówiona usługa to: #REZERWACJA_NAZWA_USLUGI#"
    "\n\nProsimy o przybycie 15 minut przed wizytą."
    "\nW przypadku rezygnacji prosimy o kontakt telefoniczny"
    "\n\nPozdrawiam,"
    "\nDane mirovelu");
// Step 19 stores this text as a bound value, with the #...# marks kept literally in it.
const QString kSzablonSms = QStringLiteral(
    "Przypominamy o wizycie w dniu: #REZERWACJA_DATA# o godz: #REZERWACJA_GODZINA#"
    "\n\nProsimy o przybycie 15 minut przed wizytą."
    "\nW przypadku rezygnacji prosimy o kontakt telefoniczny na numer tel. XXX XX XX."
    "\nMirovel .....");

// One upgrade run over one base. m_wersja drives it: a step method raises it when its change is in
// place, and Uruchom reads it to choose the next step or to stop.
class Aktualizacja {
public:
    explicit Aktualizacja(TMirDM& dm) : m_dm(dm), m_w(dm.ADOBazaMirovel) {}

    // Runs steps until one of them leaves the version where it was. That happens when a step
    // fails, having shown its message, and also when the version has no step of its own, as with
    // 50.
    void Uruchom()
    {
        // Called on each run, before the version is read, even when no step turns out to be
        // needed.
        if (const auto& p = mir::HakiAktualizacjiBazy().PrzeladujSlowniki)
            p();
        m_wersja = PobierzWersjeBazy(m_dm);
        // Versions 0 to 12 are all treated alike: the whole first batch runs and leads straight to
        // 13. When it fails the run ends, because the later steps alter tables it creates.
        if (m_wersja < 13 && !PierwszaPartia())
            return;
        for (;;) {
            // A base at 33 passes through 34 and 35, then 36, and on to 50; if the step from 40
            // fails, m_wersja stays 40 and the loop ends there.
            const int przed = m_wersja;
            if (przed >= 13 && przed <= 34)
                KrokProsty(przed);
            else if (przed == 35)
                Krok35();
            else if (przed >= 36 && przed <= 49)
                KrokZSonda(przed);
            if (m_wersja == przed)
                break;
        }
    }

private:
    // Drops the error text: within a step only success or failure matters, and the user sees the
    // message of the step.
    bool W(const QString& jet) { return m_w.Wykonaj(jet); }

    // The version goes up only after the step's change is in place; the update's own failure is ignored
    // (the next connection starts again from the stored version).
    void Podnies(int wersja)
    {
        m_wersja = wersja;
        // No WHERE clause, so each row of wersja_bazy gets the number, including the first one,
        // which PobierzWersjeBazy reads. The two spellings differ only in the double space before
        // "set", the same to SQL but not to the error hook, which receives the exact text.
        W((wersja <= 32 ? QStringLiteral("update wersja_bazy  set wersja = ") : QStringLiteral("update wersja_bazy set wersja = "))
          + QString::number(wersja));
    }

    // Runs one step in a transaction. `tresc` makes the change and says whether the step is done; with
    // `sprawdzZmiany` the step is done only when every table and column it names is in place. The effects of
    // statements that did succeed are kept even when the step is not done, as they always were.
    bool Krok(int doWersji, const std::function<bool()>& tresc, bool sprawdzZmiany, const QString& komunikat)
    {
        // The change list must be empty here, since ZmianyNaMiejscu below is to judge this step
        // alone.
        m_w.ZacznijKrok();
        const int przed = m_wersja;
        mir::DbTransaction t(m_w.Db());
        // When the transaction cannot start, tresc is not called at all and the step counts as
        // failed.
        bool gotowe = t.Started() && tresc();
        if (gotowe && sprawdzZmiany)
            gotowe = m_w.ZmianyNaMiejscu();
        // The version is written inside the same transaction as the change, so a commit stores
        // both and a failed commit stores neither.
        if (gotowe)
            Podnies(doWersji);
        // The commit is made for an unfinished step as well, which keeps its successful
        // statements. If the commit of a finished step fails, m_wersja goes back to its old value;
        // otherwise the loop would go on from a version that was not stored.
        if (t.Started() && !t.Commit() && gotowe) {
            m_wersja = przed;
            gotowe = false;
        }
        if (!gotowe)
            Pokaz(komunikat);
        return gotowe;
    }

    // An ALTER or CREATE followed by its data migration, all or nothing: when the migration fails its column
    // or table goes too, so that the next connection adds it again and runs the migration again.
    void ZmianaZMigracja(const QString& jet, bool (*migracja)(mir::DbConnection&, QString*), const QString& opis)
    {
        mir::DbTransaction sp(m_w.Db());
        // A refused ALTER or CREATE, for instance because the column is already there, ends
        // quietly and skips the migration, so existing data is not converted again. Whether the
        // step is done is then decided by ZmianyNaMiejscu.
        if (!sp.Started() || !W(jet))
            return;
        QString blad;
        // The migration opens its own transaction inside sp. If it or the commit fails, sp is left
        // uncommitted and takes the new column or table with it; ZmianyNaMiejscu then finds the
        // change missing and the version stays below 13.
        if (migracja(m_w.Db(), &blad) && sp.Commit(&blad))
            return;
        Pokaz(opis + QStringLiteral("\n\n") + blad);
    }

    // Runs the same statements for any version below 13. Those whose table or column exists fail
    // and are passed over. Starting rows and values are written only under an if on their CREATE
    // or ALTER, so a repeated run, such as a forced one, neither doubles the rows nor resets the
    // values.
    bool PierwszaPartia()
    {
        return Krok(13, [this] {
            // Podnies only updates, so the version table needs a row for the new number to land
            // in; it is inserted with 0 when the table is new.
            if (W(QStringLiteral("create table wersja_bazy (IDWERSJA autoincrement not null primary key, wersja integer)")))
                W(QStringLiteral("INSERT INTO wersja_bazy ( wersja ) values (0)"));
            TworzSlowniki(m_w);
            W(QStringLiteral("create table SZABLONY_OPISOW (IDSZABLON autoincrement not null primary key, NAZWA_SZAB varchar(200), NAZWA_WIZYTY varchar(200),TRESC MEMO, KWOTA integer)"));
            W(QStringLiteral("ALTER table wizyty  add numer_badania integer, wynik_badania varchar(200), pole1 varchar(100),opispola1 varchar(200),pole2 varchar(100),opispola2 varchar(200)"));
            if (W(QStringLiteral("create table GRUPY (IDUSER autoincrement not null primary key, KOD integer, LOGIN varchar(50), PASS varchar(50))")))
                W(QStringLiteral("INSERT INTO GRUPY ( KOD, LOGIN, PASS ) values (-100,'admin','')"));
            W(QStringLiteral("ALTER table GRUPY add WARTOSC varchar(220)"));
            if (W(QStringLiteral("create table STANOWISKA (IDST autoincrement not null primary key, NAZWA varchar(250), TYP varchar(200), OPIS varchar(250), PASS varchar(50), SKALACZASU integer,  PN_OD varchar(50), PN_DO varchar(50),WT_OD varchar(50), WT_DO varchar(50),SR_OD varchar(50), SR_DO varchar(50),  CZ_OD varchar(50), CZ_DO varchar(50),PT_OD varchar(50), PT_DO varchar(50),SO_OD varchar(50), SO_DO varchar(50),  ND_OD varchar(50), ND_DO varchar(50))")))
                W(QStringLiteral("INSERT INTO STANOWISKA ( NAZWA, TYP, SKALACZASU ) values ('Stanowisko','Typ',2)"));
            W(QStringLiteral("create table Schedules (IDREZ autoincrement not null, KEYFIELD varchar(50) not null primary key, ID_STANOWISKA integer, ID_PACJENTA integer, STARTTIME date, ENDTIME date,  SUBJECT varchar(50), NOTES varchar(250),COLOR integer, IMG integer,CAPTION logical, DATA_WPR date)"));
            W(QStringLiteral("ALTER table STANOWISKA add naglowek memo"));
            W(QStringLiteral("ALTER table kartoteka add dataUrodzenia varchar(10)"));
            W(QStringLiteral("ALTER table kartoteka add kredyt integer"));
            W(QStringLiteral("ALTER table kartoteka add ulica varchar(200)"));
            W(QStringLiteral("ALTER table kartoteka add KodKasyChorych varchar(10)"));
            // The column and the numbers put in it belong together: a KARTA column left behind by
            // a failed fill would make the next run skip the fill.
            ZmianaZMigracja(QStringLiteral("ALTER table kartoteka add KARTA varchar(50)"), &MigracjaKart,
                            QStringLiteral("Nie udało się uzupełnić numerów kart pacjentów."));
            W(QStringLiteral("ALTER table wizyty  add recepta memo"));
            // Visits that existed before the column get -1; the update is skipped when the column
            // was already there, which keeps the stations assigned since.
            if (W(QStringLiteral("ALTER table wizyty  add idstanowisko integer")))
                W(QStringLiteral("update wizyty  set idstanowisko =-1"));
            if (W(QStringLiteral("ALTER table wizyty  add idrejestracji integer")))
                W(QStringLiteral("update wizyty  set idrejestracji =-1"));
            W(QStringLiteral("ALTER table kartoteka add LekarzProwadzacy varchar(200)"));
            W(QStringLiteral("ALTER table wizyty add NazwaWizyty varchar(200)"));
            W(QStringLiteral("ALTER table kartoteka add Archiwum integer"));
            W(QStringLiteral("ALTER table STANOWISKA add RECEPTA memo"));
            W(QStringLiteral("ALTER table Schedules add Cena integer, status integer"));
            W(QStringLiteral("ALTER table wizyty add rozpoznanie varchar(200)"));
            W(QStringLiteral(" create table sl_rozpoznania (id autoincrement not null primary key  , pozycja integer, grupa varchar(200), nazwa varchar(200), kolor integer,kod varchar(200))"));
            if (W(QStringLiteral("ALTER table Schedules add POTW_SMS integer, POTW_SMS_IDMSG varchar(50), POTW_EMAIL integer"))) {
                W(QStringLiteral("update Schedules  set POTW_SMS   = 0"));
                W(QStringLiteral("update Schedules  set POTW_EMAIL = 0"));
            }
            W(QStringLiteral("ALTER table STANOWISKA add SzablonZgody memo"));
            W(QStringLiteral("ALTER table STANOWISKA add NAZWA_LEKARZA varchar(200) "));
            W(QStringLiteral("ALTER table STANOWISKA add STOPKA memo "));
            W(QStringLiteral("ALTER table sl_leki add UWAGI memo "));
            W(QStringLiteral("ALTER table wizyty  add recepta2 memo,recepta3 memo, recepta4 memo"));
            W(QStringLiteral(" create table zwolnienia (id_zw autoincrement not null primary key  , IDPAC integer, ID_ZW_WIZYTA integer, data_od date, data_do date, liczba_dni integer, uwagi varchar(250))"));
            W(QStringLiteral(" create table procedury (id_procedury autoincrement not null primary key  , IDPAC_PROC integer, ID_PROC_WIZYTA integer, nazwa_proc varchar(250), dotyczy varchar(250), opis_proc memo, wydruk integer, typ_proc integer, cena_proc integer)"));
            W(QStringLiteral("ALTER table wizyty  add typ_wizyty integer"));
            W(QStringLiteral("ALTER table STANOWISKA add rez_tak integer,rez_inny_adres integer, rez_inny_opis integer, rez_ulica varchar(50), rez_kod varchar(10), rez_msc varchar(50), rez_tel varchar(20), rez_tel_rez varchar(20) , rez_email varchar(50), rez_www varchar(50)"));
            // Has to follow the creation of both SZABLONY_OPISOW and procedury above, because the
            // migration updates the two tables.
            ZmianaZMigracja(QStringLiteral("ALTER table SZABLONY_OPISOW add TYP integer"), &MigracjaFormularzy,
                            QStringLiteral("Nie udało się ustalić rodzajów szablonów opisów i procedur."));
            W(QStringLiteral(" create table wyniki (id_wynik autoincrement not null primary key  , IDPAC integer, data date, nazwa varchar(200), typ integer, wartosc memo)"));
            W(QStringLiteral(" create table rez_grupa (id_rez_grupa autoincrement not null primary key  , IDREZ_S integer, IDPAC_K integer, uwagi varchar(200), status integer, cena  integer, liczba integer)"));
            // Has to follow the creation of STANOWISKA, whose weekday columns the migration reads
            // and whose IDST the new table refers to.
            ZmianaZMigracja(QStringLiteral(" create table stanowiska_praca (id_st_praca autoincrement not null primary key  , IDSP_ST integer, GODZ_OD varchar(50), GODZ_DO varchar(50), DATA_OD date, DATA_DO date, OPIS memo,status integer, uwagi memo  , CONSTRAINT ws_stanowiska_praca FOREIGN KEY (IDSP_ST) REFERENCES STANOWISKA(IDST) ON DELETE CASCADE)"),
                            &MigracjaGodzinPracy, QStringLiteral("Nie udało się przenieść godzin pracy stanowisk."));
            W(QStringLiteral("ALTER table STANOWISKA add max_poz integer"));
            // Single failures were ignored above, so the verdict is left to the check of recorded
            // changes that the true argument after this body asks for.
            return true;
        }, true, mir::KomunikatNieZaktualizowano(13));
    }

    // Steps 13..34: failures of single statements are ignored; the step is done when its change is in place.
    void KrokProsty(int od)
    {
        // The case label is the version the base has, so case 24 leads to 25. The body reports
        // success in any case; the step is done only if the tables and columns named in its case
        // are found afterwards.
        Krok(od + 1, [this, od] {
            switch (od) {
            case 13:
                W(QStringLiteral(" create table sl_opisy_form (id autoincrement not null primary key  , pozycja integer, grupa varchar(200), nazwa varchar(200), kolor integer,typ varchar(50))"));
                break;
            case 14:
                // The zeros are written only when the columns are new, so the states of existing
                // reservations survive a repeated step.
                if (W(QStringLiteral("ALTER table Schedules add REZ_I_ID integer,REZ_I integer, REZ_I_STATUS integer,REZ_I_NAZ varchar(30), REZ_I_IMIE varchar(20), REZ_I_MSC varchar(50), REZ_I_TEL varchar(20), REZ_I_MAIL varchar(50)"))) {
                    W(QStringLiteral("update Schedules  set REZ_I        = 0"));
                    W(QStringLiteral("update Schedules  set REZ_I_STATUS = 0"));
                }
                break;
            case 15:
                // Each existing station starts with its own IDST as REZ_ST_ID.
                if (W(QStringLiteral("ALTER table STANOWISKA add REZ_ST_ID integer")))
                    W(QStringLiteral("update STANOWISKA  set REZ_ST_ID = IDST"));
                break;
            case 16:
                W(QStringLiteral("ALTER table wizyty  add rozpoznania_user memo"));
                break;
            case 17:
                W(QStringLiteral(" create table stanowiska_kolory (id_st_kolor autoincrement not null primary key  , IDSK_ST integer, KOLOR_OPIS varchar(50), KOLOR_NAZWA_KOLOR varchar(50), KOLOR_RGB  varchar(50), KOLOR_DATY memo  , CONSTRAINT ws_stanowiska_kolory FOREIGN KEY (IDSK_ST) REFERENCES STANOWISKA(IDST) ON DELETE CASCADE)"));
                break;
            case 18:
                // kod_procedury is created at the width step 35 would widen it to: SQLite cannot change a
                // column's type, so step 35 only checks that the column is there.
                W(QStringLiteral("ALTER table wizyty  add kod_procedury varchar(200),LiczbaPunktow float, stawkaVat varchar(10)"));
                W(QStringLiteral("ALTER table procedury  add kod_procedury varchar(200),LiczbaPunktow float, stawkaVat varchar(10)"));
                W(QStringLiteral("ALTER table sl_wizyty  add kod_procedury varchar(200),LiczbaPunktow float, stawkaVat varchar(10)"));
                W(QStringLiteral("ALTER table SZABLONY_OPISOW  add kod_procedury varchar(200),LiczbaPunktow float, stawkaVat varchar(10)"));
                break;
            case 19:
                // The two sample templates come only with a newly created table, so a repeated
                // step does not add them a second time.
                if (W(QStringLiteral("create table sl_szablony_pow (IDS autoincrement not null primary key, Nazwa varchar(200), Temat varchar(200), TRESC MEMO, ZALACZNIK varchar(200))"))) {
                    const QString wstaw = QStringLiteral("INSERT INTO sl_szablony_pow ( Nazwa,Temat, TRESC) values (?, ?, ?)");
                    m_w.Wykonaj(wstaw, {QStringLiteral("E-MAIL - przypomnienie"), QStringLiteral("Przypomnienie o wizycie"), kSzablonEmail});
                    m_w.Wykonaj(wstaw, {QStringLiteral("SMS - przypomnienie"), QString(), kSzablonSms});
                }
                W(QStringLiteral("ALTER table wizyty add JedKier varchar(200)"));
                break;
            case 20:
                W(QStringLiteral(" create table karty (id_karty autoincrement not null primary key  , ID_PAC_KAR integer, K_NUMER varchar(200),K_NAZWA varchar(200), K_TYP integer, K_STAN_B integer, K_STATUS integer, K_UWAGI varchar(200) , CONSTRAINT ws_karty_pacjent FOREIGN KEY (ID_PAC_KAR) REFERENCES KARTOTEKA(IDKARTY) ON DELETE CASCADE)"));
                // The two cascades form a chain: with foreign keys enforced, deleting a patient
                // deletes the cards and, through them, their transactions.
                W(QStringLiteral(" create table karty_trans (id_TRANS autoincrement not null primary key  , ID_KT_KARTY integer, ID_KT_PAC integer, KT_TYP integer, KT_PUNKTY integer, KT_DATA date, KT_UWAGI varchar(200) , CONSTRAINT ws_karty_trans FOREIGN KEY (ID_KT_KARTY) REFERENCES karty(id_karty) ON DELETE CASCADE)"));
                break;
            case 21:
                W(QStringLiteral("ALTER table karty_trans add KP_PODPIS varchar(200)"));
                break;
            case 22:
                W(QStringLiteral("ALTER table kartoteka add KARTA_NUMER varchar(200), KARTA_STAN_B integer "));
                break;
            case 23:
                if (W(QStringLiteral("ALTER table STANOWISKA add typ_sta integer, prawa varchar(100)")))
                    W(QStringLiteral("update STANOWISKA  set typ_sta = 0"));
                W(QStringLiteral("ALTER table kartoteka add ubez_rodzaj varchar(100), ubez_data varchar(100)"));
                break;
            case 24:
                W(QStringLiteral("ALTER table sl_leki add idst integer"));
                W(QStringLiteral("ALTER table sl_rozpoznania add idst integer"));
                W(QStringLiteral("ALTER table sl_wizyty add idst integer"));
                W(QStringLiteral("ALTER table sl_opisy_form add idst integer"));
                W(QStringLiteral("ALTER table sl_opisy add idst integer"));
                W(QStringLiteral("ALTER table sl_zalecenia add idst integer"));
                break;
            case 25:
                W(QStringLiteral("ALTER table sl_leki add Odplatnosc  varchar(100) "));
                break;
            case 26:
                W(QStringLiteral("ALTER table STANOWISKA add NaglowekLogo  varchar(100), WRNazwaProfilu varchar(100), WRAutoCopy integer"));
                break;
            case 27:
                W(QStringLiteral("ALTER table wizyty add eWUS_status  varchar(50), eWUS_IDOPERACJI  varchar(50)"));
                break;
            case 28:
                W(QStringLiteral("ALTER table Schedules add typ_rezerwacji integer"));
                break;
            case 29:
                W(QStringLiteral("ALTER table kartoteka add kodpocztowy varchar(10)"));
                W(QStringLiteral("ALTER table STANOWISKA add podpis varchar(250)"));
                break;
            case 30:
                W(QStringLiteral("ALTER table kartoteka add PRACA_DANE varchar(250), PRACA_DZIAL varchar(200), PRACA_STANOWISKO varchar(200)"));
                break;
            case 31:
                W(QStringLiteral("ALTER table wyniki add ID_WYNIK_WIZYTA integer"));
                break;
            case 32:
                W(QStringLiteral("ALTER table kartoteka add dokument varchar(100)"));
                break;
            case 33:
                W(QStringLiteral("ALTER table kartoteka add operator varchar(100)"));
                break;
            case 34:
                W(QStringLiteral("ALTER table STANOWISKA add msc varchar(150)"));
                break;
            }
            return true;
        }, true, mir::KomunikatNieZaktualizowano(od + 1));
    }

    void Krok35()
    {
        // Each statement here answers whether its column exists, and the chain stops at the first
        // that does not. The change check is off because column changes are not recorded by
        // Wykonawca, so it would have nothing to probe.
        Krok(36, [this] {
            return W(QStringLiteral("ALTER TABLE wizyty ALTER COLUMN kod_procedury varchar(200)"))
                && W(QStringLiteral("ALTER TABLE sl_wizyty ALTER COLUMN kod_procedury varchar(200)"))
                && W(QStringLiteral("ALTER TABLE SZABLONY_OPISOW ALTER COLUMN kod_procedury varchar(200)"))
                && W(QStringLiteral("ALTER TABLE procedury ALTER COLUMN kod_procedury varchar(200)"));
        }, false, mir::KomunikatNieZaktualizowano36());
    }

    // Steps 36..49: the ALTER succeeds, or its probe finds the column another installation added.
    void KrokZSonda(int od)
    {
        struct Zmiana {
            const char* alter;
            const char* sonda;
            const char* zeruj;   // run when the ALTER succeeded
        };
        // The position is the version minus 36: the first entry leads from 36 to 37, the last, at
        // 13, from 49 to 50. Entries must keep their order, and a new one goes at the end together
        // with a higher upper limit in Uruchom.
        static const Zmiana kKroki[] = {
            {"ALTER table SZABLONY_OPISOW add STAN_ID integer, STAN_TYP varchar(150)", "SELECT STAN_ID FROM SZABLONY_OPISOW WHERE STAN_ID=-3", nullptr},
            {"ALTER table STANOWISKA add ZLOBIEKT varchar(100), ZLLEK varchar(100),ZLADRES varchar(100)", "SELECT ZLOBIEKT FROM STANOWISKA WHERE IDST=-3", nullptr},
            {"ALTER table STANOWISKA add STATUS varchar(20)", "SELECT STATUS FROM STANOWISKA WHERE IDST=-3", nullptr},
            {"alter table kartoteka add inny_dokument_typ integer, inny_dokument_panstwo varchar(100), inny_dokument_numer varchar(100)", "SELECT inny_dokument_typ FROM kartoteka WHERE idkarty=-3", nullptr},
            {"alter table kartoteka add  plec varchar(2), ulicanumer varchar(20)", "SELECT ulicanumer FROM kartoteka WHERE idkarty=-3", nullptr},
            {"ALTER TABLE wizyty add COLUMN notatki_priv memo", "SELECT notatki_priv FROM wizyty WHERE IDWIZYTY=-3", nullptr},
            {"ALTER TABLE STANOWISKA add ZMRaportuj integer, ZMNumerPWZ varchar(20), ZMZawodMedyczny integer, ZMNumerPWZGrupa integer", "SELECT ZMRaportuj FROM STANOWISKA WHERE IDST=-3", nullptr},
            {"ALTER TABLE wizyty add ZMID varchar(50), ZMTypZdarzenia varchar(50) ,ZMPayor integer ,ZMNFZOddzial varchar(50) ,ZMSkierowanie integer ,ZMSkierowanieOID varchar(20),ZMSkierowanieNumer varchar(50),ZMRefID varchar(50),ZMVersion varchar(50),ZMStatus integer", "SELECT ZMTypZdarzenia FROM wizyty WHERE IDWIZYTY=-3", nullptr},
            {"ALTER TABLE procedury add ZMRefID varchar(50),ZMVersion varchar(50),ZMStatus integer", "SELECT ZMRefID FROM procedury WHERE id_procedury=-3", nullptr},
            {"ALTER TABLE wizyty add ZMNFZOddzial varchar(50)", "SELECT ZMNFZOddzial FROM wizyty WHERE IDWIZYTY=-3", nullptr},
            {"ALTER TABLE stanowiska add ZMUstawienia memo", "SELECT ZMUstawienia FROM stanowiska WHERE IDST=-3", nullptr},
            {"ALTER TABLE procedury add cena_proc_gr integer", "SELECT cena_proc_gr FROM procedury WHERE id_procedury=-3", "update procedury  set cena_proc_gr = 0"},
            {"ALTER TABLE SZABLONY_OPISOW add KWOTA_GR integer", "SELECT KWOTA_GR FROM SZABLONY_OPISOW WHERE IDSZABLON=-3", "update SZABLONY_OPISOW  set KWOTA_GR = 0"},
            {"alter table kartoteka add  panstwo varchar(100)", "SELECT panstwo FROM kartoteka WHERE idkarty=-3", nullptr},
        };
        // od must lie in 36 to 49, which Uruchom ensures; any other value would index outside the
        // table.
        const Zmiana& z = kKroki[od - 36];
        Krok(od + 1, [this, &z] {
            if (W(QString::fromUtf8(z.alter))) {
                // Zeroing follows a successful ALTER only, so prices in a column that was already
                // there are kept. Its own failure does not hold the step back.
                if (z.zeruj)
                    W(QString::fromUtf8(z.zeruj));
                return true;
            }
            // Needed on the plain upgrade path too: the step from 43 already adds ZMNFZOddzial to
            // wizyty, so the ALTER of the step from 45 is refused and this probe lets the step
            // pass.
            return m_w.Sonda(QString::fromUtf8(z.sonda));
        }, false, mir::KomunikatNieZaktualizowano(od + 1));
    }

    TMirDM& m_dm;
    Wykonawca m_w;
    // The version reached in this run. It can be ahead of the stored number, since a failed update
    // in Podnies is ignored.
    int m_wersja = 0;
};

}  // namespace

// Reads H:MM or HH:MM, with optional seconds and blanks around it, as minutes since midnight:
// "7:30" gives 7 * 60 + 30 = 450. Anything else, such as an empty text, "7.30" or "24:00", gives
// -1, so a negative result means no hour.
int MinutyZTekstuGodziny(const QString& tekst)
{
    static const QRegularExpression re(QStringLiteral(R"(^(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?$)"));
    const auto m = re.match(tekst.trimmed());
    if (!m.hasMatch())
        return -1;
    const int h = m.captured(1).toInt();
    const int min = m.captured(2).toInt();
    const int s = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    // Seconds are checked but not counted: "07:30:59" is still 450, while "07:30:75" is rejected.
    if (h > 23 || min > 59 || s > 59)
        return -1;
    return h * 60 + min;
}

// Returns the number in the first row of wersja_bazy. A forced upgrade, an empty table and a
// failed read all give 0, which sends the run to the first batch.
int PobierzWersjeBazy(TMirDM& dm)
{
    if (WymusAktualizacjeBazy)
        return 0;
    const QString sql = QStringLiteral("select * from wersja_bazy");
    if (WymuszonyBlad(sql))
        return 0;
    try {
        mir::TADOQuery q(&dm.ADOBazaMirovel);
        q.SetSQL(sql);
        q.Open();
        if (q.Eof())
            return 0;
        return q.FieldByName(QStringLiteral("wersja")).AsInteger();
    } catch (const std::exception&) {
        // A base without the wersja_bazy table ends up here, since the select cannot be opened; it
        // counts as version 0 and the first batch creates the table.
        return 0;
    }
}

// Creates the dictionary tables outside an upgrade run. There is no transaction around them, so
// one that fails does not affect the others, and the version is not touched.
void UtworzSlowniki(TMirDM& dm)
{
    Wykonawca w(dm.ADOBazaMirovel);
    TworzSlowniki(w);
}

namespace {
// Results are ignored because a CREATE for an existing table simply fails and leaves that table as
// it was. Within the first batch these tables are still recorded in w and checked at the end of
// the step; UtworzSlowniki makes no such check.
void TworzSlowniki(Wykonawca& w)
{
    w.Wykonaj(QStringLiteral(" create table sl_wizyty (id_wizyty autoincrement not null primary key  , pozycja integer, grupa varchar(200), nazwa varchar(200), kolor integer,cena integer, czas integer)"));
    w.Wykonaj(QStringLiteral(" create table sl_zalecenia (id autoincrement not null primary key  , pozycja integer, grupa varchar(200), nazwa varchar(200), kolor integer)"));
    w.Wykonaj(QStringLiteral(" create table sl_opisy (id autoincrement not null primary key  , pozycja integer, grupa varchar(200), nazwa varchar(200), kolor integer)"));
    w.Wykonaj(QStringLiteral(" create table sl_leki (id autoincrement not null primary key  , pozycja integer, grupa varchar(200), nazwa varchar(200), kolor integer,dawkowanie varchar(200), opakowanie varchar(200))"));
}
}  // namespace

// Runs the card fill alone, outside the upgrade; repeating it affects only cards that are still
// without a number.
bool UzupelnijNumeryKart(TMirDM& dm, QString* blad) { return MigracjaKart(dm.ADOBazaMirovel, blad); }
bool UstalRodzajeFormularzy(TMirDM& dm, QString* blad) { return MigracjaFormularzy(dm.ADOBazaMirovel, blad); }
// Each successful call inserts a full set of rows, so a second call on the same base would double
// the hours.
bool PrzeniesGodzinyPracy(TMirDM& dm, QString* blad) { return MigracjaGodzinPracy(dm.ADOBazaMirovel, blad); }

// Does nothing on a closed connection and throws DbError, naming the file, when the program's
// tables are missing. A step that fails does not throw: it is reported through the message hook
// and the run ends at the version reached.
void AktualizujSchematBazy(TMirDM& dm)
{
    if (!dm.ADOBazaMirovel.Connected())
        return;
    // Only the program's own database is upgraded: a file without its patient tables (another program's, or
    // a creation cut short) would become a half-schema that no later step repairs.
    if (!mir::MaTabeleProgramu(dm.ADOBazaMirovel))
        throw mir::DbError(mir::TekstPlikuObcego(dm.ADOBazaMirovel.FileName()));
    Aktualizacja(dm).Uruchom();
    // Cleared even when a step failed, so the next call goes by the stored version again. An
    // exception above skips this line and leaves the flag set.
    WymusAktualizacjeBazy = false;
}

// Rebuilds one index named after its table and column, for example SCHEDULES_MIR_IDREZ. Returns
// true only when the new index is created and the savepoint committed.
bool OdbudujIndeks(TMirDM& dm, const QString& tabela, const QString& kolumna)
{
    Wykonawca w(dm.ADOBazaMirovel);
    const QString nazwa = tabela + QStringLiteral("_MIR_") + kolumna;
    // Dropped and created in one savepoint: an index that cannot be created again keeps its old copy.
    mir::DbTransaction sp(dm.ADOBazaMirovel);
    if (!sp.Started())
        return false;
    // The result is ignored: on the first rebuild there is no index to drop yet, and the CREATE
    // below decides the outcome.
    w.Wykonaj(QStringLiteral("DROP INDEX ") + nazwa + QStringLiteral(" ON ") + tabela);
    // Commit is reached only after a successful CREATE; without it the savepoint is undone, the
    // drop included.
    return w.Wykonaj(QStringLiteral("CREATE INDEX ") + nazwa + QStringLiteral(" ON ") + tabela + QStringLiteral("(")
                     + kolumna + QStringLiteral(")"))
        && sp.Commit();
}

// Returns the names of the indexes that were not rebuilt, so an empty list means full success. One
// failure does not stop the rest.
QStringList OdbudujIndeksy(TMirDM& dm)
{
    // Pairs of table and column. Some columns come only with later steps, ID_WYNIK_WIZYTA with the
    // step from 31, so on a base stopped earlier their index cannot be created and its name is
    // returned.
    static const char* const kIndeksy[][2] = {
        {"SCHEDULES", "IDREZ"},       {"SCHEDULES", "ID_PACJENTA"},    {"SCHEDULES", "REZ_I_ID"},
        {"SCHEDULES", "ID_STANOWISKA"}, {"SCHEDULES", "STARTTIME"},    {"SCHEDULES", "ENDTIME"},
        {"WIZYTY", "idstanowisko"},   {"wyniki", "IDPAC"},             {"wyniki", "ID_WYNIK_WIZYTA"},
        {"ZWOLNIENIA", "IDPAC"},      {"ZWOLNIENIA", "ID_ZW_WIZYTA"},  {"PROCEDURY", "IDPAC_PROC"},
        {"PROCEDURY", "ID_PROC_WIZYTA"}, {"STANOWISKA_PRACA", "IDSP_ST"},
    };
    QStringList wszystkie, nieudane;
    // One transaction for the whole list (one write to disk); each index in its own savepoint inside it.
    mir::DbTransaction t(dm.ADOBazaMirovel);
    for (const auto& para : kIndeksy) {
        const QString tabela = QString::fromLatin1(para[0]);
        const QString kolumna = QString::fromLatin1(para[1]);
        // Added before the attempt, so that last() below is the name of the current index and the
        // list is complete if the whole transaction fails.
        wszystkie << tabela + QStringLiteral("_MIR_") + kolumna;
        if (!t.Started() || !OdbudujIndeks(dm, tabela, kolumna))
            nieudane << wszystkie.last();
    }
    if (t.Started() && t.Commit())
        return nieudane;
    // Without the outer commit the rebuilt indexes are undone as well, so all the names are
    // returned, not only those that failed one by one.
    return wszystkie;
}
