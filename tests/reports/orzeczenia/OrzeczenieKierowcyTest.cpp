// The driving-fitness ruling as its dump, against dumps written out from the form: the finding's three
// states, the two category boxes, the PESEL or the identity document, the appeal sentence and its
// alternative, and an empty restriction.
#include "DaneOrzeczen.h"

namespace orzeczenia_test {
namespace {

// The sentence stops before its footnote mark and full stop, because Oczekiwane() adds those as
// separate runs: "1)" in style 24 and "." in style 27.
const char* const kOdwolanie =
    "• Od orzeczenia lekarskiego przysługuje odwołanie w terminie 14 dni od dnia jego otrzymania. Odwołanie wnosi "
    "się za pośrednictwem uprawnionego lekarza, który wydał orzeczenie lekarskie, w trybie określonym w § 12 "
    "rozporządzenia Ministra Zdrowia z dnia 7 stycznia 2004 r. w sprawie badań lekarskich kierowców i osób "
    "ubiegających się o uprawnienia do kierowania pojazdami (Dz. U. Nr 2, poz. 15)";
// The alternative to the sentence above. Both are printed in every case; only the style numbers
// tell which one applies.
const char* const kOstateczne =
    "• Orzeczenie lekarskie zostało wydane w trybie określonym w § 13 rozporządzenia Ministra Zdrowia z dnia 7 "
    "stycznia 2004 r. w sprawie badań lekarskich kierowców i osób ubiegających się o uprawnienia do kierowania "
    "pojazdami (Dz. U. Nr 2, poz. 15) i jest ostateczne";

// Builds the whole expected dump, one string for each paragraph, table or cell. In a paragraph the
// number before each quoted run is its style, so 0"miejsce zamieszkania " 14"00-950 Warszawa,
// Długa 5" is one paragraph with a caption in style 0 and a value in style 14. The identity text
// comes from the caller, written out by hand, so that the choice between PESEL and document is not
// worked out here a second time.
QStringList Oczekiwane(const Kierowca& p, const QString& tozsamosc, const QString& dzis)
{
    // Only 0 selects "brak". Both 1 and -1 take the other branch, so a case with no choice made is
    // expected to look the same as "istnienie": "brak" in style 26 and "istnienie" in style 14.
    const bool brak = p.stwierdzam == 0;
    // The two boxes are independent of each other, and an unexamined category gets "NB", never an
    // empty box.
    const QString ta = p.a ? L("X") : L("NB"), tc = p.c ? L("X") : L("NB");
    // Between cases only the identity, the date, the two box marks, the restriction and the styles
    // of the two pairs of alternatives change. Style 26 marks the alternative to be struck out:
    // with p.odwolanie true the appeal sentence has 27 and the final one 26, and with false they
    // swap. An empty restriction keeps its paragraph, as ¶2 14"".
    return {L("tabela 2×2 szer 250 -"),
            L("[0,0] ---- ¶0 0\"\" | ¶1 17\"") + Razy(".", 66)
                + L("\" | ¶1 17\"(pieczęć podmiotu\" | ¶1 17\"przeprowadzającego badanie lekarskie)\""),
            L("[0,1] ---- ¶0 0\"\""), L("[1,0] ---- wys 50 ¶0 0\"\""), L("[1,1] ---- ¶0 0\"\""),
            L("¶1 0\"\""),
            L("¶1 16\"ORZECZENIE LEKARSKIE nr 7/(rok) 2026\""),
            L("¶1 0\"\""),
            L("¶2 0\"W wyniku badania lekarskiego przeprowadzonego na podstawie art. 122 ust. 1 pkt 1\" 24\"*)\" 0\" "
              "ustawy z dnia 20 czerwca 1997 r. — Prawo o ruchu drogowym (Dz. U. z 2003 r. Nr 58, poz. 515, z późn. "
              "zm.)\""),
            L("¶1 0\"\""),
            L("¶2 0\"u Pana(i)  \" 14\"Łucja Żółkiewska\" 0\" nr PESEL, a w przypadku osoby, której nie nadano nr "
              "PESEL — nazwa i numer dokumentu tożsamości \" 14\"") + tozsamosc + L("\""),
            L("¶2 0\"miejsce zamieszkania \" 14\"00-950 Warszawa, Długa 5\""),
            L("¶1 0\"\""), L("¶1 14\"stwierdzam\""), L("¶1 0\"\""),
            QStringLiteral("¶2 0\"1. \" %1\"brak\" 0\"/\" %2\"istnienie\" 24\"**)\" 0\" przeciwwskazań zdrowotnych do "
                           "kierowania pojazdami silnikowymi, do których wymagane jest posiadanie prawa jazdy "
                           "kategorii:\"")
                .arg(brak ? 14 : 26)
                .arg(brak ? 26 : 14),
            L("tabela 3×2 szer 25 600"),
            L("[0,0] GDLP wys 20 ¶1 14\"") + ta + L("\""),
            L("[0,1] ---- wys 20 ¶0 0\"  A, A1, B, B1, T, B+E\" 24\"***)\""),
            L("[1,0] ---- wys 20 ¶0 0\"\""), L("[1,1] ---- wys 20 ¶0 0\"\""),
            L("[2,0] GDLP wys 20 ¶1 14\"") + tc + L("\""),
            L("[2,1] ---- wys 20 ¶0 0\"  C, C1, D, D1, C+E, D+E, C1+E, D1+E oraz pozwolenia do kierowania "
              "tramwajem\" 24\"***)\""),
            L("¶2 0\"2. ograniczenie w korzystaniu z uprawnień do kierowania pojazdami ze względu na stan zdrowia\" "
              "24\"****)\""),
            L("¶2 14\"") + p.ograniczenia + L("\""),
            L("¶1 0\"\""),
            L("¶2 0\"Data ponownego lub kontrolnego badania lekarskiego \" 14\"30-11-2031\""),
            L("¶1 0\"\""),
            L("tabela 1×2 szer - -"),
            L("[0,0] .... ¶0 0\"\" | ¶2 15\"") + dzis + L("\" | ¶2 3\"         (data wystawienia)\""),
            L("[0,1] .... ¶0 0\"\" | ¶1 15\"") + Razy(" ", 51) + L("\" | ¶1 3\"(podpis i pieczęć uprawnionego lekarza)\""),
            L("¶1 12\"\""),
            L("¶2 20\"Objaśnienia:\""),
            L("tabela 4×2 szer 40 -"),
            L("[0,0] .... ¶3 10\"*)\""),
            L("[0,1] .... ¶0 27\"Wpisać odpowiednią kwalifikację prawną przeprowadzanego badania lekarskiego.\""),
            L("[1,0] .... ¶3 10\"**)\""),
            L("[1,1] .... ¶0 27\"Niepotrzebne skreślić\""),
            L("[2,0] .... ¶3 10\"***)\""),
            L("[2,1] .... ¶0 27\"Zaznaczyć właściwy kwadrat literką „X”, a w przypadku braku badania wpisać „NB”.\""),
            L("[3,0] .... ¶3 10\"****)\""),
            L("[3,1] .... ¶0 27\"Wpisać właściwe kody i subkody ograniczeń w korzystaniu z uprawnień do kierowania "
              "pojazdami ze względu na stan zdrowia określone w części II, pkt 3.5, ppkt 1—4, 25 i 31 załącznika nr 1 "
              "do rozporządzenia Ministra Infrastruktury z dnia 14 grudnia 2001 r. w sprawie wzorów dokumentów "
              "stwierdzających uprawnienia do kierowania pojazdami (Dz. U. Nr 150, poz. 1679). Kody należy oddzielać "
              "znakiem „/”.\""),
            L("¶2 0\"") + Razy("_ ", 50) + L("\""),
            L("¶1 0\"\""), L("¶2 20\"POUCZENIE:\""), L("¶1 0\"\""),
            QStringLiteral("¶7 %1\"%2\" 24\"1)\" 27\".\"").arg(p.odwolanie ? 27 : 26).arg(L(kOdwolanie)),
            L("¶1 27\"\""),
            QStringLiteral("¶7 %1\"%2\" 24\"1)\" 27\".\"").arg(p.odwolanie ? 26 : 27).arg(L(kOstateczne)),
            L("¶2 0\"") + Razy("_", 33) + L("\""),
            L("¶2 24\"1)\" 27\" Niewłaściwe skreślić.\"")};
}

TEST_F(Orzeczenia, KierowcaJakoZrzuty)
{
    // Each variant below changes just the fields its case is about and leaves the rest at the
    // defaults of Kierowca, so a failure points to that field.
    Kierowca istnienie;
    istnienie.stwierdzam = 1;
    Kierowca bezWyboru;
    bezWyboru.stwierdzam = -1;
    Kierowca tylkoC;
    tylkoC.a = false;
    tylkoC.c = true;
    // Without a PESEL the document's kind, series and number take its place: "paszport ABC
    // 123456".
    Kierowca dokument;
    dokument.pesel.clear();
    // Copied after the PESEL was cleared, so this case also goes down the document path. With
    // series and number empty, the kind and the two separating spaces remain, which is why
    // "paszport  " is expected with both spaces.
    Kierowca pustyDokument = dokument;
    pustyDokument.seria.clear();
    pustyDokument.numer.clear();
    Kierowca ostateczne;
    ostateczne.odwolanie = false;
    Kierowca bezOgraniczen;
    bezOgraniczen.ograniczenia.clear();
    const struct {
        const char* nazwa;
        Kierowca p;
        QString tozsamosc;
    } przypadki[] = {
        {"brak, A zbadane, C nie", Kierowca(), L("75113012345")},
        {"istnienie", istnienie, L("75113012345")},
        {"bez wyboru", bezWyboru, L("75113012345")},
        {"C zbadane, A nie", tylkoC, L("75113012345")},
        {"dokument zamiast PESEL", dokument, L("paszport ABC 123456")},
        {"pusty dokument", pustyDokument, L("paszport  ")},
        {"orzeczenie ostateczne", ostateczne, L("75113012345")},
        {"bez ograniczeń", bezOgraniczen, L("75113012345")},
    };
    // All eight cases go through the same form, so the test also relies on the builder starting a
    // new document each time; anything left from the case before would show up in the dump.
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.nazwa);
        mir::raporty::PrzygotujOrzeczenieKierowcy(*forma, DaneKierowcy(c.p));
        const QStringList oczekiwane = Oczekiwane(c.p, c.tozsamosc, Dzis());
        // The text after << is evaluated only when the comparison fails, so the second Zrzut()
        // costs nothing in a passing run.
        EXPECT_EQ(Zrzut(), oczekiwane) << Roznica(oczekiwane, Zrzut());
        EXPECT_EQ(forma->TytulDokumentu, QStringLiteral("Orzeczenie lekarskie - kierowanie pojazdami"));
    }
}

}  // namespace
}  // namespace orzeczenia_test
