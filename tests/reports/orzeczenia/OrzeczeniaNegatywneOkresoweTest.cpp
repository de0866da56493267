// The negative and the periodic ruling as their dumps, against dumps written out from the forms: the
// reasons ticked or struck, the period and the remarks present or not, the three symbols of the periodic
// ruling and remarks of blanks only.
#include "DaneOrzeczen.h"

namespace orzeczenia_test {
namespace {

// The stamp box and the head down to the person, the same on both rulings but for the legal basis.
QStringList Glowa(const QString& rodzaj, const QString& nr, const QString& data, const QString& podstawa)
{
    // The first cell holds its own empty paragraph, four blank ones, 88 dots and the caption.
    // Below, one paragraph may hold several runs, as in the label in style 0 followed by the value
    // in style 14. The name, PESEL number and address are written out because both data builders
    // take the person from Osoba().
    return {L("tabela 2×2 szer 250 -"),
            L("[0,0] ---- ¶0 0\"\" | ¶1 17\"\" | ¶1 17\"\" | ¶1 17\"\" | ¶1 17\"\" | ¶1 17\"") + Razy(".", 88)
                + L("\" | ¶1 17\"(oznaczenie podmiotu przeprowadzającego badanie lekarskie)\""),
            L("[0,1] ---- ¶0 0\"\""), L("[1,0] ---- wys 50 ¶0 0\"\""), L("[1,1] ---- ¶0 0\"\""),
            L("¶3 0\"Rodzaj badania lekarskiego: \" 1\"") + rodzaj + L("\""), L("¶1 12\"\""),
            L("¶1 16\"ORZECZENIE LEKARSKIE nr ") + nr + L("\""), L("¶1 0\"\""),
            L("¶1 1\"wydane na podstawie skierowania na badania lekarskie z dnia ") + data + L("\""), L("¶1 12\"\""),
            L("¶2 0\"") + podstawa + L("\""), L("¶1 12\"\""), L("¶2 0\"Pan(i)  \" 14\"Łucja Żółkiewska\""),
            L("¶2 0\"nr PESEL **) \" 14\"75113012345\""), L("¶2 0\"zamieszkały(a) w \" 14\"00-950 Warszawa, Długa 5\"")};
}

// The signature row shared by both rulings, with no column widths set. The blanks are part of the
// text and are counted exactly, 47 on the left and 62 on the right, so one blank more or less
// fails the comparison.
QStringList Podpis()
{
    return {L("tabela 1×2 szer - -"),
            L("[0,0] .... ¶0 0\"\" | ¶1 15\"") + Razy(" ", 47) + L("\" | ¶1 3\"(miejscowość, data)\""),
            L("[0,1] .... ¶0 0\"\" | ¶1 15\"") + Razy(" ", 62)
                + L("\" | ¶1 3\"(pieczątka i podpis lekarza\" | ¶1 3\"przeprowadzającego badanie lekarskie)\"")};
}

// ---- the negative ruling

QStringList OczekiwaneNegatywne(const Negatywne& p, const QStringList& uwagi, const QString& memo)
{
    // The number and the year come from two fields of the dialog, "12" and "2026", and are printed
    // joined as "12 / 2026".
    QStringList d = Glowa(L("kontrolne"), L("12 / 2026"), L("01-12-2026"),
                          L("W wyniku badania lekarskiego i oceny narażeń występujących na stanowisku pracy, stosownie "
                            "do art. 55 § 1, art. 201 § 2, art. 230 § 1 i art. 231 ustawy z dnia 26 czerwca 1974 r. - "
                            "Kodeks pracy (Dz. U. z 2016r. poz. 1666), orzeka się, co następuje:"));
    // A workplace of two lines becomes two paragraphs, with the "w " in front of the first one
    // only.
    d << L("¶2 0\"zatrudniony (a) \"") << L("¶2 0\"w \" 14\"Huta „Stal” S.A.\"") << L("¶2 14\"Wydział walcowni\"")
      << L("¶2 0\"na stanowisku \" 14\"walcownik\"") << L("¶1 0\"\"") << L("¶2 0\"ze względu na: \"");
    // A ticked reason is printed in style 0 and the others in 26. The default ticks true, false,
    // true, false thus give 0, 26, 0, 26, and all four lines are there in every case.
    for (int i = 0; i < 4; ++i)
        d << QStringLiteral("¶2 %1\"- %2\"").arg(p.pola[i] ? 0 : 26).arg(L(kPowody[i]));
    d << L("¶1 0\"\"") << L("¶2 0\"stał(a) się niezdolny(a) do wykonywania dotychczasowej pracy.\"")
      << L("¶2 0\"W związku z powyższym konieczne jest przeniesienie do pracy na innym stanowisku na okres\"");
    // Without a period its whole block goes, the blank paragraphs around it included, so the
    // document is three paragraphs shorter and not one.
    if (!p.okres.isEmpty())
        d << L("¶1 0\"\"") << L("¶1 0\"") + p.okres + L("\"") << L("¶1 0\"\"");
    // The remarks come in ready-made from the case table. Working them out here would repeat the
    // rule under test and could repeat its mistakes.
    d << uwagi << L("¶1 0\"\"") << L("¶1 0\"\"") << Podpis() << StronaPouczenia(memo, 12);
    return d;
}

TEST_F(Orzeczenia, NegatywneJakoZrzuty)
{
    Negatywne zadnego;
    for (bool& b : zadnego.pola)
        b = false;
    Negatywne wszystkie;
    for (bool& b : wszystkie.pola)
        b = true;
    Negatywne bezOkresu;
    bezOkresu.okres.clear();
    Negatywne bezUwag;
    bezUwag.uwagi.clear();
    Negatywne uwagiZeSpacji;
    uwagiZeSpacji.uwagi = QStringLiteral("  ");
    // The label shares a paragraph with the first line of the remarks, and further lines follow on
    // their own. The periodic ruling sets them out differently.
    const QStringList dwieLinie{L("¶2 0\"Uwagi lekarza: Unikać hałasu\""), L("¶2 0\"kontrola za rok\"")};
    const struct {
        const char* nazwa;
        Negatywne p;
        QStringList uwagi;
    } przypadki[] = {
        {"dwa powody", Negatywne(), dwieLinie},
        {"żaden powód", zadnego, dwieLinie},
        {"wszystkie powody", wszystkie, dwieLinie},
        {"pusty okres", bezOkresu, dwieLinie},
        {"puste uwagi", bezUwag, {}},
        // This ruling tests its remarks as typed: blanks alone still print the block.
        {"uwagi z samych spacji", uwagiZeSpacji, {L("¶2 0\"Uwagi lekarza:   \"")}},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.nazwa);
        // Switched on again for each case, because the previous ruling has turned it off;
        // otherwise the check at the end would prove something for the first case alone.
        forma->TrybRecepty = true;
        mir::raporty::PrzygotujOrzeczenieNegatywne(*forma, DaneNegatywne(c.p));
        // The instruction lines are taken from the form's own memo, so this comparison covers
        // their place and style, while the wording is checked against the transcription in the
        // kit's tests.
        const QStringList oczekiwane = OczekiwaneNegatywne(c.p, c.uwagi, forma->MemoMedycynaPracyOLNegPouczenie);
        EXPECT_EQ(Zrzut(), oczekiwane) << Roznica(oczekiwane, Zrzut());
        EXPECT_EQ(forma->TytulDokumentu, QStringLiteral("Orzeczenie lekarskie - negatywne"));
        EXPECT_FALSE(forma->TrybRecepty);
    }
    // The instruction page is the negative ruling's own: its symbols are 31 to 35.
    const QStringList z = Zrzut();
    const int strona = z.indexOf(wspolne::kNowaStrona);
    // indexOf gives -1 when there is no page break, and the positions counted from it would then
    // point at unrelated lines. After the break comes one empty paragraph, so the instruction's
    // heading is at strona + 2.
    ASSERT_GE(strona, 0);
    EXPECT_EQ(z.value(strona + 2), L("¶7 0\"Pouczenie:\""));
    EXPECT_TRUE(z.mid(strona).contains(L("¶7 0\"31 - niezdolny do wykonywania dotychczasowej pracy ze względu na "
                                         "szkodliwy wpływ wykonywanej pracy na zdrowie\"")));
}

// ---- the periodic ruling

QStringList OczekiwaneOkresowe(const QStringList& decyzja, const QStringList& uwagi, const QString& memo)
{
    QStringList d = Glowa(L("okresowe"), L("3 / 2026"), L("02-12-2026"),
                          L("W wyniku badania lekarskiego i oceny narażeń występujących na stanowisku pracy, stosownie "
                            "do art. 43 pkt 2 i art. 229 § 4 ustawy z dnia 26 czerwca 1974 r. - Kodeks pracy (Dz. U. z "
                            "2016r. poz. 1666), orzeka się, że:"));
    // No blank is added between the decision and the remarks, because each decision list already
    // ends with an empty paragraph. One blank stands before the signatures here, against two in
    // the negative ruling.
    d << L("¶2 0\"zatrudniony (a)\"") << L("¶2 0\"w \" 14\"Biuro Rachunkowe\"")
      << L("¶2 0\"na stanowisku \" 14\"księgowa\"") << L("¶1 0\"\"") << decyzja << uwagi << L("¶1 0\"\"") << Podpis()
      << StronaPouczenia(memo, 12);
    return d;
}

TEST_F(Orzeczenia, OkresoweJakoZrzuty)
{
    const QString s21 = L(kSymbol21), s22 = L(kSymbol22), s23 = L(kSymbol23);
    // All three captions are printed in the order 21, 22, 23 whatever was chosen: the chosen one
    // in style 14, the others in 26. The date of the next examination follows the first caption
    // directly and appears with symbol 21 only.
    const QStringList zdolny{L("¶2 14\"") + s21 + L("\""),
                             L("¶3 0\"Data następnego badania okresowego \" 14\"02-12-2028\""), L("¶1 0\"\""),
                             L("¶2 26\"") + s22 + L("\""), L("¶1 0\"\""),
                             L("¶2 26\"") + s23 + L("  /symbol 23/\""), L("¶1 0\"\"")};
    // With symbol 22 the date line is gone and a blank paragraph separates the first two captions
    // instead. The struck third caption takes its symbol into the same run, after two blanks.
    const QStringList niezdolny{L("¶2 26\"") + s21 + L("\""), L("¶1 0\"\""), L("¶2 14\"") + s22 + L("\""),
                                L("¶1 0\"\""), L("¶2 26\"") + s23 + L("  /symbol 23/\""), L("¶1 0\"\"")};
    // Symbol 23: the date and " /symbol 23/" on the caption's own line.
    const QStringList utracil{L("¶2 26\"") + s21 + L("\""), L("¶1 0\"\""), L("¶2 26\"") + s22 + L("\""),
                              L("¶1 0\"\""), L("¶2 14\"") + s23 + L("\" 0\" \" 14\"05-12-2026\" 0\" /symbol 23/\""),
                              L("¶1 0\"\"")};
    // Here the label has a paragraph to itself and the lines below it are in style 14, with the
    // leading blanks of the second one kept.
    const QStringList uwagi{L("¶2 0\"Uwagi: \""), L("¶2 14\"Okulary do pracy\""), L("¶2 14\"  przy monitorze\"")};
    Okresowe s22p;
    s22p.symbol = 22;
    Okresowe s23p;
    s23p.symbol = 23;
    Okresowe puste;
    // Blanks, tabs and line ends in a mix count as no remarks, so the block is left out. The
    // negative ruling differs: two blanks alone still print its label.
    puste.uwagi = QStringLiteral("  \n\r\n \t ");
    Okresowe bezUwag;
    bezUwag.uwagi.clear();
    const struct {
        const char* nazwa;
        Okresowe p;
        QStringList decyzja, uwagi;
    } przypadki[] = {
        {"symbol 21", Okresowe(), zdolny, uwagi},
        {"symbol 22", s22p, niezdolny, uwagi},
        {"symbol 23", s23p, utracil, uwagi},
        {"uwagi z odstępów i nowych linii", puste, zdolny, {}},
        {"bez uwag", bezUwag, zdolny, {}},
    };
    // One form serves all the cases, so a ruling that did not start from an empty document would
    // fail from the second case on.
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.nazwa);
        mir::raporty::PrzygotujOrzeczenieOkresowe(*forma, DaneOkresowe(c.p));
        const QStringList oczekiwane = OczekiwaneOkresowe(c.decyzja, c.uwagi, forma->MemoMedycynaPracyBOPouczenie);
        EXPECT_EQ(Zrzut(), oczekiwane) << Roznica(oczekiwane, Zrzut());
        EXPECT_EQ(forma->TytulDokumentu, QStringLiteral("Orzeczenie lekarskie - badanie okresowe"));
    }
    // This is the document left by the last case. It must list the symbols from 21 on and none of
    // the negative ruling's, which shows that the right instruction memo was used.
    const QStringList z = Zrzut();
    EXPECT_TRUE(z.contains(L("¶7 0\"21 - wobec braku przeciwwskazań zdrowotnych zdolny do wykonywania pracy na "
                             "wskazanym (dotychczasowym) stanowisku pracy\"")));
    EXPECT_FALSE(z.join('\n').contains(L("31 - niezdolny")));
}

// The same form prints one ruling after the other: nothing of the first stays in the second.
TEST_F(Orzeczenia, DrugieOrzeczeniePoPierwszym)
{
    mir::raporty::PrzygotujOrzeczenieNegatywne(*forma, DaneNegatywne(Negatywne()));
    // The negative ruling has just turned this off, so it is switched on once more to show that
    // the periodic one does the same by itself.
    forma->TrybRecepty = true;
    mir::raporty::PrzygotujOrzeczenieOkresowe(*forma, DaneOkresowe(Okresowe()));
    const QString z = Zrzut().join('\n');
    EXPECT_FALSE(z.contains(L("¶2 0\"ze względu na: \""))) << z.toStdString();
    // Each ruling brings one page break, ahead of its instruction page; a second one would mean
    // that the first document is still there.
    EXPECT_EQ(Zrzut().count(wspolne::kNowaStrona), 1);
    EXPECT_FALSE(forma->TrybRecepty);
    EXPECT_TRUE(forma->RichViewEditHeader.toPlainText().isEmpty());
}

}  // namespace
}  // namespace orzeczenia_test
