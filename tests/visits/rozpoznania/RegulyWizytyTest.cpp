// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
// The visit window's rights per work station, the splitter's arithmetic and the points a save posts.
#include "visits/RegulyWizyty.h"

#include <gtest/gtest.h>

namespace {

// The flags are filled by position. The leading true sets an operator's station apart from Lekarz,
// where all four are false.
StanowiskoPraw Operator(bool p2, bool p3, bool p5) { return {true, p2, p3, p5}; }
StanowiskoPraw Lekarz() { return {false, false, false, false}; }

// One row of the rights table. An empty optional means that no station was found, and oczekiwane
// is filled by position, so its values must follow the order listed beside it.
struct PrzypadekPraw {
    const char* opis;
    bool tylkoDoOdczytu;
    std::optional<StanowiskoPraw> wizyty, uzytkownika;
    PrawaWizyty oczekiwane;  // Dokumentacja, Laboratorium, Zabiegi, MedyczneWidoczne, RachunekWidoczny, Edycja
};

TEST(PrawaWizyty, TabelaStanowisk)
{
    const std::optional<StanowiskoPraw> brak;
    // The read-only rows show single rights at work: P3 opens Dokumentacja and P2 opens
    // Laboratorium, while P5 opens RachunekWidoczny. Edit mode by itself opens Dokumentacja and
    // Laboratorium, even for an operator with no rights. A doctor's Zabiegi, MedyczneWidoczne and
    // RachunekWidoczny hold in both modes.
    const PrzypadekPraw przypadki[] = {
        {"operator P2 P3 P5, tylko do odczytu", true, Operator(true, true, true), brak,
         {true, true, false, false, true, false}},
        {"lekarz, tylko do odczytu", true, Lekarz(), brak, {false, false, true, true, true, false}},
        {"lekarz, edycja", false, Lekarz(), brak, {true, true, true, true, true, true}},
        {"operator bez praw, edycja", false, Operator(false, false, false), brak,
         {true, true, false, false, false, true}},
        {"operator bez praw, tylko do odczytu", true, Operator(false, false, false), brak,
         {false, false, false, false, false, false}},
        {"operator P3, tylko do odczytu", true, Operator(false, true, false), brak,
         {true, false, false, false, false, false}},
        {"operator P2, tylko do odczytu", true, Operator(true, false, false), brak,
         {false, true, false, false, false, false}},
        {"operator P5, edycja", false, Operator(false, false, true), brak, {true, true, false, false, true, true}},
        // The visit's station decides over the user's.
        {"wizyta lekarza, użytkownik operator", false, Lekarz(), Operator(false, false, false),
         {true, true, true, true, true, true}},
        // A removed station: the user's station decides.
        {"brak stanowiska wizyty, użytkownik operator", false, brak, Operator(false, false, false),
         {true, true, false, false, false, true}},
        {"brak stanowiska wizyty, użytkownik lekarz", true, brak, Lekarz(), {false, false, true, true, true, false}},
        // Neither found: nothing medical, no bill.
        {"brak obu stanowisk, edycja", false, brak, brak, {true, true, true, false, false, true}},
        {"brak obu stanowisk, tylko do odczytu", true, brak, brak, {false, false, false, false, false, false}},
    };
    for (const PrzypadekPraw& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const PrawaWizyty w = WyliczPrawaWizyty(p.tylkoDoOdczytu, p.wizyty, p.uzytkownika);
        EXPECT_EQ(w.Dokumentacja, p.oczekiwane.Dokumentacja);
        EXPECT_EQ(w.Laboratorium, p.oczekiwane.Laboratorium);
        EXPECT_EQ(w.Zabiegi, p.oczekiwane.Zabiegi);
        EXPECT_EQ(w.MedyczneWidoczne, p.oczekiwane.MedyczneWidoczne);
        EXPECT_EQ(w.RachunekWidoczny, p.oczekiwane.RachunekWidoczny);
        EXPECT_EQ(w.EdycjaRozpoznan, p.oczekiwane.EdycjaRozpoznan);
    }
}

TEST(PrawaWizyty, SplitterOddajePrawemuPaneluResztęOkna)
{
    // 21 comes off along with the third argument: 1000 - 600 - 21 = 379. A result under 200 is
    // replaced by 100, so 779 still gives 200, while 780 would give 199 and so gives 100.
    EXPECT_EQ(SzerokoscPaneluPrawego(1000, 7, 600), 379);
    EXPECT_EQ(SzerokoscPaneluPrawego(1000, 7, 800), 100);  // 179 is below 200
    EXPECT_EQ(SzerokoscPaneluPrawego(1000, 7, 779), 200);
    EXPECT_EQ(SzerokoscPaneluPrawego(1000, 7, 780), 100);
}

TEST(PrawaWizyty, PunktyDoZaksiegowaniaToZmianaCalychPunktow)
{
    // The field is cut towards zero before the posted points are taken off: 10.9 posts 10, -2.7
    // posts -2 and 0.5 posts nothing. With 15 already posted, a field of 10 gives -5, which takes
    // the surplus back.
    struct {
        double pole;
        int zaksiegowane, oczekiwane;
    } const przypadki[] = {
        {10, 0, 10}, {10, 10, 0}, {15, 10, 5}, {10, 15, -5}, {-5, 0, -5}, {10.9, 0, 10}, {-2.7, 0, -2}, {0.5, 0, 0},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(PunktyDoZaksiegowania(p.pole, p.zaksiegowane), p.oczekiwane) << p.pole << " " << p.zaksiegowane;
}

TEST(RozpoznaniaWizyty, OdmowyZmianWiersza)
{
    using Z = ZmianaRozpoznania;
    // The loop passes 5 as the open visit, so only tej and wycofany belong to it. Statuses 3 and
    // 10 both bar a row from being copied.
    const WierszZM tej{5, 0, QString()}, innej{4, 1, QStringLiteral("ref")}, wycofany{5, 3, QStringLiteral("ref")},
        usuniety{4, 10, QStringLiteral("ref")};
    // An empty message allows the change. Where two refusals apply, their order matters: editing a
    // row of visit 4 while the open visit is deleted reports the deleted visit, not the foreign
    // row. Copying a row of visit 4 is allowed, unlike editing or deleting it.
    const struct {
        Z zmiana;
        WierszZM wiersz;
        bool wizytaUsunieta;
        const char* odmowa;
    } przypadki[] = {
        {Z::Usun, tej, false, ""},
        {Z::Usun, innej, false, "Nie można usunąć danych wprowadzonych podczas innej wizyty!"},
        {Z::Usun, tej, true, "Nie można usunąć rozpoznania z usuniętej wizyty!"},
        {Z::Edytuj, tej, false, ""},
        {Z::Edytuj, innej, true, "Nie można modyfikować rozpoznania z usuniętej wizyty!"},
        {Z::Edytuj, innej, false, "Nie można edytować rozpoznania wprowadzonego podczas innej wizyty!"},
        {Z::Edytuj, wycofany, false, "Nie można edytować usuniętego rozpoznania!"},
        {Z::Kopiuj, innej, false, ""},
        {Z::Kopiuj, wycofany, false, "Nie można kopiować usuniętego rozpoznania!"},
        {Z::Kopiuj, usuniety, false, "Nie można kopiować usuniętego rozpoznania!"},
        {Z::Kopiuj, innej, true, "Nie można dodać rozpoznania do usuniętej wizyty!"},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(OdmowaZmianyRozpoznania(p.zmiana, p.wiersz, 5, p.wizytaUsunieta), QString::fromUtf8(p.odmowa))
            << static_cast<int>(p.zmiana) << " wizyta " << p.wiersz.IdWizyty << " status " << p.wiersz.Status;
}

TEST(RozpoznaniaWizyty, ZgloszonyWierszJestWycofywanyNieUsuwany)
{
    // Status 0 without a reference is deleted outright and keeps 0 after an edit. A row with
    // status 1 and a reference is only marked for withdrawal, and an edit moves it to 2, where a
    // further edit leaves it.
    const struct {
        WierszZM w;
        SkutekUsuniecia usuniecie;
        int poEdycji;
    } przypadki[] = {
        {{5, 0, QString()}, SkutekUsuniecia::Usun, 0},
        {{5, 1, QStringLiteral("ref")}, SkutekUsuniecia::OznaczDoWycofania, 2},
        {{5, 2, QStringLiteral("ref")}, SkutekUsuniecia::OznaczDoWycofania, 2},
    };
    for (const auto& p : przypadki) {
        EXPECT_EQ(UsuniecieWiersza(p.w), p.usuniecie) << p.w.Status;
        EXPECT_EQ(StatusPoEdycji(p.w), p.poEdycji) << p.w.Status;
    }
}

TEST(RozpoznaniaWizyty, WygladWiersza)
{
    // Bold marks a row whose visit id equals the open visit's, except that -1 against -1 stays
    // plain. Red goes with statuses 3 and 10, but only 10 hides the row.
    const struct {
        WierszZM w;
        int idWizyty;
        bool widoczny, pogrubiony, czerwony;
    } przypadki[] = {
        {{5, 0, {}}, 5, true, true, false},   {{4, 1, {}}, 5, true, false, false},
        {{5, 3, {}}, 5, true, true, true},    {{4, 10, {}}, 5, false, false, true},
        {{-1, 0, {}}, -1, true, false, false},  // a visit never saved
    };
    for (const auto& p : przypadki) {
        const WygladWiersza g = WygladWierszaZM(p.w, p.idWizyty);
        EXPECT_EQ(g.Widoczny, p.widoczny) << p.w.Status;
        EXPECT_EQ(g.Pogrubiony, p.pogrubiony) << p.w.Status;
        EXPECT_EQ(g.Czerwony, p.czerwony) << p.w.Status;
    }
    EXPECT_EQ(RodzajNowychRozpoznan(0), 1001);
    EXPECT_EQ(RodzajNowychRozpoznan(2), 1000);
}

}  // namespace
