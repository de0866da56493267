/*
 * Plays a document-signing HTTP service over TLS on the loopback interface, in a thread of its
 * own, so that a test can block on its client while answers still go out. A test makes
 * certificates, calls Uruchom and may queue scripted answers. Each complete request is parsed in
 * the socket's handler and passed to Obsluz, which records it, notes departures from the expected
 * format and picks the answer. The test then reads the requests, the errors and the uploaded PDF
 * through getters; mutex_ guards these lists and counters between the two threads.
 */
#include "common/SerwerSignOnTab.h"

#include "common/UruchomProgram.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtNetwork/QSslCertificate>
#include <QtNetwork/QSslConfiguration>
#include <QtNetwork/QSslKey>
#include <QtNetwork/QSslServer>
#include <QtNetwork/QSslSocket>

namespace wspolne {

namespace {

bool Openssl(const QStringList& argumenty)
{
    return Uruchom(QStringLiteral("openssl"), argumenty).kod == 0;
}

// A key and a certificate for `san`, issued by the CA.
bool Wydaj(const QString& katalog, const QString& nazwa, const QString& san, const CertyfikatyTestowe& c,
           QString& cert, QString& klucz)
{
    const QDir d(katalog);
    // Both output paths are set before anything can fail, so they say nothing about success; only
    // the result does. The folder must already hold ca.key, and c.ca must be set, which is why
    // UtworzCertyfikatyTestowe makes the CA first.
    cert = d.filePath(nazwa + QStringLiteral(".pem"));
    klucz = d.filePath(nazwa + QStringLiteral(".key"));
    const QString csr = d.filePath(nazwa + QStringLiteral(".csr"));
    const QString ext = d.filePath(nazwa + QStringLiteral(".ext"));
    QFile f(ext);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // The names go in through an extension file because openssl x509 -req does not by default
    // carry extensions over from the request. Without subjectAltName a client that checks the host
    // would refuse the certificate.
    f.write(("subjectAltName=" + san + "\nbasicConstraints=CA:FALSE\nkeyUsage=digitalSignature,keyEncipherment,nonRepudiation\n"
             "extendedKeyUsage=serverAuth,emailProtection\n").toUtf8());
    // Closed here so that the buffered text is on disk before openssl reads it.
    f.close();
    return Openssl({QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"), QStringLiteral("-nodes"),
                    QStringLiteral("-subj"), QStringLiteral("/CN=") + nazwa, QStringLiteral("-keyout"), klucz,
                    QStringLiteral("-out"), csr})
        && Openssl({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), csr, QStringLiteral("-CA"), c.ca,
                    QStringLiteral("-CAkey"), d.filePath(QStringLiteral("ca.key")), QStringLiteral("-CAcreateserial"),
                    QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-extfile"), ext,
                    QStringLiteral("-out"), cert});
}

// The reason phrase for the status line; a code outside the list still gets a word, so a scripted
// answer may use any number.
QByteArray Powod(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// Takes an array or an object; a value of another kind becomes an empty object. Content-Length is
// not set here, since the sending code adds it from the body.
OdpowiedzTestowa Json(int status, const QJsonValue& v)
{
    OdpowiedzTestowa o;
    o.status = status;
    o.tresc = v.isArray() ? QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact)
                          : QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact);
    o.naglowki << QByteArrayLiteral("Content-Type: application/json");
    return o;
}

// The closing slash belongs to the path: new requests are posted to exactly this, and for an
// existing one the id is what follows it.
const QString kZadania = QStringLiteral("/api/v1/sign-requests/");

// The chunks of `strumien` written as the connection takes them, a few megabytes ahead at most (the plain and the
// encrypted bytes both count), and the connection closed after the last.
void Strumieniuj(QSslSocket* s, std::function<QByteArray()> strumien)
{
    // The limit is checked before a chunk is made, not after, so the last chunk may pass it by its
    // own size.
    constexpr qint64 kNaprzod = 4 * 1024 * 1024;
    // One source for every copy of the writer below: a chunk is never made twice.
    auto zrodlo = std::make_shared<std::function<QByteArray()>>(std::move(strumien));
    // Shared like the source, because connect keeps its own copy of the lambda: the end seen by
    // one copy must stop the other too.
    auto koniec = std::make_shared<bool>(false);
    const auto pisz = [s, zrodlo, koniec] {
        while (!*koniec && s->bytesToWrite() + s->encryptedBytesToWrite() < kNaprzod) {
            const QByteArray kawalek = (*zrodlo)();
            // An empty chunk means the end. The flag is set before disconnecting, so that a later
            // signal from bytes still leaving does not ask the source again; disconnectFromHost
            // lets the pending bytes go out first.
            if (kawalek.isEmpty()) {
                *koniec = true;
                s->disconnectFromHost();
                return;
            }
            s->write(kawalek);
        }
    };
    // Every batch of encrypted bytes that leaves makes room for more, so the loop resumes from
    // here without a thread waiting. The direct call below sends the first chunks at once.
    QObject::connect(s, &QSslSocket::encryptedBytesWritten, s, pisz);
    pisz();
}

}  // namespace

// The order matters: both server certificates are signed with the ca.key made by the first
// command, and && stops at the first failure. The second certificate comes from the same CA but
// names another host, so a client that trusts the CA can refuse it only for its name.
bool UtworzCertyfikatyTestowe(const QString& katalog, CertyfikatyTestowe& c)
{
    const QDir d(katalog);
    c.ca = d.filePath(QStringLiteral("ca.pem"));
    return Openssl({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                    QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                    QStringLiteral("/CN=Testowe CA jednorazowe"), QStringLiteral("-keyout"), d.filePath(QStringLiteral("ca.key")),
                    QStringLiteral("-out"), c.ca})
        && Wydaj(katalog, QStringLiteral("serwer"), QStringLiteral("IP:127.0.0.1,DNS:localhost"), c, c.cert, c.klucz)
        && Wydaj(katalog, QStringLiteral("inny"), QStringLiteral("DNS:inny.example"), c, c.certInnegoHosta,
                 c.kluczInnegoHosta);
}

// Header names are compared without regard to case, as HTTP asks. The first match wins, and a
// missing header gives the same empty value as an empty one.
QByteArray ZapytanieTestowe::Naglowek(const QByteArray& nazwa) const
{
    for (const auto& n : naglowki)
        if (n.first.compare(nazwa, Qt::CaseInsensitive) == 0)
            return n.second;
    return {};
}

// The worker object lives in the new thread, so calls queued to it run there. It has no parent, as
// moveToThread requires, and the destructor deletes it by hand.
SerwerSignOnTab::SerwerSignOnTab()
{
    watek_ = new QThread;
    pracownik_ = new QObject;
    pracownik_->moveToThread(watek_);
    watek_->start();
}

// The worker is deleted in its own thread while that thread's event loop still runs, because the
// server and its sockets hang under it and belong to that thread. Only then is the loop told to
// quit and the thread waited for.
SerwerSignOnTab::~SerwerSignOnTab()
{
    QMetaObject::invokeMethod(pracownik_, [this] { delete pracownik_; }, Qt::BlockingQueuedConnection);
    watek_->quit();
    watek_->wait();
    delete watek_;
}

QString SerwerSignOnTab::Adres() const { return QStringLiteral("127.0.0.1:") + QString::number(port_); }

// Returns false when a certificate file cannot be opened or the server cannot listen. It must not
// be called from the server's own thread, where the blocking call below would wait for itself.
bool SerwerSignOnTab::Uruchom(const QString& cert, const QString& klucz)
{
    QFile fc(cert), fk(klucz);
    if (!fc.open(QIODevice::ReadOnly) || !fk.open(QIODevice::ReadOnly))
        return false;
    QSslConfiguration konf = QSslConfiguration::defaultConfiguration();
    konf.setLocalCertificate(QSslCertificate(fc.readAll(), QSsl::Pem));
    // The algorithm is fixed to RSA, which fits the rsa:2048 keys that Wydaj makes; a key of
    // another kind would not load.
    konf.setPrivateKey(QSslKey(fk.readAll(), QSsl::Rsa, QSsl::Pem));
    konf.setProtocol(QSsl::TlsV1_2OrLater);
    konf.setPeerVerifyMode(QSslSocket::VerifyNone);
    int port = 0;
    // The lambda captures local variables by reference, which holds only because the call blocks
    // until it has run. The server is created inside it so that it belongs to the worker's thread.
    QMetaObject::invokeMethod(
        pracownik_,
        [&] {
            auto* serwer = new QSslServer(pracownik_);
            serwer->setSslConfiguration(konf);
            // Counted when the handshake starts, so a connection that the client drops over the
            // certificate is counted too, though no request ever comes of it.
            QObject::connect(serwer, &QSslServer::startedEncryptionHandshake, serwer, [this](QSslSocket*) {
                QMutexLocker l(&mutex_);
                ++polaczenia_;
            });
            QObject::connect(serwer, &QTcpServer::pendingConnectionAvailable, serwer, [this, serwer] {
                // One signal may stand for several waiting connections, so they are taken until
                // none is left.
                while (QTcpSocket* s = serwer->nextPendingConnection()) {
                    // One buffer for each connection, kept alive by the handler: a request may
                    // arrive in several pieces, and each readyRead adds to it and parses again
                    // from the start.
                    auto bufor = std::make_shared<QByteArray>();
                    QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
                    QObject::connect(s, &QIODevice::readyRead, s, [this, s, bufor] {
                        bufor->append(s->readAll());
                        const qsizetype koniec = bufor->indexOf("\r\n\r\n");
                        if (koniec < 0)
                            return;
                        ZapytanieTestowe z;
                        // Splitting at the line feed leaves a carriage return on each line, which
                        // trimmed() removes below. The first line gives the method and the path,
                        // the rest the headers.
                        const QList<QByteArray> linie = bufor->left(koniec).split('\n');
                        const QList<QByteArray> pierwsza = linie.value(0).trimmed().split(' ');
                        z.metoda = pierwsza.value(0);
                        z.sciezka = pierwsza.value(1);
                        qsizetype dlugosc = 0;
                        for (int i = 1; i < linie.size(); ++i) {
                            const qsizetype dk = linie[i].indexOf(':');
                            if (dk < 0)
                                continue;
                            const QByteArray nazwa = linie[i].left(dk).trimmed();
                            const QByteArray wartosc = linie[i].mid(dk + 1).trimmed();
                            z.naglowki << qMakePair(nazwa, wartosc);
                            if (nazwa.compare("content-length", Qt::CaseInsensitive) == 0)
                                dlugosc = wartosc.toLongLong();
                        }
                        // The body is complete once the buffer holds the headers, the four bytes
                        // of the blank line and Content-Length bytes. With koniec at 100 and a
                        // length of 50 that takes 154 bytes; until then the next readyRead tries
                        // again. Without the header the length is 0 and the body empty.
                        if (bufor->size() - koniec - 4 < dlugosc)
                            return;
                        z.tresc = bufor->mid(koniec + 4, dlugosc);
                        bufor->clear();
                        const OdpowiedzTestowa o = Obsluz(z);
                        // The delay runs on the event loop, so other connections are served
                        // meanwhile. The socket is the timer's context: if the client hangs up
                        // first and the socket is deleted, the answer is never sent.
                        QTimer::singleShot(o.opoznienieMs, s, [s, o] {
                            if (!o.bezOdpowiedzi) {
                                QByteArray w = "HTTP/1.1 " + QByteArray::number(o.status) + ' ' + Powod(o.status) + "\r\n";
                                for (const QByteArray& n : o.naglowki)
                                    w += n + "\r\n";
                                // A stream's length is what the script declares, not what its
                                // chunks add up to, so the two may differ on purpose. A negative
                                // length leaves the header out, and the closing of the connection
                                // then marks the end of the body.
                                const qint64 dlugosc = o.strumien ? o.dlugoscStrumienia : o.tresc.size();
                                if (dlugosc >= 0)
                                    w += "Content-Length: " + QByteArray::number(dlugosc) + "\r\n";
                                w += "Connection: close\r\n\r\n";
                                // Strumieniuj closes the connection itself after the last chunk,
                                // hence the return before the disconnect below. The cast holds
                                // because QSslServer hands out QSslSocket objects.
                                if (o.strumien) {
                                    s->write(w);
                                    Strumieniuj(static_cast<QSslSocket*>(s), o.strumien);
                                    return;
                                }
                                w += o.tresc;
                                s->write(w);
                            }
                            // Reached also with bezOdpowiedzi, when the client sees the connection
                            // close without a single byte of an answer.
                            s->disconnectFromHost();
                        });
                    });
                }
            });
            // Port 0 lets the system choose a free one, so tests running side by side do not
            // collide; Adres gives the chosen one. If listening fails, port stays 0 and Uruchom
            // returns false.
            if (serwer->listen(QHostAddress::LocalHost, 0))
                port = serwer->serverPort();
        },
        Qt::BlockingQueuedConnection);
    port_ = port;
    return port_ > 0;
}

// Answers for the same method and path are used in the order they were queued, each once; after
// the last one the built-in answer returns. The path is given decoded, as Obsluz compares it.
void SerwerSignOnTab::Skrypt(const QByteArray& metoda, const QString& sciezka, const OdpowiedzTestowa& odpowiedz)
{
    QMutexLocker l(&mutex_);
    skrypty_ << qMakePair(metoda + ' ' + sciezka.toUtf8(), odpowiedz);
}

// Later requests with a token issued before get 401 until the client fetches a new one. The
// counter is left alone, so the new token differs from the old ones.
void SerwerSignOnTab::UniewaznijTokeny()
{
    QMutexLocker l(&mutex_);
    tokeny_.clear();
}

QList<ZapytanieTestowe> SerwerSignOnTab::Zapytania() const
{
    QMutexLocker l(&mutex_);
    return zapytania_;
}

// Counts requests to the token address, the refused and scripted ones included, not the tokens
// issued.
int SerwerSignOnTab::LiczbaTokenow() const
{
    QMutexLocker l(&mutex_);
    return liczbaTokenow_;
}

QStringList SerwerSignOnTab::Bledy() const
{
    QMutexLocker l(&mutex_);
    return bledy_;
}

// The document of the last sign request that was posted with a valid token; empty before the
// first.
QByteArray SerwerSignOnTab::PrzeslanyPdf() const
{
    QMutexLocker l(&mutex_);
    return pdf_;
}

int SerwerSignOnTab::LiczbaPolaczen() const
{
    QMutexLocker l(&mutex_);
    return polaczenia_;
}

// Takes no lock: it is called from Obsluz, which already holds mutex_.
void SerwerSignOnTab::Blad(const QString& tekst) { bledy_ << tekst; }

// Runs in the server's thread and holds mutex_ to the end, so a getter called by the test waits
// until the request is fully handled. A departure from the format is only noted through Blad and
// does not change the answer; a missing or unknown token does, with 401.
OdpowiedzTestowa SerwerSignOnTab::Obsluz(const ZapytanieTestowe& z)
{
    QMutexLocker l(&mutex_);
    zapytania_ << z;
    // A query string is not cut off, so it counts as part of the path in the comparisons below and
    // in the key of a script.
    const QString sciezka = QUrl::fromPercentEncoding(z.sciezka);
    const QByteArray klucz = z.metoda + ' ' + sciezka.toUtf8();
    // Finds the first scripted answer for this request and removes it from the queue. The answer
    // is moved to a variable that outlives the lambda, since a pointer into the list would not
    // survive takeAt; callers copy it out at once.
    auto skrypt = [&]() -> const OdpowiedzTestowa* {
        for (int i = 0; i < skrypty_.size(); ++i)
            if (skrypty_[i].first == klucz) {
                static thread_local OdpowiedzTestowa o;
                o = skrypty_.takeAt(i).second;
                return &o;
            }
        return nullptr;
    };

    if (sciezka == QLatin1String("/oauth/v2/token")) {
        ++liczbaTokenow_;
        if (z.metoda != "POST")
            Blad(QStringLiteral("token: metoda ") + QString::fromLatin1(z.metoda));
        if (z.Naglowek("content-type") != "application/x-www-form-urlencoded")
            Blad(QStringLiteral("token: Content-Type ") + QString::fromLatin1(z.Naglowek("content-type")));
        QStringList nazwy;
        QStringList wartosci;
        for (const QByteArray& para : z.tresc.split('&')) {
            const qsizetype rown = para.indexOf('=');
            nazwy << QString::fromLatin1(para.left(rown));
            QByteArray w = para.mid(rown + 1);
            // Plus signs become spaces before the percent codes are decoded; the other way round
            // an encoded plus would be lost. "a+b%2Bc" gives "a b+c".
            w.replace('+', ' ');
            wartosci << QUrl::fromPercentEncoding(w);
        }
        // The lists are compared whole, so the order of the fields counts as well as their names.
        // The values are then read by position.
        if (nazwy != QStringList{QStringLiteral("grant_type"), QStringLiteral("scope"), QStringLiteral("client_id"),
                                 QStringLiteral("client_secret")})
            Blad(QStringLiteral("token: pola ") + nazwy.join(QLatin1Char(',')));
        if (wartosci.value(0) != QLatin1String("client_credentials") || wartosci.value(1) != QLatin1String("client"))
            Blad(QStringLiteral("token: grant_type/scope"));
        // Asked before the credentials are checked, so a script can refuse a right client or
        // answer a wrong one.
        if (const OdpowiedzTestowa* o = skrypt())
            return *o;
        if (wartosci.value(2) != clientId || wartosci.value(3) != clientSecret)
            return Json(401, QJsonObject{{QStringLiteral("error"), QStringLiteral("invalid_client")}});
        // Numbered by the request counter: if the first request is refused, the second gets
        // "tok-2".
        const QByteArray token = "tok-" + QByteArray::number(liczbaTokenow_);
        tokeny_.insert(token);
        return Json(200, QJsonObject{{QStringLiteral("access_token"), QString::fromLatin1(token)},
                                     {QStringLiteral("token_type"), QStringLiteral("bearer")},
                                     {QStringLiteral("expires_in"), expiresIn}});
    }

    // From here on come the API calls, which must all carry JSON headers, GET and DELETE among
    // them.
    if (z.Naglowek("accept") != "application/json")
        Blad(QStringLiteral("accept: ") + QString::fromLatin1(z.Naglowek("accept")));
    if (z.Naglowek("content-type") != "application/json")
        Blad(QStringLiteral("Content-Type: ") + QString::fromLatin1(z.Naglowek("content-type")));
    const QByteArray autoryzacja = z.Naglowek("authorization");
    if (!autoryzacja.startsWith("Bearer ")) {
        Blad(QStringLiteral("brak tokenu Bearer: ") + QString::fromLatin1(z.metoda) + u' ' + sciezka);
        return Json(401, QJsonObject{{QStringLiteral("error"), QStringLiteral("unauthorized")}});
    }
    // "Bearer " is seven characters long, so the rest is the token. This stands before every
    // script for an API path: a refused request uses up no script, which stays for the retry with
    // a new token.
    if (!tokeny_.contains(autoryzacja.mid(7)))
        return Json(401, QJsonObject{{QStringLiteral("error"), QStringLiteral("invalid_token")}});
    if (z.metoda == "POST" && sciezka == kZadania) {
        const QJsonObject g = QJsonDocument::fromJson(z.tresc).object();
        const QJsonArray dokumenty = g.value(QStringLiteral("documents")).toArray();
        const QJsonObject d = dokumenty.at(0).toObject();
        if (g.value(QStringLiteral("type")) != QLatin1String("user") || !g.value(QStringLiteral("clientUser")).isString()
            || dokumenty.size() != 1 || d.value(QStringLiteral("name")) != g.value(QStringLiteral("name")))
            Blad(QStringLiteral("zadanie: część główna"));
        if (d.value(QStringLiteral("eseal")) != QJsonValue(false) || d.value(QStringLiteral("eid")) != QJsonValue(false)
            || d.value(QStringLiteral("status")) != QLatin1String("pending"))
            Blad(QStringLiteral("zadanie: eseal/eid/status"));
        const QByteArray pdf = QByteArray::fromBase64(d.value(QStringLiteral("content")).toString().toLatin1());
        if (!pdf.startsWith("%PDF-"))
            Blad(QStringLiteral("zadanie: treść nie jest PDF"));
        // The digest is the SHA-1 of the decoded PDF, not of its base64 text, and is compared as
        // lower-case hex.
        if (d.value(QStringLiteral("digest")).toString()
            != QString::fromLatin1(QCryptographicHash::hash(pdf, QCryptographicHash::Sha1).toHex()))
            Blad(QStringLiteral("zadanie: digest"));
        if (d.contains(QStringLiteral("biometricValidation"))
            && !QStringList{QStringLiteral("off"), QStringLiteral("on"), QStringLiteral("strict")}.contains(
                d.value(QStringLiteral("biometricValidation")).toString()))
            Blad(QStringLiteral("zadanie: biometricValidation"));
        const QJsonArray podpisy = d.value(QStringLiteral("signatures")).toArray();
        for (int i = 0; i < podpisy.size(); ++i) {
            const QJsonObject p = podpisy.at(i).toObject();
            const QString typ = p.value(QStringLiteral("type")).toString();
            const QString gdzie = QStringLiteral("zadanie: podpis ") + QString::number(i) + QStringLiteral(": ");
            // These keys are required of every field, whatever its type. The page size is compared
            // as a whole object, so an extra key in it is an error too.
            if (p.value(QStringLiteral("pageSize")).toObject()
                    != QJsonObject{{QStringLiteral("x"), 595}, {QStringLiteral("y"), 842}}
                || !p.value(QStringLiteral("topLeft")).isObject() || !p.value(QStringLiteral("bottomRight")).isObject()
                || p.value(QStringLiteral("title")).toString().isEmpty() || !p.value(QStringLiteral("page")).isDouble()
                || !p.value(QStringLiteral("name")).isString())
                Blad(gdzie + QStringLiteral("wspólne klucze"));
            if (typ == QLatin1String("signature")) {
                // The signature frame may only be the first entry, which also means there is at
                // most one. The checks below concern form fields, so it skips them.
                if (i != 0 || p.value(QStringLiteral("name")) != QLatin1String("signature123")
                    || p.value(QStringLiteral("tag")) != QLatin1String("tag_signature123"))
                    Blad(gdzie + QStringLiteral("ramka"));
                continue;
            }
            const bool wybor = typ == QLatin1String("checkbox") || typ == QLatin1String("radio");
            const bool tekst = typ == QLatin1String("input") || typ == QLatin1String("textarea");
            // Each comparison works both ways: a checkbox or radio must have a boolean "value" and
            // no other type may, and the same holds for a string "string_value" with input and
            // textarea.
            if (wybor != p.value(QStringLiteral("value")).isBool()
                || tekst != p.value(QStringLiteral("string_value")).isString())
                Blad(gdzie + QStringLiteral("value/string_value"));
            const QJsonArray jv = p.value(QStringLiteral("jsonValue")).toArray();
            // A hidden field must carry a pair such as ["hidden_value", "abc"]. Elsewhere
            // jsonValue may be left out, but if present it must pair "pool_value" with a number,
            // as in ["pool_value", 3].
            if (typ == QLatin1String("hidden")) {
                if (p.value(QStringLiteral("hidden")) != QJsonValue(true)
                    || p.value(QStringLiteral("excludeFromPdf")) != QJsonValue(true) || jv.size() != 2
                    || jv.at(0) != QLatin1String("hidden_value") || !jv.at(1).isString())
                    Blad(gdzie + QStringLiteral("ukryte"));
            } else if (p.contains(QStringLiteral("jsonValue"))
                       && (jv.size() != 2 || jv.at(0) != QLatin1String("pool_value") || !jv.at(1).isDouble())) {
                Blad(gdzie + QStringLiteral("jsonValue"));
            }
            // Both or neither: a field that names a parent must have parentValue as the string
            // "true", not the boolean, and one without a parent must not have it.
            if (p.contains(QStringLiteral("parentName")) != (p.value(QStringLiteral("parentValue")) == QLatin1String("true")))
                Blad(gdzie + QStringLiteral("rodzic"));
            if (p.contains(QStringLiteral("optional")) && p.value(QStringLiteral("optional")) != QJsonValue(true))
                Blad(gdzie + QStringLiteral("optional"));
        }
        // Kept before the script is asked, so the uploaded PDF can be read even when the test has
        // the server answer with an error.
        pdf_ = pdf;
        if (const OdpowiedzTestowa* o = skrypt())
            return *o;
        return Json(201, QJsonObject{{QStringLiteral("id"), idNowegoZadania},
                                     {QStringLiteral("status"), QStringLiteral("pending")},
                                     {QStringLiteral("clientUser"), g.value(QStringLiteral("clientUser"))}});
    }
    // Reached by the other API calls once their token is accepted; a script here overrides the
    // built-in answers below.
    if (const OdpowiedzTestowa* o = skrypt())
        return *o;
    if (z.metoda == "GET" && sciezka == QLatin1String("/api/v1/client-users/")) {
        QJsonArray lista;
        for (const auto& u : urzadzenia)
            lista.append(QJsonObject{{QStringLiteral("id"), u.second}, {QStringLiteral("name"), u.first}});
        return Json(200, lista);
    }
    const QJsonObject nieMa{{QStringLiteral("error"), QStringLiteral("not found")}};
    if (sciezka.startsWith(kZadania)) {
        QString id = sciezka.mid(kZadania.size());
        if (z.metoda == "PUT" && id.endsWith(QLatin1String("/cancel"))) {
            // Removes "/cancel", seven characters, so that "abc/cancel" leaves the id "abc".
            id.chop(7);
            return id == idNowegoZadania ? Json(200, QJsonObject{{QStringLiteral("status"), QStringLiteral("canceled")}})
                                         : Json(404, nieMa);
        }
        if (id != idNowegoZadania)
            return Json(404, nieMa);
        if (z.metoda == "DELETE")
            return Json(200, QJsonObject{{QStringLiteral("status"), QStringLiteral("deleted")}});
        // The built-in status is pending every time; a signed one comes only from a script, as
        // PodpiszNastepnyStatus queues it.
        if (z.metoda == "GET")
            return Json(200, QJsonObject{{QStringLiteral("status"), QStringLiteral("pending")},
                                         {QStringLiteral("documents"), QJsonArray{QJsonObject{}}}});
    }
    return Json(404, nieMa);
}

// Queues one "signed" answer to the next status query; queries after it are pending again. Each
// number in punkty becomes one signature entry, so {3, 5} gives two, with ["pool_value", 3] and
// ["pool_value", 5].
void SerwerSignOnTab::PodpiszNastepnyStatus(const QList<int>& punkty, const QByteArray& dokument)
{
    QJsonArray podpisy;
    for (int p : punkty)
        podpisy.append(QJsonObject{{QStringLiteral("value"), true},
                                   {QStringLiteral("jsonValue"), QJsonArray{QStringLiteral("pool_value"), p}}});
    // With no document given, the PDF uploaded so far is taken now, not when the query comes, so
    // the client must have posted it before this call. PrzeslanyPdf and Skrypt each take mutex_
    // themselves, so it is not held here.
    const QByteArray tresc = dokument.isEmpty() ? PrzeslanyPdf() : dokument;
    const QJsonObject podpisany{{QStringLiteral("content"), QString::fromLatin1(tresc.toBase64())},
                                {QStringLiteral("signatures"), podpisy}};
    Skrypt("GET", kZadania + idNowegoZadania,
           Json(200, QJsonObject{{QStringLiteral("status"), QStringLiteral("signed")},
                                 {QStringLiteral("documents"), QJsonArray{podpisany}}}));
}

// Signs the uploaded PDF with the podofosign tool and returns the result, or an empty array on
// failure. It works in a temporary folder that is removed on return, so the output is read into
// memory first.
QByteArray SerwerSignOnTab::PodpiszPrzeslany(const QString& cert, const QString& klucz, QString* blad) const
{
    QTemporaryDir katalog;
    const QString we = katalog.filePath(QStringLiteral("we.pdf"));
    const QString wy = katalog.filePath(QStringLiteral("wy.pdf"));
    QFile f(we);
    if (!f.open(QIODevice::WriteOnly) || f.write(PrzeslanyPdf()) < 0)
        return {};
    f.close();
    // The namespace is spelled out because the member Uruchom, which starts the server, would hide
    // the function that runs a program.
    const WynikProgramu w = wspolne::Uruchom(QStringLiteral("podofosign"),
                                             {QStringLiteral("-in"), we, QStringLiteral("-out"), wy, QStringLiteral("-cert"),
                                              cert, QStringLiteral("-pkey"), klucz, QStringLiteral("-digest"),
                                              QStringLiteral("SHA256")});
    QFile g(wy);
    // A zero exit code is not enough: the output file must open as well. The caller may pass no
    // blad, so it is tested before the tool's messages are stored in it.
    if (w.kod != 0 || !g.open(QIODevice::ReadOnly)) {
        if (blad)
            *blad = QString::fromUtf8(w.bledy + w.wyjscie);
        return {};
    }
    return g.readAll();
}

}  // namespace wspolne
