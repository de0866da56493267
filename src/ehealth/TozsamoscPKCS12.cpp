#include "ehealth/TozsamoscPKCS12.h"

#include "data/util/ZapisPliku.h"
#include "shell/Certyfikat.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <memory>

namespace mir {

namespace {

// Certificate files are a few kilobytes; anything this big is not one.
constexpr qint64 kNajwiekszyPlik = 16 * 1024 * 1024;

struct UsunPKCS12 {
    void operator()(PKCS12* p) const { PKCS12_free(p); }
};

// The MAC tells a wrong password apart from a damaged file. PKCS12_parse accepts an empty password as
// both no password and the empty string, and so does this.
bool HasloPasuje(PKCS12* p12, const HasloOpenSSL& h, bool puste)
{
    if (!PKCS12_mac_present(p12))
        return true;
    if (PKCS12_verify_mac(p12, h.Tekst(), -1) == 1)
        return true;
    return puste && PKCS12_verify_mac(p12, nullptr, 0) == 1;
}

}  // namespace

TozsamoscPKCS12::~TozsamoscPKCS12()
{
    Zwolnij();
}

void TozsamoscPKCS12::Zwolnij()
{
    EVP_PKEY_free(m_klucz);
    m_klucz = nullptr;
    X509_free(m_certyfikat);
    m_certyfikat = nullptr;
    for (X509* x : m_lancuch)
        X509_free(x);
    m_lancuch.clear();
}

bool TozsamoscPKCS12::Wczytaj(const QString& plik, const QString& haslo)
{
    Zwolnij();
    m_blad.clear();
    const QString programu = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    m_sciezka = SciezkaCertyfikatu(plik, programu);

    const QFileInfo info(m_sciezka);
    if (m_sciezka.isEmpty() || !info.isFile()) {
        m_blad = QStringLiteral("Brak pliku certyfikatu: ") + plik;
        return false;
    }
    QByteArray dane;
    if (info.size() > kNajwiekszyPlik || !CzytajPlikCaly(m_sciezka, dane)) {
        m_blad = QStringLiteral("Nie można odczytać pliku certyfikatu: ") + plik;
        return false;
    }
    // Files of older Windows tools are encrypted with RC2 or 3DES.
    WlaczStareSzyfrowaniaPKCS12();

    const unsigned char* p = reinterpret_cast<const unsigned char*>(dane.constData());
    std::unique_ptr<PKCS12, UsunPKCS12> p12(d2i_PKCS12(nullptr, &p, long(dane.size())));
    if (!p12) {
        ERR_clear_error();
        m_blad = QStringLiteral("Plik nie jest certyfikatem w formacie PKCS#12.");
        return false;
    }
    const HasloOpenSSL h(haslo);
    if (!HasloPasuje(p12.get(), h, haslo.isEmpty())) {
        ERR_clear_error();
        m_blad = QStringLiteral("Błędne hasło certyfikatu.");
        return false;
    }
    EVP_PKEY* klucz = nullptr;
    X509* cert = nullptr;
    STACK_OF(X509)* inne = nullptr;
    const int ok = PKCS12_parse(p12.get(), h.Tekst(), &klucz, &cert, &inne);
    ERR_clear_error();
    m_klucz = klucz;
    m_certyfikat = cert;
    // PKCS12_parse appends the certificates it does not pair with the key in the order the file holds them.
    for (int i = 0; inne && i < sk_X509_num(inne); ++i)
        m_lancuch.push_back(sk_X509_value(inne, i));
    sk_X509_free(inne);

    QString blad;
    if (ok != 1)
        blad = QStringLiteral("Nie można odczytać zawartości pliku certyfikatu.");
    else if (!m_klucz)
        blad = QStringLiteral("Plik certyfikatu nie zawiera klucza prywatnego.");
    else if (EVP_PKEY_get_base_id(m_klucz) != EVP_PKEY_RSA)
        blad = QStringLiteral("Klucz certyfikatu nie jest kluczem RSA.");
    if (blad.isEmpty() && !m_certyfikat) {
        // A file without key ids: the leaf is the certificate that goes with the key.
        for (auto it = m_lancuch.begin(); it != m_lancuch.end(); ++it)
            if (X509_check_private_key(*it, m_klucz) == 1) {
                m_certyfikat = *it;
                m_lancuch.erase(it);
                break;
            }
        if (!m_certyfikat)
            blad = QStringLiteral("Plik nie zawiera certyfikatu klucza prywatnego.");
    }
    if (blad.isEmpty() && X509_check_private_key(m_certyfikat, m_klucz) != 1)
        blad = QStringLiteral("Klucz prywatny nie pasuje do certyfikatu.");
    ERR_clear_error();
    if (!blad.isEmpty()) {
        Zwolnij();
        m_blad = blad;
        return false;
    }
    return true;
}

QString TozsamoscPKCS12::Waznosc(const QString& etykieta) const
{
    return WaznoscCertyfikatu(m_certyfikat, m_sciezka, QString(), etykieta, 7, false);
}

}  // namespace mir
