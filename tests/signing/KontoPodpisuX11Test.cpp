// The real program under an X server of its own: the configuration window's signing account against the local
// test service; the device list it shows comes from that service. Screenshots in konto_podpisu/ of the build
// folder.
#include "common/SerwerSignOnTab.h"
#include "common/TenTestPod.h"
#include "common/UruchomProgram.h"

#include <QtCore/QFile>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs twice: the outer process only starts the same test again under an X server, and the inner
// one sets up the certificates and the service, lets a Python script drive the program, then
// checks the script's exit code and the requests the service recorded.
TEST(KontoPodpisuX11, ConfigurationListsTheDevicesOfTheService)
{
    const QString program = QStringLiteral(MIR_BUILD_DIR "/src/app/mirovel");
    // Missing tools skip the test instead of failing it.
    if (!QFile::exists(program) || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty())
        GTEST_SKIP() << "needs the built program, xdotool and xclip";
    if (!wspolne::JestemDzieckiemTestu()) {
        wspolne::UruchomTenTestPodX11();
        return;
    }
    // Declared before the server, so the directory with the certificate files is removed only
    // after the server is destroyed.
    QTemporaryDir katalog;
    wspolne::CertyfikatyTestowe cert;
    ASSERT_TRUE(wspolne::UtworzCertyfikatyTestowe(katalog.path(), cert));
    wspolne::SerwerSignOnTab serwer;
    ASSERT_TRUE(serwer.Uruchom(cert.cert, cert.klucz));
    wspolne::OpcjeProgramu opcje;
    opcje.polaczoneKanaly = true;
    opcje.limitMs = 180000;
    // The script gets this server's port, CA and client credentials, plus the exact text it should
    // find, both device names included.
    const wspolne::WynikProgramu w = wspolne::Uruchom(
        QString::fromLatin1(wspolne::kPython),
        {QStringLiteral(MIR_TESTS_DIR "/signing/konto_podpisu.py"), QStringLiteral("--program"), program,
         QStringLiteral("--wyniki"), QStringLiteral(MIR_BUILD_DIR "/konto_podpisu"), QStringLiteral("--port"),
         QString::number(serwer.Port()), QStringLiteral("--ca"), cert.ca, QStringLiteral("--client-id"), serwer.clientId,
         QStringLiteral("--sekret"), serwer.clientSecret, QStringLiteral("--oczekiwany"),
         QStringLiteral("Lista użytkowników/urządzeń: Tablet w gabinecie,Tablet w rejestracji")},
        opcje);
    EXPECT_EQ(w.kod, 0) << w.wyjscie.toStdString();
    const QList<wspolne::ZapytanieTestowe> z = serwer.Zapytania();
    // Stops here on any other count, since the lines below index both entries; a repeated token
    // request would also fail.
    ASSERT_EQ(z.size(), 2);
    EXPECT_EQ(z[0].sciezka, "/oauth/v2/token");
    EXPECT_EQ(z[1].sciezka, "/api/v1/client-users/");
    EXPECT_TRUE(serwer.Bledy().isEmpty()) << serwer.Bledy().join(u'|').toStdString();
}

}  // namespace
