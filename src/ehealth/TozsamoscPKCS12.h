#pragma once
// The one loader of a work station's certificate files (TLS client identity, JWT and WS-Security signing,
// XAdES): a PKCS#12 file with its password, whatever the file's extension, giving the RSA private key, the
// certificate that goes with it and the other certificates of the file in their order there.
#include <QtCore/QString>

#include <vector>

struct evp_pkey_st;
struct x509_st;

namespace mir {

class TozsamoscPKCS12 {
public:
    TozsamoscPKCS12() = default;
    ~TozsamoscPKCS12();
    TozsamoscPKCS12(const TozsamoscPKCS12&) = delete;
    TozsamoscPKCS12& operator=(const TozsamoscPKCS12&) = delete;

    /// Reads the file a stored path stands for (SciezkaCertyfikatu against the running program) with `haslo`.
    /// False with the reason in Blad(): a missing file, not PKCS#12, a wrong password, no certificate, no
    /// private key, a key that is not RSA or that does not belong to the certificate. A failed load leaves
    /// nothing loaded.
    bool Wczytaj(const QString& plik, const QString& haslo);

    bool Wczytana() const { return m_klucz != nullptr; }
    QString Blad() const { return m_blad; }
    /// The path that was read (after SciezkaCertyfikatu).
    QString Sciezka() const { return m_sciezka; }

    /// Owned by this object; valid while it lives and holds them.
    evp_pkey_st* Klucz() const { return m_klucz; }
    x509_st* Certyfikat() const { return m_certyfikat; }
    /// The file's other certificates (issuers), in file order.
    const std::vector<x509_st*>& Lancuch() const { return m_lancuch; }

    /// The validity line of the loaded certificate for the log ("TLS - certyfikat ważny do dnia: ...").
    QString Waznosc(const QString& etykieta) const;

private:
    void Zwolnij();

    evp_pkey_st* m_klucz = nullptr;
    x509_st* m_certyfikat = nullptr;
    std::vector<x509_st*> m_lancuch;
    QString m_blad;
    QString m_sciezka;
};

}  // namespace mir
