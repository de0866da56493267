#pragma once
// Helpers of the network, mail and archive tests: local servers in Python, test certificates,
// outside tools, and a recorder standing in for the message boxes.
#include "common/ZapisKomunikatow.h"
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "common/UruchomProgram.h"
#include "data/widgets/PytaniaIKomunikaty.h"

namespace testsiec {

/// Debian's interpreter (its python3-* modules are installed for it, not for a pyenv one).
inline const char* kPython = "/usr/bin/python3";

/// A file of tests/data/net/fixtures.
QString Fixture(const QString& nazwa);

/// Result of an outside program run to its end.
using Wynik = wspolne::WynikProgramu;
/// Runs `program` with `argumenty` (no shell) in `katalog` and waits at most `limitMs`.
Wynik Uruchom(const QString& program, const QStringList& argumenty, const QString& katalog = {}, int limitMs = 10000);
/// Runs a fixture script with /usr/bin/python3 and reads its stdout as a JSON object (empty on failure).
QJsonObject PythonJson(const QString& skrypt, const QStringList& argumenty);

/// A server script of the fixtures, started on 127.0.0.1; it prints its port once it listens.
/// The process is killed when the object goes.
class SerwerPythona {
public:
    SerwerPythona() = default;
    ~SerwerPythona();
    SerwerPythona(const SerwerPythona&) = delete;
    SerwerPythona& operator=(const SerwerPythona&) = delete;
    /// Starts the script (a name of the fixtures, or a whole path) and waits (at most 10 s) for its port;
    /// false with the reason in `blad()`.
    bool Uruchom(const QString& skrypt, const QStringList& argumenty);
    int port() const { return port_; }
    QString blad() const { return blad_; }

private:
    QProcess proces_;
    int port_ = 0;
    QString blad_;
};

/// A self-signed certificate for 127.0.0.1 and localhost made with `openssl req -x509`.
struct Certyfikat {
    QString cert;  ///< PEM certificate (also usable as the trusted CA file)
    QString klucz; ///< PEM private key
};
/// Creates `<nazwa>.pem` and `<nazwa>.key` in `katalog`; false when openssl failed. `nazwyAlternatywne`
/// replaces the subjectAltName (e.g. "DNS:inny.example.test" for a certificate of another host).
bool UtworzCertyfikat(const QString& katalog, const QString& nazwa, Certyfikat& wynik,
                      const QString& nazwyAlternatywne = QStringLiteral("IP:127.0.0.1,DNS:localhost"));

/// The most memory this process has held so far (resident, bytes).
qint64 SzczytPamieci();

/// Stands in for the message boxes: records what would have been shown and answers questions.
class ZapisKomunikatow : public wspolne::ZapisKomunikatow {
public:
    ZapisKomunikatow() : wspolne::ZapisKomunikatow(true) {}
};

/// The JSON objects of a file of one object a line (a local server's request log), in order; none when the
/// file cannot be read.
QList<QJsonObject> WierszeJson(const QString& plik);

/// The lines of smtp_serwer.py's session log in `katalog` ("start n", "koniec n"), read again (up to about
/// 5 s) until `koniec` sessions have ended, since the server writes a session's end after the client has gone.
QStringList SesjeSMTP(const QString& katalog, int koniec);

/// MD5 of a file as lower-case hex; empty when it cannot be read.
QString Md5Pliku(const QString& sciezka);

}  // namespace testsiec
