// Validity of PKCS#12 certificate files made here by the openssl tool, modern and with the old encryption that
// files of older Windows tools use.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QLocale>
#include <QtCore/QTemporaryDir>

#include "shell/Certyfikat.h"
#include "common/UruchomProgram.h"

namespace {

// Runs openssl with the given folder as its working directory, so the arguments can use bare file
// names such as c.pem. A failed run or nonzero exit code is recorded as a test failure with
// openssl's error text, but it doesn't stop the caller, which gets an empty array.
QByteArray Openssl(const QStringList& argumenty, const QString& folder)
{
    wspolne::OpcjeProgramu o;
    o.katalog = folder;
    const wspolne::WynikProgramu w = wspolne::Uruchom(QStringLiteral("openssl"), argumenty, o);
    if (!w.zakonczony || w.kod != 0) {
        ADD_FAILURE() << "openssl " << argumenty.join(QLatin1Char(' ')).toStdString() << ": "
                      << w.bledy.toStdString();
        return {};
    }
    return w.wyjscie.trimmed();
}

class CertyfikatPKCS12 : public ::testing::Test {
protected:
    static constexpr int kDni = 30;

    // Runs once before the first test, because making keys and certificates is slow. The tests
    // share these files and only read them.
    static void SetUpTestSuite()
    {
        katalog = new QTemporaryDir;
        ASSERT_TRUE(katalog->isValid());
        const QString f = katalog->path();
        // A self-signed certificate; -nodes leaves k.pem unencrypted, so the exports below need no
        // input password.
        Openssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days",
                 QString::number(kDni), "-subj", "/CN=Gabinet testowy", "-keyout", "k.pem", "-out", "c.pem"},
                f);
        const QStringList eksport = {"pkcs12", "-export", "-in", "c.pem", "-inkey", "k.pem"};
        // The password has Polish letters and a space, so this file also checks how non-ASCII
        // passwords are encoded.
        Openssl(eksport + QStringList{"-out", "nowy.p12", "-passout", QStringLiteral("pass:zażółć 1")}, f);
        Openssl(eksport + QStringList{"-legacy", "-out", "legacy.p12", "-passout", "pass:stare"}, f);
        // Names the old 3DES encryption for both certificate and key, plus a SHA-1 MAC, instead of
        // taking the -legacy defaults.
        Openssl(eksport + QStringList{"-certpbe", "PBE-SHA1-3DES", "-keypbe", "PBE-SHA1-3DES", "-macalg", "sha1",
                                      "-out", "3des.p12", "-passout", "pass:stare"},
                f);
        // "notAfter=Mar  3 12:00:00 2026 GMT"
        QString koniec = QString::fromLatin1(Openssl({"x509", "-enddate", "-noout", "-in", "c.pem"}, f));
        // Keeps what follows '=' and collapses the double space openssl puts before a one-digit
        // day, so "Mar  3" becomes "Mar 3" and fits the "MMM d" pattern.
        koniec = koniec.mid(koniec.indexOf(QLatin1Char('=')) + 1).simplified();
        QDateTime utc = QLocale::c().toDateTime(koniec, QStringLiteral("MMM d HH:mm:ss yyyy 'GMT'"));
        // The quoted 'GMT' in the pattern is only matched as text, so the parsed time counts as
        // local. This relabels it as UTC without shifting the digits: 12:00 stays 12:00, and
        // toLocalTime then does the real conversion.
        utc.setTimeSpec(Qt::UTC);
        koniecWaznosci = new QDateTime(utc.toLocalTime());
    }

    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir also removes the folder with the keys and certificates.
        delete katalog;
        delete koniecWaznosci;
    }

    static QString Plik(const char* nazwa) { return QDir(katalog->path()).filePath(QString::fromLatin1(nazwa)); }

    // One day less than kDni: by the time a test runs, slightly under 30 full days remain, and
    // only whole days count, so 29 is shown.
    static QString Oczekiwany(const QString& etykieta)
    {
        return etykieta + QStringLiteral(" - certyfikat ważny do dnia: ")
            + koniecWaznosci->toString(QStringLiteral("dd-MM-yyyy HH:mm")) + QStringLiteral(" zostało dni: ")
            + QString::number(kDni - 1);
    }

    static QTemporaryDir* katalog;
    static QDateTime* koniecWaznosci;
};

QTemporaryDir* CertyfikatPKCS12::katalog = nullptr;
QDateTime* CertyfikatPKCS12::koniecWaznosci = nullptr;

TEST_F(CertyfikatPKCS12, TekstZgodnyZDataOpenssl)
{
    // An unreadable openssl date would format as empty text in the expected string, so it is ruled
    // out first.
    ASSERT_TRUE(koniecWaznosci->isValid());
    EXPECT_EQ(mir::WaznoscCertyfikatu(nullptr, Plik("nowy.p12"), QStringLiteral("zażółć 1"), QStringLiteral("TLS"), 7,
                                      true),
              Oczekiwany(QStringLiteral("TLS")));
}

TEST_F(CertyfikatPKCS12, StareSzyfrowanie)
{
    // Old encryption has to be enabled before the two files below are read.
    EXPECT_TRUE(mir::WlaczStareSzyfrowaniaPKCS12());
    for (const char* plik : {"legacy.p12", "3des.p12"})
        EXPECT_EQ(mir::WaznoscCertyfikatu(nullptr, Plik(plik), QStringLiteral("stare"), QStringLiteral("WSS"), 7, true),
                  Oczekiwany(QStringLiteral("WSS")))
            << plik;
}

TEST_F(CertyfikatPKCS12, BrakPlikuLubBledneHaslo)
{
    // One message covers every cause here: wrong or empty password, empty path, missing file and
    // wrong format.
    const QString brak = QStringLiteral("TLS - brak pliku i/lub błędne hasło!");
    EXPECT_EQ(mir::WaznoscCertyfikatu(nullptr, Plik("nowy.p12"), QStringLiteral("zle"), QStringLiteral("TLS"), 7, true),
              brak);
    EXPECT_EQ(mir::WaznoscCertyfikatu(nullptr, Plik("legacy.p12"), QString(), QStringLiteral("TLS"), 7, true), brak);
    EXPECT_EQ(mir::WaznoscCertyfikatu(nullptr, QString(), QStringLiteral("stare"), QStringLiteral("TLS"), 7, true), brak);
    EXPECT_EQ(mir::WaznoscCertyfikatu(nullptr, Plik("brak.p12"), QStringLiteral("stare"), QStringLiteral("TLS"), 7, true),
              brak);
    // A file that is no PKCS#12 at all.
    EXPECT_EQ(mir::WaznoscCertyfikatu(nullptr, Plik("c.pem"), QStringLiteral("stare"), QStringLiteral("TLS"), 7, true),
              brak);
}

TEST_F(CertyfikatPKCS12, Wygasly)
{
    // Passed as the current time, one minute past the end, so the test needn't wait for expiry.
    const QDateTime pozniej = koniecWaznosci->addSecs(60);
    EXPECT_EQ(mir::WaznoscCertyfikatu(nullptr, Plik("3des.p12"), QStringLiteral("stare"), QStringLiteral("WSS"), 7, true,
                                      pozniej),
              QStringLiteral("WSS - certyfikat ważny do dnia: ")
                  + koniecWaznosci->toString(QStringLiteral("dd-MM-yyyy HH:mm"))
                  + QStringLiteral(" !!! Ważność certyfikatu wygasła !!!"));
    // Whole days left, counted down.
    EXPECT_EQ(mir::OpisWaznosciCertyfikatu(QStringLiteral("X"), *koniecWaznosci, koniecWaznosci->addSecs(-86399)),
              QStringLiteral("X - certyfikat ważny do dnia: ")
                  + koniecWaznosci->toString(QStringLiteral("dd-MM-yyyy HH:mm")) + QStringLiteral(" zostało dni: 0"));
    // The check above stands 86399 s before the end, one second short of a day, and gives 0; two
    // days before gives 2.
    EXPECT_TRUE(mir::OpisWaznosciCertyfikatu(QStringLiteral("X"), *koniecWaznosci, koniecWaznosci->addDays(-2))
                    .endsWith(QStringLiteral(" zostało dni: 2")));
}

TEST_F(CertyfikatPKCS12, SciezkaZInnegoDysku)
{
    const QString plik = Plik("nowy.p12");
    EXPECT_EQ(mir::SciezkaCertyfikatu(plik, QStringLiteral("/opt/mirovel/mirovel")), plik);
    // A path stored on another drive: its first character is taken from the program's path.
    const QString innyDysk = QStringLiteral("D") + plik.mid(1);
    // For example, /tmp/a/nowy.p12 is stored as Dtmp/a/nowy.p12, and the leading '/' of the
    // program's path restores it.
    EXPECT_EQ(mir::SciezkaCertyfikatu(innyDysk, QStringLiteral("/opt/mirovel/mirovel")), plik);
    // Swapping the first character gives no existing file here either, so the stored path comes
    // back unchanged.
    EXPECT_EQ(mir::SciezkaCertyfikatu(QStringLiteral("D:\\brak.p12"), QStringLiteral("/opt/x")),
              QStringLiteral("D:\\brak.p12"));
    EXPECT_EQ(mir::SciezkaCertyfikatu(QString(), QStringLiteral("/opt/x")), QString());
}

}  // namespace
