// The sealed exchange file against Python's cryptography package (AESGCM, PBKDF2HMAC): each side opens what
// the other sealed, and any changed byte, a cut file or another passphrase is refused.
#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include "BazaWymiany.h"
#include "calendar/KopertaWymiany.h"

namespace {

using wymiana_test::Python;

// Checks the sealed format in both directions and then how opening fails. kOtworzPython splits the
// envelope at fixed offsets and decrypts with the magic as associated data, so it spells out the
// format ZapieczetujWymiane must keep. The passphrase holds Polish letters, so both sides must
// turn it into the same UTF-8 bytes before deriving the key.
const QString kHaslo = QStringLiteral("wspólne hasło gabinetów");

// argv: file, passphrase; prints the plain text.
const QString kOtworzPython = QStringLiteral(
    "import sys\n"
    "from cryptography.hazmat.primitives.ciphers.aead import AESGCM\n"
    "from cryptography.hazmat.primitives.kdf.pbkdf2 import PBKDF2HMAC\n"
    "from cryptography.hazmat.primitives import hashes\n"
    "d = open(sys.argv[1], 'rb').read()\n"
    "assert d[:6] == b'MIRX1\\n'\n"
    "sol, nonce, reszta = d[6:22], d[22:34], d[34:]\n"
    "k = PBKDF2HMAC(algorithm=hashes.SHA256(), length=32, salt=sol, iterations=200000).derive(sys.argv[2].encode())\n"
    "sys.stdout.buffer.write(AESGCM(k).decrypt(nonce, reszta, b'MIRX1\\n'))\n");

TEST(KopertaWymiany, OurSealedFileOpensInPythonWithTheLayoutGiven)
{
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    const QByteArray xml = QStringLiteral("<?xml version=\"1.0\"?>\n<MIR_EXPORT>Łódź żółć</MIR_EXPORT>\n").toUtf8();
    const QByteArray koperta = mir::ZapieczetujWymiane(xml, kHaslo);
    // Magic, salt, nonce, ciphertext as long as the text, and tag. The text takes 64 bytes in
    // UTF-8, so the envelope has 114.
    ASSERT_EQ(koperta.size(), 6 + 16 + 12 + xml.size() + 16);
    EXPECT_TRUE(koperta.startsWith("MIRX1\n"));
    EXPECT_FALSE(koperta.contains("MIR_EXPORT"));
    const QString plik = d.filePath(QStringLiteral("eksport.mirx"));
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(koperta);
    // Closing writes out the buffer; Python could otherwise read a short file.
    f.close();
    // decrypt raises an exception when the tag does not fit, so getting the text back also
    // confirms the key derivation and the associated data.
    EXPECT_EQ(Python(kOtworzPython, {plik, kHaslo}), xml);
    // A fresh salt and nonce every time: the same text never seals the same way twice.
    EXPECT_NE(mir::ZapieczetujWymiane(xml, kHaslo).mid(6, 28), koperta.mid(6, 28));
}

TEST(KopertaWymiany, AFileSealedByPythonOpensHere)
{
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    const QString plik = d.filePath(QStringLiteral("obcy.mirx"));
    // Empty text seals to 50 bytes, header and tag alone, and must still open.
    for (const QByteArray& tresc : {QByteArray(), QByteArray("<MIR_EXPORT/>"), QByteArray(5000, 'x')}) {
        wymiana_test::ZapieczetujPythonem(plik, kHaslo, tresc);
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Filled beforehand, so the empty case shows that the result is overwritten.
        QByteArray xml("smieci");
        EXPECT_TRUE(mir::OtworzWymiane(f.readAll(), kHaslo, xml)) << tresc.size();
        EXPECT_EQ(xml, tresc);
    }
}

TEST(KopertaWymiany, AChangedByteACutFileOrAnotherPassphraseIsRefused)
{
    const QByteArray xml("<MIR_EXPORT><REZERWACJE LIC=\"x\"/></MIR_EXPORT>");
    const QByteArray koperta = mir::ZapieczetujWymiane(xml, kHaslo);
    ASSERT_FALSE(koperta.isEmpty());
    struct Przypadek {
        const char* opis;
        QByteArray dane;
        QString haslo;
    };
    // Flips the lowest bit of one byte in a copy. The text has 46 bytes, so salt starts at 6,
    // nonce at 22, ciphertext at 34 and the tag at 80; the rows below hit each part once.
    const auto zmieniony = [&koperta](int i) {
        QByteArray k = koperta;
        k[i] = char(k[i] ^ 0x01);
        return k;
    };
    const QList<Przypadek> przypadki = {
        {"magic", zmieniony(2), kHaslo},
        {"salt", zmieniony(10), kHaslo},
        {"nonce", zmieniony(25), kHaslo},
        {"ciphertext", zmieniony(40), kHaslo},
        {"tag", zmieniony(int(koperta.size()) - 1), kHaslo},
        {"cut by one byte", koperta.left(koperta.size() - 1), kHaslo},
        {"header only", koperta.left(34), kHaslo},
        {"empty", QByteArray(), kHaslo},
        {"plain XML", xml, kHaslo},
        {"another passphrase", koperta, QStringLiteral("inne hasło")},
        {"passphrase in another case", koperta, kHaslo.toUpper()},
        {"no passphrase", koperta, QString()},
    };
    for (const Przypadek& p : przypadki) {
        // A refusal must clear the result, not leave its earlier content.
        QByteArray wynik("poprzedni");
        EXPECT_FALSE(mir::OtworzWymiane(p.dane, p.haslo, wynik)) << p.opis;
        EXPECT_TRUE(wynik.isEmpty()) << p.opis;
    }
    // The unchanged envelope opens, so the refusals above come from the changes.
    QByteArray wynik;
    EXPECT_TRUE(mir::OtworzWymiane(koperta, kHaslo, wynik));
    EXPECT_EQ(wynik, xml);
    // Sealing without a passphrase is refused by returning an empty array.
    EXPECT_TRUE(mir::ZapieczetujWymiane(xml, QString()).isEmpty());
}

}  // namespace
