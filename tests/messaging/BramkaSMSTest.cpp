// The SMS gateway client against a local HTTPS stand-in of the gateway (fake_sms.py): the server decodes
// every query with Python's urllib.parse and records it, so what the client sends is read by code we did
// not write.
#include "shell/Ustawienia.h"
#include "shell/PolaUstawien.h"
#include "SerwerBramki.h"
#include "data/net/PrzebiegSieci.h"
#include "common/WolnyPort.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QProgressDialog>
#include <QtWidgets/QPushButton>

using namespace bramka;

TEST_F(Bramka, QueryKeepsTheGatewaysOrderAndKeys)
{
    const QString md5 = Md5(kHaslo);
    QString blad, id;
    // A named sender and a scheduled moment, Polish letters folded.
    ASSERT_EQ(Klient().WyslijSMS(QStringLiteral("gabinet"), md5, QStringLiteral("600123456"), QStringLiteral("Gabinet"),
                                 false, QStringLiteral("Wizyta: 10:30, pok. 5 & 6?"), blad, id,
                                 QStringLiteral("1767225600")),
              0)
        << blad.toStdString();
    EXPECT_EQ(id, "123456");
    // An economy message: no sender even when one is named; without folding no "normalize".
    EXPECT_EQ(Klient(false).WyslijSMS(QStringLiteral("gabinet"), md5, QStringLiteral("600123456"),
                                      QStringLiteral("Gabinet"), true, QStringLiteral("x"), blad, id, QString()),
              0);
    // eco off with an empty sender is an economy message too.
    EXPECT_EQ(Klient().WyslijSMS(QStringLiteral("gabinet"), md5, QStringLiteral("48600123456"), QString(), false,
                                 QStringLiteral("x"), blad, id, QString()),
              0);

    const QList<QJsonObject> z = Zadania();
    ASSERT_EQ(z.size(), 3);
    for (const QJsonObject& o : z) {
        EXPECT_EQ(o.value("sciezka").toString(), "/sms.do");
        EXPECT_TRUE(o.value("uwagi").toArray().isEmpty()) << QJsonDocument(o).toJson().toStdString();
    }
    EXPECT_EQ(z[0].value("zapytanie").toString(),
              QStringLiteral("username=gabinet&password=") + md5 +
                  QStringLiteral("&to=600123456&date=1767225600&encoding=utf-8&normalize=1&eco=0&from=Gabinet"
                                 "&message=Wizyta%3A%2010%3A30%2C%20pok.%205%20%26%206%3F"));
    EXPECT_EQ(Wartosc(z[0], "message"), "Wizyta: 10:30, pok. 5 & 6?");
    EXPECT_EQ(Klucze(z[1]), (QStringList{"username", "password", "to", "encoding", "eco", "message"}));
    EXPECT_EQ(Wartosc(z[1], "eco"), "1");
    EXPECT_EQ(Klucze(z[2]), (QStringList{"username", "password", "to", "encoding", "normalize", "eco", "message"}));
    EXPECT_EQ(Surowa(z[2], QStringLiteral("eco")), "1");
    EXPECT_FALSE(z[2].value("zapytanie").toString().contains(QStringLiteral("&from=")));
}

TEST_F(Bramka, MessageReachesTheGatewayAsTyped)
{
    struct Wiersz {
        QString tresc;
        bool ogonki;
        QString wyslane;    // the raw value in the query
        QString odczytane;  // as urllib.parse reads it
    };
    const Wiersz wiersze[] = {
        {"Wizyta: 10:30, pok. 5 & 6?", true, "Wizyta%3A%2010%3A30%2C%20pok.%205%20%26%206%3F",
         "Wizyta: 10:30, pok. 5 & 6?"},
        // The "%" of a code the table wrote is not encoded again.
        {"50% zniżki", true, "50%25%20znizki", "50% znizki"},
        {"50% zniżki", false, "50%25%20zni%C5%BCki", "50% zniżki"},
        {"Jutro\r\no 10\nlub\r11", true, "Jutro%20o%2010%20lub%2011", "Jutro o 10 lub 11"},
        {"%41+1=2", true, "%2541%2B1%3D2", "%41+1=2"},
        {"ĄĆĘŁŃÓŚŹŻąćęłńóśźż", true, "ACELNOSZZacelnoszz", "ACELNOSZZacelnoszz"},
        // Characters the table leaves alone are encoded all the same, so none breaks the address.
        {"\"<>{}|\\^`\t", false, "%22%3C%3E%7B%7D%7C%5C%5E%60%09", "\"<>{}|\\^`\t"},
        {"é Ż", false, "%C3%A9%20%C5%BB", "é Ż"},
        {"a-b_c.d~e", false, "a-b_c.d~e", "a-b_c.d~e"},
    };
    for (const Wiersz& w : wiersze) {
        SCOPED_TRACE(w.tresc.toStdString());
        EXPECT_EQ(BramkaSMS::KodujURL(w.tresc, w.ogonki), w.wyslane);
        QString blad, id;
        ASSERT_EQ(Wyslij(Klient(w.ogonki), w.tresc, blad, id), 0) << blad.toStdString();
        const QJsonObject z = Zadania().last();
        EXPECT_EQ(Surowa(z, QStringLiteral("message")), w.wyslane);
        EXPECT_EQ(Wartosc(z, "message"), w.odczytane);
    }
    // A sender name goes through the same encoding.
    QString blad, id;
    ASSERT_EQ(Klient().WyslijSMS(QStringLiteral("gabinet"), Md5(kHaslo), QStringLiteral("600123456"),
                                 QStringLiteral("Gab&inet Żak"), false, QStringLiteral("x"), blad, id, QString()),
              0);
    EXPECT_EQ(Wartosc(Zadania().last(), "from"), "Gab&inet Zak");
}

TEST_F(Bramka, UserNameWithAmpersandIsOneValue)
{
    QString blad, id;
    ASSERT_EQ(Wyslij(Klient(), QStringLiteral("x"), blad, id, QStringLiteral("dr&nowak")), 0) << blad.toStdString();
    const QJsonObject z = Zadania().last();
    EXPECT_EQ(Wartosc(z, "username"), "dr&nowak");
    EXPECT_EQ(Klucze(z).first(), "username");
    EXPECT_FALSE(Klucze(z).contains("nowak"));
}

TEST_F(Bramka, SendAnswersAndErrors)
{
    struct Wiersz {
        const char* tryb;
        QString haslo;
        QString numerTel;
        int wynik;
        QString blad;
    };
    const QString zla = QStringLiteral("Błędna odpowiedź z serwisu ") + Host() + QLatin1Char('!');
    const QString nieWiadomo = QStringLiteral("Nie wiadomo, czy wiadomość SMS została wysłana: ");
    const Wiersz wiersze[] = {
        {"", Md5(kHaslo), "600123456", 0, ""},
        {"", QString(), "600123456", -1, "Niepoprawne lub brak danych autoryzacji [Błąd: 101]"},
        {"", Md5(QStringLiteral("inne")), "600123456", -1, "Nieprawidłowy login lub hasło [Błąd: 102]"},
        {"", Md5(kHaslo), "60012345", -1, "Nieprawidłowy numer odbiorcy [Błąd: 13]"},
        {"103", Md5(kHaslo), "600123456", -1,
         "Brak punków dla tego użytkownika. Należy zakupić kolejną paczkę SMS-ów. [Błąd: 103]"},
        {"999", Md5(kHaslo), "600123456", -1, "Wewnętrzny błąd systemu (prosimy spróbować później) [Błąd: 999]"},
        // The gateway took the request and its answer says nothing, or never came: nobody knows whether it sent it.
        {"pusta", Md5(kHaslo), "600123456", BramkaSMS::kSMSNieznany,
         nieWiadomo + QStringLiteral("odpowiedź bramki ") + Host() + QStringLiteral(" jest nieczytelna (pusta).")},
        {"zerwij", Md5(kHaslo), "600123456", BramkaSMS::kSMSNieznany,
         nieWiadomo + QStringLiteral("zlecenie wysłano do bramki ") + Host() +
             QStringLiteral(", ale jej odpowiedź nie nadeszła.\r\nSerwer 127.0.0.1 zamknął połączenie bez odpowiedzi.")},
        // An "OK" without the id of the message made, or a page that is no answer of the gateway (a maintenance
        // page), says nothing of the message; nor does an answer over the size any answer of the gateway has.
        {"ok", Md5(kHaslo), "600123456", BramkaSMS::kSMSNieznany,
         nieWiadomo + QStringLiteral("odpowiedź bramki ") + Host() + QStringLiteral(" jest nieczytelna: OK")},
        {"ok-pusty", Md5(kHaslo), "600123456", BramkaSMS::kSMSNieznany,
         nieWiadomo + QStringLiteral("odpowiedź bramki ") + Host() + QStringLiteral(" jest nieczytelna: OK:")},
        {"html", Md5(kHaslo), "600123456", BramkaSMS::kSMSNieznany,
         nieWiadomo + QStringLiteral("odpowiedź bramki ") + Host() +
             QStringLiteral(" jest nieczytelna: <html><body><h1>Przerwa techniczna</h1></body></html>")},
        {"duza", Md5(kHaslo), "600123456", BramkaSMS::kSMSNieznany,
         nieWiadomo + QStringLiteral("zlecenie wysłano do bramki ") + Host() +
             QStringLiteral(", ale jej odpowiedź nie nadeszła.\r\n") + mir::siec::KomunikatRozmiaru(4 * 1024 * 1024)},
        // A refusal by the web server is a message not sent; its failure is not known to be one.
        {"http400", Md5(kHaslo), "600123456", -1, zla + QStringLiteral("\r\n")},
        {"http403", Md5(kHaslo), "600123456", -1, zla + QStringLiteral("\r\n")},
        {"http503", Md5(kHaslo), "600123456", BramkaSMS::kSMSNieznany,
         nieWiadomo + QStringLiteral("zlecenie wysłano do bramki ") + Host() + QStringLiteral(", ale jej odpowiedź nie nadeszła.\r\n")},
    };
    for (const Wiersz& w : wiersze) {
        SCOPED_TRACE(std::string(w.tryb) + " " + w.haslo.toStdString() + " " + w.numerTel.toStdString());
        Tryb(QString::fromLatin1(w.tryb));
        QString blad, id = QStringLiteral("bez zmian");
        EXPECT_EQ(Wyslij(Klient(), QStringLiteral("Przypomnienie"), blad, id, QStringLiteral("gabinet"), w.haslo,
                         w.numerTel),
                  w.wynik);
        // An HTTP status names its cause after the program's words.
        if (QByteArray(w.tryb).startsWith("http"))
            EXPECT_TRUE(blad.startsWith(w.blad) && blad.size() > w.blad.size()) << blad.toStdString();
        else
            EXPECT_EQ(blad, w.blad);
        EXPECT_EQ(id, w.wynik == 0 ? QStringLiteral("123456") : QStringLiteral("bez zmian"));
    }
    EXPECT_EQ(Zadania().size(), std::size(wiersze));
}

// A redirect is no answer about the message: the server it leads to decides. One that takes the request and drops
// the connection leaves the outcome unknown, and the request reaches it once (a connection kept from the redirect
// and found closed is no reason to send it again).
TEST_F(Bramka, AfterARedirectTheFinalServerDecidesAndGetsTheRequestOnce)
{
    Tryb(QStringLiteral("przekieruj-zerwij"));
    QString blad, id = QStringLiteral("bez zmian");
    EXPECT_EQ(Wyslij(Klient(), QStringLiteral("Przypomnienie"), blad, id), BramkaSMS::kSMSNieznany);
    EXPECT_TRUE(blad.startsWith(QStringLiteral("Nie wiadomo, czy wiadomość SMS została wysłana: zlecenie wysłano do "
                                               "bramki ") + Host()))
        << blad.toStdString();
    EXPECT_EQ(id, QStringLiteral("bez zmian"));
    int koncowe = 0;
    for (const QJsonObject& z : Zadania())
        koncowe += z.value(QStringLiteral("sciezka")).toString() == QLatin1String("/sms2.do") ? 1 : 0;
    EXPECT_EQ(koncowe, 1);
}

TEST_F(Bramka, NoRequestWithoutAProperHostOrATrustedCertificate)
{
    struct Wiersz {
        QString host;
        QString blad;
    };
    const QString h = Host();
    // Each refusal names the field, and why (the entry's form is the settings' own test).
    const auto zly = [](const QString& wpis) {
        return mir::CzytajWpisHosta(wpis, QStringLiteral("adresu bramki SMS"), mir::KartaSMS, mir::PoleBramkiSMS).blad;
    };
    const Wiersz wiersze[] = {
        {"", QStringLiteral("Nie ustawiono adresu bramki SMS. ")
                 + mir::MiejsceUstawienia(mir::KartaSMS, mir::PoleBramkiSMS)},
        {"http://" + h, zly("http://" + h)},
        {"ftp://" + h, zly("ftp://" + h)},
        {h + "/api", zly(h + "/api")},
        {"ja@" + h, zly("ja@" + h)},
        {"127.0.0.1 :" + QString::number(serwer.port()), zly("127.0.0.1 :" + QString::number(serwer.port()))},
        {h + "?x=1", zly(h + "?x=1")},
    };
    for (const Wiersz& w : wiersze) {
        SCOPED_TRACE(w.host.toStdString());
        mir::UstawieniaBramkiSMS u;
        u.host = w.host;
        u.siec.plikCA = cert->cert;
        const BramkaSMS b(u);
        QString blad, id;
        EXPECT_EQ(Wyslij(b, QStringLiteral("x"), blad, id), -1);
        EXPECT_EQ(blad, w.blad);
        QStringList lista;
        blad.clear();
        EXPECT_FALSE(b.PobierzNadawcowSMS(QStringLiteral("gabinet"), Md5(kHaslo), lista, blad));
        EXPECT_EQ(blad, w.blad);
        int liczba = 0;
        double punkty = 0;
        blad.clear();
        EXPECT_EQ(b.PobierzSaldoSMS(QStringLiteral("gabinet"), Md5(kHaslo), blad, liczba, punkty), -1);
        EXPECT_EQ(blad, w.blad);
        EXPECT_TRUE(blad.contains(mir::PoleBramkiSMS)) << blad.toStdString();
    }
    // A gateway whose certificate nobody trusts gets no request either: the handshake fails first.
    mir::UstawieniaBramkiSMS u;
    u.host = h;
    QString blad, id;
    EXPECT_EQ(Wyslij(BramkaSMS(u), QStringLiteral("x"), blad, id), -1);
    EXPECT_TRUE(blad.startsWith(QStringLiteral("Błędna odpowiedź z serwisu ") + h +
                                QStringLiteral("!\r\nCertyfikat serwera nie jest zaufany")))
        << blad.toStdString();
    EXPECT_TRUE(Zadania().isEmpty());
}

// The gateway's https address, as its account page shows it, reaches the gateway at its host.
TEST_F(Bramka, AdresHttpsBramkiTrafiaDoJejHosta)
{
    for (const QString& wpis : {QStringLiteral("https://") + Host(), QStringLiteral(" https://") + Host() + "/ "}) {
        SCOPED_TRACE(wpis.toStdString());
        mir::UstawieniaBramkiSMS u;
        u.host = wpis;
        u.siec.plikCA = cert->cert;
        const BramkaSMS b(u);
        EXPECT_TRUE(b.BladAdresu().isEmpty()) << b.BladAdresu().toStdString();
        QString blad;
        int liczba = -1;
        double punkty = -1;
        EXPECT_EQ(b.PobierzSaldoSMS(QStringLiteral("gabinet"), Md5(kHaslo), blad, liczba, punkty), 0) << blad.toStdString();
        EXPECT_EQ(liczba, 176);
    }
    EXPECT_EQ(Zadania().size(), 2);
}

TEST_F(Bramka, SenderNames)
{
    const QString md5 = Md5(kHaslo);
    QStringList lista{QStringLiteral("stara lista")};
    QString blad;
    ASSERT_TRUE(Klient().PobierzNadawcowSMS(QStringLiteral("gabinet"), md5, lista, blad)) << blad.toStdString();
    // Inactive names and the economy entry are left out; a quoted name keeps its ":" and its quotes.
    EXPECT_EQ(lista, (QStringList{QStringLiteral("Firma"), QStringLiteral("Gabinet: dr \"Nowak\"")}));
    EXPECT_EQ(Zadania().last().value("zapytanie").toString(),
              QStringLiteral("username=gabinet&password=") + md5 + QStringLiteral("&list=1&with_nat_names=1"));
    EXPECT_EQ(Zadania().last().value("sciezka").toString(), "/sender.do");

    struct Wiersz {
        const char* tryb;
        QString blad;
    };
    const Wiersz bledy[] = {
        {"blad", "Nie można pobrać informacji o koncie! Błąd: Niepoprawne lub brak danych autoryzacji [Błąd: 101]"},
        {"pusta", "Nie można pobrać informacji o koncie!"},
        {"zerwij", QStringLiteral("Nie można pobrać informacji o koncie!") + QStringLiteral("\r\nSerwer 127.0.0.1 zamknął połączenie bez odpowiedzi.")},
    };
    for (const Wiersz& w : bledy) {
        SCOPED_TRACE(w.tryb);
        Tryb(QString::fromLatin1(w.tryb));
        lista = QStringList{QStringLiteral("stara lista")};
        blad.clear();
        EXPECT_FALSE(Klient().PobierzNadawcowSMS(QStringLiteral("gabinet"), md5, lista, blad));
        EXPECT_EQ(blad, w.blad);
        EXPECT_TRUE(lista.isEmpty());
    }
}

TEST_F(Bramka, Balance)
{
    const QString md5 = Md5(kHaslo);
    struct Wiersz {
        const char* tryb;
        int wynik;
        double punkty;
        int liczba;
        QString blad;
    };
    // An unreadable number leaves the values as they were (-1, -1) and is still no failure.
    const Wiersz wiersze[] = {
        {"", 0, 12.35, 176, ""},
        {"przecinek", 0, 12.35, 176, ""},
        {"nieczytelne", 0, -1, -1, ""},
        {"blad", -1, -1, -1, "Nie można pobrać informacji o koncie! Błąd: Nieprawidłowy login lub hasło [Błąd: 102]"},
        {"pusta", -1, -1, -1, "Nie można pobrać informacji o koncie!"},
    };
    for (const Wiersz& w : wiersze) {
        SCOPED_TRACE(w.tryb);
        Tryb(QString::fromLatin1(w.tryb));
        QString blad;
        int liczba = -1;
        double punkty = -1;
        EXPECT_EQ(Klient().PobierzSaldoSMS(QStringLiteral("gabinet"), md5, blad, liczba, punkty), w.wynik);
        EXPECT_DOUBLE_EQ(punkty, w.punkty);
        EXPECT_EQ(liczba, w.liczba);
        EXPECT_EQ(blad, w.blad);
    }
    EXPECT_EQ(Zadania().first().value("sciezka").toString(), "/user.do");
    EXPECT_EQ(Zadania().first().value("zapytanie").toString(),
              QStringLiteral("username=gabinet&password=") + md5 + QStringLiteral("&credits=1&details=1"));
}

TEST(BramkaTekst, AnswerSplitting)
{
    struct Wiersz {
        QString odpowiedz;
        char separator;
        QStringList pozycje;
    };
    const Wiersz wiersze[] = {
        {"OK:123456:0.165", ':', {"OK", "123456", "0.165"}},
        {"ERROR:102", ':', {"ERROR", "102"}},
        {"ERROR:102", ';', {"ERROR:102"}},
        {"Points: 12.35;176;0.07", ';', {"Points:", "12.35", "176", "0.07"}},
        {"", ':', {}},
        {" \r\n\t", ':', {}},
        {"  OK : 7 \r\n", ':', {"OK", "7"}},
        {"a:", ':', {"a", ""}},
        {"a: ", ':', {"a"}},
        {"a::b", ':', {"a", "", "b"}},
        {"\"Gabinet: dr \"\"Nowak\"\"\":x", ':', {"Gabinet: dr \"Nowak\"", "x"}},
        {"\"bez końca", ':', {"bez końca"}},
        {"a b", ':', {"a", "b"}},
    };
    for (const Wiersz& w : wiersze)
        EXPECT_EQ(mir::PodzielOdpowiedzSMS(w.odpowiedz, QLatin1Char(w.separator)), w.pozycje)
            << w.odpowiedz.toStdString();
}

TEST(BramkaTekst, ErrorTextsAndNumbers)
{
    EXPECT_EQ(BramkaSMS::OpisBleduSMS(QStringLiteral("102")), "Nieprawidłowy login lub hasło [Błąd: 102]");
    // The code is looked up trimmed and shown as it came.
    EXPECT_EQ(BramkaSMS::OpisBleduSMS(QStringLiteral(" 14 ")), "Nieprawidłowe pole nadawcy [Błąd:  14 ]");
    EXPECT_EQ(BramkaSMS::OpisBleduSMS(QStringLiteral("42")), "Nie można wysłać wiadomości SMS! [Błąd: 42]");
    EXPECT_EQ(BramkaSMS::OpisBleduSMS(QString()), "Nie można wysłać wiadomości SMS! [Błąd: ]");

    const std::pair<const char*, const char*> numery[] = {
        {"+48 600-123-456", "48600123456"}, {"600123456", "600123456"}, {"6001234567", ""},
        {"22 123 45 67", "221234567"},  // landlines pass this check
        {"60012345a", ""}, {"$12345678", ""}, {"600 123 45", ""}, {"", ""},
    };
    for (const auto& [numer, wynik] : numery)
        EXPECT_EQ(BramkaSMS::NumerSMS(QString::fromUtf8(numer)), QString::fromUtf8(wynik)) << numer;
}

namespace {

// Presses "Przerwij" of the transfer's window once it shows, `poMs` after the start.
void NacisnijPrzerwij(int poMs, bool& nacisniety)
{
    QTimer::singleShot(poMs, [&nacisniety] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* okno = qobject_cast<QProgressDialog*>(w);
            if (okno && okno->objectName() == QLatin1String("OknoTransferu") && okno->isVisible())
                for (QPushButton* b : okno->findChildren<QPushButton*>())
                    if (b->text() == QLatin1String("Przerwij")) {
                        nacisniety = true;
                        b->click();
                    }
        }
    });
}

}  // namespace

// A request that brings no answer says why, after the program's own words, on each of the three requests.
TEST_F(Bramka, FailuresNameTheirCause)
{
    const int pusty = wspolne::WolnyPort();
    ASSERT_GT(pusty, 0);
    struct Wiersz {
        const char* opis;
        const char* tryb;
        bool zaufany;       // the test authority trusted
        int bezczynnosc;    // the silence limit; 0: the program's
        bool przerwij;      // "Przerwij" pressed
        bool nikt;          // nothing listens at the address
        QString przyczyna;  // the cause, or the start of it
        bool wyszlo;        // the send request left: its outcome is unknown
    };
    const Wiersz wiersze[] = {
        {"untrusted certificate", "", false, 0, false, false, QStringLiteral("Certyfikat serwera nie jest zaufany"),
         false},
        {"time-out", "milcz", true, 2, false, false,
         QStringLiteral("Serwer przestał przesyłać dane (nic przez 2 s); połączenie przerwano."), true},
        {"nothing listening", "", true, 0, false, true,
         QStringLiteral("Nie można połączyć się z serwerem 127.0.0.1: serwer jest nieosiągalny lub nie przyjmuje "
                        "połączeń."),
         false},
        {"redirect to http", "przekieruj", true, 0, false, false,
         QStringLiteral("Serwer 127.0.0.1 przekierował połączenie szyfrowane na adres bez szyfrowania (http); "
                        "przekierowania nie wykonano."),
         false},
        {"Przerwij", "milcz", true, 0, true, false, QStringLiteral("Połączenie przerwano na żądanie użytkownika."), true},
        {"closed unanswered", "zerwij", true, 0, false, false,
         QStringLiteral("Serwer 127.0.0.1 zamknął połączenie bez odpowiedzi."), true},
    };
    for (const Wiersz& w : wiersze) {
        SCOPED_TRACE(w.opis);
        Tryb(QString::fromLatin1(w.tryb));
        mir::UstawieniaBramkiSMS u;
        u.host = w.nikt ? QStringLiteral("127.0.0.1:%1").arg(pusty) : Host();
        if (w.zaufany)
            u.siec.plikCA = cert->cert;
        if (w.bezczynnosc > 0)
            u.siec.limitBezczynnosciSek = w.bezczynnosc;
        const BramkaSMS b(u);
        const QString md5 = Md5(kHaslo);
        const auto sprawdz = [&](const QString& prowadzacy, const QString& blad) {
            EXPECT_TRUE(blad.startsWith(prowadzacy + QStringLiteral("\r\n") + w.przyczyna)) << blad.toStdString();
        };
        bool nacisniety = false;
        QString blad, id;
        if (w.przerwij)
            NacisnijPrzerwij(1500, nacisniety);
        EXPECT_EQ(Wyslij(b, QStringLiteral("x"), blad, id), w.wyszlo ? BramkaSMS::kSMSNieznany : -1);
        sprawdz(w.wyszlo ? QStringLiteral("Nie wiadomo, czy wiadomość SMS została wysłana: zlecenie wysłano do bramki ") +
                               u.host + QStringLiteral(", ale jej odpowiedź nie nadeszła.")
                         : QStringLiteral("Błędna odpowiedź z serwisu ") + u.host + QLatin1Char('!'),
                blad);
        QStringList lista;
        if (w.przerwij)
            NacisnijPrzerwij(1500, nacisniety);
        EXPECT_FALSE(b.PobierzNadawcowSMS(QStringLiteral("gabinet"), md5, lista, blad));
        sprawdz(QStringLiteral("Nie można pobrać informacji o koncie!"), blad);
        int liczba = 0;
        double punkty = 0;
        if (w.przerwij)
            NacisnijPrzerwij(1500, nacisniety);
        EXPECT_EQ(b.PobierzSaldoSMS(QStringLiteral("gabinet"), md5, blad, liczba, punkty), -1);
        sprawdz(QStringLiteral("Nie można pobrać informacji o koncie!"), blad);
        EXPECT_EQ(nacisniety, w.przerwij);
    }
}

// A gateway's error code of any length shows only its start.
TEST_F(Bramka, LongErrorCodeShowsItsStart)
{
    Tryb(QStringLiteral("dlugi"));
    QString blad, id;
    EXPECT_EQ(Wyslij(Klient(), QStringLiteral("x"), blad, id), -1);
    EXPECT_TRUE(blad.startsWith(QStringLiteral("Nie można wysłać wiadomości SMS! [Błąd: 777"))) << blad.left(200).toStdString();
    EXPECT_LT(blad.size(), 5000);
    QStringList lista;
    EXPECT_FALSE(Klient().PobierzNadawcowSMS(QStringLiteral("gabinet"), Md5(kHaslo), lista, blad));
    EXPECT_LT(blad.size(), 5000);
}
