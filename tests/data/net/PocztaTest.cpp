#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QMap>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>

#include <algorithm>

#include "SiecTestowa.h"
#include "data/net/Http_manager.h"

using namespace mir;

namespace {

const QString kLogin = QStringLiteral("lekarz");
// The ł takes the password out of ASCII, so logging in works only when client and server turn it
// into the same bytes.
const QString kHaslo = QStringLiteral("tajne-hasło");
const QString kTemat = QStringLiteral("Wyniki badań – Zażółć gęślą jaźń");
// The third line is a lone dot, which in SMTP ends the message. It must be escaped on the way, or
// the text would stop after "wyniki." and the closing line be lost.
const QString kTresc = QStringLiteral("Dzień dobry,\r\nw załączeniu wyniki.\r\n.\r\nPozdrawiam – gabinet");

// A local SMTP server in the given mode with a certificate trusted through the CA file.
class Poczta : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    testsiec::Certyfikat zaufany;
    testsiec::SerwerPythona serwer;
    QString skrzynka;

    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        skrzynka = tmp.filePath(QStringLiteral("skrzynka"));
        QDir().mkpath(skrzynka);
        ASSERT_TRUE(testsiec::UtworzCertyfikat(tmp.path(), QStringLiteral("zaufany"), zaufany));
    }

    // The login, password and folder are the ones Ustawienia() and Odebrane() use, so the two
    // sides agree. A test that needs more options adds them to this list.
    QStringList Argumenty(const char* tryb) const
    {
        return {QStringLiteral("--tryb"), QString::fromLatin1(tryb), QStringLiteral("--cert"), zaufany.cert,
                QStringLiteral("--key"), zaufany.klucz, QStringLiteral("--katalog"), skrzynka,
                QStringLiteral("--login"), kLogin, QStringLiteral("--haslo"), kHaslo};
    }

    void Uruchom(const char* tryb)
    {
        ASSERT_TRUE(serwer.Uruchom(QStringLiteral("smtp_serwer.py"), Argumenty(tryb))) << serwer.blad().toStdString();
    }

    // Takes the port from serwer, the fixture's own server; a test that runs another one must
    // overwrite u.port. With ssl true TLS starts with the first byte, with false the client has to
    // upgrade by STARTTLS.
    UstawieniaPoczty Ustawienia(bool ssl) const
    {
        UstawieniaPoczty u;
        u.host = QStringLiteral("127.0.0.1");
        u.port = QString::number(serwer.port());
        u.ssl = ssl;
        u.uzytkownik = kLogin;
        u.haslo = kHaslo;
        u.siec.plikCA = zaufany.cert;
        return u;
    }

    QMap<QString, QString> Parametry() const
    {
        return {{"SUBJECT", kTemat},
                {"BODY", kTresc},
                {"FROM_NAME", QStringLiteral("Gabinet Łódź")},
                {"FROM_EMAIL", "gabinet@example.pl"},
                {"TO_NAME", QStringLiteral("Józef Żółć")},
                {"TO_EMAIL", "pacjent@example.pl"},
                {"ATTACHMENT_COUNT", "0"}};
    }

    // Captures a copy of the map, so later changes to m are not seen and the function may outlive
    // it. A missing key gives an empty string.
    static ParametryEmail Z(const QMap<QString, QString>& m)
    {
        return [m](const QString& k) { return m.value(k); };
    }

    // The filter leaves out the .json file that lies beside a message, so the count is that of
    // messages.
    QStringList Odebrane() const { return QDir(skrzynka).entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name); }

    QJsonObject Odczytaj(const QString& eml) const
    {
        return testsiec::PythonJson(QStringLiteral("poczta_odczyt.py"), {QDir(skrzynka).filePath(eml)});
    }

    // Reads the sender and recipients the server was given in the SMTP dialogue, kept apart from
    // the message headers: 1.eml has its envelope in 1.json. A file that can't be read gives an
    // empty object, so the comparisons fail instead of the test crashing.
    QJsonObject Koperta(const QString& eml) const
    {
        QFile f(QDir(skrzynka).filePath(QString(eml).replace(QStringLiteral(".eml"), QStringLiteral(".json"))));
        return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object() : QJsonObject{};
    }

    // Writes into tmp, outside skrzynka, so Odebrane() does not see it. The file is closed when f
    // goes out of scope, before the sender opens it.
    QString Zalacznik(const QString& nazwa, const QByteArray& dane) const
    {
        const QString p = tmp.filePath(nazwa);
        QFile f(p);
        if (f.open(QIODevice::WriteOnly))
            f.write(dane);
        return p;
    }
};

}  // namespace

TEST_F(Poczta, ImplicitTlsZLogowaniemDostarczaTematZalacznikiIKopie)
{
    Uruchom("tls");
    // 7 and 256 share no factor, so a run of 256 bytes holds each value once: 0, 7, 14 and so on,
    // and at i = 37, 259 % 256 = 3. Zeros, CR, LF and bytes above 127 are thus all there to be
    // damaged by a wrong encoding.
    QByteArray pdf(70000, '\0');
    for (int i = 0; i < pdf.size(); ++i)
        pdf[i] = char((i * 7) % 256);
    // 76 characters, and more once the Polish letters and the dash are encoded, which goes past
    // the 78 columns usual for a header line. The name must come back whole all the same.
    const QString nazwaDluga = QStringLiteral("Skierowanie na badania laboratoryjne – Józef Żółć, wystawione 2024-03-01.pdf");
    QMap<QString, QString> p = Parametry();
    p.insert("TO_CC", "kopia@example.pl");
    p.insert("ATTACHMENT_COUNT", "2");
    p.insert("ATTACHMENT_1", Zalacznik(QStringLiteral("a1.bin"), pdf));
    p.insert("ATTACHMENT_1_NAME", QStringLiteral("wynik_łódź.pdf"));
    p.insert("ATTACHMENT_2", Zalacznik(QStringLiteral("a2.txt"), "tekst"));
    p.insert("ATTACHMENT_2_NAME", nazwaDluga);

    testsiec::ZapisKomunikatow k;
    ASSERT_EQ(WyslijEmail(Ustawienia(true), Z(p), &k), 1) << k.pokazane.join(u'\n').toStdString();
    EXPECT_TRUE(k.pokazane.isEmpty());
    ASSERT_EQ(Odebrane(), QStringList{"1.eml"});

    const QJsonObject m = Odczytaj(QStringLiteral("1.eml"));
    EXPECT_EQ(m.value("subject").toString(), kTemat);
    // RFC 2047 encoded words carry the Polish words; the raw header has nothing but ASCII.
    EXPECT_TRUE(m.value("subject_surowy").toString().contains(QStringLiteral("=?UTF-8?"), Qt::CaseInsensitive))
        << m.value("subject_surowy").toString().toStdString();
    EXPECT_EQ(m.value("from").toString(), QStringLiteral("Gabinet Łódź <gabinet@example.pl>"));
    EXPECT_EQ(m.value("to").toString(), QStringLiteral("Józef Żółć <pacjent@example.pl>"));
    EXPECT_EQ(m.value("cc").toString(), QStringLiteral("kopia@example.pl"));
    // Text travels in canonical form, lines ending in CR LF.
    EXPECT_EQ(m.value("body").toString(), kTresc);
    EXPECT_TRUE(m.value("tylko_crlf").toBool());
    EXPECT_TRUE(m.value("tylko_ascii").toBool());
    EXPECT_TRUE(m.value("wady").toArray().isEmpty());

    const QJsonArray z = m.value("zalaczniki").toArray();
    ASSERT_EQ(z.size(), 2);
    EXPECT_EQ(z[0].toObject().value("nazwa").toString(), QStringLiteral("wynik_łódź.pdf"));
    EXPECT_EQ(z[0].toObject().value("md5").toString(), testsiec::Md5Pliku(p.value("ATTACHMENT_1")));
    EXPECT_EQ(z[1].toObject().value("nazwa").toString(), nazwaDluga);
    EXPECT_EQ(z[1].toObject().value("md5").toString(), testsiec::Md5Pliku(p.value("ATTACHMENT_2")));
    for (const auto& a : z) {
        // filename* is the RFC 2231 form of the parameter, which can carry letters outside ASCII;
        // both names here have them.
        EXPECT_TRUE(a.toObject().value("disposition_surowe").toString().contains(QStringLiteral("filename*")))
            << a.toObject().value("disposition_surowe").toString().toStdString();
        EXPECT_TRUE(a.toObject().value("wady").toArray().isEmpty());
    }

    const QJsonObject koperta = Koperta(QStringLiteral("1.eml"));
    EXPECT_EQ(koperta.value("mail_from").toString(), "gabinet@example.pl");
    // The copy's address has to be a recipient in the envelope too: the Cc header by itself
    // delivers nothing.
    EXPECT_EQ(koperta.value("rcpt_tos").toArray(), (QJsonArray{"pacjent@example.pl", "kopia@example.pl"}));
}

// SSL other than exactly "T" (here "t") means no TLS from the first byte: the client must then
// upgrade with STARTTLS, which this server demands before AUTH and MAIL.
TEST_F(Poczta, BezSslTJestStartTlsZLogowaniem)
{
    Uruchom("starttls");
    UTILStrStrList lista;
    const QMap<QString, QString> p = Parametry();
    for (auto it = p.begin(); it != p.end(); ++it)
        lista.Dodaj(it.key(), it.value());
    lista.Dodaj("SMTP_HOST", "127.0.0.1");
    lista.Dodaj("SMTP_PORT", QString::number(serwer.port()));
    lista.Dodaj("SMTP_USERNAME", kLogin);
    lista.Dodaj("SMTP_PASSWORD", kHaslo);
    lista.Dodaj("SSL", "t");
    UstawieniaPoczty u = UstawieniaPocztyZParametrow(ParametryZListy(lista));
    EXPECT_FALSE(u.ssl);
    // The list says nothing about plain text, so the setting must stay off. It gives no CA file
    // either, which is why that is set by hand below.
    EXPECT_FALSE(u.bezSzyfrowania);
    u.siec.plikCA = zaufany.cert;

    testsiec::ZapisKomunikatow k;
    ASSERT_EQ(WyslijEmail(u, ParametryZListy(lista), &k), 1) << k.pokazane.join(u'\n').toStdString();
    ASSERT_EQ(Odebrane().size(), 1);
    const QJsonObject m = Odczytaj(Odebrane().first());
    EXPECT_EQ(m.value("subject").toString(), kTemat);
    EXPECT_TRUE(m.value("zalaczniki").toArray().isEmpty());
    EXPECT_EQ(Koperta(Odebrane().first()).value("rcpt_tos").toArray(), QJsonArray{"pacjent@example.pl"});
}

TEST_F(Poczta, CertyfikatSpozaZaufanychJestOdrzucany)
{
    for (const char* tryb : {"tls", "starttls"}) {
        SCOPED_TRACE(tryb);
        // This server presents obcy while the client still trusts zaufany. It is given no login,
        // because the session has to end at the certificate check, before any is sent.
        testsiec::SerwerPythona inny;
        testsiec::Certyfikat c;
        ASSERT_TRUE(testsiec::UtworzCertyfikat(tmp.path(), QStringLiteral("obcy"), c));
        ASSERT_TRUE(inny.Uruchom(QStringLiteral("smtp_serwer.py"),
                                 {QStringLiteral("--tryb"), QString::fromLatin1(tryb), QStringLiteral("--cert"), c.cert,
                                  QStringLiteral("--key"), c.klucz, QStringLiteral("--katalog"), skrzynka}));
        UstawieniaPoczty u = Ustawienia(QByteArray(tryb) == "tls");
        // serwer isn't started in this test, so the port from Ustawienia() is replaced by that of
        // inny.
        u.port = QString::number(inny.port());
        testsiec::ZapisKomunikatow k;
        EXPECT_EQ(WyslijEmail(u, Z(Parametry()), &k), -2);
        ASSERT_EQ(k.pokazane.size(), 1);
        // Only the beginning is compared, as the rest depends on the CA file set.
        EXPECT_TRUE(k.pokazane[0].startsWith(QStringLiteral("Certyfikat serwera nie jest zaufany"))) << k.pokazane[0].toStdString();
        EXPECT_TRUE(Odebrane().isEmpty());
    }
}

// A server without TLS gets nothing unless plain text was chosen explicitly.
TEST_F(Poczta, JawnyTekstTylkoNaWyraznePozwolenie)
{
    Uruchom("jawny");
    UstawieniaPoczty u = Ustawienia(false);
    testsiec::ZapisKomunikatow k;
    EXPECT_EQ(WyslijEmail(u, Z(Parametry()), &k), -2);
    ASSERT_EQ(k.pokazane.size(), 1);
    EXPECT_TRUE(k.pokazane[0].contains(QStringLiteral("STARTTLS"))) << k.pokazane[0].toStdString();
    EXPECT_TRUE(Odebrane().isEmpty());

    // Same server and same message; only this flag changes. The single file found at the end also
    // shows that the first attempt delivered nothing.
    u.bezSzyfrowania = true;
    k.pokazane.clear();
    EXPECT_EQ(WyslijEmail(u, Z(Parametry()), &k), 1) << k.pokazane.join(u'\n').toStdString();
    EXPECT_EQ(Odebrane().size(), 1);
}

TEST_F(Poczta, BledyDajaJedenKomunikatINicNieWysylaja)
{
    Uruchom("tls");
    // Each row spoils one part of otherwise good settings or parameters. In the row with a line
    // break in the address, CR LF would end the command and turn the rest into a second RCPT TO,
    // so the address must be refused whole.
    const struct {
        const char* opis;
        std::function<void(UstawieniaPoczty&, QMap<QString, QString>&)> zmiana;
        int wynik;
        QString komunikat;  // empty: no message at all
    } tabela[] = {
        {"złe hasło", [](auto& u, auto&) { u.haslo = QStringLiteral("inne"); }, -2,
         QStringLiteral("Nieprawidłowa nazwa użytkownika lub hasło!")},
        {"brak loginu", [](auto& u, auto&) { u.uzytkownik.clear(); u.haslo.clear(); }, -2,
         QStringLiteral("Wypełnij pole login/hasło!")},
        {"port nie liczbą", [](auto& u, auto&) { u.port = QStringLiteral("25a"); }, -2,
         QStringLiteral("Nieprawidłowy port serwera pocztowego: \"25a\"")},
        {"brak portu", [](auto& u, auto&) { u.port.clear(); }, -2,
         QStringLiteral("Nieprawidłowy port serwera pocztowego: \"\"")},
        {"liczba załączników nie liczbą", [](auto&, auto& p) { p.insert("ATTACHMENT_COUNT", "dwa"); }, -2,
         QStringLiteral("Nieprawidłowa liczba załączników: \"dwa\"")},
        {"zła nazwa serwera", [](auto& u, auto&) { u.host = QStringLiteral("serwer poczty"); }, -2,
         QStringLiteral("Nie znaleziono takiego serwera pocztowego!")},
        {"adres z nową linią", [](auto&, auto& p) { p.insert("TO_EMAIL", "a@b.pl>\r\nRCPT TO:<c@d.pl"); }, -2,
         QStringLiteral("Nieprawidłowy adres e-mail: \"a@b.pl>\r\nRCPT TO:<c@d.pl\"")},
        {"brak drugiego załącznika", [this](auto&, auto& p) {
             // The first attachment exists and the second doesn't: the result is -1 with no
             // message shown, and the mail may not go out with the first one alone.
             p.insert("ATTACHMENT_COUNT", "2");
             p.insert("ATTACHMENT_1", Zalacznik(QStringLiteral("jest.txt"), "x"));
             p.insert("ATTACHMENT_2", tmp.filePath(QStringLiteral("nie_ma.pdf")));
         }, -1, QString()},
    };
    for (const auto& w : tabela) {
        SCOPED_TRACE(w.opis);
        UstawieniaPoczty u = Ustawienia(true);
        QMap<QString, QString> p = Parametry();
        w.zmiana(u, p);
        testsiec::ZapisKomunikatow k;
        EXPECT_EQ(WyslijEmail(u, Z(p), &k), w.wynik);
        EXPECT_EQ(k.pokazane, w.komunikat.isEmpty() ? QStringList{} : QStringList{w.komunikat});
    }
    EXPECT_TRUE(Odebrane().isEmpty());
}

// What the server said to the whole message decides: a refusal, passing (4xx) or for good (5xx), is a message not
// sent, told with its code; no answer at all (the server holds it past the silence limit) leaves it unknown. Either
// way the window's thread keeps turning, also while the connection is closed after it (a silent server keeps the
// QUIT unanswered up to the same limit).
TEST_F(Poczta, OdpowiedzNaCalaWiadomoscRozstrzyga)
{
    const struct {
        const char* opis;
        QStringList opcje;
        int wynik;
        QString komunikat;
    } przypadki[] = {
        {"passing refusal", {QStringLiteral("--odrzuc-dane"), QStringLiteral("451 4.3.0 Sprobuj pozniej")}, -2,
         QStringLiteral("Serwer poczty chwilowo nie przyjął wiadomości (kod 451): „4.3.0 Sprobuj pozniej”. Wiadomość "
                        "nie została wysłana; spróbuj ponownie później.")},
        {"refusal", {QStringLiteral("--odrzuc-dane")}, -2,
         QStringLiteral("Serwer poczty odrzucił wiadomość (kod 554): „5.7.1 Wiadomosc odrzucona”.")},
        {"no answer", {QStringLiteral("--wstrzymaj"), QStringLiteral("1")}, kWynikEmailNieznany,
         QStringLiteral("Nie wiadomo, czy wiadomość została wysłana: serwer poczty otrzymał ją całą, ale jego odpowiedź "
                        "nie nadeszła.\r\n")},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        testsiec::SerwerPythona wlasny;
        ASSERT_TRUE(wlasny.Uruchom(QStringLiteral("smtp_serwer.py"), Argumenty("tls") + p.opcje))
            << wlasny.blad().toStdString();
        UstawieniaPoczty u = Ustawienia(true);
        u.port = QString::number(wlasny.port());
        // Shortens the row where the server holds its answer: the wait for it ends after 3 s of
        // silence.
        u.siec.limitBezczynnosciSek = 3;
        // The longest the window's thread went without turning.
        QElapsedTimer zegar;
        zegar.start();
        // ostatnio is the time of the last tick, najdluzej the longest gap so far, in ms. Ticks
        // come only when the event loop turns: after ticks at 40 and 1240 the gap is 1200 and the
        // check below fails.
        qint64 ostatnio = 0, najdluzej = 0;
        QTimer tury;
        QObject::connect(&tury, &QTimer::timeout, [&] {
            najdluzej = std::max(najdluzej, zegar.elapsed() - ostatnio);
            ostatnio = zegar.elapsed();
        });
        tury.start(20);
        testsiec::ZapisKomunikatow k;
        EXPECT_EQ(WyslijEmail(u, Z(Parametry()), &k), p.wynik);
        tury.stop();
        // Adds the stretch from the last tick to the return of WyslijEmail, which no tick has
        // measured; a freeze at the very end would otherwise be missed.
        najdluzej = std::max(najdluzej, zegar.elapsed() - ostatnio);
        ASSERT_EQ(k.pokazane.size(), 1);
        // Compared by its beginning, as the message about an unknown result goes on after its line
        // break.
        EXPECT_TRUE(k.pokazane[0].startsWith(p.komunikat)) << k.pokazane[0].toStdString();
        // A freeze lasted the silence limit (3 s); the turns come every 50 ms.
        EXPECT_LT(najdluzej, 1000);
        EXPECT_TRUE(Odebrane().isEmpty());
    }
}

TEST(KomunikatBleduPoczty, RozpoznajeBledyKlienta)
{
    // Known errors are recognised with other text around them, such as a host name or the code
    // 535; a text that matches nothing comes back unchanged, as "Timeout was reached" does.
    const struct { const char* blad; const char* komunikat; } tabela[] = {
        {"No such host is known: smtp.example.pl", "Nie znaleziono takiego serwera pocztowego!"},
        {"no login/password provided", "Wypełnij pole login/hasło!"},
        {"authentication failed: Login denied", "Nieprawidłowa nazwa użytkownika lub hasło!"},
        {"535 Invalid login or password", "Nieprawidłowa nazwa użytkownika lub hasło!"},
        {"Timeout was reached", "Timeout was reached"},
    };
    for (const auto& w : tabela)
        EXPECT_EQ(KomunikatBleduPoczty(QString::fromUtf8(w.blad)), QString::fromUtf8(w.komunikat));
}
