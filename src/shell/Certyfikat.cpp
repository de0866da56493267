// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
#include "shell/Certyfikat.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTimeZone>

#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/x509.h>

#include <ctime>
#include <memory>
#include <mutex>

namespace mir {

namespace {

struct UsunBIO {
    void operator()(BIO* b) const { BIO_free(b); }
};
struct UsunPKCS12 {
    void operator()(PKCS12* p) const { PKCS12_free(p); }
};
struct UsunX509 {
    void operator()(X509* x) const { X509_free(x); }
};
struct UsunKlucz {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct UsunLancuch {
    void operator()(STACK_OF(X509) * s) const { sk_X509_pop_free(s, X509_free); }
};

// The certificate's notAfter in local time; invalid when it cannot be read.
QDateTime KoniecWaznosci(const X509* x)
{
    const ASN1_TIME* t = X509_get0_notAfter(x);
    std::tm tm{};
    if (!t || ASN1_TIME_to_tm(t, &tm) != 1)
        return {};
    const QDate data(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    const QTime czas(tm.tm_hour, tm.tm_min, tm.tm_sec);
    if (!data.isValid() || !czas.isValid())
        return {};
    return QDateTime(data, czas, Qt::UTC).toLocalTime();
}

// The certificate of a PKCS#12 file; null when the file is missing, the password wrong or no certificate.
std::unique_ptr<X509, UsunX509> CzytajPKCS12(const QString& plik, const QString& haslo)
{
    if (plik.isEmpty())
        return nullptr;
    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly))
        return nullptr;
    // Certificate files are a few kilobytes; anything huge is not one.
    if (f.size() > 16 * 1024 * 1024)
        return nullptr;
    const QByteArray dane = f.readAll();
    WlaczStareSzyfrowaniaPKCS12();

    std::unique_ptr<BIO, UsunBIO> bio(BIO_new_mem_buf(dane.constData(), int(dane.size())));
    if (!bio)
        return nullptr;
    std::unique_ptr<PKCS12, UsunPKCS12> p12(d2i_PKCS12_bio(bio.get(), nullptr));
    if (!p12) {
        ERR_clear_error();
        return nullptr;
    }
    HasloOpenSSL h(haslo);
    EVP_PKEY* klucz = nullptr;
    X509* cert = nullptr;
    STACK_OF(X509)* ca = nullptr;
    const int ok = PKCS12_parse(p12.get(), h.Tekst(), &klucz, &cert, &ca);
    std::unique_ptr<EVP_PKEY, UsunKlucz> kluczW(klucz);
    std::unique_ptr<STACK_OF(X509), UsunLancuch> caW(ca);
    std::unique_ptr<X509, UsunX509> certW(cert);
    ERR_clear_error();
    if (ok != 1)
        return nullptr;
    if (!certW && caW && sk_X509_num(caW.get()) > 0)
        certW.reset(sk_X509_shift(caW.get()));
    return certW;
}

const QString& TekstBrakPliku()
{
    static const QString t = QStringLiteral(" - brak pliku i/lub błędne hasło!");
    return t;
}

}  // namespace

bool WlaczStareSzyfrowaniaPKCS12()
{
    static std::once_flag raz;
    static bool legacy = false;
    std::call_once(raz, [] {
        // Loading any provider explicitly stops the default one from loading by itself, so it goes first.
        // The providers stay loaded for the program's life; the pointers are kept so they stay reachable.
        static OSSL_PROVIDER* domyslny = OSSL_PROVIDER_load(nullptr, "default");
        static OSSL_PROVIDER* stary = OSSL_PROVIDER_load(nullptr, "legacy");
        (void)domyslny;
        legacy = stary != nullptr;
        ERR_clear_error();
    });
    return legacy;
}

QString SciezkaCertyfikatu(const QString& plik, const QString& plikProgramu)
{
    if (plik.isEmpty() || QFileInfo(plik).isFile())
        return plik;
    if (!plikProgramu.isEmpty()) {
        QString inna = plik;
        inna[0] = plikProgramu.at(0);
        if (QFileInfo(inna).isFile())
            return inna;
    }
    return plik;
}

QDateTime KoniecWaznosciPKCS12(const QString& plik, const QString& haslo)
{
    const auto cert = CzytajPKCS12(plik, haslo);
    return cert ? KoniecWaznosci(cert.get()) : QDateTime();
}

QString OpisWaznosciCertyfikatu(const QString& etykieta, const QDateTime& koniec, const QDateTime& teraz)
{
    if (!koniec.isValid())
        return etykieta + TekstBrakPliku();
    QString wynik = etykieta + QStringLiteral(" - certyfikat ważny do dnia: ")
        + koniec.toString(QStringLiteral("dd-MM-yyyy HH:mm"));
    const QDateTime t = teraz.isValid() ? teraz : QDateTime::currentDateTime();
    if (koniec < t)
        return wynik + QStringLiteral(" !!! Ważność certyfikatu wygasła !!!");
    const qint64 dni = t.secsTo(koniec) / 86400;
    return wynik + QStringLiteral(" zostało dni: ") + QString::number(dni);
}

HasloOpenSSL::HasloOpenSSL(const QString& haslo) : m_bajty(haslo.toUtf8()) {}

HasloOpenSSL::~HasloOpenSSL()
{
    OPENSSL_cleanse(m_bajty.data(), size_t(m_bajty.size()));
}

QString WaznoscCertyfikatu(x509_st* certyfikat, const QString& plik, const QString& haslo, const QString& etykieta,
                           int dniOstrzezenia, bool ostrzezenie, const QDateTime& teraz)
{
    Q_UNUSED(dniOstrzezenia);
    Q_UNUSED(ostrzezenie);
    std::unique_ptr<X509, UsunX509> wczytany;
    const X509* cert = certyfikat;
    if (!cert) {
        const QString programu = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
        wczytany = CzytajPKCS12(SciezkaCertyfikatu(plik, programu), haslo);
        cert = wczytany.get();
    }
    if (!cert)
        return etykieta + TekstBrakPliku();
    const QDateTime koniec = KoniecWaznosci(cert);
    // A certificate whose date cannot be read gives the text as far as it was built.
    if (!koniec.isValid())
        return etykieta;
    return OpisWaznosciCertyfikatu(etykieta, koniec, teraz);
}

}  // namespace mir
