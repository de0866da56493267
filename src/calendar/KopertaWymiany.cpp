/*
 * Seals and opens a byte block under a passphrase. A key is derived from the passphrase and a
 * salt, then AES-256-GCM encrypts the bytes and authenticates them together with the magic.
 * Sealing writes its salt and nonce in clear ahead of the ciphertext, so opening can cut them out
 * at fixed offsets and derive the same key. Both directions must feed the cipher in the same
 * order: IV length, key and nonce, magic, then data.
 */
#include "calendar/KopertaWymiany.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace mir {

namespace {

const QByteArray kMagia = QByteArrayLiteral("MIRX1\n");
constexpr int kSol = 16;
constexpr int kNonce = 12;
constexpr int kZnacznik = 16;
constexpr int kKlucz = 32;

using Kontekst = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The key lives in this buffer only and is wiped when it goes.
struct Klucz {
    unsigned char b[kKlucz];
    // As a destructor this also runs on each early return. OPENSSL_cleanse is used because a plain
    // memset of a dying buffer may be optimised away.
    ~Klucz() { OPENSSL_cleanse(b, sizeof b); }
};

// The iteration count, hash and key length are not stored in the envelope, so changing one makes
// envelopes sealed earlier fail at the tag.
bool Wyprowadz(const QString& haslo, const QByteArray& sol, Klucz& k)
{
    QByteArray h = haslo.toUtf8();
    const bool ok = PKCS5_PBKDF2_HMAC(h.constData(), int(h.size()),
                                      reinterpret_cast<const unsigned char*>(sol.constData()), int(sol.size()),
                                      IteracjeKopertyWymiany, EVP_sha256(), kKlucz, k.b) == 1;
    // Wiped whether or not the derivation succeeded, which is why the result is kept in `ok`
    // first.
    OPENSSL_cleanse(h.data(), size_t(h.size()));
    return ok;
}

}  // namespace

QByteArray ZapieczetujWymiane(const QByteArray& xml, const QString& haslo)
{
    if (haslo.isEmpty())
        return {};
    QByteArray sol(kSol, '\0'), nonce(kNonce, '\0');
    // GCM must not see a nonce twice under one key. The fresh salt changes the key as well, so
    // sealing the same XML twice gives different bytes.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(sol.data()), kSol) != 1 ||
        RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), kNonce) != 1)
        return {};
    Klucz k;
    if (!Wyprowadz(haslo, sol, k))
        return {};
    Kontekst c(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!c || EVP_EncryptInit_ex(c.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(c.get(), EVP_CTRL_GCM_SET_IVLEN, kNonce, nullptr) != 1 ||
        EVP_EncryptInit_ex(c.get(), nullptr, nullptr, k.b, reinterpret_cast<const unsigned char*>(nonce.constData())) != 1)
        return {};
    int n = 0;
    // A null output buffer marks the input as additional authenticated data: covered by the tag
    // but not encrypted. It has to come before the XML.
    if (EVP_EncryptUpdate(c.get(), nullptr, &n, reinterpret_cast<const unsigned char*>(kMagia.constData()),
                          int(kMagia.size())) != 1)
        return {};
    QByteArray szyfr(xml.size() + 16, '\0');
    int dlugosc = 0;
    // Empty XML gives an envelope of 6 + 16 + 12 + 0 + 16 = 50 bytes, the shortest one that
    // opening accepts.
    if (!xml.isEmpty()) {
        if (EVP_EncryptUpdate(c.get(), reinterpret_cast<unsigned char*>(szyfr.data()), &n,
                              reinterpret_cast<const unsigned char*>(xml.constData()), int(xml.size())) != 1)
            return {};
        dlugosc = n;
    }
    // Finishing computes the tag, so it must precede reading it.
    if (EVP_EncryptFinal_ex(c.get(), reinterpret_cast<unsigned char*>(szyfr.data()) + dlugosc, &n) != 1)
        return {};
    dlugosc += n;
    szyfr.truncate(dlugosc);
    QByteArray znacznik(kZnacznik, '\0');
    if (EVP_CIPHER_CTX_ctrl(c.get(), EVP_CTRL_GCM_GET_TAG, kZnacznik, znacznik.data()) != 1)
        return {};
    return kMagia + sol + nonce + szyfr + znacznik;
}

bool OtworzWymiane(const QByteArray& koperta, const QString& haslo, QByteArray& xml)
{
    xml.clear();
    const int naglowek = int(kMagia.size()) + kSol + kNonce;
    // The length test comes before the cuts below, so that each part has its full size.
    if (haslo.isEmpty() || koperta.size() < naglowek + kZnacznik || !koperta.startsWith(kMagia))
        return false;
    const QByteArray sol = koperta.mid(kMagia.size(), kSol);
    const QByteArray nonce = koperta.mid(kMagia.size() + kSol, kNonce);
    const QByteArray szyfr = koperta.mid(naglowek, koperta.size() - naglowek - kZnacznik);
    QByteArray znacznik = koperta.right(kZnacznik);
    Klucz k;
    // Another passphrase is not noticed here: it merely yields another key, and the tag check
    // fails later.
    if (!Wyprowadz(haslo, sol, k))
        return false;
    Kontekst c(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!c || EVP_DecryptInit_ex(c.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(c.get(), EVP_CTRL_GCM_SET_IVLEN, kNonce, nullptr) != 1 ||
        EVP_DecryptInit_ex(c.get(), nullptr, nullptr, k.b, reinterpret_cast<const unsigned char*>(nonce.constData())) != 1)
        return false;
    int n = 0;
    if (EVP_DecryptUpdate(c.get(), nullptr, &n, reinterpret_cast<const unsigned char*>(kMagia.constData()),
                          int(kMagia.size())) != 1)
        return false;
    QByteArray jawny(szyfr.size() + 16, '\0');
    int dlugosc = 0;
    if (!szyfr.isEmpty()) {
        if (EVP_DecryptUpdate(c.get(), reinterpret_cast<unsigned char*>(jawny.data()), &n,
                              reinterpret_cast<const unsigned char*>(szyfr.constData()), int(szyfr.size())) != 1)
            return false;
        dlugosc = n;
    }
    // The expected tag must be set before the final call, which does the comparison.
    if (EVP_CIPHER_CTX_ctrl(c.get(), EVP_CTRL_GCM_SET_TAG, kZnacznik, znacznik.data()) != 1)
        return false;
    // Nothing of the plain text leaves here unless the tag verifies.
    if (EVP_DecryptFinal_ex(c.get(), reinterpret_cast<unsigned char*>(jawny.data()) + dlugosc, &n) != 1) {
        // The decrypted bytes are already in this buffer although they failed authentication.
        OPENSSL_cleanse(jawny.data(), size_t(jawny.size()));
        return false;
    }
    dlugosc += n;
    jawny.truncate(dlugosc);
    xml = jawny;
    return true;
}

}  // namespace mir
