/*
 * Runs Python scripts and openssl as child processes for the network tests and reads back what
 * they leave. One-shot programs go through the free Uruchom, which hands back exit code and
 * output; PythonJson and UtworzCertyfikat build on it. SerwerPythona instead keeps its process
 * alive until the object is destroyed, and its port is known only once its own Uruchom has
 * returned true.
 */
#include "SiecTestowa.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QThread>

#include <sys/resource.h>

namespace testsiec {

QString Fixture(const QString& nazwa)
{
    return QStringLiteral(MIR_TESTS_DIR "/data/net/fixtures/") + nazwa;
}

Wynik Uruchom(const QString& program, const QStringList& argumenty, const QString& katalog, int limitMs)
{
    wspolne::OpcjeProgramu o;
    o.katalog = katalog;
    o.limitMs = limitMs;
    return wspolne::Uruchom(program, argumenty, o);
}

QJsonObject PythonJson(const QString& skrypt, const QStringList& argumenty)
{
    const Wynik w = Uruchom(QString::fromLatin1(kPython), QStringList{Fixture(skrypt)} + argumenty);
    // Output that is not a JSON object also ends as an empty result, but without this warning.
    if (w.kod != 0) {
        qWarning("%s failed: %s", qPrintable(skrypt), w.bledy.constData());
        return {};
    }
    return QJsonDocument::fromJson(w.wyjscie).object();
}

SerwerPythona::~SerwerPythona()
{
    if (proces_.state() != QProcess::NotRunning) {
        // kill() does not wait for the process to end, hence the wait of up to 3 s.
        proces_.kill();
        proces_.waitForFinished(3000);
    }
}

bool SerwerPythona::Uruchom(const QString& skrypt, const QStringList& argumenty)
{
    // Other folders' servers come with their whole path.
    const QString plik = QDir::isAbsolutePath(skrypt) ? skrypt : Fixture(skrypt);
    proces_.start(QString::fromLatin1(kPython), QStringList{plik} + argumenty);
    if (!proces_.waitForStarted(5000)) {
        blad_ = QStringLiteral("python did not start");
        return false;
    }
    QByteArray linia;
    // The line may arrive in pieces, so reading goes on until its newline. The 10 s limit applies
    // to each wait, not to the whole start.
    while (!linia.contains('\n')) {
        if (!proces_.waitForReadyRead(10000)) {
            blad_ = QString::fromUtf8(proces_.readAllStandardError());
            return false;
        }
        linia += proces_.readAllStandardOutput();
    }
    bool ok = false;
    // "40123\r\n" gives 40123; a second line caught in the same read makes the conversion fail.
    port_ = linia.trimmed().toInt(&ok);
    if (!ok)
        blad_ = QString::fromUtf8(linia);
    return ok;
}

// The certificate is self-signed, so tests can name it as their CA file. Both paths in c are set
// even when openssl fails.
bool UtworzCertyfikat(const QString& katalog, const QString& nazwa, Certyfikat& c, const QString& nazwyAlternatywne)
{
    c.cert = QDir(katalog).filePath(nazwa + QStringLiteral(".pem"));
    c.klucz = QDir(katalog).filePath(nazwa + QStringLiteral(".key"));
    const Wynik w = Uruchom(QStringLiteral("openssl"),
                            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                             QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
                             QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"),
                             QStringLiteral("-subj"), QStringLiteral("/CN=") + nazwa,
                             QStringLiteral("-addext"), QStringLiteral("subjectAltName=") + nazwyAlternatywne,
                             QStringLiteral("-keyout"), c.klucz, QStringLiteral("-out"), c.cert});
    return w.kod == 0 && QFile::exists(c.cert) && QFile::exists(c.klucz);
}

QStringList SesjeSMTP(const QString& katalog, int koniec)
{
    QStringList l;
    // Polls for about 5 s at most, then returns whatever the log holds, so the caller must check
    // the count itself.
    for (int i = 0; i < 100; ++i) {
        QFile f(katalog + QStringLiteral("/sesje.log"));
        if (f.open(QIODevice::ReadOnly))
            l = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
        if (l.filter(QStringLiteral("koniec")).size() >= koniec)
            break;
        QThread::msleep(50);
    }
    return l;
}

qint64 SzczytPamieci()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    // Linux gives ru_maxrss in kilobytes: 2048 becomes 2097152 bytes. The peak covers the
    // process's whole life and never falls.
    return qint64(r.ru_maxrss) * 1024;
}

QList<QJsonObject> WierszeJson(const QString& plik)
{
    QList<QJsonObject> wiersze;
    QFile f(plik);
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray& linia : f.readAll().split('\n'))
            if (!linia.isEmpty())
                wiersze << QJsonDocument::fromJson(linia).object();
    return wiersze;
}

QString Md5Pliku(const QString& sciezka)
{
    QFile f(sciezka);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(QCryptographicHash::Md5);
    // Reads from the device piecewise, so a large file is not loaded whole.
    h.addData(&f);
    return QString::fromLatin1(h.result().toHex());
}

}  // namespace testsiec
