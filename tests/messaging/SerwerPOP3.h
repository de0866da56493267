#pragma once
// The fixture of the mailbox tests: a throw-away certificate for 127.0.0.1 trusted through the extra CA file,
// a mailbox folder of canned messages, and the stand-in POP3 server (fake_pop3.py) with its command log.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>

#include <memory>

#include "data/net/SiecTestowa.h"
#include "messaging/SkrzynkaPOP3.h"

namespace pop3 {

inline const QString kSerwer = QStringLiteral(MIR_TESTS_DIR "/messaging/fake_pop3.py");
inline const QString kUzytkownik = QStringLiteral("gabinet@example.test");
inline const QString kHaslo = QStringLiteral("Tajne haslo-POP3");

/// One part of a canned message: its header lines (without the MIME-Version) and its base64 body.
struct Czesc {
    QByteArray naglowki;
    QByteArray dane;
};

/// An attachment named by a plain `filename` parameter.
inline Czesc Zalacznik(const QByteArray& nazwa, const QByteArray& dane)
{
    return {"Content-Type: application/octet-stream\r\nContent-Disposition: attachment; filename=\"" + nazwa + "\"", dane};
}

/// A multipart/mixed message with a text part and `czesci`, CR LF line ends, base64 bodies in 76-column lines;
/// with a Date header when `data` is given.
inline QByteArray Wiadomosc(const QByteArray& temat, const QList<Czesc>& czesci, const QByteArray& data = {})
{
    QByteArray m = (data.isEmpty() ? QByteArray() : "Date: " + data + "\r\n") +
                   "From: Rejestracja <rejestracja@example.test>\r\nTo: gabinet@example.test\r\nSubject: " + temat +
                   "\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"GRANICA\"\r\n\r\n"
                   "--GRANICA\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nDane w załączniku.\r\n.\r\n..kropka\r\n";
    for (const Czesc& c : czesci) {
        m += "--GRANICA\r\n" + c.naglowki + "\r\nContent-Transfer-Encoding: base64\r\n\r\n";
        const QByteArray b64 = c.dane.toBase64();
        for (qsizetype i = 0; i < b64.size(); i += 76)
            m += b64.mid(i, 76) + "\r\n";
    }
    return m + "--GRANICA--\r\n";
}

/// Every byte value, several times over: what a sealed exchange file looks like to the mail.
inline QByteArray Binarne(int powtorzenia = 7)
{
    QByteArray b;
    for (int r = 0; r < powtorzenia; ++r)
        for (int i = 0; i < 256; ++i)
            b.append(char((i * 7 + r) & 0xff));
    return b;
}

class SerwerPOP3 : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        katalog = new QTemporaryDir;
        cert = new testsiec::Certyfikat;
        gotowe = katalog->isValid() && testsiec::UtworzCertyfikat(katalog->path(), QStringLiteral("pop3"), *cert);
    }
    static void TearDownTestSuite()
    {
        delete cert;
        delete katalog;
    }

    void SetUp() override
    {
        ASSERT_TRUE(gotowe) << "openssl could not make the certificate";
        ASSERT_TRUE(folder.isValid());
        skrzynka = folder.filePath(QStringLiteral("skrzynka"));
        ASSERT_TRUE(QDir().mkpath(skrzynka));
        dziennik = folder.filePath(QStringLiteral("dziennik.jsonl"));
    }

    /// Starts a new server (the earlier one ends) with the extra options (e.g. "--tls", "--bez-stls", "--zerwij-po-dele").
    void Uruchom(const QStringList& opcje = {})
    {
        serwer = std::make_unique<testsiec::SerwerPythona>();
        ASSERT_TRUE(serwer->Uruchom(kSerwer, QStringList{"--cert", cert->cert, "--key", cert->klucz, "--skrzynka",
                                                        skrzynka, "--dziennik", dziennik, "--uzytkownik", kUzytkownik,
                                                        "--haslo", kHaslo} + opcje))
            << serwer->blad().toStdString();
    }

    /// Puts message number `n` (files are served in name order) into the mailbox.
    QString Wrzuc(int n, const QByteArray& tresc)
    {
        const QString plik = QDir(skrzynka).filePath(QStringLiteral("%1.eml").arg(n, 3, 10, QLatin1Char('0')));
        QFile f(plik);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(tresc) == tresc.size());
        return plik;
    }

    QStringList Pozostale() const { return QDir(skrzynka).entryList(QDir::Files, QDir::Name); }

    mir::UstawieniaSieci Siec() const
    {
        mir::UstawieniaSieci u;
        u.plikCA = cert->cert;
        return u;
    }

    /// A session logged in to the server; `tls` for TLS from the first byte.
    bool Polacz(mir::SkrzynkaPOP3Curl& s, bool tls, QString& blad, const QString& haslo = kHaslo)
    {
        return s.Polacz(QStringLiteral("127.0.0.1"), serwer->port(), kUzytkownik, haslo, tls, blad);
    }

    /// The commands the server saw, in order ("polecenie" of each log line).
    QStringList Polecenia() const
    {
        QStringList p;
        for (const QJsonObject& z : testsiec::WierszeJson(dziennik))
            p << z.value(QStringLiteral("polecenie")).toString();
        return p;
    }
    QList<QJsonObject> Dziennik() const { return testsiec::WierszeJson(dziennik); }

    static inline QTemporaryDir* katalog = nullptr;
    static inline testsiec::Certyfikat* cert = nullptr;
    static inline bool gotowe = false;
    QTemporaryDir folder;
    QString skrzynka, dziennik;
    std::unique_ptr<testsiec::SerwerPythona> serwer;
};

}  // namespace pop3
