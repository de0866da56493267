// The dictionary dialog's state and algorithms over fixture caches: preparation, listing and search,
// choosing, confirming, rights, and the text helpers used when a choice is written into a control.
#include "SlownikFixture.h"

#include "data/util/TekstRozdzielany.h"

using namespace slownik_testy;

namespace {

// Caption of row 0 in the group list, the row that stands for no group filter.
const QString kWszystkie = QStringLiteral("<wszystkie>");

// ---------------------------------------------------------------------------------------------------------
// Preparation

struct PrzypadekGrupy {
    const char* opis;
    QString grupa;
    int zachowaj;
    int wiersz;          // selected row of the group list
    QStringList wiersze; // listed entries
};

TEST_F(SlownikTest, PrzygotowanieWybieraWierszGrupy)
{
    // Leki and LEKI make one group under the spelling met first, and Cisza brings in the unnamed
    // group. The list is thus row 0 for all, row 1 for no name, row 2 for Leki and row 3 for
    // opatrunki, and the group leki picks row 2 with Aspiryna and Dieta.
    Wypelnij(SlownikOpisow, {Wpis("Aspiryna", "Leki"), Wpis("Bandaż", "opatrunki"), Wpis("Cisza"),
                             Wpis("Dieta", "LEKI")});
    const QList<PrzypadekGrupy> przypadki = {
        {"empty group lists everything, entries without a group too", "", 0, 0,
         {"Aspiryna", "Bandaż", "Cisza", "Dieta"}},
        {"group in another letter case", "OPATRUNKI", 0, 3, {"Bandaż"}},
        {"group matched without case lists every spelling", "leki", 0, 2, {"Aspiryna", "Dieta"}},
        {"unknown group falls back to all", "nieznana", 0, 0, {"Aspiryna", "Bandaż", "Cisza", "Dieta"}},
        {"keep with empty group shows the group without a name", "", 100, 1, {"Cisza"}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // The arguments after the title are the kind, whether the dialog offers a choice or only
        // upkeep, the starting group, the keep value and single choice. An empty group means
        // everything when the keep value is 0, and the unnamed group when it is 100.
        s.UstawSlownik(QStringLiteral("Opisy"), 2, true, p.grupa, p.zachowaj, false);
        EXPECT_EQ(s.ListaGrup, QStringList({kWszystkie, "", "Leki", "opatrunki"}));
        EXPECT_EQ(s.WierszGrupy, p.wiersz);
        EXPECT_EQ(Podpisy(), p.wiersze);
        EXPECT_EQ(s.BiezacyWiersz, 0);
    }
}

TEST_F(SlownikTest, SzukanieWracaDoWszystkichGrup)
{
    Wypelnij(SlownikOpisow, {Wpis("Aspiryna", "Leki"), Wpis("Bandaż", "opatrunki")});
    s.UstawSlownik(QStringLiteral("Opisy"), 2, true, QStringLiteral("opatrunki"), 0, false);
    ASSERT_EQ(s.Grupa, QStringLiteral("opatrunki"));
    // The search has to leave opatrunki, or it would find nothing: Aspiryna is in Leki. Bandaż has
    // an a too, but not at its start.
    s.TekstSzukania = QStringLiteral("a");
    s.Szukaj();
    EXPECT_EQ(s.WierszGrupy, 0);
    EXPECT_EQ(s.Grupa, QString());
    EXPECT_EQ(Podpisy(), QStringList({"Aspiryna"}));
    // A click on a group empties the search.
    s.WierszGrupy = 2;
    // No entry here lacks a group, so the list has no unnamed row and row 2 is opatrunki. The true
    // passed in marks a listing started by a group click, which drops the search text.
    s.Listuj(true);
    EXPECT_EQ(s.TekstSzukania, QString());
    EXPECT_EQ(Podpisy(), QStringList({"Bandaż"}));
}

TEST_F(SlownikTest, FormularzZbieraPozycjeGrupyBezWzgleduNaSzukanie)
{
    formularze[QStringLiteral("PAC_MSC")] = {Wpis("Gdańsk", "pomorskie"), Wpis("Gdynia", "pomorskie"),
                                             Wpis("Łódź", "łódzkie")};
    // The key must be set before UstawSlownik, which hands it to the loader during preparation.
    s.Klucz = QStringLiteral("PAC_MSC");
    s.TekstSzukania = QStringLiteral("Gdy");  // a search text left from the last use filters the next listing
    s.UstawSlownik(QStringLiteral("Miejscowości"), 6, true, QStringLiteral("Pomorskie"), 0, false);
    EXPECT_EQ(Podpisy(), QStringList({"Gdynia"}));
    // PozycjeGrupy follows the group alone, matched without case, so Gdańsk stays in it although
    // the search for Gdy hides its row.
    EXPECT_EQ(s.PozycjeGrupy, QStringList({"Gdańsk", "Gdynia"}));
}

TEST_F(SlownikTest, WbudowaneWypelnieniaPrzeladowujaFormularz)
{
    s.Klucz = QStringLiteral("SL_X");
    // The callback changes only formularze, the loader's source, so its true result has to bring
    // on a second load before the new entry can be listed. The first load finds nothing under
    // SL_X, which is why two loads are expected.
    s.WbudowaneWypelnienia = [this](mir::SlownikWybor&) {
        formularze[QStringLiteral("SL_X")] = {Wpis("wbudowany", "g")};
        return true;
    };
    s.UstawSlownik(QStringLiteral("X"), 6, true, QString(), 0, false);
    EXPECT_EQ(ladowania[6], 2);
    EXPECT_EQ(Podpisy(), QStringList({"wbudowany"}));
    EXPECT_EQ(s.ListaGrup, QStringList({kWszystkie, "g"}));
}

// ---------------------------------------------------------------------------------------------------------
// Listing and search

struct PrzypadekSzukania {
    const char* opis;
    int rodzaj;
    QString szukaj;
    // True looks for the text anywhere, false only from the start.
    bool zawartosc;
    QStringList wiersze;
};

TEST_F(SlownikTest, ListowaniePoRodzajachISzukanie)
{
    // Kind 1 is searched by procedure code as well as by name, so 89 finds Konsultacja, whose name
    // holds no digits.
    SL_Item konsultacja = Wpis("Konsultacja", "porady");
    konsultacja.kod_procedury = QStringLiteral("89.00");
    SL_Item domowa = Wpis("Wizyta domowa", "porady");
    domowa.kod_procedury = QStringLiteral("K01");
    Wypelnij(SlownikWizyt, {konsultacja, domowa});
    Wypelnij(SlownikZalecen, {Wpis("Dieta lekka"), Wpis("Odpoczynek"), Wpis("Wizyta kontrolna")});
    Wypelnij(SlownikLekow, {Lek("Apap", "20 tabl.", "1x1", ""), Lek("Polopiryna", "10 tabl.", "2x1", "R")});
    Wypelnij(SlownikRozpoznan, {Icd("J06", "Ostre zakażenie górnych dróg oddechowych"), Icd("I10", "Nadciśnienie")});
    formularze[QStringLiteral("PAC_MSC")] = {Wpis("4 Pułk"), Wpis("Łomża"), Wpis("Łódź"), Wpis("Zabrze"),
                                             Wpis("[abc")};
    s.Klucz = QStringLiteral("PAC_MSC");

    // Without the contents option the text found may go on after the mask ends: *ta finds Dieta
    // lekka, and ?dpo finds Odpoczynek. Letter sets ignore case and take in Polish letters, so
    // [a-ż] accepts Ł and Z but neither the digit 4 nor the bracket. Rows keep the order of the
    // cache.
    const QList<PrzypadekSzukania> przypadki = {
        {"kind 1 by procedure code", 1, "89", false, {"Konsultacja"}},
        {"kind 1 prefix does not find inside", 1, "dom", false, {}},
        {"kind 1 contents", 1, "DOM", true, {"Wizyta domowa"}},
        {"kind 3 star", 3, "*ta", false, {"Dieta lekka", "Wizyta kontrolna"}},
        {"kind 3 question mark", 3, "?dpo", false, {"Odpoczynek"}},
        {"kind 4 name only", 4, "pol", false, {"Polopiryna"}},
        {"kind 5 by code", 5, "i1", false, {"I10"}},
        {"kind 5 by name, contents", 5, "ZAKAŻ", true, {"J06"}},
        {"kind 6 Polish letters in another case", 6, "łó*", false, {"Łódź"}},
        {"kind 6 Polish prefix", 6, "ŁO", false, {"Łomża"}},
        {"kind 6 set of letters", 6, "[a-ż]", false, {"Łomża", "Łódź", "Zabrze"}},
        {"kind 6 negated set", 6, "[!a-ż]", false, {"4 Pułk", "[abc"}},
        {"kind 6 unclosed bracket is literal", 6, "[ab", false, {"[abc"}},
        {"empty search lists all", 6, "", false, {"4 Pułk", "Łomża", "Łódź", "Zabrze", "[abc"}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Both search settings go in before UstawSlownik, because preparation already lists with
        // them.
        s.TekstSzukania = p.szukaj;
        s.SzukajWZawartosci = p.zawartosc;
        s.UstawSlownik(QStringLiteral("T"), p.rodzaj, true, QString(), 0, false);
        EXPECT_EQ(Podpisy(), p.wiersze);
    }
}

TEST_F(SlownikTest, TekstyWierszyPoRodzajach)
{
    SL_Item w = Wpis("Konsultacja", "", 7);
    w.kod_procedury = QStringLiteral("89.00");
    w.LiczbaPunktow = 1.5;
    w.cena = 120;
    w.stawkaVat = QStringLiteral("zw");
    w.czas = 30;
    Wypelnij(SlownikWizyt, {w});
    s.UstawSlownik(QStringLiteral("T"), 1, true, QString(), 0, false);
    ASSERT_EQ(s.Wiersze.size(), 1u);
    EXPECT_EQ(s.Wiersze[0].id, 7);
    // The position of a text is its meaning: code, points, price, VAT rate, time. Wybierz reads
    // points, price and time back from places 1, 2 and 4, so a change of order must be made on
    // both sides.
    EXPECT_EQ(s.Wiersze[0].teksty, QStringList({"89.00", "1,5", "120", "zw", "30"}));

    Wypelnij(SlownikRozpoznan, {Icd("I10", "Nadciśnienie")});
    s.UstawSlownik(QStringLiteral("T"), 5, true, QString(), 0, false);
    EXPECT_EQ(s.Wiersze[0].podpis, QStringLiteral("I10"));
    EXPECT_EQ(s.Wiersze[0].teksty, QStringList({"Nadciśnienie"}));
    EXPECT_EQ(s.ListaGrup, QStringList({kWszystkie}));  // no groups are collected for ICD-10
    EXPECT_FALSE(s.PanelPrzyciskowWidoczny);
}

TEST_F(SlownikTest, RozpoznaniaNajwyzej501WierszyIUlubione)
{
    QList<SL_Item> kody;
    for (int i = 0; i < 700; ++i)
        kody << Icd(QStringLiteral("A%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("choroba %1").arg(i));
    Wypelnij(SlownikRozpoznan, kody);
    s.UstawSlownik(QStringLiteral("ICD"), 5, true, QString(), 0, false);
    EXPECT_EQ(s.Wiersze.size(), 501u);
    EXPECT_EQ(s.Wiersze.back().podpis, QStringLiteral("A500"));

    // A650 lies beyond the 501-row limit, so the favourites have to be filtered before the limit
    // counts. Their codes match without case, and the rows come in cache order, not in the order
    // of Ulubione.
    s.Ulubione = {QStringLiteral("A650"), QStringLiteral("a002")};
    s.TylkoUlubione = true;
    s.Szukaj();
    EXPECT_EQ(Podpisy(), QStringList({"A002", "A650"}));
}

TEST_F(SlownikTest, RozpoznaniaZachowujaWyborPrzySzukaniuZaleceniaNie)
{
    Wypelnij(SlownikRozpoznan, {Icd("A01", "Dur"), Icd("B02", "Półpasiec")});
    Wypelnij(SlownikZalecen, {Wpis("Dieta"), Wpis("Spacer")});
    for (int rodzaj : {5, 3}) {
        SCOPED_TRACE(rodzaj);
        s.TekstSzukania.clear();
        s.Wybrane.clear();
        s.UstawSlownik(QStringLiteral("T"), rodzaj, true, QString(), 0, false);
        s.Kliknij(0, false, true);
        ASSERT_EQ(s.Wybrane.size(), 1);
        // The star matches every row, so a lost tick comes from the search itself and not from a
        // row being filtered out.
        s.TekstSzukania = QStringLiteral("*");
        s.Szukaj();
        EXPECT_EQ(s.Wybrane.size(), rodzaj == 5 ? 1 : 0);
        EXPECT_EQ(Zaznaczone().size(), rodzaj == 5 ? 1 : 0);
    }
}

// ---------------------------------------------------------------------------------------------------------
// The mask itself

TEST(MaskaSzukania, Dopasowania)
{
    struct P {
        QString maska, tekst;
        bool wynik;
    };
    // A mask used directly has to cover the whole text, so abc rejects abcd, while the dialog's
    // search accepts a longer text. Ranges are compared without case: [A-C]x takes bX. An opening
    // bracket with no closing one, or with nothing between the two, is an ordinary character.
    const QList<P> przypadki = {
        {"abc", "ABC", true},
        {"abc", "abcd", false},
        {"a*c", "abbbc", true},
        {"a*c", "abbbd", false},
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"*", "", true},
        {"?", "", false},
        {"ż*", "Żółw", true},
        {"[ąę]*", "Ęą", true},
        {"[A-C]x", "bX", true},
        {"[!a-c]x", "bx", false},
        {"[a", "[A", true},      // unclosed bracket: itself
        {"a]", "a]", true},
        {"[]", "[]", true},      // an empty set is no set
        {"**a", "a", true},
        // many stars over a long text that never matches: must return, not backtrack for ever
        {"*a*a*a*a*a*a*a*a*b", QString(4000, QLatin1Char('a')), false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.maska.toStdString() + " / " + p.tekst.left(20).toStdString());
        EXPECT_EQ(mir::MaskaSzukania(p.maska).Pasuje(p.tekst), p.wynik);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Choosing

struct PrzypadekCtrl {
    const char* opis;
    bool selectWithCtrl;
    bool ctrl;
    // Parallel lists: the same index in all four belongs to one drug.
    QStringList wybrane, opakowania, dawkowania, odplatnosci;
};

TEST_F(SlownikTest, KlikanieLekowZCtrl)
{
    // Apap's blank payment level is expected as 100% among the chosen ones, while R and 30% pass
    // unchanged.
    Wypelnij(SlownikLekow, {Lek("Apap", "20 tabl.", "1x1", " "), Lek("Ibuprom", "10 tabl.", "2x1", "R"),
                            Lek("Polopiryna", "30 tabl.", "3x1", "30%")});
    const QList<PrzypadekCtrl> przypadki = {
        {"setting on, no CTRL: each click starts anew", true, false, {"Polopiryna"}, {"30 tabl."}, {"3x1"}, {"30%"}},
        {"setting on, CTRL: all three", true, true, {"Apap", "Ibuprom", "Polopiryna"},
         {"20 tabl.", "10 tabl.", "30 tabl."}, {"1x1", "2x1", "3x1"}, {"100%", "R", "30%"}},
        {"setting off: all three", false, false, {"Apap", "Ibuprom", "Polopiryna"},
         {"20 tabl.", "10 tabl.", "30 tabl."}, {"1x1", "2x1", "3x1"}, {"100%", "R", "30%"}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Preparation drops the drugs chosen in the round before. Were Polopiryna still chosen
        // from the first case, the third click of the second case would unchoose it.
        s.UstawSlownik(QStringLiteral("Leki"), 4, true, QString(), 0, false);
        for (int i = 0; i < 3; ++i)
            s.Kliknij(i, p.ctrl, p.selectWithCtrl);
        EXPECT_EQ(s.Wybrane, p.wybrane);
        EXPECT_EQ(s.WybraneOpakowania, p.opakowania);
        EXPECT_EQ(s.WybraneDawkowania, p.dawkowania);
        EXPECT_EQ(s.WybraneOdplatnosci, p.odplatnosci);
        EXPECT_EQ(Zaznaczone(), p.wybrane);
    }
    // Unchoosing the middle drug takes its own packaging, dosage and payment level with it.
    s.Kliknij(1, true, true);
    // The same index 1 has to leave all four lists, or Polopiryna would take on the packaging and
    // dosage of Ibuprom.
    EXPECT_EQ(s.Wybrane, QStringList({"Apap", "Polopiryna"}));
    EXPECT_EQ(s.WybraneOpakowania, QStringList({"20 tabl.", "30 tabl."}));
    EXPECT_EQ(s.WybraneDawkowania, QStringList({"1x1", "3x1"}));
    EXPECT_EQ(s.WybraneOdplatnosci, QStringList({"100%", "30%"}));
}

TEST_F(SlownikTest, PonownyKlikIInnaWielkoscLiterOdznaczaja)
{
    Wypelnij(SlownikOpisow, {Wpis("bez zmian"), Wpis("BEZ ZMIAN"), Wpis("Inny")});
    s.UstawSlownik(QStringLiteral("Opisy"), 2, true, QString(), 0, false);
    s.Kliknij(2, true, true);
    s.Kliknij(2, true, true);
    EXPECT_EQ(s.Wybrane, QStringList());
    s.Kliknij(0, true, true);
    EXPECT_EQ(Zaznaczone(), QStringList({"bez zmian", "BEZ ZMIAN"}));  // the check goes by caption, without case
    // The other spelling counts as already chosen, so this click takes away bez zmian instead of
    // adding a second entry, and both rows lose their ticks.
    s.Kliknij(1, true, true);
    EXPECT_EQ(s.Wybrane, QStringList());
    EXPECT_EQ(Zaznaczone(), QStringList());
}

TEST_F(SlownikTest, RodzajPierwszyIUtrzymanieNieWybierajaKlikiem)
{
    Wypelnij(SlownikWizyt, {Wpis("Porada")});
    Wypelnij(SlownikOpisow, {Wpis("Opis")});
    // Kind 1 is confirmed from the current row, so a click leaves Wybrane empty even though the
    // dialog offers a choice.
    s.UstawSlownik(QStringLiteral("Wizyty"), 1, true, QString(), 0, false);
    s.Kliknij(0, true, true);
    EXPECT_TRUE(s.Wybrane.isEmpty());
    // Kind 2 would allow ticks, but the false third argument opens the dialog for upkeep, where a
    // click chooses nothing and clearing ticks is not offered.
    s.UstawSlownik(QStringLiteral("Opisy"), 2, false, QString(), 0, false);
    s.Kliknij(0, true, true);
    EXPECT_TRUE(s.Wybrane.isEmpty());
    EXPECT_FALSE(s.UsunZaznaczeniaWidoczne);
}

TEST_F(SlownikTest, JedenWyborPokazujeWybraneIKlikiNicNieZmieniaja)
{
    Wypelnij(SlownikOpisow, {Wpis("Aspiryna"), Wpis("Bandaż"), Wpis("Cisza")});
    // The caller's value goes in before UstawSlownik and survives it in single-choice mode. It
    // ticks Bandaż although the letter case differs, but it does not make that row current, hence
    // -1.
    s.Wybrane = {QStringLiteral("bandaż")};
    s.UstawSlownik(QStringLiteral("Opisy"), 2, true, QString(), 0, true);
    EXPECT_EQ(Zaznaczone(), QStringList({"Bandaż"}));
    EXPECT_EQ(s.BiezacyWiersz, -1);
    for (bool ctrl : {false, true})
        for (int wiersz : {0, 1})
            s.Kliknij(wiersz, ctrl, true);
    EXPECT_EQ(s.Wybrane, QStringList({"bandaż"}));
    EXPECT_EQ(Zaznaczone(), QStringList({"Bandaż"}));
    // A search keeps the caller's value as well.
    s.TekstSzukania = QStringLiteral("c");
    s.Szukaj();
    EXPECT_EQ(s.Wybrane, QStringList({"bandaż"}));
    // The row clicked last is what "Wybierz" confirms.
    s.Kliknij(0, false, true);
    // Row 0 is counted in the searched list, where it is Cisza and no longer Aspiryna. The result
    // comes through WybranaNazwa, while Wybrane keeps the caller's value up to this point.
    ASSERT_TRUE(s.Wybierz());
    EXPECT_EQ(s.WybranaNazwa, QStringLiteral("Cisza"));
}

TEST_F(SlownikTest, ZatwierdzenieRodzajuPierwszegoCzytaTekstyWiersza)
{
    SL_Item w = Wpis("Konsultacja");
    w.kod_procedury = QStringLiteral("89.00");
    w.LiczbaPunktow = 2.25;
    w.cena = 150;
    w.stawkaVat = QStringLiteral("8");
    w.czas = 45;
    Wypelnij(SlownikWizyt, {w});
    s.UstawSlownik(QStringLiteral("Wizyty"), 1, true, QString(), 0, false);
    // No click is needed: preparation leaves row 0 current, and Wybierz fills the results from it.
    ASSERT_TRUE(s.Wybierz());
    EXPECT_EQ(s.WybranaNazwa, QStringLiteral("Konsultacja"));
    EXPECT_EQ(s.WybranaCena, 150);
    EXPECT_EQ(s.WybranyCzas, 45);
    EXPECT_DOUBLE_EQ(s.WybranePunkty, 2.25);
    EXPECT_EQ(s.WybranyKodProcedury, QStringLiteral("89.00"));
    EXPECT_EQ(s.WybranaStawkaVat, QStringLiteral("8"));

    // Texts that are not numbers give 0.
    struct P {
        QString pkt, cena, czas;
    };
    // A text counts only if all of it is a number: 12a gives 0, not 12. The time must be whole, so
    // 3.5 gives 0 as well. The cache entry still holds 150 and 45, so the zeros show that Wybierz
    // reads the row's texts and not the entry.
    for (const P& p : QList<P>{{"x", "12a", ""}, {"", "1e3zł", "pół"}, {"1,2,3", " ", "3.5"}}) {
        s.Wiersze[0].teksty[1] = p.pkt;
        s.Wiersze[0].teksty[2] = p.cena;
        s.Wiersze[0].teksty[4] = p.czas;
        ASSERT_TRUE(s.Wybierz());
        EXPECT_EQ(s.WybranaCena, 0);
        EXPECT_EQ(s.WybranyCzas, 0);
        EXPECT_EQ(s.WybranePunkty, 0);
    }

    // Other kinds: price 0; nothing selected: Cancel.
    Wypelnij(SlownikOpisow, {Wpis("Opis")});
    s.UstawSlownik(QStringLiteral("Opisy"), 2, true, QString(), 0, false);
    ASSERT_TRUE(s.Wybierz());
    EXPECT_EQ(s.WybranaCena, 0);
    EXPECT_EQ(s.WybranyKodProcedury, QString());
    s.BiezacyWiersz = -1;
    EXPECT_FALSE(s.Wybierz());
}

// "Wybierz" with nothing ticked confirms the highlighted row; ticks already made are what it confirms otherwise.
TEST_F(SlownikTest, WybierzBezZaznaczeniaBierzeBiezacyWiersz)
{
    Wypelnij(SlownikOpisow, {Wpis("Aspiryna"), Wpis("Bandaż")});
    Wypelnij(SlownikZalecen, {Wpis("Dieta"), Wpis("Spacer")});
    Wypelnij(SlownikLekow, {Lek("Apap", "10 tabl.", "1x1", ""), Lek("Ibuprom", "20 tabl.", "2x1", "50%")});
    Wypelnij(SlownikRozpoznan, {Icd("J06", "Zakażenie"), Icd("R50", "Gorączka")});
    struct Przypadek {
        const char* opis;
        int rodzaj;
        QStringList zaznaczone;  // ticked before "Wybierz"
        int wiersz;              // the highlighted row
        QStringList wynik;
    };
    // The highlighted row is taken only when no tick holds text. An empty string does not count
    // but stays in the list, so the last case ends with it and Aspiryna. For ICD-10 the chosen
    // text is the code, not the name.
    const Przypadek przypadki[] = {
        {"descriptions, nothing ticked", 2, {}, 1, {"Bandaż"}},
        {"recommendations, nothing ticked", 3, {}, 0, {"Dieta"}},
        {"drugs, nothing ticked", 4, {}, 1, {"Ibuprom"}},
        {"ICD-10, nothing ticked: the code", 5, {}, 1, {"R50"}},
        {"a tick elsewhere is kept as it is", 3, {"Spacer"}, 0, {"Spacer"}},
        {"a blank choice counts as nothing ticked", 2, {""}, 0, {"", "Aspiryna"}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        s.UsunZaznaczenia();
        s.UstawSlownik(QStringLiteral("Słownik"), p.rodzaj, true, QString(), 0, false);
        // The choice and the row are set after UstawSlownik, since preparation picks its own
        // current row.
        s.Wybrane = p.zaznaczone;
        s.BiezacyWiersz = p.wiersz;
        ASSERT_TRUE(s.Wybierz());
        EXPECT_EQ(s.Wybrane, p.wynik);
        EXPECT_TRUE(s.WyborNiepusty());
    }
    // A drug taken this way brings its package, dosage and payment like a tick does.
    s.UsunZaznaczenia();
    s.UstawSlownik(QStringLiteral("Leki"), 4, true, QString(), 0, false);
    s.BiezacyWiersz = 1;
    ASSERT_TRUE(s.Wybierz());
    EXPECT_EQ(s.WybraneOpakowania, QStringList({"20 tabl."}));
    EXPECT_EQ(s.WybraneOdplatnosci, QStringList({"50%"}));
    // Upkeep without "Wybierz" chooses nothing.
    s.UsunZaznaczenia();
    s.UstawSlownik(QStringLiteral("Zalecenia"), 3, false, QString(), 0, false);
    s.BiezacyWiersz = 0;
    // Wybierz still returns true in upkeep mode, but the highlighted Dieta is not taken.
    ASSERT_TRUE(s.Wybierz());
    EXPECT_TRUE(s.Wybrane.isEmpty());
}

TEST_F(SlownikTest, PrawaEdycjiStanowiskaOperatora)
{
    // A typ_sta of 1 makes an operator's station and 0 a doctor's. Both enter the program-wide
    // list, which the fixture empties before and after the test.
    MirStanowisko operatora;
    operatora.IDST = 3;
    operatora.typ_sta = 1;
    MirStanowisko lekarza;
    lekarza.IDST = 4;
    lekarza.typ_sta = 0;
    ListaWszystkichStanowisk.Dodaj(operatora);
    ListaWszystkichStanowisk.Dodaj(lekarza);
    Wypelnij(SlownikWizyt, {Wpis("Porada")});
    struct P {
        const char* opis;
        int idSt;
        bool dozwolona;
        int rodzaj;
        bool prawo;
    };
    // Of these cases one mix takes the right away: kind 1, a known operator's station and
    // EdycjaDozwolona off. Id 99 is not in the list and counts like a doctor's station.
    const QList<P> przypadki = {
        {"operator station sees the price list read-only", 3, false, 1, false},
        {"the station editor allows it", 3, true, 1, true},
        {"doctor's station", 4, false, 1, true},
        {"unknown station", 99, false, 1, true},
        {"other kinds always", 3, false, 2, true},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        s.IdStanowiska = p.idSt;
        s.EdycjaDozwolona = p.dozwolona;
        s.UstawSlownik(QStringLiteral("T"), p.rodzaj, true, QString(), 0, false);
        EXPECT_EQ(s.PrawoEdycji, p.prawo);
        EXPECT_EQ(s.PrzyciskICD9Widoczny, p.prawo);
        // Kind 1 has no ticks to clear, so the edit right alone is not enough here.
        EXPECT_EQ(s.UsunZaznaczeniaWidoczne, p.prawo && p.rodzaj > 1);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Texts

TEST(SlownikTeksty, JednaLiniaWybranychWracaTakaSama)
{
    mir::SlownikWybor s;
    s.Wybrane = {QStringLiteral("Anna Maria"), QStringLiteral("Jan"), QStringLiteral("a,b"),
                 QStringLiteral("z \"cudzysłowem\"")};
    // A space, a comma or a quote puts the text in quotes, with inner quotes doubled, while Jan
    // stays bare. Without the quotes a,b would come back as two entries.
    const QString linia = s.WybraneJakoTekst();
    EXPECT_EQ(linia, QStringLiteral("\"Anna Maria\",Jan,\"a,b\",\"z \"\"cudzysłowem\"\"\""));
    const QStringList przed = s.Wybrane;
    s.Wybrane.clear();
    s.UstawWybraneZTekstu(linia);
    EXPECT_EQ(s.Wybrane, przed);
}

TEST(SlownikTeksty, PolaczWybraneIKody)
{
    struct P {
        QStringList lista;
        QString wybrane, kody;
    };
    // PolaczWybrane skips blank entries and joins the rest with a comma and a space, untrimmed,
    // hence the double comma after okulary. PolaczKody takes what stands before the minus and
    // joins the codes with a slash. An entry with nothing before the minus, or with no minus,
    // gives no code, so only 02 is left of the four.
    const QList<P> przypadki = {
        {{"01.01 -  okulary,", "05.01 -  jazda tylko przy świetle dziennym,"},
         "01.01 -  okulary,, 05.01 -  jazda tylko przy świetle dziennym,", "01.01/05.01"},
        {{"a", " ", "", "b"}, "a, b", ""},
        {{" a "}, " a ", ""},
        {{"-bez kodu", "bez minusa", "  - pusty kod", "02 - dwa"}, "-bez kodu, bez minusa,   - pusty kod, 02 - dwa",
         "02"},
        {{}, "", ""},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.lista.join('|').toStdString());
        EXPECT_EQ(mir::PolaczWybrane(p.lista), p.wybrane);
        EXPECT_EQ(mir::PolaczKody(p.lista), p.kody);
    }
}

TEST(SlownikTeksty, WstawianieDoMemoPrzyKursorze)
{
    struct P {
        const char* opis;
        QString tekst;
        int kursor;
        QString wstawka;
        bool kursorZa;
        QString wynik;
        int nowyKursor;
    };
    // The insertion gets a line of its own, and a break is added only where none stands already.
    // For linia with the caret at 2, the new caret is 2 + 2 for the break + 1 for X + 2 for the
    // second break = 7. Before an existing CR LF no second break is added, so the caret ends right
    // after X, at 1 + 2 + 1 = 4.
    const QList<P> przypadki = {
        {"empty memo", "", 0, "abc", true, "abc", 3},
        {"start of a line", "linia", 0, "X", true, "X\r\nlinia", 3},
        {"middle of a line", "linia", 2, "X", true, "li\r\nX\r\nnia", 7},
        {"end of a line", "linia", 5, "X", true, "linia\r\nX", 8},
        {"right after CR LF", "a\r\nb", 3, "X", true, "a\r\nX\r\nb", 6},
        {"right before CR LF", "a\r\nb", 1, "X", true, "a\r\nX\r\nb", 4},
        {"flag off: the caret stays where the insertion began", "linia", 2, "X", false, "li\r\nX\r\nnia", 2},
        {"the insertion is trimmed", "", 0, " \r\nX\r\n\t", true, "X", 1},
        {"caret beyond the end is taken as the end", "ab", 9, "X", true, "ab\r\nX", 5},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const mir::WstawienieDoMemo w = mir::WstawPrzyKursorze(p.tekst, p.kursor, p.wstawka, p.kursorZa);
        EXPECT_EQ(w.tekst, p.wynik);
        EXPECT_EQ(w.kursor, p.nowyKursor);
    }
}

TEST(SlownikTeksty, PunktyNajkrotszymZapisemZPrzecinkiem)
{
    EXPECT_EQ(mir::TekstPunktow(0), QStringLiteral("0"));
    EXPECT_EQ(mir::TekstPunktow(1.5), QStringLiteral("1,5"));
    // The digits are the fewest that give the same double back, so the rounding error of the sum
    // stays visible.
    EXPECT_EQ(mir::TekstPunktow(0.1 + 0.2), QStringLiteral("0,30000000000000004"));
    // Large values are written out in full, without an exponent.
    EXPECT_EQ(mir::TekstPunktow(12000000), QStringLiteral("12000000"));
}

}  // namespace
