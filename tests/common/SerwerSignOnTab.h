#pragma once
// A local HTTPS service playing the signing-tablet service: a QSslServer on 127.0.0.1 on its own thread,
// with a certificate of a throw-away CA made by the test. It checks what the real service would (the token
// form and its order, the Bearer token, the headers, the create body), records every request and plays
// scripted answers in place of its own.
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QMutex>
#include <QtCore/QPair>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <memory>

class QThread;
class QObject;

namespace wspolne {

/// A throw-away CA and two server certificates it issued, all PEM files in one folder.
struct CertyfikatyTestowe {
    QString ca;          ///< the CA's certificate: the client's extra CA file
    QString cert, klucz; ///< for 127.0.0.1 and localhost
    QString certInnegoHosta, kluczInnegoHosta;  ///< for "inny.example" only
};
/// Makes them with openssl in `katalog`; false when openssl failed.
bool UtworzCertyfikatyTestowe(const QString& katalog, CertyfikatyTestowe& c);

struct ZapytanieTestowe {
    QByteArray metoda;
    QByteArray sciezka;  ///< as sent (percent-encoded)
    QList<QPair<QByteArray, QByteArray>> naglowki;
    QByteArray tresc;
    /// The value of the first header of that name (any letter case); empty when none.
    QByteArray Naglowek(const QByteArray& nazwa) const;
};

struct OdpowiedzTestowa {
    int status = 200;
    QByteArray tresc;
    QList<QByteArray> naglowki;  ///< extra header lines
    int opoznienieMs = 0;
    bool bezOdpowiedzi = false;  ///< the connection is closed without a word
    /// A body made while it is sent, in place of `tresc`, so that an answer of hundreds of megabytes is never held
    /// whole: each call gives the next chunk, an empty one ends the body. Only a few megabytes wait to be sent.
    std::function<QByteArray()> strumien;
    /// The Content-Length sent with `strumien`; -1: none, the body ends when the connection closes.
    qint64 dlugoscStrumienia = -1;
};

class SerwerSignOnTab {
public:
    SerwerSignOnTab();
    ~SerwerSignOnTab();
    SerwerSignOnTab(const SerwerSignOnTab&) = delete;
    SerwerSignOnTab& operator=(const SerwerSignOnTab&) = delete;

    /// Listens on 127.0.0.1 (any free port) with this certificate; false when it cannot.
    bool Uruchom(const QString& cert, const QString& klucz);
    int Port() const { return port_; }
    /// "127.0.0.1:port", as the client's server setting.
    QString Adres() const;

    // The account the service knows.
    QString clientId = QStringLiteral("klient-1");
    QString clientSecret = QStringLiteral("sekret \"&=+ź");
    int expiresIn = 3600;
    QList<QPair<QString, QString>> urzadzenia = {{QStringLiteral("Tablet w gabinecie"), QStringLiteral("u-1")},
                                                 {QStringLiteral("Tablet w rejestracji"), QStringLiteral("u-2")}};
    QString idNowegoZadania = QStringLiteral("zad 1/ą");

    /// The next request of `metoda` to `sciezka` (decoded) gets this answer instead of the service's own;
    /// several for one key are played in order.
    void Skrypt(const QByteArray& metoda, const QString& sciezka, const OdpowiedzTestowa& odpowiedz);
    /// The current request's next status is "signed": the document `dokument`, or the one uploaded when that is
    /// empty, with a questionnaire field of each score in `punkty`.
    void PodpiszNastepnyStatus(const QList<int>& punkty, const QByteArray& dokument = {});
    /// Every token handed out so far stops being accepted.
    void UniewaznijTokeny();

    QList<ZapytanieTestowe> Zapytania() const;
    /// How many token requests came.
    int LiczbaTokenow() const;
    /// What the service found wrong in the requests; empty when all were as the real one wants them.
    QStringList Bledy() const;
    /// The PDF of the last created request, decoded.
    QByteArray PrzeslanyPdf() const;
    /// Connections accepted (a refused handshake counts too).
    int LiczbaPolaczen() const;

    /// The uploaded PDF signed as an incremental update with podofosign; empty (with the reason in `blad`)
    /// when it failed.
    QByteArray PodpiszPrzeslany(const QString& cert, const QString& klucz, QString* blad = nullptr) const;

private:
    struct Stan;
    OdpowiedzTestowa Obsluz(const ZapytanieTestowe& z);
    OdpowiedzTestowa ObsluzZadanie(const ZapytanieTestowe& z, const QString& sciezka);
    void Blad(const QString& tekst);

    QThread* watek_ = nullptr;
    QObject* pracownik_ = nullptr;  // lives on watek_
    int port_ = 0;
    mutable QMutex mutex_;
    QList<ZapytanieTestowe> zapytania_;
    QStringList bledy_;
    QSet<QByteArray> tokeny_;
    int liczbaTokenow_ = 0;
    int polaczenia_ = 0;
    QByteArray pdf_;
    QList<QPair<QByteArray, OdpowiedzTestowa>> skrypty_;
    friend struct Polaczenie;
};

}  // namespace wspolne
