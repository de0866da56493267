// The documents signed on paper or on a tablet: the questionnaire, the authorisation statement and the
// titled statement. Their sign fields are compared as tables; their texts and word boxes are read back from
// the PDF by poppler; the statement's page is compared with a stored picture by ImageMagick.
#include "../WydrukTestPomoc.h"

#include "print/EksportPDF.h"
#include "print/SignField.h"
#include "print/ui/TfrmPreview.h"

#include <QtCore/QDate>
#include <QtCore/QRegularExpression>
#include <QtGui/QAbstractTextDocumentLayout>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>

#include <functional>
#include <map>

namespace {

// Boxes are kept in the unit and origin of the field rectangles (points, from the top left), so
// ProstokatyNadZnakamiWPdf can intersect the two without converting.
struct Slowo {
    QString tekst;
    QRectF pudelko;  // points, origin top left
};

// Every word of page `strona` of a PDF with its box, as pdftotext -bbox gives them.
std::vector<Slowo> Slowa(const QString& pdf, int strona)
{
    // The same number goes to -f and -l, which limits pdftotext to one page. The box coordinates
    // therefore start from that page's own top, as the field rectangles do. The final "-" sends
    // the result to standard output.
    const QString nr = QString::number(strona);
    const QString html = QString::fromUtf8(wspolne::UruchomProgram(
        QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), nr, QStringLiteral("-l"), nr, pdf,
                                      QStringLiteral("-")}));
    // Static, so the pattern is compiled once although the function runs for every field tested.
    // It takes digits and dots only: a word with a negative coordinate would not match and would
    // be missing from the result. The text is taken as it stands in the HTML, with entities such
    // as &amp; left undecoded.
    static const QRegularExpression re(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<Slowo> wynik;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        const QPointF a(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF b(m.captured(3).toDouble(), m.captured(4).toDouble());
        wynik.push_back({m.captured(5), QRectF(a, b)});
    }
    return wynik;
}

// The comparable members of a field, printed whole when a table differs.
struct Pole {
    // The order of the members matters: Pola() and the expected tables fill this struct by
    // position. Page and rectangle are left out because they depend on the layout; other tests
    // check them by range or against the PDF.
    QString name, type;
    bool required;
    QString title, value;
    bool hasTag, selected;
    QString parentName;
    bool operator==(const Pole& o) const
    {
        return name == o.name && type == o.type && required == o.required && title == o.title && value == o.value
               && hasTag == o.hasTag && selected == o.selected && parentName == o.parentName;
    }
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Pole. Without it a failed comparison would print raw bytes instead of the field's members.
void PrintTo(const Pole& p, std::ostream* os)
{
    *os << '{' << p.name.toStdString() << ' ' << p.type.toStdString() << " req=" << p.required << " title=\""
        << p.title.toStdString() << "\" value=\"" << p.value.toStdString() << "\" tag=" << p.hasTag
        << " sel=" << p.selected << " parent=\"" << p.parentName.toStdString() << "\"}";
}

// Takes a snapshot of the global gSignFields in list order. The order is part of what the tables
// compare, so two swapped fields make a test fail.
std::vector<Pole> Pola()
{
    std::vector<Pole> wynik;
    for (const SignField& f : gSignFields.fields)
        wynik.push_back({f.name, f.type, f.required, f.title, f.value, f.hasTag, f.selected, f.parentName});
    return wynik;
}

// Simplified non-empty lines of every page, in order.
QStringList Linie(const QString& pdf)
{
    // Compatibility normalization also turns no-break blanks into ordinary ones, and simplified()
    // shrinks runs of blanks to one. An empty mark printed as a bracket, three no-break blanks and
    // a bracket is therefore expected as "[ ]", and a ticked one as "[ X ]".
    QStringList linie;
    for (const QString& strona : pomoc::StronyTekstu(pdf))
        for (const QString& l : strona.split(QLatin1Char('\n')))
            if (!l.trimmed().isEmpty())
                linie << l.normalized(QString::NormalizationForm_KC).simplified();  // ligatures as letters
    return linie;
}

// True when `oczekiwane` appear among `linie` in that order (other lines may come between).
::testing::AssertionResult WKolejnosci(const QStringList& linie, const QStringList& oczekiwane)
{
    // One index walks `linie` once and is not reset between expected lines. With the lines A, B,
    // C, expecting A, C passes; expecting C, A fails, because the search for A starts after C.
    // Lines must match whole, not in part.
    int i = 0;
    for (const QString& o : oczekiwane) {
        while (i < linie.size() && linie.at(i) != o)
            ++i;
        if (i == linie.size())
            return ::testing::AssertionFailure() << "missing or out of order: \"" << o.toStdString() << "\" in\n"
                                                 << linie.join('\n').toStdString();
        // Steps past the line just matched, so a text expected twice needs two separate lines.
        ++i;
    }
    return ::testing::AssertionSuccess();
}

// Shared fixture: a form with a known letterhead, workstation and zero offsets, plus `m`, the
// values of the input controls by control name. A test changes `m`, calls one of the form's
// Przygotuj methods, then looks at gSignFields, at the tables in RichViewEdit1 or at the PDF made
// by Pdf().
class PolaPodpisu : public pomoc::FormaNaFolderach {
protected:
    void SetUp() override
    {
        // The base set-up goes first, since the lines below already work on `forma`.
        FormaNaFolderach::SetUp();
        forma->ZrodloNaglowka = [] { return QStringLiteral("Gabinet Testowy\r\nul. Długa 1"); };
        forma->ListaStopka.clear();
        forma->UstawPrzesunieciePola(0, 0);
        // The workstation has to be in the list before UstawStanowisko(3) selects it by its IDST.
        // Its town, Kraków, is the one Data() expects in the printed place and date.
        MirStanowisko st;
        st.IDST = 3;
        st.msc = QStringLiteral("Kraków");
        ListaWszystkichStanowisk.Dodaj(st);
        forma->UstawStanowisko(3);
        // gSignFields is global and outlives the fixture, so fields from an earlier test have to
        // go. The frame and its page are reset separately: clearing the fields is not relied on
        // for that, and ListaPoKazdymDokumencie leaves its own values there.
        WyczyscPolaPodpisu(gSignFields);
        gSignFields.frame = QRect();
        gSignFields.framePage = -1;

        m.Teksty = {{QStringLiteral("AdvEditPacjentPacjentNazwa"), QStringLiteral("Anna Nowak")},
                    {QStringLiteral("AdvEditPacjentPacjentPesel"), QStringLiteral("86010112340")},
                    {QStringLiteral("AdvEditNazwaDokumentuTozsamosci"), QStringLiteral("Dowód ABC123456")},
                    {QStringLiteral("AdvEditStanZdrowiaNazwa"), QStringLiteral("Kowalski")},
                    {QStringLiteral("AdvEditStanZdrowiaPesel"), QStringLiteral("75020212345")},
                    {QStringLiteral("AdvEditStanZdrowiaTelefon"), QStringLiteral("600700800")}};
        // The two RadioButtonStanZdrowia entries are independent values here; nothing switches one
        // off when the other goes on. A test that changes the choice has to set both.
        m.Zaznaczenia = {{QStringLiteral("CheckBoxHideDanePacjenta"), false},
                         {QStringLiteral("CheckBoxautoDataiMsc"), true},
                         {QStringLiteral("CheckBoxPokazPustyFormularzNowy"), false},
                         {QStringLiteral("RadioButtonStanZdrowiaTak"), true},
                         {QStringLiteral("RadioButtonStanZdrowiaNie"), false},
                         {QStringLiteral("CheckBoxInfoOStanieZdrowia"), true},
                         {QStringLiteral("CheckBoxDokumentacjaMedyczna"), false}};
    }
    void TearDown() override
    {
        WyczyscPolaPodpisu(gSignFields);
        FormaNaFolderach::TearDown();
    }
    // Writes through operator[], so a misspelt control name adds a new entry instead of failing,
    // and the document is then built from the old value.
    void Wybierz(const char* kontrolka, bool stan) { m.Zaznaczenia[QString::fromUtf8(kontrolka)] = stan; }
    /// The document as the PDF copy writes it.
    QString Pdf(const QString& nazwa)
    {
        // The name is relative to the fixture's temporary directory. Calling again with the same
        // name truncates and rewrites the file, which the loops over cases rely on.
        const QString plik = katalog.filePath(nazwa);
        QFile f(plik);
        const QByteArray bajty = mir::druk::DokumentJakoPdf(mir::druk::DokumentFormy(*forma));
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. After a failure the path is still returned and the caller goes on with it. `f`
        // closes on leaving the function, so the caller reads a fully written file.
        EXPECT_FALSE(bajty.isEmpty());
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bajty) == bajty.size());
        return plik;
    }
    QString Data() const
    {
        // Built from today's date when called, in the form "Kraków, dd-MM-yyyy r.". A stored
        // expectation would go stale the next day.
        return QStringLiteral("Kraków, ") + QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"))
               + QStringLiteral(" r.");
    }
    uslugi::MigawkaFormularza m;
    QTemporaryDir katalog;
};

// ----------------------------------------------------------------------------------------------------
// Where an area of the page lands in PDF points.

TEST_F(PolaPodpisu, ProstokatPolaWPunktach)
{
    // The input is x, y, width and height in pixels inside the margins, a row count, and an offset
    // in points. The last four numbers are the expected corners, compared with what QRect's
    // right() and bottom() return, not with a width and height.
    struct Przypadek {
        const char* opis;
        int x, y, w, h, wiersze, dx, dy;
        int lewa, gora, prawa, dol;
    } const przypadki[] = {
        // margins 20 and 5 mm: 75.59 and 18.90 px, three quarters of a point each
        {"at the margins", 0, 0, 30, 30, 0, 0, 0, 56, 14, 79, 36},
        {"rows 1: the area above the point", 0, 0, 30, 30, 1, 0, 0, 56, -8, 79, 14},
        {"rows 2: twice as high, truncated toward zero", 0, 40, 30, 30, 2, 0, 0, 56, 0, 79, 44},
        {"vertical offset", 0, 0, 30, 30, 0, 0, 10, 56, 24, 79, 46},
        {"horizontal offset", 0, 0, 30, 30, 0, 7, 0, 63, 14, 86, 36},
        {"further in", 100, 200, 40, 20, 0, 0, 0, 131, 164, 161, 179},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.opis);
        // The offset stays set in the form and UstawProstokatPola applies it, so it is set first,
        // and again for each case, zeros included.
        forma->UstawPrzesunieciePola(c.dx, c.dy);
        forma->UstawProstokatPola(c.x, c.y, c.w, c.h, c.wiersze);
        const QRect r = forma->ProstokatPola;
        EXPECT_EQ(r.left(), c.lewa);
        EXPECT_EQ(r.top(), c.gora);
        EXPECT_EQ(r.right(), c.prawa);
        EXPECT_EQ(r.bottom(), c.dol);
    }
}

// A questionnaire long enough for two pages: the fields of the second page name it and lie within it,
// measured from its own top, and in step with the boxes printed there.
TEST_F(PolaPodpisu, PoleNaDrugiejStronie)
{
    QStringList pytania;
    for (int i = 1; i <= 30; ++i)
        pytania << QStringLiteral("Czy pytanie numer %1 dotyczy pacjenta?").arg(i);
    forma->PrzygotujAnkieteKwalifikacyjna(m, pytania.join(QStringLiteral("\n")));
    ASSERT_GE(forma->LiczbaStron, 2);
    // Thirty questions with a yes and a no field each make 60.
    ASSERT_EQ(gSignFields.fields.size(), 60);
    int naDrugiej = 0;
    // The starting top of -1000 lets the first field pass whatever its position.
    int poprzedniaStrona = 1, poprzedniaGora = -1000;
    for (const SignField& f : gSignFields.fields) {
        SCOPED_TRACE(f.name.toStdString());
        EXPECT_GE(f.page, 1);
        EXPECT_GE(f.page, poprzedniaStrona);
        // These two bounds ask that the rectangle reach onto the page, 842 points being the height
        // of A4. A top still counted from the start of the document would exceed 842 for fields on
        // the second page.
        EXPECT_GT(f.rect.bottom(), 0);
        EXPECT_LT(f.rect.top(), 842);
        // Tops are compared within one page only, since they start again near zero on the next.
        // Equal tops are allowed because the yes and no fields of a question stand in one row.
        if (f.page == poprzedniaStrona) {
            EXPECT_GE(f.rect.top(), poprzedniaGora);
        }
        poprzedniaStrona = f.page;
        poprzedniaGora = f.rect.top();
        // Adds one when the comparison is true. The check after the loop makes sure that a field
        // really landed on page 2; otherwise the test would prove nothing about it.
        naDrugiej += f.page == 2;
    }
    EXPECT_GT(naDrugiej, 0);
}

// ----------------------------------------------------------------------------------------------------
// Field tables.

TEST_F(PolaPodpisu, PolaAnkiety)
{
    // The text mixes the line ends \r\n, \n and a lone \r, the last one between the second and
    // third question. Lines that are empty or hold just blanks or a tab must neither become
    // questions nor use up a number, which leaves 1, 2 and 3.
    forma->PrzygotujAnkieteKwalifikacyjna(
        m, QStringLiteral("\r\n  Czy ma Pan(i) gorączkę?  \r\n   \r\n\t\n\nCzy ma Pan(i) kaszel?\rCzy był kontakt?\n\n"));
    const std::vector<Pole> oczekiwane = {
        {"pytanie_1_tak", "radio", true, "", "pytanie_1", true, false, ""},
        {"pytanie_1_nie", "radio", true, "", "pytanie_1", true, false, ""},
        {"pytanie_2_tak", "radio", true, "", "pytanie_2", true, false, ""},
        {"pytanie_2_nie", "radio", true, "", "pytanie_2", true, false, ""},
        {"pytanie_3_tak", "radio", true, "", "pytanie_3", true, false, ""},
        {"pytanie_3_nie", "radio", true, "", "pytanie_3", true, false, ""},
    };
    EXPECT_EQ(Pola(), oczekiwane);
    // Numbered without gaps, trimmed.
    const std::vector<QTextTable*> tabele = pomoc::Tabele(forma->RichViewEdit1);
    ASSERT_GE(tabele.size(), 3u);
    // Counted from the end: the last table holds the place, date and signature, and the questions
    // come just before it. The size check above keeps the subtraction from wrapping below zero.
    QTextTable* pytania = tabele.at(tabele.size() - 2);
    ASSERT_EQ(pytania->rows(), 3);
    ASSERT_EQ(pytania->columns(), 6);
    const QString teksty[] = {QStringLiteral("Czy ma Pan(i) gorączkę?"), QStringLiteral("Czy ma Pan(i) kaszel?"),
                              QStringLiteral("Czy był kontakt?")};
    for (int w = 0; w < 3; ++w) {
        // Column 0 holds the number and column 1 the question. The question is the first of the
        // three paragraphs expected in its cell.
        EXPECT_EQ(pomoc::AkapityKomorki(pytania, w, 0).front().tekst, QString::number(w + 1));
        EXPECT_EQ(pomoc::AkapityKomorki(pytania, w, 1).front().tekst, teksty[w]);
        EXPECT_EQ(pomoc::AkapityKomorki(pytania, w, 1).size(), 3u);
    }
}

TEST_F(PolaPodpisu, PolaUpowaznienia)
{
    const Pole kTak{"pytanie_upowazniam_tak", "radio", true, "", "pytanie_upowazniam", true, false, ""};
    const Pole kNie{"pytanie_upowazniam_nie", "radio", true, "", "pytanie_upowazniam", true, false, ""};
    const Pole kNazwa{"imie_nazwisko_upo", "input", true, "Imię i nazwisko osoby upoważnionej", "Kowalski", false,
                      false, "pytanie_upowazniam_tak"};
    const Pole kPesel{"pesel_adres_upo", "input", true, "PESEL lub nazwa i nr dokumentu", "75020212345", false, false,
                      "pytanie_upowazniam_tak"};
    const Pole kTelefon{"telefon_upo", "input", true, "Numer telefonu i/lub adres", "600700800", false, false,
                        "pytanie_upowazniam_tak"};
    const Pole kStan{"upo_do_stanu_zdrowia", "checkbox", false, "", "", false, false, ""};
    const Pole kDok{"upo_do_dokumentacji_medycznej", "checkbox", false, "", "", false, false, ""};
    // Takes its argument by value, so the shared constants stay unselected and each case marks its
    // own copies.
    auto wybrane = [](Pole p) {
        p.selected = true;
        return p;
    };
    struct Przypadek {
        const char* opis;
        bool puste, tak, info, dok, ukryj;
        std::vector<Pole> pola;
    } const przypadki[] = {
        {"upoważniam, stan zdrowia", false, true, true, false, false,
         {wybrane(kTak), kNie, kNazwa, kPesel, kTelefon, wybrane(kStan), kDok}},
        {"pusty formularz", true, true, true, true, false, {kTak, kNie, kNazwa, kPesel, kTelefon, kStan, kDok}},
        {"nie upoważniam nikogo", false, false, false, true, false,
         {kTak, wybrane(kNie), kNazwa, kPesel, kTelefon, kStan, wybrane(kDok)}},
        {"bez danych pacjenta", false, true, true, true, true,
         {wybrane(kTak), kNie, kNazwa, kPesel, kTelefon, wybrane(kStan), wybrane(kDok)}},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.opis);
        Wybierz("RadioButtonStanZdrowiaTak", c.tak);
        Wybierz("RadioButtonStanZdrowiaNie", !c.tak);
        Wybierz("CheckBoxInfoOStanieZdrowia", c.info);
        Wybierz("CheckBoxDokumentacjaMedyczna", c.dok);
        Wybierz("CheckBoxHideDanePacjenta", c.ukryj);
        forma->PrzygotujUpowaznienie(m, c.puste);
        EXPECT_EQ(Pola(), c.pola);
        for (const SignField& f : gSignFields.fields) {
            EXPECT_EQ(f.page, 1) << f.name.toStdString();
            EXPECT_LT(f.rect.left(), f.rect.right());
            EXPECT_LT(f.rect.top(), f.rect.bottom());
        }

        // The printed side of the same choices.
        const std::vector<QTextTable*> t = pomoc::Tabele(forma->RichViewEdit1);
        // The four tables used here are found from the end, so tables placed before them do not
        // shift the indexes. The last one, with the signature, is not read in this test.
        ASSERT_GE(t.size(), 4u);
        QTextTable* pacjent = t.at(t.size() - 4);
        QTextTable* upo = t.at(t.size() - 3);
        QTextTable* zakres = t.at(t.size() - 2);
        auto tekst = [](QTextTable* tab, int w, int k) { return pomoc::AkapityKomorki(tab, w, k).front().tekst; };
        // The marks print with no-break blanks, so a narrow column cannot cut them.
        const QString tak = QStringLiteral("[\u00a0X\u00a0]"), nie = QStringLiteral("[\u00a0\u00a0\u00a0]");
        // Row 0 of `upo` carries the mark for authorising, rows 1 and 3 the name and telephone,
        // and row 5 the mark for authorising nobody. On a blank form both marks stay empty,
        // whatever `tak` says.
        EXPECT_EQ(tekst(upo, 0, 0), !c.puste && c.tak ? tak : nie);
        EXPECT_EQ(tekst(upo, 5, 0), !c.puste && !c.tak ? tak : nie);
        EXPECT_EQ(tekst(zakres, 0, 1), !c.puste && c.info ? tak : nie);
        EXPECT_EQ(tekst(zakres, 1, 1), !c.puste && c.dok ? tak : nie);
        const QString kropki = mir::druk::LiniaDoWypelnienia(QString(70, QLatin1Char(' ')));
        // A printed value starts with a blank after its label. The same cell holds a dotted line
        // when the form is blank or nobody is authorised.
        EXPECT_EQ(tekst(upo, 1, 2), !c.puste && c.tak ? QStringLiteral(" Kowalski") : kropki);
        EXPECT_EQ(tekst(upo, 3, 2), !c.puste && c.tak ? QStringLiteral(" 600700800") : kropki);
        EXPECT_EQ(tekst(pacjent, 0, 0), QStringLiteral("Imię i nazwisko pacjenta: "));
        EXPECT_EQ(tekst(pacjent, 2, 0), QStringLiteral("Nazwa i nr dokumentu tożsamości: "));
        // Hiding the patient's data empties the value cells, while the labels checked above still
        // print, so the form can be filled in by hand.
        EXPECT_EQ(tekst(pacjent, 0, 1), c.ukryj ? QString() : QStringLiteral("Anna Nowak"));
        EXPECT_EQ(tekst(pacjent, 2, 1), c.ukryj ? QString() : QStringLiteral("Dowód ABC123456"));
    }
}

// Every build leaves exactly its own fields; the tablet's signature frame is never touched.
TEST_F(PolaPodpisu, ListaPoKazdymDokumencie)
{
    gSignFields.frame = QRect(QPoint(10, 20), QPoint(30, 40));
    gSignFields.framePage = 2;
    struct Krok {
        const char* opis;
        std::function<void()> buduj;
        // The steps run on one form with no clearing in between, so their order is part of the
        // test. If builds merely appended, the third step would count 4 + 0 + 7 = 11 fields
        // instead of 7. The two steps that expect 0 each follow a document that has fields, so
        // leftovers would show.
        int pol;
    } const kroki[] = {
        {"ankieta", [&] { forma->PrzygotujAnkieteKwalifikacyjna(m, QStringLiteral("A?\nB?")); }, 4},
        {"oświadczenie", [&] { forma->PrzygotujOswiadczenie(100, QStringLiteral("Nowak"), {}, {}, {}, {},
                                                          QStringLiteral("Zgoda"), QStringLiteral("Tekst")); }, 0},
        {"upoważnienie", [&] { forma->PrzygotujUpowaznienie(m, false); }, 7},
        {"ankieta bez pytań", [&] { forma->PrzygotujAnkieteKwalifikacyjna(m, QStringLiteral(" \r\n\t\r\n")); }, 0},
        {"upoważnienie puste", [&] { forma->PrzygotujUpowaznienie(m, true); }, 7},
        {"ankieta jednego pytania", [&] { forma->PrzygotujAnkieteKwalifikacyjna(m, QStringLiteral("A?")); }, 2},
    };
    for (const Krok& k : kroki) {
        SCOPED_TRACE(k.opis);
        k.buduj();
        EXPECT_EQ(gSignFields.fields.size(), k.pol);
        EXPECT_EQ(gSignFields.frame, QRect(QPoint(10, 20), QPoint(30, 40)));
        EXPECT_EQ(gSignFields.framePage, 2);
    }
}

TEST_F(PolaPodpisu, RodzicIDodawanie)
{
    SignField p;
    EXPECT_EQ(p.page, -1);
    EXPECT_EQ(p.points, -1);
    EXPECT_FALSE(p.required || p.hasPoints || p.selected || p.hasTag);
    EXPECT_EQ(p.rect, QRect(0, 0, 0, 0).normalized());
    // Selected on purpose first: setting a parent must clear the selection as well as store the
    // name.
    p.selected = true;
    p.UstawRodzica(QStringLiteral("a"));
    EXPECT_EQ(p.parentName, QStringLiteral("a"));
    EXPECT_FALSE(p.selected);
    // Two fields of one name are both kept, in order.
    p.name = QStringLiteral("x");
    p.value = QStringLiteral("1");
    // The list has to hold its own copy. `p` is changed and added again right after, and the first
    // entry must still read "1".
    DodajPolePodpisu(gSignFields, p);
    p.value = QStringLiteral("2");
    DodajPolePodpisu(gSignFields, p);
    ASSERT_EQ(gSignFields.fields.size(), 2);
    EXPECT_EQ(gSignFields.fields.at(0).value, QStringLiteral("1"));
    EXPECT_EQ(gSignFields.fields.at(1).value, QStringLiteral("2"));
}

// ----------------------------------------------------------------------------------------------------
// Read back from the PDF.

// Each field's rectangle overlaps, on the field's page, the printed box of its mark or its value.
TEST_F(PolaPodpisu, ProstokatyNadZnakamiWPdf)
{
    struct Przypadek {
        const char* opis;
        std::function<void()> buduj;
        // per field: the word it covers and which of that word's occurrences on its page, top to bottom
        std::vector<std::pair<QString, int>> slowa;
    } const przypadki[] = {
        {"upoważnienie", [&] { forma->PrzygotujUpowaznienie(m, false); },
         {{"[", 0}, {"[", 1}, {"Kowalski", 0}, {"75020212345", 0}, {"600700800", 0}, {"[", 2}, {"[", 3}}},
        {"ankieta", [&] { forma->PrzygotujAnkieteKwalifikacyjna(m, QStringLiteral("Gorączka?\nKaszel?")); },
         {{"[", 0}, {"[", 1}, {"[", 2}, {"[", 3}}},
        // two pages: each field's boxes counted on its own page
        {"ankieta na dwie strony", [&] {
             QStringList pytania;
             for (int i = 1; i <= 30; ++i)
                 pytania << QStringLiteral("Czy pytanie numer %1 dotyczy pacjenta?").arg(i);
             forma->PrzygotujAnkieteKwalifikacyjna(m, pytania.join(QLatin1Char('\n')));
         },
         {}},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.opis);
        c.buduj();
        const QString pdf = Pdf(QStringLiteral("pola.pdf"));
        std::vector<std::pair<QString, int>> slowa = c.slowa;
        if (slowa.empty()) {
            std::map<int, int> naStronie;
            // A new page's counter starts at 0 and grows with each field. Fields on pages 1, 1, 2,
            // 2 get the occurrences 0, 1, 0, 1.
            for (const SignField& f : gSignFields.fields)
                slowa.push_back({QStringLiteral("["), naStronie[f.page]++});
            EXPECT_GE(naStronie.size(), 2u);
        }
        ASSERT_EQ(gSignFields.fields.size(), static_cast<int>(slowa.size()));
        for (int i = 0; i < gSignFields.fields.size(); ++i) {
            const SignField& f = gSignFields.fields.at(i);
            SCOPED_TRACE(f.name.toStdString());
            std::vector<Slowo> takie;
            // For marks the start of the word is enough, so it does not matter whether pdftotext
            // gives "[" alone or joined to what follows. Values such as the name must match whole.
            for (const Slowo& s : Slowa(pdf, f.page))
                if (s.tekst == slowa[i].first || (slowa[i].first == QLatin1String("[") && s.tekst.startsWith('[')))
                    takie.push_back(s);
            // Tops are rounded before being compared, so that words of one row whose tops differ
            // by a fraction are ordered from left to right. Tops of 100.2 and 100.4 both round to
            // 100, and then the left edge decides.
            std::stable_sort(takie.begin(), takie.end(), [](const Slowo& a, const Slowo& b) {
                return std::lround(a.pudelko.top()) != std::lround(b.pudelko.top()) ? a.pudelko.top() < b.pudelko.top()
                                                                                    : a.pudelko.left() < b.pudelko.left();
            });
            // Guards the at() below: too few such words on the page ends the test with a readable
            // failure instead of an exception.
            ASSERT_LT(slowa[i].second, static_cast<int>(takie.size()));
            const QRectF slowo = takie.at(slowa[i].second).pudelko;
            // Built from the corners because converting the QRect directly would go through its
            // width, and QRect counts right() as left + width - 1. The converted rectangle would
            // reach one point further right and down.
            const QRectF pole(QPointF(f.rect.left(), f.rect.top()), QPointF(f.rect.right(), f.rect.bottom()));
            EXPECT_TRUE(pole.intersects(slowo)) << "field " << pole.left() << ',' << pole.top() << ' ' << pole.right()
                                                << ',' << pole.bottom() << " word " << slowo.left() << ','
                                                << slowo.top() << ' ' << slowo.right() << ',' << slowo.bottom();
        }
    }
}

TEST_F(PolaPodpisu, TekstyDokumentow)
{
    // `linie` must appear as whole lines in this order, with others allowed between. `nieMa` are
    // pieces of text that may not occur anywhere in the document, not even inside a longer line.
    struct Przypadek {
        const char* opis;
        std::function<void()> buduj;
        QStringList linie;
        QStringList nieMa;
    } const przypadki[] = {
        {"ankieta", [&] { forma->PrzygotujAnkieteKwalifikacyjna(m, QStringLiteral("Gorączka?\n\nKaszel?")); },
         {"Gabinet Testowy", "ul. Długa 1", "ANKIETA WSTĘPNEJ KWALIFIKACJI", "Imię i nazwisko pacjenta: Anna Nowak",
          "PESEL: 86010112340", "1 Gorączka? [ ] Tak [ ] Nie", "2 Kaszel? [ ] Tak [ ] Nie", Data(),
          "Miejscowość, data Czytelny podpis"},
         {"Nazwa i nr dokumentu"}},
        {"ankieta bez pytań", [&] { forma->PrzygotujAnkieteKwalifikacyjna(m, QStringLiteral(" \n\t\n")); },
         {"ANKIETA WSTĘPNEJ KWALIFIKACJI", "Imię i nazwisko pacjenta: Anna Nowak", "Miejscowość, data Czytelny podpis"},
         {"Tak", "Nie"}},
        {"ankieta bez danych pacjenta", [&] {
             // `m` is shared by the cases that follow, so the box is switched back right after the
             // build. The PDF is made later from the form, which already holds the finished
             // document.
             Wybierz("CheckBoxHideDanePacjenta", true);
             forma->PrzygotujAnkieteKwalifikacyjna(m, QStringLiteral("A?"));
             Wybierz("CheckBoxHideDanePacjenta", false);
         },
         {"Imię i nazwisko pacjenta:", "PESEL:", "1 A? [ ] Tak [ ] Nie"},
         {"Anna Nowak", "86010112340"}},
        {"upoważnienie", [&] { forma->PrzygotujUpowaznienie(m, false); },
         {"Gabinet Testowy", "OŚWIADCZENIE O UPOWAŻNIENIU LUB BRAKU UPOWAŻNIENIA",
          "Imię i nazwisko pacjenta: Anna Nowak", "PESEL: 86010112340",
          "Nazwa i nr dokumentu tożsamości: Dowód ABC123456", "Oświadczam, że", "[ X ] Upoważniam",
          "Imię i nazwisko osoby upoważnionej: Kowalski", "PESEL lub nazwa i nr dokumentu tożsamości: 75020212345",
          "Numer telefonu i/lub adres: 600700800", "[ ] Nie upoważniam nikogo",
          "[ X ] do uzyskania informacji o stanie mojego zdrowia", "[ ] do uzyskania wglądu do dokumentacji medycznej",
          Data(), "Miejscowość, data Podpis pacjenta"},
         {"(właściwe zaznaczyć)"}},
        {"upoważnienie puste", [&] { forma->PrzygotujUpowaznienie(m, true); },
         {"OŚWIADCZENIE O UPOWAŻNIENIU LUB BRAKU UPOWAŻNIENIA", "Oświadczam, że (właściwe zaznaczyć)",
          "[ ] Upoważniam", "Imię i nazwisko osoby upoważnionej:", "[ ] Nie upoważniam nikogo",
          "[ ] do uzyskania informacji o stanie mojego zdrowia"},
         {"Kowalski", "[ X ]"}},
        {"oświadczenie ze zgodą", [&] {
             // A line break in the title gives two printed title lines. The "57 lat" argument is
             // passed in but must not reach the paper.
             forma->PrzygotujOswiadczenie(100, QStringLiteral("Nowak Anna"), QStringLiteral("Kraków, Długa 5"),
                 QStringLiteral("86010112340"), QStringLiteral("600100200"), QStringLiteral("57 lat"),
                 QStringLiteral("ZGODA\nNA ZABIEG"), QStringLiteral("Wyrażam zgodę.\nZostałam poinformowana."));
         },
         {"Gabinet Testowy", Data(), "ZGODA", "NA ZABIEG", "Nazwisko i imię: Nowak Anna", "PESEL: 86010112340",
          "zamieszkały(a): Kraków, Długa 5", "telefon: 600100200", "Wyrażam zgodę.", "Zostałam poinformowana.",
          "Podpis pacjenta"},
         {"57 lat"}},
        {"oświadczenie bez nazwiska", [&] {
             // With an empty name the address, PESEL and telephone must be left out together with
             // their labels, although they are passed in. The title and the text are what remains.
             forma->PrzygotujOswiadczenie(0, QString(), QStringLiteral("Kraków"), QStringLiteral("86010112340"),
                 QStringLiteral("600100200"), QString(), QStringLiteral("Konflikty podczas importu rezerwacji"),
                 QStringLiteral("Rezerwacja 1"));
         },
         {"Konflikty podczas importu rezerwacji", "Rezerwacja 1"},
         {"Nazwisko i imię:", "PESEL:", "zamieszkały(a):", "telefon:", "86010112340", "Podpis pacjenta"}},
        {"oświadczenie zwykłe", [&] {
             // Compared with the consent above, the first argument is 200 instead of 100, and the
             // patient's signature caption must be absent while the name still prints.
             forma->PrzygotujOswiadczenie(200, QStringLiteral("Nowak Anna"), {}, {}, {}, {}, QStringLiteral("Dokument"),
                                          QStringLiteral("Treść."));
         },
         {"Dokument", "Nazwisko i imię: Nowak Anna", "Treść."},
         {"Podpis pacjenta"}},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.opis);
        c.buduj();
        const QStringList linie = Linie(Pdf(QStringLiteral("tekst.pdf")));
        EXPECT_TRUE(WKolejnosci(linie, c.linie));
        const QString wszystko = linie.join('\n');
        for (const QString& n : c.nieMa)
            EXPECT_FALSE(wszystko.contains(n)) << n.toStdString() << "\n" << wszystko.toStdString();
    }
}

// Without the automatic place and date, a dotted line to fill them in by hand.
TEST_F(PolaPodpisu, MiejsceIDataDoWypelnienia)
{
    for (const bool upowaznienie : {false, true}) {
        SCOPED_TRACE(upowaznienie ? "upoważnienie" : "ankieta");
        Wybierz("CheckBoxautoDataiMsc", false);
        if (upowaznienie)
            forma->PrzygotujUpowaznienie(m, false);
        else
            forma->PrzygotujAnkieteKwalifikacyjna(m, QStringLiteral("A?"));
        // The last table of both documents holds place and date in its first cell: the line to
        // fill in, then the caption below it.
        QTextTable* podpis = pomoc::Tabele(forma->RichViewEdit1).back();
        const std::vector<pomoc::Akapit> komorka = pomoc::AkapityKomorki(podpis, 0, 0);
        ASSERT_EQ(komorka.size(), 2u);
        EXPECT_EQ(komorka[0], (pomoc::Akapit{mir::druk::LiniaDoWypelnienia(QString(48, QLatin1Char(' '))), 1}));
        EXPECT_EQ(komorka[1], (pomoc::Akapit{QStringLiteral("Miejscowość, data"), 1}));
        EXPECT_FALSE(Linie(Pdf(QStringLiteral("data.pdf"))).join('\n').contains(Data()));
    }
}

// The signature box of a consent never straddles two pages: whatever the length of the text before it,
// it lies whole on one page, and where it would have straddled it moved to the next.
TEST_F(PolaPodpisu, RamkaPodpisuNieDzielonaMiedzyStrony)
{
    int przeniesionych = 0;
    // One more line at a time moves the signature box down in small steps, so that some lengths
    // bring it to the foot of page 1, where it would be cut.
    for (int linii = 40; linii <= 70; ++linii) {
        SCOPED_TRACE(linii);
        QStringList tekst;
        for (int i = 1; i <= linii; ++i)
            tekst << QStringLiteral("Linia treści zgody numer %1.").arg(i);
        forma->PrzygotujOswiadczenie(110, QStringLiteral("Nowak Anna"), {}, {}, {}, {}, QStringLiteral("Zgoda"),
                                     tekst.join(QLatin1Char('\n')));
        // The page layout has to be worked out before UkladWydruku is read. The frame's rectangle
        // is in coordinates of the whole document, so it is compared with where each page's slice
        // begins.
        ASSERT_GE(forma->Paginuj(), 1);
        const mir::druk::UkladStron& u = forma->UkladWydruku;
        QTextTable* ramka = pomoc::Tabele(forma->RichViewEdit1).back();
        const QRectF r = forma->RichViewEdit1.documentLayout()->frameBoundingRect(ramka);
        // One unit below the top edge, so that a box starting exactly on a page boundary counts to
        // the page it opens. The 0.5 in the checks below allows for fractions in the layout.
        const int strona = u.StronaPunktu(r.top() + 1);
        EXPECT_LE(r.bottom(), u.GoraWycinka(strona) + u.WysokoscStrony(strona) + 0.5);
        // A box at the very top of page 2 was moved there. When the text itself runs over to page
        // 2, the box starts lower and this branch is skipped. The PDF is made only for the moved
        // ones.
        if (strona == 2 && std::abs(r.top() - u.GoraWycinka(2)) < 0.5) {
            // The text's last line stays behind on page 1.
            const QStringList strony = pomoc::StronyTekstu(Pdf(QStringLiteral("zgoda.pdf")));
            ASSERT_EQ(strony.size(), 2);
            EXPECT_TRUE(strony[0].contains(QStringLiteral("numer %1.").arg(linii)));
            EXPECT_TRUE(strony[1].contains(QStringLiteral("Podpis pacjenta")));
            ++przeniesionych;
        }
    }
    // Without this the test would also pass if no length ever pushed the box to the next page.
    EXPECT_GT(przeniesionych, 0);
}

// The statement's layout against a stored picture (the place and date left to fill, so the day does not
// change the page).
TEST_F(PolaPodpisu, UpowaznienieJakWzorzec)
{
    Wybierz("CheckBoxautoDataiMsc", false);
    forma->PrzygotujUpowaznienie(m, false);
    const QImage strona = pomoc::StronaJakoObraz(Pdf(QStringLiteral("upowaznienie.pdf")), 1, 96);
    ASSERT_FALSE(strona.isNull());
    const QString wzorzec = QStringLiteral(MIR_TESTS_DIR "/print/fixtures/upowaznienie.png");
    // When a new reference has just been written, the test is skipped, since comparing the picture
    // with itself would prove nothing.
    if (pomoc::ZapiszWzorzecNaZyczenie(strona, wzorzec))
        GTEST_SKIP() << "reference written to " << wzorzec.toStdString();
    const double rozne = pomoc::RozneOdWzorca(strona, wzorzec, 25);
    // A negative result means that there was no comparison. It has to be caught here, because it
    // would pass the upper limit below.
    ASSERT_GE(rozne, 0);
    // The limit is 0.2 percent of the page's pixels: 1760 for a picture of 800 by 1100.
    EXPECT_LT(rozne, strona.width() * strona.height() * 0.002) << rozne << " pixels differ";
}

// The statement and the questionnaire in the preview for a person to look at:
// MIR_ZRZUT_UPOWAZNIENIA=<prefix> writes <prefix>_upowaznienie.png and <prefix>_ankieta.png (under Xvfb for
// real fonts).
TEST_F(PolaPodpisu, ZrzutPodgladuNaZyczenie)
{
    const QByteArray prefiks = qgetenv("MIR_ZRZUT_UPOWAZNIENIA");
    if (prefiks.isEmpty())
        GTEST_SKIP() << "no picture asked for";
    const std::pair<const char*, std::function<void()>> dokumenty[] = {
        {"_upowaznienie.png", [&] { forma->PrzygotujUpowaznienie(m, false); }},
        {"_ankieta.png", [&] { forma->PrzygotujAnkieteKwalifikacyjna(m, QStringLiteral("Czy ma Pan(i) gorączkę?\n"
                                                                                       "Czy ma Pan(i) kaszel?")); }},
    };
    for (const auto& [koncowka, buduj] : dokumenty) {
        buduj();
        // The preview is handed UkladWydruku, so the pages are laid out anew after each build.
        forma->Paginuj();
        TfrmPreview okno;
        okno.UstawDokument(mir::druk::DokumentFormy(*forma), forma->UkladWydruku, forma->TytulZadaniaWydruku,
                           forma->PlikPDFZewnetrzny);
        okno.resize(1300, 740);
        okno.show();
        // The window has to be on screen before it is grabbed. The scale is then set as text in
        // the combo box and applied by UstawSkale(), and the short wait keeps the event loop
        // running so that the repaint is done before the picture is taken.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&okno));
        okno.cmb->setEditText(QStringLiteral("Cała strona"));
        okno.UstawSkale();
        QTest::qWait(300);
        // The prefix is joined to the ending as it stands, so it may include a directory, which
        // has to exist.
        EXPECT_TRUE(okno.grab().save(QString::fromLocal8Bit(prefiks) + QLatin1String(koncowka)));
    }
}

}  // namespace
