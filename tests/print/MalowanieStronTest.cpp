// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
// The page painter through the printer path into a PDF printer, read back by poppler: footer positions by
// the settings, page images per page, the preview's note on a missing image, the fixed-layout painters
// and the paragraph borders our styles draw.
#include "WydrukTestPomoc.h"

#include "common/PlikiTestu.h"
#include "print/EksportPDF.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtGui/QTextBlock>
#include <QtGui/QTextLayout>

#include <map>

#include <sys/stat.h>

namespace {

using mir::druk::CelStrony;

// A word with its box in points, measured from the page's top left corner, and its page counted
// from 1. The coordinates have no defaults, so a Slowo must be filled in whole, in the order text,
// left, top, right, bottom, page, as Slowa() does.
struct Slowo {
    QString tekst;
    double x0, y0, x1, y1;
    int strona;
};

// The words of a PDF with their boxes in points, as pdftotext -bbox-layout finds them.
std::vector<Slowo> Slowa(const QString& pdf)
{
    // The final "-" sends the XHTML to standard output, so no file is left in the folder for a
    // later directory listing to pick up.
    const QString xhtml = QString::fromUtf8(wspolne::UruchomProgram(
        QStringLiteral("pdftotext"), {QStringLiteral("-bbox-layout"), pdf, QStringLiteral("-")}));
    // Groups 1 to 4 are the box and group 5 the text up to the next tag. Entities such as &amp;
    // stay as written, so a word compared with plain text should not contain such characters.
    static const QRegularExpression slowo(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    std::vector<Slowo> wynik;
    int strona = 0;
    // Whatever precedes the first page tag becomes piece 0, so the piece's index is the page
    // number: two pages give three pieces, and words are found in pieces 1 and 2.
    for (const QString& kawalek : xhtml.split(QStringLiteral("<page "))) {
        for (auto it = slowo.globalMatch(kawalek); it.hasNext();) {
            const auto m = it.next();
            wynik.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(),
                             m.captured(3).toDouble(), m.captured(4).toDouble(), strona});
        }
        ++strona;
    }
    return wynik;
}

// Images per page, as pdfimages -list counts them.
std::map<int, int> ObrazyNaStronach(const QString& pdf)
{
    // The first two lines of the listing are the column titles and a dashed rule, hence the
    // mid(2).
    const QStringList linie = QString::fromUtf8(wspolne::UruchomProgram(QStringLiteral("pdfimages"),
                                                                        {QStringLiteral("-list"), pdf}))
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                  .mid(2);
    std::map<int, int> wynik;
    // The first column is the page number. A page without images gets no entry at all, which is
    // why callers ask count() before at().
    for (const QString& l : linie)
        ++wynik[l.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(0).toInt()];
    return wynik;
}

// Fixture that renders the form in two ways: Drukuj() goes through the printer path to a PDF,
// which the poppler tools then read, while Namaluj() calls the page painter straight on an image,
// where preview and printer output can be compared.
class MalowanieStron : public pomoc::FormaNaFolderach {
protected:
    QString Plik(const QString& nazwa) { return mir::DolaczDoFolderu(FolderProgramu(), nazwa); }

    // The form's document through the printer path into a PDF file.
    QString Drukuj(const QString& nazwa)
    {
        // Pages are divided anew before each print, since the tests change modes, settings and
        // footer between prints. They also read forma->LiczbaStron afterwards, relying on this
        // call.
        forma->Paginuj();
        return pomoc::NaDrukarce(*forma, Plik(nazwa));
    }

    // Page `strona` painted as the preview or the printer paints it, at 96 dpi.
    QImage Namaluj(int strona, CelStrony cel)
    {
        // The image is as large as the page in layout pixels, so a position in mm times 96 / 25.4
        // is a pixel position in it.
        QImage obraz(mir::druk::RozmiarStronyPx(forma->Strona).toSize(), QImage::Format_RGB32);
        // Qt keeps resolution in dots per metre: 96 / 0.0254 = 3779.5, rounded to 3780. It is set
        // before the painter opens on the image and before the scaling is worked out from it.
        obraz.setDotsPerMeterX(qRound(96 / 0.0254));
        obraz.setDotsPerMeterY(qRound(96 / 0.0254));
        // A new QImage holds undefined pixels. Without the white fill the counts of dark and red
        // pixels would mean nothing.
        obraz.fill(Qt::white);
        QPainter p(&obraz);
        mir::druk::SkalujDoUkladu(p, obraz);
        mir::druk::MalujStrone(p, mir::druk::DokumentFormy(*forma), forma->UkladWydruku, strona, cel);
        // The painter must let go of the image before it is returned.
        p.end();
        return obraz;
    }

    // A document of `stron` empty pages, as the builders over page images make it.
    void PusteStrony(int stron)
    {
        // Each pass asks for a break before the next paragraph and then adds an empty one, so
        // `stron` passes give `stron` pages; the break before the first paragraph adds no blank
        // page. Formatting comes last, once all the paragraphs exist. The tests switch their form
        // mode on after this call.
        forma->WyczyscDokument();
        forma->DodajNaglowek(true, QString(), QString(), true);
        for (int i = 0; i < stron; ++i) {
            TFormCreateWydruk::ZlamStronePrzedNastepnym(forma->RichViewEdit1);
            TFormCreateWydruk::DodajTekst(&forma->RichViewEdit1, QString(), 12, 1);
        }
        TFormCreateWydruk::Formatuj(forma->RichViewEdit1, forma->SzerokoscTekstu());
    }
};

// A4 in points. With kPt = 2.835 points to a millimetre, the left edge is at 56.7, the right one
// at 566.9 and the top of the footer at 785.2, counted from the top of the page.
constexpr double kA4X = 595.28, kA4Y = 841.89;
constexpr double kPt = 72 / 25.4;
constexpr double kLewa = 20 * kPt, kPrawa = kA4X - 10 * kPt, kGoraStopki = kA4Y - 20 * kPt;

// Counts the pixels of one row darker than mid grey, so faint antialiasing is left out. The row
// must lie inside the image.
int CiemneWWierszu(const QImage& obraz, int y)
{
    int ciemne = 0;
    for (int x = 0; x < obraz.width(); ++x)
        ciemne += qGray(obraz.pixel(x, y)) < 128;
    return ciemne;
}

// Prints a short and a long footer line at each position, with and without page numbers. The short
// line shows the alignment, and the long one shows whether the text was kept out of the numbers'
// place.
TEST_F(MalowanieStron, StopkaWedlugPozycjiINumerow)
{
    const QString krotka = QStringLiteral("Krótka stopka");
    // Long enough to reach the page numbers' place when given the whole width.
    const QString dluga = QStringLiteral("Dluga linia stopki gabinetu oraz adres telefon i poczta elektroniczna "
                                         "ktora zajmuje cala szerokosc strony az do numerow stron");
    QFont czcionka = mir::druk::StylTekstu(0).font();
    czcionka.setPointSizeF(9);
    // The right limit of text that leaves room for the page numbers: the right margin less the
    // width of the unfilled number template in the 9 point footer font. The factor 0.75 turns
    // layout pixels at 96 dpi into points.
    const double wezszy =
        kPrawa - QFontMetricsF(czcionka, mir::druk::UrzadzenieUkladu())
                         .horizontalAdvance(QStringLiteral("      -- Strona %d z %d --")) * 0.75;

    // WezszyLewo is text set left and ending before the page numbers. Brak means no footer text,
    // though the numbers may still be printed.
    enum Ulozenie { Lewo, Srodek, Prawo, WezszyLewo, Brak };
    struct Przypadek {
        int pozycja;
        bool numery;
        Ulozenie ulozenie;
    };
    // Page numbers turn centred and right-aligned text into narrowed text on the left. Position 0
    // keeps the full width even with numbers, and position 5 drops the text but not the numbers.
    const Przypadek przypadki[] = {
        {0, false, Lewo},  {0, true, Lewo},        {1, false, Srodek}, {1, true, WezszyLewo},
        {2, false, Prawo}, {2, true, WezszyLewo},  {5, false, Brak},   {5, true, Brak},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(testing::Message() << "PozycjaStopka " << p.pozycja << " numbers " << p.numery);
        Ust.PozycjaStopka = p.pozycja;
        Ust.NumerStronyStopka = p.numery;
        pomoc::ZbudujDokument(*forma, 3, false);
        forma->ListaStopka = QStringList{krotka, dluga};
        const QString plik = Drukuj(QStringLiteral("stopka.pdf"));
        const auto slowa = Slowa(plik);

        std::vector<Slowo> pierwsza, druga, numery;
        for (const Slowo& s : slowa) {
            // Words above the footer area belong to the document's body.
            if (s.y0 < kGoraStopki)
                continue;
            // Words are sorted by their text alone, so the two lines and the page number must
            // share no word. The long line has "strony" and "stron" but neither "Strona" nor "z";
            // adding one of these would take it away from the numbers.
            if (krotka.split(QLatin1Char(' ')).contains(s.tekst))
                pierwsza.push_back(s);
            else if (dluga.split(QLatin1Char(' ')).contains(s.tekst))
                druga.push_back(s);
            else
                numery.push_back(s);
        }
        if (p.ulozenie == Brak) {
            EXPECT_TRUE(pierwsza.empty() && druga.empty());
        } else {
            // Exactly two words, "Krótka" and "stopka", so the first one's left side and the last
            // one's right side are the ends of the line.
            ASSERT_EQ(pierwsza.size(), 2u);
            const double x0 = pierwsza.front().x0, x1 = pierwsza.back().x1;
            switch (p.ulozenie) {
            case Lewo:
            case WezszyLewo:
                EXPECT_NEAR(x0, kLewa, 1.5);
                break;
            case Srodek:
                EXPECT_NEAR((x0 + x1) / 2, (kLewa + kPrawa) / 2, 1.5);
                break;
            case Prawo:
                EXPECT_NEAR(x1, kPrawa, 1.5);
                break;
            default:
                break;
            }
            // The furthest right edge of the long line decides whether it was narrowed. Its words
            // are looked through one by one, so their order does not matter.
            double najdalej = 0;
            for (const Slowo& s : druga)
                najdalej = std::max(najdalej, s.x1);
            // The long line must pass the limit wherever it is not narrowed; otherwise a line that
            // is merely too short would satisfy the narrowed cases as well.
            if (p.ulozenie == WezszyLewo)
                EXPECT_LE(najdalej, wezszy + 0.5);
            else
                EXPECT_GT(najdalej, wezszy + 0.5);
        }
        if (p.numery) {
            ASSERT_FALSE(numery.empty());
            QStringList tekst;
            double prawy = 0;
            for (const Slowo& s : numery) {
                tekst << s.tekst;
                prawy = std::max(prawy, s.x1);
            }
            // The three-paragraph document fits on one page, hence 1 of 1. The dashes around the
            // number are among the collected words, so the text is searched for and not compared
            // whole.
            EXPECT_TRUE(tekst.join(QLatin1Char(' ')).contains(QStringLiteral("Strona 1 z 1")))
                << tekst.join(QLatin1Char(' ')).toStdString();
            // The numbers end at the right margin whatever the position of the text, even where
            // there is none.
            EXPECT_NEAR(prawy, kPrawa, 1.5);
        } else {
            EXPECT_TRUE(numery.empty());
        }
        // The text starts at the top of the footer area.
        for (const auto* linia : {&pierwsza, &numery})
            if (!linia->empty())
                EXPECT_NEAR(linia->front().y0, kGoraStopki, 4);
    }
}

// The rule above the footer is drawn when there is text or a page number below it, and left out
// when there is neither.
TEST_F(MalowanieStron, LiniaStopkiTylkoGdyJestCoPokazac)
{
    struct Przypadek {
        bool tekst;
        bool numery;
        bool linia;
    };
    const Przypadek przypadki[] = {{false, false, false}, {true, false, true}, {false, true, true}, {true, true, true}};
    // The footer's top as a pixel row at 96 dpi: 785.2 * 96 / 72 is about 1047.
    const int y = qRound(kGoraStopki * 96 / 72);
    for (const auto& p : przypadki) {
        SCOPED_TRACE(testing::Message() << "text " << p.tekst << " numbers " << p.numery);
        Ust.PozycjaStopka = 1;
        Ust.NumerStronyStopka = p.numery;
        pomoc::ZbudujDokument(*forma, 3, false);
        forma->ListaStopka = p.tekst ? QStringList{QStringLiteral("Stopka")} : QStringList{};
        const QImage strona = pomoc::StronaJakoObraz(Drukuj(QStringLiteral("linia.pdf")), 1);
        ASSERT_FALSE(strona.isNull());
        int najwiecej = 0;
        // The rule may fall a row or two off through rounding and its own thickness, so the
        // darkest of five rows counts.
        for (int dy = -2; dy <= 2; ++dy)
            najwiecej = std::max(najwiecej, CiemneWWierszu(strona, y + dy));
        // The text width is about 680 pixels, and 95% of it must be dark in a single row. Letters
        // leave gaps, so only an unbroken rule gets that far.
        const double szerokosc = (kPrawa - kLewa) * 96 / 72;
        if (p.linia)
            EXPECT_GT(najwiecej, szerokosc * 0.95);
        else
            EXPECT_EQ(najwiecej, 0);
    }
}

// Gives every form picture a flat colour, so the colour of a printed page tells which file was
// drawn on it.
TEST_F(MalowanieStron, ObrazyStronWedlugTrybu)
{
    // Seven colours serve eleven files, so some repeat: n9_page1 and zlecenie_page2 are both the
    // first one. Within a single mode the colours still differ, and a new file must keep it so.
    const QColor kolory[] = {QColor(220, 30, 30),  QColor(30, 180, 40),  QColor(30, 40, 220), QColor(230, 220, 30),
                             QColor(200, 40, 200), QColor(40, 200, 210), QColor(120, 70, 20)};
    const char* const pliki[] = {"n9_page1.jpeg",       "n9_page2.jpeg",       "n14_page1.jpeg",
                                 "n14_page2.jpeg",      "zl_page1.jpeg",       "zl_page2.jpeg",
                                 "zlecenie_page1.jpeg", "zlecenie_page2.jpeg", "zlecenie_page3.jpeg",
                                 "zlecenie_page4.jpeg", "zlecenie_page5.jpeg"};
    std::map<QString, QColor> kolorPliku;
    for (size_t i = 0; i < std::size(pliki); ++i) {
        kolorPliku[QString::fromLatin1(pliki[i])] = kolory[i % std::size(kolory)];
        pomoc::ZapiszObrazKoloru(Plik(QString::fromLatin1(pliki[i])), kolory[i % std::size(kolory)]);
    }
    struct Przypadek {
        const char* opis;
        int stron;
        std::function<void(TFormCreateWydruk&)> tryb;
        std::vector<const char*> oczekiwane;
    };
    // Pages beyond the last picture start again from the first: page 3 of N-9 takes picture 1, and
    // so does page 6 of the devices order, which has five. With both the order and the disability
    // flags set, the zl_ pictures win.
    const Przypadek przypadki[] = {
        {"N-9", 3, [](TFormCreateWydruk& f) { f.TrybZaswiadczeniaN9N14 = f.WzorN9 = true; },
         {"n9_page1.jpeg", "n9_page2.jpeg", "n9_page1.jpeg"}},
        {"N-14", 2, [](TFormCreateWydruk& f) { f.TrybZaswiadczeniaN9N14 = true; }, {"n14_page1.jpeg", "n14_page2.jpeg"}},
        {"devices order", 6, [](TFormCreateWydruk& f) { f.TrybZleceniaWyrobow = true; },
         {"zlecenie_page1.jpeg", "zlecenie_page2.jpeg", "zlecenie_page3.jpeg", "zlecenie_page4.jpeg",
          "zlecenie_page5.jpeg", "zlecenie_page1.jpeg"}},
        {"disability and order", 2,
         [](TFormCreateWydruk& f) { f.TrybZleceniaWyrobow = f.TrybZaswiadczeniaNiepelnosprawnosc = true; },
         {"zl_page1.jpeg", "zl_page2.jpeg"}},
    };
    Ust.NumerStronyStopka = true;
    forma->ListaStopka = QStringList{QStringLiteral("Stopka nie na formularzu")};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // One form serves all the cases, so the flags of the previous case are cleared first.
        // WzorN9 left on, for instance, would turn the N-14 case into N-9.
        forma->TrybZaswiadczeniaN9N14 = forma->WzorN9 = forma->TrybZleceniaWyrobow = false;
        forma->TrybZaswiadczeniaNiepelnosprawnosc = false;
        PusteStrony(p.stron);
        p.tryb(*forma);
        const QString pdf = Drukuj(QStringLiteral("obrazy.pdf"));
        // Checked before the loop because the expected pictures are listed for exactly this many
        // pages.
        ASSERT_EQ(forma->LiczbaStron, p.stron);
        const auto obrazy = ObrazyNaStronach(pdf);
        for (int s = 1; s <= p.stron; ++s) {
            SCOPED_TRACE(s);
            // Exactly one image: zero would be a missing background, two a background drawn twice.
            EXPECT_EQ(obrazy.count(s) ? obrazy.at(s) : 0, 1);
            const QImage strona = pomoc::StronaJakoObraz(pdf, s, 24);
            const QColor oczekiwany = kolorPliku.at(QString::fromLatin1(p.oczekiwane[s - 1]));
            // The image covers the sheet: its corners and middle.
            for (const QPoint punkt : {QPoint(1, 1), QPoint(strona.width() / 2, strona.height() / 2),
                                       QPoint(strona.width() - 2, strona.height() - 2)})
                EXPECT_TRUE(pomoc::BliskiKolor(strona.pixel(punkt), oczekiwany))
                    << punkt.x() << "," << punkt.y() << " " << QColor(strona.pixel(punkt)).name().toStdString();
        }
        // No footer over a form.
        EXPECT_FALSE(pomoc::StronyTekstu(pdf).join(QString()).contains(QStringLiteral("Strona")));

        // The PDF copy shows the same images.
        const QString kopia = ZapiszPodgladJakoPDF(mir::druk::DokumentFormy(*forma), Plik(QStringLiteral("kopia.pdf")), false);
        ASSERT_FALSE(kopia.isEmpty());
        const auto obrazyKopii = ObrazyNaStronach(kopia);
        for (int s = 1; s <= p.stron; ++s)
            EXPECT_TRUE(pomoc::BliskiKolor(pomoc::StronaJakoObraz(kopia, s, 24).pixel(10, 10),
                                           kolorPliku.at(QString::fromLatin1(p.oczekiwane[s - 1]))));
        // The map has one key for each page with an image, so its size counts pages, not images.
        EXPECT_EQ(static_cast<int>(obrazyKopii.size()), p.stron);
    }
}

// A missing page picture leaves the sheet white. The preview says so in red, while paper and PDF
// carry no such note.
TEST_F(MalowanieStron, BrakujacyObrazBialaStronaZUwagaTylkoWPodgladzie)
{
    // Only the first N-14 picture is written, so page 1 is the control and page 2 the one with its
    // picture missing.
    pomoc::ZapiszObrazKoloru(Plik(QStringLiteral("n14_page1.jpeg")), QColor(30, 40, 220));
    PusteStrony(2);
    forma->TrybZaswiadczeniaN9N14 = true;
    ASSERT_EQ(forma->Paginuj(), 2);
    EXPECT_EQ(mir::druk::BrakujaceObrazyStron(mir::druk::DokumentFormy(*forma), 2),
              QStringList{QStringLiteral("n14_page2.jpeg")});

    // Counts clearly red pixels. White fails on green and blue, black and grey fail on one side or
    // the other, so only the note's colour is counted.
    auto czerwone = [](const QImage& obraz) {
        int n = 0;
        for (int y = 0; y < obraz.height(); ++y)
            for (int x = 0; x < obraz.width(); ++x) {
                const QRgb c = obraz.pixel(x, y);
                n += qRed(c) > 100 && qGreen(c) < 90 && qBlue(c) < 90;
            }
        return n;
    };
    const QImage podglad = Namaluj(2, CelStrony::Podglad);
    const QImage wydruk = Namaluj(2, CelStrony::Drukarka);
    EXPECT_GT(czerwone(podglad), 50);
    EXPECT_EQ(czerwone(wydruk), 0);
    // Every seventh row is enough to meet a line of text of ordinary height, and spares reading
    // the whole sheet.
    for (int y = 0; y < wydruk.height(); y += 7)
        ASSERT_EQ(CiemneWWierszu(wydruk, y), 0) << "row " << y;

    const QString pdf = Drukuj(QStringLiteral("brak.pdf"));
    const auto obrazy = ObrazyNaStronach(pdf);
    EXPECT_EQ(obrazy.count(1) ? obrazy.at(1) : 0, 1);
    EXPECT_EQ(obrazy.count(2), 0u);
    EXPECT_FALSE(pomoc::StronyTekstu(pdf).join(QString()).contains(QStringLiteral("Brak obrazu")));
    // The PDF copy saved from the preview follows the printer here, not the screen.
    const QString kopia = ZapiszPodgladJakoPDF(mir::druk::DokumentFormy(*forma), Plik(QStringLiteral("k.pdf")), false);
    EXPECT_FALSE(pomoc::StronyTekstu(kopia).join(QString()).contains(QStringLiteral("Brak obrazu")));
}

// An outside PDF is turned into page pictures kept in a folder of their own, which is closed to
// other users and goes away with the document.
TEST_F(MalowanieStron, ZewnetrznyPdfWPrywatnymFolderze)
{
    // Three pages of distinct colours, made by Qt's own writer.
    const QString zrodlo = Plik(QStringLiteral("wzor formularza.pdf"));
    const QColor kolory[] = {QColor(240, 140, 20), QColor(120, 30, 160), QColor(20, 140, 120)};
    {
        // The writer completes the file only when it is destroyed. The inner block ends the
        // painter first and then the writer, so the PDF is whole before the form opens it.
        QPdfWriter w(zrodlo);
        w.setPageSize(QPageSize(QPageSize::A4));
        w.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p(&w);
        for (int i = 0; i < 3; ++i) {
            // The writer starts with a page already open, so a new one is asked for only from the
            // second colour on.
            if (i)
                w.newPage();
            p.fillRect(QRect(QPoint(0, 0), QSize(w.width(), w.height())), kolory[i]);
        }
    }
    // Taken after the source is written and before the form works on it, so any difference later
    // comes from the form.
    const QStringList przed = QDir(FolderProgramu()).entryList(QDir::Files);

    ASSERT_TRUE(forma->PrzygotujWydrukPDF(QStringLiteral("Formularz"), zrodlo));
    EXPECT_TRUE(forma->TrybPlikuPDF);
    EXPECT_EQ(forma->TytulDokumentu, QStringLiteral("Formularz"));
    EXPECT_EQ(forma->PlikPDFZewnetrzny, zrodlo);
    ASSERT_EQ(forma->ListaObrazowStron.size(), 3);
    const QString folder = QFileInfo(forma->ListaObrazowStron.first()).absolutePath();
    EXPECT_NE(folder, QFileInfo(zrodlo).absolutePath());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
    // The mask keeps only the permission bits: 0700 lets the owner in and nobody else.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // The pictures are named after the source file and numbered from 1: "wzor formularza_1.jpeg"
    // comes first in the list.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(QFileInfo(forma->ListaObrazowStron.at(i)).fileName(),
                  QStringLiteral("wzor formularza_%1.jpeg").arg(i + 1));
    EXPECT_EQ(QDir(FolderProgramu()).entryList(QDir::Files), przed) << "nothing beside the user's file";

    const QString pdf = Drukuj(QStringLiteral("zewnetrzny.pdf"));
    ASSERT_EQ(forma->LiczbaStron, 3);
    const auto obrazy = ObrazyNaStronach(pdf);
    for (int s = 1; s <= 3; ++s) {
        EXPECT_EQ(obrazy.count(s) ? obrazy.at(s) : 0, 1);
        EXPECT_TRUE(pomoc::BliskiKolor(pomoc::StronaJakoObraz(pdf, s, 24).pixel(30, 30), kolory[s - 1]));
    }

    // The next build removes the pictures; a damaged file gives an empty document.
    forma->WyczyscDokument();
    EXPECT_FALSE(QFileInfo::exists(folder));
    // Fills the form first, so the zero pages after the failed call show that it emptied the
    // document and did not merely find it empty.
    pomoc::ZbudujDokument(*forma, 3);
    wspolne::Zapisz(Plik(QStringLiteral("zly.pdf")), "%PDF-1.4 nothing");
    EXPECT_FALSE(forma->PrzygotujWydrukPDF(QStringLiteral("Zły"), Plik(QStringLiteral("zly.pdf"))));
    EXPECT_EQ(forma->Paginuj(), 0);
    EXPECT_TRUE(forma->ListaObrazowStron.isEmpty());
}

// A painter registered for a kind of print draws the whole page itself, in millimetres, and no
// footer is added although text and numbers are set.
TEST_F(MalowanieStron, UkladStalyRysujeWMilimetrachBezStopki)
{
    std::vector<int> strony;
    // The callback holds a reference to the local vector `strony`, so it must be unregistered
    // before the test returns; the last line does that. Until then it records which pages it was
    // called for.
    mir::druk::ZarejestrujUkladStaly(1, [&](QPainter& mm, int strona) {
        strony.push_back(strona);
        mm.fillRect(QRectF(10, 10, 20, 20), Qt::black);
    });
    Ust.NumerStronyStopka = true;
    forma->ListaStopka = QStringList{QStringLiteral("Stopka")};
    PusteStrony(2);
    forma->TrybRecepty = true;
    struct Przypadek {
        int rodzaj;
        bool rysuje;
    };
    // Kind 1 has the painter registered above. Kind 3 has none here, and its pages must stay blank
    // without the callback being called.
    for (const Przypadek p : {Przypadek{1, true}, Przypadek{3, false}}) {
        SCOPED_TRACE(p.rodzaj);
        forma->RodzajDruku = p.rodzaj;
        strony.clear();
        ASSERT_EQ(forma->Paginuj(), 2);
        for (int s = 1; s <= 2; ++s) {
            const QImage obraz = Namaluj(s, CelStrony::Podglad);
            // At 3.78 pixels to a millimetre, the point at 20 mm is pixel 76, inside the black
            // square from 10 to 30 mm, and 35 mm is pixel 132, to the right of it. A painter left
            // in pixels would miss the first point.
            const double px = 96 / 25.4;
            EXPECT_EQ(qGray(obraz.pixel(qRound(20 * px), qRound(20 * px))) < 60, p.rysuje);
            EXPECT_EQ(qGray(obraz.pixel(qRound(35 * px), qRound(20 * px))), 255);
            for (int y = qRound(kGoraStopki * 96 / 72) - 2; y < obraz.height(); ++y)
                ASSERT_EQ(CiemneWWierszu(obraz, y), 0) << "footer drawn at row " << y;
        }
        // Each page is painted once and in order; a second call for a page would show as a
        // repeated number.
        const std::vector<int> oczekiwane = p.rysuje ? std::vector<int>{1, 2} : std::vector<int>{};
        EXPECT_EQ(strony, oczekiwane);
    }
    // Registering an empty function removes the painter, so later tests do not call into a vector
    // that is gone.
    mir::druk::ZarejestrujUkladStaly(1, {});
}

// Styles 12, 13 and 5 draw a line above the paragraph only, 16 draws one below as well, and 0 is
// the control without borders.
TEST_F(MalowanieStron, KrawedzieAkapitow)
{
    struct Przypadek {
        int styl;
        bool ramka;
    };
    for (const Przypadek p : {Przypadek{12, false}, Przypadek{13, false}, Przypadek{5, false}, Przypadek{16, true},
                              Przypadek{0, false}}) {
        SCOPED_TRACE(p.styl);
        forma->WyczyscDokument();
        forma->DodajNaglowek(true, QString(), QString(), true);
        TFormCreateWydruk::DodajTekst(&forma->RichViewEdit1, QStringLiteral("Pierwszy"), 0, 0);
        TFormCreateWydruk::DodajTekst(&forma->RichViewEdit1, QStringLiteral("Akapit z krawędzią"), 0, p.styl);
        TFormCreateWydruk::Formatuj(forma->RichViewEdit1, forma->SzerokoscTekstu());
        ASSERT_EQ(forma->Paginuj(), 1);
        // The document may end with an empty paragraph. In that case the one before it is taken,
        // and the check of its text confirms the choice.
        const QTextBlock b = forma->RichViewEdit1.lastBlock().previous().isValid()
                                 && forma->RichViewEdit1.lastBlock().text().isEmpty()
                                 ? forma->RichViewEdit1.lastBlock().previous()
                                 : forma->RichViewEdit1.lastBlock();
        ASSERT_EQ(b.text(), QStringLiteral("Akapit z krawędzią"));
        const QRectF r = forma->RichViewEdit1.documentLayout()->blockBoundingRect(b);
        // The height of the first text line on the page: 5 mm down to where the document starts,
        // then the paragraph's top within the document, then the line's offset within the
        // paragraph.
        const double gora = mir::druk::PikseleZMilimetrow(5) + r.top() + b.layout()->lineAt(0).y();
        const double dol = gora + b.layout()->lineAt(0).height();
        const QImage obraz = Namaluj(1, CelStrony::Drukarka);
        // A border has to darken nine tenths of the text width in one row, which the few words of
        // the paragraph cannot do.
        const int szeroko = static_cast<int>(forma->SzerokoscTekstu() * 0.9);
        // A line across the text width just above the text.
        int powyzej = 0;
        // Looks at the nine rows ending at the top of the text line. The border's exact distance
        // is left open, but it must lie within 8 pixels.
        for (int y = static_cast<int>(gora) - 8; y <= static_cast<int>(gora); ++y)
            powyzej = std::max(powyzej, CiemneWWierszu(obraz, y));
        // Compares both ways: a missing border fails the styles that have one, and a stray one
        // fails style 0.
        EXPECT_EQ(powyzej > szeroko, p.styl != 0) << powyzej;
        int ponizej = 0;
        // The seven rows just under the text line. The search starts one row lower, so the line's
        // own last row is not counted.
        for (int y = static_cast<int>(dol) + 1; y < static_cast<int>(dol) + 8; ++y)
            ponizej = std::max(ponizej, CiemneWWierszu(obraz, y));
        EXPECT_EQ(ponizej > szeroko, p.ramka) << ponizej;
    }
}

// Preparing the prescriptions summary clears the body, the header and the form modes left by an
// earlier document.
TEST_F(MalowanieStron, ZestawienieReceptOprozniaDokument)
{
    pomoc::ZbudujDokument(*forma, 10);
    forma->TrybZaswiadczeniaN9N14 = forma->TrybRecepty = true;
    // Shows that there were pages to lose, so the zero at the end is the work of the call under
    // test.
    ASSERT_GT(forma->Paginuj(), 0);
    forma->PrzygotujZestawienieRecept(QDate(2026, 1, 1), QDate(2026, 1, 31), 0, 0, true, QStringLiteral("1"), -1);
    EXPECT_TRUE(mir::druk::DokumentPusty(forma->RichViewEdit1));
    EXPECT_TRUE(mir::druk::DokumentPusty(forma->RichViewEditHeader));
    EXPECT_FALSE(forma->TrybZaswiadczeniaN9N14 || forma->TrybRecepty);
    EXPECT_EQ(forma->Paginuj(), 0);
}

}  // namespace
