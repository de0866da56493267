// The mailbox's limits against a hostile local POP3 server (wrogi_serwer.py): a message that drips slower and
// faster than the silence rule, stalls, swells past a schedule file's size, holds 5 million parts or nests
// 60,000 deep. Each is refused within its limit (short limits are set here) with its cause in Polish, before
// the message is read whole, holding little memory and writing nothing; "Przerwij" ends the fetch within two
// seconds; a certificate of another host is named.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QProgressDialog>
#include <QtWidgets/QPushButton>

#include <memory>

#include "calendar/WymianaGrafiku.h"
#include "data/net/SiecTestowa.h"
#include "messaging/SkrzynkaPOP3.h"

namespace {

// The process's peak. Under the address sanitizer its shadow and the freed blocks it holds back add several
// hundred megabytes, so the bound there is looser; the ordinary build holds the real one.
#if defined(__SANITIZE_ADDRESS__)
constexpr qint64 kPamiec = 1536LL * 1024 * 1024;
#else
constexpr qint64 kPamiec = 300LL * 1024 * 1024;
#endif
const QString kCisza = QStringLiteral("Serwer przestał przesyłać dane (nic przez 2 s); połączenie przerwano.");

class LimityPOP3 : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        folder = tmp.filePath(QStringLiteral("cel"));
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(testsiec::UtworzCertyfikat(tmp.path(), QStringLiteral("pop3"), cert));
    }

    void Uruchom(const char* tryb, const testsiec::Certyfikat* c = nullptr)
    {
        const testsiec::Certyfikat& k = c ? *c : cert;
        serwer = std::make_unique<testsiec::SerwerPythona>();
        ASSERT_TRUE(serwer->Uruchom(QStringLiteral("wrogi_serwer.py"),
                                    {QStringLiteral("--protokol"), QStringLiteral("pop3"), QStringLiteral("--tryb"),
                                     QString::fromLatin1(tryb), QStringLiteral("--cert"), k.cert, QStringLiteral("--key"),
                                     k.klucz}))
            << serwer->blad().toStdString();
    }

    mir::UstawieniaSieci Siec(int bezczynnosc, int calkowity) const
    {
        mir::UstawieniaSieci u;
        u.plikCA = cert.cert;
        u.limitBezczynnosciSek = bezczynnosc;
        u.limitCalkowitySek = calkowity;
        return u;
    }

    bool Polacz(mir::SkrzynkaPOP3Curl& s, QString& blad)
    {
        return s.Polacz(QStringLiteral("127.0.0.1"), serwer->port(), QStringLiteral("u"), QStringLiteral("h"), true, blad);
    }

    QStringList WFolderze() const
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir tmp;
    QString folder;
    testsiec::Certyfikat cert;
    std::unique_ptr<testsiec::SerwerPythona> serwer;
};

}  // namespace

TEST_F(LimityPOP3, WiadomoscOdrzuconaWLimicie)
{
    struct Przypadek {
        const char* tryb;
        int bezczynnosc, calkowity;
        QString komunikat;
    };
    const QString czesci = QStringLiteral("Wiadomość ma zbyt wiele części (ponad 100) i nie została odczytana.");
    const QString glebokosc =
        QStringLiteral("Wiadomość ma zbyt głęboko zagnieżdżone części (ponad 8 poziomów) i nie została odczytana.");
    const QList<Przypadek> przypadki = {
        {"kapie-wolno", 2, 60, kCisza},
        {"kapie", 30, 3, QStringLiteral("Połączenie trwało dłużej niż dopuszczalne 3 s i zostało przerwane.")},
        {"stoj", 2, 60, kCisza},
        {"duzo", 30, 60, QStringLiteral("Wiadomość jest zbyt duża (ponad 16 MB) i nie została pobrana.")},
        {"czesci", 30, 60, czesci},
        {"zagniezdzenie", 30, 60, glebokosc},
        // Few parts, but nested deeper than an exchange message ever is.
        {"plytko", 30, 60, glebokosc},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.tryb);
        Uruchom(p.tryb);
        mir::SkrzynkaPOP3Curl s(Siec(p.bezczynnosc, p.calkowity));
        QString blad;
        ASSERT_TRUE(Polacz(s, blad)) << blad.toStdString();
        QElapsedTimer zegar;
        zegar.start();
        EXPECT_FALSE(s.ZapiszZalacznik(1, mir::kZalacznikiWymiany, folder + QStringLiteral("/grafik.mirx"), blad));
        EXPECT_LT(zegar.elapsed(), 8000);
        EXPECT_EQ(blad, p.komunikat);
        EXPECT_TRUE(WFolderze().isEmpty()) << WFolderze().join(u' ').toStdString();
        EXPECT_LT(testsiec::SzczytPamieci(), kPamiec);
    }
}

TEST_F(LimityPOP3, PrzerwijKonczyPobieranieWDwieSekundy)
{
    Uruchom("stoj");
    mir::SkrzynkaPOP3Curl s(Siec(60, 600));
    QString blad;
    ASSERT_TRUE(Polacz(s, blad)) << blad.toStdString();
    QElapsedTimer zegar;
    zegar.start();
    qint64 nacisniety = -1;
    QTimer::singleShot(1500, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* okno = qobject_cast<QProgressDialog*>(w); okno && okno->isVisible())
                for (QPushButton* b : okno->findChildren<QPushButton*>())
                    if (b->text() == QLatin1String("Przerwij")) {
                        nacisniety = zegar.elapsed();
                        b->click();
                    }
    });
    EXPECT_FALSE(s.ZapiszZalacznik(1, mir::kZalacznikiWymiany, folder + QStringLiteral("/grafik.mirx"), blad));
    ASSERT_GE(nacisniety, 0) << "the window with Przerwij never showed";
    EXPECT_LT(zegar.elapsed() - nacisniety, 2000);
    EXPECT_EQ(blad, QStringLiteral("Połączenie przerwano na żądanie użytkownika."));
    EXPECT_TRUE(WFolderze().isEmpty());
}

TEST_F(LimityPOP3, CertyfikatInnegoHostaNazwany)
{
    testsiec::Certyfikat inny;
    ASSERT_TRUE(testsiec::UtworzCertyfikat(tmp.path(), QStringLiteral("inny"), inny, QStringLiteral("DNS:inny.example.test")));
    Uruchom("dobrze", &inny);
    mir::UstawieniaSieci u = Siec(10, 20);
    u.plikCA = inny.cert;
    mir::SkrzynkaPOP3Curl s(u);
    QString blad;
    EXPECT_FALSE(Polacz(s, blad));
    EXPECT_EQ(blad, QStringLiteral("Certyfikat serwera wystawiono dla innej nazwy niż „127.0.0.1”."));
}
