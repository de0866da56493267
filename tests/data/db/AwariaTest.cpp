// A process killed in the middle of writing leaves a whole file with all or none of a transaction.
// The test program starts itself again as the writer (MIR_DB_AWARIA names the file and the mode)
// and kills it with SIGKILL.
#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QRandomGenerator>
#include <QtCore/QThread>
#include <cstdio>
#include <unistd.h>

#include "DbTestPomoc.h"

using namespace mirtest;

namespace {

constexpr int kPartia = 50;

// The writer: never returns.
[[noreturn]] void Piszacy(const QString& plik, const QString& tryb)
{
    mir::DbConnection c;
    if (!c.Open(plik, kKlucz, false))
        _exit(3);
    // A tiny page cache makes the transaction spill pages into the file before its commit,
    // so a kill really leaves a half-written file and a hot journal behind.
    c.Exec(QStringLiteral("PRAGMA cache_size = 5"));
    const QByteArray wypelnienie(400, 'x');
    auto wstaw = [&](int i) {
        if (!c.Exec(QStringLiteral("INSERT INTO kartoteka (NAZWISKO, UWAGI) VALUES (?, ?)"),
                    {QStringLiteral("P%1").arg(i), QString::fromLatin1(wypelnienie)}))
            _exit(4);
    };
    if (tryb == QLatin1String("jedna")) {
        c.Begin();
        for (int i = 0;; ++i) {
            wstaw(i);
            if (i == 3000) {
                std::fputs("gotowe\n", stdout);
                std::fflush(stdout);
            }
            if (i > 200000)
                for (;;)
                    pause();
        }
    }
    for (int partia = 0;; ++partia) {
        c.Begin();
        for (int i = 0; i < kPartia; ++i)
            wstaw(partia * kPartia + i);
        if (!c.Commit())
            _exit(5);
        if (partia == 2) {
            std::fputs("gotowe\n", stdout);
            std::fflush(stdout);
        }
    }
}

const int kUruchomPiszacego = [] {
    const QByteArray arg = qgetenv("MIR_DB_AWARIA");
    if (!arg.isEmpty()) {
        const QString s = QString::fromLocal8Bit(arg);
        const int k = s.indexOf(u'|');
        Piszacy(s.left(k), s.mid(k + 1));
    }
    return 0;
}();

class Awaria : public BazaTestowa, public ::testing::WithParamInterface<const char*> {};

TEST_P(Awaria, KilledWriterLeavesAWholeFileWithAllOrNoneOfATransaction)
{
    const QString tryb = QString::fromLatin1(GetParam());
    db.Close();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MIR_DB_AWARIA"), plik + u'|' + tryb);
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_list_tests")});
    ASSERT_TRUE(p.waitForStarted(5000));
    QByteArray wyjscie;
    while (!wyjscie.contains("gotowe") && p.waitForReadyRead(10000))
        wyjscie += p.readAllStandardOutput();
    ASSERT_TRUE(wyjscie.contains("gotowe")) << wyjscie.constData() << p.readAllStandardError().constData();
    if (tryb == QLatin1String("partie"))
        QThread::msleep(QRandomGenerator::global()->bounded(1, 40));  // somewhere in a later batch or its commit
    p.kill();
    ASSERT_TRUE(p.waitForFinished(5000));
    EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
    if (tryb == QLatin1String("jedna")) {
        EXPECT_TRUE(QFileInfo::exists(plik + QStringLiteral("-journal")));  // the recovery path is exercised
    }

    // Someone we did not write checks the file first (it also rolls the hot journal back).
    const WynikProgramu w = Sqlcipher(plik, kKlucz, QStringLiteral("PRAGMA integrity_check;\nSELECT count(*) FROM kartoteka;\n"));
    const QStringList linie = w.wyjscie.trimmed().split(u'\n');
    ASSERT_EQ(linie.size(), 2) << w.wyjscie.toStdString();
    EXPECT_EQ(linie.at(0), QStringLiteral("ok"));
    const int ile = linie.at(1).toInt();
    if (tryb == QLatin1String("jedna")) {
        EXPECT_EQ(ile, 0);
    } else {
        EXPECT_TRUE(ile >= 3 * kPartia && ile % kPartia == 0) << ile;
    }

    QString blad;
    ASSERT_TRUE(db.Open(plik, kKlucz, false, &blad)) << blad.toStdString();
    EXPECT_EQ(db.Scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT count(*) FROM kartoteka")).toInt(), ile);
}

INSTANTIATE_TEST_SUITE_P(Tryby, Awaria, ::testing::Values("jedna", "partie"));

}  // namespace
