/*
 * Runs the current GoogleTest test a second time in a child process and turns the child's exit
 * code and output into assertions of the parent. A variable set in the child's environment tells
 * the two apart: the same test body asks for it and, in the child, must not start a further child.
 * The assertions return only from the helper, so a caller goes on after a failure.
 */
#include "common/TenTestPod.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <gtest/gtest.h>

namespace wspolne {

namespace {
const char* const kZnacznikDziecka = "MIR_TEST_W_DZIECKU";
}

bool JestemDzieckiemTestu() { return qEnvironmentVariableIsSet(kZnacznikDziecka); }

void UruchomTenTestPod(const QStringList& przed, const QStringList& srodowisko)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    ASSERT_NE(test, nullptr);
    ASSERT_FALSE(JestemDzieckiemTestu()) << "the child cannot have what it was started under";
    const QString filtr = QStringLiteral("--gtest_filter=%1.%2")
                              .arg(QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kZnacznikDziecka), QStringLiteral("1"));
    // Splits at the first '=' only: "A=b=c" sets A to "b=c". An inherited variable of the same
    // name is replaced.
    for (const QString& para : srodowisko)
        env.insert(para.section(QLatin1Char('='), 0, 0), para.section(QLatin1Char('='), 1));
    // The first entry is the program to start; its own arguments precede the test program, so
    // {"xvfb-run", "-a"} gives: xvfb-run -a <test program> --gtest_filter=Suite.Name.
    QStringList argumenty = przed.mid(1);
    argumenty << QCoreApplication::applicationFilePath() << filtr;
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(przed.value(0), argumenty);
    ASSERT_TRUE(p.waitForStarted(10000)) << przed.value(0).toStdString() << " does not start";
    const bool skonczyl = p.waitForFinished(240000);
    const QByteArray wyjscie = p.readAll();
    ASSERT_TRUE(skonczyl) << "the child did not end:\n" << wyjscie.toStdString();
    EXPECT_TRUE(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) << wyjscie.toStdString();
    // A child that skipped checked nothing: that is no pass.
    EXPECT_FALSE(wyjscie.contains("[  SKIPPED ]")) << wyjscie.toStdString();
    // A filter that matches no test can still end with code 0, so the count is checked too.
    EXPECT_TRUE(wyjscie.contains("[  PASSED  ] 1 test")) << wyjscie.toStdString();
}

void UruchomTenTestPodX11()
{
    UruchomTenTestPod({QStringLiteral(MIR_TESTS_DIR "/common/pod_xvfb.sh"), QStringLiteral("-s"),
                       QStringLiteral("-screen 0 1366x768x24")},
                      {QStringLiteral("QT_QPA_PLATFORM=xcb")});
}

}  // namespace wspolne
