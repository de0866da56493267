// The hospital referral: the stamp area with and without the program's header, the optional sections, the
// ICD-10 codes, the compact printout, and the hospital's part below the cut line or on page 2, as poppler
// reads them from our PDF.
#include "FormaWKrakowie.h"

#include "print/StylWydruku.h"

#include <QtGui/QTextBlock>

#include <gtest/gtest.h>

namespace {

// A referral with each optional section filled, so that a test changes just the field it is about
// and leaves the rest printing. The diagnosis holds a newline and the codes a comma without a
// blank: these come out as two separate lines and as "J18, J96", which the tests below count on.
uslugi::MigawkaFormularza Skierowanie()
{
    uslugi::MigawkaFormularza m;
    m.Teksty = {{"AdvEditPacjentPacjentNazwa", "Nowak Anna"},
                {"AdvEditPacjentPacjentAdres", "ul. Długa 5, Kraków"},
                {"AdvEditPacjentPESEL", "80010112345"},
                {"AdvEditNazwaTELEFON", "600100200"},
                {"AdvEditLiczbaLat", "46"},
                {"MemoRozpoznanie", "Zapalenie płuc\nNiewydolność oddechowa"},
                {"MemoRozpoznanieKod", "J18,J96"},
                {"MemoChoroby", "Cukrzyca typu 2"},
                {"MemoUzasadnienie", "Brak poprawy po leczeniu"},
                {"MemoLeki", "Metformina 500"},
                {"AdvComboBoxDo", "szpitala klinicznego"},
                {"AdvComboBoxNazwa", "Szpital Uniwersytecki"},
                {"AdvComboBoxAdres", "ul. Kopernika 36"},
                {"AdvComboBoxNazwaOddzialu", "Pulmonologia"},
                {"AdvDateTimePickerData", "21-12-2026"}};
    return m;
}

// Builds the referral on the form and reads the result back in two ways: Strony and Linie give the
// text of the printed PDF, Akapity and Akapit the paragraphs of the body with their style numbers.
// Blanks and styles can be checked only in the paragraphs, page breaks only in the PDF.
class SkierowanieDoSzpitala : public pomoc::FormaWKrakowie {
protected:
    void SetUp() override
    {
        pomoc::FormaWKrakowie::SetUp();
        // Set after the base setup so that it holds whatever the base does. Position 1 is the
        // centred header; StampAreaAndHeader replaces it case by case.
        Ust.PozycjaNaglowek = 1;
    }
    /// Per page, its lines with their blanks squeezed, empty lines left out.
    QList<QStringList> Strony(const QString& pdf)
    {
        QList<QStringList> wynik;
        // A page whose lines are all dropped still adds an empty list, so that the index in the
        // result stays the page number minus one.
        for (const QString& strona : pomoc::StronyTekstu(pdf)) {
            QStringList linie;
            // Taken by value because the line is normalised in place.
            for (QString l : strona.split(QLatin1Char('\n'))) {
                // Poppler gives ligatures as such ("ﬁ"); the program's footer is no part of the document.
                l = l.normalized(QString::NormalizationForm_KC).simplified();
                // Tested after simplified(), so a line of blanks alone is dropped too. Without the
                // footer, last() on a page gives the last line of the referral itself.
                if (!l.isEmpty() && !l.startsWith(QLatin1String("Wydruk z programu")))
                    linie << l;
            }
            wynik << linie;
        }
        return wynik;
    }
    // Joins the pages into one list, so the page breaks are lost; a test that cares about the page
    // calls Strony.
    QStringList Linie(const QString& pdf)
    {
        QStringList wynik;
        for (const QStringList& s : Strony(pdf))
            wynik << s;
        return wynik;
    }
    /// The body's top-level paragraphs with their styles.
    std::vector<pomoc::Akapit> Akapity() { return pomoc::Akapity(forma->RichViewEdit1); }
    // Finds the first paragraph that begins with `poczatek`, or gives nullptr. The pointer leads
    // into a vector that the next call fills anew, so use it before calling again and don't keep
    // two results side by side.
    const pomoc::Akapit* Akapit(const QString& poczatek)
    {
        // Static, so that the returned pointer outlives the call.
        static std::vector<pomoc::Akapit> akapity;
        akapity = Akapity();
        for (const pomoc::Akapit& a : akapity)
            if (a.tekst.startsWith(poczatek))
                return &a;
        return nullptr;
    }

};

// `oczekiwane` appear in `linie` in this order.
::testing::AssertionResult PoKolei(const QStringList& linie, const QStringList& oczekiwane)
{
    // One index walks through `linie` and does not turn back. With the lines A, X, B, expecting A,
    // B passes, as X is skipped; expecting B, A fails, because the search for A starts after B.
    // Lines must match whole, and extra lines between them are allowed.
    int i = 0;
    for (const QString& o : oczekiwane) {
        while (i < linie.size() && linie.at(i) != o)
            ++i;
        // The list ran out before the line was found; the message carries the full text, as a
        // wrong order and a missing line look the same here.
        if (i == linie.size())
            return ::testing::AssertionFailure() << "missing or out of order: " << o.toStdString() << "\nin:\n"
                                                 << linie.join(QLatin1Char('\n')).toStdString();
        // Steps over the line just matched, so a line expected twice must also occur twice.
        ++i;
    }
    return ::testing::AssertionSuccess();
}

// The place and date line as it is printed, such as "Kraków, 21-12-2026 r.", with the day first
// and today's date.
QString Dzis()
{
    return QStringLiteral("Kraków, ") + QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(" r.");
}

// The whole referral in its order, with the kind of institution inside the sentences that name it.
TEST_F(SkierowanieDoSzpitala, LinesInTheirOrder)
{
    // The build fills the form's documents, and Pdf then prints them, so the build has to come
    // first.
    forma->PrzygotujSkierowanieSzpital(Skierowanie());
    EXPECT_EQ(forma->TytulDokumentu, QStringLiteral("Skierowanie do szpitala"));
    // Nothing in this test turns the program's header on, so the header document must stay blank
    // while the stamp captions stand in the body.
    EXPECT_TRUE(forma->RichViewEditHeader.toPlainText().trimmed().isEmpty());
    // "szpitala klinicznego" from AdvComboBoxDo has to turn up in three lines: before the
    // hospital's name, in the heading of the justification and in the hospital's own part. The
    // title keeps its fixed wording.
    EXPECT_TRUE(PoKolei(Linie(Pdf(QStringLiteral("s.pdf"))),
                        {"pieczęć jednostki kierującej, adres, telefon", "kod, nazwa komórki organizacyjnej",
                         "numer identyfikacyjny świadczeniodawcy", Dzis(), "SKIEROWANIE DO SZPITALA",
                         "Kieruję Pana / Panią Nowak Anna lat 46", "adres: ul. Długa 5, Kraków",
                         "PESEL: 80010112345 telefon: 600100200", "Do szpitala klinicznego: Szpital Uniwersytecki",
                         "adres: ul. Kopernika 36", "oddział: Pulmonologia", "Rozpoznanie podstawowe:",
                         "Zapalenie płuc", "Niewydolność oddechowa", "Choroby współistniejące:", "Cukrzyca typu 2",
                         "Uzasadnienie skierowania do szpitala klinicznego:", "Brak poprawy po leczeniu",
                         "Pobierane ostatnio leki:", "Metformina 500", "kody (ICD 10): J18, J96",
                         "Termin uzgodnionego przyjęcia: 21-12-2026", "pieczątka i podpis lekarza",
                         "pieczęć szpitala, adres, telefon", "numer umowy", "(miejscowość, data)", "Uwagi szpitala:",
                         "Data zgłoszenia się ze skierowaniem:", "Termin przyjęcia do szpitala klinicznego:",
                         "Informacja dla lekarza kierującego", "Pacjent:", "Data ur.:",
                         "Przyczyna ewentualnej odmowy / zalecenia:", "czytelny podpis i pieczątka lekarza"}));
}

// Without the program's header the stamp captions stand over an empty grey box of 300 × 70 and no header
// prints; with it the box goes and the station's header prints, else the settings' lines, aligned by the
// header position setting.
TEST_F(SkierowanieDoSzpitala, StampAreaAndHeader)
{
    // The station's header is one string with a line break inside and has to print as two lines.
    // Cases with station 5 find it by IDST; cases with -1 fall back to the settings' lines.
    MirStanowisko st;
    st.IDST = 5;
    st.naglowek = QStringLiteral("Gabinet Stanowiska\r\nul. Lipowa 1");
    ListaWszystkichStanowisk.Dodaj(st);
    // `pozycja` is the header position setting and also the index into `akapity` below. `naglowek`
    // lists the lines expected to print, empty when the header is off.
    const struct {
        const char* nazwa;
        bool pokaz;
        int stanowisko, pozycja;
        QStringList naglowek;
    } przypadki[] = {
        {"off", false, 5, 1, {}},
        {"settings left", true, -1, 0, {"Poradnia Ustawien", "ul. Polna 2"}},
        {"settings centred", true, -1, 1, {"Poradnia Ustawien", "ul. Polna 2"}},
        {"station right", true, 5, 2, {"Gabinet Stanowiska", "ul. Lipowa 1"}},
    };
    // The paragraph style for each header position: 0, left, gives style 2; 1, centred, gives 1;
    // 2, right, gives 3.
    const int akapity[] = {2, 1, 3};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // The settings, the station and the form are shared by the cases, so each round sets them
        // all before it builds; otherwise the values of the previous case would carry over.
        Ust.PokazNaglowekWskierowaniuSzpital = p.pokaz;
        Ust.PozycjaNaglowek = p.pozycja;
        forma->UstawStanowisko(p.stanowisko);
        forma->ListaNaglowek = {QStringLiteral("Poradnia Ustawien"), QStringLiteral("ul. Polna 2")};
        forma->PrzygotujSkierowanieSzpital(Skierowanie());

        // The stamp area is the first table of the body. The caption row is present in both
        // variants, and the row with the box is added only when the program's header is off.
        QTextTable* pieczec = pomoc::Tabele(forma->RichViewEdit1).front();
        ASSERT_EQ(pieczec->rows(), p.pokaz ? 1 : 2);
        const QTextTableCellFormat opis = pieczec->cellAt(0, 0).format().toTableCellFormat();
        // Widths are not negative, so a sum of 0 means that none of the four sides has a line.
        EXPECT_EQ(opis.leftBorder() + opis.rightBorder() + opis.topBorder() + opis.bottomBorder(), 0);
        if (!p.pokaz) {
            const QTextTableCellFormat ramka = pieczec->cellAt(1, 0).format().toTableCellFormat();
            // Each side is checked with its own width and brush, so a box with one side missing or
            // in another colour fails.
            for (const auto& [szerokosc, pedzel] : {std::pair{ramka.leftBorder(), ramka.leftBorderBrush()},
                                                    std::pair{ramka.rightBorder(), ramka.rightBorderBrush()},
                                                    std::pair{ramka.topBorder(), ramka.topBorderBrush()},
                                                    std::pair{ramka.bottomBorder(), ramka.bottomBorderBrush()}}) {
                EXPECT_EQ(szerokosc, 1);
                // The mask drops the alpha byte. 8421504 is 0x808080, a grey with 128 in each of
                // red, green and blue.
                EXPECT_EQ(pedzel.color().rgb() & 0xFFFFFF, 8421504u);
            }
            // value(0) gives a default length when the table has no column constraints, so the
            // check then fails instead of reading past the end.
            EXPECT_EQ(pieczec->format().columnWidthConstraints().value(0).rawValue(), 300);
        }

        const QList<QStringList> strony = Strony(Pdf(QStringLiteral("n.pdf")));
        ASSERT_FALSE(strony.isEmpty());
        const QStringList& linie = strony.front();
        // The captions come first in the page's text in each case, also when the header prints.
        EXPECT_EQ(linie.mid(0, 3), (QStringList{"pieczęć jednostki kierującej, adres, telefon",
                                                "kod, nazwa komórki organizacyjnej",
                                                "numer identyfikacyjny świadczeniodawcy"}));
        // Both headers are looked for in each case: the station's header replaces the settings'
        // lines and is not added to them, so the one not expected must be absent from the PDF and
        // from the body.
        for (const QString& n : {QStringLiteral("Gabinet Stanowiska"), QStringLiteral("Poradnia Ustawien")}) {
            EXPECT_EQ(linie.contains(n), p.naglowek.contains(n)) << n.toStdString();
            const pomoc::Akapit* a = Akapit(n);
            EXPECT_EQ(a != nullptr, p.naglowek.contains(n)) << n.toStdString();
            // The expectation above doesn't stop the test, so the pointer is checked again before
            // the style is read.
            if (a && p.naglowek.contains(n)) {
                EXPECT_EQ(a->styl, akapity[p.pozycja]);
            }
        }
        if (p.pokaz) {
            EXPECT_TRUE(PoKolei(linie, p.naglowek + QStringList{Dzis(), "SKIEROWANIE DO SZPITALA"}));
        }
        // On the page the settings' centred header stands right of the left-aligned one.
        if (p.pokaz && p.stanowisko < 0) {
            const pomoc::Slowo* s = pomoc::Znajdz(pomoc::SlowaPdf(dane.filePath(QStringLiteral("n.pdf"))),
                                                  QStringLiteral("Poradnia"));
            ASSERT_TRUE(s);
            // One comparison serves both cases: at position 0 the word must begin left of 100, at
            // position 1 at 100 or further right.
            EXPECT_EQ(s->x < 100, p.pozycja == 0) << s->x;
        }
    }
}

// Empty coexisting diseases, justification or drugs leave out their headings; the diagnosis, the codes and
// the admission date print even when empty.
TEST_F(SkierowanieDoSzpitala, EmptyOptionalSectionsLeftOut)
{
    // Headings and field names are paired by index, and bit i of `maska` stands for pair i in both
    // loops below.
    const QString naglowki[] = {QStringLiteral("Choroby współistniejące:"),
                                QStringLiteral("Uzasadnienie skierowania do szpitala klinicznego:"),
                                QStringLiteral("Pobierane ostatnio leki:")};
    const char* pola[] = {"MemoChoroby", "MemoUzasadnienie", "MemoLeki"};
    // Goes through the eight combinations. A set bit keeps the field: mask 5 is binary 101, so the
    // diseases and drugs stay, the justification is emptied, and just the first and third headings
    // may print.
    for (int maska = 0; maska < 8; ++maska) {
        SCOPED_TRACE(maska);
        uslugi::MigawkaFormularza m = Skierowanie();
        for (int i = 0; i < 3; ++i)
            if (!(maska & (1 << i)))
                m.Teksty[QString::fromLatin1(pola[i])] = QString();
        // Only mask 0 also empties the diagnosis, the codes and the date; the other masks write
        // back the value already there. That one round shows that these three labels print on a
        // referral with nothing in its sections.
        for (const char* k : {"MemoRozpoznanie", "MemoRozpoznanieKod", "AdvDateTimePickerData"})
            m.Teksty[QString::fromLatin1(k)] = maska == 0 ? QString() : m.Teksty.value(QString::fromLatin1(k));
        // The same form is built eight times, so a heading left over from the round before would
        // show up here as well.
        forma->PrzygotujSkierowanieSzpital(m);
        const QStringList linie = Linie(Pdf(QStringLiteral("o.pdf")));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(linie.contains(naglowki[i]), bool(maska & (1 << i))) << naglowki[i].toStdString();
        // Compared by the start of the line, because the codes and the date follow their label on
        // the same line.
        for (const char* zawsze : {"Rozpoznanie podstawowe:", "kody (ICD 10):", "Termin uzgodnionego przyjęcia:"}) {
            bool jest = false;
            for (const QString& l : linie)
                jest = jest || l.startsWith(QString::fromUtf8(zawsze));
            EXPECT_TRUE(jest) << zawsze;
        }
    }
}

// Every comma of the codes gets a blank after it, also one that already had one.
TEST_F(SkierowanieDoSzpitala, CodesGetABlankAfterEveryComma)
{
    // `akapit` is the paragraph in the document and `linia` the line read from the PDF. They
    // differ where blanks matter: "A, B" becomes "A,  B" with two blanks in the paragraph, and
    // Strony squeezes these to one. With no codes the label keeps its closing blank in the
    // paragraph only.
    const struct {
        const char* kody;
        const char* akapit;
        const char* linia;
    } przypadki[] = {
        {"A,B", "kody (ICD 10): A, B", "kody (ICD 10): A, B"},
        {"A, B", "kody (ICD 10): A,  B", "kody (ICD 10): A, B"},
        {"J18", "kody (ICD 10): J18", "kody (ICD 10): J18"},
        {"", "kody (ICD 10): ", "kody (ICD 10):"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.kody);
        uslugi::MigawkaFormularza m = Skierowanie();
        m.Teksty[QStringLiteral("MemoRozpoznanieKod")] = QString::fromLatin1(p.kody);
        forma->PrzygotujSkierowanieSzpital(m);
        const pomoc::Akapit* a = Akapit(QStringLiteral("kody (ICD 10)"));
        ASSERT_TRUE(a);
        EXPECT_EQ(a->tekst, QString::fromLatin1(p.akapit));
        // The same style as the spaced headings in the test below.
        EXPECT_EQ(a->styl, 19);
        EXPECT_TRUE(Linie(Pdf(QStringLiteral("k.pdf"))).contains(QString::fromLatin1(p.linia)));
    }
}

// The compact printout continues the heading with the diagnosis and sets headings closer; otherwise the
// diagnosis starts a paragraph of its own under a spaced heading.
TEST_F(SkierowanieDoSzpitala, CompactPrintoutContinuesTheHeading)
{
    for (bool zwarty : {false, true}) {
        SCOPED_TRACE(zwarty);
        uslugi::MigawkaFormularza m = Skierowanie();
        // The compact text arrives with "; " already between the diagnoses. The test therefore
        // doesn't show the builder joining lines, only what it does with the text and the flag.
        m.Teksty[QStringLiteral("MemoRozpoznanie")] =
            zwarty ? QStringLiteral("Zapalenie płuc; Niewydolność oddechowa") : QStringLiteral("Zapalenie płuc\nNiewydolność oddechowa");
        m.Zaznaczenia[QStringLiteral("CheckBoxOdstepy")] = zwarty;
        forma->PrzygotujSkierowanieSzpital(m);
        const std::vector<pomoc::Akapit> akapity = Akapity();
        // An iterator instead of Akapit, because the paragraphs after the heading are compared
        // too.
        const auto it = std::find_if(akapity.begin(), akapity.end(), [](const pomoc::Akapit& a) {
            return a.tekst.startsWith(QLatin1String("Rozpoznanie podstawowe"));
        });
        ASSERT_NE(it, akapity.end());
        if (zwarty) {
            // Heading and diagnosis share one paragraph in the plain style 2, which the following
            // heading takes as well; style 19 is left to the spaced layout.
            EXPECT_EQ(*it, (pomoc::Akapit{"Rozpoznanie podstawowe: Zapalenie płuc; Niewydolność oddechowa", 2}));
            EXPECT_EQ(Akapit(QStringLiteral("Choroby"))->styl, 2);
        } else {
            EXPECT_EQ(*it, (pomoc::Akapit{"Rozpoznanie podstawowe: ", 19}));
            // The newline in the field starts a new paragraph, so the two diagnoses stand one
            // after the other right below the heading.
            EXPECT_EQ(*(it + 1), (pomoc::Akapit{"Zapalenie płuc", 2}));
            EXPECT_EQ(*(it + 2), (pomoc::Akapit{"Niewydolność oddechowa", 2}));
            EXPECT_EQ(Akapit(QStringLiteral("Choroby"))->styl, 19);
        }
    }
}

// With the second-page flag the hospital's part starts page 2 and no cut line prints; without it the dotted
// cut line of 188 dots separates the two parts.
TEST_F(SkierowanieDoSzpitala, HospitalPartBelowTheCutLineOrOnPageTwo)
{
    const QString ciecie(188, QLatin1Char('.'));
    for (bool drugaStrona : {false, true}) {
        SCOPED_TRACE(drugaStrona);
        uslugi::MigawkaFormularza m = Skierowanie();
        m.Zaznaczenia[QStringLiteral("CheckBoxInfoDlaLekarzaDrugaStrona")] = drugaStrona;
        forma->PrzygotujSkierowanieSzpital(m);
        // In the document the whole run of 188 dots must open a paragraph, so a shorter line
        // doesn't count as the cut line.
        EXPECT_EQ(Akapit(ciecie) != nullptr, !drugaStrona);
        const QList<QStringList> strony = Strony(Pdf(QStringLiteral("c.pdf")));
        bool kropki = false;
        for (const QStringList& s : strony)
            for (const QString& l : s)
                kropki = kropki || l.startsWith(QStringLiteral("........................................"));
        // In the PDF a shorter run of dots at the start of a line is enough, wherever the printed
        // line ends.
        EXPECT_EQ(kropki, !drugaStrona);
        if (drugaStrona) {
            // Fatal, because the next lines read both pages by index.
            ASSERT_EQ(strony.size(), 2);
            // The doctor's signature closes page 1, so nothing of the hospital's part may be left
            // on it.
            EXPECT_EQ(strony[0].last(), QStringLiteral("pieczątka i podpis lekarza"));
            EXPECT_EQ(strony[1].value(0), QStringLiteral("pieczęć szpitala, adres, telefon"));
        } else {
            // value(0) is an empty list when no page came out, and PoKolei then reports a missing
            // line.
            EXPECT_TRUE(PoKolei(strony.value(0), {"pieczątka i podpis lekarza", "pieczęć szpitala, adres, telefon"}));
        }
        // The end of the hospital's part belongs on the last page in both layouts: with the flag
        // that is page 2.
        EXPECT_TRUE(PoKolei(strony.last(), {"Informacja dla lekarza kierującego", "czytelny podpis i pieczątka lekarza"}));
    }
}

}  // namespace
