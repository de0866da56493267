// Loyalty cards below the window: the kinds and their labels, the balance and its discount level, how a visit
// is booked and recognised, and the two tables over a real encrypted file (binding from two connections at
// once, the unique number, deleting a card read back by the sqlcipher tool).
#include "patients/BazaPacjentow.h"

#include "common/SqlcipherCli.h"
#include "data/slowniki/Slowniki.h"
#include "patients/KartyLojalnosciowe.h"

#include <atomic>
#include <thread>

using pacjenci_test::BazaPacjentow;

namespace {

// Builds a transaction from kind and points. The default day, 4 May 2026, is the same as the text
// "04-05-2026" in the visit test, so changing one without the other breaks its matches.
karty::Transakcja T(int typ, int punkty, const QDate& data = QDate(2026, 5, 4))
{
    karty::Transakcja t;
    t.typ = typ;
    t.punkty = punkty;
    t.data = data;
    return t;
}

}  // namespace

TEST(KartyLojalnosciowe, EtykietyTypow)
{
    // The last three cases are kinds without a label: the number itself is shown, and whether they
    // add follows from their size. 999 and -3 add, 1500 takes away, and 1000 is the first kind
    // that takes away.
    const struct {
        int typ;
        const char* etykieta;
        bool dodaje;
    } przypadki[] = {
        {10, "Ustawienie salda", true},
        {20, "Naliczenie [wizyta]", true},
        {30, "Naliczenie [bonus]", true},
        {40, "Naliczenie [premia]", true},
        {50, "Naliczenie [korekta]", true},
        {1000, "Odjęcie [odebranie nagrody]", false},
        {1010, "Odjęcie [wizyta]", false},
        {1020, "Odjęcie [absencja na wizycie]", false},
        {1030, "Odjęcie [korekta]", false},
        {999, "? [999]", true},
        {1500, "? [1500]", false},
        {-3, "? [-3]", true},
    };
    for (const auto& p : przypadki) {
        EXPECT_EQ(karty::EtykietaTypu(p.typ), QString::fromUtf8(p.etykieta)) << p.typ;
        EXPECT_EQ(karty::TypDodaje(p.typ), p.dodaje) << p.typ;
    }
    // The dialog offers just the labelled kinds, split by direction and in rising order; a new
    // kind has to be added here as well as to the labels.
    EXPECT_EQ(karty::TypyDialogu(true), (QList<int>{10, 20, 30, 40, 50}));
    EXPECT_EQ(karty::TypyDialogu(false), (QList<int>{1000, 1010, 1020, 1030}));
    // The sign comes from the kind and not from the value, so zero points of kind 10 still show
    // (+).
    EXPECT_EQ(karty::TekstPunktow(1020, 7), QStringLiteral("7 (-)"));
    EXPECT_EQ(karty::TekstPunktow(10, 0), QStringLiteral("0 (+)"));
}

// The balance by the kind rule and its discount level from the "percent=threshold" lines.
TEST(KartyLojalnosciowe, SaldoIRabat)
{
    // Read as percent, then points: 5% from 50 points and 10% from 100.
    const QStringList dwaProgi{QStringLiteral("5=50"), QStringLiteral("10=100")};
    // Setting the balance adds like other kinds below 1000 and does not replace what came before:
    // 100 - 30 + 5 = 75, which passes 50 but not 100 and gives 5%. Unlabelled kinds count by
    // number: 60 + 10 - 15 = 55. Negative points under an adding kind lower the balance: 80 - 40 =
    // 40.
    const struct {
        const char* opis;
        QList<karty::Transakcja> transakcje;
        QStringList progi;
        int saldo;
        int rabat;
    } przypadki[] = {
        {"ustawienie salda dodaje", {T(10, 100), T(1000, 30), T(20, 5)}, dwaProgi, 75, 5},
        {"dokładnie próg", {T(20, 100)}, dwaProgi, 100, 10},
        {"żaden próg", {T(20, 49)}, dwaProgi, 49, 0},
        {"bez progów", {T(20, 500)}, {}, 500, 0},
        {"nieznane typy liczone numerem", {T(20, 60), T(777, 10), T(2000, 15)}, dwaProgi, 55, 5},
        {"ujemne punkty typu dodającego odejmują", {T(20, 80), T(30, -40)}, dwaProgi, 40, 0},
        {"saldo poniżej zera", {T(1010, 20)}, dwaProgi, -20, 0},
        {"pusta karta", {}, dwaProgi, 0, 0},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const int saldo = karty::Saldo(p.transakcje);
        EXPECT_EQ(saldo, p.saldo);
        // A threshold counts as reached when the balance equals it: 100 gives 10%, while 49 gives
        // none. The highest level reached is the one that applies.
        EXPECT_EQ(PoziomRabatu(p.progi, saldo), p.rabat);
    }
    EXPECT_EQ(karty::TekstStopki(75, 5),
              QStringLiteral("<P align=\"center\">Liczba punktów: <B>75   Rabat: <B>5%</B></P>"));
}

// A visit's points: positive ones add as a visit, zero or negative ones take minus the points away; the
// duplicate look compares the date text and the points, signed by the kind.
TEST(KartyLojalnosciowe, KsiegowanieWizyty)
{
    // The direction is kept in the kind and the points are stored without a minus: a visit worth
    // -7 becomes kind 1010 with 7. The border lies between 1 and 0, as zero is booked as a
    // deduction of 0.
    const struct {
        int punktyWizyty;
        int typ;
        int punkty;
    } ksiegowania[] = {{12, 20, 12}, {1, 20, 1}, {0, 1010, 0}, {-7, 1010, 7}};
    for (const auto& k : ksiegowania) {
        const karty::Ksiegowanie w = karty::KsiegowanieWizyty(k.punktyWizyty);
        EXPECT_EQ(w.typ, k.typ) << k.punktyWizyty;
        EXPECT_EQ(w.punkty, k.punkty) << k.punktyWizyty;
    }

    const QString dzien = QStringLiteral("04-05-2026");
    // A stored 7 under kind 1010 stands for -7, so it matches a visit of -7 and not one of 7. The
    // exact kind does not matter as long as the direction agrees: a bonus (30) of 12 on that day
    // counts as the visit's booking too.
    const struct {
        const char* opis;
        karty::Transakcja t;
        int punktyWizyty;
        bool powtorzona;
    } przypadki[] = {
        {"dodanie tych samych punktów", T(20, 12), 12, true},
        {"dodanie innym typem dodającym", T(30, 12), 12, true},
        {"odjęcie zapisane bez znaku", T(1010, 7), -7, true},
        {"odjęcie innym typem odejmującym", T(1020, 7), -7, true},
        {"odjęcie a wizyta dodaje", T(1010, 7), 7, false},
        {"dodanie a wizyta odejmuje", T(20, 7), -7, false},
        {"inne punkty", T(20, 11), 12, false},
        {"inny dzień", T(20, 12, QDate(2026, 5, 5)), 12, false},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(karty::KsiegujeWizyte(p.t, dzien, p.punktyWizyty), p.powtorzona) << p.opis;
}

TEST(KartyLojalnosciowe, LiczbaZPolaNumerycznego)
{
    // The fraction is cut off, not rounded: 12,75 gives 12, with either a comma or a point. Empty
    // text and text without a number give 0, and a value too large for int stops at 2147483647
    // instead of wrapping round.
    const struct {
        const char* tekst;
        int liczba;
    } przypadki[] = {{"125", 125}, {" 40 ", 40}, {"12,75", 12}, {"12.5", 12}, {"-8", -8}, {"", 0}, {"abc", 0},
                     {"99999999999", 2147483647}};
    for (const auto& p : przypadki)
        EXPECT_EQ(karty::LiczbaCalkowita(QString::fromUtf8(p.tekst)), p.liczba) << p.tekst;
}

namespace {

// Fixture for the card tables in a real encrypted file, with two patients so that a number can be
// contested. LiczbaKart asks through the open connection, while Sqlcipher looks at the same file
// from another process.
class TabeleKart : public BazaPacjentow {
protected:
    void SetUp() override
    {
        BazaPacjentow::SetUp();
        // An ASSERT in the base SetUp ends just that function, so the state is checked before the
        // database is used.
        ASSERT_FALSE(HasFatalFailure());
        QString blad;
        // The unique index on the card number has to exist before a test binds a card; several of
        // them rely on it refusing duplicates.
        ASSERT_TRUE(karty::UtworzIndeksNumeruKarty(db(), &blad)) << blad.toStdString();
        anna = Pacjent({{QStringLiteral("NAZWISKO"), QStringLiteral("Nowak")}, {QStringLiteral("IMIE"), QStringLiteral("Anna")}});
        jan = Pacjent({{QStringLiteral("NAZWISKO"), QStringLiteral("Lis")}, {QStringLiteral("IMIE"), QStringLiteral("Jan")}});
    }
    int LiczbaKart(const QString& numer)
    {
        return S(QStringLiteral("select count(*) from karty where K_NUMER=?"), {numer}).toInt();
    }
    /// `sql` run by the sqlcipher tool; the card number's index needs the program's collation.
    QString Sqlcipher(const QString& sql)
    {
        // A separate process with the same key sees committed data alone, so a change left in an
        // open transaction would not show up here.
        const wspolne::WynikProgramu w = wspolne::SqlcipherZKluczem(plik, Klucz(), wspolne::ZaladujRozszerzenie() + sql.toUtf8() + ";\n");
        EXPECT_EQ(w.kod, 0) << w.bledy.toStdString();
        // The tool ends its output with a line break, which would spoil the comparison with the
        // expected text.
        return QString::fromUtf8(w.wyjscie).trimmed();
    }
    int anna = -1, jan = -1;
};

}  // namespace

TEST_F(TabeleKart, PowiazanieINumerZajety)
{
    int id = -1;
    // The number holds a quote and SQL text. It must be stored whole, as plain data; the query
    // after it reads the same characters back.
    EXPECT_EQ(karty::PowiazKarte(db(), anna, QStringLiteral("K-1'; drop table karty; --"), id), karty::WynikPowiazania::Powiazano);
    EXPECT_GT(id, 0);
    EXPECT_EQ(S(QStringLiteral("select ID_PAC_KAR || '|' || K_NUMER from karty where id_karty=?"), {id}).toString(),
              QStringLiteral("%1|K-1'; drop table karty; --").arg(anna));
    // Starts at 5 so that the -1 below proves the refused call resets the id, instead of leaving
    // an old card id for the caller to use.
    int drugi = 5;
    EXPECT_EQ(karty::PowiazKarte(db(), jan, QStringLiteral("K-1'; drop table karty; --"), drugi),
              karty::WynikPowiazania::NumerZajety);
    EXPECT_EQ(drugi, -1);
    // Also shows that the table still exists and that Jan's attempt added no row.
    EXPECT_EQ(LiczbaKart(QStringLiteral("K-1'; drop table karty; --")), 1);
}

// Two stations binding one number at the same moment: one card, the other told the number is taken.
TEST_F(TabeleKart, DwaPolaczeniaJedenNumer)
{
    // A second connection to the same file, as another station would have. Each thread below uses
    // its own connection.
    mir::DbConnection drugie;
    QString blad;
    ASSERT_TRUE(drugie.Open(plik, Klucz(), false, &blad)) << blad.toStdString();
    // Whether the two calls really overlap is a matter of chance, so the race is repeated, with a
    // fresh number each round to keep earlier cards out of it.
    for (int runda = 0; runda < 15; ++runda) {
        const QString numer = QStringLiteral("R%1").arg(runda);
        std::atomic<int> gotowe{0};
        karty::WynikPowiazania w1{}, w2{};
        // Both threads raise the counter and then spin until it reaches 2, so the bindings start
        // as close together as possible. Each thread writes its result to its own variable.
        auto wiaz = [&](mir::DbConnection& c, int pacjent, karty::WynikPowiazania& wynik) {
            ++gotowe;
            while (gotowe.load() < 2) {
            }
            int id = -1;
            wynik = karty::PowiazKarte(c, pacjent, numer, id);
        };
        std::thread a([&] { wiaz(db(), anna, w1); });
        std::thread b([&] { wiaz(drugie, jan, w2); });
        // Both threads must have ended before the results and the first connection are used again.
        a.join();
        b.join();
        EXPECT_EQ(LiczbaKart(numer), 1) << runda;
        // Either side may win. Counting the outcomes checks for one success and one refusal
        // without expecting a given order; an error such as a busy database would fail the second
        // count.
        const QList<karty::WynikPowiazania> wyniki{w1, w2};
        EXPECT_EQ(wyniki.count(karty::WynikPowiazania::Powiazano), 1) << runda;
        EXPECT_EQ(wyniki.count(karty::WynikPowiazania::NumerZajety), 1) << runda;
    }
}

// The unique index keeps out a second card of a number; where old duplicates prevent the index, binding
// still refuses the number.
TEST_F(TabeleKart, IndeksUnikalnyIStareDuplikaty)
{
    // Plain inserts go round PowiazKarte, so here the index alone has to refuse the second A1.
    E(QStringLiteral("insert into karty (ID_PAC_KAR, K_NUMER) values (?, 'A1')"), {anna});
    EXPECT_FALSE(db().Exec(QStringLiteral("insert into karty (ID_PAC_KAR, K_NUMER) values (?, 'A1')"), {jan}));

    // Recreates the state of a database that collected duplicates before the index existed.
    E(QStringLiteral("drop index karty_numer"));
    E(QStringLiteral("insert into karty (ID_PAC_KAR, K_NUMER) values (?, 'A1')"), {jan});
    QString blad;
    // A unique index cannot be built over two equal numbers, so the call must fail and say why.
    EXPECT_FALSE(karty::UtworzIndeksNumeruKarty(db(), &blad));
    EXPECT_FALSE(blad.isEmpty());
    int id = -1;
    // No index is there to refuse the row, so PowiazKarte has to look for the number itself.
    EXPECT_EQ(karty::PowiazKarte(db(), jan, QStringLiteral("A1"), id), karty::WynikPowiazania::NumerZajety);
    EXPECT_EQ(LiczbaKart(QStringLiteral("A1")), 2);
    // Once the duplicates are settled the index comes after the next upgrade.
    E(QStringLiteral("delete from karty where ID_PAC_KAR=?"), {jan});
    EXPECT_TRUE(karty::UtworzIndeksNumeruKarty(db()));
    // The same insert that went through without the index is refused again.
    EXPECT_FALSE(db().Exec(QStringLiteral("insert into karty (ID_PAC_KAR, K_NUMER) values (?, 'A1')"), {jan}));
}

// Newest first, within a day last booked first; the values read back as stored.
TEST_F(TabeleKart, TransakcjeKolejnoscIZapis)
{
    int karta = -1;
    ASSERT_EQ(karty::PowiazKarte(db(), anna, QStringLiteral("Z9"), karta), karty::WynikPowiazania::Powiazano);
    // The first and third entries share 1 March 2026 and were booked in that order, which tests
    // the rule for equal days. The expected order is druga (2 April), trzecia, pierwsza, czwarta
    // (9 January).
    const struct {
        int typ, punkty;
        QDate data;
        const char* uwagi;
    } wpisy[] = {{20, 5, QDate(2026, 3, 1), "pierwsza"},
                 {1000, 3, QDate(2026, 4, 2), "druga"},
                 {30, 8, QDate(2026, 3, 1), "trzecia"},
                 {10, 1, QDate(2026, 1, 9), "czwarta"}};
    for (const auto& w : wpisy) {
        karty::Transakcja t = T(w.typ, w.punkty, w.data);
        t.uwagi = QString::fromUtf8(w.uwagi);
        t.operatorKarty = QStringLiteral("dr Ząb");
        ASSERT_TRUE(karty::DodajTransakcje(db(), karta, anna, t));
    }
    QList<karty::Transakcja> lista;
    ASSERT_TRUE(karty::TransakcjeKarty(db(), karta, lista));
    QStringList kolejnosc;
    for (const karty::Transakcja& t : lista)
        kolejnosc << t.uwagi;
    EXPECT_EQ(kolejnosc, (QStringList{QStringLiteral("druga"), QStringLiteral("trzecia"), QStringLiteral("pierwsza"),
                                      QStringLiteral("czwarta")}));
    EXPECT_EQ(lista.at(0).typ, 1000);
    // The points come back as 3, not -3: the deduction lies in kind 1000.
    EXPECT_EQ(lista.at(0).punkty, 3);
    EXPECT_EQ(lista.at(0).data, QDate(2026, 4, 2));
    EXPECT_EQ(lista.at(0).operatorKarty, QStringLiteral("dr Ząb"));
    // SQLite's date() gives a result just for text it can read as a date, so this also checks the
    // form in which KT_DATA is stored.
    EXPECT_EQ(Sqlcipher(QStringLiteral("select count(*) from karty_trans where ID_KT_KARTY=%1 and ID_KT_PAC=%2 "
                                       "and date(KT_DATA)='2026-04-02'")
                            .arg(karta)
                            .arg(anna)),
              QStringLiteral("1"));
}

// Deleting a card takes its transactions along and leaves other cards whole, as the file itself shows.
TEST_F(TabeleKart, UsuniecieKartyZTransakcjami)
{
    int karta = -1, inna = -1;
    ASSERT_EQ(karty::PowiazKarte(db(), anna, QStringLiteral("U1"), karta), karty::WynikPowiazania::Powiazano);
    ASSERT_EQ(karty::PowiazKarte(db(), jan, QStringLiteral("U2"), inna), karty::WynikPowiazania::Powiazano);
    // Two transactions for the card to be deleted and one for the other, each under its own card's
    // patient.
    for (int k : {karta, karta, inna})
        ASSERT_TRUE(karty::DodajTransakcje(db(), k, k == karta ? anna : jan, T(20, 4)));
    EXPECT_TRUE(karty::UsunKarte(db(), karta));
    // One row of three counts: the card, its transactions, and the other card's. Expected 0, 0 and
    // 1, so a deletion without a condition on the card would show in the last number.
    EXPECT_EQ(Sqlcipher(QStringLiteral("select (select count(*) from karty where id_karty=%1) || '|' || "
                                       "(select count(*) from karty_trans where ID_KT_KARTY=%1) || '|' || "
                                       "(select count(*) from karty_trans where ID_KT_KARTY=%2)")
                            .arg(karta)
                            .arg(inna)),
              QStringLiteral("0|0|1"));

    int trans = S(QStringLiteral("select id_TRANS from karty_trans where ID_KT_KARTY=?"), {inna}).toInt();
    // Deleting one transaction by its own id; it was the last one left, so the table ends empty.
    EXPECT_TRUE(karty::UsunTransakcje(db(), trans));
    EXPECT_EQ(Sqlcipher(QStringLiteral("select count(*) from karty_trans")), QStringLiteral("0"));
}

// A deletion that cannot happen is reported as a failure, never as done.
TEST_F(TabeleKart, UsuniecieNieudane)
{
    int karta = -1;
    ASSERT_EQ(karty::PowiazKarte(db(), anna, QStringLiteral("N1"), karta), karty::WynikPowiazania::Powiazano);
    ASSERT_TRUE(karty::DodajTransakcje(db(), karta, anna, T(20, 4)));
    const int trans = S(QStringLiteral("select id_TRANS from karty_trans")).toInt();
    // The trigger blocks the transactions but not the cards, so the card row itself could still be
    // deleted.
    E(QStringLiteral("create trigger nie_usuwaj_trans before delete on karty_trans begin select raise(abort, 'blokada'); end"));
    EXPECT_FALSE(karty::UsunTransakcje(db(), trans));
    // The card must stay when its transactions cannot go. If it went alone, its transactions would
    // be left pointing at a card that no longer exists; the two counts of 1 check that nothing was
    // half done.
    EXPECT_FALSE(karty::UsunKarte(db(), karta));
    EXPECT_EQ(S(QStringLiteral("select count(*) from karty")).toInt(), 1);
    EXPECT_EQ(S(QStringLiteral("select count(*) from karty_trans")).toInt(), 1);
}
