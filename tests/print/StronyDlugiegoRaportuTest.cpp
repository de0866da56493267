// A report table's rows cut into pages and painted by the table itself: the pages equal those Qt's layout
// draws of the table's blocks; a list too tall for Qt's coordinates still gets every page; and the wait window
// of the cutting stops it when its "Przerwij" is pressed.
#include <gtest/gtest.h>

#include "data/widgets/OknoPracy.h"
#include "print/MalowanieStron.h"
#include "print/StylWydruku.h"
#include "print/TFormCreateWydruk.h"
#include "print/TabelaRaportu.h"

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

using mir::druk::KrawedzKomorki;
using mir::druk::Miejsce;
using mir::druk::TabelaRaportu;
using mir::druk::UkladStron;

namespace {

const KrawedzKomorki kLinia{1.0, Qt::black, QTextFrameFormat::BorderStyle_Solid};

// A title, a report table of `wierszy` rows (each `linii` lines in its second column), a closing paragraph.
TabelaRaportu* Zbuduj(TFormCreateWydruk& forma, int wierszy, int linii, bool doPrawej)
{
    forma.WyczyscDokument();
    const Miejsce cialo(&forma.RichViewEdit1);
    TFormCreateWydruk::DodajTekst(cialo, QStringLiteral("Zestawienie"), 1, 0);
    TabelaRaportu* t =
        TFormCreateWydruk::DodajTabeleRaportu(cialo, wierszy, {40, 200, 90}, mir::druk::WygladKomorek{kLinia, 2});
    QStringList linie;
    for (int i = 0; i < linii; ++i)
        linie << QStringLiteral("Linia %1").arg(i + 1);
    const QString tekst = linie.join(QLatin1Char('\n'));
    for (int w = 0; w < wierszy; ++w) {
        TFormCreateWydruk::DodajTekst(Miejsce(t, w, 0), QString::number(w + 1), 10, 3);
        TFormCreateWydruk::DodajLinie(Miejsce(t, w, 1), tekst, 10, 6, 6);
        TFormCreateWydruk::DodajTekst(Miejsce(t, w, 2), w % 3 ? QStringLiteral("12,50") : QStringLiteral("bardzo długi opis kosztu wizyty"), 10, 3);
    }
    if (doPrawej)
        t->UstawWyrownanie(3);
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
// into as many pages as its rows fill, the paragraph after it on the last page, where the last page paints it.
TEST_F(StronyDlugiegoRaportu, ListaPonadWspolrzedneQt)
{
    TFormCreateWydruk forma;
    const int wierszy = TabelaRaportu::kWierszyWUkladzieQt + 10000;
    const TabelaRaportu* t = Zbuduj(forma, wierszy, 28, false);
    const double wiersz = t->WysokoscWiersza(1);
    ASSERT_GT(wiersz * wierszy, 33.6e6);
    const int stron = forma.Paginuj();
    const UkladStron& u = forma.UkladWydruku;
    // Every page but the first and last holds as many whole rows as fit.
    const int naStronie = int(std::floor((u.WysokoscWycinka + 0.01) / wiersz));
    ASSERT_GT(naStronie, 0);
    ASSERT_GT(stron, wierszy / naStronie);
    EXPECT_LE(stron, wierszy / naStronie + 3);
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

}  // namespace
