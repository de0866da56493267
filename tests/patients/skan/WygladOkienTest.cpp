// Both windows shown at their opening size: every caption fits its control. With MIR_ZRZUTY set to a
// folder, each window's picture is saved there for a look.
#include "patients/ui/TFormSkanuj.h"
#include "patients/ui/TFormSzkicownik.h"

#include "PomocSkanu.h"

#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Shows the scan window and the sketch window with sample content and measures their captions with
// each control's own font. Each test fills its window, waits until it is exposed so that the
// layout has its final sizes, then runs SprawdzTeksty and Zrzut on it. Pages of a tab control are
// checked one at a time, because controls on a page that is not current are skipped.
class WygladOkienTest : public pomoc::FolderIUslugi {
protected:
    static void SprawdzTeksty(QWidget* okno)
    {
        for (QAbstractButton* b : okno->findChildren<QAbstractButton*>()) {
            // isVisibleTo asks whether the control would show with the window, so hidden controls
            // and those on other tab pages drop out.
            if (!b->isVisibleTo(okno) || b->text().isEmpty())
                continue;
            EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text()) + 8)
                << b->objectName().toStdString() << " " << b->text().toStdString();
        }
        for (QGroupBox* g : okno->findChildren<QGroupBox*>())
            if (g->isVisibleTo(okno))
                EXPECT_GE(g->width(), g->fontMetrics().horizontalAdvance(g->title()) + 10) << g->objectName().toStdString();
        // A label that wraps may be narrower than its text, so just the single-line ones are
        // measured.
        for (QLabel* l : okno->findChildren<QLabel*>())
            if (l->isVisibleTo(okno) && !l->wordWrap())
                EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text())) << l->text().toStdString();
    }
    static void Zrzut(QWidget* okno, const char* nazwa)
    {
        const QByteArray folder = qgetenv("MIR_ZRZUTY");
        if (!folder.isEmpty())
            okno->grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + QString::fromLatin1(nazwa) + ".png");
    }
};

TEST_F(WygladOkienTest, SkanowanieZeStronami)
{
    QImage o(400, 560, QImage::Format_RGB32);
    o.fill(Qt::white);
    {
        QPainter p(&o);
        p.fillRect(40, 40, 320, 60, QColor(40, 80, 160));
        for (int y = 140; y < 520; y += 24)
            p.fillRect(40, y, 320, 8, QColor(120, 120, 120));
    }
    TFormSkanuj okno;
    okno.Przygotuj(2);
    okno.AdvEditNazwaDookumentu->setText(QStringLiteral("Wynik badania"));
    for (int i = 0; i < 2; ++i) {
        const QString plik = okno.NowaNazwaPliku();
        ASSERT_TRUE(o.save(plik, "JPEG"));
        // Column 0 holds the caption and column 1 the path of the page's file. Making the item
        // current is what a user's choice of page would do.
        auto* e = new QTreeWidgetItem(okno.ListViewStrony, {QStringLiteral("Strona #%1").arg(i + 1), plik});
        okno.ListViewStrony->setCurrentItem(e);
    }
    okno.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
    EXPECT_FALSE(okno.AdvGroupBoxObrot->isHidden());
    SprawdzTeksty(&okno);
    Zrzut(&okno, "skanowanie");
    okno.close();
}

TEST_F(WygladOkienTest, SzkicownikZZnacznikami)
{
    QImage o(600, 800, QImage::Format_RGB32);
    o.fill(QColor(230, 230, 230));
    const QString plik = folder.filePath(QStringLiteral("sylwetka.png"));
    ASSERT_TRUE(o.save(plik));
    // Set before the window is constructed, so the markers are drawn in this colour.
    Ust.SzkicuKolorPunkt = 16711680;
    TFormSzkicownik okno;
    okno.PlikPodkladu = plik;
    okno.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
    const double s = okno.SkalaPodkladu;
    // A positive scale means the background was loaded on showing; with 0 both clicks below would
    // fall on one spot.
    ASSERT_GT(s, 0);
    for (QPoint p : {QPoint(300, 200), QPoint(250, 500)})
        okno.PaintBox1MouseDown(QPoint(int(okno.PrzesuniecieX + p.x() * s), int(p.y() * s)));
    okno.ListBox1->setCurrentRow(1);
    // Lets pending events run, so the picture saved below shows the new selection.
    QTest::qWait(50);
    SprawdzTeksty(&okno);
    Zrzut(&okno, "szkicownik");
    okno.PageControl1->setCurrentIndex(1);
    // The second page became visible just now and was left out of the first pass.
    SprawdzTeksty(&okno);
    Zrzut(&okno, "szkicownik_tresc");
    okno.close();
}

}  // namespace
