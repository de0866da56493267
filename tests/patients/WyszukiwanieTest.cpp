// The office window's searches run against a fixture database and compared on the patients they find.
#include "BazaWyszukiwania.h"

#include "data/raport/RaportForm.h"
#include "patients/ListaPacjentow.h"

using namespace wyszukiwanie_test;

namespace {

// The names are decoded as UTF-8 because some, like "Ślusarz", have letters outside ASCII. Their
// order is kept, and it counts when the lists are compared.
QStringList L(std::initializer_list<const char*> nazwiska)
{
    QStringList l;
    for (const char* n : nazwiska)
        l << QString::fromUtf8(n);
    return l;
}

// The day that Szukaj puts in for a case without dates of its own; it is also the first day of the
// periods in the later tests.
const QDate kOd(2026, 3, 10);

// One search of the table: the criteria as typed in the window and the surnames it must find. An
// invalid od or do_ means that the case doesn't care about that date.
struct PrzypadekWyszukiwania {
    const char* opis;
    const char* tekst;
    int pole;
    bool archiwum, kredyt, okresWizyty, okresRezerwacji;
    QDate od, do_;
    bool irlandzka;
    QStringList oczekiwane;
};

// Szukaj turns a table case into criteria and runs it, while plan asks SQLite how it would run a
// query. Tests that depend on the order of rows or on an index use the same built query, text and
// parameters together.
class Wyszukiwanie : public BazaWyszukiwania {
protected:
    void SetUp() override
    {
        BazaWyszukiwania::SetUp();
        // The data is filled in only when the base set-up got through, since a fatal failure there
        // doesn't stop this method by itself.
        if (!HasFatalFailure())
            Wypelnij();
    }
    // Returns the steps of the query plan, one to a line, without running the query itself. The
    // parameters are bound just as for the real query, so the statement that gets planned is the
    // one the program would send.
    QString plan(const QString& sql, const QVariantList& p)
    {
        mir::TADOQuery q(&db);
        q.SetSQL(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
        q.SetParams(p);
        q.Open();
        QString w;
        for (; !q.Eof(); q.Next())
            w += q.FieldByName(QStringLiteral("detail")).AsString() + QLatin1Char('\n');
        return w;
    }
    QStringList Szukaj(const PrzypadekWyszukiwania& p)
    {
        KryteriaPacjentow k;
        k.Tekst = QString::fromUtf8(p.tekst);
        k.Pole = p.pole;
        k.Archiwum = p.archiwum;
        k.Kredyt = p.kredyt;
        k.OkresWizyty = p.okresWizyty;
        k.OkresRezerwacji = p.okresRezerwacji;
        // The criteria get a valid date even when no period flag is set. Such cases still find
        // patients without a visit on that day, which shows that a date without its flag limits
        // nothing.
        k.DataOd = p.od.isValid() ? p.od : kOd;
        k.DataDo = p.do_.isValid() ? p.do_ : kOd;
        k.WersjaIrlandzka = p.irlandzka;
        return Znajdz(ZapytanieWyszukiwania(k));
    }
};

// The changes made before the table must stay invisible to it: E11 is still not found for
// Nowakowski, and the deleted visits of Ślusarz and Abxc on 10 March bring neither of them into
// the period or the J06 and I10 searches.
TEST_F(Wyszukiwanie, TabelaPolITekstow)
{
    // A diagnosis deleted after it was reported stays only for the platform: the search by code does not see it.
    E(QStringLiteral("insert into procedury (IDPAC_PROC, ID_PROC_WIZYTA, typ_proc, kod_procedury, ZMStatus)"
                     " values (?, -1, 1000, 'E11', 3)"),
      {Id("Nowakowski")});
    // Likewise a deleted visit (still to be reported as deleted, and reported so): no visit in the period, no
    // diagnosis of the patient's.
    for (const auto& [nazwisko, status] : {std::pair{"Ślusarz", 3}, std::pair{"Abxc", 10}})
        E(QStringLiteral("update wizyty set ZMStatus = ? where IDWIZYTY = ?"),
          {status, Wizyta(nazwisko, "2026-03-10 00:00:00", "J06.9 I10")});
    // The expected result of a search that limits nothing. Archiwalny is missing because that
    // patient belongs to the other list and turns up only in cases with the archive flag.
    const QStringList aktywni = L({"Ab_c", "Abxc", "Kowalska", "Nowak", "Nowakowski", "O'Brien", "Ślusarz"});
    // The periods include both end days. The reservation dates lie on both sides of a month's end,
    // so a reservation shortly before midnight on 31 March must count for that day and not for 1
    // April.
    const QDate d10(2026, 3, 10), d11(2026, 3, 11), d12(2026, 3, 12), k31(2026, 3, 31), k01(2026, 4, 1),
        k02(2026, 4, 2);
    // Several cases hold a sign that LIKE would treat as a wildcard. "b_c" finds Ab_c but not
    // Abxc, so the underscore stands for itself, while the percent stays usable: "N%ski" finds
    // Nowakowski. Words separated by blanks must all match, each in whichever field it fits, so
    // "nowak kraków" leaves Nowak alone.
    const PrzypadekWyszukiwania przypadki[] = {
        {"pusty tekst: wszyscy aktywni", "", 0, false, false, false, false, {}, {}, false, aktywni},
        {"pusty tekst innego pola", "", 5, false, false, false, false, {}, {}, false, aktywni},
        {"dwa słowa w dowolnych polach", "nowak kraków", 0, false, false, false, false, {}, {}, false, L({"Nowak"})},
        {"kolejność słów bez znaczenia", "KRAKÓW   nowak", 0, false, false, false, false, {}, {}, false, L({"Nowak"})},
        {"słowo z procentem na końcu", "Now%", 0, false, false, false, false, {}, {}, false, L({"Nowak", "Nowakowski"})},
        {"apostrof", "o'brien", 0, false, false, false, false, {}, {}, false, L({"O'Brien"})},
        {"fraza w cudzysłowie to jedno słowo", "\"Długa\" 7", 0, false, false, false, false, {}, {}, false, L({"Kowalska"})},
        {"numer domu i data urodzenia", "12a 1975", 0, false, false, false, false, {}, {}, false, L({"Nowakowski"})},
        {"podkreślnik znaczy siebie", "b_c", 0, false, false, false, false, {}, {}, false, L({"Ab_c"})},
        {"nazwisko od początku", "nowak", 1, false, false, false, false, {}, {}, false, L({"Nowak", "Nowakowski"})},
        {"nazwisko nie w środku", "owak", 1, false, false, false, false, {}, {}, false, {}},
        {"podkreślnik w nazwisku", "Ab_", 1, false, false, false, false, {}, {}, false, L({"Ab_c"})},
        {"wpisany procent w nazwisku", "N%ski", 1, false, false, false, false, {}, {}, false, L({"Nowakowski"})},
        {"sam procent", "%", 1, false, false, false, false, {}, {}, false, aktywni},
        {"polskie litery bez wielkości", "śLU", 1, false, false, false, false, {}, {}, false, L({"Ślusarz"})},
        {"imię", "ewa", 2, false, false, false, false, {}, {}, false, L({"Ab_c", "Abxc"})},
        {"PESEL od początku", "800", 3, false, false, false, false, {}, {}, false, L({"Nowak"})},
        {"wersja angielska: data urodzenia", "1970", 3, false, false, false, false, {}, {}, true, L({"O'Brien"})},
        {"wersja angielska nie szuka PESEL", "800", 3, false, false, false, false, {}, {}, true, {}},
        {"ZOZ", "zoz", 4, false, false, false, false, {}, {}, false, L({"Nowak", "Nowakowski"})},
        {"karta", "N-", 5, false, false, false, false, {}, {}, false, L({"Nowak", "Nowakowski"})},
        {"miejscowość zawiera", "rak", 6, false, false, false, false, {}, {}, false, L({"Kowalska", "Nowak"})},
        {"miejscowość w archiwum", "rak", 6, true, false, false, false, {}, {}, false, L({"Archiwalny"})},
        {"ulica zawiera", "ług", 7, false, false, false, false, {}, {}, false, L({"Kowalska", "Nowak"})},
        {"ukośnik znaczy siebie", "a\\b", 7, false, false, false, false, {}, {}, false, L({"Ślusarz"})},
        {"ICD-10 z rozpoznania wizyty", "j06", 8, false, false, false, false, {}, {}, false, L({"Nowak"})},
        {"ICD-10 z wierszy rozpoznań", "E11", 8, false, false, false, false, {}, {}, false, L({"Ab_c", "O'Brien"})},
        {"ICD-10 w archiwum", "J06", 8, true, false, false, false, {}, {}, false, L({"Archiwalny"})},
        {"ICD-10 bez tekstu", "", 8, false, false, false, false, {}, {}, false, aktywni},
        {"telefon zawiera", "0100", 9, false, false, false, false, {}, {}, false, L({"Kowalska", "Nowak"})},
        {"opis pacjenta", "pyłki", 10, false, false, false, false, {}, {}, false, L({"Nowak"})},
        {"e-mail", "FIRMA", 11, false, false, false, false, {}, {}, false, L({"Nowakowski"})},
        {"jednostka kierująca", "szpital", 12, false, false, false, false, {}, {}, false, L({"Nowakowski"})},
        {"kredyt", "", 0, false, true, false, false, {}, {}, false, L({"Nowakowski"})},
        {"kredyt w archiwum", "", 0, true, true, false, false, {}, {}, false, L({"Archiwalny"})},
        {"wizyty w okresie", "", 0, false, false, true, false, d10, d11, false, L({"Kowalska", "Nowak"})},
        {"okres wizyt kończy się w dniu do", "", 0, false, false, true, false, d11, d11, false, L({"Kowalska"})},
        {"okres wizyt z nazwiskiem", "now", 1, false, false, true, false, d10, d12, false, L({"Nowak", "Nowakowski"})},
        {"okres wizyt z ICD-10", "I10", 8, false, false, true, false, d10, d12, false, L({"Kowalska"})},
        {"rezerwacja obejmuje cały ostatni dzień", "", 0, false, false, false, true, k01, k01, false, L({"Kowalska"})},
        {"rezerwacja tuż przed północą", "", 0, false, false, false, true, k31, k31, false, L({"O'Brien"})},
        {"rezerwacje dwóch dni", "", 6, false, false, false, true, k01, k02, false, L({"Kowalska", "Nowak"})},
        {"rezerwacje z kredytem", "", 0, false, true, false, true, k01, k02, false, {}},
    };
    for (const PrzypadekWyszukiwania& p : przypadki)
        EXPECT_EQ(Szukaj(p), p.oczekiwane) << p.opis;
}

TEST_F(Wyszukiwanie, FiltrGrupyOgraniczaOkres)
{
    // A visit at station 7 on the same day as Nowak's: it belongs to the one-day period until the
    // group filter limits the stations to 1.
    Wizyta("Abxc", "2026-03-10 00:00:00", "", 7);
    KryteriaPacjentow k;
    k.OkresWizyty = true;
    k.DataOd = k.DataDo = kOd;
    EXPECT_EQ(Znajdz(ZapytanieWyszukiwania(k)), L({"Abxc", "Nowak"}));
    // The filter is a piece of SQL starting with " and ", made to follow a condition that is
    // already there. It narrows the visits that put a patient in the period.
    k.FiltrGrupy = QStringLiteral(" and idstanowisko in (1)");
    EXPECT_EQ(Znajdz(ZapytanieWyszukiwania(k)), L({"Nowak"}));
}

TEST_F(Wyszukiwanie, PacjentDoPokazaniaIOsobaRezerwacji)
{
    EXPECT_EQ(Znajdz(ZapytaniePacjenta(Id("Archiwalny"), DomyslneSortowaniePacjentow())), L({"Archiwalny"}));
    // Without the archive condition, and the reservation's texts are patterns of nobody's making.
    EXPECT_EQ(Znajdz(ZapytanieOsobyRezerwacji(QStringLiteral("nowak"), QStringLiteral("a"))), L({"Nowak"}));
    // Both percent and underscore are plain characters here, unlike the percent in the window's
    // own search. "A%" finds nobody although Ab_c and Abxc start with A, and "Ab_" finds Ab_c but
    // not Abxc.
    EXPECT_EQ(Znajdz(ZapytanieOsobyRezerwacji(QStringLiteral("A%"), QStringLiteral(""))), QStringList());
    EXPECT_EQ(Znajdz(ZapytanieOsobyRezerwacji(QStringLiteral("Ab_"), QStringLiteral("ewa"))), L({"Ab_c"}));
}

TEST_F(Wyszukiwanie, Ograniczone)
{
    // The restricted search must not let a user list patients by guessing. A PESEL counts with its
    // eleven characters after trimming, names must match whole apart from letter case, and
    // wildcards mean nothing: eleven underscores would otherwise fit every full number. In the
    // last case the PESEL wins over the names, so 90020254321 finds Kowalska although Anna Nowak
    // was typed as well.
    struct P {
        const char* opis;
        const char *pesel, *imie, *nazwisko;
        QStringList oczekiwane;
    } przypadki[] = {
        {"PESEL", "80010112345", "", "", L({"Nowak"})},
        {"PESEL z odstępami", " 80010112345 ", "", "", L({"Nowak"})},
        {"10 znaków PESEL", "8001011234", "", "", {}},
        {"jedenaście podkreślników", "___________", "", "", {}},
        {"procenty w obu nazwach", "", "%%", "%%", {}},
        {"wzorzec w nazwisku", "", "Anna", "Now%", {}},
        {"imię i nazwisko bez wielkości liter", "", "anna", "NOWAK", L({"Nowak"})},
        {"imię i nazwisko nie od początku", "", "An", "Nowak", {}},
        {"za krótkie imię", "", "A", "Nowak", {}},
        {"za krótkie nazwisko", "", "Anna", "N", {}},
        {"archiwum nigdy", "60010100000", "", "", {}},
        {"PESEL przed nazwami", "90020254321", "Anna", "Nowak", L({"Kowalska"})},
    };
    for (const P& p : przypadki)
        EXPECT_EQ(Znajdz(ZapytanieWyszukiwaniaOgraniczonego(QString::fromUtf8(p.pesel), QString::fromUtf8(p.imie),
                                                            QString::fromUtf8(p.nazwisko))),
                  p.oczekiwane)
            << p.opis;
}

TEST_F(Wyszukiwanie, SortowanieNaglowka)
{
    // Gives two patients the same surname, so that sorting by surname has to fall back on the
    // first name to put Anna before Zofia.
    E(QStringLiteral("update kartoteka set NAZWISKO='Nowak', IMIE='Zofia' where NAZWISKO='Nowakowski'"));
    const struct {
        const char* nazwisko;
        const char* prefiks;
        int numer;
    } karty[] = {{"Nowak", "B", 2},  {"Kowalska", "B", 10}, {"Ślusarz", "A", 30}, {"O'Brien", "B", 3},
                 {"Ab_c", "C", 1},   {"Abxc", "C", 2}};
    // After the rename the surname Nowak fits two rows, so the condition on the first name keeps
    // card B 2 for Anna; Zofia gets A 5 just below.
    for (const auto& k : karty)
        E(QStringLiteral("update kartoteka set PREFIXKARTY=?, NRKARTY=? where NAZWISKO=? and IMIE<>'Zofia'"),
          {QString::fromUtf8(k.prefiks), k.numer, QString::fromUtf8(k.nazwisko)});
    E(QStringLiteral("update kartoteka set PREFIXKARTY='A', NRKARTY=5 where IMIE='Zofia'"));
    // Card order goes by prefix and then by the number as a number: A 5, A 30, B 2, B 3, B 10, C
    // 1, C 2. Compared as text, 30 would come before 5 and 10 before 2. The second case gives the
    // column name in lower case, which must be accepted too.
    struct P {
        const char* pole;
        bool malejaco;
        const char* tekst;
        int polePacjenta;
        QStringList osoby;
    } przypadki[] = {
        {"NAZWISKO", false, "Nowak", 1, L({"Nowak Anna", "Nowak Zofia"})},
        {"nazwisko", true, "Nowak", 1, L({"Nowak Zofia", "Nowak Anna"})},
        {"KARTA", false, "", 0,
         L({"Nowak Zofia", "Ślusarz Łucja", "Nowak Anna", "O'Brien Sean", "Kowalska Maria", "Ab_c Ewa", "Abxc Ewa"})},
        {"KARTA", true, "", 0,
         L({"Abxc Ewa", "Ab_c Ewa", "Kowalska Maria", "O'Brien Sean", "Nowak Anna", "Ślusarz Łucja", "Nowak Zofia"})},
        {"PESEL", false, "rak", 6, L({"Nowak Anna", "Kowalska Maria"})},
        {"PESEL", true, "rak", 6, L({"Kowalska Maria", "Nowak Anna"})},
    };
    for (const P& p : przypadki) {
        KryteriaPacjentow k;
        k.Tekst = QString::fromUtf8(p.tekst);
        k.Pole = p.polePacjenta;
        // The sort text is built from the column's field name and handed over with the other
        // criteria, so the order under test is the one the finished query contains.
        k.Sortowanie = SortowanieWgPola(QString::fromUtf8(p.pole), p.malejaco);
        const ZapytaniePacjentow z = ZapytanieWyszukiwania(k);
        mir::TADOQuery q(&db);
        q.SetSQL(z.Sql());
        q.SetParams(z.Parametry);
        q.Open();
        QStringList osoby;
        // The rows are read here in the query's own order, with first names, because two patients
        // now share a surname.
        for (q.First(); !q.Eof(); q.Next())
            osoby << q.FieldByName(QStringLiteral("NAZWISKO")).AsString() + QLatin1Char(' ') +
                         q.FieldByName(QStringLiteral("IMIE")).AsString();
        EXPECT_EQ(osoby, p.osoby) << p.pole << (p.malejaco ? " desc" : " asc");
    }
    // A column bound to no field, or anything that is not a plain column name, sorts nothing.
    EXPECT_EQ(SortowanieWgPola(QString(), false), QString());
    EXPECT_EQ(SortowanieWgPola(QStringLiteral("IMIE; drop table kartoteka"), false), QString());
}

// The count under the list runs after every search: with the archive flag alone (an empty search, either
// list) it must not read every patient row. The list itself, in its default order, reads its first page
// from the same index instead of sorting every patient; so does a surname prefix. The fixture has no
// statistics, as a database the program made has none.
TEST_F(Wyszukiwanie, LiczbaPacjentowZIndeksu)
{
    // Both lists, active and archive, are tried once without text and once with the start of a
    // surname.
    struct P {
        bool archiwum;
        int pole;
        const char* tekst;
    } przypadki[] = {{false, PoleDanePodstawowe, ""}, {true, PoleDanePodstawowe, ""}, {false, PoleNazwisko, "now"},
                     {true, PoleNazwisko, "arch"}};
    for (const P& p : przypadki) {
        KryteriaPacjentow k;
        k.Archiwum = p.archiwum;
        k.Pole = p.pole;
        k.Tekst = QString::fromUtf8(p.tekst);
        const ZapytaniePacjentow z = ZapytanieWyszukiwania(k);
        const QString opis = QStringLiteral("%1 %2 '%3'").arg(p.archiwum).arg(p.pole).arg(k.Tekst);
        const QString liczba = plan(z.SqlLiczby(), z.Parametry);
        // The space after the index name matters. SQLite writes the condition in brackets after it
        // when it searches the index, while a scan of the whole index ends with the name and plan
        // adds a line end there. The check thus demands a search as well as a covering index.
        EXPECT_TRUE(liczba.contains(QStringLiteral("COVERING INDEX kartoteka_archiwum_nazwisko ")))
            << opis.toStdString() << liczba.toStdString();
        const QString lista = plan(z.Sql(), z.Parametry);
        // The list needs columns outside the index, so a covering one isn't asked for. "TEMP
        // B-TREE" is how SQLite reports a separate sorting step, which would mean reading every
        // matching patient before the first page.
        EXPECT_TRUE(lista.contains(QStringLiteral("INDEX kartoteka_archiwum_nazwisko ")) && !lista.contains(QStringLiteral("TEMP B-TREE")))
            << opis.toStdString() << lista.toStdString();
        // The count and the list are separate statements built from the same criteria, so they are
        // compared to keep the number under the list equal to its rows.
        EXPECT_EQ(W(z.SqlLiczby(), z.Parametry).toInt(), Znajdz(z).size()) << opis.toStdString();
    }
}

// A period's patients are reached by key from the period's rows, not by walking every active patient in
// the list's order; the patients found stay those of the period.
TEST_F(Wyszukiwanie, OkresPrzezKluczPacjenta)
{
    // One period flag is set at a time, first for visits and then for reservations, over the same
    // dates from 10 March to 2 April.
    for (bool rezerwacje : {false, true}) {
        KryteriaPacjentow k;
        k.OkresWizyty = !rezerwacje;
        k.OkresRezerwacji = rezerwacje;
        k.DataOd = kOd;
        k.DataDo = QDate(2026, 4, 2);
        const ZapytaniePacjentow z = ZapytanieWyszukiwania(k);
        // The list and its count are planned separately by SQLite, so each of them has to show the
        // lookup of the patient by key.
        for (const QString& sql : {z.Sql(), z.SqlLiczby()}) {
            const QString p = plan(sql, z.Parametry);
            EXPECT_TRUE(p.contains(QStringLiteral("kartoteka USING INTEGER PRIMARY KEY"))) << rezerwacje << p.toStdString();
        }
        EXPECT_EQ(Znajdz(z), rezerwacje ? L({"Kowalska", "Nowak", "O'Brien"}) : L({"Kowalska", "Nowak", "Nowakowski"}))
            << rezerwacje;
    }
}

// A database indexed by an earlier version holds the flag-only index, a redundant prefix of the new one.
TEST_F(Wyszukiwanie, StaryIndeksArchiwumUsuniety)
{
    // Recreates by hand the index on the flag alone, so that UtworzIndeksArchiwum has something to
    // remove.
    ASSERT_TRUE(db.Exec(QStringLiteral("CREATE INDEX kartoteka_archiwum ON kartoteka(ARCHIWUM)")));
    ASSERT_TRUE(UtworzIndeksArchiwum(db));
    // Checked in the schema table itself: the old index must be gone and the new one there once.
    EXPECT_EQ(W(QStringLiteral("select count(*) from sqlite_master where name='kartoteka_archiwum'")).toInt(), 0);
    EXPECT_EQ(W(QStringLiteral("select count(*) from sqlite_master where name='kartoteka_archiwum_nazwisko'")).toInt(), 1);
}

// A database indexed by an earlier version holds the visit-date index on the date alone: it is made again with
// the columns of the count of medical events still to send, which then reads no visit row, whatever stations.
TEST_F(Wyszukiwanie, StaryIndeksDatyWizytyOdbudowany)
{
    // The fixture already has an index of this name, so it is dropped before one on the date alone
    // takes its place. As the names are equal, IndeksDatyWizytyAktualny can't judge by the name
    // and has to tell the two apart by their columns.
    E(QStringLiteral("DROP INDEX wizyty_datawizyty"));
    E(QStringLiteral("CREATE INDEX wizyty_datawizyty ON wizyty(DATAWIZYTY)"));
    EXPECT_FALSE(IndeksDatyWizytyAktualny(db));
    ASSERT_TRUE(UtworzIndeksDatyWizyty(db));
    EXPECT_TRUE(IndeksDatyWizytyAktualny(db));
    EXPECT_EQ(W(QStringLiteral("select count(*) from sqlite_master where name='wizyty_datawizyty'")).toInt(), 1);
    // The %1 takes an optional station condition, so the same count is planned for all stations
    // together and for a single one.
    const QString zdarzenia = QStringLiteral(
        "select idstanowisko, count(*) from wizyty where datawizyty > ? and ZMStatus in (0, 2, 3) "
        "and instr(coalesce(ZMTypZdarzenia, ''), ?) = 0%1 group by idstanowisko");
    for (const QString& stanowisko : {QString(), QStringLiteral(" and idstanowisko = ?")}) {
        // The values follow the order of the question marks: the date, the event type, and the
        // station last when its condition is added.
        QVariantList p{QStringLiteral("2026-01-01"), QStringLiteral("nie dotyczy")};
        if (!stanowisko.isEmpty())
            p << 1;
        // The local variable hides the method of the same name from its own initialiser on, so the
        // call needs this->.
        const QString plan = this->plan(zdarzenia.arg(stanowisko), p);
        EXPECT_TRUE(plan.contains(QStringLiteral("USING COVERING INDEX wizyty_datawizyty"))) << plan.toStdString();
    }
    // Made again only once: the next connection finds it as it is.
    ASSERT_TRUE(UtworzIndeksDatyWizyty(db));
    EXPECT_TRUE(IndeksDatyWizytyAktualny(db));
}

TEST(ListaPacjentow, TekstyKomorek)
{
    // Builds a patient's notes the way a form stores them, from pairs of field name and value, so
    // the cases don't depend on how the stored text is written.
    auto opis = [](std::initializer_list<std::pair<const char*, const char*>> pola) {
        mir::RaportForm r;
        for (const auto& [n, w] : pola)
            mir::DodajPozycjeRaportu(r, QString::fromUtf8(n), QString::fromUtf8(w));
        return mir::ZamienRaportNaTekst(r);
    };
    // For FORM_OPIS the sections come out in a fixed order whatever order they were stored in,
    // joined by ", ", and UWAGI is left out. A blank section leaves no stray comma. Notes of
    // another form, or plain text, come back unchanged.
    struct P {
        const char* opisPrzypadku;
        QString notatki;
        QString oczekiwany;
    } przypadki[] = {
        {"sekcje formularza w kolejności ROZ, CHOROBY, LEKI, OPIS",
         opis({{"FORM_TYPE", "FORM_OPIS"}, {"OPIS", "opis"}, {"UWAGI", "uwagi"}, {"CHOROBY", "astma"},
               {"ROZ", "J45"}, {"LEKI", "salbutamol"}}),
         QStringLiteral("J45, astma, salbutamol, opis")},
        {"puste sekcje pominięte", opis({{"FORM_TYPE", "FORM_OPIS"}, {"OPIS", "tylko opis"}, {"LEKI", ""}}),
         QStringLiteral("tylko opis")},
        {"inny formularz jak zapisany", opis({{"FORM_TYPE", "FORM_GIN"}, {"OPIS", "x"}}),
         opis({{"FORM_TYPE", "FORM_GIN"}, {"OPIS", "x"}})},
        {"zwykły tekst", QStringLiteral("alergia na pyłki"), QStringLiteral("alergia na pyłki")},
        {"pusty", QString(), QString()},
    };
    for (const P& p : przypadki)
        EXPECT_EQ(TekstOpisuPacjenta(p.notatki), p.oczekiwany) << p.opisPrzypadku;

    // The space belongs to the house number: without a number the street must not end with a
    // blank.
    EXPECT_EQ(TekstUlicyPacjenta(QStringLiteral("Długa"), QStringLiteral("5/3")), QStringLiteral("Długa 5/3"));
    EXPECT_EQ(TekstUlicyPacjenta(QStringLiteral("Długa"), QString()), QStringLiteral("Długa"));
}

TEST(WzorzecLike, ZnakiUzytkownika)
{
    // With zProcentem the text is wrapped in percent signs, and one already typed at the end isn't
    // doubled: "ab%" becomes "%ab%". An underscore or a backslash gets a backslash in front so
    // that LIKE takes it literally. The apostrophe stays as it is.
    struct P {
        const char* tekst;
        bool zProcentem;
        const char* wzorzec;
    } przypadki[] = {
        {"abc", true, "%abc%"}, {"ab%", true, "%ab%"}, {"a_b", true, "%a\\_b%"},
        {"a\\b", false, "a\\\\b"}, {"o'b", true, "%o'b%"}, {"", true, "%%"},
    };
    for (const P& p : przypadki)
        EXPECT_EQ(WzorzecLike(QString::fromUtf8(p.tekst), p.zProcentem), QString::fromUtf8(p.wzorzec)) << p.tekst;
    // A phrase in quotes stays one word and loses its quotes, while leading, trailing and repeated
    // blanks produce no empty words.
    EXPECT_EQ(SlowaWyszukiwania(QStringLiteral("  Jan \"Nowak Kowalski\"  Kraków ")),
              L({"Jan", "Nowak Kowalski", "Kraków"}));
}

}  // namespace
