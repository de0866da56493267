// The dictionary caches: reload flags, loaders, writers, deleters, the ICD-10 cache with the users' own
// entries, and the loyalty discount level.
#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>

#include "BazaSlownikow.h"
#include "common/FakeUslugi.h"
#include "data/slowniki/ICD10.h"
#include "data/slowniki/Slowniki.h"

using slowniki_test::BazaSlownikow;
using slowniki_test::Fixture;

namespace {

// Keeps the list's own order, so the tests that compare its result check the sorting as well as
// the content.
QStringList Nazwy(const SL_SlownikList& l)
{
    QStringList n;
    for (int i = 0; i < l.Ilosc(); ++i)
        n << l.Pozycja(i).nazwa;
    return n;
}

}  // namespace

TEST(SlownikTypy, DefaultsAndListOperations)
{
    // The default id of -1 marks an entry with no row behind it; the writer tests below save such
    // entries and get new rows.
    const SL_Item it;
    EXPECT_EQ(it.id, -1);
    EXPECT_EQ(it.kolor, 0xFFFFFF);
    EXPECT_EQ(it.stawkaVat, "0");
    EXPECT_EQ(it.LiczbaPunktow, 0.0);
    EXPECT_TRUE(it.nazwa.isEmpty() && it.kod.isEmpty() && it.cena == 0 && it.cena_gr == 0 && it.wydruk == 0);

    SL_SlownikList l;
    EXPECT_TRUE(l.PrzeladujSlownik);
    SL_Item a;
    a.nazwa = "a";
    l.Dodaj(a);
    a.nazwa = "b";
    EXPECT_EQ(l.Pozycja(0).nazwa, "a");  // a copy was stored
    l.Dodaj(a);
    EXPECT_EQ(l.Ilosc(), 2);
    // An index past the end gives a default entry instead of failing: with two entries stored,
    // position 5 answers with id -1. A caller can therefore mistake it for real data unless it
    // checks Ilosc() or the id.
    EXPECT_EQ(l.Pozycja(5).id, -1);
    l.Wyczysc();
    EXPECT_EQ(l.Ilosc(), 0);

    // Kinds run from 1 to 6, and the numbers on either side give a null pointer. Each flag is
    // lowered here first, so that the loop after PrzeladujSlowniki() proves the call raised it,
    // not that it was still up from the start.
    for (int r = 1; r <= 6; ++r) {
        ASSERT_NE(SlownikRodzaju(r), nullptr);
        SlownikRodzaju(r)->PrzeladujSlownik = false;
    }
    EXPECT_EQ(SlownikRodzaju(0), nullptr);
    EXPECT_EQ(SlownikRodzaju(7), nullptr);
    PrzeladujSlowniki();
    for (int r = 1; r <= 6; ++r)
        EXPECT_TRUE(SlownikRodzaju(r)->PrzeladujSlownik) << r;
}

TEST(PoziomRabatu, HighestLevelReachedInAnyLineOrder)
{
    struct Przypadek {
        QStringList linie;
        int punkty;
        int poziom;
    };
    const QStringList progi{"1=100", "2=250", "3=500"};
    const QStringList odwrotnie{"3=500", "1=100", "2=250"};
    // A threshold counts as reached when the points equal it, so 100 gives level 1 and 99 gives 0.
    // With 499 points, 100 and 250 are reached but 500 is not, which gives level 2 in either order
    // of lines. In the row with "2=300" and "2=100", 150 points would pass the second line, but
    // 300 is the one that counts, so the level stays 0. With no lines at all the level is 0,
    // whatever the points.
    const Przypadek przypadki[] = {
        {progi, 99, 0},       {progi, 100, 1},      {progi, 499, 2},  {progi, 1000, 3},
        {odwrotnie, 99, 0},   {odwrotnie, 100, 1},  {odwrotnie, 499, 2}, {odwrotnie, 1000, 3},
        {{}, 1000, 0},
        {{"x=10", "2=abc", "5"}, 1000, 2},   // not a number counts as 0: level x is 0, threshold abc is 0
        {{"2=300", "2=100"}, 150, 0},        // a level's threshold is its first line's
        {{"1=-5"}, -10, 0},
        {{"1=-5"}, -5, 1},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(PoziomRabatu(p.linie, p.punkty), p.poziom) << p.linie.join(',').toStdString() << " " << p.punkty;
    // The one-argument form takes its lines from the global PoziomyRabatu; 250 points meet the
    // second threshold exactly.
    PoziomyRabatu = progi;
    EXPECT_EQ(PoziomRabatu(250), 2);
}

// The body is empty because TEST_F takes the suite's name from the class, while the setup is
// inherited from BazaSlownikow.
class Slowniki : public BazaSlownikow {};

TEST_F(Slowniki, VisitKindsReadOnceUntilMarked)
{
    Wstaw("insert into sl_wizyty (nazwa, grupa, kolor, cena, czas, kod_procedury, LiczbaPunktow, stawkaVat, idst) "
          "values (?,?,?,?,?,?,?,?,?)",
          {QStringLiteral("Ćwiczenia"), "R", 255, 120, 30, "93.11", 2.5, "8", 1});
    Wstaw("insert into sl_wizyty (nazwa) values (?)", {"Zabieg"});
    Wstaw("insert into sl_wizyty (nazwa) values (?)", {"czas wolny"});
    Wstaw("insert into sl_wizyty (nazwa) values (?)", {"Badanie"});

    WczytajSlownikWizyt(*dm, 1);
    EXPECT_FALSE(SlownikWizyt.PrzeladujSlownik);
    // The order is alphabetical in the Polish way and ignores case. A plain comparison by
    // character code would put "Zabieg" before "czas wolny" and "Ćwiczenia" last.
    EXPECT_EQ(Nazwy(SlownikWizyt), (QStringList{"Badanie", "czas wolny", QStringLiteral("Ćwiczenia"), "Zabieg"}));
    const SL_Item c = SlownikWizyt.Pozycja(2);
    EXPECT_GT(c.id, 0);
    EXPECT_EQ(c.grupa, "R");
    EXPECT_EQ(c.kolor, 255);
    EXPECT_EQ(c.cena, 120);
    EXPECT_EQ(c.czas, 30);
    EXPECT_EQ(c.kod_procedury, "93.11");
    EXPECT_DOUBLE_EQ(c.LiczbaPunktow, 2.5);
    EXPECT_EQ(c.stawkaVat, "8");
    // "Badanie" was inserted with a name only. The loader overwrites the entry's defaults even
    // from empty columns, so the colour is 0 and not 0xFFFFFF, and the VAT rate is an empty text
    // and not "0".
    const SL_Item b = SlownikWizyt.Pozycja(0);
    EXPECT_EQ(b.kolor, 0);        // an empty column gives 0
    EXPECT_EQ(b.stawkaVat, "");   // and an empty text

    // Without a write or a new connection the table is not read again.
    Wstaw("insert into sl_wizyty (nazwa) values (?)", {"Nowa"});
    WczytajSlownikWizyt(*dm, 1);
    EXPECT_EQ(SlownikWizyt.Ilosc(), 4);
    PrzeladujSlowniki();
    WczytajSlownikWizyt(*dm, 1);
    EXPECT_EQ(SlownikWizyt.Ilosc(), 5);
}

TEST_F(Slowniki, OtherKindsCopyTheirColumns)
{
    Wstaw("insert into sl_opisy (nazwa, grupa, kolor) values ('Opis', 'G', 7)");
    Wstaw("insert into sl_zalecenia (nazwa, grupa, kolor) values ('Zalecenie', 'Z', 8)");
    Wstaw("insert into sl_leki (nazwa, grupa, kolor, opakowanie, dawkowanie, Odplatnosc, uwagi) "
          "values ('Lek', 'L', 9, '20 tabl.', '2x1', '30%', 'po jedzeniu')");
    WczytajSlownikOpisow(*dm, 1);
    WczytajSlownikZalecen(*dm, 1);
    WczytajSlownikLekow(*dm, 1);
    // The counts are asserted first because Pozycja(0) on an empty list would quietly give a
    // default entry, and the checks below would then fail for a misleading reason.
    ASSERT_EQ(SlownikOpisow.Ilosc(), 1);
    ASSERT_EQ(SlownikZalecen.Ilosc(), 1);
    ASSERT_EQ(SlownikLekow.Ilosc(), 1);
    EXPECT_EQ(SlownikOpisow.Pozycja(0).grupa, "G");
    EXPECT_EQ(SlownikZalecen.Pozycja(0).kolor, 8);
    const SL_Item lek = SlownikLekow.Pozycja(0);
    EXPECT_EQ(lek.opakowanie, "20 tabl.");
    EXPECT_EQ(lek.dawkowanie, "2x1");
    EXPECT_EQ(lek.Odplatnosc, "30%");
    EXPECT_EQ(lek.uwagi, "po jedzeniu");
    for (auto* l : {&SlownikOpisow, &SlownikZalecen, &SlownikLekow})
        EXPECT_FALSE(l->PrzeladujSlownik);
}

TEST_F(Slowniki, FailedLoadLeavesTheCacheEmptyAndClearsTheFlag)
{
    // One good load comes first, so that the zero at the end proves the old entry was removed and
    // not that the cache had never been filled.
    Wstaw("insert into sl_leki (nazwa) values ('Lek')");
    WczytajSlownikLekow(*dm, 1);
    ASSERT_EQ(SlownikLekow.Ilosc(), 1);
    E("drop table sl_leki");
    // Dropping the table by plain SQL does not touch the flag. Without raising it here the loader
    // would keep the cached "Lek" and never meet the missing table.
    SlownikLekow.PrzeladujSlownik = true;
    // The failure does not reach the caller as an exception. As the flag is down afterwards, the
    // next call will not try again until something marks the dictionary.
    WczytajSlownikLekow(*dm, 1);
    EXPECT_EQ(SlownikLekow.Ilosc(), 0);
    EXPECT_FALSE(SlownikLekow.PrzeladujSlownik);
}

TEST_F(Slowniki, PerStationDictionaries)
{
    // The empty QVariant stores NULL, which makes "C bez" a row that belongs to no station.
    for (const auto& [nazwa, idst] : QList<QPair<QString, QVariant>>{{"A st1", 1}, {"B st2", 2}, {"C bez", QVariant()}})
        Wstaw("insert into sl_opisy (nazwa, idst) values (?, ?)", {nazwa, idst});

    // With SlownikiNaStanowisko off, the station number does not filter: station 1 also gets the
    // row of station 2 and the one with none.
    WczytajSlownikOpisow(*dm, 1);
    EXPECT_EQ(Nazwy(SlownikOpisow), (QStringList{"A st1", "B st2", "C bez"}));

    SlownikiNaStanowisko = true;
    // Switching the mode does not mark the caches, so the flag has to be raised for the new filter
    // to take effect. The row without a station then drops out too, as NULL equals no number.
    SlownikOpisow.PrzeladujSlownik = true;
    WczytajSlownikOpisow(*dm, 2);
    EXPECT_EQ(Nazwy(SlownikOpisow), QStringList{"B st2"});
}

TEST_F(Slowniki, NewVisitKindIsStoredForTheStationAndLoadedInOrder)
{
    Wstaw("insert into sl_wizyty (nazwa, idst) values ('Konsultacja', 3)");
    WczytajSlownikWizyt(*dm, 3);
    ASSERT_EQ(SlownikWizyt.Ilosc(), 1);

    // The id stays at -1, which makes the writer insert a row instead of changing one.
    SL_Item nowy;
    nowy.nazwa = "Badanie okresowe";
    nowy.grupa = "B";
    nowy.kolor = 0x00FF00;
    nowy.cena = 150;
    nowy.czas = 20;
    nowy.LiczbaPunktow = 1.5;
    nowy.kod_procedury = "89.00";
    nowy.stawkaVat = "zw";
    ZapiszPozycjeSlownika(*dm, nowy, 1, 3);
    EXPECT_TRUE(SlownikWizyt.PrzeladujSlownik);
    // Dictionaries are not per station, yet the new row carries the station.
    EXPECT_EQ(W("select idst from sl_wizyty where nazwa='Badanie okresowe'").toInt(), 3);
    EXPECT_EQ(W("select pozycja from sl_wizyty where nazwa='Badanie okresowe'").toInt(), 1);

    // The writer raised the flag, so this call reads the table again. Station 7 owns neither row
    // and still sees both, since the dictionaries are shared here.
    WczytajSlownikWizyt(*dm, 7);
    ASSERT_EQ(Nazwy(SlownikWizyt), (QStringList{"Badanie okresowe", "Konsultacja"}));
    // This copy carries the id read from the table. That id is what turns the later save into a
    // change of the same row.
    SL_Item zapisany = SlownikWizyt.Pozycja(0);
    EXPECT_EQ(zapisany.cena, 150);
    EXPECT_EQ(zapisany.czas, 20);
    EXPECT_DOUBLE_EQ(zapisany.LiczbaPunktow, 1.5);
    EXPECT_EQ(zapisany.kod_procedury, "89.00");
    EXPECT_EQ(zapisany.stawkaVat, "zw");
    EXPECT_EQ(zapisany.kolor, 0x00FF00);

    // Editing keeps the row (and its station).
    zapisany.nazwa = "Badanie okresowe II";
    zapisany.cena = 170;
    // Station 9 is passed but not stored: the row keeps station 3, and the count stays at 2. The
    // station argument matters only when a row is inserted.
    ZapiszPozycjeSlownika(*dm, zapisany, 1, 9);
    EXPECT_EQ(W("select count(*) from sl_wizyty").toInt(), 2);
    EXPECT_EQ(W("select cena from sl_wizyty where id_wizyty=?", {zapisany.id}).toInt(), 170);
    EXPECT_EQ(W("select idst from sl_wizyty where id_wizyty=?", {zapisany.id}).toInt(), 3);
}

TEST_F(Slowniki, WritersStoreTheColumnsOfTheirKind)
{
    SL_Item lek;
    lek.nazwa = "Lek";
    lek.opakowanie = "10 amp.";
    lek.dawkowanie = "1x1";
    lek.Odplatnosc = "R";
    lek.uwagi = "uwaga";
    ZapiszPozycjeSlownika(*dm, lek, 4, 1);
    // In SQL, joining with || gives NULL if any part is NULL, so this single comparison fails if
    // even one of the four columns was not written.
    EXPECT_EQ(W("select opakowanie || '|' || dawkowanie || '|' || Odplatnosc || '|' || uwagi from sl_leki").toString(),
              "10 amp.|1x1|R|uwaga");

    SL_Item icd;
    icd.nazwa = "Moje rozpoznanie";
    icd.kod = "Z99.9";
    ZapiszPozycjeSlownika(*dm, icd, 5, 1);
    EXPECT_EQ(W("select kod from sl_rozpoznania").toString(), "Z99.9");
    EXPECT_TRUE(SlownikRozpoznan.PrzeladujSlownik);

    SL_Item fraza;
    fraza.nazwa = "prawidłowy";
    // For kind 6 the kod field is stored in the typ column. The apostrophe checks that the text
    // arrives unchanged and does not break the statement.
    fraza.kod = "ECHO_O'Brien";
    ZapiszPozycjeSlownika(*dm, fraza, 6, 1);
    EXPECT_EQ(W("select typ from sl_opisy_form").toString(), "ECHO_O'Brien");

    // A name longer than the column fails the post and reaches the caller; nothing is stored.
    SL_Item dlugi;
    dlugi.nazwa = QString(201, QLatin1Char('x'));
    // The flag is lowered first to show that a failed save leaves it down: the table has not
    // changed, so the cache still matches it. Deleting behaves differently and marks the cache
    // even on failure.
    SlownikOpisow.PrzeladujSlownik = false;
    EXPECT_THROW(ZapiszPozycjeSlownika(*dm, dlugi, 2, 1), mir::DbError);
    EXPECT_EQ(W("select count(*) from sl_opisy").toInt(), 0);
    EXPECT_FALSE(SlownikOpisow.PrzeladujSlownik);
}

TEST_F(Slowniki, EntryWhoseRowWasDeletedIsStoredAgain)
{
    const int id = Wstaw("insert into sl_zalecenia (nazwa, idst) values ('Stare', 4)");
    E("delete from sl_zalecenia");
    SL_Item it;
    it.id = id;
    it.nazwa = "Poprawione";
    // The id is set but matches no row, so a change alone would lose the text. The writer inserts
    // the entry instead, and station 4 must come from the argument, as the old row is gone.
    ZapiszPozycjeSlownika(*dm, it, 3, 4);
    EXPECT_EQ(W("select nazwa || '/' || idst from sl_zalecenia").toString(), "Poprawione/4");
}

TEST_F(Slowniki, FormPhrasesOfOneKindReloadEveryCall)
{
    for (const auto& [typ, nazwa, idst] : QList<std::tuple<QString, QString, int>>{
             {"ECHO", "prawidłowa", 1}, {"ECHO", "poszerzona", 2}, {"USG", "jednorodna", 1}, {"O'B", "z apostrofem", 1}})
        Wstaw("insert into sl_opisy_form (typ, nazwa, grupa, kolor, idst) values (?, ?, 'g', 5, ?)", {typ, nazwa, idst});

    // The other loaders would skip the read with the flag down. This one must read each time,
    // because a single cache serves the phrases of whichever form kind was asked for last.
    SlownikOpisowFormularza.PrzeladujSlownik = false;
    WczytajSlownikOpisowFormularza(*dm, "ECHO", 1);
    EXPECT_EQ(Nazwy(SlownikOpisowFormularza), (QStringList{"poszerzona", QStringLiteral("prawidłowa")}));
    const SL_Item it = SlownikOpisowFormularza.Pozycja(0);
    // The typ column comes back in kod, the same field the writer takes it from.
    EXPECT_EQ(it.kod, "ECHO");
    EXPECT_EQ(it.grupa, "g");
    EXPECT_EQ(it.kolor, 0xFFFFFF);  // not read for this kind
    EXPECT_FALSE(SlownikOpisowFormularza.PrzeladujSlownik);

    WczytajSlownikOpisowFormularza(*dm, "O'B", 1);
    EXPECT_EQ(Nazwy(SlownikOpisowFormularza), QStringList{"z apostrofem"});
    // If this text were pasted into the query, its condition would be true for every row and all
    // four phrases would come back. Zero entries show that it is compared as a plain value.
    WczytajSlownikOpisowFormularza(*dm, "' or '1'='1", 1);
    EXPECT_EQ(SlownikOpisowFormularza.Ilosc(), 0);

    SlownikiNaStanowisko = true;
    // The filter works at once, without marking the cache, because this loader ignores the flag.
    // Of the two "ECHO" phrases only the one of station 1 remains.
    WczytajSlownikOpisowFormularza(*dm, "ECHO", 1);
    EXPECT_EQ(Nazwy(SlownikOpisowFormularza), QStringList{QStringLiteral("prawidłowa")});
}

TEST_F(Slowniki, DeletingEntriesAndWholeDictionaries)
{
    const int a = Wstaw("insert into sl_leki (nazwa, idst) values ('A', 1)");
    Wstaw("insert into sl_leki (nazwa, idst) values ('B', 2)");
    for (const auto& [typ, idst] : QList<QPair<QString, int>>{{"ECHO", 1}, {"ECHO", 2}, {"USG", 1}, {"x' or '1'='1", 1}})
        Wstaw("insert into sl_opisy_form (typ, nazwa, idst) values (?, 'n', ?)", {typ, idst});

    SlownikLekow.PrzeladujSlownik = false;
    UsunPozycjeSlownika(*dm, a, 4);
    EXPECT_TRUE(SlownikLekow.PrzeladujSlownik);
    EXPECT_EQ(W("select group_concat(nazwa) from sl_leki").toString(), "B");

    // Per station: only the given form kind of the given station.
    SlownikiNaStanowisko = true;
    SlownikOpisowFormularza.PrzeladujSlownik = false;
    // Both conditions must hold: "ECHO" of station 2 and "USG" of station 1 each match only one of
    // them and stay. The inner select orders by id so that the joined text compared below has a
    // fixed order.
    UsunSlownik(*dm, 6, "ECHO", 1);
    EXPECT_TRUE(SlownikOpisowFormularza.PrzeladujSlownik);
    EXPECT_EQ(W("select group_concat(typ || idst, ',') from (select typ, idst from sl_opisy_form order by id)").toString(),
              "ECHO2,USG1,x' or '1'='1" "1");
    // A kind text that looks like SQL is only a kind.
    UsunSlownik(*dm, 6, "x' or '1'='1", 1);
    EXPECT_EQ(W("select count(*) from sl_opisy_form").toInt(), 2);

    // Only "B" of station 2 is left by now, so clearing the dictionary for station 1 removes
    // nothing. Once the mode is off, the same call empties the table regardless of station.
    UsunSlownik(*dm, 4, QString(), 1);
    EXPECT_EQ(W("select count(*) from sl_leki").toInt(), 1);
    SlownikiNaStanowisko = false;
    UsunSlownik(*dm, 4, QString(), 1);
    EXPECT_EQ(W("select count(*) from sl_leki").toInt(), 0);

    // A failed delete still marks the cache.
    db().Close();
    SlownikZalecen.PrzeladujSlownik = false;
    UsunPozycjeSlownika(*dm, 1, 3);
    EXPECT_TRUE(SlownikZalecen.PrzeladujSlownik);
}

TEST_F(Slowniki, DiagnosesComeFromTheFileAndTheUsersOwnEntries)
{
    Wstaw("insert into sl_rozpoznania (kod, nazwa, grupa, idst) values ('A01', 'Dur (opis gabinetu)', 'A', 1)");
    Wstaw("insert into sl_rozpoznania (kod, nazwa, idst) values ('Z99.9', 'Własne rozpoznanie', 1)");
    Wstaw("insert into sl_rozpoznania (kod, nazwa, idst) values ('B00', 'Innego stanowiska', 2)");

    // The file supplies six codes and keeps its own order, with "Ż99" before "K35.8". Of the three
    // rows in the table, A01 replaces a file entry and B00 and Z99.9 are added at the end, which
    // makes eight.
    WczytajSlownikRozpoznan(*dm, 1, Fixture("icd10.txt"), &komunikaty);
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());
    EXPECT_FALSE(SlownikRozpoznan.PrzeladujSlownik);
    QStringList kody;
    for (int i = 0; i < SlownikRozpoznan.Ilosc(); ++i)
        kody << SlownikRozpoznan.Pozycja(i).kod;
    // The edited A01 takes the file entry's place; the others follow by code.
    EXPECT_EQ(kody, (QStringList{"A00", "A00.0", "A01", "C1", QStringLiteral("Ż99"), "K35.8", "B00", "Z99.9"}));
    const SL_Item a01 = SlownikRozpoznan.Pozycja(2);
    EXPECT_EQ(a01.nazwa, "Dur (opis gabinetu)");
    // An id above 0 ties the entry to its table row.
    EXPECT_GT(a01.id, 0);
    EXPECT_EQ(SlownikRozpoznan.Pozycja(7).grupa, "Z");  // derived from the code when the row has none

    // Not read again until marked; per-station dictionaries show the station's own entries only.
    SlownikiNaStanowisko = true;
    // The mode has changed but the flag is down, so the cached eight entries stay. After marking,
    // B00 of station 2 is left out and seven remain.
    WczytajSlownikRozpoznan(*dm, 1, Fixture("icd10.txt"), &komunikaty);
    EXPECT_EQ(SlownikRozpoznan.Ilosc(), 8);
    SlownikRozpoznan.PrzeladujSlownik = true;
    WczytajSlownikRozpoznan(*dm, 1, Fixture("icd10.txt"), &komunikaty);
    EXPECT_EQ(SlownikRozpoznan.Ilosc(), 7);
}

TEST_F(Slowniki, EditedDiagnosisIsInTheCacheAfterTheNextLoad)
{
    WczytajSlownikRozpoznan(*dm, 1, Fixture("icd10.txt"), &komunikaty);
    SL_Item cholera = SlownikRozpoznan.Pozycja(0);
    ASSERT_EQ(cholera.kod, "A00");
    cholera.nazwa = "Cholera (edytowana)";
    // The entry came from the file, so saving it creates the user's own row with code A00. The
    // save also marks the cache; the next load puts that row in the file entry's place, and the
    // count stays at six instead of growing to seven.
    ZapiszPozycjeSlownika(*dm, cholera, 5, 1);
    WczytajSlownikRozpoznan(*dm, 1, Fixture("icd10.txt"), &komunikaty);
    EXPECT_EQ(SlownikRozpoznan.Pozycja(0).nazwa, "Cholera (edytowana)");
    EXPECT_EQ(SlownikRozpoznan.Ilosc(), 6);
}

TEST_F(Slowniki, MissingICD10FileShowsTheMessageAndClearsTheFlag)
{
    QTemporaryDir katalog;
    // The temporary directory is new and empty, so the path cannot lead to an existing file. With
    // the flag cleared despite the failure, the message is not shown again on each later use, only
    // after the dictionary is marked.
    WczytajSlownikRozpoznan(*dm, 1, katalog.filePath(QStringLiteral("icd10_2022_02.txt")), &komunikaty);
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Brak aktualnej bazy kodów ICD-10")});
    EXPECT_EQ(SlownikRozpoznan.Ilosc(), 0);
    EXPECT_FALSE(SlownikRozpoznan.PrzeladujSlownik);
}

// A reading of the ICD-10 list the user stopped at the dictionary's wait window is done again at the next use;
// the one after a whole reading is not.
TEST_F(Slowniki, DiagnosesStoppedByTheUserAreReadAgainAtTheNextUse)
{
    FakeUslugi uslugi;
    // False stands for a reading that was stopped. The flag then stays up, which is what makes the
    // second call read again. The third call finds it down and does not reach the dialog, hence
    // two recorded calls for three loads.
    uslugi.wizyty.formSlownikWybor.wynikWczytajICD10 = false;
    WczytajSlownikRozpoznan(*dm, 1, &komunikaty);
    EXPECT_TRUE(SlownikRozpoznan.PrzeladujSlownik);
    uslugi.wizyty.formSlownikWybor.wynikWczytajICD10 = true;
    WczytajSlownikRozpoznan(*dm, 1, &komunikaty);
    EXPECT_FALSE(SlownikRozpoznan.PrzeladujSlownik);
    WczytajSlownikRozpoznan(*dm, 1, &komunikaty);
    EXPECT_EQ(uslugi.wywolania,
              (QStringList{"TFormSlownikWybor::WczytajICD10(true)", "TFormSlownikWybor::WczytajICD10(true)"}));
    EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join(u'|').toStdString();
}

TEST_F(Slowniki, DiagnosesThroughTheDictionaryDialogWhenItIsThere)
{
    FakeUslugi uslugi;
    // This callback plays the dialog's part: the reading puts its entries straight into the global
    // SlownikRozpoznan instead of returning them.
    uslugi.wizyty.formSlownikWybor.przyWczytajICD10 = [] {
        SL_Item it;
        it.kod = "A00";
        it.nazwa = "z okna";
        SlownikRozpoznan.Dodaj(it);
    };
    Wstaw("insert into sl_rozpoznania (kod, nazwa) values ('Z00', 'Własne')");
    // The leftover entry checks the order of steps. The cache must be emptied before the dialog
    // fills it, or this entry would survive; emptying it afterwards would lose "z okna". The
    // user's own rows are added last.
    SL_Item stary;
    stary.nazwa = "ze starego wczytania";
    SlownikRozpoznan.Dodaj(stary);

    WczytajSlownikRozpoznan(*dm, 1, &komunikaty);
    EXPECT_EQ(uslugi.wywolania, QStringList{"TFormSlownikWybor::WczytajICD10(true)"});
    EXPECT_EQ(Nazwy(SlownikRozpoznan), (QStringList{"z okna", QStringLiteral("Własne")}));
    EXPECT_FALSE(SlownikRozpoznan.PrzeladujSlownik);
    // The flag is down after a whole reading, so this call leaves the dialog alone and the number
    // of recorded calls stays at one.
    WczytajSlownikRozpoznan(*dm, 1, &komunikaty);
    EXPECT_EQ(uslugi.wywolania.size(), 1);
}
