#pragma once
// Helpers of the update tests: the local HTTPS server of fixtures/ with a certificate made by openssl,
// signing keys and signatures made by the openssl tool, and a recorder of messages.
#include "common/ZapisKomunikatow.h"
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include "common/PlikiTestu.h"
#include "common/UruchomProgram.h"
#include "data/widgets/PytaniaIKomunikaty.h"

namespace akttest {

using Wynik = wspolne::WynikProgramu;
using wspolne::Uruchom;

inline Wynik Openssl(const QStringList& argumenty)
{
    return Uruchom(QStringLiteral("openssl"), argumenty);
}

using wspolne::Czytaj;
using wspolne::Zapisz;

/// A self-signed certificate for 127.0.0.1 (also the CA file the client trusts).
inline void UtworzCertyfikat(const QString& katalog, QString& cert, QString& klucz)
{
    cert = QDir(katalog).filePath(QStringLiteral("serwer.pem"));
    klucz = QDir(katalog).filePath(QStringLiteral("serwer.key"));
    const Wynik w = Openssl({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                             QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
                             QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                             QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                             QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost"), QStringLiteral("-keyout"), klucz,
                             QStringLiteral("-out"), cert});
    ASSERT_EQ(w.kod, 0) << w.bledy.constData();
}

/// A signing key pair: `rodzaj` "ed25519" or "rsa". Writes <nazwa>.key (private) and <nazwa>.pub.pem.
inline void UtworzKlucz(const QString& katalog, const QString& nazwa, const QString& rodzaj, QString& prywatny,
                        QString& publiczny)
{
    prywatny = QDir(katalog).filePath(nazwa + QStringLiteral(".key"));
    publiczny = QDir(katalog).filePath(nazwa + QStringLiteral(".pub.pem"));
    QStringList arg{QStringLiteral("genpkey"), QStringLiteral("-algorithm"), rodzaj, QStringLiteral("-out"), prywatny};
    if (rodzaj == QLatin1String("rsa"))
        arg << QStringLiteral("-pkeyopt") << QStringLiteral("rsa_keygen_bits:2048");
    Wynik w = Openssl(arg);
    ASSERT_EQ(w.kod, 0) << w.bledy.constData();
    w = Openssl({QStringLiteral("pkey"), QStringLiteral("-in"), prywatny, QStringLiteral("-pubout"), QStringLiteral("-out"),
                 publiczny});
    ASSERT_EQ(w.kod, 0) << w.bledy.constData();
}

/// The detached signature of `plik` into `podpis` as the maker makes it: Ed25519 over the file itself,
/// RSA over its SHA-256 digest (PKCS#1 v1.5).
inline void Podpisz(const QString& prywatny, const QString& rodzaj, const QString& plik, const QString& podpis)
{
    const Wynik w = rodzaj == QLatin1String("ed25519")
                        ? Openssl({QStringLiteral("pkeyutl"), QStringLiteral("-sign"), QStringLiteral("-rawin"),
                                   QStringLiteral("-inkey"), prywatny, QStringLiteral("-in"), plik, QStringLiteral("-out"),
                                   podpis})
                        : Openssl({QStringLiteral("dgst"), QStringLiteral("-sha256"), QStringLiteral("-sign"), prywatny,
                                   QStringLiteral("-out"), podpis, plik});
    ASSERT_EQ(w.kod, 0) << w.bledy.constData();
}

/// The server of fixtures/serwer_aktualizacji.py; killed when the object goes.
class Serwer {
public:
    ~Serwer()
    {
        if (p_.state() != QProcess::NotRunning) {
            p_.kill();
            p_.waitForFinished(3000);
        }
    }
    bool Uruchom(const QStringList& argumenty, QString* blad)
    {
        p_.start(QStringLiteral("/usr/bin/python3"),
                 QStringList{QStringLiteral(MIR_TESTS_DIR "/shell/aktualizacja/fixtures/serwer_aktualizacji.py")} + argumenty);
        if (!p_.waitForStarted(5000))
            return false;
        QByteArray linia;
        while (!linia.contains('\n')) {
            if (!p_.waitForReadyRead(10000)) {
                *blad = QString::fromUtf8(p_.readAllStandardError());
                return false;
            }
            linia += p_.readAllStandardOutput();
        }
        bool ok = false;
        port_ = linia.trimmed().toInt(&ok);
        return ok;
    }
    int port() const { return port_; }

private:
    QProcess p_;
    int port_ = 0;
};

class Zapis : public wspolne::ZapisKomunikatow {
public:
    Zapis() : ZapisKomunikatow(true) {}
};

}  // namespace akttest
