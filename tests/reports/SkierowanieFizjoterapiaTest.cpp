// The physiotherapy referral: how a treatment edit is split into its column, where the stamp box's text
// comes from, the tables as built and laid out, and the page as pdftotext reads it.
#include "reports/RaportyTestPomoc.h"

#include "data/stanowiska/Stanowiska.h"
#include "reports/RaportyBadan.h"
#include "reports/SkierowanieFizjoterapia.h"

#include "common/FakeUslugi.h"
#include "common/UruchomProgram.h"
#include "common/ZapisKomunikatow.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QTextTable>

#include <gtest/gtest.h>
#include <functional>

namespace raporty_test {
namespace {

using mir::raporty::DaneSkierowaniaFizjoterapia;

// The edit is split at semicolons into at most three parts: "a;b;c;d" gives a, b and c. Blanks are
// cut from the ends of the whole text, not around the semicolons, so "  Masaż ; 10  " keeps "Masaż
// " and " 10". A semicolon inside quotes does not split, and the quotes go. A blank edit gives an
// empty list, not one empty part.
TEST(SkierowanieFizjoterapia, CzesciZabiegu)
{
    const struct {
        const char* zabieg;
        QStringList czesci;
    } przypadki[] = {
        {"Masaż ; 10 ; 20 min", {"Masaż ", " 10 ", " 20 min"}},
        {"  Masaż ; 10  ", {"Masaż ", " 10"}},
        {"Laser", {"Laser"}},
        {"\"Prądy; TENS\";10", {"Prądy; TENS", "10"}},
        {"a;b;c;d", {"a", "b", "c"}},
        {"", {}},
        {"   ", {}},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(mir::raporty::CzesciZabiegu(QString::fromUtf8(p.zabieg)), p.czesci) << p.zabieg;
}

TEST(SkierowanieFizjoterapia, NaglowekPieczeci)
{
    // Lines holding just blanks count as no header, so the second argument is taken; otherwise the
    // lines are joined with line breaks and the second argument is ignored.
    EXPECT_EQ(mir::raporty::NaglowekPieczeci({" ", ""}, QStringLiteral("Przychodnia Stacji\nul. Polna 1")),
              QStringLiteral("Przychodnia Stacji\nul. Polna 1"));
    EXPECT_EQ(mir::raporty::NaglowekPieczeci({"Gabinet", "ul. Leśna 2"}, QStringLiteral("Przychodnia Stacji")),
              QStringLiteral("Gabinet\nul. Leśna 2"));
    EXPECT_EQ(mir::raporty::NaglowekPieczeci({}, QString()), QString());
}

// The left edge of the leftmost word on the PDF's pages, in mm, as pdftotext -bbox gives it.
double LewaKrawedzMm(const QString& pdf)
{
    const QString xml = QString::fromUtf8(
        wspolne::UruchomProgram(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    // Starting this high makes a PDF without words fail the later comparisons with 5 and 20 mm,
    // instead of passing by chance.
    double najmniej = 1e9;
    const QRegularExpression xMin(QStringLiteral("<word xMin=\"([0-9.]+)\""));
    for (auto it = xMin.globalMatch(xml); it.hasNext();)
        najmniej = std::min(najmniej, it.next().captured(1).toDouble());
    // pdftotext gives points, 72 to the inch of 25.4 mm: about 14.17 points make 5 mm.
    return najmniej * 25.4 / 72;
}

class Skierowanie : public FormaRaportu {
protected:
    // Zabiegi and Okolice belong together by index. The three entries are a treatment in three
    // parts with a region, a one-part treatment without a region, and a region without a
    // treatment, so filled and blank cells both turn up in the treatment table.
    DaneSkierowaniaFizjoterapia Dane()
    {
        DaneSkierowaniaFizjoterapia d;
        d.ImieNazwisko = QStringLiteral("Łucja Żółkiewska");
        d.Pesel = QStringLiteral("75113012345");
        d.Adres = QStringLiteral("00-950 Warszawa, ul. Długa 5");
        d.Rozpoznanie = QStringLiteral("Zespół bólowy kręgosłupa");
        d.RozpoznanieKod = QStringLiteral("M54");
        d.Cel = QStringLiteral("zmniejszenie bólu");
        d.Zabiegi = {QStringLiteral("Masaż ; 10 ; 20 min"), QStringLiteral("Laser"), QString()};
        d.Okolice = {QStringLiteral("odcinek lędźwiowy"), QString(), QStringLiteral("kark")};
        return d;
    }
    // Goes through the root frame, so tables come in document order and a table nested in another
    // would not be listed. At a plain paragraph currentFrame is null, and the cast passes null on.
    // The pointers belong to the document and have to be fetched again after it is rebuilt.
    std::vector<QTextTable*> Tabele()
    {
        std::vector<QTextTable*> t;
        for (auto it = forma->RichViewEdit1.rootFrame()->begin(); !it.atEnd(); ++it)
            if (auto* tabela = qobject_cast<QTextTable*>(it.currentFrame()))
                t.push_back(tabela);
        return t;
    }
    // The rectangle of the cell's first paragraph, not of the cell, so row heights are read as
    // differences between the tops of neighbouring rows.
    QRectF Prostokat(QTextTable* t, int w, int k)
    {
        return forma->RichViewEdit1.documentLayout()->blockBoundingRect(t->cellAt(w, k).firstCursorPosition().block());
    }
};

TEST_F(Skierowanie, TabeleIWysokosci)
{
    forma->ListaNaglowek = QStringList{QStringLiteral("Gabinet Rehabilitacji"), QStringLiteral("ul. Leśna 2")};
    mir::raporty::PrzygotujSkierowanieFizjoterapia(*forma, Dane());
    EXPECT_EQ(forma->TytulDokumentu, QStringLiteral("Skierowanie na zabiegi fizjoterapeutyczne"));
    EXPECT_EQ(forma->Strona.Lewy, 5);
    const std::vector<QTextTable*> t = Tabele();
    ASSERT_EQ(t.size(), 5u);

    const QStringList pieczec = wspolne::ZrzutTabeli(t[0]);
    ASSERT_GE(pieczec.size(), 3);
    // Index 2 is the cell [0,1], after the "tabela" line and [0,0]. The bars part the paragraphs
    // of one cell.
    EXPECT_EQ(pieczec[2], QStringLiteral("[0,1] GDLP wys 90 ¶1 11\"Gabinet Rehabilitacji\" | ¶1 11\"ul. Leśna 2\" | ¶1 17\"\" | "
                                         "¶1 17\"Pieczęć nagłówkowa z numerem umowy z NFZ\""));

    // Treatment n stands in column n + 1: rows 0 to 2 take its parts and row 3 its region. "Laser"
    // has one part, so [1,3] is empty, and the third treatment is blank, so [0,4] lacks even the
    // "3)" while [3,4] still has "kark".
    const QStringList zabiegi = wspolne::ZrzutTabeli(t[2]);
    for (const char* linia : {"[0,2] GDLP ¶0 10\"1) Masaż \"", "[1,2] GDLP ¶0 10\" 10 \"", "[2,2] GDLP ¶0 10\" 20 min\"",
                              "[3,2] GDLP ¶0 10\"odcinek lędźwiowy\"", "[0,3] GDLP ¶0 10\"2) Laser\"",
                              "[1,3] GDLP ¶0 0\"\"", "[0,4] GDLP ¶0 0\"\"", "[3,4] GDLP ¶0 10\"kark\"",
                              "[0,0] ---- ¶0 0\"\"", "[1,1] GDLP ¶0 10\"Ilość powtórzeń/czas zabiegu:\""})
        EXPECT_TRUE(zabiegi.contains(QString::fromUtf8(linia))) << linia << "\n" << zabiegi.join('\n').toStdString();

    // The record grid: the separators span all rows without their top and bottom lines.
    QTextTable* siatka = t[4];
    EXPECT_EQ(siatka->rows(), 13);
    // Three groups of five columns with a separator between them: 5 + 1 + 5 + 1 + 5 = 17, which
    // puts the separators at 5 and 11 and starts the last group at 12.
    EXPECT_EQ(siatka->columns(), 17);
    for (int k : {5, 11}) {
        // For a position covered by a merged cell Qt returns the merged cell, so row 12 answering
        // with row 0 shows that the span reaches the bottom.
        EXPECT_EQ(siatka->cellAt(12, k).row(), 0);
        EXPECT_EQ(siatka->cellAt(0, k).rowSpan(), 13);
    }
    const QStringList zrzutSiatki = wspolne::ZrzutTabeli(siatka);
    for (const char* linia : {"[0,5] 13×1 --LP ¶0 0\"\"", "[0,11] 13×1 --LP ¶0 0\"\"",
                              "[0,3] GDLP ¶1 10\"Podpis wykonują- cego\"", "[0,12] GDLP ¶1 10\"data\""})
        EXPECT_TRUE(zrzutSiatki.contains(QString::fromUtf8(linia))) << linia << "\n"
                                                                    << zrzutSiatki.join('\n').toStdString();

    // Laid out: the empty rows keep 32 px, the stamp box 90.
    for (int w = 1; w < 12; ++w)
        EXPECT_NEAR(Prostokat(siatka, w + 1, 0).top() - Prostokat(siatka, w, 0).top(), 32, 1.5) << w;
    // The stamp box is at least 90 px high and its text sits at its bottom.
    QAbstractTextDocumentLayout* uklad = forma->RichViewEdit1.documentLayout();
    const QRectF ramka = uklad->frameBoundingRect(t[0]);
    EXPECT_GE(ramka.height(), 90);
    const QRectF ostatni = uklad->blockBoundingRect(t[0]->cellAt(0, 1).lastCursorPosition().block());
    EXPECT_NEAR(ostatni.bottom(), ramka.bottom(), 6);
}

// The stamp box as the builder fills it: the settings' header lines, or the form's station's header when those
// are blank.
TEST_F(Skierowanie, PieczecZUstawienLubStanowiska)
{
    MirStanowisko st;
    st.IDST = 7;
    st.NAZWA = QStringLiteral("Gabinet 7");
    st.naglowek = QStringLiteral("Przychodnia Stacji\r\nul. Polna 1\r\n");
    // This list is global and outlives the test, so it is emptied before the station goes in and
    // again at the end.
    ListaWszystkichStanowisk.Wyczysc();
    ListaWszystkichStanowisk.Dodaj(st);
    const QString podpisPieczeci = QStringLiteral(" | ¶1 17\"\" | ¶1 17\"Pieczęć nagłówkowa z numerem umowy z NFZ\"");
    // The third case asks for station 8, which is not in the list, with blank settings: the header
    // shrinks to one empty paragraph and the caption stays. The station's own text ends in a line
    // break, yet it gives two paragraphs, not three.
    const struct {
        QStringList ustawienia;
        int stanowisko;
        QString pieczec;
    } przypadki[] = {
        {{QStringLiteral(" "), QString()}, 7, QStringLiteral("¶1 11\"Przychodnia Stacji\" | ¶1 11\"ul. Polna 1\"")},
        {{QStringLiteral("Gabinet Rehabilitacji")}, 7, QStringLiteral("¶1 11\"Gabinet Rehabilitacji\"")},
        {{QString()}, 8, QStringLiteral("¶1 0\"\"")},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.ustawienia.join(u'|').toStdString() + " " + std::to_string(p.stanowisko));
        forma->ListaNaglowek = p.ustawienia;
        forma->IdStanowiska = p.stanowisko;
        // Built three times on one form; five tables after each build show that the builder
        // replaces the body instead of adding to it.
        mir::raporty::PrzygotujSkierowanieFizjoterapia(*forma, Dane());
        const std::vector<QTextTable*> t = Tabele();
        ASSERT_EQ(t.size(), 5u);
        const QStringList pieczec = wspolne::ZrzutTabeli(t[0]);
        ASSERT_GE(pieczec.size(), 3);
        EXPECT_EQ(pieczec[2], QStringLiteral("[0,1] GDLP wys 90 ") + p.pieczec + podpisPieczeci);
    }
    ListaWszystkichStanowisk.Wyczysc();
}

TEST_F(Skierowanie, PdfLewyMarginesIKolejnosc)
{
    forma->ListaNaglowek = QStringList{QStringLiteral("Gabinet Rehabilitacji")};
    wspolne::PodgladDoPdf podglad;
    podglad.plik = dane.filePath(QStringLiteral("skierowanie.pdf"));
    // The form keeps this callback, which holds podglad by reference, so podglad has to live as
    // long as the form may print.
    forma->ZrodloPodgladu = [&podglad]() -> mir::druk::OknoPodgladu* { return &podglad; };
    mir::raporty::PrzygotujSkierowanieFizjoterapia(*forma, Dane());
    ASSERT_EQ(forma->PodgladWydruku(false, QString(), -1, true, false), 0);
    const QStringList l = LiniePdfBezLigatur(podglad.plik);
    int od = 0;
    // The stamp's text stands at the bottom of its box, level with the end of the sentence beside it.
    for (const char* o : {"Skierowanie na zabiegi fizjoterapeutyczne", "Gabinet Rehabilitacji fizjoterapeutyczne.",
                          "Pieczęć nagłówkowa z numerem umowy z NFZ",
                          "Proszę o wykonanie zabiegów fizjoterapeutycznych u Pacjenta:",
                          "Imię i nazwisko: Łucja Żółkiewska PESEL: 75113012345",
                          "Adres zamieszkania: 00-950 Warszawa, ul. Długa 5", "Gmina:",
                          "Rozpoznanie: Zespół bólowy kręgosłupa", "ICD-10: M54",
                          "Cel zabiegów (określenie dysfunkcji): zmniejszenie bólu",
                          "Rodzaj zabiegów: 1) Masaż 2) Laser", "Pieczęć i podpis lekarza"}) {
        const QString s = QString::fromUtf8(o);
        // Searching on from the line after the last match makes the order count. Unlike
        // WKolejnosci, a part of a line is enough, because pdftotext can put neighbouring cells on
        // one line.
        int i = od;
        while (i < l.size() && !l[i].contains(s))
            ++i;
        ASSERT_LT(i, l.size()) << o << "\n" << l.join('\n').toStdString();
        od = i + 1;
    }
    EXPECT_NEAR(LewaKrawedzMm(podglad.plik), 5, 0.5);
    // The record grid's signature heading breaks at its hyphen only: in each of the three groups the word
    // stands whole, as its own two lines "wykonują-" and "cego".
    const QString slowa = QString::fromUtf8(
        wspolne::UruchomProgram(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), podglad.plik, QStringLiteral("-")}));
    EXPECT_EQ(slowa.count(QStringLiteral(">wykonują-</word>")), 3) << slowa.toStdString();
    EXPECT_EQ(slowa.count(QStringLiteral(">cego</word>")), 3) << slowa.toStdString();

    // The next report, on the same form, is back at the default margin.
    QFile::remove(podglad.plik);
    mir::raporty::PrzygotujWynikTestuPionizacyjnego(*forma, mir::RaportForm(), QStringLiteral("A"), QStringLiteral("B"),
                                                    QStringLiteral("C"));
    // The earlier PDF has been deleted, so the margin read below cannot come from the referral.
    ASSERT_EQ(forma->PodgladWydruku(false, QString(), -1, true, false), 0);
    EXPECT_NEAR(LewaKrawedzMm(podglad.plik), 20, 0.5);
}

// The form's own member, as the office window asks for the referral, reads the dialog's snapshot once
// registered; without the registration it fails.
TEST_F(Skierowanie, ZDialoguPrzezRejestracje)
{
    FakeUslugi uslugi;
    // Before :: C++ looks for namespaces and types only, so uslugi:: still means the namespace
    // although a local variable has that name.
    uslugi::MigawkaFormularza& m = uslugi.formularze.formMedycynaPracy.migawka;
    m.Teksty[QStringLiteral("AdvEditPESEL")] = QStringLiteral("75113012345");
    m.Teksty[QStringLiteral("MemoRozpoznanie")] = QStringLiteral("Zespół bólowy");
    m.Teksty[QStringLiteral("AdvEditRodzjaZabiegu2")] = QStringLiteral("Laser ; 5");
    m.Teksty[QStringLiteral("AdvEditOkolice2")] = QStringLiteral("bark");
    wspolne::ZapisKomunikatow komunikaty;
    forma->Komunikaty = &komunikaty;

    // std::bad_function_call is what an empty std::function throws, so this holds only while no
    // other test has left the reports registered.
    EXPECT_THROW(forma->PrzygotujSkierowanieFizjoterapia(), std::bad_function_call);
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());

    mir::raporty::ZarejestrujRaporty();
    komunikaty.pokazane.clear();
    forma->PrzygotujSkierowanieFizjoterapia();
    // Unregistered before the checks, because a failing ASSERT leaves the test at once and would
    // keep the registration for later tests.
    mir::raporty::WyrejestrujRaporty();
    EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join('\n').toStdString();
    EXPECT_EQ(forma->TytulDokumentu, QStringLiteral("Skierowanie na zabiegi fizjoterapeutyczne"));
    const std::vector<QTextTable*> t = Tabele();
    ASSERT_EQ(t.size(), 5u);
    const QStringList pacjent = wspolne::ZrzutTabeli(t[1]);
    const QString tekst = pacjent.join('\n');
    EXPECT_TRUE(tekst.contains(QStringLiteral("10\"75113012345\""))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("10\"Zespół bólowy\""))) << tekst.toStdString();
    const QStringList zabiegi = wspolne::ZrzutTabeli(t[2]);
    for (const char* linia : {"[0,3] GDLP ¶0 10\"2) Laser \"", "[1,3] GDLP ¶0 10\" 5\"", "[3,3] GDLP ¶0 10\"bark\""})
        EXPECT_TRUE(zabiegi.contains(QString::fromUtf8(linia))) << linia << "\n" << zabiegi.join('\n').toStdString();
}

}  // namespace
}  // namespace raporty_test
