#pragma once
// The fixture of the eWUŚ client tests: a throw-away certificate for 127.0.0.1 trusted through the extra CA
// file, a fresh stand-in service (fake_ewus.py) per test with its request log and answer mode, and a client
// pointed at it with an answer folder of its own.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>

#include "data/net/SiecTestowa.h"
#include "ehealth/eWUS.h"

namespace ewustest {

inline const QString kSerwer = QStringLiteral(MIR_TESTS_DIR "/ehealth/fake_ewus.py");
/// A base32 secret of the one-time codes (RFC 6238's test key).
inline const QString kSekret = QStringLiteral("GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ");
inline const QString kNs = QStringLiteral("ns.ewus.test");

/// The stand-in's own code of `sekret` at `chwila` (seconds since the epoch).
inline QString KodSerwera(const QString& sekret, qint64 chwila)
{
    const testsiec::Wynik w = testsiec::Uruchom(QString::fromLatin1(testsiec::kPython),
                                                {kSerwer, QStringLiteral("--totp"), sekret, QStringLiteral("--chwila"),
                                                 QString::number(chwila)});
    return QString::fromUtf8(w.wyjscie).trimmed();
}

class SerwerEWUS : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        katalogCert = new QTemporaryDir;
        cert = new testsiec::Certyfikat;
        gotowe = katalogCert->isValid() && testsiec::UtworzCertyfikat(katalogCert->path(), QStringLiteral("ewus"), *cert);
    }
    static void TearDownTestSuite()
    {
        delete cert;
        delete katalogCert;
    }

    /// Starts the stand-in for the account `login` / `haslo` and points the client at it.
    void Uruchom(const QString& login = QStringLiteral("lekarz"), const QString& haslo = QStringLiteral("Haslo-1"))
    {
        ASSERT_TRUE(gotowe) << "openssl could not make the certificate";
        ASSERT_TRUE(katalog.isValid());
        dziennik = katalog.filePath(QStringLiteral("dziennik.jsonl"));
        tryb = katalog.filePath(QStringLiteral("tryb.txt"));
        folder = katalog.filePath(QStringLiteral("odpowiedzi"));
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(serwer.Uruchom(kSerwer, {"--cert", cert->cert, "--key", cert->klucz, "--dziennik", dziennik,
                                             "--tryb", tryb, "--ns", kNs, "--login", login, "--haslo", haslo,
                                             "--sekret", kSekret}))
            << serwer.blad().toStdString();
        klient.Konfiguracja = [this] {
            KonfiguracjaEWUS k;
            k.Serwer = Host();
            k.SerwerNS = kNs;
            k.Folder = folder;
            k.AutoWylogowanie = autoWylogowanie;
            k.PlikCA = cert->cert;
            return k;
        };
        klient.Pokaz = [this](const QString& t) { pokazane << t; };
        klient.PodajKodTOTP = [this](QString& kod) {
            ++pytanOKod;
            kod = wpisanyKod;
            return !anulujKod;
        };
        DaneLogowaniaEWUS d;
        d.Login = login;
        d.Haslo = haslo;
        d.Domena = QStringLiteral("07");
        d.SekretTOTP = kSekret;
        klient.UstawDaneLogowania(d);
        klient.UstawPlatforme(false, false);
    }

    QString Host() const { return QStringLiteral("127.0.0.1:%1").arg(serwer.port()); }

    void Tryb(const QString& t) const
    {
        QFile f(tryb);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(t.toUtf8());
    }

    /// The requests the stand-in saw, in order.
    QList<QJsonObject> Zadania() const { return testsiec::WierszeJson(dziennik); }
    /// Their kinds ("login", "check", "logout"), in order.
    QStringList Rodzaje() const
    {
        QStringList r;
        for (const QJsonObject& z : Zadania())
            r << z.value(QStringLiteral("rodzaj")).toString();
        return r;
    }
    /// The problems the stand-in found with any request.
    QStringList Uwagi() const
    {
        QStringList u;
        for (const QJsonObject& z : Zadania())
            for (const QJsonValue& v : z.value(QStringLiteral("uwagi")).toArray())
                u << z.value(QStringLiteral("rodzaj")).toString() + QStringLiteral(": ") + v.toString();
        return u;
    }

    static inline QTemporaryDir* katalogCert = nullptr;
    static inline testsiec::Certyfikat* cert = nullptr;
    static inline bool gotowe = false;
    QTemporaryDir katalog;
    testsiec::SerwerPythona serwer;
    QString dziennik, tryb, folder;
    eWUS klient;
    bool autoWylogowanie = false;
    QStringList pokazane;
    int pytanOKod = 0;
    QString wpisanyKod;
    bool anulujKod = false;
};

}  // namespace ewustest
