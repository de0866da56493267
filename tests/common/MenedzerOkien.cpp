#include "common/MenedzerOkien.h"

#include "common/UruchomProgram.h"

#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtTest/QTest>

#include <QtWidgets/QWidget>

namespace wspolne {

namespace {

bool JestMenedzer()
{
    return QString::fromLocal8Bit(
               Uruchom(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                   .wyjscie)
        .contains(QLatin1String("window id"));
}

}  // namespace

void MenedzerOkien::Uruchom()
{
    if (JestMenedzer())
        return;
    m_proces.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    ASSERT_TRUE(m_proces.waitForStarted(10000)) << "openbox is not installed";
    QElapsedTimer t;
    t.start();
    while (!JestMenedzer() && t.elapsed() < 10000)
        QTest::qWait(50);
    ASSERT_TRUE(JestMenedzer()) << "openbox did not take the display";
    // openbox names itself before it maps what it manages, and a window shown in between stays unmapped for
    // good: a probe window shown anew until one is mapped says it is ready.
    bool gotowy = false;
    while (!gotowy && t.elapsed() < 20000) {
        QWidget proba;
        proba.setWindowTitle(QStringLiteral("proba"));
        proba.resize(40, 40);
        proba.show();
        gotowy = QTest::qWaitForWindowExposed(&proba, 1000);
    }
    ASSERT_TRUE(gotowy) << "openbox maps no window";
}

MenedzerOkien::~MenedzerOkien()
{
    if (m_proces.state() == QProcess::NotRunning)
        return;
    m_proces.terminate();
    if (!m_proces.waitForFinished(5000))
        m_proces.kill();
    m_proces.waitForFinished(5000);
}

}  // namespace wspolne
