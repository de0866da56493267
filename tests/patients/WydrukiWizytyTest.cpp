// The office printouts' inputs from plain values: the visit description and recommendations items, the
// footer rule, the prescription's patient block, the patient card's period and visit selection (run on a
// real database), and the pictures of a visit as the photos tab lists them.
#include "patients/BazaPacjentow.h"

#include "data/stanowiska/Stanowiska.h"
#include "patients/WydrukiWizyty.h"

#include <QtCore/QDir>

using pacjenci_test::BazaPacjentow;

namespace {

// The printing functions take today's date as a parameter, so a fixed day keeps the expected ages
// the same whenever the tests run.
const QDate kDzis(2026, 3, 15);

// The base patient that the tests copy and then change field by field. The tenth digit of the
// PESEL is 4, an even one, which is why the sex item reads "Żeńska" unless a case replaces the
// number.
PacjentWydruku Pacjent()
{
    PacjentWydruku p;
    p.IdKarty = 7;
    p.NazwiskoImie = QStringLiteral("Nowak Anna");
    p.Karta = QStringLiteral("N-12");
    p.Pesel = QStringLiteral("86010112340");
    p.Telefon = QStringLiteral("600 100 200");
    p.DataUrodzenia = QStringLiteral("01-01-1986");
    p.AdresPelny = QStringLiteral("30-001 Kraków, Długa 5");
    p.KodIMiasto = QStringLiteral("30-001 Kraków");
    p.Ulica = QStringLiteral("Długa");
    p.UlicaNumer = QStringLiteral("5");
    return p;
}

// The visit is dated five days before kDzis, so a printout that took today's date in place of the
// visit's would show up in the date item. The texts use CRLF line ends, and the recommendations
// also end with one, to test how they are split into lines.
WizytaWydruku Wizyta()
{
    WizytaWydruku w;
    w.IdWizyty = 41;
    w.DataWizyty = QDate(2026, 3, 10);
    w.TypWizyty = 1;
    w.Opis = QStringLiteral("Pierwsza linia\r\nDruga linia");
    w.Zalecenia = QStringLiteral("Odpoczynek\r\nKontrola za tydzień\r\n");
    w.Rozpoznanie = QStringLiteral("J06, R51");
    w.RozpoznaniaUser = QStringLiteral("Przeziębienie");
    w.NazwaWizyty = QStringLiteral("Porada");
    w.KodProcedury = QStringLiteral("89.00");
    w.Pole1 = QStringLiteral("wartość 1");
    return w;
}

}  // namespace

// Description or recommendations × ZaleceniaDodajRozpoznania × PokazPole1: which visit texts go in.
TEST(DaneOpisuWizyty, TrybRozpoznaniaIPoleDodatkowe)
{
    // The first three flags are the inputs, the last three say which visit items must appear. A
    // description carries the name, code and diagnoses whatever ZaleceniaDodajRozpoznania says,
    // and the extra field by PokazPole1. Recommendations leave out name, code and extra field, and
    // take the diagnoses by ZaleceniaDodajRozpoznania.
    struct Przypadek {
        bool zalecenia, dodajRozpoznania, pokazPole1;
        bool nazwaIKod, rozpoznania, pole1;
    } const przypadki[] = {
        {false, false, false, true, true, false}, {false, false, true, true, true, true},
        {false, true, false, true, true, false},  {false, true, true, true, true, true},
        {true, false, false, false, false, false}, {true, false, true, false, false, false},
        {true, true, false, false, true, false},  {true, true, true, false, true, false},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(testing::Message() << "zalecenia=" << c.zalecenia << " dodaj=" << c.dodajRozpoznania
                                        << " pole1=" << c.pokazPole1);
        UstawieniaOpisuWizyty u;
        u.ZaleceniaDodajRozpoznania = c.dodajRozpoznania;
        u.PokazPole1 = c.pokazPole1;
        u.NazwaPole1 = QStringLiteral("Kolor");
        // Pictures are switched on in every case, so ZeZdjeciami below can differ only through the
        // mode: true for a description, false for recommendations.
        u.DrukujZdjecia = true;
        const DaneOpisuWizyty d = DaneOpisu(Pacjent(), Wizyta(), u, c.zalecenia, kDzis);
        EXPECT_EQ(d.DaneWizyty[SlotNazwaWizyty], c.nazwaIKod ? QStringLiteral("Porada") : QString());
        EXPECT_EQ(d.DaneWizyty[SlotKodProcedury], c.nazwaIKod ? QStringLiteral("89.00") : QString());
        EXPECT_EQ(d.DaneWizyty[SlotRozpoznanie], c.rozpoznania ? QStringLiteral("J06, R51") : QString());
        EXPECT_EQ(d.DaneWizyty[SlotRozpoznaniaUser], c.rozpoznania ? QStringLiteral("Przeziębienie") : QString());
        EXPECT_EQ(d.NazwaPola1, c.pole1 ? QStringLiteral("Kolor") : QString());
        EXPECT_EQ(d.WartoscPola1, c.pole1 ? QStringLiteral("wartość 1") : QString());
        // The texts and the patient items go in either way; the pictures and the labels follow the mode.
        EXPECT_EQ(d.ListaOpis, QStringList({QStringLiteral("Pierwsza linia"), QStringLiteral("Druga linia")}));
        // The line end that closes the recommendations must not add an empty third line to the
        // list.
        EXPECT_EQ(d.ListaZalecenia,
                  QStringList({QStringLiteral("Odpoczynek"), QStringLiteral("Kontrola za tydzień")}));
        EXPECT_EQ(d.TypWizyty, 1);
        // Born on 1 January 1986 and seen on 10 March 2026, the patient is 40 on the visit date.
        EXPECT_EQ(d.DaneWizyty[SlotPacjent], QStringLiteral("Nowak Anna (40 lat)"));
        EXPECT_EQ(d.DaneWizyty[SlotDataWizyty], QStringLiteral("Data wizyty: 10-03-2026"));
        EXPECT_EQ(d.ZeZdjeciami, !c.zalecenia);
        EXPECT_EQ(d.EtykietaDokumentacji, c.zalecenia ? QStringLiteral("Zalecenia") : QStringLiteral("Opis wizyty"));
        EXPECT_EQ(d.RodzajDokumentu, c.zalecenia ? 2 : 1);
    }
}

// Each patient item by its setting, with the data that suppresses it even when on.
TEST(DaneOpisuWizyty, PozycjePacjenta)
{
    // The flags go to the settings, the three strings replace the base patient's data, and
    // oczekiwane holds the six items in the order of the sloty array below. An empty text there
    // means that the item is left out.
    struct Przypadek {
        const char* opis;
        bool karta, pesel, plec, adres, telefon;
        QString peselPacjenta, telefonPacjenta, dataUrodzenia;
        std::array<const char*, 6> oczekiwane;  // slots 4, 6, 7, 8, 9, 10
    } const przypadki[] = {
        {"wszystko wyłączone", false, false, false, false, false, QStringLiteral("86010112340"),
         QStringLiteral("600"), QStringLiteral("01-01-1986"), {"Nowak Anna (40 lat)", "", "", "", "", ""}},
        {"wszystko włączone", true, true, true, true, true, QStringLiteral("86010112340"), QStringLiteral("600"),
         QStringLiteral("01-01-1986"),
         {"Nowak Anna (40 lat)", "Karta: N-12", "PESEL: 86010112340", "30-001 Kraków, Długa 5", "Telefon: 600",
          "Płeć: Żeńska"}},
        {"mężczyzna", false, false, true, false, false, QStringLiteral("86010112351"), QString(),
         QStringLiteral("01-01-1986"), {"Nowak Anna (40 lat)", "", "", "", "", "Płeć: Męska"}},
        {"PESEL krótszy niż 11 znaków", false, true, true, false, false, QStringLiteral("8601011234"), QString(),
         QStringLiteral("01-01-1986"), {"Nowak Anna (40 lat)", "", "PESEL: 8601011234", "", "", ""}},
        {"pusty telefon", false, false, false, false, true, QString(), QString(), QStringLiteral("01-01-1986"),
         {"Nowak Anna (40 lat)", "", "", "", "", ""}},
        {"bez daty urodzenia", false, false, false, false, false, QString(), QString(), QString(),
         {"Nowak Anna", "", "", "", "", ""}},
        {"data urodzenia nie jest datą", false, false, false, false, false, QString(), QString(),
         QStringLiteral("1986-01-01"), {"Nowak Anna", "", "", "", "", ""}},
        {"pusta maska daty", false, false, false, false, false, QString(), QString(), QStringLiteral("  -  -    "),
         {"Nowak Anna", "", "", "", "", ""}},
    };
    // The sex comes from the tenth digit of a full PESEL: 86010112340 has 4 there and gives
    // "Żeńska", 86010112351 has 5 and gives "Męska". A number of ten characters is still printed
    // as the PESEL, but no sex is read from it. A birth date must be a real day written as
    // dd-MM-yyyy, otherwise the name stands without an age.
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.opis);
        UstawieniaOpisuWizyty u;
        u.PokazNumerKarty = c.karta;
        u.PokazPesel = c.pesel;
        u.PokazPlec = c.plec;
        u.PokazAdres = c.adres;
        u.PokazTelefon = c.telefon;
        PacjentWydruku p = Pacjent();
        p.Pesel = c.peselPacjenta;
        p.Telefon = c.telefonPacjenta;
        p.DataUrodzenia = c.dataUrodzenia;
        // Both modes are run against the same expectations, because the patient items depend on
        // the settings and not on whether a description or recommendations are printed.
        for (bool zalecenia : {false, true}) {
            const DaneOpisuWizyty d = DaneOpisu(p, Wizyta(), u, zalecenia, kDzis);
            // This order has to stay the same as the order of oczekiwane, since the two arrays are
            // matched by index alone.
            const int sloty[] = {SlotPacjent, SlotKarta, SlotPesel, SlotAdres, SlotTelefon, SlotPlec};
            for (int i = 0; i < 6; ++i)
                EXPECT_EQ(d.DaneWizyty[sloty[i]], QString::fromUtf8(c.oczekiwane[i])) << "slot " << sloty[i];
        }
    }
}

// The age follows the visit date (not today), in its plain form: no marks, no adult range left out.
TEST(NazwiskoIWiek, WiekNaDzienWizyty)
{
    const QString n = QStringLiteral("Nowak Anna");
    // The third argument is the visit date and the fourth is today. With today fixed at 15 March
    // 2026, the 70th birthday, a visit on the day before must still give 69, which proves that the
    // age is counted to the visit.
    EXPECT_EQ(NazwiskoIWiek(n, QStringLiteral("15-03-1956"), QDate(2026, 3, 14), kDzis), n + QStringLiteral(" (69 lat)"));
    EXPECT_EQ(NazwiskoIWiek(n, QStringLiteral("15-03-1956"), QDate(2026, 3, 15), kDzis), n + QStringLiteral(" (70 lat)"));
    EXPECT_EQ(NazwiskoIWiek(n, QStringLiteral("01-01-2016"), kDzis, kDzis), n + QStringLiteral(" (10 lat)"));
    // A small child's age is given in months: from 1 January 2025 to 15 March 2026 there are 14
    // full ones.
    EXPECT_EQ(NazwiskoIWiek(n, QStringLiteral("01-01-2025"), kDzis, kDzis), n + QStringLiteral(" (14 mies.)"));
    // 31 February is well formed but is not a day, so the name comes back without brackets.
    EXPECT_EQ(NazwiskoIWiek(n, QStringLiteral("31-02-1990"), kDzis, kDzis), n);
}

TEST(StopkaWydruku, StopkaStanowiskaLubUzytkownika)
{
    // The station's footer is the first argument and the user's lines the second. A station footer
    // made up of blanks, tabs and line ends alone counts as missing, and the user's lines are then
    // returned unchanged.
    const QStringList uzytkownika = {QStringLiteral("Gabinet"), QStringLiteral("tel. 12 345")};
    EXPECT_EQ(LinieStopkiWydruku(QString(), uzytkownika), uzytkownika);
    EXPECT_EQ(LinieStopkiWydruku(QStringLiteral("   \r\n \t "), uzytkownika), uzytkownika);
    // A station footer prints as written, blanks kept.
    EXPECT_EQ(LinieStopkiWydruku(QStringLiteral("  Przychodnia\r\nul. Polna 1"), uzytkownika),
              QStringList({QStringLiteral("  Przychodnia"), QStringLiteral("ul. Polna 1")}));
}

TEST(BlokPacjentaRecepty, WariantyDanychPacjenta)
{
    // Nineteen spaces stand where a printed label would otherwise be, so the PESEL without its
    // label, the birth date and the document number all start in the same column.
    const QString w19(19, QLatin1Char(' '));
    // The name and address lines that open the Polish variants. The English one puts its own
    // headings between the same data, so its expected text is written out in full.
    const QString poczatek = QStringLiteral("Nowak Anna\n30-001 Kraków\nDługa 5");
    struct Przypadek {
        const char* opis;
        QString pesel, dataUr, dokument, innyNumer;
        int innyTyp;
        bool napisPesel, irlandzka;
        QString oczekiwany;
    } const przypadki[] = {
        {"PESEL z napisem, 40 lat", QStringLiteral("86010112340"), QStringLiteral("01-01-1986"), {}, {}, 0, true,
         false, poczatek + QStringLiteral("\n\nPESEL 86010112340 ")},
        {"PESEL bez napisu", QStringLiteral("86010112340"), QStringLiteral("01-01-1986"), {}, {}, 0, false, false,
         poczatek + QStringLiteral("\n\n") + w19 + QStringLiteral("86010112340 ")},
        {"70 lat", QStringLiteral("56031512340"), QStringLiteral("15-03-1956"), {}, {}, 0, true, false,
         poczatek + QStringLiteral("\n\nPESEL 56031512340  (70 lat)")},
        {"2 lata: w miesiącach", QStringLiteral("24010112340"), QStringLiteral("01-01-2024"), {}, {}, 0, true,
         false, poczatek + QStringLiteral("\n\nPESEL 24010112340  (26 mies.)")},
        {"bez PESEL: data ur. i dowód", QString(), QStringLiteral("01-01-1986"), QStringLiteral("ABC123456"),
         QStringLiteral("P999"), 0, true, false,
         poczatek + QLatin1Char('\n') + w19 + QStringLiteral("data ur. 01-01-1986\n") + w19 +
             QStringLiteral("ABC123456 ")},
        {"bez PESEL: inny dokument", QString(), QStringLiteral("01-01-1986"), QStringLiteral("ABC123456"),
         QStringLiteral("P999"), 2, true, false,
         poczatek + QLatin1Char('\n') + w19 + QStringLiteral("data ur. 01-01-1986\n") + w19 + QStringLiteral("P999 ")},
        // Kind 1 is the first kind of another document: its number, not the identity card's.
        {"bez PESEL: inny dokument rodzaju 1", QString(), QStringLiteral("01-01-1986"), QStringLiteral("ABC123456"),
         QStringLiteral("P999"), 1, true, false,
         poczatek + QLatin1Char('\n') + w19 + QStringLiteral("data ur. 01-01-1986\n") + w19 + QStringLiteral("P999 ")},
        {"bez PESEL i daty: pusta maska", QString(), QStringLiteral("  -  -    "), QStringLiteral("ABC123456"), {}, 0,
         true, false, poczatek + QLatin1Char('\n') + w19 + QStringLiteral("ABC123456")},
        {"wersja angielska", QStringLiteral("1234567T"), QStringLiteral("15-03-1956"), QStringLiteral("X"), {}, 0,
         true, true,
         QStringLiteral("Name and Surname:\nNowak Anna\nAddress:\n30-001 Kraków\nDługa 5\nP.P.S. No. 1234567T\n"
                        "D.O.B. 15-03-1956")},
    };
    // At 40 no age follows the PESEL, at 70 it does, and a child born on 1 January 2024 gets "(26
    // mies.)" on 15 March 2026. Without a PESEL the block gives the birth date and a document
    // number; when the date is just an empty mask, its whole line is dropped. The English variant
    // prints the birth date without an age, even for the patient aged 70.
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.opis);
        PacjentWydruku p = Pacjent();
        p.Pesel = c.pesel;
        p.DataUrodzenia = c.dataUr;
        p.Dokument = c.dokument;
        p.InnyDokumentNumer = c.innyNumer;
        // The kind decides which number is printed when there is no PESEL: 0 takes Dokument, here
        // "ABC123456", while 1 and 2 take InnyDokumentNumer, here "P999".
        p.InnyDokumentTyp = c.innyTyp;
        EXPECT_EQ(BlokPacjentaRecepty(p, c.napisPesel, c.irlandzka, kDzis), c.oczekiwany);
    }
}

TEST(OkresKartyPacjenta, TekstOkresu)
{
    // An invalid QDate stands for an open end: one end gives "od" or "do" with its date, and none
    // gives an empty text. The two spaces before the dash are part of the expected text.
    const QDate od(2026, 1, 5), do_(2026, 2, 28);
    EXPECT_EQ(OkresKartyPacjenta(od, do_), QStringLiteral("05-01-2026  - 28-02-2026"));
    EXPECT_EQ(OkresKartyPacjenta(od, {}), QStringLiteral("od 05-01-2026"));
    EXPECT_EQ(OkresKartyPacjenta({}, do_), QStringLiteral("do 28-02-2026"));
    EXPECT_EQ(OkresKartyPacjenta({}, {}), QString());
}

namespace {

MirStanowisko Stanowisko(int id, int typSta, const QString& typ)
{
    MirStanowisko st;
    st.IDST = id;
    st.typ_sta = typSta;
    st.TYP = typ;
    return st;
}

// The fixture fills the station list and the group setting, which are shared by the whole process,
// next to its own database rows. TearDown therefore has to clear both, or the next test would
// start with this one's stations and setting.
class KartaPacjenta : public BazaPacjentow {
protected:
    void SetUp() override
    {
        BazaPacjentow::SetUp();
        // A fatal failure inside the base SetUp returns from that function alone, so it is checked
        // here before the database is used.
        ASSERT_FALSE(HasFatalFailure());
        pacjent = Pacjent({{QStringLiteral("NAZWISKO"), QStringLiteral("Nowak")}});
        // A second patient with a visit on 1 February, inside the tested period and at station 1.
        // The date 02-01 appears in no expected list, so a query that lost its patient condition
        // would fail.
        const int inny = Pacjent({{QStringLiteral("NAZWISKO"), QStringLiteral("Kowalski")}});
        // Station 1 and 2 share a type; 3 has another; 9 is a registration station.
        const std::pair<const char*, int> wizyty[] = {
            {"2026-01-04 00:00:00", 1}, {"2026-01-05 00:00:00", 2}, {"2026-02-10 00:00:00", 3},
            {"2026-02-28 11:30:00", 1}, {"2026-03-01 00:00:00", 1}};
        // The dates lie around the edges of the period from 5 January to 28 February: the day
        // before it, its first day, one inside, its last day at 11:30, and the day after it.
        for (const auto& [data, st] : wizyty)
            E(QStringLiteral("insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, idstanowisko) values (?,?,?)"),
              {pacjent, QString::fromLatin1(data), st});
        E(QStringLiteral("insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, idstanowisko) values (?,?,1)"),
          {inny, QStringLiteral("2026-02-01 00:00:00")});
        // Cleared first, so that the list holds just these four stations whatever ran earlier in
        // the process.
        ListaStanowisk.Wyczysc();
        ListaStanowisk.Dodaj(Stanowisko(1, 0, QStringLiteral("USG")));
        ListaStanowisk.Dodaj(Stanowisko(2, 0, QStringLiteral("USG")));
        ListaStanowisk.Dodaj(Stanowisko(3, 0, QStringLiteral("EKG")));
        ListaStanowisk.Dodaj(Stanowisko(9, 1, QStringLiteral("USG")));
    }
    void TearDown() override
    {
        ListaStanowisk.Wyczysc();
        TylkoWizytyGrupy.clear();
        BazaPacjentow::TearDown();
    }
    /// The dates of the selected visits, in the selection's order.
    QStringList Daty(const ZapytanieWizytKarty& z)
    {
        // The query runs exactly as it was built, text and bound parameters together, and the rows
        // are not sorted again here, so a wrong order in the SQL shows in the result.
        mir::TADOQuery q(&db());
        q.SetSQL(z.Sql);
        q.SetParams(z.Parametry);
        q.Open();
        QStringList d;
        for (q.First(); !q.Eof(); q.Next())
            d << q.FieldByName(QStringLiteral("DATAWIZYTY")).AsDateTime().date().toString(QStringLiteral("MM-dd"));
        return d;
    }
    int pacjent = -1;
};

}  // namespace

// Period × setting 200 × station × order over the fixture's visits.
TEST_F(KartaPacjenta, WyborWizyt)
{
    const QDate od(2026, 1, 5), do_(2026, 2, 28);
    // An invalid od or do_ leaves that end of the period open. stanowisko is the station whose
    // group filter is asked for, and rosnaco chooses the order of the dates.
    struct Przypadek {
        const char* opis;
        QDate od, do_;
        const char* ustawienie200;
        int stanowisko;
        bool rosnaco;
        QStringList daty;
    } const przypadki[] = {
        {"bez okresu", {}, {}, "N", 1, true,
         {QStringLiteral("01-04"), QStringLiteral("01-05"), QStringLiteral("02-10"), QStringLiteral("02-28"),
          QStringLiteral("03-01")}},
        {"bez okresu, malejąco", {}, {}, "N", 1, false,
         {QStringLiteral("03-01"), QStringLiteral("02-28"), QStringLiteral("02-10"), QStringLiteral("01-05"),
          QStringLiteral("01-04")}},
        {"tylko początek", od, {}, "", 1, true,
         {QStringLiteral("01-05"), QStringLiteral("02-10"), QStringLiteral("02-28"), QStringLiteral("03-01")}},
        // The end day counts whole, a visit with a time of day included.
        {"tylko koniec", {}, do_, "", 1, true,
         {QStringLiteral("01-04"), QStringLiteral("01-05"), QStringLiteral("02-10"), QStringLiteral("02-28")}},
        {"oba końce", od, do_, "", 1, false,
         {QStringLiteral("02-28"), QStringLiteral("02-10"), QStringLiteral("01-05")}},
        {"grupa stanowiska", od, do_, "T", 1, true, {QStringLiteral("01-05"), QStringLiteral("02-28")}},
        {"grupa innego typu", {}, {}, "T", 3, true, {QStringLiteral("02-10")}},
        {"grupa: stanowisko rejestracji bez ograniczenia", od, do_, "T", 9, true,
         {QStringLiteral("01-05"), QStringLiteral("02-10"), QStringLiteral("02-28")}},
        {"grupa: brak stanowiska bez ograniczenia", od, do_, "T", 77, true,
         {QStringLiteral("01-05"), QStringLiteral("02-10"), QStringLiteral("02-28")}},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.opis);
        // The setting has to be in place before the filter and the query are built in the next
        // statement. With "T" and station 1, the visits of stations 1 and 2 stay because both are
        // of type USG, and 02-10 at station 3 drops out. Station 9 shares that type but is a
        // registration station, and 77 is not in the list, so neither limits anything.
        TylkoWizytyGrupy = QString::fromLatin1(c.ustawienie200);
        const ZapytanieWizytKarty z =
            ZapytanieKartyPacjenta(pacjent, c.od, c.do_, ListaStanowisk.FiltrSQLGrupy(c.stanowisko, true), c.rosnaco);
        EXPECT_EQ(Daty(z), c.daty);
        // Dates travel as bound ISO values, never as literals in the text.
        EXPECT_FALSE(z.Sql.contains(QLatin1Char('#')));
        EXPECT_FALSE(z.Sql.contains(QStringLiteral("2026")));
    }
}

namespace {

// Two visits with picture rows of three kinds: files that exist, a row whose file is missing, and
// a link. The tests compare what PlikiZdjecWizyt keeps of them.
class ZdjeciaWizyt : public BazaPacjentow {
protected:
    void SetUp() override
    {
        BazaPacjentow::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // The path ends with a slash because the subfolder and file names are appended to it
        // directly.
        folder = katalog.path() + QStringLiteral("/dane/");
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("zdjecia")));
        pacjent = Pacjent({{QStringLiteral("NAZWISKO"), QStringLiteral("Nowak")}});
        starsza = Wizyta(QStringLiteral("2026-01-10 00:00:00"));
        nowsza = Wizyta(QStringLiteral("2026-02-10 00:00:00"));
        Zdjecie(starsza, QStringLiteral("stare.jpg"), true);
        // b.jpg goes in before a.jpg, so the expected order "b, a" can come from the order of the
        // rows but not from sorting by name.
        Zdjecie(nowsza, QStringLiteral("b.jpg"), true);
        Zdjecie(nowsza, QStringLiteral("usuniete.jpg"), false);
        Zdjecie(nowsza, QStringLiteral("https://example.org/wynik"), false);
        Zdjecie(nowsza, QStringLiteral("a.jpg"), true);
    }
    int Wizyta(const QString& data)
    {
        E(QStringLiteral("insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY) values (?,?)"), {pacjent, data});
        // The id has to be read right after the insert on the same connection; another insert in
        // between would replace it.
        return int(db().LastInsertId());
    }
    void Zdjecie(int wizyta, const QString& nazwa, bool plik)
    {
        // An empty file is enough, as the test looks at whether the file exists and not at its
        // content. If it can't be created, the assertion leaves this method before the row is
        // inserted.
        if (plik) {
            QFile f(folder + QStringLiteral("zdjecia/") + nazwa);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        // SCIEZKA gets the bare name and NAZWA a description with "opis " in front, so the
        // expected texts show that the list carries the description and not the path.
        E(QStringLiteral("insert into zdjecia (IDWIZYTYZDJECIA, NAZWA, SCIEZKA) values (?,?,?)"),
          {wizyta, QStringLiteral("opis ") + nazwa, nazwa});
    }
    QStringList Nazwy(bool wszystkie, int wizyta)
    {
        QList<PlikWizyty> l;
        // With wszystkie false the list is limited to the given visit; with true it covers the
        // patient's other visits too. The folder is passed in so that the files are looked for in
        // the temporary directory.
        EXPECT_TRUE(PlikiZdjecWizyt(db(), pacjent, wizyta, wszystkie, l, folder));
        QStringList n;
        for (const PlikWizyty& p : l) {
            EXPECT_TRUE(QFileInfo(p.Sciezka).isFile());
            // Each picture becomes a text such as "N:02-10:opis b.jpg": N for the newer visit or S
            // for the older, the visit's date and the description. One list comparison then checks
            // the visit, its date and the order together.
            n << QStringLiteral("%1:%2:%3").arg(p.IdWizyty == nowsza ? QStringLiteral("N") : QStringLiteral("S"),
                                                  p.DataWizyty.toString(QStringLiteral("MM-dd")), p.Nazwa);
        }
        return n;
    }
    QString folder;
    int pacjent = -1, starsza = -1, nowsza = -1;
};

}  // namespace

// Only files that exist, links left out, newest visit first and the pictures of one visit in their order.
TEST_F(ZdjeciaWizyt, IstniejacePlikiWKolejnosciZakladki)
{
    EXPECT_EQ(Nazwy(false, nowsza),
              QStringList({QStringLiteral("N:02-10:opis b.jpg"), QStringLiteral("N:02-10:opis a.jpg")}));
    EXPECT_EQ(Nazwy(false, starsza), QStringList({QStringLiteral("S:01-10:opis stare.jpg")}));
    EXPECT_EQ(Nazwy(true, nowsza), QStringList({QStringLiteral("N:02-10:opis b.jpg"), QStringLiteral("N:02-10:opis a.jpg"),
                                                QStringLiteral("S:01-10:opis stare.jpg")}));
}
