#pragma once
// The WS-Security signature of a SOAP envelope for the platform's SAML token service: the station's signing
// certificate as an X.509 security token and an XML-DSig signature over the element marked as the Body.
#include <QtCore/QString>

namespace mir {

class PodpisWSS {
public:
    /// The envelope signed with the PKCS#12 file `plik` (whatever its extension) opened with `haslo`; empty
    /// when it could not be signed, with the reason in BledyPodpisu. The envelope needs soapenv:Header /
    /// wsse:Security and the element whose wsu:Id is kIdTresci.
    QString PodpiszWSSecurity(const QString& plik, const QString& haslo, const QString& koperta);

    /// The errors of the last call only.
    QString BledyPodpisu;

    static const char kIdTresci[];
};

}  // namespace mir
