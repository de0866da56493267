#pragma once
// The fixture of the platform tests: throw-away certificates made with openssl (a CA, the stand-in's server
// certificate, the station's TLS and WSS files, a server certificate of another CA and the odd files of the
// identity table), the recording stand-in of the window, and the stand-in platform fake_p1.py.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QDateTime>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QLockFile>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>

#include <functional>

#include "common/UruchomProgram.h"
#include "data/net/SiecTestowa.h"
#include "ehealth/OknoTestowe.h"
#include "ehealth/SesjaZM.h"

namespace p1 {

inline const QString kSerwer = QStringLiteral(MIR_TESTS_DIR "/ehealth/fake_p1.py");
inline const QString kHasloTLS = QStringLiteral("Hasło-TLS 1");
inline const QString kHasloWSS = QStringLiteral("Haslo&WSS=2");
inline const QString kDomena = QStringLiteral("p1.test.invalid");

/// Runs openssl with `argumenty`; false (with a test failure) when it does not succeed.
inline bool Openssl(const QStringList& argumenty)
{
    bool ok = false;
    wspolne::UruchomProgram(QStringLiteral("openssl"), argumenty, {}, &ok);
    return ok;
}

/// The throw-away certificates. CTest runs every test in a process of its own, so they are made once for
/// the program in the build folder and taken from there by every process while they are fresh (they are
/// valid two days; twelve hours of use leave a wide margin); a lock keeps parallel tests from making them
/// twice.
struct Certyfikaty {
    QString katalog;
    bool gotowe = false;

    QString Plik(const QString& nazwa) const { return QDir(katalog).filePath(nazwa); }

    /// A key and a certificate `nazwa`.key/.pem; self-signed without `wystawca`, else issued by it.
    bool Wydaj(const QString& nazwa, const QString& cn, const QString& wystawca = {}, const QStringList& rozszerzenia = {},
               const QString& typKlucza = QStringLiteral("rsa:2048"))
    {
        QStringList a{"req", "-x509", "-newkey", typKlucza, "-nodes", "-days", "2", "-subj", "/CN=" + cn,
                      "-keyout", Plik(nazwa + ".key"), "-out", Plik(nazwa + ".pem")};
        if (typKlucza == QLatin1String("ec"))
            a = QStringList{"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                            "-days", "2", "-subj", "/CN=" + cn, "-keyout", Plik(nazwa + ".key"), "-out", Plik(nazwa + ".pem")};
        if (!wystawca.isEmpty())
            a << "-CA" << Plik(wystawca + ".pem") << "-CAkey" << Plik(wystawca + ".key");
        for (const QString& r : rozszerzenia)
            a << "-addext" << r;
        return Openssl(a);
    }

    /// `nazwa`.p12 of the key and certificate `nazwa` with `dodatkowe` (PEM files, in order) and `haslo`.
    bool Eksportuj(const QString& nazwa, const QString& plik, const QString& haslo, const QStringList& dodatkowe = {},
                   const QStringList& opcje = {})
    {
        QStringList a{"pkcs12", "-export", "-in", Plik(nazwa + ".pem"), "-out", Plik(plik), "-passout", "pass:" + haslo};
        if (!opcje.contains(QLatin1String("-nokeys")))
            a << "-inkey" << Plik(nazwa + ".key");
        if (!dodatkowe.isEmpty()) {
            QByteArray razem;
            for (const QString& d : dodatkowe) {
                QFile f(Plik(d + ".pem"));
                if (!f.open(QIODevice::ReadOnly))
                    return false;
                razem += f.readAll();
            }
            QFile f(Plik(plik + ".lancuch.pem"));
            if (!f.open(QIODevice::WriteOnly))
                return false;
            f.write(razem);
            f.close();
            a << "-certfile" << f.fileName();
        }
        return Openssl(a + opcje);
    }

    /// Takes the shared folder, making it anew when it is missing or stale.
    bool Przygotuj()
    {
        const QString wspolny = QStringLiteral(MIR_BUILD_DIR "/tests/p1_certyfikaty");
        QDir().mkpath(QFileInfo(wspolny).path());
        QLockFile blokada(wspolny + QStringLiteral(".lock"));
        blokada.setStaleLockTime(120000);
        if (!blokada.lock())
            return false;
        const QFileInfo znacznik(wspolny + QStringLiteral("/gotowe"));
        if (znacznik.exists() && znacznik.lastModified().secsTo(QDateTime::currentDateTime()) < 12 * 3600) {
            katalog = wspolny;
            return gotowe = true;
        }
        QDir(wspolny).removeRecursively();
        QTemporaryDir nowy(wspolny + QStringLiteral("_XXXXXX"));
        nowy.setAutoRemove(true);
        katalog = nowy.path();
        if (!nowy.isValid() || !Utworz())
            return gotowe = false;
        QFile f(Plik(QStringLiteral("gotowe")));
        gotowe = f.open(QIODevice::WriteOnly) && f.write("1") == 1;
        f.close();
        gotowe = gotowe && QDir().rename(nowy.path(), wspolny);
        if (gotowe)
            nowy.setAutoRemove(false);
        katalog = wspolny;
        return gotowe;
    }

    bool Utworz()
    {
        const QString ca = QStringLiteral("basicConstraints=critical,CA:TRUE");
        const QString ip = QStringLiteral("subjectAltName=IP:127.0.0.1");
        gotowe = !katalog.isEmpty() && Wydaj("ca", "CA testowe") && Wydaj("serwer", "127.0.0.1", "ca", {ip}) &&
                 Wydaj("tls", "Stanowisko TLS", "ca") && Eksportuj("tls", "tls.p12", kHasloTLS) &&
                 Wydaj("wss", "Stanowisko WSS", "ca") && Eksportuj("wss", "wss.p12", kHasloWSS) &&
                 Wydaj("obce_ca", "Obce CA") && Wydaj("obcy_serwer", "127.0.0.1", "obce_ca", {ip}) &&
                 Eksportuj("tls", "stary.p12", kHasloTLS, {}, {"-legacy"}) &&
                 Eksportuj("tls", "bez_klucza.p12", kHasloTLS, {}, {"-nokeys"}) &&
                 Wydaj("ec", "Klucz EC", "ca", {}, "ec") && Eksportuj("ec", "ec.p12", kHasloTLS) &&
                 Wydaj("posredni", "Posredni", "ca", {ca}) && Wydaj("lisc", "Lisc", "posredni") &&
                 Eksportuj("lisc", "lancuch3.p12", kHasloTLS, {"posredni", "ca"}) &&
                 QFile::copy(Plik("tls.p12"), Plik("pkcs12_nazwany.pem"));
        if (gotowe) {
            // A real PEM file: certificate and key as text.
            QFile pem(Plik("prawdziwy.pem"));
            gotowe = pem.open(QIODevice::WriteOnly);
            for (const char* n : {"tls.pem", "tls.key"}) {
                QFile f(Plik(n));
                gotowe = gotowe && f.open(QIODevice::ReadOnly) && pem.write(f.readAll()) > 0;
            }
        }
        bool ok = false;
        if (gotowe)
            wspolne::UruchomProgram(QString::fromLatin1(wspolne::kPython),
                                    {QStringLiteral(MIR_TESTS_DIR "/ehealth/maly_klucz_p12.py"), Plik("maly.p12"), kHasloWSS},
                                    {}, &ok);
        gotowe = gotowe && ok;
        return gotowe;
    }

    static Certyfikaty& Wspolne()
    {
        static Certyfikaty c;
        if (!c.gotowe)
            c.Przygotuj();
        return c;
    }
};

/// A stand-in platform with its own request log and mode file.
class Platforma {
public:
    /// `magazyn`: with the FHIR store (steered by Fhir()); without it /fhir paths answer the echo.
    explicit Platforma(const Certyfikaty& c, const QString& certSerwera = QStringLiteral("serwer"), bool magazyn = false)
    {
        dziennik = wlasny.filePath(QStringLiteral("dziennik.jsonl"));
        tryb = wlasny.filePath(QStringLiteral("tryb.txt"));
        fhir = wlasny.filePath(QStringLiteral("fhir.json"));
        QStringList a{"--cert", c.Plik(certSerwera + ".pem"), "--key", c.Plik(certSerwera + ".key"),
                      "--ca", c.Plik("ca.pem"), "--wss", c.Plik("wss.pem"), "--domena", kDomena,
                      "--dziennik", dziennik, "--tryb", tryb};
        if (magazyn)
            a << "--fhir" << fhir << "--posredni" << c.Plik("posredni.pem");
        uruchomiony = wlasny.isValid() && serwer.Uruchom(kSerwer, a);
    }
    /// The FHIR store's settings, in force from the next request.
    void Fhir(const QJsonObject& ustawienia) const
    {
        QFile f(fhir);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(QJsonDocument(ustawienia).toJson());
    }
    QString Host() const { return QStringLiteral("127.0.0.1:%1").arg(serwer.port()); }
    void Tryb(const QString& t) const
    {
        QFile f(tryb);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(t.toUtf8());
    }
    /// Every line of the log.
    QList<QJsonObject> Wiersze() const { return testsiec::WierszeJson(dziennik); }
    /// The requests only.
    QList<QJsonObject> Zadania() const
    {
        QList<QJsonObject> z;
        for (const QJsonObject& w : Wiersze())
            if (w.contains(QLatin1String("metoda")))
                z << w;
        return z;
    }
    int Ile(const char* klucz) const
    {
        int n = 0;
        for (const QJsonObject& w : Wiersze())
            n += w.contains(QLatin1String(klucz)) && !w.contains(QLatin1String("metoda"));
        return n;
    }

    QTemporaryDir wlasny;  // the log and mode files of this stand-in, apart from other processes'
    testsiec::SerwerPythona serwer;
    bool uruchomiony = false;
    QString dziennik, tryb, fhir;
};

/// The station's exchange set up for `host`, trusting the test CA, with the station's files.
inline void Ustaw(mir::SesjaZM& s, const Certyfikaty& c, const QString& host)
{
    s.HostPlatformy = host;
    s.AdresPlatformy = QStringLiteral("https://") + host;
    s.Domena = kDomena;
    s.Siec.plikCA = c.Plik("ca.pem");
    s.PlikTLS = c.Plik("tls.p12");
    s.HasloTLS = kHasloTLS;
    s.PlikWSS = c.Plik("wss.p12");
    s.HasloWSS = kHasloWSS;
    s.Podmiot.TypWystawcy = 1;
    s.Podmiot.OIDIzby = QStringLiteral("2.4.50");
    s.Podmiot.KsiegaRejestrowa = QStringLiteral("000000012345");
    s.Pracownik.GrupaPWZ = 11;
    s.Pracownik.NumerPWZ = QStringLiteral("1234567");
}

inline mir::ZadanieZM Get(const QByteArray& sciezka)
{
    mir::ZadanieZM z;
    z.Sciezka = sciezka;
    return z;
}

}  // namespace p1
