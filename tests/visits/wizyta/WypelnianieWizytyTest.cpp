// The visit window's filling rules without widgets: text at the caret, drugs into a prescription, what opens a
// dictionary and what "Z poprzedniej" copies.
#include "visits/WypelnianieWizyty.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Each row gives a text, a caret position and the expected text with the caret after inserting
// "Lek". The insert gets a line of its own, so a break is added only on a side that has text and
// no break yet: "abcd" with the caret at 2 becomes "ab", break, "Lek", break, "cd", and the caret
// lands at 2 + 2 + 3 + 2 = 9.
TEST(WypelnianieWizyty, TekstWstawionyPrzyKursorze)
{
    const struct {
        const char* opis;
        // In these rows the text comes back with a lone CR for each break, so a break moves the
        // caret by one: from 3 in "ab\r\ncd" (just before "c") it goes to 3 + 3 + 1 = 7.
        bool opisWizyty;  // the description's rule: CR LF counts once
        QString tekst;
        int kursor;
        // False leaves the caret at its old number, in front of the inserted line; true puts it
        // behind the insert and the break that follows it.
        bool kursorZa;
        QString wynik;
        int kursorPo;
    } przypadki[] = {
        {"pusta notatka: bez znaków nowej linii", false, QString(), 0, true, QStringLiteral("Lek"), 3},
        {"początek wiersza przed tekstem", false, QStringLiteral("abc"), 0, true, QStringLiteral("Lek\r\nabc"), 5},
        {"środek wiersza: osobny wiersz", false, QStringLiteral("abcd"), 2, true,
         QStringLiteral("ab\r\nLek\r\ncd"), 9},
        {"koniec wiersza", false, QStringLiteral("abc"), 3, true, QStringLiteral("abc\r\nLek"), 8},
        {"tuż za znakiem nowej linii", false, QStringLiteral("ab\ncd"), 3, true, QStringLiteral("ab\nLek\r\ncd"), 8},
        {"kursor zostaje na miejscu", false, QStringLiteral("abcd"), 2, false, QStringLiteral("ab\r\nLek\r\ncd"), 2},
        {"opis z CR LF: pozycja liczy parę raz", true, QStringLiteral("ab\r\ncd"), 3, true,
         QStringLiteral("ab\rLek\rcd"), 7},
        {"opis z CR LF, środek drugiego wiersza", true, QStringLiteral("ab\r\ncd"), 4, false,
         QStringLiteral("ab\rc\rLek\rd"), 4},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // The blanks and the line break around the name appear in no expected result, so every row
        // also checks that the insert is trimmed.
        const QString wstawka = QStringLiteral("  Lek \r\n");
        const mir::WstawienieDoMemo w = p.opisWizyty
                                            ? mir::WstawWOpisiePrzyKursorze(p.tekst, p.kursor, wstawka, p.kursorZa)
                                            : mir::WstawPrzyKursorze(p.tekst, p.kursor, wstawka, p.kursorZa);
        EXPECT_EQ(w.tekst, p.wynik);
        EXPECT_EQ(w.kursor, p.kursorPo);
    }
}

// A drug becomes a block of lines: name, payment, then package and dosage if given, the dosage
// after "S. ". Blocks are parted by one empty line, and one already at the end of the prescription
// is used instead of adding a second.
TEST(WypelnianieWizyty, LekiDopisaneDoRecepty)
{
    // The blanks around the name must not reach the prescription.
    const mir::LekZeSlownika paracetamol{QStringLiteral(" Paracetamol 500 mg "), QStringLiteral("30%"),
                                         QStringLiteral("20 tabl."), QStringLiteral("1 tabl. 3 x dz.")};
    // With only a name, the block has two lines: the empty payment is written as 100%, and the
    // empty package and dosage leave no blank lines.
    const mir::LekZeSlownika ibuprofen{QStringLiteral("Ibuprofen"), QString(), QString(), QString()};
    const struct {
        const char* opis;
        QString recepta;
        QList<mir::LekZeSlownika> leki;
        // True writes 100% over the drug's own payment, here 30%, and leaves the other lines as
        // they were.
        bool pelna;
        QString wynik;
    } przypadki[] = {
        {"pusta odpłatność to 100%", QString(), {ibuprofen}, false,
         QStringLiteral("Ibuprofen\r\nOdpłatność: 100%")},
        {"opakowanie i dawkowanie", QString(), {paracetamol}, false,
         QStringLiteral("Paracetamol 500 mg\r\nOdpłatność: 30%\r\n20 tabl.\r\nS. 1 tabl. 3 x dz.")},
        {"pełna odpłatność na życzenie", QString(), {paracetamol}, true,
         QStringLiteral("Paracetamol 500 mg\r\nOdpłatność: 100%\r\n20 tabl.\r\nS. 1 tabl. 3 x dz.")},
        {"dwa leki do wypełnionej recepty, każdy po pustym wierszu", QStringLiteral("Rp.\r\n\r\n"),
         {ibuprofen, paracetamol}, false,
         QStringLiteral("Rp.\r\n\r\nIbuprofen\r\nOdpłatność: 100%\r\n\r\nParacetamol 500 mg\r\nOdpłatność: 30%\r\n"
                        "20 tabl.\r\nS. 1 tabl. 3 x dz.")},
        {"lek bez nazwy pominięty", QStringLiteral("Rp."), {{QStringLiteral("  "), QStringLiteral("30%"), {}, {}}},
         false, QStringLiteral("Rp.")},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        EXPECT_EQ(mir::DopiszLeki(p.recepta, p.leki, p.pelna), p.wynik);
    }

    // The dialog's parallel lists, one shorter than the names.
    uslugi::WynikSlownika w;
    // The names set the number of drugs. "B" has no entry in the payment list, so its payment must
    // come out empty while its package still comes from the same position, "op B".
    w.Wybrane = QStringList{QStringLiteral("A"), QStringLiteral("B")};
    w.WybraneOdplatnosci = QStringList{QStringLiteral("R")};
    w.WybraneOpakowania = QStringList{QStringLiteral("op A"), QStringLiteral("op B")};
    const QList<mir::LekZeSlownika> leki = mir::LekiZWyniku(w);
    // Has to stop the test on failure, because the lines below index the second element.
    ASSERT_EQ(leki.size(), 2);
    EXPECT_EQ(leki[1].Odplatnosc, QString());
    EXPECT_EQ(leki[1].Opakowanie, QStringLiteral("op B"));
}

// The question is asked only when the flag is set and the status is one of the two that tell of
// missing entitlement; an empty status does not ask.
TEST(WypelnianieWizyty, PytanieOPelnaOdplatnosc)
{
    const struct {
        bool aktywny;
        QString status;
        bool pytac;
    } przypadki[] = {
        {true, QStringLiteral("osoba bez uprawnień"), true},
        {true, QStringLiteral("brak osoby w CWU"), true},
        {true, QStringLiteral("uprawnienie do świadczeń DN"), false},
        {true, QString(), false},
        {false, QStringLiteral("osoba bez uprawnień"), false},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(mir::PytacOPelnaOdplatnosc(p.aktywny, p.status), p.pytac) << p.status.toStdString();
}

// Tag 5 copies everything the single tags copy, except that kind 4 gets no recommendations,
// neither with tag 5 nor with tag 3. An unlisted tag such as 7 copies nothing.
TEST(WypelnianieWizyty, PlanKopiiZPoprzedniejWizyty)
{
    // opis, rozpoznania, rozpoznania wlasne, zalecenia, recepty, zapis najpierw
    const struct {
        int tag, rodzaj;
        // Saving first is expected only for a new visit and only where the plan has Rozpoznania:
        // tags 2 and 5. Tag 6, the own diagnoses alone, does not ask for it.
        bool nowa;
        std::array<bool, 6> plan;
    } przypadki[] = {
        {1, 1, true, {true, false, false, false, false, false}},
        {2, 1, true, {false, true, false, false, false, true}},
        {2, 1, false, {false, true, false, false, false, false}},
        {6, 1, true, {false, false, true, false, false, false}},
        {3, 1, true, {false, false, false, true, false, false}},
        {3, 4, true, {false, false, false, false, false, false}},
        {4, 2, true, {false, false, false, false, true, false}},
        {5, 1, true, {true, true, true, true, true, true}},
        {5, 4, false, {true, true, true, false, true, false}},
        {7, 1, true, {false, false, false, false, false, false}},
    };
    for (const auto& p : przypadki) {
        const mir::PlanKopii k = mir::PlanKopiiZPoprzedniej(p.tag, p.rodzaj, p.nowa);
        // The order here must match the columns of the table above, since the arrays are compared
        // position by position.
        const std::array<bool, 6> plan{k.Opis, k.Rozpoznania, k.RozpoznaniaWlasne, k.Zalecenia, k.Recepty, k.ZapiszNajpierw};
        EXPECT_EQ(plan, p.plan) << "Tag " << p.tag << ", rodzaj " << p.rodzaj << ", nowa " << p.nowa;
    }

    using K = mir::KopiaOpisu;
    // Kind 1 takes the description as text; the other kinds take a form, and only the one that
    // belongs to them: FORM_GIN for 2, FORM_KOSM for 3, FORM_OPIS2 for 4. A mismatch copies
    // nothing.
    const struct {
        const char* typ;
        int rodzaj;
        K kopia;
    } opisy[] = {
        {"", 1, K::Tekst},          {"FORM_OPIS2", 1, K::Tekst},  {"FORM_GIN", 2, K::Formularz},
        {"FORM_KOSM", 3, K::Formularz}, {"FORM_OPIS2", 4, K::Formularz}, {"FORM_GIN", 4, K::Nic},
        {"", 2, K::Nic},            {"FORM_OPIS2", 3, K::Nic},
    };
    for (const auto& o : opisy)
        EXPECT_EQ(mir::KopiaOpisuZPoprzedniej(QString::fromLatin1(o.typ), o.rodzaj), o.kopia)
            << o.typ << " do rodzaju " << o.rodzaj;
}

}  // namespace
