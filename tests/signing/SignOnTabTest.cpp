// The signing-service client against a local HTTPS service playing the real one (tests/common): the token
// and its cache, the server setting, the create body byte for byte, the status and its score, cancel and
// delete, the trust rules, and the signed file checked by pdfsig.
#include "common/PlikiTestu.h"
#include "common/SerwerSignOnTab.h"
#include "common/UruchomProgram.h"
#include "common/ZapisKomunikatow.h"
#include "data/net/PobieranieHTTP.h"
#include "data/net/PrzebiegSieci.h"
#include "data/util/Teksty.h"
#include "data/util/UTILStrStrList.h"
#include "data/util/ZapisPliku.h"
#include "signing/PdfTestowy.h"
#include "signing/PodpisPdf.h"
#include "signing/UnitSignOnTabApi.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QMap>
#include <QtCore/QTemporaryDir>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>

#include <sys/resource.h>

namespace {

using wspolne::OdpowiedzTestowa;
using wspolne::SerwerSignOnTab;

// The instant the client's clock starts from. It is fixed and in UTC, so the cache tests can add
// seconds to it without the machine's own date or time zone changing the result.
const QDateTime kPoczatek(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);

// Made once: openssl's keys take a moment.
struct Wspolne {
    // Holds the certificates, the keys and the PDF. QTemporaryDir removes its folder when it is
    // destroyed, so this object has to outlive the tests that read those files; W() keeps it in a
    // static for that reason.
    QTemporaryDir katalog;
    wspolne::CertyfikatyTestowe cert;
    QString pdf;
    bool ok = false;
    Wspolne()
    {
        // The result is kept instead of asserted, because gtest's fatal assertions return from the
        // function and cannot be used in a constructor. SetUp and the tests without the fixture
        // check it before they use the files.
        ok = wspolne::UtworzCertyfikatyTestowe(katalog.path(), cert);
        pdf = katalog.filePath(QStringLiteral("dokument.pdf"));
        // The PDF is complete only once the constructor has ended: the painter, declared after the
        // writer, is destroyed first and ends the page, and then the writer closes the file. Read
        // the file through W(), not from inside this constructor.
        QPdfWriter pisarz(pdf);
        pisarz.setPageSize(QPageSize(QPageSize::A4));
        QPainter p(&pisarz);
        p.drawText(QPointF(100, 100), QStringLiteral("Zgoda pacjenta na zabieg"));
    }
};

// Builds the shared files at the first call and hands out the same object afterwards. A failed
// build is not tried again: ok stays false, and each later test that checks it stops there.
Wspolne& W()
{
    static Wspolne w;
    return w;
}

// Gives a test its own HTTPS service, a client pointed at it, a clock the test can move and a
// record of the messages the client showed. The client holds a pointer to that record and reads
// the clock through `this`, so the order of the members below matters.
class SignOnTab : public ::testing::Test {
protected:
    // Also called by hand at the start of a round in the tests that loop over cases, so that each
    // round gets a new service with its counters at zero and a client with no token. It does not
    // put `teraz` back; a test that moves the clock does that itself.
    void SetUp() override
    {
        ASSERT_TRUE(W().ok) << "openssl could not make the test certificates";
        Uruchom(W().cert.cert, W().cert.klucz);
    }

    // Replaces the service and the client and clears the messages. The certificate and key are
    // parameters so that a test can have the service present another pair, as the one about
    // another host's certificate does; the client's settings stay the same either way.
    void Uruchom(const QString& cert, const QString& klucz)
    {
        komunikaty.pokazane.clear();
        serwer = std::make_unique<SerwerSignOnTab>();
        ASSERT_TRUE(serwer->Uruchom(cert, klucz));
        // The clock is a function that reads `teraz` at the moment the client asks, so a test
        // moves time by assigning to the member, with no waiting and no new client.
        klient = std::make_unique<TFormSignTab>(&komunikaty, [this] { return teraz; });
        mir::UstawieniaSieci siec;
        // The test service's certificate is accepted through this CA file. A test that sets the
        // network settings again has to fill it in again, since the whole structure is replaced.
        siec.plikCA = W().cert.ca;
        klient->UstawSiec(siec);
        klient->UstawSerwer(serwer->Adres(), serwer->clientId, serwer->clientSecret);
        klient->UstawUzytkownika(QStringLiteral("Tablet w gabinecie"), QStringLiteral("u-1"));
    }

    // The probe used where only success or failure matters: one call needs a token and then sends
    // one GET, so it goes through the settings, the token cache and the TLS check. The list itself
    // is dropped.
    bool Urzadzenia()
    {
        UTILStrStrList lista;
        return klient->PobierzUrzadzenia(lista);
    }

    // Sends the shared PDF with a signature frame on page 1 and no further fields, and returns the
    // new request's id, or an empty string on failure. The frame is given by its two corners,
    // which QRect counts as inside, so bottomRight() gives back exactly (250, 780).
    QString Utworz()
    {
        return klient->UtworzZadaniePodpisu(QStringLiteral("Zgoda"), W().pdf, QRect(QPoint(50, 700), QPoint(250, 780)), 1,
                                            {});
    }
    /// The file the server holds signed on the tablet with the test certificate, as the service returns it.
    void Podpisz(QByteArray& podpisany)
    {
        // The result goes out through a reference because ASSERT_ macros work only in functions
        // returning void. A failure here ends this helper alone, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        QString blad;
        podpisany = serwer->PodpiszPrzeslany(W().cert.cert, W().cert.klucz, &blad);
        ASSERT_FALSE(podpisany.isEmpty()) << blad.toStdString();
    }
    /// The request for the test PDF made (its id) and signed.
    void UtworzIPodpisz(QString& id, QByteArray& podpisany)
    {
        // The order is fixed: the service signs the file it was sent, so the request has to be
        // created before there is anything to sign.
        id = Utworz();
        ASSERT_FALSE(id.isEmpty());
        Podpisz(podpisany);
    }

    // This and the messages are declared before the client, which refers to both. Members are
    // destroyed in reverse order, so the client goes first and is not left holding a dead clock or
    // message record.
    QDateTime teraz = kPoczatek;
    wspolne::ZapisKomunikatow komunikaty;
    std::unique_ptr<SerwerSignOnTab> serwer;
    std::unique_ptr<TFormSignTab> klient;
};

// Builds an answer for the service's Skrypt() from a status, a body and header lines. The other
// fields, such as the delay or the missing answer, keep their defaults and are set by the caller
// where a case needs them.
OdpowiedzTestowa Odpowiedz(int status, const QByteArray& tresc, QList<QByteArray> naglowki = {})
{
    OdpowiedzTestowa o;
    o.status = status;
    o.tresc = tresc;
    o.naglowki = std::move(naglowki);
    return o;
}

// ---------------------------------------------------------------------------------------------------------
// The token

TEST_F(SignOnTab, TokenAnswers)
{
    struct Przypadek {
        const char* nazwa;
        bool zlySekret;
        // When this is empty the service answers by its own rules, which is how the good and the
        // wrong secret are told apart; when it is set, the scripted answer is played whatever the
        // request holds.
        std::optional<OdpowiedzTestowa> skrypt;
        bool token;
        QString poczatek;  // of the one message; empty: no message
        QString koniec;
    };
    OdpowiedzTestowa bezOdp;
    bezOdp.bezOdpowiedzi = true;
    OdpowiedzTestowa wolna = Odpowiedz(200, R"({"access_token":"pozny"})");
    // 2.5 seconds against the 1 second total limit set in the loop, so the client gives up first.
    // The body holds a token on purpose: it must not be taken from an answer that came too late.
    wolna.opoznienieMs = 2500;
    // Three kinds of failure are kept apart. An HTTP status other than 200 is shown with its
    // status, headers and body; a connection that brought no answer in time is shown as "Błąd:"
    // with a cause; a 200 without access_token gives no token and shows nothing. The 302 row also
    // has its redirect shown as an answer, not taken as a success.
    const QList<Przypadek> przypadki = {
        {"good", false, {}, true, {}, {}},
        {"wrong secret", true, {}, false, QStringLiteral("Response Status Code = 401\r\nResponse Header:\r\n"),
         QStringLiteral("\r\nResponse Body:\r\n{\"error\":\"invalid_client\"}")},
        {"200 without access_token", false, Odpowiedz(200, R"({"token_type":"bearer"})"), false, {}, {}},
        {"302", false,
         Odpowiedz(302, "", {"Location: https://127.0.0.1:1/oauth/v2/token", "Set-Cookie: sesja=tajna"}), false,
         QStringLiteral("Response Status Code = 302\r\nResponse Header:\r\nLocation: https://127.0.0.1:1/oauth/v2/token"),
         QStringLiteral("\r\nResponse Body:\r\n")},
        {"500 with a body", false, Odpowiedz(500, "Awaria usługi"), false,
         QStringLiteral("Response Status Code = 500\r\n"), QStringLiteral("\r\nResponse Body:\r\nAwaria usługi")},
        {"no answer", false, bezOdp, false, QStringLiteral("Błąd:\n"), {}},
        {"slow answer", false, wolna, false, QStringLiteral("Błąd:\nPołączenie trwało dłużej niż dopuszczalne 1 s i zostało przerwane."), {}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        SetUp();
        mir::UstawieniaSieci siec;
        siec.plikCA = W().cert.ca;
        // Set after SetUp, which has just given the client the default limits. One second keeps
        // the slow row short.
        siec.limitCalkowitySek = 1;
        klient->UstawSiec(siec);
        if (p.skrypt)
            serwer->Skrypt("POST", QStringLiteral("/oauth/v2/token"), *p.skrypt);
        komunikaty.pokazane.clear();
        const QString token = klient->PobierzToken(serwer->clientId,
                                                   p.zlySekret ? QStringLiteral("zły") : serwer->clientSecret);
        // The token is both returned and kept in the client's Token, and the two must agree: the
        // same text on success, both empty after each failure in the table.
        EXPECT_EQ(!token.isEmpty(), p.token);
        EXPECT_EQ(klient->Token, token);
        if (p.poczatek.isEmpty()) {
            EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join(u'|').toStdString();
        } else {
            // A fatal check, because first() on an empty list would crash the test instead of
            // reporting the case.
            ASSERT_EQ(komunikaty.pokazane.size(), 1);
            const QString m = komunikaty.pokazane.first();
            EXPECT_TRUE(m.startsWith(p.poczatek)) << m.toStdString();
            EXPECT_TRUE(m.endsWith(p.koniec)) << m.toStdString();
            // A message is shown on screen, so a session cookie from the answer and the client's
            // own secret must not be in it. The 302 row sends a Set-Cookie to prove it; the search
            // ignores case because header names do.
            EXPECT_FALSE(m.contains(QStringLiteral("Set-Cookie"), Qt::CaseInsensitive)) << m.toStdString();
            EXPECT_FALSE(m.contains(serwer->clientSecret)) << m.toStdString();
            // startsWith alone would accept the bare "Błąd:" line. The message has to go on and
            // give a cause.
            if (p.poczatek == QStringLiteral("Błąd:\n"))
                EXPECT_GT(m.size(), p.poczatek.size());
        }
        // One token request in each row, the failed ones included: a refused or broken attempt is
        // not repeated.
        EXPECT_EQ(serwer->LiczbaTokenow(), 1);
        EXPECT_TRUE(serwer->Bledy().isEmpty()) << serwer->Bledy().join(u'|').toStdString();
    }
}

// Each row fills in one field more than the row before, so its message shows both that the earlier
// checks passed and that the check stops at the first empty field. The first row leaves three
// fields empty and still gets one message.
TEST_F(SignOnTab, EmptySettingsAreReportedInOrderWithoutARequest)
{
    struct Przypadek {
        QString serwer, id, sekret, komunikat;
    };
    const QString adres = serwer->Adres();
    for (const Przypadek& p : QList<Przypadek>{
             {{}, {}, {}, QStringLiteral("Nie wypełniono pola Serwer SignOnTab!")},
             {adres, {}, {}, QStringLiteral("Nie wypełniono pola Client ID!")},
             {adres, QStringLiteral("klient-1"), {}, QStringLiteral("Nie wypełniono pola Client Secret!")},
         }) {
        komunikaty.pokazane.clear();
        klient->UstawSerwer(p.serwer, p.id, p.sekret);
        EXPECT_FALSE(Urzadzenia());
        EXPECT_EQ(komunikaty.pokazane, QStringList{p.komunikat});
    }
    // Counted once for the three rows, since this test does not restart the service between them:
    // the settings are checked before a connection is opened.
    EXPECT_EQ(serwer->LiczbaPolaczen(), 0);
}

TEST_F(SignOnTab, TokenCacheFollowsTheClock)
{
    struct Przypadek {
        const char* nazwa;
        int expiresIn;
        // The second call is made this many seconds after the first one.
        qint64 drugiPoSek;
        bool ustawSerwer;
        bool uniewaznij;
        // Token requests over both calls: 1 means the second call reused the token, 2 that it
        // fetched a new one.
        int tokenow;
    };
    // The rows pin down a lifetime that is the shorter of 30 minutes and expires_in less one
    // minute, with the last second included. For 3600 the token is reused at 1800 s and fetched
    // anew at 1801 s; for 600 the edge lies at 540 s; for 60 nothing is left after the margin, so
    // the token is already too old at 59 s.
    for (const Przypadek& p : QList<Przypadek>{
             {"within 30 minutes", 3600, 30 * 60 - 1, false, false, 1},
             {"exactly 30 minutes", 3600, 30 * 60, false, false, 1},
             {"30 minutes and a second", 3600, 30 * 60 + 1, false, false, 2},
             {"a new server setting", 3600, 1, true, false, 2},
             {"expires_in 60, 59 s later", 60, 59, false, false, 2},
             {"expires_in 600, 9 minutes later", 600, 9 * 60, false, false, 1},
             {"expires_in 600, 9 minutes and a second later", 600, 9 * 60 + 1, false, false, 2},
         }) {
        SCOPED_TRACE(p.nazwa);
        SetUp();
        serwer->expiresIn = p.expiresIn;
        // SetUp leaves the clock where the round before moved it, so it is put back before the
        // first token is fetched.
        teraz = kPoczatek;
        ASSERT_TRUE(Urzadzenia());
        teraz = kPoczatek.addSecs(p.drugiPoSek);
        // The same three values are set again, and the token is dropped all the same: setting the
        // server forgets the token without comparing old and new.
        if (p.ustawSerwer)
            klient->UstawSerwer(serwer->Adres(), serwer->clientId, serwer->clientSecret);
        EXPECT_TRUE(Urzadzenia());
        EXPECT_EQ(serwer->LiczbaTokenow(), p.tokenow);
        EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join(u'|').toStdString();
    }
}

TEST_F(SignOnTab, A401ForgetsTheTokenAndTheNextCallFetchesANewOne)
{
    ASSERT_TRUE(Urzadzenia());
    // The service stops accepting the token while the client still holds it and, by its own clock,
    // takes it for valid. Only the 401 can tell the client otherwise.
    serwer->UniewaznijTokeny();
    EXPECT_FALSE(Urzadzenia());  // nothing is retried within an operation
    ASSERT_EQ(komunikaty.pokazane.size(), 1);
    EXPECT_TRUE(komunikaty.pokazane[0].startsWith(QStringLiteral("401 : Response body:\n")));
    // The failed call has to clear the token, or the call below would send the same refused one
    // again. The clock does not move here, so the cache would not expire by itself.
    EXPECT_TRUE(klient->Token.isEmpty());
    EXPECT_TRUE(Urzadzenia());
    EXPECT_EQ(serwer->LiczbaTokenow(), 2);
}

// ---------------------------------------------------------------------------------------------------------
// The server setting

TEST_F(SignOnTab, ServerSettingIsAHostAndAPortOnly)
{
    // "{A}" stands for the test service's own host and port.
    struct Przypadek {
        // What the user would type in, with "{A}" still in it. The message about a wrong address
        // repeats this text unchanged, so the expected messages carry the placeholder too.
        QString serwer;
        bool zapytanie;  // the token request reaches our service
        QString komunikat;
    };
    const QString zly = QStringLiteral("Nieprawidłowy adres serwera SignOnTab: ");
    // The refused rows each add one thing that does not belong in a host and port: a scheme, a
    // path, a user name, a space, a port left empty, a port above 65535, and a line break that
    // would start a further header line.
    for (const Przypadek& p : QList<Przypadek>{
             {QStringLiteral("{A}"), true, {}},
             // Port 443 of this machine: tried, and refused (nothing listens there, nothing leaves it).
             {QStringLiteral("localhost"), false, QStringLiteral("Błąd:\n")},
             {QStringLiteral("https://{A}"), false, zly + QStringLiteral("https://{A}")},
             {QStringLiteral("http://{A}"), false, zly + QStringLiteral("http://{A}")},
             {QStringLiteral("{A}/x"), false, zly + QStringLiteral("{A}/x")},
             {QStringLiteral("u@{A}"), false, zly + QStringLiteral("u@{A}")},
             {QStringLiteral("127.0.0.1 1"), false, zly + QStringLiteral("127.0.0.1 1")},
             {QStringLiteral("127.0.0.1:"), false, zly + QStringLiteral("127.0.0.1:")},
             {QStringLiteral("127.0.0.1:70000"), false, zly + QStringLiteral("127.0.0.1:70000")},
             {QStringLiteral("{A}\r\nX: y"), false, zly + QStringLiteral("{A}\r\nX: y")},
             {QString(), false, QStringLiteral("Nie wypełniono pola Serwer SignOnTab!")},
         }) {
        SCOPED_TRACE(p.serwer.toStdString());
        SetUp();
        QString ustawienie = p.serwer, komunikat = p.komunikat;
        // Filled in after SetUp, from the service started for this round, in the setting and in
        // the expected message alike.
        ustawienie.replace(QStringLiteral("{A}"), serwer->Adres());
        komunikat.replace(QStringLiteral("{A}"), serwer->Adres());
        klient->UstawSerwer(ustawienie, serwer->clientId, serwer->clientSecret);
        EXPECT_EQ(Urzadzenia(), p.zapytanie);
        // Two connections for an accepted address, one for the token and one for the devices. A
        // refused setting opens none, and the "localhost" row goes to another port, so our service
        // sees none there either.
        EXPECT_EQ(serwer->LiczbaPolaczen(), p.zapytanie ? 2 : 0);
        if (komunikat.isEmpty()) {
            EXPECT_TRUE(komunikaty.pokazane.isEmpty());
        } else {
            ASSERT_EQ(komunikaty.pokazane.size(), 1);
            // Only the start is compared, because for "localhost" the cause after "Błąd:" comes
            // from the failed connection and is not spelled out in the table.
            EXPECT_TRUE(komunikaty.pokazane[0].startsWith(komunikat)) << komunikaty.pokazane[0].toStdString();
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// The create body

const QByteArray kPdf = "%PDF-1.4\n%test\n";
// The opening that each object in "signatures" shares; the rows add the rest and the closing
// brace. The size is that of an A4 page in points and does not come from the document: kPdf has no
// page to measure.
const QByteArray kStrona = R"({"pageSize":{"x":595,"y":842},)";
// Closes the "signatures" array and goes on with the document's own members. The content is the 15
// bytes of kPdf in base64, 20 characters with no padding, so a change to kPdf needs this text made
// anew.
const QByteArray kKoniec = R"(],"content":"JVBERi0xLjQKJXRlc3QK","digest":"8dae7cb3a893ed552f91310282168ff7239650e9","status":"pending","eid":false)";

// Sets the parts that the fields here have in common and leaves the others at their defaults. Two
// of those show in the body: a field without a title is sent with its name as the title, and one
// that is not required gets "optional":true, while a required one has no such member.
SignField Pole(const char* nazwa, const char* rodzaj, QRect r, int strona, bool wymagane = false)
{
    SignField p;
    p.name = QString::fromUtf8(nazwa);
    p.type = QString::fromUtf8(rodzaj);
    p.rect = r;
    p.page = strona;
    p.required = wymagane;
    return p;
}

TEST_F(SignOnTab, CreateBodyByteForByte)
{
    // Page 0 names no page. Without a frame it is sent as -1; in the row with a frame on page 2,
    // the field `imie`, also on page 0, is sent with the frame's page instead.
    SignField zgoda = Pole("zgoda", "checkbox", QRect(QPoint(1, 2), QPoint(3, 4)), 0);
    zgoda.selected = true;

    SignField tak = Pole("r1", "radio", QRect(QPoint(10, 20), QPoint(30, 40)), 1, true);
    tak.title = QStringLiteral("Tak");
    // For this radio button the value is sent as the tag, the name of its group, and not as the
    // answer: the body has "tag":"grupa1" next to "value":false. The points travel apart from
    // both, as the pair ["pool_value",3].
    tak.hasTag = true;
    tak.value = QStringLiteral("grupa1");
    tak.points = 3;
    tak.hasPoints = true;
    SignField imie = Pole("imie", "input", QRect(QPoint(10, 50), QPoint(200, 70)), 0);
    imie.title = QStringLiteral("Imię");
    imie.value = QStringLiteral("Jan");
    SignField uwagi = Pole("uwagi", "textarea", QRect(QPoint(10, 80), QPoint(200, 120)), 3);
    uwagi.value = QStringLiteral("a\nb");
    // A field tied to a parent names it in parentName, with parentValue the string "true" and not
    // a JSON boolean.
    uwagi.UstawRodzica(QStringLiteral("r1"));

    SignField klientUkryty = Pole("klient", "hidden", QRect(), -1, true);
    klientUkryty.value = QStringLiteral("Jan Kowalski");
    SignField wynik = Pole("wynik", "hidden", QRect(), 0);
    // A hidden field's jsonValue carries its value, here ["hidden_value","7"]. The 5 points set
    // below do not appear in the expected body, so the value wins when a hidden field has both.
    wynik.value = QStringLiteral("7");
    wynik.points = 5;
    wynik.hasPoints = true;
    SignField punkty = Pole("p1", "checkbox", QRect(QPoint(5, 5), QPoint(9, 9)), 2, true);
    // Negative points are sent as they are, without being cut to zero or left out.
    punkty.points = -2;
    punkty.hasPoints = true;

    struct Przypadek {
        const char* nazwa;
        QString dokument;
        QRect ramka;
        int strona;
        QVector<SignField> pola;
        // The expected objects inside the "signatures" array, without its brackets.
        QByteArray podpisy;
    };
    // The frame, when there is one, comes first as an object of type "signature", and the fields
    // follow in the order given. A null QRect has its corners at (0,0) and (-1,-1), which is why
    // the hidden fields, having no place on a page, are expected with just those numbers.
    const QList<Przypadek> przypadki = {
        {"no frame: fields from index 0, a page below 1 sent as -1", QStringLiteral("Zgoda"), QRect(), -1, {zgoda},
         kStrona + R"("topLeft":{"x":1,"y":2},"bottomRight":{"x":3,"y":4},"title":"zgoda","page":-1,"type":"checkbox","name":"zgoda","optional":true,"value":true})"},
        {"a frame and three fields", QStringLiteral("Ankieta"), QRect(QPoint(50, 700), QPoint(250, 780)), 2,
         {tak, imie, uwagi},
         kStrona + R"("topLeft":{"x":50,"y":700},"bottomRight":{"x":250,"y":780},"title":"Podpis","page":2,"type":"signature","name":"signature123","tag":"tag_signature123"},)"
             + kStrona + R"("topLeft":{"x":10,"y":20},"bottomRight":{"x":30,"y":40},"title":"Tak","page":1,"type":"radio","name":"r1","tag":"grupa1","value":false,"jsonValue":["pool_value",3]},)"
             + kStrona + R"("topLeft":{"x":10,"y":50},"bottomRight":{"x":200,"y":70},"title":"Imię","page":2,"type":"input","name":"imie","optional":true,"string_value":"Jan"},)"
             + kStrona + R"("topLeft":{"x":10,"y":80},"bottomRight":{"x":200,"y":120},"title":"uwagi","page":3,"type":"textarea","name":"uwagi","optional":true,"string_value":"a\nb","parentName":"r1","parentValue":"true"})"},
        {"hidden with and without points, negative points", QString(), QRect(), -1, {klientUkryty, wynik, punkty},
         kStrona + R"("topLeft":{"x":0,"y":0},"bottomRight":{"x":-1,"y":-1},"title":"klient","page":-1,"type":"hidden","name":"klient","jsonValue":["hidden_value","Jan Kowalski"],"hidden":true,"excludeFromPdf":true},)"
             + kStrona + R"("topLeft":{"x":0,"y":0},"bottomRight":{"x":-1,"y":-1},"title":"wynik","page":-1,"type":"hidden","name":"wynik","optional":true,"jsonValue":["hidden_value","7"],"hidden":true,"excludeFromPdf":true},)"
             + kStrona + R"("topLeft":{"x":5,"y":5},"bottomRight":{"x":9,"y":9},"title":"p1","page":2,"type":"checkbox","name":"p1","value":false,"jsonValue":["pool_value",-2]})"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // The name stands in the body twice, for the request and for its document. Putting plain
        // quotes around it is enough here, as these names hold nothing that JSON escapes; the test
        // after this one covers the names that do.
        const QByteArray nazwa = "\"" + p.dokument.toUtf8() + "\"";
        // The body is compared as text, so the order of the members and the absence of spaces are
        // checked too. Comparing parsed JSON would let both change unnoticed.
        const QByteArray oczekiwane = R"({"type":"user","clientUser":"u-1","name":)" + nazwa
            + R"(,"documents":[{"name":)" + nazwa + R"(,"eseal":false,"signatures":[)" + p.podpisy + kKoniec
            + R"(,"biometricValidation":"on"}]})";
        EXPECT_EQ(klient->TrescZadania(p.dokument, kPdf, p.ramka, p.strona, p.pola).toStdString(),
                  oczekiwane.toStdString());
    }

    // 0, 1 and 2 have a word of their own; for a number outside that range the member is left out
    // and the document object closes at once. The cases above expect "on" without setting the
    // mode, so that is also what a new client sends.
    for (const auto& [tryb, ogon] : QList<QPair<int, QByteArray>>{{0, R"(,"biometricValidation":"off"}]})"},
                                                               {1, R"(,"biometricValidation":"on"}]})"},
                                                               {2, R"(,"biometricValidation":"strict"}]})"},
                                                               {3, R"(}]})"},
                                                               {-1, R"(}]})"}}) {
        klient->TrybBiometrii = tryb;
        EXPECT_EQ(klient->TrescZadania(QStringLiteral("D"), kPdf, QRect(), -1, {}).toStdString(),
                  (R"({"type":"user","clientUser":"u-1","name":"D","documents":[{"name":"D","eseal":false,"signatures":[)"
                   + kKoniec + ogon)
                      .toStdString())
            << tryb;
    }
}

TEST_F(SignOnTab, TitleWithQuotesBackslashBreakAndPolishLettersReadsBackInPython)
{
    // Holds one of each kind of character that needs care: a quote, a backslash, a line break, a
    // tab, a control character that JSON can carry only as an escape, and letters of two bytes in
    // UTF-8. The space after \x01 ends the hex escape.
    const QString tytul = QStringLiteral("Zgoda \"pacjenta\" \\ c:\\dok\nżółć ŻÓŁĆ\t\x01 koniec");
    SignField p = Pole("pole", "input", QRect(QPoint(1, 1), QPoint(2, 2)), 1);
    p.title = tytul;
    const QByteArray tresc = klient->TrescZadania(tytul, kPdf, QRect(), -1, {p});
    bool ok = false;
    // The body is read by a JSON parser that shares no code with the program. The script works on
    // raw bytes in and out, so the locale's encoding plays no part, and compares the three places
    // the title was put in; if they differ, its assert ends Python with an error and `ok` is
    // false.
    const QByteArray wyjscie = wspolne::UruchomProgram(
        QString::fromLatin1(wspolne::kPython),
        {QStringLiteral("-c"),
         QStringLiteral("import json,sys; d=json.loads(sys.stdin.buffer.read().decode('utf-8'));"
                        "t=[d['name'], d['documents'][0]['name'], d['documents'][0]['signatures'][0]['title']];"
                        "assert t[0]==t[1]==t[2], t; sys.stdout.buffer.write(t[0].encode('utf-8'))")},
        tresc, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(QString::fromUtf8(wyjscie), tytul);
}

// ---------------------------------------------------------------------------------------------------------
// Requests

TEST_F(SignOnTab, CreateIsASuccessOnlyWith201)
{
    const QString id = Utworz();
    EXPECT_EQ(id, serwer->idNowegoZadania);
    EXPECT_EQ(klient->IdZadania, id);
    // The status comes from the create answer itself; no status has been asked for yet.
    EXPECT_EQ(klient->StatusZadania, QStringLiteral("pending"));
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());
    // The file has to reach the service byte for byte, since the signature is later added to
    // exactly these bytes.
    EXPECT_EQ(serwer->PrzeslanyPdf(), wspolne::Czytaj(W().pdf));
    EXPECT_TRUE(serwer->Bledy().isEmpty()) << serwer->Bledy().join(u'|').toStdString();

    // A well-formed answer with an id in it, so that the status code is the one thing wrong. It
    // must be refused, and the id and status left by the successful create above must be cleared,
    // not kept.
    serwer->Skrypt("POST", QStringLiteral("/api/v1/sign-requests/"),
                   Odpowiedz(200, R"({"id":"x","status":"pending"})"));
    EXPECT_TRUE(Utworz().isEmpty());
    EXPECT_TRUE(klient->IdZadania.isEmpty());
    EXPECT_TRUE(klient->StatusZadania.isEmpty());
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("200 : Response body:\n{\"id\":\"x\",\"status\":\"pending\"}")});
    // Both creates used one token, and the refused 200 did not make the client fetch another.
    EXPECT_EQ(serwer->LiczbaTokenow(), 1);

    komunikaty.pokazane.clear();
    klient->UstawUzytkownika({}, {});
    EXPECT_TRUE(Utworz().isEmpty());
    // The user is set again so that the next call gets past the device check and fails on the
    // missing file alone. Each of the two calls adds one message, in that order.
    klient->UstawUzytkownika(QStringLiteral("Tablet"), QStringLiteral("u-1"));
    EXPECT_TRUE(klient->UtworzZadaniePodpisu(QStringLiteral("Z"), QStringLiteral("/nie/ma/pliku.pdf"), {}, -1, {})
                    .isEmpty());
    EXPECT_EQ(komunikaty.pokazane,
              (QStringList{QStringLiteral("Nie wybrano urządzenia na które ma być wysłany dokument!"),
                           QStringLiteral("failed to load PDF file: /nie/ma/pliku.pdf")}));
}

TEST_F(SignOnTab, DevicesKeepTheFirstIdOfARepeatedName)
{
    // Adds a second device under a name the service already lists with the id u-1. The list the
    // client builds has one entry for a name, so the later id must not replace the earlier one.
    serwer->urzadzenia << qMakePair(QStringLiteral("Tablet w gabinecie"), QStringLiteral("u-3"));
    UTILStrStrList lista;
    ASSERT_TRUE(klient->PobierzUrzadzenia(lista));
    ASSERT_EQ(lista.Liczba(), 2);
    // The entry is looked for by name, so the test does not depend on the order of the list.
    for (int i = 0; i < lista.Liczba(); ++i)
        if (lista.PodajKlucz(i) == QStringLiteral("Tablet w gabinecie"))
            EXPECT_EQ(lista.PodajWartosc(i), QStringLiteral("u-1"));
    const auto z = serwer->Zapytania();
    // The token request comes first and the list second. The size is checked fatally because z[1]
    // is read right after.
    ASSERT_EQ(z.size(), 2);
    EXPECT_EQ(z[1].metoda, "GET");
    EXPECT_EQ(z[1].sciezka, "/api/v1/client-users/");
    EXPECT_EQ(z[1].Naglowek("authorization"), "Bearer tok-1");
}

TEST_F(SignOnTab, StatusAndTheScoreShapes)
{
    const QString id = Utworz();
    ASSERT_FALSE(id.isEmpty());
    // The script is set under the readable path, while the request line checked below carries the
    // encoded one.
    const QString sciezka = QStringLiteral("/api/v1/sign-requests/") + id;

    EXPECT_TRUE(klient->PobierzStatus(id));
    EXPECT_EQ(klient->StatusZadania, QStringLiteral("pending"));
    EXPECT_TRUE(klient->PodpisanyPdf.isEmpty());
    // The id is "zad 1/ą": the space becomes %20, the slash %2F, and ą its two UTF-8 bytes %C4%85.
    // An unescaped slash would split the id into two parts of the path and so name another
    // address.
    EXPECT_EQ(serwer->Zapytania().last().sciezka, "/api/v1/sign-requests/zad%201%2F%C4%85");

    struct Przypadek {
        const char* podpisy;
        // The sum of the points, and how many answers gave points.
        int suma, liczba;
    };
    // An answer is scored when its value is true, a missing value counting as false, and its
    // jsonValue has one of two shapes: objects whose pool_item is true, or a pair of "pool_value"
    // and a number. Whole numbers written as strings count; a negative one, a third element or
    // another key does not. In the last row 3 and 4 give 7 from 2 answers, and the third, without
    // jsonValue, adds to neither.
    for (const Przypadek& p : QList<Przypadek>{
             {R"({"value":true,"jsonValue":[{"pool_item":true,"pool_value":3}]})", 3, 1},
             {R"({"value":true,"jsonValue":[{"pool_item":true,"pool_value":"4"}]})", 4, 1},
             {R"({"value":true,"jsonValue":[{"pool_item":false,"pool_value":3}]})", 0, 0},
             {R"({"value":false,"jsonValue":[{"pool_item":true,"pool_value":3}]})", 0, 0},
             {R"({"jsonValue":[{"pool_item":true,"pool_value":3}]})", 0, 0},
             {R"({"value":true,"jsonValue":["pool_value","2"]})", 2, 1},
             {R"({"value":true,"jsonValue":["pool_value",5]})", 5, 1},
             {R"({"value":true,"jsonValue":["pool_value",-2]})", 0, 0},
             {R"({"value":true,"jsonValue":["pool_value",1,2]})", 0, 0},
             {R"({"value":true,"jsonValue":["hidden_value","7"]})", 0, 0},
             // Not a whole number: that answer is unscored and the reading goes on.
             {R"({"value":true,"jsonValue":["pool_value","x"]},{"value":true,"jsonValue":["pool_value",1.5]},{"value":true,"jsonValue":["pool_value",2]})", 2, 1},
             {R"({"value":true,"jsonValue":["pool_value",3]},{"value":true,"jsonValue":[{"pool_item":true,"pool_value":4}]},{"value":true})", 7, 2},
         }) {
        SCOPED_TRACE(p.podpisy);
        komunikaty.pokazane.clear();
        serwer->Skrypt("GET", sciezka,
                       Odpowiedz(200, QByteArray(R"({"status":"signed","documents":[{"content":"JVBERi0=","signatures":[)")
                                          + p.podpisy + "]}]}"));
        EXPECT_TRUE(klient->PobierzStatus(id));
        EXPECT_EQ(klient->StatusZadania, QStringLiteral("signed"));
        // These five bytes are not a whole PDF, and still the status is read, the bytes are kept
        // and no message appears: what is wrong with the document does not make the status call
        // fail.
        EXPECT_EQ(klient->PodpisanyPdf, QByteArray("%PDF-"));
        EXPECT_EQ(klient->SumaPunktow, p.suma);
        EXPECT_EQ(klient->LiczbaPunktowanych, p.liczba);
        EXPECT_TRUE(komunikaty.pokazane.isEmpty());
    }

    // A failed read leaves a zero score.
    EXPECT_FALSE(klient->PobierzStatus(QStringLiteral("inne")));
    // The last round left a sum of 7, so a zero here shows that the failed read cleared it.
    EXPECT_EQ(klient->SumaPunktow, 0);
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Brak żądania podpisu o ID: inne")});
    EXPECT_TRUE(serwer->Bledy().isEmpty()) << serwer->Bledy().join(u'|').toStdString();
}

TEST_F(SignOnTab, CancelAndDeleteAnswered200And404)
{
    struct Przypadek {
        const char* nazwa;
        bool usun;
        // Whether the service still knows the request when it is cancelled or deleted.
        bool znane;
        bool wynik;
        QString status;
        // Whether the client still holds the request's id afterwards.
        bool aktywne;
        QStringList pokazane;
    };
    const QString brak = QStringLiteral("Brak żądania podpisu o ID: ");
    // A 200 sets the new status and leaves the id in place; a 404 clears the id, leaves the status
    // at "pending" and names the id that was not found. Cancelling tells the user that it
    // succeeded, deleting does so silently.
    for (const Przypadek& p : QList<Przypadek>{
             {"cancel 200", false, true, true, QStringLiteral("canceled"), true,
              {QStringLiteral("Podpisywanie dokumentu zostało anulowane!")}},
             {"cancel 404", false, false, false, QStringLiteral("pending"), false, {brak + QStringLiteral("zad 1/ą")}},
             {"delete 200", true, true, true, QStringLiteral("deleted"), true, {}},
             {"delete 404", true, false, false, QStringLiteral("pending"), false, {brak + QStringLiteral("zad 1/ą")}},
         }) {
        SCOPED_TRACE(p.nazwa);
        SetUp();
        const QString id = Utworz();
        ASSERT_FALSE(id.isEmpty());
        // The service now goes by another id, so the one the client holds gets a 404.
        if (!p.znane)
            serwer->idNowegoZadania = QStringLiteral("zapomniane");
        EXPECT_EQ(p.usun ? klient->UsunZadaniePodpisu(id) : klient->AnulujZadaniePodpisu(id), p.wynik);
        EXPECT_EQ(klient->StatusZadania, p.status);
        EXPECT_EQ(!klient->IdZadania.isEmpty(), p.aktywne);
        EXPECT_EQ(komunikaty.pokazane, p.pokazane);
        const auto z = serwer->Zapytania().last();
        // Deleting is a DELETE on the request's own path, cancelling a PUT on its /cancel. The id
        // is encoded in both.
        EXPECT_EQ(z.metoda, p.usun ? "DELETE" : "PUT");
        EXPECT_EQ(z.sciezka, p.usun ? "/api/v1/sign-requests/zad%201%2F%C4%85"
                                    : "/api/v1/sign-requests/zad%201%2F%C4%85/cancel");
        EXPECT_TRUE(serwer->Bledy().isEmpty()) << serwer->Bledy().join(u'|').toStdString();
    }
}

// ---------------------------------------------------------------------------------------------------------
// Trust

TEST_F(SignOnTab, ACertificateForAnotherHostIsRefused)
{
    // Starts again with the pair made for another host. The client's CA setting is the same as in
    // the tests that succeed, so the certificate is the one thing that differs.
    Uruchom(W().cert.certInnegoHosta, W().cert.kluczInnegoHosta);
    EXPECT_FALSE(Urzadzenia());
    ASSERT_EQ(komunikaty.pokazane.size(), 1);
    EXPECT_TRUE(komunikaty.pokazane[0].startsWith(QStringLiteral("Błąd:\n"))) << komunikaty.pokazane[0].toStdString();
    // Requests are counted here and not connections, because a certificate is seen only after the
    // connection is open. The refusal has to come before the token request, which would carry the
    // client's secret.
    EXPECT_TRUE(serwer->Zapytania().isEmpty());
}

TEST_F(SignOnTab, WithoutTheExtraCaTheServiceIsNotTrusted)
{
    // Empty settings replace the fixture's whole structure and with it the CA file. The
    // certificate does fit the host here, unlike in the test above, so the missing CA alone has to
    // cause the refusal.
    klient->UstawSiec({});
    EXPECT_FALSE(Urzadzenia());
    EXPECT_TRUE(serwer->Zapytania().isEmpty());
}

TEST(WyslijHTTP, SendsNothingItMayNot)
{
    // A plain test without the fixture, so it starts its own service and has to check the shared
    // certificates itself.
    SerwerSignOnTab serwer;
    ASSERT_TRUE(W().ok);
    ASSERT_TRUE(serwer.Uruchom(W().cert.cert, W().cert.klucz));
    mir::UstawieniaSieci siec;
    siec.plikCA = W().cert.ca;
    const QString adres = serwer.Adres() + QStringLiteral("/oauth/v2/token");
    struct Przypadek {
        const char* nazwa;
        QByteArray metoda;
        QString url;
        QList<QByteArray> naglowki;
    };
    // A line break inside a header would turn one header line into two, so CR and LF are refused
    // and not sent on. In the first row the address is right and the scheme alone is wrong.
    for (const Przypadek& p : QList<Przypadek>{
             {"plain http", "POST", QStringLiteral("http://") + adres, {}},
             {"a header line with CR", "POST", QStringLiteral("https://") + adres, {"X: a\r\nY: b"}},
             {"a header line with LF", "GET", QStringLiteral("https://") + adres, {"X: a\nY: b"}},
             {"an unknown method", "PATCH", QStringLiteral("https://") + adres, {}},
         }) {
        SCOPED_TRACE(p.nazwa);
        // Status 0 is how the function says that no HTTP answer was obtained.
        EXPECT_EQ(mir::WyslijHTTP(p.metoda, p.url, p.naglowki, "a=b", siec).status, 0);
    }
    // Checked before the good request below, which does connect. The four refusals therefore
    // happen before a connection is opened, not after a look at the answer.
    EXPECT_EQ(serwer.LiczbaPolaczen(), 0);
    // The same request over https does arrive, with its body and headers.
    const mir::OdpowiedzHTTP odp =
        mir::WyslijHTTP("PUT", QStringLiteral("https://") + adres, {"Content-Type: text/plain"}, "treść", siec);
    // What the service says to this PUT does not matter, only that it answered. Without this
    // request, the zero count above could also mean a service that nothing can reach.
    EXPECT_GT(odp.status, 0);
    ASSERT_EQ(serwer.Zapytania().size(), 1);
    EXPECT_EQ(serwer.Zapytania()[0].metoda, "PUT");
    EXPECT_EQ(serwer.Zapytania()[0].tresc, QByteArray("treść"));
}

// An answer's body is bounded by 4 MiB unless the request sets its own bound, and that bound holds too.
TEST(WyslijHTTP, TheAnswersBoundIsTheRequests)
{
    SerwerSignOnTab serwer;
    ASSERT_TRUE(W().ok);
    ASSERT_TRUE(serwer.Uruchom(W().cert.cert, W().cert.klucz));
    mir::UstawieniaSieci siec;
    siec.plikCA = W().cert.ca;
    // The token's path plays a scripted answer to any request.
    const QString adres = QStringLiteral("https://") + serwer.Adres() + QStringLiteral("/oauth/v2/token");
    const qint64 mib = 1024 * 1024;
    struct Przypadek {
        // The size of the body sent and the bound passed with the request; 0 leaves the default in
        // force.
        qint64 rozmiar, limit;
        long status;
    };
    // Each bound is tried at its exact size and one byte past it. The 9 MiB rows show that a
    // request's own bound replaces the default of 4 MiB and is not capped by it.
    for (const Przypadek& p : {Przypadek{4 * mib, 0, 200}, Przypadek{4 * mib + 1, 0, 0}, Przypadek{9 * mib, 9 * mib, 200},
                               Przypadek{9 * mib + 1, 9 * mib, 0}}) {
        SCOPED_TRACE(testing::Message() << p.rozmiar << " " << p.limit);
        serwer.Skrypt("GET", QStringLiteral("/oauth/v2/token"), Odpowiedz(200, QByteArray(p.rozmiar, 'a')));
        const mir::OdpowiedzHTTP odp = mir::WyslijHTTP("GET", adres, {}, {}, siec, p.limit);
        EXPECT_EQ(odp.status, p.status);
        // A refused answer hands over nothing, not the part that had been read up to the bound.
        EXPECT_EQ(odp.tresc.size(), p.status ? p.rozmiar : 0);
    }
}

// ---------------------------------------------------------------------------------------------------------
// The signed file

TEST_F(SignOnTab, TheSignedFileIsSavedAsSentAndPdfsigFindsItValid)
{
    QString id;
    QByteArray podpisany;
    // A failed assertion inside the helper returns from the helper only; this wrapper ends the
    // test too, before it works on an empty id or document.
    ASSERT_NO_FATAL_FAILURE(UtworzIPodpisz(id, podpisany));
    // An incremental update: the uploaded file stays whole at its start.
    ASSERT_TRUE(podpisany.startsWith(wspolne::Czytaj(W().pdf)));
    // The service is given the signed file to return, with no answers to score.
    serwer->Skrypt("GET", QStringLiteral("/api/v1/sign-requests/") + id,
                   Odpowiedz(200, R"({"status":"signed","documents":[{"content":")" + podpisany.toBase64()
                                      + R"(","signatures":[]}]})"));
    ASSERT_TRUE(klient->PobierzStatus(id));
    QTemporaryDir katalog;
    const QString plik = katalog.filePath(QStringLiteral("podpisany.pdf"));
    ASSERT_TRUE(klient->ZapiszPodpisanyPlik(plik));
    // The signature covers ranges of bytes, so a file that was rewritten on saving, even with the
    // same pages, would no longer verify.
    EXPECT_EQ(wspolne::Czytaj(plik), podpisany);
    EXPECT_EQ(klient->StanPodpisu, mir::StanPodpisuPdf::Podpisany);
    // The document concerns a patient, so the group and other users of the machine get no right to
    // read it.
    EXPECT_EQ(QFile(plik).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    // A second opinion from a separate program, which reads the file from disk and knows nothing
    // of the client's own verdict in StanPodpisu.
    const wspolne::WynikProgramu w = wspolne::Uruchom(QStringLiteral("pdfsig"), {plik});
    EXPECT_TRUE(w.wyjscie.contains("Signature Validation: Signature is Valid.")) << w.wyjscie.toStdString();

    // Nothing but a PDF is written, and an older file stays.
    for (const QByteArray& tresc : {QByteArray("<html>nie PDF</html>"), QByteArray("%PDF-1.4 śmieci"), QByteArray()}) {
        SCOPED_TRACE(tresc.toStdString());
        komunikaty.pokazane.clear();
        // Set directly, past PobierzStatus, so the save has to judge the bytes by itself. The
        // three contents are a web page, a PDF header with nothing usable after it, and nothing at
        // all.
        klient->PodpisanyPdf = tresc;
        // Tried over the good file from before and then at a new path: the first must keep its old
        // bytes, the second must not come into being.
        EXPECT_FALSE(klient->ZapiszPodpisanyPlik(plik));
        EXPECT_FALSE(klient->ZapiszPodpisanyPlik(katalog.filePath(QStringLiteral("nowy.pdf"))));
        EXPECT_EQ(komunikaty.pokazane.value(0),
                  QStringLiteral("Usługa SignOnTab zwróciła plik, który nie jest dokumentem PDF."));
        EXPECT_EQ(wspolne::Czytaj(plik), podpisany);
        EXPECT_FALSE(QFile::exists(katalog.filePath(QStringLiteral("nowy.pdf"))));
    }

    komunikaty.pokazane.clear();
    klient->PodpisanyPdf = podpisany;
    // The folder does not exist and is not created for the user. The message gives the full path
    // and the system's reason for ENOENT.
    const QString zly = katalog.filePath(QStringLiteral("brak/folderu/p.pdf"));
    EXPECT_FALSE(klient->ZapiszPodpisanyPlik(zly));
    EXPECT_EQ(komunikaty.pokazane,
              QStringList{QStringLiteral("Nie można zapisać do pliku: ") + zly + u'\n' + mir::PowodBleduPliku(ENOENT)});
}

// The process's file size limit lowered to `bajty` while it lives, SIGXFSZ ignored: a write past it fails with
// EFBIG, for root too.
class LimitRozmiaruPliku {
public:
    // The signal is ignored first and the limit lowered second. The default action of SIGXFSZ ends
    // the process, so in the other order a write in between could stop the whole test run.
    explicit LimitRozmiaruPliku(rlim_t bajty)
    {
        struct sigaction ignoruj {};
        ignoruj.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &ignoruj, &staraAkcja_);
        ::getrlimit(RLIMIT_FSIZE, &stary_);
        // The hard limit is copied unchanged and the soft one alone is lowered. A process may
        // raise its soft limit again up to the hard one without special rights, which the
        // destructor relies on.
        rlimit nowy = stary_;
        nowy.rlim_cur = bajty;
        ok_ = ::setrlimit(RLIMIT_FSIZE, &nowy) == 0;
    }
    // Undoes the constructor in reverse: the limit goes back before the signal's old action does.
    // It also runs when a fatal assertion leaves the scope early, so the limit does not reach the
    // tests that follow.
    ~LimitRozmiaruPliku()
    {
        ::setrlimit(RLIMIT_FSIZE, &stary_);
        ::sigaction(SIGXFSZ, &staraAkcja_, nullptr);
    }
    // To be checked by the caller: the constructor cannot stop a test, and without the limit the
    // write would simply succeed.
    bool Ok() const { return ok_; }

private:
    // The limit and the action found on entry. Both belong to the whole process, so an object of
    // this class should live just around the one write it is meant for.
    rlimit stary_{};
    struct sigaction staraAkcja_ {};
    bool ok_ = false;
};

// Every file and folder under `katalog` (hidden ones too) with its bytes.
QMap<QString, QByteArray> Zawartosc(const QString& katalog)
{
    QMap<QString, QByteArray> wynik;
    // Hidden is needed to see temporary files whose names begin with a dot, and System to see
    // entries such as broken links; without them a leftover could go unnoticed.
    QDirIterator it(katalog, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString sciezka = it.next();
        // A folder gets a fixed mark in place of content, so an empty folder that appeared or
        // vanished also makes two snapshots differ. The map is sorted by path, so the order in
        // which the disk lists the entries does not matter.
        wynik.insert(sciezka, it.fileInfo().isDir() ? QByteArray("<folder>") : wspolne::Czytaj(sciezka));
    }
    return wynik;
}

// A signed copy that cannot be written in its place says so with the cause, and the place stays as it was: an older
// file there byte for byte, no temporary file beside it. Each way fails for root too: a folder that is a file, a
// write past the process's file size limit, a folder where the file goes. The copy is saved as it came (its
// verdict kept) and changed since (checked as it is written).
TEST_F(SignOnTab, AFailedSaveNamesItsCauseAndLeavesThePlaceAsItWas)
{
    QString id;
    QByteArray podpisany;
    ASSERT_NO_FATAL_FAILURE(UtworzIPodpisz(id, podpisany));
    QTemporaryDir katalog;
    const QDir d(katalog.path());
    // A regular file whose name is then used as a folder, which gives ENOTDIR.
    wspolne::Zapisz(d.filePath(QStringLiteral("plik")), "nie folder");
    wspolne::Zapisz(d.filePath(QStringLiteral("starszy.pdf")), "%PDF-1.4\n% starsza kopia\n");
    // The folder has something inside, so the snapshot also shows whether its content survived the
    // failed save.
    ASSERT_TRUE(d.mkpath(QStringLiteral("folder.pdf/w_srodku")));
    struct Przypadek {
        const char* opis;
        QString cel;
        rlim_t limitBajtow;  // 0: none
        int numerBledu;
    };
    // The limit is half the signed file, so writing starts and breaks off midway, the case in
    // which a save made straight into the old file would have destroyed it.
    const QList<Przypadek> przypadki = {
        {"a folder that is a file", d.filePath(QStringLiteral("plik/p.pdf")), 0, ENOTDIR},
        {"past the file size limit, over an older file", d.filePath(QStringLiteral("starszy.pdf")),
         rlim_t(podpisany.size() / 2), EFBIG},
        {"a folder where the file goes", d.filePath(QStringLiteral("folder.pdf")), 0, EISDIR},
    };
    for (const Przypadek& p : przypadki) {
        for (const bool zmieniony : {false, true}) {
            SCOPED_TRACE(testing::Message() << p.opis << (zmieniony ? ", changed since" : ", as it came"));
            serwer->Skrypt("GET", QStringLiteral("/api/v1/sign-requests/") + id,
                           Odpowiedz(200, R"({"status":"signed","documents":[{"content":")" + podpisany.toBase64()
                                              + R"(","signatures":[]}]})"));
            ASSERT_TRUE(klient->PobierzStatus(id));
            ASSERT_EQ(klient->StanPodpisu, mir::StanPodpisuPdf::Podpisany);
            // This constructor copies the bytes into a buffer of its own: the content is equal,
            // but it is no longer the array that was judged on arrival, so the save takes the path
            // that checks again.
            if (zmieniony)
                klient->PodpisanyPdf = QByteArray(podpisany.constData(), podpisany.size());
            // Taken after the setup and right before the save, so a later difference can come only
            // from the save.
            const QMap<QString, QByteArray> przed = Zawartosc(katalog.path());
            komunikaty.pokazane.clear();
            // Starts as true, the value the check below rejects, so the test cannot pass unless
            // the save itself reported failure.
            bool zapisany = true;
            if (p.limitBajtow > 0) {
                // The inner scope lifts the limit as soon as the save returns, before the folder
                // is read and before gtest writes its own output.
                LimitRozmiaruPliku limit(p.limitBajtow);
                ASSERT_TRUE(limit.Ok());
                zapisany = klient->ZapiszPodpisanyPlik(p.cel);
            } else {
                zapisany = klient->ZapiszPodpisanyPlik(p.cel);
            }
            EXPECT_FALSE(zapisany);
            EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Nie można zapisać do pliku: ") + p.cel + u'\n'
                                                       + mir::PowodBleduPliku(p.numerBledu)});
            EXPECT_EQ(Zawartosc(katalog.path()), przed);
        }
    }
}

// An error page of any size is shown by its start on every road that shows one: a 4 MB page as a message of
// a few kilobytes that begins with the page's first line.
TEST_F(SignOnTab, AnErrorPageIsShownCut)
{
    // Grows to just over 4,000,000 bytes, which is below the 4 MiB (4,194,304 bytes) that an
    // answer may have by default. The page is therefore received whole, and what is tested is the
    // cutting of the message, not the refusal of the answer.
    QByteArray strona = "<html><title>Błąd 500</title>\n";
    while (strona.size() < 4 * 1000 * 1000)
        strona += "<p>Wewnętrzny błąd serwera, ślad stosu: com.example.Usluga.obsluz(Usluga.java:42)</p>\n";
    // A mark at the very end, whose absence from the message proves that the tail was cut off.
    strona += "<p>KONIEC STRONY</p></html>";
    struct Przypadek {
        const char* opis;
        QByteArray metoda;
        QString sciezka;
        // The calls capture by reference and look `klient` up when they run, so they use the
        // client that SetUp made for the round and not the one from when the table was built.
        std::function<void()> wywolanie;
        QString poczatek;
    };
    const QString zadanie = QStringLiteral("/api/v1/sign-requests/") + serwer->idNowegoZadania;
    const QList<Przypadek> przypadki = {
        {"token", "POST", QStringLiteral("/oauth/v2/token"), [&] { klient->SprawdzToken(); },
         QStringLiteral("Response Status Code = 500\r\nResponse Header:\r\n")},
        {"devices", "GET", QStringLiteral("/api/v1/client-users/"), [&] { Urzadzenia(); },
         QStringLiteral("500 : Response body:\n<html><title>Błąd 500</title>")},
        {"create", "POST", QStringLiteral("/api/v1/sign-requests/"), [&] { Utworz(); },
         QStringLiteral("500 : Response body:\n<html><title>Błąd 500</title>")},
        {"status", "GET", zadanie, [&] { klient->PobierzStatus(serwer->idNowegoZadania); },
         QStringLiteral("500 : Response body:\n<html><title>Błąd 500</title>")},
        {"cancel", "PUT", zadanie + QStringLiteral("/cancel"), [&] { klient->AnulujZadaniePodpisu(serwer->idNowegoZadania); },
         QStringLiteral("500 : Response body:\n<html><title>Błąd 500</title>")},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        SetUp();
        // The other calls get a good token first, so that the scripted page answers the call under
        // test. The token's own row must not have one: with a token in the cache there would be no
        // request to answer.
        if (p.metoda != "POST" || p.sciezka != QStringLiteral("/oauth/v2/token"))
            ASSERT_TRUE(klient->SprawdzToken());
        serwer->Skrypt(p.metoda, p.sciezka, Odpowiedz(500, strona, {"Content-Type: text/html"}));
        komunikaty.pokazane.clear();
        p.wywolanie();
        // The report is cut to 300 characters, or a failure would print megabytes of the page.
        ASSERT_EQ(komunikaty.pokazane.size(), 1) << komunikaty.pokazane.join(u'|').left(300).toStdString();
        const QString m = komunikaty.pokazane[0];
        EXPECT_TRUE(m.startsWith(p.poczatek)) << m.left(300).toStdString();
        EXPECT_TRUE(m.contains(QStringLiteral("<title>Błąd 500</title>"))) << m.left(300).toStdString();
        // The room is for two cut pieces, as the token's message shows headers as well as a body,
        // and 200 characters for the fixed words around them.
        EXPECT_LE(m.size(), 2 * mir::kMaksZnakowWKomunikacie + 200);
        EXPECT_FALSE(m.contains(QStringLiteral("KONIEC STRONY")));
    }
}

// The document of a status answer is judged as it arrives, and what was wrong with it is named: text that is not
// base64, bytes that are not a PDF, a signature that fails; the save then says the same.
TEST_F(SignOnTab, TheReturnedDocumentIsJudgedOnArrival)
{
    QString id;
    QByteArray podpisany;
    ASSERT_NO_FATAL_FAILURE(UtworzIPodpisz(id, podpisany));
    // The two arrays share their bytes until the next line writes to one of them; QByteArray then
    // makes a copy, so `podpisany` itself stays valid.
    QByteArray zmieniony = podpisany;
    zmieniony[12] = char(zmieniony[12] ^ 1);
    const QString nieBase64 =
        QStringLiteral("Usługa SignOnTab zwróciła dokument, którego treść nie jest poprawnym zapisem base64.");
    const QString niePdf = QStringLiteral("Usługa SignOnTab zwróciła plik, który nie jest dokumentem PDF.");
    struct Przypadek {
        const char* opis;
        QByteArray tresc;
        QString blad;
        mir::StanPodpisuPdf stan;
    };
    // The rows fall into two groups. An altered or unsigned document is still a PDF: it has no
    // error, it is saved, and the state marks it. Text outside base64, a web page and the first
    // 400 bytes of the file are errors: nothing is saved, and the state is the same as for a
    // document with no signature.
    const QList<Przypadek> przypadki = {
        {"signed", podpisany.toBase64(), {}, mir::StanPodpisuPdf::Podpisany},
        {"altered", zmieniony.toBase64(), {}, mir::StanPodpisuPdf::Zmieniony},
        {"unsigned", serwer->PrzeslanyPdf().toBase64(), {}, mir::StanPodpisuPdf::BezPodpisu},
        {"not base64", "JVBERi0xLjQK*" + podpisany.toBase64(), nieBase64, mir::StanPodpisuPdf::BezPodpisu},
        {"not a PDF", QByteArray("<html>nie PDF</html>").toBase64(), niePdf, mir::StanPodpisuPdf::BezPodpisu},
        {"a PDF's start only", podpisany.left(400).toBase64(), niePdf, mir::StanPodpisuPdf::BezPodpisu},
    };
    QTemporaryDir katalog;
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        serwer->Skrypt("GET", QStringLiteral("/api/v1/sign-requests/") + id,
                       Odpowiedz(200, R"({"status":"signed","documents":[{"content":")" + p.tresc + R"(","signatures":[]}]})"));
        komunikaty.pokazane.clear();
        // True in each row, the bad documents included: the status was read, and the fault of the
        // document is reported apart from it in BladDokumentu.
        ASSERT_TRUE(klient->PobierzStatus(id));
        EXPECT_EQ(klient->StatusZadania, QStringLiteral("signed"));
        EXPECT_EQ(klient->BladDokumentu, p.blad);
        EXPECT_EQ(klient->StanPodpisu, p.stan);
        // The fault is noted but not shown yet. The user hears of it at the save below, and then
        // once.
        EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join(u'|').toStdString();
        // The file is named after the row, so a file left by one row cannot be taken for the
        // result of another.
        const QString plik = katalog.filePath(QLatin1String(p.opis) + QStringLiteral(".pdf"));
        EXPECT_EQ(klient->ZapiszPodpisanyPlik(plik), p.blad.isEmpty());
        EXPECT_EQ(QFile::exists(plik), p.blad.isEmpty());
        EXPECT_EQ(klient->StanPodpisu, p.stan);
        EXPECT_EQ(komunikaty.pokazane, p.blad.isEmpty() ? QStringList() : QStringList{p.blad});
    }
}


// The returned copy is checked once, as it comes: each save of it (the preview's, the patient's) takes the verdict
// made then. Bytes changed or replaced since are checked where they are written, once, and their verdict is taken.
TEST_F(SignOnTab, TheCopyIsCheckedOnceAndChangedBytesAgain)
{
    QString id;
    QByteArray podpisany;
    ASSERT_NO_FATAL_FAILURE(UtworzIPodpisz(id, podpisany));
    QTemporaryDir katalog;
    // Counts the signature checks from here on. It is made before the status is read because the
    // check on arrival is the first one to be counted.
    wspolne::LicznikSprawdzen licznik;
    serwer->Skrypt("GET", QStringLiteral("/api/v1/sign-requests/") + id,
                   Odpowiedz(200, R"({"status":"signed","documents":[{"content":")" + podpisany.toBase64()
                                      + R"(","signatures":[]}]})"));
    ASSERT_TRUE(klient->PobierzStatus(id));
    EXPECT_EQ(licznik.ile, 1);
    EXPECT_EQ(klient->StanPodpisu, mir::StanPodpisuPdf::Podpisany);
    // Two saves to different places add nothing to the count, as the bytes have not been touched
    // since they were judged.
    for (const QString& nazwa : {QStringLiteral("podglad.pdf"), QStringLiteral("dokumentacja.pdf")}) {
        ASSERT_TRUE(klient->ZapiszPodpisanyPlik(katalog.filePath(nazwa))) << komunikaty.pokazane.join(u'|').toStdString();
        EXPECT_EQ(wspolne::Czytaj(katalog.filePath(nazwa)), podpisany);
        EXPECT_EQ(klient->StanPodpisu, mir::StanPodpisuPdf::Podpisany);
    }
    EXPECT_EQ(licznik.ile, 1);

    struct Zmiana {
        const char* opis;
        // Works directly on the client's public PodpisanyPdf, without telling the client that
        // something changed.
        std::function<void(QByteArray&)> zmien;
        mir::StanPodpisuPdf stan;
    };
    // The last row replaces the bytes with equal ones in another buffer. That counts as a change
    // as well: there is one more check, and it comes to the same verdict as on arrival.
    const QList<Zmiana> zmiany = {
        // In the binary comment of the header: inside the signed range.
        {"a byte changed in place", [](QByteArray& b) { b[12] = char(b[12] ^ 1); }, mir::StanPodpisuPdf::Zmieniony},
        {"replaced by the unsigned copy", [&](QByteArray& b) { b = serwer->PrzeslanyPdf(); },
         mir::StanPodpisuPdf::BezPodpisu},
        {"replaced by the same bytes held apart", [&](QByteArray& b) { b = QByteArray(podpisany.constData(), podpisany.size()); },
         mir::StanPodpisuPdf::Podpisany},
    };
    int i = 0;
    for (const Zmiana& z : zmiany) {
        SCOPED_TRACE(z.opis);
        const int przed = licznik.ile;
        z.zmien(klient->PodpisanyPdf);
        // What has to be on disk afterwards, the altered and the unsigned copies included: saving
        // marks them but does not refuse them.
        const QByteArray bajty = klient->PodpisanyPdf;
        // Saved twice so that the first save has to check and the second has to reuse its verdict.
        // The count goes from 1 after arrival to 2, 3 and 4 over the three changes, not up by two
        // each time.
        for (int zapis = 0; zapis < 2; ++zapis) {
            const QString plik = katalog.filePath(QStringLiteral("%1_%2.pdf").arg(i).arg(zapis));
            ASSERT_TRUE(klient->ZapiszPodpisanyPlik(plik)) << komunikaty.pokazane.join(u'|').toStdString();
            EXPECT_EQ(wspolne::Czytaj(plik), bajty);
            EXPECT_EQ(klient->StanPodpisu, z.stan);
            EXPECT_EQ(licznik.ile, przed + 1);
        }
        ++i;
    }
}

// The document of a status answer taken out of its JSON: base64 wrapped in lines (raw, or as JSON escapes),
// escaped slashes and blanks read, anything else outside base64 refused; the rest of the answer kept whole with the
// member left empty.
TEST(WyjmijDokument, Base64ZLiniamiIReszta)
{
    // Chosen for its base64. The 300 bytes of 0xff become 400 slashes, which the row with escaped
    // slashes needs, and the total of 313 bytes leaves one over after groups of three, so the text
    // ends in "==" and the row with data after the padding has padding to follow.
    const QByteArray pdf = QByteArray("%PDF-1.7\n") + QByteArray(300, '\xff') + "?>/+";
    const QByteArray b64 = pdf.toBase64();
    QByteArray zawiniety, zawinietyJson, ukosniki = b64;
    for (qsizetype i = 0; i < b64.size(); i += 76) {
        // Here the line break is two real control characters inside the string, which strict JSON
        // does not allow; the line below writes it as the four characters of its JSON escapes.
        // Both have to be read.
        zawiniety += b64.mid(i, 76) + "\r\n";
        zawinietyJson += b64.mid(i, 76) + "\\r\\n";
    }
    // JSON allows a slash to be written as \/ and some encoders do so.
    ukosniki.replace("/", "\\/");
    struct Przypadek {
        const char* opis;
        QByteArray tresc;  // the text of "content"
        bool ok;
    };
    // Blanks and line breaks are skipped wherever they stand, while a foreign character, an
    // escaped quote, text after the padding or a length that does not come out makes the whole
    // document refused, with no partial result.
    const QList<Przypadek> przypadki = {
        {"plain", b64, true},
        {"wrapped, raw line breaks", zawiniety, true},
        {"wrapped, escaped line breaks", zawinietyJson, true},
        {"escaped slashes and a \\u000a", ukosniki + "\\u000a", true},
        {"blanks and tabs", " " + b64.left(40) + "\t " + b64.mid(40) + " ", true},
        {"a character outside base64", b64.left(20) + "*" + b64.mid(20), false},
        {"data after the padding", b64 + "QQ==", false},
        {"an escaped quote", b64.left(20) + "\\\"" + b64.mid(20), false},
        {"one character too many", b64 + "Q", false},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Two decoys stand around the real member: the document's name contains the quoted word
        // "content", and a second "content" lies outside "documents". A plain search for the word
        // would stop at the wrong one.
        QByteArray json = R"({"id":"z1","status":"signed","documents":[{"name":"a\"content\"","content":")" + p.tresc
                          + R"(","signatures":[{"value":true}]}],"content":"inny"})";
        const QByteArray przed = json;
        QByteArray wynik;
        // Works in place: the decoded bytes go to `wynik`, and the text is taken out of `json`.
        EXPECT_EQ(TFormSignTab::WyjmijDokument(json, wynik), p.ok);
        if (!p.ok) {
            EXPECT_TRUE(wynik.isEmpty());
            continue;
        }
        EXPECT_EQ(wynik, pdf);
        // What is left must still parse as JSON, with both decoys and the signatures as they were,
        // because the score is read from the same answer.
        const QJsonObject o = QJsonDocument::fromJson(json).object();
        const QJsonObject d = o.value(QStringLiteral("documents")).toArray().at(0).toObject();
        EXPECT_EQ(d.value(QStringLiteral("content")).toString(), QString());
        EXPECT_EQ(d.value(QStringLiteral("name")).toString(), QStringLiteral("a\"content\""));
        EXPECT_EQ(d.value(QStringLiteral("signatures")).toArray().size(), 1);
        EXPECT_EQ(o.value(QStringLiteral("content")).toString(), QStringLiteral("inny"));
    }
    // No content, content that is a number, "documents" that is not an array, and text that is not
    // JSON: there is no document to take out, and the answer is left exactly as it came.
    for (const QByteArray& bez : {QByteArray(R"({"status":"pending","documents":[{}]})"), QByteArray(R"({"documents":[{"content":5}]})"),
                                  QByteArray(R"({"documents":{"content":"QQ=="}})"), QByteArray("nie json")}) {
        QByteArray json = bez, wynik;
        EXPECT_FALSE(TFormSignTab::WyjmijDokument(json, wynik)) << bez.toStdString();
        EXPECT_EQ(json, bez);
    }
}

// A 20 MB document signed by the service comes back in one status answer, plain and wrapped at 76 characters,
// and is filed byte for byte as signed; an altered copy and an unsigned one are filed too, and marked.
TEST_F(SignOnTab, ALargeSignedPdfComesBackWholeAndIsChecked)
{
    QTemporaryDir katalog;
    const QString duzy = katalog.filePath(QStringLiteral("duzy.pdf"));
    {
        // The file lives in a block of its own so that it is flushed and closed before the client
        // opens it by name.
        QFile f(duzy);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(wspolne::DuzyPdf(20 * 1024 * 1024));
    }
    ASSERT_FALSE(klient->UtworzZadaniePodpisu(QStringLiteral("Ankieta"), duzy, QRect(50, 700, 200, 80), 1, {}).isEmpty())
        << komunikaty.pokazane.join(u'|').toStdString();
    QByteArray podpisany;
    ASSERT_NO_FATAL_FAILURE(Podpisz(podpisany));
    QByteArray zmieniony = podpisany;
    zmieniony[12] = char(zmieniony[12] ^ 1);  // in the binary comment of the header: inside the signed range
    const QByteArray b64 = podpisany.toBase64();
    QByteArray zawiniety;
    // The line breaks are written as JSON escapes, four characters after each 76 of base64.
    for (qsizetype i = 0; i < b64.size(); i += 76)
        zawiniety += b64.mid(i, 76) + "\\r\\n";
    struct Przypadek {
        const char* opis;
        // The text sent as "content" and the bytes that must then be on disk. The plain and the
        // wrapped row differ in the first and share the second.
        QByteArray tresc, plik;
        mir::StanPodpisuPdf stan;
    };
    const QList<Przypadek> przypadki = {
        {"plain", b64, podpisany, mir::StanPodpisuPdf::Podpisany},
        {"wrapped", zawiniety, podpisany, mir::StanPodpisuPdf::Podpisany},
        {"altered", zmieniony.toBase64(), zmieniony, mir::StanPodpisuPdf::Zmieniony},
        {"unsigned", serwer->PrzeslanyPdf().toBase64(), serwer->PrzeslanyPdf(), mir::StanPodpisuPdf::BezPodpisu},
    };
    const QString id = klient->IdZadania;
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        komunikaty.pokazane.clear();
        serwer->Skrypt("GET", QStringLiteral("/api/v1/sign-requests/") + id,
                       Odpowiedz(200, R"({"status":"signed","documents":[{"content":")" + p.tresc + R"(","signatures":[]}]})"));
        ASSERT_TRUE(klient->PobierzStatus(id)) << komunikaty.pokazane.join(u'|').toStdString();
        const QString plik = katalog.filePath(QStringLiteral("%1.pdf").arg(QLatin1String(p.opis)));
        ASSERT_TRUE(klient->ZapiszPodpisanyPlik(plik)) << komunikaty.pokazane.join(u'|').toStdString();
        // Compared inside EXPECT_TRUE, since EXPECT_EQ would print both files of some 20 MB if
        // they differed.
        EXPECT_TRUE(wspolne::Czytaj(plik) == p.plik);
        EXPECT_EQ(klient->StanPodpisu, p.stan);
        const wspolne::WynikProgramu w = wspolne::Uruchom(QStringLiteral("pdfsig"), {plik});
        // The client's verdict is held against pdfsig's in both directions: valid where the client
        // says signed, and not valid where it says altered or unsigned.
        EXPECT_EQ(w.wyjscie.contains("Signature Validation: Signature is Valid."),
                  p.stan == mir::StanPodpisuPdf::Podpisany) << w.wyjscie.toStdString();
    }
}

// A document larger than the service takes back is not sent.
TEST_F(SignOnTab, ADocumentOverTheLimitIsNotSent)
{
    QTemporaryDir katalog;
    const QString plik = katalog.filePath(QStringLiteral("za_duzy.pdf"));
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // resize() sets the length without the test having to write the data. The file is not a PDF
    // either, yet the message speaks of its size, so the size is judged first.
    ASSERT_TRUE(f.resize(TFormSignTab::kNajwiekszyDokument + 1));
    f.close();
    EXPECT_TRUE(klient->UtworzZadaniePodpisu(QStringLiteral("A"), plik, {}, -1, {}).isEmpty());
    EXPECT_EQ(komunikaty.pokazane,
              QStringList{QStringLiteral("Dokument jest zbyt duży, aby wysłać go do podpisu (największy: 100 MB).")});
    // Not even a token was fetched: the size is checked before the first request goes out.
    EXPECT_EQ(serwer->LiczbaTokenow(), 0);
}

// The status answer of the largest document the program sends must fit its read limit: base64 of 100 MiB with
// a JSON-escaped line break ("\r\n", four characters) after every 76, and the answer's other members. A limit
// cut below that would refuse the signed copy of a document the program let the user send.
TEST(LimitStatusuSignOnTab, OdpowiedzNajwiekszegoDokumentuMiesciSie)
{
    EXPECT_GE(TFormSignTab::kNajwiekszyDokument, 100LL * 1024 * 1024);
    // Base64 turns each started group of 3 bytes into 4 characters, hence the rounding up before
    // the multiplication. For exactly 100 MiB, 104,857,600 bytes, that makes 139,810,136
    // characters.
    const qint64 base64 = (TFormSignTab::kNajwiekszyDokument + 2) / 3 * 4;
    // Each started line of 76 characters adds 4 for its escaped break. In the same example
    // 1,839,608 lines add 7,358,432, which makes 147,168,568 characters, and the check below wants
    // 64 KiB more for the other members.
    const qint64 zLamaniami = base64 + (base64 + 75) / 76 * 4;
    EXPECT_GE(TFormSignTab::kLimitOdpowiedziStatusu, zLamaniami + 64 * 1024);
    // And it stays a limit: an answer many times the largest document is still refused.
    EXPECT_LT(TFormSignTab::kLimitOdpowiedziStatusu, 2 * zLamaniami);
}


// The signed copy of the largest document the program sends comes back in one status answer, its base64 wrapped at
// 76 characters with escaped line breaks, made by the stand-in chunk by chunk as it goes out: read whole, whether
// its length is told or it ends with the connection, and judged signed. An answer one byte over the read limit is
// refused with its Polish reason, told by its length or found on the way, and nothing of it, nor of the copy before
// it, is kept.
TEST_F(SignOnTab, TheLargestSignedDocumentComesBackInItsStatusAnswer)
{
    const QString id = Utworz();
    ASSERT_FALSE(id.isEmpty());
    const wspolne::KluczPodpisu klucz(W().cert.cert, W().cert.klucz);
    ASSERT_TRUE(klucz.Ok());
    QElapsedTimer zegar;
    zegar.start();
    // Made once and shared by the four cases, as building and signing a document of this size
    // takes a noticeable time; the time is printed, not checked.
    const QByteArray dokument = wspolne::PodpisanyPdf(klucz, {wspolne::Podpis{}}, {}, TFormSignTab::kNajwiekszyDokument);
    std::cout << "[ miara    ] the signed document of " << dokument.size() << " bytes made in " << zegar.restart()
              << " ms\n";
    const QByteArray poczatek = R"({"id":"zad","status":"signed","documents":[{"name":"Zgoda","content":")";
    const QByteArray koniec = R"(","signatures":[{"value":true,"jsonValue":["pool_value",3]}]}]})";
    // 57 bytes are 19 groups of three, and 19 times 4 is 76. Cutting the document at multiples of
    // 57 therefore gives full lines with no padding before the end.
    constexpr qsizetype kLinia = 57;  // the bytes of one base64 line of 76 characters
    // The exact length of the answer: the head, the base64, 4 characters for each started line,
    // and the tail. It has to match what the stream below sends, as it is announced as the length
    // in two of the cases.
    const qint64 calosc = poczatek.size() + (dokument.size() + 2) / 3 * 4
                          + (dokument.size() + kLinia - 1) / kLinia * 4 + koniec.size();
    // Makes sure that the plain answer fits, so that the refusals further down can be due to the
    // added blanks alone.
    ASSERT_LE(calosc, TFormSignTab::kLimitOdpowiedziStatusu);
    // The answer as it goes out, and after it `dopelnienie` blanks.
    const auto odpowiedz = [&](qint64 dopelnienie, bool zDlugoscia) {
        // How far the stream has got. It is held by a shared pointer because a std::function can
        // be copied, and the copies have to go on from the same place.
        struct Stan {
            bool poczatek = false, koniec = false;
            qsizetype pozycja = 0;
            qint64 blanki = 0;
        };
        auto st = std::make_shared<Stan>();
        st->blanki = dopelnienie;
        OdpowiedzTestowa o;
        o.naglowki = {"Content-Type: application/json"};
        // With -1 no length is announced, and the client learns that the answer has ended when the
        // connection closes.
        o.dlugoscStrumienia = zDlugoscia ? calosc + dopelnienie : -1;
        // Called again and again for the next piece: the head, the document in chunks, the tail,
        // then the blanks, and after those an empty array. The document is captured by value,
        // which shares its bytes and does not copy some 100 MB.
        o.strumien = [st, dokument, poczatek, koniec]() -> QByteArray {
            if (!st->poczatek) {
                st->poczatek = true;
                return poczatek;
            }
            if (st->pozycja < dokument.size()) {
                // 16384 lines at a time: 933,888 bytes of the document become 1,310,720 characters
                // with their line breaks. As the chunk is a multiple of 57, a short line or
                // padding can come only in the last one, which the length computed above depends
                // on.
                const qsizetype ile = qMin<qsizetype>(kLinia * 16384, dokument.size() - st->pozycja);
                // Wraps the chunk without copying it. This holds because the captured document
                // lives as long as the function does.
                const QByteArray b64 = QByteArray::fromRawData(dokument.constData() + st->pozycja, ile).toBase64();
                st->pozycja += ile;
                QByteArray w;
                // 80 characters for each full line with its break, and 80 more for a last line
                // that may be short.
                w.reserve(b64.size() / 76 * 80 + 80);
                for (qsizetype i = 0; i < b64.size(); i += 76)
                    w.append(b64.constData() + i, qMin<qsizetype>(76, b64.size() - i)).append("\\r\\n");
                return w;
            }
            if (!st->koniec) {
                st->koniec = true;
                return koniec;
            }
            // Blanks after the closing brace are legal in JSON, so they make the answer longer
            // without making it wrong; its size is then the one reason to refuse it. They go out
            // at most 1 MiB at a time.
            const qint64 n = qMin<qint64>(st->blanki, 1 << 20);
            st->blanki -= n;
            return QByteArray(n, ' ');
        };
        return o;
    };
    // The number of blanks that brings the whole answer to the limit plus one byte.
    const qint64 ponad = TFormSignTab::kLimitOdpowiedziStatusu + 1 - calosc;
    struct Przypadek {
        const char* opis;
        qint64 dopelnienie;
        bool zDlugoscia;
        bool przyjeta;
    };
    // Accepted and refused answers alternate, so each refusal follows a round that left a full
    // document and a score behind. With the length told, the client can refuse from the header;
    // without it, it has to count while reading.
    const QList<Przypadek> przypadki = {
        {"the largest signed document, its length told", 0, true, true},
        {"one byte over the limit, its length told", ponad, true, false},
        {"the largest signed document, to the connection's end", 0, false, true},
        {"one byte over the limit, found on the way", ponad, false, false},
    };
    QTemporaryDir katalog;
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        komunikaty.pokazane.clear();
        // A new stream for each round, as the state of the one before has been used up.
        serwer->Skrypt("GET", QStringLiteral("/api/v1/sign-requests/") + id, odpowiedz(p.dopelnienie, p.zDlugoscia));
        zegar.restart();
        const bool przyjeta = klient->PobierzStatus(id);
        std::cout << "[ miara    ] " << p.opis << ": " << zegar.elapsed() << " ms\n";
        EXPECT_EQ(przyjeta, p.przyjeta) << komunikaty.pokazane.join(u'|').left(300).toStdString();
        if (p.przyjeta) {
            EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join(u'|').left(300).toStdString();
            EXPECT_EQ(klient->StatusZadania, QStringLiteral("signed"));
            EXPECT_EQ(klient->PodpisanyPdf.size(), dokument.size());
            // A boolean comparison again, so that a difference does not print two documents of
            // this size.
            EXPECT_TRUE(klient->PodpisanyPdf == dokument);
            EXPECT_EQ(klient->BladDokumentu, QString());
            EXPECT_EQ(klient->StanPodpisu, mir::StanPodpisuPdf::Podpisany);
            // The score stands after the document in the answer, so it also shows that reading
            // went on past the content to the end.
            EXPECT_EQ(klient->SumaPunktow, 3);
            continue;
        }
        EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Błąd:\n")
                                                   + mir::siec::KomunikatRozmiaru(TFormSignTab::kLimitOdpowiedziStatusu)});
        // The expected text above is built by the program's own function; this check holds the
        // beginning to words written out here, so a change in that function does not go unnoticed.
        EXPECT_TRUE(komunikaty.pokazane.value(0).startsWith(
            QStringLiteral("Błąd:\nOdpowiedź serwera przekracza dopuszczalny rozmiar (")));
        // The previous round left a signed document and 3 points. The refused answer has to clear
        // them, or a save would file the earlier copy as if it had just come.
        EXPECT_TRUE(klient->PodpisanyPdf.isEmpty());
        EXPECT_EQ(klient->StanPodpisu, mir::StanPodpisuPdf::BezPodpisu);
        EXPECT_EQ(klient->BladDokumentu, QString());
        EXPECT_EQ(klient->SumaPunktow, 0);
        komunikaty.pokazane.clear();
        const QString plik = katalog.filePath(QStringLiteral("odrzucony.pdf"));
        // With nothing kept, the save refuses as it does for empty bytes, and no file appears.
        EXPECT_FALSE(klient->ZapiszPodpisanyPlik(plik));
        EXPECT_FALSE(QFile::exists(plik));
        EXPECT_EQ(komunikaty.pokazane,
                  QStringList{QStringLiteral("Usługa SignOnTab zwróciła plik, który nie jest dokumentem PDF.")});
    }
    // The peak covers the whole process: the test service runs inside it, and tests run earlier
    // count as well. Linux gives ru_maxrss in KiB, so dividing by 1024 makes MiB. The figure is
    // reported and not compared with a bound.
    rusage zuzycie{};
    ::getrusage(RUSAGE_SELF, &zuzycie);
    std::cout << "[ miara    ] the test process's peak memory: " << zuzycie.ru_maxrss / 1024 << " MiB\n";
    // Puts the figure into gtest's report file too, where it can be compared between runs.
    RecordProperty("szczyt_pamieci_MiB", int(zuzycie.ru_maxrss / 1024));
}

}  // namespace
