// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
// The mailbox against a real POP3 server: Debian's dovecot, started from a configuration of its own in a
// temporary folder (listeners on free 127.0.0.1 ports, TLS required, one passwd-file user with a Maildir) as an
// unprivileged user, and ended through its pid file.
#include "SerwerPOP3.h"

#include "calendar/KopertaWymiany.h"
#include "calendar/WymianaGrafiku.h"
#include "common/WolnyPort.h"

#include <QtCore/QDateTime>
#include <QtCore/QDirIterator>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QThread>
#include <QtNetwork/QTcpSocket>

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

using namespace pop3;

namespace {

const QString kDovecot = QStringLiteral("/usr/sbin/dovecot");
const QString kHasloWymiany = QStringLiteral("Wymiana-grafikow-2026");

QByteArray Zapieczetowany(const QByteArray& znak)
{
    return mir::ZapieczetujWymiane("<MIR_EXPORT><REZERWACJE LIC=\"" + znak + "\"/></MIR_EXPORT>", kHasloWymiany);
}

bool Slucha(int port)
{
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, quint16(port));
    return s.waitForConnected(200);
}

class Dovecot : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QFileInfo(kDovecot).isExecutable())
            GTEST_SKIP() << "dovecot-core and dovecot-pop3d are not installed";
        ASSERT_TRUE(folder.isValid());
        const QString d = folder.path();
        ASSERT_TRUE(testsiec::UtworzCertyfikat(d, QStringLiteral("dovecot"), cert));
        maildir = d + QStringLiteral("/home/gabinet/Maildir");
        for (const char* f : {"run", "state", "home/gabinet/Maildir/cur", "home/gabinet/Maildir/new",
                              "home/gabinet/Maildir/tmp"})
            ASSERT_TRUE(QDir(d).mkpath(QLatin1String(f)));
        portPop3 = wspolne::WolnyPort();
        portPop3s = wspolne::WolnyPort();
        ASSERT_TRUE(portPop3 > 0 && portPop3s > 0 && portPop3 != portPop3s);

        // dovecot refuses to run its login processes as root: as root, the whole folder goes to nobody.
        const bool root = geteuid() == 0;
        const passwd* pw = root ? getpwnam("nobody") : getpwuid(geteuid());
        ASSERT_NE(pw, nullptr);
        const QString uzytkownik = QString::fromLocal8Bit(pw->pw_name);
        uid = pw->pw_uid;
        gid = pw->pw_gid;
        const group* gr = getgrgid(gid);
        ASSERT_NE(gr, nullptr);
        const QString grupa = QString::fromLocal8Bit(gr->gr_name);

        Zapisz(d + QStringLiteral("/users"), QStringLiteral("%1:{PLAIN}%2:%3:%4::%5/home/gabinet::\n")
                                                 .arg(kUzytkownik, kHaslo).arg(uid).arg(gid).arg(d)
                                                 .toUtf8());
        konfiguracja = d + QStringLiteral("/dovecot.conf");
        Zapisz(konfiguracja, QStringLiteral(R"(protocols = pop3
listen = 127.0.0.1
base_dir = %1/run
state_dir = %1/state
log_path = %1/dovecot.log
ssl = required
ssl_cert = <%2
ssl_key = <%3
auth_mechanisms = plain
mail_location = maildir:~/Maildir
pop3_lock_session = yes
default_login_user = %4
default_internal_user = %4
default_internal_group = %5
passdb {
  driver = passwd-file
  args = scheme=PLAIN username_format=%u %1/users
}
userdb {
  driver = passwd-file
  args = username_format=%u %1/users
}
service pop3-login {
  chroot =
  inet_listener pop3 {
    port = %6
  }
  inet_listener pop3s {
    port = %7
    ssl = yes
  }
}
service anvil {
  chroot =
}
service imap-login {
  chroot =
}
service submission-login {
  chroot =
}
)")
                                    .arg(d, cert.cert, cert.klucz, uzytkownik, grupa)
                                    .arg(portPop3)
                                    .arg(portPop3s)
                                    .toUtf8());
        // %u above is dovecot's own variable; QString::arg leaves it alone as it is no number.
        QStringList polecenie{kDovecot, QStringLiteral("-c"), konfiguracja};
        if (root) {
            ASSERT_EQ(testsiec::Uruchom(QStringLiteral("chown"), {"-R", uzytkownik + ":" + grupa, d}).kod, 0);
            polecenie = QStringList{QStringLiteral("-u"), uzytkownik, QStringLiteral("--")} + polecenie;
            polecenie.prepend(QStringLiteral("runuser"));
        }
        const testsiec::Wynik w = testsiec::Uruchom(polecenie.takeFirst(), polecenie);
        ASSERT_EQ(w.kod, 0) << w.bledy.constData() << Log().constData();
        QElapsedTimer czas;
        czas.start();
        while (!(Slucha(portPop3) && Slucha(portPop3s)) && czas.elapsed() < 10000)
            QThread::msleep(50);
        ASSERT_TRUE(Slucha(portPop3) && Slucha(portPop3s)) << Log().constData();
    }

    void TearDown() override
    {
        // Ended through its pid file, and waited for, before its folder goes.
        QFile f(folder.path() + QStringLiteral("/run/master.pid"));
        if (!f.open(QIODevice::ReadOnly))
            return;
        const pid_t pid = pid_t(f.readAll().trimmed().toInt());
        if (pid <= 0)
            return;
        ::kill(pid, SIGTERM);
        QElapsedTimer czas;
        czas.start();
        while (::kill(pid, 0) == 0 && czas.elapsed() < 10000)
            QThread::msleep(50);
        EXPECT_NE(::kill(pid, 0), 0) << "dovecot did not end";
    }

    static void Zapisz(const QString& plik, const QByteArray& dane)
    {
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(dane) == dane.size());
    }

    QByteArray Log() const
    {
        QFile f(folder.path() + QStringLiteral("/dovecot.log"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    /// Delivers a message as a local delivery agent would: written in tmp, then moved to new.
    void Dostarcz(const QString& nazwa, const QByteArray& tresc)
    {
        const QString tmp = maildir + QStringLiteral("/tmp/") + nazwa;
        Zapisz(tmp, tresc);
        ASSERT_EQ(::chown(QFile::encodeName(tmp).constData(), uid, gid), 0);
        ASSERT_TRUE(QFile::rename(tmp, maildir + QStringLiteral("/new/") + nazwa));
    }

    /// The subjects of the messages left in the Maildir.
    QStringList Tematy() const
    {
        QStringList t;
        for (const char* f : {"/new", "/cur"}) {
            QDirIterator it(maildir + QLatin1String(f), QDir::Files);
            while (it.hasNext()) {
                QFile p(it.next());
                if (!p.open(QIODevice::ReadOnly))
                    continue;
                for (const QByteArray& linia : p.readAll().split('\n'))
                    if (linia.startsWith("Subject: "))
                        t << QString::fromUtf8(linia.mid(9).trimmed());
            }
        }
        t.sort();
        return t;
    }

    QTemporaryDir folder{QDir::tempPath() + QStringLiteral("/mirovel-dovecot-XXXXXX")};
    testsiec::Certyfikat cert;
    QString maildir, konfiguracja;
    int portPop3 = 0, portPop3s = 0;
    uid_t uid = 0;  // the server's user, who owns the Maildir
    gid_t gid = 0;
};

TEST_F(Dovecot, TheExchangeAttachmentIsSavedAndItsMessageGoneAfterQuit)
{
    mir::UstawieniaSieci siec;
    siec.plikCA = cert.cert;
    Dostarcz(QStringLiteral("1000000001.M1P1.test"), Wiadomosc("Faktura za marzec", {Zalacznik("eksport.mirx", "obcy")}));
    struct Przypadek {
        const char* opis;
        bool tls;
        int port;
    };
    for (const Przypadek& p : {Przypadek{"STLS", false, portPop3}, Przypadek{"pop3s", true, portPop3s}}) {
        SCOPED_TRACE(p.opis);
        const QByteArray eksport = Zapieczetowany(p.opis);
        const QByteArray temat = QByteArray("mir_grafik_XYZ_{") + p.opis + "}";
        Dostarcz(QStringLiteral("100000000%1.M2P2.test").arg(p.port), Wiadomosc(temat, {Zalacznik("zdjecie.jpg", "jpg"),
                                                                                     Zalacznik("eksport.mirx", eksport)}));
        ASSERT_EQ(Tematy(), (QStringList{"Faktura za marzec", QString::fromUtf8(temat)}));
        const mir::KontoPOP3 konto{QStringLiteral("127.0.0.1"), QString::number(p.port), kUzytkownik, kHaslo, p.tls};
        mir::SkrzynkaPOP3Curl s(siec);
        const QString plik = folder.path() + QStringLiteral("/grafik_eksport.mirx");
        QFile::remove(plik);
        QString komunikat;
        EXPECT_EQ(mir::PobierzGrafikZeSkrzynki(s, konto, kHasloWymiany, plik, komunikat), mir::WynikPobraniaGrafiku::Pobrano)
            << komunikat.toStdString() << Log().constData();
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), eksport);
        EXPECT_EQ(Tematy(), QStringList{"Faktura za marzec"}) << Log().constData();
    }
}

// While one session holds the mailbox (another station, another mail program), dovecot refuses a second with RFC
// 2449's [IN-USE] code: the user reads that the mailbox is in use, not that the password is wrong; once the first
// session has ended, the mailbox opens. Dovecot answers only when its wait for the lock is over (about ten seconds,
// as long as the program's own limit on a login), so the login is given longer here.
TEST_F(Dovecot, AMailboxAnotherSessionHoldsIsToldAsInUse)
{
    mir::UstawieniaSieci siec;
    siec.plikCA = cert.cert;
    siec.limitPolaczeniaSek = 30;
    mir::SkrzynkaPOP3Curl pierwsza(siec), druga(siec);
    QString blad;
    ASSERT_TRUE(pierwsza.Polacz(QStringLiteral("127.0.0.1"), portPop3s, kUzytkownik, kHaslo, true, blad))
        << blad.toStdString() << Log().constData();
    EXPECT_FALSE(druga.Polacz(QStringLiteral("127.0.0.1"), portPop3s, kUzytkownik, kHaslo, true, blad));
    EXPECT_EQ(blad.toStdString(), mir::kSkrzynkaZajeta.toStdString()) << Log().constData();
    pierwsza.Zakoncz();
    EXPECT_TRUE(druga.Polacz(QStringLiteral("127.0.0.1"), portPop3s, kUzytkownik, kHaslo, true, blad))
        << blad.toStdString() << Log().constData();
}

// A message cut in the middle of its attachment and one damaged within the base64 alphabet, before a good one,
// as dovecot serves them: the good one is fetched and gone, the two stay, named with their dates. Then, with only
// those two and a good one left, a download file that cannot be written leaves the good one in the mailbox too.
TEST_F(Dovecot, CutAndDamagedMessagesAndAnUnwritableFileStayInTheMailbox)
{
    mir::UstawieniaSieci siec;
    siec.plikCA = cert.cert;
    const QByteArray cala = Wiadomosc("mir_grafik_XYZ_{ucieta}", {Zalacznik("eksport.mirx", Zapieczetowany("A") + Binarne(4))},
                                      "Thu, 12 Mar 2026 10:00:00 +0000");
    const qsizetype poczatek = cala.indexOf("base64\r\n\r\n", cala.indexOf("eksport.mirx")) + 10;
    Dostarcz(QStringLiteral("1000000001.M1P1.test"), cala.first(poczatek + (cala.size() - poczatek) / 2));
    QByteArray zmieniona = Wiadomosc("mir_grafik_XYZ_{zmieniona}", {Zalacznik("eksport.mirx", Zapieczetowany("B"))},
                                     "Fri, 13 Mar 2026 11:00:00 +0000");
    char& litera = zmieniona[zmieniona.indexOf("base64\r\n\r\n", zmieniona.indexOf("eksport.mirx")) + 40];
    litera = litera == 'A' ? 'B' : 'A';
    Dostarcz(QStringLiteral("1000000002.M2P2.test"), zmieniona);
    const QByteArray eksport = Zapieczetowany("C");
    Dostarcz(QStringLiteral("1000000003.M3P3.test"), Wiadomosc("mir_grafik_XYZ_{dobra}", {Zalacznik("eksport.mirx", eksport)},
                                                               "Sat, 14 Mar 2026 12:00:00 +0000"));
    const mir::KontoPOP3 konto{QStringLiteral("127.0.0.1"), QString::number(portPop3s), kUzytkownik, kHaslo, true};
    const QString plik = folder.path() + QStringLiteral("/grafik_eksport.mirx");
    const auto godzina = [](int d, int h) {
        return QDateTime(QDate(2026, 3, d), QTime(h, 0), Qt::UTC).toLocalTime().toString(QStringLiteral("dd-MM-yyyy HH:mm"));
    };
    {
        mir::SkrzynkaPOP3Curl s(siec);
        QString komunikat;
        EXPECT_EQ(mir::PobierzGrafikZeSkrzynki(s, konto, kHasloWymiany, plik, komunikat), mir::WynikPobraniaGrafiku::Pobrano)
            << komunikat.toStdString() << Log().constData();
        EXPECT_TRUE(komunikat.contains(QStringLiteral("- wiadomość z dnia %1: Wiadomość jest niekompletna").arg(godzina(12, 10))))
            << komunikat.toStdString();
        EXPECT_TRUE(komunikat.contains(QStringLiteral("- wiadomość z dnia %1: plik z grafikiem jest uszkodzony").arg(godzina(13, 11))))
            << komunikat.toStdString();
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), eksport);
        EXPECT_EQ(Tematy(), (QStringList{"mir_grafik_XYZ_{ucieta}", "mir_grafik_XYZ_{zmieniona}"})) << Log().constData();
    }

    Dostarcz(QStringLiteral("1000000004.M4P4.test"), Wiadomosc("mir_grafik_XYZ_{dobra}", {Zalacznik("eksport.mirx", eksport)}));
    QFile::remove(plik);
    ASSERT_TRUE(QDir().mkpath(plik));
    mir::SkrzynkaPOP3Curl s(siec);
    QString komunikat;
    EXPECT_EQ(mir::PobierzGrafikZeSkrzynki(s, konto, kHasloWymiany, plik, komunikat), mir::WynikPobraniaGrafiku::Blad);
    EXPECT_TRUE(komunikat.startsWith(QStringLiteral("Nie można zapisać pliku"))) << komunikat.toStdString();
    EXPECT_EQ(Tematy(), (QStringList{"mir_grafik_XYZ_{dobra}", "mir_grafik_XYZ_{ucieta}", "mir_grafik_XYZ_{zmieniona}"}))
        << Log().constData();
}

}  // namespace
