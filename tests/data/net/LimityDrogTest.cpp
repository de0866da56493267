// The limits each road of the program hands its transfers, as the program sets them: every road is driven to
// an address where nothing listens (so it fails at once), and the limits its handles were prepared with are
// compared with the table. A limit changed or dropped in the code fails here.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "SiecTestowa.h"
#include "common/WolnyPort.h"
#include "data/net/PobieranieHTTP.h"
#include "data/net/Poczta.h"
#include "data/net/SiecCurl.h"
#include "data/util/UTILStrStrList.h"
#include "ehealth/OknoTestowe.h"
#include "ehealth/SesjaZM.h"
#include "ehealth/eWUS.h"
#include "messaging/BramkaSMS.h"
#include "messaging/SkrzynkaPOP3.h"
#include "shell/Aktualizacja.h"
#include "shell/Globalne.h"
#include "shell/PlikIni.h"
#include "shell/Ustawienia.h"
#include "signing/UnitSignOnTabApi.h"

using namespace mir;

namespace {

// The limits of every handle prepared while it lives.
class Obserwacja {
public:
    // Registers a callback that gets the limits of each prepared handle and stores a copy. The
    // callback holds this object's address, so the object must stay where it is until the
    // destructor takes the callback away.
    Obserwacja()
    {
        siec::UstawObserwatoraPolaczen([this](const char*, const siec::LimityPolaczenia& l) {
            // The lock keeps the list whole if a handle is prepared on one thread while Zabierz
            // empties it on another.
            const std::lock_guard<std::mutex> blokada(m_);
            limity_.push_back(l);
        });
    }
    ~Obserwacja() { siec::UstawObserwatoraPolaczen({}); }
    // Hands over what was collected and leaves the list empty, so the next call returns only the
    // limits of handles prepared since.
    std::vector<siec::LimityPolaczenia> Zabierz()
    {
        const std::lock_guard<std::mutex> blokada(m_);
        return std::exchange(limity_, {});
    }

private:
    std::mutex m_;
    std::vector<siec::LimityPolaczenia> limity_;
};

// The program's globals a road reads, put back afterwards.
struct Globalne {
    // The copies are made when the object is created, so it has to exist before the test changes
    // either global. The destructor restores them even when an ASSERT ends the test early.
    QString plikUstawien = PlikUstawien;
    Ustawienia ust = Ust;
    ~Globalne()
    {
        PlikUstawien = plikUstawien;
        Ust = ust;
    }
};

}  // namespace

// Each road is run for the handles it prepares; its own result is ignored, since the connection is
// bound to fail.
TEST(LimityDrog, KazdaDrogaMaSwojeLimity)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const int port = wspolne::WolnyPort();
    ASSERT_GT(port, 0);
    const QString host = QStringLiteral("127.0.0.1:%1").arg(port);
    const QString https = QStringLiteral("https://") + host + QStringLiteral("/x");

    // The program's settings name the address where nothing listens for the update service and the gateway.
    const Globalne globalne;
    // Has to come before the roads run: the update roads call KontekstProgramu inside their
    // lambdas, when the settings already lead to the temporary file.
    PlikUstawien = tmp.filePath(QStringLiteral("mirovel.ini"));
    ASSERT_TRUE(PlikIni::ZapiszWartoscWPliku(PlikUstawien, QStringLiteral("Aktualizacja"),
                                             QStringLiteral("SerwerAktualizacji"), host));
    ASSERT_TRUE(PlikIni::ZapiszWartoscWPliku(PlikUstawien, QStringLiteral("Aktualizacja"),
                                             QStringLiteral("SerwerPobierania"), host));
    Ust.SMSHost = host;

    // The lambdas refer to host, https, port and tmp by reference, so these must outlive the loop
    // that runs them. A row {10, 30, 1800} means 10 s to connect, 30 s of silence and half an hour
    // for the whole transfer.
    struct Droga {
        const char* opis;
        std::function<void()> przebieg;
        siec::LimityPolaczenia limity;  // connect, silence, whole request (s)
    };
    const QList<Droga> drogi = {
        {"file download",
         [&] { PobierzPlikHTTP(nullptr, https, tmp.filePath(QStringLiteral("plik"))); },
         {10, 30, 1800}},
        {"text GET", [&] { PobierzTekstHTTP(https); }, {10, 30, 30}},
        {"request with header lines", [&] { WyslijHTTP("GET", https, {}); }, {10, 30, 30}},
        {"SMTP message",
         [&] {
             UstawieniaPoczty u;
             u.host = QStringLiteral("127.0.0.1");
             u.port = QString::number(port);
             testsiec::ZapisKomunikatow k;
             // Answers the message's fields by key: no attachments, one address for any key ending
             // in EMAIL, and an empty text for the rest.
             WyslijEmail(u, [](const QString& klucz) {
                 return klucz == QLatin1String("ATTACHMENT_COUNT") ? QStringLiteral("0")
                        : klucz.endsWith(QLatin1String("EMAIL"))  ? QStringLiteral("a@example.pl")
                                                                  : QString();
             }, &k);
         },
         {10, 30, 300}},
        {"POP3 mailbox",
         [&] {
             SkrzynkaPOP3Curl s;
             QString blad;
             s.Polacz(QStringLiteral("127.0.0.1"), port, QStringLiteral("u"), QStringLiteral("h"), false, blad);
         },
         {10, 30, 120}},
        {"update version query",
         [&] {
             const KontekstAktualizacji k = KontekstProgramu();
             ZapytajSerwis(k, AdresZapytania(k));
         },
         {10, 30, 15}},
        {"update package",
         [&] {
             KontekstAktualizacji k = KontekstProgramu();
             testsiec::ZapisKomunikatow kom;
             TPortableAdmin admin;
             // Places the package in the temporary folder. The context holds plain pointers to kom
             // and admin, so both must live until PobierzAktualizacje returns.
             admin.PlikAktualizacji = tmp.filePath(QStringLiteral("mirovel.update"));
             k.Przenosny = true;
             k.Komunikaty = &kom;
             k.Admin = &admin;
             PobierzAktualizacje(k);
         },
         {10, 30, 1800}},
        {"SMS gateway",
         [&] {
             QString blad;
             int liczba = 0;
             double punkty = 0;
             BramkaSMS(UstawieniaBramkiZProgramu()).PobierzSaldoSMS(QStringLiteral("u"), QStringLiteral("h"), blad,
                                                                    liczba, punkty);
         },
         {10, 30, 30}},
        {"signing service",
         [&] {
             testsiec::ZapisKomunikatow kom;
             TFormSignTab podpis(&kom);
             podpis.UstawSerwer(host, QStringLiteral("id"), QStringLiteral("sekret"));
             UTILStrStrList lista;
             podpis.PobierzUrzadzenia(lista);
         },
         {10, 30, 60}},
        {"eWUŚ",
         [&] {
             eWUS e;
             // These callbacks stand in for the program around the login: the settings, a fixed
             // one-time code and a silent display. They and the login data must be set before
             // Zaloguj.
             e.Konfiguracja = [&] {
                 KonfiguracjaEWUS k;
                 k.Serwer = host;
                 k.SerwerNS = QStringLiteral("127.0.0.1");
                 k.Folder = tmp.path();
                 return k;
             };
             e.PodajKodTOTP = [](QString& kod) {
                 kod = QStringLiteral("123456");
                 return true;
             };
             e.Pokaz = [](const QString&) {};
             DaneLogowaniaEWUS d;
             d.Login = QStringLiteral("u");
             d.Haslo = QStringLiteral("h");
             d.Domena = QStringLiteral("07");
             e.UstawDaneLogowania(d);
             e.UstawPlatforme(false, false);
             e.Zaloguj();
         },
         {10, 30, 30}},
    };
    // Created after the table, whose lambdas have not run yet, so the first road starts with an
    // empty list.
    Obserwacja obserwacja;
    for (const Droga& d : drogi) {
        SCOPED_TRACE(d.opis);
        d.przebieg();
        const std::vector<siec::LimityPolaczenia> limity = obserwacja.Zabierz();
        // With no limits collected the loop below would check nothing and the road would pass
        // unnoticed.
        ASSERT_FALSE(limity.empty()) << "no transfer was prepared";
        // A road may prepare several handles, and each must carry the limits of its row.
        for (const siec::LimityPolaczenia& l : limity) {
            EXPECT_EQ(l.polaczenie, d.limity.polaczenie);
            EXPECT_EQ(l.bezczynnosc, d.limity.bezczynnosc);
            EXPECT_EQ(l.calkowity, d.limity.calkowity);
        }
    }

    // The platform session prepares its handles from its own settings.
    p1::OknoTestowe okno;
    // No transfer is run here; the limits are worked out from the session's Siec. They differ from
    // the table: 60 s to connect, 60 s of silence and an hour in all.
    const SesjaZM sesja(okno);
    const siec::LimityPolaczenia p1 = siec::Limity(sesja.Siec);
    EXPECT_EQ(p1.polaczenie, 60);
    EXPECT_EQ(p1.bezczynnosc, 60);
    EXPECT_EQ(p1.calkowity, 3600);
}
