// What a reader of our PDF copies finds in their text layer (poppler's pdftotext): every line of a long
// description once, the header's lines whole on every page, the letters that were written rather than
// ligature glyphs; and the height an empty paragraph keeps after a table.
#include "WydrukTestPomoc.h"

#include "print/EksportPDF.h"
#include "print/StylWydruku.h"
#include "print/TabelaRaportu.h"

#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QTextBlock>
#include <QtGui/QTextTable>

#include <algorithm>

namespace {

class TekstPdf : public pomoc::FormaNaFolderach {
protected:
    QString Pdf(const QString& nazwa)
    {
        const QString pdf = ZapiszPodgladJakoPDF(mir::druk::DokumentFormy(*forma),
                                                 mir::DolaczDoFolderu(FolderProgramu(), nazwa), false);
        EXPECT_FALSE(pdf.isEmpty());
        return pdf;
    }
};

const QString kAdres = QStringLiteral("ul. Długa 1, Kraków, tel. 12 345 67 89");

// A description of 3,600 words, one paragraph running over several pages: a continued page must not write
// the last line of the page before again (hidden under its header on paper, but not in the text).
TEST_F(TekstPdf, DlugiOpisKazdeSlowoRazINicPodNaglowkiem)
{
    forma->WyczyscDokument();
    forma->ZrodloNaglowka = [] { return QStringLiteral("Gabinet Testowy Naglowek\r\n") + kAdres; };
    forma->DodajNaglowek(false, QString(), QString(), true);
    QStringList slowa;
    for (int i = 1; i <= 3600; ++i)
        slowa << QStringLiteral("pacjentka%1").arg(i, 4, 10, QLatin1Char('0'));
    TFormCreateWydruk::DodajTekst(&forma->RichViewEdit1, slowa.join(QLatin1Char(' ')), 0, 7);
    TFormCreateWydruk::DodajTekst(&forma->RichViewEdit1, QStringLiteral("Koniec opisu"), 0, 0);
    TFormCreateWydruk::Formatuj(forma->RichViewEdit1, forma->SzerokoscTekstu());

    const QStringList strony = pomoc::StronyTekstu(Pdf(QStringLiteral("opis.pdf")));
    ASSERT_GE(strony.size(), 4) << "the paragraph runs over several pages";
    QStringList przeczytane;
    static const QRegularExpression slowo(QStringLiteral("pacjentka\\d{4}"));
    for (int s = 0; s < strony.size(); ++s) {
        QStringList linie;
        for (const QString& l : strony[s].split(QLatin1Char('\n')))
            if (!l.trimmed().isEmpty())
                linie << l.simplified();
        ASSERT_GE(linie.size(), 3) << s;
        // The header's two lines open every page as they were written, nothing of the body among them.
        EXPECT_EQ(linie[0], QStringLiteral("Gabinet Testowy Naglowek")) << "page " << s + 1;
        EXPECT_EQ(linie[1], kAdres) << "page " << s + 1;
        for (auto it = slowo.globalMatch(strony[s]); it.hasNext();)
            przeczytane << it.next().captured();
    }
    EXPECT_EQ(przeczytane.size(), slowa.size());
    EXPECT_EQ(przeczytane, slowa) << "each word once, in order";
    EXPECT_EQ(strony.join(QString()).count(QStringLiteral("Koniec opisu")), 1);
}

// A body of many paragraphs after a cell with a least height (as the visit description's patient block):
// Formatuj pads the cell while Qt has laid out only the start of the body, which once left every paragraph
// after the first few thousand characters unlaid and unprinted. Every line prints, once and in order, on as
// many pages as it needs, each with the header and "Strona k z n"; the preview and the printer cut as many
// pages as the PDF has.
TEST_F(TekstPdf, DlugaTrescPoKomorceZWysokosciaCalaWKolejnosci)
{
    static const QRegularExpression wiersz(QStringLiteral("Wiersz treści numer (\\d+)"));
    for (const int linii : {140, 150, 260, 400}) {
        SCOPED_TRACE(linii);
        forma->WyczyscDokument();
        forma->ZrodloNaglowka = [] { return QStringLiteral("Gabinet Testowy Naglowek\r\n") + kAdres; };
        forma->DodajNaglowek(false, QString(), QString(), true);
        QTextTable* t = TFormCreateWydruk::DodajTabele(&forma->RichViewEdit1, 1, 2);
        TFormCreateWydruk::DodajTekst(mir::druk::Miejsce(t, 0, 0), QStringLiteral("Kowalska Zofia"), 0, -1);
        TFormCreateWydruk::UstawWysokoscKomorki(t, 0, 0, 50);
        for (int i = 1; i <= linii; ++i)
            TFormCreateWydruk::DodajTekst(&forma->RichViewEdit1, QStringLiteral("Wiersz treści numer %1").arg(i), 0, 0);
        TFormCreateWydruk::Formatuj(forma->RichViewEdit1, forma->SzerokoscTekstu());

        const int stronPodgladu = forma->Paginuj();
        const QStringList strony = pomoc::StronyTekstu(Pdf(QStringLiteral("dlugi.pdf")));
        EXPECT_EQ(stronPodgladu, strony.size()) << "the preview and the printer cut as the PDF";
        if (linii >= 400) {
            EXPECT_GE(strony.size(), 5);
        }
        QList<int> przeczytane;
        for (int s = 0; s < strony.size(); ++s) {
            EXPECT_EQ(strony[s].simplified().left(24), QStringLiteral("Gabinet Testowy Naglowek")) << "page " << s + 1;
            EXPECT_TRUE(strony[s].contains(QStringLiteral("-- Strona %1 z %2 --").arg(s + 1).arg(strony.size())))
                << "page " << s + 1;
            for (auto it = wiersz.globalMatch(strony[s]); it.hasNext();)
                przeczytane << it.next().captured(1).toInt();
        }
        QList<int> oczekiwane;
        for (int i = 1; i <= linii; ++i)
            oczekiwane << i;
        EXPECT_EQ(przeczytane, oczekiwane) << "each line once, in order";
    }
}

// "Zofia" must read back as "Zofia", not "Zo\uFB01a", in the body of each face, in the header and the footer.
TEST_F(TekstPdf, BezLigaturWTekscie)
{
    const QString tekst = QStringLiteral("Zofia Kowalska, fioletowy, officjalny, Waffle, flaga");
    forma->WyczyscDokument();
    forma->ZrodloNaglowka = [tekst] { return tekst; };
    forma->DodajNaglowek(false, QString(), QString(), true);
    const struct {
        int styl;
        const char* kroj;
    } style[] = {{0, "Tahoma"}, {1, "Tahoma pogrubiona"}, {5, "Liberation Sans"}, {31, "Liberation Mono"}};
    for (const auto& s : style)
        TFormCreateWydruk::DodajTekst(&forma->RichViewEdit1, tekst, s.styl, 0);
    forma->ListaStopka = QStringList{tekst};
    TFormCreateWydruk::Formatuj(forma->RichViewEdit1, forma->SzerokoscTekstu());

    const QStringList strony = pomoc::StronyTekstu(Pdf(QStringLiteral("zofia.pdf")));
    ASSERT_EQ(strony.size(), 1);
    // Header, four faces of the body and the footer.
    EXPECT_EQ(strony[0].count(tekst), 1 + 4 + 1) << strony[0].toStdString();
    for (QChar z : strony[0])
        EXPECT_FALSE(z.unicode() >= 0xFB00 && z.unicode() <= 0xFB06) << "ligature U+" << std::hex << z.unicode();
}

// The ink of a rendered strip of the page (the footer stays out), read a line at a time: the tests are built
// without optimisation, and a call per pixel of a 300 dpi page costs seconds.
double Tusz(const QImage& strona)
{
    double tusz = 0;
    for (int y = 0; y < strona.height(); ++y) {
        const QRgb* linia = reinterpret_cast<const QRgb*>(strona.constScanLine(y));
        for (int x = 0; x < strona.width(); ++x)
            tusz += 255 - qGray(linia[x]);
    }
    return tusz;
}

// Every bold style prints visibly bold, on each road its text takes: a paragraph of the body (the dotted styles'
// through their fill-in lines) and a report table's cell. The same words in the bold style and in its regular
// counterpart of the same face, size, colour and lines, rendered by poppler at 300 dpi: the bold with at least
// 1.3 times the ink (Wine's bold Tahoma alone gave about 1.0). A bold style the styles have no regular twin of is
// set against its own format made regular.
TEST_F(TekstPdf, PogrubionyMaWiecejTuszuNizZwykly)
{
    // A run of blanks: a fill-in style's line to write in, with break chances.
    const QString slowa = QStringLiteral("Wizyta kontrolna:          Zażółć gęślą jaźń, Rozpoznanie kliniczne 123");
    constexpr int kBezPary = -1;
    const struct {
        int pogrubiony, zwykly;
    } pary[] = {
        {1, 0},         {4, kBezPary},  {5, kBezPary},  {6, kBezPary}, {11, 10}, {12, kBezPary}, {14, 0},
        {16, 25},       {20, 22},       {28, 3},        {29, kBezPary}, {30, 19}, {31, kBezPary},
    };
    // The table holds every bold style there is.
    for (int nr = 0; nr < mir::druk::LiczbaStyliTekstu; ++nr) {
        if (mir::druk::StylTekstu(nr).fontWeight() < QFont::DemiBold)
            continue;
        EXPECT_TRUE(std::any_of(std::begin(pary), std::end(pary), [nr](const auto& p) { return p.pogrubiony == nr; }))
            << "bold style " << nr << " has no case";
    }
    enum Droga { WAkapicie, WTabeliRaportu };
    for (const auto& para : pary)
        for (const Droga droga : {WAkapicie, WTabeliRaportu}) {
            // A report table's cell takes a style by its number only.
            if (droga == WTabeliRaportu && para.zwykly == kBezPary)
                continue;
            SCOPED_TRACE(testing::Message() << "style " << para.pogrubiony << (droga == WAkapicie ? ", body" : ", report table"));
            double tusz[2] = {0, 0};
            for (int i = 0; i < 2; ++i) {
                forma->WyczyscDokument();
                const int styl = i ? para.pogrubiony : para.zwykly;
                if (droga == WTabeliRaportu) {
                    mir::druk::TabelaRaportu* t = TFormCreateWydruk::DodajTabeleRaportu(
                        &forma->RichViewEdit1, 1, {600}, mir::druk::WygladKomorek{{0.0, Qt::black, QTextFrameFormat::BorderStyle_None}, 2});
                    TFormCreateWydruk::DodajTekst(mir::druk::Miejsce(t, 0, 0), slowa, styl, 0);
                } else if (styl != kBezPary) {
                    TFormCreateWydruk::DodajTekst(&forma->RichViewEdit1, slowa, styl, 0);
                } else {
                    QTextCharFormat f = mir::druk::StylTekstu(para.pogrubiony);
                    f.setFontWeight(QFont::Normal);
                    TFormCreateWydruk::DodajTekst(&forma->RichViewEdit1, QString(), 0, 0);
                    QTextCursor c(&forma->RichViewEdit1);
                    c.movePosition(QTextCursor::End);
                    c.insertText(slowa, f);
                }
                TFormCreateWydruk::Formatuj(forma->RichViewEdit1, forma->SzerokoscTekstu());
                // The words stand in the first lines of the body: the page's top third holds them.
                const QImage strona = pomoc::StronaJakoObraz(Pdf(QStringLiteral("tusz%1.pdf").arg(i)), 1, 300, 1170);
                ASSERT_FALSE(strona.isNull());
                tusz[i] = Tusz(strona);
            }
            ASSERT_GT(tusz[0], 0);
            EXPECT_GE(tusz[1] / tusz[0], 1.3) << "bold " << tusz[1] << ", regular " << tusz[0];
        }
}

// Qt lays the empty block right after a table out with no height; an empty paragraph a builder adds there
// keeps the height of its line, as it has anywhere else.
TEST_F(TekstPdf, PustyAkapitZaTabelaMaWysokosc)
{
    for (int pustych : {0, 1, 2}) {
        forma->WyczyscDokument();
        QTextTable* t = TFormCreateWydruk::DodajTabele(&forma->RichViewEdit1, 1, 2);
        TFormCreateWydruk::DodajTekst(mir::druk::Miejsce(t, 0, 0), QStringLiteral("Pieczęć"), 10, -1);
        for (int i = 0; i < pustych; ++i)
            TFormCreateWydruk::DodajTekst(&forma->RichViewEdit1, QString(), 0, 0);
        TFormCreateWydruk::DodajTekst(&forma->RichViewEdit1, QStringLiteral("Tytuł"), 0, 0);
        TFormCreateWydruk::Formatuj(forma->RichViewEdit1, forma->SzerokoscTekstu());
        QTextDocument& d = forma->RichViewEdit1;
        QAbstractTextDocumentLayout* uklad = d.documentLayout();
        const double dolTabeli = uklad->frameBoundingRect(t).bottom();
        QTextBlock tytul;
        for (QTextBlock b = d.begin(); b.isValid(); b = b.next())
            if (b.text() == QStringLiteral("Tytuł"))
                tytul = b;
        ASSERT_TRUE(tytul.isValid());
        const QRectF r = uklad->blockBoundingRect(tytul);
        const double linia = r.height();
        const double odstep = r.top() - dolTabeli;
        // The table's frame and the next block may share a pixel.
        EXPECT_GE(odstep, pustych * linia - 1.5) << pustych;
        EXPECT_LT(odstep, pustych * linia + linia / 2) << pustych;
    }
}

}  // namespace
