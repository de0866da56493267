// The image viewer on the offscreen platform: which files it takes, the title bar, zooming with the wheel,
// keys and buttons, panning with the arrows, fitting on resize, and freeing itself when closed.
#include "data/util/Pliki.h"
#include "common/ZapisKomunikatow.h"
#include "patients/ui/TFormPwiekszenie.h"

#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

using Zapis = wspolne::ZapisKomunikatow;

// Tests share one viewer in okno_, while pulpit_ collects the addresses handed to the desktop and
// komunikaty_ the messages shown. No real program or message box is opened.
class TFormPwiekszenieTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp_.isValid());
        // Foldery() hands out the program-wide settings by reference, so they are kept here and
        // put back in TearDown.
        zapisane_ = mir::Foldery();
        mir::Foldery().FolderDanych = tmp_.path() + u'/';
        // Answering true makes the viewer believe that the desktop took the file. The function
        // holds this fixture, so TearDown has to remove it.
        mir::UstawOtwieraczPulpitu([this](const QUrl& u) {
            pulpit_ << u.toString();
            return true;
        });
        QImage obraz(2000, 1500, QImage::Format_RGB32);
        obraz.fill(Qt::yellow);
        // The painter is a temporary and ends with this statement, before the picture is saved.
        QPainter(&obraz).fillRect(0, 0, 1000, 750, Qt::darkBlue);
        ASSERT_TRUE(obraz.save(Plik("zdjecia/zdjecie.jpg"), "JPEG"));
        ASSERT_TRUE(obraz.save(Plik("zdjecia/Zdjecie.Png"), "PNG"));
        // PNG data under a .tif name: the test needs only the extension, and no TIFF writer has to
        // be installed.
        ASSERT_TRUE(obraz.save(Plik("zdjecia/skan.tif"), "PNG"));
        QFile f(Plik("zdjecia/tekst.png"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("to nie jest obraz");
    }
    void TearDown() override
    {
        // The pointer is null when the viewer has already freed itself, and deleting null does
        // nothing.
        delete okno_;
        // Deletions put off with deleteLater wait for an event loop, which does not run here, so
        // they are carried out by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        mir::UstawOtwieraczPulpitu(nullptr);
        mir::Foldery() = zapisane_;
    }
    QString Plik(const QString& nazwa)
    {
        const QString p = tmp_.filePath(nazwa);
        // QImage::save and QFile::open do not create missing folders.
        QDir().mkpath(QFileInfo(p).path());
        return p;
    }
    // Opens the picture in a shown viewer of 900 × 700.
    void Otworz(const QString& plik, const QString& tytul = QStringLiteral("Zdjęcie"))
    {
        okno_ = PokazPowiekszenie(plik, tytul, QStringLiteral("opis"), &komunikaty_);
        ASSERT_TRUE(okno_);
        okno_->resize(900, 700);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(okno_));
        // Lets the resize reach the view, so that scales and offsets belong to the final size.
        QCoreApplication::processEvents();
    }
    QPushButton* Przycisk(const char* nazwa) { return okno_->findChild<QPushButton*>(QLatin1String(nazwa)); }
    // A wheel turn over a point of the paint box; positive away from the user.
    void Kolko(QPoint punkt, int obrot)
    {
        QWidget* p = okno_->PaintBoxZdjecie;
        // An angle of 120 is one notch of a common wheel. The event goes straight to the paint
        // box, without depending on where the real pointer is.
        QWheelEvent e(punkt, p->mapToGlobal(punkt), QPoint(), QPoint(0, obrot), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(p, &e);
    }
    // Turns a paint box point back into a picture point: margin and centring offset come off, the
    // rest is divided by the scale and added to the source corner. With margin 10, no offsets,
    // scale 0.5 and source (100, 0), the point (60, 35) gives (50, 25) / 0.5 + (100, 0) = (200,
    // 50).
    QPointF PunktObrazuPod(QPoint punktPaintBox) const
    {
        const mir::GFView& w = okno_->Widok;
        const QPointF naObrazie(punktPaintBox.x() - w.OdstepX - w.Margines, punktPaintBox.y() - w.OdstepY - w.Margines);
        return w.ObliczZrodlo() + naObrazie / w.Skala;
    }

    QTemporaryDir tmp_;
    mir::FolderyProgramu zapisane_;
    QStringList pulpit_;
    Zapis komunikaty_;
    QPointer<TFormPwiekszenie> okno_;
};

TEST_F(TFormPwiekszenieTest, RozszerzeniaPlikow)
{
    // The extension is taken in any case of letters. An existing file of another type goes to the
    // desktop, while a missing file or an empty path is refused with one message.
    const struct {
        QString plik;
        bool okno;
        bool doPulpitu;  // else refused and shown
    } przypadki[] = {
        {Plik("zdjecia/zdjecie.jpg"), true, false},
        {Plik("zdjecia/Zdjecie.Png"), true, false},
        {Plik("zdjecia/skan.tif"), false, true},
        {Plik("zdjecia/brak.jpg"), false, false},
        {QString(), false, false},
    };
    for (const auto& p : przypadki) {
        // Both records are shared by all rows, so each row starts from empty ones.
        pulpit_.clear();
        komunikaty_.pokazane.clear();
        QPointer<TFormPwiekszenie> okno = PokazPowiekszenie(p.plik, QString(), QString(), &komunikaty_);
        EXPECT_EQ(!okno.isNull(), p.okno) << p.plik.toStdString();
        if (okno) {
            EXPECT_TRUE(okno->isVisible());
            EXPECT_TRUE(okno->windowFlags() & Qt::WindowStaysOnTopHint);
            // With an empty title the window shows the file's path instead.
            EXPECT_EQ(okno->windowTitle(), p.plik);
            delete okno;
        }
        EXPECT_EQ(pulpit_, p.doPulpitu ? QStringList{QUrl::fromLocalFile(p.plik).toString()} : QStringList());
        EXPECT_EQ(komunikaty_.pokazane.size(), !p.okno && !p.doPulpitu ? 1 : 0) << p.plik.toStdString();
    }
}

TEST_F(TFormPwiekszenieTest, PustyTytulChowaPasekTytulu)
{
    for (const QString& tytul : {QString(), QStringLiteral("Wizyta 12.03.2026")}) {
        Otworz(Plik("zdjecia/zdjecie.jpg"), tytul);
        EXPECT_EQ(okno_->Panel1->isVisible(), !tytul.isEmpty());
        EXPECT_EQ(okno_->PanelTytul->text(), tytul);
        EXPECT_FALSE(okno_->PanelInneZdjecia->isVisible());
        EXPECT_FALSE(okno_->Panel7->isVisible());
        EXPECT_FALSE(okno_->ButtonMenuObrot->isVisible());
        // Deleting also clears the QPointer, so TearDown does not delete the last window twice.
        delete okno_;
    }
}

TEST_F(TFormPwiekszenieTest, KolkoPowiekszaWokolWskaznika)
{
    Otworz(Plik("zdjecia/zdjecie.jpg"));
    // A reference to the live view, so the later checks read the current scale.
    const mir::GFView& w = okno_->Widok;
    const double min = w.SkalaMin;
    ASSERT_GT(min, 0);
    // Once the picture fills the area (no centring offsets), the point under the pointer stays there.
    Przycisk("ButtonUp")->click();
    Przycisk("ButtonUp")->click();
    ASSERT_EQ(QPointF(w.OdstepX, w.OdstepY), QPointF(0, 0));
    const QPoint punkt(int(w.Margines + w.SzerokoscRysunku * 0.3), int(w.Margines + w.WysokoscRysunku * 0.6));
    const QPointF pod = PunktObrazuPod(punkt);
    for (int i = 0; i < 6; ++i)
        Kolko(punkt, 120);
    // Two clicks and six notches make 8 steps of 0.1 above the smallest scale.
    EXPECT_NEAR(w.Skala, min + 8 * 0.1, 1e-9);
    EXPECT_NEAR(PunktObrazuPod(punkt).x(), pod.x(), 1.0);
    EXPECT_NEAR(PunktObrazuPod(punkt).y(), pod.y(), 1.0);
    Kolko(punkt, -120);
    EXPECT_NEAR(w.Skala, min + 7 * 0.1, 1e-9);
    // Off the picture, in the margin, the wheel does nothing.
    Kolko(QPoint(2, 2), 120);
    EXPECT_NEAR(w.Skala, min + 7 * 0.1, 1e-9);
    // The zoom-in button goes off at the largest scale.
    QPushButton* plus = Przycisk("ButtonUp");
    // Each click must update the button's own state, or this loop would not end.
    while (plus->isEnabled())
        plus->click();
    EXPECT_NEAR(w.Skala, w.SkalaMax, 1e-9);
    EXPECT_TRUE(Przycisk("ButtonDown")->isEnabled());
    Przycisk("Button4")->click();
    EXPECT_NEAR(w.Skala, min, 1e-9);
    EXPECT_FALSE(Przycisk("ButtonDown")->isEnabled());
}

TEST_F(TFormPwiekszenieTest, KlawiszePrzesuwajaIPowiekszaja)
{
    Otworz(Plik("zdjecia/zdjecie.jpg"));
    const mir::GFView& w = okno_->Widok;
    // Twenty steps add 2.0 to the scale. At most 900 / 2 = 450 of the 2000 columns are then shown,
    // so a pan of 90 has room before the edge.
    for (int i = 0; i < 20; ++i)
        Przycisk("ButtonUp")->click();
    const double skala = w.Skala;
    const struct {
        Qt::Key klawisz;
        Qt::KeyboardModifiers modyfikatory;
        QPointF przesuniecie;  // of the part shown, in picture pixels
        double zmianaSkali;
    } przypadki[] = {
        {Qt::Key_Right, Qt::NoModifier, {90, 0}, 0},
        {Qt::Key_Left, Qt::NoModifier, {-90, 0}, 0},
        {Qt::Key_Up, Qt::NoModifier, {0, -90}, 0},
        {Qt::Key_Down, Qt::NoModifier, {0, 90}, 0},
        {Qt::Key_Plus, Qt::KeypadModifier, {}, 0.1},
        {Qt::Key_Minus, Qt::KeypadModifier, {}, -0.1},
        {Qt::Key_Up, Qt::ControlModifier, {}, 0.1},
        {Qt::Key_Down, Qt::ControlModifier, {}, -0.1},
        {Qt::Key_Plus, Qt::NoModifier, {}, 0},  // only the keypad's plus zooms
    };
    for (const auto& p : przypadki) {
        // Read anew for each row, because the rows before have moved the picture.
        const QPointF przed = w.ObliczZrodlo();
        QTest::keyClick(okno_, p.klawisz, p.modyfikatory);
        EXPECT_NEAR(w.Skala, skala + p.zmianaSkali, 1e-9) << p.klawisz;
        // Zooming moves the source corner as well, so only the rows that keep the scale compare
        // it.
        if (p.zmianaSkali == 0) {
            EXPECT_NEAR(w.ObliczZrodlo().x(), przed.x() + p.przesuniecie.x(), 1e-6) << p.klawisz;
            EXPECT_NEAR(w.ObliczZrodlo().y(), przed.y() + p.przesuniecie.y(), 1e-6) << p.klawisz;
        }
        // Back to the same scale for the next key.
        while (w.Skala > skala + 1e-9)
            okno_->Widok.Powieksz(false, -2, -2);
        // The small allowance matters: adding and taking away 0.1 need not give exactly the old
        // value, and a strict comparison could take one step too many.
        while (w.Skala < skala - 1e-9)
            okno_->Widok.Powieksz(true, -2, -2);
    }
}

TEST_F(TFormPwiekszenieTest, ZmianaRozmiaruDopasowujeOdNowa)
{
    Otworz(Plik("zdjecia/zdjecie.jpg"));
    const mir::GFView& w = okno_->Widok;
    // Zoomed in first; otherwise a scale equal to the smallest one after the resize would prove
    // nothing.
    Przycisk("ButtonUp")->click();
    Przycisk("ButtonUp")->click();
    ASSERT_GT(w.Skala, w.SkalaMin);
    const double staraMin = w.SkalaMin;
    okno_->resize(1200, 900);
    QCoreApplication::processEvents();
    EXPECT_GT(w.SkalaMin, staraMin);
    EXPECT_NEAR(w.Skala, w.SkalaMin, 1e-9);
    // The 20 is the margin of 10 pixels on both sides.
    EXPECT_NEAR(w.SzerokoscWidoku, okno_->PaintBoxZdjecie->width() - 20, 1e-9);
    EXPECT_FALSE(Przycisk("ButtonDown")->isEnabled());
}

TEST_F(TFormPwiekszenieTest, EscapeIPodwojneKlikniecieZamykajaIZwalniaja)
{
    Otworz(Plik("zdjecia/zdjecie.jpg"));
    QTest::keyClick(okno_, Qt::Key_Escape);
    // Closing only posts the deletion. Once it is carried out here, the null pointer shows that
    // the viewer freed itself.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(okno_.isNull());

    Otworz(Plik("zdjecia/zdjecie.jpg"));
    QTest::mouseDClick(okno_->PaintBoxZdjecie, Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(okno_.isNull());
}

TEST_F(TFormPwiekszenieTest, PlikKtoryNieJestObrazemNieMaPowiekszania)
{
    // The .png name is enough to open a window, even though the content cannot be read as a
    // picture.
    Otworz(Plik("zdjecia/tekst.png"));
    for (const char* nazwa : {"ButtonUp", "ButtonDown", "Button4"})
        EXPECT_FALSE(Przycisk(nazwa)->isVisible()) << nazwa;
    EXPECT_TRUE(Przycisk("Button1")->isVisible());
    QTest::keyClick(okno_, Qt::Key_Plus, Qt::KeypadModifier);
    Kolko(QPoint(300, 300), 120);
    // Exactly 0, the value without a layout; neither the key nor the wheel may change it.
    EXPECT_EQ(okno_->Widok.Skala, 0);
    // The desktop's own program may still know it.
    Przycisk("Button1")->click();
    EXPECT_EQ(pulpit_, QStringList{QUrl::fromLocalFile(Plik("zdjecia/tekst.png")).toString()});
}

TEST_F(TFormPwiekszenieTest, PrzeciaganieMysza)
{
    Otworz(Plik("zdjecia/zdjecie.jpg"));
    // At the fitting scale the whole picture is shown and there would be nothing to drag.
    for (int i = 0; i < 10; ++i)
        Przycisk("ButtonUp")->click();
    const mir::GFView& w = okno_->Widok;
    const QPointF przed = w.ObliczZrodlo();
    QWidget* p = okno_->PaintBoxZdjecie;
    QTest::mousePress(p, Qt::LeftButton, Qt::NoModifier, QPoint(300, 300));
    EXPECT_EQ(p->cursor().shape(), Qt::SizeAllCursor);
    // Built by hand so that the move carries the left button as held down, which makes it a drag.
    QMouseEvent ruch(QEvent::MouseMove, QPointF(360, 280), p->mapToGlobal(QPointF(360, 280)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(p, &ruch);
    QTest::mouseRelease(p, Qt::LeftButton, Qt::NoModifier, QPoint(360, 280));
    // The picture follows the mouse, so the source corner goes the other way: at scale 2, moving
    // 60 right and 20 up shifts it by -30 and +10.
    EXPECT_NEAR(w.ObliczZrodlo().x(), przed.x() - 60 / w.Skala, 1e-6);
    EXPECT_NEAR(w.ObliczZrodlo().y(), przed.y() + 20 / w.Skala, 1e-6);
    EXPECT_EQ(p->cursor().shape(), Qt::ArrowCursor);
}

}  // namespace
