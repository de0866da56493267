// The signing window stays on top. Its first message ("no device chosen") opens while the window is still
// activating and the statement that opened it is the active window: under a real X server and window manager
// (openbox) the message must be transient for the signing window and stacked above it, or it opens unseen and
// the program looks frozen. The offscreen runs start the case again under an X server.
#include "common/MenedzerOkien.h"
#include "common/OknaX11.h"
#include "common/TenTestPod.h"
#include "signing/UnitSignOnTabApi.h"
#include "signing/ui/UnitSignOnTab.h"

#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

#include <gtest/gtest.h>

namespace {

TEST(KomunikatPodpisuX11, KomunikatNadOknemPodpisu)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return wspolne::UruchomTenTestPodX11();
    wspolne::MenedzerOkien menedzer;
    ASSERT_NO_FATAL_FAILURE(menedzer.Uruchom());

    QWidget oswiadczenie;
    oswiadczenie.setWindowTitle(QStringLiteral("Oświadczenie o upoważnieniu"));
    oswiadczenie.resize(900, 600);
    oswiadczenie.show();
    oswiadczenie.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&oswiadczenie, 10000));

    TFormSignTab klient{nullptr};
    TFormSignOnTab podpis(klient, nullptr, &oswiadczenie);
    podpis.Stan().CzytajUrzadzenie = [] { return std::make_pair(QString(), QString()); };
    podpis.Przygotuj(QString(), QStringLiteral("1_zgoda"), QString(), QRect(), 1, {});

    quint64 wlasciciel = 0;
    bool nad = false;
    QString tekst;
    auto* zegar = new QTimer(&podpis);
    zegar->setInterval(20);
    QObject::connect(zegar, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        zegar->stop();
        QTest::qWait(300);  // mapped and stacked by the manager
        tekst = box->text();
        wlasciciel = wspolne::TransientFor(box);
        nad = wspolne::NadOknem(box, &podpis) && wspolne::NadOknem(&podpis, &oswiadczenie);
        QDir().mkpath(QStringLiteral(MIR_BUILD_DIR "/zrzuty"));
        wspolne::NarzedzieX(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                                       QStringLiteral(MIR_BUILD_DIR "/zrzuty/x11_komunikat_podpisu.png")});
        box->accept();
    });
    zegar->start();
    podpis.show();  // its activation sends, and finds no device
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tekst.isEmpty(); }, 10000));
    EXPECT_EQ(tekst,
              QStringLiteral("Nie wybrano urządzenia na którym ma być podpisany dokument. Kliknij przycisk Zmień!"));
    EXPECT_EQ(wlasciciel, quint64(podpis.winId()));
    EXPECT_TRUE(nad);
    podpis.hide();
}

}  // namespace
