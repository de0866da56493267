#pragma once
// What the XML signatures of the platform exchange share: xmlsec started once per process (with no file or
// network reading), the first error of the signature at hand, a signing key for xmlsec and a certificate's DER.
#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <xmlsec/keys.h>

struct evp_pkey_st;
struct x509_st;

namespace mir {

/// Starts xmlsec with OpenSSL once; false with the reason when it cannot run.
bool InicjujXmlsec(QString& blad);
/// The first xmlsec error since it was last emptied, on this thread.
QString& BladXmlsec();
/// The signing key for xmlsec, without any certificate; the caller's reference to `klucz` stays its own.
xmlSecKeyPtr KluczXmlsec(evp_pkey_st* klucz);
/// The certificate's DER bytes; empty on failure.
QByteArray Der(x509_st* x);

}  // namespace mir
