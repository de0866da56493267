// The psychiatric-hospital referral as its dump, against dumps written out from the form: the underlined
// choices of consent, sex and incapacitation, the identity by PESEL or document, the hospital's lines,
// the diagnosis run on into a dotted line, and empty carer and representative.
#include "DaneOrzeczen.h"

namespace orzeczenia_test {
namespace {

// A captioned field: the value's paragraphs above the dotted line, the caption beneath.
QStringList Pole(const QString& wartosc, const QString& podpis)
{
    // The value goes in raw after the cell prefix, so the caller passes it in dump notation with
    // its style and closing quote, such as ¶1 14"...". The caption is bare text that gets style 3
    // and its quotes here. An empty caption is expected as an empty run of style 0, not of style
    // 3.
    return {L("tabela 2×1 szer 100% kropki"), L("[0,0] ---- ") + wartosc,
            podpis.isEmpty() ? L("[1,0] G--- ¶1 0\"\"") : L("[1,0] G--- ¶1 3\"") + podpis + L("\"")};
}

/// The choices as the dump shows them: runs of one style run together.
struct Wybory {
    // Each field is the tail of a dump line whose opening quote is already written in Oczekiwane.
    // A tail starting with a styled choice therefore begins by closing that quote. The
    // representative's tail must leave its last quote open, because " przedstawiciela ustawowego,"
    // follows in the same run.
    QString zgodaBadanej, zgodaPrzedstawiciela, plec, ubezwlasnowolnienie;
};

// The hospital comes in dump notation, the identity as bare text that is wrapped in style 14 here.
// Only the carer, representative, diagnosis and other information are read from p. The patient's
// name and address are literals, so a case that changes them in Szpital needs a change here too.
QStringList Oczekiwane(const Szpital& p, const Wybory& w, const QString& szpital, const QString& tozsamosc,
                       const QString& dzis)
{
    // Two blanks are added for each character short of 150: 149 characters get 2, an empty text
    // 300. The max keeps the count at zero for longer texts, and the cast gives std::max two
    // arguments of one type.
    auto wypelnione = [](const QString& t) { return L("¶7 30\"") + t + QString(2 * std::max(0, 150 - int(t.size())), QLatin1Char(' ')) + L("\""); };
    return QStringList{L("tabela 2×3 szer - 50 200 kropki"),
                       L("[0,0] ---- ¶0 0\"\""),
                       L("[0,1] ---- ¶0 0\"\""),
                       L("[0,2] ---- ¶3 0\"") + dzis + L("\""),
                       L("[1,0] G--- ¶1 3\"(oznaczenie podmiotu wykonującego działalność leczniczą)\""),
                       L("[1,1] ---- ¶0 0\"\""),
                       L("[1,2] G--- ¶1 3\"(miejscowość, data)\""),
                       L("¶1 12\"\""), L("¶1 0\"\""), L("¶1 0\"\""), L("¶1 0\"\""),
                       L("¶1 16\"SKIEROWANIE DO SZPITALA PSYCHIATRYCZNEGO\""),
                       L("¶1 12\"\"")}
           + Pole(szpital, L("(nazwa i adres podmiotu leczniczego)"))
           + QStringList{L("¶2 0\"Po osobistym zbadaniu:\""), L("¶2 0\"   -  ") + w.zgodaBadanej,
                         L("¶2 0\"   -  ") + w.zgodaPrzedstawiciela + L(" przedstawiciela ustawowego,\""),
                         L("tabela 2×2 szer 300 - kropki"),
                         L("[0,0] ---- ¶2 0\"kieruję do szpitala psychiatrycznego ") + w.plec,
                         L("[0,1] ---- ¶2 14\"Łucja Żółkiewska\""), L("[1,0] ---- ¶0 0\"\""),
                         L("[1,1] G--- ¶1 3\"(imię i nazwisko)\""),
                         L("tabela 2×2 szer 150 - kropki"),
                         L("[0,0] ---- ¶2 0\"zamieszkałą(-ego) w:\""),
                         L("[0,1] ---- ¶2 14\"00-950 Warszawa, Długa 5\""), L("[1,0] ---- ¶0 0\"\""),
                         L("[1,1] G--- ¶1 3\"(adres zamieszkania)\""),
                         L("¶1 0\"\""),
                         L("¶2 0\"1. Numer PESEL, w przypadku osoby, której nie nadano numeru PESEL - nazwa i numer "
                           "dokumentu stwierdzającego tożsamość oraz data urodzenia\"")}
           + Pole(L("¶1 14\"") + tozsamosc + L("\""), QString())
           + QStringList{L("¶2 0\"2. Osoba badana ") + w.ubezwlasnowolnienie, L("¶1 0\"\""),
                         L("¶2 0\"3. Osoba sprawująca opiekę faktyczną, jeżeli dotyczy: \"")}
           + Pole(p.opiekun.isEmpty() ? L("¶1 0\"\"") : L("¶1 14\"") + p.opiekun + L("\""), L("(imię i nazwisko, adres)"))
           + QStringList{L("¶1 0\"\""), L("¶2 0\"4. Przedstawiciel ustawowy, jeżeli dotyczy: \"")}
           + Pole(p.przedstawiciel.isEmpty() ? L("¶1 0\"\"") : L("¶1 14\"") + p.przedstawiciel + L("\""),
                  L("(imię i nazwisko, adres)"))
           + QStringList{L("¶2 0\"5. Rozpoznanie: \""), wypelnione(p.rozpoznanie), L("¶1 0\"\""),
                         L("¶2 0\"6. Inne informacje uzasadniające potrzebę przyjęcia do szpitala psychiatrycznego, w "
                           "tym dotyczące dotychczas stosowanego leczenia, jeżeli dotyczy: \""),
                         wypelnione(p.informacje),
                         L("tabela 1×2 szer 50 -"), L("[0,0] .... ¶0 0\"\""),
                         L("[0,1] .... ¶0 0\"\" | ¶1 15\"") + Razy(" ", 119)
                             + L("\" | ¶1 3\"(imię i nazwisko, specjalizacja, nr prawa wykonywania zawodu oraz podpis "
                                 "lekarza)\""),
                         L("¶1 0\"\""), L("¶2 3\"*) Odpowiednie zakreślić\"")};
}

TEST_F(Orzeczenia, SzpitalJakoZrzuty)
{
    // What a default Szpital must print. Style 18 marks the chosen words and style 0 the rest, so
    // every switch between them closes one run and opens another.
    const Wybory domyslne{L("\" 18\"za zgodą\" 0\"/bez zgody*\""), L("za zgodą/\" 18\"bez zgody\" 0\"*"),
                          L("\" 18\"Panią\" 0\"/Pana*\""),
                          L("jest/\" 18\"nie jest\" 0\" ubezwłasnowolniona \" 18\"częściowo\" 0\"/całkowicie/brak "
                            "danych*\"")};
    // Two paragraphs of one cell, which the dump joins with a bar. All cases share this hospital.
    const QString szpital = L("¶1 14\"Szpital Specjalistyczny\" | ¶1 14\"ul. Szpitalna 1, Gniezno\"");
    const QString pesel = L("PESEL: 75113012345");

    // The value 2 selects neither option, so the whole choice stays in style 0 and merges with the
    // text before it. That is why these tails have no style switch.
    Szpital kreski;
    kreski.zgodaBadanej = kreski.zgodaPrzedstawiciela = kreski.plec = 2;
    Wybory wKreski = domyslne;
    wKreski.zgodaBadanej = L("za zgodą/bez zgody*\"");
    wKreski.zgodaPrzedstawiciela = L("za zgodą/bez zgody*");
    wKreski.plec = L("Panią/Pana*\"");
    // Copied from kreski, so both consents stay unselected and only the sex changes. The asterisk
    // ends up in a run of its own after the chosen "Pana".
    Szpital pan = kreski;
    pan.plec = 1;
    Wybory wPan = wKreski;
    wPan.plec = L("Panią/\" 18\"Pana\" 0\"*\"");
    // Value 3 marks two places at once, "jest" and "całkowicie", while value 4 below marks "brak
    // danych" alone.
    Szpital calkowicie;
    calkowicie.ubezwlasnowolnienie = 3;
    Wybory wCalkowicie = domyslne;
    wCalkowicie.ubezwlasnowolnienie = L("\" 18\"jest\" 0\"/nie jest ubezwłasnowolniona częściowo/\" 18\"całkowicie\" "
                                        "0\"/brak danych*\"");
    Szpital brakDanych;
    brakDanych.ubezwlasnowolnienie = 4;
    Wybory wBrak = domyslne;
    wBrak.ubezwlasnowolnienie = L("jest/nie jest ubezwłasnowolniona częściowo/całkowicie/\" 18\"brak danych\" 0\"*\"");
    // Clearing the PESEL makes the identity line fall back to the document. Its number then picks
    // the label: 0 gives "Dowód osobisty: ", 1 "Paszport: " and 2 none. The two copies below
    // inherit the cleared PESEL.
    Szpital paszport;
    paszport.pesel.clear();
    paszport.dokument = 1;
    Szpital inny = paszport;
    inny.dokument = 2;
    Szpital dowod = paszport;
    dowod.dokument = 0;
    // The other information keeps its default, so only the diagnosis shows the fully blank line
    // here.
    Szpital puste;
    puste.opiekun.clear();
    puste.przedstawiciel.clear();
    puste.rozpoznanie.clear();
    // The two sides of the padding limit: 150 characters leave nothing to fill, 149 leave two
    // blanks.
    Szpital dlugie;
    dlugie.rozpoznanie = Razy("x", 150);
    dlugie.informacje = Razy("y", 149);
    const struct {
        const char* nazwa;
        Szpital p;
        Wybory w;
        QString tozsamosc;
    } przypadki[] = {
        {"pierwsze pozycje", Szpital(), domyslne, pesel},
        {"płeć i zgody \"-\"", kreski, wKreski, pesel},
        {"Pan", pan, wPan, pesel},
        {"ubezwłasnowolniona całkowicie", calkowicie, wCalkowicie, pesel},
        {"brak danych", brakDanych, wBrak, pesel},
        {"paszport bez PESEL", paszport, domyslne, L("  Paszport: AB 123456, data urodzenia: 30-11-1975")},
        {"inny dokument bez PESEL", inny, domyslne, L("  AB 123456, data urodzenia: 30-11-1975")},
        {"dowód bez PESEL", dowod, domyslne, L("  Dowód osobisty: AB 123456, data urodzenia: 30-11-1975")},
        {"puste pola", puste, domyslne, pesel},
        {"rozpoznanie na 150 znaków", dlugie, domyslne, pesel},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.nazwa);
        // All cases print into the same form, so the comparison also fails if anything of the
        // previous case stays in the document.
        mir::raporty::PrzygotujSkierowanieSzpitalPsychiatryczny(*forma, DaneSzpitala(c.p));
        const QStringList oczekiwane = Oczekiwane(c.p, c.w, szpital, c.tozsamosc, Dzis());
        EXPECT_EQ(Zrzut(), oczekiwane) << Roznica(oczekiwane, Zrzut());
        EXPECT_EQ(forma->TytulDokumentu, QStringLiteral("Skierowanie do szpitala psychiatrycznego"));
    }
    // The empty diagnosis is a dotted line of 300 blanks; one of 150 characters gets none.
    mir::raporty::PrzygotujSkierowanieSzpitalPsychiatryczny(*forma, DaneSzpitala(puste));
    // The counts are written out here instead of taken from the padding lambda, so a slip in its
    // arithmetic cannot confirm itself.
    EXPECT_TRUE(Zrzut().contains(L("¶7 30\"") + Razy(" ", 300) + L("\"")));
    mir::raporty::PrzygotujSkierowanieSzpitalPsychiatryczny(*forma, DaneSzpitala(dlugie));
    EXPECT_TRUE(Zrzut().contains(L("¶7 30\"") + Razy("x", 150) + L("\"")));
    EXPECT_TRUE(Zrzut().contains(L("¶7 30\"") + Razy("y", 149) + L("  \"")));
}

}  // namespace
}  // namespace orzeczenia_test
