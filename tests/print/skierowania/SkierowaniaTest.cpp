// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
// The referrals to a diagnostic laboratory, a specialist clinic and a laboratory: the rich-text documents as
// poppler reads them from our PDF, the fixed-layout mode, and the forms drawn on the prescription paper
// (paper size by pdfinfo, word places by pdftotext, one page against a stored picture).
#include "../WydrukTestPomoc.h"

#include "common/BazaZSzablonu.h"
#include "common/SqlcipherCli.h"
#include "common/ZapisKomunikatow.h"
#include "data/db/MirovelBazaModule.h"
#include "data/stanowiska/Stanowiska.h"
#include "print/EksportPDF.h"
#include "print/Skierowania.h"
#include "print/WyjscieWydruku.h"
#include "print/ZadaniaDruku.h"
#include "shell/Podajniki.h"

#include <QtCore/QDir>
#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The tests turn a snapshot of form texts into a referral and check it where it can be read: the
// strings the builders return, the paragraphs in the form's editor, and the finished PDF as
// outside programs see it. Global state steers the result (the print settings, the default town,
// the printer's paper, the database pointer), so the fixtures set it before a document is
// prepared, and the town and the printer state are put back afterwards. The order is settings
// first, then the Przygotuj call, then the PDF. Places on paper are given in millimetres and
// converted to points, so 100 mm is 283.46 pt.
constexpr double kPtNaMm = 72.0 / 25.4;
// A fixed day for the drawn forms, handed over through ZegarRecepty. They print the date, so the
// texts searched for and the stored picture hold on whatever day the tests run.
const QDate kDzis(2026, 12, 14);

// The document keeps the blanks of a fill-in line as hard blanks with zero-width marks, so its dotted
// underline is drawn; the texts compared here have them as plain blanks.
QString BezZnacznikow(QString t) { return t.remove(QChar(0x200B)).replace(QChar(0x00A0), QLatin1Char(' ')); }

// Takes the list by value and returns the changed copy. Only the text of a paragraph is altered;
// its style number stays, so styles are still compared exactly.
std::vector<pomoc::Akapit> BezZnacznikow(std::vector<pomoc::Akapit> a)
{
    for (pomoc::Akapit& p : a)
        p.tekst = BezZnacznikow(p.tekst);
    return a;
}

// The keys are control names and must match letter for letter what the builders look up. The
// examination kind and the clinic's request are both filled, with different texts, so a builder
// that reads the wrong one is caught. Remarks are a parameter because a text of blanks only must
// drop their block.
uslugi::MigawkaFormularza Migawka(const QString& uwagi = QStringLiteral("Pilne, z opisem"))
{
    uslugi::MigawkaFormularza m;
    m.Teksty = {{"AdvEditPacjentPacjentNazwa", "Jan Kowalski"},
                {"AdvEditPacjentPESEL", "80010112345"},
                {"AdvEditLiczbaLat", "46"},
                {"AdvEditPacjentPacjentAdres", "ul. Polna 1, Kraków"},
                {"AdvEditNazwaTELEFON", "600100200"},
                {"AdvEditNazwaPoradniPracowni", "Pracownia RTG Śródmieście"},
                {"AdvEditRodzajBadania", "RTG klatki piersiowej"},
                {"AdvComboBoxRodzjaPorady", "objęcie leczeniem specjalistycznym"},
                {"MemoRozpoznanie", "Zapalenie oskrzeli\nKaszel przewlekły\nGorączka"},
                {"MemoRozpoznanieKod", "J20, R05"},
                {"MemoCel", "Ocena miąższu płuc"},
                {"MemoBadaniaWykonane", "Morfologia krwi"},
                {"MemoSkierPRacPorUwagi", uwagi}};
    // The index counts from zero and the layouts from one: index 1 gives layout 2.
    m.Indeksy = {{"AdvComboBoxUstawieniaWydruku", 1}};
    return m;
}

// The laboratory referral uses the same two memos for other things: MemoRozpoznanie carries the
// laboratory's name and address, MemoCel the tests ordered, one a line. The patient's data stay
// those of Migawka.
uslugi::MigawkaFormularza MigawkaLaboratorium()
{
    uslugi::MigawkaFormularza m = Migawka();
    m.Teksty["MemoRozpoznanie"] = QStringLiteral("Laboratorium Diagnostyka\nul. Krótka 2");
    m.Teksty["MemoCel"] = QStringLiteral("Morfologia\nOB\nGlukoza");
    return m;
}

// The preview in which the user prints the page and presses the attach button.
class PodgladDrukujacy : public mir::druk::OknoPodgladu {
public:
    // The page count from the last UstawDokument call. It stays 0 if the preview was never given a
    // document, so a check for 1 also proves that the preview was reached.
    int stron = 0;
    void PrzygotujPrzyciskPdf(bool) override {}
    void UstawDokument(const mir::druk::DokumentDoDruku&, const mir::druk::UkladStron& u, const QString&,
                       const QString&) override
    {
        stron = u.LiczbaStron;
    }
    void PokazModalnie() override {}
    bool WybranoDrukarke() const override { return false; }
    // Printed and attach both answer yes, so when nothing gets attached the reason lies in the
    // document and not in the user's choice.
    bool CzyWydrukowano() const override { return true; }
    bool CzyDolaczycPDF() const override { return true; }
    void UstawieniaDrukarki() override {}
};

// Gives each test a form with a known town, header and printer state. The town and the printer
// state are global, so they are set on entry and put back on exit; otherwise one test's paper or
// town would reach the next.
class Skierowania : public pomoc::FormaNaFolderach {
protected:
    void SetUp() override
    {
        pomoc::FormaNaFolderach::SetUp();
        // The old town has to be saved before the next line overwrites it.
        staraMiejscowosc = DomyslnaMiejscowosc;
        DomyslnaMiejscowosc = QStringLiteral("Kraków");
        forma->ZrodloNaglowka = [] { return QStringLiteral("Gabinet Lekarski Testowy"); };
        forma->ListaNaglowek = {QStringLiteral("Gabinet Lekarski Testowy")};
        // A derived fixture that chooses its own paper must do so after this SetUp, since the
        // paper set earlier would be wiped here.
        mir::StanDrukarki().Wyczysc();
    }
    void TearDown() override
    {
        DomyslnaMiejscowosc = staraMiejscowosc;
        mir::StanDrukarki().Wyczysc();
        pomoc::FormaNaFolderach::TearDown();
    }

    // Exports the form's present document into the test's data folder and returns the path. The
    // check inside does not stop the test, so after a failed export the path still comes back and
    // the caller's reading of the file fails as well.
    QString Pdf(const QString& nazwa)
    {
        const QString plik = dane.filePath(nazwa);
        wspolne::ZapisKomunikatow k;
        // A successful export returns the path it was given, so comparing the two is the success
        // check.
        EXPECT_EQ(ZapiszPodgladJakoPDF(mir::druk::DokumentFormy(*forma), plik, false, &k), plik);
        return plik;
    }
    /// The non-empty lines of the PDF's text, blanks squeezed.
    QStringList Linie(const QString& pdf)
    {
        QStringList wynik;
        for (const QString& strona : pomoc::StronyTekstu(pdf))
            for (QString l : strona.split(QLatin1Char('\n'))) {
                // Squeezing makes the PDF's lines independent of column spacing: the double blank
                // in "u Pana(i)  Jan Kowalski, lat 46" is expected as a single one. The pages run
                // together into one list, so the order can be checked across a page break.
                l = l.simplified();
                if (!l.isEmpty())
                    wynik << l;
            }
        return wynik;
    }
    /// Every expected line appears, in this order, among the PDF's lines.
    void PoKolei(const QStringList& linie, const QStringList& oczekiwane)
    {
        // One position moves through the lines for all the expected texts, which is what enforces
        // the order. Lines nobody expects are passed over, so this proves presence and order but
        // not that nothing else was printed.
        int i = 0;
        for (const QString& o : oczekiwane) {
            while (i < linie.size() && linie.at(i) != o)
                ++i;
            // Inside a helper this leaves only the helper; the calling test goes on with its next
            // check.
            ASSERT_LT(i, linie.size()) << "missing or out of order: " << o.toStdString() << "\nin:\n"
                                       << linie.join(QLatin1Char('\n')).toStdString();
            // Stepping past the match means a text expected twice must also be printed twice.
            ++i;
        }
    }

    // The town that was in force before the test, for TearDown to put back.
    QString staraMiejscowosc;
};

// The rich-text documents print the real current day, so the expected line is computed at run
// time. The drawn forms take their day from ZegarRecepty instead.
QString MiejsceIData() { return QStringLiteral("Kraków, ") + QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(" r."); }

// The texts a builder takes by control name: the clinic's request is the "Prośba o" choice, never the hidden
// edit of the examination kind; a snapshot without the layout choice prints on the first layout.
TEST(TekstySkierowania, TakenByControlNameForEachKind)
{
    // One snapshot serves both kinds, so the different results come from the kind number alone.
    const uslugi::MigawkaFormularza m = Migawka();
    EXPECT_EQ(mir::druk::TekstySkierowaniaPracownia(1, m).Rodzaj, QStringLiteral("RTG klatki piersiowej"));
    EXPECT_EQ(mir::druk::TekstySkierowaniaPracownia(2, m).Rodzaj, QStringLiteral("objęcie leczeniem specjalistycznym"));
    EXPECT_EQ(mir::druk::TekstySkierowaniaPracownia(2, m).UstawienieWydruku, 2);
    const auto lab = mir::druk::TekstySkierowaniaLaboratorium(MigawkaLaboratorium());
    EXPECT_EQ(lab.Laboratorium, QStringLiteral("Laboratorium Diagnostyka\nul. Krótka 2"));
    EXPECT_EQ(lab.Badania, QStringLiteral("Morfologia\nOB\nGlukoza"));
    EXPECT_EQ(lab.Wiek, QStringLiteral("46"));
    // An empty snapshot has no layout index at all; the first layout is the fallback.
    EXPECT_EQ(mir::druk::TekstySkierowaniaLaboratorium({}).UstawienieWydruku, 1);
}

TEST(SpacjeCentrujace, CaptionNarrowerWiderOrAsWideAsTheLine)
{
    // Three widths in the same unit, then the expected number of blanks. Both divisions drop the
    // remainder, first by the blank's width and then by two: (710 - 301) / 5 = 81, and 81 / 2 =
    // 40. The row with a blank of width 0 needs its own branch, as the division would otherwise be
    // by zero.
    const struct {
        int linia, podpis, spacja, spacje;
    } przypadki[] = {
        {710, 300, 5, 41},  // (710 - 300) / 5 = 82 blanks of room, half before the caption
        {710, 301, 5, 40},  // integer division: 81 / 2
        {710, 709, 5, 0},   // room for no whole blank
        {710, 710, 5, 0},   // as wide: no blanks
        {710, 900, 5, 0},   // wider: no blanks
        {710, 300, 0, 0},   // a font without a blank's width gives none
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(mir::druk::SpacjeCentrujace(p.linia, p.podpis, p.spacja), p.spacje)
            << p.linia << " " << p.podpis << " " << p.spacja;
}

// The lines of the drawn body that change with its texts.
TEST(TrescSkierowaniaNaRecepcie, EmptyTextsLeaveTheirLinesAndBlankRemarksPrintNothing)
{
    mir::druk::TekstySkierowania t = mir::druk::TekstySkierowaniaPracownia(1, Migawka(QStringLiteral("   ")));
    // The first argument is the print kind, not the mode used when preparing: 2 is diagnostic, 3
    // specialist and 4 laboratory. The third adds blanks before the signature caption: with 3 the
    // caption starts after 8 blanks, three more than the 5 before the dots.
    QString s = mir::druk::TrescSkierowaniaNaRecepcie(2, t, 3);
    EXPECT_TRUE(s.startsWith(QStringLiteral("Proszę o badanie: RTG klatki piersiowej\n\nu Pana(i) Jan Kowalski 46")));
    EXPECT_FALSE(s.contains(QStringLiteral("Uwagi: "))) << "remarks of blanks only";
    EXPECT_TRUE(s.contains(QStringLiteral("\n     ") + QString(71, QLatin1Char('.')) + QStringLiteral("\n        czytelny podpis i pieczątka lekarza\n")));
    EXPECT_TRUE(s.endsWith(QStringLiteral("Wyznaczony termin badania......................")));

    // The same object is emptied step by step and used again for the specialist's form below, so
    // the order of these changes matters to the later checks.
    t.Rodzaj.clear();
    t.Rozpoznanie.clear();
    // Blanks only count as an empty purpose and are not printed, while the remarks set next keep
    // the blanks around their word.
    t.Cel = QStringLiteral("  ");
    t.Uwagi = QStringLiteral(" Pilne ");
    s = mir::druk::TrescSkierowaniaNaRecepcie(2, t, 0);
    // A missing examination kind widens the gap: four line breaks follow instead of the two after
    // "RTG klatki piersiowej" above.
    EXPECT_TRUE(s.startsWith(QStringLiteral("Proszę o badanie: \n\n\n\nu Pana(i)")));
    EXPECT_TRUE(s.contains(QStringLiteral("Rozpoznanie: , kod (ICD10) J20, R05\n\n\n\nCel badania (uzasadnienie): \n\n\n")));
    EXPECT_TRUE(s.contains(QStringLiteral("Uwagi:  Pilne \n"))) << "remarks as entered";

    // Kind 3 with the same emptied texts: the missing request keeps two line breaks and gets no
    // wider gap.
    s = mir::druk::TrescSkierowaniaNaRecepcie(3, t, 0);
    EXPECT_TRUE(s.startsWith(QStringLiteral("Proszę o \n\nPanią (Pana) Jan Kowalski")));
    EXPECT_TRUE(s.contains(QStringLiteral("czytelny podpis i pieczątka lekarza kierującego\n\n\nUwagi poradni specjalistycznej:")));
    EXPECT_TRUE(s.endsWith(QStringLiteral("Termin wyznaczonej porady......................")));

    s = mir::druk::TrescSkierowaniaNaRecepcie(4, mir::druk::TekstySkierowaniaLaboratorium(MigawkaLaboratorium()), 0);
    EXPECT_TRUE(s.contains(QStringLiteral("\n\nBadania:\n\nMorfologia\nOB\nGlukoza\n\n\n")));
}

TEST_F(Skierowania, DiagnosticReferralRowsInOrderWithStyles)
{
    forma->PrzygotujSkierowaniePracownia(1, Migawka());
    // Outside the fixed layout the text goes into the editor, which the checks below read; in the
    // fixed layout that editor stays empty.
    EXPECT_FALSE(forma->TrybRecepty);
    EXPECT_EQ(forma->TytulDokumentu, QStringLiteral("Skierowanie do pracowni diagnostycznej"));
    const QString s10(10, QLatin1Char(' '));
    // Text and paragraph style number of each row. The whole list is compared, so an added,
    // missing or moved row fails too. A memo of several lines gives one paragraph a line, as the
    // three rows of the diagnosis show.
    const std::vector<pomoc::Akapit> oczekiwane = {
        {MiejsceIData(), 3},
        {"", 1},
        {"SKIEROWANIE DO PRACOWNI DIAGNOSTYCZNEJ", 1},
        {"", 1},
        {s10 + "Pracownia RTG Śródmieście" + s10, 1},
        {"nazwa pracowni", 1},
        {"", 2},
        {"Proszę o badanie RTG klatki piersiowej", 2},
        {"u Pana(i)  Jan Kowalski, lat 46", 2},
        {"Adres: ul. Polna 1, Kraków", 2},
        {"PESEL: 80010112345, telefon:  600100200", 2},
        {"", 2},
        {"Rozpoznanie: ", 2},
        {"Zapalenie oskrzeli", 2},
        {"Kaszel przewlekły", 2},
        {"Gorączka", 2},
        {"", 2},
        {"Kod (ICD10): J20, R05", 2},
        {"", 2},
        {"Cel badania (uzasadnienie): ", 2},
        {"Ocena miąższu płuc", 2},
        {"", 2},
        {"Badania dotychczas wykonane: ", 2},
        {"Morfologia krwi", 2},
        {"", 2},
        {"Uwagi: ", 2},
        {"Pilne, z opisem", 2},
        {"", 1},
        {"", 1},
        {QString(69, QLatin1Char(' ')), 3},
        {"czytelny podpis i pieczątka lekarza" + QString(16, QLatin1Char(' ')), 3},
        {"", 2},
        {" ", 2},
        {"Uwagi pracowni diagnostycznej:", 2},
        {"Data zgłoszenia się pacjenta ze skierowaniem: " + QString(35, QLatin1Char(' ')), 2},
        {"Wyznaczony termin badania: " + QString(61, QLatin1Char(' ')), 2},
        {"", 1},
        {"", 1},
        {QString(73, QLatin1Char(' ')), 3},
        {"czytelny podpis pracownika pracowni diagnostycznej" + QString(5, QLatin1Char(' ')), 3},
    };
    EXPECT_EQ(BezZnacznikow(pomoc::Akapity(forma->RichViewEdit1)), oczekiwane);

    // The diagnosis of three lines: three bold paragraphs; the receiver and the fill-in lines dotted.
    int pogrubione = 0, kropkowane = 0;
    // The dotted look is taken from the style table rather than written out here, so a change to
    // style 15 does not break the count.
    const auto styl15 = mir::druk::StylTekstu(15);
    for (QTextBlock b = forma->RichViewEdit1.begin(); b.isValid(); b = b.next()) {
        // A paragraph can hold several runs with different formats, so the runs are inspected one
        // by one.
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (QStringList{"Zapalenie oskrzeli", "Kaszel przewlekły", "Gorączka"}.contains(it.fragment().text()))
                pogrubione += f.fontWeight() >= QFont::Bold;
            const QString t = BezZnacznikow(it.fragment().text());
            // Only runs made wholly of blanks are counted. The receiver's padding and the blanks
            // after a signature caption do not count, being in one run with words, and a run
            // holding nothing but zero-width marks is empty once they are removed.
            if (t.trimmed().isEmpty() && !t.isEmpty())
                kropkowane += f.underlineStyle() == styl15.underlineStyle() && f.fontUnderline() == styl15.fontUnderline();
        }
    }
    EXPECT_EQ(pogrubione, 3);
    // These four are the signature line, the date of arrival, the appointment and the employee's
    // signature line. The row of a single blank adds nothing, because it lacks the dotted style.
    EXPECT_EQ(kropkowane, 4) << "69, 35, 61 and 73 dotted blanks";

    PoKolei(Linie(Pdf(QStringLiteral("pracownia.pdf"))),
            {MiejsceIData(), "SKIEROWANIE DO PRACOWNI DIAGNOSTYCZNEJ", "Pracownia RTG Śródmieście", "nazwa pracowni",
             "Proszę o badanie RTG klatki piersiowej", "u Pana(i) Jan Kowalski, lat 46", "Adres: ul. Polna 1, Kraków",
             "PESEL: 80010112345, telefon: 600100200", "Rozpoznanie:", "Zapalenie oskrzeli", "Kaszel przewlekły",
             "Gorączka", "Kod (ICD10): J20, R05", "Cel badania (uzasadnienie):", "Ocena miąższu płuc",
             "Badania dotychczas wykonane:", "Morfologia krwi", "Uwagi:", "Pilne, z opisem",
             "czytelny podpis i pieczątka lekarza", "Uwagi pracowni diagnostycznej:",
             "Data zgłoszenia się pacjenta ze skierowaniem:", "Wyznaczony termin badania:",
             "czytelny podpis pracownika pracowni diagnostycznej"});
}

TEST_F(Skierowania, SpecialistReferralTakesTheRequestEndsWithTheClinicsNotesAndSkipsBlankRemarks)
{
    uslugi::MigawkaFormularza m = Migawka(QStringLiteral("    "));
    // With no receiver named, only the padding is left: 10 + 10 = 20 blanks.
    m.Teksty["AdvEditNazwaPoradniPracowni"].clear();
    forma->PrzygotujSkierowaniePracownia(2, m);
    EXPECT_EQ(forma->TytulDokumentu, QStringLiteral("Skierowanie do poradni specjalistycznej"));
    const std::vector<pomoc::Akapit> a = BezZnacznikow(pomoc::Akapity(forma->RichViewEdit1));
    // Must stop the test when it fails, because the rows below are read by index.
    ASSERT_GT(a.size(), 8u);
    EXPECT_EQ(a[4], (pomoc::Akapit{QString(20, QLatin1Char(' ')), 1})) << "an empty name still has its dotted line";
    EXPECT_EQ(a[7], (pomoc::Akapit{"Proszę o  objęcie leczeniem specjalistycznym", 2}));
    EXPECT_EQ(a.back(), (pomoc::Akapit{"Termin wyznaczonej porady: " + QString(61, QLatin1Char(' ')), 2}))
        << "no block for the laboratory's employee";
    // Goes through all the rows, since a text that must not appear could turn up anywhere.
    for (const pomoc::Akapit& p : a) {
        EXPECT_NE(p.tekst, QStringLiteral("Uwagi: "));
        EXPECT_FALSE(p.tekst.contains(QStringLiteral("RTG klatki"))) << "the hidden edit is not printed";
    }

    const QStringList linie = Linie(Pdf(QStringLiteral("poradnia.pdf")));
    PoKolei(linie, {MiejsceIData(), "SKIEROWANIE DO PORADNI SPECJALISTYCZNEJ", "nazwa poradni",
                    "Proszę o objęcie leczeniem specjalistycznym", "Panią (Pana) Jan Kowalski, lat 46",
                    "Adres: ul. Polna 1, Kraków", "PESEL: 80010112345, telefon: 600100200", "Rozpoznanie:",
                    "Zapalenie oskrzeli", "Kaszel przewlekły", "Gorączka", "Kod (ICD10): J20, R05",
                    "Cel porady (uzasadnienie):", "Ocena miąższu płuc", "Badania dotychczas wykonane:",
                    "Morfologia krwi", "czytelny podpis i pieczątka lekarza kierującego",
                    "Uwagi poradni specjalistycznej:", "Data zgłoszenia się pacjenta ze skierowaniem:",
                    "Termin wyznaczonej porady:"});
    // This matches a whole line, so the clinic's own heading "Uwagi poradni specjalistycznej:"
    // does not trip it. The next check looks inside the lines instead, hence the join.
    EXPECT_FALSE(linie.contains(QStringLiteral("Uwagi:")));
    EXPECT_FALSE(linie.join(QLatin1Char('\n')).contains(QStringLiteral("pracownika")));
}

TEST_F(Skierowania, LaboratoryReferralRowsAndItsNameOfTwoLinesInOneParagraph)
{
    forma->PrzygotujSkierowanieLaboratorium(MigawkaLaboratorium());
    EXPECT_EQ(forma->TytulDokumentu, QStringLiteral("Skierowanie do laboratorium"));
    const std::vector<pomoc::Akapit> a = BezZnacznikow(pomoc::Akapity(forma->RichViewEdit1));
    ASSERT_GT(a.size(), 6u);
    // The line break in the laboratory's name starts no new paragraph, so row 4 holds both lines.
    // The compared text has nothing between them, which is why "Diagnostykaul." is the expected
    // spelling here.
    EXPECT_EQ(a[4], (pomoc::Akapit{QString(10, QLatin1Char(' ')) + "Laboratorium Diagnostykaul. Krótka 2" +
                                       QString(10, QLatin1Char(' ')),
                                   1}));
    EXPECT_EQ(a.back(), (pomoc::Akapit{"czytelny podpis i pieczątka lekarza kierującego" + QString(8, QLatin1Char(' ')), 3}));
    PoKolei(Linie(Pdf(QStringLiteral("laboratorium.pdf"))),
            {MiejsceIData(), "SKIEROWANIE DO LABORATORIUM", "nazwa laboratorium",
             "Proszę o wykonanie wymienionych niżej badań:", "u Pana(i) Jan Kowalski, lat 46", "Adres ul. Polna 1, Kraków",
             "PESEL 80010112345, telefon 600100200", "Badanie:", "Morfologia", "OB", "Glukoza",
             "czytelny podpis i pieczątka lekarza kierującego"});
}

// With "Drukuj jak receptę" the document is one empty page of fixed layout on the prescription paper, and
// the output routine has no patient to attach it to.
TEST_F(Skierowania, FixedLayoutIsOneEmptyPageWithoutACopyTarget)
{
    TMirDM dm;
    QString blad;
    ASSERT_TRUE(wspolne::NowaBazaZSzablonu(dm, dane.filePath(QStringLiteral("mirovel.db")),
                                           QByteArrayLiteral("klucz-skierowan"), &blad))
        << blad.toStdString();
    // The global pointer is about to refer to a local object, so the old value is kept to be put
    // back at the end.
    TMirDM* const staryDM = MirDM;
    // From here to the restoring line there are only EXPECT checks. An ASSERT in between would
    // leave the test early, with the global pointing at a destroyed object.
    MirDM = &dm;
    // With saving and automatic copies both switched on, a patient's document would be a candidate
    // for attaching; with them off, finding no copy would prove nothing.
    Ust.ZapiszJakoPDF = true;
    Ust.ZapiszJakoPDFAutomatycznie = true;
    // The mode goes into the prepare call and the kind is what the form must report: mode 1 gives
    // kind 2, mode 2 gives 3, the laboratory gives 4. The laboratory's mode is not used.
    const struct {
        const char* opis;
        bool laboratorium;
        int tryb;
        int rodzaj;
    } przypadki[] = {{"diagnostic", false, 1, 2}, {"specialist", false, 2, 3}, {"laboratory", true, 0, 4}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Only the switch belonging to the case is on, so a builder that looks at the other one is
        // caught.
        Ust.SkierowaniaDrukRecepta = !p.laboratorium;
        Ust.SkierowaniaLabDrukRecepta = p.laboratorium;
        // Leftovers of an earlier document. Preparing must overwrite them, or the referral would
        // be filed under patient 7 and visit 9.
        forma->IdPacjentaDokumentacji = 7;
        forma->IdWizytyDokumentacji = 9;
        forma->TytulDokumentu = QStringLiteral("poprzedni");
        if (p.laboratorium)
            forma->PrzygotujSkierowanieLaboratorium(MigawkaLaboratorium());
        else
            forma->PrzygotujSkierowaniePracownia(p.tryb, Migawka());
        EXPECT_TRUE(forma->TrybRecepty);
        EXPECT_EQ(forma->RodzajDruku, p.rodzaj);
        EXPECT_EQ(forma->IdPacjentaDokumentacji, -1);
        EXPECT_EQ(forma->IdWizytyDokumentacji, -1);
        EXPECT_TRUE(forma->TytulDokumentu.isEmpty());
        EXPECT_EQ(forma->RichViewEdit1.toPlainText(), QString());
        // The editor is empty, yet there has to be one page for the drawing to go on. The
        // patient's name checked next shows that the texts are held apart from the editor.
        EXPECT_EQ(forma->Paginuj(), 1);
        EXPECT_EQ(forma->SkierowanieNaRecepcie.Pacjent, QStringLiteral("Jan Kowalski"));

        // Printed from the preview with the attach button pressed and copies automatic: nothing is attached.
        wspolne::ZapisKomunikatow k(true);
        PodgladDrukujacy podglad;
        forma->Komunikaty = &k;
        forma->ZrodloPodgladu = [&podglad]() -> mir::druk::OknoPodgladu* { return &podglad; };
        EXPECT_EQ(forma->PodgladWydruku(false, QString(), -1, false, false), 0);
        EXPECT_EQ(podglad.stron, 1);
        EXPECT_TRUE(k.pytania.isEmpty());
        // The function holds a reference to this pass's preview, which is destroyed at the end of
        // the pass, so it is taken away first.
        forma->ZrodloPodgladu = nullptr;
    }
    // Looks for copies left on disk; a folder that was never created also gives an empty list. The
    // table is checked separately below, since a file and a row could appear independently.
    EXPECT_TRUE(QDir(dane.filePath(QStringLiteral("dokumentacja"))).entryList(QDir::Files).isEmpty());
    // Counts the rows through a separate program with the same key, so the answer does not depend
    // on the classes under test.
    const wspolne::WynikProgramu w = wspolne::SqlcipherZKluczem(
        dane.filePath(QStringLiteral("mirovel.db")), QByteArrayLiteral("klucz-skierowan"),
        wspolne::ZaladujRozszerzenie() + "select count(*) from wyniki;");
    // Checked before the output, so a program that failed to run is told apart from a wrong count.
    EXPECT_EQ(w.kod, 0) << w.bledy.toStdString();
    EXPECT_EQ(QString::fromUtf8(w.wyjscie).trimmed(), QStringLiteral("0")) << "no wyniki row";
    MirDM = staryDM;
}

// The forms drawn on the prescription paper.
class SkierowaniaNaRecepcie : public Skierowania {
protected:
    // The base comes first because it clears the printer state set here. The paper is 100 x 210
    // mm, and both switches are on so that Narysuj can draw all three kinds.
    void SetUp() override
    {
        Skierowania::SetUp();
        mir::StanDrukarki().RodzajPapieru = QStringLiteral("Custom");
        mir::StanDrukarki().PapierSzerokoscMm = 100;
        mir::StanDrukarki().PapierWysokoscMm = 210;
        Ust.PelnaReceptaNIL = false;
        Ust.SkierowaniaDrukRecepta = Ust.SkierowaniaLabDrukRecepta = true;
        forma->ZegarRecepty = [] { return kDzis; };
        forma->NaglowekRecepty = QStringLiteral("Gabinet Stanowiska");
    }
    // Mode 0 stands for the laboratory; other values are passed on as the mode of the other
    // referrals. Use different file names when two drawings are needed in one test.
    QString Narysuj(int tryb, const QString& nazwa = QStringLiteral("rec.pdf"))
    {
        if (tryb == 0)
            forma->PrzygotujSkierowanieLaboratorium(MigawkaLaboratorium());
        else
            forma->PrzygotujSkierowaniePracownia(tryb, Migawka());
        const QString plik = dane.filePath(nazwa);
        // Removes an earlier drawing, so that after a failed export no old page is read as the new
        // one.
        QFile::remove(plik);
        return Pdf(nazwa);
    }
};

TEST_F(SkierowaniaNaRecepcie, OnTheRecPaperWithTitleReceiverAndBody)
{
    Ust.RecpeptaLeft2 = 15;  // layout #2, chosen in the dialog
    const QString pdf = Narysuj(1);
    const QString info = QString::fromUtf8(wspolne::UruchomProgram(QStringLiteral("pdfinfo"), {pdf}));
    // 100 mm is 283.46 pt and 210 mm is 595.276 pt; the pattern accepts the height both cut and
    // rounded.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+283.46\\d* x 595.2[78]\\d* pts")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
    // The snapshot's index 1 picks layout 2, the one whose left edge was set to 15 mm above.
    EXPECT_EQ(forma->UkladRecepty, 2);
    // Another test finds the title empty right after preparing; once the page has been made it is
    // filled in.
    EXPECT_EQ(forma->TytulDokumentu, QStringLiteral("Skierowanie do pracowni diagnostycznej"));

    // Squeezing joins the lines of the page, so a phrase is found even where it wraps in the
    // narrow column.
    const QString tekst = pomoc::StronyTekstu(pdf).value(0).simplified();
    for (const char* czesc : {"Gabinet Stanowiska", "Kraków, 14-12-2026 r.", "SKIEROWANIE DO PRACOWNI DIAGNOSTYCZNEJ",
                              "Pracownia RTG Śródmieście", "nazwa pracowni", "Proszę o badanie: RTG klatki piersiowej",
                              "u Pana(i) Jan Kowalski 46", "Rozpoznanie: Zapalenie oskrzeli", "Uwagi: Pilne, z opisem",
                              "czytelny podpis i pieczątka lekarza", "Uwagi pracowni diagnostycznej:",
                              "Wyznaczony termin badania"})
        EXPECT_TRUE(tekst.contains(QString::fromUtf8(czesc))) << czesc << "\n" << tekst.toStdString();

    const QList<pomoc::Slowo> s = pomoc::SlowaPdf(pdf);
    const pomoc::Slowo* prosze = pomoc::Znajdz(s, QStringLiteral("Proszę"));
    ASSERT_NE(prosze, nullptr);
    // 15 mm is 42.5 pt; the tolerance allows for the space beside the first letter.
    EXPECT_NEAR(prosze->x, 15 * kPtNaMm, 0.8) << "the body starts at the layout's left edge";
    const pomoc::Slowo* tytul = pomoc::Znajdz(s, QStringLiteral("SKIEROWANIE"));
    ASSERT_NE(tytul, nullptr);
    EXPECT_GT(tytul->x, 15 * kPtNaMm + 5) << "centred in the 85 mm column";

    const QString poradnia = pomoc::StronyTekstu(Narysuj(2, QStringLiteral("poradnia.pdf"))).value(0).simplified();
    for (const char* czesc : {"SKIEROWANIE DO PORADNI SPECJALISTYCZNEJ", "nazwa poradni",
                              "Proszę o objęcie leczeniem specjalistycznym", "Panią (Pana) Jan Kowalski",
                              "czytelny podpis i pieczątka lekarza kierującego", "Termin wyznaczonej porady"})
        EXPECT_TRUE(poradnia.contains(QString::fromUtf8(czesc))) << czesc << "\n" << poradnia.toStdString();
    EXPECT_EQ(forma->TytulDokumentu, QStringLiteral("Skierowanie do poradni specjalistycznej"));

    // The third drawing from the same form. The tests ordered stand on three lines and are
    // searched for as "Morfologia OB Glukoza" because the text is squeezed.
    const QString lab = pomoc::StronyTekstu(Narysuj(0, QStringLiteral("lab.pdf"))).value(0).simplified();
    for (const char* czesc : {"SKIEROWANIE DO LABORATORIUM", "Laboratorium Diagnostyka", "nazwa laboratorium",
                              "Proszę o wykonanie wymienionych niżej badań", "Badania:", "Morfologia OB Glukoza",
                              "czytelny podpis i pieczątka lekarza kierującego"})
        EXPECT_TRUE(lab.contains(QString::fromUtf8(czesc))) << czesc << "\n" << lab.toStdString();
    EXPECT_EQ(forma->TytulDokumentu, QStringLiteral("Skierowanie do laboratorium"));
}

// The whole-form setting shifts the header by 7 mm; the place and date stay 32 mm below the top of the paper
// and everything under them with it.
TEST_F(SkierowaniaNaRecepcie, WholeFormShiftMovesOnlyTheHeader)
{
    // Two drawings of the same texts that differ in one setting, so a word that moves has moved
    // because of it.
    const QList<pomoc::Slowo> bez = pomoc::SlowaPdf(Narysuj(1, QStringLiteral("bez.pdf")));
    Ust.PelnaReceptaNIL = true;
    const QList<pomoc::Slowo> z = pomoc::SlowaPdf(Narysuj(1, QStringLiteral("z.pdf")));
    // Expected shifts down the page in millimetres: 7 mm is 19.8 pt, far above the tolerance of
    // half a point.
    const struct {
        const char* slowo;
        double przesuniecie;
    } przypadki[] = {{"Gabinet", 7}, {"14-12-2026", 0}, {"SKIEROWANIE", 0}, {"Proszę", 0}, {"Uwagi", 0}};
    for (const auto& p : przypadki) {
        const pomoc::Slowo* a = pomoc::Znajdz(bez, QString::fromUtf8(p.slowo));
        const pomoc::Slowo* b = pomoc::Znajdz(z, QString::fromUtf8(p.slowo));
        ASSERT_TRUE(a && b) << p.slowo;
        EXPECT_NEAR(b->y - a->y, p.przesuniecie * kPtNaMm, 0.5) << p.slowo;
    }
    // The loop above has already asserted that this word is in the second drawing, so the pointer
    // is used without a test. 32 mm is 90.7 pt, and the word's top may lie up to 3.5 pt lower.
    const pomoc::Slowo* data = pomoc::Znajdz(z, QStringLiteral("14-12-2026"));
    EXPECT_GE(data->y, 32 * kPtNaMm - 0.5);
    EXPECT_LE(data->y, 32 * kPtNaMm + 3.5);
}

TEST_F(SkierowaniaNaRecepcie, StationWithoutATownGivesTheDefaultText)
{
    // With no default town, and station 3 having none of its own, the lookup has to supply its
    // substitute text.
    DomyslnaMiejscowosc.clear();
    forma->IdStanowiska = 3;
    const QString tekst = pomoc::StronyTekstu(Narysuj(0)).value(0).simplified();
    const QString domyslna = ListaWszystkichStanowisk.Miejscowosc(3);
    // Needed for the search below to mean anything, because every text contains an empty one.
    EXPECT_FALSE(domyslna.isEmpty());
    // The long reminder wraps in its box; the date follows it.
    EXPECT_TRUE(tekst.contains(domyslna.simplified())) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral(", 14-12-2026 r."))) << tekst.toStdString();
}

// The drawn referral against a stored picture of it (ImageMagick's compare, small tolerance for font
// rendering).
TEST_F(SkierowaniaNaRecepcie, PageMatchesTheReferencePicture)
{
    const QImage strona = pomoc::StronaJakoObraz(Narysuj(1), 1, 96);
    ASSERT_FALSE(strona.isNull());
    const QString wzorzec = QStringLiteral(MIR_TESTS_DIR "/print/fixtures/skierowanie_recepta.png");
    // On request the picture is stored and the test ends here, since a page compared with itself
    // would prove nothing.
    if (pomoc::ZapiszWzorzecNaZyczenie(strona, wzorzec))
        return;
    const double rozne = pomoc::RozneOdWzorca(strona, wzorzec, 10);
    // A negative result is no pixel count and would slip through the upper limit, so it is ruled
    // out first.
    EXPECT_GE(rozne, 0);
    // Up to half a percent of the pixels may differ: a page of about 378 x 794 pixels allows some
    // 1500.
    EXPECT_LT(rozne, strona.width() * strona.height() / 200.0);
}

}  // namespace
