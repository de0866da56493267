#pragma once
// The sealed form of a schedule exchange file: only installations that share the exchange passphrase can
// read one or make one the other side accepts.
//
// Layout: the 6 bytes "MIRX1\n", a 16-byte random salt, a 12-byte random nonce, the AES-256-GCM ciphertext
// of the XML and the 16-byte tag. The key is PBKDF2-HMAC-SHA256(passphrase as UTF-8, salt, 200000
// iterations, 32 bytes); the 6 magic bytes are the additional authenticated data.
#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace mir {

inline constexpr int IteracjeKopertyWymiany = 200000;

/// The sealed bytes of `xml`; empty when the passphrase is empty or the system's random generator or cipher
/// fails.
QByteArray ZapieczetujWymiane(const QByteArray& xml, const QString& haslo);

/// The XML inside `koperta`. False (and `xml` cleared) when the passphrase is empty, the magic is not there,
/// the file is cut short, or the tag does not verify: a changed byte, or another passphrase.
bool OtworzWymiane(const QByteArray& koperta, const QString& haslo, QByteArray& xml);

}  // namespace mir
