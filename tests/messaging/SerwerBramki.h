/*
 * One temporary directory and one certificate serve the whole suite, while each test starts its
 * own server on them. The log and mode files carry a running number, so a test reads back only its
 * own requests. A test sends through Klient and Wyslij, switches the answers with Tryb, then
 * checks the logged requests from Zadania with the free helpers above the class.
 */
#pragma once
// The fixture of the gateway tests: a throw-away certificate for 127.0.0.1, trusted through the extra CA
// file, and a fresh stand-in gateway (fake_sms.py) per test with its request log and answer mode.
#include <gtest/gtest.h>

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>

#include "data/net/SiecTestowa.h"
#include "messaging/BramkaSMS.h"

namespace bramka {

using mir::BramkaSMS;

inline const QString kSerwer = QStringLiteral(MIR_TESTS_DIR "/messaging/fake_sms.py");
inline const QString kHaslo = QStringLiteral("Tajne-haslo1");

inline QString Md5(const QString& tekst)
{
    // toHex gives lower-case digits, hence toUpper; non-ASCII letters are hashed as their UTF-8
    // bytes.
    return QString::fromLatin1(QCryptographicHash::hash(tekst.toUtf8(), QCryptographicHash::Md5).toHex().toUpper());
}

inline QStringList Klucze(const QJsonObject& z)
{
    QStringList k;
    for (const QJsonValue& v : z.value(QStringLiteral("klucze")).toArray())
        k << v.toString();
    return k;
}

inline QString Wartosc(const QJsonObject& z, const char* klucz)
{
    // A missing key and a non-string value both come back as an empty string.
    return z.value(QStringLiteral("wartosci")).toObject().value(QLatin1String(klucz)).toString();
}

/// The raw value of `klucz` in a query, as it travelled.
inline QString Surowa(const QJsonObject& z, const QString& klucz)
{
    // Nothing is percent-decoded. The "=" in the prefix keeps "to" from matching "token=1", and
    // for "a=b=c" the key "a" gives "b=c".
    for (const QString& para : z.value(QStringLiteral("zapytanie")).toString().split(QLatin1Char('&')))
        if (para.startsWith(klucz + QLatin1Char('=')))
            return para.mid(klucz.size() + 1);
    // Tells an absent key from one sent with an empty value.
    return QStringLiteral("<brak>");
}

class Bramka : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        katalog = new QTemporaryDir;
        cert = new testsiec::Certyfikat;
        // A failure is only noted here; SetUp turns it into a failed assertion in each test.
        gotowe = katalog->isValid() && testsiec::UtworzCertyfikat(katalog->path(), QStringLiteral("bramka"), *cert);
    }
    static void TearDownTestSuite()
    {
        delete cert;
        delete katalog;
    }

    void SetUp() override
    {
        ASSERT_TRUE(gotowe) << "openssl could not make the certificate";
        // Static, because gtest builds a new fixture object for every test; the first one logs to
        // dziennik_1.jsonl.
        ++numer;
        dziennik = katalog->filePath(QStringLiteral("dziennik_%1.jsonl").arg(numer));
        tryb = katalog->filePath(QStringLiteral("tryb_%1.txt").arg(numer));
        // The "&" in the second user name would split a query string if it travelled unencoded.
        ASSERT_TRUE(serwer.Uruchom(kSerwer, {"--cert", cert->cert, "--key", cert->klucz, "--dziennik", dziennik,
                                             "--tryb", tryb, "--uzytkownik", "gabinet", "--uzytkownik", "dr&nowak",
                                             "--haslo", kHaslo}))
            << serwer.blad().toStdString();
    }

    QString Host() const { return QStringLiteral("127.0.0.1:%1").arg(serwer.port()); }

    BramkaSMS Klient(bool ogonki = true) const
    {
        mir::UstawieniaBramkiSMS u;
        u.host = Host();
        // The server's own certificate doubles as the client's CA file.
        u.siec.plikCA = cert->cert;
        u.zamienOgonki = ogonki;
        return BramkaSMS(u);
    }

    void Tryb(const QString& t) const
    {
        // Truncation drops the previous mode, and the text is flushed when `f` closes on return. A
        // failed assertion leaves only this method, not the calling test.
        QFile f(tryb);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(t.toUtf8());
    }

    /// The requests the server saw, in order.
    QList<QJsonObject> Zadania() const { return testsiec::WierszeJson(dziennik); }

    /// Sends `tresc` to 600123456 as an economy message; the result, with `blad` and `id` set.
    int Wyslij(const BramkaSMS& b, const QString& tresc, QString& blad, QString& id,
               const QString& uzytkownik = QStringLiteral("gabinet"), const QString& haslo = Md5(kHaslo),
               const QString& numerTel = QStringLiteral("600123456"))
    {
        return b.WyslijSMS(uzytkownik, haslo, numerTel, QString(), true, tresc, blad, id, QString());
    }

    static inline QTemporaryDir* katalog = nullptr;
    static inline testsiec::Certyfikat* cert = nullptr;
    static inline bool gotowe = false;
    static inline int numer = 0;
    testsiec::SerwerPythona serwer;
    QString dziennik, tryb;
};

}  // namespace bramka
