// Pages as the paginator cuts them: breaks before items, tables split between rows and never through
// one, keep-together tables moved whole, and a header too tall for its page.
#include "WydrukTestPomoc.h"

#include "print/EksportPDF.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QTextBlock>
#include <QtGui/QTextLayout>

#include <cmath>
#include <set>

namespace {

using mir::druk::UkladStron;

class Paginacja : public pomoc::FormaNaFolderach {
protected:
    QTextDocument& tresc() { return forma->RichViewEdit1; }
    void Linie(int ile, const QString& tekst = QStringLiteral("Linia"))
    {
        for (int i = 0; i < ile; ++i)
            TFormCreateWydruk::DodajTekst(&tresc(), tekst + QString::number(i), 0, 0);
    }
    // The page (from 1) on which a point of the body lies.
    int Strona(double y) const
    {
        return forma->UkladWydruku.StronaPunktu(y);
    }
    // The top and bottom of the printed lines of a block, in the body's coordinates.
    std::pair<double, double> Linie(const QTextBlock& b) const
    {
        const QRectF r = b.document()->documentLayout()->blockBoundingRect(b);
        const QTextLayout* l = b.layout();
        const QTextLine ostatnia = l->lineAt(l->lineCount() - 1);
        return {r.top() + l->lineAt(0).y(), r.top() + ostatnia.y() + ostatnia.height()};
    }
    QTextBlock Blok(const QString& tekst)
    {
        for (QTextBlock b = tresc().begin(); b.isValid(); b = b.next())
            if (b.text() == tekst)
                return b;
        ADD_FAILURE() << "no paragraph " << tekst.toStdString();
        return QTextBlock();
    }
    // Pages each row's lines lie on; a row whose lines lie on two pages is cut.
    std::vector<std::pair<int, int>> StronyWierszy(QTextTable* t)
    {
        std::vector<std::pair<int, int>> wynik;
        for (int w = 0; w < t->rows(); ++w) {
            int od = 1 << 30, doS = 0;
            for (int k = 0; k < t->columns(); ++k) {
                const QTextTableCell c = t->cellAt(w, k);
                for (QTextBlock b = c.firstCursorPosition().block();; b = b.next()) {
                    const auto [gora, dol] = Linie(b);
                    od = std::min(od, Strona(gora));
                    doS = std::max(doS, Strona(dol - 0.5));
                    if (b == c.lastCursorPosition().block())
                        break;
                }
            }
            wynik.emplace_back(od, doS);
        }
        return wynik;
    }
};

TEST_F(Paginacja, PustaTrescNieMaStronNawetZNaglowkiem)
{
    forma->ZrodloNaglowka = [] { return QStringLiteral("Nagłówek"); };
    forma->WyczyscDokument();
    forma->DodajNaglowek(false, QString(), QString(), true);
    EXPECT_EQ(forma->Paginuj(), 0);
    EXPECT_EQ(forma->LiczbaStron, 0);
}

TEST_F(Paginacja, NaglowekNaKazdejStronieZmniejszaWycinek)
{
    pomoc::ZbudujDokument(*forma, 220);
    ASSERT_GE(forma->Paginuj(), 3);
    const UkladStron& u = forma->UkladWydruku;
    EXPECT_GT(u.WysokoscNaglowka, 10);
    EXPECT_EQ(u.Naglowek, &forma->RichViewEditHeader);
    EXPECT_DOUBLE_EQ(u.WysokoscWycinka, u.WysokoscTresci - u.WysokoscNaglowka);
    // 297 mm less the top margin of 5 mm and the bottom one of 20 mm.
    EXPECT_NEAR(u.WysokoscTresci, 272 * 96 / 25.4, 0.01);
    for (int s = 1; s <= u.LiczbaStron; ++s)
        EXPECT_LE(u.WysokoscStrony(s), u.WysokoscWycinka);
    // Every line lies whole on one page.
    for (QTextBlock b = tresc().begin(); b.isValid(); b = b.next()) {
        const auto [gora, dol] = Linie(b);
        EXPECT_EQ(Strona(gora), Strona(dol - 0.5)) << b.text().toStdString();
    }
}

TEST_F(Paginacja, ZlamanieStronyPrzedAkapitemITabela)
{
    forma->WyczyscDokument();
    Linie(3);
    TFormCreateWydruk::ZlamStronePrzedNastepnym(tresc());
    TFormCreateWydruk::DodajTekst(&tresc(), QStringLiteral("Druga strona"), 0, 0);
    TFormCreateWydruk::ZlamStronePrzedNastepnym(tresc());
    QTextTable* t = TFormCreateWydruk::DodajTabele(&tresc(), 2, 2);
    TFormCreateWydruk::DodajTekst(mir::druk::Miejsce(t, 0, 0), QStringLiteral("Komórka"), 0, -1);
    TFormCreateWydruk::Formatuj(tresc(), forma->SzerokoscTekstu());

    ASSERT_EQ(forma->Paginuj(), 3);
    const UkladStron& u = forma->UkladWydruku;
    EXPECT_EQ(Strona(Linie(Blok(QStringLiteral("Druga strona"))).first), 2);
    EXPECT_NEAR(Linie(Blok(QStringLiteral("Druga strona"))).first, u.GoraWycinka(2), 1);
    EXPECT_EQ(Strona(tresc().documentLayout()->frameBoundingRect(t).top() + 0.5), 3);
}

TEST_F(Paginacja, DlugaTabelaDzielonaMiedzyWierszami)
{
    forma->WyczyscDokument();
    Linie(60);
    QTextTable* t = TFormCreateWydruk::DodajTabele(&tresc(), 30, 2);
    TFormCreateWydruk::UstawKrawedzieWszystkich(t, mir::druk::KrawedzKomorki{1});
    for (int w = 0; w < 30; ++w) {
        TFormCreateWydruk::DodajTekst(mir::druk::Miejsce(t, w, 0), QStringLiteral("Wiersz %1").arg(w), 0, -1);
        // Three lines in the second cell: a page boundary inside the table falls inside some row.
        const int linii = 3;
        for (int l = 0; l < linii; ++l)
            TFormCreateWydruk::DodajTekst(mir::druk::Miejsce(t, w, 1), QStringLiteral("linia %1").arg(l), 0, l ? 0 : -1);
    }
    TFormCreateWydruk::Formatuj(tresc(), forma->SzerokoscTekstu());
    const int strony = forma->Paginuj();
    ASSERT_GE(strony, 2);
    const auto wiersze = StronyWierszy(t);
    std::set<int> uzyte;
    for (size_t w = 0; w < wiersze.size(); ++w) {
        EXPECT_EQ(wiersze[w].first, wiersze[w].second) << "row " << w << " is cut between pages";
        uzyte.insert(wiersze[w].first);
    }
    EXPECT_EQ(static_cast<int>(uzyte.size()), strony);
    EXPECT_EQ(*uzyte.rbegin(), strony);
}

// A row taller than a page (a visit of a long description on the patient card) is cut between the lines of
// its cells, never through one: a line cut at the page's height showed its halves at the foot of one page
// and the head of the next, and its text twice in the PDF.
TEST_F(Paginacja, WierszWyzszyNizStronaDzielonyMiedzyLiniami)
{
    forma->WyczyscDokument();
    Linie(5);
    QTextTable* t = TFormCreateWydruk::DodajTabele(&tresc(), 2, 3);
    TFormCreateWydruk::UstawKrawedzieWszystkich(t, mir::druk::KrawedzKomorki{1});
    TFormCreateWydruk::DodajTekst(mir::druk::Miejsce(t, 0, 0), QStringLiteral("LP"), 0, -1);
    TFormCreateWydruk::DodajTekst(mir::druk::Miejsce(t, 0, 2), QStringLiteral("Informacje"), 0, -1);
    TFormCreateWydruk::DodajTekst(mir::druk::Miejsce(t, 1, 0), QStringLiteral("1"), 0, -1);
    TFormCreateWydruk::DodajTekst(mir::druk::Miejsce(t, 1, 1), QStringLiteral("10-03-2026"), 0, -1);
    // A bold heading, then lines of the plain style: lines of two heights in the one tall cell.
    TFormCreateWydruk::DodajTekst(mir::druk::Miejsce(t, 1, 2), QStringLiteral("Porada"), 11, -1);
    for (int i = 0; i < 200; ++i)
        TFormCreateWydruk::DodajTekst(mir::druk::Miejsce(t, 1, 2), QStringLiteral("linia %1").arg(i), 10, 0);
    TFormCreateWydruk::DodajTekst(&tresc(), QStringLiteral("Po tabeli"), 0, 0);
    TFormCreateWydruk::Formatuj(tresc(), forma->SzerokoscTekstu());

    ASSERT_GE(forma->Paginuj(), 3);
    const QTextTableCell c = t->cellAt(1, 2);
    int linii = 0;
    for (QTextBlock b = c.firstCursorPosition().block();; b = b.next()) {
        const QRectF r = b.document()->documentLayout()->blockBoundingRect(b);
        for (int i = 0; i < b.layout()->lineCount(); ++i, ++linii) {
            const QTextLine l = b.layout()->lineAt(i);
            EXPECT_EQ(Strona(r.top() + l.y() + 0.01), Strona(r.top() + l.y() + l.height() - 0.01))
                << "line \"" << b.text().toStdString() << "\" is cut between pages";
        }
        if (b == c.lastCursorPosition().block())
            break;
    }
    EXPECT_EQ(linii, 201);
}

TEST_F(Paginacja, TabelaTrzymanaRazemPrzechodziCalaNaNastepnaStrone)
{
    struct Przypadek {
        bool razem;
        int wierszy;
        bool jednaStrona;
    };
    const Przypadek przypadki[] = {
        {false, 20, false},  // the fixture's table straddles the page boundary
        {true, 20, true},
        {true, 120, false},  // taller than a page: split as any other
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(testing::Message() << p.razem << " " << p.wierszy);
        forma->WyczyscDokument();
        Linie(62);
        QTextTable* t = TFormCreateWydruk::DodajTabele(&tresc(), p.wierszy, 1);
        for (int w = 0; w < p.wierszy; ++w)
            TFormCreateWydruk::DodajTekst(mir::druk::Miejsce(t, w, 0), QStringLiteral("R%1").arg(w), 0, -1);
        TFormCreateWydruk::UstawTrzymajRazem(t, p.razem);
        TFormCreateWydruk::DodajTekst(&tresc(), QStringLiteral("Po tabeli"), 0, 0);
        TFormCreateWydruk::Formatuj(tresc(), forma->SzerokoscTekstu());

        forma->Paginuj();
        const QRectF r = tresc().documentLayout()->frameBoundingRect(t);
        EXPECT_EQ(Strona(r.top() + 0.5) == Strona(r.bottom() - 0.5), p.jednaStrona);
        if (p.jednaStrona) {
            EXPECT_EQ(Strona(r.top() + 0.5), 2);
            // Paginating again starts from the table as built, and gives the same pages.
            const int strony = forma->LiczbaStron;
            EXPECT_EQ(forma->Paginuj(), strony);
            EXPECT_EQ(tresc().documentLayout()->frameBoundingRect(t), r);
        }
        for (const auto& [od, doS] : StronyWierszy(t))
            EXPECT_EQ(od, doS);
    }
}

TEST_F(Paginacja, UkladZFormatujPoZmianachJakUlozonyOdNowa)
{
    // The paginator keeps the layout Formatuj made: edits made after it must show on the pages exactly as
    // in a layout made anew, and rows joined by a merged cell stay on one page.
    forma->WyczyscDokument();
    Linie(30);
    QTextTable* t = TFormCreateWydruk::DodajTabele(&tresc(), 90, 3);
    TFormCreateWydruk::UstawKrawedzieWszystkich(t, mir::druk::KrawedzKomorki{1});
    for (int w = 0; w < 90; ++w)
        for (int k = 0; k < 3; ++k)
            TFormCreateWydruk::DodajTekst(mir::druk::Miejsce(t, w, k), QStringLiteral("W%1K%2").arg(w).arg(k), 0, -1);
    for (int w = 3; w + 1 < 90; w += 7)
        TFormCreateWydruk::ScalKomorki(t, w, 0, 2, 1);
    TFormCreateWydruk::Formatuj(tresc(), forma->SzerokoscTekstu());
    // After Formatuj: a taller cell, merged rows, a paragraph at the end.
    for (int l = 0; l < 6; ++l)
        TFormCreateWydruk::DodajTekst(mir::druk::Miejsce(t, 12, 2), QStringLiteral("dopisana %1").arg(l), 0, 0);
    TFormCreateWydruk::ScalKomorki(t, 40, 1, 3, 2);
    TFormCreateWydruk::DodajTekst(&tresc(), QStringLiteral("Na końcu"), 0, 0);

    const int strony = forma->Paginuj();
    const std::vector<double> poczatki = forma->UkladWydruku.Poczatki;
    ASSERT_GE(strony, 2);
    const auto wiersze = StronyWierszy(t);
    for (int w = 3; w + 1 < 90; w += 7)
        EXPECT_EQ(wiersze[w].first, wiersze[w + 1].second) << "merged rows " << w << " are cut between pages";
    EXPECT_EQ(wiersze[40].first, wiersze[42].second);

    tresc().setTextWidth(100);  // another width: the paginator lays the body out anew
    EXPECT_EQ(forma->Paginuj(), strony);
    EXPECT_EQ(forma->UkladWydruku.Poczatki, poczatki);
    EXPECT_EQ(Strona(Linie(Blok(QStringLiteral("Na końcu"))).first), strony);
}

TEST_F(Paginacja, ZaWysokiNaglowekTylkoNaPierwszejStronieJakoPoczatekTresci)
{
    QStringList linie;
    for (int i = 1; i <= 130; ++i)
        linie << QStringLiteral("Linia nagłówka %1").arg(i);
    forma->ZrodloNaglowka = [linie] { return linie.join(QStringLiteral("\r\n")); };
    forma->WyczyscDokument();
    forma->DodajNaglowek(false, QString(), QString(), true);
    Linie(5, QStringLiteral("Treść po nagłówku "));
    TFormCreateWydruk::Formatuj(tresc(), forma->SzerokoscTekstu());

    QElapsedTimer zegar;
    zegar.start();
    ASSERT_GE(forma->Paginuj(), 2);
    const UkladStron& u = forma->UkladWydruku;
    EXPECT_TRUE(u.NaglowekWTresci);
    EXPECT_EQ(u.WysokoscNaglowka, 0);
    EXPECT_EQ(u.Naglowek, nullptr);
    EXPECT_DOUBLE_EQ(u.WysokoscWycinka, u.WysokoscTresci);

    const QString plik = mir::DolaczDoFolderu(FolderProgramu(), QStringLiteral("naglowek.pdf"));
    ASSERT_EQ(ZapiszPodgladJakoPDF(mir::druk::DokumentFormy(*forma), plik, false), plik);
    EXPECT_LT(zegar.elapsed(), 1000);

    const QString tekst = pomoc::StronyTekstu(plik).join(QLatin1Char('\f'));
    EXPECT_EQ(tekst.count(QStringLiteral("Linia nagłówka 1 ")) + tekst.count(QStringLiteral("Linia nagłówka 1\n")), 1)
        << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("Linia nagłówka 130")));
    EXPECT_TRUE(tekst.contains(QStringLiteral("Treść po nagłówku 4")));
}

TEST_F(Paginacja, NaglowekZostawiajacyCwiercWysokosciZostajeNaKazdejStronie)
{
    // A header that leaves the body a little more than a quarter of the content height stays a header.
    QStringList linie;
    for (int i = 1; i <= 30; ++i)
        linie << QStringLiteral("N%1").arg(i);
    forma->ZrodloNaglowka = [linie] { return linie.join(QStringLiteral("\r\n")); };
    forma->WyczyscDokument();
    forma->DodajNaglowek(false, QString(), QString(), true);
    Linie(100);
    TFormCreateWydruk::Formatuj(tresc(), forma->SzerokoscTekstu());
    ASSERT_GE(forma->Paginuj(), 2);
    const UkladStron& u = forma->UkladWydruku;
    ASSERT_LT(u.WysokoscNaglowka, u.WysokoscTresci * 3 / 4) << "the fixture's header is too tall";
    EXPECT_FALSE(u.NaglowekWTresci);
    EXPECT_GT(u.WysokoscNaglowka, u.WysokoscTresci / 4);
}

}  // namespace
