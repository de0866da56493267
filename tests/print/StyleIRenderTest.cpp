// The style sheet on paper: the fonts it names are the packaged files, Polish letters have glyphs, and
// fill-in runs of blanks print as dotted lines that wrap.
#include "common/DokumentTestPomoc.h"

#include <QtCore/QProcess>
#include <QtGui/QFontInfo>
#include <QtGui/QPainter>
#include <QtGui/QRawFont>

namespace {

// Checks the text and paragraph styles by number, from the font down to the printed dots. Font
// tests ask fc-query for the family name inside a font file and compare it with the family Qt
// resolves for the style; a failed query yields an empty string, which the caller must reject
// before comparing. The dotted-line test lays out a run of blanks, paints it into an image and
// passes the pixels to a row scanner. The remaining tests compare formats and converted fill-in
// text with expected values, without painting.
QString RodzinaZPliku(const QString& plik)
{
    QProcess p;
    p.start(QStringLiteral("fc-query"), {QStringLiteral("-f"), QStringLiteral("%{family[0]}"), plik});
    // False here covers a program that did not start as well as one still running after 20
    // seconds.
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

class StyleIRender : public pomoc::FormaNaFolderach {};

TEST_F(StyleIRender, CzcionkiStyliToPlikiPakietow)
{
    struct Przypadek {
        int styl;
        const char* plik;
    };
    const Przypadek przypadki[] = {
        {0, "/usr/share/wine/fonts/tahoma.ttf"},
        {5, "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"},
        {31, "/usr/share/fonts/truetype/liberation2/LiberationMono-Bold.ttf"},
    };
    const QString zdanie = QStringLiteral("Zażółć gęślą jaźń ZAŻÓŁĆ GĘŚLĄ JAŹŃ");
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.styl);
        const QString rodzina = RodzinaZPliku(QString::fromLatin1(p.plik));
        // An assertion, not an expectation: with no family name the comparison below would say
        // nothing about the style.
        ASSERT_FALSE(rodzina.isEmpty()) << "fc-query cannot read " << p.plik;
        const QFont czcionka = mir::druk::StylTekstu(p.styl).font();
        // QFontInfo reports the font actually matched, while QFont repeats the requested name, so
        // a silent substitution shows up here.
        EXPECT_EQ(QFontInfo(czcionka).family(), rodzina);
        // A raw font is one physical font with no fallback, so a letter borrowed from another font
        // counts as missing.
        const QRawFont surowa = QRawFont::fromFont(czcionka);
        for (const QChar z : zdanie)
            EXPECT_TRUE(surowa.supportsCharacter(z)) << "no glyph for U+" << std::hex << z.unicode();
    }
}

TEST_F(StyleIRender, RozmiaryIEfektyWybranychStyli)
{
    struct Przypadek {
        int styl;
        double punkty;
        bool pogrubiona;
        QTextCharFormat::UnderlineStyle podkreslenie;
    };
    const Przypadek przypadki[] = {
        {0, 10, false, QTextCharFormat::NoUnderline},   {4, 9, true, QTextCharFormat::NoUnderline},
        {12, 15, true, QTextCharFormat::NoUnderline},   {15, 10, false, QTextCharFormat::DotLine},
        {20, 8, true, QTextCharFormat::SingleUnderline}, {25, 12, false, QTextCharFormat::NoUnderline},
        {27, 10, false, QTextCharFormat::NoUnderline},  {28, 8, true, QTextCharFormat::NoUnderline},
        {29, 9, true, QTextCharFormat::NoUnderline},    {30, 10, true, QTextCharFormat::DotLine},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.styl);
        const QTextCharFormat f = mir::druk::StylTekstu(p.styl);
        EXPECT_EQ(f.fontPointSize(), p.punkty);
        // Compares two booleans: any weight other than Bold counts as not bold.
        EXPECT_EQ(f.fontWeight() == QFont::Bold, p.pogrubiona);
        EXPECT_EQ(f.underlineStyle(), p.podkreslenie);
    }
}

// Rows of the image whose dark pixels cover most of the text width in a broken (dotted) pattern.
std::vector<int> WierszeKropkowane(const QImage& obraz, int szerokoscTekstu)
{
    std::vector<int> wiersze;
    for (int y = 0; y < obraz.height(); ++y) {
        int ciemne = 0, zmiany = 0;
        bool poprzedni = false;
        // The text width must not exceed the image width, or pixel() reads outside the picture.
        for (int x = 0; x < szerokoscTekstu; ++x) {
            const bool ciemny = qGray(obraz.pixel(x, y)) < 128;
            ciemne += ciemny;
            zmiany += (x > 0 && ciemny != poprzedni);
            poprzedni = ciemny;
        }
        // At a width of 680 a row needs more than 136 dark pixels and more than 68 changes of
        // shade. A solid line passes the first test but fails the second, having almost no
        // changes.
        if (ciemne > szerokoscTekstu / 5 && zmiany > szerokoscTekstu / 10)
            wiersze.push_back(y);
    }
    return wiersze;
}

TEST_F(StyleIRender, SzescsetSpacjiWStyluWypelnieniaToKilkaKropkowanychLinii)
{
    QTextDocument& d = forma->RichViewEdit1;
    TFormCreateWydruk::DodajTekst(&d, QString(600, QLatin1Char(' ')), 15, 0);
    const int szerokosc = qRound(mir::druk::PikseleZMilimetrow(210 - 20 - 10));
    // Must precede size(): the height depends on where the run wraps.
    d.setTextWidth(szerokosc);
    QImage obraz(szerokosc, qCeil(d.size().height()) + 2, QImage::Format_RGB32);
    // Rounds to 3780 dots per metre, which is 96 dpi, in place of the default resolution.
    obraz.setDotsPerMeterX(qRound(96 / 0.0254));
    obraz.setDotsPerMeterY(qRound(96 / 0.0254));
    // A new QImage holds uninitialised pixels, which could otherwise be counted as dark.
    obraz.fill(Qt::white);
    {
        // The inner scope ends the painting before the pixels are read.
        QPainter p(&obraz);
        d.drawContents(&p);
    }
    // Neighbouring rows belong to one line.
    const auto wiersze = WierszeKropkowane(obraz, szerokosc);
    int linie = 0;
    // Rows 14, 15 and 33 count as two lines, since 15 directly follows 14.
    for (size_t i = 0; i < wiersze.size(); ++i)
        linie += (i == 0 || wiersze[i] > wiersze[i - 1] + 1);
    EXPECT_GE(linie, 3) << "the run should wrap over several dotted lines";
    // The lines come from wrapping alone; the run stays one paragraph.
    EXPECT_EQ(d.blockCount(), 1);
}

TEST(LiniaDoWypelnienia, ZamianaTylkoDlugichCiagowSpacji)
{
    const QString wynik = mir::druk::LiniaDoWypelnienia(QStringLiteral("a b") + QString(9, QLatin1Char(' ')) + "c");
    EXPECT_TRUE(wynik.startsWith(QStringLiteral("a b")));
    // The nine blanks become no-break spaces, while the single blank between a and b stays
    // ordinary.
    EXPECT_EQ(wynik.count(QChar(0x00A0)), 9);
    // No-break spaces give no place to wrap, so zero-width spaces supply the break chances.
    EXPECT_EQ(wynik.count(QChar(0x200B)), 2);
    EXPECT_TRUE(wynik.endsWith(QLatin1Char('c')));
}

// A fill-in line keeps to its style's font unless its text needs a character that font lacks: the break
// chances alone never bring in another font, a typed sign Tahoma has no glyph for still finds one.
TEST_F(StyleIRender, LiniaDoWypelnieniaWCzcionceStyluBezZastepczejDlaPrzerw)
{
    const struct {
        const char* tekst;
        bool tylkoStylu;
    } przypadki[] = {
        {"                                                ", true},
        {"Kontrola ciśnienia: Żółć                        ", true},
        {"Kontrola \u2713 (wykonano)                       ", false},
    };
    for (const int styl : {15, 19, 23, 30})
        for (const auto& p : przypadki) {
            SCOPED_TRACE(std::to_string(styl) + " " + p.tekst);
            const QString linia = mir::druk::LiniaDoWypelnienia(QString::fromUtf8(p.tekst));
            const QTextCharFormat f = mir::druk::FormatLiniiDoWypelnienia(styl, linia);
            // The strategy is a set of flags, so one bit is tested. The check mark needs font
            // merging left on to find its glyph elsewhere.
            EXPECT_EQ(bool(f.fontStyleStrategy() & QFont::NoFontMerging), p.tylkoStylu);
            EXPECT_EQ(f.intProperty(mir::druk::NumerStyluTekstu), styl);
            EXPECT_EQ(f.underlineStyle(), mir::druk::StylTekstu(styl).underlineStyle());
        }
}

TEST(StylAkapitu, KrawedzieIWciecia)
{
    struct Przypadek {
        int styl;
        Qt::Alignment wyrownanie;
        double wciecie;
        int kreskaNad, kreskaWokol;
    };
    const Przypadek przypadki[] = {
        {3, Qt::AlignRight, 0, 0, 0},   {4, Qt::AlignJustify, 10, 0, 0}, {5, Qt::AlignLeft, 0, 1, 0},
        {11, Qt::AlignLeft, 70, 0, 0},  {13, Qt::AlignHCenter, 0, 1, 0}, {16, Qt::AlignHCenter, 0, 0, 2},
        {18, Qt::AlignLeft, 30, 0, 0},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.styl);
        const QTextBlockFormat f = mir::druk::StylAkapitu(p.styl);
        EXPECT_EQ(f.alignment(), p.wyrownanie);
        EXPECT_EQ(f.leftMargin(), p.wciecie);
        // intProperty gives 0 for a property that is not set, so a style without lines need not
        // store one.
        EXPECT_EQ(f.intProperty(mir::druk::KrawedzGornaAkapitu), p.kreskaNad);
        EXPECT_EQ(f.intProperty(mir::druk::KrawedzWokolAkapitu), p.kreskaWokol);
    }
}

}  // namespace
