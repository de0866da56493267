// The employer's referral as its dump, against dumps written out from the form: the hazards of the five
// groups with their count, text factors empty and filled, the post line's parts, and every factor at once.
#include "DaneOrzeczen.h"

namespace orzeczenia_test {
namespace {

/// The dump with the lines under each group's heading (empty: none) and the count.
QStringList Oczekiwane(const QString& stanowisko, const QStringList (&grupy)[5], int liczba, const QString& memo)
{
    // The part above the hazards is the same in every case except for the post line. The employer
    // and date captions are dotted lines to be filled in by hand, so no value is expected there.
    QStringList d{L("tabela 1×2 szer 300 -"),
                  L("[0,0] .... ¶0 0\"\" | ¶1 10\"\" | ¶1 10\"") + Razy(".", 72) + L("\" | ¶1 3\"(oznaczenie pracodawcy)\""),
                  L("[0,1] .... ¶0 0\"\" | ¶1 10\"\" | ¶1 10\"") + Razy(".", 72) + L("\" | ¶1 3\"(miejscowość, data)\""),
                  L("¶1 12\"\""),
                  L("¶1 16\"SKIEROWANIE NA BADANIA LEKARSKIE\""),
                  L("¶1 0\"\""),
                  L("¶1 1\"(wstępne)\""),
                  L("¶1 12\"\""),
                  L("¶2 0\"Działając na podstawie art. 229 § 4a ustawy z dnia 26 czerwca 1974 r. - Kodeks pracy (Dz. U. "
                    "z 2016r. poz. 1666), kieruję na badania lekarskie: \""),
                  L("¶1 12\"\""),
                  L("¶2 0\"Pana/Panią*) \" 14\"Łucja Żółkiewska\""),
                  L("¶2 0\"nr PESEL **) \" 14\"75113012345\""),
                  L("¶2 0\"zamieszkałego/zamieszkałą*) \" 14\"00-950 Warszawa, Długa 5\""),
                  L("¶2 0\"zatrudnionego/zatrudnioną*) lub podejmującego/podejmującą*) pracę na stanowisku lub "
                    "stanowiskach pracy\""),
                  L("¶2 0\"w \" 14\"Huta „Stal” S.A.\""),
                  L("¶2 0\"określenie stanowiska/stanowisk*) pracy***) \""),
                  L("¶2 14\"") + stanowisko + L("\""),
                  L("¶1 0\"\""),
                  L("¶2 0\"Opis warunków pracy uwzględniający informacje o występowaniu na stanowisku lub stanowiskach "
                    "pracy czynników niebezpiecznych, szkodliwych dla zdrowia lub czynników uciążliwych i innych "
                    "wynikających ze sposobu wykonywania pracy, z podaniem wielkości narażenia oraz aktualnych "
                    "wyników badań i pomiarów czynników szkodliwych dla zdrowia, wykonanych na tym "
                    "stanowisku/stanowiskach - należy wpisać nazwę czynnika/czynników i wielkość/wielkości "
                    "narażenia****)\"")};
    // The order matters: heading g belongs to grupy[g], so the tables in the test must list their
    // groups in this same order.
    const char* const naglowki[] = {"I. Czynniki fizyczne:", "II. Pyły:", "III. Czynniki chemiczne:",
                                    "IV. Czynniki biologiczne:", "V. Inne czynniki, w tym niebezpieczne:"};
    for (int g = 0; g < 5; ++g) {
        d << L("¶2 0\"") + L(naglowki[g]) + L("\"");
        // The heading is expected even for an empty group, but its line of factors is not, not
        // even as an empty paragraph. Factors of one group share a single run: three physical ones
        // give ¶2 14"Hałas | Wibracje | Mikroklimat zimny".
        if (!grupy[g].isEmpty())
            d << L("¶2 14\"") + grupy[g].join(L(" | ")) + L("\"");
    }
    // The count is printed even when it is 0. Since + binds tighter than <<, each joined cell text
    // is complete before it is appended, and the list from StronaPouczenia() is added entry by
    // entry, starting with the page break.
    d << L("¶1 0\"\"") << L("tabela 1×2 szer 530 60")
      << L("[0,0] .... ¶2 27\"Łączna liczba czynników niebezpiecznych, szkodliwych dla zdrowia lub czynników "
           "uciążliwych i innych wynikających ze sposobu wykonywania pracy wskazanych w skierowaniu: \" | ¶2 27\"\"")
      << QStringLiteral("[0,1] .... ¶16 16\"%1\"").arg(liczba) << L("¶1 0\"\"") << L("tabela 1×2 szer 300 -")
      << L("[0,0] .... ¶0 0\"\" | ¶1 10\"\" | ¶1 10\"\" | ¶1 10\"\" | ¶1 3\"\"")
      << L("[0,1] .... ¶0 0\"\" | ¶1 10\"\" | ¶1 10\"\" | ¶1 10\"") + Razy(".", 72) + L("\" | ¶1 3\"(podpis pracodawcy)\"")
      << StronaPouczenia(memo, 0);
    return d;
}

TEST_F(Orzeczenia, SkierowanieJakoZrzuty)
{
    // Department, post and description, joined by " | ". The cases further down show that an empty
    // part takes its separator with it: without the department the line is "walcownik | obsługa
    // walcarki".
    const QString pelne = L("Walcownia | walcownik | obsługa walcarki");
    Skierowanie pyly;
    pyly.pola = {"LECF6"};
    Skierowanie kierowca;
    // A text factor counts only when filled in. LECI13 gives "Kierowca pojazdu kategorii: C+E",
    // while the empty LECI21 gives neither a line nor a count, so the total is 1.
    kierowca.teksty = {{"LECI13", "C+E"}, {"LECI21", ""}};
    Skierowanie trzyFizyczne;
    // Listed out of the printed order on purpose of the check: the expected line still runs Hałas,
    // Wibracje, Mikroklimat zimny, so the order comes from the document and not from this list.
    trzyFizyczne.pola = {"LECF9", "LECF1", "LECF3"};
    Skierowanie samoStanowisko;
    samoStanowisko.dzial.clear();
    samoStanowisko.opis.clear();
    Skierowanie bezDzialu;
    bezDzialu.dzial.clear();
    Skierowanie wszystkie;
    // These 24 tick boxes and the three texts below make 27. They print as 8 physical factors, 1
    // dust, 4 chemical, 2 biological and 12 others. LECF6 is the dust entry although its code
    // looks like those of the physical group.
    wszystkie.pola = {"LECF1", "LECF2", "LECF3", "LECF4", "LECF5", "LECF8", "LECF9", "LECF10", "LECF6",
                      "LECC2", "LECC3", "LECC4", "LECC5", "LECB2", "LECB3", "LECI10", "LECI11", "LECI12",
                      "LECI14", "LECI15", "LECI5", "LECI6", "LECI7", "LECI8"};
    wszystkie.teksty = {{"LECI13", "B"}, {"LECI20", "B, C"}, {"LECI21", "praca w nocy"}};
    const QStringList nic[5];
    const QStringList tylkoPyly[5] = {{}, {L("Pyły")}, {}, {}, {}};
    const QStringList tylkoKierowca[5] = {{}, {}, {}, {}, {L("Kierowca pojazdu kategorii: C+E")}};
    const QStringList fizyczne[5] = {{L("Hałas"), L("Wibracje"), L("Mikroklimat zimny")}, {}, {}, {}, {}};
    const QStringList kazdy[5] = {
        {L("Hałas"), L("Oświetlenie"), L("Wibracje"), L("Promieniowanie"), L("Monitor ekranowy"),
         L("Mikroklimat gorący"), L("Mikroklimat zimny"), L("Mikroklimat zmienny")},
        {L("Pyły")},
        {L("Rtęć, związki nieorganiczne"), L("Mieszaniny rozpuszczalników organicznych"), L("Alkohol propylowy"),
         L("Środki drażniące")},
        {L("Krew, materiał zakaźny"), L("Grzyby i pleśnie")},
        {L("Stanowisko decyzyjne i związane z odpowiedzialnością"),
         L("Prowadzenie pojazdu w ramach obowiązków służbowych"), L("Obsługa wózka widłowego"),
         L("Kierowca pojazdu kategorii: B"), L("Prowadzenie pojazdu w ramach obowiązków służbowych kat.: B, C"),
         L("Inne warunki uciążliwe lub szkodliwe: praca w nocy"), L("Praca na wysokości do 3 m."),
         L("Praca na wysokości > 3 m."), L("Praca zmianowa"), L("Praca fizyczna"), L("Praca w wymuszonej pozycji"),
         L("Praca wymagająca ruchów monotypowych kończyn")}};
    const struct {
        const char* nazwa;
        Skierowanie p;
        QString stanowisko;
        // A reference to an array keeps the length in its type, so a table without exactly five
        // groups does not compile. The tables are locals declared earlier, so they outlive the
        // cases that refer to them.
        const QStringList (&grupy)[5];
        int liczba;
    } przypadki[] = {
        {"bez czynników", Skierowanie(), pelne, nic, 0},
        {"tylko pyły", pyly, pelne, tylkoPyly, 1},
        {"kategoria kierowcy, puste inne warunki", kierowca, pelne, tylkoKierowca, 1},
        {"trzy fizyczne", trzyFizyczne, pelne, fizyczne, 3},
        {"samo stanowisko", samoStanowisko, L("walcownik"), nic, 0},
        {"bez działu", bezDzialu, L("walcownik | obsługa walcarki"), nic, 0},
        {"wszystkie 27", wszystkie, pelne, kazdy, 27},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.nazwa);
        mir::raporty::PrzygotujSkierowanieNaBadania(*forma, DaneSkierowania(c.p));
        // The memo is read from the form itself, so this comparison checks where and how the
        // instruction is printed, not its wording.
        const QStringList oczekiwane = Oczekiwane(c.stanowisko, c.grupy, c.liczba, forma->MemoMedycynaPracySkierowanie);
        EXPECT_EQ(Zrzut(), oczekiwane) << Roznica(oczekiwane, Zrzut());
        EXPECT_EQ(forma->TytulDokumentu, QStringLiteral("Skierowanie na badanie wstępne"));
    }
    // The form still holds the last case of the loop here.
    const QStringList z = Zrzut();
    // After the page break come the empty line and then the memo, so its first line is two entries
    // further on. This pins one piece of actual wording, which the comparison in the loop cannot
    // do. value() gives an empty string past the end, so a short dump fails the check instead of
    // reading out of range.
    EXPECT_EQ(z.value(z.indexOf(wspolne::kNowaStrona) + 2), L("¶7 0\"Objaśnienia:\""));
}

}  // namespace
}  // namespace orzeczenia_test
