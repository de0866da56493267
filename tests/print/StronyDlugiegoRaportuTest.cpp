// A report table's rows cut into pages and painted by the table itself: the pages equal those Qt's layout
// draws of the table's blocks; a list too tall for Qt's coordinates still gets every page; the wait window
// of the cutting stops it when its "Przerwij" is pressed; and a report cut while it is still being built has
// the pages of the whole report, shown in the preview in place of the wait window.
#include <gtest/gtest.h>

#include "common/LimitCzasu.h"
#include "common/StronyPdfCzasy.h"
#include "WydrukTestPomoc.h"
#include "data/widgets/OknoPracy.h"
#include "print/MalowanieStron.h"
#include "print/StylWydruku.h"
#include "print/TFormCreateWydruk.h"
#include "print/TabelaRaportu.h"
#include "print/WyjscieWydruku.h"
#include "print/ui/TfrmPreview.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QTextBlock>
#include <QtWidgets/QApplication>
#include <QtWidgets/QProgressDialog>
#include <QtWidgets/QPushButton>

#include <cmath>
#include <optional>
#include <thread>

using mir::druk::KrawedzKomorki;
using mir::druk::Miejsce;
using mir::druk::TabelaRaportu;
using mir::druk::UkladStron;

namespace {

const KrawedzKomorki kLinia{1.0, Qt::black, QTextFrameFormat::BorderStyle_Solid};

// A title, `wierszy` rows (each `linii` lines in its second column) in `tabel` report tables one after another,
// each after a heading of its own, and a closing paragraph. The last table.
TabelaRaportu* Zbuduj(TFormCreateWydruk& forma, int wierszy, int linii, bool doPrawej, int tabel = 1)
{
    forma.WyczyscDokument();
    const Miejsce cialo(&forma.RichViewEdit1);
    TFormCreateWydruk::DodajTekst(cialo, QStringLiteral("Zestawienie"), 1, 0);
    QStringList linie;
    for (int i = 0; i < linii; ++i)
        linie << QStringLiteral("Linia %1").arg(i + 1);
    const QString tekst = linie.join(QLatin1Char('\n'));
    TabelaRaportu* t = nullptr;
    for (int n = 0; n < tabel; ++n) {
        if (tabel > 1)
            TFormCreateWydruk::DodajTekst(cialo, QStringLiteral("Procedura %1").arg(n + 1), 14, 2);
        const int ile = wierszy / tabel + (n < wierszy % tabel ? 1 : 0);
        t = TFormCreateWydruk::DodajTabeleRaportu(cialo, ile, {40, 200, 90}, mir::druk::WygladKomorek{kLinia, 2});
        for (int w = 0; w < ile; ++w) {
            TFormCreateWydruk::DodajTekst(Miejsce(t, w, 0), QString::number(w + 1), 10, 3);
            TFormCreateWydruk::DodajLinie(Miejsce(t, w, 1), tekst, 10, 6, 6);
            TFormCreateWydruk::DodajTekst(Miejsce(t, w, 2), w % 3 ? QStringLiteral("12,50") : QStringLiteral("bardzo długi opis kosztu wizyty"), 10, 3);
        }
        if (doPrawej)
            t->UstawWyrownanie(3);
    }
    TFormCreateWydruk::DodajTekst(cialo, QStringLiteral("Razem: 12,50 zł"), 0, 0);
    TFormCreateWydruk::Formatuj(forma.RichViewEdit1, forma.SzerokoscTekstu());
    return t;
}

QImage Strona(const TFormCreateWydruk& forma, const UkladStron& u, int s, bool przezQt)
{
    QImage obraz(u.Strona.toSize(), QImage::Format_RGB32);
    obraz.fill(Qt::white);
    QPainter p(&obraz);
    if (!przezQt) {
        mir::druk::MalujTresc(p, u, s);
        return obraz;
    }
    // The page's slice as Qt's layout draws it, the table's blocks drawing their rows under the clip.
    const double gora = u.GoraWycinka(s);
    p.translate(u.Marginesy.left(), u.Marginesy.top() + u.WysokoscNaglowka - gora);
    const QRectF wycinek(-u.Marginesy.left(), gora, u.Strona.width(), u.WysokoscStrony(s));
    p.setClipRect(wycinek);
    QAbstractTextDocumentLayout::PaintContext kontekst;
    kontekst.clip = wycinek.adjusted(0, 0.5, 0, -0.5);
    kontekst.palette.setColor(QPalette::Text, Qt::black);
    forma.RichViewEdit1.documentLayout()->draw(&p, kontekst);
    return obraz;
}

class StronyDlugiegoRaportu : public ::testing::Test {
protected:
    static void SetUpTestSuite() { mir::druk::ZarejestrujCzcionki(); }
};

// While Qt's layout holds the rows' heights, the pages the table paints are those its blocks draw under Qt's
// layout, left or right in the text width.
TEST_F(StronyDlugiegoRaportu, StronyJakRysowaneUklademQt)
{
    for (const bool doPrawej : {false, true}) {
        SCOPED_TRACE(doPrawej);
        TFormCreateWydruk forma;
        Zbuduj(forma, 250, 1 + (doPrawej ? 1 : 0), doPrawej);
        ASSERT_GT(forma.Paginuj(), 3);
        const UkladStron& u = forma.UkladWydruku;
        for (int s = 1; s <= u.LiczbaStron; ++s) {
            const QImage a = Strona(forma, u, s, true), b = Strona(forma, u, s, false);
            int rozne = 0;
            for (int y = 0; y < a.height(); ++y)
                for (int x = 0; x < a.width(); ++x)
                    rozne += a.pixel(x, y) != b.pixel(x, y);
            if (rozne) {
                a.save(QStringLiteral("%1/strona_qt_%2.png").arg(MIR_BUILD_DIR).arg(s));
                b.save(QStringLiteral("%1/strona_tabeli_%2.png").arg(MIR_BUILD_DIR).arg(s));
            }
            EXPECT_EQ(rozne, 0) << "page " << s << ", pictures in the build folder";
        }
    }
}

// A list taller than Qt's coordinates reach (a 32-bit count of 1/64 pixel: some 33.5 million pixels) is cut
// into as many pages as its rows fill, the paragraph after it on the last page, where the last page paints it:
// one table, or the same rows in several tables (a report of a table per procedure), none of which alone is too
// tall, laid out in seconds.
TEST_F(StronyDlugiegoRaportu, ListaPonadWspolrzedneQt)
{
    const wspolne::LimitCzasu limit(std::chrono::seconds(150));
    for (const int tabel : {1, 4}) {
        SCOPED_TRACE(tabel);
        TFormCreateWydruk forma;
        const int wierszy = TabelaRaportu::kWierszyWUkladzieQt + 10000;
        QElapsedTimer zegar;
        zegar.start();
        const TabelaRaportu* t = Zbuduj(forma, wierszy, 28, false, tabel);
        const double wiersz = t->WysokoscWiersza(1);
        ASSERT_GT(wiersz * wierszy, 33.6e6);
        if (tabel > 1)
            ASSERT_LT(wiersz * t->rows(), 33.6e6);
        const int stron = forma.Paginuj();
        EXPECT_LT(zegar.elapsed(), 60000);
        const UkladStron& u = forma.UkladWydruku;
        // Every page but the first and last of each table holds as many whole rows as fit.
        const int naStronie = int(std::floor((u.WysokoscWycinka + 0.01) / wiersz));
        ASSERT_GT(naStronie, 0);
        ASSERT_GT(stron, wierszy / naStronie);
        EXPECT_LE(stron, wierszy / naStronie + 3 * tabel);
        if (tabel == 1)
            for (int s = 3; s < stron; ++s)
                EXPECT_NEAR(u.GoraWycinka(s) - u.GoraWycinka(s - 1), naStronie * wiersz, 0.01) << "page " << s;
        // The closing paragraph lies on the last page, below the table.
        QTextBlock razem = forma.RichViewEdit1.lastBlock();
        while (razem.isValid() && razem.text() != QStringLiteral("Razem: 12,50 zł"))
            razem = razem.previous();
        ASSERT_TRUE(razem.isValid());
        const double y = u.PunktCiala(forma.RichViewEdit1.documentLayout()->blockBoundingRect(razem).top());
        EXPECT_EQ(u.StronaPunktu(y), stron);
        const QImage ostatnia = Strona(forma, u, stron, false);
        const double naStronieY = u.Marginesy.top() + u.WysokoscNaglowka + y - u.GoraWycinka(stron);
        bool napis = false;
        for (int x = 0; x < ostatnia.width() && !napis; ++x)
            for (int dy = 2; dy < 12 && !napis; ++dy)
                napis = ostatnia.pixel(x, int(naStronieY) + dy) != qRgb(255, 255, 255);
        EXPECT_TRUE(napis) << "nothing painted at " << naStronieY;
    }
}

// With no wait window the work goes on; within one, the window comes up once the work has lasted its delay,
// and "Przerwij" stops it, a window inside it sharing its answer.
TEST_F(StronyDlugiegoRaportu, OknoPracyPrzerwij)
{
    EXPECT_TRUE(mir::KrokPracy(0.5));
    mir::OknoPracy praca(QStringLiteral("Trwa praca"), 0);
    EXPECT_TRUE(mir::KrokPracy(0.25));
    QProgressDialog* okno = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("OknoPracy"))
            okno = qobject_cast<QProgressDialog*>(w);
    ASSERT_NE(okno, nullptr);
    EXPECT_TRUE(okno->isVisible());
    EXPECT_EQ(okno->labelText(), QStringLiteral("Trwa praca"));
    EXPECT_EQ(okno->value(), 25);
    {
        mir::OknoPracy wewnatrz(QStringLiteral("Dalsza praca"));
        EXPECT_EQ(okno->labelText(), QStringLiteral("Dalsza praca"));
        QPushButton* przerwij = nullptr;
        for (QPushButton* b : okno->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Przerwij"))
                przerwij = b;
        ASSERT_NE(przerwij, nullptr);
        przerwij->click();
        EXPECT_TRUE(wewnatrz.Przerwano());
        EXPECT_FALSE(mir::KrokPracy(0.5));
    }
    EXPECT_TRUE(praca.Przerwano());
}

// "Przerwij" pressed while a long list is cut stops the cutting within a second: the document gets no page.
TEST_F(StronyDlugiegoRaportu, PrzerwijZatrzymujeCiecieStron)
{
    const wspolne::LimitCzasu limit(std::chrono::seconds(60));
    TFormCreateWydruk forma;
    Zbuduj(forma, 400000, 1, false);
    QElapsedTimer odKlikniecia;
    QTimer klikacz;
    klikacz.setInterval(5);
    QObject::connect(&klikacz, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* o = qobject_cast<QProgressDialog*>(w); o && o->isVisible() && !odKlikniecia.isValid()) {
                for (QPushButton* b : o->findChildren<QPushButton*>())
                    if (b->text() == QStringLiteral("Przerwij")) {
                        odKlikniecia.start();
                        b->click();
                    }
            }
    });
    klikacz.start();
    mir::OknoPracy praca(QStringLiteral("Trwa dzielenie wydruku na strony"), 0);
    const int stron = forma.Paginuj();
    const qint64 poKliknieciu = odKlikniecia.isValid() ? odKlikniecia.elapsed() : -1;
    ASSERT_TRUE(odKlikniecia.isValid()) << "no wait window came up";
    EXPECT_TRUE(praca.Przerwano());
    EXPECT_EQ(stron, 0);
    EXPECT_LT(poKliknieciu, 1000);
}

// A report built as the long ones are: a title, then a table whose rows are added one by one inside one edit
// block; `krok(w)` is called after each row.
struct BudowaRaportu {
    TFormCreateWydruk& forma;
    TabelaRaportu* t = nullptr;
    QTextCursor edycja{&forma.RichViewEdit1};

    explicit BudowaRaportu(TFormCreateWydruk& f) : forma(f)
    {
        forma.WyczyscDokument();
        edycja = QTextCursor(&forma.RichViewEdit1);
        edycja.beginEditBlock();
        const Miejsce cialo(&forma.RichViewEdit1);
        TFormCreateWydruk::DodajTekst(cialo, QStringLiteral("Zestawienie czasu leczenia"), 1, 2);
        t = TFormCreateWydruk::DodajTabeleRaportu(cialo, 1, {30, 120, 70, 200}, mir::druk::WygladKomorek{kLinia, 2});
        for (int k = 0; k < 4; ++k)
            TFormCreateWydruk::DodajTekst(Miejsce(t, 0, k), QStringLiteral("Nagłówek %1").arg(k), 4, 1);
    }
    // Row `w` (from 1); `slowo` in its third column, every fifth row two lines in its last, or `linii` lines.
    void Wiersz(int w, const QString& slowo, int linii = 0)
    {
        t->DodajWiersz();
        TFormCreateWydruk::DodajTekst(Miejsce(t, w, 0), QString::number(w), 3, 3);
        TFormCreateWydruk::DodajTekst(Miejsce(t, w, 1), QStringLiteral("Kowalska Anna"), 3, 0);
        TFormCreateWydruk::DodajTekst(Miejsce(t, w, 2), slowo, 3, 0);
        QStringList dlugie;
        for (int i = 0; i < linii; ++i)
            dlugie << QStringLiteral("J45 astma, wizyta %1").arg(i + 1);
        TFormCreateWydruk::DodajLinie(Miejsce(t, w, 3),
                                      linii ? dlugie.join(QLatin1Char('\n'))
                                            : w % 5 ? QStringLiteral("J45") : QStringLiteral("J45 astma\nI10 nadciśnienie"),
                                      3, 0, 0);
    }
    void Zakoncz()
    {
        edycja.endEditBlock();
        TFormCreateWydruk::Formatuj(forma.RichViewEdit1, forma.SzerokoscTekstu());
    }
};

// `ile` rows more after the `w` already there, each with a visit date; `w` counts them.
void DalszeWiersze(BudowaRaportu& b, int& w, int ile)
{
    for (const int koniec = w + ile; w < koniec; ++w)
        b.Wiersz(w + 1, QStringLiteral("12-01-2015"));
}

mir::druk::StronyNarastajace& Zacznij(mir::druk::StronyNarastajace& s, TFormCreateWydruk& forma)
{
    const mir::druk::DokumentDoDruku d = mir::druk::DokumentFormy(forma);
    EXPECT_TRUE(s.Zacznij(*d.Tresc, d.Naglowek, mir::druk::RozmiarStronyPx(d.Strona), mir::druk::MarginesyPx(d.Strona)));
    return s;
}

// Pages cut as the rows come are the pages of the whole report: each page starts where the whole report's does
// (the last row, still being filled, is left for later), whether the rows come one by one or many at a time,
// and when a long word arriving late widens its column for every row cut before. The pages so far paint as the
// whole report's do.
TEST_F(StronyDlugiegoRaportu, StronyNarastajaceJakCalegoRaportu)
{
    struct Przypadek {
        const char* nazwa;
        int co;        // rows between cuts
        int szerokie;  // the row whose word widens its column; 0 none
        int najwiecej;  // rows cut at most at a time
        int wysoki = 0;  // the row of 150 lines, taller than a page, cut between them; 0 none
    };
    const Przypadek przypadki[] = {{"row by row", 1, 0, INT_MAX},
                                   {"many at a time", 97, 0, INT_MAX},
                                   {"a column widened late", 13, 700, INT_MAX},
                                   {"a column widened late, caught up a few rows at a time", 13, 700, 40},
                                   {"a row taller than a page", 13, 0, INT_MAX, 300}};
    constexpr int kWierszy = 1200;
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        TFormCreateWydruk forma;
        BudowaRaportu b(forma);
        mir::druk::StronyNarastajace strony;
        for (int w = 1; w <= kWierszy + 1; ++w) {
            // An address takes more lines in its column than it does once the long word has widened it.
            b.Wiersz(w, w == p.szerokie ? QStringLiteral("Konstantynopolitańczykowianeczka") : QStringLiteral("ul. Polna 12 m 4 Kraków"),
                     w == p.wysoki ? 150 : 0);
            if (w == 2)
                Zacznij(strony, forma);
            else if (w > 2 && w % p.co == 0)
                ASSERT_TRUE(strony.Dalej(p.najwiecej));
        }
        // The rows not cut yet, all at once, as when the report is whole.
        ASSERT_TRUE(strony.Dalej());
        const UkladStron czesc = strony.Uklad();
        EXPECT_TRUE(czesc.Narastajacy);
        b.Zakoncz();
        ASSERT_GT(forma.Paginuj(), 10);
        const UkladStron& cale = forma.UkladWydruku;
        EXPECT_FALSE(cale.Narastajacy);
        // The rows cut so far: all but the last, placed where the whole report places them.
        ASSERT_TRUE(czesc.Tabele && cale.Tabele);
        const std::vector<double>& a = czesc.Tabele->back().Wiersze;
        const std::vector<double>& c = cale.Tabele->back().Wiersze;
        ASSERT_EQ(a.size(), size_t(kWierszy) + 2);
        for (size_t i = 0; i < a.size(); ++i)
            ASSERT_NEAR(a[i], c[i], 0.001) << "row " << i;
        EXPECT_NEAR(czesc.Tabele->back().Gora, cale.Tabele->back().Gora, 0.001);
        // Its pages: the whole report's, but a page its last row may still open.
        ASSERT_GE(czesc.LiczbaStron, cale.LiczbaStron - 1);
        ASSERT_LE(czesc.LiczbaStron, cale.LiczbaStron);
        for (int s = 1; s <= czesc.LiczbaStron; ++s)
            ASSERT_NEAR(czesc.GoraWycinka(s), cale.GoraWycinka(s), 0.001) << "page " << s;
        if (p.szerokie)
            EXPECT_GT(b.t->SzerokoscKolumny(2), 150);
        for (const int s : {1, czesc.LiczbaStron - 1}) {
            const QImage x = Strona(forma, czesc, s, false), y = Strona(forma, cale, s, false);
            EXPECT_TRUE(x == y) << "page " << s << " painted otherwise while the report grew";
        }
    }
}

// A table aligned right or centred in the text width, whose columns widen at row 10,000 (its number, and a longer
// word beside it) after the rows before were cut: the pages grown from then on draw the table where the whole
// report does. Kept at its narrow edge, it stood to the right of the whole report's, and a wide one ran off the
// sheet.
TEST_F(StronyDlugiegoRaportu, StronyNarastajaceZTabelaPoszerzonaNaMiejscuCalego)
{
    const struct {
        const char* nazwa;
        int wyrownanie;  // the paragraph style that places the table
    } przypadki[] = {{"aligned right", 3}, {"centred", 1}};
    constexpr int kSzerokie = 10000, kWierszy = 10060, kCo = 13;
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        TFormCreateWydruk forma;
        BudowaRaportu b(forma);
        b.t->UstawWyrownanie(p.wyrownanie);
        mir::druk::StronyNarastajace strony;
        double szerokoscPrzed = 0;
        std::optional<UkladStron> poPoszerzeniu;
        for (int w = 1; w <= kWierszy + 1; ++w) {
            if (w == kSzerokie)
                szerokoscPrzed = b.t->Szerokosc();
            b.Wiersz(w, w == kSzerokie ? QStringLiteral("Konstantynopolitańczykowianeczka") : QStringLiteral("ul. Polna 12"));
            if (w == 2) {
                Zacznij(strony, forma);
            } else if (w > 2 && w % kCo == 0) {
                ASSERT_TRUE(strony.Dalej());
                // The pages as they stand at the first cut after the widening, kept apart from those grown later.
                if (w > kSzerokie && !poPoszerzeniu) {
                    poPoszerzeniu = strony.Uklad();
                    poPoszerzeniu->Tabele =
                        std::make_shared<std::vector<mir::druk::TabelaNaStronach>>(*strony.Uklad().Tabele);
                }
            }
        }
        ASSERT_TRUE(strony.Dalej());
        const UkladStron koniec = strony.Uklad();
        ASSERT_TRUE(poPoszerzeniu);
        b.Zakoncz();
        ASSERT_GT(b.t->Szerokosc(), szerokoscPrzed + 20) << "the columns did not widen";
        ASSERT_GT(forma.Paginuj(), 100);
        const UkladStron& cale = forma.UkladWydruku;
        ASSERT_TRUE(cale.Tabele);
        for (const UkladStron* u : {static_cast<const UkladStron*>(&*poPoszerzeniu), &koniec}) {
            ASSERT_TRUE(u->Narastajacy && u->Tabele);
            EXPECT_NEAR(u->Tabele->back().Lewa, cale.Tabele->back().Lewa, 0.001);
            EXPECT_NEAR(u->Tabele->back().Gora, cale.Tabele->back().Gora, 0.001);
            // The first page, with the table's top, and the last whole page so far.
            for (const int s : {1, u->LiczbaStron - 1}) {
                const QImage x = Strona(forma, *u, s, false), y = Strona(forma, cale, s, false);
                EXPECT_TRUE(x == y) << "page " << s << " of " << u->LiczbaStron << " painted otherwise while the report grew";
            }
        }
    }
}

// A report of a table per part, each written whole and followed by its total, notes and the next part's heading
// (the procedures report): its pages grow at each new table, those shown so far being the whole report's, with
// nothing cut of what stands after the last table until the next one comes.
TEST_F(StronyDlugiegoRaportu, StronyNarastajaceTabelaPoTabeli)
{
    TFormCreateWydruk forma;
    forma.WyczyscDokument();
    QTextCursor edycja(&forma.RichViewEdit1);
    edycja.beginEditBlock();
    const Miejsce cialo(&forma.RichViewEdit1);
    TFormCreateWydruk::DodajTekst(cialo, QStringLiteral("Zestawienie procedur"), 1, 2);
    mir::druk::StronyNarastajace strony;
    struct Stan {
        std::vector<double> poczatki;
        double dolTabeli;
    };
    std::vector<Stan> poTabelach;
    constexpr int kCzesci = 5;
    for (int n = 0; n < kCzesci; ++n) {
        TFormCreateWydruk::DodajTekst(cialo, QStringLiteral("Procedura %1").arg(n + 1), 14, 2);
        const int wierszy = 1 + 120 + 30 * n;
        TabelaRaportu* t = TFormCreateWydruk::DodajTabeleRaportu(cialo, wierszy, {25, 70, 130, 300, 90},
                                                                 mir::druk::WygladKomorek{kLinia, 2});
        for (int w = 1; w < wierszy; ++w) {
            TFormCreateWydruk::DodajTekst(Miejsce(t, w, 0), QString::number(w), 10, 3);
            TFormCreateWydruk::DodajTekst(Miejsce(t, w, 1), QStringLiteral("12-01-2015"), 10, 3);
            TFormCreateWydruk::DodajTekst(Miejsce(t, w, 3), QStringLiteral("Kowalska Anna"), 10, 6);
            TFormCreateWydruk::DodajTekst(Miejsce(t, w, 3), QStringLiteral("90-001 Łódź, Piotrkowska %1").arg(w), 10, 6);
            TFormCreateWydruk::DodajTekst(Miejsce(t, w, 4), QStringLiteral("12,50"), 10, 3);
        }
        TFormCreateWydruk::DodajTekst(cialo, QStringLiteral("Razem: 1 512,50"), 10, 3);
        // A part's notes after its total, longer than a page.
        QStringList uwagi;
        for (int i = 0; i < 80; ++i)
            uwagi << QStringLiteral("Uwaga %1 do procedury %2").arg(i + 1).arg(n + 1);
        TFormCreateWydruk::DodajLinie(cialo, uwagi.join(QLatin1Char('\n')), 10, 3, 3);
        const mir::druk::DokumentDoDruku d = mir::druk::DokumentFormy(forma);
        ASSERT_TRUE(n == 0 ? strony.Zacznij(*d.Tresc, d.Naglowek, mir::druk::RozmiarStronyPx(d.Strona),
                                            mir::druk::MarginesyPx(d.Strona))
                           : strony.Dalej())
            << "part " << n;
        const UkladStron& u = strony.Uklad();
        ASSERT_TRUE(u.Narastajacy && u.Tabele);
        EXPECT_EQ(u.Tabele->back().Tabela, t) << "part " << n;
        poTabelach.push_back({u.Poczatki, u.Tabele->back().Gora + u.Tabele->back().Wiersze.back()});
    }
    edycja.endEditBlock();
    TFormCreateWydruk::Formatuj(forma.RichViewEdit1, forma.SzerokoscTekstu());
    ASSERT_GT(forma.Paginuj(), kCzesci * 3);
    const UkladStron& cale = forma.UkladWydruku;
    for (int n = 0; n < kCzesci; ++n) {
        SCOPED_TRACE(n);
        const Stan& s = poTabelach[size_t(n)];
        if (n > 0)
            EXPECT_GT(s.poczatki.size(), poTabelach[size_t(n) - 1].poczatki.size()) << "the pages do not grow";
        // Every page so far starts where the whole report's does; none starts below the part's table, where
        // its total, not cut yet, stands.
        ASSERT_LE(s.poczatki.size(), size_t(cale.LiczbaStron));
        for (size_t i = 0; i < s.poczatki.size(); ++i)
            EXPECT_NEAR(s.poczatki[i], cale.Poczatki[i], 0.001) << "page " << i + 1;
        EXPECT_LT(s.poczatki.back(), s.dolTabeli);
    }
}

// Text above a table whose rows were cut grows taller before the next table comes (the title set larger):
// the pages grown at that table are cut again and are the whole report's, not those of the table where it stood.
TEST_F(StronyDlugiegoRaportu, StronyNarastajacePoZmianieWysokosciTekstuNadTabela)
{
    TFormCreateWydruk forma;
    forma.WyczyscDokument();
    QTextCursor edycja(&forma.RichViewEdit1);
    edycja.beginEditBlock();
    const Miejsce cialo(&forma.RichViewEdit1);
    TFormCreateWydruk::DodajTekst(cialo, QStringLiteral("Zestawienie procedur"), 1, 2);
    const auto czesc = [&](int n, int wierszy) {
        TFormCreateWydruk::DodajTekst(cialo, QStringLiteral("Procedura %1").arg(n), 14, 2);
        TabelaRaportu* t = TFormCreateWydruk::DodajTabeleRaportu(cialo, wierszy, {25, 70, 130, 300, 90},
                                                                 mir::druk::WygladKomorek{kLinia, 2});
        for (int w = 0; w < wierszy; ++w) {
            TFormCreateWydruk::DodajTekst(Miejsce(t, w, 0), QString::number(w + 1), 10, 3);
            TFormCreateWydruk::DodajTekst(Miejsce(t, w, 3), QStringLiteral("Kowalska Anna"), 10, 6);
            TFormCreateWydruk::DodajTekst(Miejsce(t, w, 4), QStringLiteral("12,50"), 10, 3);
        }
        TFormCreateWydruk::DodajTekst(cialo, QStringLiteral("Razem: 12,50"), 10, 3);
    };
    mir::druk::StronyNarastajace strony;
    czesc(1, 1000);
    Zacznij(strony, forma);
    QTextBlock tytul = forma.RichViewEdit1.begin();
    while (tytul.isValid() && tytul.text() != QStringLiteral("Zestawienie procedur"))
        tytul = tytul.next();
    ASSERT_TRUE(tytul.isValid());
    // Set larger: taller, and no character moves.
    QTextCursor c(tytul);
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    QTextCharFormat wiekszy;
    wiekszy.setFontPointSize(28);
    c.mergeCharFormat(wiekszy);
    czesc(2, 50);
    ASSERT_TRUE(strony.Dalej());
    const UkladStron u = strony.Uklad();
    edycja.endEditBlock();
    TFormCreateWydruk::Formatuj(forma.RichViewEdit1, forma.SzerokoscTekstu());
    ASSERT_GT(forma.Paginuj(), 10);
    const UkladStron& cale = forma.UkladWydruku;
    ASSERT_TRUE(u.Narastajacy && u.Tabele && cale.Tabele);
    ASSERT_EQ(u.Tabele->size(), 2u);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_NEAR((*u.Tabele)[i].Gora, (*cale.Tabele)[i].Gora, 0.001) << "table " << i;
    ASSERT_LE(u.Poczatki.size(), cale.Poczatki.size());
    for (size_t i = 0; i < u.Poczatki.size(); ++i)
        ASSERT_NEAR(u.Poczatki[i], cale.Poczatki[i], 0.001) << "page " << i + 1;
}

// The form's preview while a report is built: nothing while the work has lasted less than a moment; then its
// pages so far, brought up to date at each turn, in place of the wait window; and the work stops when the
// user closes the preview. A report that does not end with a report table keeps the wait window.
class PodgladNaProbe : public mir::druk::OknoPodgladu {
public:
    void PrzygotujPrzyciskPdf(bool) override {}
    void UstawDokument(const mir::druk::DokumentDoDruku&, const UkladStron& u, const QString&, const QString&) override
    {
        calych.push_back(u.LiczbaStron);
    }
    void PokazModalnie() override {}
    bool WybranoDrukarke() const override { return false; }
    bool CzyWydrukowano() const override { return false; }
    bool CzyDolaczycPDF() const override { return false; }
    void UstawieniaDrukarki() override {}
    bool PokazNarastajacy(const mir::druk::DokumentDoDruku&, const UkladStron& u, double) override
    {
        EXPECT_TRUE(u.Narastajacy);
        stron.push_back(u.LiczbaStron);
        return true;
    }
    bool PrzerwanoNarastajacy() const override { return przerwano; }
    void ZamknijNarastajacy() override { zamkniety = true; }
    std::vector<int> stron, calych;
    bool przerwano = false, zamkniety = false;
};

bool OknoPracyWidoczne()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("OknoPracy") && w->isVisible())
            return true;
    return false;
}

TEST_F(StronyDlugiegoRaportu, PodgladNarastajacyZamiastOknaPracy)
{
    TFormCreateWydruk forma;
    PodgladNaProbe okno;
    forma.ZrodloPodgladu = [&okno]() -> mir::druk::OknoPodgladu* { return &okno; };
    const auto tura = [] {
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        return mir::KrokPracy(0.5);
    };
    {
        mir::OknoPracy praca(QStringLiteral("Trwa przygotowanie zestawienia"), 0);
        PodgladNarastajacy podglad(forma);
        BudowaRaportu b(forma);
        int w = 0;
        // Before the moment has passed, nothing is shown but the wait window, which may come at once.
        DalszeWiersze(b, w, 200);
        EXPECT_TRUE(mir::KrokPracy(0.1));
        EXPECT_TRUE(okno.stron.empty());
        std::this_thread::sleep_for(std::chrono::milliseconds(PodgladNarastajacy::kPoMs));
        for (int tur = 0; tur < 3; ++tur) {
            DalszeWiersze(b, w, 150);
            EXPECT_TRUE(tura());
            EXPECT_FALSE(OknoPracyWidoczne()) << "the wait window stands beside the preview";
        }
        ASSERT_EQ(okno.stron.size(), 3u);
        EXPECT_TRUE(podglad.Pokazany());
        EXPECT_GT(okno.stron[0], 1);
        EXPECT_GT(okno.stron[2], okno.stron[0]) << "the pages shown do not follow the rows";
        okno.przerwano = true;
        EXPECT_FALSE(tura());
        EXPECT_TRUE(praca.Przerwano());
        b.Zakoncz();
    }
    // A report of Qt's own tables is cut when whole: the wait window stays.
    forma.WyczyscDokument();
    okno.stron.clear();
    {
        mir::OknoPracy praca(QStringLiteral("Trwa przygotowanie zestawienia"), 0);
        PodgladNarastajacy podglad(forma);
        const Miejsce cialo(&forma.RichViewEdit1);
        TFormCreateWydruk::DodajTabele(cialo, 400, 2);
        std::this_thread::sleep_for(std::chrono::milliseconds(PodgladNarastajacy::kPoMs));
        EXPECT_TRUE(tura());
        EXPECT_TRUE(okno.stron.empty());
        EXPECT_TRUE(OknoPracyWidoczne());
        EXPECT_FALSE(podglad.Pokazany());
    }
}

// The user stops a report growing in the preview, by its "Przerwij" or by closing it, while the events of one
// of the work's turns are processed: the work is stopped whichever turn it was, the last one too, which no
// further turn follows to hear it; the preview is gone.
TEST_F(StronyDlugiegoRaportu, PrzerwanieWPodgladzieWKazdejTurze)
{
    struct Przypadek {
        const char* nazwa;
        int tura;  // of three
        bool zamkniecie;
    };
    const Przypadek przypadki[] = {{"Przerwij at the first turn", 0, false}, {"Przerwij at the middle turn", 1, false},
                                   {"Przerwij at the last turn", 2, false},  {"closed at the first turn", 0, true},
                                   {"closed at the middle turn", 1, true},   {"closed at the last turn", 2, true}};
    constexpr int kTur = 3;
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        TFormCreateWydruk forma;
        TfrmPreview okno;
        forma.ZrodloPodgladu = [&okno]() -> mir::druk::OknoPodgladu* { return &okno; };
        bool przerwano = false, dalej = true;
        int tur = 0;
        {
            mir::OknoPracy praca(QStringLiteral("Trwa przygotowanie zestawienia"), 0);
            PodgladNarastajacy podglad(forma);
            BudowaRaportu b(forma);
            int w = 0;
            DalszeWiersze(b, w, 200);
            std::this_thread::sleep_for(std::chrono::milliseconds(PodgladNarastajacy::kPoMs));
            for (; tur < kTur && dalej; ++tur) {
                DalszeWiersze(b, w, 150);
                if (tur == p.tura)
                    QMetaObject::invokeMethod(&okno, [&okno, &p] {
                        ASSERT_TRUE(okno.isVisible());
                        if (p.zamkniecie)
                            okno.close();
                        else
                            okno.ButtonPrzerwij->click();
                    }, Qt::QueuedConnection);
                std::this_thread::sleep_for(std::chrono::milliseconds(60));
                dalej = mir::KrokPracy(double(tur + 1) / kTur);
                if (tur == 0)
                    EXPECT_TRUE(podglad.Pokazany());
            }
            b.Zakoncz();
            przerwano = praca.Przerwano();
        }
        EXPECT_TRUE(przerwano) << "the report would be shown whole";
        EXPECT_FALSE(dalej);
        EXPECT_EQ(tur, p.tura + 1) << "the work went on after the stop";
        EXPECT_FALSE(okno.isVisible());
        EXPECT_TRUE(mir::druk::DokumentPusty(forma.RichViewEdit1)) << "half the report kept";
        forma.ZrodloPodgladu = nullptr;
    }
}

}  // namespace

namespace czas_strony {

// A page's time to PDF follows what the page holds, not the length of the document it stands in: a page of short
// paragraphs, and a page of a report cell that runs over many pages, take about as long in a document eight to
// twelve times longer, and at its end as at its start. Generous bounds: the machine may be loaded, and a page's
// time that grows with the document grows as many times.
class CzasStronyPdf : public pomoc::FormaNaFolderach {};


TEST_F(CzasStronyPdf, StronaKosztujeTyleCoNaNiejNieCoWDokumencie)
{
    const wspolne::LimitCzasu limit(std::chrono::seconds(600), "CzasStronyPdf.StronaKosztujeTyleCoNaNiejNieCoWDokumencie");
    struct Przypadek {
        const char* nazwa;
        std::function<void(TFormCreateWydruk&, int)> zbuduj;
        int maly, duzy;  // the size given to zbuduj: pages, characters
    };
    const Przypadek przypadki[] = {
        {"pages of short paragraphs", wspolne::ZbudujAkapity, 150, 1800},
        {"a report cell over many pages", wspolne::ZbudujDlugaKomorke, 25000, 200000},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.nazwa);
        c.zbuduj(*forma, c.maly);
        const std::vector<double> maly = wspolne::CzasyStronPdf(*forma);
        c.zbuduj(*forma, c.duzy);
        const std::vector<double> duzy = wspolne::CzasyStronPdf(*forma);
        ASSERT_GE(maly.size(), 4u);
        ASSERT_GE(duzy.size(), 7 * maly.size());
        const size_t ile = std::min<size_t>(50, maly.size());
        const double stronaMalego = wspolne::SredniCzas(maly, ile, true);
        const double poczatekDuzego = wspolne::SredniCzas(duzy, ile, false);
        const double koniecDuzego = wspolne::SredniCzas(duzy, ile, true);
        std::printf("%s: %zu pages %.2f ms a page at the end; %zu pages %.2f ms a page at the start, %.2f at the end\n",
                    c.nazwa, maly.size(), stronaMalego, duzy.size(), poczatekDuzego, koniecDuzego);
        EXPECT_LT(koniecDuzego, 2.5 * stronaMalego + 2);
        EXPECT_LT(koniecDuzego, 2.5 * poczatekDuzego + 2);
    }
}

}  // namespace czas_strony
