// The word-processor copy: documents made with the builder operations, written as RTF and read back by
// unrtf and by LibreOffice (text, pages, pictures), which we did not write.
#include "print/PisarzRTF.h"
#include "print/TFormCreateWydruk.h"

#include "common/DokumentTestPomoc.h"
#include "common/PlikiTestu.h"
#include "common/UruchomProgram.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QTextTable>
#include <gtest/gtest.h>

#include <sys/stat.h>

using F = TFormCreateWydruk;
using mir::druk::KrawedzKomorki;
using mir::druk::Miejsce;
using mir::druk::StronaKomorki;
using wspolne::Czytaj;

namespace {

// Lower-case Polish letters, both inside and outside Latin-1. It goes into the "polski" fixture
// and is looked for again in what unrtf and LibreOffice read.
const QString kPolski = QStringLiteral("Zażółć gęślą jaźń");

// The tests read back the size of the picture and not its colours.
QImage Obrazek(int w, int h)
{
    QImage o(w, h, QImage::Format_RGB32);
    o.fill(QColor(40, 90, 200));
    QPainter p(&o);
    p.fillRect(0, 0, w / 2, h / 2, QColor(250, 200, 0));
    return o;
}

/// A document with everything the builders use, each fixture one file.
struct Wzorzec {
    // Also the base of the file names: "style" gives style.rtf and, after conversion, style.txt
    // and style.pdf. It must therefore be unique among the fixtures.
    const char* nazwa;
    // Gets a freshly cleared document and just adds content; clearing, formatting and saving are
    // left to SetUpTestSuite.
    std::function<void(QTextDocument&)> zbuduj;
};

// The number after the text picks the text style and the last one the paragraph style. Each text
// names the look its number should give, and StyleTekstuIAkapitow looks for the matching control
// words, such as \strike or \super.
void Style(QTextDocument& d)
{
    F::DodajTekst(&d, QStringLiteral("Zwykly"), 0, 0);
    F::DodajTekst(&d, QStringLiteral(" Pogrubiony"), 1, -1);
    F::DodajTekst(&d, QStringLiteral(" Pochylony"), 13, -1);
    F::DodajTekst(&d, QStringLiteral(" Podkreslony"), 18, -1);
    F::DodajTekst(&d, QStringLiteral(" Kropkowany"), 19, -1);
    F::DodajTekst(&d, QStringLiteral(" Przekreslony"), 26, -1);
    F::DodajTekst(&d, QStringLiteral("indeks"), 24, -1);
    F::DodajTekst(&d, QStringLiteral(" Niebieski"), 5, -1);
    F::DodajTekst(&d, QStringLiteral(" Stala szerokosc"), 31, -1);
    F::DodajTekst(&d, QStringLiteral("Tytul dokumentu"), 12, 1);
}

// One paragraph for each layout under test. The indent of forty pixels comes back as \li600,
// because a pixel at 96 dpi is 15 twips.
void Akapity(QTextDocument& d)
{
    F::DodajTekst(&d, QStringLiteral("Do lewej"), 0, 2);
    F::DodajTekst(&d, QStringLiteral("Srodkiem"), 0, 1);
    F::DodajTekst(&d, QStringLiteral("Do prawej"), 0, 3);
    F::DodajTekst(&d, QStringLiteral("Wyjustowany akapit z wcieciem"), 0, 4);
    F::DodajTekst(&d, QStringLiteral("Wciety o czterdziesci"), 0, 10);
    F::DodajTekst(&d, QStringLiteral("Kreska nad"), 0, 13);
    F::DodajTekst(&d, QStringLiteral("W ramce"), 0, 16);
}

void Tabela(QTextDocument& d)
{
    F::DodajTekst(&d, QStringLiteral("Przed tabela"), 0, 0);
    // Two rows of three columns. After the merge below, the first row has two cells and the second
    // three, which makes the five \cellx edges the table test counts.
    QTextTable* t = F::DodajTabele(&d, 2, 3);
    F::UstawSzerokoscKolumny(t, 0, 200);
    F::DodajTekst(Miejsce(t, 0, 0), QStringLiteral("Scalona naglowkowa"), 11, -1);
    // Joins one row by two columns, starting at the first cell. Column numbers do not shift, so
    // the remaining cell of that row is still filled as column 2.
    F::ScalKomorki(t, 0, 0, 1, 2);
    F::DodajTekst(Miejsce(t, 0, 2), QStringLiteral("Trzecia"), 10, -1);
    F::DodajTekst(Miejsce(t, 1, 0), QStringLiteral("Dolna pierwsza"), 10, -1);
    F::DodajTekst(Miejsce(t, 1, 1), QStringLiteral("Dolna druga"), 10, -1);
    F::DodajTekst(Miejsce(t, 1, 2), QStringLiteral("Dolna trzecia"), 10, -1);
    // All borders are set first and single ones changed afterwards; the other way round this call
    // would overwrite the dotted and the hidden border.
    F::UstawKrawedzieWszystkich(t, KrawedzKomorki{1, Qt::black, QTextFrameFormat::BorderStyle_Solid});
    F::UstawKrawedz(t, 1, 0, StronaKomorki::Gora, KrawedzKomorki{1, Qt::black, QTextFrameFormat::BorderStyle_Dotted});
    // Width 0 means no border. It is the last cell of the table, so the test can find its
    // definition in front of the last \cellx.
    F::UstawKrawedz(t, 1, 2, StronaKomorki::Prawa, KrawedzKomorki{0, Qt::black, QTextFrameFormat::BorderStyle_Solid});
    F::UstawWyrownaniePionowe(t, 1, 1, Qt::AlignVCenter);
    F::DodajTekst(&d, QStringLiteral("Po tabeli"), 0, 0);
}

void Wypelnienie(QTextDocument& d)
{
    F::DodajTekst(&d, QStringLiteral("Podpis:"), 0, 0);
    // A fill-in line made of blanks alone. All 600 must survive, though readers and layouts like
    // to merge or drop runs of blanks.
    F::DodajTekst(&d, QString(600, QLatin1Char(' ')), 15, -1);
    F::DodajTekst(&d, QStringLiteral("Koniec"), 0, 0);
}

void Obraz(QTextDocument& d)
{
    F::DodajTekst(&d, QStringLiteral("Obraz ponizej"), 0, 0);
    // The picture has twice the pixels of its printed size, so a writer that mixed up the two
    // sizes would be noticed.
    F::DodajObraz(&d, Obrazek(300, 200), 150, 100);
}

void Strony(QTextDocument& d)
{
    F::DodajTekst(&d, QStringLiteral("Pierwsza strona"), 0, 0);
    // Called between the two texts, as it acts on the paragraph added next.
    F::ZlamStronePrzedNastepnym(d);
    F::DodajTekst(&d, QStringLiteral("Druga strona"), 0, 0);
}

void Polski(QTextDocument& d)
{
    F::DodajTekst(&d, kPolski, 0, 0);
    // Braces and the backslash belong to the syntax of RTF, so they have to be escaped to come out
    // as text.
    F::DodajTekst(&d, QStringLiteral("ZAŻÓŁĆ GĘŚLĄ JAŹŃ {nawias} \\ukosnik"), 1, 0);
}

// The texts stand in the order in which Style adds them, because PoKolei searches forward only.
// "indeks" is not listed; the superscript is checked through its control word.
const QStringList kStyle{QStringLiteral("Zwykly"), QStringLiteral("Pogrubiony"), QStringLiteral("Pochylony"),
                         QStringLiteral("Podkreslony"), QStringLiteral("Kropkowany"), QStringLiteral("Przekreslony"),
                         QStringLiteral("Niebieski"), QStringLiteral("Stala szerokosc"), QStringLiteral("Tytul dokumentu")};
const QStringList kAkapity{QStringLiteral("Do lewej"), QStringLiteral("Srodkiem"), QStringLiteral("Do prawej"),
                           QStringLiteral("Wyjustowany akapit z wcieciem"), QStringLiteral("Wciety o czterdziesci"),
                           QStringLiteral("Kreska nad"), QStringLiteral("W ramce")};
// Row by row, as both readers are expected to give the cells, with the paragraphs before and after
// the table at the ends.
const QStringList kKomorki{QStringLiteral("Przed tabela"), QStringLiteral("Scalona naglowkowa"), QStringLiteral("Trzecia"),
                           QStringLiteral("Dolna pierwsza"), QStringLiteral("Dolna druga"), QStringLiteral("Dolna trzecia"),
                           QStringLiteral("Po tabeli")};

// A fixture added here is written, converted and checked for the general file properties without
// further changes; its own content needs a test of its own.
const Wzorzec kWzorce[] = {
    {"style", Style}, {"akapity", Akapity}, {"tabela", Tabela}, {"wypelnienie", Wypelnienie},
    {"obraz", Obraz}, {"strony", Strony}, {"polski", Polski},
};

/// Every fixture written once, then converted by LibreOffice in one run for all of them.
class RtfTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Fonts are registered before any document is formatted, since the layout depends on the
        // fonts it finds.
        mir::druk::ZarejestrujCzcionki();
        tmp_ = new QTemporaryDir;
        for (const Wzorzec& w : kWzorce) {
            QTextDocument d;
            F::Wyczysc(d);
            w.zbuduj(d);
            // The same 680 px is used for the layout and for writing, and the right edge of the
            // table follows from it: 680 * 15 = 10200 twips.
            F::Formatuj(d, 680);
            QString blad;
            const QString plik = Plik(w.nazwa, "rtf");
            // A failed save is recorded without leaving the loop, so the remaining fixtures are
            // still written.
            if (!mir::druk::ZapiszRtf(d, nullptr, 680, plik, &blad))
                ADD_FAILURE() << blad.toStdString();
        }
    }
    static void TearDownTestSuite()
    {
        // Deleting the object removes the folder with the RTF files, the conversions and the
        // LibreOffice profile.
        delete tmp_;
        tmp_ = nullptr;
    }
    static QString Plik(const char* nazwa, const char* rozszerzenie)
    {
        return tmp_->filePath(QString::fromLatin1(nazwa) + QLatin1Char('.') + QString::fromLatin1(rozszerzenie));
    }
    /// LibreOffice's conversions of every fixture to `format` ("txt:Text (encoded):UTF8", "pdf"), once.
    static void Konwertuj(const QString& format, const QString& folder)
    {
        // The folder itself marks the conversion as already run, so it is tested before mkpath
        // creates it. Each format needs its own folder, "txt" or "pdf", or the second format would
        // be skipped.
        if (QDir(folder).exists())
            return;
        QDir().mkpath(folder);
        // A profile inside the temporary folder keeps the run apart from any LibreOffice the user
        // has open.
        QStringList argumenty{QStringLiteral("-env:UserInstallation=file://") + tmp_->filePath(QStringLiteral("profil")),
                              QStringLiteral("--headless"), QStringLiteral("--convert-to"), format,
                              QStringLiteral("--outdir"), folder};
        // All the files go into one command line, so the slow start is paid once per format and
        // not once per fixture.
        for (const Wzorzec& w : kWzorce)
            argumenty << Plik(w.nazwa, "rtf");
        wspolne::OpcjeProgramu opcje;
        opcje.limitMs = 600000;  // LibreOffice starts slowly on a busy machine
        const wspolne::WynikProgramu w = wspolne::Uruchom(QStringLiteral("soffice"), argumenty, opcje);
        // The assertion ends this function alone. The test is marked as failed, but the caller
        // goes on to its result file.
        ASSERT_TRUE(w.zakonczony && w.kod == 0) << w.bledy.constData();
    }
    static QString TekstLibreOffice(const char* nazwa)
    {
        const QString folder = tmp_->filePath(QStringLiteral("txt"));
        Konwertuj(QStringLiteral("txt:Text (encoded):UTF8"), folder);
        return QString::fromUtf8(Czytaj(folder + QLatin1Char('/') + QString::fromLatin1(nazwa) + QStringLiteral(".txt")));
    }
    // Returns the path and not the content, as pdfinfo, pdftotext and pdfimages each open the PDF
    // themselves.
    static QString PdfLibreOffice(const char* nazwa)
    {
        const QString folder = tmp_->filePath(QStringLiteral("pdf"));
        Konwertuj(QStringLiteral("pdf"), folder);
        return folder + QLatin1Char('/') + QString::fromLatin1(nazwa) + QStringLiteral(".pdf");
    }
    // Good enough for fixtures with plain ASCII text; Polish letters have to go through UnrtfHtml.
    static QString Unrtf(const char* nazwa)
    {
        return QString::fromUtf8(wspolne::UruchomProgram(QStringLiteral("unrtf"), {QStringLiteral("--text"), Plik(nazwa, "rtf")}));
    }

    /// unrtf's HTML as text: its plain-text output cuts every character beyond Latin-1 to one byte, its HTML
    /// keeps them as character references.
    static QString UnrtfHtml(const char* nazwa)
    {
        // QTextDocument does the decoding: it parses the HTML and turns the character references
        // back into letters.
        QTextDocument html;
        html.setHtml(QString::fromUtf8(
            wspolne::UruchomProgram(QStringLiteral("unrtf"), {QStringLiteral("--html"), Plik(nazwa, "rtf")})));
        return html.toPlainText();
    }

    // Static because googletest makes a new fixture object for every test, while the files are
    // meant to be written once for the whole suite.
    static QTemporaryDir* tmp_;
};
QTemporaryDir* RtfTest::tmp_ = nullptr;

/// The words of a text, blanks of every kind (no-break and zero-width included) taken as separators.
QStringList Slowa(const QString& t)
{
    QString s = t;
    // Both characters are replaced by hand, since \s in a QRegularExpression without Unicode
    // properties does not match them. "Podpis:", 600 no-break spaces and "Koniec" then give two
    // words instead of one.
    s.replace(QChar(0x00A0), QLatin1Char(' ')).replace(QChar(0x200B), QLatin1Char(' '));
    return s.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

/// True when `szukane` occur in `tekst` in this order.
bool PoKolei(const QString& tekst, const QStringList& szukane)
{
    qsizetype od = 0;
    for (const QString& s : szukane) {
        // The search resumes behind the previous hit. With "Podpis:" found at 0, "Koniec" is
        // looked for from 7 on, so a text standing too early does not count. An empty list gives
        // true.
        od = tekst.indexOf(s, od);
        if (od < 0)
            return false;
        od += s.size();
    }
    return true;
}

TEST_F(RtfTest, PlikSiedmiobitowyZTablicamiCzcionekIKolorow)
{
    for (const Wzorzec& w : kWzorce) {
        const QByteArray rtf = Czytaj(Plik(w.nazwa, "rtf"));
        ASSERT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1250")) << w.nazwa;
        for (char c : rtf)
            ASSERT_TRUE(static_cast<unsigned char>(c) < 0x80) << w.nazwa;
        EXPECT_TRUE(rtf.contains("Tahoma;") && rtf.contains("Arial;") && rtf.contains("Courier New;"));
        EXPECT_TRUE(rtf.contains("{\\colortbl;"));
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(Plik(w.nazwa, "rtf")).constData(), &st), 0);
        // The copy must be readable and writable by its owner alone, as in the test of
        // NowyPlikListu.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
}

TEST_F(RtfTest, ZnakiPolskieJakoUnicodeZBajtemCp1250)
{
    const QByteArray rtf = Czytaj(Plik("polski", "rtf"));
    const struct {
        const char* znak;
        const char* zapis;
    } przypadki[] = {
        {"ż", "\\u380\\'bf"}, {"ó", "\\u243\\'f3"}, {"ł", "\\u322\\'b3"}, {"ć", "\\u263\\'e6"}, {"ę", "\\u281\\'ea"},
        {"ś", "\\u347\\'9c"}, {"ą", "\\u261\\'b9"}, {"ź", "\\u378\\'9f"}, {"ń", "\\u324\\'f1"}, {"Ż", "\\u379\\'af"},
        {"Ń", "\\u323\\'d1"},
    };
    for (const auto& p : przypadki)
        EXPECT_TRUE(rtf.contains(p.zapis)) << p.znak;
    // Each brace and the backslash must carry a backslash of its own; in the C++ literal they are
    // doubled once more.
    EXPECT_TRUE(rtf.contains("\\{nawias\\} \\\\ukosnik"));
    EXPECT_TRUE(UnrtfHtml("polski").contains(kPolski)) << UnrtfHtml("polski").toStdString();
}

TEST_F(RtfTest, StyleTekstuIAkapitow)
{
    const QByteArray style = Czytaj(Plik("style", "rtf"));
    // A control word ends where its letters and its number end.
    const auto ma = [](const QByteArray& rtf, const char* slowo) {
        return QRegularExpression(QRegularExpression::escape(QString::fromLatin1(slowo)) + QStringLiteral("(?![a-z0-9])"))
            .match(QString::fromLatin1(rtf))
            .hasMatch();
    };
    // \fs counts half points, so \fs30 is 15 pt and \fs16 is 8 pt.
    for (const char* slowo : {"\\b", "\\i", "\\ul", "\\uld", "\\strike", "\\super", "\\f1", "\\f2", "\\fs30", "\\fs16", "\\cf1"})
        EXPECT_TRUE(ma(style, slowo)) << slowo;
    const QByteArray akapity = Czytaj(Plik("akapity", "rtf"));
    // Indents and spacing are in twips, 15 to a pixel: \li600 is 40 px, \li150 is 10 px and \sb60
    // is 4 px.
    for (const char* slowo : {"\\qc", "\\qr", "\\qj", "\\li600", "\\li150", "\\sb60", "\\brdrt", "\\box"})
        EXPECT_TRUE(ma(akapity, slowo)) << slowo;

    EXPECT_TRUE(PoKolei(Unrtf("style"), kStyle)) << Unrtf("style").toStdString();
    EXPECT_TRUE(PoKolei(Unrtf("akapity"), kAkapity));
}

TEST_F(RtfTest, TabelaZeScaleniemIKrawedziami)
{
    const QByteArray rtf = Czytaj(Plik("tabela", "rtf"));
    // \trowd opens the definition of a row, so two rows must give two of them, and likewise two
    // row ends.
    EXPECT_EQ(rtf.count("\\trowd"), 2);
    EXPECT_EQ(rtf.count("\\row\r\n"), 2);
    EXPECT_TRUE(rtf.contains("\\brdrdot"));
    EXPECT_TRUE(rtf.contains("\\clvertalc"));
    // Row 1: the merged cell ends where the second column does; row 2 has three cells.
    const QRegularExpression komorki(QStringLiteral("\\\\cellx(\\d+)"));
    QList<int> krawedzie;
    // Collects the right edges of the cells in file order: 0 and 1 belong to the first row, 2 to 4
    // to the second. The count is asserted before the fixed positions are used.
    for (auto it = komorki.globalMatch(QString::fromLatin1(rtf)); it.hasNext();)
        krawedzie << it.next().captured(1).toInt();
    ASSERT_EQ(krawedzie.size(), 5);
    EXPECT_EQ(krawedzie.at(0), krawedzie.at(3)) << "the merged cell spans the first two columns";
    // 200 px at 15 twips each.
    EXPECT_EQ(krawedzie.at(2), 3000) << "column of 200 px";
    EXPECT_EQ(krawedzie.at(1), krawedzie.at(4));
    // The last column ends at the full text width, 10200 twips.
    EXPECT_EQ(krawedzie.at(4), 680 * 15);
    // The last cell has no right border: hidden, not drawn.
    const qsizetype ostatnia = rtf.lastIndexOf("\\cellx");
    const qsizetype poprzednia = rtf.lastIndexOf("\\cellx", ostatnia - 1);
    // The properties of a cell stand before its \cellx, so the stretch between the last two edges
    // describes the last cell and nothing else.
    EXPECT_FALSE(rtf.mid(poprzednia, ostatnia - poprzednia).contains("\\clbrdrr"));

    EXPECT_TRUE(PoKolei(Unrtf("tabela"), kKomorki)) << Unrtf("tabela").toStdString();
}

TEST_F(RtfTest, KropkowanaLiniaDoWypelnienia)
{
    const QByteArray rtf = Czytaj(Plik("wypelnienie", "rtf"));
    EXPECT_TRUE(rtf.contains("\\uld"));
    // \~ is the no-break space of RTF; one is expected for each of the 600 blanks.
    EXPECT_EQ(rtf.count("\\~"), 600) << "every blank kept, none breaking";
    EXPECT_TRUE(PoKolei(Unrtf("wypelnienie"), {QStringLiteral("Podpis:"), QStringLiteral("Koniec")}));
}

TEST_F(RtfTest, ObrazWRozmiarzeWydruku)
{
    const QByteArray rtf = Czytaj(Plik("obraz", "rtf"));
    // picw and pich give the pixels of the picture, the goal values its printed size in twips: 150
    // * 15 = 2250 and 100 * 15 = 1500.
    EXPECT_TRUE(rtf.contains("\\jpegblip\\picw300\\pich200\\picwgoal2250\\pichgoal1500"));
}

TEST_F(RtfTest, ZlamanieStrony)
{
    // \pagebb is a paragraph property, a break before the paragraph, and not a separate break
    // character between two of them.
    EXPECT_TRUE(Czytaj(Plik("strony", "rtf")).contains("\\pagebb"));
}

// LibreOffice reads every fixture: the same texts, the page break, the picture at its printed size. One
// conversion per format for all fixtures, in one test, for LibreOffice starts slowly.
TEST_F(RtfTest, LibreOfficeCzytaTeksyStronyIObraz)
{
    // "obraz" is left out of this table, as its picture is measured in the PDF further down.
    const struct {
        const char* nazwa;
        QStringList teksty;
    } teksty[] = {
        {"style", kStyle},
        {"akapity", kAkapity},
        {"tabela", kKomorki},
        {"wypelnienie", {QStringLiteral("Podpis:"), QStringLiteral("Koniec")}},
        {"polski", {kPolski, QStringLiteral("ZAŻÓŁĆ GĘŚLĄ JAŹŃ {nawias} \\ukosnik")}},
        {"strony", {QStringLiteral("Pierwsza strona"), QStringLiteral("Druga strona")}},
    };
    for (const auto& t : teksty)
        EXPECT_TRUE(PoKolei(TekstLibreOffice(t.nazwa), t.teksty)) << t.nazwa << ": " << TekstLibreOffice(t.nazwa).toStdString();
    // PoKolei would accept other text between the two words; comparing the full word list rules
    // that out.
    EXPECT_EQ(Slowa(TekstLibreOffice("wypelnienie")), (QStringList{QStringLiteral("Podpis:"), QStringLiteral("Koniec")}))
        << "the fill-in run is blanks only";

    const auto strony = [](const QString& pdf) {
        const QString info = QString::fromUtf8(wspolne::UruchomProgram(QStringLiteral("pdfinfo"), {pdf}));
        return QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1).toInt();
    };
    EXPECT_EQ(strony(PdfLibreOffice("strony")), 2);
    // The document without a break has to stay on one page, so the 2 above comes from the break
    // and not from an empty page added at the end.
    EXPECT_EQ(strony(PdfLibreOffice("polski")), 1);
    const QString druga = QString::fromUtf8(wspolne::UruchomProgram(
        QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-l"), QStringLiteral("2"),
                                      PdfLibreOffice("strony"), QStringLiteral("-")}));
    // Equality also shows that nothing of the first page moved over. simplified() removes the line
    // end and the form feed pdftotext puts after a page.
    EXPECT_EQ(druga.simplified(), QStringLiteral("Druga strona"));

    const QString lista = QString::fromUtf8(wspolne::UruchomProgram(QStringLiteral("pdfimages"),
                                                                    {QStringLiteral("-list"), PdfLibreOffice("obraz")}));
    const QStringList linie = lista.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Two heading lines and one picture. Columns 3 and 4 of the third line are width and height in
    // pixels, column 12 the horizontal resolution.
    ASSERT_EQ(linie.size(), 3) << lista.toStdString();
    const QStringList k = linie.at(2).simplified().split(QLatin1Char(' '));
    EXPECT_EQ(k.value(3), QStringLiteral("300"));
    EXPECT_EQ(k.value(4), QStringLiteral("200"));
    // 150 px at 96 dpi are 1.5625 inches, and 300 pixels spread over them give 192 per inch.
    EXPECT_NEAR(k.value(12).toDouble(), 192, 2) << "300 px printed 150 px wide at 96 dpi";
}

TEST(ZapiszRtf, NieudanyZapisZgloszonyBezPliku)
{
    QTemporaryDir tmp;
    QTextDocument d;
    F::Wyczysc(d);
    F::DodajTekst(&d, QStringLiteral("Tekst"), 0, 0);
    QString blad;
    // Neither "brak" nor "folder" exists, and the save is expected to fail rather than create
    // them.
    const QString plik = tmp.filePath(QStringLiteral("brak/folder/list.doc"));
    EXPECT_FALSE(mir::druk::ZapiszRtf(d, nullptr, 680, plik, &blad));
    // The message opens with the same words and bracketed path that ZapiszRtfIOtworz expects from
    // the form, so a change of wording touches both tests.
    EXPECT_TRUE(blad.startsWith(QStringLiteral("Nie można zapisać pliku\n[") + plik + QLatin1Char(']'))) << blad.toStdString();
    EXPECT_FALSE(QFileInfo::exists(plik));
}

}  // namespace
