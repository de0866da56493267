// The five documents put out through the output routine as PDF and read back by software we did not write:
// pdftotext (the lines in order, Polish letters whole), pdfinfo (the page count; the instruction on a page
// of its own) and qpdf (structure); the tick boxes, the count box and the dotted fill-in lines against
// stored pictures by ImageMagick's compare.
#include "DaneOrzeczen.h"

#include "print/WydrukTestPomoc.h"

#include "common/UruchomProgram.h"

#include <QtCore/QRegularExpression>

namespace orzeczenia_test {
namespace {

using raporty_test::WKolejnosci;

// Each test fills the form with one builder from mir::raporty and then looks at the result through
// these helpers. Only Pdf() is handed the form; Strony(), PierwszaLiniaStrony() and JakWzorzec()
// read the file at wyjscie.podglad.plik and never touch the form. Every test therefore calls Pdf()
// before the others, and a new test has to keep that order.
class OrzeczeniaPdf : public Orzeczenia {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the next line dereferences forma, and because the
        // instruction texts and the locality must be in place before a test builds its document.
        Orzeczenia::SetUp();
        wyjscie.Podlacz(*forma, dane.filePath(QStringLiteral("dokument.pdf")));
    }
    QStringList Pdf() { return wyjscie.Pdf(*forma); }
    // Reads the digits after "Pages:", so "Pages:   2" gives 2. If pdfinfo prints no such line,
    // captured(1) is empty and toInt() gives 0, which fails the comparison with 1 or 2 in the
    // tests.
    int Strony()
    {
        const QString info = QString::fromUtf8(wspolne::UruchomProgram(QStringLiteral("pdfinfo"), {wyjscie.podglad.plik}));
        return QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1).toInt();
    }
    /// The first line of text on a page.
    QString PierwszaLiniaStrony(int strona)
    {
        // The same number is given as first page (-f) and last page (-l), which limits the text to
        // that one page; the final "-" sends it to standard output instead of a file.
        const QString nr = QString::number(strona);
        const QString tekst = QString::fromUtf8(wspolne::UruchomProgram(
            QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), nr, QStringLiteral("-l"), nr,
                                          wyjscie.podglad.plik, QStringLiteral("-")}));
        // The -layout option pads lines with spaces to keep their place on the page. Lines holding
        // only white space are skipped, and simplified() strips the padding, so an indented "
        // Pouczenie:" compares equal to "Pouczenie:".
        for (const QString& l : tekst.split(QLatin1Char('\n')))
            if (!l.trimmed().isEmpty())
                return l.simplified();
        // A page without text gives an empty string, so the caller's comparison fails with a
        // readable message.
        return QString();
    }
    /// Page 1 against its stored picture (looked at before it was stored).
    void JakWzorzec(const char* nazwa)
    {
        const QImage strona = pomoc::StronaJakoObraz(wyjscie.podglad.plik, 1, 96);
        // A fatal assertion returns from this helper only, and the calling test carries on. This
        // is why the helper returns void and why the tests call it last.
        ASSERT_FALSE(strona.isNull());
        const QString wzorzec = QStringLiteral(MIR_TESTS_DIR "/reports/orzeczenia/") + QLatin1String(nazwa);
        // When the page has just been stored as the new picture, there is nothing left to compare
        // it with.
        if (pomoc::ZapiszWzorzecNaZyczenie(strona, wzorzec))
            return;
        const double rozne = pomoc::RozneOdWzorca(strona, wzorzec, 25);
        // A negative result would pass the upper limit below, so it is ruled out first. The limit
        // is 0.2% of the page's pixels: a page of 800 by 1100 has 880000 pixels and may differ in
        // fewer than 1760.
        ASSERT_GE(rozne, 0);
        // Anti-aliasing and hinting may move a few hundred pixels; a moved or restyled line moves thousands.
        EXPECT_LT(rozne, strona.width() * strona.height() * 0.002) << nazwa << ": " << rozne << " pixels differ";
    }
    raporty_test::WyjsciePdf wyjscie;
};

// The person from Osoba() as both the negative and the periodic ruling word it; those tests splice
// these lines between their own. The other three documents phrase the same data differently and
// spell it out themselves.
const QStringList kOsobaOrzeczenia{L("Pan(i) Łucja Żółkiewska"), L("nr PESEL **) 75113012345"),
                                   L("zamieszkały(a) w 00-950 Warszawa, Długa 5")};
// The place-and-date caption stands beside the signature caption, so pdftotext puts the first one
// and the start of the second on one line. The rest of the signature caption wraps to a second
// entry.
const QStringList kPodpisOrzeczenia{L("(miejscowość, data) (pieczątka i podpis lekarza"),
                                    L("przeprowadzającego badanie lekarskie)")};

TEST_F(OrzeczeniaPdf, Negatywne)
{
    mir::raporty::PrzygotujOrzeczenieNegatywne(*forma, DaneNegatywne(Negatywne()));
    // The entries are looked for in order, so their sequence here must follow the page from top to
    // bottom, then page 2. The list is pieced together from the document's own lines and the two
    // shared ones.
    WKolejnosci(Pdf(), QStringList{Razy(".", 88), L("(oznaczenie podmiotu przeprowadzającego badanie lekarskie)"),
                                   L("Rodzaj badania lekarskiego: kontrolne"), L("ORZECZENIE LEKARSKIE nr 12 / 2026"),
                                   L("wydane na podstawie skierowania na badania lekarskie z dnia 01-12-2026")}
                           + kOsobaOrzeczenia
                           + QStringList{L("zatrudniony (a)"), L("w Huta „Stal” S.A."), L("Wydział walcowni"),
                                         L("na stanowisku walcownik"), L("ze względu na:"),
                                         L("- szkodliwy wpływ wykonywanej pracy na zdrowie (symbol 31)"),
                                         L("- podejrzenie powstania choroby zawodowej (symbol 34)"),
                                         L("stał(a) się niezdolny(a) do wykonywania dotychczasowej pracy."),
                                         L("W związku z powyższym konieczne jest przeniesienie do pracy na innym "
                                           "stanowisku na okres"),
                                         L("6 miesięcy"), L("Uwagi lekarza: Unikać hałasu"), L("kontrola za rok")}
                           + kPodpisOrzeczenia
                           + QStringList{L("Pouczenie:"), L("Symbole rodzaju orzeczenia:"),
                                         L("***) Skreślić w przypadku orzeczenia lekarskiego wydanego w trybie "
                                           "odwoławczym.")});
    // The count and the next check work together: two pages, the second starting with
    // "Pouczenie:", mean that the ruling fits on page 1 and the instruction fits on page 2.
    EXPECT_EQ(Strony(), 2);
    EXPECT_EQ(PierwszaLiniaStrony(2), L("Pouczenie:"));
}

TEST_F(OrzeczeniaPdf, Okresowe)
{
    Okresowe p;
    // Symbol 23 decides the wording of the finding, which here ends in a date. The "23 - wobec
    // przeciwwskazań" entry at the end of the list below belongs to the instruction, not to the
    // finding.
    p.symbol = 23;
    mir::raporty::PrzygotujOrzeczenieOkresowe(*forma, DaneOkresowe(p));
    // The symbol 23 caption, the date and " /symbol 23/" run on as one text; where the line breaks is the
    // layout's.
    WKolejnosci(Pdf(), QStringList{L("Rodzaj badania lekarskiego: okresowe"), L("ORZECZENIE LEKARSKIE nr 3 / 2026")}
                           + kOsobaOrzeczenia
                           + QStringList{L("zatrudniony (a)"), L("w Biuro Rachunkowe"), L("na stanowisku księgowa"),
                                         L("pracy z dniem 05-12-2026 /symbol 23/"), L("Uwagi:"),
                                         L("Okulary do pracy"), L("przy monitorze")}
                           + kPodpisOrzeczenia
                           + QStringList{L("Pouczenie:"),
                                         L("23 - wobec przeciwwskazań zdrowotnych utracił zdolność do wykonywania "
                                           "dotychczasowej pracy")});
    EXPECT_EQ(Strony(), 2);
    EXPECT_EQ(PierwszaLiniaStrony(2), L("Pouczenie:"));
}

TEST_F(OrzeczeniaPdf, Skierowanie)
{
    Skierowanie p;
    // Three physical factors (LECF1, LECF3, LECF9) and dust (LECF6) make four; the driver's
    // category filled in below is the fifth, hence the 5 in the count box. Groups III and IV stay
    // empty, but their headings are still expected.
    p.pola = {"LECF1", "LECF3", "LECF9", "LECF6"};
    p.teksty = {{"LECI13", "C+E"}};
    mir::raporty::PrzygotujSkierowanieNaBadania(*forma, DaneSkierowania(p));
    // The two dotted lines sit in neighbouring table cells, so pdftotext returns them as one line:
    // 72 dots, a space and 72 dots. Their captions run together in the same way.
    WKolejnosci(Pdf(), {Razy(".", 72) + L(" ") + Razy(".", 72), L("(oznaczenie pracodawcy) (miejscowość, data)"),
                        L("SKIEROWANIE NA BADANIA LEKARSKIE"), L("(wstępne)"), L("Pana/Panią*) Łucja Żółkiewska"),
                        L("nr PESEL **) 75113012345"), L("zamieszkałego/zamieszkałą*) 00-950 Warszawa, Długa 5"),
                        L("w Huta „Stal” S.A."), L("określenie stanowiska/stanowisk*) pracy***)"),
                        L("Walcownia | walcownik | obsługa walcarki"), L("I. Czynniki fizyczne:"),
                        L("Hałas | Wibracje | Mikroklimat zimny"), L("II. Pyły:"), L("Pyły"),
                        L("III. Czynniki chemiczne:"), L("IV. Czynniki biologiczne:"),
                        L("V. Inne czynniki, w tym niebezpieczne:"), L("Kierowca pojazdu kategorii: C+E"),
                        // The count box stands level with the sentence's first line.
                        L("Łączna liczba czynników niebezpiecznych, szkodliwych dla zdrowia lub czynników 5"),
                        Razy(".", 72), L("(podpis pracodawcy)"), L("Objaśnienia:"),
                        L("***) - Opisać: rodzaj pracy, podstawowe czynności, sposób i czas ich wykonywania.")});
    EXPECT_EQ(Strony(), 2);
    EXPECT_EQ(PierwszaLiniaStrony(2), L("Objaśnienia:"));
    JakWzorzec("skierowanie.png");
}

TEST_F(OrzeczeniaPdf, Kierowca)
{
    mir::raporty::PrzygotujOrzeczenieKierowcy(*forma, DaneKierowcy(Kierowca()));
    // The default case has A examined and C not, so "X" and "NB" come out on the same line as the
    // categories they stand beside.
    WKolejnosci(Pdf(), {Razy(".", 66), L("(pieczęć podmiotu"), L("przeprowadzającego badanie lekarskie)"),
                        L("ORZECZENIE LEKARSKIE nr 7/(rok) 2026"),
                        L("miejsce zamieszkania 00-950 Warszawa, Długa 5"), L("stwierdzam"),
                        L("X A, A1, B, B1, T, B+E***)"),
                        L("NB C, C1, D, D1, C+E, D+E, C1+E, D1+E oraz pozwolenia do kierowania tramwajem***)"),
                        L("2. ograniczenie w korzystaniu z uprawnień do kierowania pojazdami ze względu na stan "
                          "zdrowia****)"),
                        L("01.01/02"), L("Data ponownego lub kontrolnego badania lekarskiego 30-11-2031"), Dzis(),
                        L("Objaśnienia:"), L("**) Niepotrzebne skreślić"), L("POUCZENIE:"), Razy("_", 33),
                        L("Niewłaściwe skreślić.")});
    // The captions of the date and of the signature line stand side by side under them: one line or two
    // as pdftotext reads their small difference in height.
    const QStringList linie = Pdf();
    // indexOf() on a list matches whole lines and gives -1 when there is none. A missing
    // "Objaśnienia:" therefore fails the assertion below, as -1 is never greater than the other
    // index.
    const int data = int(linie.indexOf(Dzis())), objasnienia = int(linie.indexOf(L("Objaśnienia:")));
    ASSERT_LT(data, objasnienia);
    const QString podpisy = linie.mid(data + 1, objasnienia - data - 1).join(QLatin1Char(' '));
    const QString dataWystawienia = L("(data wystawienia)"), lekarz = L("(podpis i pieczęć uprawnionego lekarza)");
    EXPECT_TRUE(podpisy == dataWystawienia + QLatin1Char(' ') + lekarz || podpisy == lekarz + QLatin1Char(' ') + dataWystawienia)
        << podpisy.toStdString();
    // These sentences wrap on the page, so they are searched for in the whole text with line
    // breaks turned into spaces, which keeps the check independent of where a line ends.
    const QString tekst = Pdf().join(QLatin1Char(' '));
    EXPECT_TRUE(tekst.contains(L("przeprowadzonego na podstawie art. 122 ust. 1 pkt 1*) ustawy z dnia 20 czerwca")))
        << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(L("dokumentu tożsamości 75113012345"))) << tekst.toStdString();
    // The explanations and the instruction follow on the same page here, unlike in the three
    // documents above, where they start page 2.
    EXPECT_EQ(Strony(), 1);
    // The page carries today's date, so a picture stored on another day differs in those digits;
    // the limit in JakWzorzec() leaves room for such small differences.
    JakWzorzec("kierowca.png");
}

TEST_F(OrzeczeniaPdf, Szpital)
{
    mir::raporty::PrzygotujSkierowanieSzpitalPsychiatryczny(*forma, DaneSzpitala(Szpital()));
    // The hospital's two lines stay two lines above their caption.
    WKolejnosci(Pdf(), {Dzis(), L("(oznaczenie podmiotu wykonującego działalność leczniczą) (miejscowość, data)"),
                        L("SKIEROWANIE DO SZPITALA PSYCHIATRYCZNEGO"), L("Szpital Specjalistyczny"),
                        L("ul. Szpitalna 1, Gniezno"), L("(nazwa i adres podmiotu leczniczego)"),
                        L("Po osobistym zbadaniu:"), L("- za zgodą/bez zgody*"),
                        L("- za zgodą/bez zgody* przedstawiciela ustawowego,"),
                        L("kieruję do szpitala psychiatrycznego Panią/Pana* Łucja Żółkiewska"), L("(imię i nazwisko)"),
                        L("zamieszkałą(-ego) w: 00-950 Warszawa, Długa 5"), L("(adres zamieszkania)"),
                        L("PESEL: 75113012345"),
                        L("2. Osoba badana jest/nie jest ubezwłasnowolniona częściowo/całkowicie/brak danych*"),
                        L("Jan Żółkiewski, Gniezno"), L("(imię i nazwisko, adres)"), L("Anna Nowak, Poznań"),
                        L("(imię i nazwisko, adres)"), L("5. Rozpoznanie:"), L("F20"), L("Leczona od 2020 r."),
                        L("(imię i nazwisko, specjalizacja, nr prawa wykonywania zawodu oraz podpis lekarza)"),
                        L("*) Odpowiednie zakreślić")});
    // This referral has no instruction page; its footnote closes the single page.
    EXPECT_EQ(Strony(), 1);
    JakWzorzec("szpital.png");
}

}  // namespace
}  // namespace orzeczenia_test
