/*
 * Puts two secret stores through get, set and remove: the one in memory over the life of a single
 * entry, and the keyring one with no session bus to answer it.
 */
#include "shell/SecretStore.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QStandardPaths>

#include <gtest/gtest.h>

namespace {

TEST(SecretStoreTest, PamiecTrzymaIUsuwaWpisy)
{
    mir::InMemorySecretStore s;
    QString w = "x";
    EXPECT_EQ(s.get("Poczta/SMTPPass", &w), mir::SecretStore::Wynik::BrakWpisu);
    // The variable held x before the call, so an empty text here means a miss clears the output.
    EXPECT_TRUE(w.isEmpty());
    EXPECT_TRUE(s.set("Poczta/SMTPPass", "haslo"));
    EXPECT_EQ(s.get("Poczta/SMTPPass", &w), mir::SecretStore::Wynik::Ok);
    EXPECT_EQ(w, "haslo");
    EXPECT_TRUE(s.remove("Poczta/SMTPPass"));
    // Removing an entry that is already gone still succeeds.
    EXPECT_TRUE(s.remove("Poczta/SMTPPass"));
    s.UstawDostepny(false);
    EXPECT_EQ(s.get("Poczta/SMTPPass", &w), mir::SecretStore::Wynik::Niedostepny);
    EXPECT_FALSE(s.set("Poczta/SMTPPass", "haslo"));
    EXPECT_FALSE(s.remove("Poczta/SMTPPass"));
}

TEST(SecretStoreTest, KeyringBezUslugiZglaszaBladINiczegoNieZapisuje)
{
    // No session bus: no keyring service can answer. (Set before anything in this process uses D-Bus.)
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/mirovel-test-bus");
    const QString home = QDir::homePath();
    const QStringList przed = QDir(home).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    mir::KeyringSecretStore s(QStringLiteral("mirovel-test"), 10000);
    QElapsedTimer zegar;
    zegar.start();
    QString w = "x";
    EXPECT_FALSE(s.set("Ustawienia/BazaHaslo", "tajne-haslo"));
    EXPECT_EQ(s.get("Ustawienia/BazaHaslo", &w), mir::SecretStore::Wynik::Niedostepny);
    EXPECT_TRUE(w.isEmpty());
    EXPECT_FALSE(s.remove("Ustawienia/BazaHaslo"));
    // One clock spans the three calls, so a single call that waited out the 10000 ms limit would
    // already break this bound.
    EXPECT_LT(zegar.elapsed(), 9000);  // failed at once, not by the time limit
    EXPECT_EQ(QDir(home).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), przed);
}

}  // namespace
