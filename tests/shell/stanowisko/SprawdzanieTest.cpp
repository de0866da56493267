// The station editor's rules without its window: the checks before saving, the working-hours checks, the
// e-health settings text and the enabling of the e-health page.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>

#include "data/raport/RaportForm.h"
#include "shell/EdycjaStanowiska.h"
#include "shell/UstawieniaZM.h"

using mir::DaneStanowiska;

namespace {

// Test names from the cases' descriptions.
template <class P>
std::string Nazwa(const ::testing::TestParamInfo<P>& info)
{
    // The index comes first so that names stay unique even when two descriptions turn into the
    // same text. The second case, "1 name", has index 1 and becomes "1_1_name".
    std::string n = std::to_string(info.index) + "_" + info.param.opis;
    // GoogleTest accepts only letters, digits and underscores in parameter names, so the blanks,
    // colons and hyphens of the descriptions must go. The cast matters because isalnum is
    // undefined for a negative char.
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return n;
}

// A station that reports medical events with every field those checks need.
DaneStanowiska Poprawne()
{
    // This is the baseline that the cases below spoil one or two fields at a time. It has to pass
    // as it stands, which the case "all pass" confirms; if a new check needs another field, fill
    // it here or many cases will stop at the wrong number.
    DaneStanowiska d;
    d.Nazwa = QStringLiteral("Gabinet 1");
    d.Lekarz = QStringLiteral("Jan Kowalski");
    d.ZMRaportuj = true;
    d.ZMNumerPWZ = QStringLiteral("1234567");
    d.Wystawca = 1;
    // Needed because Wystawca is 1: an empty chamber then fails check 6, while with Wystawca 2 the
    // same empty chamber passes.
    d.Izba = mir::ListaIzbPraktyki().first();
    d.KsiegaRejestrowa = QStringLiteral("000000012345");
    d.KodMiejsca = QStringLiteral("001");
    d.OID = QStringLiteral("2.16.840.1.113883.3.4424.2.7.1");
    // Nothing here creates this file or the WSS one, so the expected pass rests on a path being
    // given, not on the file being there.
    d.PlikTLS = QStringLiteral("/tmp/tls.p12");
    d.HasloTLS = QStringLiteral("t");
    d.PlikWSS = QStringLiteral("/tmp/wss.p12");
    d.HasloWSS = QStringLiteral("w");
    d.ZawodMedyczny = mir::ZawodLekarz;
    d.ZMNumerPWZGrupa = 1;
    // The blank input mask stands in each entry. Case 14 overwrites entries 0 and 13 with text
    // that is no hour and still expects a pass.
    d.Godziny.fill(QStringLiteral("  :  "));
    return d;
}

// One case: zmiana alters a fresh baseline, and the other fields state the expected result. A
// numer of 0 means that saving may go on, with both texts empty. An empty fokus next to a non-zero
// numer means that the check names no control to focus, as with the station name.
struct PrzypadekSprawdzenia {
    const char* opis;
    std::function<void(DaneStanowiska&)> zmiana;
    int numer;
    const char* komunikat;
    const char* fokus;
};

// The fixture holds no state; it only carries the parameter, so the cases can run in any order or
// alone.
class SprawdzenieStanowiska : public ::testing::TestWithParam<PrzypadekSprawdzenia> {};

// Runs one spoiled station through the checks and compares the number, message and control of the
// first failure. When two fields are wrong, the lower check wins: with the name cleared and Haslo
// "x" against an unset Haslo2, the result is 1 and not 15.
TEST_P(SprawdzenieStanowiska, PierwszeNiespelnioneZatrzymujeZapis)
{
    const PrzypadekSprawdzenia& p = GetParam();
    DaneStanowiska d = Poprawne();
    p.zmiana(d);
    const mir::WynikSprawdzenia w = mir::SprawdzDaneStanowiska(d);
    EXPECT_EQ(w.Numer, p.numer) << p.opis;
    // The messages hold Polish letters and are decoded as UTF-8; the control names are plain
    // ASCII, so Latin-1 is enough for them.
    EXPECT_EQ(w.Komunikat, QString::fromUtf8(p.komunikat)) << p.opis;
    EXPECT_EQ(w.Fokus, QString::fromLatin1(p.fokus)) << p.opis;
}

// The number opening most descriptions is the check's own number. Checks 4 and 14 appear only with
// an expected 0, since neither stops the save. Choice fields are tried with both 0 and -1 where
// each means nothing chosen. Profession 36 is the last of the 37 list entries, the empty one, so
// it must fail like -1. Inserting a case in the middle shifts the index in the names of the later
// tests.
const PrzypadekSprawdzenia kPrzypadki[] = {
    {"all pass", [](DaneStanowiska&) {}, 0, "", ""},
    {"1 name", [](DaneStanowiska& d) { d.Nazwa.clear(); }, 1, "Pole [Nazwa] musi być wypełnione!", ""},
    {"1 name of blanks", [](DaneStanowiska& d) { d.Nazwa = QStringLiteral("  "); }, 1,
     "Pole [Nazwa] musi być wypełnione!", ""},
    {"2 practitioner", [](DaneStanowiska& d) { d.Lekarz.clear(); }, 2,
     "Podaj imię i nazwisko lekarza [pod typem i nazwą stanowiska]", "EditLekarz"},
    {"3 licence", [](DaneStanowiska& d) { d.ZMNumerPWZ.clear(); }, 3, "Podaj numer PWZ na karcie Zdarzenia Medyczne",
     "ZMNumerPWZ"},
    {"4 platform only warns", [](DaneStanowiska& d) { d.Platforma = true; }, 0, "", ""},
    {"5 provider not chosen", [](DaneStanowiska& d) { d.Wystawca = 0; }, 5,
     "Wybierz typ podmiotu na karcie Zdarzenia Medyczne", "AdvComboBoxWystawca"},
    {"5 provider none", [](DaneStanowiska& d) { d.Wystawca = -1; }, 5,
     "Wybierz typ podmiotu na karcie Zdarzenia Medyczne", "AdvComboBoxWystawca"},
    {"6 chamber of a medical practice", [](DaneStanowiska& d) { d.Izba.clear(); }, 6,
     "Wybierz izbę praktyki na karcie Zdarzenia Medyczne", "izba_praktyki"},
    {"6 no chamber needed for a unit", [](DaneStanowiska& d) { d.Izba.clear(); d.Wystawca = 2; }, 0, "", ""},
    {"7 register book", [](DaneStanowiska& d) { d.KsiegaRejestrowa.clear(); }, 7,
     "Podaj numer księgi rejestrowej na karcie Zdarzenia Medyczne", "AdvEditKsiegaRejestrowa"},
    {"8 place code", [](DaneStanowiska& d) { d.KodMiejsca.clear(); }, 8,
     "Podaj kod miejsca na karcie Zdarzenia Medyczne", "AdvEditKodMiejsca"},
    {"9 OID", [](DaneStanowiska& d) { d.OID.clear(); }, 9, "Podaj numer OID na karcie Zdarzenia Medyczne",
     "AdvEditOID"},
    {"10 TLS file", [](DaneStanowiska& d) { d.PlikTLS.clear(); }, 10,
     "Wskaż certyfikat TLS na karcie Zdarzenia Medyczne", "AdvFileNameEditTLS"},
    {"11 TLS password", [](DaneStanowiska& d) { d.HasloTLS.clear(); }, 11,
     "Podaj hasło do certyfikatu TLS na karcie Zdarzenia Medyczne", "AdvEditPassTLS"},
    {"12 WSS file", [](DaneStanowiska& d) { d.PlikWSS.clear(); }, 12,
     "Wskaż certyfikat WSS na karcie Zdarzenia Medyczne", "AdvFileNameEditWSS"},
    {"13 WSS password", [](DaneStanowiska& d) { d.HasloWSS.clear(); }, 13,
     "Podaj hasło do certyfikatu WSS na karcie Zdarzenia Medyczne", "AdvEditPassWSS"},
    {"14 old weekday hours are not checked", [](DaneStanowiska& d) { d.Godziny[0] = QStringLiteral("99:99"); d.Godziny[13] = QStringLiteral("x"); },
     0, "", ""},
    {"15 passwords differ", [](DaneStanowiska& d) { d.Haslo = QStringLiteral("a"); d.Haslo2 = QStringLiteral("b"); },
     15, "Wprowadzone hasła muszą być takie same!", ""},
    {"16 profession none", [](DaneStanowiska& d) { d.ZawodMedyczny = -1; }, 16,
     "Wypełnij pole Zawód Medyczny w sekcji Zdarzenia Medyczne", ""},
    {"16 profession the empty entry", [](DaneStanowiska& d) { d.ZawodMedyczny = 36; }, 16,
     "Wypełnij pole Zawód Medyczny w sekcji Zdarzenia Medyczne", ""},
    {"17 role not chosen", [](DaneStanowiska& d) { d.ZMNumerPWZGrupa = 0; }, 17,
     "Wypełnij pole [Rola] w sekcji Zdarzenia Medyczne", ""},
    {"17 role none", [](DaneStanowiska& d) { d.ZMNumerPWZGrupa = -1; }, 17,
     "Wypełnij pole [Rola] w sekcji Zdarzenia Medyczne", ""},
    {"order: name before passwords", [](DaneStanowiska& d) { d.Nazwa.clear(); d.Haslo = QStringLiteral("x"); }, 1,
     "Pole [Nazwa] musi być wypełnione!", ""},
    {"order: OID before TLS", [](DaneStanowiska& d) { d.OID.clear(); d.PlikTLS.clear(); }, 9,
     "Podaj numer OID na karcie Zdarzenia Medyczne", "AdvEditOID"},
    {"not reporting: e-health fields unchecked",
     [](DaneStanowiska& d) {
         // The name has to survive the reset, because check 1 applies to stations that do not
         // report as well. The rest falls back to defaults, and the expected 0 relies on
         // ZMRaportuj being off among them.
         const QString nazwa = d.Nazwa;
         d = DaneStanowiska();
         d.Nazwa = nazwa;
         // This value and the role below would give 16 and 17 on a reporting station, so the
         // expected 0 shows that both checks are skipped here.
         d.ZawodMedyczny = -1;
         d.ZMNumerPWZGrupa = 0;
     },
     0, "", ""},
    {"not reporting: passwords still checked",
     [](DaneStanowiska& d) {
         // Only the first password is set, so it differs from the untouched Haslo2 and check 15
         // fires although reporting is off.
         d.ZMRaportuj = false;
         d.Haslo = QStringLiteral("a");
     },
     15, "Wprowadzone hasła muszą być takie same!", ""},
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// the struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const PrzypadekSprawdzenia& p, std::ostream* os) { *os << p.opis; }

// The suite runs under the prefix Kontrole, for example
// Kontrole/SprawdzenieStanowiska.PierwszeNiespelnioneZatrzymujeZapis/1_1_name, which is the form a
// test filter needs.
INSTANTIATE_TEST_SUITE_P(Kontrole, SprawdzenieStanowiska, ::testing::ValuesIn(kPrzypadki),
                         Nazwa<PrzypadekSprawdzenia>);

// The integration platform option yields a warning beside the result instead of a failure number.
// The plain TEST can share the fixture's name because the parameterised cases run in the prefixed
// suite.
TEST(SprawdzenieStanowiska, PlatformaOstrzegaIZapisIdzieDalej)
{
    DaneStanowiska d = Poprawne();
    d.Platforma = true;
    // A later check is made to fail on purpose: getting 9 together with the warning proves that
    // the checks went on past the platform option.
    d.OID.clear();
    const mir::WynikSprawdzenia w = mir::SprawdzDaneStanowiska(d);
    // Fatal on purpose, since first() must not be called on an empty list.
    ASSERT_EQ(w.Ostrzezenia.size(), 1);
    EXPECT_EQ(w.Ostrzezenia.first(),
              QStringLiteral("Na karcie [Zdarzenia Medyczne] włączono opcję Platforma integracyjna.\r\nOpcja ta "
                             "powinna być wyłączona!\r\nOpcja przeznaczona jest dla producentów oprogramowania."));
    EXPECT_EQ(w.Numer, 9);
    // Platforma stays on, so the warning vanishes only because the station no longer reports.
    d.ZMRaportuj = false;
    EXPECT_TRUE(mir::SprawdzDaneStanowiska(d).Ostrzezenia.isEmpty());
}

TEST(SprawdzenieStanowiska, GodzinaStarychPol)
{
    // An untouched mask, "  :  " or "--:--", counts as good, but an empty string does not.
    // Otherwise two digits are required on both sides of a colon, within 23:59. A blank in place
    // of the leading zero is refused here, whereas SprawdzGodzine's counterpart for working hours,
    // tested below, accepts " 8:00".
    const struct {
        const char* tekst;
        bool dobra;
    } przypadki[] = {{"  :  ", true}, {"--:--", true}, {"08:30", true}, {"23:59", true}, {" 8:30", false},
                     {"8:30", false}, {"24:00", false}, {"12:60", false}, {"", false}, {"12.30", false}};
    for (const auto& p : przypadki)
        EXPECT_EQ(mir::SprawdzGodzine(QString::fromLatin1(p.tekst)), p.dobra) << p.tekst;
}

// ---- rights ----

TEST(PrawaStanowiska, WidocznePolaNaZapisanych)
{
    // The saved text has 25 positions, and Prawa[i] belongs to position i + 1. Only positions 2,
    // 3, 5, 9 and 13 are taken from Prawa; the others are copied from PrawaZapisane, so rights
    // that the editor does not show survive a save.
    DaneStanowiska d;
    d.PrawaZapisane = QStringLiteral("1111111111111111111111111");
    d.Prawa.fill(false);
    d.Prawa[1] = true;  // P2
    d.Prawa[8] = true;  // P9
    // P3, P5, P13 off; hidden positions keep their '1'.
    EXPECT_EQ(mir::PrawaDoZapisu(d), QStringLiteral("1101011111110111111111111"));
    // The reverse case: everything stored is off and all of Prawa is on. Just the five visible
    // positions turn to '1', so a true value at a hidden index has no effect.
    d.PrawaZapisane = QString(25, QLatin1Char('0'));
    d.Prawa.fill(true);
    EXPECT_EQ(mir::PrawaDoZapisu(d), QStringLiteral("0110100010001000000000000"));
}

// ---- working hours ----

struct PrzypadekGodzin {
    // As with the station cases, an empty komunikat and fokus mean that the entry is accepted.
    const char* opis;
    mir::WpisGodzinPracy wpis;
    const char* komunikat;
    const char* fokus;
};

// Builds a working-hours entry. A dzien of -1 means that no day is chosen, and 6 leads to Sunday
// in the results below. Leaving out both period dates gives an entry that repeats weekly.
mir::WpisGodzinPracy Godziny(const char* od, const char* do_, int dzien, const char* okresOd = "",
                             const char* okresDo = "")
{
    mir::WpisGodzinPracy w;
    w.Od = QString::fromLatin1(od);
    w.Do = QString::fromLatin1(do_);
    w.Dzien = dzien;
    w.OkresOd = QString::fromLatin1(okresOd);
    w.OkresDo = QString::fromLatin1(okresDo);
    return w;
}

// Builds a block between two dates. Od is filled while Do is left unset, so the accepted case
// shows that a block needs no complete pair of hours.
mir::WpisGodzinPracy Blokada(const char* od, const char* do_)
{
    mir::WpisGodzinPracy w;
    w.Blokada = true;
    w.Od = QStringLiteral("08:00");
    w.DataOd = QString::fromLatin1(od);
    w.DataDo = QString::fromLatin1(do_);
    return w;
}

class SprawdzenieGodzin : public ::testing::TestWithParam<PrzypadekGodzin> {};

// Checks only the message and the control to focus; what an accepted entry is turned into is
// covered by the test Wyniki.
TEST_P(SprawdzenieGodzin, Komunikaty)
{
    const PrzypadekGodzin& p = GetParam();
    const mir::WynikGodzinPracy w = mir::SprawdzGodzinyPracy(p.wpis);
    EXPECT_EQ(w.Komunikat, QString::fromUtf8(p.komunikat)) << p.opis;
    EXPECT_EQ(w.Fokus, QString::fromLatin1(p.fokus)) << p.opis;
}

// Shared by several cases, so a change of wording is made in one place. The text must match the
// message under test letter for letter.
const char kFormatGodziny[] = "Wpisz godzinę w formacie hh:nn np. 16:35";
const char kFormatDaty[] = "Wpisz datę w formacie dd-mm-rrrr np. 11-03-2010";

// Equal bounds pass, both for hours (08:00 to 08:00) and for a period of one day; only a reversed
// pair is refused, even though the messages speak of a later end. Dates need two-digit days, so
// "5-11-2013" fails, and they must exist in the calendar, so "31-02-2013" fails too. With one date
// missing the message names that date, while a block with neither has a message of its own.
const PrzypadekGodzin kGodziny[] = {
    {"hours", Godziny("08:00", "16:00", 2), "", ""},
    {"hours with blanks of the mask", Godziny(" 8:00", "16:00", 2), "", ""},
    {"start not a time", Godziny("  :  ", "16:00", 2), kFormatGodziny, "MaskEditPnO"},
    {"start out of range", Godziny("25:00", "16:00", 2), kFormatGodziny, "MaskEditPnO"},
    {"end not a time", Godziny("08:00", "16:7x", 2), kFormatGodziny, "MaskEditPnD"},
    {"end before start", Godziny("16:00", "08:00", 2), "Godzina końca pracy musi być późniejsza niż godzina początku!",
     "MaskEditPnD"},
    {"end equal to start", Godziny("08:00", "08:00", 2), "", ""},
    {"no day", Godziny("08:00", "16:00", -1), "Wybierz dzień tygodnia!", "ComboBoxDnie"},
    {"range of one day", Godziny("08:00", "16:00", 0, "05-11-2013", "05-11-2013"), "", ""},
    {"range reversed", Godziny("08:00", "16:00", 0, "06-11-2013", "05-11-2013"),
     "Data końca okresu musi być późniejsza niż początku!", "AdvEditOkresDo"},
    {"range without start", Godziny("08:00", "16:00", 0, "", "05-11-2013"), "Wpisz datę początku okresu!",
     "AdvEditOkresOd"},
    {"range without end", Godziny("08:00", "16:00", 0, "05-11-2013", ""), "Wpisz datę końca okresu!",
     "AdvEditOkresDo"},
    {"range start no date", Godziny("08:00", "16:00", 0, "5-11-2013", "05-11-2013"), kFormatDaty, "AdvEditOkresOd"},
    {"range end no date", Godziny("08:00", "16:00", 0, "05-11-2013", "31-02-2013"), kFormatDaty, "AdvEditOkresDo"},
    {"block", Blokada("01-07-2024", "14-07-2024"), "", ""},
    {"block without dates", Blokada("", ""), "W przypadku blokady daty muszą być wypełnione!", "AdvEditDataOd"},
    {"block only end", Blokada("", "14-07-2024"), "Wpisz datę początku okresu!", "AdvEditDataOd"},
    {"block only start", Blokada("01-07-2024", ""), "Wpisz datę końca okresu!", "AdvEditDataDo"},
    {"block reversed", Blokada("15-07-2024", "14-07-2024"), "Data końca okresu musi być późniejsza niż początku!",
     "AdvEditDataDo"},
    {"block bad start", Blokada("1-07-2024", "14-07-2024"), kFormatDaty, "AdvEditDataOd"},
};

// Keeps failure output to the description, as for the station cases.
void PrintTo(const PrzypadekGodzin& p, std::ostream* os) { *os << p.opis; }

INSTANTIATE_TEST_SUITE_P(Kontrole, SprawdzenieGodzin, ::testing::ValuesIn(kGodziny), Nazwa<PrzypadekGodzin>);

TEST(SprawdzenieGodzin, Wyniki)
{
    // A weekly entry has no dates of its own, so it is anchored to a fixed day in 1899. For dzien
    // 6 that is 31 December 1899, a Sunday, which agrees with BYDAY=SU in the rule.
    mir::WynikGodzinPracy w = mir::SprawdzGodzinyPracy(Godziny("08:00", "16:00", 6));
    // Stops the test here if the entry was refused, because the fields of Okres are only
    // meaningful for an accepted one.
    ASSERT_TRUE(w.Poprawne());
    EXPECT_FALSE(w.Okres.Blokada);
    EXPECT_EQ(w.Okres.Powtarzanie, QStringLiteral("FREQ=WEEKLY;BYDAY=SU"));
    EXPECT_EQ(mir::NumerDniaDaty(w.Okres.DataOd), 1);
    EXPECT_EQ(mir::NumerDniaDaty(w.Okres.DataDo), 2);
    EXPECT_EQ(w.Okres.DataOd, QDate(1899, 12, 31));

    // With a period given, the typed dates are kept instead of the 1899 anchor.
    w = mir::SprawdzGodzinyPracy(Godziny("08:00", "16:00", 0, "05-11-2013", "30-11-2013"));
    ASSERT_TRUE(w.Poprawne());
    EXPECT_EQ(w.Okres.DataOd, QDate(2013, 11, 5));
    EXPECT_EQ(w.Okres.DataDo, QDate(2013, 11, 30));

    // A block carries its dates but no repetition rule. Od comes back empty although Blokada() set
    // it to 08:00, so the hours are dropped rather than stored.
    w = mir::SprawdzGodzinyPracy(Blokada("01-07-2024", "14-07-2024"));
    ASSERT_TRUE(w.Poprawne());
    EXPECT_TRUE(w.Okres.Blokada);
    EXPECT_TRUE(w.Okres.Powtarzanie.isEmpty());
    EXPECT_TRUE(w.Okres.Od.isEmpty());
    EXPECT_EQ(w.Okres.DataDo, QDate(2024, 7, 14));
}

// ---- e-health settings text ----

TEST(UstawieniaZM, OsiemnascieKluczyWKolejnosci)
{
    DaneStanowiska d = Poprawne();
    // The blanks around the text are there to show that LETyp is written trimmed.
    d.Typ = QStringLiteral(" Internista ");
    d.TypZdarzenia = QStringLiteral("4 Porada");
    // The profession is written twice: as its list index and as the number that opens its list
    // text. Index 0 gives "0" and "1"; ZawodLekarz, whose entry is "11 lekarz", gives "11".
    d.ZawodMedyczny = 0;
    d.Platforma = true;
    mir::RaportForm f;
    mir::ZapiszUstawieniaZM(f, d);
    QStringList nazwy;
    for (const mir::RaportItem& p : f.Pozycje)
        nazwy << p.Nazwa;
    // Joining the names lets one comparison cover the order, the count and the spelling of the
    // keys.
    EXPECT_EQ(nazwy.join(QLatin1Char(',')),
              QStringLiteral("ZMWystawca,ZMOID,ZMType,ZMNumerPWZ,ZMTypZdarzenia,ZMKsiegaRejestrowa,ZMKodMiejsca,"
                             "ZMIzba,ZMZaMedIndex,ZMZaMedNumer,ZMTLS,ZMPassTLS,ZMWSS,ZMPassWSS,ZMPlatforma,"
                             "ZMNumerPWZGrupa,LETyp,EditLekarz"));
    EXPECT_EQ(mir::WartoscUstawienia(f, QStringLiteral("ZMZaMedIndex"), QString()), QStringLiteral("0"));
    EXPECT_EQ(mir::WartoscUstawienia(f, QStringLiteral("ZMZaMedNumer"), QString()), QStringLiteral("1"));
    EXPECT_EQ(mir::WartoscUstawienia(f, QStringLiteral("LETyp"), QString()), QStringLiteral("Internista"));
    EXPECT_EQ(mir::WartoscUstawienia(f, QStringLiteral("ZMPlatforma"), QString()), QStringLiteral("1"));

    // Switched off, the platform key is left out altogether instead of being written as "0", which
    // is why 18 items become 17.
    d.Platforma = false;
    d.ZawodMedyczny = mir::ZawodLekarz;
    mir::RaportForm g;
    mir::ZapiszUstawieniaZM(g, d);
    EXPECT_EQ(mir::LiczbaPozycjiRaportu(g), 17);
    // A search that finds nothing returns an item with an empty name, so that is the sign of a
    // missing key.
    EXPECT_TRUE(mir::ZnajdzPozycjeRaportu(g, QStringLiteral("ZMPlatforma")).Nazwa.isEmpty());
    EXPECT_EQ(mir::WartoscUstawienia(g, QStringLiteral("ZMZaMedNumer"), QString()), QStringLiteral("11"));

    // Through the stored text and back.
    DaneStanowiska z;
    // A second form is filled from the text of the first and then read into a default station, so
    // the values compared below must have passed through the text. Typ returns without its blanks,
    // and the absent ZMPlatforma reads as off.
    mir::RaportForm h;
    mir::WczytajRaportZTekstu(h, mir::ZamienRaportNaTekst(g));
    mir::WczytajUstawieniaZM(h, z);
    EXPECT_EQ(z.Wystawca, 1);
    EXPECT_EQ(z.OID, d.OID);
    EXPECT_EQ(z.TypZdarzenia, QStringLiteral("4 Porada"));
    EXPECT_EQ(z.Izba, d.Izba);
    EXPECT_EQ(z.HasloWSS, d.HasloWSS);
    EXPECT_EQ(z.ZawodMedyczny, mir::ZawodLekarz);
    EXPECT_EQ(z.Typ, QStringLiteral("Internista"));
    EXPECT_EQ(z.Lekarz, d.Lekarz);
    EXPECT_FALSE(z.Platforma);
}

TEST(UstawieniaZM, BrakujaceKluczeZostawiajaKolumny)
{
    // Reading a form without keys treats the fields in two ways. The type, practitioner, licence
    // number and role keep what the station already held. The event type and the platform option
    // are overwritten with empty and off, which is why both start with other values here. The
    // profession ends up as ZawodLekarz.
    DaneStanowiska d;
    d.Typ = QStringLiteral("Typ z wiersza");
    d.Lekarz = QStringLiteral("Lekarz z wiersza");
    d.ZMNumerPWZ = QStringLiteral("555");
    d.ZMNumerPWZGrupa = 3;
    d.Platforma = true;
    d.TypZdarzenia = QStringLiteral("4 Porada");
    mir::WczytajUstawieniaZM(mir::RaportForm(), d);
    EXPECT_EQ(d.Wystawca, 0);
    EXPECT_EQ(d.ZawodMedyczny, mir::ZawodLekarz);
    EXPECT_EQ(d.ZMNumerPWZ, QStringLiteral("555"));
    EXPECT_EQ(d.ZMNumerPWZGrupa, 3);
    EXPECT_EQ(d.Typ, QStringLiteral("Typ z wiersza"));
    EXPECT_EQ(d.Lekarz, QStringLiteral("Lekarz z wiersza"));
    EXPECT_TRUE(d.TypZdarzenia.isEmpty());
    EXPECT_FALSE(d.Platforma);

    // The event type box shows the second key, ZMTypZdarzenia, even when only ZMType holds a value.
    mir::RaportForm f;
    mir::DodajPoleRaportu(f, QStringLiteral("ZMType"), QStringLiteral("9 Badanie"));
    mir::WczytajUstawieniaZM(f, d);
    EXPECT_TRUE(d.TypZdarzenia.isEmpty());
}

TEST(UstawieniaZM, ListyStale)
{
    // The size fixes the empty entry at index 36, the value that check 16 refuses. Since the
    // profession is saved by index as well, moving entries would change the meaning of stored
    // settings.
    EXPECT_EQ(mir::ListaZawodowMedycznych().size(), 37);
    EXPECT_EQ(mir::ListaZawodowMedycznych().at(mir::ZawodLekarz), QStringLiteral("11 lekarz"));
    EXPECT_TRUE(mir::ListaZawodowMedycznych().last().isEmpty());
    const QStringList& izby = mir::ListaIzbPraktyki();
    // Fatal, because the indexed reads below need the full list.
    ASSERT_EQ(izby.size(), 69);
    EXPECT_EQ(izby.first(), QStringLiteral("2.4.50-Numery wpisów Okręgowej Izby Lekarskiej w Białymstoku"));
    // Positions cannot be worked out from the numbers: index 0 is 2.4.50, yet index 21 is 2.4.72
    // and not 2.4.71.
    EXPECT_EQ(izby.at(21), QStringLiteral("2.4.72-Numery wpisów Wojskowej Izby Lekarskiej"));
    EXPECT_EQ(izby.at(34), QStringLiteral("2.5.1-Numery wpisów Okręgowej Izby Pielęgniarek i Położnych w Białej Podlaskiej"));
    EXPECT_EQ(izby.last(), QStringLiteral("2.5.9-Numery wpisów Okręgowej Izby Pielęgniarek i Położnych w Gdańsku"));
    // removeDuplicates changes the list it is called on, so it works on a copy; it returns how
    // many entries it removed, and 0 means that all are distinct.
    EXPECT_EQ(QStringList(izby).removeDuplicates(), 0);
    EXPECT_EQ(mir::ListaRolZM().size(), 9);
    EXPECT_EQ(mir::ListaWystawcowZM().size(), 5);
    EXPECT_EQ(mir::ListaTypowZdarzenZM().size(), 9);
}

TEST(UstawieniaZM, Dostepnosc)
{
    // A provider counts as chosen only when reporting is on and the value is above 0, so 0 and -1
    // behave alike. The chamber shows only for provider 1, in line with check 6, which demands a
    // chamber for 1 but not for 2.
    const struct {
        bool raportuj;
        int wystawca;
        bool podmiot, izba;
    } przypadki[] = {{false, 1, false, false}, {true, 0, false, false}, {true, -1, false, false},
                     {true, 1, true, true},    {true, 2, true, false},  {true, 4, true, false}};
    for (const auto& p : przypadki) {
        const mir::StanKontrolekZM s = mir::StanZM(p.raportuj, p.wystawca);
        EXPECT_EQ(s.Raportuj, p.raportuj);
        // The inputs are added to the message because the rows have no description that would tell
        // which one failed.
        EXPECT_EQ(s.PodmiotWybrany, p.podmiot) << p.raportuj << " " << p.wystawca;
        EXPECT_EQ(s.IzbaWidoczna, p.izba) << p.raportuj << " " << p.wystawca;
    }
}

}  // namespace
