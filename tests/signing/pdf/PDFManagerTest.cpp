// The page writer's PDFs, read back by software we did not write: qpdf (structure, encryption), pdfinfo
// (page size), pdffonts (embedded subsets), pdftotext (text and word boxes), pdfimages (logos) and pdftoppm
// (colours).
#include "common/PlikiTestu.h"
#include "common/UruchomProgram.h"
#include "common/ZapisKomunikatow.h"
#include "data/util/ZapisPliku.h"
#include "signing/PDFManager.h"
#include "signing/Unitpdfcreateankieta.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QMap>
#include <QtCore/QRandomGenerator>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

const QString kTahoma = QStringLiteral("Tahoma");
const QString NB = QString(QChar(0x00A0));

struct Slowo {
    QString tekst;
    QRectF pudelko;  // points, origin top left
};

// Lines of page `strona` as pdftotext -bbox-layout groups them, each with its words.
struct Linia {
    QRectF pudelko;
    std::vector<Slowo> slowa;
    QString Tekst() const
    {
        QStringList t;
        for (const Slowo& s : slowa)
            t << s.tekst;
        return t.join(QLatin1Char(' '));
    }
};

std::vector<Linia> Linie(const QString& pdf, int strona)
{
    const QString nr = QString::number(strona);
    const QString html = QString::fromUtf8(wspolne::UruchomProgram(
        QStringLiteral("pdftotext"),
        {QStringLiteral("-bbox-layout"), QStringLiteral("-f"), nr, QStringLiteral("-l"), nr, pdf, QStringLiteral("-")}));
    static const QRegularExpression re(QStringLiteral(
        R"re(<(line|word) xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*))re"));
    std::vector<Linia> wynik;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        const QRectF r(QPointF(m.captured(2).toDouble(), m.captured(3).toDouble()),
                       QPointF(m.captured(4).toDouble(), m.captured(5).toDouble()));
        if (m.captured(1) == QLatin1String("line"))
            wynik.push_back({r, {}});
        else if (!wynik.empty())
            wynik.back().slowa.push_back({m.captured(6), r});
    }
    return wynik;
}

const Linia* ZnajdzLinie(const std::vector<Linia>& linie, const QString& poczatek)
{
    for (const Linia& l : linie)
        if (l.Tekst().startsWith(poczatek))
            return &l;
    return nullptr;
}

QString Tekst(const QString& pdf, const QStringList& opcje = {})
{
    return QString::fromUtf8(
        wspolne::UruchomProgram(QStringLiteral("pdftotext"), opcje + QStringList{pdf, QStringLiteral("-")}));
}

// A writer with the settings every document of the layout starts from.
struct Pisarz : PDFManager {
    wspolne::ZapisKomunikatow komunikaty;
    Pisarz()
    {
        Komunikaty = &komunikaty;
        UstawSkale(1);
    }
};

class PdfTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    QString Plik(const QString& nazwa) const { return folder.filePath(nazwa); }
    void TearDown() override { mir::UstawHakPrzedZamiana({}); }
};

TEST_F(PdfTest, StronaCzcionkiIPolskieLiteryZZewnatrz)
{
    Pisarz m;
    m.Inicjuj(false);
    const QString polski = QStringLiteral("Zażółć gęślą jaźń 10") + NB + QStringLiteral("mg – dawka");
    m.RysujTekst(-1, polski, 0, 50, 100, kTahoma, 12, 450, 10000, false, 1, false);
    m.RysujTekst(-1, QStringLiteral("Pogrubiony ŁÓDŹ"), 0, 50, 200, kTahoma, 12, 450, 10000, true, 1, false);
    const QString pdf = Plik(QStringLiteral("czcionki.pdf"));
    ASSERT_TRUE(m.ZapiszIZwolnij(pdf, QString()));

    bool ok = false;
    const QString sprawdzenie = QString::fromUtf8(wspolne::UruchomProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}, {}, &ok));
    EXPECT_TRUE(ok);
    EXPECT_TRUE(sprawdzenie.contains(QStringLiteral("No syntax or stream encoding errors"))) << sprawdzenie.toStdString();

    const QString info = QString::fromUtf8(wspolne::UruchomProgram(QStringLiteral("pdfinfo"), {pdf}));
    EXPECT_TRUE(info.contains(QStringLiteral("595.276 x 841.89 pts (A4)"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));

    // name, type, encoding, emb, sub, uni: both faces as Identity-H subsets with a ToUnicode map.
    const QStringList czcionki =
        QString::fromUtf8(wspolne::UruchomProgram(QStringLiteral("pdffonts"), {pdf})).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    ASSERT_EQ(czcionki.size(), 2) << czcionki.join(QLatin1Char('\n')).toStdString();
    QStringList nazwy;
    for (const QString& wiersz : czcionki) {
        static const QRegularExpression re(
            QStringLiteral(R"(^([A-Z]{6})\+(\S+)\s+CID TrueType\s+Identity-H\s+yes\s+yes\s+yes\s)"));
        const auto dopasowanie = re.match(wiersz);
        ASSERT_TRUE(dopasowanie.hasMatch()) << wiersz.toStdString();
        nazwy << dopasowanie.captured(2);
    }
    nazwy.sort();
    EXPECT_TRUE(nazwy.at(0).endsWith(QStringLiteral("Tahoma"))) << nazwy.join(',').toStdString();
    EXPECT_TRUE(nazwy.at(1).endsWith(QStringLiteral("TahomaBold"))) << nazwy.join(',').toStdString();

    const QString tekst = Tekst(pdf);
    EXPECT_TRUE(tekst.contains(polski)) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("Pogrubiony ŁÓDŹ")));
}

// The height a caller measures before asking for room is the height drawn, over texts that wrap at
// blanks, keep no-break spaces together, keep line breaks and cut words wider than the box.
TEST_F(PdfTest, ZmierzonaWysokoscRownaNarysowanej)
{
    const struct {
        QString tekst;
        double szerokosc, rozmiar;
        int linie;  // as read back; -1: whatever the measure says
    } przypadki[] = {
        {QStringLiteral("Krótki"), 300, 10, 1},
        {QString(), 300, 10, 0},  // one blank line, which reads back as nothing
        {QStringLiteral("jeden\ndwa\r\ntrzy\rcztery"), 300, 10, 4},
        {QStringLiteral("Pacjent wyraża zgodę na wykonanie zabiegu oraz na przetwarzanie danych osobowych w celach "
                        "leczniczych, zgodnie z obowiązującymi przepisami prawa."),
         200, 11, -1},
        {QStringLiteral("aaaa bbbb") + NB + QStringLiteral("cccc"), 70, 12, 2},
        {QStringLiteral("abc de"), 0, 12, 5},  // a box of width 0: a character a line
        {QStringLiteral("Superkalifragilistyczniedługiesłowo"), 60, 12, -1},
        {QStringLiteral("Tekst  z  podwójnymi   odstępami i pustą\n\nlinią"), 120, 9, -1},
        {QStringLiteral("Duży napis na całą szerokość strony"), 500, 30, 1},
    };
    Pisarz m;
    m.PokazStopke = false;
    m.Inicjuj(false);
    double y = 40;
    std::vector<std::pair<double, double>> bloki;  // y and height of each case
    for (const auto& p : przypadki) {
        int n = 0;
        const double zmierzona = m.WysokoscTekstuZawijanego(-1, p.tekst, p.szerokosc, kTahoma, p.rozmiar, false, n);
        const double narysowana =
            m.RysujTekst(-1, p.tekst, 0, 40, y, kTahoma, p.rozmiar, p.szerokosc, 10000, false, 1, false);
        EXPECT_GE(n, 1) << p.tekst.toStdString();
        EXPECT_DOUBLE_EQ(zmierzona, narysowana) << p.tekst.toStdString();
        EXPECT_DOUBLE_EQ(zmierzona, n * m.WysokoscTekstu(m.Czcionki.value(kTahoma), p.rozmiar));
        bloki.emplace_back(y, zmierzona);
        y += zmierzona + 10;
    }
    const QString pdf = Plik(QStringLiteral("zawijanie.pdf"));
    ASSERT_TRUE(m.ZapiszIZwolnij(pdf, QString()));
    const std::vector<Linia> linie = Linie(pdf, 1);
    for (size_t i = 0; i < std::size(przypadki); ++i) {
        const auto& p = przypadki[i];
        int wBloku = 0;
        QStringList tresc;
        for (const Linia& l : linie) {
            if (l.pudelko.top() < bloki[i].first - 0.5 || l.pudelko.top() >= bloki[i].first + bloki[i].second)
                continue;
            ++wBloku;
            tresc << l.Tekst();
            // Nothing drawn past the box, except a single character wider than the box itself.
            if (l.Tekst().size() > 1) {
                EXPECT_LE(l.pudelko.right(), 40 + std::max(p.szerokosc, 0.0) + 0.5) << l.Tekst().toStdString();
            }
            EXPECT_LE(l.pudelko.bottom(), bloki[i].first + bloki[i].second + 0.5);
        }
        int n = 0;
        Pisarz miara;
        miara.Inicjuj(false);
        miara.WysokoscTekstuZawijanego(-1, p.tekst, p.szerokosc, kTahoma, p.rozmiar, false, n);
        const int pusteLinie = int(p.tekst.count(QStringLiteral("\n\n")));
        EXPECT_EQ(wBloku, p.linie >= 0 ? p.linie : n - pusteLinie) << p.tekst.toStdString() << "\n" << tresc.join('|').toStdString();
        // No character is lost or doubled in the wrapping.
        QString bezOdstepow = p.tekst;
        bezOdstepow.remove(QRegularExpression(QStringLiteral("[\\s\\x{00A0}]")));
        EXPECT_EQ(tresc.join(QString()).remove(QRegularExpression(QStringLiteral("[\\s\\x{00A0}]"))), bezOdstepow);
    }
    // The no-break space never breaks: "bbbb cccc" goes to the next line whole.
    const Linia* l = ZnajdzLinie(linie, QStringLiteral("bbbb"));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->Tekst(), QStringLiteral("bbbb") + NB + QStringLiteral("cccc"));
}

// Characters Tahoma lacks (and ones outside the basic plane) neither break the file nor the measure.
TEST_F(PdfTest, ZnakiSpozaCzcionki)
{
    Pisarz m;
    m.Inicjuj(false);
    const QString tekst = QStringLiteral("Znaki: 漢字 😀 ∑ koniec");
    int n = 0;
    const double zmierzona = m.WysokoscTekstuZawijanego(-1, tekst, 80, kTahoma, 10, false, n);
    EXPECT_GE(n, 2);
    EXPECT_DOUBLE_EQ(m.RysujTekst(-1, tekst, 2, 40, 40, kTahoma, 10, 80, 10000, false, 1, false), zmierzona);
    const QString pdf = Plik(QStringLiteral("obce.pdf"));
    ASSERT_TRUE(m.ZapiszIZwolnij(pdf, QString()));
    bool ok = false;
    wspolne::UruchomProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}, {}, &ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(Tekst(pdf).contains(QStringLiteral("koniec")));
}

TEST_F(PdfTest, DopasowanieDoSzerokosciKonczySie)
{
    Pisarz m;
    m.Inicjuj(false);
    const QString tekst = QStringLiteral("Bardzo długi tekst, który nie mieści się w ramce");
    const int czcionka = m.DodajCzcionke(tekst, kTahoma, false, false);
    const double pelna = m.SzerokoscTekstu(tekst, czcionka, 12);
    // The first size at which the text fits.
    const double szerokosc = pelna * 0.7;
    double oczekiwany = 12;
    while (m.SzerokoscTekstu(tekst, czcionka, oczekiwany) > szerokosc)
        oczekiwany -= 1;
    ASSERT_GT(oczekiwany, 5);
    ASSERT_LT(oczekiwany, 12);
    const struct {
        double szerokosc, rozmiar, koncowy;
    } przypadki[] = {
        {szerokosc, 12, oczekiwany},
        {pelna + 1, 12, 12},  // fits at once
        {10, 12, 5},          // never fits: stops at 5
        {0, 12, 5},           // a box of width 0 ends at the floor too
        {0, 7.5, 5},
        {0, 3, 3},            // a start below 5 is its own floor
    };
    double y = 50;
    for (const auto& p : przypadki) {
        const double h = m.RysujTekst(czcionka, tekst, 0, 40, y, kTahoma, p.rozmiar, p.szerokosc, 10000, false, 1, true);
        EXPECT_DOUBLE_EQ(h / m.WysokoscTekstu(czcionka, p.koncowy), std::round(h / m.WysokoscTekstu(czcionka, p.koncowy)))
            << p.szerokosc << " " << p.rozmiar;
        if (p.szerokosc >= szerokosc) {  // fits on one line
            EXPECT_DOUBLE_EQ(h, m.WysokoscTekstu(czcionka, p.koncowy));
        }
        y += h + 5;
    }
    // A bare text box with an empty text draws nothing.
    EXPECT_EQ(m.RysujRamkeTekstu(40, y, 100, 100, QString(), 1), 0);
    // An empty text occupies one line.
    EXPECT_DOUBLE_EQ(m.RysujTekst(czcionka, QString(), 0, 40, y, kTahoma, 10, 100, 10000, false, 1, true),
                     m.WysokoscTekstu(czcionka, 10));
    const QString pdf = Plik(QStringLiteral("dopasowanie.pdf"));
    ASSERT_TRUE(m.ZapiszIZwolnij(pdf, QString()));
    // Read back: the shrunk line is one line no wider than its box.
    const std::vector<Linia> linie = Linie(pdf, 1);
    ASSERT_FALSE(linie.empty());
    EXPECT_EQ(linie.front().Tekst(), tekst);
    EXPECT_LE(linie.front().pudelko.width(), szerokosc + 0.5);
    EXPECT_GT(linie.front().pudelko.width(), szerokosc * 0.8);
}

TEST_F(PdfTest, NowaStronaGdyBrakMiejsca)
{
    Pisarz m;
    m.TekstNaglowka = QStringLiteral("Nagłówek dokumentu");
    m.TekstStopki1 = QStringLiteral("Strona #NR_STRONY#");
    m.PokazStopke2 = false;
    m.Inicjuj(true);
    const double dol = m.WysokoscStrony - m.CmNaPunkty(m.MarginesDolny);
    EXPECT_DOUBLE_EQ(dol, m.DolnaKrawedz());
    // A block ending exactly on the bottom margin fits; a hair lower does not.
    EXPECT_FALSE(m.CzyPotrzebnaNowaStrona(dol - 50, 50));
    EXPECT_TRUE(m.CzyPotrzebnaNowaStrona(dol - 49.99, 50));
    EXPECT_FALSE(m.NowaStronaJesliBrakMiejsca(dol - 50, 50, true));
    EXPECT_EQ(m.LiczbaStron(), 1);
    m.RysujTekst(-1, QStringLiteral("Na pierwszej"), 0, 50, dol - 50, kTahoma, 10, 300, 10000, false, 1, false);
    EXPECT_TRUE(m.NowaStronaJesliBrakMiejsca(dol - 10, 50, true));
    EXPECT_EQ(m.LiczbaStron(), 2);
    EXPECT_DOUBLE_EQ(m.WysokoscStrony, m.CmNaPunkty(29.7));
    m.RysujTekst(-1, QStringLiteral("Na drugiej"), 0, 50, m.GornyMargines(), kTahoma, 10, 300, 10000, false, 1, false);
    EXPECT_TRUE(m.NowaStronaJesliBrakMiejsca(dol, 1, false));
    EXPECT_EQ(m.LiczbaStron(), 3);
    const QString pdf = Plik(QStringLiteral("strony.pdf"));
    ASSERT_TRUE(m.ZapiszIZwolnij(pdf, QString()));
    const QStringList strony = Tekst(pdf).split(QLatin1Char('\f'));
    ASSERT_GE(strony.size(), 3);
    EXPECT_TRUE(strony[0].contains(QStringLiteral("Na pierwszej")));
    EXPECT_TRUE(strony[0].contains(QStringLiteral("Nagłówek dokumentu")));
    EXPECT_TRUE(strony[0].contains(QStringLiteral("Strona 1")));
    EXPECT_TRUE(strony[1].contains(QStringLiteral("Na drugiej")));
    EXPECT_TRUE(strony[1].contains(QStringLiteral("Nagłówek dokumentu")));
    EXPECT_TRUE(strony[1].contains(QStringLiteral("Strona 2")));
    EXPECT_FALSE(strony[2].contains(QStringLiteral("Nagłówek")));  // not decorated
    // The plain header stands just above its rule on the top margin, centred; the footer just below the
    // bottom margin's rule.
    for (int strona = 1; strona <= 2; ++strona) {
        const std::vector<Linia> linie = Linie(pdf, strona);
        const Linia* naglowek = ZnajdzLinie(linie, QStringLiteral("Nagłówek"));
        ASSERT_NE(naglowek, nullptr);
        EXPECT_LE(naglowek->pudelko.bottom(), m.CmNaPunkty(1.5) + 0.5);
        EXPECT_GT(naglowek->pudelko.top(), m.CmNaPunkty(1.5) - 15);
        EXPECT_NEAR(naglowek->pudelko.center().x(), m.CmNaPunkty(21.0) / 2, 0.5);
        const Linia* stopka = ZnajdzLinie(linie, QStringLiteral("Strona"));
        ASSERT_NE(stopka, nullptr);
        EXPECT_GE(stopka->pudelko.top(), dol);
        EXPECT_NEAR(stopka->pudelko.left(), m.CmNaPunkty(1.5), 0.5);
    }
    EXPECT_TRUE(QString::fromUtf8(wspolne::UruchomProgram(QStringLiteral("pdfinfo"), {pdf})).contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))));
}

TEST_F(PdfTest, LustrzaneMarginesyIStopkiPoOstatniejStronie)
{
    Pisarz m;
    m.LustrzaneMarginesy = true;
    m.MarginesLewy = 3;
    m.MarginesPrawy = 1;
    m.PokazNaglowek = false;
    m.TekstStopki1 = QStringLiteral("Strona: #NR_STRONY# z #LICZBA_STRON#");
    m.TekstStopki2 = QStringLiteral("Prawa");
    m.WyrownanieStopki1 = 0;
    m.WyrownanieStopki2 = 2;
    m.Inicjuj(false);
    const double trzy = m.CmNaPunkty(3), jeden = m.CmNaPunkty(1);
    EXPECT_DOUBLE_EQ(m.LewyMargines(), trzy);
    // Changing the setting after the first query waits for the next document.
    m.MarginesLewy = 2;
    EXPECT_DOUBLE_EQ(m.LewyMargines(), trzy);
    m.NowaStronaJesliBrakMiejsca(10000, 1, false);
    EXPECT_DOUBLE_EQ(m.LewyMargines(), jeden);  // page 2: the outer margin on the left
    EXPECT_DOUBLE_EQ(m.PrawyMargines(), trzy);
    m.NowaStronaJesliBrakMiejsca(10000, 1, false);
    EXPECT_DOUBLE_EQ(m.LewyMargines(), trzy);
    m.RysujNaglowkiIStopki(true, true);
    const QString pdf = Plik(QStringLiteral("lustro.pdf"));
    ASSERT_TRUE(m.ZapiszIZwolnij(pdf, QString()));
    const double szerokosc = m.CmNaPunkty(21.0);
    for (int strona = 1; strona <= 3; ++strona) {
        SCOPED_TRACE(strona);
        const std::vector<Linia> linie = Linie(pdf, strona);
        const Linia* numer = ZnajdzLinie(linie, QStringLiteral("Strona:"));
        const Linia* prawa = ZnajdzLinie(linie, QStringLiteral("Prawa"));
        ASSERT_NE(numer, nullptr);
        ASSERT_NE(prawa, nullptr);
        // Drawn after the last page, every footer knows the final count.
        EXPECT_EQ(numer->Tekst(), QStringLiteral("Strona: %1 z 3").arg(strona));
        const double lewa = strona % 2 ? trzy : jeden;
        const double prawaKrawedz = szerokosc - (strona % 2 ? jeden : trzy);
        if (strona % 2) {
            EXPECT_NEAR(numer->pudelko.left(), lewa, 0.5);
            EXPECT_NEAR(prawa->pudelko.right(), prawaKrawedz, 0.5);
        } else {  // mirrored: 0 becomes 2 and 2 becomes 0
            EXPECT_NEAR(numer->pudelko.right(), prawaKrawedz, 0.5);
            EXPECT_NEAR(prawa->pudelko.left(), lewa, 0.5);
        }
        // Footer text just below the bottom margin's rule.
        EXPECT_NEAR(numer->pudelko.top(), m.WysokoscStrony - m.CmNaPunkty(1.5) + m.MmNaPunkty(0.5), 0.5);
    }

    // Footers drawn as pages are made know only the pages so far; a centred footer stays centred.
    Pisarz b;
    b.LustrzaneMarginesy = true;
    b.MarginesLewy = 3;
    b.MarginesPrawy = 1;
    b.TekstStopki1 = QStringLiteral("Strona: #NR_STRONY# z #LICZBA_STRON#");
    b.WyrownanieStopki1 = 1;
    b.PokazStopke2 = false;
    b.Inicjuj(true);
    b.NowaStronaJesliBrakMiejsca(10000, 1, true);
    b.NowaStronaJesliBrakMiejsca(10000, 1, true);
    const QString pdf2 = Plik(QStringLiteral("narastajaco.pdf"));
    ASSERT_TRUE(b.ZapiszIZwolnij(pdf2, QString()));
    const std::vector<Linia> druga = Linie(pdf2, 2);
    const Linia* numer = ZnajdzLinie(druga, QStringLiteral("Strona:"));
    ASSERT_NE(numer, nullptr);
    EXPECT_EQ(numer->Tekst(), QStringLiteral("Strona: 2 z 2"));
    EXPECT_NEAR(numer->pudelko.center().x(), (jeden + szerokosc - trzy) / 2, 0.5);
}

QString Obrazki(const QString& pdf)
{
    return QString::fromUtf8(wspolne::UruchomProgram(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}));
}

// pdfimages -list rows: page, width, height and the horizontal resolution the drawn size gives.
struct ObrazNaStronie {
    int szerokosc = 0, wysokosc = 0, ppiX = 0, ppiY = 0;
};
std::vector<ObrazNaStronie> ListaObrazow(const QString& pdf)
{
    std::vector<ObrazNaStronie> wynik;
    for (const QString& wiersz : Obrazki(pdf).split(QLatin1Char('\n')).mid(2)) {
        const QStringList p = wiersz.simplified().split(QLatin1Char(' '));
        if (p.size() < 14)
            continue;
        wynik.push_back({p.at(3).toInt(), p.at(4).toInt(), p.at(12).toInt(), p.at(13).toInt()});
    }
    return wynik;
}

TEST_F(PdfTest, NaglowekZLogo)
{
    const QString szeroki = Plik(QStringLiteral("szeroki.png"));
    QImage obraz(1000, 200, QImage::Format_RGB32);
    obraz.fill(Qt::darkBlue);
    ASSERT_TRUE(obraz.save(szeroki));
    const QString waski = Plik(QStringLiteral("waski.bmp"));  // PoDoFo alone refuses BMP
    QImage maly(100, 50, QImage::Format_RGB32);
    maly.fill(Qt::darkGreen);
    ASSERT_TRUE(maly.save(waski, "BMP"));

    const double mm = 72 / 25.4;
    const struct {
        const char* nazwa;
        QString logo;
        int uklad;
        QString tekst1, tekst2;
        double xTekstu, yTekstu;  // where Tekst1 (or the one text) starts
        std::vector<ObrazNaStronie> obrazy;
        double dolObrazu;  // 0 without a picture
    } przypadki[] = {
        // 510.2 points between 1.5 cm margins: 1000 px scaled to 510 points, 200 px to 102; 141 ppi.
        {"szerokie logo w układzie 0", szeroki, 0, QStringLiteral("Gabinet Lekarski"), QStringLiteral("ul. Długa 1"),
         42.52, 10 * mm + 102 + 3 * mm, {{1000, 200, 141, 141}}, 10 * mm + 102},
        // Box 0.4 × 510.2 = 204.1; the 100 px logo centred in it; the text right after the box.
        {"wąskie logo BMP w układzie 1", waski, 1, QStringLiteral("Gabinet obok logo"), QString(),
         42.52 + 0.4 * (595.276 - 2 * 42.52), 10 * mm, {{100, 50, 72, 72}}, 10 * mm + 50},
        {"brak pliku logo: tekst od lewego marginesu", Plik(QStringLiteral("nie_ma.png")), 1,
         QStringLiteral("Bez logo"), QString(), 42.52, 10 * mm, {}, 0},
        {"bez logo, tylko drugi tekst", QString(), 1, QString(), QStringLiteral("Tylko drugi"), 42.52, 10 * mm, {}, 0},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        Pisarz m;
        m.Naglowek.Logo = p.logo;
        m.Naglowek.Uklad = p.uklad;
        m.Naglowek.Tekst1 = p.tekst1;
        m.Naglowek.Tekst2 = p.tekst2;
        m.Naglowek.NaglowekZLogo = true;
        m.PokazStopke = false;
        m.Inicjuj(false);
        m.RysujNaglowkiIStopki(true, false);
        const double koniec = m.Naglowek.KoniecNaglowka;
        const QString pdf = Plik(QStringLiteral("logo.pdf"));
        ASSERT_TRUE(m.ZapiszIZwolnij(pdf, QString()));
        const std::vector<ObrazNaStronie> obrazy = ListaObrazow(pdf);
        ASSERT_EQ(obrazy.size(), p.obrazy.size()) << Obrazki(pdf).toStdString();
        for (size_t i = 0; i < obrazy.size(); ++i) {
            EXPECT_EQ(obrazy[i].szerokosc, p.obrazy[i].szerokosc);
            EXPECT_EQ(obrazy[i].wysokosc, p.obrazy[i].wysokosc);
            EXPECT_NEAR(obrazy[i].ppiX, p.obrazy[i].ppiX, 1);
            EXPECT_NEAR(obrazy[i].ppiY, p.obrazy[i].ppiY, 1);
        }
        const std::vector<Linia> linie = Linie(pdf, 1);
        const QString pierwszy = p.tekst1.isEmpty() ? p.tekst2 : p.tekst1;
        const Linia* l = ZnajdzLinie(linie, pierwszy.left(5));
        ASSERT_NE(l, nullptr);
        EXPECT_NEAR(l->pudelko.left(), p.xTekstu, 0.6);
        EXPECT_NEAR(l->pudelko.top(), p.yTekstu, 0.6);
        if (!p.tekst1.isEmpty() && !p.tekst2.isEmpty() && p.uklad == 0) {
            const Linia* druga = ZnajdzLinie(linie, p.tekst2.left(5));
            ASSERT_NE(druga, nullptr);
            EXPECT_NEAR(druga->pudelko.left(), 42.52 + (595.276 - 2 * 42.52) / 2, 0.6);
        }
        // The content starts 3 mm below the rule, which lies 3 mm below the header's lowest part.
        EXPECT_GT(koniec, l->pudelko.bottom() + 6 * mm - 1);
        EXPECT_LT(koniec, std::max(l->pudelko.bottom(), p.dolObrazu) + 6 * mm + 4);
        EXPECT_GT(koniec, p.dolObrazu + 6 * mm - 0.01);
    }
}

// Colours as pdftoppm paints them: a red box, a grey circle, and white (-1) filling over black.
TEST_F(PdfTest, KoloryZObrazuStrony)
{
    Pisarz m;
    m.PokazStopke = false;
    m.Inicjuj(false);
    m.RysujProstokat(50, 50, 100, 100, true, 0x0000FF, false, 0, 0);
    m.RysujKolo(300, 100, 40, true, 0x808080, true, 0x000000, 1);
    m.RysujProstokat(50, 300, 100, 100, true, 0x000000, false, 0, 0);
    m.RysujProstokat(75, 325, 50, 50, true, -1, false, 0, 0);
    m.RysujProstokat(300, 300, 100, 100, false, 0, true, 0xFF0000, 2);  // blue outline only
    m.RysujProstokat(300, 500, 100, 100, false, 0, false, 0, 1);        // neither: nothing drawn
    const QString pdf = Plik(QStringLiteral("kolory.pdf"));
    ASSERT_TRUE(m.ZapiszIZwolnij(pdf, QString()));
    const QString png = Plik(QStringLiteral("kolory"));
    wspolne::UruchomProgram(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                                                          QStringLiteral("-singlefile"), pdf, png});
    const QImage strona(png + QStringLiteral(".png"));
    ASSERT_FALSE(strona.isNull());
    EXPECT_EQ(strona.pixelColor(100, 100), QColor(255, 0, 0));
    EXPECT_EQ(strona.pixelColor(300, 100), QColor(128, 128, 128));
    EXPECT_EQ(strona.pixelColor(300, 139), QColor(0, 0, 0));  // the outline, 1 mm wide
    EXPECT_EQ(strona.pixelColor(55, 305), QColor(0, 0, 0));
    EXPECT_EQ(strona.pixelColor(100, 350), QColor(255, 255, 255));
    EXPECT_EQ(strona.pixelColor(300, 350), QColor(0, 0, 255));
    EXPECT_EQ(strona.pixelColor(350, 350), QColor(255, 255, 255));
    EXPECT_EQ(strona.pixelColor(350, 550), QColor(255, 255, 255));
}

// The tablet questionnaire with nothing around its body: no title, header, footer, patient data or place to sign.
PDFCreateDokumentParams SamaTresc(const QString& tresc)
{
    PDFCreateDokumentParams p;
    p.Tresc = tresc;
    p.WstawDanePacjenta = false;
    p.MiejsceNaPodpis = false;
    return p;
}

// A run of text without a blank far longer than a line (10 MB) breaks where it has to and reaches the PDF
// whole, in order, within the text's width; a NUL drops only itself.
TEST_F(PdfTest, AnkietaCiagBezOdstepowINul)
{
    // Numbers one after another: a character lost, doubled or moved shows in the digits.
    QString ciag;
    ciag.reserve(10 * 1024 * 1024 + 16);
    for (int i = 0; ciag.size() < 10 * 1024 * 1024; ++i)
        ciag += QString::number(i);
    Pisarz m;
    m.TekstStopki1.clear();
    m.TekstStopki2.clear();
    PowierzchniaPDFManagera w(m);
    const QString pdf = Plik(QStringLiteral("ciag.pdf"));
    const QString tresc = QStringLiteral("Przed\nAla") + QChar(0) + QStringLiteral("ma kota") + QChar(0) +
                          QStringLiteral("\n") + ciag + QStringLiteral("\nPo");
    ASSERT_EQ(PDFCreateAnkieta(w, pdf, SamaTresc(tresc), &m.komunikaty), 1);
    EXPECT_TRUE(m.komunikaty.pokazane.isEmpty()) << m.komunikaty.pokazane.join('|').toStdString();

    const QStringList linie = Tekst(pdf).split(QRegularExpression(QStringLiteral("[\n\f]")), Qt::SkipEmptyParts);
    ASSERT_GE(linie.size(), 3);
    EXPECT_EQ(linie.first(), QStringLiteral("Przed"));
    EXPECT_EQ(linie.at(1), QStringLiteral("Alama kota"));
    EXPECT_EQ(linie.last(), QStringLiteral("Po"));
    const QStringList cyfry = linie.mid(2, linie.size() - 3);
    EXPECT_EQ(cyfry.join(QString()), ciag);
    // Every line but the last fills the text's width: about 85 digits of 10-point Tahoma in 510 points.
    EXPECT_GT(cyfry.size(), ciag.size() / 100);
    EXPECT_LT(cyfry.size(), ciag.size() / 70);
}

// The letterhead logo goes into the file once and is drawn on every page: an 18-page questionnaire with an
// 800 KB logo stays about the logo's size.
TEST_F(PdfTest, AnkietaLogoRazNaCalyDokument)
{
    // Noise does not compress: the picture weighs in the PDF what it weighs on disk.
    QImage obraz(1600, 170, QImage::Format_RGB32);
    QRandomGenerator los(18);
    for (int y = 0; y < obraz.height(); ++y)
        for (int x = 0; x < obraz.width(); ++x)
            obraz.setPixel(x, y, los.generate() | 0xFF000000u);
    const QString logo = Plik(QStringLiteral("logo.png"));
    ASSERT_TRUE(obraz.save(logo));
    const qint64 rozmiarLogo = QFileInfo(logo).size();
    ASSERT_GT(rozmiarLogo, 750 * 1024);

    Pisarz m;
    m.Naglowek.Logo = logo;
    m.Naglowek.Tekst1 = QStringLiteral("Gabinet Lekarski");
    m.Naglowek.NaglowekZLogo = true;
    PowierzchniaPDFManagera w(m);
    QStringList wiersze;
    for (int i = 1; i <= 920; ++i)
        wiersze << QStringLiteral("Pytanie %1: czy pacjent przyjmuje leki?").arg(i);
    const QString pdf = Plik(QStringLiteral("ankieta.pdf"));
    ASSERT_EQ(PDFCreateAnkieta(w, pdf, SamaTresc(wiersze.join(QLatin1Char('\n'))), &m.komunikaty), 1);

    bool ok = false;
    const QString strony = QString::fromUtf8(wspolne::UruchomProgram(QStringLiteral("qpdf"), {QStringLiteral("--show-npages"), pdf}, {}, &ok));
    ASSERT_TRUE(ok);
    EXPECT_EQ(strony.trimmed(), QStringLiteral("18"));
    // pdfimages -list: a row for each drawing, with the object it draws.
    QMap<int, int> naStronie;
    QSet<QString> obiekty;
    for (const QString& wiersz : Obrazki(pdf).split(QLatin1Char('\n')).mid(2)) {
        const QStringList c = wiersz.simplified().split(QLatin1Char(' '));
        if (c.size() < 12)
            continue;
        ++naStronie[c.at(0).toInt()];
        obiekty << c.at(10) + QLatin1Char(' ') + c.at(11);
    }
    EXPECT_EQ(naStronie.size(), 18) << Obrazki(pdf).toStdString();
    for (auto it = naStronie.cbegin(); it != naStronie.cend(); ++it)
        EXPECT_EQ(it.value(), 1) << "page " << it.key();
    EXPECT_EQ(obiekty.size(), 1) << Obrazki(pdf).toStdString();
    const qint64 rozmiarPdf = QFileInfo(pdf).size();
    RecordProperty("bajty_logo", int(rozmiarLogo));
    RecordProperty("bajty_pdf", int(rozmiarPdf));
    EXPECT_LT(rozmiarPdf, rozmiarLogo + 300 * 1024) << rozmiarPdf << " bytes, logo " << rozmiarLogo;
    wspolne::UruchomProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}, {}, &ok);
    EXPECT_TRUE(ok);
}

TEST(KolorPDF, Wartosci)
{
    const struct {
        int kolor, r, g, b;
    } tabela[] = {
        {-1, 255, 255, 255}, {0x808080, 128, 128, 128}, {0x0000FF, 255, 0, 0},
        {0xFF0000, 0, 0, 255}, {0x123456, 0x56, 0x34, 0x12}, {0, 0, 0, 0},
    };
    for (const auto& t : tabela) {
        const KolorPDF k(t.kolor);
        EXPECT_EQ(k.Kolor, t.kolor);
        EXPECT_EQ(k.Czerwony, t.r) << t.kolor;
        EXPECT_EQ(k.Zielony, t.g) << t.kolor;
        EXPECT_EQ(k.Niebieski, t.b) << t.kolor;
    }
    // A system colour is the palette's.
    const KolorPDF okno(int(0xFF000005));
    const QColor c = QPalette().color(QPalette::Base);
    EXPECT_EQ(okno.Czerwony, c.red());
    EXPECT_EQ(okno.Niebieski, c.blue());
}

TEST(LangManager, Teksty)
{
    const QString klucz = QStringLiteral("LABEL_PLIK_[%S]_JEST_OTWARTY_W_INNYM_PROGRAMIE_I_NIE_MOZNA_GO_ZMODYFIKOWAC.");
    EXPECT_EQ(gLangManager.FormatujTekst(klucz, QStringLiteral("/x/a%S.pdf")),
              QStringLiteral("Plik [/x/a%S.pdf] jest otwarty w innym programie i nie można go zmodyfikować."));
    EXPECT_EQ(PP_LangManager::PrzyrostekJezyka(QString()), QString());
    EXPECT_EQ(PP_LangManager::PrzyrostekJezyka(QStringLiteral("EN")), QStringLiteral("_EN"));
    // No text in a language: the key, with the argument in its place.
    EXPECT_EQ(gLangManager.Formatuj(QStringLiteral("EN"), klucz, QStringLiteral("a.pdf")),
              QStringLiteral("LABEL_PLIK_[a.pdf]_JEST_OTWARTY_W_INNYM_PROGRAMIE_I_NIE_MOZNA_GO_ZMODYFIKOWAC."));
    PP_LangManager l;
    l.Teksty << QStringLiteral("K=raz\\ndwa") << QStringLiteral("K_DE=eins");
    EXPECT_EQ(l.Tlumacz(QString(), QStringLiteral("K")), QStringLiteral("raz\r\ndwa"));
    EXPECT_EQ(l.Tlumacz(QStringLiteral("DE"), QStringLiteral("K")), QStringLiteral("eins"));
    EXPECT_EQ(l.Tlumacz(QStringLiteral("PL"), QStringLiteral("K")), QStringLiteral("K"));
}

TEST_F(PdfTest, HasloAes256DrukowanieBezKopiowania)
{
    Pisarz m;
    m.Inicjuj(false);
    m.RysujTekst(-1, QStringLiteral("Poufne dane pacjenta"), 0, 50, 100, kTahoma, 12, 400, 10000, false, 1, false);
    const QString pdf = Plik(QStringLiteral("haslo.pdf"));
    const QString haslo = QStringLiteral("Kod-4711");
    ASSERT_TRUE(m.ZapiszIZwolnij(pdf, haslo));
    EXPECT_TRUE(m.komunikaty.pokazane.isEmpty());

    EXPECT_EQ(wspolne::Uruchom(QStringLiteral("qpdf"), {QStringLiteral("--requires-password"), pdf}).kod, 0);
    const QString szyfr = QString::fromUtf8(wspolne::UruchomProgram(
        QStringLiteral("qpdf"), {QStringLiteral("--show-encryption"), QStringLiteral("--password=") + haslo, pdf}));
    EXPECT_TRUE(szyfr.contains(QStringLiteral("R = 6"))) << szyfr.toStdString();
    EXPECT_TRUE(szyfr.contains(QStringLiteral("stream encryption method: AESv3"))) << szyfr.toStdString();
    EXPECT_TRUE(szyfr.contains(QStringLiteral("print low resolution: allowed")));
    EXPECT_TRUE(szyfr.contains(QStringLiteral("print high resolution: allowed")));
    EXPECT_TRUE(szyfr.contains(QStringLiteral("extract for any purpose: not allowed")));
    EXPECT_TRUE(szyfr.contains(QStringLiteral("modify anything: not allowed")));
    // The password opens the file as its user, not as its owner.
    EXPECT_TRUE(szyfr.contains(QStringLiteral("Supplied password is user password"))) << szyfr.toStdString();
    EXPECT_TRUE(Tekst(pdf, {QStringLiteral("-upw"), haslo}).contains(QStringLiteral("Poufne dane pacjenta")));
    EXPECT_NE(wspolne::Uruchom(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).kod, 0);
    EXPECT_NE(wspolne::Uruchom(QStringLiteral("pdftotext"), {QStringLiteral("-upw"), QStringLiteral("zle"), pdf, QStringLiteral("-")}).kod, 0);
    // Nothing but the target is left behind.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("haslo.pdf")});
    EXPECT_EQ(QFileInfo(pdf).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
}

TEST_F(PdfTest, BezHaslaNieszyfrowany)
{
    Pisarz m;
    m.Inicjuj(false);
    const QString pdf = Plik(QStringLiteral("jawny.pdf"));
    ASSERT_TRUE(m.ZapiszIZwolnij(pdf, QString()));
    EXPECT_NE(wspolne::Uruchom(QStringLiteral("qpdf"), {QStringLiteral("--requires-password"), pdf}).kod, 0);
    // No name: nothing written, false.
    Pisarz b;
    b.Inicjuj(false);
    EXPECT_FALSE(b.ZapiszIZwolnij(QString(), QString()));
    EXPECT_EQ(b.LiczbaStron(), 0);  // released
}

TEST_F(PdfTest, CelNieDoZastapienia)
{
    for (const QString& haslo : {QString(), QStringLiteral("kod")}) {
        SCOPED_TRACE(haslo.toStdString());
        const QString pdf = Plik(QStringLiteral("stary.pdf"));
        wspolne::Zapisz(pdf, "stara zawartość");
        // The new file vanishes just before it would take the target's name, as when the target cannot be
        // replaced; the road through the encryption is hit at its last step too.
        mir::UstawHakPrzedZamiana([&](const QString& tymczasowy, const QString& cel) {
            if (QFileInfo(cel).fileName() == QLatin1String("stary.pdf"))
                QFile::remove(tymczasowy);
        });
        Pisarz m;
        m.Inicjuj(false);
        m.RysujTekst(-1, QStringLiteral("Nowy"), 0, 50, 100, kTahoma, 12, 400, 10000, false, 1, false);
        EXPECT_FALSE(m.ZapiszIZwolnij(pdf, haslo));
        mir::UstawHakPrzedZamiana({});
        EXPECT_EQ(wspolne::Czytaj(pdf), QByteArray("stara zawartość"));
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("stary.pdf")});
        EXPECT_EQ(m.komunikaty.pokazane,
                  QStringList{QStringLiteral("Plik [") + pdf
                              + QStringLiteral("] jest otwarty w innym programie i nie można go zmodyfikować.")});
        // A folder that does not exist fails the same way.
        Pisarz b;
        b.Inicjuj(false);
        EXPECT_FALSE(b.ZapiszIZwolnij(Plik(QStringLiteral("brak/x.pdf")), haslo));
        EXPECT_EQ(b.komunikaty.pokazane.size(), 1);
    }
}

}  // namespace
