/*
 * Checks how the settings used at launch are made from the rows of GRUPY: first the table of known
 * KODs with their defaults, then CzytajWartosciProgramu, which turns the stored texts into typed
 * fields. The tests insert raw rows with SQL, read the whole structure and look at its fields, so
 * nulls and repeated KODs can be tried too. Values that are missing, empty or unusable as numbers
 * are expected to give a default and not an error.
 */
#include <QtCore/QSet>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

#include "BazaTestowa.h"
#include "data/stanowiska/WartosciBazy.h"
#include "shell/WartosciProgramu.h"

using namespace stanowiska_test;

namespace {

class WartosciProgramuTest : public BazaTestowa {
protected:
    // Adds a row and replaces nothing. For a KOD already present the older row would still be the
    // one read, so callers clear the table first.
    void Zapisz(int kod, const QString& wartosc)
    {
        // A failed ASSERT in a helper leaves only the helper; the test that called it goes on.
        ASSERT_TRUE(db.Exec(QStringLiteral("insert into GRUPY (KOD, WARTOSC) values (?, ?)"), {kod, wartosc}));
    }
};

}  // namespace

TEST(TabelaWartosci, KazdyKodRazZDomyslnymi)
{
    QSet<int> kody;
    // The lowest int lets the first entry, -100, pass the strict comparison below.
    int poprzedni = INT32_MIN;
    for (const OpisWartosci& o : TabelaWartosci()) {
        EXPECT_FALSE(kody.contains(o.kod)) << o.kod;
        EXPECT_GT(o.kod, poprzedni) << "ascending order";
        poprzedni = o.kod;
        kody.insert(o.kod);
        EXPECT_STRNE(o.znaczenie, "") << o.kod;
        EXPECT_STRNE(o.czyta, "") << o.kod;
    }
    for (int kod : {-100, 200, 210, 220, 227, 230, 231, 240, 250, 260, 270, 271, 272, 280, 290, 300, 310, 320, 410, 411, 420,
                    440, 500, 510, 600, 610, 620, 622, 623, 630, 700, 710, 1000, 1005, 1010})
        EXPECT_TRUE(kody.contains(kod)) << kod;
    // The list above names 35 of the 49 entries, so adding a KOD to the table means changing this
    // number too.
    EXPECT_EQ(kody.size(), 49);
    // 999 is not in the table: its default is an empty string, and the lookup of its description
    // gives nullptr, which callers have to expect.
    const struct { int kod; const char* domyslna; } domyslne[] = {
        {700, "T"}, {710, "T"}, {630, "1"}, {622, "0"}, {623, "0"}, {1000, "0"}, {200, ""}, {280, ""}, {999, ""},
    };
    for (const auto& d : domyslne)
        EXPECT_EQ(DomyslnaWartosc(d.kod), QString::fromLatin1(d.domyslna)) << d.kod;
    EXPECT_EQ(ZnajdzOpisWartosci(999), nullptr);
}

TEST_F(WartosciProgramuTest, PustaBazaDajeDomyslne)
{
    const WartosciProgramu w = CzytajWartosciProgramu(db);
    EXPECT_EQ(w.TylkoWizytyGrupy, "");
    EXPECT_EQ(w.EdycjaDanychPoprzednichWizyt, "");
    // The list has eight entries even when none of them is stored, so an index from 0 to 7 can be
    // used on it.
    EXPECT_EQ(w.DaneGabinetu, QStringList(8, QString()));
    EXPECT_TRUE(w.PoziomyRabatu.isEmpty());
    EXPECT_FALSE(w.BlokadaEdycjiWizyty);
    EXPECT_FALSE(w.SlownikiNaStanowisko);
    EXPECT_TRUE(w.AktualizujStatusRezerwacji);  // 700 and 710 default to on
    EXPECT_TRUE(w.UsuwanieZalacznikow);
    EXPECT_FALSE(w.NazwaWizytyTylkoZeSlownika);
    EXPECT_TRUE(w.EdycjaJednostkiKierujacej);   // 411 missing: editable
    EXPECT_FALSE(w.RejestracjaBezLogowania);
    EXPECT_FALSE(w.PeselMozeSiePowtarzac);
    // The table's default for 280 is an empty text, so this 1 comes from the reading code. The 1
    // in the next check agrees with the table's default for 630.
    EXPECT_EQ(w.LiczbaPunktow, 1);
    EXPECT_EQ(w.PodpisBiometryczny, 1);
    EXPECT_EQ(w.SignOnTabX, 0);
    EXPECT_EQ(w.SignOnTabY, 0);

    // A database the read cannot work on gives the defaults too.
    ASSERT_TRUE(db.Exec(QStringLiteral("drop table GRUPY")));
    const WartosciProgramu z = CzytajWartosciProgramu(db);
    EXPECT_TRUE(z.AktualizujStatusRezerwacji);
    EXPECT_EQ(z.LiczbaPunktow, 1);
    EXPECT_EQ(z.PodpisBiometryczny, 1);
}

TEST_F(WartosciProgramuTest, DziwneWartosci)
{
    // Each case: one stored value (or an empty one) and what the launch makes of it.
    struct Przypadek {
        int kod;
        const char* zapis;
        // Looks at the one field that the KOD feeds, so cases of different KODs can be checked on
        // the same structure.
        std::function<bool(const WartosciProgramu&)> sprawdz;
    };
    // Number fields differ in strictness: 280 takes leading digits, so "12zł" gives 12, and
    // refuses 0, while "1.5" under 622 gives the default 0. 99999999999 does not fit an int and
    // gives 0 as well. The lines of 290 may end in "\n" or "\r\n", and the last line end adds no
    // empty entry.
    const Przypadek tabela[] = {
        {280, "abc", [](const auto& w) { return w.LiczbaPunktow == 1; }},
        {280, "0", [](const auto& w) { return w.LiczbaPunktow == 1; }},
        {280, "", [](const auto& w) { return w.LiczbaPunktow == 1; }},
        {280, "5", [](const auto& w) { return w.LiczbaPunktow == 5; }},
        {280, "12zł", [](const auto& w) { return w.LiczbaPunktow == 12; }},  // the digits before the rest
        {630, "x", [](const auto& w) { return w.PodpisBiometryczny == 1; }}, // not a number: the default
        {630, "", [](const auto& w) { return w.PodpisBiometryczny == 1; }},
        {630, "2", [](const auto& w) { return w.PodpisBiometryczny == 2; }},
        {630, "0", [](const auto& w) { return w.PodpisBiometryczny == 0; }},
        {622, "1.5", [](const auto& w) { return w.SignOnTabX == 0; }},
        {622, "-15", [](const auto& w) { return w.SignOnTabX == -15; }},
        {623, "99999999999", [](const auto& w) { return w.SignOnTabY == 0; }},
        {623, " 7", [](const auto& w) { return w.SignOnTabY == 7; }},
        {700, "", [](const auto& w) { return w.AktualizujStatusRezerwacji; }},  // empty counts as never written
        {700, "N", [](const auto& w) { return !w.AktualizujStatusRezerwacji; }},
        {710, "t", [](const auto& w) { return !w.UsuwanieZalacznikow; }},       // flags compare exactly
        {411, "T", [](const auto& w) { return !w.EdycjaJednostkiKierujacej; }},
        {411, "N", [](const auto& w) { return w.EdycjaJednostkiKierujacej; }},
        {300, "T", [](const auto& w) { return w.BlokadaEdycjiWizyty; }},
        {310, "TAK", [](const auto& w) { return !w.SlownikiNaStanowisko; }},
        {440, "T", [](const auto& w) { return w.PeselMozeSiePowtarzac; }},
        {420, "T", [](const auto& w) { return w.RejestracjaBezLogowania; }},
        {410, "T", [](const auto& w) { return w.NazwaWizytyTylkoZeSlownika; }},
        {200, "T", [](const auto& w) { return w.TylkoWizytyGrupy == "T"; }},
        {210, "N", [](const auto& w) { return w.EdycjaDanychPoprzednichWizyt == "N"; }},
        {600, "  https://podpis.example \t", [](const auto& w) { return w.SignSerwer == "https://podpis.example"; }},
        {290, "1=100\r\n2=250\r\n", [](const auto& w) { return w.PoziomyRabatu == QStringList({"1=100", "2=250"}); }},
        {290, "1=100\n3=500", [](const auto& w) { return w.PoziomyRabatu == QStringList({"1=100", "3=500"}); }},
        {222, "Łódź", [](const auto& w) { return w.DaneGabinetu.value(2) == QStringLiteral("Łódź"); }},
    };
    // Cases of different KODs share one round, so that the file is written a few times only.
    QList<QList<const Przypadek*>> rundy;
    for (const auto& p : tabela) {
        // Puts the case in the first round that has no case of its KOD. The KOD with the most
        // cases sets the number of rounds: 280 has five, so there are five rounds. The pointers
        // refer to tabela, which outlives them.
        auto runda = std::find_if(rundy.begin(), rundy.end(), [&](const QList<const Przypadek*>& r) {
            return std::none_of(r.begin(), r.end(), [&](const Przypadek* q) { return q->kod == p.kod; });
        });
        if (runda == rundy.end())
            rundy.append({&p});
        else
            runda->append(&p);
    }
    for (const auto& runda : rundy) {
        // One transaction for the whole round, so its rows reach the file in a single write.
        ASSERT_TRUE(db.Begin());
        // Rows of the previous round must go first, or they would be read in place of the new
        // ones; the row -100 stays.
        ASSERT_TRUE(db.Exec(QStringLiteral("delete from GRUPY where KOD<>-100")));
        for (const Przypadek* p : runda)
            Zapisz(p->kod, QString::fromUtf8(p->zapis));
        ASSERT_TRUE(db.Commit());
        const WartosciProgramu w = CzytajWartosciProgramu(db);
        for (const Przypadek* p : runda)
            EXPECT_TRUE(p->sprawdz(w)) << p->kod << " = '" << p->zapis << "'";
    }
}

TEST_F(WartosciProgramuTest, PierwszyWierszKoduILoginJakoZapas)
{
    // For 300 the first row wins together with its LOGIN: its WARTOSC is null, so "T" is read
    // although the second row has a filled WARTOSC. For 280 the result is 7, not 9.
    ASSERT_TRUE(db.Exec(QStringLiteral("insert into GRUPY (KOD, LOGIN, WARTOSC) values (300, 'T', null), "
                                       "(300, 'N', 'N'), (280, null, '7'), (280, null, '9')")));
    const WartosciProgramu w = CzytajWartosciProgramu(db);
    EXPECT_TRUE(w.BlokadaEdycjiWizyty);
    EXPECT_EQ(w.LiczbaPunktow, 7);
}
