// The configuration's work without its window: the one-year limit of the registration clean-up, the
// reassignments, the diagnosis field, the stored values of the pages and the loyalty page's checks.
#include "BazaKonfiguracji.h"
#include "data/slowniki/RekordyPacjenta.h"
#include "data/stanowiska/Stanowiska.h"
#include "data/util/UTILStrStrList.h"
#include "data/stanowiska/WartosciBazy.h"
#include "shell/Konfiguracja.h"
#include "shell/UruchomienieModulu.h"

using konfiguracja_test::BazaKonfiguracji;

namespace {

// ---- registration clean-up ----

struct PrzypadekGranicy {
    // Both dates are ISO text, year first, and are turned into QDate only when the case is
    // compared.
    const char* dzisiaj;
    const char* granica;
};

// The boundary is found by calendar year, not by a count of days. Going back 365 days from
// 2024-05-15 would give 2023-05-16, because 29 February lies in between; the expected day is
// 2023-05-15.
TEST(GranicaStarychRezerwacji, TenSamDzienRokWczesniej)
{
    // 29 February has no counterpart in 2023, so the boundary falls back to 28 February and not
    // forward to 1 March. Moving it forward would let the clean-up delete one more day of entries.
    const PrzypadekGranicy przypadki[] = {
        {"2024-05-15", "2023-05-15"}, {"2024-01-01", "2023-01-01"}, {"2025-03-01", "2024-03-01"},
        {"2024-02-29", "2023-02-28"}, {"2024-12-31", "2023-12-31"},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(mir::GranicaStarychRezerwacji(QDate::fromString(QLatin1String(p.dzisiaj), Qt::ISODate)),
                  QDate::fromString(QLatin1String(p.granica), Qt::ISODate))
            << p.dzisiaj;
}

class Rezerwacje : public BazaKonfiguracji {
protected:
    // The start also serves as the end, so the entries give no hint which of the two columns the
    // clean-up compares; the expected results are stated for STARTTIME.
    void Wpis(const QString& start)
    {
        E(QStringLiteral("insert into Schedules (KEYFIELD, STARTTIME, ENDTIME) values (?, ?, ?)"),
          {QStringLiteral("k%1").arg(++m_n), start, start});
    }
    // Grows through the whole test and is not reset when the table is emptied between the days, so
    // the keys k1, k2 and so on do not repeat. Each test gets a new fixture and starts again from
    // 0.
    int m_n = 0;
};

struct PrzypadekWpisu {
    const char* start;
    // Expected outcome, also added up as 0 or 1 to give the number of old entries of the day.
    bool usuniety;
};

// For each day the count, the deletion and the surviving rows must agree on one boundary. The
// window shows the count in its question before it deletes, so a difference between the two would
// misinform the user.
TEST_F(Rezerwacje, UsuwaneWpisySprzedGranicy)
{
    struct Dzien {
        const char* dzisiaj;
        std::vector<PrzypadekWpisu> wpisy;
    };
    // The entries sit tightly around the boundary. For 2024-05-15 the one at 2023-05-14 23:59:59
    // goes and the one at 2023-05-15 00:00:00 stays: the boundary day itself is kept from midnight
    // on. Entries in the future stay too.
    const Dzien dni[] = {
        {"2024-05-15",
         {{"2022-12-31 10:00:00", true},
          {"2023-05-14 23:59:59", true},
          {"2023-05-15 00:00:00", false},
          {"2023-05-15 08:00:00", false},
          {"2024-05-15 09:00:00", false},
          {"2025-01-01 09:00:00", false}}},
        {"2024-02-29",
         {{"2023-02-27 23:00:00", true}, {"2023-02-28 00:00:00", false}, {"2023-03-01 07:00:00", false}}},
    };
    // A visit far older than both boundaries. The clean-up may touch Schedules but not wizyty,
    // which the last check of the test confirms.
    const int wizyta = Wizyta(1, 1, QStringLiteral("2010-01-01 00:00:00"));
    for (const Dzien& d : dni) {
        SCOPED_TRACE(d.dzisiaj);
        // Without this the entries kept from the previous day would be counted again under the new
        // boundary.
        E(QStringLiteral("delete from Schedules"));
        int stare = 0;
        for (const auto& w : d.wpisy) {
            Wpis(QLatin1String(w.start));
            stare += w.usuniety;
        }
        const QDate granica = mir::GranicaStarychRezerwacji(QDate::fromString(QLatin1String(d.dzisiaj), Qt::ISODate));
        EXPECT_EQ(mir::LiczbaStarychRezerwacji(db(), granica), stare);
        EXPECT_EQ(mir::UsunStareRezerwacje(db(), granica), stare);
        // The starts within one day's list differ, so the count for a start is either 0 or 1 and
        // shows the fate of that single entry.
        for (const auto& w : d.wpisy)
            EXPECT_EQ(S(QStringLiteral("select count(*) from Schedules where STARTTIME=?"), {QLatin1String(w.start)}).toInt(),
                      w.usuniety ? 0 : 1)
                << w.start;
        EXPECT_EQ(mir::LiczbaStarychRezerwacji(db(), granica), 0);
    }
    EXPECT_EQ(S(QStringLiteral("select count(*) from wizyty where IDWIZYTY=?"), {wizyta}).toInt(), 1);
}

// ---- reassignments ----

TEST_F(BazaKonfiguracji, PrzypisanieWizytZUsunietychStanowisk)
{
    const int a = Stanowisko(QStringLiteral("A"));
    const int b = Stanowisko(QStringLiteral("B"));
    // Four kinds of visit: two with an existing station, one whose number 999 belongs to no
    // station created here, and one with no station at all (NULL).
    const int wa = Wizyta(a), wb = Wizyta(b), wUsuniete = Wizyta(999), wBrak = Wizyta(QVariant());
    // Two rows change: the visit of station 999 and the one with NULL. The visit of B keeps its
    // station, and a second run finds nothing left to do.
    EXPECT_EQ(mir::PrzypiszWizytyZUsunietych(db(), a), 2);
    auto st = [&](int w) { return S(QStringLiteral("select idstanowisko from wizyty where IDWIZYTY=?"), {w}).toInt(); };
    EXPECT_EQ(st(wa), a);
    EXPECT_EQ(st(wb), b);
    EXPECT_EQ(st(wUsuniete), a);
    EXPECT_EQ(st(wBrak), a);
    EXPECT_EQ(mir::PrzypiszWizytyZUsunietych(db(), a), 0);

    // The result counts the visit already at B as well: three are moved and one is written with
    // the same value, which makes 4.
    EXPECT_EQ(mir::PrzypiszWszystkieWizyty(db(), b), 4);
    EXPECT_EQ(S(QStringLiteral("select count(*) from wizyty where idstanowisko=?"), {b}).toInt(), 4);
}

TEST_F(BazaKonfiguracji, PrzypisanieSlownikowWJednejTransakcji)
{
    const int a = Stanowisko(QStringLiteral("A"));
    int wpisy = 0;
    for (const QString& t : mir::TabeleSlownikow()) {
        // Each dictionary gets one entry of another station and one with NULL. Both have to be
        // taken over, so the expected total is twice the number of tables.
        E(QStringLiteral("insert into ") + t + QStringLiteral(" (nazwa, idst) values ('x', 5)"));
        E(QStringLiteral("insert into ") + t + QStringLiteral(" (nazwa, idst) values ('y', NULL)"));
        wpisy += 2;
    }
    EXPECT_EQ(mir::PrzypiszSlowniki(db(), a), wpisy);
    for (const QString& t : mir::TabeleSlownikow())
        EXPECT_EQ(S(QStringLiteral("select count(*) from ") + t + QStringLiteral(" where idst=?"), {a}).toInt(), 2)
            << t.toStdString();

    // The last table failing leaves the first five as they were.
    E(QStringLiteral("update sl_leki set idst=5"));
    // With this table gone its update fails after the earlier ones have run. The entries of
    // sl_leki still holding 5 afterwards show that the earlier updates were rolled back.
    E(QStringLiteral("drop table sl_zalecenia"));
    QString blad;
    EXPECT_EQ(mir::PrzypiszSlowniki(db(), a, &blad), -1);
    EXPECT_FALSE(blad.isEmpty());
    EXPECT_EQ(S(QStringLiteral("select count(*) from sl_leki where idst=5")).toInt(), 2);
}

// ---- diagnosis field ----

TEST_F(BazaKonfiguracji, RozpoznaniaJakKodyWizytyJednymPoleceniem)
{
    // Adds one procedure row. The patient is given apart from the visit, so that a row can carry a
    // visit's number but another patient's.
    auto procedura = [&](int pacjent, int wizyta, int typ, const QVariant& kod) {
        E(QStringLiteral("insert into procedury (IDPAC_PROC, ID_PROC_WIZYTA, typ_proc, kod_procedury) values (?, ?, ?, ?)"),
          {pacjent, wizyta, typ, kod});
    };
    // The second argument is the patient: v1 to v3 belong to patient 1, v4 and v5 to patient 2.
    // Each visit stands for one situation of the fill.
    const int v1 = Wizyta(1, 1);
    const int v2 = Wizyta(1, 1);
    const int v3 = Wizyta(1, 1);
    const int v4 = Wizyta(1, 2);
    const int v5 = Wizyta(1, 2);
    procedura(1, v1, 1000, QStringLiteral("J00"));
    procedura(1, v1, 1100, QStringLiteral("X99"));           // not a diagnosis kind
    procedura(1, v1, 1000, QString());                       // empty code adds nothing
    procedura(1, v1, 1099, QStringLiteral("J01"));
    procedura(9, v1, 1000, QStringLiteral("Z00"));           // another patient's row
    for (int status : {3, 10}) {                             // withdrawn from the platform: history only
        procedura(1, v1, 1000, QStringLiteral("K%1").arg(status));
        E(QStringLiteral("update procedury set ZMStatus = ? where kod_procedury = ?"),
          {status, QStringLiteral("K%1").arg(status)});
    }
    procedura(1, v3, 1001, QStringLiteral("K30"));          // a visit whose only diagnosis is withdrawn
    E(QStringLiteral("update procedury set ZMStatus = 3 where ID_PROC_WIZYTA = ?"), {v3});
    procedura(1, v2, 1000, QStringLiteral("A00"));
    // A text already present is left alone, although the visit has the code A00.
    E(QStringLiteral("update wizyty set rozpoznanie='stare' where IDWIZYTY=?"), {v2});
    procedura(2, v4, 1050, QStringLiteral("K35"));
    // An empty text counts as not filled, the same as NULL, so v4 receives its code.
    E(QStringLiteral("update wizyty set rozpoznanie='' where IDWIZYTY=?"), {v4});
    // The codes run from C00 to C49. Fifty codes of 3 characters and 49 separators of 2 make 248
    // characters. The field then stays NULL instead of holding a cut list.
    for (int i = 0; i < 50; ++i)                            // 50 codes do not fit 200 characters
        procedura(2, v5, 1000, QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0')));

    // Only v1 and v4 are filled: v2 has its own text, v3 has just a withdrawn code, and the list
    // of v5 is too long.
    EXPECT_EQ(mir::UzupelnijRozpoznania(db()), 2);
    auto rozpoznanie = [&](int w) { return S(QStringLiteral("select rozpoznanie from wizyty where IDWIZYTY=?"), {w}); };
    // J01 comes before J00, the reverse of the order of insertion. The SQL command must give the
    // same order and separator as KodyRozpoznanWizyty, which the next check compares.
    EXPECT_EQ(rozpoznanie(v1).toString(), QStringLiteral("J01, J00"));
    EXPECT_EQ(rozpoznanie(v1).toString(), KodyRozpoznanWizyty(*dm, 1, v1));
    EXPECT_EQ(rozpoznanie(v2).toString(), QStringLiteral("stare"));
    EXPECT_TRUE(rozpoznanie(v3).isNull());
    EXPECT_EQ(rozpoznanie(v4).toString(), KodyRozpoznanWizyty(*dm, 2, v4));
    EXPECT_TRUE(rozpoznanie(v5).isNull());
    // Repeating the command is harmless: the filled visits no longer qualify, and v3 and v5 are
    // passed over again.
    EXPECT_EQ(mir::UzupelnijRozpoznania(db()), 0);

    E(QStringLiteral("drop table procedury"));
    QString blad;
    EXPECT_EQ(mir::UzupelnijRozpoznania(db(), &blad), -1);
    EXPECT_FALSE(blad.isEmpty());
}

// ---- values of the pages ----

TEST_F(BazaKonfiguracji, DomyslneWartosciStron)
{
    // Nothing has been stored by the test, so these are the values the pages show on a fresh
    // database.
    const mir::WartosciKonfiguracji w = mir::CzytajWartosciKonfiguracji(db());
    EXPECT_TRUE(w.Ustawienia.WszystkieWizyty);
    EXPECT_FALSE(w.Ustawienia.EdycjaDanychWizyty);
    EXPECT_FALSE(w.Ustawienia.BlokadaEdycji);
    EXPECT_TRUE(w.Ustawienia.AktualizujStatusRezerwacji);
    EXPECT_TRUE(w.Ustawienia.UsuwajZalaczniki);
    EXPECT_EQ(w.Rezerwacje.Tygodnie, QString());
    EXPECT_EQ(w.Podpis.TrybBiometrii, QStringLiteral("1"));
    EXPECT_EQ(w.Podpis.PrzesuniecieX, QStringLiteral("0"));
    // A number of points that was never entered is taken as 1.
    EXPECT_EQ(mir::LiczbaPunktowNaStronie(w.Karta.LiczbaPunktow), 1);
}

TEST_F(BazaKonfiguracji, StronaUstawienZapisTNIPustyTekst)
{
    // Only edited values are written: every tick set first, then the page below saved over it.
    mir::WartosciStron pokazane = mir::TekstyStronUstawien(mir::CzytajWartosciKonfiguracji(db()));
    // Every tick named here starts as set, so that the second save has something to switch off.
    // Both saves use the same pokazane, which must follow the first one: otherwise the cleared
    // EdycjaDanychWizyty would equal the value read at the start and would not be written.
    mir::StronaUstawien wszystkie;
    wszystkie.WszystkieWizyty = wszystkie.EdycjaDanychWizyty = wszystkie.BlokadaEdycji = wszystkie.Slowniki =
        wszystkie.OgraniczWydruk = wszystkie.NazwaWizytyWylaczEdycje = wszystkie.JednostkaKierujacaWylaczEdycje =
            wszystkie.RejestracjaBezLogowania = wszystkie.PozwolDuplikatyPesel = true;
    ASSERT_TRUE(mir::ZapiszStroneUstawien(db(), wszystkie, pokazane));
    mir::StronaUstawien s;
    s.WszystkieWizyty = false;
    s.EdycjaDanychWizyty = false;
    s.BlokadaEdycji = true;
    s.AktualizujStatusRezerwacji = false;
    s.UsuwajZalaczniki = false;
    ASSERT_TRUE(mir::ZapiszStroneUstawien(db(), s, pokazane));
    // Code 200 holds the opposite of the tick: with WszystkieWizyty off, T is stored, which means
    // that visits are limited to the group.
    EXPECT_EQ(CzytajWartosc(db(), 200, QString()), QStringLiteral("T"));
    EXPECT_EQ(CzytajWartosc(db(), 210, QStringLiteral("brak")), QStringLiteral("brak"));  // the empty text
    EXPECT_EQ(CzytajWartosc(db(), 300, QString()), QStringLiteral("T"));
    // These options store N when they are off, while code 210 above is left empty. Readers that
    // compare with T or N depend on this difference.
    for (int kod : {310, 320, 410, 411, 420, 440, 700, 710})
        EXPECT_EQ(CzytajWartosc(db(), kod, QString()), QStringLiteral("N")) << kod;

    mir::OdswiezWartosciGlobalne(db());
    EXPECT_EQ(TylkoWizytyGrupy, QStringLiteral("T"));
    EXPECT_EQ(WartosciUruchomienia.EdycjaDanychPoprzednichWizyt, QString());

    const mir::StronaUstawien z = mir::CzytajWartosciKonfiguracji(db()).Ustawienia;
    EXPECT_FALSE(z.WszystkieWizyty);
    EXPECT_TRUE(z.BlokadaEdycji);
    EXPECT_FALSE(z.AktualizujStatusRezerwacji);
    // These globals outlive the test, so they are put back for the tests that follow in the same
    // process.
    TylkoWizytyGrupy.clear();
    WartosciUruchomienia = WartosciProgramu{};
}

TEST_F(BazaKonfiguracji, StronaRezerwacjiWszystkoAlboNic)
{
    mir::StronaRezerwacji s;
    s.Ulica = QStringLiteral("Długa 5");
    s.Tygodnie = QStringLiteral("12");
    s.TylkoUzytkownicy = true;
    mir::WartosciStron pokazane = mir::TekstyStronUstawien(mir::CzytajWartosciKonfiguracji(db()));
    ASSERT_TRUE(mir::ZapiszStroneRezerwacji(db(), s, pokazane));
    const mir::StronaRezerwacji z = mir::CzytajWartosciKonfiguracji(db()).Rezerwacje;
    EXPECT_EQ(z.Ulica, s.Ulica);
    EXPECT_EQ(z.Tygodnie, s.Tygodnie);
    EXPECT_TRUE(z.TylkoUzytkownicy);
    EXPECT_FALSE(z.Grupuj);

    s.Ulica = QStringLiteral("Krótka 1");
    // One character over the limit makes the write of this one field fail, while the new street is
    // short enough to be stored.
    s.Nazwa = QString(MaksDlugoscWartosci + 1, QLatin1Char('x'));  // 227 cannot hold it
    EXPECT_FALSE(mir::ZapiszStroneRezerwacji(db(), s, pokazane));
    // The street keeps the value of the first save, so the failed field took the whole page back
    // with it.
    EXPECT_EQ(CzytajWartosc(db(), 220, QString()), QStringLiteral("Długa 5"));
}

// An empty message means that the page may be saved. Otherwise the first fault found is the one
// reported.
TEST(StronaKarty, SprawdzeniaPrzedZapisem)
{
    using Progi = QList<QPair<QString, QString>>;
    struct Przypadek {
        const char* punkty;
        Progi progi;
        const char* komunikat;
    };
    // A row with one side empty is accepted, and the filled side is not refused. Discounts of 1
    // and 100 are both allowed, 0 and 101 are not. In the last case two rows are wrong, and the
    // message is about the first, whose points are 0.
    const Przypadek przypadki[] = {
        {"1", {{"10", "100"}, {"", ""}}, ""},
        {"0", {}, "Liczba punktów musi być większa od zera!"},
        {"", {}, "Liczba punktów musi być większa od zera!"},
        {"5", {{"0", "10"}}, "Wartości w kolumnie rabat mogą być z zakresu [1-100]!"},
        {"5", {{"101", "10"}}, "Wartości w kolumnie rabat mogą być z zakresu [1-100]!"},
        {"5", {{"100", "10"}, {"1", "1"}}, ""},
        {"5", {{"1x", "10"}}, "Błędna wartość w kolumnie Rabat!"},
        {"5", {{"10", "dużo"}}, "Błędna wartość w kolumnie Punkty!"},
        {"5", {{"10", "0"}}, "Wartości w kolumnie Punkty muszą być większe od zera!"},
        {"5", {{"", "5"}, {"10", ""}}, ""},
        {"5", {{"10", "0"}, {"0", "5"}}, "Wartości w kolumnie Punkty muszą być większe od zera!"},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(mir::SprawdzStroneKarty(QString::fromUtf8(p.punkty), p.progi), QString::fromUtf8(p.komunikat))
            << p.punkty;
}

TEST_F(BazaKonfiguracji, StronaKartyProgiWLiniach)
{
    mir::WartosciStron pokazane = mir::TekstyStronUstawien(mir::CzytajWartosciKonfiguracji(db()));
    // A threshold is stored as discount=points, one per line. The line with just the equals sign
    // survives the round trip and comes back as a pair of empty texts, so the number of rows is
    // preserved.
    ASSERT_TRUE(mir::ZapiszStroneKarty(db(), QStringLiteral("3"), {QStringLiteral("5=100"), QStringLiteral("=")},
                                       pokazane));
    const mir::StronaKarty k = mir::CzytajWartosciKonfiguracji(db()).Karta;
    EXPECT_EQ(k.LiczbaPunktow, QStringLiteral("3"));
    EXPECT_EQ(k.Progi, QStringList({QStringLiteral("5=100"), QStringLiteral("=")}));
    const auto progi = mir::ProgiZTekstu(k.Progi);
    ASSERT_EQ(progi.size(), 2);
    EXPECT_EQ(progi[0], qMakePair(QStringLiteral("5"), QStringLiteral("100")));
    EXPECT_EQ(progi[1], qMakePair(QString(), QString()));
}

TEST(KontoPodpisu, TekstUzytkownikow)
{
    // Three names fit and are listed in full. With eight, the first six are followed by dots and
    // the total, so the message stays short however many devices there are.
    UTILStrStrList lista;
    for (int i = 1; i <= 3; ++i)
        lista.Dodaj(QStringLiteral("u%1").arg(i), QString::number(i));
    EXPECT_EQ(mir::TekstUzytkownikowPodpisu(lista), QStringLiteral("Lista użytkowników/urządzeń: u1,u2,u3"));
    for (int i = 4; i <= 8; ++i)
        lista.Dodaj(QStringLiteral("u%1").arg(i), QString::number(i));
    EXPECT_EQ(mir::TekstUzytkownikowPodpisu(lista),
              QStringLiteral("Lista użytkowników/urządzeń: u1,u2,u3,u4,u5,u6,... Razem: 8"));
}

TEST_F(BazaKonfiguracji, UsuniecieStanowiskaZostawiaWizyty)
{
    const int a = Stanowisko(QStringLiteral("A"));
    E(QStringLiteral("insert into stanowiska_praca (IDSP_ST, GODZ_OD, GODZ_DO) values (?, '08:00', '16:00')"), {a});
    E(QStringLiteral("insert into stanowiska_kolory (IDSK_ST, KOLOR_OPIS) values (?, 'x')"), {a});
    const int w = Wizyta(a);
    // Working periods and colours go with the station, but its visits keep the old number. That is
    // how PrzypiszWizytyZUsunietych can find them later.
    ASSERT_TRUE(mir::UsunStanowisko(db(), a));
    EXPECT_EQ(S(QStringLiteral("select count(*) from STANOWISKA")).toInt(), 0);
    EXPECT_EQ(S(QStringLiteral("select count(*) from stanowiska_praca")).toInt(), 0);
    EXPECT_EQ(S(QStringLiteral("select count(*) from stanowiska_kolory")).toInt(), 0);
    EXPECT_EQ(S(QStringLiteral("select idstanowisko from wizyty where IDWIZYTY=?"), {w}).toInt(), a);
}

}  // namespace
