/*
 * Checks the conversion of the small label markup into Qt rich text at two levels. Table rows
 * compare the converted string itself, while the fixture tests load it into a QTextDocument and
 * look at the text, tables and character formats Qt makes of it. Data joins the markup only after
 * TekstHtml has escaped it, so the fixture tests also show that the escaped text comes back as
 * typed. The last test takes the same route through a QLabel.
 */
#include "data/widgets/EtykietaHtml.h"

#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtGui/QTextFragment>
#include <QtGui/QTextTable>
#include <QtWidgets/QLabel>
#include <gtest/gtest.h>

namespace {

struct Przypadek {
    const char* znaczniki;
    const char* wynik;
};

class EtykietaHtmlTabela : public ::testing::TestWithParam<Przypadek> {};

// The markup is streamed into the assertion so that a failing row names its input.
TEST_P(EtykietaHtmlTabela, Konwersja)
{
    const Przypadek& p = GetParam();
    EXPECT_EQ(EtykietaHtmlNaQt(QString::fromUtf8(p.znaczniki)), QString::fromUtf8(p.wynik)) << p.znaczniki;
}

// An IND turns its line into a one-row table. Its x counts from the left edge, so a cell's width
// is the difference of neighbouring stops: 100 and 250 give widths 100 and 150, and the last cell
// has none. The BR that ends such a line disappears, because the table already breaks it. Tags
// open at an IND are closed and reopened in the next cell. Unclosed tags are closed at the end,
// stray closing tags and unsupported tags vanish, and a "<" that starts no complete tag becomes
// text. In a run of blanks inside the text the first stays an ordinary space.
INSTANTIATE_TEST_SUITE_P(
    Znaczniki, EtykietaHtmlTabela,
    ::testing::Values(
        Przypadek{"<B>a</B>", "<b>a</b>"}, Przypadek{"<b>a</b>", "<b>a</b>"},
        Przypadek{"<I>a</I><U>b</U><S>c</S>", "<i>a</i><u>b</u><s>c</s>"},
        Przypadek{"a<BR>b", "a<br>b"},
        Przypadek{"<FONT size=\"11\">x</FONT>", "<span style=\"font-size:11pt;\">x</span>"},
        Przypadek{"<FONT color=\"clRed\">x</FONT>", "<span style=\"color:#ff0000;\">x</span>"},
        Przypadek{"<FONT color=\"#00FF00\" face=\"Tahoma\">x</font>",
                  "<span style=\"color:#00ff00;font-family:'Tahoma';\">x</span>"},
        Przypadek{"<FONT bgcolor=clYellow>x</FONT>", "<span style=\"background-color:#ffff00;\">x</span>"},
        Przypadek{"<BIG>9</BIG> <SUP>05</SUP>", "<big>9</big> <sup>05</sup>"},
        Przypadek{"<SMALL>a</SMALL><SUB>b</SUB>", "<small>a</small><sub>b</sub>"},
        Przypadek{"<P align=\"center\">x</P>",
                  "<p align=\"center\" style=\"margin-top:0px; margin-bottom:0px;\">x</p>"},
        Przypadek{"<A href=\"change\">Notatki</A>", "<a href=\"change\">Notatki</a>"},
        Przypadek{"<A href=\"a&amp;b\">x</A>", "<a href=\"a&amp;b\">x</a>"},
        Przypadek{"<B>Jan <IND x=\"400\">PESEL</B>",
                  "<table cellspacing=\"0\" cellpadding=\"0\"><tr><td width=\"400\"><b>Jan </b></td>"
                  "<td><b>PESEL</b></td></tr></table>"},
        Przypadek{"a<IND x=\"100\">b<IND x=\"250\">c<BR>d",
                  "<table cellspacing=\"0\" cellpadding=\"0\"><tr><td width=\"100\">a</td><td width=\"150\">b</td>"
                  "<td>c</td></tr></table>d"},
        // Closing out of order: the inner tag closes with the outer and opens again after it.
        Przypadek{"<B><I>x</B>y</I>", "<b><i>x</i></b><i>y</i>"},
        Przypadek{"<SHAD>x</SHAD><IMG src=\"a.png\">", "x"},
        Przypadek{"a & b < c > d", "a &amp; b &lt; c &gt; d"},
        Przypadek{"&lt;&amp;&#39;&nbsp;", "&lt;&amp;&#39;&nbsp;"},
        Przypadek{"   x  y", "&nbsp;&nbsp;&nbsp;x &nbsp;y"},
        Przypadek{"<B>a", "<b>a</b>"}, Przypadek{"</B>a", "a"}, Przypadek{"<B", "&lt;B"}));

TEST(EtykietaHtml, TekstHtmlZamieniaWszystkieZnakiSpecjalne)
{
    // An ampersand produced by the escaping must not be escaped again: "<" gives "&lt;", not
    // "&amp;lt;".
    EXPECT_EQ(TekstHtml(QStringLiteral("A & <B> \"x\" 'y'")),
              QStringLiteral("A &amp; &lt;B&gt; &quot;x&quot; &#39;y&#39;"));
    EXPECT_EQ(TekstHtml(QStringLiteral("Łódź")), QStringLiteral("Łódź"));
}

// What Qt's own rich-text reader makes of the result.
class EtykietaHtmlDokument : public ::testing::Test {
protected:
    void Wczytaj(const QString& znaczniki) { dok.setHtml(EtykietaHtmlNaQt(znaczniki)); }
    // A cursor's charFormat describes the character before it, hence the step of one: position 0
    // is read with the cursor at 1. The position must be that of an existing character.
    QTextCharFormat FormatZnaku(int pozycja)
    {
        QTextCursor c(&dok);
        c.setPosition(pozycja + 1);
        return c.charFormat();
    }
    QTextDocument dok;
};

TEST_F(EtykietaHtmlDokument, NaglowekPacjentaZWcieciem)
{
    // The bold and font tags open before the IND and close after it, so both cells must carry
    // them.
    Wczytaj(QStringLiteral("<B><FONT size=\"11\">") + TekstHtml(QStringLiteral("Kowalski <Jan>"))
            + QStringLiteral(" <IND x=\"400\">PESEL: 80010112345</FONT></B><BR>adres: ")
            + TekstHtml(QStringLiteral("Długa 1 & 2")));
    QTextTable* tabela = nullptr;
    // Qt keeps a table as a child frame of the root frame, so the cast picks it out from other
    // frames.
    for (QTextFrame* f : dok.rootFrame()->childFrames())
        if (auto* t = qobject_cast<QTextTable*>(f))
            tabela = t;
    ASSERT_NE(tabela, nullptr);
    ASSERT_EQ(tabela->rows(), 1);
    ASSERT_EQ(tabela->columns(), 2);
    const auto szerokosci = tabela->format().columnWidthConstraints();
    // Stops the test before the index below could read an empty list.
    ASSERT_FALSE(szerokosci.isEmpty());
    EXPECT_EQ(szerokosci[0], QTextLength(QTextLength::FixedLength, 400));

    // Selects from the first to the last cursor position of the cell, which yields its text
    // without the neighbouring cell's.
    auto tekstKomorki = [&](int kol) {
        QTextTableCell k = tabela->cellAt(0, kol);
        QTextCursor a = k.firstCursorPosition();
        a.setPosition(k.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        return a.selectedText();
    };
    // The blank before the IND belongs to the first cell, hence the trimming.
    EXPECT_EQ(tekstKomorki(0).trimmed(), QStringLiteral("Kowalski <Jan>"));
    EXPECT_EQ(tekstKomorki(1), QStringLiteral("PESEL: 80010112345"));
    for (int kol = 0; kol < 2; ++kol) {
        QTextCursor k = tabela->cellAt(0, kol).firstCursorPosition();
        // Steps past the first character, since charFormat looks at the one before the cursor.
        k.movePosition(QTextCursor::NextCharacter);
        EXPECT_EQ(k.charFormat().fontWeight(), QFont::Bold) << kol;
        EXPECT_DOUBLE_EQ(k.charFormat().fontPointSize(), 11.0) << kol;
    }
    // The line after the table is plain and holds the escaped data as typed.
    const QString calosc = dok.toPlainText();
    EXPECT_TRUE(calosc.endsWith(QStringLiteral("adres: Długa 1 & 2"))) << calosc.toStdString();
    // The plain text has one character for each document position, so the index found here can
    // serve as a cursor position.
    const int poz = calosc.indexOf(QStringLiteral("adres"));
    EXPECT_NE(FormatZnaku(poz).fontWeight(), QFont::Bold);
}

TEST_F(EtykietaHtmlDokument, AkapitWysrodkowanyWCzcionce)
{
    // The size is set outside the paragraph and must still reach the text inside it, including the
    // bold part after the line breaks.
    Wczytaj(QStringLiteral("<FONT size=\"14\"><P align=\"center\">W programie<BR><BR>Zamknij moduł "
                           "<B>REJESTRACJA </B>i</P></FONT>"));
    const QTextBlock blok = dok.findBlock(0);
    EXPECT_TRUE(blok.blockFormat().alignment() & Qt::AlignHCenter);
    EXPECT_DOUBLE_EQ(FormatZnaku(0).fontPointSize(), 14.0);
    const int poz = dok.toPlainText().indexOf(QStringLiteral("REJESTRACJA"));
    EXPECT_EQ(FormatZnaku(poz).fontWeight(), QFont::Bold);
    EXPECT_DOUBLE_EQ(FormatZnaku(poz).fontPointSize(), 14.0);
}

TEST_F(EtykietaHtmlDokument, DaneNieDodajaZnacznikowAniLinkow)
{
    // Data that is itself complete markup, with a link and an unclosed bold tag that would spill
    // onto what follows.
    const QString zle = QStringLiteral("<A href=\"x\">klik</A><B>");
    Wczytaj(QStringLiteral("Pacjent: ") + TekstHtml(zle));
    EXPECT_EQ(dok.toPlainText(), QStringLiteral("Pacjent: ") + zle);
    // Visits every fragment of every block, so a link or bold on even part of the text is caught.
    for (QTextBlock b = dok.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            EXPECT_FALSE(it.fragment().charFormat().isAnchor());
            EXPECT_NE(it.fragment().charFormat().fontWeight(), QFont::Bold);
        }
}

TEST(EtykietaHtml, EtykietaZglaszaKotwice)
{
    QLabel etykieta;
    UstawEtykieteHtml(&etykieta, QStringLiteral("   <A href=\"change\">Notatki prywatne</A>"));
    EXPECT_EQ(etykieta.textFormat(), Qt::RichText);
    // With this off, QLabel reports a clicked link through linkActivated instead of opening it,
    // which "change" needs, being a command word rather than an address.
    EXPECT_FALSE(etykieta.openExternalLinks());
    // The label returns the rich text it was given, so a separate document can parse it and expose
    // the anchor.
    QTextDocument dok;
    dok.setHtml(etykieta.text());
    QString href;
    for (auto it = dok.begin().begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().isAnchor())
            href = it.fragment().charFormat().anchorHref();
    EXPECT_EQ(href, QStringLiteral("change"));
    // The leading blanks stay (plain text shows the non-breaking spaces as blanks).
    EXPECT_EQ(dok.toPlainText(), QStringLiteral("   Notatki prywatne"));
}

}  // namespace
