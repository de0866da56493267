// The information card and the consultation result: their paragraphs with styles as built, and their text as
// poppler's pdftotext reads it from our PDF.
#include "../WydrukTestPomoc.h"

#include "common/ZapisKomunikatow.h"
#include "data/stanowiska/Stanowiska.h"
#include "print/EksportPDF.h"
#include "print/WyjscieWydruku.h"

#include <gtest/gtest.h>

namespace {

// Blank runs are part of the compared text, so the expected lists spell out their exact lengths
// with this.
QString Spacje(int n) { return QString(n, QLatin1Char(' ')); }

// Fill-in blanks are kept as hard blanks with zero-width marks so their underline is drawn.
QString BezZnacznikow(QString t) { return t.remove(QChar(0x200B)).replace(QChar(0x00A0), QLatin1Char(' ')); }

// Reads the paragraphs through the shared helper, then turns hard blanks into plain ones and drops
// the zero-width marks, so the expected lists can be written with ordinary spaces.
std::vector<pomoc::Akapit> Akapity(QTextDocument& d)
{
    // The qualification matters: an unqualified Akapity(d) would find this function itself and
    // recurse without end.
    std::vector<pomoc::Akapit> a = pomoc::Akapity(d);
    // Taken by reference so the cleaned text stays in the vector; the style number is left as it
    // was read.
    for (pomoc::Akapit& p : a)
        p.tekst = BezZnacznikow(p.tekst);
    return a;
}

// The first paragraph of both documents. LiniePdf also uses it as the marker where the compared
// part of the page begins.
QString MiejsceIData()
{
    // The town must equal the DomyslnaMiejscowosc set in SetUp, and the date is the day of the
    // run, so the expected line is computed and not stored.
    return QStringLiteral("Kraków, ") + QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(" r.");
}

// A card form with each field filled, keyed by control name. Memos with a line break must come out
// as one paragraph per line, and the telephone is here so that a test can prove it stays off the
// card.
uslugi::MigawkaFormularza Karta()
{
    uslugi::MigawkaFormularza m;
    m.Teksty = {{"AdvEditPacjentPacjentNazwa", "Jan Kowalski"},
                {"AdvEditPacjentPESEL", "80010112345"},
                {"AdvEditPacjentPacjentAdres", "ul. Polna 1, Kraków"},
                {"AdvEditNazwaTELEFON", "600100200"},
                {"MemoTresc", "Pacjent zgłosił się z bólem.\nStan ogólny dobry."},
                {"DateTimePickerOd", "01-12-2026"},
                {"DateTimePickerDo", "14-12-2026"},
                {"MemoRozpoznanie", "J20 - Ostre zapalenie oskrzeli\nR05 - Kaszel"},
                {"MemoRozpoznanieWlasne", "Infekcja dróg oddechowych"},
                {"MemoBadaniaWykonane", "Antybiotyk\nInhalacje"},
                {"MemoZalecenia", "Dużo pić\nOdpoczynek"},
                {"AdvDateTimePickerData", "21-12-2026"}};
    return m;
}

// With the default argument all four memos are empty, which gives the form with four blank areas.
// Passing wynik fills just the first of them, so the padding of one value can be examined alone.
uslugi::MigawkaFormularza Konsultacja(const QString& wynik = QString())
{
    uslugi::MigawkaFormularza m;
    m.Teksty = {{"AdvEditPacjentPacjentNazwa", "Anna Nowak"},
                {"AdvEditPacjentPESEL", "85020254321"},
                {"AdvEditPacjentPacjentAdres", "ul. Leśna 5, Kraków"},
                {"MemoWKSWynik", wynik},
                {"MemoWKSRozpoznanie", ""},
                {"MemoWKSZaleceniaDlaKierujacego", ""},
                {"MemoWKSZaleceniaDlaPacjenta", ""}};
    return m;
}

// Runs each test with a fixed town and letterhead. The town is a global that outlives the test, so
// it is saved in SetUp and put back in TearDown; without that, later tests would print Kraków too.
class KartaIKonsultacja : public pomoc::FormaNaFolderach {
protected:
    void SetUp() override
    {
        // The base part is set up first and torn down last, so the changes made here nest inside
        // it.
        pomoc::FormaNaFolderach::SetUp();
        staraMiejscowosc = DomyslnaMiejscowosc;
        DomyslnaMiejscowosc = QStringLiteral("Kraków");
        // A fixed letterhead keeps the page independent of any configured one. It stands above the
        // date line, so LiniePdf cuts it off.
        forma->ZrodloNaglowka = [] { return QStringLiteral("Gabinet Lekarski Testowy"); };
        forma->ListaNaglowek = {QStringLiteral("Gabinet Lekarski Testowy")};
    }
    void TearDown() override
    {
        DomyslnaMiejscowosc = staraMiejscowosc;
        pomoc::FormaNaFolderach::TearDown();
    }

    /// The non-empty lines pdftotext reads from the document put out as PDF, blanks squeezed, from the place
    /// and date line to the signature's caption.
    QStringList LiniePdf(const QString& podpis)
    {
        const QString plik = dane.filePath(QStringLiteral("dokument.pdf"));
        wspolne::ZapisKomunikatow k;
        // Success is recognised by the returned path being the requested one. EXPECT is used since
        // gtest's ASSERT macros cannot be used in a function that returns a value.
        EXPECT_EQ(ZapiszPodgladJakoPDF(mir::druk::DokumentFormy(*forma), plik, false, &k), plik);
        QStringList linie;
        for (const QString& strona : pomoc::StronyTekstu(plik))
            for (QString l : strona.split(QLatin1Char('\n'))) {
                // Runs of blanks shrink to one, so "PESEL:   80010112345" is compared as "PESEL:
                // 80010112345", and a line of blanks alone becomes empty and is dropped.
                l = l.simplified();
                if (!l.isEmpty())
                    linie << l;
            }
        // Both markers must match a whole line; a date or caption sharing its line with other text
        // gives -1.
        const int od = int(linie.indexOf(MiejsceIData()));
        const int koniec = int(linie.indexOf(podpis));
        EXPECT_TRUE(od >= 0 && koniec > od) << linie.join(QLatin1Char('\n')).toStdString();
        return od >= 0 && koniec > od ? linie.mid(od, koniec - od + 1) : linie;
    }

    QString staraMiejscowosc;
};

TEST_F(KartaIKonsultacja, CardParagraphsInOrderWithStyles)
{
    forma->PrzygotujKarteInformacyjna(Karta());
    EXPECT_FALSE(forma->TrybRecepty);
    EXPECT_EQ(forma->TytulDokumentu, QStringLiteral("Karta informacyjna"));
    // Text, order, empty separators and alignment style are all compared. A label shares its
    // paragraph with the first line of the treatment and the recommendations, while both diagnosis
    // labels stand alone above their values.
    const std::vector<pomoc::Akapit> oczekiwane = {
        {MiejsceIData(), 3},
        {"", 1},
        {"KARTA INFORMACYJNA", 1},
        {"", 1},
        {"Nazwisko i imię:   Jan Kowalski", 2},
        {"PESEL:   80010112345", 2},
        {"Adres:   ul. Polna 1, Kraków", 2},
        {"", 1},
        {"Pacjent zgłosił się z bólem.", 2},
        {"Stan ogólny dobry.", 2},
        {"", 1},
        {"Leczony w dniach:   od 01-12-2026 do 14-12-2026", 2},
        {"", 1},
        {"Rozpoznanie ICD-10:   ", 2},
        {"J20 - Ostre zapalenie oskrzeli", 2},
        {"R05 - Kaszel", 2},
        {"", 1},
        {"Rozpoznanie kliniczne:   ", 2},
        {"Infekcja dróg oddechowych", 2},
        {"", 1},
        {"Leczenie:   Antybiotyk", 2},
        {"Inhalacje", 2},
        {"", 1},
        {"Zalecenia:   Dużo pić", 2},
        {"Odpoczynek", 2},
        {"", 1},
        {"Kontrola dnia:   21-12-2026", 2},
        {"", 1},
        {"", 1},
        {"", 1},
        {Spacje(69), 3},
        {"czytelny podpis i pieczątka lekarza" + Spacje(16), 3},
    };
    EXPECT_EQ(Akapity(forma->RichViewEdit1), oczekiwane);
    // The phone is never printed; the diagnoses and recommendations are in the larger type.
    EXPECT_FALSE(forma->RichViewEdit1.toPlainText().contains(QStringLiteral("600100200")));
    // The sizes come from the style table, so changing a font size there does not break the test.
    const double duzy = mir::druk::StylTekstu(25).fontPointSize();
    const double zwykly = mir::druk::StylTekstu(0).fontPointSize();
    // With equal sizes the checks below could not tell the two styles apart.
    ASSERT_NE(duzy, zwykly);
    const struct {
        const char* tekst;
        double rozmiar;
    } fragmenty[] = {{"R05 - Kaszel", duzy}, {"Infekcja dróg oddechowych", duzy}, {"Odpoczynek", duzy},
                     {"Inhalacje", zwykly},  {"21-12-2026", zwykly}};
    // A fragment is a run of text with one character format, so a match means the whole value has
    // that format and is separate from its label.
    for (const auto& f : fragmenty) {
        bool znaleziony = false;
        for (QTextBlock b = forma->RichViewEdit1.begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().text() == QString::fromUtf8(f.tekst)) {
                    znaleziony = true;
                    EXPECT_EQ(it.fragment().charFormat().fontPointSize(), f.rozmiar) << f.tekst;
                }
        // Without this, a value missing from the document would skip its size check and pass
        // unnoticed.
        EXPECT_TRUE(znaleziony) << f.tekst;
    }
}

// Every optional field empty: only the patient, the free text, the period and the signature; a value of
// blanks is a value and keeps its section.
TEST_F(KartaIKonsultacja, CardWithOptionalFieldsEmptyAsPdftotextReadsIt)
{
    // Starts from the full card and empties five fields; their keys stay in the map with empty
    // values.
    uslugi::MigawkaFormularza m = Karta();
    for (const char* k : {"MemoRozpoznanie", "MemoRozpoznanieWlasne", "MemoBadaniaWykonane", "MemoZalecenia",
                          "AdvDateTimePickerData"})
        m.Teksty[QString::fromLatin1(k)].clear();
    forma->PrzygotujKarteInformacyjna(m);
    const QString podpis = QStringLiteral("czytelny podpis i pieczątka lekarza");
    EXPECT_EQ(LiniePdf(podpis), (QStringList{MiejsceIData(), "KARTA INFORMACYJNA", "Nazwisko i imię: Jan Kowalski",
                                             "PESEL: 80010112345", "Adres: ul. Polna 1, Kraków",
                                             "Pacjent zgłosił się z bólem.", "Stan ogólny dobry.",
                                             "Leczony w dniach: od 01-12-2026 do 14-12-2026", podpis}));

    // The label ends in three blanks and the value adds two, hence the five blanks expected after
    // the colon. The check is made on the built document because LiniePdf would squeeze them away.
    m.Teksty[QStringLiteral("MemoZalecenia")] = QStringLiteral("  ");
    forma->PrzygotujKarteInformacyjna(m);
    const std::vector<pomoc::Akapit> a = Akapity(forma->RichViewEdit1);
    EXPECT_NE(std::find(a.begin(), a.end(), pomoc::Akapit{"Zalecenia:     ", 2}), a.end());
}

TEST_F(KartaIKonsultacja, ConsultationPrintsFourLabelsOverBlankAreas)
{
    forma->PrzygotujWynikKonsultacji(Konsultacja());
    EXPECT_EQ(forma->TytulDokumentu, QStringLiteral("Wynik konsultacji specjalistycznej"));
    // An empty memo is 200 characters short of the limit and gets two blanks for each: 2 * 200 =
    // 400.
    const QString s400 = Spacje(400);
    const std::vector<pomoc::Akapit> oczekiwane = {
        {MiejsceIData(), 3},
        {"", 1},
        {"WYNIK KONSULTACJI SPECJALISTYCZNEJ", 1},
        {"", 1},
        {"Nazwisko i imię:   Anna Nowak", 2},
        {"PESEL:   85020254321", 2},
        {"Adres:   ul. Leśna 5, Kraków", 2},
        {"", 1},
        {"Wynik badań diagnostycznych i wykonane zabiegi   ", 2},
        {s400, 2},
        {"", 1},
        {"Rozpoznanie   ", 2},
        {s400, 2},
        {"", 1},
        {"Zalecenia dla lekarza kierującego   ", 2},
        {s400, 2},
        {"", 1},
        {"Zalecenia dla pacjenta   ", 2},
        {s400, 2},
        {"", 1},
        {"", 1},
        {Spacje(69), 3},
        {"podpis i pieczątka lekarza konsultującego" + Spacje(10), 3},
    };
    EXPECT_EQ(Akapity(forma->RichViewEdit1), oczekiwane);

    const QString podpis = QStringLiteral("podpis i pieczątka lekarza konsultującego");
    // The blank areas vanish here, as LiniePdf drops lines without visible text; only the labels
    // remain in order.
    EXPECT_EQ(LiniePdf(podpis),
              (QStringList{MiejsceIData(), "WYNIK KONSULTACJI SPECJALISTYCZNEJ", "Nazwisko i imię: Anna Nowak",
                           "PESEL: 85020254321", "Adres: ul. Leśna 5, Kraków",
                           "Wynik badań diagnostycznych i wykonane zabiegi", "Rozpoznanie",
                           "Zalecenia dla lekarza kierującego", "Zalecenia dla pacjenta", podpis}));
}

// The padding counts every character of the memo, its line breaks too; 200 or more get none.
TEST_F(KartaIKonsultacja, ConsultationPaddingByLength)
{
    // Two blanks are added per character missing to 200, after the last line. 199 characters give
    // 2 * 1 = 2 blanks; "EKG\nUSG" counts 3 + 1 + 3 = 7, so USG is followed by 2 * 193 = 386.
    const struct {
        QString wynik;
        std::vector<QString> akapity;
    } przypadki[] = {
        {QString(199, QLatin1Char('a')), {QString(199, QLatin1Char('a')) + Spacje(2)}},
        {QString(200, QLatin1Char('a')), {QString(200, QLatin1Char('a'))}},
        {QStringLiteral("EKG\nUSG"), {QStringLiteral("EKG"), QStringLiteral("USG") + Spacje(2 * 193)}},
    };
    for (const auto& p : przypadki) {
        forma->PrzygotujWynikKonsultacji(Konsultacja(p.wynik));
        const std::vector<pomoc::Akapit> a = Akapity(forma->RichViewEdit1);
        const auto etykieta = std::find(a.begin(), a.end(), pomoc::Akapit{"Wynik badań diagnostycznych i wykonane zabiegi   ", 2});
        // Stops here when the label is missing, since stepping past the end iterator below would
        // be undefined.
        ASSERT_NE(etykieta, a.end());
        std::vector<QString> wartosc;
        // The value's paragraphs share the label's style 2, and the empty separator with style 1
        // ends them.
        for (auto it = etykieta + 1; it != a.end() && it->styl == 2; ++it)
            wartosc.push_back(it->tekst);
        EXPECT_EQ(wartosc, p.akapity) << p.wynik.size();
    }
}

}  // namespace
