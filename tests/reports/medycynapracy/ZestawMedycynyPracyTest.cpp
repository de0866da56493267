// The occupational-medicine kit: the style chooser, the place-and-date text, the recurring blocks as
// their dumps, the fixed legal texts against a transcription of the forms, and the registration.
#include "reports/RaportyTestPomoc.h"

#include "reports/RaportyBadan.h"
#include "reports/ZestawMedycynyPracy.h"

#include "data/stanowiska/Stanowiska.h"

#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QTextTable>

#include <gtest/gtest.h>

namespace raporty_test {
namespace {

using mir::raporty::Kawalek;
using wspolne::kNowaStrona;

// WybierzStyl is a plain choice: the second argument when the condition holds, otherwise the
// third. StylAlternatywy takes no such fallback and works it out from the style itself, which is
// what the table below pins down.
TEST(ZestawMedycynyPracy, WybierzStylIAlternatywy)
{
    EXPECT_EQ(mir::raporty::WybierzStyl(true, 18, 0), 18);
    EXPECT_EQ(mir::raporty::WybierzStyl(false, 18, 0), 0);
    EXPECT_EQ(mir::raporty::WybierzStyl(true, 27, 26), 27);
    EXPECT_EQ(mir::raporty::WybierzStyl(false, 27, 26), 26);
    // The chosen alternative keeps its style; the others are struck, or plain beside an underlined one.
    const struct {
        bool wybrana;
        int styl, oczekiwany;
    } przypadki[] = {{true, 14, 14}, {false, 14, 26}, {true, 0, 0}, {false, 0, 26},
                     {true, 27, 27}, {false, 27, 26}, {true, 18, 18}, {false, 18, 0}};
    // An alternative that is not chosen gives 26 for the styles 14, 0 and 27, but 0 for 18, so of
    // the four styles tried here 18 is the one whose rivals stay unstruck. The values streamed
    // after the check name the failing row.
    for (const auto& p : przypadki)
        EXPECT_EQ(mir::raporty::StylAlternatywy(p.wybrana, p.styl), p.oczekiwany) << p.wybrana << " " << p.styl;
}

// Takes the program-wide default locality out of play, so that the texts do not depend on what was
// set before the test. The old value is put back afterwards, because the global outlives the form
// under test.
class Zestaw : public FormaRaportu {
protected:
    void SetUp() override
    {
        // The base set-up runs first, and TearDown goes the other way round: the global is
        // restored before the base takes its own things down.
        FormaRaportu::SetUp();
        staraMiejscowosc = DomyslnaMiejscowosc;
        DomyslnaMiejscowosc.clear();
    }
    void TearDown() override
    {
        DomyslnaMiejscowosc = staraMiejscowosc;
        FormaRaportu::TearDown();
    }
    QString staraMiejscowosc;
};

// The locality is looked up in order: the station's own, then DomyslnaMiejscowosc, then a prompt
// to fill it in. The steps add a better source one after another, so moving one of them changes
// what the later checks must expect.
TEST_F(Zestaw, MiejsceIDataStanowiska)
{
    const QDate dzien(2026, 12, 14);
    // Neither a station locality nor a program-wide one: the prompt to fill one in heads the text.
    forma->UstawStanowisko(7);
    // The prompt is followed by a space before the comma, while a real locality has the comma
    // directly after it. The date is day, month, year with leading zeros, so 5 January 2027
    // becomes 05-01-2027 further down.
    EXPECT_EQ(mir::raporty::MiejsceIDataDnia(*forma, dzien),
              QStringLiteral("[Wypełnij pole domyślna miejscowość w ustawieniach programu] , dnia 14-12-2026 r."));
    // No day is passed here, so the test has no fixed date to expect and compares just the head of
    // the text.
    EXPECT_TRUE(mir::raporty::MiejsceIDataDnia(*forma).startsWith(ListaWszystkichStanowisk.Miejscowosc(7)));

    DomyslnaMiejscowosc = QStringLiteral("Łódź");
    EXPECT_EQ(mir::raporty::MiejsceIDataDnia(*forma, dzien), QStringLiteral("Łódź, dnia 14-12-2026 r."));
    // Once station 7 has a record with a locality, Gdańsk wins over the Łódź that still stands in
    // the global.
    MirStanowisko st;
    st.IDST = 7;
    st.msc = QStringLiteral("Gdańsk");
    ListaWszystkichStanowisk.Dodaj(st);
    EXPECT_EQ(mir::raporty::MiejsceIDataDnia(*forma, QDate(2027, 1, 5)), QStringLiteral("Gdańsk, dnia 05-01-2027 r."));
    // Another station of the form: its own (here none), not the one printed last.
    forma->UstawStanowisko(8);
    EXPECT_EQ(mir::raporty::MiejsceIDataDnia(*forma, dzien), QStringLiteral("Łódź, dnia 14-12-2026 r."));
}

// Adds the blocks one after another to an empty document and compares the whole with a dump
// written by hand. The dump follows the order of the calls, so the two must be changed together.
// The number after ¶ is the paragraph style, the next one the text style, and a bar parts the
// paragraphs of a cell.
TEST_F(Zestaw, BlokiJakoZrzuty)
{
    PustyDokument();
    TFormCreateWydruk& f = *forma;
    // The 2 gives two blank paragraphs and the 5 a row of five dots, with the caption lines under
    // it, all in style 17. The 300 is the width of the first column; the second has none and is
    // dumped as a dash.
    mir::raporty::DodajPieczec(f, 2, 5, {QStringLiteral("(pieczęć)"), QStringLiteral("REGON")}, 300);
    // A last value of -1 writes into the paragraph the cell already has, so "a" stands there. A
    // value of 1 opens a new paragraph of that style, which leaves the first one of the right-hand
    // cell empty. A negative width is a percentage: 300 and -40 are dumped as "300 40%".
    QTextTable* podpis = mir::raporty::DodajTabeleDwuKomorek(
        &f.RichViewEdit1, {{QStringLiteral("a"), 0, -1}, {QStringLiteral("b"), 3, 1}},
        {{QStringLiteral("    "), 15, 1}, {QStringLiteral("(podpis)"), 3, 1}}, 300, -40);
    ASSERT_NE(podpis, nullptr);
    QTextTable* pole = TFormCreateWydruk::DodajTabele(&f.RichViewEdit1, 2, 1);
    mir::raporty::BezKrawedzi(pole);
    // The edge goes on after BezKrawedzi, so that the clearing cannot touch it. It shows as the G
    // in the mask of cell [1,0], while cell [0,0] keeps four dashes.
    mir::raporty::KropkowanaGora(pole, 1, 0);
    TFormCreateWydruk::UstawSzerokoscKolumny(pole, 0, -100);
    // The instruction page begins with a page break and an empty paragraph in style 12, the last
    // argument. The text is then split at its line ends, and the empty middle line survives as a
    // paragraph of its own.
    mir::raporty::DodajStronePouczenia(f, QStringLiteral("Pouczenie:\n\nx"), 12);
    const QStringList oczekiwane{
        QStringLiteral("tabela 2×2 szer 300 -"),
        QStringLiteral("[0,0] ---- ¶0 0\"\" | ¶1 17\"\" | ¶1 17\"\" | ¶1 17\".....\" | ¶1 17\"(pieczęć)\" | ¶1 17\"REGON\""),
        QStringLiteral("[0,1] ---- ¶0 0\"\""),
        QStringLiteral("[1,0] ---- wys 50 ¶0 0\"\""),
        QStringLiteral("[1,1] ---- ¶0 0\"\""),
        QStringLiteral("tabela 1×2 szer 300 40%"),
        QStringLiteral("[0,0] .... ¶0 0\"a\" | ¶1 3\"b\""),
        QStringLiteral("[0,1] .... ¶0 0\"\" | ¶1 15\"    \" | ¶1 3\"(podpis)\""),
        QStringLiteral("tabela 2×1 szer 100% kropki"),
        QStringLiteral("[0,0] ---- ¶0 0\"\""),
        QStringLiteral("[1,0] G--- ¶0 0\"\""),
        kNowaStrona,
        QStringLiteral("¶1 12\"\""),
        QStringLiteral("¶7 0\"Pouczenie:\""),
        QStringLiteral("¶7 0\"\""),
        QStringLiteral("¶7 0\"x\""),
    };
    EXPECT_EQ(Zrzut(), oczekiwane) << Roznica(oczekiwane, Zrzut());

    // Laid out: the dotted edge and the stamp area's height hold on paper, the per-cent width too.
    mir::raporty::ZakonczDokumentMedycynyPracy(f);
    // The format is read from the table again after the document is finished, so a finishing step
    // that reset it would show here. A dotted style of zero width would draw nothing, hence the
    // check of the width as well.
    const QTextTableCellFormat gora = pole->cellAt(1, 0).format().toTableCellFormat();
    EXPECT_EQ(gora.topBorderStyle(), QTextFrameFormat::BorderStyle_Dotted);
    EXPECT_GT(gora.topBorder(), 0);
    QAbstractTextDocumentLayout* uklad = f.RichViewEdit1.documentLayout();
    QTextTable* pieczec = pomoc::Tabele(f.RichViewEdit1).front();
    // The floor is 50 for the set height of the lower row plus at least 8 for each of the five
    // style-17 paragraphs above it (two blank, the dots, two captions), which makes 90.
    EXPECT_GE(uklad->frameBoundingRect(pieczec).height(), 50 + 5 * 8);
}

// The fixed texts, transcribed from the printed forms line by line, independently of the resource.
const char* const kOLNeg[] = {
    "Pouczenie:",
    "",
    "1.***) Osoba badana lub pracodawca może w terminie 7 dni od dnia otrzymania orzeczenia lekarskiego wnieść "
    "odwołanie wraz z jego uzasadnieniem za pośrednictwem lekarza, który je wydał, do jednego",
    "z podmiotów odwoławczych, którymi są:",
    "",
    "a) wojewódzkie ośrodki medycyny pracy właściwe ze względu na miejsce świadczenia pracy lub siedzibę jednostki "
    "organizacyjnej, w której jest zatrudniony pracownik;",
    "b) instytuty badawcze w dziedzinie medycyny pracy lub Uniwersyteckie Centrum Medycyny Morskiej i Tropikalnej w "
    "Gdyni, w przypadku orzeczenia lekarskiego wydanego przez lekarza zatrudnionego w wojewódzkim ośrodku medycyny "
    "pracy;",
    "c) Centrum Naukowe Medycyny Kolejowej, w przypadku orzeczenia lekarskiego wydanego przez Kolejowy Zakład "
    "Medycyny Pracy;",
    "d) podmioty lecznicze utworzone i wyznaczone przez Ministra Obrony Narodowej.",
    "",
    "2. Orzeczenie lekarskie wydane w trybie odwołania jest ostateczne.",
    "",
    "3. Orzeczenie lekarskie jest wydawane w dwóch egzemplarzach, z których jeden otrzymuje osoba badana, a drugi "
    "pracodawca.",
    "",
    "Symbole rodzaju orzeczenia:",
    "31 - niezdolny do wykonywania dotychczasowej pracy ze względu na szkodliwy wpływ wykonywanej pracy na zdrowie",
    "33 - niezdolny do wykonywania dotychczasowej pracy ze względu na zagrożenie zdrowia młodocianego",
    "34 - niezdolny do wykonywania dotychczasowej pracy ze względu na podejrzenie powstania choroby zawodowej",
    "35 - niezdolny do wykonywania dotychczasowej pracy ze względu na chorobę zawodową lub skutki wypadku przy pracy",
    "",
    "Objaśnienia:",
    "*)   Niepotrzebne skreślić.",
    "**)  W przypadku osoby nieposiadającej numeru PESEL - seria, numer i nazwa dokumentu potwierdzającego "
    "tożsamość.",
    "***) Skreślić w przypadku orzeczenia lekarskiego wydanego w trybie odwoławczym.",
    "",
    "",
};

const char* const kBOKoniec[] = {
    "",
    "",
    "Symbole rodzaju orzeczenia:",
    "21 - wobec braku przeciwwskazań zdrowotnych zdolny do wykonywania pracy na wskazanym (dotychczasowym) "
    "stanowisku pracy",
    "22 - wobec przeciwwskazań zdrowotnych niezdolny do wykonywania pracy na wskazanym (dotychczasowym) stanowisku "
    "pracy",
    "23 - wobec przeciwwskazań zdrowotnych utracił zdolność do wykonywania dotychczasowej pracy",
    "",
};

// Some sentences break in the middle, as after "zdrowia" in point d), and the break is part of the
// expected text: joining such lines would change the count of 22.
const char* const kSkierowanie[] = {
    "Objaśnienia:",
    "",
    "*) - Niepotrzebne skreślić.",
    "**) - W przypadku osoby, której nie nadano numeru PESEL - seria, numer i nazwa dokumentu stwierdzającego "
    "tożsamość, a w przypadku osoby przyjmowanej do pracy - data urodzenia.",
    "***) - Opisać: rodzaj pracy, podstawowe czynności, sposób i czas ich wykonywania.",
    "",
    "",
    "****) - Opis warunków pracy uwzględniający w szczególności przepisy:",
    "1) wydane na podstawie:",
    "a)  art. 222 § 3 ustawy z dnia 26 czerwca 1974 r. - Kodeks pracy dotyczące wykazu substancji chemicznych, ich "
    "mieszanin, czynników lub procesów technologicznych o działaniu rakotwórczym lub mutagennym,",
    "b)  art. 2221 § 3 ustawy z dnia 26 czerwca 1974 r. - Kodeks pracy dotyczące wykazu szkodliwych czynników "
    "biologicznych,",
    "c)  art. 227 § 2 ustawy z dnia 26 czerwca 1974 r. - Kodeks pracy dotyczące badań i pomiarów czynników "
    "szkodliwych dla zdrowia,",
    "d)  art. 228 § 3 ustawy z dnia 26 czerwca 1974 r. - Kodeks pracy dotyczące wykazu najwyższych dopuszczalnych "
    "stężeń i natężeń czynników szkodliwych dla zdrowia",
    "w środowisku pracy,",
    "e)  art. 25 pkt 1 ustawy z dnia 29 listopada 2000 r. - Prawo atomowe (Dz. U. z 2014 r. poz. 1512) dotyczące "
    "dawek granicznych promieniowania jonizującego;",
    "",
    "2) załącznika nr 1 do rozporządzenia Ministra Zdrowia i Opieki Społecznej z dnia 30 maja 1996 r.",
    "w sprawie przeprowadzania badań lekarskich pracowników, zakresu profilaktycznej opieki zdrowotnej nad "
    "pracownikami oraz orzeczeń lekarskich wydawanych do celów przewidzianych",
    "w Kodeksie pracy (Dz. U. Nr 69, poz. 332, z późn. zm.)",
    "",
    "",
    "Skierowanie na badania lekarskie jest wydawane w dwóch egzemplarzach, z których jeden otrzymuje osoba "
    "kierowana na badania.",
};

// Taking the array by reference lets the compiler deduce its length, so no count has to be kept
// beside the tables.
template <size_t N>
QStringList Linie(const char* const (&linie)[N])
{
    QStringList wynik;
    for (const char* l : linie)
        wynik << QString::fromUtf8(l);
    return wynik;
}

// The size check does not stop the test and the loop ends at the shorter list, so a missing line
// is reported together with the lines that went out of step, and no index runs past the end. Lines
// are numbered from one in the message.
void PorownajLinie(const QString& memo, const QStringList& oczekiwane, const char* nazwa)
{
    const QStringList jest = TFormCreateWydruk::PodzielNaLinie(memo);
    EXPECT_EQ(jest.size(), oczekiwane.size()) << nazwa;
    for (int i = 0; i < std::min(jest.size(), oczekiwane.size()); ++i)
        EXPECT_EQ(jest[i], oczekiwane[i]) << nazwa << ", linia " << i + 1;
}

TEST_F(Zestaw, TekstyPouczen)
{
    // The form must start without the texts, or the comparisons below could pass on something that
    // was there before the call.
    EXPECT_TRUE(forma->MemoMedycynaPracyOLNegPouczenie.isEmpty());
    mir::raporty::UstawTekstyPouczen(*forma);
    const QStringList olneg = Linie(kOLNeg);
    PorownajLinie(forma->MemoMedycynaPracyOLNegPouczenie, olneg, "OLNeg");
    // The periodic ruling's: the first 13 lines, its own symbols, then the notes and one empty line.
    const QStringList bo = olneg.mid(0, 13) + Linie(kBOKoniec) + olneg.mid(20, 4) + QStringList{QString()};
    // Guards the test's own assembly: 13 lines through point 3, 7 of kBOKoniec, 4 from mid(20, 4),
    // which are the heading "Objaśnienia:" and its three notes, and the closing empty line.
    ASSERT_EQ(bo.size(), 25);
    PorownajLinie(forma->MemoMedycynaPracyBOPouczenie, bo, "BO");
    PorownajLinie(forma->MemoMedycynaPracySkierowanie, Linie(kSkierowanie), "Skierowanie");
    // The raw memo is searched rather than the split lines, so the check holds whatever the split
    // does with line ends.
    EXPECT_FALSE(forma->MemoMedycynaPracySkierowanie.contains(QLatin1Char('\r')));
    mir::raporty::WyczyscTekstyPouczen(*forma);
    EXPECT_TRUE(forma->MemoMedycynaPracyBOPouczenie.isEmpty());
}

// The program's document form gets the fixed texts with the registration, and loses them with it.
TEST(ZestawMedycynyPracyRejestracja, TekstyZRejestracja)
{
    mir::raporty::ZarejestrujRaporty();
    // The counts are the lengths of the tables above: 26 in kOLNeg, 25 for the assembled periodic
    // text and 22 in kSkierowanie. The wording itself is compared in TekstyPouczen.
    EXPECT_EQ(TFormCreateWydruk::PodzielNaLinie(FormCreateWydruk().MemoMedycynaPracyOLNegPouczenie).size(), 26);
    EXPECT_EQ(TFormCreateWydruk::PodzielNaLinie(FormCreateWydruk().MemoMedycynaPracyBOPouczenie).size(), 25);
    EXPECT_EQ(TFormCreateWydruk::PodzielNaLinie(FormCreateWydruk().MemoMedycynaPracySkierowanie).size(), 22);
    // The form belongs to the program and outlives the test, so the registration has to be undone
    // here.
    mir::raporty::WyrejestrujRaporty();
    EXPECT_TRUE(FormCreateWydruk().MemoMedycynaPracyOLNegPouczenie.isEmpty());
}

}  // namespace
}  // namespace raporty_test
