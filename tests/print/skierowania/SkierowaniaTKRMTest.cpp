// The CT and MR referrals built from their dialogs' snapshots: the rows of each document with their styles,
// the yes/no answers with their exact blanks and emphasis, the two questionnaire tables, and the PDFs as
// poppler reads them (per page, and with -layout), one MR page against a stored picture.
#include "../WydrukTestPomoc.h"

#include "common/ZapisKomunikatow.h"
#include "data/uslugi/WyborWSiatce.h"
#include "data/stanowiska/Stanowiska.h"
#include "print/EksportPDF.h"
#include "print/StylWydruku.h"
#include "print/WyjscieWydruku.h"
#include "print/ZadaniaDruku.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QTextTable>

#include <gtest/gtest.h>

namespace {

using uslugi::KomorkaMigawki;
using uslugi::MigawkaFormularza;

// Works on its own copy. Drops zero-width spaces (U+200B) and turns no-break spaces into plain
// ones, so the expectations below can be typed with ordinary blanks. The number of blanks is kept,
// but a check made through this can't tell a no-break space from a plain one.
QString BezZnacznikow(QString t) { return t.remove(QChar(0x200B)).replace(QChar(0x00A0), QLatin1Char(' ')); }

// Cleans the text of each paragraph and leaves its style number alone, so a comparison still
// covers the style.
std::vector<pomoc::Akapit> BezZnacznikow(std::vector<pomoc::Akapit> a)
{
    for (pomoc::Akapit& p : a)
        p.tekst = BezZnacznikow(p.tekst);
    return a;
}

// A run of n blanks, so that exact counts in the expected texts stay readable; S(0) would be
// empty.
QString S(int n) { return QString(n, QLatin1Char(' ')); }

// The text fields shared by the hospital and the ambulatory MR tests. It holds no questionnaire
// grid, so callers add one with Ankieta().
MigawkaFormularza PacjentRM()
{
    MigawkaFormularza m;
    // Two values hold a line break on purpose: the addressee and the diagnosis must each come out
    // as two paragraphs. The height is there for both forms, though the ambulatory one is expected
    // to leave it out.
    m.Teksty = {{"AdvEditPacjentPacjentNazwa", "Nowak Anna"},
                {"AdvEditPacjentPESEL", "80010112345"},
                {"AdvEditPacjentPacjentAdres", "ul. Polna 1, Kraków"},
                {"AdvEditNazwaTELEFON", "600100200"},
                {"plec", "żeńska"},
                {"wiek", "46"},
                {"waga", "70"},
                {"wzrost", "170"},
                {"MemoSkierowanieDo", "Pracowni Rezonansu\nSzpitala Miejskiego"},
                {"oddzialkierujacy", "Neurologia"},
                {"lekarzkierujacy", "dr Jan Lis"},
                {"rodzajbadania", "głowa z kontrastem"},
                {"pacjentzoddzialu", "Chir."},
                {"ambulatoryjny", "NIE"},
                {"AdvComboBoxRMRodzaj", "ogólne"},
                {"AdvComboBoxRMOkolice", "przysadka mózgowa"},
                {"AdvComboBoxBadanie", "kontrolne"},
                {"AdvDateTimePickerData", "02-03-2026"},
                {"Rozpoznanie", "Bóle głowy\nZawroty"},
                {"historiachoroby", "Od roku"}};
    return m;
}

// A grid row as the dialog's snapshot gives it: `wybor` -2 for a text answer, else the choice (-1 none).
QVector<KomorkaMigawki> Wiersz(const QString& nr, const QString& pytanie, int wybor, const QString& odpowiedz = {},
                               int scalenie1 = 1, int scalenie2 = 1, const QString& etykieta2 = {},
                               const QString& odpowiedz2 = {})
{
    // Five cells in a fixed order: number, question, answer, label of the second question, its
    // answer. Ankieta() relies on the answer being at index 2.
    QVector<KomorkaMigawki> w(5);
    w[0].Tekst = nr;
    w[1].Tekst = pytanie;
    w[1].Scalenie = scalenie1;
    w[2].Wybor = wybor;  // -2 until Ankieta() makes the snapshot's form of it
    if (wybor < -1)
        w[2].Tekst = odpowiedz;
    // A spanning question passes its span on to the answer cell as well; otherwise the answer
    // takes its own span. Row "29." below, with scalenie1 = 4, gets 4 in both cells, while row
    // "28.", with 1 and 3, gets 1 for the question and 3 for the answer.
    w[2].Scalenie = scalenie1 > 1 ? scalenie1 : scalenie2;
    w[3].Tekst = etykieta2;
    w[4].Tekst = odpowiedz2;
    return w;
}

// The grid as the dialog's snapshot carries it: a choice cell's selection also under its key in Indeksy.
void Ankieta(MigawkaFormularza& m, QVector<QVector<KomorkaMigawki>> g)
{
    // The same grid name goes into the keys of Indeksy and into Siatki, so the two must change
    // together.
    const QString siatka = QStringLiteral("AdvStringGrid1");
    // A choice row gets a key even when nothing is chosen (-1). A text row gets no key and its -2
    // becomes -1, so afterwards the presence of the key is what tells "no choice made" from "text
    // answer".
    for (int r = 0; r < g.size(); ++r) {
        if (g[r][2].Wybor >= -1)
            m.Indeksy.insert(uslugi::KluczWyboruWSiatce(siatka, r, 2), g[r][2].Wybor);
        else
            g[r][2].Wybor = -1;
    }
    // The grid is replaced as a whole, but keys are merely inserted. A second call on the same
    // snapshot would keep old keys for rows that are now text answers, which is why the tests
    // start from a new snapshot for each grid.
    m.Siatki[siatka] = g;
}

// The hospital list's rows that differ in shape: yes/no in three states, a second question, a heading and a
// three-field text answer.
MigawkaFormularza MigawkaRM()
{
    // The test addresses these rows by position, not by the printed number: "26." is table row 3,
    // "28." row 4, "29." row 5 and the unnumbered one row 6. Inserting a row shifts those checks.
    MigawkaFormularza m = PacjentRM();
    Ankieta(m, {
        Wiersz("1.", "rozrusznik serca", -1),
        Wiersz("2.", "klipsy na tętniaku", 0),
        Wiersz("3.", "pompę insulinowa", 1),
        Wiersz("26.", "czy jest Pani w ciąży", 0, {}, 1, 1, "który miesiąc", "3"),
        Wiersz("28.", "choroby  krwi", -2, "anemia", 1, 3),
        Wiersz("29.", "w razie badania jamy ustnej:", -2, {}, 4),
        Wiersz(" ", "co spożyto w ciągu ostatnich 4 godzin", -2, {}, 1, 3),
    });
    return m;
}

// The ambulatory list's 24 rows: yes/no questions, row 21 a text answer, row 23 the free text without a question.
MigawkaFormularza MigawkaRM2()
{
    MigawkaFormularza m = PacjentRM();
    QVector<QVector<KomorkaMigawki>> g;
    // r counts from 0 and the printed number from 1. The first twelve rows are expected in the
    // left half of the table and the rest in the right, so r = 21 is "22." and lands in table row
    // 21 - 12 = 9 of the right half. Row 5 is a text answer too, placed on the left so that both
    // halves have one to compare.
    for (int r = 0; r < 24; ++r) {
        const QString nr = QString::number(r + 1) + QLatin1Char('.');
        if (r == 21)
            g << Wiersz(nr, QStringLiteral("alergia na  środki kontrastowe, leki i inne"), -2, QStringLiteral("jod"), 1, 3);
        else if (r == 23)
            g << Wiersz(nr, QString(), -2, QStringLiteral("uwaga wolna"), 1, 3);
        else if (r == 5)
            g << Wiersz(nr, QStringLiteral("pytanie lewe tekst"), -2, QStringLiteral("lewa odp"), 1, 3);
        else
            g << Wiersz(nr, QStringLiteral("pytanie %1").arg(r + 1), r % 3 - 1);
    }
    Ankieta(m, g);
    return m;
}

// One snapshot for both CT forms. Each test changes its own copy, so the values here are the
// starting point: no spine levels, no previous date and three lines of clinical data.
MigawkaFormularza MigawkaTK()
{
    MigawkaFormularza m;
    m.Teksty = {{"AdvEditPacjentPacjentNazwa", "Anna Nowak"},
                {"AdvEditPacjentPESEL", "80010112345"},
                {"DataUrodzenia", "01-01-1980"},
                {"AdvEditPacjentPacjentAdres", "ul. Polna 1, Kraków"},
                {"AdvEditNazwaTELEFON", "600100200"},
                {"Zawod", "nauczyciel"},
                {"NrHistoriiHoroby", "H/12"},
                {"MemoSkierowanieDo", "Pracowni TK\nSzpitala Miejskiego"},
                {"BadanieTK", "głowy"},
                {"Poziomy", ""},
                {"DaneKliniczne", "Bóle głowy\nWymioty\nZawroty"},
                {"Rozpoznanie", "Guz?"},
                {"KonicznoscLekarza", "NIE"},
                {"Uczulenie", "NIE"},
                {"Nadczynnosc", "NIE"},
                {"WydolnoscNerek", "prawidłowa"},
                // The ambulatory form's own fields.
                {"AdvComboBoxRodzjaBadania", "ogólne"},
                {"AdvComboBoxTrybBadania", "planowy"},
                {"AdvComboBoxBadanie", "pierwsze"},
                {"AdvDateTimePickerData", ""},
                {"ComboBoxPodanoSrodki", "Nie"},
                {"ComboBoxPodanoSrodkiJakie", ""},
                {"ComboBoxPowiklania", "Nie"},
                {"ComboBoxPowiklaniaJakie", ""},
                {"MemoPrzeciwwskazania", ""}};
    // With CheckBoxAnkieta off, the ambulatory form is expected to print the blank checklist and
    // not the answers held in the fields above.
    m.Zaznaczenia = {{"CheckBoxPacjentAmbulatoryjny", true}, {"CheckBoxAnkieta", false}};
    return m;
}

// Fixture that fixes what would otherwise vary between runs, the town and the page header, and
// gathers the helpers that read the prepared document back, either from its text blocks or from
// the exported PDF.
class SkierowaniaTKRM : public pomoc::FormaNaFolderach {
protected:
    // The base class goes first, because the lines after it already write to the form.
    void SetUp() override
    {
        pomoc::FormaNaFolderach::SetUp();
        // DomyslnaMiejscowosc outlives the test, so its old value is kept and put back in
        // TearDown(). The town set here must match the one written out in MiejsceIData().
        staraMiejscowosc = DomyslnaMiejscowosc;
        DomyslnaMiejscowosc = QStringLiteral("Kraków");
        // The header source and the header list get the same text. It shows up in the text of the
        // PDF pages, so the CT test has to filter out exactly this string.
        forma->ZrodloNaglowka = [] { return QStringLiteral("Gabinet Lekarski Testowy"); };
        forma->ListaNaglowek = {QStringLiteral("Gabinet Lekarski Testowy")};
        forma->ListaStopka.clear();
    }
    // Undoes SetUp() in reverse order: first the town, then the base class.
    void TearDown() override
    {
        DomyslnaMiejscowosc = staraMiejscowosc;
        pomoc::FormaNaFolderach::TearDown();
    }

    // Exports whatever the form holds at this moment, so one of the Przygotuj... methods must have
    // run before. A failed export is recorded without stopping the test, and the path is returned
    // all the same.
    QString Pdf(const QString& nazwa)
    {
        const QString plik = dane.filePath(nazwa);
        wspolne::ZapisKomunikatow k;
        EXPECT_EQ(ZapiszPodgladJakoPDF(mir::druk::DokumentFormy(*forma), plik, false, &k), plik);
        return plik;
    }
    // Trims each line, shrinks every run of whitespace to one blank and drops empty lines:
    // "BADANIE TK:   głowy " becomes "BADANIE TK: głowy". Exact blanks therefore have to be
    // checked on the paragraphs, not on these lines.
    static QStringList Linie(const QString& strona)
    {
        QStringList wynik;
        for (QString l : strona.split(QLatin1Char('\n'))) {
            l = l.simplified();
            if (!l.isEmpty())
                wynik << l;
        }
        return wynik;
    }
    // Joins the pages with a line break, so that the last line of one page doesn't run into the
    // first of the next. Page limits are lost; checks that depend on the page use the single-page
    // version.
    QStringList Linie(const QStringList& strony) { return Linie(strony.join(QLatin1Char('\n'))); }
    // Checks that the expected lines occur in this order, with any other lines allowed between
    // them. Each must equal a whole line.
    static void PoKolei(const QStringList& linie, const QStringList& oczekiwane)
    {
        int i = 0;
        for (const QString& o : oczekiwane) {
            // The index moves forward and is never reset. For lines A, x, B the list {A, B}
            // passes, while {B, A} fails because the search for A starts after B.
            while (i < linie.size() && linie.at(i) != o)
                ++i;
            // ASSERT needs a function returning void, and it leaves just this helper: the calling
            // test goes on after the failure.
            ASSERT_LT(i, linie.size()) << "missing or out of order: " << o.toStdString() << "\nin:\n"
                                       << linie.join(QLatin1Char('\n')).toStdString();
            // Steps past the matched line, so a line expected twice must also be printed twice.
            ++i;
        }
    }
    /// The pieces of a cell (or of the body's paragraph starting with `poczatek`) with their text styles.
    static QList<std::pair<QString, int>> Kawalki(const QTextBlock& b)
    {
        // One entry per text fragment. Qt keeps neighbouring text of the same character format in
        // one fragment, so the entries show exactly where the style changes. The number comes from
        // a property stored with the format; text without it reads as 0.
        QList<std::pair<QString, int>> wynik;
        for (auto it = b.begin(); !it.atEnd(); ++it)
            wynik << std::pair{BezZnacznikow(it.fragment().text()),
                               it.fragment().charFormat().intProperty(mir::druk::NumerStyluTekstu)};
        return wynik;
    }
    // Looks at the first paragraph of the cell alone; cells with several paragraphs are checked
    // through pomoc::AkapityKomorki.
    static QList<std::pair<QString, int>> KawalkiKomorki(QTextTable* t, int w, int k)
    {
        return Kawalki(t->cellAt(w, k).firstCursorPosition().block());
    }
    // Returns the first paragraph in document order whose cleaned text starts with the given
    // words. When there is none, it records a failure and returns an invalid block, whose text is
    // empty, so the caller's own comparison can still run.
    QTextBlock Akapit(const QString& poczatek)
    {
        for (QTextBlock b = forma->RichViewEdit1.begin(); b.isValid(); b = b.next())
            if (BezZnacznikow(b.text()).startsWith(poczatek))
                return b;
        ADD_FAILURE() << "no paragraph " << poczatek.toStdString();
        return {};
    }

    // The town as it was before the test, from SetUp() to TearDown().
    QString staraMiejscowosc;
};

// The expected first paragraph of the hospital referrals, with today's date: on 5 March 2026 it
// gives "Kraków, 05-03-2026 r.".
QString MiejsceIData()
{
    return QStringLiteral("Kraków, ") + QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(" r.");
}

// The padding is twice the number of missing characters: "abc" in 10 gives (10 - 3) * 2 = 14
// blanks and "Chir." in 23 gives (23 - 5) * 2 = 36. A text of exactly the width, or longer, comes
// back unchanged; it is not cut.
TEST(DopelnijSpacjami, TwoBlanksPerMissingCharacter)
{
    const struct {
        const char* tekst;
        int szerokosc;
        int spacji;
    } przypadki[] = {{"", 30, 60}, {"abc", 10, 14}, {"dwanaście zn", 10, 0}, {"Chir.", 23, 36},
                     {"Oddział Chirurgii Ogóln", 23, 0}, {"Oddział Chirurgii Ogólnej", 23, 0}};
    for (const auto& p : przypadki) {
        // Decoding from UTF-8 first makes each Polish letter count as one character, as the widths
        // in the table assume.
        const QString t = QString::fromUtf8(p.tekst);
        EXPECT_EQ(TFormCreateWydruk::DopelnijSpacjami(t, p.szerokosc), t + S(p.spacji)) << p.tekst;
    }
}

// ---- CT

TEST_F(SkierowaniaTKRM, HospitalCtRowsAndTheNotesAlwaysOnPageTwo)
{
    forma->PrzygotujSkierowanieTK(MigawkaTK());
    EXPECT_EQ(forma->TytulDokumentu, QStringLiteral("Skierowanie na TK"));
    EXPECT_FALSE(forma->TrybRecepty);
    // Each entry is a paragraph's text and its style number; "[tabela]" with -1 marks the place of
    // a table, whose cells are checked separately below. A field of several lines puts its first
    // line after the label and each further one in a paragraph of its own with the same style, as
    // "Wymioty" and "Zawroty" show.
    const std::vector<pomoc::Akapit> oczekiwane = {
        {MiejsceIData(), 3},
        {"", 1},
        {"SKIEROWANIE", 1},
        {"", 1},
        {"do Pracowni TK", 1},
        {"Szpitala Miejskiego", 1},
        {"", 1},
        {"BADANIE TK:   głowy ", 2},  // empty levels: the study and one trailing blank
        {"", 1},
        {"Nazwisko i imię:   Anna Nowak", 2},
        {"PESEL:   80010112345", 2},
        {"Data urodzenia:   01-01-1980", 2},
        {"Adres:   ul. Polna 1, Kraków", 2},
        {"Telefon:   600100200", 2},
        {"Zawód:   nauczyciel", 2},
        {"Nr historii choroby:   H/12", 2},
        {"", 1},
        {"Dane kliniczne, informacja o innych badaniach wykonanych wcześniej:   Bóle głowy", 2},
        {"Wymioty", 2},
        {"Zawroty", 2},
        {"", 1},
        {"Rozpoznanie, co badanie ma wyjaśnić:   Guz?", 2},
        {"", 1},
        {"Czy istnieje konieczność obecności Lekarza kierującego w trakcie transportu do Pracowni i przy badaniu TK:   NIE", 2},
        {"", 1},
        {"Uczulenie na środki jodowe:   NIE", 2},
        {"", 1},
        {"Nadczynność tarczycy:   NIE", 2},
        {"", 1},
        {"Wydolność nerek:   prawidłowa", 2},
        {"", 1},
        {"", 1},
        {"[tabela]", -1},
        {"UWAGI DOTYCZĄCE SKIEROWANIA", 1},
        {"", 1},
        {"", 1},
        {"[tabela]", -1},
        {"", 1}, {"", 1}, {"", 1}, {"", 1}, {"", 1}, {"", 1}, {"", 1}, {"", 1}, {"", 1},
        {"Wyrażam zgodę na wykonanie badania TK oraz poinformowany o możliwości wystąpienia objawów ubocznych, "
         "zgadzam się na dożylne podanie jodowego środka cieniującego.", 2},
        {"", 1}, {"", 1}, {"", 1},
        {S(69), 3},
        {"data i podpis pacjenta" + S(22), 3},
    };
    // The whole list is compared, so the count of empty paragraphs matters as much as the texts:
    // one blank line more or fewer in the document fails here.
    EXPECT_EQ(BezZnacznikow(pomoc::Akapity(forma->RichViewEdit1)), oczekiwane);
    const auto tabele = pomoc::Tabele(forma->RichViewEdit1);
    // A fatal check, because the lines below index both tables.
    ASSERT_EQ(tabele.size(), 2u);
    EXPECT_EQ(BezZnacznikow(pomoc::AkapityKomorki(tabele[0], 0, 1)),
              (std::vector<pomoc::Akapit>{{S(48), 1}, {"podpis ordynatora / kierownika", 1}}));
    EXPECT_EQ(tabele[1]->rows(), 5);
    // The notes table has a narrow column for the number and a wide one for the text.
    EXPECT_EQ(tabele[1]->format().columnWidthConstraints().value(0).rawValue(), 20);
    EXPECT_EQ(tabele[1]->format().columnWidthConstraints().value(1).rawValue(), 550);
    // The second note is one cell with three paragraphs. The sub-items are indented with real
    // blanks, which must survive.
    EXPECT_EQ(BezZnacznikow(pomoc::AkapityKomorki(tabele[1], 1, 1)),
              (std::vector<pomoc::Akapit>{{"Właściwe wypełnienie skierowania pozwoli :", 2},
                                          {"           - wyznaczyć korzystny termin badania", 2},
                                          {"           - wybór odpowiedniej metody badania", 2}}));

    // Short or long, the first page ends before the notes.
    for (const char* dane : {"krótko", "bardzo długi opis\nbardzo długi opis\nbardzo długi opis\nbardzo długi opis"}) {
        // A fresh snapshot for each text, one line or four. The short one shows that the notes
        // don't simply follow on when there is room left, the long one that extra lines don't push
        // them off the top of page two.
        MigawkaFormularza m = MigawkaTK();
        m.Teksty["DaneKliniczne"] = QString::fromUtf8(dane);
        forma->PrzygotujSkierowanieTK(m);
        const QStringList strony = pomoc::StronyTekstu(Pdf(QStringLiteral("tk.pdf")));
        // Fatal, since page two is read by index next.
        ASSERT_GE(strony.size(), 2) << dane;
        QStringList druga = Linie(strony.at(1));
        // Without taking out the header, the first line of page two would be the header and not
        // the title of the notes.
        druga.removeAll(QStringLiteral("Gabinet Lekarski Testowy"));  // the page header
        // value(0) gives an empty string for an empty page, so that case ends as a failed
        // comparison and not as an access out of range.
        EXPECT_EQ(druga.value(0), QStringLiteral("UWAGI DOTYCZĄCE SKIEROWANIA")) << dane;
        EXPECT_FALSE(strony.at(0).contains(QStringLiteral("UWAGI"))) << dane;
        PoKolei(Linie(strony.at(0)), {QStringLiteral("SKIEROWANIE"), QStringLiteral("do Pracowni TK"),
                                      QStringLiteral("BADANIE TK: głowy"), QStringLiteral("Nazwisko i imię: Anna Nowak"),
                                      QStringLiteral("Wydolność nerek: prawidłowa")});
        PoKolei(Linie(strony.at(1)), {QStringLiteral("1. Skierowanie prosimy wypełniać czytelnie, pismem maszynowym lub drukowanym."),
                                      QStringLiteral("data i podpis pacjenta")});
    }
}

// Filled questionnaire: "jakie" only after TAK, contraindications of blanks as "  BRAK "; the blank checklist
// with its 5 x 2 table; the previous date and the spine levels only where the form shows them.
TEST_F(SkierowaniaTKRM, AmbulatoryCtFilledOrBlankAndWhatHiddenFieldsHold)
{
    // Starts with a study other than the spine and a first examination, while the fields for
    // levels and previous date are filled. Neither value may reach the print.
    MigawkaFormularza m = MigawkaTK();
    m.Teksty["BadanieTK"] = QStringLiteral("głowa");
    m.Teksty["Poziomy"] = QStringLiteral("L4-L5");  // typed while "kręgosłup" was chosen
    m.Teksty["AdvDateTimePickerData"] = QStringLiteral("02-03-2026");  // left from a follow-up
    forma->PrzygotujSkierowanieTKAmbulatoryjne(m);
    EXPECT_EQ(forma->TytulDokumentu, QStringLiteral("Skierowanie na TK"));
    // Not const, because it is filled again after each preparation of the document; jest below
    // holds it by reference and so sees the new content.
    auto akapity = BezZnacznikow(pomoc::Akapity(forma->RichViewEdit1));
    // Looks for a whole paragraph with its style, wherever it stands. Since the text must be equal
    // and not just contained, "Badanie:   pierwsze" would not be found if the previous date were
    // printed after it.
    const auto jest = [&akapity](const QString& t, int styl) {
        return std::find(akapity.begin(), akapity.end(), pomoc::Akapit{t, styl}) != akapity.end();
    };
    EXPECT_TRUE(jest(QStringLiteral("BADANIE TK:   głowa "), 2));
    EXPECT_TRUE(jest(QStringLiteral("Badanie:   pierwsze"), 2));
    EXPECT_TRUE(jest(QStringLiteral("Rodzaj badania:   ogólne              Tryb badania:   planowy"), 2));
    EXPECT_TRUE(jest(QStringLiteral("Nazwisko i imię:   Anna Nowak      PESEL:   80010112345"), 2));
    EXPECT_TRUE(jest(QStringLiteral("Adres:   ul. Polna 1, Kraków    Telefon:   600100200"), 2));
    EXPECT_TRUE(jest(QStringLiteral("Pacjent ambulatoryjny:   Tak"), 2));
    // In the blank questionnaire both answers are printed for filling in by hand, although the
    // snapshot's field says "Nie".
    EXPECT_TRUE(jest(QStringLiteral("Czy wcześniej podawano pacjentowi środki cieniujące?         NIE                  TAK (jakie?)"), 2));
    EXPECT_TRUE(jest(QStringLiteral("Przeciwwskazania do podania środków cieniujących:"), 2));
    auto tabele = pomoc::Tabele(forma->RichViewEdit1);
    ASSERT_EQ(tabele.size(), 2u);
    // The checklist comes before the other table. With the questionnaire filled it is gone, and
    // one table is left.
    EXPECT_EQ(tabele[0]->rows(), 5);
    EXPECT_EQ(tabele[0]->columns(), 2);
    EXPECT_EQ(BezZnacznikow(pomoc::AkapityKomorki(tabele[0], 4, 0)),
              (std::vector<pomoc::Akapit>{{" - zaawansowana choroba nadciśnieniowa", 2}}));
    EXPECT_EQ(BezZnacznikow(pomoc::AkapityKomorki(tabele[0], 3, 1)), (std::vector<pomoc::Akapit>{{" - porfiria", 2}}));

    // The spine with its levels, a follow-up with its date, the questionnaire filled.
    m.Teksty["BadanieTK"] = QStringLiteral("kręgosłup");
    // The levels and the date are not set again: the values left in m from the first part are now
    // expected in print, because the choices that show them are made.
    m.Teksty["AdvComboBoxBadanie"] = QStringLiteral("kontrolne");
    m.Zaznaczenia["CheckBoxAnkieta"] = true;
    m.Teksty["ComboBoxPodanoSrodki"] = QStringLiteral("Tak");
    m.Teksty["ComboBoxPodanoSrodkiJakie"] = QStringLiteral("Omnipaque");
    m.Teksty["ComboBoxPowiklania"] = QStringLiteral("Tak");
    // "Tak" without details must still print "TAK " with its trailing blank.
    m.Teksty["ComboBoxPowiklaniaJakie"] = QString();
    // Blanks alone count as no contraindications, so this goes the way of an empty field.
    m.Teksty["MemoPrzeciwwskazania"] = QStringLiteral("   ");
    m.Zaznaczenia["CheckBoxPacjentAmbulatoryjny"] = false;
    forma->PrzygotujSkierowanieTKAmbulatoryjne(m);
    // Has to be read again after each preparation; otherwise jest would search the paragraphs of
    // the previous document.
    akapity = BezZnacznikow(pomoc::Akapity(forma->RichViewEdit1));
    EXPECT_TRUE(jest(QStringLiteral("BADANIE TK:   kręgosłup L4-L5"), 2));
    EXPECT_TRUE(jest(QStringLiteral("Badanie:   kontrolne   Data poprzedniego badania:   02-03-2026"), 2));
    EXPECT_TRUE(jest(QStringLiteral("Pacjent ambulatoryjny:   Nie"), 2));
    EXPECT_TRUE(jest(QStringLiteral("Czy wcześniej podawano pacjentowi środki cieniujące?  TAK Omnipaque"), 2));
    EXPECT_TRUE(jest(QStringLiteral("Czy wystąpiły powikłania?  TAK "), 2));
    EXPECT_TRUE(jest(QStringLiteral("Przeciwwskazania do podania środków cieniujących:  BRAK "), 2));
    EXPECT_EQ(pomoc::Tabele(forma->RichViewEdit1).size(), 1u) << "no checklist when filled";

    // A follow-up without a date prints no date part; "Nie" with a leftover "jakie" prints NIE alone;
    // contraindications of several lines each a paragraph.
    m.Teksty["AdvDateTimePickerData"] = QString();
    // "Omnipaque" is still in the details field here, so the check for "NIE " proves that the
    // answer decides and not the leftover text.
    m.Teksty["ComboBoxPodanoSrodki"] = QStringLiteral("Nie");
    m.Teksty["MemoPrzeciwwskazania"] = QStringLiteral("astma\ncukrzyca");
    forma->PrzygotujSkierowanieTKAmbulatoryjne(m);
    akapity = BezZnacznikow(pomoc::Akapity(forma->RichViewEdit1));
    EXPECT_TRUE(jest(QStringLiteral("Badanie:   kontrolne"), 2));
    EXPECT_TRUE(jest(QStringLiteral("Czy wcześniej podawano pacjentowi środki cieniujące?  NIE "), 2));
    EXPECT_TRUE(jest(QStringLiteral("astma"), 2));
    EXPECT_TRUE(jest(QStringLiteral("cukrzyca"), 2));

    // This is the PDF of the last preparation, the one with two contraindications and no date. The
    // pages are joined, so where they break is not checked here.
    const QStringList linie = Linie(pomoc::StronyTekstu(Pdf(QStringLiteral("tk2.pdf"))));
    PoKolei(linie, {QStringLiteral("SKIEROWANIE"), QStringLiteral("do Pracowni TK"), QStringLiteral("BADANIE TK: kręgosłup L4-L5"),
                    QStringLiteral("Pacjent ambulatoryjny: Nie"), QStringLiteral("Badanie: kontrolne"),
                    QStringLiteral("Czy wcześniej podawano pacjentowi środki cieniujące? NIE"),
                    QStringLiteral("Czy wystąpiły powikłania? TAK"),
                    QStringLiteral("Przeciwwskazania do podania środków cieniujących:"), QStringLiteral("astma"),
                    QStringLiteral("cukrzyca"), QStringLiteral("podpis i pieczęć lekarza kierującego"),
                    QStringLiteral("UWAGI DOTYCZĄCE SKIEROWANIA"), QStringLiteral("data i podpis pacjenta")});
}

// ---- MR

// The yes/no answer of each variant: exact blanks, the chosen word alone in the emphasised style.
TEST_F(SkierowaniaTKRM, YesNoWordingPerVariant)
{
    // For each choice (-1 none, 0 yes, 1 no) the expected pieces of the answer cell: 15 blanks
    // between the words on the hospital form, 6 on the ambulatory one. The blanks belong to the
    // word that was not chosen, so for 0 the pieces are "tak" in style 20, then the blanks with
    // "nie" in style 10. With no choice everything is one piece.
    const struct {
        int wybor;
        QList<std::pair<QString, int>> rm, rm2;
    } przypadki[] = {
        {-1, {{"tak" + S(15) + "nie", 10}}, {{"tak" + S(6) + "nie", 10}}},
        {0, {{"tak", 20}, {S(15) + "nie", 10}}, {{"tak", 20}, {S(6) + "nie", 10}}},
        {1, {{"tak" + S(15), 10}, {"nie", 20}}, {{"tak" + S(6), 10}, {"nie", 20}}},
    };
    for (const auto& p : przypadki) {
        // Adds the choice to each failure message, as the same checks run three times.
        SCOPED_TRACE(p.wybor);
        MigawkaFormularza m = PacjentRM();
        Ankieta(m, {Wiersz("1.", "rozrusznik serca", p.wybor)});
        forma->PrzygotujSkierowanieRM(m);
        auto tabele = pomoc::Tabele(forma->RichViewEdit1);
        ASSERT_GE(tabele.size(), 1u);
        EXPECT_EQ(KawalkiKomorki(tabele[0], 0, 2), p.rm);

        MigawkaFormularza m2 = PacjentRM();
        // The ambulatory form gets a full grid of 24 rows, as its table takes the right half from
        // row 12 on. The filler rows are empty text answers; the two rows under test, 0 and 12,
        // end up side by side in table row 0.
        QVector<QVector<KomorkaMigawki>> g(24, Wiersz("x", "pytanie", -2));
        g[0] = Wiersz("1.", "rozrusznik serca", p.wybor);
        g[12] = Wiersz("13.", "odłamki metalowe , kule", p.wybor);
        Ankieta(m2, g);
        forma->PrzygotujSkierowanieRM2(m2);
        tabele = pomoc::Tabele(forma->RichViewEdit1);
        ASSERT_GE(tabele.size(), 1u);
        // Each half takes three columns (number, question, answer), so the answers are in columns
        // 2 and 5.
        EXPECT_EQ(KawalkiKomorki(tabele[0], 0, 2), p.rm2) << "left half";
        EXPECT_EQ(KawalkiKomorki(tabele[0], 0, 5), p.rm2) << "right half";
    }
    // Style 20 is the bold underlined small one, the rest plain.
    const QTextCharFormat wybrany = mir::druk::StylTekstu(20);
    // The pieces above carry just the number of the style; this looks at the font it stands for.
    EXPECT_TRUE(wybrany.fontUnderline());
    EXPECT_GE(wybrany.fontWeight(), QFont::Bold);

    // pdftotext -layout keeps the blanks' run between the words on one line.
    MigawkaFormularza m = PacjentRM();
    Ankieta(m, {Wiersz("1.", "rozrusznik serca", 0)});
    forma->PrzygotujSkierowanieRM(m);
    const QString pdf = Pdf(QStringLiteral("taknie.pdf"));
    // The final "-" makes pdftotext write to standard output, from which the text is taken without
    // a second file.
    const QString uklad = QString::fromUtf8(
        wspolne::UruchomProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
    // Stays empty if no line has the question, and then the match below fails with an empty
    // message.
    QString linia;
    for (const QString& l : uklad.split(QLatin1Char('\n')))
        if (l.contains(QStringLiteral("rozrusznik serca")))
            linia = l;
    // With -layout the blanks follow the distance on the page and not the characters in the
    // document, so the pattern asks for at least six. The exact count of 15 is settled by the
    // pieces above.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("rozrusznik serca +tak {6,}nie")).match(linia).hasMatch())
        << linia.toStdString();
}

// Goes from the paragraphs to the questionnaire's cells, then repeats the preparation with a long
// department name, and reads the PDF of that second document.
TEST_F(SkierowaniaTKRM, HospitalMrRowsQuestionnaireAndDepartmentPadding)
{
    forma->PrzygotujSkierowanieRM(MigawkaRM());
    EXPECT_EQ(forma->TytulDokumentu, QStringLiteral("Skierowanie na RM"));
    EXPECT_FALSE(forma->TrybRecepty);
    // The department is padded before the comma: "Chir." has 5 of 23 characters, hence 36 blanks.
    // The two tables at the end are the questionnaire and the signatures.
    const std::vector<pomoc::Akapit> oczekiwane = {
        {MiejsceIData(), 3},
        {"", 1},
        {"SKIEROWANIE NA BADANIE ZA POMOCĄ REZONANSU MAGNETYCZNEGO", 1},
        {"", 1},
        {"do Pracowni Rezonansu", 1},
        {"Szpitala Miejskiego", 1},
        {"", 1},
        {"Nazwisko i imię:   Nowak Anna", 2},
        {"PESEL:   80010112345   płeć:   żeńska   wiek:   46   waga:   70   wzrost:   170", 2},
        {"Adres:   ul. Polna 1, Kraków     Telefon:   600100200", 2},
        {"", 1},
        {"Oddział kierujący:   Neurologia", 2},
        {"                 Lekarz kierujący:   dr Jan Lis", 2},
        {"", 1},
        {"Rodzaj badania / okolica ciała:   głowa z kontrastem", 2},
        {"Pacjent z oddziału:   Chir." + S(36) + ", ambulatoryjny:  NIE", 2},
        {"Rozpoznanie:   Bóle głowy", 2},
        {"Zawroty", 2},
        {"Skrót historii choroby:   Od roku", 2},
        {"", 1},
        {"Czy pacjent jest nosicielem lub ma wszczepione lub stykał się:   ", 2},
        {"", 1},
        {"", 1},
        {"[tabela]", -1},
        {"", 1},
        {"", 1},
        {"", 1},
        {"[tabela]", -1},
    };
    EXPECT_EQ(BezZnacznikow(pomoc::Akapity(forma->RichViewEdit1)), oczekiwane);
    const auto tabele = pomoc::Tabele(forma->RichViewEdit1);
    ASSERT_EQ(tabele.size(), 2u);
    QTextTable* a = tabele[0];
    // One table row for each grid row, including the heading and the row without a number.
    ASSERT_EQ(a->rows(), 7);
    ASSERT_EQ(a->columns(), 5);
    const auto szer = a->format().columnWidthConstraints();
    EXPECT_EQ((QList<double>{szer.value(1).rawValue(), szer.value(2).rawValue(), szer.value(3).rawValue(),
                             szer.value(4).rawValue()}),
              (QList<double>{150, 120, 120, 120}));
    // The number column is checked for a minimum only, while the other four have exact widths.
    EXPECT_GE(szer.value(0).rawValue(), 10);
    // The number right-aligned; the second question's label right, its answer padded to 10 and dotted.
    EXPECT_EQ(BezZnacznikow(pomoc::AkapityKomorki(a, 3, 0)), (std::vector<pomoc::Akapit>{{"26.", 3}}));
    EXPECT_EQ(BezZnacznikow(pomoc::AkapityKomorki(a, 3, 3)), (std::vector<pomoc::Akapit>{{"który miesiąc", 3}}));
    // One character padded to 10 gives (10 - 1) * 2 = 18 blanks, all in the dotted style 19 so
    // that the line runs on after the answer.
    EXPECT_EQ(KawalkiKomorki(a, 3, 4), (QList<std::pair<QString, int>>{{"3" + S(18), 19}}));
    // A three-field text answer spans columns 2 to 4, padded to 30; an empty one a dotted line of 60 blanks.
    EXPECT_EQ(a->cellAt(4, 2).columnSpan(), 3);
    // Six characters padded to 30 give (30 - 6) * 2 = 48 blanks; the empty answer gets the full 30
    // * 2 = 60.
    EXPECT_EQ(KawalkiKomorki(a, 4, 2), (QList<std::pair<QString, int>>{{"anemia" + S(48), 19}}));
    EXPECT_EQ(KawalkiKomorki(a, 6, 2), (QList<std::pair<QString, int>>{{S(60), 19}}));
    // The heading across columns 1 to 4, no answer.
    EXPECT_EQ(a->cellAt(5, 1).columnSpan(), 4);
    EXPECT_EQ(BezZnacznikow(pomoc::AkapityKomorki(a, 5, 1)),
              (std::vector<pomoc::Akapit>{{"w razie badania jamy ustnej:", 2}}));
    // An ordinary yes/no row for contrast: its answer stays in one column.
    EXPECT_EQ(a->cellAt(0, 2).columnSpan(), 1);

    // A department of 23 characters or more gets no padding.
    MigawkaFormularza m = MigawkaRM();
    // Exactly 23 characters, the edge at which the padding drops to nothing and the comma follows
    // the name directly.
    m.Teksty["pacjentzoddzialu"] = QStringLiteral("Oddział Chirurgii Ogóln");
    forma->PrzygotujSkierowanieRM(m);
    EXPECT_EQ(BezZnacznikow(Akapit(QStringLiteral("Pacjent z oddziału")).text()),
              QStringLiteral("Pacjent z oddziału:   Oddział Chirurgii Ogóln, ambulatoryjny:  NIE"));

    const QStringList linie = Linie(pomoc::StronyTekstu(Pdf(QStringLiteral("rm.pdf"))));
    // Questions and answers of a table row are expected on one line of text. The chosen word can't
    // be told here, since both are printed and the difference lies in the style alone. The double
    // blank of "choroby  krwi" is gone because of Linie().
    PoKolei(linie, {QStringLiteral("SKIEROWANIE NA BADANIE ZA POMOCĄ REZONANSU MAGNETYCZNEGO"),
                    QStringLiteral("do Pracowni Rezonansu"), QStringLiteral("Szpitala Miejskiego"),
                    QStringLiteral("Nazwisko i imię: Nowak Anna"),
                    QStringLiteral("PESEL: 80010112345 płeć: żeńska wiek: 46 waga: 70 wzrost: 170"),
                    QStringLiteral("Oddział kierujący: Neurologia"), QStringLiteral("Lekarz kierujący: dr Jan Lis"),
                    QStringLiteral("Czy pacjent jest nosicielem lub ma wszczepione lub stykał się:"),
                    QStringLiteral("1. rozrusznik serca tak nie"), QStringLiteral("26. czy jest Pani w ciąży tak nie który miesiąc 3"),
                    QStringLiteral("28. choroby krwi anemia"), QStringLiteral("29. w razie badania jamy ustnej:"),
                    QStringLiteral("data i podpis pacjenta"),
                    // Both signature cells sit on the table's bottom: their last captions share a line.
                    QStringLiteral("podpis i pieczęć lekarza kierującego podpis ordynatora oddziału")});
    // Joined with blanks, so a phrase broken between two successive lines would still be found.
    const QString tekst = linie.join(QLatin1Char(' '));
    for (const char* s : {"rozrusznik serca", "klipsy na tętniaku", "który miesiąc", "w razie badania jamy ustnej:",
                          "podpis ordynatora oddziału"})
        EXPECT_TRUE(tekst.contains(QString::fromUtf8(s))) << s;
}

// The ambulatory MR: rows 0 to 11 in two halves; row 11's right half only the 24th line's free text; text
// answers dotted on the left, plain on the right; grey single-pixel borders without the inner verticals.
TEST_F(SkierowaniaTKRM, AmbulatoryMrTwoHalvesAndClosingParts)
{
    forma->PrzygotujSkierowanieRM2(MigawkaRM2());
    EXPECT_EQ(forma->TytulDokumentu, QStringLiteral("Skierowanie na RM"));
    auto akapity = BezZnacznikow(pomoc::Akapity(forma->RichViewEdit1));
    const auto jest = [&akapity](const QString& t, int styl) {
        return std::find(akapity.begin(), akapity.end(), pomoc::Akapit{t, styl}) != akapity.end();
    };
    // The snapshot has a height of 170, and the exact match shows that this form doesn't print it.
    EXPECT_TRUE(jest(QStringLiteral("PESEL:   80010112345   płeć:   żeńska   wiek:   46   waga:   70"), 2));
    EXPECT_TRUE(jest(QStringLiteral("Rodzaj badania:   ogólne  Okolice:   przysadka mózgowa"), 2));
    EXPECT_TRUE(jest(QStringLiteral("Badanie:   kontrolne   Data poprzedniego badania:   02-03-2026"), 2));
    EXPECT_TRUE(jest(QStringLiteral("UWAGI DLA PACJENTA"), 14));
    // The paragraph has style 14, while its text has the emphasised style 20; the two numbers are
    // separate and both are checked.
    EXPECT_EQ(Kawalki(Akapit(QStringLiteral("UWAGI DLA PACJENTA"))).value(0).second, 20);

    const auto tabele = pomoc::Tabele(forma->RichViewEdit1);
    ASSERT_EQ(tabele.size(), 2u);
    QTextTable* a = tabele[0];
    // Twenty-four grid rows folded into twelve: grid row n sits in table row n % 12, three columns
    // further right from n = 12 on. So "pytanie 13" (n = 12) is in row 0, column 4.
    ASSERT_EQ(a->rows(), 12);
    ASSERT_EQ(a->columns(), 6);
    EXPECT_EQ(BezZnacznikow(pomoc::AkapityKomorki(a, 0, 0)), (std::vector<pomoc::Akapit>{{"1.", 3}}));
    EXPECT_EQ(BezZnacznikow(pomoc::AkapityKomorki(a, 0, 4)), (std::vector<pomoc::Akapit>{{"pytanie 13", 14}}));
    EXPECT_EQ(BezZnacznikow(pomoc::AkapityKomorki(a, 11, 1)), (std::vector<pomoc::Akapit>{{"pytanie 12", 14}}));
    // The 24th line leaves its number and question cells empty, although the grid row carries the
    // number "24.".
    EXPECT_EQ(BezZnacznikow(pomoc::AkapityKomorki(a, 11, 3)), (std::vector<pomoc::Akapit>{{"", 3}}));
    EXPECT_EQ(BezZnacznikow(pomoc::AkapityKomorki(a, 11, 4)), (std::vector<pomoc::Akapit>{{"", 14}}));
    EXPECT_EQ(KawalkiKomorki(a, 11, 5), (QList<std::pair<QString, int>>{{"uwaga wolna", 10}}));
    // Unlike on the hospital form, a text answer here gets no padding: the piece is just the text.
    EXPECT_EQ(KawalkiKomorki(a, 5, 2), (QList<std::pair<QString, int>>{{"lewa odp", 19}})) << "left: dotted";
    EXPECT_EQ(KawalkiKomorki(a, 9, 5), (QList<std::pair<QString, int>>{{"jod", 10}})) << "right: plain";

    // Reads one border property of one cell. Qt returns 0 for a property that isn't set, so a 0
    // below means "no border" whether it was set to zero or left out.
    const auto krawedz = [a](int w, int k, QTextFormat::Property p) {
        return a->cellAt(w, k).format().toTableCellFormat().doubleProperty(p);
    };
    // Row 3 stands for an ordinary row. The vertical lines expected are the outer edges and the
    // one between columns 2 and 3, where the cells on both sides carry it.
    EXPECT_EQ(krawedz(3, 0, QTextFormat::TableCellLeftBorder), 1);
    EXPECT_EQ(krawedz(3, 0, QTextFormat::TableCellRightBorder), 0);
    EXPECT_EQ(krawedz(3, 2, QTextFormat::TableCellRightBorder), 1) << "between the halves";
    EXPECT_EQ(krawedz(3, 3, QTextFormat::TableCellLeftBorder), 1);
    EXPECT_EQ(krawedz(3, 4, QTextFormat::TableCellLeftBorder), 0);
    EXPECT_EQ(krawedz(3, 5, QTextFormat::TableCellRightBorder), 1);
    EXPECT_EQ(krawedz(3, 1, QTextFormat::TableCellTopBorder), 1);
    EXPECT_EQ(a->cellAt(3, 1).format().toTableCellFormat().topBorderBrush().color(), QColor(Qt::gray));

    QTextTable* zgoda = tabele[1];
    EXPECT_EQ(zgoda->rows(), 2);
    EXPECT_EQ(zgoda->columns(), 3);
    EXPECT_EQ(BezZnacznikow(pomoc::AkapityKomorki(zgoda, 1, 0)),
              (std::vector<pomoc::Akapit>{{S(63), 1}, {"Data i czytelny podpis pacjenta lub prawnego opiekuna", 1}}));
    // The doctor's signature is aligned to the bottom, so that its caption shares a line with the
    // patient's, as the PDF check below expects.
    EXPECT_EQ(zgoda->cellAt(1, 2).format().toTableCellFormat().verticalAlignment(), QTextCharFormat::AlignBottom);

    // "pierwsze": a date left in the hidden field is not printed.
    MigawkaFormularza m = MigawkaRM2();
    m.Teksty["AdvComboBoxBadanie"] = QStringLiteral("pierwsze");
    forma->PrzygotujSkierowanieRM2(m);
    // Compares the full paragraph, so a date printed after "pierwsze" would fail. The search is
    // case-sensitive and from the start of the text, so "Rodzaj badania:" isn't taken for it.
    EXPECT_EQ(BezZnacznikow(Akapit(QStringLiteral("Badanie:")).text()), QStringLiteral("Badanie:   pierwsze"));

    const QStringList linie = Linie(pomoc::StronyTekstu(Pdf(QStringLiteral("rm2.pdf"))));
    // Lines of the second document, with "pierwsze". Both halves of a table row must share one
    // line; the last row ends with the free text and has no "24.".
    PoKolei(linie, {QStringLiteral("SKIEROWANIE NA BADANIE ZA POMOCĄ REZONANSU MAGNETYCZNEGO"),
                    QStringLiteral("Nazwisko i imię: Nowak Anna"), QStringLiteral("Pacjent ambulatoryjny: NIE"),
                    QStringLiteral("Badanie: pierwsze"), QStringLiteral("Rozpoznanie: Bóle głowy"), QStringLiteral("Zawroty"),
                    QStringLiteral("ANKIETA: Czy pacjent jest nosicielem lub ma wszczepione lub stykał się:"),
                    QStringLiteral("1. pytanie 1 tak nie 13. pytanie 13 tak nie"),
                    QStringLiteral("6. pytanie lewe tekst lewa odp 18. pytanie 18 tak nie"),
                    QStringLiteral("12. pytanie 12 tak nie uwaga wolna"),
                    QStringLiteral("Data i czytelny podpis pacjenta lub prawnego opiekuna podpis i pieczęć lekarza kierującego"),
                    QStringLiteral("UWAGI DLA PACJENTA"),
                    QStringLiteral("3. Pacjent powinien zgłosić się na badanie na czczo lub przed badaniem pozostawać 6 "
                                   "godzin bez jedzenia i 3 godziny bez picia.")});
}

// The ambulatory MR page against a stored picture (ImageMagick's compare, a small tolerance for the date and
// font rendering).
TEST_F(SkierowaniaTKRM, AmbulatoryMrPageMatchesTheReferencePicture)
{
    // The picture depends on this whole snapshot, so a change to MigawkaRM2() or PacjentRM() also
    // changes what is compared with the stored file.
    forma->PrzygotujSkierowanieRM2(MigawkaRM2());
    const QImage strona = pomoc::StronaJakoObraz(Pdf(QStringLiteral("wzor.pdf")), 1, 96);
    ASSERT_FALSE(strona.isNull());
    // MIR_TESTS_DIR has to be a string literal, as it is joined with the rest of the path at
    // compile time.
    const QString wzorzec = QStringLiteral(MIR_TESTS_DIR "/print/fixtures/skierowanie_rm2.png");
    // When this returns true the test ends here and nothing is compared.
    if (pomoc::ZapiszWzorzecNaZyczenie(strona, wzorzec))
        return;
    const double rozne = pomoc::RozneOdWzorca(strona, wzorzec, 10);
    // A negative result has to be caught on its own, because it would also pass the upper limit on
    // the next line.
    EXPECT_GE(rozne, 0);
    // The limit is one pixel in 200, half a percent of the page: a picture of 800 by 1000 could
    // differ in fewer than 4000 pixels.
    EXPECT_LT(rozne, strona.width() * strona.height() / 200.0);
}

}  // namespace
