#pragma once
// Validity of the PKCS#12 certificate files a work station uses for the e-health platform (TLS and WSS).
//
// Files exported by older Windows tools protect their contents with RC2 or 3DES and an SHA-1 MAC; OpenSSL 3
// reads those only with its legacy provider, which is loaded (beside the default one) before the first read.
#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QString>

struct x509_st;

namespace mir {

/// A certificate password as the UTF-8 bytes OpenSSL takes, wiped when it goes.
class HasloOpenSSL {
public:
    explicit HasloOpenSSL(const QString& haslo);
    ~HasloOpenSSL();
    HasloOpenSSL(const HasloOpenSSL&) = delete;
    HasloOpenSSL& operator=(const HasloOpenSSL&) = delete;
    const char* Tekst() const { return m_bajty.constData(); }

private:
    QByteArray m_bajty;
};

/// Loads OpenSSL's default and legacy providers into the default library context, once per process.
/// False when the legacy provider is not available (modern files still load).
bool WlaczStareSzyfrowaniaPKCS12();

/// The path a stored certificate path stands for: an empty path stays empty; an existing file is used as it
/// is; otherwise the path with its first character (a drive letter) replaced by that of the program file,
/// when that file exists; otherwise the path unchanged.
QString SciezkaCertyfikatu(const QString& plik, const QString& plikProgramu);

/// The end of validity (notAfter, local time) of the certificate in a PKCS#12 file opened with `haslo`.
/// An invalid QDateTime when the file cannot be read, the password is wrong or the file holds no certificate.
QDateTime KoniecWaznosciPKCS12(const QString& plik, const QString& haslo);

/// The validity text shown to the user:
///   etykieta + " - brak pliku i/lub błędne hasło!"                       (no certificate)
///   etykieta + " - certyfikat ważny do dnia: dd-MM-yyyy hh:nn" + " !!! Ważność certyfikatu wygasła !!!"
///   etykieta + " - certyfikat ważny do dnia: dd-MM-yyyy hh:nn" + " zostało dni: " + whole days left
/// `koniec` invalid stands for a certificate that could not be loaded.
QString OpisWaznosciCertyfikatu(const QString& etykieta, const QDateTime& koniec, const QDateTime& teraz);

/// The validity text of a certificate: `certyfikat` when given, else the PKCS#12 file `plik` (resolved by
/// SciezkaCertyfikatu against the running program) opened with `haslo`. The warning days and flag do not
/// change the text. `teraz` defaults to the current time.
QString WaznoscCertyfikatu(x509_st* certyfikat, const QString& plik, const QString& haslo, const QString& etykieta,
                           int dniOstrzezenia, bool ostrzezenie, const QDateTime& teraz = QDateTime());

}  // namespace mir
