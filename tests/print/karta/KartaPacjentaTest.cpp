// The patient card over a fixture database of visits of every kind, put out as PDF and read back by
// poppler's pdftotext; the styles of its pieces read back from the built document.
#include "KartaTestPomoc.h"

#include "data/slowniki/RekordyPacjenta.h"
#include "data/slowniki/Slowniki.h"
#include "print/DaneKartyPacjenta.h"

#include "print/ui/TfrmPreview.h"

#include <QtGui/QTextTable>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>

namespace {

using karta_test::LiniePdf;
using karta_test::TekstFormularza;

// The three header cells as pdftotext puts them on one line. It is both an expected line and the
// marker after which Tabela starts reading visits.
const QString kNaglowekTabeli = QStringLiteral("LP Data wizyty Informacje o wizycie");

// Fills the database with two patients and six visits, each visit built to take a different way
// through the card: full, stored diagnosis only, three kinds of form text, and empty. The tests
// name visits by the ids kept here, and mostly compare the lines read back from the PDF as whole
// lists, so text that should have been left out fails them as surely as text that is missing.
class KartaPacjenta : public karta_test::BazaIForma {
protected:
    void SetUp() override
    {
        BazaIForma::SetUp();
        // A fatal failure in the base SetUp returns from that function alone. This check stops the
        // derived part from going on to insert rows after it.
        ASSERT_FALSE(HasFatalFailure());
        // The tenth digit of this PESEL is 4, and an even digit there means a woman, which is
        // where the expected "Płeć: Żeńska" comes from.
        anna = Pacjent({{QStringLiteral("NAZWISKO"), QStringLiteral("Nowak")},
                        {QStringLiteral("IMIE"), QStringLiteral("Anna")},
                        {QStringLiteral("PESEL"), QStringLiteral("86010112340")},
                        {QStringLiteral("KARTA"), QStringLiteral("N-1")},
                        {QStringLiteral("kodpocztowy"), QStringLiteral("30-001")},
                        {QStringLiteral("ADRES"), QStringLiteral("Kraków")},
                        {QStringLiteral("ulica"), QStringLiteral("Długa")},
                        {QStringLiteral("UlicaNumer"), QStringLiteral("5")},
                        {QStringLiteral("EMAIL"), QStringLiteral("anna@example.pl")},
                        {QStringLiteral("TELEFON"), QStringLiteral("600100200")}});
        // Seven characters of PESEL and no card number, street, e-mail or telephone: the sex line
        // must disappear, the address must shrink to the town, and the e-mail and telephone labels
        // must stay with nothing after them.
        jan = Pacjent({{QStringLiteral("NAZWISKO"), QStringLiteral("Kowalski")},
                       {QStringLiteral("IMIE"), QStringLiteral("Jan")},
                       {QStringLiteral("PESEL"), QStringLiteral("8601011")},
                       {QStringLiteral("ADRES"), QStringLiteral("Tarnów")}});

        // The values carry stray blanks and trailing line breaks on purpose, to show that they do
        // not reach the page. Of the four prescription fields one is empty and one holds just
        // blanks, so two lines are expected: Lek A and Lek C.
        pelna = Wizyta(anna, QStringLiteral("2026-03-10 09:30:00"),
                       {{QStringLiteral("NazwaWizyty"), QStringLiteral("  Porada pełna ")},
                        {QStringLiteral("kod_procedury"), QStringLiteral("89.00")},
                        {QStringLiteral("opis"), QStringLiteral("Pacjentka zgłasza ból.\r\nBadanie bez zmian.\r\n")},
                        {QStringLiteral("rozpoznanie"), QStringLiteral("Z00.0")},
                        {QStringLiteral("rozpoznania_user"), QStringLiteral("Przeziębienie\r\nKaszel\r\n")},
                        {QStringLiteral("zalecenia"), QStringLiteral("Odpoczynek\r\nDużo płynów")},
                        {QStringLiteral("recepta"), QStringLiteral("Lek A")},
                        {QStringLiteral("recepta2"), QString()},
                        {QStringLiteral("recepta3"), QStringLiteral(" Lek C ")},
                        {QStringLiteral("recepta4"), QStringLiteral("   ")}});
        // Rows with 1000 are printed as coded diagnoses, those with 1 as procedures. The two kinds
        // are interleaved so that the order within each can be seen: J06 goes in before J20 but is
        // printed after it, and EKG, entered last, becomes number 1.
        Procedura(anna, pelna, 1000, QStringLiteral("J06"), QStringLiteral("Zakażenie dróg oddechowych"));
        Procedura(anna, pelna, 1, QStringLiteral("88.76"), QStringLiteral("USG jamy brzusznej"), 1, QStringLiteral("wątroba"));
        // The 0 keeps this procedure off the card, yet it is still read from the database;
        // ProceduryJakFunkcjeRekordow counts it.
        Procedura(anna, pelna, 1, QString(), QStringLiteral("Konsultacja"), 0);
        Procedura(anna, pelna, 1000, QStringLiteral("J20"), QStringLiteral("Zapalenie oskrzeli"));
        Procedura(anna, pelna, 1, QString(), QStringLiteral("EKG"), 1);

        // No coded rows are added for this visit, so the card falls back on the diagnosis stored
        // in the visit itself.
        zapisane = Wizyta(anna, QStringLiteral("2026-02-01 00:00:00"),
                          {{QStringLiteral("NazwaWizyty"), QStringLiteral("Kontrola")},
                           {QStringLiteral("rozpoznanie"), QStringLiteral("K29")}});
        // The description holds form fields instead of plain text, and FORM_TYPE selects how they
        // are laid out. The recommendations are filled in to prove that this kind leaves them out
        // while keeping both diagnoses.
        ginekologiczna = Wizyta(anna, QStringLiteral("2026-01-15 00:00:00"),
                                {{QStringLiteral("NazwaWizyty"), QStringLiteral("Ginekologia")},
                                 {QStringLiteral("opis"), TekstFormularza({{QStringLiteral("FORM_TYPE"), QStringLiteral("FORM_GIN")},
                                                                           {QStringLiteral("GIN_WYWIAD_PZ"), QStringLiteral("kontrola")},
                                                                           {QStringLiteral("GIN_BADANIE_TA"), QStringLiteral("gładka")}})},
                                 {QStringLiteral("zalecenia"), QStringLiteral("Nie dla tej wizyty")},
                                 {QStringLiteral("rozpoznanie"), QStringLiteral("N86")},
                                 {QStringLiteral("rozpoznania_user"), QStringLiteral("Nadżerka")}});
        // This form kind prints neither the recommendations nor the stored diagnoses, so all three
        // are given values that would show up if it did. Without a visit name, the first form
        // label moves up beside the date.
        badanie = Wizyta(anna, QStringLiteral("2026-01-10 00:00:00"),
                         {{QStringLiteral("opis"), TekstFormularza({{QStringLiteral("FORM_TYPE"), QStringLiteral("FORM_OPIS2")},
                                                                    {QStringLiteral("MemoOpisBadRzed"), QStringLiteral("Bez zmian")},
                                                                    {QStringLiteral("MemoOpisCis"), QStringLiteral("120/80")}})},
                          {QStringLiteral("zalecenia"), QStringLiteral("Nie dla badania")},
                          {QStringLiteral("rozpoznanie"), QStringLiteral("I10")},
                          {QStringLiteral("rozpoznania_user"), QStringLiteral("Nadciśnienie")}});
        // Carries a stored L71 and, from the row added below, a coded L70. Only the coded one may
        // appear on the card.
        kosmetyka = Wizyta(anna, QStringLiteral("2026-01-05 00:00:00"),
                           {{QStringLiteral("opis"), TekstFormularza({{QStringLiteral("FORM_TYPE"), QStringLiteral("FORM_KOSM")},
                                                                      {QStringLiteral("KOS_ROZ_RC"), QStringLiteral("tłusta")}})},
                            {QStringLiteral("zalecenia"), QStringLiteral("Krem")},
                            {QStringLiteral("rozpoznanie"), QStringLiteral("L71")},
                            {QStringLiteral("rozpoznania_user"), QStringLiteral("Trądzik")}});
        Procedura(anna, kosmetyka, 1000, QStringLiteral("L70"), QStringLiteral("Trądzik pospolity"));
        // A visit with no fields set: its row has just the number and the date, unless the
        // signature is asked for.
        pusta = Wizyta(anna, QStringLiteral("2026-01-02 00:00:00"), {});
    }

    /// The lines of the card's table after its header row.
    QStringList Tabela(const QList<int>& idWizyt, const OpcjeKartyPacjenta& o = {})
    {
        // Karta returns the lines of the whole document, patient block included; the part above
        // the visits is cut off here so each case lists its visits alone.
        const QStringList linie = Karta(anna, idWizyt, QString(), o);
        const int naglowek = linie.indexOf(kNaglowekTabeli);
        EXPECT_GE(naglowek, 0) << linie.join('\n').toStdString();
        // If the header row was not found, indexOf gave -1 and mid(0) returns everything, so the
        // failed comparison still shows the full page.
        return linie.mid(naglowek + 1);
    }

    int anna = -1, jan = -1;
    int pelna = -1, zapisane = -1, ginekologiczna = -1, badanie = -1, kosmetyka = -1, pusta = -1;
};

TEST_F(KartaPacjenta, BlokPacjenta)
{
    // linie holds what is expected between the letterhead and the table's header row; the loop
    // adds those two itself.
    struct Przypadek {
        const char* opis;
        bool anna;
        bool numerKarty;
        QString okres;
        QStringList linie;
    } const przypadki[] = {
        {"z kartą i okresem", true, true, QStringLiteral("od 01-02-2026"),
         {QStringLiteral("Karta: N-1"), QStringLiteral("Pacjent: Nowak Anna"), QStringLiteral("PESEL: 86010112340"),
          QStringLiteral("Adres: 30-001 Kraków, Długa 5"), QStringLiteral("Płeć: Żeńska"),
          QStringLiteral("E-mail: anna@example.pl"), QStringLiteral("Telefon: 600100200"),
          QStringLiteral("Wydruk za okres: od 01-02-2026")}},
        {"bez karty i okresu", true, false, QString(),
         {QStringLiteral("Pacjent: Nowak Anna"), QStringLiteral("PESEL: 86010112340"),
          QStringLiteral("Adres: 30-001 Kraków, Długa 5"), QStringLiteral("Płeć: Żeńska"),
          QStringLiteral("E-mail: anna@example.pl"), QStringLiteral("Telefon: 600100200")}},
        // A PESEL shorter than 11 characters carries no sex.
        {"krótki PESEL", false, false, QStringLiteral("06-01-2026 - 10-03-2026"),
         {QStringLiteral("Pacjent: Kowalski Jan"), QStringLiteral("PESEL: 8601011"), QStringLiteral("Adres: Tarnów"),
          QStringLiteral("E-mail:"), QStringLiteral("Telefon:"), QStringLiteral("Wydruk za okres: 06-01-2026 - 10-03-2026")}},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.opis);
        OpcjeKartyPacjenta o;
        o.PokazNumerKarty = c.numerKarty;
        // An empty list of visits keeps the page down to the patient block and the table header.
        const QStringList linie = Karta(c.anna ? anna : jan, {}, c.okres, o);
        // Must be fatal, because first() below may not be called on an empty list.
        ASSERT_FALSE(linie.isEmpty());
        EXPECT_EQ(linie.first(), QStringLiteral("Gabinet Testowy"));
        // Without visits the table is its header row alone.
        QStringList oczekiwane = QStringList{QStringLiteral("Gabinet Testowy")} + c.linie;
        oczekiwane << kNaglowekTabeli;
        // The whole list is compared, so a card number, sex or period line printed when it should
        // be absent fails the case.
        EXPECT_EQ(linie, oczekiwane);
        EXPECT_EQ(forma->TytulDokumentu, QStringLiteral("Karta pacjenta"));
        EXPECT_EQ(forma->TytulZadaniaWydruku, QStringLiteral("Wydruk z programu Mirovel"));
    }
}

TEST_F(KartaPacjenta, NaglowekStronyZPacjentemIStanowiskoBezZmian)
{
    // With this setting the patient's name and PESEL are repeated in the page header, which is a
    // document of its own beside the card's text.
    Ust.PokazDaneWNaglowku = true;
    // A value set beforehand, to show that preparing the card leaves it as it was.
    forma->IdStanowiska = 2;
    Otworz(anna, {pelna});
    forma->PrzygotujKartePacjenta(pacjenci, wizyty, QString(), {});
    EXPECT_EQ(forma->IdStanowiska, 2);
    EXPECT_TRUE(forma->RichViewEditHeader.toPlainText().contains(
        QStringLiteral("Pacjent: Nowak Anna     PESEL: 86010112340")));
    // Preparing the card reads the visits to their end. A second card therefore needs Otworz again
    // first, as UkryjLinie does.
    EXPECT_TRUE(wizyty.Eof());
}

TEST_F(KartaPacjenta, Wizyty)
{
    // Prescriptions and the signature after each visit are switched on here; cases given {} run
    // with the default options, where neither is printed.
    OpcjeKartyPacjenta wszystko;
    wszystko.Recepty = true;
    wszystko.PodpisPoKazdejWizycie = true;
    const QStringList pelnaLinie = {
        QStringLiteral("1 10-03-2026 Porada pełna"), QStringLiteral("Procedura: 89.00"),
        QStringLiteral("Pacjentka zgłasza ból."), QStringLiteral("Badanie bez zmian."),
        // Coded rows newest first; the stored diagnosis is left out beside them.
        QStringLiteral("Rozpoznanie ICD-10:J20, J06"), QStringLiteral("Rozpoznanie kliniczne: Przeziębienie, Kaszel"),
        // Newest first, a procedure not to be printed leaves no gap in the numbers.
        QStringLiteral("Wykonano:"), QStringLiteral("1. EKG"), QStringLiteral("2. USG jamy brzusznej (88.76) /wątroba/"),
        QStringLiteral("Zalecenia:"), QStringLiteral("Odpoczynek"), QStringLiteral("Dużo płynów"),
        QStringLiteral("Wystawiono receptę na:"), QStringLiteral("Lek A"), QStringLiteral("Lek C"),
        QStringLiteral("dr Jan Lekarz"), QStringLiteral("specjalista chorób wewnętrznych")};
    // nazwyICD10 switches the coded diagnoses from codes joined on one line, "J20, J06", to one
    // line each with the name after the code.
    struct Przypadek {
        const char* opis;
        QList<int> wizyty;
        OpcjeKartyPacjenta opcje;
        bool nazwyICD10;
        QStringList linie;
    } const przypadki[] = {
        {"wszystko", {pelna}, wszystko, false, pelnaLinie},
        {"nazwy ICD-10", {pelna}, {}, true,
         {QStringLiteral("1 10-03-2026 Porada pełna"), QStringLiteral("Procedura: 89.00"),
          QStringLiteral("Pacjentka zgłasza ból."), QStringLiteral("Badanie bez zmian."),
          QStringLiteral("Rozpoznanie ICD-10:"), QStringLiteral("J20 Zapalenie oskrzeli"),
          QStringLiteral("J06 Zakażenie dróg oddechowych"), QStringLiteral("Rozpoznanie kliniczne: Przeziębienie, Kaszel"),
          QStringLiteral("Wykonano:"), QStringLiteral("1. EKG"), QStringLiteral("2. USG jamy brzusznej (88.76) /wątroba/"),
          QStringLiteral("Zalecenia:"), QStringLiteral("Odpoczynek"), QStringLiteral("Dużo płynów")}},
        {"zapisane rozpoznanie bez kodów", {zapisane}, {}, false,
         {QStringLiteral("1 01-02-2026 Kontrola"), QStringLiteral("Rozpoznanie ICD-10: K29")}},
        // No recommendations for a gynaecological description, but both diagnoses.
        {"ginekologiczna", {ginekologiczna}, {}, false,
         {QStringLiteral("1 15-01-2026 Ginekologia"), QStringLiteral("Część I - Wywiad"),
          QStringLiteral("Zgłoszenie z powodu: kontrola"), QStringLiteral("Część II - Badanie przedmiotowe"),
          QStringLiteral("Tarcza: gładka"), QStringLiteral("Wydzielina:"),
          QStringLiteral("Opory patologiczne w rzucie przydatków:"), QStringLiteral("Część IV - Zalecenia"),
          QStringLiteral("Proszę zgłosić się:"), QStringLiteral("Wydano recepty:"),
          QStringLiteral("Wydano zwolnienie od: do:"), QStringLiteral("Wydano skierowanie:"),
          QStringLiteral("Rozpoznanie ICD-10: N86"), QStringLiteral("Rozpoznanie kliniczne: Nadżerka")}},
        // Another form kind: its lines, no recommendations and no diagnoses but the coded ones.
        {"badanie", {badanie}, {}, false,
         {QStringLiteral("1 10-01-2026 Badanie przedmiotowe:"), QStringLiteral("Bez zmian"),
          QStringLiteral("Ciśnienie tętnicze krwi: 120/80")}},
        {"kosmetologia", {kosmetyka}, {}, false,
         {QStringLiteral("1 05-01-2026 ROZPOZNANIE:"), QStringLiteral("Rodzaj cery: tłusta"), QStringLiteral("ZABIEGI:"),
          QStringLiteral("Rozpoznanie ICD-10:L70")}},
        {"pusta", {pusta}, {}, false, {QStringLiteral("1 02-01-2026")}},
        // The signature alone, where the visit has nothing else.
        {"pusta z podpisem", {pusta}, wszystko, false,
         {QStringLiteral("1 02-01-2026"), QStringLiteral("dr Jan Lekarz"), QStringLiteral("specjalista chorób wewnętrznych")}},
        {"kolejność zapytania, numery od 1", {pusta, zapisane}, {}, false,
         {QStringLiteral("1 02-01-2026"), QStringLiteral("2 01-02-2026 Kontrola"),
          QStringLiteral("Rozpoznanie ICD-10: K29")}},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.opis);
        // Assigned for every case, since the setting would otherwise carry over from the case
        // before.
        Ust.DrukujNazwyICD10 = c.nazwyICD10;
        // Exact equality also proves the omissions: "Nie dla badania" or the unprinted Konsultacja
        // would appear as an extra line.
        EXPECT_EQ(Tabela(c.wizyty, c.opcje), c.linie);
    }
}

// The visits' table spans the text from the left margin to the right one, as the page's other text does: a long
// description wraps at the right margin, not a few centimetres before it (read back from the PDF's word boxes).
TEST_F(KartaPacjenta, TabelaDoPrawegoMarginesu)
{
    // Sixty different words of equal length, opis00 to opis59, so each can be recognised in the
    // PDF and the text is long enough to wrap.
    QStringList slowaOpisu;
    for (int i = 0; i < 60; ++i)
        slowaOpisu << QStringLiteral("opis%1").arg(i, 2, 10, QLatin1Char('0'));
    const int dluga = Wizyta(anna, QStringLiteral("2026-03-11 00:00:00"),
                             {{QStringLiteral("NazwaWizyty"), QStringLiteral("Porada")},
                              {QStringLiteral("opis"), slowaOpisu.join(QLatin1Char(' '))}});
    Otworz(anna, {dluga});
    forma->PrzygotujKartePacjenta(pacjenci, wizyty, QString(), {});
    // The position of the text can only be judged from the word boxes; the plain text read
    // elsewhere says nothing of where a line ends.
    const QList<pomoc::Slowo> slowa = pomoc::SlowaPdf(Pdf(QStringLiteral("karta_szeroka.pdf")));
    // Each extreme starts on the far side of anything on the page, so the first matching word
    // replaces both.
    double prawa = 0, lewa = 1e9;
    int opisu = 0;
    for (const pomoc::Slowo& s : slowa)
        if (s.strona == 1 && slowaOpisu.contains(s.tekst)) {
            prawa = std::max(prawa, s.prawa);
            lewa = std::min(lewa, s.x);
            ++opisu;
        }
    // All sixty words must be found on page 1, once each. A word split or lost would make the
    // extremes below meaningless.
    ASSERT_EQ(opisu, slowaOpisu.size());
    // Points per millimetre, about 2.835: the margins are in millimetres and the word boxes in
    // points.
    const double punkt = 72.0 / 25.4;
    // 210 mm is the width of A4. A right margin of 10 mm, for example, would put the limit at 200
    // * 2.835, about 567 pt.
    const double prawyMargines = (210 - forma->Strona.Prawy) * punkt;
    // One word's width at most is left free at the end of a wrapped line.
    const double slowo = 30;
    // The lower bound catches a table that is too narrow, the upper one below a table that runs
    // into the margin, with 1 pt left for rounding.
    EXPECT_GT(prawa, prawyMargines - slowo) << "the table ends at " << prawa << " pt, the margin at " << prawyMargines;
    EXPECT_LE(prawa, prawyMargines + 1);
    // The description is in the third column, so its words must begin clearly to the right of the
    // page margin.
    EXPECT_GT(lewa, forma->Strona.Lewy * punkt);
}

// Labels of the marked description lines and the part headings are bold; values plain.
TEST_F(KartaPacjenta, StyleCzesciWizyty)
{
    // The order of ids gives the order of rows: badanie is row 1 and pelna row 2, below the header
    // in row 0.
    Otworz(anna, {badanie, pelna});
    forma->PrzygotujKartePacjenta(pacjenci, wizyty, QString(), {});
    // The visits' table is the last one in the document. The pointer belongs to that document, so
    // it must not be used after the card is prepared again.
    QTextTable* t = pomoc::Tabele(forma->RichViewEdit1).back();
    // The header and two visits. Fatal, because the cells of rows 1 and 2 are read below.
    ASSERT_EQ(t->rows(), 3);
    // Lists the fragments of a visit's description cell as "text|style number", so text and style
    // are checked in one comparison.
    auto style = [&](int wiersz) {
        QStringList s;
        // Column 2 is the third one, with the information about the visit; 0 and 1 hold the number
        // and the date.
        const QTextTableCell c = t->cellAt(wiersz, 2);
        for (auto b = c.begin(); !b.atEnd(); ++b)
            for (auto f = b.currentBlock().begin(); !f.atEnd(); ++f)
                s << QStringLiteral("%1|%2").arg(f.fragment().text()).arg(
                         f.fragment().charFormat().intProperty(mir::druk::NumerStyluTekstu));
        return s;
    };
    // The whole cell is compared here: both labels have style 11 and both values style 10. The
    // blank between label and value belongs to the value's fragment.
    EXPECT_EQ(style(1), QStringList({QStringLiteral("Badanie przedmiotowe:|11"), QStringLiteral("Bez zmian|10"),
                                     QStringLiteral("Ciśnienie tętnicze krwi:|11"), QStringLiteral(" 120/80|10")}));
    const QStringList pelnej = style(2);
    EXPECT_EQ(pelnej.first(), QStringLiteral("Porada pełna|11"));
    // Each entry must equal a whole fragment with its style, so "J20, J06|11" also shows that the
    // codes are formatted apart from their label.
    for (const char* naglowek : {"Rozpoznanie ICD-10:|2", "J20, J06|11", "Rozpoznanie kliniczne:|2", "Zalecenia:|2",
                                 "Wykonano:|10"})
        EXPECT_TRUE(pelnej.contains(QString::fromUtf8(naglowek))) << naglowek;
    // The first part continues the cell's paragraph: no empty line above it.
    EXPECT_EQ(pomoc::AkapityKomorki(t, 1, 2).front().tekst, QStringLiteral("Badanie przedmiotowe:"));
    // The header row is centred, the numbers and dates right-aligned.
    EXPECT_EQ(pomoc::AkapityKomorki(t, 0, 2).front(), (pomoc::Akapit{QStringLiteral("Informacje o wizycie"), 1}));
    // The second visit's number, in row 2, column 0: style 3 is the right-aligned one, as style 1
    // above is the centred one.
    EXPECT_EQ(pomoc::AkapityKomorki(t, 2, 0).front(), (pomoc::Akapit{QStringLiteral("2"), 3}));
}

TEST_F(KartaPacjenta, OpisPacjenta)
{
    // notatki is stored as given, either plain text or form text with a FORM_TYPE, and linie is
    // what should follow the "Opis pacjenta:" caption.
    struct Przypadek {
        const char* opis;
        QString notatki;
        QStringList linie;
    } const przypadki[] = {
        {"bez rodzaju, jak zapisane", QStringLiteral("  Alergia na pyłki\r\nAstma  "),
         {QStringLiteral("Alergia na pyłki"), QStringLiteral("Astma")}},
        {"FORM_OPIS",
         TekstFormularza({{QStringLiteral("FORM_TYPE"), QStringLiteral("FORM_OPIS")},
                          {QStringLiteral("OPIS"), QStringLiteral("Pacjentka stała\r\n")},
                          {QStringLiteral("CHOROBY"), QStringLiteral("Odra")},
                          {QStringLiteral("ROZ"), QStringLiteral("J45")},
                          {QStringLiteral("LEKI"), QStringLiteral("Penicylina")}}),
         {QStringLiteral("Pacjentka stała"), QStringLiteral("Choroby: Odra"), QStringLiteral("Rozpoznania: J45"),
          QStringLiteral("Uczulenia na leki: Penicylina")}},
        // With an empty description every value keeps its label.
        {"FORM_OPIS bez opisu",
         TekstFormularza({{QStringLiteral("FORM_TYPE"), QStringLiteral("FORM_OPIS")},
                          {QStringLiteral("OPIS"), QString()},
                          {QStringLiteral("CHOROBY"), QStringLiteral("Odra")},
                          {QStringLiteral("LEKI"), QStringLiteral("Penicylina")}}),
         {QStringLiteral("Choroby: Odra"), QStringLiteral("Uczulenia na leki: Penicylina")}},
        {"FORM_OPIS z samymi lekami",
         TekstFormularza({{QStringLiteral("FORM_TYPE"), QStringLiteral("FORM_OPIS")},
                          {QStringLiteral("LEKI"), QStringLiteral("Penicylina")}}),
         {QStringLiteral("Uczulenia na leki: Penicylina")}},
    };
    OpcjeKartyPacjenta o;
    o.DanePacjenta = true;
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.opis);
        // Each case overwrites the notes of the same patient, so the row must be updated before
        // the card is built.
        E(QStringLiteral("update kartoteka set NOTATKI=? where IDKARTY=?"), {c.notatki, anna});
        const QStringList linie = Karta(anna, {}, QString(), o);
        const int od = linie.indexOf(QStringLiteral("Opis pacjenta:"));
        // Fatal, because with -1 the comparison below would run over the whole page and hide the
        // real cause.
        ASSERT_GE(od, 0) << linie.join('\n').toStdString();
        // No visits are requested, so the table's header row must come straight after the notes
        // and end the document.
        EXPECT_EQ(linie.mid(od + 1), c.linie + QStringList{kNaglowekTabeli});
    }
    // Without the option, or with blank notes, nothing of them.
    o.DanePacjenta = false;
    // The notes of the last case are still stored, so it is the option alone that keeps them off
    // the card.
    EXPECT_FALSE(Karta(anna, {}, QString(), o).join('\n').contains(QStringLiteral("Opis pacjenta")));
    o.DanePacjenta = true;
    // One blank instead of an empty value: notes made of blanks must not leave a caption with
    // nothing under it.
    E(QStringLiteral("update kartoteka set NOTATKI=' ' where IDKARTY=?"), {anna});
    EXPECT_FALSE(Karta(anna, {}, QString(), o).join('\n').contains(QStringLiteral("Opis pacjenta")));
}

// Without cell lines the page differs from the lined one only where the lines were: the text stays in place.
TEST_F(KartaPacjenta, UkryjLinie)
{
    Otworz(anna, {pelna, zapisane});
    forma->PrzygotujKartePacjenta(pacjenci, wizyty, QString(), {});
    const QString zLiniami = Pdf(QStringLiteral("linie.pdf"));
    Ust.UkryjLinieKartaPacjenta = true;
    // The first card has read the visits to their end, so they are opened again for the second.
    Otworz(anna, {pelna, zapisane});
    forma->PrzygotujKartePacjenta(pacjenci, wizyty, QString(), {});
    const QString bezLinii = Pdf(QStringLiteral("bez.pdf"));

    // Equal text is needed before the pixels are compared; otherwise a difference in dark pixels
    // could come from the words.
    EXPECT_EQ(LiniePdf(zLiniami), LiniePdf(bezLinii));
    const QImage a = pomoc::StronaJakoObraz(zLiniami, 1, 96);
    const QImage b = pomoc::StronaJakoObraz(bezLinii, 1, 96);
    // The loops below take their limits from a and read b at the same points, so the sizes must
    // agree.
    ASSERT_EQ(a.size(), b.size());
    // A vertical line of the table: dark in the lined page, white in the other, at the left border.
    QTextTable* t = pomoc::Tabele(forma->RichViewEdit1).back();
    // The form now holds the second card, so this is the table without lines.
    const QTextTableCellFormat f = t->cellAt(1, 1).format().toTableCellFormat();
    EXPECT_EQ(f.leftBorder(), 0);
    // Counts the dark pixels of each page. A comparison adds 1 or 0, and grey below 128 counts as
    // dark, so faint edges of letters are left out.
    int ciemneA = 0, ciemneB = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            ciemneA += qGray(a.pixel(x, y)) < 128;
            ciemneB += qGray(b.pixel(x, y)) < 128;
        }
    // The lines of a 3-row table down and across the page are far more than a few hundred pixels.
    EXPECT_GT(ciemneA - ciemneB, 1000) << ciemneA << " " << ciemneB;
    // Hiding the lines must leave the cells' alignment alone: the header is still centred.
    EXPECT_EQ(pomoc::AkapityKomorki(t, 0, 1).front(), (pomoc::Akapit{QStringLiteral("Data wizyty"), 1}));
}

// One query gives each visit the texts the per-visit record functions give.
TEST_F(KartaPacjenta, ProceduryJakFunkcjeRekordow)
{
    // Rows withdrawn from the platform, a procedure and a diagnosis of each deleted status: on the card as little
    // as in the record functions.
    for (int status : {3, 10})
        for (int typ : {0, 1000})
            E(QStringLiteral("insert into procedury (IDPAC_PROC, ID_PROC_WIZYTA, typ_proc, kod_procedury, nazwa_proc,"
                             " wydruk, ZMStatus) select IDKARTYWIZYTY, IDWIZYTY, ?, 'X99', 'Wycofana', 1, ? from wizyty"
                             " where IDWIZYTY = ?"),
              {typ, status, pelna});
    // Both forms of the diagnoses are compared, codes alone and codes with names, as the same flag
    // is passed to the batch query and to the record function.
    for (bool nazwy : {false, true}) {
        SCOPED_TRACE(nazwy);
        QHash<int, mir::druk::ProceduryWizytyKarty> wynik;
        ASSERT_TRUE(mir::druk::CzytajProceduryWizyt(db(), {pelna, zapisane, kosmetyka, pusta}, nazwy, wynik));
        for (int w : {pelna, zapisane, kosmetyka, pusta}) {
            // value() gives an empty record for a visit missing from the result, so visits without
            // procedures compare equal to the empty answers of the record functions.
            const mir::druk::ProceduryWizytyKarty p = wynik.value(w);
            EXPECT_EQ(p.Rozpoznania, OpisProcedurWizyty(*dm, true, w, -1, nazwy));
            // X99 is the code of the withdrawn rows. Checking it separately matters because the
            // comparison above would also pass if both ways let it through.
            EXPECT_FALSE(p.Rozpoznania.contains(QStringLiteral("X99")));
            SL_SlownikList lista;
            WczytajProcedury(*dm, w, -1, lista);
            // Equal sizes are required before going on, since the loop takes its limit from lista
            // and indexes p.Procedury with it. The lists include procedures that are not to be
            // printed.
            ASSERT_EQ(p.Procedury.size(), lista.Ilosc());
            for (int i = 0; i < lista.Ilosc(); ++i) {
                EXPECT_EQ(p.Procedury.at(i).Nazwa, lista.Element(i).nazwa);
                EXPECT_EQ(p.Procedury.at(i).Kod, lista.Element(i).kod_procedury);
                EXPECT_EQ(p.Procedury.at(i).Dotyczy, lista.Element(i).uwagi);
                // The print flag is handed on with each procedure, so leaving out the unprinted
                // ones and numbering the rest is done later, when the card is built.
                EXPECT_EQ(p.Procedury.at(i).Wydruk, lista.Element(i).wydruk);
                EXPECT_NE(p.Procedury.at(i).Kod, QStringLiteral("X99"));
            }
        }
    }
    // More visits than one statement takes: all of them still come back.
    QVector<int> wiele;
    // These ids belong to no visit of the fixture; they just make the list long.
    for (int i = 0; i < 1200; ++i)
        wiele << 100000 + i;
    // The one real visit is the last of 1201, so its rows come back only if the end of the list is
    // queried too.
    wiele << pelna;
    QHash<int, mir::druk::ProceduryWizytyKarty> wynik;
    ASSERT_TRUE(mir::druk::CzytajProceduryWizyt(db(), wiele, false, wynik));
    // USG, Konsultacja and EKG. The two diagnoses are not in this list, and the withdrawn rows are
    // not counted.
    EXPECT_EQ(wynik.value(pelna).Procedury.size(), 3);

    // Taking the table away makes the query fail, which must be reported as false and not as
    // visits without procedures. It is the last step because nothing after it could read
    // procedures.
    E(QStringLiteral("alter table procedury rename to procedury_poza"));
    EXPECT_FALSE(mir::druk::CzytajProceduryWizyt(db(), {pelna}, false, wynik));
}

// Pictures of the preview with the card for a person to look at: MIR_ZRZUT_KARTY=<prefix> writes
// <prefix>_100.png and <prefix>_cala.png (run under Xvfb for real fonts).
TEST_F(KartaPacjenta, ZrzutNaZyczenie)
{
    // Skipped in ordinary runs, since the result is for the eye and apart from showing and saving
    // the window nothing is checked.
    const QByteArray prefiks = qgetenv("MIR_ZRZUT_KARTY");
    if (prefiks.isEmpty())
        GTEST_SKIP() << "no picture asked for";
    Ust.PokazDaneWNaglowku = true;
    OpcjeKartyPacjenta o;
    // Turns on each optional part, so that one picture shows them together.
    o.PokazNumerKarty = o.Recepty = o.PodpisPoKazdejWizycie = o.DanePacjenta = true;
    E(QStringLiteral("update kartoteka set NOTATKI=? where IDKARTY=?"),
      {TekstFormularza({{QStringLiteral("FORM_TYPE"), QStringLiteral("FORM_OPIS")},
                        {QStringLiteral("CHOROBY"), QStringLiteral("Odra")},
                        {QStringLiteral("LEKI"), QStringLiteral("Penicylina")}}),
       anna});
    Otworz(anna, {pelna, zapisane, ginekologiczna, badanie, kosmetyka, pusta});
    forma->PrzygotujKartePacjenta(pacjenci, wizyty, QStringLiteral("od 01-01-2026"), o);
    // Done before the preview is filled, because the form's page layout is passed to it along with
    // the document.
    forma->Paginuj();
    TfrmPreview okno;
    okno.UstawDokument(mir::druk::DokumentFormy(*forma), forma->UkladWydruku, forma->TytulZadaniaWydruku,
                       forma->PlikPDFZewnetrzny);
    okno.resize(1100, 900);
    okno.show();
    // Waits until the window is really on the screen, so the grab does not catch it before it was
    // first shown.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&okno));
    // Each scale is paired with the ending of its file name: a prefix of /tmp/karta gives
    // /tmp/karta_100.png and /tmp/karta_cala.png.
    for (const auto& [tekst, nazwa] : {std::pair{QStringLiteral("100%"), "_100.png"},
                                       std::pair{QStringLiteral("Cała strona"), "_cala.png"}}) {
        okno.cmb->setEditText(tekst);
        // The scale is applied by an explicit call after the text is set in the box, as if a
        // person had typed it.
        okno.UstawSkale();
        // qWait keeps the event loop running, so the repaint at the new scale can take place
        // before the picture is taken.
        QTest::qWait(300);
        EXPECT_TRUE(okno.grab().save(QString::fromLocal8Bit(prefiks) + QString::fromLatin1(nazwa)));
    }
}

}  // namespace
