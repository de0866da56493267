// The reminders' SMTP session against a local aiosmtpd (STARTTLS and AUTH required, a test authority):
// its log of sessions shows one connection for a run, the first session ended before a second opens, a
// refused recipient that does not end the run, a server that ends the session, and the received mail read
// with Python's email package.
#include "common/WolnyPort.h"
#include "common/ZapisKomunikatow.h"
#include "data/net/SiecTestowa.h"
#include "messaging/SesjaSMTP.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>

#include <map>

namespace {

const QString kLogin = QStringLiteral("lekarz");
// The password holds a letter outside ASCII, so the log-in works only when the client and the
// server turn it into the same bytes.
const QString kHaslo = QStringLiteral("tajne-hasło");

// Nothing starts by itself: a test calls Uruchom first, which makes the certificate, starts the
// server and fills `u`, the settings a session connects with. `tmp` is declared before `serwer`
// and so is destroyed after it: the folder outlives the server that writes into it.
class SesjaSMTP : public ::testing::Test {
protected:
    // Returns void because the ASSERT macros leave the function they stand in with a plain return.
    // `dodatkowe` goes after the fixed options, so a test adds one fault, such as a refused
    // address, to an otherwise ordinary server.
    void Uruchom(const QStringList& dodatkowe = {})
    {
        ASSERT_TRUE(tmp.isValid());
        skrzynka = tmp.filePath(QStringLiteral("skrzynka"));
        QDir().mkpath(skrzynka);
        ASSERT_TRUE(testsiec::UtworzCertyfikat(tmp.path(), QStringLiteral("smtp"), cert));
        ASSERT_TRUE(serwer.Uruchom(QStringLiteral(MIR_TESTS_DIR "/data/net/fixtures/smtp_serwer.py"),
                                   QStringList{"--tryb", "starttls", "--cert", cert.cert, "--key", cert.klucz,
                                               "--katalog", skrzynka, "--login", kLogin, "--haslo", kHaslo} +
                                       dodatkowe))
            << serwer.blad().toStdString();
        // The port is read from the running server, so the settings are filled last. Naming the
        // new certificate as the CA file is what lets the session accept this server.
        u.host = QStringLiteral("127.0.0.1");
        u.port = QString::number(serwer.port());
        u.uzytkownik = kLogin;
        u.haslo = kHaslo;
        u.siec.plikCA = cert.cert;
    }
    // The returned function reads `parametry` through `this` when it is called and holds no copy.
    // A second call to Wiadomosc changes what an earlier result returns, so a test sends one
    // message before it builds the next.
    mir::ParametryEmail Wiadomosc(const QString& do_, const QString& temat, const QString& tresc)
    {
        parametry = {{QStringLiteral("FROM_NAME"), QStringLiteral("Gabinet Łąka")},
                     {QStringLiteral("FROM_EMAIL"), QStringLiteral("gabinet@example.pl")},
                     {QStringLiteral("TO_EMAIL"), do_},
                     {QStringLiteral("SUBJECT"), temat},
                     {QStringLiteral("BODY"), tresc},
                     {QStringLiteral("BODY_HTML"), mir::HtmlWiadomosci(tresc)},
                     {QStringLiteral("ATTACHMENT_COUNT"), QStringLiteral("0")}};
        // An unknown key gives an empty string, the same as a key with an empty value; at() would
        // throw, so count() is asked first.
        return [this](const QString& k) { return parametry.count(k) ? parametry.at(k) : QString(); };
    }
    QStringList Sesje(int koniec) { return testsiec::SesjeSMTP(skrzynka, koniec); }
    int Wiadomosci() { return QDir(skrzynka).entryList({QStringLiteral("*.eml")}, QDir::Files).size(); }

    QTemporaryDir tmp;
    QString skrzynka;
    testsiec::Certyfikat cert;
    testsiec::SerwerPythona serwer;
    mir::UstawieniaPoczty u;
    std::map<QString, QString> parametry;
    wspolne::ZapisKomunikatow k;
};

// Wyslij has three outcomes here: 1 for a message taken, -2 for one refused while the run may go
// on, -1 for no session. Messages a and b are taken, the refused address gives -2, and c comes
// after Zamknij.
TEST_F(SesjaSMTP, JednoPolaczenieNaCalyPrzebiegIOdmowaOdbiorcy)
{
    Uruchom({QStringLiteral("--odrzuc"), QStringLiteral("brak@example.pl")});
    mir::SesjaSMTP s;
    ASSERT_EQ(s.Polacz(u, &k), 1) << s.Blad().toStdString();
    EXPECT_EQ(s.Wyslij(Wiadomosc(QStringLiteral("a@example.pl"), QStringLiteral("Wizyta 11-03-2026"),
                                 QStringLiteral("Wizyta jutro\r\nGodz. <10:00> & więcej")),
                       &k),
              1)
        << s.Blad().toStdString();
    EXPECT_EQ(s.Wyslij(Wiadomosc(QStringLiteral("brak@example.pl"), QStringLiteral("x"), QStringLiteral("y")), &k), -2);
    EXPECT_FALSE(s.Blad().isEmpty());
    EXPECT_EQ(s.Wyslij(Wiadomosc(QStringLiteral("b@example.pl"), QStringLiteral("x"), QStringLiteral("y")), &k), 1)
        << s.Blad().toStdString();
    s.Zamknij();
    // After Zamknij a send does not connect by itself: the two sessions counted below are the ones
    // before and after the refused recipient.
    EXPECT_EQ(s.Wyslij(Wiadomosc(QStringLiteral("c@example.pl"), QStringLiteral("x"), QStringLiteral("y")), &k), -1);
    // libcurl gives up a connection after a refused transfer; the next message opens one again.
    EXPECT_EQ(Sesje(2).filter(QStringLiteral("start")).size(), 2);
    EXPECT_EQ(Wiadomosci(), 2);
    // The refusal is told through the return value and Blad; nothing is shown to the user in the
    // middle of a run.
    EXPECT_TRUE(k.pokazane.isEmpty()) << k.pokazane.join(u'|').toStdString();

    // The first message as Python reads it: the HTML alternative escaped, line breaks as <br>.
    const testsiec::Wynik odczyt = testsiec::Uruchom(
        QString::fromLatin1(testsiec::kPython), {QStringLiteral("-c"), QStringLiteral("import email,email.policy,json,sys\n"
                       "m=email.message_from_binary_file(open(sys.argv[1],'rb'),policy=email.policy.default)\n"
                       "print(json.dumps({'temat':m['subject'],'html':m.get_body(('html',)).get_content(),"
                       "'tekst':m.get_body(('plain',)).get_content()}))"),
                                                 skrzynka + QStringLiteral("/1.eml")});
    ASSERT_EQ(odczyt.kod, 0) << odczyt.wyjscie.toStdString();
    const QJsonObject m = QJsonDocument::fromJson(odczyt.wyjscie).object();
    EXPECT_EQ(m.value(QStringLiteral("temat")).toString(), QStringLiteral("Wizyta 11-03-2026"));
    // The order of the conversions matters: the text is escaped first and the breaks are put in
    // afterwards, or <br> itself would arrive as entities.
    EXPECT_EQ(m.value(QStringLiteral("html")).toString().trimmed(),
              QStringLiteral("<HTML><BODY><DIV style=\"font-size:10pt;font-family:Tahoma\">Wizyta jutro<br>Godz. "
                             "&lt;10:00&gt; &amp; więcej</DIV></BODY></HTML>"));
    EXPECT_TRUE(m.value(QStringLiteral("tekst")).toString().contains(QStringLiteral("Godz. <10:00> & więcej")));
}

// Had the second Polacz opened its connection before ending the old one, "start 2" would stand
// before "koniec 1" in the log.
TEST_F(SesjaSMTP, JednaSesjaNaWiadomosciIDrugiePolaczenieZamykaPierwsze)
{
    Uruchom();
    mir::SesjaSMTP s;
    ASSERT_EQ(s.Polacz(u, &k), 1) << s.Blad().toStdString();
    // Two messages in the first session, none opening a connection of its own.
    for (const char* do_ : {"a@example.pl", "b@example.pl"})
        EXPECT_EQ(s.Wyslij(Wiadomosc(QString::fromLatin1(do_), QStringLiteral("x"), QStringLiteral("y")), &k), 1)
            << s.Blad().toStdString();
    ASSERT_EQ(s.Polacz(u, &k), 1) << s.Blad().toStdString();
    // Ends the second session before the log is read; while it is open there is no "koniec 2" to
    // find.
    s.Zamknij();
    EXPECT_EQ(Sesje(2), (QStringList{QStringLiteral("start 1"), QStringLiteral("koniec 1"), QStringLiteral("start 2"),
                                     QStringLiteral("koniec 2")}));
}

// Polacz tells two failures apart: -2 for missing settings, with messages shown to the user, and 0
// for a failed connection or log-in, with the cause in Blad and nothing shown.
TEST_F(SesjaSMTP, BrakUstawienIBledyPolaczenia)
{
    Uruchom();
    mir::SesjaSMTP s;
    EXPECT_EQ(s.Polacz(mir::UstawieniaPoczty{}, &k), -2);
    // One call names the three missing settings in this order instead of stopping at the first.
    EXPECT_EQ(k.pokazane, (QStringList{QStringLiteral("Nie podano: Nazwy serwera SMTP!"),
                                       QStringLiteral("Nie podano: Nazwy użytkownika!"),
                                       QStringLiteral("Nie podano: Hasła użytkownika!")}));
    k.pokazane.clear();
    mir::UstawieniaPoczty zleHaslo = u;
    zleHaslo.haslo = QStringLiteral("inne");
    EXPECT_EQ(s.Polacz(zleHaslo, &k), 0);
    EXPECT_EQ(s.Blad(), QStringLiteral("Nieprawidłowa nazwa użytkownika lub hasło!"));
    EXPECT_FALSE(s.Aktywna());
    // A port nobody listens on: the connection is refused.
    mir::UstawieniaPoczty zamkniety = u;
    const int wolny = wspolne::WolnyPort();
    // Without a real port number the next check would test a bad setting, not a refused
    // connection.
    ASSERT_GT(wolny, 0);
    zamkniety.port = QString::number(wolny);
    EXPECT_EQ(s.Polacz(zamkniety, &k), 0);
    EXPECT_FALSE(s.Blad().isEmpty());
    // A failed Polacz leaves no session, so a send gives -1, as it does after Zamknij.
    EXPECT_EQ(s.Wyslij(Wiadomosc(QStringLiteral("a@example.pl"), QStringLiteral("x"), QStringLiteral("y")), &k), -1);
    EXPECT_TRUE(k.pokazane.isEmpty());
}

TEST_F(SesjaSMTP, SerwerKonczySesjeWTrakcie)
{
    Uruchom({QStringLiteral("--rozlacz-po"), QStringLiteral("1")});
    mir::SesjaSMTP s;
    ASSERT_EQ(s.Polacz(u, &k), 1) << s.Blad().toStdString();
    EXPECT_EQ(s.Wyslij(Wiadomosc(QStringLiteral("a@example.pl"), QStringLiteral("x"), QStringLiteral("y")), &k), 1);
    // The end of the session may reach the client a little after the answer to the message, so the
    // test polls: 100 rounds of 20 ms, about two seconds at most, stopping as soon as Aktywna
    // notices.
    for (int i = 0; i < 100 && s.Aktywna(); ++i)
        QThread::msleep(20);
    EXPECT_FALSE(s.Aktywna());
    // Unlike after a refused recipient, the lost session is not opened again: the send gives -1
    // and the message is not stored.
    EXPECT_EQ(s.Wyslij(Wiadomosc(QStringLiteral("b@example.pl"), QStringLiteral("x"), QStringLiteral("y")), &k), -1);
    EXPECT_EQ(Wiadomosci(), 1);
}

TEST_F(SesjaSMTP, BrakNadawcy)
{
    Uruchom();
    mir::SesjaSMTP s;
    ASSERT_EQ(s.Polacz(u, &k), 1) << s.Blad().toStdString();
    // `p` reads the map at the time of the call, so the edits below change what the same function
    // returns. Both sends give -2 and not -1: a missing sender does not end the session.
    auto p = Wiadomosc(QStringLiteral("a@example.pl"), QStringLiteral("x"), QStringLiteral("y"));
    parametry[QStringLiteral("FROM_NAME")].clear();
    EXPECT_EQ(s.Wyslij(p, &k), -2);
    // The name is restored first, so the second send fails over the address alone and the list
    // below has one text for each send.
    parametry[QStringLiteral("FROM_NAME")] = QStringLiteral("Gabinet");
    parametry[QStringLiteral("FROM_EMAIL")].clear();
    EXPECT_EQ(s.Wyslij(p, &k), -2);
    EXPECT_EQ(k.pokazane,
              (QStringList{QStringLiteral("Nie podano nazwy nadawcy wiadomości!\r\n\r\nSprawdź ustawienia poczty!"),
                           QStringLiteral("Nie podano adresu e-mail nadawcy wiadomości!\r\n\r\nSprawdź ustawienia "
                                          "poczty!")}));
    EXPECT_EQ(Wiadomosci(), 0);
}

// Long texts with no Polish letter: a reminder of 1,500 plain characters (one HTML line, its breaks turned into
// <br>) and a plain paragraph of 1,500, taken by the strict server (500 for a line over 998 octets) and read back
// whole by Python's email package.
// A whole message handed over and no answer to it (the server holds it past the silence limit) may have been
// taken: its outcome is unknown. A server that answers the whole message with a refusal, for good or for now, did
// not take it, nor did one that fell silent before the message went.
TEST_F(SesjaSMTP, CalaWiadomoscBezOdpowiedziMaNieznanyWynik)
{
    struct Przypadek {
        const char* opis;
        QStringList opcje;
        int wynik;
    };
    // 451 is a temporary SMTP code, yet the result is -2 as for a lasting refusal. The last case
    // is silent like the first, but already at the recipient, so the outcome is a known failure.
    const Przypadek przypadki[] = {
        {"held past the limit", {QStringLiteral("--wstrzymaj"), QStringLiteral("1")}, mir::SesjaSMTP::kWynikNieznany},
        {"refused after DATA", {QStringLiteral("--odrzuc-dane")}, -2},
        {"refused for now after DATA", {QStringLiteral("--odrzuc-dane"), QStringLiteral("451 4.3.0 Sprobuj pozniej")}, -2},
        {"silent before the message", {QStringLiteral("--milcz-rcpt")}, -2},
    };
    // This server gets no message; it is started for the certificate, the folder and the settings
    // in `u`, whose port each case replaces with that of its own server.
    Uruchom();
    // Two seconds of silence end a transfer, so the two silent cases finish quickly.
    u.siec.limitBezczynnosciSek = 2;
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        testsiec::SerwerPythona wlasny;
        ASSERT_TRUE(wlasny.Uruchom(QStringLiteral(MIR_TESTS_DIR "/data/net/fixtures/smtp_serwer.py"),
                                   QStringList{"--tryb", "starttls", "--cert", cert.cert, "--key", cert.klucz,
                                               "--katalog", skrzynka, "--login", kLogin, "--haslo", kHaslo} +
                                       p.opcje))
            << wlasny.blad().toStdString();
        u.port = QString::number(wlasny.port());
        mir::SesjaSMTP s;
        ASSERT_EQ(s.Polacz(u, &k), 1) << s.Blad().toStdString();
        EXPECT_EQ(s.Wyslij(Wiadomosc(QStringLiteral("a@example.pl"), QStringLiteral("x"), QStringLiteral("y")), &k),
                  p.wynik)
            << s.Blad().toStdString();
        // Both sides are truth values: the text must open with this warning when the outcome is
        // unknown and must not when it is a refusal.
        EXPECT_EQ(s.Blad().startsWith(QStringLiteral("Nie wiadomo, czy wiadomość została wysłana: serwer poczty "
                                                     "otrzymał ją całą, ale jego odpowiedź nie nadeszła.\r\n")),
                  p.wynik == mir::SesjaSMTP::kWynikNieznany)
            << s.Blad().toStdString();
        // The cases share one folder, so a message stored by an earlier case would show here too.
        EXPECT_EQ(Wiadomosci(), 0);
    }
}

TEST_F(SesjaSMTP, DlugieLinieBezPolskichLiterPrzechodza)
{
    Uruchom();
    mir::SesjaSMTP s;
    ASSERT_EQ(s.Polacz(u, &k), 1) << s.Blad().toStdString();
    // One sentence is 42 characters, so 36 of them (1,512) are cut to 1,500: 35 whole sentences
    // (1,470) and 30 characters of the next. The text then ends in a letter, not a blank, so
    // trimmed() below takes nothing from it.
    QString akapit;
    while (akapit.size() < 1500)
        akapit += QStringLiteral("Prosimy o punktualne przybycie na wizyte. ");
    akapit.truncate(1500);
    const QStringList tresci = {akapit, QStringLiteral("Dzien dobry,\r\n") + akapit + QStringLiteral("\r\nPozdrawiamy")};
    for (int i = 0; i < tresci.size(); ++i) {
        SCOPED_TRACE(i);
        // ASSERT, because the next step reads the file this send leaves: text i is stored as
        // number i + 1.
        ASSERT_EQ(s.Wyslij(Wiadomosc(QStringLiteral("a@example.pl"), QStringLiteral("Wizyta"), tresci.at(i)), &k), 1)
            << s.Blad().toStdString() << " " << k.pokazane.join(u'|').toStdString();
        const testsiec::Wynik odczyt = testsiec::Uruchom(
            QString::fromLatin1(testsiec::kPython),
            {QStringLiteral("-c"), QStringLiteral("import email,email.policy,json,sys\n"
                                                  "b=open(sys.argv[1],'rb').read()\n"
                                                  "m=email.message_from_bytes(b,policy=email.policy.default)\n"
                                                  "print(json.dumps({'najdluzsza':max(len(l) for l in b.split(b'\\r\\n')),"
                                                  "'html':m.get_body(('html',)).get_content(),"
                                                  "'tekst':m.get_body(('plain',)).get_content()}))"),
             skrzynka + QStringLiteral("/%1.eml").arg(i + 1)});
        ASSERT_EQ(odczyt.kod, 0) << odczyt.wyjscie.toStdString();
        const QJsonObject m = QJsonDocument::fromJson(odczyt.wyjscie).object();
        // The script splits at CR LF, so its lengths leave out the line end, as the limit of 998
        // does.
        EXPECT_LE(m.value(QStringLiteral("najdluzsza")).toInt(), 998);
        QString tekst = tresci.at(i);
        tekst.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        QString odebrany = m.value(QStringLiteral("tekst")).toString().trimmed();
        odebrany.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        EXPECT_EQ(odebrany, tekst);
        // The paragraph must come back in one piece: a break put in to shorten the lines in
        // transfer would show in the decoded HTML.
        EXPECT_TRUE(m.value(QStringLiteral("html")).toString().contains(akapit));
    }
    s.Zamknij();
    EXPECT_TRUE(k.pokazane.isEmpty()) << k.pokazane.join(u'|').toStdString();
}

}  // namespace
