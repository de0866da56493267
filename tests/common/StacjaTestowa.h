#pragma once
// Another station on the same database file, as a process of its own: the test program starts itself again
// with MIR_STACJA set, and that copy opens the file with the program's connection and does what it is told on
// its standard input, one line at a time, answering each on its standard output:
//   "czytaj <sql>"  the first column of the first row       -> "ok <value>" or "blad <text>"
//   "zapisz <sql>"  the statement in a transaction of its own -> "ok" or "blad <text>"
//   "koniec"        closes the connection and ends
// With MIR_STACJA_CO_MS it also saves MIR_STACJA_ZAPIS (one `?` for a running number) that often, each in a
// transaction of its own, and reports "zapis <n> ok" or "zapis <n> blad <text>".
// Each test program that uses it calls StacjaJesliZamowiona() from a static initializer.
#include <QtCore/QByteArray>
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QRegularExpression>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdio>
#include <poll.h>
#include <unistd.h>

#include "data/db/DbConnection.h"

namespace wspolne {

namespace stacja_szczegoly {

inline void Odpowiedz(const QByteArray& linia)
{
    QByteArray l = linia;
    l.replace('\n', ' ');
    l += '\n';
    [[maybe_unused]] const ssize_t n = ::write(1, l.constData(), size_t(l.size()));
}

inline bool Zapisz(mir::DbConnection& c, const QString& sql, const QVariantList& p, QString& blad)
{
    if (!c.Begin(&blad))
        return false;
    if (!c.Exec(sql, p, &blad) || !c.Commit(&blad)) {
        c.Rollback();
        return false;
    }
    return true;
}

}  // namespace stacja_szczegoly

inline int StacjaJesliZamowiona()
{
    const QByteArray plik = qgetenv("MIR_STACJA");
    if (plik.isEmpty())
        return 0;
    using namespace stacja_szczegoly;
    mir::DbConnection c;
    QString blad;
    if (!c.Open(QString::fromLocal8Bit(plik), QByteArray::fromHex(qgetenv("MIR_STACJA_KLUCZ")), false, &blad)) {
        Odpowiedz("blad " + blad.toUtf8());
        ::_exit(3);
    }
    const int coMs = qEnvironmentVariableIntValue("MIR_STACJA_CO_MS");
    const QString sqlZapisu = QString::fromUtf8(qgetenv("MIR_STACJA_ZAPIS"));
    Odpowiedz("gotowe");
    QByteArray wejscie;
    int numer = 0;
    QElapsedTimer zegar;
    zegar.start();
    for (;;) {
        pollfd p{0, POLLIN, 0};
        const int czekaj = coMs > 0 ? int(qMax<qint64>(0, coMs - zegar.elapsed())) : -1;
        const int r = ::poll(&p, 1, czekaj);
        if (r == 0) {
            zegar.restart();
            ++numer;
            QString e;
            Odpowiedz(Zapisz(c, sqlZapisu, {numer}, e) ? QByteArray("zapis ") + QByteArray::number(numer) + " ok"
                                                       : "zapis " + QByteArray::number(numer) + " blad " + e.toUtf8());
            continue;
        }
        char bufor[4096];
        const ssize_t n = r > 0 ? ::read(0, bufor, sizeof bufor) : 0;
        if (n <= 0)
            break;
        wejscie.append(bufor, int(n));
        int k;
        while ((k = wejscie.indexOf('\n')) >= 0) {
            const QString linia = QString::fromUtf8(wejscie.left(k)).trimmed();
            wejscie.remove(0, k + 1);
            const QString polecenie = linia.section(u' ', 0, 0);
            const QString sql = linia.section(u' ', 1);
            if (polecenie == QLatin1String("koniec")) {
                c.Close();
                ::_exit(0);
            } else if (polecenie == QLatin1String("czytaj")) {
                bool ok = false;
                const QVariant v = c.Scalar(sql, {}, &ok);
                Odpowiedz(ok ? "ok " + v.toString().toUtf8() : "blad " + c.LastError().toUtf8());
            } else if (polecenie == QLatin1String("zapisz")) {
                QString e;
                Odpowiedz(Zapisz(c, sql, {}, e) ? QByteArray("ok") : "blad " + e.toUtf8());
            }
        }
    }
    c.Close();
    ::_exit(0);
}

/// The parent's side of a station process.
class Stacja {
public:
    ~Stacja()
    {
        if (m_p.state() != QProcess::NotRunning) {
            m_p.kill();
            m_p.waitForFinished(5000);
        }
    }

    /// Starts the station on `plik` and waits until its connection is open. False (with its answer) when it
    /// could not open the file.
    bool Uruchom(const QString& plik, const QByteArray& klucz, int coMs = 0, const QString& zapis = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MIR_STACJA"), plik);
        env.insert(QStringLiteral("MIR_STACJA_KLUCZ"), QString::fromLatin1(klucz.toHex()));
        if (coMs > 0) {
            env.insert(QStringLiteral("MIR_STACJA_CO_MS"), QString::number(coMs));
            env.insert(QStringLiteral("MIR_STACJA_ZAPIS"), zapis);
        }
        m_p.setProcessEnvironment(env);
        m_p.setProcessChannelMode(QProcess::SeparateChannels);
        m_p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_list_tests")});
        if (!m_p.waitForStarted(10000))
            return false;
        const QString l = Linia();
        return l == QLatin1String("gotowe");
    }

    /// Sends one command and returns its answer ("" when none came within a minute).
    QString Polecenie(const QString& linia)
    {
        m_p.write(linia.toUtf8() + '\n');
        m_p.waitForBytesWritten(10000);
        for (;;) {
            const QString l = Linia();
            if (!l.startsWith(QLatin1String("zapis ")))
                return l;
        }
    }

    /// Ends the station and returns every line it wrote that was not an answer (the reports of its saves).
    QStringList Zakoncz()
    {
        if (m_p.state() != QProcess::NotRunning) {
            m_p.write("koniec\n");
            m_p.closeWriteChannel();
            m_p.waitForFinished(60000);
        }
        m_bufor += m_p.readAllStandardOutput();
        for (const QByteArray& l : m_bufor.split('\n'))
            if (!l.isEmpty())
                m_raporty << QString::fromUtf8(l);
        m_bufor.clear();
        return m_raporty.filter(QRegularExpression(QStringLiteral("^zapis ")));
    }

    /// Waits for the station's next save report (a station started with `coMs`); false when none came within a
    /// minute.
    bool CzekajNaZapis()
    {
        const qsizetype przed = m_raporty.size();
        while (m_raporty.size() == przed)
            if (Linia().isEmpty())
                return false;
        return true;
    }

    QProcess& Proces() { return m_p; }

private:
    QString Linia()
    {
        QElapsedTimer t;
        t.start();
        for (;;) {
            const int k = m_bufor.indexOf('\n');
            if (k >= 0) {
                const QString l = QString::fromUtf8(m_bufor.left(k));
                m_bufor.remove(0, k + 1);
                if (l.startsWith(QLatin1String("zapis ")))
                    m_raporty << l;
                return l;
            }
            if (t.elapsed() > 60000 || (m_p.state() == QProcess::NotRunning && !m_p.bytesAvailable()))
                return {};
            m_p.waitForReadyRead(1000);
            m_bufor += m_p.readAllStandardOutput();
        }
    }

    QProcess m_p;
    QByteArray m_bufor;
    QStringList m_raporty;
};

}  // namespace wspolne
